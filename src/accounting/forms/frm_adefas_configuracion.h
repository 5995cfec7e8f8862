#pragma once
// frmADEFAS_Configuracion, "Configuración de ADEFAS": where the previous fiscal year's database
// is (year, server, login, password, database). Conectar tests the server typed and lists its
// databases without storing anything; Guardar checks and stores the one row, then closes.

#include <QWidget>

class QComboBox;

namespace provexa {

namespace controles {
class sButton;
class sText;
}  // namespace controles

class frmADEFAS_Configuracion : public QWidget {
    Q_OBJECT
public:
    explicit frmADEFAS_Configuracion(QWidget* padre = nullptr);

    // Fills the fields from the stored row or with the defaults.
    void CargarDatos();
    // Tests the server and fills the database list.
    void Conectar();
    // Checks and stores the row; true when stored (the window then closes).
    bool Guardar();

    controles::sText* txtAnio = nullptr;
    controles::sText* txtServidor = nullptr;
    controles::sText* txtUsuarioServidor = nullptr;
    controles::sText* txtPasswordServidor = nullptr;
    QComboBox* txtBaseDatosServidor = nullptr;
    controles::sButton* cmdConectar = nullptr;
    controles::sButton* btnGUARDAR = nullptr;
    controles::sButton* btnCERRAR = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void FallaConexionPrincipal();

    // The database name last accepted: what the field shows again when it loses the focus.
    QString baseRecordada_;
    bool centrada_ = false;
};

}  // namespace provexa
