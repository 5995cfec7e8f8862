// The accounting database's server restarts under a session: while it is down the link's
// message says that nothing answers, not that the link is misconfigured, and keeps the setting;
// once it is back, a look-up on the connection lost with it asks once and reads.

#include <gtest/gtest.h>

#include "support/enlace_prueba.h"
#include "accountinglink/consulta_contable.h"
#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "core/cifrado.h"
#include "core/parametros.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"
#include "support/servidor_propio.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class ContabilidadTrasReinicio : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        disponibleAntes = gContabilidadDisponible;
        if (!EsPostgres()) GTEST_SKIP() << "sólo un servidor se reinicia";
        QString motivo;
        servidor = ServidorPropio::Arranca(motivo);
        if (!servidor) GTEST_SKIP() << motivo.toStdString();
        ASSERT_TRUE(servidor->CreaBase(QStringLiteral("contable")));
        {
            sql::Conexion c(servidor->Datos(QStringLiteral("contable")));
            ASSERT_TRUE(c.Abre());
            ASSERT_TRUE(c.Ejecuta(QStringLiteral("CREATE TABLE CUENTAS (CCTAS VARCHAR(20), CNOM VARCHAR(60))")));
            ASSERT_TRUE(c.Ejecuta(QStringLiteral("INSERT INTO CUENTAS VALUES ('5101', 'MATERIALES')")));
        }
        const sql::DatosConexion d = servidor->Datos(QStringLiteral("contable"));
        sql::DatosConexion conClave = d;
        conClave.contrasena = QStringLiteral("x");
        ajuste = pruebas::AjusteServidorContable(conClave);
        Parametros().EMP_DBaseContableCta = ajuste;
        gConexionContable.reset();
    }
    void TearDown() override
    {
        gConexionContable.reset();
        Parametros() = CParametros{};
        gContabilidadDisponible = disponibleAntes;
        servidor.reset();
        PruebaConMotor::TearDown();
    }
    QString Cuenta()
    {
        const RecordsetRef rs = contable::Consulta(contable::ObjetoConexion(), QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = ?"), {QStringLiteral("5101")});
        return rs && !rs->EOF_() ? rs->Campo(0).toString() : QStringLiteral("<falló>");
    }

    std::unique_ptr<ServidorPropio> servidor;
    QString ajuste;
    bool disponibleAntes = false;
    DialogosGuionados dialogos;
};

TEST_P(ContabilidadTrasReinicio, MientrasNoRespondeNoSeDiceMalConfiguradaYAlVolverLeeTrasUnSi)
{
    ASSERT_TRUE(servidor->Detiene());
    AbreConexionContable();
    EXPECT_FALSE(ConexionContableAbierta());
    EXPECT_FALSE(gContabilidadDisponible);
    EXPECT_TRUE(dialogos.Textos().contains(MensajeSinRespuestaContable())) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(dialogos.Textos().contains(MensajeConexionContable()));
    EXPECT_EQ(Parametros().EMP_DBaseContableCta, ajuste);

    // Back: the next opening works, and a series of look-ups keeps it open.
    ASSERT_TRUE(servidor->Inicia());
    dialogos.Limpia();
    AbreConexionContable();
    ASSERT_TRUE(ConexionContableAbierta());
    EXPECT_TRUE(gContabilidadDisponible);
    const AlcanceContable alcance;
    EXPECT_EQ(Cuenta(), QStringLiteral("MATERIALES"));

    // Restarted under the open connection: one Yes and the look-up reads; the next asks nothing.
    ASSERT_TRUE(servidor->Detiene());
    ASSERT_TRUE(servidor->Inicia());
    dialogos.respuestas = {Respuesta::Si};
    AbreConexionContable();
    EXPECT_EQ(Cuenta(), QStringLiteral("MATERIALES"));
    EXPECT_EQ(Cuenta(), QStringLiteral("MATERIALES"));
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kConexionPerdida});
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ContabilidadTrasReinicio);
