/*
 * Captures a physical inventory count: a header of four fields, a grid of lines and a toolbar, all
 * working on one DocumentoConteo. Field handlers write what is typed into the document and toolbar
 * actions call its methods; the document answers with its Mostrar and Foco signals, which repaint
 * the window or move the focus. The flag mostrando_ separates the window's own writing from the
 * user's typing. The document must be prepared before the controls are built, and they must exist
 * before anything is connected.
 */
#include "inventory/forms/cap_inv_fisico.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/teclas.h"
#include "inventory/forms/partes_ventana_stock.h"
#include "inventory/forms/rejilla_conteo.h"
#include "inventory/movements/catalogos_movimientos.h"
#include "inventory/physical/impresion_conteo.h"
#include "inventory/physical/textos_conteo.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::conteo {

using controles::sButton;
using controles::sLabel;
using controles::sText;
using ui::BotonBarra;

namespace {

// Thousands commas are removed before converting: "1,250" gives 1250. An empty field or text that
// is no integer gives 0.
int NumeroDeCampo(const sText* t) { return t->TextoSinFormato().trimmed().remove(QLatin1Char(',')).toInt(); }

}  // namespace

CapInvFisico::CapInvFisico(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("CapInvFisico"));
    setWindowTitle(textos::kTituloForma);
    setAttribute(Qt::WA_DeleteOnClose);
    const ContextoSesion ctx;
    doc_ = std::make_unique<DocumentoConteo>(ctx);
    // When the document cannot be prepared, no controls are built and nothing is connected.
    // preparada_ is then not set here, and Form_Activate relies on it to do nothing.
    if (!doc_->Prepara()) return;
    Construye();
    Conecta();
    preparada_ = true;
    // Created last, so an activation finds the controls built and connected.
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas,
                                                          [this](bool activa) {
                                                              if (activa) Form_Activate();
                                                          });
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// requires.
CapInvFisico::~CapInvFisico() = default;

void CapInvFisico::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos::kTituloForma);
    raiz->addWidget(NewSkin1);

    auto* marco = new controles::sFrame(QStringLiteral("Datos del Inventario Físico"), this, QStringLiteral("Frame1"));
    auto* g = new QGridLayout(marco);
    // Types and help texts follow the index in rtxtbox1: 0 folio, 1 date, 2 warehouse, 3
    // observations. The handlers, Muestra and PonFocoEn use the same numbers.
    const int tipos[] = {sText::Numero, sText::Fecha, sText::Numero, sText::Texto};
    const QString ayudas[] = {textos::kAyudaFolio, textos::kAyudaFecha, textos::kAyudaAlmacen, textos::kAyudaObservaciones};
    for (int i = 0; i < 4; ++i)
        rtxtbox1[size_t(i)] = ui::Campo(marco, QStringLiteral("rtxtbox1(%1)").arg(i), tipos[i], ayudas[i]);
    rtxtbox1[0]->setMaximumWidth(90);
    rtxtbox1[1]->setMaximumWidth(110);
    rtxtbox1[2]->setMaximumWidth(60);
    rtxtbox1[3]->setMaxLength(100);
    slblALM_Descripcion = ui::Etiqueta(marco, QStringLiteral("slblALM_Descripcion"));
    const QString rojo = QStringLiteral("color: #C00000; font-weight: bold;");
    MensajeALTA = ui::Etiqueta(marco, QStringLiteral("MensajeALTA"), textos::kBannerAlta);
    MensajeBaja = ui::Etiqueta(marco, QStringLiteral("MensajeBaja"), textos::kBannerBaja);
    MensajeACTUALIZADA = ui::Etiqueta(marco, QStringLiteral("MensajeACTUALIZADA"), textos::kBannerActualizada);
    for (sLabel* l : {MensajeALTA, MensajeBaja, MensajeACTUALIZADA}) l->setStyleSheet(rojo);
    g->addWidget(ui::Etiqueta(marco, QStringLiteral("Label1(0)"), QStringLiteral("Folio")), 0, 0);
    g->addWidget(rtxtbox1[0], 0, 1);
    auto* banners = new QHBoxLayout;
    // The three banners share one row, and Muestra decides which are visible from the document's
    // state.
    for (sLabel* l : {MensajeALTA, MensajeBaja, MensajeACTUALIZADA}) banners->addWidget(l);
    banners->addStretch();
    g->addLayout(banners, 0, 2);
    g->addWidget(ui::Etiqueta(marco, QStringLiteral("Label1(1)"), QStringLiteral("Fecha")), 1, 0);
    g->addWidget(rtxtbox1[1], 1, 1);
    stock::FilaClaveStock(g, 2, ui::Etiqueta(marco, QStringLiteral("Label1(2)"), QStringLiteral("Almacén")),
                          rtxtbox1[2], slblALM_Descripcion);
    g->addWidget(ui::Etiqueta(marco, QStringLiteral("Label1(3)"), QStringLiteral("Observaciones")), 3, 0);
    g->addWidget(rtxtbox1[3], 3, 1, 1, 2);
    g->setColumnStretch(2, 1);
    raiz->addWidget(marco);

    auto* lineas = new controles::sFrame(QStringLiteral("Datos de los productos"), this, QStringLiteral("Frame2"));
    auto* v = new QVBoxLayout(lineas);
    // The grid is given the document itself, not a copy, so doc_ must exist before Construye runs.
    FG = new RejillaConteo(*doc_, lineas);
    v->addWidget(FG);
    auto* pie = new QHBoxLayout;
    auto* renglones = new sLabel(lineas, QStringLiteral("Label2"));
    renglones->setCaption(QStringLiteral("Renglones:"));
    TotalReg = new sLabel(lineas, QStringLiteral("TotalReg"));
    pie->addWidget(renglones);
    pie->addWidget(TotalReg);
    pie->addStretch();
    btnIMPRIMIR = new sButton(QStringLiteral("Imprimir"), lineas, QStringLiteral("btnIMPRIMIR"));
    pie->addWidget(btnIMPRIMIR);
    v->addLayout(pie);
    raiz->addWidget(lineas, 1);

    BtnBarra1 = new ui::BtnBarra(this);
    BtnBarra1->setObjectName(QStringLiteral("BtnBarra1"));
    raiz->addWidget(BtnBarra1);
    resize(860, 560);
}

void CapInvFisico::Conecta()
{
    DocumentoConteo& d = *doc_;
    connect(&d, &DocumentoConteo::Mostrar, this, [this] { Muestra(); });
    connect(&d, &DocumentoConteo::Foco, this, [this](FocoConteo f) { PonFocoEn(f); });

    // Header fields.
    connect(rtxtbox1[0], &sText::Validar, this, [this](const QVariant& valor, bool* cancelar) {
        // Folio 0 stands for none, so the field refuses it when typed. Muestra may still blank the
        // field, because the check is off while it writes.
        if (!mostrando_ && int(valor.toDouble()) == 0) *cancelar = true;
    });
    connect(rtxtbox1[0], &sText::Modificado, this, [this] {
        // A new folio typed by the user makes the document look it up.
        if (!mostrando_) doc_->BuscaFolio(NumeroDeCampo(rtxtbox1[0]));
    });
    connect(rtxtbox1[1], &sText::Validar, this, [this](const QVariant& valor, bool* cancelar) {
        if (mostrando_) return;
        const QDate f = valor.toDate();
        // The same limit as in the listing windows: an invalid date or one before 1900 keeps the
        // user in the field.
        if (!f.isValid() || f.year() < 1900) *cancelar = true;
    });
    connect(rtxtbox1[1], &sText::Modificado, this, [this] {
        if (mostrando_) return;
        doc_->encabezado.fecha = rtxtbox1[1]->Text().toDate();
        // The document is told of the change first, because the toolbar painted next is drawn from
        // its state.
        doc_->EncabezadoCambiado();
        MuestraBarra();
    });
    connect(rtxtbox1[2], &sText::Validar, this, [this](const QVariant& valor, bool* cancelar) {
        if (mostrando_) return;
        // A refused warehouse also clears the name beside the field, so the old name is not read
        // as belonging to the new key.
        if (!doc_->ValidaAlmacen(int(valor.toDouble()))) {
            *cancelar = true;
            slblALM_Descripcion->setCaption(QString());
        }
    });
    connect(rtxtbox1[2], &sText::Modificado, this, [this] {
        if (mostrando_) return;
        const int clave = NumeroDeCampo(rtxtbox1[2]);
        // A key the document already holds is not looked up again. One that is refused leaves the
        // header with warehouse 0, so an unknown key never stays in it.
        if (clave != doc_->encabezado.almacen && !doc_->ValidaAlmacen(clave)) doc_->encabezado.almacen = 0;
        slblALM_Descripcion->setCaption(doc_->encabezado.nombreAlmacen);
        doc_->EncabezadoCambiado();
        MuestraBarra();
    });
    connect(rtxtbox1[2], &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == controles::kTeclaF2 || *tecla == controles::kTeclaF3) {
            // F2 and F3 open the same catalogue and differ only in this argument: true for F3,
            // false for F2. The key is set to 0 so the field does not handle it as well.
            const bool porClave = *tecla == controles::kTeclaF3;
            *tecla = 0;
            BuscaAlmacen(porClave);
        }
    });
    connect(rtxtbox1[3], &sText::Modificado, this, [this] {
        if (mostrando_) return;
        doc_->encabezado.observaciones = rtxtbox1[3]->TextoSinFormato();
        doc_->EncabezadoCambiado();
        MuestraBarra();
    });
    // Clicking the date, warehouse or observations has the document check its header, since the
    // mouse can skip the order of the fields. The folio is left out.
    for (int i = 1; i <= 3; ++i)
        connect(rtxtbox1[size_t(i)], &sText::MouseDown, this, [this](int, int, int, int) {
            doc_->ValidaEncabezado();
            MuestraBarra();
        });

    // The grid.
    connect(FG->Modelo(), &ModeloRejillaConteo::Revisada, this, [this](const EfectoConteo&) { Muestra(); });
    connect(FG, &RejillaConteo::EncabezadoIncompleto, this, [this](FocoConteo f) { PonFocoEn(f); });
    connect(FG, &RejillaConteo::ABarra, this, [this] {
        // On leaving the grid for the toolbar, the default button is Guardar while a count is
        // being edited and Otro when it is not.
        BtnBarra1->setBtnDEFAULT(doc_->estado.Edicion() ? int(BotonBarra::Guardar) : int(BotonBarra::Otro));
    });

    // The toolbar.
    ui::ConectaAcciones(BtnBarra1, this,
                        {[this] { doc_->Alta(); }, [this] { doc_->Otro(); }, [this] { doc_->Guarda(); },
                         [this] { doc_->Baja(); }, [this] { doc_->Cancelar(); }, [this] { close(); },
                         [this](BotonBarra b) { doc_->Navega(b); }});
    connect(btnIMPRIMIR, &sButton::clicked, this, [this] { Imprime(); });
}

void CapInvFisico::Form_Activate()
{
    if (activada_ || !preparada_) return;
    // Activation can happen many times, but the opening work is done once. The flag is set first,
    // so an activation arriving while the steps below run returns at once.
    activada_ = true;
    // Without the catalogues this check asks for, the window closes before the document is opened.
    if (!oes::RevisaCatalogosMovimientos(doc_->Conexion(), false)) {
        close();
        return;
    }
    mostrando_ = true;
    doc_->Abre();
    mostrando_ = false;
    // Paints what Abre left, without depending on a Mostrar signal having come from it.
    Muestra();
}

void CapInvFisico::Imprime()
{
    controles::MuestraAyuda(QString());
    ImprimeConteo(*doc_, gImpresora);
    // ImprimeConteo is handed the document itself, so the window is repainted to show any change
    // made to it.
    Muestra();
}

void CapInvFisico::Muestra()
{
    const DocumentoConteo& d = *doc_;
    const EstadoConteo& e = d.estado;
    // Writing to a field can raise the same signals as typing. Without the flag, showing the folio
    // could start BuscaFolio, and showing the date could mark the header as changed.
    mostrando_ = true;
    // A folio or warehouse of 0 is shown as an empty field: 0 gives a blank, 25 gives 25.
    rtxtbox1[0]->setText(d.encabezado.folio == 0 ? QVariant(QString()) : QVariant(d.encabezado.folio));
    rtxtbox1[1]->setText(d.encabezado.fecha);
    rtxtbox1[2]->setText(d.encabezado.almacen == 0 ? QVariant(QString()) : QVariant(d.encabezado.almacen));
    rtxtbox1[3]->setText(d.encabezado.observaciones);
    slblALM_Descripcion->setCaption(d.encabezado.nombreAlmacen);
    mostrando_ = false;
    MensajeALTA->setVisible(e.mensajeALTA);
    MensajeBaja->setVisible(e.mensajeBAJA);
    MensajeACTUALIZADA->setVisible(e.mensajeACTUALIZADA);
    // A stored count's header stays as it was saved: date, warehouse and observations close
    // together, as a stock document's type and date do.
    for (int i = 1; i <= 3; ++i) rtxtbox1[size_t(i)]->setEnabled(e.fecha);
    TotalReg->setCaption(QString::number(d.lineas.Total()));
    btnIMPRIMIR->setEnabled(e.imprimir);
    // The grid's model is refreshed too, since lines may have been loaded or removed in the
    // document since the last painting.
    FG->Modelo()->Refresca();
    MuestraBarra();
}

void CapInvFisico::MuestraBarra()
{
    // Header handlers call this instead of Muestra, so the toolbar follows the state without
    // rewriting the field the user is in.
    BtnBarra1->MuestraEstado(doc_->estado.barra);
}

void CapInvFisico::PonFocoEn(FocoConteo foco)
{
    QWidget* w = nullptr;
    // The switch has no default, so the compiler can warn when a new FocoConteo value is not
    // handled.
    switch (foco) {
    case FocoConteo::Folio: w = rtxtbox1[0]; break;
    case FocoConteo::Fecha: w = rtxtbox1[1]; break;
    case FocoConteo::Almacen: w = rtxtbox1[2]; break;
    case FocoConteo::Rejilla: w = FG; break;
    case FocoConteo::Barra: w = BtnBarra1; break;
    case FocoConteo::Tipo:
    case FocoConteo::Origen:
    case FocoConteo::Requisicion: break;  // a count's header has none of these
    }
    // A disabled target, such as the date of a stored count, is skipped and the focus stays where
    // it was.
    if (w && w->isEnabled()) w->setFocus();
}

void CapInvFisico::BuscaAlmacen(bool porClave)
{
    // Leaving the catalogue without choosing gives no value, and the header is left as it was.
    if (const auto a = stock::EligeAlmacenStock(this, textos::kCatalogoAlmacenes, 3, porClave)) {
        rtxtbox1[2]->setText(a->clave);
        // Key and name are put in the header after the field is written, so the chosen pair stands
        // even if setText has already run the Modificado handler.
        doc_->encabezado.almacen = a->clave;
        doc_->encabezado.nombreAlmacen = a->nombre;
        slblALM_Descripcion->setCaption(a->nombre);
        doc_->EncabezadoCambiado();
        MuestraBarra();
    }
    // The focus returns to the warehouse field whether or not one was chosen.
    rtxtbox1[2]->setFocus();
}

void CapInvFisico::closeEvent(QCloseEvent* e)
{
    // The help text is set through a free function and not owned by this window, so it is emptied
    // before the window goes.
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa::conteo
