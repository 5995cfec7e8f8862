// The database update at login: when it is offered, the rebuild that keeps the data and writes a
// backup, and the runs that must leave the old database exactly as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base_login.h"
#include "estacion_prueba.h"
#include "core/claves_empresa.h"
#include "core/disco_lleno.h"
#include "core/esquema.h"
#include "platform/programa/carpeta.h"
#include "platform/sql/backup/nombres_actualizacion.h"
#include "platform/sql/backup/reconstruccion_bd.h"
#include "platform/sql/backup/restos_actualizacion.h"
#include "platform/sql/catalogo.h"
#include "platform/sql/errores.h"
#include "shell/actualizacion_bd.h"
#include "platform/sql/procedimientos.h"
#include "shell/siembra_datos.h"
#include "support/recurso_agotado.h"

using namespace provexa;
using namespace provexa::pruebas;
using provexa::sql::ArchivoAvisoActualizacion;
using provexa::sql::ArchivoRespaldo;
using provexa::sql::ClaseRestoActualizacion;
using provexa::sql::NombreBaseSinFecha;
using provexa::sql::NombreCopiaBase;
using provexa::sql::RestoActualizacion;

namespace {

QStringList gBitacoraActualizacion;
void CapturaBitacoraActualizacion(QtMsgType, const QMessageLogContext&, const QString& m) { gBitacoraActualizacion << m; }

// The program log of a block, gathered while it runs.
class BitacoraDeActualizacion {
public:
    BitacoraDeActualizacion() : anterior_(qInstallMessageHandler(CapturaBitacoraActualizacion)) { gBitacoraActualizacion.clear(); }
    ~BitacoraDeActualizacion() { qInstallMessageHandler(anterior_); }
    QString Texto() const { return gBitacoraActualizacion.join(QLatin1Char('\n')); }

private:
    QtMessageHandler anterior_;
};

QString Escribe(const QString& ruta, const QString& texto)
{
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(texto.toUtf8());
    return ruta;
}

// The marker lives in the company database itself: a file of the workstation's folder that its
// OS user may delete or write decides nothing.
TEST(MarcadorActualizacion, CuandoHaceFaltaActualizar)
{
    QTemporaryDir dir;
    sql::Conexion base(sql::DatosConexion::SQLite(dir.filePath(QStringLiteral("muni.db"))));
    ASSERT_TRUE(base.Abre());
    const QString guion = QStringLiteral("CREATE TABLE A (x INT)\nGO\nCREATE  INDEX i ON A (x)\nGO\n");
    // A database made before the marker was kept in it has no marker table at all.
    EXPECT_TRUE(ActualizacionNecesaria(base, guion));
    ASSERT_TRUE(base.Ejecuta(QStringLiteral("CREATE TABLE GEN_MarcaActualizacion (MAC_ID INT NOT NULL PRIMARY KEY, "
                                            "MAC_Huella VARCHAR(64) NOT NULL, MAC_Fecha DATETIME NOT NULL)")));
    struct Caso {
        const char* nombre;
        std::optional<QString> marcador;
        bool necesaria;
    };
    const Caso casos[] = {
        {"sin marcador", std::nullopt, true},
        {"igual", guion, false},
        {"blancos al principio y al final", QStringLiteral("  CREATE TABLE A (x INT)  \nGO\t\n CREATE  INDEX i ON A (x)\nGO\n"), false},
        {"una línea de menos", QStringLiteral("CREATE TABLE A (x INT)\nGO\nCREATE  INDEX i ON A (x)\n"), true},
        {"una línea de más", guion + QStringLiteral("GO\n"), true},
        {"una línea distinta", QStringLiteral("CREATE TABLE A (y INT)\nGO\nCREATE  INDEX i ON A (x)\nGO\n"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(base.Ejecuta(QStringLiteral("DELETE FROM GEN_MarcaActualizacion")));
        if (c.marcador) { ASSERT_TRUE(EscribeMarcadorActualizacion(base, *c.marcador)); }
        EXPECT_EQ(ActualizacionNecesaria(base, guion), c.necesaria);
    }
    // Written again, it is replaced whole: one row.
    ASSERT_TRUE(EscribeMarcadorActualizacion(base, guion));
    ASSERT_TRUE(EscribeMarcadorActualizacion(base, guion));
    EXPECT_FALSE(ActualizacionNecesaria(base, guion));
    const sql::RecordsetRef filas = base.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_MarcaActualizacion"));
    ASSERT_TRUE(filas);
    EXPECT_EQ(filas->Campo(0).toInt(), 1);
}

TEST(MarcadorActualizacion, EnUnDiscoLlenoQuedaElMarcadorAnterior)
{
    QTemporaryDir dir;
    sql::Conexion base(sql::DatosConexion::SQLite(dir.filePath(QStringLiteral("muni.db"))));
    ASSERT_TRUE(base.Abre());
    ASSERT_TRUE(base.Ejecuta(QStringLiteral("CREATE TABLE GEN_MarcaActualizacion (MAC_ID INT NOT NULL PRIMARY KEY, "
                                            "MAC_Huella VARCHAR(64) NOT NULL, MAC_Fecha DATETIME NOT NULL)")));
    const QString anterior = QStringLiteral("CREATE TABLE A (x INT)\nGO\n");
    const QString guion = anterior + QStringLiteral("CREATE TABLE B (x INT)\nGO\n");
    ASSERT_TRUE(EscribeMarcadorActualizacion(base, anterior));
    ASSERT_TRUE(AgotaRecursoAlEscribir(base, QStringLiteral("GEN_MarcaActualizacion"), QStringLiteral("53100")));
    EXPECT_FALSE(EscribeMarcadorActualizacion(base, guion));
    // The marker of the script applied before stays, so the update is offered again.
    EXPECT_FALSE(ActualizacionNecesaria(base, anterior));
    EXPECT_TRUE(ActualizacionNecesaria(base, guion));
}

TEST(MarcadorActualizacion, NombresDeCopiaYRespaldo)
{
    const QDateTime momento(QDate(2026, 3, 4), QTime(7, 8, 9));
    EXPECT_EQ(NombreBaseSinFecha(QStringLiteral("Muni#01012020120000")), QStringLiteral("Muni"));
    EXPECT_EQ(NombreBaseSinFecha(QStringLiteral("Muni")), QStringLiteral("Muni"));
    EXPECT_EQ(NombreCopiaBase(QStringLiteral("Muni"), momento), QStringLiteral("muni_04032026_070809"));
    EXPECT_TRUE(NombreBaseValido(NombreCopiaBase(QStringLiteral("Muni"), momento)));
    EXPECT_EQ(ArchivoRespaldo(QStringLiteral("C:\\Respaldos"), QStringLiteral("Muni"), momento),
              QStringLiteral("C:/Respaldos/Muni_04032026_070809.Bak"));

    // Names of up to 63 characters, the longest a company database may have, give copies
    // that fit and stay apart.
    for (const QString& base : {QString(44, QLatin1Char('m')), QStringLiteral("municipio_de_san_pedro_tlaquepaque_2026_ejercicio_fiscal_abc"),
                                QString(63, QLatin1Char('b'))}) {
        SCOPED_TRACE(base.toStdString());
        ASSERT_TRUE(NombreBaseValido(base));
        const QString copia = NombreCopiaBase(base, momento);
        const QString apartada = NombreCopiaBase(base + QStringLiteral("_ant"), momento);
        EXPECT_TRUE(NombreBaseValido(copia)) << copia.toStdString();
        EXPECT_TRUE(NombreBaseValido(apartada)) << apartada.toStdString();
        EXPECT_NE(copia, apartada);
        EXPECT_NE(copia, NombreCopiaBase(base.left(base.size() - 1) + QLatin1Char('z'), momento));
        EXPECT_TRUE(copia.endsWith(QLatin1String("_04032026_070809")));
    }

    for (const char* valido : {"muni", "_x", "Muni_2026", "a23456789012345678901234567890123456789012345678901234567890123"})
        EXPECT_TRUE(NombreBaseValido(QString::fromUtf8(valido))) << valido;
    for (const char* invalido : {"", "2026muni", "muni-2026", "muni\"; DROP DATABASE x; --", "mu ni", "año",
                                 "a234567890123456789012345678901234567890123456789012345678901234"})
        EXPECT_FALSE(NombreBaseValido(QString::fromUtf8(invalido))) << invalido;
}

// What the next login removes must be an update's copy of that very database, never another one.
TEST(RestosActualizacion, SoloLasCopiasDeEsaBaseSonRestos)
{
    const QDateTime m(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QString larga(60, QLatin1Char('b'));
    const QString muni = QStringLiteral("muni");
    struct Caso {
        QString base, nombre;
        RestoActualizacion clase;
    };
    const Caso casos[] = {
        {muni, NombreCopiaBase(muni, m), RestoActualizacion::Copia},
        {QStringLiteral("Muni"), QStringLiteral("muni_04032026_050607"), RestoActualizacion::Copia},
        {muni, NombreCopiaBase(QStringLiteral("muni_ant"), m), RestoActualizacion::Apartada},
        {larga, NombreCopiaBase(larga, m), RestoActualizacion::Copia},
        {muni, muni, RestoActualizacion::Ninguno},
        // Another company whose name starts the same, and its copies.
        {muni, QStringLiteral("muni_2_04032026_050607"), RestoActualizacion::Ninguno},
        {QStringLiteral("muni_2"), NombreCopiaBase(muni, m), RestoActualizacion::Ninguno},
        {larga + QLatin1Char('x'), NombreCopiaBase(larga, m), RestoActualizacion::Ninguno},
        // A stamp that is no moment.
        {muni, QStringLiteral("muni_99992026_050607"), RestoActualizacion::Ninguno},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ClaseRestoActualizacion(c.base, c.nombre), c.clase) << c.base.toStdString() << " " << c.nombre.toStdString();
}

class ActualizacionBD : public PruebaLogin {
protected:
    void SetUp() override
    {
        PruebaLogin::SetUp();
        if (IsSkipped()) return;
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_RutaFisicaRespaldo = '") + respaldos.path() +
                QStringLiteral("';"
                               "INSERT INTO GEN_FechaProceso (FPR_FechaProceso, FPR_Motivo, FPR_FechaCambio) "
                               "VALUES ('2026-02-01 00:00:00', 'inicio', '2026-02-01 00:00:00');"
                               "INSERT INTO GEN_FechaProceso (FPR_FechaProceso, FPR_Motivo, FPR_FechaCambio) "
                               "VALUES ('2026-03-01 00:00:00', 'marzo', '2026-03-01 00:00:00')"));
        gNombreComputadora = QStringLiteral("ESTA");
        // The database was brought to an older script.
        ASSERT_TRUE(EscribeMarcadorActualizacion(*con, GuionInstalacion() + QStringLiteral("-- versión anterior\n")));
    }

    // The company database reopened after a run.
    void Reabre()
    {
        con->Cierra();
        ASSERT_TRUE(AbreConexionEmpresa(*empresa, con));
    }
    // Closes this test's own connection and, on a server, waits until the server has ended its
    // session too: closing returns before the server forgets the session, and an update run at
    // once would still count it as another user.
    void CierraYEsperaSesion()
    {
        con->Cierra();
        if (!EsPostgres()) return;
        auto admin = ConexionAdministrativaPG();
        ASSERT_TRUE(admin);
        for (int espera = 0; espera < 100; ++espera) {
            const auto rs = admin->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ?"),
                                           {baseEmpresa});
            ASSERT_TRUE(rs);
            if (!rs->EOF_() && rs->Campo(0).toLongLong() == 0) return;
            QThread::msleep(50);
        }
        FAIL() << "the server still lists a session on " << baseEmpresa.toStdString();
    }
    QStringList Respaldos() const { return QDir(respaldos.path()).entryList(QDir::Files); }
    // Databases or files other than the company's own.
    QStringList Sobrantes()
    {
        if (!EsPostgres())
            return QDir(carpeta.path()).entryList(QDir::Files).filter(QRegularExpression(QStringLiteral("^(?!muni\\.db)")));
        auto admin = ConexionAdministrativaPG();
        const auto rs = admin->Ejecuta(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ?"),
                                       {baseEmpresa + QStringLiteral("_%")});
        QStringList r;
        for (; rs && !rs->EOF_(); rs->MoveNext()) r << rs->Campo(0).toString();
        return r;
    }

    // Another workstation, as a program of its own: saves a process date into the company
    // database with the engine's own client (sqlite3 waits at most `esperaMs` for the file's
    // write lock). True when the row was saved; `salida` holds what the client said.
    bool GrabaDesdeOtroProceso(const QString& motivo, QString& salida, int esperaMs = 300)
    {
        const QString inserta = QStringLiteral("INSERT INTO GEN_FechaProceso (FPR_FechaProceso, FPR_Motivo, FPR_FechaCambio) "
                                               "VALUES ('2026-05-01 00:00:00', '%1', '2026-05-01 00:00:00');")
                                    .arg(motivo);
        const sql::DatosConexion d = DatosConexionEmpresa(*empresa);
        QProcess p;
        if (EsPostgres()) {
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            if (!d.contrasena.isEmpty()) entorno.insert(QStringLiteral("PGPASSWORD"), d.contrasena);
            p.setProcessEnvironment(entorno);
            QStringList args{QStringLiteral("-X"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                             QStringLiteral("-p"), QString::number(d.puerto), QStringLiteral("-d"), d.base,
                             QStringLiteral("-c"), inserta};
            if (!d.servidor.isEmpty()) args << QStringLiteral("-h") << d.servidor;
            if (!d.usuario.isEmpty()) args << QStringLiteral("-U") << d.usuario;
            p.start(QStringLiteral("psql"), args);
        } else {
            p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), QStringLiteral("-cmd"),
                                                QStringLiteral(".timeout %1").arg(esperaMs), d.archivo, inserta});
        }
        if (!p.waitForFinished(60000)) {
            ADD_FAILURE() << "the other workstation's client did not end";
            p.kill();
            p.waitForFinished();
            return false;
        }
        salida = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir respaldos;
};

TEST_P(ActualizacionBD, UnGuionNuevoReconstruyeLaEmpresaConSusDatosYUnRespaldo)
{
    // A backup an earlier run was writing when it died, and a file of the user's own beside it.
    const QString base = NombreBaseSinFecha(empresa->NombreBD.trimmed());
    const QString cortado = QDir(respaldos.path()).filePath(QStringLiteral(".%1_01022026_101010.Bak.k3x9").arg(base));
    const QString ajeno = QDir(respaldos.path()).filePath(QStringLiteral(".%1_notas.Bak.k3x9").arg(base));
    Escribe(cortado, QStringLiteral("a medias"));
    Escribe(ajeno, QStringLiteral("notas"));
    Ejecuta(QStringLiteral("INSERT INTO AU_Usuario_Hostname (Usuario_ID, HostName, UltimaActividad) "
                           "VALUES (1, 'ESTA', '2020-01-01 00:00:00'), (2, 'VIEJA', '2020-01-01 00:00:00')"));
    CierraYEsperaSesion();  // nobody else uses the database
    dialogos->respuestas = {Respuesta::Si};
    int ultimo = -1;
    bool iniciado = false;

    const auto r = PasoActualizacion(*empresa, [&](int p, const QString&) { ultimo = p; }, [&] { iniciado = true; });

    ASSERT_EQ(r, ResultadoActualizacion::Ejecutada) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(dialogos->mostrados.size(), 1u) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogos->mostrados[0].texto,
              QStringLiteral("Se detectaron cambios en la base de datos de Municipio de prueba.\r\n¿Desea llevar a cabo la "
                             "actualización?"));
    EXPECT_EQ(dialogos->mostrados[0].botones, Botones::SiNoCancelar);
    EXPECT_TRUE(iniciado);
    EXPECT_EQ(ultimo, 100);
    EXPECT_FALSE(ActualizacionNecesaria(*empresa, GuionInstalacion()));
    EXPECT_TRUE(Sobrantes().isEmpty()) << Sobrantes().join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(QFile::exists(cortado));
    EXPECT_TRUE(QFile::remove(ajeno));
    const QStringList respaldo = Respaldos();
    ASSERT_EQ(respaldo.size(), 1);
    EXPECT_TRUE(respaldo[0].endsWith(QLatin1String(".Bak")));
    EXPECT_GT(QFileInfo(QDir(respaldos.path()).filePath(respaldo[0])).size(), 0);

    Reabre();
    // The data came across, every area's seed is in, and numbering goes on after the copied keys.
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMP_Nombre FROM GEN_Empresa WHERE EMP_Clave = 1")).toString(),
              QStringLiteral("Municipio de prueba"));
    EXPECT_EQ(Cuenta(QStringLiteral("AU_Usuario")), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario_Nombre FROM AU_Usuario WHERE Usuario_ID = 3")).toString(),
              QStringLiteral("Pedro"));
    EXPECT_EQ(Cuenta(QStringLiteral("GEN_FechaProceso")), 2);
    EXPECT_EQ(Cuenta(QStringLiteral("INV_Clasificacion")), 6);
    // The tables come from the script with their storage options.
    EXPECT_EQ(OpcionesTabla(*con, QStringLiteral("INV_Existencias")),
              std::optional<QString>(EsPostgres() ? QStringLiteral("fillfactor=60") : QString()));
    Ejecuta(QStringLiteral("INSERT INTO GEN_FechaProceso (FPR_FechaProceso, FPR_Motivo, FPR_FechaCambio) "
                           "VALUES ('2026-04-01 00:00:00', 'abril', '2026-04-01 00:00:00')"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(FPR_ID) FROM GEN_FechaProceso")).toInt(), 3);
    // Only this workstation's session row is left.
    EXPECT_EQ(Cuenta(QStringLiteral("AU_Usuario_Hostname")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT HostName FROM AU_Usuario_Hostname")).toString(), QStringLiteral("ESTA"));
    // The next login is not asked again.
    dialogos->Limpia();
    EXPECT_EQ(PasoActualizacion(*empresa), ResultadoActualizacion::SinCambios);
    EXPECT_TRUE(dialogos->mostrados.empty());
}

// A database of an earlier version has no log of its passwords: the update makes it, and the
// passwords the company already kept come across, still opening what they opened.
TEST_P(ActualizacionBD, LasClavesDeLaEmpresaPasanYSuBitacoraSeCreaAlActualizar)
{
    ASSERT_TRUE(GuardaClaveEmpresa(*con, QStringLiteral("Autorizacion/PrefijoDireccion"), QStringLiteral("JEFATURA"),
                                   accion_clave::kFijada, 1));
    Ejecuta(QStringLiteral("DROP TABLE GEN_BitacoraClaves"));
    CierraYEsperaSesion();
    dialogos->respuestas = {Respuesta::Si};
    ASSERT_EQ(PasoActualizacion(*empresa), ResultadoActualizacion::Ejecutada)
        << dialogos->Textos().join(QLatin1Char('|')).toStdString();

    Reabre();
    EXPECT_TRUE(VerificaClaveEmpresa(*con, QStringLiteral("Autorizacion/PrefijoDireccion"), QStringLiteral("JEFATURA")));
    EXPECT_EQ(Cuenta(QStringLiteral("GEN_BitacoraClaves")), 0);
    ASSERT_TRUE(GuardaClaveEmpresa(*con, QStringLiteral("Autorizacion/PrefijoDireccion"), QStringLiteral("CONTRALORIA"),
                                   accion_clave::kCambiada, 1));
    EXPECT_EQ(Cuenta(QStringLiteral("GEN_BitacoraClaves")), 1);
}

// A database of an earlier version keeps no balances of its commitment ledger's groups: the
// update takes them from the ledger's rows, so the next document's rows continue its groups.
TEST_P(ActualizacionBD, LosSaldosDelLibroDeCompromisosSeTomanDelLibroAlActualizar)
{
    Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                           "QPC_Comprometido, QPC_Liquidado) VALUES ('5101 01', '01', '211', 1, 300, 0), "
                           "('5101 01', '01', '211', 2, 0, 120.25), ('5101 02', '', '', 7, 40, 0)"));
    Ejecuta(QStringLiteral("DROP TABLE COM_VDReporteSolicPagoSaldo"));
    CierraYEsperaSesion();
    const ResultadoRebuild r = ReconstruyeBaseDatos(*empresa, GuionInstalacion());
    ASSERT_EQ(r.estado, EstadoActualizacion::Ejecutada) << r.textoErrores.toStdString();
    Reabre();
    QStringList saldos;
    const auto rs = con->Ejecuta(QStringLiteral("SELECT QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Ultimo, "
                                                "CAST(QPC_Saldo * 100 AS INT), CAST(QPC_Acumulado * 100 AS INT) "
                                                "FROM COM_VDReporteSolicPagoSaldo ORDER BY QPC_Cuenta"));
    for (; rs && !rs->EOF_(); rs->MoveNext()) {
        QStringList f;
        for (int i = 0; i < 6; ++i) f << rs->Campo(i).toString();
        saldos << f.join(QLatin1Char('|'));
    }
    EXPECT_EQ(saldos, QStringList({QStringLiteral("5101 01|01|211|2|17975|12025"), QStringLiteral("5101 02|||7|4000|0")}));
}

// A database of an earlier version has no index of the receipts by their order: the update gives
// it one, with the receipts as they were.
TEST_P(ActualizacionBD, LasEntradasGananSuIndicePorOrdenAlActualizar)
{
    Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, COC_Folio) VALUES "
                           "(1, 1, 7, 100)"));
    Ejecuta(QStringLiteral("DROP INDEX IX_INV_CuerpoEntradaCompra_Orden"));
    CierraYEsperaSesion();
    const ResultadoRebuild r = ReconstruyeBaseDatos(*empresa, GuionInstalacion());
    ASSERT_EQ(r.estado, EstadoActualizacion::Ejecutada) << r.textoErrores.toStdString();
    Reabre();
    bool hay = false;
    ASSERT_TRUE(sql::ExisteIndice(*con, QStringLiteral("IX_INV_CuerpoEntradaCompra_Orden"), hay));
    EXPECT_TRUE(hay);
    const auto rs = con->Ejecuta(QStringLiteral("SELECT CEC_Folio FROM INV_CuerpoEntradaCompra WHERE COC_Folio = 100"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toInt(), 7);
}

// A database of an earlier version has no index of the requisitions by company and folio, nor
// by warehouse: the update gives it both, with the requisitions as they were.
TEST_P(ActualizacionBD, LasRequisicionesGananSusIndicesDeFolioAlActualizar)
{
    Ejecuta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) VALUES (2, 'NORTE', 1, 1)"));
    Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave) VALUES "
                           "(1, 1, 7, 2)"));
    const QString indices[] = {QStringLiteral("IX_INV_CuerpoRequisicion_Folio"),
                               QStringLiteral("IX_INV_CuerpoRequisicion_Almacen")};
    for (const QString& i : indices) Ejecuta(QStringLiteral("DROP INDEX ") + i);
    CierraYEsperaSesion();
    const ResultadoRebuild r = ReconstruyeBaseDatos(*empresa, GuionInstalacion());
    ASSERT_EQ(r.estado, EstadoActualizacion::Ejecutada) << r.textoErrores.toStdString();
    Reabre();
    for (const QString& i : indices) {
        bool hay = false;
        ASSERT_TRUE(sql::ExisteIndice(*con, i, hay));
        EXPECT_TRUE(hay) << i.toStdString();
    }
    const auto rs = con->Ejecuta(QStringLiteral("SELECT CRQ_Folio FROM INV_CuerpoRequisicion WHERE ALM_Clave = 2"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toInt(), 7);
}

TEST_P(ActualizacionBD, LosImportesPasanExactosALaBaseReconstruida)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion, TII_Porcentaje) "
                           "VALUES (91, 'Grande', 12345678901234.5678), (92, 'Centavos', 0.0001), (93, 'Negativo', -99999999.9999)"));
    const auto importes = [this] {
        QStringList r;
        const auto rs = con->Ejecuta(
            QStringLiteral("SELECT CAST(TII_Porcentaje AS TEXT) FROM GEN_TipoImpuesto WHERE TII_Clave > 90 ORDER BY TII_Clave"));
        for (; rs && !rs->EOF_(); rs->MoveNext()) r << rs->Campo(0).toString();
        return r;
    };
    const QStringList antes = importes();
    ASSERT_EQ(antes.size(), 3);
    if (EsPostgres()) { EXPECT_EQ(antes[0], QStringLiteral("12345678901234.5678")); }
    CierraYEsperaSesion();

    const ResultadoRebuild r = ReconstruyeBaseDatos(*empresa, GuionInstalacion());

    ASSERT_EQ(r.estado, EstadoActualizacion::Ejecutada) << r.textoErrores.toStdString();
    Reabre();
    EXPECT_EQ(importes(), antes);
}

TEST_P(ActualizacionBD, LosNumerosInternosRepetidosDeUnaBaseAnteriorSeRenumeranAlCopiarla)
{
    // A database made before a product's internal number was unique: 1 and 5 repeat.
    ASSERT_TRUE(SiembraDatosDelSistema(*con));
    Ejecuta(QStringLiteral("DROP INDEX GEN_Producto_Clave"));
    const std::pair<const char*, int> antes[] = {{"000002", 1}, {"000003", 5}, {"000004", 1}, {"000005", 5}, {"000006", 0}};
    for (const auto& [codigo, clave] : antes)
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Clave, PRD_Descripcion, "
                                                    "TIP_Clave, TII_Clave, PRD_UnidadCompra, PRD_UnidadVenta, TIM_Clave, "
                                                    "LIN_Clave, SLI_Clave) VALUES (?, ?, 'P', 0, 0, 0, 0, 0, 1, 1)"),
                                     {QString::fromLatin1(codigo), clave}),
                  1)
            << codigo;
    CierraYEsperaSesion();

    const ResultadoRebuild r = ReconstruyeBaseDatos(*empresa, GuionInstalacion());

    ASSERT_EQ(r.estado, EstadoActualizacion::Ejecutada) << r.textoErrores.toStdString();
    Reabre();
    // The first holder of each number keeps it; each repeat, in code order, takes the next one
    // after the highest; 0 stays "none".
    const std::pair<const char*, int> despues[] = {{"0", 0},      {"000001", 1}, {"000002", 6}, {"000003", 5},
                                                  {"000004", 7}, {"000005", 8}, {"000006", 0}};
    for (const auto& [codigo, clave] : despues)
        EXPECT_EQ(Valor(QStringLiteral("SELECT PRD_Clave FROM GEN_Producto WHERE PRD_Codigo = ?"), {QString::fromLatin1(codigo)})
                      .toInt(),
                  clave)
            << codigo;
    EXPECT_EQ(Cuenta(QStringLiteral("GEN_Producto")), 7);
    // The rebuilt database has the index again.
    EXPECT_LT(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Producto SET PRD_Clave = 1 WHERE PRD_Codigo = '000002'")), 0);
}

TEST_P(ActualizacionBD, DosMonedasBaseDeUnaBaseAnteriorQuedanEnUna)
{
    // A database made before the base currency was guarded: 2 and 3 are both marked.
    ASSERT_TRUE(SiembraDatosDelSistema(*con));
    Ejecuta(QStringLiteral("DROP INDEX GEN_TipoMoneda_Base"));
    Ejecuta(QStringLiteral("UPDATE GEN_TipoMoneda SET TIM_Activo = 0"));
    for (int clave : {3, 2, 4})
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion, TIM_Activo) "
                                                    "VALUES (?, 'M', ?)"),
                                     {clave, clave == 4 ? 0 : 1}),
                  1);
    CierraYEsperaSesion();

    const ResultadoRebuild r = ReconstruyeBaseDatos(*empresa, GuionInstalacion());

    ASSERT_EQ(r.estado, EstadoActualizacion::Ejecutada) << r.textoErrores.toStdString();
    Reabre();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_TipoMoneda WHERE TIM_Activo = 1")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT TIM_Clave FROM GEN_TipoMoneda WHERE TIM_Activo = 1")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_TipoMoneda WHERE TIM_Clave IN (2, 3, 4)")).toInt(), 3);
}

TEST_P(ActualizacionBD, UnLoteQueFallaDejaLaBaseAnteriorIntactaYRegistrada)
{
    CierraYEsperaSesion();
    const QString guion = GuionInstalacion() + QStringLiteral("CREATE TABLE GEN_Rota (x INT,, y INT)\nGO\n");

    const ResultadoRebuild r = ReconstruyeBaseDatos(*empresa, guion);

    EXPECT_EQ(r.estado, EstadoActualizacion::Fallida);
    ASSERT_FALSE(r.bitacora.isEmpty());
    EXPECT_TRUE(QFileInfo(r.bitacora).fileName().startsWith(QLatin1String("ActErrLog_")));
    QFile f(r.bitacora);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("ERRORES EN LA ACTUALIZACIÓN\r\n\r\n"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("GEN_Rota")));
    QFile::remove(r.bitacora);
    EXPECT_TRUE(Sobrantes().isEmpty()) << Sobrantes().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(ActualizacionNecesaria(*empresa, guion));

    Reabre();
    EXPECT_EQ(Cuenta(QStringLiteral("AU_Usuario")), 3);
    EXPECT_EQ(Cuenta(QStringLiteral("GEN_FechaProceso")), 2);
    EXPECT_EQ(Cuenta(QStringLiteral("INV_Clasificacion")), 0);  // nothing of the new run
}

TEST_P(ActualizacionBD, UnaBitacoraQueNoCabeEnElDiscoNoSeDaPorEscrita)
{
    CierraYEsperaSesion();
    const QString guion = GuionInstalacion() + QStringLiteral("CREATE TABLE GEN_Rota (x INT,, y INT)\nGO\n");
    // The program folder (the error log's) is full; the database and its backups are elsewhere.
    CarpetaLlena disco;
    const QByteArray carpetaAnterior = qgetenv("PROVEXA_DIR");
    qputenv("PROVEXA_DIR", QFile::encodeName(disco.Ruta()));
    disco.Limita(0, 1);
    const ResultadoRebuild r = ReconstruyeBaseDatos(*empresa, guion);
    disco.Libera();
    qputenv("PROVEXA_DIR", carpetaAnterior);

    EXPECT_EQ(r.estado, EstadoActualizacion::Fallida);
    EXPECT_TRUE(r.bitacora.isEmpty()) << r.bitacora.toStdString();
    EXPECT_TRUE(r.textoErrores.contains(QLatin1String("GEN_Rota")));
    EXPECT_TRUE(QDir(disco.Ruta()).entryList({QStringLiteral("ActErrLog_*")}, QDir::Files).isEmpty());
}

// Ana works at CAJA-2 (a connection of its own, its session started): the update names her,
// asks CAJA-2 to leave, CAJA-2's next sign of life ends its session with a notice, and then the
// update runs.
TEST_P(ActualizacionBD, OtraEstacionConectadaImpideLaActualizacionLaNombraYSeLePideSalir)
{
    CierraYEsperaSesion();
    const sql::ConexionRef caja = ConexionDeEstacion(con->datos(), QStringLiteral("CAJA-2"));
    ASSERT_TRUE(caja);
    ASSERT_TRUE(sql::EjecutaProcedimiento(*caja, QStringLiteral("AU_IniciaSesion"), {2, QStringLiteral("CAJA-2")}));
    const auto rs = caja->Ejecuta(QStringLiteral("SELECT InicioSesion FROM AU_Usuario_Hostname WHERE HostName = 'CAJA-2'"));
    ASSERT_TRUE(rs && !rs->EOF_());
    const QDateTime inicio = rs->Campo(0).toDateTime();
    ASSERT_TRUE(inicio.isValid());
    dialogos->respuestas = {Respuesta::Si, Respuesta::Si};

    EXPECT_EQ(PasoActualizacion(*empresa), ResultadoActualizacion::Rechazada);

    ASSERT_EQ(dialogos->mostrados.size(), 3u) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    const MensajeCaja& rechazo = dialogos->mostrados[1];
    EXPECT_EQ(rechazo.titulo, QStringLiteral("ACTUALIZACIÓN DE LA BASE DE DATOS"));
    EXPECT_TRUE(rechazo.texto.startsWith(textos::kUsuariosConectados)) << rechazo.texto.toStdString();
    const QString ana = QStringLiteral("Ana en la estación CAJA-2, desde el ") + inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    EXPECT_TRUE(rechazo.texto.contains(ana)) << rechazo.texto.toStdString();
    // Only CAJA-2 is named: its connection is the session's, not another client's.
    EXPECT_EQ(rechazo.texto.count(QStringLiteral("desde el")), 1) << rechazo.texto.toStdString();
    EXPECT_EQ(rechazo.botones, Botones::SiNo);
    EXPECT_EQ(dialogos->mostrados[2].texto, textos::kSalidaPedidaEnviada);
    EXPECT_TRUE(Sobrantes().isEmpty());
    EXPECT_TRUE(Respaldos().isEmpty());
    EXPECT_TRUE(ActualizacionNecesaria(*empresa, GuionInstalacion()));

    // CAJA-2's next beat: its main window closes (the session ends as a user's close ends it)
    // and its user is told why.
    {
        const auto conexionPropia = gConexion;
        const QString estacionPropia = gNombreComputadora;
        const auto descargaPropia = gDescargaVentanaPrincipal;
        gConexion = caja;
        gNombreComputadora = QStringLiteral("CAJA-2");
        gUsuarioID = 2;
        int cierres = 0;
        // As the main window's close does: the session row goes, and every connection with it.
        gDescargaVentanaPrincipal = [&] {
            ++cierres;
            sql::EjecutaProcedimiento(*caja, QStringLiteral("AU_CierraSesion"), {2});
            CierraConexionesSesion();
        };
        dialogos->Limpia();
        LatidoSesion latido;
        latido.Late();
        gDescargaVentanaPrincipal = descargaPropia;
        gConexion = conexionPropia;
        gNombreComputadora = estacionPropia;
        gUsuarioID = 0;
        EXPECT_EQ(cierres, 1);
        EXPECT_EQ(dialogos->Textos(), QStringList{textos::kSalidaPedida});
        EXPECT_FALSE(caja->EstaAbierta());
    }
    caja->Cierra();
    // Another workstation's program quit; the server may take a moment to forget its session.
    if (EsPostgres()) {
        auto admin = ConexionAdministrativaPG();
        for (int espera = 0; espera < 100; ++espera) {
            const auto rs = admin->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ?"), {baseEmpresa});
            if (rs && !rs->EOF_() && rs->Campo(0).toLongLong() == 0) break;
            QThread::msleep(50);
        }
    }
    dialogos->Limpia();
    dialogos->respuestas = {Respuesta::Si};
    EXPECT_EQ(PasoActualizacion(*empresa), ResultadoActualizacion::Ejecutada) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
}

// The workstation's program died a moment ago: its sign of life is fresh, but the server has
// ended its connection, so it no longer holds the update back.
TEST_P(ActualizacionBD, UnaEstacionSinConexionEnElServidorYaNoLaImpide)
{
    if (!EsPostgres()) GTEST_SKIP() << "an embedded database has only the sign of life to go by";
    Ejecuta(QStringLiteral("INSERT INTO AU_Usuario_Hostname (Usuario_ID, HostName, UltimaActividad) VALUES (2, 'CAJA-2', GETDATE())"));
    CierraYEsperaSesion();
    dialogos->respuestas = {Respuesta::Si};
    EXPECT_EQ(PasoActualizacion(*empresa), ResultadoActualizacion::Ejecutada) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
}

// A workstation whose session ended but whose program still holds the embedded file open (an
// earlier release back at its login screen, a client program): the update finds it before it
// copies anything, says so, and runs once the file is let go.
TEST_P(ActualizacionBD, UnArchivoAbiertoSinSesionSeDiceAntesDeCopiar)
{
    if (EsPostgres()) GTEST_SKIP() << "the server names such a connection by its login";
    dialogos->respuestas = {Respuesta::Si};
    EXPECT_EQ(PasoActualizacion(*empresa), ResultadoActualizacion::Rechazada);
    ASSERT_EQ(dialogos->mostrados.size(), 2u) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogos->mostrados[1].texto.startsWith(textos::kUsuariosConectados));
    EXPECT_TRUE(dialogos->mostrados[1].texto.contains(textos::kArchivoAbierto)) << dialogos->mostrados[1].texto.toStdString();
    EXPECT_TRUE(Sobrantes().isEmpty());
    EXPECT_TRUE(Respaldos().isEmpty());
    EXPECT_TRUE(QDir(CarpetaPrograma()).entryList({QStringLiteral("*.Bak")}, QDir::Files).isEmpty());

    CierraYEsperaSesion();
    dialogos->Limpia();
    dialogos->respuestas = {Respuesta::Si};
    EXPECT_EQ(PasoActualizacion(*empresa), ResultadoActualizacion::Ejecutada) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
}

TEST_P(ActualizacionBD, EnElServidorOtraConexionAbiertaTambienLaImpide)
{
    if (!EsPostgres()) GTEST_SKIP() << "an embedded database knows only the session rows";
    // `con` stays open: another program on the database, without a session row. It is named by
    // its database login, and there is no session to ask to leave.
    dialogos->respuestas = {Respuesta::Si};
    EXPECT_EQ(PasoActualizacion(*empresa), ResultadoActualizacion::Rechazada);
    ASSERT_EQ(dialogos->mostrados.size(), 2u);
    EXPECT_TRUE(dialogos->mostrados[1].texto.contains(QStringLiteral("(usuario de la base de datos %1), desde el ")
                                                          .arg(con->datos().usuario)))
        << dialogos->mostrados[1].texto.toStdString();
    EXPECT_EQ(dialogos->mostrados[1].botones, Botones::Aceptar);
    EXPECT_TRUE(Sobrantes().isEmpty());
    // The database was shut to new connections while the update looked: it is open again.
    ConexionRef otra;
    EXPECT_TRUE(AbreConexionEmpresa(*empresa, otra)) << otra->DescripcionError().toStdString();
    otra->Cierra();
}

TEST_P(ActualizacionBD, UnaBaseQueDejoCerradaUnaActualizacionInterrumpidaSeAbreAlEntrar)
{
    if (!EsPostgres()) GTEST_SKIP() << "an embedded database is not shut: its lock goes with the process";
    CierraYEsperaSesion();
    auto admin = ConexionAdministrativaPG();
    ASSERT_TRUE(admin);
    const auto permite = [&] {
        const auto rs = admin->Ejecuta(QStringLiteral("SELECT datallowconn FROM pg_database WHERE datname = ?"), {baseEmpresa});
        return rs && !rs->EOF_() && rs->Campo(0).toBool();
    };
    ASSERT_GE(admin->EjecutaCambio(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(baseEmpresa)), 0);

    // While an update runs (its session holds the turn), a login is turned away and told why.
    const auto turno = admin->Ejecuta(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"),
                                      {QStringLiteral("provexa-actualizacion:") + baseEmpresa});
    ASSERT_TRUE(turno);
    ConexionRef otra;
    EXPECT_FALSE(AbreConexionEmpresa(*empresa, otra));
    ASSERT_FALSE(otra->Errors().isEmpty());
    EXPECT_EQ(otra->Errors().constFirst().nativo, sql::nativo::kBaseDatosEnActualizacion);
    EXPECT_EQ(ReaccionaFallaConexion(*otra, *empresa), FinPaso::Login);
    EXPECT_EQ(dialogos->Textos(),
              QStringList{textos::kBaseEnActualizacion.arg(empresa->NombreBD.trimmed(), empresa->NombreCorto.trimmed())});
    EXPECT_FALSE(permite());

    // The program that shut it died: nobody holds the turn, and the next login opens it again.
    ASSERT_TRUE(admin->Ejecuta(QStringLiteral("SELECT pg_advisory_unlock(hashtext(?))"),
                               {QStringLiteral("provexa-actualizacion:") + baseEmpresa}));
    EXPECT_TRUE(AbreConexionEmpresa(*empresa, otra)) << otra->DescripcionError().toStdString();
    otra->Cierra();
    EXPECT_TRUE(permite());
}

// A workstation that comes while the update runs (its user said No to the update, or it has
// the older release) must not save anything the rebuilt database would lack.
TEST_P(ActualizacionBD, UnaEstacionQueLlegaDuranteLaActualizacionNoPierdeLoQueGraba)
{
    CierraYEsperaSesion();
    dialogos->respuestas = {Respuesta::Si};
    bool enCopia = false, alFinal = false;
    bool grabadaEnCopia = true, grabadaAlFinal = false;
    QString salidaCopia, salidaFinal;
    FinPaso finLogin = FinPaso::Continua;
    QString descripcionLogin;
    const auto avance = [&](int porcentaje, const QString& etiqueta) {
        if (!enCopia && etiqueta.compare(QLatin1String("GEN_FechaProceso"), Qt::CaseInsensitive) == 0) {
            // Between two tables of the copy: the program's login is turned away, and a save
            // from another program does not get in.
            enCopia = true;
            ConexionRef otra;
            if (!AbreConexionEmpresa(*empresa, otra)) {
                descripcionLogin = otra->DescripcionError();
                finLogin = ReaccionaFallaConexion(*otra, *empresa);
            } else {
                otra->Cierra();
            }
            grabadaEnCopia = GrabaDesdeOtroProceso(QStringLiteral("en la copia"), salidaCopia);
        }
        if (!alFinal && porcentaje == 85) {
            // The rows are copied; the new database is being finished.
            alFinal = true;
            grabadaAlFinal = GrabaDesdeOtroProceso(QStringLiteral("al final"), salidaFinal);
        }
    };

    const ResultadoActualizacion r = PasoActualizacion(*empresa, avance);

    ASSERT_TRUE(enCopia && alFinal);
    EXPECT_EQ(finLogin, FinPaso::Login) << descripcionLogin.toStdString();
    const QString aviso = textos::kBaseEnActualizacion.arg(empresa->NombreBD.trimmed(), empresa->NombreCorto.trimmed());
    EXPECT_TRUE(dialogos->Textos().contains(aviso)) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(grabadaEnCopia) << salidaCopia.toStdString();
    EXPECT_TRUE(Sobrantes().isEmpty()) << Sobrantes().join(QLatin1Char(',')).toStdString();
    if (EsPostgres()) {
        // The server keeps the database shut to the end: the late save is refused by it, the
        // update goes on, and the database is open again afterwards.
        EXPECT_TRUE(salidaCopia.contains(QLatin1String("not currently accepting connections"))) << salidaCopia.toStdString();
        EXPECT_FALSE(grabadaAlFinal) << salidaFinal.toStdString();
        EXPECT_EQ(r, ResultadoActualizacion::Ejecutada);
        Reabre();
        EXPECT_EQ(Cuenta(QStringLiteral("GEN_FechaProceso")), 2);
    } else {
        // The file is write-locked while it is read; a save that gets in once the rows are read
        // keeps the old file: the update says so and is offered again.
        EXPECT_TRUE(salidaCopia.contains(QLatin1String("locked"))) << salidaCopia.toStdString();
        EXPECT_TRUE(grabadaAlFinal) << salidaFinal.toStdString();
        EXPECT_EQ(r, ResultadoActualizacion::Fallida);
        EXPECT_TRUE(ActualizacionNecesaria(*empresa, GuionInstalacion()));
        Reabre();
        EXPECT_EQ(Cuenta(QStringLiteral("GEN_FechaProceso")), 3);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_FechaProceso WHERE FPR_Motivo = 'al final'")).toInt(), 1);
        const QStringList registros = QDir(CarpetaPrograma()).entryList({QStringLiteral("ActErrLog_*")}, QDir::Files);
        ASSERT_FALSE(registros.isEmpty());
        QFile f(QDir(CarpetaPrograma()).filePath(registros.constLast()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(sql::kBaseUsadaDuranteCopia));
        for (const QString& archivo : registros) QFile::remove(QDir(CarpetaPrograma()).filePath(archivo));
    }
}

// The update runs in a process of its own, killed with SIGKILL in the middle of the copy: no
// destructor runs, the system lets its locks go and the server ends its sessions.
TEST_P(ActualizacionBD, LoQueDejaUnaActualizacionMuertaAMediasLoRetiraElSiguienteLogin)
{
    CierraYEsperaSesion();
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        ReconstruyeBaseDatos(*empresa, GuionInstalacion(), [&](int, const QString& etiqueta) {
            if (etiqueta.compare(QLatin1String("GEN_FechaProceso"), Qt::CaseInsensitive) != 0) return;
            const char c = 'x';
            if (::write(tubo[1], &c, 1) != 1) ::_exit(91);
            for (;;) ::pause();
        });
        ::_exit(92);
    }
    ::close(tubo[1]);
    pollfd espera{tubo[0], POLLIN, 0};
    char c = 0;
    const bool enLaCopia = ::poll(&espera, 1, 120000) == 1 && ::read(tubo[0], &c, 1) == 1;
    ::kill(hijo, SIGKILL);
    ::waitpid(hijo, nullptr, 0);
    ::close(tubo[0]);
    ASSERT_TRUE(enLaCopia);
    if (EsPostgres()) {
        // The server ends the dead program's sessions on its own, a moment later.
        auto admin = ConexionAdministrativaPG();
        ASSERT_TRUE(admin);
        bool libres = false;
        for (int intento = 0; intento < 200 && !libres; ++intento) {
            const auto rs = admin->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname LIKE ?"),
                                           {baseEmpresa + QLatin1Char('%')});
            libres = rs && !rs->EOF_() && rs->Campo(0).toLongLong() == 0;
            if (!libres) QThread::msleep(50);
        }
        ASSERT_TRUE(libres);
    }
    const QStringList dejados = Sobrantes();
    ASSERT_FALSE(dejados.isEmpty());
    const QString aviso = ArchivoAvisoActualizacion(carpeta.filePath(QStringLiteral("muni.db")));
    EXPECT_EQ(QFile::exists(aviso), !EsPostgres());

    BitacoraDeActualizacion bitacora;
    const auto r = IniciaSesionEmpresa(QStringLiteral("Ana"), QStringLiteral("ana"), Pasos());

    EXPECT_EQ(r.fin, FinPaso::Continua) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Sobrantes().isEmpty()) << Sobrantes().join(QLatin1Char(',')).toStdString();
    for (const QString& dejado : dejados) EXPECT_TRUE(bitacora.Texto().contains(dejado)) << dejado.toStdString();
    EXPECT_FALSE(QFile::exists(aviso));
    EXPECT_TRUE(bitacora.Texto().contains(QStringLiteral("actualización de la base de datos que no terminó")))
        << bitacora.Texto().toStdString();
    Reabre();
    EXPECT_EQ(Cuenta(QStringLiteral("GEN_FechaProceso")), 2);
}

TEST_P(ActualizacionBD, EnUnDiscoLlenoLaBitacoraDiceQueElDiscoEstaLlenoYQueArchivo)
{
    if (EsPostgres()) GTEST_SKIP() << "the server's disk is not the workstation's to fill";
    CierraYEsperaSesion();
    // The company's folder is on a disk with room for little more than its database (its
    // backup goes to a folder elsewhere).
    const QString base = carpeta.filePath(QStringLiteral("muni.db"));
    CarpetaLlena disco(2 * QFileInfo(base).size() / 1024 + 512);
    if (!disco.EsDiscoLleno()) GTEST_SKIP() << "a disk of its own needs the right to mount one";
    ASSERT_TRUE(QFile::copy(base, disco.Ruta() + QStringLiteral("muni.db")));
    empresa->DataSource = QStringLiteral("sqlite:") + disco.Ruta();
    disco.Limita(8, 0);
    const ResultadoRebuild r = ReconstruyeBaseDatos(*empresa, GuionInstalacion());
    disco.Libera();

    EXPECT_EQ(r.estado, EstadoActualizacion::Fallida);
    ASSERT_FALSE(r.bitacora.isEmpty());
    QFile f(r.bitacora);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    QFile::remove(r.bitacora);
    EXPECT_TRUE(texto.contains(QLatin1String("disco"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(disco.Ruta())) << texto.toStdString();
    // Nothing of the run is left on the full disk.
    QStringList quedan = QDir(disco.Ruta()).entryList(QDir::Files | QDir::Hidden);
    quedan.removeAll(QStringLiteral("relleno"));
    EXPECT_EQ(quedan, QStringList{QStringLiteral("muni.db")});
}

TEST_P(ActualizacionBD, NoYCancelarNoTocanNada)
{
    CierraYEsperaSesion();
    dialogos->respuestas = {Respuesta::No, Respuesta::Cancelar};
    EXPECT_EQ(PasoActualizacion(*empresa), ResultadoActualizacion::Declinada);
    EXPECT_EQ(PasoActualizacion(*empresa), ResultadoActualizacion::Cancelada);
    EXPECT_EQ(dialogos->mostrados.size(), 2u);
    EXPECT_TRUE(Respaldos().isEmpty());
    EXPECT_TRUE(ActualizacionNecesaria(*empresa, GuionInstalacion()));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ActualizacionBD);
