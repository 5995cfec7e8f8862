// The database maintenance window in backup mode: the database list, the proposed file, the
// file fields, the replace question, the missing folder, a full disk, the table list and help.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "admin/forms/frm_sql_server.h"
#include "admin/respaldo_bd.h"
#include "core/disco_lleno.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/programa/escritura_archivo.h"
#include "platform/sql/mantenimiento_bd.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;
namespace tr_ = admin::textos_respaldo;

namespace {

QByteArray LeeArchivoVentanaRespaldo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ReglasRespaldo, NombresPropuestosEtiquetasYTeclas)
{
    const QDateTime momento(QDate(2026, 5, 7), QTime(21, 5));
    const QString enIngles = admin::NombreRespaldoPropuesto(QStringLiteral("muni.db"), momento, QLocale(QLocale::English));
    EXPECT_EQ(enIngles, QStringLiteral("muni_2026_May_07_0905PM.BAK"));
    const QString enEspanol =
        admin::NombreRespaldoPropuesto(QStringLiteral("muni_2026"), momento, QLocale(QLocale::Spanish, QLocale::Mexico));
    EXPECT_TRUE(enEspanol.startsWith(QStringLiteral("muni_2026_2026_may")));
    EXPECT_TRUE(enEspanol.endsWith(QStringLiteral(".BAK")));
    EXPECT_FALSE(enEspanol.chopped(4).contains(QRegularExpression(QStringLiteral("[ .-]")))) << enEspanol.toStdString();
    EXPECT_EQ(admin::RutaRespaldoPropuesta(QStringLiteral("/respaldos"), QStringLiteral("muni"), momento, QLocale(QLocale::English)),
              QStringLiteral("/respaldos/muni_2026_May_07_0905PM.BAK"));

    EXPECT_EQ(admin::EtiquetaRespaldo(QStringLiteral("/r/Respaldo Mayo-2018.bak")), QStringLiteral("Respaldo_Mayo_2018bak"));
    EXPECT_EQ(admin::NombreRestauracionPropuesto(QStringLiteral("Respaldo_Mayo_2018bak")), QStringLiteral("Respaldo_Mayo_2018"));
    EXPECT_EQ(admin::NombreRestauracionPropuesto(QStringLiteral("NOMINABAK")), QStringLiteral("NOMINA"));

    EXPECT_FALSE(admin::TeclaNombreRestauracion(QLatin1Char('1'), 0));
    EXPECT_TRUE(admin::TeclaNombreRestauracion(QLatin1Char('1'), 1));
    for (const char c : {'a', 'Z', '_'}) EXPECT_TRUE(admin::TeclaNombreRestauracion(QLatin1Char(c), 0)) << c;
    for (const char c : {'-', ';', ' ', '.'}) EXPECT_FALSE(admin::TeclaNombreRestauracion(QLatin1Char(c), 3)) << c;
    EXPECT_FALSE(admin::TeclaNombreRestauracion(QChar(0x00F1), 3));  // ñ
}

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
            nombre = QStringLiteral("vresp_%1_%2").arg(QCoreApplication::applicationPid()).arg(std::rand() % 100000);
            ASSERT_GE(admin->EjecutaCambio(QStringLiteral("CREATE DATABASE ") + nombre), 0);
            propia = std::make_shared<sql::Conexion>(sql::DatosDeBase(admin->datos(), nombre));
            ASSERT_TRUE(propia->Abre());
        }
        ASSERT_GE(propia->EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Guardado (GUA_Clave INT PRIMARY KEY)")), 0);
        ASSERT_GE(propia->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Guardado VALUES (1), (2), (3)")), 0);
        anterior = gConexion;
        gConexion = propia;
    }
    void TearDown() override
    {
        gConexion = anterior;
        if (propia && propia != con) propia->Cierra();
        if (admin && !nombre.isEmpty()) admin->EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS ") + nombre);
        PruebaConMotor::TearDown();
    }
    QString Actual() const { return admin::NombreBaseActual(propia->datos()); }

    DialogosGuionados dialogos;
    sql::ConexionRef propia;
    sql::ConexionRef admin;
    sql::ConexionRef anterior;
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
    EXPECT_FALSE(lista.contains(QStringLiteral("postgres")));
    const QString propuesto = f.stDestino->text();
    EXPECT_TRUE(propuesto.endsWith(QStringLiteral(".BAK"))) << propuesto.toStdString();
    EXPECT_TRUE(QFileInfo(propuesto).fileName().startsWith(Actual().section(QLatin1Char('.'), 0, 0) + QLatin1Char('_')));
    EXPECT_EQ(f.slblRespaldo->text(), QFileInfo(propuesto).fileName());
    EXPECT_TRUE(f.sbRespaldar->isEnabled());
    EXPECT_FALSE(f.stDatos->isEnabled());
    EXPECT_FALSE(f.stBaseDeDatosNueva->isVisibleTo(&f));
    EXPECT_FALSE(f.chkReemplazar->isVisibleTo(&f));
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
    bool abre = true;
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
    EXPECT_EQ(QFileInfo(f.stDestino->text()).absolutePath(), QFileInfo(carpeta.path()).absoluteFilePath());

    // The restore mode's name takes only what a database name may hold.
    f.optRestaurar->click();
    EXPECT_EQ(f.bytAccion, admin::kAccionRestaurar);
    EXPECT_FALSE(f.stBaseDeDatos->isVisibleTo(&f));
    EXPECT_TRUE(f.chkReemplazar->isVisibleTo(&f));
    QTest::keyClicks(f.stBaseDeDatosNueva, QStringLiteral("9a9_b-;"));
    QKeyEvent enie(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x00F1)));
    QApplication::sendEvent(f.stBaseDeDatosNueva, &enie);
    EXPECT_EQ(f.stBaseDeDatosNueva->text(), QStringLiteral("a9_b"));
    f.optEliminar->click();
    EXPECT_TRUE(f.lblPrecaucion->isVisibleTo(&f));
    EXPECT_FALSE(f.stDestino->isVisibleTo(&f));

    // Restoring and deleting are not offered yet: their buttons say so instead of doing nothing.
    const QString noDisponible =
        QStringLiteral("La restauración y la eliminación de bases de datos todavía no están disponibles.");
    f.sbEliminar->setEnabled(true);
    f.sbEliminar->click();
    EXPECT_EQ(dialogos.Cuenta(noDisponible), 1);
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
    ASSERT_TRUE(GrabaArchivoCompleto(archivo, QByteArrayLiteral("el de ayer")));
    dialogos.Limpia();
    for (Respuesta r : {Respuesta::No, Respuesta::Cancelar}) {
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
    EXPECT_FALSE(f.Respaldar());
    f.stBaseDeDatos->setEditText(QString());
    EXPECT_FALSE(f.Respaldar());
    EXPECT_EQ(dialogos.Textos(), (QStringList{tr_::kEspecifiqueArchivo, tr_::kSeleccioneBase}));

    // A full disk: the earlier backup stays and the failure is shown, never the success.
    CarpetaLlena disco;
    const QString lleno = disco.Ruta() + QStringLiteral("muni.BAK");
    ASSERT_TRUE(GrabaArchivoCompleto(lleno, QByteArrayLiteral("respaldo anterior")));
    ASSERT_GE(propia->EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Relleno (REL_Texto VARCHAR(4000))")), 0);
    for (int i = 0; i < 80; ++i) {
        QByteArray azar(1500, Qt::Uninitialized);
        for (char& c : azar) c = char(QRandomGenerator::global()->bounded(256));
        ASSERT_GE(propia->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Relleno VALUES (?)"), {QString::fromLatin1(azar.toHex())}), 0);
    }
    f.stBaseDeDatos->setEditText(Actual());
    f.stDestino->setText(lleno);
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    disco.Limita(2, 8192);
    EXPECT_FALSE(f.Respaldar());
    disco.Libera();
    EXPECT_EQ(LeeArchivoVentanaRespaldo(lleno), QByteArrayLiteral("respaldo anterior"));
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[1].texto, f.ErrorDescription);
    EXPECT_FALSE(f.ErrorDescription.isEmpty());
    EXPECT_EQ(dialogos.Cuenta(exito), 0);
}

TEST_P(VentanaRespaldo, PorTablaListaLasTablasYSoloAvisa)
{
    SQLServer f;
    f.tabAcciones->setCurrentIndex(1);
    QStringList tablas;
    for (int i = 0; i < f.fg->rowCount(); ++i) tablas << f.fg->item(i, 1)->text();
    EXPECT_TRUE(tablas.contains(QStringLiteral("GEN_Guardado"), Qt::CaseInsensitive)) << tablas.join(',').toStdString();
    ASSERT_GT(f.fg->rowCount(), 0);
    EXPECT_FALSE(f.fg->item(0, 1)->flags() & Qt::ItemIsEditable);
    f.sbClearAll->click();
    EXPECT_EQ(f.fg->item(0, 0)->checkState(), Qt::Unchecked);
    f.sbSelectAll->click();
    EXPECT_EQ(f.fg->item(0, 0)->checkState(), Qt::Checked);

    f.stDestino->setText(carpeta.filePath(QStringLiteral("tablas.BAK")));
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

TEST_P(VentanaRespaldo, CabeEnUnaPantallaDe1366x768)
{
    auto* f = new SQLServer;
    f->show();
    QCoreApplication::processEvents();
    EXPECT_LE(f->frameGeometry().width(), 1366);
    EXPECT_LE(f->frameGeometry().height(), 768);
    for (auto* t : f->findChildren<controles::sText*>())
        if (t->isVisible()) EXPECT_GE(t->width(), 150) << t->objectName().toStdString();
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
        QPixmap pantalla(1366, 768);
        pantalla.fill(QColor(0x3a, 0x6e, 0xa5));
        QPainter p(&pantalla);
        p.drawPixmap((1366 - f->width()) / 2, (768 - f->height()) / 2, f->grab());
        p.end();
        EXPECT_TRUE(pantalla.save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QStringLiteral("/SQLServer_respaldo.png")));
    }
    f->close();
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(VentanaRespaldo);
