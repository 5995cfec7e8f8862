/*
 * Builds and runs a window that backs up, restores or deletes one database, with a second page
 * that lists a database's tables. The constructor creates the controls, connects them, then
 * chooses backup and loads the database list. bytAccion holds the action in force: EligeAccion
 * sets it and rearranges the controls, and the other handlers read it to decide what a change
 * means. The work is handed to functions of the admin namespace with the values of the fields, and
 * AplicaResultado turns their result into the error fields and the focus. Restoring and deleting
 * report their waits through MuestraEspera, which processes events, so the window is disabled
 * while they run.
 */
#include "admin/forms/frm_sql_server.h"

#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/esquema_tabla.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/backup/mantenimiento_bd.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa {

using controles::sButton;
using controles::sCheck;
using controles::sFrame;
using controles::sLabel;
using controles::sText;
namespace tr_ = admin::textos_respaldo;

namespace {

const QString kFiltroRespaldoBD = QStringLiteral("Archivos de respaldo (*.BAK *.bak);;Todos los archivos (*)");

// The hourglass while a step runs, restored on every way out.
struct RelojMantenimiento {
    // Qt keeps override cursors on a stack, so each one set must be restored once; tying the pair
    // to a scope holds even on an early return.
    RelojMantenimiento() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RelojMantenimiento() { QApplication::restoreOverrideCursor(); }
};

// Returns a copy, so the data stays usable after the main connection closes, which Eliminar counts
// on. With no main connection the caller gets default-constructed data, not a null to check.
sql::DatosConexion DatosActualesMantenimiento()
{
    return gConexion ? gConexion->datos() : sql::DatosConexion{};
}

}  // namespace

// Qt::Window makes this a window of its own even when it has a parent; the parent still owns it.
SQLServer::SQLServer(QWidget* padre) : QWidget(padre, Qt::Window)
{
    setObjectName(QStringLiteral("SQLServer"));
    setWindowTitle(tr_::kTitulo);
    // Closing also destroys the object, so a pointer kept elsewhere dangles once the window has
    // been closed.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* raiz = new QVBoxLayout(this);
    // The order matters: CreaCabeza creates tabAcciones, the parent of both pages, and the base
    // page must be added before the table page because PorTabla and CambioPestana tell them apart
    // by index.
    CreaCabeza(raiz);
    CreaPestanaBaseDatos();
    CreaPestanaTabla();
    CreaPie(raiz);
    // Kept in a replaceable member so that Examinar needs no real dialog. An empty optional means
    // the user cancelled, which differs from an empty path.
    ElegirArchivo = [this](const QString& titulo, const QString& filtro, const QString& inicial,
                           bool abrir) -> std::optional<QString> {
        QFileDialog dlg(this, titulo, QFileInfo(inicial).absolutePath(), filtro);
        dlg.setAcceptMode(abrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // A name typed without a suffix gets this one: "ventas" becomes "ventas.BAK".
        dlg.setDefaultSuffix(QStringLiteral("BAK"));
        if (!inicial.isEmpty()) dlg.selectFile(inicial);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        return dlg.selectedFiles().first();
    };
    // Connected after every control exists, as connect needs both ends, and before the opening,
    // whose changes to stDestino must reach CambioDestino.
    ConectaControles();
    PreparaApertura();
    resize(720, 460);
    CentraForma(this);
}

// Clears the shared help line, which would otherwise go on showing this window's text after it is
// gone.
SQLServer::~SQLServer() { controles::MuestraAyuda(QString()); }

// The tabs with the help mark beside them.
void SQLServer::CreaCabeza(QVBoxLayout* raiz)
{
    auto* cabeza = new QHBoxLayout;
    tabAcciones = new QTabWidget(this);
    tabAcciones->setObjectName(QStringLiteral("tabAcciones"));
    imgHelp = ui::Etiqueta(this, QStringLiteral("imgHelp"), QStringLiteral("<b>?</b>"));
    imgHelp->setToolTip(QStringLiteral("Ayuda"));
    imgHelp->setCursor(Qt::PointingHandCursor);
    cabeza->addWidget(tabAcciones, 1);
    cabeza->addWidget(imgHelp, 0, Qt::AlignTop);
    raiz->addLayout(cabeza, 1);
}

// First tab: whole databases.
void SQLServer::CreaPestanaBaseDatos()
{
    auto* porBD = new QWidget(tabAcciones);
    auto* rejilla = new QGridLayout(porBD);
    CreaAccionYBase(porBD, rejilla);
    CreaArchivosBase(porBD, rejilla);
    // One frame serves two notices: the "reading databases" label while the list loads and the
    // warning while delete is chosen. EligeAccion and CargaListaBasesDatos show and hide it.
    sfrPorBD = new sFrame(QString(), porBD, QStringLiteral("sfrPorBD"));
    auto* marco = new QVBoxLayout(sfrPorBD);
    lblLeyendoDB = ui::Etiqueta(sfrPorBD, QStringLiteral("lblLeyendoDB"),
                                QStringLiteral("Leyendo bases de datos. Favor de esperar..."));
    lblPrecaucion = ui::Etiqueta(sfrPorBD, QStringLiteral("lblPrecaucion"), tr_::kPrecaucion);
    lblPrecaucion->setWordWrap(true);
    marco->addWidget(lblLeyendoDB);
    marco->addWidget(lblPrecaucion);
    // The helpers above fill grid rows 0 to 7, so the frame takes row 8 and the empty row 9
    // absorbs the spare height.
    rejilla->addWidget(sfrPorBD, 8, 0, 1, 3);
    rejilla->setRowStretch(9, 1);
    rejilla->setColumnStretch(1, 1);
    tabAcciones->addTab(porBD, QStringLiteral("&  Por base de datos"));
}

// The action's options, the database (a list, or a new name when restoring) and the backup file.
void SQLServer::CreaAccionYBase(QWidget* porBD, QGridLayout* rejilla)
{
    auto* opciones = new QHBoxLayout;
    optRespaldar = new QRadioButton(QStringLiteral("Respaldar"), porBD);
    optRespaldar->setObjectName(QStringLiteral("optRespaldar"));
    optRestaurar = new QRadioButton(QStringLiteral("Restaurar"), porBD);
    optRestaurar->setObjectName(QStringLiteral("optRestaurar"));
    optEliminar = new QRadioButton(QStringLiteral("Eliminar"), porBD);
    optEliminar->setObjectName(QStringLiteral("optEliminar"));
    opciones->addWidget(optRespaldar);
    opciones->addWidget(optRestaurar);
    opciones->addWidget(optEliminar);
    opciones->addStretch();
    rejilla->addLayout(opciones, 0, 0, 1, 3);

    auto* lblBase = ui::Etiqueta(porBD, QStringLiteral("lblBaseDeDatos"), QStringLiteral("&Base de datos"));
    stBaseDeDatos = new QComboBox(porBD);
    stBaseDeDatos->setObjectName(QStringLiteral("stBaseDeDatos"));
    // Editable so that a name missing from the list can be typed; NoInsert keeps Enter from adding
    // that text to the list as if it were a known database.
    stBaseDeDatos->setEditable(true);
    stBaseDeDatos->setInsertPolicy(QComboBox::NoInsert);
    lblBase->setBuddy(stBaseDeDatos);
    // Room for a file name: a server's own limit is checked, with its message, as the restore
    // starts, never by cutting what was pasted.
    stBaseDeDatosNueva = ui::Campo(porBD, QStringLiteral("stBaseDeDatosNueva"), sText::Texto,
                                   QStringLiteral("Nombre de la base de datos a restaurar"), 255, this);
    rejilla->addWidget(lblBase, 1, 0);
    rejilla->addWidget(stBaseDeDatos, 1, 1, 1, 2);
    // The new name takes the list's place: restoring hides the list.
    rejilla->addWidget(stBaseDeDatosNueva, 1, 1, 1, 2);

    slblAccion = ui::Etiqueta(porBD, QStringLiteral("slblAccion"));
    stDestino = ui::Campo(porBD, QStringLiteral("stDestino"));
    slblAccion->setBuddy(stDestino);
    cbExaminar = new sButton(QStringLiteral("E&xaminar"), porBD, QStringLiteral("cbExaminar"));
    cbExaminar->setHelp(QStringLiteral("Examinar archivos de respaldos"));
    rejilla->addWidget(slblAccion, 3, 0);
    rejilla->addWidget(stDestino, 3, 1);
    rejilla->addWidget(cbExaminar, 3, 2);
    slblRespaldo = ui::Etiqueta(porBD, QStringLiteral("slblRespaldo"));
    rejilla->addWidget(slblRespaldo, 4, 1, 1, 2);
}

// Where a restore puts the data and transaction files, and whether it replaces the database.
void SQLServer::CreaArchivosBase(QWidget* porBD, QGridLayout* rejilla)
{
    auto* lblDatos = ui::Etiqueta(porBD, QStringLiteral("lblDatos"), QStringLiteral("D&atos"));
    stDatos = ui::Campo(porBD, QStringLiteral("stDatos"), sText::Texto, QStringLiteral("Nombre del archivo de datos"));
    lblDatos->setBuddy(stDatos);
    cbExaminarDatos = new sButton(QStringLiteral("E&xaminar"), porBD, QStringLiteral("cbExaminarDatos"));
    cbExaminarDatos->setHelp(QStringLiteral("Examinar archivos de datos"));
    auto* lblLog = ui::Etiqueta(porBD, QStringLiteral("lblTransacciones"), QStringLiteral("Tra&nsacciones"));
    stTransacciones = ui::Campo(porBD, QStringLiteral("stTransacciones"), sText::Texto,
                                QStringLiteral("Nombre del archivo de transacciones"));
    lblLog->setBuddy(stTransacciones);
    cbExaminarLog = new sButton(QStringLiteral("E&xaminar"), porBD, QStringLiteral("cbExaminarLog"));
    cbExaminarLog->setHelp(QStringLiteral("Examinar archivos de transacciones"));
    rejilla->addWidget(lblDatos, 5, 0);
    rejilla->addWidget(stDatos, 5, 1);
    rejilla->addWidget(cbExaminarDatos, 5, 2);
    rejilla->addWidget(lblLog, 6, 0);
    rejilla->addWidget(stTransacciones, 6, 1);
    rejilla->addWidget(cbExaminarLog, 6, 2);
    chkReemplazar = new sCheck(QStringLiteral("Reemplazar base de datos existente"), porBD, QStringLiteral("chkReemplazar"));
    chkReemplazar->setHelp(QStringLiteral("Seleccione esta opción si desea reemplazar la base de datos existente"));
    rejilla->addWidget(chkReemplazar, 7, 1, 1, 2);
}

// Second tab: by table (listed only).
void SQLServer::CreaPestanaTabla()
{
    auto* porTabla = new QWidget(tabAcciones);
    auto* v = new QVBoxLayout(porTabla);
    sfrPorTabla = new sFrame(QString(), porTabla, QStringLiteral("sfrPorTabla"));
    auto* vt = new QVBoxLayout(sfrPorTabla);
    // Column 0 holds the check box and column 1 the table's name; CargaListaTablas and MarcaTablas
    // rely on that order.
    fg = new QTableWidget(0, 2, sfrPorTabla);
    fg->setObjectName(QStringLiteral("fg"));
    fg->setHorizontalHeaderLabels({QStringLiteral("Incluir"), QStringLiteral("Tabla")});
    fg->horizontalHeader()->setStretchLastSection(true);
    fg->verticalHeader()->setVisible(false);
    vt->addWidget(fg, 1);
    auto* botonesTabla = new QHBoxLayout;
    sbSelectAll = new sButton(QStringLiteral("&Seleccionar todos"), sfrPorTabla, QStringLiteral("sbSelectAll"));
    sbClearAll = new sButton(QStringLiteral("&Limpiar todos"), sfrPorTabla, QStringLiteral("sbClearAll"));
    botonesTabla->addWidget(sbSelectAll);
    botonesTabla->addWidget(sbClearAll);
    botonesTabla->addStretch();
    vt->addLayout(botonesTabla);
    v->addWidget(sfrPorTabla);
    tabAcciones->addTab(porTabla, QStringLiteral("  Por tabla"));
}

// The progress bar and the action buttons.
void SQLServer::CreaPie(QVBoxLayout* raiz)
{
    auto* pie = new QHBoxLayout;
    pgbProgreso = new QProgressBar(this);
    pgbProgreso->setObjectName(QStringLiteral("pgbProgreso"));
    // The bar counts seconds of waiting, up to 60; MuestraEspera caps longer waits at this
    // maximum.
    pgbProgreso->setMaximum(60);
    pgbProgreso->setVisible(false);
    pie->addWidget(pgbProgreso, 1);
    pie->addStretch();
    sbRespaldar = new sButton(QStringLiteral("&Respaldar"), this, QStringLiteral("sbRespaldar"));
    sbRespaldar->setHelp(QStringLiteral("Presione este botón para respaldar una base de datos"));
    sbRestaurar = new sButton(QStringLiteral("Res&taurar"), this, QStringLiteral("sbRestaurar"));
    sbRestaurar->setHelp(QStringLiteral("Presione este botón para restaurar una base de datos"));
    sbEliminar = new sButton(QStringLiteral("&Eliminar"), this, QStringLiteral("sbEliminar"));
    sbEliminar->setHelp(QStringLiteral("Presione este botón para eliminar una base de datos"));
    pie->addWidget(sbRespaldar);
    pie->addWidget(sbRestaurar);
    pie->addWidget(sbEliminar);
    sbSalir = new sButton(QStringLiteral("Sal&ir"), this, QStringLiteral("sbSalir"));
    sbSalir->setHelp(QStringLiteral("Cerrar esta ventana"));
    pie->addWidget(sbSalir);
    raiz->addLayout(pie);
}

// The choice of signal matters. clicked and activated come from the user, so code that calls
// setChecked or setEditText must call EligeAccion or EligeBaseDatos itself. textChanged also fires
// when code changes the text, so each setText or clear that alters stDestino runs CambioDestino at
// once.
void SQLServer::ConectaControles()
{
    connect(optRespaldar, &QRadioButton::clicked, this, [this] { EligeAccion(admin::kAccionRespaldar); });
    connect(optRestaurar, &QRadioButton::clicked, this, [this] { EligeAccion(admin::kAccionRestaurar); });
    connect(optEliminar, &QRadioButton::clicked, this, [this] { EligeAccion(admin::kAccionEliminar); });
    connect(stBaseDeDatos, &QComboBox::activated, this, [this] { EligeBaseDatos(); });
    connect(stDestino, &QLineEdit::textChanged, this, [this] { CambioDestino(); });
    connect(cbExaminar, &QPushButton::clicked, this, [this] { Examinar(); });
    connect(sbRespaldar, &QPushButton::clicked, this, [this] { Respaldar(); });
    connect(sbRestaurar, &QPushButton::clicked, this, [this] { Restaurar(); });
    connect(sbEliminar, &QPushButton::clicked, this, [this] { Eliminar(); });
    connect(sbSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(imgHelp, &sLabel::Click, this, [this] { MuestraAyudaVentana(); });
    connect(tabAcciones, &QTabWidget::currentChanged, this, [this](int i) { CambioPestana(i); });
    connect(sbSelectAll, &QPushButton::clicked, this, [this] { MarcaTablas(true); });
    connect(sbClearAll, &QPushButton::clicked, this, [this] { MarcaTablas(false); });
    // These controls have no setHelp call as the sText and sButton ones do, so eventFilter watches
    // their focus; for the list it also handles Enter and the refresh on leaving.
    stBaseDeDatos->installEventFilter(this);
    for (QWidget* opcion : {optRespaldar, optRestaurar, optEliminar}) opcion->installEventFilter(this);
}

// The first activation's work, once per opening.
void SQLServer::PreparaApertura()
{
    RelojMantenimiento reloj;
    stBaseDeDatos->clear();
    tabAcciones->setCurrentIndex(0);
    controles::MuestraAyuda(tr_::kEstadoPorBase);
    // setChecked does not emit clicked, hence the direct call to EligeAccion, which also loads the
    // database list this first time.
    optRespaldar->setChecked(true);
    EligeAccion(admin::kAccionRespaldar);
    const QString actual = admin::NombreBaseActual(DatosActualesMantenimiento());
    // master is SQL Server's own system database, so it is not proposed; the box then stays blank.
    // The comparison ignores case.
    if (actual.compare(QStringLiteral("master"), Qt::CaseInsensitive) != 0) stBaseDeDatos->setEditText(actual);
    // Repeated because EligeAccion ran while the name was still blank: now the destination and the
    // file names can be worked out for the current database.
    EligeBaseDatos();
    lblLeyendoDB->setVisible(false);
    sfrPorBD->setVisible(bytAccion == admin::kAccionEliminar);
}

// Index 1 is the table page, as the second one added; adding or moving a tab changes what this
// answers.
bool SQLServer::PorTabla() const { return tabAcciones->currentIndex() == 1; }

// Adds the server's databases to the list without clearing it, so a second run would repeat the
// names; listaCargada_ keeps EligeAccion from asking for one. The first load happens during the
// opening, with backup chosen, which is why the shared frame can end hidden.
void SQLServer::CargaListaBasesDatos()
{
    sfrPorBD->raise();
    sfrPorBD->setVisible(true);
    lblLeyendoDB->setVisible(true);
    // Filling an empty combo box selects its first item and overwrites the edit text, so the text
    // is saved here and put back after addItems.
    const QString texto = stBaseDeDatos->currentText();
    bool ok = false;
    QString error;
    const QStringList bases = sql::BasesDeDatos(DatosActualesMantenimiento(), &ok, &error);
    if (!ok) Mensaje(error, Icono::Critico);
    stBaseDeDatos->addItems(bases);
    stBaseDeDatos->setEditText(texto);
    sfrPorBD->setVisible(false);
    lblLeyendoDB->setVisible(false);
    // Set after a failure too: the error is shown once, and changing the action does not query the
    // server again.
    listaCargada_ = true;
}

// Puts the window in the state of one action: which controls show, which are enabled, and which
// texts are dropped. Clicking the option already chosen runs it again and resets the fields in the
// same way.
void SQLServer::EligeAccion(int accion)
{
    // Must come first: clearing stDestino below can fire CambioDestino, which reads bytAccion to
    // choose the buttons it touches.
    bytAccion = accion;
    const bool respaldar = accion == admin::kAccionRespaldar;
    const bool restaurar = accion == admin::kAccionRestaurar;
    const bool eliminar = accion == admin::kAccionEliminar;
    sfrPorBD->setVisible(eliminar);
    lblPrecaucion->setVisible(eliminar);
    // The list and the new-name box share one grid cell, so exactly one of them is visible: the
    // box when restoring, the list otherwise.
    stBaseDeDatos->setVisible(!restaurar);
    stBaseDeDatos->setEnabled(!restaurar);
    sbRespaldar->setEnabled(respaldar && !stBaseDeDatos->currentText().trimmed().isEmpty());
    sbRestaurar->setEnabled(restaurar);
    sbEliminar->setEnabled(eliminar);
    slblAccion->setVisible(!eliminar);
    slblAccion->setText(respaldar ? QStringLiteral("Respaldo &destino") : QStringLiteral("Respal&do origen"));
    stDestino->setHelp(respaldar ? QStringLiteral("Nombre del archivo de respaldo destino")
                                 : QStringLiteral("Nombre del archivo de respaldo origen"));
    stBaseDeDatosNueva->setVisible(restaurar);
    stBaseDeDatosNueva->clear();
    stDestino->setVisible(!eliminar);
    cbExaminar->setVisible(!eliminar);
    stDestino->clear();
    stDatos->setVisible(!eliminar);
    stTransacciones->setVisible(!eliminar);
    // The data and log boxes start disabled for each action. In a backup they just display the
    // database's current files; in a restore CambioDestino enables them once a backup file is
    // named.
    stDatos->setEnabled(false);
    stTransacciones->setEnabled(false);
    // A backup needs no clearing here, since EligeBaseDatos at the end overwrites both boxes.
    if (!respaldar) {
        stDatos->clear();
        stTransacciones->clear();
    }
    cbExaminarDatos->setEnabled(false);
    cbExaminarLog->setEnabled(false);
    cbExaminarDatos->setVisible(!eliminar);
    cbExaminarLog->setVisible(!eliminar);
    slblRespaldo->setVisible(respaldar);
    chkReemplazar->setVisible(restaurar);
    // Restoring takes a new name, so it does not need the list and does not trigger the load.
    if ((respaldar || eliminar) && !listaCargada_) CargaListaBasesDatos();
    // Runs after the clear above, which emptied the destination and may have disabled the backup
    // button; this proposes a path again and enables the button if a database is named.
    if (respaldar) EligeBaseDatos();
}

// Refreshes whatever depends on the chosen database: the table list when that page is showing and,
// for a backup, the proposed destination and the file boxes. For restore and delete nothing beyond
// the tables changes.
void SQLServer::EligeBaseDatos()
{
    if (PorTabla()) CargaListaTablas();
    const QString base = stBaseDeDatos->currentText().trimmed();
    const sql::DatosConexion actual = DatosActualesMantenimiento();
    if (bytAccion == admin::kAccionRespaldar && !base.isEmpty()) {
        // Replaces the destination, even one typed by hand, with a path built from the folder last
        // browsed, the database's name and the present time. carpetaDialogo_ is empty until
        // Examinar has accepted a file.
        stDestino->setText(admin::RutaRespaldoPropuesta(carpetaDialogo_, base, QDateTime::currentDateTime()));
        sbRespaldar->setEnabled(true);
        slblRespaldo->setText(QFileInfo(stDestino->text()).fileName());
    }
    // Kept apart from the block above because it also runs with a blank name, so the boxes are
    // rewritten in that case as well.
    if (bytAccion == admin::kAccionRespaldar) {
        stDatos->setText(admin::DevuelveDatos(actual, base));
        stTransacciones->setText(admin::DevuelveLog(actual, base));
    }
}

// Fills the grid with the tables of the chosen database, read through the main connection if that
// is its database and through a temporary one otherwise.
void SQLServer::CargaListaTablas()
{
    // Emptied before any check, so a blank name, a missing connection or a failed read does not
    // leave another database's tables on screen.
    fg->setRowCount(0);
    const QString base = stBaseDeDatos->currentText().trimmed();
    if (base.isEmpty() || !gConexion) return;
    const sql::DatosConexion actual = gConexion->datos();
    QStringList tablas;
    // This comparison is case-sensitive: a name that differs from the current one just in case
    // goes through the second connection.
    if (base == admin::NombreBaseActual(actual)) {
        LeeTablas(*gConexion, tablas);
    } else if (sql::NombreBaseDatosValido(actual.motor, base)) {
        // The name is validated before it is used to connect. If opening fails, tablas stays empty
        // and the grid shows no rows, with no message.
        sql::Conexion otra(sql::DatosDeBase(actual, base));
        if (otra.Abre()) LeeTablas(otra, tablas);
        otra.Cierra();
    }
    fg->setRowCount(int(tablas.size()));
    for (int i = 0; i < tablas.size(); ++i) {
        auto* incluir = new QTableWidgetItem;
        // Without the editable flag the cell takes a check mark but no text. Each table starts
        // checked.
        incluir->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        incluir->setCheckState(Qt::Checked);
        auto* tabla = new QTableWidgetItem(tablas[i]);
        tabla->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);  // the name is not edited
        fg->setItem(i, 0, incluir);
        fg->setItem(i, 1, tabla);
    }
}

// Touches just the check column; a row whose cell has no item is skipped.
void SQLServer::MarcaTablas(bool incluir)
{
    for (int i = 0; i < fg->rowCount(); ++i)
        if (auto* it = fg->item(i, 0)) it->setCheckState(incluir ? Qt::Checked : Qt::Unchecked);
}

// Tables are read on each entry to their page, so the grid follows a database chosen meanwhile on
// the other page.
void SQLServer::CambioPestana(int indice)
{
    controles::MuestraAyuda(indice == 1 ? tr_::kEstadoPorTabla : tr_::kEstadoPorBase);
    if (indice == 1) CargaListaTablas();
}

// Runs on each change of the destination text, typed or set by code. In a backup it governs the
// backup button alone; in a restore, the button and both file boxes with their browse buttons; in
// a delete it does nothing.
void SQLServer::CambioDestino()
{
    const bool hay = !stDestino->text().isEmpty();
    if (bytAccion == admin::kAccionRespaldar) {
        sbRespaldar->setEnabled(hay);
    } else if (bytAccion == admin::kAccionRestaurar) {
        for (QWidget* w : std::initializer_list<QWidget*>{sbRestaurar, cbExaminarDatos, cbExaminarLog, stDatos, stTransacciones})
            w->setEnabled(hay);
        // With no backup file named, data and log names typed for the earlier one no longer apply.
        if (!hay) {
            stDatos->clear();
            stTransacciones->clear();
        }
    }
}

void SQLServer::Examinar()
{
    const bool guardar = bytAccion == admin::kAccionRespaldar;
    // A backup asks for a file to save and a restore for one to open, so the last argument is the
    // opposite of guardar.
    const auto elegido = ElegirArchivo(guardar ? QStringLiteral("Respaldo destino") : QStringLiteral("Respaldo origen"),
                                       kFiltroRespaldoBD, stDestino->text(), !guardar);
    // Cancelling keeps the fields as they were, except in a restore that has no file named, where
    // the data and log boxes are emptied.
    if (!elegido) {
        if (bytAccion == admin::kAccionRestaurar && stDestino->text().isEmpty()) {
            stDatos->clear();
            stTransacciones->clear();
        }
        return;
    }
    // Remembered so that EligeBaseDatos proposes later backups in the same folder.
    carpetaDialogo_ = QFileInfo(*elegido).absolutePath();
    // Fires CambioDestino, which in a restore enables the button and the file boxes.
    stDestino->setText(*elegido);
    slblRespaldo->setText(admin::EtiquetaRespaldo(*elegido));
    PonFoco(stDestino);
    // The proposed name comes from the label's text, which is set even though the label is hidden
    // in a restore. A name already typed is kept.
    if (bytAccion == admin::kAccionRestaurar && stBaseDeDatosNueva->text().isEmpty())
        stBaseDeDatosNueva->setText(admin::NombreRestauracionPropuesto(slblRespaldo->text()));
}

// Passes the fields as they stand; whether they are acceptable is settled by RespaldaBaseDatos,
// and its result says where to put the focus. Returns whether the backup was done.
bool SQLServer::Respaldar()
{
    RelojMantenimiento reloj;
    const admin::ResultadoMantenimiento r =
        admin::RespaldaBaseDatos(DatosActualesMantenimiento(), stBaseDeDatos->currentText(), stDestino->text(), PorTabla());
    AplicaResultado(r);
    return r.hecho;
}

// Runs the restore with the window disabled: MuestraEspera processes events during the wait, and a
// second click could otherwise start another step inside this one.
bool SQLServer::Restaurar()
{
    RelojMantenimiento reloj;
    // The window waits with the rest of the program; its own actions wait too.
    setEnabled(false);
    const ContextoSesion ctx;
    const admin::ResultadoMantenimiento r =
        admin::RestauraBaseDatos(DatosActualesMantenimiento(), ctx.claveEmpresa, stBaseDeDatosNueva->text(), stDestino->text(),
                                 chkReemplazar->isChecked(), PorTabla(), [this](int s) { MuestraEspera(s); });
    // Enabled again before AplicaResultado, since a disabled control cannot take the focus.
    setEnabled(true);
    AplicaResultado(r);
    if (r.agregaALista) {
        // The list gets the name as NombreBaseRestaurada gives it for this engine, not the raw
        // text. findText matches the whole text and its case by default, so restoring over a
        // listed database adds no second entry.
        const QString nombre = admin::NombreBaseRestaurada(DatosActualesMantenimiento().motor, stBaseDeDatosNueva->text());
        if (stBaseDeDatos->findText(nombre) < 0) stBaseDeDatos->addItem(nombre);
    }
    return r.hecho;
}

bool SQLServer::Eliminar()
{
    RelojMantenimiento reloj;
    // Copied now because the combo box's text changes further down, after the deletion.
    const QString nombre = stBaseDeDatos->currentText().trimmed();
    // Read before the step: deleting the current database closes the main connection.
    const sql::DatosConexion actual = DatosActualesMantenimiento();
    setEnabled(false);
    const admin::ResultadoMantenimiento r =
        admin::EliminaBaseDatos(actual, nombre, PorTabla(), [this](int s) { MuestraEspera(s); });
    setEnabled(true);
    // Done before AplicaResultado, which may open the list: the deleted database must no longer be
    // in it.
    if (r.quitaDeLista) {
        const int i = stBaseDeDatos->findText(nombre);
        if (i >= 0) stBaseDeDatos->removeItem(i);
        // Removing the current item makes the combo box move to a neighbour; blanking the text
        // keeps another database from being left chosen for the next delete.
        stBaseDeDatos->setEditText(QString());
    }
    AplicaResultado(r);
    if (r.cierraSesion) {
        // With WA_DeleteOnClose, Qt defers the destruction to the event loop, so the method can
        // still finish. The main window is unloaded after this one closes, and just if a handler
        // is installed.
        close();
        if (gDescargaVentanaPrincipal) gDescargaVentanaPrincipal();
    }
    return r.hecho;
}

// Called back with the seconds waited so far. The first call makes the bar appear and
// AplicaResultado hides it.
void SQLServer::MuestraEspera(int segundos)
{
    pgbProgreso->setVisible(true);
    // The bar stops at its maximum: a wait of 75 seconds shows as 60.
    pgbProgreso->setValue(qMin(segundos, pgbProgreso->maximum()));
    // The step holds this thread, so nothing would repaint without this call. It also delivers
    // user input, which is why the callers disable the window first.
    QCoreApplication::processEvents();
}

// The common end of the three actions. It resets the bar even if no wait was shown, copies the
// error for whoever reads the public fields, and moves the focus to the field the result names.
void SQLServer::AplicaResultado(const admin::ResultadoMantenimiento& r)
{
    pgbProgreso->reset();
    pgbProgreso->setVisible(false);
    ErrorNumber = r.ErrorNumber;
    ErrorDescription = r.ErrorDescription;
    switch (r.foco) {
    case admin::FocoMantenimiento::BaseDeDatos:
        PonFoco(stBaseDeDatos);
        // Opens the list as well, so that a database can be picked straight away.
        stBaseDeDatos->showPopup();
        break;
    case admin::FocoMantenimiento::Destino: PonFoco(stDestino); break;
    case admin::FocoMantenimiento::BaseNueva: PonFoco(stBaseDeDatosNueva); break;
    case admin::FocoMantenimiento::Datos: PonFoco(stDatos); break;
    case admin::FocoMantenimiento::Transacciones: PonFoco(stTransacciones); break;
    case admin::FocoMantenimiento::Ninguno: break;
    }
}

void SQLServer::MuestraAyudaVentana()
{
    Mensaje(admin::TextoAyudaMantenimiento(), Icono::Pregunta, tr_::kAyudaPor + windowTitle());
}

void SQLServer::keyPressEvent(QKeyEvent* evento)
{
    // Arrives here when the focused control has not used the key itself. Esc with a modifier is
    // passed on like any other key.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

// Returning true swallows the event, so that happens for a refused key and for Enter in the
// database list; the rest goes on to its control.
bool SQLServer::eventFilter(QObject* objeto, QEvent* evento)
{
    // The options and the database list write their help line as the other controls do.
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        const std::pair<QObject*, const char*> ayudas[] = {
            {optRespaldar, "Seleccione esta opción para respaldar bases de datos"},
            {optRestaurar, "Seleccione esta opción para restaurar bases de datos desde un respaldo"},
            {optEliminar, "Seleccione esta opción para eliminar bases de datos"},
            {stBaseDeDatos, "Base de datos a respaldar/restaurar/eliminar"}};
        // No return here: the control still needs its focus event. Qt sends the FocusOut before
        // the next control's FocusIn, so clearing the line does not wipe the new text.
        for (const auto& [control, ayuda] : ayudas)
            if (objeto == control)
                controles::MuestraAyuda(evento->type() == QEvent::FocusIn ? QString::fromUtf8(ayuda) : QString());
    }
    if (evento->type() == QEvent::KeyPress) {
        // The cast is valid because the type was just checked. Unprintable keys such as Backspace
        // and the arrows are not tested against the name rule, so editing still works; the cursor
        // position is passed along with the character.
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (objeto == stBaseDeDatosNueva && !tecla->text().isEmpty() && tecla->text().at(0).isPrint() &&
            !admin::TeclaNombreRestauracion(tecla->text().at(0), stBaseDeDatosNueva->cursorPosition())) {
            // A key the name cannot hold is refused where the user looks, not dropped unseen.
            QToolTip::showText(stBaseDeDatosNueva->mapToGlobal(QPoint(0, stBaseDeDatosNueva->height())),
                               tr_::kTeclaNombreNoValida, stBaseDeDatosNueva);
            return true;
        }
        // Enter on a typed name does what picking it from the list does, then moves on. The combo
        // box does not see the key.
        if (objeto == stBaseDeDatos && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            EligeBaseDatos();
            focusNextChild();
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == stBaseDeDatos && bytAccion == admin::kAccionRespaldar) {
        // Leaving the list after typing a name refreshes the data and log boxes, but not the
        // destination: a new path is proposed just by EligeBaseDatos.
        const sql::DatosConexion actual = DatosActualesMantenimiento();
        stDatos->setText(admin::DevuelveDatos(actual, stBaseDeDatos->currentText()));
        stTransacciones->setText(admin::DevuelveLog(actual, stBaseDeDatos->currentText()));
    }
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace provexa
