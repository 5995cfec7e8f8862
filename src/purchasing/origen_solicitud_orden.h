#pragma once
// The direct purchase order of a contract or assigned request: the request is the order's
// source (purchasing number = request number, group and number 0), its supplier and prices are
// the request's, the payment schedule comes from its assignment, and the budget is committed
// only with the accounting link.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

#include "purchasing/carga_solicitud_orden.h"
#include "purchasing/generacion_orden.h"
#include "purchasing/impresion_orden.h"
#include "purchasing/totales_orden.h"

namespace provexa::compras::orden {

class OrigenSolicitud : public OrigenOrden {
public:
    OrigenSolicitud(int32_t solicitud, std::optional<int64_t> version) : solicitud_(solicitud), version_(version) {}
    LlaveCotizacion Llave() const override { return {solicitud_, 0, 0}; }
    // The request as loaded, and not ordered meanwhile.
    ReclamoVersion Reclama(sql::Conexion& con) override;
    // A quotation carrying the request's number with group and number 0 is marked too.
    bool Marca(sql::Conexion& con, int32_t folio) override;
    // COM_GeneraListaPagosOC; an assignment without terms is no refusal.
    bool CopiaFormaPago(sql::Conexion& con, int32_t folio, int32_t solicitud, Moneda total, bool& sinTerminos) override;
    bool ComprometeSinEnlace() const override { return false; }

private:
    int32_t solicitud_;
    std::optional<int64_t> version_;
};

// The payment terms text and the currency of a new direct order, read for its printout and
// stored with it: the currency first, then the terms. An empty text without terms.
struct TerminosOrdenDirecta {
    QString formaPago;
    int32_t claveMoneda = 0;
    QString nombreMoneda;
};
// False after a failure (errors on the connection).
bool LeeTerminosOrdenDirecta(sql::Conexion& con, int32_t solicitud, TerminosOrdenDirecta& t);

// The order of the loaded request, with its totals, the window's options, the dialog's data
// and the terms read for it.
OrdenAGenerar OrdenDeSolicitud(const SolicitudOrdenCargada& s, const Moneda& total, int tipoOrden, int32_t entregarEn,
                               const DatosAdicionalesOrden& datos, const TerminosOrdenDirecta& terminos,
                               const QDateTime& ahora);

// The printout of the direct order the window shows, with the folio and data accepted; the
// terms as read for a new order.
OrdenImpresa OrdenImpresaDeSolicitud(const SolicitudOrdenCargada& s, const TotalesOrden& t, int tipoOrden,
                                     int32_t almacen, int32_t folio, const DatosAdicionalesOrden& datos,
                                     const TerminosOrdenDirecta& terminos, const QString& nombreEmpresa);

}  // namespace provexa::compras::orden
