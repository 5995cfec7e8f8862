// The daily issues journal entry: the refusal while a requisition is captured, the day passed
// over when the debit side is empty, the line rows of both sides and the client flag.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QVariantList>

#include "../budget/base_contable.h"
#include "accounting/corrida_polizas.h"
#include "accounting/poliza_salidas.h"
#include "accounting/procedimientos_contabilidad.h"
#include "core/sesion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

const QDate kDiaSalidas{2026, 5, 4};

class PolizaSalidas : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosContabilidad();
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        EjecutaSalidas(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                                      "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave, PRD_CuentaContab) VALUES "
                                      "('P 01', 'HOJAS', 1, 1, 1, 1, 2, 1, '1151 01')"));
    }
    void EjecutaSalidas(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(con->Ejecuta(sql, v)) << sql.toStdString();
    }
    void Requisicion(int folio, const char* estatus)
    {
        EjecutaSalidas(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, "
                                      "CRQ_Estatus, ALM_Clave) VALUES (1, ?, 5, ?, ?, 1)"),
                       {kDiaSalidas.startOfDay(), folio, QString::fromLatin1(estatus)});
    }
    void LineaRequisicion(int folio, int consecutivo, const char* importe, const char* cc)
    {
        EjecutaSalidas(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, "
                                      "PRD_Codigo, DRQ_Consecutivo, DRQ_Importe, DRQ_Cuenta, DRQ_CCosto, ALM_Clave) "
                                      "VALUES (1, ?, 5, ?, 'P 01', ?, ?, '5101 01', ?, 1)"),
                       {kDiaSalidas.startOfDay(), folio, consecutivo, QString::fromLatin1(importe), QString::fromLatin1(cc)});
    }
    ResultadoCorridaPolizas CorreSalidas(const QString& concepto)
    {
        DatosCorridaPolizas d;
        d.inicio = d.fin = kDiaSalidas;
        d.tipo = QStringLiteral("D");
        d.numero = 10;
        d.concepto = concepto;
        d.usuario = 1;
        d.hoy = QDate(2026, 5, 20);
        dialogos.Limpia();
        return CorrePolizasDiarias(ClasePolizaSalidas(0, false), d);
    }
};

TEST_P(PolizaSalidas, ValorDelClienteSegunLaEmpresa)
{
    const RangoAlmacenes r = RangoAlmacenes::De(2);
    EXPECT_EQ(ValoresPolizaSalida(kDiaSalidas, r, QStringLiteral("MUNICIPIO DE Torvale NORTE")).value(4).toInt(), 1);
    EXPECT_EQ(ValoresPolizaSalida(kDiaSalidas, r, QStringLiteral("MUNICIPIO DE TORVALE")).value(4).toInt(), 0);
    EXPECT_EQ(ValoresPolizaSalida(kDiaSalidas, r, QStringLiteral("OTRA")).value(2).toInt(), 2);
}

TEST_P(PolizaSalidas, SinSalidasNoHayPoliza)
{
    EXPECT_EQ(CorreSalidas(QStringLiteral("SALIDAS")).polizas, 0);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario]")).toInt(), 0);
}

TEST_P(PolizaSalidas, LineasDeAmbosLadosNumeradasYSinComillas)
{
    Requisicion(1, "A");
    LineaRequisicion(1, 1, "100.25", "01 02");
    LineaRequisicion(1, 2, "50.00", "01 03");
    LineaRequisicion(1, 3, "0", "01 04");
    const ResultadoCorridaPolizas r = CorreSalidas(QStringLiteral("SALIDAS DE O'Brien"));
    ASSERT_EQ(r.polizas, 1);
    const auto texto = [&](const QString& sql) { return ValorContable(sql).toString(); };
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PDH IN ('D', 'H')")), QStringLiteral("3"));
    EXPECT_EQ(texto(QStringLiteral("SELECT PCONTAD || '|' || PCNC1 FROM [Polizas Diario] WHERE PDH = 'D' AND PCNC2 = 2")),
              QStringLiteral("01 03|1"));
    EXPECT_EQ(texto(QStringLiteral("SELECT PCUENTA || '|' || PCONTAD || '|' || PCONC FROM [Polizas Diario] "
                                   "WHERE PDH = 'H' AND PCNC2 = 3")),
              QStringLiteral("1151 01||SALIDAS DE OBrien"));
}

TEST_P(PolizaSalidas, UnaRequisicionCapturadaDetieneLaCorrida)
{
    EXPECT_EQ(HayRequisicionesSinProcesar(kDiaSalidas, kDiaSalidas), std::optional<bool>(false));
    Requisicion(2, "");
    EXPECT_EQ(HayRequisicionesSinProcesar(kDiaSalidas, kDiaSalidas), std::optional<bool>(true));
    EXPECT_EQ(HayRequisicionesSinProcesar(kDiaSalidas.addDays(1), kDiaSalidas.addDays(3)), std::optional<bool>(false));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(PolizaSalidas);
