// The master passwords of the settings file: the command that sets them and the warning of an
// administrator's login while a shipped value is still in place.

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <unistd.h>

#include "core/disco_lleno.h"
#include "base_login.h"
#include "core/hash_clave.h"
#include "platform/programa/carpeta.h"
#include "shell/claves_maestras.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class ClavesMaestras : public PruebaLogin {
protected:
    void SetUp() override
    {
        PruebaLogin::SetUp();
        if (IsSkipped()) return;
        QFile::remove(Configuracion());
    }
    void TearDown() override
    {
        QFile::remove(Configuracion());
        PruebaLogin::TearDown();
    }
    static QString Configuracion() { return CarpetaPrograma() + QStringLiteral("Provexa.conf"); }

    // Runs the command with the two answers given.
    int Comando(const QString& clave, const QString& nueva, const QString& confirmacion, QString* dicho = nullptr)
    {
        QStringList respuestas{nueva, confirmacion};
        QString texto;
        QTextStream salida(&texto);
        const int r = ComandoClave(
            clave, [&](const QString&) { return respuestas.isEmpty() ? QString() : respuestas.takeFirst(); }, salida);
        salida.flush();
        if (dicho) *dicho = texto;
        return r;
    }
    // Runs the command with the answers given, in order; `indicaciones` gets what it asked.
    int ComandoConRespuestas(const QString& clave, QStringList respuestas, QString* dicho, QStringList* indicaciones)
    {
        QString texto;
        QTextStream salida(&texto);
        const int r = ComandoClave(
            clave,
            [&](const QString& indicacion) {
                if (indicaciones) *indicaciones << indicacion;
                return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
            },
            salida);
        salida.flush();
        if (dicho) *dicho = texto;
        return r;
    }
    static QString Hash(const char* clave) { return ValorConfiguracion(QString::fromLatin1(clave)).toString(); }
};

TEST_P(ClavesMaestras, ElComandoEscribeLaHuellaDeCadaClaveVerificada)
{
    const QStringList verificadas = ClavesVerificadas();
    for (const char* c : {"Autorizacion/MaestraCompras", "Autorizacion/MaestraStock", "Autorizacion/PrefijoSubdireccion",
                          "Autorizacion/PrefijoDireccion", "Empresas/ClaveMaestra", "Usuarios/ClaveMantenimiento"})
        EXPECT_TRUE(verificadas.contains(QString::fromLatin1(c))) << c;
    // Cipher keys, logins, numbers and unknown names are no passwords of the command.
    for (const char* c : {"Cifrado/Empresas", "Empresas/UsuarioOmision", "Claves/DesplazamientoPSW", "Autorizacion/Otra"}) {
        SCOPED_TRACE(c);
        const QString antes = ValorConfiguracion(QString::fromLatin1(c)).toString();
        EXPECT_EQ(Comando(QString::fromLatin1(c), QStringLiteral("x"), QStringLiteral("x")), 2);
        EXPECT_EQ(ValorConfiguracion(QString::fromLatin1(c)).toString(), antes);
    }

    // A master is checked in any letter case: its hash is of the upper-case text.
    QString dicho;
    EXPECT_EQ(Comando(QStringLiteral("Autorizacion/MaestraCompras"), QStringLiteral(" nueva Compra "),
                      QStringLiteral(" nueva Compra "), &dicho),
              0)
        << dicho.toStdString();
    EXPECT_TRUE(VerificaHashClave(Hash("Autorizacion/MaestraCompras"), QStringLiteral("NUEVA COMPRA")));
    EXPECT_FALSE(dicho.contains(QStringLiteral("nueva"), Qt::CaseInsensitive));  // never shown
    // The maintenance password exactly as typed.
    EXPECT_EQ(Comando(QStringLiteral("Usuarios/ClaveMantenimiento"), QStringLiteral("Mant-1"), QStringLiteral("Mant-1")), 0);
    EXPECT_TRUE(VerificaHashClave(Hash("Usuarios/ClaveMantenimiento"), QStringLiteral("Mant-1")));
    // So is the database initialisation's password: another letter case is another password.
    EXPECT_EQ(Comando(QStringLiteral("Administracion/ClaveInicializacion"), QStringLiteral("Ini-Cia"),
                      QStringLiteral("Ini-Cia")),
              0);
    EXPECT_TRUE(VerificaHashClave(Hash("Administracion/ClaveInicializacion"), QStringLiteral("Ini-Cia")));
    EXPECT_FALSE(VerificaHashClave(Hash("Administracion/ClaveInicializacion"), QStringLiteral("INI-CIA")));
    // An order-line cancellation code keeps its letter case, without the blanks around it, as
    // the cancellation compares it.
    EXPECT_EQ(Comando(QStringLiteral("Compras/CancelacionCompras"), QStringLiteral(" Can-Cel "),
                      QStringLiteral(" Can-Cel ")),
              0);
    EXPECT_TRUE(VerificaHashClave(Hash("Compras/CancelacionCompras"), QStringLiteral("Can-Cel")));
    EXPECT_FALSE(VerificaHashClave(Hash("Compras/CancelacionCompras"), QStringLiteral("CAN-CEL")));
    // A confirmation that differs, or an empty password, changes nothing.
    const QString stock = Hash("Autorizacion/MaestraStock");
    EXPECT_EQ(Comando(QStringLiteral("Autorizacion/MaestraStock"), QStringLiteral("a"), QStringLiteral("b")), 1);
    EXPECT_EQ(Comando(QStringLiteral("Autorizacion/MaestraStock"), QStringLiteral(" "), QStringLiteral(" ")), 1);
    EXPECT_EQ(Hash("Autorizacion/MaestraStock"), stock);
}

QStringList gBitacoraClaves;
void CapturaBitacoraClaves(QtMsgType, const QMessageLogContext&, const QString& m) { gBitacoraClaves << m; }

TEST_P(ClavesMaestras, UnaClaveFijadaSoloLaCambiaQuienConoceLaActualYCadaCambioQueda)
{
    gBitacoraClaves.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(CapturaBitacoraClaves);
    const QString clave = QStringLiteral("Autorizacion/MaestraCompras");
    QString dicho;
    QStringList indicaciones;

    // The shipped value is the same everywhere: the first setting asks only for the new one.
    EXPECT_FALSE(ClaveFijadaPorAdministrador(clave));
    EXPECT_EQ(ComandoConRespuestas(clave, {QStringLiteral("Zq1-uno"), QStringLiteral("Zq1-uno")}, &dicho, &indicaciones), 0)
        << dicho.toStdString();
    EXPECT_EQ(indicaciones, (QStringList{QStringLiteral("Nueva contraseña para Autorizacion/MaestraCompras: "),
                                         QStringLiteral("Confírmela: ")}));
    EXPECT_TRUE(ClaveFijadaPorAdministrador(clave));

    // From then on the current one is asked first; a wrong one changes nothing.
    indicaciones.clear();
    EXPECT_EQ(ComandoConRespuestas(clave, {QStringLiteral("Zq3-mala"), QStringLiteral("Zq2-dos"), QStringLiteral("Zq2-dos")},
                                   &dicho, &indicaciones),
              1);
    EXPECT_EQ(indicaciones, QStringList{QStringLiteral("Contraseña actual de Autorizacion/MaestraCompras: ")});
    EXPECT_EQ(dicho, QStringLiteral("La contraseña actual no es correcta; no se cambió nada.\n"));
    EXPECT_TRUE(VerificaHashClave(Hash("Autorizacion/MaestraCompras"), QStringLiteral("ZQ1-UNO")));
    // The right one (a master in any letter case) lets it change.
    EXPECT_EQ(ComandoConRespuestas(clave, {QStringLiteral("zq1-UNO"), QStringLiteral("Zq2-dos"), QStringLiteral("Zq2-dos")},
                                   &dicho, nullptr),
              0)
        << dicho.toStdString();
    EXPECT_TRUE(VerificaHashClave(Hash("Autorizacion/MaestraCompras"), QStringLiteral("ZQ2-DOS")));

    qInstallMessageHandler(anterior);
    // Each change and the refusal are in the log, by name; no password is.
    const QString bitacora = gBitacoraClaves.join(QLatin1Char('\n'));
    EXPECT_EQ(gBitacoraClaves.filter(QStringLiteral("se cambió la contraseña Autorizacion/MaestraCompras")).size(), 2)
        << bitacora.toStdString();
    EXPECT_EQ(gBitacoraClaves.filter(QStringLiteral("se rechazó el cambio de la contraseña Autorizacion/MaestraCompras")).size(), 1)
        << bitacora.toStdString();
    for (const char* secreto : {"zq1", "zq2", "zq3", "argon2"})
        EXPECT_FALSE(bitacora.contains(QLatin1String(secreto), Qt::CaseInsensitive)) << secreto;
}

// The shipped settings file as text, and its lines.
QByteArray ConfiguracionEnviada()
{
    QFile f(QStringLiteral(":/db/Provexa.conf"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_P(ClavesMaestras, ElComandoReescribeSoloSuLineaYConservaLosComentarios)
{
    {
        QFile f(Configuracion());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ConfiguracionEnviada());
    }
    ASSERT_EQ(Comando(QStringLiteral("Autorizacion/PrefijoDireccion"), QStringLiteral("dir"), QStringLiteral("dir")), 0);
    ASSERT_EQ(Comando(QStringLiteral("Usuarios/ClaveMantenimiento"), QStringLiteral("@m, \"1\""), QStringLiteral("@m, \"1\"")),
              0);
    EXPECT_TRUE(VerificaHashClave(Hash("Autorizacion/PrefijoDireccion"), QStringLiteral("DIR")));
    EXPECT_TRUE(VerificaHashClave(Hash("Usuarios/ClaveMantenimiento"), QStringLiteral("@m, \"1\"")));
    // Every other line, comments and blank lines too, stays where it was.
    QFile f(Configuracion());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> antes = ConfiguracionEnviada().split('\n');
    const QList<QByteArray> despues = f.readAll().split('\n');
    ASSERT_EQ(despues.size(), antes.size());
    for (qsizetype i = 0; i < antes.size(); ++i) {
        if (antes[i].startsWith("PrefijoDireccion=") || antes[i].startsWith("ClaveMantenimiento=")) {
            EXPECT_NE(despues[i], antes[i]);
            EXPECT_EQ(despues[i].left(despues[i].indexOf('=')), antes[i].left(antes[i].indexOf('=')));
        } else {
            EXPECT_EQ(despues[i], antes[i]) << i;
        }
    }
    // A key or a section the file lacks is added; the shipped values still answer the rest.
    QFile::remove(Configuracion());
    ASSERT_TRUE(GuardaConfiguracion(QStringLiteral("Prueba/Nueva"), QStringLiteral("valor")));
    EXPECT_EQ(ValorConfiguracion(QStringLiteral("Prueba/Nueva")).toString(), QStringLiteral("valor"));
    ASSERT_TRUE(GuardaConfiguracion(QStringLiteral("Autorizacion/Otra"), QStringLiteral("otro")));
    EXPECT_EQ(ValorConfiguracion(QStringLiteral("Autorizacion/Otra")).toString(), QStringLiteral("otro"));
    EXPECT_EQ(ValorConfiguracion(QStringLiteral("Cifrado/Empresas")).toString(), QStringLiteral("TrinQ"));
    EXPECT_TRUE(ClavesDeFabrica().contains(QStringLiteral("Autorizacion/MaestraCompras")));
}

TEST_P(ClavesMaestras, EnUnDiscoLlenoElComandoNoDaPorGuardadaLaClave)
{
    CarpetaLlena disco;
    const QByteArray anterior = qgetenv("PROVEXA_DIR");
    qputenv("PROVEXA_DIR", QFile::encodeName(disco.Ruta()));
    const struct Restaura {
        QByteArray valor;
        ~Restaura() { qputenv("PROVEXA_DIR", valor); }
    } restaura{anterior};
    {
        QFile f(Configuracion());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ConfiguracionEnviada());
    }
    disco.Limita(0, 16);
    QString dicho;
    EXPECT_EQ(Comando(QStringLiteral("Autorizacion/MaestraCompras"), QStringLiteral("nueva"), QStringLiteral("nueva"), &dicho),
              1);
    EXPECT_FALSE(dicho.contains(QStringLiteral("Se guardó"))) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains(QStringLiteral("No se guardó nada"))) << dicho.toStdString();
    disco.Libera();
    {
        QFile f(Configuracion());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), ConfiguracionEnviada());
    }
    // With room again it is written.
    EXPECT_EQ(Comando(QStringLiteral("Autorizacion/MaestraCompras"), QStringLiteral("nueva"), QStringLiteral("nueva")), 0);
    EXPECT_TRUE(VerificaHashClave(Hash("Autorizacion/MaestraCompras"), QStringLiteral("NUEVA")));
}

TEST_P(ClavesMaestras, LasDosLineasQueLleganPorUnaTuberiaSonLaClaveYSuConfirmacion)
{
    int tuberia[2];
    ASSERT_EQ(::pipe(tuberia), 0);
    const QByteArray entrada("Nueva Clave\nNueva Clave\r\n");
    ASSERT_EQ(::write(tuberia[1], entrada.constData(), size_t(entrada.size())), ssize_t(entrada.size()));
    ::close(tuberia[1]);
    QString avisos;
    QTextStream error(&avisos);
    QString texto;
    QTextStream salida(&texto);
    EXPECT_EQ(ComandoClave(QStringLiteral("Autorizacion/MaestraStock"),
                           [&](const QString& indicacion) { return LeeLineaSinEco(tuberia[0], indicacion, error); }, salida),
              0)
        << texto.toStdString();
    ::close(tuberia[0]);
    EXPECT_TRUE(VerificaHashClave(Hash("Autorizacion/MaestraStock"), QStringLiteral("NUEVA CLAVE")));
    EXPECT_TRUE(avisos.contains(QStringLiteral("Confírmela: ")));
}

TEST_P(ClavesMaestras, UnAdministradorEsAvisadoMientrasQuedenClavesDeFabrica)
{
    // A user who is no administrator is not told.
    ASSERT_EQ(IniciaSesionEmpresa(QStringLiteral("Ana"), QStringLiteral("ana"), Pasos()).fin, FinPaso::Continua);
    EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('|')).toStdString();

    const auto entraSupervisor = [this] {
        dialogos->Limpia();
        EXPECT_EQ(IniciaSesionEmpresa(QStringLiteral("Supervisor"), QStringLiteral("clave1"), Pasos()).fin, FinPaso::Continua);
    };
    entraSupervisor();
    ASSERT_EQ(dialogos->mostrados.size(), 1u);
    EXPECT_EQ(dialogos->mostrados[0].titulo, textos::kTituloClavesDeFabrica);
    for (const char* c : {"Autorizacion/MaestraCompras", "Autorizacion/PrefijoDireccion", "Empresas/ClaveMaestra"})
        EXPECT_TRUE(dialogos->mostrados[0].texto.contains(QString::fromLatin1(c))) << c;

    // Once every shipped master is replaced, no warning.
    for (const QString& c : ClavesDeFabrica()) ASSERT_EQ(Comando(c, QStringLiteral("propia"), QStringLiteral("propia")), 0);
    EXPECT_TRUE(ClavesDeFabrica().isEmpty());
    entraSupervisor();
    EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ClavesMaestras);
