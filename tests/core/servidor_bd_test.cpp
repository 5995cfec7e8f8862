/*
 * Checks the listing of databases and of connected workstations on a live connection, plus two
 * path helpers. The ServidorBD tests are instantiated per engine and branch on EsPostgres(),
 * because a PostgreSQL server lists its databases and sessions while the embedded engine has only
 * the files in a folder and this workstation. On PostgreSQL the server may be shared, so those
 * checks look for particular names instead of exact lists.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include "core/forms/listas_bd.h"
#include "core/rutas.h"
#include "core/servidor_bd.h"
#include "core/sesion.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class ServidorBD : public PruebaConMotor {
protected:
    // The name under which the server lists this test's database.
    QString NombrePropio() const
    {
        // The embedded engine lists databases by file name, so the folder is dropped from the
        // path.
        return EsPostgres() ? base->Datos().base : QFileInfo(base->Datos().archivo).fileName();
    }
};

TEST_P(ServidorBD, ListaLasBasesSinLasDelSistemaYNoVaciaElCombo)
{
    if (!EsPostgres()) {
        // Another embedded database beside ours is listed; a file that is no database is not.
        const QDir carpeta = QFileInfo(base->Datos().archivo).absoluteDir();
        {
            // SQLite leaves a new file empty until something is written, so the table is what
            // makes this one a real database; it is closed before the listing.
            auto otra = std::make_shared<sql::Conexion>(sql::DatosConexion::SQLite(carpeta.filePath(QStringLiteral("Otra"))));
            ASSERT_TRUE(otra->Abre());
            ASSERT_GE(otra->EjecutaCambio(QStringLiteral("CREATE TABLE T (a INT)")), 0);
            otra->Cierra();
        }
        QFile texto(carpeta.filePath(QStringLiteral("notas.txt")));
        ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
        texto.write("no soy una base");
        texto.close();
    }
    // Separates a failed query from a list that is validly empty, as on a server with only system
    // databases.
    bool ok = false;
    const QStringList sinSistema = NombresBasesDatos(con, false, false, &ok);
    ASSERT_TRUE(ok);
    for (const QString& n : sinSistema) EXPECT_FALSE(EsBaseDatosSistema(n)) << n.toStdString();
    if (EsPostgres()) {
        // The test database is the server's own maintenance database: listed only with them.
        const QStringList todas = NombresBasesDatos(con, true, true);
        EXPECT_TRUE(todas.contains(NombrePropio())) << todas.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(todas.contains(QStringLiteral("template1")));
        EXPECT_FALSE(todas.contains(QStringLiteral("template0")));  // nobody may connect to it
    } else {
        EXPECT_TRUE(sinSistema.contains(NombrePropio()));
        EXPECT_TRUE(sinSistema.contains(QStringLiteral("Otra")));
        EXPECT_FALSE(sinSistema.contains(QStringLiteral("notas.txt")));
    }

    // The combo is not cleared: a second call appends its names after the first call's.
    // On a shared server other test programs create and drop databases meanwhile, so only
    // the embedded engine's folder gives both calls the same list.
    QComboBox combo;
    ASSERT_TRUE(ListaBasesDatos(con, &combo, false, false));
    QStringList primera;
    for (int i = 0; i < combo.count(); ++i) primera << combo.itemText(i);
    ASSERT_TRUE(ListaBasesDatos(con, &combo, false, false));
    // Only growth is required here, since a shared server may list different names the second
    // time; the loop below checks that the first names kept their places.
    ASSERT_GE(combo.count(), primera.size());
    for (int i = 0; i < primera.size(); ++i) EXPECT_EQ(combo.itemText(i), primera[i]);
    // Repeated names are not filtered out: two databases listed twice leave four entries.
    if (!EsPostgres()) { EXPECT_EQ(combo.count(), 2 * sinSistema.size()); }
    if (!primera.isEmpty()) {
        EXPECT_TRUE(ExisteEnCombo(primera.first(), &combo));
        // The added letter makes it another name even for a comparison that ignores case.
        EXPECT_FALSE(ExisteEnCombo(primera.first().toUpper() + QStringLiteral("X"), &combo));
    }
}

TEST_P(ServidorBD, SinServidorAvisaConElIconoDeErrorYDevuelveFalso)
{
    DialogosGuionados dialogos;
    QComboBox combo;
    // A null connection gives one critical message and false, and leaves the combo untouched.
    EXPECT_FALSE(ListaBasesDatos(ConexionRef{}, &combo, false, false));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Critico);
    EXPECT_EQ(combo.count(), 0);
}

TEST_P(ServidorBD, EstacionesConectadasUnaVezCadaUna)
{
    EXPECT_EQ(UsuariosConectadosBD({}, QStringLiteral("NadieLaUsa"), con, false), QString());
    if (!EsPostgres()) {
        const QString antes = gNombreComputadora;
        // The embedded engine answers with this global, so it is swapped for a known name and put
        // back. The check between is an EXPECT because a failing ASSERT would return before the
        // restore.
        gNombreComputadora = QStringLiteral("ESTACION1");
        // Lower case on purpose: the database name is matched whatever its case.
        EXPECT_EQ(UsuariosConectadosBD({}, NombrePropio().toLower(), con, false), QStringLiteral("ESTACION1"));
        gNombreComputadora = antes;
        return;
    }
    // Two sessions of one workstation and one of another; other tests may share the server.
    ASSERT_GE(con->EjecutaCambio(QStringLiteral("SET application_name = 'ESTACIONPRUEBA1'")), 0);
    // Both sessions stay in local variables because the server reports only live ones; releasing
    // them early would empty the list.
    const auto segunda = base->Abre();
    const auto otra = base->Abre();
    ASSERT_GE(segunda->EjecutaCambio(QStringLiteral("SET application_name = 'ESTACIONPRUEBA1'")), 0);
    ASSERT_GE(otra->EjecutaCambio(QStringLiteral("SET application_name = 'ESTACIONPRUEBA2'")), 0);
    const QString lista = UsuariosConectadosBD({}, NombrePropio().toLower(), con, false);
    // Two sessions share this name, yet it must appear once.
    EXPECT_EQ(lista.count(QStringLiteral("ESTACIONPRUEBA1")), 1) << lista.toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral(", ESTACIONPRUEBA2"))) << lista.toStdString();
    const QString lineas = UsuariosConectadosBD({}, NombrePropio(), con, true);
    EXPECT_FALSE(lineas.contains(QLatin1Char(',')));
    // With the last argument true, names are separated by a line break and a space instead of a
    // comma and a space.
    EXPECT_TRUE(lineas.contains(QStringLiteral("\n ESTACIONPRUEBA2"))) << lineas.toStdString();
}

TEST_P(ServidorBD, LaEstacionSeNombraEnElServidor)
{
    if (!EsPostgres()) GTEST_SKIP() << "sólo en PostgreSQL";
    // pg_backend_pid() picks out this very session among all those on the server.
    auto rs = con->Ejecuta(QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid()"));
    ASSERT_TRUE(rs && !rs->EOF_());
    QString estacion = QSysInfo::machineHostName();
    // Only letters, digits, point, underscore and hyphen remain, so "PC VENTAS#1" would become
    // "PCVENTAS1"; PostgreSQL keeps at most 63 characters of the name.
    estacion.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")));
    EXPECT_EQ(rs->Campo(0).toString(), estacion.left(63));
}

PROVEXA_INSTANCIA_MOTORES(ServidorBD);

TEST(Rutas, CarpetaYNombreDeArchivoDeUnaRuta)
{
    // The folder comes back without its trailing separator. With no separator in the text, both
    // helpers return it whole, so a bare file name is also given as its own folder.
    EXPECT_EQ(CarpetaDeRuta(QStringLiteral("C:\\A\\B.BAK")), QStringLiteral("C:\\A"));
    EXPECT_EQ(NombreArchivoDeRuta(QStringLiteral("C:\\A\\B.BAK")), QStringLiteral("B.BAK"));
    EXPECT_EQ(CarpetaDeRuta(QStringLiteral("B.BAK")), QStringLiteral("B.BAK"));
    EXPECT_EQ(NombreArchivoDeRuta(QStringLiteral("B.BAK")), QStringLiteral("B.BAK"));
}

}  // namespace

