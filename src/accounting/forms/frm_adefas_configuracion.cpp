/*
 * Edits the connection settings of the prior-year link: year, server, user, password and database.
 * The constructor fills the fields from the main connection through CargarDatos. Conectar tries
 * the typed server data on a separate connection and, if it opens, fills the database list; it
 * saves nothing and is not required before saving. Guardar reads the fields again, validates them,
 * checks the login, writes through the main connection and closes the window.
 */
#include "accounting/forms/frm_adefas_configuracion.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "accounting/anio_anterior.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/listas_bd.h"
#include "core/login_enlace.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/errores.h"

namespace provexa {

using controles::sButton;
using controles::sText;

frmADEFAS_Configuracion::frmADEFAS_Configuracion(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmADEFAS_Configuracion"));
    setWindowTitle(QStringLiteral("Configuración de ADEFAS"));
    // Closing destroys the window, so a pointer kept by other code is no longer valid once close()
    // has taken effect.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    raiz->addLayout(g);
    txtAnio = new sText(this, QStringLiteral("txtAnio"), sText::Numero);
    txtAnio->setAlineacion(1);
    txtAnio->setMaxLength(4);
    // With four characters and no sign, the year typed lies between 0 and 9999; whether it is
    // acceptable is decided when saving.
    txtAnio->setEditPermiteSigno(false);
    txtServidor = new sText(this, QStringLiteral("txtServidor"));
    txtUsuarioServidor = new sText(this, QStringLiteral("txtUsuarioServidor"));
    txtPasswordServidor = new sText(this, QStringLiteral("txtPasswordServidor"));
    txtPasswordServidor->setEchoMode(QLineEdit::Password);
    txtBaseDatosServidor = new QComboBox(this);
    txtBaseDatosServidor->setObjectName(QStringLiteral("txtBaseDatosServidor"));
    txtBaseDatosServidor->setEditable(true);
    // A typed name stays in the edit field without becoming a list item, so the list holds only
    // what the server reported.
    txtBaseDatosServidor->setInsertPolicy(QComboBox::NoInsert);
    txtBaseDatosServidor->lineEdit()->installEventFilter(this);
    txtBaseDatosServidor->installEventFilter(this);
    const std::pair<const char*, QWidget*> filas[] = {
        {"Año:", txtAnio},
        {"Servidor:", txtServidor},
        {"Usuario:", txtUsuarioServidor},
        {"Contraseña:", txtPasswordServidor},
        {"Base de datos:", txtBaseDatosServidor},
    };
    int fila = 0;
    for (const auto& [etiqueta, campo] : filas) {
        // The labels hold letters outside ASCII, as in "Año:" and "Contraseña:", so they are
        // decoded as UTF-8. After the five rows fila is 5, the row the Conectar button takes
        // below.
        g->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), fila, 0);
        g->addWidget(campo, fila++, 1);
    }
    txtAnio->setFixedWidth(70);
    txtServidor->setMinimumWidth(260);
    cmdConectar = new sButton(QStringLiteral("Conectar"), this, QStringLiteral("cmdConectar"));
    g->addWidget(cmdConectar, fila, 1, Qt::AlignLeft);

    raiz->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnGUARDAR = new sButton(QStringLiteral("&Guardar"), this, QStringLiteral("btnGUARDAR"));
    btnCERRAR = new sButton(QStringLiteral("&Cerrar"), this, QStringLiteral("btnCERRAR"));
    botones->addWidget(btnGUARDAR);
    botones->addWidget(btnCERRAR);
    raiz->addLayout(botones);

    connect(cmdConectar, &QPushButton::clicked, this, &frmADEFAS_Configuracion::Conectar);
    connect(btnGUARDAR, &QPushButton::clicked, this, [this] { Guardar(); });
    connect(btnCERRAR, &QPushButton::clicked, this, &QWidget::close);
    // A value chosen from the list is accepted as typed would be.
    connect(txtBaseDatosServidor, &QComboBox::textActivated, this, [this](const QString& t) { baseRecordada_ = t; });

    CargarDatos();
}

void frmADEFAS_Configuracion::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can be shown more than once; centring just the first time leaves it where the user
    // has moved it.
    if (centrada_) return;
    centrada_ = true;
    CentraForma(this);
}

void frmADEFAS_Configuracion::FallaConexionPrincipal()
{
    // Guardar arrives here with the wait cursor set and CargarDatos without it. Restoring when no
    // override is set does nothing in Qt, so both may call this. The message reads the shared
    // error state, so call it right after the failure.
    QApplication::restoreOverrideCursor();
    Mensaje(QString::number(sql::Err().Number) + QLatin1Char(' ') + sql::Err().Description, Icono::Critico,
            QStringLiteral("ERROR"));
}

void frmADEFAS_Configuracion::CargarDatos()
{
    ConfiguracionAnioAnterior d;
    // On failure the fields stay as built and the window still opens, so the settings can be typed
    // in.
    if (!gConexion || !CargarDatosAnioAnterior(*gConexion, d)) {
        FallaConexionPrincipal();
        return;
    }
    txtAnio->setText(QString::number(d.anio));
    txtServidor->setText(d.servidor);
    txtUsuarioServidor->setText(d.usuario);
    txtPasswordServidor->setText(d.contrasena);
    txtBaseDatosServidor->setEditText(d.baseDatos);
    // Values just loaded are not edits by the user, so the modified marks that filling the fields
    // may have left are cleared.
    for (sText* t : {txtAnio, txtServidor, txtUsuarioServidor, txtPasswordServidor}) t->setEstaModificado(false);
}

void frmADEFAS_Configuracion::Conectar()
{
    namespace tx = textos_adefas;
    // Server and user are the two values demanded before trying; an empty password goes through,
    // and the server decides on it.
    if (txtServidor->TextoSinFormato().trimmed().isEmpty()) {
        Mensaje(QStringLiteral("Debe indicar el nombre del Servidor"), Icono::Informacion, windowTitle());
        PonFoco(txtServidor);
        return;
    }
    if (txtUsuarioServidor->TextoSinFormato().trimmed().isEmpty()) {
        Mensaje(QStringLiteral("Debe indicar el usuario del Servidor"), Icono::Informacion, windowTitle());
        PonFoco(txtUsuarioServidor);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // clear() also empties the edit text of an editable combo, so the typed name is kept aside and
    // put back after the list is filled, whether or not the connection opened.
    const QString escrita = txtBaseDatosServidor->currentText();
    txtBaseDatosServidor->clear();
    bool abierta = false;
    // Success is told by abierta and not by the pointer: prueba is closed below in both cases and,
    // after a failure, still handed to ReportaFallaADEFAS to explain it.
    const ConexionRef prueba = ConexionPruebaAnioAnterior(
        txtServidor->TextoSinFormato(), txtUsuarioServidor->TextoSinFormato(), txtPasswordServidor->TextoSinFormato(), abierta);
    if (abierta) ListaBasesDatos(prueba, txtBaseDatosServidor, false, false);
    txtBaseDatosServidor->setEditText(escrita);
    // The test's own connection: nothing of it stays.
    prueba->Cierra();
    QApplication::restoreOverrideCursor();
    if (abierta) {
        PonFoco(txtBaseDatosServidor);
        return;
    }
    const AvisoPrueba aviso = ReportaFallaADEFAS(prueba, txtServidor->TextoSinFormato(), windowTitle());
    // The focus moves to the server field just for the failure with this title; after the others
    // it stays where it was.
    if (aviso.titulo == kTituloAvisoAccesoBD) PonFoco(txtServidor);
}

bool frmADEFAS_Configuracion::Guardar()
{
    ConfiguracionAnioAnterior d;
    // Blank or non-numeric text converts to 0, so the check below receives a number in every case.
    d.anio = txtAnio->TextoSinFormato().trimmed().toInt();
    d.servidor = txtServidor->TextoSinFormato();
    d.usuario = txtUsuarioServidor->TextoSinFormato();
    d.contrasena = txtPasswordServidor->TextoSinFormato();
    d.baseDatos = txtBaseDatosServidor->currentText();
    const RechazoAnioAnterior r = VerificaConfiguracionAnioAnterior(d);
    if (r.campo != CampoAnioAnterior::Ninguno) {
        Mensaje(r.texto, Icono::Informacion, windowTitle());
        // Any rejected field other than year, server or user falls to the database combo, so a new
        // CampoAnioAnterior value needs its own branch here.
        QWidget* campo = r.campo == CampoAnioAnterior::Anio       ? static_cast<QWidget*>(txtAnio)
                         : r.campo == CampoAnioAnterior::Servidor ? static_cast<QWidget*>(txtServidor)
                         : r.campo == CampoAnioAnterior::Usuario  ? static_cast<QWidget*>(txtUsuarioServidor)
                                                                  : static_cast<QWidget*>(txtBaseDatosServidor);
        PonFoco(campo);
        return false;
    }
    // This comes before the write: a non-empty reason means the login is refused, and the stored
    // configuration stays as it was.
    if (const QString motivo = MotivoLoginEnlaceAmplio(DatosConexionAnioAnterior(d)); !motivo.isEmpty()) {
        Mensaje(MensajeLoginEnlaceAmplio(d.usuario, motivo), Icono::Exclamacion, windowTitle());
        PonFoco(txtUsuarioServidor);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A missing main connection counts as a failed save, and the short circuit keeps it from being
    // dereferenced.
    const bool ok = gConexion && GuardaConfiguracionAnioAnterior(*gConexion, d);
    // The wait cursor is not restored in this branch because FallaConexionPrincipal does it; a
    // second restore could undo an override set by an outer caller.
    if (!ok) {
        FallaConexionPrincipal();
        return false;
    }
    QApplication::restoreOverrideCursor();
    Mensaje(textos_adefas::kGuardado, Icono::Informacion, windowTitle());
    // Qt defers the deletion that follows this close to the event loop, so returning from the
    // member function afterwards is still valid.
    close();
    return true;
}

bool frmADEFAS_Configuracion::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtBaseDatosServidor->lineEdit()) {
        // A discarded key ends here, before it can reach the field. The cases below record the
        // text but do not consume the event, which goes on to its normal handling.
        if (DescartaTeclaNombreBase(e)) return true;
        if (e->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(e)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) baseRecordada_ = txtBaseDatosServidor->currentText();
        }
        if (e->type() == QEvent::FocusOut) {
            // Leaving the field accepts what it holds, a name that is not among the choices too.
            baseRecordada_ = txtBaseDatosServidor->currentText();
            txtBaseDatosServidor->setEditText(baseRecordada_);
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace provexa
