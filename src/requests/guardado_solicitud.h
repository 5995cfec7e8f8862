#pragma once
// Saving the request shown in the request form: one set of checks for every way a save is asked
// for (the toolbar's Save, "Enviar a Compras", the save question of New and Other, the hand-off
// to the purchase order), then everything the save writes in one transaction: the assignment
// record or its removal, the folio of a new request, the goal rows, the header with its lines,
// the quotation lines brought up to date and the purchasing number. A failure undoes all of it
// and leaves the form's data as it was; after the commit the audit entry, the report to the
// automatic-reorder form and the print question follow.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "accountinglink/contexto_sesion.h"
#include "platform/dialogs/dialogos.h"
#include "requests/cuadro_asignacion.h"
#include "requests/encabezado_solicitud.h"
#include "platform/sql/conexion.h"
#include "requests/reglas_encabezado.h"

namespace provexa::solicitudes {

class ControladorSolicitud;

// What the checks compare with, from the session by default.
struct ConfiguracionGuardado {
    bool cajasCCostoVisibles = true;  // the header's cost-centre boxes are shown
    bool validarMixto = false;        // EMP_PttosValidarMixto
    int nivelPartida = 0;             // EMP_PttosNivelPartidaenCuenta
    int almacenUsuario = 0;
    QStringList centrosUsuario;       // the user's allowed cost centres
    QDate fechaProceso;
    int16_t usuario = 0;              // the short user id stored with a new request

    // From the company parameters and the user's session; the date and user from the context.
    static ConfiguracionGuardado DeSesion(const ContextoSesion& ctx);
};

// The first check that refuses the save: its message (empty when the user was already told,
// as after a question answered No or a database failure), title and icon, and where the focus
// goes.
struct FallaGuardado {
    QString mensaje;
    QString titulo;
    Icono icono = Icono::Informacion;
    CampoEncabezado foco = CampoEncabezado::Ninguno;
};

// The checks of a save over the controller's state, in order; nothing when the request may be
// saved. Asks the sub-direction question itself.
std::optional<FallaGuardado> ValidaGuardado(const ConexionRef& contable, ControladorSolicitud& ctl,
                                            const ConfiguracionGuardado& config);

// Gives the stored request `folio` the next purchasing number (the highest stored plus one,
// chosen one workstation at a time) with `ahora` as its reception date and time, inside the
// caller's open transaction. The number given, or 0 on a failure (errors on the connection).
int32_t AsignaConsecutivoCOM(sql::Conexion& con, int32_t folio, const QDateTime& ahora);

// The automatic-reorder form's report of a request it generated (automatic request number, folio);
// that form installs it while it is open.
using RegistroGeneradoSMS = std::function<void(int32_t automatica, int32_t folio)>;
void InstalaRegistroGenerado(RegistroGeneradoSMS registro);

class GuardadoSolicitud : public QObject {
    Q_OBJECT
public:
    GuardadoSolicitud(ControladorSolicitud& ctl, ConfiguracionGuardado config, QObject* padre = nullptr);

    ConfiguracionGuardado config;

    // The assignment dialog, shown modally over the values held with the request's subtotal;
    // it answers with the values as the user left them (accepted or not).
    std::function<CuadroAsignacion(const CuadroAsignacion& actual, Moneda monto)> PideCuadro;

    // The caption of a request type as the form shows it (the company may rename the types);
    // the standard captions when not set.
    std::function<QString(int tipo)> TextoTipo;

    // The assignment accepted for the request shown (by its button or by the save's question).
    CuadroAsignacion cuadro;
    // The dialog was accepted: its values are kept for the request shown.
    void AceptaCuadro(const CuadroAsignacion& c);
    // The stock purchase of the request shown was authorised with its password.
    void StockAutorizado();

    // The save with its checks; true once committed. `enviarACompras`: the automatic direction
    // authorisation of "Enviar a Compras" writes status 2. The accounting checks and the lines'
    // accounts read the context's accounting connection.
    bool GuardaDATOS(const ContextoSesion& ctx, bool enviarACompras = false);

    // The toolbar's Save: the save, then the form cleared (the saved request stays on the form
    // for one client); in direction mode the form then closes.
    void Guardar(const ContextoSesion& ctx);
    // "Enviar a Compras": authorised by direction and saved, then the form cleared and the
    // button hidden.
    void EnviarACompras(const ContextoSesion& ctx);

signals:
    // A check refused the save: the field to focus.
    void EnfocaCampo(CampoEncabezado campo);

private:
    struct Instantanea;
    bool PreparaAsignacion();
    // One attempt inside one transaction. `reportado`: the failure was already shown.
    // `bitacora`: the audit text after "SMS No. <folio> ", written in the same transaction.
    // `rechazo`: the header value's own refusal, to be told once the transaction is undone.
    bool Escribe(const ContextoSesion& ctx, bool nueva, bool enviar, const QString& bitacora, bool& reportado, bool& errorConsecutivo,
                 int32_t& folioAnterior, std::optional<FallaGuardado>& rechazo);
    int SituacionAGrabar(bool enviar) const;
    bool ConsecutivoPermitido(bool enviar) const;
    bool StockPermitido() const;
    // The header value this save writes: the form's header with what the save decides (the
    // owner of a new request, the situation, the stock mark, the cost centre with the link).
    ValorEncabezadoSMS EncabezadoAGuardar(bool nueva, bool enviar) const;
    void LlenaDetalle(const ConexionRef& contable);
    bool EscribeMetas(const ConexionRef& contable);

    ControladorSolicitud& ctl_;
    int32_t folioStock_ = 0;  // the folio whose stock purchase was authorised here
};

namespace textos::guardado {
inline const QString kSinSubdireccion = QStringLiteral(
    "AVISO: Se dará de alta la solicitud con la presente dirección que no se ha especificado subdirección\r\n"
    "¿Desea proceder de todas formas?");
inline const QString kDireccionInvalida = QStringLiteral("La clave de la dirección no es valida \r\n! Favor de corregir !");
inline const QString kDepartamentoInvalido =
    QStringLiteral("La clave del departamento o centro de costo no es valida \r\n! Favor de corregir !");
inline const QString kAlmacenInvalido = QStringLiteral("La clave del Almacen no es valida \r\n! Favor de corregir !");
inline const QString kFaltaEntregarEn = QStringLiteral("Debe capturar el campo de [Entregar en ] = Almacen ");
inline const QString kFaltaParaUsarEn = QStringLiteral("Debe capturar el campo de [ Para Usar en ] ");
inline const QString kProveedorInvalido = QStringLiteral("La clave del proveedor no es valida \r\n! Favor de corregir !");
inline const QString kCentroCostoIncompleto = QStringLiteral("Debe indicar el centro de costos completo");
inline const QString kMetaInexistente =
    QStringLiteral("La META del renglón %1 no existe para el Centro de costos %2, Verifique!! ");
inline const QString kActividadInexistente =
    QStringLiteral("La ACTIVIDAD del renglón %1 no existe para el Centro de costos %2 y META %3, Verifique!! ");
inline const QString kSinProductos = QStringLiteral("Debe capturar al menos un producto con su cantidad");
inline const QString kConCotizacion =
    QStringLiteral("No se puede Asignar la SMS porque ya tiene solicitud de cotización. Verifique.");
inline const QString kSalirSinGrabar = QStringLiteral(
    "No ha proporcionado los datos del CUADRO de ASIGNACION, desea SALIR de la solicitud SIN GRABAR los cambios ?");
inline const QString kTituloSalir = QStringLiteral("SALIR");
inline const QString kErrorConsecutivo = QStringLiteral(
    "Ocurrió un error en la transacción de guardado de información\r\nNo se llevó a cabo la inserción, favor de verificar");
inline const QString kTituloError = QStringLiteral("ERROR");
inline const QString kErrorGuardaDatos = QStringLiteral("Proc: GuardaDATOS, Error número: %1: %2");
inline const QString kPreguntaImprimir = QStringLiteral("Deseas Imprimir la Solicitud ");
inline const QString kGuardada = QStringLiteral("Solicitud %1 guardada: %2.");
inline const QString kTituloImprimir = QStringLiteral("Impresión de  Solicitud de Materiales");
}  // namespace textos::guardado

}  // namespace provexa::solicitudes
