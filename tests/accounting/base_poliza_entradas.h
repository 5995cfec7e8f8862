/*
 * Builds a purchase-to-ledger scenario in the test databases and reads back what a run leaves
 * there. Orden writes an order and commits its budget, Entrada and LineaEntrada add receipts that
 * may point to it, and Corre runs the daily entries over a range of days. The readers then turn
 * marks, committed amounts, exercise rows and posted receipts into text rows a test can compare
 * whole. Calls must keep that order: a receipt line takes its date and warehouse from a receipt
 * written earlier. Days are counted from kDiaEntradas, so day 1 is 6 April 2026 and day 3 is 8
 * April.
 */
#pragma once
// The company and accounting databases of the journal entries that settle purchase orders: two
// suppliers, two products, two warehouses and the company parameters, orders committed with
// their ledger rows, purchase receipts, and readers of the marks, the committed budget and the
// ledger rows an entry leaves.

#include <gtest/gtest.h>
#include <QDate>
#include <QStringList>

#include "accountinglink/contexto_sesion.h"
#include "prueba_polizas.h"
#include "../budget/base_contable.h"
#include "../purchasing/filas_texto.h"
#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/ordenes_abiertas.h"
#include "accounting/liquidacion_entradas.h"
#include "accounting/poliza_entradas.h"
#include "accounting/procedimientos_contabilidad.h"
#include "budget/comprometido.h"
#include "budget/presupuesto_cuenta.h"
#include "budget/procedimientos_presupuesto.h"
#include "budget/regenera_saldos.h"
#include "platform/sql/procedimientos.h"
#include "purchasing/acciones_orden_seguimiento.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "purchasing/procedimientos_orden.h"
#include <map>
#include <string>

namespace provexa::pruebas {

const QDate kDiaEntradas{2026, 4, 6};
// Orden puts this account on its order line and Comprometido filters by it, so the two must keep
// sharing it or the reader finds no rows.
const QString kCuentaEntradas = QStringLiteral("5101 01 001");

class PolizaEntradas : public PruebaPolizas {
protected:
    void SetUp() override
    {
        PruebaPolizas::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before the inserts use the connection.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosOrdenCompra();
        // The first name is stored with two trailing blanks, while Orden passes the same name
        // without them when it commits.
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

    // An order of one line of `total` (its amount and tax as given) on the cost centre, committed
    // with its ledger rows: with its tax, or before tax when `conImpuesto` is false.
    void Orden(int folio, const QString& cc, const char* importe, const char* impuesto, const char* total,
               bool conImpuesto = true, const char* estatus = "")
    {
        // The order is dated 15 March, the month before the receipts, so the order and its
        // settlement fall in different months. The tax choice is stored as 1 or 0 in the header,
        // before the commitment runs.
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, SMSC_Consecutivo, SMSC_ConsecCOM, SCOC_Grupo, "
                               "SCOC_Numero, PRO_Clave, ORDC_FechaELAB, ORDC_TipoORDEN, ORDC_EntregarEN, ORDC_EstatusC, "
                               "SMSC_Tipo1SolMA, ORDC_PptoConImpuesto) VALUES (?, 0, 57, 1, 2, 7, ?, 1, 1, '', 1, ?)"),
                {folio, QDate(2026, 3, 15).startOfDay(), conImpuesto ? 1 : 0});
        // The quantity is 1, so the same `importe` serves as unit price and line amount. Amounts
        // are bound as text, which keeps 862.07 exactly as written instead of passing it through a
        // binary double.
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Descripcion, "
                               "SMSD_Cuenta, SMSD_CCostos, SMSD_Partida, ORDC_Cantidad, DOC_CantSaldo, "
                               "ORDC_PrecioUNITARIO, ORDC_Importe, ORDC_Impuesto, ORDC_Total) "
                               "VALUES (?, 1, 'P 01', 'HOJAS', ?, ?, '211', 1, 0, ?, ?, ?, ?)"),
                {folio, kCuentaEntradas, cc, QString::fromLatin1(importe), QString::fromLatin1(importe),
                 QString::fromLatin1(impuesto), QString::fromLatin1(total)});
        // The commitment runs inside a transaction on this connection, and the inner block
        // destroys the context before CommitTrans. A failed ASSERT returns from this helper only;
        // the calling test goes on unless it checks HasFatalFailure.
        ASSERT_TRUE(con->BeginTrans());
        {
            ContextoSesion ctx;
            ctx.AbreContable();
            ASSERT_TRUE(CompruebaYComprometeOrden(ctx, *con, folio, false, QStringLiteral("PAPELERA DEL NORTE")).ok);
        }
        ASSERT_TRUE(con->CommitTrans());
        // The order is inserted and committed with a blank status and takes the requested one only
        // afterwards, so a test can have an order in another state that still has its commitment.
        // An empty `estatus` skips the update.
        if (*estatus)
            Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = ? WHERE SMSC_FolioORC = ?"),
                    {QString::fromLatin1(estatus), folio});
    }
    // A processed receipt of the day (1 = kDiaEntradas) against the order (0: none).
    void Entrada(int folio, int dia, int orden, int almacen = 1, const char* estatus = "A")
    {
        // Order 0 is written as a typed integer null, not as the number 0, so the receipt refers
        // to no order at all. Day 2 gives 7 April.
        Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                               "COC_Folio, PRO_Clave, CEC_Estatus) VALUES (1, 3, ?, ?, ?, 7, ?)"),
                {folio, kDiaEntradas.addDays(dia - 1).startOfDay(), orden ? QVariant(orden) : QVariant(QMetaType(QMetaType::Int)),
                 QString::fromLatin1(estatus)});
        // The header row has no warehouse column here, so the warehouse is kept by folio until
        // LineaEntrada writes it on the lines.
        almacenes_[folio] = almacen;
    }
    void LineaEntrada(int folio, int consecutivo, const char* subtotal, const char* total, const char* producto = "P 01",
                      int renglon = 1)
    {
        // The SELECT copies the date from the header, so line and header cannot differ. If Entrada
        // has not written that folio, the SELECT yields no row and nothing is inserted, without an
        // SQL error. It matches on the folio alone, so receipt folios must be unique within a
        // test.
        Ejecuta(QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                               "DEC_Consecutivo, PRD_Codigo, DEC_Subtotal, DEC_Total, ALM_Clave, ORDC_Renglon) "
                               "SELECT 1, 3, ?, CEC_Fecha, ?, ?, ?, ?, ?, ? FROM INV_CuerpoEntradaCompra WHERE CEC_Folio = ?"),
                {folio, consecutivo, QString::fromLatin1(producto), QString::fromLatin1(subtotal), QString::fromLatin1(total),
                 almacenes_[folio], renglon, folio});
    }
    DatosCorridaPolizas Datos(int primerDia, int ultimoDia, int numero = 10)
    {
        DatosCorridaPolizas d;
        // Both ends count from day 1: Datos(1, 2) covers 6 and 7 April, and equal arguments give a
        // single day.
        d.inicio = kDiaEntradas.addDays(primerDia - 1);
        d.fin = kDiaEntradas.addDays(ultimoDia - 1);
        d.tipo = QStringLiteral("D");
        d.numero = numero;
        d.concepto = QStringLiteral("ENTRADAS DEL DIA");
        d.usuario = 1;
        // Today is fixed at 20 April, which is day 15, so the data handed to the run do not change
        // with the machine's clock.
        d.hoy = QDate(2026, 4, 20);
        return d;
    }
    ResultadoCorridaPolizas Corre(int primerDia, int ultimoDia, int almacen = 0)
    {
        // Dialogs left by an earlier run are dropped first, so a test that runs twice reads just
        // the messages of the latest run.
        dialogos.Limpia();
        return CorrePolizasDiariasDeSesion(*ClasePolizaEntradas(almacen), Datos(primerDia, ultimoDia));
    }
    QStringList Filas(const QString& sql, std::initializer_list<int> montos = {})
    {
        // `montos` holds the zero-based positions of the amount columns: Marcas passes 1 because
        // PAG_Total is its second column. Adding a column before an amount means changing that
        // number too.
        return FilasComoTexto(*con, sql, montos);
    }
    // "TOTAL|Cuenta|tipo" of the procedure's lines for the day.
    QStringList Lineas(int dia, int primero = 1, int ultimo = 3200)
    {
        QStringList r;
        const RecordsetRef rs = EjecutaSP(gConexion, true, QStringLiteral("CON_SP_PolizaEntradas"),
                                          {kDiaEntradas.addDays(dia - 1).startOfDay(), primero, ultimo, QVariant(), gEmpClave});
        // A missing recordset is recorded as a failure without stopping, so the loop tests `rs`
        // again before using it.
        EXPECT_TRUE(rs);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            // These two columns must be null or empty in the rows read. Checking them here covers
            // the callers and keeps them out of the returned text.
            EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("CentroCosto"))), QString());
            EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("Senal"))), QString());
            // The total is fixed at two decimals, so 1000 reads as 1000.00 and expected values
            // must be spelled that way.
            r << QStringList{QString::number(NuloADoble(rs->Campo(QStringLiteral("TOTAL"))), 'f', 2),
                             NuloATexto(rs->Campo(QStringLiteral("Cuenta"))), NuloATexto(rs->Campo(QStringLiteral("tipo")))}
                     .join(QLatin1Char('|'));
        }
        return r;
    }
    QStringList Marcas(int folio)
    {
        // Sorting by PAG_Consecutivo fixes the order of the marks, so a test can compare the list
        // by position.
        return Filas(QStringLiteral("SELECT PAG_Estatus, PAG_Total, PAG_Poliza, PAG_Tipo, PAG_Fecha FROM COM_OrdenCompraPagada "
                                    "WHERE PAG_FolioOC = %1 ORDER BY PAG_Consecutivo")
                         .arg(folio),
                     {1});
    }
    // Current and monthly committed amounts of the account under the key.
    QStringList Comprometido(const QString& clave)
    {
        // The current amount comes first and the months follow in ascending order. The two lists
        // are simply joined: if the view has no row for the key, the first element is already a
        // month.
        return Filas(QStringLiteral("SELECT PRE_Importe FROM COM_VDPresupuestoComprometido WHERE PRE_Cuenta = '%1' AND "
                                    "PRE_CCosto = '%2'")
                         .arg(kCuentaEntradas, clave),
                     {0}) +
               Filas(QStringLiteral("SELECT PRE_AAAAMM, PRE_Importe FROM COM_PresupuestoComprometido WHERE PRE_Cuenta = '%1' "
                                    "AND PRE_CCosto = '%2' ORDER BY PRE_AAAAMM")
                         .arg(kCuentaEntradas, clave),
                     {1});
    }
    QStringList TodoComprometido()
    {
        // Both queries sort by their full key, which makes two snapshots comparable even if the
        // rows were deleted and written again in between.
        return Filas(QStringLiteral("SELECT PRE_Cuenta, PRE_CCosto, PRE_Importe FROM COM_VDPresupuestoComprometido "
                                    "ORDER BY 1, 2"),
                     {2}) +
               Filas(QStringLiteral("SELECT PRE_Cuenta, PRE_CCosto, PRE_AAAAMM, PRE_Importe FROM COM_PresupuestoComprometido "
                                    "ORDER BY 1, 2, 3"),
                     {3});
    }
    // The exercise rows of an order: cost centre|item|exercised|entry|payee.
    QStringList Ejercido(int folio)
    {
        // Rows with a zero or null exercised amount are left out. The text of a row also ends with
        // the exercise date, after the payee.
        return Filas(QStringLiteral("SELECT QPC_CCosto, QPC_Partida, QPC_Liquidado, QPC_Poliza, QPC_Beneficiario, QPC_FechaEjercido "
                                    "FROM COM_VDReporteSolicPago WHERE SPA_Folio = %1 AND QPC_Liquidado <> 0 "
                                    "ORDER BY QPC_Consecutivo")
                         .arg(folio),
                     {2});
    }
    QStringList Posteadas()
    {
        return Filas(QStringLiteral("SELECT CEC_Folio, CEC_PolizaGenerada, VersionFila FROM INV_CuerpoEntradaCompra ORDER BY 1"));
    }
    int RenglonesPoliza() { return ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario]")).toInt(); }
    // The committed tables are what the ledger regeneration rebuilds from the ledger rows.
    void ComprometidoComoRegeneracion(const std::string& caso)
    {
        // The snapshot must be taken before the regeneration, which rewrites the tables it is
        // compared with. The comparison is reached only if the regeneration succeeds, since
        // unchanged tables after a failed one would prove nothing.
        const QStringList antes = TodoComprometido();
        ASSERT_TRUE(RegeneraSaldosLibroEntradas()) << caso;
        EXPECT_EQ(TodoComprometido(), antes) << caso;
    }
    // An order of 1000.00 on `cc` with two receipts of `dia` (folios folio*10+1 and +2), one
    // line each: subtotal and total of the first, then of the second.
    void OrdenConDosEntradas(int folio, const QString& cc, int dia, const char* sub1, const char* total1,
                             const char* sub2, const char* total2)
    {
        // 862.07 plus 137.93 makes the 1000.00. Order 12 gets receipts 121 and 122, so a test
        // adding its own receipts must avoid those folios. The receipt amounts are not checked
        // against the order, so they may fall short of it or exceed it.
        Orden(folio, cc, "862.07", "137.93", "1000.00");
        Entrada(folio * 10 + 1, dia, folio);
        LineaEntrada(folio * 10 + 1, 0, sub1, total1);
        Entrada(folio * 10 + 2, dia, folio);
        LineaEntrada(folio * 10 + 2, 0, sub2, total2);
    }
    // The journal entry of the order's first paid mark that meets `condicion` (appended to the
    // order's own).
    compras::seguimiento::PolizaPago PolizaDePago(int folio, const QString& condicion = QString())
    {
        // `condicion` is raw SQL placed right after the placeholder, so it must begin with a blank
        // and AND. Without an ORDER BY the database chooses which row comes first; if the order
        // has several marks, the condition has to single one out.
        const RecordsetRef rs = con->Ejecuta(
            QStringLiteral("SELECT PAG_Poliza, PAG_Tipo, PAG_Fecha FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ?") +
                condicion,
            {folio});
        if (!rs || rs->EOF_()) {
            // ASSERT cannot be used in a function that returns a value, so the failure is recorded
            // and an empty entry returned; the test carries on, already marked as failed.
            ADD_FAILURE() << "sin marca de pago de la orden " << folio;
            return {};
        }
        return {int32_t(NuloALargo(rs->Campo(0))), NuloATexto(rs->Campo(1)), NuloAFecha(rs->Campo(2))};
    }
    bool RegeneraSaldosLibroEntradas() { return RegeneraSaldosLibro(gConexion, QString(), QString()).ok; }

    // Warehouse of each receipt by folio, filled by Entrada and read by LineaEntrada.
    std::map<int, int> almacenes_;
};

}  // namespace provexa::pruebas
