#pragma once
// Issuing a purchase order: one transaction writes the order (header, additional data, lines),
// marks its request and its source, copies the source's payment terms and checks and commits
// its budget; after the commit the order is printed, the counter file rewritten and the audit
// entry made. A reprint changes the additional data and the delivery in one transaction.
//
// The folio is chosen inside the transaction, in its turn with every other workstation that
// issues orders (and after the turn of the request concentrates, so an order and the
// cancellation of its request never both commit): the folio accepted in the dialog when it is
// still free, else the highest plus one, which the caller tells after the commit.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "budget/comprometido.h"
#include "core/version_documento.h"
#include "platform/sql/conexion.h"
#include "purchasing/orden_compra.h"

namespace provexa::compras::orden {

// Where an order comes from: a supplier's quotation, or a request for a direct order.
class OrigenOrden {
public:
    virtual ~OrigenOrden() = default;
    // The purchasing number, group and number the order stores.
    virtual LlaveCotizacion Llave() const = 0;
    // Inside the order's transaction, before anything is written: claims the source as it was
    // loaded. Modificado when another workstation ordered, cancelled or changed it since.
    virtual ReclamoVersion Reclama(sql::Conexion& con) = 0;
    // Marks the source with the order's folio.
    virtual bool Marca(sql::Conexion& con, int32_t folio) = 0;
    // Writes the order's payment schedule; `sinTerminos` when the source has none (the order
    // goes on without it). False after a failure.
    virtual bool CopiaFormaPago(sql::Conexion& con, int32_t folio, int32_t solicitud, Moneda total, bool& sinTerminos) = 0;
    // Whether the order commits its budget also without the accounting link.
    virtual bool ComprometeSinEnlace() const { return true; }
};

// The quotation of the order window, with the row version it was loaded with.
class OrigenCotizacion : public OrigenOrden {
public:
    OrigenCotizacion(LlaveCotizacion llave, std::optional<int64_t> version) : llave_(llave), version_(version) {}
    LlaveCotizacion Llave() const override { return llave_; }
    ReclamoVersion Reclama(sql::Conexion& con) override;
    bool Marca(sql::Conexion& con, int32_t folio) override;
    bool CopiaFormaPago(sql::Conexion& con, int32_t folio, int32_t solicitud, Moneda total, bool& sinTerminos) override;

private:
    LlaveCotizacion llave_;
    std::optional<int64_t> version_;
};

// What the order window and its dialog hand over.
struct OrdenAGenerar {
    int32_t folioSolicitud = 0;
    int32_t claveProveedor = 0;
    QString nombreProveedor;
    int32_t claveMoneda = 1;
    int tipo1 = 0, tipo2 = 0;
    int32_t claveDireccion = 0, claveDepartamento = 0;
    int tipoOrden = 0;        // 1 "Compra", 2 "Trabajo", 0 neither
    int32_t entregarEn = 0;   // -1 direct charge, else the warehouse (0 none)
    QString formaPago;
    DatosAdicionalesOrden datos;  // the folio, date and signers accepted, the additional data
    std::vector<RenglonOrden> renglones;
    Moneda total;
    QDateTime ahora;
};

// The order of the window's quotation: the quotation as loaded (quantities as typed), its
// totals, the window's options and the dialog's data.
OrdenAGenerar OrdenDeCotizacion(const OrdenCompraCargada& c, const Moneda& total, int tipoOrden, int32_t entregarEn,
                                const DatosAdicionalesOrden& datos, const QDateTime& ahora);

// The delivery an order stores: -1 for a direct charge, else the warehouse when above 0, else 0.
int32_t EntregaOrden(bool cargoDirecto, int32_t almacen);

enum class FinGeneracion {
    Generada,
    SinRenglones,  // no line with a quantity above 0: nothing written
    Rechazada,     // the budget does not cover it: nothing written (`rechazadas`)
    Modificada,    // the source or its request changed at another workstation: nothing written
    CantidadExcedida,    // the request has not that much left to order (another order took it): nothing written
    SolicitudConcluida,  // the request was concluded without an order: nothing written
    Invalida,      // a line the order windows refuse (`mensaje`, theirs): nothing written
    Falla,         // a database failure: nothing written (errors on the connection)
};

struct ResultadoGeneracion {
    FinGeneracion fin = FinGeneracion::Falla;
    int32_t folio = 0;
    bool folioCambiado = false;  // the accepted folio was taken; `folio` replaced it
    bool sinFormaPago = false;
    std::vector<LineaRechazada> rechazadas;
    QString mensaje;  // Invalida: why
};

// The transaction of a new order on `con` (no transaction open). `cifras` and `asignado` stand
// in for the accounting database's figures (tests, benchmarks); by default they are read there.
ResultadoGeneracion GeneraOrdenCompra(const ContextoSesion& ctx, sql::Conexion& con, OrigenOrden& origen,
                                      const OrdenAGenerar& o, const FuenteCifras& cifras = {}, const FuenteAsignado& asignado = {});

// A new order issued: the transaction, then, only when it committed, the printout of the order
// as written (`imprime` with the folio), the counter file and the audit entry (action 1).
ResultadoGeneracion EmiteOrdenCompra(const ContextoSesion& ctx, sql::Conexion& con, OrigenOrden& origen, const OrdenAGenerar& o,
                                     const std::function<void(int32_t folio)>& imprime, const FuenteCifras& cifras = {},
                                     const FuenteAsignado& asignado = {});

// A reprint of order `folio`: `cambio` holds the new additional data when the user changed
// them (nothing otherwise), `entregaCargada` the delivery stored when the order was loaded and
// `version` the header's row version then. In one transaction: the order must still be issued
// (not cancelled), with the delivery and the version loaded (else Modificada, nothing written);
// the claim moves the version on, the additional data are rewritten when changed, the delivery
// is written, and the audit entry (action 3) is made under `usuario`. The printout runs after the commit, and
// `version` then holds the order's new version.
enum class FinReimpresion { Hecha, Modificada, Falla };
FinReimpresion ReimprimeOrdenCompra(sql::Conexion& con, long usuario, int32_t folio, const std::optional<DatosAdicionalesOrden>& cambio,
                                    int32_t entregaCargada, int32_t entrega, std::optional<int64_t>& version,
                                    const QString& textoBitacora, const std::function<void()>& imprime);

// The counter file FolioORC.FOL of the program folder: the last folio issued here and the two
// signers' names. A missing or short file gives empty names.
struct FirmasOrden {
    QString formulo, controlPresupuestal;
};
FirmasOrden LeeFolioORC();
// The signers order `folio` stored when it was issued; `firmas` keeps the names given for
// what it did not store. False after a failure (errors on the connection).
bool FirmasDeOrden(sql::Conexion& con, int32_t folio, FirmasOrden& firmas);
bool GrabaFolioORC(int32_t folio, const FirmasOrden& firmas);

namespace textos {
inline const QString kSinRenglonesOrden = QStringLiteral("Debe capturar al menos un producto con su cantidad");
inline const QString kFolioOrdenUtilizado =
    QStringLiteral("El folio de orden de compra ya ha sido utilizado. Se cambiará por ");
inline const QString kSolicitudConcluida = QStringLiteral(
    "La solicitud ya está CONCLUIDA (sólo COTIZAR o pagada por CAJA CHICA), no se puede generar su orden de compra...");
inline const QString kSinFormaPagoCotizacion =
    QStringLiteral("No se definio la Forma de Pago de la Solicitud de Cotización");
inline const QString kCambiarDatosOrden = QStringLiteral("¿Desea cambiar los datos adicionales de la orden de compra?");
inline const QString kTituloCambios = QStringLiteral("Cambios");
inline const QString kErrorGuardadoOrden = QStringLiteral(
    "Ocurrió un error en la transacción de guardado de información\nNo se llevó a cabo la inserción, favor de verificar");
inline const QString kErrorActualizacionOrden = QStringLiteral(
    "Ocurrió un error en la transacción de actualización de información\nNo se llevó a cabo la actualización, favor de "
    "verificar");
}  // namespace textos

}  // namespace provexa::compras::orden
