#pragma once
// The password dialogs of the authorisation road. SolicAutSubDIRECCION1 and SolicAutDIRECCION1
// guard the opening of a request from the sub-direction and direction queues, SolicAutSTOCK the
// marking of a request as a purchase for stock; each is modal and its exec() answers Accepted
// when the user accepted after a right password. SolicAutCOMPRAS1 is the purchasing office's:
// modeless, it asks the password once per opening of its queue and then records the person who
// attends the request.
//
// The password is checked when the user leaves the field or presses Enter; three wrong ones
// close the dialog. Once accepted, "Cambiar contraseña" writes a new password for the next
// opening (Return on a confirmed password accepts it) and says it was stored.

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

#include "requests/claves_autorizacion.h"

class QLineEdit;

namespace provexa::controles {
class sButton;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::solicitudes {

class DialogoClaveAutorizacion : public QDialog {
    Q_OBJECT
public:
    ~DialogoClaveAutorizacion() override;

    QLineEdit* txtCONTRASENA = nullptr;
    controles::sLabel* lblSolicitud = nullptr;
    controles::sLabel* lblDIRECCION = nullptr;  // the two direction dialogs
    // Shown while no password was set: how the first one is set.
    controles::sLabel* lblPrimeraContrasena = nullptr;
    controles::sButton* btnACEPTAR = nullptr;
    controles::sButton* btnCANCELAR = nullptr;
    controles::sButton* btnCONTRASENA = nullptr;
    controles::sFrame* FrameCONTRASENA = nullptr;
    QLineEdit* txtCONTRASENA1 = nullptr;
    QLineEdit* txtCONTRASENA2 = nullptr;
    controles::sButton* btnACEPTAR1 = nullptr;
    controles::sButton* btnCANCELAR1 = nullptr;

    // Checks the typed password (as leaving the field does).
    void CompruebaContrasena();
    int Intentos() const { return intentos_; }

protected:
    DialogoClaveAutorizacion(const QString& nombre, ClaveDialogo tipo, int32_t folio, int direccion, QWidget* padre);
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // What acceptance does: the modal dialogs enable Aceptar; the purchasing dialog goes on to
    // the attendant.
    virtual void Aceptada();
    // Reads the password in force (each opening).
    void LeeClave();

    QWidget* parteInferior_ = nullptr;  // where a dialog adds its own controls

private:
    void CambiarContrasena();
    void ValidaNueva();
    void ValidaComprobacion();
    void GrabaNueva();
    void CancelaCambio();
    void AjustaAlMarco();

    ClaveDialogo tipo_;
    int direccion_;
    std::unique_ptr<ClaveAutorizacion> clave_;
    int intentos_ = 0;
    bool comprobando_ = false;
};

class SolicAutSubDIRECCION1 : public DialogoClaveAutorizacion {
    Q_OBJECT
public:
    SolicAutSubDIRECCION1(int32_t folio, int direccion, QWidget* padre = nullptr);
};

class SolicAutDIRECCION1 : public DialogoClaveAutorizacion {
    Q_OBJECT
public:
    SolicAutDIRECCION1(int32_t folio, int direccion, QWidget* padre = nullptr);
};

class SolicAutSTOCK : public DialogoClaveAutorizacion {
    Q_OBJECT
public:
    explicit SolicAutSTOCK(int32_t folio, QWidget* padre = nullptr);
};

// The purchasing office's dialog. `claveDada` tells whether the queue already holds the
// password's acceptance, `marcaClave` records it there.
class SolicAutCOMPRAS1 : public DialogoClaveAutorizacion {
    Q_OBJECT
public:
    SolicAutCOMPRAS1(std::function<bool()> claveDada, std::function<void()> marcaClave, QWidget* padre = nullptr);

    controles::sText* txtClavePERSONA = nullptr;
    controles::sLabel* lblPERSONA = nullptr;
    controles::sText* txtPERSONA = nullptr;
    controles::sButton* btnCORREGIR = nullptr;
    controles::sButton* btnACEPTARPersona = nullptr;  // "Aceptar" of the attendant part (btnACEPTAR)

    // Fills the dialog for a request and shows it (again): the folio, the attendant's key when
    // the queue found it (0 none) and name. Skips the password when the queue holds it.
    void Prepara(int32_t folio, int clavePersona, const QString& nombre);

    // The attendant part's steps, as their controls trigger them.
    void SaleClave();
    void SaleNombre();
    void ClicNombre();
    void AceptaPersona();

signals:
    // The attendant was recorded.
    void Guardado(int32_t folio);

protected:
    void Aceptada() override;

private:
    void InicioPersona(bool proponeClave);

    std::function<bool()> claveDada_;
    std::function<void()> marcaClave_;
    int32_t folio_ = 0;
    QString recibioMostrado_;  // the attendant the queue showed when the dialog was prepared
    bool preguntando_ = false;
    int claveNombre_ = 0;  // the key whose name the name fields hold (looked up, or typed for a new key)
};

namespace textos::claves {
inline const QString kTresIntentos =
    QStringLiteral("Solo se aceptan 3 intentos, LO SIENTO LAS CONTRASEÑAS QUE DIO SON INCORRECTAS");
inline const QString kTituloContrasena = QStringLiteral("CONTRASEÑA");
inline const QString kSinContrasena = QStringLiteral("Debe de especificar CONTRASEÑA, Verifique...");
inline const QString kSinComprobacion = QStringLiteral("Debe de especificar CONTRASEÑA para comprobar, Verifique...");
inline const QString kContrasenaDistinta =
    QStringLiteral("La contraseña NO ES IGUAL a la que dió inicialmente, intente de nuevo...");
inline const QString kContrasenaGrabada =
    QStringLiteral("La nueva contraseña quedó grabada. Se pedirá a partir de la siguiente vez que se abra esta ventana.");
inline const QString kSinClavePersona = QStringLiteral("Debe de especificar la CLAVE de PERSONA que atenderá la Solicitud...");
inline const QString kTituloPersona = QStringLiteral("PERSONA");
inline const QString kAltaPersona = QStringLiteral("No existe esa CLAVE de PERSONA, desea darla de ALTA ? ");
inline const QString kTituloAlta = QStringLiteral("ALTA");
inline const QString kSinNombrePersona =
    QStringLiteral("Debe de especificar el NOMBRE de la persona que atenderá la solicitud...");
inline const QString kClicCorregir = QStringLiteral("CLIC para poder corregir el nombre...");
}  // namespace textos::claves

// Installs the stock-purchase dialog as the request form's authorisation.
void InstalaDialogoStock();

}  // namespace provexa::solicitudes
