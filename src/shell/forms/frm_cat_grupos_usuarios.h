#pragma once
// frmCatGruposUsuarios: the user groups as a tree (groups with their members) and the list of
// users without a group, edited in memory and written by "&Grabar" in one transaction.

#include <QWidget>

class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QProgressBar;

namespace provexa {

class FrmCatGruposUsuarios : public QWidget {
    Q_OBJECT
public:
    explicit FrmCatGruposUsuarios(QWidget* parent = nullptr);
    bool Cambiado() const { return cambiado_; }

    // The actions of the buttons (and of the tree's context menu).
    void CrearGrupo();
    void EliminarGrupo();
    void AgregarUsuarios();
    void QuitarUsuario();
    void EstablecerPrivilegios(bool administradores);
    bool Grabar();
    void Actualizar();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void RecargaGrupos();
    void ActualizaBotonesGrupos();
    void Cambia();
    QTreeWidgetItem* NodoActual() const;
    QTreeWidgetItem* AgregaGrupo(long id, const QString& nombre, const QString& marca);
    void AgregaMiembro(QTreeWidgetItem* grupo, long id, const QString& texto);
    void PasaMiembrosALista(QTreeWidgetItem* grupo);

    QTreeWidget* TreeGrupos_;
    QListWidget* ListUsuarios_;
    QPushButton* btnCrearGrupo_;
    QPushButton* btnEliminarGrupo_;
    QPushButton* btnEstablecerPrivilegiosAdmon_;
    QPushButton* btnQuitarPrivilegiosAdmon_;
    QPushButton* btnAgregarUsuario_;
    QPushButton* btnQuitarUsuario_;
    QPushButton* btnActualizar_;
    QPushButton* Btn_Grabar_;
    QPushButton* Btn_Salir_;
    QProgressBar* PBMenu_;
    bool cambiado_ = false;
    bool abierta_ = false;
    bool cargando_ = false;
};

}  // namespace provexa
