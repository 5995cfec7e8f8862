#pragma once
// The rows of the request queues and what a queue decides when the user opens one: the
// sub-direction and direction queues open a request for authorisation after their password,
// the purchasing queue attends it (quotation request, or the request form in purchasing mode).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "platform/sql/conexion.h"
#include "requests/apertura_solicitud.h"
#include "requests/condiciones_colas.h"

namespace provexa::solicitudes {

// One request of a queue.
struct FilaCola {
    int32_t folio = 0;
    QDateTime fechaSolicitud;
    QDateTime fechaSituacion;
    QDateTime horaSituacion;
    int tipo = 0;
    int situacion = 0;
    int32_t consecCOM = 0;
    int32_t folioORC = 0;
    QString recibio;
    QString observaciones;
    int direccion = 0;
    int departamento = 0;
    int subdireccion = 0;  // -1: no sub-direction assigned
    bool concentrado = false;
};

// The queue's rows for the filter, in the order of the statement; nothing when the statement
// failed (the error handler has spoken).
std::optional<std::vector<FilaCola>> ConsultaCola(const sql::ConexionRef& con, const FiltroCola& filtro);
// The rows of a statement that selects the queue's columns (SentenciaCola), read the same way.
std::optional<std::vector<FilaCola>> ConsultaFilasCola(const sql::ConexionRef& con, const QString& sentencia,
                                                       const QVariantList& valores);

// The short texts of the grids.
QString TextoTipoCola(int tipo);
// The status text as the queue shows it: the direction queue shows "Aut.S." for every request
// without a sub-direction.
QString TextoSituacionCola(const FilaCola& fila, ColaSolicitud cola);
// "DD/mmm/YYYY" of a date, as the queues, the history and the reports write it.
QString FechaCorta(const QDateTime& fecha);

// The cells of the grid, columns 0 to 9 (and 10, the sub-direction, in the direction queue).
QStringList CeldasCola(const FilaCola& fila, ColaSolicitud cola);

// Whether the direction of the request has sub-directions. Nothing when the statement failed.
std::optional<bool> TieneSubdireccion(const sql::ConexionRef& con, int32_t folio);

// Whether the direction has sub-directions. Nothing when the statement failed.
std::optional<bool> DireccionConSubdirecciones(const sql::ConexionRef& con, int direccion);

// The stored purchase-order folio of a request (0 none). Nothing when the statement failed.
std::optional<int32_t> FolioOrdenSolicitud(const sql::ConexionRef& con, int32_t folio);

// What opening a row of an authorisation queue comes to.
struct DecisionApertura {
    enum Tipo {
        Rechazo,   // refused with the message (mensaje, titulo)
        Pregunta,  // the direction queue asks first whether to go on (mensaje)
        Abre,      // the password is asked when not yet accepted for the direction, then it opens
        Nada,      // nothing happens
    };
    Tipo tipo = Nada;
    QString mensaje;
    QString titulo;
};

// The sub-direction queue's checks of a row.
DecisionApertura RevisaAperturaSubdireccion(const FilaCola& fila);
// The direction queue's checks; `tieneSubdirecciones` whether the request's direction has any.
DecisionApertura RevisaAperturaDireccion(const FilaCola& fila, bool tieneSubdirecciones);

// What attending a row of the purchasing queue comes to.
struct DecisionAtencion {
    enum Tipo {
        Rechazo,      // refused with the message
        Cotizacion,   // the quotation-request form, for ordinary and urgent requests
        Solicitud,    // the request form in purchasing mode (after `aviso`, when not empty)
        Nada,
    };
    Tipo tipo = Nada;
    QString mensaje;  // Rechazo: the refusal; Solicitud: the notice of an order already made
    QString titulo;
    int icono = 0;    // 0 warning, 1 error (Rechazo)
};
// `folioOrden` the request's purchase-order folio as stored now; `tieneSubdirecciones` whether
// its direction has any; `caja5Visible` the queue's box 5 shown; `empresa` the company name.
DecisionAtencion RevisaAtencionCompras(const FilaCola& fila, int32_t folioOrden, bool tieneSubdirecciones,
                                       bool caja5Visible, const QString& empresa);

// The password acceptances of an authorisation queue while its window is open, one per
// direction: a password given for one direction never opens a request of another.
class AceptacionesCola {
public:
    bool Aceptada(int direccion) const { return direcciones_.count(direccion) > 0; }
    void Acepta(int direccion) { direcciones_.insert(direccion); }

private:
    std::set<int> direcciones_;
};

// The sub-direction or direction queue's opening of a row: the checks, the question, the
// password for the request's direction when not yet given, and the opening context for the
// request form. `pregunta` answers the direction queue's question (true = go on), `pideClave`
// shows the password dialog for (folio, direction) and answers whether it was accepted.
// Nothing when the row does not open (the user has been told).
struct PasosApertura {
    std::function<bool(const QString& texto)> pregunta;
    std::function<bool(int32_t folio, int direccion)> pideClave;
};
std::optional<AperturaSolicitud> AbreSolicitudParaAutorizar(ColaSolicitud cola, const FilaCola& fila,
                                                            bool tieneSubdirecciones, AceptacionesCola& aceptaciones,
                                                            const PasosApertura& pasos);

// What a queue that comes back empty after one of its requests was opened says instead of
// "nothing found": that request's new situation and that no other meets the criteria. Empty when
// the request kept the situation it had when opened (or its read failed): the usual message then.
QString AvisoColaVaciaTrasGestion(const sql::ConexionRef& con, const FilaCola& abierta);

// The company-wide switch of request capture: stores both values (the message as typed) and,
// once stored, copies them into the session's parameters. False when the statement failed.
bool GrabaPermisoSMS(const sql::ConexionRef& con, int empresa, bool noPermite, const QString& mensaje);

namespace textos::colas {
inline const QString kSinDireccion =
    QStringLiteral("Debe de especificar la CLAVE de la DIRECCION para poder hacer consultas...");
inline const QString kSinSubdireccion =
    QStringLiteral("Debe de especificar la CLAVE de la SUBDIRECCION para poder hacer consultas...");
inline const QString kSinSituacion = QStringLiteral(
    "Debe de especificar al menos una situación (En valoración, Aut. subdirección, Cancelada o Rechazada)\n"
    "para poder hacer consultas...");
inline const QString kTituloSubdireccion = QStringLiteral("SUBDIRECCION");
inline const QString kTituloDireccion = QStringLiteral("DIRECCION");
inline const QString kNadaEncontrado =
    QStringLiteral("No se encontraron SOLICITUDES DE MATERIALES Y SERVICIOS con los criterios aplicados...");
inline const QString kNadaEncontradoCompras =
    QStringLiteral("No se encontraron SOLICITUDES DE MATERIALES Y SERVICIOS con esos criterios, Verifique...");
inline const QString kTituloAviso = QStringLiteral("AVISO");
inline const QString kGestionadaSinPendientes =
    QStringLiteral("La solicitud %1 quedó %2.\nNo quedan más SOLICITUDES DE MATERIALES Y SERVICIOS con los criterios aplicados.");
inline const QString kSinSubdirecciones = QStringLiteral("Aviso: esta Dirección no tiene subdirecciones, favor de verificar");
inline const QString kTituloSinSubdirecciones = QStringLiteral("Autorización por SubDirección");
inline const QString kYaAutorizada =
    QStringLiteral("Esa solicitud YA está marcada como AUTORIZADA y se realizaron gestiones de compra...");
inline const QString kTituloAutorizada = QStringLiteral("AUTORIZADA");
inline const QString kYaCancelada = QStringLiteral("Esa solicitud está marcada como CANCELADA, Verifique...");
inline const QString kTituloCancelada = QStringLiteral("CANCELADA");
inline const QString kSinAutorizarSubdireccion = QStringLiteral("Esa solicitud aún no ha sido autorizada por Subdirección...");
inline const QString kSinSubdireccionAsignada = QStringLiteral(
    "AVISO: Esta solicitud no tiene subdirección asignada\n¿Desea proceder a autorizarla de todas formas?");
inline const QString kSinAceptacion =
    QStringLiteral("Debe de seleccionar \"SIN ACEPTAR\" y/o \"ACEPTADAS\", Verifique...");
inline const QString kTituloError = QStringLiteral("ERROR");
inline const QString kNoAutorizada =
    QStringLiteral("Esa solicitud NO está marcada como AUTORIZADA por la Dirección del Area...");
inline const QString kTituloNoAutorizada = QStringLiteral("NO ESTA AUTORIZADA");
inline const QString kSinPersona = QStringLiteral("Esa solicitud NO tiene PERSONA ASIGNDA para que la atienda...");
inline const QString kTituloPersona = QStringLiteral("PERSONA ASIGNADA");
inline const QString kOrdenYaHecha = QStringLiteral("AVISO...Ya se elaboró la orden de COMPRA %1 para esa solicitud...");
inline const QString kFolioNoEncontrado = QStringLiteral(
    "El folio que especificó no se encontró, verifique si es el folio que busca o si es de otro tipo de documento...");
inline const QString kTituloNoEncontrado = QStringLiteral("NO ENCONTRADO");
}  // namespace textos::colas

}  // namespace provexa::solicitudes
