/*
 * Builds the window that prints the product catalogue and turns its fields into the filter the
 * report takes. The constructor creates the controls block by block, then connects them and hides
 * the classification levels that are not in use. Arrays indexed by criterion hold the boxes,
 * captions, list fields and search buttons, so one number ties a row to its search and its
 * grouping option. A box opens or empties its field, typing and the search dialogs put key lists
 * into it, and ImprimirClick reads the lists, runs the report and writes back what it returns.
 */
#include "catalogs/forms/frm_cat_producto.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "catalogs/forms/partes_impresion.h"
#include "core/condiciones.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/localizar.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::catalogos {

using controles::sButton;
using controles::sCheck;
using controles::sFrame;
using controles::sLabel;
using controles::sText;

using ui::Campo;
using ui::Etiqueta;
using ui::Opcion;

namespace {

const QString kEjemplo = QStringLiteral(
    "Escriba los rangos separados por guión       o los  intervalos separados por coma.     Ejemplo 1,3,5-12,14,20-23");

// The controls of each criterion: the suffix of their names and the field's own prefix.
struct Controles {
    // The box and field names are spelled out whole because their capitals vary from row to row
    // and cannot be derived from the suffix.
    const char* chk;
    const char* txt;
    // Completes the names that do follow a pattern: "LIP" gives lblLIP, btnBuscaLIP and OpcLIP.
    const char* sufijo;
};
// The row number is the criterion number, shared with kBusquedas, the caption lists, the widget
// arrays and the report's filter, so a change of order has to be made in all of them.
constexpr Controles kControles[kCriterios] = {
    {"chkLIP", "sTxtLIP", "LIP"}, {"chkREG", "sTxtREG", "REG"}, {"chkZON", "sTxtZON", "ZON"},
    {"ChkRUT", "sTxtRUT", "RUT"}, {"ChkVEN", "sTxtVEN", "VEN"}, {"ChkCOB", "stxtCOB", "COB"},
    {"ChkTIL", "stxtTIL", "TIL"}, {"ChkAGC", "stxtAGC", "AGC"},
};

// What each criterion's search lists (the location has none).
struct BusquedaCriterio {
    const char* titulo;  // nullptr: the level-1 title
    // nullptr here is what makes Busca return without opening a dialog.
    const char* tabla;
    const char* clave;
    const char* descripcion;
};
constexpr BusquedaCriterio kBusquedas[kCriterios] = {
    {"Catálogo de Proveedores", "GEN_Proveedor", "PRO_clave", "PRO_Nombre"},
    {nullptr, nullptr, nullptr, nullptr},
    {"Catálogo de Agrupador de Productos", "GEN_AgrupadorProducto", "AGP_Clave", "AGP_descripcion"},
    {nullptr, "GEN_linea", "LIN_Clave", "LIN_Descripcion"},
    {"Catálogo de Sublineas", "GEN_Sublinea", "SLI_Clave", "SLI_Descripcion"},
    {"Catálogo de SubSublineas", "GEN_SubSublinea", "SSL_Clave", "SSL_Descripcion"},
    {"Catálogo de SubSubSublineas", "GEN_SubSubSublinea", "SSS_Clave", "SSS_Descripcion"},
    {"Catálogo de Géneros de Productos", "GEN_TipoProducto", "TIP_Clave", "TIP_Descripcion"},
};


// The names of the four classification levels, as the session calls them.
std::array<QString, 4> NombresDeNiveles()
{
    // Entry 0 is level 1. The captions made from these names keep what the session held when the
    // window was built.
    return {gNomLinea.trimmed(), gNomSLinea.trimmed(), gNomSSLinea.trimmed(), gNomSSSLinea.trimmed()};
}

}  // namespace

// The building methods fill the member pointers, so they run before Conecta and
// MuestraNivelesEnUso, which use them. The order in which the blocks are added to the layout is
// their order on screen.
FrmCatProducto::FrmCatProducto(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmcatproducto"));
    auto* capa = new QVBoxLayout(this);
    NewSkin1 = new controles::NewSkin(this);
    NewSkin1->setCaption(QStringLiteral("Catálogo de Productos"));
    setWindowTitle(QStringLiteral("Imprimir Catalogo Productos"));
    capa->addWidget(NewSkin1);
    capa->addLayout(ConstruyeProductos());
    capa->addWidget(ConstruyeSeleccion());

    auto* opciones = new QHBoxLayout;
    opciones->addWidget(ConstruyeOrden());
    opciones->addWidget(ConstruyeDatos());
    opciones->addWidget(ConstruyeAgrupar());
    capa->addLayout(opciones);
    capa->addLayout(FilaImprimirSalir(this, Imprimir, SALIR, QStringLiteral("SALIR")));
    Conecta();
    MuestraNivelesEnUso();
    resize(720, 620);
}

// The product list with its search and the hint below it.
QGridLayout* FrmCatProducto::ConstruyeProductos()
{
    auto* productos = new QGridLayout;
    auto* lblCLI = Etiqueta(this, QStringLiteral("lblCLI"), QStringLiteral("Productos"));
    sTxtCLI = Campo(this, QStringLiteral("sTxtCLI"));
    sTxtCLI->setMaxLength(32767);
    btnBuscaCLI = new sButton(QStringLiteral("..."), this, QStringLiteral("btnBuscaCLI"));
    btnBuscaCLI->setMaximumWidth(40);
    auto* ejemplo = Etiqueta(this, QStringLiteral("lblEjemplo"), kEjemplo);
    ejemplo->setWordWrap(true);
    productos->addWidget(lblCLI, 0, 0);
    productos->addWidget(sTxtCLI, 0, 1);
    productos->addWidget(btnBuscaCLI, 0, 2);
    productos->addWidget(ejemplo, 1, 1, 1, 2);
    return productos;
}

// The eight criteria, a row each, and the note below them.
sFrame* FrmCatProducto::ConstruyeSeleccion()
{
    const auto nombres = NombresDeNiveles();
    const QString etiquetas[kCriterios] = {QStringLiteral("Proveedor"),
                                           QStringLiteral("Ubicacion"),
                                           QStringLiteral("Agrup.de Produc."),
                                           nombres[0],
                                           nombres[1] + QLatin1Char(':'),
                                           nombres[2] + QLatin1Char(':'),
                                           nombres[3] + QLatin1Char(':'),
                                           QStringLiteral("Tipo de Producto")};
    auto* seleccion = new sFrame(QStringLiteral(" Selección :"), this, QStringLiteral("Frame1"));
    // The grid is installed on the frame before the rows are built, because ConstruyeCriterio asks
    // it for its parent widget and makes the row's controls children of that.
    auto* rejilla = new QGridLayout(seleccion);
    for (int i = 0; i < kCriterios; ++i) ConstruyeCriterio(rejilla, i, etiquetas[i]);
    auto* nota = Etiqueta(seleccion, QStringLiteral("lblNota"),
                          QStringLiteral("Nota: El 0 (cero) indica selección de Productos que no tienen registrado el "
                                         "criterio seleccionado"));
    nota->setWordWrap(true);
    // The criteria fill rows 0 to kCriterios - 1, so the note takes the next one, across the four
    // columns.
    rejilla->addWidget(nota, kCriterios, 0, 1, 4);
    return seleccion;
}

// A criterion's row: the box that switches it on, its caption, its list field and its search.
void FrmCatProducto::ConstruyeCriterio(QGridLayout* rejilla, int i, const QString& etiqueta)
{
    QWidget* seleccion = rejilla->parentWidget();
    const QString sufijo = QString::fromLatin1(kControles[i].sufijo);
    chk[size_t(i)] = new sCheck(QString(), seleccion, QString::fromLatin1(kControles[i].chk));
    lbl[size_t(i)] = Etiqueta(seleccion, QStringLiteral("lbl") + sufijo, etiqueta);
    txt[size_t(i)] = Campo(seleccion, QString::fromLatin1(kControles[i].txt));
    btnBusca[size_t(i)] = new sButton(QStringLiteral("..."), seleccion, QStringLiteral("btnBusca") + sufijo);
    btnBusca[size_t(i)]->setMaximumWidth(40);
    // The box starts unticked and toggled fires only on a change, so the matching disabled state
    // has to be set by hand.
    txt[size_t(i)]->setEnabled(false);
    btnBusca[size_t(i)]->setEnabled(false);
    rejilla->addWidget(chk[size_t(i)], i, 0);
    rejilla->addWidget(lbl[size_t(i)], i, 1);
    rejilla->addWidget(txt[size_t(i)], i, 2);
    rejilla->addWidget(btnBusca[size_t(i)], i, 3);
    connect(chk[size_t(i)], &QCheckBox::toggled, this, [this, i] { CasillaCambiada(i); });
    connect(btnBusca[size_t(i)], &QPushButton::clicked, this, [this, i] { Busca(i, false); });
    // The key code comes by pointer, and the handler sets it to 0 to drop the key. F2 and F3 both
    // open the search, F3 with porClave true.
    connect(txt[size_t(i)], &sText::KeyDown, this, [this, i](int* codigo, int) {
        const bool busca = *codigo == controles::kTeclaF2 || *codigo == controles::kTeclaF3;
        if (busca) Busca(i, *codigo == controles::kTeclaF3);
        // Every key in a lower level's field first needs the levels above it.
        if (i >= kCritNivel2 && i <= kCritNivel4 && !RevisaNivelesSuperiores(i)) *codigo = 0;
        if (busca) *codigo = 0;
    });
}

// Qt makes radio buttons with the same parent exclude one another, so each set of options needs a
// frame of its own: choosing the data or the grouping then leaves the order alone.
sFrame* FrmCatProducto::ConstruyeOrden()
{
    auto* orden = new sFrame(QStringLiteral(" Orden"), this, QStringLiteral("Frame2"));
    auto* capaOrden = new QVBoxLayout(orden);
    Option1_1 = Opcion(QStringLiteral("Numérico"), QStringLiteral("Option1(1)"), orden);
    Option1_2 = Opcion(QStringLiteral("Alfabético"), QStringLiteral("Option1(2)"), orden);
    Option1_1->setChecked(true);
    capaOrden->addWidget(Option1_1);
    capaOrden->addWidget(Option1_2);
    return orden;
}

sFrame* FrmCatProducto::ConstruyeDatos()
{
    auto* datos = new sFrame(QStringLiteral(" Incluir datos:"), this, QStringLiteral("Frame3"));
    auto* capaDatos = new QVBoxLayout(datos);
    optDatos_0 = Opcion(QStringLiteral("Básicos"), QStringLiteral("optDatos(0)"), datos);
    optDatos_1 = Opcion(QStringLiteral("Todos"), QStringLiteral("optDatos(1)"), datos);
    optDatos_0->setChecked(true);
    capaDatos->addWidget(optDatos_0);
    capaDatos->addWidget(optDatos_1);
    return datos;
}

// Option 0 means no grouping and option i stands for criterion i - 1, a shift that
// MuestraNivelesEnUso and ImprimirClick both allow for.
sFrame* FrmCatProducto::ConstruyeAgrupar()
{
    const auto nombres = NombresDeNiveles();
    auto* agrupar = new sFrame(QStringLiteral(" Agrupar por:"), this, QStringLiteral("Frame4"));
    auto* capaAgrupar = new QGridLayout(agrupar);
    const QString textosAgrupar[kCriterios + 1] = {QStringLiteral("Sin Agrupar"),
                                                   QStringLiteral("Proveedor"),
                                                   QStringLiteral("Ubicacion"),
                                                   QStringLiteral("Agrup.Prod."),
                                                   nombres[0],
                                                   nombres[1],
                                                   nombres[2],
                                                   nombres[3],
                                                   QStringLiteral("Tipo Producto")};
    for (int i = 0; i <= kCriterios; ++i) {
        const QString nombre = i == 0 ? QStringLiteral("OpcSinAgrupar")
                                      : QStringLiteral("Opc") + QString::fromLatin1(kControles[i - 1].sufijo);
        opcAgrupar[size_t(i)] = Opcion(textosAgrupar[i], nombre, agrupar);
        // Fills columns of five from the top: option 4 goes to row 4 of column 0, option 5 to row
        // 0 of column 1 and option 7 to row 2 of column 1.
        capaAgrupar->addWidget(opcAgrupar[size_t(i)], i % 5, i / 5);
    }
    opcAgrupar[0]->setChecked(true);
    return agrupar;
}

// Wires what lies outside the criteria rows, plus the key filter of the type list. The product
// list has no criterion number, so its search goes by -1.
void FrmCatProducto::Conecta()
{
    connect(Imprimir, &QPushButton::clicked, this, &FrmCatProducto::ImprimirClick);
    connect(SALIR, &QPushButton::clicked, this, &QWidget::close);
    connect(btnBuscaCLI, &QPushButton::clicked, this, [this] { Busca(-1, false); });
    connect(sTxtCLI, &sText::KeyDown, this, [this](int* codigo, int) {
        if (*codigo != controles::kTeclaF2 && *codigo != controles::kTeclaF3) return;
        Busca(-1, *codigo == controles::kTeclaF3);
        *codigo = 0;
    });
    // The last argument picks the element format used when the list is rebuilt: product codes
    // here, simple elements for the types.
    connect(sTxtCLI, &sText::KeyPress, this, [this](int* tecla) { TeclaLista(sTxtCLI, tecla, true); });
    connect(txt[kCritTipo], &sText::KeyPress, this, [this](int* tecla) { TeclaLista(txt[kCritTipo], tecla, false); });
}

// The levels in use: the first level that is off goes, with every level below it.
void FrmCatProducto::MuestraNivelesEnUso()
{
    const int niveles = NivelesEnUso();
    for (int n = 1; n <= 4; ++n) {
        // Level n is criterion kCritNivel1 + n - 1, and its grouping option sits one place further
        // on. With two levels in use, the controls of levels 3 and 4 are hidden.
        const int i = kCritNivel1 + n - 1;
        const bool usado = n <= niveles;
        for (QWidget* w : std::initializer_list<QWidget*>{lbl[size_t(i)], txt[size_t(i)], chk[size_t(i)],
                                                          btnBusca[size_t(i)], opcAgrupar[size_t(i + 1)]}) {
            w->setVisible(usado);
            // Nothing is enabled here for a level in use, because its field and search must go on
            // following its box.
            if (!usado) w->setEnabled(false);
        }
    }
}

// The dialog is created once, with the window as parent, and then reused. Values set for one
// search are still there at the next, so Busca writes them again each time.
ui::Localizar& FrmCatProducto::Buscador()
{
    if (!localizar_) localizar_ = new ui::Localizar(this);
    return *localizar_;
}

ui::LocalizarProd& FrmCatProducto::BuscadorProductos()
{
    if (!localizarProd_) localizarProd_ = new ui::LocalizarProd(this);
    return *localizarProd_;
}

// Runs when the user changes a box and also when RevisaNivelesSuperiores unticks one.
void FrmCatProducto::CasillaCambiada(int criterio)
{
    const bool activo = chk[size_t(criterio)]->isChecked();
    txt[size_t(criterio)]->setEnabled(activo);
    btnBusca[size_t(criterio)]->setEnabled(activo);
    // An unticked criterion loses its list, so ticking it again starts from an empty field.
    if (!activo) txt[size_t(criterio)]->setText(QString());
}

// Adds a key at the end of the list: "1,3" and "7" give "1,3,7", while a blank field gets just "7"
// with no leading comma. A key already listed is added once more.
void FrmCatProducto::AgregaClave(sText* campo, const QString& clave)
{
    const QString actual = campo->TextoSinFormato();
    campo->setText(actual.trimmed().isEmpty() ? clave : actual + QLatin1Char(',') + clave);
    PonFoco(campo);
    campo->end(false);
}

// Runs a dialog and adds the chosen key to the criterion's field; if nothing is chosen, nothing is
// added. A negative criterion means the product list, which has its own dialog and code format.
// The others set up the shared dialog from their row of kBusquedas.
void FrmCatProducto::Busca(int criterio, bool porClave)
{
    Buscador().FldClasiF = porClave;
    if (criterio < 0) {
        ui::LocalizarProd& prod = BuscadorProductos();
        // Wipes the code left by the previous search; a 0 still there after exec means that
        // nothing was chosen.
        prod.CodigoSalida = 0;
        prod.exec();
        prod.FldFind = 0;
        const QString codigo = prod.CodigoSalida.toString().trimmed();
        if (!codigo.isEmpty() && codigo != QLatin1String("0")) AgregaClave(sTxtCLI, FormatoCodigoProducto(codigo));
        return;
    }
    const BusquedaCriterio& b = kBusquedas[criterio];
    if (!b.tabla) return;  // the location has no search

    ui::Localizar& l = Buscador();
    l.FldEnca = b.titulo ? QString::fromUtf8(b.titulo) : QStringLiteral("Catálogo de ") + gNomLinea.trimmed();
    l.DabaseName = QString::fromLatin1(b.tabla);
    l.FldCve = QString::fromLatin1(b.clave);
    l.FldName = QString::fromLatin1(b.descripcion);
    l.FldTipoDB = false;
    l.FldVal = 0;
    l.FldCveMaxLen = 5;
    l.FldSCveMaxLen = 0;
    l.FldSCve.clear();
    l.FldFind = 1;
    // A search in a lower level leaves its line filter in the dialog. Without this reset the next
    // criterion's search would be limited by it too.
    l.FldFiltro.clear();
    l.FldFiltroValores.clear();
    l.CodigoSalida = 0;
    if (criterio >= kCritNivel2 && criterio <= kCritNivel4) {
        // The lower levels are searched among the lines of the level-1 list.
        CondicionSQL restriccion;
        // CondicionLista fills the condition and its values, which go to the dialog as a pair, and
        // returns the list that then replaces the level-1 text.
        const QString lista = CondicionLista(restriccion, QStringLiteral("LIN_Clave"), txt[kCritNivel1]->TextoSinFormato(), false);
        l.FldFiltro = restriccion.texto;
        l.FldFiltroValores = restriccion.valores;
        txt[kCritNivel1]->setText(lista);
    }
    if (criterio == kCritAgrupador) l.FldAgrupa = false;
    l.exec();
    l.FldFind = 0;
    if (criterio == kCritAgrupador) l.FldAgrupa = false;
    const QString clave = l.CodigoSalida.toString().trimmed();
    // A result of 0 counts as no choice, so selecting the products without a criterion, as the
    // window's note explains, is done by typing the 0.
    if (clave.isEmpty() || clave == QLatin1String("0")) return;
    AgregaClave(txt[size_t(criterio)], clave);
}

// Looks at the lists from level 1 to the one just above the given level and stops at the first
// blank one. For level 3 that means levels 1 and 2.
bool FrmCatProducto::RevisaNivelesSuperiores(int criterio)
{
    for (int i = kCritNivel1; i < criterio; ++i) {
        if (!txt[size_t(i)]->TextoSinFormato().trimmed().isEmpty()) continue;
        Mensaje(criterio == kCritNivel2 ? QStringLiteral("! HAY QUE CAPTURAR EL NIVEL SUPERIOR PRIMERO ! ")
                                        : QStringLiteral("! HAY QUE CAPTURAR LOS NIVELES SUPERIOR PRIMERO ! "));
        chk[size_t(criterio)]->setChecked(false);  // disables and clears the field and its search
        return false;
    }
    return true;
}

// Filters the keys typed in a list. Digits, space, backspace and Esc pass unchanged, comma, hyphen
// and Enter rebuild the list, and other characters are dropped.
void FrmCatProducto::TeclaLista(sText* campo, int* tecla, bool codigos)
{
    const int t = *tecla;
    if ((t >= '0' && t <= '9') || t == controles::kTeclaRetroceso || t == controles::kTeclaEsc || t == ' ') return;
    if (t != ',' && t != '-' && t != controles::kTeclaEnter) {
        *tecla = 0;
        return;
    }
    const QChar separador = t == controles::kTeclaEnter ? QLatin1Char('\r') : QChar(t);
    campo->setText(ReconstruyeLista(campo->TextoSinFormato(), separador,
                                    codigos ? FormatoCodigoProducto : FormatoElementoSimple));
    // Enter is left in place so that the field still receives it. Comma and hyphen have already
    // been handed to ReconstruyeLista, so they are dropped below to keep the field from inserting
    // them again.
    if (t == controles::kTeclaEnter) return;
    campo->end(false);
    *tecla = 0;
}

void FrmCatProducto::ImprimirClick()
{
    FiltroCatalogoProductos f;
    f.productos = sTxtCLI->TextoSinFormato();
    // A disabled field goes to the report as an empty list, which covers both unticked boxes and
    // levels not in use.
    for (int i = 0; i < kCriterios; ++i)
        f.criterios[size_t(i)] = txt[size_t(i)]->isEnabled() ? txt[size_t(i)]->TextoSinFormato() : QString();
    f.alfabetico = Option1_2->isChecked();
    f.todos = optDatos_1->isChecked();
    // -1 stands for no grouping, and otherwise the value is the criterion's number: option 4, the
    // one for level 1, gives 3.
    f.agrupar = -1;
    for (int i = 1; i <= kCriterios; ++i)
        if (opcAgrupar[size_t(i)]->isChecked()) f.agrupar = i - 1;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ResultadoCatalogoProductos r = ImprimeCatalogoProductos(gConexion, f);
    RestauraPuntero();
    // Only the lists that were sent with something in them are replaced; the product list stays as
    // typed.
    for (int i = 0; i < kCriterios; ++i)
        if (!f.criterios[size_t(i)].trimmed().isEmpty()) txt[size_t(i)]->setText(r.criterios[size_t(i)]);
}

// Empties the help text so that a hint shown for this window does not outlast it.
void FrmCatProducto::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa::catalogos
