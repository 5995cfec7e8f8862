#include "purchasing/totales_orden.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/redondeo.h"
#include "platform/sql/listas_claves.h"
#include "platform/sql/procedimientos.h"
#include "requests/impuestos_solicitud.h"

namespace provexa::compras::orden {

namespace {

const Moneda kCentavoOrden = Moneda::DeDiezmilesimos(100);

}  // namespace

std::optional<Moneda> ImpuestoOrden(Moneda importe, double tasa, int decimales)
{
    if (!(tasa > 0) || !std::isfinite(tasa)) return Moneda();
    // The rate is exactly m · 2^e with m a 53-bit whole number, so amount × rate / 100 is the
    // fraction (d · m · 2^e) / 100 in ten-thousandths, worked in 128-bit integers.
    int exponente = 0;
    const double mantisa = std::frexp(tasa, &exponente);
    // Below 2^-60 percent no amount of the type makes half a ten-thousandth of tax.
    if (exponente < -60) return Moneda();
    const int64_t m = static_cast<int64_t>(std::ldexp(mantisa, 53));
    const int e = exponente - 53;
    // Rounded once to the unit R keeps: a cent (100 ten-thousandths) or a ten-thousandth.
    const __int128 unidad = decimales == 2 ? 100 : 1;
    __int128 numerador = static_cast<__int128>(importe.Diezmilesimos()) * m;  // below 2^116
    __int128 divisor = 100 * unidad;
    if (e >= 0) {
        // A rate of 2^53 percent or more: the shifted product must stay inside 128 bits.
        const __int128 limite = (__int128(1) << (125 - std::min(e, 125)));
        if (e > 60 || numerador >= limite || numerador <= -limite) return std::nullopt;
        numerador <<= e;
    } else {
        divisor <<= -e;  // at most 10^4 · 2^113, inside 128 bits
    }
    __int128 q = numerador / divisor;
    const __int128 resto = numerador % divisor;
    const __int128 absoluto = resto < 0 ? -resto : resto;
    // Away from zero from a hair below the half, as Redondea2 (0.005003) and Redondea4
    // (0.0000503) round: from 0.4997 of a cent, or 0.497 of a ten-thousandth. A rate worked out
    // from a quoted tax leaves the product just under a half where the true tax is one (half of
    // a quoted 40.05 is 20.025), and that half must still round up.
    const __int128 partes = decimales == 2 ? 10000 : 1000;
    const __int128 desde = decimales == 2 ? 4997 : 497;
    // ceil(divisor × desde / partes), worked apart so that it cannot leave 128 bits.
    const __int128 umbral = divisor / partes * desde + ((divisor % partes) * desde + partes - 1) / partes;
    if (absoluto >= umbral) q += numerador < 0 ? -1 : 1;
    const __int128 d = q * unidad;
    if (d > INT64_MAX || d < INT64_MIN) return std::nullopt;
    return Moneda::DeDiezmilesimos(static_cast<int64_t>(d));
}

TotalesOrden CalculaTotales(std::vector<RenglonOrden>& renglones, int decimales, bool redondeaImporte)
{
    TotalesOrden t;
    // A line or a sum past the money type makes the whole order's figures no amount: never a
    // line taken as 0.00 or a total short of it.
    TotalExacto subtotal, impuestos, totales;
    for (RenglonOrden& r : renglones) {
        const std::optional<Moneda> producto = Moneda::Producto(r.cantidad, r.precio);
        const Moneda a = !producto ? Moneda() : redondeaImporte ? Redondea2Moneda(*producto) : *producto;
        const std::optional<Moneda> tasado = r.tasa ? ImpuestoOrden(a, *r.tasa, decimales) : Moneda();
        // A missing product, tax or net clears `cabe`: the line's figures below are then no
        // amount, and nothing shows, prints or saves them.
        const Moneda impuesto = tasado.value_or(Moneda());
        const std::optional<Moneda> neto = Moneda::Resta(a, impuesto);
        if (!producto || !tasado || !neto) t.cabe = false;
        r.impuesto = solicitudes::BalanceaCentavoRedondeado(r.importe, Redondea2Moneda(neto.value_or(Moneda())), impuesto);
        const std::optional<Moneda> total = Moneda::Suma(r.importe, r.impuesto);
        if (!total) t.cabe = false;
        r.total = total.value_or(Moneda());
        subtotal.Agrega(r.importe);
        impuestos.Agrega(r.impuesto);
        totales.Agrega(total);
    }
    if (!subtotal.Valor() || !impuestos.Valor() || !totales.Valor()) t.cabe = false;
    if (!t.cabe) return t;
    t.sumaSubtotal = *subtotal.Valor();
    t.sumaImpuesto = *impuestos.Valor();
    t.sumaTotal = *totales.Valor();
    Moneda balanceado;
    t.impuesto = solicitudes::BalanceaCentavoRedondeado(balanceado, Redondea2Moneda(t.sumaSubtotal),
                                                        Redondea2Moneda(t.sumaImpuesto));
    // The label keeps the subtotal as summed; only the tax moves by the cent.
    t.subtotal = Redondea2Moneda(t.sumaSubtotal);
    const std::optional<Moneda> total = Moneda::Suma(t.subtotal, t.impuesto);
    if (!total) {
        t = TotalesOrden();
        t.cabe = false;
        return t;
    }
    t.total = *total;
    return t;
}

Moneda CorrigeCentavo(Moneda valor, int sentido)
{
    // A label holds a total that fits its column, far inside the type: a cent either way fits.
    const Moneda r = (sentido > 0 ? Moneda::Suma(valor, kCentavoOrden) : Moneda::Resta(valor, kCentavoOrden)).value_or(valor);
    return r < Moneda() ? Moneda() : r;
}

Moneda CantidadAdmitida(const RenglonOrden& r, Moneda tecleada, RechazoCantidad& rechazo)
{
    rechazo = RechazoCantidad::Ninguno;
    if (tecleada < Moneda()) {
        rechazo = RechazoCantidad::Negativa;
        return r.cantidad;
    }
    if (tecleada > r.cantidadCotizada) {
        rechazo = RechazoCantidad::Mayor;
        return r.cantidadCotizada;
    }
    return tecleada;
}

bool VerificarPrecioCero(const std::vector<RenglonOrden>& renglones)
{
    for (const RenglonOrden& r : renglones)
        if (!r.codigo.trimmed().isEmpty() && r.cantidad > Moneda() && r.precio <= Moneda()) return false;
    return true;
}

namespace {

// The quantity rule over the lines to order, each line asked through `pregunta`.
CantidadPedida CantidadPedidaCon(const LlaveCotizacion& llave, const std::vector<RenglonOrden>& renglones,
                                 const std::function<RecordsetRef(const QVariantList&)>& pregunta)
{
    for (const RenglonOrden& r : renglones) {
        if (r.codigo.trimmed().isEmpty() || r.cantidad <= Moneda()) continue;
        const auto rs = pregunta({llave.consecCOM, llave.grupo, llave.numero, r.codigo.trimmed(), r.cantidad.Texto()});
        if (!rs) return CantidadPedida::Falla;
        if (!rs->EOF_() && LeeMoneda(rs->Campo(QStringLiteral("CantidadExcedida"))) > Moneda())
            return CantidadPedida::Excedida;
    }
    return CantidadPedida::Admitida;
}

const QString kValidaCantidadOrden = QStringLiteral("COM_ValidaProductoNoIncluidoEnOC");

}  // namespace

CantidadPedida VerificarCantidadPedida(const sql::ConexionRef& con, const LlaveCotizacion& llave,
                                       const std::vector<RenglonOrden>& renglones)
{
    return CantidadPedidaCon(llave, renglones,
                             [&](const QVariantList& v) { return EjecutaSP(con, true, kValidaCantidadOrden, v); });
}

CantidadPedida CantidadPedidaEnTransaccion(sql::Conexion& con, const LlaveCotizacion& llave,
                                           const std::vector<RenglonOrden>& renglones)
{
    // The rule of COM_ValidaProductoNoIncluidoEnOC, with one read of the request instead of a
    // question per line: an order of a thousand lines would otherwise read the request's orders
    // a thousand times while it holds the request's turn. A quotation names its request inside
    // that same read.
    QString solicitud = QStringLiteral("?");
    QVariantList llaveSolicitud{llave.consecCOM};
    if (llave.grupo > 0) {
        solicitud = QStringLiteral("COALESCE((SELECT SMSC_Consecutivo FROM COM_SolicCOTC WHERE SMSC_ConsecCOM = ? "
                                   "AND SCOC_Grupo = ? AND SCOC_Numero = ?), 0)");
        llaveSolicitud << llave.grupo << llave.numero;
    }
    // Per product the order takes: what the request's live orders take and what the request
    // asks for. Sums are exact. On a server only the rows of those products come back (their
    // codes bound as one array): a request of ten thousand lines would otherwise cross the
    // connection whole for an order of ten. SQLite reads in this process, where passing over the
    // rows of other products here costs less than looking each row up in a list.
    struct Cantidades {
        TotalExacto pedida, solicitada;
    };
    QHash<QString, Cantidades> porCodigo;
    porCodigo.reserve(qsizetype(renglones.size()));  // one growth, not one at every doubling
    for (const RenglonOrden& r : renglones)
        if (!r.codigo.trimmed().isEmpty() && r.cantidad > Moneda()) porCodigo.insert(sql::ClaveBD(r.codigo.trimmed()), {});
    if (porCodigo.isEmpty()) return CantidadPedida::Admitida;
    const bool porLista = sql::TomaArreglos(con.motor());
    QVariantList valores;
    if (porLista) valores << sql::ArregloTextosPostgres(porCodigo.keys());
    valores << llaveSolicitud << llaveSolicitud;
    const auto enLista = [&](const QString& columna) {
        return porLista ? QStringLiteral(" AND ") + columna + QStringLiteral(" IN (SELECT value FROM K)") : QString();
    };
    const auto rs = con.Ejecuta(
        (porLista ? QStringLiteral("WITH K AS (SELECT value FROM unnest(CAST(? AS VARCHAR ARRAY)) AS L(value)) ")
                  : QString()) +
            QStringLiteral("SELECT D.PRD_Codigo, 0, D.ORDC_Cantidad, C.SMSC_Consecutivo FROM COM_OrdenCOMPRAD D "
                           "INNER JOIN COM_OrdenCOMPRA C ON C.SMSC_FolioORC = D.SMSC_FolioORC "
                           "WHERE C.SMSC_Consecutivo = ") +
            solicitud + QStringLiteral(" AND COALESCE(C.ORDC_EstatusC, '') <> 'C'") +
            enLista(QStringLiteral("D.PRD_Codigo")) +
            QStringLiteral(" UNION ALL SELECT PRD_Codigo, 1, SMSD_Cantidad, SMSC_Consecutivo FROM COM_SolicMaterialD "
                           "WHERE SMSC_Consecutivo = ") +
            solicitud + enLista(QStringLiteral("PRD_Codigo")),
        valores);
    if (!rs) return CantidadPedida::Falla;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const auto it = porCodigo.find(NuloATexto(rs->Campo(0), QString()));
        if (it == porCodigo.end()) continue;
        TotalExacto& suma = NuloALargo(rs->Campo(1)) != 0 ? it->solicitada : it->pedida;
        suma.Agrega(LeeMoneda(rs->Campo(2)));
        if (!suma.Valor()) {
            // Said here: the window otherwise shows only that the order was not saved.
            con.RegistraError(sql::nativo::kErrorGeneral,
                              QStringLiteral("Las cantidades del producto %1 en la solicitud %2 suman más de lo que "
                                             "puede calcularse; revise las cantidades de la solicitud y de sus órdenes.")
                                  .arg(NuloATexto(rs->Campo(0)).trimmed())
                                  .arg(NuloALargo(rs->Campo(3))),
                              sql::hresult::kErroresEnComando);
            return CantidadPedida::Falla;
        }
    }
    for (const RenglonOrden& r : renglones) {
        if (r.codigo.trimmed().isEmpty() || r.cantidad <= Moneda()) continue;
        const Cantidades& c = porCodigo[sql::ClaveBD(r.codigo.trimmed())];
        if (ExcesoPedido(*c.pedida.Valor(), r.cantidad, *c.solicitada.Valor()) > Moneda()) return CantidadPedida::Excedida;
    }
    return CantidadPedida::Admitida;
}

Moneda ExcesoPedido(Moneda pedida, Moneda cantidad, Moneda solicitada)
{
    // Worked in 128 bits: a sum past the money type is an excess, never taken as none.
    const __int128 exceso = __int128(pedida.Diezmilesimos()) + cantidad.Diezmilesimos() - solicitada.Diezmilesimos();
    if (exceso <= 0) return Moneda();
    // Only its sign is asked for; one past the type answers with the largest amount.
    return Moneda::DeDiezmilesimos(exceso > INT64_MAX ? INT64_MAX : int64_t(exceso));
}

QString DatosBITdeOC(const std::vector<RenglonOrden>& renglones)
{
    int n = 0;
    std::optional<Moneda> cantidad = Moneda();  // a whole number: each addition is rounded
    TotalExacto importe;
    for (const RenglonOrden& r : renglones) {
        if (r.codigo.trimmed().isEmpty()) continue;
        ++n;
        if (cantidad) cantidad = Moneda::Suma(*cantidad, r.cantidad);
        if (cantidad) cantidad = EnteroPar(*cantidad);
        importe.Agrega(Moneda::Suma(r.importe, r.impuesto));
    }
    return TextoDatosBITdeOC(n, cantidad, importe.Valor());
}

QString TextoDatosBITdeOC(int renglones, Moneda cantidad, Moneda importe)
{
    return TextoDatosBITdeOC(renglones, std::optional<Moneda>(cantidad), std::optional<Moneda>(importe));
}

QString TextoDatosBITdeOC(int renglones, const std::optional<Moneda>& cantidad, const std::optional<Moneda>& importe)
{
    return QStringLiteral(" con Productos/Servicios = ") + QString::number(renglones) +
           QStringLiteral(" Cantidad Total OC = ") + (cantidad ? solicitudes::TextoMiles(*cantidad, 4) : QString()) +
           QStringLiteral("  Importe Total OC = $ ") + (importe ? solicitudes::TextoMiles(*importe, 2) : QString());
}

}  // namespace provexa::compras::orden
