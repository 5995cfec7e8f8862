#pragma once
// The warehouse request (a requesting area asks a warehouse for products): its folio, the checks
// and the save of the request shown, the load of a stored one and its audit text. The request
// is a header row of INV_SolicitudAlmacen and its lines in INV_SolicitudAlmacenDet; the lines are
// held in the request form's lines model, laid out for a warehouse (a purchase-order number in
// place of prices, no amounts).
//
// Folios are of kind 6, shared with material requests: a new warehouse request is saved with
// the first folio, from the one shown, that neither a warehouse request nor a material request
// holds, chosen under the same turn as material requests' folios; the table's key stays the
// guard. The save writes the header (inserted or brought up to date) and the lines in one
// transaction; the audit entry follows the commit.

#include "accountinglink/contexto_sesion.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "core/sesion.h"
#include "requests/apertura_solicitud.h"
#include "requests/folio_solicitud.h"
#include "requests/guardado_solicitud.h"
#include "requests/lineas_solicitud.h"

namespace provexa::solicitudes::almacen {

struct EncabezadoAlmacen {
    int32_t folio = 0;
    QDate fecha;  // SOL_Fecha, the capture date
    int32_t direccion = 0;
    QString titularDire, etiquetaDire;  // lblNomTitDire: "titular - name"
    int32_t subdireccion = 0;           // shown (0 for a stored -1 or none)
    QString titularSD, nombreSD, etiquetaSubDire;
    int32_t departamento = 0;
    QString titularDepa, etiquetaDepa;
    int32_t almacen = 0;      // "Entregar en"
    QString nombreAlmacen;    // lblUsoEn
    int32_t destino = 0;      // "Para usar en"
    QString etiquetaDestino;  // slblCES(1)
    QString recibe;           // "Quien recibe"
    QString centroCosto;      // formatted from the header's cost-centre boxes
    int situacion = 1;
    QDate fechaSituacion;
    QString horaSituacion;  // "HH:mm"
    int32_t usuario = -1;   // SOL_Usuaruio of a stored request, -1 when Null
    QString estatus;
};

// The company and user values the form works with.
struct ConfiguracionAlmacen {
    bool enlaceContable = false;
    bool usaMetas = false;
    bool validarMixto = false;          // EMP_PttosValidarMixto
    bool cajasCCostoVisibles = false;   // the header's cost-centre boxes are shown
    int almacenUsuario = 0;
    QStringList centrosUsuario;         // the user's allowed cost centres
    int32_t usuario = 0;                // the short user id (the context's user)
    int empresa = 0;                    // the context's company key
    QString nombreEmpresa;
    int maxRenCaptura = 0;              // PAR_MaxRenCapturaSMS

    static ConfiguracionAlmacen DeSesion(const ContextoSesion& ctx);
};

// The request the form shows.
struct SolicitudAlmacen {
    EncabezadoAlmacen encabezado;
    ModeloLineasSMS lineas;
    bool nueva = true;          // not stored yet (the new-document marker is shown)
    int situacionGuardada = 0;  // the stored situation of a loaded request
    int64_t version = 0;        // the row version it was loaded (or last saved) with
};

// The grid of a warehouse request for the masks' level widths: the request form's account,
// cost-centre and goal columns, then "Descripción del Producto", "Cantidad", "No. OC" ("No. OC."
// without the accounting link) and "Unidad".
DisposicionRejilla DisponeRejillaAlmacen(bool enlaceContable, const std::vector<int>& anchosCuenta,
                                         const std::vector<int>& anchosCCosto, bool ocultaCCosto, bool usaMetas,
                                         int anchoRejilla);

// The proposal for a new request: the highest stored folio plus one, 1 on an empty table.
int32_t SiguienteDOCTO(sql::Conexion& con, bool& ok);
// The first folio, counting up from `folio`, that no warehouse request and no material request holds.
int32_t BuscaFolioLibre(sql::Conexion& con, int32_t folio, bool& ok);
// The folio a new request is saved with, inside the saving transaction (see above). This
// workstation's kind-6 reservation is freed.
FolioAsignado AsignaFolioAlmacen(sql::Conexion& con, int empresa, int32_t folioMostrado);

// Repeated products: each row with a code and a purchase-order number takes in every later row
// with the same code (its quantity added, the row removed). Rows without an order number stay.
// 0, or the row whose added quantity would not fit its column (the lines then left as they were).
int AcumulaProductosRepetidos(ModeloLineasSMS& lineas);

// The audit detail: " con Productos/Servicios = " the rows with a code, " Cantidad Total SA = "
// their summed quantities ("#,##0.0000") and a blank.
QString DatosBITdeSA(const ModeloLineasSMS& lineas);
// The audit text: "SA No. " folio " Fecha " capture date and the detail.
QString TextoBitacoraAlmacen(int32_t folio, const QDate& fecha, const ModeloLineasSMS& lineas);

// The situation the save writes: the chosen one, except that the two authorised situations are
// written only under the grant of an authorisation queue for the request; otherwise the stored
// situation stays (a new request is "En valoración").
int SituacionAGrabar(const SolicitudAlmacen& s, const AperturaSolicitud& apertura);

// The checks of the toolbar's save, in order; nothing when the request may be saved. Asks the
// sub-direction question itself. Messages are titled with the window title.
// The accounting checks read `contable` as it is.
std::optional<FallaGuardado> ValidaGuardado(const ConexionRef& contable, const ConexionRef& con, SolicitudAlmacen& s, const AperturaSolicitud& apertura,
                                            const ConfiguracionAlmacen& config);

// What a save did.
struct ResultadoGuardado {
    bool guardada = false;
    int32_t folioMostrado = 0;  // the folio shown before a new request's save
    bool folioMovido = false;   // the request was saved with another folio (the user was told)
};

// Writes the request (no checks: the form's question on leaving a changed request calls it
// directly). One transaction: the folio of a new request, the repeated products merged, the
// header inserted or updated, the lines replaced and numbered 1, 2, 3 ...; a failure undoes
// it, leaves the request as it was, is shown and handed to ManejaErrorBD (which may retry the
// whole save after a reconnection). After the commit the audit entry (module 24, action 1 new,
// 3 change), and the folio message when it moved.
// The lines' accounts are formed on the context's accounting connection as it is; the folio is
// chosen in the context's company and the audit entry names its user.
ResultadoGuardado GuardaDATOS(const ContextoSesion& ctx, const ConexionRef& con, SolicitudAlmacen& s,
                              const AperturaSolicitud& apertura, const ConfiguracionAlmacen& config);

// The names the labels show beside the header's keys: direction, department and sub-direction
// ("titular - name"), warehouse and destination. False after a failure reported to ManejaErrorBD.
bool NombraEncabezadoAlmacen(const ConexionRef& con, EncabezadoAlmacen& e, int almacenUsuario);

enum class ResultadoBusqueda { Cargada, NoExiste, NoCorresponde, Fallo };

// Loads the stored request with the folio: the owner check (the user, or a grant of the opening
// context), then header and lines, each line's description from the product. NoExiste and
// NoCorresponde leave the request as it was; Fallo follows a failure reported to ManejaErrorBD.
ResultadoBusqueda CargaSolicitudAlmacen(const ConexionRef& con, int32_t folio, const AperturaSolicitud& apertura,
                                        const ConfiguracionAlmacen& config, SolicitudAlmacen& s);

namespace textos {
inline const QString kTituloAlmacen = QStringLiteral("Solicitud de ALMACEN");
inline const QString kCaptionAlmacen = QStringLiteral("Solicitud de Almacen");
inline const QString kFolioMenorAUno =
    QStringLiteral("Aviso: Debe de especificar el número CONSECUTIVO de la Solicitud de ALMACEN...");
inline const QString kErrorGuardaDatos = QStringLiteral("Proc: GuardaDATOS, Error número: %1: %2");
}  // namespace textos

}  // namespace provexa::solicitudes::almacen
