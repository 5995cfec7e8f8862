// Journal-entry numbers over the two journal tables, and the bank accounts' cheque and transfer
// counters, also taken by two workstations at once.
#include <gtest/gtest.h>

#include <optional>

#include <QSet>
#include <functional>
#include <utility>
#include <vector>
#include <thread>

#include "base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/polizas_bancos.h"
#include "platform/sql/transaccion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Runs the journal-number and bank-folio functions against a real test database and then checks
// both what they return and what they leave in the tables. Rows go in through Poliza, and Contador
// reads the BANCOS counters with plain SQL, so a wrong write cannot be hidden by the function that
// made it. The tests start from one BANCOS row with FOLIO 150 and FOLIOT 20. Reading a folio,
// advancing a number the caller holds, and taking a folio in one step are tested apart, then
// together over separate connections.
class PolizasYBancos : public PruebaContable {
protected:
    // The table name is spliced into the text because SQL cannot bind an identifier; the values
    // are bound. PMES is derived from the date, so the month column and PFEC cannot disagree.
    void Poliza(const QString& tabla, const QString& tipo, int numero, const QDate& fecha)
    {
        EjecutaContable(QStringLiteral("INSERT INTO %1 (PTPOL, PNPOL, PFEC, PMES, PCNC2) VALUES (?, ?, ?, ?, 1)").arg(tabla),
                        {tipo, numero, fecha, fecha.month()});
    }
    long Contador(const QString& columna)
    {
        return ValorContable(QStringLiteral("SELECT %1 FROM BANCOS WHERE CUENTA = '1102 01 001'").arg(columna)).toLongLong();
    }
    const QString kBanco = QStringLiteral("1102 01 001");
};

TEST_P(PolizasYBancos, SiguienteNumeroSobreLasDosTablas)
{
    const QDate marzo(2024, 3, 15);
    const AlcanceContable alcance;
    // With both tables empty the first number is 1.
    EXPECT_EQ(SiguienteNumeroPoliza(gConexionContable, QStringLiteral("D"), marzo), 1);
    for (int n = 1; n <= 7; ++n) Poliza(QStringLiteral("[Polizas Diario]"), QStringLiteral("D"), n, QDate(2024, 3, n));
    EXPECT_EQ(SiguienteNumeroPoliza(gConexionContable, QStringLiteral("D"), marzo), 8);
    // The fiscal year's table now reaches 12 while the daily one stays at 7. The answer is the
    // larger maximum plus one, 13, and not a continuation of the first table (8) or a count of
    // both (20).
    for (int n = 1; n <= 12; ++n)
        Poliza(QStringLiteral("[Polizas Ejercicio]"), QStringLiteral("D"), n, QDate(2024, 3, 1 + n));
    EXPECT_EQ(SiguienteNumeroPoliza(gConexionContable, QStringLiteral("D"), marzo), 13);
    // Other types and other months play no part; the same month of another year does.
    Poliza(QStringLiteral("[Polizas Diario]"), QStringLiteral("E"), 40, QDate(2024, 3, 2));
    // Each of these two rows would show up if its filter were missing: ignoring the type would
    // give 41, ignoring the month 51.
    Poliza(QStringLiteral("[Polizas Diario]"), QStringLiteral("D"), 50, QDate(2024, 4, 2));
    EXPECT_EQ(SiguienteNumeroPoliza(gConexionContable, QStringLiteral("D"), marzo), 13);
    // Only the month is compared, so number 20 from March 2023 lifts the next one for March 2024
    // to 21. In the same way the E row of March 2024 gives 41 when asked for March 2025.
    Poliza(QStringLiteral("[Polizas Ejercicio]"), QStringLiteral("D"), 20, QDate(2023, 3, 31));
    EXPECT_EQ(SiguienteNumeroPoliza(gConexionContable, QStringLiteral("D"), marzo), 21);
    EXPECT_EQ(SiguienteNumeroPoliza(gConexionContable, QStringLiteral("E"), QDate(2025, 3, 1)), 41);
    EXPECT_EQ(SiguienteNumeroPoliza(gConexionContable, QStringLiteral("I"), marzo), 1);
    // The connection it was handed is left open.
    EXPECT_TRUE(ConexionContableAbierta());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(PolizasYBancos, ExistePolizaEnElEjercicio)
{
    // Held in an optional so that the test can end the context early and look at the connection
    // afterwards. ctx refers into it and must not be used after the reset.
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    Poliza(QStringLiteral("[Polizas Ejercicio]"), QStringLiteral("E"), 12, QDate(2024, 5, 20));
    // Stored with a time of 10:30, yet the look-up below finds it by its date alone.
    EjecutaContable(QStringLiteral("INSERT INTO [Polizas Ejercicio] (PTPOL, PNPOL, PFEC) VALUES (?, ?, ?)"),
                    {QStringLiteral("E"), 13, QDateTime(QDate(2024, 5, 21), QTime(10, 30))});
    EXPECT_TRUE(ExistePolizaEjercicio(ctx.contable, 12, QStringLiteral("E"), QDate(2024, 5, 20)));
    EXPECT_TRUE(ExistePolizaEjercicio(ctx.contable, 13, QStringLiteral("E"), QDate(2024, 5, 21)));
    // Number, type and date must all match the same row: on the 21st there is an E entry, but it
    // is number 13.
    EXPECT_FALSE(ExistePolizaEjercicio(ctx.contable, 12, QStringLiteral("E"), QDate(2024, 5, 21)));
    EXPECT_FALSE(ExistePolizaEjercicio(ctx.contable, 12, QStringLiteral("D"), QDate(2024, 5, 20)));
    EXPECT_FALSE(ExistePolizaEjercicio(ctx.contable, 11, QStringLiteral("E"), QDate(2024, 5, 20)));
    // Only the fiscal year's table counts.
    Poliza(QStringLiteral("[Polizas Diario]"), QStringLiteral("E"), 14, QDate(2024, 5, 20));
    EXPECT_FALSE(ExistePolizaEjercicio(ctx.contable, 14, QStringLiteral("E"), QDate(2024, 5, 20)));
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());
}

TEST_P(PolizasYBancos, FoliosDeChequeYTransferencia)
{
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    // The third argument picks the counter: false reads FOLIO, true reads FOLIOT. Reading does not
    // advance either one, and an account with no row in BANCOS reads as 1.
    EXPECT_EQ(ObtenFolioBanco(ctx.contable, kBanco, false), 150);
    EXPECT_EQ(ObtenFolioBanco(ctx.contable, kBanco, true), 20);
    EXPECT_EQ(ObtenFolioBanco(ctx.contable, QStringLiteral("1102 01 009"), false), 1);

    long numero = 150;
    // The number is passed by reference and comes back one higher, and that same value is what the
    // counter stores: 150 becomes 151 in both places. The transfer counter stays at 20.
    ActualizaFolioBanco(ctx.contable, kBanco, numero, false);
    EXPECT_EQ(numero, 151);
    EXPECT_EQ(Contador(QStringLiteral("FOLIO")), 151);
    EXPECT_EQ(Contador(QStringLiteral("FOLIOT")), 20);
    numero = 20;
    ActualizaFolioBanco(ctx.contable, kBanco, numero, true);
    EXPECT_EQ(Contador(QStringLiteral("FOLIOT")), 21);

    // A counter already past the number is never moved back.
    numero = 100;
    // The caller's number still advances, from 100 to 101, but FOLIO keeps 151. Storing 101 would
    // hand out folios 101 to 150 a second time.
    ActualizaFolioBanco(ctx.contable, kBanco, numero, false);
    EXPECT_EQ(numero, 101);
    EXPECT_EQ(Contador(QStringLiteral("FOLIO")), 151);

    // A bank account without row changes nothing.
    numero = 5;
    // The number goes from 5 to 6 even so; the row count shows that no bank row was created along
    // the way.
    ActualizaFolioBanco(ctx.contable, QStringLiteral("1102 01 009"), numero, false);
    EXPECT_EQ(numero, 6);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM BANCOS")).toInt(), 1);
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(PolizasYBancos, TomaFolioBancoAvanzaElContador)
{
    const AlcanceContable alcance;
    // Returns the folio to use and leaves the next one stored, so two calls give 150 and 151 and
    // the counter ends at 152. The transfer counter moves separately, from 20 to 21.
    EXPECT_EQ(TomaFolioBanco(gConexionContable, kBanco, false), 150);
    EXPECT_EQ(TomaFolioBanco(gConexionContable, kBanco, false), 151);
    EXPECT_EQ(TomaFolioBanco(gConexionContable, kBanco, true), 20);
    EXPECT_EQ(Contador(QStringLiteral("FOLIO")), 152);
    EXPECT_EQ(Contador(QStringLiteral("FOLIOT")), 21);
    EXPECT_EQ(TomaFolioBanco(gConexionContable, QStringLiteral("1102 01 009"), false), 1);
    EXPECT_TRUE(ConexionContableAbierta());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// Handed the connection inside the caller's transaction (as the journal writer holds it), the
// look-ups neither close nor reopen it: the caller's row is committed with what they took.
TEST_P(PolizasYBancos, LasConsultasNoCortanLaTransaccionDelLlamador)
{
    const std::vector<std::pair<const char*, std::function<long()>>> consultas{
        {"numero de poliza", [] { return SiguienteNumeroPoliza(gConexionContable, QStringLiteral("D"), QDate(2024, 3, 1)); }},
        {"folio de banco", [this] { return TomaFolioBanco(gConexionContable, kBanco, false); }},
    };
    int numero = 0;
    for (const auto& [nombre, consulta] : consultas) {
        SCOPED_TRACE(nombre);
        AbreConexionContable();
        ASSERT_TRUE(ConexionContableAbierta());
        {
            // The inner block ends before the connection is closed, so the transaction object is
            // destroyed while its connection is still open.
            sql::Transaccion t(*gConexionContable);
            ASSERT_TRUE(t);
            // A different number per case, so the count further down can only find the row
            // inserted in this round.
            ++numero;
            ASSERT_EQ(gConexionContable->EjecutaCambio(
                          QStringLiteral("INSERT INTO [Polizas Diario] (PTPOL, PNPOL, PFEC, PMES, PCNC2) VALUES ('E', ?, ?, 3, 1)"),
                          {numero, QDate(2024, 3, 1).startOfDay()}),
                      1);
            // Any positive number will do here; what matters is that the connection and the
            // transaction survive the call.
            EXPECT_GT(consulta(), 0);
            EXPECT_TRUE(ConexionContableAbierta());
            EXPECT_TRUE(t.Confirma());
        }
        CierraConexionContable();
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PTPOL = 'E' AND PNPOL = ?"),
                                {numero})
                      .toInt(),
                  1);
    }
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(PolizasYBancos, DosEstacionesQueLeyeronElMismoFolioTomanNumerosDistintos)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    // Both workstations show 150; each takes its number at save time.
    EXPECT_EQ(ObtenFolioBanco(ctx.contable, kBanco, false), 150);
    auto otra = AbreContable();
    ASSERT_TRUE(otra);
    // The second connection takes 150 first. The first one, although it was shown 150, must then
    // receive 151, which proves that the number is read again when taken and not carried over from
    // the earlier look.
    EXPECT_EQ(TomaFolioBancoEn(*otra, kBanco, false), 150);
    const AlcanceContable alcance;
    EXPECT_EQ(TomaFolioBanco(alcance.contable(), kBanco, false), 151);
    EXPECT_EQ(Contador(QStringLiteral("FOLIO")), 152);
}

TEST_P(PolizasYBancos, DosConexionesALaVezObtienenFoliosDistintos)
{
    constexpr int kPorEstacion = 40;
    std::vector<long> tomados[2];
    std::thread estaciones[2];
    for (int e = 0; e < 2; ++e) {
        // The index is captured by value because the loop changes it while the thread runs.
        // Everything else is captured by reference and outlives the threads, which are joined
        // below. Each thread fills its own vector, so no lock is needed.
        estaciones[e] = std::thread([&, e] {
            // Each workstation has its own connection, made and used on its own thread.
            auto c = std::make_shared<sql::Conexion>(datosContable);
            if (!c->Abre()) return;
            for (int i = 0; i < kPorEstacion; ++i) {
                const long folio = TomaFolioBancoEn(*c, kBanco, true);
                // A 0 ends the loop early; the missing folios then show up in the size check after
                // the join.
                if (folio == 0) break;
                tomados[e].push_back(folio);
            }
        });
    }
    for (auto& t : estaciones) t.join();
    QSet<long> todos;
    for (const auto& l : tomados) {
        EXPECT_EQ(int(l.size()), kPorEstacion);
        for (long f : l) todos.insert(f);
    }
    // The set drops repeats, so 80 distinct values between 20 and 99 mean no folio was given twice
    // and none was skipped. The counter must then stand at 100.
    EXPECT_EQ(todos.size(), 2 * kPorEstacion);
    EXPECT_EQ(*std::min_element(todos.begin(), todos.end()), 20);
    EXPECT_EQ(*std::max_element(todos.begin(), todos.end()), 20 + 2 * kPorEstacion - 1);
    EXPECT_EQ(Contador(QStringLiteral("FOLIOT")), 20 + 2 * kPorEstacion);
}

PROVEXA_INSTANCIA_MOTORES(PolizasYBancos);

}  // namespace
