/*
 * One window serves two request reports, and informe_ decides which controls exist, what they
 * offer and which print function runs. Construye creates the controls and leaves null those that
 * belong only to the other report, so later code tests them before use. Filtro copies the screen
 * into a FiltroGestiones, and Imprimir checks that copy and passes it to ImprimeGestiones or
 * ImprimeTiempos. A request number is checked against the database when its field is validated,
 * and a valid one disables the direction field. The two subclasses only fix the report and are
 * registered under their own names.
 */
#include "requests/forms/gestiones_informe_forma.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "requests/colas_solicitudes.h"
#include "requests/tiempos_gestiones.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::solicitudes {

using controles::sButton;
using controles::sCheck;
using controles::sLabel;
using controles::sText;

namespace {

const QString kTituloErrorGestiones = QStringLiteral("ERROR");

}  // namespace

FormaGestionesInforme::FormaGestionesInforme(InformeSolicitudes informe, QWidget* padre) : QWidget(padre), informe_(informe)
{
    const bool gestiones = informe_ == InformeSolicitudes::Gestiones;
    setObjectName(gestiones ? QStringLiteral("SImpGestiones") : QStringLiteral("SImpTiemposG"));
    // Set before Construye, which copies the window title into the caption of NewSkin1.
    setWindowTitle(gestiones ? QStringLiteral("Impresión/Consulta de Gestiones de SOLICITUDES")
                             : QStringLiteral("Impresión/Consulta de Tiempos de Gestiones de SOLICITUDES"));
    // Closing destroys the form, so a pointer to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    Construye();
    // Both ends of the range start at today, so an untouched window covers a single day.
    txtFechaINI->setText(QDate::currentDate());
    txtFechaFIN->setText(QDate::currentDate());
    if (gestiones) {
        const CParametros& p = Parametros();
        // Entry 0 is a filler that makes the indexes agree with Check1, whose boxes are used from
        // 1 to 5.
        const QString nombres[] = {QString(), p.EMP_NombreSMSTipoOrdinaria, p.EMP_NombreSMSTipoUrgente, p.EMP_NombreSMSTipoContrato,
                                   p.EMP_NombreSMSTipoAsignadaOrdinaria, p.EMP_NombreSMSTipoAsignadaUrgente};
        // A blank parameter keeps the caption that Construye gave the box.
        for (int i = 1; i <= 5; ++i)
            if (!nombres[i].trimmed().isEmpty()) Check1[size_t(i)]->setCaption(nombres[i]);
        // Without the accounting link the product listings are not offered.
        if (!p.EMP_EnlaceContable) {
            // Unticked as well as hidden, because Filtro reads the value of these boxes without
            // looking at their visibility.
            Check5->setValue(false);
            Check6->setValue(false);
            Check5->setVisible(false);
            Check6->setVisible(false);
        }
    }
}

void FormaGestionesInforme::Construye()
{
    const bool gestiones = informe_ == InformeSolicitudes::Gestiones;
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(windowTitle());
    raiz->addWidget(NewSkin1);

    auto* marco = new controles::sFrame(QString(), this, QStringLiteral("Frame1"));
    auto* g = new QGridLayout(marco);
    g->setContentsMargins(6, 4, 6, 4);
    txtSOLICITUD = new sText(this, QStringLiteral("txtSOLICITUD"), sText::Numero);
    txtSOLICITUD->setAlineacion(1);
    txtSOLICITUD->setMaxLength(7);
    txtSOLICITUD->setMaximumWidth(90);
    txtSOLICITUD->setHelp(QStringLiteral(
        "No. de Solicitud de Materiales y Servicios a Imprimir, de 0 a 999999  o  Nada/0 y Enter = Todas."));
    // r is the next free row of the layout. The optional rows advance it only when they are added,
    // so the rows after them close up in either report.
    int r = 0;
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Solicitud No.")), r, 0);
    g->addWidget(txtSOLICITUD, r++, 1);
    OpcionesAreaSMS opcionesArea;
    // The sub-direction field shows the direction field's help line.
    opcionesArea.ayudaSubdireccion = opcionesArea.ayudaDireccion;
    opcionesArea.captionsDeParametros = false;
    opcionesArea.subdireccionAbreDepartamento = false;
    if (gestiones) {
        opcionesArea.departamentoPideDireccion = false;
        opcionesArea.escCierra = OpcionesAreaSMS::EscCierra::Direccion;
    } else {
        opcionesArea.leeSubdirecciones = false;
        opcionesArea.subdireccionAbierta = true;
        opcionesArea.escCierra = OpcionesAreaSMS::EscCierra::Ninguno;
    }
    // The area filter puts its own controls into this same layout from row r on. They take three
    // rows: starting at 1 it fills 1 to 3, and the next control goes in row 4.
    Area = new FiltroAreaSMS(this, g, r, opcionesArea);
    r += 3;
    // Copies the field pointers of the filter into this form's own members, so ValidaSolicitud can
    // use txtClaveDire directly. It must come after the filter has been built.
    CamposAreaSMS::operator=(*Area);
    // Only the timing report has a person filter. In the other one lblPERSONA stays null, which is
    // what Filtro tests.
    if (!gestiones) {
        g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Responsable")), r, 0);
        txtClavePERSONA = ClavePersonaSMS(this, lblPERSONA);
        g->addWidget(txtClavePERSONA, r, 1);
        g->addWidget(lblPERSONA, r++, 2, 1, 2);
    }

    auto* tipos = new controles::sFrame(QStringLiteral("TIPO DE SOLICITUD"), this, QStringLiteral("fraTipos"));
    auto* vt = new QVBoxLayout(tipos);
    vt->setContentsMargins(4, 2, 4, 2);
    const char* kTipos[] = {"", "Ordinarias", "Urgentes", "Contratos", "Asignadas Ordinarias", "Asignadas Urgentes"};
    for (int i = 1; i <= 5; ++i) {
        Check1[size_t(i)] = new sCheck(QString::fromLatin1(kTipos[i]), tipos, QStringLiteral("Check1(%1)").arg(i));
        // The window opens ready to list every request of the day.
        Check1[size_t(i)]->setValue(true);
        vt->addWidget(Check1[size_t(i)]);
    }
    // The two groups of boxes stand in columns 4 and 5 beside the fields, each spanning rows 0 to
    // 4.
    g->addWidget(tipos, 0, 4, 5, 1);

    auto* situacion = new controles::sFrame(QStringLiteral("SITUACION"), this, QStringLiteral("fraSituacion"));
    auto* vs = new QVBoxLayout(situacion);
    vs->setContentsMargins(4, 2, 4, 2);
    if (!gestiones) vs->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Seleccionar las de...")));
    const char* kSituaciones[] = {"", "En Valoración", "Autorizadas x Dirección de Area", "Rechazadas", "Canceladas",
                                  "Autorizadas x SubDirección"};
    // The timing report gets four boxes, so its Check2[5] stays null and must be tested before
    // use.
    for (int i = 1; i <= (gestiones ? 5 : 4); ++i) {
        Check2[size_t(i)] = new sCheck(QString::fromUtf8(kSituaciones[i]), situacion, QStringLiteral("Check2(%1)").arg(i));
        // The fifth status starts unticked and the other four ticked.
        Check2[size_t(i)]->setValue(i <= 4);
        vs->addWidget(Check2[size_t(i)]);
    }
    // Shown only while the chosen direction has sub-directions.
    if (gestiones) Check2[5]->setVisible(false);
    g->addWidget(situacion, 0, 5, 5, 1);

    auto* fechas = new QHBoxLayout;
    txtFechaINI = new sText(this, QStringLiteral("txtFechaINI"), sText::Fecha);
    txtFechaINI->setHelp(QStringLiteral("Fecha inicial, Nada y Enter = desde la primer fecha."));
    txtFechaFIN = new sText(this, QStringLiteral("txtFechaFIN"), sText::Fecha);
    txtFechaFIN->setHelp(QStringLiteral("Fecha final, Nada y Enter = hasta la última fecha."));
    txtFechaINI->setMaximumWidth(100);
    txtFechaFIN->setMaximumWidth(100);
    fechas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha...")));
    fechas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("del")));
    fechas->addWidget(txtFechaINI);
    fechas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("al")));
    fechas->addWidget(txtFechaFIN);
    fechas->addStretch();
    g->addLayout(fechas, r++, 0, 1, 4);

    auto* tramites = new QHBoxLayout;
    Check3 = new sCheck(QStringLiteral("SIN TRAMITAR"), this, QStringLiteral("Check3"));
    Check4 = new sCheck(QStringLiteral("CON TRAMITES"), this, QStringLiteral("Check4"));
    // Both start ticked because Imprimir refuses to run when TramitesElegidos rejects the choice.
    Check3->setValue(true);
    Check4->setValue(true);
    tramites->addWidget(Check3);
    tramites->addWidget(Check4);
    tramites->addStretch();
    g->addLayout(tramites, r++, 0, 1, 4);
    if (gestiones) {
        Check5 = new sCheck(QStringLiteral("Incluir detalle de COTIZACIONES (Productos)"), this, QStringLiteral("Check5"));
        Check6 = new sCheck(QStringLiteral("Incluir productos PENDIENTES de COTIZAR"), this, QStringLiteral("Check6"));
        g->addWidget(Check5, r++, 0, 1, 4);
        g->addWidget(Check6, r++, 0, 1, 4);
    }
    raiz->addWidget(marco);

    auto* pie = new QHBoxLayout;
    pie->addStretch();
    btnIMPRIMIR = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("btnIMPRIMIR"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    pie->addWidget(btnIMPRIMIR);
    pie->addWidget(btnSALIR);
    raiz->addLayout(pie);
    raiz->addStretch();

    connect(btnIMPRIMIR, &QPushButton::clicked, this, &FormaGestionesInforme::Imprimir);
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);
    connect(txtSOLICITUD, &sText::Validar, this, &FormaGestionesInforme::ValidaSolicitud);
    // The fifth status box stands for the direction's sub-directions.
    if (gestiones)
        connect(Area, &FiltroAreaSMS::DireccionAplicada, this, [this](int direccion, bool conSubdirecciones) {
            // A direction of 0 or less leaves the box as it was; only a real direction shows or
            // hides it. The tick itself is not changed here.
            if (direccion > 0) Check2[5]->setVisible(conSubdirecciones);
        });
    // The search covers all nested frames but finds only boxes that already exist, so it has to
    // stay after the last one is created. Boxes the current report does not have are simply absent
    // from the list.
    const QList<sCheck*> casillas = findChildren<sCheck*>();
    new CasillasFiltroSMS(this, std::vector<sCheck*>(casillas.begin(), casillas.end()));
    EscMueveFoco(btnSALIR, btnIMPRIMIR);
    RangoFechasSMS(txtFechaINI, txtFechaFIN);
    // Lets eventFilter close the window when Esc is pressed in this field.
    txtSOLICITUD->installEventFilter(this);
}

FiltroGestiones FormaGestionesInforme::Filtro() const
{
    FiltroGestiones f;
    f.informe = informe_;
    // An empty field converts to 0, which stands for all requests. The field takes at most seven
    // characters, so 9999999 is the largest number and fits in 32 bits.
    f.solicitud = int32_t(txtSOLICITUD->TextoSinFormato().trimmed().toLongLong());
    f.direccion = Area->Direccion();
    f.subdireccion = Area->Subdireccion();
    // The timing report's department field stays disabled and empty: it never filters.
    f.departamento = Area->Departamento();
    // Screen boxes and filter arrays share the indexes 1 to 5. A status box that was not created
    // leaves its entry at the default of the filter.
    for (int i = 1; i <= 5; ++i) {
        f.tipos[size_t(i)] = Check1[size_t(i)]->Value();
        if (Check2[size_t(i)]) f.situaciones[size_t(i)] = Check2[size_t(i)]->Value();
    }
    // isHidden tells whether the box itself was hidden. isVisible would also be false while the
    // window is not on screen, whatever the state of the box.
    f.caja5Visible = Check2[5] && !Check2[5]->isHidden();
    f.fechaInicial = FechaFiltroSMS(txtFechaINI);
    f.fechaFinal = FechaFiltroSMS(txtFechaFIN);
    f.sinTramitar = Check3->Value();
    f.conTramites = Check4->Value();
    // The person is passed as the text shown in the label, not as the key typed in the field.
    if (lblPERSONA) f.persona = lblPERSONA->Caption();
    if (Check5) f.detalleCotizaciones = Check5->Value();
    if (Check6) f.pendientes = Check6->Value();
    return f;
}

void FormaGestionesInforme::Imprimir()
{
    // A press while a run is printing does nothing.
    if (imprimiendo_) return;
    // The filter is taken once, so the check and the print run work on the same values even if the
    // screen changes in between.
    const FiltroGestiones f = Filtro();
    // Checked before the busy flag and the cursor are set, so this return has nothing to undo.
    if (!TramitesElegidos(f)) {
        Mensaje(MensajeTramitesGestiones(), Icono::Critico, kTituloErrorGestiones);
        PonFoco(Check3);
        return;
    }
    // Raised before the print call, so a second press handled while it runs ends at the first line
    // of this method.
    imprimiendo_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FinInforme fin = informe_ == InformeSolicitudes::Gestiones ? ImprimeGestiones(gConexion, f, QDate::currentDate())
                                                                      : ImprimeTiempos(gConexion, f, QDate::currentDate());
    // Override cursors are stacked, so each set needs its restore. It comes before the message,
    // which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    imprimiendo_ = false;
    // Only a run without data is reported here, with the focus back on the request number; any
    // other ending returns silently.
    if (fin == FinInforme::SinDatos) {
        Mensaje(MensajeSinSolicitudes(), Icono::Critico, kTituloErrorGestiones);
        PonFoco(txtSOLICITUD);
    }
}

// Setting cancelar rejects the value typed. A folio of 12 that exists is accepted and disables the
// direction field; clearing the number later gives 0 and enables it again.
void FormaGestionesInforme::ValidaSolicitud(const QVariant& valor, bool* cancelar)
{
    // A value that is not a number converts to 0 and so counts as no request chosen.
    const qint64 folio = qint64(valor.toDouble());
    if (folio <= 0) {
        txtClaveDire->setEnabled(true);
        return;
    }
    const RecordsetRef rs = EjecutaSP(gConexion, false,
                                      QStringLiteral("SELECT SMSC_Consecutivo FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"),
                                      {folio});
    // A failed query is not proof that the request is missing, so the value is rejected but the
    // number stays in the field, unlike the unknown one below.
    if (!rs) {
        *cancelar = true;
        return;
    }
    if (rs->EOF_()) {
        Mensaje(QStringLiteral("El Consecutivo de Solicitud de Materiales y Servicios que dió no existe, Verifique..."),
                Icono::Critico, kTituloErrorGestiones);
        txtSOLICITUD->clear();
        *cancelar = true;
        return;
    }
    // One request: the other filters do not apply.
    txtClaveDire->setEnabled(false);
}

bool FormaGestionesInforme::eventFilter(QObject* o, QEvent* e)
{
    // The filter is installed on this field alone, so Esc closes the window from here; returning
    // true keeps the key from being handled again.
    if (o == txtSOLICITUD && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
void FormaGestionesInforme::closeEvent(QCloseEvent* e)
{
    // Clears the help text, which would otherwise stay on view for a window that is gone.
    controles::MuestraAyuda(QString());
    e->accept();
}

// The subclasses add no behaviour; they give each report a constructor without a report argument,
// as the registration below uses.
SImpGestiones::SImpGestiones(QWidget* padre) : FormaGestionesInforme(InformeSolicitudes::Gestiones, padre) {}
SImpTiemposG::SImpTiemposG(QWidget* padre) : FormaGestionesInforme(InformeSolicitudes::Tiempos, padre) {}

// The registered names equal the object names set in the constructor, so keep the two in step when
// renaming.
void RegistraInformesGestiones()
{
    RegistraForma(QStringLiteral("SImpGestiones"), [](const QString&, const ContextoApertura&) -> QWidget* { return new SImpGestiones; });
    RegistraForma(QStringLiteral("SImpTiemposG"), [](const QString&, const ContextoApertura&) -> QWidget* { return new SImpTiemposG; });
}

}  // namespace provexa::solicitudes
