// The operations that need the database owner on a server company whose workstations log in with
// their own limited login: each asks for the owner's login through a login box (scripted here),
// a cancelled or wrong one does nothing, and the owner's login is never written to the list.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <unistd.h>

#include "admin/datos_empresa.h"
#include "admin/inicializa_bd.h"
#include "admin/respaldo_bd.h"
#include "platform/sql/backup/mantenimiento_bd.h"
#include "shell/arranque.h"
#include "core/bitacora.h"
#include "core/claves_empresa.h"
#include "core/conexion_derechos.h"
#include "core/login_dueno.h"
#include "core/login_enlace.h"
#include "core/rol_estaciones.h"
#include "platform/programa/carpeta.h"
#include "shell/actualizacion_bd.h"
#include "shell/catalogo_usuarios.h"
#include "shell/clave_supervisor.h"
#include "shell/claves_maestras.h"
#include "shell/grupos_usuarios.h"
#include "shell/login_estaciones.h"
#include "shell/nueva_empresa.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"
#include "base_menus.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class LoginDueno : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        if (!EsPostgres()) GTEST_SKIP() << "an embedded company has no database owner";
        RegistraProcedimientosDelSistema();
        QFile::remove(ArchivoEmpresas());
        dialogos = std::make_unique<DialogosGuionados>();
        d = EmpresaDeAlamos(true, carpeta.path(), QStringLiteral("dueno"), QStringLiteral("datos/contabilidad_dueno.db"));
        ASSERT_EQ(GeneraEmpresa(d), ResultadoGeneracion::Creada) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
        estacion = *Listada();
        ASSERT_EQ(estacion.Usuario, LoginEstacion(d.nombreBD, NombreEstacionSistema()));
        dueno = {d.usuario, d.contrasena};
        dialogos->Limpia();
    }
    void TearDown() override
    {
        dialogos.reset();
        LiberaConexionesSesion();
        RestableceSesionUsuario();
        QFile::remove(ArchivoEmpresas());
        QFile::remove(CarpetaPrograma() + QStringLiteral("datos/contabilidad_dueno.db"));
        if (!d.nombreBD.isEmpty()) {
            if (auto admin = ConexionAdministrativaPG())
                admin->EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS %1_r WITH (FORCE)").arg(d.nombreBD));
            BorraBaseDeEmpresa(d);
        }
        PruebaConMotor::TearDown();
    }
    CEmpresaRef Listada()
    {
        gEmpresas.Clear();
        CargaEmpresasMNU(ArchivoEmpresas());
        CEmpresaRef e = gEmpresas.Item(0);
        gEmpresas.Clear();
        return e;
    }
    int Cuenta(const QString& sql)
    {
        sql::Conexion c(DatosConexionEmpresa(estacion));
        if (!c.Abre()) return -1;
        const auto rs = c.Ejecuta(sql);
        const int n = rs && !rs->EOF_() ? rs->Campo(0).toInt() : -1;
        c.Cierra();
        return n;
    }
    // How many login boxes were shown.
    int Cajas() const
    {
        int n = 0;
        for (const MensajeCaja& m : dialogos->mostrados)
            n += m.titulo == textos::kTituloDueno && m.botones == Botones::AceptarCancelar;
        return n;
    }

    QTemporaryDir carpeta;
    DatosNuevaEmpresa d;
    CEmpresa estacion;
    LoginTecleado dueno;
    std::unique_ptr<DialogosGuionados> dialogos;
};

TEST_P(LoginDueno, LaActualizacionPideAlPropietarioYUnoCualquieraNoBasta)
{
    ASSERT_FALSE(EsDuenoDeBase(DatosConexionEmpresa(estacion), estacion.NombreBD));
    {
        // The marker is the owner's to write: the workstation's login only reads it.
        CEmpresa comoDueno = estacion;
        comoDueno.Usuario = dueno.usuario;
        comoDueno.Contrasena = dueno.contrasena;
        sql::ConexionRef marca;
        ASSERT_TRUE(AbreConexionEmpresa(estacion, marca));
        EXPECT_FALSE(EscribeMarcadorActualizacion(*marca, QStringLiteral("-- otra versión")));
        ASSERT_TRUE(AbreConexionEmpresa(comoDueno, marca));
        ASSERT_TRUE(EscribeMarcadorActualizacion(*marca, QStringLiteral("-- otra versión")));
    }
    // Cancelled, then the workstation's own login: nothing is rebuilt and the login goes on.
    for (const std::optional<LoginTecleado>& tecleado :
         {std::optional<LoginTecleado>(), std::optional<LoginTecleado>(LoginTecleado{estacion.Usuario, estacion.Contrasena})}) {
        dialogos->Limpia();
        dialogos->respuestas = {Respuesta::Si};
        dialogos->logins = {tecleado};
        EXPECT_EQ(PasoActualizacion(estacion), ResultadoActualizacion::Declinada);
        EXPECT_EQ(Cajas(), 1);
        EXPECT_TRUE(ActualizacionNecesaria(estacion, GuionInstalacion()));
    }
    EXPECT_EQ(dialogos->Cuenta(textos::kNoEsDueno.arg(estacion.Usuario, estacion.NombreBD)), 1);

    dialogos->Limpia();
    dialogos->respuestas = {Respuesta::Si};
    dialogos->logins = {dueno};
    EXPECT_EQ(PasoActualizacion(estacion), ResultadoActualizacion::Ejecutada) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(ActualizacionNecesaria(estacion, GuionInstalacion()));
    // The rebuilt database still lets the workstation work, and its list keeps its own login.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM GEN_Empresa")), 1);
    EXPECT_EQ(Listada()->Usuario, estacion.Usuario);
    for (const QString& f : QDir(CarpetaPrograma()).entryList({d.nombreBD + QStringLiteral("_*.Bak")}, QDir::Files))
        QFile::remove(CarpetaPrograma() + f);
}

TEST_P(LoginDueno, UnaBaseQueDejoCerradaUnaActualizacionLaAbreElPropietario)
{
    auto admin = ConexionAdministrativaPG();
    ASSERT_GE(admin->EjecutaCambio(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(d.nombreBD)), 0);
    sql::ConexionRef con;
    // Without the owner's login the database stays shut.
    EXPECT_FALSE(AbreConexionEmpresa(estacion, con));
    EXPECT_EQ(Cajas(), 1);
    dialogos->logins = {dueno};
    EXPECT_TRUE(AbreConexionEmpresa(estacion, con)) << con->DescripcionError().toStdString();
    EXPECT_EQ(Cajas(), 2);
    con->Cierra();
}

// A workstation's login finds its database shut by an update that was killed mid-copy: the
// owner's login box comes once and, cancelled, the user reads in Spanish why and who can open
// it, never the server's words.
TEST_P(LoginDueno, UnaBaseCerradaPorUnaActualizacionQueNoTerminoLoDiceUnaVez)
{
    auto admin = ConexionAdministrativaPG();
    ASSERT_GE(admin->EjecutaCambio(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(d.nombreBD)), 0);
    gEmpresaActual = std::make_shared<CEmpresa>(estacion);
    const auto r = IniciaSesionEmpresa(QStringLiteral("admin"), QStringLiteral("secreto"), {});
    EXPECT_EQ(r.fin, FinPaso::Login);
    EXPECT_EQ(Cajas(), 1);
    const QString aviso = textos::kBaseCerradaPorActualizacion.arg(d.nombreBD, estacion.NombreCorto.trimmed());
    EXPECT_EQ(dialogos->Cuenta(aviso), 1) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    for (const QString& texto : dialogos->Textos()) {
        EXPECT_FALSE(texto.contains(QLatin1String("FATAL"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QLatin1String("accepting connections"))) << texto.toStdString();
    }
    gEmpresaActual.reset();
    ASSERT_GE(admin->EjecutaCambio(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(d.nombreBD)), 0);
}

TEST_P(LoginDueno, RestaurarEliminarEInicializarPidenAlPropietario)
{
    const sql::DatosConexion datos = DatosConexionEmpresa(estacion);
    const QString respaldo = carpeta.filePath(QStringLiteral("alamos.bak"));
    // The workstation's login may back up: it reads every row.
    ASSERT_TRUE(admin::RespaldaBaseDatos(datos, estacion.NombreBD, respaldo, false).hecho);
    const QString otra = estacion.NombreBD + QStringLiteral("_r");
    bool ok = false;

    dialogos->Limpia();
    EXPECT_FALSE(admin::RestauraBaseDatos(datos, gEmpClave, otra, respaldo, false, false).hecho);
    EXPECT_EQ(Cajas(), 1);
    EXPECT_FALSE(sql::ExisteBaseDatos(datos, otra, &ok));
    dialogos->logins = {dueno};
    EXPECT_TRUE(admin::RestauraBaseDatos(datos, gEmpClave, otra, respaldo, false, false).hecho) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sql::ExisteBaseDatos(datos, otra, &ok));

    // Deleting: a wrong login refused, the owner's taken.
    dialogos->Limpia();
    dialogos->respuestas = {Respuesta::Si};
    dialogos->logins = {LoginTecleado{estacion.Usuario, estacion.Contrasena}};
    EXPECT_FALSE(admin::EliminaBaseDatos(datos, otra, false).hecho);
    EXPECT_TRUE(sql::ExisteBaseDatos(datos, otra, &ok));
    dialogos->respuestas = {Respuesta::Si};
    dialogos->logins = {dueno};
    EXPECT_TRUE(admin::EliminaBaseDatos(datos, otra, false).hecho);
    EXPECT_FALSE(sql::ExisteBaseDatos(datos, otra, &ok));

    // Initialising: nothing without the owner, done with it.
    sql::Conexion principal(datos);
    ASSERT_TRUE(principal.Abre());
    ASSERT_GE(principal.EjecutaCambio(QStringLiteral("INSERT INTO GEN_FechaProceso (FPR_FechaProceso, FPR_FechaCambio) "
                                                     "VALUES (now(), now())")),
              0);
    dialogos->Limpia();
    EXPECT_EQ(admin::InicializaBaseDatosComoDueno(principal).estado, admin::EstadoInicializacion::SinDueno);
    dialogos->logins = {dueno};
    const admin::ResultadoInicializacion r = admin::InicializaBaseDatosComoDueno(principal);
    EXPECT_EQ(r.estado, admin::EstadoInicializacion::Concluida) << r.mensaje.toStdString();
    EXPECT_EQ(Cajas(), 2);
    principal.Cierra();
}

TEST_P(LoginDueno, UnaEmpresaConElPropietarioGuardadoSeMueveAlUsuarioDeLasEstaciones)
{
    // An installation from before: the list holds the owner's login, and it keeps working.
    ASSERT_TRUE(ModificaEmpresasMNU(ArchivoEmpresas(), [&](CollEmpresas& lista) {
        lista.Item(0)->Usuario = dueno.usuario;
        lista.Item(0)->Contrasena = dueno.contrasena;
        return true;
    }));
    const CEmpresaRef antes = Listada();
    ASSERT_TRUE(EsDuenoDeBase(DatosConexionEmpresa(*antes), antes->NombreBD));
    QString mensaje;
    EXPECT_FALSE(MueveALoginEstaciones(*antes, mensaje));
    EXPECT_EQ(Listada()->Usuario, dueno.usuario);

    dialogos->logins = {dueno};
    ASSERT_TRUE(MueveALoginEstaciones(*antes, mensaje)) << mensaje.toStdString();
    const CEmpresaRef despues = Listada();
    EXPECT_EQ(despues->Usuario, estacion.Usuario);
    EXPECT_FALSE(EsDuenoDeBase(DatosConexionEmpresa(*despues), despues->NombreBD));
    estacion = *despues;
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM GEN_Empresa")), 1);
}

// A link's login is kept on every workstation that uses it: one that could take the server is
// refused, naming why; the workstations' own kind of login passes.
TEST_P(LoginDueno, UnEnlaceConUnLoginQuePuedeTomarElServidorSeRechaza)
{
    const auto admin = ConexionAdministrativaPG();
    ASSERT_TRUE(admin);
    // A login that may create roles, the owner of a database of the server, and one that runs
    // programs as the server's OS user (through a role it belongs to).
    const QString creaRoles = d.nombreBD + QStringLiteral("_cr"), propietario = d.nombreBD + QStringLiteral("_pr");
    const QString programas = d.nombreBD + QStringLiteral("_ep"), grupoProgramas = d.nombreBD + QStringLiteral("_gp");
    const QString suBase = d.nombreBD + QStringLiteral("_pb");
    struct Limpia {
        sql::ConexionRef a;
        QString base;
        QStringList roles;
        ~Limpia()
        {
            a->EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(base));
            for (const QString& r : roles) a->EjecutaCambio(QStringLiteral("DROP ROLE IF EXISTS %1").arg(r));
        }
    } limpia{admin, suBase, {creaRoles, propietario, programas, grupoProgramas}};
    ASSERT_GE(admin->EjecutaCambio(QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD 'Cr1x'").arg(creaRoles)), 0);
    ASSERT_GE(admin->EjecutaCambio(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'Pr1x'").arg(propietario)), 0);
    ASSERT_GE(admin->EjecutaCambio(QStringLiteral("CREATE ROLE %1 NOLOGIN IN ROLE pg_execute_server_program").arg(grupoProgramas)), 0);
    ASSERT_GE(admin->EjecutaCambio(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'Ep1x' IN ROLE %2").arg(programas, grupoProgramas)), 0);
    ASSERT_GE(admin->EjecutaCambio(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(suBase, propietario)), 0);
    const sql::DatosConexion estacionDatos = DatosConexionEmpresa(estacion);
    const auto como = [&](const QString& usuario, const QString& clave, const QString& base) {
        sql::DatosConexion x = estacionDatos;
        x.usuario = usuario;
        x.contrasena = clave;
        x.base = base;
        return x;
    };
    const struct {
        const char* nombre;
        sql::DatosConexion datos;
        QString motivo;
    } casos[] = {
        {"superusuario", admin->datos(), QStringLiteral("es superusuario del servidor")},
        {"CREATEROLE", como(creaRoles, QStringLiteral("Cr1x"), QStringLiteral("postgres")),
         QStringLiteral("puede crear usuarios en el servidor (CREATEROLE)")},
        {"propietario", como(propietario, QStringLiteral("Pr1x"), suBase), QStringLiteral("es propietario de la base de datos ") + suBase},
        {"programas del servidor", como(programas, QStringLiteral("Ep1x"), QStringLiteral("postgres")),
         QStringLiteral("puede correr programas o usar archivos en la máquina del servidor (pg_execute_server_program)")},
        {"usuario de la estación", estacionDatos, QString()},
    };
    for (const auto& c : casos) EXPECT_EQ(MotivoLoginEnlaceAmplio(c.datos), c.motivo) << c.nombre;

    // The wizard refuses such a link before it makes anything.
    DatosNuevaEmpresa otra = EmpresaDeAlamos(true, carpeta.path(), QStringLiteral("enlace"), QString());
    otra.nombreCorto = QStringLiteral("OTRA");
    otra.contaServidor = true;
    otra.servidorConta = QStringLiteral("%1:%2").arg(estacionDatos.servidor).arg(estacionDatos.puerto);
    otra.usuarioConta = creaRoles;
    otra.contrasenaConta = QStringLiteral("Cr1x");
    otra.baseConta = QStringLiteral("postgres");
    EXPECT_EQ(GeneraEmpresa(otra), ResultadoGeneracion::Fallida);
    EXPECT_TRUE(dialogos->Textos().join(QLatin1Char('|')).contains(QStringLiteral("CREATEROLE")))
        << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Listada()->NombreCorto, estacion.NombreCorto);
    bool existe = true;
    const auto rs = admin->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {otra.nombreBD});
    existe = rs && !rs->EOF_() && rs->Campo(0).toInt() > 0;
    EXPECT_FALSE(existe);
}

TEST_P(LoginDueno, ElComandoTomaElLoginDelPropietarioDeUnaTuberia)
{
    ASSERT_TRUE(ModificaEmpresasMNU(ArchivoEmpresas(), [&](CollEmpresas& lista) {
        lista.Item(0)->Usuario = dueno.usuario;
        lista.Item(0)->Contrasena = dueno.contrasena;
        return true;
    }));
    // Both lines arrive at once, as from "printf ... | provexa --login-estaciones": the user's
    // read must leave the password's line for the next read.
    int tuberia[2];
    ASSERT_EQ(::pipe(tuberia), 0);
    const QByteArray entrada = (dueno.usuario + QStringLiteral("\n") + dueno.contrasena + QStringLiteral("\n")).toUtf8();
    ASSERT_EQ(::write(tuberia[1], entrada.constData(), size_t(entrada.size())), ssize_t(entrada.size()));
    ::close(tuberia[1]);
    QString texto;
    QTextStream salida(&texto);
    EXPECT_EQ(ComandoLoginEstaciones(estacion.NombreCorto, salida, tuberia[0]), 0) << texto.toStdString();
    ::close(tuberia[0]);
    EXPECT_EQ(Listada()->Usuario, estacion.Usuario);
}

// The program's own changes of the users and the company's passwords at a workstation on its
// own login, which may only read them: the company's first user is made without the owner (it
// has none yet); a user, a user's group and a master are written over the owner's login, asked
// for then, and nothing changes without it; a refusal reaches the password log from the
// workstation itself.
// The workstations' rights are given again at an adoption, an update, a restore or the
// command: all at once or not at all. A run that fails half-way (here, a rights table the
// server cannot find under its name) leaves the rights as they were, never the daily writes on
// every table with the passwords', the log's and the menu's not yet taken back.
TEST_P(LoginDueno, UnaFallaAlDarLosDerechosDejaLosQueHabia)
{
    sql::DatosConexion comoDueno = DatosConexionEmpresa(estacion);
    comoDueno.usuario = dueno.usuario;
    comoDueno.contrasena = dueno.contrasena;
    sql::Conexion con(comoDueno);
    ASSERT_TRUE(con.Abre()) << con.DescripcionError().toStdString();
    ASSERT_GE(con.EjecutaCambio(QStringLiteral("ALTER TABLE GEN_Claves RENAME TO gen_claves_aparte")), 0);
    EXPECT_FALSE(OtorgaDerechosEstaciones(con));
    EXPECT_GE(con.EjecutaCambio(QStringLiteral("ALTER TABLE gen_claves_aparte RENAME TO GEN_Claves")), 0)
        << con.DescripcionError().toStdString();
    con.Cierra();
    sql::Conexion c(DatosConexionEmpresa(estacion));
    ASSERT_TRUE(c.Abre()) << c.DescripcionError().toStdString();
    for (const QString& ajena :
         {QStringLiteral("UPDATE GEN_Claves SET CLA_Hash = 'INTRUSA-X'"), QStringLiteral("DELETE FROM GEN_BitacoraClaves"),
          QStringLiteral("DELETE FROM GEN_MarcaActualizacion"),
          QStringLiteral("UPDATE AU_OpcionesMenu SET Menu_NombreInterno = 'USUARIOS'")})
        EXPECT_LT(c.EjecutaCambio(ajena), 0) << ajena.toStdString();
    c.Cierra();
}

// The owner's password typed for a change lives in that change's connection alone, and is wiped,
// not just freed, when the change ends.
TEST_P(LoginDueno, ElLoginDelPropietarioDeUnCambioSeBorraAlTerminar)
{
    sql::ConexionRef con;
    ASSERT_TRUE(AbreConexionEmpresa(estacion, con)) << con->DescripcionError().toStdString();
    QString vista;
    dialogos->logins = {dueno};
    {
        const ConexionDerechos escritura(con, textos::kOperacionUsuarios);
        ASSERT_TRUE(escritura);
        ASSERT_TRUE(escritura.DelDueno());
        vista = escritura->datos().contrasena;  // shares the connection's buffer
        EXPECT_EQ(vista, dueno.contrasena);
    }
    EXPECT_EQ(vista, QString(dueno.contrasena.size(), QChar(0)));
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("SELECT 1")));  // the daily connection goes on
    con->Cierra();
}

TEST_P(LoginDueno, UsuariosGruposYClavesSeCambianSobreElLoginDelPropietario)
{
    sql::ConexionRef con;
    ASSERT_TRUE(AbreConexionEmpresa(estacion, con)) << con->DescripcionError().toStdString();
    ASSERT_FALSE(PuedeCambiarDerechos(*con));
    gEmpresaActual = std::make_shared<CEmpresa>(estacion);
    gConexion = con;
    AsignaConexionMenu(con);
    AsignaTablasMenu();
    ASSERT_TRUE(ValidaUsuario(QStringLiteral("jefa"), QStringLiteral("Jefa2026x")));
    EXPECT_EQ(gUsuarioID, 1);
    EXPECT_EQ(Cajas(), 0);
    EXPECT_EQ(EsGrupoAdministrador(0), 1);

    // A new user: cancelled, then the workstation's own login typed as the owner's; then the owner.
    CapturaUsuario captura;
    captura.id = 2;
    captura.nombre = QStringLiteral("cajera");
    captura.clave = captura.confirmacion = QStringLiteral("Caja2026x");
    dialogos->logins = {std::nullopt, LoginTecleado{estacion.Usuario, estacion.Contrasena}};
    EXPECT_EQ(GuardaUsuario(con, captura, gUsuarioID).estado, ResultadoUsuario::Estado::Fallo);
    EXPECT_EQ(GuardaUsuario(con, captura, gUsuarioID).estado, ResultadoUsuario::Estado::Fallo);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM AU_Usuario")), 1);
    dialogos->logins = {dueno};
    EXPECT_EQ(GuardaUsuario(con, captura, gUsuarioID).estado, ResultadoUsuario::Estado::Guardado);
    EXPECT_EQ(Cajas(), 3);

    // The administrator puts her in the administrators' group.
    std::vector<GrupoUsuarios> grupos = CargaGruposUsuarios(con);
    ASSERT_EQ(grupos.size(), 1u);
    grupos[0].miembros.push_back({2, QStringLiteral("cajera")});
    dialogos->logins = {std::nullopt};
    EXPECT_FALSE(GuardaGrupos(con, grupos, {}));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM AU_Usuario WHERE Grupo_ID = 1")), 1);
    dialogos->logins = {dueno};
    EXPECT_TRUE(GuardaGrupos(con, grupos, {}));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM AU_Usuario WHERE Grupo_ID = 1")), 2);

    // A master set with the command: a wrong administrator is refused and logged by the
    // workstation; the administrator's change asks for the owner as well.
    const QString maestra = ClavesMaestrasEmpresa().front().nombre;
    const auto comando = [&](QStringList respuestas) {
        QString texto;
        QTextStream salida(&texto);
        const int r = ComandoClave(maestra, estacion.NombreCorto, false,
                                   [&](const QString&) { return respuestas.isEmpty() ? QString() : respuestas.takeFirst(); },
                                   salida);
        return std::pair{r, int(respuestas.size())};
    };
    const QString log = QStringLiteral("SELECT COUNT(*) FROM GEN_BitacoraClaves WHERE BCL_Clave = '%1' AND BCL_Accion LIKE '%2%'");
    EXPECT_EQ(comando({QStringLiteral("cajera"), QStringLiteral("otra")}), std::pair(1, 0));
    EXPECT_EQ(Cuenta(log.arg(maestra, accion_clave::kRechazada)), 1);
    EXPECT_EQ(comando({QStringLiteral("cajera"), QStringLiteral("Caja2026x"), QStringLiteral("Nueva2026x"),
                       QStringLiteral("Nueva2026x"), QString()}),
              std::pair(1, 0));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM GEN_Claves")), 0);
    EXPECT_EQ(comando({QStringLiteral("cajera"), QStringLiteral("Caja2026x"), QStringLiteral("Nueva2026x"),
                       QStringLiteral("Nueva2026x"), dueno.usuario, dueno.contrasena}),
              std::pair(0, 0));
    EXPECT_TRUE(VerificaClaveEmpresa(*con, maestra, TextoComprobadoClave(ClavesMaestrasEmpresa().front().forma,
                                                                          QStringLiteral("Nueva2026x"))));
    EXPECT_EQ(Cuenta(log.arg(maestra, accion_clave::kFijada)), 1);
    con->Cierra();
}

// The supervisor password at a workstation on its own login, which may not write its hash: an
// administrator's login warns while it is unset; the command sets it over the owner's login
// (cancelled, nothing changes), as its own window does, and the workstation then checks it; the
// company data editor, which writes the rest of the company's row, saves without asking anyone.
TEST_P(LoginDueno, ElSupervisorSeFijaSobreElLoginDelPropietarioYLosDatosDeLaEmpresaSeGuardanSinEl)
{
    sql::ConexionRef con;
    ASSERT_TRUE(AbreConexionEmpresa(estacion, con)) << con->DescripcionError().toStdString();
    gEmpresaActual = std::make_shared<CEmpresa>(estacion);
    gConexion = con;
    AsignaConexionMenu(con);
    AsignaTablasMenu();
    struct EmpresaDeLaSesion {
        int antes = gEmpClave;
        ~EmpresaDeLaSesion() { gEmpClave = antes; }
    } empresa;
    gEmpClave = 1;
    ASSERT_TRUE(ValidaUsuario(QStringLiteral("jefa"), QStringLiteral("Jefa2026x")));
    EXPECT_TRUE(AvisoClavesSinFijar(*con, gEmpClave, estacion.NombreCorto).contains(kNombreClaveSupervisorBodega));

    const auto comando = [&](QStringList respuestas) {
        QString texto;
        QTextStream salida(&texto);
        return ComandoClave(kNombreClaveSupervisorBodega, estacion.NombreCorto, false,
                            [&](const QString&) { return respuestas.isEmpty() ? QString() : respuestas.takeFirst(); }, salida);
    };
    const QStringList admin{QStringLiteral("jefa"), QStringLiteral("Jefa2026x"), QStringLiteral("Bodega2026"),
                            QStringLiteral("Bodega2026")};
    EXPECT_EQ(comando(admin + QStringList{QString()}), 1);
    EXPECT_FALSE(ClaveSupervisorFijada(ContextoSesion()));
    EXPECT_EQ(comando(admin + QStringList{dueno.usuario, dueno.contrasena}), 0);
    EXPECT_TRUE(ComparaClaveSupervisor(ContextoSesion(), QStringLiteral("Bodega2026")));
    EXPECT_FALSE(ComparaClaveSupervisor(ContextoSesion(), QStringLiteral("INTRUSA-X")));
    EXPECT_FALSE(AvisoClavesSinFijar(*con, gEmpClave, estacion.NombreCorto).contains(kNombreClaveSupervisorBodega));
    // Its own window, knowing the current one, asks for the owner's login as well.
    const QString otra = QStringLiteral("Otra2026x");
    dialogos->logins = {std::nullopt};
    EXPECT_EQ(CambiaClaveSupervisor(ContextoSesion(), QStringLiteral("Bodega2026"), otra, otra), CambioClaveSupervisor::Fallo);
    EXPECT_TRUE(ComparaClaveSupervisor(ContextoSesion(), QStringLiteral("Bodega2026")));
    dialogos->logins = {dueno};
    EXPECT_EQ(CambiaClaveSupervisor(ContextoSesion(), QStringLiteral("Bodega2026"), otra, otra), CambioClaveSupervisor::Cambiada);
    EXPECT_TRUE(ComparaClaveSupervisor(ContextoSesion(), otra));

    const int cajas = Cajas();
    admin::DatosEmpresa datos;
    ASSERT_EQ(admin::LeeDatosEmpresa(con, gEmpClave, datos), admin::ResultadoCarga::Cargada);
    datos.Empresa("EMP_Nombre") = QStringLiteral("Municipio de Álamos (2027)");
    EXPECT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, datos), admin::ResultadoGuardado::Guardado)
        << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Cajas(), cajas);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM GEN_Empresa WHERE EMP_Nombre = 'Municipio de Álamos (2027)'")), 1);
    EXPECT_TRUE(ComparaClaveSupervisor(ContextoSesion(), otra));
    con->Cierra();
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(LoginDueno);
