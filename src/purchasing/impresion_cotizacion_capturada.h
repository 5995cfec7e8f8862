#pragma once
// A supplier's quotation printed as it stands in the quotation window ("SOLICITUD DE
// COTIZACION"): the supplier, the lines priced so far (every line with underscores when none is
// priced, so the supplier can fill it in), the running sums, who quoted, the currency, the
// payment terms, the date and time of the quotation and the observations, then the purchasing
// office's closing. Unsaved values print as shown; nothing is written.

#include <QDate>
#include <QDateTime>

#include "platform/printing/impresora.h"
#include "purchasing/captura_cotizacion.h"
#include "purchasing/documento_cotizacion.h"
#include "purchasing/terminos_pago.h"

namespace provexa::compras {

struct CotizacionAImprimir {
    LlaveCotizacion llave;
    QDateTime elaboracion;
    bool urgente = false;
    ProveedorCotizacion proveedor;
    std::vector<LineaCapturada> lineas;
    TotalesCotizacion totales;  // the running sums print (sumaImportes, sumaImpuestos, sumaTotales)
    QString cotizo;
    QString moneda;  // the currency's name
    bool terminosDefinidos = false;
    TerminosPago terminos;
    std::array<QString, 2> formas;  // the description of each line's form of payment
    QString observaciones;
    QDate fecha;   // of the quotation
    QString hora;  // as typed
    QString recibio;  // who attends the quotation's request
    EmpresaCotizacion empresa;
};

// The payment-terms text: the form of line 1 and, with an advance, its percentage and amount;
// the balance's part ("Saldo Restante:" ...) comes apart, empty without an advance. 24
// underscores when no terms are defined.
struct TextoTerminos {
    QString principal;
    QString saldo;
};
TextoTerminos TextoTerminosCotizacion(const CotizacionAImprimir& c);

// Composes and ends the job; false when the document could not be delivered.
bool ImprimeCotizacion(impresion::Impresora& imp, const CotizacionAImprimir& c);

}  // namespace provexa::compras
