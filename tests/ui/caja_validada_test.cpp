// The validated text box's typing rules, validation and formatting.
#include <gtest/gtest.h>

#include "impresion_qt.h"
#include "ui/caja_validada.h"

using namespace provexa::ui;

namespace {

// Drives CajaValidada through its own calls, with no window: character codes go in, and the text,
// the caret and the Efectos of each step are read back. EntradaFoco starts an edit and keeps the
// text on entry, Caracter applies the typing rules, and Salida validates, formats and reports
// whether the focus must return. The box works on dates, numbers or plain text according to its
// properties. Fecha() builds an empty date box whose today is fixed at 9 July 2024, so that
// completed dates do not depend on the clock; the text is cleared after EntradaFoco so that typing
// starts from nothing.
CajaValidada Fecha()
{
    CajaValidada c;
    c.RFecha = true;
    c.hoy = QDate(2024, 7, 9);
    c.EntradaFoco();
    c.texto.clear();
    return c;
}

// Sends the keys one by one and returns the effects of the last one only. A beep on an earlier key
// is lost, so a test types the accepted keys first and the key under test in a second call.
Efectos Teclea(CajaValidada& c, const QString& teclas)
{
    Efectos ultimo;
    for (QChar k : teclas) ultimo = c.Caracter(k.unicode());
    return ultimo;
}

TEST(CajaFecha, TecleoSobreLaMascara)
{
    // A digit that cannot begin a day or month gets a zero in front: in 5398 the 5 gives 05, the 3
    // gives 03, and 98 is widened to 1998. Years 07 and 00 become 2007 and 2000. Places not yet
    // typed stay blank, so the text keeps its ten characters.
    const std::pair<const char*, const char*> casos[] = {
        {"15032024", "15/03/2024"}, {"5398", "05/03/1998"}, {"1203" "07", "12/03/2007"}, {"4", "04/       "},
        {"1/", "1 /       "},       {"021", "02/1      "},  {"02300", "02/03/2000"},
    };
    for (const auto& [teclas, texto] : casos) {
        CajaValidada c = Fecha();
        Teclea(c, QString::fromLatin1(teclas));
        EXPECT_EQ(c.texto, QString::fromLatin1(texto)) << teclas;
    }
    CajaValidada c = Fecha();
    Teclea(c, QStringLiteral("4"));
    EXPECT_EQ(c.caret, 3);  // the caret goes on to the month
}

TEST(CajaFecha, DigitosRechazadosConPitido)
{
    CajaValidada c = Fecha();
    Teclea(c, QStringLiteral("0"));
    // The second digit completes the day, and only then can 00 be told from 01 to 09.
    EXPECT_TRUE(Teclea(c, QStringLiteral("0")).pita);  // day 00
    c = Fecha();
    Teclea(c, QStringLiteral("151"));
    EXPECT_TRUE(Teclea(c, QStringLiteral("3")).pita);  // month 13
    // The refused key leaves the caret on the second digit of the month, ready for another.
    EXPECT_EQ(c.caret, 4);
    c = Fecha();
    Teclea(c, QStringLiteral("150"));
    EXPECT_TRUE(Teclea(c, QStringLiteral("0")).pita);  // month 00
    c = Fecha();
    Teclea(c, QStringLiteral("15032024"));
    EXPECT_TRUE(Teclea(c, QStringLiteral("1")).pita);  // full
    // A second box is used so that c keeps its full date for the backspace steps below.
    CajaValidada otra = Fecha();
    EXPECT_FALSE(Teclea(otra, QStringLiteral("x")).pita);  // not a digit: dropped silently
    // Backspace goes back to the start of a field.
    for (auto [desde, hacia] : {std::pair{2, 0}, {5, 3}, {9, 6}, {0, 0}}) {
        // The fields start at 0, 3 and 6. A caret at 9 is inside the year and goes to 6, and one
        // at 0 has nowhere to go but the key is still swallowed.
        c.caret = desde;
        EXPECT_TRUE(c.Caracter(8).tragada);
        EXPECT_EQ(c.caret, hacia);
    }
}

TEST(CajaFecha, ValidacionYSalida)
{
    CajaValidada c = Fecha();
    // A date without its year passes because leaving the box completes it, and zeros or blanks
    // count as no date. A half-typed day such as "1 " fails, and so do days that the calendar
    // lacks, such as 31 April or 29 February 2023.
    const std::pair<const char*, bool> validas[] = {
        {"15/03/2024", true}, {"31/04/2024", false}, {"29/02/2024", true}, {"29/02/2023", false},
        {"1 /03/2024", false}, {"15/03/    ", true}, {"00/00/0000", true}, {"          ", true}, {"15/13/2024", false},
    };
    for (const auto& [t, ok] : validas) {
        c.texto = QString::fromLatin1(t);
        EXPECT_EQ(c.ChecaValidacion(), ok) << t;
    }
    // Enter with a wrong date beeps and keeps the focus; with a good one moves on.
    c.texto = QStringLiteral("31/04/2024");
    c.caret = 10;
    auto e = c.Caracter(13);
    EXPECT_TRUE(e.pita);
    EXPECT_EQ(c.caret, 0);
    c.texto = QStringLiteral("15/03/    ");
    e = c.Caracter(13);
    EXPECT_TRUE(e.enviaTab);
    // Caracter leaves the key in KeyAscii, and Salida behaves differently after Enter than after
    // the mouse.
    EXPECT_EQ(c.KeyAscii, 13);
    e = c.Salida({});
    // Only the year was blank, so it is taken from today, 2024.
    EXPECT_EQ(c.texto, QStringLiteral("15/03/2024"));  // completed from today
    EXPECT_EQ(c.RText().toDate(), QDate(2024, 3, 15));
    EXPECT_TRUE(e.modificado);
    EXPECT_TRUE(e.perdioFoco);

    // 0 and Enter puts today's date (or the default) in.
    c = Fecha();
    Teclea(c, QStringLiteral("0"));
    c.Caracter(13);
    EXPECT_EQ(c.texto, QStringLiteral("09/07/2024"));
    c = Fecha();
    // RDefault goes before today's date when both could be used.
    c.RDefault = QStringLiteral("01/01/2024");
    Teclea(c, QStringLiteral("0"));
    c.Caracter(13);
    EXPECT_EQ(c.texto, QStringLiteral("01/01/2024"));

    // A box left empty takes the default or today, unless it may stay empty.
    c = Fecha();
    // A lone blank counts as an empty box.
    c.texto = QStringLiteral(" ");
    c.Salida({});
    EXPECT_EQ(c.texto, QStringLiteral("09/07/2024"));
    c = Fecha();
    // With RFecCero the box may be left empty. That is still a change, since the text on entry was
    // 05/01/2024.
    c.RFecCero = true;
    c.setRText(QDate(2024, 1, 5));
    c.EntradaFoco();
    EXPECT_EQ(c.TextoAlEntrar(), QStringLiteral("05/01/2024"));
    c.texto.clear();
    e = c.Salida({});
    EXPECT_TRUE(c.texto.isEmpty());
    EXPECT_TRUE(e.modificado);
}

TEST(CajaFecha, FechaIncorrectaAlSalirPorRaton)
{
    CajaValidada c = Fecha();
    c.texto = QStringLiteral("31/04/2024");
    // Zero means that no key caused the exit, so Salida asks through the callback. True keeps the
    // user in the box, and false gives up the typed date.
    c.KeyAscii = 0;
    auto e = c.Salida([] { return true; });  // OK: stay and correct it
    EXPECT_TRUE(e.preguntaFecha);
    EXPECT_TRUE(e.regresaFoco);
    // The mark is set while the focus is on its way back, and the next EntradaFoco clears it.
    EXPECT_TRUE(c.SaltaValidacion());
    c.EntradaFoco();  // the next entry keeps the wrong text and clears the mark
    EXPECT_EQ(c.texto, QStringLiteral("31/04/2024"));
    EXPECT_FALSE(c.SaltaValidacion());
    e = c.Salida([] { return false; });  // Cancel: the text on entry comes back
    EXPECT_TRUE(e.perdioFoco);
    EXPECT_EQ(c.texto, c.TextoAlEntrar());
    c.texto = QStringLiteral("31/04/2024");
    // After Enter there is no question to ask, so an empty callback is enough; the focus simply
    // returns.
    c.KeyAscii = 13;
    e = c.Salida({});
    EXPECT_FALSE(e.preguntaFecha);
    EXPECT_TRUE(e.regresaFoco);
}

TEST(CajaNumero, LimitesDeDigitosYFormato)
{
    CajaValidada c;
    // The number gives the digit limits: 6 before the point and 2 after it.
    c.setRNumero(6.2);
    EXPECT_EQ(c.DigitosEnteros(), 6);
    EXPECT_EQ(c.DigitosDecimales(), 2);
    c.EntradaFoco();
    Teclea(c, QStringLiteral("12345678"));
    // The seventh and eighth digits are dropped.
    EXPECT_EQ(c.texto, QStringLiteral("123456"));
    c.texto.clear(), c.caret = 0;
    Teclea(c, QStringLiteral("1234.567x"));
    // The third decimal and the letter are both ignored.
    EXPECT_EQ(c.texto, QStringLiteral("1234.56"));
    c.caret = int(c.texto.size());
    c.texto = QStringLiteral("1234.5");
    c.caret = 6;
    c.RFmtComas = true;
    c.FormateaNumeroSalida();
    // RFixed fills the decimals up to the limit, so 1234.5 gets its second one along with the
    // comma.
    EXPECT_EQ(c.texto, QStringLiteral("1,234.50"));
    c.RFmtComas = false, c.RFixed = false;
    c.texto = QStringLiteral("1234.5"), c.caret = 6;
    c.FormateaNumeroSalida();
    EXPECT_EQ(c.texto, QStringLiteral("1234.5"));
    c.texto = QStringLiteral(".5"), c.caret = 2;
    c.FormateaNumeroSalida();
    EXPECT_EQ(c.texto, QStringLiteral("0.5"));
    c.texto = QStringLiteral("00"), c.caret = 2;
    c.FormateaNumeroSalida();
    // A zero is shown as an empty box, and SWCero records that it was a zero. With RZero on, the 0
    // stays in the text.
    EXPECT_TRUE(c.SWCero);
    EXPECT_TRUE(c.texto.isEmpty());
    c.RZero = true;
    c.texto = QStringLiteral("0"), c.caret = 1;
    c.FormateaNumeroSalida();
    EXPECT_EQ(c.texto, QStringLiteral("0"));
    // Right-aligned to MaxLength, never cut.
    c.MaxLength = 8;
    c.texto = QStringLiteral("12.5"), c.caret = 4;
    c.RFixed = true;
    c.FormateaNumeroSalida();
    // 12.50 takes five of the eight places, so three blanks go in front.
    EXPECT_EQ(c.texto, QStringLiteral("   12.50"));
    c.MaxLength = 3;
    c.texto = QStringLiteral("123456"), c.caret = 6;
    c.FormateaNumeroSalida();
    // The nine characters exceed MaxLength 3, but cutting them would change the number.
    EXPECT_EQ(c.texto, QStringLiteral("123456.00"));
}

TEST(CajaNumero, SignoUnDigitoYRango)
{
    CajaValidada c;
    c.setRNumero(4.2);
    c.RFmtNeg = true;
    c.EntradaFoco();
    Teclea(c, QStringLiteral("12-"));
    // The minus may be typed at any point: it goes to the front and the caret moves one place on
    // with the text. A second minus takes it away.
    EXPECT_EQ(c.texto, QStringLiteral("-12"));
    EXPECT_EQ(c.caret, 3);
    Teclea(c, QStringLiteral("-"));
    EXPECT_EQ(c.texto, QStringLiteral("12"));
    c.RFmtNeg = false;
    Teclea(c, QStringLiteral("-"));
    EXPECT_EQ(c.texto, QStringLiteral("12"));
    // Overwrite inside the text.
    c.caret = 0;
    Teclea(c, QStringLiteral("9"));
    EXPECT_EQ(c.texto, QStringLiteral("92"));

    CajaValidada uno;
    uno.setRNumero(1);
    uno.EntradaFoco();
    Teclea(uno, QStringLiteral("3"));
    Teclea(uno, QStringLiteral("7"));
    // With room for one digit, a new digit replaces the old one instead of being refused.
    EXPECT_EQ(uno.texto, QStringLiteral("7"));

    CajaValidada r;
    r.setRNumero(3);
    r.RNumMin = 1, r.RNumMax = 10;
    r.EntradaFoco();
    Teclea(r, QStringLiteral("12"));
    auto e = r.Salida({});
    EXPECT_EQ(e.mensajeRango, QStringLiteral("El numero seleccionado esta fuera de rango\nSeleccione un numero entre 1 y 10"));
    EXPECT_TRUE(e.regresaFoco);
    // Without a default, 12 is replaced by 1, the lower limit here, and not by the nearer limit
    // 10.
    EXPECT_EQ(r.texto, QStringLiteral("1"));
    // Once RDefault is set, it is the replacement for a value out of range.
    r.RDefault = QStringLiteral("5");
    r.texto = QStringLiteral("12"), r.caret = 2;
    r.MarcaPerdioFocoControl();
    e = r.Salida({});
    EXPECT_TRUE(e.mensajeRango.isEmpty());  // left by the mouse: replaced without a message
    EXPECT_EQ(r.texto, QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(r.RText().toDouble(), 5);
}

TEST(CajaTexto, SobrescrituraFiltroYEsc)
{
    CajaValidada c;
    c.setRText(QStringLiteral("abc"));
    c.EntradaFoco();
    c.caret = 1;
    Teclea(c, QStringLiteral("X"));
    // The X overwrites the b, and the text carries a blank at the end for the caret to move onto.
    EXPECT_EQ(c.texto, QStringLiteral("aXc "));
    EXPECT_EQ(c.caret, 2);
    c.KeyAscii = 13;
    auto e = c.Salida({});
    // Leaving by Enter cuts the text at the caret. The caret is at 2, so the c is lost along with
    // the blank.
    EXPECT_EQ(c.texto, QStringLiteral("aX"));
    EXPECT_TRUE(e.modificado);

    CajaValidada f;
    f.RFiltro = QStringLiteral("sn");
    f.MaxLength = 1;
    f.EntradaFoco();
    e = f.Caracter('s');
    EXPECT_TRUE(e.cambio);
    // The filter lists lower-case letters, yet the accepted one is stored in upper case.
    EXPECT_EQ(f.texto, QStringLiteral("S"));
    EXPECT_EQ(f.ValorRText(), QVariant(QStringLiteral("S")));
    e = f.Caracter('x');
    EXPECT_FALSE(e.cambio);
    EXPECT_EQ(f.texto, QStringLiteral("S"));

    // Esc undoes first, then leaves backwards.
    CajaValidada u;
    u.setRText(QStringLiteral("uno"));
    u.EntradaFoco();
    Teclea(u, QStringLiteral("Z"));
    e = u.Caracter(27);
    EXPECT_EQ(u.texto, QStringLiteral("uno"));
    EXPECT_EQ(u.caret, 0);
    EXPECT_FALSE(e.enviaShiftTab);
    e = u.Caracter(27);
    EXPECT_TRUE(e.enviaShiftTab);
    // The key is kept for Salida: the caret is at 0, but after Esc the text is not cut as it is
    // after Enter.
    EXPECT_EQ(u.KeyAscii, 27);
    e = u.Salida({});
    EXPECT_EQ(u.texto, QStringLiteral("uno"));
    EXPECT_FALSE(e.modificado);

    // Upper case, insert mode with a full text, MaxLength beep.
    CajaValidada m;
    m.RMayusculas = true;
    m.MaxLength = 3;
    m.EntradaFoco();
    Teclea(m, QStringLiteral("abc"));
    EXPECT_EQ(m.texto.trimmed(), QStringLiteral("ABC"));
    EXPECT_TRUE(Teclea(m, QStringLiteral("d")).pita);
    // Key code 45 is Insert, which switches from overwriting to inserting.
    m.TeclaAbajo(45);
    EXPECT_TRUE(m.ModoInsertar());
    m.caret = 1;
    Teclea(m, QStringLiteral("z"));
    // The z goes in after the A, and the C is pushed out because the text may hold only three
    // characters.
    EXPECT_EQ(m.texto, QStringLiteral("AZB"));

    CajaValidada vacia;
    // An empty text box gives one blank as its value, not an empty string; a number box gives 0.
    EXPECT_EQ(vacia.RText(), QVariant(QStringLiteral(" ")));
    CajaValidada n;
    n.setRNumero(5);
    EXPECT_EQ(n.RText(), QVariant(0));
}

}  // namespace
