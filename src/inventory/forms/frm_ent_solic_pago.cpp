/*
 * Shows one stored purchase receipt for reading and lets the user put a payment request on it or
 * take that request off. Control starts in the folio field: leaving it runs SaleFolio, which reads
 * the receipt, blanks the window and hands the result to Muestra. Ticking the box runs
 * MarcaSolicitud, which arms saving. Grabar and Cancelar check the date, gather the request with
 * Solicitud and pass it to the receipts' own functions. The version and amounts kept by Muestra
 * travel with the request and are dropped by LimpiaPantalla, so they belong to the receipt on
 * screen.
 */
#include "inventory/forms/frm_ent_solic_pago.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/redondeo.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "inventory/forms/vista_entrada.h"
#include "inventory/receipts/entrada_compra.h"
#include "inventory/receipts/orden_entrada.h"
#include "inventory/receipts/rejilla_entrada.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::entradas {

using controles::sButton;
using controles::sFrame;
using controles::sLabel;
using controles::sText;

namespace {

const QString kCaptionSolicitud = QStringLiteral("Entrada por compra en parcialidades");

}  // namespace

// The order of the body matters. The invoice handler has to exist before LimpiaPantalla, which
// empties it, and Construye has to run before anything is hidden, filled or disabled, since it
// creates the widgets.
frmEntSolicPago::frmEntSolicPago(QWidget* padre)
    : QWidget(padre), con_(gConexion), datos_(ColumnasEntrada()), datosFacturas_(ColumnasFacturas())
{
    setObjectName(QStringLiteral("frmEntSolicPago"));
    setWindowTitle(kCaptionSolicitud);
    setProperty("HelpContextID", 1030);
    datos_.PonEncabezados(EncabezadosEntrada());
    datos_.PonRenglones(kRenglonesIniciales);
    // Nothing of the receipt is edited here.
    for (int c = 0; c < kColumnasEntrada; ++c) datos_.BloqueaColumna(c, true);
    // AnfitrionFacturas is a private base, so the conversion is written here, inside the class;
    // make_unique has no access to make it.
    facturas_ = std::make_unique<RejillaFacturas>(datosFacturas_, static_cast<AnfitrionFacturas&>(*this));
    Construye();
    // The invoice list and the single reference are alternatives: with the parameter on, the
    // button takes the place of the reference field and its label.
    const bool conFacturas = Parametros().PAR_CapturaFacturas;
    cmdFacturas->setVisible(conFacturas);
    rtxtbox1[campo::kReferencia]->setVisible(!conFacturas);
    lblReferencia->setVisible(!conFacturas);
    rtxtbox1[campo::kFecha]->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    LimpiaPantalla();
    // These wait for a receipt. Muestra turns on btnOTRO, and btnCancelar when the receipt is
    // already marked; MarcaSolicitud turns on btnGRABAR.
    for (sButton* b : {btnOTRO, btnGRABAR, btnCancelar}) b->setEnabled(false);
}

frmEntSolicPago::~frmEntSolicPago() = default;

// Creates the widgets from top to bottom and connects them last, when the objects named in the
// connections exist. The receipt fields are created in one go and only placed in their frames
// afterwards, some by the shared receipt helpers and some here.
void frmEntSolicPago::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    // Has to come first: the loop below and the layout steps use the field pointers this call
    // fills in.
    CreaCamposEntrada(this, rtxtbox1);
    // Only the folio is typed; field 20 follows the mark.
    for (int i = 1; i < kCamposEntrada; ++i) rtxtbox1[size_t(i)]->setEnabled(false);
    rtxtbox1[campo::kFolio]->setHelp(QStringLiteral("Indique el folio de la Entrada por Compra"));

    auto* arriba = new QHBoxLayout;
    auto* generales = new sFrame(QStringLiteral("Datos Generales de la Entrada"), this, QStringLiteral("Frame1"));
    lblProveedor = ColocaGeneralesEntrada(this, new QGridLayout(generales), rtxtbox1);
    arriba->addWidget(generales, 3);
    auto* solicitud = new sFrame(QStringLiteral("Solicitud de Pago"), this, QStringLiteral("fraSolicitud"));
    auto* gs = new QGridLayout(solicitud);
    chkOrdenPagada = new QCheckBox(solicitud);
    chkOrdenPagada->setObjectName(QStringLiteral("chkOrdenPagada"));
    txtFecha = new sText(solicitud, QStringLiteral("txtFecha"), sText::Fecha);
    txtFecha->setMaximumWidth(110);
    gs->addWidget(chkOrdenPagada, 0, 0);
    gs->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Fecha solicitud")), 0, 1);
    gs->addWidget(txtFecha, 0, 2);
    lblReferencia = ui::Etiqueta(this, QStringLiteral("lblReferencia"), QStringLiteral("Referencia"));
    gs->addWidget(lblReferencia, 1, 1);
    gs->addWidget(rtxtbox1[campo::kReferencia], 1, 2);
    cmdFacturas = new sButton(QStringLiteral("Relación de Facturas"), solicitud, QStringLiteral("cmdFacturas"));
    gs->addWidget(cmdFacturas, 2, 1, 1, 2);
    arriba->addWidget(solicitud, 2);
    raiz->addLayout(arriba);

    auto* medio = new QHBoxLayout;
    Frame2 = new sFrame(QStringLiteral("Gastos"), this, QStringLiteral("Frame2"));
    auto* gg = new QGridLayout(Frame2);
    ColocaGastosEntrada(this, gg, rtxtbox1, Label3);
    Option1[0] = new QRadioButton(QStringLiteral("Flete Facturado"), Frame2);
    Option1[1] = new QRadioButton(QStringLiteral("Flete Por Pagar"), Frame2);
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[size_t(i)]->setEnabled(false);
        gg->addWidget(Option1[size_t(i)], 6, i * 2, 1, 2);
    }
    medio->addWidget(Frame2, 3);
    auto* descuentos = new sFrame(QStringLiteral("Descuentos del proveedor"), this, QStringLiteral("Frame3"));
    auto* gd = new QGridLayout(descuentos);
    ColocaDescuentosEntrada(this, gd, rtxtbox1);
    gd->addWidget(ui::Etiqueta(this, {}, QStringLiteral("% P/pre. Venta")), 4, 0);
    gd->addWidget(rtxtbox1[campo::kPorcentajeVenta], 4, 1);
    gd->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Observaciones:")), 5, 0);
    gd->addWidget(rtxtbox1[campo::kObservaciones], 5, 1, 1, 2);
    medio->addWidget(descuentos, 2);
    raiz->addLayout(medio);

    dtb = new catalogos::VistaRejilla(datos_, this);
    dtb->setObjectName(QStringLiteral("dtb"));
    dtb->AplicaColumnas();
    raiz->addWidget(dtb, 1);

    auto* abajo = new QGridLayout;
    // The helper returns the figure labels as one structure. Assigning it to the base part of the
    // window sets them together, and LimpiaPantalla and Muestra rely on them from then on.
    static_cast<FigurasEntrada&>(*this) = ColocaFigurasEntrada(this, abajo, Label3);
    abajo->setColumnStretch(6, 1);
    raiz->addLayout(abajo);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnOTRO = new sButton(QStringLiteral("Otro"), this, QStringLiteral("btnOTRO"));
    btnGRABAR = new sButton(QStringLiteral("Grabar"), this, QStringLiteral("btnGRABAR"));
    btnCancelar = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCancelar"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    for (sButton* b : {btnOTRO, btnGRABAR, btnCancelar, btnSALIR}) botones->addWidget(b);
    raiz->addLayout(botones);

    // The structure is kept whole because MuestraPanelFacturas takes it; the lines below copy its
    // widgets to the public members.
    panelFacturas_ = ConstruyePanelFacturas(this, datosFacturas_);
    fraFacturas = panelFacturas_.fraFacturas;
    fgFacturas = panelFacturas_.fgFacturas;
    lblNombreDirectorio = panelFacturas_.lblNombreDirectorio;
    lblTotalFac = panelFacturas_.lblTotalFac;
    cmdAceptarFac = panelFacturas_.cmdAceptarFac;
    for (int c = 0; c < kColumnasFactura; ++c) datosFacturas_.BloqueaColumna(c, true);

    connect(rtxtbox1[campo::kFolio], &sText::LostFocus, this, &frmEntSolicPago::SaleFolio);
    connect(rtxtbox1[campo::kFolio], &sText::KeyDown, this, [this](int* codigo, int) {
        if (*codigo == Qt::Key_Escape) {
            cargando_ = false;
            close();
        }
    });
    // The clicked signal comes from the user and not from setChecked, so Muestra and
    // LimpiaPantalla can set the box without starting a request.
    connect(chkOrdenPagada, &QCheckBox::clicked, this, &frmEntSolicPago::MarcaSolicitud);
    connect(cmdFacturas, &sButton::Click, this, &frmEntSolicPago::MuestraFacturas);
    connect(cmdAceptarFac, &sButton::Click, this, [this] {
        // The focus moves to the grid before the panel is hidden; otherwise Qt would choose where
        // it goes when the focused button disappears.
        PonFoco(dtb);
        fraFacturas->hide();
    });
    connect(btnGRABAR, &sButton::Click, this, &frmEntSolicPago::Grabar);
    connect(btnCancelar, &sButton::Click, this, &frmEntSolicPago::Cancelar);
    connect(btnOTRO, &sButton::Click, this, &frmEntSolicPago::Otro);
    connect(btnSALIR, &sButton::Click, this, &QWidget::close);
}

void frmEntSolicPago::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

// Reads the receipt whose folio was typed. A folio below 1 sends the focus back with no message
// and no query. Otherwise the window is blanked before the outcome is examined, so a folio that is
// refused does not leave the previous receipt's data beside it. The folio itself stays for
// correction.
void frmEntSolicPago::SaleFolio()
{
    // The mark is used up here: one loss of focus is skipped, and the next one reads the folio
    // again.
    if (cargando_) {
        cargando_ = false;
        return;
    }
    const int32_t folio = TextoALargo(rtxtbox1[campo::kFolio]->text());
    if (folio < 1) {
        PonFoco(rtxtbox1[campo::kFolio]);
        return;
    }
    const ContextoSesion ctx;
    const EntradaParcial p = ValidaEntradaParcial(con_, ctx.claveEmpresa, folio);
    LimpiaPantalla();
    switch (p.fin) {
        // Returns at once, so the focus stays where the user was going. The other outcomes give
        // their message and fall through to the folio field.
        case CargaParcial::Cargada: Muestra(p); return;
        case CargaParcial::NoExiste: Mensaje(textos::kEntradaParcialNoExiste, Icono::Informacion, kCaptionSolicitud); break;
        case CargaParcial::NoParcial: Mensaje(textos::kNoEsParcialidades, Icono::Informacion, kCaptionSolicitud); break;
        case CargaParcial::Falla: ManejaErrorBD(con_); break;
    }
    PonFoco(rtxtbox1[campo::kFolio]);
}

// Fills the window from a receipt already accepted by ValidaEntradaParcial. It expects a blanked
// window, because a header without lines skips the block that sets the request fields. The loading
// mark stays on while the widgets are written, so SaleFolio and MarcaSolicitud ignore what the
// writing may set off.
void frmEntSolicPago::Muestra(const EntradaParcial& p)
{
    cargando_ = true;
    const EntradaCompra& e = p.entrada;
    for (int i = 0; i < kCamposEntrada; ++i) rtxtbox1[size_t(i)]->setText(e.campos[size_t(i)]);
    Option1[0]->setChecked(e.flete == Flete::Facturado);
    Option1[1]->setChecked(e.flete == Flete::PorPagar);
    {
        catalogos::RejillaDatos::Lote lote(datos_);
        // The grid grows but does not shrink, and the loop blanks what is left over. With 40 rows
        // and a receipt of 3 lines, rows 0 to 2 are filled and 3 to 39 are written empty; a
        // receipt of 45 lines raises the count to 45.
        if (datos_.Renglones() < int(e.renglones.size())) datos_.PonRenglones(int(e.renglones.size()));
        for (int f = 0; f < datos_.Renglones(); ++f)
            for (int c = 0; c < kColumnasEntrada; ++c)
                datos_.PonCelda(f, c, f < int(e.renglones.size()) ? e.renglones[size_t(f)][size_t(c)] : QString());
        datos_.PonCursor(0, 0);
    }
    MuestraEtiquetasEntrada(e.etiquetas, lblProveedor, Label3, *this);
    // A figure whose sum does not fit the money type is shown blank: told once per receipt loaded.
    if (e.lineas > 0 && (e.etiquetas.subTotal.isEmpty() || e.etiquetas.impuestos.isEmpty() || e.etiquetas.total.isEmpty()))
        Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, kCaptionSolicitud);
    // Kept for Solicitud, so the request carries the version and amounts that were read and not
    // the text on the labels. Grabar also takes a version as the sign that a receipt is loaded.
    version_ = e.version;
    cifras_ = p.cifras;
    // A receipt without lines shows its header only.
    if (e.lineas > 0) {
        // The mark decides the whole request area. A marked receipt shows its stored reference and
        // date locked and can only be unmarked; an unmarked one has empty, open fields and a box
        // that can be ticked.
        const bool marcada = p.marca.marcada;
        chkOrdenPagada->setChecked(marcada);
        chkOrdenPagada->setEnabled(!marcada);
        rtxtbox1[campo::kReferencia]->setText(marcada ? p.marca.factura : QString());
        // Both arms are wrapped in QVariant to give the conditional one type, whether it yields
        // the stored date or an empty text.
        txtFecha->setText(marcada ? QVariant(p.marca.fecha) : QVariant(QString()));
        rtxtbox1[campo::kReferencia]->setEnabled(!marcada);
        txtFecha->setEnabled(!marcada);
        btnCancelar->setEnabled(marcada);
        cmdFacturas->setEnabled(!marcada);
        // With no invoices the list stays as LimpiaPantalla left it, which is empty.
        if (p.facturas) facturas_->Pon(*p.facturas);
        btnOTRO->setEnabled(true);
    }
    // Loading is not a change: saving waits until the user ticks the box.
    btnGRABAR->setEnabled(false);
    cargando_ = false;
}

// Blanks the receipt and forgets what was kept about it. The loop starts at the order field, so
// the folio typed survives. The enabled state of the buttons is left alone, which makes each
// caller responsible for the buttons it needs off.
void frmEntSolicPago::LimpiaPantalla()
{
    for (int i = campo::kOrden; i < kCamposEntrada; ++i) rtxtbox1[size_t(i)]->setText(QString());
    {
        catalogos::RejillaDatos::Lote lote(datos_);
        for (int f = 0; f < datos_.Renglones(); ++f)
            for (int c = 0; c < kColumnasEntrada; ++c) datos_.PonCelda(f, c, QString());
        datos_.PonCursor(0, 0);
    }
    lblProveedor->setCaption(QString());
    for (sLabel* l : Label3) l->setCaption(QString());
    for (sLabel* l : {SubTotal, Impuestos, TOTAL, lblTCant[0], lblTCant[1]}) l->setCaption(QString());
    lblDescuento->hide();
    Label3[6]->hide();
    fraFacturas->hide();
    facturas_->Pon(FacturasEntrada{});
    // Written after the invoice list is emptied, so these captions stand even if that step reports
    // a total or a name of its own.
    lblTotalFac->setCaption(QStringLiteral("0.00"));
    lblNombreDirectorio->setCaption(QString());
    txtFecha->setText(QString());
    chkOrdenPagada->setChecked(false);
    // Unchecking the box from code does not run MarcaSolicitud, so the flag is reset by hand. Left
    // on, it would make Otro offer to save a request for a receipt that is gone.
    pendiente_ = false;
    version_.reset();
    cifras_ = {};
}

// Follows the user's click on the box. With invoice capture the mark opens the invoice list and
// the focus goes to the date; without it the mark opens the reference and the date, and the focus
// goes to the reference.
void frmEntSolicPago::MarcaSolicitud(bool marcada)
{
    if (cargando_) return;
    pendiente_ = marcada;
    if (Parametros().PAR_CapturaFacturas) {
        cmdFacturas->setEnabled(marcada);
        if (marcada) btnGRABAR->setEnabled(true);
        PonFoco(txtFecha);
        return;
    }
    // Enabled before PonFoco is called, because a disabled widget cannot take the focus.
    rtxtbox1[campo::kReferencia]->setEnabled(marcada);
    txtFecha->setEnabled(marcada);
    if (marcada) {
        PonFoco(rtxtbox1[campo::kReferencia]);
        btnGRABAR->setEnabled(true);
    }
}

void frmEntSolicPago::MuestraFacturas() { MuestraPanelFacturas(this, panelFacturas_, datosFacturas_, 0); }

// The invoice handler received this window as its AnfitrionFacturas, and these overrides carry its
// total and directory name to the labels.
void frmEntSolicPago::MuestraTotal(const QString& total) { lblTotalFac->setCaption(total); }
void frmEntSolicPago::MuestraNombreDirectorio(const QString& nombre) { lblNombreDirectorio->setCaption(nombre); }

QString frmEntSolicPago::NombreDirectorio(const FacturasEntrada& f, int factura, const QString& titulo)
{
    // The cell's edit is the work: the accounting connection for the name only.
    ContextoSesion ctx;
    ctx.AbreContable();
    return BuscaNomDirectorio(ctx.contable, f, factura, titulo);
}

QDate frmEntSolicPago::FechaQueQueda() const
{
    return ReglaFechaProceso(txtFecha->Text().toDate(), false, QDate::currentDate());
}

// Example: with 10 March typed and kept by the rule, a process date of 10 March or earlier is
// accepted and one of 12 March is refused. An invalid process date sets no limit. Grabar asks for
// the field to be moved to today on refusal; Cancelar does not, so the date shown stays.
bool frmEntSolicPago::FechaAceptada(const ContextoSesion& ctx, const QDate& queda, bool cambiaFecha)
{
    const QDate fecha = txtFecha->Text().toDate();
    // Accepted only when the date stays and the process date no longer comes after it.
    if (queda == fecha && !(ctx.fecha.isValid() && ctx.fecha > fecha)) return true;
    if (cambiaFecha) txtFecha->setText(QDate::currentDate());
    return false;
}

// Folio, order, date and reference come from the fields. The amounts come from the figures kept at
// loading, because the labels hold formatted text and can be blank.
SolicitudPagoEntrada frmEntSolicPago::Solicitud() const
{
    SolicitudPagoEntrada s;
    s.folio = TextoALargo(rtxtbox1[campo::kFolio]->text());
    s.orden = TextoALargo(rtxtbox1[campo::kOrden]->text());
    s.fecha = txtFecha->Text().toDate();
    s.factura = rtxtbox1[campo::kReferencia]->text();
    s.importe = cifras_.importe;
    s.impuesto = cifras_.impuesto;
    s.total = cifras_.total;
    s.version = version_;
    return s;
}

// A chain of checks, each of which returns before anything is written: figures present, entry
// complete, date valid, date accepted, invoices matching the total. After the write, success or a
// changed document clears the window, while a failure keeps the receipt and its buttons for
// another try.
void frmEntSolicPago::Grabar()
{
    // A receipt loaded whose figures are blank because they do not fit: the instalment would be
    // written with them as 0. Refused saying why, the receipt kept on screen.
    if (version_ && !rtxtbox1[campo::kFolio]->text().trimmed().isEmpty() &&
        (SubTotal->text().trimmed().isEmpty() || Impuestos->text().trimmed().isEmpty() ||
         TOTAL->text().trimmed().isEmpty())) {
        Mensaje(textos::kTotalExcede, Icono::Informacion, kCaptionSolicitud);
        return;
    }
    if (rtxtbox1[campo::kFecha]->text().trimmed().isEmpty() || rtxtbox1[campo::kFolio]->text().trimmed().isEmpty() ||
        TOTAL->text().trimmed().isEmpty()) {
        Mensaje(textos::kProblemasEntrada, Icono::Informacion, kCaptionSolicitud);
        LimpiaPantalla();
        PonFoco(rtxtbox1[campo::kFolio]);
        return;
    }
    if (!txtFecha->Text().toDate().isValid()) {
        Mensaje(textos::kFechaSolicitudInvalida, Icono::Informacion, kCaptionSolicitud);
        PonFoco(txtFecha);
        return;
    }
    const QDate queda = FechaQueQueda();
    // The save's context, made after the date rule, which may have moved the process date.
    const ContextoSesion ctx;
    if (!FechaAceptada(ctx, queda, true)) return;
    // Both buttons are off while the totals are compared and the request is written. The paths
    // that keep the receipt on screen turn them on again.
    btnOTRO->setEnabled(false);
    btnGRABAR->setEnabled(false);
    // An invoice sum past the money type equals no receipt's total.
    const std::optional<Moneda> sumaFacturas = TotalFacturasEntrada(facturas_->Facturas());
    // The missing sum is tested first, so it is not dereferenced. Both sides are rounded to two
    // decimals before comparing: a sum of 100.004 matches a total of 100.00, and one of 100.01
    // does not.
    if (Parametros().PAR_CapturaFacturas &&
        (!sumaFacturas || Redondea2Moneda(*sumaFacturas) != Redondea2Moneda(TextoAMoneda(TOTAL->text())))) {
        Mensaje(textos::kTotalFacturasSolicitud, Icono::Informacion, kCaptionSolicitud);
        MuestraFacturas();
        btnOTRO->setEnabled(true);
        btnGRABAR->setEnabled(true);
        return;
    }
    const FinSolicitudPago fin = GrabaSolicitudPago(*con_, ctx.claveEmpresa, ctx.usuario, Solicitud());
    switch (fin) {
        case FinSolicitudPago::Hecho: break;
        // After the notice the window is cleared as on success, so the receipt has to be read
        // again and the next request carries its current version.
        case FinSolicitudPago::Modificada: AvisaDocumentoModificado(); break;
        case FinSolicitudPago::Falla:
        case FinSolicitudPago::Excede:  // told by the save
            if (fin == FinSolicitudPago::Falla) ManejaErrorBD(con_);
            btnOTRO->setEnabled(true);
            btnGRABAR->setEnabled(true);
            return;
    }
    LimpiaPantalla();
    PonFoco(rtxtbox1[campo::kFolio]);
}

// Removes the request after a confirmation, under the same date rule as Grabar and with the same
// request data. Success or a changed document clears the window; the other two outcomes leave the
// receipt displayed.
void frmEntSolicPago::Cancelar()
{
    for (sButton* b : {btnOTRO, btnGRABAR, btnCancelar}) b->setEnabled(false);
    if (Pregunta(textos::kDesmarcarSolicitud, QStringLiteral("Confirmación"), Botones::SiNo, Icono::Pregunta) !=
        Respuesta::Si)
        return;
    const QDate queda = FechaQueQueda();
    // Made after the date rule, which may have moved the process date.
    const ContextoSesion ctx;
    if (!FechaAceptada(ctx, queda, false)) return;
    switch (CancelaSolicitudPago(*con_, ctx.usuario, Solicitud())) {
        case FinSolicitudPago::Hecho: break;
        case FinSolicitudPago::Modificada: AvisaDocumentoModificado(); break;
        case FinSolicitudPago::Falla: ManejaErrorBD(con_); return;
        case FinSolicitudPago::Excede: return;
    }
    LimpiaPantalla();
    PonFoco(rtxtbox1[campo::kFolio]);
}

void frmEntSolicPago::Otro()
{
    // The flag is on from the user's tick until the window is cleared or the box unticked, so the
    // question comes up for a request that has not been stored.
    if (pendiente_ && Pregunta(textos::kMarcarSolicitud, QStringLiteral("GRABAR"), Botones::SiNo, Icono::Pregunta, 1) ==
                          Respuesta::Si)
        Grabar();
    LimpiaPantalla();
    // LimpiaPantalla does not touch the buttons, and a marked receipt had left this one on.
    btnCancelar->setEnabled(false);
    PonFoco(rtxtbox1[campo::kFolio]);
}

}  // namespace provexa::entradas
