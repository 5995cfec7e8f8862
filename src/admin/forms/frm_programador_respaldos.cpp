/*
 * Edits the backup schedule of one company database: how often it runs, on which days, and from
 * what date and hour. The company comes from a function installed beforehand, which the
 * constructor calls once. Choosing a frequency switches the frame on view and the unit shown
 * beside the number. Grabar turns the controls into a schedule record, stores it and calls
 * CargaProgramacion, which also runs on opening, to show what is now stored. Eliminar removes the
 * schedule after a confirmation.
 */
#include "admin/forms/frm_programador_respaldos.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "admin/programacion_respaldo.h"
#include "admin/respaldo_programado.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/reloj_arena.h"

namespace provexa {

using controles::sButton;
using controles::sCheck;
using controles::sFrame;
using controles::sLabel;
using controles::sText;
namespace tp_ = admin::textos_programador;

namespace {

// Being local to the function, the static is built on first use, so a company source can be
// installed at any moment of start-up. All windows share the one source.
std::function<EmpresaProgramador()>& FuenteEmpresaProgramador()
{
    static std::function<EmpresaProgramador()> fuente;
    return fuente;
}

// Sunday comes first. The index is also that of chDia, of kValoresDiaSemana and of the arrays of
// ticked days, so a new order here would put names on the wrong days.
const char* const kNombresDiaProgramador[7] = {"Domingo", "Lunes", "Martes", "Miercoles", "Juéves", "Viernes", "Sabado"};

// "hh:mm" of the time field → HHMMSS; an empty field is midnight.
int HoraDeCampoProgramador(const QString& texto)
{
    // "08:30" becomes "0830", then "083000", and is returned as the number 83000. A field holding
    // just the colon and blanks also counts as empty.
    QString digitos = texto;
    digitos.remove(QLatin1Char(':'));
    digitos = digitos.trimmed();
    return digitos.isEmpty() ? 0 : (digitos + QStringLiteral("00")).toInt();
}

}  // namespace

// Has to be called before a window is opened: each window asks the source once, in its
// constructor, and a later change does not reach those already open.
void InstalaEmpresaProgramador(std::function<EmpresaProgramador()> empresa) { FuenteEmpresaProgramador() = std::move(empresa); }

frmProgramadorRespaldos::frmProgramadorRespaldos(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmProgramadorRespaldos"));
    setWindowTitle(tp_::kTitulo);
    setAttribute(Qt::WA_DeleteOnClose);
    // With no source installed, empresa_ keeps its default contents.
    if (FuenteEmpresaProgramador()) empresa_ = FuenteEmpresaProgramador()();

    auto* raiz = new QVBoxLayout(this);
    auto* banner = new sLabel(this, QStringLiteral("lblTitulo"));
    banner->setText(QStringLiteral("<b>") + tp_::kTitulo + QStringLiteral("</b>"));
    raiz->addWidget(banner);

    auto* campos = new QGridLayout;
    auto* lblProgramar = new sLabel(this, QStringLiteral("lblProgramar"));
    lblProgramar->setText(QStringLiteral("Programar tarea:"));
    cmbProgramarRespaldo = new QComboBox(this);
    cmbProgramarRespaldo->setObjectName(QStringLiteral("cmbProgramarRespaldo"));
    cmbProgramarRespaldo->addItems({QStringLiteral("Diariamente"), QStringLiteral("Semanalmente"), QStringLiteral("Mensualmente")});
    lblProgramar->setBuddy(cmbProgramarRespaldo);
    lblFecha = new sLabel(this, QStringLiteral("lblFecha"));
    lblFecha->setText(QStringLiteral("Fecha de inicio:"));
    stFecha = new sText(this, QStringLiteral("stFecha"), sText::Fecha);
    stFecha->setHelp(QStringLiteral("Fecha en que inicia la programación"));
    lblFecha->setBuddy(stFecha);
    auto* lblHora = new sLabel(this, QStringLiteral("lblHora"));
    lblHora->setText(QStringLiteral("Hora de inicio:"));
    stHora = new sText(this, QStringLiteral("stHora"), sText::Hora);
    stHora->setHelp(QStringLiteral("Hora en que se hace el respaldo"));
    lblHora->setBuddy(stHora);
    campos->addWidget(lblProgramar, 0, 0);
    campos->addWidget(cmbProgramarRespaldo, 0, 1);
    campos->addWidget(lblFecha, 1, 0);
    campos->addWidget(stFecha, 1, 1);
    campos->addWidget(lblHora, 2, 0);
    campos->addWidget(stHora, 2, 1);
    campos->setRowStretch(3, 1);

    fmProgrmarRespaldo = new sFrame(QStringLiteral("Programar la tarea"), this, QStringLiteral("fmProgrmarRespaldo"));
    auto* marco = new QVBoxLayout(fmProgrmarRespaldo);
    auto* cada = new QHBoxLayout;
    auto* lblCada = new sLabel(fmProgrmarRespaldo, QStringLiteral("lblCada"));
    lblCada->setText(QStringLiteral("Cada:"));
    stFrecuencia = new sText(fmProgrmarRespaldo, QStringLiteral("stFrecuencia"), sText::Numero);
    stFrecuencia->setAlineacion(1);
    stFrecuencia->setEditPermiteSigno(false);
    // Three digits and no sign keep the number between 0 and 999.
    stFrecuencia->setMaxLength(3);
    stFrecuencia->setMaximumWidth(60);
    stFrecuencia->setHelp(QStringLiteral("Cada cuántos días, semanas o meses"));
    lblCada->setBuddy(stFrecuencia);
    lblDiasSemanas = new sLabel(fmProgrmarRespaldo, QStringLiteral("lblDiasSemanas"));
    cada->addWidget(lblCada);
    cada->addWidget(stFrecuencia);
    cada->addWidget(lblDiasSemanas);
    cada->addStretch();
    marco->addLayout(cada);

    // The days and the month share one place: only the frame of the choice shows.
    auto* lugar = new QWidget(fmProgrmarRespaldo);
    auto* pila = new QStackedLayout(lugar);
    fmSemanal = new sFrame(QString(), lugar, QStringLiteral("fmSemanal"));
    auto* dias = new QGridLayout(fmSemanal);
    for (int i = 0; i < 7; ++i) {
        chDia[i] = new sCheck(QString::fromUtf8(kNombresDiaProgramador[i]), fmSemanal, QStringLiteral("chDia(%1)").arg(i));
        chDia[i]->setProperty("Tag", admin::kValoresDiaSemana[i]);
        // Fills downwards, four to a column: Sunday to Wednesday in the first, the rest in the
        // second. Friday, i = 5, lands in row 1, column 1.
        dias->addWidget(chDia[i], i % 4, i / 4);
    }
    dias->setRowStretch(4, 1);
    dias->setColumnStretch(2, 1);
    fmMensual = new sFrame(QString(), lugar, QStringLiteral("fmMensual"));
    auto* mensual = new QVBoxLayout(fmMensual);
    Mes = new QCalendarWidget(fmMensual);
    Mes->setObjectName(QStringLiteral("Mes"));
    Mes->setGridVisible(true);
    mensual->addWidget(Mes);
    auto* vacio = new QWidget(lugar);
    // The pages go in the order of the combo's entries: blank for daily, then weekly, then
    // monthly. The combo's index serves directly as the page number, so the two orders have to
    // change together.
    pila->addWidget(vacio);
    pila->addWidget(fmSemanal);
    pila->addWidget(fmMensual);
    marco->addWidget(lugar, 1);

    auto* centro = new QHBoxLayout;
    centro->addLayout(campos);
    centro->addWidget(fmProgrmarRespaldo, 1);
    raiz->addLayout(centro, 1);

    lblFechayHora = new sLabel(this, QStringLiteral("lblFechayHora"));
    lblFechayHora->setText(QStringLiteral("Fecha y hora de la programación:"));
    lblFechayHora->setWordWrap(true);
    raiz->addWidget(lblFechayHora);

    auto* pie = new QHBoxLayout;
    pie->addStretch();
    Btn_Grabar = new sButton(QStringLiteral("&Grabar"), this, QStringLiteral("Btn_Grabar"));
    btnEliminar = new sButton(QStringLiteral("&Eliminar"), this, QStringLiteral("btnEliminar"));
    Btn_Salir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("Btn_Salir"));
    pie->addWidget(Btn_Grabar);
    pie->addWidget(btnEliminar);
    pie->addWidget(Btn_Salir);
    raiz->addLayout(pie);

    // pila is captured as a pointer; it belongs to a child widget of this window, so it lasts as
    // long as the handler can be called. An index of -1, no choice, shows the blank page.
    connect(cmbProgramarRespaldo, &QComboBox::currentIndexChanged, this, [this, pila](int i) {
        EligeFrecuencia(i);
        pila->setCurrentIndex(i < 0 ? 0 : i);
    });
    connect(Btn_Grabar, &QPushButton::clicked, this, [this] { Grabar(); });
    connect(btnEliminar, &QPushButton::clicked, this, [this] { Eliminar(); });
    connect(Btn_Salir, &QPushButton::clicked, this, &QWidget::close);

    stFecha->setText(QDate::currentDate());
    stFrecuencia->setText(1);
    cmbProgramarRespaldo->setCurrentIndex(0);
    // Called directly because the combo already stands at 0 once its items are added, so setting 0
    // again sends no signal and the handler would not run.
    EligeFrecuencia(0);
    // Runs after the defaults and the connections: a stored schedule overwrites the defaults, and
    // its change of frequency goes through the handler above to switch the page. With nothing
    // stored, the defaults stay.
    CargaProgramacion();
    resize(760, 400);
}

// Puts the window in step with the combo's index. A type that is neither weekly nor monthly is
// treated as daily, with both frames hidden and days as the unit.
void frmProgramadorRespaldos::EligeFrecuencia(int indice)
{
    const int tipo = admin::TipoFrecuencia(indice);
    lblDiasSemanas->setText(tipo == admin::kSemanalmente   ? QStringLiteral("Semana(s)")
                            : tipo == admin::kMensualmente ? QStringLiteral("Mes(es)")
                                                           : QStringLiteral("Dia(s)"));
    fmSemanal->setVisible(tipo == admin::kSemanalmente);
    fmMensual->setVisible(tipo == admin::kMensualmente);
    // A monthly schedule starts on the day chosen in the month view.
    stFecha->setEnabled(tipo != admin::kMensualmente);
    lblFecha->setEnabled(tipo != admin::kMensualmente);
}

void frmProgramadorRespaldos::CargaProgramacion()
{
    bool hay = false;
    const admin::ProgramacionRespaldo p =
        gConexion ? admin::LeeProgramacionRespaldo(*gConexion, empresa_.nombreBD, &hay) : admin::ProgramacionRespaldo{};
    // hay starts as false, so a missing connection ends here too, with the label showing the text
    // for no schedule.
    if (!hay) {
        lblFechayHora->setText(admin::MuestraProgramacion(QString(), QString(), 0, 0, 0));
        return;
    }
    lblFechayHora->setText(admin::MuestraProgramacion(
        admin::FormatoFechaProgramacion(p.fechaInicio.toString(QStringLiteral("yyyyMMdd"))), QString::number(p.horaInicio),
        p.tipo, p.intervalo, p.factor));
    // The interval changes meaning with the type. Daily, it is the number of days between runs;
    // weekly, it holds the set of ticked days; monthly, the day of the month. For the last two the
    // number of weeks or months is in the factor, so "every 2 weeks" is read from factor 2.
    if (p.tipo == admin::kDiariamente) {
        cmbProgramarRespaldo->setCurrentIndex(0);
        stFrecuencia->setText(p.intervalo);
    } else if (p.tipo == admin::kSemanalmente) {
        cmbProgramarRespaldo->setCurrentIndex(1);
        stFrecuencia->setText(p.factor);
        const std::array<bool, 7> marcados = admin::DiasDeIntervalo(p.intervalo);
        for (int i = 0; i < 7; ++i) chDia[i]->setChecked(marcados[i]);
    } else if (p.tipo == admin::kMensualmente) {
        cmbProgramarRespaldo->setCurrentIndex(2);
        const QDate hoy = QDate::currentDate();
        // The day is cut to the length of the current month, because a date that does not exist
        // could not be selected: a stored 31 shows as 30 in April.
        Mes->setSelectedDate(QDate(hoy.year(), hoy.month(), qMin(p.intervalo, hoy.daysInMonth())));
        stFrecuencia->setText(p.factor);
    }
}

bool frmProgramadorRespaldos::Grabar()
{
    if (!gConexion) return false;
    std::array<bool, 7> dias{};
    for (int i = 0; i < 7; ++i) dias[i] = chDia[i]->isChecked();
    admin::ProgramacionRespaldo p;
    p.tipo = admin::TipoFrecuencia(cmbProgramarRespaldo->currentIndex());
    const QString frecuencia = stFrecuencia->TextoSinFormato();
    // The typed number, the ticked days and the day in the month view all go in with the type,
    // since the type settles what the interval stands for.
    p.intervalo = admin::IntervaloFrecuencia(p.tipo, frecuencia, dias, Mes->selectedDate().day());
    p.factor = admin::FactorFrecuencia(frecuencia);
    // A monthly schedule takes its date from the month view, as the date field is disabled for
    // that choice.
    p.fechaInicio = p.tipo == admin::kMensualmente ? Mes->selectedDate() : stFecha->Text().toDate();
    p.horaInicio = HoraDeCampoProgramador(stHora->TextoSinFormato());
    QString error;
    bool grabada = false;
    {
        // The inner block destroys the hourglass as soon as the saving ends, before an error
        // message can open.
        ui::RelojDeArena reloj;
        grabada = admin::GrabaProgramacionRespaldo(*gConexion, empresa_.nombreBD, empresa_.nombreCorto, p,
                                                   QCoreApplication::applicationFilePath(), &error);
    }
    if (!grabada) {
        // After a failure the controls keep what was entered, so the user can correct it and save
        // again.
        Mensaje(error, Icono::Exclamacion, tp_::kTitulo);
        return false;
    }
    // Reads the schedule back, so the label and the controls show what was stored and not merely
    // what was typed.
    CargaProgramacion();
    return true;
}

bool frmProgramadorRespaldos::Eliminar()
{
    if (!gConexion) return false;
    // Any answer other than yes leaves the schedule untouched and returns false.
    if (Pregunta(tp_::kConfirmaElimina, QString(), Botones::SiNo, Icono::Pregunta) != Respuesta::Si) return false;
    QString error;
    if (!admin::EliminaProgramacionRespaldo(*gConexion, empresa_.nombreBD, empresa_.nombreCorto, &error)) {
        Mensaje(error, Icono::Critico, tp_::kTitulo);
        return false;
    }
    // Only the label is reset. The frequency, days, date and hour stay in their controls, ready to
    // be saved as a new schedule.
    lblFechayHora->setText(admin::MuestraProgramacion(QString(), QString(), 0, 0, 0));
    return true;
}

}  // namespace provexa
