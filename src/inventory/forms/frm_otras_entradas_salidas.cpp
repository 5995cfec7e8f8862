#include "inventory/forms/frm_otras_entradas_salidas.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalogs/forms/vista_rejilla.h"
#include "core/parametros.h"
#include "inventory/movements/textos_oes.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::oes {

using controles::sLabel;
using controles::sText;
using ui::BotonBarra;

namespace {

constexpr int kF2 = 113;
constexpr int kF3 = 114;
constexpr int kAyudaOES = 1033;
const CampoOES kCampos[] = {CampoOES::Tipo, CampoOES::Origen, CampoOES::Almacen, CampoOES::Observaciones,
                            CampoOES::Folio, CampoOES::Fecha};

}  // namespace

QTableWidget* CreaFgALMACEN(QWidget* padre)
{
    auto* t = new QTableWidget(1, 3, padre);
    t->setObjectName(QStringLiteral("FgALMACEN"));
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setFocusPolicy(Qt::NoFocus);
    const char* titulos[] = {"Alm.", "Nombre", "Exist."};
    const int anchos[] = {30, 152, 40};  // 450, 2280 and 600 twips
    for (int c = 0; c < 3; ++c) {
        t->setItem(0, c, new QTableWidgetItem(QString::fromUtf8(titulos[c])));
        t->setColumnWidth(c, anchos[c] * 3 / 2);
    }
    t->hide();
    return t;
}

void LlenaFgALMACEN(QTableWidget* panel, const std::vector<QStringList>& filas)
{
    panel->setRowCount(std::max(panel->rowCount(), int(filas.size()) + 1));
    for (int f = 1; f < panel->rowCount(); ++f)
        for (int c = 0; c < 3; ++c) {
            const QString texto = f - 1 < int(filas.size()) ? filas[size_t(f - 1)].value(c) : QString();
            if (auto* item = panel->item(f, c)) item->setText(texto);
            else panel->setItem(f, c, new QTableWidgetItem(texto));
        }
    panel->show();
}

frmOtrasEntradasSalidas::frmOtrasEntradasSalidas(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmOtrasEntradasSalidas"));
    setWindowTitle(textos::kCaption);
    setProperty("HelpContextID", kAyudaOES);
    setAttribute(Qt::WA_DeleteOnClose);
    doc_ = std::make_unique<DocumentoOES>(gConexion);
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

frmOtrasEntradasSalidas::~frmOtrasEntradasSalidas()
{
    // The grid's view goes before the document whose rows it shows.
    delete dtb;
    dtb = nullptr;
}

void frmOtrasEntradasSalidas::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos::kCaption);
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
        {0, sText::Numero, "Clave del formato: de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."},
        {1, sText::Numero,
         "Clave del Tipo de Origen/Destino: Numerico de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."},
        {2, sText::Numero, "Clave del Almacen a Afectar: Numerico de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."},
        {3, sText::Texto, "Observaciones: Hasta 100 caracteres."},
        {6, sText::Numero, "Indique el folio de la Entrada / Salida"},
        {7, sText::Fecha, "Indique la fecha de la Entrada / Salida"},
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
    Label6 = etiqueta(QStringLiteral("Clave de ORIGEN"), QStringLiteral("Label6(1)"));
    g->addWidget(Label6, 2, 0);
    g->addWidget(stxtCES[1], 2, 1);
    g->addWidget(slblCES[1], 2, 2);
    g->addWidget(etiqueta(QStringLiteral("A l m a c é n:")), 3, 0);
    g->addWidget(stxtCES[2], 3, 1);
    g->addWidget(slblCES[2], 3, 2);
    g->addWidget(etiqueta(QStringLiteral("Observaciones:")), 4, 0);
    g->addWidget(stxtCES[3], 4, 1, 1, 4);
    g->setColumnStretch(2, 1);
    MensajeALTA = etiqueta(textos::kMensajeALTA, QStringLiteral("MensajeALTA"));
    MensajeACTUALIZADA = etiqueta(textos::kMensajeACTUALIZADA, QStringLiteral("MensajeACTUALIZADA"));
    MensajeBAJA = etiqueta(textos::kMensajeBAJA, QStringLiteral("MensajeBAJA"));
    auto* banners = new QVBoxLayout;
    for (sLabel* l : {MensajeALTA, MensajeACTUALIZADA, MensajeBAJA}) {
        l->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
        banners->addWidget(l);
    }
    banners->addStretch();
    g->addLayout(banners, 2, 3, 2, 2);
    raiz->addWidget(marco);

    auto* medio = new QHBoxLayout;
    dtb = new catalogos::VistaRejilla(doc_->datos, this);
    dtb->setObjectName(QStringLiteral("dtb"));
    dtb->AplicaColumnas();
    dtb->setToolTip(textos::kTooltipRejilla);
    dtb->installEventFilter(this);
    medio->addWidget(dtb, 1);
    FgALMACEN = CreaFgALMACEN(this);
    FgALMACEN->setMaximumWidth(360);
    medio->addWidget(FgALMACEN);
    raiz->addLayout(medio, 1);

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
    resize(900, 600);
}

void frmOtrasEntradasSalidas::Conecta()
{
    DocumentoOES& d = *doc_;
    connect(&d, &DocumentoOES::Mostrar, this, [this] { Muestra(); });
    connect(&d, &DocumentoOES::Foco, this, [this](FocoOES f) { PonFocoEn(f); });

    for (CampoOES campo : kCampos) {
        sText* t = stxtCES[size_t(campo)];
        connect(t, &sText::Validar, this, [this, campo](const QVariant& valor, bool* cancelar) {
            if (!mostrando_ && !doc_->ValidaCampo(campo, valor)) *cancelar = true;
        });
        connect(t, &sText::Modificado, this, [this, campo, t] {
            if (!mostrando_) doc_->Modificado(campo, t->Text());
            Muestra();
        });
    }
    for (CampoOES campo : {CampoOES::Tipo, CampoOES::Origen, CampoOES::Almacen})
        connect(stxtCES[size_t(campo)], &sText::KeyDown, this, [this, campo](int* tecla, int) {
            if (*tecla == kF2 || *tecla == kF3) {
                const bool numerico = *tecla == kF3;
                *tecla = 0;
                Busca(campo, numerico);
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

void frmOtrasEntradasSalidas::Form_Activate()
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

void frmOtrasEntradasSalidas::Muestra()
{
    if (!preparada_) return;
    const DocumentoOES& d = *doc_;
    const EncabezadoOES& e = d.encabezado;
    const EstadoOES& s = d.estado;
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
    const bool entrada = e.Entrada();
    opcENTRADA->setChecked(entrada);
    opcSALIDA->setChecked(!entrada);
    slabel1->setCaption(entrada ? QStringLiteral("Tipo de Entrada:") : QStringLiteral("Tipo de Salida:"));
    Label6->setCaption(entrada ? QStringLiteral("Clave de ORIGEN") : QStringLiteral("Clave de DESTINO"));
    const QString amarillo = QStringLiteral("background-color: yellow;");
    const QString gris = QStringLiteral("background-color: rgb(245, 245, 245);");
    opcENTRADA->setStyleSheet(entrada ? amarillo : gris);
    opcSALIDA->setStyleSheet(entrada ? gris : amarillo);
    MensajeALTA->setVisible(s.mensajeALTA);
    MensajeACTUALIZADA->setVisible(s.mensajeACTUALIZADA);
    MensajeBAJA->setVisible(s.mensajeBAJA);
    stxtCES[0]->setEnabled(s.tipo);
    stxtCES[1]->setEnabled(s.origen);
    stxtCES[2]->setEnabled(s.almacen);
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
    if (d.almacenes) LlenaFgALMACEN(FgALMACEN, *d.almacenes);
    else FgALMACEN->hide();
    if (!d.ayuda.isEmpty()) controles::MuestraAyuda(d.ayuda);
    mostrando_ = antes;
}

void frmOtrasEntradasSalidas::PonFocoEn(FocoOES foco)
{
    QWidget* w = nullptr;
    switch (foco) {
    case FocoOES::Folio: w = stxtCES[6]; break;
    case FocoOES::Fecha: w = stxtCES[7]; break;
    case FocoOES::Tipo: w = stxtCES[0]; break;
    case FocoOES::Origen: w = stxtCES[1]; break;
    case FocoOES::Almacen: w = stxtCES[2]; break;
    case FocoOES::Rejilla: w = dtb; break;
    case FocoOES::Barra: w = BtnBarra1; break;
    case FocoOES::Requisicion: break;
    }
    if (w && w->isEnabled()) {
        const bool antes = mostrando_;
        mostrando_ = true;
        w->setFocus();
        mostrando_ = antes;
    }
}

void frmOtrasEntradasSalidas::Busca(CampoOES campo, bool numerico)
{
    ui::Localizar dlg(this);
    dlg.FldTipoDB = false;
    dlg.FldCveMaxLen = 3;
    dlg.FldClasiF = numerico;
    if (campo == CampoOES::Tipo) {
        const bool entrada = doc_->encabezado.Entrada();
        dlg.FldEnca = entrada ? QStringLiteral("Catálogo de ENTRADAS") : QStringLiteral("Catálogo de SALIDAS");
        dlg.DabaseName = QStringLiteral("INV_TipoEntradaSalida");
        dlg.FldName = QStringLiteral("TES_Descripcion");
        dlg.FldCve = QStringLiteral("TES_Clave");
        dlg.FldFiltro = QStringLiteral("TES_Tipo = ?");
        dlg.FldFiltroValores = {doc_->encabezado.tipoES};
    } else if (campo == CampoOES::Origen) {
        dlg.FldEnca = QStringLiteral("Catálogo de Tipos de ORIGENES/DESTINOS");
        dlg.DabaseName = QStringLiteral("INV_TipoOrigenDestino");
        dlg.FldName = QStringLiteral("TOD_Descripcion");
        dlg.FldCve = QStringLiteral("TOD_Clave");
        if (gAlmacenUsuario > 1) {
            dlg.FldFiltro = QStringLiteral("COALESCE(TOD_Ubicacion, '') <> ?");
            dlg.FldFiltroValores = {QStringLiteral("TALLERES")};
        }
    } else {
        dlg.FldEnca = QStringLiteral("Catálogo de Almacenes");
        dlg.DabaseName = QStringLiteral("INV_Almacen");
        dlg.FldName = QStringLiteral("ALM_Nombre");
        dlg.FldCve = QStringLiteral("ALM_Clave");
    }
    dlg.CodigoSalida = 0;
    dlg.exec();
    sText* t = stxtCES[size_t(campo)];
    const int clave = dlg.CodigoSalida.toInt();
    if (clave > 0 && doc_->ValidaCampo(campo, clave)) {
        doc_->Modificado(campo, clave);
        Muestra();
    }
    t->setFocus();
}

std::optional<QString> BuscaProductoMovimiento(QWidget* padre, bool numerico, const QString& texto)
{
    ui::Localizar dlg(padre);
    dlg.FldTipoDB = false;
    dlg.FldEnca = textos::kCatalogoProductos;
    dlg.DabaseName = QStringLiteral("GEN_Producto");
    dlg.FldName = QStringLiteral("PRD_Descripcion");
    dlg.FldCve = QStringLiteral("GEN_Producto.PRD_Codigo");
    dlg.FldCveMaxLen = int(Parametros().EMP_SegmentoProducto.size());
    dlg.FldFind = 1;
    dlg.FldClasiF = numerico;
    dlg.FldTxtBUS = texto;
    dlg.CodigoSalida = 0;
    dlg.exec();
    if (dlg.CodigoSalida.typeId() != QMetaType::QString || dlg.CodigoSalida.toString().trimmed().isEmpty())
        return std::nullopt;
    return dlg.CodigoSalida.toString().trimmed();
}

std::optional<QString> frmOtrasEntradasSalidas::BuscaProducto(bool numerico, const QString& texto)
{
    std::optional<QString> codigo = BuscaProductoMovimiento(this, numerico, texto);
    dtb->setFocus();
    return codigo;
}

void frmOtrasEntradasSalidas::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

bool frmOtrasEntradasSalidas::eventFilter(QObject* o, QEvent* e)
{
    if (o == dtb && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_F3)
            return doc_->lineas.TeclaBusqueda(tecla == Qt::Key_F2 ? kF2 : kF3);
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace provexa::oes
