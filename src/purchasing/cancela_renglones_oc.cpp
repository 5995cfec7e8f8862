#include "purchasing/cancela_renglones_oc.h"

#include <QDateTime>

#include "budget/comprometido.h"
#include "budget/presupuesto_cuenta.h"
#include "core/claves_empresa.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/sql/errores.h"
#include "platform/sql/transaccion.h"
#include "purchasing/acciones_orden_seguimiento.h"

namespace provexa::compras {

namespace {

// `valor` × `parte` / `todo` on four decimals, halves to even; the whole value when `todo` is 0.
Moneda ProporcionCancelada(Moneda valor, Moneda parte, Moneda todo)
{
    if (todo == Moneda() || parte == todo) return valor;
    const __int128 n = __int128(valor.Diezmilesimos()) * parte.Diezmilesimos();
    const __int128 d = todo.Diezmilesimos();
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) r = -r;
    const __int128 ad = d < 0 ? -d : d;
    const bool negativo = (n < 0) != (d < 0);
    if (2 * r > ad || (2 * r == ad && (q % 2 != 0))) q += negativo ? -1 : 1;
    return Moneda::DeDiezmilesimos(int64_t(q));
}

QString ClaveConfiguracionCancelacion(DepartamentoCancelacion d)
{
    switch (d) {
    case DepartamentoCancelacion::AlmacenGeneral: return QStringLiteral("Compras/CancelacionAlmacenGeneral");
    case DepartamentoCancelacion::AlmacenPapeleria: return QStringLiteral("Compras/CancelacionAlmacenPapeleria");
    case DepartamentoCancelacion::Compras: return QStringLiteral("Compras/CancelacionCompras");
    }
    return {};
}

Moneda Leida(const RecordsetRef& rs, const char* columna) { return LeeMoneda(rs->Campo(QLatin1String(columna))); }

}  // namespace

QString TextoDepartamentoCancelacion(DepartamentoCancelacion d)
{
    switch (d) {
    case DepartamentoCancelacion::AlmacenGeneral: return QStringLiteral("ALM GRAL");
    case DepartamentoCancelacion::AlmacenPapeleria: return QStringLiteral("SERV GRAL");
    case DepartamentoCancelacion::Compras: return QStringLiteral("COMPRAS");
    }
    return {};
}

bool ClaveCancelacionCorrecta(sql::Conexion& con, DepartamentoCancelacion d, const QString& tecleada, long usuario)
{
    if (VerificaClaveEmpresa(con, ClaveConfiguracionCancelacion(d), tecleada.trimmed())) return true;
    AnotaRechazoClave(con, ClaveConfiguracionCancelacion(d), usuario);
    return false;
}

QString AvisoCancelacionSinClave(sql::Conexion& con, DepartamentoCancelacion d)
{
    return AvisoClaveSinFijar(con, ClaveConfiguracionCancelacion(d));
}

// Three stored quantities (each within NUMERIC(18,4)) combined once: far inside the type.
Moneda RenglonOC::Pendiente() const { return Menos(Menos(cantidad, entrada), cancelada); }

// The stored amount in proportion, as the tax: it is what the order committed, balanced to the
// cent, so a whole line gives back exactly that (quantity x price may differ by the cent).
Moneda RenglonOC::ImportePendiente() const { return ProporcionCancelada(importe, Pendiente(), cantidad); }

Moneda RenglonOC::ImpuestoPendiente() const { return ProporcionCancelada(impuesto, Pendiente(), cantidad); }

// Two parts of stored amounts, each within its column, added once: inside the type (whether the
// sum fits the record's column is checked before the cancellation is written).
Moneda RenglonOC::TotalPendiente() const { return Mas(ImportePendiente(), ImpuestoPendiente()); }

std::optional<OrdenCancelable> LeeOrdenCancelable(sql::Conexion& con, long folio, bool& ok)
{
    ok = false;
    const auto cab = con.Ejecuta(
        QStringLiteral("SELECT o.ORDC_FechaELAB, COALESCE(o.ORDC_EstatusC, '') AS Estatus, o.PRO_Clave, p.PRO_Nombre, "
                       "COALESCE(o.ORDC_EntregarEN, 0) AS Entregar, COALESCE(o.SMSC_Tipo1SolMA, 0) AS TipoSol, "
                       "COALESCE(o.ORDC_TipoORDEN, 0) AS TipoOrden, COALESCE(o.SMSC_ConsecCOM, 0) AS Consec, "
                       "COALESCE(o.SCOC_Grupo, 0) AS Grupo, COALESCE(o.SCOC_Numero, 0) AS Numero, "
                       "COALESCE(o.SMSC_Consecutivo, 0) AS Solicitud, o.ORDC_PptoConImpuesto, o.VersionFila "
                       "FROM COM_OrdenCOMPRA o "
                       "LEFT JOIN GEN_Proveedor p ON p.PRO_Clave = o.PRO_Clave WHERE o.SMSC_FolioORC = ?"),
        {qlonglong(folio)});
    if (!cab) return std::nullopt;
    if (cab->EOF_()) {
        ok = true;
        return std::nullopt;
    }
    OrdenCancelable o;
    o.folio = folio;
    o.fecha = NuloAFecha(cab->Campo(0));
    o.estatus = NuloATexto(cab->Campo(1)).trimmed();
    o.proveedorClave = NuloALargo(cab->Campo(2));
    o.proveedor = NuloATexto(cab->Campo(3)).trimmed();
    o.entregarEn = NuloALargo(cab->Campo(4));
    o.tipoSolicitud = NuloALargo(cab->Campo(5));
    o.tipoOrden = NuloALargo(cab->Campo(6));
    o.consecutivoCompras = NuloALargo(cab->Campo(7));
    o.grupo = NuloALargo(cab->Campo(8));
    o.numero = NuloALargo(cab->Campo(9));
    o.solicitud = NuloALargo(cab->Campo(10));
    o.cotizacion = QStringLiteral("%1 - %2 - %3").arg(o.consecutivoCompras).arg(o.grupo).arg(o.numero);
    // An order issued before the choice was kept follows today's setting.
    const QVariant conImpuesto = cab->Campo(11);
    o.comprometioImpuesto = conImpuesto.isNull() ? !Parametros().PAR_SepararIVA : NuloABooleano(conImpuesto);
    o.version = cab->Campo(12).toLongLong();
    // A line stored without its tax carries it inside its stored total: the tax is what the
    // total holds above the amount, never one worked out again at today's rate.
    const auto rs = con.Ejecuta(
        QStringLiteral("SELECT d.ORDC_Renglon, d.PRD_Codigo, d.SMSD_Descripcion, d.ORDC_UnidadM, d.ORDC_Marca, "
                       "COALESCE(d.ORDC_TiempoENT, 0) AS Tiempo, d.ORDC_Cantidad, d.DOC_CantSaldo, d.DOC_CantEntrada, "
                       "d.DOC_CantCancelada, d.ORDC_PrecioUNITARIO, d.ORDC_Importe, d.ORDC_Total, d.SMSD_Cuenta, "
                       "d.SMSD_CCostos, CASE WHEN COALESCE(d.ORDC_Impuesto, 0) < 0.001 "
                       "THEN COALESCE(d.ORDC_Total, 0) - COALESCE(d.ORDC_Importe, 0) "
                       "ELSE COALESCE(d.ORDC_Impuesto, 0) END AS Impuesto "
                       "FROM COM_OrdenCOMPRAD d WHERE d.SMSC_FolioORC = ? ORDER BY d.ORDC_Renglon"),
        {qlonglong(folio)});
    if (!rs) return std::nullopt;
    for (; !rs->EOF_(); rs->MoveNext()) {
        RenglonOC r;
        r.renglon = NuloALargo(rs->Campo(QStringLiteral("ORDC_Renglon")));
        r.producto = NuloATexto(rs->Campo(QStringLiteral("PRD_Codigo"))).trimmed();
        r.descripcion = NuloATexto(rs->Campo(QStringLiteral("SMSD_Descripcion"))).trimmed();
        r.unidad = NuloATexto(rs->Campo(QStringLiteral("ORDC_UnidadM"))).trimmed();
        r.marca = NuloATexto(rs->Campo(QStringLiteral("ORDC_Marca"))).trimmed();
        r.tiempoEntrega = NuloALargo(rs->Campo(QStringLiteral("Tiempo")));
        r.cantidad = Leida(rs, "ORDC_Cantidad");
        r.saldo = Leida(rs, "DOC_CantSaldo");
        r.entrada = Leida(rs, "DOC_CantEntrada");
        r.cancelada = Leida(rs, "DOC_CantCancelada");
        r.unitario = Leida(rs, "ORDC_PrecioUNITARIO");
        r.importe = Leida(rs, "ORDC_Importe");
        r.impuesto = Leida(rs, "Impuesto");
        r.total = Leida(rs, "ORDC_Total");
        r.cuenta = NuloATexto(rs->Campo(QStringLiteral("SMSD_Cuenta"))).trimmed();
        r.ccosto = NuloATexto(rs->Campo(QStringLiteral("SMSD_CCostos"))).trimmed();
        o.renglones.push_back(std::move(r));
    }
    ok = true;
    return o;
}

TotalesCancelacion CalculaTotales(const std::vector<RenglonOC>& renglones, const std::vector<bool>& marcados)
{
    TotalExacto subtotal, impuesto, total;
    for (size_t i = 0; i < renglones.size(); ++i) {
        if (i < marcados.size() && marcados[i]) continue;
        const RenglonOC& r = renglones[i];
        const Moneda importe = r.ImportePendiente();
        if (importe == Moneda()) continue;
        const Moneda iva = r.ImpuestoPendiente();
        subtotal.Agrega(importe);
        impuesto.Agrega(iva);
        total.Agrega(importe);
        total.Agrega(iva);
    }
    return {subtotal.Valor(), impuesto.Valor(), total.Valor()};
}

FinCancelacion CancelaRenglonesOC(const ContextoSesion& ctx, sql::Conexion& con, long folio, const std::vector<RenglonOC>& renglones,
                                  std::optional<DepartamentoCancelacion> departamento, const QString& clave,
                                  const QString& motivo, bool comprometioImpuesto, std::optional<int64_t> version)
{
    if (!departamento) return FinCancelacion::SinDepartamento;
    if (!ClaveCancelacionCorrecta(con, *departamento, clave, ctx.usuario)) return FinCancelacion::ClaveIncorrecta;
    std::vector<const RenglonOC*> elegidos;
    for (const RenglonOC& r : renglones)
        if (r.Cancelable()) elegidos.push_back(&r);
    if (elegidos.empty()) return FinCancelacion::Hecha;

    // What a line's cancellation record stores must fit its columns, alike on both engines: a
    // line whose figures do not (its stored amount and tax adding past the column) is refused,
    // named, before anything is written.
    for (const RenglonOC* r : elegidos) {
        if (!Moneda::CabeColumna(r->Pendiente()) || !Moneda::CabeColumna(r->ImportePendiente()) ||
            !Moneda::CabeColumna(r->ImpuestoPendiente()) || !Moneda::CabeColumna(r->TotalPendiente())) {
            con.RegistraError(sql::nativo::kErrorGeneral, textos::ImporteCanceladoExcedido(r->renglon),
                              sql::hresult::kErroresEnComando);
            return FinCancelacion::Falla;
        }
    }

    const QDateTime hoy(QDate::currentDate(), QTime(0, 0));
    const int n = int(elegidos.size());
    QVariantList claim{hoy};
    QVariantList registros;
    std::vector<ParteCancelada> partes;
    for (const RenglonOC* r : elegidos) {
        claim << r->renglon << r->saldo.Texto() << r->cancelada.Texto() << r->Pendiente().Texto() << r->entrada.Texto();
        registros << qlonglong(folio) << r->renglon << motivo << TextoDepartamentoCancelacion(*departamento)
                  << r->Pendiente().Texto() << r->unitario.Texto() << r->ImportePendiente().Texto()
                  << r->ImpuestoPendiente().Texto() << r->TotalPendiente().Texto() << r->cuenta << r->ccosto << hoy;
        partes.push_back({r->renglon, comprometioImpuesto ? r->TotalPendiente() : r->ImportePendiente()});
    }
    claim << qlonglong(folio);

    sql::Transaccion t(con);
    if (!t) return FinCancelacion::Falla;
    // The order first, claimed not cancelled and as the window loaded it: its row stays locked
    // to the end, so a cancellation, payment or release of the whole order at another
    // workstation waits for this one (and then gives back only what is left) or, when it came
    // first, refuses this one, whose lines' budget that workstation already gave back.
    // Its version goes up: a follow-up window that loaded the order before holds old totals.
    switch (seguimiento::ReclamaOrdenSeguimiento(con, int32_t(folio), std::nullopt, version)) {
    case seguimiento::FinAccionOC::Hecha: break;
    case seguimiento::FinAccionOC::Modificada: return FinCancelacion::Modificada;
    default: return FinCancelacion::Falla;
    }
    // Paid (under the claim, so no payment slips in meanwhile): the payment gave back the whole
    // commitment, the lines' part would come back twice. A mark of a part gave back only what
    // was received, never the pending part cancelled here.
    const auto pagada = con.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? "
                                                   "AND COALESCE(PAG_Estatus, '') <> 'C' "
                                                   "AND UPPER(TRIM(COALESCE(PAG_Estatus, ''))) <> 'P'"),
                                    {qlonglong(folio)});
    if (!pagada || pagada->EOF_()) return FinCancelacion::Falla;
    if (NuloALargo(pagada->Campo(0)) > 0) return FinCancelacion::Pagada;
    // Each line is claimed as it was loaded, in an order not cancelled: a receipt, a return or
    // another cancellation since then changed its balance, and nothing is written.
    const int cambiadas = con.EjecutaCambio(
        QStringLiteral("UPDATE COM_OrdenCOMPRAD SET DOC_CantSaldo = 0, "
                       "DOC_CantCancelada = ROUND(v.column3 + v.column4, 4), DOC_FechaUltCancel = ? FROM (VALUES ") +
            QStringLiteral("(CAST(? AS INT), CAST(? AS NUMERIC(18,4)), CAST(? AS NUMERIC(18,4)), "
                           "CAST(? AS NUMERIC(18,4)), CAST(? AS NUMERIC(18,4))), ")
                .repeated(n)
                .chopped(2) +
            QStringLiteral(") v WHERE COM_OrdenCOMPRAD.SMSC_FolioORC = ? AND COM_OrdenCOMPRAD.ORDC_Renglon = v.column1 "
                           "AND ROUND(COALESCE(COM_OrdenCOMPRAD.DOC_CantSaldo, 0), 4) = v.column2 "
                           "AND ROUND(COALESCE(COM_OrdenCOMPRAD.DOC_CantCancelada, 0), 4) = v.column3 "
                           "AND ROUND(COALESCE(COM_OrdenCOMPRAD.DOC_CantEntrada, 0), 4) = v.column5 "
                           "AND EXISTS (SELECT 1 FROM COM_OrdenCOMPRA o WHERE o.SMSC_FolioORC = "
                           "COM_OrdenCOMPRAD.SMSC_FolioORC AND COALESCE(o.ORDC_EstatusC, '') <> 'C')"),
        claim);
    if (cambiadas < 0) return FinCancelacion::Falla;
    if (cambiadas != n) {
        RegistraDocumentoModificado(con);
        return FinCancelacion::Modificada;
    }
    if (!con.Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraD_DatosCancel (SMSC_FolioORC, ORDC_Renglon, DAT_Motivo, "
                                    "DAT_CAncelPor, DAT_Pendiente, DAT_PUnitario, DAT_Importe, DAT_Impuesto, DAT_Total, "
                                    "DAT_Cuenta, DAT_CCostos, DAT_Fecha) VALUES ") +
                         QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?), ").repeated(n).chopped(2),
                     registros))
        return FinCancelacion::Falla;
    if (!CancelarOCParcial(ctx, con, folio, partes)) return FinCancelacion::Falla;
    if (!t.Confirma()) return FinCancelacion::Falla;
    return FinCancelacion::Hecha;
}

QString textos::ImporteCanceladoExcedido(int renglon)
{
    return QStringLiteral("El importe cancelado del renglón %1 excede el máximo que se puede guardar "
                          "(99,999,999,999,999.9999); verifique el importe y el impuesto del renglón...")
        .arg(renglon);
}

}  // namespace provexa::compras
