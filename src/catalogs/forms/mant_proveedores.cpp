/*
 * Lets the user browse, enter, change and delete suppliers in one window whose fields are built by
 * code. Most actions pass through Maneja, which copies the fields into registro_.campos, lets
 * registro_ act on that record and copies the result back to the fields. Silencio guards surround
 * the writes and message boxes of the program itself, and the field handlers leave early when
 * IgnorarEvento() says so. Guarda reports a refused or failed save through GuardadoRechazado,
 * which the step that asked for the save must read and clear. Building, connecting and loading
 * have to run in that order, since each relies on the widgets made before it.
 */
#include "catalogs/forms/mant_proveedores.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "catalogs/forms/catalogo_proveedores.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/forms/teclado.h"
#include "core/identidad.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/foco_diferido.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/activacion_ventana.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/busca_cuenta_contable.h"
#include "ui/forms/localizar.h"
#include "ui/forms/rm_frame.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa {

using controles::sFrame;
using controles::sLabel;
using controles::sText;
using ui::BotonBarra;

using ui::Campo;
using ui::Etiqueta;
using ui::Fondo;
using ui::Opcion;
using ui::Par;
using ui::Rotulo;
using ui::Silencio;
using ui::kGrisClaro;
using ui::kVerde;

namespace {

// Colours of the window's fields and tabs.
const QColor kCianClaro(0xC0, 0xFF, 0xFF);
// First gradient colour of the tab on show. The inactive colour below is the first colour of the
// other tabs and also the fixed second colour of all three, so only the active tab shows a
// gradient.
const QColor kPestanaActiva(0x80, 0x80, 0xFF);
const QColor kPestanaInactiva(0x23, 0x23, 0xC8);



// An option group with nothing chosen.
void SinEleccion(QButtonGroup* grupo)
{
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted
    // while the marks are cleared and put back afterwards.
    grupo->setExclusive(false);
    for (QAbstractButton* b : grupo->buttons()) b->setChecked(false);
    grupo->setExclusive(true);
}

// An id for which the group has no button clears the group, so a supplier stored without a choice
// does not keep the mark of the supplier shown before.
void Elige(QButtonGroup* grupo, int id)
{
    if (QAbstractButton* b = grupo->button(id)) b->setChecked(true);
    else SinEleccion(grupo);
}

}  // namespace

// Members are initialised in the order of their declaration, so con_ must stay declared ahead of
// registro_, which is built from it. The connection is the one in gConexion when the window opens;
// the queries of this window run on con_ from then on.
MantProveedores::MantProveedores(QWidget* padre) : QWidget(padre), con_(gConexion), registro_(con_, *this)
{
    setObjectName(QStringLiteral("MantProveedores"));
    setWindowTitle(QStringLiteral("Mantenimiento a Proveedores"));
    // Qt deletes the window once a close is accepted, so a pointer to it kept elsewhere does not
    // outlive the closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // ConectaCampos uses the field pointers and cajas_[0], all created by ConstruyeVentana. Carga
    // comes last because it fills the fields and, with the accounting link, connects by itself the
    // account boxes it adds.
    ConstruyeVentana();
    ConectaCampos();
    Carga();
    // Each time the user comes to the window from another one; the window's own message boxes
    // give the activation back without it.
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas, [this](bool activa) {
        // cerrada_ is set by Activacion once it has scheduled the closing. Without this test a
        // second activation before the timer fires would show the same message again.
        if (activa && !cerrada_) Activacion();
    });
}

MantProveedores::~MantProveedores()
{
    // The fields go after this destructor, and the focus moves as they go: what the application
    // tells then must not reach this window, no longer whole.
    disconnect(qApp, nullptr, this, nullptr);
    // The help line may still hold the text of one of this window's fields, which would otherwise
    // stay on show after the window is gone.
    controles::MuestraAyuda(QString());
}

// The qualified name reaches the free function of the namespace; without it the name would resolve
// to this member, which would call itself without end.
bool MantProveedores::VerificaRFC(QString& texto) { return provexa::VerificaRFC(texto); }

// ---------------------------------------------------------------------------------------------
// Building the window

void MantProveedores::ConstruyeVentana()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos_proveedor::kTituloVentana);
    raiz->addWidget(NewSkin1);
    raiz->addLayout(ConstruyeCabeza());
    raiz->addLayout(ConstruyePestanas());

    // Created before the pages because the page builders use it as their parent.
    paginas = new QStackedWidget(this);
    raiz->addWidget(paginas, 1);
    // The order of these three calls fixes the stack indexes 0, 1 and 2. MuestraPagina selects by
    // them, and Guarda asks widget(1) whether a refused field is on the payments page.
    paginas->addWidget(ConstruyePaginaGeneral());
    paginas->addWidget(ConstruyePaginaPagos());
    paginas->addWidget(new QWidget(paginas));  // product families: no page of its own

    BtnBarra1 = new ui::BtnBarra(this);
    BtnBarra1->setObjectName(QStringLiteral("BtnBarra1"));
    BtnBarra1->setMinimumHeight(44);
    BtnBarra1->installEventFilter(this);
    raiz->addWidget(BtnBarra1);
    // Must come after the toolbar, the key field and its search button exist, since it connects
    // signals of the toolbar and of that button.
    ConectaBarra();

    MuestraPagina(1);
    resize(820, 600);
}

// Key, kind and count.
QHBoxLayout* MantProveedores::ConstruyeCabeza()
{
    auto* cabeza = new QHBoxLayout;
    cabeza->addWidget(Rotulo(this, QStringLiteral("Clave")));
    txtClave = Campo(this, QStringLiteral("txtClave"), sText::Catalogo, QStringLiteral("Indique la clave del Proveedor 1-99999."),
                     5, this);
    // The key is looked up in GEN_Proveedor by PRO_Clave, with key 0 left out by the fixed
    // restriction. Other parts of the window agree with this: a key that reads as 0 means that no
    // supplier is being worked on.
    txtClave->setCatalogo(QStringLiteral("GEN_Proveedor"));
    txtClave->setAdoCampo(QStringLiteral("PRO_Clave"));
    txtClave->setCatRestriccionFija(QStringLiteral("PRO_CLAVE <> 0"));
    txtClave->setEditCatalogoNuevos(true);
    txtClave->setMaximumWidth(80);
    cabeza->addWidget(txtClave);
    btnPROVEEDOR = new ui::BotonMultiEstilo(this);
    btnPROVEEDOR->setObjectName(QStringLiteral("btnPROVEEDOR"));
    btnPROVEEDOR->setCaption(QStringLiteral("..."));
    btnPROVEEDOR->setFixedSize(28, 24);
    cabeza->addWidget(btnPROVEEDOR);
    cabeza->addSpacing(12);
    optLocal = Opcion(QStringLiteral("Local"), QStringLiteral("optLocal"), this);
    optNacional = Opcion(QStringLiteral("Nacional"), QStringLiteral("optNacional"), this);
    optExtranjero = Opcion(QStringLiteral("Extranjero"), QStringLiteral("optExtranjero"), this);
    grupoTipo = new QButtonGroup(this);
    // These ids are the values LeePantalla puts in OpcionTipo and Elige looks up again, so
    // changing one changes the meaning of stored suppliers. They must be above 0, because
    // LeePantalla takes anything else as no choice.
    grupoTipo->addButton(optLocal, kLocal);
    grupoTipo->addButton(optNacional, kNacional);
    grupoTipo->addButton(optExtranjero, kExtranjero);
    for (QRadioButton* o : {optLocal, optNacional, optExtranjero}) {
        Fondo(o, kGrisClaro);
        // eventFilter colours the option that has the focus and turns its navigation keys into
        // moves between fields.
        o->installEventFilter(this);
        cabeza->addWidget(o);
    }
    cabeza->addStretch();
    MensajeALTA = Etiqueta(this, QStringLiteral("MensajeALTA"), textos_proveedor::kMensajeAlta);
    MensajeALTA->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    // The visibility of this label doubles as the window's mark for a new supplier: LeePantalla,
    // Guarda, Otro, Cancelar and others ask isVisibleTo(this). Showing or hiding it therefore
    // changes what those steps do, not just the look.
    MensajeALTA->setVisible(false);
    cabeza->addWidget(MensajeALTA);
    cabeza->addWidget(Rotulo(this, QStringLiteral("Registros:")));
    TOTALREG = Etiqueta(this, QStringLiteral("TOTALREG"), QStringLiteral("0"));
    cabeza->addWidget(TOTALREG);
    return cabeza;
}

// The three tab frames.
QHBoxLayout* MantProveedores::ConstruyePestanas()
{
    auto* pestanas = new QHBoxLayout;
    const char* const titulos[] = {"Datos Generales", "Políticas de pagos/descuentos", "Familias de Productos"};
    // Tabs count from 0 and pages from 1, so a click on BTNX(0) opens page 1. The index is
    // captured by value, since the loop variable is gone when the click comes.
    for (int i = 0; i < 3; ++i) {
        BTNX[i] = new ui::RmFrame(this);
        BTNX[i]->setObjectName(QStringLiteral("BTNX(%1)").arg(i));
        BTNX[i]->setCaption(QString::fromUtf8(titulos[i]));
        BTNX[i]->setForeColor(Qt::white);
        BTNX[i]->setBackgroundType(1);
        BTNX[i]->setGradientColor2(kPestanaInactiva);
        BTNX[i]->setFixedHeight(24);
        BTNX[i]->setCursor(Qt::PointingHandCursor);
        connect(BTNX[i], &ui::RmFrame::Click, this, [this, i] { MuestraPagina(i + 1); });
        pestanas->addWidget(BTNX[i]);
    }
    return pestanas;
}

// The builders share one grid and hand the next free row along: the address takes rows 0 to 3 and
// returns 4, the tax and bank data take rows 4 to 8 and return 9, and the account boxes go in row
// 9. A row added to one block moves the later ones by itself.
QWidget* MantProveedores::ConstruyePaginaGeneral()
{
    auto* general = new QWidget(paginas);
    general->setObjectName(QStringLiteral("FraGeneral"));
    auto* colGeneral = new QVBoxLayout(general);
    colGeneral->setContentsMargins(0, 0, 0, 0);
    auto* proveedor = new sFrame(QStringLiteral("DATOS DEL PROVEEDOR"), general, QStringLiteral("FraProveedor"));
    auto* g = RejillaDeDatos(proveedor);
    int fila = ConstruyeDomicilio(proveedor, g);
    fila = ConstruyeDatosFiscales(proveedor, g, fila);
    ConstruyeCajasCuenta(proveedor, g, fila);
    colGeneral->addWidget(proveedor);
    colGeneral->addWidget(ConstruyeContacto(general));
    colGeneral->addStretch();
    return general;
}

// The grid of a frame of fields on the general page.
QGridLayout* MantProveedores::RejillaDeDatos(QWidget* marco)
{
    auto* g = new QGridLayout(marco);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    return g;
}

// The supplier's name and address, from the grid's first row; returns the next row.
int MantProveedores::ConstruyeDomicilio(QWidget* marco, QGridLayout* g)
{
    int fila = 0;
    // The pairs of a row start at columns 0, 2 and 4, and the row advances on the call that
    // carries fila++. A field added to a row has to be placed before that call, or it lands one
    // row lower.
    txtNombre = Campo(marco, QStringLiteral("txtNombre"), sText::Texto,
                      QStringLiteral("Indique el nombre del proveedor, hasta 100 caracteres."), 100, this);
    Par(g, fila++, 0, QStringLiteral("Nombre"), txtNombre, 5);
    txtCalle = Campo(marco, QStringLiteral("txtCalle"), sText::Texto,
                     QStringLiteral("Indique el nombre de la calle donde tiene su domicilio el proveedor"), 100, this);
    Par(g, fila, 0, QStringLiteral("Calle"), txtCalle);
    txtNumExterior = Campo(marco, QStringLiteral("txtNumExterior"), sText::Texto,
                           QStringLiteral("Indique el número exterior del domicilio"), 20, this);
    Par(g, fila, 2, QStringLiteral("No.Exterior"), txtNumExterior);
    txtNumInterior = Campo(marco, QStringLiteral("txtNumInterior"), sText::Texto,
                           QStringLiteral("Indique el número interior del domicilio"), 20, this);
    Par(g, fila++, 4, QStringLiteral("No.Interior"), txtNumInterior);
    txtColonia = Campo(marco, QStringLiteral("txtColonia"), sText::Texto, QStringLiteral("Indique el nombre de la colonia."),
                       60, this);
    Par(g, fila, 0, QStringLiteral("Colonia"), txtColonia);
    txtCiudad = Campo(marco, QStringLiteral("txtCiudad"), sText::Texto,
                      QStringLiteral("Indique el nombre de la ciudad donde tiene el domicilio el proveedor"), 60, this);
    Par(g, fila, 2, QStringLiteral("Ciudad"), txtCiudad);
    txtMunicipio = Campo(marco, QStringLiteral("txtMunicipio"), sText::Texto,
                         QStringLiteral("Indique el nombre del municipio"), 60, this);
    Par(g, fila++, 4, QStringLiteral("Municipio"), txtMunicipio);
    // The list is empty here; LlenaListas fills it from GEN_Estado during Carga, with each state's
    // key attached to its entry.
    txtEstado = Campo(marco, QStringLiteral("txtEstado"), sText::ListaFija, {}, 0, this);
    Par(g, fila, 0, QStringLiteral("Estado"), txtEstado);
    txtPais = Campo(marco, QStringLiteral("txtPais"), sText::Texto, QStringLiteral("Indique el país donde radica el proveedor"),
                    50, this);
    Par(g, fila, 2, QStringLiteral("País"), txtPais);
    txtCodigoPostal = Campo(marco, QStringLiteral("txtCodigoPostal"), sText::Numero,
                            QStringLiteral("Indique el código postal."), 10, this);
    txtCodigoPostal->setAlineacion(0);
    Par(g, fila++, 4, QStringLiteral("C.P."), txtCodigoPostal);
    return fila;
}

// Phones, taxpayer data, kind, currency and bank, from the given row; returns the next row.
int MantProveedores::ConstruyeDatosFiscales(QWidget* marco, QGridLayout* g, int fila)
{
    txtTelefono = Campo(marco, QStringLiteral("txtTelefono"), sText::Texto,
                        QStringLiteral("Indique el número(s) teleofónico del proveedor"), 50, this);
    Par(g, fila, 0, QStringLiteral("Teléfono"), txtTelefono);
    txtFax = Campo(marco, QStringLiteral("txtFax"), sText::Texto, QStringLiteral("Indique el número de fax del proveedor"),
                   30, this);
    Par(g, fila, 2, QStringLiteral("Fax"), txtFax);
    txtCorreo = Campo(marco, QStringLiteral("txtCorreo"), sText::Texto,
                      QStringLiteral("Indique el nombre del correo electrónico del proveedor"), 100, this);
    Par(g, fila++, 4, QStringLiteral("Correo"), txtCorreo);
    txtWeb = Campo(marco, QStringLiteral("txtWeb"), sText::Texto,
                   QStringLiteral("Indique el nombre de la página de internet que tiene el proveedor"), 100, this);
    Par(g, fila, 0, QStringLiteral("Pág. Web"), txtWeb);
    txtRFC = Campo(marco, QStringLiteral("txtRFC"), sText::RFC, QStringLiteral("Indique el R.F.C. Ejemplo: GODE561231GR8"), 0,
                   this);
    txtRFC->setMaxLength(20);  // room for the dashes the check removes
    Par(g, fila, 2, QStringLiteral("R.F.C."), txtRFC);
    txtCURP = Campo(marco, QStringLiteral("txtCURP"), sText::CURP, QStringLiteral("Indique la C.U.R.P."), 0, this);
    Par(g, fila++, 4, QStringLiteral("C.U.R.P."), txtCURP);
    // This list and the group list beside it get their entries in LlenaListas, and the record
    // keeps their positions, not their texts.
    txtTipo = Campo(marco, QStringLiteral("txtTipo"), sText::ListaFija, {}, 0, this);
    Par(g, fila, 0, QStringLiteral("Tipo"), txtTipo);
    txtGrupo = Campo(marco, QStringLiteral("txtGrupo"), sText::ListaFija, {}, 0, this);
    Par(g, fila, 2, QStringLiteral("Grupo"), txtGrupo);
    txtFechaAlta = Campo(marco, QStringLiteral("txtFechaAlta"), sText::Fecha,
                         QStringLiteral("Indique la fecha de ALTA del proveedor"), 0, this);
    Par(g, fila++, 4, QStringLiteral("Fecha Alta"), txtFechaAlta);
    txtMoneda = Campo(marco, QStringLiteral("txtMoneda"), sText::Catalogo,
                      QStringLiteral("Indique el tipo de moneda que utiliza el proveedor"), 3, this);
    // Key 0 is left out here as well, in line with MonedasDisponibles, which does not count it,
    // and with RevisaSalida, which refuses it.
    txtMoneda->setCatalogo(QStringLiteral("GEN_TipoMoneda"));
    txtMoneda->setAdoCampo(QStringLiteral("TIM_Clave"));
    txtMoneda->setCatRestriccionFija(QStringLiteral("TIM_Clave <> 0"));
    Par(g, fila, 0, QStringLiteral("Moneda"), txtMoneda);
    // Shows the description of the currency key. RevisaSalida writes it when a valid currency is
    // left, and LeePantalla carries it into registro_ so that it survives the next redraw.
    Label2 = Etiqueta(marco, QStringLiteral("Label2"));
    g->addWidget(Label2, fila, 2, 1, 2);
    // Keeps the key of the chosen state as text. It is hidden and has no place in the grid, so it
    // takes no room on the page.
    Label3 = Etiqueta(marco, QStringLiteral("Label3"));
    Label3->setVisible(false);
    txtClabeBancaria = Campo(marco, QStringLiteral("txtClabeBancaria"), sText::Texto,
                             QStringLiteral("Número de Identificación de la cuenta bancaria del proveedor, comunmente "
                                            "otorgada por el banco."),
                             30, this);
    Par(g, fila++, 4, QStringLiteral("Clabe Bancaria"), txtClabeBancaria);
    txtBanco = Campo(marco, QStringLiteral("txtBanco"), sText::Texto,
                     QStringLiteral("Nombre de la Institutción bancaria donde tiene su cuenta el Proveedor."), 60, this);
    Par(g, fila, 0, QStringLiteral("Banco"), txtBanco);
    txtSucursal = Campo(marco, QStringLiteral("txtSucursal"), sText::Texto,
                        QStringLiteral("Sucursal Bancaria donde radica la cuenta bancaria del proveedor."), 50, this);
    Par(g, fila++, 2, QStringLiteral("Sucursal"), txtSucursal);
    return fila;
}

// The account boxes: one free-text box, or one box per account level with the accounting link
// (placed side by side from the first).
void MantProveedores::ConstruyeCajasCuenta(QWidget* marco, QGridLayout* g, int fila)
{
    // The boxes are placed by coordinates inside a holder that has no layout. Such a widget tells
    // the grid no size of its own, hence the fixed size, which Carga widens once the boxes of the
    // levels exist.
    cajasCuenta_ = new QWidget(marco);
    cajasCuenta_->setObjectName(QStringLiteral("cajasCuenta"));
    txtCuentaContable = Campo(cajasCuenta_, QStringLiteral("txtCuentaContable(0)"), sText::Texto, {}, 50, this);
    txtCuentaContable->setGeometry(0, 0, 220, txtCuentaContable->sizeHint().height());
    cajasCuenta_->setFixedSize(220, txtCuentaContable->height());
    // The free-text box is the first entry, so without the accounting link the list has just this
    // one box. The index in this list is the account level counted from 0, which CambiaCajaCuenta
    // relies on.
    cajas_ = {txtCuentaContable};
    Par(g, fila, 0, QStringLiteral("Cuenta Contable"), cajasCuenta_);
    lblCuenta = Etiqueta(marco, QStringLiteral("lblCuenta"));
    g->addWidget(lblCuenta, fila, 2, 1, 4);
}

// The contact's fields count as changes like the others, but RevisaSalida has no rule for them, in
// keeping with the legend that they are not required. The state is typed text here, whereas the
// supplier's own is chosen from a list and kept by key.
sFrame* MantProveedores::ConstruyeContacto(QWidget* general)
{
    auto* contacto = new sFrame(QStringLiteral("DATOS DEL CONTACTO"), general, QStringLiteral("FraContacto"));
    auto* gc = RejillaDeDatos(contacto);
    int fila = 0;
    txtContactoNombre = Campo(contacto, QStringLiteral("txtContactoNombre"), sText::Texto,
                              QStringLiteral("Indique el nombre de la persona que se tiene como contacto con el proveedor. "
                                             "Ejemplo: el Gerente de Ventas, etc.."),
                              100, this);
    Par(gc, fila, 0, QStringLiteral("Nombre"), txtContactoNombre, 3);
    auto* leyenda = Rotulo(contacto, QStringLiteral("Información NO Requerida"));
    leyenda->setStyleSheet(QStringLiteral("color: #000080; font-style: italic;"));
    gc->addWidget(leyenda, fila++, 4, 1, 2);
    txtContactoDomicilio = Campo(contacto, QStringLiteral("txtContactoDomicilio"), sText::Texto,
                                 QStringLiteral("Indique el domicilio del contacto"), 100, this);
    Par(gc, fila, 0, QStringLiteral("Domicilio"), txtContactoDomicilio);
    txtContactoColonia = Campo(contacto, QStringLiteral("txtContactoColonia"), sText::Texto,
                               QStringLiteral("Indique el nombre de la colonia"), 60, this);
    Par(gc, fila, 2, QStringLiteral("Colonia"), txtContactoColonia);
    txtContactoCiudad = Campo(contacto, QStringLiteral("txtContactoCiudad"), sText::Texto,
                              QStringLiteral("Indique la ciudad donde radica el contacto"), 60, this);
    Par(gc, fila++, 4, QStringLiteral("Ciudad"), txtContactoCiudad);
    txtContactoMunicipio = Campo(contacto, QStringLiteral("txtContactoMunicipio"), sText::Texto,
                                 QStringLiteral("Indique el nombre del municipio"), 60, this);
    Par(gc, fila, 0, QStringLiteral("Municipio"), txtContactoMunicipio);
    txtContactoEstado = Campo(contacto, QStringLiteral("txtContactoEstado"), sText::Texto,
                              QStringLiteral("Indique el nombre del Estado."), 50, this);
    Par(gc, fila, 2, QStringLiteral("Estado"), txtContactoEstado);
    txtContactoPais = Campo(contacto, QStringLiteral("txtContactoPais"), sText::Texto,
                            QStringLiteral("Indique el nombre del país"), 50, this);
    Par(gc, fila++, 4, QStringLiteral("País"), txtContactoPais);
    txtContactoTel = Campo(contacto, QStringLiteral("txtContactoTel"), sText::Texto,
                           QStringLiteral("Indique el teléfono del contacto"), 50, this);
    Par(gc, fila, 0, QStringLiteral("Teléfono"), txtContactoTel);
    txtContactoRFC = Campo(contacto, QStringLiteral("txtContactoRFC"), sText::RFC, {}, 0, this);
    txtContactoRFC->setMaxLength(20);
    Par(gc, fila, 2, QStringLiteral("R.F.C."), txtContactoRFC);
    txtContactoFax = Campo(contacto, QStringLiteral("txtContactoFax"), sText::Texto,
                           QStringLiteral("Indique el número de FAX del contacto"), 30, this);
    Par(gc, fila++, 4, QStringLiteral("Fax"), txtContactoFax);
    txtContactoCodigoP = Campo(contacto, QStringLiteral("txtContactoCodigoP"), sText::Numero,
                               QStringLiteral("Indique el Código Postal"), 10, this);
    txtContactoCodigoP->setAlineacion(0);
    Par(gc, fila, 0, QStringLiteral("C.P."), txtContactoCodigoP);
    txtContactoCorreo = Campo(contacto, QStringLiteral("txtContactoCorreo"), sText::Texto,
                              QStringLiteral("Indique el nombre del correo electrónico del contacto"), 100, this);
    Par(gc, fila++, 2, QStringLiteral("Correo"), txtContactoCorreo, 3);
    return contacto;
}

// The heading repeats the supplier's key and name, because the fields that hold them are on the
// other page. MuestraPantalla fills it from the record and MuestraPagina from the fields each time
// page 2 is shown.
QWidget* MantProveedores::ConstruyePaginaPagos()
{
    auto* pagos = new QWidget(paginas);
    pagos->setObjectName(QStringLiteral("FraPagos"));
    auto* colPagos = new QVBoxLayout(pagos);
    auto* encabezado = new QHBoxLayout;
    encabezado->addWidget(Rotulo(pagos, QStringLiteral("Proveedor")));
    lblClaveProveedor = Etiqueta(pagos, QStringLiteral("lblClaveProveedor"));
    lblNombreProveeor = Etiqueta(pagos, QStringLiteral("lblNombreProveeor"));
    encabezado->addWidget(lblClaveProveedor);
    encabezado->addWidget(lblNombreProveeor, 1);
    colPagos->addLayout(encabezado);
    colPagos->addWidget(ConstruyeFormaPago(pagos));
    colPagos->addWidget(ConstruyeDescuentos(pagos));
    colPagos->addStretch();
    return pagos;
}

sFrame* MantProveedores::ConstruyeFormaPago(QWidget* pagos)
{
    auto* forma = new sFrame(QStringLiteral("Forma de pago/Otros"), pagos, QStringLiteral("FraFormaPago"));
    auto* gf = new QGridLayout(forma);
    optContado = Opcion(QStringLiteral("Contado"), QStringLiteral("optContado"), forma);
    optCredito = Opcion(QStringLiteral("Crédito"), QStringLiteral("optCredito"), forma);
    grupoPago = new QButtonGroup(this);
    // As with the supplier's kind, these ids are what the record holds in OpcionPago and must stay
    // above 0.
    grupoPago->addButton(optContado, kContado);
    grupoPago->addButton(optCredito, kCredito);
    for (QRadioButton* o : {optContado, optCredito}) {
        Fondo(o, kGrisClaro);
        o->installEventFilter(this);
    }
    gf->addWidget(optContado, 0, 0);
    gf->addWidget(optCredito, 0, 1);
    txtDiasCredito = Campo(forma, QStringLiteral("txtDiasCredito"), sText::Numero,
                           QStringLiteral("Plazo en días que da el proveedor para pagar las facturas de crédito."), 5, this);
    Par(gf, 1, 0, QStringLiteral("Días de crédito"), txtDiasCredito);
    txtTiempoEntrega = Campo(forma, QStringLiteral("txtTiempoEntrega"), sText::Numero,
                             QStringLiteral("Dias promedio que tarda en entregar la mercancia."), 5, this);
    Par(gf, 2, 0, QStringLiteral("Tiempo de entrega"), txtTiempoEntrega);
    return forma;
}

sFrame* MantProveedores::ConstruyeDescuentos(QWidget* pagos)
{
    auto* descuentos = new sFrame(QStringLiteral("Descuentos"), pagos, QStringLiteral("FraDescuentos"));
    auto* gd = new QGridLayout(descuentos);
    // Names and captions count from 1 and the array from 0. The boxes run down two columns of
    // three: i = 4 is "% Descuento 5", in row 1, with its caption in column 2 and its box in
    // column 3.
    for (int i = 0; i < 6; ++i) {
        txtDescuento[i] = Campo(descuentos, QStringLiteral("txtDescuento(%1)").arg(i + 1), sText::Numero, {}, 8, this);
        gd->addWidget(Rotulo(descuentos, QStringLiteral("% Descuento %1").arg(i + 1)), i % 3, (i / 3) * 2);
        gd->addWidget(txtDescuento[i], i % 3, (i / 3) * 2 + 1);
    }
    return descuentos;
}

void MantProveedores::ConectaBarra()
{
    connect(BtnBarra1, &ui::BtnBarra::btnALTAClick, this, &MantProveedores::Alta);
    connect(BtnBarra1, &ui::BtnBarra::btnINICIOClick, this, &MantProveedores::Inicio);
    connect(BtnBarra1, &ui::BtnBarra::btnFINClick, this, &MantProveedores::Fin);
    connect(BtnBarra1, &ui::BtnBarra::btnANTERIORClick, this, [this] { AnteriorSiguiente(accion_proveedor::kAnterior); });
    connect(BtnBarra1, &ui::BtnBarra::btnSIGUIENTEClick, this, [this] { AnteriorSiguiente(accion_proveedor::kSiguiente); });
    connect(BtnBarra1, &ui::BtnBarra::btnBAJAClick, this, &MantProveedores::Baja);
    connect(BtnBarra1, &ui::BtnBarra::btnCambioClick, this, &MantProveedores::Cambio);
    connect(BtnBarra1, &ui::BtnBarra::btnLOCALIZARClick, this, &MantProveedores::Localizar);
    connect(BtnBarra1, &ui::BtnBarra::btnOTROClick, this, &MantProveedores::Otro);
    // No step is waiting for the result of a save asked for from the button, so the refusal is
    // forgotten here. Left set, it would make PreguntaGuardar stop a later move between suppliers
    // even when the user chose not to save.
    connect(BtnBarra1, &ui::BtnBarra::btnGUARDARClick, this, [this] {
        Guarda();
        GuardadoRechazado = false;
    });
    connect(BtnBarra1, &ui::BtnBarra::btnCANCELARClick, this, &MantProveedores::Cancelar);
    connect(BtnBarra1, &ui::BtnBarra::btnCERRARClick, this, &MantProveedores::Cerrar);
    // Set at the press, ahead of the click, so that the check of the key already lets go when the
    // user is on the way out. PuedeCerrar switches the check on again if a refused save keeps the
    // window open.
    connect(BtnBarra1, &ui::BtnBarra::btncerrarMouseDown, this, [this](int, int, float, float) { OmitirValidacion = true; });
    connect(BtnBarra1, &ui::BtnBarra::KeyDown, this, [this](int& tecla, int) {
        if (tecla != controles::kTeclaEsc) return;
        MuestraPagina(1);
        PonFoco(txtClave);
    });
    // Guarda sets FocoCiudad when a refusal concerns the city; the next time the focus enters the
    // toolbar it is sent to the city field, once. The flag is cleared before the focus moves,
    // because that move raises this same signal again.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        if (!FocoCiudad || !ahora || !BtnBarra1->isAncestorOf(ahora)) return;
        FocoCiudad = false;
        PonFoco(txtCiudad);
    });
    connect(btnPROVEEDOR, &ui::BotonMultiEstilo::Click, this, &MantProveedores::BuscaProveedor);
}

void MantProveedores::ConectaCampos()
{
    // The key and the account boxes are missing on purpose, since they have handlers of their own.
    // A new field has to be added here to count as a change, and also in LeePantalla and
    // MuestraPantalla to reach the record and come back.
    const QList<sText*> textos = {txtNombre,         txtCalle,          txtNumExterior,       txtNumInterior,
                                  txtColonia,        txtCiudad,         txtMunicipio,         txtPais,
                                  txtCodigoPostal,   txtTelefono,       txtFax,               txtCorreo,
                                  txtWeb,            txtRFC,            txtCURP,              txtTipo,
                                  txtGrupo,          txtMoneda,         txtFechaAlta,         txtClabeBancaria,
                                  txtBanco,          txtSucursal,       txtContactoNombre,
                                  txtContactoDomicilio, txtContactoColonia, txtContactoCiudad, txtContactoMunicipio,
                                  txtContactoEstado, txtContactoPais,   txtContactoCodigoP,   txtContactoTel,
                                  txtContactoFax,    txtContactoCorreo, txtContactoRFC,       txtDiasCredito,
                                  txtTiempoEntrega,  txtDescuento[0],   txtDescuento[1],      txtDescuento[2],
                                  txtDescuento[3],   txtDescuento[4],   txtDescuento[5],      txtEstado};
    for (sText* t : textos) {
        // The state is handled before the change is marked, so Label3 already holds the new key by
        // then. Writes made by the program must stop at the first test, or showing a supplier
        // would mark it as changed.
        connect(t, &sText::Modificado, this, [this, t] {
            if (IgnorarEvento()) return;
            if (t == txtEstado) CambiaEstado();
            MarcaCambio();
        });
        connect(t, &sText::Validar, this, [this, t](const QVariant& valor, bool* cancelar) { RevisaSalida(t, valor, cancelar); });
    }
    connect(txtClave, &sText::Validar, this, [this](const QVariant& valor, bool* cancelar) {
        if (OmitirValidacion || IgnorarEvento() || txtClave->UltimaTecla() == controles::kTeclaEsc) return;
        // A blank key, or text that counts as 0, may be left freely. The test below therefore
        // refuses negative values and fractions under 1: -3 gets the message, an empty field does
        // not.
        if (Val(valor.toString()) == 0) return;
        registro_.ClaveValidada = true;
        if (Val(valor.toString()) < 1) {
            Aviso(QStringLiteral("La clave del Proveedor NO es VALIDA..."));
            *cancelar = true;
        }
    });
    // A key typed over the shown one is read: a stored supplier is shown, an unknown key becomes
    // a new supplier.
    connect(txtClave, &sText::Modificado, this, [this] {
        if (IgnorarEvento() || txtClave->UltimaTecla() == controles::kTeclaEsc) return;
        // An emptied key leaves the supplier on screen as it is; there is nothing to read until a
        // number is typed.
        if (TextoALargo(txtClave->CurrentText()) == 0) return;
        Maneja(accion_proveedor::kLeer);
    });
    connect(txtClave, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla != controles::kTeclaEsc) return;
        // Has to be set before Cerrar, so that the check of the key does not hold back a user who
        // is leaving the window.
        OmitirValidacion = true;
        Cerrar();
    });
    // Only the first box exists at this point. Carga connects the boxes it creates, and connecting
    // one twice would run its check twice for each change.
    ConectaCajaCuenta(0);
    // Qt emits clicked for the user's action and not for setChecked, so the choices made by Elige
    // while a supplier is shown do not arrive here. The same holds for the payment options below.
    for (QAbstractButton* b : grupoTipo->buttons())
        connect(b, &QAbstractButton::clicked, this, [this] {
            if (!IgnorarEvento()) MarcaCambio();
        });
    for (QAbstractButton* b : grupoPago->buttons())
        connect(b, &QAbstractButton::clicked, this, [this] {
            if (!IgnorarEvento()) MarcaCambio();
        });
}

// ---------------------------------------------------------------------------------------------
// Load and activation

void MantProveedores::LlenaListas()
{
    Silencio s(silencio_);
    // Emptied first so that a second call would not double the entries. If the query gives no
    // result set, the list stays empty.
    txtEstado->LimpiaElementos();
    if (const auto rs = EjecutaSP(con_, false,
                                  QStringLiteral("SELECT ESA_Clave, ESA_Descripcion FROM GEN_Estado ORDER BY ESA_Clave")))
        for (; !rs->EOF_(); rs->MoveNext())
            txtEstado->AgregaElemento(NuloATexto(rs->Campo(QStringLiteral("ESA_Descripcion"))), QString(),
                                      NuloALargo(rs->Campo(QStringLiteral("ESA_Clave"))));
    txtTipo->LimpiaElementos();
    // LeePantalla stores the position chosen in this list and in the group list, not the text.
    // Reordering the entries or inserting one before the end would change the meaning of suppliers
    // already stored.
    for (const char* t : {"PERSONA", "EMPRESA"}) txtTipo->AgregaElemento(QString::fromLatin1(t));
    txtGrupo->LimpiaElementos();
    for (const char* t : {"Prov. de BIENES", "Prov. de SERVICIOS", "Varios"})
        txtGrupo->AgregaElemento(QString::fromLatin1(t));
}

// Tells a failed query (-1) from a catalogue without currencies (0), since Activacion closes the
// window only for the second. The optional results get the lowest key other than 0 and its
// description, and stay untouched when there is no row.
int MantProveedores::MonedasDisponibles(QString* primera, QString* descripcion)
{
    const auto rs = EjecutaSP(con_, false,
                              QStringLiteral("SELECT TIM_Clave, TIM_Descripcion FROM GEN_TipoMoneda WHERE TIM_Clave <> 0 "
                                             "ORDER BY TIM_Clave"));
    if (!rs) return -1;
    if (!rs->EOF_()) {
        if (primera) *primera = TextoValor(rs->Campo(QStringLiteral("TIM_Clave")));
        if (descripcion) *descripcion = NuloATexto(rs->Campo(QStringLiteral("TIM_Descripcion")));
    }
    return rs->RecordCount();
}

void MantProveedores::Carga()
{
    // Opened for the whole load, as the account mask is read through it; the accounting side is
    // opened only for companies with the link.
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    // Covers the rest of the load, so that the initial values written to the fields are not taken
    // for typing.
    Silencio s(silencio_);
    registro_.PonHayCambios(false);
    registro_.TOTALREG = QStringLiteral("0");
    TOTALREG->setCaption(QStringLiteral("0"));
    GuardarYOtro = false;
    BtnBarra1->setUpGUARDAR(false);
    txtFechaAlta->setText(QDate::currentDate());
    LlenaListas();
    QString primera, descripcion;
    MonedasDisponibles(&primera, &descripcion);
    if (Enlace()) {
        const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
        // Without a mask the boxes of the levels cannot be made, so the load ends here and no
        // supplier is read.
        if (mascara.isEmpty()) {
            Mensaje(QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta"));
            return;
        }
        int primerTab = 0;
        int siguienteTab = 0;
        // Boxes already in the list have their filter and connections; only those from this index
        // on need them. If the list grows from 1 box to 4, the loop below connects boxes 1, 2 and
        // 3.
        const int antes = int(cajas_.size());
        CreaCajasNiveles(kTipoCuenta, mascara.trimmed(), cajas_, nullptr, primerTab, siguienteTab);
        int ancho = 0;
        for (int i = 0; i < int(cajas_.size()); ++i) {
            if (i >= antes) {
                // Lets eventFilter see the Tab that leaves the last box, from which the focus goes
                // to the toolbar.
                cajas_[i]->installEventFilter(this);
                ConectaCajaCuenta(i);
            }
            // The holder must reach the right edge of the farthest box: one at x = 150 that is 60
            // wide asks for 210. Anything beyond the holder's width would be cut off.
            ancho = std::max(ancho, cajas_[i]->x() + cajas_[i]->width());
        }
        cajasCuenta_->setFixedWidth(ancho);
    }
    Maneja(accion_proveedor::kUltimo);
    if (registro_.MensajeALTA) {
        // No supplier yet: defaults for the first one.
        txtTipo->setSeleccion(0);
        txtGrupo->setSeleccion(0);
        // The entry is found by its key and not by its position, since the position depends on
        // which states the table holds. If no state has this key, the choice stays as it was.
        for (int i = 1; i <= txtEstado->ListCount(); ++i)
            if (txtEstado->ClaveElemento(i).toInt() == 26) txtEstado->setSeleccion(i);
        Label3->setCaption(QStringLiteral("26"));
        txtMoneda->setText(primera);
        Label2->setCaption(descripcion);
    }
    OmitirValidacion = false;
}

// Runs each time the user comes to the window from another one, because the company's settings or
// the currency catalogue may have been changed there in the meantime.
void MantProveedores::Activacion()
{
    // The field has the normal background where the company demands the RFC and light cyan where
    // it may be left blank, the same condition RevisaSalida applies.
    Fondo(txtRFC, Parametros().PAR_RFCProveedor ? palette().color(QPalette::Base) : kCianClaro);
    if (MonedasDisponibles(nullptr, nullptr) == 0) {
        {
            Silencio s(silencio_);
            Mensaje(QStringLiteral("NO Existen Tipos de Moneda, Verifique en Catálogos-Tipos de Moneda"), Icono::Critico,
                    QStringLiteral("ERROR"));
        }
        // Set before the closing is scheduled, which keeps later activations from coming back
        // here.
        cerrada_ = true;
        // The closing waits for the event loop, so the window does not close in the middle of its
        // own activation. With this as context, the timer does nothing if the window has gone by
        // then. CierraVentana asks nothing about changes.
        QTimer::singleShot(0, this, [this] { CierraVentana(); });
    }
}


// Entry point for callers that open the window for a given supplier. A key below 1 shows the last
// supplier; any other is read and, if unknown, becomes a new supplier with the cursor in its name,
// ready to be captured.
void MantProveedores::AltaDesdeCotizacion(long clave)
{
    txtClave->setText(QString::number(clave));
    Maneja(clave < 1 ? accion_proveedor::kUltimo : accion_proveedor::kLeer);
    if (registro_.MensajeALTA) PonFoco(txtNombre);
}

// ---------------------------------------------------------------------------------------------
// Record routine and the window

void MantProveedores::LeePantalla()
{
    // The accounting connection is needed only to join the account from its level boxes, further
    // down.
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    CamposProveedor& c = registro_.campos;
    c.Clave = txtClave->CurrentText().trimmed();
    // checkedId() is -1 when no button is checked, which is stored as the explicit value for no
    // choice.
    c.OpcionTipo = grupoTipo->checkedId() > 0 ? grupoTipo->checkedId() : kSinTipoProveedor;
    c.Nombre = txtNombre->CurrentText();
    c.Calle = txtCalle->CurrentText();
    c.NumExterior = txtNumExterior->CurrentText();
    c.NumInterior = txtNumInterior->CurrentText();
    c.Colonia = txtColonia->CurrentText();
    c.Ciudad = txtCiudad->CurrentText();
    c.Municipio = txtMunicipio->CurrentText();
    // The list gives a position counted from 1, and the record needs the key attached to that
    // entry. Without a choice the key is 0, which MuestraPantalla turns back into no selection.
    const int estado = txtEstado->Seleccion();
    c.Estado = estado > 0 ? txtEstado->ClaveElemento(estado).toInt() : 0;
    c.EstadoTexto = txtEstado->TextoSinFormato();
    c.Pais = txtPais->CurrentText();
    c.CodigoPostal = txtCodigoPostal->TextoSinFormato();
    c.Telefono = txtTelefono->CurrentText();
    c.Fax = txtFax->CurrentText();
    c.Correo = txtCorreo->CurrentText();
    c.Web = txtWeb->CurrentText();
    c.RFC = txtRFC->CurrentText();
    c.CURP = txtCURP->CurrentText();
    c.Tipo = txtTipo->Seleccion();
    c.Grupo = txtGrupo->Seleccion();
    c.Moneda = txtMoneda->CurrentText().trimmed();
    // An empty or unreadable date becomes a null QDate.
    c.FechaAlta = txtFechaAlta->Text().toDate();
    c.ClabeBancaria = txtClabeBancaria->CurrentText();
    c.Banco = txtBanco->CurrentText();
    c.Sucursal = txtSucursal->CurrentText();
    // With the accounting link the account is spread over one box for each level and has to be
    // joined; without it the single box holds it as typed.
    c.Cuenta = Enlace() ? ObtenCuentaDeNiveles(ctx.contable, cajas_, kTipoCuenta).trimmed() : txtCuentaContable->CurrentText();
    c.ContactoNombre = txtContactoNombre->CurrentText();
    c.ContactoDomicilio = txtContactoDomicilio->CurrentText();
    c.ContactoColonia = txtContactoColonia->CurrentText();
    c.ContactoCiudad = txtContactoCiudad->CurrentText();
    c.ContactoMunicipio = txtContactoMunicipio->CurrentText();
    c.ContactoEstado = txtContactoEstado->CurrentText();
    c.ContactoPais = txtContactoPais->CurrentText();
    c.ContactoCodigoP = txtContactoCodigoP->TextoSinFormato();
    c.ContactoTel = txtContactoTel->CurrentText();
    c.ContactoFax = txtContactoFax->CurrentText();
    c.ContactoCorreo = txtContactoCorreo->CurrentText();
    c.ContactoRFC = txtContactoRFC->CurrentText();
    c.OpcionPago = grupoPago->checkedId() > 0 ? grupoPago->checkedId() : kSinPago;
    c.DiasCredito = txtDiasCredito->TextoSinFormato();
    c.TiempoEntrega = txtTiempoEntrega->TextoSinFormato();
    for (int i = 0; i < 6; ++i) c.Descuento[size_t(i)] = txtDescuento[i]->TextoSinFormato();
    // These are not typed by the user, but MuestraPantalla writes them back from registro_. If
    // they were not read here, a step that leaves them alone would bring back old captions.
    registro_.NombreCuenta = lblCuenta->Caption();
    registro_.DescripcionMoneda = Label2->Caption();
    registro_.TOTALREG = TOTALREG->Caption();
    // isVisibleTo answers for the label itself even while the window is not on screen yet, as
    // during Carga. isVisible would be false then and a new supplier would lose its mark.
    registro_.MensajeALTA = MensajeALTA->isVisibleTo(this);
}

// The reverse of LeePantalla: whatever that one reads has to be written here, or the field keeps
// showing the previous supplier. The guard keeps these writes from being marked as changes and
// from reading the key again.
void MantProveedores::MuestraPantalla()
{
    Silencio s(silencio_);
    const CamposProveedor& c = registro_.campos;
    txtClave->setText(c.Clave);
    Elige(grupoTipo, c.OpcionTipo);
    txtNombre->setText(c.Nombre);
    txtCalle->setText(c.Calle);
    txtNumExterior->setText(c.NumExterior);
    txtNumInterior->setText(c.NumInterior);
    txtColonia->setText(c.Colonia);
    txtCiudad->setText(c.Ciudad);
    txtMunicipio->setText(c.Municipio);
    // A state key that is not in the list leaves position 0, so the field shows no choice and not
    // the state of the supplier shown before.
    int estado = 0;
    for (int i = 1; i <= txtEstado->ListCount(); ++i)
        if (txtEstado->ClaveElemento(i).toInt() == c.Estado) estado = i;
    txtEstado->setSeleccion(estado);
    Label3->setCaption(QString::number(c.Estado));
    txtPais->setText(c.Pais);
    txtCodigoPostal->setText(c.CodigoPostal);
    txtTelefono->setText(c.Telefono);
    txtFax->setText(c.Fax);
    txtCorreo->setText(c.Correo);
    txtWeb->setText(c.Web);
    txtRFC->setText(c.RFC);
    txtCURP->setText(c.CURP);
    txtTipo->setSeleccion(c.Tipo);
    txtGrupo->setSeleccion(c.Grupo);
    txtMoneda->setText(c.Moneda);
    txtFechaAlta->setText(c.FechaAlta);
    txtClabeBancaria->setText(c.ClabeBancaria);
    txtBanco->setText(c.Banco);
    txtSucursal->setText(c.Sucursal);
    // Splits the stored account over the level boxes, undoing what LeePantalla joined.
    if (Enlace()) ReparteNivelesEnCajas(c.Cuenta, cajas_, kTipoCuenta);
    else txtCuentaContable->setText(c.Cuenta);
    txtContactoNombre->setText(c.ContactoNombre);
    txtContactoDomicilio->setText(c.ContactoDomicilio);
    txtContactoColonia->setText(c.ContactoColonia);
    txtContactoCiudad->setText(c.ContactoCiudad);
    txtContactoMunicipio->setText(c.ContactoMunicipio);
    txtContactoEstado->setText(c.ContactoEstado);
    txtContactoPais->setText(c.ContactoPais);
    txtContactoCodigoP->setText(c.ContactoCodigoP);
    txtContactoTel->setText(c.ContactoTel);
    txtContactoFax->setText(c.ContactoFax);
    txtContactoCorreo->setText(c.ContactoCorreo);
    txtContactoRFC->setText(c.ContactoRFC);
    Elige(grupoPago, c.OpcionPago);
    txtDiasCredito->setText(c.DiasCredito);
    txtTiempoEntrega->setText(c.TiempoEntrega);
    for (int i = 0; i < 6; ++i) txtDescuento[i]->setText(c.Descuento[size_t(i)]);
    Label2->setCaption(registro_.DescripcionMoneda);
    lblCuenta->setCaption(registro_.NombreCuenta);
    TOTALREG->setCaption(registro_.TOTALREG);
    MensajeALTA->setVisible(registro_.MensajeALTA);
    lblClaveProveedor->setCaption(c.Clave);
    lblNombreProveeor->setCaption(c.Nombre);
}

// The path shared by reading, moving, saving and deleting. The action code goes to ManejaProveedor
// unchanged; the steps around it keep the record and the screen equal before and after.
void MantProveedores::Maneja(int accion)
{
    // One step of the window is one piece of work: the record routine runs on its context.
    ContextoSesion ctx;
    if (Enlace()) ctx.AbreContable();
    // Declared after ctx and so destroyed before it, which keeps whatever it holds of the
    // accounting connection from outliving the context.
    const RegistroProveedor::ConContable enlace(registro_, ctx.contable);
    // Must come first: ManejaProveedor works on registro_ and MuestraPantalla then rewrites the
    // fields, so anything typed but not read here would be lost.
    LeePantalla();
    // Drops a request left over from an earlier step, so that AplicaFoco follows only what is
    // asked for during this one.
    focoPedido_ = FocoProveedor::Ninguno;
    {
        Silencio s(silencio_);
        registro_.ManejaProveedor(accion);
    }
    MuestraPantalla();
    // The focus moves last, when the fields hold their final values and the guards above have
    // ended, so the handlers it sets off work normally on what is shown.
    AplicaFoco();
}

// The request is taken and cleared before the focus moves, because a handler set off by the move
// may run Maneja and leave a request of its own. The toolbar gets the focus only if it is visible.
void MantProveedores::AplicaFoco()
{
    const FocoProveedor f = focoPedido_;
    focoPedido_ = FocoProveedor::Ninguno;
    if (f == FocoProveedor::Barra) {
        if (BtnBarra1->isVisible()) BtnBarra1->setFocus();
        return;
    }
    if (QWidget* w = ControlDe(f)) PonFoco(w);
}

// Gives null for Ninguno, which the callers must expect. Descuento stands for the first of the six
// boxes; Guarda picks the exact one itself from the refusal.
QWidget* MantProveedores::ControlDe(FocoProveedor foco) const
{
    switch (foco) {
    case FocoProveedor::Clave: return txtClave;
    case FocoProveedor::Barra: return BtnBarra1;
    case FocoProveedor::OpcionLocal: return optLocal;
    case FocoProveedor::Nombre: return txtNombre;
    case FocoProveedor::Calle: return txtCalle;
    case FocoProveedor::NumExterior: return txtNumExterior;
    case FocoProveedor::Ciudad: return txtCiudad;
    case FocoProveedor::Telefono: return txtTelefono;
    case FocoProveedor::Fax: return txtFax;
    case FocoProveedor::RFC: return txtRFC;
    case FocoProveedor::Tipo: return txtTipo;
    case FocoProveedor::Grupo: return txtGrupo;
    case FocoProveedor::Estado: return txtEstado;
    case FocoProveedor::Moneda: return txtMoneda;
    case FocoProveedor::PrimeraCuenta: return txtCuentaContable;
    case FocoProveedor::DiasCredito: return txtDiasCredito;
    case FocoProveedor::TiempoEntrega: return txtTiempoEntrega;
    case FocoProveedor::Descuento: return txtDescuento[0];
    case FocoProveedor::Ninguno: break;
    }
    return nullptr;
}

void MantProveedores::EscribeBarra(BotonBarra boton, bool habilitado)
{
    BtnBarra1->EscribeUp(boton, habilitado);
}

void MantProveedores::EscribeViCANCELAR(bool valor) { BtnBarra1->setViCANCELAR(valor); }
void MantProveedores::EscribeBtnDEFAULT(int boton) { BtnBarra1->setBtnDEFAULT(boton); }
// Only notes the wish. The focus cannot move while the record is still being worked on, so
// AplicaFoco does it at the end of Maneja; a wish noted outside Maneja is dropped by the next one.
void MantProveedores::Enfoca(FocoProveedor foco) { focoPedido_ = foco; }

// Pages count from 1 and any number other than 2 or 3 shows the general page. This only changes
// what is visible: fields on a hidden page keep their values and are still read by LeePantalla.
void MantProveedores::MuestraPagina(int pagina)
{
    pagina_ = pagina;
    auto dibuja = [this](int i, bool activa) {
        BTNX[i]->setBorderStyle(activa ? 9 : 2);
        BTNX[i]->setBorderType(activa ? 15 : 3);
        BTNX[i]->setGradientColor1(activa ? kPestanaActiva : kPestanaInactiva);
    };
    if (pagina == 2) {
        paginas->setCurrentIndex(1);
        dibuja(0, false);
        dibuja(1, true);
        // Taken from the fields and not from the record, as the name may have been typed since the
        // last redraw.
        lblClaveProveedor->setCaption(txtClave->CurrentText());
        lblNombreProveeor->setCaption(txtNombre->CurrentText());
    } else if (pagina == 3) {
        paginas->setCurrentIndex(2);
        dibuja(0, false);
        dibuja(1, false);
    } else {
        paginas->setCurrentIndex(0);
        dibuja(0, true);
        dibuja(1, false);
    }
    dibuja(2, false);
}

// The message box takes the focus from the field being checked; the guard keeps that from setting
// off the checks again while the message is open.
void MantProveedores::Aviso(const QString& texto)
{
    Silencio s(silencio_);
    Mensaje(texto, Icono::Informacion, textos_proveedor::kTituloVentana);
}

// The mark for a new supplier is taken from the label first, because the state of the Otro button
// depends on it. Moving to other suppliers is switched off until the change is saved or cancelled.
void MantProveedores::MarcaCambio()
{
    registro_.MensajeALTA = MensajeALTA->isVisibleTo(this);
    registro_.PonHayCambios(true);
    registro_.HabilitaNavegacion(false);
    // Enabled only for a new supplier, where Otro saves before going on. With a stored supplier
    // Otro empties the fields without asking, so it must not be at hand while changes are pending.
    BtnBarra1->setUpOTRO(registro_.MensajeALTA);
}

void MantProveedores::CambiaEstado()
{
    const int i = txtEstado->Seleccion();
    Label3->setCaption(QString::number(i > 0 ? txtEstado->ClaveElemento(i).toInt() : 0));
}

// True means that the calling step may go on: nothing was pending, the user declined to save, or
// the save went through. If the user says yes and Guarda refuses, the changes stay pending,
// GuardadoRechazado is cleared for the next time and the caller gets false and must stop.
bool MantProveedores::PreguntaGuardar()
{
    if (registro_.HayCambios()) {
        Respuesta r;
        {
            Silencio s(silencio_);
            r = Pregunta(QStringLiteral("¿Desea guardar los cambios?"), QStringLiteral("GUARDAR"), Botones::SiNo,
                         Icono::Pregunta, 0);
        }
        if (r == Respuesta::Si) Guarda();
        if (!GuardadoRechazado) registro_.PonHayCambios(false);
    }
    if (GuardadoRechazado) {
        GuardadoRechazado = false;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Save

void MantProveedores::Guarda()
{
    // The result of an earlier save must not be read as the result of this one.
    GuardadoRechazado = false;
    // The checks look at registro_.campos, so the record has to hold what is on screen right now.
    LeePantalla();
    const ContextoSesion ctx;
    if (const auto rechazo = RevisaGuardadoProveedor(ctx, registro_.campos, lblCuenta->Caption())) {
        if (rechazo->focoCiudad) FocoCiudad = true;
        Aviso(rechazo->mensaje);
        GuardadoRechazado = true;
        // The page that holds the field: the days and the discounts are on the second.
        QWidget* control = rechazo->foco == FocoProveedor::Descuento
                               ? txtDescuento[qBound(0, rechazo->descuento, 5)]
                               : ControlDe(rechazo->foco);
        // The page is changed before the focus is set, because a field on a hidden page cannot
        // take it. A refusal without a field leads to the general page.
        MuestraPagina(control && paginas->widget(1)->isAncestorOf(control) ? 2 : 1);
        PonFoco(control);
        return;
    }
    // The checks above run even when nothing was changed; only the writing is skipped.
    if (!registro_.HayCambios()) return;
    // Lowered before the save, so a failure has to raise it again below or the user could leave
    // without being asked.
    registro_.PonHayCambios(false);
    // Whether the supplier was new, and its key and name, are noted now, because Maneja may change
    // the label and the record that tell so.
    const bool eraNuevo = MensajeALTA->isVisibleTo(this);
    const QString guardado = QStringLiteral("Proveedor %1 %2 %3.")
                                 .arg(registro_.campos.Clave.trimmed(), registro_.campos.Nombre.trimmed(),
                                      eraNuevo ? QStringLiteral("dado de alta") : QStringLiteral("guardado"));
    Maneja(accion_proveedor::kGuardar);
    if (registro_.ErrorAlGuardar) {
        // Nothing was stored: what was typed stays, still to be saved, and the step that asked
        // for the save is abandoned.
        registro_.ErrorAlGuardar = false;
        registro_.PonHayCambios(true);
        GuardadoRechazado = true;
        return;
    }
    // Copied because the flag is cleared right below, while the choice between emptying the window
    // and reading the supplier again comes later.
    const bool otro = GuardarYOtro;
    BtnBarra1->setBtnDEFAULT(otro ? int(BotonBarra::Alta) : int(BotonBarra::Otro));
    GuardarYOtro = false;
    registro_.HabilitaNavegacion(true);
    BtnBarra1->setUpOTRO(!registro_.MensajeALTA);
    MuestraPagina(1);
    if (otro) {
        // Saved to go on with another one: emptied for it, the defaults kept.
        LeePantalla();
        registro_.LimpiaProveedor();
        MuestraPantalla();
    } else {
        // The supplier stays on screen as it was stored: a window emptied right after the save
        // looked as if what was typed had been lost.
        Maneja(accion_proveedor::kLeer);
    }
    PonFoco(txtClave);
    // After the focus, whose help text would cover it: what was stored stays in the status line.
    controles::MuestraAyuda(guardado);
}

// ---------------------------------------------------------------------------------------------
// Toolbar

void MantProveedores::Alta()
{
    BtnBarra1->setBtnDEFAULT(int(BotonBarra::Alta));
    if (PreguntaGuardar()) {
        // Brings the record up to date with the screen, so that whatever LimpiaProveedor does not
        // clear goes back to the fields as it was.
        LeePantalla();
        registro_.LimpiaProveedor();
        BtnBarra1->setViCANCELAR(registro_.HayCambios());
        registro_.HabilitaNavegacion(false);
        registro_.MensajeALTA = true;
        BtnBarra1->setUpOTRO(true);
        registro_.campos.Clave.clear();
        // Has to come before Maneja, which starts by reading the screen: the raised label and the
        // emptied key must be there already, or the old ones would be read back and the new
        // supplier lost.
        MuestraPantalla();
        Maneja(accion_proveedor::kNuevaClave);
        MuestraPagina(1);
        PonFoco(optLocal);
    }
    // Done even when the user stays with the current supplier, since the check of the key may have
    // been switched off by an earlier attempt to close.
    OmitirValidacion = false;
}

void MantProveedores::Inicio()
{
    if (PreguntaGuardar()) Maneja(accion_proveedor::kPrimero);
}

// Leaves the focus on the toolbar with Fin as its default button, instead of wherever Maneja put
// it.
void MantProveedores::Fin()
{
    if (!PreguntaGuardar()) return;
    Maneja(accion_proveedor::kUltimo);
    BtnBarra1->setBtnDEFAULT(int(BotonBarra::Fin));
    BtnBarra1->setFocus();
}

void MantProveedores::AnteriorSiguiente(int accion)
{
    if (!PreguntaGuardar()) return;
    Maneja(accion);
    QWidget* destino = optContado->isChecked() ? static_cast<QWidget*>(txtDiasCredito) : txtTiempoEntrega;
    // On the payments page the focus goes to a field of that page, so the user can step through
    // suppliers without leaving it. On the other pages the focus set by Maneja stands.
    if (destino->isVisibleTo(this) && paginas->currentIndex() == 1) PonFoco(destino);
}

void MantProveedores::Baja()
{
    Respuesta r;
    {
        Silencio s(silencio_);
        r = Pregunta(QStringLiteral("¿Desea eliminar el PROVEEDOR ") + txtClave->CurrentText() +
                         QStringLiteral("  ?. Una vez eliminado no se podrá recuperar "),
                     QStringLiteral("BORRAR"), Botones::SiNo, Icono::Pregunta, 1);
    }
    if (r != Respuesta::Si) {
        PonFoco(txtNombre);
        return;
    }
    Maneja(accion_proveedor::kBorrar);
    // Nothing more is done after a failed deletion: the supplier stays on screen. The flag is
    // cleared so that a later save does not take this failure for its own.
    if (registro_.ErrorAlGuardar) {
        registro_.ErrorAlGuardar = false;
        return;
    }
    // The deleted supplier can no longer be shown, so the last one takes its place.
    Maneja(accion_proveedor::kUltimo);
    // TablaVacia tells that the last supplier has gone. It is used up here, and the toolbar's
    // default button then stays as the record routine left it.
    if (registro_.TablaVacia) registro_.TablaVacia = false;
    else BtnBarra1->setBtnDEFAULT(int(BotonBarra::Otro));
}

void MantProveedores::Cambio()
{
    MuestraPagina(1);
    PonFoco(txtNombre);
    // Moving to other suppliers is switched off as soon as editing is announced. Nothing is marked
    // as changed yet, so closing at this point asks no question.
    registro_.HabilitaNavegacion(false);
    BtnBarra1->setUpOTRO(MensajeALTA->isVisibleTo(this));
}

void MantProveedores::Localizar()
{
    MuestraPagina(1);
    PonFoco(txtNombre);
}

// Works in two ways. With a new supplier on screen it saves it and goes on with the next one; with
// a stored supplier it only empties the window, as nothing is pending there.
void MantProveedores::Otro()
{
    if (MensajeALTA->isVisibleTo(this)) {
        // Guarda reads this flag to decide between emptying the window and showing the stored
        // supplier again, so it must be set before the call.
        GuardarYOtro = true;
        Guarda();
        if (GuardadoRechazado) {
            GuardadoRechazado = false;
            return;
        }
        registro_.HabilitaNavegacion(false);
        BtnBarra1->setUpOTRO(MensajeALTA->isVisibleTo(this));
        BtnBarra1->setViCANCELAR(registro_.HayCambios());
    } else {
        LeePantalla();
        registro_.LimpiaProveedor();
        MuestraPantalla();
        GuardarYOtro = false;
        OmitirValidacion = false;
        BtnBarra1->setUpGUARDAR(true);
        MuestraPagina(1);
    }
    PonFoco(txtClave);
}

// There are three ways back. A stored supplier is read again by its key; a new one gives way to
// the last stored supplier; and a new one in an empty table has nothing to return to, so its
// fields are emptied by hand.
void MantProveedores::Cancelar()
{
    const long registros = TextoALargo(TOTALREG->Caption());
    if (!MensajeALTA->isVisibleTo(this)) {
        Maneja(accion_proveedor::kLeer);
    } else if (registros == 0) {
        Silencio s(silencio_);
        for (sText* t : {txtNombre, txtClabeBancaria, txtColonia, txtCiudad, txtMunicipio, txtCalle, txtPais, txtWeb,
                         txtTelefono, txtRFC, txtFax, txtCodigoPostal, txtCorreo, txtMoneda, txtContactoNombre,
                         txtContactoDomicilio, txtContactoColonia, txtContactoCiudad, txtContactoMunicipio,
                         txtContactoEstado, txtContactoPais, txtContactoCodigoP, txtContactoTel, txtContactoFax,
                         txtContactoCorreo, txtContactoRFC, txtFechaAlta})
            t->setText(QString());
    } else {
        // Maneja reads the mark for a new supplier from this label, so it is hidden first;
        // otherwise the step would still run as for a new supplier.
        MensajeALTA->setVisible(false);
        Maneja(accion_proveedor::kUltimo);
    }
    registro_.PonHayCambios(false);
    // Read again and not taken from registros, because Maneja may have brought a new count. With
    // no suppliers there is nowhere to move to, so only saving stays enabled.
    if (TextoALargo(TOTALREG->Caption()) == 0) {
        BtnBarra1->setUpGUARDAR(true);
        registro_.HabilitaNavegacion(false);
        BtnBarra1->setUpOTRO(false);
    } else {
        registro_.HabilitaNavegacion(true);
        BtnBarra1->setUpOTRO(true);
        MuestraPagina(1);
        PonFoco(txtClave);
    }
}

void MantProveedores::Cerrar()
{
    if (PuedeCerrar()) CierraVentana();
}

// Asks only when something is pending. Declining drops the mark, so closing afterwards does not
// ask a second time.
bool MantProveedores::PuedeCerrar()
{
    if (!registro_.HayCambios()) return true;
    Respuesta r;
    {
        Silencio s(silencio_);
        r = Pregunta(QStringLiteral("¿Desea guardar los cambios?"), QStringLiteral("GUARDAR"), Botones::SiNo,
                     Icono::Pregunta, 0);
    }
    if (r == Respuesta::Si) {
        Guarda();
        // A refused or failed save keeps the window open with what was typed.
        if (GuardadoRechazado) {
            GuardadoRechazado = false;
            // The Esc key and the close button switched the check of the key off on the way out.
            // The window stays open, so the check has to work again.
            OmitirValidacion = false;
            return false;
        }
    }
    registro_.PonHayCambios(false);
    return true;
}

// cerrando_ tells closeEvent that the question about changes is already settled. Inside an MDI
// area the frame is closed, which closes this widget with it. Qt deletes them later, from the
// event loop, so the flag can still be lowered after close(); it has to be, in case the closing
// was refused.
bool MantProveedores::CierraVentana()
{
    cerrando_ = true;
    auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget());
    const bool cerrada = marco ? marco->close() : close();
    cerrando_ = false;
    return cerrada;
}

void MantProveedores::closeEvent(QCloseEvent* e)
{
    // Closed from outside (the frame's close box, the main window closing): changes are asked
    // about first, and a refused save keeps the window.
    if (!cerrando_ && !PuedeCerrar()) {
        e->ignore();
        return;
    }
    controles::MuestraAyuda(QString());
    e->accept();
}

// ---------------------------------------------------------------------------------------------
// Fields

bool MantProveedores::SaltaRevision(const sText* campo) const
{
    // A key that reads as 0 means that no supplier is being captured, so the user may pass through
    // empty fields. Esc lets the user out of a field in the same way.
    return IgnorarEvento() || campo->UltimaTecla() == controles::kTeclaEsc ||
           TextoALargo(txtClave->CurrentText()) == 0;
}

// One handler serves the whole list of fields, so each rule tests which field is being left. A
// rule refuses by showing its message and setting *cancelar; a field without a rule falls through
// and is accepted.
void MantProveedores::RevisaSalida(sText* campo, const QVariant& valor, bool* cancelar)
{
    auto rechaza = [&](const char* texto) {
        Aviso(QString::fromUtf8(texto));
        *cancelar = true;
    };
    // Lists left without a choice.
    if (campo == txtTipo || campo == txtGrupo || campo == txtEstado) {
        // The three lists do not go through SaltaRevision, so they must have a choice even after
        // Esc or without a key.
        if (IgnorarEvento() || !valor.toString().isEmpty()) return;
        if (campo == txtTipo) rechaza("El campo tipo es dato requerido. Favor de verificar su captura...");
        else if (campo == txtGrupo) rechaza("Seleccione un Grupo, por favor...");
        else rechaza("El campo estado es dato requerido. Favor de verificar su captura...");
        return;
    }
    if (SaltaRevision(campo)) return;
    const QString texto = valor.toString().trimmed();
    if (campo == txtNombre && texto.isEmpty()) return rechaza("El nombre es dato requerido. Favor de verificar su captura...");
    if (campo == txtCiudad && texto.isEmpty()) return rechaza("La Ciudad es dato requerido. Favor de verificar su captura...");
    if (campo == txtCalle && texto.isEmpty())
        return rechaza("El campo calle es dato requerido. Favor de verificar su captura...");
    if (campo == txtTelefono && texto.isEmpty())
        return rechaza("El campo teléfono es dato requerido. Favor de verificar su captura...");
    if (campo == txtFax && texto.isEmpty()) return rechaza("El campo fax es dato requerido. Favor de verificar su captura...");
    if (campo == txtNumExterior && !NumeroExteriorValido(texto))
        return rechaza("El campo número exterior es dato requerido. Favor de verificar su captura...");
    // A typed RFC is checked even where the company does not demand one: a wrong check digit or
    // date is caught where it is typed, not printed on every order.
    if (campo == txtRFC && (Parametros().PAR_RFCProveedor || !texto.isEmpty())) {
        if (texto.isEmpty()) return rechaza("El campo RFC es dato requerido. Favor de verificar su captura...");
        // VerificaRFC takes its text by reference and may alter it, so it works on a copy and the
        // field keeps what was typed.
        QString copia = valor.toString();
        bool aceptado;
        {
            Silencio s(silencio_);
            aceptado = VerificaRFC(copia);
        }
        if (!aceptado) *cancelar = true;
        return;
    }
    if (campo == txtMoneda) {
        // Text that reads as 0 is refused without a query, since key 0 does not count as a
        // currency in this window.
        if (TextoALargo(texto) == 0)
            return rechaza("El Tipo de Moneda es dato requerido. Favor de verificar su captura...");
        const auto rs = EjecutaSP(con_, false,
                                  QStringLiteral("SELECT TIM_Descripcion FROM GEN_TipoMoneda WHERE TIM_Clave = ?"),
                                  {int(TextoAEntero(texto))});
        // Without a result set it is unknown whether the currency exists, so the field is not
        // accepted; the message below is only for a query that ran and found no row.
        if (!rs) {
            *cancelar = true;
            return;
        }
        if (rs->EOF_()) {
            Silencio s(silencio_);
            Mensaje(QStringLiteral("NO Existe el Tipo de Moneda"), Icono::Critico, QStringLiteral("ERROR"));
            *cancelar = true;
            return;
        }
        Label2->setCaption(NuloATexto(rs->Campo(QStringLiteral("TIM_Descripcion"))));
    }
}

bool MantProveedores::Enlace() const { return Parametros().EMP_EnlaceContable; }

// The index is captured by value and stands for the account level, so the order of cajas_ must not
// change once the boxes are connected. F3 opens the search for accounts only with the accounting
// link, as the free-text box has no accounts to offer.
void MantProveedores::ConectaCajaCuenta(int indice)
{
    sText* caja = cajas_[indice];
    connect(caja, &sText::Modificado, this, [this, indice] { CambiaCajaCuenta(indice); });
    connect(caja, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == controles::kTeclaF3 && Enlace()) BuscaCuenta();
    });
}

void MantProveedores::CambiaCajaCuenta(int indice)
{
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    if (IgnorarEvento()) return;
    MarcaCambio();
    // Without the link the account is free text and there is nothing to check it against.
    if (!Enlace()) return;
    // From here on the boxes are written by the program; without the guard each setText below
    // would start this method again.
    Silencio s(silencio_);
    // The deeper levels belonged to the account that was there before, so they are emptied when a
    // higher level changes.
    for (int j = indice + 1; j < int(cajas_.size()); ++j) cajas_[j]->setText(QString());
    sText* caja = cajas_[indice];
    const QString texto = caja->CurrentText().trimmed();
    // The width the level must have, or 0 for a box beyond the known levels, which then gets no
    // padding.
    const int ancho = indice < int(gLongitudesCuenta.size()) ? gLongitudesCuenta[size_t(indice)] : 0;
    // Short numbers are filled with zeros on the left: with a width of 3, "5" becomes "005".
    // Blank, zero and full-width texts are left alone.
    if (Val(texto) > 0 && texto.size() < ancho) caja->setText(RellenaCeros(texto, ancho));
    const QString cuenta = ObtenCuentaDeNiveles(ctx.contable, cajas_, kTipoCuenta);
    const int niveles = MaxNivel(ctx.contable, cuenta, kTipoCuenta);
    if (niveles == 0) {
        Mensaje(QStringLiteral("La cuenta especificada no existe"), Icono::Informacion);
        PonFoco(cajas_.first());
        return;
    }
    // The account has to exist at least down to the level just typed. In box 2 that means 3
    // levels: if only 2 are found, the box is emptied and the focus goes back to box 1. From box 0
    // it stays in box 0.
    if (niveles < indice + 1) {
        caja->setText(QString());
        PonFoco(cajas_[std::max(0, indice - 1)]);
        return;
    }
    lblCuenta->setCaption(BuscaNombreCuenta(ctx.contable, cuenta));
    // An account without a name is treated as one that does not exist, and all the levels are
    // emptied, not just the one typed.
    if (lblCuenta->Caption().isEmpty()) {
        Mensaje(QStringLiteral("La cuenta especificada no existe"), Icono::Informacion);
        for (sText* c : cajas_) c->setText(QString());
        PonFoco(cajas_.first());
    }
}

void MantProveedores::BuscaCuenta()
{
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    std::optional<QString> elegida;
    {
        Silencio s(silencio_);
        elegida = ui::BuscaCuentaContable(this, {});
    }
    // Closing the search without a choice leaves the account and the mark for changes untouched.
    if (!elegida) return;
    {
        // Filling the boxes must not run CambiaCajaCuenta, which would empty the deeper levels as
        // each box is written. That is why the name and the mark for changes are set here by hand.
        Silencio s(silencio_);
        ReparteNivelesEnCajas(*elegida, cajas_, kTipoCuenta);
        lblCuenta->setCaption(BuscaNombreCuenta(ctx.contable, ObtenCuentaDeNiveles(ctx.contable, cajas_, kTipoCuenta)));
    }
    MarcaCambio();
    PonFoco(cajas_.first());
}

void MantProveedores::BuscaProveedor()
{
    ui::Localizar dialogo(this);
    PreparaCatalogoProveedores(dialogo, 5, false);
    dialogo.FldTxtBUS.clear();
    dialogo.TipoBD = 0;
    {
        Silencio s(silencio_);
        dialogo.exec();
    }
    dialogo.FldFind = 0;
    const QString elegida = dialogo.CodigoSalida.toString();
    // The code counts as a choice only if it reads as a number above 0; otherwise the supplier on
    // screen stays.
    if (TextoALargo(elegida) > 0) {
        // The chosen key goes into the field first, because Maneja takes the key to read from the
        // screen.
        txtClave->setText(elegida);
        PonFoco(txtClave);
        Maneja(accion_proveedor::kLeer);
    }
}

bool MantProveedores::eventFilter(QObject* o, QEvent* e)
{
    auto* opcion = qobject_cast<QRadioButton*>(o);
    if (opcion && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        // The background shows which option has the focus. Giving the focus to a payment option
        // also brings its page forward, so the focus does not rest on a page the user cannot see.
        Fondo(opcion, e->type() == QEvent::FocusIn ? kVerde : kGrisClaro);
        if (e->type() == QEvent::FocusIn && (opcion == optContado || opcion == optCredito)) MuestraPagina(2);
    }
    if (opcion && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool pago = opcion == optContado || opcion == optCredito;
        // Esc on the checked payment option goes back to the general page and the toolbar. The
        // event ends here, so it does not reach the option or the code below.
        if (pago && k->key() == Qt::Key_Escape && opcion->isChecked()) {
            MuestraPagina(1);
            BtnBarra1->setFocus();
            return true;
        }
        int tecla = controles::CodigoTecla(k->key());
        TeclaNavegacion(tecla);
        // TeclaNavegacion sets the code to 0 when it has used the key. The event is then stopped,
        // or the radio button would act on the same key as well.
        if (tecla == 0) return true;
    }
    // Tab from the last account box goes to the toolbar. The move is deferred because the focus
    // change in progress is not finished yet. With a single box the normal tab order applies.
    if (e->type() == QEvent::FocusOut && Enlace() && cajas_.size() > 1 && o == cajas_.last() &&
        static_cast<QFocusEvent*>(e)->reason() == Qt::TabFocusReason)
        controles::PonFocoAlTerminar(BtnBarra1);
    // These lists were created without a help text, so the help of the field left before is
    // removed.
    if (auto* campo = qobject_cast<sText*>(o); campo && e->type() == QEvent::FocusIn &&
                                               (campo == txtEstado || campo == txtTipo || campo == txtGrupo))
        controles::MuestraAyuda(QString());
    return QWidget::eventFilter(o, e);
}

// Gives null when AbreForma returns no window or one of another class, so callers must test the
// result before using it. The window deletes itself on closing and does not belong to the caller.
MantProveedores* AbreAltaProveedor(long clave)
{
    auto* forma = qobject_cast<MantProveedores*>(AbreForma(QStringLiteral("MantProveedores")));
    if (forma) forma->AltaDesdeCotizacion(clave);
    return forma;
}

}  // namespace provexa
