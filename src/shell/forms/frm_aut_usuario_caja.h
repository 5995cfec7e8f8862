#pragma once
// The administrator password dialog FrmAutUsuarioCaja, which guards adding and deleting
// companies in the chooser: three attempts, and the change of the installation's password once
// a password has been accepted. While the workstation has no password, the dialog says so and
// asks whoever opened it to set one, twice; once stored, it counts as accepted. The answer goes back to the calling form through its hidden
// label (the chooser's lblEntrada): "1" when accepted, empty otherwise.

#include <QDialog>
#include <QPointer>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace provexa {

class ClaveCaja;

class FrmAutUsuarioCaja : public QDialog {
    Q_OBJECT
public:
    explicit FrmAutUsuarioCaja(QWidget* parent = nullptr);
    ~FrmAutUsuarioCaja() override;

    // The caller's form code (the chooser: 28) and the label that takes the answer.
    void AsignarFormulario(int codigo, QLabel* entrada);
    int Formulario() const { return formulario_; }
    int Intentos() const { return intentos_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void done(int r) override;

private:
    void ValidaContrasena();
    void ValidaNueva();
    void ValidaComprobacion();
    void Aceptar();
    void CambiarContrasena();
    void AceptarCambio();
    void CierraCambio();
    void AjustaAlMarco();

    QLineEdit* txtContrasena_;
    QPushButton* btnAceptar_;
    QPushButton* btnCancelar_;
    QPushButton* btnCONTRASENA_;
    QLabel* lblSinClave_;
    QFrame* FrameCONTRASENA_;
    QLineEdit* txtCONTRASENA1_;
    QLineEdit* txtCONTRASENA2_;
    QPushButton* btnACEPTAR1_;
    QPushButton* btnCANCELAR1_;
    std::unique_ptr<ClaveCaja> clave_;
    QPointer<QLabel> entrada_;
    int formulario_ = 0;
    int intentos_ = 0;
    bool primera_ = false;  // no password was set: the one typed now is the first
};

namespace textos {
inline const QString kTituloContrasena = QStringLiteral("CONTRASEÑA");
inline const QString kTresIntentos =
    QStringLiteral("Solo se aceptan 3 intentos, LO SIENTO LAS CONTRASEÑAS QUE DIO SON INCORRECTAS");
inline const QString kFaltaNueva = QStringLiteral("Debe de especificar CONTRASEÑA, Verifique...");
inline const QString kFaltaComprobar = QStringLiteral("Debe de especificar CONTRASEÑA para comprobar, Verifique...");
inline const QString kNoEsIgual =
    QStringLiteral("La contraseña NO ES IGUAL a la que dió inicialmente, intente de nuevo...");
inline const QString kNoSeGraboContrasena = QStringLiteral("No se pudo grabar la nueva contraseña.");
inline const QString kSinClaveCaja = QStringLiteral(
    "Aún no hay contraseña para agregar o eliminar empresas en esta estación. Quien agregue o elimine la primera "
    "empresa la fija ahora: tecléela dos veces. Desde entonces se pedirá siempre (también abre la maestra, si se fija "
    "con provexa --clave Empresas/ClaveMaestra).");
inline const QString kContrasenaGrabada =
    QStringLiteral("La nueva contraseña quedó grabada. Se pedirá a partir de la siguiente vez que se abra esta ventana.");
}  // namespace textos

}  // namespace provexa
