// The login's check of a user and the administrators' group.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "core/cifrado.h"
#include "core/claves_empresa.h"
#include "core/hash_clave.h"
#include "platform/programa/carpeta.h"
#include "shell/usuarios.h"
#include "base_menus.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Drives the login check against a company database, then the question of who counts as an
// administrator. Most tests call ValidaUsuario with a typed name and password, then look at the
// session globals it leaves, such as gUsuarioID, and at the stored rows, read through Valor.
// UsuariosRegistrados has to run first wherever users are expected, because a login on an empty
// user table creates the administrator instead. The second fixture inserts its own users and
// groups and sets gUsuarioID by hand, so EsGrupoAdministrador is tried without a login.
class ValidaUsuarios : public PruebaEmpresa {
protected:
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        // A failed query and one without rows both give an invalid QVariant, which the callers'
        // conversions turn into 0 or an empty string.
        const auto rs = con->Ejecuta(sql, valores);
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
    }

    // Users of a working company: 1 the administrator (group 1), 2 a user whose password is
    // still in the older enciphered form, 3 a user who is no longer current, 4 a user without
    // password and without group.
    void UsuariosRegistrados()
    {
        // The inserts form one unit: each must change exactly one row, and the first step that
        // fails stops the chain and makes the block return false. AseguraGrupoSupervisores comes
        // after the insert of user 1 because it places that user in group 1. The older password of
        // user 2 is enciphered with the user's own number, "2", as second argument, so the number
        // and the row must be changed together.
        ASSERT_TRUE(con->Atomico([&] {
            return con->EjecutaCambio(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre, "
                                                     "Usuario_Password, Usuario_Vigente) VALUES (1, 'Supervisor', ?, 1)"),
                                      {HashClave(QStringLiteral("clave1"))}) == 1 &&
                   AseguraGrupoSupervisores(*con) &&
                   con->EjecutaCambio(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre, Usuario_Password, "
                                                     "Usuario_Vigente, Usuario_Almacen, Usuario_CCostos, "
                                                     "Usuario_RememberLastCaptured, Usuario_NoUserConta) "
                                                     "VALUES (2, 'María O''Neil', ?, 1, 3, '01&02', 1, NULL)"),
                                      {Cifra(QStringLiteral("abc"), QStringLiteral("2"))}) == 1 &&
                   con->EjecutaCambio(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre, Usuario_Password, "
                                                     "Usuario_Vigente, Usuario_CCostos, Usuario_NoUserConta) "
                                                     "VALUES (3, 'Pedro', ?, 0, '', 7)"),
                                      {HashClave(QStringLiteral("p"))}) == 1 &&
                   con->EjecutaCambio(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre, Usuario_Password, "
                                                     "Usuario_Vigente) VALUES (4, 'Consulta', '', 1)")) == 1;
        }));
    }
};

TEST_P(ValidaUsuarios, PrimerIngresoCreaElUsuario1EnElGrupoDeAdministradores)
{
    // The user table is empty here, so the typed name and password become those of user 1 instead
    // of being compared with anything.
    EXPECT_TRUE(ValidaUsuario(QStringLiteral("juan"), QStringLiteral(" secreto ")));
    // The login says what it did: the company's administrator was made from what was typed.
    ASSERT_EQ(dialogos->Textos().size(), 1);
    EXPECT_TRUE(dialogos->Textos()[0].startsWith(QStringLiteral("Esta empresa no tenía usuarios: se creó su administrador \"juan\"")))
        << dialogos->Textos()[0].toStdString();
    // Cleared so that the last check of this test sees only messages from the later logins.
    dialogos->Limpia();
    EXPECT_EQ(gUsuarioID, 1);
    EXPECT_EQ(gUsuarioIDCorto, 1);
    EXPECT_TRUE(gUsuarioVigente);
    EXPECT_EQ(gCCostosUsuario, QStringList{QStringLiteral("00")});

    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_Usuario")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario_Nombre FROM AU_Usuario WHERE Usuario_ID = 1")).toString(),
              QStringLiteral("juan"));
    const QString almacenada = Valor(QStringLiteral("SELECT Usuario_Password FROM AU_Usuario WHERE Usuario_ID = 1")).toString();
    EXPECT_TRUE(EsHashClave(almacenada));
    // The password was typed as " secreto " and the hash answers to "secreto", so the blanks are
    // trimmed before hashing.
    EXPECT_TRUE(VerificaHashClave(almacenada, QStringLiteral("secreto")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Grupo_ID FROM AU_Usuario WHERE Usuario_ID = 1")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Grupo_Nombre FROM AU_GrupoUsuarios WHERE Grupo_ID = 1")).toString(),
              QStringLiteral("Supervisores"));
    // The stored mark is judged together with the number of its group, so the 1 passed here has to
    // be the Grupo_ID of the row read.
    EXPECT_TRUE(EsMarcaAdministradores(Valor(QStringLiteral("SELECT grupo_su FROM AU_GrupoUsuarios WHERE Grupo_ID = 1")), 1));
    // The login left gUsuarioID at 1, and a member of the administrators' group gets 1 whatever
    // group is asked about, here 0.
    EXPECT_EQ(EsGrupoAdministrador(0), 1);

    // From now on only that user and that password enter.
    EXPECT_TRUE(ValidaUsuario(QStringLiteral("JUAN"), QStringLiteral("secreto")));
    EXPECT_FALSE(ValidaUsuario(QStringLiteral("juan"), QStringLiteral("otra")));
    // With one user in the table an unknown name is refused, not created; the count below stays at
    // 1.
    EXPECT_FALSE(ValidaUsuario(QStringLiteral("pedro"), QStringLiteral("secreto")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_Usuario")).toInt(), 1);
    EXPECT_TRUE(dialogos->Textos().isEmpty()) << "sólo el ingreso que lo creó lo dice";
}

TEST_P(ValidaUsuarios, PrimerIngresoSinContrasenaNoEntraNiCreaNada)
{
    // Three blanks trim to nothing, so this counts as no password, and the first administrator is
    // not created without one.
    EXPECT_FALSE(ValidaUsuario(QStringLiteral("juan"), QStringLiteral("   ")));
    EXPECT_EQ(gUsuarioID, kSinUsuario);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_Usuario")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_GrupoUsuarios")).toInt(), 0);
    // With nobody logged in the answer is 3: neither an administrator nor a member of the group.
    EXPECT_EQ(EsGrupoAdministrador(0), 3);
}

struct CasoIngreso {
    const char* nombre;
    const char* clave;
    bool entra;
    // The number expected in gUsuarioID afterwards, which is kSinUsuario for a refused login.
    long usuario;
};

TEST_P(ValidaUsuarios, NombresYContrasenas)
{
    UsuariosRegistrados();
    const CasoIngreso casos[] = {
        {"María O'Neil", "abc", true, 2},        // a name with a quote, an older stored password
        {"  maría o'neil ", "  abc  ", true, 2},  // both trimmed, the name in any letter case
        {"MARÍA O'NEIL", "abc", true, 2},         // accented letters too, alike on both engines
        {"María O'Neil", "ABC", false, kSinUsuario},  // the password is case-sensitive
        {"Supervisor", "abc", false, kSinUsuario},    // another user's password
        {"nadie", "abc", false, kSinUsuario},         // unknown name
        {"x' OR '1'='1", "abc", false, kSinUsuario},  // a name is only ever a value
        {"Supervisor", "clave1", true, 1},
        {"Pedro", "p", true, 3},
        {"Consulta", "", true, 4},  // no password and no rights of an administrator
    };
    for (const CasoIngreso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // No user has number 99, so a login that left the global untouched would show up, and the
        // result of the previous case cannot pass for this one.
        gUsuarioID = 99;
        EXPECT_EQ(ValidaUsuario(QString::fromUtf8(c.nombre), QString::fromUtf8(c.clave)), c.entra);
        EXPECT_EQ(gUsuarioID, c.usuario);
        EXPECT_EQ(gUsuarioIDCorto, short(c.usuario));
        if (!c.entra) {
            // A refusal also wipes what an earlier login left. The third case enters as user 2
            // with cost centres 01 and 02; the fourth, with the password in capitals, must leave
            // the list empty.
            EXPECT_FALSE(gUsuarioVigente);
            EXPECT_TRUE(gCCostosUsuario.isEmpty());
        }
    }
    // Neither a refusal nor an ordinary login shows a dialog; the caller learns the outcome from
    // the return value and the globals.
    EXPECT_TRUE(dialogos->mostrados.empty());
}

TEST_P(ValidaUsuarios, ValoresDeLaSesion)
{
    UsuariosRegistrados();
    ASSERT_TRUE(ValidaUsuario(QStringLiteral("María O'Neil"), QStringLiteral("abc")));
    EXPECT_EQ(gAlmacenUsuario, 3);
    // The stored text '01&02' is split at the ampersand into two cost centres.
    EXPECT_EQ(gCCostosUsuario, (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    EXPECT_TRUE(gRecordarUltimaCaptura);
    EXPECT_EQ(gUsuarioContable, 1);  // Null reads 1
    EXPECT_TRUE(gUsuarioVigente);

    // A user who is no longer current enters the check; the login refuses him after it.
    ASSERT_TRUE(ValidaUsuario(QStringLiteral("Pedro"), QStringLiteral("p")));
    EXPECT_FALSE(gUsuarioVigente);
    EXPECT_TRUE(gCCostosUsuario.isEmpty());  // an empty list allows none
    EXPECT_EQ(gUsuarioContable, 7);
    // Pedro's row was inserted without this column, and the true left by the login of user 2 must
    // not carry over to him.
    EXPECT_FALSE(gRecordarUltimaCaptura);
}

TEST_P(ValidaUsuarios, LaContrasenaAnteriorSeAceptaUnaVezYQuedaComoHash)
{
    UsuariosRegistrados();
    ASSERT_TRUE(ValidaUsuario(QStringLiteral("María O'Neil"), QStringLiteral("abc")));
    const QString almacenada = Valor(QStringLiteral("SELECT Usuario_Password FROM AU_Usuario WHERE Usuario_ID = 2")).toString();
    // User 2 was stored in the older enciphered form, so the successful login itself replaced the
    // value with a hash.
    EXPECT_TRUE(EsHashClave(almacenada));
    EXPECT_TRUE(VerificaHashClave(almacenada, QStringLiteral("abc")));
    // This second login is checked against the new hash, which shows that the conversion did not
    // lock the user out.
    EXPECT_TRUE(ValidaUsuario(QStringLiteral("María O'Neil"), QStringLiteral("abc")));
    // The password-change screen checks the same way.
    EXPECT_TRUE(ValidaClaveActual(QStringLiteral("maría o'neil"), QStringLiteral(" abc")));
    EXPECT_FALSE(ValidaClaveActual(QStringLiteral("María O'Neil"), QStringLiteral("abd")));
}

TEST_P(ValidaUsuarios, UnAdministradorSinContrasenaNoEntra)
{
    UsuariosRegistrados();
    Ejecuta(QStringLiteral("UPDATE AU_Usuario SET Usuario_Password = '' WHERE Usuario_ID = 1"));
    // User 4 enters with an empty password in the table of cases above; here the same empty
    // password is refused because user 1 belongs to the administrators' group.
    EXPECT_FALSE(ValidaUsuario(QStringLiteral("Supervisor"), QString()));
    EXPECT_EQ(gUsuarioID, kSinUsuario);
    // Out of the administrators' group, the same user may enter without a password.
    Ejecuta(QStringLiteral("UPDATE AU_Usuario SET Grupo_ID = NULL WHERE Usuario_ID = 1"));
    // Only the group changed since the refusal, so membership, and not the user's number 1, is
    // what demands a password.
    EXPECT_TRUE(ValidaUsuario(QStringLiteral("Supervisor"), QString()));
}

TEST_P(ValidaUsuarios, ClaveDeMantenimientoDeLaEmpresa)
{
    UsuariosRegistrados();
    // None set: no password enters as the maintenance user.
    EXPECT_FALSE(ValidaUsuario(QStringLiteral("x"), QString()));
    EXPECT_FALSE(HayClaveMantenimiento(*con));
    // A hash in the workstation's settings opens nothing.
    ASSERT_TRUE(GuardaConfiguracion(QStringLiteral("Usuarios/ClaveMantenimiento"), HashClave(QStringLiteral("mant 1"))));
    EXPECT_FALSE(ValidaUsuario(QStringLiteral("cualquiera"), QStringLiteral("mant 1")));
    // The settings file is removed so that the value stored there takes no part in the checks that
    // follow.
    QFile::remove(CarpetaPrograma() + QStringLiteral("Provexa.conf"));

    // This time the password is kept through the company's own connection, under the same key that
    // had no effect in the workstation's settings.
    ASSERT_TRUE(GuardaClaveEmpresa(*con, QStringLiteral("Usuarios/ClaveMantenimiento"), QStringLiteral("mant 1"),
                                   accion_clave::kFijada, 1));
    EXPECT_TRUE(HayClaveMantenimiento(*con));
    // No user has this name: the maintenance password enters by itself, whatever name is typed,
    // and the session gets user number 0.
    EXPECT_TRUE(ValidaUsuario(QStringLiteral("cualquiera"), QStringLiteral("mant 1")));
    EXPECT_EQ(gUsuarioID, 0);
    EXPECT_EQ(gUsuarioIDCorto, 0);
    EXPECT_EQ(gCCostosUsuario, QStringList{QStringLiteral("00")});
    EXPECT_TRUE(EsUsuarioMantenimiento());
    // Exactly as typed: blanks count.
    EXPECT_FALSE(ValidaUsuario(QStringLiteral("cualquiera"), QStringLiteral("mant 1 ")));
    // The refusal has to replace the 0 of the previous login. User number 0 is answered as an
    // administrator, so leaving it in place would keep those rights after a failed attempt.
    EXPECT_EQ(gUsuarioID, kSinUsuario);
}

TEST_P(ValidaUsuarios, SinClaveDeMantenimientoNadieEsElUsuarioDeMantenimiento)
{
    UsuariosRegistrados();
    // An administrator of one company is not the maintenance user of the installation.
    ASSERT_TRUE(ValidaUsuario(QStringLiteral("Supervisor"), QStringLiteral("clave1")));
    // The two questions are separate: the same user is an administrator for the group check and
    // still not the maintenance user.
    EXPECT_EQ(EsGrupoAdministrador(0), 1);
    EXPECT_FALSE(EsUsuarioMantenimiento());
    ASSERT_TRUE(ValidaUsuario(QStringLiteral("Pedro"), QStringLiteral("p")));
    EXPECT_FALSE(EsUsuarioMantenimiento());

    ASSERT_TRUE(GuardaClaveEmpresa(*con, QStringLiteral("Usuarios/ClaveMantenimiento"), QStringLiteral("m"),
                                   accion_clave::kFijada, 1));
    ASSERT_TRUE(ValidaUsuario(QStringLiteral("Supervisor"), QStringLiteral("clave1")));
    // Setting a maintenance password does not promote an administrator who enters with his own;
    // only the login that uses it, below, does that.
    EXPECT_FALSE(EsUsuarioMantenimiento());
    ASSERT_TRUE(ValidaUsuario(QStringLiteral("x"), QStringLiteral("m")));
    EXPECT_TRUE(EsUsuarioMantenimiento());
}

TEST_P(ValidaUsuarios, UnNombreDesconocidoTardaComoUnaClaveEquivocada)
{
    UsuariosRegistrados();
    // Times one refused login from start to end. The password is wrong in every call, so the name
    // is the only thing that varies between the two measurements.
    const auto tiempo = [](const QString& nombre) {
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(ValidaUsuario(nombre, QStringLiteral("equivocada")));
        return t.nsecsElapsed();
    };
    // The best of three of each, against the noise of a busy machine.
    qint64 conocido = std::numeric_limits<qint64>::max();
    // Both start at the largest value, so the first measurement always replaces it.
    qint64 desconocido = conocido;
    for (int i = 0; i < 3; ++i) {
        // The smallest time is kept because other work on the machine can only lengthen a
        // measurement. The two names alternate, so a slow spell does not fall on one of them
        // alone.
        conocido = std::min(conocido, tiempo(QStringLiteral("Supervisor")));
        desconocido = std::min(desconocido, tiempo(QStringLiteral("Nadie")));
    }
    // The unknown name must take more than half the time of the known one: with 80 ms for
    // Supervisor, 30 ms for Nadie fails and 50 ms passes. A refusal much quicker than that would
    // reveal which names exist. There is no upper limit, so a slower unknown name passes too.
    EXPECT_GT(desconocido, conocido / 2) << conocido << " ns frente a " << desconocido << " ns";
}

TEST_P(ValidaUsuarios, UnaBaseQueNoExisteNoSeCreaYElProgramaTermina)
{
    // The company is pointed at a database that does not exist, by server database name on
    // PostgreSQL and by file name on SQLite.
    if (EsPostgres())
        empresa->NombreBD = QStringLiteral("no_existe_") + baseEmpresa;
    else
        empresa->NombreBD = QStringLiteral("otra.db");
    bool termina = false;
    EXPECT_FALSE(ValidaUsuario(QStringLiteral("juan"), QStringLiteral("secreto"), &termina));
    // The third argument tells this failure from a wrong password: both return false, but here the
    // program is told to end.
    EXPECT_TRUE(termina);
    EXPECT_EQ(gUsuarioID, kSinUsuario);
    EXPECT_EQ(dialogos->Cuenta(textos::kSinConexionValidacion), 1);
    if (!EsPostgres()) {
        // SQLite by default creates a missing file when it is opened, so a mistyped name could
        // leave a new, empty company behind; the check is that no file appeared.
        EXPECT_FALSE(QFileInfo::exists(carpeta.filePath(QStringLiteral("otra.db"))));
    }
}

PROVEXA_INSTANCIA_MOTORES(ValidaUsuarios);

// ---- administrators ----

class GruposAdministradores : public PruebaMenus {
protected:
    void SetUp() override
    {
        PruebaMenus::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be asked
        // about here, before the connection is used without a server.
        if (IsSkipped()) return;
        Ejecuta(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (1, 'Supervisor');"
                               "INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (2, 'Ana');"
                               "INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (3, 'Luis')"));
        // Called once user 1 exists, because it puts that user in group 1; the case of user 1 in
        // the table below depends on it.
        ASSERT_TRUE(AseguraGrupoSupervisores(*con));
        // Neither of these groups is an administrators' group: 5 carries the common mark,
        // enciphered with its own number as text, and 6 has no mark at all. User 2 joins group 5
        // and user 3 stays without a group.
        Ejecuta(QStringLiteral("INSERT INTO AU_GrupoUsuarios (Grupo_ID, Grupo_Nombre, grupo_su) VALUES (5, 'Almacén', '") +
                Cifra(kMarcaGrupoComun, QStringLiteral("5")) +
                QStringLiteral("');"
                               "INSERT INTO AU_GrupoUsuarios (Grupo_ID, Grupo_Nombre, grupo_su) VALUES (6, 'Otros', NULL);"
                               "UPDATE AU_Usuario SET Grupo_ID = 5 WHERE Usuario_ID = 2"));
    }
};

TEST_P(GruposAdministradores, EsGrupoAdministrador)
{
    struct Caso {
        long usuario;
        long grupo;
        // 1 for an administrator, 2 for a member of the group asked about, 3 for neither. The
        // first answer takes precedence: user 1 is not in group 5 and still gets 1.
        uint8_t esperado;
    } const casos[] = {
        {0, 5, 1},            // the maintenance login
        {1, 5, 1},            // a member of the administrators' group
        {2, 5, 2},            // a member of the group asked about
        {2, 6, 3},
        {3, 0, 3},            // without group, also for group 0
        {kSinUsuario, 0, 3},  // nobody logged in
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        // The answer depends on the logged-in user, so the global is set directly in place of a
        // login.
        gUsuarioID = c.usuario;
        EXPECT_EQ(EsGrupoAdministrador(c.grupo), c.esperado);
    }
}

TEST_P(GruposAdministradores, AseguraGrupoSupervisoresNoRepiteElGrupo)
{
    // Takes the user out but leaves the group's row, so the call below finds group 1 already there
    // and has only the membership to restore.
    Ejecuta(QStringLiteral("UPDATE AU_Usuario SET Grupo_ID = NULL WHERE Usuario_ID = 1"));
    ASSERT_TRUE(AseguraGrupoSupervisores(*con));
    const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM AU_GrupoUsuarios WHERE Grupo_ID = 1"));
    // A count of 1 shows that the existing row was reused; the next query shows that user 1 is
    // back in the group.
    EXPECT_EQ(rs->Campo(0).toInt(), 1);
    const auto u = con->Ejecuta(QStringLiteral("SELECT Grupo_ID FROM AU_Usuario WHERE Usuario_ID = 1"));
    EXPECT_EQ(u->Campo(0).toInt(), 1);
}

PROVEXA_INSTANCIA_MOTORES(GruposAdministradores);

}  // namespace
