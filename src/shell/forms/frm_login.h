#pragma once
// The login FrmLogin ("Acceso al Sistema"), opened modally by the company chooser for the
// current company, and the update's progress window frmActualizacionBD. The accept runs the
// start of a session (shell/inicio_sesion): on success the login closes and the session's main
// window replaces the chooser and the backdrop.

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace provexa {

class frmMAIN;

class frmActualizacionBD : public QDialog {
    Q_OBJECT
public:
    explicit frmActualizacionBD(QWidget* parent = nullptr);
    ~frmActualizacionBD() override;
    // Progress in percent and what is being done ("Base de datos...", a table's name ...).
    void Avanza(int porcentaje, const QString& etiqueta);

private:
    QProgressBar* ProgressBar1;
    QLabel* Label3;
    QLabel* Label1;
    QLabel* lblNombreTabla;
    QLabel* lblMsgVerificando;
};

class FrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit FrmLogin(QWidget* propietario = nullptr);

    // The accept (btnACEPTAR); a click while one runs is ignored.
    void Aceptar();
    // Closes the login and shows the chooser again.
    void Cancelar();

    bool Ocupado() const { return ocupado_; }
    // Milliseconds of each pause of the login animation (tests make it 0).
    int pausaAnimacion = 150;

protected:
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void MuestraSelector();

    QLabel* Label1;
    QLineEdit* TxtUserNM;
    QLineEdit* PwCompany;
    QPushButton* btnACEPTAR;
    QPushButton* btnCANCELAR;
    QProgressBar* PBMenu;
    QLabel* Image1[3];
    QPointer<frmActualizacionBD> progreso_;
    bool ocupado_ = false;
};

// Sets the chooser's way into the login (gAbreAcceso).
void InstalaVentanaAcceso();

}  // namespace provexa
