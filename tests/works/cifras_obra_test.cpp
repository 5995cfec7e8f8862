// The contract figures on both engines: a contract alone, with every kind of change, with paid
// and unpaid payments, a cancelled movement, two contracts on one account, a key stored with
// other blanks; the last-movement dates; the search of contracts.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "base_obras.h"
#include "platform/sql/procedimientos.h"
#include "works/cifras_obra.h"

using namespace provexa;
using namespace provexa::obras;
using namespace provexa::pruebas;

namespace {

// Writes contract rows and their movements through the capture procedure, then checks the sums,
// dates and searches made from them. A contract is the row with interno 0; its changes and
// payments share its folio and carry a higher interno. Each test inserts its rows first and then
// reads through CifrasObra or a procedure on the same connection, so the figures come from stored
// data. Amounts travel as text and are compared as Moneda, which keeps cents and ten-thousandths
// exact.
class CifrasObraPrueba : public PruebaObras {
protected:
    using F = FilaObra;
};

Moneda MonedaCifras(const char* t) { return TextoAMoneda(QString::fromLatin1(t)); }

TEST_P(CifrasObraPrueba, CadaCifraPorCasos)
{
    using F = FilaObra;
    // Builds a movement dated in April 2026. The amount goes to importeMov while importe stays 0,
    // so a movement can reach a total only through its own column.
    const auto fila = [](int folio, int interno, const char* tipo, const char* mov, int dia, const char* orden = "",
                         const char* estatus = "A") {
        F f;
        f.folio = folio;
        f.interno = interno;
        f.tipo = QString::fromLatin1(tipo);
        f.importeMov = QString::fromLatin1(mov);
        f.fechaMov = QDate(2026, 4, dia);
        f.orden = QString::fromLatin1(orden);
        f.estatus = QString::fromLatin1(estatus);
        return f;
    };
    // The expected figures come in two scopes: total and ejercidoContrato belong to folio 1 alone,
    // while contratado and ejercidoContratado gather the contracts that share its account and cost
    // centre.
    struct Caso {
        const char* nombre;
        std::vector<F> movimientos;  // besides contract 1 of 1,000.25
        const char *total, *ejercidoContrato, *contratado, *ejercidoContratado;
        UltimosMovimientos ultimos;
    };
    // A single blank, not an empty text, is what a date without an active movement of its kind
    // comes back as.
    const QString b = QStringLiteral(" ");
    F otro;
    otro.folio = 2;
    otro.importe = QStringLiteral("300.10");
    otro.contrato = QStringLiteral("C-2");
    // These two rows differ from the contract's key by one extra blank in the account, or by 3 in
    // place of 03 in the cost centre. Keys are compared as stored, so neither amount may join
    // contratado.
    F otrosBlancos = otro;
    otrosBlancos.folio = 3;
    otrosBlancos.cuenta = QStringLiteral("5101  01 001");
    F otroCC = otro;
    otroCC.folio = 4;
    otroCC.ccosto = QStringLiteral("01 02 3");
    // In "cambios" only AM moves the total: 1000.25 + 100 = 1100.25, with RD, RA and RR leaving it
    // alone. Its dates come from RA (03/04) and RR (01/04), although AM and RD are dated later. In
    // "pagos" only 40.35 counts as paid, since an order that is empty or blank means unpaid; its
    // date, 05/04, is kept over the unpaid 06/04. Estatus B takes a movement out of sums and dates
    // alike. With two contracts, 1000.25 + 300.10 = 1300.35 for the account, while folio 1 keeps
    // 1000.25.
    const std::vector<Caso> casos = {
        {"solo", {}, "1000.25", "0", "1000.25", "0", {b, b, b, b}},
        {"cambios",
         {fila(1, 1, "AM", "100", 5), fila(1, 2, "RD", "30", 9), fila(1, 3, "RE", "0", 2), fila(1, 4, "RA", "50", 3),
          fila(1, 5, "RR", "20", 1)},
         "1100.25", "0", "1100.25", "0",
         {QStringLiteral("01/04/2026"), QStringLiteral("03/04/2026"), QStringLiteral("01/04/2026"), b}},
        {"pagos",
         {fila(1, 1, "PG", "10", 4, ""), fila(1, 2, "PG", "20.5", 6, "  "), fila(1, 3, "PG", "40.35", 5, "123")},
         "1000.25", "40.35", "1000.25", "40.35", {b, b, b, QStringLiteral("05/04/2026")}},
        {"cancelado",
         {fila(1, 1, "AM", "500", 7, "", "B"), fila(1, 2, "PG", "70", 8, "9", "B")},
         "1000.25", "0", "1000.25", "0", {b, b, b, b}},
        {"dos contratos", {otro, fila(2, 1, "PG", "15", 3, "77")}, "1000.25", "0", "1300.35", "15", {b, b, b, b}},
        {"otras claves", {otrosBlancos, otroCC}, "1000.25", "0", "1000.25", "0", {b, b, b, b}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case writes folio 1 again, so rows left from the case before would be added to its
        // sums.
        Ejecuta(QStringLiteral("DELETE FROM COM_VD_ControldeObra"));
        F contrato;
        contrato.importe = QStringLiteral("1000.25");
        InsertaFilaObra(contrato);
        for (const F& m : c.movimientos) InsertaFilaObra(m);
        CifrasObra cifras(*con);
        EXPECT_EQ(cifras.TotalContrato(1), MonedaCifras(c.total));
        EXPECT_EQ(cifras.EjercidoContrato(1), MonedaCifras(c.ejercidoContrato));
        EXPECT_EQ(cifras.Contratado(QStringLiteral("5101 01 001"), QStringLiteral("01 02 03")), MonedaCifras(c.contratado));
        EXPECT_EQ(cifras.EjercidoContratado(QStringLiteral("5101 01 001"), QStringLiteral("01 02 03")),
                  MonedaCifras(c.ejercidoContratado));
        const auto u = cifras.CargarInformacion(1);
        ASSERT_TRUE(u);
        EXPECT_EQ(u->reprogramacion, c.ultimos.reprogramacion);
        EXPECT_EQ(u->ampliacion, c.ultimos.ampliacion);
        EXPECT_EQ(u->reduccion, c.ultimos.reduccion);
        EXPECT_EQ(u->estimacion, c.ultimos.estimacion);
    }
}

// A contract whose rows sum past the money type has no total (the reason left on the
// connection for the failure path to tell), never a total of 0.
TEST_P(CifrasObraPrueba, SumaQueExcedeElTipoNoEsCero)
{
    F contrato;
    contrato.importe = QStringLiteral("99999999999999");
    InsertaFilaObra(contrato);
    // Ten amounts of 99,999,999,999,999 make 999,999,999,999,990. In ten-thousandths that is about
    // 9.99e18, beyond the 9.22e18 that a signed 64-bit integer holds.
    for (int i = 1; i <= 9; ++i) {
        F f;
        f.interno = i;
        f.tipo = QStringLiteral("AM");
        f.importeMov = QStringLiteral("99999999999999");
        f.fechaMov = QDate(2026, 4, i);
        InsertaFilaObra(f);
    }
    CifrasObra cifras(*con);
    // Cleared so that the first error read below can only come from TotalContrato, not from the
    // inserts.
    con->LimpiaErrores();
    EXPECT_FALSE(cifras.TotalContrato(1));
    ASSERT_FALSE(con->Errors().isEmpty());
    EXPECT_EQ(con->Errors().first().descripcion, kCifraObraExcedida);
    // One amendment fewer fits.
    Ejecuta(QStringLiteral("DELETE FROM COM_VD_ControldeObra WHERE OBR_FolioInterno = 9"));
    // Nine amounts make 899,999,999,999,991, or 8,999,999,999,999,910,000 ten-thousandths, which
    // is still under the limit.
    EXPECT_EQ(cifras.TotalContrato(1), Moneda::DeDiezmilesimos(8999999999999910000));
}

TEST_P(CifrasObraPrueba, LasSeisCifrasYElPresupuestoContable)
{
    F contrato;
    contrato.importe = QStringLiteral("1000.25");
    InsertaFilaObra(contrato);
    F pago;
    pago.interno = 1;
    pago.tipo = QStringLiteral("PG");
    pago.importeMov = QStringLiteral("200.10");
    pago.orden = QStringLiteral("55");
    InsertaFilaObra(pago);
    // What the contract still commits, as its saves leave it in the committed store.
    ComprometeObraDePrueba("800.15");
    // The contract's cost centre ends in a blank as a window may pass it.
    const auto f = CifrasObra(*con).Figuras(QStringLiteral("5101 01 001"), QStringLiteral("01 02 03 "), 1,
                                            MonedaCifras("1000.25"), [](const QString& cuenta, const QString& cc) {
                                                // The budget source must receive the key without the
                                                // trailing blank, or its lookup would miss the
                                                // stored cost centre.
                                                EXPECT_EQ(cc, QStringLiteral("01 02 03"));
                                                return std::optional<Moneda>(TextoAMoneda(QStringLiteral("5000.30")));
                                            });
    ASSERT_TRUE(f);
    EXPECT_EQ(f->presupuestado, MonedaCifras("5000.30"));
    EXPECT_EQ(f->ejercido, MonedaCifras("200.10"));
    EXPECT_EQ(f->contratado, MonedaCifras("1000.25"));
    // 5000.30 less the 200.10 paid and the 800.15 still committed; together those two are the
    // 1000.25 contracted.
    EXPECT_EQ(f->disponible, MonedaCifras("4000.05"));
    EXPECT_EQ(f->ejercidoContrato, MonedaCifras("200.10"));
    EXPECT_EQ(f->saldo, MonedaCifras("800.15"));
    EXPECT_EQ(TextoCifra(MonedaCifras("1234567.5")), QStringLiteral("1,234,567.50"));

    // By default the authorised budget of month 0 comes from the accounting database (month 12
    // alone: 500 of the account's P row).
    Parametros().EMP_PttosValidarSoloCuenta = true;
    ContextoSesion ctx;
    ctx.AbreContable();
    const auto contable = CifrasObra(*con).Figuras(QStringLiteral("5101 01 001"), QString(), 1, Moneda(),
                                                   PresupuestadoContable(ctx.contable));
    ASSERT_TRUE(contable);
    EXPECT_EQ(contable->presupuestado, MonedaCifras("500"));
    // The contract row is stored under 01 02 03 and this call passes no cost centre, so nothing
    // matches and the sum is zero rather than a failure.
    EXPECT_EQ(contable->contratado, Moneda());
}

TEST_P(CifrasObraPrueba, BusquedaDeContratosDeCualquierEstatus)
{
    // The folios have gaps, so moving by one from a folio would not pass for a search of the
    // neighbouring contract.
    for (int folio : {3, 5, 9}) {
        F f;
        f.folio = folio;
        f.contrato = QStringLiteral("C-%1").arg(folio);
        f.estatus = folio == 5 ? QStringLiteral("B") : QStringLiteral("A");
        InsertaFilaObra(f);
    }
    F mov;
    mov.folio = 9;
    mov.interno = 1;
    mov.tipo = QStringLiteral("PG");
    InsertaFilaObra(mov);
    // Gives the folio found, or 0 when the search ends without a row.
    const auto busca = [this](QVariantList v) -> int {
        const auto rs = sql::EjecutaProcedimiento(*con, QStringLiteral("COM_VD_BusquedaObra"), v);
        EXPECT_TRUE(rs);
        return rs && !rs->EOF_() ? rs->Campo(QStringLiteral("OBR_Folio")).toInt() : 0;
    };
    // The first argument picks the move: 1 the first contract, 4 the last, 2 the one before the
    // given folio, 3 the one after it. From 9 back and from 3 forward both reach 5, although it is
    // cancelled; past either end there is no row.
    EXPECT_EQ(busca({1}), 3);
    EXPECT_EQ(busca({4}), 9);
    EXPECT_EQ(busca({2, 9}), 5);
    EXPECT_EQ(busca({3, 3}), 5);
    EXPECT_EQ(busca({3, 9}), 0);
    EXPECT_EQ(busca({2, 3}), 0);
    EXPECT_EQ(busca({3, 100}), 0);
}

TEST_P(CifrasObraPrueba, LaCapturaGuardaSusColumnasYRechazaImportesQueNoCaben)
{
    F f;
    // Four decimals, to show that the amount is stored without rounding to cents.
    f.importe = QStringLiteral("1234.5678");
    InsertaFilaObra(f);
    const auto rs = con->Ejecuta(QStringLiteral("SELECT OBR_Estatus, OBR_TipoObra, OBR_FechaMov, OBR_Importe, OBR_Cuenta, "
                                                "OBR_Contratista, VersionFila FROM COM_VD_ControldeObra"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("OBR_Estatus"))), QStringLiteral("A"));
    EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("OBR_TipoObra"))), QStringLiteral("ALTA"));
    EXPECT_EQ(NuloAFecha(rs->Campo(QStringLiteral("OBR_FechaMov"))), QDate(2026, 3, 1));
    EXPECT_EQ(TextoAMoneda(NuloATexto(rs->Campo(QStringLiteral("OBR_Importe")))), MonedaCifras("1234.5678"));
    EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("OBR_Cuenta"))), QStringLiteral("5101 01 001"));
    EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("OBR_Contratista"))), QStringLiteral("CONSTRUCTORA DEL VALLE"));
    EXPECT_GT(rs->Campo(QStringLiteral("VersionFila")).toLongLong(), 1);

    QVariantList v;
    for (int i = 0; i < 35; ++i) v << QStringLiteral(" ");
    v[0] = 2;
    // One more than 99,999,999,999,999, which the overflow test stores. The capture must refuse
    // it, and the 1e30 below, without leaving a row.
    v[22] = QStringLiteral("100000000000000");
    v[32] = QStringLiteral("ALTA");
    EXPECT_FALSE(sql::EjecutaProcedimiento(*con, QStringLiteral("COM_VD_SPCapturaControldeObra"), v));
    v[22] = QStringLiteral("1e30");
    EXPECT_FALSE(sql::EjecutaProcedimiento(*con, QStringLiteral("COM_VD_SPCapturaControldeObra"), v));
    EXPECT_EQ(CuentaFilasObra(QStringLiteral("COM_VD_ControldeObra")), 1);
}

// A TEST_P suite runs only when it is instantiated; this line gives it the engines.
PROVEXA_INSTANCIA_MOTORES(CifrasObraPrueba);

}  // namespace
