/*
 * Edits the programme catalogue in a grid, one level at a time, saving each row as its cells are
 * changed. The rows live in captura_, which counts them from 1, while the grid counts from 0;
 * Pinta copies them to the grid and AlEditarCelda carries typed text back. The key a row had
 * before editing is taken when its editor opens or the cursor enters the row, and an emptied key
 * is recognised by comparing with it. Steps that move the cursor or redraw in answer to a grid
 * signal are queued, so they run once the grid has finished its own change.
 */
#include "budget/forms/frm_captura_programas.h"

#include <QApplication>
#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/formas.h"
#include "core/forms/grid.h"
#include "platform/controls/ayuda.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/btn_barra.h"
#include "ui/twips.h"

namespace provexa {

namespace {


}  // namespace

// Emits only on the passage from not editing to an open editor. A call that opens nothing, or that
// arrives while an editor is already open, must not take the previous key again, since the row may
// be half changed by then.
bool RejillaProgramas::edit(const QModelIndex& indice, EditTrigger disparo, QEvent* evento)
{
    const bool yaEditaba = state() == EditingState;
    const bool abierto = QTableWidget::edit(indice, disparo, evento);
    // The row's content just before the edit is its previous key and name (the cell keeps
    // its old text until the editor commits).
    if (abierto && !yaEditaba && indice.isValid()) emit EdicionIniciada(indice.row());
    return abierto;
}

frmCapturaProgramas::frmCapturaProgramas(QWidget* padre) : QWidget(padre), captura_(gConexion)
{
    setObjectName(QStringLiteral("frmCapturaProgramas"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    Encabezado = new QLabel(this);
    Encabezado->setObjectName(QStringLiteral("Encabezado"));
    QFont f = Encabezado->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    Encabezado->setFont(f);
    Encabezado->setMinimumHeight(32);
    raiz->addWidget(Encabezado);

    BtnBarra1 = new ui::BtnBarra(this);
    BtnBarra1->setObjectName(QStringLiteral("BtnBarra1"));
    BtnBarra1->setMinimumHeight(36);
    BtnBarra1->setUpGUARDAR(false);
    BtnBarra1->setUpBUSCAR(false);
    BtnBarra1->setUpOTRO(false);
    raiz->addWidget(BtnBarra1);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* marco = new QVBoxLayout(Frame1);
    Grid = new RejillaProgramas(Frame1);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double click is left out of the triggers because it has its own action on the row, connected
    // below.
    Grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->setMinimumSize(ui::Pixeles(1005 + 5800) + 60, 360);
    marco->addWidget(Grid);
    auto* botones = new QHBoxLayout;
    btnNivelAnterior = new QPushButton(QStringLiteral("Anterior"), Frame1);
    btnNivelAnterior->setObjectName(QStringLiteral("btnNivelAnterior"));
    btnNivelSiguiente = new QPushButton(QStringLiteral("Siguiente"), Frame1);
    btnNivelSiguiente->setObjectName(QStringLiteral("btnNivelSiguiente"));
    botones->addStretch();
    botones->addWidget(btnNivelAnterior);
    botones->addWidget(btnNivelSiguiente);
    marco->addLayout(botones);
    raiz->addWidget(Frame1, 1);

    Grid->installEventFilter(this);
    // Key presses reach the grid itself but mouse events reach its viewport, so the filter is
    // needed on both.
    Grid->viewport()->installEventFilter(this);

    connect(Grid, &QTableWidget::itemChanged, this, &frmCapturaProgramas::AlEditarCelda);
    connect(Grid, &QTableWidget::currentCellChanged, this, &frmCapturaProgramas::AlCambiarCelda);
    connect(Grid, &RejillaProgramas::EdicionIniciada, this, [this](int fila) { captura_.TomaAnterior(fila + 1); });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) {
        captura_.DobleClic(fila + 1);
        Pinta();
    });
    connect(btnNivelSiguiente, &QPushButton::clicked, this, &frmCapturaProgramas::NivelSiguiente);
    connect(btnNivelAnterior, &QPushButton::clicked, this, &frmCapturaProgramas::NivelAnterior);
    // The grid forgets the row's previous key when the focus leaves it for another control.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // The key is kept when the application loses the focus (no new widget), when the focus
        // goes to the grid's own cell editor, and when it goes to another window, such as a
        // message.
        if (ahora && ahora != Grid && !Grid->isAncestorOf(ahora) && isAncestorOf(ahora)) captura_.OlvidaAnterior();
    });

    connect(BtnBarra1, &ui::BtnBarra::btnALTAClick, this, [this] {
        // 0 means there is no row without a key to type in.
        const int r = captura_.PrimerRenglonSinClave();
        if (r == 0) return;
        IrA(r, 0);
        Grid->editItem(Grid->item(r - 1, 0));
    });
    connect(BtnBarra1, &ui::BtnBarra::btnANTERIORClick, this,
            [this] { IrA(std::max(1, Grid->currentRow()), std::max(0, Grid->currentColumn())); });
    connect(BtnBarra1, &ui::BtnBarra::btnSIGUIENTEClick, this, [this] {
        IrA(std::min(Grid->rowCount(), Grid->currentRow() + 2), std::max(0, Grid->currentColumn()));
    });
    connect(BtnBarra1, &ui::BtnBarra::btnINICIOClick, this, [this] { IrA(1, 0); });
    connect(BtnBarra1, &ui::BtnBarra::btnFINClick, this, [this] {
        // The last row with a key is taken as the one just above the first row without one; with
        // no such row, or when it is row 1, only the focus moves.
        const int r = captura_.PrimerRenglonSinClave();
        if (r > 1) IrA(r - 1, std::max(0, Grid->currentColumn()));
        else PonFoco(Grid);
    });
    connect(BtnBarra1, &ui::BtnBarra::btnCambioClick, this, [this] {
        PonFoco(Grid);
        // This button doesn't open the key column, only the ones after it.
        if (Grid->currentRow() >= 0 && Grid->currentColumn() > 0) Grid->editItem(Grid->currentItem());
    });
    connect(BtnBarra1, &ui::BtnBarra::btnBAJAClick, this, &frmCapturaProgramas::BorraActual);
    connect(BtnBarra1, &ui::BtnBarra::btnCERRARClick, this, &QWidget::close);
}

frmCapturaProgramas::~frmCapturaProgramas()
{
    // The member captura_ is gone before the base class destroys the child controls, and the
    // connection would last until later still. A focus change in between would reach a destroyed
    // member, so it is cut here first.
    disconnect(qApp, nullptr, this, nullptr);
    controles::MuestraAyuda(QString());
}

void frmCapturaProgramas::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can be shown more than once; only the first time centres it and loads the rows.
    if (cargada_) return;
    cargada_ = true;
    CentraForma(this);
    CargaListaProgramas();
    PonFoco(Grid);
}

void frmCapturaProgramas::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) PonFoco(Grid);
}

void frmCapturaProgramas::CargaListaProgramas()
{
    captura_.Carga();
    Pinta();
}

void frmCapturaProgramas::Pinta()
{
    // Filling the cells raises itemChanged and resizing the grid can move the current cell. While
    // this flag is set both handlers return at once; otherwise each redraw would write and save
    // the rows it is drawing.
    pintando_ = true;
    const NivelPrograma nivel = captura_.Nivel();
    const QStringList encabezados = EncabezadosNivelPrograma(nivel);
    const std::vector<int> anchos = AnchosNivelPrograma(nivel);
    Grid->setColumnCount(int(encabezados.size()));
    Grid->setHorizontalHeaderLabels(encabezados);
    for (int c = 0; c < int(anchos.size()); ++c) Grid->setColumnWidth(c, ui::Pixeles(anchos[size_t(c)]));
    Grid->setRowCount(captura_.Renglones());
    for (int r = 0; r < captura_.Renglones(); ++r)
        for (int c = 0; c < Grid->columnCount(); ++c) {
            QTableWidgetItem* it = Grid->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                Grid->setItem(r, c, it);
            }
            it->setText(captura_.Celda(r + 1, c));
        }
    Encabezado->setText(TituloNivelPrograma(nivel));
    Frame1->setTitle(MarcoNivelPrograma(nivel, captura_.programa, captura_.subPrograma));
    pintando_ = false;
}

// Takes the row counted from 1 and ignores one outside the grid, so callers needn't check for an
// empty level.
void frmCapturaProgramas::IrA(int renglon, int columna)
{
    if (renglon < 1 || renglon > Grid->rowCount()) return;
    Grid->setCurrentCell(renglon - 1, columna);
    PonFoco(Grid);
}

void frmCapturaProgramas::AlEditarCelda(QTableWidgetItem* item)
{
    if (pintando_ || !item) return;
    const int renglon = item->row() + 1;
    const int columna = item->column();
    // The text must be in captura_ before GuardaRenglon, which is given only the row number.
    captura_.EscribeCelda(renglon, columna, item->text());
    if (columna <= 1 && !item->text().trimmed().isEmpty() && captura_.ConCCosto())
        QMetaObject::invokeMethod(this, [this] { MueveCeldaGrid(Grid, kDerecha); }, Qt::QueuedConnection);
    // Counted just before saving, so a larger count afterwards means that saving added a row: from
    // 5 rows to 6 after saving row 5, the cursor goes to row 6. The move to the right queued above
    // runs first, so this position prevails. With any other result nothing is redrawn and the
    // typed text stays in the cell.
    const int antes = captura_.Renglones();
    const CapturaProgramas::Guardado g = captura_.GuardaRenglon(renglon);
    if (g == CapturaProgramas::Guardado::CCostoLargo || g == CapturaProgramas::Guardado::Guardado) {
        // Redrawn once the editor that made the change has closed.
        QMetaObject::invokeMethod(
            this,
            [this, renglon, agregado = captura_.Renglones() > antes] {
                Pinta();
                if (agregado) IrA(renglon + 1, 0);
            },
            Qt::QueuedConnection);
    }
}

void frmCapturaProgramas::AlCambiarCelda(int fila, int columna, int filaAnterior, int columnaAnterior)
{
    if (pintando_ || fila < 0) return;
    // Stops the user from leaving a gap: the key cell just left is empty, had no earlier key, and
    // the row below it has one. With row 3 empty and row 4 filled, leaving row 3's key cell shows
    // the message and brings the cursor back.
    if (filaAnterior >= 0 && columnaAnterior == 0 && captura_.claveAnterior.trimmed().isEmpty() &&
        captura_.Celda(filaAnterior + 1, 0).trimmed().isEmpty() &&
        !captura_.Celda(filaAnterior + 2, 0).trimmed().isEmpty() && !(fila == filaAnterior && columna == 0)) {
        Mensaje(QStringLiteral("Debe asignar una clave"), Icono::Informacion);
        QMetaObject::invokeMethod(this, [this, filaAnterior] { IrA(filaAnterior + 1, 0); }, Qt::QueuedConnection);
        return;
    }
    // Entering another row takes its key as the previous one, against which a later emptying is
    // noticed.
    if (fila != filaAnterior) {
        captura_.TomaAnterior(fila + 1);
        return;
    }
    // The user emptied the key of a saved row and moved on within it: the row is deleted.
    if (!captura_.claveAnterior.trimmed().isEmpty() && captura_.Celda(fila + 1, 0).trimmed().isEmpty())
        QMetaObject::invokeMethod(this, &frmCapturaProgramas::BorraActual, Qt::QueuedConnection);
}

// Works on the row that is current when it runs, which matters for the queued call. The grid is
// redrawn only if the row was really deleted.
void frmCapturaProgramas::BorraActual()
{
    const int r = Grid->currentRow();
    if (r < 0) return;
    if (captura_.BorraRenglon(r + 1)) Pinta();
    PonFoco(Grid);
}

void frmCapturaProgramas::NivelSiguiente()
{
    // With no current row this passes 0, and the level is redrawn whatever the outcome; going up,
    // by contrast, redraws only if the level changed.
    captura_.Baja(Grid->currentRow() + 1);
    Pinta();
    IrA(1, 0);
}

void frmCapturaProgramas::NivelAnterior()
{
    if (captura_.Sube()) {
        Pinta();
        IrA(1, 0);
    }
}

bool frmCapturaProgramas::PuedeTeclear() const
{
    const int r = Grid->currentRow();
    // The index from 0 is also the number from 1 of the row above: at index 3 (row 4), Celda(3, 0)
    // is the key of row 3. Without a current row the answer is false.
    return r == 0 || (r > 0 && !captura_.Celda(r, 0).trimmed().isEmpty());
}

bool frmCapturaProgramas::eventFilter(QObject* o, QEvent* e)
{
    if (o == Grid && e->type() == QEvent::KeyPress && !Grid->Editando()) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Letters and digits start editing only on row 1 or under a row with a key.
        if (t.size() == 1 && (t.at(0).isLetterOrNumber()) && !PuedeTeclear()) return true;
    }
    if (o == Grid->viewport() && e->type() == QEvent::MouseButtonRelease) {
        const int r = Grid->currentRow() + 1;
        // The click has already moved the cursor by the time the button is released. With keys in
        // rows 1 to 3, a click on row 6 finds rows 6 and 5 empty and goes to row 4, while a click
        // on row 4 stays there.
        if (r >= 2 && captura_.Celda(r, 0).trimmed().isEmpty() && captura_.Celda(r - 1, 0).trimmed().isEmpty()) {
            const int primero = captura_.PrimerRenglonSinClave();
            if (primero > 0) QMetaObject::invokeMethod(this, [this, primero] { IrA(primero, 0); }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace provexa
