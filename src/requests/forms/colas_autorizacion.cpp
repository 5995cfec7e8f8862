/*
 * Shows the three queues in which requests wait for authorisation (sub-direction, direction and
 * purchasing) with one window class that varies by `cola_`. The filter boxes become a FiltroCola,
 * Procesar runs the query, and LlenaRejilla shows the rows and keeps them in `filas_`, in the same
 * order as the grid. Opening a row remembers its position in `renglonRecordado_`, so that when the
 * window becomes active again the list can be reloaded and return to it. Purchasing adds the
 * attendant, the folio search and the capture permit. A small dialog asks for the folio to locate,
 * and the end of the code registers the windows.
 */
#include "requests/forms/colas_autorizacion.h"

#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/consultas_empresa.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "requests/codigos_solicitud.h"
#include "requests/gestiones_solicitud.h"
#include "requests/personal_compras.h"
#include "requests/forms/dialogos_autorizacion.h"
#include "requests/forms/solmaterial.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/frm_tip.h"

namespace provexa::solicitudes {

using controles::sButton;
using controles::sCheck;
using controles::sLabel;
using controles::sText;

namespace {

// A twip is 1/1440 inch, so at 96 dots per inch a pixel is 15 twips. It is used for the column
// widths and for the position of the balloon.
constexpr int kTwipsPorPixel = 15;
// Column widths in twips, in grid order. The eleventh belongs to the direction queue alone; the
// other queues stop at ten columns.
const int kAnchos[] = {825, 1245, 1245, 600, 600, 600, 900, 900, 1935, 6000, 300};

QString Titulo(ColaSolicitud c)
{
    switch (c) {
    case ColaSolicitud::Subdireccion: return QStringLiteral("Autorización SubDIRECCION");
    case ColaSolicitud::Direccion: return QStringLiteral("Autorización DIRECCION");
    case ColaSolicitud::Compras: return QStringLiteral("Autorización COMPRAS");
    }
    return {};
}

// These names must match the keys used in RegistraColasAutorizacion, so that a window's object
// name is also the name it is opened by.
QString Nombre(ColaSolicitud c)
{
    switch (c) {
    case ColaSolicitud::Subdireccion: return QStringLiteral("SolicAutSubDIRECCION");
    case ColaSolicitud::Direccion: return QStringLiteral("SolicAutDIRECCION");
    case ColaSolicitud::Compras: return QStringLiteral("SolicAutCOMPRASSub");
    }
    return {};
}

}  // namespace

ColaAutorizacion::ColaAutorizacion(ColaSolicitud cola, QWidget* padre) : QWidget(padre), cola_(cola)
{
    setObjectName(Nombre(cola));
    setWindowTitle(Titulo(cola));
    setAttribute(Qt::WA_DeleteOnClose);
    // Coming back from a modal box of this window (a message, a password) is not coming back
    // from another window.
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas, [this](bool activa) {
        if (activa) Activacion();
    });
    // Construye creates every field, so it has to run before the default values and captions are
    // set on them.
    Construye();
    // Load: today's dates, the day's working hours, the boxes of the queue.
    txtFechaINI->setText(QDate::currentDate());
    txtFechaFIN->setText(QDate::currentDate());
    txtHoraINI->setText(QStringLiteral("7"));
    txtHoraFIN->setText(QStringLiteral("23:59"));
    AplicaCaptions();
}

ColaAutorizacion::~ColaAutorizacion()
{
    controles::MuestraAyuda(QString());
    // The attendant dialog may have the main window as its parent, so it would not go away with
    // this one, while its callbacks use this object.
    if (dialogoPersona_) dialogoPersona_->close();
}

// The order matters at the end: ConectaControles needs the widgets of all the other steps, and it
// gathers the check boxes by searching the children already created.
void ColaAutorizacion::Construye()
{
    const bool compras = cola_ == ColaSolicitud::Compras;
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(Titulo(cola_));
    raiz->addWidget(NewSkin1);

    auto* opciones = new controles::sFrame(compras ? QStringLiteral("Seleccione Opciones") : QStringLiteral("Seleccione OPCIONES"), this);
    auto* go = new QGridLayout(opciones);
    go->setContentsMargins(6, 4, 6, 4);
    ConstruyeArea(go);
    ConstruyeTipos(go);
    ConstruyeSituacion(go);
    if (compras) ConstruyeAtencion(go);
    raiz->addWidget(opciones);
    ConstruyeRejilla(raiz);
    ConstruyePie(raiz);
    ConectaControles();
}

// The area filter: direction, sub-direction and department, as each queue asks them.
void ColaAutorizacion::ConstruyeArea(QGridLayout* go)
{
    const bool compras = cola_ == ColaSolicitud::Compras;
    OpcionesAreaSMS opcionesArea;
    if (compras) {
        opcionesArea.departamentoPideDireccion = false;
    } else {
        const QString ayuda = QStringLiteral("Clave de la dirección de área, de 1 a 9999.");
        opcionesArea.ayudaDireccion = ayuda;
        opcionesArea.ayudaSubdireccion = ayuda;
        opcionesArea.captionsDeParametros = false;
        if (cola_ == ColaSolicitud::Subdireccion) {
            opcionesArea.sinSubdirecciones = OpcionesAreaSMS::SinSubdirecciones::RechazaDireccion;
            opcionesArea.departamentoPideDireccion = false;
        } else {
            opcionesArea.conSubdireccionesFocoDepartamento = true;
        }
    }
    Area = new FiltroAreaSMS(this, go, 0, opcionesArea);
    // Copies the filter's field pointers into this class's own base, so txtClaveDire and the
    // others can be used directly. Both sides point to the same widgets.
    CamposAreaSMS::operator=(*Area);
}

// The request types, each a box.
void ColaAutorizacion::ConstruyeTipos(QGridLayout* go)
{
    const bool compras = cola_ == ColaSolicitud::Compras;
    auto* tipos = new controles::sFrame(compras ? QStringLiteral("Tipo de Solicitud ") : QStringLiteral("TIPO DE SOLICITUD"), this);
    auto* ht = new QVBoxLayout(tipos);
    ht->setContentsMargins(4, 2, 4, 2);
    const char* kTipos[] = {"", "Ordinarias", "Urgentes", "Contratos", "Asignadas Ordinarias", "Asignadas Urgentes"};
    for (int i = 1; i <= 5; ++i) {
        Check1[size_t(i)] = new sCheck(QString::fromLatin1(kTipos[i]), tipos, QStringLiteral("Check1(%1)").arg(i));
        // Contracts (type 3) start unticked in the two authorisation queues and ticked in
        // purchasing; the other four types start ticked everywhere. The index is the type's code,
        // so entry 0 stays unused.
        Check1[size_t(i)]->setValue(compras || i != 3);
        ht->addWidget(Check1[size_t(i)]);
    }
    go->addWidget(tipos, 0, 4, 4, 1);
}

// Statuses, dates and times.
void ColaAutorizacion::ConstruyeSituacion(QGridLayout* go)
{
    const bool compras = cola_ == ColaSolicitud::Compras;
    auto* situacion = new controles::sFrame(compras ? QStringLiteral("Situación") : QStringLiteral("SITUACION"), this);
    auto* gs = new QGridLayout(situacion);
    gs->setContentsMargins(4, 2, 4, 2);
    // The position gives the status code: the first text is box 1. The sub-direction queue has
    // four boxes, so its Check2[5] stays null and code shared by the queues must test it.
    std::vector<QString> cajas;
    if (cola_ == ColaSolicitud::Subdireccion)
        cajas = {QStringLiteral("En Valoración"), QStringLiteral("Autorizadas x Subdirección"), QStringLiteral("Rechazadas"),
                 QStringLiteral("Canceladas")};
    else
        cajas = {QStringLiteral("En Valoración"), QStringLiteral("Autorizadas x Dirección de Area"), QStringLiteral("Rechazadas"),
                 QStringLiteral("Canceladas"), QStringLiteral("Autorizadas x SubDirección")};
    for (int i = 1; i <= int(cajas.size()); ++i) {
        Check2[size_t(i)] = new sCheck(cajas[size_t(i - 1)], situacion, QStringLiteral("Check2(%1)").arg(i));
        gs->addWidget(Check2[size_t(i)], i - 1, 0, 1, 2);
    }
    if (cola_ == ColaSolicitud::Subdireccion) {
        Check2[1]->setValue(true);
    } else if (cola_ == ColaSolicitud::Direccion) {
        Check2[1]->setValue(true);
        Check2[5]->setValue(true);
        // Box 5 is ticked but hidden until CajaSubdirecciones learns that the chosen direction has
        // sub-directions. Filtro passes on both its value and whether it is shown.
        Check2[5]->setVisible(false);
    } else {
        // Purchasing starts from what has already been authorised, while the other two queues
        // start from what is still being assessed.
        Check2[2]->setValue(true);
        Check2[5]->setValue(true);
        Check2[5]->setVisible(false);
    }
    txtFechaINI = CampoRangoSMS(this, sText::Fecha, true);
    txtFechaFIN = CampoRangoSMS(this, sText::Fecha, false);
    txtHoraINI = CampoRangoSMS(this, sText::Hora, true);
    txtHoraFIN = CampoRangoSMS(this, sText::Hora, false);
    auto* fechas = new QGridLayout;
    fechas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha...")), 0, 0);
    fechas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("del")), 0, 1);
    fechas->addWidget(txtFechaINI, 0, 2);
    fechas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("al")), 0, 3);
    fechas->addWidget(txtFechaFIN, 0, 4);
    fechas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Hora...")), 1, 0);
    fechas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("de las")), 1, 1);
    fechas->addWidget(txtHoraINI, 1, 2);
    fechas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("a  las")), 1, 3);
    fechas->addWidget(txtHoraFIN, 1, 4);
    gs->addLayout(fechas, 0, 2, 5, 1);
    go->addWidget(situacion, 0, 5, 4, 1);
}

// Purchasing's own: acceptance, the attendant, and whether requests may be captured.
void ColaAutorizacion::ConstruyeAtencion(QGridLayout* go)
{
    Check3 = new sCheck(QStringLiteral("Sin Aceptar"), this, QStringLiteral("Check3"));
    Check4 = new sCheck(QStringLiteral("Aceptadas"), this, QStringLiteral("Check4"));
    // One of the two acceptance boxes must be ticked for RevisaFiltros to pass, so the window
    // opens with a filter that can be run at once.
    Check3->setValue(true);
    go->addWidget(Check3, 3, 0);
    go->addWidget(Check4, 3, 1);
    go->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Sólo las que está atendiendo..")), 4, 0);
    // ClavePersonaSMS also supplies lblPERSONA, so it must run before the label is placed in the
    // grid.
    txtClavePERSONA = ClavePersonaSMS(this, lblPERSONA);
    go->addWidget(txtClavePERSONA, 4, 1);
    go->addWidget(lblPERSONA, 4, 2, 1, 2);
    cmdSMS = new sButton(QStringLiteral("Habilitar/Deshabilitar SMS"), this, QStringLiteral("cmdSMS"));
    go->addWidget(cmdSMS, 4, 4);
    fraSMS = new controles::sFrame(QStringLiteral("Permitir elaboración de SMS"), this, QStringLiteral("fraSMS"));
    auto* hs = new QHBoxLayout(fraSMS);
    chkNoPermititSMS = new sCheck(QStringLiteral("No permitir"), fraSMS, QStringLiteral("chkNoPermititSMS"));
    txtMensajeNoPermitirSMS = ui::Campo(fraSMS, QStringLiteral("txtMensajeNoPermitirSMS"), sText::Texto, {}, 250);
    cmdGrabarSMS = new sButton(QStringLiteral("Grabar"), fraSMS, QStringLiteral("cmdGrabarSMS"));
    hs->addWidget(chkNoPermititSMS);
    hs->addWidget(txtMensajeNoPermitirSMS, 1);
    hs->addWidget(cmdGrabarSMS);
    // The permit panel stays hidden until cmdSMS is pressed; MuestraPermisoSMS fills it each time
    // it opens.
    fraSMS->setVisible(false);
    go->addWidget(fraSMS, 5, 0, 1, 6);
}

// The list of requests.
void ColaAutorizacion::ConstruyeRejilla(QVBoxLayout* raiz)
{
    const bool compras = cola_ == ColaSolicitud::Compras;
    FG = new QTableWidget(this);
    FG->setObjectName(QStringLiteral("FG"));
    // The direction queue has an eleventh column, which is created and then hidden below.
    const int columnas = cola_ == ColaSolicitud::Direccion ? 11 : 10;
    FG->setColumnCount(columnas);
    QStringList encabezados = {QStringLiteral("Solicitud"), QStringLiteral("Fecha Sol."),
                               compras ? QStringLiteral("Fecha Aut.") : QStringLiteral("Fecha Sit."), QStringLiteral("Hora"),
                               QStringLiteral("Tipo"), QStringLiteral("Sit."), QStringLiteral("Con.Com."),
                               QStringLiteral("Ord.Com."), QStringLiteral("Atendiendo solicitud"),
                               QStringLiteral("O b s e r v a c i o n e s"), QString()};
    FG->setHorizontalHeaderLabels(encabezados.mid(0, columnas));
    QFont negrita = FG->horizontalHeader()->font();
    negrita.setBold(true);
    FG->horizontalHeader()->setFont(negrita);
    // The design widths, widened to what this screen's letters need (bold rows and headings).
    const QFontMetrics medidas(negrita);
    // Each width is the larger of two: 825 twips give 825 * 4 / 45 = 73 pixels, but a bold heading
    // 70 pixels wide needs 70 + 14 = 84 and wins.
    for (int c = 0; c < columnas; ++c)
        FG->setColumnWidth(c, std::max(kAnchos[c] * 4 / (3 * kTwipsPorPixel),
                                       medidas.horizontalAdvance(encabezados[c]) + 14));
    if (columnas == 11) FG->setColumnHidden(10, true);
    FG->setWordWrap(false);
    FG->verticalHeader()->setDefaultSectionSize(medidas.height() + 6);
    FG->verticalHeader()->setVisible(false);
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy the right button reaches the mouse events instead of asking for a menu;
    // eventFilter uses it to assign the attendant.
    FG->setContextMenuPolicy(Qt::PreventContextMenu);
    FG->setMinimumSize(900, 220);
    FG->installEventFilter(this);
    // Two filters are needed because keys and focus arrive at the table, while mouse presses
    // arrive at its viewport.
    FG->viewport()->installEventFilter(this);
    raiz->addWidget(FG, 1);
}

// The count and the buttons.
void ColaAutorizacion::ConstruyePie(QVBoxLayout* raiz)
{
    const bool compras = cola_ == ColaSolicitud::Compras;
    auto* pie = new QHBoxLayout;
    pie->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Solicitudes.")));
    lblSolicitudes = ui::Etiqueta(this, QStringLiteral("lblSolicitudes"));
    pie->addWidget(lblSolicitudes);
    pie->addStretch();
    btnPROCESAR = new sButton(QStringLiteral("Procesar"), this, QStringLiteral("btnPROCESAR"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    btnGESTIONES = new sButton(QStringLiteral("Ver GESTIONES"), this, QStringLiteral("btnGESTIONES"));
    // Disabled until there are rows to act on; LlenaRejilla and the grid's focus event enable it.
    btnGESTIONES->setEnabled(false);
    pie->addWidget(btnGESTIONES);
    if (compras) {
        // BtnLOCALIZAR exists only in purchasing, which is why the shared methods test it before
        // use.
        BtnLOCALIZAR = new sButton(QStringLiteral("Localizar REGISTRO"), this, QStringLiteral("BtnLOCALIZAR"));
        BtnLOCALIZAR->setEnabled(false);
        pie->addWidget(BtnLOCALIZAR);
    }
    pie->addWidget(btnPROCESAR);
    pie->addWidget(btnSALIR);
    raiz->addLayout(pie);
}

// The buttons, the list and the boxes; Esc steps back from the buttons.
void ColaAutorizacion::ConectaControles()
{
    const bool compras = cola_ == ColaSolicitud::Compras;
    connect(btnPROCESAR, &QPushButton::clicked, this, &ColaAutorizacion::Procesar);
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);
    connect(btnGESTIONES, &QPushButton::clicked, this, &ColaAutorizacion::VerGestiones);
    connect(Area, &FiltroAreaSMS::DireccionAplicada, this, &ColaAutorizacion::CajaSubdirecciones);
    connect(FG, &QTableWidget::cellDoubleClicked, this, [this] { AbreRenglonActual(); });
    // The signal carries the new cell and then the old one, so the old row loses its bold and the
    // new one gains it.
    connect(FG, &QTableWidget::currentCellChanged, this,
            [this](int fila, int, int anterior, int) { MarcaNegritas(anterior, fila); });
    if (compras) {
        connect(BtnLOCALIZAR, &QPushButton::clicked, this, [this] {
            // Searching by purchase order is offered only when the accepted requests are being
            // listed.
            SolicAUTCOMPRASLocalizar dlg(Check4->Value(), this);
            const bool acepto = dlg.exec() == QDialog::Accepted;
            // Cancelling also goes through Localiza, with zeros, which ends a search still in
            // force.
            if (acepto) Localiza(dlg.Tipo(), dlg.Folio());
            else Localiza(0, 0);
            FG->setFocus();
        });
        connect(cmdSMS, &QPushButton::clicked, this, &ColaAutorizacion::MuestraPermisoSMS);
        connect(cmdGrabarSMS, &QPushButton::clicked, this, &ColaAutorizacion::GrabaPermisoCaptura);
    }
    std::vector<sCheck*> casillas;
    // Every check box except the permit's is treated as a filter box; a new box that is not a
    // filter has to be left out here as well.
    for (sCheck* c : findChildren<sCheck*>())
        if (c != chkNoPermititSMS) casillas.push_back(c);
    new CasillasFiltroSMS(this, casillas);
    EscMueveFoco(btnPROCESAR, txtHoraFIN);
    EscMueveFoco(btnSALIR, btnPROCESAR);
    RangoFechasSMS(txtFechaINI, txtFechaFIN);
    RangoHorasSMS(txtHoraINI, txtHoraFIN);
}

void ColaAutorizacion::AplicaCaptions()
{
    const CParametros& p = Parametros();
    // The sub-direction queue keeps its built-in captions. In the other two, a blank parameter
    // leaves the built-in caption in place.
    if (cola_ == ColaSolicitud::Subdireccion) return;
    const QString nombres[] = {QString(), p.EMP_NombreSMSTipoOrdinaria, p.EMP_NombreSMSTipoUrgente, p.EMP_NombreSMSTipoContrato,
                               p.EMP_NombreSMSTipoAsignadaOrdinaria, p.EMP_NombreSMSTipoAsignadaUrgente};
    for (int i = 1; i <= 5; ++i)
        if (!nombres[i].trimmed().isEmpty()) Check1[size_t(i)]->setCaption(nombres[i]);
}

FiltroCola ColaAutorizacion::Filtro() const
{
    FiltroCola f;
    f.cola = cola_;
    for (int i = 1; i <= 5; ++i) {
        f.tipos[size_t(i)] = Check1[size_t(i)]->Value();
        if (Check2[size_t(i)]) f.situaciones[size_t(i)] = Check2[size_t(i)]->Value();
    }
    // isHidden tells whether the box itself was hidden. isVisible would also be false while the
    // window is not on screen and would give a wrong answer then.
    f.caja5Visible = Check2[5] && !Check2[5]->isHidden();
    f.fechaInicial = FechaFiltroSMS(txtFechaINI);
    f.fechaFinal = FechaFiltroSMS(txtFechaFIN);
    f.horaInicial = txtHoraINI->TextoSinFormato();
    f.horaFinal = txtHoraFIN->TextoSinFormato();
    f.direccion = Area->Direccion();
    f.subdireccion = Area->Subdireccion();
    f.departamento = Area->Departamento();
    if (cola_ == ColaSolicitud::Compras) {
        f.sinAceptar = Check3->Value();
        f.aceptadas = Check4->Value();
        // The attendant is filtered by the name shown in the label, not by the key typed.
        f.persona = lblPERSONA->Caption();
    }
    return f;
}

// Stops at the first missing filter, tells the user and puts the focus on the field to correct.
// Purchasing needs only an acceptance box; the other queues need a direction and a status, and the
// sub-direction queue a sub-direction as well.
bool ColaAutorizacion::RevisaFiltros()
{
    if (cola_ == ColaSolicitud::Compras) {
        if (!Check3->Value() && !Check4->Value()) {
            Mensaje(textos::colas::kSinAceptacion, Icono::Critico, textos::colas::kTituloError);
            PonFoco(Check3);
            return false;
        }
        return true;
    }
    const QString titulo =
        cola_ == ColaSolicitud::Subdireccion ? textos::colas::kTituloSubdireccion : textos::colas::kTituloDireccion;
    if (Area->Direccion() < 1) {
        Mensaje(textos::colas::kSinDireccion, Icono::Informacion, titulo);
        PonFoco(txtClaveDire);
        return false;
    }
    if (cola_ == ColaSolicitud::Subdireccion && Area->Subdireccion() < 1) {
        Mensaje(textos::colas::kSinSubdireccion, Icono::Informacion, titulo);
        PonFoco(txtClaveSubDire);
        return false;
    }
    bool alguna = false;
    for (auto* c : Check2)
        if (c && c->Value()) alguna = true;
    if (!alguna) {
        Mensaje(textos::colas::kSinSituacion, Icono::Informacion, titulo);
        PonFoco(Check2[1]);
        return false;
    }
    return true;
}

void ColaAutorizacion::Procesar()
{
    // Every press runs the query: a refusal or an empty result before it swallows nothing.
    if (!RevisaFiltros()) return;
    const auto filas = ConsultaCola(gConexion, Filtro());
    if (!filas) return;  // the error handler has spoken; the window stays as it was
    // Taken and cleared in one step, once the query has succeeded: the request opened from the
    // list can explain only the next result, and a failed query leaves it for another try.
    const FilaCola abierta = std::exchange(abierta_, FilaCola{});
    if (filas->empty()) {
        // The rows of the previous load are gone from the list.
        filas_.clear();
        FG->clearContents();
        FG->setRowCount(0);
        lblSolicitudes->setCaption(QStringLiteral("0"));
        nadaEncontrado_ = true;
        // With no rows there is nothing to show or locate, so both buttons go off together with
        // the list.
        btnGESTIONES->setEnabled(false);
        if (BtnLOCALIZAR) BtnLOCALIZAR->setEnabled(false);
        // Emptied by the request just authorised (or rejected) there: that is said, not a failure.
        QString texto = cola_ == ColaSolicitud::Compras ? QString() : AvisoColaVaciaTrasGestion(gConexion, abierta);
        // AvisoColaVaciaTrasGestion may give a text for the request just opened; when it gives
        // none, the usual "nothing found" message is used.
        if (texto.isEmpty())
            texto = cola_ == ColaSolicitud::Compras ? textos::colas::kNadaEncontradoCompras : textos::colas::kNadaEncontrado;
        Mensaje(texto, Icono::Informacion, textos::colas::kTituloAviso);
        PonFoco(txtClaveDire);
        return;
    }
    nadaEncontrado_ = false;
    LlenaRejilla(*filas);
}

// Replaces the list and chooses the row to stand on, which depends on the queue. `filas_` and the
// grid must keep the same order, because FilaActual uses the grid's row as an index.
void ColaAutorizacion::LlenaRejilla(const std::vector<FilaCola>& filas)
{
    // While this is set MarcaNegritas does nothing, so row changes caused by the filling do not
    // touch the fonts of half-built rows.
    cargando_ = true;
    filas_ = filas;
    FG->setEnabled(true);
    FG->clearContents();
    FG->setRowCount(int(filas.size()));
    for (int i = 0; i < int(filas.size()); ++i) {
        const QStringList celdas = CeldasCola(filas[size_t(i)], cola_);
        for (int c = 0; c < celdas.size(); ++c) {
            auto* item = new QTableWidgetItem(celdas[c]);
            // The folio and the observations keep the default alignment; the columns between them
            // are centred.
            if (c != 0 && c != 9) item->setTextAlignment(Qt::AlignCenter);
            FG->setItem(i, c, item);
        }
    }
    lblSolicitudes->setCaption(QString::number(filas.size()));
    // The sub-direction queue ends on the last row; the other two replace this value below.
    int actual = int(filas.size());
    if (cola_ == ColaSolicitud::Direccion) {
        // The remembered row is used only if it still exists: row 5 in a list of 3 falls back to
        // row 1. It is then cleared, so it serves for one load.
        actual = renglonRecordado_ > 0 && renglonRecordado_ <= int(filas.size()) ? renglonRecordado_ : 1;
        renglonRecordado_ = 0;
    } else if (cola_ == ColaSolicitud::Compras) {
        actual = 1;
        if (renglonRecordado_ > 0) {
            // The row comes back even when the list got shorter.
            if (renglonRecordado_ > FG->rowCount()) FG->setRowCount(renglonRecordado_);
            // With row 5 remembered and 3 requests left, the grid has grown to 5 rows. The two
            // added rows have no request behind them, and FilaActual answers null there.
            actual = renglonRecordado_;
            renglonRecordado_ = 0;
        }
    }
    cargando_ = false;
    SeleccionaRenglon(actual);
    // Needed besides the selection: if the current cell does not change, the grid sends no signal
    // and the new row would stay without its bold.
    MarcaNegritas(-1, actual - 1);
    FG->setFocus();
    btnGESTIONES->setEnabled(true);
    if (BtnLOCALIZAR) BtnLOCALIZAR->setEnabled(true);
}

SolicAutCOMPRAS1* ColaAutorizacion::DialogoPersona() const { return dialogoPersona_.data(); }

// Rows are counted from 1 here and in renglonRecordado_; 0 means that there is no current row.
int ColaAutorizacion::RenglonActual() const { return FG->currentRow() + 1; }

void ColaAutorizacion::SeleccionaRenglon(int renglon)
{
    // A number outside the list is ignored and the selection stays as it is.
    if (renglon < 1 || renglon > FG->rowCount()) return;
    FG->setCurrentCell(renglon - 1, 0);
    FG->selectRow(renglon - 1);
}

void ColaAutorizacion::MarcaNegritas(int anterior, int nuevo)
{
    if (cargando_ || anterior == nuevo) return;
    const auto pon = [this](int fila, bool negrita) {
        // Row -1 stands for "none", as when no row was current before.
        if (fila < 0 || fila >= FG->rowCount()) return;
        for (int c = 0; c <= 9; ++c)
            if (auto* item = FG->item(fila, c)) {
                QFont f = item->font();
                f.setBold(negrita);
                item->setFont(f);
            }
    };
    pon(anterior, false);
    pon(nuevo, true);
}

const FilaCola* ColaAutorizacion::FilaActual() const
{
    const int i = FG->currentRow();
    // The grid can have more rows than `filas_`, so the check is against the data. The pointer
    // lasts only until the next load replaces `filas_`.
    if (i < 0 || i >= int(filas_.size())) return nullptr;
    return &filas_[size_t(i)];
}

// Opens the current request, or attends it in purchasing. AbreSolicitudParaAutorizar takes the
// decision and calls back for questions and passwords, so this method supplies only the dialogs
// and keeps what is needed for the return.
void ColaAutorizacion::AbreRenglonActual()
{
    if (cola_ == ColaSolicitud::Compras) {
        Atiende();
        return;
    }
    const FilaCola* fila = FilaActual();
    if (!fila) return;
    // A copy is taken because a dialog or an activation can reload the list, and the pointer would
    // then refer to rows that are gone.
    const FilaCola f = *fila;
    bool tiene = false;
    if (cola_ == ColaSolicitud::Direccion) {
        // Only the direction queue asks whether the request has a sub-direction. No answer means
        // that the query failed, and then nothing is opened.
        const auto t = TieneSubdireccion(gConexion, f.folio);
        if (!t) return;
        tiene = *t;
    }
    const int renglon = RenglonActual();
    PasosApertura pasos;
    pasos.pregunta = [this](const QString& texto) {
        return Pregunta(texto, Titulo(cola_), Botones::SiNo, Icono::Pregunta) == Respuesta::Si;
    };
    pasos.pideClave = [this, renglon](int32_t folio, int direccion) {
        // The row is remembered before the password box opens, so a reload in the meantime can
        // return to it.
        renglonRecordado_ = renglon;
        if (cola_ == ColaSolicitud::Direccion) {
            SolicAutDIRECCION1 dlg(folio, direccion, this);
            return dlg.exec() == QDialog::Accepted;
        }
        SolicAutSubDIRECCION1 dlg(folio, direccion, this);
        return dlg.exec() == QDialog::Accepted;
    };
    const auto apertura = AbreSolicitudParaAutorizar(cola_, f, tiene, aceptaciones_, pasos);
    // Nothing to open: the user goes back to the list, and `abierta_` is not set.
    if (!apertura) {
        FG->setFocus();
        return;
    }
    renglonRecordado_ = renglon;
    // Kept so that, if the next load comes back empty, Procesar can say that this request was the
    // one that emptied the queue.
    abierta_ = f;
    AbreSolmaterial(*apertura);
}

// Gathers what the decision needs, lets RevisaAtencionCompras choose, and then carries out the
// choice: a refusal message, the quotation window or the request itself. A failed query at any
// step leaves everything as it was.
void ColaAutorizacion::Atiende()
{
    const FilaCola* fila = FilaActual();
    if (!fila) return;
    const FilaCola f = *fila;
    const ContextoSesion ctx;
    // Only contracts and assigned requests can have an order to look up; for the others 0 is used
    // without a query.
    const auto orden = EsContratoOAsignada(f.tipo) ? FolioOrdenSolicitud(ctx.empresa, f.folio) : std::optional<int32_t>(0);
    if (!orden) return;
    const auto tiene = TieneSubdireccion(ctx.empresa, f.folio);
    if (!tiene) return;
    const DecisionAtencion d = RevisaAtencionCompras(f, *orden, *tiene, Check2[5] && !Check2[5]->isHidden(),
                                                     NombreEmpresa(ctx.empresa, ctx.claveEmpresa));
    switch (d.tipo) {
    case DecisionAtencion::Rechazo:
        Mensaje(d.mensaje, d.icono == 1 ? Icono::Critico : Icono::Exclamacion, d.titulo);
        break;
    case DecisionAtencion::Cotizacion: {
        // In purchasing a remembered row is also the signal for Activacion to reload the list when
        // the user comes back.
        renglonRecordado_ = RenglonActual();
        ContextoApertura contexto;
        contexto.solicitudCotizacion = f.folio;
        AbreForma(QStringLiteral("SGenSolCOT"), {}, contexto);
        return;
    }
    case DecisionAtencion::Solicitud:
        if (!d.mensaje.isEmpty()) Mensaje(d.mensaje, Icono::Informacion, d.titulo);
        // Attending a contract ends the search in force.
        tipoBusqueda_ = 0;
        // If the folio stayed set, the next activation would search for it again and move away
        // from the row just attended.
        folioBuscado_ = 0;
        renglonRecordado_ = RenglonActual();
        AbreSolmaterial(AperturaSolicitud::ColaCompras(f.folio, f.direccion));
        return;
    case DecisionAtencion::Nada:
        break;
    }
    // Reached after a refusal or when there is nothing to do; the branches that open a window
    // return before this, so the focus is not pulled back from it.
    FG->setFocus();
}

void ColaAutorizacion::AsignaPersona(bool botonDerecho)
{
    const FilaCola* fila = FilaActual();
    if (!fila || fila->folio < 1) return;
    // The right button does nothing for requests still being assessed or authorised only by the
    // sub-direction; F9 has no such limit.
    if (botonDerecho && (fila->situacion == situacion::kEnValoracion || fila->situacion == situacion::kAutorizadaSubdireccion))
        return;
    renglonRecordado_ = RenglonActual();
    const int clave = ClavePersonaCompras(gConexion, fila->recibio.trimmed(), botonDerecho);
    // The dialog is created once and used again. Its two callbacks read and set claveCompras_, so
    // that flag lasts as long as this window and not just one opening of the dialog.
    if (!dialogoPersona_) {
        dialogoPersona_ = new SolicAutCOMPRAS1([this] { return claveCompras_; }, [this] { claveCompras_ = true; },
                                               VentanaPrincipal() ? VentanaPrincipal() : this);
        // Once the attendant is stored, the list shows it at its row.
        connect(dialogoPersona_, &SolicAutCOMPRAS1::Guardado, this, [this] { Procesar(); });
    }
    // Runs on every call, so a dialog that is already open moves on to the row now selected.
    dialogoPersona_->Prepara(fila->folio, clave, fila->recibio);
}

// Shows the history of the current request in a balloon under a fixed control, then returns to the
// same row. The row number is taken first because the balloon is modal.
void ColaAutorizacion::VerGestiones()
{
    if (nadaEncontrado_ && cola_ != ColaSolicitud::Compras) return;
    const FilaCola* fila = FilaActual();
    if (!fila || fila->folio <= 0) return;
    const int renglon = RenglonActual();
    // The wait cursor covers only the query and is restored before the balloon opens, whatever the
    // query gave.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto g = GestionesSolicitud(gConexion, fila->folio, cola_, QDate::currentDate());
    QApplication::restoreOverrideCursor();
    if (g && g->HayQueMostrar()) {
        QWidget* ancla = cola_ == ColaSolicitud::Compras ? static_cast<QWidget*>(lblPERSONA) : txtFechaFIN;
        const QPoint esquina = ancla->mapToGlobal(QPoint(0, ancla->height()));
        ui::FrmTip tip(this);
        QString icono = QStringLiteral("i");
        // The listings line up in a fixed-width font.
        const QString letra = QStringLiteral("Liberation Mono");
        // The balloon takes its position in twips: a corner at pixel 200 is passed as 200 * 15 =
        // 3000.
        tip.SetBalloon(TituloGestiones(FG->item(renglon - 1, 0)->text()), g->texto, esquina.x() * kTwipsPorPixel,
                       esquina.y() * kTwipsPorPixel, icono, true, 0, g->alto, g->ancho, letra);
        tip.Texto()->setLineWrapMode(QPlainTextEdit::NoWrap);
        QFontMetrics m(tip.Texto()->font());
        int ancho = 0;
        for (const QString& linea : g->texto.split(QStringLiteral("\r\n"))) ancho = std::max(ancho, m.horizontalAdvance(linea));
        // Lines do not wrap, so the balloon is widened to the longest one plus 60 pixels; it is
        // never made narrower.
        if (ancho + 60 > tip.width()) tip.resize(ancho + 60, tip.height());
        tip.exec();
    }
    SeleccionaRenglon(renglon);
    FG->scrollToItem(FG->item(renglon - 1, 0), QAbstractItemView::PositionAtTop);
    PonFoco(FG);
}

// Runs when the user comes back from another window, where the request may have changed.
// Purchasing reloads only if a row is remembered; the other queues reload whenever the list has
// something in it.
void ColaAutorizacion::Activacion()
{
    if (cola_ == ColaSolicitud::Compras) {
        // LlenaRejilla clears the remembered row, so a reload that finds rows is not repeated at
        // the next activation.
        if (renglonRecordado_ > 0) Procesar();
        // The search comes after the reload, because the reload selects a row of its own and would
        // undo it.
        if (folioBuscado_ > 0) LocalizaFolio();
        return;
    }
    const bool hayDatos = FG->rowCount() > 0 && FG->item(0, 0) && !FG->item(0, 0)->text().trimmed().isEmpty();
    if (hayDatos) {
        Procesar();
        // The direction queue leaves the focus where Procesar put it; the sub-direction queue goes
        // on to the direction field.
        if (cola_ == ColaSolicitud::Direccion) return;
    } else if (cola_ == ColaSolicitud::Direccion) {
        // With an empty list there is nothing to reload, so only the type captions are taken again
        // from the parameters.
        AplicaCaptions();
    }
    PonFoco(txtClaveDire);
}

void ColaAutorizacion::Localiza(int tipo, int32_t folio)
{
    // A folio of 0 or less clears both fields, which ends the search. A valid one stays in force
    // and is looked for again at later activations.
    tipoBusqueda_ = folio > 0 ? tipo : 0;
    folioBuscado_ = folio > 0 ? folio : 0;
    if (folioBuscado_ > 0) LocalizaFolio();
}

bool ColaAutorizacion::LocalizaFolio()
{
    // Type 1 searches the purchasing number (column 6), type 3 the purchase order (column 7) and
    // type 2 the request folio (column 0), the order in which the dialog lists its options.
    const int columna = tipoBusqueda_ == 1 ? 6 : tipoBusqueda_ == 3 ? 7 : 0;
    for (int i = 0; i < FG->rowCount(); ++i) {
        const QTableWidgetItem* item = FG->item(i, columna);
        // Compared as numbers, so blanks or leading zeros do not matter. An empty cell reads as 0
        // and cannot match, since a search always has a folio above 0.
        if (item && item->text().trimmed().toLongLong() == folioBuscado_) {
            SeleccionaRenglon(i + 1);
            FG->scrollToItem(item, QAbstractItemView::PositionAtTop);
            PonFoco(FG);
            return true;
        }
    }
    Mensaje(textos::colas::kFolioNoEncontrado, Icono::Exclamacion, textos::colas::kTituloNoEncontrado);
    return false;
}

// Works as a switch: a second press hides the panel. Each opening takes the values from the
// parameters again, so changes that were not saved are dropped.
void ColaAutorizacion::MuestraPermisoSMS()
{
    if (fraSMS->isVisible()) {
        fraSMS->setVisible(false);
        return;
    }
    fraSMS->setVisible(true);
    chkNoPermititSMS->setValue(Parametros().PAR_NoPermiteSMS);
    txtMensajeNoPermitirSMS->setText(Parametros().PAR_NoPermiteSMSMensaje);
    chkNoPermititSMS->setFocus();
}

void ColaAutorizacion::GrabaPermisoCaptura()
{
    const ContextoSesion ctx;
    if (!GrabaPermisoSMS(ctx.empresa, ctx.claveEmpresa, chkNoPermititSMS->Value(), txtMensajeNoPermitirSMS->TextoSinFormato()))
        return;
    // The panel closes only after a successful save; otherwise it stays open with what the user
    // typed.
    fraSMS->setVisible(false);
}

// Called when the area filter applies a direction. The sub-direction queue must leave first,
// because it has no box 5 and the lines below use that box without testing it.
void ColaAutorizacion::CajaSubdirecciones(int direccion, bool conSubdirecciones)
{
    // "Autorizadas x SubDirección" stands for the direction's sub-directions.
    if (cola_ == ColaSolicitud::Subdireccion) return;
    if (direccion <= 0) {
        // Without a direction, purchasing ticks the box only if it is on show, so the value
        // follows what the user can see.
        if (cola_ == ColaSolicitud::Compras) Check2[5]->setValue(!Check2[5]->isHidden());
        return;
    }
    Check2[5]->setVisible(conSubdirecciones);
    if (cola_ == ColaSolicitud::Direccion) {
        if (conSubdirecciones) Check2[5]->setValue(true);
        else Check2[2]->setValue(false);
    } else {
        Check2[5]->setValue(conSubdirecciones);
    }
}

// Handles the grid's keys, its focus and the right button. Returning true keeps the event from the
// grid; the focus event falls through, so the grid still receives it.
bool ColaAutorizacion::eventFilter(QObject* o, QEvent* e)
{
    if (o == FG && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter is kept from the table, so it opens the request and does nothing else.
            AbreRenglonActual();
            return true;
        }
        if (tecla == Qt::Key_F9 && cola_ == ColaSolicitud::Compras) {
            AsignaPersona(false);
            return true;
        }
    } else if (o == FG && e->type() == QEvent::FocusIn) {
        btnGESTIONES->setEnabled(true);
        // Having the focus does not mean having rows, so the search button also looks at the row
        // count.
        if (BtnLOCALIZAR) BtnLOCALIZAR->setEnabled(FG->rowCount() > 0);
    } else if (o == FG->viewport() && e->type() == QEvent::MouseButtonPress && cola_ == ColaSolicitud::Compras) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::RightButton) {
            const int fila = FG->rowAt(int(m->position().y()));
            // AsignaPersona works on the current row, so the row under the pointer is selected
            // first. Below the last row rowAt gives -1 and the selection stays.
            if (fila >= 0) SeleccionaRenglon(fila + 1);
            AsignaPersona(true);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void ColaAutorizacion::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    // Closing the queue closes the attendant dialog at once. The destructor does the same for a
    // window that is deleted without being closed.
    if (dialogoPersona_) dialogoPersona_->close();
    e->accept();
}

SolicAutSubDIRECCION::SolicAutSubDIRECCION(QWidget* padre) : ColaAutorizacion(ColaSolicitud::Subdireccion, padre) {}
SolicAutDIRECCION::SolicAutDIRECCION(QWidget* padre) : ColaAutorizacion(ColaSolicitud::Direccion, padre) {}
SolicAutCOMPRASSub::SolicAutCOMPRASSub(QWidget* padre) : ColaAutorizacion(ColaSolicitud::Compras, padre) {}

// --- Locating a folio ---

SolicAUTCOMPRASLocalizar::SolicAUTCOMPRASLocalizar(bool conOrdenes, QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("SolicAUTCOMPRASLocalizar"));
    setWindowTitle(QStringLiteral("LOCALIZAR por..."));
    setModal(true);
    auto* l = new QVBoxLayout(this);
    const char* kOpciones[] = {"Consecutivo de compras.", "Solicitud de materiales y servicios.", "Orden de compra."};
    for (int i = 0; i < 3; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(kOpciones[i]), this);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[size_t(i)]->setAutoFillBackground(true);
        l->addWidget(Option1[size_t(i)]);
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Elige(i); });
    }
    // The caller decides whether purchase orders can be searched; the first option is ticked at
    // the start and is always available.
    Option1[2]->setEnabled(conOrdenes);
    Option1[0]->setChecked(true);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("FOLIO"), this));
    stxtFOLIO = new sText(this, QStringLiteral("stxtFOLIO"), sText::Numero);
    h->addWidget(stxtFOLIO);
    l->addLayout(h);
    auto* b = new QHBoxLayout;
    btnACEPTAR = new sButton(QStringLiteral("Aceptar"), this, QStringLiteral("btnACEPTAR"));
    btnCANCELAR = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCANCELAR"));
    btnACEPTAR->setEnabled(false);
    b->addStretch();
    b->addWidget(btnACEPTAR);
    b->addWidget(btnCANCELAR);
    l->addLayout(b);
    connect(stxtFOLIO, &sText::Cambio, this, &SolicAUTCOMPRASLocalizar::SaleFolio);
    // A folio of 0 counts as a cancel, even if this button is reached with nothing typed.
    connect(btnACEPTAR, &QPushButton::clicked, this, [this] {
        if (Folio() > 0) accept();
        else reject();
    });
    connect(btnCANCELAR, &QPushButton::clicked, this, &QDialog::reject);
    // setChecked does not send `clicked`, so the first option is painted by hand. This must come
    // after stxtFOLIO is created, because Elige writes to it.
    Elige(0);
}

// Paints the chosen option yellow and the others blue, and resets the folio to 0, so a number
// typed for one kind of search is not carried over to another.
void SolicAUTCOMPRASLocalizar::Elige(int i)
{
    for (int k = 0; k < 3; ++k)
        Option1[size_t(k)]->setStyleSheet(k == i ? QStringLiteral("background-color: #FFFF00;")
                                                 : QStringLiteral("background-color: #8080FF;"));
    stxtFOLIO->setText(0);
    stxtFOLIO->setFocus();
}

void SolicAUTCOMPRASLocalizar::SaleFolio() { btnACEPTAR->setEnabled(Folio() > 0); }

// Turns the option's position, 0 to 2, into the type 1 to 3 that LocalizaFolio expects.
int SolicAUTCOMPRASLocalizar::Tipo() const
{
    for (int i = 0; i < 3; ++i)
        if (Option1[size_t(i)]->isChecked()) return i + 1;
    return 1;
}

// Text that is not a number gives 0, which the dialog treats as no folio.
int32_t SolicAUTCOMPRASLocalizar::Folio() const { return int32_t(stxtFOLIO->TextoSinFormato().trimmed().toLongLong()); }

// Must run before any of these windows is opened by name. Each opening builds a new window without
// a parent, which deletes itself when closed.
void RegistraColasAutorizacion()
{
    RegistraForma(QStringLiteral("SolicAutSubDIRECCION"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new SolicAutSubDIRECCION; });
    RegistraForma(QStringLiteral("SolicAutDIRECCION"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new SolicAutDIRECCION; });
    RegistraForma(QStringLiteral("SolicAutCOMPRASSub"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new SolicAutCOMPRASSub; });
    InstalaDialogoStock();
}

}  // namespace provexa::solicitudes
