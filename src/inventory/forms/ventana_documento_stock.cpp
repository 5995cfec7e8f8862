/*
 * Builds and wires the common part of a stock document window and keeps it in step with the
 * controller it owns. User input goes from the widgets to the controller, which answers with its
 * Mostrar and Foco signals; the window then rewrites its fields from the header, state and lines,
 * or moves the focus. The mostrando_ flag keeps the window's own writes and focus moves from being
 * taken for user input. A derived window calls Inicia, which prepares the controller and builds
 * the widgets; the document itself is opened on the first activation.
 */
#include "inventory/forms/ventana_documento_stock.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "catalogs/forms/vista_rejilla.h"
#include "inventory/forms/frm_otras_entradas_salidas.h"
#include "inventory/forms/partes_ventana_stock.h"
#include "inventory/movements/textos_oes.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::stock {

using controles::sLabel;
using controles::sText;
using ui::BotonBarra;
namespace txo = oes::textos;

VentanaDocumentoStock::VentanaDocumentoStock(const QString& nombre, const QString& titulo, int ayuda, QWidget* padre)
    : QWidget(padre)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    setProperty("HelpContextID", ayuda);
    // Qt deletes the window after an accepted close, so it must live on the heap and callers must
    // not keep using a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
}

// Child widgets are otherwise deleted by the QWidget destructor, which runs after the members,
// doc_ included, are gone; hence the explicit delete. A grid that was never created is null, and
// deleting null does nothing.
VentanaDocumentoStock::~VentanaDocumentoStock()
{
    // The grid's view goes before the document whose rows it shows.
    delete dtb;
    dtb = nullptr;
}

void VentanaDocumentoStock::PonDocumento(std::unique_ptr<ControlLineasMovimiento> doc)
{
    doc_ = std::move(doc);
    // The callback captures the window, which is fine while the controller stays owned by it.
    // Product searches started from the lines thus open over this window.
    doc_->buscaProducto = [this](bool numerico, const QString& texto) { return BuscaProducto(numerico, texto); };
}

void VentanaDocumentoStock::Inicia(std::unique_ptr<ControlLineasMovimiento> doc)
{
    // On failure the document is destroyed here and doc_ stays null, so Doc() must not be used;
    // Preparada() tells the two outcomes apart.
    if (!doc->Prepara()) return;
    PonDocumento(std::move(doc));
    Arma();
}

void VentanaDocumentoStock::PreparaCatalogo(ui::Localizar& dlg, bool numerico)
{
    dlg.FldTipoDB = false;
    dlg.FldCveMaxLen = 3;
    dlg.FldClasiF = numerico;
}

void VentanaDocumentoStock::PonCatalogoTipos(ui::Localizar& dlg) const
{
    const EncabezadoStock& e = Doc().EncabezadoDocumento();
    dlg.FldEnca = e.Entrada() ? QStringLiteral("Catálogo de ENTRADAS") : QStringLiteral("Catálogo de SALIDAS");
    dlg.DabaseName = QStringLiteral("INV_TipoEntradaSalida");
    dlg.FldName = QStringLiteral("TES_Descripcion");
    dlg.FldCve = QStringLiteral("TES_Clave");
    dlg.FldFiltro = QStringLiteral("TES_Tipo = ?");
    dlg.FldFiltroValores = {e.tipoES};
}

// The order matters: the wiring dereferences widgets that Construye creates, and Form_Activate
// ignores activations until preparada_ is set. Common connections are made before the window's
// own, so Qt runs them first when both listen to the same signal.
void VentanaDocumentoStock::Arma()
{
    Construye();
    ConectaComun();
    Conecta();
    preparada_ = true;
    Muestra();
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas,
                                                          [this](bool activa) {
                                                              if (activa) Form_Activate();
                                                          });
}

sLabel* VentanaDocumentoStock::Etiqueta(const QString& texto, const QString& nombre)
{
    auto* l = new sLabel(this, nombre);
    l->setCaption(texto);
    return l;
}

// The list in `campos` must include indices 0, 1, 2, 3, 6 and 7, because each is dereferenced
// below. Fields 1, 2 and 3 and name labels 1 and 2 get no cell here: the derived window places
// them in the returned grid.
QGridLayout* VentanaDocumentoStock::CreaEncabezado(QVBoxLayout* raiz, const QString& banner,
                                                   const std::vector<CampoVentana>& campos)
{
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(banner);
    raiz->addWidget(NewSkin1);
    for (const CampoVentana& c : campos) {
        auto* t = new sText(this, QStringLiteral("stxtCES(%1)").arg(c.indice), c.tipo);
        t->setHelp(QString::fromUtf8(c.ayuda));
        stxtCES[size_t(c.indice)] = t;
    }
    stxtCES[3]->setMaxLength(100);
    for (int i : {0, 1, 2, 6}) stxtCES[size_t(i)]->setMaximumWidth(80);
    stxtCES[7]->setMaximumWidth(110);
    for (int i = 0; i < 3; ++i) slblCES[size_t(i)] = Etiqueta(QString(), QStringLiteral("slblCES(%1)").arg(i));

    auto* marco = new controles::sFrame(QString(), this, QStringLiteral("Frame1"));
    auto* g = new QGridLayout(marco);
    g->addWidget(Etiqueta(QStringLiteral("Tipo de Movimiento:")), 0, 0);
    opcENTRADA = new QRadioButton(QStringLiteral("Entradas"), marco);
    opcENTRADA->setObjectName(QStringLiteral("opcENTRADA"));
    opcSALIDA = new QRadioButton(QStringLiteral("Salidas"), marco);
    opcSALIDA->setObjectName(QStringLiteral("opcSALIDA"));
    opcENTRADA->setChecked(true);
    auto* opciones = new QHBoxLayout;
    opciones->addWidget(opcENTRADA);
    opciones->addWidget(opcSALIDA);
    opciones->addStretch();
    g->addLayout(opciones, 0, 1, 1, 2);
    g->addWidget(Etiqueta(QStringLiteral("Folio:")), 0, 3);
    g->addWidget(stxtCES[6], 0, 4);
    slabel1 = Etiqueta(QStringLiteral("Tipo de Entrada:"), QStringLiteral("slabel1"));
    FilaClaveStock(g, 1, slabel1, stxtCES[0], slblCES[0]);
    g->addWidget(Etiqueta(QStringLiteral("Fecha:")), 1, 3);
    g->addWidget(stxtCES[7], 1, 4);
    g->setColumnStretch(2, 1);
    raiz->addWidget(marco);
    return g;
}

void VentanaDocumentoStock::CreaBanners(QGridLayout* g, int fila, int filas)
{
    const BannersVentanaStock b = CreaBannersVentanaStock(this);
    MensajeALTA = b.alta;
    MensajeACTUALIZADA = b.actualizada;
    MensajeBAJA = b.baja;
    auto* banners = new QVBoxLayout;
    for (sLabel* l : {MensajeALTA, MensajeACTUALIZADA, MensajeBAJA}) banners->addWidget(l);
    banners->addStretch();
    // Columns 3 and 4 are those of the folio and date, so the banners sit below them; `filas` is
    // the number of rows they span.
    g->addLayout(banners, fila, 3, filas, 2);
}

catalogos::VistaRejilla* VentanaDocumentoStock::CreaRejilla(catalogos::RejillaDatos& datos)
{
    dtb = new catalogos::VistaRejilla(datos, this);
    dtb->setObjectName(QStringLiteral("dtb"));
    dtb->AplicaColumnas();
    dtb->setToolTip(txo::kTooltipRejilla);
    // Key presses in the grid pass through this window's eventFilter first, which is how F2 and F3
    // reach the product search.
    dtb->installEventFilter(this);
    return dtb;
}

void VentanaDocumentoStock::CreaPie(QVBoxLayout* raiz)
{
    const PieVentanaStock p = CreaPieVentanaStock(this, raiz, QStringLiteral("Impimir"), 100);
    lblRenglones = p.renglones;
    lblTCant = p.cantidad;
    TOTAL = p.total;
    btnIMPRIMIR = p.imprimir;
    btnPROCESAR = p.procesar;
    BtnBarra1 = p.barra;
}

// Both callbacks are copied into the connections, so they may be temporaries. A false result from
// `valida` cancels the entry. While mostrando_ is set neither callback runs, though a change still
// refreshes the window, which shows whatever the controller kept or derived.
void VentanaDocumentoStock::ConectaCampo(sText* t, const std::function<bool(const QVariant&)>& valida,
                                         const std::function<void(const QVariant&)>& modificado)
{
    connect(t, &sText::Validar, this, [this, valida](const QVariant& valor, bool* cancelar) {
        if (!mostrando_ && !valida(valor)) *cancelar = true;
    });
    connect(t, &sText::Modificado, this, [this, modificado, t] {
        if (!mostrando_) modificado(t->Text());
        Muestra();
    });
}

void VentanaDocumentoStock::ConectaComun()
{
    ControlLineasMovimiento& d = *doc_;
    connect(&d, &ControlLineasMovimiento::Mostrar, this, [this] { Muestra(); });
    connect(&d, &ControlLineasMovimiento::Foco, this, [this](FocoStock f) { PonFocoEn(f); });
    connect(stxtCES[7], &sText::LostFocus, this, [this] {
        // Disabling a focused field also takes its focus away; the enabled check keeps that from
        // counting as the user leaving the date.
        if (!mostrando_ && stxtCES[7]->isEnabled()) doc_->SaleFecha();
    });
    connect(stxtCES[3], &sText::LostFocus, this, [this] {
        if (mostrando_ || !dtb->isEnabled()) return;
        // The cursor moves to the product column of the first row before the grid gets the focus,
        // because the focus handler colours the cursor's row at once.
        doc_->LineasDocumento().Datos().PonCursor(0, col_stock::kProducto);
        dtb->setFocus();
    });
    for (QRadioButton* o : {opcENTRADA, opcSALIDA})
        connect(o, &QRadioButton::clicked, this, [this, o] {
            if (!mostrando_) doc_->EligeTipo(o == opcENTRADA);
        });
    connect(dtb, &catalogos::VistaRejilla::GanoFoco, this, [this] {
        if (mostrando_) return;
        controles::MuestraAyuda(QString());
        doc_->LineasDocumento().Datos().PonColorRenglonCursor(QColor(0, 255, 0));
        // EntraRejilla returns a focus when the grid may not be entered yet, and the focus is sent
        // there. The grid then loses it, and the handler below puts the row's normal colour back.
        if (const auto falta = doc_->EntraRejilla()) PonFocoEn(*falta);
    });
    connect(dtb, &catalogos::VistaRejilla::PerdioFoco, this, [this] {
        doc_->LineasDocumento().Datos().PonColorRenglonCursor(dtb->palette().color(QPalette::Base));
    });

    // These actions are matched by position: new, other, save, delete, cancel, exit and, last,
    // navigation with the button pressed.
    ui::ConectaAcciones(BtnBarra1, this,
                        {[this] { doc_->Alta(); }, [this] { doc_->Otro(); }, [this] { GuardaConContexto(); },
                         [this] { doc_->Baja(); }, [this] { doc_->Cancelar(); }, [this] { close(); },
                         [this](BotonBarra b) { doc_->Navega(b); }});
    connect(btnPROCESAR, &ui::BotonMultiEstilo::Click, this, [this] {
        ContextoSesion ctx;
        if (doc_->UsaContable()) ctx.AbreContable();
        doc_->Procesar(ctx);
    });
    connect(btnIMPRIMIR, &ui::BotonMultiEstilo::Click, this, [this] {
        ContextoSesion ctx;
        if (doc_->UsaContable()) ctx.AbreContable();
        doc_->Imprime(ctx);
    });
}

void VentanaDocumentoStock::GuardaConContexto()
{
    // The save's context: the accounting connection open for its length when the kind reads it.
    ContextoSesion ctx;
    if (doc_->UsaContable()) ctx.AbreContable();
    doc_->Guardar(ctx);
}

void VentanaDocumentoStock::Form_Activate()
{
    if (activada_ || !preparada_) return;
    // Set before the document is opened, so another activation arriving meanwhile, such as after a
    // message box, does not start it again.
    activada_ = true;
    mostrando_ = true;
    // The activation's context: the accounting connection open only while it is read.
    bool abierta = false;
    {
        ContextoSesion ctx;
        if (doc_->UsaContable()) ctx.AbreContable();
        abierta = doc_->Activa(ctx);
    }
    mostrando_ = false;
    if (!abierta) {
        // The context has already gone out of scope here. Nothing may be shown after this, as
        // closing also marks the window for deletion.
        close();
        return;
    }
    Muestra();
}

void VentanaDocumentoStock::MuestraComun()
{
    const ControlLineasMovimiento& d = *doc_;
    const EncabezadoStock& e = d.EncabezadoDocumento();
    const EstadoDocumentoStock& s = d.estado;
    // Zero means no key or folio and is shown blank: folio 0 gives an empty field, folio 27 gives
    // 27.
    const auto numero = [](int n) { return n == 0 ? QVariant(QString()) : QVariant(n); };
    stxtCES[0]->setText(numero(e.tipo));
    stxtCES[1]->setText(numero(e.origen));
    stxtCES[2]->setText(numero(e.almacen));
    stxtCES[3]->setText(e.observaciones);
    stxtCES[6]->setText(numero(e.folio));
    stxtCES[7]->setText(e.fecha);
    slblCES[0]->setCaption(e.nombreTipo);
    slblCES[1]->setCaption(e.nombreOrigen);
    slblCES[2]->setCaption(e.nombreAlmacen);
    const bool entrada = e.Entrada();
    // For an exit the first call changes nothing, since Qt does not untick the checked button of
    // an exclusive group; the second call moves the tick.
    opcENTRADA->setChecked(entrada);
    opcSALIDA->setChecked(!entrada);
    slabel1->setCaption(entrada ? QStringLiteral("Tipo de Entrada:") : QStringLiteral("Tipo de Salida:"));
    const QString amarillo = QStringLiteral("background-color: yellow;");
    const QString gris = ui::EstiloSinFoco();
    opcENTRADA->setStyleSheet(entrada ? amarillo : gris);
    opcSALIDA->setStyleSheet(entrada ? gris : amarillo);
    MensajeALTA->setVisible(s.mensajeALTA);
    MensajeACTUALIZADA->setVisible(s.mensajeACTUALIZADA);
    MensajeBAJA->setVisible(s.mensajeBAJA);
    stxtCES[0]->setEnabled(s.tipo);
    stxtCES[3]->setEnabled(s.observaciones);
    stxtCES[7]->setEnabled(s.fecha);
    opcENTRADA->setEnabled(s.opciones);
    opcSALIDA->setEnabled(s.opciones);
    dtb->setEnabled(s.rejilla);
    btnIMPRIMIR->setEnabled(s.imprimir);
    BtnBarra1->MuestraEstado(s.barra);
    BtnBarra1->setBtnDEFAULT(s.barra.btnDEFAULT());
    LineasStock& l = doc_->LineasDocumento();
    lblRenglones->setCaption(QString::number(l.Renglones()));
    lblTCant->setCaption(l.TextoTotalCantidad());
    TOTAL->setCaption(l.TextoTotalImporte());
    // An empty help text leaves the current help line as it is.
    if (!d.ayuda.isEmpty()) controles::MuestraAyuda(d.ayuda);
}

void VentanaDocumentoStock::PonFocoEn(FocoStock foco)
{
    QWidget* w = nullptr;
    switch (foco) {
    case FocoStock::Folio: w = stxtCES[6]; break;
    case FocoStock::Fecha: w = stxtCES[7]; break;
    case FocoStock::Tipo: w = stxtCES[0]; break;
    case FocoStock::Rejilla: w = dtb; break;
    case FocoStock::Barra: w = BtnBarra1; break;
    default: w = CampoDeFoco(foco); break;
    }
    // A missing or disabled target leaves the focus where it was.
    if (w && w->isEnabled()) {
        // Qt can run the focus handlers inside setFocus, so the flag is raised to stop them from
        // checking the date or entering the grid again. The earlier value is restored instead of
        // false because Form_Activate may already have it raised.
        const bool antes = mostrando_;
        mostrando_ = true;
        w->setFocus();
        mostrando_ = antes;
    }
}

std::optional<QString> VentanaDocumentoStock::BuscaProducto(bool numerico, const QString& texto)
{
    std::optional<QString> codigo = oes::BuscaProductoMovimiento(this, numerico, texto);
    // The focus returns to the grid even when the search yields no code.
    dtb->setFocus();
    return codigo;
}

void VentanaDocumentoStock::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    AlCerrar();
    QWidget::closeEvent(e);
}

bool VentanaDocumentoStock::eventFilter(QObject* o, QEvent* e)
{
    if (o == dtb && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // The result of TeclaBusqueda decides whether the key stops here: true consumes it, false
        // lets the grid handle it. Other keys follow the normal path.
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_F3)
            return doc_->LineasDocumento().TeclaBusqueda(tecla == Qt::Key_F2 ? controles::kTeclaF2 : controles::kTeclaF3);
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace provexa::stock
