#pragma once
// The program's text files (company list, password files, exchange files) are ANSI text in the
// Windows-1252 code page, as the workstations of the entities write them.

#include <QByteArray>
#include <QString>

namespace provexa {

QString DecodificaAnsi(const QByteArray& bytes);
// Characters the code page lacks become "?".
QByteArray CodificaAnsi(const QString& texto);

}  // namespace provexa
