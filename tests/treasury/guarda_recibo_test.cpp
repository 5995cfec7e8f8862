// Saving an official receipt: header, lines in order, the budget commitment and its mark, the
// commitment-ledger rows by capture mode, a committed receipt exercised, a folio taken by another
// workstation, the reference as a number, a budget used up meanwhile and failures that store
// nothing; its load and cancel; the exercised data taken off again, also by two workstations at
// once; a failure at each write of the cancel and the removal.

#include <gtest/gtest.h>

#include "requests/contexto_abierto.h"
#include "../budget/base_contable.h"
#include "core/basedatos.h"
#include "core/version_documento.h"
#include "platform/sql/errores.h"
#include "support/recurso_agotado.h"
#include "platform/sql/conexion.h"
#include "treasury/procedimientos_tesoreria.h"
#include "treasury/recibos/carga_recibo.h"
#include "treasury/recibos/ejercido_recibo.h"
#include "treasury/recibos/guarda_recibo.h"

namespace provexa::pruebas {
namespace {

using namespace recibos;

// Fixture of the receipt tests, run once per database engine. Tests start from ReciboGuardado,
// alter the field under study, call the save, load, cancel or removal, and then read the tables
// with plain SQL instead of trusting the result object. Amounts expected throughout come from the
// two lines of that receipt, so changing them there means changing the sums in nearly every test.
class GuardaReciboPrueba : public PruebaContable {
protected:
    void SetUp() override
    {
        // The base comes first because it prepares the connection used below. A skip or a fatal
        // assertion inside it only ends the base function, so this one must look for itself and
        // stop before it touches a database that may not be there.
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosTesoreria();
        gUsuarioID = 7;
        CargaAnchosDePrueba();
        // The second account has its own budget by account in January.
        EjecutaContable(QStringLiteral("INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG, PPVAL01) VALUES "
                                       "('5101 01 002', 'P', 'S', 300)"));
    }

    // A new receipt with no entry number, type or exercise date, so a plain save of it only
    // commits. Its lines are 100.25 with a cost centre and 50 with the account alone, 150.25 in
    // total, which makes the save check both kinds of budget. It carries no version, so it cannot
    // be saved again as an existing receipt until one is loaded or read into it.
    static Recibo ReciboGuardado()
    {
        Recibo r;
        r.folio = 1;
        r.fecha = QDate(2026, 1, 15);
        r.nombre = QStringLiteral("JUAN PEREZ");
        r.beneficiario = QStringLiteral("PAPELERA DEL NORTE");
        r.cuentaProv = QStringLiteral("2101 01");
        r.tipo = 1;
        LineaRecibo a;
        a.cuenta = QStringLiteral("5101 01 001");
        a.ccosto = QStringLiteral("01 02 03");
        a.asignado = Moneda::DeDoble(400);
        a.importe = Moneda::DeDoble(100.25);
        LineaRecibo b;
        b.cuenta = QStringLiteral("5101 01 002");
        b.asignado = Moneda::DeDoble(300);
        b.importe = Moneda::DeDoble(50);
        r.lineas = {a, b};
        return r;
    }
    // An invoice of 150.25 of 10 January, due 10 February, with 16 % VAT, of directory key 7.
    static FacturaRecibo Factura(const char* numero, bool retIsr)
    {
        FacturaRecibo f;
        f.factura = QString::fromLatin1(numero);
        f.fecha = QDate(2026, 1, 10);
        f.vencimiento = QDate(2026, 2, 10);
        f.porIva = QStringLiteral("16");
        f.retIsr = retIsr;
        // Equal to the sum of both lines, 100.25 + 50, so the invoice covers the whole receipt.
        f.importe = Moneda::DeDoble(150.25);
        f.directorio = 7;
        f.renglon = 1;
        return f;
    }
    // The default reference has leading zeros on purpose: a number column turns 00123 into 123,
    // and only a text column gives it back as typed. The options describe a new receipt; a test
    // that saves an existing one sets nuevo to false itself.
    static OpcionesGuardado Opciones(const char* referencia = "00123")
    {
        OpcionesGuardado o;
        o.referencia = QString::fromLatin1(referencia);
        o.textoBitacora = QStringLiteral("Recibo Oficial");
        return o;
    }
    // A NULL reads as 0 here and in Numero, because that is what QVariant converts it to. A check
    // against 0 therefore accepts a column left NULL as well as a stored zero; use Valor with
    // isNull where the difference matters.
    int Cuenta(const QString& sql, const QVariantList& v = {}) { return Valor(sql, v).toInt(); }
    double Numero(const QString& sql, const QVariantList& v = {}) { return Valor(sql, v).toDouble(); }
    int Filas(const char* tabla)
    {
        // A table name cannot be a bound parameter, so it is put into the text. Pass only literals
        // from the tests.
        return Cuenta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabla)));
    }
    // Adds the rows of the account over all its cost centres, so rows a test inserts by hand count
    // together with those of the save. COALESCE makes an account without rows answer 0 and not
    // NULL.
    double Comprometido(const char* cuenta)
    {
        return Numero(QStringLiteral("SELECT COALESCE(SUM(PRE_Importe), 0) FROM COM_VDPresupuestoComprometido WHERE "
                                     "PRE_Cuenta = ?"),
                      {QString::fromLatin1(cuenta)});
    }

    // Folio 1 saved committed (its budget taken), with an invoice, then exercised with entry E 15
    // of 10 February; answers it as a window loads it.
    std::optional<Recibo> ReciboEjercido()
    {
        // Stays switched on for the rest of the calling test, since the parameters are shared. The
        // invoice has to be there because Estado reads its status and the cancel must write to it.
        Parametros().PAR_CapturaFacturas = true;
        Recibo r = ReciboGuardado();
        r.facturas = {Factura("F-10", false)};
        if (!GuardaRecibo(pruebas::ContextoAbierto(), *con, r, Opciones()).ok) return std::nullopt;
        bool ok = false;
        // The second save needs the version the first one left in the row, and only a loaded copy
        // has it. The empty optional covers a failed save and a failed load alike, so callers must
        // assert the result before they use it.
        std::optional<Recibo> cargado = CargaRecibo(*con, 1, QString(), ok);
        if (!cargado) return std::nullopt;
        cargado->poliza = 15;
        cargado->tipoPoliza = QStringLiteral("E");
        cargado->fechaEjercido = QDate(2026, 2, 10);
        OpcionesGuardado o = Opciones();
        o.nuevo = false;
        if (!GuardaRecibo(pruebas::ContextoAbierto(), *con, *cargado, o).ok) return std::nullopt;
        // Loaded once more because the second save raised the version. Returning the copy used for
        // that save would make each later cancel or removal be refused as modified.
        return CargaRecibo(*con, 1, QString(), ok);
    }
    static DatosEjercido EjercidoDe(const Recibo& r) { return {r.poliza, r.tipoPoliza, r.fechaEjercido}; }

    // What a receipt's writes leave behind: its header, ledger, committed budget, invoices and
    // audit rows.
    QStringList Estado()
    {
        // One text per query, compared as a whole list before and after an action. The header text
        // includes VersionFila, so even a write that leaves every other column as it was shows up.
        // COALESCE guards the columns that may be NULL, since joining a NULL with || would make
        // the whole text NULL and hide the rest. Only the header is limited to folio 1; the other
        // queries read their whole tables, so the tests that use this keep a single receipt.
        QStringList e;
        for (const char* sql :
             {"SELECT SPA_Estatus || '/' || COALESCE(SPA_Poliza, 0) || '/' || COALESCE(SPA_TipoPol, '') || '/' || "
              "COALESCE(CAST(SPA_FechaEjercido AS VARCHAR(30)), '-') || '/' || SPA_PptoComprometido || '/' || VersionFila "
              "FROM COM_VDReciboSolicPago WHERE SPA_Folio = 1",
              "SELECT COUNT(*) FROM COM_VDReporteSolicPago", "SELECT SUM(QPC_Liquidado) FROM COM_VDReporteSolicPago",
              "SELECT SUM(PRE_Importe) FROM COM_VDPresupuestoComprometido",
              "SELECT SUM(PRE_Importe) FROM COM_PresupuestoComprometido",
              "SELECT MIN(CXP_Estatus) FROM CXP_DetalleFacturas", "SELECT COUNT(*) FROM GEN_Bitacora"})
            e << Valor(QString::fromLatin1(sql)).toString();
        return e;
    }
    // Every write of `evento` ("INSERT", "UPDATE", "UPDATE OF column") on `tabla` fails.
    void FallaAlEscribir(const QString& tabla, const QString& evento)
    {
        // PostgreSQL needs a function for the trigger to call, while SQLite raises the error in
        // the trigger body. The function is created with OR REPLACE because QuitaFalla drops only
        // the trigger and the next case defines it again. The trigger has one fixed name, so a
        // failure must be taken off before another is set. It fires per row: a statement that
        // touches no row does not fail.
        if (EsPostgres()) {
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE OR REPLACE FUNCTION falla_recibo() RETURNS trigger AS $$ "
                                                    "BEGIN RAISE EXCEPTION 'sin escritura'; END $$ LANGUAGE plpgsql")));
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_recibo BEFORE %1 ON %2 FOR EACH ROW EXECUTE "
                                                    "FUNCTION falla_recibo()")
                                         .arg(evento, tabla)));
        } else {
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_recibo BEFORE %1 ON %2 BEGIN SELECT "
                                                    "RAISE(ABORT, 'sin escritura'); END")
                                         .arg(evento, tabla)));
        }
    }
    void QuitaFalla(const QString& tabla)
    {
        // In PostgreSQL a trigger belongs to its table and the drop must name it; SQLite finds it
        // by its own name. Pass the same table that was given to FallaAlEscribir.
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("DROP TRIGGER falla_recibo ON %1").arg(tabla)
                                              : QStringLiteral("DROP TRIGGER falla_recibo")));
    }
};

TEST_P(GuardaReciboPrueba, UnReciboNuevoGuardaTodoYComprometeSuPresupuesto)
{
    const ResultadoGuardado g = GuardaRecibo(pruebas::ContextoAbierto(), *con, ReciboGuardado(), Opciones());
    // The first database error goes into the failure message, because the result alone does not
    // tell why the save stopped. The list is checked first: a refusal may leave it empty.
    ASSERT_TRUE(g.ok) << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
    EXPECT_EQ(g.folio, 1);
    EXPECT_FALSE(g.folioCambiado);
    // The same reference is kept twice, as the number 123 here and as the typed text 00123 in
    // SPA_ReferenciaAlt.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT SPA_Referencia FROM COM_VDReciboSolicPago WHERE SPA_Folio = 1")), 123);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_ReferenciaAlt FROM COM_VDReciboSolicPago")).toString(),
              QStringLiteral("00123"));
    // A committed receipt has a blank status; 'A' and 'B' come with the exercise and the cancel.
    // Trimming accepts a column padded with spaces.
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago")).toString().trimmed(), QString());
    // The mark that this receipt took budget. The cancel of a receipt without it must give nothing
    // back, as a later test checks.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT SPA_PptoComprometido FROM COM_VDReciboSolicPago")), 1);
    // The lines in their order.
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPD_Cuenta FROM COM_VDReciboSolicPagoD WHERE SPD_Renglon = 1")).toString(),
              QStringLiteral("5101 01 001"));
    EXPECT_EQ(Numero(QStringLiteral("SELECT SPD_ImporteActual FROM COM_VDReciboSolicPagoD WHERE SPD_Renglon = 2")), 50);
    // Committed, and one ledger row a line that commits.
    EXPECT_DOUBLE_EQ(Comprometido("5101 01 001"), 100.25);
    EXPECT_DOUBLE_EQ(Comprometido("5101 01 002"), 50);
    EXPECT_EQ(Filas("COM_VDReporteSolicPago"), 2);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT SUM(QPC_Comprometido) FROM COM_VDReporteSolicPago")), 150.25);
    // The commitment rows must carry neither an exercised amount nor a date, since no entry was
    // given yet.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE QPC_Liquidado <> 0 OR "
                                    "QPC_FechaEjercido IS NOT NULL")),
              0);
    // A new receipt is logged with action 1. Saving an existing one, or taking its exercise off,
    // logs 3.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT BIT_Accion FROM GEN_Bitacora")), 1);
}

TEST_P(GuardaReciboPrueba, LosModosEscribenSusRenglonesDelLibroSinComprometer)
{
    // What each mode must leave in the ledger. With anterior, each of the two lines gives a row
    // for its commitment and another for its exercise: 4 rows, with 150.25 in each column. With
    // initial balances there is one row a line, 2 in all, and both columns add up to 0.
    struct Caso {
        bool anterior, saldos;
        int renglones;
        double comprometido, liquidado;
    };
    for (const Caso& c : {Caso{true, false, 4, 150.25, 150.25}, Caso{false, true, 2, 0, 0}}) {
        // Both cases save folio 1. Without this the second would find it taken, move to folio 2
        // and add its rows to those of the first, and the counts would no longer belong to one
        // mode.
        Ejecuta(QStringLiteral("DELETE FROM COM_VDReporteSolicPago; DELETE FROM COM_VDReciboSolicPagoD; "
                               "DELETE FROM COM_VDReciboSolicPago"));
        Recibo r = ReciboGuardado();
        OpcionesGuardado o = Opciones();
        o.anterior = c.anterior;
        o.saldosIniciales = c.saldos;
        if (c.anterior) {
            r.poliza = 8;
            r.tipoPoliza = QStringLiteral("E");
            r.fechaEjercido = QDate(2026, 2, 3);
        }
        ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, r, o).ok);
        EXPECT_EQ(Filas("COM_VDReporteSolicPago"), c.renglones);
        EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT SUM(QPC_Comprometido) FROM COM_VDReporteSolicPago")),
                         c.comprometido);
        EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT SUM(QPC_Liquidado) FROM COM_VDReporteSolicPago")), c.liquidado);
        // Neither mode may take budget, so there is no committed row and the mark stays 0, even
        // though the first mode writes 150.25 as committed in the ledger.
        EXPECT_EQ(Filas("COM_VDPresupuestoComprometido"), 0);
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT SPA_PptoComprometido FROM COM_VDReciboSolicPago")), 0);
    }
}

TEST_P(GuardaReciboPrueba, UnReciboComprometidoSeEjerceYConservaSusRenglonesYFacturasPagadas)
{
    Parametros().PAR_CapturaFacturas = true;
    Recibo r = ReciboGuardado();
    r.facturas = {Factura("F-10", false)};
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, r, Opciones()).ok);
    // Paid by hand between the two saves, as a payment made elsewhere would do. If the second save
    // deleted the invoices and wrote them again from the receipt, which knows nothing of the
    // payment, this mark would be lost.
    Ejecuta(QStringLiteral("UPDATE CXP_DetalleFacturas SET CXP_Pagado = 1, CXP_Estatus = 'P'"));
    bool ok = true;
    // This copy was built in memory and not loaded, so the row's version is read into it. Without
    // it the save of an existing receipt has nothing to compare with the stored row.
    r.version = LeeVersion(*con, QStringLiteral("COM_VDReciboSolicPago"), CondicionSQL(QStringLiteral("SPA_Folio = 1")), ok);
    r.poliza = 15;
    r.tipoPoliza = QStringLiteral("E");
    r.fechaEjercido = QDate(2026, 2, 10);
    OpcionesGuardado o = Opciones();
    o.nuevo = false;
    const ResultadoGuardado g = GuardaRecibo(pruebas::ContextoAbierto(), *con, r, o);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago")).toString(), QStringLiteral("A"));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT SPA_Poliza FROM COM_VDReciboSolicPago")), 15);
    EXPECT_EQ(Filas("COM_VDReciboSolicPagoD"), 2);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT CXP_Pagado FROM CXP_DetalleFacturas")), 1);
    EXPECT_EQ(Filas("CXP_DetalleFacturas"), 1);
    // Committed once; the exercise rows move the exercised amounts.
    EXPECT_DOUBLE_EQ(Comprometido("5101 01 001"), 100.25);
    // The month is 02, from the exercise date of 10 February, and not 01 from the receipt's own
    // date of 15 January. One such row is expected for each of the two lines.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE QPC_Liquidado <> 0 AND "
                                    "QPC_Poliza = '15' AND QPC_Mes = '02'")),
              2);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT BIT_Accion FROM GEN_Bitacora ORDER BY BIT_ID DESC LIMIT 1")), 3);
    // A window that loaded the receipt before that save saves nothing.
    r.poliza = 16;
    // The copy still holds the version read before the save that exercised the receipt, and that
    // save raised it. The result says modificado, so the caller can tell this refusal from a
    // database error, and the entry stays 15 and not 16.
    const ResultadoGuardado viejo = GuardaRecibo(pruebas::ContextoAbierto(), *con, r, o);
    EXPECT_FALSE(viejo.ok);
    EXPECT_TRUE(viejo.modificado);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT SPA_Poliza FROM COM_VDReciboSolicPago")), 15);
}

TEST_P(GuardaReciboPrueba, UnFolioTomadoPorOtraEstacionSeCambiaEnTodo)
{
    // Another workstation saved folio 1 after this one proposed it.
    auto otra = std::make_shared<sql::Conexion>(base->Datos());
    ASSERT_TRUE(otra->Abre());
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *otra, ReciboGuardado(), Opciones("A-7")).ok);
    Parametros().PAR_CapturaFacturas = true;
    Recibo r = ReciboGuardado();
    r.tipo = 3;
    // A withholding and an invoice are added so that each table that carries the folio has at
    // least one row to check. A table still written with the proposed folio 1 would mix its rows
    // with those of the other receipt.
    r.retenciones = {{QStringLiteral("2101 01"), Moneda::DeDoble(10)}};
    r.facturas = {Factura("F-11", true)};
    const ResultadoGuardado g = GuardaRecibo(pruebas::ContextoAbierto(), *con, r, Opciones());
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.folio, 2);
    EXPECT_TRUE(g.folioCambiado);
    // The other receipt's reference, A-7, is not a number, so its number column reads 0. This also
    // shows that its header was not overwritten with the 123 of the second save.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT SPA_Referencia FROM COM_VDReciboSolicPago WHERE SPA_Folio = 1")), 0);
    for (const char* sql : {"SELECT COUNT(*) FROM COM_VDReciboSolicPagoD WHERE SPA_Folio = 2",
                            "SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE SPA_Folio = 2"})
        EXPECT_EQ(Cuenta(QString::fromLatin1(sql)), 2) << sql;
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_VDReciboSolicPagoRet WHERE SPA_Folio = 2")), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT CXP_RetISR FROM CXP_DetalleFacturas WHERE CXP_Tipo = 2 AND CXP_Folio = 2")),
              1);
    // Both receipts are committed.
    EXPECT_DOUBLE_EQ(Comprometido("5101 01 002"), 100);
}

TEST_P(GuardaReciboPrueba, UnPresupuestoAgotadoOUnaFallaNoGuardanNada)
{
    // Another workstation committed most of the cost centre's budget meanwhile: 400 assigned,
    // 120 exercised, 200 committed leaves 80 for 100.25.
    Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) VALUES "
                           "('5101 01 001', '01 02 03', 200)"));
    const ResultadoGuardado g = GuardaRecibo(pruebas::ContextoAbierto(), *con, ReciboGuardado(), Opciones());
    EXPECT_FALSE(g.ok);
    // Lack of budget has its own flag, apart from ok, so the caller can tell it from a failed
    // write. The only committed row left is the one inserted above.
    EXPECT_TRUE(g.sinPresupuesto);
    EXPECT_EQ(Filas("COM_VDReciboSolicPago"), 0);
    EXPECT_EQ(Filas("COM_VDPresupuestoComprometido"), 1);
    // Two workstations with budget for one: the second save finds it spent under the lock.
    Ejecuta(QStringLiteral("DELETE FROM COM_VDPresupuestoComprometido"));
    auto otra = std::make_shared<sql::Conexion>(base->Datos());
    ASSERT_TRUE(otra->Abre());
    // One line of 200 on the cost centre, which has 400 - 120 = 280 free. The first save takes it
    // down to 80, so the second 200 no longer fits. The other line is removed so that only this
    // budget decides, and folio 2 keeps the folio out of the question.
    Recibo grande = ReciboGuardado();
    grande.lineas[0].importe = Moneda::DeDoble(200);
    grande.lineas.pop_back();
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *otra, grande, Opciones()).ok);
    grande.folio = 2;
    EXPECT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, grande, Opciones()).sinPresupuesto);
    EXPECT_EQ(Filas("COM_VDReciboSolicPago"), 1);
    EXPECT_DOUBLE_EQ(Comprometido("5101 01 001"), 200);
    // Back to no receipts but with 200 still committed, so 80 are free against a line of 100.25.
    // The save that follows would be refused if the check were on, and that is what makes its
    // success meaningful.
    Ejecuta(QStringLiteral("DELETE FROM COM_VDReporteSolicPago; DELETE FROM COM_VDReciboSolicPagoD; "
                           "DELETE FROM COM_VDReciboSolicPago; DELETE FROM GEN_Bitacora; "
                           "UPDATE COM_VDPresupuestoComprometido SET PRE_Importe = 200"));
    // Without the check (an amount typed in NO VALIDAR) it is stored.
    OpcionesGuardado sinCheque = Opciones();
    sinCheque.validaPresupuesto = false;
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, ReciboGuardado(), sinCheque).ok);

    // A failure at the last write undoes the header, the lines, the commitment and the ledger.
    Ejecuta(QStringLiteral("DELETE FROM COM_VDReporteSolicPago; DELETE FROM COM_VDReciboSolicPagoD; "
                           "DELETE FROM COM_VDReciboSolicPago; DELETE FROM COM_VDPresupuestoComprometido; "
                           "DELETE FROM COM_PresupuestoComprometido; DELETE FROM GEN_Bitacora; "
                           "DROP TABLE COM_VDReciboSolicPagoRet"));
    Recibo r = ReciboGuardado();
    // The withholding makes the save reach the table just dropped, after the other writes were
    // done. Without it the save would have nothing to write there and the missing table might go
    // unnoticed.
    r.tipo = 5;
    r.retenciones = {{QStringLiteral("2101 01"), Moneda::DeDoble(10)}};
    const ResultadoGuardado fallido = GuardaRecibo(pruebas::ContextoAbierto(), *con, r, Opciones());
    EXPECT_FALSE(fallido.ok);
    // A failed write must not be told as a lack of budget.
    EXPECT_FALSE(fallido.sinPresupuesto);
    for (const char* t : {"COM_VDReciboSolicPago", "COM_VDReciboSolicPagoD", "COM_VDReporteSolicPago",
                          "COM_VDPresupuestoComprometido", "COM_PresupuestoComprometido", "GEN_Bitacora"})
        EXPECT_EQ(Filas(t), 0) << t;
}

// The database's machine out of disk, memory or connections while the receipt is saved: what the
// window tells (ReportaGuardadoCortado, else ManejaErrorBD) is Spanish, says nothing was lost
// and who frees it, and nothing is stored.
TEST_P(GuardaReciboPrueba, UnServidorSinRecursosLoDiceYNoGuardaNada)
{
    // PostgreSQL has a separate SQLSTATE for disk, memory and connections. SQLite runs inside the
    // program and is tried with its full-disk code alone.
    const QStringList estados = EsPostgres() ? QStringList{QStringLiteral("53100"), QStringLiteral("53200"), QStringLiteral("53300")}
                                             : QStringList{QStringLiteral("13")};
    for (const QString& estado : estados) {
        SCOPED_TRACE(estado.toStdString());
        ASSERT_TRUE(AgotaRecursoAlEscribir(*con, QStringLiteral("COM_VDReciboSolicPago"), estado));
        // Emptied on each turn, because the check below compares the whole list of dialogs:
        // exactly one message, and the one for this state.
        dialogos.Limpia();
        const ResultadoGuardado g = GuardaRecibo(pruebas::ContextoAbierto(), *con, ReciboGuardado(), Opciones());
        EXPECT_FALSE(g.ok);
        EXPECT_FALSE(g.sinPresupuesto);
        // Called in the same order as the window does. It must answer false and show nothing, so
        // that ManejaErrorBD is the one to tell the user; otherwise there would be two dialogs or
        // the wrong one.
        EXPECT_FALSE(ReportaGuardadoCortado(con));
        ManejaErrorBD(con);
        EXPECT_EQ(dialogos.Textos(), QStringList{sql::TextoRecursoAgotado(GetParam(), estado)});
        for (const char* t : {"COM_VDReciboSolicPago", "COM_VDReciboSolicPagoD", "COM_VDReporteSolicPago",
                              "COM_VDPresupuestoComprometido", "GEN_Bitacora"})
            EXPECT_EQ(Filas(t), 0) << t;
        if (!EsPostgres()) break;
    }
    // The error list is shared, so the errors provoked here are not left for whatever runs next.
    sql::Err().Clear();
}

// What the receipt's columns cannot hold, and a date no entry can carry, are refused by the
// field's name before anything is written, alike on both engines.
TEST_P(GuardaReciboPrueba, LoQueNoCabeYLasFechasFueraDeRangoNoSeGuardan)
{
    // Each case alters one field of a receipt that is otherwise good, so the refusal can only come
    // from that field. The amount is built from ten-thousandths, 123456789012345 x 10000, to give
    // exactly 15 whole digits without passing through a double. The accepted case, 100 characters
    // against the refused 101, must stay last: it stores a receipt, and the refused ones expect
    // empty tables.
    const struct {
        const char* caso;
        std::function<void(Recibo&)> cambia;
        QString rechazo;  // empty: stored
    } casos[] = {
        {"unidad responsable de 101 caracteres", [](Recibo& r) { r.unidadResp = QString(101, QLatin1Char('u')); },
         QStringLiteral("El campo Unidad responsable admite hasta 100 caracteres y tiene 101. Acórtelo para guardar. "
                        "No se guardó nada.")},
        {"nombre con un carácter nulo", [](Recibo& r) { r.nombre = QStringLiteral("JUAN") + QChar(0); },
         QStringLiteral("El campo Nombre contiene un carácter nulo (código 0), que no se puede guardar. Bórrelo y "
                        "vuelva a escribir el texto. No se guardó nada.")},
        {"importe de 15 cifras enteras", [](Recibo& r) { r.importeIva = Moneda::DeDiezmilesimos(int64_t(123456789012345) * 10000); },
         QStringLiteral("El campo Importe del I.V.A. no cabe: admite hasta 14 cifras enteras (hasta "
                        "99,999,999,999,999.9999). No se guardó nada.")},
        {"fecha 01/01/0001", [](Recibo& r) { r.fecha = QDate(1, 1, 1); },
         QStringLiteral("La fecha del recibo 01/01/0001 está fuera del rango que se puede registrar (del 01/01/1900 al "
                        "31/12/2099). No se guardó nada.")},
        {"fecha 31/12/9999", [](Recibo& r) { r.fecha = QDate(9999, 12, 31); },
         QStringLiteral("La fecha del recibo 31/12/9999 está fuera del rango que se puede registrar (del 01/01/1900 al "
                        "31/12/2099). No se guardó nada.")},
        {"unidad responsable de 100 caracteres", [](Recibo& r) { r.unidadResp = QString(100, QLatin1Char('u')); },
         QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Recibo r = ReciboGuardado();
        c.cambia(r);
        const ResultadoGuardado g = GuardaRecibo(pruebas::ContextoAbierto(), *con, r, Opciones());
        if (c.rechazo.isEmpty()) {
            EXPECT_TRUE(g.ok);
            EXPECT_EQ(Filas("COM_VDReciboSolicPago"), 1);
            continue;
        }
        EXPECT_FALSE(g.ok);
        ASSERT_FALSE(con->Errors().isEmpty());
        // The code is the program's own and not one of the engine's, which shows that the value
        // was stopped before any statement reached the database. That is also why one text serves
        // for both engines.
        EXPECT_EQ(con->Errors().first().nativo, sql::nativo::kValorNoCabe);
        EXPECT_EQ(con->Errors().first().descripcion, c.rechazo);
        for (const char* t : {"COM_VDReciboSolicPago", "COM_VDReciboSolicPagoD", "COM_VDPresupuestoComprometido"})
            EXPECT_EQ(Filas(t), 0) << t;
    }
}

TEST_P(GuardaReciboPrueba, UnRenglonNegativoSoloSeGuardaAutorizado)
{
    // A loader or an exchange file reaches the save without the window's question: a negative
    // line is stored only when the caller says its key was given, and refused otherwise with
    // nothing written. A stored receipt saved again keeps its lines and is not asked again.
    const struct {
        const char* caso;
        bool autorizada;
        bool guarda;
    } casos[] = {{"sin autorización", false, false}, {"autorizada", true, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Recibo r = ReciboGuardado();
        r.lineas[1].importe = Moneda::DeDoble(-10);
        // The authorisation travels in the receipt itself and not in the save options.
        r.negativaAutorizada = c.autorizada;
        const ResultadoGuardado g = GuardaRecibo(pruebas::ContextoAbierto(), *con, r, Opciones());
        EXPECT_EQ(g.ok, c.guarda);
        if (!c.guarda) {
            ASSERT_FALSE(con->Errors().isEmpty());
            EXPECT_EQ(con->Errors().first().descripcion, recibos::textos::kNegativoSinAutorizacion);
            for (const char* t : {"COM_VDReciboSolicPago", "COM_VDReciboSolicPagoD", "COM_VDPresupuestoComprometido",
                                  "COM_VDReporteSolicPago", "GEN_Bitacora"})
                EXPECT_EQ(Filas(t), 0) << t;
            continue;
        }
        EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT SPD_ImporteActual FROM COM_VDReciboSolicPagoD WHERE "
                                               "SPD_Cuenta = '5101 01 002'")),
                         -10);
        bool ok = false;
        // The second save uses the loaded copy, on which this test does not set
        // negativaAutorizada. It must pass with the line of -10 still in it, or a receipt stored
        // with permission could never be exercised.
        std::optional<Recibo> cargado = CargaRecibo(*con, 1, QString(), ok);
        ASSERT_TRUE(cargado);
        cargado->poliza = 15;
        cargado->tipoPoliza = QStringLiteral("E");
        cargado->fechaEjercido = QDate(2026, 2, 10);
        OpcionesGuardado o = Opciones();
        o.nuevo = false;
        EXPECT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, *cargado, o).ok);
    }
}

TEST_P(GuardaReciboPrueba, UnReciboGuardadoSeCargaComoSeGuardo)
{
    Parametros().PAR_CapturaFacturas = true;
    Recibo r = ReciboGuardado();
    r.facturas = {Factura("F-10", true)};
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, r, Opciones()).ok);
    // Starts as false so that the check after the load proves that the load set it. The optional
    // tells whether a receipt was found and ok whether the reading worked: both are needed,
    // because an unknown folio gives no receipt and yet ok.
    bool ok = false;
    std::optional<Recibo> c = CargaRecibo(*con, 1, QString(), ok);
    ASSERT_TRUE(ok && c);
    EXPECT_EQ(c->referenciaAlt, QStringLiteral("00123"));
    ASSERT_EQ(c->lineas.size(), 2u);
    EXPECT_EQ(c->lineas[0].ccosto, QStringLiteral("01 02 03"));
    EXPECT_EQ(c->lineas[1].importe, Moneda::DeDoble(50));
    ASSERT_EQ(c->facturas.size(), 1u);
    EXPECT_TRUE(c->facturas[0].retIsr);
    EXPECT_EQ(c->facturas[0].fecha, QDate(2026, 1, 10));
    EXPECT_EQ(c->facturas[0].importe, Moneda::DeDoble(150.25));
    // The invoice grid shows it as it was typed.
    EXPECT_EQ(RenglonDeFactura(c->facturas[0]),
              (RenglonFacturaRecibo{QStringLiteral("F-10"), QStringLiteral("10/01/2026"), QStringLiteral("10/02/2026"),
                                    QStringLiteral("16"), QStringLiteral("Si"), QStringLiteral("150.25"),
                                    QStringLiteral("7"), QString()}));
    // The save and the cancel compare this version with the stored row, so a receipt loaded
    // without it could not be changed.
    EXPECT_TRUE(c->version.has_value());
    // By a reference in use: that receipt; unknown folio: nothing, without failure.
    const std::optional<Recibo> porReferencia = CargaRecibo(*con, 0, QStringLiteral("00123"), ok);
    ASSERT_TRUE(porReferencia);
    EXPECT_EQ(porReferencia->folio, 1);
    EXPECT_FALSE(CargaRecibo(*con, 99, QString(), ok));
    EXPECT_TRUE(ok);
    // 1 January 1900 is no exercise date.
    Ejecuta(QStringLiteral("UPDATE COM_VDReciboSolicPago SET SPA_Poliza = 3, SPA_Estatus = 'A', "
                           "SPA_FechaEjercido = '1900-01-01 00:00:00'"));
    c = CargaRecibo(*con, 1, QString(), ok);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->fechaEjercido.isValid());
    EXPECT_EQ(c->poliza, 3);

    // What the window may do in each status. baja has three answers, and for a committed receipt
    // it holds no value, which is not the same as false; comparing the whole optional keeps the
    // two apart.
    struct Caso {
        const char* estatus;
        Estatus muestra;
        bool saldoEjercido, cambio;
        std::optional<bool> baja;
    };
    for (const Caso& k : {Caso{"", Estatus::Comprometido, true, false, std::nullopt},
                          Caso{"A", Estatus::Ejercido, false, true, true}, Caso{"B", Estatus::Baja, false, false, false}}) {
        const AccionesEstatus a = EstadoRecibo(QString::fromLatin1(k.estatus));
        EXPECT_EQ(a.etiqueta, DatosEstatus(k.muestra).control) << k.estatus;
        EXPECT_EQ(a.saldoEjercido, k.saldoEjercido) << k.estatus;
        EXPECT_EQ(a.cambio, k.cambio) << k.estatus;
        EXPECT_EQ(a.baja, k.baja) << k.estatus;
    }
}

TEST_P(GuardaReciboPrueba, LaBajaDevuelveElPresupuestoYRevierteElLibro)
{
    Parametros().PAR_CapturaFacturas = true;
    Recibo r = ReciboGuardado();
    r.facturas = {Factura("F-10", false)};
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, r, Opciones()).ok);
    bool ok = false;
    const std::optional<Recibo> cargado = CargaRecibo(*con, 1, QString(), ok);
    ASSERT_TRUE(cargado);

    // Another workstation changed it after this load: refused, nothing changed.
    auto otra = std::make_shared<sql::Conexion>(base->Datos());
    ASSERT_TRUE(otra->Abre());
    // SumaVersion() is joined to the statement because the version is what gives the change away:
    // the cancel compares it with the one in the loaded copy. Exactly one row must change, or the
    // refusal below would prove nothing.
    ASSERT_EQ(otra->EjecutaCambio(QStringLiteral("UPDATE COM_VDReciboSolicPago SET SPA_Concepto = 'otro', ") +
                                      SumaVersion(),
                                  {}),
              1);
    const ResultadoCancelacion viejo = CancelaRecibo(pruebas::ContextoAbierto().contable, *con, *cargado);
    EXPECT_FALSE(viejo.ok);
    EXPECT_TRUE(viejo.modificado);
    EXPECT_DOUBLE_EQ(Comprometido("5101 01 001"), 100.25);

    // A failure at the last write changes nothing either.
    const std::optional<Recibo> actual = CargaRecibo(*con, 1, QString(), ok);
    ASSERT_TRUE(actual);
    // Without its table the update of the invoices fails, when the status, the budget and the
    // ledger have already been written in the same cancel. All of that must be undone. The name is
    // put back at once because the cancel that follows needs it.
    Ejecuta(QStringLiteral("ALTER TABLE CXP_DetalleFacturas RENAME TO CXP_Aparte"));
    EXPECT_FALSE(CancelaRecibo(pruebas::ContextoAbierto().contable, *con, *actual).ok);
    Ejecuta(QStringLiteral("ALTER TABLE CXP_Aparte RENAME TO CXP_DetalleFacturas"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago")).toString().trimmed(), QString());
    EXPECT_EQ(Filas("COM_VDReporteSolicPago"), 2);

    // Cancelled: the budget back as before the save, a reversing row a line, the invoices cancelled.
    ASSERT_TRUE(CancelaRecibo(pruebas::ContextoAbierto().contable, *con, *actual).ok);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago")).toString(), QStringLiteral("B"));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT SPA_PptoComprometido FROM COM_VDReciboSolicPago")), 0);
    EXPECT_DOUBLE_EQ(Comprometido("5101 01 001"), 0);
    EXPECT_DOUBLE_EQ(Comprometido("5101 01 002"), 0);
    // The 2 rows of the save stay and 2 reversing ones are added; the ledger is never corrected by
    // deleting. Filtering the sum by cost centre shows that the reversal carries the same one:
    // 100.25 - 100.25 = 0.
    EXPECT_EQ(Filas("COM_VDReporteSolicPago"), 4);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT SUM(QPC_Comprometido) FROM COM_VDReporteSolicPago WHERE "
                                           "QPC_Cuenta = '5101 01 001' AND QPC_CCosto = '01 02 03'")),
                     0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CXP_Estatus FROM CXP_DetalleFacturas")).toString(), QStringLiteral("B"));
}

TEST_P(GuardaReciboPrueba, LaBajaDeUnReciboSinCompromisoNoTocaElPresupuesto)
{
    // Initial balances took no budget: the cancel gives none back.
    Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) VALUES "
                           "('5101 01 001', '01 02 03', 40)"));
    OpcionesGuardado saldos = Opciones();
    saldos.saldosIniciales = true;
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, ReciboGuardado(), saldos).ok);
    bool ok = false;
    std::optional<Recibo> cargado = CargaRecibo(*con, 1, QString(), ok);
    ASSERT_TRUE(cargado);
    ASSERT_TRUE(CancelaRecibo(pruebas::ContextoAbierto().contable, *con, *cargado).ok);
    // The 40 belongs to somebody else. A cancel that gave budget back without looking at the
    // receipt's mark would leave 40 - 100.25 = -60.25 here.
    EXPECT_DOUBLE_EQ(Comprometido("5101 01 001"), 40);
    // An exercised receipt reverses the exercised amounts.
    Recibo ejercido = ReciboGuardado();
    // Saved as new with its entry already filled in, so it is exercised without a second save. Its
    // cancel must reverse the exercised amounts under the same entry, 9, with a negative row for
    // each line.
    ejercido.folio = 2;
    ejercido.poliza = 9;
    ejercido.tipoPoliza = QStringLiteral("E");
    ejercido.fechaEjercido = QDate(2026, 2, 1);
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, ejercido, Opciones("")).ok);
    cargado = CargaRecibo(*con, 2, QString(), ok);
    ASSERT_TRUE(cargado);
    ASSERT_TRUE(CancelaRecibo(pruebas::ContextoAbierto().contable, *con, *cargado).ok);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE SPA_Folio = 2 AND "
                                    "QPC_Liquidado < 0 AND QPC_Poliza = '9'")),
              2);
    // With both receipts cancelled, only the 40 inserted at the start remains.
    EXPECT_DOUBLE_EQ(Comprometido("5101 01 001"), 40);
}

TEST_P(GuardaReciboPrueba, QuitarElEjercidoVuelveAComprometidoYRegresaLoEjercidoEnElLibro)
{
    const std::optional<Recibo> cargado = ReciboEjercido();
    ASSERT_TRUE(cargado);
    // The removal receives two sets of data: what the receipt had when it was loaded, and what the
    // fields hold now. It compares them to decide whether the user really emptied the exercise.
    const DatosEjercido anterior = EjercidoDe(*cargado);
    const QStringList antes = Estado();

    // The fields still hold the data kept, or hold others: nothing written.
    struct Caso {
        DatosEjercido enPantalla;
        bool sinCambio;
    };
    // Same data: nothing to do, marked sinCambio and without a message. Another entry number, or
    // the number and type emptied with the date still there: refused with kOtraPoliza. A
    // half-emptied screen is therefore not a removal; all three fields have to be empty.
    for (const Caso& c : {Caso{anterior, true}, Caso{{16, QStringLiteral("E"), QDate(2026, 2, 10)}, false},
                          Caso{{0, QString(), QDate(2026, 2, 10)}, false}}) {
        const ResultadoQuitaEjercido q =
            QuitaEjercidoRecibo(pruebas::ContextoAbierto(), *con, *cargado, anterior, c.enPantalla, QStringLiteral("Recibo Oficial"));
        EXPECT_FALSE(q.ok);
        EXPECT_EQ(q.sinCambio, c.sinCambio);
        EXPECT_EQ(q.mensaje.value_or(QString()), c.sinCambio ? QString() : recibos::textos::kOtraPoliza);
        EXPECT_EQ(Estado(), antes);
    }

    // Emptied: committed again, one row a line that takes its exercise back.
    const ResultadoQuitaEjercido q = QuitaEjercidoRecibo(pruebas::ContextoAbierto(), *con, *cargado, anterior, {}, QStringLiteral("Recibo Oficial"));
    ASSERT_TRUE(q.ok) << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
    // The status is blank, the entry 0 and the type an empty text. As joining a NULL would give
    // NULL, this also shows that none of them was stored as NULL. The date does become NULL, so it
    // is checked apart.
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_Estatus || '/' || SPA_Poliza || '/' || SPA_TipoPol FROM "
                                   "COM_VDReciboSolicPago"))
                  .toString(),
              QStringLiteral("/0/"));
    EXPECT_TRUE(Valor(QStringLiteral("SELECT SPA_FechaEjercido FROM COM_VDReciboSolicPago")).isNull());
    // The row that takes the exercise back keeps the month and date of the exercise, so it falls
    // in the same period, but carries no entry number. Its committed amount is 0 because the
    // commitment itself does not change.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE QPC_Cancelacion = 1 AND "
                                    "QPC_Mes = '02' AND QPC_Poliza = '' AND QPC_FechaEjercido IS NOT NULL AND "
                                    "QPC_Comprometido = 0")),
              2);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT QPC_Liquidado FROM COM_VDReporteSolicPago WHERE QPC_Cancelacion = 1 "
                                           "AND QPC_Cuenta = '5101 01 001'")),
                     -100.25);
    // Each group's balance is back where the commitment left it; the committed budget is kept.
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT QPC_Saldo FROM COM_VDReporteSolicPago WHERE QPC_Cuenta = '5101 01 001' "
                                           "ORDER BY QPC_Consecutivo DESC LIMIT 1")),
                     100.25);
    EXPECT_DOUBLE_EQ(Comprometido("5101 01 001"), 100.25);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT BIT_Accion FROM GEN_Bitacora ORDER BY BIT_ID DESC LIMIT 1")), 3);
    bool ok = false;
    const std::optional<Recibo> despues = CargaRecibo(*con, 1, QString(), ok);
    ASSERT_TRUE(despues);
    EXPECT_EQ(EstadoRecibo(despues->estatus).etiqueta, DatosEstatus(Estatus::Comprometido).control);
    EXPECT_EQ(despues->poliza, 0);
    EXPECT_FALSE(despues->fechaEjercido.isValid());

    // The window that loaded the exercised receipt before this removal changes nothing.
    const QStringList quitado = Estado();
    // The first copy still has the version from before the removal. The refusal keeps a second
    // click on an old window from writing the negative rows again.
    const ResultadoQuitaEjercido viejo = QuitaEjercidoRecibo(pruebas::ContextoAbierto(), *con, *cargado, anterior, {}, QString());
    EXPECT_FALSE(viejo.ok);
    EXPECT_TRUE(viejo.modificado);
    EXPECT_EQ(Estado(), quitado);
}

TEST_P(GuardaReciboPrueba, DosEstacionesQuitanElMismoEjercidoYSoloUnaLoHace)
{
    // Both copies are loaded before either one acts, so they hold the same version and the first
    // to write wins.
    const std::optional<Recibo> aqui = ReciboEjercido();
    ASSERT_TRUE(aqui);
    // Another workstation loaded it too and takes the exercise off first.
    auto otra = std::make_shared<sql::Conexion>(base->Datos());
    ASSERT_TRUE(otra->Abre());
    bool ok = false;
    const std::optional<Recibo> alla = CargaRecibo(*otra, 1, QString(), ok);
    ASSERT_TRUE(alla);
    ASSERT_TRUE(QuitaEjercidoRecibo(pruebas::ContextoAbierto(), *otra, *alla, EjercidoDe(*alla), {}, QString()).ok);
    const QStringList quitado = Estado();
    // This one, paused on its screen meanwhile, is refused: the exercise is not taken back twice.
    const ResultadoQuitaEjercido q = QuitaEjercidoRecibo(pruebas::ContextoAbierto(), *con, *aqui, EjercidoDe(*aqui), {}, QString());
    EXPECT_FALSE(q.ok);
    EXPECT_TRUE(q.modificado);
    EXPECT_EQ(Estado(), quitado);
    // Two rows are one removal of a two-line receipt; a second one would have made them 4 and
    // taken the exercised amount below zero.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE QPC_Cancelacion = 1")), 2);
    // Nor is a cancel made from the old screen.
    EXPECT_TRUE(CancelaRecibo(pruebas::ContextoAbierto().contable, *con, *aqui).modificado);
    EXPECT_EQ(Estado(), quitado);
}

TEST_P(GuardaReciboPrueba, UnaFallaEnCualquierEscrituraDeLaBajaOLaQuitaNoDejaNadaAMedias)
{
    const std::optional<Recibo> cargado = ReciboEjercido();
    ASSERT_TRUE(cargado);
    // One loaded copy serves every case. This works because an undone action also leaves the
    // version as it was, and because Estado, which includes that version, must equal this list
    // after each failure.
    const QStringList antes = Estado();
    enum class Accion { Baja, QuitaEjercido };
    struct Caso {
        Accion accion;
        const char* tabla;
        const char* evento;
        bool hecha;  // the write may fail without undoing the action
    };
    // Each case breaks one write of the action. A plain UPDATE trigger stops the first change of
    // the header, while UPDATE OF a column fires only for statements that set that column, so it
    // can let earlier ones pass and stop a later one. The audit case must stay last: it is the
    // only one that succeeds, and after it the loaded copy is old. A new write in the cancel or
    // the removal needs its own row here.
    const Caso casos[] = {
        {Accion::Baja, "COM_VDReciboSolicPago", "UPDATE", false},
        {Accion::Baja, "COM_VDPresupuestoComprometido", "INSERT", false},
        {Accion::Baja, "COM_PresupuestoComprometido", "UPDATE", false},
        {Accion::Baja, "COM_VDReciboSolicPago", "UPDATE OF SPA_PptoComprometido", false},
        {Accion::Baja, "COM_VDReciboSolicPago", "UPDATE OF SPA_Estatus", false},
        {Accion::Baja, "COM_VDReporteSolicPago", "INSERT", false},
        {Accion::Baja, "CXP_DetalleFacturas", "UPDATE", false},
        {Accion::QuitaEjercido, "COM_VDReciboSolicPago", "UPDATE", false},
        {Accion::QuitaEjercido, "COM_VDReporteSolicPago", "INSERT", false},
        {Accion::QuitaEjercido, "GEN_Bitacora", "INSERT", true},
    };
    for (const Caso& c : casos) {
        const QString tabla = QString::fromLatin1(c.tabla);
        FallaAlEscribir(tabla, QString::fromLatin1(c.evento));
        const bool ok = c.accion == Accion::Baja
                            ? CancelaRecibo(pruebas::ContextoAbierto().contable, *con, *cargado).ok
                            : QuitaEjercidoRecibo(pruebas::ContextoAbierto(), *con, *cargado, EjercidoDe(*cargado), {}, QString()).ok;
        // Taken off before anything is checked, so that a failed expectation cannot leave the
        // trigger in place for the next case, which creates one with the same name.
        QuitaFalla(tabla);
        EXPECT_EQ(ok, c.hecha) << c.tabla << ' ' << c.evento;
        // Not compared for the audit case, where the removal is done and the header and ledger are
        // meant to differ.
        if (!c.hecha) { EXPECT_EQ(Estado(), antes) << c.tabla << ' ' << c.evento; }
    }
    // The last case did remove the exercise although its audit row could not be written: the log
    // does not hold back the receipt.
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago")).toString().trimmed(), QString());
}

// Parameterised tests run only for the values given to them here, and the engine is that value.
// EsPostgres() tells the helpers above which SQL to use.
PROVEXA_INSTANCIA_MOTORES(GuardaReciboPrueba);

}  // namespace
}  // namespace provexa::pruebas
