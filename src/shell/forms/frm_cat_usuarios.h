#pragma once
// frmCatUsuarios, the user catalogue: one user at a time with his name, password (never shown:
// the boxes start empty and empty boxes keep it), current state, warehouse, cost centres,
// recall preference and accounting number; navigation, new, save, delete, print and search.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolBar;

namespace provexa {

namespace controles {
class sText;
}

enum class Navegacion;
struct Usuario;

class FrmCatUsuarios : public QWidget {
    Q_OBJECT
public:
    explicit FrmCatUsuarios(QWidget* parent = nullptr);

    long UsuarioActual() const { return actual_; }
    bool Cambiado() const { return cambiado_; }
    // The tools of the bar by name ("Nuevo", "Guardar", ...), as a click on them.
    void Herramienta(const QString& nombre);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    enum class Accion { Cerrar, Primero, Anterior, Siguiente, Ultimo, Nuevo };

    void LlenaAlmacenes();
    void LlenaCentrosCosto();
    void Navega(Navegacion hacia);
    void MuestraUsuario(const Usuario& u);
    void NuevoUsuario(long numero);
    void CargaUsuario(long numero);
    bool GuardaUsuario();
    void EliminaUsuario();
    void ImprimeUsuarios();
    void BuscaUsuario();
    void VerificaUsuariosRegistrados();
    void LimpiaCamposUsuario();
    void SinContrasena();
    // Asks before leaving a changed user; true when `accion` may go on.
    bool PreguntaGuardarCambios(Accion accion);
    void Realiza(Accion accion);
    void Enfoca();
    void Cambia();
    void ActualizaGuardar();
    QStringList CentrosMarcados() const;

    QToolBar* Barra_;
    controles::sText* txtUsuarioID_;
    controles::sText* txtUsuarioNombre_;
    controles::sText* txtUsuarioPassword_;
    controles::sText* txtUsuarioConfirmarPassword_;
    QLabel* lblNumero_;
    QLabel* lblNombre_;
    QLabel* lblCCostos_;
    QCheckBox* chSinPassword_;
    QRadioButton* opcUsuarioVigente_;
    QRadioButton* opcUsuarioNoVigente_;
    QComboBox* Cmb_Almacen_;
    QListWidget* ListaCCostos_;
    QPushButton* cmdSeleccionaTodos_;
    QCheckBox* chkRememberLastCaptured_;
    controles::sText* txtNoUsuarioConta_;
    QPushButton* btnUsuario_;
    QStatusBar* BarraStatus_;

    long actual_ = 0;
    bool cambiado_ = false;
    bool cargando_ = false;
    bool abierta_ = false;
    bool conCentros_ = false;
};

}  // namespace provexa
