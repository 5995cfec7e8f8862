#pragma once
// The history ("gestiones") of a request as one plain text: who attends it, why nothing has
// happened yet and for how many days, or the quotations received with their comparison-table
// and supplier dates, the orders made and the products still to be quoted; for contract and
// assigned requests the order made directly and the request's lines. The queues show it in a
// balloon; the tracking report reuses it.
//
// The listings are laid out for a fixed-width font: item lines as their masks build them, and
// the column headings and line counts set flush with the listing's right edge.

#include <QDate>
#include <QString>
#include <optional>

#include "platform/sql/conexion.h"
#include "requests/apertura_solicitud.h"

namespace provexa::solicitudes {

struct TextoGestiones {
    QString texto;     // lines ended by CR LF
    int ancho = 6000;  // balloon size in twips
    int alto = 3000;
    // A text of at most one character is not shown.
    bool HayQueMostrar() const { return texto.size() > 1; }
};

// The history of the request with that folio as the queue `cola` shows it (the direction queue
// has a sentence for status 5; the purchasing queue adds prices, amounts and totals). `hoy` is
// the date the waiting days are counted to. An empty text for a request without lines; nothing
// when a statement failed (the error handler has spoken).
std::optional<TextoGestiones> GestionesSolicitud(const sql::ConexionRef& con, int32_t folio, ColaSolicitud cola,
                                                 const QDate& hoy);

// The balloon's title.
QString TituloGestiones(const QString& celdaFolio);

}  // namespace provexa::solicitudes
