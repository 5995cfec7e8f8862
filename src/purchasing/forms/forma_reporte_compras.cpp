/*
 * Builds the filter windows of the purchasing reports from one table of definitions, so a single
 * form class serves them all. Each definition switches on the blocks of controls its window needs;
 * controls it does not ask for stay null, which is why the shared code tests pointers before using
 * them. Registration ties every definition to a window name and each report function to that same
 * name in upper case. Pressing print finds the function by the form's object name and hands it the
 * form, whose readers turn the boxes into dates, types and criteria. Imprimiendo blocks a second
 * run, and MensajeMostrado tells the activation code that a message has just been shown.
 */
#include "purchasing/forms/forma_reporte_compras.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "budget/presupuesto_disponible.h"
#include "core/codigo_segmentado.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/bitacora_ordenes.h"
#include "purchasing/forms/campo_almacen_reporte.h"
#include "purchasing/reporte_solicitudes_direccion.h"
#include "purchasing/reporte_solicitudes_recibidas.h"
#include "purchasing/reportes_lineas_orden.h"
#include "purchasing/reportes_ordenes_compra.h"
#include "purchasing/reportes_proveedores.h"
#include "requests/condiciones_colas.h"
#include "requests/forms/filtro_area_sms.h"
#include "ui/forms/activacion_ventana.h"
#include "ui/forms/localizar.h"

namespace provexa::compras {

using controles::sButton;
using controles::sCheck;
using controles::sLabel;
using controles::sText;
using F = FechasDeOmision;

// One row for each report window. A flag left out of a row keeps its default, so adding a window
// means naming only what it has. The names are also the keys of the print functions registered
// below, and must agree with them apart from case.
const std::vector<DefinicionReporteCompras>& DefinicionesReportesCompras()
{
    // Static, because the window factories keep references to these rows and
    // DefinicionReporteComprasDe returns pointers into them. The vector must not be copied for
    // that use, nor grow after it is built.
    static const std::vector<DefinicionReporteCompras> d = {
        {.nombre = "SRepOrdenesREALIZADAS", .titulo = "Relación de ORDENES DE COMPRA REALIZADAS", .tipos = true,
         .nombresTipos = true, .escCierra = true, .imprimeCuentas = true, .almacen = true},
        {.nombre = "SRepxTipoGLOBAL", .titulo = "ORDENES DE COMPRA por Tipo GLOBAL", .tipos = true, .nombresTipos = true,
         .escCierra = true, .saltoHoja = "Salto de hoja por Tipo", .saltoMarcado = true, .imprimeCuentas = true,
         .saltaActivacion = true},
        {.nombre = "SRepGlobalxTipoDIRECC", .titulo = "ORDENES DE COMPRA por DIRECCION y TIPO", .tipos = true,
         .saltoHoja = "Salto de hoja por Tipo", .saltoMarcado = true, .imprimeCuentas = true, .direccion = true},
        {.nombre = "SRepGlobalxDIRECCION", .titulo = "Global de ORDENES DE COMPRA por DIRECCION", .tipos = true},
        {.nombre = "SRepOrdComPorDeptoProd", .titulo = "ORDENES DE COMPRA por DEPARTAMENTO",
         .saltoHoja = "Salto de hoja por Centro de Costo", .departamentos = true, .activacion = false},
        {.nombre = "SRepAuxiliarProdPED", .titulo = "Auxiliar de PRODUCTOS", .saltoHoja = "Salto de hoja por Producto",
         .productos = true},
        {.nombre = "SRepPrincPROVEEDORES", .titulo = "Relación de los PRINCIPALES PROVEEDORES", .fechas = F::Anio,
         .numeroProveedores = true},
        {.nombre = "SRepBitacoraORDENES", .titulo = "Bitácora de control de ORDENES DE COMPRA"},
        {.nombre = "SRepSolicRECIBIDAS", .titulo = "Relación de SOLICITUDES RECIBIDAS", .fechas = F::Mes, .tipos = true,
         .nombresTipos = true, .escCierra = true, .solicitudes = true},
        {.nombre = "SRepSolicRECIBIDASSinSC", .titulo = "Relación de SOLICITUDES RECIBIDAS", .fechas = F::Mes,
         .tipos = true, .nombresTipos = true, .escCierra = true, .solicitudesSinSC = true},
        {.nombre = "SRepSolicGLOBAL", .titulo = "Global de SOLICITUDES por DIRECCION", .fechas = F::Mes, .tipos = true,
         .nombresTipos = true},
        {.nombre = "SRepCentroCOSTOProd", .titulo = "ORDENES DE COMPRA por CENTRO DE COSTO",
         .saltoHoja = "Salto de hoja por Centro de Costo", .nivelesCCosto = true},
    };
    return d;
}

// Searches the table in order, ignoring case. The pointer returned stays valid for the whole run,
// since it points into the static table; an unknown name gives null, which the caller has to test.
const DefinicionReporteCompras* DefinicionReporteComprasDe(const QString& nombre)
{
    for (const DefinicionReporteCompras& d : DefinicionesReportesCompras())
        if (nombre.compare(QLatin1String(d.nombre), Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

namespace {

// The map is created on first use, so a registration made early in start-up still finds it built.
QHash<QString, ImpresionReporteCompras>& ImpresionesReportesCompras()
{
    static QHash<QString, ImpresionReporteCompras> h;
    return h;
}

// Shown by both loaders of level boxes when a mask comes back empty, whatever the cause.
const QString kMascaraIncorrecta = QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta");

}  // namespace

// The name is stored in upper case because Imprimir looks it up that way. Registering a name twice
// replaces the earlier function.
void RegistraImpresionReporteCompras(const QString& forma, ImpresionReporteCompras impresion)
{
    ImpresionesReportesCompras().insert(forma.toUpper(), std::move(impresion));
}

FormaReporteCompras::FormaReporteCompras(const DefinicionReporteCompras& def, QWidget* padre) : QWidget(padre), def_(def)
{
    // The object name is more than a label: Imprimir uses it as the key of the print function, so
    // renaming the widget later would cut the window off from its report.
    setObjectName(QString::fromLatin1(def_.nombre));
    setWindowTitle(QString::fromUtf8(def_.titulo));
    // Closing deletes the window, so code that opened it must not keep using a plain pointer to it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // The order matters: ValoresIniciales writes into boxes that Construye creates, and the
    // activation hook comes last because Activacion uses the print button and the type boxes.
    Construye();
    ValoresIniciales();
    // A modal box of this form that takes the activation and gives it back is not another window.
    if (def_.activacion)
        activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas,
                                                              [this](bool activa) {
                                                                  // Only gaining the activation is of interest; losing
                                                                  // it does nothing.
                                                                  if (activa) Activacion();
                                                              });
}

// Clears the help text here as well as in closeEvent, because a window destroyed by its parent
// gets no close event.
FormaReporteCompras::~FormaReporteCompras() { controles::MuestraAyuda(QString()); }

// --- Building ---

namespace {

// Caption label owned by its parent. The name is left empty when no code needs to find the label
// again.
sLabel* EtiquetaRC(QWidget* padre, const QString& texto, const QString& nombre = {})
{
    auto* l = new sLabel(padre, nombre);
    l->setCaption(texto);
    return l;
}

// Framed label that shows the name belonging to the key typed beside it; the minimum width keeps
// the frame visible while it is still empty.
sLabel* NombreRC(QWidget* padre, const QString& nombre)
{
    auto* l = new sLabel(padre, nombre);
    l->setFrameShape(QFrame::Box);
    l->setMinimumWidth(220);
    return l;
}

}  // namespace

// Builds the two date boxes, which both layouts need: ValoresIniciales and Fechas use them without
// a null test. Call it once per window, because a second call would replace the member pointers.
QWidget* FormaReporteCompras::ConstruyeFechas()
{
    auto* marco = new controles::sFrame(QStringLiteral("Fechas"), this, QStringLiteral("fraFechas"));
    auto* h = new QHBoxLayout(marco);
    h->setContentsMargins(6, 2, 6, 2);
    txtFechaINI = new sText(marco, QStringLiteral("txtFechaINI"), sText::Fecha);
    txtFechaINI->setHelp(QStringLiteral("Fecha inicial, Nada y Enter = desde la primer fecha."));
    txtFechaFIN = new sText(marco, QStringLiteral("txtFechaFIN"), sText::Fecha);
    txtFechaFIN->setHelp(QStringLiteral("Fecha final, Nada y Enter = hasta la última fecha."));
    txtFechaINI->setMaximumWidth(100);
    txtFechaFIN->setMaximumWidth(100);
    h->addWidget(EtiquetaRC(marco, QStringLiteral("Del")));
    h->addWidget(txtFechaINI);
    h->addWidget(EtiquetaRC(marco, QStringLiteral("al")));
    h->addWidget(txtFechaFIN);
    h->addStretch();
    return marco;
}

// Builds the five type boxes, all checked, so an untouched window reports every type. Check1 is
// used from 1 to 5 and slot 0 stays empty, the same numbering that Tipos returns and Activacion
// uses for the captions.
QWidget* FormaReporteCompras::ConstruyeTipos()
{
    const bool recibidas = def_.solicitudes || def_.solicitudesSinSC;
    auto* marco = new controles::sFrame(recibidas ? QStringLiteral("Tipos de Solicitud") : QStringLiteral("TIPO DE SOLICITUD"),
                                        this, QStringLiteral("fraTipos"));
    auto* v = new QVBoxLayout(marco);
    v->setContentsMargins(4, 2, 4, 2);
    // Default captions; the empty first entry keeps text and box on the same index. Activacion
    // replaces them with the configured names in windows that have nombresTipos.
    const char* kTiposRC[] = {"", "Ordinarias", "Urgentes", "Contratos", "Asignadas Ordinarias", "Asignadas Urgentes"};
    for (int i = 1; i <= 5; ++i) {
        Check1[size_t(i)] = new sCheck(QString::fromLatin1(kTiposRC[i]), marco, QStringLiteral("Check1(%1)").arg(i));
        Check1[size_t(i)]->setValue(true);
        v->addWidget(Check1[size_t(i)]);
    }
    return marco;
}

// Adds the direction row and, when the definition has departamentos, the two rows of the
// department range. The row counter comes by reference and is left on the next free row, which
// Construye relies on. With solicitudesSinSC alone it stops after the direction, since that window
// has a single department box added by Construye.
void FormaReporteCompras::ConstruyeDepartamentos(QGridLayout* g, int& r)
{
    g->addWidget(EtiquetaRC(this, QStringLiteral("DIRECCION")), r, 0);
    txtClaveDireccion0 = solicitudes::ClaveCatalogoSMS(this, QStringLiteral("txtClaveDireccion(0)"), QStringLiteral("GEN_DirecDepa"),
                                                       QStringLiteral("DYD_ClaveDire"),
                                                       QStringLiteral("Clave de la Dirección de 1 a 9999"));
    // The table holds directions and departments together; the rows with department 0 are the
    // directions, so the look-up is limited to them.
    txtClaveDireccion0->setCatRestriccionFija(QStringLiteral("DYD_ClaveDepa = 0"));
    lblNomTitDireccion = NombreRC(this, QStringLiteral("lblNomTitDireccion"));
    txtClaveDireccion0->setLabel(lblNomTitDireccion);
    g->addWidget(txtClaveDireccion0, r, 1);
    g->addWidget(lblNomTitDireccion, r++, 2);
    if (!def_.departamentos) return;
    for (int i = 1; i <= 2; ++i) {
        g->addWidget(EtiquetaRC(this, i == 1 ? QStringLiteral("DEPARTAMENTO del") : QStringLiteral("al")), r, 0);
        sText* t = solicitudes::ClaveCatalogoSMS(
            this, QStringLiteral("txtClaveDepa(%1)").arg(i), QStringLiteral("DEPARTAMENTO"), QStringLiteral("DYD_ClaveDepa"),
            QStringLiteral("Clave del departamento, de 1 a 9999,  0/Nada y Enter = Todos los departamentos."));
        sLabel* l = NombreRC(this, i == 1 ? QStringLiteral("lblNomTitDepa") : QStringLiteral("lblNomTitDepa1"));
        t->setLabel(l);
        // Index 1 is the start of the range and 2 the end, as SaleDepartamento expects.
        txtClaveDepa[size_t(i)] = t;
        (i == 1 ? lblNomTitDepa : lblNomTitDepa1) = l;
        g->addWidget(t, r, 1);
        g->addWidget(l, r++, 2);
        connect(t, &sText::LostFocus, this, [this, i] { SaleDepartamento(i); });
    }
    // The end box opens once SaleDepartamento has accepted a start.
    txtClaveDepa[2]->setEnabled(false);
    connect(txtClaveDireccion0, &sText::LostFocus, this, &FormaReporteCompras::SaleDireccionDepartamentos);
}

// Builds the start and end boxes of the product range under a heading row. Each box reports its
// index, 1 or 2, to shared handlers: ValidaProducto checks the code and may refuse it,
// SaleProducto keeps the end in step with the start, and the search dialog fills whichever box
// asked for it.
void FormaReporteCompras::ConstruyeProductos(QGridLayout* g, int& r)
{
    g->addWidget(EtiquetaRC(this, QStringLiteral("PRODUCTO")), r++, 0);
    for (int i = 1; i <= 2; ++i) {
        auto* t = new sText(this, QStringLiteral("txtproducto(%1)").arg(i), sText::Texto);
        t->setHelp(QStringLiteral("<F3> Consultar Catalogo de Productos"));
        t->setMaxLength(24);
        sLabel* l = NombreRC(this, i == 1 ? QStringLiteral("lblNomProducto") : QStringLiteral("lblNomProducto1"));
        txtproducto[size_t(i)] = t;
        (i == 1 ? lblNomProducto : lblNomProducto1) = l;
        g->addWidget(EtiquetaRC(this, i == 1 ? QStringLiteral("Del") : QStringLiteral("al")), r, 0);
        g->addWidget(t, r, 1);
        g->addWidget(l, r++, 2);
        connect(t, &sText::Validar, this, [this, i](const QVariant& v, bool* c) { ValidaProducto(i, v, c); });
        connect(t, &sText::LostFocus, this, [this, i] { SaleProducto(i); });
        connect(t, &sText::KeyDown, this, [this, i](int* k, int) {
            // Either key opens the same search. The key code is zeroed through the pointer before
            // the dialog runs, so whoever reads it afterwards sees no key left to act on.
            if (*k == 113 || *k == 114) {
                *k = 0;
                BuscaProductoRangoDialogo(i);
            }
        });
    }
}

// Builds the sort options asked for. Each number is both an index into the caption list and the
// value that Criterios reports as ordenadoPor, so the captions must not be reordered on their own.
// Options left out stay null: with {0, 1, 4, 5}, slots 2 and 3 are empty.
QWidget* FormaReporteCompras::ConstruyeOrdenado(std::initializer_list<int> opciones)
{
    auto* marco = new controles::sFrame(QStringLiteral("Ordenado por"), this, QStringLiteral("fraOrdenado"));
    auto* v = new QVBoxLayout(marco);
    const char* kOrdenesRC[] = {"Folio", "Fecha", "Cuenta", "Centro de costo", "Dirección/Deparatmento", "Tipo de Solicitud"};
    for (const int i : opciones) {
        // Sharing one parent frame makes these radio buttons exclude one another without touching
        // other groups in the window.
        opOrdenadoPor[size_t(i)] = new QRadioButton(QString::fromUtf8(kOrdenesRC[i]), marco);
        opOrdenadoPor[size_t(i)]->setObjectName(QStringLiteral("opOrdenadoPor(%1)").arg(i));
        v->addWidget(opOrdenadoPor[size_t(i)]);
    }
    // Option 0 is the starting choice and is used without a null test, so every list passed in
    // must contain it.
    opOrdenadoPor[0]->setChecked(true);
    return marco;
}

// The received-requests window has its own arrangement instead of the common grid: account and
// cost-centre levels on top, then dates, filters, types and order side by side. The level boxes
// are only prepared here; CajasSolicitudes lays them out later from the accounting masks.
void FormaReporteCompras::ConstruyeSolicitudes(QVBoxLayout* raiz)
{
    auto* arriba = new QHBoxLayout;
    auto* fraCuenta = new controles::sFrame(QStringLiteral("Cuenta"), this, QStringLiteral("fraCuenta"));
    (new QVBoxLayout(fraCuenta))
        ->addWidget(AreaCajasNivelesConEtiquetas(fraCuenta, txtCuenta, lblCuenta, QStringLiteral("txtCuenta"),
                                                 QStringLiteral("lblCuenta")));
    auto* fraCC = new controles::sFrame(QStringLiteral("Centro de Costo"), this, QStringLiteral("fraCCostos"));
    (new QVBoxLayout(fraCC))
        ->addWidget(AreaCajasNivelesConEtiquetas(fraCC, txtCCostos, lblCcosto, QStringLiteral("txtCCostos"),
                                                 QStringLiteral("lblCcosto")));
    // first() needs a list that is not empty, so the area builder must already have put a label in
    // each list.
    lblCuenta.first()->setText(QStringLiteral("Niv 1"));
    lblCcosto.first()->setText(QStringLiteral("Niv 1"));
    arriba->addWidget(fraCuenta);
    arriba->addWidget(fraCC);
    raiz->addLayout(arriba);

    auto* medio = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(ConstruyeFechas());
    auto* filtros = new controles::sFrame(QStringLiteral("Filtros"), this, QStringLiteral("fraFiltros"));
    auto* g = new QGridLayout(filtros);
    txtProductos = new sText(filtros, QStringLiteral("txtProductos"), sText::Texto);
    g->addWidget(EtiquetaRC(filtros, QStringLiteral("Productos")), 0, 0);
    g->addWidget(txtProductos, 0, 1, 1, 2);
    // The warehouse field creates its box and label but does not place them, so they are added to
    // the grid here. stxtCES2 and slblCES2 point to the same controls, which lets the tab order
    // and Criterios treat them like any other box.
    Almacen = new CampoAlmacenReporte(filtros, QStringLiteral("stxtCES(2)"), QStringLiteral("slblCES(2)"));
    stxtCES2 = Almacen->caja;
    slblCES2 = Almacen->etiqueta;
    g->addWidget(EtiquetaRC(filtros, QStringLiteral("Almacén")), 1, 0);
    g->addWidget(stxtCES2, 1, 1);
    g->addWidget(slblCES2, 1, 2);
    izquierda->addWidget(filtros);
    auto* tramites = new controles::sFrame(QStringLiteral("Solo con tramites"), this, QStringLiteral("fraTramites"));
    auto* ht = new QHBoxLayout(tramites);
    for (int i = 0; i < 2; ++i) {
        // Index 0 is yes and 1 is no; Criterios reads just the first, because one of the two is
        // always checked.
        opTramites[size_t(i)] = new QRadioButton(i == 0 ? QStringLiteral("Si") : QStringLiteral("No"), tramites);
        opTramites[size_t(i)]->setObjectName(QStringLiteral("opTramites(%1)").arg(i));
        ht->addWidget(opTramites[size_t(i)]);
    }
    opTramites[0]->setChecked(true);
    izquierda->addWidget(tramites);
    medio->addLayout(izquierda);
    medio->addWidget(ConstruyeTipos());
    QWidget* orden = ConstruyeOrdenado({0, 1, 2, 3, 4, 5});
    medio->addWidget(orden);
    raiz->addLayout(medio);
}

// Creates the controls, connects them and then loads the level boxes. Rows are added to the grid
// in the order of the blocks below, so moving a block moves its row on screen.
void FormaReporteCompras::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    // Takes the title that the constructor has already set; setting the window title later would
    // not change this caption by itself.
    NewSkin1->setCaption(windowTitle());
    raiz->addWidget(NewSkin1);

    if (def_.solicitudes) {
        ConstruyeSolicitudes(raiz);
    } else {
        auto* marco = new controles::sFrame(QString(), this, QStringLiteral("Frame1"));
        auto* g = new QGridLayout(marco);
        g->setContentsMargins(6, 4, 6, 4);
        // Next free row of the grid. Each block places its controls on it and advances it,
        // including the helpers that receive it by reference.
        int r = 0;
        if (def_.nivelesCCosto) {
            auto* fraCC = new controles::sFrame(QStringLiteral("Centro de Costo"), marco, QStringLiteral("fraCCosto"));
            auto* v = new QVBoxLayout(fraCC);
            v->addWidget(AreaCajasNivelesConEtiquetas(fraCC, CentroCosto, lblCCosto, QStringLiteral("CentroCosto"),
                                                      QStringLiteral("lblCCosto")));
            lblNombredelCentroCosto = NombreRC(fraCC, QStringLiteral("lblNombredelCentroCosto"));
            v->addWidget(lblNombredelCentroCosto);
            g->addWidget(fraCC, r++, 0, 1, 3);
        }
        if (def_.direccion) {
            g->addWidget(EtiquetaRC(marco, QStringLiteral("DIRECCION")), r, 0);
            txtClaveDire = solicitudes::ClaveCatalogoSMS(
                this, QStringLiteral("txtClaveDire"), QStringLiteral("GEN_DirecDepa"), QStringLiteral("DYD_ClaveDire"),
                QStringLiteral("Clave de la dirección de área, de 1 a 9999,  0/Nada y Enter = Todas las direcciones."));
            txtClaveDire->setCatRestriccionFija(QStringLiteral("DYD_ClaveDepa = 0"));
            lblNomTitDire = NombreRC(this, QStringLiteral("lblNomTitDire"));
            txtClaveDire->setLabel(lblNomTitDire);
            g->addWidget(txtClaveDire, r, 1);
            g->addWidget(lblNomTitDire, r++, 2);
        }
        // Both kinds of window need the direction row; the helper decides whether the department
        // range follows.
        if (def_.departamentos || def_.solicitudesSinSC) ConstruyeDepartamentos(g, r);
        if (def_.solicitudesSinSC) {
            // Picks up the direction caption the helper has just placed, so that Activacion can
            // rename it. This depends on that row being the last one added: here r goes from 0 to
            // 1 and the label is at row 0. A definition that also set departamentos would find the
            // caption of the range's end there instead.
            Label1 = qobject_cast<sLabel*>(g->itemAtPosition(r - 1, 0)->widget());
            Label1->setObjectName(QStringLiteral("Label1"));
            Label10 = EtiquetaRC(this, QStringLiteral("DEPARTAMENTO"), QStringLiteral("Label10"));
            g->addWidget(Label10, r, 0);
            // A single department uses slot 1 of the range array; slot 2 stays null in this
            // window.
            txtClaveDepa[1] = solicitudes::ClaveCatalogoSMS(
                this, QStringLiteral("txtClaveDepa(1)"), QStringLiteral("DEPARTAMENTO"), QStringLiteral("DYD_ClaveDepa"),
                QStringLiteral("Clave del departamento, de 1 a 9999,  0/Nada y Enter = Todos los departamentos."));
            lblNomTitDepa = NombreRC(this, QStringLiteral("lblNomTitDepa"));
            txtClaveDepa[1]->setLabel(lblNomTitDepa);
            g->addWidget(txtClaveDepa[1], r, 1);
            g->addWidget(lblNomTitDepa, r++, 2);
            // A direction narrows the department's look-up to its departments.
            connect(txtClaveDireccion0, &sText::LostFocus, this, [this] {
                // An empty direction is accepted here, unlike in the department range window, and
                // leaves all departments to choose from. Typing 12 gives "DYD_ClaveDire = 12 AND
                // DYD_ClaveDepa <> 0 ". Passing the text through toInt means only a number reaches
                // the condition; text that is not a number becomes 0.
                const QString d = txtClaveDireccion0->TextoSinFormato().trimmed();
                txtClaveDepa[1]->setCatRestriccion(
                    d.isEmpty() ? QStringLiteral("DYD_ClaveDepa <> 0 ")
                                : QStringLiteral("DYD_ClaveDire = %1 AND DYD_ClaveDepa <> 0 ").arg(d.toInt()));
            });
        }
        if (def_.productos) ConstruyeProductos(g, r);
        g->addWidget(ConstruyeFechas(), r++, 0, 1, 3);
        if (def_.almacen) {
            g->addWidget(EtiquetaRC(marco, QStringLiteral("Almacén")), r, 0);
            txtAlmacen1 = solicitudes::ClaveCatalogoSMS(this, QStringLiteral("txtAlmacen(1)"), QStringLiteral("INV_Almacen"),
                                                        QStringLiteral("ALM_Clave"), QStringLiteral("Especifique  Almacen"));
            lblUsoEn = NombreRC(this, QStringLiteral("lblUsoEn"));
            txtAlmacen1->setLabel(lblUsoEn);
            g->addWidget(txtAlmacen1, r, 1);
            g->addWidget(lblUsoEn, r++, 2);
        }
        if (def_.numeroProveedores) {
            auto* h = new QHBoxLayout;
            // At most five digits, so up to 99999 suppliers. An empty box is read as 0 when
            // printing, which the help text offers as all of them.
            txtNumeroPROV = new sText(marco, QStringLiteral("txtNumeroPROV"), sText::Numero);
            txtNumeroPROV->setAlineacion(1);
            txtNumeroPROV->setMaxLength(5);
            txtNumeroPROV->setMaximumWidth(70);
            txtNumeroPROV->setHelp(QStringLiteral("Número de proveedores a imprimir 0/Nada y Enter = TODOS"));
            h->addWidget(EtiquetaRC(marco, QStringLiteral("Se imprimirán")));
            h->addWidget(txtNumeroPROV);
            h->addWidget(EtiquetaRC(marco, QStringLiteral("proveedores.")));
            h->addStretch();
            g->addLayout(h, r++, 0, 1, 3);
        }
        // The caption itself is the switch: a null text means the window has no page-break option.
        if (def_.saltoHoja) {
            auto* fra = new controles::sFrame(QString(), marco, QStringLiteral("RmFrame2"));
            auto* h = new QHBoxLayout(fra);
            // The box has no caption of its own; the label beside it carries the text. Both sit in
            // this frame, so ValoresIniciales can hide them together by hiding the box's parent.
            Check2 = new sCheck(QString(), fra, QStringLiteral("Check2"));
            Check2->setValue(def_.saltoMarcado);
            h->addWidget(Check2);
            h->addWidget(EtiquetaRC(fra, QString::fromUtf8(def_.saltoHoja), QStringLiteral("Label9")));
            h->addStretch();
            g->addWidget(fra, r++, 0, 1, 3);
        }
        if (def_.departamentos) {
            chkSinDetalle = new sCheck(QStringLiteral("Sin detalle de productos"), marco, QStringLiteral("chkSinDetalle"));
            g->addWidget(chkSinDetalle, r++, 0, 1, 3);
        }
        if (def_.imprimeCuentas) {
            chkImprimeCuentas = new sCheck(QStringLiteral("Imprimir importes por cuenta"), marco, QStringLiteral("chkImprimeCuentas"));
            g->addWidget(chkImprimeCuentas, r++, 0, 1, 3);
        }
        // Placed after the rows because it spans them: the types take column 3 from the top row
        // down, over at least five rows. The unlinked-requests window ends with r = 3, for
        // instance, and still gets a span of 5, with the sort options next to it in column 4.
        if (def_.tipos) g->addWidget(ConstruyeTipos(), 0, 3, std::max(r, 5), 1);
        if (def_.solicitudesSinSC) g->addWidget(ConstruyeOrdenado({0, 1, 4, 5}), 0, 4, std::max(r, 5), 1);
        raiz->addWidget(marco);
    }

    auto* pie = new QHBoxLayout;
    pie->addStretch();
    btnIMPRIMIR = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("btnIMPRIMIR"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    pie->addWidget(btnIMPRIMIR);
    pie->addWidget(btnSALIR);
    raiz->addLayout(pie);
    raiz->addStretch();
    connect(btnIMPRIMIR, &QPushButton::clicked, this, &FormaReporteCompras::Imprimir);
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);

    // Check1 is empty in windows without types, so only boxes that exist are collected; the list
    // itself may be empty.
    std::vector<sCheck*> casillas;
    for (int i = 1; i <= 5; ++i)
        if (Check1[size_t(i)]) casillas.push_back(Check1[size_t(i)]);
    if (Check2) casillas.push_back(Check2);
    new solicitudes::CasillasFiltroSMS(this, casillas);
    // Installed after the boxes' own filter, so it hears Esc first.
    if (def_.escCierra && Check1[1]) Check1[1]->installEventFilter(this);
    solicitudes::EscMueveFoco(btnSALIR, btnIMPRIMIR);
    solicitudes::EscMueveFoco(btnIMPRIMIR, txtFechaFIN);
    if (def_.productos) {
        // The auxiliary's own start rule: an empty start is the first date of 1900.
        connect(txtFechaINI, &sText::LostFocus, this,
                [this] { txtFechaINI->setText(FechaInicialAuxiliar(txtFechaINI->Text().toDate())); });
    } else {
        // Every other window shares the common rule for a pair of dates.
        solicitudes::RangoFechasSMS(txtFechaINI, txtFechaFIN);
    }
    // The level boxes are loaded after this, so the tab chain covers the boxes created so far. The
    // loaders come last because they need the finished window: CajasSolicitudes uses the account
    // boxes and the warehouse field.
    OrdenTabulacion();
    if (def_.nivelesCCosto) CajasCentroCosto();
    if (def_.solicitudes) CajasSolicitudes();
}

void FormaReporteCompras::OrdenTabulacion()
{
    // Keys first, then the types, the dates and the rest of the filters, the buttons, and the
    // boxes the forms reach last.
    QList<QWidget*> orden;
    // Skips controls this window does not have, so one sequence can serve all definitions.
    const auto agrega = [&orden](QWidget* w) {
        if (w) orden << w;
    };
    for (sText* c : CentroCosto) agrega(c);
    // These are the same four options that the unlinked-requests window builds, with the default
    // one visited last.
    if (def_.solicitudesSinSC)
        for (const int i : {1, 4, 5, 0}) agrega(opOrdenadoPor[size_t(i)]);
    if (!def_.solicitudesSinSC) {
        agrega(txtClaveDire);
        agrega(txtClaveDireccion0);
        agrega(txtClaveDepa[1]);
        agrega(txtClaveDepa[2]);
    }
    agrega(txtproducto[1]);
    agrega(txtproducto[2]);
    if (def_.solicitudesSinSC) {
        agrega(txtFechaINI);
        agrega(txtFechaFIN);
        // In this window the types are visited upwards, from the fifth to the first, and after the
        // dates; elsewhere they go downwards and before them.
        for (int i = 5; i >= 1; --i) agrega(Check1[size_t(i)]);
    } else {
        for (int i = 1; i <= 5; ++i) agrega(Check1[size_t(i)]);
        agrega(txtFechaINI);
        agrega(txtFechaFIN);
    }
    agrega(opTramites[0]);
    agrega(opTramites[1]);
    agrega(txtProductos);
    agrega(stxtCES2);
    agrega(txtAlmacen1);
    // The warehouse window reaches this box before the buttons and the others after them. The two
    // opposite tests make sure it enters the chain once.
    if (def_.almacen) agrega(chkImprimeCuentas);
    agrega(txtNumeroPROV);
    agrega(Check2);
    agrega(btnIMPRIMIR);
    agrega(btnSALIR);
    if (!def_.almacen) agrega(chkImprimeCuentas);
    agrega(chkSinDetalle);
    if (def_.solicitudes)
        for (const int i : {0, 5, 4, 3, 2, 1}) agrega(opOrdenadoPor[size_t(i)]);
    // Direction and department were skipped near the top for this window and are added here
    // instead, at the end of the chain.
    if (def_.solicitudesSinSC) {
        agrega(txtClaveDireccion0);
        agrega(txtClaveDepa[1]);
    }
    // Qt sets the order in pairs, so each control is linked to the one before it; the pairs must
    // be set from first to last for the chain to hold.
    for (int i = 1; i < orden.size(); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
}

// Sets the starting dates and hides options that make no sense without the accounting link. Runs
// once, from the constructor, so later activations leave the user's dates alone.
void FormaReporteCompras::ValoresIniciales()
{
    const QDate hoy = QDate::currentDate();
    // The end is today in each case and only the start changes. On 17 May, Hoy starts on 17 May,
    // Mes on 1 May and Anio on 1 January.
    switch (def_.fechas) {
    case F::Hoy: txtFechaINI->setText(hoy); break;
    case F::Mes: txtFechaINI->setText(QDate(hoy.year(), hoy.month(), 1)); break;
    case F::Anio: txtFechaINI->setText(QDate(hoy.year(), 1, 1)); break;
    }
    txtFechaFIN->setText(hoy);
    const bool enlace = Parametros().EMP_EnlaceContable;
    // Criterios also looks at the visibility of this box, so while hidden it counts as not
    // checked.
    if (chkImprimeCuentas) chkImprimeCuentas->setVisible(enlace);
    // Hides the whole frame, so the caption goes with the box. SaltoDeHoja does not look at
    // visibility and keeps returning the value set when the box was built.
    if (def_.departamentos && Check2) Check2->parentWidget()->setVisible(enlace);
}

// Lays out one cost-centre box per level of the accounting mask and connects them. The accounting
// connection is needed only while this runs.
void FormaReporteCompras::CajasCentroCosto()
{
    ContextoSesion ctx;
    ctx.AbreContable();
    const QString mascara = LeeMascaraContable(ctx.contable, kTipoCCosto).trimmed();
    // Without a mask the levels are unknown, so the user is told and the window stays open without
    // the handlers connected below.
    if (mascara.isEmpty()) {
        Mensaje(kMascaraIncorrecta);
        return;
    }
    int tab = 0, siguiente = 0;
    CreaCajasNiveles(kTipoCCosto, mascara, CentroCosto, &lblCCosto, tab, siguiente);
    // With this parameter on, the boxes remain visible but cannot be typed in.
    if (Parametros().EMP_PttosValidarSoloCuenta)
        for (sText* c : CentroCosto) c->setEnabled(false);
    PonNombresNivelesCCosto(lblCCosto);
    for (int i = 0; i < CentroCosto.size(); ++i) {
        sText* c = CentroCosto[i];
        // Both lambdas copy the level index, since the loop variable is gone when they run.
        // Leaving a box applies RellenaNivel with the width of that level; a change also looks up
        // the centre's name.
        connect(c, &sText::LostFocus, this, [c, i] { RellenaNivel(c, AnchoNivel(kTipoCCosto, i)); });
        connect(c, &sText::Modificado, this, [this, i] { ModificadoCentroCosto(i); });
    }
}

void FormaReporteCompras::CajasSolicitudes()
{
    // The first account box accepts typing even when there is no accounting link.
    txtCuenta.first()->setEnabled(true);
    if (Parametros().EMP_EnlaceContable) {
        // The accounting connection for the masks the level boxes are laid out by.
        ContextoSesion ctx;
        ctx.AbreContable();
        const QString mascaraCuenta = LeeMascaraContable(ctx.contable, kTipoCuenta).trimmed();
        // The second mask is read only if the first was found, so the single test below catches a
        // failure of either one.
        const QString mascaraCC = mascaraCuenta.isEmpty() ? QString() : LeeMascaraContable(ctx.contable, kTipoCCosto).trimmed();
        if (mascaraCC.isEmpty()) {
            // The load ends here: no level boxes and no default warehouse.
            Mensaje(kMascaraIncorrecta);
            return;
        }
        DisponeCajasCuentaYCCosto(ctx.contable, mascaraCuenta, txtCuenta, lblCuenta, txtCCostos, lblCcosto, nullptr);
    }
    // Reached both without the accounting link and after a successful layout.
    Almacen->PonAlmacenDeOmision();
}

// --- Activation and keys ---

void FormaReporteCompras::Activacion()
{
    // A message shown just before leaves the focus where the user has to correct something. In
    // windows with saltaActivacion the next activation is used up here, so the focus is not moved
    // to the print button. The flag is cleared so that the one after that works normally.
    if (def_.saltaActivacion && MensajeMostrado) {
        MensajeMostrado = false;
        return;
    }
    btnIMPRIMIR->setEnabled(true);
    const CParametros& p = Parametros();
    if (def_.nombresTipos) {
        // The empty first entry lines the names up with Check1, which starts at 1.
        const QString nombres[] = {QString(), p.EMP_NombreSMSTipoOrdinaria, p.EMP_NombreSMSTipoUrgente, p.EMP_NombreSMSTipoContrato,
                                   p.EMP_NombreSMSTipoAsignadaOrdinaria, p.EMP_NombreSMSTipoAsignadaUrgente};
        // A blank parameter keeps the caption given when the box was built. The boxes are used
        // without a null test, so a definition with nombresTipos must also build the types,
        // through tipos or solicitudes.
        for (int i = 1; i <= 5; ++i)
            if (!nombres[i].trimmed().isEmpty()) Check1[size_t(i)]->setCaption(nombres[i]);
    }
    // These two labels exist just in the unlinked-requests window; a blank name keeps the built-in
    // caption.
    if (Label1 && !p.EMP_NombreDireccion.trimmed().isEmpty()) Label1->setCaption(p.EMP_NombreDireccion);
    if (Label10 && !p.EMP_NombreDepartamento.trimmed().isEmpty()) Label10->setCaption(p.EMP_NombreDepartamento);
    PonFoco(btnIMPRIMIR);
}

// Esc on the first type box closes the window. Returning true stops the key there, so filters
// installed earlier on that box do not act on it too. Deletion on close is deferred to the event
// loop, so it is still valid to return from here.
bool FormaReporteCompras::eventFilter(QObject* o, QEvent* e)
{
    if (o == Check1[1] && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// Closing is accepted without a question, and the help text of the last box does not stay behind.
void FormaReporteCompras::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    e->accept();
}

// --- Direction and departments ---

void FormaReporteCompras::SaleDireccionDepartamentos()
{
    // The department range cannot be used without a direction: an empty box brings a message and
    // the focus back, and the department look-ups keep the restriction they had.
    const QString d = txtClaveDireccion0->TextoSinFormato().trimmed();
    if (d.isEmpty()) {
        Mensaje(textos::kDireccionRequerida);
        PonFoco(txtClaveDireccion0);
        return;
    }
    // Both ends get the same restriction, so start and end are looked up within one direction.
    // Rows with department 0 are left out because they are the directions themselves.
    const QString r = QStringLiteral("DYD_ClaveDire = %1 AND DYD_ClaveDepa <> 0 ").arg(d.toInt());
    txtClaveDepa[1]->setCatRestriccion(r);
    txtClaveDepa[2]->setCatRestriccion(r);
}

// Handles leaving either end of the range; an empty box counts as 0. Departamentos keeps the range
// and decides whether a start is accepted.
void FormaReporteCompras::SaleDepartamento(int indice)
{
    controles::MuestraAyuda(QString());
    const int clave = txtClaveDepa[size_t(indice)]->TextoSinFormato().trimmed().toInt();
    if (indice == 1) {
        // An accepted start begins the range as that single department: typing 5 puts 5 and its
        // name in the end box too, then moves there so the user can widen the range. A start that
        // is not accepted leaves the end as it was.
        if (Departamentos.SaleDesde(clave)) {
            txtClaveDepa[2]->setEnabled(true);
            txtClaveDepa[2]->setText(QString::number(clave));
            lblNomTitDepa1->setCaption(lblNomTitDepa->text());
            PonFoco(txtClaveDepa[2]);
        }
        return;
    }
    Departamentos.SaleHasta(clave);
}

// --- Product range ---

void FormaReporteCompras::ValidaProducto(int indice, const QVariant& valor, bool* cancelar)
{
    // Skips one validation and then clears itself, so the following one runs as usual.
    if (OmitirValidacion) {
        OmitirValidacion = false;
        return;
    }
    controles::MuestraAyuda(QString());
    // The start counts as invalid until it is found, so an empty or refused code is not copied to
    // the end by SaleProducto.
    if (indice == 1) ProductoInicialValido = false;
    const QString tecleado = valor.toString().trimmed();
    // An empty code is allowed and needs no look-up.
    if (tecleado.isEmpty()) return;
    const ProductoDelRango p = BuscaProductoRango(gConexion, tecleado);
    if (p.encontrado) {
        (indice == 1 ? lblNomProducto : lblNomProducto1)->setCaption(p.descripcion);
        if (indice == 1) {
            txtproducto[2]->setEnabled(true);
            ProductoInicialValido = true;
        }
        return;
    }
    // A code that was not found is cleared. If the look-up itself failed the text stays, so the
    // user need not type it again. In both cases the move out of the box is cancelled.
    if (!p.falla) txtproducto[size_t(indice)]->setText(QString());
    *cancelar = true;
}

void FormaReporteCompras::SaleProducto(int indice)
{
    // Leaving the start copies it and its name over the end. This happens each time: with a range
    // from A to C, passing through the start again sets the end back to A.
    if (indice == 1) {
        // A valid start begins the range as that one product.
        if (ProductoInicialValido) {
            txtproducto[2]->setText(txtproducto[1]->TextoSinFormato());
            lblNomProducto1->setCaption(lblNomProducto->text());
        }
        return;
    }
    // An end code of one character or none does not keep a product name beside it.
    if (txtproducto[2]->TextoSinFormato().trimmed().size() <= 1) lblNomProducto1->setCaption(QString());
}

// Runs the product search and puts the chosen code in the box that asked, then validates it as if
// it had been typed, so the name and the start flag follow.
void FormaReporteCompras::BuscaProductoRangoDialogo(int indice)
{
    // The dialog is created on first use and kept for later searches; the window is its parent and
    // disposes of it.
    if (!localizarProd_) localizarProd_ = new ui::LocalizarProd(this);
    // Reset before each run, so the code of an earlier search cannot be mistaken for a new choice.
    // Both 0 and an empty text are read below as nothing chosen, and the box is then left
    // untouched.
    localizarProd_->CodigoSalida = 0;
    localizarProd_->exec();
    localizarProd_->FldFind = 0;
    const QString codigo = localizarProd_->CodigoSalida.toString().trimmed();
    if (codigo.isEmpty() || codigo == QLatin1String("0")) return;
    // Works on a copy, so the code as chosen is still there to use if formatting it gives nothing.
    QString c = codigo;
    int16_t modo = 0;
    const QString formateado = ValidaCodigoSegmentado(c, modo, gSegmentosProducto);
    sText* caja = txtproducto[size_t(indice)];
    caja->setText(formateado.isEmpty() ? codigo : formateado);
    // The refusal flag is not examined: the call is made for its effects on the name, the box and
    // the start flag, and the focus goes to the box either way.
    bool cancelar = false;
    ValidaProducto(indice, caja->TextoSinFormato(), &cancelar);
    PonFoco(caja);
    caja->end(false);
}

// --- Cost-centre boxes ---

void FormaReporteCompras::ModificadoCentroCosto(int indice)
{
    // Any change to a level looks the centre up again from the text of all the levels, not just
    // the one that changed. The accounting connection is opened for each look-up.
    RellenaNivel(CentroCosto[indice], AnchoNivel(kTipoCCosto, indice));
    // Cleared first, so the name of the previous centre does not remain on view during the
    // look-up.
    lblNombredelCentroCosto->setCaption(QString());
    ContextoSesion ctx;
    ctx.AbreContable();
    const NombreCCostoNiveles n = NombreCCostoDeNiveles(ctx.contable, NivelesCCosto());
    lblNombredelCentroCosto->setCaption(n.nombre);
    // A combination that does not exist sends the user back to the first level.
    if (n.noExiste) PonFoco(CentroCosto.first());
}

// --- What the print runs read ---

RangoFechasReporte FormaReporteCompras::Fechas() const
{
    // An empty box gives an invalid QDate; the code that receives the range has to treat it as an
    // open end.
    return {txtFechaINI->Text().toDate(), txtFechaFIN->Text().toDate()};
}

// Slot 0 is always false, and in a window without type boxes so are the rest.
std::array<bool, 6> FormaReporteCompras::Tipos() const
{
    std::array<bool, 6> t{};
    for (int i = 1; i <= 5; ++i) t[size_t(i)] = Check1[size_t(i)] && Check1[size_t(i)]->Value();
    return t;
}

// Builds the condition for the checked types and returns whether there is one. On false the caller
// must not print: the user has already been told, the first type has been checked and the focus is
// on it. It uses that box without a null test, so it is meant for windows that have the types.
bool FormaReporteCompras::CondicionTiposElegidos(const QString& columna, CondicionSQL& condicion)
{
    condicion = solicitudes::CondicionTipos(Tipos(), columna);
    if (!condicion.Vacia()) return true;
    // Raised before the message opens, so it is already set if closing the message brings an
    // activation.
    MensajeMostrado = true;
    Mensaje(textos::kSinTipo, Icono::Critico, QStringLiteral("ERROR"));
    Check1[1]->setValue(true);
    PonFoco(Check1[1]);
    return false;
}

namespace {

// A missing box yields an empty text instead of being skipped, so each position in the list still
// matches its level.
QStringList TextosCajasRC(const QList<sText*>& cajas)
{
    QStringList r;
    for (const sText* c : cajas) r << (c ? c->CurrentText() : QString());
    return r;
}

}  // namespace

// Empty in windows without account boxes.
QStringList FormaReporteCompras::NivelesCuenta() const { return TextosCajasRC(txtCuenta); }

QStringList FormaReporteCompras::NivelesCCosto() const
{
    // The two layouts keep their cost-centre boxes in different lists; only the one this window
    // has is filled.
    return TextosCajasRC(def_.solicitudes ? txtCCostos : CentroCosto);
}

CondicionSQL FormaReporteCompras::CondicionNivelesCCosto(const QString& columna) const
{
    return CondicionNivelesColumna(NivelesCCosto(), gLongitudesCCosto, columna);
}

// A window without the option never asks for page breaks.
bool FormaReporteCompras::SaltoDeHoja() const { return Check2 && Check2->Value(); }

// Gathers the filters in one place for every report. A control the window lacks leaves its field
// at the default, and an empty numeric box is read as 0. Reports should call it after their own
// type check, because that check may change a box.
CriteriosReporteCompras FormaReporteCompras::Criterios()
{
    CriteriosReporteCompras c;
    c.tipos = Tipos();
    c.fechas = Fechas();
    // The box is offered only with the accounting link.
    c.imprimeCuentas = chkImprimeCuentas && chkImprimeCuentas->isVisibleTo(this) && chkImprimeCuentas->Value();
    c.saltoHoja = SaltoDeHoja();
    // Warehouse and direction each have two possible boxes, depending on the layout. No definition
    // in the table has both boxes of a pair, so the later assignment does not overwrite the
    // earlier one.
    if (txtAlmacen1) c.almacen = txtAlmacen1->TextoSinFormato().trimmed().toInt();
    if (txtClaveDire) c.direccion = txtClaveDire->TextoSinFormato().trimmed().toInt();
    if (txtClaveDireccion0) {
        const QString d = txtClaveDireccion0->TextoSinFormato().trimmed();
        // Tells an empty direction from a typed 0, since both give 0 as a number.
        c.conDireccion = !d.isEmpty();
        c.direccion = d.toInt();
        c.nombreDireccion = lblNomTitDireccion->text();
    }
    c.deptoInicial = DeptoInicial();
    c.deptoFinal = DeptoFinal();
    c.sinDetalle = chkSinDetalle && chkSinDetalle->Value();
    if (txtproducto[1]) c.productoDesde = txtproducto[1]->TextoSinFormato().trimmed();
    if (txtproducto[2]) c.productoHasta = txtproducto[2]->TextoSinFormato().trimmed();
    c.nivelesCCosto = NivelesCCosto();
    c.nivelesCuenta = NivelesCuenta();
    if (opTramites[0]) c.tramites = opTramites[0]->isChecked();
    // The position of the checked button is the sort order, so 4 means the fifth caption of
    // ConstruyeOrdenado. Options not offered are null and skipped.
    for (size_t i = 0; i < opOrdenadoPor.size(); ++i)
        if (opOrdenadoPor[i] && opOrdenadoPor[i]->isChecked()) c.ordenadoPor = int(i);
    if (txtProductos) c.listaProductos = txtProductos->TextoSinFormato();
    if (stxtCES2) c.almacen = stxtCES2->TextoSinFormato().trimmed().toInt();
    // The range window fills the same box, but reports it as deptoInicial and deptoFinal; a single
    // department is meant just for unlinked requests.
    if (def_.solicitudesSinSC && txtClaveDepa[1]) c.departamento = txtClaveDepa[1]->TextoSinFormato().trimmed().toInt();
    // Lets a report raise the form's flag when it shows a message. The pointer leads into this
    // form, so the criteria must not be kept after the form is gone.
    c.marcaMensaje = &MensajeMostrado;
    return c;
}

// --- Printing ---

void FormaReporteCompras::Imprimir()
{
    // A press while the report is being produced does nothing.
    if (Imprimiendo) return;
    // Upper case, as in the registration, so the two match whatever the case of the definition.
    const auto i = ImpresionesReportesCompras().constFind(objectName().toUpper());
    if (i == ImpresionesReportesCompras().constEnd()) {
        Mensaje(QStringLiteral("Este reporte aún no está disponible."));
        return;
    }
    // The flag and the pointer come back however the run ends.
    struct Ocupado {
        // Sets the flag and the wait cursor together and undoes both on leaving Imprimir, also by
        // an exception. Qt stacks override cursors, so each one set needs exactly one restore. It
        // is created after the checks above, so the early returns have nothing to undo.
        bool& bandera;
        explicit Ocupado(bool& b) : bandera(b)
        {
            bandera = true;
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        ~Ocupado()
        {
            QApplication::restoreOverrideCursor();
            bandera = false;
        }
    } ocupado(Imprimiendo);
    controles::MuestraAyuda(QString());
    (*i)(*this);
}

namespace {

using ImpresionOrdenes = FinReporteCompras (*)(const ConexionRef&, const CriteriosReporteCompras&);

// A report of the five type boxes: none checked is refused before anything runs.
void RegistraReporteConTipos(const char* forma, ImpresionOrdenes imprime, sText* FormaReporteCompras::*foco = nullptr)
{
    // The function and the member pointer are copied into the lambda, because it runs long after
    // this registration has returned.
    RegistraImpresionReporteCompras(QString::fromLatin1(forma), [imprime, foco](FormaReporteCompras& f) {
        CondicionSQL tipos;
        // Used for its check alone: the report receives the types through Criterios, not through
        // this condition.
        if (!f.CondicionTiposElegidos(QStringLiteral("SMSC_Tipo1SolMA"), tipos)) return;
        // A report that refuses its filters sends the focus to the box named by foco. It is a
        // pointer to a member, resolved on the form that printed; reports registered without one
        // leave the focus where it is.
        if (imprime(gConexion, f.Criterios()) == FinReporteCompras::Rehusado && foco && f.*foco) PonFoco(f.*foco);
    });
}

}  // namespace

// Registers the windows and then their print functions. It must run before any of these windows
// prints; one opened without a registered function still works, but its print button says the
// report is not available.
void RegistraReportesCompras()
{
    for (const DefinicionReporteCompras& d : DefinicionesReportesCompras())
        RegistraForma(QString::fromLatin1(d.nombre),
                      [&d](const QString&, const ContextoApertura&) -> QWidget* { return new FormaReporteCompras(d); });
    // The log needs nothing but the dates, so it skips the criteria.
    RegistraImpresionReporteCompras(QStringLiteral("SRepBitacoraORDENES"),
                                    [](FormaReporteCompras& f) { ImprimeBitacoraOrdenes(gConexion, f.Fechas()); });
    // Only this report names a box for the focus after a refusal: the warehouse.
    RegistraReporteConTipos("SRepOrdenesREALIZADAS", ImprimeOrdenesRealizadas, &FormaReporteCompras::txtAlmacen1);
    RegistraReporteConTipos("SRepxTipoGLOBAL", ImprimeOrdenesPorTipo);
    RegistraReporteConTipos("SRepGlobalxTipoDIRECC", ImprimeOrdenesPorDireccionYTipo);
    RegistraReporteConTipos("SRepGlobalxDIRECCION", ImprimeGlobalPorDireccion);
    RegistraImpresionReporteCompras(QStringLiteral("SRepPrincPROVEEDORES"), [](FormaReporteCompras& f) {
        // The button is not taken while the ranking is composed; after a nothing-found message
        // the next click prints.
        f.btnIMPRIMIR->setEnabled(false);
        // An empty box becomes 0 here.
        ImprimePrincipalesProveedores(gConexion, f.Fechas(), f.txtNumeroPROV->TextoSinFormato().trimmed().toInt());
        f.btnIMPRIMIR->setEnabled(true);
    });
    // Checks run from cheapest to last: the types, then warehouse and dates, and only then the
    // report. The warehouse is passed as typed text, so an empty box can be told from a 0. The
    // yes/no option picks between the listing of procedures and the one of lines.
    RegistraImpresionReporteCompras(QStringLiteral("SRepSolicRECIBIDAS"), [](FormaReporteCompras& f) {
        CondicionSQL tipos;
        if (!f.CondicionTiposElegidos(QStringLiteral("SMSC_Tipo1SolMA"), tipos)) return;
        const CriteriosReporteCompras c = f.Criterios();
        if (!ValidaFiltrosSolicitudes(f.stxtCES2->TextoSinFormato(), c.fechas)) return;
        ImprimeSolicitudesRecibidas(gConexion, c, c.tramites ? ListadoSolicitudes::Tramites : ListadoSolicitudes::Renglones,
                                    QDate::currentDate());
    });
    RegistraImpresionReporteCompras(QStringLiteral("SRepSolicRECIBIDASSinSC"), [](FormaReporteCompras& f) {
        CondicionSQL tipos;
        if (!f.CondicionTiposElegidos(QStringLiteral("SMSC_Tipo1SolMA"), tipos)) return;
        const CriteriosReporteCompras c = f.Criterios();
        // This window has no warehouse box, so just the dates are checked before printing.
        if (!ValidaRangoFechas(c.fechas)) return;
        ImprimeSolicitudesRecibidas(gConexion, c, ListadoSolicitudes::SinEnlace, QDate::currentDate());
    });
    RegistraImpresionReporteCompras(QStringLiteral("SRepSolicGLOBAL"), [](FormaReporteCompras& f) {
        CondicionSQL tipos;
        if (!f.CondicionTiposElegidos(QStringLiteral("SMSC_Tipo1SolMA"), tipos)) return;
        ImprimeSolicitudesPorDireccion(gConexion, f.Criterios(), QDate::currentDate());
    });
    // No type check here, nor in the two registrations below, because those windows have no type
    // boxes.
    RegistraImpresionReporteCompras(QStringLiteral("SRepAuxiliarProdPED"),
                                    [](FormaReporteCompras& f) { ImprimeAuxiliarProductos(gConexion, f.Criterios()); });
    RegistraImpresionReporteCompras(QStringLiteral("SRepCentroCOSTOProd"),
                                    [](FormaReporteCompras& f) { ImprimeOrdenesPorCentroCosto(gConexion, f.Criterios()); });
    RegistraImpresionReporteCompras(QStringLiteral("SRepOrdComPorDeptoProd"), [](FormaReporteCompras& f) {
        const CriteriosReporteCompras c = f.Criterios();
        // The no-detail box chooses between two different reports that take the same criteria and
        // give the same kind of result.
        const FinReporteCompras fin =
            c.sinDetalle ? SinDetalleProducto(gConexion, c) : ImprimeOrdenesPorDepartamento(gConexion, c);
        // The direction is the box to correct when either report refuses its filters.
        if (fin == FinReporteCompras::Rehusado) PonFoco(f.txtClaveDireccion0);
    });
}

}  // namespace provexa::compras
