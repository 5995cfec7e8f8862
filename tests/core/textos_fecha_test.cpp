/*
 * Pins the exact Spanish text made from months, dates, date ranges and money amounts, down to
 * abbreviations, padding and unaccented day names. The date tests create a DialogosGuionados
 * before anything else, because some bad input is reported in a message as well as by an empty
 * result. Its mostrados list collects those messages, so checking that it is empty and later holds
 * one entry shows that valid input stays quiet. The amounts go from text through TextoAMoneda to
 * words in parentheses.
 */
#include <gtest/gtest.h>

#include "core/importe_letra.h"
#include "core/textos_fecha.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using provexa::pruebas::DialogosGuionados;

TEST(TextosFecha, MesesYDias)
{
    DialogosGuionados dialogos;
    // The second argument picks the form: 1 gives three letters, 0 gives the full name, with Mayo
    // filled out to ten characters, the length of Septiembre, and 2 gives the name without
    // filling.
    EXPECT_EQ(Mes2Letra(9, 1), QStringLiteral("Sep"));
    EXPECT_EQ(Mes2Letra(9, 0), QStringLiteral("Septiembre"));
    EXPECT_EQ(Mes2Letra(5, 0), QStringLiteral("Mayo      "));
    EXPECT_EQ(Mes2Letra(5, 2), QStringLiteral("Mayo"));
    EXPECT_EQ(Mes2Letra(12, 1), QStringLiteral("Dic"));
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(Mes2Letra(13, 1), QString());
    // ASSERT ends the test here if no message was recorded, so the lines below never index an
    // empty list.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Error En fecha {Funcion Mes2Letra} Mes=13"));
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Ninguno);

    EXPECT_EQ(NombreMesMayusculas(9), QStringLiteral("SEPTIEMBRE"));
    EXPECT_EQ(NombreMesMayusculas(0), QStringLiteral("ERROR"));
    EXPECT_EQ(DiaSemanaCorto(QDate(2026, 12, 13)), QStringLiteral("Dom"));
    EXPECT_EQ(DiaSemanaCorto(QDate(2026, 12, 16)), QStringLiteral("Mie"));
    EXPECT_EQ(DiaSemanaCorto(QDate(2026, 12, 19)), QStringLiteral("Sab"));

    EXPECT_EQ(DiasDelMes(2, 2023), 28);
    EXPECT_EQ(DiasDelMes(2, 2024), 29);  // 29 February must not fall out of monthly reports
    // 1900 divides by 100 but not by 400 and is a common year; 2000 divides by 400 and is a leap
    // year.
    EXPECT_EQ(DiasDelMes(2, 1900), 28);
    EXPECT_EQ(DiasDelMes(2, 2000), 29);
    EXPECT_EQ(DiasDelMes(4, 2024), 30);
    EXPECT_EQ(DiasDelMes(12, 2024), 31);
    // A month number past December falls back to 30 days.
    EXPECT_EQ(DiasDelMes(13, 2024), 30);
}

TEST(TextosFecha, FechaEnLetraEnSusEstilos)
{
    DialogosGuionados dialogos;
    const QDate f(2018, 3, 5);  // a Monday
    // Indexed by style number, so slot 0 only fills the place and the loop starts at 1. Styles 10
    // and 11 write the day as 5, while the other styles that show it write 05.
    const char* const esperados[] = {nullptr,        "05",          "03",        "Mar",
                                     "Marzo",        "18",          "2018",      "050318",
                                     "05/03/18",     "05/03/2018",  "5 de Mar del 2018",
                                     "5 de Marzo del 2018", "05 Mar 2018", "Lunes"};
    for (int tipo = 1; tipo <= 13; ++tipo)
        EXPECT_EQ(FechaEnLetra(f, tipo), QString::fromUtf8(esperados[tipo])) << tipo;
    EXPECT_EQ(FechaEnLetra(QDate(2018, 3, 10), 13), QStringLiteral("Sabado"));
    EXPECT_EQ(FechaEnLetra(QDate(2018, 3, 11), 13), QStringLiteral("Domingo"));
    EXPECT_EQ(FechaEnLetra(QDate(2018, 3, 7), 13), QStringLiteral("Miercoles"));
    // An invalid date keeps the six-character width in style 7 but gives empty text in style 9,
    // and neither shows a message.
    EXPECT_EQ(FechaEnLetra(QDate(), 7), QStringLiteral("      "));
    EXPECT_EQ(FechaEnLetra(QDate(), 9), QString());
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(FechaEnLetra(f, 14), QString());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("FECHA NO IMPLEMENTADA 14"));
}

TEST(TextosFecha, RangosYPeriodos)
{
    DialogosGuionados dialogos;
    // Whatever both dates share is written once, at the end: with the same month, only the days
    // are repeated; with different years, nothing is left out. Equal dates, or an invalid second
    // one, collapse to a single day, which the period form writes with two digits, 05 Mar 2018.
    const struct {
        QDate f1, f2;
        const char* rango;
        const char* periodo;
    } casos[] = {
        {QDate(2018, 3, 5), QDate(2018, 3, 20), "5 al 20 de Marzo de 2018", "5 al 20 Mar 2018"},
        {QDate(2018, 3, 5), QDate(2018, 4, 20), "5 de Marzo al 20 de Abril de 2018", "5 Mar al 20 Abr 2018"},
        {QDate(2017, 12, 28), QDate(2018, 1, 3), "28 de Diciembre de 2017 al 3 de Enero de 2018",
         "28 Dic 2017 al 3 Ene 2018"},
        {QDate(2018, 3, 5), QDate(2018, 3, 5), "5 de Marzo de 2018", "05 Mar 2018"},
        {QDate(2018, 3, 5), QDate(), "5 de Marzo de 2018", "05 Mar 2018"},
        // The period puts the dates in order; the heading keeps them as given.
        {QDate(2018, 3, 20), QDate(2018, 3, 5), "20 al 5 de Marzo de 2018", "5 al 20 Mar 2018"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TextoRangoFechas(c.f1, c.f2), QString::fromUtf8(c.rango));
        EXPECT_EQ(TextoPeriodo(c.f1, c.f2), QString::fromUtf8(c.periodo));
    }
    EXPECT_TRUE(dialogos.mostrados.empty());
    // The message count below is taken after both calls, so only one of them may show a message
    // for the missing first date.
    EXPECT_EQ(TextoPeriodo(QDate(), QDate(2018, 3, 5)), QString());
    TextoRangoFechas(QDate(), QDate(2018, 3, 5));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("No trae la primer fecha para convertir..."));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("MENSAJE"));
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Critico);
}

TEST(ImporteConLetra, PalabrasGruposYSufijos)
{
    // The unit splits at its first slash: EUROS/EUR/X names EUROS and closes with EUR/X, while
    // DOLARES alone closes with nothing. An empty unit means PESOS and M.N. Cents are cut, not
    // rounded, so 12.999 gives 99/100 and stays at DOCE.
    const struct {
        const char* importe;
        const char* unidad;
        const char* esperado;
    } casos[] = {
        {"0", "", "(CERO PESOS 00/100 M.N.)"},
        {"1", "", "(UN PESOS 00/100 M.N.)"},
        {"21.05", "", "(VEINTIUN PESOS 05/100 M.N.)"},
        {"30", "", "(TREINTA PESOS 00/100 M.N.)"},
        {"31", "", "(TREINTA Y UN PESOS 00/100 M.N.)"},
        {"100", "", "(CIEN PESOS 00/100 M.N.)"},
        {"101", "", "(CIENTO UN PESOS 00/100 M.N.)"},
        {"110", "", "(CIENTO DIEZ PESOS 00/100 M.N.)"},
        {"200", "", "(DOSCIENTOS PESOS 00/100 M.N.)"},
        {"1000", "", "(UN MIL PESOS 00/100 M.N.)"},
        {"1234.50", "", "(UN MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.)"},
        {"100100", "", "(CIEN MIL CIEN PESOS 00/100 M.N.)"},
        {"1000000", "", "(UN MILLON PESOS 00/100 M.N.)"},
        {"2500000.75", "", "(DOS MILLONES QUINIENTOS MIL PESOS 75/100 M.N.)"},
        {"5000000000", "", "(CINCO MIL MILLONES PESOS 00/100 M.N.)"},
        {"1000000000000", "", "(UN BILLON PESOS 00/100 M.N.)"},
        {"2000000000001", "", "(DOS BILLONES UN PESOS 00/100 M.N.)"},
        {"99999999999999.9999", "",
         "(NOVENTA Y NUEVE BILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE "
         "MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS 99/100 M.N.)"},
        {"12.345", "", "(DOCE PESOS 34/100 M.N.)"},
        {"12.995", "", "(DOCE PESOS 99/100 M.N.)"},
        {"12.999", "", "(DOCE PESOS 99/100 M.N.)"},
        {"100", "DOLARES/USD", "(CIEN DOLARES 00/100 USD)"},
        {"100", "DOLARES", "(CIEN DOLARES 00/100)"},
        {"16.5", "EUROS/EUR/X", "(DIECISEIS EUROS 50/100 EUR/X)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ImporteConLetra(TextoAMoneda(QString::fromLatin1(c.importe)), QString::fromUtf8(c.unidad)),
                  QString::fromUtf8(c.esperado))
            << c.importe;
    // The largest amount the money type holds still has its words and its cents.
    EXPECT_EQ(ImporteConLetra(Moneda::DeDiezmilesimos(INT64_MAX)),
              QStringLiteral("(NOVECIENTOS VEINTIDOS BILLONES TRESCIENTOS TREINTA Y SIETE MIL DOSCIENTOS TRES MILLONES "
                             "SEISCIENTOS OCHENTA Y CINCO MIL CUATROCIENTOS SETENTA Y SIETE PESOS 58/100 M.N.)"));
    // An amount below zero has no words, even one ten-thousandth below, whose cents would be 00.
    EXPECT_EQ(ImporteConLetra(Moneda::DeDiezmilesimos(-50000)), QString());
    EXPECT_EQ(ImporteConLetra(Moneda::DeDiezmilesimos(-1)), QString());
}
