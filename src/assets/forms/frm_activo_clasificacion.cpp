/*
 * Edits the asset classifications in a grid whose rows live in the window's ReglasClasificaciones
 * object. The model holds only a reference to it: it reads rows from there and passes edits and
 * sorting on, while the window passes on deletes and saving. The rules also keep a cursor, and
 * when they refuse a cell the window moves the grid's current cell to that position, either
 * through CursorMovido or directly from its key and mouse handling. The rules do not notify the
 * model themselves, so whoever changes the rows outside it must call Recarga afterwards.
 */
#include "assets/forms/frm_activo_clasificacion.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::activos {
namespace {

// Column widths in twips (15 to a pixel).
constexpr int kAnchosClasificacion[] = {555, 4650, 480, 750, 960};
// Six headings against five widths: the default mark has no heading text and its column is hidden,
// so the width loops stop at 5.
const char* const kEncabezadosClasificacion[] = {"Clave", "Nombre", "Base", "Utilizable", "Restaurable", ""};

// Tells which columns are check boxes. The model's data, flags and setData all branch on it, so a
// new mark column must be added here and in MarcaDeFilaClasificacion.
bool EsMarcaClasificacion(int columna)
{
    return columna == ReglasClasificaciones::kBase || columna == ReglasClasificaciones::kUtilizable ||
           columna == ReglasClasificaciones::kRestaurable;
}

bool MarcaDeFilaClasificacion(const FilaClasificacion& f, int columna)
{
    switch (columna) {
    case ReglasClasificaciones::kBase: return f.base;
    case ReglasClasificaciones::kUtilizable: return f.utilizable;
    case ReglasClasificaciones::kRestaurable: return f.restaurable;
    // Any other column reads as the default mark; data rules that out by asking
    // EsMarcaClasificacion first.
    default: return f.porOmision;
    }
}

}  // namespace

// Stores the reference without owning the rules, which must stay alive as long as the model is in
// use.
ModeloClasificaciones::ModeloClasificaciones(ReglasClasificaciones& reglas, QObject* padre)
    : QAbstractTableModel(padre), reglas_(reglas)
{
}

int ModeloClasificaciones::rowCount(const QModelIndex& padre) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return padre.isValid() ? 0 : int(reglas_.Filas().size());
}

int ModeloClasificaciones::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : ReglasClasificaciones::kColumnas;
}

QVariant ModeloClasificaciones::data(const QModelIndex& i, int rol) const
{
    // The rules can drop a row before the view is told, so a row past the end gives an empty value
    // and not a read outside the list.
    if (!i.isValid() || i.row() >= rowCount()) return {};
    const FilaClasificacion& f = reglas_.Filas()[size_t(i.row())];
    const int c = i.column();
    if (EsMarcaClasificacion(c)) {
        // Mark columns answer the check state role alone, which keeps text from appearing beside
        // the box.
        if (rol == Qt::CheckStateRole) return MarcaDeFilaClasificacion(f, c) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (rol == Qt::DisplayRole || rol == Qt::EditRole) {
        switch (c) {
        case ReglasClasificaciones::kClave: return f.clave;
        case ReglasClasificaciones::kNombre: return f.nombre;
        case ReglasClasificaciones::kDefault: return f.porOmision ? 1 : 0;
        default: return {};
        }
    }
    if (rol == Qt::TextAlignmentRole && c == ReglasClasificaciones::kClave)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloClasificaciones::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < ReglasClasificaciones::kColumnas)
        return QString::fromLatin1(kEncabezadosClasificacion[seccion]);
    return QAbstractTableModel::headerData(seccion, o, rol);
}

Qt::ItemFlags ModeloClasificaciones::flags(const QModelIndex& i) const
{
    if (!i.isValid()) return Qt::NoItemFlags;
    const FilaClasificacion& f = reglas_.Filas()[size_t(i.row())];
    // Default rows can be neither selected nor edited.
    if (f.porOmision) return Qt::ItemIsEnabled;
    Qt::ItemFlags b = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (EsMarcaClasificacion(i.column())) return b | Qt::ItemIsUserCheckable;
    if (i.column() == ReglasClasificaciones::kNombre) return b | Qt::ItemIsEditable;
    if (i.column() == ReglasClasificaciones::kClave) return b | Qt::ItemIsEditable;
    return b;
}

bool ModeloClasificaciones::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    if (!i.isValid()) return false;
    // The count from before the edit shows whether the rules appended rows: with 4 rows before and
    // 5 after, row 4 is announced as inserted.
    const int filas = rowCount();
    const int c = i.column();
    bool ok = false;
    if (EsMarcaClasificacion(c) && rol == Qt::CheckStateRole) {
        // The rules are asked before the mark is touched. On a refusal nothing changes, and the
        // signal sends the grid to the cell the rules point at.
        if (!reglas_.PuedeEditar(i.row(), c)) {
            emit CursorMovido(reglas_.FilaCursor(), reglas_.ColumnaCursor());
            return false;
        }
        // Only Qt::Checked counts as ticked; a partial state is stored as not ticked.
        ok = reglas_.EditaMarca(i.row(), c, valor.toInt() == Qt::Checked);
        if (!ok) emit CursorMovido(reglas_.FilaCursor(), reglas_.ColumnaCursor());
    } else if (rol == Qt::EditRole && (c == ReglasClasificaciones::kClave || c == ReglasClasificaciones::kNombre)) {
        // A refused text sends no cursor signal; the failure reaches the caller through the return
        // value.
        ok = reglas_.EditaTexto(i.row(), c, valor.toString());
    } else {
        return false;
    }
    // Announces the whole row, even after a refused edit, so that its cells are drawn again from
    // what the rules hold.
    emit dataChanged(index(i.row(), 0), index(i.row(), ReglasClasificaciones::kColumnas - 1));
    if (rowCount() > filas) {
        beginInsertRows({}, filas, rowCount() - 1);
        endInsertRows();
    }
    return ok;
}

void ModeloClasificaciones::sort(int columna, Qt::SortOrder orden)
{
    emit layoutAboutToBeChanged();
    // The rules reorder their own rows, so a row number keeps the same meaning in the grid and in
    // the rules.
    reglas_.Ordena(columna, orden == Qt::AscendingOrder);
    emit layoutChanged();
}

// A model reset makes the view read everything again and lose its current cell, which is why the
// delete path calls MueveCursor after it.
void ModeloClasificaciones::Recarga()
{
    beginResetModel();
    endResetModel();
}

frmActivo_Clasificacion::frmActivo_Clasificacion(QWidget* padre) : QWidget(padre), reglas_(gConexion)
{
    setObjectName(QStringLiteral("frmActivo_Clasificacion"));
    setWindowTitle(kTituloClasificaciones);
    setProperty("HelpContextID", 1071);
    // Closing destroys the window, so it must be created with new, and pointers to it are invalid
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* raiz = new QVBoxLayout(this);
    FG = new QTableView(this);
    FG->setObjectName(QStringLiteral("FG"));
    modelo_ = new ModeloClasificaciones(reglas_, this);
    FG->setModel(modelo_);
    FG->setSelectionBehavior(QAbstractItemView::SelectItems);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
    // Turning sorting on makes the view sort at once, here before Llena has filled the rules.
    FG->setSortingEnabled(true);
    FG->horizontalHeader()->setSortIndicatorShown(false);
    FG->verticalHeader()->setDefaultSectionSize(20);
    FG->verticalHeader()->hide();
    // Twips become pixels at 15 to one, plus 8 of slack: 555 gives 37 + 8 = 45 and 4650 gives 310
    // + 8 = 318.
    for (int c = 0; c < 5; ++c) FG->setColumnWidth(c, kAnchosClasificacion[c] / 15 + 8);
    FG->setColumnHidden(ReglasClasificaciones::kDefault, true);
    FG->installEventFilter(this);
    raiz->addWidget(FG);

    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    btnGuardar = new QPushButton(QStringLiteral("&Guardar"), this);
    btnGuardar->setObjectName(QStringLiteral("btnGuardar"));
    btnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    pie->addWidget(btnGuardar);
    pie->addWidget(btnSalir);
    raiz->addLayout(pie);

    connect(btnGuardar, &QPushButton::clicked, this, [this] { reglas_.Guarda(); });
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(modelo_, &ModeloClasificaciones::CursorMovido, this, &frmActivo_Clasificacion::MueveCursor);
    connect(FG, &QTableView::pressed, this, [this](const QModelIndex& i) {
        // A press on a row that may not be selected puts the current cell back where the rules
        // keep it.
        if (!reglas_.PuedeSeleccionar(i.row())) MueveCursor(reglas_.FilaCursor(), reglas_.ColumnaCursor());
    });
    // A key typed over a stored row is refused before its editor opens.
    connect(FG->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { FG->setFocus(); });

    // The five columns add up to 533 pixels, so ancho ends at 573 and the window opens 593 wide.
    int ancho = 40;
    for (int c = 0; c < 5; ++c) ancho += FG->columnWidth(c);
    resize(ancho + 20, 360);

    // Filling comes first: Recarga only makes the view read what the rules hold by then.
    reglas_.Llena();
    modelo_->Recarga();
}

frmActivo_Clasificacion::~frmActivo_Clasificacion() { controles::MuestraAyuda(QString()); }

void frmActivo_Clasificacion::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show centres the window; later ones keep its position.
    if (centrada_) return;
    centrada_ = true;
    CentraForma(this);
}

void frmActivo_Clasificacion::MueveCursor(int fila, int columna)
{
    // The focus returns to the grid so that the keyboard goes on from the cell just set.
    FG->setCurrentIndex(modelo_->index(fila, columna));
    FG->setFocus();
}

bool frmActivo_Clasificacion::eventFilter(QObject* o, QEvent* e)
{
    if (o == FG && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QModelIndex i = FG->currentIndex();
        if (k->key() == Qt::Key_Delete && i.isValid()) {
            // The view is reloaded when a row was deleted, and also when the rules' cursor stands
            // on the entry row. The current cell is set afterwards in either case, because a
            // reload loses it.
            if (reglas_.Suprime(i.row()) || reglas_.FilaCursor() == reglas_.FilaEntrada()) modelo_->Recarga();
            MueveCursor(reglas_.FilaCursor(), reglas_.ColumnaCursor());
            return true;
        }
        // Typing over a cell: the rules say first whether it may be edited.
        if (i.isValid() && !k->text().isEmpty() && k->text().at(0).isPrint() &&
            !reglas_.PuedeEditar(i.row(), i.column())) {
            MueveCursor(reglas_.FilaCursor(), reglas_.ColumnaCursor());
            // Consuming the key keeps the view from opening an editor on the refused cell. An
            // allowed key goes on to the view, whose AnyKeyPressed trigger starts the edit.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void frmActivo_Clasificacion::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Escape is consumed whatever the answer. After a yes, close leads to the window's
        // deletion, so nothing may use its members past that point.
        if (Pregunta(QStringLiteral("¿Deseas Salir de Clasificación de Activos?  "), QStringLiteral("CONFIRMAR SALIDA"), Botones::SiNo,
                     Icono::Pregunta) == Respuesta::Si)
            close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace provexa::activos
