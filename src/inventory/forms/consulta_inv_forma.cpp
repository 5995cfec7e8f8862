/*
 * Shows one product's stock limits, costs, monthly purchases, purchases by supplier and monthly
 * inventory, all read-only. A code arrives by typing, by a search or by a toolbar move;
 * CargaTecleado and Navega resolve it, and Muestra clears the window, asks MuestraProducto for the
 * values and spreads them over labels, fields, grids and tree. actual_ holds the current code: the
 * toolbar moves start from it and VerKardex prints it. The controls must all exist before
 * PintaRejillas, Conecta and LimpiaConsulta run, because these use the pointers without checking
 * them.
 */
#include "inventory/forms/consulta_inv_forma.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTableWidget>
#include <utility>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stabstrip.h"
#include "platform/controls/stext.h"
#include "platform/programa/carpeta.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::inventario {

namespace {

using controles::sLabel;
using controles::sText;

const QString kAyudaCodigo = QStringLiteral(
    "Clave del Producto. Indique el nombre del producto o parte de mismo y oprima <F2> para que muestre el catálogo. ");

// The header lists fix the size of the grid, so adding a heading adds a row or column. Callers put
// an empty heading first and hide it, which lets data indexes start at 1. Cells have no item until
// Celda makes one.
QTableWidget* Rejilla(QWidget* padre, const QString& nombre, const QStringList& columnas, const QStringList& filas)
{
    auto* t = new QTableWidget(int(filas.size()), int(columnas.size()), padre);
    t->setObjectName(nombre);
    t->setHorizontalHeaderLabels(columnas);
    t->setVerticalHeaderLabels(filas);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

// Offers the years from 2000 to the current one and starts on the current one. The list is
// editable, so a year outside it can be typed; Muestra turns the text into a number, and text that
// is not a number becomes 0.
QComboBox* Anios(QWidget* padre, const QString& nombre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setEditable(true);
    const int hoy = QDate::currentDate().year();
    for (int a = 2000; a <= hoy; ++a) c->addItem(QString::number(a));
    c->setCurrentText(QString::number(hoy));
    return c;
}

// Creates the item on the first write and afterwards changes only its text. Colours given to an
// item therefore survive each clearing and refilling of the grid, which PintaRejillas relies on.
void Celda(QTableWidget* t, int fila, int col, const QString& texto)
{
    QTableWidgetItem* it = t->item(fila, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(fila, col, it);
    }
    it->setText(texto);
}

QIcon Dibujo(const char* archivo)
{
    // The path is built from the program's folder, so the drawing is found whatever the working
    // directory is.
    const QString ruta = QDir(CarpetaPrograma()).filePath(QString::fromLatin1(archivo));
    return QFile::exists(ruta) ? QIcon(ruta) : QIcon();  // a missing file shows none
}

}  // namespace

ConsultaINV::ConsultaINV(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("ConsultaINV"));
    setWindowTitle(QStringLiteral("Consulta de Inventarios"));
    auto* capa = new QVBoxLayout(this);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(QStringLiteral("Consulta de Existencias y Movimientos"));
    capa->addWidget(NewSkin1);
    // Each step adds its part to the end of the same layout, so the order of these calls is the
    // order on screen, top to bottom.
    ConstruyeProducto(capa);
    ConstruyeCostos(capa);
    ConstruyeBarra(capa);
    ConstruyePaneles(capa);
    PintaRejillas();
    // Connected after the tabs and grids are built, so that the handlers for tab changes and focus
    // meet complete controls.
    Conecta();
    PonFoco(rtxtbox1);
}

// The code field, the product's name and count, and its stock limits.
void ConsultaINV::ConstruyeProducto(QVBoxLayout* capa)
{
    auto* datos = new controles::sFrame(QStringLiteral("Datos del Producto"), this, QStringLiteral("Frame1"));
    auto* rd = new QVBoxLayout(datos);
    auto* arriba = new QHBoxLayout;
    auto* abajo = new QHBoxLayout;
    rd->addLayout(arriba);
    rd->addLayout(abajo);
    auto* etiquetaCodigo = ui::Etiqueta(datos, QStringLiteral("lblCodigo"), QStringLiteral("Código"));
    rtxtbox1 = ui::Campo(datos, QStringLiteral("rtxtbox1"), sText::Texto, kAyudaCodigo, 0, this);
    rtxtbox1->setMaximumWidth(180);
    // Label 0 takes the product's name, 1 to 4 its stock figures and 5 the number of products. The
    // first five belong to the product shown and are cleared with it; the sixth is not.
    for (int i = 0; i < 6; ++i) {
        sLabel1[size_t(i)] = ui::Etiqueta(datos, QStringLiteral("sLabel1(%1)").arg(i));
        sLabel1[size_t(i)]->setMinimumWidth(70);
    }
    arriba->addWidget(etiquetaCodigo);
    arriba->addWidget(rtxtbox1);
    arriba->addWidget(sLabel1[0], 1);
    arriba->addWidget(ui::Etiqueta(datos, QStringLiteral("lblProductos"), QStringLiteral("Productos :")));
    arriba->addWidget(sLabel1[5]);
    const char* const limites[4] = {"Existencia", "Máximo", "Mínimo", "Punto Reorden"};
    // Captions count from 0 and labels from 1: i = 3 places limites[2], "Mínimo", in front of
    // sLabel1(3).
    for (int i = 1; i <= 4; ++i) {
        abajo->addWidget(ui::Etiqueta(datos, QStringLiteral("lblLimite(%1)").arg(i),
                                      QString::fromUtf8(limites[i - 1])));
        abajo->addWidget(sLabel1[size_t(i)]);
    }
    abajo->addStretch();
    capa->addWidget(datos);
}

void ConsultaINV::ConstruyeCostos(QVBoxLayout* capa)
{
    auto* costos = new controles::sFrame(QStringLiteral("C O S T O S"), this, QStringLiteral("Frame2"));
    auto* rc = new QGridLayout(costos);
    // The numbers are positions in sText3 and in the costs that Muestra copies. 5 and 6 are left
    // out here because PanelCompras creates them.
    const std::pair<int, const char*> cajas[] = {{0, "Promedio"}, {1, "Ult. Compra"}, {2, "Reposición"},
                                                 {3, "Estandar"}, {4, "Nuestro Costo"}, {7, "Precio"}};
    // k is the grid column and runs without gaps, unlike the index: "Precio" has index 7 but goes
    // in column 5. It advances only after the field is placed, so label and field share a column.
    int k = 0;
    for (const auto& [i, texto] : cajas) {
        auto* l = ui::Etiqueta(costos, QStringLiteral("lblCosto(%1)").arg(i), QString::fromUtf8(texto));
        sText3[size_t(i)] = ui::Campo(costos, QStringLiteral("sText3(%1)").arg(i));
        sText3[size_t(i)]->setReadOnly(true);
        rc->addWidget(l, 0, k);
        rc->addWidget(sText3[size_t(i)], 1, k++);
    }
    capa->addWidget(costos);
}

// The record toolbar, for moving through the products, and "VER KARDEX".
void ConsultaINV::ConstruyeBarra(QVBoxLayout* capa)
{
    auto* fila = new QHBoxLayout;
    BtnBarra1 = new ui::BtnBarra(this);
    BtnBarra1->setObjectName(QStringLiteral("BtnBarra1"));
    // Conecta attaches no action to these four operations, as the window only consults products.
    BtnBarra1->setUpBAJA(false);
    BtnBarra1->setUpCAMBIO(false);
    BtnBarra1->setUpGUARDAR(false);
    BtnBarra1->setUpALTA(false);
    fila->addWidget(BtnBarra1, 1);
    SBOTON1 = new controles::sButton(QStringLiteral("VER &KARDEX"), this, QStringLiteral("SBOTON1"));
    fila->addWidget(SBOTON1);
    capa->addLayout(fila);
}

// The three panels under their tabs.
void ConsultaINV::ConstruyePaneles(QVBoxLayout* capa)
{
    sTab1 = new controles::sTabStrip(this, QStringLiteral("sTab1"));
    capa->addWidget(sTab1);
    // Both grids share these headings. The inventory puts January in column 1, while the purchases
    // put it in column 3, after the last purchase and the yearly total.
    const QStringList meses{QStringLiteral("ENE"), QStringLiteral("FEB"), QStringLiteral("MZO"), QStringLiteral("ABR"),
                            QStringLiteral("MYO"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AGO"),
                            QStringLiteral("SEP"), QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DIC")};
    QWidget* compras = PanelCompras(meses);
    QWidget* proveedores = PanelProveedores();
    QWidget* inventario = PanelInventario(meses);
    auto* paneles = new QVBoxLayout;
    for (QWidget* w : {compras, proveedores, inventario}) paneles->addWidget(w);
    capa->addLayout(paneles, 1);
    // The order of the tabs matters: the handler in Conecta takes 0 as purchases, 1 as suppliers
    // and 2 as inventory.
    sTab1->AgregaTab(QStringLiteral("Compras Generales"), compras);
    sTab1->AgregaTab(QStringLiteral("Compras por Proveedor"), proveedores);
    sTab1->AgregaTab(QStringLiteral("Inventario"), inventario);
}

QWidget* ConsultaINV::PanelCompras(const QStringList& meses)
{
    auto* compras = new QWidget(this);
    auto* cc = new QGridLayout(compras);
    auto* anio2 = ui::Etiqueta(compras, QStringLiteral("lblAnio2"), QStringLiteral("Año de Proceso"));
    Combo2 = Anios(compras, QStringLiteral("Combo2"));
    FG0 = Rejilla(compras, QStringLiteral("FG0"), QStringList{QString(), QStringLiteral("Ult.Compra"), QStringLiteral("Acum.Anual")} + meses,
                  {QString(), QStringLiteral("Cantidad"), QStringLiteral("Precio Unitario"), QStringLiteral("Importe"),
                   QStringLiteral("Descuento"), QStringLiteral("% Descuento"), QStringLiteral("Subtotal"),
                   QStringLiteral("Gastos"), QStringLiteral("Cant. Devuelta"), QStringLiteral("Importe Devuelto"),
                   QStringLiteral("TOTAL")});
    // Row and column 0 exist only to keep the indexes starting at 1, as in the data Muestra
    // copies, so they stay hidden.
    FG0->setColumnHidden(0, true);
    FG0->setRowHidden(0, true);
    auto* ultima = ui::Etiqueta(compras, QStringLiteral("lblUltima"), QStringLiteral("Fecha Ultima Compra"));
    sText3[5] = ui::Campo(compras, QStringLiteral("sText3(5)"));
    sText3[5]->setReadOnly(true);
    cc->addWidget(anio2, 0, 0);
    cc->addWidget(Combo2, 0, 1);
    cc->addWidget(ultima, 0, 2);
    cc->addWidget(sText3[5], 0, 3);
    cc->addWidget(FG0, 1, 0, 1, 4);
    // Never visible, yet it must exist: LimpiaConsulta and Muestra go through all eight fields of
    // sText3 and would otherwise use a null pointer.
    sText3[6] = ui::Campo(compras, QStringLiteral("sText3(6)"));
    sText3[6]->hide();
    return compras;
}

QWidget* ConsultaINV::PanelProveedores()
{
    auto* proveedores = new QWidget(this);
    auto* cp = new QVBoxLayout(proveedores);
    Fg2 = new QTreeWidget(proveedores);
    Fg2->setObjectName(QStringLiteral("Fg2"));
    Fg2->setColumnCount(kColumnasArbol);
    // The headings come from the same table as the rows' layout, so their number has to agree with
    // kColumnasArbol.
    QStringList encabezados;
    for (const QString& e : kEncabezadosArbol) encabezados << e;
    Fg2->setHeaderLabels(encabezados);
    // The first column holds the indented branches, so it follows the width of its contents
    // instead of cutting off the deeper levels.
    Fg2->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    cp->addWidget(Fg2);
    return proveedores;
}

QWidget* ConsultaINV::PanelInventario(const QStringList& meses)
{
    auto* inventario = new QWidget(this);
    auto* ci = new QGridLayout(inventario);
    auto* anio1 = ui::Etiqueta(inventario, QStringLiteral("lblAnio1"), QStringLiteral("Año de Proceso"));
    Combo1 = Anios(inventario, QStringLiteral("Combo1"));
    // With the empty heading in front, the column number equals the month number, for example 6
    // for JUN. Conecta uses this to find the current month.
    Fg = Rejilla(inventario, QStringLiteral("Fg"), QStringList{QString()} + meses,
                 {QString(), QStringLiteral("Inventario Inicial"), QStringLiteral("Compras"), QStringLiteral("Otras Entradas"),
                  QStringLiteral("Ventas"), QStringLiteral("Devoluciones"), QStringLiteral("Otras Salidas"),
                  QStringLiteral("Inventario Final")});
    Fg->setColumnHidden(0, true);
    Fg->setRowHidden(0, true);
    ci->addWidget(anio1, 0, 0);
    ci->addWidget(Combo1, 0, 1);
    ci->addWidget(Fg, 1, 0, 1, 3);
    return inventario;
}

// Returned amounts in red; the total's heading dark blue and bold; returns in the inventory red.
void ConsultaINV::PintaRejillas()
{
    // Rows 8 and 9 are "Cant. Devuelta" and "Importe Devuelto". Celda comes first because a cell
    // without an item has nothing to colour. Moving a row heading in PanelCompras means changing
    // these numbers too.
    for (int r : {8, 9})
        for (int c = 1; c < kColumnasCompras; ++c) {
            Celda(FG0, r, c, QString());
            FG0->item(r, c)->setForeground(Qt::red);
        }
    QFont negrita = FG0->font();
    negrita.setBold(true);
    FG0->verticalHeaderItem(10)->setForeground(QColor(0, 0, 192));
    FG0->verticalHeaderItem(10)->setFont(negrita);
    // Row 5 of the inventory is "Devoluciones", counting the hidden row as 0.
    for (int c = 1; c < kColumnasInventario; ++c) {
        Celda(Fg, 5, c, QString());
        Fg->item(5, c)->setForeground(Qt::red);
    }
    Fg->verticalHeaderItem(5)->setBackground(QColor(255, 224, 192));
}

void ConsultaINV::Conecta()
{
    connect(BtnBarra1, &ui::BtnBarra::btnINICIOClick, this, [this] { Navega(Navegacion::Primero); });
    connect(BtnBarra1, &ui::BtnBarra::btnANTERIORClick, this, [this] { Navega(Navegacion::Anterior); });
    connect(BtnBarra1, &ui::BtnBarra::btnSIGUIENTEClick, this, [this] { Navega(Navegacion::Siguiente); });
    connect(BtnBarra1, &ui::BtnBarra::btnFINClick, this, [this] { Navega(Navegacion::Ultimo); });
    // The toolbar's search button only goes to the code field; the search itself opens from there
    // with F2 or F3.
    connect(BtnBarra1, &ui::BtnBarra::btnLOCALIZARClick, this, [this] { PonFoco(rtxtbox1); });
    connect(BtnBarra1, &ui::BtnBarra::btnOTROClick, this, [this] { PonFoco(rtxtbox1); });
    connect(BtnBarra1, &ui::BtnBarra::btnCERRARClick, this, [this] { close(); });
    // Esc on the toolbar goes back to the code, where a second Esc leaves the window.
    connect(BtnBarra1, &ui::BtnBarra::KeyDown, this, [this](int& tecla, int) {
        if (tecla == controles::kTeclaEsc) PonFoco(rtxtbox1);
    });
    connect(SBOTON1, &QPushButton::clicked, this, &ConsultaINV::VerKardex);
    // A tab puts the focus on its grid: the purchases and the tree at their first cell, the
    // inventory at the current month.
    connect(sTab1, &QTabBar::currentChanged, this, [this](int i) {
        if (i == 0) FG0->setCurrentCell(1, 1);
        // A tree without rows has no first item to select, so the selection is skipped before a
        // product with purchases is shown.
        if (i == 1 && Fg2->topLevelItemCount() > 0) Fg2->setCurrentItem(Fg2->topLevelItem(0));
        if (i == 2) Fg->setCurrentCell(1, QDate::currentDate().month());
        QWidget* rejillas[3] = {FG0, Fg2, Fg};
        // QTabBar reports -1 when no tab is current, which must not index the array.
        if (i >= 0 && i < 3) PonFoco(rejillas[i]);
    });
    connect(rtxtbox1, &QLineEdit::returnPressed, this, &ConsultaINV::CargaTecleado);
    // Leaving the code with Tab shows the product as Return does; a click elsewhere, a search
    // or the window closing leave the display alone.
    connect(rtxtbox1, &sText::LostFocus, this, [this] {
        // Reads the mark and clears it in one step, so one Tab loads the product once and a later
        // loss of focus for another reason does not load it again.
        if (std::exchange(salidaConTab_, false)) CargaTecleado();
    });
}

// An event filter runs before the field's own handler, so salidaConTab_ is already set when the
// field reacts to losing the focus. Returning true for F2, F3 and Esc stops the field from
// handling those keys as well; everything else goes on to the base class.
bool ConsultaINV::eventFilter(QObject* o, QEvent* e)
{
    if (o == rtxtbox1 && e->type() == QEvent::FocusIn) controles::MuestraAyuda(kAyudaCodigo);
    if (o == rtxtbox1 && e->type() == QEvent::FocusOut) {
        controles::MuestraAyuda(QString());
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
        // Assigned on every loss of focus, not only set to true, so a click or a change of window
        // also wipes an earlier mark.
        salidaConTab_ = razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason;
    }
    if (o == rtxtbox1 && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_F3) {
            LocalizaProducto();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void ConsultaINV::closeEvent(QCloseEvent* e)
{
    // The window can close while the code field still has the focus, so its help text is removed
    // here too.
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

// Empties what belongs to one product. The typed code, actual_, the chosen years and the product
// count stay, so a search can still start from the text and a move from the last code.
void ConsultaINV::LimpiaConsulta()
{
    for (int i = 0; i < 5; ++i) sLabel1[size_t(i)]->setCaption(QString());
    for (sText* t : sText3) t->clear();
    Fg2->clear();
    for (int r = 1; r < kFilasCompras; ++r)
        for (int c = 1; c < kColumnasCompras; ++c) Celda(FG0, r, c, QString());
    for (int r = 1; r < kFilasInventario; ++r)
        for (int c = 1; c < kColumnasInventario; ++c) Celda(Fg, r, c, QString());
}

// Return, leaving with Tab and the search all end here. Blank text is ignored and the display
// stays as it was.
void ConsultaINV::CargaTecleado()
{
    const QString tecleado = rtxtbox1->TextoSinFormato();
    if (tecleado.trimmed().isEmpty()) return;
    const ContextoSesion ctx;
    if (const auto codigo = BuscaProducto(ctx.empresa, tecleado)) {
        Muestra(*codigo);
        // After a hit the default button is the one that returns to the code field, ready for the
        // next product.
        BtnBarra1->setBtnDEFAULT(int(ui::BotonBarra::Otro));
    } else {
        // An unknown code is still kept as the position, so the next toolbar move starts from what
        // was typed.
        actual_ = tecleado.trimmed();
        PonFoco(rtxtbox1);
    }
}

// Asks for the neighbour of actual_, or for the first or last product. When there is none, the
// display stays; only the moves to either end send the focus back to the code field.
void ConsultaINV::Navega(Navegacion n)
{
    const ContextoSesion ctx;
    const auto codigo = NavegaProducto(ctx.empresa, n, actual_);
    if (codigo) {
        Muestra(*codigo);
        return;
    }
    if (n == Navegacion::Primero || n == Navegacion::Ultimo) PonFoco(rtxtbox1);
}

void ConsultaINV::LocalizaProducto()
{
    LimpiaConsulta();
    // Made on the first search and reused afterwards, which is why every setting is written again
    // below.
    if (!localizar_) localizar_ = new ui::Localizar(this);
    ui::Localizar& l = *localizar_;
    l.FldTipoDB = false;
    l.FldEnca = QStringLiteral("Catálogo de PRODUCTOS");
    l.DabaseName = QStringLiteral("GEN_Producto");
    l.FldName = QStringLiteral("PRD_Descripcion");
    l.FldCve = QStringLiteral("GEN_Producto.PRD_Codigo");
    l.FldVal = 0;
    l.FldCveMaxLen = int(Parametros().EMP_SegmentoProducto.size());
    l.FldTxtBUS = rtxtbox1->TextoSinFormato();
    l.FldClasiF = false;
    l.FldFind = 1;
    // Reset before the dialog opens, so that closing it without a choice reads back as "0" and not
    // as the previous choice.
    l.CodigoSalida = 0;
    l.exec();
    l.FldFind = 0;
    const QString clave = l.CodigoSalida.toString().trimmed();
    if (clave.isEmpty() || clave == QLatin1String("0")) {
        PonFoco(rtxtbox1);
        return;
    }
    // The chosen code goes through the field and CargaTecleado, so it is looked up exactly like a
    // typed one.
    rtxtbox1->setText(clave);
    CargaTecleado();
}

// Loads and paints one product. The years are read from the lists at this moment, Combo2 for the
// purchases and Combo1 for the inventory, so a year changed later counts from the next load.
void ConsultaINV::Muestra(const QString& codigo)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LimpiaConsulta();
    const ContextoSesion ctx;
    const auto v = MuestraProducto(ctx, codigo, Combo2->currentText().toInt(), Combo1->currentText().toInt());
    // Restored before the early return below, so the wait cursor also goes when nothing was found.
    QApplication::restoreOverrideCursor();
    // Position and field are updated even without data, so the toolbar can move on from this code.
    // actual_ keeps the code as received; the field shows it without outer spaces.
    actual_ = codigo;
    rtxtbox1->setText(codigo.trimmed());
    if (!v) return;
    for (int i = 0; i < 5; ++i) sLabel1[size_t(i)]->setCaption(v->etiquetas[size_t(i)]);
    for (int i = 0; i < 8; ++i) sText3[size_t(i)]->setText(v->costos[size_t(i)]);
    for (int r = 1; r < kFilasCompras; ++r)
        for (int c = 1; c < kColumnasCompras; ++c) Celda(FG0, r, c, v->compras[size_t(r)][size_t(c)]);
    for (int r = 1; r < kFilasInventario; ++r)
        for (int c = 1; c < kColumnasInventario; ++c) Celda(Fg, r, c, v->inventario[size_t(r)][size_t(c)]);
    LlenaArbol(v->arbol);
    // The count is asked for again with each product shown. The English locale groups thousands
    // with commas, so 12345 reads "12,345" whatever the system's settings.
    sLabel1[5]->setCaption(QLocale(QLocale::English).toString(qlonglong(CuentaProductos(ctx.empresa))));
}

// Builds the tree from a flat list in which each row hangs from the latest parent before it, so
// the order of the rows is essential. Levels 1, 2, 3, 3, 0 give one supplier with two children:
// the level 2 row holding both level 3 rows, and the level 0 row. A row whose parent has not
// appeared goes to the top level.
void ConsultaINV::LlenaArbol(const std::vector<FilaArbol>& filas)
{
    Fg2->clear();
    QTreeWidgetItem* proveedor = nullptr;
    QTreeWidgetItem* linea = nullptr;
    for (const FilaArbol& f : filas) {
        QTreeWidgetItem* it = nullptr;
        if (f.nivel == 1) {
            it = proveedor = new QTreeWidgetItem(Fg2);
            // Forgets the previous supplier's line, so that a detail row cannot hang from the
            // wrong supplier.
            linea = nullptr;
            it->setIcon(0, Dibujo("gentearz2.bmp"));
            for (int c : {0, 3, 4}) {
                QFont fuente = it->font(c);
                fuente.setBold(true);
                it->setFont(c, fuente);
            }
        } else if (f.nivel == 2 || f.nivel == 0) {
            it = proveedor ? new QTreeWidgetItem(proveedor) : new QTreeWidgetItem(Fg2);
            // A level 0 row sits beside the lines but does not become the parent of later rows,
            // and it gets no drawing.
            if (f.nivel == 2) {
                linea = it;
                it->setIcon(0, Dibujo("folderarz.bmp"));
            }
        } else {
            it = linea ? new QTreeWidgetItem(linea) : new QTreeWidgetItem(Fg2);
            it->setIcon(0, Dibujo("notasarz.bmp"));
        }
        for (int c = 0; c < kColumnasArbol; ++c) {
            it->setText(c, f.celdas[size_t(c)]);
            if (c >= 3) it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    Fg2->expandAll();
}

// Prints for actual_, not for text still being edited in the code field, and does nothing while no
// code has been taken.
void ConsultaINV::VerKardex()
{
    if (actual_.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ContextoSesion ctx;
    ImprimeKardexProducto(ctx, actual_);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace provexa::inventario
