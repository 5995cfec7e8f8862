#include "purchasing/totales_orden.h"

#include <QHash>
#include <QLocale>
#include <cmath>
#include <functional>
#include <optional>

#include "core/basedatos.h"
#include "core/redondeo.h"
#include "platform/sql/arreglo_postgres.h"
#include "platform/sql/procedimientos.h"
#include "requests/impuestos_solicitud.h"

namespace provexa::compras::orden {

namespace {

Moneda SumaOrden(Moneda a, Moneda b) { return Moneda::Suma(a, b).value_or(Moneda()); }
Moneda RestaOrden(Moneda a, Moneda b) { return Moneda::Resta(a, b).value_or(Moneda()); }
const Moneda kCentavoOrden = Moneda::DeDiezmilesimos(100);

// R: two decimals when the company rounds to two, else four (the type's own).
Moneda RedondeoImpuestoOrden(Moneda m, int decimales) { return decimales == 2 ? Redondea2Moneda(m) : m; }

}  // namespace

TotalesOrden CalculaTotales(std::vector<RenglonOrden>& renglones, int decimales, bool redondeaImporte)
{
    TotalesOrden t;
    // A line or a sum past the money type makes the whole order's figures no amount: never a
    // line taken as 0.00 or a total short of it.
    TotalExacto subtotal, impuestos, totales;
    for (RenglonOrden& r : renglones) {
        const std::optional<Moneda> producto = Moneda::Producto(r.cantidad, r.precio);
        const Moneda a = !producto ? Moneda() : redondeaImporte ? Redondea2Moneda(*producto) : *producto;
        Moneda impuesto;
        if (r.tasa && *r.tasa > 0) impuesto = RedondeoImpuestoOrden(Moneda::DeDoble(a.ADoble() * *r.tasa / 100.0), decimales);
        const std::optional<Moneda> neto = Moneda::Resta(a, impuesto);
        if (!producto || !neto) t.cabe = false;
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
    const Moneda r = sentido > 0 ? SumaOrden(valor, kCentavoOrden) : RestaOrden(valor, kCentavoOrden);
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
        if (!rs->EOF_() && QuitaComasMoneda(rs->Campo(QStringLiteral("CantidadExcedida"))) > Moneda())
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
    for (const RenglonOrden& r : renglones)
        if (!r.codigo.trimmed().isEmpty() && r.cantidad > Moneda()) porCodigo.insert(sql::ClaveBD(r.codigo.trimmed()), {});
    if (porCodigo.isEmpty()) return CantidadPedida::Admitida;
    const bool porLista = con.motor() == sql::Motor::PostgreSQL;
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
        suma.Agrega(QuitaComasMoneda(rs->Campo(2)));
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
    Moneda exceso = Moneda::Resta(Moneda::Suma(pedida, cantidad).value_or(Moneda()), solicitada).value_or(Moneda());
    return exceso < Moneda() ? Moneda() : exceso;
}

QString DatosBITdeOC(const std::vector<RenglonOrden>& renglones)
{
    int n = 0;
    Moneda cantidad;  // a whole number: each addition is rounded
    Moneda importe;
    for (const RenglonOrden& r : renglones) {
        if (r.codigo.trimmed().isEmpty()) continue;
        ++n;
        cantidad = EnteroPar(Moneda::Suma(cantidad, r.cantidad).value_or(cantidad));
        importe = SumaOrden(importe, SumaOrden(r.importe, r.impuesto));
    }
    return TextoDatosBITdeOC(n, cantidad, importe);
}

QString TextoDatosBITdeOC(int renglones, Moneda cantidad, Moneda importe)
{
    return QStringLiteral(" con Productos/Servicios = ") + QString::number(renglones) +
           QStringLiteral(" Cantidad Total OC = ") + solicitudes::TextoMiles(cantidad, 4) +
           QStringLiteral("  Importe Total OC = $ ") + solicitudes::TextoMiles(importe, 2);
}

}  // namespace provexa::compras::orden
