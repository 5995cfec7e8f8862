#pragma once
// The history ("gestiones") of a request: who attends it, why nothing has happened yet and for
// how many days, or the quotations received with their comparison-table and supplier dates,
// the orders made and the products still to be quoted; for contract and assigned requests the
// order made directly and the request's lines.
//
// It is read once (LeeHistoriaSolicitud) and written two ways: as the plain text the queues
// show in a balloon (GestionesSolicitud), and as the printed block of the tracking report
// (gestiones_informe). The listings of the text are laid out for a fixed-width font: item lines
// as their masks build them, and the column headings and line counts set flush with the
// listing's right edge.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "requests/apertura_solicitud.h"

namespace provexa::solicitudes {

// A date column counts as done when written as YYYYMMDD it is above 20000101.
bool FechaGestionHecha(const QVariant& fecha);

// "DD/mmm/YYYY HH:MM" of a stored date-time; empty for none.
QString FechaHoraGestion(const QVariant& fecha);

// One line of a request, a quotation or a direct order.
struct ArticuloGestion {
    QVariant codigo;
    QString descripcion;
    Moneda cantidad{}, precio{}, importe{}, impuesto{}, total{};
};

// A purchase order found by its folio.
struct OrdenGestion {
    int32_t folio = 0;
    QDateTime hora;  // ORDC_HoraELAB
    int tipoOrden = 0;
    int entregar = 0;
};

// "El tipo de orden fué COMPRA " or "... TRABAJO ", and where it is delivered.
QString TextoClaseOrden(const OrdenGestion& o);

// One quotation (one purchasing number, group and number) with its lines.
struct CotizacionGestion {
    int32_t consecCOM = 0;
    int grupo = 0, numero = 0;
    QVariant elaborada;  // SCOC_HoraELAB
    QString proveedor;   // the name, or the not-registered text with the key
    bool enCuadro = false;
    bool cuadroHecho = false;
    QVariant horaCuadro;
    QString elaboroCuadro;
    bool cotizada = false;
    QVariant horaCotizacion;
    QString cotizo;
    std::vector<ArticuloGestion> articulos;
    int32_t folioOrden = 0;
    std::optional<OrdenGestion> orden;  // the order of folioOrden, when it exists
};

// Why nothing has happened to a request yet; Ninguna when purchasing has acted on it.
enum class CasoGestion {
    Ninguna,
    EnValoracion,            // status 1
    Rechazada,               // status 3 without purchasing number or order
    Cancelada,               // status 4, the same
    ValoracionSubdireccion,  // status 5, when asked for (the direction queue)
    SinCotizaciones,         // ordinary or urgent without purchasing number
    SinOrden,                // contract or assigned without order
};

struct OpcionesHistoria {
    bool fraseSubdireccion = false;  // status 5 has its own sentence
    bool sigueConcentrado = false;   // a concentrated request shows the concentrate's history
    bool pendientes = true;          // read the products still to be quoted
};

struct HistoriaSolicitud {
    int32_t folio = 0;
    bool tieneLineas = false;  // a request without lines has no history
    QVariant horaElaboracion;  // SMSC_HoraELAB
    QString responsable;       // SMSC_Recibio, trimmed
    int situacion = 0, tipo = 0;
    CasoGestion caso = CasoGestion::Ninguna;
    qint64 dias = 0;  // from the date of the last status change to today

    // Purchasing history (caso Ninguna). A concentrated request followed to its concentrate:
    // the concentrate's folio; what follows is the concentrate's, except the pending products.
    int32_t concentrado = 0;
    bool concentradoSinLineas = false;
    int32_t folioEnUso = 0;  // the request whose quotations or order are shown
    int tipoEnUso = 0;
    int32_t consecCOM = 0;
    bool leyoCotizaciones = false;  // the purchasing number had quotation rows
    std::vector<CotizacionGestion> cotizaciones;
    bool conPendientes = false;  // the pending products were read (see OpcionesHistoria)
    std::vector<ArticuloGestion> pendientes;
    // Contract or assigned request with its order: the order, the supplier and the lines.
    std::optional<OrdenGestion> ordenDirecta;
    QVariant horaElaboracionEnUso;
    QString proveedorOrdenDirecta;
    std::vector<ArticuloGestion> lineas;
};

// Reads the history of the request with that folio. Nothing when a statement failed (the
// error handler has spoken).
std::optional<HistoriaSolicitud> LeeHistoriaSolicitud(const sql::ConexionRef& con, int32_t folio,
                                                      const OpcionesHistoria& opciones, const QDate& hoy);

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
