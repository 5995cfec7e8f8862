/*
 * Builds and runs the purchase order window, which turns an accepted quotation into an order on
 * screen. The three key fields are checked one after another, each enabling the next, and an
 * accepted number leads to txtNumero_LostFocus, which loads the order into orden_ and hands it to
 * MuestraOrden. Typed quantities go through CambiaCantidad into orden_, and CalculaTotales derives
 * totales_ from it, so grid and labels only mirror those two members. Giving focus to
 * txtConsecutivo is the way back: its handler empties the window when an order is loaded. Other
 * windows enter through AbreOrdenCompra, which fills in the key and loads directly.
 */
#include "purchasing/forms/sordencompra.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "purchasing/forms/cabeza_orden.h"
#include "requests/impuestos_solicitud.h"
#include "requests/reglas_renglones.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::compras {

using controles::sButton;
using controles::sLabel;
using controles::sText;
namespace tll = textos::llave;
namespace toc = textos::ordencompra;
namespace tor = orden::textos;
namespace co = cabeza_orden;

namespace {

// Twips of the grid's columns, in pixels (15 twips a pixel); 8 to 16 are hidden.
constexpr int kAnchosFGOrden[SOrdenCOMPRA::kColumnasFG] = {1320, 4305, 1005, 705, 795, 600, 915, 1110, 960,
                                                      960,  960,  960,  960, 960, 960, 960, 960};
// Titles match the widths above by position. The code addresses columns by bare number (2
// quantity, 7 amount, 9 tax, 10 total), so moving a title or width also means changing the signal
// handlers, CalculaTotales, CambiaCantidad and eventFilter.
const char* const kTitulosFGOrden[SOrdenCOMPRA::kColumnasFG] = {
    "Código Prod.", "D e s c r i p c i ó n", "Cantidad", "Unidad", "Marca", "T.Ent", "P.Unitario", "Importe",
    "CvePresup", "Impuesto", "Total", "Estatus", "%IVA", "CantidadX", "", "", ""};

}  // namespace

// Construye must come first because every later step touches controls it creates.
SOrdenCOMPRA::SOrdenCOMPRA(QWidget* padre) : QWidget(padre)
{
    co::PreparaVentana(this, QStringLiteral("SOrdenCOMPRA"), tor::kTituloOrden);
    Construye();
    BtnImpSolChe->setEnabled(false);
    lblFolioORDEN->setCaption(QString());
    Restaura();
    // Restaura blanks this label, so today's date can only be written after it.
    lblFechaELAB->setCaption(QDate::currentDate().toString(co::kFormatoFecha));
}

// The help line is shared and outlives the window, so it is blanked here as well as in closeEvent,
// covering a window destroyed without being closed.
SOrdenCOMPRA::~SOrdenCOMPRA() { controles::MuestraAyuda(QString()); }

// Creates the controls from top to bottom and connects their signals. The co:: helpers that
// receive *this fill in the window's own pointer members, so they have to run before any line that
// places or uses those controls.
void SOrdenCOMPRA::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    auto* cabeza = new QGridLayout;
    auto numero = [this](const QString& nombre, const QString& ayuda) {
        return ui::CampoDeAncho(this, nombre, sText::Numero, 80, ayuda);
    };
    txtConsecutivo = numero(QStringLiteral("txtConsecutivo"), QStringLiteral("Consecutivo asignado por compras"));
    txtGRUPO = numero(QStringLiteral("txtGRUPO"), QStringLiteral("Grupo de la solicitud de cotización"));
    txtNUMERO = numero(QStringLiteral("txtNUMERO"), QStringLiteral("Número de la solicitud de cotización"));
    cabeza->addWidget(co::Etiqueta(this, QStringLiteral("Cons.Compras")), 0, 0);
    cabeza->addWidget(txtConsecutivo, 0, 1);
    cabeza->addWidget(co::Etiqueta(this, QStringLiteral("G r u p o")), 0, 2);
    cabeza->addWidget(txtGRUPO, 0, 3);
    cabeza->addWidget(co::Etiqueta(this, QStringLiteral("Cotización No.")), 0, 4);
    cabeza->addWidget(txtNUMERO, 0, 5);
    auto* tipos = new QButtonGroup(this);
    // The radio buttons are kept at indexes 1 and 2, matching the option codes; slot 0 stays null,
    // so loops over these arrays must start at 1.
    for (int i : {1, 2}) {
        Option1[size_t(i)] =
            co::CreaOpcionTipo(this, tipos, i == 1 ? QStringLiteral("Ordinaria") : QStringLiteral("Urgente"), i);
        cabeza->addWidget(Option1[size_t(i)], 0, 5 + i);
    }
    Frame1 = co::CreaMarcoOrden(this, Option2, {1, 2}, false);
    for (int i : {1, 2})
        connect(Option2[size_t(i)], &QRadioButton::clicked, this, [this, i] { SeleccionaOpcion(Option2, i); });
    cabeza->addWidget(Frame1, 0, 8, 1, 2);
    co::PonFolioOrden(this, cabeza, 1, *this);
    txtFechaElab = new sText(this, QStringLiteral("txtFechaElab"), sText::Fecha);
    txtFechaElab->setMaximumWidth(100);
    cabeza->addWidget(txtFechaElab, 1, 3);
    cabeza->addWidget(lblFechaELAB, 1, 4, 1, 2);
    co::PonEntrega(this, cabeza, 1, 6, 1, *this);
    cabeza->addWidget(co::CreaCargoDirecto(this, *this), 1, 9);
    co::PonBloqueSolicitud(this, cabeza, 2, 10, *this);
    co::PonProveedor(this, cabeza, 4, 10, *this);
    raiz->addLayout(cabeza);

    FG = co::CreaRejillaOrden(this, raiz, kTitulosFGOrden, kAnchosFGOrden, kColumnasFG);
    FG->installEventFilter(this);
    // Only a quantity typed by the user may reach CambiaCantidad. Code that writes cells raises
    // cargando_ first, since setText emits this same signal. Grid rows count from 0 and
    // CambiaCantidad counts from 1, hence the + 1.
    connect(FG, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (cargando_ || it->column() != 2) return;
        CambiaCantidad(it->row() + 1, it->text());
    });
    // A click on another column moves the cursor to the quantity of the same row, the only
    // editable column.
    connect(FG, &QTableWidget::cellClicked, this, [this](int fila, int col) {
        if (col != 2) FG->setCurrentCell(fila, 2);
    });

    auto* pie = new QGridLayout;
    co::PonFirmas(this, pie, *this);
    co::PonTotales(this, pie, 2, *this);
    // Makes an up and down pair for one total: index 0 is up and index 1 is down, which the
    // connections below turn into +1 and -1.
    auto flechas = [&](std::array<QToolButton*, 2>& ud, const QString& nombre, int fila) {
        auto* caja = new QHBoxLayout;
        for (int i : {0, 1}) {
            auto* b = new QToolButton(this);
            b->setObjectName(QStringLiteral("%1(%2)").arg(nombre, i == 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
            b->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
            ud[size_t(i)] = b;
            caja->addWidget(b);
        }
        pie->addLayout(caja, fila, 4);
    };
    flechas(udSubTotal, QStringLiteral("udSubTotal"), 0);
    flechas(udIVA, QStringLiteral("udIVA"), 1);
    pie->setColumnStretch(1, 1);
    raiz->addLayout(pie);
    connect(udSubTotal[0], &QToolButton::clicked, this, [this] { CorrigeSubtotal(1); });
    connect(udSubTotal[1], &QToolButton::clicked, this, [this] { CorrigeSubtotal(-1); });
    connect(udIVA[0], &QToolButton::clicked, this, [this] { CorrigeImpuesto(1); });
    connect(udIVA[1], &QToolButton::clicked, this, [this] { CorrigeImpuesto(-1); });

    auto* botones = new QHBoxLayout;
    BtnImpSolChe = new sButton(QStringLiteral("Imprimir Solicitud de Cheque "), this, QStringLiteral("BtnImpSolChe"));
    btnIMPRIMIR = new sButton(QStringLiteral("Imprimir Orden de COMPRA"), this, QStringLiteral("btnIMPRIMIR"));
    btnOTRO = new sButton(QStringLiteral("Otro"), this, QStringLiteral("btnOTRO"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    botones->addWidget(BtnImpSolChe);
    botones->addStretch();
    for (sButton* b : {btnIMPRIMIR, btnOTRO, btnSALIR}) botones->addWidget(b);
    raiz->addLayout(botones);

    connect(btnIMPRIMIR, &QPushButton::clicked, this, [this] { btnIMPRIMIR_Click(); });
    connect(btnOTRO, &QPushButton::clicked, this, [this] { PonFoco(txtConsecutivo); });
    connect(btnSALIR, &QPushButton::clicked, this, [this] { close(); });
    // Arriving at the purchasing number starts over. The loaded-lines test is needed besides the
    // grid test because a confirmed reprint leaves the grid disabled with an order still loaded.
    connect(txtConsecutivo, &sText::GotFocus, this, [this] {
        btnIMPRIMIR->setEnabled(false);
        btnOTRO->setEnabled(false);
        if (FG->isEnabled() || RenglonesCargados() > 0) Restaura();
        controles::MuestraAyuda(txtConsecutivo->Help());
    });
    // Leaving with Escape closes the window without checking the number; leaving in any other way
    // validates it.
    connect(txtConsecutivo, &sText::LostFocus, this, [this] {
        if (txtConsecutivo->UltimaTecla() == Qt::Key_Escape) {
            close();
            return;
        }
        AceptaConsecutivo();
    });
    connect(txtGRUPO, &sText::GotFocus, this, [this] { controles::MuestraAyuda(txtGRUPO->Help()); });
    // Escape skips the check here and in the number field, so the user can go back without being
    // held by an invalid value.
    connect(txtGRUPO, &sText::LostFocus, this, [this] {
        controles::MuestraAyuda(QString());
        if (txtGRUPO->UltimaTecla() != Qt::Key_Escape) AceptaGrupo();
    });
    connect(txtNUMERO, &sText::GotFocus, this, [this] { controles::MuestraAyuda(txtNUMERO->Help()); });
    connect(txtNUMERO, &sText::LostFocus, this, [this] {
        controles::MuestraAyuda(QString());
        if (txtNUMERO->UltimaTecla() != Qt::Key_Escape) AceptaNumero();
    });
    connect(txtFechaElab, &sText::Cambio, this, [this] { lblFechaELAB->setCaption(txtFechaElab->TextoSinFormato()); });
    resize(1000, 600);
}

// Reads the key from the three fields. Empty or non-numeric text converts to 0, which
// AceptaConsecutivo refuses as being below 1.
LlaveCotizacion SOrdenCOMPRA::Llave() const
{
    return {int32_t(txtConsecutivo->Text().toDouble()), int32_t(txtGRUPO->Text().toDouble()),
            int32_t(txtNUMERO->Text().toDouble())};
}

// Highlights the chosen option of a pair and clears the other. With a value outside 1 to 2 both
// lose the highlight and the checked button stays as it was.
void SOrdenCOMPRA::SeleccionaOpcion(std::array<QRadioButton*, 3>& o, int i)
{
    for (int k : {1, 2}) o[size_t(k)]->setStyleSheet(ui::EstiloSinFoco());
    if (i < 1 || i > 2) return;
    o[size_t(i)]->setChecked(true);
    o[size_t(i)]->setStyleSheet(co::kFondoAmarillo);
}

// Returns the window to its empty state with only the purchasing number open for typing.
// LimpiaGrid has to stay the last step because it lowers cargando_, which is held up here while
// the controls are reset.
void SOrdenCOMPRA::Restaura()
{
    cargando_ = true;
    ordenNueva_ = false;
    txtConsecutivo->setText(QString());
    txtGRUPO->setText(QString());
    txtNUMERO->setText(QString());
    txtGRUPO->setEnabled(false);
    txtNUMERO->setEnabled(false);
    FG->setEnabled(false);
    btnIMPRIMIR->setEnabled(false);
    btnOTRO->setEnabled(false);
    Option1[2]->setChecked(true);
    Option2[1]->setChecked(true);
    for (int k : {1, 2}) {
        Option1[size_t(k)]->setStyleSheet(ui::EstiloSinFoco());
        Option2[size_t(k)]->setStyleSheet(ui::EstiloSinFoco());
    }
    for (sLabel* l : {lblFechaELAB, lblFolioSol, lblFechaSol, lblUsoEn, lblPersonaSol, lblDireccion, lblSubTOTAL,
                      lblImpuesto, lblTOTAL, lblProveedor})
        l->setCaption(QString());
    orden_ = {};
    totales_ = {};
    LimpiaGrid();
}

// Blanks the cells but keeps the rows, so the grid never shrinks. It also removes bold and the
// editable flag, which MuestraRenglon gives back to the quantity cell of each loaded line. It
// leaves cargando_ false whatever it was before, so a caller still loading must raise it again.
void SOrdenCOMPRA::LimpiaGrid()
{
    cargando_ = true;
    for (int f = 0; f < FG->rowCount(); ++f)
        for (int c = 0; c < kColumnasFG; ++c)
            if (auto* it = FG->item(f, c)) {
                it->setText(QString());
                QFont fuente = it->font();
                fuente.setBold(false);
                it->setFont(fuente);
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            }
    cargando_ = false;
}

// First step of the key: the group field opens only when the number is at least 1 and
// RevisaConsecutivo accepts it.
void SOrdenCOMPRA::AceptaConsecutivo()
{
    const int32_t consec = Llave().consecCOM;
    if (consec < 1) {
        Mensaje(tll::kFaltaConsecutivo, Icono::Informacion, toc::kTituloCompras);
        PonFoco(txtConsecutivo);
        return;
    }
    if (!LlaveAceptada(RevisaConsecutivo(*gConexion, consec), txtConsecutivo, Icono::Informacion, toc::kTituloCompras))
        return;
    txtGRUPO->setEnabled(true);
    PonFoco(txtGRUPO);
}

// Shared verdict for the purchasing number and the group. A database failure goes to the error
// handler and leaves the focus alone; any other refusal shows its own message and returns the
// focus to the field.
bool SOrdenCOMPRA::LlaveAceptada(const RevisionLlave& r, controles::sText* campo, Icono icono, const QString& titulo)
{
    if (r.estado == RevisionLlave::Estado::Falla) {
        ManejaErrorBD(gConexion);
        return false;
    }
    if (r.estado == RevisionLlave::Estado::Aceptada) return true;
    Mensaje(r.mensaje, icono, titulo);
    PonFoco(campo);
    return false;
}

void SOrdenCOMPRA::AceptaGrupo()
{
    const LlaveCotizacion k = Llave();
    if (!LlaveAceptada(RevisaGrupo(*gConexion, k.consecCOM, k.grupo), txtGRUPO, Icono::Critico, toc::kTituloError))
        return;
    txtNUMERO->setEnabled(true);
    PonFoco(txtNUMERO);
}

// Last step of the key. A cancelled quotation sends the user back to the purchasing number, since
// another number must be chosen, while other refusals keep the focus on this field. Acceptance
// loads the order.
void SOrdenCOMPRA::AceptaNumero()
{
    const RevisionLlave r = orden::RevisaNumeroOrden(*gConexion, Llave());
    switch (r.estado) {
    case RevisionLlave::Estado::Falla: ManejaErrorBD(gConexion); return;
    case RevisionLlave::Estado::Cancelada:
        Mensaje(r.mensaje, Icono::Critico, toc::kTituloError);
        PonFoco(txtConsecutivo);
        return;
    case RevisionLlave::Estado::Aceptada: txtNumero_LostFocus(); return;
    default:
        Mensaje(r.mensaje, Icono::Critico, toc::kTituloError);
        PonFoco(txtNUMERO);
        return;
    }
}

// Loads the quotation named by the key fields, without checking the key itself: AceptaNumero has
// done so by then, and Abre supplies a key from its caller. The result goes into a local first, so
// orden_ is either a complete load or empty.
void SOrdenCOMPRA::txtNumero_LostFocus()
{
    controles::MuestraAyuda(QString());
    LimpiaGrid();
    FG->setEnabled(false);
    orden::OrdenCompraCargada o;
    // Qt stacks override cursors, so this must be paired with exactly one restore; it is undone
    // before the result is examined, so both outcomes get the normal cursor back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The request's cost-centre name is read on the accounting connection, open for this load.
    ContextoSesion ctx;
    const orden::ConfiguracionOrden cfg = orden::ConfiguracionOrden::DeSesion(ctx);
    if (cfg.enlaceContable) ctx.AbreContable();
    const auto resultado = orden::CargaCotizacion(ctx.empresa, ctx.contable, Llave(), cfg, QDate::currentDate(), o);
    QApplication::restoreOverrideCursor();
    if (resultado != orden::ResultadoCarga::Cargada) {
        // Nothing found or a failure already reported: the window stays empty.
        orden_ = {};
        // The flag belongs to this load only; left raised, it would suppress the reprint question
        // of the next order.
        visor_ = false;
        return;
    }
    orden_ = std::move(o);
    MuestraOrden();
}

void SOrdenCOMPRA::MuestraRenglon(int fila, const orden::RenglonOrden& r)
{
    // Only the quantity is typed, and never above the quoted one.
    co::PonRenglon(FG, fila, co::TextosRenglon(r, Parametros().PAR_DecimalesRedondeo, true),
                   [](int c) { return c == 2; });
}

// Shows orden_ and decides what the user may do with it. cargando_ stays up while cells are filled
// so that they are not taken for typed quantities. The checks then run in order: amounts that do
// not fit, no prices, and an order that already exists; only an order that gets past them enables
// printing.
void SOrdenCOMPRA::MuestraOrden()
{
    cargando_ = true;
    const orden::OrdenCompraCargada& o = orden_;
    // A request of the automatic reorder keeps its warehouse; any other quotation frees the field
    // again.
    txtAlmacen->setEnabled(!o.almacenReorden);
    if (o.almacenReorden) txtAlmacen->setText(QString::number(*o.almacenReorden));
    txtConsecutivo->setText(QString::number(o.llave.consecCOM));
    txtGRUPO->setText(QString::number(o.llave.grupo));
    txtNUMERO->setText(QString::number(o.llave.numero));
    if (o.solicitudEncontrada) {
        lblFolioSol->setCaption(QString::number(o.folioSolicitud));
        lblFechaSol->setCaption(o.fechaSolicitud.toString(co::kFormatoFecha));
        // The destination: a warehouse, a direct charge, or none.
        chkCargoDirecto->setChecked(o.entregarEn < 0);
        // Destination by sign: 7 shows warehouse 7, -1 ticks the direct charge and blanks the
        // warehouse, and 0 leaves both empty.
        txtAlmacen->setText(o.entregarEn > 0 ? QString::number(o.entregarEn) : QString());
        txtAlmacen->ActualizaDescripcion();
        // Type 1 is ordinary; any other stored value is shown as urgent.
        SeleccionaOpcion(Option1, o.tipo1 == 1 ? 1 : 2);
        lblUsoEn->setCaption(o.usoEn);
        lblDireccion->setCaption(o.direccion);
        lblPersonaSol->setCaption(o.personaSol);
    }
    if (o.conDatosAdicionales) {
        lblAutorizo->setCaption(o.datos.autoriza);
        lblDependencia->setCaption(o.datos.dependencia);
    }
    ordenNueva_ = o.OrdenNueva();
    SeleccionaOpcion(Option2, o.tipoOrden);
    txtFechaElab->setText(o.fechaElab.toString(co::kFormatoFecha));
    lblFechaELAB->setCaption(o.fechaElab.toString(co::kFormatoFecha));
    lblProveedor->setCaption(o.proveedor.Etiqueta());
    // Rows are only added: with 8 rows and 5 lines, the last 3 stay blank from LimpiaGrid. The
    // lines must be put in before CalculaTotales, which writes straight into the cells' items.
    if (FG->rowCount() < RenglonesCargados()) FG->setRowCount(RenglonesCargados());
    for (int i = 0; i < RenglonesCargados(); ++i) MuestraRenglon(i, o.renglones[size_t(i)]);
    CalculaTotales();
    cargando_ = false;
    // Taken and cleared before the early returns below, so the flag serves one load whichever way
    // this ends.
    const bool visor = visor_;
    visor_ = false;
    // CalculaTotales has already told the user, so no second message is shown here.
    if (!totales_.cabe) {
        FG->setEnabled(false);
        PonFoco(txtConsecutivo);
        return;
    }
    if (totales_.SinPrecios()) {
        btnIMPRIMIR->setEnabled(false);
        FG->setEnabled(false);
        Mensaje(orden::textos::kSinPrecios, Icono::Critico, toc::kTituloError);
        PonFoco(txtConsecutivo);
        return;
    }
    FG->setEnabled(true);
    // For an order that already exists, the user is asked whether to reprint it, unless the opener
    // raised visor_. Refusing goes back to the key; accepting locks the grid, so the quantities
    // reprinted are those loaded.
    if (!visor && !o.OrdenNueva()) {
        lblFolioORDEN->setCaption(QString::number(o.folioOrdenExistente));
        if (Pregunta(tor::ReimprimeOrden(o.folioOrdenExistente), toc::kTituloMensaje, Botones::SiNo, Icono::Informacion,
                     1) != Respuesta::Si) {
            PonFoco(txtConsecutivo);
            return;
        }
        FG->setEnabled(false);
        BtnImpSolChe->setEnabled(true);
    }
    if (FG->rowCount() > 0) FG->setCurrentCell(FG->rowCount() - 1, 2);
    btnIMPRIMIR->setEnabled(true);
    btnOTRO->setEnabled(true);
    PonFoco(btnIMPRIMIR);
}

// Recomputes totales_ from the lines and rewrites the derived columns and labels. Since totales_
// is replaced whole, any cent corrections made with the arrows are lost here. Callers must look at
// totales_.cabe afterwards.
void SOrdenCOMPRA::CalculaTotales()
{
    totales_ = orden::CalculaTotales(orden_.renglones, Parametros().PAR_DecimalesRedondeo);
    // The earlier value is put back rather than false, because MuestraOrden calls this in the
    // middle of its own loading while CambiaCantidad calls it outside one.
    const bool antes = cargando_;
    cargando_ = true;
    for (int i = 0; i < RenglonesCargados(); ++i) {
        const orden::RenglonOrden& r = orden_.renglones[size_t(i)];
        // A line whose amount leaves the money type has no figures to show (never 0.00).
        const bool cabe = Moneda::Producto(r.cantidad, r.precio).has_value();
        FG->item(i, 7)->setText(cabe ? solicitudes::TextoMiles(r.importe, 2) : QString());
        FG->item(i, 9)->setText(cabe ? co::NumeroPlano(r.impuesto) : QString());
        FG->item(i, 10)->setText(cabe ? co::NumeroPlano(r.total) : QString());
    }
    cargando_ = antes;
    MuestraTotales();
    if (!totales_.cabe) {
        // A quotation stored before its amounts were bounded: no order from figures that are no amount.
        btnIMPRIMIR->setEnabled(false);
        Mensaje(solicitudes::textos::kImporteExcedido, Icono::Critico, toc::kTituloError);
    }
}

// The three labels go blank together when the totals do not fit.
void SOrdenCOMPRA::MuestraTotales()
{
    const auto etiqueta = [this](Moneda m) { return totales_.cabe ? solicitudes::TextoEtiquetaTotal(m) : QString(); };
    lblSubTOTAL->setCaption(etiqueta(totales_.subtotal));
    lblImpuesto->setCaption(etiqueta(totales_.impuesto));
    lblTOTAL->setCaption(etiqueta(totales_.total));
}

// Applies a typed quantity to the line, with fila counted from 1. Rows beyond the loaded lines,
// such as the blank one added by Enter, are ignored. The line changes only after the whole order
// has been tried with the new quantity.
void SOrdenCOMPRA::CambiaCantidad(int fila, const QString& texto)
{
    if (fila < 1 || fila > RenglonesCargados()) return;
    orden::RenglonOrden& r = orden_.renglones[size_t(fila - 1)];
    // Trial list of every line, with the typed quantity standing in for this one, matched by
    // address. With lines of 10 x 5.00 and 3 x 2.00, typing 8 in the first tests 8 x 5.00 and 3 x
    // 2.00 while the stored 10 is untouched.
    std::vector<CantidadPrecio> importes;
    for (const orden::RenglonOrden& x : orden_.renglones)
        importes.push_back({&x == &r ? TextoAMoneda(texto) : x.cantidad, x.precio});
    if (!ImportesCabenColumna(importes)) {
        // A quotation stored before its amounts were bounded: the order's amounts must fit.
        cargando_ = true;
        FG->item(fila - 1, 2)->setText(co::NumeroPlano(r.cantidad));
        cargando_ = false;
        Mensaje(solicitudes::textos::kImporteExcedido, Icono::Critico, toc::kTituloError);
        return;
    }
    orden::RechazoCantidad rechazo = orden::RechazoCantidad::Ninguno;
    // CantidadAdmitida returns the quantity to keep and sets the reason if the typed one was
    // refused. In that case the cell is rewritten from the kept value and the cursor returns to
    // it.
    r.cantidad = orden::CantidadAdmitida(r, TextoAMoneda(texto), rechazo);
    if (rechazo != orden::RechazoCantidad::Ninguno) {
        cargando_ = true;
        FG->item(fila - 1, 2)->setText(co::NumeroPlano(r.cantidad));
        cargando_ = false;
        Mensaje(rechazo == orden::RechazoCantidad::Mayor ? orden::textos::kCantidadMayor + co::NumeroPlano(r.cantidadCotizada)
                                                         : orden::textos::kCantidadNegativa,
                Icono::Critico, toc::kTituloError);
        FG->setCurrentCell(fila - 1, 2);
        PonFoco(FG);
        return;
    }
    CalculaTotales();
    if (totales_.SinPrecios()) {
        btnIMPRIMIR->setEnabled(false);
        Mensaje(orden::textos::kSinPrecios, Icono::Critico, toc::kTituloError);
        // The grid is enabled at this point, so the focus handler of this field empties the window
        // and the order has to be loaded again.
        PonFoco(txtConsecutivo);
    }
}

// The labels show exactly the figures kept here, so the corrections work on those: a label's
// text read back through a number would lose the cents of a large total. Blank labels (figures
// that are no amount) have nothing to correct.
void SOrdenCOMPRA::CorrigeSubtotal(int sentido)
{
    if (!totales_.cabe) return;
    CorrigeTotales(orden::CorrigeCentavo(totales_.subtotal, sentido), totales_.impuesto);
}

void SOrdenCOMPRA::CorrigeImpuesto(int sentido)
{
    if (!totales_.cabe) return;
    CorrigeTotales(totales_.subtotal, orden::CorrigeCentavo(totales_.impuesto, sentido));
}

// Takes the corrected pair and derives the total, so the three labels always agree: 100.01 and
// 16.00 give 116.01. The lines in orden_ are not touched, so the columns of the grid may differ
// from the labels by the cents corrected.
void SOrdenCOMPRA::CorrigeTotales(Moneda subtotal, Moneda impuesto)
{
    const std::optional<Moneda> total = Moneda::Suma(subtotal, impuesto);
    // Both fit their columns (a cent off a figure that does): the sum stays in the type.
    if (!total) return;
    totales_.subtotal = subtotal;
    totales_.impuesto = impuesto;
    totales_.total = *total;
    MuestraTotales();
}

bool SOrdenCOMPRA::VerificarPrecioCero() const
{
    if (orden::VerificarPrecioCero(orden_.renglones)) return true;
    Mensaje(orden::textos::kPrecioCero, Icono::Informacion);
    return false;
}

// Only an exceeded quantity is explained here; any other result that is not Admitida returns false
// without a message of its own. The global recordset is released before returning in every case.
bool SOrdenCOMPRA::VerificarCantidadPedida() const
{
    const auto r = orden::VerificarCantidadPedida(gConexion, orden_.llave, orden_.renglones);
    if (r == orden::CantidadPedida::Excedida) Mensaje(orden::textos::kCantidadExcedida, Icono::Informacion);
    LiberaRecordsetGlobal();
    return r == orden::CantidadPedida::Admitida;
}

// An SCheque window already open is closed and opened anew, unlike AbreOrdenCompra, which reuses
// its window.
void SOrdenCOMPRA::BtnImpSolChe_Click()
{
    if (QWidget* abierta = FormaPorNombre(QStringLiteral("SCheque"))) abierta->close();
    AbreForma(QStringLiteral("SCheque"));
}

// The values go by position, so their order must follow the fields of ResumenOrden. The total is
// read from its label and therefore includes the cent corrections, and is blank when the amounts
// do not fit.
ResumenOrden SOrdenCOMPRA::Resumen() const
{
    return {orden_.proveedor.nombre, lblFolioORDEN->Caption(), lblFolioSol->Caption(), txtConsecutivo->TextoSinFormato(),
            lblTOTAL->Caption(), orden_.obseCuadro, QString()};
}

// Entry for other windows. Restaura goes first because it would erase the key written below it.
// The folio and visor_ must be set before the load, since MuestraOrden consumes the flag and, when
// it is raised, does not write the folio itself.
void SOrdenCOMPRA::Abre(const AperturaOrden& apertura)
{
    Restaura();
    alCerrar_ = apertura.alCerrar;
    txtConsecutivo->setText(QString::number(apertura.llave.consecCOM));
    txtGRUPO->setText(QString::number(apertura.llave.grupo));
    txtNUMERO->setText(QString::number(apertura.llave.numero));
    lblFolioORDEN->setCaption(apertura.folio > 0 ? QString::number(apertura.folio) : QString());
    visor_ = apertura.gDesdeSolicitudCheque;
    txtNumero_LostFocus();
    BtnImpSolChe_Click();
}

// Turns Enter into one row down and Escape into one row up, always on the quantity column. Both
// return true so that the table does not also act on the key; on the first row Escape does
// nothing.
bool SOrdenCOMPRA::eventFilter(QObject* o, QEvent* e)
{
    if (o != FG || e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    const int fila = FG->currentRow();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // The last row gains an empty one, which is never typed into.
        if (fila >= FG->rowCount() - 1) {
            FG->insertRow(FG->rowCount());
            for (int c = 0; c < kColumnasFG; ++c) {
                auto* it = new QTableWidgetItem;
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
                FG->setItem(FG->rowCount() - 1, c, it);
            }
        }
        FG->setCurrentCell(fila + 1, 2);
        return true;
    }
    if (tecla == Qt::Key_Escape) {
        if (fila > 0) FG->setCurrentCell(fila - 1, 2);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// alCerrar_ comes from Abre and is passed on here, so whoever opened the window learns that it is
// closing.
void SOrdenCOMPRA::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    co::AvisaCierre(alCerrar_);
    QWidget::closeEvent(e);
}

// Reuses the window if it is already open, so there is one order window at a time and a new
// request replaces the order it shows. Returns null when the form could not be opened or is not of
// this type; callers must check for it.
SOrdenCOMPRA* AbreOrdenCompra(const AperturaOrden& apertura)
{
    auto* forma = qobject_cast<SOrdenCOMPRA*>(FormaPorNombre(QStringLiteral("SOrdenCOMPRA")));
    if (forma) TraeAlFrente(forma);
    else forma = qobject_cast<SOrdenCOMPRA*>(AbreForma(QStringLiteral("SOrdenCOMPRA")));
    if (forma) forma->Abre(apertura);
    return forma;
}

// AbreForma finds the window by this name, so registration must happen before AbreOrdenCompra is
// used. The factory gives the window no parent, leaving its lifetime to the form machinery.
void RegistraSOrdenCOMPRA()
{
    RegistraForma(QStringLiteral("SOrdenCOMPRA"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new SOrdenCOMPRA;
    });
}

}  // namespace provexa::compras
