/*
 * Shows the menu rights of one user or one group as a tree of check boxes and writes the changes
 * back. A number typed or searched for goes through CargaSeleccionPermisos, which asks the
 * database what it stands for and, when it has a tree, fills arbol_ and draws it. arbol_ is the
 * model: clicks and bar changes go into it first, RefrescaMarcas copies it back to the widget, and
 * Grabar writes from it. items_ runs parallel to its nodes, cargando_ keeps the program's own
 * changes from counting as clicks, and cambiado_ decides whether closing asks to save.
 */
#include "shell/forms/frm_permisos_menu.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "shell/catalogo_usuarios.h"
#include "shell/forms/arbol_menu.h"
#include "shell/forms/barras_menu.h"
#include "shell/permisos_menu.h"
#include "shell/usuarios.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/deslizador_nivel.h"
#include "ui/forms/localizar.h"

namespace provexa {

using controles::sText;

namespace {

const QString kTitulo = QStringLiteral("Permisos por usuario o por grupo");
// Item data role with the node's index in arbol_->Nodos(), which is also its index in items_. It
// is the one link from a clicked item back to the model.
constexpr int kRolIndice = Qt::UserRole + 1;
const QColor kFondoDescripcion(225, 255, 244);

QPushButton* BotonPermisos(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda = {})
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(ayuda);
    return b;
}

QLabel* Descripcion(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    // A label normally lets its parent show through; without this the background colour set by
    // PintaDescripcion would not be seen.
    l->setAutoFillBackground(true);
    l->setMinimumWidth(220);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// Sets the text and its background together: a found name gets the fixed tint, an empty text the
// tooltip colour of the application, so a cleared label does not look like a loaded one.
void PintaDescripcion(QLabel* l, const QString& texto)
{
    l->setText(texto);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, texto.isEmpty() ? QApplication::palette().color(QPalette::ToolTipBase) : kFondoDescripcion);
    l->setPalette(p);
}

}  // namespace

// The two Crea methods must run first, since the layout and the connections use the widgets they
// make. Data is not read here; the first showEvent puts the window in user mode.
FrmPermisosMenu::FrmPermisosMenu(QWidget* parent) : QWidget(parent), arbol_(std::make_unique<ArbolPermisos>())
{
    setObjectName(QStringLiteral("frmPermisosMenu"));
    setWindowTitle(kTitulo);
    skin_ = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    skin_->setCaption(kTitulo);
    CreaSeleccion();
    CreaNivelesYArbol();
    ColocaControles();
    ConectaSeleccion();
    ConectaArbolYBotones();
    resize(760, 560);
}

// Defined here, where ArbolPermisos is a complete type, as its deletion through arbol_ requires.
FrmPermisosMenu::~FrmPermisosMenu() = default;

// Whose rights the window shows: a user or a group, each by its number.
void FrmPermisosMenu::CreaSeleccion()
{
    // Both radio buttons have the same parent, so Qt keeps them exclusive by itself. Their state
    // is the window's mode: loading, searching and saving read it again each time.
    opcUsuarios_ = new QRadioButton(QStringLiteral("Otorgar permisos por usuario"), this);
    opcUsuarios_->setObjectName(QStringLiteral("opcUsuarios"));
    opcGrupos_ = new QRadioButton(QStringLiteral("Otorgar permisos por grupo"), this);
    opcGrupos_->setObjectName(QStringLiteral("opcGrupos"));
    Txt_Usuario_ = ui::Campo(this, QStringLiteral("Txt_Usuario"), sText::Numero,
                             QStringLiteral("Número del usuario, <F3> para buscar"), 5);
    txtGrupos_ = ui::Campo(this, QStringLiteral("txtGrupos"), sText::Numero,
                           QStringLiteral("Número del grupo, <F3> para buscar"), 5);
    btnUsuario_ = BotonPermisos(this, "btnUsuario", QStringLiteral("..."), QStringLiteral("Seleccionar usuario"));
    btnGrupo_ = BotonPermisos(this, "btnGrupo", QStringLiteral("..."), QStringLiteral("Seleccionar grupo"));
    lblUsuarioDescripcion_ = Descripcion(this, "lblUsuarioDescripcion");
    lblGrupoDescripcion_ = Descripcion(this, "lblGrupoDescripcion");
    lblSu_ = new QLabel(this);
    lblSu_->setObjectName(QStringLiteral("lblSu"));
    Ch_SeleccionSubMenus_ =
        new QCheckBox(QStringLiteral("Selecciona todos los submenus al seleccionar una opcion de menú"), this);
    Ch_SeleccionSubMenus_->setObjectName(QStringLiteral("Ch_SeleccionSubMenus"));
}

// The level slider, the quick-start bar's buttons, the progress, the save and the tree.
void FrmPermisosMenu::CreaNivelesYArbol()
{
    slNivel_ = new ui::DeslizadorNivel(this);
    slNivel_->setObjectName(QStringLiteral("slNivel"));
    slNivel_->setToolTip(QStringLiteral("Seleccionar el número de niveles a mostrar"));
    slNivel_->setOrientation(0);
    slNivel_->setMinimumWidth(140);
    btnNivelAnterior_ = BotonPermisos(this, "btnNivelAnterior", QStringLiteral("<"));
    btnNivelSiguiente_ = BotonPermisos(this, "btnNivelSiguiente", QStringLiteral(">"));
    lblMostrar_ = new QLabel(QStringLiteral("Mostrar:"), this);
    lblNivel_ = new QLabel(this);
    lblNivel_->setObjectName(QStringLiteral("lblNivel"));
    btnOcultar_ = BotonPermisos(this, "btnOcultar", QStringLiteral("&Ocultar"), QStringLiteral("Ocultar barra de inicio rápido"));
    btnMostrar_ = BotonPermisos(this, "btnMostrar", QStringLiteral("&Mostrar"), QStringLiteral("Mostrar barra de inicio rápido"));
    PBMenu_ = new QProgressBar(this);
    PBMenu_->setObjectName(QStringLiteral("PBMenu"));
    PBMenu_->setTextVisible(false);
    PBMenu_->setMaximumHeight(10);
    Btn_Grabar_ = BotonPermisos(this, "Btn_Grabar", QStringLiteral("&Actualizar permisos"), QStringLiteral("Actualizar permisos"));
    Btn_Salir_ = BotonPermisos(this, "Btn_Salir", QStringLiteral("&Salir"));
    Tree_MenuArbol_ = new QTreeWidget(this);
    Tree_MenuArbol_->setObjectName(QStringLiteral("Tree_MenuArbol"));
    Tree_MenuArbol_->setHeaderHidden(true);
    Tree_MenuArbol_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Makes the tree emit customContextMenuRequested, on which MenuEmergente depends.
    Tree_MenuArbol_->setContextMenuPolicy(Qt::CustomContextMenu);
}

void FrmPermisosMenu::ColocaControles()
{
    auto* quien = new QGridLayout;
    quien->addWidget(opcUsuarios_, 0, 0, 1, 4);
    quien->addWidget(new QLabel(QStringLiteral("Usuario:"), this), 1, 0);
    quien->addWidget(Txt_Usuario_, 1, 1);
    quien->addWidget(btnUsuario_, 1, 2);
    quien->addWidget(lblUsuarioDescripcion_, 1, 3);
    quien->addWidget(opcGrupos_, 2, 0, 1, 4);
    quien->addWidget(new QLabel(QStringLiteral("Grupo:"), this), 3, 0);
    quien->addWidget(txtGrupos_, 3, 1);
    quien->addWidget(btnGrupo_, 3, 2);
    quien->addWidget(lblGrupoDescripcion_, 3, 3);
    quien->setColumnStretch(3, 1);
    auto* barra = new QGroupBox(QStringLiteral("Barra"), this);
    auto* lb = new QHBoxLayout(barra);
    lb->addWidget(btnOcultar_);
    lb->addWidget(btnMostrar_);
    auto* niveles = new QHBoxLayout;
    niveles->addWidget(lblMostrar_);
    niveles->addWidget(btnNivelAnterior_);
    niveles->addWidget(slNivel_);
    niveles->addWidget(btnNivelSiguiente_);
    niveles->addWidget(lblNivel_);
    niveles->addStretch();
    niveles->addWidget(barra);
    auto* pie = new QHBoxLayout;
    pie->addWidget(PBMenu_, 1);
    pie->addWidget(Btn_Grabar_);
    pie->addWidget(Btn_Salir_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(skin_);
    raiz->addLayout(quien);
    raiz->addWidget(lblSu_);
    raiz->addWidget(Ch_SeleccionSubMenus_);
    raiz->addLayout(niveles);
    // The stretch gives spare height to the tree.
    raiz->addWidget(Tree_MenuArbol_, 1);
    raiz->addLayout(pie);
}

void FrmPermisosMenu::ConectaSeleccion()
{
    // Uses clicked, which setChecked does not emit, so CambiaModoPermisos can check the button
    // itself without coming back here. The switch empties the tree, hence nothing is left to save.
    connect(opcUsuarios_, &QRadioButton::clicked, this, [this] {
        CambiaModoPermisos(false);
        cambiado_ = false;
        Btn_Grabar_->setEnabled(false);
    });
    connect(opcGrupos_, &QRadioButton::clicked, this, [this] {
        CambiaModoPermisos(true);
        cambiado_ = false;
        Btn_Grabar_->setEnabled(false);
    });
    for (sText* t : {Txt_Usuario_, txtGrupos_}) {
        // textEdited comes from the user's typing, not from text set by the program. From the
        // first changed digit the tree no longer belongs to the number shown, so tree and
        // description are cleared until Enter loads the new one.
        connect(t, &QLineEdit::textEdited, this, [this, t] {
            PintaDescripcion(t == Txt_Usuario_ ? lblUsuarioDescripcion_ : lblGrupoDescripcion_, QString());
            ReiniciaPantallaPermisos();
            cambiado_ = false;
            Btn_Grabar_->setEnabled(false);
        });
        connect(t, &QLineEdit::returnPressed, this, [this, t] {
            if (t->text().trimmed().isEmpty()) return;
            CargaSeleccionPermisos(t->text().toLong());
            // The marks have just come from the database, so they do not count as changes.
            cambiado_ = false;
            Btn_Grabar_->setEnabled(false);
        });
        connect(t, &sText::KeyDown, this, [this](int* tecla, int) {
            // The search follows the radio buttons, not the field that sent the key; both agree
            // because the other mode's field is disabled.
            if (*tecla == 0x72) {  // F3
                *tecla = 0;
                Busca();
            }
        });
    }
    connect(btnUsuario_, &QPushButton::clicked, this, &FrmPermisosMenu::Busca);
    connect(btnGrupo_, &QPushButton::clicked, this, &FrmPermisosMenu::Busca);
}

void FrmPermisosMenu::ConectaArbolYBotones()
{
    connect(Tree_MenuArbol_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        // itemChanged is also emitted when code sets a text, a mark or a colour. Without this test
        // the repaint in RefrescaMarcas would come back here as clicks.
        if (cargando_) return;
        const int x = item->data(0, kRolIndice).toInt();
        arbol_->Marca(x, item->checkState(0) == Qt::Checked, Ch_SeleccionSubMenus_->isChecked());
        // With the submenu box checked one click may alter further nodes, so the marks are all
        // copied again from the model, not just the clicked one.
        RefrescaMarcas();
        Cambia();
    });
    connect(Tree_MenuArbol_, &QTreeWidget::currentItemChanged, this, &FrmPermisosMenu::ActualizaOpcionesBarra);
    connect(Tree_MenuArbol_, &QWidget::customContextMenuRequested, this, &FrmPermisosMenu::MenuEmergente);
    connect(btnOcultar_, &QPushButton::clicked, this, [this] { OcultaBarra(true); });
    connect(btnMostrar_, &QPushButton::clicked, this, [this] { OcultaBarra(false); });
    connect(slNivel_, &ui::DeslizadorNivel::ValueChanged, this, [this] { CambiaNivel(slNivel_->value()); });
    connect(btnNivelAnterior_, &QPushButton::clicked, this, [this] {
        if (slNivel_->value() > slNivel_->min()) slNivel_->setValue(slNivel_->value() - 1);
        // Called even at the end of the range, where the value does not move: pressing the button
        // there applies the same level again, for instance after the user folded branches by hand.
        CambiaNivel(slNivel_->value());
    });
    connect(btnNivelSiguiente_, &QPushButton::clicked, this, [this] {
        if (slNivel_->value() < slNivel_->max()) slNivel_->setValue(slNivel_->value() + 1);
        CambiaNivel(slNivel_->value());
    });
    connect(Btn_Grabar_, &QPushButton::clicked, this, &FrmPermisosMenu::Grabar);
    // Goes through closeEvent, so unsaved changes are asked about here just as with the window's
    // own close box.
    connect(Btn_Salir_, &QPushButton::clicked, this, &QWidget::close);
}

// The tree's pop-up menu: hide or show the chosen option's quick-start bar.
void FrmPermisosMenu::MenuEmergente(const QPoint& p)
{
    if (!Tree_MenuArbol_->currentItem()) return;
    // The pop-up copies the enabled state of the two buttons, so that state is brought up to date
    // for the current item first.
    ActualizaOpcionesBarra();
    QMenu m(this);
    QAction* ocultar = m.addAction(QStringLiteral("Ocultar barra de inicio rápido"));
    ocultar->setObjectName(QStringLiteral("OcultarBarraInicioRapido"));
    ocultar->setEnabled(btnOcultar_->isEnabled());
    QAction* mostrar = m.addAction(QStringLiteral("&Mostrar barra de inicio rápido"));
    mostrar->setObjectName(QStringLiteral("MostrarBarraInicioRapido"));
    mostrar->setEnabled(btnMostrar_->isEnabled());
    // The position arrives in viewport coordinates. A dismissed menu returns null, which matches
    // neither action.
    QAction* elegida = m.exec(Tree_MenuArbol_->viewport()->mapToGlobal(p));
    if (elegida == ocultar) OcultaBarra(true);
    else if (elegida == mostrar) OcultaBarra(false);
}

void FrmPermisosMenu::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A show event comes again whenever the window is hidden and shown. The set-up runs just the
    // first time; repeating it would empty a tree the user is working on.
    if (!abierta_) {
        abierta_ = true;
        CentraForma(this);
        btnOcultar_->setEnabled(false);
        btnMostrar_->setEnabled(false);
        ReiniciaPantallaPermisos();
        opcUsuarios_->setChecked(true);
        CambiaModoPermisos(false);
        Btn_Grabar_->setEnabled(false);
    }
    if (Txt_Usuario_->isEnabled()) PonFoco(Txt_Usuario_);
    else PonFoco(txtGrupos_);
}

// Enables one side and clears the other: with porGrupo true the user number and name are wiped and
// the group field opens. The tree is emptied in both directions, since it belonged to the earlier
// choice.
void FrmPermisosMenu::CambiaModoPermisos(bool porGrupo)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Txt_Usuario_, btnUsuario_}) w->setEnabled(!porGrupo);
    for (QWidget* w : std::initializer_list<QWidget*>{txtGrupos_, btnGrupo_}) w->setEnabled(porGrupo);
    (porGrupo ? Txt_Usuario_ : txtGrupos_)->clear();
    PintaDescripcion(porGrupo ? lblUsuarioDescripcion_ : lblGrupoDescripcion_, QString());
    (porGrupo ? opcGrupos_ : opcUsuarios_)->setChecked(true);
    ReiniciaPantallaPermisos();
    // Must follow the enabling above, because a disabled field cannot take the focus.
    PonFoco(porGrupo ? txtGrupos_ : Txt_Usuario_);
}

// Empties view and model together and hides the administrator notice. It leaves cambiado_ alone:
// the callers reset it along with the save button.
void FrmPermisosMenu::ReiniciaPantallaPermisos()
{
    btnNivelAnterior_->setEnabled(false);
    btnNivelSiguiente_->setEnabled(false);
    btnOcultar_->setEnabled(false);
    btnMostrar_->setEnabled(false);
    cargando_ = true;
    Tree_MenuArbol_->clear();
    // clear() has deleted the items, so the pointers kept here would dangle.
    items_.clear();
    cargando_ = false;
    arbol_->Limpia();
    lblSu_->hide();
    ConfiguraNiveles(0);
}

// Fits the slider to the depth of the tree. A maximo of 0 disables it and hides the legend; with 3
// it runs from 0 to 3 and starts at 3, which matches the fully expanded tree MuestraArbol shows.
void FrmPermisosMenu::ConfiguraNiveles(int maximo)
{
    if (maximo == 0) {
        slNivel_->setMin(0);
        slNivel_->setMax(1);
        slNivel_->setEnabled(false);
        lblMostrar_->hide();
        lblNivel_->hide();
        return;
    }
    slNivel_->setMin(0);
    slNivel_->setMax(maximo);
    slNivel_->setValue(maximo);
    slNivel_->setEnabled(true);
    slNivel_->show();
    lblMostrar_->show();
    lblNivel_->show();
    lblNivel_->setText(LeyendaNivel(maximo, maximo));
}

// Loads the user or group with this number, according to the mode. Each outcome sets the whole
// screen, except a failed lookup, which leaves it as it was and shows no message here.
void FrmPermisosMenu::CargaSeleccionPermisos(long numero)
{
    const bool porGrupo = opcGrupos_->isChecked();
    const SeleccionPermisos s = porGrupo ? SeleccionaGrupo(gConexion, numero) : SeleccionaUsuario(gConexion, numero);
    QLabel* descripcion = porGrupo ? lblGrupoDescripcion_ : lblUsuarioDescripcion_;
    using T = SeleccionPermisos::Tipo;
    switch (s.tipo) {
    case T::Fallo:
        return;
    case T::NoExiste:
        // Coming from the search, the labels may still hold the name of an earlier choice; both
        // are cleared before the message appears.
        PintaDescripcion(lblUsuarioDescripcion_, QString());
        PintaDescripcion(lblGrupoDescripcion_, QString());
        ReiniciaPantallaPermisos();
        Mensaje(porGrupo ? textos::kGrupoNoExiste : textos::kUsuarioNoExiste, Icono::Critico, windowTitle());
        return;
    case T::SinMiembros:
        PintaDescripcion(lblUsuarioDescripcion_, QString());
        PintaDescripcion(lblGrupoDescripcion_, QString());
        ReiniciaPantallaPermisos();
        Mensaje(textos::kGrupoSinUsuarios, Icono::Critico, windowTitle());
        return;
    case T::UsuarioAdministrador:
    case T::GrupoAdministradores:
        // Has to come before lblSu_ is shown, because it hides that label. An administrator gets
        // this notice in place of a tree, so there is nothing to mark.
        ReiniciaPantallaPermisos();
        PintaDescripcion(descripcion, s.descripcion);
        lblSu_->setText(s.tipo == T::UsuarioAdministrador ? textos::kUsuarioAdministrador : textos::kGrupoAdministradores);
        lblSu_->show();
        return;
    case T::Arbol:
        PintaDescripcion(descripcion, s.descripcion);
        ReiniciaPantallaPermisos();
        // Takes usuarioArbol instead of numero, which in group mode is a group's number. When the
        // load fails the name stays and the tree remains empty.
        if (arbol_->Carga(gConexion, s.usuarioArbol, s.administrador)) MuestraArbol();
        return;
    }
}

void FrmPermisosMenu::MuestraArbol()
{
    if (arbol_->Vacio()) return;
    btnNivelAnterior_->setEnabled(true);
    btnNivelSiguiente_->setEnabled(true);
    // Runs while the tree is still empty, so a ValueChanged set off here stops at the empty test
    // in CambiaNivel.
    ConfiguraNiveles(arbol_->MaxNivel());
    // Filling the texts and data below emits itemChanged for items already in the tree.
    cargando_ = true;
    Tree_MenuArbol_->hide();
    Tree_MenuArbol_->clear();
    const std::vector<NodoPermiso>& nodos = arbol_->Nodos();
    items_.assign(nodos.size(), nullptr);
    // The order must give a parent before its children: a node with padre 2 is created under
    // items_[2], and if that were still null the new item would belong to no tree.
    for (int i : arbol_->OrdenArbol()) {
        const NodoPermiso& n = nodos[size_t(i)];
        QTreeWidgetItem* item = n.padre < 0 ? new QTreeWidgetItem(Tree_MenuArbol_) : new QTreeWidgetItem(items_[size_t(n.padre)]);
        item->setText(0, n.nombre);
        item->setData(0, kRolIndice, i);
        if (n.padre < 0)
            item->setData(0, kRolEtiqueta, n.barraInicio ? textos::kBarraInicioRapido : textos::kBarraMenu);
        // Automatic tristate is off so that Qt does not work out a parent's mark from its
        // children; the marks are decided by arbol_ alone.
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
        items_[size_t(i)] = item;
    }
    cargando_ = false;
    RefrescaMarcas();
    Tree_MenuArbol_->expandAll();
    Tree_MenuArbol_->show();
    PonFoco(Tree_MenuArbol_);
    if (Tree_MenuArbol_->topLevelItemCount()) Tree_MenuArbol_->scrollToItem(Tree_MenuArbol_->topLevelItem(0));
}

// Copies marks and colours from the model to the items. It does not change the model, so it can be
// called after any change to it.
void FrmPermisosMenu::RefrescaMarcas()
{
    cargando_ = true;
    const QColor gris = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    const QColor normal = QApplication::palette().color(QPalette::ButtonText);
    for (size_t i = 0; i < items_.size(); ++i) {
        // A node that OrdenArbol did not give has no item.
        if (!items_[i]) continue;
        items_[i]->setCheckState(0, arbol_->Nodos()[i].marcado ? Qt::Checked : Qt::Unchecked);
    }
    // A hidden quick-start bar and everything beneath it show greyed.
    for (size_t i = 0; i < items_.size(); ++i) {
        // Just the roots are asked whether they are hidden; their colour is then carried down to
        // the whole branch.
        if (!items_[i] || arbol_->Nodos()[i].padre >= 0) continue;
        const QColor color = arbol_->BarraOculta(int(i)) ? gris : normal;
        // Held in a std::function so that the lambda can call itself for the children.
        std::function<void(QTreeWidgetItem*)> pinta = [&](QTreeWidgetItem* it) {
            it->setForeground(0, color);
            for (int h = 0; h < it->childCount(); ++h) pinta(it->child(h));
        };
        pinta(items_[i]);
    }
    // Set to false, not back to its earlier value: a caller that still needs the guard after this
    // call must set it again.
    cargando_ = false;
}

// Null when the option is not in the model or the tree has not been built, as items_ is then
// empty.
QTreeWidgetItem* FrmPermisosMenu::NodoDeOpcion(int32_t opcion) const
{
    const int i = arbol_->IndiceDeOpcion(opcion);
    return i < 0 || size_t(i) >= items_.size() ? nullptr : items_[size_t(i)];
}

// At most one button is enabled: hide for a visible quick-start bar, show for a hidden one. With
// no current item, or one that is not such a bar, both are off.
void FrmPermisosMenu::ActualizaOpcionesBarra()
{
    QTreeWidgetItem* item = Tree_MenuArbol_->currentItem();
    const bool barra = item && EsNodoBarraInicio(item);
    const bool oculta = barra && arbol_->BarraOculta(item->data(0, kRolIndice).toInt());
    btnOcultar_->setEnabled(barra && !oculta);
    btnMostrar_->setEnabled(barra && oculta);
}

// The model changes first, because the repaint and the buttons read their state from it. After
// hiding a bar its branch turns grey and the enabled button changes from hide to show.
void FrmPermisosMenu::OcultaBarra(bool oculta)
{
    QTreeWidgetItem* item = Tree_MenuArbol_->currentItem();
    if (!item || !EsNodoBarraInicio(item)) return;
    arbol_->OcultaBarra(item->data(0, kRolIndice).toInt(), oculta);
    RefrescaMarcas();
    ActualizaOpcionesBarra();
    Cambia();
}

void FrmPermisosMenu::CambiaNivel(int nivel)
{
    lblNivel_->setText(LeyendaNivel(nivel, slNivel_->max()));
    // The legend above is updated even without a tree, but there is nothing to expand.
    if (Tree_MenuArbol_->topLevelItemCount() == 0) return;
    Tree_MenuArbol_->hide();
    ExpandeArbolNivel(Tree_MenuArbol_->topLevelItem(0), 0, nivel, Tree_MenuArbol_);
    Tree_MenuArbol_->show();
}

void FrmPermisosMenu::Busca()
{
    const bool porGrupo = opcGrupos_->isChecked();
    ui::Localizar d(this);
    d.FldClasiF = true;
    d.FldTipoDB = false;
    d.FldEnca = porGrupo ? QStringLiteral("Catálogo de Grupos") : QStringLiteral("Catálogo de Usuarios");
    d.DabaseName = porGrupo ? gTablasMenu.Grupos : gTablasMenu.Usuarios;
    d.FldName = porGrupo ? QStringLiteral("Grupo_Nombre") : QStringLiteral("Usuario_Nombre");
    d.FldCve = porGrupo ? QStringLiteral("Grupo_ID") : QStringLiteral("Usuario_ID");
    d.FldCveMaxLen = 4;
    d.FldSCveMaxLen = 0;
    d.FldFind = 1;
    // Preset to 0 so that leaving the search without a choice fails the test for a positive code
    // below: field and tree stay as they are and just the focus returns.
    d.CodigoSalida = 0;
    d.exec();
    sText* campo = porGrupo ? txtGrupos_ : Txt_Usuario_;
    const long codigo = d.CodigoSalida.toLongLong();
    if (codigo > 0) {
        campo->setText(QVariant::fromValue(qlonglong(codigo)));
        // Setting the text does not act as Enter, so the load is called directly.
        CargaSeleccionPermisos(codigo);
        cambiado_ = false;
        Btn_Grabar_->setEnabled(false);
    }
    PonFoco(campo);
}

// Writes the marks of arbol_ for the chosen user or group. True means they were written;
// closeEvent relies on false to keep the window open.
bool FrmPermisosMenu::Grabar()
{
    if (arbol_->Vacio()) return false;
    bool escrito = false;
    if (opcUsuarios_->isChecked()) {
        const long u = Txt_Usuario_->text().toLong();
        // Read again at the moment of saving, since the user may have been removed or put in a
        // group after the tree was loaded.
        const SeleccionPermisos s = SeleccionaUsuario(gConexion, u);
        if (s.tipo == SeleccionPermisos::Tipo::NoExiste || s.tipo == SeleccionPermisos::Tipo::Fallo) return false;
        bool sacar = false;
        // Saving rights of their own takes the user out of the group, so it is asked first.
        // Accepting sets sacar for the write below; any other answer ends the save with nothing
        // written.
        if (s.grupo != 0) {
            QString grupo;
            LeeGrupo(gConexion, s.grupo, &grupo, nullptr);
            if (Pregunta(textos::UsuarioDejaGrupo(grupo), windowTitle(), Botones::AceptarCancelar) != Respuesta::Aceptar)
                return false;
            sacar = true;
        }
        escrito = EscribeDerechosUsuario(gConexion, u, *arbol_, sacar);
        // Users who change their own rights see the result at once: the main window's menu is
        // rebuilt, with its progress in this window's bar. The cast gives null when no main window
        // is registered, and the rebuild is skipped.
        if (escrito && u == gUsuarioID)
            if (auto* v = qobject_cast<QMainWindow*>(VentanaPrincipal())) RecargaMenu(v, gUsuarioID, PBMenu_);
    } else {
        const long g = txtGrupos_->text().toLong();
        bool ok = false;
        bool administradores = false;
        if (!LeeGrupo(gConexion, g, nullptr, &administradores, &ok)) return false;
        // The administrators' group is refused before anything is written.
        if (administradores) {
            Mensaje(textos::kPermisosGrupoAdministradores, Icono::Critico, windowTitle());
            return false;
        }
        // Membership is checked again here, as the group may have lost its last member since it
        // was loaded.
        if (MiembrosDeGrupo(gConexion, g).empty()) {
            Mensaje(textos::kGrupoSinUsuarios, Icono::Critico, windowTitle());
            return false;
        }
        escrito = EscribeDerechosGrupo(gConexion, g, *arbol_);
        if (escrito && EsGrupoAdministrador(g) == 2)
            if (auto* v = qobject_cast<QMainWindow*>(VentanaPrincipal())) RecargaMenu(v, gUsuarioID, PBMenu_);
    }
    // A failed write keeps cambiado_ set and the button enabled, so the user can try again and
    // closing still asks.
    if (!escrito) return false;
    cambiado_ = false;
    Btn_Grabar_->setEnabled(false);
    return true;
}

// Called after a user's change to the model, never by the loading code, which resets the same two
// states.
void FrmPermisosMenu::Cambia()
{
    cambiado_ = true;
    Btn_Grabar_->setEnabled(true);
}

void FrmPermisosMenu::closeEvent(QCloseEvent* e)
{
    if (cambiado_) {
        const Respuesta r = Pregunta(textos::kSeRealizaronCambios, windowTitle(), Botones::SiNoCancelar);
        // Yes closes only if the save succeeds, No drops the changes, Cancel stays. A refusal here
        // also stops frmMAIN from closing, since CierraFormasDeTrabajo ends at the first form that
        // does not close.
        if (r == Respuesta::Cancelar || (r == Respuesta::Si && !Grabar())) {
            e->ignore();
            return;
        }
    }
    // Clears the help line, which would otherwise keep the text of a field of this closed window.
    controles::MuestraAyuda(QString());
    e->accept();
}

}  // namespace provexa
