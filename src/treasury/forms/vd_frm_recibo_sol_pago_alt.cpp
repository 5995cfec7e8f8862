/*
 * Runs the window in which a payment receipt is captured, loaded, saved, exercised and cancelled.
 * The constructor builds the fixed controls first and, once the accounting masks have been read,
 * the account boxes and the two grids whose columns follow those masks. Each grid passes its edits
 * to an event object, which calls back into the window for names, totals and focus. Guarda gathers
 * the screen into a PantallaRecibo, validates it and passes it on to be stored; CargarRecibo and
 * MuestraRecibo bring a stored receipt back. Between these steps reciboCargado_, versionCargada_
 * and modos_ hold the state, and LimpiaPantalla resets them.
 */
#include "treasury/forms/vd_frm_recibo_sol_pago_alt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "accountinglink/polizas_bancos.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/seguimiento_orden.h"
#include "treasury/forms/impresion_recibo_oficial.h"
#include "treasury/forms/vd_frm_clave_autorizacion.h"
#include "ui/forms/activacion_ventana.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/busca_cuenta_contable.h"
#include "ui/forms/localizar.h"
#include "ui/forms/reloj_arena.h"
#include "ui/twips.h"
#include "purchasing/forms/tipo_poliza_ventana.h"

namespace provexa::recibos {

using catalogos::ColumnaRejilla;
using catalogos::EncabezadoColumna;
using catalogos::TipoColumna;
using controles::sButton;
using controles::sFrame;
using controles::sLabel;
using controles::sText;

namespace {

// The money columns of the lines grid, in order.
const char* const kColumnasImporteRecibo[5] = {"Asignado", "Ejercido", "Comprometido", "Importe", "Saldo"};

// The heading grows with the number of levels, because the merged cell it is drawn in is only as
// wide as those columns: one level gives "C.C.", two "C.Costo", three or more the full words.
QString TituloCCostoRecibo(int niveles)
{
    return niveles == 1 ? QStringLiteral("C.C.") : niveles == 2 ? QStringLiteral("C.Costo") : QStringLiteral("Centro de Costo");
}

// The lines grid's two heading rows: over each column the heading of its group (equal neighbours
// merged into one cell), below it the column's own title.
class EncabezadoDobleRecibo final : public QHeaderView {
public:
    explicit EncabezadoDobleRecibo(QWidget* padre) : QHeaderView(Qt::Horizontal, padre)
    {
        // The user cannot drag the sections; widths come from the column definitions and, for the
        // amounts, from AjustaAnchosLineas.
        setSectionResizeMode(QHeaderView::Fixed);
        setDefaultAlignment(Qt::AlignCenter);
    }
    // One group heading per column, by section index. A column beyond the end of the list gets an
    // empty heading.
    QStringList grupos;

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        // Room for two text rows with 6 pixels of padding each: a font 15 pixels high gives 2 *
        // (15 + 6) = 42.
        s.setHeight(2 * (fontMetrics().height() + 6));
        return s;
    }

protected:
    // Draws the column's own title in the lower half through the base class, then its slice of the
    // merged group cell in the upper half. Neighbours are found by section index, so this relies
    // on the columns staying in their original order.
    void paintSection(QPainter* p, const QRect& r, int seccion) const override
    {
        const int mitad = r.height() / 2;
        // The lower half takes whatever the integer division leaves, so an odd height has no gap:
        // 43 pixels split into 21 above and 22 below.
        QHeaderView::paintSection(p, QRect(r.left(), r.top() + mitad, r.width(), r.height() - mitad), seccion);
        const QString grupo = seccion < grupos.size() ? grupos[seccion] : QString();
        // The merged cell spans the neighbours with the same heading; this section draws its part.
        int primera = seccion, ultima = seccion;
        while (primera > 0 && grupos.value(primera - 1) == grupo) --primera;
        while (ultima + 1 < grupos.size() && grupos.value(ultima + 1) == grupo) ++ultima;
        // The rectangle covers the whole group, not just this section, so that the centred text
        // falls in the same place whichever section is being painted.
        const int x1 = sectionViewportPosition(primera);
        const int x2 = sectionViewportPosition(ultima) + sectionSize(ultima);
        QStyleOptionHeader opcion;
        initStyleOption(&opcion);
        opcion.rect = QRect(x1, r.top(), x2 - x1, mitad);
        opcion.text = grupo;
        opcion.textAlignment = Qt::AlignCenter;
        opcion.section = seccion;
        opcion.position = QStyleOptionHeader::Middle;
        p->save();
        // Clipping keeps this section from painting over its neighbours. With three "Cuentas"
        // columns of 30 pixels starting at 0, the middle one lays out a cell from 0 to 90 but
        // paints only 30 to 60; the three slices together show one heading.
        p->setClipRect(QRect(r.left(), r.top(), r.width(), mitad));
        style()->drawControl(QStyle::CE_Header, &opcion, p, this);
        p->restore();
    }
};

// The width is the level's number of digits: a level of three digits has room for "Niv 1", one of
// two or fewer gets "N1".
QString TituloNivelRecibo(int nivel, int ancho)
{
    return ancho > 2 ? QStringLiteral("Niv %1").arg(nivel) : QStringLiteral("N%1").arg(nivel);
}

// A grid laid out anew: its view is replaced by one over the new grid, in the same place.
catalogos::VistaRejilla* ReemplazaRejillaRecibo(catalogos::VistaRejilla* vista,
                                               std::unique_ptr<catalogos::RejillaDatos>& datos,
                                               std::vector<ColumnaRejilla> columnas,
                                               std::vector<EncabezadoColumna> encabezados, int renglones)
{
    // The new view holds a reference to this object, so it is made on the heap: moving the
    // unique_ptr into datos at the end changes the owner but not the address.
    auto nuevos = std::make_unique<catalogos::RejillaDatos>(std::move(columnas));
    nuevos->PonEncabezados(std::move(encabezados));
    nuevos->PonRenglones(renglones);
    auto* nueva = new catalogos::VistaRejilla(*nuevos, vista->parentWidget());
    nueva->setObjectName(vista->objectName());
    nueva->AplicaColumnas();
    // replaceWidget hands back the layout item of the old view, which the caller then owns; hence
    // the delete. Deleting a null result does nothing.
    if (QLayout* l = vista->parentWidget()->layout()) delete l->replaceWidget(vista, nueva);
    // The old view goes while its data still exists; the assignment below is what destroys that
    // data. The pointer passed in is dangling afterwards, so the caller must keep the returned one
    // and install its event filters and connections again.
    delete vista;
    datos = std::move(nuevos);
    return nueva;
}

}  // namespace

// Builds the window in stages, each of which can be the last: nothing without a configured
// accounting database, only the fixed controls when the connection fails, and otherwise the boxes,
// the grids and a new receipt.
VDfrmReciboSolPagoAlt::VDfrmReciboSolPagoAlt(QWidget* padre) : VentanaRecibo(padre)
{
    setObjectName(QStringLiteral("VDfrmReciboSolPagoAlt"));
    setWindowTitle(textos::kCaptionRecibo);
    EstatusRecibo.clear();
    CambioEjercido = Cancelando = ReciboNuevo = false;

    const CParametros& p = Parametros();
    // Leaves before a single control is made. preparada_ is not set on this path, so closeEvent
    // and the destructor do not try to release folios.
    if (p.EMP_DBaseContableCta.trimmed().isEmpty()) {
        Mensaje(textos::kSinContabilidad, Icono::Critico, QStringLiteral("ERROR"));
        return;
    }
    Construye();
    Conecta();
    cmdFacturas->setVisible(p.PAR_CapturaFacturas);
    // From here on the controls exist, and closing or destroying the window releases its folios,
    // even if the accounting connection fails below.
    preparada_ = true;
    // The accounting connection for the masks the boxes and grids are laid out by, closed again
    // once they are: each handler opens it for its own work.
    ContextoSesion ctx;
    ctx.AbreContable();
    if (!ctx.contable || !ctx.contable->EstaAbierta()) {
        // The window stays, without account boxes, grid layout or folio; each look-up of a
        // handler tries the connection again.
        Mensaje(textos::kSinContabilidad, Icono::Critico, QStringLiteral("ERROR"));
        activacion_ = std::make_unique<ui::ActivacionVentana>(this, [this](bool a) { AlActivarse(a); });
        return;
    }
    conCuentas_ = true;
    const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
    if (mascara.isEmpty())
        Mensaje(textos::kSinMascara, Icono::Critico, windowTitle());
    else
        ConstruyeCuentas(mascara);
    // Comes after the account boxes and before Alta, so the new receipt starts on grids that
    // already have their final columns.
    ConstruyeRejillas(mascara, LeeMascaraContable(ctx.contable, kTipoCCosto));
    LiberaFolios();
    Alta();
    // The callback is registered at the end of the constructor, on this path and on the failed
    // connection above, so AlActivarse is not called while the window is still being built.
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, [this](bool a) { AlActivarse(a); });
}

VDfrmReciboSolPagoAlt::~VDfrmReciboSolPagoAlt()
{
    // The activation callback captures this window, so it is removed before anything else is taken
    // down.
    activacion_.reset();
    // closeEvent has usually released the folios already and set liberado_; this covers a window
    // destroyed without having been closed.
    if (preparada_ && !liberado_) LiberaFolios();
    // The grids' views observe their data, members destroyed before the child widgets: they go
    // first.
    for (catalogos::VistaRejilla** vista : {&FG, &fgRetenciones, &fgFacturas}) {
        // Deleting a child widget also takes it off its parent's list, so the base destructor will
        // not delete it a second time.
        delete *vista;
        *vista = nullptr;
    }
}

// Makes the controls that do not depend on the accounting masks. The account boxes and the final
// columns of the lines and retentions grids are added later by ConstruyeCuentas and
// ConstruyeRejillas.
void VDfrmReciboSolPagoAlt::Construye()
{
    QVBoxLayout* raiz = CreaRaiz();
    CreaCampos();
    for (int i : {6, 7, 8}) {
        // These three fields are not for typing. LimpiaPantalla disables them again each time,
        // after its general enabling of the header.
        txtDato[size_t(i)]->setEnabled(false);
        txtDato[size_t(i)]->setAlineacion(1);
    }
    cboTipo = new sText(this, QStringLiteral("cboTipo"), sText::ListaFija);
    // The type's code is stored as the element's key; TipoSeleccionado reads it back from there,
    // so the text shown can change without affecting what is saved.
    for (const TipoRecibo& t : TiposRecibo()) cboTipo->AgregaElemento(t.texto, QString(), t.codigo);
    // Wide enough for the longest type's text.
    cboTipo->setMinimumWidth(cboTipo->fontMetrics().horizontalAdvance(BuscaTipoRecibo(5)->texto) + 40);

    // Everything but the record toolbar lies in the main frame, which the invoices frame
    // disables while it is open over the budget lines.
    fraPrincipal = new QWidget(this);
    fraPrincipal->setObjectName(QStringLiteral("fraPrincipal"));
    auto* principal = new QVBoxLayout(fraPrincipal);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(3);
    raiz->addWidget(fraPrincipal, 1);

    // Header data on the left, status, modes and exercised data on the right.
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(ConstruyeEncabezado(), 3);
    arriba->addLayout(ConstruyeEjercido(), 1);
    // The controls were made with the window as their parent. Adding their layouts to the one
    // installed on fraPrincipal moves them under that frame, which is why disabling the frame
    // disables them too.
    principal->addLayout(arriba);

    // The budget lines, and beside them the retentions and invoices when opened.
    auto* medio = new QHBoxLayout;
    medio->addWidget(ConstruyeLineas(), 1);
    medio->addWidget(ConstruyeRetenciones());
    // Made here but added to no layout: the frame floats over the budget lines, and ColocaFacturas
    // sets its position.
    ConstruyeFacturas();
    principal->addLayout(medio, 1);
    principal->addLayout(ConstruyePie());
    CreaBarra(raiz);
}

// The shared header rows, the type and the header's accounts with the VAT amount.
QGridLayout* VDfrmReciboSolPagoAlt::ConstruyeEncabezado()
{
    QGridLayout* g = RejillaEncabezado(3);
    g->addWidget(Etiqueta(QStringLiteral("Tipo")), 0, 6);
    g->addWidget(cboTipo, 0, 7);
    // The type is read beside the date, before the responsible unit below them.
    setTabOrder(txtDato[dato::kFecha], cboTipo);

    g->addWidget(Etiqueta(QStringLiteral("Cuenta Prov.:")), 3, 0);
    // The three account areas are only reserved here. Their boxes, one per level, need the mask
    // and are made in ConstruyeCuentas.
    g->addWidget(AreaCajasNiveles(this, txtCtaProveedor, QStringLiteral("txtCtaProveedor")), 3, 1, 1, 3);
    lblCuentaProveedor = Etiqueta(QString(), QStringLiteral("lblCuentaProveedor"));
    g->addWidget(lblCuentaProveedor, 3, 4, 1, 4);
    lblTituloGastosXComprobar = Etiqueta(QStringLiteral("Por comprobar"));
    g->addWidget(lblTituloGastosXComprobar, 4, 0);
    g->addWidget(AreaCajasNiveles(this, txtCtaGastosXComprobar, QStringLiteral("txtCtaGastosXComprobar")), 4, 1, 1, 3);
    lblGastosXComprobar = Etiqueta(QString(), QStringLiteral("lblGastosXComprobar"));
    g->addWidget(lblGastosXComprobar, 4, 4, 1, 4);
    lblTituloCuentaIVA = Etiqueta(QStringLiteral("Cuenta I.V.A.:"));
    g->addWidget(lblTituloCuentaIVA, 5, 0);
    g->addWidget(AreaCajasNiveles(this, txtCtaIVA, QStringLiteral("txtCtaIVA")), 5, 1, 1, 3);
    lblCuentaIVA = Etiqueta(QString(), QStringLiteral("lblCuentaIVA"));
    g->addWidget(lblCuentaIVA, 5, 4, 1, 2);
    lblTituloImporteIVA = Etiqueta(QStringLiteral("Importe"));
    g->addWidget(lblTituloImporteIVA, 5, 6);
    txtImporteIVA = new sText(this, QStringLiteral("txtImporteIVA"), sText::Numero);
    txtImporteIVA->setAlineacion(1);
    g->addWidget(txtImporteIVA, 5, 7);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    return g;
}

// The status and mode labels, "Saldo Ejercido" with the policy fields, the password box.
QGridLayout* VDfrmReciboSolPagoAlt::ConstruyeEjercido()
{
    auto* derecha = new QGridLayout;
    derecha->setVerticalSpacing(2);
    auto* estados = new QHBoxLayout;
    CreaMarcas(estados, true);
    derecha->addLayout(estados, 0, 0, 1, 4);
    derecha->addWidget(chkEjercer, 1, 0, 1, 2);
    for (int i : {dato::kPoliza, dato::kFechaEjercido}) txtDato[size_t(i)]->setMaximumWidth(100);
    derecha->addWidget(Etiqueta(QStringLiteral("Poliza:")), 2, 0);
    derecha->addWidget(txtDato[dato::kPoliza], 2, 1);
    derecha->addWidget(Etiqueta(QStringLiteral("Tipo:")), 2, 2);
    derecha->addWidget(txtDato[dato::kTipoPoliza], 2, 3);
    txtDato[dato::kTipoPoliza]->setMaximumWidth(40);
    lblTipo = Etiqueta(QString(), QStringLiteral("lblTipo"));
    derecha->addWidget(lblTipo, 3, 2, 1, 2);
    derecha->addWidget(Etiqueta(QStringLiteral("Fecha ejercido:")), 3, 0);
    derecha->addWidget(txtDato[dato::kFechaEjercido], 3, 1);
    derecha->addWidget(fraContrasena, 4, 0, 1, 4);
    // The empty row and column take up the spare space, keeping the controls together at the top
    // left.
    derecha->setRowStretch(5, 1);
    derecha->setColumnStretch(4, 1);
    return derecha;
}

// "Control Presupuestal": the budget lines' grid (laid out once the masks are read) and the
// names of the cell's keys.
sFrame* VDfrmReciboSolPagoAlt::ConstruyeLineas()
{
    auto* control = new sFrame(QStringLiteral("Control Presupuestal"), this, QStringLiteral("fraControl"));
    // Kept so that ColocaFacturas can lay the invoices frame over exactly this area.
    marcoLineas_ = control;
    auto* vc = new QVBoxLayout(control);
    vc->setContentsMargins(4, 2, 4, 2);
    // A grid without columns holds the place until ConstruyeRejillas puts the real one there. If
    // the accounting connection fails it stays like this, which is why LimpiaPantalla and
    // AjustaAnchosLineas test for zero columns.
    lineas_ = std::make_unique<catalogos::RejillaDatos>(std::vector<ColumnaRejilla>{});
    FG = new catalogos::VistaRejilla(*lineas_, control);
    FG->setObjectName(QStringLiteral("FG"));
    vc->addWidget(FG, 1);
    auto* nombres = new QHBoxLayout;
    lblCuenta = Etiqueta(QString(), QStringLiteral("lblCuenta"));
    lblCCosto = Etiqueta(QString(), QStringLiteral("lblCCosto"));
    lblMeta = Etiqueta(QString(), QStringLiteral("lblMeta"));
    lblActividad = Etiqueta(QString(), QStringLiteral("lblActividad"));
    nombres->addWidget(lblCuenta, 1);
    nombres->addWidget(lblCCosto, 1);
    nombres->addWidget(lblMeta, 1);
    nombres->addWidget(lblActividad, 1);
    vc->addLayout(nombres);
    lblCuentaCentroCosto = Etiqueta(QString(), QStringLiteral("lblCuentaCentroCosto"));
    vc->addWidget(lblCuentaCentroCosto);
    return control;
}

// The retentions' frame, hidden until "Retenciones" opens it.
sFrame* VDfrmReciboSolPagoAlt::ConstruyeRetenciones()
{
    fraRetenciones = new sFrame(QStringLiteral("Retenciones o Deducciones:"), this, QStringLiteral("fraRetenciones"));
    auto* vr = new QVBoxLayout(fraRetenciones);
    vr->setContentsMargins(4, 2, 4, 2);
    // Also without columns for now; ConstruyeRejillas replaces both this data and its view.
    retenciones_ = std::make_unique<catalogos::RejillaDatos>(std::vector<ColumnaRejilla>{});
    fgRetenciones = new catalogos::VistaRejilla(*retenciones_, fraRetenciones);
    fgRetenciones->setObjectName(QStringLiteral("fgRetenciones"));
    vr->addWidget(fgRetenciones, 1);
    lblCuentaRet = Etiqueta(QString(), QStringLiteral("lblCuentaRet"));
    vr->addWidget(lblCuentaRet);
    auto* totalRet = new QHBoxLayout;
    totalRet->addStretch();
    totalRet->addWidget(Etiqueta(QStringLiteral("Total:")));
    lblTotalRet = Etiqueta(QString(), QStringLiteral("lblTotalRet"));
    totalRet->addWidget(lblTotalRet);
    vr->addLayout(totalRet);
    // The retentions button opens and closes the frame, and PonFocoChequeo opens it when
    // validation stops at a retention.
    fraRetenciones->setVisible(false);
    fraRetenciones->setMinimumWidth(380);
    return fraRetenciones;
}

// The invoices open over the budget lines, outside the main frame they disable.
void VDfrmReciboSolPagoAlt::ConstruyeFacturas()
{
    fraFacturas = new sFrame(QStringLiteral("Facturas:"), this, QStringLiteral("fraFacturas"));
    // The frame lies on top of other controls, and without its own background they would show
    // through.
    fraFacturas->setAutoFillBackground(true);
    auto* vf = new QVBoxLayout(fraFacturas);
    vf->setContentsMargins(4, 2, 4, 2);
    facturas_ = std::make_unique<catalogos::RejillaDatos>(ColumnasFacturasRecibo());
    facturas_->PonEncabezados(EncabezadosFacturasRecibo());
    facturas_->PonRenglones(1);
    // The invoice columns do not depend on the masks, so data, events and view are final here and
    // are not replaced later, unlike those of the other two grids.
    eventosFacturas_ =
        std::make_unique<RejillaFacturasRecibo>(*facturas_, static_cast<AnfitrionFacturasRecibo&>(*this));
    facturas_->PonEventos(eventosFacturas_.get());
    fgFacturas = new catalogos::VistaRejilla(*facturas_, fraFacturas);
    fgFacturas->setObjectName(QStringLiteral("fgFacturas"));
    fgFacturas->AplicaColumnas();
    // Lets eventFilter catch F3 on this grid.
    fgFacturas->installEventFilter(this);
    vf->addWidget(fgFacturas, 1);
    auto* pieFac = new QHBoxLayout;
    lblNombreDirectorio = Etiqueta(QString(), QStringLiteral("lblNombreDirectorio"));
    pieFac->addWidget(lblNombreDirectorio, 1);
    pieFac->addWidget(Etiqueta(QStringLiteral("Total:")));
    lblTotalFac = Etiqueta(QStringLiteral("0.00"), QStringLiteral("lblTotalFac"));
    pieFac->addWidget(lblTotalFac);
    cmdAceptarFac = new sButton(QStringLiteral("Aceptar"), fraFacturas, QStringLiteral("cmdAceptarFac"));
    cmdAceptarFac->setAutoDefault(false);
    pieFac->addWidget(cmdAceptarFac);
    vf->addLayout(pieFac);
    fraFacturas->setVisible(false);
}

// Totals and buttons.
QHBoxLayout* VDfrmReciboSolPagoAlt::ConstruyePie()
{
    auto* abajo = new QHBoxLayout;
    cmdFacturas = new sButton(QStringLiteral("Relación de Facturas"), this, QStringLiteral("cmdFacturas"));
    cmdRetenciones = new sButton(QStringLiteral("Retenciones"), this, QStringLiteral("cmdRetenciones"));
    // ValidaTipo shows the button when the chosen type carries retentions.
    cmdRetenciones->setVisible(false);
    btnIMPRIMIR = new ui::BotonMultiEstilo(this);
    btnIMPRIMIR->setObjectName(QStringLiteral("btnIMPRIMIR"));
    btnIMPRIMIR->setCaption(QStringLiteral("Imp. RO"));
    // There is nothing to print until a stored receipt is on screen: MuestraRecibo enables the
    // button and LimpiaPantalla disables it.
    btnIMPRIMIR->setEnabled(false);
    abajo->addWidget(cmdFacturas);
    abajo->addWidget(cmdRetenciones);
    abajo->addWidget(btnIMPRIMIR);
    abajo->addStretch();
    for (int i : {6, 7, 8}) {
        txtDato[size_t(i)]->setMaximumWidth(110);
        abajo->addWidget(txtDato[size_t(i)]);
    }
    abajo->addWidget(Etiqueta(QStringLiteral("TOTAL:")));
    lblTOTAL = EtiquetaTotal();
    abajo->addWidget(lblTOTAL);
    return abajo;
}

// Makes the level boxes of the supplier, pending-expenses and VAT accounts from one mask and wires
// them alike: keys are filtered as typed, the level is padded when the focus leaves, and an
// accepted change is checked against the catalogue by CambioNivelCuenta.
void VDfrmReciboSolPagoAlt::ConstruyeCuentas(const QString& mascara)
{
    const std::vector<int> anchos = AnchosDeMascara(mascara);
    const std::array<std::pair<QList<sText*>*, sLabel*>, 3> campos = {
        std::pair{&txtCtaProveedor, lblCuentaProveedor}, std::pair{&txtCtaGastosXComprobar, lblGastosXComprobar},
        std::pair{&txtCtaIVA, lblCuentaIVA}};
    for (const auto& [cajas, nombre] : campos) {
        int primero = 0, siguiente = 0;
        CreaCajasNiveles(kTipoCuenta, mascara, *cajas, nullptr, primero, siguiente);
        const QString ayuda = cajas == &txtCtaIVA ? QStringLiteral("Cuenta para aplicacion contable del I.V.A.")
                                                  : QStringLiteral("Cuenta para aplicacion contable");
        for (int i = 0; i < cajas->size(); ++i) {
            sText* caja = (*cajas)[i];
            caja->setAlineacion(1);
            caja->setHelp(ayuda);
            // If the mask gave fewer widths than there are boxes, the extra ones get a width of 0
            // instead of reading past the end of the vector.
            const int ancho = i < int(anchos.size()) ? anchos[size_t(i)] : 0;
            // Setting the key to 0 swallows it. Digits, space, backspace, Enter and Esc pass, so a
            // letter "A" never reaches the box.
            connect(caja, &sText::KeyPress, this, [](int* tecla) {
                const int t = *tecla;
                const bool pasa = (t >= '0' && t <= '9') || t == ' ' || t == controles::kTeclaRetroceso ||
                                  t == controles::kTeclaEnter || t == controles::kTeclaEsc;
                if (!pasa) *tecla = 0;
            });
            connect(caja, &sText::LostFocus, this, [caja, ancho] { RellenaNivel(caja, ancho); });
            // cajas is captured as a pointer to one of the window's member lists, which outlives
            // the loop. The two captures are spelled out with an initialiser because C++17 does
            // not let a lambda capture structured bindings by name.
            connect(caja, &sText::Modificado, this,
                    [this, cajas = cajas, nombre = nombre, i] { CambioNivelCuenta(*cajas, nombre, i); });
        }
    }
    // The boxes are made after the rest of the window: the keys go on from the beneficiary down
    // the accounts as they read, and to the VAT amount beside the VAT account.
    QList<QWidget*> orden{txtDato[dato::kBeneficiario]};
    for (const auto& campo : campos)
        for (sText* c : *campo.first) orden << c;
    orden << txtImporteIVA;
    // setTabOrder links two widgets at a time, so the chain is built pair by pair, first to second
    // and then second to third; with the pairs in another order the sequence would break.
    for (int i = 0; i + 1 < orden.size(); ++i) setTabOrder(orden[i], orden[i + 1]);
}

// Checks an account after one of its level boxes changes. The account is put together from the
// boxes, the depth it reaches in the catalogue is compared with the box that was edited, and the
// name is shown if it holds. nivel counts from 0, the depth from 1.
void VDfrmReciboSolPagoAlt::CambioNivelCuenta(QList<sText*>& cajas, sLabel* nombre, int nivel)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    if (nivel < 0 || nivel >= cajas.size()) return;
    // The deeper boxes belonged to the previous account, so they are emptied before the account is
    // put together again; otherwise the old sublevels would be attached to the new parent.
    for (int j = nivel + 1; j < cajas.size(); ++j) cajas[j]->clear();
    // The session's level lengths decide the padding; a level they do not cover falls back to the
    // box's own maximum length.
    const int ancho = nivel < int(gLongitudesCuenta.size()) ? gLongitudesCuenta[size_t(nivel)]
                                                              : cajas[nivel]->maxLength();
    RellenaNivel(cajas[nivel], ancho);
    const QString cuenta = ObtenCuentaDeNiveles(ctx.contable, cajas, kTipoCuenta).trimmed();
    const int profundidad = MaxNivel(ctx.contable, cuenta, kTipoCuenta);
    // Not even the first level was found. The boxes keep what was typed, so that it can be
    // corrected, and the focus returns to the first.
    if (profundidad == 0) {
        Mensaje(textos::kCuentaNoExiste, Icono::Informacion, windowTitle());
        cajas.first()->setFocus();
        return;
    }
    // Typing in the third box (nivel 2) when the account only reaches two levels gives 2 < 3: that
    // box is cleared and the focus goes back to the second, while the levels already accepted
    // stay.
    if (profundidad < nivel + 1) {
        // The catalogue has no level as deep as this box.
        cajas[nivel]->clear();
        if (nivel > 0) cajas[nivel - 1]->setFocus();
        return;
    }
    // The account has the required depth but may still have no name. In that case the whole
    // account is discarded, not just the edited level.
    const QString n = BuscaNombreCuenta(ctx.contable, cuenta);
    nombre->setCaption(n);
    if (n.isEmpty()) {
        Mensaje(textos::kCuentaNoExiste, Icono::Informacion, windowTitle());
        for (sText* c : cajas) c->clear();
        cajas.first()->setFocus();
    }
}

// A key that is empty or not a number converts to 0.
int VDfrmReciboSolPagoAlt::TipoSeleccionado() const { return cboTipo->ClaveElemento(cboTipo->Seleccion()).toInt(); }

// Shows the fields that the chosen type needs and empties the ones it hides. It always clears the
// VAT account, so code that fills the boxes from a stored receipt must call this first.
void VDfrmReciboSolPagoAlt::ValidaTipo()
{
    const TipoRecibo* t = BuscaTipoRecibo(TipoSeleccionado());
    const bool porComprobar = t && t->llevaCuentaPorComprobar;
    lblTituloGastosXComprobar->setVisible(porComprobar);
    txtCtaGastosXComprobar.first()->parentWidget()->setVisible(porComprobar);
    for (sText* c : txtCtaGastosXComprobar) {
        // LeePantalla reads these boxes whether or not they are visible, so an account left in
        // hidden boxes would be saved with a type that does not carry it.
        if (!porComprobar) c->clear();
        c->setVisible(porComprobar);
    }
    if (!porComprobar) lblGastosXComprobar->clear();
    lblGastosXComprobar->setVisible(porComprobar);
    const bool retenciones = t && t->llevaRetenciones;
    cmdRetenciones->setVisible(retenciones);
    // HabilitaCaptura may have disabled the button earlier. While a receipt is being loaded, the
    // HabilitaCaptura(false) at the end of MuestraRecibo disables it again.
    if (retenciones) cmdRetenciones->setEnabled(true);
    // Whatever the type, the VAT account is typed again.
    const bool iva = Parametros().PAR_SepararIVA;
    lblTituloCuentaIVA->setVisible(iva);
    txtCtaIVA.first()->parentWidget()->setVisible(iva);
    for (sText* c : txtCtaIVA) {
        c->clear();
        c->setVisible(iva);
    }
    lblCuentaIVA->clear();
    lblCuentaIVA->setVisible(iva);
}

// Passes each key through the field's filter, which answers 0 for a refused key, and tells the
// user why a visible character was refused.
void VDfrmReciboSolPagoAlt::TeclaDato(int i, int* tecla)
{
    sText* campo = txtDato[size_t(i)];
    // The filter's answer overwrites the key, so the original is kept for the notice. A refused
    // letter "A" (65) brings one up; a refused Enter (13) or backspace (8) does not.
    const int tecleada = *tecla;
    *tecla = FiltraTeclaDatoRecibo(i, *tecla, campo->TextoSinFormato(), campo->maxLength(), campo->hasSelectedText(),
                                   campo->text().isEmpty());
    // A printable character the field does not take is not dropped without a word.
    if (*tecla == 0 && tecleada > 32 && tecleada < 0x10000 && tecleada != 127)
        Aviso(MotivoTeclaDatoRecibo(i, QChar(tecleada)));
}

// Reacts to an accepted change in a header or exercised-data field. Fields without a case of their
// own need no action.
void VDfrmReciboSolPagoAlt::CambioDato(int i)
{
    sText* anterior = i == 0 ? txtFolio : txtDato[size_t(i - 1)];
    // The header is filled in order: up to the beneficiary, a change is ignored while the field
    // before it has no value. The first field depends on the folio; the fields after the
    // beneficiary are exempt.
    if (i <= dato::kBeneficiario && !CampoConValor(anterior)) return;
    sText* campo = txtDato[size_t(i)];
    switch (i) {
    case dato::kReferencia: {
        const QString referencia = campo->text().trimmed();
        // A typed reference looks up a stored receipt. Folio 0 makes the search go by the
        // reference, and a receipt already marked as updated is not replaced in this way.
        if (!referencia.isEmpty() && !lblActualizado->isVisibleTo(this)) CargarRecibo(0, referencia);
        break;
    }
    case dato::kNombre:
        if (campo->text().trimmed().isEmpty()) {
            // An empty name becomes one space, the same value LimpiaPantalla leaves in the field.
            campo->setText(QStringLiteral(" "));
            txtDato[dato::kBeneficiario]->setFocus();  // the field after the name
        } else if (sText* beneficiario = txtDato[dato::kBeneficiario]; beneficiario->text().trimmed().isEmpty()) {
            beneficiario->setText(campo->text());
            // The copy is a proposal: what the clerk types there replaces it, not added to it.
            if (beneficiario->hasFocus()) beneficiario->selectAll();
        }
        break;
    case dato::kFecha: {
        const QDate nueva = campo->text().trimmed().isEmpty() ? QDate() : campo->Text().toDate();
        // fechaRecordada_ holds the date the field had when it got the focus. With no valid
        // earlier date, as when the first date is typed, or with the same date again, the lines
        // are still good and nothing is asked.
        if (nueva == fechaRecordada_ || !fechaRecordada_.isValid()) break;
        const Respuesta r = Pregunta(textos::kCambioFecha, windowTitle(), Botones::SiNo, Icono::Pregunta, 1);
        if (r != Respuesta::Si) {
            // Any answer but yes puts the earlier date back, so the lines and the date still
            // belong together.
            campo->setText(fechaRecordada_);
            break;
        }
        // The lines' keys and figures go; goals and activities stay.
        const ColumnasLineas& col = lineasCfg_.columnas;
        catalogos::RejillaDatos::Lote lote(*lineas_);
        for (int f = 0; f < lineas_->Renglones(); ++f)
            for (int c = 0; c < col.Total(); ++c)
                if (col.EsCuenta(c) || col.EsCCosto(c) || col.EsCifra(c)) lineas_->PonCelda(f, c, QString());
        // The new date becomes the reference for the next comparison, since the focus may not
        // leave the field before another change.
        fechaRecordada_ = nueva;
        break;
    }
    case dato::kTipoPoliza:
        if (campo->text().trimmed().isEmpty()) {
            // An empty policy type falls back to "D".
            campo->setText(QStringLiteral("D"));
        } else if (const std::optional<QString> nombre = compras::seguimiento::NombreTipoPolizaVentana(campo->text().trimmed())) {
            // A type that is not found leaves the previous name on the label.
            lblTipo->setCaption(*nombre);
        }
        break;
    case dato::kFechaEjercido: CompruebaPolizaEjercida(); break;
    default: break;
    }
}

// Lays out the lines and retentions grids from the mask widths, one column per level. The order
// here, account levels, cost-centre levels, goal and activity if used, then the five amounts, must
// match the positions lineasCfg_.columnas gives, because the rest of the window reaches the cells
// through those.
void VDfrmReciboSolPagoAlt::ConstruyeRejillas(const QString& mascaraCuenta, const QString& mascaraCCosto)
{
    const std::vector<int> cuentas = AnchosDeMascara(mascaraCuenta);
    const std::vector<int> ccostos = AnchosDeMascara(mascaraCCosto);
    lineasCfg_ = ConfiguracionLineas::DeEmpresa(cuentas, ccostos);
    const CParametros& p = Parametros();
    std::vector<ColumnaRejilla> columnas;
    std::vector<EncabezadoColumna> encabezados;
    gruposLineas_.clear();
    // Level columns as wide as their levels; the five amounts share what is left (on resizing).
    for (size_t i = 0; i < cuentas.size(); ++i) {
        columnas.push_back({TipoColumna::Digitos, cuentas[i], {}});
        // Widths are in twips, 180 for each digit: a level of four digits gets 720, half an inch.
        encabezados.push_back({TituloNivelRecibo(int(i) + 1, cuentas[i]), cuentas[i] * 180});
        gruposLineas_ << QStringLiteral("Cuentas");
    }
    const bool soloCuenta = p.EMP_PttosValidarSoloCuenta;
    for (size_t i = 0; i < ccostos.size(); ++i) {
        // When only the account is validated, the cost-centre columns are hidden but still
        // created, so the positions of the columns after them do not move.
        columnas.push_back({soloCuenta ? TipoColumna::Oculta : TipoColumna::Digitos, ccostos[i], {}});
        encabezados.push_back({TituloNivelRecibo(int(i) + 1, ccostos[i]), ccostos[i] * 230});
        gruposLineas_ << TituloCCostoRecibo(int(ccostos.size()));
    }
    if (p.EMP_UsaMetas) {
        for (const char* t : {"Meta", "Act."}) {
            columnas.push_back({TipoColumna::Digitos, 4, {}});
            encabezados.push_back({QString::fromLatin1(t), 540});
            gruposLineas_ << QStringLiteral("Presupuesto");
        }
    }
    for (const char* c : kColumnasImporteRecibo) {
        columnas.push_back({TipoColumna::Numero, 0, {}});
        encabezados.push_back({QString::fromLatin1(c), 1500});
        gruposLineas_ << QStringLiteral("Presupuesto");
    }
    FG = ReemplazaRejillaRecibo(FG, lineas_, std::move(columnas), std::move(encabezados), kRenglonesLineas);
    auto* encabezado = new EncabezadoDobleRecibo(FG);
    encabezado->grupos = gruposLineas_;
    // The view deletes its old header and takes this one over. Column widths and hidden columns
    // live in the header, so AplicaColumnas has to run again after the change.
    FG->setHorizontalHeader(encabezado);
    FG->AplicaColumnas();
    // The filter and the focus connection belong to the view, so they are set on the new one;
    // anything attached to the view just replaced went with it.
    FG->installEventFilter(this);
    connect(FG, &catalogos::VistaRejilla::GanoFoco, this, &VDfrmReciboSolPagoAlt::LineasGananFoco);
    // The event object gets DeSesion as a function, not its result, so it can make its look-ups
    // when it needs them instead of holding on to the connection open now.
    eventosLineas_ = std::make_unique<RejillaLineasRecibo>(*lineas_, static_cast<AnfitrionLineasRecibo&>(*this),
                                                           lineasCfg_, &BusquedasLineas::DeSesion);
    lineas_->PonEventos(eventosLineas_.get());
    AjustaAnchosLineas();

    std::vector<ColumnaRejilla> colRet;
    std::vector<EncabezadoColumna> encRet;
    QStringList gruposRet;
    for (size_t i = 0; i < cuentas.size(); ++i) {
        colRet.push_back({TipoColumna::Digitos, cuentas[i], {}});
        encRet.push_back({TituloNivelRecibo(int(i) + 1, cuentas[i]), cuentas[i] * 180});
        gruposRet << QStringLiteral("Cuentas");
    }
    // The amount must stay the last column: MuestraRecibo finds it as Columnas() - 1 and takes the
    // ones before it as account levels.
    colRet.push_back({TipoColumna::Numero, 0, {}});
    encRet.push_back({QStringLiteral("Importe"), 1500});
    // An empty group heading keeps the amount apart from the merged "Cuentas" cell.
    gruposRet << QString();
    fgRetenciones =
        ReemplazaRejillaRecibo(fgRetenciones, retenciones_, std::move(colRet), std::move(encRet), kRenglonesRetenciones);
    auto* encabezadoRet = new EncabezadoDobleRecibo(fgRetenciones);
    encabezadoRet->grupos = gruposRet;
    fgRetenciones->setHorizontalHeader(encabezadoRet);
    fgRetenciones->AplicaColumnas();
    // Coming back to the grid keeps the current row but starts at its first column.
    connect(fgRetenciones, &catalogos::VistaRejilla::GanoFoco, this, [this] {
        if (retenciones_->Renglones() > 0) retenciones_->PonCursor(retenciones_->Fila(), 0);
    });
    eventosRetenciones_ = std::make_unique<RejillaRetencionesRecibo>(
        *retenciones_, static_cast<AnfitrionRetencionesRecibo&>(*this), cuentas, &BusquedasLineas::DeSesion);
    retenciones_->PonEventos(eventosRetenciones_.get());
}

// Connects the controls that Construye made. The lines and retentions grids are left to
// ConstruyeRejillas, because their views are replaced there and connections made here would be
// lost.
void VDfrmReciboSolPagoAlt::Conecta()
{
    ConectaBarra();
    connect(btnIMPRIMIR, &ui::BotonMultiEstilo::Click, this, [this] { ImprimeReciboOficial(*this); });
    sText* referencia = txtDato[dato::kReferencia];
    connect(referencia, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == controles::kTeclaF9 || *tecla == controles::kTeclaF8 || *tecla == controles::kTeclaF7) {
            // The key is copied before it is set to 0. The zero marks it as used, so the field
            // does not act on it as well.
            const int t = *tecla;
            *tecla = 0;
            TeclaReferencia(t);
        }
    });
    connect(referencia, &sText::GotFocus, this, [] { controles::MuestraAyuda(textos::kAyudaModos); });
    // i is captured by value, so that each connection keeps the index of its own field.
    for (int i = 0; i < dato::kCampos; ++i) {
        sText* campo = txtDato[size_t(i)];
        connect(campo, &sText::Modificado, this, [this, i] { CambioDato(i); });
        connect(campo, &sText::KeyPress, this, [this, i](int* tecla) { TeclaDato(i, tecla); });
        connect(campo, &sText::GotFocus, this, [this, i] {
            // The reference field shows the mode keys as help; entering any other field clears
            // that text.
            if (i != dato::kReferencia) controles::MuestraAyuda(QString());
            if (i == dato::kFecha)
                fechaRecordada_ =
                    txtDato[dato::kFecha]->text().trimmed().isEmpty() ? QDate() : txtDato[dato::kFecha]->Text().toDate();
        });
    }
    connect(cboTipo, &sText::Modificado, this, &VDfrmReciboSolPagoAlt::ValidaTipo);
    connect(txtImporteIVA, &sText::Modificado, this, &VDfrmReciboSolPagoAlt::ActualizaTotal);
    // Setting cancelar rejects the amount, and the reason is shown first.
    connect(txtImporteIVA, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (const auto m = RevisaImporteIva(txtImporteIVA->TextoSinFormato())) {
            Mensaje(*m, Icono::Informacion, windowTitle());
            *cancelar = true;
        }
    });
    ConectaEjercidoYModos();
    connect(cmdFacturas, &QPushButton::clicked, this, [this] { AbreFacturas(); });
    connect(cmdAceptarFac, &QPushButton::clicked, this, &VDfrmReciboSolPagoAlt::CierraFacturas);
    connect(fgFacturas, &catalogos::VistaRejilla::GanoFoco, this, [this] { eventosFacturas_->GanaFoco(); });
    connect(fgFacturas, &catalogos::VistaRejilla::PerdioFoco, this, [this] { eventosFacturas_->PierdeFoco(); });
    connect(cmdRetenciones, &QPushButton::clicked, this, [this] {
        // The button opens and closes the frame. The cursor and the focus move only when it opens
        // and has rows.
        fraRetenciones->setVisible(!fraRetenciones->isVisible());
        if (!fraRetenciones->isVisible() || retenciones_->Renglones() == 0) return;
        fraRetenciones->raise();
        retenciones_->PonCursor(0, 0);
        fgRetenciones->setFocus();
    });
}

void VDfrmReciboSolPagoAlt::AlActivarse(bool activa)
{
    if (!activa) return;
    if (Parametros().EMP_DBaseContableCta.trimmed().isEmpty()) {
        Mensaje(textos::kSinContabilidad, Icono::Critico, QStringLiteral("ERROR"));
        // The close waits for the event loop, so the window is not closed from inside the handling
        // of its own activation.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

// After a typed folio has loaded a receipt, decides whether it can be exercised: one line with a
// negative amount is enough to disable the box.
void VDfrmReciboSolPagoAlt::SaleFolio()
{
    if (!CargaFolioTecleado()) return;
    bool negativa = false;
    // The amounts end with Importe and Saldo, so Importe is the last column but one. A grid
    // without columns gives -2, and the loop condition then skips the search.
    const int importe = lineas_->Columnas() - 2;
    for (int fila = 0; importe >= 0 && fila < lineas_->Renglones(); ++fila)
        if (TextoAMoneda(lineas_->Celda(fila, importe)) < Moneda()) negativa = true;
    if (negativa)
        chkEjercer->setEnabled(false);
    else if (!lblActualizado->isVisibleTo(this))
        chkEjercer->setEnabled(true);
}

// Loads a receipt by folio or by reference; CambioDato passes folio 0 when it searches by
// reference. The return value comes from MuestraLeido.
bool VDfrmReciboSolPagoAlt::CargarRecibo(int32_t folio, const QString& referencia)
{
    PreparaCarga();
    EstatusRecibo.clear();
    // A loaded receipt ends the prior-period and initial-balance modes.
    modos_.modoAnterior = modos_.modoSaldosIniciales = false;
    modos_.lblAnterior = modos_.lblSaldos = false;
    modos_.contrasenaVisible = false;
    MuestraModos();
    bool ok = false;
    std::optional<Recibo> r;
    {
        // The hourglass lives only inside these braces, so it ends with the query and is gone
        // before MuestraLeido takes over.
        ui::RelojDeArena reloj;
        r = CargaRecibo(*con_, folio, referencia, ok);
    }
    return MuestraLeido(ok, r, !referencia.trimmed().isEmpty());
}

// Fills the window from a stored receipt and then locks it. The order matters: the type is set
// before the accounts it clears, the total after the sums that refresh it, and the copy kept for
// later saving or cancelling comes last.
void VDfrmReciboSolPagoAlt::MuestraRecibo(const Recibo& r)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    const CParametros& p = Parametros();
    txtDato[dato::kReferencia]->setText(r.referenciaAlt);
    ReparteNivelesEnCajas(r.cuentaProv, txtCtaProveedor, kTipoCuenta);
    lblCuentaProveedor->setCaption(r.cuentaProv.isEmpty() ? QString() : BuscaNombreCuenta(ctx.contable, r.cuentaProv));
    cboTipo->setSeleccion(r.tipo);
    // Called before the boxes below are filled, because it empties the VAT account and, for types
    // without one, the pending-expenses account.
    ValidaTipo();
    if (r.tipo == 2) {
        ReparteNivelesEnCajas(r.cuentaXComprobar, txtCtaGastosXComprobar, kTipoCuenta);
        lblGastosXComprobar->setCaption(r.cuentaXComprobar.isEmpty() ? QString() : BuscaNombreCuenta(ctx.contable, r.cuentaXComprobar));
    }
    if (p.PAR_SepararIVA) {
        ReparteNivelesEnCajas(r.cuentaIva, txtCtaIVA, kTipoCuenta);
        lblCuentaIVA->setCaption(r.cuentaIva.isEmpty() ? QString() : BuscaNombreCuenta(ctx.contable, r.cuentaIva));
        txtImporteIVA->setText(TextoCeldaNumero(r.importeIva));
    } else {
        txtImporteIVA->setText(0);
    }
    txtDato[dato::kUnidadResp]->setText(r.unidadResp);
    txtDato[dato::kConcepto]->setText(r.concepto);
    txtDato[dato::kNombre]->setText(r.nombre);
    txtDato[dato::kBeneficiario]->setText(r.beneficiario);
    txtDato[dato::kFecha]->setText(r.fecha);
    btnIMPRIMIR->setEnabled(true);
    EstatusRecibo = r.estatus;
    MuestraEjercidoYEstatus(r);
    // The type's name is looked up only when the receipt has a policy number; otherwise the label
    // is left as it was.
    if (r.poliza > 0)
        if (const std::optional<QString> nombre = compras::seguimiento::NombreTipoPoliza(ctx.contable, r.tipoPoliza))
            lblTipo->setCaption(*nombre);

    // The lines, their figures as stored.
    const ColumnasLineas& col = lineasCfg_.columnas;
    {
        catalogos::RejillaDatos::Lote lote(*lineas_);
        // Going down to 0 rows discards the previous receipt's cells. The new count leaves one
        // empty row after the last line and never falls below the usual size: with a minimum of
        // 10, 3 lines give 10 rows and 12 lines give 13.
        lineas_->PonRenglones(0);
        lineas_->PonRenglones(std::max(kRenglonesLineas, int(r.lineas.size()) + 1));
        for (int f = 0; f < int(r.lineas.size()); ++f) {
            // ExtraeNivel counts levels from 1 and the columns count from 0, hence n + 1 in the
            // calls below.
            const LineaRecibo& l = r.lineas[size_t(f)];
            for (int n = 0; n < col.nivelesCuenta; ++n)
                lineas_->PonCelda(f, n, l.cuenta.isEmpty() ? QString() : ExtraeNivel(l.cuenta, n + 1, kTipoCuenta));
            for (int n = 0; n < col.nivelesCCosto; ++n)
                lineas_->PonCelda(f, col.PrimeraCCosto() + n,
                                  l.ccosto.isEmpty() ? QString() : ExtraeNivel(l.ccosto, n + 1, kTipoCCosto));
            if (col.usaMetas) {
                // A goal or activity of 0 means that there is none, and the cell is left empty.
                lineas_->PonCelda(f, col.Meta(), l.meta ? QString::number(l.meta) : QString());
                lineas_->PonCelda(f, col.Actividad(), l.actividad ? QString::number(l.actividad) : QString());
            }
            // Same order as the amount columns, so that position k goes to the column Asignado() +
            // k.
            const Moneda cifras[] = {l.asignado, l.ejercido, l.comprometido, l.importe, l.saldo};
            for (int k = 0; k < 5; ++k) lineas_->PonCelda(f, col.Asignado() + k, TextoCifra(cifras[k]));
        }
        lineas_->PonCursor(0, 0);
    }
    // Retentions shown read-only, so what is printed and saved again sees them.
    {
        catalogos::RejillaDatos::Lote lote(*retenciones_);
        const int importe = retenciones_->Columnas() - 1;
        retenciones_->PonRenglones(0);
        retenciones_->PonRenglones(std::max(kRenglonesRetenciones, int(r.retenciones.size()) + 1));
        for (int f = 0; f < int(r.retenciones.size()) && importe > 0; ++f) {
            for (int n = 0; n < importe; ++n)
                retenciones_->PonCelda(f, n, ExtraeNivel(r.retenciones[size_t(f)].cuenta, n + 1, kTipoCuenta));
            retenciones_->PonCelda(f, importe,
                                   ImagenMoneda(r.retenciones[size_t(f)].importe,
                                                          QStringLiteral("#,###,###,##0.00")));
        }
    }
    if (eventosRetenciones_) eventosRetenciones_->SumaRetenciones();
    {
        catalogos::RejillaDatos::Lote lote(*facturas_);
        facturas_->PonRenglones(0);
        // At least one row even without invoices, but no spare row after the last one.
        facturas_->PonRenglones(std::max(1, int(r.facturas.size())));
        for (int f = 0; f < int(r.facturas.size()); ++f) {
            const RenglonFacturaRecibo celdas = RenglonDeFactura(r.facturas[size_t(f)]);
            for (int c = 0; c < kColumnasFacturaRecibo; ++c) facturas_->PonCelda(f, c, celdas[size_t(c)]);
        }
    }
    eventosFacturas_->SumaFacturas();
    // Worked out after the grids' sums, because MuestraTotalRetenciones also refreshes this label
    // through ActualizaTotal. If no net total is returned, the label is left blank instead of
    // showing a figure.
    const std::optional<Moneda> neto =
        TotalRetenciones(repo_, r.folio, r.lineas, p.PAR_SepararIVA ? r.importeIva : Moneda(), windowTitle());
    lblTOTAL->setCaption(neto ? TextoTotalRecibo(*neto) : QString());
    // The lock comes once everything is in place; ValidaTipo may have enabled the retentions
    // button on the way.
    HabilitaCaptura(false);
    versionCargada_ = r.version;
    // Kept as read. Guarda takes the lines of an already stored receipt from here, and
    // CancelaCargado and QuitaEjercido work from it too.
    reciboCargado_ = r;
}

// Cancels the receipt on screen. It needs a loaded receipt, since reciboCargado_ is read without a
// check.
ResultadoCancelacion VDfrmReciboSolPagoAlt::CancelaCargado()
{
    // Each line's figures read again, as leaving its account would: the reversing rows carry the
    // assigned budget as it stands now.
    ContextoSesion ctx;
    ctx.AbreContable();
    // Works on a copy, so that reciboCargado_ keeps the stored figures whatever the outcome.
    Recibo cancelado = *reciboCargado_;
    // Line f of the receipt is row f of the grid, because MuestraRecibo wrote them in that order;
    // the second bound covers a grid with fewer rows. The loop stops at the first line without an
    // account.
    for (int f = 0; f < int(cancelado.lineas.size()) && f < lineas_->Renglones() && eventosLineas_; ++f) {
        if (cancelado.lineas[size_t(f)].cuenta.isEmpty()) break;
        // If the figures cannot be worked out again, the line keeps its stored assigned amount.
        if (const std::optional<CifrasBase> base = eventosLineas_->RecalculaLinea(f))
            cancelado.lineas[size_t(f)].asignado = base->asignado;
    }
    return CancelaRecibo(ctx.contable, *con_, cancelado);
}

// Takes the path of a save in which only the exercised data changed. It gives both the earlier
// policy, type and date and those now on screen, so the difference is settled in
// QuitaEjercidoRecibo. Without a loaded receipt it does nothing.
void VDfrmReciboSolPagoAlt::QuitaEjercido(const PantallaRecibo& p, bool baja)
{
    if (!reciboCargado_) return;
    const Recibo& r = p.recibo;
    const QString texto = TextoBitacoraRecibo(r.folio, txtDato[dato::kReferencia]->text(), chkEjercer->isChecked(),
                                              baja, reciboCargado_->lineas, r.tipo);
    ContextoSesion ctx;
    ctx.AbreContable();
    const ResultadoQuitaEjercido q =
        QuitaEjercidoRecibo(ctx, *con_, *reciboCargado_, {PolizaAnterior, TipoPolAnterior, FechaEjercidoAnterior},
                            {r.poliza, r.tipoPoliza, r.fechaEjercido}, texto);
    // The outcomes are tested in this order: a message to show, nothing changed, a failure,
    // success. The first three leave the receipt on screen; only success goes on to a new one.
    if (q.mensaje) {
        Mensaje(*q.mensaje, Icono::Informacion, windowTitle());
        return;
    }
    if (q.sinCambio) return;
    if (!q.ok) {
        ReportaFalla(q.modificado);
        return;
    }
    Alta();
}

// Opens the invoices over the lines and disables the main frame, so the lines cannot be edited
// underneath until CierraFacturas.
void VDfrmReciboSolPagoAlt::AbreFacturas(int fila)
{
    fraPrincipal->setEnabled(false);
    // Placed before it is shown, because the window may have been resized while the frame was
    // hidden and resizeEvent skips a hidden frame.
    ColocaFacturas();
    fraFacturas->setVisible(true);
    fraFacturas->raise();
    // The requested row is brought into range: row 7 in a grid of 3 rows becomes row 2.
    if (facturas_->Renglones() > 0) facturas_->PonCursor(std::clamp(fila, 0, facturas_->Renglones() - 1), 0);
    fgFacturas->setFocus();
}

void VDfrmReciboSolPagoAlt::CierraFacturas()
{
    // Enabled first, since a disabled control cannot take the focus. The focus then moves to the
    // lines before the frame is hidden, so Qt does not have to choose where it goes.
    fraPrincipal->setEnabled(true);
    FG->setFocus();
    fraFacturas->setVisible(false);
}

void VDfrmReciboSolPagoAlt::ColocaFacturas()
{
    // Over the budget lines, as wide as the window allows.
    QRect r(marcoLineas_->mapTo(this, QPoint(0, 0)), marcoLineas_->size());
    // Leaves a margin of 4 pixels on both sides. QRect's right edge is inclusive: in a window 800
    // wide it stops at 795, and pixels 796 to 799 stay free.
    r.setLeft(std::max(4, r.left()));
    r.setRight(std::min(width() - 5, r.right()));
    fraFacturas->setGeometry(r);
}

void VDfrmReciboSolPagoAlt::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // No layout manages the invoices frame, so it has to follow the window by hand. The null test
    // covers a resize that arrives before the frame is made.
    if (fraFacturas && fraFacturas->isVisible()) ColocaFacturas();
}

void VDfrmReciboSolPagoAlt::closeEvent(QCloseEvent* e)
{
    if (preparada_ && !liberado_) {
        LiberaFolios();
        // Tells the destructor that the folios have already been released.
        liberado_ = true;
    }
    QWidget::closeEvent(e);
}

// Returns the window to an empty receipt, ready for typing: fields, grids, totals, modes and the
// copy of the loaded receipt. It sets visibility itself instead of relying on ValidaTipo to run
// when the type changes.
void VDfrmReciboSolPagoAlt::LimpiaPantalla()
{
    const CParametros& p = Parametros();
    for (int i = dato::kReferencia; i <= dato::kBeneficiario; ++i) {
        txtDato[size_t(i)]->clear();
        txtDato[size_t(i)]->setEnabled(true);
    }
    cboTipo->setEnabled(true);
    cboTipo->setSeleccion(kTipoNuevo);
    cmdRetenciones->setVisible(false);
    for (sText* c : txtCtaProveedor) {
        c->setEnabled(true);
        c->clear();
    }
    for (sText* c : txtCtaGastosXComprobar) {
        c->clear();
        c->setEnabled(true);
        c->setVisible(false);
    }
    for (sText* c : txtCtaIVA) {
        c->clear();
        c->setEnabled(true);
        c->setVisible(p.PAR_SepararIVA);
    }
    // The rows of boxes go with their boxes.
    txtCtaGastosXComprobar.first()->parentWidget()->setVisible(false);
    txtCtaIVA.first()->parentWidget()->setVisible(p.PAR_SepararIVA);
    lblTituloGastosXComprobar->setVisible(false);
    lblGastosXComprobar->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{lblTituloCuentaIVA, lblCuentaIVA, lblTituloImporteIVA, txtImporteIVA})
        w->setVisible(p.PAR_SepararIVA);
    txtImporteIVA->setText(0);
    for (sLabel* l : {lblCuentaProveedor, lblGastosXComprobar, lblCuentaIVA, lblTotalRet, lblTOTAL, lblCCosto, lblTipo,
                      lblCuenta, lblCuentaCentroCosto, lblMeta, lblActividad})
        l->clear();
    txtDato[dato::kNombre]->setText(QStringLiteral(" "));
    chkEjercer->setChecked(false);
    // The toggle empties and disables the exercised data only when the box changes.
    for (int i : {dato::kPoliza, dato::kTipoPoliza, dato::kFechaEjercido}) {
        txtDato[size_t(i)]->clear();
        txtDato[size_t(i)]->setEnabled(false);
    }

    const int columnas = lineas_->Columnas();
    // Going through 0 rows empties the cells. A grid still without columns is given no rows and no
    // cursor.
    lineas_->PonRenglones(0);
    lineas_->PonRenglones(columnas > 0 ? kRenglonesLineas : 0);
    if (columnas > 0) lineas_->PonCursor(0, 0);
    const int colRet = retenciones_->Columnas();
    retenciones_->PonRenglones(0);
    retenciones_->PonRenglones(colRet > 0 ? kRenglonesRetenciones : 0);
    if (colRet > 0) retenciones_->PonCursor(0, 0);
    lblCuentaRet->clear();
    facturas_->PonRenglones(0);
    facturas_->PonRenglones(1);
    facturas_->PonCursor(0, 0);
    eventosFacturas_->facturaLista = false;
    lblTotalFac->setCaption(QStringLiteral("0.00"));
    lblNombreDirectorio->clear();
    HabilitaCaptura(true);
    // Has to follow HabilitaCaptura, which enables a whole range of header fields.
    for (QWidget* w : std::initializer_list<QWidget*>{txtDato[6], txtDato[7], txtDato[8]}) w->setEnabled(false);

    BARRA->setUpGUARDAR(true);
    MuestraEstatus(nullptr);
    btnIMPRIMIR->setEnabled(false);
    CambioEjercido = Cancelando = ReciboNuevo = false;
    // Without this, a new receipt would be saved with the version, and possibly the lines, of the
    // one shown before.
    versionCargada_.reset();
    reciboCargado_.reset();
    modos_ = EstadoModos{};
    MuestraModos();
    BARRA->setUpBAJA(true);
}

// Opens or locks the header, the supplier and pending-expenses accounts and the cells of the lines
// and retentions grids. MuestraRecibo locks them, LimpiaPantalla opens them.
void VDfrmReciboSolPagoAlt::HabilitaCaptura(bool habilita)
{
    capturaHabilitada_ = habilita;
    for (int i = dato::kReferencia; i <= dato::kBeneficiario; ++i) txtDato[size_t(i)]->setEnabled(habilita);
    cboTipo->setEnabled(habilita);
    cmdRetenciones->setEnabled(habilita);
    for (sText* c : txtCtaProveedor) c->setEnabled(habilita);
    for (sText* c : txtCtaGastosXComprobar) c->setEnabled(habilita);
    // The lines grid stays enabled even when locked, so a stored receipt can still be scrolled and
    // walked through; blocking the columns is what prevents editing.
    FG->setEnabled(true);
    for (catalogos::RejillaDatos* r : {lineas_.get(), retenciones_.get()})
        for (int c = 0; c < r->Columnas(); ++c) r->BloqueaColumna(c, !habilita);
}

// Turns the mode keys of the reference field into an event for AplicaModos; other keys are
// ignored.
void VDfrmReciboSolPagoAlt::TeclaReferencia(int tecla)
{
    EventoModos evento;
    if (tecla == controles::kTeclaF9) {
        evento.tipo = TipoEventoModos::F9;
    } else if (tecla == controles::kTeclaF8) {
        evento.tipo = TipoEventoModos::F8;
    } else if (tecla == controles::kTeclaF7) {
        evento.tipo = TipoEventoModos::F7;
        // If no authorisation function is set, the answer is no. The event is sent in either case,
        // with the result in it.
        evento.autorizado = PideAutorizacion && PideAutorizacion(txtFolio->TextoSinFormato().trimmed());
    } else {
        return;
    }
    AplicaModos(evento);
}

// Shares the width left by the visible key columns equally among the five amounts. Runs when the
// grid is laid out and again each time it is resized.
void VDfrmReciboSolPagoAlt::AjustaAnchosLineas()
{
    if (!FG || lineas_->Columnas() == 0) return;
    const ColumnasLineas& col = lineasCfg_.columnas;
    int izquierda = 0;
    for (int c = 0; c < col.Asignado(); ++c)
        if (!FG->isColumnHidden(c)) izquierda += lineas_->Encabezado(c).anchoTwips;
    const int ancho = FG->viewport()->width() * ui::kTwipsPorPixel;
    // In twips, with 500 held back. A viewport of 12000 with 2500 of key columns gives (12000 -
    // 500 - 2500) / 5 = 1800 each; at 6000 it would be 600, so the minimum of 900 applies and the
    // grid scrolls.
    const int cada = std::max(900, (ancho - 500 - izquierda) / 5);
    for (int c = col.Asignado(); c <= col.Saldo(); ++c) FG->setColumnWidth(c, ui::Pixeles(cada));
}

bool VDfrmReciboSolPagoAlt::eventFilter(QObject* o, QEvent* e)
{
    // Does not return here: the view still has to handle its own resize.
    if (o == FG && e->type() == QEvent::Resize) AjustaAnchosLineas();
    // Returning true consumes F3, so the grid does not see it as well. The comparison is with the
    // current FG, which is the view installed by ConstruyeRejillas.
    if (o == FG && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3 && eventosLineas_) {
        eventosLineas_->BuscaCuenta();
        return true;
    }
    if (o == fgFacturas && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
        eventosFacturas_->TeclaEditor(114);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// The lines cannot be entered without a receipt date. With one, the cursor goes to the first
// column of the current row.
void VDfrmReciboSolPagoAlt::LineasGananFoco()
{
    if (txtDato[dato::kFecha]->text().trimmed().isEmpty()) {
        // The focus leaves first, so the message box gives it back to the date.
        txtDato[dato::kFecha]->setFocus();
        Mensaje(recibos::textos::kFechaPrimero, Icono::Informacion, windowTitle());
        return;
    }
    if (lineas_->Renglones() > 0) lineas_->PonCursor(lineas_->Fila(), 0);
}

// The month from 1 to 12, or 0 when the date is empty or not valid.
int VDfrmReciboSolPagoAlt::MesRecibo() const
{
    sText* fecha = txtDato[dato::kFecha];
    if (fecha->text().trimmed().isEmpty()) return 0;
    const QDate d = fecha->Text().toDate();
    return d.isValid() ? d.month() : 0;
}

// Taken from the label, so the label must be up to date before the receipt's total is summed
// again.
QString VDfrmReciboSolPagoAlt::TextoRetenciones() const { return lblTotalRet->text(); }

QString VDfrmReciboSolPagoAlt::TextoImporteIva() const { return txtImporteIVA->text(); }

// Each name is optional: one that is not set leaves its label alone, while one set to an empty
// text clears it.
void VDfrmReciboSolPagoAlt::MuestraNombresLinea(const DecisionMovimiento& d)
{
    const std::pair<const std::optional<QString>*, sLabel*> nombres[] = {
        {&d.lblCuentaCentroCosto, lblCuentaCentroCosto}, {&d.lblCuenta, lblCuenta}, {&d.lblCCosto, lblCCosto},
        {&d.lblMeta, lblMeta}, {&d.lblActividad, lblActividad}};
    for (const auto& [texto, etiqueta] : nombres)
        if (*texto) etiqueta->setCaption(**texto);
}

void VDfrmReciboSolPagoAlt::MuestraTotalRecibo(const QString& total) { lblTOTAL->setCaption(total); }

void VDfrmReciboSolPagoAlt::ActualizaTotal()
{
    // The event object does not exist until ConstruyeRejillas has run, and it never does if the
    // accounting connection failed; a change in the VAT amount must not depend on it.
    if (eventosLineas_) eventosLineas_->SumaTotal();
}

std::optional<QString> VDfrmReciboSolPagoAlt::BuscaCuentaLinea()
{
    ui::PeticionCuentas peticion;
    peticion.anchoClave = 30;
    peticion.modo = 2;
    peticion.tipoClave = 1;
    return ui::BuscaCuentaContable(this, peticion);
}

void VDfrmReciboSolPagoAlt::BuscaCuenta()
{
    if (eventosLineas_) eventosLineas_->BuscaCuenta();
}

void VDfrmReciboSolPagoAlt::FocoLineas() { FG->setFocus(); }

// Copies the screen into one structure, so that validation and saving work on the same values. It
// needs the grids' event objects, which Guarda checks before calling.
PantallaRecibo VDfrmReciboSolPagoAlt::LeePantalla() const
{
    ContextoSesion ctx;
    ctx.AbreContable();
    PantallaRecibo p;
    Recibo& r = p.recibo;
    const auto fecha = [this](int i) {
        sText* campo = txtDato[size_t(i)];
        return campo->text().trimmed().isEmpty() ? QDate() : campo->Text().toDate();
    };
    r.folio = FolioEnPantalla();
    r.unidadResp = txtDato[dato::kUnidadResp]->text();
    r.concepto = txtDato[dato::kConcepto]->text();
    r.nombre = txtDato[dato::kNombre]->text();
    r.beneficiario = txtDato[dato::kBeneficiario]->text();
    r.fecha = fecha(dato::kFecha);
    // True for an empty date and also for text that is not a date.
    p.fechaVacia = !r.fecha.isValid();
    r.poliza = TextoALargo(txtDato[dato::kPoliza]->TextoSinFormato().trimmed());
    r.tipoPoliza = txtDato[dato::kTipoPoliza]->text().trimmed();
    r.fechaEjercido = fecha(dato::kFechaEjercido);
    r.cuentaProv = ObtenCuentaDeNiveles(ctx.contable, txtCtaProveedor, kTipoCuenta).trimmed();
    r.cuentaXComprobar = ObtenCuentaDeNiveles(ctx.contable, txtCtaGastosXComprobar, kTipoCuenta).trimmed();
    r.cuentaIva = ObtenCuentaDeNiveles(ctx.contable, txtCtaIVA, kTipoCuenta).trimmed();
    r.tipo = TipoSeleccionado();
    r.importeIva = TextoAMoneda(txtImporteIVA->text());
    // The version read with the receipt goes back with it; a new receipt has none.
    r.version = versionCargada_;
    p.cfg = lineasCfg_;
    p.lineas = eventosLineas_->Renglones();
    // Every row is passed on, empty ones included.
    for (int f = 0; f < retenciones_->Renglones(); ++f) p.retenciones.push_back(retenciones_->Valores(f));
    p.facturas = eventosFacturas_->Facturas();
    // The total is read back from the label, so whatever MuestraTotalRecibo or MuestraRecibo last
    // put there is what gets validated.
    p.totalRecibo = TextoAMoneda(lblTOTAL->text());
    p.modos = modos_;
    p.capturaFacturas = Parametros().PAR_CapturaFacturas;
    p.separarIva = Parametros().PAR_SepararIVA;
    p.saldoEjercido = chkEjercer->isChecked();
    // The folio and the VAT amount also go as text, because the converted values no longer show
    // what was typed.
    p.textoFolio = txtFolio->TextoSinFormato();
    p.textoIva = txtImporteIVA->TextoSinFormato();
    return p;
}

// Takes the user to the field that stopped the save, opening the frame that holds it when it may
// be hidden. A negative row means that no particular row is at fault.
void VDfrmReciboSolPagoAlt::PonFocoChequeo(const ChequeoRecibo& c)
{
    switch (c.foco) {
    case FocoRecibo::Fecha: txtDato[dato::kFecha]->setFocus(); break;
    case FocoRecibo::CuentaProveedor: txtCtaProveedor.first()->setFocus(); break;
    case FocoRecibo::CuentaXComprobar: txtCtaGastosXComprobar.first()->setFocus(); break;
    case FocoRecibo::CuentaIva: txtCtaIVA.first()->setFocus(); break;
    case FocoRecibo::Retenciones:
        fraRetenciones->setVisible(true);
        if (c.fila >= 0) retenciones_->PonCursor(c.fila, 0);
        fgRetenciones->setFocus();
        break;
    case FocoRecibo::Lineas:
        if (c.fila >= 0) lineas_->PonCursor(c.fila, 0);
        FG->setFocus();
        break;
    // The row reported for invoices is one above the grid's own: 3 opens row 2, while 0 or -1
    // opens the first.
    case FocoRecibo::Facturas: AbreFacturas(std::max(0, c.fila - 1)); break;
    case FocoRecibo::Ejercer: chkEjercer->setFocus(); break;
    case FocoRecibo::Poliza: txtDato[dato::kPoliza]->setFocus(); break;
    case FocoRecibo::TipoPoliza: txtDato[dato::kTipoPoliza]->setFocus(); break;
    case FocoRecibo::FechaEjercido: txtDato[dato::kFechaEjercido]->setFocus(); break;
    case FocoRecibo::Folio: txtFolio->setFocus(); break;
    case FocoRecibo::ImporteIva: txtImporteIVA->setFocus(); break;
    case FocoRecibo::Ninguno: break;
    }
}

// Validates and saves what is on screen. When only the exercised data changed, it goes through
// QuitaEjercido and nothing else is stored.
void VDfrmReciboSolPagoAlt::Guarda()
{
    if (!eventosLineas_) return;
    const PantallaRecibo p = LeePantalla();
    ContextoSesion ctx;
    ctx.AbreContable();
    const BusquedasLineas busquedas = BusquedasLineas::DeSesion(ctx);
    bool autorizada = false;
    // Runs at most twice. The second pass happens after a negative amount has been authorised, and
    // it cannot ask again because autorizada is then true. It repeats the whole check, so other
    // errors still stop the save.
    for (;;) {
        const ChequeoRecibo c = ValidaRecibo(p, busquedas, autorizada);
        if (c.pideAutorizacion && !autorizada &&
            Pregunta(textos::kNegativo, windowTitle(), Botones::SiNo, Icono::Pregunta) == Respuesta::Si &&
            PideAutorizacion && PideAutorizacion(txtFolio->TextoSinFormato().trimmed())) {
            autorizada = true;
            continue;
        }
        if (c.ok) break;
        // Also reached when the authorisation is refused: the check is still not ok, so its
        // message, if it has one, is shown and the focus moved.
        if (c.mensaje) Mensaje(*c.mensaje, Icono::Informacion, c.titulo.isEmpty() ? windowTitle() : c.titulo);
        PonFocoChequeo(c);
        return;
    }
    // isVisibleTo asks whether the label would show if the window did, so the answer does not
    // depend on the window being on screen at that moment.
    const bool comprometido = lblComprometido->isVisibleTo(this);
    const bool baja = lblBaja->isVisibleTo(this);
    if (CambioEjercido) {
        QuitaEjercido(p, baja);
        return;
    }
    if (NoSeGuardaElMostrado(p.recibo.folio, p.recibo.fechaEjercido.isValid())) return;
    LiberaFolios();
    Recibo r = ReciboDePantalla(p, busquedas);
    r.negativaAutorizada = autorizada;
    const TipoRecibo* tipo = BuscaTipoRecibo(r.tipo);
    OpcionesGuardado o;
    // The committed mark on screen is what tells a stored receipt from a new one.
    o.nuevo = !comprometido;
    // A stored receipt keeps its lines: their ledger rows take them as stored, never as the grid
    // shows their figures (to the cent).
    if (!o.nuevo && reciboCargado_) r.lineas = reciboCargado_->lineas;
    o.anterior = modos_.modoAnterior;
    o.saldosIniciales = modos_.modoSaldosIniciales;
    // The budget is checked unless the no-validation mode is on or the type has a flexible budget.
    // A type that is not found counts as not flexible and is checked.
    o.validaPresupuesto = !modos_.modoNoValidar && !(tipo && tipo->presupuestoFlexible);
    o.referencia = txtDato[dato::kReferencia]->text();
    // Written after the lines may have been replaced by the stored ones, so the log text describes
    // what is really saved.
    o.textoBitacora = TextoBitacoraRecibo(r.folio, o.referencia, chkEjercer->isChecked(), baja, r.lineas, r.tipo);
    TerminaGuardado(GuardaRecibo(ctx, *con_, r, o), r.folio, textos::kNoEsSuficiente);
}

void VDfrmReciboSolPagoAlt::MuestraTotalFacturas(const QString& total) { lblTotalFac->setCaption(total); }

void VDfrmReciboSolPagoAlt::MuestraNombreDirectorio(const QString& nombre) { lblNombreDirectorio->setCaption(nombre); }

void VDfrmReciboSolPagoAlt::MuestraAyudaFactura(const QString& ayuda) { controles::MuestraAyuda(ayuda); }

std::optional<std::pair<QString, QString>> VDfrmReciboSolPagoAlt::BuscarDirectorio()
{
    const auto elegido = ui::BuscaDirectorioProveedores(this);
    // The focus returns to the invoices whether or not a supplier was chosen.
    fgFacturas->setFocus();
    return elegido;
}

void VDfrmReciboSolPagoAlt::MuestraCuentaRetencion(const QString& nombre) { lblCuentaRet->setCaption(nombre); }

// Retentions change the receipt's total, so it is summed again. The label is set first because
// TextoRetenciones reads it.
void VDfrmReciboSolPagoAlt::MuestraTotalRetenciones(const QString& total)
{
    lblTotalRet->setCaption(total);
    ActualizaTotal();
}

void VDfrmReciboSolPagoAlt::FocoRetenciones() { fgRetenciones->setFocus(); }

}  // namespace provexa::recibos
