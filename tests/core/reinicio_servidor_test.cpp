// The database server restarts under a working session (every session cut at once, the server
// back on the same port): the user's Yes to the lost-connection question opens the connection
// again, and the one to the accounting database with it, and the window's work goes on; a
// write sequence that was in progress cannot be taken up by the new session, and is reported
// as not saved rather than half applied.

#include <gtest/gtest.h>

#include "core/basedatos.h"
#include "platform/sql/transaccion.h"
#include "support/prueba_reinicio_servidor.h"

using namespace provexa;
using namespace provexa::sql;
using namespace provexa::pruebas;

namespace {

class ReinicioDelServidor : public PruebaReinicioServidor {
protected:
    void SetUp() override
    {
        PruebaReinicioServidor::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (recienArrancado_) {
            ASSERT_TRUE(servidor_->CreaBase(QStringLiteral("empresa")));
            ASSERT_TRUE(servidor_->CreaBase(QStringLiteral("contable")));
        }
        gConexion = std::make_shared<Conexion>(servidor_->Datos(QStringLiteral("empresa")));
        gConexionContable = std::make_shared<Conexion>(servidor_->Datos(QStringLiteral("contable")));
        ASSERT_TRUE(gConexion->Abre());
        ASSERT_TRUE(gConexionContable->Abre());
        ASSERT_TRUE(gConexion->Ejecuta(QStringLiteral("DROP TABLE IF EXISTS GEN_Hijo")));
        ASSERT_TRUE(gConexion->Ejecuta(QStringLiteral("DROP TABLE IF EXISTS GEN_Padre")));
        for (const QString& s : kEsquemaPadreHijo.split(QLatin1Char(';'))) ASSERT_TRUE(gConexion->Ejecuta(s));
        ASSERT_TRUE(gConexionContable->Ejecuta(QStringLiteral("DROP TABLE IF EXISTS CUENTAS")));
        ASSERT_TRUE(gConexionContable->Ejecuta(QStringLiteral("CREATE TABLE CUENTAS (CCTAS VARCHAR(20), CNOM VARCHAR(60))")));
        ASSERT_TRUE(gConexionContable->Ejecuta(QStringLiteral("INSERT INTO CUENTAS VALUES ('5101', 'MATERIALES')")));
    }

    int Filas(const QString& condicion)
    {
        Conexion otra(servidor_->Datos(QStringLiteral("empresa")));
        EXPECT_TRUE(otra.Abre());
        const RecordsetRef rs = otra.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Padre WHERE ") + condicion);
        return rs ? rs->Campo(0).toInt() : -1;
    }
    QString Cuenta()
    {
        const RecordsetRef rs =
            gConexionContable->Ejecuta(QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = ?"), {QStringLiteral("5101")});
        return rs && !rs->EOF_() ? rs->Campo(0).toString() : QStringLiteral("<falló: %1>").arg(gConexionContable->DescripcionError());
    }
};

// Every reader with the handler's retry works again after one Yes, and so does the accounting
// connection that was open beside it, without asking again; a document is saved after it.
TEST_P(ReinicioDelServidor, UnSiReconectaAmbasConexionesYElTrabajoSigue)
{
    const QString lectura = QStringLiteral("SELECT PAD_Nombre FROM GEN_Padre WHERE PAD_Clave = ?");
    const struct {
        const char* caso;
        std::function<bool()> corre;
    } casos[] = {
        {"LeeConReintento", [&] { const auto rs = LeeConReintento(gConexion, lectura, {1}); return rs && !rs->EOF_() && rs->Campo(0).toString() == QStringLiteral("uno"); }},
        {"ExisteConReintento", [&] { return ExisteConReintento(gConexion, lectura, {1}) == std::optional<bool>(true); }},
        {"EjecutaSP", [&] { const auto rs = EjecutaSP(gConexion, false, lectura, {1}); return rs && !rs->EOF_(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos.Limpia();
        Reinicia();
        dialogos.respuestas = {Respuesta::Si};
        EXPECT_TRUE(c.corre());
        EXPECT_EQ(dialogos.Textos(), QStringList{textos::kConexionPerdida});
        // The accounting connection was reopened with it: its next look-up asks nothing.
        EXPECT_EQ(Cuenta(), QStringLiteral("MATERIALES"));
        EXPECT_EQ(dialogos.mostrados.size(), 1u);
    }
    Transaccion t(*gConexion);
    ASSERT_TRUE(t.Abierta());
    ASSERT_EQ(gConexion->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {2, QStringLiteral("dos")}), 1);
    EXPECT_TRUE(t.Confirma());
    EXPECT_EQ(Filas(QStringLiteral("PAD_Clave = 2")), 1);
}

// The lost accounting connection is the one that asks: it is opened again and its look-up runs.
TEST_P(ReinicioDelServidor, LaConexionContablePerdidaSeReabreConElSi)
{
    Reinicia();
    dialogos.respuestas = {Respuesta::Si};
    const auto rs = LeeConReintento(gConexionContable, QStringLiteral("SELECT CNOM FROM CUENTAS"));
    ASSERT_TRUE(rs && !rs->EOF_()) << gConexionContable->DescripcionError().toStdString() << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rs->Campo(0).toString(), QStringLiteral("MATERIALES"));
    // The company connection, lost too, was opened again with it.
    EXPECT_TRUE(gConexion->Ejecuta(QStringLiteral("SELECT 1")));
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kConexionPerdida});
}

// The user answers before the server is back: that Yes finds nobody and the question comes
// again; the next Yes, once it is back, reads.
TEST_P(ReinicioDelServidor, UnSiAntesDeQueVuelvaElServidorPreguntaOtraVez)
{
    ASSERT_TRUE(servidor_->Detiene());
    int preguntas = 0;
    dialogos.contesta = [&](const MensajeCaja& m) -> std::optional<Respuesta> {
        if (m.texto != textos::kConexionPerdida) return std::nullopt;
        if (++preguntas == 2) {
            EXPECT_TRUE(servidor_->Inicia());
        }
        return Respuesta::Si;
    };
    const auto rs = LeeConReintento(gConexion, QStringLiteral("SELECT PAD_Nombre FROM GEN_Padre WHERE PAD_Clave = ?"), {1});
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toString(), QStringLiteral("uno"));
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(dialogos.Textos(), (QStringList{textos::kConexionPerdida, textos::kConexionPerdida}));
}

// A write sequence in progress died with the old session: after the Yes nothing of it is run
// again or committed, the user is told that it was not saved, and the next one saves.
TEST_P(ReinicioDelServidor, UnaEscrituraEnCursoSeDaPorNoGuardada)
{
    const struct {
        const char* caso;
        std::function<bool()> sigue;
    } casos[] = {
        {"EjecutaSP", [] { return bool(EjecutaSP(gConexion, false, QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {3, QStringLiteral("tres")})); }},
        {"LeeConReintento", [] { return bool(LeeConReintento(gConexion, QStringLiteral("SELECT COUNT(*) FROM GEN_Padre"))); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos.Limpia();
        {
            Transaccion t(*gConexion);
            ASSERT_TRUE(t.Abierta());
            ASSERT_EQ(gConexion->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {2, QStringLiteral("dos")}), 1);
            Reinicia();
            dialogos.porOmision = Respuesta::Si;
            EXPECT_FALSE(c.sigue());
            EXPECT_EQ(dialogos.Textos(), (QStringList{textos::kConexionPerdida, textos::kOperacionInterrumpida}));
            gConexion->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {4, QStringLiteral("cuatro")});
            EXPECT_FALSE(t.Confirma());
        }
        EXPECT_FALSE(gConexion->EnTransaccion());
        EXPECT_EQ(Filas(QStringLiteral("PAD_Clave > 1")), 0);
        // The window's next save goes through on the new session.
        Transaccion t(*gConexion);
        ASSERT_TRUE(t.Abierta());
        ASSERT_EQ(gConexion->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {5, QStringLiteral("cinco")}), 1);
        EXPECT_TRUE(t.Confirma());
        EXPECT_EQ(Filas(QStringLiteral("PAD_Clave = 5")), 1);
        ASSERT_EQ(gConexion->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Padre WHERE PAD_Clave = 5")), 1);
    }
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ReinicioDelServidor);
