#include "inventory/forms/frm_devrequisiciones.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "budget/enlace_contable.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/parametros.h"
#include "inventory/devoluciones/textos_devrq.h"
#include "inventory/forms/frm_otras_entradas_salidas.h"
#include "inventory/movements/textos_oes.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::devrq {

using controles::sLabel;
using controles::sText;
using ui::BotonBarra;
namespace txo = oes::textos;

namespace {

constexpr int kF2DevRqForma = 113;
constexpr int kF3DevRqForma = 114;
constexpr int kAyudaDevRq = 1032;
const CampoDevRq kCamposDevRq[] = {CampoDevRq::Tipo, CampoDevRq::Observaciones, CampoDevRq::Folio, CampoDevRq::Fecha};

}  // namespace

frmDEVREQUISICIONES::frmDEVREQUISICIONES(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmDEVREQUISICIONES"));
    setWindowTitle(txo::kCaption);
    setProperty("HelpContextID", kAyudaDevRq);
    setAttribute(Qt::WA_DeleteOnClose);
    const std::optional<DisenoDevRq> diseno = DocumentoDevRq::DisenoDeSesion();
    if (!diseno) return;
    doc_ = std::make_unique<DocumentoDevRq>(gConexion, *diseno);
    if (!doc_->Prepara()) return;
    doc_->buscaProducto = [this](bool numerico, const QString& texto) { return BuscaProducto(numerico, texto); };
    Construye();
    Conecta();
    preparada_ = true;
    Muestra();
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas,
                                                          [this](bool activa) {
                                                              if (activa) Form_Activate();
                                                          });
}

frmDEVREQUISICIONES::~frmDEVREQUISICIONES()
{
    // The grid's view goes before the document whose rows it shows.
    delete dtb;
    dtb = nullptr;
}

void frmDEVREQUISICIONES::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos::kBanner);
    raiz->addWidget(NewSkin1);

    auto etiqueta = [this](const QString& texto, const QString& nombre = {}) {
        auto* l = new sLabel(this, nombre);
        l->setCaption(texto);
        return l;
    };
    const struct {
        int indice;
        int tipo;
        const char* ayuda;
    } campos[] = {
        {0, sText::Numero, ""},
        {1, sText::Numero,
         "Clave del Tipo de Origen/Destino:  de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."},
        {2, sText::Numero, "Clave del Almacén a Afectar: Numérico de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."},
        {3, sText::Texto, "Observaciones: Hasta 100 caracteres."},
        {6, sText::Numero, "Indique el folio de la DEVOLUCION"},
        {7, sText::Fecha, "Indique la fecha de la DEVOLUCION"},
    };
    for (const auto& c : campos) {
        auto* t = new sText(this, QStringLiteral("stxtCES(%1)").arg(c.indice), c.tipo);
        t->setHelp(QString::fromUtf8(c.ayuda));
        stxtCES[size_t(c.indice)] = t;
    }
    stxtCES[3]->setMaxLength(100);
    for (int i : {0, 1, 2, 6}) stxtCES[size_t(i)]->setMaximumWidth(80);
    stxtCES[7]->setMaximumWidth(110);
    for (int i = 0; i < 3; ++i) slblCES[size_t(i)] = etiqueta(QString(), QStringLiteral("slblCES(%1)").arg(i));
    txtFolREQUISICION = new sText(this, QStringLiteral("txtFolREQUISICION"), sText::Numero);
    txtFolREQUISICION->setHelp(QStringLiteral("Indique el folio de la REQUISICION de la que va a hacer la DEVOLUCION"));
    txtClaveDire = new sText(this, QStringLiteral("txtClaveDire"), sText::Numero);
    txtClaveDire->setHelp(QStringLiteral("Clave de la dirección de área, de 1 a 9999."));
    txtClaveDepa = new sText(this, QStringLiteral("txtClaveDepa"), sText::Numero);
    txtClaveDepa->setHelp(QStringLiteral("Clave del centro de costo, de 6 dígitos."));
    txtCuentaMAYOR = new sText(this, QStringLiteral("txtCuentaMAYOR"), sText::Numero);
    txtCuentaMAYOR->setHelp(QStringLiteral("Cuenta de mayor del catálogo de contabilidad, 4 posiciones."));
    if (doc_->diseno.enlace) txtCuentaMAYOR->setMaxLength(doc_->diseno.anchosCuenta.front());
    for (sText* t : {txtFolREQUISICION, txtClaveDire, txtClaveDepa, txtCuentaMAYOR}) t->setMaximumWidth(80);
    for (sText* t : {stxtCES[1], stxtCES[2], txtClaveDire, txtClaveDepa, txtCuentaMAYOR}) t->setEnabled(false);
    lblNomTitDire = etiqueta(QString(), QStringLiteral("lblNomTitDire"));
    lblNomTitDepa = etiqueta(QString(), QStringLiteral("lblNomTitDepa"));

    auto* marco = new controles::sFrame(QString(), this, QStringLiteral("Frame1"));
    auto* g = new QGridLayout(marco);
    g->addWidget(etiqueta(QStringLiteral("Tipo de Movimiento:")), 0, 0);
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
    g->addWidget(etiqueta(QStringLiteral("Folio:")), 0, 3);
    g->addWidget(stxtCES[6], 0, 4);
    slabel1 = etiqueta(QStringLiteral("Tipo de Entrada:"), QStringLiteral("slabel1"));
    g->addWidget(slabel1, 1, 0);
    g->addWidget(stxtCES[0], 1, 1);
    g->addWidget(slblCES[0], 1, 2);
    g->addWidget(etiqueta(QStringLiteral("Fecha:")), 1, 3);
    g->addWidget(stxtCES[7], 1, 4);
    g->addWidget(etiqueta(QStringLiteral("Requisición:")), 2, 0);
    g->addWidget(txtFolREQUISICION, 2, 1);
    g->addWidget(etiqueta(QStringLiteral("Clave de DESTINO")), 3, 0);
    g->addWidget(stxtCES[1], 3, 1);
    g->addWidget(slblCES[1], 3, 2);
    g->addWidget(etiqueta(QStringLiteral("A l m a c é n:")), 4, 0);
    g->addWidget(stxtCES[2], 4, 1);
    g->addWidget(slblCES[2], 4, 2);
    g->addWidget(etiqueta(QStringLiteral("Dirección:")), 5, 0);
    g->addWidget(txtClaveDire, 5, 1);
    g->addWidget(lblNomTitDire, 5, 2);
    g->addWidget(etiqueta(QStringLiteral("Departamento:")), 6, 0);
    g->addWidget(txtClaveDepa, 6, 1);
    g->addWidget(lblNomTitDepa, 6, 2);
    g->addWidget(etiqueta(QStringLiteral("Cuenta de Mayor:")), 7, 0);
    g->addWidget(txtCuentaMAYOR, 7, 1);
    auto* cajas = new QHBoxLayout;
    cajas->addWidget(etiqueta(QStringLiteral("Centro de Costos:")));
    for (size_t k = 0; k < doc_->encabezado.cajasCCosto.size(); ++k) {
        auto* t = new sText(this, QStringLiteral("txtCentrodeCostos(%1)").arg(k), sText::Texto);
        t->setHelp(QStringLiteral("Centro de Costos para aplicacion contable"));
        t->setReadOnly(true);
        t->setMaximumWidth(50);
        txtCentrodeCostos.push_back(t);
        cajas->addWidget(t);
    }
    cajas->addStretch();
    g->addLayout(cajas, 7, 2);
    g->addWidget(etiqueta(QStringLiteral("Observaciones:")), 8, 0);
    g->addWidget(stxtCES[3], 8, 1, 1, 4);
    g->setColumnStretch(2, 1);
    MensajeALTA = etiqueta(txo::kMensajeALTA, QStringLiteral("MensajeALTA"));
    MensajeACTUALIZADA = etiqueta(txo::kMensajeACTUALIZADA, QStringLiteral("MensajeACTUALIZADA"));
    MensajeBAJA = etiqueta(txo::kMensajeBAJA, QStringLiteral("MensajeBAJA"));
    auto* banners = new QVBoxLayout;
    for (sLabel* l : {MensajeALTA, MensajeACTUALIZADA, MensajeBAJA}) {
        l->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
        banners->addWidget(l);
    }
    banners->addStretch();
    g->addLayout(banners, 2, 3, 3, 2);
    raiz->addWidget(marco);

    dtb = new catalogos::VistaRejilla(doc_->datos, this);
    dtb->setObjectName(QStringLiteral("dtb"));
    dtb->AplicaColumnas();
    dtb->setToolTip(txo::kTooltipRejilla);
    dtb->installEventFilter(this);
    raiz->addWidget(dtb, 1);

    auto* pie = new QHBoxLayout;
    pie->addWidget(etiqueta(QStringLiteral("Renglones:")));
    lblRenglones = etiqueta(QStringLiteral("0"), QStringLiteral("lblRenglones"));
    pie->addWidget(lblRenglones);
    pie->addStretch();
    pie->addWidget(etiqueta(QStringLiteral("  T O T A L")));
    lblTCant = etiqueta(QString(), QStringLiteral("lblTCant(0)"));
    TOTAL = etiqueta(QString(), QStringLiteral("TOTAL"));
    for (sLabel* l : {lblTCant, TOTAL}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(100);
        pie->addWidget(l);
    }
    btnIMPRIMIR = new ui::BotonMultiEstilo(this);
    btnIMPRIMIR->setObjectName(QStringLiteral("btnIMPRIMIR"));
    btnIMPRIMIR->setCaption(QStringLiteral("Impimir"));
    btnPROCESAR = new ui::BotonMultiEstilo(this);
    btnPROCESAR->setObjectName(QStringLiteral("btnPROCESAR"));
    btnPROCESAR->setCaption(QStringLiteral("Procesar"));
    pie->addWidget(btnIMPRIMIR);
    pie->addWidget(btnPROCESAR);
    raiz->addLayout(pie);

    BtnBarra1 = new ui::BtnBarra(this);
    BtnBarra1->setObjectName(QStringLiteral("BtnBarra1"));
    raiz->addWidget(BtnBarra1);
    resize(980, 680);
}

void frmDEVREQUISICIONES::Conecta()
{
    DocumentoDevRq& d = *doc_;
    connect(&d, &DocumentoDevRq::Mostrar, this, [this] { Muestra(); });
    connect(&d, &DocumentoDevRq::Foco, this, [this](FocoDevRq f) { PonFocoEn(f); });

    const auto conectaCampo = [this](sText* t, CampoDevRq campo) {
        connect(t, &sText::Validar, this, [this, campo](const QVariant& valor, bool* cancelar) {
            if (!mostrando_ && !doc_->ValidaCampo(campo, valor)) *cancelar = true;
        });
        connect(t, &sText::Modificado, this, [this, campo, t] {
            if (!mostrando_) doc_->Modificado(campo, t->Text());
            Muestra();
        });
    };
    for (CampoDevRq campo : kCamposDevRq) conectaCampo(stxtCES[size_t(campo)], campo);
    conectaCampo(txtFolREQUISICION, CampoDevRq::Requisicion);
    connect(stxtCES[0], &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == kF2DevRqForma || *tecla == kF3DevRqForma) {
            const bool numerico = *tecla == kF3DevRqForma;
            *tecla = 0;
            BuscaTipo(numerico);
        }
    });
    connect(stxtCES[7], &sText::LostFocus, this, [this] {
        if (!mostrando_ && stxtCES[7]->isEnabled()) doc_->SaleFecha();
    });
    connect(stxtCES[3], &sText::LostFocus, this, [this] {
        if (mostrando_ || !dtb->isEnabled()) return;
        doc_->datos.PonCursor(0, col::kProducto);
        dtb->setFocus();
    });
    for (QRadioButton* o : {opcENTRADA, opcSALIDA})
        connect(o, &QRadioButton::clicked, this, [this, o] {
            if (!mostrando_) doc_->EligeTipo(o == opcENTRADA);
        });
    connect(dtb, &catalogos::VistaRejilla::GanoFoco, this, [this] {
        if (mostrando_) return;
        controles::MuestraAyuda(QString());
        doc_->datos.PonColorRenglonCursor(QColor(0, 255, 0));
        if (const auto falta = doc_->EntraRejilla()) PonFocoEn(*falta);
    });
    connect(dtb, &catalogos::VistaRejilla::PerdioFoco, this,
            [this] { doc_->datos.PonColorRenglonCursor(dtb->palette().color(QPalette::Base)); });

    connect(BtnBarra1, &ui::BtnBarra::btnALTAClick, this, [this] { doc_->Alta(); });
    connect(BtnBarra1, &ui::BtnBarra::btnOTROClick, this, [this] { doc_->Otro(); });
    connect(BtnBarra1, &ui::BtnBarra::btnINICIOClick, this, [this] { doc_->Navega(BotonBarra::Inicio); });
    connect(BtnBarra1, &ui::BtnBarra::btnANTERIORClick, this, [this] { doc_->Navega(BotonBarra::Anterior); });
    connect(BtnBarra1, &ui::BtnBarra::btnSIGUIENTEClick, this, [this] { doc_->Navega(BotonBarra::Siguiente); });
    connect(BtnBarra1, &ui::BtnBarra::btnFINClick, this, [this] { doc_->Navega(BotonBarra::Fin); });
    connect(BtnBarra1, &ui::BtnBarra::btnGUARDARClick, this, [this] { doc_->Guardar(); });
    connect(BtnBarra1, &ui::BtnBarra::btnBAJAClick, this, [this] { doc_->Baja(); });
    connect(BtnBarra1, &ui::BtnBarra::btnCANCELARClick, this, [this] { doc_->Cancelar(); });
    connect(BtnBarra1, &ui::BtnBarra::btnCERRARClick, this, [this] { close(); });
    connect(btnPROCESAR, &ui::BotonMultiEstilo::Click, this, [this] { doc_->Procesar(); });
    connect(btnIMPRIMIR, &ui::BotonMultiEstilo::Click, this, [this] { doc_->Imprime(); });
}

void frmDEVREQUISICIONES::Form_Activate()
{
    if (activada_ || !preparada_) return;
    activada_ = true;
    mostrando_ = true;
    const bool abierta = doc_->Activa();
    mostrando_ = false;
    if (!abierta) {
        close();
        return;
    }
    Muestra();
}

void frmDEVREQUISICIONES::Muestra()
{
    if (!preparada_) return;
    const DocumentoDevRq& d = *doc_;
    const EncabezadoDevRq& e = d.encabezado;
    const oes::EstadoOES& s = d.estado;
    const bool antes = mostrando_;
    mostrando_ = true;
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
    txtFolREQUISICION->setText(numero(e.folioRequisicion));
    txtClaveDire->setText(numero(e.direccion));
    txtClaveDepa->setText(numero(e.departamento));
    txtCuentaMAYOR->setText(numero(e.cuentaMayor));
    lblNomTitDire->setCaption(e.nombreDireccion);
    lblNomTitDepa->setCaption(e.nombreDepartamento);
    for (size_t k = 0; k < txtCentrodeCostos.size(); ++k) txtCentrodeCostos[k]->setText(e.cajasCCosto.value(qsizetype(k)));
    const bool entrada = e.Entrada();
    opcENTRADA->setChecked(entrada);
    opcSALIDA->setChecked(!entrada);
    slabel1->setCaption(entrada ? QStringLiteral("Tipo de Entrada:") : QStringLiteral("Tipo de Salida:"));
    const QString amarillo = QStringLiteral("background-color: yellow;");
    const QString gris = QStringLiteral("background-color: rgb(245, 245, 245);");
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
    for (BotonBarra k : {BotonBarra::Alta, BotonBarra::Baja, BotonBarra::Cambio, BotonBarra::Inicio, BotonBarra::Anterior,
                         BotonBarra::Siguiente, BotonBarra::Fin, BotonBarra::Localizar, BotonBarra::Otro,
                         BotonBarra::Guardar, BotonBarra::Cerrar})
        BtnBarra1->EscribeUp(k, s.barra.up(k));
    BtnBarra1->setViCANCELAR(s.barra.viCANCELAR());
    BtnBarra1->setBtnDEFAULT(s.barra.btnDEFAULT());
    lblRenglones->setCaption(QString::number(d.lineas.Renglones()));
    lblTCant->setCaption(d.lineas.TextoTotalCantidad());
    TOTAL->setCaption(d.lineas.TextoTotalImporte());
    if (!d.ayuda.isEmpty()) controles::MuestraAyuda(d.ayuda);
    mostrando_ = antes;
}

void frmDEVREQUISICIONES::PonFocoEn(FocoDevRq foco)
{
    QWidget* w = nullptr;
    switch (foco) {
    case FocoDevRq::Folio: w = stxtCES[6]; break;
    case FocoDevRq::Fecha: w = stxtCES[7]; break;
    case FocoDevRq::Tipo: w = stxtCES[0]; break;
    case FocoDevRq::Requisicion: w = txtFolREQUISICION; break;
    case FocoDevRq::Rejilla: w = dtb; break;
    case FocoDevRq::Barra: w = BtnBarra1; break;
    default: break;  // origin and warehouse come with the requisition
    }
    if (w && w->isEnabled()) {
        const bool antes = mostrando_;
        mostrando_ = true;
        w->setFocus();
        mostrando_ = antes;
    }
}

void frmDEVREQUISICIONES::BuscaTipo(bool numerico)
{
    ui::Localizar dlg(this);
    dlg.FldTipoDB = false;
    dlg.FldCveMaxLen = 3;
    dlg.FldClasiF = numerico;
    const bool entrada = doc_->encabezado.Entrada();
    dlg.FldEnca = entrada ? QStringLiteral("Catálogo de ENTRADAS") : QStringLiteral("Catálogo de SALIDAS");
    dlg.DabaseName = QStringLiteral("INV_TipoEntradaSalida");
    dlg.FldName = QStringLiteral("TES_Descripcion");
    dlg.FldCve = QStringLiteral("TES_Clave");
    dlg.FldFiltro = QStringLiteral("TES_Tipo = ?");
    dlg.FldFiltroValores = {doc_->encabezado.tipoES};
    dlg.CodigoSalida = 0;
    dlg.exec();
    const int clave = dlg.CodigoSalida.toInt();
    if (clave > 0 && doc_->ValidaCampo(CampoDevRq::Tipo, clave)) {
        doc_->Modificado(CampoDevRq::Tipo, clave);
        Muestra();
    }
    stxtCES[0]->setFocus();
}

std::optional<QString> frmDEVREQUISICIONES::BuscaProducto(bool numerico, const QString& texto)
{
    std::optional<QString> codigo = oes::BuscaProductoMovimiento(this, numerico, texto);
    dtb->setFocus();
    return codigo;
}

void frmDEVREQUISICIONES::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    CierraConexionContable();
    QWidget::closeEvent(e);
}

bool frmDEVREQUISICIONES::eventFilter(QObject* o, QEvent* e)
{
    if (o == dtb && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_F3)
            return doc_->lineas.TeclaBusqueda(tecla == Qt::Key_F2 ? kF2DevRqForma : kF3DevRqForma);
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace provexa::devrq
