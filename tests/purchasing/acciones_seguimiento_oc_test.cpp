// The actions of the order follow-up windows on each engine: the order as loaded, its
// cancellation, its paid mark and the mark's undo, with the committed budget, the commitment
// ledger, the request, the quotation and the audit log they write, the refusals and the failures
// that write nothing, and two workstations on one order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <atomic>
#include <chrono>
#include <thread>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "requests/contexto_abierto.h"
#include "../budget/base_contable.h"
#include "budget/comprometido.h"
#include "budget/libro_compromisos.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "purchasing/acciones_orden_seguimiento.h"
#include "purchasing/cancela_renglones_oc.h"
#include "purchasing/carga_orden_seguimiento.h"
#include "purchasing/filas_texto.h"
#include "purchasing/forms/acciones_seguimiento_oc.h"
#include "purchasing/forms/modelo_cancelacion_oc.h"
#include "purchasing/forms/scanc_orden_compra.h"
#include "purchasing/forms/scancordencompraprod.h"
#include "purchasing/forms/sdefine_oc_pagada.h"
#include "purchasing/procedimientos_orden.h"
#include "support/claves_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;
using provexa::compras::MarcoSeguimientoOC;
using provexa::compras::RegistraAccionesSeguimientoOC;
using provexa::compras::SCancOrdenCOMPRA;
using provexa::compras::SCancOrdenCOMPRAProd;
using provexa::compras::SDefineOCPagada;
namespace sg = provexa::compras::seguimiento;
using sg::FinAccionOC;

namespace {

// The tests also spell these two numbers inside SQL texts and expected rows: Solicitud() filters
// on 50, the preparation statements insert folio 120 and the expected log text says "OC No. 120".
// Changing a constant means changing those literals with it.
constexpr int kFolioAcc = 120;
constexpr int kSolicitudAcc = 50;
// Account A sorts before account B, and the expected lists rely on it because the readers below
// order their rows by account.
const QString kCtaAccA = QStringLiteral("5101 01 001");
const QString kCtaAccB = QStringLiteral("5101 01 002");
const QString kCCAcc = QStringLiteral("01 02 03");
// Number, type and date together identify the entry. Paying again with the same three gives
// MismaPoliza, while paying with another number gives Modificada. An undo must name the live
// mark's entry: the same number and date under type D is refused.
const sg::PolizaPago kPolizaAcc{12, QStringLiteral("E"), QDate(2026, 3, 20)};
// Must equal the value SetUp stores under Compras/CancelacionCompras. The line cancellation and
// its window are given this text as their password, so a mismatch would break the tests that
// expect a cancelled line.
const QString kClaveCancelAcc = QStringLiteral("ADQuisiWJ4");

// Builds one issued order with two lines, commits its budget through the purchasing procedure and
// offers readers that turn the affected tables into lists of text. A test takes such a list before
// an action and compares it afterwards. The fixture's own connection plays one workstation; where
// a test needs a second one, it opens another connection to the same database.
class AccionesSeguimiento : public PruebaContable {
protected:
    // The base fixture goes first because it provides the connection used below. The keys, column
    // widths and procedures are put in place before any order is written, and the commitment comes
    // last because it works on the stored lines.
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip or a fatal assertion in the base SetUp only returns from that function, so it has
        // to be tested here. Without this line the inserts would run on a fixture that was not
        // built.
        if (IsSkipped() || HasFatalFailure()) return;
        FijaClavesDePrueba(*con, {{"Compras/CancelacionCompras", "ADQuisiWJ4"}});
        CargaAnchosDePrueba();
        RegistraProcedimientosOrdenCompra();
        // The session user is a global, so TearDown puts it back to 0 and the next test does not
        // inherit it.
        gUsuarioID = 3;
        // Products and their catalogues are beside the point here.
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        // Supplier 7 is the one Orden writes on its orders. The name appears in the supplier label
        // of a loaded order and as payee in the ledger rows of a cancellation.
        Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (7, 'PAPELERA DEL NORTE')"));
        // The two rows feed two different texts of a loaded order: department 0 names the
        // direction, and department 2 names the department placed before the holder in "COMPRAS /
        // ...".
        Ejecuta(QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES "
                               "(4, 0, 'DIRECCION DE OBRAS'), (4, 2, 'COMPRAS')"));
        Ejecuta(QStringLiteral("INSERT INTO GEN_Programa (PRG_Clave, PRG_Descripcion) VALUES ('02', 'PROGRAMA DOS')"));
        Ejecuta(QStringLiteral("INSERT INTO GEN_SubPrograma (PRG_Clave, SPRG_Clave, SPRG_Descripcion) "
                               "VALUES ('02', '02', 'SUBPROGRAMA DOS')"));
        // The rate the load falls back on: a line of product P 01 stored with tax 0 is still
        // loaded with 16, through the product's tax key 2.
        Ejecuta(QStringLiteral("INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Porcentaje) VALUES (2, 16)"));
        Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                               "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) "
                               "VALUES ('P 01', 'HOJAS', 1, 1, 1, 1, 2, 1)"));
        // Request 50 has purchasing number 57 and points at the fixture's order. Its type 1 is one
        // of the two for which a cancellation also frees the quotation, and its destination 3 is
        // matched by the alternate item that FilasDelLibroPorAccion inserts.
        Ejecuta(QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_ConsecCOM, SMSC_FolioORC, "
                               "SMSC_Estatus, SMSC_Tipo1SolMA, SMSC_FechaSolMA, SMSC_ParaUsoEn, DYD_ClaveDire, "
                               "DYD_ClaveDepa, SMSC_TitularDepa, TOD_Clave) "
                               "VALUES (?, 57, ?, '', 1, '2026-03-02 00:00:00', '1', 4, 2, 'ANA RUIZ', 3)"),
                {kSolicitudAcc, kFolioAcc});
        // The key 57, 1, 2 repeats the three quotation columns that Orden writes, which is how the
        // order and this row belong together. A loaded order shows it as "57 - 1 - 2".
        Ejecuta(QStringLiteral("INSERT INTO COM_SolicCOTC (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, PRO_Clave, "
                               "SMSC_Consecutivo, SMSC_FolioORC, SCOC_Estatus) VALUES (57, 1, 2, 7, ?, ?, '')"),
                {kSolicitudAcc, kFolioAcc});
        // The date puts the commitment in month 202603. Later releases must land in that month
        // too, even when the cancellation carries a date in April.
        Orden(kFolioAcc, QDate(2026, 3, 15));
        // Amounts with cents on two accounts; committed with their tax.
        Linea(kFolioAcc, 1, kCtaAccA, "3", "10.01", "30.03", "4.80", "34.83");
        // The totals of both lines add up to 34.83 + 1740.58 = 1775.41, the amount Paga() sends
        // and the windows show.
        Linea(kFolioAcc, 2, kCtaAccB, "1", "1500.50", "1500.50", "240.08", "1740.58");
        // The amounts committed are the line totals with tax, 34.83 and not 30.03, for an order
        // that Orden marks with ORDC_PptoConImpuesto 1.
        ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_ComprometePresupuesto"), {kFolioAcc}));
        comprometidoInicial = Comprometidos();
        // Checked here so that a wrong commitment stops the test at its setup, instead of showing
        // up later as a wrong release. Two rows come from the table by account and two from the
        // table by month.
        ASSERT_EQ(comprometidoInicial, (QStringList{"5101 01 001|01 02 03|34.83", "5101 01 002|01 02 03|1740.58",
                                                    "5101 01 001|01 02 03|202603|34.83",
                                                    "5101 01 002|01 02 03|202603|1740.58"}));
    }
    // GoogleTest calls this even when SetUp skipped or failed, so it touches nothing that SetUp
    // might have left unbuilt before handing over to the base class.
    void TearDown() override
    {
        gUsuarioID = 0;
        PruebaContable::TearDown();
    }
    // Hides the base class's function of the same name. This one takes bound values; the tests
    // that send several statements separated by semicolons call PruebaConMotor::Ejecuta by its
    // full name. The assertion inside ends this helper, not the calling test, which goes on with
    // the failure recorded.
    void Ejecuta(const QString& sql, const QVariantList& v = {}) { ASSERT_TRUE(con->Ejecuta(sql, v)) << sql.toStdString(); }

    // Whatever its folio, the order is tied to request 50, quotation 57-1-2 and supplier 7. A
    // second call therefore gives the same request another live order, which
    // LaSolicitudApuntaAOtraOrdenVivaYLaCotizacionSoloParaTipos1y2 uses.
    void Orden(int folio, const QDate& fecha, const char* estatus = "")
    {
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, SMSC_Consecutivo, SMSC_ConsecCOM, SCOC_Grupo, "
                               "SCOC_Numero, PRO_Clave, ORDC_FechaELAB, ORDC_TipoORDEN, ORDC_EntregarEN, ORDC_EstatusC, "
                               "SMSC_Tipo1SolMA, ORDC_PptoConImpuesto) VALUES (?, ?, 57, 1, 2, 7, ?, 1, 1, ?, 1, 1)"),
                {folio, kSolicitudAcc, fecha.startOfDay(), QString::fromLatin1(estatus)});
    }
    // Amounts come as decimal texts, so no cent passes through a binary fraction. Nothing is
    // calculated here: the caller gives amount, tax and total that agree, such as 30.03 + 4.80 =
    // 34.83. A product code without a catalogue row is accepted because foreign keys are off.
    void Linea(int folio, int renglon, const QString& cuenta, const char* cantidad, const char* precio,
               const char* importe, const char* impuesto, const char* total, const char* producto = "P 01")
    {
        // The quantity is bound twice, as ordered quantity and as balance, so a new line starts
        // with nothing received or cancelled.
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Descripcion, "
                               "SMSD_Cuenta, SMSD_CCostos, SMSD_Partida, ORDC_Cantidad, DOC_CantSaldo, "
                               "ORDC_PrecioUNITARIO, ORDC_Importe, ORDC_Impuesto, ORDC_Total) "
                               "VALUES (?, ?, ?, 'HOJAS', ?, ?, '211', ?, ?, ?, ?, ?, ?)"),
                {folio, renglon, QString::fromLatin1(producto), cuenta, kCCAcc, QString::fromLatin1(cantidad),
                 QString::fromLatin1(cantidad), QString::fromLatin1(precio), QString::fromLatin1(importe),
                 QString::fromLatin1(impuesto), QString::fromLatin1(total)});
    }

    // The rows as texts; the columns `montos` as amounts with two decimals, dates as dd/MM/yyyy.
    QStringList Filas(const QString& sql, std::initializer_list<int> montos = {})
    {
        return FilasComoTexto(*con, sql, montos);
    }
    // Lists the totals by account first and the amounts by month after them. With the fixture's
    // two accounts, positions 0 and 2 belong to account A and 1 and 3 to account B, which the line
    // cancellation test uses. Rows are not filtered by order, so orders sharing an account appear
    // as one sum.
    QStringList Comprometidos()
    {
        return Filas(QStringLiteral("SELECT PRE_Cuenta, PRE_CCosto, PRE_Importe FROM COM_VDPresupuestoComprometido "
                                    "ORDER BY PRE_Cuenta"),
                     {2}) +
               Filas(QStringLiteral("SELECT PRE_Cuenta, PRE_CCosto, PRE_AAAAMM, PRE_Importe FROM "
                                    "COM_PresupuestoComprometido ORDER BY PRE_Cuenta, PRE_AAAAMM"),
                     {3});
    }
    // account|cost centre|item|committed|exercised|exercise date|entry|month|payee|programme|
    // sub-programme|cancellation|alternate item
    QStringList Libro()
    {
        // Rows sort by account and then by their number within the account, so the row that undoes
        // a payment follows the payment's row. Columns are counted from 0, and {3, 4} are the
        // committed and exercised amounts.
        return Filas(QStringLiteral("SELECT QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Comprometido, QPC_Liquidado, "
                                    "QPC_FechaEjercido, QPC_Poliza, QPC_Mes, QPC_Beneficiario, "
                                    "QPC_Programa, QPC_SubPrograma, QPC_Cancelacion, QPC_PartidaAlterna "
                                    "FROM COM_VDReporteSolicPago ORDER BY QPC_Cuenta, QPC_Consecutivo"),
                     {3, 4});
    }
    // Reduces the assigned budget to "con" when it is above zero and "sin" otherwise, a null
    // included, so the expectations do not depend on the exact figure held in accounting.
    QStringList Asignados()
    {
        return Filas(QStringLiteral("SELECT QPC_Cuenta, CASE WHEN QPC_Asignado > 0 THEN 'con' ELSE 'sin' END "
                                    "FROM COM_VDReporteSolicPago ORDER BY QPC_Cuenta, QPC_Consecutivo"));
    }
    // Not filtered by order, so the list's size counts the marks of the whole database. Undoing a
    // payment removes its row, and an empty list means no mark is left.
    QStringList Marcas()
    {
        return Filas(QStringLiteral("SELECT PAG_Consecutivo, PAG_Estatus, PAG_Total, PAG_Poliza, PAG_Tipo, PAG_Fecha "
                                    "FROM COM_OrdenCompraPagada ORDER BY PAG_Consecutivo"),
                     {2});
    }
    // "0|D" is a request released by a cancellation, and "130|" is one that now points at live
    // order 130.
    QStringList Solicitud()
    {
        return Filas(QStringLiteral("SELECT SMSC_FolioORC, SMSC_Estatus FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 50"));
    }
    // The fixture holds one quotation row, so no filter is needed and the expected value is a
    // single text.
    QStringList Cotizacion()
    {
        return Filas(QStringLiteral("SELECT SMSC_FolioORC, SCOC_Estatus FROM COM_SolicCOTC"));
    }
    // User and time are left out, so the rows can be compared with fixed texts.
    QStringList Bitacora()
    {
        return Filas(QStringLiteral("SELECT BIT_Modulo, BIT_Accion, BIT_Descripcion FROM GEN_Bitacora ORDER BY BIT_ID"));
    }
    // Trimmed so that a blank-padded status equals the bare letter. An issued order gives an empty
    // text and a cancelled one "C".
    QString EstatusOrden(int folio = kFolioAcc)
    {
        return NuloATexto(Valor(QStringLiteral("SELECT ORDC_EstatusC FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {folio}))
            .trimmed();
    }
    // Every table an action writes, as text.
    QStringList Estado()
    {
        // Taken before and after an action that must write nothing. Neither the order lines nor
        // COM_OrdenCompraD_DatosCancel are included, so tests that cancel lines check those apart.
        // It cannot run while one of the tables it reads is renamed.
        return Comprometidos() + Libro() + Marcas() + Solicitud() + Cotizacion() + Bitacora() +
               Filas(QStringLiteral("SELECT SMSC_FolioORC, ORDC_EstatusC, ORDC_FechaCan FROM COM_OrdenCOMPRA ORDER BY 1"));
    }

    // An order like the fixture's, committed, and paid when asked.
    void OrdenComprometida(int folio, bool pagada)
    {
        // Uses the same two accounts as the fixture's order, so the committed sums pile up: with
        // both orders unpaid, account A holds 34.83 + 34.83 = 69.66. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE, since a failed assertion here would not stop them.
        Orden(folio, QDate(2026, 3, 15));
        Linea(folio, 1, kCtaAccA, "3", "10.01", "30.03", "4.80", "34.83");
        Linea(folio, 2, kCtaAccB, "1", "1500.50", "1500.50", "240.08", "1740.58");
        ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_ComprometePresupuesto"), {folio}));
        if (pagada) {
            // Pays with an amount of zero. The release does not depend on the amount passed but on
            // what the order still holds.
            ASSERT_EQ(sg::PagarOC(pruebas::ContextoAbierto(), *con, folio, QLatin1Char('T'), Moneda(), kPolizaAcc, QString()), FinAccionOC::Hecha);
        }
    }

    // Loads the order at the moment of the call, and its version with it. To act as an old window,
    // a test must call this before the other workstation's change and keep the result; a call made
    // afterwards carries the new version.
    sg::OrdenACancelar ACancelar(int folio = kFolioAcc)
    {
        const auto o = sg::CargaOrdenCompra(con, folio);
        // EXPECT and not ASSERT, because a function that returns a value cannot use a fatal
        // assertion. An order that is not found leaves an empty one to cancel.
        EXPECT_TRUE(o);
        return o ? sg::OrdenACancelar::De(*o, QStringLiteral(" con Productos/Servicios = 2")) : sg::OrdenACancelar{};
    }
    // Passes no version, so a refusal comes from the state of the order and its mark and not from
    // an outdated load.
    FinAccionOC Paga(const sg::PolizaPago& p = kPolizaAcc)
    {
        return sg::PagarOC(pruebas::ContextoAbierto(), *con, kFolioAcc, QLatin1Char('T'), TextoAMoneda(QStringLiteral("1775.41")), p,
                           QStringLiteral("PAPELERA DEL NORTE"));
    }

    // Another workstation is committing budget of one of the order's accounts with its ledger row
    // (its transaction still open, under that account's budget lock) while this one pays: the
    // payment waits, then numbers its row after that one and carries its balance, and releases
    // from the committed amounts as that commitment left them, never reading the ledger nor the
    // committed tables before the lock is its own.
    // The assigned budget as a workstation reads it, on the accounting connection given.
    static FuenteAsignado AsignadoDe(const sql::ConexionRef& contable)
    {
        // The connection reference is captured by copy, because the payment calls this reader
        // after the function has returned.
        return [contable](const QString& cuenta, const QString& ccosto) {
            return AsignadoLeido(contable, cuenta, ccosto, 0);
        };
    }

    // The roles are turned round here: the fixture's connection is the station that commits
    // budget, and the thread is the one that pays. Two tests run it, one with the account as
    // stored and one with a tab before it, and both expect the same rows.
    void PagaMientrasOtraEstacionEscribeEnSuCuenta()
    {
        // What is written under this transaction keeps its locks until CommitTrans below, and that
        // is what the payment has to wait for.
        ASSERT_TRUE(con->BeginTrans());
        MovimientoLibro m;
        m.cuenta = kCtaAccA;
        m.ccosto = kCCAcc;
        m.partida = QStringLiteral("211");
        // No order has folio 999. It only marks this movement so that the final query can tell its
        // row from the payment's.
        m.folio = 999;
        m.tipo = 2;
        m.fechaComprometido = QDate(2026, 3, 1);
        m.mes = QStringLiteral("03");
        m.comprometido = TextoAMoneda(QStringLiteral("100.00"));
        // The ledger row and the committed amount are written together. Account A then holds 34.83
        // + 100.00 = 134.83, as a total and in March, though the other connection cannot see it
        // yet.
        ASSERT_TRUE(EscribeMovimientosLibro(*con, {m}));
        ASSERT_TRUE(ComprometeLineas(*con, {{kCtaAccA, kCCAcc, m.partida, m.comprometido}}, QDate(2026, 3, 1), 1));
        // Atomic because this thread reads it while the other may be writing. The result r is a
        // plain variable, which is enough because it is read after join.
        std::atomic<int> fin{0};
        // Starts as a failure, so a thread that could not open its connection does not pass for a
        // payment made.
        FinAccionOC r = FinAccionOC::Falla;
        std::thread otra([&] {
            // A connection of its own is needed: two transactions wait for each other only when
            // they belong to different database sessions.
            sql::Conexion c(base->Datos());
            // The other workstation reads its assigned budget on its own accounting connection:
            // this one's belongs to this thread.
            const auto contableOtra = AbreContable();
            const ContextoSesion ctxOtra(nullptr, contableOtra, gEmpClave, gUsuarioID);
            // The version is left out on purpose, so the payment has only the locks and the stored
            // rows to go by.
            if (c.Abre())
                r = sg::PagarOC(ctxOtra, c, kFolioAcc, QLatin1Char('T'), TextoAMoneda(QStringLiteral("1775.41")), kPolizaAcc,
                                QStringLiteral("PAPELERA DEL NORTE"), std::nullopt, AsignadoDe(contableOtra));
            c.Cierra();
            fin = 1;
        });
        // Gives the thread time to connect and reach the lock. A payment that did not wait would
        // normally have finished by then and set fin to 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_EQ(fin.load(), 0) << "the payment did not wait for the ledger row of its account";
        // The commit must come before join. In the other order this thread would wait for a
        // payment that is itself waiting for this transaction.
        ASSERT_TRUE(con->CommitTrans());
        otra.join();
        EXPECT_EQ(r, FinAccionOC::Hecha);
        // The payment takes number 2 on account A and continues its balance: 100.00 - 34.83 =
        // 65.17. Had it read the ledger before the lock was its own, it would have missed row 1.
        // Account B had no row, so its balance starts at 0 - 1740.58.
        EXPECT_EQ(Filas(QStringLiteral("SELECT QPC_Cuenta, QPC_Consecutivo, SPA_Folio, QPC_Saldo FROM COM_VDReporteSolicPago "
                                       "ORDER BY QPC_Cuenta, QPC_Consecutivo"),
                        {3}),
                  (QStringList{"5101 01 001|1|999|100.00", "5101 01 001|2|120|65.17", "5101 01 002|1|120|-1740.58"}));
        // 134.83 - 34.83 = 100.00 remains on account A, which is the other station's commitment. A
        // payment working from amounts read too early would have written 0.00 over it.
        EXPECT_EQ(Comprometidos(), (QStringList{"5101 01 001|01 02 03|100.00", "5101 01 002|01 02 03|0.00",
                                                "5101 01 001|01 02 03|202603|100.00", "5101 01 002|01 02 03|202603|0.00"}));
        EXPECT_EQ(Marcas().size(), 1);
    }

    // The four committed rows as SetUp left them. An undone payment must bring back exactly these.
    QStringList comprometidoInicial;
};

TEST_P(AccionesSeguimiento, LaOrdenSeCargaConSuSolicitudProveedorYTasas)
{
    // Line numbers with gaps (the last beyond any window of lines), a quantity 0, a tax 0 whose
    // product carries 16 and a product without a row.
    Orden(121, QDate(2026, 3, 15));
    Linea(121, 2, kCtaAccA, "2", "10", "20", "0", "20");
    Linea(121, 5, kCtaAccA, "0", "10", "0", "0", "0");
    Linea(121, 40, kCtaAccB, "1", "50", "50", "8", "58", "X 99");
    Linea(121, 41, kCtaAccB, "1", "50", "50", "0", "50", "X 99");
    // Neither supplier 99 nor request 77 exists. The order must still load, with the supplier
    // flagged as deleted and its name left blank, and the request reported as not found.
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET PRO_Clave = 99, SMSC_Consecutivo = 77 WHERE SMSC_FolioORC = 121"));
    const auto o = sg::CargaOrdenCompra(con, 121);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->proveedorBorrado);
    EXPECT_EQ(o->EtiquetaProveedor(), QStringLiteral("Proveedor : 99 - "));
    EXPECT_FALSE(o->datosSolicitud.encontrada);
    EXPECT_EQ(o->Cotizacion(), QStringLiteral("57 - 1 - 2"));
    // The expected lines follow the line numbers 2, 40 and 41, the one with quantity 0 being
    // absent. An empty rate is different from a rate of 0.
    struct {
        const char* codigo;
        std::optional<double> tasa;
    } esperados[] = {{"P 01", 16.0}, {"X 99", 16.0}, {"X 99", std::nullopt}};
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(o->renglones.size(), std::size(esperados));
    for (size_t i = 0; i < o->renglones.size(); ++i) {
        EXPECT_EQ(o->renglones[i].codigo, QLatin1String(esperados[i].codigo)) << i;
        EXPECT_EQ(o->renglones[i].tasa, esperados[i].tasa) << i;
    }

    const auto a = sg::CargaOrdenCompra(con, kFolioAcc);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->proveedorBorrado);
    EXPECT_EQ(a->EtiquetaProveedor(), QStringLiteral("Proveedor : 7 - PAPELERA DEL NORTE"));
    const sg::SolicitudSeguimiento& s = a->datosSolicitud;
    EXPECT_TRUE(s.encontrada);
    EXPECT_EQ(std::tuple(s.folio, s.tipo, s.fecha), std::tuple(kSolicitudAcc, 1, QDate(2026, 3, 2)));
    EXPECT_EQ(s.direccion, QStringLiteral("DIRECCION DE OBRAS"));
    EXPECT_EQ(s.personaSol, QStringLiteral("COMPRAS / ANA RUIZ"));
    EXPECT_EQ(s.usoEn, QStringLiteral("1"));
    // A folio without an order gives an empty result, not an order with blank fields.
    EXPECT_FALSE(sg::CargaOrdenCompra(con, 999));
}

TEST_P(AccionesSeguimiento, LaCancelacionSeRehusaPorPagoSolicitudOEntradas)
{
    // The cases fix the order of the checks: a payment request is reported before a mark, a mark
    // counts whatever its status, and receipts are looked at only when the order is totally
    // received. A balance of 0.5 on a line ordered as 1 counts as a receipt there, while a balance
    // of 0 on an issued order does not stop the cancellation.
    const struct {
        const char* que;
        const char* preparacion;
        FinAccionOC fin;
    } casos[] = {
        {"payment request", "INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC) VALUES (120)", FinAccionOC::SolicitudPago},
        {"a cancelled mark still counts",
         "INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus) VALUES (120, 1, 'C')",
         FinAccionOC::Pagada},
        {"payment request before the mark",
         "INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC) VALUES (120);"
         "INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus) VALUES (120, 1, 'T')",
         FinAccionOC::SolicitudPago},
        {"totally received with a receipt",
         "UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = 'T'; UPDATE COM_OrdenCOMPRAD SET DOC_CantSaldo = 0.5 "
         "WHERE ORDC_Renglon = 2",
         FinAccionOC::ConEntradas},
        {"totally received, every balance whole", "UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = 'T'", FinAccionOC::Hecha},
        {"issued: receipts are not looked at", "UPDATE COM_OrdenCOMPRAD SET DOC_CantSaldo = 0", FinAccionOC::Hecha},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // Called by its full name because a preparation may hold two statements separated by a
        // semicolon.
        PruebaConMotor::Ejecuta(QString::fromUtf8(c.preparacion));
        // This check writes nothing, so the cases answered with Hecha leave the order uncancelled
        // for the next one.
        EXPECT_EQ(sg::RevisaCancelacionOC(*con, kFolioAcc), c.fin);
        if (c.fin != FinAccionOC::Hecha) {
            // The cancellation itself refuses too, writing nothing.
            const QStringList antes = Estado();
            // Called without relying on the check above, to prove that the writing function makes
            // the same refusal by itself.
            EXPECT_EQ(sg::CancelaOrden(pruebas::ContextoAbierto(), *con, ACancelar(), QDate(2026, 4, 1)), c.fin);
            EXPECT_EQ(Estado(), antes);
        }
        // Puts back the issued order without marks, requests or receipts, so no case sees what an
        // earlier one prepared.
        PruebaConMotor::Ejecuta(QStringLiteral(
            "DELETE FROM COM_OrdenCompraSolPago; DELETE FROM COM_OrdenCompraPagada; "
            "UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = ''; UPDATE COM_OrdenCOMPRAD SET DOC_CantSaldo = ORDC_Cantidad"));
    }
    // An undone mark is gone: the order may be cancelled.
    ASSERT_EQ(Paga(), FinAccionOC::Hecha);
    EXPECT_EQ(sg::RevisaCancelacionOC(*con, kFolioAcc), FinAccionOC::Pagada);
    // The undo deletes the mark's row. That is why the order is free again here, although a row
    // with status C in the cases above still blocks it.
    ASSERT_EQ(sg::CancelaPagoOC(pruebas::ContextoAbierto(), *con, kFolioAcc, Moneda(), kPolizaAcc), FinAccionOC::Hecha);
    EXPECT_EQ(sg::RevisaCancelacionOC(*con, kFolioAcc), FinAccionOC::Hecha);
}

TEST_P(AccionesSeguimiento, CancelarDevuelveElPresupuestoExactoYLiberaSolicitudYCotizacion)
{
    // With the accounting link off, the ledger rows must carry no assigned budget, which
    // Asignados() checks below.
    Parametros().EMP_EnlaceContable = false;
    ASSERT_EQ(sg::CancelaOrden(pruebas::ContextoAbierto(), *con, ACancelar(), QDate(2026, 4, 1)), FinAccionOC::Hecha);
    EXPECT_EQ(EstatusOrden(), QStringLiteral("C"));
    // The order keeps the date passed to the call, in April, while the budget and the ledger rows
    // below stay in March, the month of the order.
    EXPECT_EQ(NuloAFecha(Valor(QStringLiteral("SELECT ORDC_FechaCan FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = 120"))),
              QDate(2026, 4, 1));
    // The released month is 202603, where the amounts were committed. A release dated by the
    // cancellation would have left March untouched and opened a row for April.
    EXPECT_EQ(Comprometidos(), (QStringList{"5101 01 001|01 02 03|0.00", "5101 01 002|01 02 03|0.00",
                                            "5101 01 001|01 02 03|202603|0.00", "5101 01 002|01 02 03|202603|0.00"}));
    // To the last of the four decimals.
    EXPECT_EQ(Valor(QStringLiteral("SELECT (SELECT COUNT(*) FROM COM_VDPresupuestoComprometido WHERE PRE_Importe <> 0) + "
                                   "(SELECT COUNT(*) FROM COM_PresupuestoComprometido WHERE PRE_Importe <> 0)"))
                  .toInt(),
              0);
    // Without the accounting link: no assigned budget.
    EXPECT_EQ(Libro(), (QStringList{"5101 01 001|01 02 03|211|-34.83|0.00|||03|PAPELERA DEL NORTE|PROGRAMA DOS|SUBPROGRAMA DOS|0|0",
                                    "5101 01 002|01 02 03|211|-1740.58|0.00|||03|PAPELERA DEL NORTE|PROGRAMA DOS|SUBPROGRAMA DOS|0|0"}));
    EXPECT_EQ(Asignados(), (QStringList{"5101 01 001|sin", "5101 01 002|sin"}));
    // No other live order belongs to this request, so its folio goes to 0 and its status to D. The
    // quotation is freed the same way because the request is of type 1.
    EXPECT_EQ(Solicitud(), QStringList{"0|D"});
    EXPECT_EQ(Cotizacion(), QStringList{"0|D"});
    // The log's ending is the text ACancelar() handed over, after the order number that the action
    // puts in front.
    EXPECT_EQ(Bitacora(), QStringList{"15|2|OC No. 120 con Productos/Servicios = 2"});
    // Cancelled: a second cancellation is refused.
    EXPECT_EQ(sg::CancelaOrden(pruebas::ContextoAbierto(), *con, ACancelar(), QDate(2026, 4, 1)), FinAccionOC::Modificada);
}

TEST_P(AccionesSeguimiento, LaSolicitudApuntaAOtraOrdenVivaYLaCotizacionSoloParaTipos1y2)
{
    // Type 1 is covered by the test above. Type 2 is the last for which the quotation is freed.
    for (const int tipo : {2, 3, 4, 5}) {
        SCOPED_TRACE(tipo);
        // The action runs inside this outer transaction, and the rollback at the end undoes the
        // action and order 130 together. That lets the next type insert the same folio again.
        ASSERT_TRUE(con->BeginTrans());
        // Another live order of the same request.
        Orden(130, QDate(2026, 3, 16));
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Tipo1SolMA = ?"), {tipo});
        ASSERT_EQ(sg::CancelaOrden(pruebas::ContextoAbierto(), *con, ACancelar(), QDate(2026, 4, 1)), FinAccionOC::Hecha);
        // The request moves to order 130, which is still live, and keeps its empty status. It is
        // not released while another order depends on it.
        EXPECT_EQ(Solicitud(), QStringList{"130|"});
        // For type 2 the quotation becomes "0|D". For types 3, 4 and 5 it stays as it was, still
        // pointing at the cancelled order 120.
        EXPECT_EQ(Cotizacion(), QStringList{tipo <= 2 ? "0|D" : "120|"});
        con->RollbackTrans();
    }
}

TEST_P(AccionesSeguimiento, PagarLiberaYDeshacerComprometeOtraVez)
{
    Parametros().EMP_ComparaPresupuestoAcumulado = 2;  // the assigned budget of the whole year
    ASSERT_EQ(Paga(), FinAccionOC::Hecha);
    // One mark, numbered 1, with the amount passed by Paga() and the number, type and date of the
    // entry.
    EXPECT_EQ(Marcas(), QStringList{"1|T|1775.41|12|E|20/03/2026"});
    EXPECT_EQ(Comprometidos(), (QStringList{"5101 01 001|01 02 03|0.00", "5101 01 002|01 02 03|0.00",
                                            "5101 01 001|01 02 03|202603|0.00", "5101 01 002|01 02 03|202603|0.00"}));
    // A payment posts its amount as exercised and leaves the committed column at 0.00, the reverse
    // of a cancellation. The month stays that of the order.
    const QStringList pago{
        "5101 01 001|01 02 03|211|0.00|34.83|20/03/2026|12|03|PAPELERA DEL NORTE|PROGRAMA DOS|SUBPROGRAMA DOS|0|0",
        "5101 01 002|01 02 03|211|0.00|1740.58|20/03/2026|12|03|PAPELERA DEL NORTE|PROGRAMA DOS|SUBPROGRAMA DOS|0|0"};
    EXPECT_EQ(Libro(), pago) << Libro().join(QLatin1Char('\n')).toStdString();
    // The paid mark reads the assigned budget from the accounting database.
    EXPECT_EQ(Asignados(), (QStringList{"5101 01 001|con", "5101 01 002|sin"}));
    // The same entry again, or another one over a live mark, is refused.
    EXPECT_EQ(Paga(), FinAccionOC::MismaPoliza);
    // A different entry over a live mark means that the order changed since it was looked at, and
    // the connection's error list says so as well. Repeating the same entry gets its own answer on
    // the line above.
    EXPECT_EQ(Paga({13, QStringLiteral("E"), QDate(2026, 3, 21)}), FinAccionOC::Modificada);
    EXPECT_TRUE(EsDocumentoModificado(con->Errors()));
    // Undoing another entry's mark is refused; the live one's goes.
    EXPECT_EQ(sg::CancelaPagoOC(pruebas::ContextoAbierto(), *con, kFolioAcc, Moneda(), {12, QStringLiteral("D"), QDate(2026, 3, 20)}),
              FinAccionOC::Modificada);
    ASSERT_EQ(sg::CancelaPagoOC(pruebas::ContextoAbierto(), *con, kFolioAcc, Moneda(), kPolizaAcc), FinAccionOC::Hecha);
    EXPECT_TRUE(Marcas().isEmpty());
    // The undo commits the same amounts again under the same accounts and month, not merely the
    // same total.
    EXPECT_EQ(Comprometidos(), comprometidoInicial);
    // The payment's rows stay in the ledger. The undo adds a row per account with the exercised
    // amount negated, a fixed text as payee and the cancellation flag at 1, so each pair adds up
    // to zero.
    EXPECT_EQ(Libro(), (QStringList{pago[0],
                                    "5101 01 001|01 02 03|211|0.00|-34.83|20/03/2026|12|03|* * CHEQUE CANCELADO * *|"
                                    "PROGRAMA DOS|SUBPROGRAMA DOS|1|0",
                                    pago[1],
                                    "5101 01 002|01 02 03|211|0.00|-1740.58|20/03/2026|12|03|* * CHEQUE CANCELADO * *|"
                                    "PROGRAMA DOS|SUBPROGRAMA DOS|1|0"}))
        << Libro().join(QLatin1Char('\n')).toStdString();
    // Paid again with the same entry: accepted.
    ASSERT_EQ(Paga(), FinAccionOC::Hecha);
    // The mark is numbered 1 again because the undo removed the earlier row. The entry is accepted
    // since no live mark holds it.
    EXPECT_EQ(Marcas(), QStringList{"1|T|1775.41|12|E|20/03/2026"});
    EXPECT_TRUE(Bitacora().isEmpty());
}

// A payment gives back exactly what the order still holds, under the key it was committed with:
// the cost centre and the item for a coupled major account, none by account only, less what a
// cancelled part already gave back; an order without a date at today's month.
TEST_P(AccionesSeguimiento, PagarLiberaLoQueLaOrdenTieneBajoSuClave)
{
    // Two major accounts coupled with the cost centre. The cases show how the match works: 5102 01
    // 001 falls under the first, but 5105001 does not fall under 5105, because no blank follows
    // the prefix.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_CuentasAcopladasConCCosto (EMP_Cuenta) VALUES ('5102 01'), ('5105')"));
    // Year times 100 plus month, the form the monthly table uses. It is needed for the order
    // without a date, whose commitment goes to the current month.
    const QString mes = QString::number(QDate::currentDate().year() * 100 + QDate::currentDate().month());
    // Each case has its own account, so its rows can be picked out of the shared tables. The
    // middle field is the key under test: "01 02 03 211" for a coupled account, "01 02 03" for a
    // normal one and empty when the budget is kept by account.
    const struct {
        const char* que;
        int folio;
        const char* cuenta;
        bool soloCuenta, parteCancelada, sinFecha;
        QStringList comprometido;  // before the payment; nothing is left after it
    } casos[] = {
        {"coupled", 151, "5102 01 001", false, false, false,
         {"5102 01 001|01 02 03 211|34.83", "5102 01 001|01 02 03 211|202603|34.83"}},
        {"coupled prefix without its blank", 152, "5105001", false, false, false,
         {"5105001|01 02 03|34.83", "5105001|01 02 03|202603|34.83"}},
        {"by account only", 153, "5103 01 001", true, false, false,
         {"5103 01 001||34.83", "5103 01 001||202603|34.83"}},
        {"part cancelled", 154, "5104 01 001", false, true, false,
         {"5104 01 001|01 02 03|23.22", "5104 01 001|01 02 03|202603|23.22"}},
        {"without date", 155, "5106 01 001", false, false, true,
         {"5106 01 001|01 02 03|34.83", "5106 01 001|01 02 03|" + mes + "|34.83"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // Set before the commitment as well as the payment, since both build the key from it. A
        // change between the two would look for the amount under another key.
        Parametros().EMP_PttosValidarSoloCuenta = c.soloCuenta;
        const QString cuenta = QString::fromLatin1(c.cuenta);
        Orden(c.folio, QDate(2026, 3, 15));
        if (c.sinFecha) Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_FechaELAB = NULL WHERE SMSC_FolioORC = ?"), {c.folio});
        Linea(c.folio, 1, cuenta, "3", "10.01", "30.03", "4.80", "34.83");
        ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_ComprometePresupuesto"), {c.folio}));
        if (c.parteCancelada) {
            // One of the three pieces, with its tax, given back before the payment.
            ASSERT_TRUE(con->BeginTrans());
            // One of three pieces with its tax: 10.01 plus 16 % is 11.61. The committed amount
            // drops from 34.83 to 23.22, and the payment must release that remainder and not the
            // line's original total.
            Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraD_DatosCancel (SMSC_FolioORC, ORDC_Renglon, DAT_Pendiente, "
                                   "DAT_Importe, DAT_Total) VALUES (?, 1, 1, 10.01, 11.61)"),
                    {c.folio});
            // Runs inside the transaction opened above, so the record of the cancelled piece and
            // the release of its budget are committed together.
            ASSERT_TRUE(CancelarOCParcial(pruebas::ContextoAbierto(), *con, c.folio, {{1, TextoAMoneda(QStringLiteral("11.61"))}}));
            ASSERT_TRUE(con->CommitTrans());
        }
        // Compares with the separator included, so an account is not confused with a longer one
        // that begins with the same digits.
        const auto deLaCuenta = [&] {
            QStringList filas;
            for (const QString& f : Comprometidos())
                if (f.startsWith(cuenta + QLatin1Char('|'))) filas << f;
            return filas;
        };
        ASSERT_EQ(deLaCuenta(), c.comprometido);
        // The amount passed is zero, yet the whole commitment goes. What is released is worked out
        // from the order and its cancelled parts.
        ASSERT_EQ(sg::PagarOC(pruebas::ContextoAbierto(), *con, c.folio, QLatin1Char('T'), Moneda(), kPolizaAcc, QStringLiteral("PAPELERA")),
                  FinAccionOC::Hecha);
        QStringList cero = c.comprometido;
        // Replaces the last field and keeps the key: "5104 01 001|01 02 03|23.22" becomes "5104 01
        // 001|01 02 03|0.00". The rows stay in the tables with a zero amount.
        for (QString& f : cero) f = f.section(QLatin1Char('|'), 0, -2) + QStringLiteral("|0.00");
        EXPECT_EQ(deLaCuenta(), cero);
    }
    // The coupled accounts unreadable: the payment fails whole.
    Parametros().EMP_PttosValidarSoloCuenta = false;
    // Renaming the table makes its read fail. Treating that as "no coupled accounts" would release
    // under the wrong key, so the payment has to stop. Estado() does not read this table and can
    // still be used meanwhile.
    Ejecuta(QStringLiteral("ALTER TABLE GEN_Empresa_CuentasAcopladasConCCosto RENAME TO Fuera_Acopladas"));
    const QStringList antes = Estado();
    EXPECT_EQ(Paga(), FinAccionOC::Falla);
    // A failed action must also close its transaction, or the next statement on this connection
    // would join it and the locks would remain.
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Estado(), antes);
    Ejecuta(QStringLiteral("ALTER TABLE Fuera_Acopladas RENAME TO GEN_Empresa_CuentasAcopladasConCCosto"));
}

TEST_P(AccionesSeguimiento, FilasDelLibroPorAccion)
{
    // An order of November whose request's destination has an alternate item.
    Orden(140, QDate(2026, 11, 5));
    // One line of 116.00 with tax on account A, so each posting gives a single ledger row to
    // compare.
    Linea(140, 1, kCtaAccA, "1", "100", "100", "16", "116");
    // Key 3 is the destination written on request 50 in SetUp. Item 399 must then replace the
    // line's own item 211 wherever the request is found.
    Ejecuta(QStringLiteral("INSERT INTO INV_DestinosPartidas (INV_DestinoClave, INV_DestinoPartidaAlterna, EMP_Clave) "
                           "VALUES (3, '399', 1)"));
    // By purchasing number (the cancellation) the request is found whatever order it points at.
    const struct {
        const char* que;
        sg::EntradasLibroOC entradas;
        bool soloCuenta;
        const char* fila;
    } casos[] = {
        {"cancellation", sg::EntradasLibroOC::Cancelacion(QStringLiteral("PAPELERA"), 57), false,
         "5101 01 001|01 02 03|399|-116.00|0.00|||11|PAPELERA|PROGRAMA DOS|SUBPROGRAMA DOS|0|1"},
        {"paid, budget by account", sg::EntradasLibroOC::Pago(QStringLiteral("PAPELERA"), kPolizaAcc), true,
         "5101 01 001||211|0.00|116.00|20/03/2026|12|11|PAPELERA|PROGRAMA DOS|SUBPROGRAMA DOS|0|0"},
        {"paid undone", sg::EntradasLibroOC::PagoCancelado(kPolizaAcc), false,
         "5101 01 001|01 02 03|211|0.00|-116.00|20/03/2026|12|11|* * CHEQUE CANCELADO * *|PROGRAMA DOS|SUBPROGRAMA DOS|1|0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Parametros().EMP_PttosValidarSoloCuenta = c.soloCuenta;
        // Each case is rolled back, so Libro() holds just the row posted by that case.
        ASSERT_TRUE(con->BeginTrans());
        ASSERT_TRUE(sg::RegistraReporteCompromisoOC(pruebas::ContextoAbierto(), *con, 140, c.entradas));
        EXPECT_EQ(Libro(), QStringList{QString::fromUtf8(c.fila)});
        con->RollbackTrans();
    }
    // The order without a purchasing number finds its request by the folio it points at.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = 140"));
    ASSERT_TRUE(sg::RegistraReporteCompromisoOC(pruebas::ContextoAbierto(), *con, 140, sg::EntradasLibroOC::Cancelacion(QString(), 0)));
    EXPECT_EQ(Libro().value(0).section(QLatin1Char('|'), 2, 2), QStringLiteral("399"));

    // An assigned budget that could not be read fails the posting: no row carries 0 assigned.
    sg::EntradasLibroOC sinAsignado = sg::EntradasLibroOC::Cancelacion(QString(), 0);
    // The link is switched on and the reader replaced by one that gives no value. No value means
    // the read failed, which is different from an assigned budget of zero.
    sinAsignado.conContabilidad = true;
    sinAsignado.asignado = [](const QString&, const QString&) -> std::optional<Moneda> { return std::nullopt; };
    const QStringList antes = Libro();
    EXPECT_FALSE(sg::RegistraReporteCompromisoOC(pruebas::ContextoAbierto(), *con, 140, sinAsignado));
    EXPECT_EQ(Libro(), antes);
}

TEST_P(AccionesSeguimiento, UnaFallaEnCualquierPasoNoDejaNada)
{
    // Each case takes away one table that the action needs, so the failure falls at different
    // points of the cancellation, the payment or the undo. What had been written before that point
    // must be gone afterwards.
    const struct {
        const char* tabla;
        int accion;  // 0 cancel, 1 pay, 2 undo
    } casos[] = {{"COM_VDReporteSolicPago", 0}, {"COM_PresupuestoComprometido", 0}, {"COM_SolicMaterialC", 0},
                 {"COM_SolicCOTC", 0},          {"COM_OrdenCompraPagada", 1},       {"COM_VDReporteSolicPago", 1},
                 {"COM_PresupuestoComprometido", 1}, {"COM_VDReporteSolicPago", 2},  {"COM_VDPresupuestoComprometido", 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " " + std::to_string(c.accion));
        // An undo needs a live mark, so the order is paid first. The cancel and pay cases start
        // from the unpaid order.
        if (c.accion == 2) { ASSERT_EQ(Paga(), FinAccionOC::Hecha); }
        // Loaded while the tables are still in place. After the rename the load itself could fail,
        // and the action would not be what is tested.
        const sg::OrdenACancelar orden = ACancelar();
        const QStringList antes = Estado();
        const QString t = QString::fromLatin1(c.tabla);
        Ejecuta(QStringLiteral("ALTER TABLE %1 RENAME TO Fuera_%1").arg(t));
        FinAccionOC fin = FinAccionOC::Hecha;
        switch (c.accion) {
        case 0: fin = sg::CancelaOrden(pruebas::ContextoAbierto(), *con, orden, QDate(2026, 4, 1)); break;
        case 1: fin = Paga(); break;
        default: fin = sg::CancelaPagoOC(pruebas::ContextoAbierto(), *con, kFolioAcc, Moneda(), kPolizaAcc); break;
        }
        // Renamed back before the checks because Estado() reads these tables, and before the next
        // case needs them.
        Ejecuta(QStringLiteral("ALTER TABLE Fuera_%1 RENAME TO %1").arg(t));
        EXPECT_EQ(fin, FinAccionOC::Falla);
        EXPECT_FALSE(con->EnTransaccion());
        EXPECT_EQ(Estado(), antes);
        // The failed undo left the mark alive. It is undone for real here, so that the next case
        // finds the order unpaid.
        if (c.accion == 2) { ASSERT_EQ(sg::CancelaPagoOC(pruebas::ContextoAbierto(), *con, kFolioAcc, Moneda(), kPolizaAcc), FinAccionOC::Hecha); }
    }
}

TEST_P(AccionesSeguimiento, UnaVentanaViejaNoCancelaNiPaga)
{
    // The view of the old window: its version dates from before the other station's cancellation.
    const sg::OrdenACancelar cargada = ACancelar();
    // Cancelled at another workstation after the load.
    {
        sql::Conexion otra(base->Datos());
        ASSERT_TRUE(otra.Abre());
        // The other station loads the order for itself through ACancelar() and therefore passes
        // the version check.
        ASSERT_EQ(sg::CancelaOrden(pruebas::ContextoAbierto(), otra, ACancelar(), QDate(2026, 4, 2)), FinAccionOC::Hecha);
        otra.Cierra();
    }
    const QStringList antes = Estado();
    EXPECT_EQ(sg::CancelaOrden(pruebas::ContextoAbierto(), *con, cargada, QDate(2026, 4, 1)), FinAccionOC::Modificada);
    EXPECT_TRUE(EsDocumentoModificado(con->Errors()));
    // Passes the old version, whereas the next call passes none. Both must be refused, since a
    // cancelled order cannot be paid whatever the caller knows of it.
    EXPECT_EQ(sg::PagarOC(pruebas::ContextoAbierto(), *con, kFolioAcc, QLatin1Char('T'), Moneda(), kPolizaAcc, QString(), cargada.version),
              FinAccionOC::Modificada);
    EXPECT_EQ(Paga(), FinAccionOC::Modificada);
    EXPECT_EQ(Estado(), antes);
    // Released once by the first cancellation. A second release would have left negative amounts
    // here.
    EXPECT_EQ(Comprometidos(), (QStringList{"5101 01 001|01 02 03|0.00", "5101 01 002|01 02 03|0.00",
                                            "5101 01 001|01 02 03|202603|0.00", "5101 01 002|01 02 03|202603|0.00"}));
}

TEST_P(AccionesSeguimiento, DosEstacionesPaganLaMismaOrdenALaVez)
{
    // Both loaded the order unpaid; the one that pays second is refused, so the commitment is
    // released once and there is one mark.
    const auto version = sg::CargaOrdenCompra(con, kFolioAcc)->version;
    ASSERT_EQ(sg::PagarOC(pruebas::ContextoAbierto(), *con, kFolioAcc, QLatin1Char('T'), Moneda(), kPolizaAcc, QString(), version), FinAccionOC::Hecha);
    sql::Conexion otra(base->Datos());
    ASSERT_TRUE(otra.Abre());
    // The two payments follow each other, so nothing waits here; the old version and the live mark
    // stand against the second. It uses another entry, as the same one would be answered with
    // MismaPoliza.
    EXPECT_EQ(sg::PagarOC(pruebas::ContextoAbierto(), otra, kFolioAcc, QLatin1Char('T'), Moneda(), {13, QStringLiteral("E"), QDate(2026, 3, 21)},
                          QString(), version),
              FinAccionOC::Modificada);
    otra.Cierra();
    EXPECT_EQ(Marcas().size(), 1);
    EXPECT_EQ(Comprometidos().first(), QStringLiteral("5101 01 001|01 02 03|0.00"));
}

TEST_P(AccionesSeguimiento, UnPagoEsperaAlQueOtraEstacionHaceYNoDuplicaLaMarca)
{
    // This workstation is paying (its transaction still open) while another pays the same order.
    ASSERT_TRUE(con->BeginTrans());
    // Paga() finishes inside the transaction opened above, so its mark exists but is not
    // committed, and its locks are still held.
    ASSERT_EQ(Paga(), FinAccionOC::Hecha);
    std::atomic<int> fin{0};
    // Starts as a success although a refusal is expected, so a thread that never ran the payment
    // cannot pass the check.
    FinAccionOC r = FinAccionOC::Hecha;
    std::thread otra([&] {
        sql::Conexion c(base->Datos());
        const auto contableOtra = AbreContable();
        const ContextoSesion ctxOtra(nullptr, contableOtra, gEmpClave, gUsuarioID);
        // Without a version, the thread can learn of the first payment only by reading the mark
        // once its wait is over. Its different status and entry would show in Marcas() if it had
        // written anything.
        if (c.Abre())
            r = sg::PagarOC(ctxOtra, c, kFolioAcc, QLatin1Char('P'), Moneda(), {13, QStringLiteral("E"), QDate(2026, 3, 21)},
                            QString(), std::nullopt, AsignadoDe(contableOtra));
        c.Cierra();
        fin = 1;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(fin.load(), 0) << "the second payment did not wait for the first";
    // Frees the waiting payment. It has to come before join, for otherwise both threads would wait
    // for each other.
    ASSERT_TRUE(con->CommitTrans());
    otra.join();
    EXPECT_EQ(r, FinAccionOC::Modificada);
    EXPECT_EQ(Marcas(), QStringList{"1|T|1775.41|12|E|20/03/2026"});
    EXPECT_EQ(Comprometidos().first(), QStringLiteral("5101 01 001|01 02 03|0.00"));
}

TEST_P(AccionesSeguimiento, UnPagoEsperaAlLibroQueOtraEstacionEscribeEnSuCuenta)
{
    PagaMientrasOtraEstacionEscribeEnSuCuenta();
}

// An order line's account carries a blank the statement's trim leaves and the program's takes
// off: the payment's read of the live mark locks the account as the line holds it, and the key
// the ledger and the committed tables take is locked apart; the payment still waits for it.
TEST_P(AccionesSeguimiento, UnPagoEsperaAlLibroDeUnaCuentaQueElProgramaRecortaMas)
{
    // The tab is added after SetUp committed the line, so the committed rows remain under the
    // clean key. The line and the ledger now spell the same account differently, and the payment
    // must lock both spellings.
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET SMSD_Cuenta = ? WHERE SMSC_FolioORC = ? AND ORDC_Renglon = 1"),
            {QStringLiteral("\t") + kCtaAccA, kFolioAcc});
    PagaMientrasOtraEstacionEscribeEnSuCuenta();
}

// A lines-cancellation window loaded the order; another workstation then changed it in a way
// that frees or takes back its budget. The stale window is refused and writes nothing, so the
// budget is never given back twice; a window with nothing changed since its load cancels.
TEST_P(AccionesSeguimiento, UnaVentanaViejaDeRenglonesNoDevuelveOtraVezElPresupuesto)
{
    // What the other station does between the load and the save. PagaVentana passes the version of
    // its own load and PagaCorrida passes none, as a run without a window would.
    enum class Otra { Nada, PagaVentana, PagaCorrida, DeshacePago, CancelaOrden, CancelaOtroRenglon };
    const struct {
        const char* que;
        Otra otra;
        compras::FinCancelacion fin;
    } casos[] = {
        {"nothing changed", Otra::Nada, compras::FinCancelacion::Hecha},
        {"paid from its window", Otra::PagaVentana, compras::FinCancelacion::Modificada},
        {"paid by the journal-entry run", Otra::PagaCorrida, compras::FinCancelacion::Modificada},
        {"its payment undone", Otra::DeshacePago, compras::FinCancelacion::Modificada},
        {"cancelled whole", Otra::CancelaOrden, compras::FinCancelacion::Modificada},
        {"another line cancelled", Otra::CancelaOtroRenglon, compras::FinCancelacion::Modificada},
    };
    // Raised before use, so the cases take folios 161 to 166. A new order per case keeps the
    // changes of one from reaching the next, though the committed sums of the shared accounts go
    // on growing.
    int folio = 160;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        ++folio;
        // Only the case that undoes a payment needs an order already paid when the window loads
        // it.
        ASSERT_NO_FATAL_FAILURE(OrdenComprometida(folio, c.otra == Otra::DeshacePago));
        bool ok = false;
        // Gives the lines and the version that the window would keep. The flag tells a failed read
        // apart from an order that is not there, and the test needs both to be good.
        const auto cargada = compras::LeeOrdenCancelable(*con, folio, ok);
        ASSERT_TRUE(ok && cargada);
        std::vector<compras::RenglonOC> linea1{cargada->renglones.front()};

        sql::Conexion otra(base->Datos());
        ASSERT_TRUE(otra.Abre());
        // A second load for the other station. It is taken before anything changes, so that
        // station's version is current and its action goes through.
        const auto vista = sg::CargaOrdenCompra(con, folio);
        ASSERT_TRUE(vista);
        switch (c.otra) {
        case Otra::Nada: break;
        case Otra::PagaVentana:
            ASSERT_EQ(sg::PagarOC(pruebas::ContextoAbierto(), otra, folio, QLatin1Char('T'), Moneda(), kPolizaAcc, QString(), vista->version),
                      FinAccionOC::Hecha);
            break;
        case Otra::PagaCorrida:
            ASSERT_EQ(sg::PagarOC(pruebas::ContextoAbierto(), otra, folio, QLatin1Char('T'), Moneda(), kPolizaAcc, QString()), FinAccionOC::Hecha);
            break;
        case Otra::DeshacePago:
            ASSERT_EQ(sg::CancelaPagoOC(pruebas::ContextoAbierto(), otra, folio, Moneda(), kPolizaAcc, vista->version), FinAccionOC::Hecha);
            break;
        case Otra::CancelaOrden:
            ASSERT_EQ(sg::CancelaOrden(pruebas::ContextoAbierto(), otra, sg::OrdenACancelar::De(*vista, QString()), QDate(2026, 4, 1)),
                      FinAccionOC::Hecha);
            break;
        case Otra::CancelaOtroRenglon:
            // Cancels the last line while the window holds the first. The refusal therefore covers
            // the whole order, even when the two cancellations do not touch the same line.
            ASSERT_EQ(compras::CancelaRenglonesOC(pruebas::ContextoAbierto(), otra, folio, {cargada->renglones.back()},
                                                  compras::DepartamentoCancelacion::Compras, kClaveCancelAcc,
                                                  QStringLiteral("OTRA"), true, vista->version),
                      compras::FinCancelacion::Hecha);
            break;
        }
        otra.Cierra();

        // folio|line|balance|cancelled|cancellation records, of this case's order.
        const auto cancelados = [&] {
            // Adds what Estado() leaves out: balance, cancelled quantity and number of
            // cancellation records per line. The folio serves to filter and is then cut off, so
            // the texts read the same for each case.
            QStringList r;
            for (const QString& f : Filas(QStringLiteral("SELECT d.SMSC_FolioORC, d.ORDC_Renglon, d.DOC_CantSaldo, "
                                                         "COALESCE(d.DOC_CantCancelada, 0), (SELECT COUNT(*) FROM "
                                                         "COM_OrdenCompraD_DatosCancel k WHERE k.SMSC_FolioORC = "
                                                         "d.SMSC_FolioORC AND k.ORDC_Renglon = d.ORDC_Renglon) "
                                                         "FROM COM_OrdenCOMPRAD d ORDER BY 1, 2"),
                                          {2, 3}))
                if (f.startsWith(QString::number(folio) + QLatin1Char('|'))) r << f.section(QLatin1Char('|'), 1);
            return r;
        };
        const QStringList antes = Estado() + cancelados(), comprometido = Comprometidos();
        EXPECT_EQ(compras::CancelaRenglonesOC(pruebas::ContextoAbierto(), *con, folio, linea1, compras::DepartamentoCancelacion::Compras,
                                              kClaveCancelAcc, QStringLiteral("YA NO SE REQUIERE"),
                                              cargada->comprometioImpuesto, cargada->version),
                  c.fin);
        EXPECT_FALSE(con->EnTransaccion());
        if (c.fin == compras::FinCancelacion::Hecha) {
            // Line 1 gave back its 34.83 on account A, now and in March.
            QStringList menos = comprometido;
            // Positions 0 and 2 are account A in the total and in the monthly list. The expected
            // text is calculated from the present sum because other orders share the account.
            // Texto() gives four decimals, and chopped(2) leaves the two that Comprometidos()
            // shows.
            for (const int i : {0, 2})
                menos[i] = menos[i].section(QLatin1Char('|'), 0, -2) + QLatin1Char('|') +
                           Moneda::Resta(TextoAMoneda(menos[i].section(QLatin1Char('|'), -1)),
                                         TextoAMoneda(QStringLiteral("34.83")))
                               ->Texto()
                               .chopped(2);
            EXPECT_EQ(Comprometidos(), menos);
            EXPECT_EQ(cancelados().first(), QStringLiteral("1|0.00|3.00|1"));
        } else {
            EXPECT_TRUE(EsDocumentoModificado(con->Errors()));
            // Checks the lines and the cancellation records as well as the tables of Estado(), so
            // a save that failed halfway would show.
            EXPECT_EQ(Estado() + cancelados(), antes) << (Estado() + cancelados()).join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A follow-up window loaded the order; another workstation then cancelled some of its lines, or
// undid its payment and paid it again with the same journal entry. The stale action is refused
// and writes nothing: its totals and its idea of what is committed are old.
TEST_P(AccionesSeguimiento, UnaVentanaViejaDeSeguimientoSeRehusaTrasOtraEstacion)
{
    enum class Accion { Cancela, Paga, DeshacePago };
    // The first two cases change the order's lines behind the window. In the third the mark looks
    // the same as at the load, entry included, and it is the version that tells them apart.
    const struct {
        const char* que;
        bool pagadaAlCargar;
        Accion accion;
    } casos[] = {
        {"cancel after a line cancellation", false, Accion::Cancela},
        {"pay after a line cancellation", false, Accion::Paga},
        {"undo after the payment was undone and made again", true, Accion::DeshacePago},
    };
    int folio = 170;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        ++folio;
        ASSERT_NO_FATAL_FAILURE(OrdenComprometida(folio, c.pagadaAlCargar));
        const auto cargada = sg::CargaOrdenCompra(con, folio);
        ASSERT_TRUE(cargada);

        sql::Conexion otra(base->Datos());
        ASSERT_TRUE(otra.Abre());
        if (c.pagadaAlCargar) {
            // Both calls go without a version, so they act on the order as it stands. They leave a
            // new mark with the same number, type and date as the old one.
            ASSERT_EQ(sg::CancelaPagoOC(pruebas::ContextoAbierto(), otra, folio, Moneda(), kPolizaAcc), FinAccionOC::Hecha);
            ASSERT_EQ(sg::PagarOC(pruebas::ContextoAbierto(), otra, folio, QLatin1Char('T'), Moneda(), kPolizaAcc, QString()), FinAccionOC::Hecha);
        } else {
            bool ok = false;
            // Read again through the other connection, so that the line cancellation has a current
            // version and succeeds.
            const auto renglones = compras::LeeOrdenCancelable(otra, folio, ok);
            ASSERT_TRUE(ok && renglones);
            ASSERT_EQ(compras::CancelaRenglonesOC(pruebas::ContextoAbierto(), otra, folio, {renglones->renglones.front()},
                                                  compras::DepartamentoCancelacion::Compras, kClaveCancelAcc,
                                                  QStringLiteral("OTRA"), true, renglones->version),
                      compras::FinCancelacion::Hecha);
        }
        otra.Cierra();

        const QStringList antes = Estado();
        FinAccionOC fin = FinAccionOC::Hecha;
        switch (c.accion) {
        case Accion::Cancela:
            fin = sg::CancelaOrden(pruebas::ContextoAbierto(), *con, sg::OrdenACancelar::De(*cargada, QString()), QDate(2026, 4, 1));
            break;
        case Accion::Paga:
            fin = sg::PagarOC(pruebas::ContextoAbierto(), *con, folio, QLatin1Char('T'), Moneda(), kPolizaAcc, QString(), cargada->version);
            break;
        case Accion::DeshacePago: fin = sg::CancelaPagoOC(pruebas::ContextoAbierto(), *con, folio, Moneda(), kPolizaAcc, cargada->version); break;
        }
        // The answer is Modificada for the three actions, although an action loaded afresh could
        // have gone ahead.
        EXPECT_EQ(fin, FinAccionOC::Modificada);
        EXPECT_TRUE(EsDocumentoModificado(con->Errors()));
        EXPECT_FALSE(con->EnTransaccion());
        EXPECT_EQ(Estado(), antes);
    }
}

TEST_P(AccionesSeguimiento, LosRenglonesDeUnaOrdenPagadaNoSeCancelan)
{
    // The paid mark gave back the whole commitment; a window loaded after it is refused, and
    // once the payment is undone the line gives back its part of what was committed again. A
    // mark of a part (what was received) does not stop it.
    const auto cancela = [&](size_t renglon) {
        // Loads the order at each call, so its version is current. A refusal from this helper is
        // about the payment and not about an old window.
        bool ok = false;
        const auto o = compras::LeeOrdenCancelable(*con, kFolioAcc, ok);
        EXPECT_TRUE(ok && o);
        if (!o) return compras::FinCancelacion::Falla;
        return compras::CancelaRenglonesOC(pruebas::ContextoAbierto(), *con, kFolioAcc, {o->renglones.at(renglon)},
                                           compras::DepartamentoCancelacion::Compras, kClaveCancelAcc,
                                           QStringLiteral("SOBRANTE"), o->comprometioImpuesto, o->version);
    };
    ASSERT_EQ(Paga(), FinAccionOC::Hecha);
    const QStringList pagada = Estado();
    // Pagada and not Modificada, because the window saw the paid order. The user is told to undo
    // the payment and not to load again.
    EXPECT_EQ(cancela(0), compras::FinCancelacion::Pagada);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Estado(), pagada);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraD_DatosCancel")).toInt(), 0);
    ASSERT_EQ(sg::CancelaPagoOC(pruebas::ContextoAbierto(), *con, kFolioAcc, Moneda(), kPolizaAcc), FinAccionOC::Hecha);
    EXPECT_EQ(cancela(0), compras::FinCancelacion::Hecha);
    // The undo committed both lines again, and the first one now gives back its 34.83. Account B
    // keeps 1740.58.
    EXPECT_EQ(Comprometidos(), (QStringList{"5101 01 001|01 02 03|0.00", "5101 01 002|01 02 03|1740.58",
                                            "5101 01 001|01 02 03|202603|0.00", "5101 01 002|01 02 03|202603|1740.58"}));
    // A mark with status P lets lines be cancelled, whereas RevisaCancelacionOC refuses the
    // cancellation of the whole order for a mark of any status.
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus) "
                           "VALUES (120, 1, 'P')"));
    EXPECT_EQ(cancela(1), compras::FinCancelacion::Hecha);
    EXPECT_EQ(Comprometidos(), (QStringList{"5101 01 001|01 02 03|0.00", "5101 01 002|01 02 03|0.00",
                                            "5101 01 001|01 02 03|202603|0.00", "5101 01 002|01 02 03|202603|0.00"}));
}

TEST_P(AccionesSeguimiento, UnaCancelacionDeRenglonesEsperaAlPagoQueOtraEstacionHace)
{
    // The lines window loaded the order; this workstation is paying it (its transaction still
    // open) when the lines are saved at another: that save waits, then is refused.
    bool ok = false;
    // Loaded before the payment, so the save in the thread carries a version that will be old by
    // the time the wait ends.
    const auto cargada = compras::LeeOrdenCancelable(*con, kFolioAcc, ok);
    ASSERT_TRUE(ok && cargada);
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_EQ(Paga(), FinAccionOC::Hecha);
    std::atomic<int> fin{0};
    // Starts as a success, so the expected refusal must really come from the call.
    compras::FinCancelacion r = compras::FinCancelacion::Hecha;
    std::thread otra([&] {
        // The thread uses a connection of its own and an empty session context, which keeps this
        // thread's accounting connection out of its hands.
        sql::Conexion c(base->Datos());
        if (c.Abre())
            r = compras::CancelaRenglonesOC(ContextoSesion(), c, kFolioAcc, cargada->renglones, compras::DepartamentoCancelacion::Compras,
                                            kClaveCancelAcc, QStringLiteral("SOBRANTE"), true, cargada->version);
        c.Cierra();
        fin = 1;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(fin.load(), 0) << "the line cancellation did not wait for the payment";
    ASSERT_TRUE(con->CommitTrans());
    otra.join();
    EXPECT_EQ(r, compras::FinCancelacion::Modificada);
    // The cancellation records are counted apart because they belong to the lines, and a refused
    // save must not leave one behind.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraD_DatosCancel")).toInt(), 0);
    EXPECT_EQ(Comprometidos(), (QStringList{"5101 01 001|01 02 03|0.00", "5101 01 002|01 02 03|0.00",
                                            "5101 01 001|01 02 03|202603|0.00", "5101 01 002|01 02 03|202603|0.00"}));
}

// Parameterised tests run only once they are instantiated. The window fixture derived below has
// its own instantiation and does not repeat the tests above.
PROVEXA_INSTANCIA_MOTORES(AccionesSeguimiento);

// The windows over the same order.
class VentanasAccionesSeguimiento : public AccionesSeguimiento {
protected:
    // Repeats the check for a skipped or failed base because the return inside the parent's SetUp
    // does not end this one.
    void SetUp() override
    {
        AccionesSeguimiento::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros().PAR_DecimalesRedondeo = 2;
        // The folio check finds an order by its delivery warehouse.
        Ejecuta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (1, 'ALMACEN GENERAL')"));
        // Connects the windows with the actions that work on the database, so it must run before a
        // button is pressed.
        RegistraAccionesSeguimientoOC();
    }
    void TearDown() override
    {
        // Windows a test left open are closed while the database is still there, since closing may
        // run code that uses it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        // No event loop runs between tests, so objects waiting for deleteLater would outlive the
        // fixture. This deletes them before the base class takes the database down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AccionesSeguimiento::TearDown();
    }
    template <typename T>
    std::unique_ptr<T> Abre()
    {
        auto v = std::make_unique<T>();
        // The unique_ptr owns the window. If closing it also deleted it, the pointer would free it
        // a second time.
        v->setAttribute(Qt::WA_DeleteOnClose, false);
        v->resize(1366, 768);
        v->show();
        v->activateWindow();
        // Focus and keystrokes reach only an active window, and TecleaFolio depends on both.
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        return v;
    }
    // Types the folio and leaves the field with Tab, as a user would, so the load is started by
    // the field's own handling. The field is emptied first because a test may call this again on a
    // window that already shows an order.
    static void TecleaFolio(MarcoSeguimientoOC* m, int folio)
    {
        m->txtOrdenCompra->setFocus();
        m->txtOrdenCompra->setText(QString());
        QTest::keyClicks(m->txtOrdenCompra, QString::number(folio));
        QTest::keyClick(m->txtOrdenCompra, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};

TEST_P(VentanasAccionesSeguimiento, LaVentanaDeCancelacionMuestraLaOrdenYLaCancela)
{
    auto v = Abre<SCancOrdenCOMPRA>();
    TecleaFolio(v.get(), kFolioAcc);
    ASSERT_EQ(v->RenglonesMostrados(), 2);
    EXPECT_EQ(v->lblCotizacion->Caption(), QStringLiteral("57 - 1 - 2"));
    EXPECT_EQ(v->lblDireccion->Caption(), QStringLiteral("DIRECCION DE OBRAS"));
    EXPECT_EQ(v->lblPersonaSol->Caption(), QStringLiteral("COMPRAS / ANA RUIZ"));
    EXPECT_EQ(v->lblProveedor->Caption(), QStringLiteral("Proveedor : 7 - PAPELERA DEL NORTE"));
    // Button 1 corresponds to the request's type 1.
    EXPECT_TRUE(v->Option1[1]->isChecked());
    // The sum of both lines, 34.83 + 1740.58, with the thousands separator of the window.
    EXPECT_EQ(v->lblTOTAL->Caption(), QStringLiteral("1,775.41"));
    EXPECT_TRUE(v->btnCANCELAR->isEnabled());
    // The picture is for a person to look at; no check reads it.
    v->grab().save(QStringLiteral("/tmp/scanc_orden_compra.png"));

    // No keeps the order (the folio field takes the focus and waits for one); Yes cancels it.
    dialogos.respuestas = {Respuesta::No};
    v->btnCANCELAR->click();
    EXPECT_EQ(dialogos.Cuenta(sg::textos::ConfirmaCancelacion(kFolioAcc)), 1);
    EXPECT_EQ(EstatusOrden(), QString());
    // After a No the window waits for a folio, so the order has to be entered again before the
    // second attempt.
    TecleaFolio(v.get(), kFolioAcc);
    dialogos.respuestas = {Respuesta::Si};
    v->btnCANCELAR->click();
    EXPECT_EQ(EstatusOrden(), QStringLiteral("C")) << dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(v->btnCANCELAR->isEnabled());
    EXPECT_FALSE(v->btnOTRO->isEnabled());
    ASSERT_EQ(Bitacora().size(), 1);
    // Only the beginning is compared, so the window may add more text after the number of
    // products.
    EXPECT_TRUE(Bitacora().first().startsWith(QStringLiteral("15|2|OC No. 120 con Productos/Servicios = 2")));
}

TEST_P(VentanasAccionesSeguimiento, UnaVentanaViejaDeCancelacionSeAvisa)
{
    auto v = Abre<SCancOrdenCOMPRA>();
    TecleaFolio(v.get(), kFolioAcc);
    // Paid at another workstation meanwhile: refused before the question.
    ASSERT_EQ(Paga(), FinAccionOC::Hecha);
    // The mark is found by the check made before the question. The user sees the reason and is not
    // asked to confirm something that would then be refused.
    v->btnCANCELAR->click();
    EXPECT_EQ(dialogos.Cuenta(sg::textos::kConPago), 1);
    EXPECT_EQ(dialogos.Cuenta(sg::textos::ConfirmaCancelacion(kFolioAcc)), 0);
    // Paid and undone since the load: the question, then the refusal.
    TecleaFolio(v.get(), kFolioAcc);
    // The order was reloaded while paid. With the mark gone the first check finds nothing against
    // it, but the version has moved on, so the refusal comes only after the user says Yes.
    ASSERT_EQ(sg::CancelaPagoOC(pruebas::ContextoAbierto(), *con, kFolioAcc, Moneda(), kPolizaAcc), FinAccionOC::Hecha);
    dialogos.respuestas = {Respuesta::Si};
    v->btnCANCELAR->click();
    EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 1);
    EXPECT_EQ(EstatusOrden(), QString());
}

TEST_P(VentanasAccionesSeguimiento, LaVentanaDePagadaPagaYDeshace)
{
    auto v = Abre<SDefineOCPagada>();
    TecleaFolio(v.get(), kFolioAcc);
    ASSERT_EQ(v->RenglonesMostrados(), 2);
    ASSERT_TRUE(v->chkOrdenPagada->isEnabled());
    v->grab().save(QStringLiteral("/tmp/sdefine_oc_pagada.png"));
    // The entry's number, type and date are filled in as three separate fields; the mark expected
    // below shows them together.
    v->txtPoliza->setText(QStringLiteral("12"));
    v->txtTipo->setText(QStringLiteral("E"));
    v->txtFecha->setText(kPolizaAcc.fecha);
    SDefineOCPagada::AccionPagar(*v);
    // The amount is the total shown, to the cent.
    EXPECT_EQ(Marcas(), QStringList{"1|T|1775.41|12|E|20/03/2026"});
    // The window empties itself after paying, which is why the folio is typed again before the
    // undo.
    EXPECT_EQ(v->RenglonesMostrados(), 0);

    // Undoing it is asked (No keeps the mark) and, done, told in the status line.
    TecleaFolio(v.get(), kFolioAcc);
    ASSERT_TRUE(v->btnCancelar->isEnabled());
    // The question names the entry as type, number and date, in the same form the final notice
    // uses.
    const QString pregunta = sg::textos::ConfirmaCancelacionPago(kFolioAcc, QStringLiteral("E-12 20/03/2026"));
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::No};
    v->btnCancelar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{pregunta});
    EXPECT_EQ(Marcas().size(), 1);
    QStringList avisos;
    // The previous handler is kept and put back below. The lambda refers to the local list, so it
    // must not stay installed after this test ends.
    const auto anteriores = InstalaAvisos([&](const QString& t) { avisos << t; });
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    v->btnCancelar->click();
    InstalaAvisos(anteriores);
    EXPECT_TRUE(Marcas().isEmpty());
    // The question is the one box shown. Success goes to the status line, so a second box here
    // would be a change in behaviour.
    EXPECT_EQ(dialogos.Textos(), QStringList{pregunta});
    EXPECT_EQ(avisos, QStringList{sg::textos::PagoCancelado(kFolioAcc, QStringLiteral("E-12 20/03/2026"))});
}

// A mark a receipts run settled with its entry: while the entry stands in Vantrel the undo is
// refused naming it, before any question; once the accountant cancelled it, the question says
// that entry is gone, and the mark is undone.
TEST_P(VentanasAccionesSeguimiento, LaVentanaDePagadaNombraLaPolizaQueDecideSiSeDeshace)
{
    auto v = Abre<SDefineOCPagada>();
    TecleaFolio(v.get(), kFolioAcc);
    v->txtPoliza->setText(QStringLiteral("12"));
    v->txtTipo->setText(QStringLiteral("E"));
    v->txtFecha->setText(kPolizaAcc.fecha);
    SDefineOCPagada::AccionPagar(*v);
    ASSERT_EQ(Marcas().size(), 1);
    // The receipts run of that day wrote E-12 (its key kept in accounting) and the entry stands.
    const QDateTime dia = kPolizaAcc.fecha.startOfDay();
    // Links the receipts run to entry E-12 by type, number and date. This row stays when the entry
    // itself is deleted further down, which lets the window still name the entry.
    EjecutaContable(QStringLiteral("INSERT INTO ORIGENPOL (OCLASE, OORIGEN, PTPOL, PNPOL, PMUSUARIO, PFEC) VALUES "
                                   "('ENTRADAS', '2026-03-20 7', 'E', 12, 1, ?)"),
                    {dia});
    // The entry itself, with the same type, number and date as the link. As long as this row
    // exists, the undo is refused.
    EjecutaContable(QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PMES, PTPOL, PNPOL, PFEC, PIMP, PMUSUARIO, PCNC2) "
                                   "VALUES ('', 3, 'E', 12, ?, 0, 1, 1)"),
                    {dia});
    TecleaFolio(v.get(), kFolioAcc);
    dialogos.Limpia();
    // A Yes is ready although no question is expected. If the window did ask, the undo would go
    // ahead and the mark count below would reveal it.
    dialogos.respuestas = {Respuesta::Si};
    v->btnCancelar->click();
    // Exactly one box, the refusal. A question before it would make two.
    ASSERT_EQ(dialogos.Textos().size(), 1);
    EXPECT_TRUE(dialogos.Textos().first().contains(QStringLiteral("la póliza E-12 20/03/2026 ya lo registró en Vantrel")))
        << dialogos.Textos().first().toStdString();
    EXPECT_EQ(Marcas().size(), 1);

    // Stands for the accountant cancelling the entry. Only the entry goes; the run's link and the
    // paid mark remain.
    EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario]"), {});
    TecleaFolio(v.get(), kFolioAcc);
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    v->btnCancelar->click();
    // One box holds both texts, the usual question and, after a blank line, the note on the
    // cancelled entry.
    EXPECT_EQ(dialogos.Textos(),
              QStringList{sg::textos::ConfirmaCancelacionPago(kFolioAcc, QStringLiteral("E-12 20/03/2026")) +
                          QStringLiteral("\n\n") +
                          sg::textos::PolizasCanceladasDelPago({QStringLiteral("E-12 20/03/2026")})});
    EXPECT_TRUE(Marcas().isEmpty());
}

TEST_P(VentanasAccionesSeguimiento, LaCancelacionDeProductosMuestraLaSolicitud)
{
    auto v = Abre<SCancOrdenCOMPRAProd>();
    // Calls the check directly, without keystrokes, because this test is about the labels and not
    // about the field.
    ASSERT_TRUE(v->ValidaFolio(kFolioAcc));
    EXPECT_EQ(v->lblFechaSol->text(), QStringLiteral("02/03/2026"));
    EXPECT_EQ(v->lblUsoEn->text(), QStringLiteral("1"));
    EXPECT_EQ(v->lblDireccion->text(), QStringLiteral("DIRECCION DE OBRAS"));
    EXPECT_EQ(v->lblPersonaSol->text(), QStringLiteral("COMPRAS / ANA RUIZ"));
    v->grab().save(QStringLiteral("/tmp/scancordencompraprod.png"));
    // Clearing the window must also clear the request's labels, or the next order would appear
    // under the data of this one.
    v->Restaura();
    EXPECT_TRUE(v->lblDireccion->text().isEmpty());
}

TEST_P(VentanasAccionesSeguimiento, UnaVentanaViejaDeRenglonesSeAvisaYSeRecarga)
{
    auto v = Abre<SCancOrdenCOMPRAProd>();
    ASSERT_TRUE(v->ValidaFolio(kFolioAcc));
    auto* m = v->modelo;
    // Ticks the line through the model, the same route the table's check box takes. With an option
    // chosen and the password given as well, Grabar gets as far as the save, where the old version
    // is noticed.
    ASSERT_TRUE(m->setData(m->index(0, compras::ModeloCancelacionOC::kColumnaMarca), Qt::Checked, Qt::CheckStateRole));
    v->optCancelEn[2]->setChecked(true);
    v->txtPassword->setText(kClaveCancelAcc);
    // Paid at another workstation meanwhile: its whole commitment is back already.
    ASSERT_EQ(Paga(), FinAccionOC::Hecha);
    // Taken after the payment, so it holds what the other station wrote and any difference later
    // is due to this window.
    const QStringList antes = Estado();
    EXPECT_FALSE(v->Grabar());
    EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 1);
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraD_DatosCancel")).toInt(), 0);
    // The order as it stands now, nothing ticked.
    ASSERT_EQ(m->rowCount(), 2);
    // The reload drops the tick. Keeping it would let the next save cancel a line chosen from an
    // outdated view.
    EXPECT_FALSE(m->Marcados()[0]);
    EXPECT_TRUE(m->Elegidos().empty());
    // Ticked again on the paid order: the payment must be undone first.
    ASSERT_TRUE(m->setData(m->index(0, compras::ModeloCancelacionOC::kColumnaMarca), Qt::Checked, Qt::CheckStateRole));
    // The password is entered again after the refused save. This time the version is current, so
    // the answer is the payment and not the change by another station.
    v->txtPassword->setText(kClaveCancelAcc);
    EXPECT_FALSE(v->Grabar());
    EXPECT_EQ(dialogos.Cuenta(sg::textos::kConPago), 1);
    EXPECT_EQ(Estado(), antes);
}

TEST_P(VentanasAccionesSeguimiento, UnaRecargaFallidaDejaLaVentanaUsable)
{
    // Refused as stale, the window reloads the order; that read fails (the lines cannot be
    // read): the failure is told, the window keeps what it showed and writes nothing, and a
    // later save, once the lines can be read, reloads the order as it stands.
    auto v = Abre<SCancOrdenCOMPRAProd>();
    ASSERT_TRUE(v->ValidaFolio(kFolioAcc));
    auto* m = v->modelo;
    ASSERT_TRUE(m->setData(m->index(0, compras::ModeloCancelacionOC::kColumnaMarca), Qt::Checked, Qt::CheckStateRole));
    v->optCancelEn[2]->setChecked(true);
    v->txtPassword->setText(kClaveCancelAcc);
    ASSERT_EQ(Paga(), FinAccionOC::Hecha);
    // Estado() does not read the lines table, but it is taken here, before the rename, to have the
    // payment's result as the point of comparison.
    const QStringList antes = Estado();
    // The header can still be read, so the save is refused for its old version as before; only the
    // reload that follows fails, for want of the lines.
    Ejecuta(QStringLiteral("ALTER TABLE COM_OrdenCOMPRAD RENAME TO COM_OrdenCOMPRAD_Fuera"));
    dialogos.Limpia();
    EXPECT_FALSE(v->Grabar());
    EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 1);
    // The first box says that the order changed and at least one more reports the failed read. The
    // exact number is left open.
    EXPECT_GE(dialogos.mostrados.size(), size_t(2)) << "the failed reload was not told";
    EXPECT_EQ(m->rowCount(), 2);
    // The controls must be enabled again after the failure, or the user could neither try once
    // more nor enter another folio.
    EXPECT_TRUE(v->FG->isEnabled() && v->btnGrabar->isEnabled() && v->txtFolioORDEN->isEnabled());
    Ejecuta(QStringLiteral("ALTER TABLE COM_OrdenCOMPRAD_Fuera RENAME TO COM_OrdenCOMPRAD"));
    EXPECT_EQ(Estado(), antes);
    // Nothing was loaded in between, so the window still holds the old version and is refused
    // again. The count of 2 includes the first warning because the dialogs were not cleared.
    EXPECT_FALSE(v->Grabar());
    EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 2);
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_TRUE(m->Elegidos().empty());
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraD_DatosCancel")).toInt(), 0);
}

PROVEXA_INSTANCIA_MOTORES(VentanasAccionesSeguimiento);

}  // namespace
