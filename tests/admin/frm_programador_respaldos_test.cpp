// The backup scheduler window: a weekly schedule saved with its timer, read back into the day
// boxes and deleted after the question; daily and monthly choices stored as typed; a refused or
// failing save leaves neither files nor row. A picture at 1366x768 is written when
// PROVEXA_CAPTURAS names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiSubWindow>

#include "../accounting/pantalla_polizas.h"
#include "admin/forms/formas_admin.h"
#include "admin/forms/frm_programador_respaldos.h"
#include "admin/programacion_respaldo.h"
#include "admin/respaldo_programado.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/sql/recordset.h"
#include "servicios_prueba.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Opens the window by its registered name over a copy of the installed schema and judges a save
// from outside: Fila() reads the stored row and Unidades() counts the timer's files. A test
// therefore sees both halves of a save, whatever the window itself says. The connection and the
// company provider are process-wide, so SetUp installs them before a window opens and TearDown
// clears them.
class ProgramadorRespaldosVentana : public PruebaConMotor {
protected:
    void SetUp() override
    {
        const auto r = CopiaEsquemaInstalado();
        // A skip recorded inside the copy does not return from SetUp by itself, so it is checked
        // before r is asserted.
        if (IsSkipped()) return;
        ASSERT_TRUE(r.ok);
        // The first value ends up in the timer's unit name and the second is the key the row is
        // read by, so Unidades() asks for MUNI and Fila() for muni.
        InstalaEmpresaProgramador([] { return EmpresaProgramador{QStringLiteral("MUNI"), QStringLiteral("muni")}; });
        gConexion = con;
        RegistraFormasAdministracion();
    }
    void TearDown() override
    {
        // A test stopped by an ASSERT does not reach its close(). Windows left over go here,
        // before gConexion is released under them. topLevelWidgets() returns a list by value, so
        // deleting while walking it is fine.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmProgramadorRespaldos*>(w)) delete w;
        gConexion.reset();
        InstalaEmpresaProgramador({});
        PruebaConMotor::TearDown();
    }
    frmProgramadorRespaldos* Abre()
    {
        // The cast gives null when another form, or none, comes back. EXPECT_TRUE only records
        // that, so callers assert the pointer again before using it.
        auto* f = qobject_cast<frmProgramadorRespaldos*>(AbreForma(QStringLiteral("frmProgramadorRespaldos")));
        EXPECT_TRUE(f);
        return f;
    }
    // How many of the timer's two files exist.
    int Unidades() const
    {
        const QString base = QDir(admin::CarpetaUnidadesUsuario()).filePath(admin::NombreUnidadRespaldo(QStringLiteral("MUNI")));
        // Gives 0, 1 or 2. A 1 would mean a half-made or half-removed timer, which a plain yes or
        // no would hide.
        return int(QFile::exists(base + QStringLiteral(".service"))) + int(QFile::exists(base + QStringLiteral(".timer")));
    }
    // The stored row as "tipo intervalo factor yyyyMMdd hora", empty when there is none.
    QString Fila()
    {
        bool hay = false;
        // The hour is stored as a number in hhmmss form, so 09:30 prints as 93000 without its
        // leading zero and midnight prints as 0.
        const admin::ProgramacionRespaldo p = admin::LeeProgramacionRespaldo(*con, QStringLiteral("muni"), &hay);
        if (!hay) return {};
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(p.tipo)
            .arg(p.intervalo)
            .arg(p.factor)
            .arg(p.fechaInicio.toString(QStringLiteral("yyyyMMdd")))
            .arg(p.horaInicio);
    }
    // Lunes, Miercoles and Viernes every two weeks at 09:30, started on 7 January 2026.
    void LlenaSemanal(frmProgramadorRespaldos* f)
    {
        // Index 1 is the weekly choice. The days are stored as one bit per box, so boxes 1, 3 and
        // 5 give 2 + 8 + 32 = 42, the interval the saved row must show.
        f->cmbProgramarRespaldo->setCurrentIndex(1);
        for (int i : {1, 3, 5}) f->chDia[i]->setChecked(true);
        f->stFrecuencia->setText(2);
        f->stFecha->setText(QDate(2026, 1, 7));
        f->stHora->setText(QStringLiteral("09:30"));
    }

    EntornoServiciosPrueba entorno;
    // A reference into entorno, which has to be declared first because members are initialised in
    // declaration order.
    ServiciosDePrueba& servicios = entorno.servicios;
    DialogosGuionados dialogos;
};

TEST_P(ProgramadorRespaldosVentana, SemanalSeGrabaSeLeeDeVueltaYSeEliminaTrasLaPregunta)
{
    auto* f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Programador de respaldos"));
    EXPECT_EQ(f->lblFechayHora->text(), QStringLiteral("No hay respaldos programados"));
    EXPECT_EQ(f->stFecha->Text().toDate(), QDate::currentDate());
    // isVisibleTo() tells whether the frame would show once its window does, so the check holds
    // even if the window is not on screen.
    EXPECT_FALSE(f->fmSemanal->isVisibleTo(f));

    LlenaSemanal(f);
    EXPECT_EQ(f->lblDiasSemanas->text(), QStringLiteral("Semana(s)"));
    EXPECT_TRUE(f->fmSemanal->isVisibleTo(f));
    f->Btn_Grabar->click();
    EXPECT_TRUE(dialogos.Textos().isEmpty()) << dialogos.Textos().join(u'|').toStdString();
    EXPECT_EQ(Fila(), QStringLiteral("8 42 2 20260107 93000"));
    EXPECT_EQ(Unidades(), 2);
    EXPECT_TRUE(servicios.pasos.contains(QStringLiteral("enable provexa-respaldo-MUNI.timer")));
    EXPECT_EQ(f->lblFechayHora->text(),
              QStringLiteral("Fecha y hora de la programación: 07/01/2026 a las 9:30 Horas  cada 2 semana(s)"));
    f->close();
    QApplication::processEvents();

    // Another opening reads the schedule back: exactly the three days, every two weeks.
    f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cmbProgramarRespaldo->currentIndex(), 1);
    EXPECT_EQ(f->stFrecuencia->Text().toInt(), 2);
    // All seven boxes are compared, so a day wrongly ticked by the read back fails as much as a
    // missing one.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(f->chDia[i]->isChecked(), i == 1 || i == 3 || i == 5) << i;

    QMainWindow ventana;
    QMdiSubWindow* sub = MuestraPolizaEn1366x768(ventana, f);
    QApplication::processEvents();
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
        EXPECT_TRUE(ventana.grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") +
                                        QStringLiteral("/frmProgramadorRespaldos.png")));
    }
    EXPECT_LE(sub->width(), 1366);
    EXPECT_LE(sub->height(), 728);

    // No keeps everything; Yes removes the row and the timer.
    dialogos.respuestas = {Respuesta::No, Respuesta::Si};
    // The scripted answers are taken in order: this click gets No and the next one Yes. A single
    // message shown at this point proves the question was asked once and nothing followed the No.
    f->btnEliminar->click();
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados.front().texto, QStringLiteral("¿Esta seguro que desea elminar esta programación?"));
    EXPECT_EQ(dialogos.mostrados.front().icono, Icono::Pregunta);
    EXPECT_EQ(Fila(), QStringLiteral("8 42 2 20260107 93000"));
    EXPECT_EQ(Unidades(), 2);
    f->btnEliminar->click();
    EXPECT_EQ(Fila(), QString());
    EXPECT_EQ(Unidades(), 0);
    EXPECT_EQ(f->lblFechayHora->text(), QStringLiteral("No hay respaldos programados"));
    sub->close();
}

TEST_P(ProgramadorRespaldosVentana, DiarioYMensualSeGuardanComoSeEligieron)
{
    struct Caso {
        const char* nombre;
        int indice;
        const char* frecuencia;
        const char* hora;
        QString fila;
        QString linea;
    };
    const QDate hoy = QDate::currentDate();
    // Daily is stored as type 4 with interval 1. Monthly is type 16 with the day of the month as
    // interval, so 5 March 2018 gives 5 and 20180305. The stored time 0 is shown as 24:00.
    const Caso casos[] = {
        // A zero frequency is one; an empty time is midnight.
        {"diario", 0, "0", "", QStringLiteral("4 1 1 %1 0").arg(hoy.toString(QStringLiteral("yyyyMMdd"))),
         QStringLiteral("Fecha y hora de la programación: %1 a las 24:00 Horas  cada 1 dia(s)")
             .arg(hoy.toString(QStringLiteral("dd/MM/yyyy")))},
        // The month view gives the start date and the day of the month.
        {"mensual", 2, "", "23:05", QStringLiteral("16 5 1 20180305 230500"),
         QStringLiteral("Fecha y hora de la programación: 05/03/2018 a las 23:05 Horas  cada 1 Mes(es)")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto* f = Abre();
        ASSERT_TRUE(f);
        f->cmbProgramarRespaldo->setCurrentIndex(c.indice);
        // The second pass opens over the row saved by the first, so frequency and time are cleared
        // to make the defaults come from empty boxes and not from the earlier schedule.
        f->stFrecuencia->clear();
        if (*c.frecuencia) f->stFrecuencia->setText(QString::fromLatin1(c.frecuencia));
        f->stHora->clear();
        if (*c.hora) f->stHora->setText(QString::fromLatin1(c.hora));
        // The calendar is set in both cases. The daily row must still start today, which shows
        // that the calendar counts just for the monthly choice, where the date box is disabled.
        f->Mes->setSelectedDate(QDate(2018, 3, 5));
        EXPECT_EQ(f->stFecha->isEnabled(), c.indice != 2);
        f->Btn_Grabar->click();
        EXPECT_TRUE(dialogos.Textos().isEmpty()) << dialogos.Textos().join(u'|').toStdString();
        EXPECT_EQ(Fila(), c.fila);
        EXPECT_EQ(f->lblFechayHora->text(), c.linea);
        f->close();
        QApplication::processEvents();
    }
}

TEST_P(ProgramadorRespaldosVentana, UnaGrabacionRechazadaOFallidaLoDiceYNoDejaNada)
{
    struct Caso {
        const char* nombre;
        bool conDias;
        bool disponible;
        const char* fallaEn;
        QString mensaje;  // the start of the message shown
    };
    // The cases stop the save at different points: the day check, the missing service manager, and
    // the enable step of the timer. In the last one the expected zero files and empty row mean
    // that a late failure leaves no half-saved schedule.
    const Caso casos[] = {
        {"sin dias", false, true, "", QStringLiteral("Debe seleccionar al menos un día de la semana.")},
        {"sin administrador", true, false, "",
         QStringLiteral("No se pudo programar el respaldo: el administrador de servicios del usuario no está disponible.")},
        {"enable falla", true, true, "enable", QStringLiteral("No se pudo programar el respaldo: falla de enable")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The dialog script and the services live for the whole test, so messages and failure
        // settings of the previous case are replaced before the window opens.
        dialogos.Limpia();
        servicios.disponible = c.disponible;
        servicios.fallaEn = QString::fromLatin1(c.fallaEn);
        auto* f = Abre();
        ASSERT_TRUE(f);
        LlenaSemanal(f);
        if (!c.conDias)
            for (auto* dia : f->chDia) dia->setChecked(false);
        f->Btn_Grabar->click();
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_TRUE(dialogos.mostrados.front().texto.startsWith(c.mensaje)) << dialogos.mostrados.front().texto.toStdString();
        EXPECT_EQ(dialogos.mostrados.front().titulo, QStringLiteral("Programador de respaldos"));
        EXPECT_EQ(Fila(), QString());
        EXPECT_EQ(Unidades(), 0);
        EXPECT_EQ(f->lblFechayHora->text(), QStringLiteral("No hay respaldos programados"));
        f->close();
        QApplication::processEvents();
    }
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ProgramadorRespaldosVentana);
