#pragma once
// The company and accounting databases of the memorandum-entry benchmarks: the schema, the
// procedures, the session globals, the commitment kind's accounts in both databases, and a
// commitment ledger of `renglonesPorDia` rows a day on 250 budget accounts and two cost
// centres, with cents, for `dias` days from the benches' first day (its statistics taken).

#include <QDate>
#include <QString>

#include "accounting/procedimientos_contabilidad.h"
#include "accountinglink/base_contable.h"
#include "accountinglink/poliza_diario.h"
#include "base_bench.h"
#include "core/esquema.h"
#include "core/procedimientos_nucleo.h"
#include "core/sesion.h"
#include "platform/sql/estadisticas.h"

namespace provexa::bench {

inline void PreparaLibroMemorandum(BaseBench& empresa, BaseBench& contable, int dias, int renglonesPorDia)
{
    InstalaEsquema(*empresa.con);
    CreaBaseContable(*contable.con);
    AseguraOrigenPolizas(*contable.con);
    RegistraProcedimientosNucleo();
    RegistraProcedimientosContabilidad();
    gConexion = empresa.con;
    gEmpClave = 1;
    gConexionContable = contable.con;
    empresa.con->Ejecuta(QStringLiteral("INSERT INTO CON_CuentasOrdenPoliza (CCO_Tipo, CCO_CuentaCargo, "
                                        "CCO_CuentaAbono) VALUES (1, '8201 01', '8202 01')"));
    // The entry's accounts are posting-level accounts of the chart, or the run refuses the day.
    contable.con->Ejecuta(QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, CCCTO, CNAT, NIVEL, NIVELA) VALUES "
                                         "('8201 01', 'COMPROMETIDO', 'N', 'D', 2, 1), "
                                         "('8202 01', 'POR COMPROMETER', 'N', 'A', 2, 1)"));
    const QString i = QStringLiteral("s.i");
    const QString dia = QStringLiteral("(%1 / %2)").arg(i).arg(renglonesPorDia);
    const QString cuenta = empresa.pg ? QStringLiteral("'5101 ' || lpad(CAST(%1 %% 250 AS TEXT), 3, '0')").arg(i)
                                      : QStringLiteral("'5101 ' || substr('000' || (%1 % 250), -3)").arg(i);
    empresa.con->Ejecuta(empresa.Serie(dias * renglonesPorDia) +
                         QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                        "QPC_Consecutivo, QPC_FechaComprometido, QPC_Comprometido) SELECT %1, "
                                        "CASE WHEN s.i %% 2 = 0 THEN '01 02 03' ELSE '01 02 04' END, '001', s.i, %2, "
                                        "100 + (s.i %% 97) + 0.25 FROM s")
                             .arg(cuenta, empresa.Fecha(dia))
                             .replace(QStringLiteral("%%"), QStringLiteral("%")));
    sql::ActualizaEstadisticas(*empresa.con);
}

}  // namespace provexa::bench
