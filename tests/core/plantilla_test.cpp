// The template databases the test fixtures copy instead of installing the schema each time.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <thread>

#include "core/esquema.h"
#include "core/esquema_tabla.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Gives each test templates of its own, counts how often they are built and can make a build fail.
// It removes them afterwards; the shared template of the company schema is not in its list and
// stays.
class PlantillaDePrueba : public PruebaConMotor {
protected:
    void TearDown() override
    {
        // The base goes first, so the fixture is done with its copy before the templates are
        // removed.
        PruebaConMotor::TearDown();
        for (const Plantilla& p : propias_) Borra(p);
    }

    // A template of its own, never built before: one table T with one row holding `marca`.
    // Each build counts in `construcciones`, and fails while `fallasPendientes` is above 0.
    Plantilla Propia()
    {
        // The random number becomes part of the script, which makes this template differ from
        // those of other runs. It stays below 2^30, so adding a thread number to it cannot
        // overflow an int.
        marca_ = QRandomGenerator::global()->bounded(1, 1 << 30);
        const QString guion = QStringLiteral("CREATE TABLE T (a INT);\nGO\nINSERT INTO T VALUES (%1)").arg(marca_);
        Plantilla p{QStringLiteral("prueba"), guion, [this, guion](sql::Conexion& c) {
                        ++construcciones;
                        // Long enough for the other first users to arrive while it builds.
                        QThread::msleep(300);
                        // fetch_sub returns the value before subtracting: with 1 pending, the
                        // first build sees 1 and fails, the second sees 0 and succeeds. The
                        // counter keeps falling below zero, hence the test for > 0. The failing
                        // script creates T before its error, so there is something half built to
                        // get rid of.
                        if (fallasPendientes.fetch_sub(1) > 0)
                            return sql::EjecutaGuion(c, QStringLiteral("CREATE TABLE T (a INT); SELECT * FROM NoExiste"));
                        return sql::EjecutaGuion(c, guion, true);
                    }};
        // Noted before anyone builds it, so TearDown removes it even if the test stops halfway.
        propias_.push_back(p);
        return p;
    }

    void Borra(const Plantilla& p)
    {
        const QString nombre = NombrePlantilla(GetParam(), p);
        if (!EsPostgres()) {
            QFile::remove(nombre);
            // On SQLite a lock file lies beside the template and has to go with it.
            QFile::remove(nombre + QStringLiteral(".lock"));
            return;
        }
        if (auto admin = ConexionAdministrativaPG()) {
            // PostgreSQL refuses to drop a database while it is marked as a template. The name is
            // put into the text because an identifier cannot be passed as a parameter.
            admin->Ejecuta(QStringLiteral("ALTER DATABASE %1 WITH IS_TEMPLATE false").arg(nombre));
            admin->Ejecuta(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nombre));
        }
    }

    // Looks for the file on SQLite and for the database in the server's catalogue on PostgreSQL.
    // Without an administrative connection the answer is false, the same as for a template that
    // does not exist.
    bool HayPlantilla(const Plantilla& p)
    {
        const QString nombre = NombrePlantilla(GetParam(), p);
        if (!EsPostgres()) return QFile::exists(nombre);
        auto admin = ConexionAdministrativaPG();
        const auto rs = admin ? admin->Ejecuta(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {nombre})
                              : nullptr;
        return rs && !rs->EOF_();
    }

    // First column of the first row; a failed query and one without rows both give an empty
    // QVariant.
    static QVariant Valor(sql::Conexion& c, const QString& sql)
    {
        const auto rs = c.Ejecuta(sql);
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
    }

    static QStringList Objetos(sql::Conexion& c, bool vistas)
    {
        QStringList r;
        EXPECT_TRUE(LeeTablas(c, r, vistas));
        // Lower case and sorted, so that two databases can be compared whatever the case or order
        // in which their objects are listed.
        for (QString& n : r) n = n.toLower();
        r.sort();
        return r;
    }

    // Atomic because the build function runs on whichever thread arrives first.
    std::atomic<int> construcciones{0};
    std::atomic<int> fallasPendientes{0};
    int marca_ = 0;

private:
    std::vector<Plantilla> propias_;
};

TEST_P(PlantillaDePrueba, LaCopiaTieneLasTablasYVistasDeUnaInstalacion)
{
    const auto r = CopiaEsquemaInstalado();
    if (IsSkipped()) return;
    ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();

    BaseDePrueba instalada(GetParam());
    auto c = instalada.Abre();
    ASSERT_TRUE(c);
    ASSERT_TRUE(InstalaEsquema(*c).ok);
    const QStringList tablas = Objetos(*c, false);
    // Two empty lists would also be equal, so the comparison needs a list known to be full.
    EXPECT_GT(tablas.size(), 100);
    EXPECT_EQ(Objetos(*con, false), tablas);
    EXPECT_EQ(Objetos(*con, true), Objetos(*c, true));
}

TEST_P(PlantillaDePrueba, DosCopiasSonIndependientesYLaPlantillaNoCambia)
{
    const auto r = CopiaEsquemaInstalado();
    if (IsSkipped()) return;
    ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
    const CopiaPlantilla otra = BaseDePrueba::CopiaDe(GetParam(), PlantillaEmpresa());
    ASSERT_TRUE(otra.base) << otra.resultado.sentenciaFallida.toStdString();
    // If both copies were the same database, the checks below would say nothing about
    // independence.
    ASSERT_NE(otra.base->Datos().base + otra.base->Datos().archivo, base->Datos().base + base->Datos().archivo);
    auto c2 = otra.base->Abre();
    ASSERT_TRUE(c2);

    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'UNA')"));
    ASSERT_EQ(c2->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (2, 'OTRA')")), 1);
    // MAX tells the copies apart: were both rows in one database, it would give UNA on either
    // connection, since U sorts after O, and the next check would fail.
    EXPECT_EQ(Valor(*con, QStringLiteral("SELECT MAX(EMP_Nombre) FROM GEN_Empresa")).toString(), QStringLiteral("UNA"));
    EXPECT_EQ(Valor(*c2, QStringLiteral("SELECT MAX(EMP_Nombre) FROM GEN_Empresa")).toString(), QStringLiteral("OTRA"));
    c2.reset();

    // A copy made after both writes starts from the template as built.
    ASSERT_TRUE(CopiaEsquemaInstalado().ok);
    EXPECT_EQ(Valor(*con, QStringLiteral("SELECT COUNT(*) FROM GEN_Empresa")).toInt(), 0);
}

TEST_P(PlantillaDePrueba, LosPrimerosUsosALaVezLaConstruyenUnaSolaVezYCadaUnoTieneSuCopia)
{
    if (EsPostgres() && !HayPostgres()) GTEST_SKIP() << "PROVEXA_PG no indica un servidor PostgreSQL";
    const Plantilla p = Propia();
    ASSERT_FALSE(HayPlantilla(p));
    constexpr int kHilos = 4;
    // One slot per thread, sized before any starts, so they write without a lock. Threads leave
    // their failure as text, and the checks are made on the main thread after the joins.
    std::vector<std::string> fallas(kHilos);
    std::vector<int> leidos(kHilos, -1);
    std::vector<std::thread> hilos;
    for (int i = 0; i < kHilos; ++i)
        hilos.emplace_back([&, i] {
            // Each thread stands for a test process: connections of its own.
            CopiaPlantilla copia = BaseDePrueba::CopiaDe(GetParam(), p);
            if (!copia.base || !copia.resultado.ok) {
                fallas[i] = "sin copia: " + copia.resultado.sentenciaFallida.toStdString() + ": " +
                            copia.resultado.error.descripcion.toStdString();
                return;
            }
            // Declared after the copy, so it is destroyed before it.
            sql::Conexion c(copia.base->Datos());
            // Each thread adds its own number to the mark. If threads 1 and 2 shared a copy, one
            // of them could read marca_ + 3 instead of its own sum.
            if (!c.Abre() || c.EjecutaCambio(QStringLiteral("UPDATE T SET a = a + ?"), {i}) != 1) {
                fallas[i] = "la copia no se pudo usar";
                return;
            }
            leidos[i] = Valor(c, QStringLiteral("SELECT a FROM T")).toInt();
        });
    for (auto& h : hilos) h.join();

    // All four asked for the template while it did not exist, yet one build has to serve them all.
    EXPECT_EQ(construcciones.load(), 1);
    EXPECT_TRUE(HayPlantilla(p));
    for (int i = 0; i < kHilos; ++i) {
        EXPECT_EQ(fallas[i], "") << "hilo " << i;
        EXPECT_EQ(leidos[i], marca_ + i) << "hilo " << i;
    }
}

TEST_P(PlantillaDePrueba, UnaConstruccionFallidaNoDejaPlantillaYLaSiguienteLaConstruye)
{
    if (EsPostgres() && !HayPostgres()) GTEST_SKIP() << "PROVEXA_PG no indica un servidor PostgreSQL";
    const Plantilla p = Propia();
    fallasPendientes = 1;
    const CopiaPlantilla fallida = BaseDePrueba::CopiaDe(GetParam(), p);
    EXPECT_FALSE(fallida.base);
    EXPECT_FALSE(fallida.resultado.ok);
    // The caller learns which statement failed, not just that the template is missing.
    EXPECT_TRUE(fallida.resultado.sentenciaFallida.contains(QStringLiteral("NoExiste")))
        << fallida.resultado.sentenciaFallida.toStdString();
    // A half-built template left behind would be copied by the next user as if it were complete.
    EXPECT_FALSE(HayPlantilla(p));

    const auto r = CopiaDePlantilla(p);
    ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
    // The failed build and the good one.
    EXPECT_EQ(construcciones.load(), 2);
    EXPECT_EQ(Valor(*con, QStringLiteral("SELECT a FROM T")).toInt(), marca_);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(PlantillaDePrueba);
