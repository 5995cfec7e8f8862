/*
 * Checks the validators for six-digit dates, RFCs and CURPs by their result, by the text they
 * leave in their argument and by the exact dialogs they raise. The dialogs are scripted: a test
 * queues answers in respuestas, the validators take them in order, and what was shown is kept in
 * mostrados for the checks that follow. Plain errors refuse the value outright, while a wrong
 * check digit or an inconvenient word is put as a question. Limpia empties the record so that a
 * later count starts from zero.
 */
#include <gtest/gtest.h>

#include "core/identidad.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using provexa::pruebas::DialogosGuionados;

// Year 00 counts as a leap year, so 000229 passes while 010229 fails. Month and day must exist
// (991301, 990001, 990100 and 990431 are refused), and the length must be six once outer blanks
// are gone.
TEST(Identidad, FechaAAMMDD)
{
    const struct {
        const char* texto;
        bool valida;
    } casos[] = {
        {"000229", true},  {"040229", true},  {"010229", false}, {"010228", true},
        {"990431", false}, {"990430", true},  {"991301", false}, {"990001", false},
        {"990100", false}, {"991231", true},  {" 991231 ", true}, {"99123", false},
        {"9912311", false},
    };
    for (const auto& c : casos) {
        QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(ValidaFechaAAMMDD(t), c.valida) << c.texto;
    }
    // The date is passed by reference and comes back trimmed, so a caller finds the bare six
    // digits in its own variable after the call.
    QString t = QStringLiteral("  991231 ");
    ValidaFechaAAMMDD(t);
    EXPECT_EQ(t, QStringLiteral("991231"));
}

TEST(Identidad, RFCDePersonasMoralesYFisicas)
{
    DialogosGuionados dialogos;
    // Published valid codes: check digits right, no question asked.
    for (const char* valido : {"GODE561231GR8", "VADA800927DJ3", "EKU9003173C9", "MAG041126GT8", "IIA040805DZ4",
                               "vada800927dj3"}) {
        QString rfc = QString::fromUtf8(valido);
        EXPECT_TRUE(ValidaRFCPersonaMoral(rfc)) << valido;
        // A 12-character code gains one leading blank and a 13-character one keeps its length, so
        // both kinds leave with 13.
        EXPECT_EQ(rfc.size(), 13);
        EXPECT_EQ(rfc, rfc.toUpper());
    }
    EXPECT_TRUE(dialogos.mostrados.empty());
    QString moral = QStringLiteral("EKU9003173C9");
    ValidaRFCPersonaMoral(moral);
    EXPECT_EQ(moral, QStringLiteral(" EKU9003173C9"));  // the caller keeps the blank

    // A wrong check digit: No refuses, Yes keeps it.
    dialogos.respuestas = {Respuesta::No, Respuesta::Si};
    QString rfc = QStringLiteral("GODE561231GR9");
    EXPECT_FALSE(ValidaRFCPersonaMoral(rfc));
    // Set again because the validator can rewrite its argument: both calls must start from the
    // same text for the answer to be the only difference.
    rfc = QStringLiteral("GODE561231GR9");
    EXPECT_TRUE(ValidaRFCPersonaMoral(rfc));
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("ERROR en Dígito Verificador, Lo dejamos Así ?"));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("DIGITO VERIFICADOR"));
    EXPECT_EQ(dialogos.mostrados[0].botones, Botones::SiNo);
    EXPECT_EQ(dialogos.mostrados[0].botonPredeterminado, 1);

    // One fault per row: 8 characters are too few, 561331 has month 13, and the last three carry a
    // digit among the letters, a hyphen near the end and a blank inside the letters.
    const struct {
        const char* rfc;
        const char* mensaje;
    } rechazos[] = {
        {"GODE5612", "Error al Capturar , Verifique..."},
        {"GODE561331GR8", "Error en Fecha de nacimiento AAMMDD: Posiciones 5-10, Verifique..."},
        {"G0DE561231GR8", "Error al Capturar R.F.C., Verifique..."},
        {"GODE561231G-8", "Error al Capturar R.F.C., Verifique..."},
        {"GO E561231GR8", "Error al Capturar R.F.C., Verifique..."},
    };
    for (const auto& c : rechazos) {
        dialogos.Limpia();
        QString r = QString::fromUtf8(c.rfc);
        EXPECT_FALSE(ValidaRFCPersonaMoral(r)) << c.rfc;
        // Exactly one dialog: the first failed check ends the validation, with no second message.
        ASSERT_EQ(dialogos.mostrados.size(), 1u) << c.rfc;
        EXPECT_EQ(dialogos.mostrados[0].texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
        EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Critico);
    }

    // An inconvenient word with a right check digit: asked, No refuses.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::No};
    rfc = QStringLiteral("BUEY800101AB2");
    EXPECT_FALSE(ValidaRFCPersonaMoral(rfc));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    // The suggestion puts X in place of the second letter, BUEY to BXEY.
    EXPECT_EQ(dialogos.mostrados[0].texto,
              QStringLiteral("CORREGIR la palabra inconveniente a BXEY, Lo dejamos Así ? "));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("PALABRA INCONVENIENTE"));
}

TEST(Identidad, CURP)
{
    DialogosGuionados dialogos;
    // Only the first ten characters, HEGG560427, have to agree with the RFC; its ending QQ1 is not
    // compared.
    EXPECT_TRUE(ValidaCURP(QStringLiteral("HEGG560427MVZRRL04"), QStringLiteral("HEGG560427QQ1")));
    EXPECT_TRUE(ValidaCURP(QStringLiteral("maar790213hmnrlf03"), QString()));
    EXPECT_TRUE(ValidaCURP(QStringLiteral("MAAR790213HMNRLF03"), QStringLiteral(" ABC")));  // blank: no RFC
    EXPECT_TRUE(dialogos.mostrados.empty());

    // The rows also fix the order of the checks: HEG1 with sex X reports the sex, and the same
    // HEG1 with M gets as far as the character error. The first row has 17 characters instead of
    // 18, and the last shows that position 18 must be a digit.
    const struct {
        const char* curp;
        const char* rfc;
        const char* mensaje;
    } rechazos[] = {
        {"HEGG560427MVZRRL0", "", "Error al Capturar , Verifique..."},
        {"HEGG560427MVZRRL04", "HEGG560428", "Primeras 10 posiciones diferentes al R.F.C., Verifique..."},
        {"HEGG561327MVZRRL04", "", "Error en Fecha de nacimiento AAMMDD: Posiciones 5-10, Verifique..."},
        // The sex is checked before the characters.
        {"HEG1560427XVZRRL04", "", "ERROR en Sexo posición 11:  H=Hombre  M=Mujer, Verifique..."},
        {"HEGG560427MXXRRL04", "", "ERROR en Entidad Federativa, posiciones 12-13, Verifique..."},
        {"HEG1560427MVZRRL04", "", "Error al Capturar C.U.R.P., Verifique..."},
        {"HEGG560427MVZR1L04", "", "Error al Capturar C.U.R.P., Verifique..."},
        {"HEGG560427MVZRRL0A", "", "Error al Capturar C.U.R.P., Verifique..."},
    };
    for (const auto& c : rechazos) {
        dialogos.Limpia();
        EXPECT_FALSE(ValidaCURP(QString::fromUtf8(c.curp), QString::fromUtf8(c.rfc))) << c.curp;
        ASSERT_EQ(dialogos.mostrados.size(), 1u) << c.curp;
        EXPECT_EQ(dialogos.mostrados[0].texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
    }

    // Wrong check digit: No refuses, Yes keeps it; the question ends in a blank.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::No, Respuesta::Si};
    EXPECT_FALSE(ValidaCURP(QStringLiteral("HEGG560427MVZRRL05"), QString()));
    EXPECT_TRUE(ValidaCURP(QStringLiteral("HEGG560427MVZRRL05"), QString()));
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("ERROR en Dígito Verificador, Lo dejamos Así ? "));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("DIGITO VERIFICADOR"));

    // The last position accepts a digit or a letter.
    dialogos.Limpia();
    dialogos.porOmision = Respuesta::Si;
    // The letter A stands in position 17, before the digit 4. Questions are answered Yes here, so
    // the result depends on the characters and not on the check digit.
    EXPECT_TRUE(ValidaCURP(QStringLiteral("HEGG560427MVZRRLA4"), QString()));
}
