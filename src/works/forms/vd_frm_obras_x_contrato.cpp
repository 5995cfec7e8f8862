#include "works/forms/vd_frm_obras_x_contrato.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "budget/mascaras_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "budget/nombres_contables.h"
#include "core/basedatos.h"
#include "core/folios.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/reloj_arena.h"

namespace provexa::obras {

using controles::sLabel;
using controles::sText;
namespace d = dato_obra;

namespace {

const QString kAyudaFondoObra = QStringLiteral("Fondo de los Recursos asigandos a la Obra");

// Captions, kinds, lengths and help texts of txtDato 0 to 19 (the account boxes take their
// widths from the masks).
struct CampoObra {
    const char* caption;
    int tipo;
    int largo;
    bool mayusculas;
    const char* ayuda;
};
const CampoObra kCamposObra[d::kCampos] = {
    {"Contrato:", sText::Texto, 35, true, "Captura Numero de contrato"},
    {"Fecha:", sText::Fecha, 0, false, "Captura Fecha de contrato"},
    {"Oficio de autorización:", sText::Texto, 30, true, "Oficio de Autorización   "},
    {"No. de obra:", sText::Texto, 20, true, "Numero de Obra que Corresponda"},
    {"Nombre de la obra:", sText::Texto, 100, true, "Nombre o Descripción de la Obra"},
    {"Periodo de ejecucion:", sText::Fecha, 0, false, "Fecha de Inicio de Ejecución"},
    {"Al", sText::Fecha, 0, false, "Fecha de Terminación del Periodo de Ejecución"},
    {"Nombre del contratista:", sText::Texto, 80, true, "Nombre del Contratista"},
    {"Programa:", sText::Texto, 50, true, "Clave y nombre del Programa "},
    {"Fondo:", sText::ListaLibre, 50, false, "Fondo de los Recursos asigandos a la Obra"},
    {"Origen:", sText::Texto, 50, true, "Origen de los Recursos asigandos a la Obra"},
    {"Cuenta:", sText::Texto, 0, false, ""},
    {"", sText::Texto, 0, false, ""},
    {"", sText::Texto, 0, false, ""},
    {"Importe del Contrato:", sText::Texto, 20, false, ""},
    {"Tipo de Inversión:", sText::ListaLibre, 20, true, "Tipo de Inversión que aplica a la Obra"},
    {"R.F.C. Contratista", sText::RFC, 0, false, ""},
    {"Supervisión Cuenta:", sText::Texto, 0, false, ""},
    {"", sText::Texto, 0, false, ""},
    {"", sText::Texto, 0, false, ""},
};

bool EsNivelCuentaObra(int i) { return (i >= d::kCuenta1 && i < d::kCuenta1 + 3) || (i >= d::kSupervision1 && i < d::kSupervision1 + 3); }

}  // namespace

VDfrmObrasXContrato::VDfrmObrasXContrato(QWidget* padre) : QWidget(padre), con_(gConexion)
{
    setObjectName(QStringLiteral("VDfrmObrasXContrato"));
    setWindowTitle(textos_contrato::kTitulo);
    Construye();
    Conecta();
    controles::MuestraAyuda(QString());
    for (int n = 0; n < 3; ++n) {
        const int largo = gCaracteresNivelCuenta[size_t(n + 1)];
        txtDato[size_t(d::kCuenta1 + n)]->setMaxLength(largo > 0 ? largo : 32767);
    }
    CargaNivelesCCosto();
    for (int n = 0; n < 4; ++n) {
        const int largo = gCaracteresNivelCCosto[size_t(n + 1)];
        txtCCosto[size_t(n)]->setMaxLength(largo > 0 ? largo : 32767);
    }
    CargarComboTipo();
    txtDato[d::kTipo]->clear();
    BARRA->setUpBAJA(false);
    Alta();
}

VDfrmObrasXContrato::~VDfrmObrasXContrato()
{
    // However the window goes, its help line goes with it.
    controles::MuestraAyuda(QString());
}

void VDfrmObrasXContrato::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos_contrato::kTitulo);
    raiz->addWidget(NewSkin1);
    const auto etiqueta = [this](const QString& texto, const QString& nombre = {}) {
        auto* l = new sLabel(this, nombre);
        l->setCaption(texto);
        return l;
    };
    const auto cifra = [&](const char* nombre) {
        sLabel* l = etiqueta(QString(), QString::fromLatin1(nombre));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(120);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };

    txtFolio = new sText(this, QStringLiteral("txtFolio"), sText::Numero);
    txtFolio->setMaxLength(10);
    txtFolio->setAlineacion(1);
    txtFolio->setMaximumWidth(100);
    txtFolio->setEditPermiteSigno(false);
    for (int i = 0; i < d::kCampos; ++i) {
        const CampoObra& c = kCamposObra[i];
        sText* t = new sText(this, QStringLiteral("txtDato(%1)").arg(i), c.tipo);
        if (c.largo > 0) t->setMaxLength(c.largo);
        t->setHelp(QString::fromUtf8(c.ayuda));
        if (EsNivelCuentaObra(i) || i == d::kImporte) t->setAlineacion(1);
        if (EsNivelCuentaObra(i)) {
            t->setSoloDigitos();
            t->setMaximumWidth(60);
        }
        txtDato[size_t(i)] = t;
    }
    txtDato[d::kImporte]->setMaximumWidth(160);
    for (int i = 0; i < 8; ++i) {
        txtCCosto[size_t(i)] = new sText(this, QStringLiteral("txtCCosto(%1)").arg(i), sText::Texto);
        txtCCosto[size_t(i)]->setAlineacion(1);
        txtCCosto[size_t(i)]->setSoloDigitos();
        txtCCosto[size_t(i)]->setMaximumWidth(50);
    }
    // The two list fields hold the values; their combo boxes are what the user works with.
    txtDato[d::kFondo]->hide();
    txtDato[d::kTipo]->hide();
    cboTipo = new QComboBox(this);
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    cboTipo->setEditable(true);
    cboTipo->setInsertPolicy(QComboBox::NoInsert);
    cboTipo->lineEdit()->setMaxLength(20);
    cboFondo = new QComboBox(this);
    cboFondo->setObjectName(QStringLiteral("cboFondo"));
    cboFondo->setEditable(true);
    cboFondo->setInsertPolicy(QComboBox::NoInsert);
    cboFondo->lineEdit()->setMaxLength(50);
    for (QComboBox* c : {cboTipo, cboFondo}) c->installEventFilter(this);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(etiqueta(QStringLiteral("FOLIO:")));
    arriba->addWidget(txtFolio);
    arriba->addStretch();
    lblProceso = etiqueta(textos_contrato::kBannerAlta, QStringLiteral("lblProceso"));
    lblProceso->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold; font-size: 14pt;"));
    arriba->addWidget(lblProceso);
    raiz->addLayout(arriba);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    const auto campo = [&](int i, int fila, int col, int ancho = 1) {
        g->addWidget(etiqueta(QString::fromUtf8(kCamposObra[i].caption)), fila, col);
        g->addWidget(txtDato[size_t(i)], fila, col + 1, 1, ancho);
    };
    campo(d::kContrato, 0, 0);
    campo(d::kFecha, 0, 2);
    campo(d::kOficio, 1, 0);
    campo(d::kNumeroObra, 1, 2);
    campo(d::kNombreObra, 2, 0, 3);
    g->addWidget(etiqueta(QString::fromUtf8(kCamposObra[d::kInicio].caption)), 3, 0);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(txtDato[d::kInicio]);
    periodo->addWidget(etiqueta(QStringLiteral("Al")));
    periodo->addWidget(txtDato[d::kFin]);
    g->addLayout(periodo, 3, 1);
    campo(d::kRFC, 3, 2);
    campo(d::kContratista, 4, 0, 3);
    campo(d::kPrograma, 5, 0, 3);
    g->addWidget(etiqueta(QString::fromUtf8(kCamposObra[d::kTipo].caption)), 6, 0);
    g->addWidget(cboTipo, 6, 1);
    g->addWidget(etiqueta(QString::fromUtf8(kCamposObra[d::kFondo].caption)), 6, 2);
    g->addWidget(cboFondo, 6, 3);
    campo(d::kOrigen, 7, 0, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    raiz->addLayout(g);

    // The budget keys with their names, the amount, the figures and the last movements.
    auto* claves = new QGridLayout;
    claves->setHorizontalSpacing(4);
    const auto fila = [&](int r, const QString& texto, int primeraCuenta, sLabel*& nombreCuenta, const char* nc,
                          int primerCC, sLabel*& nombreCC, const char* ncc) {
        claves->addWidget(etiqueta(texto), r, 0);
        auto* cajas = new QHBoxLayout;
        for (int n = 0; n < 3; ++n) cajas->addWidget(txtDato[size_t(primeraCuenta + n)]);
        cajas->addStretch();
        claves->addLayout(cajas, r, 1);
        nombreCuenta = etiqueta(QString(), QString::fromLatin1(nc));
        claves->addWidget(nombreCuenta, r, 2);
        claves->addWidget(etiqueta(QStringLiteral("Centro de Costo:")), r + 1, 0);
        auto* ccs = new QHBoxLayout;
        for (int n = 0; n < 4; ++n) ccs->addWidget(txtCCosto[size_t(primerCC + n)]);
        ccs->addStretch();
        claves->addLayout(ccs, r + 1, 1);
        nombreCC = etiqueta(QString(), QString::fromLatin1(ncc));
        claves->addWidget(nombreCC, r + 1, 2);
    };
    fila(0, QStringLiteral("Cuenta:"), d::kCuenta1, lblCuenta, "lblCuenta", 0, lblCCosto, "lblCCosto");
    fila(2, QStringLiteral("Supervisión Cuenta:"), d::kSupervision1, LblCuentaSupervision, "LblCuentaSupervision", 4,
         LblCcostoSupervision, "LblCcostoSupervision");
    claves->addWidget(etiqueta(QString::fromUtf8(kCamposObra[d::kImporte].caption)), 4, 0);
    claves->addWidget(txtDato[d::kImporte], 4, 1);
    claves->setColumnStretch(2, 1);
    raiz->addLayout(claves);

    auto* abajo = new QHBoxLayout;
    auto* control = new controles::sFrame(QStringLiteral("Control Presupuestal"), this, QStringLiteral("fraControl"));
    auto* gc = new QGridLayout(control);
    gc->setVerticalSpacing(2);
    const struct {
        const char* caption;
        const char* nombre;
        sLabel** destino;
        int fila, col;
    } cifras[] = {{"Presupuestado", "LblPresupuestado", &LblPresupuestado, 0, 0},
                  {"Ejercido", "LblEjercido", &LblEjercido, 1, 0},
                  {"Contratado:", "LblContratado", &LblContratado, 2, 0},
                  {"Disponible:", "LblDisponible", &LblDisponible, 0, 2},
                  {"Ejercido Contrato:", "LblEjercidoContrato", &LblEjercidoContrato, 1, 2},
                  {"Saldo del Cotrato:", "lblComprometido", &lblComprometido, 2, 2}};
    for (const auto& c : cifras) {
        gc->addWidget(etiqueta(QString::fromUtf8(c.caption)), c.fila, c.col);
        *c.destino = cifra(c.nombre);
        gc->addWidget(*c.destino, c.fila, c.col + 1);
    }
    abajo->addWidget(control, 3);
    auto* info = new controles::sFrame(QStringLiteral("Información:"), this, QStringLiteral("fraInformacion"));
    auto* gi = new QGridLayout(info);
    gi->setVerticalSpacing(2);
    const struct {
        const char* caption;
        const char* nombre;
        sLabel** destino;
    } ultimos[] = {{"Ultima Reprogramación:", "lblUltimaReprogramacion", &lblUltimaReprogramacion},
                   {"Ultima Ampliacón:", "lblUltimaAmpliacion", &lblUltimaAmpliacion},
                   {"Ultima Reducción:", "lblUltimaReduccion", &lblUltimaReduccion},
                   {"Ultimo Movimiento:", "lblUltimaEstimacion", &lblUltimaEstimacion}};
    int r = 0;
    for (const auto& u : ultimos) {
        gi->addWidget(etiqueta(QString::fromUtf8(u.caption)), r, 0);
        *u.destino = etiqueta(QString(), QString::fromLatin1(u.nombre));
        (*u.destino)->setMinimumWidth(90);
        gi->addWidget(*u.destino, r++, 1);
    }
    abajo->addWidget(info, 2);
    raiz->addLayout(abajo);

    BARRA = new ui::BtnBarra(this);
    BARRA->setObjectName(QStringLiteral("BARRA"));
    BARRA->setUpCAMBIO(false);
    raiz->addWidget(BARRA);
}

void VDfrmObrasXContrato::Conecta()
{
    connect(BARRA, &ui::BtnBarra::btnALTAClick, this, &VDfrmObrasXContrato::Alta);
    connect(BARRA, &ui::BtnBarra::btnOTROClick, this, &VDfrmObrasXContrato::Otro);
    connect(BARRA, &ui::BtnBarra::btnGUARDARClick, this, &VDfrmObrasXContrato::Guardar);
    connect(BARRA, &ui::BtnBarra::btnBAJAClick, this, &VDfrmObrasXContrato::Baja);
    connect(BARRA, &ui::BtnBarra::btnINICIOClick, this, [this] { Navega(1); });
    connect(BARRA, &ui::BtnBarra::btnANTERIORClick, this, [this] { Navega(2); });
    connect(BARRA, &ui::BtnBarra::btnSIGUIENTEClick, this, [this] { Navega(3); });
    connect(BARRA, &ui::BtnBarra::btnFINClick, this, [this] { Navega(4); });
    connect(BARRA, &ui::BtnBarra::btnCERRARClick, this, &VDfrmObrasXContrato::Cerrar);
    connect(txtFolio, &sText::Modificado, this, &VDfrmObrasXContrato::SaleFolio);
    for (int i = 0; i < d::kCampos; ++i) {
        sText* t = txtDato[size_t(i)];
        if (kCamposObra[i].mayusculas)
            connect(t, &sText::KeyPress, this, [](int* tecla) {
                if (*tecla > 0) *tecla = int(QChar(*tecla).toUpper().unicode());
            });
        if (EsNivelCuentaObra(i)) connect(t, &sText::Modificado, this, [this, i] { CambioNivelCuenta(i); });
        connect(t, &sText::LostFocus, this, [] { controles::MuestraAyuda(QString()); });
    }
    connect(txtDato[d::kContrato], &sText::Modificado, this, &VDfrmObrasXContrato::CambioNumero);
    connect(txtDato[d::kImporte], &sText::KeyPress, this, [](int* tecla) {
        const QChar c(*tecla);
        if (*tecla >= 32 && !c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(',')) *tecla = 0;
    });
    connect(txtDato[d::kImporte], &sText::GotFocus, this, &VDfrmObrasXContrato::EntraImporte);
    connect(txtDato[d::kImporte], &sText::LostFocus, this, &VDfrmObrasXContrato::SaleImporte);
    connect(txtDato[d::kFondo], &sText::GotFocus, this, &VDfrmObrasXContrato::CargarComboFondo);
    for (int i = 0; i < 8; ++i) {
        connect(txtCCosto[size_t(i)], &sText::Modificado, this, [this, i] { CambioNivelCCosto(i); });
        if (i < 4)
            connect(txtCCosto[size_t(i)], &sText::LostFocus, this, [this] {
                if (silencio_ == 0 && !cargado_) MuestraFiguras(FolioEnPantalla());
            });
    }
    connect(cboTipo, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (silencio_ > 0) return;
        txtDato[d::kTipo]->setText(t);
        CargarComboFondo();
    });
    connect(cboFondo, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (silencio_ == 0) txtDato[d::kFondo]->setText(t);
    });
}

bool VDfrmObrasXContrato::eventFilter(QObject* o, QEvent* e)
{
    if (o == cboFondo && e->type() == QEvent::FocusIn) controles::MuestraAyuda(kAyudaFondoObra);
    if ((o == cboFondo || o == cboTipo) && e->type() == QEvent::FocusOut) controles::MuestraAyuda(QString());
    if ((o == cboFondo || o == cboTipo) && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape) {
            focusNextPrevChild(tecla != Qt::Key_Escape);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void VDfrmObrasXContrato::Banner(const QString& texto)
{
    lblProceso->setText(texto);
    lblProceso->setVisible(!texto.isEmpty());
}

void VDfrmObrasXContrato::HabilitaCaptura(bool si)
{
    for (sText* t : txtDato) t->setEnabled(si);
    for (sText* t : txtCCosto) t->setEnabled(si);
    cboTipo->setEnabled(si);
    cboFondo->setEnabled(si);
}

void VDfrmObrasXContrato::LimpiaContrato()
{
    ui::Silencio s(silencio_);
    for (sText* t : txtDato) t->clear();
    for (sText* t : txtCCosto) t->clear();
    HabilitaCaptura(true);
    cboTipo->setCurrentIndex(-1);
    cboTipo->setEditText(QString());
    cboFondo->setCurrentIndex(-1);
    cboFondo->setEditText(QString());
    for (sLabel* l : {lblCuenta, lblCCosto, LblCuentaSupervision, LblCcostoSupervision, LblPresupuestado, LblEjercido,
                      LblContratado, LblDisponible, LblEjercidoContrato, lblComprometido, lblUltimaReprogramacion,
                      lblUltimaAmpliacion, lblUltimaReduccion, lblUltimaEstimacion})
        l->clear();
    BARRA->setUpGUARDAR(false);
    cargado_.reset();
}

void VDfrmObrasXContrato::MuestraFolioSiguiente()
{
    const std::optional<int32_t> folio = SiguienteFolioObra(*con_);
    if (!folio) {
        ManejaErrorBD(con_);
        return;
    }
    ui::Silencio s(silencio_);
    txtFolio->setText(*folio > 0 ? QVariant(*folio) : QVariant(QString()));
}

void VDfrmObrasXContrato::Alta()
{
    LimpiaContrato();
    MuestraFolioSiguiente();
    Banner(textos_contrato::kBannerAlta);
    BARRA->setUpGUARDAR(false);
    txtDato[d::kContrato]->setFocus();
}

void VDfrmObrasXContrato::Otro()
{
    BARRA->setUpBAJA(false);
    Alta();
}

int32_t VDfrmObrasXContrato::FolioEnPantalla() const { return FolioTecleado(txtFolio->TextoSinFormato().trimmed()); }

void VDfrmObrasXContrato::SaleFolio()
{
    if (silencio_ > 0) return;
    const int32_t folio = FolioEnPantalla();
    if (folio <= 0) return;
    if (CargaContrato(folio, QString())) return;
    // A folio that does not exist starts a new contract under the next free folio.
    LimpiaContrato();
    Banner(textos_contrato::kBannerAlta + QLatin1Char(' '));
    txtDato[d::kContrato]->setFocus();
}

void VDfrmObrasXContrato::CambioNumero()
{
    if (silencio_ > 0 || cargado_) return;
    const QString numero = txtDato[d::kContrato]->TextoSinFormato().trimmed();
    if (!numero.isEmpty()) CargaContrato(0, numero);
}

bool VDfrmObrasXContrato::CargaContrato(int32_t folio, const QString& numero)
{
    ui::RelojDeArena reloj;
    bool ok = false;
    std::optional<DatosContrato> c;
    if (!numero.trimmed().isEmpty()) {
        c = ContratoConNumero(*con_, numero, ok);
        if (!ok) {
            ManejaErrorBD(con_);
            return false;
        }
        if (!c) {
            Banner(QString());
            return false;
        }
        Mensaje(textos_contrato::kContratoUtilizado, Icono::Informacion);
    } else if (folio > 0) {
        c = LeeContratoObra(*con_, folio, ok);
        if (!ok) {
            ManejaErrorBD(con_);
            return false;
        }
    }
    if (!c) {
        Alta();
        return false;
    }

    ui::Silencio s(silencio_);
    LimpiaContrato();
    txtFolio->setText(c->folio);
    const auto pon = [this](int i, const QVariant& v) { txtDato[size_t(i)]->setText(v); };
    pon(d::kContrato, c->contrato);
    pon(d::kFecha, c->fecha);
    pon(d::kOficio, c->oficioAutorizacion);
    pon(d::kNumeroObra, c->numeroObra);
    pon(d::kNombreObra, c->nombreObra);
    pon(d::kInicio, c->inicioEjecucion);
    pon(d::kFin, c->finEjecucion);
    pon(d::kContratista, c->contratista);
    pon(d::kPrograma, c->programa);
    pon(d::kFondo, c->fondo);
    pon(d::kOrigen, c->origen);
    pon(d::kTipo, c->tipoInversion);
    pon(d::kRFC, c->rfc);
    cboTipo->setEditText(c->tipoInversion);
    cboFondo->setEditText(c->fondo);
    const std::vector<int> anchosCuenta{gCaracteresNivelCuenta[1], gCaracteresNivelCuenta[2], gCaracteresNivelCuenta[3]};
    CargaNivelesCCosto();
    const std::vector<int> anchosCC{gCaracteresNivelCCosto[1], gCaracteresNivelCCosto[2], gCaracteresNivelCCosto[3],
                                    gCaracteresNivelCCosto[4]};
    const auto reparte = [](const QString& clave, const std::vector<int>& anchos, auto* cajas, int primera) {
        const QStringList niveles = NivelesDeClaveObra(clave, anchos);
        for (int n = 0; n < niveles.size(); ++n) (*cajas)[size_t(primera + n)]->setText(niveles[n]);
    };
    reparte(c->cuenta, anchosCuenta, &txtDato, d::kCuenta1);
    reparte(c->cuentaSupervision, anchosCuenta, &txtDato, d::kSupervision1);
    reparte(c->ccosto, anchosCC, &txtCCosto, 0);
    reparte(c->ccostoSupervision, anchosCC, &txtCCosto, 4);
    const QString cuenta = CuentaDeCajas(d::kCuenta1);
    lblCuenta->setText(cuenta.isEmpty() ? QString() : BuscaNombreCuenta(cuenta));
    const QString supervision = CuentaDeCajas(d::kSupervision1);
    LblCuentaSupervision->setText(supervision.isEmpty() ? QString() : BuscaNombreCuenta(supervision));
    const QString cc = CCostoDeCajas(0);
    lblCCosto->setText(cc.isEmpty() ? QString() : BuscaNombreCCosto(cc));
    const QString ccSupervision = CCostoDeCajas(4);
    LblCcostoSupervision->setText(ccSupervision.isEmpty() ? QString() : BuscaNombreCCosto(ccSupervision));

    const bool activo = c->estatus != QLatin1String("B");
    BARRA->setUpBAJA(activo);
    BARRA->setUpCAMBIO(false);
    Banner(activo ? QString() : textos_contrato::kBannerBaja);

    const std::optional<Moneda> total = CifrasObra(*con_).TotalContrato(c->folio);
    if (!total) {
        ManejaErrorBD(con_);
        return false;
    }
    txtDato[d::kImporte]->setText(TextoCifra(*total));
    cargado_ = c;
    MuestraFiguras(c->folio);
    const std::optional<UltimosMovimientos> u = CifrasObra(*con_).CargarInformacion(c->folio);
    if (!u) {
        ManejaErrorBD(con_);
        return false;
    }
    lblUltimaReprogramacion->setText(u->reprogramacion);
    lblUltimaAmpliacion->setText(u->ampliacion);
    lblUltimaReduccion->setText(u->reduccion);
    lblUltimaEstimacion->setText(u->estimacion);

    BARRA->setUpGUARDAR(false);
    BARRA->setBtnDEFAULT(9);
    HabilitaCaptura(false);
    return true;
}

QString VDfrmObrasXContrato::CuentaDeCajas(int primera) const
{
    QString crudo;
    for (int n = 0; n < 3; ++n) crudo += txtDato[size_t(primera + n)]->TextoSinFormato().trimmed();
    if (crudo.isEmpty()) return {};
    return FormateaCuenta(crudo);
}

QString VDfrmObrasXContrato::CCostoDeCajas(int primera) const
{
    QString crudo;
    for (int n = 0; n < 4; ++n) crudo += txtCCosto[size_t(primera + n)]->TextoSinFormato().trimmed();
    if (crudo.isEmpty()) return {};
    return FormateaCCostoConSubLinea(QString(), crudo, 0).trimmed();
}

void VDfrmObrasXContrato::CambioNivelCuenta(int i)
{
    if (silencio_ > 0) return;
    ui::Silencio s(silencio_);
    const int primera = i < d::kSupervision1 ? d::kCuenta1 : d::kSupervision1;
    sLabel* nombre = primera == d::kCuenta1 ? lblCuenta : LblCuentaSupervision;
    nombre->clear();
    const int nivel = i - primera;
    sText* caja = txtDato[size_t(i)];
    const QString texto = caja->TextoSinFormato().trimmed();
    if (!texto.isEmpty()) caja->setText(RellenaCeros(texto, gCaracteresNivelCuenta[size_t(nivel + 1)]));
    for (int n = nivel + 1; n < 3; ++n) txtDato[size_t(primera + n)]->clear();
    const QString cuenta = CuentaDeCajas(primera);
    const QString n = cuenta.isEmpty() ? QString() : BuscaNombreCuenta(cuenta);
    if (n.isEmpty()) {
        for (int k = 0; k < 3; ++k) txtDato[size_t(primera + k)]->clear();
        txtDato[size_t(primera)]->setFocus();
        return;
    }
    nombre->setText(n);
}

void VDfrmObrasXContrato::CambioNivelCCosto(int i)
{
    if (silencio_ > 0) return;
    ui::Silencio s(silencio_);
    const int primera = i < 4 ? 0 : 4;
    sLabel* nombre = primera == 0 ? lblCCosto : LblCcostoSupervision;
    const int nivel = i - primera;
    sText* caja = txtCCosto[size_t(i)];
    const QString texto = caja->TextoSinFormato().trimmed();
    if (!texto.isEmpty()) caja->setText(RellenaCeros(texto, Parametros().EMP_LongitudCCosto(nivel)));
    nombre->clear();
    for (int n = nivel + 1; n < 4; ++n) txtCCosto[size_t(primera + n)]->clear();
    const QString cc = CCostoDeCajas(primera);
    const QString n = cc.isEmpty() ? QString() : BuscaNombreCCosto(cc);
    if (n.isEmpty()) {
        Mensaje(textos_contrato::kCCostoNoExiste, Icono::Informacion);
        txtCCosto[size_t(primera)]->setFocus();
        return;
    }
    nombre->setText(n);
}

void VDfrmObrasXContrato::MuestraFiguras(int32_t folio)
{
    const QString cuenta = CuentaDeCajas(d::kCuenta1);
    const QString cc = CCostoDeCajas(0);
    const Moneda importe = ImporteObra(txtDato[d::kImporte]->TextoSinFormato()).value_or(Moneda());
    const std::optional<FigurasObra> f = CifrasObra(*con_).Figuras(cuenta, cc, folio, importe, presupuestado);
    if (!f) {
        ManejaErrorBD(con_);
        return;
    }
    LblPresupuestado->setText(TextoCifra(f->presupuestado));
    LblEjercido->setText(TextoCifra(f->ejercido));
    LblContratado->setText(TextoCifra(f->contratado));
    LblDisponible->setText(TextoCifra(f->disponible));
    LblEjercidoContrato->setText(TextoCifra(f->ejercidoContrato));
    lblComprometido->setText(TextoCifra(f->saldo));
}

void VDfrmObrasXContrato::EntraImporte()
{
    controles::MuestraAyuda(QString());
    if (silencio_ > 0 || cargado_) return;
    if (TextoAMoneda(LblDisponible->text()) > Moneda()) return;
    ui::Silencio s(silencio_);
    Mensaje(textos_contrato::kSinDisponible, Icono::Informacion);
    txtDato[d::kCuenta1]->setFocus();
}

void VDfrmObrasXContrato::SaleImporte()
{
    if (silencio_ > 0 || cargado_) return;
    ui::Silencio s(silencio_);
    const Moneda disponible = TextoAMoneda(LblDisponible->text());
    const std::optional<Moneda> importe = ImporteObra(txtDato[d::kImporte]->TextoSinFormato());
    if (!importe || ChecaImporteContrato(disponible, *importe) != RechazoContrato::Ninguno) {
        BARRA->setUpGUARDAR(false);
        Mensaje(textos_contrato::kNoSuficiente, Icono::Informacion);
        txtDato[d::kCuenta1]->setFocus();
        return;
    }
    txtDato[d::kImporte]->setText(TextoCifra(*importe));
    lblComprometido->setText(TextoCifra(Menos(*importe, TextoAMoneda(LblEjercidoContrato->text()))));
    BARRA->setUpGUARDAR(true);
    BARRA->setBtnDEFAULT(10);
}

DatosContrato VDfrmObrasXContrato::LeeCaptura() const
{
    const auto t = [this](int i) { return txtDato[size_t(i)]->TextoSinFormato().trimmed(); };
    const auto f = [this](int i) {
        return txtDato[size_t(i)]->text().trimmed().isEmpty() ? QDate() : txtDato[size_t(i)]->Text().toDate();
    };
    DatosContrato c;
    c.folio = FolioEnPantalla();
    c.contrato = t(d::kContrato);
    c.fecha = f(d::kFecha);
    c.oficioAutorizacion = t(d::kOficio);
    c.numeroObra = t(d::kNumeroObra);
    c.nombreObra = t(d::kNombreObra);
    c.inicioEjecucion = f(d::kInicio);
    c.finEjecucion = f(d::kFin);
    c.contratista = t(d::kContratista);
    c.programa = t(d::kPrograma);
    c.fondo = t(d::kFondo);
    c.origen = t(d::kOrigen);
    c.tipoInversion = t(d::kTipo);
    c.rfc = t(d::kRFC);
    c.cuenta = CuentaDeCajas(d::kCuenta1);
    c.ccosto = CCostoDeCajas(0);
    c.cuentaSupervision = CuentaDeCajas(d::kSupervision1);
    c.ccostoSupervision = CCostoDeCajas(4);
    c.importe = ImporteObra(t(d::kImporte)).value_or(Moneda());
    c.estatus = QStringLiteral("A");
    return c;
}

void VDfrmObrasXContrato::Guardar()
{
    if (cargado_) return;
    std::array<QString, 15> textos;
    for (int i = 0; i < 15; ++i) textos[size_t(i)] = txtDato[size_t(i)]->TextoSinFormato();
    const int falta = CampoFaltanteContrato(textos);
    if (falta >= 0) {
        Mensaje(textos_contrato::kCapturarCampo, Icono::Informacion);
        if (falta == d::kFondo)
            cboFondo->setFocus();
        else
            txtDato[size_t(falta)]->setFocus();
        return;
    }
    const DatosContrato c = LeeCaptura();
    if (!PeriodoEjecucionCorrecto(c.inicioEjecucion, c.finEjecucion)) {
        Mensaje(textos_contrato::kFechasIncorrectas, Icono::Informacion);
        txtDato[d::kInicio]->setFocus();
        return;
    }
    GrabaContrato();
}

void VDfrmObrasXContrato::GrabaContrato()
{
    const DatosContrato c = LeeCaptura();
    if (!ImporteObra(txtDato[d::kImporte]->TextoSinFormato())) {
        Mensaje(textos_contrato::kNoSuficiente, Icono::Informacion);
        txtDato[d::kCuenta1]->setFocus();
        return;
    }
    ContratoObra reglas(*con_);
    reglas.presupuestado = presupuestado;
    reglas.hoy = hoy;
    ResultadoContrato r;
    {
        ui::RelojDeArena reloj;
        r = reglas.GrabaContrato(c, {LblPresupuestado->text(), LblEjercido->text(), lblComprometido->text()},
                                 lblCuenta->text());
    }
    if (!r.ok) {
        // Nothing was written: the capture stays as typed.
        if (r.rechazo == RechazoContrato::Ninguno) {
            ManejaErrorBD(con_);
        } else {
            Mensaje(TextoRechazoContrato(r.rechazo), Icono::Informacion);
            if (r.rechazo == RechazoContrato::NumeroUtilizado)
                txtDato[d::kContrato]->setFocus();
            else
                txtDato[d::kCuenta1]->setFocus();
            if (r.rechazo != RechazoContrato::NumeroUtilizado) MuestraFiguras(c.folio);
        }
        return;
    }
    if (r.folioCambiado) {
        ui::Silencio s(silencio_);
        txtFolio->setText(r.folio);
        Mensaje(textos_contrato::kGraboConFolio + QString::number(r.folio), Icono::Informacion, windowTitle());
    }
    BARRA->setBtnDEFAULT(9);
    LimpiaContrato();
    MuestraFolioSiguiente();
    txtFolio->setFocus();
    BARRA->setUpGUARDAR(false);
}

void VDfrmObrasXContrato::Baja()
{
    CancelaContrato();
    LimpiaContrato();
    MuestraFolioSiguiente();
    txtFolio->setFocus();
}

void VDfrmObrasXContrato::CancelaContrato()
{
    if (lblProceso->isVisibleTo(this) || !cargado_) return;
    if (Pregunta(textos_contrato::kSeguroEliminar, QString(), Botones::SiNo, Icono::Pregunta) != Respuesta::Si) return;
    ContratoObra reglas(*con_);
    reglas.presupuestado = presupuestado;
    reglas.hoy = hoy;
    ResultadoContrato r;
    {
        ui::RelojDeArena reloj;
        r = reglas.CancelaContrato(*cargado_, lblCuenta->text());
    }
    if (r.ok) {
        Banner(QString());
    } else if (r.rechazo == RechazoContrato::Modificado) {
        AvisaDocumentoModificado();
    } else if (r.rechazo != RechazoContrato::Ninguno) {
        Mensaje(TextoRechazoContrato(r.rechazo), Icono::Informacion);
    } else {
        ManejaErrorBD(con_);
    }
    txtFolio->setFocus();
}

void VDfrmObrasXContrato::Navega(int modo)
{
    QVariantList v{modo};
    if (modo == 2 || modo == 3) v << FolioEnPantalla();
    const RecordsetRef rs = EjecutaSP(con_, true, QStringLiteral("COM_VD_BusquedaObra"), v);
    if (!rs || rs->EOF_()) return;
    const int32_t folio = NuloALargo(rs->Campo(QStringLiteral("OBR_Folio")));
    {
        ui::Silencio s(silencio_);
        txtFolio->setText(folio);
    }
    CargaContrato(folio, QString());
}

namespace {

// Fills a list field and its combo box with the descriptions of the rows (the column given
// as their codes); both are cleared first.
void LlenaListaObra(const RecordsetRef& rs, sText* lista, QComboBox* combo, const QString& descripcion,
                    const QString& codigo)
{
    lista->LimpiaElementos();
    combo->clear();
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString desc = NuloATexto(rs->Campo(descripcion)).trimmed();
        lista->AgregaElemento(desc, QString(), rs->Campo(codigo));
        combo->addItem(desc);
    }
    combo->setCurrentIndex(-1);
}

}  // namespace

void VDfrmObrasXContrato::CargarComboTipo()
{
    const RecordsetRef rs = EjecutaSP(con_, false,
                                      QStringLiteral("SELECT TII_Clave, TII_TipoDescripcion FROM COM_VD_TipoInversionFondo "
                                                     "WHERE TII_Renglon = 0 ORDER BY TII_Clave"));
    if (!rs) return;
    ui::Silencio s(silencio_);
    LlenaListaObra(rs, txtDato[d::kTipo], cboTipo, QStringLiteral("TII_TipoDescripcion"), QStringLiteral("TII_Clave"));
}

void VDfrmObrasXContrato::CargarComboFondo()
{
    const RecordsetRef rs = EjecutaSP(con_, false,
                                      QStringLiteral("SELECT TII_Renglon, TII_FondoDescripcion FROM COM_VD_TipoInversionFondo "
                                                     "WHERE TII_Renglon <> 0 AND TII_TipoDescripcion = ? ORDER BY TII_Renglon"),
                                      {ClaveObra(cboTipo->currentText().trimmed())});
    if (!rs) return;
    ui::Silencio s(silencio_);
    const QString actual = cboFondo->currentText();
    LlenaListaObra(rs, txtDato[d::kFondo], cboFondo, QStringLiteral("TII_FondoDescripcion"), QStringLiteral("TII_Renglon"));
    cboFondo->setEditText(actual);
}

void VDfrmObrasXContrato::Cerrar()
{
    controles::MuestraAyuda(QString());
    close();
}

}  // namespace provexa::obras
