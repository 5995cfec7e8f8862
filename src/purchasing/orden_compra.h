#pragma once
// A supplier's quotation turned into a purchase order: the check of the quotation's number as
// typed, and the load of the quotation with its request, supplier, lines and, when it already
// has an order, that order's type, date, delivery and additional data. The order window shows
// what the load returns; its totals are worked out by totales_orden.h.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "core/codigo_segmentado.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "purchasing/llave_cotizacion.h"
#include "purchasing/terminos_pago.h"

namespace provexa::compras::orden {

// One line of the order grid. `importe`, `impuesto` and `total` are the quoted ones after the
// load and the worked-out ones after CalculaTotales.
struct RenglonOrden {
    QString codigo;
    QString descripcion;
    Moneda cantidad;          // what is ordered; the user may lower it down to 0
    QString unidad;
    QString marca;
    int32_t tiempoEntrega = 0;
    Moneda precio;
    Moneda importe;
    Moneda impuesto;
    Moneda total;
    QString estatus;
    std::optional<double> tasa;  // tax rate in percent; none for a product without a tax type
    Moneda cantidadCotizada;     // upper bound of `cantidad`
    QString cuenta;
    QString ccostos;
    QString partida;
};

// The additional data of an order, as the order dialog hands them over and the order stores
// them (keys of programme, sub-programme and work; names cut to 30 characters).
struct DatosAdicionalesOrden {
    int32_t folio = 0;
    QDate fecha;
    QString formulo;              // first signature
    QString controlPresupuestal;  // second signature
    QString autoriza;             // "Solicito" of the stored data
    QString dependencia;
    QString claveProg, claveSProg, claveObra;
    QString nombreProg, nombreSProg, nombreObra;
    QString numReq, nomUnidad, numReq1, nomUnidad1;
    QDate fechaCompromiso;        // invalid: none
    QString tipoMaterial;
    bool laboratorio = false;
    bool chequeUrgente = false;
    bool operator==(const DatosAdicionalesOrden&) const = default;
};

struct ProveedorOrden {
    int32_t clave = 0;
    QString nombre, domicilio, ciudad, telefonos, rfc;
    QString Etiqueta() const;  // "Proveedor : " key " - " name
};

struct OrdenCompraCargada {
    LlaveCotizacion llave;
    std::optional<int64_t> versionCotizacion;  // the quotation header's row version as loaded
    int32_t folioSolicitud = 0;
    int32_t claveMoneda = 0;
    QString formaPago;
    QString obseCuadro;
    int32_t folioOrdenExistente = 0;  // 0: a new order
    std::optional<int64_t> versionOrden;  // the existing order header's row version as loaded
    bool OrdenNueva() const { return folioOrdenExistente <= 0; }
    std::optional<int32_t> almacenReorden;  // warehouse of a request of the automatic reorder

    // The request.
    bool solicitudEncontrada = false;
    int tipo1 = 0, tipo2 = 0;
    int32_t claveDireccion = 0, claveDepartamento = 0, claveTOD = 0;
    QDate fechaSolicitud;
    QString centroCosto, nombreCentroCosto;
    int32_t entregarEn = 0;  // > 0 warehouse, < 0 direct charge, 0 none
    QString usoEn, direccion, personaSol;
    QString observacionesSolicitud;

    // The existing order.
    bool conDatosAdicionales = false;
    DatosAdicionalesOrden datos;  // autoriza, dependencia, keys, names, requisitions ...
    int tipoOrden = 1;            // 1 "Compra", 2 "Trabajo"
    QDate fechaElab;              // today for a new order

    ProveedorOrden proveedor;
    std::vector<RenglonOrden> renglones;
};

struct ConfiguracionOrden {
    QString nombreEmpresa;
    bool enlaceContable = false;
    SegmentosMascara segmentos{};
    // The company's parameters as the session holds them, with the name of the context's company.
    static ConfiguracionOrden DeSesion(const ContextoSesion& ctx);
};

// The quotation-number check of the order window: the purchasing number and group were
// accepted by RevisaConsecutivo and RevisaGrupo. A cancelled quotation ("C") is Cancelada.
RevisionLlave RevisaNumeroOrden(sql::Conexion& con, const LlaveCotizacion& llave);

enum class ResultadoCarga { Cargada, NoExiste, Falla };

// Loads the quotation `llave` as an order. A quotation whose order was cancelled (status 'D')
// loads as a new order. The request's cost-centre name is read on `contable` when `cfg` links the
// accounting. Failures have gone to the database-error handler (Falla).
ResultadoCarga CargaCotizacion(const sql::ConexionRef& con, const sql::ConexionRef& contable, const LlaveCotizacion& llave, const ConfiguracionOrden& cfg,
                               const QDate& hoy, OrdenCompraCargada& orden);

// Pieces of the load shared by every order window. Each reads on `con`; a failure has been
// reported by the database-error handler (false).
// The request `o.folioSolicitud`: its keys, cost centre, destination, observations, names.
bool LeeSolicitudOrden(const sql::ConexionRef& con, const sql::ConexionRef& contable, const ConfiguracionOrden& cfg, OrdenCompraCargada& o);
// The order `o.folioOrdenExistente`: its additional data, type, date and delivery.
bool LeeOrdenExistenteOrden(const sql::ConexionRef& con, OrdenCompraCargada& o);
// The supplier `o.proveedor.clave`.
bool LeeProveedorOrden(const sql::ConexionRef& con, OrdenCompraCargada& o);
// The product's tax rate; none when the product or its tax type is missing.
bool TasaProductoOrden(const sql::ConexionRef& con, const ConfiguracionOrden& cfg, const QString& codigo,
                       std::optional<double>& tasa);

namespace textos {
inline const QString kTituloOrden = QStringLiteral("Generación / Impresión de Orden de Compra");
inline const QString kCotizacionCancelada = QStringLiteral("Esa Cotización está CANCELADA, Verifique...");
QString ReimprimeOrden(int32_t folio);
}  // namespace textos

}  // namespace provexa::compras::orden
