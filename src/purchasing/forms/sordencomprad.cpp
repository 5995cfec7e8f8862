/*
 * Loads a materials and services request and shows it as a direct purchase order, in a grid with
 * totals. An opening, whether from an opening context or from another window, goes through Abre,
 * which clears the window, loads into a local record and calls Muestra only after a successful
 * load. solicitud_ holds the rows behind the grid: typed brands and delivery days reach it through
 * CambiaCelda, and CalculaTotales writes the amounts back to the cells. The flag cargando_ marks
 * the program's own writes so that they are not taken for typing; code that fills cells must raise
 * it first.
 */
#include "purchasing/forms/sordencomprad.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/consultas_empresa.h"
#include "accountinglink/contexto_sesion.h"
#include "budget/validacion_orden.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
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
namespace toc = textos::ordencompra;
namespace tor = orden::textos;
namespace co = cabeza_orden;

namespace {

// Twips of the grid's columns, in pixels (15 twips a pixel); 8 to 15 are hidden.
constexpr int kAnchosFGDirecta[SOrdenCOMPRAD::kColumnasFG] = {1320, 4305, 1005, 705, 795, 600, 915, 1110,
                                                             960,  960,  960,  960,  960, 960, 960, 960};
// The titles must stay in the column order that other methods use by number: 4 brand, 5 delivery
// days, 7 amount, 9 tax, 10 total.
const char* const kTitulosFGDirecta[SOrdenCOMPRAD::kColumnasFG] = {
    "Código Prod.", "D e s c r i p c i ó n", "Cantidad", "Unidad", "Marca", "T.Ent", "P.Unitario", "Importe",
    "CvePresup", "Impuesto", "Total", "Estatus", "%IVA", "", "", ""};

// Whether the request asks for the budget check of its order (a failure reported: no check).
bool ValidaPresupuestoSolicitud(int32_t solicitud)
{
    const RecordsetRef rs = EjecutaSP(gConexion, true, QStringLiteral("COM_ValidaPresupuesto"), {solicitud, 0, 0});
    // A result without rows also means no check, and testing in this order keeps the field from
    // being read when there is no row.
    return rs && !rs->EOF_() && NuloALargo(rs->Campo(0)) != 0;
}

}  // namespace

// lblFolioORDEN is cleared here because Restaura leaves it alone; Abre then sets it on each
// opening.
SOrdenCOMPRAD::SOrdenCOMPRAD(QWidget* padre) : QWidget(padre)
{
    co::PreparaVentana(this, QStringLiteral("SOrdenCOMPRAD"), tor::kTituloOrdenDirecta);
    Construye();
    lblFolioORDEN->setCaption(QString());
    Restaura();
}

SOrdenCOMPRAD::~SOrdenCOMPRAD() { controles::MuestraAyuda(QString()); }

void SOrdenCOMPRAD::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    auto etiqueta = [this](const QString& texto, const QString& nombre = {}) {
        return co::Etiqueta(this, texto, nombre, !nombre.isEmpty());
    };
    auto* cabeza = new QGridLayout;
    txtConsecutivo = new sText(this, QStringLiteral("txtConsecutivo"), sText::Numero);
    txtConsecutivo->setHelp(QStringLiteral("Número de Solicitud de Materiales y Servicios"));
    txtConsecutivo->setMaximumWidth(80);
    txtConsecutivo->setEnabled(false);
    cabeza->addWidget(etiqueta(QStringLiteral("No. de SMS")), 0, 0);
    cabeza->addWidget(txtConsecutivo, 0, 1);
    auto* tipos = new QButtonGroup(this);
    const QString nombresTipo[] = {QString(), QStringLiteral("Contrato"), QStringLiteral("Asignada Ordinaria"),
                                   QStringLiteral("Asignada Urgente")};
    // Option1 is used from index 1, so the empty first name only keeps the indexes equal. The
    // buttons go in columns 2 to 4.
    for (int i : {1, 2, 3}) {
        Option1[size_t(i)] = co::CreaOpcionTipo(this, tipos, nombresTipo[i], i);
        cabeza->addWidget(Option1[size_t(i)], 0, 1 + i);
    }
    // "Trabajo" above "Compra".
    QFrame* marco = co::CreaMarcoOrden(this, Option2, {2, 1}, false);
    for (QRadioButton* o : {Option2[2], Option2[1]})
        connect(o, &QRadioButton::clicked, this, [this, o] { SeleccionaOpcion(o); });
    cabeza->addWidget(marco, 0, 5, 1, 2);
    co::PonFolioOrden(this, cabeza, 1, *this);
    cabeza->addWidget(lblFechaELAB, 1, 3);
    co::PonEntrega(this, cabeza, 1, 4, 1, *this);
    cabeza->addWidget(co::CreaCargoDirecto(this, *this), 1, 7);
    co::PonBloqueSolicitud(this, cabeza, 2, 8, *this);
    cabeza->addWidget(etiqueta(QStringLiteral("Centro de costo")), 4, 0);
    lblCentroCosto = etiqueta(QString(), QStringLiteral("lblCentroCosto"));
    cabeza->addWidget(lblCentroCosto, 4, 1, 1, 3);
    cabeza->addWidget(etiqueta(QStringLiteral("Forma de pago")), 4, 4);
    Label10 = etiqueta(QString(), QStringLiteral("Label10"));
    cabeza->addWidget(Label10, 4, 5, 1, 3);
    cabeza->addWidget(etiqueta(QStringLiteral("Observaciones")), 5, 0);
    txtObservaciones = new sText(this, QStringLiteral("txtObservaciones"), sText::Texto);
    cabeza->addWidget(txtObservaciones, 5, 1, 1, 7);
    co::PonProveedor(this, cabeza, 6, 8, *this);
    raiz->addLayout(cabeza);

    FG = co::CreaRejillaOrden(this, raiz, kTitulosFGDirecta, kAnchosFGDirecta, kColumnasFG);
    // CambiaCelda counts rows from 1, hence the + 1. When it refuses a text the cell is opened
    // again for editing, so the user corrects it in place while solicitud_ still holds the earlier
    // value.
    connect(FG, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (cargando_ || (it->column() != 4 && it->column() != 5)) return;
        if (!CambiaCelda(it->row() + 1, it->column(), it->text())) {
            FG->setCurrentItem(it);
            FG->editItem(it);
        }
    });

    auto* pie = new QGridLayout;
    co::PonFirmas(this, pie, *this);
    co::PonTotales(this, pie, 2, *this);
    pie->setColumnStretch(1, 1);
    raiz->addLayout(pie);

    auto* botones = new QHBoxLayout;
    btnIMPRIMIR = new sButton(QStringLiteral("Imprimir Orden de COMPRA"), this, QStringLiteral("btnIMPRIMIR"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    botones->addStretch();
    botones->addWidget(btnIMPRIMIR);
    botones->addWidget(btnSALIR);
    raiz->addLayout(botones);
    connect(btnIMPRIMIR, &QPushButton::clicked, this, [this] { btnIMPRIMIR_Click(); });
    connect(btnSALIR, &QPushButton::clicked, this, [this] { close(); });
    resize(1000, 620);
}

// Only the buttons of the same group lose their highlight, so choosing "Compra" or "Trabajo"
// leaves the request type marked.
void SOrdenCOMPRAD::SeleccionaOpcion(QRadioButton* o)
{
    for (QRadioButton* b : {Option1[1], Option1[2], Option1[3], Option2[1], Option2[2]})
        if (b->group() == o->group()) b->setStyleSheet(ui::EstiloSinFoco());
    o->setChecked(true);
    o->setStyleSheet(co::kFondoAmarillo);
}

// cargando_ is raised at the start and lowered by LimpiaGrid, so that call has to stay last. The
// order type goes back to Option2[2], "Trabajo", and alCerrar_ is not touched.
void SOrdenCOMPRAD::Restaura()
{
    cargando_ = true;
    ordenNueva_ = false;
    txtConsecutivo->setText(QString());
    FG->setEnabled(false);
    btnIMPRIMIR->setEnabled(false);
    Option2[2]->setChecked(true);
    for (QRadioButton* b : {Option1[1], Option1[2], Option1[3], Option2[1], Option2[2]}) b->setStyleSheet(ui::EstiloSinFoco());
    txtAlmacen->setText(QString());
    for (sLabel* l : {lblFechaELAB, lblUsoEn, lblPersonaSol, lblDireccion, lblSubTOTAL, lblImpuesto, lblTOTAL})
        l->setCaption(QString());
    solicitud_.orden.renglones.clear();
    solicitud_.orden.folioOrdenExistente = 0;
    totales_ = {};
    LimpiaGrid();
}

void SOrdenCOMPRAD::LimpiaGrid()
{
    cargando_ = true;
    FG->setRowCount(0);
    cargando_ = false;
}

// Acts only when the opening context carries a request number; otherwise the window stays empty.
// Group and number are 0 because the request number alone is the key here, and the default folio
// of 0 leaves the order label blank.
void SOrdenCOMPRAD::AplicaDespuesDeMostrar(const ContextoApertura& contexto)
{
    if (contexto.gSMSConsecutivoOC <= 0) return;
    AperturaOrden a;
    a.llave = {contexto.gSMSConsecutivoOC, 0, 0};
    Abre(a, contexto.gSMSAsignada);
}

void SOrdenCOMPRAD::Abre(const AperturaOrden& apertura, bool asignada)
{
    Restaura();
    alCerrar_ = apertura.alCerrar;
    const int32_t numero = apertura.llave.consecCOM;
    txtConsecutivo->setText(QString::number(numero));
    lblFolioORDEN->setCaption(apertura.folio > 0 ? QString::number(apertura.folio) : QString());
    // The load goes into a local record, so a failed one leaves solicitud_ as Restaura cleared it.
    orden::SolicitudOrdenCargada s;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The request's cost-centre name is read on the accounting connection, open for this load.
    ContextoSesion ctx;
    const orden::ConfiguracionOrden cfg = orden::ConfiguracionOrden::DeSesion(ctx);
    if (cfg.enlaceContable) ctx.AbreContable();
    const auto r = orden::CargaSolicitudOrden(ctx.empresa, ctx.contable, numero, cfg, QDate::currentDate(), s);
    QApplication::restoreOverrideCursor();
    if (r == orden::ResultadoCarga::NoExiste)
        Mensaje(tor::kNoExisteSolicitudOrden, Icono::Critico, toc::kTituloError);
    if (r != orden::ResultadoCarga::Cargada) return;
    // A contract request has no assignment: the terms label keeps what it showed.
    const std::optional<QString> terminos = s.textoAsignacion;
    // The record is moved from here, so the terms had to be copied out first.
    solicitud_ = std::move(s);
    if (asignada && terminos) Label10->setCaption(*terminos);
    Muestra(apertura.gDesdeSolicitudCheque);
    if (apertura.gDesdeSolicitudCheque) BtnImpSolChe_Click();
}

// Fills the controls from solicitud_ and, unless `visor` is set, goes on to the reprint question
// or the budget check. That check reads the cost centre and date from their labels, so they must
// be filled before it.
void SOrdenCOMPRAD::Muestra(bool visor)
{
    cargando_ = true;
    const orden::OrdenCompraCargada& o = solicitud_.orden;
    // Request types 3 to 5 map to Option1[1] to Option1[3]: 4 gives 2, "Asignada Ordinaria". Other
    // values mark no button.
    const int tipo = o.tipo1 - 2;
    if (tipo >= 1 && tipo <= 3) SeleccionaOpcion(Option1[size_t(tipo)]);
    lblFolioSol->setCaption(QString::number(o.folioSolicitud));
    lblFechaSol->setCaption(o.fechaSolicitud.toString(co::kFormatoFecha));
    lblFechaELAB->setCaption(o.fechaElab.toString(co::kFormatoFecha));
    txtObservaciones->setText(o.observacionesSolicitud);
    lblCentroCosto->setCaption(o.centroCosto);
    // A negative delivery means direct charge, a positive one is the warehouse number and 0 is
    // neither: 7 shows "7" in txtAlmacen, while -1 checks the box and leaves the field blank.
    chkCargoDirecto->setChecked(o.entregarEn < 0);
    txtAlmacen->setEnabled(o.entregarEn > 0 || !o.OrdenNueva());
    txtAlmacen->setText(o.entregarEn > 0 ? QString::number(o.entregarEn) : QString());
    txtAlmacen->ActualizaDescripcion();
    lblUsoEn->setCaption(o.usoEn);
    lblDireccion->setCaption(o.direccion);
    lblPersonaSol->setCaption(o.personaSol);
    lblAutorizo->setCaption(o.datos.autoriza);
    lblDependencia->setCaption(o.datos.dependencia);
    ordenNueva_ = o.OrdenNueva();
    // Any order type other than 1 is shown as "Trabajo".
    SeleccionaOpcion(Option2[o.tipoOrden == 1 ? 1 : 2]);
    FG->setRowCount(RenglonesCargados());
    const int decimales = Parametros().PAR_DecimalesRedondeo;
    // Only the brand and the delivery days are typed; the quantity is the request's.
    for (int i = 0; i < RenglonesCargados(); ++i)
        co::PonRenglon(FG, i, co::TextosRenglon(o.renglones[size_t(i)], decimales, false),
                       [](int c) { return c == 4 || c == 5; });
    if (FG->rowCount() > 0) FG->setCurrentCell(FG->rowCount() - 1, 0);
    // CalculaTotales writes into existing cells, so it must come after the rows are filled.
    CalculaTotales();
    cargando_ = false;
    if (!visor) {
        if (!o.OrdenNueva()) {
            lblFolioORDEN->setCaption(QString::number(o.folioOrdenExistente));
            // Any answer other than Si closes the window, which also tells the opener through
            // closeEvent.
            if (Pregunta(tor::ReimprimeOrden(o.folioOrdenExistente), toc::kTituloMensaje, Botones::SiNo,
                         Icono::Informacion, 1) != Respuesta::Si) {
                close();
                return;
            }
        } else if (Parametros().EMP_EnlaceContable && ValidaPresupuestoSolicitud(o.folioSolicitud)) {
            // Informs only: the order's generation checks and commits the budget under its locks.
            btnIMPRIMIR->setEnabled(false);
            ContextoSesion ctx;
            ctx.AbreContable();
            if (!ValidaPresupuestoOrdenCompra(ctx, FG->rowCount(), lblCentroCosto->Caption(), lblFechaELAB->Caption(),
                                              o.folioSolicitud, 0, 0, solicitud_.consecutivoCompras)) {
                Restaura();
                return;
            }
            btnIMPRIMIR->setEnabled(true);
        }
    }
    if (btnIMPRIMIR->isEnabled()) PonFoco(btnIMPRIMIR);
    // Only a new order can be edited; the rows of an issued one are shown with the grid disabled.
    FG->setEnabled(ordenNueva_);
}

void SOrdenCOMPRAD::CalculaTotales()
{
    totales_ = orden::CalculaTotales(solicitud_.orden.renglones, Parametros().PAR_DecimalesRedondeo);
    // The previous value is put back at the end because Muestra calls this while it is still
    // loading, and lowering the flag here would end that state too early.
    const bool antes = cargando_;
    cargando_ = true;
    for (int i = 0; i < RenglonesCargados(); ++i) {
        const orden::RenglonOrden& r = solicitud_.orden.renglones[size_t(i)];
        FG->item(i, 7)->setText(solicitudes::TextoMiles(r.importe, 2));
        FG->item(i, 9)->setText(co::NumeroPlano(r.impuesto));
        FG->item(i, 10)->setText(co::NumeroPlano(r.total));
    }
    cargando_ = antes;
    const auto etiqueta = [this](Moneda m) { return totales_.cabe ? solicitudes::TextoEtiquetaTotal(m) : QString(); };
    lblSubTOTAL->setCaption(etiqueta(totales_.subtotal));
    lblImpuesto->setCaption(etiqueta(totales_.impuesto));
    lblTOTAL->setCaption(etiqueta(totales_.total));
    const ContextoSesion ctx;
    // Printing needs totals that fit and a yes from ImpresionPermitidaDirecta, which also receives
    // the company's name.
    btnIMPRIMIR->setEnabled(totales_.cabe && orden::ImpresionPermitidaDirecta(solicitud_.orden.renglones,
                                                                              NombreEmpresa(ctx.empresa, ctx.claveEmpresa)));
    // Figures that are no amount give no order, and are told.
    if (!totales_.cabe) Mensaje(solicitudes::textos::kImporteExcedido, Icono::Critico, toc::kTituloError);
}

// Returns false, leaving the row unchanged, for a row out of range, a refused text or a column
// other than 4 and 5.
bool SOrdenCOMPRAD::CambiaCelda(int fila, int columna, const QString& texto)
{
    if (fila < 1 || fila > RenglonesCargados()) return false;
    orden::RenglonOrden& r = solicitud_.orden.renglones[size_t(fila - 1)];
    if (columna == 4) {
        if (texto.trimmed().size() > 10) {
            Mensaje(tor::kMarcaLarga, Icono::Critico, toc::kTituloError);
            return false;
        }
        r.marca = texto.trimmed();
        return true;
    }
    if (columna == 5) {
        // Text that is no number reads as 0 days, and the cast below cuts a fraction off: 15.7 is
        // stored as 15. The limit is tested before the cut, so 999 is accepted and 999.5 refused.
        const double dias = texto.trimmed().toDouble();
        if (dias > 999) {
            Mensaje(tor::kTiempoLargo, Icono::Critico, toc::kTituloError);
            return false;
        }
        r.tiempoEntrega = int32_t(dias);
        return true;
    }
    return false;
}

int SOrdenCOMPRAD::TipoOrden() const
{
    if (Option2[1]->isChecked()) return 1;
    return Option2[2]->isChecked() ? 2 : 0;
}

// An empty warehouse field is read as 0; EntregaOrden decides from that number and the
// direct-charge box.
int32_t SOrdenCOMPRAD::Entrega() const
{
    return orden::EntregaOrden(chkCargoDirecto->isChecked(), int32_t(txtAlmacen->Text().toDouble()));
}

void SOrdenCOMPRAD::BtnImpSolChe_Click()
{
    // The cheque request reads the order from this window: Label10's terms with Resumen().
    if (QWidget* abierta = FormaPorNombre(QStringLiteral("SChequeD"))) abierta->close();
    AbreForma(QStringLiteral("SChequeD"));
}

// The values follow the field order of ResumenOrden, so a change there must be matched here.
// Folios and total come from the labels, so the summary tells what is on screen; obseCuadro is
// left empty.
ResumenOrden SOrdenCOMPRAD::Resumen() const
{
    return {solicitud_.orden.proveedor.nombre, lblFolioORDEN->Caption(), lblFolioSol->Caption(),
            txtConsecutivo->TextoSinFormato(), lblTOTAL->Caption(), QString(), txtObservaciones->TextoSinFormato()};
}

// The opener is told through alCerrar_ before the base class handles the close.
void SOrdenCOMPRAD::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    co::AvisaCierre(alCerrar_);
    QWidget::closeEvent(e);
}

// The factory ignores its arguments: the request number arrives later, through
// AplicaDespuesDeMostrar.
void RegistraSOrdenCOMPRAD()
{
    RegistraForma(QStringLiteral("SOrdenCOMPRAD"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new SOrdenCOMPRAD;
    });
}

}  // namespace provexa::compras
