#pragma once
// The official receipt the receipt window's tests start from, headless or on a real display.

#include <QDate>
#include <QString>

#include "core/valores.h"
#include "treasury/recibos/recibo.h"

namespace provexa::pruebas {

// Folio 1 of 15 January with one line of 120.50 on account 5101 01 001, cost centre 01 02 03,
// whose budget was `asignado`.
inline recibos::Recibo ReciboDeUnaLinea(Moneda asignado)
{
    recibos::Recibo r;
    r.folio = 1;
    r.fecha = QDate(2026, 1, 15);
    r.nombre = QStringLiteral("JUAN PEREZ");
    r.beneficiario = QStringLiteral("PAPELERA DEL NORTE");
    r.cuentaProv = QStringLiteral("2101 01");
    recibos::LineaRecibo l;
    l.cuenta = QStringLiteral("5101 01 001");
    l.ccosto = QStringLiteral("01 02 03");
    l.asignado = asignado;
    l.importe = TextoAMoneda(QStringLiteral("120.50"));
    r.lineas = {l};
    return r;
}

}  // namespace provexa::pruebas
