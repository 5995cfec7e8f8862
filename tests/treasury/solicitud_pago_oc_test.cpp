// The payment request of a direct-delivery order on each engine: which orders may be marked, the
// totals the invoices must meet, the marking and unmarking with their invoices, a cheque that
// pays the marked order, and two workstations marking one order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QTableWidget>
#include <QTest>

#include "requests/contexto_abierto.h"
#include "budget/presupuesto_cuenta.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/forms/registro_formas.h"
#include "core/moneda_bd.h"
#include "core/version_documento.h"
#include "inventory/receipts/solicitud_pago_entrada.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "purchasing/forms/formas_compras.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/frm_oc_solic_pago.h"
#include "purchasing/base_seguimiento.h"
#include "requests/reglas_renglones.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/solicitudes_pago/solicitud_pago_oc.h"

namespace provexa::pruebas::prueba_solicitud_pago_oc {
namespace {

using namespace solicitudes_pago;
using entradas::FacturasEntrada;
using entradas::RenglonFactura;

// The work's user, whom the audit entries name.
constexpr long kUsuarioSolicitudOC = 7;

// The warehouse that stands for direct delivery; SetUp stores its row and names it in the
// parameter.
constexpr int kAlmacenDirecto = 5;
constexpr int kOrdenDirecta = 20;       // lines 3 × 10.01 (tax stored 0, product at 16 %) and 20.99 + 3.3584
constexpr int kOrdenDirectaCargo = 21;  // delivered to -1, which no warehouse row holds
constexpr int kOrdenDirectaSinLineas = 22;
// The letter of each name is the status its order is stored with; the C one counts as cancelled.
constexpr int kOrdenDirectaP = 23, kOrdenDirectaT = 24, kOrdenDirectaC = 25;
// Stored with an empty status, and the one order that SetUp gives a real release date.
constexpr int kOrdenDirectaLiberada = 26;

// SetUp stores one order for each situation and sets the global parameters; the helpers build
// invoices and marks in the shape the save expects and count what it wrote. The window tests
// derive from this fixture and use the same orders.
class SolicitudPagoOC : public PruebaSeguimiento {
protected:
    void SetUp() override
    {
        PruebaSeguimiento::SetUp();
        // A skip or a fatal failure in the base leaves just the base's SetUp, so without this
        // return the statements below would run without a prepared database.
        if (IsSkipped() || HasFatalFailure()) return;
        // The parameters are global, so they start from their defaults and a value set by another
        // test cannot leak in.
        Parametros() = CParametros{};
        Parametros().PAR_AlmacenEntregaDirecta = kAlmacenDirecto;
        Parametros().PAR_CapturaFacturas = true;
        // The row itself matters, not just the parameter: an order delivered to a number without a
        // warehouse row is answered as not existing.
        Inserta(QStringLiteral("INV_Almacen"),
                {{QStringLiteral("ALM_Clave"), kAlmacenDirecto}, {QStringLiteral("ALM_Nombre"), QStringLiteral("DIRECTA")}});
        Inserta(QStringLiteral("GEN_TipoImpuesto"),
                {{QStringLiteral("TII_Clave"), 1}, {QStringLiteral("TII_Porcentaje"), 16}});
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE GEN_Producto SET TII_Clave = 1 WHERE PRD_Codigo = 'P-001'")));
        OrdenSeguimiento(kOrdenDirecta, kAlmacenDirecto);
        LineaSeguimiento(kOrdenDirecta, 1, "P-001", "3", "10.01", "0");
        LineaSeguimiento(kOrdenDirecta, 2, "P-002", "1", "20.99", "3.3584");
        // The stored totals repeat the stored tax, so they stay below the recalculated one. The
        // statement runs before the orders further down get their lines and does not reach those.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET ORDC_Total = ORDC_Importe + ORDC_Impuesto")));
        OrdenSeguimiento(kOrdenDirectaCargo, -1);
        LineaSeguimiento(kOrdenDirectaCargo, 1, "P-001", "1", "5", "0");
        // No line is added to this order, which is what its refusal for lack of lines rests on.
        OrdenSeguimiento(kOrdenDirectaSinLineas, kAlmacenDirecto);
        for (const auto& [folio, estatus] : {std::pair{kOrdenDirectaP, "P"}, std::pair{kOrdenDirectaT, "T"},
                                             std::pair{kOrdenDirectaC, "C"}, std::pair{kOrdenDirectaLiberada, ""}}) {
            OrdenSeguimiento(folio, kAlmacenDirecto, estatus);
            LineaSeguimiento(folio, 1, "P-002", "1", "100", "16");
        }
        // Never released but one.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_FechaLib = ?"),
                                 {QDateTime(QDate(1900, 1, 1), QTime(0, 0))}));
        // The statement above dates all orders 1 January 1900, which counts as not released. This
        // one must come after it, or the real date would be overwritten.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_FechaLib = ? WHERE SMSC_FolioORC = ?"),
                                 {QDateTime(QDate(2026, 3, 12), QTime(9, 0)), kOrdenDirectaLiberada}));
        // Each order of its own request.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET SMSC_Consecutivo = 9000 + SMSC_FolioORC")));
        // Both orders get the header of their own request, under 9020 and 9026, the numbers the
        // update above gave them.
        for (int folio : {kOrdenDirecta, kOrdenDirectaLiberada})
            Inserta(QStringLiteral("COM_SolicMaterialC"), {{QStringLiteral("SMSC_Consecutivo"), 9000 + folio},
                                                           {QStringLiteral("SMSC_FechaSolMA"), QDate(2026, 3, 2)},
                                                           {QStringLiteral("SMSC_Tipo1SolMA"), 1}});
        // An early process date keeps the question about earlier dates away from those the tests
        // use, such as 14/03/2026.
        gFechaProceso = QDate(2026, 1, 1);
    }
    void TearDown() override
    {
        // Parameters and process date outlive the fixture, so both go back to their empty state
        // here.
        Parametros() = CParametros{};
        gFechaProceso = QDate();
        PruebaSeguimiento::TearDown();
    }

    // The company's name takes part in deciding whether an order must be released first. The
    // update covers a database that already holds the company, and the insert one whose table is
    // empty.
    void NombreDeEmpresa(const QString& nombre)
    {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = ?"), {nombre}));
        if (Filas(QStringLiteral("GEN_Empresa")) == 0)
            Inserta(QStringLiteral("GEN_Empresa"), {{QStringLiteral("EMP_Clave"), 1}, {QStringLiteral("EMP_Nombre"), nombre}});
    }

    // Builds the invoices in the shape of the window's grid: row 0 is a placeholder, the invoices
    // start at row 1 and a blank spare row closes the list. Ultima() therefore gives 1 without
    // invoices and 3 with two.
    static FacturasEntrada FacturasDe(std::initializer_list<RenglonFactura> filas)
    {
        FacturasEntrada f;
        // The placeholder makes an invoice's position equal to its grid row, the number a refusal
        // reports in fila.
        f.filas.assign(1, RenglonFactura{});
        for (const RenglonFactura& r : filas) f.filas.push_back(r);
        f.filas.push_back(RenglonFactura{});
        return f;
    }
    // Dates and tax are the same for each invoice, and the UUID is derived from the folio so a
    // stored row can be recognised. Passing "0" as the last argument makes a row with a folio
    // count as incomplete.
    static RenglonFactura Factura(const char* folio, const char* total, const char* directorio = "12")
    {
        return {QString::fromLatin1(folio), QStringLiteral("02/03/2026"), QStringLiteral("02/04/2026"), QStringLiteral("16"),
                QString::fromLatin1(total), QString::fromLatin1(directorio), QStringLiteral("UUID-") + QString::fromLatin1(folio)};
    }
    // Takes the version and the total from the order as it was loaded. The save compares that
    // version with the stored one, so a mark built from an old load is refused; callers change
    // single fields afterwards to provoke a given refusal.
    MarcaAGrabar Marca(const OrdenSolicitud& o, FacturasEntrada facturas) const
    {
        MarcaAGrabar m;
        m.folio = o.orden.folio;
        m.version = o.orden.version;
        m.conFacturas = true;
        m.facturas = std::move(facturas);
        m.total = o.totales.total;
        m.fecha = QDate::currentDate();
        return m;
    }
    // The order's invoices of type 3 as "folio:amount:paid".
    QStringList FacturasTipo3(int folio)
    {
        // Sorting by invoice number keeps the expected lists independent of the order in which an
        // engine returns rows.
        QStringList l;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT CXP_Factura, CXP_Importe, CXP_Pagado FROM CXP_DetalleFacturas "
                                                    "WHERE CXP_Tipo = 3 AND CXP_Folio = ? ORDER BY CXP_Factura"),
                                     {folio});
        for (; rs && !rs->EOF_(); rs->MoveNext())
            l << QStringLiteral("%1:%2:%3")
                     .arg(rs->Campo(0).toString())
                     .arg(LeeMoneda(rs->Campo(1)).Texto())
                     .arg(NuloABooleano(rs->Campo(2)) ? 1 : 0);
        return l;
    }
    // The count matters, not just the presence: a second mark on the same order would show as 2.
    qlonglong Marcas(int folio)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraSolPago WHERE SPA_FolioOC = ?"), {folio}).toLongLong();
    }
    // A cheque (state 'G' or 'B') that pays the order, with its detail row.
    void Cheque(int folio, const char* estado, int orden)
    {
        // Type E, number 31 and 20/03/2026 are the values that the refusal to unmark a paid order
        // repeats in its message.
        Inserta(QStringLiteral("CXP_Cheques"), {{QStringLiteral("CHE_Folio"), folio},
                                                {QStringLiteral("CHE_Estatus"), QString::fromLatin1(estado)},
                                                {QStringLiteral("CHE_TipoPoliza"), QStringLiteral("E")},
                                                {QStringLiteral("CHE_NoPoliza"), 31},
                                                {QStringLiteral("CHE_Fecha"), QDate(2026, 3, 20)}});
        // The detail row ties the cheque to the order, by document type and folio; the reference
        // repeats the folio as text.
        Inserta(QStringLiteral("CXP_ChequesDet"), {{QStringLiteral("CHD_Folio"), folio},
                                                   {QStringLiteral("CHD_Tipo"), pagos::tipo_documento::kOrden},
                                                   {QStringLiteral("CHD_Anio"), 0},
                                                   {QStringLiteral("CHD_Referencia"), QString::number(orden)},
                                                   {QStringLiteral("CHD_FolioDoc"), orden}});
    }
};

// Covers the refusals and their order of precedence. The cancelled order is not released either,
// yet it is answered as cancelled under the company name that demands release, so cancellation is
// looked at first.
TEST_P(SolicitudPagoOC, QueOrdenesSePuedenMarcar)
{
    using R = RechazoSolicitud;
    // Each case carries the parameter and the company name besides the folio, since the same order
    // is accepted or refused depending on them.
    const struct {
        int folio;
        int almacenDirecto;
        const char* empresa;
        R rechazo;
    } casos[] = {
        {kOrdenDirecta, kAlmacenDirecto, "MUNICIPIO", R::Ninguno},
        {0, kAlmacenDirecto, "MUNICIPIO", R::SinFolio},
        {999, kAlmacenDirecto, "MUNICIPIO", R::NoExiste},
        {kOrden, kAlmacenDirecto, "MUNICIPIO", R::NoEntregaDirecta},             // a normal warehouse
        {kOrdenCargoDirecto, kAlmacenDirecto, "MUNICIPIO", R::NoEntregaDirecta},  // charged directly
        {kOrdenCargoDirecto, -3, "MUNICIPIO", R::Ninguno},  // the parameter names that very warehouse row
        {kOrdenDirectaCargo, -1, "MUNICIPIO", R::NoExiste},  // -1 names no warehouse row
        {kOrdenSinLineas, kAlmacenDirecto, "MUNICIPIO", R::NoEntregaDirecta},  // delivery is checked first
        {kOrdenDirectaSinLineas, kAlmacenDirecto, "MUNICIPIO", R::SinRenglones},
        {kOrdenDirectaP, kAlmacenDirecto, "MUNICIPIO", R::Ninguno},
        {kOrdenDirectaT, kAlmacenDirecto, "MUNICIPIO", R::Ninguno},
        {kOrdenDirectaC, kAlmacenDirecto, "MUNICIPIO", R::Cancelada},
        {kOrdenDirectaC, kAlmacenDirecto, "MUNICIPIO Nelvaro DE Torvale", R::Cancelada},
        {kOrdenDirecta, kAlmacenDirecto, "MUNICIPIO Nelvaro DE Torvale", R::NoLiberada},
        {kOrdenDirecta, kAlmacenDirecto, "MUNICIPIO NELVARO DE TORVALE", R::Ninguno},  // the test is case-sensitive
        {kOrdenDirectaLiberada, kAlmacenDirecto, "MUNICIPIO Nelvaro DE Torvale", R::Ninguno},
    };
    for (const auto& c : casos) {
        // Both settings are written again for each case, so the order of the cases has no
        // influence.
        Parametros().PAR_AlmacenEntregaDirecta = c.almacenDirecto;
        NombreDeEmpresa(QString::fromLatin1(c.empresa));
        const OrdenSolicitud o = CargaOrdenSolicitud(con, gEmpClave, c.folio, true);
        // The enumerations are compared as integers so that a failure prints readable numbers.
        EXPECT_EQ(int(o.rechazo), int(c.rechazo)) << c.folio << " " << c.empresa;
        // Each refusal must have a text to show to the user.
        if (c.rechazo != R::Ninguno) {
            EXPECT_FALSE(AvisoRechazo(c.rechazo).mensaje.isEmpty());
        }
    }
    // Loading reports its refusal in the result and opens no dialog; showing the notice is left to
    // the caller.
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// The total that invoices must meet is computed from the lines and not read from the stored
// totals; the second half tries invoice lists against it.
TEST_P(SolicitudPagoOC, ElTotalRecalculaElImpuestoYLasFacturasLoIgualan)
{
    const OrdenSolicitud o = CargaOrdenSolicitud(con, gEmpClave, kOrdenDirecta, true);
    ASSERT_EQ(int(o.rechazo), int(RechazoSolicitud::Ninguno));
    ASSERT_EQ(o.orden.renglones.size(), 2u);
    // The line stored without tax takes its product's 16 %: 30.03 + 4.80 and 20.99 + 3.36.
    EXPECT_EQ(o.totales.subtotal.Texto(), QStringLiteral("51.0200"));
    // Tax is rounded to cents on each line: 4.8048 becomes 4.80 and 3.3584 becomes 3.36. Without
    // that the sum would be 8.1632 and the total 59.1832, which invoices in whole cents could not
    // equal.
    EXPECT_EQ(o.totales.impuesto.Texto(), QStringLiteral("8.1600"));
    EXPECT_EQ(o.totales.total.Texto(), QStringLiteral("59.1800"));
    const Moneda guardado = LeeMoneda(
        Valor(QStringLiteral("SELECT SUM(ORDC_Total) FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = ?"), {kOrdenDirecta}));
    EXPECT_LT(guardado, o.totales.total);
    EXPECT_FALSE(o.datos.marca);
    EXPECT_EQ(o.datos.facturas.Ultima(), 1);  // the spare row alone

    // The row number counts from 1, and 0 means that no row is at fault. In the last case the sum,
    // 60.18, is wrong too, but the incomplete row 2 is what gets reported: rows are checked before
    // the total.
    const struct {
        FacturasEntrada facturas;
        FinMarca fin;
        int fila;
    } casos[] = {
        {FacturasDe({Factura("A-1", "59.18")}), FinMarca::Hecha, 0},
        {FacturasDe({Factura("A-1", "40.00"), Factura("A-2", "19.18")}), FinMarca::Hecha, 0},
        {FacturasDe({Factura("A-1", "59.17")}), FinMarca::TotalDistinto, 0},
        {FacturasDe({Factura("A-1", "59.19")}), FinMarca::TotalDistinto, 0},
        {FacturasDe({}), FinMarca::TotalDistinto, 0},
        // A row without a folio is not checked, whatever it holds; an amount below a peso counts.
        {FacturasDe({Factura("A-1", "58.78"), Factura("", "0", "0"), Factura("A-3", "0.40")}), FinMarca::Hecha, 0},
        {FacturasDe({Factura("A-1", "59.18"), Factura("A-2", "1", "0")}), FinMarca::FilaIncompleta, 2},
    };
    for (const auto& c : casos) {
        // The check works on the mark alone, without a connection, so the seven lists can be tried
        // against one loaded order without writing.
        const ResultadoMarca r = RevisaMarca(Marca(o, c.facturas));
        EXPECT_EQ(int(r.fin), int(c.fin)) << c.facturas.Ultima();
        EXPECT_EQ(r.fila, c.fila);
    }
}

// Follows one order through its whole life: refused, marked, loaded again, paid by a cheque, kept
// from being unmarked, and unmarked once that cheque is cancelled. Each stage relies on the rows
// left by the one before.
TEST_P(SolicitudPagoOC, MarcarGuardaLasFacturasYUnChequeVivoImpideDesmarcar)
{
    OrdenSolicitud o = CargaOrdenSolicitud(con, gEmpClave, kOrdenDirecta, true);
    ASSERT_EQ(int(o.rechazo), int(RechazoSolicitud::Ninguno));
    // A refused total writes nothing.
    EXPECT_EQ(int(GrabaMarcaSolicitud(*con, kUsuarioSolicitudOC, Marca(o, FacturasDe({Factura("A-1", "59.17")}))).fin),
              int(FinMarca::TotalDistinto));
    // The refusal comes before any row is written, so there is no mark to undo.
    EXPECT_EQ(Marcas(kOrdenDirecta), 0);

    // The row without a folio is not stored.
    MarcaAGrabar m = Marca(o, FacturasDe({Factura("A-1", "40"), Factura("", "0"), Factura("A-2", "19.18")}));
    ASSERT_EQ(int(GrabaMarcaSolicitud(*con, kUsuarioSolicitudOC, m).fin), int(FinMarca::Hecha)) << UltimoError().toStdString();
    // New invoices start unpaid; the payment further down changes the last figure to 1.
    EXPECT_EQ(FacturasTipo3(kOrdenDirecta), QStringList({"A-1:40.0000:0", "A-2:19.1800:0"}));
    EXPECT_EQ(Marcas(kOrdenDirecta), 1);
    // The two blanks after "Fecha:" are the place of the typed date, which this mark leaves empty.
    // Marking is logged as action 1 and unmarking as action 2.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 4 AND BIT_Accion = 1 AND "
                                   "BIT_Descripcion LIKE ?"),
                    {QStringLiteral("OC No. 20 Marcada con Solicitud de Pago. Fecha:  Fac.%")})
                  .toLongLong(),
              1);

    // Shown again: marked, with its invoices.
    o = CargaOrdenSolicitud(con, gEmpClave, kOrdenDirecta, true);
    // The mark is optional, so it is asserted before its date is read.
    ASSERT_TRUE(o.datos.marca);
    EXPECT_EQ(o.datos.marca->fecha, QDate::currentDate());
    EXPECT_EQ(o.datos.facturas.Ultima(), 3);
    // A-2 was saved from row 3, behind the row without a folio, and comes back in row 2: skipped
    // rows leave no gap.
    EXPECT_EQ(o.datos.facturas.Celda(2, entradas::colfac::kUuid), QStringLiteral("UUID-A-2"));

    // A live cheque pays the order: its invoices are marked paid, and the mark stays.
    Cheque(70, "G", kOrdenDirecta);
    // The paid flags are set inside a transaction which the test opens and commits itself.
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(pagos::MarcaPagado(*con, gEmpClave, {{pagos::tipo_documento::kOrden, 0, QString::number(kOrdenDirecta), kOrdenDirecta}},
                                   {31, QStringLiteral("E"), QDate(2026, 3, 20), 70}));
    ASSERT_TRUE(con->CommitTrans());
    EXPECT_EQ(FacturasTipo3(kOrdenDirecta), QStringList({"A-1:40.0000:1", "A-2:19.1800:1"}));
    // The version passed is the one loaded before the cheque existed, and the answer is still
    // EnPago: the user learns which payment holds the mark, not that the order changed.
    const ResultadoMarca enPago = QuitaMarcaSolicitud(pruebas::ContextoAbierto().contable, con, kUsuarioSolicitudOC, kOrdenDirecta, o.orden.version, true, QString(), QDate::currentDate());
    EXPECT_EQ(int(enPago.fin), int(FinMarca::EnPago));
    EXPECT_TRUE(enPago.mensaje.contains(QStringLiteral("Ya fue pagado. E 31 20/03/2026"))) << enPago.mensaje.toStdString();
    // The refused removal touches neither the mark nor its invoices.
    EXPECT_EQ(Marcas(kOrdenDirecta), 1);
    EXPECT_EQ(FacturasTipo3(kOrdenDirecta).size(), 2);

    // Once the cheque is cancelled the mark and its invoices go.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_Cheques SET CHE_Estatus = 'B' WHERE CHE_Folio = 70")));
    // The update changed just the cheque's status, and the invoices still carry their paid flag.
    // The removal succeeds all the same, so the live cheque is what blocks it and not the flag.
    o = CargaOrdenSolicitud(con, gEmpClave, kOrdenDirecta, true);
    EXPECT_EQ(int(QuitaMarcaSolicitud(pruebas::ContextoAbierto().contable, con, kUsuarioSolicitudOC, kOrdenDirecta, o.orden.version, true, QStringLiteral("F9"), QDate(2026, 3, 25)).fin),
              int(FinMarca::Hecha));
    EXPECT_EQ(Marcas(kOrdenDirecta), 0);
    EXPECT_TRUE(FacturasTipo3(kOrdenDirecta).isEmpty());
    // The invoice number and date handed to the removal appear in the audit entry, the date
    // written as 20260325.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 4 AND BIT_Accion = 2 AND "
                                   "BIT_Descripcion = ?"),
                    {QStringLiteral("OC No. 20 Desmarcada con Solicitud de Pago. Fecha: 20260325 Fac.F9")})
                  .toLongLong(),
              1);
}

// With invoice capture off the mark stores its own number and date, and the invoice table is left
// alone both when marking and when unmarking.
TEST_P(SolicitudPagoOC, SinCapturaDeFacturasSoloLaMarcaVaYViene)
{
    Parametros().PAR_CapturaFacturas = false;
    // Invoices left by another way stay where they are.
    Inserta(QStringLiteral("CXP_DetalleFacturas"), {{QStringLiteral("CXP_Tipo"), 3},
                                                    {QStringLiteral("CXP_Folio"), kOrdenDirectaP},
                                                    {QStringLiteral("CXP_Factura"), QStringLiteral("VIEJA")}});
    const OrdenSolicitud o = CargaOrdenSolicitud(con, gEmpClave, kOrdenDirectaP, false);
    ASSERT_EQ(int(o.rechazo), int(RechazoSolicitud::Ninguno));
    // Neither invoices nor a total are given, and the save still succeeds: there is no sum to meet
    // in this mode.
    MarcaAGrabar m;
    m.folio = kOrdenDirectaP;
    m.version = o.orden.version;
    m.fecha = QDate(2026, 2, 3);
    m.factura = QStringLiteral("7781");
    m.fechaTecleada = QStringLiteral("20260203");
    ASSERT_EQ(int(GrabaMarcaSolicitud(*con, kUsuarioSolicitudOC, m).fin), int(FinMarca::Hecha));
    const auto marcada = CargaOrdenSolicitud(con, gEmpClave, kOrdenDirectaP, false);
    ASSERT_TRUE(marcada.datos.marca);
    EXPECT_EQ(marcada.datos.marca->fecha, QDate(2026, 2, 3));
    EXPECT_EQ(marcada.datos.marca->factura, QStringLiteral("7781"));
    // The old row was stored without an amount or a paid flag, which the helper shows as 0.0000
    // and 0.
    EXPECT_EQ(FacturasTipo3(kOrdenDirectaP), QStringList({"VIEJA:0.0000:0"}));
    // The false argument tells the removal not to delete invoices; the same call with true would
    // take the order's rows of type 3 with it.
    ASSERT_EQ(int(QuitaMarcaSolicitud(pruebas::ContextoAbierto().contable, con, kUsuarioSolicitudOC, kOrdenDirectaP, marcada.orden.version, false, m.factura, QDate::currentDate()).fin),
              int(FinMarca::Hecha));
    EXPECT_EQ(Marcas(kOrdenDirectaP), 0);
    EXPECT_EQ(FacturasTipo3(kOrdenDirectaP), QStringList({"VIEJA:0.0000:0"}));
}

// A mark without a date is refused by its save, with the window's message, whoever calls it: with
// or without invoices, nothing is written.
TEST_P(SolicitudPagoOC, UnaMarcaSinFechaNoSeGraba)
{
    // Both modes are tried because the check of the total applies in one of them, while the date
    // is required in both.
    for (const bool conFacturas : {true, false}) {
        SCOPED_TRACE(conFacturas ? "con facturas" : "sin facturas");
        Parametros().PAR_CapturaFacturas = conFacturas;
        const OrdenSolicitud o = CargaOrdenSolicitud(con, gEmpClave, kOrdenDirecta, conFacturas);
        ASSERT_EQ(int(o.rechazo), int(RechazoSolicitud::Ninguno));
        // The mark is otherwise acceptable, with 59.18 meeting the total, so the date is the one
        // reason left for refusing it.
        MarcaAGrabar m = Marca(o, FacturasDe({Factura("A-1", "59.18")}));
        m.conFacturas = conFacturas;
        m.fecha = QDate();
        // The save is called directly, without the window, which shows that the rule is kept by
        // the save itself.
        const ResultadoMarca r = GrabaMarcaSolicitud(*con, kUsuarioSolicitudOC, m);
        EXPECT_EQ(int(r.fin), int(FinMarca::FechaInvalida));
        EXPECT_EQ(r.mensaje.toStdString(), entradas::textos::kFechaSolicitudInvalida.toStdString());
        EXPECT_EQ(Marcas(kOrdenDirecta), 0);
        EXPECT_EQ(FacturasTipo3(kOrdenDirecta), QStringList());
    }
}

// Two connections play the two workstations. Both must load the order before either one writes, so
// that they hold the same version.
TEST_P(SolicitudPagoOC, DosEstacionesMarcanUnaOrdenYQuedaUnaMarca)
{
    const auto otra = base->Abre();
    ASSERT_TRUE(otra);
    const OrdenSolicitud aqui = CargaOrdenSolicitud(con, gEmpClave, kOrdenDirecta, true);
    const OrdenSolicitud alla = CargaOrdenSolicitud(otra, gEmpClave, kOrdenDirecta, true);
    ASSERT_EQ(int(alla.rechazo), int(RechazoSolicitud::Ninguno));
    ASSERT_EQ(int(GrabaMarcaSolicitud(*con, kUsuarioSolicitudOC, Marca(aqui, FacturasDe({Factura("A-1", "59.18")}))).fin), int(FinMarca::Hecha));
    // The second one showed the order unmarked; its marking is refused and writes nothing.
    const ResultadoMarca segunda = GrabaMarcaSolicitud(*otra, kUsuarioSolicitudOC, Marca(alla, FacturasDe({Factura("B-1", "59.18")})));
    EXPECT_EQ(int(segunda.fin), int(FinMarca::Modificada));
    // The refusal also leaves its cause among the errors of the connection that was refused, where
    // a caller can tell a changed document from another failure.
    EXPECT_TRUE(EsDocumentoModificado(otra->Errors()));
    // Nor does a caller that never read the version mark it twice.
    MarcaAGrabar sinVersion = Marca(alla, FacturasDe({Factura("B-1", "59.18")}));
    // Without a version there is nothing to compare, so the refusal now has to come from the mark
    // already stored.
    sinVersion.version.reset();
    EXPECT_EQ(int(GrabaMarcaSolicitud(*otra, kUsuarioSolicitudOC, sinVersion).fin), int(FinMarca::Modificada));
    EXPECT_EQ(Marcas(kOrdenDirecta), 1);
    // The invoice of the refused station, B-1, must not appear beside the accepted one.
    EXPECT_EQ(FacturasTipo3(kOrdenDirecta), QStringList({"A-1:59.1800:0"}));

    // A window that showed the mark before another one removed it removes nothing.
    const OrdenSolicitud marcada = CargaOrdenSolicitud(otra, gEmpClave, kOrdenDirecta, true);
    // An absent version skips the comparison, so this removal goes through and makes what the
    // other connection has loaded out of date.
    ASSERT_EQ(int(QuitaMarcaSolicitud(pruebas::ContextoAbierto().contable, con, kUsuarioSolicitudOC, kOrdenDirecta, std::nullopt, true, QString(), QDate::currentDate()).fin),
              int(FinMarca::Hecha));
    EXPECT_EQ(int(QuitaMarcaSolicitud(pruebas::ContextoAbierto().contable, otra, kUsuarioSolicitudOC, kOrdenDirecta, marcada.orden.version, true, QString(), QDate::currentDate()).fin),
              int(FinMarca::Modificada));

    // An order cancelled elsewhere after it was shown is not marked.
    const OrdenSolicitud antes = CargaOrdenSolicitud(con, gEmpClave, kOrdenDirectaT, true);
    // The cancellation comes through the other connection, after this one has loaded the order as
    // valid.
    ASSERT_TRUE(otra->Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = 'C' WHERE SMSC_FolioORC = ?"),
                              {kOrdenDirectaT}));
    MarcaAGrabar tarde = Marca(antes, FacturasDe({Factura("T-1", "116")}));
    // Clearing the version leaves the status as the remaining obstacle, so the save has to read it
    // again. The invoice of 116 meets the order's 100 plus 16 and gives no other reason to refuse.
    tarde.version.reset();
    EXPECT_EQ(int(GrabaMarcaSolicitud(*con, kUsuarioSolicitudOC, tarde).fin), int(FinMarca::Modificada));
    EXPECT_EQ(Marcas(kOrdenDirectaT), 0);
}

// Three answers are told apart: accepted, refused in silence and refused after a question. The
// accepted range here runs from the process date to today, both included.
TEST_P(SolicitudPagoOC, LaFechaDelDocumentoSigueLaFechaDeProceso)
{
    // Today is passed in as an argument, so the limits can be tested without depending on the
    // clock.
    const QDate hoy(2026, 3, 15);
    gFechaProceso = QDate(2026, 3, 10);
    EXPECT_TRUE(FechaSolicitudAceptada(QDate(2026, 3, 10), hoy));
    EXPECT_TRUE(FechaSolicitudAceptada(hoy, hoy));
    // An empty date is refused without a dialog; the caller has to tell the user.
    EXPECT_FALSE(FechaSolicitudAceptada(QDate(), hoy));
    EXPECT_TRUE(dialogos.mostrados.empty());
    // After today: stopped without a word.
    EXPECT_FALSE(FechaSolicitudAceptada(QDate(2026, 3, 16), hoy));
    EXPECT_TRUE(dialogos.mostrados.empty());
    // Before the process date: asked, and No stops.
    dialogos.respuestas = {Respuesta::No};
    // The 9th lies one day before the process date, so the user is asked; the queued No turns the
    // answer into a refusal.
    EXPECT_FALSE(FechaSolicitudAceptada(QDate(2026, 3, 9), hoy));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, solicitudes_pago::textos::kFechaMinimaProceso);
}


// --- The window ---

class VentanaSolicitudPagoOC : public SolicitudPagoOC {
protected:
    // The forms are registered after the database is ready, and the base's result is checked again
    // here, since its early return does not stop this function.
    void SetUp() override
    {
        SolicitudPagoOC::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The follow-up windows' loader of the order shown comes with the purchasing forms.
        RegistraFormasCompras();
        RegistraFormasTesoreria();
    }
    // Windows are closed and destroyed before the base's TearDown, so none of them is still alive
    // when the fixture they work with is taken down.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QCoreApplication::processEvents();
        // Deferred deletions wait for a return to an event loop, which the test does not reach, so
        // processEvents alone may leave closed windows alive; they are sent here explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SolicitudPagoOC::TearDown();
    }
    // Gives null when the form does not open or the window does not become active. The active
    // window is needed because the tests type into a field and rely on its focus.
    frmOCSolicPago* Abre()
    {
        auto* f = qobject_cast<frmOCSolicPago*>(AbreForma(QStringLiteral("frmOCSolicPago")));
        if (!f) return nullptr;
        f->resize(1366, 768);
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) return nullptr;
        return f;
    }
    // Keys are sent instead of setting the text, because leaving the field with Tab is what loads
    // the order. The field is emptied first, so the digits do not join the former folio.
    static void TecleaFolioSolicitud(frmOCSolicPago* f, int folio)
    {
        f->txtOrdenCompra->setText(QString());
        f->txtOrdenCompra->setFocus();
        f->txtOrdenCompra->selectAll();
        QTest::keyClicks(f->txtOrdenCompra, QString::number(folio));
        QTest::keyClick(f->txtOrdenCompra, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Puts the invoices straight into the grid's rules, without typing them cell by cell; the
    // total label follows.
    static void PonFacturas(frmOCSolicPago* f, const FacturasEntrada& facturas) { f->ReglasFacturas().Pon(facturas); }
};

// Goes through the window from an empty form to a removed mark and checks at each stage which
// buttons are available, as those decide what the user can do next.
TEST_P(VentanaSolicitudPagoOC, MarcaConFacturasYMuestraLaOrdenMarcada)
{
    auto* f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Marcar Orden de Compra con solicitud de pago"));
    EXPECT_TRUE(f->cmdFacturas->isVisible());
    EXPECT_FALSE(f->txtFactura->isVisible());
    EXPECT_FALSE(f->btnGRABAR->isEnabled());
    TecleaFolioSolicitud(f, kOrdenDirecta);
    ASSERT_EQ(f->RenglonesMostrados(), 2);
    // The window shows two decimals, 59.18, while the value behind it is held as 59.1800.
    EXPECT_EQ(f->lblTOTAL->Caption(), QStringLiteral("59.18"));
    // A whole quantity is shown with its decimal point and no decimals after it.
    EXPECT_EQ(f->FG->item(0, 2)->text(), QStringLiteral("3."));
    EXPECT_EQ(f->FG->item(0, 6)->text(), QStringLiteral("10.01"));
    EXPECT_TRUE(f->chkOrdenPagada->isEnabled());
    // Loading an order is not yet a change: Grabar waits for the box to be ticked, and Cancelar
    // for a mark that exists.
    EXPECT_FALSE(f->btnGRABAR->isEnabled());
    EXPECT_FALSE(f->btnCancelar->isEnabled());

    f->chkOrdenPagada->click();
    EXPECT_TRUE(f->btnGRABAR->isEnabled());
    // A cent short: told, the panel in front, nothing written.
    PonFacturas(f, FacturasDe({Factura("A-1", "59.17")}));
    EXPECT_EQ(f->lblTotalFac->Caption(), QStringLiteral("59.17"));
    f->btnGRABAR->click();
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kTotalFacturasSolicitud), 1);
    // After the refusal the panel is open and Grabar still enabled, so the invoices can be
    // corrected without loading the order again.
    EXPECT_TRUE(f->fraFacturas->isVisible());
    EXPECT_TRUE(f->btnGRABAR->isEnabled());
    EXPECT_EQ(Marcas(kOrdenDirecta), 0);
    PonFacturas(f, FacturasDe({Factura("A-1", "59.18")}));
    f->cmdAceptarFac->click();
    f->btnGRABAR->click();
    EXPECT_EQ(Marcas(kOrdenDirecta), 1);
    EXPECT_EQ(FacturasTipo3(kOrdenDirecta), QStringList({"A-1:59.1800:0"}));
    // A successful save clears the window for the next folio.
    EXPECT_EQ(f->RenglonesMostrados(), 0);

    // Shown again, marked: the box ticked and locked, Cancelar ready, Grabar not.
    TecleaFolioSolicitud(f, kOrdenDirecta);
    EXPECT_TRUE(f->chkOrdenPagada->isChecked());
    EXPECT_FALSE(f->chkOrdenPagada->isEnabled());
    EXPECT_TRUE(f->btnCancelar->isEnabled());
    EXPECT_FALSE(f->btnGRABAR->isEnabled());
    EXPECT_FALSE(f->cmdFacturas->isEnabled());
    EXPECT_EQ(f->lblFechaSolPago->Caption(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(f->lblTotalFac->Caption(), QStringLiteral("59.18"));
    QCoreApplication::processEvents();
    f->grab().save(QStringLiteral("/tmp/frm_oc_solic_pago.png"));

    // Unmarked after the question.
    dialogos.respuestas = {Respuesta::Si};
    // The removal asks first, and the Yes queued above lets it go on.
    f->btnCancelar->click();
    EXPECT_EQ(Marcas(kOrdenDirecta), 0);
    EXPECT_TRUE(FacturasTipo3(kOrdenDirecta).isEmpty());
}

TEST_P(VentanaSolicitudPagoOC, RechazosYModoSinFacturas)
{
    // The parameter is set before the window opens, since which invoice controls are visible is
    // checked right after opening.
    Parametros().PAR_CapturaFacturas = false;
    auto* f = Abre();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->cmdFacturas->isVisible());
    EXPECT_TRUE(f->txtFactura->isVisible());
    TecleaFolioSolicitud(f, kOrden);
    EXPECT_EQ(dialogos.Cuenta(solicitudes_pago::textos::kNoEntregaDirecta), 1);
    EXPECT_EQ(f->RenglonesMostrados(), 0);
    // The earlier cases had a word in front of this name and were held to the same rule, so a part
    // of the company's name is enough to demand release.
    NombreDeEmpresa(QStringLiteral("Nelvaro DE Torvale"));
    TecleaFolioSolicitud(f, kOrdenDirecta);
    EXPECT_EQ(dialogos.Cuenta(solicitudes_pago::textos::kNoLiberada), 1);
    EXPECT_EQ(f->RenglonesMostrados(), 0);
    // Nothing is shown after a refusal, so there is no order to leave and the button stays
    // disabled.
    EXPECT_FALSE(f->btnOTRO->isEnabled());

    // "Otro" with a pending mark and No saves nothing.
    TecleaFolioSolicitud(f, kOrdenDirectaLiberada);
    ASSERT_EQ(f->RenglonesMostrados(), 1);
    f->chkOrdenPagada->click();
    EXPECT_TRUE(f->txtFactura->isEnabled());
    dialogos.respuestas = {Respuesta::No};
    // With the box ticked and not saved, this button asks about saving; a No drops the mark and
    // clears the window.
    f->btnOTRO->click();
    EXPECT_EQ(Marcas(kOrdenDirectaLiberada), 0);
    EXPECT_EQ(f->RenglonesMostrados(), 0);

    // The number and date typed are the mark's.
    TecleaFolioSolicitud(f, kOrdenDirectaLiberada);
    f->chkOrdenPagada->click();
    f->txtFactura->setText(QStringLiteral("4410"));
    // The date lies after the process date of 1 January 2026, so it raises no question and the
    // save goes straight through.
    f->txtFecha->setText(QDate(2026, 3, 14));
    f->btnGRABAR->click();
    ASSERT_EQ(Marcas(kOrdenDirectaLiberada), 1);
    EXPECT_EQ(NuloAFecha(Valor(QStringLiteral("SELECT SPA_Fecha FROM COM_OrdenCompraSolPago WHERE SPA_FolioOC = ?"),
                               {kOrdenDirectaLiberada})),
              QDate(2026, 3, 14));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_Factura FROM COM_OrdenCompraSolPago WHERE SPA_FolioOC = ?"),
                    {kOrdenDirectaLiberada})
                  .toString(),
              QStringLiteral("4410"));
}

// An order whose line does not fit the money type shows no total (told once) and cannot be
// marked: refused with the amount message, the order kept on screen, nothing written.
TEST_P(VentanaSolicitudPagoOC, UnaOrdenSinCifrasNoSeMarca)
{
    Parametros().PAR_CapturaFacturas = false;
    // Quantity and price each fit their column, but 1000 × 99,999,999,999,999 is
    // 99,999,999,999,999,000, beyond the money type.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET ORDC_Cantidad = 1000, ORDC_PrecioUNITARIO = "
                                            "99999999999999 WHERE SMSC_FolioORC = ?"),
                             {kOrdenDirectaLiberada}));
    auto* f = Abre();
    ASSERT_TRUE(f);
    TecleaFolioSolicitud(f, kOrdenDirectaLiberada);
    ASSERT_EQ(f->RenglonesMostrados(), 1);
    // The total stays blank instead of showing a wrong or partial figure, while the line itself is
    // still listed.
    EXPECT_TRUE(f->lblTOTAL->Caption().isEmpty());
    EXPECT_EQ(dialogos.Cuenta(textos_importes::kTotalExcedido), 1);
    // Forgets the message about the total, so the list compared below holds what the save alone
    // has said.
    dialogos.Limpia();
    f->chkOrdenPagada->click();
    f->txtFactura->setText(QStringLiteral("4410"));
    f->txtFecha->setText(QDate(2026, 3, 14));
    f->btnGRABAR->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::kImporteExcedido});
    // A successful save would have cleared the window; the line still shown means that the order
    // was kept.
    EXPECT_EQ(f->RenglonesMostrados(), 1);
    EXPECT_EQ(Marcas(kOrdenDirectaLiberada), 0);
}

}  // namespace

// Tests belong to the fixture they name and are not inherited, so the derived fixture is bound to
// the engines on its own.
PROVEXA_INSTANCIA_MOTORES(VentanaSolicitudPagoOC);

PROVEXA_INSTANCIA_MOTORES(SolicitudPagoOC);

}  // namespace provexa::pruebas::prueba_solicitud_pago_oc
