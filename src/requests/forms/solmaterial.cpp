/*
 * Builds the window of a materials and services request and links it to the objects that do the
 * work: the controller holds the request and its screen state, the header rules and the checked
 * save work on that controller, and the grid edits its lines. Control events go to these objects,
 * and the controller's change signal brings control back to a full repaint from the header and
 * state. Handlers that may open a box of their own hold the activation guard, so that coming back
 * from it is not taken for a return from another window. Construction order matters: controls
 * first, then cost-centre boxes, grid, tab order, header handlers and finally the controller's
 * start. Closing and destruction share one unloading step that runs once.
 */
#include "requests/forms/solmaterial.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QApplication>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accountinglink/enlace_contable.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/teclas.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "requests/cuentas_renglones.h"
#include "requests/forms/solmaterial1.h"
#include "requests/generacion_reorden.h"
#include "requests/impresion_solicitud.h"
#include "requests/textos_solicitud.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/frm_formato_impresion.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::solicitudes {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

// Carries the opening from AbreSolmaterial to whoever calls TomaAperturaPendiente while AbreForma
// runs, since AbreForma is given only the form's name. It is set just before that call and cleared
// right after it, so it holds a single opening for the length of one call.
std::optional<AperturaSolicitud> gAperturaPendiente;


// Style text for a background colour, padded with zeros to six hexadecimal digits: 255 gives
// "background-color: #0000ff;". The value must fit in 24 bits, because a larger one would produce
// more than six digits.
QString Color(uint32_t rgb) { return QStringLiteral("background-color: #%1;").arg(rgb, 6, 16, QLatin1Char('0')); }

// An invalid date stands for "not set" and gives an empty text.
QString TextoFecha(const QDate& f) { return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Zero and negative keys mean "no key" and leave the box empty: 12 gives "12", 0 gives an empty
// text.
QString TextoClave(int32_t v) { return v > 0 ? QString::number(v) : QString(); }

}  // namespace

// Reading the pending opening also consumes it, so a second call gets an empty optional.
std::optional<AperturaSolicitud> TomaAperturaPendiente()
{
    auto a = std::move(gAperturaPendiente);
    // A moved-from optional still counts as holding a value, so the move alone would leave the
    // slot looking full.
    gAperturaPendiente.reset();
    return a;
}

// Reuses the form when one is already registered under its name: that form takes the new opening
// and comes to the front, and no second one is created. Otherwise the opening travels through
// gAperturaPendiente. The result is null when AbreForma does not return a Solmaterial.
Solmaterial* AbreSolmaterial(const AperturaSolicitud& apertura)
{
    if (auto* abierta = qobject_cast<Solmaterial*>(FormaPorNombre(QStringLiteral("Solmaterial")))) {
        abierta->Reabre(apertura);
        TraeAlFrente(abierta);
        return abierta;
    }
    gAperturaPendiente = apertura;
    auto* forma = qobject_cast<Solmaterial*>(AbreForma(QStringLiteral("Solmaterial")));
    // Cleared even if nobody took it, so that a later opening by another route cannot inherit this
    // one.
    gAperturaPendiente.reset();
    // The sub-direction mode loads nothing while the form opens: its queue looks the request up.
    if (forma && apertura.gSMSAutSubdireccion) forma->Reabre(apertura);
    return forma;
}

// The controller is created first because the header rules and the save are built over a reference
// to it. The callbacks set before Construye read the controls only when they are called, while the
// controller's signals are connected after it, since Muestra writes to controls that must already
// exist.
Solmaterial::Solmaterial(const AperturaSolicitud& apertura, QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("Solmaterial"));
    setWindowTitle(textos::kTituloSolicitud);
    // An accepted close deletes the form, so a pointer returned by AbreSolmaterial must not be
    // kept past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, [this](bool activa) { AlActivarse(activa); });
    // The opening's context: the session's date and user for the save's checks, and the accounting
    // connection (when the request works with the link) for the masks; each handler makes its own.
    ContextoSesion ctx;
    ctl_ = std::make_unique<ControladorSolicitud>(ctx.empresa, apertura, ConfiguracionSolicitud::DeSesion(ctx));
    cabecera_ = std::make_unique<ReglasEncabezado>(*ctl_, ctx.empresa, ConfiguracionEncabezado::DeSesion(ctx));
    guardado_ = std::make_unique<GuardadoSolicitud>(*ctl_, ConfiguracionGuardado::DeSesion(ctx));
    // The type's text is read from the option at the moment of asking, so a caption changed by
    // AplicaCaptions is the one used. Slot 0 of Option1 holds no button, hence the check for 1 to
    // 5.
    guardado_->TextoTipo = [this](int t) { return t >= 1 && t <= 5 ? Option1[size_t(t)]->text() : QString(); };
    guardado_->PideCuadro = [this](const CuadroAsignacion& c, Moneda monto) { return PideCuadro(c, monto); };
    // Every save path (the question of New and Other, the order hand-off) is the checked save.
    ctl_->GuardaDATOS = [this] {
        EnManejadorPropio g(guardia_);
        // The save has its own configuration, so the current visibility of the cost-centre boxes
        // is copied into it just before saving. The Save and the send-to-purchasing buttons do the
        // same; a new way into the save needs this line too.
        guardado_->config.cajasCCostoVisibles = cabecera_->estado.cajasCCostoVisibles;
        // A session context of its own, made on each call: the constructor's context no longer
        // exists when this callback runs.
        ContextoSesion ctx;
        AbreContableSiEnlace(ctx);
        return guardado_->GuardaDATOS(ctx);
    };
    connect(guardado_.get(), &GuardadoSolicitud::EnfocaCampo, this, [this](CampoEncabezado c) { EnfocaCampo(c); });
    Construye();
    connect(ctl_.get(), &ControladorSolicitud::Cambio, this, &Solmaterial::Muestra);
    connect(ctl_.get(), &ControladorSolicitud::PideFoco, this, &Solmaterial::Enfoca);
    connect(ctl_.get(), &ControladorSolicitud::PideCierre, this, &QWidget::close);

    // The accounting link: the cost-centre boxes and the grid follow the masks.
    const bool enlace = ctl_->config.enlaceContable;
    if (enlace) {
        ctx.AbreContable();
        if (!ctx.contable || !ctx.contable->EstaAbierta()) {
            Mensaje(QStringLiteral("NO EXISTE el registro de CONTABILIDAD o no se ha definido la BASE DE DATOS de "
                                   "Vantrel, entre a DATOS GENERALES - EMPRESA y registre la base de datos..."),
                    Icono::Critico, QStringLiteral("ERROR"));
            // Leaves the form built but not prepared: no grid layout, no header handlers and
            // preparada_ false. In that state closeEvent closes without consulting the controller.
            return;
        }
        const QString mascara = LeeMascaraContable(ctx.contable, kTipoCCosto);
        if (!mascara.isEmpty()) {
            int primero = 0, siguiente = 0;
            CreaCajasNiveles(kTipoCCosto, mascara, txtCentroCOSTO, nullptr, primero, siguiente);
            // lblCCosto was created with the form as its parent, but adding it to the layout of
            // marcoCC made that widget its parent. This is therefore the horizontal row made in
            // ConstruyeCuentas, and the cast holds only while that row stays a QHBoxLayout.
            auto* fila = static_cast<QHBoxLayout*>(lblCCosto->parentWidget()->layout());
            for (auto* caja : txtCentroCOSTO.mid(1)) {
                caja->setMaximumWidth(txtCentroCOSTO.first()->maximumWidth());
                // Each box goes in just before the name label, which moves one place right every
                // time, so the levels keep their order: with three levels the row reads caption,
                // box 0, box 1, box 2, name.
                fila->insertWidget(fila->indexOf(lblNomCCosto), caja);
            }
        } else {
            txtCentroCOSTO.first()->setVisible(false);
            txtCentroCOSTO.first()->setEnabled(false);
        }
        if (!gLongitudesCuenta.empty()) txtCuentaMAYOR->setMaxLength(gLongitudesCuenta.front());
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{txtCuentaMAYOR, lblCCosto, chkValidaPresupuesto, sLabel2,
                                                          txtCentroCOSTO.first(), lblNomCCosto})
            w->setVisible(false);
        // Disabled as well as hidden, so that FaltaEncabezado, which gives the focus only to
        // enabled fields, does not send it to a box nobody can see.
        txtCentroCOSTO.first()->setEnabled(false);
    }
    ConstruyeRejilla();
    // Must follow the creation of the cost-centre boxes, because the tab order runs through every
    // box in txtCentroCOSTO.
    OrdenTabulacion();
    for (QWidget* w : std::initializer_list<QWidget*>{txtAgrupador, lblNomAgrupador})
        w->setVisible(ctl_->config.agrupadorEnSMS);
    ConectaEncabezado();
    ConectaBusquedasEncabezado();
    ctl_->Imprime = [this] { ImprimeSMS(); };
    // Done before the controller starts and before the first Muestra, which relies on the controls
    // hidden here staying hidden.
    if (ctl_->apertura.consulta) ConfiguraConsulta();
    // When the controller declines to start, preparada_ stays false and nothing is painted, so
    // closing asks no question.
    if (!ctl_->Inicia()) return;
    preparada_ = true;
    AplicaCaptions();
    Muestra();
}

Solmaterial::~Solmaterial()
{
    // Covers a form destroyed without passing through closeEvent; after a normal close it does
    // nothing. It has to run in the destructor's body, while the controller it consults is still
    // alive.
    Descarga();
    // The controls outlive the members: none of their signals may reach a handler from here on,
    // and the grid, whose model and header read the controller's lines, goes while it lives.
    ui::DesconectaAlDestruir(this);
    delete FG;
    FG = nullptr;
}

// Sections are added from top to bottom. ConstruyeFolio has to come before ConstruyeUnidades and
// ConstruyePie, which place TxtSolicitud boxes created there, and ConectaControles comes last
// because it uses controls from all the sections.
void Solmaterial::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos::kTituloSolicitud);
    raiz->addWidget(NewSkin1);
    ConstruyeFolio(raiz);
    ConstruyeUnidades(raiz);
    ConstruyeCuentas(raiz);
    ConstruyeLineas(raiz);
    ConstruyePie(raiz);
    ConstruyeBotones(raiz);
    ConectaControles();
    resize(900, 680);
}

namespace {

// A frame of options "<prefijo>(1)" .. "(n)" named from `nombres`, kept in `arreglo` by number.
template <size_t N>
controles::sFrame* GrupoOpcionesSolicitud(QWidget* padre, const QString& titulo, const QString& prefijo,
                                 std::array<QRadioButton*, N>& arreglo, int n, const std::array<QString, 6>& nombres)
{
    auto* marco = new controles::sFrame(titulo, padre);
    auto* h = new QHBoxLayout(marco);
    h->setContentsMargins(4, 2, 4, 2);
    // Slot 0 stays unused so that the option, its name and its object name share one number: i = 2
    // with prefix "Option1" gives "Option1(2)" in arreglo[2]. The count n must be below N and at
    // most 5, the last index of nombres.
    for (int i = 1; i <= n; ++i) {
        auto* o = ui::Opcion(nombres[size_t(i)], QStringLiteral("%1(%2)").arg(prefijo).arg(i), marco);
        o->setAutoFillBackground(true);
        arreglo[size_t(i)] = o;
        h->addWidget(o);
    }
    return marco;
}

}  // namespace

// Folio, dates and the options.
void Solmaterial::ConstruyeFolio(QVBoxLayout* raiz)
{
    auto* g = new QGridLayout;
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Consecutivo SMS")), 0, 0);
    txtConsecutivo = ui::CampoDeAncho(this, QStringLiteral("txtConsecutivo"), sText::Numero, 90);
    txtConsecutivo->setAlineacion(1);
    txtConsecutivo->setHelp(QStringLiteral("Número del consecutivo de la SOLICITUD de MATERIALES y SERVICIOS"));
    g->addWidget(txtConsecutivo, 0, 1);
    MensajeALTA = ui::Etiqueta(this, QStringLiteral("MensajeALTA"), textos::kMensajeALTA);
    MensajeALTA->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    MensajeALTA->setVisible(false);
    g->addWidget(MensajeALTA, 0, 2);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha captura")), 0, 3);
    lblFechaCaptura = ui::Etiqueta(this, QStringLiteral("lblFechaCaptura"));
    g->addWidget(lblFechaCaptura, 0, 4);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha elaboración")), 0, 5);
    // All six boxes are created here, although only box 0 is placed in this section: 1 and 2 go to
    // ConstruyeUnidades and 3 to 5 to ConstruyePie. By index, 0 and 3 are dates, 4 is an hour, 1
    // is a number, and 2 and 5 are free text.
    for (int i = 0; i <= 5; ++i) {
        const int tipo = i == 0 || i == 3 ? sText::Fecha : i == 4 ? sText::Hora : i == 1 ? sText::Numero : sText::Texto;
        TxtSolicitud[size_t(i)] = ui::Campo(this, QStringLiteral("TxtSolicitud(%1)").arg(i), tipo);
    }
    TxtSolicitud[2]->setMaxLength(1000);
    g->addWidget(TxtSolicitud[0], 0, 6);

    // GrupoOpcionesSolicitud takes six names, so the three classes are copied into a six-place
    // array at 1 to 3; the other places stay empty and are not read, because the group is built
    // with n = 3.
    std::array<QString, 6> clases{};
    for (int i = 1; i <= 3; ++i) clases[size_t(i)] = kNombresClase[size_t(i)];
    auto* opciones = new QHBoxLayout;
    opciones->addWidget(GrupoOpcionesSolicitud(this, QString(), QStringLiteral("Option1"), Option1, 5, kNombresTipo));
    opciones->addWidget(GrupoOpcionesSolicitud(this, QString(), QStringLiteral("Option2"), Option2, 3, clases));
    raiz->addLayout(g);
    raiz->addLayout(opciones);
}

// Organisational units, delivery and destination.
void Solmaterial::ConstruyeUnidades(QVBoxLayout* raiz)
{
    auto* u = new QGridLayout;
    // The row number also names the caption: row 3 makes "lblCaption3", which AplicaCaptions later
    // looks up by that name. Moving a row means changing the matching name there as well.
    auto fila = [&](int r, const QString& caption, sText* clave, sLabel* nombre) {
        u->addWidget(ui::Etiqueta(this, QStringLiteral("lblCaption%1").arg(r), caption), r, 0);
        u->addWidget(clave, r, 1);
        u->addWidget(nombre, r, 2);
    };
    txtClaveDire = ui::CampoDeAncho(this, QStringLiteral("txtClaveDire"), sText::Numero, 70);
    lblNomTitDire = ui::Etiqueta(this, QStringLiteral("lblNomTitDire"));
    txtClaveSubDire = ui::CampoDeAncho(this, QStringLiteral("txtClaveSubDire"), sText::Numero, 70);
    lblNomTitSubDire = ui::Etiqueta(this, QStringLiteral("lblNomTitSubDire"));
    txtClaveDepa = ui::CampoDeAncho(this, QStringLiteral("txtClaveDepa"), sText::Numero, 70);
    lblNomTitDepa = ui::Etiqueta(this, QStringLiteral("lblNomTitDepa"));
    lblUsoEn = ui::Etiqueta(this, QStringLiteral("lblUsoEn"));
    stxtCES = ui::CampoDeAncho(this, QStringLiteral("stxtCES(1)"), sText::Numero, 70);
    slblCES = ui::Etiqueta(this, QStringLiteral("slblCES(1)"));
    fila(0, QStringLiteral("Dirección"), txtClaveDire, lblNomTitDire);
    fila(1, QStringLiteral("SubDirección"), txtClaveSubDire, lblNomTitSubDire);
    fila(2, QStringLiteral("Departamento"), txtClaveDepa, lblNomTitDepa);
    TxtSolicitud[1]->setMaximumWidth(70);
    fila(3, QStringLiteral("Entregar en"), TxtSolicitud[1], lblUsoEn);
    fila(4, QStringLiteral("Para usar en"), stxtCES, slblCES);
    u->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Observaciones")), 5, 0);
    u->addWidget(TxtSolicitud[2], 5, 1, 1, 2);
    u->setColumnStretch(2, 1);
    raiz->addLayout(u);
}

// Accounting, supplier, grouper, stock.
void Solmaterial::ConstruyeCuentas(QVBoxLayout* raiz)
{
    auto* cuentas = new QHBoxLayout;
    cuentas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Cuenta de Mayor")));
    txtCuentaMAYOR = ui::CampoDeAncho(this, QStringLiteral("txtCuentaMAYOR"), sText::Numero, 70);
    cuentas->addWidget(txtCuentaMAYOR);
    lblNOMCTAS = ui::Etiqueta(this, QStringLiteral("lblNOMCTAS"));
    lblNOMCTAS->setMinimumWidth(220);  // the account's name, read whole
    cuentas->addWidget(lblNOMCTAS);
    // A widget with a row of its own, so that the constructor can find this layout through
    // lblCCosto and insert the boxes of the further levels.
    auto* marcoCC = new QWidget(this);
    auto* hcc = new QHBoxLayout(marcoCC);
    hcc->setContentsMargins(0, 0, 0, 0);
    lblCCosto = ui::Etiqueta(this, QStringLiteral("lblCCosto"), QStringLiteral("Centro de Costo"));
    hcc->addWidget(lblCCosto);
    // The first box is created even when there is no accounting link. The constructor, Muestra and
    // FaltaEncabezado call first() without checking for an empty list.
    txtCentroCOSTO << ui::CampoDeAncho(this, QStringLiteral("txtCentroCOSTO(0)"), sText::Texto, 60);
    hcc->addWidget(txtCentroCOSTO.first());
    lblNomCCosto = ui::Etiqueta(this, QStringLiteral("lblNomCCosto"));
    hcc->addWidget(lblNomCCosto);
    cuentas->addWidget(marcoCC);
    cuentas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Proveedor")));
    txtClavePROVEEDOR = ui::CampoDeAncho(this, QStringLiteral("txtClavePROVEEDOR"), sText::Numero, 70);
    txtClavePROVEEDOR->setCatRestriccionFija(QStringLiteral("PRO_CLAVE <> 0"));
    cuentas->addWidget(txtClavePROVEEDOR);
    lblNombrePROVEEDOR = ui::Etiqueta(this, QStringLiteral("lblNombrePROVEEDOR"));
    cuentas->addWidget(lblNombrePROVEEDOR, 1);
    txtAgrupador = ui::CampoDeAncho(this, QStringLiteral("txtAgrupador"), sText::Numero, 60);
    lblNomAgrupador = ui::Etiqueta(this, QStringLiteral("lblNomAgrupador"));
    cuentas->addWidget(txtAgrupador);
    cuentas->addWidget(lblNomAgrupador);
    chkValidaPresupuesto = new controles::sCheck(QString(), this, QStringLiteral("chkValidaPresupuesto"));
    sLabel2 = ui::Etiqueta(this, QStringLiteral("sLabel2"), QStringLiteral("Se comprará para Stock"));
    cuentas->addWidget(chkValidaPresupuesto);
    cuentas->addWidget(sLabel2);
    raiz->addLayout(cuentas);
}

// A long description above the grid, and the grid of the lines.
void Solmaterial::ConstruyeLineas(QVBoxLayout* raiz)
{
    FrameDESCRIPCION = new controles::sFrame(QString(), this, QStringLiteral("FrameDESCRIPCION"));
    auto* hd = new QHBoxLayout(FrameDESCRIPCION);
    lblDESCRIPCION = ui::Etiqueta(this, QStringLiteral("lblDESCRIPCION"));
    lblDESCRIPCION->setWordWrap(true);
    hd->addWidget(lblDESCRIPCION);
    FrameDESCRIPCION->setVisible(false);
    raiz->addWidget(FrameDESCRIPCION);
    FG = new RejillaSMS(*ctl_, this);
    FG->setObjectName(QStringLiteral("FG"));
    // Six lines at least: the whole window, toolbar included, fits a 1366x768 screen; a taller
    // window gives the grid the rest.
    FG->setMinimumHeight(6 * 20 + 26);
    raiz->addWidget(FG, 1);
}

// Status, situation date and totals; then purchasing's own data and the director's remarks.
void Solmaterial::ConstruyePie(QVBoxLayout* raiz)
{
    auto* pie = new QHBoxLayout;
    std::array<QString, 6> situaciones = kNombresSituacion;
    pie->addWidget(GrupoOpcionesSolicitud(this, QStringLiteral("Situación"), QStringLiteral("Option3"), Option3, 5, situaciones));
    auto* datos = new QGridLayout;
    datos->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha")), 0, 0);
    lblFechaSituacion = ui::Etiqueta(this, QStringLiteral("lblFechaSituacion"));
    datos->addWidget(lblFechaSituacion, 0, 1);
    datos->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Hora")), 0, 2);
    lblHoraSituacion = ui::Etiqueta(this, QStringLiteral("lblHoraSituacion"));
    datos->addWidget(lblHoraSituacion, 0, 3);
    datos->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("No.Consecutivo")), 1, 0);
    lblConsecutivoCompras = ui::Etiqueta(this, QStringLiteral("lblConsecutivoCompras"));
    datos->addWidget(lblConsecutivoCompras, 1, 1);
    pie->addLayout(datos);
    auto* totales = new QGridLayout;
    lblSUBTOTAL = ui::Etiqueta(this, QStringLiteral("lblSUBTOTAL"));
    lblIMPUESTO = ui::Etiqueta(this, QStringLiteral("lblIMPUESTO"));
    lblTOTAL = ui::Etiqueta(this, QStringLiteral("lblTOTAL"));
    int r = 0;
    for (auto [texto, l] : {std::pair{"SubTotal :", lblSUBTOTAL}, std::pair{"Impuesto :", lblIMPUESTO},
                            std::pair{"Total :", lblTOTAL}}) {
        totales->addWidget(ui::Etiqueta(this, QString(), QString::fromLatin1(texto)), r, 0);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for the widest total a column holds: a figure is never shown cut.
        l->setMinimumWidth(std::max(110, l->fontMetrics().horizontalAdvance(QStringLiteral("-99,999,999,999,999.99")) + 6));
        totales->addWidget(l, r++, 1);
    }
    pie->addLayout(totales);
    raiz->addLayout(pie);

    auto* compras = new controles::sFrame(QStringLiteral("Datos a llenar Exclusivo de COMPRAS"), this);
    auto* hc = new QHBoxLayout(compras);
    hc->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha de Recepción")));
    hc->addWidget(TxtSolicitud[3]);
    hc->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Hora")));
    hc->addWidget(TxtSolicitud[4]);
    hc->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Recibió")));
    hc->addWidget(TxtSolicitud[5], 1);
    raiz->addWidget(compras);

    FraObervaciones = new controles::sFrame(QString(), this, QStringLiteral("FraObervaciones"));
    auto* ho = new QHBoxLayout(FraObervaciones);
    txtObservaciones = ui::Campo(this, QStringLiteral("txtObservaciones"), sText::Texto);
    txtObservaciones->setMaxLength(1000);
    ho->addWidget(txtObservaciones);
    FraObervaciones->setVisible(false);
    raiz->addWidget(FraObervaciones);
}

// The row of buttons and the toolbar.
void Solmaterial::ConstruyeBotones(QVBoxLayout* raiz)
{
    // Each button has its access key (Alt and the underlined letter), none of the toolbar's.
    auto* botones = new QHBoxLayout;
    auto boton = [&](const QString& nombre, const QString& texto) {
        auto* b = new sButton(texto, this, nombre);
        // Buttons start disabled and are turned on by Muestra from the controller's state, so none
        // can be pressed before a request is on screen. The observations button is the exception
        // below: it only opens or closes a frame, and Muestra governs its visibility instead.
        b->setEnabled(false);
        botones->addWidget(b);
        return b;
    };
    BtnObservacionesDirector = boton(QStringLiteral("BtnObservacionesDirector"), QStringLiteral("Obser&vaciones"));
    BtnObservacionesDirector->setEnabled(true);
    btnIMPRIMIR = boton(QStringLiteral("btnIMPRIMIR"), QStringLiteral("Im&p.SMS"));
    btnOrdenCOMPRA = boton(QStringLiteral("btnOrdenCOMPRA"), QStringLiteral("Imprimir OR&DEN de COMPRA"));
    btnCONCLUIDA = boton(QStringLiteral("btnCONCLUIDA"), QStringLiteral("Marcar co&mo CONCLUIDA"));
    btnCUADRO = boton(QStringLiteral("btnCUADRO"), QStringLiteral("C&uadro de Asignación"));
    BtnEnviarACompras = boton(QStringLiteral("BtnEnviarACompras"), QStringLiteral("&Enviar a Compras"));
    lblPASSWORD = ui::Etiqueta(this, QStringLiteral("lblPASSWORD"));
    lblPASSWORD->setVisible(false);
    raiz->addLayout(botones);

    BtnBarra1 = new ui::BtnBarra(this);
    BtnBarra1->setObjectName(QStringLiteral("BtnBarra1"));
    BtnBarra1->setMinimumHeight(44);
    raiz->addWidget(BtnBarra1);
}

// The folio field's, the toolbar's, the grid's and the buttons' handlers.
void Solmaterial::ConectaControles()
{
    // Leaving the folio field loads its request or starts a new one, typed or not.
    connect(txtConsecutivo, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        EnManejadorPropio g(guardia_);
        // The focus may reach this field without the user choosing it (a message box closing
        // hands it where the window system likes), and the digits typed next land here: a
        // changed request is never dropped for them without asking. Kept, it keeps its folio.
        if (!ctl_->DejaSolicitudPorFolio(txtConsecutivo->TextoSinFormato())) {
            txtConsecutivo->setText(txtConsecutivo->Text());
            // Leaves cancelar as it came in, since ValidaFolio is not run for a folio that was
            // turned away.
            return;
        }
        *cancelar = !ctl_->ValidaFolio(txtConsecutivo->TextoSinFormato());
    });
    // Both an accepted change and the loss of focus lead to FolioAceptado, so one entry may arrive
    // twice. Once the first arrival has loaded the request, the second finds that folio already on
    // screen and returns.
    connect(txtConsecutivo, &sText::Modificado, this, Propio([this] { FolioAceptado(); }));
    connect(txtConsecutivo, &sText::LostFocus, this, Propio([this] { FolioAceptado(); }));
    connect(txtConsecutivo, &sText::GotFocus, this, Propio([this] { EntraFolio(); }));
    connect(txtConsecutivo, &sText::KeyDown, this, [this](int* tecla, int) {
        // In the look-up form Esc does not close the window from this field; the key passes on
        // untouched.
        if (*tecla == tecla::kEsc && !ctl_->apertura.consulta) {
            *tecla = 0;
            close();
        }
    });
    connect(BtnBarra1, &ui::BtnBarra::btnALTAClick, this, Propio([this] { ctl_->Alta(); }));
    connect(BtnBarra1, &ui::BtnBarra::btnOTROClick, this, Propio([this] { ctl_->Otro(); }));
    // Connected without the guard wrapper because closeEvent takes the guard itself before asking
    // anything.
    connect(BtnBarra1, &ui::BtnBarra::btnCERRARClick, this, [this] { close(); });
    connect(BtnBarra1, &ui::BtnBarra::btnCambioClick, this, [this] {
        if (!FG->isEnabled()) return;
        // Goes to the last line in use, or to the first row when there are none: 5 lines select
        // row 5, 0 lines select row 1.
        FG->PonCursor({std::max(1, ctl_->lineas.RenglonesSMS), 0});
        FG->setFocus();
    });
    connect(FG, &RejillaSMS::Efecto, this, [this](const EfectoRenglon& e) {
        EnManejadorPropio g(guardia_);
        EfectoRejilla(e);
    });
    connect(FG, &RejillaSMS::EncabezadoIncompleto, this,
            [this](int f) { FaltaEncabezado(ReglasRenglonesSMS::FaltaEncabezado(f)); });
    connect(BtnBarra1, &ui::BtnBarra::btnGUARDARClick, this, ConContable([this](const ContextoSesion& ctx) {
                guardado_->config.cajasCCostoVisibles = cabecera_->estado.cajasCCostoVisibles;
                guardado_->Guardar(ctx);
            }));
    connect(BtnEnviarACompras, &sButton::clicked, this, ConContable([this](const ContextoSesion& ctx) {
                guardado_->config.cajasCCostoVisibles = cabecera_->estado.cajasCCostoVisibles;
                guardado_->EnviarACompras(ctx);
            }));
    connect(btnCUADRO, &sButton::clicked, this, Propio([this] { AbreCuadro(); }));
    connect(btnCONCLUIDA, &sButton::clicked, this, Propio([this] { ctl_->MarcaConcluida(); }));
    connect(btnOrdenCOMPRA, &sButton::clicked, this, Propio([this] { OrdenCompra(); }));
    connect(btnIMPRIMIR, &sButton::clicked, this, Propio([this] {
                // The callback is set late in the constructor, after the returns for a missing
                // accounting connection, while this button is wired in Construye. Calling an empty
                // std::function would throw.
                if (ctl_->Imprime) ctl_->Imprime();
            }));
    connect(BtnObservacionesDirector, &sButton::clicked, this,
            [this] { FraObervaciones->setVisible(!FraObervaciones->isVisible()); });
    connect(txtObservaciones, &sText::Modificado, this, [this] {
        // Written to the header on each edit because Muestra fills the box from the header; text
        // left only in the box would be lost at the next repaint.
        ctl_->encabezado.obsDirector = txtObservaciones->Text().toString();
        ctl_->HayCambiosSMS = true;
    });
}

// Works out the columns from the parameters and the level lengths, then shares the result: the
// controller's configuration gets the level counts, its lines get the layout, and the grid is laid
// out last. Without the accounting link the counts still end at 1 or more, so code that loops over
// levels has at least one.
void Solmaterial::ConstruyeRejilla()
{
    const CParametros& p = Parametros();
    const bool ocultaCC = p.EMP_PttosValidarSoloCuenta || p.EMP_PttosValidarCuentayCCosto;
    rejilla_ = DisponeRejillaSMS(ctl_->config.enlaceContable, gLongitudesCuenta, gLongitudesCCosto, ocultaCC,
                                 p.EMP_UsaMetas, 12800);
    ctl_->config.nivelesCuenta = std::max(1, rejilla_.nivelesCuenta);
    ctl_->config.nivelesCCosto = std::max(1, rejilla_.nivelesCCosto);
    ctl_->lineas.disposicion = rejilla_;
    FG->Dispone();
}

void Solmaterial::OrdenTabulacion()
{
    // The order of capture, as the fields read from the top: the folio and the elaboration date
    // beside it, the type (and the supplier of a contract) and the class, the requesting area,
    // the delivery, the account and its cost centre, then the lines; the status and the
    // purchasing office's data after them. Tab never climbs back from the area to the date.
    QList<QWidget*> orden{txtConsecutivo, TxtSolicitud[0]};
    for (int i = 1; i <= 5; ++i) orden << Option1[size_t(i)];
    orden << txtClavePROVEEDOR;
    for (int i = 1; i <= 3; ++i) orden << Option2[size_t(i)];
    orden << txtClaveDire << txtClaveSubDire << txtClaveDepa << TxtSolicitud[1] << stxtCES
          << TxtSolicitud[2] << txtAgrupador << txtCuentaMAYOR;
    for (auto* caja : txtCentroCOSTO) orden << caja;
    orden << FG << chkValidaPresupuesto;
    for (int i = 1; i <= 5; ++i) orden << Option3[size_t(i)];
    orden << TxtSolicitud[3] << TxtSolicitud[4] << TxtSolicitud[5] << txtObservaciones;
    // Links neighbours in list order, a to b and then b to c, each call continuing the chain left
    // by the one before. A new field only needs its place in the list.
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
}

// Replaces the built-in captions with the company's own names. A blank name leaves the label as it
// is at that moment, whether built in or set earlier. It runs at opening and again on each
// activation, so names changed meanwhile appear without reopening the form.
void Solmaterial::AplicaCaptions()
{
    const CParametros& p = Parametros();
    auto pon = [this](const char* nombre, const QString& valor) {
        if (valor.trimmed().isEmpty()) return;
        if (auto* l = findChild<sLabel*>(QString::fromLatin1(nombre))) l->setCaption(valor);
    };
    pon("lblCaption0", p.EMP_NombreDireccion);
    pon("lblCaption1", p.EMP_NombreSubDireccion);
    pon("lblCaption2", p.EMP_NombreDepartamento);
    pon("lblCaption3", p.EMP_NombreEntregarEn);
    pon("lblCaption4", p.EMP_NombreParaUsarEn);
    // The order must match the numbering of Option1: place 1 is the ordinary type and place 5 the
    // urgent assigned one, with place 0 unused.
    const std::array<QString, 6> tipos = {QString(), p.EMP_NombreSMSTipoOrdinaria, p.EMP_NombreSMSTipoUrgente,
                                          p.EMP_NombreSMSTipoContrato, p.EMP_NombreSMSTipoAsignadaOrdinaria,
                                          p.EMP_NombreSMSTipoAsignadaUrgente};
    for (int i = 1; i <= 5; ++i)
        if (!tipos[size_t(i)].trimmed().isEmpty()) Option1[size_t(i)]->setText(tipos[size_t(i)]);
}

// Repaints the window from the controller's header and state and takes nothing from the controls.
// Whatever the user typed must therefore be in the header before this runs, or the old value comes
// back.
void Solmaterial::Muestra()
{
    const EncabezadoSolicitud& e = ctl_->encabezado;
    const EstadoControles& s = ctl_->estado;
    // The folio box is blank either when there is no folio or when the state asks for an empty
    // box, even though the header still holds a number.
    txtConsecutivo->setText(e.folio > 0 && !s.folioVacio ? QVariant(e.folio) : QVariant(QString()));
    txtConsecutivo->setEnabled(s.folioHabilitado);
    MensajeALTA->setVisible(s.mensajeALTA && !ctl_->apertura.consulta);
    lblFechaCaptura->setCaption(TextoFecha(e.fechaCaptura));
    TxtSolicitud[0]->setText(e.fechaElab.isValid() ? QVariant(e.fechaElab) : QVariant(QString()));
    TxtSolicitud[1]->setText(TextoClave(e.entregarEn));
    TxtSolicitud[2]->setText(e.observaciones);
    TxtSolicitud[3]->setText(e.fechaRecepcion.isValid() ? QVariant(e.fechaRecepcion) : QVariant(QString()));
    TxtSolicitud[4]->setText(e.horaRecepcion);
    TxtSolicitud[5]->setText(e.recibio);
    for (int i : {0, 1, 2}) TxtSolicitud[size_t(i)]->setEnabled(s.datosHabilitados && !s.soloLectura);
    // Narrows what the loop above has just set for box 1: the delivery field has a lock of its own
    // besides the general ones. Placed before the loop, it would be overwritten.
    TxtSolicitud[1]->setEnabled(s.datosHabilitados && !s.entregarBloqueado && !s.soloLectura);
    for (int i : {3, 4, 5}) TxtSolicitud[size_t(i)]->setEnabled(!s.soloLectura);

    auto opciones = [](auto& arreglo, int n, int elegida, const auto& habilitada, const auto& visible,
                       const auto& colores) {
        for (int i = 1; i <= n; ++i) {
            QRadioButton* o = arreglo[size_t(i)];
            // Qt does not let the checked button of an exclusive group be unchecked by itself.
            // Exclusivity is lifted for the change so that a request with no choice (elegida 0)
            // shows every option clear, and is restored for the user's clicks.
            o->setAutoExclusive(false);
            o->setChecked(i == elegida);
            o->setAutoExclusive(true);
            o->setEnabled(habilitada[size_t(i)]);
            o->setVisible(visible[size_t(i)]);
            o->setStyleSheet(Color(colores[size_t(i)]));
        }
    };
    opciones(Option1, 5, e.tipo, s.tipoHabilitado, s.tipoVisible, s.colorTipo);
    opciones(Option2, 3, e.clase, s.claseHabilitada, s.claseVisible, s.colorClase);
    const std::array<bool, 6> todas{true, true, true, true, true, true};
    opciones(Option3, 5, e.situacion, s.situacionHabilitada, todas, s.colorSituacion);

    txtClaveDire->setText(TextoClave(e.direccion));
    txtClaveSubDire->setText(TextoClave(e.subdireccion));
    txtClaveDepa->setText(TextoClave(e.departamento));
    lblNomTitDire->setCaption(e.direccion > 0 ? e.etiquetaDire : QString());
    // Unlike its neighbours, this name depends on the folio and the new-request banner and not on
    // its own key: while the banner is on, the label is blanked here.
    lblNomTitSubDire->setCaption(e.folio > 0 && !s.mensajeALTA ? e.etiquetaSubDire : QString());
    lblNomTitDepa->setCaption(e.departamento > 0 ? e.etiquetaDepa : QString());
    for (QWidget* w : std::initializer_list<QWidget*>{txtClaveDire, txtClaveSubDire, txtClaveDepa})
        w->setEnabled(s.encabezadoHabilitado && !s.soloLectura);
    stxtCES->setText(TextoClave(e.destino));
    slblCES->setCaption(e.etiquetaDestino);
    txtCuentaMAYOR->setText(TextoClave(e.cuentaMayor));
    // Asks isHidden and not isVisible, because the first repaint happens inside the constructor,
    // when no child counts as visible yet. The first box is hidden on purpose when the company has
    // no cost-centre mask, and then there is nothing to distribute.
    if (ctl_->config.enlaceContable && !txtCentroCOSTO.first()->isHidden())
        ReparteNivelesEnCajas(e.centroCosto, txtCentroCOSTO, kTipoCCosto);
    if (s.soloLectura)
        for (auto* caja : txtCentroCOSTO) {
            caja->setVisible(false);
            caja->setEnabled(false);
        }
    txtClavePROVEEDOR->setText(TextoClave(e.proveedor));
    txtClavePROVEEDOR->setEnabled(s.proveedorHabilitado && !s.soloLectura);
    txtAgrupador->setText(TextoClave(e.agrupador));
    // The read-only view locks the destination, accounting and grouping fields as well.
    if (s.soloLectura != vistaBloqueada_) {
        // Acts only when the read-only flag changes, so ordinary repaints leave alone whatever
        // enabled state other code gave these fields.
        vistaBloqueada_ = s.soloLectura;
        for (QWidget* w : std::initializer_list<QWidget*>{stxtCES, txtCuentaMAYOR, txtAgrupador, chkValidaPresupuesto})
            w->setEnabled(!vistaBloqueada_);
    }
    chkValidaPresupuesto->setValue(e.paraStock);
    lblFechaSituacion->setCaption(TextoFecha(e.fechaSituacion));
    lblHoraSituacion->setCaption(e.horaSituacion.toString(QStringLiteral("HH:mm")));
    lblConsecutivoCompras->setCaption(TextoClave(e.consecCOM));
    txtObservaciones->setText(e.obsDirector);
    txtObservaciones->setReadOnly(!s.observacionesEditables);
    BtnObservacionesDirector->setVisible(s.btnObservacionesVisible);
    // The frame is only ever closed here; opening it is left to the observations button. It stays
    // as it is while either flag allows it.
    if (!s.btnObservacionesVisible && !s.fraObservacionesVisible) FraObervaciones->setVisible(false);

    btnIMPRIMIR->setEnabled(s.btnIMPRIMIR);
    btnOrdenCOMPRA->setEnabled(s.btnOrdenCOMPRA);
    btnCONCLUIDA->setEnabled(s.btnCONCLUIDA);
    btnCUADRO->setEnabled(s.btnCUADRO);
    // The look-up condition is repeated here, as it is for MensajeALTA above, because
    // setVisible(true) would undo the hiding done by ConfiguraConsulta. The order and concluded
    // buttons are only enabled or disabled here, so they stay hidden.
    BtnEnviarACompras->setVisible(s.enviarVisible && !ctl_->apertura.consulta);
    BtnEnviarACompras->setEnabled(s.enviarHabilitado);

    MuestraBarra();
    MuestraTotales();
    // Editing the delivery field does not unlock the look-up's grid of a request that left
    // "En valoración": it reprints its stored lines.
    FG->setEnabled(s.rejillaHabilitada && !ctl_->RejillaBloqueada());
    MuestraRejilla();
    MuestraEncabezado();
}

void Solmaterial::MuestraBarra()
{
    const BarraSMS& b = ctl_->estado.barra;
    // Hiding Cancel disables Save: Save's own value comes after.
    BtnBarra1->setViCANCELAR(b.viCANCELAR);
    BtnBarra1->setUpALTA(b.upALTA);
    BtnBarra1->setUpBAJA(b.upBAJA);
    BtnBarra1->setUpCAMBIO(b.upCAMBIO);
    BtnBarra1->setUpINICIO(b.upINICIO);
    BtnBarra1->setUpANTERIOR(b.upANTERIOR);
    BtnBarra1->setUpSIGUIENTE(b.upSIGUIENTE);
    BtnBarra1->setUpFIN(b.upFIN);
    BtnBarra1->setUpBUSCAR(b.upBUSCAR);
    BtnBarra1->setUpOTRO(b.upOTRO);
    BtnBarra1->setUpGUARDAR(b.upGUARDAR);
    BtnBarra1->setUpCERRAR(b.upCERRAR);
}

void Solmaterial::MuestraTotales()
{
    const TotalesSMS& t = ctl_->totales;
    // Totals are shown once a line has a code or the request has a folio, so a request with a
    // folio and no lines shows its zero totals, while an empty form shows blanks.
    const bool hayLineas = ctl_->lineas.UltimaConCodigo() > 0 || ctl_->encabezado.folio > 0;
    lblSUBTOTAL->setCaption(hayLineas ? TextoEtiquetaTotal(t.subtotal) : QString());
    lblIMPUESTO->setCaption(hayLineas ? TextoEtiquetaTotal(t.impuesto) : QString());
    lblTOTAL->setCaption(hayLineas ? TextoEtiquetaTotal(t.total) : QString());
}

void Solmaterial::MuestraRejilla()
{
    // The model is refreshed before any scrolling, so that the rows looked up below match the
    // current lines.
    FG->Modelo()->Refresca();
    const int resaltada = ctl_->estado.filaResaltada;
    const int renglones = ctl_->lineas.RenglonesSMS;
    // The cursor counts rows from 1 and the model from 0, so highlighted row 5 is model index 4.
    // Without a highlight the last eight lines are brought into view: with 20 lines the top is
    // index 12, which is row 13, leaving rows 13 to 20. Eight lines or fewer need no scrolling.
    if (resaltada > 0) {
        FG->PonCursor({resaltada, 0});
        FG->scrollTo(FG->Modelo()->index(resaltada - 1, 0), QAbstractItemView::PositionAtTop);
    } else if (renglones > 8) {
        FG->scrollTo(FG->Modelo()->index(renglones - 8, 0), QAbstractItemView::PositionAtTop);
    }
}

// Carries out what a line rule asks for. Each optional part acts only when present: an absent one
// leaves the screen alone, while a present but empty long description hides its frame. Searches
// come last because they open dialogs, and labels, toolbar and totals should already be up to date
// behind them.
void Solmaterial::EfectoRejilla(const EfectoRenglon& e)
{
    if (e.ayuda) controles::MuestraAyuda(*e.ayuda);
    if (e.nombre) lblNOMCTAS->setCaption(*e.nombre);
    if (e.descripcionLarga) {
        lblDESCRIPCION->setCaption(*e.descripcionLarga);
        FrameDESCRIPCION->setVisible(!e.descripcionLarga->isEmpty() && !ctl_->apertura.consulta);
    }
    // Stored in the controller's state and not set directly on the toolbar, because MuestraBarra,
    // here and on each repaint, copies the whole toolbar from that state.
    if (e.buscar) ctl_->estado.barra.upBUSCAR = *e.buscar;
    MuestraBarra();
    MuestraTotales();
    switch (e.foco) {
    case FocoRenglon::Barra: BtnBarra1->setFocus(); break;
    case FocoRenglon::Observaciones:
        if (TxtSolicitud[2]->isEnabled()) PonFoco(TxtSolicitud[2]);
        break;
    default: break;
    }
    if (e.busqueda == BusquedaRenglon::Producto) BuscaProductoSMS();
    else if (e.busqueda == BusquedaRenglon::Cuenta && !ctl_->apertura.consulta)
        BuscaCuentaNivelSMS(e.nivelBusqueda, e.prefijoBusqueda);
}

void Solmaterial::ConfiguraConsulta()
{
    // The look-up and reprint form: no capture toolbar, no new-request banner, no purchasing
    // buttons, no grouper and no long-description frame; a button to leave.
    for (QWidget* w : std::initializer_list<QWidget*>{BtnBarra1, MensajeALTA, btnOrdenCOMPRA, btnCONCLUIDA,
                                                      BtnEnviarACompras, FrameDESCRIPCION, txtAgrupador,
                                                      lblNomAgrupador})
        w->hide();
    setObjectName(QStringLiteral("frmImpresionSMS"));
    BtnObservacionesDirector->setText(QString());
    btnSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    btnSalir->setEnabled(true);
    // The exit button joins the row that holds the print button, found among the main layout's
    // direct sub-layouts. If that row is not found, the button goes at the bottom of the main
    // layout.
    QLayout* fila = layout();
    for (int i = 0; i < layout()->count(); ++i)
        if (QLayout* l = layout()->itemAt(i)->layout(); l && l->indexOf(btnIMPRIMIR) >= 0) fila = l;
    fila->addWidget(btnSalir);
    connect(btnSalir, &sButton::clicked, this, &QWidget::close);
}

void Solmaterial::ImprimeSMS()
{
    EnManejadorPropio g(guardia_);
    const EncabezadoSolicitud& e = ctl_->encabezado;
    // Type and class are taken from the option texts, so the printout carries the names the
    // company gave them. A number outside the range gives an empty text.
    const QString tipo = e.tipo >= 1 && e.tipo <= 5 ? Option1[size_t(e.tipo)]->text() : QString();
    const QString clase = e.clase >= 1 && e.clase <= 3 ? Option2[size_t(e.clase)]->text() : QString();
    controles::MuestraAyuda(QString());
    ContextoSesion ctx;
    AbreContableSiEnlace(ctx);
    const bool impreso = ImprimeSolicitud(
        ctx.contable, *ctl_, TextoTipoSolicitud(tipo, clase), cabecera_->estado.nombreEntregarEn,
        [this] { return ui::EligeFormatoImpresion(QStringLiteral(".SOL"), textos::kTituloImpresionSolicitud, this); },
        gImpresora);
    // The controller's follow-up runs only after a printout that reports success; a cancelled or
    // failed one leaves the request as it was.
    if (impreso) ctl_->TrasImprimir();
}

// Beeps and moves the focus to the first header field that the line rules found missing. A
// disabled field is passed over, so in that case the beep is the only sign.
void Solmaterial::FaltaEncabezado(ReglasRenglonesSMS::FaltaEncabezado falta)
{
    QApplication::beep();
    QWidget* campo = nullptr;
    switch (falta) {
    case ReglasRenglonesSMS::FaltaEncabezado::Direccion: campo = txtClaveDire; break;
    case ReglasRenglonesSMS::FaltaEncabezado::Departamento: campo = txtClaveDepa; break;
    case ReglasRenglonesSMS::FaltaEncabezado::EntregarEn: campo = TxtSolicitud[1]; break;
    case ReglasRenglonesSMS::FaltaEncabezado::CuentaMayor: campo = txtCuentaMAYOR; break;
    case ReglasRenglonesSMS::FaltaEncabezado::CentroCosto: campo = txtCentroCOSTO.first(); break;
    case ReglasRenglonesSMS::FaltaEncabezado::Nada: return;
    }
    if (campo && campo->isEnabled()) PonFoco(campo);
}

void Solmaterial::BuscaProductoSMS()
{
    EnManejadorPropio g(guardia_);
    FG->BuscaProducto(this);
}

void Solmaterial::BuscaCuentaNivelSMS(int nivel, const QString& superiores)
{
    const std::optional<ui::BusquedaCatalogo> busqueda = BusquedaCuentaNivel(nivel, superiores);
    if (!busqueda) return;
    EnManejadorPropio g(guardia_);
    // The cell is noted before the dialog opens, so the chosen code returns to the row the search
    // started from even if the grid's cursor moves meanwhile.
    const CeldaRejilla celda = FG->Cursor();
    ui::Localizar dlg(this);
    static_cast<ui::BusquedaCatalogo&>(dlg) = *busqueda;
    // Starts as the number 0 so that the type tells the outcome: only a text in CodigoSalida
    // counts as a choice, and a dialog left without one still holds a number.
    dlg.CodigoSalida = 0;
    // Raised only while the dialog has the focus and lowered before the chosen code is typed, so
    // the code enters the cell with the flag off.
    ctl_->lineas.SinValidarSMS = true;
    dlg.exec();
    ctl_->lineas.SinValidarSMS = false;
    dlg.FldFind = 0;
    // The level doubles as the column number: a code found for level 2 is typed into column 2 of
    // the noted row. Blank text is treated as no choice.
    if (dlg.CodigoSalida.typeId() == QMetaType::QString && !dlg.CodigoSalida.toString().trimmed().isEmpty())
        FG->TecleaEnCelda(celda.fila, nivel, dlg.CodigoSalida.toString().trimmed());
    if (FG->isEnabled()) FG->setFocus();
}

void Solmaterial::Enfoca(FocoSolicitud foco)
{
    switch (foco) {
    case FocoSolicitud::Folio: PonFoco(txtConsecutivo); break;
    case FocoSolicitud::Barra: BtnBarra1->setFocus(); break;
    case FocoSolicitud::Proveedor: PonFoco(txtClavePROVEEDOR); break;
    case FocoSolicitud::TipoOrdinaria: PonFoco(Option1[1]); break;
    case FocoSolicitud::Rejilla: PonFoco(FG); break;
    case FocoSolicitud::Ninguno: break;
    }
}

void Solmaterial::EntraFolio()
{
    // The focus a load's own message boxes give back is no entry of the user's.
    if (buscandoFolio_ || !txtConsecutivo->isEnabled()) return;
    // The controller decides whether a folio is proposed, knowing only whether the field is empty.
    // No value means the field stays as it is.
    const std::optional<int32_t> propuesto = ctl_->FolioConFoco(txtConsecutivo->TextoSinFormato().trimmed().isEmpty());
    if (!propuesto) return;
    txtConsecutivo->setText(*propuesto);
    // Selected whole so that the first digit typed replaces the proposal and is not added to it.
    txtConsecutivo->selectAll();
}

void Solmaterial::FolioAceptado()
{
    // The message boxes of a load take the focus from the field: that exit is the load's own.
    if (buscandoFolio_) return;
    // A folio of zero or less is never taken for the request on screen, so it goes on to
    // BuscaFolio. With 120 loaded, leaving the field with 120 in it does nothing; changing it to
    // 121 starts a search.
    const int32_t folio = TextoALargo(txtConsecutivo->TextoSinFormato());
    // The request shown (stored or new) is already the one with this folio.
    if (folio > 0 && folio == ctl_->encabezado.folio && !ctl_->estado.folioVacio &&
        (ctl_->Cargada() || ctl_->estado.mensajeALTA))
        return;
    // Raised around the whole search, because the message boxes it shows move the focus out of the
    // field and back: both EntraFolio and this method would otherwise start again in the middle of
    // the load.
    buscandoFolio_ = true;
    ctl_->BuscaFolio(folio);
    buscandoFolio_ = false;
    // The field left by pressing a toolbar button ("Alta", say): the new request it started
    // turned that button off, and the focus would fall on the next button still on ("SaLir").
    // It goes to the first field to type, as after "Alta" itself.
    QWidget* foco = QApplication::focusWidget();
    if (ctl_->estado.mensajeALTA && (!foco || BtnBarra1->isAncestorOf(foco))) Enfoca(FocoSolicitud::TipoOrdinaria);
}

// The guard is held because the controller's activation steps may show messages, whose closing
// would otherwise count as a new activation and run these steps again.
void Solmaterial::Form_Activate()
{
    EnManejadorPropio g(guardia_);
    AplicaCaptions();
    ctl_->Activacion();
}

void Solmaterial::AlActivarse(bool activa)
{
    if (!activa) {
        // A modal box over the form (a field's own message, a search) blocks it: the user has
        // not gone to another window.
        guardia_.Desactivada(QApplication::activeModalWidget() != nullptr);
        return;
    }
    // The guard compares this activation with what was noted when the window lost its place, and
    // only a real return from another window passes.
    if (guardia_.Activada()) Form_Activate();
}

void Solmaterial::closeEvent(QCloseEvent* e)
{
    // The controller may refuse to close, and then the event is ignored and nothing has been
    // unloaded yet. A form that was never prepared, or is already unloaded, has nothing to ask
    // about.
    if (preparada_ && !descargada_) {
        EnManejadorPropio g(guardia_);
        if (!ctl_->Cerrar()) {
            e->ignore();
            return;
        }
    }
    Descarga();
    e->accept();
}

void Solmaterial::Descarga()
{
    if (descargada_) return;
    // Set before the work starts, so that a second call, from the destructor or from something
    // triggered below, finds it done.
    descargada_ = true;
    controles::MuestraAyuda(QString());
    // The controller says which windows this form had covered, and those still open are shown
    // again; one closed meanwhile is not found and is skipped. The null check allows for a form
    // whose controller was never created.
    const DevolucionCierre d = ctl_ ? ctl_->AlDescargar() : DevolucionCierre();
    if (d.muestraColaCompras)
        if (QWidget* cola = FormaPorNombre(QStringLiteral("SolicAutCOMPRASSub"))) cola->show();
    if (d.muestraReorden)
        if (QWidget* reorden = FormaPorNombre(QStringLiteral("frmGenAutoSMS"))) reorden->show();
}

void Solmaterial::AbreContableSiEnlace(ContextoSesion& ctx) const
{
    if (ctl_ && ctl_->config.enlaceContable) ctx.AbreContable();
}

void Solmaterial::OrdenCompra()
{
    // No value means the controller did not hand over an order; the form stays open and no order
    // window appears.
    const auto entrega = ctl_->EntregaOrden();
    if (!entrega) return;
    ContextoApertura contexto;
    contexto.gSMSAsignada = entrega->gSMSAsignada;
    contexto.gSMSConsecutivoOC = entrega->gSMSConsecutivoOC;
    // The order's data is already in the local context, because an accepted close unloads this
    // form and marks it for deletion. After this call use only locals, not the request.
    close();
    AbreForma(QStringLiteral("SOrdenCOMPRAD"), {}, contexto);
}

// Called both by the save, through its PideCuadro callback, and by the assignment button. An
// unapplied dialog leaves the header untouched; an applied one puts its supplier in the header at
// once, so a save in progress goes on with that supplier.
CuadroAsignacion Solmaterial::PideCuadro(const CuadroAsignacion& actual, Moneda monto)
{
    EnManejadorPropio g(guardia_);
    SolMaterial1 dlg(this);
    const CuadroAsignacion c = dlg.Asigna(actual, ctl_->encabezado.folio, monto);
    // The dialog copies its supplier into the request.
    if (c.aplicado) {
        ctl_->encabezado.proveedor = c.proveedor;
        lblNombrePROVEEDOR->setCaption(c.nombreProveedor);
    }
    return c;
}

void Solmaterial::AbreCuadro()
{
    // Totals are recalculated first because the dialog is given the subtotal as its amount, and
    // lines may have changed since the last calculation.
    ctl_->CalculaImpuestosSMS();
    const CuadroAsignacion c = PideCuadro(guardado_->cuadro, ctl_->totales.subtotal);
    if (c.aplicado) {
        guardado_->AceptaCuadro(c);
        // The toolbar is enabled only for a loaded request; for one still being captured it is
        // left as it stands.
        if (ctl_->Cargada()) ctl_->HabilitaBarraSMS(true);
    }
    // Repaints even when the dialog was cancelled, since the recalculation above may have changed
    // the totals.
    Muestra();
    for (int i = 1; i <= 3; ++i)
        if (Option2[size_t(i)]->isChecked() && Option2[size_t(i)]->isEnabled()) PonFoco(Option2[size_t(i)]);
}

void Solmaterial::MuestraSolicitudInhabilitada(int32_t folio, const QString& codigo)
{
    EnManejadorPropio g(guardia_);
    ctl_->MuestraSolicitudInhabilitada(folio, codigo);
}

void Solmaterial::GeneraSolicitud(const RecordsetRef& lrstAdo, int32_t lnSolAuto)
{
    EnManejadorPropio g(guardia_);
    ContextoSesion ctx;
    AbreContableSiEnlace(ctx);
    // The namespace is written out because this method has the same name and would hide the free
    // function. The cast is not checked at run time: it relies on the grid running
    // ReglasRenglonesSMS, so a grid given other rules would break it.
    solicitudes::GeneraSolicitud(ctx, *ctl_, static_cast<ReglasRenglonesSMS&>(FG->Modelo()->Reglas()), lrstAdo,
                                 lnSolAuto);
    Muestra();
}

void Solmaterial::Reabre(const AperturaSolicitud& apertura)
{
    EnManejadorPropio g(guardia_);
    ctl_->Reabre(apertura);
}

// Adds purchasing's permissions to a form opened from the purchasing menu. The flag is tested
// first and set on the way, so a second call does not append the same concessions again. Those
// already held are kept, and the repaint makes the change visible before the form is shown.
void Solmaterial::AplicaAntesDeMostrar(const ContextoApertura& contexto)
{
    if (!contexto.desdeCompras || ctl_->apertura.gSMSDesdeCompras) return;
    const AperturaSolicitud compras = AperturaSolicitud::MenuCompras();
    ctl_->apertura.gSMSDesdeCompras = true;
    ctl_->apertura.concesiones.insert(ctl_->apertura.concesiones.end(), compras.concesiones.begin(),
                                      compras.concesiones.end());
    Muestra();
}

}  // namespace provexa::solicitudes
