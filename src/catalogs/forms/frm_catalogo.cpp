/*
 * Draws a catalogue window from a record that gives its titles, columns, widths and options. The
 * window owns the widgets and passes clicks, focus changes and stray keys to a
 * ControladorCatalogo, which calls back the window's small methods to move the focus, switch the
 * toolbar, show the count or open a search. Data is loaded at the first show, and again on
 * activation if the record asks for it. The controller is created before the grid and has to
 * outlive it. The concrete windows at the end differ only in their record.
 */
#include "catalogs/forms/frm_catalogo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/forms/rejilla_catalogo.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/newskin.h"
#include "platform/controls/teclas.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::catalogos {
namespace {

// Holds the single opener shared by the catalogue windows. As a function static it is ready at the
// first call, whatever the order in which globals are initialised, and it stays empty until one is
// installed.
std::function<void(const QString&)>& AbridorImpresion()
{
    static std::function<void(const QString&)> abridor;
    return abridor;
}

QPushButton* BotonEncabezado(QWidget* padre, const QString& nombre, const QString& leyenda, const QString& tooltip,
                             int anchoTwips)
{
    auto* b = new QPushButton(leyenda, padre);
    b->setObjectName(nombre);
    b->setToolTip(tooltip);
    b->setFixedWidth(Pixeles(anchoTwips));
    return b;
}

}  // namespace

// Replaces any opener installed before; windows already open use the new one too, since
// AbreImpresion looks it up at each call.
void InstalaAbridorImpresionCatalogo(std::function<void(const QString&)> abridor)
{
    AbridorImpresion() = std::move(abridor);
}

FrmCatalogo::FrmCatalogo(MiembroCatalogo miembro, sql::ConexionRef con, QWidget* padre) : QWidget(padre)
{
    setObjectName(miembro.forma);
    setWindowTitle(miembro.titulo);
    setProperty("HelpContextID", miembro.contextoAyuda);
    // A message box or the search dialog takes the activation while a handler runs; coming back
    // from it is not the user switching windows.
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas,
                                                          [this](bool activa) { CambiaActivacion(activa); });
    const ContextoSesion ctx;
    controlador_ = std::make_unique<ControladorCatalogo>(miembro, std::move(con), ctx.claveEmpresa, *this);
    // The record is read from the controller from here on, because the parameter ends with the
    // constructor while the grid stays.
    const MiembroCatalogo& m = controlador_->Miembro();

    auto* raiz = raiz_ = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(m.tituloPiel.isEmpty() ? m.titulo : m.tituloPiel);
    raiz->addWidget(NewSkin1);

    BtnBarra1 = new ui::BtnBarra(this);
    BtnBarra1->setObjectName(QStringLiteral("BtnBarra1"));
    BtnBarra1->setMinimumHeight(36);
    raiz->addWidget(BtnBarra1);

    auto* encabezados = new QHBoxLayout;
    encabezados->setSpacing(0);
    btnCLAVE = BotonEncabezado(this, QStringLiteral("btnCLAVE"), m.leyendaClave, m.tooltipClave, m.anchoClaveTwips);
    btnDESCRIPCION = BotonEncabezado(this, QStringLiteral("btnDESCRIPCION"), m.leyendaDescripcion,
                                     m.tooltipDescripcion, m.anchoDescripcionTwips);
    encabezados->addWidget(btnCLAVE);
    encabezados->addWidget(btnDESCRIPCION);
    for (size_t i = 0; i < m.propias.size(); ++i) {
        const ColumnaPropia& p = m.propias[i];
        auto* b = BotonEncabezado(this, p.boton, p.leyenda, p.tooltip, p.anchoTwips);
        // Without focus of its own, a click on this heading does not take the focus away from the
        // grid or the toolbar.
        b->setFocusPolicy(Qt::NoFocus);
        encabezados->addWidget(b);
        if (p.ordena) {
            ControladorCatalogo* c = controlador_.get();
            // Order 0 is the key and 1 the description, so the record's own columns start at 2.
            // The second of them (i = 1) is order 3, even if the first cannot be sorted.
            const int orden = 2 + int(i);
            connect(b, &QPushButton::clicked, this, [c, orden] { c->Reordena(orden); });
        }
    }
    if (m.conIndicador) {
        btnActivo =
            BotonEncabezado(this, m.botonIndicador, m.leyendaIndicador, m.tooltipIndicador, m.anchoIndicadorTwips);
        btnActivo->setFocusPolicy(Qt::NoFocus);
        encabezados->addWidget(btnActivo);
    }
    encabezados->addStretch();
    raiz->addLayout(encabezados);

    dtb = new RejillaCatalogo(controlador_->Rejilla(), m, this);
    // Adds up the same widths the headings use, so the window cannot be made narrower than its
    // columns.
    int ancho = Pixeles(m.anchoClaveTwips + m.anchoDescripcionTwips + (m.conIndicador ? m.anchoIndicadorTwips : 0)) + 24;
    for (const ColumnaPropia& p : m.propias) ancho += Pixeles(p.anchoTwips);
    dtb->setMinimumWidth(ancho);
    dtb->setMinimumHeight(260);
    raiz->addWidget(dtb, 1);

    auto* pie = pie_ = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Registros:"), this);
    etiqueta->setObjectName(QStringLiteral("Label1"));
    TotalREG = new QLabel(QStringLiteral("0"), this);
    TotalREG->setObjectName(QStringLiteral("TotalREG"));
    btnIMPRIMIR = new QPushButton(QStringLiteral("Imprimir"), this);
    btnIMPRIMIR->setObjectName(QStringLiteral("btnIMPRIMIR"));
    pie->addWidget(etiqueta);
    pie->addWidget(TotalREG);
    pie->addStretch();
    pie->addWidget(btnIMPRIMIR);
    raiz->addLayout(pie);

    ControladorCatalogo* c = controlador_.get();
    connect(BtnBarra1, &ui::BtnBarra::btnALTAClick, this, [c] { c->Nuevo(); });
    connect(BtnBarra1, &ui::BtnBarra::btnOTROClick, this, [c] { c->Nuevo(); });
    connect(BtnBarra1, &ui::BtnBarra::btnBAJAClick, this, [c] { c->Borra(); });
    connect(BtnBarra1, &ui::BtnBarra::btnCambioClick, this, [c] { c->Cambio(); });
    connect(BtnBarra1, &ui::BtnBarra::btnINICIOClick, this, [c] { c->Inicio(); });
    connect(BtnBarra1, &ui::BtnBarra::btnFINClick, this, [c] { c->Fin(); });
    connect(BtnBarra1, &ui::BtnBarra::btnANTERIORClick, this, [c] { c->Anterior(); });
    connect(BtnBarra1, &ui::BtnBarra::btnSIGUIENTEClick, this, [c] { c->Siguiente(); });
    connect(BtnBarra1, &ui::BtnBarra::btnLOCALIZARClick, this, [c] { c->Localiza(); });
    // close() goes through closeEvent, so the controller can still refuse.
    connect(BtnBarra1, &ui::BtnBarra::btnCERRARClick, this, [this] { close(); });
    connect(BtnBarra1, &ui::BtnBarra::KeyDown, this, [c](int& codigo, int) {
        if (codigo == Qt::Key_Escape || codigo == tecla::kEsc) c->Nuevo();
    });
    connect(btnCLAVE, &QPushButton::clicked, this, [c] { c->Reordena(0); });
    connect(btnDESCRIPCION, &QPushButton::clicked, this, [c] { c->Reordena(1); });
    connect(btnIMPRIMIR, &QPushButton::clicked, this, [c] { c->Imprime(); });
    connect(dtb, &RejillaCatalogo::GanoFoco, this, [c] { c->FocoEnRejilla(); });
    connect(dtb, &RejillaCatalogo::PerdioFoco, this, [c] { c->FocoFueraRejilla(); });
    // Watches the focus of the whole application to tell when it leaves the toolbar as a unit.
    // Moving from one of its buttons to another is not reported; moving to the grid is, and so is
    // losing the focus altogether, when ahora is null.
    connect(qApp, &QApplication::focusChanged, this, [this, c](QWidget* antes, QWidget* ahora) {
        const auto dentro = [this](QWidget* w) { return w && (w == BtnBarra1 || BtnBarra1->isAncestorOf(w)); };
        if (dentro(antes) && !dentro(ahora)) c->BarraPierdeFoco();
    });
    btnCLAVE->installEventFilter(this);
    btnDESCRIPCION->installEventFilter(this);
    BtnBarra1->installEventFilter(this);
    // Keys go to the button that has the focus, not to the bar around it, so the filter is needed
    // on each child as well.
    for (QWidget* boton : BtnBarra1->findChildren<QWidget*>()) boton->installEventFilter(this);
}

FrmCatalogo::~FrmCatalogo()
{
    // The grid and the focus notifications call into the controller: both go before it does.
    disconnect(qApp, nullptr, this, nullptr);
    // Left to QWidget's destructor, the grid would be deleted after the members, when the
    // controller is already gone.
    delete dtb;
    dtb = nullptr;
}

// Focus events are only reported and go on to their widget. A key typed in the toolbar is withheld
// from it when TecleoEnBarra returns true.
bool FrmCatalogo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == btnCLAVE) controlador_->FocoEnBotonOrden(0);
        if (o == btnDESCRIPCION) controlador_->FocoEnBotonOrden(1);
    }
    if (e->type() == QEvent::KeyPress && BtnBarra1 && (o == BtnBarra1 || BtnBarra1->isAncestorOf(qobject_cast<QWidget*>(o))))
        return TecleoEnBarra(*static_cast<QKeyEvent*>(e));
    return QWidget::eventFilter(o, e);
}

bool FrmCatalogo::TecleoEnBarra(const QKeyEvent& e)
{
    // Letters that work a button, the space that presses one and the keys with Ctrl or Alt
    // stay the toolbar's; the grid is offered the other characters typed there.
    if (e.text().size() != 1 || (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    const QChar c = e.text().at(0);
    // A "7" that works no button is offered to the grid, while a button's own letter returns false
    // and stays with the toolbar.
    if (!c.isPrint() || c.isSpace() || BtnBarra1->Estado().LetraQueActua(controles::CodigoTecla(e.key())))
        return false;
    return controlador_->TecleoFueraDeRejilla(c);
}

void FrmCatalogo::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can be shown several times, but centring and loading belong to the first. The flag
    // is set before Carga, so a show event that arrives during the load does not start another.
    if (cargada_) return;
    cargada_ = true;
    CentraForma(this);
    controlador_->Carga();
}

// An activation that comes before the first show is ignored, as the initial load is showEvent's.
void FrmCatalogo::CambiaActivacion(bool activa)
{
    if (activa && cargada_ && controlador_->Miembro().recargaAlActivar) controlador_->Carga();
}

// Every way of closing ends here: the toolbar's button, Descarga and the close box. If PuedeCerrar
// says no, the window stays open and its help text is kept.
void FrmCatalogo::closeEvent(QCloseEvent* e)
{
    if (!controlador_->PuedeCerrar()) {
        e->ignore();
        return;
    }
    controles::MuestraAyuda(QString());
    e->accept();
}

// The namespace is needed: the bare name would find this method and call it without end.
void FrmCatalogo::MuestraAyuda(const QString& texto) { controles::MuestraAyuda(texto); }

void FrmCatalogo::FocoRejilla() { PonFoco(dtb); }

void FrmCatalogo::FocoBarra() { PonFoco(BtnBarra1); }

// One button answers for the bar, because HabilitaBarra gives the same state to all those it can
// grey.
bool FrmCatalogo::BarraHabilitada() const { return BtnBarra1->upALTA(); }

void FrmCatalogo::HabilitaBarra(bool h)
{
    BtnBarra1->setUpALTA(h);
    BtnBarra1->setUpANTERIOR(h);
    BtnBarra1->setUpBAJA(h);
    BtnBarra1->setUpBUSCAR(h);
    BtnBarra1->setUpCAMBIO(h);
    BtnBarra1->setUpFIN(h);
    BtnBarra1->setUpGUARDAR(h);
    BtnBarra1->setUpINICIO(h);
    BtnBarra1->setUpOTRO(h);
    BtnBarra1->setUpSIGUIENTE(h);
    // Salir is never greyed: a row being typed can always be abandoned, as with the close box.
    BtnBarra1->setUpCERRAR(true);
}

void FrmCatalogo::MuestraRegistros(const QString& texto) { TotalREG->setText(texto); }

QString FrmCatalogo::Localiza(const ui::BusquedaCatalogo& busqueda)
{
    ui::Localizar dialogo(this);
    // The dialog derives from the search description, so this assignment copies just that part and
    // leaves the rest of the dialog alone.
    static_cast<ui::BusquedaCatalogo&>(dialogo) = busqueda;
    // If the user chooses nothing the 0 remains and the caller receives "0", not an empty string.
    dialogo.CodigoSalida = 0;
    dialogo.exec();
    dialogo.FldFind = 0;
    return dialogo.CodigoSalida.toString();
}

// Does nothing while no opener is installed; calling an empty std::function would throw.
void FrmCatalogo::AbreImpresion(const QString& forma)
{
    if (AbridorImpresion()) AbridorImpresion()(forma);
}

void FrmCatalogo::Descarga() { close(); }

// The context lives only for this call, so paso must not keep the reference. Its result is passed
// on unchanged.
bool FrmCatalogo::EnTrabajo(const std::function<bool(const ContextoSesion&)>& paso)
{
    // The check is a piece of work of the window's: its own context, with the accounting
    // connection for the length of the step.
    ContextoSesion ctx;
    ctx.AbreContable();
    return paso(ctx);
}

// Each window pairs its record with the session's connection as it stands when the window is
// created; the behaviour is all in FrmCatalogo and its controller.
frmTipoMoneda::frmTipoMoneda(QWidget* padre) : FrmCatalogo(MiembroTipoMoneda(), gConexion, padre) {}
FrmTipoImpuesto::FrmTipoImpuesto(QWidget* padre) : FrmCatalogo(MiembroTipoImpuesto(), gConexion, padre) {}
frmTipoProducto::frmTipoProducto(QWidget* padre) : FrmCatalogo(MiembroTipoProducto(), gConexion, padre) {}
frmUNIDADINV::frmUNIDADINV(QWidget* padre) : FrmCatalogo(MiembroUnidad(), gConexion, padre) {}
frmAgrupProducto::frmAgrupProducto(QWidget* padre) : FrmCatalogo(MiembroAgrupadorProducto(), gConexion, padre) {}

}  // namespace provexa::catalogos
