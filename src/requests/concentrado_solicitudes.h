#pragma once
// The concentrate of requests: several authorised requests joined into one new authorised
// ordinary request that purchasing handles as a single purchase. The product summary sets the
// summed requested quantities against the stock; the generation stores the new request, its
// purchasing number and the marks of its source requests in one transaction; the cancellation
// removes a concentrate that purchasing has not used and frees its sources; the printouts list
// the summary and, for a stored concentrate, what its sources asked beside what it orders.
//
// Database failures leave the errors on the connection; functions taking a ConexionRef have
// already handed them to the error handler.

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "requests/condiciones_listado.h"

namespace provexa {
class ContextoSesion;
}

namespace provexa::solicitudes {

// One product of the summary.
struct ProductoConcentrado {
    QString codigo;
    QString descripcion;
    QString unidad;
    double solicitados = 0;  // summed over the included requests
    double existencia = 0;   // current stock of all warehouses, 0 without a stock row
    double diferencia = 0;   // existencia - solicitados
    double pedir = 0;        // the quantity to order (the shortfall, editable)
};

// The shortfall: what the stock does not cover of the requested sum, else 0.
double PedirConcentrado(double solicitados, double existencia);

// "(12, 15, 20)".
QString ListaFoliosConcentrado(const QList<int32_t>& folios);

// The width of the request's observations column.
constexpr int kAnchoObservacionesConcentrado = 1000;

// The new request's observations: "CONCENTRADO DE LAS SOLICITUDES: " and the folio list. When
// the sources do not fit in the column, the list holds as many whole folios as fit and ends
// with how many more there are: "(12, 15, 20 Y 37 MÁS)". Every source keeps its own mark.
QString ObservacionesConcentrado(const QList<int32_t>& folios);

// The summary of the included requests' lines, one row per product in code order; lines whose
// product or purchase unit is missing take no part. Nothing when the statement failed.
std::optional<std::vector<ProductoConcentrado>> ResumenConcentrado(const ConexionRef& con,
                                                                  const QList<int32_t>& folios);

// The company parameters the new request's header takes (PAR_CON*), 0 when not set.
struct ParametrosConcentrado {
    int direccion = 0, departamento = 0, subdireccion = 0;
    int usarEn = 0;      // destination type
    int entregarEn = 0;  // delivery warehouse
    static ParametrosConcentrado DeSesion();
};

// What the generation stores: the source requests as they were processed (frozen), the
// summary with the quantities to order as edited, the folio proposed in the window.
struct DatosConcentrado {
    QList<int32_t> fuentes;
    // The filters the sources were listed with: each source must still meet them (besides being
    // a request that may be concentrated) when it is marked.
    std::optional<FiltroListado> filtro;
    std::vector<ProductoConcentrado> productos;
    int32_t folioPropuesto = 0;
    int agrupador = 0;
    ParametrosConcentrado parametros;
    int usuario = 0;
    QDateTime ahora;  // the moment of the generation (dates and times of the header)
    QDate fechaProceso;  // the session's process date
};

// No document is stored dated before the process date: a concentrate, dated today, may be
// generated unless the process date is later than today.
bool FechaProcesoPermiteConcentrado(const QDate& fechaProceso, const QDate& hoy);

struct ResultadoConcentrado {
    enum Estado {
        Generado,
        FuentesNoDisponibles,  // a source no longer qualifies (see noDisponibles): nothing stored
        FechaProceso,          // the process date is later than today: nothing stored
        Falla,                 // a statement failed: nothing stored (errors on the connection)
    };
    Estado estado = Falla;
    int32_t folio = 0;      // the folio stored
    bool folioMovido = false;
    int32_t consecCOM = 0;  // its purchasing number
    int lineas = 0;
    QList<int32_t> noDisponibles;  // the sources that no longer qualified, when known
};

// Stores the concentrate in one transaction: the first free folio from the proposal, the header
// (authorised ordinary request to buy, of the PAR_CON* area and warehouse, its observations
// naming the sources), one line per product with something to order (numbered without gaps,
// "SC" accounts, prices 0, status "X"), the purchasing number and the marks of the sources.
// A source is marked only while it still qualifies (CondicionFuenteConcentrable and the filters
// it was listed with), checked on the row itself as it is marked: another workstation may have
// concentrated, ordered, concluded, cancelled or changed it since the listing. One source short
// rolls everything back (no folio, number or mark taken). After the commit the audit entry is
// written. The folio is chosen in the context's company and the audit entry names its user; `con`
// is the connection the generation writes on.
ResultadoConcentrado GeneraConcentrado(const ContextoSesion& ctx, sql::Conexion& con, const DatosConcentrado& d);

// What the folio field of the cancellation and printout windows finds.
struct FolioConcentrado {
    bool existe = false;
    bool esConcentrado = false;  // some request was concentrated into it
    QDateTime fecha;             // SMSC_FechaSolMA
    QString observaciones;       // trimmed
};
std::optional<FolioConcentrado> RevisaFolioConcentrado(const ConexionRef& con, int32_t folio);

enum class FinCancelacionConcentrado {
    Cancelado,
    NoExiste,           // no request has the folio (another workstation may have just cancelled it)
    NoEsConcentrado,
    EnOtroConcentrado,  // it is itself a source of a later concentrate
    ConOrdenes,
    ConCotizaciones,
    Falla,
};

// Cancels a concentrate in one transaction, taking its turn with the generations and the other
// cancellations: refused when the folio is no longer stored, when the concentrate went into a
// later concentrate (its folio in `posterior`), while it has a purchase order that is not
// cancelled or any request for quotation; otherwise its lines, goal rows and header are deleted
// and its sources become candidates again. After the commit the audit entry names `textoFolio`
// (and the context's user).
FinCancelacionConcentrado CancelaConcentrado(const ContextoSesion& ctx, sql::Conexion& con, int32_t folio, const QString& textoFolio,
                                             int32_t* posterior = nullptr);

// The product listing of the summary on the report printer (the values as the grid shows
// them). False when the printer could not deliver it.
bool ImprimeListadoConcentrado(const std::vector<ProductoConcentrado>& productos);

enum class FinImpresionConcentrado { Impreso, SinDatos, Falla };
// The printout of a stored concentrate: per product of its sources, the requested sum beside
// the quantity the concentrate orders (0 when it orders none). SinDatos prints nothing.
FinImpresionConcentrado ImprimeConcentrado(const ConexionRef& con, int32_t folio);

namespace textos::concentrado {
inline const QString kTituloGenerar = QStringLiteral("Concentrado de Solicitudes de MATERIALES y SERVICIOS");
inline const QString kTituloCancelar = QStringLiteral("Cancelación de Concentrados de SMS");
inline const QString kTituloImprimir = QStringLiteral("Impresión de Concentrado de SMS");
inline const QString kNadaEncontrado =
    QStringLiteral("No se encontraron SOLICITUDES DE MATERIALES Y SERVICIOS con esos criterios, Verifique...");
inline const QString kTituloAviso = QStringLiteral("AVISO");
inline const QString kMenosDeDos = QStringLiteral("Debe seleccionar por lo menos 2 SOLICITUDES DE MATERIALES Y SERVICIOS.");
inline const QString kSinResumen = QStringLiteral("No se encontro información para mostrar.");
inline const QString kListadoVacio = QStringLiteral("Aviso: No se encontraron registros por mostrar");
inline const QString kFechaProceso = QStringLiteral("La fecha mínima de proceso es menor a la indicada en el documento. ");
inline const QString kPreguntaListado =
    QStringLiteral("No a impreso el Listado de Productos del concentrado, ¿Desea imprimirlo?");
inline const QString kMarcasCambiaron = QStringLiteral(
    "Las solicitudes marcadas en \"Incluir\" cambiaron después de Procesar, presione Procesar de nuevo antes de generar.");
inline const QString kFuentesNoDisponibles = QStringLiteral(
    "No se generó el concentrado porque estas solicitudes ya no pueden concentrarse: %1. Otro usuario las "
    "concentró, les dio orden de compra, las concluyó, las canceló, les cambió la situación o los datos con que "
    "se listaron, o ya no existen. Liste las solicitudes de nuevo y vuelva a procesar.");
inline const QString kAlgunaNoDisponible = QStringLiteral(
    "No se generó el concentrado porque alguna de las solicitudes procesadas ya no puede concentrarse. Liste las "
    "solicitudes de nuevo y vuelva a procesar.");
inline const QString kErrorTransaccion = QStringLiteral(
    "Ocurrió un error en la transacción de guardado de información\r\nNo se llevó a cabo la inserción, favor de verificar");
inline const QString kTituloError = QStringLiteral("ERROR");
inline const QString kGenerado = QStringLiteral("El folio de la solicitud QUEDO con el NUMERO %1, tome nota por favor...");
inline const QString kTituloGenerado = QStringLiteral("ADVERTENCIA");
inline const QString kNoExiste = QStringLiteral("El folio de SMS %1, NO EXISTE, Verifique....");
inline const QString kNoEsConcentrado = QStringLiteral("El folio de SMS %1, NO ES DE CONCENTRADO, Verifique....");
inline const QString kPreguntaCancelar = QStringLiteral("¿Esta seguro que desea cancelar el Concentrado de Solicitudes?");
inline const QString kConOrdenes = QStringLiteral(
    "El Concentrado no se puede eliminar porque ya tiene ORDENES DE COMPRA generadas, Verifique....");
inline const QString kConCotizaciones = QStringLiteral(
    "El Concentrado no se puede eliminar porque ya tiene SOLICITUDES DE COTIZACIÓN generadas, Verifique....");
inline const QString kEnOtroConcentrado = QStringLiteral(
    "El Concentrado no se puede eliminar porque ya forma parte del Concentrado %1, cancele primero ese Concentrado, "
    "Verifique....");
inline const QString kCancelado = QStringLiteral("El Consentrado de solicitudes se cancelo con exito.");
inline const QString kSinInformacion = QStringLiteral("No existe información para imprimir, Verifique....");
inline const QString kObservaciones = QStringLiteral("CONCENTRADO DE LAS SOLICITUDES: ");
}  // namespace textos::concentrado

// The message of a generation refused because sources no longer qualify.
QString MensajeFuentesNoDisponibles(const QList<int32_t>& noDisponibles);

}  // namespace provexa::solicitudes
