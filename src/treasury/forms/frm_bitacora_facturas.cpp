/*
 * Captures supplier invoices in a log and prints a report of that log. In the capture window the
 * supplier and the folio together look an invoice up: an unknown pair stays a new entry, a logged
 * one can be loaded and updated, and the flag nueva_ carries that decision to the save. The
 * supplier therefore has to be typed before the folio, and the order is checked against that
 * supplier too. The report window turns its fields into a filter, has the date ranges checked and
 * then prints. Both share the helpers that fill and read the state list.
 */
#include "treasury/forms/frm_bitacora_facturas.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "inventory/receipts/facturas_entrada.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/seguimiento_orden.h"
#include "treasury/recibos/rejilla_lineas_recibo.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::solicitudes_pago {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

// The state list: "Todas" first in the report.
void LlenaEstadosBitacora(sText* campo, bool conTodas)
{
    // The list is emptied first, so filling it again does not double its entries.
    campo->LimpiaElementos();
    if (conTodas) campo->AgregaElemento(QStringLiteral("Todas"), QString(), QStringLiteral("T"));
    for (const auto& [codigo, nombre] : EstadosBitacora()) campo->AgregaElemento(nombre, QString(), codigo);
    // List positions start at 1, so this picks the first entry: "Todas" in the report, the first
    // state of the log in the capture window, where LimpiarCampos then moves it to "R".
    campo->setSeleccion(1);
}

QString EstadoElegidoBitacora(const sText* campo)
{
    // Position 0 means that nothing is chosen and gives an empty code. Callers replace it with
    // their own default: "R" when saving an invoice, "T" when filtering the report.
    const int i = campo->Seleccion();
    return i > 0 ? campo->ClaveElemento(i).toString() : QString();
}

void EligeEstadoBitacora(sText* campo, const QString& codigo)
{
    // Stops at the first entry whose key matches. A code that is not in the list leaves the
    // selection as it was.
    for (int i = 1; i <= campo->ListCount(); ++i)
        if (campo->ClaveElemento(i).toString() == codigo) return campo->setSeleccion(i);
}

}  // namespace

// --- Capture ---

frmBitacoraFacturas::frmBitacoraFacturas(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmBitacoraFacturas"));
    setWindowTitle(textos::kCaptionBitacora);
    // Closing the window destroys it, so a pointer to it must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    txtFecha = ui::Campo(this, QStringLiteral("txtFecha"), sText::Fecha,
                         QStringLiteral("Fecha de recepción de las facturas"));
    txtProveedor = ui::Campo(this, QStringLiteral("txtProveedor"), sText::Catalogo,
                             QStringLiteral("Código del Proveedor"));
    txtProveedor->setCatalogo(QStringLiteral("GEN_Proveedor"));
    txtProveedor->setAdoCampo(QStringLiteral("PRO_Clave"));
    // Supplier 0 is kept out of the catalog by this fixed condition.
    txtProveedor->setCatRestriccionFija(QStringLiteral("PRO_CLAVE <> 0"));
    txtProveedor->setSoloDigitos();
    lblProveedor = ui::Etiqueta(this, QStringLiteral("lblProveedor"));
    lblProveedor->setMinimumWidth(300);
    txtFactura = ui::Campo(this, QStringLiteral("txtFactura"), sText::Texto,
                           QStringLiteral("Serie y Folio de la Factura"));
    txtFactura->setMaxLength(30);
    txtFechaFac = ui::Campo(this, QStringLiteral("txtFechaFac"), sText::Fecha, QStringLiteral("Fecha de la Factura"));
    txtTotalFac = ui::Campo(this, QStringLiteral("txtTotalFac"), sText::Numero, QStringLiteral("Total de la Factura"));
    txtTotalFac->setAlineacion(1);
    txtObservaciones = ui::Campo(this, QStringLiteral("txtObservaciones"), sText::Texto,
                                 QStringLiteral("Observaciones de la Factura"));
    txtObservaciones->setMaxLength(255);
    txtEstado = ui::Campo(this, QStringLiteral("txtEstado"), sText::ListaFija, QStringLiteral("Estado de la Factura"));
    // Without "Todas", because a captured invoice needs one definite state.
    LlenaEstadosBitacora(txtEstado, false);
    txtOC = ui::Campo(this, QStringLiteral("txtOC"), sText::Numero, QString());
    txtOC->setMaxLength(10);
    lblFechaSolPago = ui::Etiqueta(this, QStringLiteral("lblFechaSolPago"));
    lblNuevo = ui::Etiqueta(this, QStringLiteral("lblNuevo"), textos::kNuevoBitacora);
    lblNuevo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    for (sText* t : {txtFecha, txtFechaFac, txtOC}) t->setMaximumWidth(110);
    txtProveedor->setMaximumWidth(90);
    txtTotalFac->setMaximumWidth(150);

    int r = 0;
    g->addWidget(lblNuevo, r++, 1, 1, 2);
    // Places a caption in column 0, the field in column 1 and an optional extra label in column 2,
    // then moves to the next row. The row counter is captured by reference, so the order of the
    // calls is the order on the screen.
    const auto fila = [&](const QString& etiqueta, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(ui::Etiqueta(this, {}, etiqueta), r, 0);
        g->addWidget(w, r, 1);
        if (extra) g->addWidget(extra, r, 2);
        ++r;
    };
    fila(QStringLiteral("Fecha"), txtFecha);
    fila(QStringLiteral("Proveedor"), txtProveedor, lblProveedor);
    fila(QStringLiteral("Factura"), txtFactura);
    fila(QStringLiteral("Fecha Fac"), txtFechaFac);
    fila(QStringLiteral("Total Fac"), txtTotalFac);
    // The notes take columns 1 and 2 together, which the helper above does not do, so this row is
    // placed by hand and advances the counter itself.
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Observaciones")), r, 0);
    g->addWidget(txtObservaciones, r++, 1, 1, 2);
    fila(QStringLiteral("Estado"), txtEstado);
    fila(QStringLiteral("Orden compra"), txtOC, lblFechaSolPago);
    g->setColumnStretch(2, 1);
    raiz->addLayout(g);
    raiz->addStretch();
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    btnGrabar = new sButton(QStringLiteral("Grabar"), this, QStringLiteral("btnGrabar"));
    btnNuevo = new sButton(QStringLiteral("Nuevo"), this, QStringLiteral("btnNuevo"));
    btnSalir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSalir"));
    for (sButton* b : {btnGrabar, btnNuevo, btnSalir}) pie->addWidget(b);
    raiz->addLayout(pie);

    connect(txtProveedor, &sText::LostFocus, this, &frmBitacoraFacturas::SaleProveedor);
    // A change to the code drops the name at once, so the old supplier's name is not left beside a
    // new code while it is being typed. SaleProveedor looks the new name up when the field is
    // left.
    connect(txtProveedor, &sText::Cambio, this, [this] { lblProveedor->setCaption(QString()); });
    // Setting the cancel flag refuses the value, which keeps the user in the field until the folio
    // is accepted.
    connect(txtFactura, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (!ValidaFactura()) *cancelar = true;
    });
    connect(txtOC, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (!ValidaOrden()) *cancelar = true;
    });
    connect(txtTotalFac, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        // An amount the column cannot hold is refused where it is typed.
        if (!recibos::ImporteReciboExcede(txtTotalFac->TextoSinFormato())) return;
        Mensaje(recibos::textos::kImporteExcede, Icono::Informacion, windowTitle());
        *cancelar = true;
    });
    for (sText* t : {txtFecha, txtProveedor, txtFactura, txtFechaFac, txtTotalFac, txtObservaciones, txtEstado, txtOC}) {
        connect(t, &sText::GotFocus, this, [t] { controles::MuestraAyuda(t->Help()); });
        connect(t, &sText::LostFocus, this, [] { controles::MuestraAyuda(QString()); });
    }
    connect(btnGrabar, &sButton::Click, this, &frmBitacoraFacturas::Grabar);
    connect(btnNuevo, &sButton::Click, this, &frmBitacoraFacturas::Nuevo);
    connect(btnSalir, &sButton::Click, this, &QWidget::close);
    // The starting state matches what Nuevo leaves: empty fields, a new entry and the Nuevo button
    // disabled until a logged invoice is loaded.
    LimpiarCampos();
    PonNueva(true);
    btnNuevo->setEnabled(false);
    resize(640, 360);
}

void frmBitacoraFacturas::closeEvent(QCloseEvent* e)
{
    // The help text is cleared here as well, because a field may still hold the focus when the
    // window closes.
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

void frmBitacoraFacturas::PonNueva(bool nueva)
{
    // The flag and the red label change together here. Grabar passes the flag on to tell a new
    // entry from the update of a logged one, so it should not be set anywhere else.
    nueva_ = nueva;
    lblNuevo->setVisible(nueva);
}

void frmBitacoraFacturas::LimpiarCampos()
{
    // Reception starts at today's date and the state at "R"; the other fields become empty. The
    // new-entry flag is not touched, so callers set it with PonNueva.
    txtFecha->setText(QDate::currentDate());
    for (sText* t : {txtProveedor, txtFactura, txtFechaFac, txtTotalFac, txtObservaciones, txtOC}) t->setText(QString());
    lblProveedor->setCaption(QString());
    EligeEstadoBitacora(txtEstado, QStringLiteral("R"));
    lblFechaSolPago->setCaption(QString());
}

void frmBitacoraFacturas::SaleProveedor()
{
    const int32_t proveedor = TextoALargo(txtProveedor->TextoSinFormato());
    // The name doubles as the existence check: an empty one is taken as no such supplier, and the
    // focus goes back to the code after the message.
    lblProveedor->setCaption(NombreProveedorBitacora(gConexion, proveedor));
    if (!lblProveedor->Caption().isEmpty()) return;
    Mensaje(textos::kFaltaProveedor, Icono::Informacion, windowTitle());
    PonFoco(txtProveedor);
}

bool frmBitacoraFacturas::ValidaFactura()
{
    // The folio is trimmed before the search, as it is in Grabar, so " A100 " and "A100" count as
    // the same invoice.
    const QString folio = txtFactura->TextoSinFormato().trimmed();
    if (folio.isEmpty()) {
        Mensaje(textos::kFaltaFactura, Icono::Informacion, windowTitle());
        return false;
    }
    const auto ya = BuscaFacturaBitacora(gConexion, TextoALargo(txtProveedor->TextoSinFormato()), folio);
    // The result has two levels. An empty outer value means the search itself gave no answer, and
    // the folio is refused because it is not known whether it is logged. An empty inner value
    // means the search worked and found nothing, so the entry is new.
    if (!ya) return false;
    if (!*ya) {
        PonNueva(true);
        return true;
    }
    // Anything but Yes refuses the folio and loads nothing, so what was typed in the other fields
    // stays and the user can enter a different folio.
    if (Pregunta(textos::CargarFacturaRegistrada((*ya)->fecha), windowTitle(), Botones::SiNo, Icono::Pregunta, 1) !=
        Respuesta::Si)
        return false;
    // From here on the window edits a logged invoice, and Nuevo becomes the way back to an empty
    // entry.
    PonNueva(false);
    btnNuevo->setEnabled(true);
    Carga(**ya);
    return true;
}

void frmBitacoraFacturas::Carga(const FacturaBitacora& f)
{
    // Supplier and folio are not filled in, since they are the pair the invoice was found by and
    // are already on the screen. A date that is not valid is shown as an empty field.
    txtFecha->setText(f.fecha.isValid() ? QVariant(f.fecha) : QVariant(QString()));
    txtFechaFac->setText(f.fechaFac.isValid() ? QVariant(f.fechaFac) : QVariant(QString()));
    txtTotalFac->setText(entradas::TextoTotalFacturas(f.total));
    txtObservaciones->setText(f.observaciones);
    EligeEstadoBitacora(txtEstado, f.estatus);
    // An invoice without an order shows a blank field rather than a number, which Grabar reads
    // back as no order.
    txtOC->setText(f.orden ? QString::number(*f.orden) : QString());
    MuestraFechaSolicitud();
}

void frmBitacoraFacturas::MuestraFechaSolicitud()
{
    // The label ends up empty in three cases: no positive order number, a search that fails, or an
    // order without a payment request date. The two levels of the optional are tested in turn
    // before the date is read.
    const int32_t orden = TextoALargo(txtOC->TextoSinFormato());
    const auto fecha = orden > 0 ? FechaSolicitudPagoBitacora(gConexion, orden) : std::nullopt;
    lblFechaSolPago->setCaption(fecha && *fecha ? (*fecha)->toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

bool frmBitacoraFacturas::ValidaOrden()
{
    // The order is optional, so a blank field is accepted and the date of an earlier order is
    // removed from the label.
    if (txtOC->TextoSinFormato().trimmed().isEmpty()) {
        lblFechaSolPago->setCaption(QString());
        return true;
    }
    // The supplier goes along with the order number, because an existing order that belongs to
    // another supplier is refused too.
    switch (ValidaOrdenBitacora(gConexion, TextoALargo(txtOC->TextoSinFormato()),
                                TextoALargo(txtProveedor->TextoSinFormato()))) {
    case OrdenBitacora::Aceptada: MuestraFechaSolicitud(); return true;
    case OrdenBitacora::OtroProveedor: Mensaje(textos::kOrdenOtroProveedor, Icono::Informacion, windowTitle()); return false;
    case OrdenBitacora::NoExiste:
        Mensaje(compras::seguimiento::textos::kNoExiste, Icono::Informacion, windowTitle());
        return false;
    // A failed check refuses the order as well, but without a message from this window.
    case OrdenBitacora::Falla: return false;
    }
    return false;
}

void frmBitacoraFacturas::Grabar()
{
    FacturaBitacora f;
    f.fecha = txtFecha->Text().toDate();
    f.proveedor = TextoALargo(txtProveedor->TextoSinFormato());
    f.folio = txtFactura->TextoSinFormato().trimmed();
    f.fechaFac = txtFechaFac->Text().toDate();
    // The amount is checked again at the save, before it is converted to money, so the conversion
    // below does not receive a value the column cannot hold. Nothing has been stored yet when this
    // returns.
    if (recibos::ImporteReciboExcede(txtTotalFac->TextoSinFormato())) {
        Mensaje(recibos::textos::kImporteExcede, Icono::Informacion, windowTitle());
        PonFoco(txtTotalFac);
        return;
    }
    f.total = TextoAMoneda(txtTotalFac->TextoSinFormato());
    f.observaciones = txtObservaciones->TextoSinFormato().trimmed();
    f.estatus = EstadoElegidoBitacora(txtEstado);
    // A save with no state chosen is stored as "R", the same state an empty entry starts with.
    if (f.estatus.isEmpty()) f.estatus = QStringLiteral("R");
    // The order stays unset when the field is blank, which keeps "no order" apart from order
    // number 0.
    if (!txtOC->TextoSinFormato().trimmed().isEmpty()) f.orden = TextoALargo(txtOC->TextoSinFormato());
    QDate registrada;
    // The last argument receives a date that is used just for the message saying that the invoice
    // is already registered.
    const FinBitacora fin = GuardaFacturaBitacora(gConexion, f, nueva_, &registrada);
    switch (fin) {
    case FinBitacora::Guardada: break;
    // After a failure, as after a refusal, the fields and the new-entry flag stay as they are, so
    // the user can correct and press Grabar again.
    case FinBitacora::Falla: ManejaErrorBD(gConexion); return;
    case FinBitacora::YaRegistrada: Mensaje(MensajeBitacora(fin, registrada)); return;
    // The remaining outcomes concern a single field. A missing supplier or folio sends the focus
    // to its own field, and the rest go to the order.
    default: {
        Mensaje(MensajeBitacora(fin), Icono::Informacion, windowTitle());
        sText* foco = fin == FinBitacora::SinProveedor ? txtProveedor : fin == FinBitacora::SinFactura ? txtFactura : txtOC;
        PonFoco(foco);
        return;
    }
    }
    Mensaje(textos::kGuardada, Icono::Informacion, windowTitle());
    // Going back to an empty entry also keeps a second press of Grabar from sending the same
    // invoice again.
    Nuevo();
}

void frmBitacoraFacturas::Nuevo()
{
    LimpiarCampos();
    PonNueva(true);
    // The focus is moved before the button is disabled, because Qt passes the focus on by itself
    // when the widget holding it is disabled.
    PonFoco(txtFecha);
    btnNuevo->setEnabled(false);
}

// --- Report ---

frmBitacoraFacturasReporte::frmBitacoraFacturasReporte(QWidget* padre)
    : FormaReporteOrdenes(QStringLiteral("frmBitacoraFacturasReporte"), textos::kCaptionReporteBitacora, padre)
{
    auto* g = new QGridLayout;
    const auto fecha = [this](const QString& nombre, const QString& ayuda) {
        auto* t = ui::Campo(this, nombre, sText::Fecha, ayuda);
        t->setMaximumWidth(110);
        return t;
    };
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the start of a range and index 1 its end. The object names carry the index as
        // well, giving "txtFecha(0)" and "txtFecha(1)".
        txtFecha[size_t(i)] = fecha(QStringLiteral("txtFecha(%1)").arg(i), QStringLiteral("Fecha de recepción de las facturas"));
        txtFechaFac[size_t(i)] = fecha(QStringLiteral("txtFechaFac(%1)").arg(i), QStringLiteral("Fecha de la Factura"));
    }
    g->addWidget(new QLabel(QStringLiteral("Fecha        Del"), this), 0, 0);
    g->addWidget(txtFecha[0], 0, 1);
    g->addWidget(new QLabel(QStringLiteral("al"), this), 0, 2);
    g->addWidget(txtFecha[1], 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Fecha Fac  Del"), this), 1, 0);
    g->addWidget(txtFechaFac[0], 1, 1);
    g->addWidget(new QLabel(QStringLiteral("al"), this), 1, 2);
    g->addWidget(txtFechaFac[1], 1, 3);
    txtProveedor = new sText(this, QStringLiteral("txtProveedor"));
    txtFactura = new sText(this, QStringLiteral("txtFactura"));
    txtFactura->setHelp(QStringLiteral("Serie y Folio de la Factura"));
    txtEstado = new sText(this, QStringLiteral("txtEstado"), sText::ListaFija);
    // "Todas", with the key "T", comes first and is selected, so the report starts without
    // narrowing by state.
    LlenaEstadosBitacora(txtEstado, true);
    g->addWidget(new QLabel(QStringLiteral("Proveedor"), this), 2, 0);
    g->addWidget(txtProveedor, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Factura"), this), 3, 0);
    g->addWidget(txtFactura, 3, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Estado"), this), 4, 0);
    g->addWidget(txtEstado, 4, 1);
    auto* orden = new controles::sFrame(QStringLiteral("Orden"), this, QStringLiteral("fraOrden"));
    auto* h = new QHBoxLayout(orden);
    optFecha = new QRadioButton(QStringLiteral("Fecha"), orden);
    optFecha->setObjectName(QStringLiteral("optFecha"));
    optFactura = new QRadioButton(QStringLiteral("Factura"), orden);
    optFactura->setObjectName(QStringLiteral("optFactura"));
    optFecha->setChecked(true);
    h->addWidget(optFecha);
    h->addWidget(optFactura);
    g->addWidget(orden, 5, 0, 1, 4);
    raiz_->addLayout(g);
    AgregaBotones(QStringLiteral("btnIMPRIMIR"), QStringLiteral("btnSalir"));
    for (sText* t : {txtFecha[0], txtFecha[1], txtFechaFac[0], txtFechaFac[1], txtFactura}) {
        connect(t, &sText::GotFocus, this, [t] { controles::MuestraAyuda(t->Help()); });
        connect(t, &sText::LostFocus, this, [] { controles::MuestraAyuda(QString()); });
    }
}

void frmBitacoraFacturasReporte::Imprime()
{
    FiltroBitacora f;
    for (int i = 0; i < 2; ++i) {
        f.recepcion[i] = txtFecha[size_t(i)]->Text().toDate();
        f.factura[i] = txtFechaFac[size_t(i)]->Text().toDate();
    }
    f.proveedores = txtProveedor->TextoSinFormato();
    f.facturas = txtFactura->TextoSinFormato();
    f.estado = EstadoElegidoBitacora(txtEstado);
    // With no state chosen the filter falls back to "T", the key of "Todas".
    if (f.estado.isEmpty()) f.estado = QStringLiteral("T");
    f.orden = optFactura->isChecked() ? FiltroBitacora::Orden::Factura
              : optFecha->isChecked() ? FiltroBitacora::Orden::Fecha
                                      : FiltroBitacora::Orden::Ninguno;
    const RangoBitacora r = RevisaRangosBitacora(f);
    for (int i = 0; i < 2; ++i) {
        // A range without a valid start also loses its end on the screen. With the start blank and
        // 31/12 as the end, for example, the end field is emptied, even if the other range is then
        // refused.
        if (!f.recepcion[0].isValid()) txtFecha[1]->setText(QString());
        if (!f.factura[0].isValid()) txtFechaFac[1]->setText(QString());
    }
    if (r != RangoBitacora::Correcto) {
        Mensaje(MensajeRangoBitacora(r), Icono::Informacion, windowTitle());
        // A missing end sends the focus to the end field of that range, while an inverted range
        // sends it to the start field.
        sText* foco = r == RangoBitacora::FaltaFinRecepcion    ? txtFecha[1]
                      : r == RangoBitacora::FaltaFinFactura    ? txtFechaFac[1]
                      : r == RangoBitacora::InvertidoRecepcion ? txtFecha[0]
                                                               : txtFechaFac[0];
        PonFoco(foco);
        return;
    }
    QString proveedores, facturas;
    // The supplier and invoice texts that come back replace what was typed, so the window shows
    // them before the report is printed.
    ConsultaBitacora(f, &proveedores, &facturas);
    txtProveedor->setText(proveedores);
    txtFactura->setText(facturas);
    ImprimeBitacora(gConexion, f, windowTitle());
}

void RegistraFormasBitacoraFacturas()
{
    // These names are the keys the windows are opened by, so changing one here means changing it
    // wherever it is requested.
    RegistraForma(QStringLiteral("frmBitacoraFacturas"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmBitacoraFacturas; });
    RegistraForma(QStringLiteral("frmBitacoraFacturasReporte"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmBitacoraFacturasReporte; });
}

}  // namespace provexa::solicitudes_pago
