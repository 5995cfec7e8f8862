// The database server restarts under a session (every session cut at once, the server back on
// the same port): the daily run asks once, as the readers do, opens both the company and the
// accounting connections again and writes the day; a day cut half-way is told as not written, and
// the next run writes it once.

#include <gtest/gtest.h>

#include "support/enlace_prueba.h"
#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/polizas_diarias.h"
#include "cuentas_orden_de_prueba.h"
#include "accounting/procedimientos_contabilidad.h"
#include "accountinglink/base_contable.h"
#include "accountinglink/enlace_contable.h"
#include "budget/procedimientos_presupuesto.h"
#include "core/basedatos.h"
#include "core/cifrado.h"
#include "core/esquema.h"
#include "core/parametros.h"
#include "core/procedimientos_nucleo.h"
#include "support/prueba_reinicio_servidor.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

const QDate kDiaReinicio{2026, 4, 6};

class CorridaTrasReinicio : public PruebaReinicioServidor {
protected:
    void SetUp() override
    {
        PruebaReinicioServidor::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Fresh databases for each test.
        ++turno_;
        empresa_ = QStringLiteral("empresa%1").arg(turno_);
        contable_ = QStringLiteral("contable%1").arg(turno_);
        ASSERT_TRUE(servidor_->CreaBase(empresa_));
        ASSERT_TRUE(servidor_->CreaBase(contable_));
        RegistraProcedimientosNucleo();
        RegistraProcedimientosPresupuesto();
        RegistraProcedimientosContabilidad();
        gConexion = std::make_shared<sql::Conexion>(servidor_->Datos(empresa_));
        ASSERT_TRUE(gConexion->Abre());
        const auto instalada = InstalaEsquema(*gConexion);
        ASSERT_TRUE(instalada.ok) << instalada.error.descripcion.toStdString();
        {
            sql::Conexion c(servidor_->Datos(contable_));
            ASSERT_TRUE(c.Abre());
            const auto creada = CreaBaseContable(c);
            ASSERT_TRUE(creada.ok) << creada.error.descripcion.toStdString();
            // The kind's two accounts, posting-level accounts of the chart.
            ASSERT_TRUE(c.Ejecuta(QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, CNAT, NIVEL, NIVELA) VALUES "
                                                 "('8201 01', 'COMPROMETIDO', 'D', 2, 1), "
                                                 "('8202 01', 'POR COMPROMETER', 'A', 2, 1)")));
        }
        ASSERT_TRUE(gConexion->Ejecuta(QStringLiteral(
            "INSERT INTO CON_CuentasOrdenPoliza (CCO_Tipo, CCO_CuentaCargo, CCO_CuentaAbono) VALUES (1, '8201 01', '8202 01')")));
        gEmpClave = 1;
        const sql::DatosConexion d = servidor_->Datos(contable_);
        Parametros() = CParametros{};
        Parametros().EMP_EnlaceContable = true;
        Parametros().EMP_DBaseContableCta = pruebas::AjusteServidorContable(d);
        gConexionContable.reset();
    }
    void TearDown() override
    {
        gPuntoCorridaPoliza = nullptr;
        Parametros() = CParametros{};
        PruebaReinicioServidor::TearDown();
    }

    // A commitment of `importe` on `dia`, saved by another workstation.
    void Compromiso(const QDate& dia, const QString& importe)
    {
        sql::Conexion otra(servidor_->Datos(empresa_));
        ASSERT_TRUE(otra.Abre());
        ++consecutivo_;
        ASSERT_TRUE(otra.Ejecuta(
            QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                           "QPC_FechaComprometido, QPC_FechaEjercido, QPC_Poliza, QPC_Comprometido, QPC_Liquidado) "
                           "VALUES ('5101 01 001', '', '001', ?, ?, ?, '', CAST(? AS NUMERIC(18,4)), 0)"),
            {consecutivo_, dia.startOfDay(), QDate(1900, 1, 1).startOfDay(), importe}));
    }
    DatosCorridaPolizas Datos(const QDate& dia)
    {
        DatosCorridaPolizas d;
        d.inicio = d.fin = dia;
        d.tipo = QStringLiteral("D");
        d.numero = 10;
        d.concepto = QStringLiteral("COMPROMISOS DEL DIA");
        d.usuario = 1;
        d.hoy = kDiaReinicio;
        return d;
    }
    // The commitments kind without its check of the accounts it posts to, as the kinds whose
    // checks read nothing run: the run's own first statement meets the restart.
    ResultadoCorridaPolizas Corre(const QDate& dia)
    {
        CuentasOrdenDePrueba clase(ClaseCuentasOrden::Compromiso);
        clase.revisa = false;
        return CorrePolizasDiariasDeSesion(clase, Datos(dia));
    }
    // "day:debits" of each entry in accounting, read by another workstation.
    QStringList Polizas()
    {
        sql::Conexion otra(servidor_->Datos(contable_));
        EXPECT_TRUE(otra.Abre());
        QStringList r;
        const auto rs = otra.Ejecuta(QStringLiteral(
            "SELECT MIN(PFEC), SUM(CASE WHEN PDH = 'D' THEN PIMP ELSE 0 END) FROM [Polizas Diario] GROUP BY PTPOL, PNPOL "
            "ORDER BY PNPOL"));
        for (; rs && !rs->EOF_(); rs->MoveNext())
            r << QStringLiteral("%1:%2").arg(rs->Campo(0).toDateTime().date().day()).arg(rs->Campo(1).toDouble(), 0, 'f', 2);
        return r;
    }

    static inline int turno_ = 0;
    QString empresa_, contable_;
    int consecutivo_ = 0;
};

// Restarted between two runs: the next run asks once, reopens both connections and writes the
// day; "No" writes nothing and says the day can be run again.
TEST_P(CorridaTrasReinicio, ElSiguienteDiaPreguntaUnaVezYReabreAmbasConexiones)
{
    Compromiso(kDiaReinicio, QStringLiteral("100.25"));
    // The window's session: both connections open and used before the restart.
    {
        const AlcanceContable alcance;
        ASSERT_TRUE(alcance.abierta());
    }
    ASSERT_TRUE(gConexion->Ejecuta(QStringLiteral("SELECT 1")));
    AbreConexionContable();
    ASSERT_TRUE(ConexionContableAbierta());
    Reinicia();
    Compromiso(kDiaReinicio.addDays(1), QStringLiteral("40.00"));

    dialogos.respuestas = {Respuesta::No};
    ResultadoCorridaPolizas r = Corre(kDiaReinicio);
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_EQ(dialogos.Textos(), (QStringList{textos::kConexionPerdida,
                                              textos_polizas::kSinConexion.arg(QStringLiteral("06/04/2026"))}));
    EXPECT_TRUE(Polizas().isEmpty());

    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    r = Corre(kDiaReinicio);
    EXPECT_EQ(r.polizas, 1) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogos.Cuenta(textos::kConexionPerdida), 1);
    // The next day after the same restart asks nothing more.
    dialogos.Limpia();
    r = Corre(kDiaReinicio.addDays(1));
    EXPECT_EQ(r.polizas, 1) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogos.Cuenta(textos::kConexionPerdida), 0);
    EXPECT_EQ(Polizas(), (QStringList{QStringLiteral("6:100.25"), QStringLiteral("7:40.00")}));
}

// Restarted while the day's entry is being written: the day is told as not written, with no
// server text, and the next run writes it once.
TEST_P(CorridaTrasReinicio, UnDiaCortadoANadaDiceQueNoSeEscribioYSePuedeRepetir)
{
    Compromiso(kDiaReinicio, QStringLiteral("70.00"));
    bool reiniciado = false;
    gPuntoCorridaPoliza = [&](PuntoCorridaPoliza p) {
        if (p != PuntoCorridaPoliza::EscribiendoContable || reiniciado) return;
        reiniciado = true;
        Reinicia();
    };
    ResultadoCorridaPolizas r = Corre(kDiaReinicio);
    ASSERT_TRUE(reiniciado);
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_EQ(r.polizas, 0);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_polizas::kDiaCortado.arg(QStringLiteral("06/04/2026"))});
    EXPECT_TRUE(Polizas().isEmpty());

    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    r = Corre(kDiaReinicio);
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.polizas, 1);
    EXPECT_EQ(dialogos.Cuenta(textos::kConexionPerdida), 1);
    EXPECT_EQ(Polizas(), QStringList{QStringLiteral("6:70.00")});
    // Nothing left to write: a third run finds the day posted.
    dialogos.Limpia();
    dialogos.porOmision = Respuesta::No;
    Corre(kDiaReinicio);
    EXPECT_EQ(Polizas(), QStringList{QStringLiteral("6:70.00")});
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(CorridaTrasReinicio);
