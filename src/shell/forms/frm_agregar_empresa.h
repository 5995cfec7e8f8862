#pragma once
// The new-company wizard frmAgregarEmpresa ("Instalación de EMPRESA"), opened modally by the
// company chooser: the server and database of the company (on the embedded default a data
// folder and a file name), its names and its accounting link; "Generar" creates or adopts the
// database and adds the company to the list (shell/nueva_empresa).

#include <QDialog>

#include "shell/nueva_empresa.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace provexa {

class frmAgregarEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit frmAgregarEmpresa(QWidget* parent = nullptr);

    // The values of the fields.
    DatosNuevaEmpresa Datos() const;
    // The server box left: an empty one is refused.
    bool VerificaServidor();
    // The login typed: the server's databases fill the database list.
    void ConectaServidor();
    // Leaving the database field: an existing company database fills the names and the link.
    void VerificaBase();
    // The generation; the window closes when it completed.
    void Generar();
    // Lists the databases of the accounting server.
    void ConectarConta();

    ResultadoGeneracion Resultado() const { return resultado_; }

private:
    void CambiaTipoConta();
    void Enfoca(CampoNuevaEmpresa campo);

    QLineEdit* RTxtServerNAME;
    QLineEdit* txtUsuario;
    QLineEdit* txtContrasena;
    QComboBox* CmBBD;
    QLineEdit* RtxtNombreEMPRESA;
    QLineEdit* RtxtNombreCORTO;
    QCheckBox* chkSQL;
    QLineEdit* Rtxt1;
    QPushButton* Buscar0;
    QLineEdit* txtServidorConta;
    QLineEdit* txtUsuarioServidorConta;
    QLineEdit* txtPasswordServidorConta;
    QComboBox* txtBaseDatosServidorConta;
    QPushButton* cmdConectar;
    QCheckBox* Check6;
    QPushButton* Generar0;
    QPushButton* Cancelar0;
    QProgressBar* ProgressBar1;
    QLabel* LblMENSAJE;
    QString servidorListado_;
    ResultadoGeneracion resultado_ = ResultadoGeneracion::Fallida;
};

// Sets the chooser's way into the wizard (gAbreNuevaEmpresa).
void InstalaAsistenteEmpresa();

}  // namespace provexa
