#include "requests/forms/solalmacen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "accountinglink/enlace_contable.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/teclado.h"
#include "core/parametros.h"
#include "core/teclas.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "requests/codigos_solicitud.h"
#include "requests/cuentas_renglones.h"
#include "requests/folio_solicitud.h"
#include "requests/forms/catalogos_encabezado.h"
#include "requests/impresion_almacen.h"
#include "requests/impresion_solicitud.h"
#include "requests/situaciones_habilitadas.h"
#include "requests/validaciones_solicitud.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/frm_formato_impresion.h"
#include "ui/forms/localizar.h"

namespace provexa::solicitudes {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

int32_t ClaveDeCampo(const sText* t) { return t->TextoSinFormato().trimmed().toInt(); }

const QString kEmpresaCierraTrasImprimir = QStringLiteral("TECNOLOGICA DE Calvessa");
const QString kEmpresaSinPregunta = QStringLiteral("Brastemo");

QString ColorCss(uint32_t rgb) { return QStringLiteral("background: #%1;").arg(rgb, 6, 16, QLatin1Char('0')); }

// Calls `f` for the events of another object; true from `f` stops the event.
class FiltroAlmacen : public QObject {
public:
    FiltroAlmacen(QObject* padre, std::function<bool(QEvent*)> f) : QObject(padre), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override { return f_(e); }

private:
    std::function<bool(QEvent*)> f_;
};

}  // namespace

SolAlmacen::SolAlmacen(const AperturaSolicitud& apertura, QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("SolAlmacen"));
    setWindowTitle(almacen::textos::kCaptionAlmacen);
    setAttribute(Qt::WA_DeleteOnClose);
    apertura_ = apertura;
    // The opening's context: the company connection the window works on, the user for the owner
    // check, and the accounting connection (when the company works with the link) for the masks;
    // each handler makes its own.
    ContextoSesion ctx;
    con_ = ctx.empresa;
    config_ = almacen::ConfiguracionAlmacen::DeSesion(ctx);
    ConfiguracionSolicitud reglas = ConfiguracionSolicitud::DeSesion(ctx);
    reglas.almacen = true;
    lineas_ = std::make_unique<ControladorSolicitud>(con_, apertura_, reglas);
    // The limit of the captured parameter holds from the first activation on.
    lineas_->MaxRenglonesSMS = 20;
    QString mascaraCCosto;
    if (config_.enlaceContable) {
        ctx.AbreContable();
        if (!ctx.contable || !ctx.contable->EstaAbierta()) {
            Mensaje(QStringLiteral("NO EXISTE el registro de CONTABILIDAD o no se ha definido la BASE DE DATOS de "
                                   "Vantrel, entre a DATOS GENERALES - EMPRESA y registre la base de datos..."),
                    Icono::Critico, QStringLiteral("ERROR"));
            return;
        }
        mascaraCCosto = LeeMascaraContable(ctx.contable, kTipoCCosto);
        if (mascaraCCosto.isEmpty()) config_.cajasCCostoVisibles = false;
    }
    // The request form's header rules, for a header without a ledger account.
    ConfiguracionEncabezado cabecera = ConfiguracionEncabezado::DeSesion(ctx);
    cabecera.cuentaMayor = false;
    cabecera.avisaCentroDepartamento = false;  // its save and authorisation check the boxes only when shown
    cabecera.forma = QStringLiteral("SolAlmacen");
    cabecera.titulo = almacen::textos::kTituloAlmacen;
    cabecera_ = std::make_unique<ReglasEncabezado>(*lineas_, con_, cabecera);

    const CParametros& p = Parametros();
    const bool ocultaCC = p.EMP_PttosValidarSoloCuenta || p.EMP_PttosValidarCuentayCCosto;
    lineas_->lineas.disposicion = almacen::DisponeRejillaAlmacen(config_.enlaceContable, gLongitudesCuenta,
                                                                 gLongitudesCCosto, ocultaCC, config_.usaMetas, 12800);
    lineas_->config.nivelesCuenta = std::max(1, lineas_->lineas.disposicion.nivelesCuenta);
    lineas_->config.nivelesCCosto = std::max(1, lineas_->lineas.disposicion.nivelesCCosto);
    Construye(mascaraCCosto);
    Conecta();
    ConectaEncabezado();
    ConectaBusquedas();
    ConectaNavegacion();
    OrdenTabulacion();
    FG->Dispone();
    preparada_ = true;
    // A folio handed in by an opener is shown; otherwise a new request begins. Reserving its folio
    // freed the others this workstation held, so the first activation keeps that one. The window
    // opens with the focus on the folio, where another one may be typed.
    if (apertura_.gSMSConsecutivo > 0) {
        BuscaFolio(apertura_.gSMSConsecutivo);
        if (!focusWidget()) FocoAlFolio();
    } else {
        Alta();
        reservaApertura_ = sol_.nueva;
        FocoAlFolio();
    }
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, [this](bool activa) { AlActivarse(activa); });
}

// The folio's focus handlers keep members of this window, gone before its fields are.
SolAlmacen::~SolAlmacen()
{
    ui::DesconectaAlDestruir(this);
    // The grid's model and header read the lines' controller, a member: the grid goes first.
    delete FG;
    FG = nullptr;
}

void SolAlmacen::Construye(const QString& mascaraCCosto)
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(almacen::textos::kTituloAlmacen);
    raiz->addWidget(NewSkin1);
    ConstruyeFolio(raiz);
    ConstruyeUnidades(raiz);
    ConstruyeCentroCosto(raiz, mascaraCCosto);
    FG = new RejillaSMS(*lineas_, this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setMinimumHeight(9 * 20 + 26);
    raiz->addWidget(FG, 1);
    ConstruyePie(raiz);
    BtnBarra1 = new ui::BtnBarra(this);
    BtnBarra1->setObjectName(QStringLiteral("BtnBarra1"));
    BtnBarra1->setMinimumHeight(44);
    raiz->addWidget(BtnBarra1);
    resize(900, 660);
}

// The folio, the mark of a new request and the capture date.
void SolAlmacen::ConstruyeFolio(QVBoxLayout* raiz)
{
    auto* g = new QGridLayout;
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Folio")), 0, 0);
    txtConsecutivo = ui::CampoDeAncho(this, QStringLiteral("txtConsecutivo"), sText::Numero, 90);
    txtConsecutivo->setAlineacion(1);
    txtConsecutivo->setHelp(QStringLiteral("Número del consecutivo de la SOLICITUD de MATERIALES y SERVICIOS"));
    g->addWidget(txtConsecutivo, 0, 1);
    MensajeALTA = ui::Etiqueta(this, QStringLiteral("MensajeALTA"), QStringLiteral("ALTA DE SOLICITUD"));
    MensajeALTA->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    g->addWidget(MensajeALTA, 0, 2);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha captura")), 0, 3);
    lblFechaCaptura = ui::Etiqueta(this, QStringLiteral("lblFechaCaptura"));
    g->addWidget(lblFechaCaptura, 0, 4);
    g->setColumnStretch(5, 1);
    raiz->addLayout(g);
}

// The requesting area, the warehouse, the destination and who receives, captioned as the
// company names them.
void SolAlmacen::ConstruyeUnidades(QVBoxLayout* raiz)
{
    const CParametros& p = Parametros();
    auto caption = [](const QString& parametro, const QString& omision) {
        return parametro.trimmed().isEmpty() ? omision : parametro;
    };
    auto* u = new QGridLayout;
    int r = 0;
    auto fila = [&](const QString& nombreCaption, const QString& texto, QWidget* clave, QWidget* nombre) {
        u->addWidget(ui::Etiqueta(this, nombreCaption, texto), r, 0);
        u->addWidget(clave, r, 1);
        if (nombre) u->addWidget(nombre, r, 2);
        ++r;
    };
    txtClaveDire = ui::CampoDeAncho(this, QStringLiteral("txtClaveDire"), sText::Numero, 70);
    txtClaveDire->setHelp(QStringLiteral("Clave de la dirección de área, de 1 a 9999."));
    lblNomTitDire = ui::Etiqueta(this, QStringLiteral("lblNomTitDire"));
    txtClaveSubDire = ui::CampoDeAncho(this, QStringLiteral("txtClaveSubDire"), sText::Numero, 70);
    txtClaveSubDire->setHelp(txtClaveDire->Help());
    lblNomTitSubDire = ui::Etiqueta(this, QStringLiteral("lblNomTitSubDire"));
    txtClaveDepa = ui::CampoDeAncho(this, QStringLiteral("txtClaveDepa"), sText::Numero, 70);
    txtClaveDepa->setHelp(QStringLiteral("Clave del centro de costo, de 1 a 9999."));
    lblNomTitDepa = ui::Etiqueta(this, QStringLiteral("lblNomTitDepa"));
    TxtSolicitud[1] = ui::CampoDeAncho(this, QStringLiteral("TxtSolicitud(1)"), sText::Numero, 70);
    TxtSolicitud[1]->setHelp(QStringLiteral("Especifique en donde se utilizará lo solicitado, hasta 250 caracteres."));
    lblUsoEn = ui::Etiqueta(this, QStringLiteral("lblUsoEn"));
    stxtCES = ui::CampoDeAncho(this, QStringLiteral("stxtCES(1)"), sText::Numero, 70);
    stxtCES->setHelp(QStringLiteral("Clave del Tipo de Destino:  de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."));
    slblCES = ui::Etiqueta(this, QStringLiteral("slblCES(1)"));
    TxtSolicitud[2] = ui::Campo(this, QStringLiteral("TxtSolicitud(2)"), sText::Texto);
    TxtSolicitud[2]->setMaxLength(1000);
    TxtSolicitud[2]->setHelp(QStringLiteral("Observaciones que desee añadir a la solicitud, hasta 1000 caracteres."));
    fila(QStringLiteral("lblCaption0"), caption(p.EMP_NombreDireccion, QStringLiteral("Dirección")), txtClaveDire,
         lblNomTitDire);
    fila(QStringLiteral("lblCaption1"), caption(p.EMP_NombreSubDireccion, QStringLiteral("SubDirección")),
         txtClaveSubDire, lblNomTitSubDire);
    fila(QStringLiteral("lblCaption2"), caption(p.EMP_NombreDepartamento, QStringLiteral("Departamento")), txtClaveDepa,
         lblNomTitDepa);
    fila(QStringLiteral("lblCaption3"), caption(p.EMP_NombreEntregarEn, QStringLiteral("Almacen")), TxtSolicitud[1],
         lblUsoEn);
    fila(QStringLiteral("sLabel1"), caption(p.EMP_NombreParaUsarEn, QStringLiteral("Para usar en")), stxtCES, slblCES);
    for (int i = 0; i < 5; ++i)
        captions_[size_t(i)] =
            findChild<sLabel*>(i < 4 ? QStringLiteral("lblCaption%1").arg(i) : QStringLiteral("sLabel1"));
    u->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Quien recibe")), r, 0);
    u->addWidget(TxtSolicitud[2], r++, 1, 1, 2);
    u->setColumnStretch(2, 1);
    raiz->addLayout(u);
}

// The cost centre, one box per level of the accounting mask, side by side.
void SolAlmacen::ConstruyeCentroCosto(QVBoxLayout* raiz, const QString& mascaraCCosto)
{
    fraCentroCosto = new controles::sFrame(QStringLiteral("Aplicación Contable"), this, QStringLiteral("fraCentroCosto"));
    auto* hcc = new QHBoxLayout(fraCentroCosto);
    hcc->setContentsMargins(4, 2, 4, 2);
    lblCentroCosto = ui::Etiqueta(fraCentroCosto, QStringLiteral("lblCentroCosto"), QStringLiteral("Centro de Costo"));
    hcc->addWidget(lblCentroCosto);
    txtCentroCOSTO << ui::Campo(fraCentroCosto, QStringLiteral("txtCentroCOSTO(0)"), sText::Texto);
    hcc->addWidget(txtCentroCOSTO.first());
    if (config_.enlaceContable && !mascaraCCosto.isEmpty()) {
        int primero = 0, siguiente = 0;
        CreaCajasNiveles(kTipoCCosto, mascaraCCosto, txtCentroCOSTO, nullptr, primero, siguiente);
        for (auto* caja : txtCentroCOSTO.mid(1)) hcc->addWidget(caja);
    }
    for (sText* caja : txtCentroCOSTO) {
        caja->setMaximumWidth(70);
        caja->setHelp(QStringLiteral("Centro de costo,  6 dígitos, ejemplo : 050200"));
    }
    lblNOMCTAS = new sLabel(fraCentroCosto, QStringLiteral("lblNOMCTAS"));
    hcc->addWidget(lblNOMCTAS, 1);
    fraCentroCosto->setVisible(config_.cajasCCostoVisibles);
    if (!config_.cajasCCostoVisibles) {
        // Without the boxes the name of the account last typed in the grid still shows.
        lblNOMCTAS->setParent(this);
        raiz->addWidget(lblNOMCTAS);
        for (sText* caja : txtCentroCOSTO) caja->setEnabled(false);
    }
    raiz->addWidget(fraCentroCosto);
}

// The situation, its date and time, the buttons and the director's remarks.
void SolAlmacen::ConstruyePie(QVBoxLayout* raiz)
{
    auto* pie = new QHBoxLayout;
    auto* marco = new controles::sFrame(QStringLiteral("Situación"), this);
    auto* h = new QHBoxLayout(marco);
    h->setContentsMargins(4, 2, 4, 2);
    for (int i = 1; i <= 5; ++i) {
        auto* o = ui::Opcion(kNombresSituacion[size_t(i)], QStringLiteral("Option3(%1)").arg(i), marco);
        o->setEnabled(false);
        Option3[size_t(i)] = o;
        h->addWidget(o);
    }
    pie->addWidget(marco);
    pie->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha")));
    lblFechaSituacion = ui::Etiqueta(this, QStringLiteral("lblFechaSituacion"));
    pie->addWidget(lblFechaSituacion);
    pie->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Hora")));
    lblHoraSituacion = ui::Etiqueta(this, QStringLiteral("lblHoraSituacion"));
    pie->addWidget(lblHoraSituacion);
    pie->addStretch(1);
    BtnObservacionesDirector = new sButton(QStringLiteral("Observaciones"), this, QStringLiteral("BtnObservacionesDirector"));
    BtnObservacionesDirector->setVisible(false);
    pie->addWidget(BtnObservacionesDirector);
    btnIMPRIMIR = new sButton(QStringLiteral("Imp.SMS"), this, QStringLiteral("btnIMPRIMIR"));
    btnIMPRIMIR->setEnabled(false);
    pie->addWidget(btnIMPRIMIR);
    raiz->addLayout(pie);

    FraObervaciones = new controles::sFrame(QString(), this, QStringLiteral("FraObervaciones"));
    auto* ho = new QHBoxLayout(FraObervaciones);
    txtObservaciones = ui::Campo(this, QStringLiteral("txtObservaciones"), sText::Texto);
    txtObservaciones->setReadOnly(true);
    ho->addWidget(txtObservaciones);
    FraObervaciones->setVisible(false);
    raiz->addWidget(FraObervaciones);
}

void SolAlmacen::OrdenTabulacion()
{
    // Top to bottom: the folio, the requesting area, the warehouse, destination and receiver, the
    // cost centre, the lines, then the situation, the observations, the printout and the toolbar.
    QList<QWidget*> orden{txtConsecutivo, txtClaveDire, txtClaveSubDire, txtClaveDepa, TxtSolicitud[1], stxtCES,
                          TxtSolicitud[2]};
    for (auto* caja : txtCentroCOSTO) orden << caja;
    orden << FG;
    for (int i = 1; i <= 5; ++i) orden << Option3[size_t(i)];
    orden << BtnObservacionesDirector << txtObservaciones << btnIMPRIMIR << BtnBarra1;
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
}

bool SolAlmacen::EnModo() const
{
    return apertura_.gSMSDesdeCompras || apertura_.gSMSAutDireccion || apertura_.gSMSAutSubdireccion;
}

bool SolAlmacen::Editable() const
{
    // A stored request is changed while it is stored "En valoración" (a situation just chosen
    // is not stored yet), or by the direction and purchasing.
    return sol_.nueva || sol_.situacionGuardada == situacion::kEnValoracion || apertura_.gSMSAutDireccion ||
           apertura_.gSMSDesdeCompras;
}

QStringList SolAlmacen::CajasCCosto() const
{
    // The values the boxes accepted (a box being edited still holds its previous one).
    QStringList r;
    for (const sText* caja : txtCentroCOSTO) r << (caja ? caja->Text().toString() : QString());
    return r;
}

void SolAlmacen::AHost()
{
    const almacen::EncabezadoAlmacen& e = sol_.encabezado;
    EncabezadoSolicitud& h = lineas_->encabezado;
    h.folio = e.folio;
    h.direccion = e.direccion;
    h.subdireccion = e.subdireccion;
    h.departamento = e.departamento;
    h.entregarEn = e.almacen;
    h.destino = e.destino;
    h.centroCosto = e.centroCosto;
    h.cuentaMayor = 0;
    h.fechaCaptura = e.fecha;
    h.situacion = e.situacion;
    lineas_->apertura = apertura_;
    lineas_->estado.datosHabilitados = e.direccion > 0;
}

void SolAlmacen::DeHost()
{
    const EncabezadoSolicitud& h = lineas_->encabezado;
    almacen::EncabezadoAlmacen& e = sol_.encabezado;
    e.direccion = h.direccion;
    e.subdireccion = h.subdireccion;
    e.departamento = h.departamento;
    e.almacen = h.entregarEn;
    e.destino = h.destino;
    e.centroCosto = h.centroCosto;
}

void SolAlmacen::EnfocaCampo(CampoEncabezado campo, int caja)
{
    QWidget* w = nullptr;
    switch (campo) {
    case CampoEncabezado::Folio: w = txtConsecutivo; break;
    case CampoEncabezado::Direccion: w = txtClaveDire; break;
    case CampoEncabezado::Subdireccion: w = txtClaveSubDire; break;
    case CampoEncabezado::Departamento: w = txtClaveDepa; break;
    case CampoEncabezado::EntregarEn: w = TxtSolicitud[1]; break;
    case CampoEncabezado::Observaciones: w = TxtSolicitud[2]; break;
    case CampoEncabezado::Destino: w = stxtCES; break;
    case CampoEncabezado::CentroCosto: w = caja >= 0 && caja < txtCentroCOSTO.size() ? txtCentroCOSTO[caja] : nullptr; break;
    case CampoEncabezado::Rejilla: w = FG; break;
    default: return;
    }
    // The field's own handler is still running (a check or a leave): the focus moves after it.
    QTimer::singleShot(0, this, [w = QPointer<QWidget>(w)] {
        if (w && w->isEnabled() && w->isVisible()) PonFoco(w);
    });
}

void SolAlmacen::AplicaEfecto(const EfectoEncabezado& efecto)
{
    // A new cost centre reaches the lines (validated by account and cost centre) before the grid shows them.
    if (efecto.ccostoRenglones) {
        AplicaCCostoRenglones(lineas_->lineas, *efecto.ccostoRenglones);
        FG->Modelo()->Refresca();
    }
    if (efecto.pita) QApplication::beep();
    EnfocaCampo(efecto.foco, efecto.cajaFoco);
}

void SolAlmacen::ConectaEncabezado()
{
    ReglasEncabezado& r = *cabecera_;
    auto esc = [this](const sText* t) { return escape_ || t->UltimaTecla() == tecla::kEsc; };
    // A check: the value refused keeps the focus.
    auto valida = [this](const EfectoEncabezado& ef, bool* cancelar) {
        *cancelar = ef.rechaza;
        AplicaEfecto(ef);
        lblNOMCTAS->setCaption(cabecera_->estado.nombreCuenta);
    };
    // A change or a leave: the request takes the header the rules left, and shows it.
    auto aplica = [this](const EfectoEncabezado& ef, bool cambio) {
        DeHost();
        if (cambio) cambios_ = true;
        Nombra();
        Muestra();
        if (!cabecera_->estado.nombreCuenta.isEmpty()) lblNOMCTAS->setCaption(cabecera_->estado.nombreCuenta);
        AplicaEfecto(ef);
    };
    // Each handler is the form's own: the activations its message boxes cause are not taken for
    // the user coming back from another window.
    auto guarda = [this](auto f) {
        return [this, f](auto&&... a) {
            if (mostrando_) return;
            EnManejadorPropio g(guardia_);
            f(a...);
        };
    };

    // A handler whose rules read the accounting database: its own context, handed first.
    auto conContable = [this](auto f) {
        return [this, f](auto&&... a) {
            if (mostrando_) return;
            EnManejadorPropio g(guardia_);
            ContextoSesion ctx;
            AbreContableSiEnlace(ctx);
            f(ctx, a...);
        };
    };

    // Direction, sub-direction, department.
    connect(txtClaveDire, &sText::Validar, this,
            guarda([&r, valida](const QVariant& v, bool* c) { valida(r.ValidaDireccion(int32_t(v.toDouble())), c); }));
    connect(txtClaveDire, &sText::Modificado, this,
            guarda([this, &r, aplica] { aplica(r.CambiaDireccion(ClaveDeCampo(txtClaveDire)), true); }));
    connect(txtClaveDire, &sText::LostFocus, this, conContable([this, &r, aplica, esc](const ContextoSesion& ctx) {
                if (esc(txtClaveDire) || !txtClaveDire->isEnabled()) return;
                aplica(r.SaleDireccion(ctx.contable), false);
            }));
    connect(txtClaveSubDire, &sText::Modificado, this, guarda([this, &r, aplica, esc] {
                if (!esc(txtClaveSubDire)) aplica(r.CambiaSubdireccion(ClaveDeCampo(txtClaveSubDire)), true);
            }));
    connect(txtClaveSubDire, &sText::LostFocus, this, guarda([this, &r, aplica, esc] {
                if (esc(txtClaveSubDire) || !txtClaveSubDire->isEnabled()) return;
                aplica(r.SaleSubdireccion(), false);
            }));
    connect(txtClaveDepa, &sText::Validar, this,
            guarda([&r, valida](const QVariant& v, bool* c) { valida(r.ValidaDepartamento(int32_t(v.toDouble())), c); }));
    connect(txtClaveDepa, &sText::Modificado, this,
            guarda([this, &r, aplica] { aplica(r.CambiaDepartamento(ClaveDeCampo(txtClaveDepa)), true); }));
    connect(txtClaveDepa, &sText::LostFocus, this, conContable([this, &r, aplica, esc](const ContextoSesion& ctx) {
                if (esc(txtClaveDepa) || !txtClaveDepa->isEnabled() || sol_.encabezado.departamento < 1) return;
                aplica(r.SaleDepartamento(ctx.contable), false);
            }));

    // Warehouse, who receives, destination.
    connect(TxtSolicitud[1], &sText::GotFocus, this, guarda([this, &r] { AplicaEfecto(r.EntraTexto(1)); }));
    connect(TxtSolicitud[2], &sText::GotFocus, this, guarda([this, &r] { AplicaEfecto(r.EntraTexto(2)); }));
    connect(TxtSolicitud[1], &sText::Validar, this,
            guarda([&r, valida](const QVariant& v, bool* c) { valida(r.ValidaEntregarEn(int32_t(v.toDouble())), c); }));
    connect(TxtSolicitud[1], &sText::Modificado, this,
            guarda([this, &r, aplica] { aplica(r.CambiaEntregarEn(ClaveDeCampo(TxtSolicitud[1])), true); }));
    connect(TxtSolicitud[2], &sText::Modificado, this, guarda([this] {
                sol_.encabezado.recibe = TxtSolicitud[2]->Text().toString();
                cambios_ = true;
                MuestraBarra();
            }));
    connect(stxtCES, &sText::Validar, this,
            guarda([&r, valida](const QVariant& v, bool* c) { valida(r.ValidaDestino(int32_t(v.toDouble())), c); }));
    connect(stxtCES, &sText::Modificado, this,
            guarda([this, &r, aplica] { aplica(r.CambiaDestino(ClaveDeCampo(stxtCES)), true); }));

    // The cost-centre boxes.
    for (int i = 0; i < txtCentroCOSTO.size(); ++i) {
        sText* caja = txtCentroCOSTO[i];
        connect(caja, &sText::Validar, this, conContable([this, &r, esc, caja, i](const ContextoSesion& ctx, const QVariant&, bool* c) {
                    if (esc(caja)) return;
                    const bool hayRenglones = !SinProductosSMS(lineas_->lineas);
                    const EfectoEncabezado ef = r.ValidaCajaCCosto(ctx.contable, i, caja->TextoSinFormato(), CajasCCosto(), hayRenglones);
                    if (ef.restaura) caja->setText(caja->Text());
                    *c = ef.rechaza;
                    AplicaEfecto(ef);
                }));
        connect(caja, &sText::Modificado, this, guarda([this, &r, aplica, caja, i] {
                    aplica(r.CambiaCajaCCosto(i, caja->Text().toString(), CajasCCosto()), true);
                }));
        connect(caja, &sText::LostFocus, this, conContable([this, &r, aplica, esc, caja, i](const ContextoSesion& ctx) {
                    if (esc(caja) || !caja->isEnabled()) return;
                    const EfectoEncabezado ef = r.SaleCajaCCosto(ctx.contable, i, CajasCCosto());
                    aplica(ef, false);
                    // This window has one name label: the cost centre just checked.
                    lblNOMCTAS->setCaption(cabecera_->estado.nombreCCosto);
                }));
    }

    // The situation options.
    for (int i = 1; i <= 5; ++i)
        connect(Option3[size_t(i)], &QRadioButton::clicked, this, [this, i] { EligeSituacion(i); });
}

void SolAlmacen::ConectaBusquedas()
{
    PreparaCatalogoEncabezado(txtClaveDire, "GEN_DirecDepa", "DYD_ClaveDire", "DYD_ClaveDepa = 0");
    PreparaCatalogoEncabezado(txtClaveSubDire, "GEN_SubDirecDepa", "SDD_ClaveSubDire", "");
    PreparaCatalogoEncabezado(txtClaveDepa, "DEPARTAMENTO", "DYD_ClaveDepa", "");
    PreparaCatalogoEncabezado(TxtSolicitud[1], "INV_Almacen", "", "");
    PreparaCatalogoEncabezado(stxtCES, "INV_TipoOrigenDestino", "", "");
    for (sText* campo : {txtClaveDire, txtClaveSubDire, txtClaveDepa, TxtSolicitud[1], stxtCES}) {
        connect(campo, &sText::KeyDown, this, [this, campo](int* tecla, int) {
            if (*tecla != controles::kTeclaF2 && *tecla != controles::kTeclaF3) return;
            const bool porClave = *tecla == controles::kTeclaF3;
            *tecla = 0;
            EnManejadorPropio g(guardia_);
            // The sub-direction search is narrowed to the direction shown each time it opens.
            const AreaCatalogo area = campo == txtClaveSubDire ? AreaCatalogo::Subdireccion
                                      : campo == txtClaveDepa  ? AreaCatalogo::Departamento
                                                               : AreaCatalogo::Otra;
            BuscaCatalogoEncabezado(this, campo, porClave, area, sol_.encabezado.direccion);
        });
    }
}

void SolAlmacen::Navega(int tecla)
{
    if (tecla == tecla::kEnter) {
        EnviaTab();
        return;
    }
    // Esc goes back without the leave rules of the field.
    escape_ = true;
    EnviaShiftTab();
    escape_ = false;
}

void SolAlmacen::ConectaNavegacion()
{
    // Enter moves on and Esc back, in the header fields; Esc on the folio closes the form.
    QList<sText*> campos{txtClaveDire, txtClaveSubDire, txtClaveDepa, TxtSolicitud[1], stxtCES, TxtSolicitud[2]};
    campos << txtCentroCOSTO;
    for (sText* campo : campos) {
        connect(campo, &sText::KeyDown, this, [this, campo](int* tecla, int) {
            if (*tecla != tecla::kEnter && *tecla != tecla::kEsc) return;
            const int t = *tecla;
            *tecla = 0;
            // A rule of the field may have sent the focus elsewhere already.
            if (QApplication::focusWidget() == campo) Navega(t);
        });
    }
    connect(txtConsecutivo, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == tecla::kEsc) {
            *tecla = 0;
            close();
        } else if (*tecla == tecla::kEnter) {
            *tecla = 0;
            if (QApplication::focusWidget() == txtConsecutivo) EnviaTab();
        }
    });
    // The options: painted while they hold the focus; Enter and Esc as Tab and Shift+Tab.
    for (int i = 1; i <= 5; ++i) {
        QRadioButton* o = Option3[size_t(i)];
        o->installEventFilter(new FiltroAlmacen(o, [this, i](QEvent* e) {
            if (e->type() == QEvent::FocusIn) PintaSituacion(i, true);
            // Left, the selected option shows yellow and the others light grey.
            else if (e->type() == QEvent::FocusOut)
                Option3[size_t(i)]->setStyleSheet(
                    ColorCss(Option3[size_t(i)]->isChecked() ? kColorOpcionCargada : kColorOpcionNormal));
            if (e->type() != QEvent::KeyPress) return false;
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                EnviaTab();
                return true;
            }
            if (k == Qt::Key_Escape) {
                EnviaShiftTab();
                return true;
            }
            return false;
        }));
    }
    // Esc on the toolbar goes back to the last captured line, when there is one.
    connect(BtnBarra1, &ui::BtnBarra::KeyDown, this, [this](int& codigo, int) {
        if (codigo != controles::kTeclaEsc) return;
        const int n = lineas_->lineas.RenglonesSMS;
        if (n < 1 || !FG->isEnabled()) return;
        FG->PonCursor({n, 0});
        FG->setFocus();
    });
}

void SolAlmacen::Conecta()
{
    connect(txtConsecutivo, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (mostrando_) return;
        EnManejadorPropio g(guardia_);
        const QString t = txtConsecutivo->TextoSinFormato().trimmed();
        if (!t.isEmpty() && t.toInt() < 1) {
            Mensaje(almacen::textos::kFolioMenorAUno, Icono::Informacion, almacen::textos::kTituloAlmacen);
            *cancelar = true;
        }
    });
    connect(txtConsecutivo, &sText::Modificado, this, [this] {
        if (mostrando_) return;
        EnManejadorPropio g(guardia_);
        const QString t = txtConsecutivo->TextoSinFormato().trimmed();
        buscandoFolio_ = true;
        if (t.isEmpty()) Alta();
        else if (t.toInt() != sol_.encabezado.folio || sol_.nueva) BuscaFolio(t.toInt());
        buscandoFolio_ = false;
    });
    connect(txtConsecutivo, &sText::GotFocus, this, [this] { EntraFolio(); });
    connect(txtConsecutivo, &sText::LostFocus, this, [this] { SaleFolio(); });
    // Whatever else the focus goes to, a later entry into the folio is the user's.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        if (ahora && ahora != txtConsecutivo) saltaEntradaFolio_ = false;
    });

    // The grid: the request form's line rules over the host.
    connect(FG, &RejillaSMS::Efecto, this, [this](const EfectoRenglon& e) {
        EnManejadorPropio g(guardia_);
        if (e.ayuda) controles::MuestraAyuda(*e.ayuda);
        if (e.nombre) lblNOMCTAS->setCaption(*e.nombre);
        if (e.buscar) buscar_ = *e.buscar;
        if (e.barraCaptura || lineas_->HayCambiosSMS) cambios_ = true;
        MuestraBarra();
        if (e.foco == FocoRenglon::Barra) BtnBarra1->setFocus();
        // Esc from the first line's code goes back to who receives.
        if (e.foco == FocoRenglon::Observaciones && TxtSolicitud[2]->isEnabled()) PonFoco(TxtSolicitud[2]);
        if (e.busqueda != BusquedaRenglon::Producto) return;
        FG->BuscaProducto(this);
    });
    connect(FG, &RejillaSMS::EncabezadoIncompleto, this, [this](int codigo) {
        const auto falta = ReglasRenglonesSMS::FaltaEncabezado(codigo);
        QApplication::beep();
        QWidget* campo = falta == ReglasRenglonesSMS::FaltaEncabezado::Direccion      ? txtClaveDire
                         : falta == ReglasRenglonesSMS::FaltaEncabezado::Departamento ? txtClaveDepa
                         : falta == ReglasRenglonesSMS::FaltaEncabezado::EntregarEn   ? TxtSolicitud[1]
                                                                                      : txtCentroCOSTO.first();
        if (campo && campo->isEnabled() && campo->isVisible()) PonFoco(campo);
    });
    FG->installEventFilter(new FiltroAlmacen(FG, [this](QEvent* e) {
        // Leaving the grid gives Cambio back; the search button is only for the code being edited.
        if (e->type() == QEvent::FocusOut) {
            buscar_ = false;
            MuestraBarra();
        }
        // The user works on the grid: the rows shown are theirs.
        if (e->type() == QEvent::FocusIn) primeraVisible_ = 0;
        return false;
    }));
    // A load made before the grid had its size scrolls once it has it.
    FG->viewport()->installEventFilter(new FiltroAlmacen(FG->viewport(), [this](QEvent* e) {
        if (e->type() == QEvent::Resize && primeraVisible_ > 0) QTimer::singleShot(0, this, [this] { DesplazaRejilla(); });
        return false;
    }));

    connect(BtnBarra1, &ui::BtnBarra::btnALTAClick, this, [this] { Alta(); });
    connect(BtnBarra1, &ui::BtnBarra::btnOTROClick, this, [this] { Otro(); });
    connect(BtnBarra1, &ui::BtnBarra::btnGUARDARClick, this, [this] { Grabar(); });
    connect(BtnBarra1, &ui::BtnBarra::btnCERRARClick, this, [this] { close(); });
    connect(BtnBarra1, &ui::BtnBarra::btnCambioClick, this, [this] {
        if (!FG->isEnabled()) return;
        FG->PonCursor({std::max(1, lineas_->lineas.RenglonesSMS), 0});
        FG->setFocus();
    });
    // The navigation buttons do not move between requests (the form keeps them disabled while it
    // holds one): "Anterior" looks the folio up again when the folio field is locked.
    // The next activation after one of them only resets the row limit.
    connect(BtnBarra1, &ui::BtnBarra::btnANTERIORClick, this, [this] {
        navegacion_ = true;
        if (!txtConsecutivo->isEnabled() && sol_.encabezado.folio > 0) BuscaFolio(sol_.encabezado.folio);
    });
    for (auto senal : {&ui::BtnBarra::btnINICIOClick, &ui::BtnBarra::btnSIGUIENTEClick, &ui::BtnBarra::btnFINClick})
        connect(BtnBarra1, senal, this, [this] { navegacion_ = true; });
    connect(btnIMPRIMIR, &sButton::clicked, this, [this] { Imprime(); });
    connect(BtnObservacionesDirector, &sButton::clicked, this,
            [this] { FraObervaciones->setVisible(!FraObervaciones->isVisible()); });
}

void SolAlmacen::Limpia()
{
    const DisposicionRejilla disposicion = lineas_->lineas.disposicion;
    sol_ = almacen::SolicitudAlmacen();
    sol_.lineas.disposicion = disposicion;
    lineas_->lineas.Limpia();
    lineas_->lineas.filasRejilla = ModeloLineasSMS::kFilasVisibles;
    lineas_->HayCambiosSMS = false;
    cambios_ = false;
    elegida_ = 0;
    fechaSituacionGuardada_ = QDate();
    horaSituacionGuardada_.clear();
    lblNOMCTAS->setCaption(QString());
    cabecera_->estado.nombreCuenta.clear();
    primeraVisible_ = 0;
}

void SolAlmacen::Nueva(int32_t folio)
{
    Limpia();
    bool ok = false;
    const int32_t reservado = ReservaFolioSMS(*con_, config_.empresa, folio, ok);
    if (!ok) ManejaErrorBD(con_);
    almacen::EncabezadoAlmacen& e = sol_.encabezado;
    e.folio = ok ? reservado : folio;
    e.fecha = e.fechaSituacion = QDate::currentDate();
    e.horaSituacion = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    e.situacion = situacion::kEnValoracion;
    sol_.nueva = true;
    AHost();
    Muestra();
}

bool SolAlmacen::ProponeFolio(int32_t& folio)
{
    bool ok = false;
    folio = almacen::SiguienteDOCTO(*con_, ok);
    if (ok) return true;
    const QList<sql::ErrorBD> errores = con_->Errors();
    Mensaje(textos::folio::kFallaSiguienteDOCTO
                .arg(errores.isEmpty() ? 0 : errores.first().nativo)
                .arg(errores.isEmpty() ? QString() : errores.first().descripcion),
            Icono::Critico, QStringLiteral("ERROR-3"));
    return false;
}

void SolAlmacen::Alta()
{
    EnManejadorPropio g(guardia_);
    if (cambios_ && !PreguntaGuardar()) return;
    int32_t folio = 0;
    if (!ProponeFolio(folio)) return;
    // Clearing the form ends what an opener's folio and the authorisation modes allowed.
    apertura_.LimpiaAlLimpiarForma();
    Nueva(folio);
    if (txtClaveDire->isVisible()) PonFoco(txtClaveDire);
}

void SolAlmacen::Otro()
{
    EnManejadorPropio g(guardia_);
    if (cambios_ && !PreguntaGuardar()) return;
    Alta();
    FocoAlFolio();
}

void SolAlmacen::FocoAlFolio()
{
    if (!txtConsecutivo->isEnabled()) return;
    // Already there, the focus brings no entry to skip.
    saltaEntradaFolio_ = QApplication::focusWidget() != txtConsecutivo;
    if (txtConsecutivo->isVisible()) PonFoco(txtConsecutivo);
    else txtConsecutivo->setFocus();
}

void SolAlmacen::EntraFolio()
{
    if (mostrando_ || cerrando_) return;
    if (saltaEntradaFolio_) {
        saltaEntradaFolio_ = false;
        return;
    }
    EnManejadorPropio g(guardia_);
    if (txtConsecutivo->TextoSinFormato().trimmed().isEmpty()) {
        apertura_.LimpiaAlLimpiarForma();
        Limpia();
        AHost();
        Muestra();
    }
    // The field offers the next folio; leaving it looks up whatever it then holds.
    MensajeALTA->setVisible(false);
    int32_t folio = 0;
    if (ProponeFolio(folio)) {
        mostrando_ = true;
        txtConsecutivo->setText(folio);
        mostrando_ = false;
        txtConsecutivo->selectAll();
    }
    txtObservaciones->setText(QString());
    FraObervaciones->setVisible(false);
}

void SolAlmacen::SaleFolio()
{
    if (mostrando_ || buscandoFolio_ || cerrando_) return;
    if (txtConsecutivo->UltimaTecla() == tecla::kEsc) return;  // the form closes
    EnManejadorPropio g(guardia_);
    const int32_t folio = TextoALargo(txtConsecutivo->TextoSinFormato().trimmed());
    QWidget* foco = QApplication::focusWidget();
    // Left for a toolbar button, that button acts; a folio already shown needs no look-up.
    if ((foco && BtnBarra1->isAncestorOf(foco)) || folio < 1 || folio == sol_.encabezado.folio) {
        mostrando_ = true;
        txtConsecutivo->setText(sol_.encabezado.folio > 0 ? QVariant(sol_.encabezado.folio) : QVariant(QString()));
        mostrando_ = false;
        MensajeALTA->setVisible(sol_.nueva);
        return;
    }
    buscandoFolio_ = true;
    BuscaFolio(folio);
    buscandoFolio_ = false;
}

bool SolAlmacen::PreguntaGuardar()
{
    EnManejadorPropio g(guardia_);
    if (lineas_->lineas.RenglonesSMS >= 1 &&
        Pregunta(textos::kPreguntaGuardar, textos::kTituloGuardar, Botones::SiNo, Icono::Pregunta) == Respuesta::Si &&
        !GuardaRevisada())
        return false;  // the request stays on screen as it was
    // Saved or given up: the form is cleared next and must not ask again.
    cambios_ = false;
    lineas_->HayCambiosSMS = false;
    return true;
}

bool SolAlmacen::GuardaRevisada()
{
    // Every save runs the same checks, whichever button or question asked for it.
    sol_.lineas = lineas_->lineas;
    ContextoSesion ctx;
    AbreContableSiEnlace(ctx);
    if (const auto falla = almacen::ValidaGuardado(ctx.contable, con_, sol_, apertura_, config_)) {
        if (!falla->mensaje.isEmpty()) Mensaje(falla->mensaje, falla->icono, falla->titulo);
        // A refusal keeps the captured lines: only the field at fault takes the focus.
        EnfocaCampo(falla->foco, 0);
        return false;
    }
    if (!almacen::GuardaDATOS(ctx, con_, sol_, apertura_, config_).guardada) return false;
    lineas_->lineas = sol_.lineas;
    cambios_ = false;
    lineas_->HayCambiosSMS = false;
    return true;
}

void SolAlmacen::BuscaFolio(int32_t folio)
{
    if (folio < 1) return;
    EnManejadorPropio g(guardia_);
    almacen::SolicitudAlmacen cargada;
    cargada.lineas.disposicion = lineas_->lineas.disposicion;
    switch (almacen::CargaSolicitudAlmacen(con_, folio, apertura_, config_, cargada)) {
    case almacen::ResultadoBusqueda::Fallo: return;
    case almacen::ResultadoBusqueda::NoCorresponde:
        Mensaje(textos::kNoCorrespondeUsuario, Icono::Informacion, almacen::textos::kCaptionAlmacen);
        Alta();
        FocoAlFolio();
        return;
    case almacen::ResultadoBusqueda::NoExiste: Alta(); return;
    case almacen::ResultadoBusqueda::Cargada: break;
    }
    LiberaFolioSMS(*con_, config_.empresa);
    Limpia();
    sol_ = cargada;
    lineas_->lineas = sol_.lineas;
    fechaSituacionGuardada_ = sol_.encabezado.fechaSituacion;
    horaSituacionGuardada_ = sol_.encabezado.horaSituacion;
    AHost();
    Muestra();
    const int n = lineas_->lineas.RenglonesSMS;
    primeraVisible_ = n > 8 ? n - 7 : 0;
    DesplazaRejilla();
    // Purchasing and the direction go on with the request; otherwise an authorised one is only printed.
    if (apertura_.gSMSDesdeCompras) return;
    if (apertura_.gSMSAutDireccion) {
        BtnBarra1->setFocus();
        return;
    }
    const int sit = sol_.encabezado.situacion;
    if (sit == situacion::kAutorizadaDireccion) {
        if (Pregunta(textos::kAutorizadaDirector, textos::kTituloAutorizada, Botones::SiNo, Icono::Pregunta, 1) ==
            Respuesta::Si) {
            Imprime();
            if (config_.nombreEmpresa.contains(kEmpresaCierraTrasImprimir)) close();
        } else {
            FocoAlFolio();
            Alta();
        }
    } else if (sit == situacion::kAutorizadaSubdireccion) {
        if (Pregunta(textos::kAutorizadaSubdirector, textos::kTituloAutorizada, Botones::SiNo, Icono::Pregunta, 1) ==
            Respuesta::Si) {
            Imprime();
        } else {
            Alta();
            FocoAlFolio();
        }
    }
}

void SolAlmacen::DesplazaRejilla()
{
    if (primeraVisible_ < 1) return;
    // The view puts a row at its top only while rows below it fill the rest: blank rows follow
    // the lines as far as needed.
    const int alto = std::max(1, FG->verticalHeader()->defaultSectionSize());
    const int filas = primeraVisible_ + FG->viewport()->height() / alto + 1;
    if (lineas_->lineas.filasRejilla < filas) {
        lineas_->lineas.filasRejilla = filas;
        FG->Modelo()->Refresca();
    }
    FG->scrollTo(FG->Modelo()->index(primeraVisible_ - 1, 0), QAbstractItemView::PositionAtTop);
}

bool SolAlmacen::Grabar()
{
    EnManejadorPropio g(guardia_);
    const bool nueva = sol_.nueva;
    if (!GuardaRevisada()) return false;
    elegida_ = 0;
    fechaSituacionGuardada_ = sol_.encabezado.fechaSituacion;
    horaSituacionGuardada_ = sol_.encabezado.horaSituacion;
    AHost();
    Muestra();
    if (config_.nombreEmpresa.contains(kEmpresaSinPregunta)) return true;
    if (nueva && Pregunta(textos::guardado::kPreguntaImprimir, textos::guardado::kTituloImprimir, Botones::SiNo,
                          Icono::Pregunta, 1) == Respuesta::Si)
        Imprime();
    Alta();
    FocoAlFolio();
    return true;
}

void SolAlmacen::Imprime()
{
    EnManejadorPropio g(guardia_);
    sol_.lineas = lineas_->lineas;
    controles::MuestraAyuda(QString());
    ContextoSesion ctx;
    AbreContableSiEnlace(ctx);
    const bool impreso = almacen::ImprimeSolicitudAlmacen(
        ctx.contable, con_, sol_, config_,
        [this] { return ui::EligeFormatoImpresion(QStringLiteral(".SOL"), textos::kTituloImpresionSolicitud, this); },
        gImpresora);
    if (impreso && almacen::LimpiaTrasImprimir(sol_, apertura_)) Alta();
}

void SolAlmacen::EligeSituacion(int i)
{
    if (mostrando_) return;
    EnManejadorPropio g(guardia_);
    almacen::EncabezadoAlmacen& e = sol_.encabezado;
    e.situacion = i;
    // The stored situation chosen again shows when it was given.
    if (!sol_.nueva && i == sol_.situacionGuardada && fechaSituacionGuardada_.isValid()) {
        e.fechaSituacion = fechaSituacionGuardada_;
        e.horaSituacion = horaSituacionGuardada_;
    } else {
        e.fechaSituacion = QDate::currentDate();
        e.horaSituacion = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    }
    elegida_ = i;
    cambios_ = true;
    AHost();
    Muestra();
}

void SolAlmacen::Nombra()
{
    if (!almacen::NombraEncabezadoAlmacen(con_, sol_.encabezado, config_.almacenUsuario)) return;
    if (config_.enlaceContable && !sol_.encabezado.centroCosto.isEmpty()) {
        ContextoSesion ctx;
        ctx.AbreContable();
        lblNOMCTAS->setCaption(BuscaNombreCCosto(ctx.contable, sol_.encabezado.centroCosto));
    }
}

void SolAlmacen::MuestraBarra()
{
    // A new request offers only Salir until a line has its quantity.
    const bool edicion = !sol_.nueva || lineas_->lineas.RenglonesSMS > 0;
    BtnBarra1->setViCANCELAR(false);
    BtnBarra1->setUpALTA(edicion);
    BtnBarra1->setUpBAJA(false);
    BtnBarra1->setUpCAMBIO(edicion && FG->isEnabled() && !FG->hasFocus());
    BtnBarra1->setUpINICIO(false);
    BtnBarra1->setUpANTERIOR(false);
    BtnBarra1->setUpSIGUIENTE(false);
    BtnBarra1->setUpFIN(false);
    BtnBarra1->setUpBUSCAR(buscar_ && FG->hasFocus());
    BtnBarra1->setUpOTRO(edicion);
    BtnBarra1->setUpGUARDAR(edicion);
    BtnBarra1->setUpCERRAR(true);
}

void SolAlmacen::PintaSituacion(int i, bool enfocada)
{
    QRadioButton* o = Option3[size_t(i)];
    uint32_t color = kColorOpcionNormal;
    if (enfocada || (o->isChecked() && elegida_ == i)) color = kColorOpcionElegida;
    else if (o->isChecked() && !sol_.nueva) color = kColorOpcionCargada;
    o->setStyleSheet(ColorCss(color));
}

void SolAlmacen::MuestraSituaciones()
{
    const almacen::EncabezadoAlmacen& e = sol_.encabezado;
    // The options each mode may choose, as on the request form; none for a stored request that
    // left "En valoración" outside the direction and purchasing.
    std::array<bool, 6> habilitadas = SituacionesHabilitadas(apertura_.Modo(), sol_.nueva ? 0 : sol_.situacionGuardada,
                                                             tipo::kOrdinaria, apertura_.gSMSConsecutivo > 0);
    if (!Editable()) habilitadas.fill(false);
    for (int i = 1; i <= 5; ++i) {
        QRadioButton* o = Option3[size_t(i)];
        o->setEnabled(habilitadas[size_t(i)]);
        o->setChecked(e.situacion == i);
        PintaSituacion(i, o->hasFocus());
    }
    // "Autorizada por Subdirección" is there for a direction with sub-directions.
    if (e.direccion > 0) Option3[situacion::kAutorizadaSubdireccion]->setVisible(cabecera_->estado.tieneSubdirecciones);
    lblFechaSituacion->setCaption(e.fechaSituacion.isValid() ? e.fechaSituacion.toString(QStringLiteral("dd/MM/yyyy"))
                                                             : QString());
    lblHoraSituacion->setCaption(e.horaSituacion);
    // An authoriser's or purchasing's observations.
    txtObservaciones->setReadOnly(!EnModo());
    BtnObservacionesDirector->setVisible(EnModo());
    if (!EnModo()) FraObervaciones->setVisible(false);
}

void SolAlmacen::Muestra(bool cajas)
{
    mostrando_ = true;
    // The sub-direction state follows the direction shown (looked up again only when it changed).
    ContextoSesion ctx;
    if (cabecera_->NombreCuentaPendiente()) AbreContableSiEnlace(ctx);
    cabecera_->ActualizaNombres(ctx.contable);
    const almacen::EncabezadoAlmacen& e = sol_.encabezado;
    auto clave = [](int32_t v) { return v > 0 ? QVariant(v) : QVariant(QString()); };
    txtConsecutivo->setText(e.folio > 0 ? QVariant(e.folio) : QVariant(QString()));
    MensajeALTA->setVisible(sol_.nueva);
    lblFechaCaptura->setCaption(e.fecha.isValid() ? e.fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    txtClaveDire->setText(clave(e.direccion));
    lblNomTitDire->setCaption(e.direccion > 0 ? e.etiquetaDire : QString());
    txtClaveSubDire->setText(clave(e.subdireccion));
    lblNomTitSubDire->setCaption(e.subdireccion > 0 ? e.etiquetaSubDire : QString());
    txtClaveDepa->setText(clave(e.departamento));
    lblNomTitDepa->setCaption(e.departamento > 0 ? e.etiquetaDepa : QString());
    TxtSolicitud[1]->setText(clave(e.almacen));
    lblUsoEn->setCaption(e.almacen > 0 ? e.nombreAlmacen : QString());
    stxtCES->setText(clave(e.destino));
    slblCES->setCaption(e.destino > 0 ? e.etiquetaDestino : QString());
    TxtSolicitud[2]->setText(e.recibe);
    if (cajas && config_.cajasCCostoVisibles) ReparteNivelesEnCajas(e.centroCosto, txtCentroCOSTO, kTipoCCosto);
    const bool editable = Editable();
    const bool encabezado = editable && (sol_.nueva || e.situacion == situacion::kEnValoracion || EnModo());
    txtClaveDire->setEnabled(encabezado);
    txtClaveSubDire->setEnabled(encabezado && e.direccion > 0 && cabecera_->estado.tieneSubdirecciones);
    txtClaveDepa->setEnabled(encabezado && e.direccion > 0);
    TxtSolicitud[1]->setEnabled(editable && e.direccion > 0);
    TxtSolicitud[2]->setEnabled(editable && e.direccion > 0);
    if (config_.cajasCCostoVisibles)
        for (sText* caja : txtCentroCOSTO) caja->setEnabled(editable && e.departamento > 0);
    MuestraSituaciones();
    btnIMPRIMIR->setEnabled(!sol_.nueva);
    HabilitaRejilla();
    FG->Modelo()->Refresca();
    MuestraBarra();
    mostrando_ = false;
}

void SolAlmacen::HabilitaRejilla()
{
    // The direction and purchasing keep the grid open; otherwise it opens once the header allows.
    const almacen::EncabezadoAlmacen& e = sol_.encabezado;
    FG->setEnabled(apertura_.gSMSDesdeCompras || apertura_.gSMSAutDireccion ||
                   (Editable() && e.departamento > 0 && e.almacen > 0));
}

void SolAlmacen::AplicaCaptions()
{
    const CParametros& p = Parametros();
    const std::array<const QString*, 5> nombres{&p.EMP_NombreDireccion, &p.EMP_NombreSubDireccion,
                                                &p.EMP_NombreDepartamento, &p.EMP_NombreEntregarEn,
                                                &p.EMP_NombreParaUsarEn};
    for (size_t i = 0; i < captions_.size(); ++i)
        if (captions_[i] && !nombres[i]->trimmed().isEmpty()) captions_[i]->setCaption(*nombres[i]);
}

void SolAlmacen::AlActivarse(bool activa)
{
    if (!activa) {
        // A modal box over the form (a field's own message, a search) blocks it: the user has
        // not gone to another window.
        guardia_.Desactivada(QApplication::activeModalWidget() != nullptr);
        return;
    }
    if (guardia_.Activada()) Form_Activate();
}

void SolAlmacen::Form_Activate()
{
    if (!preparada_ || cerrando_) return;
    EnManejadorPropio g(guardia_);
    lineas_->MaxRenglonesSMS = 20;
    if (navegacion_) {
        navegacion_ = false;
        return;
    }
    // The mode's situations, grid and observations.
    mostrando_ = true;
    MuestraSituaciones();
    HabilitaRejilla();
    MuestraBarra();
    mostrando_ = false;
    if (apertura_.gSMSDesdeCompras && apertura_.gSMSConsecutivo > 0) {
        if (QWidget* cola = FormaPorNombre(QStringLiteral("SolicAutCOMPRASSub")); cola && cola->isVisible()) {
            cola->hide();
            colaOculta_ = true;
        }
    }
    AplicaCaptions();
    // This workstation's request folios are freed: the save checks a new request's folio again.
    if (reservaApertura_) {
        reservaApertura_ = false;
    } else if (!LiberaFolioSMS(*con_, config_.empresa)) {
        ManejaErrorBD(con_);
        descarga_ = true;
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    lineas_->MaxRenglonesSMS = MaxRenglonesDe(config_.maxRenCaptura);
}

void SolAlmacen::closeEvent(QCloseEvent* e)
{
    EnManejadorPropio g(guardia_);
    if (!descarga_ && cambios_ &&
        Pregunta(textos::kPreguntaSalir, textos::kTituloSalir, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) {
        e->ignore();
        BtnBarra1->setFocus();
        return;
    }
    cerrando_ = true;
    LiberaFolioSMS(*con_, config_.empresa);
    // The purchasing queue hidden while its folio was shown comes back.
    if (colaOculta_)
        if (QWidget* cola = FormaPorNombre(QStringLiteral("SolicAutCOMPRASSub"))) cola->show();
    controles::MuestraAyuda(QString());
    e->accept();
}

void SolAlmacen::AbreContableSiEnlace(ContextoSesion& ctx) const
{
    if (config_.enlaceContable) ctx.AbreContable();
}

}  // namespace provexa::solicitudes
