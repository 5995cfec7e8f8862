/*
 * Turns account and cost-centre keys into one box or grid cell per level, and back again.
 * CreaCajasNiveles grows a list from its first box according to a mask; other functions spread a
 * key over boxes or cells, or gather it from them. The level widths come from the shared lists
 * gLongitudesCuenta and gLongitudesCCosto, so those must be loaded before keys are split or
 * numbers padded. DisponeCajasCuentaYCCosto combines the pieces for a filter form: both sets of
 * boxes, their captions and the tab order.
 */
#include "budget/forms/niveles_contables.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QWidget>

#include "accountinglink/consulta_contable.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

namespace provexa {
namespace {

constexpr double kTwipsPorPixel = 15.0;
constexpr int kSinLimite = 32767;  // a maximum length of 0 accepts any length

// Rounds to the nearest pixel: the 10 twips used as a gap below are 0.67 and become 1 pixel.
int Pixeles(int twips) { return qRound(twips / kTwipsPorPixel); }

// The name of element j of a control array whose element 0 is `nombre0` ("txtCuenta(0)").
QString NombreElemento(const QString& nombre0, int j)
{
    // Removes just an index at the very end, so "txtCuenta(0)" with j = 2 gives "txtCuenta(2)",
    // and a name without an index simply gains one.
    static const QRegularExpression indice(QStringLiteral("\\(\\d+\\)$"));
    QString base = nombre0;
    base.remove(indice);
    return QStringLiteral("%1(%2)").arg(base).arg(j);
}

// ancho is in twips and the height is kept. TabIndex is stored as a plain property; the real tab
// order is set by the callers with setTabOrder.
void PreparaCaja(controles::sText* caja, int ancho, int maximo, int tab)
{
    caja->setEdit(controles::sText::Texto);
    caja->setMaxLength(maximo > 0 ? maximo : kSinLimite);
    caja->resize(Pixeles(ancho), caja->height());
    caja->setProperty("TabIndex", tab);
}

// A cell without an item reads as empty text. Blanks are trimmed for TablaDatos and kept for other
// kinds of grid.
QString TextoCelda(const QTableWidget* grid, int fila, int columna, ClaseRejilla clase)
{
    const QTableWidgetItem* item = grid->item(fila, columna);
    const QString t = item ? item->text() : QString();
    return clase == ClaseRejilla::TablaDatos ? t.trimmed() : t;
}

// An empty text creates no item in a cell that has none, so clearing does not fill the grid with
// blank items.
void PonCelda(QTableWidget* grid, int fila, int columna, const QString& texto)
{
    QTableWidgetItem* item = grid->item(fila, columna);
    if (!item) {
        if (texto.isEmpty()) return;
        grid->setItem(fila, columna, item = new QTableWidgetItem);
    }
    item->setText(texto);
}

// A type other than kTipoCCosto is taken as an account.
int Niveles(int tipo) { return int((tipo == kTipoCCosto ? gLongitudesCCosto : gLongitudesCuenta).size()); }

QString Formatea(const ConexionRef& contable, QString crudo, int tipo)
{
    return tipo == kTipoCCosto ? FormateaCCosto(contable, crudo) : FormateaCuenta(contable, crudo);
}

// Joins the levels in order without a separator, "01" and "003" giving "01003", so a level typed
// short shifts the ones after it.
QString CrudoDeCajas(const QList<controles::sText*>& cajas)
{
    QString crudo;
    for (const controles::sText* caja : cajas)
        if (caja) crudo += caja->CurrentText();
    return crudo;
}

QStringList CeldasDeNiveles(const QTableWidget* grid, int tipo, int fila, int primeraColumna, ClaseRejilla clase);

}  // namespace

// The first box must exist: it supplies the parent, size, position and base name of the others,
// and without it the call returns with siguienteTab unchanged. The mask gives one level per
// segment between spaces. Boxes and labels already in the lists are reused, so a repeated call
// does not duplicate them.
void CreaCajasNiveles(int tipo, const QString& mascara, QList<controles::sText*>& cajas, QList<QLabel*>* etiquetas,
                      int& primerTab, int& siguienteTab)
{
    if (cajas.isEmpty() || !cajas.first()) return;
    const QStringList segmentos = mascara.split(QLatin1Char(' '));
    const bool esCCosto = tipo == kTipoCCosto;
    auto ancho = [&](int j) { return AnchoCajaNivel(tipo, int(segmentos[j].size())); };
    // A cost-centre box leaves room for lists, 20 times the segment: 2 characters allow 40. An
    // account box takes exactly one segment.
    auto maximo = [&](int j) { return esCCosto ? 20 * int(segmentos[j].size()) : int(segmentos[j].size()); };

    controles::sText* primera = cajas.first();
    PreparaCaja(primera, ancho(0), maximo(0), primerTab);
    QLabel* etiquetaPrevia = etiquetas && !etiquetas->isEmpty() ? etiquetas->first() : nullptr;
    if (esCCosto && etiquetaPrevia) etiquetaPrevia->setText(QStringLiteral("Nivel 1"));

    controles::sText* previa = primera;
    for (int j = 1; j < segmentos.size(); ++j) {
        controles::sText* caja = j < cajas.size() ? cajas[j] : nullptr;
        // A null entry within the list is replaced in its place; past the end the box is appended,
        // so index j stays level j + 1.
        if (!caja) {
            caja = new controles::sText(primera->parentWidget(), NombreElemento(primera->objectName(), j));
            caja->resize(primera->size());
            if (j < cajas.size()) cajas[j] = caja;
            else cajas.append(caja);
        }
        PreparaCaja(caja, ancho(j), maximo(j), primerTab + j);
        // Cost-centre boxes stack downwards with a gap, while account boxes touch side by side in
        // one line.
        if (esCCosto)
            caja->move(previa->x(), previa->y() + previa->height() + Pixeles(10));
        else
            caja->move(previa->x() + previa->width(), previa->y());
        // A child created after its parent is on screen stays hidden until shown, and a reused box
        // may have been hidden or disabled.
        caja->setVisible(true);
        caja->setEnabled(true);
        QWidget::setTabOrder(previa, caja);

        if (esCCosto && etiquetas && etiquetaPrevia) {
            QLabel* etiqueta = j < etiquetas->size() ? (*etiquetas)[j] : nullptr;
            if (!etiqueta) {
                etiqueta = new controles::sLabel(etiquetaPrevia->parentWidget(),
                                                 NombreElemento(etiquetas->first()->objectName(), j));
                etiqueta->resize(etiquetaPrevia->size());
                if (j < etiquetas->size()) (*etiquetas)[j] = etiqueta;
                else etiquetas->append(etiqueta);
            }
            // The step down uses the height of the box, not of the label, so each caption stays
            // level with its box. previa still points to the box above here.
            etiqueta->move(etiquetaPrevia->x(), etiquetaPrevia->y() + previa->height() + Pixeles(10));
            etiqueta->setText(QStringLiteral("Nivel %1").arg(j + 1));
            etiqueta->setVisible(true);
            etiquetaPrevia = etiqueta;
        }
        previa = caja;
    }
    // Starting at 0 with three segments gives 3, the first index free for the next group of boxes.
    siguienteTab = primerTab + int(segmentos.size());
}

// Empties the boxes before filling them, so old levels do not mix with new ones while the texts
// change. ExtraeNivel counts levels from 1, hence n + 1. Null boxes are skipped, and boxes beyond
// the number of levels keep their text.
void ReparteNivelesEnCajas(const QString& clave, const QList<controles::sText*>& cajas, int tipo)
{
    const int niveles = std::min(Niveles(tipo), int(cajas.size()));
    for (int n = 0; n < niveles; ++n)
        if (cajas[n]) cajas[n]->setText(QString());
    for (int n = 0; n < niveles; ++n)
        if (cajas[n]) cajas[n]->setText(ExtraeNivel(clave, n + 1, tipo));
}

QString ObtenCuentaDeNiveles(const ConexionRef& contable, const QList<controles::sText*>& cajas, int tipo)
{
    return Formatea(contable, CrudoDeCajas(cajas), tipo);
}

namespace {

// Stops at the last column of the grid, so the list can be shorter than the number of levels.
QStringList CeldasDeNiveles(const QTableWidget* grid, int tipo, int fila, int primeraColumna, ClaseRejilla clase)
{
    QStringList celdas;
    const int niveles = Niveles(tipo);
    for (int n = 0; n < niveles && primeraColumna + n < grid->columnCount(); ++n)
        celdas << TextoCelda(grid, fila, primeraColumna + n, clase);
    return celdas;
}

}  // namespace

// Hands over the levels as separate texts, unlike ObtenCuentaDeNiveles, which joins them first. A
// null grid gives an empty key.
QString ObtenCuentaDeGrid(const ConexionRef& contable, const QTableWidget* grid, int tipo, int fila, int primeraColumna,
                          ClaseRejilla clase)
{
    if (!grid) return {};
    return ClaveDeNiveles(contable, CeldasDeNiveles(grid, tipo, fila, primeraColumna, clase), tipo);
}

void LlenaNivelesGrid(QTableWidget* grid, const QString& clave, int fila, int primeraColumna, int tipo, bool conserva)
{
    if (!grid) return;
    // If primeraColumna lies beyond the last column the count is zero or negative, and neither
    // loop runs.
    const int niveles = std::min(Niveles(tipo), grid->columnCount() - primeraColumna);
    if (!conserva)
        for (int n = 0; n < niveles; ++n) PonCelda(grid, fila, primeraColumna + n, QString());
    for (int n = 0; n < niveles; ++n) PonCelda(grid, fila, primeraColumna + n, ExtraeNivel(clave, n + 1, tipo));
}

// Names count from 1, so label 0 takes name 1, up to five in all. When the first name is empty,
// all the labels keep the captions they had.
void PonNombresNivelesCCosto(const QList<QLabel*>& etiquetas)
{
    const CParametros& p = Parametros();
    if (p.EMP_CCNivel[1].isEmpty() || etiquetas.isEmpty()) return;
    etiquetas.first()->setText(p.EMP_CCNivel[1]);
    for (int i = 1; i < etiquetas.size() && i < 5; ++i) etiquetas[i]->setText(p.EMP_CCNivel[i + 1]);
}

// An index out of range gives 0, a width with which RellenaNivel pads nothing.
int AnchoNivel(int tipo, int i)
{
    const auto& v = tipo == kTipoCCosto ? gLongitudesCCosto : gLongitudesCuenta;
    return i >= 0 && i < int(v.size()) ? v[size_t(i)] : 0;
}

// With a width of 3, "7" becomes "007". Zero, an empty box, a list such as "1,3" and a number
// already of full width stay as they are.
void RellenaNivel(controles::sText* caja, int ancho)
{
    const QString t = caja->CurrentText().trimmed();
    bool ok = false;
    const long n = t.toLong(&ok);
    if (ok && n > 0 && t.size() < ancho) caja->setText(RellenaCeros(qlonglong(n), ancho));
}

QWidget* AreaCajasNiveles(QWidget* padre, QList<controles::sText*>& cajas, const QString& nombre)
{
    auto* area = new QWidget(padre);
    auto* primera = new controles::sText(area, nombre + QStringLiteral("(0)"));
    // The boxes are placed by hand beside the first one: the area keeps room for their height.
    primera->setGeometry(0, 2, 50, 22);
    area->setMinimumSize(360, 28);
    // The list is replaced, not extended: it starts with this one box, from which CreaCajasNiveles
    // makes the rest inside the same area.
    cajas = {primera};
    return area;
}

QWidget* AreaCajasNivelesConEtiquetas(QWidget* padre, QList<controles::sText*>& cajas, QList<QLabel*>& etiquetas,
                                      const QString& caja, const QString& etiqueta)
{
    auto* area = new QWidget(padre);
    // Each further level takes 22 pixels, a box of 21 plus a gap of 1, so the sixth ends at 133
    // and fits within the minimum height.
    area->setMinimumSize(300, 140);
    auto* e = new controles::sLabel(area, etiqueta + QStringLiteral("(0)"));
    e->setGeometry(0, 2, 90, 21);
    e->setText(QStringLiteral("Nivel"));
    auto* c = new controles::sText(area, caja + QStringLiteral("(0)"));
    c->setGeometry(95, 2, 190, 21);
    cajas = {c};
    etiquetas = {e};
    return area;
}

// All four lists must arrive with their first element, as AreaCajasNivelesConEtiquetas leaves
// them. ordenado may be null.
void DisponeCajasCuentaYCCosto(const ConexionRef& contable, const QString& mascaraCuenta,
                               QList<controles::sText*>& cuenta, QList<QLabel*>& lblCuenta,
                               QList<controles::sText*>& ccosto, QList<QLabel*>& lblCCosto, QWidget* ordenado)
{
    int tab = 0, siguiente = 0;
    // The account boxes are also created as kTipoCCosto, which stacks them, captions them "Nivel
    // 1", "Nivel 2" and so on, and leaves room for lists.
    CreaCajasNiveles(kTipoCCosto, mascaraCuenta, cuenta, &lblCuenta, tab, siguiente);
    const QString mascaraCC = LeeMascaraContable(contable, kTipoCCosto);
    if (mascaraCC.isEmpty()) {
        // With no cost-centre mask the first box is hidden but stays in the list, so callers still
        // read its text.
        ccosto.first()->setVisible(false);
        lblCCosto.first()->setVisible(false);
    } else {
        tab = siguiente;
        CreaCajasNiveles(kTipoCCosto, mascaraCC, ccosto, &lblCCosto, tab, siguiente);
    }
    const CParametros& p = Parametros();
    // When budgets are validated by account alone, the cost-centre boxes and the choice of order
    // are disabled but remain visible.
    if (p.EMP_PttosValidarSoloCuenta) {
        for (controles::sText* c : ccosto) c->setEnabled(false);
        if (ordenado) ordenado->setEnabled(false);
    }
    // The names of the deeper levels are taken as a set, switched on by the name of the second
    // account level (for cost centres, of the first level): a deeper level left unnamed then
    // shows an empty caption.
    if (!p.EMP_CtaNivel[1].isEmpty()) lblCuenta.first()->setText(p.EMP_CtaNivel[1]);
    // Has to follow CreaCajasNiveles, which writes the "Nivel n" captions replaced here. Label i
    // takes name i + 1, up to name 9.
    for (int i = 1; i < lblCuenta.size() && i < 9; ++i)
        if (!p.EMP_CtaNivel[2].isEmpty()) lblCuenta[i]->setText(p.EMP_CtaNivel[i + 1]);
    PonNombresNivelesCCosto(lblCCosto);

    // The level boxes lead the window's tab order, and the first account box has the focus
    // when the window opens.
    QList<QWidget*> orden;
    for (controles::sText* c : cuenta) orden << c;
    for (controles::sText* c : ccosto) orden << c;
    QWidget* ventana = cuenta.first()->window();
    // The focus chain is circular, so the walk ends on coming back to the window. The remaining
    // controls that accept Tab are gathered in their present order before the first setTabOrder,
    // since that call rearranges the very chain being walked.
    for (QWidget* w = ventana->nextInFocusChain(); w && w != ventana; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !orden.contains(w)) orden << w;
    for (int i = 1; i < orden.size(); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
    cuenta.first()->setFocus();
}

}  // namespace provexa
