// Stored amounts read back digit for digit through every way the program reads rows: the
// recordset of a statement, the row-by-row readers and PostgreSQL's typed rows.

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <cmath>
#include <limits>
#include <vector>

#include "core/moneda_bd.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "platform/sql/recorre_filas.h"
#include "platform/sql/textos_postgres.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

struct ImporteGuardado {
    const char* texto;
    int64_t diezmilesimos;
    // SQLite keeps a NUMERIC as a double, which holds 15 significant digits.
    bool cabeEnDoble;
};

const ImporteGuardado kImportes[] = {
    {"0.0001", 1, true},
    {"-0.0001", -1, true},
    {"1234567890.12", 12345678901200, true},
    {"68433090.25", 684330902500, true},
    {"-12.5", -125000, true},
    {"12345678901234.5678", 123456789012345678, false},
    {"12345678901234.56", 123456789012345600, false},
    {"-12345678901234.5678", -123456789012345678, false},
    {"99999999999999.9999", 999999999999999999, false},
    {"-99999999999999.9999", -999999999999999999, false},
};

class ImportesExactos : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        Ejecuta(QStringLiteral("CREATE TABLE GEN_Importe (IMP_Clave INT PRIMARY KEY, IMP_Importe NUMERIC(18,4))"));
        for (int i = 0; i < int(std::size(kImportes)); ++i)
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Importe VALUES (?, ?)"),
                                         {i, QString::fromLatin1(kImportes[i].texto)}),
                      1);
    }
    bool Exacto(const ImporteGuardado& c) const { return EsPostgres() || c.cabeEnDoble; }
    static QString Consulta() { return QStringLiteral("SELECT IMP_Clave, IMP_Importe FROM GEN_Importe ORDER BY IMP_Clave"); }
    // Each amount read (in key order) against what was stored.
    void Compara(const std::vector<Moneda>& leidos, const char* via)
    {
        SCOPED_TRACE(via);
        ASSERT_EQ(leidos.size(), std::size(kImportes));
        for (size_t i = 0; i < leidos.size(); ++i) {
            if (!Exacto(kImportes[i])) continue;
            EXPECT_EQ(leidos[i].Diezmilesimos(), kImportes[i].diezmilesimos) << kImportes[i].texto;
        }
    }
};

TEST_P(ImportesExactos, CadaCaminoDeLecturaDevuelveElImporteGuardado)
{
    std::vector<Moneda> leidos;
    const auto rs = con->Ejecuta(Consulta());
    ASSERT_TRUE(rs);
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) leidos.push_back(QuitaComasMoneda(rs->Campo(QStringLiteral("IMP_Importe"))));
    Compara(leidos, "recordset");

    leidos.clear();
    ASSERT_TRUE(sql::RecorreFilas(*con, Consulta(), {},
                                  [&](const QStringList&, const QVariantList& f) { leidos.push_back(QuitaComasMoneda(f[1])); }));
    Compara(leidos, "RecorreFilas");

    leidos.clear();
    ASSERT_TRUE(sql::RecorreFilasExactas(*con, Consulta(), {},
                                         [&](const QStringList&, const QVariantList& f) { leidos.push_back(QuitaComasMoneda(f[1])); }));
    Compara(leidos, "RecorreFilasExactas");

    // A sum the engine works out comes back exact as well.
    const auto suma = con->Ejecuta(QStringLiteral("SELECT SUM(IMP_Importe) AS s FROM GEN_Importe WHERE IMP_Clave IN (5, 6)"));
    ASSERT_TRUE(suma);
    if (EsPostgres()) {
        EXPECT_EQ(QuitaComasMoneda(suma->Campo(0)).Diezmilesimos(), 246913578024691278);
    }

    if (!EsPostgres()) return;
    leidos.clear();
    ASSERT_EQ(sql::RecorreFilasPostgres(*con, Consulta(), {},
                                        [&](const sql::FilaPostgres& f) { leidos.push_back(QuitaComasMoneda(f.Valor(1))); }),
              sql::FinRecorrido::Leido);
    Compara(leidos, "RecorreFilasPostgres");

    leidos.clear();
    sql::TextosPostgres t(*con, Consulta(), {});
    ASSERT_EQ(t.Estado(), sql::TextosPostgres::Fin::Leida);
    for (int f = 0; f < t.Filas(); ++f) leidos.push_back(QuitaComasMoneda(t.Valor(f, 1)));
    Compara(leidos, "TextosPostgres");
}

// What ValorMoneda writes, LeeMoneda reads back to the ten-thousandth, on either engine: signs,
// half cents, 12 to 14 whole digits. A double (SQLite) holds 14 whole digits with their cents
// below 2^46 (70,368,744,177,664): beyond that, or with four decimals, only PostgreSQL keeps
// every digit.
TEST_P(ImportesExactos, LeeMonedaDevuelveLoQueValorMonedaGuardo)
{
    const struct {
        const char* texto;
        bool cabeEnDoble;
    } casos[] = {
        {"-0.0001", true},
        {"0.005", true},
        {"-0.005", true},
        {"178.905", true},
        {"-178.9049", true},
        {"999999999.9999", true},
        {"123456789012.3456", true},
        {"-987654321098.7654", true},
        {"66666666666666", true},
        {"-66666666666666", true},
        {"66666666666666.25", true},
        {"12345678901234.56", true},
        {"-12345678901234.57", true},
        {"70368744177663.99", true},
        {"99999999999999.99", false},
        {"12345678901234.5678", false},
        {"-99999999999999.9999", false},
    };
    Ejecuta(QStringLiteral("DELETE FROM GEN_Importe"));
    for (int i = 0; i < int(std::size(casos)); ++i)
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Importe VALUES (?, ?)"),
                                     {i, ValorMoneda(TextoAMoneda(QString::fromLatin1(casos[i].texto)), con->motor())}),
                  1);
    std::vector<Moneda> recordset, filas;
    const auto rs = con->Ejecuta(Consulta());
    ASSERT_TRUE(rs);
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) recordset.push_back(LeeMoneda(rs->Campo(1)));
    ASSERT_TRUE(sql::RecorreFilas(*con, Consulta(), {},
                                  [&](const QStringList&, const QVariantList& f) { filas.push_back(LeeMoneda(f[1])); }));
    ASSERT_EQ(recordset.size(), std::size(casos));
    ASSERT_EQ(filas.size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        if (!EsPostgres() && !casos[i].cabeEnDoble) continue;
        const QString esperado = TextoAMoneda(QString::fromLatin1(casos[i].texto)).Texto();
        EXPECT_EQ(recordset[i].Texto(), esperado) << casos[i].texto;
        EXPECT_EQ(filas[i].Texto(), esperado) << casos[i].texto;
    }
}

// A double the engine gives, as the amount it stands for: a stored amount exactly, and a product
// or sum the engine made in floating point as its decimal figure rounded once (3.5 × 51.1157 is
// 178.90495 on PostgreSQL, 178.90494999999998 on SQLite: 178.9050 both).
TEST(MonedaDeReal, ElImporteQueElDobleRepresenta)
{
    const struct {
        double valor;
        int64_t diezmilesimos;
    } casos[] = {
        {3.5 * 51.1157, 1789050},
        {178.90495, 1789050},
        {0.1 + 0.2, 3000},
        {-0.00005, 0},
        {0.00015, 2},
        {1e-9, 0},
        {66666666666666.0, 666666666666660000},
        {-12345678901234.56, -123456789012345600},
        {922337203685477.0, 9223372036854770000},
    };
    for (const auto& c : casos) {
        const std::optional<Moneda> m = MonedaDeReal(c.valor);
        ASSERT_TRUE(m) << c.valor;
        EXPECT_EQ(m->Diezmilesimos(), c.diezmilesimos) << c.valor;
    }
    for (double fuera : {922337203685478.0, -1e15, 1e300, std::numeric_limits<double>::quiet_NaN(), HUGE_VAL})
        EXPECT_FALSE(MonedaDeReal(fuera)) << fuera;
    EXPECT_EQ(LeeMoneda(QVariant(1e300)), Moneda());
}

// An amount read from a row is the same whether the engine gives it as a number, a whole
// number, a typed Null or text, and the largest the columns hold keeps its last digit.
TEST(LeeMoneda, NumerosYTextosDanElMismoImporte)
{
    const struct {
        QVariant valor;
        int64_t diezmilesimos;
    } casos[] = {
        {QVariant(12.25), 122500},
        {QVariant(QStringLiteral("12.25")), 122500},
        {QVariant(qlonglong(7)), 70000},
        {QVariant(42), 420000},
        {QVariant(QMetaType(QMetaType::Double)), 0},
        {QVariant(), 0},
        {QVariant(QStringLiteral("1234.5678")), 12345678},
        {QVariant(99999999999.9999), 999999999999999},
        // Wider than a double holds: a server hands the decimal text, read digit for digit.
        {QVariant(QStringLiteral("12345678901234.5678")), 123456789012345678},
        {QVariant(QStringLiteral("99999999999999.9999")), 999999999999999999},
        {QVariant(QStringLiteral("-99999999999999.9999")), -999999999999999999},
        {QVariant(QStringLiteral("0.0001")), 1},
        // Fifteen significant digits as a number: its own digits, not the double's last places.
        {QVariant(12345678901.2345), 123456789012345},
        {QVariant(-1234567890.12345), -12345678901234},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(LeeMoneda(c.valor), Moneda::DeDiezmilesimos(c.diezmilesimos)) << c.valor.toString().toStdString();
        EXPECT_EQ(ImporteSumadoLeido(c.valor), Moneda::DeDiezmilesimos(c.diezmilesimos)) << c.valor.toString().toStdString();
    }
    // A sum a statement made past the money type is no amount, never 0.
    for (const QVariant& v : {QVariant(QStringLiteral("1000000000000000.0000")), QVariant(-1e16)})
        EXPECT_FALSE(ImporteSumadoLeido(v)) << v.toString().toStdString();
}

TEST(NumeroDeTextoPostgres, UnDobleSoloDondeGuardaCadaCifraDelImporte)
{
    struct Caso {
        const char* texto;
        bool comoTexto;  // handed as its text
    };
    const Caso casos[] = {
        {"0.0001", false},
        {"-12.5000", false},
        {"12345678901234.5000", false},        // 15 digits: a double holds them
        {"12345678901234.5678", true},
        {"-99999999999999.9999", true},
        {"0.33333333333333333333", false},     // an amount keeps four decimals of it
        {"123456789012.345678901", true},
        {"NaN", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const QVariant v = sql::NumeroDeTextoPostgres(QByteArrayView(c.texto));
        EXPECT_EQ(v.typeId() == QMetaType::QString, c.comoTexto);
        if (c.comoTexto) {
            EXPECT_EQ(v.toString(), QString::fromLatin1(c.texto));
        }
    }
    EXPECT_EQ(QuitaComasMoneda(sql::NumeroDeTextoPostgres("0.33333333333333333333")).Diezmilesimos(), 3333);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ImportesExactos);
