/*
 * Runs the program's start, Main, inside the test process with a chosen locale and a pause that
 * returns at once, then looks at the dialogs it recorded and the windows it left. The tests that
 * open windows share the Inicio fixture, which writes a company list of one entry and afterwards
 * closes the windows and puts the session's list back. The locale check, the random pause, the
 * splash and the background window are also tested on their own. The program folder, the company
 * globals, the open widgets and Qt's message handler belong to the whole process, so a test that
 * changes them has to undo it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "core/hash_clave.h"
#include "platform/programa/carpeta.h"
#include "platform/programa/revision_configuracion.h"
#include "shell/forms/animacion.h"
#include "shell/forms/frm_inicio_sesion.h"
#include "shell/forms/frm_splash.h"
#include "shell/empresas.h"
#include "shell/forms/main_inicio.h"
#include "shell/inicio.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;

struct CasoRegional {
    // Also becomes the test's name suffix, where gtest takes only letters, digits and underscores:
    // "es_MX" works, "es-MX" would not.
    const char* local;
    bool fechaIncorrecta;
    bool numeroIncorrecto;
};

class Regional : public ::testing::TestWithParam<CasoRegional> {};

TEST_P(Regional, RevisaFechaYNumeros)
{
    const auto r = RevisaConfiguracionRegional(QLocale(QString::fromLatin1(GetParam().local)));
    EXPECT_EQ(r.fechaIncorrecta, GetParam().fechaIncorrecta);
    EXPECT_EQ(r.numeroIncorrecto, GetParam().numeroIncorrecto);
}

TEST(LocalDelPrograma, SinConfiguracionRegionalEsEspanolDeMexicoYNoSeAvisa)
{
    // The C locale is what Qt reports when the system sets none. It is replaced by es_MX, so both
    // checks pass just as in the es_MX case below.
    const QLocale c = LocalDelPrograma(QLocale::c());
    EXPECT_EQ(c.language(), QLocale::Spanish);
    EXPECT_EQ(c.territory(), QLocale::Mexico);
    const auto r = RevisaConfiguracionRegional(c);
    EXPECT_FALSE(r.fechaIncorrecta);
    EXPECT_FALSE(r.numeroIncorrecto);
    // A real locale that differs stays, and is still reported.
    EXPECT_EQ(LocalDelPrograma(QLocale(QStringLiteral("en_US"))).name(), QStringLiteral("en_US"));
    EXPECT_TRUE(RevisaConfiguracionRegional(LocalDelPrograma(QLocale(QStringLiteral("en_US")))).fechaIncorrecta);
}

INSTANTIATE_TEST_SUITE_P(Casos, Regional,
                         ::testing::Values(CasoRegional{"es_MX", false, false},
                                           CasoRegional{"en_US", true, false},   // month first
                                           CasoRegional{"de_DE", true, true},    // 31.12.04, 123.456,12
                                           CasoRegional{"es_ES", false, true}),  // 31/12/04, 123.456,12
                         [](const auto& info) { return std::string(info.param.local); });

class Inicio : public ::testing::Test {
protected:
    // One company in the list, so the chooser does not open the new-company wizard.
    void SetUp() override
    {
        // The folder is joined straight to the file name, so CarpetaPrograma() has to end in a
        // separator.
        ASSERT_TRUE(QDir().mkpath(CarpetaPrograma()));
        QFile f(CarpetaPrograma() + QStringLiteral("Provexa.MNU"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text reaches the disk when f is destroyed at the end of SetUp, before the test body
        // calls Main.
        f.write("Municipio;MUNI;sqlite:datos;muni.db; 1;;;;\r\n");
    }
    void TearDown() override
    {
        QFile::remove(CarpetaPrograma() + QStringLiteral("Provexa.MNU"));
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
        QFile::remove(CarpetaPrograma() + QStringLiteral("versión.dat"));
        // The start reads the list into the session's; the tests after these find it as it was.
        gEmpresas = empresasAntes;
        gEmpresaActual = actualAntes;
    }
    // Taken while the fixture is constructed, before SetUp and before Main can replace the list;
    // TearDown writes both back.
    const CollEmpresas empresasAntes = gEmpresas;
    const CEmpresaRef actualAntes = gEmpresaActual;
    DialogosGuionados dialogos;
};

TEST_F(Inicio, ConSimbolosNumericosErroneosAvisaYTermina)
{
    // de_DE fails both checks, but it is the number symbols that end the start: en_US, wrong in
    // its date alone, is let through further down.
    EXPECT_FALSE(Main(QLocale(QStringLiteral("de_DE")), [] { return 0; }));
    // Date first, then numbers; nothing else opens.
    EXPECT_EQ(dialogos.Textos(), (QStringList{textos::kFechaRegional, textos::kNumeroRegional}));
    EXPECT_EQ(dialogos.mostrados[1].titulo, textos::kTituloRegional);
    EXPECT_EQ(dialogos.mostrados[1].icono, Icono::Critico);
    EXPECT_EQ(FrmInicioSesion::Actual(), nullptr);
    // topLevelWidgets() lists hidden widgets too, so this asks that none exists at all; a window
    // that an earlier test closed but left undeleted would fail it as well.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(Inicio, LaCarpetaYLaBitacoraSePreparanSoloTrasLaRevisionRegional)
{
    // Turned away: nothing is prepared. Let through: prepared once, before the splash shows.
    int preparaciones = 0;
    // Only ever set to true, so it would stay false if prepara never ran; the count of 1 checked
    // first is what gives the last expectation its meaning.
    bool splashVisible = false;
    const auto prepara = [&] {
        ++preparaciones;
        // Main hands out no pointer to its splash, so it is found by object name among the
        // top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmSplash") && w->isVisible()) splashVisible = true;
    };
    EXPECT_FALSE(Main(QLocale(QStringLiteral("de_DE")), [] { return 0; }, prepara));
    EXPECT_EQ(preparaciones, 0);
    dialogos.Limpia();
    EXPECT_TRUE(Main(QLocale(QStringLiteral("es_MX")), [] { return 0; }, prepara));
    EXPECT_EQ(preparaciones, 1);
    EXPECT_FALSE(splashVisible);
}

TEST_F(Inicio, ConFechaErroneaAvisaYSigue)
{
    EXPECT_TRUE(Main(QLocale(QStringLiteral("en_US")), [] { return 0; }));
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kFechaRegional});
    ASSERT_NE(FrmInicioSesion::Actual(), nullptr);
}

TEST_F(Inicio, LaSecuenciaDejaElFondoYElSelectorYCierraElSplash)
{
    ASSERT_TRUE(Main(QLocale(QStringLiteral("es_MX")), [] { return 0; }));
    // Runs the events the start left queued, so the checks below see the windows settled.
    QApplication::processEvents();
    auto* fondo = FrmInicioSesion::Actual();
    ASSERT_NE(fondo, nullptr);
    EXPECT_TRUE(fondo->isVisible());
    EXPECT_EQ(fondo->TextoVersion(), QStringLiteral("Ver.") + QStringLiteral(PROVEXA_VERSION));
    ASSERT_NE(fondo->Selector(), nullptr);
    EXPECT_TRUE(fondo->Selector()->isVisible());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("frmSplash") && w->isVisible());
    EXPECT_FALSE(AnimacionActiva());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_F(Inicio, UnaTeclaDuranteLaSecuenciaCierraElSplashYLaSecuenciaSigue)
{
    int pausas = 0;
    const auto pausa = [&] {
        // The key arrives in the second of five pauses: the first passes untouched, the second
        // closes the splash, and three more must follow with no splash on screen.
        if (++pausas == 2) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("frmSplash") && w->isVisible()) QTest::keyClick(w, Qt::Key_Space);
        }
        return 0;
    };
    ASSERT_TRUE(Main(QLocale(QStringLiteral("es_MX")), pausa));
    EXPECT_EQ(pausas, 5);  // the remaining texts still take their pauses
    QApplication::processEvents();
    auto* fondo = FrmInicioSesion::Actual();
    ASSERT_NE(fondo, nullptr);
    EXPECT_TRUE(fondo->isVisible());
    ASSERT_NE(fondo->Selector(), nullptr);
    EXPECT_TRUE(fondo->Selector()->isVisible());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("frmSplash") && w->isVisible());
}

TEST_F(Inicio, UnaTeclaCierraElSplashYDetieneLaAnimacion)
{
    auto* splash = new frmSplash;
    splash->show();
    // The lookup goes by object name, parentheses included; a renamed label gives null, so it is
    // asserted before its text is read.
    auto* estado = splash->findChild<QLabel*>(QStringLiteral("Label1(3)"));
    ASSERT_NE(estado, nullptr);
    EXPECT_EQ(estado->text(), QStringLiteral("Cargando el Sistema..."));
    EXPECT_TRUE(AnimacionActiva());  // the shipped clip is a valid animation
    QTest::keyClick(splash, Qt::Key_A);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(AnimacionActiva());
}

TEST_F(Inicio, ElFondoLeeLaVersionYPintaUnaSolaVez)
{
    {
        FrmInicioSesion sinArchivo;
        sinArchivo.show();
        // Activation is what makes the window read versión.dat and paint its text, so it is forced
        // here instead of being left to the window system.
        QApplication::setActiveWindow(&sinArchivo);
        QApplication::processEvents();
        // With no versión.dat the window still counts as painted; only its update text stays
        // empty.
        EXPECT_TRUE(sinArchivo.Pintado());
        EXPECT_TRUE(sinArchivo.TextoActualizacion().isEmpty());
    }
    QFile f(CarpetaPrograma() + QStringLiteral("versión.dat"));
    ASSERT_TRUE(QDir().mkpath(CarpetaPrograma()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the first line is shown, without its line ending: "2.3 del 01/12/2026" comes out as
    // "Actualización: 2.3 del 01/12/2026", and the second line never appears.
    f.write("2.3 del 01/12/2026\r\nsegunda línea\r\n");
    // QFile buffers its writes, so the file is closed before the window reads it.
    f.close();
    auto* fondo = new FrmInicioSesion;
    fondo->show();
    QApplication::setActiveWindow(fondo);
    QApplication::processEvents();
    EXPECT_EQ(fondo->TextoActualizacion(), QStringLiteral("Actualización: 2.3 del 01/12/2026"));
    // Later activations read the file again but leave the painted text as it was.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Opening with WriteOnly emptied the file, so a second painting would show "Actualización:
    // 9.9".
    f.write("9.9\r\n");
    f.close();
    // fondo is already the active window and activating it again would send no event, so the
    // activation is dropped first.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(fondo);
    QApplication::processEvents();
    EXPECT_EQ(fondo->TextoActualizacion(), QStringLiteral("Actualización: 2.3 del 01/12/2026"));
}

TEST(Pausa, EntreCienYDoscientosNoventaYNueve)
{
    // The values are random: 500 draws catch one outside 100 to 299, but do not show that both
    // ends are reached.
    for (int i = 0; i < 500; ++i) {
        const int p = PausaAleatoria();
        ASSERT_GE(p, 100);
        ASSERT_LE(p, 299);
    }
}

namespace {

// Qt takes a plain function pointer as its message handler, which cannot capture a local, so the
// messages are gathered in a global.
QStringList gBitacoraInicio;
void CapturaBitacoraInicio(QtMsgType, const QMessageLogContext&, const QString& m) { gBitacoraInicio << m; }

}  // namespace

TEST_F(Inicio, UnArchivoDeConfiguracionDanadoSeNombraAlIniciarConSusLineas)
{
    const QString archivo = CarpetaPrograma() + QStringLiteral("Provexa.conf");
    // The copy built into the program is the base for the damaged one, so the inserted line is
    // their only difference.
    QFile enviado(QStringLiteral(":/db/Provexa.conf"));
    ASSERT_TRUE(enviado.open(QIODevice::ReadOnly));
    QByteArray texto = enviado.readAll();
    // The chooser's own password, its "=" lost in an edit: the line is not read and the shipped
    // value (none) answers.
    const qsizetype inicio = texto.indexOf("\nUsuarioOmision=") + 1;
    // indexOf gives -1 when the key is absent, which the + 1 turns into 0; any greater value is
    // the first character of the key's line.
    ASSERT_GT(inicio, 0);
    texto.insert(inicio, "ClaveMaestra \"" + HashClave(QStringLiteral("PROPIA")).toUtf8() + "\"\n");
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    // Counts the line breaks before the inserted text: with 11 of them the damaged line is number
    // 12. The insertion starts at inicio, so it does not alter the part counted.
    const int linea = int(texto.left(inicio).count('\n')) + 1;
    EXPECT_EQ(ValorConfiguracion(QStringLiteral("Empresas/ClaveMaestra")),
              ValorConfiguracionEnviado(QStringLiteral("Empresas/ClaveMaestra")));
    // Emptied after the read above, so that only messages from the start itself are looked at.
    gBitacoraInicio.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(CapturaBitacoraInicio);

    EXPECT_TRUE(Main(QLocale(QStringLiteral("es_MX")), [] { return 0; }));

    // The handler and the damaged file both go before the first ASSERT below, which leaves the
    // test at once when it fails and would hand them on to the next tests.
    qInstallMessageHandler(anterior);
    QFile::remove(archivo);
    ASSERT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    const QString dicho = dialogos.mostrados[0].texto;
    EXPECT_EQ(dialogos.mostrados[0].titulo, textos::kTituloConfiguracion);
    EXPECT_TRUE(dicho.startsWith(QStringLiteral("No se pudo leer el archivo de configuración ") + archivo)) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains(QStringLiteral("línea %1: el nombre de clave antes del \"=\"").arg(linea))) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains(QStringLiteral("valores con los que se entrega el sistema"))) << dicho.toStdString();
    EXPECT_FALSE(dicho.contains(QStringLiteral("argon2"))) << dicho.toStdString();  // no value of the file is repeated
    // contains() on a list compares whole entries, so the log must hold exactly the text shown in
    // the dialog, as one message.
    EXPECT_TRUE(gBitacoraInicio.contains(dicho)) << gBitacoraInicio.join(QLatin1Char('|')).toStdString();
    ASSERT_NE(FrmInicioSesion::Actual(), nullptr);  // the program goes on

    // A file that reads whole says nothing.
    dialogos.Limpia();
    // Closes the first start's windows, as TearDown does between tests, because Main runs a second
    // time in this one.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The earlier readAll() left the position at the end; without going back, this would write
        // an empty file.
        enviado.seek(0);
        f.write(enviado.readAll());
    }
    EXPECT_TRUE(Main(QLocale(QStringLiteral("es_MX")), [] { return 0; }));
    QFile::remove(archivo);
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
}
