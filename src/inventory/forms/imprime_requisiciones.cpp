/*
 * Builds the filter window of the requisitions listing and runs the listing with what is chosen in
 * it. The constructor creates the lists, dates and options, sets the defaults according to the
 * user's warehouse and only then paints the buttons, because the colours follow the checked state.
 * After that eventFilter, PintaGrupo and CambiaDetalle keep colours and options in step, and
 * Selecciona fills the lists from catalogues. Imprime reads everything back through Filtro and
 * Listas and hands it to CorreListado. A field has the same number in sText1, Label1 and
 * Selecciona.
 */
#include "inventory/forms/imprime_requisiciones.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/forms/formas.h"
#include "core/forms/teclado.h"
#include "core/sesion.h"
#include "inventory/forms/campos_listado.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::listados {

using controles::sText;

namespace {

// Green is for the focused or just clicked button and yellow for a checked one without focus; the
// rest take ui::kGrisClaro.
const QColor kVerdeRq(0, 192, 0);
const QColor kAmarilloRq(255, 255, 0);

void PintaRq(QWidget* w, const QColor& c)
{
    // QColor::name gives the #rrggbb form, so the green above is written as #00c000.
    w->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
}

// Top to bottom.
const CampoListado kCamposRq[] = {
    {1, "Clave(s) de Direcciones(s):",
     "Teclee la clave o rango de claves de Direcciones. Numérico hasta 999 VACIO para indicar TODOS. <F3> Catálogo"},
    {0, "Clave(s) de Centro Costo(s):",
     "Teclee la clave o rango de claves de Departamentos. Numérico hasta 999 VACIO para indicar TODOS. <F3> Catálogo"},
    {2, "Clave(s) de Destino(s):", kAyudaListaDestinos},
    {3, "Almacen(es):", kAyudaListaAlmacenes},
    {7, "Producto(s):", kAyudaListaProductos},
    {4, "Folios:", kAyudaListaFolios},
    {8, "No. Requisiciones:", kAyudaListaFolios},
};

// The fields whose F3 opens a catalogue, and the labels whose click does.
bool ConCatalogoRq(int campo) { return campo <= 3 || campo == 7; }
// Fields 0 and 1 are in the first set and not in this one: their catalogues open with F3, not by
// clicking the label.
bool EtiquetaBuscaRq(int campo) { return campo == 2 || campo == 3 || campo == 7; }

}  // namespace

FrmImprimeRequisiciones::FrmImprimeRequisiciones(QWidget* padre) : VentanaFiltroListado(padre)
{
    setObjectName(QStringLiteral("frmImprimeREQUISICIONES"));
    setWindowTitle(textos::kTituloListadoRq);
    auto* raiz = new QVBoxLayout(this);
    auto* filtro = new controles::sFrame(QString(), this, QStringLiteral("Frame1"));
    auto* g = new QGridLayout(filtro);
    raiz->addWidget(filtro);
    int fila = 0;
    for (const CampoListado& c : kCamposRq) {
        // Created with the window as parent, but adding it to the grid below moves it into the
        // filter frame.
        auto* t = new sText(this, QStringLiteral("sText1(%1)").arg(c.indice), sText::Texto);
        t->setHelp(QString::fromUtf8(c.ayuda));
        sText1[size_t(c.indice)] = t;
        auto* l = new QLabel(QString::fromUtf8(c.etiqueta), filtro);
        // Just the fields with a catalogue, 0 to 3 and 7, get an entry in Label1, which is why
        // eventFilter tests a slot before comparing it.
        if (ConCatalogoRq(c.indice)) {
            l->setObjectName(QStringLiteral("Label1(%1)").arg(c.indice));
            l->installEventFilter(this);
            Label1[size_t(c.indice)] = l;
        }
        g->addWidget(l, fila, 0);
        g->addWidget(t, fila, 1, 1, 4);
        ++fila;
    }
    for (int i : {5, 6}) {
        sText1[size_t(i)] = CreaFechaListado(this, i);
        sText1[size_t(i)]->setText(QDate::currentDate());
    }
    g->addWidget(new QLabel(QStringLiteral("Fecha:"), filtro), fila, 0);
    g->addWidget(new QLabel(QStringLiteral("Del"), filtro), fila, 1);
    g->addWidget(sText1[5], fila, 2);
    g->addWidget(new QLabel(QStringLiteral("Al"), filtro), fila, 3);
    g->addWidget(sText1[6], fila, 4);
    ++fila;
    auto* ayuda = new QLabel(QStringLiteral("Escriba los rangos separados por guión       o los  intervalos separados por "
                                            "coma.     Ejemplo 1,3,5-12,14,20-23"),
                             filtro);
    ayuda->setWordWrap(true);
    g->addWidget(ayuda, fila, 0, 1, 5);

    auto* opciones = new QHBoxLayout;
    auto* estatus = CreaMarcoEstatus(this, optEstatus, lblModo, this);
    opciones->addWidget(estatus);
    const auto grupo = [&](const char* titulo, const char* nombre, std::array<QRadioButton*, 6>& botones,
                           const std::array<const char*, 6>& captions) {
        // The frame does more than decorate: Qt keeps radio buttons exclusive within one parent,
        // and PintaGrupo finds the members of a group through that parent. Two groups in one frame
        // would break both.
        auto* marco = new controles::sFrame(QString::fromUtf8(titulo), this);
        auto* v = new QVBoxLayout(marco);
        for (int i = 0; i < 6; ++i) {
            botones[size_t(i)] = ui::Opcion(QString::fromUtf8(captions[size_t(i)]),
                                            QStringLiteral("%1(%2)").arg(QString::fromLatin1(nombre)).arg(i), marco);
            v->addWidget(botones[size_t(i)]);
        }
        opciones->addWidget(marco);
    };
    grupo("Agrupar por:", "OpcAgrupador", OpcAgrupador,
          {"Fecha", "Almacén", "Clave de Destino", "Tipo de Movimiento", "Sin Agrupar", "Producto"});
    grupo("Orden:", "OpcOrden", OpcOrden,
          {"Fecha", "Folio", "Almacén", "Clave de Destino", "Tipo de Movimiento", "Producto"});
    auto* imprimir = new controles::sFrame(QStringLiteral("Imprimir:"), this);
    auto* vi = new QVBoxLayout(imprimir);
    Check2 = new QCheckBox(QStringLiteral("Detalle de Productos"), imprimir);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setToolTip(QStringLiteral("active esta opcion para  imprimir por detalle o desactive para imprimir por resumen"));
    Check2->setChecked(true);
    vi->addWidget(Check2);
    vi->addStretch();
    opciones->addWidget(imprimir);
    raiz->addLayout(opciones);

    CreaPie(raiz);

    // Defaults: a user of one warehouse lists his warehouse, grouped by it.
    optEstatus[0]->setChecked(true);
    OpcOrden[1]->setChecked(true);
    // A user whose warehouse is 3 starts with "3" in the warehouse list and grouping by Almacén;
    // with 0 the list stays empty and the grouping is by Fecha.
    if (gAlmacenUsuario != 0) {
        sText1[3]->setText(QString::number(gAlmacenUsuario));
        OpcAgrupador[1]->setChecked(true);
    } else {
        OpcAgrupador[0]->setChecked(true);
    }

    // Collected after the defaults are set, so that the first painting below already finds the
    // right buttons checked.
    std::vector<QAbstractButton*> botones{optEstatus.begin(), optEstatus.end()};
    botones.insert(botones.end(), OpcAgrupador.begin(), OpcAgrupador.end());
    botones.insert(botones.end(), OpcOrden.begin(), OpcOrden.end());
    botones.push_back(Check2);
    for (QAbstractButton* b : botones) {
        b->installEventFilter(this);
        PintaRq(b, b->isChecked() ? kAmarilloRq : ui::kGrisClaro);
        // The detail box is left out because its click goes to CambiaDetalle, which has more to do
        // than paint.
        if (b != Check2) connect(b, &QAbstractButton::clicked, this, [this, b] { PintaGrupo(b, kVerdeRq); });
    }
    connect(Check2, &QCheckBox::clicked, this, &FrmImprimeRequisiciones::CambiaDetalle);
    connect(IMPRIMIR, &controles::sButton::Click, this, &FrmImprimeRequisiciones::Imprime);
    for (size_t i = 0; i < sText1.size(); ++i) {
        sText* t = sText1[i];
        connect(t, &sText::GotFocus, this, [t] { controles::MuestraAyuda(t->Help()); });
        connect(t, &sText::KeyDown, this, [this, i](int* codigo, int) {
            // The handler is connected to all the fields, dates and folios included, so this test
            // is what lets F3 through untouched where there is no catalogue.
            if (*codigo != controles::kTeclaF3 || !ConCatalogoRq(int(i))) return;
            *codigo = 0;
            Selecciona(int(i));
        });
    }
    ConectaListaCodigos(sText1[7]);
    CentraForma(this);
    controles::MuestraAyuda(QString());
}

// Repaints all the buttons in the same frame as b, not just b, because checking one radio button
// unchecks another that must lose its colour.
void FrmImprimeRequisiciones::PintaGrupo(QAbstractButton* b, const QColor& seleccion)
{
    for (QAbstractButton* o : b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        PintaRq(o, o->isChecked() ? seleccion : ui::kGrisClaro);
}

// Grouping or ordering by product, option 5 in both groups, needs the detail. Turning it off sends
// both groups back to Fecha even if another option was chosen, so the default order by Folio is
// lost too; turning it on again only enables the options.
void FrmImprimeRequisiciones::CambiaDetalle()
{
    const bool detalle = Check2->isChecked();
    OpcAgrupador[5]->setEnabled(detalle);
    OpcOrden[5]->setEnabled(detalle);
    if (detalle) return;
    OpcAgrupador[0]->setChecked(true);
    OpcOrden[0]->setChecked(true);
    // setChecked does not emit clicked, so the painting connected to the clicks does not happen
    // and has to be done here.
    PintaGrupo(OpcAgrupador[0], kAmarilloRq);
    PintaGrupo(OpcOrden[0], kAmarilloRq);
}

// Colours the buttons as the focus moves, turns Enter and Escape into navigation and opens
// catalogues from labels.
bool FrmImprimeRequisiciones::eventFilter(QObject* o, QEvent* e)
{
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        if (e->type() == QEvent::FocusIn) {
            PintaRq(b, kVerdeRq);
            controles::MuestraAyuda(b->toolTip());
        } else if (e->type() == QEvent::FocusOut) {
            // Qt sends this to the old button before FocusIn reaches the new one, so within a
            // group the repaint comes first and the green of the new button survives.
            PintaGrupo(b, kAmarilloRq);
        } else if (e->type() == QEvent::KeyPress) {
            // The Qt key is converted first because kTeclaEnter and kTeclaEsc belong to the
            // controls' own key codes.
            int tecla = controles::CodigoTecla(static_cast<QKeyEvent*>(e)->key());
            if (tecla == controles::kTeclaEnter || tecla == controles::kTeclaEsc) {
                TeclaNavegacion(tecla);
                return true;
            }
        }
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        if (ClicModo(o, lblModo, optEstatus)) return true;
        for (size_t i = 0; i < Label1.size(); ++i)
            if (Label1[i] && o == Label1[i]) {
                // A click on the label of field 0 or 1 is consumed without opening anything.
                if (EtiquetaBuscaRq(int(i))) Selecciona(int(i));
                return true;
            }
    }
    return QWidget::eventFilter(o, e);
}

// Ties each list field to its member of FiltroListado, for reading the filter and for CorreListado
// alike. Mind the first two: field 0 holds departments and field 1 direcciones, though the window
// shows them the other way round.
std::vector<ListaDeFiltro> FrmImprimeRequisiciones::Listas() const
{
    return {{sText1[0], &FiltroListado::departamentos}, {sText1[1], &FiltroListado::direcciones},
            {sText1[2], &FiltroListado::destinos},      {sText1[3], &FiltroListado::almacenes},
            {sText1[4], &FiltroListado::folios},        {sText1[7], &FiltroListado::productos},
            {sText1[8], &FiltroListado::requisiciones}};
}

FiltroListado FrmImprimeRequisiciones::Filtro() const
{
    FiltroListado f;
    LeeFiltroComun(f, sText1[5], sText1[6], Listas(), optEstatus, OpcAgrupador, OpcOrden);
    // The detail box is not among the controls given to LeeFiltroComun, so it is read here.
    f.detalle = Check2->isChecked();
    return f;
}

void FrmImprimeRequisiciones::Imprime()
{
    CorreListado(ImprimeListadoRequisiciones, Filtro(), Listas(), sText1[5], sText1[6]);
}

void FrmImprimeRequisiciones::Selecciona(int campo)
{
    CatalogoListado c;
    switch (campo) {
        case 0:
        case 1:
            // Both catalogues come from one table: rows with DYD_ClaveDepa equal to 0 are the
            // direcciones, listed by DYD_ClaveDire, and the rest are departments, listed by
            // DYD_ClaveDepa.
            c = {campo == 1 ? QStringLiteral("Catálogo de DIRECCIONES") : QStringLiteral("Catálogo de DEPARTAMENTOS"),
                 QStringLiteral("GEN_DirecDepa"), campo == 1 ? QStringLiteral("DYD_ClaveDire") : QStringLiteral("DYD_ClaveDepa"),
                 QStringLiteral("DYD_NombreDD"), 6,
                 campo == 1 ? QStringLiteral("DYD_ClaveDepa = 0") : QStringLiteral("DYD_ClaveDepa <> 0"), {}};
            break;
        case 2:
            c = CatalogoDestinos(QStringLiteral("Catálogo de Tipos de Destinos"));
            break;
        case 3:
            c = CatalogoAlmacenes();
            break;
        case 7: c = CatalogoProductos(); break;
        // Folios, dates and requisition numbers have no catalogue, so their fields are left as
        // they are.
        default: return;
    }
    AgregaDeCatalogo(this, sText1[size_t(campo)], c);
}

}  // namespace provexa::listados
