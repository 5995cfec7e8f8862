#include <gtest/gtest.h>

#include "core/identidad.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using provexa::pruebas::DialogosGuionados;

namespace {

const char* const kFecha = "Error en Fecha de nacimiento AAMMDD: Posiciones 5-10, verifique...";
const char* const kFormato = "Error al Capturar el RFC, ¿Desea dejarlo así?";
const char* const kDigito = "ERROR en Dígito Verificador, ¿Desea dejarlo así?";

}  // namespace

TEST(VerificaRFC, CasosConRespuestas)
{
    using R = Respuesta;
    const struct {
        const char* texto;
        std::vector<Respuesta> respuestas;
        bool resultado;
        const char* normalizado;        // the text written back
        std::vector<const char*> cajas;  // messages and questions shown, in order
    } casos[] = {
        // Lower case and dashes: normalised before any check.
        {"gode-561231-gr8", {}, true, "GODE561231GR8", {}},
        // A company's 12 characters get a leading blank.
        {"EKU-900317-3C9", {}, true, " EKU9003173C9", {}},
        // Dates: refused with their message only, no question.
        {"GODE561331GR8", {}, false, "GODE561331GR8", {kFecha}},
        {"GODE560230GR8", {}, false, "GODE560230GR8", {kFecha}},
        {"GODE010229GR8", {}, false, "GODE010229GR8", {kFecha}},
        // 29 February of year 00 is a leap day; remainder 0 expects "0".
        {"JUAN000229AA0", {}, true, "JUAN000229AA0", {}},
        // Remainder 1 expects "A".
        {"GOMA850101ABA", {}, true, "GOMA850101ABA", {}},
        // Wrong check digit: No refuses, Yes keeps it.
        {"GODE561231GR9", {R::No}, false, "GODE561231GR9", {kDigito}},
        {"GODE561231GR9", {R::Si}, true, "GODE561231GR9", {kDigito}},
        // An inconvenient first word, offered with its second letter replaced.
        {"BUEY800101AB2", {R::No}, false, "BUEY800101AB2",
         {"CORREGIR la palabra inconveniente a BXEY, ¿Desea dejarlo así? "}},
        {"BUEY800101AB2", {R::Si}, true, "BUEY800101AB2",
         {"CORREGIR la palabra inconveniente a BXEY, ¿Desea dejarlo así? "}},
        // A kept wrong digit goes on to the word.
        {"BUEY800101AB0", {R::Si, R::No}, false, "BUEY800101AB0",
         {kDigito, "CORREGIR la palabra inconveniente a BXEY, ¿Desea dejarlo así? "}},
        // "&" and "Ñ" are letters of the name part: right codes pass without a question.
        {"A&C800101AB3", {}, true, " A&C800101AB3", {}},
        {"muño800101ab3", {}, true, "MUÑO800101AB3", {}},
        // A digit among the name letters: the format question, no check digit.
        {"G0DE561231GR8", {R::Si}, true, "G0DE561231GR8", {kFormato}},
        // 11 characters: the format question only, not even the date.
        {"GODE561331G", {R::No}, false, "GODE561331G", {kFormato}},
        {"GODE561331G", {R::Si}, true, "GODE561331G", {kFormato}},
    };
    for (const auto& c : casos) {
        DialogosGuionados dialogos;
        dialogos.respuestas.assign(c.respuestas.begin(), c.respuestas.end());
        dialogos.porOmision = Respuesta::Cancelar;  // an unexpected question fails the case
        QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(VerificaRFC(texto), c.resultado) << c.texto;
        EXPECT_EQ(texto, QString::fromUtf8(c.normalizado)) << c.texto;
        ASSERT_EQ(dialogos.mostrados.size(), c.cajas.size()) << c.texto;
        for (size_t i = 0; i < c.cajas.size(); ++i)
            EXPECT_EQ(dialogos.mostrados[i].texto, QString::fromUtf8(c.cajas[i])) << c.texto;
        EXPECT_TRUE(dialogos.respuestas.empty()) << c.texto;
    }
}

TEST(VerificaRFC, TitulosIconosYBotones)
{
    DialogosGuionados dialogos;
    dialogos.porOmision = Respuesta::No;
    const struct {
        const char* texto;
        const char* titulo;
        Icono icono;
        Botones botones;
        int predeterminado;
    } casos[] = {
        {"GODE561331GR8", "ERROR", Icono::Critico, Botones::Aceptar, 0},
        {"GODE561231GR9", "ERROR", Icono::Pregunta, Botones::SiNo, 1},
        {"BUEY800101AB2", "ADVERTENCIA", Icono::Pregunta, Botones::SiNo, 1},
        {"GODE5612", "ERROR", Icono::Critico, Botones::SiNo, 1},
    };
    for (const auto& c : casos) {
        dialogos.Limpia();
        QString texto = QString::fromUtf8(c.texto);
        EXPECT_FALSE(VerificaRFC(texto));
        ASSERT_EQ(dialogos.mostrados.size(), 1u) << c.texto;
        const MensajeCaja& m = dialogos.mostrados[0];
        EXPECT_EQ(m.titulo, QString::fromUtf8(c.titulo)) << c.texto;
        EXPECT_EQ(m.icono, c.icono) << c.texto;
        EXPECT_EQ(m.botones, c.botones) << c.texto;
        EXPECT_EQ(m.botonPredeterminado, c.predeterminado) << c.texto;
    }
}

TEST(VerificaRFC, ElCheckeoDeEmpresasAceptaLasMismasLetras)
{
    DialogosGuionados dialogos;
    QString rfc = QStringLiteral("A&C800101AB3");
    EXPECT_TRUE(ValidaRFCPersonaMoral(rfc));
    EXPECT_EQ(rfc, QStringLiteral(" A&C800101AB3"));
    rfc = QStringLiteral("ROÑA800101AB4");
    EXPECT_TRUE(ValidaRFCPersonaMoral(rfc));
    EXPECT_TRUE(dialogos.mostrados.empty());
    // Outside the name part they stay out of place.
    dialogos.Limpia();
    rfc = QStringLiteral("GODE561231&R8");
    EXPECT_FALSE(ValidaRFCPersonaMoral(rfc));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Error al Capturar R.F.C., Verifique..."));
}
