// The new-company wizard window: on the embedded default a name and a database name make a
// company ready to log into; a refused check keeps the window open on its field.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include "base_menus.h"
#include "platform/programa/carpeta.h"
#include "shell/arranque.h"
#include "shell/forms/frm_agregar_empresa.h"
#include "shell/inicio_sesion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class AsistenteEmpresa : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        RegistraProcedimientosDelSistema();
        QFile::remove(ArchivoEmpresas());
        dialogos = std::make_unique<DialogosGuionados>();
        asistente = std::make_unique<frmAgregarEmpresa>();
        asistente->show();
        if (EsPostgres()) {
            const sql::DatosConexion pg = sql::DatosConexion::PostgreSQL(qEnvironmentVariable("PROVEXA_PG"));
            base = QStringLiteral("asis_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
            Campo("RTxtServerNAME")->setText(pg.servidor + QLatin1Char(':') + QString::number(pg.puerto));
            Campo("txtUsuario")->setText(pg.usuario);
            Campo("txtContrasena")->setText(pg.contrasena);
        } else {
            base = QStringLiteral("alamos");
        }
    }
    void TearDown() override
    {
        asistente.reset();
        dialogos.reset();
        LiberaConexionesSesion();
        RestableceSesionUsuario();
        QFile::remove(ArchivoEmpresas());
        if (EsPostgres()) {
            if (auto admin = ConexionAdministrativaPG())
                admin->EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(base));
        } else {
            QFile::remove(CarpetaPrograma() + QStringLiteral("datos/alamos.db"));
        }
        QFile::remove(CarpetaPrograma() + QStringLiteral("datos/contabilidad.db"));
        gEmpresas.Clear();
        PruebaConMotor::TearDown();
    }
    QLineEdit* Campo(const char* nombre) { return asistente->findChild<QLineEdit*>(QString::fromLatin1(nombre)); }
    QComboBox* Lista(const char* nombre) { return asistente->findChild<QComboBox*>(QString::fromLatin1(nombre)); }
    void Generar() { QTest::mouseClick(asistente->findChild<QPushButton*>(QStringLiteral("Generar(0)")), Qt::LeftButton); }

    std::unique_ptr<DialogosGuionados> dialogos;
    std::unique_ptr<frmAgregarEmpresa> asistente;
    QString base;
};

TEST_P(AsistenteEmpresa, UnNombreYUnaBaseBastanParaEntrar)
{
    Campo("RtxtNombreEMPRESA")->setText(QStringLiteral("Municipio de Álamos"));
    emit Campo("RtxtNombreEMPRESA")->editingFinished();
    EXPECT_EQ(Campo("RtxtNombreCORTO")->text(), QStringLiteral("Municipio"));
    Lista("CmBBD")->setEditText(base);

    Generar();

    ASSERT_EQ(asistente->Resultado(), ResultadoGeneracion::Creada) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(asistente->result(), QDialog::Accepted);
    EXPECT_EQ(dialogos->Textos(), (QStringList{textos::kMenuActualizado, textos::kBaseCreada}));
    gEmpresas.Clear();
    ASSERT_TRUE(CargaEmpresasMNU(ArchivoEmpresas()));
    ASSERT_EQ(gEmpresas.Count(), 1);

    // The company is ready: the first login creates user 1 and reaches the session.
    SeleccionaEmpresa(QStringLiteral("Municipio"));
    ASSERT_TRUE(gEmpresaActual);
    dialogos->Limpia();
    const auto r = IniciaSesionEmpresa(QStringLiteral("admin"), QStringLiteral("secreto"), {});
    EXPECT_EQ(r.fin, FinPaso::Continua) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gUsuarioID, 1);
}

TEST_P(AsistenteEmpresa, UnaVerificacionRechazadaDejaLaVentanaAbiertaEnSuCampo)
{
    Campo("RtxtNombreEMPRESA")->setText(QStringLiteral("Municipio de Álamos"));
    Campo("RtxtNombreCORTO")->setText(QStringLiteral("ALAMOS"));
    Lista("CmBBD")->setEditText(QString());

    Generar();

    EXPECT_EQ(dialogos->Textos(), QStringList{QStringLiteral("Favor de especificar el nombre de la base de datos a generar")});
    EXPECT_TRUE(asistente->isVisible());
    EXPECT_EQ(asistente->Resultado(), ResultadoGeneracion::Fallida);
    EXPECT_FALSE(QFile::exists(ArchivoEmpresas()));
}

// A server typed and left with Tab is not tried with the login the window proposes: its
// databases are looked for once the login is typed, when Tab from the password reaches the
// database box.
TEST_P(AsistenteEmpresa, ElServidorSeBuscaCuandoSuLoginEstaEscrito)
{
    // A database the listing finds: a file of the embedded "server"'s folder, or one of the
    // server's (dropped with the fixture's own).
    const QString archivo = CarpetaPrograma() + QStringLiteral("datos/") + base + QStringLiteral(".db");
    if (EsPostgres()) {
        auto admin = ConexionAdministrativaPG();
        ASSERT_TRUE(admin && admin->EjecutaCambio(QStringLiteral("CREATE DATABASE %1").arg(base)) >= 0);
    } else {
        QDir().mkpath(CarpetaPrograma() + QStringLiteral("datos"));
        sql::Conexion archivoBD(sql::DatosConexion::SQLite(archivo));
        ASSERT_TRUE(archivoBD.Abre() && archivoBD.EjecutaCambio(QStringLiteral("CREATE TABLE t (a INT)")) >= 0);
        archivoBD.Cierra();
    }
    asistente->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(asistente.get()));
    // What the field holds typed again by the clerk, then Tab.
    const auto teclea = [](QLineEdit* campo, const QString& texto) {
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    };
    QComboBox* bases = Lista("CmBBD");
    teclea(Campo("RTxtServerNAME"), Campo("RTxtServerNAME")->text());
    EXPECT_EQ(QApplication::focusWidget(), Campo("txtUsuario"));
    EXPECT_EQ(bases->count(), 0) << "buscado con el login propuesto";
    teclea(Campo("txtUsuario"), Campo("txtUsuario")->text());
    EXPECT_EQ(bases->count(), 0);
    teclea(Campo("txtContrasena"), Campo("txtContrasena")->text());
    EXPECT_GE(bases->findText(base), 0);
    EXPECT_TRUE(dialogos->Textos().isEmpty()) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    // An empty server is still refused when it is left.
    teclea(Campo("RTxtServerNAME"), QString());
    ASSERT_EQ(dialogos->Textos().size(), 1);
    EXPECT_TRUE(dialogos->Textos()[0].endsWith(
        QStringLiteral("Debe de especificar el NOMBRE del EQUIPO donde estará la BASE DE DATOS...")));
    if (!EsPostgres()) QFile::remove(archivo);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(AsistenteEmpresa);
