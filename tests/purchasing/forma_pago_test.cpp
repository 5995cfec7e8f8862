// Payment terms: the three procedures that store, read and word a scheme for a quotation and for
// a request's assignment; the assigned request's save that writes its assignment through them;
// and the assignment dialog that collects it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/porcentajes_moneda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "platform/sql/procedimientos.h"
#include "purchasing/forma_pago.h"
#include "requests/impresion_solicitud.h"
#include "requests/base_guardado.h"
#include "requests/forms/solmaterial1.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;
using controles::sText;

namespace {

// Follows a payment scheme from the values accepted in the assignment dialog to the stored rows
// and their wording. SetUp registers the purchasing procedures and fills the catalogues they read,
// on top of the request-saving fixture. Tests either call the procedures by name, or let
// GuardaDATOS save an assigned request while the PideCuadro callback returns a prepared
// CuadroAsignacion in the dialog's place. DialogoAsignacion adds the real dialog, typed into field
// by field. Amounts are mostly compared as Moneda, exact to four decimals, because a double cannot
// hold the largest figures.
class FormasDePago : public PruebaGuardado {
protected:
    void SetUp() override
    {
        PruebaGuardado::SetUp();
        // A skip or a fatal failure inside the base SetUp only leaves that function, so it has to
        // be asked for here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Needed before any test calls a procedure by its name.
        RegistraProcedimientosCompras();
        // The forms of payment a company is created with.
        const struct {
            // Tests name the forms by these numbers: 5 is the advance, 2 the credit and 4 the cash
            // payment. Renumbering them breaks the expectations below.
            int clave;
            const char* descripcion;
            bool porcentaje, plazo, restante;
        } formas[] = {{1, "NO DEFINIDA", false, false, false},
                      {2, "CREDITO", false, true, false},
                      {3, "ESTIMACION", false, false, false},
                      {4, "CONTADO", false, false, false},
                      {5, "ANTICIPO", true, false, true}};
        // The three flags drive the dialog. ANTICIPO opens the percentage and the form for the
        // balance, CREDITO opens days and periods, and the other forms open none of these.
        for (const auto& f : formas)
            Inserta(QStringLiteral("COM_FormaPago"), {{QStringLiteral("PAG_FormaPago"), f.clave},
                                                      {QStringLiteral("PAG_Descripcion"), QString::fromLatin1(f.descripcion)},
                                                      {QStringLiteral("PAG_Porcentaje"), f.porcentaje},
                                                      {QStringLiteral("PAG_Plazo"), f.plazo},
                                                      {QStringLiteral("PAG_DefineRestante"), f.restante}});
        // These texts are compared literally later: PESOS closes the first line of the worded
        // scheme, and the telephone appears beside the supplier in the dialog.
        Ejecuta(QStringLiteral("UPDATE GEN_TipoMoneda SET TIM_Descripcion = 'PESOS' WHERE TIM_Clave = 1; "
                               "UPDATE GEN_Proveedor SET PRO_Telefono = '81 8340 1122' WHERE PRO_Clave = 1"));
    }
    // Reports a failed call with the procedure's name and still returns the empty result, as a
    // fatal assertion cannot be used in a function that returns a value. Callers assert the result
    // before reading it. Cases that expect a refusal call EjecutaProcedimiento directly.
    sql::RecordsetRef Llama(const QString& nombre, const QVariantList& valores)
    {
        auto rs = sql::EjecutaProcedimiento(*con, nombre, valores);
        EXPECT_TRUE(rs) << nombre.toStdString() << ": " << UltimoError().toStdString();
        return rs;
    }
};

// A cuadro accepted with the values of a case.
CuadroAsignacion Cuadro(int forma, int segunda, const char* porcentaje, std::optional<const char*> importe, int dias0,
                        int periodos0, int dias1, int periodos1)
{
    CuadroAsignacion c;
    c.aplicado = true;
    c.proveedor = 1;
    c.motivo = QStringLiteral("Único distribuidor autorizado");
    c.moneda = 1;
    c.detalle = QStringLiteral("Contra entrega");
    // The flag for a term is taken from the days. Cuadro(5, 2, "30", "300", 0, 0, 30, 4) gives {5,
    // false, 0, 0} for the advance and {2, true, 30, 4} for the balance.
    c.esquemas[0] = {forma, dias0 > 0, dias0, periodos0};
    c.esquemas[1] = {segunda, dias1 > 0, dias1, periodos1};
    c.segundaForma = segunda > 0;
    // Passing no amount means that the form takes no advance; the percentage must still be a
    // readable number, such as "0".
    c.porcentajeHabilitado = importe.has_value();
    // ImporteCapturado gives an optional that is dereferenced unchecked, so a test must pass text
    // that reads as an amount.
    c.porcentaje = *ImporteCapturado(QString::fromLatin1(porcentaje));
    if (importe) c.importe = *ImporteCapturado(QString::fromLatin1(*importe));
    return c;
}

}  // namespace

// Runs the same two lines under a quotation's key and under an assignment's, so the three
// procedures must treat both alike and keep them apart.
TEST_P(FormasDePago, LosProcedimientosGuardanLeenYRedactanAmbasLlaves)
{
    // A quotation 9-1-1 of request 80, and request 81's assignment.
    Solicitud(80);
    // The quotation header has to exist before its payment terms, which reference it.
    Cotizacion(9, 80);
    // The procedures take the key in different shapes, so each one has its own leading arguments.
    struct Llave {
        const char* nombre;
        QVariantList guarda;   // positions 1 to 3 for COM_GuardaFormaPago
        QVariantList obtiene;  // COM_ObtenerFormaPago
        QVariantList texto;    // COM_ObtenerTextoFormaPago
    };
    // An assignment is marked by zeros for group and number when storing, by a leading false when
    // reading, and by nulls when wording. The two counts after the loop show that each key reached
    // its own table.
    const std::vector<Llave> llaves = {
        {"cotización", {9, 1, 1}, {true, 9, 1, 1}, {9, 1, 1}},
        {"asignación", {81, 0, 0}, {false, 81}, {81, QVariant(), QVariant()}},
    };
    for (const auto& k : llaves) {
        SCOPED_TRACE(k.nombre);
        // Line 1: an advance of 30 % (300); line 2: credit of 30 days in 2 periods of 350.
        Llama(QStringLiteral("COM_GuardaFormaPago"),
              k.guarda + QVariantList{1, 5, QStringLiteral("30"), 300.0, QVariant(), QVariant(), QVariant(),
                                      QStringLiteral("Contra entrega"), QStringLiteral("1"), 1000.0});
        Llama(QStringLiteral("COM_GuardaFormaPago"),
              k.guarda + QVariantList{2, 2, QVariant(), QVariant(), 30, 2, 350.0, QString(), 1, 1000.0});
        auto rs = Llama(QStringLiteral("COM_ObtenerFormaPago"), k.obtiene);
        ASSERT_TRUE(rs);
        ASSERT_EQ(rs->RecordCount(), 2);
        EXPECT_EQ(NuloALargo(rs->Campo(QStringLiteral("PAG_FormaPago"))), 5);
        EXPECT_DOUBLE_EQ(NuloADoble(rs->Campo(QStringLiteral("PAG_PorcAnticipo"))), 30);
        EXPECT_DOUBLE_EQ(NuloADoble(rs->Campo(QStringLiteral("PAG_ImporteAnticipo"))), 300);
        // Days that were not given come back null, not 0, so a form without a term can be told
        // from a term of zero days.
        EXPECT_TRUE(rs->Campo(QStringLiteral("PAG_DiasCredito")).isNull());
        EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("PAG_Detalle"))), QStringLiteral("Contra entrega"));
        EXPECT_EQ(NuloALargo(rs->Campo(QStringLiteral("TIM_Clave"))), 1);
        // The reader returns the lines in their stored order, the advance first and the balance
        // second.
        rs->MoveNext();
        EXPECT_EQ(NuloALargo(rs->Campo(QStringLiteral("PAG_FormaPago"))), 2);
        EXPECT_TRUE(rs->Campo(QStringLiteral("PAG_PorcAnticipo")).isNull());
        EXPECT_EQ(NuloALargo(rs->Campo(QStringLiteral("PAG_DiasCredito"))), 30);
        EXPECT_EQ(NuloALargo(rs->Campo(QStringLiteral("PAG_Periodos"))), 2);
        rs = Llama(QStringLiteral("COM_ObtenerTextoFormaPago"), k.texto);
        ASSERT_TRUE(rs && !rs->EOF_());
        // The percentage is worded without decimals and the amount with two. Detail and currency
        // close this first line, while the second names the balance.
        EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("R1"))),
                  QStringLiteral("ANTICIPO DEL 30% ($ 300.00), Contra entrega (PESOS)"));
        EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("R2"))),
                  QStringLiteral("SALDO RESTANTE: CREDITO A 30 DIAS EN 2 PAGOS DE $ 350.00"));
    }
    // Each key reads only its own scheme; a scheme never stored gives no row.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_FormaPagoCotizacion")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_FormaPagoCuadroAsignacion")).toInt(), 2);
    // The key can also be given with its last two values left out.
    auto rs = Llama(QStringLiteral("COM_ObtenerTextoFormaPago"), {82});
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->EOF_());
    // Quotation 9-1-1 has a scheme and 9-1-2 has none, so the number must take part in the search.
    rs = Llama(QStringLiteral("COM_ObtenerFormaPago"), {true, 9, 1, 2});
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->EOF_());
}

// The procedure stores each amount as its decimal digits on both engines, and refuses one that is
// no amount or does not fit its column, storing nothing, rather than a rounded or cut figure.
TEST_P(FormasDePago, ElProcedimientoGuardaLosImportesExactosYRechazaLosQueNoCaben)
{
    // SQLite keeps a NUMERIC of more than 15 digits as a double: those rows are PostgreSQL's.
    const struct {
        const char* caso;
        // Kept as a variant because amounts arrive both as text and as numbers. The unsigned case,
        // 1 shifted 63 places, is one more than a signed 64-bit integer can hold, so a bare
        // conversion would turn it negative.
        QVariant anticipo;
        const char* guardado;  // nullptr: refused
        bool soloPostgres = false;
    } casos[] = {
        {"beyond a double's digits", QStringLiteral("12345678901234.5678"), "12345678901234.5678", true},
        {"the column's maximum", QStringLiteral("99999999999999.9999"), "99999999999999.9999", true},
        {"fifteen digits", QStringLiteral("12345678901.2345"), "12345678901.2345"},
        {"a negative ten-thousandth", QStringLiteral("-0.0001"), "-0.0001"},
        {"a number the engines handed", 1234.56, "1234.56"},
        {"past the column", QStringLiteral("100000000000000"), nullptr},
        {"a number past the column", 2e14, nullptr},
        {"a number past the money type", 1e16, nullptr},
        {"an unsigned number past the money type", QVariant::fromValue(qulonglong(1) << 63), nullptr},
        {"no amount", QStringLiteral("12abc"), nullptr},
        {"two points", QStringLiteral("1.2.3"), nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.soloPostgres && !EsPostgres()) continue;
        // Each case starts from an empty table, so the count of 0 and the single value read back
        // belong to that case alone.
        Ejecuta(QStringLiteral("DELETE FROM COM_FormaPagoCuadroAsignacion"));
        // The same value goes in as advance, period amount and total, so one call tries the three
        // amount columns.
        const QVariantList valores{81, 0, 0, 1, 5, QStringLiteral("30"), c.anticipo, QVariant(), QVariant(),
                                   c.anticipo, QString(), 1, c.anticipo};
        // Called without Llama, which would record each expected refusal as a failure.
        const auto rs = sql::EjecutaProcedimiento(*con, QStringLiteral("COM_GuardaFormaPago"), valores);
        if (!c.guardado) {
            EXPECT_FALSE(rs);
            EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_FormaPagoCuadroAsignacion")).toInt(), 0);
            continue;
        }
        ASSERT_TRUE(rs) << UltimoError().toStdString();
        // Compared as money rather than as a double: 12345678901234.5678 has eighteen digits, more
        // than a double can tell apart.
        const Moneda esperado = *ImporteCapturado(QString::fromLatin1(c.guardado));
        for (const char* columna : {"PAG_ImporteAnticipo", "PAG_ImportePeriodo", "PAG_Total"})
            EXPECT_EQ(QuitaComasMoneda(Valor(QStringLiteral("SELECT %1 FROM COM_FormaPagoCuadroAsignacion")
                                                 .arg(QString::fromLatin1(columna)))),
                      esperado)
                << columna;
    }
}

// Saves one assigned request per case and reads both tables back. What the periods share out is
// the total with taxes less the advance, not the subtotal.
TEST_P(FormasDePago, UnaAsignadaGuardaSuCuadroConMonedaYCadaEsquemaConSusPeriodos)
{
    // Subtotal 1,000.00 and total with taxes 1,160.00.
    struct Caso {
        const char* nombre;
        CuadroAsignacion cuadro;
        std::vector<std::pair<int, const char*>> lineas;  // form and amount per period (nullptr: none)
    };
    // With 1160 to pay and 300 in advance, 860 is left: over four periods that is 215 each. Credit
    // with no advance gives 1160 / 3 = 386.6667. When the advance line has its own two periods,
    // the 860 is split there, 430 each, and the balance line has no period amount.
    const std::vector<Caso> casos = {
        {"anticipo y saldo a crédito", Cuadro(5, 2, "30", "300", 0, 0, 30, 4), {{5, nullptr}, {2, "215"}}},
        {"crédito en tres pagos", Cuadro(2, 0, "0", std::nullopt, 30, 3, 0, 0), {{2, "386.6667"}}},
        {"anticipo con sus propios periodos", Cuadro(5, 4, "30", "300", 10, 2, 0, 0), {{5, "430"}, {4, nullptr}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nueva();
        ctl->encabezado.tipo = tipo::kAsignadaUrgente;
        // 100 times 10 makes the subtotal of 1,000.00 that the callback must receive.
        Linea(1, QStringLiteral("P-016"), 100, 10);
        // Stands in for the dialog, so the save goes on with the case's values. It is handed the
        // subtotal, before taxes.
        guardado->PideCuadro = [&](const CuadroAsignacion&, Moneda monto) {
            EXPECT_EQ(monto, *ImporteCapturado(QStringLiteral("1000")));
            return c.cuadro;
        };
        ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
        const int folio = ctl->encabezado.folio;
        auto rs = con->Ejecuta(QStringLiteral("SELECT CUAA_Motivo, PRO_Clave, CUAA_Monto, CUAA_TipoMoneda FROM COM_CuadroASIG "
                                              "WHERE SMSC_Consecutivo = ?"),
                               {folio});
        ASSERT_TRUE(rs && !rs->EOF_());
        EXPECT_EQ(NuloATexto(rs->Campo(0)), QStringLiteral("Único distribuidor autorizado"));
        EXPECT_EQ(NuloALargo(rs->Campo(1)), 1);
        // The assignment keeps the subtotal, 1000, while its payment lines below keep the total
        // with taxes, 1160.
        EXPECT_DOUBLE_EQ(NuloADoble(rs->Campo(2)), 1000);
        EXPECT_EQ(NuloALargo(rs->Campo(3)), 1);
        // The save also copies the chosen supplier to the request itself.
        EXPECT_EQ(NuloALargo(Columna(QStringLiteral("PRO_Clave"), folio)), 1);
        rs = con->Ejecuta(QStringLiteral("SELECT PAG_FormaPago, PAG_ImportePeriodo, PAG_Total FROM COM_FormaPagoCuadroAsignacion "
                                         "WHERE SMSC_Consecutivo = ? ORDER BY PAG_Consecutivo"),
                          {folio});
        ASSERT_TRUE(rs);
        // One row for each form in use: the credit without a balance form stores a single line.
        ASSERT_EQ(rs->RecordCount(), int(c.lineas.size()));
        for (const auto& [forma, cada] : c.lineas) {
            EXPECT_EQ(NuloALargo(rs->Campo(0)), forma);
            // A line without periods stores null, so it cannot be read as periods of 0.00.
            EXPECT_EQ(rs->Campo(1).isNull(), cada == nullptr);
            if (cada) { EXPECT_EQ(QuitaComasMoneda(rs->Campo(1)), *ImporteCapturado(QString::fromLatin1(cada))); }
            EXPECT_DOUBLE_EQ(NuloADoble(rs->Campo(2)), 1160);
            rs->MoveNext();
        }
    }
}

// The assignment's amounts go to the database as their decimal digits and come back so; one whose
// period amount would pass its column is refused at save, named, with nothing written.
TEST_P(FormasDePago, UnaAsignacionGuardaSusImportesExactosYRechazaLosQueNoCaben)
{
    const auto M = [](const char* t) { return *ImporteCapturado(QString::fromLatin1(t)); };
    // SQLite keeps a NUMERIC of more than 15 digits as a double.
    const char* anticipo = EsPostgres() ? "12345678901234.5678" : "12345678901.2345";
    // The balance is 1160 less the advance, negative here, and with one period it is stored whole:
    // 1160 - 12345678901.2345 = -12345677741.2345.
    const char* saldo = EsPostgres() ? "-12345678900074.5678" : "-12345677741.2345";
    Nueva();
    ctl->encabezado.tipo = tipo::kAsignadaUrgente;
    Linea(1, QStringLiteral("P-016"), 100, 10);
    // The percentage does not match this advance over a subtotal of 1,000.00. Both come back
    // unchanged, so the save stores the two figures as accepted and does not work one out from the
    // other.
    guardado->PideCuadro = [&](const CuadroAsignacion&, Moneda) {
        return Cuadro(5, 2, "12.3457", anticipo, 0, 0, 30, 1);
    };
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    const int folio = ctl->encabezado.folio;
    CuadroAsignacion leido;
    bool hay = false;
    // The result says whether the read worked and hay whether there was an assignment, so both are
    // checked.
    ASSERT_TRUE(LeeCuadroAsignacion(*con, folio, leido, hay));
    ASSERT_TRUE(hay);
    EXPECT_EQ(leido.porcentaje, M("12.3457"));
    EXPECT_EQ(leido.importe, M(anticipo));
    EXPECT_EQ(QuitaComasMoneda(Valor(QStringLiteral("SELECT PAG_ImportePeriodo FROM COM_FormaPagoCuadroAsignacion "
                                                    "WHERE SMSC_Consecutivo = %1 AND PAG_Consecutivo = 2")
                                         .arg(folio))),
              M(saldo));

    // A negative advance leaves a balance past the column: refused at save, nothing written.
    const int filas = Valor(QStringLiteral("SELECT COUNT(*) FROM COM_CuadroASIG")).toInt();
    Nueva();
    ctl->encabezado.tipo = tipo::kAsignadaUrgente;
    Linea(1, QStringLiteral("P-016"), 100, 10);
    // The advance itself fits its column, but 1160 + 99999999999999 = 100000000001159 does not, so
    // only the period amount can cause the refusal.
    guardado->PideCuadro = [&](const CuadroAsignacion&, Moneda) {
        return Cuadro(5, 2, "1", "-99999999999999", 0, 0, 30, 1);
    };
    // Forgets earlier messages, so the count of one below belongs to this save.
    dialogos.Limpia();
    EXPECT_FALSE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::kPeriodoAsignacionExcede), 1);
    // Compared with the count taken before, not with zero, because the first assignment of this
    // test is still stored.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_CuadroASIG")).toInt(), filas);
    // The save rule called directly refuses it too.
    const CuadroAsignacion pasado = Cuadro(5, 2, "1", "-99999999999999", 0, 0, 30, 1);
    // Without this, the first error on the connection could be one left by the save above.
    con->LimpiaErrores();
    EXPECT_FALSE(GuardaCuadroAsignacion(*con, 99, pasado, M("1160")));
    // Its reason stays on the connection for the save's failure message.
    ASSERT_FALSE(con->Errors().isEmpty());
    EXPECT_EQ(con->Errors().first().descripcion, solicitudes::textos::kPeriodoAsignacionExcede);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_CuadroASIG")).toInt(), filas);
    // Number 99 is used by nothing else in this test, so a half-written assignment would show up
    // here.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_FormaPagoCuadroAsignacion WHERE SMSC_Consecutivo = 99")).toInt(), 0);
}

// A plain TEST: these rules work on values alone, so they need no connection and run once.
TEST(ReglasAsignacion, AceptacionDelCuadro)
{
    const CuadroAsignacion completo = Cuadro(5, 2, "30", "300", 0, 0, 30, 2);
    // Every case changes one thing in this base. If the base were incomplete already, the refusals
    // below would prove nothing.
    ASSERT_TRUE(DatosCompletos(completo));
    struct Caso {
        const char* nombre;
        std::function<void(CuadroAsignacion&)> cambia;
        bool completo;
    };
    // The number in each name groups the cases by rule: currency, form, advance, term of the first
    // form, term of the balance. Some cases show a requirement lifted: no currency is needed when
    // payment is left undefined, and no balance form once the percentage is disabled.
    const std::vector<Caso> casos = {
        {"1: sin moneda", [](auto& c) { c.moneda = 0; }, false},
        {"1: sin moneda, la forma no la pide", [](auto& c) { c.moneda = 0, c.sinDefinicionDePago = true; }, true},
        {"2: sin forma de pago", [](auto& c) { c.esquemas[0].forma = 0; }, false},
        {"3: anticipo sin porcentaje", [](auto& c) { c.porcentaje = Moneda(); }, false},
        {"3: anticipo sin forma del saldo", [](auto& c) { c.esquemas[1].forma = 0; }, false},
        {"3: sin anticipo ni saldo", [](auto& c) { c.porcentajeHabilitado = false, c.esquemas[1].forma = 0; }, true},
        {"4: días sin periodos", [](auto& c) { c.esquemas[0] = {2, true, 30, 0}; }, false},
        {"4: periodos sin días", [](auto& c) { c.esquemas[0] = {2, true, 0, 1}; }, false},
        {"5: saldo sin días", [](auto& c) { c.esquemas[1].dias = 0; }, false},
        {"5: saldo sin plazo", [](auto& c) { c.esquemas[1] = {4, false, 0, 0}; }, true},
    };
    for (const auto& c : casos) {
        // Works on a copy, so a change does not carry over to the next case.
        CuadroAsignacion x = completo;
        c.cambia(x);
        EXPECT_EQ(DatosCompletos(x), c.completo) << c.nombre;
    }
    // One base for the advance both ways, exact to four decimals, guarded against an empty
    // subtotal and a result past the money type.
    const auto M = [](const char* t) { return *ImporteCapturado(QString::fromLatin1(t)); };
    EXPECT_EQ(provexa::ImporteDePorcentaje(M("1000"), M("30")), M("300"));
    EXPECT_EQ(*provexa::PorcentajeDeImporte(M("1000"), M("250")), M("25"));
    // An empty subtotal would mean dividing by zero, so no value is returned.
    EXPECT_FALSE(provexa::PorcentajeDeImporte(Moneda(), M("250")));
    // The result is exact to the last digit. Counted in ten-thousandths, the product before
    // dividing is about 2 followed by 22 zeros, more than 64 bits hold.
    EXPECT_EQ(provexa::ImporteDePorcentaje(M("12345678901234.56"), M("16")), M("1975308624197.5296"));
    // A third of the base, 33.33333..., is rounded to four decimals.
    EXPECT_EQ(provexa::PorcentajeDeImporte(M("99999999999999.99"), M("33333333333333.33")), M("33.3333"));
    // The result would have 27 digits before the point, so no value is given rather than one that
    // has wrapped round.
    EXPECT_FALSE(provexa::ImporteDePorcentaje(M("99999999999999"), M("99999999999999")));
}

namespace {

// Runs the real dialog over the same data. The dialog reads its catalogues through the main ADO
// object, which outlives each test, so this class sets that object up and takes everything out
// again.
class DialogoAsignacion : public FormasDePago {
protected:
    void SetUp() override
    {
        FormasDePago::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto& ado = datos::AdoPrincipal();
        // The object is shared, so catalogues from an earlier user are removed before these are
        // added.
        ado.LimpiaCatalogos();
        ado.AgregaCatalogo(QStringLiteral("GEN_Proveedor|PRO_CLAVE,5|PRO_Nombre,80"));
        ado.AgregaCatalogo(QStringLiteral("GEN_TipoMoneda|TIM_Clave,2|TIM_Descripcion,30"));
        ado.AgregaCatalogo(QStringLiteral("COM_FormaPago|PAG_FormaPago,4|PAG_Descripcion, 50"));
        ado.EstableceConexion(con);
        // Created last, with its catalogues and connection already in place.
        dlg = std::make_unique<SolMaterial1>();
    }
    // Undoes SetUp backwards: the dialog goes while the connection is still there, and the shared
    // object lets go of the connection before the base fixture ends. It also runs after a skipped
    // SetUp, when dlg is still null, and resetting a null pointer does nothing.
    void TearDown() override
    {
        dlg.reset();
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        ado.EstableceConexion(nullptr);
        FormasDePago::TearDown();
    }
    // Types the text into the field and leaves it.
    void Teclea(sText* t, const QString& texto)
    {
        // The old text is selected so that typing replaces it. AceptaCambio then does what leaving
        // the field does, and that is when dependent fields are filled in.
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, texto);
        EXPECT_TRUE(t->AceptaCambio()) << t->objectName().toStdString();
    }
    std::unique_ptr<SolMaterial1> dlg;
};

}  // namespace

// Follows one capture from start to end. Each step depends on the state left by the previous ones,
// so their order matters.
TEST_P(DialogoAsignacion, LasBanderasDeLaFormaDePagoGuianLosCamposYLaAceptacion)
{
    // The amount is given in ten-thousandths: 10000000 is 1,000.00.
    dlg->Prepara({}, 90, Moneda::DeDiezmilesimos(10000000));
    dlg->show();
    EXPECT_EQ(dlg->lblAUTORIZACION->Caption(), QStringLiteral("DIRECCION ADMINISTRATIVA."));
    Teclea(dlg->txtClavePROVEEDOR, QStringLiteral("1"));
    Teclea(dlg->txtMotivoASIGNACION, QStringLiteral("Único distribuidor"));
    // ANTICIPO: the advance and the balance's form, which may not be ANTICIPO again.
    Teclea(dlg->txtFormaPago[0], QStringLiteral("5"));
    // These states follow from the flags of form 5: percentage and balance are open, and the days
    // stay closed because it has no term.
    EXPECT_TRUE(dlg->txtPorc->isEnabled());
    EXPECT_TRUE(dlg->txtImporte->isEnabled());
    EXPECT_TRUE(dlg->txtFormaPago[1]->isEnabled());
    EXPECT_FALSE(dlg->txtDias[0]->isEnabled());
    EXPECT_EQ(dlg->txtFormaPago[1]->CatRestriccion(), QStringLiteral("PAG_FormaPago <> 5"));
    Teclea(dlg->txtPorc, QStringLiteral("30"));
    // The two boxes fill each other in: 30 % of 1000 gives 300, and then 250 typed as the amount
    // gives 25 %. The last one typed rules.
    EXPECT_EQ(dlg->txtImporte->TextoSinFormato(), QStringLiteral("300"));
    Teclea(dlg->txtImporte, QStringLiteral("250"));
    EXPECT_EQ(dlg->txtPorc->TextoSinFormato(), QStringLiteral("25"));
    Teclea(dlg->txtMonedaFormaPago, QStringLiteral("1"));
    // With a percentage but no balance form the data are incomplete.
    dialogos.Limpia();
    QTest::mouseClick(dlg->btnACEPTAR, Qt::LeftButton);
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::kDatosIncompletos});
    // A refused acceptance must not leave the assignment marked as applied.
    EXPECT_FALSE(dlg->chAplicar->Value());
    // CREDITO for the balance: its days, one period to begin with.
    Teclea(dlg->txtFormaPago[1], QStringLiteral("2"));
    EXPECT_TRUE(dlg->txtDias[1]->isEnabled());
    EXPECT_EQ(dlg->txtPeriodos[1]->TextoSinFormato(), QStringLiteral("1"));
    QTest::mouseClick(dlg->btnACEPTAR, Qt::LeftButton);
    // Two, because the messages were not cleared after the first attempt. This time what is
    // missing is the days.
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::kDatosIncompletos), 2);
    Teclea(dlg->txtDias[1], QStringLiteral("30"));
    QTest::mouseClick(dlg->btnACEPTAR, Qt::LeftButton);
    const CuadroAsignacion c = dlg->Valores();
    EXPECT_TRUE(c.aplicado);
    EXPECT_EQ(c.proveedor, 1);
    EXPECT_EQ(c.esquemas[1], (EsquemaPago{2, true, 30, 1}));
    // 250000 ten-thousandths is 25 %, and 2500000 below is 250.00.
    EXPECT_EQ(c.porcentaje, Moneda::DeDiezmilesimos(250000));
    EXPECT_EQ(c.importe, Moneda::DeDiezmilesimos(2500000));

    // Cancel leaves the dialog not accepted.
    dlg->Prepara({}, 90, Moneda::DeDiezmilesimos(10000000));
    // The dialog was accepted a moment ago, so this also shows that Prepara drops the earlier
    // acceptance.
    QTest::mouseClick(dlg->btnCANCELAR, Qt::LeftButton);
    EXPECT_FALSE(dlg->Valores().aplicado);
}

// The advance boxes carry exact figures and refuse, where typed, one past their column.
TEST_P(DialogoAsignacion, ElAnticipoSeCapturaExactoYNoPasaDeSuColumna)
{
    const auto M = [](const char* t) { return *ImporteCapturado(QString::fromLatin1(t)); };
    dlg->Prepara({}, 90, M("99999999999999.99"));
    dlg->show();
    EXPECT_EQ(dlg->txtMONTO->TextoSinFormato(), QStringLiteral("99999999999999.99"));
    Teclea(dlg->txtFormaPago[0], QStringLiteral("5"));
    Teclea(dlg->txtImporte, QStringLiteral("12345678901234.5678"));
    // 12345678901234.5678 over 99999999999999.99 is 12.34567..., rounded to four decimals.
    EXPECT_EQ(dlg->txtPorc->TextoSinFormato(), QStringLiteral("12.3457"));
    CuadroAsignacion c = dlg->Valores();
    EXPECT_EQ(c.monto, M("99999999999999.99"));
    // The amount stays as typed. Worked out again from the rounded 12.3457 %, it would be about
    // 12345700000000.
    EXPECT_EQ(c.importe, M("12345678901234.5678"));
    EXPECT_EQ(c.porcentaje, M("12.3457"));
    // Past the column: refused with its message, the focus kept.
    for (sText* t : {dlg->txtImporte, dlg->txtPorc}) {
        dialogos.Limpia();
        t->setFocus();
        t->selectAll();
        // One ten-thousandth more than the column's maximum, 99999999999999.9999. Teclea is not
        // used because it expects the value to be accepted.
        QTest::keyClicks(t, QStringLiteral("100000000000000"));
        EXPECT_FALSE(t->AceptaCambio()) << t->objectName().toStdString();
        EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::kAnticipoAsignacionExcede), 1) << t->objectName().toStdString();
        // Takes the refused text out before the focus moves to the next box.
        t->setText(QString());
    }
    // A percentage whose advance would pass the column leaves the advance empty, told once.
    dialogos.Limpia();
    // 200 % is valid as a percentage and is accepted, but its advance, 199999999999999.98, does
    // not fit. The amount is left empty instead of keeping a figure from before.
    Teclea(dlg->txtPorc, QStringLiteral("200"));
    EXPECT_EQ(dlg->txtImporte->TextoSinFormato(), QString());
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::kAnticipoAsignacionExcede), 1);
}

TEST_P(DialogoAsignacion, TabulacionEnElOrdenDelDialogo)
{
    QStringList orden;
    // The focus chain is a ring, so the walk ends on coming back to the supplier. The limit of 16
    // equals the number of names expected, so it has to grow with the list when a field is added.
    // Disabled fields are listed too, as only the focus policy and the name are checked.
    for (QWidget* w = dlg->txtClavePROVEEDOR->nextInFocusChain(); w != dlg->txtClavePROVEEDOR && orden.size() < 16;
         w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty()) orden << w->objectName();
    EXPECT_EQ(orden.join(' ').toStdString(),
              "txtMotivoASIGNACION txtMONTO txtFormaPago(0) txtPorc txtImporte txtDias(0) txtPeriodos(0) txtFormaPago(1) "
              "txtDias(1) txtPeriodos(1) txtDetalleFormaPago txtMonedaFormaPago chAplicar btnACEPTAR btnCANCELAR btnCORREGIR");
}

// The expected caption comes from AutorizacionSegunMonto itself, so the test ties the dialog to
// that rule without repeating its limits. The first amount, 0.001, is not zero although two
// decimals would show it as 0.00.
TEST_P(DialogoAsignacion, ElCuerpoQueAutorizaSegunElMonto)
{
    for (const char* monto : {"0.001", "50000.99", "50001"}) {
        dlg->Prepara({}, 90, *ImporteCapturado(QString::fromLatin1(monto)));
        EXPECT_EQ(dlg->lblAUTORIZACION->Caption(), AutorizacionSegunMonto(QString::fromLatin1(monto).toDouble())) << monto;
    }
}

// Saves through the request and reloads in the dialog, so whatever one side writes and the other
// does not read shows up as a difference.
TEST_P(DialogoAsignacion, UnaAsignacionGuardadaSeVuelveAMostrar)
{
    Nueva();
    ctl->encabezado.tipo = tipo::kAsignadaOrdinaria;
    Linea(1, QStringLiteral("P-016"), 100, 10);
    const CuadroAsignacion guardada = Cuadro(5, 2, "30", "300", 0, 0, 30, 2);
    guardado->PideCuadro = [&](const CuadroAsignacion&, Moneda) { return guardada; };
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    const int folio = ctl->encabezado.folio;

    // The values passed in are empty; what the dialog shows is read from the database by this
    // folio.
    dlg->Prepara({}, folio, Moneda::DeDiezmilesimos(10000000));
    EXPECT_EQ(dlg->txtClavePROVEEDOR->TextoSinFormato(), QStringLiteral("1"));
    EXPECT_EQ(dlg->lblNombrePROVEEDOR->Caption(), QStringLiteral("Papelera del Norte"));
    EXPECT_EQ(dlg->lblTelPROVEEDOR->Caption(), QStringLiteral("81 8340 1122"));
    EXPECT_EQ(dlg->txtMotivoASIGNACION->text(), QStringLiteral("Único distribuidor autorizado"));
    const CuadroAsignacion c = dlg->Valores();
    // The stored assignment had been accepted, but reloading does not bring that back: acceptance
    // has to be given again in the dialog.
    EXPECT_FALSE(c.aplicado);
    EXPECT_EQ(c.esquemas, guardada.esquemas);
    EXPECT_TRUE(c.segundaForma);
    EXPECT_TRUE(c.porcentajeHabilitado);
    // In ten-thousandths again: 30 % and, below, 300.00.
    EXPECT_EQ(c.porcentaje, Moneda::DeDiezmilesimos(300000));
    EXPECT_EQ(c.importe, Moneda::DeDiezmilesimos(3000000));
    EXPECT_EQ(c.detalle, QStringLiteral("Contra entrega"));
    EXPECT_EQ(c.moneda, 1);
    EXPECT_EQ(dlg->lblMonedaFormaPago->Caption(), QStringLiteral("PESOS"));
    // As reloaded it may be accepted again at once.
    QTest::mouseClick(dlg->btnACEPTAR, Qt::LeftButton);
    // Nothing was typed since the reload, so every value the acceptance rules ask for must have
    // come back from the database.
    EXPECT_TRUE(dlg->Valores().aplicado);
}

PROVEXA_INSTANCIA_MOTORES(FormasDePago);
// A derived fixture is a suite of its own and needs its own instantiation. It does not repeat the
// tests of FormasDePago.
PROVEXA_INSTANCIA_MOTORES(DialogoAsignacion);
