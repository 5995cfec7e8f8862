#pragma once
// The Null readers and the amount reader over a row read field by field (sql::CamposFila), for
// a report of a hundred thousand lines: each gives what it gives over Campo's value, taking the
// field straight from the row where the reader can and converting Campo's value otherwise.

#include <QDate>
#include <QString>
#include <cstdint>

#include "core/valores.h"
#include "platform/sql/campos_fila.h"

namespace provexa {

QString NuloATexto(sql::CamposFila& fila, int i, const QString& porOmision = {});
int32_t NuloALargo(sql::CamposFila& fila, int i, int32_t porOmision = 0);
QDate NuloAFecha(sql::CamposFila& fila, int i, const QDate& porOmision = {});
Moneda LeeMoneda(sql::CamposFila& fila, int i);

}  // namespace provexa
