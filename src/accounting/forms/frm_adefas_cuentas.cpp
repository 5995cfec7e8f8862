/*
 * Edits a grid that maps last year's accounts to ADEFAS accounts, one column per account level.
 * The constructor builds the widgets and ends in Abre, which runs the opening checks, reads the
 * account mask, creates the model from the level widths and loads the rows. From then on each
 * change of cell passes through AlMoverCursor, which lets the model tidy the level left behind,
 * shows the account name and may send the cursor elsewhere. Guardar tests the changed rows again
 * before storing them. The flags cargando_ and moviendo_ keep the form's own cursor moves from
 * running the user's checks.
 */
#include "accounting/forms/frm_adefas_cuentas.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "accounting/anio_anterior.h"
#include "accounting/anio_anterior_cuentas.h"
#include "accounting/forms/apertura_adefas.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/errores.h"
#include "ui/forms/activacion_ventana.h"

namespace provexa {
namespace {

// Characters taken inside the cell editor: digits, ".", "-", "$", "#".
bool CaracterEditorCuentasADEFAS(QChar c)
{
    return c.isDigit() || c == u'.' || c == u'-' || c == u'$' || c == u'#';
}

// The cell editor: as wide as the level, and only the characters of an account level.
class DelegadoCuentasADEFAS : public QStyledItemDelegate {
public:
    DelegadoCuentasADEFAS(const ModeloCuentasADEFAS* modelo, QObject* padre)
        : QStyledItemDelegate(padre), modelo_(modelo)
    {
    }
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        auto* e = new QLineEdit(padre);
        e->setObjectName(QStringLiteral("editorCuentasADEFAS"));
        // The limit is at least 1, so a level reported with width 0 still gives an editor that
        // takes a character.
        e->setMaxLength(std::max(1, modelo_->AnchoNivel(i.column())));
        // installEventFilter needs a non-const object while createEditor is const, hence the cast;
        // the delegate itself is not changed here.
        e->installEventFilter(const_cast<DelegadoCuentasADEFAS*>(this));
        return e;
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            // Returning true swallows the key. Keys without text (arrows) and control characters
            // (Enter, Tab, Backspace, Escape) are not printable, so they reach the base class,
            // which commits or cancels the edit.
            if (!t.isEmpty() && t[0].isPrint() && !CaracterEditorCuentasADEFAS(t[0])) return true;
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

private:
    // Not owned. The model must outlive the delegate, because createEditor reads the level width
    // from it at each edit.
    const ModeloCuentasADEFAS* modelo_;
};

// Twips of the window's layout to pixels at 96 dots per inch.
int PixelesCuentasADEFAS(int twips) { return twips / 15; }

}  // namespace

EncabezadoCuentasADEFAS::EncabezadoCuentasADEFAS(QWidget* padre) : QHeaderView(Qt::Horizontal, padre)
{
    setSectionsClickable(false);
    setDefaultAlignment(Qt::AlignCenter);
}

QSize EncabezadoCuentasADEFAS::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // Room for two rows of text with 6 pixels of slack each: a font 14 pixels high gives 2 * (14 +
    // 6) = 40. paintSection splits this height in half again.
    s.setHeight(2 * (fontMetrics().height() + 6));
    return s;
}

void EncabezadoCuentasADEFAS::paintSection(QPainter* p, const QRect& r, int seccion) const
{
    if (!model()) return;
    const QRect arriba(r.left(), r.top(), r.width(), r.height() / 2);
    // The lower half takes the odd pixel, so both parts fill the section: a height of 41 gives 20
    // above and 21 below.
    const QRect abajo(r.left(), r.top() + r.height() / 2, r.width(), r.height() - r.height() / 2);
    p->save();
    p->fillRect(r, palette().button());
    p->setPen(palette().mid().color());
    p->drawRect(abajo.adjusted(0, 0, -1, -1));
    // The group's cell spans every column of the group: each section paints its own part of it.
    const QString grupo = model()->headerData(seccion, Qt::Horizontal, ModeloCuentasADEFAS::kRolGrupo).toString();
    // Widens from this section to the run of neighbours with the same group text. If columns 0 to
    // 2 share one group and 3 to 5 another, section 4 ends with primera 3 and ultima 5. Equal
    // texts count only while they are adjacent.
    int primera = seccion, ultima = seccion;
    while (primera > 0 && model()->headerData(primera - 1, Qt::Horizontal, ModeloCuentasADEFAS::kRolGrupo).toString() == grupo)
        --primera;
    while (ultima + 1 < count() &&
           model()->headerData(ultima + 1, Qt::Horizontal, ModeloCuentasADEFAS::kRolGrupo).toString() == grupo)
        ++ultima;
    const int x1 = sectionViewportPosition(primera);
    const int x2 = sectionViewportPosition(ultima) + sectionSize(ultima);
    const QRect grupoRect(x1, arriba.top(), x2 - x1, arriba.height());
    // grupoRect reaches beyond this section, so drawing is clipped to the section's own upper
    // half. Every section of the group draws the same frame and centred text at the same place,
    // and the slices join into one merged cell.
    p->setClipRect(arriba);
    p->drawRect(grupoRect.adjusted(0, 0, -1, -1));
    p->setPen(palette().buttonText().color());
    p->drawText(grupoRect, Qt::AlignCenter, grupo);
    p->setClipping(false);
    p->drawText(abajo, Qt::AlignCenter, model()->headerData(seccion, Qt::Horizontal).toString());
    p->restore();
}

frmADEFAS_Cuentas::frmADEFAS_Cuentas(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmADEFAS_Cuentas"));
    setWindowTitle(QStringLiteral("Cuentas ADEFAS"));
    // The window frees itself once closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    fgCuentas = new QTableView(this);
    fgCuentas->setObjectName(QStringLiteral("fgCuentas"));
    fgCuentas->setHorizontalHeader(new EncabezadoCuentasADEFAS(fgCuentas));
    fgCuentas->verticalHeader()->hide();
    fgCuentas->setSelectionMode(QAbstractItemView::NoSelection);
    fgCuentas->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                               QAbstractItemView::EditKeyPressed);
    fgCuentas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fgCuentas->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fgCuentas->installEventFilter(this);
    raiz->addWidget(fgCuentas, 1);
    lblCuentaA = new QLabel(QStringLiteral("Nombre de Cuenta o Centro de Costo"), this);
    lblCuentaA->setObjectName(QStringLiteral("lblCuentaA"));
    lblCuentaA->setFrameShape(QFrame::Panel);
    lblCuentaA->setFrameShadow(QFrame::Sunken);
    raiz->addWidget(lblCuentaA);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnGUARDAR = new controles::sButton(QStringLiteral("&Guardar"), this, QStringLiteral("btnGUARDAR"));
    btnCERRAR = new controles::sButton(QStringLiteral("&Cerrar"), this, QStringLiteral("btnCERRAR"));
    botones->addWidget(btnGUARDAR);
    botones->addWidget(btnCERRAR);
    raiz->addLayout(botones);
    connect(btnGUARDAR, &QPushButton::clicked, this, [this] { Guardar(); });
    connect(btnCERRAR, &QPushButton::clicked, this, &QWidget::close);
    resize(700, 420);

    // The callback does nothing until mostrada_ is set, so activations that come before the first
    // show don't run the checks; showEvent queues that first run itself.
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas,
                                                          [this](bool activa) {
                                                              if (activa && mostrada_) Verifica(false);
                                                          });
    Abre();
}

// Defined here because the header only forward-declares ActivacionVentana, and unique_ptr needs
// the complete type to delete it.
frmADEFAS_Cuentas::~frmADEFAS_Cuentas() = default;

bool frmADEFAS_Cuentas::Verifica(bool alAbrir)
{
    return VerificaVentanaADEFAS(this, alAbrir, BaseContableADEFAS::Siempre, cerrando_);
}

void frmADEFAS_Cuentas::Abre()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // While this is set, AlMoverCursor only records the cursor, so filling the grid causes no
    // look-ups, messages or jumps.
    cargando_ = true;
    std::vector<int> anchos;
    const bool sigue = Verifica(true);
    if (sigue) {
        // The accounting connection for the mask, closed again once it is read.
        ContextoSesion ctx;
        ctx.AbreContable();
        if (!ctx.contable || !ctx.contable->EstaAbierta()) {
            Mensaje(textos_adefas::kSinBaseContable, Icono::Critico, QStringLiteral("ERROR"));
        } else {
            const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
            if (mascara.isEmpty()) Mensaje(textos_adefas::kMascaraIncorrecta, Icono::Critico, windowTitle());
            else anchos = AnchosDeMascara(mascara);
        }
    }
    // The model is created even when a check failed or no mask was read. It then gets no widths,
    // CargarCuentas is skipped below, and the rest of the form can still rely on modelo_ being
    // set.
    modelo_ = new ModeloCuentasADEFAS(anchos, this);
    fgCuentas->setModel(modelo_);
    auto* delegado = new DelegadoCuentasADEFAS(modelo_, fgCuentas);
    fgCuentas->setItemDelegate(delegado);
    // After an edit ended with Enter the cursor moves one cell to the right.
    connect(delegado, &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, QAbstractItemDelegate::EndEditHint h) {
        // The delegate sends this hint for Enter; Tab, Escape and loss of focus carry other hints
        // and are left to the view. The view connected to the signal first, in setItemDelegate, so
        // the editor is already being closed when the cursor moves.
        if (h != QAbstractItemDelegate::SubmitModelCache) return;
        const QModelIndex i = fgCuentas->currentIndex();
        if (i.isValid() && i.column() + 1 < modelo_->columnCount()) MueveA(i.row(), i.column() + 1);
    });
    // Each character counts 180 twips, plus 10 pixels of margin, with a floor of 28. Three
    // characters give 540 / 15 + 10 = 46 pixels; one gives 12 + 10 = 22, raised to 28.
    for (int c = 0; c < modelo_->columnCount(); ++c)
        fgCuentas->setColumnWidth(c, std::max(28, PixelesCuentasADEFAS(modelo_->AnchoNivel(c) * 180) + 10));
    // Must follow setModel, which creates the selection model this connects to.
    connect(fgCuentas->selectionModel(), &QItemSelectionModel::currentChanged, this, &frmADEFAS_Cuentas::AlMoverCursor);
    if (sigue && !anchos.empty()) CargarCuentas();
    cargando_ = false;
    QApplication::restoreOverrideCursor();
}

void frmADEFAS_Cuentas::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Later show events, such as restoring a minimized window, neither centre it again nor queue
    // another check.
    if (mostrada_) return;
    mostrada_ = true;
    CentraForma(this);
    // The checks of the activation, the first time once the window is on screen.
    QTimer::singleShot(0, this, [this] { Verifica(false); });
}

void frmADEFAS_Cuentas::CargarCuentas()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblCuentaA->clear();
    std::vector<CuentaADEFAS> filas;
    // The qualifier picks the free function, which this method's own name hides. Without a main
    // connection filas stays empty and the grid is loaded with no rows.
    if (gConexion) provexa::CargarCuentas(*gConexion, filas, windowTitle());
    // The old value is put back instead of false, because Abre calls this with the flag already
    // set and still needs it afterwards.
    const bool antes = cargando_;
    cargando_ = true;
    modelo_->Carga(filas);
    if (modelo_->columnCount() > 0)
        fgCuentas->setCurrentIndex(modelo_->index(0, modelo_->PrimeraColumnaADEFAS()));
    cargando_ = antes;
    QApplication::restoreOverrideCursor();
}

void frmADEFAS_Cuentas::MuestraNombre(const QString& cuenta)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    lblCuentaA->setText(cuenta.trimmed().isEmpty() ? QString() : BuscaNombreCuenta(ctx.contable, cuenta));
}

void frmADEFAS_Cuentas::MueveA(int fila, int columna)
{
    fgCuentas->setCurrentIndex(modelo_->index(fila, columna));
}

// The view has already moved when this signal arrives, so a move can't be refused, only corrected
// by setting the current cell again. The checks look at the cell left behind (fila, col), while
// destinoFila and destinoCol start as the new cell and are changed by the rules below.
void frmADEFAS_Cuentas::AlMoverCursor(const QModelIndex& actual, const QModelIndex& anterior)
{
    if (!actual.isValid()) return;
    // Loading, the handler's own correction and the first cell ever entered have nothing to check;
    // they only tell the model where the cursor is.
    if (cargando_ || moviendo_ || !anterior.isValid()) {
        modelo_->PonCursor(actual.row(), actual.column());
        return;
    }
    // setCurrentIndex below emits currentChanged at once and re-enters this method; the flag sends
    // that inner call through the short branch above.
    moviendo_ = true;
    // The accounting connection for this move's look-ups (the account's levels, name and level).
    ContextoSesion ctx;
    ctx.AbreContable();
    const int fila = anterior.row(), col = anterior.column();
    int destinoFila = actual.row(), destinoCol = actual.column();
    if (destinoCol != col && modelo_->EsColumnaADEFAS(col) && col != modelo_->PrimeraColumnaADEFAS()) {
        modelo_->AjustaNivel(fila, col);
        MuestraNombre(modelo_->CuentaADEFAS(ctx.contable, fila));
    }
    // With 4 levels this is column 7. It applies to any move out of that column, up or down
    // included, and its name replaces the one shown just above.
    if (col == 2 * modelo_->Niveles() - 1) MuestraNombre(modelo_->CuentaADEFASUnida(ctx.contable, fila));
    // Moving left into an ADEFAS level goes to the first one.
    if (destinoFila == fila && destinoCol < col && modelo_->EsColumnaADEFAS(destinoCol) && modelo_->EsColumnaADEFAS(col) &&
        destinoCol != modelo_->PrimeraColumnaADEFAS())
        destinoCol = modelo_->PrimeraColumnaADEFAS();
    // Moving down out of a row whose ADEFAS account is not a posting account goes back to it.
    if (destinoFila > fila) {
        // A blank account passes, so rows may be left unmapped. Moving up isn't checked here;
        // Guardar tests the changed rows whatever way the cursor went.
        const QString cuenta = modelo_->CuentaADEFAS(ctx.contable, fila);
        if (!cuenta.trimmed().isEmpty() && !EsUltimoNivel(ctx.contable, cuenta, kTipoCuenta)) {
            Mensaje(textos_adefas::kCuentaIncompleta, Icono::Informacion, windowTitle());
            destinoFila = fila;
            destinoCol = modelo_->PrimeraColumnaADEFAS();
        }
    }
    if (destinoFila != actual.row() || destinoCol != actual.column())
        fgCuentas->setCurrentIndex(modelo_->index(destinoFila, destinoCol));
    modelo_->PonCursor(destinoFila, destinoCol);
    moviendo_ = false;
}

bool frmADEFAS_Cuentas::Guardar()
{
    // An edit still open ends (and is kept) as the focus leaves its editor.
    if (QWidget* w = QApplication::focusWidget(); w && w != fgCuentas && fgCuentas->isAncestorOf(w)) fgCuentas->setFocus();
    std::vector<int> filas;
    ContextoSesion ctx;
    ctx.AbreContable();
    // filas runs parallel to cambios and holds the grid row of each change. If mala is 2 and filas
    // is 4, 9, 11, the cursor goes to row 11.
    const std::vector<CuentaADEFAS> cambios = modelo_->Cambios(ctx.contable, &filas);
    const int mala = PrimeraCuentaNoPosteoADEFAS(
        cambios, [&ctx](const QString& c) { return EsUltimoNivel(ctx.contable, c, kTipoCuenta); });
    if (mala >= 0) {
        Mensaje(textos_adefas::kCuentaIncompleta, Icono::Informacion, windowTitle());
        // Keeps AlMoverCursor from checking the cell being left, which could repeat the message or
        // send the cursor to another row.
        cargando_ = true;
        MueveA(filas[size_t(mala)], modelo_->PrimeraColumnaADEFAS());
        cargando_ = false;
        PonFoco(fgCuentas);
        return false;
    }
    // On failure the window stays open with the edits still in the model, so the user can try
    // again.
    if (!gConexion || !GuardaCuentasADEFAS(*gConexion, cambios)) {
        ManejaErrorBD();
        return false;
    }
    Mensaje(textos_adefas::kCuentasGuardadas, Icono::Informacion, windowTitle());
    // With WA_DeleteOnClose the deletion is deferred to the event loop, so returning after close
    // is valid.
    close();
    return true;
}

bool frmADEFAS_Cuentas::eventFilter(QObject* o, QEvent* e)
{
    // The filter is installed before Abre creates the model, so early events arrive with modelo_
    // still null.
    if (o == fgCuentas && modelo_) {
        if (e->type() == QEvent::FocusIn) {
            controles::MuestraAyuda(QString());
            // Entering the grid puts the cursor on an editable ADEFAS level of the same row. With
            // no current cell the row is -1, and max turns it into row 0.
            if (!cargando_ && !modelo_->EsColumnaADEFAS(fgCuentas->currentIndex().column()) && modelo_->columnCount() > 0)
                MueveA(std::max(0, fgCuentas->currentIndex().row()), modelo_->PrimeraColumnaADEFAS());
        }
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QModelIndex i = fgCuentas->currentIndex();
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // This is Enter with no editor open; inside an editor, Enter goes through the
                // delegate and moves right instead. The key is consumed either way.
                if (i.isValid()) modelo_->CopiaDeArriba(i.row(), i.column());
                return true;
            }
            // Outside the editor only digits (which start it) pass.
            const QString t = k->text();
            // An edit must start with a digit: ".", "-", "$" and "#" are accepted only once the
            // editor is open. Arrows and F2 carry no printable text and pass.
            if (!t.isEmpty() && t[0].isPrint() && !t[0].isDigit()) return true;
        }
        if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            const QModelIndex i = fgCuentas->currentIndex();
            // Goes through MueveA, so the leaving checks run: from a later ADEFAS level, one step
            // left ends on the first one.
            if (i.isValid() && i.column() > 0) MueveA(i.row(), i.column() - 1);
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace provexa
