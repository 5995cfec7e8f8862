/*
 * Runs the purchase receipt window: it shows one receipt at a time, lets the user edit it, and
 * stores, posts, prints or cancels it through the entry functions it calls. Toolbar clicks reach
 * handlers that go through EjecutaOperacion, which reads a receipt, clears the screen, shows it
 * with Muestra and then applies a state of banners, buttons and enabled fields. In the other
 * direction Lee rebuilds the receipt from the widgets for CalculaTotales, Guardar, Procesar and
 * Baja. entrada_ holds the receipt behind the screen, cambios_ tells of unsaved edits, and a few
 * marks (saltaUna, mostrando_, cerrando_) silence focus handlers while the code itself moves focus
 * or fills fields.
 */
#include "inventory/forms/entrada_x_compra.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/forms/catalogo_proveedores.h"
#include "catalogs/forms/frm_producto.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/basedatos.h"
#include "core/folios.h"
#include "core/forms/formas.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/consultas_empresa.h"
#include "core/porcentajes_moneda.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "inventory/receipts/guarda_entrada.h"
#include "inventory/receipts/impresion_entrada.h"
#include "inventory/receipts/orden_entrada.h"
#include "inventory/forms/vista_entrada.h"
#include "inventory/receipts/procesa_entrada.h"
#include "inventory/receipts/proveedor_entrada.h"
#include "inventory/kardex/afecta_existencias.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/errores.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::entradas {

using controles::sFrame;
using controles::sLabel;
using controles::sText;
using ui::BotonBarra;

namespace {

// Also the title of the plain information boxes this window raises, not only of the window itself.
const QString kCaption = QStringLiteral("Entrada Por Compra");
const QString kSkin = QStringLiteral("Entradas por COMPRA");
const QString kPreguntaGuardar = QStringLiteral("¿ Desea GUARDAR los cambios ?");
constexpr int kAyudaEntrada = 1030;

// The order is that of the expense fields: text k goes to the amount at kFlete + 2 * k in
// Construye, so moving an entry here puts the wrong help under a field.
const char* const kAyudasGasto[5] = {"Indique el importe del flete antes de impuesto.",
                                     "Indique el importe de las maniobras antes de impuesto",
                                     "Indique el importe de otros gastos antes de impuesto",
                                     "Indique el importe de los gastos de importación antes de impuesto",
                                     "Indique el importe de los gastos de la agencia aduanal antes de impuesto"};

}  // namespace

// The order of the steps matters. The grid data gets its rows and headers, then its rules object,
// and only then are the widgets built and connected. The invoice panel must exist before operation
// 9, because showing a receipt fills or clears facturas_. The window thus opens on the last
// receipt, or in the empty state when there is none.
EntradaXCompra::EntradaXCompra(QWidget* padre)
    : QWidget(padre), datos_(ColumnasEntrada()), datosFacturas_(ColumnasFacturas())
{
    setObjectName(QStringLiteral("EntradaXCompra"));
    setWindowTitle(kCaption);
    setProperty("HelpContextID", kAyudaEntrada);
    con_ = gConexion;
    datos_.PonRenglones(kRenglonesIniciales);
    datos_.PonEncabezados(EncabezadosEntrada());
    // The rules object works on datos_ by reference and calls back into this window through its
    // host interface, so con_ has to be set before this line.
    rejilla_ = std::make_unique<RejillaEntrada>(datos_, static_cast<AnfitrionRejillaEntrada&>(*this), con_);
    datos_.PonEventos(rejilla_.get());
    Construye();
    ConstruyeFacturas();
    Conecta();
    ConectaGastos();
    // The tax proposed for an expense: tax type 1.
    if (const RecordsetRef rs = LeeConReintento(
            con_, QStringLiteral("SELECT TII_Porcentaje FROM GEN_TipoImpuesto WHERE TII_Clave = ?"), {1});
        rs && !rs->EOF_())
        porcentajeIva_ = LeeMoneda(rs->Campo(QStringLiteral("TII_Porcentaje")));
    // With invoice capture on, the invoice button takes the place of the single reference field;
    // the two are never offered together.
    const bool facturas = Parametros().PAR_CapturaFacturas;
    cmdFacturas->setVisible(facturas);
    lblReferencia->setVisible(!facturas);
    rtxtbox1[campo::kReferencia]->setVisible(!facturas);
    EjecutaOperacion(9);
    LiberaFolioEntrada(con_, ContextoSesion().claveEmpresa);
}

EntradaXCompra::~EntradaXCompra()
{
    // The focus notifications call into the grid's rules, which go before the widgets do.
    disconnect(qApp, nullptr, this, nullptr);
    // Detached so that datos_ holds no pointer to the rules object while the members are destroyed
    // one after another.
    datos_.PonEventos(nullptr);
}

// Creates the widgets and lays them out from top to bottom. The entry fields come first because
// the help texts and the layout helpers below index into rtxtbox1. Signals are connected later, in
// Conecta and ConectaGastos, apart from the focus watch on the grid.
void EntradaXCompra::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(kSkin);
    raiz->addWidget(NewSkin1);

    CreaCamposEntrada(this, rtxtbox1);
    const char* ayudas[4] = {"Indique el folio de la Entrada por Compra", "Indique la fecha de la Entrada por compra",
                             "Indique el número de Orden de Compra que le corresponde a la entrada.",
                             "Clave del Proveedor. 1-99999    <F2> Catálogo Alfabético, <F3> Catálogo Numérico"};
    for (int i = 0; i < 4; ++i) rtxtbox1[size_t(i)]->setHelp(QString::fromUtf8(ayudas[i]));
    // Amounts and taxes are interleaved in the field array, so both step by two: expense k = 2
    // uses kFlete + 4 for its amount and kIvaFlete + 4 for its tax.
    for (int k = 0; k < 5; ++k) {
        rtxtbox1[size_t(campo::kFlete + 2 * k)]->setHelp(QString::fromUtf8(kAyudasGasto[k]));
        rtxtbox1[size_t(campo::kIvaFlete + 2 * k)]->setHelp(
            QStringLiteral("Indique el impuesto que le corresponda al gasto"));
    }
    for (int k = 0; k < 6; ++k)
        rtxtbox1[size_t(campo::kPrimerDescuento + k)]->setHelp(
            QStringLiteral("Indique el Porcentaje de Descuento que otorga el proveedor. Ejemplo: 40"));
    const QString ayudaReferencia =
        QStringLiteral("Indique el número de freferencia. Ejemplo. el folio de la factura del proveedor");
    rtxtbox1[campo::kReferencia]->setHelp(ayudaReferencia);
    rtxtbox1[campo::kPorcentajeVenta]->setHelp(ayudaReferencia);
    // The supplier starts closed. AplicaEstado opens or closes it later, when the state applied
    // carries a value for this field.
    rtxtbox1[campo::kProveedor]->setEnabled(false);

    // General data and banners.
    auto* arriba = new QHBoxLayout;
    auto* generales = new sFrame(QStringLiteral("Datos Generales de la Entrada"), this, QStringLiteral("Frame1"));
    lblProveedor = ColocaGeneralesEntrada(this, new QGridLayout(generales), rtxtbox1);
    arriba->addWidget(generales, 3);
    auto* banners = new QVBoxLayout;
    MensajeALTA = new sFrame(QString(), this, QStringLiteral("MensajeALTA"));
    auto* alta = new QVBoxLayout(MensajeALTA);
    alta->addWidget(ui::Etiqueta(this, {}, QStringLiteral("**ALTA**  Entrada Nueva")));
    Frame5 = new sFrame(QString(), this, QStringLiteral("Frame5"));
    auto* actualizada = new QVBoxLayout(Frame5);
    actualizada->addWidget(ui::Etiqueta(this, {}, QStringLiteral("**A C T U A L I Z A D A**")));
    MensajeBAJA = ui::Etiqueta(this, QStringLiteral("MensajeBAJA"), QStringLiteral("**DADO DE BAJA**"));
    for (QWidget* w : std::initializer_list<QWidget*>{MensajeALTA, Frame5, MensajeBAJA})
        w->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    banners->addWidget(MensajeALTA);
    banners->addWidget(Frame5);
    banners->addWidget(MensajeBAJA);
    banners->addStretch();
    arriba->addLayout(banners, 1);
    raiz->addLayout(arriba);

    // Expenses and discounts.
    auto* medio = new QHBoxLayout;
    Frame2 = new sFrame(QStringLiteral("Gastos"), this, QStringLiteral("Frame2"));
    auto* gg = new QGridLayout(Frame2);
    ColocaGastosEntrada(this, gg, rtxtbox1, Label3);
    Option1[0] = new QRadioButton(QStringLiteral("Flete Facturado"), Frame2);
    Option1[0]->setObjectName(QStringLiteral("Option1(0)"));
    Option1[0]->setToolTip(
        QStringLiteral("Habilite esta opción si el importe a pagar por concepto de fletes esta incluido en "
                       "la factura del proveedor"));
    Option1[1] = new QRadioButton(QStringLiteral("Flete Por Pagar"), Frame2);
    Option1[1]->setObjectName(QStringLiteral("Option1(1)"));
    Option1[1]->setToolTip(
        QStringLiteral("Habilite esta opción si el importe  por concepto de fletes se va a pagar en una "
                       "factura por separado de la de los productos. Ejemplo. flete a pagar a compañias "
                       "fleteras."));
    // One option has to be checked from the start, since Muestra leaves the pair untouched for a
    // receipt without freight.
    Option1[0]->setChecked(true);
    gg->addWidget(Option1[0], 6, 0, 1, 2);
    gg->addWidget(Option1[1], 6, 2, 1, 2);
    medio->addWidget(Frame2, 3);

    auto* derecha = new QVBoxLayout;
    auto* descuentos = new sFrame(QStringLiteral("Descuentos del proveedor"), this, QStringLiteral("Frame3"));
    auto* gd = new QGridLayout(descuentos);
    ColocaDescuentosEntrada(this, gd, rtxtbox1);
    derecha->addWidget(descuentos);
    auto* gr = new QGridLayout;
    lblReferencia = ui::Etiqueta(this, QStringLiteral("lblReferencia"), QStringLiteral("Referencia"));
    gr->addWidget(lblReferencia, 0, 0);
    gr->addWidget(rtxtbox1[campo::kReferencia], 0, 1);
    gr->addWidget(ui::Etiqueta(this, {}, QStringLiteral("% P/pre. Venta")), 1, 0);
    gr->addWidget(rtxtbox1[campo::kPorcentajeVenta], 1, 1);
    gr->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Observaciones:")), 2, 0);
    gr->addWidget(rtxtbox1[campo::kObservaciones], 2, 1);
    cmdFacturas = new controles::sButton(QStringLiteral("Relación de Fac&turas"), this, QStringLiteral("cmdFacturas"));
    gr->addWidget(cmdFacturas, 3, 1);
    derecha->addLayout(gr);
    medio->addLayout(derecha, 2);
    raiz->addLayout(medio);

    dtb = new catalogos::VistaRejilla(datos_, this);
    dtb->setObjectName(QStringLiteral("dtb"));
    dtb->AplicaColumnas();
    dtb->installEventFilter(this);
    raiz->addWidget(dtb, 1);
    // Entering the grid from another control (not its own cell editor closing) tells what the
    // cell reached takes.
    connect(qApp, &QApplication::focusChanged, this, [this, rejilla = QPointer<QWidget>(dtb)](QWidget* antes, QWidget* ahora) {
        // Focus inside the grid means the view or a child such as its cell editor, so going from a
        // cell to its editor and back does not count as entering. The QPointer becomes null when
        // the view is destroyed, which keeps a late focus change from touching a dead widget.
        const auto dentro = [&rejilla](QWidget* w) { return rejilla && w && (w == rejilla || rejilla->isAncestorOf(w)); };
        if (rejilla_ && dentro(ahora) && !dentro(antes)) rejilla_->AyudaAlEntrar();
    });

    // Totals and buttons.
    auto* abajo = new QGridLayout;
    // Assigns the FigurasEntrada part of this window as a whole, so the total labels the helper
    // creates become reachable here; MuestraEtiquetas later passes *this for the same reason.
    static_cast<FigurasEntrada&>(*this) = ColocaFigurasEntrada(this, abajo, Label3);
    Command5 = new ui::BotonMultiEstilo(this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setCaption(QStringLiteral("&Procesar"));
    btnIMPRIMIR = new ui::BotonMultiEstilo(this);
    btnIMPRIMIR->setObjectName(QStringLiteral("btnIMPRIMIR"));
    btnIMPRIMIR->setCaption(QStringLiteral("Impi&mir"));
    abajo->addWidget(Command5, 0, 6);
    abajo->addWidget(btnIMPRIMIR, 1, 6);
    abajo->setColumnStretch(7, 1);
    raiz->addLayout(abajo);

    BtnBarra1 = new ui::BtnBarra(this);
    BtnBarra1->setObjectName(QStringLiteral("BtnBarra1"));
    raiz->addWidget(BtnBarra1);
    // The posted and cancelled banners start hidden because other methods read banner visibility
    // as the state of the receipt: Guardar, for one, refuses to store while either of them is
    // visible.
    Frame5->hide();
    MensajeBAJA->hide();
}

// Wires the toolbar, the buttons and the header fields. The fields use two kinds of signals:
// textEdited, which Qt emits for typing but not for setText, sets the marks of a user edit, and
// LostFocus then acts on those marks. Values the window writes itself therefore start no lookup
// and count as no change.
void EntradaXCompra::Conecta()
{
    connect(BtnBarra1, &ui::BtnBarra::btnALTAClick, this, &EntradaXCompra::Alta);
    connect(BtnBarra1, &ui::BtnBarra::btnCambioClick, this, &EntradaXCompra::Cambio);
    // The numbers are the operation codes of EjecutaOperacion: 6 first, 7 previous, 8 next and 9
    // last.
    connect(BtnBarra1, &ui::BtnBarra::btnINICIOClick, this, [this] { Navega(6); });
    connect(BtnBarra1, &ui::BtnBarra::btnANTERIORClick, this, [this] { Navega(7); });
    connect(BtnBarra1, &ui::BtnBarra::btnSIGUIENTEClick, this, [this] { Navega(8); });
    connect(BtnBarra1, &ui::BtnBarra::btnFINClick, this, [this] { Navega(9); });
    connect(BtnBarra1, &ui::BtnBarra::btnCANCELARClick, this, &EntradaXCompra::Cancelar);
    connect(BtnBarra1, &ui::BtnBarra::btnOTROClick, this, &EntradaXCompra::Otro);
    connect(BtnBarra1, &ui::BtnBarra::btnCERRARClick, this, &EntradaXCompra::Cerrar);
    connect(BtnBarra1, &ui::BtnBarra::btnGUARDARClick, this, &EntradaXCompra::Guardar);
    connect(BtnBarra1, &ui::BtnBarra::btnBAJAClick, this, &EntradaXCompra::Baja);
    // The print button keeps the focus from going back to the grid; the handler leaves the mark.
    connect(btnIMPRIMIR, &ui::BotonMultiEstilo::MouseDown, this, [this](int, int, float, float) { raton_ = true; });
    connect(btnIMPRIMIR, &ui::BotonMultiEstilo::Click, this, &EntradaXCompra::Imprime);
    connect(Command5, &ui::BotonMultiEstilo::Click, this, &EntradaXCompra::Procesar);
    connect(rtxtbox1[campo::kOrden], &QLineEdit::textEdited, this, [this] { ordenCambiada_ = true; });
    connect(rtxtbox1[campo::kOrden], &sText::LostFocus, this, &EntradaXCompra::SaleOrden);
    connect(rtxtbox1[campo::kOrden], &sText::GotFocus, this, [this] {
        // Remembers the order held before typing began, for SaleOrden to restore after a refusal.
        // While a typed order is still pending, coming back to the field must not overwrite it, or
        // the unaccepted number would become the one restored.
        if (!ordenCambiada_) ordenRecordada_ = rtxtbox1[campo::kOrden]->text();
    });
    connect(rtxtbox1[campo::kFecha], &sText::LostFocus, this, &EntradaXCompra::SaleFecha);
    connect(rtxtbox1[campo::kProveedor], &QLineEdit::textEdited, this, [this] { proveedorCambiado_ = true; });
    connect(rtxtbox1[campo::kProveedor], &sText::LostFocus, this, &EntradaXCompra::SaleProveedor);
    connect(rtxtbox1[campo::kProveedor], &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == controles::kTeclaF2 || *tecla == controles::kTeclaF3) {
            // The key code has to be read before it is set to 0, since it decides whether the
            // catalogue opens in numeric (F3) or alphabetic (F2) order.
            const bool numerico = *tecla == controles::kTeclaF3;
            *tecla = 0;
            CatalogoProveedores(numerico);
        }
    });
    // Makes one press handler for the whole toolbar. The close button also sets cerrando_, and
    // while that is set the field-leaving handlers return at once, so that closing starts no
    // folio, order or supplier lookup and no recount.
    auto presion = [this](bool cierre) {
        return [this, cierre](int, int, float, float) {
            raton_ = true;
            if (cierre) cerrando_ = true;
        };
    };
    for (auto senal :
         {&ui::BtnBarra::btnALTAMouseDown, &ui::BtnBarra::btnANTERIORMouseDown, &ui::BtnBarra::btnBAJAMouseDown,
          &ui::BtnBarra::btnCAMBIOMouseDown, &ui::BtnBarra::btnFINMouseDown, &ui::BtnBarra::btnGUARDARMouseDown,
          &ui::BtnBarra::btnINICIOMouseDown, &ui::BtnBarra::btnOTROMouseDown, &ui::BtnBarra::btnSIGUIENTEMouseDown,
          &ui::BtnBarra::btnCANCELARMouseDown})
        connect(BtnBarra1, senal, this, presion(false));
    connect(BtnBarra1, &ui::BtnBarra::btncerrarMouseDown, this, presion(true));
    connect(rtxtbox1[campo::kFolio], &QLineEdit::textEdited, this, [this] { folioTecleado_ = true; });
    connect(rtxtbox1[campo::kFolio], &sText::LostFocus, this, &EntradaXCompra::SaleFolio);
    // An edit of any header field but the folio is a change of the receipt.
    for (int i = 1; i < kCamposEntrada; ++i)
        connect(rtxtbox1[size_t(i)], &QLineEdit::textEdited, this, [this] { MarcaCambio(); });
    // Uses clicked and not toggled, because setChecked in Muestra emits toggled but not clicked;
    // loading a receipt must not mark it as changed.
    for (QRadioButton* o : Option1) connect(o, &QRadioButton::clicked, this, [this] { MarcaCambio(); });
    for (int k = 0; k < 6; ++k)
        connect(rtxtbox1[size_t(campo::kPrimerDescuento + k)], &sText::LostFocus, this, [this] {
            if (!cerrando_) CalculaTotales();
        });
}

// Ties each expense pair into a small sequence: leaving the amount recounts and may skip the tax,
// entering the tax proposes a value, and leaving it writes the expense total. The lambdas capture
// k by value, as the loop variable is gone when they run.
void EntradaXCompra::ConectaGastos()
{
    for (int k = 0; k < 5; ++k) {
        connect(rtxtbox1[size_t(campo::kFlete + 2 * k)], &sText::LostFocus, this, [this, k] { SaleGastoImporte(k); });
        connect(rtxtbox1[size_t(campo::kIvaFlete + 2 * k)], &sText::LostFocus, this,
                [this, k] { SaleGastoImpuesto(k); });
        connect(rtxtbox1[size_t(campo::kIvaFlete + 2 * k)], &sText::GotFocus, this,
                [this, k] { EntraGastoImpuesto(k); });
    }
}

// Tells a leaving handler whether to do nothing. Calling it has an effect, since it clears
// saltaUna when it finds it set, so a handler should call it once, at its start. While closing it
// returns before looking at the mark, which then stays unspent.
bool EntradaXCompra::SaltaSalidaGasto()
{
    if (cerrando_) return true;
    // A skip-once mark is spent by the first handler that meets it.
    if (!rejilla_->saltaUna) return false;
    rejilla_->saltaUna = false;
    return true;
}

bool EntradaXCompra::SaltaSalidaCampo()
{
    // Tested before the call below so that a focus change while a receipt is being shown does not
    // use up the skip-once mark.
    if (cerrando_ || mostrando_) return true;
    return SaltaSalidaGasto();
}

// Recounts when an expense amount is left. With a non-zero amount it stops there and focus goes on
// to the tax. With zero or blank it also clears the tax and the expense total, recounts without
// them, and moves focus past the tax field.
void EntradaXCompra::SaleGastoImporte(int k)
{
    if (SaltaSalidaGasto()) return;
    CalculaTotales();
    if (QuitaComasMoneda(rtxtbox1[size_t(campo::kFlete + 2 * k)]->text()) != Moneda()) return;
    // No amount: no tax, no total, and the tax field is skipped.
    rtxtbox1[size_t(campo::kIvaFlete + 2 * k)]->clear();
    Label3[size_t(k)]->clear();
    CalculaTotales();
    // The tax field is skipped only on the way through the fields (Tab, Enter): a field the user
    // clicked keeps the focus.
    QWidget* destino = QApplication::focusWidget();
    if (destino && destino != rtxtbox1[size_t(campo::kIvaFlete + 2 * k)]) return;
    // Amounts lie two fields apart. Leaving expense k = 1 empty goes to the amount of k = 2
    // directly; from k = 2 or 3 the next amount is used only if it is enabled, and otherwise focus
    // goes to the grid. For k = 4 there is no next expense, and the k < 4 test keeps this index
    // from being used.
    const int siguiente = campo::kFlete + 2 * (k + 1);
    if (k < 2 || (k < 4 && rtxtbox1[size_t(siguiente)]->isEnabled())) {
        EnfocaCampo(siguiente);
    } else {
        PonFoco(dtb);
    }
}

// Writes amount plus tax as the total of expense k: 100 with a tax of 16 shows 116. A zero amount
// blanks the label even if a tax was typed.
void EntradaXCompra::SaleGastoImpuesto(int k)
{
    if (SaltaSalidaGasto()) return;
    const Moneda monto = QuitaComasMoneda(rtxtbox1[size_t(campo::kFlete + 2 * k)]->text());
    const Moneda iva = QuitaComasMoneda(rtxtbox1[size_t(campo::kIvaFlete + 2 * k)]->text());
    // An expense and its tax that do not fit the money type together leave the label blank (the
    // receipt's total is then blank and told).
    Label3[size_t(k)]->setText(monto == Moneda() ? QString() : TextoImporteEntrada(Moneda::Suma(monto, iva)));
    CalculaTotales();
}

// Proposes the tax from the amount and the percentage read in the constructor. The field is
// cleared and filled again on each entry that is not skipped, so a tax typed earlier gives way to
// the proposal. With no amount, or with no percentage loaded, it stays blank.
void EntradaXCompra::EntraGastoImpuesto(int k)
{
    if (rejilla_->saltaUna) {
        rejilla_->saltaUna = false;
        return;
    }
    sText* impuesto = rtxtbox1[size_t(campo::kIvaFlete + 2 * k)];
    impuesto->clear();
    const Moneda monto = QuitaComasMoneda(rtxtbox1[size_t(campo::kFlete + 2 * k)]->text());
    if (monto != Moneda() && porcentajeIva_ != Moneda())
        impuesto->setText(TextoCeldaNumero(PorcentajeDe(monto, porcentajeIva_)));
}

void EntradaXCompra::EnfocaCampo(int i)
{
    PonFoco(rtxtbox1[size_t(i)]);
}

// Returns the toolbar state as a value. The callers change that copy and hand it to PonBarra, so
// several buttons change in one step and those not mentioned keep their state.
ui::EstadoBarra EntradaXCompra::Barra() const
{
    return BtnBarra1->Estado();
}

void EntradaXCompra::PonBarra(const ui::EstadoBarra& barra)
{
    BtnBarra1->MuestraEstado(barra);
}

// Puts a whole window state on the widgets: banners, buttons, toolbar, fields and grid columns.
// The banners matter beyond display, as Guardar, Otro, Cancelar and Baja decide by their
// visibility.
void EntradaXCompra::AplicaEstado(const EstadoEntrada& s)
{
    MensajeALTA->setVisible(s.mensajeALTA);
    Frame5->setVisible(s.frame5);
    MensajeBAJA->setVisible(s.mensajeBAJA);
    Command5->setEnabled(s.procesar);
    btnIMPRIMIR->setEnabled(s.imprimir);
    PonBarra(s.barra);
    // A field entry without a value means leave the field as it is, which differs from an entry
    // holding false, which disables it.
    for (int i = 0; i < kCamposEntrada; ++i)
        if (s.campos[size_t(i)]) rtxtbox1[size_t(i)]->setEnabled(*s.campos[size_t(i)]);
    Frame2->setEnabled(s.gastos);
    dtb->setEnabled(s.rejilla);
    for (auto [columna, bloqueada] : s.columnas) datos_.BloqueaColumna(columna, bloqueada);
}

void EntradaXCompra::MuestraEtiquetas(const EtiquetasEntrada& et)
{
    MuestraEtiquetasEntrada(et, lblProveedor, Label3, *this);
}

// Puts a receipt on screen and keeps it in entrada_, from which Lee later takes what the widgets
// do not show. It sets no enabled states and no toolbar; callers follow it with AplicaEstado where
// those must change.
void EntradaXCompra::Muestra(const EntradaCompra& e)
{
    // While this is set, MarcaCambio and the leaving handlers for folio, date, order and supplier
    // do nothing, so filling the fields neither marks the receipt as edited nor starts lookups.
    mostrando_ = true;
    entrada_ = e;
    for (int i = 0; i < kCamposEntrada; ++i) rtxtbox1[size_t(i)]->setText(e.campos[size_t(i)]);
    // A receipt without freight leaves the option as it was.
    if (e.flete == Flete::Facturado) Option1[0]->setChecked(true);
    if (e.flete == Flete::PorPagar) Option1[1]->setChecked(true);
    {
        catalogos::RejillaDatos::Lote lote(datos_);
        // The grid's rules are detached while cells are written, so loading does not run the
        // handling meant for user entry. They must be attached again before leaving the block,
        // after the cursor has been placed.
        datos_.PonEventos(nullptr);
        // The grid grows for a longer receipt but is never shrunk here. Rows past the receipt's
        // lines are blanked: with 3 lines in a grid of 10 rows, rows 0 to 2 are filled and rows 3
        // to 9 emptied, so nothing of the previous receipt remains.
        if (datos_.Renglones() < int(e.renglones.size())) datos_.PonRenglones(int(e.renglones.size()));
        for (int f = 0; f < datos_.Renglones(); ++f)
            for (int c = 0; c < kColumnasEntrada; ++c)
                datos_.PonCelda(f, c, f < int(e.renglones.size()) ? e.renglones[size_t(f)][size_t(c)] : QString());
        datos_.PonCursor(0, 0);
        datos_.PonEventos(rejilla_.get());
    }
    MuestraEtiquetas(e.etiquetas);
    mostrando_ = false;
}

// Shows a blank receipt, carrying over the folio, the date and the freight option now on screen,
// and applies the cleared state on top of the current toolbar. EjecutaOperacion calls it before
// showing another receipt, so the state applied afterwards starts from a known point.
void EntradaXCompra::LimpiaPantalla()
{
    EntradaCompra e;
    e.campos[campo::kFolio] = rtxtbox1[campo::kFolio]->text();
    e.campos[campo::kFecha] = rtxtbox1[campo::kFecha]->text();
    e.renglones.resize(size_t(datos_.Renglones()));
    // The qualified name calls the namespace function that clears the data; without the qualifier
    // this would look for the method itself.
    entradas::LimpiaPantalla(e);
    // Clearing for a new receipt keeps the freight option chosen.
    e.flete = Option1[1]->isChecked() ? Flete::PorPagar : Flete::Facturado;
    Muestra(e);
    EstadoEntrada s;
    s.barra = Barra();
    EstadoLimpio(s);
    AplicaEstado(s);
    if (fraFacturas) {
        fraFacturas->hide();
        // Guardar hands the contents of facturas_ to the save, so the invoices of the receipt
        // shown before must be dropped here or they would travel with the next one.
        facturas_->Pon(FacturasEntrada{});
        lblNombreDirectorio->setCaption(QString());
    }
}

// Works out the figures of the receipt on screen and writes them back: tax, discount and share of
// expenses into the grid lines, the rest into the labels. It stores nothing and does not touch
// cambios_, so it can run after any edit.
void EntradaXCompra::CalculaTotales()
{
    // The receipt as the window shows it, read once: the figures are worked out on its values.
    const DocumentoEntrada d = DocumentoDe(Lee());
    const TotalesEntrada t = TotalesPantalla(d);
    {
        catalogos::RejillaDatos::Lote lote(datos_);
        for (size_t f = 0; f < d.renglones.size(); ++f) {
            const ResultadoRenglon& x = t.renglones[f];
            // Lines without an amount keep their tax and discount cells as they are. On a line
            // with an amount whose results do not fit, both cells are blanked rather than left
            // with stale figures.
            if (d.renglones[f]->importe != Moneda()) {
                datos_.PonCelda(int(f), col::kIva, x.cabe ? TextoCeldaNumero(x.impuesto) : QString());
                datos_.PonCelda(int(f), col::kDescuento, x.cabe ? TextoCeldaNumero(x.descuento) : QString());
            }
            if (x.prorrateo) datos_.PonCelda(int(f), col::kProrrateo, TextoCeldaNumero(*x.prorrateo));
        }
    }
    // Starts from the stored labels but takes the expense totals, the discount label and the
    // supplier name from the screen, because handlers such as SaleGastoImporte write those labels
    // directly. Without this, MuestraEtiquetas would bring back older texts.
    EtiquetasEntrada et = entrada_.etiquetas;
    et.descuentoVisible = Label3[6]->isVisible();
    et.label3[6] = Label3[6]->text();
    for (int k = 0; k < 5; ++k) et.label3[size_t(k)] = Label3[size_t(k)]->text();
    et.nombreProveedor = lblProveedor->text();
    EscribeTotales(t, et);
    entrada_.etiquetas = et;
    MuestraEtiquetas(et);
    // Told once each time the figures stop fitting, not on every recount while they do not.
    if (!t.Caben() && !totalesExcedidos_) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, kCaption);
    totalesExcedidos_ = !t.Caben();
}

// Carries out one numbered operation: 5 proposes a folio for a new receipt, 6 to 9 browse, and any
// other number, in practice 1, loads the folio typed in the first field. A read that fails sets
// fallo_ and returns without showing a receipt.
void EntradaXCompra::EjecutaOperacion(int op)
{
    MensajeBAJA->hide();
    if (op == 5) {
        const ContextoSesion ctx;
        const std::optional<int32_t> folio = ProponeFolioEntrada(con_, ctx.claveEmpresa);
        if (!folio) {
            fallo_ = true;
            return;
        }
        rtxtbox1[campo::kFolio]->setText(QString::number(*folio));
        ui::EstadoBarra b = Barra();
        PonConjuntoNavegacion(b, false);
        b.EscribeUp(BotonBarra::Otro, true);
        b.EscribeViCANCELAR(true);
        PonBarra(b);
        EnfocaCampo(campo::kFolio);
        return;
    }
    if (op >= 6 && op <= 9) {
        const Navegacion nav = op == 6   ? Navegacion::Primero
                               : op == 7 ? Navegacion::Anterior
                               : op == 8 ? Navegacion::Siguiente
                                         : Navegacion::Ultimo;
        // The last receipt is read over a screen already cleared, so a failed read or an empty
        // table leaves a blank window. The other moves clear only once a receipt has been found.
        if (op == 9) LimpiaPantalla();
        const ContextoSesion ctx;
        const LecturaEntrada l = LeeNavegacion(con_, ctx.claveEmpresa, nav, rtxtbox1[campo::kFolio]->text().trimmed().toInt());
        if (!l.ok) {
            fallo_ = true;
            return;
        }
        // Nothing found. Previous and next simply keep the receipt on screen, which is what
        // happens at either end of the list. First and last write folio 1, and last also records
        // the empty table in tablaVacia_, which Baja looks at after a cancellation.
        if (!l.entrada) {
            if (op == 6) {
                rtxtbox1[campo::kFolio]->setText(QStringLiteral("1"));
                EnfocaCampo(campo::kFolio);
            } else if (op == 9) {
                rtxtbox1[campo::kFolio]->setText(QStringLiteral("1"));
                tablaVacia_ = true;
                AplicaEstado(EstadoVacio(Barra()));
                EnfocaCampo(campo::kFolio);
            }
            return;
        }
        // The order is fixed: clearing empties the invoices and resets the state, the receipt and
        // its invoices are then filled in, and the state for its status comes last.
        // EstadoDeEstatus starts from the toolbar as the clearing left it.
        LimpiaPantalla();
        Muestra(*l.entrada);
        if (Parametros().PAR_CapturaFacturas)
            if (const auto f = LeeFacturasEntrada(con_, l.entrada->Folio())) facturas_->Pon(*f);
        AplicaEstado(EstadoDeEstatus(*l.entrada, Barra()));
        if (op == 9) PonFoco(BtnBarra1);
        return;
    }
    // Load by folio.
    const int32_t folio = rtxtbox1[campo::kFolio]->text().trimmed().toInt();
    const ContextoSesion ctx;
    const LecturaEntrada l = LeeEntrada(con_, ctx.claveEmpresa, folio);
    if (!l.ok) {
        fallo_ = true;
        return;
    }
    // Cleared only after a successful read, so a database failure leaves the receipt on screen.
    // The toolbar state below is taken after this call because clearing applies a state of its
    // own.
    LimpiaPantalla();
    if (l.entrada) {
        ui::EstadoBarra b = Barra();
        b.EscribeViCANCELAR(false);
        PonConjuntoNavegacion(b, true);
        b.EscribeUp(BotonBarra::Otro, true);
        Muestra(*l.entrada);
        if (Parametros().PAR_CapturaFacturas)
            if (const auto f = LeeFacturasEntrada(con_, l.entrada->Folio())) facturas_->Pon(*f);
        AplicaEstado(EstadoDeEstatus(*l.entrada, b));
        BtnBarra1->setBtnDEFAULT(9);
        PonFoco(BtnBarra1);
        return;
    }
    // A folio no receipt has: a new receipt under it, dated today, nothing reserved.
    const EntradaCompra nueva = EntradaNueva(folio, QDate::currentDate());
    Muestra(nueva);
    AplicaEstado(EstadoNuevaTecleada(Barra()));
    EnfocaCampo(campo::kFecha);
}

// Asks about unsaved changes before the window moves to another receipt; true means the caller may
// go on. Answering no drops the changes. The result comes from cambios_ and not from Guardar,
// which returns false yet clears cambios_ when the user gives up a receipt without units, and
// moving on is right in that case.
bool EntradaXCompra::PreguntaCambios(const QString& texto)
{
    if (cambios_ && Pregunta(texto, QStringLiteral("GUARDAR"), Botones::SiNo, Icono::Pregunta) == Respuesta::Si) {
        Guardar();
        // A save that did not go through keeps the receipt and its changes on screen.
        if (cambios_) return false;
    }
    cambios_ = false;
    BtnBarra1->setViCANCELAR(false);
    return true;
}

// Starts a new receipt: it clears the screen, applies the new-receipt state, proposes a folio and
// reserves it. If the user chooses to save pending changes first, it saves and stops there, so a
// new receipt needs another click.
void EntradaXCompra::Alta()
{
    BtnBarra1->setBtnDEFAULT(1);
    raton_ = false;
    if (cambios_ && Pregunta(kPreguntaGuardar, QStringLiteral("GUARDAR"), Botones::SiNo, Icono::Pregunta) ==
                        Respuesta::Si) {
        Guardar();
        return;
    }
    cambios_ = false;
    BtnBarra1->setViCANCELAR(false);
    LimpiaPantalla();
    AplicaEstado(EstadoAlta(Barra()));
    EjecutaOperacion(5);
    const ContextoSesion ctx;
    QString campoFolio;
    // The reservation reports its folio through campoFolio, and that text replaces the proposal on
    // screen because it may differ. If the reservation fails, the error is handled and the
    // proposed folio stays in the field.
    if (ReservaFolio(*con_, ctx.claveEmpresa, campoFolio, true, rtxtbox1[campo::kFolio]->text().toInt(),
                     tipo_folio::kEntradaCompra))
        rtxtbox1[campo::kFolio]->setText(campoFolio);
    else
        ManejaErrorBD(con_);
    // Dated today like a receipt under a typed folio; the date rule applies when the field is left.
    rtxtbox1[campo::kFecha]->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EnfocaCampo(campo::kFecha);
    rejilla_->saltaUna = false;
    cerrando_ = false;
}

// Only prepares for editing: Cancel appears and focus goes to the order. The receipt counts as
// changed once a field is edited and MarcaCambio runs.
void EntradaXCompra::Cambio()
{
    raton_ = false;
    BtnBarra1->setViCANCELAR(true);
    BtnBarra1->setBtnDEFAULT(9);
    EnfocaCampo(campo::kOrden);
}

// Common path of the four browse buttons. It stops when pending changes could not be saved. Going
// to the last receipt also releases the folio reserved for a new one, since the user has left it.
void EntradaXCompra::Navega(int op)
{
    raton_ = false;
    if (!PreguntaCambios(kPreguntaGuardar)) return;
    EjecutaOperacion(op);
    if (op == 9) {
        BtnBarra1->setBtnDEFAULT(7);
        PonFoco(BtnBarra1);
        LiberaFolioEntrada(con_, ContextoSesion().claveEmpresa);
    }
}

// Gives up the edits without asking and releases any reserved folio. A new receipt without lines
// is emptied in place from the order field on, keeping folio and date; a new one with lines gives
// way to the last stored receipt; a stored one is read again from the database.
void EntradaXCompra::Cancelar()
{
    raton_ = false;
    LiberaFolioEntrada(con_, ContextoSesion().claveEmpresa);
    if (MensajeALTA->isVisible()) {
        if (!rejilla_->ConLineas()) {
            for (int i = campo::kOrden; i < kCamposEntrada; ++i) rtxtbox1[size_t(i)]->clear();
            Command5->setEnabled(false);
            btnIMPRIMIR->setEnabled(false);
        } else {
            EjecutaOperacion(9);
        }
    } else {
        EjecutaOperacion(1);
    }
    cambios_ = false;
    ui::EstadoBarra b = Barra();
    b.EscribeViCANCELAR(false);
    PonConjuntoNavegacion(b, true);
    b.EscribeUp(BotonBarra::Otro, true);
    PonBarra(b);
    rejilla_->saltaUna = false;
    EnfocaCampo(campo::kFolio);
}

// Saves and leaves focus on the folio, ready for another receipt. The ALTA banner tells a new
// receipt from a stored one, and it is read again after the save because Guardar hides it only
// when the save succeeds.
void EntradaXCompra::Otro()
{
    if (MensajeALTA->isVisible()) {
        // Has to be set before Guardar, which reads it to choose the toolbar's default button (1
        // rather than 9) and then clears it.
        regresaAlta_ = true;
        Guardar();
        ui::EstadoBarra b = Barra();
        PonConjuntoNavegacion(b, false);
        b.EscribeUp(BotonBarra::Otro, MensajeALTA->isVisible());
        b.EscribeViCANCELAR(cambios_);
        PonBarra(b);
        btnIMPRIMIR->setEnabled(false);
        // Set after Guardar, which clears the mark on many of its paths; here it is meant for the
        // focus change that follows.
        rejilla_->saltaUna = true;
    } else {
        Guardar();
        regresaAlta_ = false;
        rejilla_->saltaUna = false;
        BtnBarra1->setUpGUARDAR(true);
        cerrando_ = false;
    }
    EnfocaCampo(campo::kFolio);
}

// Closes the window. Choosing to save pending changes saves and leaves the window open, whatever
// the outcome; choosing not to drops them and closes.
void EntradaXCompra::Cerrar()
{
    raton_ = false;
    if (cambios_ && Pregunta(QStringLiteral("¿Guardar los cambios?"), QStringLiteral("GUARDAR"), Botones::SiNo,
                             Icono::Pregunta, 1) == Respuesta::Si) {
        Guardar();
        return;
    }
    cerrando_ = false;
    cambios_ = false;
    close();
}

void EntradaXCompra::SaleFolio()
{
    // Only a folio the user typed is looked up; one the window wrote (a proposal) is not.
    if (!folioTecleado_ || cerrando_ || rejilla_->saltaUna || mostrando_) return;
    folioTecleado_ = false;
    const QString folio = rtxtbox1[campo::kFolio]->text().trimmed();
    if (folio.isEmpty() || folio.toInt() <= 0) return;
    EjecutaOperacion(1);
}

void EntradaXCompra::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

// Watches the grid view's keys and clicks. For F2 and F3 the answer of TeclaBusqueda is returned,
// and true keeps the key from reaching the view. A mouse press is only reported to the rules and
// then goes on as usual.
bool EntradaXCompra::eventFilter(QObject* o, QEvent* e)
{
    if (o == dtb && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_F3)
            return rejilla_->TeclaBusqueda(tecla == Qt::Key_F2 ? catalogos::tecla::kF2 : 114);
    }
    if (o == dtb && e->type() == QEvent::MouseButtonPress) rejilla_->RatonPresionado();
    return QWidget::eventFilter(o, e);
}

// Builds a receipt from the screen on top of a copy of entrada_, so values with no widget, such as
// the order line behind each row, survive an edit. It changes nothing, and the texts are taken as
// typed, without checking.
EntradaCompra EntradaXCompra::Lee() const
{
    EntradaCompra e = entrada_;
    for (int i = 0; i < kCamposEntrada; ++i) e.campos[size_t(i)] = rtxtbox1[size_t(i)]->text();
    e.flete = Option1[0]->isChecked() ? Flete::Facturado : Option1[1]->isChecked() ? Flete::PorPagar : Flete::Ninguno;
    e.renglones.resize(size_t(datos_.Renglones()));
    for (int f = 0; f < datos_.Renglones(); ++f)
        for (int c = 0; c < kColumnasEntrada; ++c) e.renglones[size_t(f)][size_t(c)] = datos_.Celda(f, c);
    // Keeps one order link per grid row; rows added since the receipt was loaded get a zero,
    // meaning the same as the zeros SaleOrden writes when it detaches lines from their order.
    e.renglonesOrden.resize(e.renglones.size());
    e.etiquetas.nombreProveedor = lblProveedor->text();
    e.etiquetas.subTotal = SubTotal->text();
    e.etiquetas.impuestos = Impuestos->text();
    e.etiquetas.total = TOTAL->text();
    e.etiquetas.tCant = {lblTCant[0]->text(), lblTCant[1]->text()};
    return e;
}

// Applies the date rule when the field is left and rewrites the text only if the rule gives
// another date. A text that is no date is left alone here; Guardar tests the date before it
// writes.
void EntradaXCompra::SaleFecha()
{
    if (SaltaSalidaCampo()) return;
    const QDate fecha = NuloAFecha(rtxtbox1[campo::kFecha]->text().trimmed());
    if (!fecha.isValid()) return;
    const QDate hoy = QDate::currentDate();
    const QDate queda = ReglaFechaProceso(fecha, Frame5->isVisible(), hoy);
    if (queda != fecha) rtxtbox1[campo::kFecha]->setText(queda.toString(QStringLiteral("dd/MM/yyyy")));
}

// Brings in the purchase order the user typed: supplier, then lines, then totals. ordenCambiada_
// is cleared only when the order was refused and put back, or copied in full. After a failed read,
// or when the user declines to replace the lines, it stays set and leaving the field checks the
// order again.
void EntradaXCompra::SaleOrden()
{
    if (SaltaSalidaCampo()) return;
    // Only an order the user typed is looked up. The order a loaded receipt holds was accepted
    // when it was copied, and is fully received once this receipt took all of it: checking it
    // again would refuse it on every leave and keep the user in the field.
    if (!ordenCambiada_) return;
    const QString texto = rtxtbox1[campo::kOrden]->text().trimmed();
    const int32_t orden = int32_t(ValorNumerico(texto));
    if (orden < 1) {
        QApplication::beep();
        EnfocaCampo(campo::kOrden);
        return;
    }
    const std::optional<OrdenEntrada> o = LeeOrdenEntrada(con_, orden);
    if (!o) return;
    if (o->rechazo != RechazoOrden::Ninguno) {
        // Said once: the field goes back to the order it held, so the lines and the order agree
        // and the user may type another or leave.
        AvisaRechazoOrden(o->rechazo, texto);
        if (o->rechazo == RechazoOrden::NoExiste) rejilla_->saltaUna = true;
        // setText emits no textEdited, so restoring the remembered order does not set
        // ordenCambiada_ again.
        rtxtbox1[campo::kOrden]->setText(ordenRecordada_);
        ordenCambiada_ = false;
        EnfocaCampo(campo::kOrden);
        rtxtbox1[campo::kOrden]->selectAll();
        return;
    }
    rtxtbox1[campo::kProveedor]->setText(QString::number(o->proveedor));
    if (o->nombreProveedor) lblProveedor->setCaption(*o->nombreProveedor);
    // Read after the supplier is written above, so the receipt passed to CopiaOrden already
    // carries the order's supplier.
    EntradaCompra e = Lee();
    // The amount of the first row stands for the whole grid: if it is blank, the order is copied
    // without asking.
    if (!datos_.Celda(0, col::kImporte).trimmed().isEmpty()) {
        if (Pregunta(textos::kCambioOrden, QStringLiteral("CAMBIO"), Botones::SiNo, Icono::Pregunta, 1) !=
            Respuesta::Si) {
            EnfocaCampo(campo::kOrden);
            return;
        }
        // The lines of the order shown before are replaced; a stored receipt gives its quantities
        // back when it is saved with the new order.
        for (RenglonEntrada& r : e.renglones)
            for (int c = 0; c <= col::kPrecioVenta; ++c) r[size_t(c)].clear();
        std::fill(e.renglonesOrden.begin(), e.renglonesOrden.end(), 0);
    }
    // CopiaOrden works on the copy e, and Muestra then makes it the current receipt. The totals
    // must follow, since they are worked out from what the screen shows, and MarcaCambio is called
    // explicitly because writing the fields raises no edit signal.
    CopiaOrden(*o, e);
    Muestra(e);
    CalculaTotales();
    if (o->renglonExcedido > 0) Mensaje(textos::RenglonExcede(o->renglonExcedido), Icono::Informacion, kCaption);
    ordenCambiada_ = false;
    MarcaCambio();
    EnfocaCampo(campo::kReferencia);
}

// Checks the supplier typed and applies its terms: name, the six discounts and the fields open to
// foreign suppliers. CatalogoProveedores calls it too, so a supplier picked from the list goes
// through the same steps as a typed one.
void EntradaXCompra::SaleProveedor()
{
    if (SaltaSalidaCampo()) return;
    // Told once: leaving again with the same key lets the user go (the save still refuses it).
    if (!proveedorCambiado_) return;
    proveedorCambiado_ = false;
    const LecturaProveedorEntrada l =
        LeeProveedorDeEntrada(con_, int32_t(ValorNumerico(rtxtbox1[campo::kProveedor]->text().trimmed())));
    if (!l.ok) {
        ManejaErrorBD(con_);
        return;
    }
    if (!l.proveedor) {
        lblProveedor->setCaption(textos::kNoExiste);
        // Kept in entrada_ as well as on the label because CatalogoProveedores tests this value to
        // learn whether the supplier was found.
        entrada_.etiquetas.nombreProveedor = textos::kNoExiste;
        Mensaje(textos::kClaveProveedor, Icono::Critico, QStringLiteral("ERROR"));
        EnfocaCampo(campo::kProveedor);
        rtxtbox1[campo::kProveedor]->selectAll();
        return;
    }
    const ProveedorEntrada& p = *l.proveedor;
    lblProveedor->setCaption(p.nombre);
    entrada_.etiquetas.nombreProveedor = p.nombre;
    for (int k = 0; k < 6; ++k) {
        sText* campo = rtxtbox1[size_t(campo::kPrimerDescuento + k)];
        const Moneda d = p.descuentos[size_t(k)];
        // A discount the supplier does not grant is blanked and its field closed; one of 40 is
        // shown and can be edited. The flag goes into entrada_ so that Lee carries it along.
        entrada_.descuentoHabilitado[size_t(k)] = d != Moneda();
        campo->setText(d == Moneda() ? QString() : TextoCeldaNumero(d));
        campo->setEnabled(d != Moneda());
    }
    // Import and customs-agency expenses belong to foreign suppliers only: a receipt moved to one
    // opens them, as loading it would.
    entrada_.proveedorExtranjero = p.extranjero;
    for (int i = 10; i <= 13; ++i) rtxtbox1[size_t(i)]->setEnabled(p.extranjero);
    if (MensajeALTA->isVisible()) BtnBarra1->setUpGUARDAR(true);
    MarcaCambio();
    CalculaTotales();
}

// Lets the user pick a supplier from a list. A blank or zero result means nothing was chosen, and
// focus returns to the supplier field with its text unchanged.
void EntradaXCompra::CatalogoProveedores(bool numerico)
{
    ui::Localizar dlg(this);
    PreparaCatalogoProveedores(dlg, 6, numerico);
    // The dialog takes the focus from the window, and this mark lets the leaving handler it
    // triggers pass without a lookup. It is cleared after the dialog in case no handler spent it.
    rejilla_->saltaUna = true;
    dlg.exec();
    rejilla_->saltaUna = false;
    const int32_t elegido = int32_t(ValorNumerico(dlg.CodigoSalida.toString().trimmed()));
    if (elegido <= 0) {
        EnfocaCampo(campo::kProveedor);
        return;
    }
    rtxtbox1[campo::kProveedor]->setText(QString::number(elegido));
    // SaleProveedor returns at once without this mark, because setText does not count as typing.
    // It clears the mark again, so moving focus to the reference below causes no second lookup.
    proveedorCambiado_ = true;
    SaleProveedor();
    if (entrada_.etiquetas.nombreProveedor != textos::kNoExiste) EnfocaCampo(campo::kReferencia);
}

namespace {

// What a save stored, for the status line: the folio, its lines and total, and the unit costs
// the save replaced by the cost it stored (with its tax unless the tax goes apart, to the column's
// three decimals), which the grid now shows.
QString AvisoEntradaGuardada(const EntradaCompra& tecleada, const EntradaCompra& guardada, int32_t folio,
                             const QString& total)
{
    int renglones = 0;
    QStringList costos;
    for (size_t i = 0; i < guardada.renglones.size(); ++i) {
        // Only lines with a received quantity above zero count, both for the number of lines told
        // and for the list of changed costs.
        if (QuitaComasMoneda(guardada.renglones[i][col::kRecibido]) <= Moneda()) continue;
        ++renglones;
        const QString antes = i < tecleada.renglones.size() ? tecleada.renglones[i][col::kCosto].trimmed() : QString();
        const QString ahora = guardada.renglones[i][col::kCosto].trimmed();
        if (QuitaComasMoneda(antes) != QuitaComasMoneda(ahora))
            costos << QStringLiteral("renglón %1: %2 a %3").arg(i + 1).arg(antes, ahora);
    }
    QString texto = QStringLiteral("Entrada por compra %1 guardada: %2 renglón(es), total %3.")
                        .arg(folio)
                        .arg(renglones)
                        .arg(total);
    if (!costos.isEmpty())
        texto += (Parametros().PAR_SepararIVA ? QStringLiteral(" Costos unitarios guardados a tres decimales (")
                                               : QStringLiteral(" Costos unitarios guardados con su impuesto incluido (")) +
                 costos.join(QStringLiteral("; ")) + QStringLiteral(").");
    return texto;
}

}  // namespace

// Checks the receipt on screen and stores it. True means the database holds what is shown, which
// is what Procesar relies on. The checks run from the cheapest to those that read the database,
// and nothing is written until all of them pass. After a success the window takes over the stored
// costs and folio; after a refusal the edits and cambios_ remain, except when a receipt without
// units is given up.
bool EntradaXCompra::Guardar()
{
    raton_ = false;
    // The message boxes and focus moves below would otherwise run a field's leaving handler in the
    // middle of the save.
    rejilla_->saltaUna = true;
    // With nothing changed there is nothing to write: a stored receipt counts as saved, while a
    // new one that was never edited does not.
    if (!cambios_) return !MensajeALTA->isVisible();
    EntradaCompra e = Lee();
    // Every line's warehouse must be the user's.
    if (!AlmacenesDelUsuario(e)) return false;
    if (MensajeBAJA->isVisible() || Frame5->isVisible()) return false;
    // Without its date nothing is written: the order counters and the posting need it.
    if (!ValidaFechaEntrada(e)) {
        rejilla_->saltaUna = false;
        EnfocaCampo(campo::kFecha);
        return false;
    }
    // What the window shows, read once: the checks below and the save work on it.
    DocumentoEntrada documento = DocumentoDe(e);
    // The result is a field index, used directly to place the focus; a value below zero means no
    // expense is negative.
    if (const int negativo = GastoNegativo(documento); negativo >= 0) {
        rejilla_->saltaUna = false;
        EnfocaCampo(negativo);
        return false;
    }
    // An amount past its column is named before the invoices are compared with a blank total.
    if (const std::optional<int> renglon = documento.tecleadoFueraDeColumna) {
        // A number above zero is the line whose amount is too large; any other value stands for
        // the receipt's total.
        Mensaje(*renglon > 0 ? textos::RenglonExcede(*renglon) : textos::kTotalExcede, Icono::Informacion, kCaption);
        rejilla_->saltaUna = false;
        return false;
    }
    // Shows the invoice panel again at the given row so the user can correct it. Rows count from 0
    // while the check reports them from 1: an incomplete invoice 3 reopens at row 2.
    const auto reabreFacturas = [this](int fila) {
        MuestraFacturas(fila);
        rejilla_->saltaUna = false;
        raton_ = true;
        BtnBarra1->setViCANCELAR(true);
    };
    if (Parametros().PAR_CapturaFacturas) {
        // The invoices are compared with the total as the label shows it, so the labels have to be
        // current by this point.
        const RevisionFacturas r = RevisaFacturas(facturas_->Facturas(), QuitaComasMoneda(TOTAL->text()));
        if (r.filaIncompleta > 0) {
            Mensaje(textos::FacturaIncorrecta(r.filaIncompleta), Icono::Informacion, kCaption);
            reabreFacturas(r.filaIncompleta - 1);
            return false;
        }
        if (r.totalDistinto) {
            Mensaje(textos::kTotalesFacturas, Icono::Informacion, kCaption);
            reabreFacturas(0);
            return false;
        }
    }
    if (e.Folio() == 0) {
        // Said, as every refusal of the save is: the folio's own help names what is missing.
        Mensaje(QStringLiteral("Indique el folio de la Entrada por Compra"), Icono::Critico, QStringLiteral("ERROR"));
        rejilla_->saltaUna = false;
        EnfocaCampo(campo::kFolio);
        return false;
    }
    // Without received units there is nothing to store. Answering yes discards the receipt and
    // shows the last stored one; any other answer returns to the grid with the edits intact. Both
    // return false, as no save took place.
    if (QuitaComasMoneda(lblTCant[0]->text()) == Moneda()) {
        if (Pregunta(textos::kSinUnidades, QStringLiteral("ERROR"), Botones::SiNo, Icono::Exclamacion, 1) !=
            Respuesta::Si) {
            PonFoco(dtb);
            return false;
        }
        cambios_ = false;
        EjecutaOperacion(9);
        return false;
    }
    if (!ValidaDatos(e.renglones)) return false;
    // The supplier is a reference of the receipt: an unknown one is named here, never left to
    // the database's refusal, which tells nothing.
    const LecturaProveedorEntrada proveedor =
        LeeProveedorDeEntrada(con_, int32_t(ValorNumerico(e.campos[campo::kProveedor].trimmed())));
    if (!proveedor.ok || !proveedor.proveedor) {
        if (!proveedor.ok) ManejaErrorBD(con_);
        else Mensaje(textos::kClaveProveedor, Icono::Critico, QStringLiteral("ERROR"));
        rejilla_->saltaUna = false;
        if (rtxtbox1[campo::kProveedor]->isEnabled()) EnfocaCampo(campo::kProveedor);
        return false;
    }
    // Taken from the banner before the save, since the success path below hides it.
    const bool nueva = MensajeALTA->isVisible();
    // A copy from before TomaGuardado puts the stored costs into e; the closing notice compares
    // the two to list the costs that changed.
    const EntradaCompra tecleada = e;
    const ContextoSesion ctx;
    const ResultadoGuardado r =
        GuardaEntrada(*con_, ctx.claveEmpresa, ctx.usuario, documento, nueva, facturas_->Facturas());
    if (r.fin == FinGuardado::Hecho) TomaGuardado(e, documento, r.costosNuevos);
    // Runs after success and failure alike, so a reserved folio does not stay held by a save that
    // did not go through.
    LiberaFolioEntrada(con_, ctx.claveEmpresa);
    if (r.fin != FinGuardado::Hecho) {
        // A refused or failed save keeps the receipt, its changes and the toolbar.
        // An amount past its column was told by the save, naming the line or the total.
        if (r.fin == FinGuardado::Modificada) {
            AvisaDocumentoModificado();
        } else if (r.fin != FinGuardado::Excede) {
            // The error handler leaves a reference conflict to its caller: said here, or the
            // save would end without a word.
            const bool referencia =
                !con_->Errors().isEmpty() && con_->Errors().constFirst().nativo == sql::nativo::kConflictoReferencia;
            ManejaErrorBD(con_);
            if (referencia) Mensaje(textos::kReferenciaInexistente, Icono::Critico, QStringLiteral("ERROR"));
        }
        rejilla_->saltaUna = false;
        return false;
    }
    cambios_ = false;
    // From here on Lee builds on the receipt as stored, so the next edit and save start from these
    // values and not from those loaded earlier.
    entrada_ = e;
    rtxtbox1[campo::kFolio]->setText(QString::number(r.folio));
    for (int f = 0; f < datos_.Renglones() && f < int(e.renglones.size()); ++f)
        datos_.PonCelda(f, col::kCosto, e.renglones[size_t(f)][col::kCosto]);
    // This banner is the mark of a receipt not yet stored. Once it is hidden, a further save goes
    // as an update and Baja becomes possible.
    MensajeALTA->hide();
    ui::EstadoBarra b = Barra();
    b.EscribeViCANCELAR(false);
    PonConjuntoNavegacion(b, true);
    b.EscribeUp(BotonBarra::Otro, true);
    PonBarra(b);
    BtnBarra1->setBtnDEFAULT(regresaAlta_ ? 1 : 9);
    regresaAlta_ = false;
    btnIMPRIMIR->setEnabled(true);
    Command5->setEnabled(true);
    rejilla_->saltaUna = false;
    Aviso(AvisoEntradaGuardada(tecleada, e, r.folio, TOTAL->text().trimmed()));
    EnfocaCampo(campo::kFolio);
    return true;
}

// Posts the receipt to stock after a confirmation. New or changed receipts are saved first, and a
// save that does not go through ends the operation. Posting works from the folio in the database,
// not from the screen, which is why the two must agree beforehand.
void EntradaXCompra::Procesar()
{
    const EntradaCompra e = Lee();
    if (!AlmacenesDelUsuario(e)) return;
    if (Pregunta(textos::kPreguntaProceso, textos::kTituloProceso, Botones::SiNo, Icono::Pregunta) != Respuesta::Si) {
        BtnBarra1->setBtnDEFAULT(9);
        PonFoco(BtnBarra1);
        return;
    }
    // Only a receipt stored as shown is posted.
    if ((MensajeALTA->isVisible() || cambios_) && !Guardar()) return;
    // Read after Guardar, which may have written a different folio into the field.
    const int32_t folio = rtxtbox1[campo::kFolio]->text().trimmed().toInt();
    Command5->setEnabled(false);
    const ContextoSesion ctx;
    switch (ProcesaEntrada(con_, ctx.claveEmpresa, ctx.usuario, folio, QDateTime::currentDateTime())) {
    case FinProceso::Falla: {
        // A true result means the failure has already been told to the user, so the general
        // message is left out.
        if (ReportaGuardadoCortado(con_)) break;
        // The reason the posting recorded (an amount that does not fit its column, the server's
        // own error) goes under the generic text: without it the user cannot tell what to mend.
        QString texto = kErrorProcesoStock;
        const auto& errores = con_->Errors();
        if (!errores.isEmpty() && !errores.constFirst().descripcion.trimmed().isEmpty())
            texto += QStringLiteral("\n\n") + errores.constFirst().descripcion.trimmed();
        Mensaje(texto, Icono::Critico, QStringLiteral("ERROR"));
        break;
    }
    case FinProceso::YaProcesada: Mensaje(textos::kYaProcesada, Icono::Informacion, textos::kTituloProceso); break;
    case FinProceso::Modificada: AvisaDocumentoModificado(); break;
    case FinProceso::NoLeida: fallo_ = true; break;
    case FinProceso::Procesada:
        Aviso(QStringLiteral("Entrada por compra %1 procesada: existencias y kardex actualizados.").arg(folio));
        break;
    case FinProceso::NadaQueProcesar:
        Aviso(QStringLiteral("Entrada por compra %1 no procesada: ningún renglón tiene cantidad e importe.").arg(folio));
        break;
    }
    // The receipt as stored now.
    EjecutaOperacion(1);
    BtnBarra1->setBtnDEFAULT(9);
    PonFoco(BtnBarra1);
}

// Cancels the stored receipt on screen after a confirmation, then shows the last one. A new
// receipt or folio 0 has nothing to cancel. When the cancellation does not go through, the receipt
// stays on screen.
void EntradaXCompra::Baja()
{
    const EntradaCompra e = Lee();
    raton_ = false;
    if (MensajeALTA->isVisible() || e.Folio() == 0) return;
    ContextoSesion ctx;
    if (!ConfirmaBajaEntrada(e, ctx.fecha)) {
        EnfocaCampo(campo::kFolio);
        return;
    }
    // The entries booked are read on the accounting connection, held for the cancel alone.
    ctx.AbreContable();
    const FinGuardado fin = CancelaEntrada(*con_, ctx.contable, ctx.claveEmpresa, ctx.usuario, e);
    // Refused: the entry that booked it has been named.
    if (fin == FinGuardado::Registrada) return;
    if (fin == FinGuardado::Modificada) {
        AvisaDocumentoModificado();
        return;
    }
    if (fin == FinGuardado::Falla) {
        ManejaErrorBD(con_);
        fallo_ = true;
        return;
    }
    EjecutaOperacion(9);
    // Operation 9 sets this mark if no receipt is left. It is then only cleared, and the default
    // button remains as the empty state put it.
    if (tablaVacia_) tablaVacia_ = false;
    else BtnBarra1->setBtnDEFAULT(9);
}

// Builds the invoice panel and copies its widgets into members for the other methods. Its data
// gets its own rules object, as the main grid does, and that object reports totals and names back
// through the host methods below.
void EntradaXCompra::ConstruyeFacturas()
{
    panelFacturas_ = ConstruyePanelFacturas(this, datosFacturas_);
    fraFacturas = panelFacturas_.fraFacturas;
    fgFacturas = panelFacturas_.fgFacturas;
    lblNombreDirectorio = panelFacturas_.lblNombreDirectorio;
    lblTotalFac = panelFacturas_.lblTotalFac;
    cmdAceptarFac = panelFacturas_.cmdAceptarFac;
    facturas_ = std::make_unique<RejillaFacturas>(datosFacturas_, static_cast<AnfitrionFacturas&>(*this));
    datosFacturas_.PonEventos(facturas_.get());
    connect(cmdFacturas, &controles::sButton::Click, this, [this] { MuestraFacturas(); });
    connect(cmdAceptarFac, &controles::sButton::Click, this, [this] {
        // Focus leaves the panel before it is hidden; otherwise Qt would pick the next widget in
        // tab order by itself.
        PonFoco(dtb);
        fraFacturas->hide();
    });
}

void EntradaXCompra::MuestraFacturas(int fila) { MuestraPanelFacturas(this, panelFacturas_, datosFacturas_, fila); }

void EntradaXCompra::MuestraTotal(const QString& total) { lblTotalFac->setCaption(total); }

void EntradaXCompra::MuestraNombreDirectorio(const QString& nombre)
{
    // An empty name leaves the one already shown in place; LimpiaPantalla is what blanks it.
    if (!nombre.isEmpty()) lblNombreDirectorio->setCaption(nombre);
}

QString EntradaXCompra::NombreDirectorio(const FacturasEntrada& f, int factura, const QString& titulo)
{
    // The cell's edit is the work: the accounting connection for the name only.
    ContextoSesion ctx;
    ctx.AbreContable();
    return BuscaNomDirectorio(ctx.contable, f, factura, titulo);
}

std::optional<std::pair<QString, QString>> EntradaXCompra::BuscarDirectorio()
{
    const auto elegido = ui::BuscaDirectorioProveedores(this);
    // Focus returns to the invoice grid whether or not something was chosen, so typing can go on
    // in the same place.
    PonFoco(fgFacturas);
    return elegido;
}

// --- The grid's requests ---

void EntradaXCompra::MarcaCambio()
{
    // Showing a receipt is not an edit, even when something reports a change while the fields are
    // being filled.
    if (mostrando_) return;
    cambios_ = true;
    // Editing: Cancel shown, the browse set off, nothing to print or post.
    ui::EstadoBarra b = Barra();
    b.EscribeViCANCELAR(true);
    PonConjuntoNavegacion(b, false);
    PonBarra(b);
    // Printing and posting concern the stored receipt, so both stay off until Guardar succeeds or
    // the receipt is loaded again.
    btnIMPRIMIR->setEnabled(false);
    Command5->setEnabled(false);
}

std::optional<QString> EntradaXCompra::BuscaAlmacen(bool numerico, const QString& texto)
{
    ui::Localizar dlg(this);
    dlg.FldTipoDB = false;
    dlg.FldEnca = QStringLiteral("Catálogo de ALMACENES");
    dlg.DabaseName = QStringLiteral("INV_Almacen");
    dlg.FldName = QStringLiteral("ALM_Nombre");
    dlg.FldCve = QStringLiteral("ALM_Clave");
    dlg.FldCveMaxLen = 2;
    dlg.FldSCveMaxLen = 0;
    dlg.FldFind = 1;
    dlg.FldClasiF = numerico;
    dlg.FldTxtBUS = texto;
    // Set to 0 beforehand so that a dialog left without a choice reads as 0, which the test below
    // turns into no result.
    dlg.CodigoSalida = 0;
    dlg.exec();
    const QString clave = dlg.CodigoSalida.toString().trimmed();
    if (clave.isEmpty() || clave.toInt() <= 0) return std::nullopt;
    return clave;
}

std::optional<QString> EntradaXCompra::BuscaProducto(bool numerico, const QString& texto)
{
    ui::Localizar dlg(this);
    dlg.FldTipoDB = false;
    dlg.FldEnca = QStringLiteral("Catálogo de PRODUCTOS");
    dlg.DabaseName = QStringLiteral("GEN_Producto");
    dlg.FldName = QStringLiteral("PRD_Descripcion");
    dlg.FldCve = QStringLiteral("GEN_Producto.PRD_Codigo");
    // The longest code accepted follows the configured product segment text, one position for each
    // of its characters.
    dlg.FldCveMaxLen = int(Parametros().EMP_SegmentoProducto.size());
    dlg.FldFind = 1;
    dlg.FldClasiF = numerico;
    dlg.FldTxtBUS = texto;
    dlg.CodigoSalida = 0;
    dlg.exec();
    PonFoco(dtb);
    // Product codes are text, so the type tells a choice from none: the initial value is the
    // integer 0 and a chosen code is a string. A code written as "0" would thus be accepted,
    // unlike in BuscaAlmacen.
    if (dlg.CodigoSalida.typeId() != QMetaType::QString || dlg.CodigoSalida.toString().trimmed().isEmpty())
        return std::nullopt;
    return dlg.CodigoSalida.toString().trimmed();
}

void EntradaXCompra::EnviaAtras()
{
    lower();
}

void EntradaXCompra::AbreProducto(const QString& codigo)
{
    AbreProductoConCodigo(codigo);
}

void EntradaXCompra::FocoABarra()
{
    PonFoco(BtnBarra1);
}

void EntradaXCompra::FocoAReferencia()
{
    EnfocaCampo(campo::kReferencia);
}

void EntradaXCompra::LineaAyuda(const QString& texto)
{
    controles::MuestraAyuda(texto);
}

// Prints what the screen shows, which matches the stored receipt because MarcaCambio turns this
// button off at the first edit. isHidden is used for the cancelled mark since it reports the
// banner's own setting, while isVisible would also depend on the window being shown.
void EntradaXCompra::Imprime()
{
    const ContextoSesion ctx;
    ImprimeEntrada(con_, ctx.claveEmpresa, DocumentoDe(Lee()), !MensajeBAJA->isHidden());
}

}  // namespace provexa::entradas
