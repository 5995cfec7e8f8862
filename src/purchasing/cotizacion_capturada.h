#pragma once
// One supplier's quotation as captured: a value (its key, header and lines typed) read straight
// from the database by its whole key, and saved from that value alone in one transaction with its
// payment terms. Only the lines with a quantity are captured; a stored line without one is left
// as it was, and every column the capture does not own (order folio, status, comparison
// columns, line descriptions, accounts, cost centres, budget items) keeps its stored value.

#include <QDateTime>
#include <optional>
#include <vector>

#include "core/condiciones.h"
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
    // The header's row version as read (a save claims it); none for a value never read.
    std::optional<int64_t> version;
};

// The condition that selects one quotation by its whole key.
CondicionSQL CondicionCotizacion(const LlaveCotizacion& llave);

// The stored quotation of `llave` with its supplier's and currency's names, its request's type
// and its lines with a quantity, each with its product's tax rate; nothing when there is none.
// `ok` false after a failure (errors on the connection).
std::optional<CotizacionCapturada> LeeCotizacion(sql::Conexion& con, const LlaveCotizacion& llave, bool& ok);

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

// Saves the value's header, lines and payment terms in one transaction on `con`, after checking
// that the stored quotation is still the one read (its version, claimed; `c.version` becomes the
// saved one). The caller has recomputed the totals; `total` is the quotation total the terms are
// worked on. What the window refuses of the value (RevisaCotizacion's steps the save runs) and
// an amount its column cannot hold are refused first, alike on both engines.
GuardadoCotizacion GuardaCotizacion(sql::Conexion& con, CotizacionCapturada& c, const TerminosPago& t, Moneda total);

}  // namespace provexa::compras
