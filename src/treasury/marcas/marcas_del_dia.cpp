/*
 * Keeps a day's marks on purchase orders and official receipts, and the withdrawals of such marks,
 * with the same code for four screens that differ in their configured tables, column prefixes and
 * texts. CargaDia reads the day into grid rows and remembers the day and a fingerprint of its
 * rows. GuardaDia compares that fingerprint with what is stored and replaces the whole day in one
 * transaction, so a load has to come first. RevisaNumero looks up the content of a row from a
 * typed number. Printing takes its rows from the grid, not from the tables.
 */
#include "treasury/marcas/marcas_del_dia.h"

#include <algorithm>
#include <array>

#include "budget/presupuesto_cuenta.h"
#include "core/folios.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/transaccion.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::marcas {

namespace {

const QString kImagenImporteMarcas = QStringLiteral("###,###,##0.00");

// ConfiguracionDe uses the enum value as the index, so these entries must stand in the order of
// PantallaMarcas. On the two mark screens both table and prefix pairs are the same; on the two
// withdrawal screens the first pair is where withdrawals are stored and the second is the mark
// table they act on.
const std::array<ConfiguracionMarcas, 4>& TodasLasConfiguraciones()
{
    static const std::array<ConfiguracionMarcas, 4> c{{
        {PantallaMarcas::Pagados, QStringLiteral("frmMarcarPagoOCyRO"), QStringLiteral("Seleccionar OC y RO Pagados"),
         QStringLiteral("COM_PagoDocumentos"), QStringLiteral("PAG_"), false, QStringLiteral("COM_PagoDocumentos"),
         QStringLiteral("PAG_"), QStringLiteral(" Ya fue registrado como pagado el dia "),
         QStringLiteral("Recibos Oficiales y Ordenes de Compra Pagados al ")},
        {PantallaMarcas::Ejercidos, QStringLiteral("frmMarcarEjercidoOCyRO"), QStringLiteral("Seleccionar OC y RO Ejercidos"),
         QStringLiteral("COM_EjercidoDocumentos"), QStringLiteral("EJE_"), false, QStringLiteral("COM_EjercidoDocumentos"),
         QStringLiteral("EJE_"), QStringLiteral(" Ya fue registrado como Ejercido el dia "),
         QStringLiteral("Recibos Oficiales y Ordenes de Compra Ejercidos el ")},
        {PantallaMarcas::PagadosCancela, QStringLiteral("frmMarcarPagoOCyROCancela"),
         QStringLiteral("Seleccionar OC y RO Pagados (Cheque Cancelado)"), QStringLiteral("COM_PagoDocumentosCancela"),
         QStringLiteral("CAN_"), true, QStringLiteral("COM_PagoDocumentos"), QStringLiteral("PAG_"),
         QStringLiteral(" Ya fue cancelado el dia "),
         QStringLiteral("Recibos Oficiales y Ordenes de Compra Pagados Cancelados al ")},
        {PantallaMarcas::EjercidosCancela, QStringLiteral("frmMarcarEjercidoOCyROCancela"),
         QStringLiteral("Seleccionar OC y RO Ejercidos (Cancelado)"), QStringLiteral("COM_EjercidoDocumentosCancela"),
         QStringLiteral("CAN_"), true, QStringLiteral("COM_EjercidoDocumentos"), QStringLiteral("EJE_"),
         QStringLiteral(" Ya fue cancelado el dia "),
         QStringLiteral("Recibos Oficiales y Ordenes de Compra Ejercidos Cancelados el ")},
    }};
    return c;
}

// The typed number: a whole number from 1 that fits a folio; nothing for anything else.
std::optional<int32_t> NumeroMarca(const QString& texto)
{
    const QString t = texto.trimmed();
    // Ten digits are the length of INT32_MAX, so the conversion below cannot overflow and needs no
    // check of its own. Leading zeros count towards the ten.
    if (t.isEmpty() || t.size() > 10) return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const qlonglong n = t.toLongLong();
    if (n < 1 || n > INT32_MAX) return std::nullopt;
    return int32_t(n);
}

// A reference column compared as the whole number typed ("015" is 15).
QString CondicionReferenciaMarcas(const QString& columna)
{
    // A stored " 0015" becomes "15", so the bound value has to be text without leading zeros, as
    // QString::number gives it. A reference made only of zeros becomes empty and matches no
    // number.
    return QStringLiteral("LTRIM(TRIM(%1), '0') = ?").arg(columna);
}

QString ImporteMarcas(Moneda m) { return ImagenMoneda(m, kImagenImporteMarcas); }

// A document's amount as the statement sums it: none past the column the mark stores it in (past
// the money type too, which the plain reading would take for 0).
std::optional<Moneda> ImporteSumadoMarcas(const QVariant& v)
{
    const std::optional<Moneda> m = ImporteSumadoLeido(v);
    return CabeEnColumna(m) ? m : std::nullopt;
}

// Rows of the day in [dia, dia + 1).
QVariantList DiaMarcas(const QDate& dia) { return {dia.startOfDay(), dia.addDays(1).startOfDay()}; }

}  // namespace

const ConfiguracionMarcas& ConfiguracionDe(PantallaMarcas p) { return TodasLasConfiguraciones()[size_t(p)]; }

const std::vector<PantallaMarcas>& PantallasMarcas()
{
    static const std::vector<PantallaMarcas> p{PantallaMarcas::Pagados, PantallaMarcas::Ejercidos,
                                               PantallaMarcas::PagadosCancela, PantallaMarcas::EjercidosCancela};
    return p;
}

// The text must match exactly, blanks included. The 0 for anything else means "no type":
// RevisaNumero refuses it and GuardaDia does not store a row that has it.
int TipoDocumentoMarca(const QString& texto)
{
    if (texto == kTipoOrdenCompra) return 1;
    if (texto == kTipoReciboOficial) return 2;
    return 0;
}

QString NombreTipoMarca(int tipo)
{
    return tipo == 1 ? kTipoOrdenCompra : tipo == 2 ? kTipoReciboOficial : QString();
}

QString textos::DocumentoEnRejilla(const QString& tipo, const QString& numero)
{
    return QStringLiteral("Este Documento ") + tipo + QStringLiteral(" - ") + numero +
           QStringLiteral(" ya esta Registrado, Verifique...");
}

QString textos::EliminarRegistro(const QString& numero)
{
    return QStringLiteral("Desea ELIMINAR el Registro...") + numero + QStringLiteral(" ?");
}

// The day and its fingerprint are kept only after the whole read, so a failed load changes neither
// and returns nothing, while a day without marks returns an empty list.
std::optional<std::vector<RenglonMarca>> MarcasDelDia::CargaDia(const ConexionRef& con, const QDate& dia)
{
    const QString& p = cfg_.prefijo;
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT %1Tipo, %1Referencia, %1Nombre, %1Importe, %1Folio%2 FROM %3 WHERE %1Fecha >= ? AND "
                       "%1Fecha < ?")
            .arg(p, cfg_.cancela ? QString() : QStringLiteral(", %1Cancelado").arg(p), cfg_.tabla),
        DiaMarcas(dia));
    if (!rs) return std::nullopt;
    std::vector<RenglonMarca> filas;
    QStringList huella;
    for (; !rs->EOF_(); rs->MoveNext()) {
        RenglonMarca r;
        r.tipo = NuloALargo(rs->Campo(0));
        r.numero = NuloATexto(rs->Campo(1)).trimmed();
        r.nombre = NuloATexto(rs->Campo(2)).trimmed();
        const Moneda importe = LeeMoneda(rs->Campo(3));
        r.importe = ImporteMarcas(importe);
        r.folio = NuloALargo(rs->Campo(4));
        // The withdrawal tables are read without a Cancelado column, so the screen is tested first
        // and field 5 is not touched there.
        r.cancelado = !cfg_.cancela && NuloALargo(rs->Campo(5)) != 0;
        // The parts and their order must stay the same as in HuellaGuardada, or an unchanged day
        // would look modified. The amount goes in as its own text, not as the two-decimal text of
        // the grid.
        huella << QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(r.tipo)
                      .arg(r.folio)
                      .arg(r.nombre, importe.Texto(), r.numero)
                      .arg(r.cancelado ? 1 : 0);
        filas.push_back(std::move(r));
    }
    // The query sets no order, so sorting keeps the same rows read in another order from looking
    // like a change.
    huella.sort();
    dia_ = dia;
    huella_ = huella;
    return filas;
}

// Builds the fingerprint CargaDia builds, though it selects folio and reference in swapped
// positions, from what is stored at the moment of saving. An empty list is a valid day, so a
// failed read is told through `ok` instead.
QStringList MarcasDelDia::HuellaGuardada(sql::Conexion& con, const QDate& dia, bool& ok) const
{
    const QString& p = cfg_.prefijo;
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT %1Tipo, %1Folio, %1Nombre, %1Importe, %1Referencia%2 FROM %3 WHERE %1Fecha >= ? AND "
                       "%1Fecha < ?")
            .arg(p, cfg_.cancela ? QString() : QStringLiteral(", %1Cancelado").arg(p), cfg_.tabla),
        DiaMarcas(dia));
    ok = rs != nullptr;
    QStringList huella;
    for (; rs && !rs->EOF_(); rs->MoveNext())
        huella << QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(NuloALargo(rs->Campo(0)))
                      .arg(NuloALargo(rs->Campo(1)))
                      .arg(NuloATexto(rs->Campo(2)).trimmed(), LeeMoneda(rs->Campo(3)).Texto(),
                           NuloATexto(rs->Campo(4)).trimmed())
                      .arg(!cfg_.cancela && NuloALargo(rs->Campo(5)) != 0 ? 1 : 0);
    huella.sort();
    return huella;
}

// Checks from the cheapest to the dearest and stops at the first refusal: type, number, the other
// grid rows, the marks already stored, and last the document itself, or its live mark on a
// withdrawal screen. A failed read sets `falla`, which is not a refusal, and `aceptado` is set
// only at the very end. Nothing is written or locked here, so GuardaDia has to check again for
// marks made meanwhile.
RevisionNumero MarcasDelDia::RevisaNumero(const ConexionRef& con, int tipo, const QString& numero,
                                          const std::vector<RenglonMarca>& rejilla, int fila) const
{
    RevisionNumero r;
    const auto rechaza = [&r](const QString& mensaje, Icono icono, const QString& titulo = {}) {
        r.mensaje = mensaje;
        r.icono = icono;
        r.titulo = titulo;
        return r;
    };
    const QString nombreTipo = NombreTipoMarca(tipo);
    if (tipo == 0) return rechaza(textos::kTipoDocumento, Icono::Informacion, textos::kTituloErrorMarcas);
    const std::optional<int32_t> n = NumeroMarca(numero);
    if (!n) return rechaza(textos::kFolioDocumento, Icono::Critico, textos::kTituloErrorMarcas);
    const QString texto = QString::number(*n);
    // The row being edited is left out so that it does not clash with itself. Numbers are compared
    // by value, so "015" clashes with "15" of the same type; an order and a receipt may share a
    // number.
    for (int i = 0; i < int(rejilla.size()); ++i)
        if (i != fila && rejilla[size_t(i)].tipo == tipo && NumeroMarca(rejilla[size_t(i)].numero) == n)
            return rechaza(textos::DocumentoEnRejilla(nombreTipo, texto), Icono::Critico, textos::kTituloDuplicado);

    const auto falla = [&r] {
        r.falla = true;
        return r;
    };
    // A live mark of the document on any day (on a withdrawal screen: a withdrawal of it).
    {
        const QString& p = cfg_.prefijo;
        // An order is typed by its folio, but a receipt by its reference, which is not the folio
        // its mark stores, so each type is searched by its own column.
        const QString condicion =
            tipo == 1 ? QStringLiteral("%1Folio = ?").arg(p) : CondicionReferenciaMarcas(p + QStringLiteral("Referencia"));
        const RecordsetRef rs = LeeConReintento(
            con,
            QStringLiteral("SELECT %1Fecha FROM %2 WHERE %3%1Tipo = ? AND %4 ORDER BY %1Fecha LIMIT 1")
                .arg(p, cfg_.tabla, cfg_.cancela ? QString() : QStringLiteral("%1Cancelado = 0 AND ").arg(p), condicion),
            {tipo, tipo == 1 ? QVariant(*n) : QVariant(texto)});
        if (!rs) return falla();
        if (!rs->EOF_())
            return rechaza(QStringLiteral("Este Documento ") + nombreTipo + QStringLiteral(" - ") + texto +
                               cfg_.medioDuplicado + NuloAFecha(rs->Campo(0)).toString(QStringLiteral("dd/MM/yyyy")) +
                               QStringLiteral(", Verifique..."),
                           Icono::Critico, textos::kTituloDuplicado);
    }

    RenglonMarca lleno;
    lleno.tipo = tipo;
    // The number stays as typed, leading zeros included, and is later stored that way; this is why
    // stored references are compared with their zeros stripped.
    lleno.numero = numero.trimmed();
    // A withdrawal copies folio, name and amount from the mark, not from the document, so it
    // repeats what was marked even if the document has changed since. The folio matters most:
    // GuardaDia finds the mark to withdraw by type and folio.
    if (cfg_.cancela) {
        // The live mark the withdrawal is of.
        const QString& p = cfg_.prefijoMarcas;
        const QString condicion =
            tipo == 1 ? QStringLiteral("%1Folio = ?").arg(p) : CondicionReferenciaMarcas(p + QStringLiteral("Referencia"));
        const RecordsetRef rs = LeeConReintento(
            con,
            QStringLiteral("SELECT %1Folio, %1Nombre, %1Importe FROM %2 WHERE %1Cancelado = 0 AND %1Tipo = ? AND %3 "
                           "ORDER BY %1Fecha LIMIT 1")
                .arg(p, cfg_.tablaMarcas, condicion),
            {tipo, tipo == 1 ? QVariant(*n) : QVariant(texto)});
        if (!rs) return falla();
        if (rs->EOF_()) return rechaza(textos::kFolioNoExiste, Icono::Informacion);
        lleno.folio = NuloALargo(rs->Campo(0));
        lleno.nombre = NuloATexto(rs->Campo(1)).trimmed();
        lleno.importe = ImporteMarcas(LeeMoneda(rs->Campo(2)));
    } else {
        // An order's amount is the sum of its lines; the inner joins mean that one without lines
        // or without its supplier counts as not found. A receipt's amount is its lines less its
        // retentions: 1000.00 and 150.00 give 850.00. Each of those sums has its own subquery,
        // because joining both tables would repeat every line once per retention.
        const RecordsetRef rs =
            tipo == 1
                ? LeeConReintento(con,
                                  QStringLiteral("SELECT o.SMSC_FolioORC, p.PRO_Nombre, SUM(d.ORDC_Total), "
                                                 "MAX(COALESCE(TRIM(o.ORDC_EstatusC), '')) FROM COM_OrdenCOMPRA o "
                                                 "JOIN COM_OrdenCOMPRAD d ON d.SMSC_FolioORC = o.SMSC_FolioORC "
                                                 "JOIN GEN_Proveedor p ON p.PRO_Clave = o.PRO_Clave "
                                                 "WHERE o.SMSC_FolioORC = ? GROUP BY o.SMSC_FolioORC, p.PRO_Nombre"),
                                  {*n})
                // Receipts sharing a reference: a live one before a cancelled one.
                : LeeConReintento(
                      con,
                      QStringLiteral("SELECT r.SPA_Folio, r.SPA_Nombre, COALESCE((SELECT SUM(d.SPD_ImporteActual) FROM "
                                     "COM_VDReciboSolicPagoD d WHERE d.SPA_Folio = r.SPA_Folio), 0) - "
                                     "COALESCE((SELECT SUM(t.SPA_Importe) FROM COM_VDReciboSolicPagoRet t WHERE "
                                     "t.SPA_Folio = r.SPA_Folio), 0), COALESCE(TRIM(r.SPA_Estatus), '') "
                                     "FROM COM_VDReciboSolicPago r WHERE r.SPA_Referencia = ? ORDER BY CASE WHEN "
                                     "COALESCE(TRIM(r.SPA_Estatus), '') = 'B' THEN 1 ELSE 0 END, r.SPA_Estatus, "
                                     "r.SPA_Folio LIMIT 1"),
                      {*n});
        if (!rs) return falla();
        if (rs->EOF_()) return rechaza(textos::kFolioNoExiste, Icono::Informacion);
        const QString estatus = NuloATexto(rs->Campo(3)).trimmed();
        if (tipo == 1 && estatus == QLatin1String("C")) return rechaza(textos::kOrdenCancelada, Icono::Informacion);
        // Live receipts sort first, so a "B" here means that every receipt with this reference is
        // cancelled.
        if (tipo == 2 && estatus == QLatin1String("B")) return rechaza(textos::kReciboCancelado, Icono::Informacion);
        // Checked before the row is accepted, so that an amount the mark's column cannot hold
        // never reaches the grid.
        const std::optional<Moneda> importe = ImporteSumadoMarcas(rs->Campo(2));
        if (!importe) return rechaza(pagos::textos_documentos::kImporteDocumentoExcedido, Icono::Informacion);
        lleno.folio = NuloALargo(rs->Campo(0));
        lleno.nombre = NuloATexto(rs->Campo(1)).trimmed();
        lleno.importe = ImporteMarcas(*importe);
    }
    r.aceptado = true;
    r.renglon = lleno;
    return r;
}

// Looks for a live mark of the grid's documents outside the loaded day; the day itself is left out
// because its rows are about to be replaced. The result is nothing when a read fails, an empty
// text when there is no clash, and otherwise the message for the first clash. It reads the
// Cancelado column of the screen's own table, so it is for the mark screens only.
std::optional<QString> MarcasDelDia::MarcaEnOtroDia(sql::Conexion& con, const std::vector<RenglonMarca>& rejilla) const
{
    const QString& p = cfg_.prefijo;
    const QVariantList dia = DiaMarcas(dia_);
    for (const RenglonMarca& r : rejilla) {
        // Incomplete rows are not stored, and a cancelled row leaves no live mark, so neither can
        // clash.
        if (r.tipo == 0 || r.folio == 0 || r.numero.trimmed().isEmpty() || r.cancelado) continue;
        const std::optional<int32_t> n = NumeroMarca(r.numero);
        // A receipt is searched by its number, so it needs one that can be read. An order goes on
        // without it, since its folio is used and the number only appears in the message.
        if (r.tipo != 1 && !n) continue;
        const QString texto = n ? QString::number(*n) : r.numero.trimmed();
        const QString condicion =
            r.tipo == 1 ? QStringLiteral("%1Folio = ?").arg(p) : CondicionReferenciaMarcas(p + QStringLiteral("Referencia"));
        // The complement of the half-open day: for the 5th, anything before the 5th at 00:00 or
        // from the 6th at 00:00.
        const RecordsetRef rs = con.Ejecuta(
            QStringLiteral("SELECT %1Fecha FROM %2 WHERE %1Cancelado = 0 AND %1Tipo = ? AND %3 AND (%1Fecha < ? OR "
                           "%1Fecha >= ?) ORDER BY %1Fecha LIMIT 1")
                .arg(p, cfg_.tabla, condicion),
            {r.tipo, r.tipo == 1 ? QVariant(r.folio) : QVariant(texto), dia[0], dia[1]});
        if (!rs) return std::nullopt;
        if (!rs->EOF_())
            return QStringLiteral("Este Documento ") + NombreTipoMarca(r.tipo) + QStringLiteral(" - ") + texto +
                   cfg_.medioDuplicado + NuloAFecha(rs->Campo(0)).toString(QStringLiteral("dd/MM/yyyy")) +
                   QStringLiteral(", Verifique...");
    }
    return QString();
}

// Replaces the loaded day with the grid: lock, compare, check other days, delete, insert, confirm.
// Every early return after the transaction starts leaves it unconfirmed. A clash is reported as
// Rechazado with its message in `rechazo_`, which is cleared first so that no message of an
// earlier save remains.
FinGuardadoMarcas MarcasDelDia::GuardaDia(sql::Conexion& con, const std::vector<RenglonMarca>& rejilla)
{
    rechazo_.clear();
    // The day saved is the one CargaDia remembered, not one given by the caller; without it there
    // is nothing to compare or replace.
    if (!dia_.isValid()) return FinGuardadoMarcas::SinCambios;
    sql::Transaccion t(con);
    if (!t) return FinGuardadoMarcas::Falla;
    // One save of the marks at a time (the mark table first, then the withdrawals, always in
    // that order), so the day compared below is the one replaced.
    if (!BloqueaEleccionFolio(con, cfg_.tablaMarcas) || (cfg_.cancela && !BloqueaEleccionFolio(con, cfg_.tabla)))
        return FinGuardadoMarcas::Falla;
    bool ok = false;
    const QStringList guardada = HuellaGuardada(con, dia_, ok);
    if (!ok) return FinGuardadoMarcas::Falla;
    // If the day was loaded with two marks and a third was stored meanwhile, the lists differ and
    // the save stops before the delete, which would have removed that third mark.
    if (guardada != huella_) {
        RegistraDocumentoModificado(con);
        return FinGuardadoMarcas::Modificado;
    }
    // Another workstation may have marked a document of this day on another day since its
    // number was checked: under the lock above, a document keeps one live mark.
    if (!cfg_.cancela) {
        const std::optional<QString> otroDia = MarcaEnOtroDia(con, rejilla);
        if (!otroDia) return FinGuardadoMarcas::Falla;
        if (!otroDia->isEmpty()) {
            rechazo_ = *otroDia;
            return FinGuardadoMarcas::Rechazado;
        }
    }

    const QString& p = cfg_.prefijo;
    const QString& m = cfg_.prefijoMarcas;
    // Serves both ways, with 0 to make a mark live again and 1 to withdraw it; the values go in
    // the order flag, type, folio.
    const QString marca = QStringLiteral("UPDATE %1 SET %2Cancelado = ? WHERE %2Tipo = ? AND %2Folio = ?").arg(cfg_.tablaMarcas, m);
    // This must come before the delete, which removes the rows that tell which marks to revive. If
    // the day withdrew folios 5 and 8 and the grid now holds only 8, both go back to 0 and the
    // insert loop sets 8 to 1 again, which leaves 5 live.
    if (cfg_.cancela) {
        // The marks the day withdrew are live again until the rows below withdraw them anew.
        const RecordsetRef rs = con.Ejecuta(
            QStringLiteral("SELECT %1Tipo, %1Folio FROM %2 WHERE %1Fecha >= ? AND %1Fecha < ?").arg(p, cfg_.tabla),
            DiaMarcas(dia_));
        if (!rs) return FinGuardadoMarcas::Falla;
        for (; !rs->EOF_(); rs->MoveNext())
            if (con.EjecutaCambio(marca, {0, rs->Campo(0), rs->Campo(1)}) < 0) return FinGuardadoMarcas::Falla;
    }
    // The whole day goes, cancelled marks included; they come back through the grid, since
    // CargaDia loads them with their flag. A row taken out of the grid is thereby deleted.
    if (con.EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE %2Fecha >= ? AND %2Fecha < ?").arg(cfg_.tabla, p),
                          DiaMarcas(dia_)) < 0)
        return FinGuardadoMarcas::Falla;
    // The amount is bound as decimal text and cast by the database, so it does not pass through a
    // floating-point value.
    const QString inserta =
        cfg_.cancela ? QStringLiteral("INSERT INTO %1 (%2Fecha, %2Tipo, %2Folio, %2Nombre, %2Importe, %2Referencia) "
                                      "VALUES (?, ?, ?, ?, CAST(? AS NUMERIC(18,4)), ?)")
                           .arg(cfg_.tabla, p)
                     : QStringLiteral("INSERT INTO %1 (%2Fecha, %2Tipo, %2Folio, %2Nombre, %2Importe, %2Referencia, "
                                      "%2Cancelado) VALUES (?, ?, ?, ?, CAST(? AS NUMERIC(18,4)), ?, ?)")
                           .arg(cfg_.tabla, p);
    for (const RenglonMarca& r : rejilla) {
        // Only a row whose document was looked up (loaded, or its number accepted).
        if (r.tipo == 0 || r.folio == 0 || r.numero.trimmed().isEmpty()) continue;
        // The values follow the column list of the insert, so the cancelled flag, a column of the
        // mark tables alone, has to be added last.
        QVariantList v{dia_.startOfDay(), r.tipo, r.folio, r.nombre.trimmed(), TextoAMoneda(r.importe).Texto(),
                       r.numero.trimmed()};
        if (!cfg_.cancela) v << (r.cancelado ? 1 : 0);
        if (con.EjecutaCambio(inserta, v) < 0) return FinGuardadoMarcas::Falla;
        if (cfg_.cancela && con.EjecutaCambio(marca, {1, r.tipo, r.folio}) < 0) return FinGuardadoMarcas::Falla;
    }
    if (!t.Confirma()) return FinGuardadoMarcas::Falla;
    // Reached only once the commit has succeeded: `huella_` describes the rows just replaced, not
    // the ones now stored. After a failure it is kept, so the same grid can be saved again.
    Olvida();
    return FinGuardadoMarcas::Guardado;
}

// Prints the rows it is given, saved or not, under the heading of the screen and the day, and
// returns whether the document was delivered.
bool MarcasDelDia::Imprime(const QDate& dia, const std::vector<RenglonMarca>& rejilla) const
{
    const QString raya(116, QLatin1Char('-'));
    QString columnas(116, QLatin1Char(' '));
    // Columns count from 1, and the text overwrites blanks instead of being inserted, so the line
    // keeps its 116 characters.
    const auto pon = [&columnas](int columna, const QString& texto) { columnas.replace(columna - 1, texto.size(), texto); };
    pon(1, QStringLiteral("Tipo"));
    pon(19, QStringLiteral("Folio"));
    pon(39, QStringLiteral("Nombre"));
    pon(103, QStringLiteral("Importe"));
    // The field widths must agree with the headings: 17 characters from column 1, 19 from 19, 62
    // from 39 and the 14 of the amount from 103, which end at 116. The total line places its label
    // in columns 89 to 100, so that its amount also starts at 103.
    const QString renglon = QStringLiteral("\\") + QString(15, QLatin1Char(' ')) + QStringLiteral("\\ \\") +
                            QString(17, QLatin1Char(' ')) + QStringLiteral("\\ \\") + QString(60, QLatin1Char(' ')) +
                            QStringLiteral("\\  ###,###,###.00");
    const QString total = QString(88, QLatin1Char(' ')) + QStringLiteral("\\") + QString(10, QLatin1Char(' ')) +
                          QStringLiteral("\\  ");

    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(cfg_.tituloImpresion + TextoRangoFechas(dia, dia));
    gImpresora.AgregaEncabezado(raya);
    gImpresora.AgregaEncabezado(columnas);
    gImpresora.AgregaEncabezado(raya);
    gImpresora.AvanzaLineas();
    TotalExacto suma;
    for (const RenglonMarca& r : rejilla) {
        const Moneda importe = TextoAMoneda(r.importe);
        // A row whose amount is zero or negative is neither printed nor added, so the total
        // matches the rows on paper.
        if (!(importe > Moneda())) continue;
        gImpresora.ImprimeFormato(renglon, NombreTipoMarca(r.tipo), r.numero.trimmed(), r.nombre.trimmed(), importe.Texto());
        suma.Agrega(importe);
    }
    gImpresora.ImprimeLinea(QString(102, QLatin1Char(' ')) + QString(14, QLatin1Char('-')));
    // A total past the money type prints blank (and is told), never short of a row.
    QVariantList valores{QStringLiteral("Total")};
    const QString imagen =
        reportes_tesoreria::ImagenTotalReporte(suma.Valor(), QStringLiteral("###,###,###.00"), valores);
    gImpresora.ImprimeFormato(total + imagen, valores);
    gImpresora.AvanzaLineas(2);
    const bool entregado = gImpresora.TerminaDocumento();
    // The notice about a total that does not fit is given only for a document that was delivered;
    // the return value does not depend on it.
    reportes_tesoreria::AvisaTotalesExcedidos(entregado && !suma.Valor(), cfg_.tituloImpresion.trimmed());
    return entregado;
}

}  // namespace provexa::marcas
