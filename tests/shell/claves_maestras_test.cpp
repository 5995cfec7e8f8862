// The company's passwords as the workstation's user and the administrator meet them: only an
// administrator of the company sets or resets a master, the current value is asked, every step
// is logged in the company with user, station and time; what the workstation's user can write
// (Provexa.conf, a .PSW file, a deleted line) opens nothing, through the program or its binary;
// an administrator's login takes an older folder's passwords in once and warns while masters
// are not set. The company chooser's own password stays in the workstation's Provexa.conf.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <unistd.h>

#include "core/archivo_psw.h"
#include "core/bitacora.h"
#include "core/claves_empresa.h"
#include "core/disco_lleno.h"
#include "base_login.h"
#include "core/hash_clave.h"
#include "platform/programa/carpeta.h"
#include "requests/claves_autorizacion.h"
#include "shell/claves_maestras.h"
#include "shell/toma_claves_carpeta.h"

using namespace provexa;
using namespace provexa::pruebas;
using solicitudes::ClaveAutorizacion;
using solicitudes::ClaveDialogo;

namespace {

// The program folder of a second workstation for the rest of a scope: PROVEXA_DIR points at it
// and is put back afterwards.
struct OtraEstacion {
    QTemporaryDir carpeta;
    QByteArray antes = qgetenv("PROVEXA_DIR");
    OtraEstacion() { qputenv("PROVEXA_DIR", QFile::encodeName(carpeta.path())); }
    ~OtraEstacion() { qputenv("PROVEXA_DIR", antes); }
};

class ClavesMaestras : public PruebaLogin {
protected:
    void SetUp() override
    {
        PruebaLogin::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        LimpiaCarpeta();
        ASSERT_TRUE(PreparaCarpetaPrograma());
        RegistraEmpresa();
    }
    void TearDown() override
    {
        LimpiaCarpeta();
        gEmpresas.Clear();
        PruebaLogin::TearDown();
    }
    static void LimpiaCarpeta()
    {
        QFile::remove(Configuracion());
        QFile::remove(ArchivoEmpresas());
        for (const QString& f : QDir(CarpetaPrograma()).entryList({QStringLiteral("*.PSW")}, QDir::Files))
            QFile::remove(CarpetaPrograma() + f);
    }
    // The test company in the workstation's company list, as the chooser keeps it.
    void RegistraEmpresa()
    {
        gEmpresas.Clear();
        ASSERT_TRUE(gEmpresas.Add(empresa->Nombre, empresa->NombreCorto, empresa->DataSource, empresa->NombreBD, 1,
                                  QStringLiteral("default"), empresa->Usuario, empresa->Contrasena, empresa->NombreCorto));
        ASSERT_TRUE(GrabaEmpresasMNU(ArchivoEmpresas(), gEmpresas));
    }
    static QString Configuracion() { return CarpetaPrograma() + QStringLiteral("Provexa.conf"); }
    static void Escribe(const QString& ruta, const QByteArray& texto)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }

    // Runs the command with the answers given, in order; `indicaciones` gets what it asked.
    int Comando(const QString& nombre, QStringList respuestas, QString* dicho = nullptr, QStringList* indicaciones = nullptr,
                bool restablece = false)
    {
        QString texto;
        QTextStream salida(&texto);
        const int r = ComandoClave(
            nombre, QString(), restablece,
            [&](const QString& indicacion) {
                if (indicaciones) *indicaciones << indicacion;
                return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
            },
            salida);
        salida.flush();
        if (dicho) *dicho = texto;
        return r;
    }
    // The administrator's two answers, then the others.
    static QStringList Admin(const QStringList& resto) { return QStringList{QStringLiteral("supervisor"), QStringLiteral("clave1")} + resto; }

    bool Verifica(const QString& nombre, const QString& comprobado) { return VerificaClaveEmpresa(*con, nombre, comprobado); }
    QString Hash(const QString& nombre)
    {
        bool ok = false;
        return HashClaveEmpresa(*con, nombre, ok);
    }
    // The log of the company's passwords: "name|action|user" per row, in order.
    QStringList Bitacora()
    {
        QStringList r;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT BCL_Clave, BCL_Accion, BCL_Usuario, BCL_Estacion, BCL_Fecha FROM "
                                                    "GEN_BitacoraClaves ORDER BY BCL_ID"));
        EXPECT_TRUE(rs);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            r << QStringLiteral("%1|%2|%3")
                     .arg(rs->Campo(QStringLiteral("BCL_Clave")).toString(), rs->Campo(QStringLiteral("BCL_Accion")).toString())
                     .arg(rs->Campo(QStringLiteral("BCL_Usuario")).toInt());
            EXPECT_EQ(rs->Campo(QStringLiteral("BCL_Estacion")).toString(), NombreEstacionSistema());
            EXPECT_LE(qAbs(rs->Campo(QStringLiteral("BCL_Fecha")).toDateTime().secsTo(QDateTime::currentDateTime())), 120);
        }
        return r;
    }
    bool DireccionAcepta(int direccion, const QString& tecleado)
    {
        return ClaveAutorizacion(*con, ClaveDialogo::Direccion, direccion, gUsuarioID).Acepta(tecleado);
    }
};

TEST_P(ClavesMaestras, SoloUnAdministradorDeLaEmpresaLaFijaYLaActualSePide)
{
    const QString clave = QStringLiteral("Autorizacion/MaestraCompras");
    // Not an administrator, not current, a wrong password, nobody: nothing is set.
    const QStringList rechazados[] = {{QStringLiteral("Ana"), QStringLiteral("ana")},
                                      {QStringLiteral("Pedro"), QStringLiteral("p")},
                                      {QStringLiteral("Supervisor"), QStringLiteral("otra")},
                                      {QStringLiteral("Nadie"), QStringLiteral("clave1")},
                                      {QStringLiteral("Supervisor"), QString()}};
    for (const QStringList& quien : rechazados) {
        SCOPED_TRACE(quien.join(QLatin1Char('/')).toStdString());
        QString dicho;
        EXPECT_EQ(Comando(clave, quien + QStringList{QStringLiteral("Zq1"), QStringLiteral("Zq1")}, &dicho), 1);
        EXPECT_TRUE(dicho.contains(QStringLiteral("no son los de un administrador"))) << dicho.toStdString();
    }
    EXPECT_TRUE(Hash(clave).isEmpty());

    // Not set yet: the administrator gives only the new value, twice.
    QString dicho;
    QStringList indicaciones;
    ASSERT_EQ(Comando(clave, Admin({QStringLiteral(" nueva Compra "), QStringLiteral(" nueva Compra ")}), &dicho, &indicaciones), 0)
        << dicho.toStdString();
    EXPECT_EQ(indicaciones, (QStringList{QStringLiteral("Usuario administrador de la empresa MUNI: "),
                                         QStringLiteral("Contraseña del usuario supervisor: "),
                                         QStringLiteral("Nueva contraseña para Autorizacion/MaestraCompras: "),
                                         QStringLiteral("Confírmela: ")}));
    EXPECT_EQ(dicho, QStringLiteral("Se guardó la contraseña Autorizacion/MaestraCompras en la base de datos de la empresa MUNI.\n"));
    EXPECT_TRUE(Verifica(clave, QStringLiteral("NUEVA COMPRA")));  // a master in any letter case

    // From then on the current value is asked; a wrong one changes nothing.
    indicaciones.clear();
    EXPECT_EQ(Comando(clave, Admin({QStringLiteral("mala"), QStringLiteral("Zq2"), QStringLiteral("Zq2")}), &dicho, &indicaciones), 1);
    EXPECT_EQ(indicaciones.value(2), QStringLiteral("Contraseña actual de Autorizacion/MaestraCompras: "));
    EXPECT_TRUE(dicho.contains(QStringLiteral("provexa --restablece-clave Autorizacion/MaestraCompras"))) << dicho.toStdString();
    EXPECT_TRUE(Verifica(clave, QStringLiteral("NUEVA COMPRA")));
    EXPECT_EQ(Comando(clave, Admin({QStringLiteral("Nueva compra"), QStringLiteral("Zq2"), QStringLiteral("Zq2")}), &dicho), 0)
        << dicho.toStdString();
    EXPECT_TRUE(Verifica(clave, QStringLiteral("ZQ2")));
    // Forgotten: the administrator resets it without the current value.
    EXPECT_EQ(Comando(clave, Admin({QStringLiteral("Zq3"), QStringLiteral("Zq3")}), &dicho, nullptr, true), 0) << dicho.toStdString();
    EXPECT_TRUE(Verifica(clave, QStringLiteral("ZQ3")));
    // Entries that differ, or an empty one, change nothing.
    EXPECT_EQ(Comando(clave, Admin({QStringLiteral("Zq3"), QStringLiteral("a"), QStringLiteral("b")})), 1);
    EXPECT_EQ(Comando(clave, Admin({QStringLiteral("Zq3"), QStringLiteral(" "), QStringLiteral(" ")})), 1);
    EXPECT_TRUE(Verifica(clave, QStringLiteral("ZQ3")));

    // Who did what, from which workstation and when; a refused stranger is user -1.
    QStringList esperada(5, clave + QStringLiteral("|Cambio rechazado (no es un administrador)|-1"));
    esperada << clave + QStringLiteral("|Fijada|1") << clave + QStringLiteral("|Cambio rechazado|1")
             << clave + QStringLiteral("|Cambiada|1") << clave + QStringLiteral("|Restablecida por el administrador|1");
    EXPECT_EQ(Bitacora(), esperada);
    // No value is kept anywhere but as a hash.
    const auto rs = con->Ejecuta(QStringLiteral("SELECT CLA_Hash FROM GEN_Claves"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_TRUE(EsHashClave(rs->Campo(0).toString()));
}

TEST_P(ClavesMaestras, CadaClaveSeGuardaComoSeComprueba)
{
    struct Caso {
        const char* nombre;
        const char* tecleado;
        const char* acepta;
        const char* rechaza;
    };
    const Caso casos[] = {
        {"Autorizacion/PrefijoDireccion", " Jefatura ", "JEFATURA", "Jefatura "},
        {"Usuarios/ClaveMantenimiento", "@m, \"1\"", "@m, \"1\"", "@M, \"1\""},
        {"Administracion/ClaveInicializacion", "Ini-Cia", "Ini-Cia", "INI-CIA"},
        {"Recibos/ClaveNoValidar", "Zi Hbc", "Zi Hbc", "ZI HBC"},
        {"Compras/CancelacionCompras", " Can-Cel ", "Can-Cel", "CAN-CEL"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString tecleado = QString::fromUtf8(c.tecleado);
        QString dicho;
        ASSERT_EQ(Comando(QString::fromLatin1(c.nombre), Admin({tecleado, tecleado}), &dicho), 0) << dicho.toStdString();
        EXPECT_FALSE(dicho.contains(tecleado.trimmed()));  // never shown
        EXPECT_TRUE(Verifica(QString::fromLatin1(c.nombre), QString::fromUtf8(c.acepta)));
        EXPECT_FALSE(Verifica(QString::fromLatin1(c.nombre), QString::fromUtf8(c.rechaza)));
    }
    // Cipher keys, logins, numbers and unknown names are none of the command's.
    for (const char* c : {"Cifrado/Empresas", "Empresas/UsuarioOmision", "Claves/DesplazamientoPSW", "Autorizacion/Otra"}) {
        SCOPED_TRACE(c);
        const QString antes = ValorConfiguracion(QString::fromLatin1(c)).toString();
        EXPECT_EQ(Comando(QString::fromLatin1(c), Admin({QStringLiteral("x"), QStringLiteral("x")})), 2);
        EXPECT_EQ(ValorConfiguracion(QString::fromLatin1(c)).toString(), antes);
    }
}

// The warehouse supervisor's password starts unset and is set like a master: only by an
// administrator, the current value asked once there is one, every step in the log.
TEST_P(ClavesMaestras, LaClaveDelSupervisorDeBodegaLaFijaUnAdministrador)
{
    const QString nombre = QStringLiteral("Almacen/ClaveSupervisor");
    const auto almacenada = [&] {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT EMP_ClaveSupervisorBodega FROM GEN_Empresa WHERE EMP_Clave = 1"));
        return rs && !rs->EOF_() ? rs->Campo(0).toString().trimmed() : QStringLiteral("?");
    };
    EXPECT_EQ(almacenada(), QString());
    QString dicho;
    EXPECT_EQ(Comando(nombre, {QStringLiteral("supervisor"), QStringLiteral("mala"), QStringLiteral("Bodega1"),
                               QStringLiteral("Bodega1")}, &dicho), 1);
    EXPECT_EQ(almacenada(), QString());
    EXPECT_EQ(Comando(nombre, Admin({QStringLiteral("abcd"), QStringLiteral("abcd")}), &dicho), 1) << dicho.toStdString();
    EXPECT_EQ(almacenada(), QString());
    EXPECT_EQ(Comando(nombre, Admin({QStringLiteral("Bodega1"), QStringLiteral("Bodega1")}), &dicho), 0) << dicho.toStdString();
    EXPECT_TRUE(VerificaHashClave(almacenada(), QStringLiteral("Bodega1")));
    // Once set, the current value is asked, unless an administrator resets it.
    EXPECT_EQ(Comando(nombre, Admin({QStringLiteral("Otra"), QStringLiteral("Bodega2"), QStringLiteral("Bodega2")}), &dicho), 1);
    EXPECT_TRUE(VerificaHashClave(almacenada(), QStringLiteral("Bodega1")));
    EXPECT_EQ(Comando(nombre, Admin({QStringLiteral("Bodega1"), QStringLiteral("Bodega2"), QStringLiteral("Bodega2")}), &dicho), 0);
    EXPECT_EQ(Comando(nombre, Admin({QStringLiteral("Bodega3"), QStringLiteral("Bodega3")}), &dicho, nullptr, true), 0);
    EXPECT_TRUE(VerificaHashClave(almacenada(), QStringLiteral("Bodega3")));
    EXPECT_EQ(Bitacora().filter(nombre).size(), 5) << Bitacora().join(QLatin1Char(' ')).toStdString();
}

TEST_P(ClavesMaestras, UnaClaveDeDialogoOlvidadaLaQuitaUnAdministrador)
{
    ASSERT_TRUE(GuardaClaveEmpresa(*con, QStringLiteral("Autorizacion/PrefijoDireccion"), QStringLiteral("JEFATURA"),
                                   accion_clave::kFijada, 1));
    ASSERT_TRUE(ClaveAutorizacion(*con, ClaveDialogo::Direccion, 4, gUsuarioID).Cambia(QStringLiteral("Olvidada")));
    QString dicho;
    // Its own window changes it; the command only takes it away.
    EXPECT_EQ(Comando(QStringLiteral("AutDIR4"), Admin({})), 2);
    EXPECT_EQ(Comando(QStringLiteral("autdir4"), {QStringLiteral("Ana"), QStringLiteral("ana")}, &dicho, nullptr, true), 1);
    EXPECT_TRUE(DireccionAcepta(4, QStringLiteral("Olvidada")));
    ASSERT_EQ(Comando(QStringLiteral("autdir4"), Admin({}), &dicho, nullptr, true), 0) << dicho.toStdString();
    EXPECT_FALSE(DireccionAcepta(4, QStringLiteral("Olvidada")));
    EXPECT_TRUE(DireccionAcepta(4, QStringLiteral("jefatura4")));
    const QStringList bitacora = Bitacora();
    EXPECT_TRUE(bitacora.contains(QStringLiteral("AutDIR4|Quitada por el administrador|1")));
    EXPECT_EQ(bitacora.constLast(), QStringLiteral("AutDIR4|Contraseña rechazada|%1").arg(gUsuarioID));
}

// What the clerk does with the folder: deletes the lines and files, writes a hash of a value of
// their own into Provexa.conf and a .PSW file, runs the program's binary. Nothing of it opens
// the direction's authorisation; what the administrator set through the program stands, on
// this workstation and on a second one.
TEST_P(ClavesMaestras, LoQueElUsuarioDeLaEstacionEscribeNoAbreNada)
{
#ifdef PROVEXA_PROGRAMA
    const auto corre = [](const QStringList& argumentos, const QByteArray& entrada, QString* salida = nullptr) {
        QProcess p;
        p.setProgram(QStringLiteral(PROVEXA_PROGRAMA));
        p.setArguments(argumentos);
        p.start();
        EXPECT_TRUE(p.waitForStarted(30000));
        p.write(entrada);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        if (salida) *salida = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    const QStringList fija{QStringLiteral("--clave"), QStringLiteral("Autorizacion/PrefijoDireccion")};
    QString dicho;
    // The clerk's own value, without an administrator's login: refused.
    EXPECT_EQ(corre(fija, "INTRUSA\nINTRUSA\nINTRUSA\nINTRUSA\n", &dicho), 1);
    EXPECT_TRUE(dicho.contains(QStringLiteral("no son los de un administrador"))) << dicho.toStdString();
    EXPECT_TRUE(Hash(QStringLiteral("Autorizacion/PrefijoDireccion")).isEmpty());
    EXPECT_FALSE(DireccionAcepta(1, QStringLiteral("INTRUSA1")));

    // The administrator sets the prefix and direction 1 its own password.
    ASSERT_EQ(corre(fija, "Supervisor\nclave1\nJEFATURA\nJEFATURA\n", &dicho), 0) << dicho.toStdString();
    ASSERT_TRUE(ClaveAutorizacion(*con, ClaveDialogo::Direccion, 1, gUsuarioID).Cambia(QStringLiteral("Propia1")));

    // The clerk deletes the settings, writes lines and files of their own and tries again.
    QFile::remove(Configuracion());
    Escribe(Configuracion(), "[Autorizacion]\nPrefijoDireccion=\"" + HashClave(QStringLiteral("INTRUSA")).toUtf8() +
                                 "\"\nMaestraCompras=\"" + HashClave(QStringLiteral("INTRUSA")).toUtf8() + "\"\n");
    Escribe(CarpetaPrograma() + QStringLiteral("AutDIR1.PSW"), HashClave(QStringLiteral("INTRUSA")).toUtf8());
    Escribe(CarpetaPrograma() + QStringLiteral("AutCOMPRAS.PSW"), CifraLineaPSW(QStringLiteral("INTRUSA")) + "\r\n");
    EXPECT_EQ(corre(fija, "INTRUSA\nINTRUSA\n"), 1);
    EXPECT_EQ(corre({QStringLiteral("--restablece-clave"), QStringLiteral("AutDIR1")}, "Ana\nana\n"), 1);
    Escribe(CarpetaPrograma() + QStringLiteral("ValidaPptosInRO.PSW"), HashClave(QStringLiteral("INTRUSA")).toUtf8());
    EXPECT_EQ(corre({QStringLiteral("--restablece-clave"), QStringLiteral("ValidaPptosInRO")}, "Ana\nana\n"), 1);
    EXPECT_TRUE(Hash(kNombreClaveRecibos).isEmpty());
    EXPECT_EQ(corre(fija, "Supervisor\nclave1\nINTRUSA\nINTRUSA\nINTRUSA\n"), 1);  // the current value is asked
    for (const char* tecleado : {"INTRUSA1", "INTRUSA", "intrusa1"}) EXPECT_FALSE(DireccionAcepta(1, QString::fromLatin1(tecleado))) << tecleado;
    EXPECT_FALSE(ClaveAutorizacion(*con, ClaveDialogo::Compras, 0, gUsuarioID).Acepta(QStringLiteral("INTRUSA")));
    EXPECT_TRUE(DireccionAcepta(1, QStringLiteral("jefatura1")));
    EXPECT_TRUE(DireccionAcepta(1, QStringLiteral("Propia1")));

    // A second workstation, with a folder of its own and its own connection, reads the same.
    OtraEstacion otra;
    ASSERT_TRUE(PreparaCarpetaPrograma());
    RegistraEmpresa();
    sql::ConexionRef segunda;
    ASSERT_TRUE(AbreConexionEmpresa(*empresa, segunda));
    EXPECT_TRUE(ClaveAutorizacion(*segunda, ClaveDialogo::Direccion, 1, gUsuarioID).Acepta(QStringLiteral("Propia1")));
    EXPECT_FALSE(ClaveAutorizacion(*segunda, ClaveDialogo::Direccion, 1, gUsuarioID).Acepta(QStringLiteral("INTRUSA1")));
    // And its administrator changes the prefix knowing it: the first workstation sees the change.
    ASSERT_EQ(corre(fija, "Supervisor\nclave1\nJefatura\nCONTRALORIA\nCONTRALORIA\n", &dicho), 0) << dicho.toStdString();
    segunda->Cierra();
    EXPECT_TRUE(DireccionAcepta(1, QStringLiteral("CONTRALORIA1")));
    EXPECT_FALSE(DireccionAcepta(1, QStringLiteral("JEFATURA1")));
#else
    GTEST_SKIP() << "the program's binary is not known to this test program";
#endif
}

// The folder of an older version: its own hashes in Provexa.conf, the shipped ones, and .PSW
// files (a hash, a scrambled line). The first administrator's login takes in what is its own,
// once; a user's login takes in nothing, and the files of a second workstation are ignored.
TEST_P(ClavesMaestras, UnaInstalacionAnteriorSeTomaUnaVezAlEntrarUnAdministrador)
{
    Escribe(Configuracion(),
            "[Autorizacion]\n"
            "MaestraCompras=\"$argon2id$v=19$m=65536,t=2,p=1$tW2P7eZ31VQFM5A14ongTQ$qW/ATajYGvC259pNqasqsx9A9wwlWd8AHfZP2CY9dmI\"\n"
            "PrefijoDireccion=\"" + HashClave(QStringLiteral("JEFATURA")).toUtf8() + "\"\n"
            "[Recibos]\nClaveAnterior=\"" + HashClave(QStringLiteral("Rec-1")).toUtf8() + "\"\n");
    Escribe(CarpetaPrograma() + QStringLiteral("AutDIR3.PSW"), HashClave(QStringLiteral("Dir3")).toUtf8());
    Escribe(CarpetaPrograma() + QStringLiteral("AutSDIR3.PSW"), CifraLineaPSW(QStringLiteral("Sub3")) + "\r\n");
    Escribe(CarpetaPrograma() + QStringLiteral("AutDIR9.PSW"), QByteArray());  // empty: nothing to take
    Escribe(CarpetaPrograma() + QStringLiteral("ValidaPptosInRO.PSW"), CifraLineaPSW(QStringLiteral("Recibos9")) + "\r\n");

    ASSERT_EQ(IniciaSesionEmpresa(QStringLiteral("Ana"), QStringLiteral("ana"), Pasos()).fin, FinPaso::Continua);
    EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Hash(QStringLiteral("AutDIR3")).isEmpty());
    LiberaConexionesSesion();

    ASSERT_EQ(IniciaSesionEmpresa(QStringLiteral("Supervisor"), QStringLiteral("clave1"), Pasos()).fin, FinPaso::Continua);
    ASSERT_GE(dialogos->mostrados.size(), 1u);
    const QString dicho = dialogos->mostrados[0].texto;
    for (const char* c : {"Autorizacion/PrefijoDireccion", "Recibos/ClaveAnterior", "AutDIR3", "AutSDIR3", "ValidaPptosInRO"})
        EXPECT_TRUE(dicho.contains(QString::fromLatin1(c))) << c << "\n" << dicho.toStdString();
    EXPECT_FALSE(dicho.contains(QStringLiteral("MaestraCompras"))) << dicho.toStdString();
    LiberaConexionesSesion();
    EXPECT_TRUE(DireccionAcepta(3, QStringLiteral("Dir3")));
    EXPECT_TRUE(DireccionAcepta(3, QStringLiteral("jefatura3")));
    EXPECT_TRUE(ClaveAutorizacion(*con, ClaveDialogo::Subdireccion, 3, gUsuarioID).Acepta(QStringLiteral("Sub3")));
    EXPECT_FALSE(ClaveAutorizacion(*con, ClaveDialogo::Compras, 0, gUsuarioID).Acepta(QStringLiteral("MBLYQDTE")));  // shipped: not taken
    EXPECT_TRUE(Verifica(QStringLiteral("Recibos/ClaveAnterior"), QStringLiteral("Rec-1")));
    EXPECT_TRUE(Hash(QStringLiteral("AutDIR9")).isEmpty());
    EXPECT_TRUE(Verifica(kNombreClaveRecibos, QStringLiteral("Recibos9")));

    // Taken once: from now on the folder's files and lines are read no more.
    Escribe(CarpetaPrograma() + QStringLiteral("AutDIR3.PSW"), HashClave(QStringLiteral("Intrusa")).toUtf8());
    Escribe(CarpetaPrograma() + QStringLiteral("AutDIR5.PSW"), HashClave(QStringLiteral("Intrusa")).toUtf8());
    Escribe(CarpetaPrograma() + QStringLiteral("ValidaPptosInRO.PSW"), HashClave(QStringLiteral("Intrusa")).toUtf8());
    {
        OtraEstacion otra;
        Escribe(CarpetaPrograma() + QStringLiteral("AutDIR6.PSW"), HashClave(QStringLiteral("Intrusa")).toUtf8());
        const TomaClaves t = TomaClavesDeLaCarpeta(*con, 1);
        EXPECT_TRUE(t.ok);
        EXPECT_FALSE(t.hecha);
    }
    dialogos->Limpia();
    ASSERT_EQ(IniciaSesionEmpresa(QStringLiteral("Supervisor"), QStringLiteral("clave1"), Pasos()).fin, FinPaso::Continua);
    for (const auto& m : dialogos->mostrados) EXPECT_FALSE(m.texto.contains(QStringLiteral("AutDIR"))) << m.texto.toStdString();
    LiberaConexionesSesion();
    for (int d : {3, 5, 6}) EXPECT_FALSE(DireccionAcepta(d, QStringLiteral("Intrusa"))) << d;
    EXPECT_FALSE(Verifica(kNombreClaveRecibos, QStringLiteral("Intrusa")));
    EXPECT_EQ(Bitacora().filter(QStringLiteral("|Toma de la carpeta del programa|1")).size(), 1);
}

TEST_P(ClavesMaestras, UnAdministradorEsAvisadoMientrasFaltenMaestras)
{
    // A user who is no administrator is not told.
    ASSERT_EQ(IniciaSesionEmpresa(QStringLiteral("Ana"), QStringLiteral("ana"), Pasos()).fin, FinPaso::Continua);
    EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    LiberaConexionesSesion();

    const auto entraSupervisor = [this] {
        dialogos->Limpia();
        EXPECT_EQ(IniciaSesionEmpresa(QStringLiteral("Supervisor"), QStringLiteral("clave1"), Pasos()).fin, FinPaso::Continua);
        LiberaConexionesSesion();
    };
    entraSupervisor();
    ASSERT_EQ(dialogos->mostrados.size(), 1u);
    EXPECT_EQ(dialogos->mostrados[0].titulo, textos::kTituloClavesDeFabrica);
    const QString aviso = dialogos->mostrados[0].texto;
    for (const char* c : {"Autorizacion/MaestraCompras", "Autorizacion/PrefijoDireccion", "Almacen/ClaveSupervisor",
                          "provexa --clave <nombre> MUNI"})
        EXPECT_TRUE(aviso.contains(QString::fromLatin1(c))) << c;
    // The list names every master without a value: the maintenance login's too, said to be
    // optional.
    EXPECT_TRUE(aviso.contains(QStringLiteral("Usuarios/ClaveMantenimiento: entrada de mantenimiento (todas las "
                                              "opciones y el archivo de menú) (opcional")))
        << aviso.toStdString();

    // Once every master but the optional one is set, no warning: that one alone does not call
    // for it. The supervisor password, set by the same command, is one of them.
    for (const ClaveMaestraEmpresa& m : ClavesMaestrasEmpresa()) {
        if (!m.avisa) continue;
        ASSERT_TRUE(GuardaClaveEmpresa(*con, m.nombre, QStringLiteral("PROPIA"), accion_clave::kFijada, 1));
    }
    entraSupervisor();
    ASSERT_EQ(dialogos->mostrados.size(), 1u);
    EXPECT_TRUE(dialogos->mostrados[0].texto.contains(QStringLiteral("Almacen/ClaveSupervisor")));
    EXPECT_FALSE(dialogos->mostrados[0].texto.contains(QStringLiteral("Autorizacion/MaestraCompras")));
    ASSERT_GE(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Empresa SET EMP_ClaveSupervisorBodega = ?"),
                                 {HashClave(QStringLiteral("Bodega2026"))}),
              1);
    entraSupervisor();
    EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
}

// The company chooser's password stays with the workstation: the command writes its hash into
// Provexa.conf, rewriting only its line, and asks for the current value once it is the
// administrator's own.
TEST_P(ClavesMaestras, LaClaveDelSelectorQuedaEnLaEstacion)
{
    const QString clave = QStringLiteral("Empresas/ClaveMaestra");
    QFile embebido(QStringLiteral(":/db/Provexa.conf"));
    ASSERT_TRUE(embebido.open(QIODevice::ReadOnly));
    const QByteArray enviado = embebido.readAll();
    Escribe(Configuracion(), enviado);
    QString dicho;
    QStringList indicaciones;
    ASSERT_EQ(Comando(clave, {QStringLiteral("sel-1"), QStringLiteral("sel-1")}, &dicho, &indicaciones), 0) << dicho.toStdString();
    EXPECT_EQ(indicaciones.size(), 2);
    EXPECT_TRUE(VerificaHashClave(ValorConfiguracion(clave).toString(), QStringLiteral("SEL-1")));
    QFile f(Configuracion());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> antes = enviado.split('\n');
    QList<QByteArray> despues = f.readAll().split('\n');
    // Only its line was added: nothing ships with a value.
    EXPECT_EQ(despues.removeIf([](const QByteArray& l) { return l.startsWith("ClaveMaestra="); }), 1);
    EXPECT_EQ(despues, antes);

    EXPECT_EQ(Comando(clave, {QStringLiteral("otra"), QStringLiteral("sel-2"), QStringLiteral("sel-2")}), 1);
    EXPECT_EQ(Comando(clave, {QStringLiteral("SEL-1"), QStringLiteral("sel-2"), QStringLiteral("sel-2")}), 0);
    EXPECT_TRUE(VerificaHashClave(ValorConfiguracion(clave).toString(), QStringLiteral("SEL-2")));
    // The hash earlier versions shipped is no value of the workstation's own: not asked for.
    Escribe(Configuracion(), "[Empresas]\nClaveMaestra=\"$argon2id$v=19$m=65536,t=2,p=1$HB+OOGqCu0kLT3nR1BnJlQ$"
                             "nqwOVm9j3fU25X50Fd1xZB4FUCVS1zBetC2FzF2L5ms\"\n");
    indicaciones.clear();
    ASSERT_EQ(Comando(clave, {QStringLiteral("sel-3"), QStringLiteral("sel-3")}, &dicho, &indicaciones), 0) << dicho.toStdString();
    EXPECT_EQ(indicaciones.size(), 2);
    // It is no password of a company: an administrator cannot reset it from there.
    EXPECT_EQ(Comando(clave, Admin({QStringLiteral("x"), QStringLiteral("x")}), nullptr, nullptr, true), 2);
}

// Lines the reader does not take (a header that does not read, a line in Windows-1252) keep their
// bytes, and the hash goes where the reader takes it: what the command says is what the file holds.
TEST_P(ClavesMaestras, LaClaveDelSelectorEntreLineasQueNoSeLeen)
{
    const QByteArray antes = "[Empresas]\r\n[Cifrado\r\nClaveMaestra=\"viejo\"\r\nEstado=Jalisco \xE9\r\n";
    Escribe(Configuracion(), antes);
    QString dicho;
    ASSERT_EQ(Comando(QStringLiteral("Empresas/ClaveMaestra"), {QStringLiteral("sel-1"), QStringLiteral("sel-1")}, &dicho), 0)
        << dicho.toStdString();
    EXPECT_TRUE(dicho.startsWith(QStringLiteral("Se guardó"))) << dicho.toStdString();
    const QString hash = ValorConfiguracion(QStringLiteral("Empresas/ClaveMaestra")).toString();
    EXPECT_TRUE(VerificaHashClave(hash, QStringLiteral("SEL-1")));
    QFile f(Configuracion());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(antes).insert(12, "ClaveMaestra=\"" + hash.toUtf8() + "\"\r\n"));
}

TEST_P(ClavesMaestras, EnUnDiscoLlenoElComandoNoDaPorGuardadaLaClaveDelSelector)
{
    CarpetaLlena disco;
    const QByteArray anterior = qgetenv("PROVEXA_DIR");
    qputenv("PROVEXA_DIR", QFile::encodeName(disco.Ruta()));
    const struct Restaura {
        QByteArray valor;
        ~Restaura() { qputenv("PROVEXA_DIR", valor); }
    } restaura{anterior};
    Escribe(Configuracion(), "[Empresas]\nUsuarioOmision=SA\n");
    disco.Limita(0, 16);
    QString dicho;
    EXPECT_EQ(Comando(QStringLiteral("Empresas/ClaveMaestra"), {QStringLiteral("nueva"), QStringLiteral("nueva")}, &dicho), 1);
    EXPECT_FALSE(dicho.contains(QStringLiteral("Se guardó"))) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains(QStringLiteral("No se guardó nada"))) << dicho.toStdString();
    disco.Libera();
    QFile f(Configuracion());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Empresas]\nUsuarioOmision=SA\n"));
}

TEST_P(ClavesMaestras, LasLineasQueLleganPorUnaTuberiaContestanEnOrden)
{
    int tuberia[2];
    ASSERT_EQ(::pipe(tuberia), 0);
    const QByteArray entrada("Supervisor\nclave1\r\nNueva Clave\nNueva Clave\r\n");
    ASSERT_EQ(::write(tuberia[1], entrada.constData(), size_t(entrada.size())), ssize_t(entrada.size()));
    ::close(tuberia[1]);
    QString avisos;
    QTextStream error(&avisos);
    QString texto;
    QTextStream salida(&texto);
    EXPECT_EQ(ComandoClave(QStringLiteral("Autorizacion/MaestraStock"), QString(), false,
                           [&](const QString& indicacion) { return LeeLineaSinEco(tuberia[0], indicacion, error); }, salida),
              0)
        << texto.toStdString();
    ::close(tuberia[0]);
    EXPECT_TRUE(Verifica(QStringLiteral("Autorizacion/MaestraStock"), QStringLiteral("NUEVA CLAVE")));
    EXPECT_TRUE(avisos.contains(QStringLiteral("Confírmela: ")));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ClavesMaestras);
