#pragma once
// frmCatMenu, the menu editor: the menu as a tree of bars and options (first tab) and the look
// of the menu (second tab); frmCatMenu_Configura, the settings dialog of one option.

#include <QDialog>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;
class QVBoxLayout;

namespace provexa {

class EditorMenu;
struct NodoMenu;
namespace ui {
class DeslizadorNivel;
}

class FrmCatMenuConfigura : public QDialog {
    Q_OBJECT
public:
    explicit FrmCatMenuConfigura(QWidget* parent = nullptr);
    // Fills the fields from the option; `nombreEditable` enables the internal key.
    void Muestra(const NodoMenu& n, bool nombreEditable);
    // Copies the fields into the option (what "Aplicar" applies).
    void Aplica(NodoMenu& n) const;
    bool Aplicar() const;

    QLineEdit* txtMenuNombre;
    QLineEdit* txtToolTipText;
    QComboBox* Cmb_ControlType;
    QComboBox* Cmb_Style;
    QComboBox* Cmb_CaptionPos;
    QComboBox* Cmb_Alignment;
    QLineEdit* txtWidth;
    QLineEdit* txtHeight;
    QCheckBox* ChBeginGroup;
    QCheckBox* ChAplicar;

private:
    void CreaTextos();
    void CreaTamanoYGrupo();
    void ColocaCampos(QPushButton* aplicar, QPushButton* salir);

    QLabel* lblTitulo_;
    QLineEdit* txtMenuID_;
};

class FrmCatMenu : public QWidget {
    Q_OBJECT
public:
    explicit FrmCatMenu(QWidget* parent = nullptr);
    ~FrmCatMenu() override;

    // Reloads the menu from the database (also after a restore).
    void RefrescaCatMenu();
    EditorMenu& Editor() { return *editor_; }
    QTreeWidgetItem* NodoDeOpcion(int32_t id) const;
    // The actions of the buttons and of the tree's pop-up menu, on the selected node.
    void AgregarSubmenu();
    void InsertarOpcion();
    void Eliminar();
    void Mover(bool arriba);
    void AgregarImagen(const QString& archivo = {});
    void QuitarImagen();
    void AgregarABarraInicio(int numeroBarra);
    void Configurar();
    void CrearBarra();
    bool Grabar();
    void Reestablecer();
    // Every quick-start button takes the default height (and width, when so chosen) of the
    // look tab, after a question.
    void AjustarBarrasInicio();
    // Shows the tree down to a level (the level slider and its arrows).
    void CambiaNivel(int nivel);
    // The tree's pop-up menu for the current selection (the caller owns it).
    QMenu* CreaMenuEmergente();
    void ActualizaControles();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The window's building steps, in the order the constructor runs them.
    void CreaPestanaMenu();
    void CreaArbolYBotones(QWidget* arbol);
    void CreaDetallesYNiveles(QWidget* arbol);
    void ColocaPestanaMenu(QWidget* arbol);
    QVBoxLayout* ColumnaBotones(QWidget* arbol);
    void CreaPestanaApariencia();
    QGridLayout* CreaFuentesYColores(QWidget* aspecto);
    void CreaTamanosBarras(QWidget* aspecto, QHBoxLayout* fila);
    QGroupBox* CreaRestauracion(QWidget* aspecto);
    void CreaPie();
    void ConectaBotones();
    void ConectaArbolYNiveles();
    void ConectaApariencia();
    void ExportaArchivoMenu();
    void EligeCombinacion(int i);

    void ConstruyeArbol();
    QTreeWidgetItem* CreaItem(int x, QTreeWidgetItem* padre, int posicion = -1);
    void PintaItem(QTreeWidgetItem* item);
    int Seleccion() const;
    void MuestraDetalles();
    void CargaApariencia();
    void LeeApariencia();
    void VistaPrevia();
    void CambiaColor(int cual);
    void Activada();
    void ConfiguraNiveles();

    std::unique_ptr<EditorMenu> editor_;
    QTabWidget* pestanas_;
    QTreeWidget* Tree_MenuArbol_;
    QPushButton* btnAgregar_;
    QPushButton* btnInsertar_;
    QPushButton* btnEliminar_;
    QPushButton* btnConfigurar_;
    QPushButton* BtnMoverArriba_;
    QPushButton* BtnMoverAbajo_;
    QPushButton* btnAgregarImagen_;
    QPushButton* btnQuitarImagen_;
    QPushButton* Btn_CrearBarra_;
    QRadioButton* OpcBarraMenu_;
    QRadioButton* OpcBarraInicio_;
    QPushButton* Btn_Grabar_;
    QPushButton* Btn_Salir_;
    QLineEdit* txtDescripcion_;
    QLabel* lblImagen_;
    QLabel* Pb_Imagen_;
    QLabel* lblInicioGrupo_;
    QLabel* lblMenuNombre_;
    ui::DeslizadorNivel* slNivel_;
    QLabel* lblNivel_;
    QPushButton* btnNivelAnterior_;
    QPushButton* btnNivelSiguiente_;
    // Look tab.
    QComboBox* cmbFuentesEstilo_;
    QComboBox* CmbTipoLetra_;
    QComboBox* cmbCombinacionesPredeterminadas_;
    QLabel* lblColor_[4];
    QToolBar* abVistaPrevia_;
    QLineEdit* txtAncho_;
    QLineEdit* txtAlto_;
    QRadioButton* OpcAltoBarra_;
    QRadioButton* OpcAnchoyAltoBarra_;
    QPushButton* btnActualizarBarrasInicio_;
    QCheckBox* chXMLAutomatico_;
    QRadioButton* opcColoresyTiposLetra_;
    QRadioButton* opcAgregarOpciones_;
    QRadioButton* opcMenuPredeterminado_;
    QPushButton* btnReestablecer_;
    QPushButton* btnExportarXML_;
    bool cargando_ = false;
    bool abierta_ = false;
    // The default-size fields carry a changed mark (set by typing in them and by every
    // activation of the window; cleared by a save and by an adjust).
    bool tamanosMarcados_ = false;
};

}  // namespace provexa
