/*
 * Marks a directly delivered purchase order with its payment request, or takes the mark off,
 * inside the window frame inherited from MarcoSeguimientoOC. AceptaFolio and AceptaCargada can
 * each refuse an order; the second also fills datos_, from which TrasCargar sets the box, fields
 * and buttons. Ticking the box sets pendiente_ and unlocks the inputs of the company's mode, after
 * which Grabar checks them and hands the work to GrabaMarcaSolicitud. Cancelar does the reverse
 * through QuitaMarcaSolicitud. A finished save or withdrawal clears the screen, so the next order
 * starts from LimpiaPropios.
 */
#include "treasury/forms/frm_oc_solic_pago.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QTableWidget>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/consultas_empresa.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "inventory/receipts/solicitud_pago_entrada.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "requests/reglas_renglones.h"
#include "ui/forms/localizar.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::solicitudes_pago {

using controles::sButton;
using controles::sLabel;
using controles::sText;

// The invoice mode is read from the parameters once and kept in a const member, so a window
// already open keeps its mode even if the parameter changes. Both sets of fields are built in
// either mode and the unused one is hidden, which lets the other methods touch them without
// testing for null.
frmOCSolicPago::frmOCSolicPago(QWidget* padre)
    : MarcoSeguimientoOC(Ventana::SolicitudPago, textos::kCaption, QStringLiteral("frmOCSolicPago"), padre),
      conFacturas_(Parametros().PAR_CapturaFacturas),
      datosFacturas_(entradas::ColumnasFacturas())
{
    txtOrdenCompra->setHelp(textos::kAyudaFolio);
    // The line's tax and total are worked with, not shown.
    FG->setColumnHidden(9, true);
    FG->setColumnHidden(10, true);
    chkOrdenPagada = new QCheckBox(this);
    chkOrdenPagada->setObjectName(QStringLiteral("chkOrdenPagada"));
    lblFactura = ui::Etiqueta(this, QStringLiteral("lblFactura"), QStringLiteral("Factura"));
    txtFactura = new sText(this, QStringLiteral("txtFactura"), sText::Numero);
    txtFactura->setMaxLength(30);
    txtFactura->setMaximumWidth(140);
    lblFecha = ui::Etiqueta(this, QStringLiteral("lblFecha"), QStringLiteral("Fecha solicitud"));
    txtFecha = new sText(this, QStringLiteral("txtFecha"), sText::Fecha);
    txtFecha->setMaximumWidth(110);
    lblFechaSolPago = ui::Etiqueta(this, QStringLiteral("lblFechaSolPago"));
    lblFechaSolPago->setMinimumWidth(90);
    cmdFacturas = new sButton(QStringLiteral("Relación de Facturas"), this, QStringLiteral("cmdFacturas"));
    for (QWidget* w : std::initializer_list<QWidget*>{chkOrdenPagada, lblFactura, txtFactura, lblFecha, txtFecha,
                                                      lblFechaSolPago, cmdFacturas})
        ZonaPropia()->addWidget(w);
    ZonaPropia()->addStretch();
    // The mode is the company's: invoices in a panel, or one number and a date.
    cmdFacturas->setVisible(conFacturas_);
    lblFechaSolPago->setVisible(conFacturas_);
    for (QWidget* w : std::initializer_list<QWidget*>{lblFactura, txtFactura, lblFecha, txtFecha})
        w->setVisible(!conFacturas_);
    txtFactura->setEnabled(false);
    txtFecha->setEnabled(false);

    btnCancelar = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCancelar"));
    PonAccion(btnCancelar);
    btnGRABAR = new sButton(QStringLiteral("Grabar"), this, QStringLiteral("btnGRABAR"));
    PonAccion(btnGRABAR);
    btnGRABAR->setEnabled(false);
    btnCancelar->setEnabled(false);

    // The order matters: the panel is built over datosFacturas_, the rules object is then created
    // on the same data, and last it is set as the receiver of that data's events. The panel's
    // widgets are copied to the public members so they can be reached by name.
    panel_ = entradas::ConstruyePanelFacturas(this, datosFacturas_);
    fraFacturas = panel_.fraFacturas;
    fgFacturas = panel_.fgFacturas;
    lblTotalFac = panel_.lblTotalFac;
    lblNombreDirectorio = panel_.lblNombreDirectorio;
    cmdAceptarFac = panel_.cmdAceptarFac;
    // The cast is needed because AnfitrionFacturas is a private base: the conversion is allowed
    // here, in a member, but not inside make_unique.
    facturas_ = std::make_unique<entradas::RejillaFacturas>(
        datosFacturas_, static_cast<entradas::AnfitrionFacturas&>(*this), PoliticaFacturasSolicitud());
    datosFacturas_.PonEventos(facturas_.get());

    connect(chkOrdenPagada, &QCheckBox::clicked, this, &frmOCSolicPago::ClickMarca);
    connect(cmdFacturas, &sButton::Click, this, [this] { MuestraFacturas(0); });
    connect(cmdAceptarFac, &sButton::Click, this, [this] {
        fraFacturas->hide();
        PonFoco(FG);
    });
    connect(btnGRABAR, &sButton::Click, this, &frmOCSolicPago::Grabar);
    connect(btnCancelar, &sButton::Click, this, &frmOCSolicPago::Cancelar);
    resize(1000, 640);
}

// Members are destroyed in reverse order of declaration, so facturas_ goes before datosFacturas_.
// Detaching the events first keeps the data from holding a pointer to rules that no longer exist.
frmOCSolicPago::~frmOCSolicPago() { datosFacturas_.PonEventos(nullptr); }

// Shared end of each refusal: the reason is told when it has a text, and the order is dropped from
// the screen. Both action buttons are then off, since no order is left to act on.
void frmOCSolicPago::Rechaza(RechazoSolicitud r)
{
    const AvisoSolicitud a = AvisoRechazo(r);
    if (!a.mensaje.isEmpty()) Mensaje(a.mensaje, a.icono, a.titulo);
    LimpiaPantalla();
    btnCancelar->setEnabled(false);
    btnGRABAR->setEnabled(false);
}

// Stops the folio for one reason, an order not delivered directly. Other results of the check pass
// here, so a new reason added to RevisaFolioSolicitud has no effect until it is handled in this
// test.
bool frmOCSolicPago::AceptaFolio(const compras::seguimiento::FolioValidado& v)
{
    const RechazoSolicitud r = RevisaFolioSolicitud(v, Parametros().PAR_AlmacenEntregaDirecta);
    if (r != RechazoSolicitud::NoEntregaDirecta) return true;
    Rechaza(r);
    return false;
}

// Second filter, on the loaded order. It leaves in datos_ what TrasCargar later reads without a
// test, so true may be returned only with datos_ filled.
bool frmOCSolicPago::AceptaCargada()
{
    const auto& orden = OrdenCargada();
    const ContextoSesion ctx;
    bool ok = true;
    const QString empresa = NombreEmpresa(ctx.empresa, ctx.claveEmpresa, &ok);
    // A missing order or a company name that could not be read leaves datos_ empty, which the next
    // statement turns into Falla. That also protects orden: it is dereferenced below only when
    // datos_ has a value, and this requires an order.
    datos_ = orden && ok ? LeeDatosSolicitud(ctx.empresa, orden->folio, conFacturas_) : std::nullopt;
    const RechazoSolicitud r = !datos_ ? RechazoSolicitud::Falla
                                       : RevisaOrdenCargada(orden->estatus, datos_->fechaLib, empresa);
    if (r == RechazoSolicitud::Ninguno) return true;
    Rechaza(r);
    PonFoco(txtOrdenCompra);
    return false;
}

void frmOCSolicPago::AlCancelada()
{
    btnCancelar->setEnabled(false);
    btnGRABAR->setEnabled(false);
}

// Shows the order in one of two states. With a mark, the box is ticked and locked and "Cancelar"
// is on; without one, the box is free and "Cancelar" is off. Relies on datos_ from AceptaCargada.
// While cargando_ is set, ClickMarca returns at once, so filling the screen cannot count as the
// user's tick.
void frmOCSolicPago::TrasCargar()
{
    cargando_ = true;
    const std::optional<MarcaSolicitud>& m = datos_->marca;
    chkOrdenPagada->setChecked(bool(m));
    chkOrdenPagada->setEnabled(!m);
    btnCancelar->setEnabled(bool(m));
    // Only a tick of the box of the order shown may mark it.
    btnGRABAR->setEnabled(false);
    pendiente_ = false;
    txtFactura->setText(m ? m->factura : QString());
    // A mark stored without a valid date shows a blank field, which Cancelar later reads back as
    // no date.
    txtFecha->setText(m && m->fecha.isValid() ? QVariant(m->fecha) : QVariant(QString()));
    txtFactura->setEnabled(false);
    txtFecha->setEnabled(false);
    lblFechaSolPago->setCaption(m && m->fecha.isValid() ? m->fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    cmdFacturas->setEnabled(!m);
    if (conFacturas_) facturas_->Pon(datos_->facturas);
    cargando_ = false;
}

void frmOCSolicPago::LimpiaPropios()
{
    cargando_ = true;
    pendiente_ = false;
    datos_.reset();
    txtFactura->setText(QString());
    txtFecha->setText(QString());
    txtFactura->setEnabled(false);
    txtFecha->setEnabled(false);
    lblFechaSolPago->setCaption(QString());
    chkOrdenPagada->setChecked(false);
    chkOrdenPagada->setEnabled(true);
    btnCancelar->setEnabled(false);
    btnGRABAR->setEnabled(false);
    // Emptied in both modes; the total and the name below are reset by hand so that nothing of the
    // previous order's panel stays.
    facturas_->Pon(entradas::FacturasEntrada{});
    lblTotalFac->setCaption(QStringLiteral("0.00"));
    lblNombreDirectorio->setCaption(QString());
    cargando_ = false;
}

bool frmOCSolicPago::AntesDeDejar(bool salir)
{
    // Closing drops a pending mark; "Otro" offers to save it.
    if (!salir && pendiente_ &&
        Pregunta(entradas::textos::kMarcarSolicitud, textos::kTituloGrabar, Botones::SiNo, Icono::Pregunta, 1) ==
            Respuesta::Si)
        Grabar();
    return true;
}

// A tick opens the inputs of the mode in force, the invoice button or the number and date, and an
// untick locks them again. pendiente_ follows the box, so an order unticked before leaving raises
// no question in AntesDeDejar.
void frmOCSolicPago::ClickMarca(bool marcado)
{
    if (cargando_) return;
    pendiente_ = marcado;
    if (conFacturas_) {
        cmdFacturas->setEnabled(marcado);
    } else {
        txtFactura->setEnabled(marcado);
        txtFecha->setEnabled(marcado);
        if (marcado) PonFoco(txtFactura);
    }
    if (marcado) btnGRABAR->setEnabled(true);
}

void frmOCSolicPago::MuestraFacturas(int fila) { entradas::MuestraPanelFacturas(this, panel_, datosFacturas_, fila); }

// Keeps "Otro" and "Grabar" off while a save runs. In Grabar, each return after the switch-off
// that keeps the order on screen has to switch them on again.
void frmOCSolicPago::HabilitaAcciones(bool si)
{
    btnOTRO->setEnabled(si);
    btnGRABAR->setEnabled(si);
}

// The connection's first error is preferred, with its native number; sql::Err is the fallback when
// the connection lists none.
void frmOCSolicPago::AvisaFallaSolicitud()
{
    const auto errores = gConexion->Errors();
    const QString texto = errores.isEmpty() ? QString::number(sql::Err().Number) + QLatin1Char(' ') + sql::Err().Description
                                            : QString::number(errores.first().nativo) + QLatin1Char(' ') +
                                                  errores.first().descripcion;
    Mensaje(texto, Icono::Critico, compras::seguimiento::textos::kTituloError);
}

// Runs from the cheapest check to the save: order and total, then date, then GrabaMarcaSolicitud.
// Outcomes the user can correct or retry return with the order still shown; the others fall
// through to the clearing at the end.
void frmOCSolicPago::Grabar()
{
    const auto& orden = OrdenCargada();
    // An order whose figures do not fit the money type (its total blank) has no total to mark:
    // refused and told, the order kept on screen, rather than a request of 0.00.
    if (orden && !Totales().cabe) {
        Mensaje(solicitudes::textos::kImporteExcedido, Icono::Critico, compras::seguimiento::textos::kTituloError);
        return;
    }
    if (!orden || lblFechaOrdenCompra->Caption().isEmpty() || lblFolioSol->Caption().isEmpty() ||
        lblTOTAL->Caption().isEmpty()) {
        Mensaje(textos::kProblemasOrden, Icono::Informacion, windowTitle());
        LimpiaPantalla();
        PonFoco(txtOrdenCompra);
        return;
    }
    const QDate hoy = QDate::currentDate();
    const QDate tecleada = txtFecha->Text().toDate();
    // With invoices the request is dated today and a blank date field does not matter; without
    // them the typed date is required.
    const QDate fecha = conFacturas_ ? hoy : tecleada;
    if (!fecha.isValid()) {
        Mensaje(entradas::textos::kFechaSolicitudInvalida, Icono::Informacion, windowTitle());
        PonFoco(txtFecha);
        return;
    }
    if (!FechaSolicitudAceptada(fecha, hoy)) {
        // A date that is not accepted is replaced by today's and nothing is saved; the user sees
        // the new date and has to press "Grabar" again.
        txtFecha->setText(hoy);
        return;
    }
    HabilitaAcciones(false);
    MarcaAGrabar m;
    m.folio = orden->folio;
    // The version loaded with the order travels with its folio; a result of Modificada ends in the
    // notice that the document was changed.
    m.version = orden->version;
    m.conFacturas = conFacturas_;
    if (conFacturas_) m.facturas = facturas_->Facturas();
    m.total = Totales().total;
    m.fecha = fecha;
    m.factura = txtFactura->TextoSinFormato();
    // Sent as year, month and day with leading zeros, so 7 March ends in 0307; an empty or invalid
    // field is sent as an empty string.
    m.fechaTecleada = tecleada.isValid() ? tecleada.toString(QStringLiteral("yyyyMMdd")) : QString();
    const ContextoSesion ctx;
    const ResultadoMarca r = GrabaMarcaSolicitud(*ctx.empresa, ctx.usuario, m);
    switch (r.fin) {
    case FinMarca::FilaIncompleta:
        Mensaje(entradas::textos::FacturaIncorrecta(r.fila), Icono::Informacion, windowTitle());
        // The result counts invoices from 1 and the panel from 0: a fault in invoice 3 puts the
        // cursor on index 2.
        MuestraFacturas(r.fila - 1);
        HabilitaAcciones(true);
        return;
    case FinMarca::TotalDistinto:
        Mensaje(entradas::textos::kTotalFacturasSolicitud, Icono::Informacion, windowTitle());
        MuestraFacturas(0);
        HabilitaAcciones(true);
        return;
    case FinMarca::Falla:
        AvisaFallaSolicitud();
        HabilitaAcciones(true);
        return;
    // Breaks instead of returning, so the outdated order is cleared like a saved one and has to be
    // loaded again before another try.
    case FinMarca::Modificada: AvisaDocumentoModificado(); break;
    default: break;
    }
    LimpiaPantalla();
    PonFoco(txtOrdenCompra);
}

void frmOCSolicPago::Cancelar()
{
    const auto& orden = OrdenCargada();
    if (!orden) return;
    btnOTRO->setEnabled(false);
    btnGRABAR->setEnabled(false);
    btnCancelar->setEnabled(false);
    if (Pregunta(textos::kDesmarcar, textos::kTituloConfirmacion, Botones::SiNo, Icono::Pregunta) != Respuesta::Si) return;
    const QDate hoy = QDate::currentDate();
    // The mark's own date; a mark stored without one is not held back by it.
    const QDate fecha = txtFecha->Text().toDate();
    if (fecha.isValid() && !FechaSolicitudAceptada(fecha, hoy)) return;
    ContextoSesion ctx;
    // Unlike Grabar, the withdrawal is given the accounting connection, so it has to be opened
    // before QuitaMarcaSolicitud is called.
    ctx.AbreContable();
    // The mark's own date served for the check above; the date passed on is today's.
    const ResultadoMarca r =
        QuitaMarcaSolicitud(ctx.contable, ctx.empresa, ctx.usuario, orden->folio, orden->version, conFacturas_, txtFactura->TextoSinFormato(), hoy);
    switch (r.fin) {
    // The mark stays and so does the order on screen. The text comes from the result itself, not
    // from this window's constants.
    case FinMarca::EnPago:
        Mensaje(r.mensaje, Icono::Informacion, windowTitle());
        btnOTRO->setEnabled(true);
        return;
    case FinMarca::Falla:
        AvisaFallaSolicitud();
        btnOTRO->setEnabled(true);
        return;
    case FinMarca::Modificada: AvisaDocumentoModificado(); break;
    default: break;
    }
    LimpiaPantalla();
    PonFoco(txtOrdenCompra);
}

void frmOCSolicPago::MuestraTotal(const QString& total) { lblTotalFac->setCaption(total); }

void frmOCSolicPago::MuestraNombreDirectorio(const QString& nombre) { lblNombreDirectorio->setCaption(nombre); }

QString frmOCSolicPago::NombreDirectorio(const entradas::FacturasEntrada& f, int factura, const QString& titulo)
{
    // The cell's edit is the work: the accounting connection for the name only.
    ContextoSesion ctx;
    ctx.AbreContable();
    return entradas::BuscaNomDirectorio(ctx.contable, f, factura, titulo);
}

// The focus goes back to the invoice grid whether or not a supplier was chosen, so typing goes on
// where the search was called.
std::optional<std::pair<QString, QString>> frmOCSolicPago::BuscarDirectorio()
{
    const auto elegido = ui::BuscaDirectorioProveedores(this);
    PonFoco(fgFacturas);
    return elegido;
}

}  // namespace provexa::solicitudes_pago
