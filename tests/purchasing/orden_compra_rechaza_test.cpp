// An order handed to its transaction by any caller is refused, with the order windows' own
// message and nothing written, for what those windows refuse in its lines: a quantity above the
// quoted one, an ordered line without a price, no prices at all, a brand past its column, a
// delivery time past 999 days and amounts past what a column holds.

#include <gtest/gtest.h>

#include "budget/procedimientos_presupuesto.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "purchasing/base_cuadro.h"
#include "purchasing/carga_solicitud_orden.h"
#include "purchasing/generacion_orden.h"
#include "purchasing/orden_compra.h"
#include "purchasing/totales_orden.h"
#include "requests/procedimientos_reorden.h"
#include "requests/reglas_renglones.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace ordr = provexa::compras::orden;

namespace {

// Quotation 57-1-1 of request 10 (three lines of 2 units at 101, 102 and 103), the budget
// plentiful.
class OrdenCompraRechaza : public PruebaCuadro {
protected:
    // Raises the fixture on top of the base one. A skip or a fatal failure in the base only leaves
    // that function, so it has to be tested here before the database is touched.
    void SetUp() override
    {
        PruebaCuadro::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosPresupuesto();
        RegistraProcedimientosReorden();
        gSegmentosProducto = {};
        gSegmentosProducto[1] = QStringLiteral("XXXXXXXXXX");
        Cotizada(1, 1, true, 100);
        // The request asks for 10 units while the quotation has 2 in each line. A quantity of 2.5
        // is thus within the request, and its refusal can only come from the quoted quantity.
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialD SET SMSD_Cantidad = 10"));
    }
    // Empties the global segments before the base closes, so that the tests that follow in the
    // same process do not find the mask set here.
    void TearDown() override
    {
        gSegmentosProducto = {};
        PruebaCuadro::TearDown();
    }

    // Stands in for the budget figures with 1,000,000 assigned to whatever account is asked for.
    // The order of the test is of a few hundred, so the budget does not stop it. Asignado does the
    // same for the other query.
    static std::optional<CifrasContables> Cifras(int, const QString&, const QString&)
    {
        CifrasContables c;
        c.hayPresupuesto = c.hayNaturaleza = true;
        c.asignado = Moneda::DeDoble(1000000);
        return c;
    }
    static std::optional<Moneda> Asignado(const QString&, const QString&) { return Moneda::DeDoble(1000000); }

    ordr::OrdenCompraCargada Cargada()
    {
        ordr::OrdenCompraCargada c;
        ordr::ConfiguracionOrden cfg;
        cfg.segmentos[1] = QStringLiteral("XXXXXXXXXX");
        EXPECT_EQ(ordr::CargaCotizacion(con, nullptr, {57, 1, 1}, cfg, QDate(2026, 12, 15), c), ordr::ResultadoCarga::Cargada);
        return c;
    }

    // Issues an order with the lines of the test in place of the loaded ones, together with the
    // version read when the quotation was loaded. The total is added up from the lines' own
    // totals, not recalculated, so that an altered figure reaches the transaction as it is. Where
    // a sum does not fit the money type, the total reached before it is kept.
    ordr::ResultadoGeneracion Genera(const ordr::OrdenCompraCargada& c, const std::vector<ordr::RenglonOrden>& renglones)
    {
        ordr::DatosAdicionalesOrden d;
        d.folio = 5;
        d.fecha = QDate(2026, 12, 15);
        ordr::OrdenAGenerar o = ordr::OrdenDeCotizacion(c, Moneda(), 1, 2, d, QDateTime(QDate(2026, 12, 15), QTime(9, 41)));
        o.renglones = renglones;
        for (const ordr::RenglonOrden& r : renglones) o.total = Moneda::Suma(o.total, r.total).value_or(o.total);
        ordr::OrigenCotizacion origen({57, 1, 1}, c.versionCotizacion);
        return ordr::GeneraOrdenCompra(ContextoSesion(), *con, origen, o, Cifras, Asignado);
    }

    // Gives the count as text and a dash when the query fails, so that a failed query is not taken
    // for an empty table. The table name is joined to the SQL as it is and must come from a
    // literal.
    std::string Filas(const char* tabla)
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla));
        return rs && !rs->EOF_() ? NuloATexto(rs->Campo(0)).toStdString() : "-";
    }
};

// Each case spoils one thing in a valid order and expects the message of that check. The changes
// are made after the totals are calculated, so a line may carry figures that no longer agree with
// its quantity or price.
TEST_P(OrdenCompraRechaza, LoQueLaVentanaRehusaEnLosRenglonesNoSeEscribe)
{
    struct Caso {
        const char* nombre;
        std::function<void(std::vector<ordr::RenglonOrden>&)> cambio;
        QString mensaje;
    };
    // Fits the money type, which reaches some 922 trillion, but not the column. Three lines of it
    // make 600 trillion, still within the type, so the refusal is the column's and not an overflow
    // in Genera. It is also above the assigned budget, and the message expected is still that of
    // the amount.
    const Moneda grande = TextoAMoneda(QStringLiteral("200000000000000"));
    const Caso casos[] = {
        {"cantidad mayor a la cotizada", [](auto& r) { r[0].cantidad = MonCuadro("2.5"); },
         ordr::textos::kCantidadMayor + QStringLiteral("2")},
        {"renglon pedido sin precio", [](auto& r) { r[1].precio = Moneda(); }, ordr::textos::kPrecioCero},
        {"ningun precio",
         [](auto& r) {
             // With every price at 0 the answer is that there are no prices, not the one for a
             // single line without price of the case before.
             for (auto& x : r) x.precio = x.importe = x.total = Moneda();
         },
         ordr::textos::kSinPrecios},
        {"marca de 11 caracteres", [](auto& r) { r[2].marca = QStringLiteral("ABCDEFGHIJK"); }, ordr::textos::kMarcaLarga},
        {"tiempo de entrega de 1000 dias", [](auto& r) { r[0].tiempoEntrega = 1000; }, ordr::textos::kTiempoLargo},
        {"importe fuera de la columna", [grande](auto& r) { r[0].importe = r[0].total = grande; },
         solicitudes::textos::kImporteExcedido},
        {"total fuera de la columna",
         [grande](auto& r) {
             // Only the totals are changed here and the amounts stay in range, which shows that
             // the total is checked by itself.
             for (auto& x : r) x.total = grande;
         },
         solicitudes::textos::kImporteExcedido},
    };
    const ordr::OrdenCompraCargada c = Cargada();
    std::vector<ordr::RenglonOrden> base = c.renglones;
    ordr::CalculaTotales(base, 2);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // A fresh copy for each case, as cambio alters the lines it receives.
        std::vector<ordr::RenglonOrden> r = base;
        k.cambio(r);
        const ordr::ResultadoGeneracion g = Genera(c, r);
        EXPECT_EQ(g.fin, ordr::FinGeneracion::Invalida);
        EXPECT_EQ(g.mensaje.toStdString(), k.mensaje.toStdString());
        EXPECT_EQ(g.folio, 0);
        // The cases share one database, so a row left by a refused order would also show in those
        // that follow.
        for (const char* t : {"COM_OrdenCOMPRA", "COM_OrdenCOMPRAD", "COM_PresupuestoComprometido"}) EXPECT_EQ(Filas(t), "0") << t;
    }
    // A line not ordered is not looked at; the rest of the order goes on.
    base[0].cantidad = Moneda();
    // Price 0 and a brand of 11 characters would each be refused in an ordered line. With the
    // quantity at 0 neither counts, the line is not written, and the detail ends with 2 rows for 3
    // lines.
    base[0].precio = Moneda();
    base[0].marca = QStringLiteral("ABCDEFGHIJK");
    const ordr::ResultadoGeneracion g = Genera(c, base);
    EXPECT_EQ(g.fin, ordr::FinGeneracion::Generada) << g.mensaje.toStdString();
    EXPECT_EQ(Filas("COM_OrdenCOMPRAD"), "2");
}

}  // namespace

// GoogleTest runs a TEST_P only through an instantiation, so without this line the suite would not
// run.
PROVEXA_INSTANCIA_MOTORES(OrdenCompraRechaza);
