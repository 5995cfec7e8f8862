/*
 * Builds the window that looks up a purchase order by folio and shows its header, lines and
 * totals. ValidaFolio checks the folio, fills part of the header and keeps the status; CargaFolio
 * then searches through Documento, whose signal brings control to DatosNuevos. There the loader
 * registered for the window type hands its lines to MuestraRenglones, which ends in CalculaTotales
 * and the painted grid. The status kept by the check then decides whether the order is offered or
 * reported as cancelled. Window types differ mainly in when they load and when they clear.
 */
#include "purchasing/forms/marco_seguimiento_oc.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "catalogs/impresion_comun.h"
#include "core/cuerpo_detalle.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "purchasing/forms/cabeza_orden.h"
#include "requests/impuestos_solicitud.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::compras {

using controles::sButton;
using controles::sCheck;
using controles::sLabel;
using controles::sText;
using seguimiento::RenglonOrden;
namespace tsg = seguimiento::textos;
namespace co = cabeza_orden;

namespace {

// Titles, widths and the cells built in MuestraRenglon share one column order, so a new column
// goes in the same place in all three, and the rule in Construye that hides columns must agree.
// 1320 twips give 88 pixels and 4305 give 287.
const char* const kTitulosFGSeguimiento[MarcoSeguimientoOC::kColumnasFG] = {
    "Código Prod.", "D e s c r i p c i ó n", "Cantidad", "Unidad", "Marca", "T.Ent", "P.Unitario",
    "Importe", "CvePresup", "Impuesto", "Total", "Estatus", "%IVA", "CantidadX"};
// Twips of the columns, in pixels (15 twips a pixel); 8 and 11 to 13 are hidden.
constexpr int kAnchosFGSeguimiento[MarcoSeguimientoOC::kColumnasFG] = {1320, 4305, 1005, 705, 795, 600, 915,
                                                                       1110, 960,  960,  960, 960, 960, 960};

// The static sits inside the function so that it is built on the first call: a loader registered
// while other globals are still being initialised finds the table ready.
QHash<int, MarcoSeguimientoOC::CargadorOrden>& CargadoresOrden()
{
    static QHash<int, MarcoSeguimientoOC::CargadorOrden> cargadores;
    return cargadores;
}

}  // namespace

void MarcoSeguimientoOC::EstableceCargaOrden(Ventana ventana, CargadorOrden cargador)
{
    CargadoresOrden()[int(ventana)] = std::move(cargador);
}

// Construye runs before Documento exists; the handlers it connects reach Documento through later
// events. As a child of the window, Documento is destroyed with it.
MarcoSeguimientoOC::MarcoSeguimientoOC(Ventana ventana, const QString& titulo, const QString& nombre, QWidget* padre)
    : QWidget(padre), ventana_(ventana)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContextID", ventana == Ventana::Cancelacion ? 1024 : 1025);
    Construye(titulo);

    Documento = new cCuerpoDetalle(this);
    Documento->TablaCuerpo = QStringLiteral("COM_OrdenCOMPRA");
    Documento->TablaDetalle = QStringLiteral("COM_OrdenCOMPRAD");
    Documento->RelacionaFKDetalle(QStringLiteral("PRD_Codigo"), QStringLiteral("PRD_Descripcion"),
                                  QStringLiteral("GEN_Producto"));
    Documento->INICIALIZA(gConexion);
    Documento->CampoFOLIOCuerpo = QStringLiteral("SMSC_ConsecCOM");
    Documento->CampoORDENDetalle = QStringLiteral("ORDC_Renglon");
    Documento->RelacionaFK(QStringLiteral("PRO_Clave"), QStringLiteral("PRO_Nombre"), QStringLiteral("GEN_Proveedor"));
    Documento->RelacionaFK(QStringLiteral("TIM_Clave"), QStringLiteral("TIM_Descripcion"), QStringLiteral("GEN_TipoMoneda"));
    connect(Documento, &cCuerpoDetalle::DatosNuevos, this, [this](long codigo) { DatosNuevos(codigo); });
}

// Done here as well as in closeEvent, because a window destroyed along with its parent gets no
// close event.
MarcoSeguimientoOC::~MarcoSeguimientoOC() { controles::MuestraAyuda(QString()); }

// Lays out the window from top to bottom and then wires the folio field, whose behaviour depends
// on the window type. Controls left out for some types (btnOTRO, chkCargoDirecto) stay null, which
// is why later code tests them before use.
void MarcoSeguimientoOC::Construye(const QString& titulo)
{
    auto* raiz = new QVBoxLayout(this);
    auto etiqueta = [this](const QString& texto, const QString& nombre = {}, bool marco = false) {
        return co::Etiqueta(this, texto, nombre, marco);
    };
    auto numero = [this](const QString& nombre) {
        auto* t = ui::CampoDeAncho(this, nombre, sText::Numero, 80, tsg::kAyudaFolio);
        t->setAlineacion(1);
        return t;
    };
    auto* titular = etiqueta(titulo);
    QFont grande = titular->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 2);
    titular->setFont(grande);
    raiz->addWidget(titular);

    auto* cabeza = new QGridLayout;
    txtOrdenCompra = numero(QStringLiteral("txtOrdenCompra"));
    TxtCONSECUTIVO = numero(QStringLiteral("TxtCONSECUTIVO"));
    txtGRUPO = numero(QStringLiteral("txtGRUPO"));
    txtNUMERO = numero(QStringLiteral("txtNUMERO"));
    for (sText* t : {TxtCONSECUTIVO, txtGRUPO, txtNUMERO}) t->setReadOnly(true);
    cabeza->addWidget(etiqueta(QStringLiteral("Orden de Compra")), 0, 0);
    cabeza->addWidget(txtOrdenCompra, 0, 1);
    cabeza->addWidget(etiqueta(QStringLiteral("Cons.Compras")), 0, 2);
    cabeza->addWidget(TxtCONSECUTIVO, 0, 3);
    cabeza->addWidget(etiqueta(QStringLiteral("G r u p o")), 0, 4);
    cabeza->addWidget(txtGRUPO, 0, 5);
    cabeza->addWidget(etiqueta(QStringLiteral("Cotización No.")), 0, 6);
    cabeza->addWidget(txtNUMERO, 0, 7);
    lblCotizacion = etiqueta(QString(), QStringLiteral("lblCotizacion"), true);
    cabeza->addWidget(lblCotizacion, 0, 8, 1, 2);

    cabeza->addWidget(etiqueta(QStringLiteral("Fecha")), 1, 0);
    lblFechaOrdenCompra = etiqueta(QString(), QStringLiteral("lblFechaOrdenCompra"), true);
    cabeza->addWidget(lblFechaOrdenCompra, 1, 1);
    // Creates txtAlmacen through the header fields of this window, so the next line must come
    // after it.
    co::PonEntrega(this, cabeza, 1, 2, 3, *this);
    txtAlmacen->setEnabled(false);
    if (ComoPagada() || ventana_ == Ventana::Reimpresion) {
        chkCargoDirecto = new sCheck(QStringLiteral("Cargo Directo"), this, QStringLiteral("chkCargoDirecto"));
        chkCargoDirecto->setEnabled(false);
        cabeza->addWidget(chkCargoDirecto, 1, 7);
    }
    QFrame* marcoOrden = co::CreaMarcoOrden(this, Option2, {1, 2}, true);
    cabeza->addWidget(marcoOrden, 1, 8, 1, 2);

    auto* marcoTipo = new QFrame(this);
    marcoTipo->setFrameShape(QFrame::Box);
    auto* cajaTipo = new QHBoxLayout(marcoTipo);
    auto* grupoTipo = new QButtonGroup(this);
    const char* const tipos[] = {"", "Ordinaria", "Urgente", "Contrato", "Asignada Ordinaria", "Asignada Urgente"};
    // Slot 0 of Option1 stays null so that the indexes match the types 1 to 5, and loops over the
    // group start at 1. The buttons ignore the mouse and the focus instead of being disabled, so
    // they show the type without looking greyed.
    for (int i = 1; i <= 5; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(tipos[i]), marcoTipo);
        o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        o->setAttribute(Qt::WA_TransparentForMouseEvents);
        o->setFocusPolicy(Qt::NoFocus);
        o->setAutoFillBackground(true);
        grupoTipo->addButton(o);
        Option1[size_t(i)] = o;
        cajaTipo->addWidget(o);
    }
    cabeza->addWidget(marcoTipo, 2, 0, 1, 10);

    co::PonBloqueSolicitud(this, cabeza, 3, 10, *this);
    co::PonProveedor(this, cabeza, 5, 10, *this);
    raiz->addLayout(cabeza);

    zonaPropia_ = new QHBoxLayout;
    raiz->addLayout(zonaPropia_);

    FG = new QTableWidget(0, kColumnasFG, this);
    co::PreparaRejilla(FG, kTitulosFGSeguimiento, kAnchosFGSeguimiento, kColumnasFG,
                       [](int c) { return c == 8 || c >= 11; });
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->setEnabled(false);
    raiz->addWidget(FG, 1);

    auto* pie = new QHBoxLayout;
    botones_ = new QHBoxLayout;
    pie->addLayout(botones_, 1);
    auto* totales = new QGridLayout;
    co::PonTotales(this, totales, 0, *this);
    pie->addLayout(totales);
    raiz->addLayout(pie);

    if (ventana_ != Ventana::Reimpresion) {
        btnOTRO = new sButton(QStringLiteral("Otro"), this, QStringLiteral("btnOTRO"));
        btnOTRO->setEnabled(false);
        connect(btnOTRO, &QPushButton::clicked, this, [this] { Otro(); });
    }
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    connect(btnSALIR, &QPushButton::clicked, this, [this] { Salir(); });
    if (btnOTRO) botones_->addWidget(btnOTRO);
    botones_->addWidget(btnSALIR);
    botones_->addStretch();

    // Esc in the folio field acts as "Salir".
    connect(txtOrdenCompra, &sText::KeyDown, this, [this](int* codigo, int) {
        if (*codigo != controles::kTeclaEsc) return;
        *codigo = 0;
        Salir();
    });
    const bool entradaYSalida = ventana_ == Ventana::Cancelacion || ventana_ == Ventana::Liberacion;
    connect(txtOrdenCompra, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        validado_ = ValidaFolio();
        if (!validado_) *cancelar = true;
    });
    // In the cancellation and release windows, coming back to the folio starts over: the buttons
    // go off and the window is cleared, except on the first entry. Otro relies on this for these
    // two, as it merely moves the focus.
    if (entradaYSalida) {
        connect(txtOrdenCompra, &sText::GotFocus, this, [this] {
            if (accion_) accion_->setEnabled(false);
            if (btnOTRO) btnOTRO->setEnabled(false);
            if (primeraEntrada_) return;
            LimpiaPantalla();
            controles::MuestraAyuda(txtOrdenCompra->Help());
        });
        // The field is checked whenever it is left, also with the folio it already held.
        connect(txtOrdenCompra, &sText::LostFocus, this, [this] {
            // Reading the flag also lowers it, so it covers one exit. A changed folio was checked
            // by Validar just before and goes straight to the load; an unchanged one had no such
            // check, so ValidaFolio runs here. After Esc the check is skipped and CargaFolio goes
            // on to Salir.
            const bool validado = std::exchange(validado_, false);
            if (txtOrdenCompra->UltimaTecla() != controles::kTeclaEsc && !validado && !ValidaFolio()) return;
            CargaFolio();
        });
    } else {
        connect(txtOrdenCompra, &sText::Cambio, this, [this] { primeraEntrada_ = false; });
    }
    resize(1000, 620);
}

// Needs the button row made by Construye, so it is for derived constructors, which run after this
// one. The window becomes the button's parent and destroys it; until this call accion_ is null.
void MarcoSeguimientoOC::PonAccion(sButton* boton)
{
    accion_ = boton;
    boton->setParent(this);
    botones_->insertWidget(0, boton);
}

int32_t MarcoSeguimientoOC::Folio() const { return int32_t(ValorNumerico(txtOrdenCompra->TextoSinFormato())); }

// Reads the order of the typed folio and either fills the upper header or refuses it and puts the
// focus back. In the paid, payment request and reprint windows it also starts the load, so true
// means that the folio was accepted, not that the order ended up shown.
bool MarcoSeguimientoOC::ValidaFolio()
{
    using Fin = seguimiento::FolioValidado::Fin;
    const seguimiento::FolioValidado v = seguimiento::ValidaFolioOrden(gConexion, Folio(), ventana_);
    // The window's own test also sees an order without lines; if it lets one through, the order is
    // still refused just below.
    if ((v.fin == Fin::Aceptado || v.fin == Fin::SinRenglones) && !AceptaFolio(v)) {
        PonFoco(txtOrdenCompra);
        return false;
    }
    if (v.fin != Fin::Aceptado) {
        // A failed read was reported by the database-error handler; the field keeps the focus.
        if (!v.Mensaje().isEmpty()) Mensaje(v.Mensaje(), Icono::Critico, tsg::kTituloError);
        PonFoco(txtOrdenCompra);
        return false;
    }
    if (v.tipoOrden > 0) MarcaOpcion(Option2, v.tipoOrden);
    if (v.entregarEn > 0) {
        txtAlmacen->setText(QString::number(v.entregarEn));
        lblAlmacen->setCaption(v.nombreAlmacen);
    } else {
        txtAlmacen->setText(QString());
        lblAlmacen->setCaption(QString());
    }
    if (chkCargoDirecto) chkCargoDirecto->setChecked(v.CargoDirecto());
    lblFechaOrdenCompra->setCaption(v.fechaElab.isValid() ? catalogos::FechaDiaMesAnio(v.fechaElab) : QString());
    TxtCONSECUTIVO->setText(QString::number(v.consecCOM));
    txtGRUPO->setText(QString::number(v.grupo));
    txtNUMERO->setText(QString::number(v.numero));
    // Kept for DatosNuevos, which compares it with "C"; padding would make that comparison fail,
    // hence the trim. It must be set before the load below.
    estatus_ = v.estatus.trimmed();
    // The cancellation and release windows load from LostFocus instead; loading here too would
    // search twice.
    if (ComoPagada() || ventana_ == Ventana::Reimpresion) CargaFolio();
    return true;
}

void MarcoSeguimientoOC::CargaFolio()
{
    controles::MuestraAyuda(QString());
    primeraEntrada_ = false;
    if (txtOrdenCompra->UltimaTecla() == controles::kTeclaEsc) {
        Salir();
        return;
    }
    const int32_t folio = Folio();
    // Without a positive folio nothing is searched and the window stays as it is.
    if (folio <= 0) return;
    buscando_ = true;
    Documento->Buscar(CondicionSQL(QStringLiteral("SMSC_FolioORC = ?"), {folio}));
    buscando_ = false;
}

// Acts by code: 1 shows the order, 0 and 3 restore the document and disable the grid, and other
// values are ignored. Code 3 is ignored too while primeraEntrada_ is set.
void MarcoSeguimientoOC::DatosNuevos(long codigo)
{
    if (codigo == 3 && primeraEntrada_) return;
    if (codigo == 0 || codigo == 3) {
        buscando_ = false;
        Documento->Restaura();
        FG->setEnabled(false);
        return;
    }
    if (codigo != 1) return;
    // Lines and order go before the loader runs, so a loader that brings nothing cannot leave the
    // previous order for the actions to use.
    LimpiaGrid();
    orden_.reset();
    FG->setEnabled(false);
    // value() gives an empty function when the type has no loader, and the grid then stays empty.
    // It returns a copy, which outlives a change of the table during the call.
    if (const auto& cargador = CargadoresOrden().value(int(ventana_)); cargador) cargador(*this);
    if (FG->rowCount() > 0) FG->setCurrentCell(FG->rowCount() - 1, 0);
    if (estatus_ != QLatin1String("C")) {
        // A refusal leaves before the buttons, TrasCargar and the signal, so no listener hears of
        // an order that was not accepted.
        if (!AceptaCargada()) return;
        if (accion_ && !ComoPagada()) accion_->setEnabled(true);
        if (btnOTRO) btnOTRO->setEnabled(true);
        TrasCargar();
        emit OrdenMostrada(true);
        PonFoco(ventana_ == Ventana::Reimpresion ? static_cast<QWidget*>(accion_) : btnOTRO);
        return;
    }
    Mensaje(tsg::kCancelada, Icono::Exclamacion, tsg::kTituloMensaje);
    // The loader has already run for the cancelled order. Cancellation blanks just the folio and
    // release keeps the screen, since both are cleared when the folio regains the focus; the other
    // three have no such handler and clear here.
    switch (ventana_) {
    case Ventana::Cancelacion:
        txtOrdenCompra->setText(QString());
        break;
    case Ventana::Liberacion:
        break;
    case Ventana::Pagada:
    case Ventana::Reimpresion:
    case Ventana::SolicitudPago:
        LimpiaPantalla();
        FG->setEnabled(false);
        break;
    }
    AlCancelada();
    PonFoco(txtOrdenCompra);
}

// Empties the window but leaves the typed folio and accion_ as they are. The signal goes last,
// when the order and the grid are already empty.
void MarcoSeguimientoOC::LimpiaPantalla()
{
    // Stays raised while the controls change, so that Cargando() tells these changes from the
    // user's. LimpiaGrid lowers it near the end.
    cargando_ = true;
    cambiado_ = false;
    estatus_.clear();
    orden_.reset();
    TxtCONSECUTIVO->setText(QString());
    txtGRUPO->setText(QString());
    txtNUMERO->setText(QString());
    txtGRUPO->setEnabled(false);
    txtNUMERO->setEnabled(false);
    lblCotizacion->setCaption(QString());
    FG->setEnabled(false);
    if (btnOTRO) btnOTRO->setEnabled(false);
    Option1[1]->setChecked(false);
    // In an exclusive group the checked button cannot simply be unchecked, so clearing settles on
    // option 2 and takes the highlight off all five.
    Option1[2]->setChecked(true);
    Option2[1]->setChecked(true);
    for (int i = 1; i <= 5; ++i) Option1[size_t(i)]->setStyleSheet(ui::EstiloSinFoco());
    for (int i : {1, 2}) Option2[size_t(i)]->setStyleSheet(ui::EstiloSinFoco());
    txtAlmacen->setText(QString());
    for (sLabel* l : {lblAlmacen, lblFolioSol, lblFechaSol, lblUsoEn, lblPersonaSol, lblDireccion, lblSubTOTAL,
                      lblImpuesto, lblTOTAL, lblProveedor, lblFechaOrdenCompra})
        l->setCaption(QString());
    if (chkCargoDirecto) chkCargoDirecto->setChecked(false);
    LimpiaPropios();
    Documento->Restaura();
    LimpiaGrid();
    emit OrdenMostrada(false);
}

void MarcoSeguimientoOC::LimpiaGrid()
{
    cargando_ = true;
    FG->clearContents();
    FG->setRowCount(0);
    renglones_.clear();
    totales_ = {};
    cargando_ = false;
    cambiado_ = false;
}

// An index outside 1 to 5 just removes the highlight. The button checked before stays checked, so
// the yellow background, not the check, tells the order's type.
void MarcoSeguimientoOC::MarcaOpcion(std::array<QRadioButton*, 6>& grupo, int indice)
{
    for (int i = 1; i <= 5; ++i) grupo[size_t(i)]->setStyleSheet(ui::EstiloSinFoco());
    if (indice < 1 || indice > 5) return;
    grupo[size_t(indice)]->setChecked(true);
    grupo[size_t(indice)]->setStyleSheet(co::kFondoAmarillo);
}

void MarcoSeguimientoOC::MarcaOpcion(std::array<QRadioButton*, 3>& grupo, int indice)
{
    for (int i : {1, 2}) grupo[size_t(i)]->setStyleSheet(ui::EstiloSinFoco());
    if (indice < 1 || indice > 2) return;
    grupo[size_t(indice)]->setChecked(true);
    grupo[size_t(indice)]->setStyleSheet(co::kFondoAmarillo);
}

// Filtering here keeps grid rows and renglones_ in step: quantities 5, 0 and 2 leave two lines, at
// rows 0 and 1, and the dropped one does not reach the totals. CalculaTotales lowers cargando_.
void MarcoSeguimientoOC::MuestraRenglones(std::vector<RenglonOrden> renglones)
{
    cargando_ = true;
    renglones_.clear();
    for (RenglonOrden& r : renglones)
        if (r.cantidad > Moneda()) renglones_.push_back(std::move(r));
    CalculaTotales();
}

void MarcoSeguimientoOC::CalculaTotales()
{
    cargando_ = true;
    // Comes before the painting because a row shows its line's amounts as this step leaves them.
    totales_ = seguimiento::CalculaTotales(renglones_, ventana_, Parametros().PAR_DecimalesRedondeo);
    FG->setRowCount(int(renglones_.size()));
    for (int f = 0; f < int(renglones_.size()); ++f) MuestraRenglon(f, renglones_[size_t(f)]);
    // Figures past the money type show no amount rather than one short of the order.
    const auto etiqueta = [this](Moneda m) { return totales_.cabe ? solicitudes::TextoEtiquetaTotal(m) : QString(); };
    lblSubTOTAL->setCaption(etiqueta(totales_.subtotal));
    lblImpuesto->setCaption(etiqueta(totales_.impuesto));
    lblTOTAL->setCaption(etiqueta(totales_.total));
    cargando_ = false;
    if (!totales_.cabe) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, window()->windowTitle());
}

void MarcoSeguimientoOC::MuestraRenglon(int fila, const RenglonOrden& r)
{
    // The payment request shows its figures through the pictures of its grid.
    const bool solicitud = ventana_ == Ventana::SolicitudPago;
    const auto imagen = [](Moneda m, const char* picture) {
        return impresion::FormatoImagen(QVariant(m.Texto()), QString::fromLatin1(picture));
    };
    // A line whose quantity × price does not fit the money type has no amount to show (its
    // figures are kept at 0 by the totals): blank, never 0.00.
    const bool importeCabe = Moneda::Producto(r.cantidad, r.precio).has_value();
    // One entry per grid column, in the order of the titles. The price takes 2 decimals when the
    // company rounds to 2 and 4 with any other setting, so 3 also gives 4. A line without a rate
    // leaves %IVA blank, while a rate of 0 shows 0.
    const QString celdas[kColumnasFG] = {r.codigo,
                                         r.descripcion,
                                         solicitud ? imagen(r.cantidad, "##,###.###") : co::NumeroPlano(r.cantidad),
                                         r.unidad,
                                         r.marca,
                                         QString::number(r.tiempoEntrega),
                                         // The cancellation shows the price as stored; the others to
                                         // the company's decimals.
                                         solicitud ? imagen(r.precio, "###,###.####")
                                         : ventana_ == Ventana::Cancelacion
                                             ? co::NumeroPlano(r.precio)
                                             : solicitudes::TextoMiles(r.precio,
                                                                       Parametros().PAR_DecimalesRedondeo == 2 ? 2 : 4),
                                         importeCabe ? solicitudes::TextoMiles(r.importe, 2) : QString(),
                                         QString(),
                                         importeCabe ? co::NumeroPlano(r.impuesto) : QString(),
                                         importeCabe ? solicitudes::TextoMiles(r.total, 2) : QString(),
                                         r.estatus,
                                         r.tasa ? QString::number(*r.tasa) : QString(),
                                         co::NumeroPlano(r.cantidadCotizada)};
    for (int c = 0; c < kColumnasFG; ++c) {
        auto* it = new QTableWidgetItem(celdas[c]);
        if (c == 2 || c >= 5) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table owns the item and deletes the one it replaces, so repainting a row does not
        // leak.
        FG->setItem(fila, c, it);
    }
}

// The paid and payment request windows are cleared here because their folio field has no focus
// handler to do it.
void MarcoSeguimientoOC::Otro()
{
    if (!AntesDeDejar(false)) return;
    if (ComoPagada()) LimpiaPantalla();
    PonFoco(txtOrdenCompra);
}

// AntesDeDejar gets true here and false from Otro, so a window can treat leaving and changing
// order differently.
void MarcoSeguimientoOC::Salir()
{
    if (!AntesDeDejar(true)) return;
    cambiado_ = false;
    // With WA_DeleteOnClose the deletion waits for the event loop, so the handler that called
    // Salir can still return through this object. Pointers to the window kept elsewhere dangle
    // afterwards.
    close();
}

void MarcoSeguimientoOC::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa::compras
