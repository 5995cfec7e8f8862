#pragma once
// The command "--importa-contable CARPETA [EMPRESA]": loads the accounting data of the CSV files
// of a folder into the accounting database that a company's link names (budget/importa_contable).
// The company is named by its short name in the company list; the only company of the list
// needs no name.

#include <QString>
#include <QTextStream>

#include "shell/empresas.h"

namespace provexa {

// The company of the list a command names by its short name, or the only one of the list.
// Empty with the reason in `error`.
CEmpresaRef EmpresaDelComando(const QString& nombre, QString& error);

// Says what happened on `salida`: what was loaded, or every bad row and why. The program's exit
// code: 0 loaded, 1 nothing loaded.
int ComandoImportaContable(const QString& carpeta, const QString& empresa, QTextStream& salida);

}  // namespace provexa
