/*
 * Two-layer entry window for the goals of a cost centre. The base form builds the fields, the grid
 * and its keyboard rules, while the derived form adds its own fields and does the loading, saving
 * and deleting. Leaving the cost centre validates it, and leaving the goal number then loads that
 * goal into the grid through CargaMeta. Edits go from the cell editor to the grid item and on to
 * CeldaEditada, which refreshes the row-complete flag that decides whether another row may be
 * added. The form raises llenando_ around its own grid writes so that the grid's signals are not
 * taken for user edits. Renglon counts rows from 1, whereas the table and the handlers count them
 * from 0.
 */
#include "budget/forms/frm_metas_actividades.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/mascaras_contables.h"
#include "core/forms/formas.h"
#include "core/forms/grid.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "ui/twips.h"

namespace provexa {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {


// Compared with UltimaTecla() of the text fields, which is a character code and not a Qt::Key
// value.
constexpr int kTeclaEsc = 27;

}  // namespace

// --- Cell editor ---

QWidget* EditorActividades::createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                                         const QModelIndex& indice) const
{
    auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(padre, opcion, indice));
    if (!e) return QStyledItemDelegate::createEditor(padre, opcion, indice);
    const int c = indice.column();
    // A length of 0 means no limit, so the editor keeps its default maximum.
    if (forma_->LongitudMaxima(c) > 0) e->setMaxLength(forma_->LongitudMaxima(c));
    // The pattern also matches empty text, so a numeric cell can still be cleared.
    if (forma_->SoloNumeros(c))
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));
    // The filter has to see Enter before the line edit does. createEditor is const but
    // installEventFilter needs a mutable object, hence the cast.
    e->installEventFilter(const_cast<EditorActividades*>(this));
    return e;
}

// Handles Enter while a cell editor is open; the form's own filter only sees keys that reach the
// grid itself.
bool EditorActividades::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        auto* editor = qobject_cast<QWidget*>(o);
        QTableWidget* g = forma_->fgActividades;
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && editor) {
            // Enter ends the edit; before the last column it also moves one cell right.
            const bool mueve = g->currentColumn() < forma_->UltimaColumna();
            // The commit must precede the close, because it reads the text out of the editor. It
            // changes the item, so CeldaEditada has already run when the cursor moves on. In the
            // last column the edit just ends; a further Enter, now on the grid, is what reaches
            // EnterUltimaColumna.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (mueve) MueveCeldaGrid(g, kDerecha);
            // Consuming the key stops the base delegate from committing and closing a second time.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

// --- What both goals windows share ---

FormaMetas::FormaMetas(const QString& nombre, const QString& titulo, QWidget* padre) : QWidget(padre), titulo_(titulo)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    // The object is deleted once the window closes, so it must be created with new and callers
    // must not keep a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);

    // The order of the items in this layout matters: 0 is the skin, 1 the field grid, 2 the
    // activities frame and 3 the button row. The derived constructor fetches items 1 and 3 by
    // index to add its own controls.
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(titulo);
    raiz->addWidget(NewSkin1);

    auto* datos = new QGridLayout;
    datos->addWidget(new QLabel(QStringLiteral("Centro de Costo"), this), 0, 0);
    txtCentroCOSTO = new sText(this, QStringLiteral("txtCentroCOSTO"));
    txtCentroCOSTO->setHelp(QStringLiteral("Centro de costo"));
    txtCentroCOSTO->setMaximumWidth(160);
    datos->addWidget(txtCentroCOSTO, 0, 1);
    lblCCosto = new sLabel(this, QStringLiteral("lblCCosto"));
    datos->addWidget(lblCCosto, 0, 2, 1, 2);
    datos->addWidget(new QLabel(QStringLiteral("Clave"), this), 1, 0);
    txtClave = new sText(this, QStringLiteral("txtClave"), sText::Numero);
    txtClave->setMaxLength(3);
    txtClave->setMaximumWidth(60);
    datos->addWidget(txtClave, 1, 1);
    datos->setColumnStretch(3, 1);
    raiz->addLayout(datos);

    frActividades = new QGroupBox(QStringLiteral("Actividades:"), this);
    frActividades->setObjectName(QStringLiteral("frActividades"));
    auto* marco = new QVBoxLayout(frActividades);
    fgActividades = new QTableWidget(frActividades);
    fgActividades->setObjectName(QStringLiteral("fgActividades"));
    // The table does not take ownership of a delegate; passing the form makes it the parent that
    // deletes it.
    fgActividades->setItemDelegate(new EditorActividades(this));
    fgActividades->setSelectionBehavior(QAbstractItemView::SelectRows);
    fgActividades->setSelectionMode(QAbstractItemView::SingleSelection);
    fgActividades->setAlternatingRowColors(true);
    fgActividades->verticalHeader()->setVisible(false);
    fgActividades->verticalHeader()->setDefaultSectionSize(20);
    fgActividades->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed);
    // The current row is drawn white on blue while the grid has the focus, and not at all
    // when it has lost it.
    QPalette p = fgActividades->palette();
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 150, 255));
    p.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Text));
    fgActividades->setPalette(p);
    marco->addWidget(fgActividades);
    raiz->addWidget(frActividades, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    cmdGrabar = new sButton(QStringLiteral("&Grabar"), this, QStringLiteral("cmdGrabar"));
    cmdSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("cmdSalir"));
    botones->addWidget(cmdGrabar);
    botones->addWidget(cmdSalir);
    raiz->addLayout(botones);

    fgActividades->installEventFilter(this);

    // Refills the code as it is typed, using the length of the first level. With no levels loaded
    // the length is 0, since front() must not be called on an empty container.
    connect(txtCentroCOSTO, &sText::Modificado, this, [this] {
        txtCentroCOSTO->setText(
            RellenaCCostoMeta(txtCentroCOSTO->text(), gLongitudesCCosto.empty() ? 0 : gLongitudesCCosto.front()));
    });
    // After Esc the validation is cancelled and no help is shown; otherwise the field's help line
    // appears.
    connect(txtCentroCOSTO, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (txtCentroCOSTO->UltimaTecla() == kTeclaEsc) {
            *cancelar = true;
            return;
        }
        controles::MuestraAyuda(txtCentroCOSTO->Help());
    });
    connect(txtCentroCOSTO, &sText::LostFocus, this, &FormaMetas::SaleCentroCosto);
    connect(txtClave, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (txtClave->UltimaTecla() == kTeclaEsc) *cancelar = true;
    });
    connect(txtClave, &sText::LostFocus, this, &FormaMetas::SaleClave);
    connect(fgActividades, &QTableWidget::currentCellChanged, this, &FormaMetas::AlCambiarCelda);
    // The guard separates user edits from the form's own writes, which raise the same signal.
    connect(fgActividades, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (!llenando_ && it) CeldaEditada(it->row(), it->column());
    });
    // The lambda calls Graba when the button is clicked, by which time the derived override is in
    // place.
    connect(cmdGrabar, &QPushButton::clicked, this, [this] { Graba(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
}

FormaMetas::~FormaMetas() { controles::MuestraAyuda(QString()); }

void FormaMetas::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

// Formats a local copy, so the text in the field itself is not rewritten here.
QString FormaMetas::CentroCosto(const ConexionRef& contable)
{
    QString crudo = txtCentroCOSTO->text();
    return FormateaCCosto(contable, crudo);
}

// Shows a rejection under its own title, or under the window's title if it has none, and then puts
// the cursor in the field at fault.
void FormaMetas::Muestra(const RechazoMeta& r)
{
    Mensaje(r.texto, r.icono, r.titulo.isEmpty() ? titulo_ : r.titulo);
    EnfocaCampo(r.foco);
}

void FormaMetas::EnfocaCampo(CampoMeta campo)
{
    switch (campo) {
    case CampoMeta::CCosto: PonFoco(txtCentroCOSTO); break;
    case CampoMeta::Clave: PonFoco(txtClave); break;
    case CampoMeta::Actividades: PonFoco(fgActividades); break;
    case CampoMeta::Descripcion:
    case CampoMeta::Cantidad: break;  // the goals window places these itself
    }
}

// Validates the cost centre and controls ccPendiente_, which blocks SaleClave. The flag goes up
// before the check and comes down only when the code is accepted, so a rejected code keeps goals
// from being loaded until it is corrected.
void FormaMetas::SaleCentroCosto()
{
    // The message box and PonFoco below move the focus and can bring control back here; validando_
    // makes such a nested call return at once.
    if (validando_) return;
    validando_ = true;
    controles::MuestraAyuda(QString());
    ccPendiente_ = true;
    QString nombre;
    ContextoSesion ctx;
    ctx.AbreContable();
    const QString cc = CentroCosto(ctx.contable);
    const auto r = ValidaCCostoMeta(ctx, cc, false, &nombre);
    // The name can be filled in even when the code is rejected, so it is shown before the result
    // is looked at.
    if (!nombre.isEmpty()) lblCCosto->setText(nombre);
    if (!r) {
        ccPendiente_ = false;
    } else {
        Mensaje(r->texto, r->icono, r->titulo);
        // No name means the code was not identified, so it is wiped. With a name, the text stays
        // for the user to correct.
        if (nombre.isEmpty()) {
            lblCCosto->clear();
            txtCentroCOSTO->setText(QString());
        }
        // When the rejection is that there are no authorised centres, no other code would help, so
        // the focus is not forced back and the user can leave the field.
        if (r->texto != textos::kSinCentrosAutorizados) PonFoco(txtCentroCOSTO);
    }
    validando_ = false;
}

// Loads the goal for the two keys. It does nothing while the cost centre is unresolved or a
// validation message is showing, so the user does not get two messages for one move.
void FormaMetas::SaleClave()
{
    if (ccPendiente_ || validando_) return;
    if (txtClave->TextoSinFormato().trimmed().isEmpty()) {
        // Raised around the message for the same reason as in SaleCentroCosto: the focus changes
        // it causes must not start another validation.
        validando_ = true;
        Mensaje(textos::kFaltaClaveMeta, Icono::Informacion, titulo_);
        PonFoco(txtClave);
        validando_ = false;
        return;
    }
    ContextoSesion ctx;
    ctx.AbreContable();
    CargaMeta(CentroCosto(ctx.contable), TextoALargo(txtClave->TextoSinFormato()));
}

// Clears only the shared fields. The grid and the row-complete flag are left to the override,
// which calls this first.
void FormaMetas::LimpaCampos()
{
    txtCentroCOSTO->setText(QString());
    lblCCosto->clear();
    txtClave->setText(QString());
}

// Reads a row counted from 1, so Renglon(1) is table row 0. The column numbers follow the order
// given to PreparaRejilla, and a cell without an item reads as empty text.
RenglonActividad FormaMetas::Renglon(int renglon) const
{
    RenglonActividad r;
    auto celda = [&](int c) {
        const QTableWidgetItem* it = fgActividades->item(renglon - 1, c);
        return it ? it->text() : QString();
    };
    r.clave = celda(1);
    r.descripcion = celda(2);
    r.eventos = celda(3);
    r.costo = celda(4);
    r.meses = celda(5);
    r.responsable = celda(6);
    return r;
}

// Column 0 is a narrow selector, so entry i of the list becomes grid column i + 1. Six entries
// give seven columns, and UltimaColumna() returns 6. Must run before LlenaRejilla, which relies on
// the column count.
void FormaMetas::PreparaRejilla(const std::vector<Columna>& columnas)
{
    columnas_ = columnas;
    llenando_ = true;
    fgActividades->setColumnCount(int(columnas.size()) + 1);
    QStringList h{QString()};
    for (const Columna& c : columnas) h << c.encabezado;
    fgActividades->setHorizontalHeaderLabels(h);
    fgActividades->setColumnWidth(0, ui::Pixeles(240));
    for (int i = 0; i < int(columnas.size()); ++i)
        fgActividades->setColumnWidth(i + 1, ui::Pixeles(columnas[size_t(i)].ancho));
    llenando_ = false;
}

void FormaMetas::LlenaRejilla(const std::vector<QStringList>& filas)
{
    llenando_ = true;
    // Going through zero rows discards the old items and the old current cell before the new rows
    // are created.
    fgActividades->setRowCount(0);
    fgActividades->setRowCount(int(filas.size()));
    for (int r = 0; r < int(filas.size()); ++r)
        for (int c = 0; c < fgActividades->columnCount(); ++c) {
            // value() returns empty text for a position past the end, so a row with fewer texts
            // than columns leaves its last cells blank.
            auto* it = new QTableWidgetItem(c == 0 ? QString() : filas[size_t(r)].value(c - 1));
            if (!Editable(c)) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            fgActividades->setItem(r, c, it);
        }
    // Done while llenando_ is still up, so placing the cursor neither checks a row nor changes the
    // help line.
    if (!filas.empty()) fgActividades->setCurrentCell(0, 1);
    llenando_ = false;
}

// Moves within a row are free; moving to another row needs PuedeDejarRenglon to accept the one
// being left. The current cell is negative when the grid is emptied, and then there is nothing to
// check.
void FormaMetas::AlCambiarCelda(int fila, int columna, int filaAnterior, int columnaAnterior)
{
    if (llenando_ || fila < 0) return;
    if (filaAnterior >= 0 && fila != filaAnterior && !PuedeDejarRenglon(filaAnterior)) {
        // Going back to the refused row raises this same signal again. Without the flag that
        // return would be checked as a move of its own.
        llenando_ = true;
        fgActividades->setCurrentCell(filaAnterior, columnaAnterior);
        llenando_ = false;
        return;
    }
    // Help lines are stored without the selector column, so grid column 3 uses columnas_[2].
    if (columna >= 1 && columna <= int(columnas_.size())) controles::MuestraAyuda(columnas_[size_t(columna - 1)].ayuda);
}

// Recomputes the flag for the row just edited, from the texts now in the grid.
void FormaMetas::CeldaEditada(int fila, int) { renglonCompleto_ = RenglonCompleto(Renglon(fila + 1)); }

void FormaMetas::BorraRenglonActual()
{
    const int fila = fgActividades->currentRow();
    if (fila < 0) return;
    if (Pregunta(QStringLiteral("¿Está seguro que desea eliminar la Actividad?"), titulo_, Botones::SiNo, Icono::Pregunta,
                 1) == Respuesta::Si) {
        // With the flag up, removing the row does not trigger the check on leaving it, so an
        // incomplete row can be deleted.
        llenando_ = true;
        fgActividades->removeRow(fila);
        // The cursor goes to the row above, or stays on the first one: deleting row 2 selects row
        // 1, and deleting row 0 selects the new row 0.
        if (fgActividades->rowCount() > 0) fgActividades->setCurrentCell(std::max(0, fila - 1), 1);
        llenando_ = false;
        // The unfinished row may be the one that has gone, so adding rows is allowed again.
        renglonCompleto_ = true;
    }
    PonFoco(fgActividades);
}

// Keyboard rules of the grid when no cell is being edited. Returning true consumes the key; keys
// that reach the end keep the table's normal behaviour.
bool FormaMetas::eventFilter(QObject* o, QEvent* e)
{
    if (o != fgActividades) return QWidget::eventFilter(o, e);
    // While a cell is edited its keys go to the editor, not here.
    if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete &&
        fgActividades->currentRow() >= 0) {
        BorraRenglonActual();
        return true;
    }
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    const int k = static_cast<QKeyEvent*>(e)->key();
    const int fila = fgActividades->currentRow();
    const int col = fgActividades->currentColumn();
    const int ultima = UltimaColumna();
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the selector column, or with no current cell, Enter does nothing but is still
        // consumed.
        if (col >= 1 && col < ultima) MueveCeldaGrid(fgActividades, kDerecha);
        else if (col == ultima) EnterUltimaColumna();
        return true;
    case Qt::Key_Right:
        if (col == ultima) EnterUltimaColumna();
        else MueveCeldaGrid(fgActividades, kDerecha);
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Left:
        // From the first data column the cursor goes back to the last column of the row above, and
        // on the first row it stays put. The jump changes row, so AlCambiarCelda can still refuse
        // it.
        if (col == 1) {
            if (fila > 0) fgActividades->setCurrentCell(fila - 1, ultima);
            return true;
        }
        // Esc steps left like the arrow; Left itself is passed on, since the table already moves
        // that way.
        if (k == Qt::Key_Escape) {
            MueveCeldaGrid(fgActividades, kIzquierda);
            return true;
        }
        break;
    case Qt::Key_Down:
        // In an empty grid the current row is -1 and rowCount() - 1 is also -1, so Down reaches
        // AbajoEnUltimo there too and can create the first row.
        if (fila == fgActividades->rowCount() - 1) {
            AbajoEnUltimo();
            return true;
        }
        break;
    // Consumed so that the table does not act on the press as well.
    case Qt::Key_Delete: return true;  // acted on when released
    default: break;
    }
    return QWidget::eventFilter(o, e);
}

// --- Goals and activities ---

namespace {

const QString kTituloMetas = QStringLiteral("Metas y actividades");

}  // namespace

frmMetasYActividades::frmMetasYActividades(QWidget* padre)
    : FormaMetas(QStringLiteral("frmMetasYActividades"), kTituloMetas, padre)
{
    // Item 1 of the base layout is the field grid, whose rows 0 and 1 are taken, so the new fields
    // start at row 2.
    auto* datos = qobject_cast<QGridLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(1)->layout());
    datos->addWidget(new QLabel(QStringLiteral("Descripción"), this), 2, 0);
    txtDescripcion = new sText(this, QStringLiteral("txtDescripcion"));
    txtDescripcion->setMaxLength(250);
    datos->addWidget(txtDescripcion, 2, 1, 1, 3);
    datos->addWidget(new QLabel(QStringLiteral("Meta"), this), 3, 0);
    txtMeta = new sText(this, QStringLiteral("txtMeta"), sText::Numero);
    txtMeta->setMaxLength(6);
    txtMeta->setMaximumWidth(100);
    datos->addWidget(txtMeta, 3, 1);
    cmdEliminar = new sButton(QStringLiteral("&Eliminar"), this, QStringLiteral("cmdEliminar"));
    auto* botones = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(3)->layout());
    // The button row holds a stretch at 0, save at 1 and exit at 2; inserting at 2 places delete
    // between the two buttons.
    botones->insertWidget(2, cmdEliminar);
    // These controls were created after the base ones and would otherwise come last in the tab
    // order. The calls chain save, delete and exit, and then goal number, description, goal and
    // grid.
    setTabOrder(cmdGrabar, cmdEliminar);
    setTabOrder(cmdEliminar, cmdSalir);
    setTabOrder(txtClave, txtDescripcion);
    setTabOrder(txtDescripcion, txtMeta);
    setTabOrder(txtMeta, fgActividades);

    // Renglon, Celdas, LongitudMaxima and SoloNumeros depend on this order: a column moved here
    // must be moved in them too.
    PreparaRejilla({{QStringLiteral("Clave"), 525, QStringLiteral("Clave de la Actividad")},
                    {QStringLiteral("Descripción"), 3405, QStringLiteral("Descripción de la Actividad")},
                    {QStringLiteral("No. Eventos"), 1005, QStringLiteral("Cantidad de Eventos")},
                    {QStringLiteral("Costo"), 1350, QStringLiteral("Costo de la Actividad")},
                    {QStringLiteral("Meses"), 1470, QStringLiteral("Meses en que se desarrollara la actividad")},
                    {QStringLiteral("Responsable"), 1800, QStringLiteral("Responsable de la actividad")}});
    connect(cmdEliminar, &QPushButton::clicked, this, &frmMetasYActividades::Elimina);
    // Needs the columns set up above. Inside a constructor the call resolves to this class's own
    // version.
    LimpaCampos();
    resize(ui::Pixeles(240 + 525 + 3405 + 1005 + 1350 + 1470 + 1800) + 40, 460);
}

// Indexed by grid column, with the selector at 0. For example, column 4, the cost, allows 15
// characters. Outside 0 to 6 the result is 0, which createEditor takes as no limit.
int frmMetasYActividades::LongitudMaxima(int columna) const
{
    static const int largos[] = {0, 3, 250, 4, 15, 30, 30};
    return columna >= 0 && columna < 7 ? largos[columna] : 0;
}

namespace {

// The inverse of Renglon: position 0 here is written to grid column 1.
QStringList Celdas(const RenglonActividad& r)
{
    return {r.clave, r.descripcion, r.eventos, r.costo, r.meses, r.responsable};
}

}  // namespace

void frmMetasYActividades::LimpaCampos()
{
    FormaMetas::LimpaCampos();
    txtDescripcion->setText(QString());
    txtMeta->setText(0);
    LlenaRejilla({Celdas(RenglonNuevo())});
    // The single new row counts as unfinished, so no second row can be added until an edit
    // completes it.
    renglonCompleto_ = false;
}

// Replaces the goal's fields and the grid with what is stored for the two keys. If the goal cannot
// be read the form stays as it was; if it does not exist the form is prepared for a new one and
// the typed keys are kept.
void frmMetasYActividades::CargaMeta(const QString& ccosto, int clave)
{
    Meta m;
    switch (LeeMeta(gConexion, ccosto, clave, m)) {
    case LecturaMeta::Fallo: return;
    case LecturaMeta::NoExiste:
        txtDescripcion->setText(QString());
        txtMeta->setText(0);
        LlenaRejilla({Celdas(RenglonNuevo())});
        renglonCompleto_ = false;
        return;
    case LecturaMeta::Existe: break;
    }
    txtDescripcion->setText(m.descripcion);
    txtMeta->setText(TextoCifraMeta(m.meta));
    std::vector<Actividad> actividades;
    if (!LeeActividades(gConexion, ccosto, clave, actividades)) return;
    std::vector<QStringList> filas;
    for (const Actividad& a : actividades) filas.push_back(Celdas(RenglonDeActividad(a)));
    // A stored goal without activities still gets one row, with key 1, so there is somewhere to
    // type.
    if (filas.empty()) filas.push_back(Celdas(RenglonNuevo(QStringLiteral("1"))));
    LlenaRejilla(filas);
    renglonCompleto_ = true;
}

// Adds a row only from the last one and only when the latest edit left its row complete. An empty
// grid skips both conditions and starts with key 1.
void frmMetasYActividades::AgregaRenglon()
{
    const int filas = fgActividades->rowCount();
    if (filas > 0 && (fgActividades->currentRow() != filas - 1 || !renglonCompleto_)) return;
    // Renglon counts from 1, so Renglon(filas) is the last row. With 3 rows it reads table row 2,
    // and the new row goes in at index 3.
    const RenglonActividad nuevo = RenglonNuevo(filas > 0 ? ClaveSiguiente(Renglon(filas)) : QStringLiteral("1"));
    // Keeps the new cells from running the duplicate check and the cursor move from checking the
    // row being left.
    llenando_ = true;
    fgActividades->insertRow(filas);
    const QStringList c = Celdas(nuevo);
    for (int i = 0; i < fgActividades->columnCount(); ++i) {
        auto* it = new QTableWidgetItem(i == 0 ? QString() : c.value(i - 1));
        if (!Editable(i)) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        fgActividades->setItem(filas, i, it);
    }
    fgActividades->setCurrentCell(filas, 1);
    llenando_ = false;
    renglonCompleto_ = false;
}

// Looks at the cells of the row being left rather than at renglonCompleto_, which describes the
// last row edited and may refer to another one.
bool frmMetasYActividades::PuedeDejarRenglon(int fila) { return RenglonCompleto(Renglon(fila + 1)); }

// Refuses an activity key already used in another row. Keys are compared as text, so 1 and 01
// count as different, and blank keys never clash.
void frmMetasYActividades::CeldaEditada(int fila, int columna)
{
    if (columna == 1) {
        QTableWidgetItem* it = fgActividades->item(fila, 1);
        const QString clave = it ? it->text() : QString();
        for (int r = 0; r < fgActividades->rowCount(); ++r) {
            if (r == fila) continue;
            const QString otra = Renglon(r + 1).clave;
            if (!otra.trimmed().isEmpty() && otra == clave) {
                Mensaje(textos::ActividadDuplicada(clave), Icono::Critico, textos::kTituloDuplicado);
                // Clearing the cell would raise itemChanged and enter this method again; the flag
                // prevents it. The item cannot be null here, because a match requires a key that
                // is not blank.
                llenando_ = true;
                it->setText(QString());
                llenando_ = false;
                break;
            }
        }
    }
    // Runs after the duplicate check so that the flag is worked out with the key already cleared.
    FormaMetas::CeldaEditada(fila, columna);
}

// Gathers the whole form, validates it and saves it. A rejection or a failed save leaves what was
// typed in place; only a successful save clears the form and returns to the cost centre for the
// next goal.
void frmMetasYActividades::Graba()
{
    ContextoSesion ctx;
    ctx.AbreContable();
    CapturaMeta c;
    c.ccosto = CentroCosto(ctx.contable);
    c.clave = txtClave->TextoSinFormato();
    c.descripcion = txtDescripcion->text();
    c.meta = txtMeta->TextoSinFormato();
    // Each grid row goes in, unfinished ones included; judging them is left to ValidaMeta.
    for (int r = 1; r <= fgActividades->rowCount(); ++r) c.renglones.push_back(Renglon(r));
    if (const auto r = ValidaMeta(ctx, c)) {
        Muestra(*r);
        // EnfocaCampo in the base form does not know this field, so the focus is set here.
        if (r->foco == CampoMeta::Descripcion) PonFoco(txtDescripcion);
        return;
    }
    if (!GuardaMeta(ctx.empresa, c)) {
        Mensaje(TextoErrorGuardado(ctx.empresa), Icono::Critico, titulo_);
        return;
    }
    LimpaCampos();
    PonFoco(txtCentroCOSTO);
}

// Deletes by the keys in the fields, not by what the grid shows, so the goal need not have been
// loaded first. The checks come before the question, so the user is not asked to confirm something
// that would then be refused.
void frmMetasYActividades::Elimina()
{
    // Both keys name the goal; without them, or for a cost centre the user may not use,
    // nothing is deleted.
    ContextoSesion ctx;
    ctx.AbreContable();
    const QString cc = CentroCosto(ctx.contable);
    if (const auto r = ValidaCCostoMeta(ctx, cc, true)) {
        Muestra(*r);
        return;
    }
    // A goal number of zero or less does not identify a goal.
    if (Val(txtClave->TextoSinFormato()) <= 0) {
        Muestra(RechazoMeta{textos::kFaltaClaveMeta, Icono::Informacion, {}, CampoMeta::Clave});
        return;
    }
    if (Pregunta(QStringLiteral("¿Seguro desea eliminar la Meta y las Actividades?"), titulo_, Botones::SiNo,
                 Icono::Pregunta, 1) != Respuesta::Si)
        return;
    if (!EliminaMeta(ctx.empresa, cc, TextoALargo(txtClave->TextoSinFormato()))) {
        // The form is left filled after a failure, so the user can try again without retyping the
        // keys.
        Mensaje(TextoErrorGuardado(ctx.empresa), Icono::Critico, titulo_);
        return;
    }
    LimpaCampos();
    PonFoco(txtCentroCOSTO);
}

}  // namespace provexa
