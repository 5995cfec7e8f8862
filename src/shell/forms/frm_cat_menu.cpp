/*
 * Runs the menu editor window and the modal dialog that sets up one option. An EditorMenu holds
 * the nodes, the appearance and the changed mark, and the tree mirrors it, each item carrying the
 * index of its node. An action checks what the editor allows, changes the editor first, then
 * patches the tree and refreshes the details and the enabled controls. Edits stay in the editor
 * until Grabar passes it to Guarda, while the two menu restores go through an import and a reload.
 * The flag cargando_ silences the handlers that would otherwise write back what the code itself
 * puts in the widgets.
 */
#include "shell/forms/frm_cat_menu.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QIcon>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/forms/formas.h"
#include "core/rutas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/dialogs/dialogos.h"
#include "shell/editor_menu.h"
#include "shell/forms/arbol_menu.h"
#include "shell/forms/ayuda_foco.h"
#include "shell/forms/barras_menu.h"
#include "shell/menus_xml.h"
#include "shell/usuarios.h"
#include "ui/forms/deslizador_nivel.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa {

namespace {

// Item data role that holds the node's index in editor_->Nodos(). It is a position, not the
// option's id; NodoDeOpcion goes from an id to an item.
constexpr int kRolNodo = Qt::UserRole + 1;


// The position of an entry carries meaning for the callers: the option dialog stores the current
// index as the option's code, and the colour schemes are looked up by it. Reordering entries would
// change what stored values show.
QComboBox* Lista(QWidget* padre, const char* nombre, const QStringList& entradas)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->addItems(entradas);
    return c;
}

// The platform's colour encoding (red in the low byte) for a colour chosen on screen.
int32_t ColorAPlataforma(const QColor& c) { return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16)); }

}  // namespace

// ---- frmCatMenu_Configura ----

FrmCatMenuConfigura::FrmCatMenuConfigura(QWidget* parent) : QDialog(parent)
{
    // The order of the calls matters: CreaTamanoYGrupo sets tips on the lists that CreaTextos
    // makes, and ColocaCampos places the widgets of both. The focus help is hooked up last, once
    // the fields exist.
    setObjectName(QStringLiteral("frmCatMenu_Configura"));
    setWindowTitle(QStringLiteral("Configurar opción de menú"));
    setModal(true);
    CreaTextos();
    CreaTamanoYGrupo();
    auto* aplicar = ui::BotonConAyuda(this, "Btn_Aplicar", QStringLiteral("Aplicar"));
    auto* salir = ui::BotonConAyuda(this, "Btn_Cancelar", QStringLiteral("Salir"));
    ColocaCampos(aplicar, salir);
    // The hidden check box carries the answer out of the dialog: Configurar ignores the result of
    // exec and asks Aplicar() instead. It therefore has to be set before the dialog closes.
    connect(aplicar, &QPushButton::clicked, this, [this] {
        ChAplicar->setChecked(true);
        accept();
    });
    // Closing the dialog by its frame passes through neither button, but Muestra has already
    // cleared the mark, so that counts as leaving without changes too.
    connect(salir, &QPushButton::clicked, this, [this] {
        ChAplicar->setChecked(false);
        reject();
    });
    AyudaAlRecibirFoco(this);
}

// The title, the key, the names and the four lists of the option.
void FrmCatMenuConfigura::CreaTextos()
{
    // Stays empty until Muestra writes the option's name in it.
    lblTitulo_ = new QLabel(this);
    lblTitulo_->setObjectName(QStringLiteral("lblTitulo"));
    txtMenuID_ = new QLineEdit(this);
    txtMenuID_->setObjectName(QStringLiteral("txtMenuID"));
    // The key is for reading only; Aplica never writes the id back to the node.
    txtMenuID_->setEnabled(false);
    txtMenuNombre = new QLineEdit(this);
    txtMenuNombre->setObjectName(QStringLiteral("txtMenuNombre"));
    txtMenuNombre->setStatusTip(QStringLiteral("Este nombre se utiliza para hacer referencia a esta opción del menú en el código"));
    txtToolTipText = new QLineEdit(this);
    txtToolTipText->setObjectName(QStringLiteral("txtToolTipText"));
    txtToolTipText->setStatusTip(QStringLiteral("Texto de ayuda para la opción del menú"));
    // From here on the index of an entry is the code kept in the node: "Botón" is 0 and "Estático"
    // is 4. New entries belong at the end.
    Cmb_ControlType = Lista(this, "Cmb_ControlType",
                            {QStringLiteral("Botón"), QStringLiteral("Botón con lista desplegable"), QStringLiteral("Cuadro combinado"),
                             QStringLiteral("Edición"), QStringLiteral("Estático")});
    Cmb_Style = Lista(this, "Cmb_Style",
                      {QStringLiteral("Estándar"), QStringLiteral("Texto"), QStringLiteral("Icono"), QStringLiteral("Icono y texto")});
    Cmb_CaptionPos = Lista(this, "Cmb_CaptionPos",
                           {QStringLiteral("Predeterminado"), QStringLiteral("Izquierda"), QStringLiteral("Derecha"),
                            QStringLiteral("Arriba"), QStringLiteral("Abajo"), QStringLiteral("Centro")});
    // Nine positions, row by row, give the codes 0 to 8, so "Centro central" is 4.
    Cmb_Alignment = Lista(this, "Cmb_Alignment",
                          {QStringLiteral("Superior izquierdo"), QStringLiteral("Superior central"), QStringLiteral("Superior derecho"),
                           QStringLiteral("Izquierda central"), QStringLiteral("Centro central"), QStringLiteral("Derecha central"),
                           QStringLiteral("Inferior izquierdo"), QStringLiteral("Inferior central"), QStringLiteral("Inferior derecho")});
}

// The size, the group mark and the hidden mark of the choice.
void FrmCatMenuConfigura::CreaTamanoYGrupo()
{
    // Both sizes are free text with no validator; TextoATamano turns them into numbers when the
    // changes are applied.
    txtWidth = new QLineEdit(this);
    txtWidth->setObjectName(QStringLiteral("txtWidth"));
    txtHeight = new QLineEdit(this);
    txtHeight->setObjectName(QStringLiteral("txtHeight"));
    ChBeginGroup = new QCheckBox(QStringLiteral("Inicio de grupo"), this);
    ChBeginGroup->setObjectName(QStringLiteral("ChBeginGroup"));
    ChBeginGroup->setStatusTip(QStringLiteral("Definir si la opción de menú es inicio de grupo"));
    // These lists were made in CreaTextos, which must have run before, or the pointers used here
    // would not be set.
    Cmb_ControlType->setStatusTip(QStringLiteral("Tipo de botón"));
    Cmb_Style->setStatusTip(QStringLiteral("Estilo del botón"));
    Cmb_CaptionPos->setStatusTip(QStringLiteral("Posicion del texto con respecto al icono"));
    Cmb_Alignment->setStatusTip(QStringLiteral("Alineación del botón"));
    txtWidth->setStatusTip(QStringLiteral("Ancho del botón"));
    txtHeight->setStatusTip(QStringLiteral("Alto del botón"));
    // Never shown and in no layout: it serves as a flag that the two buttons set and Aplicar()
    // reads.
    ChAplicar = new QCheckBox(QStringLiteral("Aplicar"), this);
    ChAplicar->setObjectName(QStringLiteral("ChAplicar"));
    ChAplicar->hide();
}

// Builds the form from a table of captions and widgets, one grid row per pair. The nine pairs take
// rows 0 to 8, so the group mark, which has its own caption, lands in row 9.
void FrmCatMenuConfigura::ColocaCampos(QPushButton* aplicar, QPushButton* salir)
{
    auto* g = new QGridLayout;
    const std::pair<QString, QWidget*> filas[] = {
        {QStringLiteral("Clave del menú"), txtMenuID_},     {QStringLiteral("Nombre del menú"), txtMenuNombre},
        {QStringLiteral("Texto del tooltip"), txtToolTipText}, {QStringLiteral("Tipo de botón"), Cmb_ControlType},
        {QStringLiteral("Estilo"), Cmb_Style},               {QStringLiteral("Posición del texto"), Cmb_CaptionPos},
        {QStringLiteral("Alineación"), Cmb_Alignment},       {QStringLiteral("Ancho"), txtWidth},
        {QStringLiteral("Alto"), txtHeight},
    };
    int f = 0;
    for (const auto& [texto, w] : filas) {
        g->addWidget(ui::Rotulo(this, texto), f, 0);
        // The row advances only here, after the caption has been placed, so that caption and field
        // share it.
        g->addWidget(w, f++, 1);
    }
    g->addWidget(ChBeginGroup, f, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aplicar);
    botones->addWidget(salir);
    // Built on the dialog, this layout becomes its main layout and takes over the grid and the
    // button row added to it.
    auto* l = new QVBoxLayout(this);
    l->addWidget(lblTitulo_);
    l->addLayout(g);
    l->addLayout(botones);
}

// Fills the fields from the node and has to run before exec. The caller decides whether the
// internal name may be edited, since that depends on the user and on the option's place in the
// tree.
void FrmCatMenuConfigura::Muestra(const NodoMenu& n, bool nombreEditable)
{
    lblTitulo_->setText(QStringLiteral("Configurar opción de menú ") + n.nombre);
    txtMenuID_->setText(QString::number(n.id));
    txtMenuNombre->setText(n.nombreInterno);
    txtMenuNombre->setEnabled(nombreEditable);
    txtToolTipText->setText(n.tooltip);
    // A stored code outside a list shows no entry and is kept unless another is chosen.
    Cmb_ControlType->setCurrentIndex(n.controlType < Cmb_ControlType->count() ? n.controlType : -1);
    // With four styles, a stored 7 gives index -1; Aplica then finds no valid index and leaves the
    // 7 in the node.
    Cmb_Style->setCurrentIndex(n.style < Cmb_Style->count() ? n.style : -1);
    Cmb_CaptionPos->setCurrentIndex(n.captionPos < Cmb_CaptionPos->count() ? n.captionPos : -1);
    Cmb_Alignment->setCurrentIndex(n.alignment < Cmb_Alignment->count() ? n.alignment : -1);
    txtWidth->setText(QString::number(n.width));
    txtHeight->setText(QString::number(n.height));
    ChBeginGroup->setChecked(n.beginGroup);
    // Cleared on each filling, so that only a click on "Aplicar" can turn it on.
    ChAplicar->setChecked(false);
}

// Tells whether the user confirmed. Aplica does not test it, so the caller has to ask first.
bool FrmCatMenuConfigura::Aplicar() const { return ChAplicar->isChecked(); }

// Copies the fields into the node. The internal name loses its outer spaces, while the tooltip is
// kept as typed. The editor is not told of the change here; Configurar marks it afterwards.
void FrmCatMenuConfigura::Aplica(NodoMenu& n) const
{
    n.nombreInterno = txtMenuNombre->text().trimmed();
    n.tooltip = txtToolTipText->text();
    // An index of -1 means that no entry was chosen, and the stored code stays. The longest of the
    // four lists has nine entries, so the index fits in uint8_t.
    if (Cmb_ControlType->currentIndex() >= 0) n.controlType = uint8_t(Cmb_ControlType->currentIndex());
    if (Cmb_Style->currentIndex() >= 0) n.style = uint8_t(Cmb_Style->currentIndex());
    if (Cmb_CaptionPos->currentIndex() >= 0) n.captionPos = uint8_t(Cmb_CaptionPos->currentIndex());
    if (Cmb_Alignment->currentIndex() >= 0) n.alignment = uint8_t(Cmb_Alignment->currentIndex());
    n.width = TextoATamano(txtWidth->text());
    n.height = TextoATamano(txtHeight->text());
    n.beginGroup = ChBeginGroup->isChecked();
}

// ---- frmCatMenu ----

FrmCatMenu::FrmCatMenu(QWidget* parent) : QWidget(parent), editor_(std::make_unique<EditorMenu>())
{
    // Builds the widgets first and connects them afterwards, so that the defaults set while
    // building, such as the checked radio buttons, run no handler. No data is read here; the first
    // showEvent loads the menu.
    setObjectName(QStringLiteral("frmCatMenu"));
    setWindowTitle(QStringLiteral("Editor de menús"));
    pestanas_ = new QTabWidget(this);
    CreaPestanaMenu();
    CreaPestanaApariencia();
    CreaPie();
    ConectaBotones();
    ConectaArbolYNiveles();
    ConectaApariencia();
    AyudaAlRecibirFoco(this);
    resize(760, 580);
}

// Defined in this file because destroying the unique_ptr needs the complete EditorMenu, which
// editor_menu.h provides here.
FrmCatMenu::~FrmCatMenu() = default;

// ---- building the window ----

void FrmCatMenu::CreaPestanaMenu()
{
    // The two creation steps have to come before ColocaPestanaMenu, which only arranges widgets
    // that exist already.
    auto* arbol = new QWidget(pestanas_);
    CreaArbolYBotones(arbol);
    CreaDetallesYNiveles(arbol);
    ColocaPestanaMenu(arbol);
    pestanas_->addTab(arbol, QStringLiteral("Menú"));
}

// Makes the tree and the buttons that act on the selected option. They are enabled by
// ActualizaControles and not here, as that depends on the selection and the user.
void FrmCatMenu::CreaArbolYBotones(QWidget* arbol)
{
    Tree_MenuArbol_ = new QTreeWidget(arbol);
    Tree_MenuArbol_->setObjectName(QStringLiteral("Tree_MenuArbol"));
    Tree_MenuArbol_->setHeaderHidden(true);
    // With this policy the tree emits customContextMenuRequested, where the context menu is built.
    Tree_MenuArbol_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A double click is left out of the edit triggers because it opens the configuration dialog.
    // Bars are never edited in place: CreaItem gives the editable flag only to options.
    Tree_MenuArbol_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    btnAgregar_ = ui::BotonConAyuda(arbol, "btnAgregar", QStringLiteral("&Agregar"), QStringLiteral("Agregar un submenú a la opción de menú seleccionada"));
    btnInsertar_ = ui::BotonConAyuda(arbol, "btnInsertar", QStringLiteral("&Insertar"),
                         QStringLiteral("Insertar una opción de menú en la posición de la opción de menú seleccionada"));
    btnEliminar_ = ui::BotonConAyuda(arbol, "btnEliminar", QStringLiteral("&Eliminar"), QStringLiteral("Eliminar la opción de menú seleccionada"));
    btnConfigurar_ = ui::BotonConAyuda(arbol, "btnConfigurar", QStringLiteral("&Configurar"),
                           QStringLiteral("Configurar parámetros de la opción de menú seleccionada"));
    BtnMoverArriba_ = ui::BotonConAyuda(arbol, "BtnMoverArriba", QStringLiteral("Mover arriba"),
                            QStringLiteral("Desplazar una posición hacia arriba la opción de menú seleccionada"));
    BtnMoverAbajo_ = ui::BotonConAyuda(arbol, "BtnMoverAbajo", QStringLiteral("Mover abajo"),
                           QStringLiteral("Desplazar una posición hacia abajo la opción de menú seleccionada"));
    btnAgregarImagen_ = ui::BotonConAyuda(arbol, "btnAgregarImagen", QStringLiteral("Agregar"), QStringLiteral("Agregar un ícono a la opción de menú seleccionada"));
    btnQuitarImagen_ = ui::BotonConAyuda(arbol, "btnQuitarImagen", QStringLiteral("   Quitar"), QStringLiteral("Quitar el ícono de la opción de menú seleccionada"));
    Btn_CrearBarra_ = ui::BotonConAyuda(arbol, "Btn_CrearBarra", QStringLiteral("&Crear nueva barra"), QStringLiteral("Crear nueva barra de menú o de inicio rápido"));
    OpcBarraMenu_ = new QRadioButton(QStringLiteral("Barra de menú"), arbol);
    OpcBarraMenu_->setObjectName(QStringLiteral("OpcBarraMenu"));
    OpcBarraMenu_->setStatusTip(QStringLiteral("Indica que la barra que se va a crear es de menú"));
    OpcBarraInicio_ = new QRadioButton(QStringLiteral("Barra de inicio rápido"), arbol);
    OpcBarraInicio_->setObjectName(QStringLiteral("OpcBarraInicio"));
    OpcBarraInicio_->setStatusTip(QStringLiteral("Indica que la barra que se va a crear es de inicio rápido"));
    // Starting choice; ActualizaControles moves it to the quick-start bar for a user who may not
    // create menu bars.
    OpcBarraMenu_->setChecked(true);
}

// Makes the fields that show the selected option and the level controls under the tree. Their
// contents come later, from MuestraDetalles and ConfiguraNiveles.
void FrmCatMenu::CreaDetallesYNiveles(QWidget* arbol)
{
    txtDescripcion_ = new QLineEdit(arbol);
    txtDescripcion_->setObjectName(QStringLiteral("txtDescripcion"));
    txtDescripcion_->setStatusTip(QStringLiteral("Texto de ayuda que se muestra en la barra de estado(Es decir ésta barra)"));
    lblImagen_ = new QLabel(arbol);
    lblImagen_->setObjectName(QStringLiteral("lblImagen"));
    Pb_Imagen_ = new QLabel(arbol);
    Pb_Imagen_->setObjectName(QStringLiteral("Pb_Imagen"));
    // The same 48 by 48 box to which MuestraDetalles scales the icon; change both together.
    Pb_Imagen_->setFixedSize(48, 48);
    lblInicioGrupo_ = new QLabel(QStringLiteral(" Inicio de grupo"), arbol);
    lblInicioGrupo_->setObjectName(QStringLiteral("lblInicioGrupo"));
    lblMenuNombre_ = new QLabel(arbol);
    lblMenuNombre_->setObjectName(QStringLiteral("lblMenuNombre"));
    slNivel_ = new ui::DeslizadorNivel(arbol);
    slNivel_->setObjectName(QStringLiteral("slNivel"));
    slNivel_->setOrientation(0);
    slNivel_->setMinimumWidth(140);
    btnNivelAnterior_ = ui::BotonConAyuda(arbol, "btnNivelAnterior", QStringLiteral("<"));
    btnNivelSiguiente_ = ui::BotonConAyuda(arbol, "btnNivelSiguiente", QStringLiteral(">"));
    lblNivel_ = new QLabel(arbol);
    lblNivel_->setObjectName(QStringLiteral("lblNivel"));
}

// The tree with its level slider, the option buttons beside it and the chosen option's details
// below.
void FrmCatMenu::ColocaPestanaMenu(QWidget* arbol)
{
    // The column comes back without an owner and gets one when it is added to cuerpo below.
    QVBoxLayout* botones = ColumnaBotones(arbol);
    auto* niveles = new QHBoxLayout;
    niveles->addWidget(btnNivelAnterior_);
    niveles->addWidget(slNivel_);
    niveles->addWidget(btnNivelSiguiente_);
    niveles->addWidget(lblNivel_);
    niveles->addStretch();
    auto* columnaArbol = new QVBoxLayout;
    // The stretch factor gives the tree the spare height, and the level row keeps its own.
    columnaArbol->addWidget(Tree_MenuArbol_, 1);
    columnaArbol->addLayout(niveles);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(columnaArbol, 1);
    cuerpo->addLayout(botones);
    auto* la = new QVBoxLayout(arbol);
    la->addLayout(cuerpo, 1);
    la->addWidget(lblMenuNombre_);
    la->addWidget(lblInicioGrupo_);
    la->addWidget(lblImagen_);
    la->addWidget(new QLabel(QStringLiteral("Descripción:"), arbol));
    la->addWidget(txtDescripcion_);
}

// The option buttons, then the icon's frame and the new bar's frame.
QVBoxLayout* FrmCatMenu::ColumnaBotones(QWidget* arbol)
{
    // Made without a parent, so the caller must add it to another layout, which then owns it.
    auto* botones = new QVBoxLayout;
    for (QPushButton* b : {btnAgregar_, btnInsertar_, btnEliminar_, btnConfigurar_, BtnMoverArriba_, BtnMoverAbajo_})
        botones->addWidget(b);
    auto* imagen = new QGroupBox(QStringLiteral("Imagen"), arbol);
    auto* li = new QVBoxLayout(imagen);
    li->addWidget(Pb_Imagen_);
    li->addWidget(btnAgregarImagen_);
    li->addWidget(btnQuitarImagen_);
    botones->addWidget(imagen);
    auto* barra = new QGroupBox(QStringLiteral("Barra"), arbol);
    auto* lbar = new QVBoxLayout(barra);
    // Adding the two choices to this layout moves them into the frame, and radio buttons with the
    // same parent exclude each other. They must stay together for the choice to work.
    lbar->addWidget(OpcBarraMenu_);
    lbar->addWidget(OpcBarraInicio_);
    lbar->addWidget(Btn_CrearBarra_);
    botones->addWidget(barra);
    botones->addStretch();
    return botones;
}

// Assembles the appearance tab. CreaRestauracion has to run before the column is filled, because
// it also makes the automatic export mark and the export button, which are placed here outside its
// frame.
void FrmCatMenu::CreaPestanaApariencia()
{
    auto* aspecto = new QWidget(pestanas_);
    QGridLayout* ga = CreaFuentesYColores(aspecto);
    abVistaPrevia_ = new QToolBar(aspecto);
    abVistaPrevia_->setObjectName(QStringLiteral("abVistaPrevia"));
    // Sample entries with nothing connected to them: they only show the colours and the font that
    // VistaPrevia applies. The accented captions are why the text is read as UTF-8.
    for (const char* t : {"Archivo", "Catálogos", "Compras", "Almacén"}) abVistaPrevia_->addAction(QString::fromUtf8(t));
    auto* vista = new QGroupBox(QStringLiteral("Vista previa"), aspecto);
    (new QVBoxLayout(vista))->addWidget(abVistaPrevia_);
    auto* filaTamanos = new QHBoxLayout;
    CreaTamanosBarras(aspecto, filaTamanos);
    QGroupBox* restaura = CreaRestauracion(aspecto);
    auto* lasp = new QVBoxLayout(aspecto);
    lasp->addLayout(ga);
    lasp->addWidget(vista);
    lasp->addLayout(filaTamanos);
    lasp->addWidget(chXMLAutomatico_);
    lasp->addWidget(restaura);
    lasp->addWidget(btnExportarXML_);
    lasp->addStretch();
    pestanas_->addTab(aspecto, QStringLiteral("Apariencia"));
}

// The font lists and the four colours, each with the button that picks it.
QGridLayout* FrmCatMenu::CreaFuentesYColores(QWidget* aspecto)
{
    // Index 0 is the system font and 1 a font of the user's; the appearance stores the same two
    // numbers.
    cmbFuentesEstilo_ = Lista(aspecto, "cmbFuentesEstilo", {QStringLiteral("Sistema"), QStringLiteral("Personalizado")});
    CmbTipoLetra_ = Lista(aspecto, "CmbTipoLetra", QFontDatabase::families());
    QStringList combinaciones;
    // Keeps the order of CombinacionesColores(), as EligeCombinacion uses the chosen index to look
    // the scheme up there.
    for (const CombinacionColores& c : CombinacionesColores()) combinaciones << c.nombre;
    cmbCombinacionesPredeterminadas_ = Lista(aspecto, "cmbCombinacionesPredeterminadas", combinaciones);
    cmbFuentesEstilo_->setStatusTip(QStringLiteral(
        "Indicar si el tipo de letra será el definido por el sistema, o personalizado(definido por el usuario)"));
    CmbTipoLetra_->setStatusTip(QStringLiteral("Seleccionar tipo de letra. Para utilizar esta opción es necesario "
                                               "seleccionar la opción personalizada en fuentes de estilo"));
    cmbCombinacionesPredeterminadas_->setStatusTip(QStringLiteral(
        "Seleccionar combinaciones de colores(Color de fondo del menú, letras, resalte y sombra) predefinidas"));
    auto* ga = new QGridLayout;
    ga->addWidget(new QLabel(QStringLiteral("Fuentes de estilos del menú"), aspecto), 0, 0);
    ga->addWidget(cmbFuentesEstilo_, 0, 1);
    ga->addWidget(new QLabel(QStringLiteral("Tipo de letra"), aspecto), 1, 0);
    ga->addWidget(CmbTipoLetra_, 1, 1);
    ga->addWidget(new QLabel(QStringLiteral("Combinaciones predeterminadas"), aspecto), 2, 0);
    ga->addWidget(cmbCombinacionesPredeterminadas_, 2, 1);
    // Background, letters, highlight, shadow: this order is repeated in the arrays of
    // CargaApariencia and CambiaColor, which share the index. A colour moved in one place must be
    // moved in the others.
    const char* botonesColor[4] = {"btnColorFondo", "btnColorLetras", "btnColorResalte", "btnColorSombra"};
    const char* etiquetasColor[4] = {"lblColorFondo", "lblColorLetras", "lblColorResalte", "lblColorSombra"};
    const QString textosColor[4] = {QStringLiteral("Color de fondo del menú"), QStringLiteral("Color de las letras"),
                                    QStringLiteral("Color de resalte"), QStringLiteral("Color de la sombra")};
    const QString ayudasColor[4] = {QStringLiteral("Seleccionar color de fondo del menú"),
                                    QStringLiteral("Seleccionar color de las letras"),
                                    QStringLiteral("Seleccionar color de resalte del menú"),
                                    QStringLiteral("Seleccionar color de la sombra del menú")};
    // The first three rows of the grid are taken by the lists, so colour 0 goes to row 3 and
    // colour 3 to row 6.
    for (int i = 0; i < 4; ++i) {
        lblColor_[i] = new QLabel(aspecto);
        lblColor_[i]->setObjectName(QString::fromLatin1(etiquetasColor[i]));
        lblColor_[i]->setAutoFillBackground(true);
        lblColor_[i]->setMinimumWidth(60);
        auto* b = ui::BotonConAyuda(aspecto, botonesColor[i], QStringLiteral("..."), ayudasColor[i]);
        ga->addWidget(new QLabel(textosColor[i], aspecto), 3 + i, 0);
        auto* fila = new QHBoxLayout;
        fila->addWidget(lblColor_[i], 1);
        fila->addWidget(b);
        ga->addLayout(fila, 3 + i, 1);
        // The index is captured by value, so each button keeps its own number after the loop has
        // ended.
        connect(b, &QPushButton::clicked, this, [this, i] { CambiaColor(i); });
    }
    return ga;
}

// The quick-start buttons' default size and the adjust of the bars to it, side by side in fila.
void FrmCatMenu::CreaTamanosBarras(QWidget* aspecto, QHBoxLayout* fila)
{
    // Typing in these two fields also turns the adjust controls on, by way of tamanosMarcados_;
    // see ConectaApariencia.
    txtAncho_ = new QLineEdit(aspecto);
    txtAncho_->setObjectName(QStringLiteral("txtAncho"));
    txtAlto_ = new QLineEdit(aspecto);
    txtAlto_->setObjectName(QStringLiteral("txtAlto"));
    txtAncho_->setStatusTip(QStringLiteral("Ancho predeterminado de los botones de la barra de inicio (al agregar un botón a "
                                           "la barra de inicio se hará con este ancho) "));
    txtAlto_->setStatusTip(QStringLiteral("Alto predeterminado de los botones de la barra de inicio (al agregar un botón a "
                                          "la barra de inicio se hará con este alto) "));
    OpcAltoBarra_ = new QRadioButton(QStringLiteral("Ajustar solo el alto de la barra"), aspecto);
    OpcAltoBarra_->setObjectName(QStringLiteral("OpcAltoBarra"));
    OpcAltoBarra_->setStatusTip(QStringLiteral("Definir si se ajustarán los botones de la(s) barra(s) de inicio rápido "
                                               "conforme al alto predeterminado"));
    // Default of the pair. AjustarBarrasInicio reads only the other button: checked means width
    // and height, unchecked means height alone.
    OpcAltoBarra_->setChecked(true);
    OpcAnchoyAltoBarra_ = new QRadioButton(QStringLiteral("Ajustar alto y ancho de los botones"), aspecto);
    OpcAnchoyAltoBarra_->setObjectName(QStringLiteral("OpcAnchoyAltoBarra"));
    OpcAnchoyAltoBarra_->setStatusTip(QStringLiteral("Definir si se ajustarán los botones de la(s) barra(s) de inicio "
                                                     "rápido conforme al ancho y alto predeterminado"));
    btnActualizarBarrasInicio_ =
        ui::BotonConAyuda(aspecto, "btnActualizarBarrasInicio", QStringLiteral("&Ajustar"),
              QStringLiteral("Ajustar todos los botones de la(s) barra(s) de inicio rápido conforme al alto o ancho y alto "
                             "predeterminado"));
    // Each pair of controls has its own frame, and this one keeps the two radio buttons apart from
    // those of the restore frame, so the two choices do not interfere.
    auto* ajuste = new QGroupBox(QStringLiteral("Ajustar tamaño de la(s) barra(s)"), aspecto);
    auto* laj = new QVBoxLayout(ajuste);
    laj->addWidget(OpcAltoBarra_);
    laj->addWidget(OpcAnchoyAltoBarra_);
    laj->addWidget(btnActualizarBarrasInicio_);
    auto* tamanos = new QGroupBox(QStringLiteral("Boton(es) de la(s) barra(s) de inicio"), aspecto);
    auto* lt = new QGridLayout(tamanos);
    lt->addWidget(new QLabel(QStringLiteral("Ancho:"), tamanos), 0, 0);
    lt->addWidget(txtAncho_, 0, 1);
    lt->addWidget(new QLabel(QStringLiteral("Alto :"), tamanos), 1, 0);
    lt->addWidget(txtAlto_, 1, 1);
    fila->addWidget(tamanos);
    fila->addWidget(ajuste);
}

// The menu file's automatic export, what a restore puts back, and the export by hand.
QGroupBox* FrmCatMenu::CreaRestauracion(QWidget* aspecto)
{
    // This mark and the export button are made here but are not part of the returned frame;
    // CreaPestanaApariencia places them.
    chXMLAutomatico_ = new QCheckBox(QStringLiteral("Generar archivo de menú automáticamente al grabar"), aspecto);
    chXMLAutomatico_->setObjectName(QStringLiteral("chXMLAutomatico"));
    chXMLAutomatico_->setStatusTip(
        QStringLiteral("Indica si el archivo de configuración del menú se generará automáticamente al grabar"));
    opcColoresyTiposLetra_ = new QRadioButton(QStringLiteral("Solo los colores y el tipo de letra"), aspecto);
    opcColoresyTiposLetra_->setObjectName(QStringLiteral("opcColoresyTiposLetra"));
    // Reestablecer tests this choice first, then the one that adds options, and takes the default
    // menu when neither is checked.
    opcColoresyTiposLetra_->setChecked(true);
    opcAgregarOpciones_ = new QRadioButton(QStringLiteral("Agregar las nuevas opciones del archivo de menú"), aspecto);
    opcAgregarOpciones_->setObjectName(QStringLiteral("opcAgregarOpciones"));
    opcMenuPredeterminado_ = new QRadioButton(QStringLiteral("Menú predeterminado"), aspecto);
    opcMenuPredeterminado_->setObjectName(QStringLiteral("opcMenuPredeterminado"));
    btnReestablecer_ = ui::BotonConAyuda(
        aspecto, "btnReestablecer", QStringLiteral("&Reestablecer"),
        QStringLiteral("Reestablecer configuración predeterminada(combinación de colores y tipos de letra)"));
    btnExportarXML_ = ui::BotonConAyuda(aspecto, "Btn_ExportarXML", QStringLiteral("&Exportar archivo de menú"),
                                        QStringLiteral("Generar archivo de configuración del menú"));
    auto* restaura = new QGroupBox(QStringLiteral("Reestablecer configuración"), aspecto);
    auto* lr = new QVBoxLayout(restaura);
    lr->addWidget(opcColoresyTiposLetra_);
    lr->addWidget(opcAgregarOpciones_);
    lr->addWidget(opcMenuPredeterminado_);
    lr->addWidget(btnReestablecer_);
    return restaura;
}

// Places the tabs and the two closing buttons in the window's main layout. The tabs take the spare
// height.
void FrmCatMenu::CreaPie()
{
    Btn_Grabar_ = ui::BotonConAyuda(this, "Btn_Grabar", QStringLiteral("&Grabar"));
    Btn_Salir_ = ui::BotonConAyuda(this, "Btn_Salir", QStringLiteral("&Salir"));
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    pie->addWidget(Btn_Grabar_);
    pie->addWidget(Btn_Salir_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(pestanas_, 1);
    raiz->addLayout(pie);
}

// ---- what the controls do ----

void FrmCatMenu::ConectaBotones()
{
    // Each action works on the current item of the tree, so none of these connections has to pass
    // an option.
    connect(btnAgregar_, &QPushButton::clicked, this, &FrmCatMenu::AgregarSubmenu);
    connect(btnInsertar_, &QPushButton::clicked, this, &FrmCatMenu::InsertarOpcion);
    connect(btnEliminar_, &QPushButton::clicked, this, &FrmCatMenu::Eliminar);
    connect(btnConfigurar_, &QPushButton::clicked, this, &FrmCatMenu::Configurar);
    // The two buttons share one method, and the flag says whether the option goes up.
    connect(BtnMoverArriba_, &QPushButton::clicked, this, [this] { Mover(true); });
    connect(BtnMoverAbajo_, &QPushButton::clicked, this, [this] { Mover(false); });
    connect(btnAgregarImagen_, &QPushButton::clicked, this, [this] { AgregarImagen(); });
    connect(btnQuitarImagen_, &QPushButton::clicked, this, &FrmCatMenu::QuitarImagen);
    connect(Btn_CrearBarra_, &QPushButton::clicked, this, &FrmCatMenu::CrearBarra);
    connect(Btn_Grabar_, &QPushButton::clicked, this, &FrmCatMenu::Grabar);
    // Leaving goes through close(), so closeEvent asks about unsaved changes just as it does for
    // the window frame.
    connect(Btn_Salir_, &QPushButton::clicked, this, &QWidget::close);
    connect(btnReestablecer_, &QPushButton::clicked, this, &FrmCatMenu::Reestablecer);
    connect(btnExportarXML_, &QPushButton::clicked, this, &FrmCatMenu::ExportaArchivoMenu);
}

// "&Exportar archivo de menú": the menu file where the user says.
void FrmCatMenu::ExportaArchivoMenu()
{
    const QString ruta = QFileDialog::getSaveFileName(
        this, QStringLiteral("Seleccionar ubicación para grabar el archivo XML"),
        RutaCompletaArchivo(textos::kMenusXML, QString()), QStringLiteral("Archivo XML (*.xml)"));
    // An empty path means that the user cancelled the file dialog.
    if (ruta.isEmpty()) return;
    // The export receives only the path and not this window's editor. Each outcome that has a
    // message here leaves the window's own state as it was.
    switch (ExportaMenusXML(ruta)) {
    case ExportacionMenus::Generado:
        Mensaje(QStringLiteral("El archivo ") + ruta + QStringLiteral(" ha sido generado"), Icono::Informacion,
                windowTitle());
        break;
    case ExportacionMenus::SinOpciones:
        Mensaje(QStringLiteral("No hay opciones de menú registradas"), Icono::Critico, windowTitle());
        break;
    case ExportacionMenus::NoSeEscribe:
        Mensaje(textos::kRutaXMLIncorrecta, Icono::Informacion, windowTitle());
        break;
    case ExportacionMenus::FallaBD:
        break;
    }
}

// Connects the tree, the level controls and the description. Handlers that write to the editor
// must tell the user's changes from the code's, either by cargando_ or by a signal that only the
// user can cause.
void FrmCatMenu::ConectaArbolYNiveles()
{
    // Runs for each change of the current item, including those made by code while the tree is
    // being rebuilt. With no current item, Seleccion gives -1 and the details go blank.
    connect(Tree_MenuArbol_, &QTreeWidget::currentItemChanged, this, [this] {
        MuestraDetalles();
        ActualizaControles();
    });
    // Qt emits this for changes of font, icon or tooltip too, not just for a new name. CreaItem
    // paints the item once it is in the tree, so its callers raise cargando_ to keep that from
    // counting as a rename.
    connect(Tree_MenuArbol_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (cargando_) return;
        editor_->Renombra(item->data(0, kRolNodo).toInt(), item->text(0));
        ActualizaControles();
    });
    // A bar has no configuration dialog, so a double click on one keeps only the tree's own
    // behaviour.
    connect(Tree_MenuArbol_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!editor_->EsBarra(item->data(0, kRolNodo).toInt())) Configurar();
    });
    // The selection's state is refreshed before the menu is built from it. exec returns once the
    // menu has closed, and the unique_ptr then frees it, so the menus do not pile up under the
    // window.
    connect(Tree_MenuArbol_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        MuestraDetalles();
        ActualizaControles();
        std::unique_ptr<QMenu> m(CreaMenuEmergente());
        m->exec(Tree_MenuArbol_->viewport()->mapToGlobal(p));
    });
    connect(slNivel_, &ui::DeslizadorNivel::ValueChanged, this, [this] { CambiaNivel(slNivel_->value()); });
    // CambiaNivel is called even when the slider is already at its end and does not move. The
    // button then applies the same level again, which restores a tree that the user opened or
    // closed by hand.
    connect(btnNivelAnterior_, &QPushButton::clicked, this, [this] {
        if (slNivel_->value() > slNivel_->min()) slNivel_->setValue(slNivel_->value() - 1);
        CambiaNivel(slNivel_->value());
    });
    connect(btnNivelSiguiente_, &QPushButton::clicked, this, [this] {
        if (slNivel_->value() < slNivel_->max()) slNivel_->setValue(slNivel_->value() + 1);
        CambiaNivel(slNivel_->value());
    });
    connect(btnActualizarBarrasInicio_, &QPushButton::clicked, this, &FrmCatMenu::AjustarBarrasInicio);
    // The menu-bar choice shows its help when it is clicked.
    connect(OpcBarraMenu_, &QRadioButton::clicked, this, [this] { controles::MuestraAyuda(OpcBarraMenu_->statusTip()); });
    // textEdited comes only from typing, so the setText in MuestraDetalles does not write the
    // description back or mark a change when another option is selected.
    connect(txtDescripcion_, &QLineEdit::textEdited, this, [this] {
        const int x = Seleccion();
        if (x < 0 || editor_->EsBarra(x)) return;
        // Written straight into the node, which is why the change has to be marked by hand on the
        // next line.
        editor_->Nodo(x).descripcion = txtDescripcion_->text();
        editor_->MarcaCambio();
        ActualizaControles();
    });
}

void FrmCatMenu::ConectaApariencia()
{
    // Common reaction to an appearance control: read the controls into the editor, mark the
    // change, repaint the preview. While cargando_ is set the controls may be half filled, and
    // reading them would overwrite the stored appearance with a mixture.
    const auto cambioAspecto = [this] {
        if (cargando_) return;
        LeeApariencia();
        editor_->MarcaCambio();
        VistaPrevia();
        ActualizaControles();
    };
    // The font list can be used only with the custom style. Going back to the system style selects
    // Arial, or the first font if Arial is not in the list.
    connect(cmbFuentesEstilo_, &QComboBox::currentIndexChanged, this, [this, cambioAspecto] {
        CmbTipoLetra_->setEnabled(cmbFuentesEstilo_->currentIndex() == 1);
        if (cmbFuentesEstilo_->currentIndex() == 0 && !cargando_) {
            // Raised so that the font list's own handler stays quiet; cambioAspecto then runs
            // once, after both lists have their final values.
            cargando_ = true;
            CmbTipoLetra_->setCurrentIndex(std::max(0, CmbTipoLetra_->findText(QStringLiteral("Arial"))));
            cargando_ = false;
        }
        cambioAspecto();
    });
    connect(CmbTipoLetra_, &QComboBox::currentIndexChanged, this, cambioAspecto);
    connect(chXMLAutomatico_, &QCheckBox::clicked, this, cambioAspecto);
    // A new default size makes the adjustment of the existing bars available again.
    const auto cambioTamano = [this, cambioAspecto] {
        tamanosMarcados_ = true;
        cambioAspecto();
    };
    connect(txtAncho_, &QLineEdit::textEdited, this, cambioTamano);
    connect(txtAlto_, &QLineEdit::textEdited, this, cambioTamano);
    // activated comes only from the user's choice. The code can therefore set the current index,
    // or clear it to -1, without applying a scheme.
    connect(cmbCombinacionesPredeterminadas_, &QComboBox::activated, this, [this](int i) { EligeCombinacion(i); });
}

// A predefined colour scheme chosen from the list.
void FrmCatMenu::EligeCombinacion(int i)
{
    // The index is checked before the conversion to size_t, because -1 would turn into a huge
    // position.
    if (cargando_ || i < 0 || size_t(i) >= CombinacionesColores().size()) return;
    const CombinacionColores& c = CombinacionesColores()[size_t(i)];
    AparienciaEditor& a = editor_->apariencia;
    a.fondo = c.fondo;
    a.letras = c.letras;
    a.resalte = c.resalte;
    a.sombra = c.sombra;
    // A scheme in Arial counts as the system style and any other font as a custom one. This agrees
    // with the list handler, which selects Arial for the system style.
    a.estiloFuente = c.fuente == QLatin1String("Arial") ? 0 : 1;
    a.fuente = c.fuente;
    // Shows the new values in the controls. It works from the editor to the widgets, so the fields
    // of the scheme have to be set before this call.
    CargaApariencia();
    cmbCombinacionesPredeterminadas_->setCurrentIndex(i);
    editor_->MarcaCambio();
    ActualizaControles();
}

// Only the first showing centres the window and loads the menu. Showing it again keeps the edits
// in progress and just refreshes the state.
void FrmCatMenu::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!abierta_) {
        abierta_ = true;
        CentraForma(this);
        chXMLAutomatico_->setEnabled(gUsuarioID == 0 || EsUsuarioMantenimiento());
        RefrescaCatMenu();
    }
    Activada();
}

// The event comes both when the window gains and when it loses activation, so isActiveWindow picks
// the gain. Before the first showing nothing is loaded yet, and abierta_ holds the refresh back.
void FrmCatMenu::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && abierta_) Activada();
}

// Refreshes the window when it is shown or comes to the front: it clears the help text and makes
// the size adjustment available again after AjustarBarrasInicio or Grabar has turned it off.
void FrmCatMenu::Activada()
{
    controles::MuestraAyuda(QString());
    MuestraDetalles();
    tamanosMarcados_ = true;
    ActualizaControles();
}

// Builds the context menu anew for each request, because its entries depend on the selected option
// and on the user. The caller deletes it.
QMenu* FrmCatMenu::CreaMenuEmergente()
{
    const HabilitacionMenu h = editor_->Habilita(Seleccion(), EsUsuarioMantenimiento());
    auto* m = new QMenu(this);
    m->setObjectName(QStringLiteral("Mnu"));
    // Adds one entry with its name, state and action. The references it captures are used only
    // while this method runs; the action itself is copied into the connection.
    const auto entrada = [&](const char* nombre, const QString& texto, bool habilitada, auto accion) {
        QAction* a = m->addAction(texto);
        a->setObjectName(QString::fromLatin1(nombre));
        a->setEnabled(habilitada);
        connect(a, &QAction::triggered, this, accion);
    };
    entrada("AgregarSubmenu", QStringLiteral("&Agregar submenú"), h.agregarSubmenu, [this] { AgregarSubmenu(); });
    entrada("InsertarOpcion", QStringLiteral("&Insertar opción de menú"), h.insertar, [this] { InsertarOpcion(); });
    entrada("EliminarOpcion", QStringLiteral("&Eliminar opción de menú"), h.eliminar, [this] { Eliminar(); });
    // Opens the in-place editor; the new name reaches the editor through the itemChanged handler.
    entrada("Renombrar", QStringLiteral("&Renombrar"), h.renombrar,
            [this] { Tree_MenuArbol_->editItem(Tree_MenuArbol_->currentItem()); });
    entrada("AgregarImagen", QStringLiteral("&Agregar Imagen"), h.agregarImagen, [this] { AgregarImagen(); });
    entrada("QuitarImagen", QStringLiteral("&Quitar Imagen"), h.quitarImagen, [this] { QuitarImagen(); });
    // The quick-start list: one entry per quick-start bar, by its number, captioned with the
    // bar's name; "(Vacio)" and disabled when there is none.
    QMenu* barras = m->addMenu(QStringLiteral("&Agregar a barra de inicio rápido"));
    barras->setObjectName(QStringLiteral("AgregarBarraInicio"));
    barras->setEnabled(h.agregarABarraInicio);
    const auto lista = editor_->BarrasInicio();
    if (lista.empty()) {
        QAction* vacio = barras->addAction(QStringLiteral("(Vacio)"));
        vacio->setObjectName(QStringLiteral("ListaBarraInicio(1)"));
        vacio->setEnabled(false);
    }
    for (const auto& [numero, nodo] : lista) {
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        // It is the bar's number, while nodo is the index that finds its name.
        const int n = numero;
        QAction* a = barras->addAction(editor_->Nodos()[size_t(nodo)].nombre);
        a->setObjectName(QStringLiteral("ListaBarraInicio(%1)").arg(n));
        connect(a, &QAction::triggered, this, [this, n] { AgregarABarraInicio(n); });
    }
    entrada("Configurar", QStringLiteral("&Configurar"), h.configurar, [this] { Configurar(); });
    return m;
}

// Fits the slider to the depth of the tree. It has to run after each change that can deepen or
// flatten the tree, or the slider would offer levels that are not there.
void FrmCatMenu::ConfiguraNiveles()
{
    const int maximo = MaxNivelArbol(Tree_MenuArbol_);
    const bool conNodos = Tree_MenuArbol_->topLevelItemCount() > 0;
    btnNivelAnterior_->setEnabled(conNodos);
    btnNivelSiguiente_->setEnabled(conNodos);
    slNivel_->setMin(0);
    // With a depth of 0 there is no level to choose: the slider keeps a range of 0 to 1, disabled
    // at 0, and the caption is hidden.
    if (maximo == 0) {
        slNivel_->setMax(1);
        slNivel_->setValue(0);
        slNivel_->setEnabled(false);
        lblNivel_->hide();
        return;
    }
    // The slider starts at the deepest level, which matches the fully expanded tree that
    // ConstruyeArbol leaves.
    slNivel_->setMax(maximo);
    slNivel_->setValue(maximo);
    slNivel_->setEnabled(true);
    lblNivel_->show();
    lblNivel_->setText(LeyendaNivel(maximo, maximo));
}

// Opens the tree down to the given level and updates the caption. An empty tree has no first item
// to start from, so only the caption changes.
void FrmCatMenu::CambiaNivel(int nivel)
{
    lblNivel_->setText(LeyendaNivel(nivel, slNivel_->max()));
    if (Tree_MenuArbol_->topLevelItemCount() == 0) return;
    ExpandeArbolNivel(Tree_MenuArbol_->topLevelItem(0), 0, nivel, Tree_MenuArbol_);
}

// Applies the default size to the quick-start buttons, once per marking. The call to the editor
// passes the height before the width.
void FrmCatMenu::AjustarBarrasInicio()
{
    if (!tamanosMarcados_) return;
    if (Pregunta(QStringLiteral("¿Desea ajustar el tamaño de las barra(s) de inicio?"), windowTitle(), Botones::SiNo) ==
        Respuesta::Si)
        editor_->AjustaBotonesInicio(txtAlto_->text(), txtAncho_->text(), OpcAnchoyAltoBarra_->isChecked());
    // Cleared whatever the answer, so the adjust controls stay off until a size is typed or the
    // window is activated again.
    tamanosMarcados_ = false;
    ActualizaControles();
}

// Reloads the window from the database; used on the first showing, after an import, and when the
// user accepts another station's changes. The editor has to be loaded first, as both tabs are
// filled from it.
void FrmCatMenu::RefrescaCatMenu()
{
    AsignaTablasMenu();
    editor_->Carga(gConexionMenu);
    CargaApariencia();
    ConstruyeArbol();
    ActualizaControles();
}

// Makes the tree item of node x. A negative posicion appends it to the parent; without a parent it
// goes to the top level and posicion is not used. Callers raise cargando_ around the call, because
// painting the item raises itemChanged.
QTreeWidgetItem* FrmCatMenu::CreaItem(int x, QTreeWidgetItem* padre, int posicion)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, editor_->Nodos()[size_t(x)].nombre);
    item->setData(0, kRolNodo, x);
    if (!editor_->EsBarra(x)) item->setFlags(item->flags() | Qt::ItemIsEditable);
    if (padre) {
        if (posicion < 0) padre->addChild(item);
        else padre->insertChild(posicion, item);
    } else {
        Tree_MenuArbol_->addTopLevelItem(item);
    }
    PintaItem(item);
    return item;
}

// Brings an item's look into line with its node: bold for an option that starts a group, the icon,
// and a tooltip that tells the kind of bar or whether there is an image. Call it again after
// changing any of these in the node.
void FrmCatMenu::PintaItem(QTreeWidgetItem* item)
{
    const NodoMenu& n = editor_->Nodos()[size_t(item->data(0, kRolNodo).toInt())];
    QFont f = item->font(0);
    f.setBold(n.beginGroup);
    item->setFont(0, f);
    if (n.padre < 0) item->setToolTip(0, n.barraInicio ? QStringLiteral("BARRAINICIO") : QStringLiteral("BARRAMENU"));
    else item->setToolTip(0, n.imagen.isEmpty() ? QStringLiteral("SINIMAGEN") : QStringLiteral("CONIMAGEN"));
    // QImage::fromData gives a null image for bytes it cannot decode. The item then shows no
    // picture, although its tooltip still says that there is one.
    if (!n.imagen.isEmpty()) item->setIcon(0, QIcon(QPixmap::fromImage(QImage::fromData(n.imagen))));
    else item->setIcon(0, QIcon());
}

// Rebuilds the whole tree from the editor, fully expanded and with the first bar selected. Raising
// cargando_ keeps the new items from being taken for renames.
void FrmCatMenu::ConstruyeArbol()
{
    cargando_ = true;
    Tree_MenuArbol_->clear();
    // Maps a node's index to its item. Nodes that OrdenArbol does not list keep a null entry.
    std::vector<QTreeWidgetItem*> items(editor_->Nodos().size(), nullptr);
    // The order must give a parent before its children. For a node whose padre is 2, items[2] has
    // to be filled already; a null there would put the option at the top level.
    for (int x : editor_->OrdenArbol()) {
        const int p = editor_->Nodos()[size_t(x)].padre;
        items[size_t(x)] = CreaItem(x, p < 0 ? nullptr : items[size_t(p)]);
    }
    Tree_MenuArbol_->expandAll();
    // The handler of the current item does not look at cargando_, so this also fills the details
    // of the first bar.
    if (Tree_MenuArbol_->topLevelItemCount()) Tree_MenuArbol_->setCurrentItem(Tree_MenuArbol_->topLevelItem(0));
    cargando_ = false;
    ConfiguraNiveles();
}

// Turns the id into a node index and walks the tree for the item that carries it. Returns null
// when no item does.
QTreeWidgetItem* FrmCatMenu::NodoDeOpcion(int32_t id) const
{
    const int x = editor_->IndiceDeOpcion(id);
    for (QTreeWidgetItemIterator it(Tree_MenuArbol_); *it; ++it)
        if ((*it)->data(0, kRolNodo).toInt() == x) return *it;
    return nullptr;
}

// Index of the selected node in the editor, or -1 with nothing selected. Callers must test for -1
// before using it as a position.
int FrmCatMenu::Seleccion() const
{
    QTreeWidgetItem* item = Tree_MenuArbol_->currentItem();
    return item ? item->data(0, kRolNodo).toInt() : -1;
}

// Shows the selected option under the tree. A bar has none of these details, so it is treated like
// an empty selection.
void FrmCatMenu::MuestraDetalles()
{
    const int x = Seleccion();
    if (x < 0 || editor_->EsBarra(x)) {
        lblImagen_->clear();
        Pb_Imagen_->clear();
        txtDescripcion_->clear();
        lblInicioGrupo_->hide();
        lblMenuNombre_->setText(QStringLiteral("Nombre del menú: "));
        return;
    }
    const NodoMenu& n = editor_->Nodos()[size_t(x)];
    // Composed from the id and the extension for display: id 12 with extension bmp reads "12.bmp".
    // The picture itself comes from the bytes in the node.
    lblImagen_->setText(n.imagen.isEmpty() ? QString() : QStringLiteral("Ruta de la imagen: ") + QString::number(n.id) +
                                                                QLatin1Char('.') + n.extension);
    // Scaled inside the box without distortion: an image of 96 by 48 is shown as 48 by 24.
    Pb_Imagen_->setPixmap(n.imagen.isEmpty() ? QPixmap() : QPixmap::fromImage(QImage::fromData(n.imagen)).scaled(48, 48, Qt::KeepAspectRatio));
    txtDescripcion_->setText(n.descripcion);
    lblInicioGrupo_->setVisible(n.beginGroup);
    lblMenuNombre_->setText(QStringLiteral("Nombre del menú: ") + n.nombreInterno);
}

// The one place that enables the editing controls. Anything that alters the selection, the nodes
// or the changed mark has to call it afterwards, or the buttons would show an old state.
void FrmCatMenu::ActualizaControles()
{
    const bool mantenimiento = EsUsuarioMantenimiento();
    const HabilitacionMenu h = editor_->Habilita(Seleccion(), mantenimiento);
    btnAgregar_->setEnabled(h.agregarSubmenu);
    btnInsertar_->setEnabled(h.insertar);
    btnEliminar_->setEnabled(h.eliminar);
    btnConfigurar_->setEnabled(h.configurar);
    BtnMoverArriba_->setEnabled(h.moverArriba);
    BtnMoverAbajo_->setEnabled(h.moverAbajo);
    btnAgregarImagen_->setEnabled(h.agregarImagen);
    btnQuitarImagen_->setEnabled(h.quitarImagen);
    Btn_Grabar_->setEnabled(editor_->Cambiado());
    for (QWidget* w : std::initializer_list<QWidget*>{OpcAltoBarra_, OpcAnchoyAltoBarra_, btnActualizarBarrasInicio_})
        w->setEnabled(tamanosMarcados_);
    // With no bars yet, only a menu bar can be created, and only by the maintenance user. Once
    // there is one, other users may create quick-start bars but no menu bars.
    const bool vacio = editor_->Vacio();
    if (vacio) {
        OpcBarraMenu_->setEnabled(mantenimiento);
        OpcBarraInicio_->setEnabled(false);
        if (mantenimiento) OpcBarraMenu_->setChecked(true);
        Btn_CrearBarra_->setEnabled(mantenimiento);
    } else {
        OpcBarraMenu_->setEnabled(mantenimiento);
        OpcBarraInicio_->setEnabled(true);
        // The menu-bar choice is disabled for this user, so the other is selected to keep
        // CrearBarra from finding a disabled choice checked.
        if (!mantenimiento) OpcBarraInicio_->setChecked(true);
        Btn_CrearBarra_->setEnabled(true);
    }
}

// Adds a child at the end of the selected node, in the editor and then in the tree, and opens its
// name for editing. The permission is asked again here, so the method does not rely on the
// button's state.
void FrmCatMenu::AgregarSubmenu()
{
    QTreeWidgetItem* sel = Tree_MenuArbol_->currentItem();
    if (!sel || !editor_->Habilita(Seleccion(), EsUsuarioMantenimiento()).agregarSubmenu) return;
    const int n = editor_->AgregaSubmenu(Seleccion());
    cargando_ = true;
    QTreeWidgetItem* item = CreaItem(n, sel);
    cargando_ = false;
    sel->setExpanded(true);
    // The new option may be the first one at its depth, so the slider's range is computed again.
    ConfiguraNiveles();
    Tree_MenuArbol_->setCurrentItem(item);
    // The name typed here arrives through itemChanged, which is why cargando_ has to be lowered by
    // now.
    Tree_MenuArbol_->editItem(item);
    ActualizaControles();
}

// Puts a new option in the place of the selected one, which moves down. It needs a selected item
// with a parent, so insertar must be false for a bar.
void FrmCatMenu::InsertarOpcion()
{
    QTreeWidgetItem* sel = Tree_MenuArbol_->currentItem();
    if (!sel || !editor_->Habilita(Seleccion(), EsUsuarioMantenimiento()).insertar) return;
    const int n = editor_->InsertaOpcion(Seleccion());
    cargando_ = true;
    // The new item takes the selected one's position: inserted at 2, it pushes the selected option
    // to 3. A sibling does not deepen the tree, so the levels need no update.
    QTreeWidgetItem* item = CreaItem(n, sel->parent(), sel->parent()->indexOfChild(sel));
    cargando_ = false;
    Tree_MenuArbol_->setCurrentItem(item);
    Tree_MenuArbol_->editItem(item);
    ActualizaControles();
}

// Deletes the selected option with all below it. An option with children is asked about twice, and
// either refusal leaves everything as it was.
void FrmCatMenu::Eliminar()
{
    QTreeWidgetItem* sel = Tree_MenuArbol_->currentItem();
    if (!sel || !editor_->Habilita(Seleccion(), EsUsuarioMantenimiento()).eliminar) return;
    if (Pregunta(QStringLiteral("¿Desea elminar ") + sel->text(0) + QStringLiteral("?"), windowTitle(), Botones::AceptarCancelar) !=
        Respuesta::Aceptar)
        return;
    if (sel->childCount() > 0 &&
        Pregunta(sel->text(0) + QStringLiteral(" contiene Submenus, ¿Desea eliminarlo?"), windowTitle(), Botones::AceptarCancelar) !=
            Respuesta::Aceptar)
        return;
    // The editor goes first, because Seleccion reads the item that the next line destroys. The
    // remaining items keep their stored indices, so Elimina must not renumber the other nodes.
    editor_->Elimina(Seleccion());
    // Destroying the item also takes it and its children out of the tree, and the current item
    // moves on.
    delete sel;
    ConfiguraNiveles();
    ActualizaControles();
}

// Swaps the option with a neighbour under the same parent. Bars have no parent item and are turned
// away before the editor is touched; when Mueve refuses, the tree stays as it is.
void FrmCatMenu::Mover(bool arriba)
{
    QTreeWidgetItem* sel = Tree_MenuArbol_->currentItem();
    if (!sel || !sel->parent() || !editor_->Mueve(Seleccion(), arriba)) return;
    QTreeWidgetItem* padre = sel->parent();
    const int i = padre->indexOfChild(sel);
    const bool expandido = sel->isExpanded();
    padre->takeChild(i);
    // The position counts after the removal. From 3, going up inserts at 2; going down inserts at
    // 4, which lies just after the old neighbour, now at 3.
    padre->insertChild(arriba ? i - 1 : i + 1, sel);
    // Taking an item out of the tree loses its expanded state and the selection, so both are put
    // back.
    sel->setExpanded(expandido);
    Tree_MenuArbol_->setCurrentItem(sel);
    ActualizaControles();
}

// Gives the selected option an icon. With a path it goes straight to the file; with an empty one
// it asks the user.
void FrmCatMenu::AgregarImagen(const QString& archivo)
{
    const int x = Seleccion();
    if (x < 0 || editor_->EsBarra(x)) return;
    QString ruta = archivo;
    if (ruta.isEmpty())
        ruta = QFileDialog::getOpenFileName(
            this, QStringLiteral("Seleccionar imagen para el menu de ") + editor_->Nodos()[size_t(x)].nombre, QString(),
            QStringLiteral("Todos los archivos de imágenes (*.bmp *.dib *.gif *.jpg *.jpeg *.jpe *.jfif *.png *.ico *.cur);;"
                           "Mapa de bits (*.bmp *.dib);;Imágenes GIF (*.gif);;Imágenes JPEG (*.jpg *.jpeg *.jpe *.jfif);;"
                           "Iconos (*.ico *.cur)"));
    // Still empty means that the user cancelled the file dialog, and the present icon stays.
    if (ruta.isEmpty()) return;
    QFile f(ruta);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    editor_->PonImagen(x, bytes, ruta);
    // x came from the current item, so this repaints the item of the node just changed.
    PintaItem(Tree_MenuArbol_->currentItem());
    MuestraDetalles();
    ActualizaControles();
}

// Removes the icon after a confirmation; bars and an empty selection are ignored.
void FrmCatMenu::QuitarImagen()
{
    const int x = Seleccion();
    if (x < 0 || editor_->EsBarra(x)) return;
    if (Pregunta(QStringLiteral("¿Desea quitar la imagen de menú ") + editor_->Nodos()[size_t(x)].nombre + QStringLiteral("?"),
                 windowTitle(), Botones::AceptarCancelar) != Respuesta::Aceptar)
        return;
    editor_->QuitaImagen(x);
    PintaItem(Tree_MenuArbol_->currentItem());
    MuestraDetalles();
    ActualizaControles();
}

// Adds the selected option to a quick-start bar. The parameter is the bar's number as listed in
// the context menu, not a node index; a negative result means that nothing was added.
void FrmCatMenu::AgregarABarraInicio(int numeroBarra)
{
    const int n = editor_->AgregaABarraInicio(Seleccion(), numeroBarra);
    if (n < 0) return;
    // The new node's parent is the bar's node index, and with it the loop finds the top-level item
    // that gets the new child.
    const int barra = editor_->Nodos()[size_t(n)].padre;
    for (int i = 0; i < Tree_MenuArbol_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* raiz = Tree_MenuArbol_->topLevelItem(i);
        if (raiz->data(0, kRolNodo).toInt() != barra) continue;
        cargando_ = true;
        CreaItem(n, raiz);
        cargando_ = false;
        raiz->setExpanded(true);
    }
    // The first button of a bar can give the tree a level it did not have.
    ConfiguraNiveles();
    ActualizaControles();
}

// Opens the dialog on the selected option and writes the result to its node only if the user
// applied it.
void FrmCatMenu::Configurar()
{
    const int x = Seleccion();
    if (x < 0 || editor_->EsBarra(x)) return;
    // This reference is used again after the dialog closes, so nothing may add or reload nodes
    // while it is open.
    NodoMenu& n = editor_->Nodo(x);
    bool conHijos = false;
    // Deleted nodes can remain among the children with vivo off, so the size of hijos would not
    // tell whether the option still has a submenu.
    for (int h : n.hijos) conHijos = conHijos || editor_->Nodos()[size_t(h)].vivo;
    FrmCatMenuConfigura d(this);
    // The internal name can be edited only by the maintenance user, and only for an option without
    // living children that is not under a quick-start bar.
    d.Muestra(n, EsUsuarioMantenimiento() && !editor_->BajoBarraInicio(x) && !conHijos);
    d.exec();
    if (!d.Aplicar()) return;
    d.Aplica(n);
    editor_->MarcaCambio();
    PintaItem(Tree_MenuArbol_->currentItem());
    MuestraDetalles();
    ActualizaControles();
}

// Creates an empty bar of the chosen kind at the end of the tree and selects it. The enabled state
// of the controls stands for the permission, so ActualizaControles must have run before.
void FrmCatMenu::CrearBarra()
{
    const bool inicio = OpcBarraInicio_->isChecked();
    if (!Btn_CrearBarra_->isEnabled() || (inicio ? !OpcBarraInicio_->isEnabled() : !OpcBarraMenu_->isEnabled())) return;
    const int x = editor_->CreaBarra(inicio);
    cargando_ = true;
    QTreeWidgetItem* item = CreaItem(x, nullptr);
    cargando_ = false;
    ConfiguraNiveles();
    Tree_MenuArbol_->setCurrentItem(item);
    ActualizaControles();
}

// Writes the menu to the database and refreshes what is on screen. Returns true only if it was
// saved; closeEvent relies on that to keep the window open otherwise.
bool FrmCatMenu::Grabar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Takes the appearance from the controls once more, so that the save holds exactly what they
    // show.
    LeeApariencia();
    // Only the maintenance user's save writes the menu file that every company of the
    // installation reads, and only a save that writes it raises the menu's version: a version
    // raised with no file behind it would hide the next program's options from this company.
    const bool compartido = EsUsuarioMantenimiento() && chXMLAutomatico_->isChecked();
    const EditorMenu::Guardado r = editor_->Guarda(gConexionMenu, compartido);
    QApplication::restoreOverrideCursor();
    if (r == EditorMenu::Guardado::CambioAjeno) {
        // Another station has changed the menu meanwhile. Accepting the reload gives up the edits
        // made here, declining keeps them, and in both cases nothing counts as saved.
        if (Pregunta(textos::kMenuCambiadoEnOtraEstacion, windowTitle(), Botones::SiNo) == Respuesta::Si) RefrescaCatMenu();
        return false;
    }
    // After any other failure the window keeps its edits and its changed mark, so the save can be
    // tried again.
    if (r != EditorMenu::Guardado::Guardado) return false;
    // The file is written only after the database has accepted the save. If it cannot be written
    // the user is told, but the save still counts as done.
    if (compartido &&
        ExportaMenusXML(RutaCompletaArchivo(textos::kMenusXML, QString())) == ExportacionMenus::NoSeEscribe)
        Mensaje(textos::kRutaXMLIncorrecta, Icono::Informacion, windowTitle());
    // The open main window takes the new menu at once; without a main window of that type the step
    // is skipped.
    if (auto* v = qobject_cast<QMainWindow*>(VentanaPrincipal())) RecargaMenu(v, gUsuarioID);
    // The launcher's bar gets the new appearance only if that window is open.
    if (QWidget* lanzador = FormaPorNombre(QStringLiteral("frmAdminUsuarios")))
        if (QWidget* barra = lanzador->findChild<QToolBar*>(QStringLiteral("ActiveBar1"))) AplicaApariencia(barra);
    tamanosMarcados_ = false;
    ActualizaControles();
    return true;
}

// Restores one of three things. Colours and font change only the editor and still need "Grabar";
// the other two import the menu file and reload the window.
void FrmCatMenu::Reestablecer()
{
    if (opcColoresyTiposLetra_->isChecked()) {
        if (Pregunta(QStringLiteral("¿Desea reestablecer los colores y tipos de letra predeterminados?"), windowTitle()) != Respuesta::Si)
            return;
        // The default button sizes are not part of this restore, so they are carried over. The
        // rest of the appearance, the automatic export mark included, goes back to its initial
        // values.
        const AparienciaEditor anterior = editor_->apariencia;
        editor_->apariencia = AparienciaEditor{};
        editor_->apariencia.ancho = anterior.ancho;
        editor_->apariencia.alto = anterior.alto;
        CargaApariencia();
        // The list clears its choice, as the restored colours were not picked from it. Setting the
        // index in code does not emit activated.
        cmbCombinacionesPredeterminadas_->setCurrentIndex(-1);
        editor_->MarcaCambio();
        ActualizaControles();
        return;
    }
    const bool agregar = opcAgregarOpciones_->isChecked();
    if (Pregunta(agregar ? QStringLiteral("¿Desea agregar las nuevas opciones de menú?")
                         : QStringLiteral("¿Desea reestablecer la configuración del menú predeterminada?"),
                 windowTitle()) != Respuesta::Si)
        return;
    // Mode 2 adds the new options and mode 1 brings back the default menu. When the import fails,
    // the window and its edits stay as they were.
    if (!ImportaMenusXML(agregar ? 2 : 1)) return;
    if (auto* v = qobject_cast<QMainWindow*>(VentanaPrincipal())) RecargaMenu(v, gUsuarioID);
    // Reads the imported menu, which replaces whatever was being edited here.
    RefrescaCatMenu();
}

// Shows the editor's appearance in the controls. cargando_ is raised for the whole filling, since
// each control set here would otherwise trigger a read of the others before they have their
// values.
void FrmCatMenu::CargaApariencia()
{
    cargando_ = true;
    const AparienciaEditor& a = editor_->apariencia;
    cmbFuentesEstilo_->setCurrentIndex(a.estiloFuente);
    const int fuente = CmbTipoLetra_->findText(a.fuente);
    // A font that is not in the list shows the first entry.
    CmbTipoLetra_->setCurrentIndex(fuente < 0 ? 0 : fuente);
    CmbTipoLetra_->setEnabled(a.estiloFuente == 1);
    chXMLAutomatico_->setChecked(a.xmlAutomatico);
    const int32_t colores[4] = {a.fondo, a.letras, a.resalte, a.sombra};
    for (int i = 0; i < 4; ++i) {
        QPalette p = lblColor_[i]->palette();
        p.setColor(QPalette::Window, ColorPlataforma(colores[i]));
        lblColor_[i]->setPalette(p);
        // Keeps the colour's number on the label next to the painted colour. LeeApariencia does
        // not read it: the colours live in the editor alone.
        lblColor_[i]->setProperty("colorPlataforma", colores[i]);
    }
    txtAncho_->setText(QString::number(a.ancho));
    txtAlto_->setText(QString::number(a.alto));
    cargando_ = false;
    VistaPrevia();
}

// The way back from the controls to the editor, for style, font, export mark and sizes. Colours
// are left out, as CambiaColor and EligeCombinacion write them directly.
void FrmCatMenu::LeeApariencia()
{
    AparienciaEditor& a = editor_->apariencia;
    // Anything but the custom entry, even an empty choice, is stored as the system style.
    a.estiloFuente = cmbFuentesEstilo_->currentIndex() == 1 ? 1 : 0;
    a.fuente = CmbTipoLetra_->currentText();
    a.xmlAutomatico = chXMLAutomatico_->isChecked();
    a.ancho = TextoATamano(txtAncho_->text());
    a.alto = TextoATamano(txtAlto_->text());
}

// Paints the sample bar with the colours from the editor but the font from the list, so both have
// to be up to date before the call.
void FrmCatMenu::VistaPrevia()
{
    const AparienciaEditor& a = editor_->apariencia;
    QPalette p = abVistaPrevia_->palette();
    p.setColor(QPalette::Window, ColorPlataforma(a.fondo));
    p.setColor(QPalette::Button, ColorPlataforma(a.fondo));
    p.setColor(QPalette::WindowText, ColorPlataforma(a.letras));
    p.setColor(QPalette::ButtonText, ColorPlataforma(a.letras));
    p.setColor(QPalette::Light, ColorPlataforma(a.resalte));
    p.setColor(QPalette::Dark, ColorPlataforma(a.sombra));
    abVistaPrevia_->setAutoFillBackground(true);
    abVistaPrevia_->setPalette(p);
    abVistaPrevia_->setFont(QFont(CmbTipoLetra_->currentText()));
}

// Lets the user pick one colour; cual follows the order background, letters, highlight, shadow.
// The choice is stored with red in the low byte: red 255, green 128, blue 0 gives 255 + 128 * 256
// = 33023.
void FrmCatMenu::CambiaColor(int cual)
{
    AparienciaEditor& a = editor_->apariencia;
    int32_t* colores[4] = {&a.fondo, &a.letras, &a.resalte, &a.sombra};
    const QColor actual = ColorPlataforma(*colores[cual]);
    const QColor elegido = QColorDialog::getColor(actual, this);
    // An invalid colour means that the dialog was cancelled. Neither that nor picking the same
    // colour marks a change.
    if (!elegido.isValid() || elegido == actual) return;
    *colores[cual] = ColorAPlataforma(elegido);
    cargando_ = true;
    // Once a colour has been changed by hand, the appearance may no longer match the listed
    // scheme, so the list shows none.
    cmbCombinacionesPredeterminadas_->setCurrentIndex(-1);
    cargando_ = false;
    CargaApariencia();
    editor_->MarcaCambio();
    ActualizaControles();
}

// Asks only when there are unsaved edits. "No" closes without them; Cancel, or a "Sí" whose save
// fails, keeps the window open so that the edits are not lost.
void FrmCatMenu::closeEvent(QCloseEvent* e)
{
    if (editor_->Cambiado()) {
        const Respuesta r = Pregunta(textos::kSeRealizaronCambiosMenu, windowTitle(), Botones::SiNoCancelar);
        if (r == Respuesta::Cancelar || (r == Respuesta::Si && !Grabar())) {
            e->ignore();
            return;
        }
    }
    // Clears the help text, so that no tip of this window remains once it has closed.
    controles::MuestraAyuda(QString());
    e->accept();
}

}  // namespace provexa
