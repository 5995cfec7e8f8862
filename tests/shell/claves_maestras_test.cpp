// The master passwords of the settings file: the command that sets them and the warning of an
// administrator's login while a shipped value is still in place.

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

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
    // A confirmation that differs, or an empty password, changes nothing.
    const QString stock = Hash("Autorizacion/MaestraStock");
    EXPECT_EQ(Comando(QStringLiteral("Autorizacion/MaestraStock"), QStringLiteral("a"), QStringLiteral("b")), 1);
    EXPECT_EQ(Comando(QStringLiteral("Autorizacion/MaestraStock"), QStringLiteral(" "), QStringLiteral(" ")), 1);
    EXPECT_EQ(Hash("Autorizacion/MaestraStock"), stock);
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
