// The start of a session: every value a logged user leaves set, the refusals and where each one
// sends the user, the process date, the payment forms, the accounting link and the asset fix.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "base_login.h"
#include "accountinglink/enlace_contable.h"
#include "platform/datos/sado.h"
#include "platform/programa/carpeta.h"
#include "shell/usuarios.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class InicioSesion : public PruebaLogin {};

TEST_P(InicioSesion, UnUsuarioEntraYQuedanTodosLosValoresDeLaSesion)
{
    Ejecuta(QStringLiteral("UPDATE GEN_Empresa_Parametros SET PAR_AnioEjercicio = 2026;"
                           "INSERT INTO GEN_FechaProceso (FPR_FechaProceso, FPR_Motivo, FPR_FechaCambio) "
                           "VALUES ('2026-01-02 00:00:00', 'inicio', '2026-01-02 00:00:00');"
                           "INSERT INTO GEN_FechaProceso (FPR_FechaProceso, FPR_Motivo, FPR_FechaCambio) "
                           "VALUES ('2026-03-15 00:00:00', 'cierre de febrero', '2026-03-01 00:00:00')"));

    const auto r = IniciaSesionEmpresa(QStringLiteral(" ana "), QStringLiteral(" ana "), Pasos());

    ASSERT_EQ(r.fin, FinPaso::Continua) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(r.actualizo);
    // The database is at the program's script: the update step is not taken.
    EXPECT_EQ(diario, (QStringList{QStringLiteral("ventana")}));
    EXPECT_EQ(gUsuarioID, 2);
    EXPECT_TRUE(gUsuarioVigente);
    EXPECT_FALSE(gNombreComputadora.isEmpty());
    EXPECT_LE(gNombreComputadora.size(), 30);
    EXPECT_EQ(gFechaProceso, QDate(2026, 3, 15));  // the latest change
    EXPECT_EQ(gEmpClave, 1);
    EXPECT_EQ(Parametros().PAR_AnioEjercicio, 2026);
    EXPECT_EQ(DBINSGRAL().CIANOM, QStringLiteral("Municipio de prueba"));
    EXPECT_EQ(DBINSGRAL().ERFC1, QStringLiteral("MPR010101AAA"));
    ASSERT_TRUE(gConexion && gConexion->EstaAbierta());
    EXPECT_NE(gConexion, con);
    EXPECT_EQ(gConexionMenu, gConexion);
    EXPECT_EQ(datos::AdoPrincipal().InitialCatalog, empresa->NombreBD);
    EXPECT_EQ(datos::AdoPrincipal().DataSource, empresa->DataSource);
    EXPECT_FALSE(gEnlaceContableOK);
    EXPECT_EQ(titulos, (QStringList{kNombreProducto + QStringLiteral(" - Municipio de prueba"),
                                    kNombreProducto + QStringLiteral(" - Municipio de prueba - 2026")}));
    // The session row and the payment forms.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario_ID FROM AU_Usuario_Hostname")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT HostName FROM AU_Usuario_Hostname")).toString(), gNombreComputadora);
    EXPECT_EQ(Cuenta(QStringLiteral("COM_FormaPago")), 5);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PAG_Descripcion FROM COM_FormaPago WHERE PAG_FormaPago = 5")).toString(),
              QStringLiteral("ANTICIPO"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT PAG_Plazo FROM COM_FormaPago WHERE PAG_FormaPago = 2")).toInt(), 1);
}

struct CasoRechazo {
    const char* nombre;
    const char* usuario;
    const char* clave;
    int claveEmpresa;
    bool sinBase;
    FinPaso fin;
    const char* mensaje;  // start of the one message shown
};

TEST_P(InicioSesion, RechazosYAdondeVuelveElUsuario)
{
    const CasoRechazo casos[] = {
        {"clave equivocada", "Ana", "ANA", 1, false, FinPaso::Login, "El usuario y/o la clave son incorrectos. Verifique"},
        {"usuario desconocido", "nadie", "ana", 1, false, FinPaso::Login, "El usuario y/o la clave son incorrectos"},
        {"usuario no vigente", "Pedro", "p", 1, false, FinPaso::Login, "El usuario no está vigente. Verifique"},
        {"empresa desconocida", "Ana", "ana", 7, false, FinPaso::Selector, "No se pudo encontrar la empresa MUNI en servidor "},
        {"base inexistente", "Ana", "ana", 1, true, FinPaso::Selector, "La base de datos con nombre "},
    };
    // Pedro may use cost centre 05 only: a refusal must not leave it to the session.
    Ejecuta(QStringLiteral("UPDATE AU_Usuario SET Usuario_CCostos = '05' WHERE Usuario_ID = 3"));
    const QString baseReal = empresa->NombreBD;
    for (const CasoRechazo& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->Limpia();
        diario.clear();
        empresa->Clave = short(c.claveEmpresa);
        empresa->NombreBD = c.sinBase ? QStringLiteral("no_esta") : baseReal;

        const auto r = IniciaSesionEmpresa(QString::fromUtf8(c.usuario), QString::fromUtf8(c.clave), Pasos());

        EXPECT_EQ(r.fin, c.fin);
        ASSERT_EQ(dialogos->mostrados.size(), 1u) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(dialogos->mostrados[0].texto.startsWith(QString::fromUtf8(c.mensaje)))
            << dialogos->mostrados[0].texto.toStdString();
        EXPECT_FALSE(diario.contains(QStringLiteral("ventana")));
        // Nobody is left connected by a start that did not end in a session, and no refused
        // user's identity or cost centres stay in the session.
        EXPECT_EQ(Cuenta(QStringLiteral("AU_Usuario_Hostname")), 0);
        if (c.fin == FinPaso::Login) {
            EXPECT_EQ(gUsuarioID, kSinUsuario);
            EXPECT_TRUE(gCCostosUsuario.isEmpty());
        }
        if (c.sinBase && !EsPostgres()) {
            EXPECT_FALSE(QFile::exists(carpeta.filePath(QStringLiteral("no_esta"))));
        }
    }
    // After the refusals, the right data enters.
    empresa->Clave = 1;
    empresa->NombreBD = baseReal;
    dialogos->Limpia();
    EXPECT_EQ(IniciaSesionEmpresa(QStringLiteral("Ana"), QStringLiteral("ana"), Pasos()).fin, FinPaso::Continua);
}

// An update is due when the company database's own marker says so, and only an administrator's
// login takes the step (where the owner's login may be asked); anybody else is told who can do
// it and goes on with the database as it is. A marker file in the program folder means nothing.
TEST_P(InicioSesion, LaActualizacionDecideSiSeSigue)
{
    ASSERT_TRUE(EscribeMarcadorActualizacion(*con, QStringLiteral("-- versión anterior\n")));
    for (const QString& archivo : QDir(CarpetaPrograma()).entryList({QStringLiteral("*.SQL")}, QDir::Files))
        QFile::remove(CarpetaPrograma() + archivo);
    const struct {
        const char* usuario;
        const char* clave;
        ResultadoActualizacion respuesta;
        FinPaso fin;
    } casos[] = {
        {"Supervisor", "clave1", ResultadoActualizacion::Declinada, FinPaso::Continua},
        {"Supervisor", "clave1", ResultadoActualizacion::Cancelada, FinPaso::Selector},
        {"Supervisor", "clave1", ResultadoActualizacion::Rechazada, FinPaso::Login},
        {"Supervisor", "clave1", ResultadoActualizacion::Ejecutada, FinPaso::Continua},
        {"Ana", "ana", ResultadoActualizacion::Ejecutada, FinPaso::Continua},
    };
    const QString pendiente = textos::kActualizacionPendiente.arg(empresa->Nombre.trimmed());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        dialogos->Limpia();
        diario.clear();
        respuestaActualizacion = c.respuesta;
        const bool administrador = QLatin1String(c.usuario) == QLatin1String("Supervisor");
        const auto r = IniciaSesionEmpresa(QLatin1String(c.usuario), QLatin1String(c.clave), Pasos());
        EXPECT_EQ(r.fin, c.fin);
        EXPECT_EQ(r.actualizo, administrador && c.respuesta == ResultadoActualizacion::Ejecutada);
        EXPECT_EQ(diario.contains(QStringLiteral("actualiza")), administrador);
        EXPECT_EQ(dialogos->Cuenta(pendiente), administrador ? 0 : 1) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
        if (gConexion && gConexion != con) gConexion->Cierra();
    }
}

TEST_P(InicioSesion, SinFechaDeProcesoEsElPrimeroDeEneroDe1900)
{
    QDate fecha;
    gConexion = con;
    ASSERT_TRUE(ObtenerFechaProceso(con, fecha));
    EXPECT_EQ(fecha, QDate(1900, 1, 1));
}

TEST_P(InicioSesion, LasFormasDePagoSoloSeEscribenEnUnaTablaVacia)
{
    ASSERT_TRUE(SiembraFormasPago(*con));
    ASSERT_TRUE(SiembraFormasPago(*con));
    EXPECT_EQ(Cuenta(QStringLiteral("COM_FormaPago")), 5);
    Ejecuta(QStringLiteral("DELETE FROM COM_FormaPago WHERE PAG_FormaPago > 1"));
    ASSERT_TRUE(SiembraFormasPago(*con));
    EXPECT_EQ(Cuenta(QStringLiteral("COM_FormaPago")), 1);
}

TEST_P(InicioSesion, SinBaseContableUnSoloAvisoYLaSesionSigueSinEnlace)
{
    Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_EnlaceContable = 1, EMP_DBaseContable = '1 ") +
            carpeta.filePath(QStringLiteral("no_hay_conta.db")) + QStringLiteral("'"));

    const auto r = IniciaSesionEmpresa(QStringLiteral("Ana"), QStringLiteral("ana"), Pasos());

    EXPECT_EQ(r.fin, FinPaso::Continua);
    ASSERT_EQ(dialogos->mostrados.size(), 1u) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogos->mostrados[0].texto.contains(QStringLiteral("** NO HABRÁ ENLACE A Vantrel **")));
    EXPECT_FALSE(gEnlaceContableOK);
    EXPECT_FALSE(QFile::exists(carpeta.filePath(QStringLiteral("no_hay_conta.db"))));
    EXPECT_EQ(Cuenta(QStringLiteral("AU_Usuario_Hostname")), 1);
}

TEST_P(InicioSesion, LaClasificacionAnteriorDeLosActivosPasaAlRegistro)
{
    // Nothing to do without the older table.
    EXPECT_TRUE(CorrigeActivo(con));
    EXPECT_TRUE(dialogos->mostrados.empty());

    Ejecuta(QStringLiteral(
        "INSERT INTO INV_Clasificacion (CLS_Clave, CLS_Descripcion, CLS_Base, CLS_Utilizable, CLS_Restaurable, "
        "CLS_Default) VALUES (4, 'PERDIDO', 0, 0, 1, 1);"
        "CREATE TABLE INV_Activo_Clasificacion (ACT_Clave INT NOT NULL, CLS_Clave INT NOT NULL)"));
    EXPECT_TRUE(CorrigeActivo(con));  // an empty older table: nothing to move
    ASSERT_EQ(Cuenta(QStringLiteral("INV_Activo")), 0);
    Ejecuta(QStringLiteral("INSERT INTO INV_Activo_Clasificacion VALUES (99, 4)"));
    EXPECT_TRUE(CorrigeActivo(con));
    EXPECT_EQ(Cuenta(QStringLiteral("INV_Activo_Clasificacion")), 0);
    EXPECT_TRUE(dialogos->mostrados.empty());
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(InicioSesion);
