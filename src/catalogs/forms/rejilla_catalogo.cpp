#include "catalogs/forms/rejilla_catalogo.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace provexa::catalogos {
namespace {

const QColor kEdicion(255, 255, 224);

int CodigoTecla(int qt)
{
    switch (qt) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return tecla::kEnter;
    case Qt::Key_Tab: return tecla::kTab;
    case Qt::Key_Escape: return tecla::kEsc;
    case Qt::Key_Left: return tecla::kIzquierda;
    case Qt::Key_Right: return tecla::kDerecha;
    case Qt::Key_Up: return tecla::kArriba;
    case Qt::Key_Down: return tecla::kAbajo;
    case Qt::Key_Delete: return tecla::kSuprimir;
    case Qt::Key_Backspace: return tecla::kRetroceso;
    case Qt::Key_F2: return tecla::kF2;
    default: return 0;
    }
}

}  // namespace

RejillaCatalogo::RejillaCatalogo(RejillaDatos& datos, const MiembroCatalogo& miembro, QWidget* padre)
    : QTableWidget(padre), datos_(datos)
{
    setObjectName(QStringLiteral("dtb"));
    setColumnCount(datos_.Columnas());
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setToolTip(miembro.tooltipRejilla);
    setColumnWidth(0, Pixeles(miembro.anchoClaveTwips));
    setColumnWidth(1, Pixeles(miembro.anchoDescripcionTwips));
    for (size_t i = 0; i < miembro.propias.size(); ++i) setColumnWidth(2 + int(i), Pixeles(miembro.propias[i].anchoTwips));
    if (miembro.conIndicador) setColumnWidth(miembro.ColumnaIndicador(), Pixeles(miembro.anchoIndicadorTwips));
    if (miembro.conClaveOculta) setColumnHidden(miembro.ColumnaOculta(), true);
    datos_.alCambiar = [this] { Refresca(); };
    Refresca();
}

void RejillaCatalogo::Refresca()
{
    if (refrescando_) {
        pendiente_ = true;
        return;
    }
    refrescando_ = true;
    do {
        pendiente_ = false;
        if (rowCount() != datos_.Renglones()) setRowCount(datos_.Renglones());
        for (int f = 0; f < datos_.Renglones(); ++f) {
            for (int c = 0; c < datos_.Columnas(); ++c) {
                QTableWidgetItem* it = item(f, c);
                if (!it) {
                    it = new QTableWidgetItem;
                    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                    setItem(f, c, it);
                }
                const TipoColumna tipo = datos_.Columna(c).tipo;
                const bool cursor = f == datos_.Fila() && c == datos_.Col();
                const bool editando = cursor && datos_.Editando();
                QString texto = editando ? datos_.TextoEditor() : datos_.Celda(f, c);
                if (tipo == TipoColumna::Casilla) {
                    const QString v = datos_.Celda(f, c);
                    it->setData(Qt::CheckStateRole, v.isEmpty() ? QVariant()
                                                                : QVariant(v == QStringLiteral("1") ? Qt::Checked
                                                                                                    : Qt::Unchecked));
                    texto.clear();
                }
                if (it->text() != texto) it->setText(texto);
                Qt::Alignment alineacion = Qt::AlignVCenter | Qt::AlignLeft;
                if (tipo == TipoColumna::Digitos || tipo == TipoColumna::Casilla)
                    alineacion = Qt::AlignCenter;
                else if (tipo == TipoColumna::Numero)
                    alineacion = Qt::AlignVCenter | Qt::AlignRight;
                it->setTextAlignment(alineacion);
                QColor fondo = datos_.ColorFondo(f, c);
                if (!fondo.isValid()) fondo = f == datos_.Fila() ? datos_.ColorRenglonCursor() : QColor(Qt::white);
                if (editando) fondo = kEdicion;
                it->setBackground(fondo);
                const QColor letra = datos_.ColorTexto(f, c);
                it->setForeground(letra.isValid() && letra != QColor(Qt::white) ? letra : QColor(Qt::black));
                QFont fuente = it->font();
                fuente.setBold(editando);
                it->setFont(fuente);
            }
        }
        if (datos_.Renglones() > 0 && (currentRow() != datos_.Fila() || currentColumn() != datos_.Col())) {
            const bool b = blockSignals(true);
            setCurrentCell(datos_.Fila(), datos_.Col(), QItemSelectionModel::NoUpdate);
            blockSignals(b);
        }
    } while (pendiente_);
    refrescando_ = false;
}

void RejillaCatalogo::keyPressEvent(QKeyEvent* e)
{
    const int codigo = CodigoTecla(e->key());
    if (codigo != 0) {
        datos_.Tecla(codigo);
    } else if (e->key() == Qt::Key_Space) {
        datos_.Teclea(QLatin1Char(' '));
    } else if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
        for (QChar c : e->text()) datos_.Teclea(c);
    } else {
        QTableWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    Refresca();
    if (datos_.Renglones() > 0) scrollToItem(item(datos_.Fila(), datos_.Col()));
}

void RejillaCatalogo::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid()) datos_.Clic(i.row(), i.column());
    Refresca();
    e->accept();
}

void RejillaCatalogo::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid() && i.row() == datos_.Fila() && i.column() == datos_.Col() && !(alDobleClic && alDobleClic()))
        datos_.Tecla(tecla::kF2);
    Refresca();
    e->accept();
}

void RejillaCatalogo::focusInEvent(QFocusEvent* e)
{
    QTableWidget::focusInEvent(e);
    emit GanoFoco();
}

void RejillaCatalogo::focusOutEvent(QFocusEvent* e)
{
    QTableWidget::focusOutEvent(e);
    emit PerdioFoco();
}

}  // namespace provexa::catalogos
