/*
 * Edits which users belong to which group and which groups hold administrator privileges. The tree
 * has groups at the top level and their members below them, and the list beside it holds the users
 * without a group, so moving a user means deleting the item on one side and creating it on the
 * other. These edits live only in the widgets, with cambiado_ marking them as pending, until
 * Grabar collects the whole state and stores it. Actualizar and closeEvent offer to save pending
 * edits before dropping them. Group 1 and user 1 get special protection in the individual
 * operations.
 */
#include "shell/forms/frm_cat_grupos_usuarios.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/newskin.h"
#include "platform/dialogs/dialogos.h"
#include "shell/catalogo_usuarios.h"
#include "shell/forms/ayuda_foco.h"
#include "shell/forms/barras_menu.h"
#include "shell/grupos_usuarios.h"
#include "shell/usuarios.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa {

namespace {

const QString kTitulo = QStringLiteral("Catálogo de grupos de usuarios");
constexpr int kRolNumero = Qt::UserRole;       // the group's or the user's number
constexpr int kRolMarca = Qt::UserRole + 1;    // a group's plain marker


// The level in the tree is what tells a group from a user: both keep their number in the same
// role, so group 3 and user 3 differ only by having a parent or not. Null counts as neither.
bool EsNodoGrupo(const QTreeWidgetItem* n) { return n && !n->parent(); }
long Numero(const QTreeWidgetItem* n) { return n ? n->data(0, kRolNumero).toLongLong() : 0; }
bool TieneMarcaAdministrador(const QTreeWidgetItem* n) { return n && n->data(0, kRolMarca).toString() == kMarcaAdministradores; }

// Reads the marker stored in the item, so it has to run after kRolMarca is set.
void PonImagen(QTreeWidgetItem* n)
{
    // The privilege shows in the group's tool tip and in bold.
    QFont f = n->font(0);
    f.setBold(TieneMarcaAdministrador(n));
    n->setFont(0, f);
    n->setToolTip(0, TieneMarcaAdministrador(n) ? QStringLiteral("SU") : QStringLiteral("GRUPO"));
}

}  // namespace

FrmCatGruposUsuarios::FrmCatGruposUsuarios(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCatGruposUsuarios"));
    setWindowTitle(kTitulo);
    auto* skin = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    skin->setCaption(kTitulo);

    TreeGrupos_ = new QTreeWidget(this);
    TreeGrupos_->setObjectName(QStringLiteral("TreeGrupos"));
    TreeGrupos_->setHeaderHidden(true);
    TreeGrupos_->setToolTip(QStringLiteral("Lista de grupos"));
    TreeGrupos_->setStatusTip(TreeGrupos_->toolTip());
    TreeGrupos_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Nothing starts an edit by itself; names are edited only through the editItem calls, which
    // keeps group 1 and the users out of reach of a stray key or click.
    TreeGrupos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListUsuarios_ = new QListWidget(this);
    ListUsuarios_->setObjectName(QStringLiteral("ListUsuarios"));
    // Several users can be selected and moved into a group in one go.
    ListUsuarios_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListUsuarios_->setToolTip(QStringLiteral("Lista de usuarios"));
    ListUsuarios_->setStatusTip(ListUsuarios_->toolTip());
    btnCrearGrupo_ = ui::BotonConAyuda(this, "btnCrearGrupo", QStringLiteral("  &Crear"), QStringLiteral("Crear nuevo grupo"));
    btnEliminarGrupo_ = ui::BotonConAyuda(this, "btnEliminarGrupo", QStringLiteral("&Eliminar"), QStringLiteral("Eliminar grupo seleccionado"));
    btnEstablecerPrivilegiosAdmon_ = ui::BotonConAyuda(this, "btnEstablecerPrivilegiosAdmon", QStringLiteral("&Otorgar"),
                                           QStringLiteral("Otorgar privilegios de administrador al grupo seleccionado"));
    btnQuitarPrivilegiosAdmon_ = ui::BotonConAyuda(this, "btnQuitarPrivilegiosAdmon", QStringLiteral("   &Quitar"),
                                       QStringLiteral("Quitar privilegios de administrador al grupo seleccionado"));
    btnAgregarUsuario_ = ui::BotonConAyuda(this, "btnAgregarUsuario", QStringLiteral("Agregar >"),
                               QStringLiteral("Agregar usuarios seleccionados al grupo seleccionado"));
    btnQuitarUsuario_ = ui::BotonConAyuda(this, "btnQuitarUsuario", QStringLiteral("< Quitar"),
                              QStringLiteral("Quitar del grupo al usuario seleccionado"));
    btnActualizar_ = ui::BotonConAyuda(this, "btnActualizar", QStringLiteral("&Actualizar"),
                           QStringLiteral("Actualizar en pantalla las listas de usuarios y grupos con la información mas reciente"));
    Btn_Grabar_ = ui::BotonConAyuda(this, "Btn_Grabar", QStringLiteral("&Grabar"));
    Btn_Salir_ = ui::BotonConAyuda(this, "Btn_Salir", QStringLiteral("&Salir"));
    PBMenu_ = new QProgressBar(this);
    PBMenu_->setObjectName(QStringLiteral("PBMenu"));
    PBMenu_->setTextVisible(false);
    PBMenu_->setMaximumHeight(10);

    auto* grupos = new QGroupBox(QStringLiteral("Grupos"), this);
    auto* lg = new QHBoxLayout(grupos);
    lg->addWidget(btnCrearGrupo_);
    lg->addWidget(btnEliminarGrupo_);
    auto* privilegios = new QGroupBox(QStringLiteral("Privilegios de administrador"), this);
    auto* lp = new QHBoxLayout(privilegios);
    lp->addWidget(btnEstablecerPrivilegiosAdmon_);
    lp->addWidget(btnQuitarPrivilegiosAdmon_);

    auto* centro = new QVBoxLayout;
    centro->addStretch();
    centro->addWidget(btnAgregarUsuario_);
    centro->addWidget(btnQuitarUsuario_);
    centro->addStretch();
    auto* usuarios = new QVBoxLayout;
    usuarios->addWidget(new QLabel(QStringLiteral("Usuarios"), this));
    usuarios->addWidget(ListUsuarios_, 1);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(TreeGrupos_, 3);
    cuerpo->addLayout(centro);
    cuerpo->addLayout(usuarios, 2);
    auto* marcos = new QHBoxLayout;
    marcos->addWidget(grupos);
    marcos->addWidget(privilegios);
    marcos->addStretch();
    auto* pie = new QHBoxLayout;
    pie->addWidget(PBMenu_, 1);
    pie->addWidget(btnActualizar_);
    pie->addWidget(Btn_Grabar_);
    pie->addWidget(Btn_Salir_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(skin);
    raiz->addLayout(marcos);
    raiz->addLayout(cuerpo, 1);
    raiz->addLayout(pie);

    connect(btnCrearGrupo_, &QPushButton::clicked, this, &FrmCatGruposUsuarios::CrearGrupo);
    connect(btnEliminarGrupo_, &QPushButton::clicked, this, &FrmCatGruposUsuarios::EliminarGrupo);
    connect(btnEstablecerPrivilegiosAdmon_, &QPushButton::clicked, this, [this] { EstablecerPrivilegios(true); });
    connect(btnQuitarPrivilegiosAdmon_, &QPushButton::clicked, this, [this] { EstablecerPrivilegios(false); });
    connect(btnAgregarUsuario_, &QPushButton::clicked, this, &FrmCatGruposUsuarios::AgregarUsuarios);
    connect(btnQuitarUsuario_, &QPushButton::clicked, this, &FrmCatGruposUsuarios::QuitarUsuario);
    connect(btnActualizar_, &QPushButton::clicked, this, &FrmCatGruposUsuarios::Actualizar);
    connect(Btn_Grabar_, &QPushButton::clicked, this, &FrmCatGruposUsuarios::Grabar);
    connect(Btn_Salir_, &QPushButton::clicked, this, &QWidget::close);
    connect(TreeGrupos_, &QTreeWidget::currentItemChanged, this, &FrmCatGruposUsuarios::ActualizaBotonesGrupos);
    connect(ListUsuarios_, &QListWidget::itemSelectionChanged, this, &FrmCatGruposUsuarios::ActualizaBotonesGrupos);
    // Fires for a finished rename but also for every setData, font or tool tip set on an item
    // already in the tree. cargando_ silences it while the code itself fills the tree, which would
    // otherwise count as a user's change; member items are ignored because the methods that move
    // them call Cambia themselves.
    connect(TreeGrupos_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* n) {
        if (cargando_ || !EsNodoGrupo(n)) return;
        Cambia();
    });
    connect(TreeGrupos_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* n) {
        if (EsNodoGrupo(n) && Numero(n) != 1) TreeGrupos_->editItem(n);
    });
    connect(TreeGrupos_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (TreeGrupos_->topLevelItemCount() == 0) return;
        QTreeWidgetItem* n = NodoActual();
        QMenu m(this);
        QAction* renombrar = m.addAction(QStringLiteral("&Renombrar"));
        QAction* eliminar = m.addAction(QStringLiteral("&Eliminar grupo"));
        m.addSeparator();
        QAction* otorgar = m.addAction(QStringLiteral("&Establecer privilegios de grupo de administradores"));
        QAction* quitar = m.addAction(QStringLiteral("&Quitar privilegios de grupo de administradores"));
        // Renaming needs a group other than 1. Since the entry is disabled for a null node, the
        // editItem call below always gets a real item.
        renombrar->setEnabled(EsNodoGrupo(n) && Numero(n) != 1);
        eliminar->setEnabled(EsNodoGrupo(n));
        otorgar->setEnabled(EsNodoGrupo(n) && !TieneMarcaAdministrador(n));
        quitar->setEnabled(EsNodoGrupo(n) && TieneMarcaAdministrador(n));
        // Dismissing the menu returns null, which matches none of the actions, so nothing happens.
        QAction* elegida = m.exec(TreeGrupos_->viewport()->mapToGlobal(p));
        if (elegida == renombrar) TreeGrupos_->editItem(n);
        else if (elegida == eliminar) EliminarGrupo();
        else if (elegida == otorgar) EstablecerPrivilegios(true);
        else if (elegida == quitar) EstablecerPrivilegios(false);
    });
    // A button, the tree or the list shows its tool tip on the help line when it gets the focus.
    AyudaAlRecibirFoco(this);
    resize(700, 460);
}

void FrmCatGruposUsuarios::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show loads from the database; a later one keeps the tree, the list and any
    // pending edits as they were.
    if (!abierta_) {
        abierta_ = true;
        CentraForma(this);
        cambiado_ = false;
        RecargaGrupos();
    }
    PonFoco(TreeGrupos_);
    ActualizaBotonesGrupos();
}

// The constructor puts the item into the tree at once, so the settings that follow raise
// itemChanged; callers set cargando_ around this call for that reason.
QTreeWidgetItem* FrmCatGruposUsuarios::AgregaGrupo(long id, const QString& nombre, const QString& marca)
{
    auto* n = new QTreeWidgetItem(TreeGrupos_, QStringList{nombre});
    n->setData(0, kRolNumero, qlonglong(id));
    n->setData(0, kRolMarca, marca);
    // Tree items are not editable by default, and editItem works only on an editable one: group 5
    // gets the flag, group 1 is kept without it.
    n->setFlags(id == 1 ? n->flags() & ~Qt::ItemIsEditable : n->flags() | Qt::ItemIsEditable);
    PonImagen(n);
    return n;
}

void FrmCatGruposUsuarios::AgregaMiembro(QTreeWidgetItem* grupo, long id, const QString& texto)
{
    auto* m = new QTreeWidgetItem(grupo, QStringList{texto});
    m->setData(0, kRolNumero, qlonglong(id));
    m->setToolTip(0, QStringLiteral("USUARIO"));
    grupo->setExpanded(true);
}

// Rebuilds both sides from the database and discards whatever they showed. It does not look at
// cambiado_, so callers must settle pending edits first and reset the flag themselves.
void FrmCatGruposUsuarios::RecargaGrupos()
{
    cargando_ = true;
    TreeGrupos_->clear();
    ListUsuarios_->clear();
    for (const MiembroGrupo& u : CargaUsuariosSinGrupo(gConexion)) {
        auto* item = new QListWidgetItem(TextoMiembro(u), ListUsuarios_);
        item->setData(Qt::UserRole, qlonglong(u.id));
    }
    for (const GrupoUsuarios& g : CargaGruposUsuarios(gConexion)) {
        QTreeWidgetItem* n = AgregaGrupo(g.id, g.nombre, g.marca);
        for (const MiembroGrupo& m : g.miembros) AgregaMiembro(n, m.id, TextoMiembro(m));
    }
    cargando_ = false;
}

QTreeWidgetItem* FrmCatGruposUsuarios::NodoActual() const { return TreeGrupos_->currentItem(); }

// Runs on every change of the current node or of the list selection, and after each edit, so that
// the buttons match the node they would act on. Some limits are left to the operations: removing
// group 1 or user 1 is enabled here and refused there with a message.
void FrmCatGruposUsuarios::ActualizaBotonesGrupos()
{
    QTreeWidgetItem* n = TreeGrupos_->topLevelItemCount() ? NodoActual() : nullptr;
    const bool grupo = EsNodoGrupo(n);
    // Depends on the list having users, not on any being selected.
    btnAgregarUsuario_->setEnabled(grupo && ListUsuarios_->count() > 0);
    btnQuitarUsuario_->setEnabled(n && !grupo);
    btnEliminarGrupo_->setEnabled(grupo);
    btnEstablecerPrivilegiosAdmon_->setEnabled(grupo && !TieneMarcaAdministrador(n));
    btnQuitarPrivilegiosAdmon_->setEnabled(grupo && TieneMarcaAdministrador(n));
    Btn_Grabar_->setEnabled(cambiado_);
}

void FrmCatGruposUsuarios::Cambia()
{
    cambiado_ = true;
    ActualizaBotonesGrupos();
}

// Adds a group to the tree only; it reaches the database with the next Grabar.
void FrmCatGruposUsuarios::CrearGrupo()
{
    long maximo = 0;
    // Taken from the tree because groups created since the last save exist only there: with groups
    // 1 and 4 stored and an unsaved 7, the value passed on is 7.
    for (int i = 0; i < TreeGrupos_->topLevelItemCount(); ++i) maximo = std::max(maximo, Numero(TreeGrupos_->topLevelItem(i)));
    const long numero = SiguienteNumeroGrupo(gConexion, maximo);
    // Zero or a negative number means that no number was obtained, and nothing is added.
    if (numero <= 0) return;
    cargando_ = true;
    QTreeWidgetItem* n = AgregaGrupo(numero, textos::kNuevoGrupo, kMarcaGrupoComun);
    cargando_ = false;
    // Made current so that the buttons and the operations, which work on NodoActual, refer to the
    // new group.
    TreeGrupos_->setCurrentItem(n);
    TreeGrupos_->editItem(n);
    // Called whatever becomes of the name editor: cancelling it leaves the group in place under
    // its initial name, still pending.
    Cambia();
}

// Empties a group into the list of users without one. takeChild hands over ownership of the item,
// so each one is deleted after its text and number have been copied.
void FrmCatGruposUsuarios::PasaMiembrosALista(QTreeWidgetItem* grupo)
{
    while (grupo->childCount() > 0) {
        QTreeWidgetItem* m = grupo->takeChild(0);
        auto* item = new QListWidgetItem(m->text(0), ListUsuarios_);
        item->setData(Qt::UserRole, m->data(0, kRolNumero));
        delete m;
    }
}

void FrmCatGruposUsuarios::EliminarGrupo()
{
    QTreeWidgetItem* n = NodoActual();
    if (!EsNodoGrupo(n)) return;
    if (Pregunta(textos::EliminarGrupo(n->text(0)), windowTitle(), Botones::AceptarCancelar) != Respuesta::Aceptar) return;
    // Group 1 is refused after the question has been answered, so its members are still untouched
    // at this point.
    if (Numero(n) == 1) {
        Mensaje(textos::GrupoNoSePuedeEliminar(), Icono::Critico, windowTitle());
        return;
    }
    // Must come before the delete: deleting a tree item deletes its children too, and the members
    // would vanish from both sides and from what Grabar collects.
    PasaMiembrosALista(n);
    delete n;
    Cambia();
}

void FrmCatGruposUsuarios::AgregarUsuarios()
{
    QTreeWidgetItem* n = NodoActual();
    if (!EsNodoGrupo(n)) return;
    // The index advances only past unselected rows, since taking a row out moves the next one into
    // its place. With rows 0 and 1 selected out of three, i stays 0 for both removals; the third
    // user is then at row 0, i becomes 1 and the loop ends.
    for (int i = 0; i < ListUsuarios_->count();) {
        QListWidgetItem* item = ListUsuarios_->item(i);
        if (!item->isSelected()) {
            ++i;
            continue;
        }
        AgregaMiembro(n, item->data(Qt::UserRole).toLongLong(), item->text());
        // takeItem releases the item without deleting it.
        delete ListUsuarios_->takeItem(i);
    }
    Cambia();
}

void FrmCatGruposUsuarios::QuitarUsuario()
{
    QTreeWidgetItem* m = NodoActual();
    if (!m || EsNodoGrupo(m)) return;
    // User 1 cannot be taken out of its group with this button.
    if (Numero(m) == 1) {
        Mensaje(textos::SupervisorNoDejaSuGrupo(), Icono::Critico, windowTitle());
        return;
    }
    auto* item = new QListWidgetItem(m->text(0), ListUsuarios_);
    item->setData(Qt::UserRole, m->data(0, kRolNumero));
    delete m;
    Cambia();
}

// Grants or withdraws the administrator marker of the current group. Group 1 keeps its marker in
// both cases: an attempt to withdraw gets a message, while a request to grant is ignored silently.
void FrmCatGruposUsuarios::EstablecerPrivilegios(bool administradores)
{
    QTreeWidgetItem* n = NodoActual();
    if (!EsNodoGrupo(n) || Numero(n) == 1) {
        if (!administradores) Mensaje(textos::NoSeQuitanPrivilegios(), Icono::Critico, windowTitle());
        return;
    }
    n->setData(0, kRolMarca, administradores ? kMarcaAdministradores : kMarcaGrupoComun);
    PonImagen(n);
    Cambia();
}

// Stores the state shown on screen as a whole, not the single edits: every group with its name,
// marker and members, plus the numbers of the users left without a group. Returns false when
// GuardaGrupos fails, leaving cambiado_ set so that the edits stay pending and the callers can
// stop.
bool FrmCatGruposUsuarios::Grabar()
{
    std::vector<GrupoUsuarios> grupos;
    for (int i = 0; i < TreeGrupos_->topLevelItemCount(); ++i) {
        // Top-level nodes are the groups and their children the members, so two nested loops cover
        // the whole tree.
        const QTreeWidgetItem* n = TreeGrupos_->topLevelItem(i);
        GrupoUsuarios g;
        g.id = Numero(n);
        g.nombre = n->text(0);
        g.marca = n->data(0, kRolMarca).toString();
        for (int j = 0; j < n->childCount(); ++j) g.miembros.push_back({Numero(n->child(j)), n->child(j)->text(0)});
        grupos.push_back(g);
    }
    std::vector<long> sinGrupo;
    for (int i = 0; i < ListUsuarios_->count(); ++i) sinGrupo.push_back(ListUsuarios_->item(i)->data(Qt::UserRole).toLongLong());
    if (!GuardaGrupos(gConexion, grupos, sinGrupo)) return false;
    // Reached only after a successful save. The menu of the main window is reloaded for
    // gUsuarioID, with this form's progress bar handed over, unless EsGrupoAdministrador(0) gives
    // 1; without a QMainWindow the step is skipped and the save still counts.
    if (EsGrupoAdministrador(0) != 1)
        if (auto* v = qobject_cast<QMainWindow*>(VentanaPrincipal())) RecargaMenu(v, gUsuarioID, PBMenu_);
    cambiado_ = false;
    ActualizaBotonesGrupos();
    return true;
}

// Reloads from the database. With pending edits, yes saves them first, no lets the reload discard
// them, and cancel leaves everything as it is.
void FrmCatGruposUsuarios::Actualizar()
{
    if (cambiado_) {
        const Respuesta r = Pregunta(textos::kSeRealizaronCambios, windowTitle(), Botones::SiNoCancelar);
        if (r == Respuesta::Cancelar) return;
        // A failed save must stop here, because the reload would wipe the edits that could not be
        // stored.
        if (r == Respuesta::Si && !Grabar()) return;
    }
    RecargaGrupos();
    // Reset after the reload, when the screen matches the database again, and before the buttons
    // are refreshed, so that Grabar ends up disabled.
    cambiado_ = false;
    ActualizaBotonesGrupos();
}

// The Salir button ends here too, since it calls close(). The window stays open on cancel and also
// when the save asked for fails, so edits are lost only if the user answers no.
void FrmCatGruposUsuarios::closeEvent(QCloseEvent* e)
{
    if (cambiado_) {
        const Respuesta r = Pregunta(textos::kSeRealizaronCambios, windowTitle(), Botones::SiNoCancelar);
        if (r == Respuesta::Cancelar || (r == Respuesta::Si && !Grabar())) {
            e->ignore();
            return;
        }
    }
    // Clears the help line, which would otherwise keep the tip of the last control that had the
    // focus.
    controles::MuestraAyuda(QString());
    e->accept();
}

}  // namespace provexa
