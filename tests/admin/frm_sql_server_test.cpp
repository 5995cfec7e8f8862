// The database maintenance window: the backup (database list, proposed file, file fields, the
// replace question, the missing folder, a full disk, the table list and help), the restore and
// the deletion with the check for connected workstations and this program's own connections.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMap>
#include <QPair>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <memory>

#include "platform/controls/ayuda.h"
#include "accountinglink/base_contable.h"
#include "admin/forms/frm_sql_server.h"
#include "admin/respaldo_bd.h"
#include "core/disco_lleno.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "platform/programa/escritura_archivo.h"
#include "platform/sql/backup/mantenimiento_bd.h"
#include "platform/sql/recordset.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;
namespace tr_ = admin::textos_respaldo;

namespace {

// A file that cannot be opened reads the same as an empty one, so a caller that needs the
// difference has to check for content.
QByteArray LeeArchivoVentanaRespaldo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ReglasRespaldo, NombresPropuestosEtiquetasYTeclas)
{
    // The time is in the afternoon to show the twelve-hour form: 21:05 becomes 0905PM. The ".db"
    // of the database name is dropped and BAK follows without a dot.
    const QDateTime momento(QDate(2026, 5, 7), QTime(21, 5));
    const QString enIngles = admin::NombreRespaldoPropuesto(QStringLiteral("muni.db"), momento, QLocale(QLocale::English));
    EXPECT_EQ(enIngles, QStringLiteral("muni_2026_May_07_0905PMBAK"));
    const QString enEspanol =
        admin::NombreRespaldoPropuesto(QStringLiteral("muni_2026"), momento, QLocale(QLocale::Spanish, QLocale::Mexico));
    // The first 2026 belongs to the database name and the second is the year. The locale's month
    // and afternoon marks may carry dots and spaces, so just the start, the end and the absence of
    // those characters are checked.
    EXPECT_TRUE(enEspanol.startsWith(QStringLiteral("muni_2026_2026_may")));
    EXPECT_TRUE(enEspanol.endsWith(QStringLiteral("BAK")));
    EXPECT_FALSE(enEspanol.contains(QRegularExpression(QStringLiteral("[ .-]")))) << enEspanol.toStdString();
    EXPECT_EQ(admin::RutaRespaldoPropuesta(QStringLiteral("/respaldos"), QStringLiteral("muni"), momento, QLocale(QLocale::English)),
              QStringLiteral("/respaldos/muni_2026_May_07_0905PMBAK"));

    // The label loses the folder and the dot, while the space and the hyphen become underscores.
    // The proposed restore name then drops the final bak in either case, so NOMINABAK gives
    // NOMINA.
    EXPECT_EQ(admin::EtiquetaRespaldo(QStringLiteral("/r/Respaldo Mayo-2018.bak")), QStringLiteral("Respaldo_Mayo_2018bak"));
    EXPECT_EQ(admin::NombreRestauracionPropuesto(QStringLiteral("Respaldo_Mayo_2018bak")), QStringLiteral("Respaldo_Mayo_2018"));
    EXPECT_EQ(admin::NombreRestauracionPropuesto(QStringLiteral("NOMINABAK")), QStringLiteral("NOMINA"));

    // The second argument is the position of the key in the name: a digit is refused as the first
    // character and accepted from position 1 on.
    EXPECT_FALSE(admin::TeclaNombreRestauracion(QLatin1Char('1'), 0));
    EXPECT_TRUE(admin::TeclaNombreRestauracion(QLatin1Char('1'), 1));
    for (const char c : {'a', 'Z', '_'}) EXPECT_TRUE(admin::TeclaNombreRestauracion(QLatin1Char(c), 0)) << c;
    for (const char c : {'-', ';', ' '}) EXPECT_FALSE(admin::TeclaNombreRestauracion(QLatin1Char(c), 3)) << c;
    // A file name's "." is taken, except as the first character.
    EXPECT_TRUE(admin::TeclaNombreRestauracion(QLatin1Char('.'), 3));
    EXPECT_FALSE(admin::TeclaNombreRestauracion(QLatin1Char('.'), 0));
    EXPECT_FALSE(admin::TeclaNombreRestauracion(QChar(0x00F1), 3));  // ñ
}

// Gives each test a small database with three rows in GEN_Guardado and makes it the current one
// through gConexion. The row count serves as the fingerprint of the database: tests add rows and
// later read the count to tell whether a restore or a deletion touched it. With SQLite the base
// fixture's connection is used as it is; with PostgreSQL a separate database is created and
// dropped.
class VentanaRespaldo : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        if (!EsPostgres()) {
            propia = con;
        } else {
            // A database of its own: a dump takes whole databases.
            admin = ConexionAdministrativaPG();
            ASSERT_TRUE(admin);
            // The process number and a random part keep test runs that share one server from
            // colliding on the database name.
            nombre = QStringLiteral("vresp_%1_%2").arg(QCoreApplication::applicationPid()).arg(std::rand() % 100000);
            ASSERT_GE(admin->EjecutaCambio(QStringLiteral("CREATE DATABASE ") + nombre), 0);
            propia = std::make_shared<sql::Conexion>(sql::DatosDeBase(admin->datos(), nombre));
            ASSERT_TRUE(propia->Abre());
        }
        ASSERT_GE(propia->EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Guardado (GUA_Clave INT PRIMARY KEY)")), 0);
        ASSERT_GE(propia->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Guardado VALUES (1), (2), (3)")), 0);
        // What makes it a company database for a restore.
        ASSERT_GE(propia->EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Empresa (EMP_Clave INT)")), 0);
        // The tests replace both global connections, so the previous ones are kept for TearDown.
        anterior = gConexion;
        menuAnterior = gConexionMenu;
        gConexion = propia;
    }
    void TearDown() override
    {
        // The global hooks and the main data control are released first. PostgreSQL refuses to
        // drop a database that still has sessions, so a connection kept there would make the drops
        // below fail.
        admin::InstalaConsultaEstaciones({});
        datos::AdoPrincipal().EstableceConexion(nullptr);
        gConexionMenu = menuAnterior;
        gConexion = anterior;
        if (admin && !nombre.isEmpty()) admin->EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS ") + nombre + QStringLiteral("_n"));
        // With SQLite propia is the base fixture's own connection, which PruebaConMotor::TearDown
        // deals with, so it is not closed here. With PostgreSQL it has to close before its
        // database is dropped.
        if (propia && propia != con) propia->Cierra();
        if (admin && !nombre.isEmpty()) admin->EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS ") + nombre);
        PruebaConMotor::TearDown();
    }
    QString Actual() const { return admin::NombreBaseActual(propia->datos()); }

    DialogosGuionados dialogos;
    sql::ConexionRef propia;
    // Shares its name with the admin namespace. Calls such as admin::NombreBaseActual still
    // compile because the name before "::" is looked up among namespaces and types, not data
    // members. It stays null with SQLite, which TearDown relies on.
    sql::ConexionRef admin;
    sql::ConexionRef anterior;
    sql::ConexionRef menuAnterior;
    QString nombre;
    QTemporaryDir carpeta;
};

TEST_P(VentanaRespaldo, AlAbrirProponeLaBaseActualSuArchivoYSusCampos)
{
    SQLServer f;
    EXPECT_EQ(f.bytAccion, admin::kAccionRespaldar);
    EXPECT_TRUE(f.optRespaldar->isChecked());
    EXPECT_EQ(f.stBaseDeDatos->currentText(), Actual());
    QStringList lista;
    for (int i = 0; i < f.stBaseDeDatos->count(); ++i) lista << f.stBaseDeDatos->itemText(i);
    EXPECT_TRUE(lista.contains(Actual())) << lista.join(',').toStdString();
    // PostgreSQL's own maintenance database must not be offered, as this same list feeds the
    // deletion.
    EXPECT_FALSE(lista.contains(QStringLiteral("postgres")));
    const QString propuesto = f.stDestino->text();
    EXPECT_TRUE(propuesto.endsWith(QStringLiteral("BAK")) && !propuesto.contains(QStringLiteral(".BAK")))
        << propuesto.toStdString();
    // The proposed name starts with the part of the database name before its first dot, so an
    // embedded muni.db would propose muni_ and the date.
    EXPECT_TRUE(QFileInfo(propuesto).fileName().startsWith(Actual().section(QLatin1Char('.'), 0, 0) + QLatin1Char('_')));
    EXPECT_EQ(f.slblRespaldo->text(), QFileInfo(propuesto).fileName());
    EXPECT_TRUE(f.sbRespaldar->isEnabled());
    EXPECT_FALSE(f.stDatos->isEnabled());
    EXPECT_FALSE(f.stBaseDeDatosNueva->isVisibleTo(&f));
    EXPECT_FALSE(f.chkReemplazar->isVisibleTo(&f));
    // An embedded database shows its file and the "-wal" log SQLite keeps beside it. A PostgreSQL
    // database has no such file to name, so both fields stay empty.
    if (EsPostgres()) {
        EXPECT_TRUE(f.stDatos->text().isEmpty());
        EXPECT_TRUE(f.stTransacciones->text().isEmpty());
    } else {
        EXPECT_EQ(f.stDatos->text(), QFileInfo(propia->datos().archivo).absoluteFilePath());
        EXPECT_EQ(f.stTransacciones->text(), f.stDatos->text() + QStringLiteral("-wal"));
    }
    // An emptied file name leaves nothing to back up into.
    f.stDestino->setText(QString());
    EXPECT_FALSE(f.sbRespaldar->isEnabled());

    // The file dialog saves; its choice fills the field and the label.
    QString titulo;
    // Starts as true so that the check below passes just when the window really called the chooser
    // and asked for a file to save.
    bool abre = true;
    // Stands in for the system's file dialog, which would block the test. It records how it was
    // called and returns a name with a space, a hyphen and a dot, so the label's clean-up can be
    // seen.
    f.ElegirArchivo = [&](const QString& t, const QString&, const QString&, bool abrir) -> std::optional<QString> {
        titulo = t;
        abre = abrir;
        return carpeta.filePath(QStringLiteral("Respaldo Mayo-2018.BAK"));
    };
    f.cbExaminar->click();
    EXPECT_FALSE(abre);
    EXPECT_EQ(f.stDestino->text(), carpeta.filePath(QStringLiteral("Respaldo Mayo-2018.BAK")));
    EXPECT_EQ(f.slblRespaldo->text(), QStringLiteral("Respaldo_Mayo_2018BAK"));
    // A new choice of database proposes a file in the folder last chosen.
    f.EligeBaseDatos();
    // Both sides are made absolute, so the comparison is about the folder and not about how its
    // path was written.
    EXPECT_EQ(QFileInfo(f.stDestino->text()).absolutePath(), QFileInfo(carpeta.path()).absoluteFilePath());

    // The restore mode's name takes only what a database name may hold.
    f.optRestaurar->click();
    EXPECT_EQ(f.bytAccion, admin::kAccionRestaurar);
    EXPECT_FALSE(f.stBaseDeDatos->isVisibleTo(&f));
    EXPECT_TRUE(f.chkReemplazar->isVisibleTo(&f));
    // Of these keys the first 9 is refused because a name cannot start with a digit; a, 9, _ and b
    // are taken; the hyphen and the semicolon are refused. That leaves a9_b.
    QTest::keyClicks(f.stBaseDeDatosNueva, QStringLiteral("9a9_b-;"));
    // The ñ goes in as a hand-made key event that carries its text, so the filter is seen to judge
    // the character and not the key code.
    QKeyEvent enie(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x00F1)));
    QApplication::sendEvent(f.stBaseDeDatosNueva, &enie);
    EXPECT_EQ(f.stBaseDeDatosNueva->text(), QStringLiteral("a9_b"));
    f.optEliminar->click();
    EXPECT_TRUE(f.lblPrecaucion->isVisibleTo(&f));
    EXPECT_FALSE(f.stDestino->isVisibleTo(&f));

}

// The options and the database list write their help line when they take the focus.
TEST_P(VentanaRespaldo, LasOpcionesYLaListaDicenSuAyuda)
{
    QString linea;
    // The handler holds linea by reference, so it is removed at the end of the test before linea
    // goes out of scope. The inner block destroys the window while the handler is still in place.
    controles::InstalaLineaAyuda([&linea](const QString& t) { linea = t; });
    {
        SQLServer f;
        f.show();
        QApplication::setActiveWindow(&f);
        // A widget receives focus events only in the active window. Without this wait setFocus()
        // could leave the help line unwritten.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        const std::pair<QWidget*, const char*> casos[] = {
            {f.optRespaldar, "Seleccione esta opción para respaldar bases de datos"},
            {f.optRestaurar, "Seleccione esta opción para restaurar bases de datos desde un respaldo"},
            {f.optEliminar, "Seleccione esta opción para eliminar bases de datos"},
            {f.stBaseDeDatos, "Base de datos a respaldar/restaurar/eliminar"}};
        for (const auto& [control, ayuda] : casos) {
            control->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            EXPECT_EQ(linea, QString::fromUtf8(ayuda)) << control->objectName().toStdString();
        }
        f.close();
    }
    controles::InstalaLineaAyuda({});
}

TEST_P(VentanaRespaldo, RespaldaPreguntaAntesDeReemplazarYDiceCadaFalla)
{
    SQLServer f;
    const QString archivo = carpeta.filePath(QStringLiteral("muni.BAK"));
    const QString exito = QStringLiteral("La base de datos ") + Actual() + QStringLiteral(" fue respaldada satisfactoriamente.");
    f.stDestino->setText(archivo);
    ASSERT_TRUE(f.Respaldar());
    EXPECT_EQ(dialogos.Cuenta(exito), 1);
    const QByteArray primero = LeeArchivoVentanaRespaldo(archivo);
    EXPECT_FALSE(primero.isEmpty());

    // An existing file: No (and Cancel) leave it; Yes replaces it.
    ASSERT_GE(propia->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Guardado VALUES (4)")), 0);
    // A known text replaces the real backup, so a write by a refused attempt would show at once.
    ASSERT_TRUE(GrabaArchivoCompleto(archivo, QByteArrayLiteral("el de ayer")));
    dialogos.Limpia();
    for (Respuesta r : {Respuesta::No, Respuesta::Cancelar}) {
        // Each pass scripts a single answer. The two messages counted after the loop are therefore
        // the two questions, with no further message after No or Cancel.
        dialogos.respuestas = {r};
        EXPECT_FALSE(f.Respaldar());
        EXPECT_EQ(LeeArchivoVentanaRespaldo(archivo), QByteArrayLiteral("el de ayer"));
    }
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Esta carpeta ya contiene un archivo con el nombre\r\n") + archivo +
                                               QStringLiteral(".\r\n\r\n¿Desea reemplazar el archivo existente?"));
    EXPECT_EQ(dialogos.mostrados[0].botones, Botones::SiNoCancelar);
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_TRUE(f.Respaldar());
    EXPECT_NE(LeeArchivoVentanaRespaldo(archivo), QByteArrayLiteral("el de ayer"));

    // A folder that is not there.
    dialogos.Limpia();
    f.stDestino->setText(carpeta.filePath(QStringLiteral("no_existe/muni.BAK")));
    EXPECT_FALSE(f.Respaldar());
    EXPECT_EQ(f.ErrorNumber, 76);
    EXPECT_EQ(dialogos.Textos(), QStringList{tr_::kSinRuta});

    // Nothing chosen, nothing typed.
    dialogos.Limpia();
    f.stDestino->setText(QString());
    // The first call has a database but no file. The second has neither and shows just the
    // database message, so the database is checked before the file and one message is given per
    // attempt.
    EXPECT_FALSE(f.Respaldar());
    f.stBaseDeDatos->setEditText(QString());
    EXPECT_FALSE(f.Respaldar());
    EXPECT_EQ(dialogos.Textos(), (QStringList{tr_::kEspecifiqueArchivo, tr_::kSeleccioneBase}));

    // A full disk: the earlier backup stays and the failure is shown, never the success.
    CarpetaLlena disco;
    const QString lleno = disco.Ruta() + QStringLiteral("muni.BAK");
    ASSERT_TRUE(GrabaArchivoCompleto(lleno, QByteArrayLiteral("respaldo anterior")));
    ASSERT_GE(propia->EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Relleno (REL_Texto VARCHAR(4000))")), 0);
    // Random bytes hardly compress, so the backup cannot shrink to a size that still fits. Each
    // row holds 1500 bytes as 3000 hexadecimal characters, within the column's 4000, and the 80
    // rows together carry 120,000 random bytes.
    for (int i = 0; i < 80; ++i) {
        QByteArray azar(1500, Qt::Uninitialized);
        for (char& c : azar) c = char(QRandomGenerator::global()->bounded(256));
        ASSERT_GE(propia->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Relleno VALUES (?)"), {QString::fromLatin1(azar.toHex())}), 0);
    }
    f.stBaseDeDatos->setEditText(Actual());
    f.stDestino->setText(lleno);
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    // The limit starts after the earlier backup and the filling rows are written, so it can hit
    // just the new backup. It is lifted before the file is read again.
    disco.Limita(2, 8192);
    EXPECT_FALSE(f.Respaldar());
    disco.Libera();
    EXPECT_EQ(LeeArchivoVentanaRespaldo(lleno), QByteArrayLiteral("respaldo anterior"));
    // The first message is the replace question, answered Yes, and the second is the failure. The
    // window keeps the shown text in ErrorDescription as well.
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[1].texto, f.ErrorDescription);
    EXPECT_EQ(f.ErrorDescription, QStringLiteral("No se pudo hacer el respaldo de la base de datos ") + Actual() +
                                      QStringLiteral(" en ") + lleno +
                                      QStringLiteral(".\r\nEl archivo que ya tenía ese nombre quedó como estaba."));
    EXPECT_EQ(dialogos.Cuenta(exito), 0);
}

TEST_P(VentanaRespaldo, PorTablaListaLasTablasYSoloAvisa)
{
    SQLServer f;
    f.tabAcciones->setCurrentIndex(1);
    QStringList tablas;
    // Column 1 holds the table name and column 0 the check box. Names are compared without case
    // because the engines do not store the case of unquoted names alike.
    for (int i = 0; i < f.fg->rowCount(); ++i) tablas << f.fg->item(i, 1)->text();
    EXPECT_TRUE(tablas.contains(QStringLiteral("GEN_Guardado"), Qt::CaseInsensitive)) << tablas.join(',').toStdString();
    ASSERT_GT(f.fg->rowCount(), 0);
    EXPECT_FALSE(f.fg->item(0, 1)->flags() & Qt::ItemIsEditable);
    f.sbClearAll->click();
    EXPECT_EQ(f.fg->item(0, 0)->checkState(), Qt::Unchecked);
    f.sbSelectAll->click();
    EXPECT_EQ(f.fg->item(0, 0)->checkState(), Qt::Checked);

    f.stDestino->setText(carpeta.filePath(QStringLiteral("tablas.BAK")));
    // Table mode ends in a notice: the call returns false and no file appears, even with a
    // destination given.
    EXPECT_FALSE(f.Respaldar());
    EXPECT_EQ(dialogos.Textos(), QStringList{tr_::kPorTablaRespaldo});
    EXPECT_FALSE(QFile::exists(carpeta.filePath(QStringLiteral("tablas.BAK"))));

    dialogos.Limpia();
    f.MuestraAyudaVentana();
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Ayuda acerca de Respaldar/Restaurar/Eliminar base de datos"));
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("1. Seleccione la acción que desea hacer")));
    EXPECT_TRUE(dialogos.mostrados[0].texto.contains(QString(46, QLatin1Char(' ')) + QStringLiteral("RESPALDAR\r\n\r\na. ")));
}

// The program log's lines while it lives.
class LogVentanaRespaldo {
public:
    // Replaces the message handler of the whole process, so the destructor has to put the previous
    // one back. While it lives, messages are collected and not passed on.
    LogVentanaRespaldo() { anterior_ = qInstallMessageHandler(&LogVentanaRespaldo::Recoge); }
    ~LogVentanaRespaldo() { qInstallMessageHandler(anterior_); }
    static QStringList& Lineas()
    {
        // The list is static and survives the object, so lines of an earlier test remain in it.
        // Tests that count lines clear it first.
        static QStringList lineas;
        return lineas;
    }

private:
    // Qt takes a plain function pointer as handler, which is why this is static and writes to the
    // shared list.
    static void Recoge(QtMsgType, const QMessageLogContext&, const QString& texto) { Lineas() << texto; }
    QtMessageHandler anterior_ = nullptr;
};

long long FilasGuardadas(sql::Conexion& c)
{
    const sql::RecordsetRef rs = c.Ejecuta(QStringLiteral("SELECT COUNT(*) AS n FROM GEN_Guardado"));
    // A failed query gives -1, which keeps it apart from an empty table's 0.
    return rs && !rs->EOF_() ? rs->Campo(QStringLiteral("n")).toLongLong() : -1;
}

// Adds what the restore and deletion tests share: a backup that differs by one row from the live
// database, a second database name for the engine in use, and a row count taken over a connection
// of its own. With these, 3 rows mean restored, 4 mean untouched and -1 means the database is not
// there.
class VentanaRestauracion : public VentanaRespaldo {
protected:
    long long Filas(const QString& base)
    {
        sql::Conexion c(sql::DatosDeBase(propia->datos(), base));
        // SQLite creates a missing file when it opens it, so the file is looked for first.
        // Otherwise asking about a deleted database would bring it back as an empty one.
        if (!EsPostgres() && !QFileInfo::exists(c.datos().archivo)) return -1;
        if (!c.Abre()) return -1;
        const long long n = FilasGuardadas(c);
        c.Cierra();
        return n;
    }
    // A backup of the fixture's three rows, after which the database gets a fourth.
    QString Respaldo()
    {
        const QString archivo = carpeta.filePath(QStringLiteral("muni.BAK"));
        QString error;
        // The order matters: the copy is made with 3 rows and the fourth goes in afterwards, so
        // restoring over the live database takes its count from 4 back to 3.
        EXPECT_TRUE(sql::RespaldaBD(propia->datos(), archivo, &error)) << error.toStdString();
        EXPECT_GE(propia->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Guardado VALUES (4)")), 0);
        return archivo;
    }
    // The PostgreSQL name is the fixture's own plus _n, which TearDown drops by that exact name.
    QString Nueva() const { return EsPostgres() ? nombre + QStringLiteral("_n") : QStringLiteral("nueva.db"); }
    QStringList Lista(const SQLServer& f) const
    {
        QStringList l;
        for (int i = 0; i < f.stBaseDeDatos->count(); ++i) l << f.stBaseDeDatos->itemText(i);
        return l;
    }
};

TEST_P(VentanaRestauracion, RestauraConOtroNombreYSobreLaActualReabriendoCadaConexion)
{
    const QString archivo = Respaldo();
    // The menu and the main window's data control hold connections of their own.
    gConexionMenu = std::make_shared<sql::Conexion>(propia->datos());
    ASSERT_TRUE(gConexionMenu->Abre());
    // A separate connection on the same database, handed to the main data control. The restore
    // must close and reopen it along with the other two.
    auto control = std::make_shared<sql::Conexion>(propia->datos());
    ASSERT_TRUE(control->Abre());
    datos::AdoPrincipal().EstableceConexion(control);

    SQLServer f;
    f.optRestaurar->click();
    // The fields are checked in order, each with its message.
    const QString falta = carpeta.filePath(QStringLiteral("falta.BAK"));
    // Each case has one fault and expects one message. The name x;DROP is set as text, which goes
    // round the key filter, so Restaurar() has to check the name itself.
    const struct {
        QString nombre, archivo, mensaje;
    } casos[] = {
        {QStringLiteral("nueva"), falta,
         QStringLiteral("No se ha encontrado el archivo\r\n") + falta + QStringLiteral(".\r\n\r\nFavor de verificar.")},
        {QStringLiteral("1abc"), archivo, tr_::kNombreNumerico},
        {QStringLiteral("9"), archivo, tr_::kNombreNumerico},
        {QStringLiteral("nueva"), QString(), tr_::kEspecifiqueOrigen},
        {QString(), archivo, tr_::kEspecifiqueNombre},
        {QStringLiteral("x;DROP"), archivo, QStringLiteral("Nombre de base de datos no válido: x;DROP")},
    };
    for (const auto& c : casos) {
        dialogos.Limpia();
        f.stBaseDeDatosNueva->setText(c.nombre);
        f.stDestino->setText(c.archivo);
        EXPECT_FALSE(f.Restaurar()) << c.nombre.toStdString();
        EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje}) << c.nombre.toStdString();
    }

    // Under a new name: the backup's rows, and the name joins the list (an embedded one gets the
    // company files' extension).
    dialogos.Limpia();
    // An embedded name is given without extension and must come back as nueva.db, which is what
    // Nueva() returns for SQLite.
    f.stBaseDeDatosNueva->setText(EsPostgres() ? Nueva() : QStringLiteral("nueva"));
    f.stDestino->setText(archivo);
    ASSERT_TRUE(f.Restaurar()) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("La base de datos ") + Nueva() +
                                             QStringLiteral(" fue restaurada satisfactoriamente.")});
    // Three rows, not four: the new database comes from the backup and not from the live one.
    EXPECT_EQ(Filas(Nueva()), 3);
    EXPECT_TRUE(Lista(f).contains(Nueva()));
    // Again, without the box: only the message, nothing changes.
    dialogos.Limpia();
    // The name now exists and the replace box is still off, so the call ends in the message alone,
    // without a question.
    EXPECT_FALSE(f.Restaurar());
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("La base de datos ") + Nueva() +
                                             QStringLiteral(" ya existe en el servidor.\r\nSi desea reemplazarla seleccione "
                                                            "la casilla de verificación\r\n'Reemplazar base de datos "
                                                            "existente' e intente de nuevo.")});

    // Over the current database: No (the default) keeps it; Yes restores it, and every connection
    // of this program is open on it again.
    f.chkReemplazar->setChecked(true);
    f.stBaseDeDatosNueva->setText(Actual());
    dialogos.Limpia();
    // No answer is scripted here, and the unanswered question counts as No. Buttons are numbered
    // from 0, so the default button 1 is No.
    EXPECT_FALSE(f.Restaurar());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("La base de datos ") + Actual() +
                                               QStringLiteral(" será reemplazada por el respaldo. ¿Desea continuar?"));
    EXPECT_EQ(dialogos.mostrados[0].botonPredeterminado, 1);
    EXPECT_EQ(FilasGuardadas(*propia), 4);
    dialogos.respuestas = {Respuesta::Si};
    ASSERT_TRUE(f.Restaurar()) << dialogos.Textos().join('|').toStdString();
    // The same connection object must be open again, not a new one in its place. Code that holds a
    // reference to it goes on working after the restore.
    EXPECT_EQ(gConexion, propia);
    for (const sql::ConexionRef& c : {gConexion, gConexionMenu, control}) {
        EXPECT_TRUE(c->EstaAbierta());
        EXPECT_EQ(FilasGuardadas(*c), 3);
    }
    EXPECT_FALSE(f.pgbProgreso->isVisible());

    // A cut backup and a file that is none are refused naming the file; the database and the
    // connections stay as they were.
    ASSERT_GE(propia->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Guardado VALUES (5)")), 0);
    QByteArray entero = LeeArchivoVentanaRespaldo(archivo);
    const QString cortado = carpeta.filePath(QStringLiteral("cortado.BAK"));
    const QString texto = carpeta.filePath(QStringLiteral("texto.BAK"));
    ASSERT_TRUE(GrabaArchivoCompleto(cortado, entero.left(entero.size() / 2)));
    ASSERT_TRUE(GrabaArchivoCompleto(texto, QByteArrayLiteral("no es respaldo")));
    // Each file is tried over the current database with the replacement confirmed, so the refusal
    // must come from the file's content. The row counts also prove that the connections answer
    // afterwards, and the last pass leaves the texto.BAK error for the final check.
    for (const QString& malo : {cortado, texto}) {
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::Si};
        f.stDestino->setText(malo);
        EXPECT_FALSE(f.Restaurar());
        EXPECT_NE(f.ErrorNumber, 0);
        EXPECT_EQ(dialogos.Cuenta(QStringLiteral("La base de datos ") + Actual() + QStringLiteral(" fue restaurada satisfactoriamente.")), 0);
        for (const sql::ConexionRef& c : {gConexion, gConexionMenu, control}) EXPECT_EQ(FilasGuardadas(*c), 4);
    }
    EXPECT_TRUE(f.ErrorDescription.contains(QStringLiteral("texto.BAK"))) << f.ErrorDescription.toStdString();
}

// Only a backup of a company database takes a company's place: the accounting database (its
// file, or a backup of it), another database's file and another database's dump are refused by
// name, and the company database stays as it was.
TEST_P(VentanaRestauracion, NoRestauraLoQueNoEsRespaldoDeUnaEmpresa)
{
    const QString propio = Respaldo();
    std::vector<QString> bases;  // PostgreSQL: the databases this test makes
    // For SQLite it just names a file, which is created on opening. For PostgreSQL it creates the
    // database and notes it in bases, because TearDown does not know these names.
    const auto baseNueva = [&](const QString& sufijo) {
        if (!EsPostgres()) return sql::DatosConexion::SQLite(carpeta.filePath(sufijo + QStringLiteral(".db")));
        bases.push_back(nombre + QStringLiteral("_") + sufijo);
        EXPECT_GE(admin->EjecutaCambio(QStringLiteral("CREATE DATABASE ") + bases.back()), 0);
        return sql::DatosDeBase(admin->datos(), bases.back());
    };
    // The bare copy or dump behind a backup's head, as a file made by the engine's own tools.
    const auto sinCabecera = [&](const QString& respaldo, const QString& archivo) {
        const QByteArray todo = LeeArchivoVentanaRespaldo(respaldo);
        // The backup's own head ends at its first blank line. Searching for the two line breaks
        // and skipping them leaves the bytes the engine wrote, so the refusal cannot rest on the
        // head alone.
        EXPECT_TRUE(GrabaArchivoCompleto(archivo, todo.mid(todo.indexOf("\n\n") + 2)));
        return archivo;
    };
    const sql::DatosConexion contable = baseNueva(QStringLiteral("contabilidad"));
    {
        sql::Conexion c(contable);
        ASSERT_TRUE(c.Abre());
        ASSERT_TRUE(CreaBaseContable(c).ok);
        c.Cierra();
    }
    const sql::DatosConexion otra = baseNueva(QStringLiteral("otra"));
    {
        sql::Conexion c(otra);
        ASSERT_TRUE(c.Abre());
        // This database has GEN_Guardado but no GEN_Empresa, the table the fixture adds to make a
        // database count as a company's.
        ASSERT_GE(c.EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Guardado (GUA_Clave INT PRIMARY KEY)")), 0);
        c.Cierra();
    }
    const QString respaldoContable = carpeta.filePath(QStringLiteral("contabilidad.BAK"));
    const QString respaldoOtra = carpeta.filePath(QStringLiteral("otra.BAK"));
    QString error;
    ASSERT_TRUE(sql::RespaldaBD(contable, respaldoContable, &error)) << error.toStdString();
    ASSERT_TRUE(sql::RespaldaBD(otra, respaldoOtra, &error)) << error.toStdString();
    // The accounting backup keeps its head and the other one has lost it, so both ways of arriving
    // at a wrong database are covered.
    QStringList archivos{respaldoContable, sinCabecera(respaldoOtra, carpeta.filePath(QStringLiteral("otra.dump")))};
    // The embedded databases' own files, chosen as they are.
    if (!EsPostgres()) archivos << contable.archivo << otra.archivo;
    else archivos << sinCabecera(respaldoContable, carpeta.filePath(QStringLiteral("contabilidad.dump")));

    SQLServer f;
    f.optRestaurar->click();
    f.chkReemplazar->setChecked(true);
    for (const QString& archivo : archivos) {
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::Si};
        f.stBaseDeDatosNueva->setText(Actual());
        f.stDestino->setText(archivo);
        EXPECT_FALSE(f.Restaurar()) << archivo.toStdString();
        // The first message is the replace question, so mid(1) leaves what followed the Yes:
        // exactly one refusal naming the file.
        EXPECT_EQ(dialogos.Textos().mid(1),
                  QStringList{QStringLiteral("El archivo ") + archivo +
                              QStringLiteral(" no es un respaldo de una base de datos de empresa de Provexa.\r\n"
                                             "Ninguna base de datos se modificó.")})
            << archivo.toStdString();
        EXPECT_TRUE(propia->EstaAbierta());
        EXPECT_EQ(FilasGuardadas(*propia), 4) << archivo.toStdString();
    }
    // The company's own backup is taken.
    dialogos.Limpia();
    // The counterpart of the loop: with the same window, name and answer, the right file is
    // accepted and the rows go from 4 to 3. This shows that the refusals came from the files.
    dialogos.respuestas = {Respuesta::Si};
    f.stDestino->setText(propio);
    EXPECT_TRUE(f.Restaurar()) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(FilasGuardadas(*propia), 3);
    for (const QString& b : bases) admin->EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS ") + b);
}

// A damaged backup is told as such, in Spanish and with the file's name; the engine's words go
// to the log.
TEST_P(VentanaRestauracion, UnRespaldoDanadoSeDiceConSuNombreYElDetalleVaALaBitacora)
{
    const QString archivo = Respaldo();
    QByteArray bytes = LeeArchivoVentanaRespaldo(archivo);
    // A single missing byte is the smallest cut, so the damage has to be found by comparing sizes
    // or content and not by an obviously short file.
    bytes.chop(1);
    const QString cortado = carpeta.filePath(QStringLiteral("cortado.BAK"));
    ASSERT_TRUE(GrabaArchivoCompleto(cortado, bytes));
    LogVentanaRespaldo log;
    // Cleared here because the list outlives each log object, and the check below expects exactly
    // one line with the engine's detail.
    LogVentanaRespaldo::Lineas().clear();
    SQLServer f;
    f.optRestaurar->click();
    f.chkReemplazar->setChecked(true);
    f.stBaseDeDatosNueva->setText(Actual());
    f.stDestino->setText(cortado);
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_FALSE(f.Restaurar());
    // The screen text names the file and says that no database changed. The count of 4 at the end
    // confirms that statement.
    EXPECT_EQ(dialogos.Textos().mid(1), QStringList{QStringLiteral("El respaldo ") + cortado +
                                                    QStringLiteral(" está dañado o incompleto.\r\nNinguna base de datos se modificó.")});
    EXPECT_EQ(dialogos.mostrados.back().icono, Icono::Critico);
    EXPECT_EQ(LogVentanaRespaldo::Lineas().filter(QStringLiteral("bytes de datos")).size(), 1)
        << LogVentanaRespaldo::Lineas().join('\n').toStdString();
    EXPECT_EQ(FilasGuardadas(*propia), 4);
}

// The new name is typed key by key: the "." of a file name stays, so an embedded database is
// restored over the very file named; a key a name cannot hold is refused with a note, and a
// name the server cannot take is refused with a message when the restore starts.
TEST_P(VentanaRestauracion, ElNombreConPuntoSeRestauraSobreLaBaseQueNombra)
{
    const QString archivo = Respaldo();
    SQLServer f;
    f.show();
    f.optRestaurar->click();
    f.chkReemplazar->setChecked(true);
    f.stDestino->setText(archivo);
    f.stBaseDeDatosNueva->clear();
    f.stBaseDeDatosNueva->setFocus();
    QTest::keyClicks(f.stBaseDeDatosNueva, QStringLiteral("-"));
    EXPECT_TRUE(f.stBaseDeDatosNueva->text().isEmpty());
    EXPECT_EQ(QToolTip::text(), tr_::kTeclaNombreNoValida);
    // PostgreSQL types a name with a dot that the server cannot take, while SQLite types the file
    // name of the current database, which has a dot of its own. The assertion below keeps the test
    // from losing its point if that name changes.
    const QString tecleado = EsPostgres() ? QStringLiteral("muni.db") : Actual();
    ASSERT_TRUE(tecleado.contains(QLatin1Char('.')));
    QTest::keyClicks(f.stBaseDeDatosNueva, tecleado);
    EXPECT_EQ(f.stBaseDeDatosNueva->text(), tecleado);

    dialogos.respuestas = {Respuesta::Si};
    if (EsPostgres()) {
        EXPECT_FALSE(f.Restaurar());
        // The refusal is the sole message, so the name is checked before the replace question is
        // asked.
        EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Nombre de base de datos no válido: muni.db")});
        EXPECT_EQ(FilasGuardadas(*propia), 4);
        return;
    }
    // Hidden files are listed too, so a temporary file or a second database left by the restore
    // makes the listing after it differ.
    const QStringList antes = QDir(QFileInfo(propia->datos().archivo).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_TRUE(f.Restaurar()) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(FilasGuardadas(*propia), 3);
    // No other file was made, and nothing of the restore stayed behind.
    EXPECT_EQ(QDir(QFileInfo(propia->datos().archivo).absolutePath()).entryList(QDir::Files | QDir::Hidden), antes);
}

TEST_P(VentanaRestauracion, OtraEstacionConectadaImpideRestaurarYEliminar)
{
    const QString archivo = Respaldo();
    // Replaces the query for connected workstations. Setting ok to true marks the answer as valid,
    // and the two names must appear in the question in this order.
    admin::InstalaConsultaEstaciones([](sql::Conexion&, bool* ok) {
        *ok = true;
        return QStringList{QStringLiteral("CAJA-1"), QStringLiteral("ALMACEN")};
    });
    LogVentanaRespaldo log;
    SQLServer f;
    const QString pregunta = QStringLiteral(
        "Para poder restuarar/eliminar la base de datos es necesario que no haya ningún usuario conectado.\r\n\r\n"
        "Los siguientes equipos se encuentran conectados a %1:\r\nCAJA-1, ALMACEN\r\n\r\n"
        "¿Desea enviar un mensaje a los usuarios para que cierren Provexa?").arg(Actual());
    // Restore over it and delete it, answering the warning question Yes, No and Cancel: Yes logs
    // one notice per workstation; Yes and No end in the in-use message, Cancel in nothing.
    for (const bool elimina : {false, true}) {
        if (elimina) {
            f.optEliminar->click();
            f.stBaseDeDatos->setEditText(Actual());
        } else {
            f.optRestaurar->click();
            f.chkReemplazar->setChecked(true);
            f.stBaseDeDatosNueva->setText(Actual());
            f.stDestino->setText(archivo);
        }
        for (const Respuesta r : {Respuesta::Si, Respuesta::No, Respuesta::Cancelar}) {
            dialogos.Limpia();
            LogVentanaRespaldo::Lineas().clear();
            // The first answer accepts the replacement or deletion and the second goes to the
            // question about the connected workstations, which is therefore mostrados[1].
            dialogos.respuestas = {Respuesta::Si, r};
            EXPECT_FALSE(elimina ? f.Eliminar() : f.Restaurar());
            ASSERT_GE(dialogos.mostrados.size(), 2u);
            EXPECT_EQ(dialogos.mostrados[1].texto, pregunta);
            EXPECT_EQ(dialogos.mostrados[1].botones, Botones::SiNoCancelar);
            const QStringList esperados =
                r == Respuesta::Cancelar ? QStringList{} : QStringList{tr_::kEnUso};
            // mid(2) skips both questions. What remains is the in-use message for Yes and No, and
            // nothing for Cancel.
            EXPECT_EQ(dialogos.Textos().mid(2), esperados);
            // Yes logs one notice per workstation, two here. The other answers log none.
            EXPECT_EQ(LogVentanaRespaldo::Lineas().filter(QStringLiteral("Aviso para ")).size(), r == Respuesta::Si ? 2 : 0);
            EXPECT_TRUE(propia->EstaAbierta());
            EXPECT_EQ(FilasGuardadas(*propia), 4);
        }
    }
    EXPECT_TRUE(LogVentanaRespaldo::Lineas().isEmpty());

    // A session of the server that has no session row (another program) counts too.
    if (EsPostgres()) {
        // With the query removed, the second connection opened below can be found just through the
        // server's own list of sessions, where it shows by its address. The window is still set to
        // delete the current database.
        admin::InstalaConsultaEstaciones({});
        sql::Conexion otra(propia->datos());
        ASSERT_TRUE(otra.Abre());
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::Si, Respuesta::No};
        EXPECT_FALSE(f.Eliminar());
        ASSERT_GE(dialogos.mostrados.size(), 2u);
        EXPECT_TRUE(dialogos.mostrados[1].texto.contains(QStringLiteral("127.0.0.1"))) << dialogos.mostrados[1].texto.toStdString();
        otra.Cierra();
        EXPECT_EQ(FilasGuardadas(*propia), 4);
    }
}

TEST_P(VentanaRestauracion, EliminaOtraBaseLaQuitaDeLaListaYLaActualTerminaLaSesion)
{
    const QString archivo = Respaldo();
    // Makes a second database from the backup, so there is one to delete that is not the current
    // one.
    ASSERT_TRUE(sql::RestauraBD(propia->datos(), archivo, Nueva(), false).ok);
    // Allocated on the heap because deleting the current database at the end may destroy the
    // window. A window on the stack would then be destroyed twice.
    auto* f = new SQLServer;
    f->optEliminar->click();
    ASSERT_TRUE(Lista(*f).contains(Nueva()));
    f->stBaseDeDatos->setEditText(Nueva());
    const QString pregunta = QStringLiteral("Está a punto de eliminar físicamente la base de datos ") + Nueva() +
                             QStringLiteral("\r\ny no podrá deshacer esta operación.\r\n¿Está usted seguro de eliminar la base de datos?");
    // Cancel is the default; it and No leave the database.
    for (const Respuesta r : {Respuesta::Cancelar, Respuesta::No}) {
        dialogos.Limpia();
        dialogos.respuestas = {r};
        EXPECT_FALSE(f->Eliminar());
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].texto, pregunta);
        // Counting buttons from 0, the third one, Cancel, is the default. Pressing Enter by
        // mistake does not delete the database.
        EXPECT_EQ(dialogos.mostrados[0].botonPredeterminado, 2);
        EXPECT_EQ(Filas(Nueva()), 3);
    }
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    ASSERT_TRUE(f->Eliminar()) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(dialogos.Textos().last(), QStringLiteral("La base de datos ") + Nueva() + QStringLiteral(" fue eliminada satisfactoriamente."));
    EXPECT_FALSE(Lista(*f).contains(Nueva()));
    // A count of -1 means the database can no longer be opened, which confirms the deletion apart
    // from the window's list.
    EXPECT_EQ(Filas(Nueva()), -1);
    EXPECT_TRUE(propia->EstaAbierta());

    // One that vanished meanwhile only leaves the list.
    f->stBaseDeDatos->addItem(Nueva());
    // Puts the deleted name back in the list to imitate a database that another program removed
    // while the window was open.
    f->stBaseDeDatos->setEditText(Nueva());
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_FALSE(f->Eliminar());
    EXPECT_EQ(f->ErrorNumber, admin::kErrorBaseInexistente);
    EXPECT_EQ(dialogos.Textos().last(), QStringLiteral("La base de datos ") + Nueva() +
                                            QStringLiteral(" no existe, sólo se quitará de la lista de bases de datos."));
    EXPECT_FALSE(Lista(*f).contains(Nueva()));
    dialogos.Limpia();
    // Taking the vanished name off the list also left the choice empty, so another attempt asks
    // for a database and goes no further.
    EXPECT_FALSE(f->Eliminar());
    EXPECT_EQ(dialogos.Textos(), QStringList{tr_::kSeleccioneEliminar});

    // The current database: the session ends with it.
    bool descargada = false;
    // Replaces the action that unloads the main window, which the test has none of. The flag shows
    // that deleting the current database ended the session.
    gDescargaVentanaPrincipal = [&descargada] { descargada = true; };
    QPointer<SQLServer> ventana(f);
    f->stBaseDeDatos->setEditText(Actual());
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    const bool eliminada = f->Eliminar();
    // Removed before the checks, because the function holds the local flag by reference and must
    // not outlive the test.
    gDescargaVentanaPrincipal = nullptr;
    EXPECT_TRUE(eliminada) << dialogos.Textos().join('|').toStdString();
    EXPECT_TRUE(descargada);
    EXPECT_FALSE(propia->EstaAbierta());
    EXPECT_EQ(Filas(Actual()), -1);
    // The QPointer turns null if the window has already been destroyed, and deleting null does
    // nothing. Either way the window is freed once.
    delete ventana.data();
}

// The fixture inherits from VentanaRespaldo, but its tests form a suite of their own that needs
// its own list of engines.
PROVEXA_INSTANCIA_MOTORES(VentanaRestauracion);

// A whole company through a backup and a restore: every table of the installed schema holds a
// row, and each table of the restored database equals the original's.
class IdaYVueltaEmpresa : public PruebaConMotor {
protected:
    void SetUp() override
    {
        const auto r = CopiaEsquemaInstalado();
        if (IsSkipped()) return;
        ASSERT_TRUE(r.ok);
    }
    void TearDown() override
    {
        // The name is set just before the restore, so a test that stopped earlier has nothing to
        // drop.
        if (EsPostgres() && !restaurada.isEmpty())
            if (auto admin = ConexionAdministrativaPG()) admin->EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS ") + restaurada);
        PruebaConMotor::TearDown();
    }
    static QStringList Tablas(sql::Conexion& c)
    {
        const sql::RecordsetRef rs =
            c.motor() == sql::Motor::SQLite
                ? c.Ejecuta(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                           "ORDER BY name"))
                : c.Ejecuta(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                           "current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name"));
        QStringList l;
        for (; rs && !rs->EOF_(); rs->MoveNext()) l << rs->Campo(0).toString();
        return l;
    }
    // The columns a row is given, with their declared type (identity columns number themselves).
    static QList<QPair<QString, QString>> Columnas(sql::Conexion& c, const QString& tabla)
    {
        QList<QPair<QString, QString>> l;
        // The types are put in lower case because SQLite keeps them as they were declared, while
        // Valor() looks for lower-case words.
        if (c.motor() == sql::Motor::SQLite) {
            const sql::RecordsetRef rs = c.Ejecuta(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabla));
            for (; rs && !rs->EOF_(); rs->MoveNext())
                l << qMakePair(rs->Campo(QStringLiteral("name")).toString(), rs->Campo(QStringLiteral("type")).toString().toLower());
            return l;
        }
        const sql::RecordsetRef rs = c.Ejecuta(
            QStringLiteral("SELECT column_name, data_type, is_identity, COALESCE(column_default, '') AS omision FROM "
                           "information_schema.columns WHERE table_schema = current_schema() AND table_name = ? "
                           "ORDER BY ordinal_position"),
            {tabla});
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            // Columns that number themselves are marked as identity or take their default from
            // nextval. Both kinds are skipped so that the server supplies their value.
            if (rs->Campo(QStringLiteral("is_identity")).toString() == QLatin1String("YES") ||
                rs->Campo(QStringLiteral("omision")).toString().startsWith(QLatin1String("nextval")))
                continue;
            l << qMakePair(rs->Campo(QStringLiteral("column_name")).toString(), rs->Campo(QStringLiteral("data_type")).toString());
        }
        return l;
    }
    // Chooses a value by looking for words in the type, with text as the last resort. Even
    // variants give 1, true or A and odd ones 0, false or S, so a table whose rules refuse one
    // value gets the other on the next round.
    static QVariant Valor(const QString& tipo, int variante)
    {
        if (tipo.contains(QLatin1String("bool"))) return variante % 2 == 0;
        if (tipo.contains(QLatin1String("int")) || tipo.contains(QLatin1String("bit"))) return variante % 2 == 0 ? 1 : 0;
        if (tipo.contains(QLatin1String("numeric")) || tipo.contains(QLatin1String("decimal")) ||
            tipo.contains(QLatin1String("real")) || tipo.contains(QLatin1String("double")))
            return variante % 2 == 0 ? 1 : 0;
        if (tipo.contains(QLatin1String("date")) || tipo.contains(QLatin1String("time")))
            return QDateTime(QDate(2026, 1, 2), QTime(10, 30));
        // The length is given because the array holds raw bytes, not a text to be measured up to
        // its end mark.
        if (tipo.contains(QLatin1String("blob")) || tipo.contains(QLatin1String("bytea"))) return QByteArray("\x01\x02\x03", 3);
        return variante % 2 == 0 ? QStringLiteral("A") : QStringLiteral("S");
    }
    // Each table's rows, as sorted texts.
    static QMap<QString, QStringList> Contenido(sql::Conexion& c, const QStringList& tablas)
    {
        QMap<QString, QStringList> m;
        for (const QString& t : tablas) {
            const sql::RecordsetRef rs = c.Ejecuta(QStringLiteral("SELECT * FROM \"%1\"").arg(t));
            QStringList filas;
            if (rs)
                for (const QVariantList& fila : rs->Filas()) {
                    QStringList campos;
                    // A null gets its own mark, so a null that came back as empty text would be
                    // noticed.
                    for (const QVariant& v : fila) campos << (v.isNull() ? QStringLiteral("<nulo>") : v.toString());
                    filas << campos.join(QLatin1Char('|'));
                }
            // Without ORDER BY an engine may return the rows in another order after a restore.
            // Sorting the texts leaves just differences in content.
            filas.sort();
            m.insert(t, filas);
        }
        return m;
    }

    DialogosGuionados dialogos;
    QTemporaryDir carpeta;
    QString restaurada;
};

TEST_P(IdaYVueltaEmpresa, CadaTablaRestauradaEsIgualALaOriginal)
{
    const QStringList tablas = Tablas(*con);
    ASSERT_GT(tablas.size(), 100);
    // A row in every table: the tables are tried again while more of them take one (a row may
    // need another table's row first).
    QStringList vacias = tablas;
    // The round number is also the variant. A row that needs a parent with key 1 fails in round 0
    // if the parent comes later in the list, tries 0 in round 1, and in round 2 tries 1 again,
    // when the parent exists. Twelve rounds bound the chain of such needs.
    for (int vuelta = 0; vuelta < 12 && !vacias.isEmpty(); ++vuelta) {
        QStringList siguen;
        for (const QString& t : vacias) {
            const auto columnas = Columnas(*con, t);
            QStringList nombres, marcas;
            QVariantList valores;
            for (const auto& c : columnas) {
                // The quotes keep the exact case of the names and allow a column named like a
                // reserved word.
                nombres << QLatin1Char('"') + c.first + QLatin1Char('"');
                marcas << QStringLiteral("?");
                valores << Valor(c.second, vuelta);
            }
            if (con->EjecutaCambio(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                       .arg(t, nombres.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                                   valores) != 1)
                siguen << t;
        }
        vacias = siguen;
    }
    // Comparing with an empty list prints the names of the tables that took no row. An empty table
    // would weaken the comparison further on.
    EXPECT_EQ(vacias, QStringList());

    const QString archivo = carpeta.filePath(QStringLiteral("empresa.BAK"));
    QString error;
    ASSERT_TRUE(sql::RespaldaBD(con->datos(), archivo, &error)) << error.toStdString();
    // The base name is cut to 50 characters, so with _iv it has at most 53 and fits PostgreSQL's
    // limit of 63 bytes for plain letters. A longer name would be cut by the server.
    restaurada = EsPostgres() ? con->datos().base.left(50) + QStringLiteral("_iv") : QStringLiteral("ida_vuelta.db");
    // The target is a new name, so the original stays in place to be compared with its copy.
    const admin::ResultadoMantenimiento r = admin::RestauraBaseDatos(con->datos(), gEmpClave, restaurada, archivo, false, false);
    ASSERT_TRUE(r.hecho) << dialogos.Textos().join('|').toStdString();
    sql::Conexion copia(sql::DatosDeBase(con->datos(), restaurada));
    ASSERT_TRUE(copia.Abre());
    EXPECT_EQ(Tablas(copia), tablas);
    const auto original = Contenido(*con, tablas);
    const auto devuelta = Contenido(copia, tablas);
    // One check per table, with its name in the message, points at the table that came back
    // different.
    for (const QString& t : tablas) EXPECT_EQ(devuelta.value(t), original.value(t)) << t.toStdString();
    copia.Cierra();
}

PROVEXA_INSTANCIA_MOTORES(IdaYVueltaEmpresa);

TEST_P(VentanaRespaldo, CabeEnUnaPantallaDe1366x768)
{
    auto* f = new SQLServer;
    f->show();
    QCoreApplication::processEvents();
    EXPECT_LE(f->frameGeometry().width(), 1366);
    EXPECT_LE(f->frameGeometry().height(), 768);
    // Fitting the screen must not be won by squeezing the boxes, so each visible text field keeps
    // a width of at least 150.
    for (auto* t : f->findChildren<controles::sText*>())
        if (t->isVisible()) { EXPECT_GE(t->width(), 150) << t->objectName().toStdString(); }
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
        QPixmap pantalla(1366, 768);
        pantalla.fill(QColor(0x3a, 0x6e, 0xa5));
        QPainter p(&pantalla);
        // The window is drawn in the middle of the picture: one 800 wide would start at (1366 -
        // 800) / 2 = 283.
        p.drawPixmap((1366 - f->width()) / 2, (768 - f->height()) / 2, f->grab());
        // The painter has to finish before the picture is saved and before it is filled and
        // painted again below.
        p.end();
        EXPECT_TRUE(pantalla.save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QStringLiteral("/SQLServer_respaldo.png")));
        f->optRestaurar->click();
        f->chkReemplazar->setChecked(true);
        f->stDestino->setText(carpeta.filePath(QStringLiteral("NOMINA.BAK")));
        f->stBaseDeDatosNueva->setText(QStringLiteral("NOMINA"));
        QCoreApplication::processEvents();
        pantalla.fill(QColor(0x3a, 0x6e, 0xa5));
        QPainter q(&pantalla);
        q.drawPixmap((1366 - f->width()) / 2, (768 - f->height()) / 2, f->grab());
        q.end();
        EXPECT_TRUE(pantalla.save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QStringLiteral("/SQLServer_restauracion.png")));
    }
    f->close();
}

// A window of its own: without a window manager there is no close box, so Esc (from a field
// too) and its "Salir" must close it.
TEST_P(VentanaRespaldo, CierraConEscYConSalir)
{
    for (const bool conEsc : {true, false}) {
        QPointer<SQLServer> f = new SQLServer;
        f->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(f->sbSalir);
        EXPECT_TRUE(f->sbSalir->isVisible());
        if (conEsc) {
            // The key goes to the field and not to the window, so a field that kept Esc for itself
            // would make the test fail.
            f->stDestino->setFocus();
            QTest::keyClick(f->stDestino, Qt::Key_Escape);
        } else {
            f->sbSalir->click();
        }
        // No event loop is running here, so a deletion the window postponed on closing would stay
        // pending. This call carries it out, and the pointer then becomes null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull()) << (conEsc ? "Esc" : "Salir");
        // Frees the window when it failed to close. After a proper close the pointer is null and
        // nothing happens.
        delete f.data();
    }
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(VentanaRespaldo);
