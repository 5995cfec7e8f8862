#pragma once
// Fixtures of the user and menu tests: the shell's tables on the test database, made the
// session's main and menu connection, with scripted dialogs and the session values put back
// afterwards.

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

#include "core/bitacora.h"
#include "core/rol_estaciones.h"
#include "core/sesion.h"
#include "platform/sql/guion.h"
#include "shell/empresas.h"
#include "shell/nueva_empresa.h"
#include "shell/sesiones.h"
#include "shell/usuarios.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"

namespace provexa::pruebas {

inline void RestableceSesionUsuario()
{
    gConexion.reset();
    gConexionMenu.reset();
    gComando.reset();
    gRecordset.reset();
    gUsuarioID = 0;
    gUsuarioIDCorto = 0;
    gAlmacenUsuario = 0;
    gCCostosUsuario.clear();
    gRecordarUltimaCaptura = false;
    gUsuarioContable = 1;
    gUsuarioVigente = false;
    gNombreComputadora.clear();
    gEmpresaActual.reset();
    // A login's chooser fills the company list; the next test starts without one.
    gEmpresas.Clear();
}

// The owner of the test companies on the server, as a site has one: a login that may make
// databases and roles but is no superuser. Made once on the test server; its name and password.
inline LoginBD DuenoDePrueba()
{
    const LoginBD dueno{QStringLiteral("provexa_dueno_prueba"), QStringLiteral("DuenoDePrueba7")};
    if (auto admin = ConexionAdministrativaPG()) {
        const auto rs = admin->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {dueno.usuario});
        // Another test program may make it at the same moment: a failed CREATE leaves it made all the same.
        if (rs && !rs->EOF_() && rs->Campo(0).toInt() == 0)
            admin->EjecutaCambio(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB CREATEROLE NOSUPERUSER PASSWORD '%2'")
                                     .arg(dueno.usuario, dueno.contrasena));
    }
    return dueno;
}

// The wizard's values of the test company "Municipio de Álamos": on SQLite a company folder in
// `carpeta`; on PostgreSQL a database of its own on the test server, named from `prefijo`, owned
// by the owner of the test companies.
inline DatosNuevaEmpresa EmpresaDeAlamos(bool postgres, const QString& carpeta, const QString& prefijo, const QString& rutaConta)
{
    DatosNuevaEmpresa d;
    d.nombre = QStringLiteral("Municipio de Álamos");
    d.nombreCorto = QStringLiteral("ALAMOS");
    d.rutaConta = rutaConta;
    if (postgres) {
        const sql::DatosConexion pg = sql::DatosConexion::PostgreSQL(qEnvironmentVariable("PROVEXA_PG"));
        d.servidor = pg.servidor + QLatin1Char(':') + QString::number(pg.puerto);
        const LoginBD dueno = DuenoDePrueba();
        d.usuario = dueno.usuario;
        d.contrasena = dueno.contrasena;
        d.nombreBD = prefijo + QStringLiteral("_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
    } else {
        d.servidor = QStringLiteral("sqlite:") + carpeta;
        d.nombreBD = QStringLiteral("alamos");
    }
    return d;
}

// Drops the PostgreSQL database a test company was made in.
inline void BorraBaseDeEmpresa(const DatosNuevaEmpresa& d)
{
    if (!d.servidor.startsWith(QStringLiteral("sqlite:")))
        if (auto admin = ConexionAdministrativaPG()) {
            admin->EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(d.nombreBD));
            // The server's roles outlive the database: the workstations' logins go with it.
            admin->EjecutaCambio(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(LoginEstacion(d.nombreBD, NombreEstacionSistema())));
            admin->EjecutaCambio(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(RolEstaciones(d.nombreBD)));
        }
}

class PruebaMenus : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        InstalaTablas(*con);
        gConexion = con;
        AsignaConexionMenu(con);
        AsignaTablasMenu();
        RegistraProcedimientosSesion();
        dialogos = std::make_unique<DialogosGuionados>();
    }
    void TearDown() override
    {
        dialogos.reset();
        RestableceSesionUsuario();
        PruebaConMotor::TearDown();
    }

    static void InstalaTablas(sql::Conexion& c)
    {
        const auto r = sql::EjecutaArchivoGuion(c, QStringLiteral(":/db/instalacion/020-shell.sql"), true);
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
    }

    std::unique_ptr<DialogosGuionados> dialogos;
};

// A company of its own, reached as the login reaches one: an embedded database file in a
// folder of the program, or a database of its own on the PostgreSQL server. `con` is a
// connection to it.
class PruebaEmpresa : public PruebaMenus {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        empresa = std::make_shared<CEmpresa>();
        empresa->Nombre = QStringLiteral("Municipio de prueba");
        empresa->NombreCorto = QStringLiteral("MUNI");
        empresa->Clave = 1;
        if (EsPostgres()) {
            const sql::DatosConexion pg = sql::DatosConexion::PostgreSQL(qEnvironmentVariable("PROVEXA_PG"));
            baseEmpresa = QStringLiteral("e_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
            auto admin = ConexionAdministrativaPG();
            ASSERT_TRUE(admin);
            ASSERT_GE(admin->EjecutaCambio(QStringLiteral("CREATE DATABASE ") + baseEmpresa), 0);
            empresa->DataSource = pg.servidor + QLatin1Char(':') + QString::number(pg.puerto);
            empresa->NombreBD = baseEmpresa;
            empresa->Usuario = pg.usuario;
            empresa->Contrasena = pg.contrasena;
            sql::DatosConexion d = pg;
            d.base = baseEmpresa;
            con = std::make_shared<sql::Conexion>(d);
        } else {
            empresa->DataSource = QStringLiteral("sqlite:") + carpeta.path();
            empresa->NombreBD = QStringLiteral("muni.db");
            con = std::make_shared<sql::Conexion>(sql::DatosConexion::SQLite(carpeta.filePath(QStringLiteral("muni.db"))));
        }
        ASSERT_TRUE(con->Abre());
        InstalaTablas(*con);
        gEmpresaActual = empresa;
        gConexion = con;
        AsignaConexionMenu(con);
        AsignaTablasMenu();
        dialogos = std::make_unique<DialogosGuionados>();
    }
    void TearDown() override
    {
        dialogos.reset();
        if (con) con->Cierra();
        con.reset();
        RestableceSesionUsuario();
        if (!baseEmpresa.isEmpty())
            if (auto admin = ConexionAdministrativaPG())
                admin->EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(baseEmpresa));
        PruebaConMotor::TearDown();
    }

    CEmpresaRef empresa;
    QTemporaryDir carpeta;
    QString baseEmpresa;
};

}  // namespace provexa::pruebas
