// The journal-entry writer: concept pieces, line rows from a procedure's result, the numbering of
// an entry, an entry written whole or not at all, and two workstations writing at once.
#include <gtest/gtest.h>

#include <QDateTime>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "base_contable.h"
#include "accountinglink/poliza_diario.h"
#include "platform/sql/recordset.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Tests how a journal entry is built from a procedure's result and stored in the accounting
// database. Result rows become numbered, rounded debit and credit lines, the concept becomes
// header rows, and the writer stores both under one number or stores nothing. The plain tests
// check the building steps alone; the fixture's tests write to a real connection and read the
// tables back, covering balance, sources, numbering, failures and transactions. The row helpers
// below must keep to this column order, because values are matched to columns by position.
const QStringList kColumnasResultadoPoliza = {QStringLiteral("TOTAL"), QStringLiteral("Cuenta"),
                                              QStringLiteral("CentroCosto"), QStringLiteral("Concepto"),
                                              QStringLiteral("tipo"), QStringLiteral("Senal")};

// The parameters are ordered by how often the tests need them, not by column: tipo comes third
// here but fifth in the row. The concept is a QVariant so that a test can pass Null as well as an
// empty text.
QVariantList FilaResultado(const QVariant& total, const QString& cuenta, const QString& tipo,
                           const QVariant& concepto = QString(), const QString& ccosto = QString(),
                           const QString& senal = QString())
{
    return {total, cuenta, ccosto, concepto, tipo, senal};
}

sql::Recordset Resultado(std::vector<QVariantList> filas) { return {kColumnasResultadoPoliza, std::move(filas)}; }

QString Letras(int n)
{
    QString t;
    // The alphabet repeats, so a piece cut at the wrong place shows up as different letters. The
    // 31st letter has index 30, and 30 % 26 = 4 gives "E".
    for (int i = 0; i < n; ++i) t += QChar(u'A' + i % 26);
    return t;
}

TEST(PiezasConceptoPoliza, CortesDeTreintaHastaTrescientos)
{
    struct Caso {
        QString texto;
        int primera;
        std::vector<QString> piezas;
    };
    const QString t301 = Letras(301);
    std::vector<QString> diez;
    // Ten pieces of 30 cover letters 0 to 299; the 301st letter has no piece and is expected to be
    // dropped.
    for (int k = 0; k < 10; ++k) diez.push_back(t301.mid(30 * k, 30));
    // An empty concept still gives one row, so an entry has a header. Outer blanks go before the
    // cut: 2 + 30 + 2 characters make one piece, not two. The last case starts its numbering at
    // 11, so its two pieces are 11 and 12.
    const std::vector<Caso> casos = {
        {QString(), 1, {QString()}},
        {Letras(30), 1, {Letras(30)}},
        {QStringLiteral("  ") + Letras(30) + QStringLiteral("  "), 1, {Letras(30)}},
        {Letras(31), 1, {Letras(30), QStringLiteral("E")}},
        {t301, 1, diez},
        {Letras(45), 11, {Letras(30), Letras(45).mid(30)}},
    };
    for (const Caso& c : casos) {
        const auto filas = PiezasConcepto(c.texto, c.primera);
        ASSERT_EQ(filas.size(), c.piezas.size()) << c.texto.size();
        for (size_t i = 0; i < filas.size(); ++i) {
            EXPECT_EQ(filas[i].PCONC, c.piezas[i]);
            EXPECT_EQ(filas[i].PCNC2, c.primera + int(i));
            // A zero here marks a header row; lines carry their own number from 1 in this field
            // and 0 in PCNC2, so the two kinds sort apart.
            EXPECT_EQ(filas[i].PCNC1, 0);
            EXPECT_TRUE(filas[i].PCUENTA.isEmpty() && filas[i].PDH.isEmpty());
            EXPECT_EQ(filas[i].PIMP, Moneda());
        }
    }
}

TEST(LineasDeResultadoPoliza, RenglonesDelResultado)
{
    // The general concept, used for rows whose own concept is Null, empty or blank. Trimmed and
    // cut to 30 it gives the same letters as the second row's own 35-letter concept, hence the
    // same expected text on each line.
    const QString concepto = QStringLiteral("  ") + Letras(40);
    const auto r = LineasPoliza(
        Resultado({FilaResultado(10.005, QStringLiteral(" 5101 01 001 "), QStringLiteral("C"), QVariant(),
                                 QStringLiteral(" 01 02 03 "), QStringLiteral("S1")),
                   FilaResultado(-3.333, QStringLiteral("2101 01"), QStringLiteral("A"), Letras(35)),
                   FilaResultado(5, QStringLiteral("9999"), QStringLiteral("X")),
                   FilaResultado(0, QStringLiteral("9999"), QStringLiteral("C")),
                   FilaResultado(QVariant(), QStringLiteral("9999"), QStringLiteral("A")),
                   FilaResultado(2.675, QStringLiteral("1102 01 001"), QStringLiteral("A"), QStringLiteral("   ")),
                   FilaResultado(qlonglong(7), QStringLiteral("1102"), QStringLiteral("c")),
                   FilaResultado(QStringLiteral("12.345"), QStringLiteral("1102"), QStringLiteral("C"))}),
        concepto);
    EXPECT_FALSE(r.nadaQueAsentar);
    EXPECT_TRUE(r.rechazo.isEmpty());
    struct Esperada {
        int renglon;
        QString cuenta, ccosto, dh, importe, concepto, senal;
    };
    // "X" and the lower-case "c" take a number and write nothing; 0 and Null take none.
    const std::vector<Esperada> esperadas = {
        {1, QStringLiteral("5101 01 001"), QStringLiteral("01 02 03"), QStringLiteral("D"), QStringLiteral("10.0100"),
         Letras(30), QStringLiteral("S1")},
        {2, QStringLiteral("2101 01"), QString(), QStringLiteral("H"), QStringLiteral("-3.3300"), Letras(30), QString()},
        {4, QStringLiteral("1102 01 001"), QString(), QStringLiteral("H"), QStringLiteral("2.6800"), Letras(30), QString()},
        {6, QStringLiteral("1102"), QString(), QStringLiteral("D"), QStringLiteral("12.3500"), Letras(30), QString()},
    };
    // Checked with ASSERT because the loop indexes both vectors by the same position.
    ASSERT_EQ(r.filas.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
        const FilaPoliza& f = r.filas[i];
        const Esperada& e = esperadas[i];
        EXPECT_EQ(f.PCNC1, e.renglon) << i;
        EXPECT_EQ(f.PCNC2, 0);
        EXPECT_EQ(f.PCUENTA, e.cuenta);
        EXPECT_EQ(f.PCONTAD, e.ccosto);
        EXPECT_EQ(f.PDH, e.dh);
        EXPECT_EQ(f.PIMP.Texto(), e.importe) << i;
        EXPECT_EQ(f.PCONC, e.concepto) << i;
        EXPECT_EQ(f.PBCU, e.senal);
    }
}

TEST(LineasDeResultadoPoliza, NadaQueAsentarYImportesQueNoCaben)
{
    // No rows at all, or a Null TOTAL in the first row, means there is nothing to book. In the
    // second case the 5 in the next row does not change the answer.
    EXPECT_TRUE(LineasPoliza(Resultado({}), QString()).nadaQueAsentar);
    EXPECT_TRUE(LineasPoliza(Resultado({FilaResultado(QVariant(), QStringLiteral("1"), QStringLiteral("C")),
                                        FilaResultado(5, QStringLiteral("1"), QStringLiteral("C"))}),
                             QString())
                    .nadaQueAsentar);
    // A first TOTAL of 0 is an entry of header rows only.
    const auto ceros = LineasPoliza(Resultado({FilaResultado(0, QStringLiteral("1"), QStringLiteral("C"))}), QString());
    EXPECT_FALSE(ceros.nadaQueAsentar);
    EXPECT_TRUE(ceros.filas.empty());

    // The largest amount the column holds is written; one that rounds past it, or is past the
    // money type altogether, refuses the whole entry (never 0.00).
    const auto cabe = LineasPoliza(
        Resultado({FilaResultado(QStringLiteral("-99999999999999.99"), QStringLiteral("1"), QStringLiteral("A"))}),
        QString());
    ASSERT_EQ(cabe.filas.size(), 1u);
    EXPECT_TRUE(cabe.rechazo.isEmpty());
    // The bound is the same amount without its cents, so being below it shows that the .99
    // survived the conversion.
    EXPECT_LT(cabe.filas[0].PIMP, Moneda::DeDoble(-99999999999999.0));
    // The first value is below the limit as given but rounds up to 100000000000000.00, so the
    // check has to follow the rounding. The types vary as well: text, double and 64-bit integer.
    for (const QVariant& total :
         {QVariant(QStringLiteral("99999999999999.996")), QVariant(1e15), QVariant(-1e300), QVariant(qlonglong(1) << 62)}) {
        const auto r = LineasPoliza(Resultado({FilaResultado(5, QStringLiteral("1"), QStringLiteral("C")),
                                               FilaResultado(total, QStringLiteral("2"), QStringLiteral("A"))}),
                                    QString());
        // The good first row is dropped along with the bad second one, and the reason names the
        // row at fault.
        EXPECT_TRUE(r.filas.empty()) << total.toString().toStdString();
        EXPECT_TRUE(r.rechazo.contains(QStringLiteral("renglón 2"))) << r.rechazo.toStdString();
    }
}

class PolizaDiario : public PruebaContable {
protected:
    // The entry's date and the day of writing differ on purpose, so a test can tell PFEC from
    // PMFECHA if the two were swapped.
    const QDate kFecha{2026, 3, 14};
    const QDate kHoy{2026, 3, 20};

    EncabezadoPoliza Encabezado(const QString& tipo, int32_t numero, int32_t usuario,
                                const QString& concepto = QStringLiteral("COMPRAS DEL DIA"))
    {
        EncabezadoPoliza e;
        e.tipo = tipo;
        e.numero = numero;
        e.usuario = usuario;
        e.fecha = kFecha;
        e.escrita = kHoy;
        // The default concept is shorter than 30 characters and makes one header row. An entry
        // therefore takes its line count plus one in the table, which is the base of the row
        // counts in the tests below.
        e.cabecera = PiezasConcepto(concepto, 1);
        return e;
    }
    // `n` lines, debits and a last credit that balances them; line `falla` (from 1) on the
    // account the injected failure refuses.
    static LineasDePoliza Lineas(int n, int falla = 0)
    {
        std::vector<QVariantList> filas;
        // Running sum of the debits, which becomes the credit on the last line. For n = 3 the
        // lines are 101 and 102 as debits and 203 as credit. With n = 1 the sum is still 0 and no
        // line would be written, so use at least 2.
        int cargos = 0;
        for (int i = 1; i <= n; ++i) {
            const bool ultima = i == n;
            filas.push_back(FilaResultado(ultima ? cargos : 100 + i,
                                          i == falla ? QStringLiteral("FALLA") : QStringLiteral("5101 01 001"),
                                          ultima ? QStringLiteral("A") : QStringLiteral("C")));
            cargos += 100 + i;
        }
        return LineasPoliza(Resultado(std::move(filas)), QString());
    }
    int Renglones(const QString& tipo, int numero, int usuario)
    {
        // Counts header rows as well as lines, and ignores the date, so entries sharing type,
        // number and user are counted together.
        return ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PTPOL = ? AND PNPOL = ? AND "
                                            "PMUSUARIO = ?"),
                             {tipo, numero, usuario})
            .toInt();
    }
    int Total() { return ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario]")).toInt(); }
    // Refuses every row written with the account "FALLA", as a statement the database rejects.
    void InyectaFalla(bool activa)
    {
        // One statement each (a trigger's body holds a ";").
        if (GetParam() == sql::Motor::SQLite)
            EjecutaContable(activa ? QStringLiteral("CREATE TRIGGER falla_poliza BEFORE INSERT ON [Polizas Diario] "
                                                    "WHEN NEW.PCUENTA = 'FALLA' BEGIN SELECT RAISE(ABORT, 'falla'); END")
                                   : QStringLiteral("DROP TRIGGER falla_poliza"),
                            {});
        else
            EjecutaContable(activa ? QStringLiteral("ALTER TABLE [Polizas Diario] ADD CONSTRAINT falla_poliza "
                                                    "CHECK (PCUENTA <> 'FALLA')")
                                   : QStringLiteral("ALTER TABLE [Polizas Diario] DROP CONSTRAINT falla_poliza"),
                            {});
    }
};

TEST_P(PolizaDiario, ColumnasDeCabeceraYRenglon)
{
    // The concept carries a quote and a semicolon, which must reach the column as plain text. It
    // is 32 characters long, so it also needs a second header row.
    EncabezadoPoliza e = Encabezado(QStringLiteral("D"), 7, 3, QStringLiteral("PAGO D'ENERO; DROP TABLE CUENTAS"));
    // 10.005 rounds to 10.01 and so balances the credit of 10.01. The first line has no concept of
    // its own and takes the general one given here, which differs from the header's.
    const auto lineas = LineasPoliza(Resultado({FilaResultado(10.005, QStringLiteral("5101 01 001"), QStringLiteral("C"),
                                                              QVariant(), QStringLiteral("01 02 03"), QStringLiteral("B")),
                                                FilaResultado(10.01, QStringLiteral("2101 01"), QStringLiteral("A"))}),
                                     QStringLiteral("PAGO D'ENERO"));
    const auto r = EscribePoliza(*contable, e, lineas, NumeracionPoliza::DesdeNumero);
    ASSERT_EQ(r.estado, ResultadoPoliza::Estado::Escrita);
    EXPECT_EQ(r.numero, 7);

    const auto rs = contable->Ejecuta(QStringLiteral(
        "SELECT PCUENTA, PMES, PTPOL, PNPOL, PFEC, PCONC, PDH, PIMP, PBCU, PCONTAD, PCONCILIA, PCNC1, PCNC2, PMUSUARIO, "
        "PMFECHA, PDOLAR, PFLUJOE, PAGADO, FECPAGO, NOIETU, REFERENCIA1, REFERENCIA2 FROM [Polizas Diario] "
        "ORDER BY PCNC1, PCNC2"));
    ASSERT_TRUE(rs);
    // The credit that balances the entry comes last.
    ASSERT_EQ(rs->RecordCount(), 4);
    // Dates and amounts are brought to one form before comparing, so the same expectations hold
    // for each engine's own column types.
    const auto fecha = [](const QVariant& v) { return v.toDateTime().date(); };
    const auto importe = [](const QVariant& v) { return Moneda::DeDoble(v.toDouble()).Texto(); };
    // Two header rows (the concept has 32 characters), then the line.
    const QString piezas[2] = {QStringLiteral("PAGO D'ENERO; DROP TABLE CUENT"), QStringLiteral("AS")};
    // Header rows have PCNC1 = 0 and sort first, so rows 0 and 1 are the header and row 2 is the
    // debit. The balancing credit, row 3, is only counted.
    for (int i = 0; i < 3; ++i, rs->MoveNext()) {
        const bool linea = i == 2;
        // Text columns without a value must hold an empty string, not Null. The null test is
        // needed on its own because a Null also reads as an empty text through toString().
        EXPECT_FALSE(rs->Campo(QStringLiteral("PCUENTA")).isNull());
        EXPECT_EQ(rs->Campo(QStringLiteral("PCUENTA")).toString(), linea ? QStringLiteral("5101 01 001") : QString());
        EXPECT_EQ(rs->Campo(QStringLiteral("PMES")).toInt(), 3);
        EXPECT_EQ(rs->Campo(QStringLiteral("PTPOL")).toString(), QStringLiteral("D"));
        EXPECT_EQ(rs->Campo(QStringLiteral("PNPOL")).toInt(), 7);
        EXPECT_EQ(fecha(rs->Campo(QStringLiteral("PFEC"))), kFecha);
        EXPECT_EQ(rs->Campo(QStringLiteral("PCONC")).toString(), linea ? QStringLiteral("PAGO D'ENERO") : piezas[i]);
        EXPECT_EQ(rs->Campo(QStringLiteral("PDH")).toString(), linea ? QStringLiteral("D") : QString());
        EXPECT_EQ(importe(rs->Campo(QStringLiteral("PIMP"))), linea ? QStringLiteral("10.0100") : QStringLiteral("0.0000"));
        EXPECT_EQ(rs->Campo(QStringLiteral("PBCU")).toString(), linea ? QStringLiteral("B") : QString());
        EXPECT_EQ(rs->Campo(QStringLiteral("PCONTAD")).toString(), linea ? QStringLiteral("01 02 03") : QString());
        EXPECT_FALSE(rs->Campo(QStringLiteral("PCONCILIA")).isNull());
        EXPECT_EQ(rs->Campo(QStringLiteral("PCONCILIA")).toString(), QString());
        EXPECT_EQ(rs->Campo(QStringLiteral("PCNC1")).toInt(), linea ? 1 : 0);
        EXPECT_EQ(rs->Campo(QStringLiteral("PCNC2")).toInt(), linea ? 0 : i + 1);
        EXPECT_EQ(rs->Campo(QStringLiteral("PMUSUARIO")).toInt(), 3);
        EXPECT_EQ(fecha(rs->Campo(QStringLiteral("PMFECHA"))), kHoy);
        EXPECT_EQ(importe(rs->Campo(QStringLiteral("PDOLAR"))), QStringLiteral("0.0000"));
        EXPECT_EQ(rs->Campo(QStringLiteral("PFLUJOE")).toString(), QString());
        EXPECT_EQ(importe(rs->Campo(QStringLiteral("PAGADO"))), QStringLiteral("0.0000"));
        // A line with no payment date gets this fixed date in the column.
        EXPECT_EQ(fecha(rs->Campo(QStringLiteral("FECPAGO"))), QDate(1900, 1, 1));
        EXPECT_EQ(rs->Campo(QStringLiteral("NOIETU")).toInt(), 0);
        EXPECT_EQ(rs->Campo(QStringLiteral("REFERENCIA1")).toInt(), 0);
        EXPECT_FALSE(rs->Campo(QStringLiteral("REFERENCIA2")).isNull());
    }
    // The accounts table still has its nine rows, so the text of the concept was stored and not
    // run.
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM CUENTAS")).toInt(), 9);
}

// An entry whose debits and credits differ by a cent is refused, naming its source; a source
// already booked is answered with the entry that booked it and written no second time, while an
// entry written again on every run records its source and never stops the next.
TEST_P(PolizaDiario, CuadreYOrigen)
{
    const auto lineas = [](double cargo, double abono) {
        return LineasPoliza(Resultado({FilaResultado(cargo, QStringLiteral("5101 01 001"), QStringLiteral("C")),
                                       FilaResultado(abono, QStringLiteral("2101 01"), QStringLiteral("A"))}),
                            QString());
    };
    EncabezadoPoliza e = Encabezado(QStringLiteral("D"), 50, 1);
    e.origen = {QStringLiteral("CHEQUE"), QStringLiteral("77"), QStringLiteral("77"), false, {}};
    // The difference is one cent after rounding, the smallest that can be refused. The message
    // gives the source and both sums, which is what the user needs to find the document.
    EXPECT_EQ(EscribePoliza(*contable, e, lineas(30.00, 30.01), NumeracionPoliza::DesdeNumero).estado,
              ResultadoPoliza::Estado::Falla);
    ASSERT_FALSE(contable->Errors().isEmpty());
    EXPECT_EQ(contable->Errors().first().descripcion,
              QStringLiteral("La póliza de CHEQUE 77 no cuadra: cargos 30.0000, abonos 30.0100. No se generó, Verifique..."));
    EXPECT_EQ(Total(), 0);

    // 30.004 and 30.00 differ by less than half a cent and both round to 30.00, so the entry
    // balances. The refused attempt left no record of the source, or this one would be answered as
    // already booked.
    EXPECT_EQ(EscribePoliza(*contable, e, lineas(30.004, 30.00), NumeracionPoliza::DesdeNumero).estado,
              ResultadoPoliza::Estado::Escrita);
    // With another starting number, the 50 in the answer can only come from the recorded source,
    // not from the number asked for.
    e.numero = 60;
    const ResultadoPoliza otra = EscribePoliza(*contable, e, lineas(30.00, 30.00), NumeracionPoliza::DesdeNumero);
    EXPECT_EQ(otra.estado, ResultadoPoliza::Estado::Asentada);
    EXPECT_EQ(otra.asentada.numero, 50);
    // One header row and two lines from the single entry written so far.
    EXPECT_EQ(Total(), 3);

    // Here the fourth value is true: the source is recorded on each run but does not block the
    // next one. Both writes succeed and add three rows each, which takes the total from 3 to 9.
    e.origen = {QStringLiteral("COMPROMISO"), QStringLiteral("2026-03-05"), QString(), true, {}};
    for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(EscribePoliza(*contable, e, lineas(5, 5), NumeracionPoliza::DesdeNumero).estado,
                  ResultadoPoliza::Estado::Escrita);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM ORIGENPOL WHERE OCLASE = 'COMPROMISO'")).toInt(), 2);
    EXPECT_EQ(Total(), 9);
}

// Each line is rounded to cents once; where the sides group the amounts otherwise, the largest
// line of the side whose rounded lines miss the entry's total (the exact total rounded once)
// carries the difference, and a line left at 0.00 is not written.
TEST_P(PolizaDiario, ElRenglonMayorDeCadaLadoLlevaElRedondeo)
{
    struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, double>> cargos, abonos;  // account, exact amount
        QStringList escritos;                                        // "PCNC1|PDH|account|amount"
    };
    // First case: the debits round to 10.00 + 20.00 + 30.00 = 60.00, but the exact total 60.012
    // rounds to 60.01, so C3, the largest, takes the missing cent. Second: 0.005 twice rounds to
    // 0.02 against a total of 0.01. The lines are equal, so the first gives up the cent, falls to
    // 0.00 and is not written; its number 1 stays unused.
    const std::vector<Caso> casos = {
        {"tres cargos de fracciones, un abono",
         {{"C1", 10.004}, {"C2", 20.004}, {"C3", 30.004}},
         {{"A1", 60.012}},
         {"1|D|C1|10.0000", "2|D|C2|20.0000", "3|D|C3|30.0100", "4|H|A1|60.0100"}},
        {"dos medios centavos: el primero queda en 0.00",
         {{"C1", 0.005}, {"C2", 0.005}},
         {{"A1", 0.01}},
         {"2|D|C2|0.0100", "3|H|A1|0.0100"}},
        {"el abono se divide",
         {{"C1", 100.005}},
         {{"A1", 50.0025}, {"A2", 50.0025}},
         {"1|D|C1|100.0100", "2|H|A1|50.0100", "3|H|A2|50.0000"}},
        {"un cargo negativo menor a medio centavo",
         {{"C1", 50.006}, {"C2", -0.003}},
         {{"A1", 50.003}},
         {"1|D|C1|50.0000", "3|H|A1|50.0000"}},
        {"ambos lados redondean al total",
         {{"C1", 10.25}, {"C2", 5.125}},
         {{"A1", 15.375}},
         {"1|D|C1|10.2500", "2|D|C2|5.1300", "3|H|A1|15.3800"}},
    };
    // Each case gets its own number, from 101 on, so reading back by number sees only the rows of
    // that case.
    int numero = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<QVariantList> filas;
        // Debits go in before credits, so the line numbers run through the debits first. In the
        // third case the credit lines round to 50.00 + 50.00 against 100.01, and A1, the first of
        // two equal lines, becomes 50.01.
        for (const auto& [cuenta, importe] : c.cargos)
            filas.push_back(FilaResultado(importe, QString::fromLatin1(cuenta), QStringLiteral("C")));
        for (const auto& [cuenta, importe] : c.abonos)
            filas.push_back(FilaResultado(importe, QString::fromLatin1(cuenta), QStringLiteral("A")));
        ++numero;
        // In the fourth case 50.006 rounds to 50.01 while the total 50.003 rounds to 50.00, so C1
        // gives back a cent; C2 rounds to 0.00 and leaves number 2 unused. In the last case 10.25
        // + 5.13 already makes 15.38, the rounded total, and nothing moves.
        const auto r = EscribePoliza(*contable, Encabezado(QStringLiteral("D"), numero, 1),
                                     LineasPoliza(Resultado(std::move(filas)), QString()), NumeracionPoliza::NumeroExacto);
        ASSERT_EQ(r.estado, ResultadoPoliza::Estado::Escrita)
            << (contable->Errors().isEmpty() ? std::string() : contable->Errors().first().descripcion.toStdString());
        QStringList escritos;
        // The condition on PCNC1 leaves out the header rows, which carry no amount.
        const auto rs = contable->Ejecuta(QStringLiteral("SELECT PCNC1, PDH, PCUENTA, PIMP FROM [Polizas Diario] "
                                                         "WHERE PNPOL = ? AND PCNC1 > 0 ORDER BY PCNC1"),
                                          {numero});
        ASSERT_TRUE(rs);
        for (; !rs->EOF_(); rs->MoveNext())
            escritos << QStringList{rs->Campo(0).toString(), rs->Campo(1).toString(), rs->Campo(2).toString(),
                                    Moneda::DeDoble(rs->Campo(3).toDouble()).Texto()}
                            .join(QLatin1Char('|'));
        EXPECT_EQ(escritos, c.escritos);
    }
}

TEST_P(PolizaDiario, Numeracion)
{
    // Number 10 has two rows and still counts as one taken number. Only the columns that the
    // numbering needs are filled in.
    EjecutaContable(QStringLiteral("INSERT INTO [Polizas Diario] (PTPOL, PNPOL, PMUSUARIO, PCNC2) VALUES "
                                   "('D', 10, 1, 1), ('D', 10, 1, 2), ('D', 12, 1, 1), ('E', 20, 1, 1), ('D', 20, 2, 1)"));
    struct Caso {
        QString tipo;
        int numero, usuario;
        NumeracionPoliza modo;
        ResultadoPoliza::Estado estado;
        int escrito;
    };
    using E = ResultadoPoliza::Estado;
    // The cases depend on their order. The first writes 11, so the second, which also asks for 10,
    // finds 10, 11 and 12 taken and moves on to 13.
    const std::vector<Caso> casos = {
        // Taken for the type and user: the first free above; 12 is taken too.
        {QStringLiteral("D"), 10, 1, NumeracionPoliza::DesdeNumero, E::Escrita, 11},
        {QStringLiteral("D"), 10, 1, NumeracionPoliza::DesdeNumero, E::Escrita, 13},
        // Taken only by another type or another user: free.
        {QStringLiteral("D"), 20, 1, NumeracionPoliza::DesdeNumero, E::Escrita, 20},
        {QStringLiteral("E"), 10, 1, NumeracionPoliza::DesdeNumero, E::Escrita, 10},
        {QStringLiteral("D"), 10, 2, NumeracionPoliza::NumeroExacto, E::Escrita, 10},
        // The exact number refused while it exists.
        {QStringLiteral("D"), 12, 1, NumeracionPoliza::NumeroExacto, E::Existe, 12},
        {QStringLiteral("E"), 21, 1, NumeracionPoliza::NumeroExacto, E::Escrita, 21},
    };
    for (const Caso& c : casos) {
        const int antes = Total();
        const auto r = EscribePoliza(*contable, Encabezado(c.tipo, c.numero, c.usuario), Lineas(2), c.modo);
        EXPECT_EQ(r.estado, c.estado) << c.tipo.toStdString() << c.numero;
        // When the exact number is refused, the result still carries the number asked for, so the
        // caller can name it.
        EXPECT_EQ(r.numero, c.escrito);
        // One header row and two lines when written, no rows at all when refused.
        EXPECT_EQ(Total() - antes, c.estado == E::Escrita ? 3 : 0);
    }
    // The refused entry added nothing to number 12, which keeps the single row inserted above.
    EXPECT_EQ(Renglones(QStringLiteral("D"), 12, 1), 1);

    // Nothing to book touches nothing, in either mode.
    const auto vacio = LineasPoliza(Resultado({}), QString());
    const auto nulo = LineasPoliza(Resultado({FilaResultado(QVariant(), QStringLiteral("1"), QStringLiteral("C"))}), QString());
    // An empty result and a Null first TOTAL must behave alike: the writer answers before it takes
    // a number or stores a header row.
    for (const auto* l : {&vacio, &nulo})
        for (auto modo : {NumeracionPoliza::DesdeNumero, NumeracionPoliza::NumeroExacto})
            EXPECT_EQ(EscribePoliza(*contable, Encabezado(QStringLiteral("D"), 30, 1), *l, modo).estado,
                      E::NadaQueAsentar);
    EXPECT_EQ(Renglones(QStringLiteral("D"), 30, 1), 0);
    // A refused amount writes nothing and says why on the connection.
    const auto grande = LineasPoliza(Resultado({FilaResultado(1e15, QStringLiteral("1"), QStringLiteral("C"))}), QString());
    EXPECT_EQ(EscribePoliza(*contable, Encabezado(QStringLiteral("D"), 30, 1), grande, NumeracionPoliza::DesdeNumero).estado,
              E::Falla);
    ASSERT_FALSE(contable->Errors().isEmpty());
    EXPECT_TRUE(contable->Errors().first().descripcion.contains(QStringLiteral("excede el máximo")));
    EXPECT_EQ(Renglones(QStringLiteral("D"), 30, 1), 0);
}

// Numbers run per type and month: the accounting product's own entry of the same number a month
// later is another entry, and its lines are not this one's debits.
TEST_P(PolizaDiario, LosCargosSonLosDeLaPolizaDeSuDia)
{
    ASSERT_EQ(EscribePoliza(*contable, Encabezado(QStringLiteral("D"), 7, 1), Lineas(2), NumeracionPoliza::NumeroExacto)
                  .estado,
              ResultadoPoliza::Estado::Escrita);
    // The entry on 14 April shares type, number and user with the one of March, so the date is the
    // only thing that separates them.
    const QDate abril = kFecha.addMonths(1);
    EjecutaContable(QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PTPOL, PNPOL, PMUSUARIO, PFEC, PDH, PIMP, "
                                   "PCNC2) VALUES ('5101 01 001', 'D', 7, 1, ?, 'D', 500, 1), ('2101', 'D', 7, 1, ?, "
                                   "'H', 500, 2)"),
                    {abril.startOfDay(), abril.startOfDay()});
    const auto cargos = [&](const QDate& fecha) {
        return CargosPoliza(*contable, PolizaAsentada{QStringLiteral("D"), 7, 1, fecha});
    };
    const auto marzo = cargos(kFecha);
    ASSERT_TRUE(marzo && marzo->existe);
    // The first of the two lines is the debit, 100 + 1 = 101. The credit of the same amount is not
    // added.
    EXPECT_EQ(marzo->cargos, Moneda::DeDoble(101));
    const auto deAbril = cargos(abril);
    ASSERT_TRUE(deAbril && deAbril->existe);
    EXPECT_EQ(deAbril->cargos, Moneda::DeDoble(500));
    const auto otroDia = cargos(kFecha.addDays(1));
    // The look-up itself succeeds and says that there is no such entry. A caller has to tell this
    // apart from an empty optional, so both levels are checked.
    ASSERT_TRUE(otroDia);
    EXPECT_FALSE(otroDia->existe);
}

// A daily claim's source is known by the identity its entry's rows carry, not by the entry's
// number: what Vantrel did to the entry since (deleted it and handed its number to another
// entry, of a key recorded before entries carried an identity too; renumbered it; closed its
// month and handed the number out again in the open period) decides whether the source is
// written again (and its old keys cleared) or answered with the entry where it stands now.
TEST_P(PolizaDiario, UnOrigenEsDeLaPolizaQueLlevaSuIdentidadNoDeSuNumero)
{
    // Builds headers that ask for number 7 and differ in class, key and claim. Starting from 7
    // lets a freed number be handed out again, which is the situation under test.
    const auto encabezado = [&](const char* clase, const char* documento, const char* reclamo) {
        EncabezadoPoliza e = Encabezado(QStringLiteral("D"), 7, 1);
        e.origen.clase = QString::fromLatin1(clase);
        e.origen.origen = QStringLiteral("2026-03-14");
        e.origen.claves = {QStringLiteral("2026-03-14 ") + QString::fromLatin1(documento)};
        e.origen.reclamo = QString::fromLatin1(reclamo);
        e.origen.mismasLineas = true;
        return e;
    };
    // A different source takes the freed number 7. It has three lines where the tested source has
    // two, so the entries differ in content as well as in identity.
    const auto otra = [&] {
        const ResultadoPoliza b = EscribePoliza(*contable, encabezado("ENTRADAS", "3-5", "r2"), Lineas(3),
                                                NumeracionPoliza::DesdeNumero);
        EXPECT_EQ(b.estado, ResultadoPoliza::Estado::Escrita);
        EXPECT_EQ(b.numero, 7);
    };
    using E = ResultadoPoliza::Estado;
    // The function runs between the two writes of the same source and plays the part of the
    // accounting product changing the tables.
    struct Caso {
        const char* nombre;
        std::function<void()> enVantrel;
        E estado;
        int numero;  // written, or the entry answered
    };
    // In the first two cases the source's entry is gone, and 7 belongs to someone else, so it is
    // written again as 8. In the third its rows are still there under 60. In the fourth they sit
    // in the closed-period table, so the answer is that entry's 7 and not the open one with the
    // same number.
    const std::vector<Caso> casos = {
        {"borrada y su numero tomado",
         [&] {
             EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PNPOL = 7"));
             otra();
         },
         E::Escrita, 8},
        {"anterior a la identidad, borrada y su numero tomado",
         [&] {
             EjecutaContable(QStringLiteral("UPDATE ORIGENPOL SET OPOLIZA = NULL"));
             EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PNPOL = 7"));
             otra();
         },
         E::Escrita, 8},
        {"renumerada", [&] { EjecutaContable(QStringLiteral("UPDATE [Polizas Diario] SET PNPOL = 60 WHERE PNPOL = 7")); },
         E::Asentada, 60},
        {"cerrada y su numero tomado",
         [&] {
             EjecutaContable(QStringLiteral("INSERT INTO [Polizas Ejercicio] SELECT * FROM [Polizas Diario] WHERE PNPOL = 7"));
             EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PNPOL = 7"));
             otra();
         },
         E::Asentada, 7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // All three tables are emptied so that the first write gets number 7 again and no recorded
        // source from the previous case answers it.
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario]"));
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Ejercicio]"));
        EjecutaContable(QStringLiteral("DELETE FROM ORIGENPOL"));
        const EncabezadoPoliza propia = encabezado("RECIBOS", "8110", "r1");
        ASSERT_EQ(EscribePoliza(*contable, propia, Lineas(2), NumeracionPoliza::DesdeNumero).numero, 7);
        c.enVantrel();

        // The same header and the same lines again, as when a user repeats the daily run.
        const ResultadoPoliza r = EscribePoliza(*contable, propia, Lineas(2), NumeracionPoliza::DesdeNumero);
        EXPECT_EQ(r.estado, c.estado);
        if (c.estado == E::Escrita) {
            EXPECT_EQ(r.numero, c.numero);
            // The result reports the old entry whose keys were cleared, under its former number 7,
            // alongside the new number 8.
            ASSERT_EQ(r.borradas.size(), 1u);
            EXPECT_EQ(r.borradas.front().numero, 7);
        } else {
            EXPECT_EQ(r.asentada.numero, c.numero);
            EXPECT_TRUE(r.borradas.empty());
        }
        // The source's keys name the entry that holds it; the other entry's are untouched.
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM ORIGENPOL WHERE OCLASE = 'RECIBOS' AND PNPOL = ?"),
                                {c.numero})
                      .toInt(),
                  2);
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM ORIGENPOL WHERE OCLASE = 'RECIBOS'")).toInt(), 2);
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM ORIGENPOL WHERE OCLASE = 'ENTRADAS' AND PNPOL = 7"))
                      .toInt(),
                  c.numero == 60 ? 0 : 2);
    }
}

TEST_P(PolizaDiario, UnaFallaNoDejaRenglonesYSePuedeEscribirDeNuevo)
{
    InyectaFalla(true);
    // The header row and two lines would go in before the third line fails.
    const auto lineas = Lineas(5, 3);
    EXPECT_EQ(EscribePoliza(*contable, Encabezado(QStringLiteral("D"), 40, 1), lineas, NumeracionPoliza::DesdeNumero).estado,
              ResultadoPoliza::Estado::Falla);
    // The reason for the failure must still be readable on the connection after the rows have been
    // undone.
    EXPECT_FALSE(contable->Errors().isEmpty());
    EXPECT_EQ(Total(), 0);
    // The writer opened its own transaction here, so it must also have ended it; one left open
    // would swallow whatever is written next.
    EXPECT_FALSE(contable->EnTransaccion());

    // The same lines are sent again, still with the refused account, so the rule has to be lifted
    // first. Asking for exactly 40 also shows that the failed attempt did not use up the number.
    InyectaFalla(false);
    const auto r = EscribePoliza(*contable, Encabezado(QStringLiteral("D"), 40, 1), lineas, NumeracionPoliza::NumeroExacto);
    EXPECT_EQ(r.estado, ResultadoPoliza::Estado::Escrita);
    // One header row and five lines.
    EXPECT_EQ(Renglones(QStringLiteral("D"), 40, 1), 6);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT MAX(PCNC1) FROM [Polizas Diario]")).toInt(), 5);
}

TEST_P(PolizaDiario, DentroDeLaTransaccionDelLlamador)
{
    // A failed entry undoes only itself: the caller's earlier entry still commits.
    InyectaFalla(true);
    ASSERT_TRUE(contable->BeginTrans());
    EXPECT_EQ(EscribePoliza(*contable, Encabezado(QStringLiteral("D"), 1, 1), Lineas(2), NumeracionPoliza::DesdeNumero).estado,
              ResultadoPoliza::Estado::Escrita);
    // The second line fails after the header and the first line have gone in. PostgreSQL refuses
    // further work in a transaction after an error until it is rolled back, at least to a
    // savepoint, so the writer must undo its own part for the commit below to keep entry 1.
    EXPECT_EQ(EscribePoliza(*contable, Encabezado(QStringLiteral("D"), 2, 1), Lineas(3, 2), NumeracionPoliza::DesdeNumero)
                  .estado,
              ResultadoPoliza::Estado::Falla);
    // The transaction belongs to the caller; the writer may neither commit it nor end it, even
    // when it fails.
    EXPECT_TRUE(contable->EnTransaccion());
    ASSERT_TRUE(contable->CommitTrans());
    EXPECT_EQ(Renglones(QStringLiteral("D"), 1, 1), 3);
    EXPECT_EQ(Total(), 3);

    // And a caller that rolls back takes its entries with it.
    ASSERT_TRUE(contable->BeginTrans());
    EXPECT_EQ(EscribePoliza(*contable, Encabezado(QStringLiteral("D"), 5, 1), Lineas(2), NumeracionPoliza::DesdeNumero).estado,
              ResultadoPoliza::Estado::Escrita);
    ASSERT_TRUE(contable->RollbackTrans());
    // The three rows committed before are still there and those of entry 5 are gone, although its
    // write was reported as successful.
    EXPECT_EQ(Total(), 3);
}

TEST_P(PolizaDiario, DosEstacionesALaVez)
{
    // The first workstation writes inside its own transaction and commits a while later; the
    // second starts meanwhile. On PostgreSQL both at once, each on its own thread and connection;
    // SQLite's single writer makes it the same as one after the other.
    struct Paso {
        NumeracionPoliza modo;
        int numero;
        ResultadoPoliza::Estado segunda;
        int numeroSegunda;
    };
    using E = ResultadoPoliza::Estado;
    // Both stations ask for the same number. Searching upwards, the second must see 10 as taken
    // and get 11; asking for exactly 50, it must be told that the number exists.
    const std::vector<Paso> pasos = {{NumeracionPoliza::DesdeNumero, 10, E::Escrita, 11},
                                     {NumeracionPoliza::NumeroExacto, 50, E::Existe, 50}};
    for (const Paso& p : pasos) {
        ResultadoPoliza primera, segunda;
        const auto escribe = [&](sql::Conexion& c) {
            return EscribePoliza(c, Encabezado(QStringLiteral("E"), p.numero, 1), Lineas(4), p.modo);
        };
        if (GetParam() == sql::Motor::SQLite) {
            // A second connection to the same database, so the second write cannot rely on
            // anything held in the first connection.
            auto otra = AbreContable();
            ASSERT_TRUE(otra);
            primera = escribe(*contable);
            segunda = escribe(*otra);
        } else {
            // Two signals set the order: the first station reports that it has written but not
            // committed, and the second reports that it is about to write.
            std::promise<void> escrita;
            std::promise<void> esperando;
            std::thread uno([&] {
                sql::Conexion c(datosContable);
                if (!c.Abre() || !c.BeginTrans()) {
                    // The signal has to be given on this path too, or the second thread would wait
                    // for it forever.
                    escrita.set_value();
                    return;
                }
                primera = escribe(c);
                escrita.set_value();
                esperando.get_future().wait();
                // The signal comes just before the second write starts, so the pause gives that
                // write time to reach the database while the first transaction is still open.
                // Committing at once could make the test a plain one-after-the-other run.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                c.CommitTrans();
            });
            std::thread dos([&] {
                sql::Conexion c(datosContable);
                // Opened before the wait, so that connecting does not eat into the pause. If it
                // fails, the signal below is still given and the first thread can finish.
                const bool abierta = c.Abre();
                escrita.get_future().wait();
                esperando.set_value();
                if (abierta) segunda = escribe(c);
            });
            // Both results are filled in by the threads and may be read only after the joins.
            uno.join();
            dos.join();
        }
        EXPECT_EQ(primera.estado, E::Escrita);
        EXPECT_EQ(primera.numero, p.numero);
        EXPECT_EQ(segunda.estado, p.segunda);
        EXPECT_EQ(segunda.numero, p.numeroSegunda);
        // Exactly one header and four lines under the number: the second station added none of its
        // rows to the first one's entry.
        EXPECT_EQ(Renglones(QStringLiteral("E"), p.numero, 1), 5);
    }
    EXPECT_EQ(Renglones(QStringLiteral("E"), 11, 1), 5);
    // Entries 10, 11 and 50 with five rows each; the refused second entry for 50 left nothing.
    EXPECT_EQ(Total(), 15);
}

// The tests of this fixture run once for each engine given here, and GetParam() tells them which
// one. The plain tests above need no database and run once.
PROVEXA_INSTANCIA_MOTORES(PolizaDiario);

}  // namespace
