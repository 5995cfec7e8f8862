/*
 * Implements three windows of user administration that leave the actual work to shared functions
 * and handle input, messages and refreshing themselves. The password window passes its three
 * fields to one call and decides from the result whether to stay open. The connected-users window
 * fills a table from the database on its first show and on request, and acts on the workstation of
 * the current row. The launcher turns toolbar clicks into menu keys, matching on the action's
 * object name. The connected-users window works through the global connection gConexion, so that
 * must be usable before it is shown.
 */
#include "shell/forms/frm_usuarios_admin.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "shell/catalogo_usuarios.h"
#include "shell/forms/barras_menu.h"
#include "shell/forms/ejecuta_menu.h"
#include "shell/sesiones.h"
#include "shell/usuarios_conectados.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa {

using controles::sText;

// ---- frmCambiarPass ----

FrmCambiarPass::FrmCambiarPass(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCambiarPass"));
    setWindowTitle(QStringLiteral("Cambio de contraseña"));
    // All three fields share the same last argument; the old password gets an empty description
    // here, while its visible caption comes from the grid below.
    txtAnterior_ = ui::CampoConLinea(this, QStringLiteral("txtAnterior"), QString(), true);
    txtUsuarioPassword_ =
        ui::CampoConLinea(this, QStringLiteral("txtUsuarioPassword"), QStringLiteral("Contraseña del usuario"), true);
    txtUsuarioConfirmarPassword_ = ui::CampoConLinea(this, QStringLiteral("txtUsuarioConfirmarPassword"),
                                                     QStringLiteral("Confirmar contraseña del usuario"), true);
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    aceptar->setAutoDefault(false);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cancelar->setAutoDefault(false);
    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Contraseña anterior:"), this), 0, 0);
    rejilla->addWidget(txtAnterior_, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Nueva contraseña:"), this), 1, 0);
    rejilla->addWidget(txtUsuarioPassword_, 1, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Confirmar contraseña:"), this), 2, 0);
    rejilla->addWidget(txtUsuarioConfirmarPassword_, 2, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto* l = new QVBoxLayout(this);
    l->addLayout(rejilla);
    l->addLayout(botones);
    connect(aceptar, &QPushButton::clicked, this, &FrmCambiarPass::Aceptar);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
}

// Runs on every show, so a window shown again is centred again and starts at the old password.
void FrmCambiarPass::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    CentraForma(this);
    PonFoco(txtAnterior_);
}

// Sends the three texts as typed; the checks are left to CambiaClavePropia, and this method only
// reacts to the result. The window closes on success alone, so after a refusal the user can
// correct the fields.
void FrmCambiarPass::Aceptar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CambioClavePropia r =
        CambiaClavePropia(txtAnterior_->text(), txtUsuarioPassword_->text(), txtUsuarioConfirmarPassword_->text());
    // The wait cursor is an application-wide stack entry, so it is removed before the messages;
    // otherwise they would appear under an hourglass.
    QApplication::restoreOverrideCursor();
    for (const QString& m : r.mensajes) Mensaje(m, Icono::Informacion, windowTitle());
    // Tested before the general failure because it needs another reaction: the old password is
    // emptied and focused, while the new one and its confirmation stay typed.
    if (r.anteriorIncorrecta) {
        txtAnterior_->clear();
        PonFoco(txtAnterior_);
        return;
    }
    // Other refusals empty nothing and lead back to the new password, their reasons having been
    // shown by the loop above.
    if (!r.cambiada) {
        PonFoco(txtUsuarioPassword_);
        return;
    }
    Mensaje(textos::kClaveCambiada, Icono::Informacion, windowTitle());
    close();
}

// ---- frmUsuariosConectados ----

FrmUsuariosConectados::FrmUsuariosConectados(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUsuariosConectados"));
    const QString titulo = QStringLiteral("Usuarios conectados");
    setWindowTitle(titulo);
    auto* skin = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    skin->setCaption(titulo);
    fgDatos_ = new QTableWidget(0, 2, this);
    fgDatos_->setObjectName(QStringLiteral("fgDatos"));
    // The column order is a contract with the rest of the class: Carga writes the workstation to
    // column 1 and Desconectar reads it from there.
    fgDatos_->setHorizontalHeaderLabels({QStringLiteral("Usuario"), QStringLiteral("Estación")});
    fgDatos_->horizontalHeader()->setStretchLastSection(true);
    fgDatos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    fgDatos_->setSelectionMode(QAbstractItemView::SingleSelection);
    fgDatos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgDatos_->verticalHeader()->hide();
    lblTotalUser_ = new QLabel(this);
    lblTotalUser_->setObjectName(QStringLiteral("lblTotalUser"));
    auto* desconectar = new QPushButton(QStringLiteral("Desconectar"), this);
    desconectar->setObjectName(QStringLiteral("cmdDesconectar"));
    auto* actualizar = new QPushButton(QStringLiteral("Actualizar"), this);
    actualizar->setObjectName(QStringLiteral("cmdActualizar"));
    auto* salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("cmdSalir"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(lblTotalUser_, 1);
    botones->addWidget(desconectar);
    botones->addWidget(actualizar);
    botones->addWidget(salir);
    auto* l = new QVBoxLayout(this);
    l->addWidget(skin);
    l->addWidget(fgDatos_, 1);
    l->addLayout(botones);
    connect(desconectar, &QPushButton::clicked, this, &FrmUsuariosConectados::Desconectar);
    connect(actualizar, &QPushButton::clicked, this, &FrmUsuariosConectados::Carga);
    connect(salir, &QPushButton::clicked, this, &QWidget::close);
    resize(460, 340);
}

// Centres and loads on the first show only. Later shows keep the position and the rows as they
// were, until Carga is called again.
void FrmUsuariosConectados::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (abierta_) return;
    abierta_ = true;
    CentraForma(this);
    Carga();
}

// Rebuilds the table from a fresh query. The total counts the rows returned, so a user listed on
// two workstations counts twice.
void FrmUsuariosConectados::Carga()
{
    bool ok = false;
    const std::vector<UsuarioConectado> lista = UsuariosConectados(gConexion, &ok);
    // Leaving before the table is emptied keeps the previous rows and total on screen when the
    // query fails.
    if (!ok) return;
    fgDatos_->setRowCount(0);
    for (const UsuarioConectado& u : lista) {
        const int f = fgDatos_->rowCount();
        fgDatos_->insertRow(f);
        fgDatos_->setItem(f, 0, new QTableWidgetItem(u.nombre));
        fgDatos_->setItem(f, 1, new QTableWidgetItem(u.estacion));
    }
    lblTotalUser_->setText(textos::kTotalUsuariosConectados + QString::number(lista.size()));
}

// Acts on the workstation, not on the user, of the current row. The result picks the path: a
// removed one reloads the list, a live one may be asked to leave, and a failure changes nothing in
// the window.
void FrmUsuariosConectados::Desconectar()
{
    const int f = fgDatos_->currentRow();
    // currentRow() is -1 when no row is current, for instance in an empty table.
    if (f < 0 || !fgDatos_->item(f, 1)) return;
    // The text is copied out of the cell, since Carga destroys the table's items when it reloads.
    const QString estacion = fgDatos_->item(f, 1)->text().trimmed();
    switch (DesconectaEstacion(gConexion, estacion)) {
    case Desconexion::Desconectada:
        Carga();
        break;
    case Desconexion::Viva:
        Mensaje(textos::kNoSePuedeDesconectar, Icono::Informacion, windowTitle());
        // Another live workstation is asked to leave instead; this one leaves by closing.
        if (estacion.compare(EstacionActual(), Qt::CaseInsensitive) == 0) break;
        // Anything but an explicit yes, including closing the question, leaves the other
        // workstation alone.
        if (Mensaje(textos::kPideSalidaEstacion.arg(estacion), Icono::Pregunta, windowTitle(), Botones::SiNo) != Respuesta::Si)
            break;
        // Success means only that the request was recorded, so the list is not reloaded and the
        // row stays.
        if (PideSalidaEstacion(*gConexion, estacion))
            Mensaje(textos::kSalidaPedidaEstacion.arg(estacion), Icono::Informacion, windowTitle());
        else
            ManejaErrorBD(gConexion);
        break;
    case Desconexion::Fallo:
        break;
    }
}

// ---- frmAdminUsuarios ----

FrmAdminUsuarios::FrmAdminUsuarios(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAdminUsuarios"));
    setWindowTitle(QStringLiteral("Administrador de usuarios"));
    ActiveBar1_ = new QToolBar(this);
    ActiveBar1_->setObjectName(QStringLiteral("ActiveBar1"));
    ActiveBar1_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The first text becomes the action's object name, which Herramienta compares; a new tool
    // needs an entry here and a branch there, or its click does nothing.
    const std::pair<const char*, QString> herramientas[] = {
        {"CATUSUARIOS", QStringLiteral("Usuarios")},
        {"CAT_GRUPOS", QStringLiteral("Grupos")},
        {"ID_CATMENU", QStringLiteral("Menú")},
        {"ID_FRMPERMISOSMENU", QStringLiteral("Permisos")},
        {"SALIR", QStringLiteral("Salir")},
    };
    for (const auto& [nombre, texto] : herramientas) {
        QAction* a = ActiveBar1_->addAction(texto);
        a->setObjectName(QString::fromLatin1(nombre));
        connect(a, &QAction::triggered, this, [this, a] { Herramienta(a->objectName()); });
    }
    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("Image1"));
    imagen->setMinimumSize(320, 120);
    auto* l = new QVBoxLayout(this);
    l->addWidget(ActiveBar1_);
    l->addWidget(imagen, 1);
    resize(420, 200);
}

void FrmAdminUsuarios::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    AplicaApariencia(ActiveBar1_);
    CentraForma(this);
}

void FrmAdminUsuarios::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Qt sends this event both on gaining and on losing activation; the second test keeps only the
    // gain.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) controles::MuestraAyuda(windowTitle());
}

void FrmAdminUsuarios::Herramienta(const QString& nombre)
{
    // The screens open through the menu dispatch, under the right of the key that opens the
    // same screen from the menu: the launcher is no way around a denied option.
    const QString n = nombre.toUpper();
    // This tool's name differs from its menu key, so it is translated; the next three are passed
    // on in upper case, "cat_grupos" becoming "CAT_GRUPOS". Unknown names are ignored.
    if (n == QLatin1String("CATUSUARIOS")) AbreClaveMenu(QStringLiteral("CATUSUARIOSNEW"));
    else if (n == QLatin1String("CAT_GRUPOS") || n == QLatin1String("ID_CATMENU") ||
             n == QLatin1String("ID_FRMPERMISOSMENU"))
        AbreClaveMenu(n);
    else if (n == QLatin1String("SALIR")) close();
}

}  // namespace provexa
