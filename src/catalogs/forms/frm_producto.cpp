/*
 * Shows one product for capture and carries each user action to a RegistroProducto, which holds
 * the record's fields and does the work. Most actions run through Paso: LeePantalla copies the
 * controls into registro_.campos, the record routine or a rule function works on that copy,
 * MuestraPantalla writes it back and AplicaFoco moves the focus where the routine asked. Three
 * marks steer the signals in between: silencio_ is above zero while the window itself is writing,
 * and IgnorarEvento and OmitirValidacion let a handler skip an event it would otherwise act on.
 * The controls must be built before they are connected, and connected before the load, which adds
 * the remaining account boxes.
 */
#include "catalogs/forms/frm_producto.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "catalogs/procedimiento_producto.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/forms/teclado.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/foco_diferido.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/busca_cuenta_contable.h"
#include "ui/forms/localizar.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa {

using controles::sCheck;
using controles::sLabel;
using controles::sText;
using ui::BotonBarra;
namespace accion = catalogos::accion_producto;

using ui::Campo;
using ui::Etiqueta;
using ui::Fondo;
using ui::Opcion;
using ui::Rotulo;
using ui::Silencio;
using ui::kGrisClaro;
using ui::kVerde;

namespace {

// Compared with the key code that the description's KeyDown delivers, where it raises
// IgnorarEvento just as Esc does.
constexpr int kTeclaArriba = 38;



// The three name tables run in step with RtxtNivel, chkNivel and lblNivel: level n sits at index n
// - 1, so level 2 is "RtxtSLI_Clave" with "chkPRD_UsaSLinea" and "lblSLI_Descripcion". Reordering
// one table alone would mix the names of two levels.
const char* const kNombresNivel[] = {"RtxtLIN_Clave", "RtxtSLI_Clave", "RtxtSSL_Clave", "RtxtSSS_Clave"};
const char* const kCajasNivel[] = {"chkPRD_UsaLINEA", "chkPRD_UsaSLinea", "chkPRD_UsaSSLinea", "chkPRD_UsaSSSLinea"};
const char* const kDescripcionesNivel[] = {"lblLIN_Descripcion", "lblSLI_Descripcion", "lblSSL_Descripcion",
                                           "lblSSS_Descripcion"};
// Carga adds these to the costing list in this order and MuestraPantalla selects one of them
// through setSeleccion, so the order matters as much as the words. Each text is padded to ten
// characters.
const char* const kCosteos[] = {"Promedio  ", "Compra    ", "UEPS      ", "PEPS      ", "Estandar  ", "Sin costeo"};

// The name a key stands for, shown beside its field: framed, and wide enough for the names.
sLabel* Descripcion(QWidget* padre, const QString& nombre)
{
    auto* l = Etiqueta(padre, nombre);
    l->setMinimumWidth(180);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

}  // namespace

// The record routine is built with this window as its counterpart, before a single control exists,
// so it must not be asked to work until ConstruyeVentana is done. ConectaCampos then dereferences
// the controls, and Carga comes last because it writes to them and wires the account boxes it
// creates.
FrmProducto::FrmProducto(QWidget* padre) : QWidget(padre), con_(gConexion), registro_(con_, *this)
{
    setObjectName(QStringLiteral("frmPRODUCTO"));
    setWindowTitle(textos_producto::kTituloVentana);
    // Qt deletes the window once a close is accepted, so a pointer to it must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContextID", 1049);
    registro_.PideSupervisor = [] {
        // The session's supervisor check; without it the change of subline is refused.
        const auto& pide = PideClaveSupervisorProducto();
        return pide ? pide() : false;
    };
    ConstruyeVentana();
    ConectaCampos();
    Carga();
}

// Clears the help line also when the window is destroyed by its parent without passing through
// closeEvent.
FrmProducto::~FrmProducto() { controles::MuestraAyuda(QString()); }

// ---------------------------------------------------------------------------------------------
// Building the window

void FrmProducto::ConstruyeVentana()
{
    // The rows go into the layout in the order they are built. Qt's default tab order follows the
    // creation of the widgets, so moving one of these calls can also change the path the keyboard
    // takes through the fields. The toolbar has to exist before ConectaBarra connects its signals.
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos_producto::kTituloVentana);
    raiz->addWidget(NewSkin1);
    raiz->addLayout(ConstruyeCabeza());
    raiz->addWidget(ConstruyeClasificacion());
    raiz->addWidget(ConstruyeUnidades());
    raiz->addWidget(ConstruyeDatosAdicionales());

    BtnBarra1 = new ui::BtnBarra(this);
    BtnBarra1->setObjectName(QStringLiteral("BtnBarra1"));
    BtnBarra1->setMinimumHeight(44);
    raiz->addWidget(BtnBarra1);
    ConectaBarra();
    resize(860, 640);
}

// Code, internal number, marker and count; description, remarks, kind and date.
QGridLayout* FrmProducto::ConstruyeCabeza()
{
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    ConstruyeFilaCodigo(g);
    // Row 0 was filled by ConstruyeFilaCodigo, so the count starts at 1: description 1, remarks 2,
    // the long remarks label 3. The options and the date share row 4, which is why f does not
    // advance between them.
    int f = 1;
    g->addWidget(Rotulo(this, QStringLiteral("Descripción")), f, 0);
    RtxtPRD_Descripcion = Campo(this, QStringLiteral("RtxtPRD_Descripcion"), sText::Texto,
                                QStringLiteral("Descripción del Producto, alfanumérico de 1 a 100 caracteres"), 100, this);
    g->addWidget(RtxtPRD_Descripcion, f++, 1, 1, 5);
    g->addWidget(Rotulo(this, QStringLiteral("Observaciones")), f, 0);
    TxtPRD_Observaciones = Campo(this, QStringLiteral("TxtPRD_Observaciones"), sText::Texto,
                                 QStringLiteral("Observaciones adicionales para el producto, hasta 250 caracteres."),
                                 250, this);
    g->addWidget(TxtPRD_Observaciones, f++, 1, 1, 5);
    // Repeats the remarks below their field, wrapped, when they are too long to be read there. It
    // stays empty up to 75 characters and is filled from 76, both while typing and in
    // MuestraPantalla.
    lblObservaciones = Etiqueta(this, QStringLiteral("lblObservaciones"));
    lblObservaciones->setWordWrap(true);
    g->addWidget(lblObservaciones, f++, 1, 1, 5);
    // Index 0 is the product and index 1 the service. MuestraPantalla and the click handler count
    // on that order, and LeePantalla reads the kind from the service button.
    OptEsProducto[0] = Opcion(QStringLiteral("Producto"), QStringLiteral("OptEsProducto(0)"), this);
    OptEsProducto[1] = Opcion(QStringLiteral("Servicio"), QStringLiteral("OptEsProducto(1)"), this);
    auto* grupoTipo = new QButtonGroup(this);
    auto* fila = new QHBoxLayout;
    for (QRadioButton* o : OptEsProducto) {
        grupoTipo->addButton(o);
        Fondo(o, kGrisClaro);
        // The filter gives the options their focus colour, turns Enter and Esc into navigation and
        // notes a mouse press before the click arrives.
        o->installEventFilter(this);
        fila->addWidget(o);
    }
    chkACTIVO = new sCheck(QStringLiteral("Activo"), this, QStringLiteral("chkACTIVO"));
    fila->addWidget(chkACTIVO);
    fila->addStretch();
    g->addLayout(fila, f, 1, 1, 3);
    g->addWidget(Rotulo(this, QStringLiteral("Fecha de alta")), f, 4);
    RtxtFechaAlta = Campo(this, QStringLiteral("RtxtFechaAlta"), sText::Fecha,
                          QStringLiteral("Fecha de registro del producto DD/MM/AAAA"), 0, this);
    g->addWidget(RtxtFechaAlta, f++, 5);
    return g;
}

// The header's first row: code, internal number, the new-product marker and the count.
void FrmProducto::ConstruyeFilaCodigo(QGridLayout* g)
{
    const int f = 0;
    g->addWidget(Rotulo(this, QStringLiteral("Código")), f, 0);
    RtxtPRD_Codigo = Campo(this, QStringLiteral("RtxtPRD_Codigo"), sText::Texto, {}, 24, this);
    g->addWidget(RtxtPRD_Codigo, f, 1);
    sLabel2 = Etiqueta(this, QStringLiteral("sLabel2"));
    sLabel2->setVisible(false);
    // Hidden, yet part of the record's round trip: LeePantalla reads CodigoOLD from it and
    // MuestraPantalla writes it back. Removing the field would lose that value between two steps.
    rtxtPRD_CodigoOLD = Campo(this, QStringLiteral("rtxtPRD_CodigoOLD"), sText::Texto, {}, 24, this);
    rtxtPRD_CodigoOLD->setVisible(false);
    g->addWidget(Rotulo(this, QStringLiteral("Clave interna")), f, 2);
    RtxtPRD_Clave = Campo(this, QStringLiteral("RtxtPRD_Clave"), sText::Texto, {}, 6, this);
    RtxtPRD_Clave->setSoloDigitos();
    RtxtPRD_Clave->setMaximumWidth(70);
    g->addWidget(RtxtPRD_Clave, f, 3);
    MensajeALTA = Etiqueta(this, QStringLiteral("MensajeALTA"), textos_producto::kMensajeAlta);
    MensajeALTA->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    // Its visibility is state, not just decoration: LeePantalla reads it back into
    // registro_.MensajeALTA at the start of each step.
    MensajeALTA->setVisible(false);
    g->addWidget(MensajeALTA, f, 4);
    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(Rotulo(this, QStringLiteral("Registros:")));
    // LeePantalla turns this caption back into the record count with TextoALargo, so it has to
    // hold the bare number, without words around it.
    TotalREG = Etiqueta(this, QStringLiteral("TotalREG"), QStringLiteral("0"));
    cuenta->addWidget(TotalREG);
    g->addLayout(cuenta, f, 5);
}

// Classification: genre and the four levels.
controles::sFrame* FrmProducto::ConstruyeClasificacion()
{
    auto* clasifica = new controles::sFrame(QStringLiteral("Clasificación"), this, QStringLiteral("FraClasificacion"));
    auto* gc = new QGridLayout(clasifica);
    gc->setVerticalSpacing(3);
    chkPRD_UsaTipo = new sCheck(QStringLiteral("Asignar Género de producto"), clasifica, QStringLiteral("chkPRD_UsaTipo"));
    gc->addWidget(chkPRD_UsaTipo, 0, 0);
    RtxtTIP_Clave = Campo(clasifica, QStringLiteral("RtxtTIP_Clave"), sText::Texto, QStringLiteral("Género de producto, 1 a 99."),
                          2, this);
    gc->addWidget(RtxtTIP_Clave, 0, 2);
    lblTIP_Descripcion = Descripcion(clasifica, QStringLiteral("lblTIP_Descripcion"));
    gc->addWidget(lblTIP_Descripcion, 0, 3);
    // All four levels are built whatever the company uses; Carga hides the unused ones and fills
    // in the titles and captions, since the level names come from the session's parameters. Genre
    // takes grid row 0, so level index i goes to row i + 1.
    for (int i = 0; i < 4; ++i) {
        chkNivel[i] = new sCheck(QString(), clasifica, QString::fromLatin1(kCajasNivel[i]));
        gc->addWidget(chkNivel[i], i + 1, 0);
        lblTituloNivel[i] = Etiqueta(clasifica, QStringLiteral("lblTituloNivel(%1)").arg(i));
        gc->addWidget(lblTituloNivel[i], i + 1, 1);
        // The second level takes 5 characters and the others 4, as the help Carga gives that level
        // runs up to 99999.
        RtxtNivel[i] = Campo(clasifica, QString::fromLatin1(kNombresNivel[i]), sText::Texto, {}, i == 1 ? 5 : 4, this);
        gc->addWidget(RtxtNivel[i], i + 1, 2);
        lblNivel[i] = Descripcion(clasifica, QString::fromLatin1(kDescripcionesNivel[i]));
        gc->addWidget(lblNivel[i], i + 1, 3);
    }
    gc->setColumnStretch(3, 1);
    return clasifica;
}

// Units, factor, costing.
controles::sFrame* FrmProducto::ConstruyeUnidades()
{
    auto* unidades = new controles::sFrame(QStringLiteral("Unidades"), this, QStringLiteral("FraUnidades"));
    auto* gu = new QGridLayout(unidades);
    gu->setVerticalSpacing(3);
    gu->addWidget(Rotulo(unidades, QStringLiteral("Unidad de entradas")), 0, 0);
    RtxtPRD_UnidadCompra = Campo(unidades, QStringLiteral("RtxtPRD_UnidadCompra"), sText::Texto,
                                 QStringLiteral("Unidad de Compra, 1 a 999."), 3, this);
    gu->addWidget(RtxtPRD_UnidadCompra, 0, 1);
    lblUNI_DescripcionCompra = Descripcion(unidades, QStringLiteral("lblUNI_DescripcionCompra"));
    gu->addWidget(lblUNI_DescripcionCompra, 0, 2);
    gu->addWidget(Rotulo(unidades, QStringLiteral("Unidad de salidas")), 1, 0);
    RtxtPRD_UnidadVenta = Campo(unidades, QStringLiteral("RtxtPRD_UnidadVenta"), sText::Texto,
                                QStringLiteral("Unidad de Venta, 1 a 999."), 3, this);
    gu->addWidget(RtxtPRD_UnidadVenta, 1, 1);
    lblUNI_DescripcionVenta = Descripcion(unidades, QStringLiteral("lblUNI_DescripcionVenta"));
    gu->addWidget(lblUNI_DescripcionVenta, 1, 2);
    gu->addWidget(Rotulo(unidades, QStringLiteral("Unidades por compra")), 0, 3);
    // A Numero field shows its value formatted, so LeePantalla takes it with TextoSinFormato and
    // not with CurrentText, as it does for the factor and the stock limits.
    RtxtPRD_UnidadEXC = Campo(unidades, QStringLiteral("RtxtPRD_UnidadEXC"), sText::Numero,
                              QStringLiteral("Ejemplo: Si se compra por cajas y se vende por piezas, se captura el número "
                                             "de piezas que contenga la caja."),
                              12, this);
    gu->addWidget(RtxtPRD_UnidadEXC, 0, 4);
    gu->addWidget(Rotulo(unidades, QStringLiteral("Factor")), 1, 3);
    RtxtPRD_Factor = Campo(unidades, QStringLiteral("RtxtPRD_Factor"), sText::Numero,
                           QStringLiteral("Factor de conversión del producto"), 12, this);
    gu->addWidget(RtxtPRD_Factor, 1, 4);
    lblFactor = Etiqueta(unidades, QStringLiteral("lblFactor"), QStringLiteral("El factor por la CANTIDAD se..."));
    gu->addWidget(lblFactor, 2, 0);
    // The three share the frame as parent, which is what makes QRadioButton's default exclusivity
    // treat them as one set; no QButtonGroup is needed. An option moved to another parent would
    // drop out of the set.
    rdoDividir = Opcion(QStringLiteral("Dividirá"), QStringLiteral("rdoDividir"), unidades);
    rdoMultiplicar = Opcion(QStringLiteral("Multiplicará"), QStringLiteral("rdoMultiplicar"), unidades);
    rdoNada = Opcion(QStringLiteral("NADA"), QStringLiteral("rdoNada"), unidades);
    auto* operaciones = new QHBoxLayout;
    for (QRadioButton* o : {rdoDividir, rdoMultiplicar, rdoNada}) {
        Fondo(o, kGrisClaro);
        o->installEventFilter(this);
        operaciones->addWidget(o);
    }
    gu->addLayout(operaciones, 2, 1, 1, 2);
    gu->addWidget(Rotulo(unidades, QStringLiteral("Costeo")), 2, 3);
    RtxtPRD_TipoCosteo = Campo(unidades, QStringLiteral("RtxtPRD_TipoCosteo"), sText::ListaFija,
                               QStringLiteral("Tipo de costeo aplicado al producto. 0 = Sin Costeo, 1 = Promedio, 2 = "
                                              "Compra, 3 = UEPS, 4 = PEPS, 5 = Estandar."),
                               0, this);
    // Display only: the user cannot change it and LeePantalla does not read it, so the costing in
    // registro_.campos stays as the record routine left it.
    RtxtPRD_TipoCosteo->setEnabled(false);
    gu->addWidget(RtxtPRD_TipoCosteo, 2, 4);
    gu->setColumnStretch(2, 1);
    return unidades;
}

// Taxes, currency, grouper, supplier, codes, limits, account.
controles::sFrame* FrmProducto::ConstruyeDatosAdicionales()
{
    auto* otros = new controles::sFrame(QStringLiteral("Datos adicionales"), this, QStringLiteral("FraOtros"));
    auto* go = new QGridLayout(otros);
    go->setVerticalSpacing(3);
    ConstruyeClavesAdicionales(otros, go);
    ConstruyeCodigosYLimites(otros, go);
    go->addWidget(Rotulo(otros, QStringLiteral("Cuenta Contable Inventaros")), 5, 0);
    // This container has no layout: the first box is placed by hand and Carga may have more put
    // beside it, one per level of the account mask, and then widens the container to fit. Until
    // then txtCuentaContable holds just this one box, which is the one ConectaCampos wires.
    cajasCuenta_ = new QWidget(otros);
    cajasCuenta_->setObjectName(QStringLiteral("cajasCuenta"));
    auto* primera = Campo(cajasCuenta_, QStringLiteral("txtCuentaContable(0)"), sText::Texto, {}, 30, this);
    primera->setGeometry(0, 0, 220, primera->sizeHint().height());
    cajasCuenta_->setFixedSize(220, primera->height());
    txtCuentaContable = {primera};
    go->addWidget(cajasCuenta_, 5, 1, 1, 2);
    lblCuenta = Descripcion(otros, QStringLiteral("lblCuenta"));
    go->addWidget(lblCuenta, 5, 3, 1, 2);
    go->setColumnStretch(2, 1);
    return otros;
}

// The keys with their descriptions beside them: taxes, currency, grouper and supplier.
void FrmProducto::ConstruyeClavesAdicionales(QWidget* otros, QGridLayout* go)
{
    // The description labels built here are handed to their fields in PreparaBusquedas and are
    // also written by MuestraPantalla. LeePantalla reads them back with the keys, so a key and its
    // description travel together through the rules.
    for (int i = 0; i < 2; ++i) {
        go->addWidget(Rotulo(otros, QStringLiteral("Impuesto%1").arg(i + 1)), i, 0);
        RtxtTII_Clave[i] = Campo(otros, QStringLiteral("RtxtTII_Clave(%1)").arg(i), sText::Texto,
                                 QStringLiteral("Tipo de Impuesto, 1 a 99."), 2, this);
        go->addWidget(RtxtTII_Clave[i], i, 1);
        lblTII_Descripcion[i] = Descripcion(otros, QStringLiteral("lblTII_Descripcion(%1)").arg(i));
        go->addWidget(lblTII_Descripcion[i], i, 2);
    }
    go->addWidget(Rotulo(otros, QStringLiteral("Moneda")), 2, 0);
    rtxtTIM_Clave = Campo(otros, QStringLiteral("rtxtTIM_Clave"), sText::Texto, QStringLiteral("Moneda, 1 a 99."), 2, this);
    go->addWidget(rtxtTIM_Clave, 2, 1);
    lblTIM_Descripcion = Descripcion(otros, QStringLiteral("lblTIM_Descripcion"));
    go->addWidget(lblTIM_Descripcion, 2, 2);
    go->addWidget(Rotulo(otros, QStringLiteral("Agrupar producto en...")), 3, 0);
    RtxtAGP_Clave = Campo(otros, QStringLiteral("RtxtAGP_Clave"), sText::Texto,
                          QStringLiteral("Agrupador de Productos de 1 a 9999, 0 o nada = No tiene Agrupador."), 4, this);
    go->addWidget(RtxtAGP_Clave, 3, 1);
    LblAGP_Descripcion = Descripcion(otros, QStringLiteral("LblAGP_Descripcion"));
    go->addWidget(LblAGP_Descripcion, 3, 2);
    go->addWidget(Rotulo(otros, QStringLiteral("Proveedor")), 4, 0);
    RtxtPRO_Clave = Campo(otros, QStringLiteral("RtxtPRO_Clave"), sText::Texto,
                          QStringLiteral("Codigo del Proveedor, hasta 99999."), 5, this);
    go->addWidget(RtxtPRO_Clave, 4, 1);
    lblPRO_Nombre = Descripcion(otros, QStringLiteral("lblPRO_Nombre"));
    go->addWidget(lblPRO_Nombre, 4, 2);
}

// The supplier's and the alternate code, the location and the stock limits.
void FrmProducto::ConstruyeCodigosYLimites(QWidget* otros, QGridLayout* go)
{
    go->addWidget(Rotulo(otros, QStringLiteral("Código del proveedor")), 0, 3);
    RtxtPRD_CodigoProveedor = Campo(otros, QStringLiteral("RtxtPRD_CodigoProveedor"), sText::Texto,
                                    QStringLiteral("Código del producto asignado por el proveedor, alfanumérico hasta 30 "
                                                   "caracteres"),
                                    30, this);
    go->addWidget(RtxtPRD_CodigoProveedor, 0, 4);
    go->addWidget(Rotulo(otros, QStringLiteral("Código alterno")), 1, 3);
    RtxtPRD_CodigoAlterno = Campo(otros, QStringLiteral("RtxtPRD_CodigoAlterno"), sText::Texto,
                                  QStringLiteral("Código Alterno alfanumérico hasta 30 caracteres"), 50, this);
    go->addWidget(RtxtPRD_CodigoAlterno, 1, 4);
    go->addWidget(Rotulo(otros, QStringLiteral("Ubicación")), 2, 3);
    RtxtPRD_Ubicacion = Campo(otros, QStringLiteral("RtxtPRD_Ubicacion"), sText::Texto,
                              QStringLiteral("Ubicación del producto en el almacén, estantería, sala de exhibición, etc. "
                                             "alfanumérico hasta 10 caracteres."),
                              10, this);
    go->addWidget(RtxtPRD_Ubicacion, 2, 4);
    // The order is fixed by index: 0 maximum, 1 reorder point, 2 minimum. The limit check passes
    // that index to RevisaLimiteProducto, and ControlDe maps Maximo, Reorden and Minimo to the
    // same positions.
    const QString limites[] = {QStringLiteral("Máximo"), QStringLiteral("Punto de reorden"), QStringLiteral("Mínimo")};
    const QString ayudas[] = {QString(),
                              QStringLiteral("PUNTO DE REORDEN: Cuando la existencia llegue a este punto comprar más "
                                             "productos."),
                              QStringLiteral("Existencia mínima que debe tener de este producto.")};
    auto* filaLimites = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        filaLimites->addWidget(Rotulo(otros, limites[i]));
        MaxReoMin[i] = Campo(otros, QStringLiteral("MaxReoMin(%1)").arg(i), sText::Numero, ayudas[i], 12, this);
        filaLimites->addWidget(MaxReoMin[i]);
    }
    go->addLayout(filaLimites, 3, 3, 1, 2);
}

// Turns the toolbar's signals into steps on the record. Closing is connected straight to Cerrar,
// which decides for itself whether a step is needed and closes the window only after that step has
// ended.
void FrmProducto::ConectaBarra()
{
    // Builds a slot from a pointer to a RegistroProducto method: the slot runs that method inside
    // Paso, so it finds the screen already read and its results are shown afterwards.
    auto paso = [this](auto metodo) { return [this, metodo] { Paso([this, metodo] { (registro_.*metodo)(); }); }; };
    connect(BtnBarra1, &ui::BtnBarra::btnALTAClick, this, paso(&RegistroProducto::Alta));
    connect(BtnBarra1, &ui::BtnBarra::btnCambioClick, this, paso(&RegistroProducto::Cambio));
    connect(BtnBarra1, &ui::BtnBarra::btnBAJAClick, this, paso(&RegistroProducto::Baja));
    connect(BtnBarra1, &ui::BtnBarra::btnOTROClick, this, paso(&RegistroProducto::Otro));
    connect(BtnBarra1, &ui::BtnBarra::btnCANCELARClick, this, paso(&RegistroProducto::Cancela));
    // GuardadoRechazado is lowered within the same step, so a refused save leaves no mark for the
    // next action.
    connect(BtnBarra1, &ui::BtnBarra::btnGUARDARClick, this, [this] {
        Paso([this] {
            registro_.Guarda();
            registro_.GuardadoRechazado = false;
        });
    });
    const std::pair<void (ui::BtnBarra::*)(), int> movimientos[] = {{&ui::BtnBarra::btnINICIOClick, accion::kPrimero},
                                                                    {&ui::BtnBarra::btnANTERIORClick, accion::kAnterior},
                                                                    {&ui::BtnBarra::btnSIGUIENTEClick, accion::kSiguiente},
                                                                    {&ui::BtnBarra::btnFINClick, accion::kUltimo}};
    // The action is copied with a = a because a structured binding cannot be captured directly in
    // C++17, and the lambda outlives the loop.
    for (const auto& [senal, a] : movimientos)
        connect(BtnBarra1, senal, this, [this, a = a] { Paso([this, a] { registro_.Navega(a); }); });
    connect(BtnBarra1, &ui::BtnBarra::btnCERRARClick, this, &FrmProducto::Cerrar);
    // Lets the user reach the toolbar with the mouse from a field holding a bad key, for instance
    // to cancel: Revisa sees the mark, lowers it and returns without checking.
    connect(BtnBarra1, &ui::BtnBarra::EntradaConMouse, this, [this] { registro_.OmitirValidacion = true; });
    connect(BtnBarra1, &ui::BtnBarra::KeyDown, this, [this](int& tecla, int) {
        if (tecla == controles::kTeclaEsc) PonFoco(RtxtPRD_Descripcion);
    });
}

void FrmProducto::PreparaBusquedas()
{
    // The catalogue keys look their catalogues up through the main window's look-up registry:
    // F2 searches by description, F3 by key, and a chosen key is taken as if typed. A key the
    // catalogue lacks is not refused by the field: the form's own check says why.
    struct Busqueda {
        sText* campo;
        const char* catalogo;
        const char* restriccion;
        sLabel* etiqueta;
    };
    // One row per key field: its table, the fixed condition on the rows offered and the label for
    // the description. The two units share a table, and so do the two taxes. The genre, the levels
    // and the purchase unit leave out the row with key 0.
    const Busqueda busquedas[] = {
        {RtxtTIP_Clave, "GEN_TipoProducto", "TIP_Clave <> 0", lblTIP_Descripcion},
        {RtxtNivel[0], "GEN_Linea", "LIN_Clave <> 0", lblNivel[0]},
        {RtxtNivel[1], "GEN_SubLinea", "SLI_Clave <> 0", lblNivel[1]},
        {RtxtNivel[2], "GEN_SubSubLinea", "SSL_Clave <> 0", lblNivel[2]},
        {RtxtNivel[3], "GEN_SubSubSubLinea", "SSS_Clave <> 0", lblNivel[3]},
        {RtxtPRD_UnidadCompra, "GEN_Unidad", "UNI_Clave <> 0", lblUNI_DescripcionCompra},
        {RtxtPRD_UnidadVenta, "GEN_Unidad", "", lblUNI_DescripcionVenta},
        {RtxtTII_Clave[0], "GEN_TipoImpuesto", "", lblTII_Descripcion[0]},
        {RtxtTII_Clave[1], "GEN_TipoImpuesto", "", lblTII_Descripcion[1]},
        {rtxtTIM_Clave, "GEN_TipoMoneda", "", lblTIM_Descripcion},
        {RtxtAGP_Clave, "GEN_AgrupadorProducto", "", LblAGP_Descripcion},
        {RtxtPRO_Clave, "GEN_Proveedor", "", lblPRO_Nombre},
    };
    for (const Busqueda& b : busquedas) {
        // The fields were built as plain text; this turns them into look-up fields, and the
        // settings below say what they look up.
        b.campo->setEdit(sText::Catalogo);
        b.campo->setCatalogo(QString::fromLatin1(b.catalogo));
        b.campo->setCatRestriccionFija(QString::fromLatin1(b.restriccion));
        b.campo->setEditCatalogoNuevos(true);
        b.campo->setLabel(b.etiqueta);
        // Keys are numbers: a letter or a sign is dropped (the look-up compares numbers).
        connect(b.campo, &sText::KeyPress, this, [](int* ascii) {
            // Codes under 32 pass, so Backspace (8) and Enter (13) still work. '7' (55) is a digit
            // and passes; '-' (45) and 'A' (65) become 0.
            if (*ascii >= 32 && !QChar(*ascii).isDigit()) *ascii = 0;
        });
    }
    // Levels 2 to 4 look up only the rows under the keys of the levels above them.
    for (int n = 2; n <= 4; ++n)
        connect(RtxtNivel[n - 1], &sText::AntesCatalogo, this, [this, n] {
            // Reads the keys at the moment of the look-up, not when the signal is connected, so
            // the condition follows what is typed now. Only the four level keys are filled in this
            // temporary record; registro_.campos is left alone.
            CamposProducto c;
            for (size_t i = 0; i < 4; ++i) c.Nivel[i] = RtxtNivel[i]->CurrentText();
            RtxtNivel[n - 1]->setCatRestriccion(RestriccionNivel(c, n));
        });
}

// Connects each control to its rule. Nearly all handlers begin by testing silencio_: without that,
// the texts MuestraPantalla writes would count as edits, mark the product changed and start a step
// inside another.
void FrmProducto::ConectaCampos()
{
    PreparaBusquedas();
    // Fields whose change marks the product changed.
    QList<sText*> cambian = {RtxtTIP_Clave, RtxtPRD_UnidadCompra, RtxtPRD_UnidadVenta, RtxtPRD_UnidadEXC,
                             RtxtPRD_Factor, RtxtTII_Clave[0], RtxtTII_Clave[1], rtxtTIM_Clave, RtxtAGP_Clave,
                             RtxtPRO_Clave, RtxtPRD_CodigoProveedor, RtxtPRD_CodigoAlterno, RtxtPRD_Ubicacion,
                             TxtPRD_Observaciones, RtxtPRD_Descripcion, RtxtFechaAlta};
    for (sText* t : RtxtNivel) cambian << t;
    for (sText* t : cambian)
        connect(t, &sText::Modificado, this, [this, t] {
            if (silencio_ > 0) return;
            if (registro_.IgnorarEvento) {
                // The mark covers a single change: it is lowered here, so the next edit counts
                // again.
                registro_.IgnorarEvento = false;
                return;
            }
            Paso([this, t] {
                // Finds whether the changed field is a level key. If RtxtNivel[1] changed, n = 2
                // matches and CambiaClaveNivel deals with the levels that depend on it before the
                // product is marked changed. Other fields match no n and are just marked.
                for (int n = 1; n <= 4; ++n)
                    if (t == RtxtNivel[n - 1]) CambiaClaveNivel(registro_.campos, n);
                registro_.MarcaCambio();
            });
        });
    for (sText* t : MaxReoMin) {
        // The limits have a change mark of their own, set directly without a step because nothing
        // else on the screen depends on it.
        connect(t, &sText::Modificado, this, [this] {
            if (silencio_ == 0) registro_.MarcaCambioLimites();
        });
        connect(t, &sText::Validar, this, [this, t](const QVariant&, bool* cancelar) {
            if (silencio_ > 0) return;
            LeePantalla();
            // The position of the field in MaxReoMin: 1 for the reorder point, 2 for the minimum,
            // and 0, the maximum, for what remains.
            const int i = t == MaxReoMin[1] ? 1 : t == MaxReoMin[2] ? 2 : 0;
            if (const auto r = RevisaLimiteProducto(i, registro_.campos)) {
                Error(r->mensaje);
                // The message comes first, then the field goes back to 0 in silence, so the
                // correction is not taken for an edit by the Modificado handler above. The cancel
                // flag then refuses the leave.
                Silencio s(silencio_);
                t->setText(QStringLiteral("0"));
                *cancelar = true;
            }
        });
    }
    // The internal number is not in the list of fields that mark the product changed; a key
    // pressed in it, other than Enter or Esc, marks the limits instead.
    connect(RtxtPRD_Clave, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla != controles::kTeclaEnter && *tecla != controles::kTeclaEsc) registro_.MarcaCambioLimites();
    });
    connect(TxtPRD_Observaciones, &sText::Cambio, this, [this] {
        const QString t = TxtPRD_Observaciones->CurrentText();
        lblObservaciones->setCaption(t.size() >= 76 ? t : QString());
    });

    // The key checks.
    const std::pair<sText*, ClaveProducto> claves[] = {
        {RtxtTIP_Clave, ClaveProducto::Tipo},           {RtxtNivel[0], ClaveProducto::Nivel1},
        {RtxtNivel[1], ClaveProducto::Nivel2},          {RtxtNivel[2], ClaveProducto::Nivel3},
        {RtxtNivel[3], ClaveProducto::Nivel4},          {RtxtPRD_UnidadCompra, ClaveProducto::UnidadCompra},
        {RtxtPRD_UnidadVenta, ClaveProducto::UnidadVenta}, {RtxtTII_Clave[0], ClaveProducto::Impuesto1},
        {RtxtTII_Clave[1], ClaveProducto::Impuesto2},   {rtxtTIM_Clave, ClaveProducto::Moneda},
        {RtxtAGP_Clave, ClaveProducto::Agrupador},      {RtxtPRO_Clave, ClaveProducto::Proveedor}};
    // The field and its key are copied into the handler, so the twelve fields share Revisa and
    // differ only in the ClaveProducto they pass.
    for (const auto& [t, clave] : claves)
        connect(t, &sText::Validar, this,
                [this, t, c = clave](const QVariant&, bool* cancelar) { Revisa(t, c, cancelar); });
    connect(RtxtPRD_Descripcion, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        // Esc may leave the field with the description still empty; any other way out is held
        // until there is text that is more than spaces.
        if (silencio_ > 0 || RtxtPRD_Descripcion->UltimaTecla() == controles::kTeclaEsc) return;
        if (RtxtPRD_Descripcion->CurrentText().trimmed().isEmpty()) {
            Error(QStringLiteral("La DESCRIPCION del PRODUCTO es dato requerido. Favor de verificar su captura..."));
            *cancelar = true;
        }
    });
    // Works without Paso: it reads the screen, lets SaleFactor decide whether the operation
    // options apply and writes back just their enabled state. The options are enabled before the
    // focus is sent to rdoMultiplicar, since a disabled control cannot take it, and the move is
    // deferred because the focus is still leaving this field.
    connect(RtxtPRD_Factor, &sText::Validar, this, [this](const QVariant&, bool*) {
        if (silencio_ > 0 || RtxtPRD_Factor->UltimaTecla() == controles::kTeclaEsc) return;
        LeePantalla();
        const FocoProducto foco = SaleFactor(registro_.campos);
        for (QRadioButton* o : {rdoDividir, rdoMultiplicar, rdoNada}) o->setEnabled(registro_.campos.habilitado.Operaciones);
        if (foco == FocoProducto::Multiplicar) controles::PonFocoAlTerminar(rdoMultiplicar);
    });

    // The code field.
    connect(RtxtPRD_Codigo, &sText::KeyPress, this, [this](int* ascii) {
        // Digits, space, Backspace (8) and Enter (13) pass in both modes. Unaccented letters pass
        // only when EMP_TipoCodigoProducto is false: 'B' is then accepted and otherwise dropped,
        // while '-' and 'ñ' are dropped in both.
        const QChar c(*ascii);
        const bool pasa = c.isDigit() || *ascii == 8 || *ascii == 13 || c == QLatin1Char(' ') ||
                          (!Parametros().EMP_TipoCodigoProducto && c.toLatin1() != 0 &&
                           ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))));
        if (!pasa) *ascii = 0;
    });
    connect(RtxtPRD_Codigo, &sText::KeyDown, this, [this](int* tecla, int) {
        // Both keys open the product search, F3 by key and F2 by description. The key is set to 0
        // before the dialog opens so that it is already consumed when the dialog's own event loop
        // runs.
        if (*tecla == controles::kTeclaF2 || *tecla == controles::kTeclaF3) {
            const bool porClave = *tecla == controles::kTeclaF3;
            *tecla = 0;
            BuscaProducto(porClave);
            return;
        }
        if (*tecla != controles::kTeclaEsc) return;
        // These three settings together are the condition under which Cerrar closes without
        // asking. Leaving one out would bring the question back on Esc.
        registro_.IgnorarEvento = registro_.OmitirValidacion = true;
        registro_.PonHayCambios(false);
        Cerrar();
    });
    connect(RtxtPRD_Codigo, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (silencio_ > 0) return;
        // Paso runs its function before returning, so capturing this local by reference is sound.
        // The field is told to keep the focus only after the step has shown its results.
        bool aceptado = true;
        Paso([this, &aceptado] { aceptado = registro_.SaleCodigo(); });
        if (!aceptado) *cancelar = true;
    });

    // Boxes and options.
    connect(chkPRD_UsaTipo, &QAbstractButton::clicked, this, [this](bool marcado) {
        // The boxes and options listen to clicked, which setChecked does not emit, so writing the
        // record to the screen does not run these rules.
        if (silencio_ > 0) return;
        // The genre rule runs even when the event is to be ignored, because the fields must agree
        // with the box; only the change mark is left out then.
        const bool ignorar = registro_.IgnorarEvento;
        Paso([this, marcado, ignorar] {
            if (ignorar) registro_.IgnorarEvento = false;
            const FocoProducto foco = MarcaTipo(registro_.campos, marcado);
            if (!ignorar) registro_.MarcaCambio();
            Enfoca(foco, 0);
        });
    });
    for (int i = 0; i < 4; ++i)
        connect(chkNivel[i], &QAbstractButton::clicked, this, [this, i](bool marcado) {
            if (silencio_ > 0) return;
            Paso([this, i, marcado] {
                // MarcaNivel either accepts the click, naming the next focus through foco, or
                // returns a refusal with its own message and focus. After a refusal the box may
                // not match the record, and the MuestraPantalla at the end of the step sets it
                // from the record again.
                FocoProducto foco = FocoProducto::Ninguno;
                if (const auto r = MarcaNivel(registro_.campos, i + 1, marcado, &foco)) {
                    Error(r->mensaje);
                    foco = r->foco;
                } else if (!registro_.IgnorarEvento) {
                    registro_.MarcaCambio();
                }
                // Error raises this mark for its message box, so it is lowered here whichever
                // branch ran.
                registro_.IgnorarEvento = false;
                Enfoca(foco, 0);
            });
        });
    // These controls have no rule of their own: a click marks the product changed, unless
    // IgnorarEvento absorbs it.
    for (QAbstractButton* b : QList<QAbstractButton*>{chkACTIVO, rdoDividir, rdoMultiplicar, rdoNada})
        connect(b, &QAbstractButton::clicked, this, [this] {
            if (silencio_ > 0) return;
            if (registro_.IgnorarEvento) {
                registro_.IgnorarEvento = false;
                return;
            }
            Paso([this] { registro_.MarcaCambio(); });
        });
    for (int i = 0; i < 2; ++i)
        connect(OptEsProducto[i], &QAbstractButton::clicked, this, [this, i] {
            if (silencio_ > 0) return;
            // A choice made with the mouse switches the fields without marking the product changed.
            const bool conRaton = ratonEnOpcion_;
            // Lowered as soon as it is read, so a later choice made with the keyboard is not
            // mistaken for one made with the mouse.
            ratonEnOpcion_ = false;
            Paso([this, i, conRaton] {
                AplicaProductoServicio(registro_.campos, i == 0);
                if (!conRaton) registro_.MarcaCambio();
            });
        });
    // Only the first account box exists at this point; Carga connects the others when it creates
    // them.
    ConectaCajaCuenta(txtCuentaContable.first(), 0);
    connect(RtxtPRD_Descripcion, &sText::KeyPress, this, [](int* ascii) {
        if (*ascii == '\'') *ascii = 0;
    });
    connect(RtxtPRD_Descripcion, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == controles::kTeclaEsc || *tecla == kTeclaArriba) registro_.IgnorarEvento = true;
    });
}

// Connects one account box, and must run once per box, or each edit would be handled twice. The
// index is captured by value, so a box has to keep its position in txtCuentaContable.
void FrmProducto::ConectaCajaCuenta(sText* caja, int indice)
{
    connect(caja, &sText::Modificado, this, [this, indice] { CambiaCuenta(indice); });
    // Leaving the last box ends the capture: the toolbar takes the focus.
    connect(caja, &sText::LostFocus, this, [this, caja] {
        // Which box is last is looked up when the focus leaves, as the list grows during Carga.
        // The focus moves from a zero timer, once the change under way has finished, and only if
        // this window is still active and the toolbar does not already hold the focus. With this
        // window as the timer's context, the call is dropped if the window is deleted first.
        if (!enlace_ || silencio_ > 0 || caja != txtCuentaContable.last()) return;
        QTimer::singleShot(0, this, [this] {
            if (QApplication::activeWindow() == window() && BtnBarra1->isVisible() &&
                !BtnBarra1->isAncestorOf(focusWidget()))
                BtnBarra1->setFocus();
        });
    });
    connect(caja, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla != controles::kTeclaF3 || !enlace_) return;
        *tecla = 0;
        BuscaCuenta();
    });
}

// Opens the product search and treats the chosen code as if it had been typed and left. While the
// dialog runs, silencio_ keeps the code field from being checked for losing the focus to it.
void FrmProducto::BuscaProducto(bool porClave)
{
    ui::Localizar dialogo(this);
    dialogo.FldClasiF = porClave;
    dialogo.FldTipoDB = false;
    dialogo.FldEnca = QStringLiteral("Catálogo de PRODUCTOS");
    dialogo.DabaseName = QStringLiteral("GEN_Producto");
    dialogo.FldName = QStringLiteral("PRD_Descripcion");
    dialogo.FldCve = QStringLiteral("GEN_Producto.PRD_Codigo");
    dialogo.FldCveMaxLen = int(Parametros().EMP_SegmentoProducto.size());
    dialogo.FldSCve.clear();
    dialogo.FldFind = 1;
    dialogo.CodigoSalida = 0;
    setCursor(Qt::WaitCursor);
    {
        Silencio s(silencio_);
        registro_.IgnorarEvento = true;
        dialogo.exec();
    }
    dialogo.FldFind = 0;
    unsetCursor();
    const QString elegido = dialogo.CodigoSalida.toString().trimmed();
    // CodigoSalida was set to 0 before the dialog opened, so "0" means that nothing was chosen, as
    // does an empty text. The record on screen is then left as it was.
    if (elegido.isEmpty() || elegido == QStringLiteral("0")) return;
    {
        Silencio s(silencio_);
        RtxtPRD_Codigo->setText(elegido);
    }
    PonFoco(RtxtPRD_Codigo);
    Paso([this] {
        // Both marks are lowered before SaleCodigo because the search raised IgnorarEvento and an
        // earlier visit to the toolbar may have left the other one up; the chosen code has to go
        // through the full check.
        registro_.IgnorarEvento = registro_.OmitirValidacion = false;
        registro_.SaleCodigo();
    });
}

// Looks up an account and spreads it over the boxes. Its accounting context is captured by
// reference in the step, which is sound because Paso finishes before this method returns.
void FrmProducto::BuscaCuenta()
{
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    ui::PeticionCuentas peticion;
    peticion.tipoClave = 1;
    std::optional<QString> elegida;
    {
        Silencio s(silencio_);
        registro_.IgnorarEvento = true;
        elegida = ui::BuscaCuentaContable(this, peticion);
    }
    registro_.IgnorarEvento = false;
    // No value means the search was left without a choice: no box is touched and the product is
    // not marked changed.
    if (!elegida) return;
    Paso([this, &ctx, elegida = *elegida] {
        CamposProducto& c = registro_.campos;
        // Cuenta has one element per box, as LeePantalla has just rebuilt it, so the account is
        // cut into as many pieces as there are boxes. The name is looked up afterwards, from the
        // pieces put together again.
        c.Cuenta = CajasDeCuenta(elegida, int(c.Cuenta.size()));
        c.NombreCuenta = BuscaNombreCuenta(ctx.contable, CuentaDeCajas(ctx.contable, c.Cuenta));
        registro_.MarcaCambio();
        Enfoca(FocoProducto::Cuenta, 0);
    });
}

// ---------------------------------------------------------------------------------------------
// Load

void FrmProducto::Carga()
{
    // Prepares everything that depends on the company's parameters, then loads the record and
    // shows it. Silence covers the whole method, since nearly every line writes to a connected
    // control. The account boxes must be complete before the record loads, because
    // registro_.campos.Cuenta is sized from them.
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    Silencio s(silencio_);
    RtxtPRD_TipoCosteo->LimpiaElementos();
    for (const char* c : kCosteos) RtxtPRD_TipoCosteo->AgregaElemento(QString::fromLatin1(c));
    for (int n = 1; n <= 4; ++n) {
        const bool usa = EmpresaUsaNivel(n);
        // A level not in use disappears whole: title, field, box and description. The controls
        // still exist and still go through LeePantalla and MuestraPantalla.
        for (QWidget* w : {static_cast<QWidget*>(lblTituloNivel[n - 1]), static_cast<QWidget*>(RtxtNivel[n - 1]),
                           static_cast<QWidget*>(chkNivel[n - 1]), static_cast<QWidget*>(lblNivel[n - 1])})
            w->setVisible(usa);
        lblTituloNivel[n - 1]->setCaption(n == 1 ? NombreNivel(n) : NombreNivel(n) + QStringLiteral(":"));
        chkNivel[n - 1]->setCaption(QStringLiteral("Asignar ") + NombreNivel(n));
        RtxtNivel[n - 1]->setHelp(NombreNivel(n) + (n == 1   ? QStringLiteral(" del producto, 1 a 999")
                                                    : n == 2 ? QStringLiteral(" del producto, 1 a 99999.")
                                                             : QStringLiteral(" del producto, 1 a 999.")));
    }
    RtxtPRD_Codigo->setHelp(AyudaCodigoProducto());
    enlace_ = Parametros().EMP_EnlaceContable;
    if (enlace_) {
        const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
        // Without a mask the account boxes cannot be built, so the load stops before the record is
        // read. The marks left here are those Cerrar looks for, so the window can be closed
        // without a question.
        if (mascara.isEmpty()) {
            Mensaje(QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta"));
            registro_.PonHayCambios(false);
            registro_.OmitirValidacion = true;
            registro_.IgnorarEvento = true;
            return;
        }
        int primerTab = 0, siguienteTab = 0;
        CreaCajasNiveles(kTipoCuenta, mascara.trimmed(), txtCuentaContable, nullptr, primerTab, siguienteTab);
        int ancho = 0;
        for (int i = 0; i < int(txtCuentaContable.size()); ++i) {
            sText* caja = txtCuentaContable[i];
            // Box 0 is skipped: ConstruyeDatosAdicionales created it and ConectaCampos already
            // wired it.
            if (i > 0) {
                caja->installEventFilter(this);
                ConectaCajaCuenta(caja, i);
            }
            // Keeps the farthest right edge. With one box at x 0, width 60, and another at x 65,
            // width 40, it goes from 60 to 105, and the container becomes 105 wide.
            ancho = std::max(ancho, caja->x() + caja->width());
        }
        cajasCuenta_->setFixedWidth(ancho);
        registro_.campos.Cuenta.assign(size_t(txtCuentaContable.size()), QString());
    }
    {
        // Lends the accounting context to the record routine for this block only. Carga does by
        // hand what Paso does elsewhere, but without reading the screen first, as there is nothing
        // captured yet.
        const RegistroProducto::ConContable enlace(registro_, ctx);
        registro_.Carga();
    }
    MuestraPantalla();
    if (Parametros().EMP_SegmentoProducto.trimmed().isEmpty()) {
        Mensaje(QStringLiteral("No se han registrado el Tipo de Código(numérico o alfanumérico)ni la mascarilla de "
                               "captura. Favor de llavar a cabo el registro en la opción del Menú Datos "
                               "Generales-Empresas-Parámetros Generales... "),
                Icono::Ninguno, QStringLiteral("MENSAJE DEL SISTEMA"));
        // Carga runs inside the constructor, so the close waits for the event loop. With cerrando_
        // raised, closeEvent accepts it without asking about the record.
        cerrando_ = true;
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // The code can be as long as the company's segment: a segment of 12 characters allows 12.
    RtxtPRD_Codigo->setMaxLength(int(Parametros().EMP_SegmentoProducto.size()));
}

void FrmProducto::AbreConCodigo(const QString& codigo)
{
    Paso([this, codigo] { registro_.AbreConCodigo(codigo); });
}

// ---------------------------------------------------------------------------------------------
// The record and the window

void FrmProducto::LeePantalla()
{
    // The mirror of MuestraPantalla: it overwrites registro_.campos with what the controls hold. A
    // field added to the record has to be added to both methods, or a step will work on an old
    // value or fail to show the new one.
    CamposProducto& c = registro_.campos;
    c.Codigo = RtxtPRD_Codigo->CurrentText();
    c.CodigoOLD = rtxtPRD_CodigoOLD->CurrentText();
    c.Clave = RtxtPRD_Clave->CurrentText();
    c.Descripcion = RtxtPRD_Descripcion->CurrentText();
    c.Observaciones = TxtPRD_Observaciones->CurrentText();
    // Derived from the service button, so the kind counts as product when neither option is
    // checked.
    c.EsProducto = !OptEsProducto[1]->isChecked();
    c.Activo = chkACTIVO->isChecked();
    c.FechaAlta = RtxtFechaAlta->Text().toDate();
    c.UsaTipo = chkPRD_UsaTipo->isChecked();
    c.Tipo = RtxtTIP_Clave->CurrentText();
    c.TipoDescripcion = lblTIP_Descripcion->text();
    for (size_t i = 0; i < 4; ++i) {
        c.UsaNivel[i] = chkNivel[i]->isChecked();
        c.Nivel[i] = RtxtNivel[i]->CurrentText();
        c.NivelDescripcion[i] = lblNivel[i]->text();
    }
    c.UnidadCompra = RtxtPRD_UnidadCompra->CurrentText();
    c.UnidadCompraDescripcion = lblUNI_DescripcionCompra->text();
    c.UnidadVenta = RtxtPRD_UnidadVenta->CurrentText();
    c.UnidadVentaDescripcion = lblUNI_DescripcionVenta->text();
    c.UnidadEXC = RtxtPRD_UnidadEXC->TextoSinFormato();
    c.Factor = RtxtPRD_Factor->TextoSinFormato();
    // Checked in turn, so exactly one value results; with no option checked it is kSinOperacion.
    c.Operacion = rdoDividir->isChecked() ? kDividir : rdoMultiplicar->isChecked() ? kMultiplicar
                                                   : rdoNada->isChecked()          ? kNada
                                                                                   : kSinOperacion;
    for (size_t i = 0; i < 2; ++i) {
        c.Impuesto[i] = RtxtTII_Clave[i]->CurrentText();
        c.ImpuestoDescripcion[i] = lblTII_Descripcion[i]->text();
    }
    c.Moneda = rtxtTIM_Clave->CurrentText();
    c.MonedaDescripcion = lblTIM_Descripcion->text();
    c.Agrupador = RtxtAGP_Clave->CurrentText();
    c.AgrupadorDescripcion = LblAGP_Descripcion->text();
    c.Proveedor = RtxtPRO_Clave->CurrentText();
    c.ProveedorNombre = lblPRO_Nombre->text();
    c.CodigoProveedor = RtxtPRD_CodigoProveedor->CurrentText();
    c.CodigoAlterno = RtxtPRD_CodigoAlterno->CurrentText();
    c.Ubicacion = RtxtPRD_Ubicacion->CurrentText();
    for (size_t i = 0; i < 3; ++i) c.MaxReoMin[i] = MaxReoMin[i]->TextoSinFormato();
    // Rebuilt from the boxes each time, so after this the list has one element per box, in box
    // order.
    c.Cuenta.clear();
    for (sText* caja : txtCuentaContable) c.Cuenta.push_back(caja->CurrentText());
    c.NombreCuenta = lblCuenta->text();
    // The enabled states make the round trip too: the rules switch them in the copy and
    // MuestraPantalla applies them. Reading them first keeps a rule that does not touch a state
    // from changing it on the screen.
    auto& h = c.habilitado;
    h.Tipo = RtxtTIP_Clave->isEnabled();
    for (size_t i = 0; i < 4; ++i) {
        h.Nivel[i] = RtxtNivel[i]->isEnabled();
        h.CajaNivel[i] = chkNivel[i]->isEnabled();
    }
    h.UnidadCompra = RtxtPRD_UnidadCompra->isEnabled();
    h.UnidadVenta = RtxtPRD_UnidadVenta->isEnabled();
    h.UnidadEXC = RtxtPRD_UnidadEXC->isEnabled();
    h.Factor = RtxtPRD_Factor->isEnabled();
    h.Operaciones = rdoMultiplicar->isEnabled();
    h.CodigoProveedor = RtxtPRD_CodigoProveedor->isEnabled();
    h.Ubicacion = RtxtPRD_Ubicacion->isEnabled();
    // isVisibleTo ignores whether the window itself is on screen. isVisible would say false while
    // the window is hidden, and a step run then would lose the marker.
    registro_.MensajeALTA = MensajeALTA->isVisibleTo(this);
    registro_.TotalREG = TextoALargo(TotalREG->text());
}

void FrmProducto::MuestraPantalla(const sText* aceptado)
{
    // Writes the record to every control in silence, so that no handler takes it for the user's
    // work.
    Silencio s(silencio_);
    const CamposProducto& c = registro_.campos;
    // The field whose typed value a check just accepted keeps it pending: writing it would
    // undo the user's edit, and its change (which marks the product changed and empties the
    // levels below a changed one) would never be announced.
    const auto pon = [aceptado](sText* campo, const QVariant& valor) {
        if (campo != aceptado) campo->setText(valor);
    };
    pon(RtxtPRD_Codigo, c.Codigo);
    pon(rtxtPRD_CodigoOLD, c.CodigoOLD);
    pon(RtxtPRD_Clave, c.Clave);
    pon(RtxtPRD_Descripcion, c.Descripcion);
    pon(TxtPRD_Observaciones, c.Observaciones);
    lblObservaciones->setCaption(c.Observaciones.size() > 75 ? c.Observaciones : QString());
    // Checking one option is enough: their button group unchecks the other.
    OptEsProducto[c.EsProducto ? 0 : 1]->setChecked(true);
    chkACTIVO->setChecked(c.Activo);
    pon(RtxtFechaAlta, c.FechaAlta);
    chkPRD_UsaTipo->setChecked(c.UsaTipo);
    pon(RtxtTIP_Clave, c.Tipo);
    lblTIP_Descripcion->setCaption(c.TipoDescripcion);
    for (size_t i = 0; i < 4; ++i) {
        chkNivel[i]->setChecked(c.UsaNivel[i]);
        pon(RtxtNivel[i], c.Nivel[i]);
        lblNivel[i]->setCaption(c.NivelDescripcion[i]);
    }
    pon(RtxtPRD_UnidadCompra, c.UnidadCompra);
    lblUNI_DescripcionCompra->setCaption(c.UnidadCompraDescripcion);
    pon(RtxtPRD_UnidadVenta, c.UnidadVenta);
    lblUNI_DescripcionVenta->setCaption(c.UnidadVentaDescripcion);
    pon(RtxtPRD_UnidadEXC, c.UnidadEXC);
    pon(RtxtPRD_Factor, c.Factor);
    rdoDividir->setChecked(c.Operacion == kDividir);
    rdoMultiplicar->setChecked(c.Operacion == kMultiplicar);
    rdoNada->setChecked(c.Operacion == kNada);
    RtxtPRD_TipoCosteo->setSeleccion(c.TipoCosteo);
    // A service without a costing text shows the field blank. The call goes to QLineEdit's own
    // setText, past the field's version, and has to follow setSeleccion, which would otherwise
    // fill the text again.
    if (c.TextoCosteo.isEmpty() && !c.EsProducto) RtxtPRD_TipoCosteo->QLineEdit::setText(QString());
    for (size_t i = 0; i < 2; ++i) {
        pon(RtxtTII_Clave[i], c.Impuesto[i]);
        lblTII_Descripcion[i]->setCaption(c.ImpuestoDescripcion[i]);
    }
    pon(rtxtTIM_Clave, c.Moneda);
    lblTIM_Descripcion->setCaption(c.MonedaDescripcion);
    pon(RtxtAGP_Clave, c.Agrupador);
    LblAGP_Descripcion->setCaption(c.AgrupadorDescripcion);
    pon(RtxtPRO_Clave, c.Proveedor);
    lblPRO_Nombre->setCaption(c.ProveedorNombre);
    pon(RtxtPRD_CodigoProveedor, c.CodigoProveedor);
    pon(RtxtPRD_CodigoAlterno, c.CodigoAlterno);
    pon(RtxtPRD_Ubicacion, c.Ubicacion);
    // The limits are written without pon because Revisa, the caller that passes an accepted field,
    // handles key fields and not limits.
    for (size_t i = 0; i < 3; ++i) MaxReoMin[i]->setText(c.MaxReoMin[i]);
    for (int i = 0; i < int(txtCuentaContable.size()); ++i)
        pon(txtCuentaContable[i], size_t(i) < c.Cuenta.size() ? c.Cuenta[size_t(i)] : QString());
    lblCuenta->setCaption(c.NombreCuenta);
    const auto& h = c.habilitado;
    RtxtTIP_Clave->setEnabled(h.Tipo);
    for (size_t i = 0; i < 4; ++i) {
        RtxtNivel[i]->setEnabled(h.Nivel[i]);
        chkNivel[i]->setEnabled(h.CajaNivel[i]);
    }
    RtxtPRD_UnidadCompra->setEnabled(h.UnidadCompra);
    RtxtPRD_UnidadVenta->setEnabled(h.UnidadVenta);
    RtxtPRD_UnidadEXC->setEnabled(h.UnidadEXC);
    RtxtPRD_Factor->setEnabled(h.Factor);
    lblFactor->setEnabled(h.Factor);
    for (QRadioButton* o : {rdoDividir, rdoMultiplicar, rdoNada}) o->setEnabled(h.Operaciones);
    RtxtPRD_CodigoProveedor->setEnabled(h.CodigoProveedor);
    RtxtPRD_Ubicacion->setEnabled(h.Ubicacion);
    MensajeALTA->setVisible(registro_.MensajeALTA);
    TotalREG->setCaption(QString::number(registro_.TotalREG));
}

void FrmProducto::Paso(const std::function<void()>& paso)
{
    // One step of the window is one piece of work: the record routine runs on its context.
    ContextoSesion ctx;
    // The accounting side is opened only when the company links to it; the step otherwise runs on
    // the session context alone.
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    // Declared after ctx and so destroyed before it: the record routine lets go of the context
    // while it is still alive.
    const RegistroProducto::ConContable enlace(registro_, ctx);
    LeePantalla();
    // Clears an earlier request, so that the focus moves at the end only if this step asks for it.
    focoPedido_ = FocoProducto::Ninguno;
    {
        // Silence lasts just while the routine runs, message boxes included. It has ended when
        // AplicaFoco moves the focus, so entering the new field has its normal effects in
        // eventFilter.
        Silencio s(silencio_);
        paso();
    }
    MuestraPantalla();
    AplicaFoco();
}

void FrmProducto::AplicaFoco()
{
    // The request is copied and cleared before the focus moves, because that move can set off a
    // leave check and with it another step that makes its own request.
    const FocoProducto f = focoPedido_;
    focoPedido_ = FocoProducto::Ninguno;
    if (f == FocoProducto::Cuenta) {
        // The account has several boxes, so it is addressed by the index given to Enfoca; an index
        // outside the list moves nothing.
        if (indiceFoco_ >= 0 && indiceFoco_ < int(txtCuentaContable.size())) PonFoco(txtCuentaContable[indiceFoco_]);
        return;
    }
    if (QWidget* w = ControlDe(f)) PonFoco(w);
}

QWidget* FrmProducto::ControlDe(FocoProducto foco) const
{
    // Gives nullptr for Ninguno, which AplicaFoco takes as leaving the focus where it is. The
    // cases for levels and limits must follow the index order of RtxtNivel and MaxReoMin.
    switch (foco) {
    case FocoProducto::Codigo: return RtxtPRD_Codigo;
    case FocoProducto::Barra: return BtnBarra1;
    case FocoProducto::Descripcion: return RtxtPRD_Descripcion;
    case FocoProducto::Tipo: return RtxtTIP_Clave;
    case FocoProducto::Nivel1: return RtxtNivel[0];
    case FocoProducto::Nivel2: return RtxtNivel[1];
    case FocoProducto::Nivel3: return RtxtNivel[2];
    case FocoProducto::Nivel4: return RtxtNivel[3];
    case FocoProducto::UnidadCompra: return RtxtPRD_UnidadCompra;
    case FocoProducto::UnidadVenta: return RtxtPRD_UnidadVenta;
    case FocoProducto::Impuesto1: return RtxtTII_Clave[0];
    case FocoProducto::Impuesto2: return RtxtTII_Clave[1];
    case FocoProducto::Moneda: return rtxtTIM_Clave;
    case FocoProducto::Agrupador: return RtxtAGP_Clave;
    case FocoProducto::Proveedor: return RtxtPRO_Clave;
    case FocoProducto::Multiplicar: return rdoMultiplicar;
    case FocoProducto::Maximo: return MaxReoMin[0];
    case FocoProducto::Reorden: return MaxReoMin[1];
    case FocoProducto::Minimo: return MaxReoMin[2];
    case FocoProducto::Cuenta: return txtCuentaContable.value(0);
    case FocoProducto::Ninguno: break;
    }
    return nullptr;
}

void FrmProducto::EscribeBarra(BotonBarra boton, bool habilitado)
{
    BtnBarra1->EscribeUp(boton, habilitado);
}

void FrmProducto::EscribeViCANCELAR(bool valor) { BtnBarra1->setViCANCELAR(valor); }
void FrmProducto::EscribeBtnDEFAULT(int boton) { BtnBarra1->setBtnDEFAULT(boton); }
void FrmProducto::Enfoca(FocoProducto foco, int indice)
{
    // Only notes the request; AplicaFoco acts on it when the step has shown its results, because a
    // field the step enables cannot take the focus before then. If a step asks twice, the last
    // request counts.
    focoPedido_ = foco;
    indiceFoco_ = indice;
}

void FrmProducto::Error(const QString& texto)
{
    // The box takes the focus from the field, and silence stops that from starting another check.
    // IgnorarEvento stays up on return; Revisa and the level boxes lower it themselves.
    Silencio s(silencio_);
    registro_.IgnorarEvento = true;
    Mensaje(texto, Icono::Critico, QStringLiteral("ERROR"));
}

// The leave check shared by the key fields: reads the screen, has RevisaClaveProducto judge the
// key and shows what it changed. It does not go through Paso, because the field just accepted must
// be left out of the writing.
void FrmProducto::Revisa(sText* texto, ClaveProducto campo, bool* cancelar)
{
    if (silencio_ > 0) return;
    // Leave checks are skipped once after the toolbar was entered or a message moved the focus.
    if (registro_.OmitirValidacion || registro_.IgnorarEvento) {
        registro_.OmitirValidacion = registro_.IgnorarEvento = false;
        return;
    }
    LeePantalla();
    const auto rechazo = RevisaClaveProducto(con_, campo, registro_.campos);
    // A refusal may come without a message; it still holds the focus in the field, but no box is
    // shown.
    if (rechazo && !rechazo->mensaje.isEmpty()) Error(rechazo->mensaje);
    registro_.IgnorarEvento = false;
    // The check's emptied keys and descriptions are shown; the typed text of a refused key
    // stays where the rule keeps it.
    MuestraPantalla(rechazo ? nullptr : texto);
    if (rechazo) *cancelar = true;
}

void FrmProducto::CambiaCuenta(int indice)
{
    // Handles an edit in one account box. Without the accounting link the text is just marked as a
    // change; with it, CambiaCajaCuentaProducto works on the boxes and says what to show, where to
    // go and whether to mark the change.
    if (silencio_ > 0) return;
    if (!enlace_) {
        Paso([this] { registro_.MarcaCambio(); });
        return;
    }
    Paso([this, indice] {
        ContextoSesion ctx;
        ctx.AbreContable();
        const CambioCuenta r = CambiaCajaCuentaProducto(ctx.contable, registro_.campos, indice);
        if (!r.mensaje.isEmpty()) Mensaje(r.mensaje, Icono::Informacion);
        // A negative index means that the focus stays where it is; 0 or more is the box to go to.
        if (r.foco >= 0) Enfoca(FocoProducto::Cuenta, r.foco);
        if (r.marcar) registro_.MarcaCambio();
    });
}

void FrmProducto::Cerrar()
{
    bool cerrar = false;
    // True after Esc in the code field, which raises both marks and lowers the change flag, and
    // after a load that found no account mask. In other cases Cierra decides, inside a step.
    if (registro_.IgnorarEvento && registro_.OmitirValidacion && !registro_.HayCambios()) {
        cerrar = true;  // Esc in the code field: no question
    } else {
        Paso([this, &cerrar] { cerrar = registro_.Cierra(); });
    }
    if (!cerrar) return;
    // Raised before close() so that closeEvent does not ask a second time.
    cerrando_ = true;
    close();
}

void FrmProducto::closeEvent(QCloseEvent* e)
{
    // Reached without cerrando_ when the close did not come through Cerrar, as with the window's
    // own close button. Cierra is then asked here, and if it declines, the event is ignored and
    // the window stays open with its record.
    if (!cerrando_) {
        bool cerrar = false;
        Paso([this, &cerrar] { cerrar = registro_.Cierra(); });
        if (!cerrar) {
            e->ignore();
            return;
        }
    }
    controles::MuestraAyuda(QString());
    e->accept();
}

bool FrmProducto::eventFilter(QObject* o, QEvent* e)
{
    // Noted at the press, which comes before the click that reads it in the handler of
    // OptEsProducto.
    if (e->type() == QEvent::MouseButtonPress && (o == OptEsProducto[0] || o == OptEsProducto[1]))
        ratonEnOpcion_ = true;
    // Enter in a field moves on to the next one as Tab does (its value is checked on the way out,
    // and a refused one keeps the focus), so the next text typed goes to the next field.
    if (e->type() == QEvent::KeyPress && qobject_cast<sText*>(o)) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The Enter of the numeric keypad carries KeypadModifier, so that modifier is let through;
        // Shift or Ctrl with Enter goes on to the field untouched.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
            int tecla = controles::kTeclaEnter;
            TeclaNavegacion(tecla);
            return true;
        }
    }
    if (auto* opcion = qobject_cast<QRadioButton*>(o)) {
        if (e->type() == QEvent::KeyPress) {
            // Only Esc and Enter are translated. Any other key gives 0 and continues, so the
            // arrows and the space bar still work on the options.
            int tecla = static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape ? controles::kTeclaEsc
                        : static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter
                            ? controles::kTeclaEnter
                            : 0;
            if (tecla != 0) {
                TeclaNavegacion(tecla);
                return true;
            }
        }
        if (e->type() == QEvent::FocusIn) {
            Fondo(opcion, kVerde);
            controles::MuestraAyuda(QString());
        } else if (e->type() == QEvent::FocusOut) {
            Fondo(opcion, kGrisClaro);
            controles::MuestraAyuda(QString());
        }
    }
    if (e->type() == QEvent::FocusIn && silencio_ == 0) {
        // Entering the code field starts a new capture: a flag left from the load or from a
        // visit to the toolbar does not swallow its leave check.
        if (o == RtxtPRD_Codigo) registro_.IgnorarEvento = registro_.OmitirValidacion = false;
        // Offers 1 when the field reads as 0 on entry. It is written in silence, so merely passing
        // through the field does not mark the product changed.
        if (o == RtxtPRD_UnidadEXC && Val(RtxtPRD_UnidadEXC->TextoSinFormato()) == 0) {
            Silencio s(silencio_);
            RtxtPRD_UnidadEXC->setText(QStringLiteral("1"));
        } else if (o == RtxtPRD_UnidadVenta && Val(RtxtPRD_UnidadVenta->CurrentText()) < 1) {
            // A sale unit below 1 takes the purchase unit: with 5 for entries and 0 for sales,
            // entering the field puts 5 there.
            Silencio s(silencio_);
            RtxtPRD_UnidadVenta->setText(RtxtPRD_UnidadCompra->CurrentText());
            // The same unit: its name with it.
            lblUNI_DescripcionVenta->setCaption(lblUNI_DescripcionCompra->text());
        }
    }
    // Entering a field is only observed: the event goes on, so the control still receives its
    // focus.
    return QWidget::eventFilter(o, e);
}

// Opens the product window, or gets the one AbreForma returns, and loads the code in it. The
// result is null when AbreForma gives no FrmProducto, and the caller has to check for that.
FrmProducto* AbreProductoConCodigo(const QString& codigo)
{
    auto* forma = qobject_cast<FrmProducto*>(AbreForma(QStringLiteral("frmPRODUCTO")));
    if (forma) forma->AbreConCodigo(codigo);
    return forma;
}

}  // namespace provexa
