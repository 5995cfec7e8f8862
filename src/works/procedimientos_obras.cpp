/*
 * Carries out four stored procedures of works contracts in C++ and registers each under its
 * database name. A handler reads its arguments by position, cleans them, runs its work on the
 * call's connection and answers true or false; the two searches also hand back a recordset.
 * Contract rows and their movements share one table, COM_VD_ControldeObra, where internal folio 0
 * is the contract and 1 and on are its movements. Argument numbers in the code start at 0, so they
 * are one less than the positions listed in the header.
 */
#include "works/procedimientos_obras.h"

#include <QDate>

#include "budget/comprometido.h"
#include "budget/presupuesto_cuenta.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/sql/procedimientos.h"
#include "works/cifras_obra.h"

namespace provexa {

namespace obras {

// Works on the formatted text by character position, so a change in the formatting of accounts or
// cost centres moves the item. With account "123456789" and no coupling the item is "6789"; with
// cost centre "ABCDEFGHIJKLM" and coupling it is "JKLM". A text too short to reach the start
// position gives an empty piece, not an error.
QString PartidaObra(const QString& cuenta, const QString& ccosto, bool acoplada)
{
    return ClaveObra((acoplada ? ccosto.mid(9, 4) : cuenta.mid(5, 4)).trimmed());
}

}  // namespace obras

namespace {

using sql::LlamadaProcedimiento;

// An empty QVariant is bound as NULL, so a null, blank or unreadable date is stored as no date and
// does not fail the insert.
QVariant FechaCapturaObra(const QVariant& v)
{
    if (v.isNull() || NuloATexto(v).trimmed().isEmpty()) return {};
    const QDate d = NuloAFecha(v);
    return d.isValid() ? QVariant(d) : QVariant();
}

QString TextoCapturaObra(const QVariant& v) { return obras::ClaveObra(NuloATexto(v).trimmed()); }

// An amount that fits the NUMERIC(18,4) columns; refused otherwise, alike on both engines.
bool ImporteCapturaObra(LlamadaProcedimiento& p, int i, QString& texto)
{
    const std::optional<Moneda> m = obras::ImporteObra(NuloATexto(p.Arg(i)).trimmed());
    if (!m) return p.Falla(8115, QStringLiteral("El importe no cabe en su columna"));
    texto = m->Texto();
    return true;
}

// Inserts one row, contract or movement alike: the internal folio in argument 26 tells which it
// is. Nothing here checks that the folio is free or touches the budget; that is left to the
// caller.
bool CapturaControldeObra(LlamadaProcedimiento& p)
{
    QString importe, importeMov;
    // Both amounts are converted before the insert, so a refused one leaves no row behind. The
    // test stops at the first refusal, and only that error is raised.
    if (!ImporteCapturaObra(p, 22, importe) || !ImporteCapturaObra(p, 31, importeMov)) return false;
    // The values follow the column list of the INSERT, not the order of the arguments: the second
    // value is argument 26, the internal folio. Column list, question marks and this list must
    // change together (29 of each). An empty status becomes "A", and the last value is the row's
    // starting version.
    const QVariantList v{NuloALargo(p.Arg(0)),
                         NuloALargo(p.Arg(26)),
                         TextoCapturaObra(p.Arg(32)),
                         TextoCapturaObra(p.Arg(34)).isEmpty() ? QStringLiteral("A") : TextoCapturaObra(p.Arg(34)),
                         TextoCapturaObra(p.Arg(2)),
                         FechaCapturaObra(p.Arg(1)),
                         TextoCapturaObra(p.Arg(25)),
                         TextoCapturaObra(p.Arg(24)),
                         TextoCapturaObra(p.Arg(8)),
                         TextoCapturaObra(p.Arg(9)),
                         FechaCapturaObra(p.Arg(10)),
                         FechaCapturaObra(p.Arg(11)),
                         TextoCapturaObra(p.Arg(12)),
                         TextoCapturaObra(p.Arg(13)),
                         TextoCapturaObra(p.Arg(3)),
                         TextoCapturaObra(p.Arg(5)),
                         TextoCapturaObra(p.Arg(6)),
                         TextoCapturaObra(p.Arg(7)),
                         TextoCapturaObra(p.Arg(14)),
                         TextoCapturaObra(p.Arg(15)),
                         TextoCapturaObra(p.Arg(16)),
                         TextoCapturaObra(p.Arg(17)),
                         importe,
                         importeMov,
                         FechaCapturaObra(p.Arg(28)),
                         TextoCapturaObra(p.Arg(29)),
                         TextoCapturaObra(p.Arg(27)),
                         TextoCapturaObra(p.Arg(30)),
                         qlonglong(VersionInicial())};
    return p.Ejecuta(QStringLiteral(
                         "INSERT INTO COM_VD_ControldeObra (OBR_Folio, OBR_FolioInterno, OBR_TipoObra, OBR_Estatus, "
                         "OBR_Contrato, OBR_Fecha, OBR_OficioAutorizacion, OBR_OficioModificatorio, OBR_NumerodeObra, "
                         "OBR_NombredeObra, OBR_FechadeEjecucionIni, OBR_FechadeEjecucionFin, OBR_RFCContratista, "
                         "OBR_Contratista, OBR_Programa, OBR_Fondo, OBR_Origen, OBR_TipoInversion, OBR_Cuenta, OBR_CCosto, "
                         "OBR_CuentaSupervision, OBR_CCostoSupervision, OBR_Importe, OBR_ImporteMOV, OBR_FechaMov, "
                         "OBR_NoOrdendePago, OBR_NoReferencia, OBR_ConceptoMov, VersionFila) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     v) != nullptr;
}

// Builds a single budget line and commits it. The item is worked out from the already cleaned
// account and cost centre, so the key written matches the texts stored in the line.
bool ComprometePresupuestoObra(LlamadaProcedimiento& p)
{
    LineaComprometida l;
    l.cuenta = TextoCapturaObra(p.Arg(0));
    l.ccosto = TextoCapturaObra(p.Arg(1));
    l.acoplada = NuloABooleano(p.Arg(4));
    l.partida = obras::PartidaObra(l.cuenta, l.ccosto, l.acoplada);
    l.importe = TextoAMoneda(NuloATexto(p.Arg(2)));
    // The date decides which months are changed, so a missing or unreadable one falls back to
    // today.
    QDate fecha = NuloAFecha(p.Arg(3));
    if (!fecha.isValid()) fecha = QDate::currentDate();
    // The lock comes first and the && keeps the order: if the account cannot be locked, no
    // committed figure is touched.
    return BloqueaClavesPresupuesto(p.con, {l.cuenta}) && ComprometeLineas(p.con, {l}, fecha, 1);
}

// Each mode is a filter plus a direction, and LIMIT 1 takes the nearest row. With contracts 3, 5
// and 9, mode 2 from 5 keeps folios below 5, sorts them downwards and gives 3; mode 3 gives 9;
// mode 2 from 3 gives no row.
bool BusquedaObra(LlamadaProcedimiento& p)
{
    const int modo = NuloALargo(p.Arg(0));
    QString condicion, orden = QStringLiteral("ASC");
    QVariantList v;
    switch (modo) {
    case 1: break;
    case 4: orden = QStringLiteral("DESC"); break;
    case 2:
        condicion = QStringLiteral(" AND OBR_Folio < ?");
        orden = QStringLiteral("DESC");
        v << NuloALargo(p.Arg(1));
        break;
    case 3:
        condicion = QStringLiteral(" AND OBR_Folio > ?");
        v << NuloALargo(p.Arg(1));
        break;
    // An unknown mode still runs a valid query that matches nothing, so the caller gets an empty
    // recordset instead of an error.
    default: condicion = QStringLiteral(" AND 1 = 0"); break;
    }
    const auto rs = p.Ejecuta(QStringLiteral("SELECT OBR_Folio FROM COM_VD_ControldeObra WHERE OBR_FolioInterno = 0") +
                                  condicion + QStringLiteral(" ORDER BY OBR_Folio ") + orden + QStringLiteral(" LIMIT 1"),
                              v);
    // False is kept for a query that failed; reaching either end of the contracts is a success
    // with an empty recordset.
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

bool BusquedaObraCambios(LlamadaProcedimiento& p)
{
    // The contract's movements (internal folio 1 and on, any code and status), never the
    // contract row itself.
    const int modo = NuloALargo(p.Arg(0));
    QString condicion, orden = QStringLiteral("ASC");
    // The contract folio is bound first because its question mark comes first in the SQL; modes 2
    // and 3 append the internal folio for the second one.
    QVariantList v{NuloALargo(p.Arg(1))};
    switch (modo) {
    case 1: break;
    case 4: orden = QStringLiteral("DESC"); break;
    case 2:
        // With movements 1, 2 and 4, going back from 4 gives 2 and going back from 1 gives no row,
        // since the fixed filter starts at 1 and the contract row is never reached.
        condicion = QStringLiteral(" AND OBR_FolioInterno < ?");
        orden = QStringLiteral("DESC");
        v << NuloALargo(p.Arg(2));
        break;
    case 3:
        condicion = QStringLiteral(" AND OBR_FolioInterno > ?");
        v << NuloALargo(p.Arg(2));
        break;
    default: condicion = QStringLiteral(" AND 1 = 0"); break;
    }
    const auto rs = p.Ejecuta(QStringLiteral("SELECT OBR_Folio, OBR_FolioInterno FROM COM_VD_ControldeObra "
                                             "WHERE OBR_Folio = ? AND OBR_FolioInterno >= 1") +
                                  condicion + QStringLiteral(" ORDER BY OBR_FolioInterno ") + orden +
                                  QStringLiteral(" LIMIT 1"),
                              v);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

}  // namespace

// The names are the ones callers use to run the procedures, so renaming one here breaks those
// calls without any compile error.
void RegistraProcedimientosObras()
{
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_SPCapturaControldeObra"), CapturaControldeObra);
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_ComprometePresupuestoObra"), ComprometePresupuestoObra);
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_BusquedaObra"), BusquedaObra);
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_BusquedaObraCambios"), BusquedaObraCambios);
}

}  // namespace provexa
