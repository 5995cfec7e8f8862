/*
 * Edits the user catalogue one record at a time: the constructor builds and connects the widgets,
 * and the first showing fills the lists and loads the first user. Navigation, the number field and
 * the search lead to MuestraUsuario for a stored user or NuevoUsuario for a blank form, and
 * GuardaUsuario gathers the fields and hands them on to be stored. The flag cambiado_ marks
 * unsaved edits and drives the Guardar button, while cargando_ keeps changes made by the program
 * from setting it. Navigation, Nuevo and closing ask first when cambiado_ is set.
 */
#include "shell/forms/frm_cat_usuarios.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "shell/catalogo_usuarios.h"
#include "shell/forms/ayuda_foco.h"
#include "shell/usuarios.h"
#include "ui/forms/localizar.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa {

using controles::sText;

namespace {

const QString kTituloUsuarios = QStringLiteral("Catálogo de usuarios");

}  // namespace

FrmCatUsuarios::FrmCatUsuarios(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCatUsuarios"));
    setWindowTitle(kTituloUsuarios);

    auto* skin = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    skin->setCaption(kTituloUsuarios);
    Barra_ = new QToolBar(this);
    Barra_->setObjectName(QStringLiteral("Barra"));
    // Each word is the button's text, its object name and the key Herramienta compares, so a
    // change here must be made there too; ActualizaGuardar also looks up "Guardar" by object name.
    for (const char* t : {"Nuevo", "Guardar", "Eliminar", "Primero", "Anterior", "Siguiente", "Ultimo", "Imprimir", "Buscar",
                          "Salir"}) {
        QAction* a = Barra_->addAction(QString::fromLatin1(t));
        a->setObjectName(QString::fromLatin1(t));
        connect(a, &QAction::triggered, this, [this, t] { Herramienta(QString::fromLatin1(t)); });
    }

    txtUsuarioID_ = ui::CampoConLinea(this, "txtUsuarioID", QStringLiteral("Número del usuario, <F3> para buscar"));
    txtUsuarioID_->setEdit(sText::Numero);
    txtUsuarioID_->setMaxLength(5);
    txtUsuarioNombre_ = ui::CampoConLinea(this, "txtUsuarioNombre", QStringLiteral("Nombre del usuario"));
    txtUsuarioNombre_->setMaxLength(50);
    txtUsuarioPassword_ = ui::CampoConLinea(this, "txtUsuarioPassword", QStringLiteral("Contraseña del usuario"), true);
    txtUsuarioConfirmarPassword_ =
        ui::CampoConLinea(this, "txtUsuarioConfirmarPassword", QStringLiteral("Confirmar contraseña del usuario"), true);
    chSinPassword_ = new QCheckBox(QStringLiteral("Sin contraseña"), this);
    chSinPassword_->setObjectName(QStringLiteral("chSinPassword"));
    chSinPassword_->setStatusTip(QStringLiteral("Usuario sin contraseña"));
    opcUsuarioVigente_ = new QRadioButton(QStringLiteral("Usuario vigente"), this);
    opcUsuarioVigente_->setObjectName(QStringLiteral("opcUsuarioVigente"));
    opcUsuarioVigente_->setToolTip(QStringLiteral("Indica que el usuario esta vigente"));
    opcUsuarioVigente_->setStatusTip(opcUsuarioVigente_->toolTip());
    opcUsuarioNoVigente_ = new QRadioButton(QStringLiteral("Usuario no vigente"), this);
    opcUsuarioNoVigente_->setObjectName(QStringLiteral("opcUsuarioNoVigente"));
    opcUsuarioNoVigente_->setToolTip(QStringLiteral("Indica que el usuario no esta vigente"));
    opcUsuarioNoVigente_->setStatusTip(opcUsuarioNoVigente_->toolTip());
    Cmb_Almacen_ = new QComboBox(this);
    Cmb_Almacen_->setObjectName(QStringLiteral("Cmb_Almacen"));
    ListaCCostos_ = new QListWidget(this);
    ListaCCostos_->setObjectName(QStringLiteral("ListaCCostos"));
    cmdSeleccionaTodos_ = new QPushButton(QStringLiteral("Seleccionar todos"), this);
    cmdSeleccionaTodos_->setObjectName(QStringLiteral("cmdSeleccionaTodos"));
    chkRememberLastCaptured_ = new QCheckBox(QStringLiteral("Recordar última consulta"), this);
    chkRememberLastCaptured_->setObjectName(QStringLiteral("chkRememberLastCaptured"));
    txtNoUsuarioConta_ = ui::CampoConLinea(this, "txtNoUsuarioConta", QStringLiteral("Número de usuario en Vantrel"));
    txtNoUsuarioConta_->setEdit(sText::Numero);
    txtNoUsuarioConta_->setMaxLength(5);
    btnUsuario_ = new QPushButton(QStringLiteral("..."), this);
    btnUsuario_->setObjectName(QStringLiteral("btnUsuario"));
    btnUsuario_->setToolTip(QStringLiteral("Seleccionar usuario"));
    btnUsuario_->setFixedWidth(28);
    BarraStatus_ = new QStatusBar(this);
    BarraStatus_->setObjectName(QStringLiteral("BarraStatus"));
    BarraStatus_->setSizeGripEnabled(false);

    auto* datos = new QGridLayout;
    lblNumero_ = new QLabel(QStringLiteral("Número de Usuario:"), this);
    lblNombre_ = new QLabel(QStringLiteral("Nombre de Usuario:"), this);
    auto* numero = new QHBoxLayout;
    numero->addWidget(txtUsuarioID_);
    numero->addWidget(btnUsuario_);
    numero->addStretch();
    datos->addWidget(lblNumero_, 0, 0);
    datos->addLayout(numero, 0, 1);
    datos->addWidget(lblNombre_, 1, 0);
    datos->addWidget(txtUsuarioNombre_, 1, 1);
    datos->addWidget(new QLabel(QStringLiteral("Contraseña:"), this), 2, 0);
    datos->addWidget(txtUsuarioPassword_, 2, 1);
    datos->addWidget(new QLabel(QStringLiteral("Confirmar Contraseña:"), this), 3, 0);
    datos->addWidget(txtUsuarioConfirmarPassword_, 3, 1);
    datos->addWidget(chSinPassword_, 4, 1);
    auto* vigencia = new QHBoxLayout;
    vigencia->addWidget(opcUsuarioVigente_);
    vigencia->addWidget(opcUsuarioNoVigente_);
    vigencia->addStretch();
    datos->addLayout(vigencia, 5, 1);
    datos->addWidget(new QLabel(QStringLiteral("Almacén:"), this), 6, 0);
    datos->addWidget(Cmb_Almacen_, 6, 1);
    datos->addWidget(new QLabel(QStringLiteral("No. Usuario Vantrel:"), this), 7, 0);
    datos->addWidget(txtNoUsuarioConta_, 7, 1);
    datos->addWidget(chkRememberLastCaptured_, 8, 1);

    auto* centros = new QVBoxLayout;
    lblCCostos_ = new QLabel(QStringLiteral("Seleccione Centro de Costo"), this);
    centros->addWidget(lblCCostos_);
    centros->addWidget(ListaCCostos_, 1);
    centros->addWidget(cmdSeleccionaTodos_);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(datos, 3);
    cuerpo->addLayout(centros, 2);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 0);
    raiz->addWidget(skin);
    raiz->addWidget(Barra_);
    raiz->addLayout(cuerpo, 1);
    raiz->addWidget(BarraStatus_);

    // The changed mark follows the user's edits, never the loads.
    const auto marcaSiHayNumero = [this] {
        if (txtUsuarioID_->text().toLong() > 0) Cambia();
    };
    for (sText* t : {txtUsuarioNombre_, txtUsuarioPassword_, txtUsuarioConfirmarPassword_, txtNoUsuarioConta_})
        connect(t, &QLineEdit::textEdited, this, marcaSiHayNumero);
    for (QRadioButton* o : {opcUsuarioVigente_, opcUsuarioNoVigente_})
        connect(o, &QRadioButton::clicked, this, marcaSiHayNumero);
    connect(Cmb_Almacen_, &QComboBox::activated, this, &FrmCatUsuarios::Cambia);
    // textEdited, activated and clicked fire only for the user, but itemChanged also fires when
    // code sets a check state, so this connection depends on Cambia ignoring calls while cargando_
    // is set.
    connect(ListaCCostos_, &QListWidget::itemChanged, this, &FrmCatUsuarios::Cambia);
    connect(chkRememberLastCaptured_, &QCheckBox::clicked, this, &FrmCatUsuarios::Cambia);
    connect(chSinPassword_, &QCheckBox::clicked, this, &FrmCatUsuarios::SinContrasena);
    connect(cmdSeleccionaTodos_, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < ListaCCostos_->count(); ++i) ListaCCostos_->item(i)->setCheckState(Qt::Checked);
    });
    connect(btnUsuario_, &QPushButton::clicked, this, &FrmCatUsuarios::BuscaUsuario);
    // Typing a number forgets what the screen showed; leaving the field loads that number.
    connect(txtUsuarioID_, &QLineEdit::textEdited, this, [this] {
        LimpiaCamposUsuario();
        cambiado_ = false;
        ActualizaGuardar();
    });
    connect(txtUsuarioID_, &sText::Modificado, this, [this] {
        const long n = txtUsuarioID_->text().toLong();
        if (n <= 0) return;
        CargaUsuario(n);
        Enfoca();
        cambiado_ = false;
        ActualizaGuardar();
    });
    connect(txtUsuarioID_, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == 0x72) {  // F3
            *tecla = 0;
            BuscaUsuario();
        }
    });
    // "Sin contraseña" and the two options show their help on the help line when they get the
    // focus, as the text fields do.
    AyudaAlRecibirFoco(this);
    resize(720, 460);
}

// Loads the data at the first showing only; a later one, such as a restore from minimised, just
// sets the focus and keeps unsaved edits.
void FrmCatUsuarios::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (abierta_) {
        Enfoca();
        return;
    }
    abierta_ = true;
    CentraForma(this);
    // The warehouse and cost centre lists must be full before Navega runs, because MuestraUsuario
    // selects and ticks entries in them by key.
    LlenaAlmacenes();
    cambiado_ = false;
    LlenaCentrosCosto();
    actual_ = 0;
    Navega(Navegacion::Primero);
}

void FrmCatUsuarios::LlenaAlmacenes()
{
    cargando_ = true;
    Cmb_Almacen_->clear();
    Cmb_Almacen_->addItems(EntradasAlmacen(gConexion));
    cargando_ = false;
}

// Fills the cost centres only when EMP_EnlaceContable is set; otherwise the list stays empty, its
// controls are hidden and GuardaUsuario leaves the centres out.
void FrmCatUsuarios::LlenaCentrosCosto()
{
    conCentros_ = Parametros().EMP_EnlaceContable;
    cargando_ = true;
    ListaCCostos_->clear();
    if (conCentros_) {
        ContextoSesion ctx;
        ctx.AbreContable();
        for (const QString& e : EntradasCentrosCosto(ctx.contable)) {
            auto* item = new QListWidgetItem(e, ListaCCostos_);
            // A list item shows a check box only once it has a check state, so Unchecked is set
            // explicitly. These setters can raise itemChanged, which Cambia ignores while
            // cargando_ is up.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    cargando_ = false;
    // chkRememberLastCaptured_ is hidden with the centres but is still filled by MuestraUsuario
    // and read by GuardaUsuario, so a save carries its value through unseen.
    for (QWidget* w : std::initializer_list<QWidget*>{lblCCostos_, ListaCCostos_, cmdSeleccionaTodos_, chkRememberLastCaptured_})
        w->setVisible(conCentros_);
}

// Runs a tool by its name; a name that matches none is ignored. The button's enabled state is not
// looked at, so a direct call with "Guardar" saves even when nothing was changed.
void FrmCatUsuarios::Herramienta(const QString& nombre)
{
    if (nombre == QLatin1String("Nuevo")) {
        if (cambiado_) PreguntaGuardarCambios(Accion::Nuevo);
        else Realiza(Accion::Nuevo);
    } else if (nombre == QLatin1String("Guardar")) {
        const bool ok = GuardaUsuario();
        for (sText* t : {txtUsuarioNombre_, txtUsuarioPassword_, txtUsuarioConfirmarPassword_}) t->setEstaModificado(!ok && cambiado_);
    } else if (nombre == QLatin1String("Eliminar")) {
        EliminaUsuario();
    } else if (nombre == QLatin1String("Primero")) {
        Navega(Navegacion::Primero);
    } else if (nombre == QLatin1String("Anterior")) {
        Navega(Navegacion::Anterior);
    } else if (nombre == QLatin1String("Siguiente")) {
        Navega(Navegacion::Siguiente);
    } else if (nombre == QLatin1String("Ultimo")) {
        Navega(Navegacion::Ultimo);
    } else if (nombre == QLatin1String("Imprimir")) {
        ImprimeUsuarios();
    } else if (nombre == QLatin1String("Buscar")) {
        BuscaUsuario();
    } else if (nombre == QLatin1String("Salir")) {
        close();
    }
}

// Moves to another user relative to actual_. With unsaved edits it does not move by itself: it
// asks, and on a go-ahead Realiza calls Navega again with the mark cleared, so the second call
// gets past the first test. For example, Siguiente with edits and the answer No clears cambiado_,
// comes back here and loads the next user.
void FrmCatUsuarios::Navega(Navegacion hacia)
{
    if (cambiado_) {
        const Accion a = hacia == Navegacion::Primero    ? Accion::Primero
                         : hacia == Navegacion::Anterior ? Accion::Anterior
                         : hacia == Navegacion::Siguiente ? Accion::Siguiente
                                                           : Accion::Ultimo;
        PreguntaGuardarCambios(a);
        return;
    }
    cambiado_ = false;
    if (const std::optional<Usuario> u = NavegaUsuario(gConexion, hacia, actual_)) MuestraUsuario(*u);
    VerificaUsuariosRegistrados();
    ActualizaGuardar();
    Enfoca();
}

// Copies a stored user into the controls with cargando_ up, since setting the check states would
// otherwise mark him as changed, and ends with the mark cleared. User 1 is the supervisor, whose
// number and name cannot be edited.
void FrmCatUsuarios::MuestraUsuario(const Usuario& u)
{
    cargando_ = true;
    actual_ = u.id;
    const bool supervisor = u.id == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{txtUsuarioNombre_, txtUsuarioID_, lblNombre_, lblNumero_})
        w->setEnabled(!supervisor);
    chSinPassword_->setVisible(supervisor);
    // The box reflects the stored state: user 1 without a password gets it ticked and both
    // password boxes disabled; user 1 with a password, or for example user 7, gets it unticked and
    // the boxes enabled.
    chSinPassword_->setChecked(supervisor && !u.conClave);
    const bool conCajas = !supervisor || u.conClave;
    txtUsuarioPassword_->setEnabled(conCajas);
    txtUsuarioConfirmarPassword_->setEnabled(conCajas);
    txtUsuarioPassword_->clear();
    txtUsuarioConfirmarPassword_->clear();
    txtUsuarioID_->setText(QVariant::fromValue(qlonglong(u.id)));
    txtUsuarioNombre_->setText(u.nombre);
    chkRememberLastCaptured_->setChecked(u.recordar);
    txtNoUsuarioConta_->setText(u.noUsuarioConta);
    // Deselecting first means a warehouse key that is not in the list shows as no choice, not as
    // the previous user's warehouse.
    Cmb_Almacen_->setCurrentIndex(-1);
    for (int i = 0; i < Cmb_Almacen_->count(); ++i)
        if (ClaveAlmacenDeTexto(Cmb_Almacen_->itemText(i)) == u.almacen) {
            Cmb_Almacen_->setCurrentIndex(i);
            break;
        }
    (u.vigente ? opcUsuarioVigente_ : opcUsuarioNoVigente_)->setChecked(true);
    const QStringList marcados = CentrosCostoUsuario(u.ccostos);
    for (int i = 0; i < ListaCCostos_->count(); ++i) {
        QListWidgetItem* item = ListaCCostos_->item(i);
        const QString clave = ClaveCentroCostoDeTexto(item->text());
        item->setCheckState(!clave.isEmpty() && marcados.contains(clave) ? Qt::Checked : Qt::Unchecked);
    }
    cargando_ = false;
    cambiado_ = false;
    ActualizaGuardar();
}

// Empties the name, password boxes, warehouse and centre ticks, but not the number, the accounting
// number or cambiado_. It ends with cargando_ down, so a caller that goes on loading must raise it
// after this call, as NuevoUsuario does.
void FrmCatUsuarios::LimpiaCamposUsuario()
{
    cargando_ = true;
    for (sText* t : {txtUsuarioNombre_, txtUsuarioPassword_, txtUsuarioConfirmarPassword_}) t->clear();
    Cmb_Almacen_->setCurrentIndex(-1);
    for (int i = 0; i < ListaCCostos_->count(); ++i) ListaCCostos_->item(i)->setCheckState(Qt::Unchecked);
    cargando_ = false;
}

// Prepares a blank form for a number; nothing is stored until GuardaUsuario runs. It leaves
// cambiado_ as it was, so callers that need it cleared do that themselves. Number 1 gets the fixed
// supervisor name, and its number and name are locked.
void FrmCatUsuarios::NuevoUsuario(long numero)
{
    actual_ = numero;
    LimpiaCamposUsuario();
    cargando_ = true;
    txtUsuarioID_->setText(QVariant::fromValue(qlonglong(numero)));
    chSinPassword_->setChecked(false);
    chSinPassword_->setVisible(numero == 1);
    const bool supervisor = numero == 1;
    if (supervisor) txtUsuarioNombre_->setText(kNombreSupervisor);
    for (QWidget* w : std::initializer_list<QWidget*>{txtUsuarioNombre_, txtUsuarioID_, lblNombre_, lblNumero_})
        w->setEnabled(!supervisor);
    txtUsuarioPassword_->setEnabled(true);
    txtUsuarioConfirmarPassword_->setEnabled(true);
    txtNoUsuarioConta_->setText(0);
    opcUsuarioVigente_->setChecked(true);
    Cmb_Almacen_->setCurrentIndex(0);
    cargando_ = false;
    Enfoca();
}

// Shows a stored number, or offers a blank form for one that is not there. If the next number is
// 8, typing 8 opens the form at once; typing 12 asks, and Yes opens 8, No opens 12 and Cancel
// opens neither.
void FrmCatUsuarios::CargaUsuario(long numero)
{
    bool ok = false;
    if (const std::optional<Usuario> u = LeeUsuario(gConexion, numero, &ok)) {
        MuestraUsuario(*u);
        return;
    }
    // ok separates a failed read from a number that is not in use: after a failure no blank form
    // may open, since the user might exist.
    if (!ok) return;
    const long siguiente = SiguienteNumeroUsuario(gConexion);
    if (numero == siguiente) {
        NuevoUsuario(numero);
        return;
    }
    switch (Pregunta(textos::NumeroSugerido(siguiente), windowTitle(), Botones::SiNoCancelar)) {
    case Respuesta::Si:
        NuevoUsuario(siguiente);
        break;
    case Respuesta::No:
        NuevoUsuario(numero);
        break;
    default:
        break;
    }
}

// Treats a next number of 1 as an empty catalogue and then opens the form for user 1, so the
// supervisor is the first to be created. With a next number of 2 or more it just clears the status
// message.
void FrmCatUsuarios::VerificaUsuariosRegistrados()
{
    const bool hay = SiguienteNumeroUsuario(gConexion) > 1;
    if (hay) {
        BarraStatus_->clearMessage();
        return;
    }
    BarraStatus_->showMessage(textos::kNoHayUsuarios + kNombreSupervisor);
    NuevoUsuario(1);
}

QStringList FrmCatUsuarios::CentrosMarcados() const
{
    QStringList r;
    for (int i = 0; i < ListaCCostos_->count(); ++i) {
        const QListWidgetItem* item = ListaCCostos_->item(i);
        const QString clave = ClaveCentroCostoDeTexto(item->text());
        if (item->checkState() == Qt::Checked && !clave.isEmpty()) r << clave;
    }
    return r;
}

// Passes the form to the free function of the same name and acts on its result; true means stored.
// The provexa:: qualifier is needed because this member hides that function.
bool FrmCatUsuarios::GuardaUsuario()
{
    CapturaUsuario c;
    c.id = txtUsuarioID_->text().toLong();
    c.nombre = txtUsuarioNombre_->text();
    c.clave = txtUsuarioPassword_->text();
    c.confirmacion = txtUsuarioConfirmarPassword_->text();
    // MuestraUsuario and NuevoUsuario show this box only for user 1, so testing isVisible keeps a
    // tick in a hidden box from counting for anyone else.
    c.sinClave = chSinPassword_->isVisible() && chSinPassword_->isChecked();
    c.vigente = opcUsuarioVigente_->isChecked();
    c.almacen = ClaveAlmacenDeTexto(Cmb_Almacen_->currentText());
    if (conCentros_) c.ccostos = CentrosMarcados();
    c.recordar = chkRememberLastCaptured_->isChecked();
    c.noUsuarioConta = txtNoUsuarioConta_->text().toInt();
    const ContextoSesion ctx;
    const ResultadoUsuario r = provexa::GuardaUsuario(ctx.empresa, c, ctx.usuario);
    // Done before the state is tested, so a rejected save can also empty and reopen the password
    // boxes.
    if (r.limpiarClaves) {
        txtUsuarioPassword_->clear();
        txtUsuarioConfirmarPassword_->clear();
        txtUsuarioPassword_->setEnabled(true);
        txtUsuarioConfirmarPassword_->setEnabled(true);
    }
    if (r.estado != ResultadoUsuario::Estado::Guardado) {
        if (!r.mensaje.isEmpty()) Mensaje(r.mensaje, Icono::Critico, windowTitle());
        if (r.estado == ResultadoUsuario::Estado::Rechazado && !r.mensaje.isEmpty()) Enfoca();
        return false;
    }
    actual_ = c.id;
    if (!r.nuevo && c.id != 1) txtUsuarioID_->setEnabled(true);
    txtUsuarioPassword_->clear();
    txtUsuarioConfirmarPassword_->clear();
    cambiado_ = false;
    BarraStatus_->clearMessage();
    ActualizaGuardar();
    Enfoca();
    return true;
}

// Deletes the user whose number is in the field, after a confirmation, and then moves to the last
// one. If nobody is left, Navega ends in the supervisor's blank form.
void FrmCatUsuarios::EliminaUsuario()
{
    if (Pregunta(textos::kEliminarUsuario, windowTitle(), Botones::AceptarCancelar) != Respuesta::Aceptar) {
        cambiado_ = false;
        ActualizaGuardar();
        return;
    }
    const ContextoSesion ctx;
    switch (provexa::EliminaUsuario(ctx.empresa, txtUsuarioID_->text().toLong(), ctx.usuario)) {
    case EliminacionUsuario::NoExiste:
        VerificaUsuariosRegistrados();
        LimpiaCamposUsuario();
        break;
    case EliminacionUsuario::Eliminado:
        LimpiaCamposUsuario();
        // Cleared before Navega, which would otherwise ask whether to save the user just deleted.
        cambiado_ = false;
        Navega(Navegacion::Ultimo);
        break;
    default:
        break;
    }
    cambiado_ = false;
    ActualizaGuardar();
}

void FrmCatUsuarios::ImprimeUsuarios() { provexa::ImprimeUsuarios(gConexion); }

void FrmCatUsuarios::BuscaUsuario()
{
    ui::Localizar d(this);
    d.FldTipoDB = false;
    d.FldEnca = QStringLiteral("Catálogo de Usuarios");
    d.DabaseName = gTablasMenu.Usuarios;
    d.FldName = QStringLiteral("Usuario_Nombre");
    d.FldCve = QStringLiteral("Usuario_ID");
    d.FldCveMaxLen = 4;
    d.FldSCveMaxLen = 0;
    d.FldFind = 1;
    // Zero stands for no choice: unless the dialog puts a positive code here, the test after exec
    // leaves the form untouched.
    d.CodigoSalida = 0;
    d.exec();
    const long codigo = d.CodigoSalida.toLongLong();
    if (codigo <= 0) return;
    actual_ = codigo;
    txtUsuarioID_->setText(QVariant::fromValue(qlonglong(codigo)));
    txtUsuarioNombre_->setText(d.Descripcion);
    cambiado_ = false;
    CargaUsuario(codigo);
    Enfoca();
}

// Runs on clicks only, as setChecked does not emit clicked. Ticking empties and disables the
// password boxes; unticking reads user 1 again and rewrites the whole form from what is stored.
void FrmCatUsuarios::SinContrasena()
{
    const bool sin = chSinPassword_->isChecked();
    if (sin) {
        txtUsuarioPassword_->clear();
        txtUsuarioConfirmarPassword_->clear();
    } else if (const std::optional<Usuario> u = LeeUsuario(gConexion, 1)) {
        MuestraUsuario(*u);
        // MuestraUsuario ticks the box again when the stored user has no password, so it is
        // unticked here to let a new one be typed.
        chSinPassword_->setChecked(false);
    }
    // This must follow the reload: MuestraUsuario may have disabled the boxes, and it has cleared
    // cambiado_, which the call to Cambia sets again.
    txtUsuarioPassword_->setEnabled(!sin);
    txtUsuarioConfirmarPassword_->setEnabled(!sin);
    Cambia();
}

// The mark goes down before Realiza runs, or Navega would ask the same question again. An answer
// other than Yes or No keeps the edits and stops the action.
bool FrmCatUsuarios::PreguntaGuardarCambios(Accion accion)
{
    switch (Pregunta(textos::kSeRealizaronCambios, windowTitle(), Botones::SiNoCancelar)) {
    case Respuesta::No:
        cambiado_ = false;
        ActualizaGuardar();
        Realiza(accion);
        return true;
    case Respuesta::Si: {
        const bool guardado = GuardaUsuario();
        // A failed save holds back navigation and Nuevo so the input can be corrected, but closing
        // goes on regardless: with guardado false, Siguiente returns false while Cerrar returns
        // true.
        if (guardado || accion == Accion::Cerrar) {
            cambiado_ = false;
            Realiza(accion);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// Runs the action without asking, so the caller must have settled pending edits and cleared
// cambiado_ first.
void FrmCatUsuarios::Realiza(Accion accion)
{
    switch (accion) {
    case Accion::Cerrar:
        break;  // the close event goes on
    case Accion::Primero:
        Navega(Navegacion::Primero);
        break;
    case Accion::Anterior:
        Navega(Navegacion::Anterior);
        break;
    case Accion::Siguiente:
        Navega(Navegacion::Siguiente);
        break;
    case Accion::Ultimo:
        Navega(Navegacion::Ultimo);
        break;
    case Accion::Nuevo:
        NuevoUsuario(SiguienteNumeroUsuario(gConexion));
        cambiado_ = false;
        ActualizaGuardar();
        break;
    }
}

void FrmCatUsuarios::closeEvent(QCloseEvent* e)
{
    if (cambiado_ && !PreguntaGuardarCambios(Accion::Cerrar)) {
        e->ignore();
        return;
    }
    controles::MuestraAyuda(QString());
    e->accept();
}

// The name box is disabled for the supervisor, so his focus goes to the password box.
void FrmCatUsuarios::Enfoca()
{
    if (txtUsuarioNombre_->isEnabled()) PonFoco(txtUsuarioNombre_);
    else PonFoco(txtUsuarioPassword_);
}

// Sets the mark unless a load is running, so loads must keep cargando_ up while they touch the
// controls.
void FrmCatUsuarios::Cambia()
{
    if (cargando_) return;
    cambiado_ = true;
    ActualizaGuardar();
}

// Guardar does not follow cambiado_ on its own, so this must be called after the flag changes or
// the button shows the old state.
void FrmCatUsuarios::ActualizaGuardar()
{
    if (QAction* g = Barra_->findChild<QAction*>(QStringLiteral("Guardar"))) g->setEnabled(cambiado_);
}

}  // namespace provexa
