#pragma once
// The text of a printed page as lines on the character grid of the normal pitch: runs at their
// columns, one string per line number. What tests compare printouts with.

#include <QStringList>

#include "platform/printing/documento.h"

namespace provexa::impresion {

QStringList TextoDePagina(const PaginaImpresa& p);

}  // namespace provexa::impresion
