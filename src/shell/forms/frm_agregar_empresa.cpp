/*
 * Collects the data of a new company and has GeneraEmpresa create it. The controls hold the data,
 * and Datos() copies them into one structure for listing the server's databases, reading an
 * existing company and generating. Leaving the server or database field, or entering the database
 * box, runs a partial check; Generar makes the full one before any work starts. The window closes
 * by itself unless the generation failed. InstalaAsistenteEmpresa connects it to the hook the
 * company chooser calls.
 */
#include "shell/forms/frm_agregar_empresa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/servidor_bd.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"
#include "shell/empresas.h"
#include "shell/forms/enlaces_empresas.h"
#include "shell/forms/frm_empresas.h"
#include "shell/inicio_sesion.h"
#include "platform/controls/stext.h"

namespace provexa {

namespace {

// The parent owns the field. With `clave` the text is masked on screen, but text() still returns
// it as typed.
QLineEdit* Campo(QWidget* padre, const char* nombre, bool clave = false)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    if (clave) c->setEchoMode(QLineEdit::Password);
    return c;
}

}  // namespace

frmAgregarEmpresa::frmAgregarEmpresa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAgregarEmpresa"));
    setWindowTitle(QStringLiteral("Instalación de EMPRESA"));
    setModal(true);

    auto* generar = new QGroupBox(QStringLiteral("Generar EMPRESA"), this);
    RTxtServerNAME = Campo(generar, "RTxtServerNAME");
    RTxtServerNAME->setText(kServidorIncrustado);
    RTxtServerNAME->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9_.\\\\:/\\[\\]-]*")), RTxtServerNAME));
    txtUsuario = Campo(generar, "txtUsuario");
    txtUsuario->setText(UsuarioOmisionEmpresas());
    txtContrasena = Campo(generar, "txtContrasena", true);
    CmBBD = new QComboBox(generar);
    CmBBD->setObjectName(QStringLiteral("CmBBD"));
    CmBBD->setEditable(true);
    // A typed name may be a database still to be created, so pressing Enter must not add it to the
    // list of those found on the server.
    CmBBD->setInsertPolicy(QComboBox::NoInsert);
    // At most 63 letters, digits or underscores. The empty text is accepted here too, so a missing
    // name has to be caught later.
    CmBBD->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_]{0,63}")), CmBBD));
    RtxtNombreEMPRESA = Campo(generar, "RtxtNombreEMPRESA");
    RtxtNombreCORTO = Campo(generar, "RtxtNombreCORTO");
    LblMENSAJE = new QLabel(QStringLiteral("ESPERE...Buscando el servidor de datos...."), generar);
    LblMENSAJE->setObjectName(QStringLiteral("LblMENSAJE"));
    LblMENSAJE->hide();
    auto* f1 = new QFormLayout(generar);
    f1->addRow(QStringLiteral("Conexión de la BASE DE DATOS en el servidor:"), RTxtServerNAME);
    f1->addRow(QStringLiteral("Usuario"), txtUsuario);
    f1->addRow(QStringLiteral("Contraseña"), txtContrasena);
    f1->addRow(QStringLiteral("Nombre de la base de datos:"), CmBBD);
    f1->addRow(QStringLiteral("Nombre completo de la empresa:"), RtxtNombreEMPRESA);
    f1->addRow(QStringLiteral("Nombre corto: "), RtxtNombreCORTO);
    f1->addRow(LblMENSAJE);

    auto* enlace = new QGroupBox(QStringLiteral("Enlace a Vantrel"), this);
    chkSQL = new QCheckBox(QStringLiteral("Servidor de datos"), enlace);
    chkSQL->setObjectName(QStringLiteral("chkSQL"));
    Rtxt1 = Campo(enlace, "Rtxt(1)");
    // The accounting database of the embedded default: a file in the data folder.
    Rtxt1->setText(QStringLiteral("datos/contabilidad.db"));
    Buscar0 = new QPushButton(QStringLiteral("Buscar"), enlace);
    Buscar0->setObjectName(QStringLiteral("Buscar(0)"));
    Buscar0->setToolTip(QStringLiteral("Buscar Ruta del catálogo"));
    txtServidorConta = Campo(enlace, "txtServidorConta");
    txtUsuarioServidorConta = Campo(enlace, "txtUsuarioServidorConta");
    txtPasswordServidorConta = Campo(enlace, "txtPasswordServidorConta", true);
    txtBaseDatosServidorConta = new QComboBox(enlace);
    txtBaseDatosServidorConta->setObjectName(QStringLiteral("txtBaseDatosServidorConta"));
    txtBaseDatosServidorConta->setEditable(true);
    txtBaseDatosServidorConta->setInsertPolicy(QComboBox::NoInsert);
    cmdConectar = new QPushButton(QStringLiteral("Conectar"), enlace);
    cmdConectar->setObjectName(QStringLiteral("cmdConectar"));
    Check6 = new QCheckBox(enlace);
    Check6->setObjectName(QStringLiteral("Check6"));
    // Ticked and locked, a mark and not a choice; Datos() does not read it.
    Check6->setChecked(true);
    Check6->setEnabled(false);
    auto* ruta = new QHBoxLayout;
    ruta->addWidget(Rtxt1);
    ruta->addWidget(Buscar0);
    auto* f2 = new QFormLayout(enlace);
    f2->addRow(Check6, chkSQL);
    f2->addRow(QStringLiteral("Base de datos de Vantrel:"), ruta);
    f2->addRow(QStringLiteral("Servidor:"), txtServidorConta);
    f2->addRow(QStringLiteral("Usuario:"), txtUsuarioServidorConta);
    f2->addRow(QStringLiteral("Contraseña:"), txtPasswordServidorConta);
    f2->addRow(QStringLiteral("Base de datos:"), txtBaseDatosServidorConta);
    f2->addRow(QString(), cmdConectar);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Generar0 = new QPushButton(QStringLiteral("Generar"), this);
    Generar0->setObjectName(QStringLiteral("Generar(0)"));
    Cancelar0 = new QPushButton(QStringLiteral("Cancelar"), this);
    Cancelar0->setObjectName(QStringLiteral("Cancelar(0)"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(ProgressBar1, 1);
    botones->addWidget(Generar0);
    botones->addWidget(Cancelar0);

    auto* l = new QVBoxLayout(this);
    l->addWidget(generar);
    l->addWidget(enlace);
    l->addLayout(botones);
    resize(560, 520);

    // toggled is sent only on a change, so the first state has to be applied by hand; otherwise
    // both groups of accounting fields would start enabled.
    CambiaTipoConta();
    connect(chkSQL, &QCheckBox::toggled, this, &frmAgregarEmpresa::CambiaTipoConta);
    // Their checks run when the user leaves them within this window (or presses Enter).
    // The server's databases are listed once its login is typed, when the user reaches the
    // database box (by Tab from the password or by the mouse): on leaving the server box the
    // login is still the proposed one, and a try with it could only fail.
    controles::AlDejarCampo(RTxtServerNAME, this, [this] { VerificaServidor(); });
    // The signal covers the whole application, so the test requires that the focus enters the box
    // from another control of this window. Coming back from another window, or moving within the
    // box, does not start a connection. With `this` as context the connection ends with the
    // dialog.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        // In an editable combo box the inner line edit can hold the focus, so descendants count as
        // the box.
        const auto enBases = [this](const QWidget* w) { return w && (w == CmBBD || CmBBD->isAncestorOf(w)); };
        if (enBases(ahora) && !enBases(antes) && antes && isAncestorOf(antes)) ConectaServidor();
    });
    controles::AlDejarCampo(CmBBD->lineEdit(), this, [this] { VerificaBase(); });
    // Picking a name from the list does not take the focus away, so the check is run here as well.
    connect(CmBBD, &QComboBox::activated, this, &frmAgregarEmpresa::VerificaBase);
    // Proposes the first word as the short name: "Comercial del Norte" gives "Comercial". A short
    // name already typed is kept.
    connect(RtxtNombreEMPRESA, &QLineEdit::editingFinished, this, [this] {
        const QString nombre = RtxtNombreEMPRESA->text().trimmed();
        if (!nombre.isEmpty() && RtxtNombreCORTO->text().trimmed().isEmpty())
            RtxtNombreCORTO->setText(nombre.section(QLatin1Char(' '), 0, 0));
    });
    connect(Buscar0, &QPushButton::clicked, this, [this] {
        const QString archivo = QFileDialog::getOpenFileName(this, QStringLiteral("Buscar Ruta del catálogo"),
                                                             Rtxt1->text(), QStringLiteral("Vantrel (*.db *.sqlite *.mdb)"));
        Rtxt1->setText(archivo);
        Rtxt1->setFocus();
    });
    connect(cmdConectar, &QPushButton::clicked, this, &frmAgregarEmpresa::ConectarConta);
    connect(Generar0, &QPushButton::clicked, this, &frmAgregarEmpresa::Generar);
    connect(Cancelar0, &QPushButton::clicked, this, &QDialog::reject);
    // The name is what a new user types first.
    RtxtNombreEMPRESA->setFocus();
}

// Enables one group of accounting fields and disables the other. Disabled fields keep their text
// and Datos() still copies it, so users of that structure must go by `contaServidor`.
void frmAgregarEmpresa::CambiaTipoConta()
{
    const bool servidor = chkSQL->isChecked();
    Rtxt1->setEnabled(!servidor);
    Buscar0->setEnabled(!servidor);
    for (QWidget* w : std::initializer_list<QWidget*>{txtServidorConta, txtUsuarioServidorConta, txtPasswordServidorConta,
                                                      txtBaseDatosServidorConta, cmdConectar})
        w->setEnabled(servidor);
}

// Copies the fields as they stand, without trimming; blanks around a value are left for the
// receiver to handle.
DatosNuevaEmpresa frmAgregarEmpresa::Datos() const
{
    DatosNuevaEmpresa d;
    d.servidor = RTxtServerNAME->text();
    d.usuario = txtUsuario->text();
    d.contrasena = txtContrasena->text();
    d.nombreBD = CmBBD->currentText();
    d.nombre = RtxtNombreEMPRESA->text();
    d.nombreCorto = RtxtNombreCORTO->text();
    d.contaServidor = chkSQL->isChecked();
    d.rutaConta = Rtxt1->text();
    d.servidorConta = txtServidorConta->text();
    d.usuarioConta = txtUsuarioServidorConta->text();
    d.contrasenaConta = txtPasswordServidorConta->text();
    d.baseConta = txtBaseDatosServidorConta->currentText();
    return d;
}

// Tests only that a name was given and contacts no server. When it is empty, the message is
// followed by the focus going back to the field, and false tells ConectaServidor to stop.
bool frmAgregarEmpresa::VerificaServidor()
{
    if (!RTxtServerNAME->text().trimmed().isEmpty()) return true;
    Mensaje(QString(33, QLatin1Char(' ')) + QStringLiteral("\n \nDebe de especificar el NOMBRE del EQUIPO donde "
                                                           "estará la BASE DE DATOS..."),
            Icono::Critico, QStringLiteral("ERROR"));
    RTxtServerNAME->setFocus();
    return false;
}

void frmAgregarEmpresa::ConectaServidor()
{
    const QString servidor = RTxtServerNAME->text().trimmed();
    if (!VerificaServidor()) return;
    // A server already listed with that login is not tried again (a failed try is).
    const QString clave = servidor + QLatin1Char('\n') + txtUsuario->text().trimmed();
    if (clave == servidorListado_) return;
    LblMENSAJE->show();
    // Override cursors are stacked, so each one set needs its own restore, which must come before
    // the early return below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    const QStringList bases = BasesDelServidor(Datos(), &ok);
    QApplication::restoreOverrideCursor();
    LblMENSAJE->hide();
    // On failure the list and the typed name stay as they were, and no message is shown from here.
    if (!ok) return;
    servidorListado_ = clave;
    // clear() wipes the typed text and addItems() selects the first entry, so without saving and
    // restoring it the user's name would turn into the first database of the list.
    const QString escrita = CmBBD->currentText();
    CmBBD->clear();
    CmBBD->addItems(bases);
    CmBBD->setEditText(escrita);
}

// Fills the form from a company already stored in the chosen database. A name that is empty,
// invalid or not found ends without a message, since a new name is a normal case here.
void frmAgregarEmpresa::VerificaBase()
{
    const QString nombre = CmBBD->currentText().trimmed();
    if (nombre.isEmpty() || !NombreBDValido(nombre)) return;
    const DatosNuevaEmpresa d = Datos();
    // For the embedded server the path is worked out through CEmpresa, and a database whose file
    // does not exist is not opened.
    if (EsServidorIncrustado(d.servidor)) {
        CEmpresa e;
        e.DataSource = d.servidor;
        e.NombreBD = NombreBDDeLista(d);
        if (!QFileInfo::exists(DatosConexionEmpresa(e).archivo)) return;
    }
    DatosNuevaEmpresa leida;
    if (!LeeEmpresaExistente(d, leida)) return;
    // From here on the stored values replace what was typed for the names and the accounting link;
    // the server, login and database fields stay untouched.
    RtxtNombreEMPRESA->setText(leida.nombre);
    RtxtNombreCORTO->setText(leida.nombreCorto);
    // A change of the box runs CambiaTipoConta through its signal, so the right group of fields is
    // enabled too.
    chkSQL->setChecked(leida.contaServidor);
    Rtxt1->setText(leida.contaServidor ? QString() : leida.rutaConta);
    txtServidorConta->setText(leida.servidorConta);
    txtUsuarioServidorConta->setText(leida.usuarioConta);
    txtPasswordServidorConta->setText(leida.contrasenaConta);
    txtBaseDatosServidorConta->setEditText(leida.baseConta);
}

// Turns the field named by the verification into its control; Ninguno leaves the focus where it
// is. There is no default branch, so a compiler can warn when the enum gains a value.
void frmAgregarEmpresa::Enfoca(CampoNuevaEmpresa campo)
{
    QWidget* w = nullptr;
    switch (campo) {
    case CampoNuevaEmpresa::Servidor: w = RTxtServerNAME; break;
    case CampoNuevaEmpresa::Usuario: w = txtUsuario; break;
    case CampoNuevaEmpresa::Contrasena: w = txtContrasena; break;
    case CampoNuevaEmpresa::BaseDatos: w = CmBBD; break;
    case CampoNuevaEmpresa::Nombre: w = RtxtNombreEMPRESA; break;
    case CampoNuevaEmpresa::NombreCorto: w = RtxtNombreCORTO; break;
    case CampoNuevaEmpresa::RutaConta: w = Rtxt1; break;
    case CampoNuevaEmpresa::ServidorConta: w = txtServidorConta; break;
    case CampoNuevaEmpresa::UsuarioConta: w = txtUsuarioServidorConta; break;
    case CampoNuevaEmpresa::BaseConta: w = txtBaseDatosServidorConta; break;
    case CampoNuevaEmpresa::Ninguno: break;
    }
    if (w) w->setFocus();
}

void frmAgregarEmpresa::Generar()
{
    // Read once, so the data verified are the same data the company is generated from.
    const DatosNuevaEmpresa d = Datos();
    const Verificacion v = VerificaNuevaEmpresa(d, gEmpresas);
    if (!v.ok()) {
        // A rejection without a text gives just a sound; the focus then shows which field is
        // meant.
        if (v.mensaje.isEmpty()) QApplication::beep();
        else Mensaje(v.mensaje, Icono::Critico, v.titulo);
        Enfoca(v.campo);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // This handler holds up the event loop while it works, so repaint() draws the bar at once
    // instead of waiting for a later paint event.
    resultado_ = GeneraEmpresa(d, [this](int p) {
        ProgressBar1->setValue(p);
        ProgressBar1->repaint();
    });
    QApplication::restoreOverrideCursor();
    // Any result other than Fallida closes the window as accepted. After a failure it stays open
    // with the typed data, ready for another try.
    if (resultado_ != ResultadoGeneracion::Fallida) accept();
}

// Lists the databases of the accounting server. The server and the user are required; an empty
// password is let through and left for the server to judge.
void frmAgregarEmpresa::ConectarConta()
{
    if (txtServidorConta->text().trimmed().isEmpty()) {
        Mensaje(QStringLiteral("Debe indicar el nombre del Servidor"), Icono::Informacion, windowTitle());
        txtServidorConta->setFocus();
        return;
    }
    if (txtUsuarioServidorConta->text().trimmed().isEmpty()) {
        Mensaje(QStringLiteral("Debe indicar el usuario del Servidor"), Icono::Informacion, windowTitle());
        txtUsuarioServidorConta->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // PostgreSQL needs a database to connect to, and the accounting one is still to be chosen, so
    // the standard "postgres" database is used to ask for the list.
    const sql::DatosConexion datos =
        sql::DatosConexion::Servidor(txtServidorConta->text().trimmed(), QStringLiteral("postgres"),
                                     txtUsuarioServidorConta->text().trimmed(), txtPasswordServidorConta->text().trimmed());
    auto con = std::make_shared<sql::Conexion>(datos);
    // Emptied before the attempt, so after a failed connection the box does not keep names from a
    // server tried earlier. Unlike in ConectaServidor, the typed name is not put back.
    txtBaseDatosServidorConta->clear();
    if (con->Abre()) {
        txtBaseDatosServidorConta->addItems(NombresBasesDatos(con, false, true));
        con->Cierra();
        txtBaseDatosServidorConta->setFocus();
    } else {
        Mensaje(QStringLiteral("El servidor con nombre ") + txtServidorConta->text().trimmed() +
                    QStringLiteral(" no fué localizado. Imposible terminar la operación, verifique..."),
                Icono::Critico, QStringLiteral("Error de Acceso a la Base de Datos"));
        txtServidorConta->setFocus();
    }
    QApplication::restoreOverrideCursor();
}

// Replaces the notice the hook starts with. The dialog lives on the stack and exec() blocks, so
// the caller continues once it is closed; without an owner it is not centred.
void InstalaAsistenteEmpresa()
{
    gAbreNuevaEmpresa = [](QWidget* propietario) {
        frmAgregarEmpresa asistente(propietario);
        if (propietario) CentraEnForma(&asistente, propietario);
        asistente.exec();
    };
}

}  // namespace provexa
