#pragma once
// One supplier's quotation as captured: loaded by its whole key through the header/detail
// engine, and saved in one transaction with its payment terms. Only the lines with a quantity
// are captured; a stored line without one is written back as it was, and every column the
// capture does not own (order folio, status, comparison columns, line descriptions, accounts,
// cost centres, budget items) keeps its stored value.

#include <QDateTime>
#include <vector>

#include "core/cuerpo_detalle.h"
#include "purchasing/captura_cotizacion.h"
#include "purchasing/terminos_pago.h"

namespace provexa::compras {

struct CotizacionCapturada {
    LlaveCotizacion llave;
    int32_t solicitud = 0;  // SMSC_Consecutivo
    int32_t proveedor = 0;
    QString nombreProveedor;
    QString nombreMoneda;
    QDateTime elaboracion;
    bool urgente = false;  // the request's type is not the ordinary one
    int32_t folioOrden = 0;  // SMSC_FolioORC: above 0 the quotation is no longer captured
    DatosCotizacion datos;
    std::vector<LineaCapturada> lineas;
};

// The engine set up for quotations (tables, folio and order columns, catalogue names).
bool PreparaDocumentoCotizacion(cCuerpoDetalle& doc, const ConexionRef& con);

// The condition that selects one quotation by its whole key.
CondicionSQL CondicionCotizacion(const LlaveCotizacion& llave);

// The quotation the engine loaded, with the tax rate of each line's product (one query for all
// lines). False after a failure (errors on the connection).
bool LeeCotizacion(cCuerpoDetalle& doc, sql::Conexion& con, CotizacionCapturada& c);

struct GuardadoCotizacion {
    enum class Estado {
        Guardada,
        Modificada,  // written by another workstation since it was loaded: nothing written
        Ordenada,    // an order was made from it meanwhile (`folioOrden`): nothing written
        Rechazada,   // refused by a check the window makes too (told, naming what is missing): nothing written
        Excedida,    // an amount past its column (told, naming the line or the total): nothing written
        Falla        // a statement failed (errors on the connection): nothing written
    } estado = Estado::Falla;
    int32_t folioOrden = 0;
};

// Saves header, lines and payment terms in one transaction on the engine's connection, after
// checking that the stored quotation is still the one loaded. The caller has recomputed the
// totals; `total` is the quotation total the terms are worked on. An amount that its column
// cannot hold is refused first, alike on both engines.
GuardadoCotizacion GuardaCotizacion(cCuerpoDetalle& doc, sql::Conexion& con, const CotizacionCapturada& c,
                                    const TerminosPago& t, Moneda total);

}  // namespace provexa::compras
