/*
 * Three grid windows work over row lists that hold the real state: grid row r stands for element r
 * of the list behind it, so a grid is refilled whenever its list is replaced. In the proposal
 * window Generar fills gen_, and ProcesarSolicitud passes one row's products to a Solmaterial form
 * and hides the window. The callback set with InstalaRegistroGenerado brings the stored request
 * back, and the destruction of that form shows the window again. MostrarRegistros loads the
 * product window, whose ticks go to its own productos_. In the report window INICIALIZA empties
 * grid and rows together before Generar reads new ones for Mostrar and Imprimir.
 */
#include "requests/forms/gen_auto_reorden.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "requests/forms/solmaterial.h"
#include "requests/guardado_solicitud.h"

namespace provexa::solicitudes {

namespace {

using controles::sButton;
using controles::sLabel;
using controles::sText;

// Twips to pixels at the usual 15 twips a pixel.
int PixelesReorden(int twips) { return twips / 15; }

// The codes come from the fixed cells below and from the column definitions of the report. Code 1
// is right, 2 is centred, and any other code, 0 included, is left.
Qt::Alignment AlineacionReorden(int a)
{
    switch (a) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The item lacks the editable flag, so the cell can be selected but not typed in. The caller must
// pass it to setItem, which takes ownership; until then nothing else frees it.
QTableWidgetItem* CeldaReorden(const QString& texto, int alineacion)
{
    auto* i = new QTableWidgetItem(texto);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    i->setTextAlignment(AlineacionReorden(alineacion));
    return i;
}

// The tick is set before the item belongs to a grid, so creating it emits no itemChanged. Once it
// is in a grid, a click on the box does.
QTableWidgetItem* CasillaReorden(bool marcada)
{
    auto* i = new QTableWidgetItem;
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    i->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    return i;
}

QTableWidget* RejillaReorden(QWidget* padre)
{
    auto* g = new QTableWidget(padre);
    g->setObjectName(QStringLiteral("FG"));
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // This stops text editing only; the boxes made by CasillaReorden can still be ticked by the
    // user.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setHighlightSections(false);
    return g;
}

QString CantidadReorden(Moneda v) { return TextoMiles(v, 2); }

// A form held inside the main window is shown and hidden with its frame.
QWidget* MarcoReorden(QWidget* forma)
{
    // A form opened on its own has no such parent, and then it is itself the widget to show or
    // hide.
    return qobject_cast<QMdiSubWindow*>(forma->parentWidget()) ? forma->parentWidget() : forma;
}

// The warehouse name beside its key.
void NombraAlmacenReorden(sText* campo, sLabel* etiqueta)
{
    const int32_t clave = TextoALargo(campo->TextoSinFormato().trimmed());
    QString nombre;
    // A key of 0 or less, or no connection, skips the query and leaves the name empty.
    if (clave > 0 && gConexion) {
        const RecordsetRef rs =
            gConexion->Ejecuta(QStringLiteral("SELECT ALM_Nombre FROM INV_Almacen WHERE ALM_Clave = ?"), {clave});
        if (rs && !rs->EOF_()) nombre = NuloATexto(rs->Campo(0)).trimmed();
    }
    // Reached on every path, so a key without a warehouse blanks the label instead of leaving the
    // previous name beside it.
    etiqueta->setCaption(nombre);
}

// Creates the field and its label together; the label goes back through the reference, and the
// caller places both in its layout.
sText* CampoAlmacenReorden(QWidget* padre, sLabel*& etiqueta)
{
    auto* t = new sText(padre, QStringLiteral("txtAlmacen"), sText::Numero);
    t->setMaxLength(4);
    t->setMaximumWidth(70);
    t->setHelp(QStringLiteral("Clave del almacén."));
    etiqueta = new sLabel(padre, QStringLiteral("lblAlmacen"));
    etiqueta->setMinimumWidth(220);
    // The lambda copies the pointer that the reference holds at this moment, so the label must be
    // created before the two connections. With the form as context object, the connections end
    // when the form does.
    QObject::connect(t, &sText::Modificado, padre, [t, etiqueta] { NombraAlmacenReorden(t, etiqueta); });
    // A Cambio with a change still pending runs no query; the lookup is then left to Modificado.
    QObject::connect(t, &sText::Cambio, padre, [t, etiqueta] {
        if (!t->HayCambioPendiente()) NombraAlmacenReorden(t, etiqueta);
    });
    return t;
}

}  // namespace

// --- frmGenAutoSMS ---

frmGenAutoSMS::frmGenAutoSMS(QWidget* padre) : QWidget(padre), gen_(gConexion)
{
    setObjectName(QStringLiteral("frmGenAutoSMS"));
    setWindowTitle(textos::reorden::kTituloGeneracion);
    Construye();
    initGrid();
    // Both buttons need a current row of a proposal, and there is none until Generar has run.
    btnMostrar->setEnabled(false);
    btnProcesar->setEnabled(false);
    // The callback is kept outside this object. The guarded pointer turns null when the form is
    // destroyed, so a late call does nothing instead of reaching a dead form.
    const QPointer<frmGenAutoSMS> yo(this);
    InstalaRegistroGenerado([yo](int32_t automatica, int32_t folio) {
        if (yo) yo->RegistroGenerado(automatica, folio);
    });
}

// closeEvent removes the callback too, but a form that is deleted without being closed does not
// pass through there.
frmGenAutoSMS::~frmGenAutoSMS() { InstalaRegistroGenerado({}); }

void frmGenAutoSMS::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos::reorden::kTituloGeneracion);
    raiz->addWidget(NewSkin1);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new sLabel(this, QStringLiteral("Label1"));
    etiqueta->setCaption(QStringLiteral("Almacén"));
    fila->addWidget(etiqueta);
    txtAlmacen = CampoAlmacenReorden(this, lblAlmacen);
    fila->addWidget(txtAlmacen);
    fila->addWidget(lblAlmacen, 1);
    btnGenerar = new sButton(QStringLiteral("Generar"), this, QStringLiteral("btnGenerar"));
    fila->addWidget(btnGenerar);
    raiz->addLayout(fila);
    FG = RejillaReorden(this);
    // Enter is caught in eventFilter, because the grid has the focus and receives the key first.
    FG->installEventFilter(this);
    raiz->addWidget(FG, 1);
    auto* botones = new QHBoxLayout;
    btnMostrar = new sButton(QStringLiteral("Mostrar Registros"), this, QStringLiteral("btnMostrar"));
    btnProcesar = new sButton(QStringLiteral("Procesar Solicitud"), this, QStringLiteral("btnProcesar"));
    btnSalir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSalir"));
    botones->addStretch();
    for (sButton* b : {btnMostrar, btnProcesar, btnSalir}) botones->addWidget(b);
    raiz->addLayout(botones);
    resize(640, 420);

    connect(btnGenerar, &sButton::Click, this, &frmGenAutoSMS::Generar);
    connect(btnMostrar, &sButton::Click, this, &frmGenAutoSMS::MostrarRegistros);
    connect(btnProcesar, &sButton::Click, this, &frmGenAutoSMS::ProcesarSolicitud);
    connect(btnSalir, &sButton::Click, this, &QWidget::close);
    // The arguments are the new row and column, then the old ones. Going from row 2 to row 5
    // whitens 2 and highlights 5; a move within one row only repaints it. A row of -1 means there
    // is no cell on that side.
    connect(FG, &QTableWidget::currentCellChanged, this, [this](int actual, int, int anterior, int) {
        if (anterior >= 0 && anterior != actual) PintaFila(anterior, false);
        if (actual >= 0) PintaFila(actual, true);
    });
    // The press has already made the clicked row current when this signal arrives, so the button
    // is judged by the new row.
    connect(FG, &QTableWidget::cellClicked, this, [this] { HabilitaProcesar(); });
    connect(FG, &QTableWidget::cellDoubleClicked, this, [this] { MostrarRegistros(); });
    // The signal comes for a change in any cell, so everything outside the tick column is dropped.
    // The tick is copied into gen_, which is what HabilitaProcesar reads, and the button follows
    // at once.
    connect(FG, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (i->column() != 3 || i->row() >= int(gen_.filas.size())) return;
        gen_.filas[size_t(i->row())].generar = i->checkState() == Qt::Checked;
        HabilitaProcesar();
    });
}

void frmGenAutoSMS::initGrid()
{
    // Without the block, emptying the grid would run the row and tick handlers in the middle of
    // the rebuild.
    FG->blockSignals(true);
    // This also removes the heading items but keeps the row and column counts, hence the explicit
    // counts and the headings set again below.
    FG->clear();
    FG->setRowCount(0);
    FG->setColumnCount(4);
    FG->setHorizontalHeaderLabels({QStringLiteral("Sol. Auto."), QStringLiteral("Para Uso En"), QStringLiteral("Linea"),
                                   QStringLiteral("Generar")});
    for (int c : {0, 1, 2, 3}) FG->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
    FG->setColumnWidth(0, 80);
    FG->setColumnWidth(1, 220);
    FG->setColumnWidth(2, 220);
    FG->setColumnWidth(3, 70);
    FG->blockSignals(false);
}

void frmGenAutoSMS::MuestraFilas()
{
    // Each setItem would otherwise raise itemChanged, and the handler would write ticks back into
    // gen_ and switch the button during the fill.
    FG->blockSignals(true);
    FG->setRowCount(int(gen_.filas.size()));
    for (int r = 0; r < int(gen_.filas.size()); ++r) {
        const PreSolicitudReorden& p = gen_.filas[size_t(r)];
        FG->setItem(r, 0, CeldaReorden(QString::number(p.solAuto), 1));
        FG->setItem(r, 1, CeldaReorden(p.paraUsoEn, 2));
        FG->setItem(r, 2, CeldaReorden(p.linea, 2));
        FG->setItem(r, 3, CasillaReorden(p.generar));
        PintaFila(r, false);
    }
    FG->blockSignals(false);
    if (!gen_.filas.empty()) {
        // Done after the signals are back, so the handler of currentCellChanged sees the new
        // current row.
        FG->setCurrentCell(0, 0);
        // Painted explicitly as well, because setCurrentCell emits nothing when that cell is
        // already the current one.
        PintaFila(0, true);
    }
}

// Colours are item data, so setting them counts as a change of the item and has to be done with
// the signals blocked.
void frmGenAutoSMS::PintaFila(int fila, bool actual)
{
    // MuestraFilas calls this with the signals already blocked. Restoring the earlier state,
    // instead of simply unblocking, keeps the rest of its fill silent.
    const bool bloqueadas = FG->signalsBlocked();
    FG->blockSignals(true);
    for (int c = 0; c < FG->columnCount(); ++c) {
        QTableWidgetItem* i = FG->item(fila, c);
        // A cell that was never set has no item, and a row outside the grid has none at all; both
        // are passed over.
        if (!i) continue;
        i->setBackground(actual ? QColor(0, 0, 255) : QColor(Qt::white));
        i->setForeground(actual ? QColor(Qt::white) : QColor(Qt::black));
    }
    FG->blockSignals(bloqueadas);
}

// The bound is the size of gen_.filas and not the row count of the grid, since callers index that
// list with the result. With three pre-requests, 0 to 2 pass and anything else gives -1.
int frmGenAutoSMS::RenglonActual() const
{
    const int r = FG->currentRow();
    return r >= 0 && r < int(gen_.filas.size()) ? r : -1;
}

// The button follows the tick of the current row: no current row, or an unticked one, disables it.
void frmGenAutoSMS::HabilitaProcesar()
{
    const int r = RenglonActual();
    btnProcesar->setEnabled(r >= 0 && gen_.filas[size_t(r)].generar);
}

int32_t frmGenAutoSMS::Almacen() const { return TextoALargo(txtAlmacen->TextoSinFormato().trimmed()); }

void frmGenAutoSMS::Generar()
{
    const ContextoSesion ctx;
    const GeneracionReorden::Resultado r = gen_.Generar(ctx, Almacen());
    using R = GeneracionReorden::Resultado;
    // Leaves before the grid is touched, so without a warehouse or after a cancel the window keeps
    // showing what it had.
    if (r == R::SinAlmacen || r == R::Cancelado) return;
    initGrid();
    MuestraFilas();
    if (r == R::ConPropuesta) {
        btnMostrar->setEnabled(true);
        btnProcesar->setEnabled(true);
    }
}

void frmGenAutoSMS::MostrarRegistros()
{
    const int r = RenglonActual();
    if (r < 0) return;
    // A copy, so the values used after the other form is opened do not depend on gen_.filas
    // staying unchanged meanwhile.
    const PreSolicitudReorden p = gen_.filas[size_t(r)];
    // A product window that is already open is reused and reloaded; a new one is opened only when
    // none is found.
    auto* productos = qobject_cast<frmGenAutoSMS_Prod*>(FormaPorNombre(QStringLiteral("frmGenAutoSMS_Prod")));
    if (!productos) productos = qobject_cast<frmGenAutoSMS_Prod*>(AbreForma(QStringLiteral("frmGenAutoSMS_Prod")));
    if (!productos) return;
    if (!productos->Solicitud(p.solAuto)) {
        // A window whose list could not be read is closed before the message, so no empty preview
        // stays behind it.
        productos->close();
        Mensaje(textos::reorden::kErrorMostrar, Icono::Informacion, NewSkin1->Caption());
        return;
    }
    productos->fraProductos->setCaption(QStringLiteral("Productos: ") + p.linea);
    MarcoReorden(productos)->show();
    TraeAlFrente(productos);
}

void frmGenAutoSMS::ProcesarSolicitud()
{
    const int r = RenglonActual();
    if (r < 0) return;
    const int32_t n = gen_.filas[size_t(r)].solAuto;
    // The products are read before the request form is opened, so a failed read ends here without
    // leaving a form open for nothing.
    const RecordsetRef rs = gen_.ProductosASolicitar(n);
    if (!rs) return;
    Solmaterial* forma = AbreSolmaterial(AperturaSolicitud::Captura());
    if (!forma) return;
    forma->GeneraSolicitud(rs, n);
    // The request form's closing brings this form back.
    if (solicitud_ != forma) {
        // Remembering the form keeps a second run that gets the same one from connecting twice,
        // which would run the handler twice. The pointer clears itself when the form is destroyed,
        // so a later form is connected again.
        solicitud_ = forma;
        connect(forma, &QObject::destroyed, this, [this] {
            // If this window was closed in the meantime, the end of the request form must not
            // bring it back.
            if (cerrado_) return;
            MarcoReorden(this)->show();
            show();
        });
    }
    TraeAlFrente(forma);
    // Hidden last, once the request form is filled and in front; all the returns above leave this
    // window visible.
    MarcoReorden(this)->hide();
}

void frmGenAutoSMS::RegistroGenerado(int32_t SolAuto, int32_t Consecutivo)
{
    // Only a request of the proposal shown is recorded.
    if (gen_.filas.empty()) return;
    // A false result means there is nothing to redraw, so the grid and its current row stay as
    // they are.
    if (!gen_.RegistroGenerado(SolAuto, Consecutivo)) return;
    // The rows are rebuilt from gen_ because the list may have changed, which would break the
    // match between grid row and list index.
    initGrid();
    MuestraFilas();
    // The fill ran with signals blocked and made the first row current, so the button is
    // recalculated here. With no rows left, RenglonActual gives -1 and the button goes off.
    HabilitaProcesar();
}

void frmGenAutoSMS::closeEvent(QCloseEvent* e)
{
    // A widget can receive more than one close event; the flag makes the closing work run once. It
    // is set first so that anything triggered by that work already finds the window marked as
    // closed.
    if (!cerrado_) {
        cerrado_ = true;
        // The warehouse is read from the field at this moment, while the control still exists.
        gen_.Cierra(Almacen());
        InstalaRegistroGenerado({});
        controles::MuestraAyuda(QString());
    }
    e->accept();
}

bool frmGenAutoSMS::eventFilter(QObject* o, QEvent* e)
{
    if (o == FG && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // Return is the main key and Enter the one on the numeric pad. Answering true consumes the
        // key, so the grid does not process it as well.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            MostrarRegistros();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// --- frmGenAutoSMS_Prod ---

frmGenAutoSMS_Prod::frmGenAutoSMS_Prod(QWidget* padre) : QWidget(padre), productos_(gConexion)
{
    setObjectName(QStringLiteral("frmGenAutoSMS_Prod"));
    setWindowTitle(textos::reorden::kTituloProductos);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    fraProductos = new controles::sFrame(QStringLiteral("Productos"), this, QStringLiteral("fraProductos"));
    auto* marco = new QVBoxLayout(fraProductos);
    FG = RejillaReorden(fraProductos);
    marco->addWidget(FG);
    raiz->addWidget(fraProductos, 1);
    auto* botones = new QHBoxLayout;
    btnProcesar = new sButton(QStringLiteral("Procesar"), this, QStringLiteral("btnProcesar"));
    btnSalir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSalir"));
    botones->addStretch();
    botones->addWidget(btnProcesar);
    botones->addWidget(btnSalir);
    raiz->addLayout(botones);
    resize(760, 400);
    connect(btnProcesar, &sButton::Click, this, &frmGenAutoSMS_Prod::Procesar);
    connect(btnSalir, &sButton::Click, this, &QWidget::close);
    // Ticks set by the program while llenando_ is true are ignored; only a change in the tick
    // column made afterwards reaches productos_, under the same row number.
    connect(FG, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (llenando_ || i->column() != 7) return;
        productos_.MarcaGenerar(i->row(), i->checkState() == Qt::Checked);
    });
    // Runs last because it needs FG, and the handler connected above already respects llenando_.
    initGrid();
}

void frmGenAutoSMS_Prod::initGrid()
{
    // Here a flag silences the handler where the proposal window blocks signals. It is false again
    // on return, so a caller that goes on filling must raise it itself.
    llenando_ = true;
    FG->clear();
    FG->setRowCount(0);
    FG->setColumnCount(9);
    // Columns 2 and 8 have an empty heading although Solicitud fills them, with unidad and
    // existencia.
    FG->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QString(),
                                   QStringLiteral("CANTIDAD"), QStringLiteral("Reorden"), QStringLiteral("Minimo"),
                                   QStringLiteral("Máximo"), QStringLiteral("Generar"), QString()});
    const int anchos[] = {110, 250, 70, 80, 70, 70, 70, 60, 70};
    for (int c = 0; c < 9; ++c) FG->setColumnWidth(c, anchos[c]);
    llenando_ = false;
}

// The grid is emptied before the read, so a false result leaves no products of the previous
// pre-request on view.
bool frmGenAutoSMS_Prod::Solicitud(int32_t lnSol)
{
    initGrid();
    if (!productos_.Solicitud(lnSol)) return false;
    // initGrid has just lowered the flag. Without raising it again, every tick placed below would
    // be sent to productos_ as if the user had changed it.
    llenando_ = true;
    FG->setRowCount(int(productos_.filas.size()));
    for (int r = 0; r < int(productos_.filas.size()); ++r) {
        const ProductoReorden& p = productos_.filas[size_t(r)];
        FG->setItem(r, 0, CeldaReorden(p.codigo, 0));
        FG->setItem(r, 1, CeldaReorden(p.descripcion, 0));
        FG->setItem(r, 2, CeldaReorden(p.unidad, 0));
        FG->setItem(r, 3, CeldaReorden(CantidadReorden(p.cantidad), 1));
        FG->setItem(r, 4, CeldaReorden(CantidadReorden(p.reorden), 1));
        FG->setItem(r, 5, CeldaReorden(CantidadReorden(p.minimo), 1));
        FG->setItem(r, 6, CeldaReorden(CantidadReorden(p.maximo), 1));
        FG->setItem(r, 7, CasillaReorden(p.generar));
        FG->setItem(r, 8, CeldaReorden(CantidadReorden(p.existencia), 1));
    }
    llenando_ = false;
    setWindowTitle(textos::reorden::kProductosGenerados.arg(lnSol));
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) marco->setWindowTitle(windowTitle());
    return true;
}

void frmGenAutoSMS_Prod::Procesar() { productos_.Procesar(); }

void frmGenAutoSMS_Prod::closeEvent(QCloseEvent* e)
{
    // productos_ can refuse, and then the window stays open. The close that MostrarRegistros asks
    // for after a failed load goes through this check too.
    if (!productos_.PuedeCerrar()) {
        e->ignore();
        return;
    }
    e->accept();
}

// --- frmGenAutoSMS_Reporte ---

frmGenAutoSMS_Reporte::frmGenAutoSMS_Reporte(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmGenAutoSMS_Reporte"));
    setWindowTitle(textos::reorden::kTituloReporte);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    raiz->addWidget(NewSkin1);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new sLabel(this, QStringLiteral("Label1"));
    etiqueta->setCaption(QStringLiteral("Almacén"));
    fila->addWidget(etiqueta);
    txtAlmacen = CampoAlmacenReorden(this, lblAlmacen);
    fila->addWidget(txtAlmacen);
    fila->addWidget(lblAlmacen, 1);
    btnGenerar = new sButton(QStringLiteral("Generar"), this, QStringLiteral("btnGenerar"));
    fila->addWidget(btnGenerar);
    raiz->addLayout(fila);
    fraDatos = new controles::sFrame(QString(), this, QStringLiteral("fraDatos"));
    auto* marco = new QVBoxLayout(fraDatos);
    FG = RejillaReorden(fraDatos);
    marco->addWidget(FG);
    raiz->addWidget(fraDatos, 1);
    auto* botones = new QHBoxLayout;
    btnMostrar = new sButton(QStringLiteral("Mostrar"), this, QStringLiteral("btnMostrar"));
    btnImprimir = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("btnImprimir"));
    btnSalir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSalir"));
    botones->addStretch();
    for (sButton* b : {btnMostrar, btnImprimir, btnSalir}) botones->addWidget(b);
    raiz->addLayout(botones);
    resize(760, 420);
    connect(btnGenerar, &sButton::Click, this, &frmGenAutoSMS_Reporte::Generar);
    connect(btnMostrar, &sButton::Click, this, &frmGenAutoSMS_Reporte::Mostrar);
    connect(btnImprimir, &sButton::Click, this, &frmGenAutoSMS_Reporte::Imprimir);
    connect(btnSalir, &sButton::Click, this, &QWidget::close);
    connect(FG, &QTableWidget::cellDoubleClicked, this, [this] { Mostrar(); });
    // Prepares the window for kind 0, so it is usable even when no kind arrives;
    // AplicaAntesDeMostrar repeats the setup for another.
    INICIALIZA();
}

// Without a kind in the context the window stays as the constructor left it. A kind outside 0 to 2
// is moved to the nearest end: 5 becomes 2 and -1 becomes 0.
void frmGenAutoSMS_Reporte::AplicaAntesDeMostrar(const ContextoApertura& contexto)
{
    if (!contexto.tipoReporte) return;
    TipoReporte = std::clamp(*contexto.tipoReporte, 0, 2);
    INICIALIZA();
}

void frmGenAutoSMS_Reporte::INICIALIZA()
{
    const QString titulo = TituloVentanaReporteReorden(TipoReporte);
    setWindowTitle(titulo);
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) marco->setWindowTitle(titulo);
    NewSkin1->setCaption(titulo);
    fraDatos->setCaption(MarcoReporteReorden(TipoReporte));
    // Emptied together with the grid, since Mostrar uses the grid row as an index here and
    // Imprimir prints whatever this list holds.
    filas_.clear();
    const auto columnas = ColumnasReporteReorden(TipoReporte);
    FG->clear();
    FG->setRowCount(0);
    FG->setColumnCount(int(columnas.size()));
    for (int c = 0; c < int(columnas.size()); ++c) {
        auto* h = new QTableWidgetItem(columnas[size_t(c)].titulo);
        h->setTextAlignment(AlineacionReorden(columnas[size_t(c)].alineacion));
        FG->setHorizontalHeaderItem(c, h);
        // Widths come in twips: a column of 1500 gets 100 pixels.
        FG->setColumnWidth(c, PixelesReorden(columnas[size_t(c)].ancho));
        // A hidden column keeps its place, so grid column c still matches value c of the row.
        FG->setColumnHidden(c, columnas[size_t(c)].oculta);
    }
    // Mostrar does nothing for this kind, so its button is not offered.
    btnMostrar->setVisible(TipoReporte != reporte_reorden::kDescartados);
    btnMostrar->setEnabled(false);
    btnImprimir->setEnabled(false);
}

void frmGenAutoSMS_Reporte::Generar()
{
    const QString texto = txtAlmacen->TextoSinFormato().trimmed();
    if (texto.isEmpty()) return;
    // The grid is emptied first: after a failed read nothing of the warehouse shown before stays
    // to be shown or printed under this one.
    INICIALIZA();
    const auto filas = LeeReporteReorden(gConexion, TipoReporte, TextoALargo(texto));
    // A failed read is told apart from an empty list: this one returns without a message from
    // here, the empty one below gets its own.
    if (!filas) return;
    if (filas->empty()) {
        Mensaje(textos::reorden::kSinRegistros, Icono::Informacion, textos::reorden::kTituloREPORTE);
        return;
    }
    filas_ = *filas;
    const auto columnas = ColumnasReporteReorden(TipoReporte);
    FG->setRowCount(int(filas_.size()));
    // The inner loop stops at the shorter of the two lengths: with nine columns and a row of seven
    // values, seven cells are filled and two stay without an item.
    for (int r = 0; r < int(filas_.size()); ++r)
        for (int c = 0; c < int(columnas.size()) && c < filas_[size_t(r)].size(); ++c)
            FG->setItem(r, c, CeldaReorden(filas_[size_t(r)][c], columnas[size_t(c)].alineacion));
    FG->setCurrentCell(0, 0);
    btnMostrar->setEnabled(true);
    btnImprimir->setEnabled(true);
}

void frmGenAutoSMS_Reporte::Mostrar()
{
    // Needed although the button is hidden for this kind, because a double click on a row also
    // leads here.
    if (TipoReporte == reporte_reorden::kDescartados) return;
    const int r = FG->currentRow();
    if (r < 0 || r >= int(filas_.size())) return;
    const QStringList& f = filas_[size_t(r)];
    const bool productos = TipoReporte == reporte_reorden::kProductos;
    // The request number is value 3 of a row in the product kind and value 0 in the other. value()
    // gives an empty text when the row is shorter, instead of reading past its end.
    const int32_t folio = TextoALargo(productos ? f.value(3) : f.value(0));
    Solmaterial* forma = AbreSolmaterial(AperturaSolicitud::Captura());
    if (!forma) return;
    // In the product kind value 0 goes along as the second argument; the other kind passes an
    // empty text.
    forma->MuestraSolicitudInhabilitada(folio, productos ? f.value(0) : QString());
    TraeAlFrente(forma);
}

void frmGenAutoSMS_Reporte::Imprimir()
{
    if (filas_.empty()) return;
    // Prints the rows kept from the last Generar without a new query, so the paper agrees with the
    // grid even if the warehouse field has been edited since.
    ImprimeReporteReorden(TipoReporte, filas_);
}

// Must run before any of these forms is asked for by name; MostrarRegistros depends on the exact
// name of the product window.
void RegistraFormasReorden()
{
    RegistraForma(QStringLiteral("frmGenAutoSMS"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmGenAutoSMS; });
    RegistraForma(QStringLiteral("frmGenAutoSMS_Prod"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmGenAutoSMS_Prod; });
    RegistraForma(QStringLiteral("frmGenAutoSMS_Reporte"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmGenAutoSMS_Reporte; });
}

}  // namespace provexa::solicitudes
