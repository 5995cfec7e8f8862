/*
 * Declares three small password dialogs and the Spanish texts that go with them. Each dialog keeps
 * pointers to its input boxes and its accept button, overrides showEvent and has its own private
 * Aceptar. Those pointers have no initial value here, so a constructor has to set them before an
 * event handler or Aceptar can read them.
 */
#pragma once
// The supervisor's dialogs: frmConfirmarClaveSupervisor asks for the supervisor password (its
// answer goes back through gClaveSupervisorOK), frmPasswordSupervisor changes it, and
// frmCambiaFechaProceso moves the process date under it. All three are modal and centre
// themselves in the main window.

#include <QDialog>

class QPushButton;

namespace provexa {

namespace controles {
// A forward declaration is enough for the pointers below; a source that calls into a text box has
// to include the full class.
class sText;
}

class FrmConfirmarClaveSupervisor : public QDialog {
    Q_OBJECT
public:
    explicit FrmConfirmarClaveSupervisor(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Aceptar();

    controles::sText* txtPass_;
    QPushButton* btnAceptar_;
};

class FrmPasswordSupervisor : public QDialog {
    Q_OBJECT
public:
    explicit FrmPasswordSupervisor(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CampoModificado(int indice);
    void ActualizaAceptar();
    void Aceptar();

    // Valid positions are 0 to 2, and an index handed to a handler has to stay inside them.
    controles::sText* txtPass_[3];
    QPushButton* btnAceptar_;
};

class FrmCambiaFechaProceso : public QDialog {
    Q_OBJECT
public:
    explicit FrmCambiaFechaProceso(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void RevisaFecha();
    void Aceptar();

    controles::sText* txtFecha_;
    controles::sText* txtMotivo_;
    controles::sText* txtPass_;
    QPushButton* btnAceptar_;
    // Has a default, unlike the pointers above, so it already reads false while the constructor
    // runs.
    bool cargada_ = false;
};

namespace textos {
// Other form headers, such as the company chooser's, add to this same namespace, so a new name
// must not clash with theirs.
inline const QString kTituloClaveSupervisor = QStringLiteral("Contraseña de Supervisor");
inline const QString kTituloFechaProceso = QStringLiteral("Fecha de Proceso");
inline const QString kTituloContrasenaSupervisor = QStringLiteral("CONTRASEÑA");
inline const QString kContrasenaSupervisorIncorrecta = QStringLiteral("La contraseña especificada es incorrecta");
inline const QString kContrasenaSupervisorModificada = QStringLiteral("La contraseña ha sido modificada exitosamente");
inline const QString kConfirmacionNoCoincide = QStringLiteral("La nueva contraseña y la confirmación no coinciden");
inline const QString kSalirSinCambiarContrasena =
    QStringLiteral("Desea salir de esta pantalla sin cambiar la contraseña?");
inline const QString kFechaProcesoFutura = QStringLiteral("La fecha de proceso debe ser menor a la fecha actual");
inline const QString kContrasenaIncorrecta = QStringLiteral("La contraseña es incorrecta");
}  // namespace textos

}  // namespace provexa
