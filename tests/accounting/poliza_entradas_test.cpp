// The daily receipts journal entry: the lines CON_SP_PolizaEntradas gives and the open orders
// the settlement finds.
#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include "../budget/base_contable.h"
#include "../purchasing/filas_texto.h"
#include "accounting/ordenes_abiertas.h"
#include "accounting/poliza_entradas.h"
#include "accounting/procedimientos_contabilidad.h"
#include "budget/comprometido.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "purchasing/procedimientos_orden.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

const QDate kDiaEntradas{2026, 4, 6};
const QString kCuentaEntradas = QStringLiteral("5101 01 001");

class PolizaEntradas : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CargaAnchosDePrueba();
        RegistraProcedimientosContabilidad();
        RegistraProcedimientosOrdenCompra();
        // Units, lines and requests are beside the point here.
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_CuentaContab) VALUES "
                               "(7, 'PAPELERA DEL NORTE  ', '2101 01 007'), (8, 'FERRETERA', '2101 01 008')"));
        Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                               "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave, PRD_CuentaContab) VALUES "
                               "('P 01', 'HOJAS', 1, 1, 1, 1, 2, 1, '1151 01'), ('P 02', 'CLAVOS', 1, 1, 1, 1, 2, 1, '1151 02')"));
        Ejecuta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_CuentaContab) VALUES "
                               "(1, 'CENTRAL', '1150 01'), (2, 'OBRAS', '1150 02')"));
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_Parametros (PAR_ClaveEmpresa, PAR_SepararIVA, PAR_CuentaIVA, "
                               "PAR_CuentaAlmacenDeProductos) VALUES (1, 0, '1190 01', 0)"));
    }
    void Ejecuta(const QString& sql, const QVariantList& v = {}) { ASSERT_TRUE(con->Ejecuta(sql, v)) << sql.toStdString(); }

    // An order of one line of `total` (its amount and tax as given) on the cost centre, committed
    // with its ledger rows: with its tax, or before tax when `conImpuesto` is false.
    void Orden(int folio, const QString& cc, const char* importe, const char* impuesto, const char* total,
               bool conImpuesto = true, const char* estatus = "")
    {
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, SMSC_Consecutivo, SMSC_ConsecCOM, SCOC_Grupo, "
                               "SCOC_Numero, PRO_Clave, ORDC_FechaELAB, ORDC_TipoORDEN, ORDC_EntregarEN, ORDC_EstatusC, "
                               "SMSC_Tipo1SolMA, ORDC_PptoConImpuesto) VALUES (?, 0, 57, 1, 2, 7, ?, 1, 1, '', 1, ?)"),
                {folio, QDate(2026, 3, 15).startOfDay(), conImpuesto ? 1 : 0});
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Descripcion, "
                               "SMSD_Cuenta, SMSD_CCostos, SMSD_Partida, ORDC_Cantidad, DOC_CantSaldo, "
                               "ORDC_PrecioUNITARIO, ORDC_Importe, ORDC_Impuesto, ORDC_Total) "
                               "VALUES (?, 1, 'P 01', 'HOJAS', ?, ?, '211', 1, 0, ?, ?, ?, ?)"),
                {folio, kCuentaEntradas, cc, QString::fromLatin1(importe), QString::fromLatin1(importe),
                 QString::fromLatin1(impuesto), QString::fromLatin1(total)});
        ASSERT_TRUE(con->BeginTrans());
        ASSERT_TRUE(CompruebaYComprometeOrden(*con, folio, false, QStringLiteral("PAPELERA DEL NORTE")).ok);
        ASSERT_TRUE(con->CommitTrans());
        if (*estatus)
            Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = ? WHERE SMSC_FolioORC = ?"),
                    {QString::fromLatin1(estatus), folio});
    }
    // A processed receipt of the day (1 = kDiaEntradas) against the order (0: none).
    void Entrada(int folio, int dia, int orden, int almacen = 1, const char* estatus = "A")
    {
        Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                               "COC_Folio, PRO_Clave, CEC_Estatus) VALUES (1, 3, ?, ?, ?, 7, ?)"),
                {folio, kDiaEntradas.addDays(dia - 1).startOfDay(), orden ? QVariant(orden) : QVariant(QMetaType(QMetaType::Int)),
                 QString::fromLatin1(estatus)});
        almacenes_[folio] = almacen;
    }
    void LineaEntrada(int folio, int consecutivo, const char* subtotal, const char* total, const char* producto = "P 01",
                      int renglon = 1)
    {
        Ejecuta(QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                               "DEC_Consecutivo, PRD_Codigo, DEC_Subtotal, DEC_Total, ALM_Clave, ORDC_Renglon) "
                               "SELECT 1, 3, ?, CEC_Fecha, ?, ?, ?, ?, ?, ? FROM INV_CuerpoEntradaCompra WHERE CEC_Folio = ?"),
                {folio, consecutivo, QString::fromLatin1(producto), QString::fromLatin1(subtotal), QString::fromLatin1(total),
                 almacenes_[folio], renglon, folio});
    }
    QStringList Filas(const QString& sql, std::initializer_list<int> montos = {})
    {
        return FilasComoTexto(*con, sql, montos);
    }
    // "TOTAL|Cuenta|tipo" of the procedure's lines for the day.
    QStringList Lineas(int dia, int primero = 1, int ultimo = 3200)
    {
        QStringList r;
        const RecordsetRef rs = EjecutaSP(gConexion, true, QStringLiteral("CON_SP_PolizaEntradas"),
                                          {kDiaEntradas.addDays(dia - 1).startOfDay(), primero, ultimo});
        EXPECT_TRUE(rs);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("CentroCosto"))), QString());
            EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("Senal"))), QString());
            r << QStringList{QString::number(NuloADoble(rs->Campo(QStringLiteral("TOTAL"))), 'f', 2),
                             NuloATexto(rs->Campo(QStringLiteral("Cuenta"))), NuloATexto(rs->Campo(QStringLiteral("tipo")))}
                     .join(QLatin1Char('|'));
        }
        return r;
    }
    std::map<int, int> almacenes_;
};

TEST_P(PolizaEntradas, LineasDeLasEntradasDelDia)
{
    // Day 1: a receipt of two products in warehouse 1, another of warehouse 2 from another
    // supplier; a captured, a cancelled, an already posted receipt and one of day 2.
    Entrada(1, 1, 0);
    LineaEntrada(1, 0, "100.10", "116.12");
    LineaEntrada(1, 1, "50.00", "58.00", "P 02", 2);
    Entrada(2, 1, 0, 2);
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET PRO_Clave = 8 WHERE CEC_Folio = 2"));
    LineaEntrada(2, 0, "10.00", "11.60");
    for (const auto& [folio, estatus] : {std::pair{3, ""}, std::pair{4, "B"}, std::pair{5, "A"}}) {
        Entrada(folio, 1, 0, 1, estatus);
        LineaEntrada(folio, 0, "900", "1044");
    }
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET CEC_PolizaGenerada = 1 WHERE CEC_Folio = 5"));
    Entrada(6, 2, 0);
    LineaEntrada(6, 0, "7", "8.12");
    struct Caso {
        int separar, porAlmacen, primero, ultimo;
        QStringList lineas;
    };
    const std::vector<Caso> casos = {
        {0, 0, 1, 3200, {"127.72|1151 01|C", "58.00|1151 02|C", "174.12|2101 01 007|A", "11.60|2101 01 008|A"}},
        {1, 0, 1, 3200,
         {"110.10|1151 01|C", "50.00|1151 02|C", "25.62|1190 01|C", "174.12|2101 01 007|A", "11.60|2101 01 008|A"}},
        {0, 1, 1, 3200, {"174.12|1150 01|C", "11.60|1150 02|C", "174.12|2101 01 007|A", "11.60|2101 01 008|A"}},
        {1, 1, 2, 2, {"10.00|1150 02|C", "1.60|1190 01|C", "11.60|2101 01 008|A"}},
        {0, 0, 3, 3, {}},
    };
    for (const Caso& c : casos) {
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa_Parametros SET PAR_SepararIVA = ?, PAR_CuentaAlmacenDeProductos = ?"),
                {c.separar, c.porAlmacen});
        EXPECT_EQ(Lineas(1, c.primero, c.ultimo), c.lineas) << c.separar << c.porAlmacen << c.primero;
    }
    EXPECT_EQ(Lineas(2), (QStringList{"8.12|1151 01|C", "8.12|2101 01 007|A"}));
}

TEST_P(PolizaEntradas, OrdenesAbiertas)
{
    Orden(101, QStringLiteral("01 02 03"), "862.07", "137.93", "1000.00");
    // A second line, and two paid marks: a cancelled "T" and a live "P".
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, "
                           "ORDC_Total) VALUES (101, 2, 'P 02', '5101 01 001', 0.01)"));
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total) "
                           "VALUES (101, 1, 'T', 1000.01), (101, 2, 'C', 1000.01), (101, 3, 'P', 1000.01)"));
    Orden(102, QStringLiteral("01 02 03"), "10", "0", "10", true, "C");
    Orden(103, QStringLiteral("01 02 03"), "10", "0", "10");
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total) "
                           "VALUES (103, 1, 'P', 10), (103, 2, 'T', 10)"));
    Orden(104, QStringLiteral("01 02 03"), "20", "0", "20");
    QHash<int32_t, OrdenAbierta> abiertas;
    ASSERT_TRUE(LeeOrdenesAbiertas(*con, {0, 101, 102, 103, 104, 104, 999}, abiertas));
    EXPECT_EQ(abiertas.size(), 2);
    ASSERT_TRUE(abiertas.contains(101));
    EXPECT_EQ(abiertas[101].total.Texto(), QStringLiteral("1000.0100"));
    EXPECT_EQ(abiertas[101].proveedor, QStringLiteral("PAPELERA DEL NORTE"));
    EXPECT_EQ(abiertas[104].total.Texto(), QStringLiteral("20.0000"));
    EXPECT_EQ(textos_polizas::Descomprometiendo(101), QStringLiteral("Descomprometiendo O.C.:101"));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(PolizaEntradas);
