/*
 * Builds one filter window that serves two listings, other entries and exits or requisition
 * returns, with the variant chosen at construction deciding captions, defaults and the listing
 * run. The constructor creates the fields from a table and routes focus, keys and clicks to
 * eventFilter, CambiaCheck and Selecciona. Selecciona appends a key picked in a catalogue to its
 * list field. Imprime gathers the state of the controls through Filtro and Listas and passes both
 * to CorreListado. Field numbers are the thread through all of this: sText1, the table, Listas and
 * Selecciona use the same ones, while Label1 numbers the product label differently.
 */
#include "inventory/forms/imprime_listado_stock.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "inventory/forms/campos_listado.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::listados {

using controles::sText;

namespace {

// Green marks the button that has the focus or was just clicked; yellow marks a checked one once
// the focus has left it.
const char* const kVerde = "rgb(0,192,0)";
const char* const kAmarillo = "rgb(255,255,0)";

// The order here is the order of the rows, while the first number is the subscript in sText1,
// which is why 7 comes before 4. Fields 5 and 6 are missing because the constructor creates the
// dates apart.
const CampoListado kCamposListado[] = {
    {0, "Tipo(s) de Entrada(s):",
     "Teclee la clave o rangos de claves de Tipos de Entradas. Numérico hasta 999 VACIO para indicar TODOS. <F3> Catálogo"},
    {1, "Tipo(s) de Salida(s):",
     "Teclee la clave o rango de claves de Tipos de Salidas. Numérico hasta 999 VACIO para indicar TODOS. <F3> Catálogo"},
    {2, "Tipo(s) de Origen(es)/Destino(s):", kAyudaListaDestinos},
    {3, "Almacen(es):", kAyudaListaAlmacenes},
    {7, "Producto(s):", kAyudaListaProductos},
    {4, "Folios:", kAyudaListaFolios},
};

// Subscripted by label number, not by field number: the last text, at 4, belongs to the products,
// whose field is 7.
const char* const kAyudaEtiquetas[5] = {
    "Click para seleccionar el Tipo o rango de Tipos de Entradas a imprimir",
    "Click para seleccionar el Tipo o rango de Tipos de Salidas a imprimir",
    "Click para seleccionar el Tipo o rango de Tipos de Origenes/Destinos a imprimir",
    "Click para seleccionar el Almacén o rango de Almacenes a imprimir",
    "Click para seleccionar el Producto o rango de Productos a imprimir"};

}  // namespace

FrmImprimeListadoStock::FrmImprimeListadoStock(VarianteListado variante, QWidget* padre)
    : VentanaFiltroListado(padre), variante_(variante)
{
    const bool dev = variante == VarianteListado::Devoluciones;
    setObjectName(dev ? QStringLiteral("frmImprimeDevREQUISICIONES") : QStringLiteral("frmImprimeEntradasSalidas"));
    setWindowTitle(dev ? QStringLiteral("Relación de DEVOLUCION de REQUISICIONES")
                       : QStringLiteral("Verificador de Otras Entradas/Salidas"));
    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    raiz->addLayout(g);

    // The period.
    for (int i : {5, 6}) sText1[size_t(i)] = CreaFechaListado(this, i);
    const QDate hoy = QDate::currentDate();
    // Returns start with today alone, the other variant with the month so far: opened on 17 March,
    // it proposes 1 March to 17 March.
    sText1[5]->setText(dev ? hoy : QDate(hoy.year(), hoy.month(), 1));
    sText1[6]->setText(hoy);
    g->addWidget(new QLabel(QStringLiteral("Del:"), this), 0, 0);
    g->addWidget(sText1[5], 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Al:"), this), 0, 2);
    g->addWidget(sText1[6], 0, 3);

    // The kinds and the lists.
    const char* const checks[3] = {"Entradas", "Salidas", "Detalle de Productos"};
    // The three boxes are created together, but only the first two go on the grid here; the detail
    // box waits for the status frame below.
    for (int i = 0; i < 3; ++i) {
        Check2[size_t(i)] = new QCheckBox(QString::fromUtf8(checks[i]), this);
        Check2[size_t(i)]->setObjectName(QStringLiteral("Check2(%1)").arg(i));
        Check2[size_t(i)]->setChecked(true);
    }
    g->addWidget(Check2[0], 1, 0);
    g->addWidget(Check2[1], 1, 1);
    int fila = 2;
    for (const CampoListado& c : kCamposListado) {
        sText1[size_t(c.indice)] = new sText(this, QStringLiteral("sText1(%1)").arg(c.indice), sText::Texto);
        sText1[size_t(c.indice)]->setHelp(QString::fromUtf8(c.ayuda));
        QString etiqueta = QString::fromUtf8(c.etiqueta);
        if (dev && c.indice == 2) etiqueta = QStringLiteral("Clave(s) de Origen(es):");
        auto* l = new QLabel(etiqueta, this);
        // Label1 has five slots, so the product label, field 7, takes slot 4. The folios label,
        // field 4, would fall on that same slot; it is left without name, tooltip, event filter or
        // entry, and a click on it opens nothing.
        const int nEtiqueta = c.indice == 7 ? 4 : c.indice;
        if (c.indice != 4) {
            l->setObjectName(QStringLiteral("Label1(%1)").arg(nEtiqueta));
            l->setToolTip(QString::fromUtf8(kAyudaEtiquetas[nEtiqueta]));
            l->installEventFilter(this);
            Label1[size_t(nEtiqueta)] = l;
        }
        g->addWidget(l, fila, 0);
        g->addWidget(sText1[size_t(c.indice)], fila, 1, 1, 3);
        ++fila;
    }
    auto* ayuda = new QLabel(QStringLiteral("Escriba los rangos separados por guión       o los  intervalos separados por "
                                            "coma.     Ejemplo 1,3,5-12,14,20-23"),
                             this);
    ayuda->setObjectName(QStringLiteral("Label8"));
    ayuda->setWordWrap(true);
    g->addWidget(ayuda, fila++, 0, 1, 4);

    // Status, grouping, order.
    auto* opciones = new QHBoxLayout;
    auto* estatus = CreaMarcoEstatus(this, optEstatus, lblModo, this);
    optEstatus[0]->setChecked(true);
    // The cast is unchecked, so the frame made by CreaMarcoEstatus must keep a grid as its layout,
    // with row 3 free for this box.
    static_cast<QGridLayout*>(estatus->layout())->addWidget(Check2[2], 3, 0, 1, 2);
    opciones->addWidget(estatus);
    const char* const agrupa[6] = {"Fecha", "Almacén", "Tipo de Origen/Destino", "Tipo de Movimiento", "Sin Agrupar",
                                   "Producto"};
    const char* const orden[6] = {"Fecha", "Folio", "Almacén", "Tipo de Origen/Destino", "Tipo de Movimiento", "Producto"};
    const char* const ayudaAgrupa[4] = {
        "Seleccione esta opción si requiere que el reporte se imprima agrupado por fecha",
        "Seleccione esta opción si requiere que el reporte se imprima agrupado por Almacén",
        "Seleccione esta opción si requiere que el reporte se imprima agrupado por Tipo de Origen/Destino",
        "Seleccione esta opción si requiere que el reporte se imprima agrupado por Tipo de Movimiento"};
    const char* const ayudaOrden[5] = {"Seleccione esta opción para ordenar por fecha de documento",
                                       "Seleccione esta opción para ordenar por folio del documento",
                                       "Seleccione esta opción para ordenar por Almacén",
                                       "Seleccione esta opción para ordenar por Tipo de Origen/Destino.",
                                       "Seleccione esta opción para ordenar por Tipo de Movimiento."};
    // Builds a frame of six radio buttons. Each group needs its own frame, since Qt makes radio
    // buttons exclusive among those with the same parent. The click handler keeps a reference to
    // the array it is given, which therefore has to be a member that lives as long as the window,
    // not a local.
    const auto grupo = [&](const char* titulo, const char* nombre, std::array<QRadioButton*, 6>& botones,
                           const char* const* textos, int destino) {
        auto* marco = new controles::sFrame(QString::fromUtf8(titulo), this);
        auto* v = new QVBoxLayout(marco);
        for (int i = 0; i < 6; ++i) {
            QString texto = QString::fromUtf8(textos[i]);
            // destino is the position of the origin/destination option in each group, 2 when
            // grouping and 3 when ordering, because the order list has Folio as an extra entry
            // before it.
            if (dev && i == destino) texto = QStringLiteral("Clave de Destino");
            botones[size_t(i)] = ui::Opcion(texto, QStringLiteral("%1(%2)").arg(QString::fromLatin1(nombre)).arg(i),
                                            marco);
            botones[size_t(i)]->installEventFilter(this);
            v->addWidget(botones[size_t(i)]);
            connect(botones[size_t(i)], &QRadioButton::clicked, this, [this, &botones] { PintaOpciones(botones); });
        }
        opciones->addWidget(marco);
    };
    grupo("Agrupar por:", "OpcAgrupador", OpcAgrupador, agrupa, 2);
    grupo("Orden:", "OpcOrden", OpcOrden, orden, 3);
    // The tooltip arrays are shorter than the groups, so these loops stop at 4 and 5; the options
    // after them get no tooltip, and no help text on focus either.
    for (int i = 0; i < 4; ++i) OpcAgrupador[size_t(i)]->setToolTip(QString::fromUtf8(ayudaAgrupa[i]));
    for (int i = 0; i < 5; ++i) OpcOrden[size_t(i)]->setToolTip(QString::fromUtf8(ayudaOrden[i]));
    Check2[0]->setToolTip(QStringLiteral("Marque esta opcion para incluir los movimientos de ENTRADA en el reporte"));
    Check2[1]->setToolTip(QStringLiteral("Marque esta opcion para incluir los movimientos de SALIDA en el reporte"));
    Check2[2]->setToolTip(
        QStringLiteral("active esta opcion para  imprimir por detalle o desactive para imprimir por resumen"));
    OpcAgrupador[0]->setChecked(true);
    (dev ? OpcOrden[1] : OpcOrden[0])->setChecked(true);
    raiz->addLayout(opciones);

    CreaPie(raiz);

    for (QCheckBox* c : Check2) {
        c->installEventFilter(this);
        Pinta(c, kAmarillo);
    }
    for (QRadioButton* o : optEstatus) o->installEventFilter(this);
    if (!dev) {
        Pinta(OpcAgrupador[0], kAmarillo);
        Pinta(OpcOrden[0], kAmarillo);
    }
    // Qt emits clicked for the user's action and not for setChecked, so the defaults set above do
    // not pass through CambiaCheck.
    for (int i = 0; i < 3; ++i) connect(Check2[size_t(i)], &QCheckBox::clicked, this, [this, i] { CambiaCheck(i); });
    connect(IMPRIMIR, &controles::sButton::Click, this, &FrmImprimeListadoStock::Imprime);
    // Runs over the whole of sText1, so the table and the two dates must have filled its eight
    // slots by now.
    for (sText* t : sText1) connect(t, &sText::GotFocus, this, [t] { controles::MuestraAyuda(t->Help()); });
    // Field 4, the folios, is left out because it has no catalogue, and 5 and 6 are the dates.
    for (int i : {0, 1, 2, 3, 7})
        connect(sText1[size_t(i)], &sText::KeyDown, this, [this, i](int* codigo, int) {
            if (*codigo != controles::kTeclaF3) return;
            Selecciona(i);
            *codigo = 0;
        });
    // The product list is kept laid out by the product mask as it is typed.
    ConectaListaCodigos(sText1[7]);
    controles::MuestraAyuda(QString());
    PonFoco(sText1[5]);
}

// Replaces the whole style sheet of the widget, so colours never pile up but any other style set
// on it is lost.
void FrmImprimeListadoStock::Pinta(QWidget* w, const char* color)
{
    w->setStyleSheet(QStringLiteral("background-color: %1").arg(QString::fromLatin1(color)));
}

// Gives the clicked option green and clears the style of the others in its group; eventFilter
// turns the green to yellow when the focus leaves.
void FrmImprimeListadoStock::PintaOpciones(const std::array<QRadioButton*, 6>& grupo)
{
    for (QRadioButton* b : grupo)
        if (b->isChecked()) Pinta(b, kVerde);
        else b->setStyleSheet(QString());
}

// Boxes 0 and 1 switch the entry and exit type lists on or off; the text typed there stays. Box 2
// governs the options by product, number 5 of both groups, which are available only with detail.
void FrmImprimeListadoStock::CambiaCheck(int i)
{
    const bool marcado = Check2[size_t(i)]->isChecked();
    if (i < 2) {
        sText1[size_t(i)]->setEnabled(marcado);
        Label1[size_t(i)]->setEnabled(marcado);
        return;
    }
    OpcAgrupador[5]->setEnabled(marcado);
    OpcOrden[5]->setEnabled(marcado);
    // Without detail both groups go back to Fecha, whatever was chosen: an order by Almacén is
    // reset as well as one by Producto. Checking the box again enables option 5 but does not bring
    // the former choice back.
    if (!marcado) {
        OpcAgrupador[0]->setChecked(true);
        OpcOrden[0]->setChecked(true);
    }
}

// Handles the buttons' focus colours and navigation keys, then clicks on labels. Returning true
// stops the event from reaching the control.
bool FrmImprimeListadoStock::eventFilter(QObject* o, QEvent* e)
{
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        if (e->type() == QEvent::FocusIn) {
            Pinta(b, kVerde);
            controles::MuestraAyuda(b->toolTip());
        } else if (e->type() == QEvent::FocusOut) {
            if (b->isChecked()) Pinta(b, kAmarillo);
            else b->setStyleSheet(ui::EstiloSinFoco());
        } else if (e->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(e)->key();
            // Enter moves forward and Escape back. Both are consumed, so neither gets past the
            // button to trigger something else.
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
            if (tecla == Qt::Key_Escape) {
                focusPreviousChild();
                return true;
            }
        }
    }
    if (e->type() == QEvent::MouseButtonRelease && ClicModo(o, lblModo, optEstatus)) return true;
    if (e->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 5; ++i)
            if (o == Label1[size_t(i)] && Label1[size_t(i)]->isEnabled()) {
                // Undoes the label numbering of the constructor: label 4 stands for field 7, and
                // labels 0 to 3 match their fields.
                Selecciona(i == 4 ? 7 : i);
                return true;
            }
    return QWidget::eventFilter(o, e);
}

// Pairs each list field with the member of FiltroListado it fills. Filtro and Imprime both use it,
// so the same fields are read and passed on to CorreListado. The entry and exit types join only in
// the entries and exits variant; for returns, whatever is typed in them is not part of the filter.
std::vector<ListaDeFiltro> FrmImprimeListadoStock::Listas() const
{
    std::vector<ListaDeFiltro> l{{sText1[2], &FiltroListado::destinos},
                                 {sText1[3], &FiltroListado::almacenes},
                                 {sText1[4], &FiltroListado::folios},
                                 {sText1[7], &FiltroListado::productos}};
    if (variante_ == VarianteListado::EntradasSalidas) {
        l.push_back({sText1[0], &FiltroListado::tiposEntrada});
        l.push_back({sText1[1], &FiltroListado::tiposSalida});
    }
    return l;
}

// LeeFiltroComun is given the controls this window shares with the other listing windows; the
// three check boxes are particular to this one and are added afterwards.
FiltroListado FrmImprimeListadoStock::Filtro() const
{
    FiltroListado f;
    LeeFiltroComun(f, sText1[5], sText1[6], Listas(), optEstatus, OpcAgrupador, OpcOrden);
    f.entradas = Check2[0]->isChecked();
    f.salidas = Check2[1]->isChecked();
    f.detalle = Check2[2]->isChecked();
    return f;
}

void FrmImprimeListadoStock::Imprime()
{
    // Both listing functions must keep the same signature, or this choice between them will not
    // compile.
    CorreListado(variante_ == VarianteListado::Devoluciones ? ImprimeListadoDevoluciones : ImprimeListadoEntradasSalidas,
                 Filtro(), Listas(), sText1[5], sText1[6]);
}

// Opens the catalogue of a field and lets AgregaDeCatalogo work on that same field. Callers pass 0
// to 3 or 7.
void FrmImprimeListadoStock::Selecciona(int campo)
{
    CatalogoListado c;
    switch (campo) {
        case 0:
        case 1:
            // Entry and exit types share one table and are told apart by TES_Tipo, bound as a
            // parameter: field 0 asks for E and field 1 for S.
            c = {campo == 0 ? QStringLiteral("Catálogo de ENTRADAS") : QStringLiteral("Catálogo de SALIDAS"),
                 QStringLiteral("INV_TipoEntradaSalida"), QStringLiteral("TES_Clave"), QStringLiteral("TES_Descripcion"),
                 3, QStringLiteral("TES_Tipo = ?"), {campo == 0 ? QStringLiteral("E") : QStringLiteral("S")}};
            break;
        case 2:
            c = CatalogoDestinos(variante_ == VarianteListado::Devoluciones
                                     ? QStringLiteral("Catálogo de Tipos de Destinos")
                                     : QStringLiteral("Catálogo de Tipos de ORIGENES/Destinos"));
            break;
        case 3:
            c = CatalogoAlmacenes();
            break;
        // Any other number gets the products, so calling with 4 would offer product keys for the
        // folios field.
        default: c = CatalogoProductos(); break;
    }
    AgregaDeCatalogo(this, sText1[size_t(campo)], c);
}

}  // namespace provexa::listados
