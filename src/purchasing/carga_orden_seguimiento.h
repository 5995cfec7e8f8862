#pragma once
// The order as the follow-up windows show it once its folio is accepted: its header, the request
// it came from (date, type, "Para uso", direction and department), the supplier and its lines
// with their tax rates, read in a few statements. The actions of those windows (cancelling the
// order, its paid mark and the mark's undo) take what was loaded from here.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "purchasing/orden_compra.h"
#include "purchasing/seguimiento_orden.h"

namespace provexa::compras::seguimiento {

// The request of an order as the windows' request block shows it.
struct SolicitudSeguimiento {
    bool encontrada = false;
    int32_t folio = 0;
    QDate fecha;
    int tipo = 0;       // SMSC_Tipo1SolMA, 1 to 5
    QString usoEn;      // SMSC_ParaUsoEn as stored
    QString direccion;  // the direction's name
    QString personaSol; // the department's name, " / ", its head
};

struct OrdenSeguimiento {
    int32_t folio = 0;
    int32_t solicitud = 0;  // SMSC_Consecutivo
    int32_t consecCOM = 0, grupo = 0, numero = 0;
    int tipoOrden = 0;
    QDate fechaElab;        // ORDC_FechaELAB
    QString formaPago;      // ORDC_FormaPAGO as stored
    QString estatus;        // ORDC_EstatusC, trimmed
    int64_t version = 0;    // VersionFila as loaded: the actions claim it
    int32_t proveedorClave = 0;
    QString proveedor;      // empty when the supplier no longer exists
    bool proveedorBorrado = false;
    SolicitudSeguimiento datosSolicitud;
    // The lines the window shows (a quantity above 0), in line order; the rate is the stored tax
    // over the amount (TasaReimpresion in the reprint window), or the product's rate where no
    // tax was stored (none when the product or its tax type is missing).
    std::vector<RenglonOrden> renglones;

    // "purchasing number - group - number"
    QString Cotizacion() const;
    // "Proveedor : " key " - " name
    QString EtiquetaProveedor() const;
};

// The request `solicitud` for the request block; not found leaves it empty. Nothing after a
// failed read (reported by the database-error handler).
std::optional<SolicitudSeguimiento> LeeSolicitudSeguimiento(const ConexionRef& con, int32_t solicitud);

// The order `folio` as the follow-up window `ventana` shows it. Nothing when the order does not
// exist or a read failed (reported by the database-error handler).
std::optional<OrdenSeguimiento> CargaOrdenCompra(const ConexionRef& con, int32_t folio,
                                                 VentanaSeguimiento ventana = VentanaSeguimiento::Cancelacion);

// The rate a reprint gives a line with a stored tax: the tax over the amount rounded to
// hundredths, as a percent (15.99 on 100.00 gives 16); 0 on an amount of 0.
double TasaReimpresion(Moneda impuesto, Moneda importe);

namespace textos {
inline const QString kProveedorBorrado = QStringLiteral("Proveedor borrado: ");
}  // namespace textos

}  // namespace provexa::compras::seguimiento
