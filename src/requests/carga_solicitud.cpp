/*
 * Fills the request form's header and line grid from a stored request. CargaSolicitud checks the
 * user's access, copies the stored header, completes it with catalogue names, and then takes the
 * lines either from the metas table or from the document's own detail. Its FuentesCargaSMS queries
 * run through ConReintento, and one that finally fails ends the load with Fallo, leaving the
 * header and grid as far as they had been filled. Amounts are rounded here as whole
 * ten-thousandths, without floating point.
 */
#include "requests/carga_solicitud.h"

#include <QDateTime>
#include <cstdint>
#include <optional>

#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/moneda_bd.h"
#include "core/valores.h"
#include "requests/codigos_solicitud.h"
#include "requests/escritura_encabezado.h"
#include "requests/impuestos_solicitud.h"

namespace provexa::solicitudes {

namespace {

// Runs a read; on a failure the error handler speaks and the read is tried again while the
// user asks for it, a bounded number of times.
template <typename F>
bool ConReintento(const ConexionRef& con, F&& lectura)
{
    // The first try counts as attempt 1. The read may run again from the start, so it must replace
    // its output and not add to it.
    for (int intento = 1;; ++intento) {
        if (lectura()) return true;
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(con, reintentar, nativo);
        // The limit is tested after the handler has spoken, so a request to retry on the last
        // attempt still ends in false.
        if (!reintentar || intento >= kMaxReintentos) return false;
    }
}

QStringList Niveles(const QString& clave, int niveles, int tipo)
{
    QStringList r;
    // Levels count from 1, so level n lands at index n - 1 and the deepest level is the last
    // entry, the one marcaProducto empties.
    for (int n = 1; n <= niveles; ++n) r << ExtraeNivel(clave, n, tipo);
    return r;
}

// RedondeaCentavos2 on the exact amount: to a multiple of 0.02 (0.0097 over a multiple goes up).
Moneda CentavosParesCarga(Moneda m)
{
    const int64_t d = m.Diezmilesimos();
    const int64_t s = d < 0 ? -1 : 1;
    // |d| <= a column's maximum (a stored amount): no overflow on the way.
    return Moneda::DeDiezmilesimos((d + 103 * s) / 200 * 200);
}

// A stored line's tax worked out at load, not yet rounded: amount × rate / 100 to four
// decimals, halves away from zero, from the exact amount. None outside the money type.
std::optional<Moneda> ImpuestoCargaSMS(Moneda importe, double tasa)
{
    // Both factors are in ten-thousandths, so dividing by 1000000 removes the rate's scale and the
    // percent at once: 10.0050 at 16 is 100050 × 160000, which gives 16008, or 1.6008. The product
    // can exceed 64 bits, hence the wider type. The rate counts only to four decimals.
    const __int128 p = static_cast<__int128>(importe.Diezmilesimos()) * Moneda::DeDoble(tasa).Diezmilesimos();
    __int128 q = p / 1000000;
    const __int128 r = p % 1000000;
    // The remainder has the sign of the product, so each direction needs its own test: 0.0010 at
    // 16 leaves 1 and 600000 and becomes 0.0002, and -0.0010 becomes -0.0002.
    if (r >= 500000) ++q;
    else if (r <= -500000) --q;
    // The range has to be tested before the cast, which would otherwise lose the high bits.
    if (q > INT64_MAX || q < INT64_MIN) return std::nullopt;
    return Moneda::DeDiezmilesimos(static_cast<int64_t>(q));
}

}  // namespace

QString EtiquetaNombreTitular(const QString& nombre, const QString& titular)
{
    return nombre.trimmed() + QStringLiteral(" - ") + titular.trimmed();
}

bool FuentesCargaSMS::TasaImpuesto(const QString& codigo, double& tasa)
{
    bool ok = false;
    tasa = TasaImpuestoProducto(*con_, codigo, ok);
    return ok;
}

bool FuentesCargaSMS::BuscaProducto(const QString& codigo, std::optional<Producto>& producto)
{
    const auto rs = con_->Ejecuta(QStringLiteral("SELECT PRD_EsProducto FROM GEN_Producto WHERE PRD_Codigo = ?"),
                                  {sql::ClaveBD(codigo.trimmed())});
    // False means the query failed; true with an empty `producto` means the code is not in the
    // catalogue. marcaProducto treats the two differently, so they must stay apart.
    if (!rs) return false;
    producto.reset();
    if (!rs->EOF_()) producto = Producto{NuloABooleano(rs->Campo(0))};
    return true;
}

bool FuentesCargaSMS::PartidaAlterna(int32_t destino, QString& partida)
{
    bool ok = false;
    partida = PartidaAlternaDestino(con_, empresa_, destino, &ok).trimmed();
    return ok;
}

bool FuentesCargaSMS::Direccion(int32_t direccion, int32_t departamento, Nombres& nombres)
{
    nombres = {};
    const auto rs = con_->Ejecuta(QStringLiteral("SELECT DYD_NombreDD, DYD_TitularDD FROM GEN_DirecDepa "
                                                 "WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = ?"),
                                  {direccion, departamento});
    if (!rs) return false;
    // A missing row is no failure: the names stay empty and the load goes on. CargaSolicitud
    // passes department 0 to get the direction's own row.
    if (!rs->EOF_()) nombres = {NuloATexto(rs->Campo(0)), NuloATexto(rs->Campo(1))};
    return true;
}

bool FuentesCargaSMS::Destino(int32_t destino, QString& descripcion)
{
    descripcion.clear();
    const auto rs = con_->Ejecuta(QStringLiteral("SELECT TOD_Descripcion FROM INV_TipoOrigenDestino WHERE TOD_Clave = ?"),
                                  {destino});
    if (!rs) return false;
    if (!rs->EOF_()) descripcion = NuloATexto(rs->Campo(0)).trimmed();
    return true;
}

bool FuentesCargaSMS::Metas(int32_t folio, std::vector<Meta>& metas)
{
    metas.clear();
    // The order by SMSD_Renglon fixes the grid order, since CargaSolicitud numbers these rows one
    // after another as they come.
    const auto rs = con_->Ejecuta(QStringLiteral("SELECT PRD_Codigo, SMSD_Descripcion, SMSD_Cuenta, SMSD_CCostos, "
                                                 "SMSD_UnidadM, SMSD_Cantidad, SMSD_Meta, SMSD_Actividad "
                                                 "FROM COM_SolicMaterialDxMetas WHERE SMSC_Consecutivo = ? "
                                                 "ORDER BY SMSD_Renglon"),
                                  {folio});
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) {
        Meta m;
        m.codigo = NuloATexto(rs->Campo(0)).trimmed();
        m.descripcion = NuloATexto(rs->Campo(1)).trimmed();
        m.cuenta = NuloATexto(rs->Campo(2)).trimmed();
        m.ccostos = NuloATexto(rs->Campo(3));
        m.unidad = NuloATexto(rs->Campo(4)).trimmed();
        m.cantidad = LeeMoneda(rs->Campo(5));
        m.meta = NuloALargo(rs->Campo(6));
        m.actividad = NuloALargo(rs->Campo(7));
        metas.push_back(m);
    }
    return true;
}

ResultadoCarga CargaSolicitud(cCuerpoDetalle& doc, const AperturaSolicitud& apertura, int32_t usuario,
                              const ConfiguracionCarga& config, FuentesCargaSMS& fuentes,
                              EncabezadoSolicitud& e, ModeloLineasSMS& lineas)
{
    const ConexionRef& con = fuentes.Conexion();
    const ValorEncabezadoSMS guardado = EncabezadoDeMotor(doc);
    const int32_t folio = guardado.folio;
    // Checked against the stored owner and direction before `e` or `lineas` is touched, so a
    // refusal leaves the form's contents as they were.
    if (!PuedeVerSolicitud(apertura, usuario, guardado.usuario, folio, guardado.direccion)) return ResultadoCarga::NoCorresponde;

    // The reset comes first so that nothing of a previously shown request survives in fields the
    // stored values do not cover.
    e = EncabezadoSolicitud();
    static_cast<ValorEncabezadoSMS&>(e) = guardado;
    // Changes only the form's header; the document keeps its stored type.
    if (apertura.gSMSEsContrato) e.tipo = tipo::kContrato;
    if (e.proveedor < 0) e.proveedor = 0;

    FuentesCargaSMS::Nombres dire, depa;
    if (!ConReintento(con, [&] { return fuentes.Direccion(e.direccion, 0, dire); })) return ResultadoCarga::Fallo;
    if (!ConReintento(con, [&] { return fuentes.Direccion(e.direccion, e.departamento, depa); }))
        return ResultadoCarga::Fallo;
    e.titularDire = dire.titular;
    e.etiquetaDire = EtiquetaNombreTitular(dire.nombre, dire.titular);
    e.titularDepa = depa.titular;
    e.etiquetaDepa = EtiquetaNombreTitular(depa.nombre, depa.titular);

    e.subdireccion = SinSubdireccion(guardado.subdireccion) ? 0 : guardado.subdireccion;
    if (e.subdireccion <= 0) {
        e.nombreSD.clear();
        e.titularSD.clear();
    }
    // Asks about the stored code, because e.subdireccion may already have been replaced by 0.
    e.etiquetaSubDire = SinSubdireccion(guardado.subdireccion) ? textos::kSinSubdireccion
                                                                 : EtiquetaNombreTitular(e.nombreSD, e.titularSD);

    e.obsDirector = e.obsDirector.trimmed();
    e.centroCosto = e.centroCosto.trimmed();
    if (!ConReintento(con, [&] { return fuentes.Destino(e.destino, e.etiquetaDestino); })) return ResultadoCarga::Fallo;
    e.consecCOM = std::max<int32_t>(0, e.consecCOM);
    // Dates before 2000 stand for "not received".
    if (!e.fechaRecepcion.isValid() || e.fechaRecepcion < QDate(2000, 1, 1)) {
        // 31 December 1999 is emptied and 1 January 2000 is kept. The hour goes with the date so
        // that it never stands alone.
        e.fechaRecepcion = QDate();
        e.horaRecepcion.clear();
    }

    lineas.Limpia();
    QString partidaAlterna;
    if (!ConReintento(con, [&] { return fuentes.PartidaAlterna(e.destino, partidaAlterna); }))
        return ResultadoCarga::Fallo;
    // The product flag, or the last account level emptied when the product is gone.
    auto marcaProducto = [&](LineaSolicitud& l) {
        // Returns false only when the query finally fails. A product that is gone loses just its
        // deepest account level and the line still loads. A non-empty alternate partida leaves
        // esPRSE as the row had it. Call this after nivelesVacios, so that the last entry is the
        // deepest configured level.
        std::optional<FuentesCargaSMS::Producto> p;
        if (!ConReintento(con, [&] { return fuentes.BuscaProducto(l.codigo, p); })) return false;
        if (!p) {
            if (!l.nivelesCuenta.isEmpty()) l.nivelesCuenta.last().clear();
        } else if (partidaAlterna.isEmpty()) {
            l.esPRSE = p->esProducto;
        }
        return true;
    };
    // Pads short lists and never cuts long ones: with four account levels configured and no
    // accounting link, the line gets four empty texts.
    auto nivelesVacios = [&](LineaSolicitud& l) {
        while (l.nivelesCuenta.size() < config.nivelesCuenta) l.nivelesCuenta << QString();
        while (l.nivelesCCosto.size() < config.nivelesCCosto) l.nivelesCCosto << QString();
    };

    // With metasSoloCotizar set, the metas serve only a quotation-only request opened without
    // gSMSDesdeCompras; contract conversion does not set that flag and so still qualifies.
    const bool conMetas = config.usaMetas && (!config.metasSoloCotizar ||
                                              (e.clase == clase::kCotizar && !apertura.gSMSDesdeCompras));
    if (conMetas) {
        std::vector<FuentesCargaSMS::Meta> metas;
        if (!ConReintento(con, [&] { return fuentes.Metas(folio, metas); })) return ResultadoCarga::Fallo;
        int fila = 0;
        for (const auto& m : metas) {
            LineaSolicitud& l = lineas.Fila(++fila);
            l.cantidad = m.cantidad;
            l.codigo = m.codigo;
            l.descripcion = m.descripcion;
            if (config.enlaceContable) {
                l.nivelesCuenta = Niveles(m.cuenta, config.nivelesCuenta, kTipoCuenta);
                l.nivelesCCosto = Niveles(m.ccostos, config.nivelesCCosto, kTipoCCosto);
            }
            nivelesVacios(l);
            l.meta = m.meta;
            l.actividad = m.actividad;
            l.unidad = m.unidad;
            lineas.RenglonesSMS++;
            if (!marcaProducto(l)) return ResultadoCarga::Fallo;
        }
        // The document's detail is not read in this case, even when the metas query gave no rows.
        return ResultadoCarga::Cargada;
    }

    int n = 0;
    for (const QString& clave : doc.ClavesDetalle()) {
        // Advances for skipped lines too, so rows keep their place: quantities 5, 0 and 3 fill
        // rows 1 and 3 and add 2 to RenglonesSMS, which therefore counts filled rows and is not
        // the last row's number.
        ++n;
        auto campo = [&](const char* columna) {
            return doc.GetCampoDetalle(clave, QString::fromLatin1(columna))->ValorActual;
        };
        const Moneda cantidad = LeeMoneda(campo("SMSD_Cantidad"));
        if (!(cantidad > Moneda())) {
            lineas.Fila(n);  // the row stays empty between the lines around it
            continue;
        }
        LineaSolicitud& l = lineas.Fila(n);
        l.cantidad = cantidad;
        l.codigo = NuloATexto(campo("PRD_Codigo")).trimmed();
        double tasa = 0;
        if (!ConReintento(con, [&] { return fuentes.TasaImpuesto(l.codigo, tasa); })) return ResultadoCarga::Fallo;
        l.descripcion = NuloATexto(campo("SMSD_Descripcion"));
        if (config.enlaceContable) {
            l.nivelesCuenta = Niveles(NuloATexto(campo("SMSD_Cuenta")).trimmed(), config.nivelesCuenta, kTipoCuenta);
            l.nivelesCCosto = Niveles(NuloATexto(campo("SMSD_CCostos")), config.nivelesCCosto, kTipoCCosto);
        } else {
            // Without the accounting link the cost centre is not split: the whole text goes in the
            // first level and nivelesVacios adds the rest empty.
            l.nivelesCCosto = QStringList{NuloATexto(campo("SMSD_CCostos"))};
        }
        nivelesVacios(l);
        l.unidad = NuloATexto(campo("SMSD_UnidadM"));
        l.precio = LeeMoneda(campo("SMSD_PrecioUNITARIO"));
        Moneda importe = CentavosParesCarga(LeeMoneda(campo("SMSD_Importe")));
        std::optional<Moneda> t = LeeMoneda(campo("SMSD_Impuesto"));
        // A stored tax of 0 is worked out again from price × quantity, not from the amount just
        // rounded: 1 at 1.25 and 16 percent gives 0.2000, while the rounded amount 1.26 would give
        // 0.2016. A line whose rate is 0 comes out as 0 again.
        if (*t == Moneda() && l.precio != Moneda() && l.cantidad != Moneda()) {
            const std::optional<Moneda> bruto = Moneda::Producto(l.precio, l.cantidad);
            t = bruto ? ImpuestoCargaSMS(*bruto, tasa) : std::nullopt;
        }
        // A stored line whose quantity × price does not fit the money type has no tax to work
        // out: it is left 0 here, and the save's recomputation refuses the line, naming it.
        l.impuesto = t ? BalanceaCentavo(importe, *t) : Moneda();
        l.importe = importe;
        l.estatus = NuloATexto(campo("SMSD_Estatus"));
        lineas.RenglonesSMS++;
        if (!marcaProducto(l)) return ResultadoCarga::Fallo;
    }
    return ResultadoCarga::Cargada;
}

}  // namespace provexa::solicitudes
