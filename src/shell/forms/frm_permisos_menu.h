#pragma once
// frmPermisosMenu: the rights of one user, or of the members of one group, over the whole menu
// as a tree with a tick per option; quick-start bars may be hidden for the user.

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QPoint;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace provexa {

namespace controles {
class NewSkin;
class sText;
}
namespace ui {
class DeslizadorNivel;
}

class ArbolPermisos;
struct SeleccionPermisos;

class FrmPermisosMenu : public QWidget {
    Q_OBJECT
public:
    explicit FrmPermisosMenu(QWidget* parent = nullptr);
    ~FrmPermisosMenu() override;

    bool Cambiado() const { return cambiado_; }
    // Chooses whom the window shows, as Enter in the user's or the group's field does.
    void CargaSeleccionPermisos(long numero);
    void CambiaModoPermisos(bool porGrupo);
    // "&Actualizar permisos".
    bool Grabar();
    void OcultaBarra(bool oculta);
    const ArbolPermisos& Arbol() const { return *arbol_; }
    QTreeWidgetItem* NodoDeOpcion(int32_t opcion) const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The window's building steps, in the order the constructor runs them.
    void CreaSeleccion();
    void CreaNivelesYArbol();
    void ColocaControles();
    void ConectaSeleccion();
    void ConectaArbolYBotones();
    void MenuEmergente(const QPoint& p);

    void ReiniciaPantallaPermisos();
    void ConfiguraNiveles(int maximo);
    void MuestraArbol();
    void RefrescaMarcas();
    void ActualizaOpcionesBarra();
    void CambiaNivel(int nivel);
    void Busca();
    void Cambia();

    controles::NewSkin* skin_;
    QRadioButton* opcUsuarios_;
    QRadioButton* opcGrupos_;
    controles::sText* Txt_Usuario_;
    controles::sText* txtGrupos_;
    QPushButton* btnUsuario_;
    QPushButton* btnGrupo_;
    QLabel* lblUsuarioDescripcion_;
    QLabel* lblGrupoDescripcion_;
    QLabel* lblSu_;
    QCheckBox* Ch_SeleccionSubMenus_;
    ui::DeslizadorNivel* slNivel_;
    QPushButton* btnNivelAnterior_;
    QPushButton* btnNivelSiguiente_;
    QLabel* lblMostrar_;
    QLabel* lblNivel_;
    QPushButton* btnOcultar_;
    QPushButton* btnMostrar_;
    QProgressBar* PBMenu_;
    QPushButton* Btn_Grabar_;
    QPushButton* Btn_Salir_;
    QTreeWidget* Tree_MenuArbol_;
    std::unique_ptr<ArbolPermisos> arbol_;
    std::vector<QTreeWidgetItem*> items_;  // by node index
    bool cambiado_ = false;
    bool cargando_ = false;
    bool abierta_ = false;
};

}  // namespace provexa
