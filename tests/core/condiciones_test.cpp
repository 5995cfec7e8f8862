/*
 * Checks the functions that turn what a user types in a filter box, such as "3, 9-5" or
 * "15/03/18-01/03/18", into an SQL condition with bound values and a tidied text of what was
 * applied. CondicionLista and CondicionFechas both append to a CondicionSQL passed in, joining
 * with AND when it already holds text, and both accept as column a plain name or a substring of
 * one. FechaDDMMAA and QuitaGatos are tested alone. The last test runs the combined conditions on
 * each engine.
 */
#include "core/condiciones.h"

#include <gtest/gtest.h>

#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// One typed list and what it must produce; each case starts from an empty condition.
struct CasoLista {
    const char* lista;
    bool citado;
    const char* texto;        // condition appended to an empty WHERE
    QVariantList valores;
    // The list as the function returns it, with ranges put in order and dropped items left out.
    const char* normalizada;
};

}  // namespace

TEST(CondicionLista, CasosDeListasNumericasYCitadas)
{
    // In the first case 3 becomes an equality, 9-5 is turned round to BETWEEN 5 AND 9, and 7-7
    // shrinks to the equality 7, giving the values 3, 5, 9, 7. A range from zero to zero adds
    // nothing, and an open end such as "5-" counts from 0. Quoted items keep their leading blank
    // (" 007"), but the ends of a quoted range are trimmed, so " 20 - 10 " gives "10" and "20".
    const std::vector<CasoLista> casos = {
        {"3, 9-5, 7-7", false, "(ALM_Clave = ? OR ALM_Clave BETWEEN ? AND ? OR ALM_Clave = ?)", {3, 5, 9, 7}, "3,5-9,7"},
        {"0-0", false, "", {}, ""},
        {"1,0-0", false, "(ALM_Clave = ?)", {1}, "1"},
        {"5-", false, "(ALM_Clave BETWEEN ? AND ?)", {0, 5}, "0-5"},
        {"-5", false, "(ALM_Clave BETWEEN ? AND ?)", {0, 5}, "0-5"},
        {"2.50", false, "(ALM_Clave = ?)", {2.5}, "2.5"},
        {"", false, "", {}, ""},
        {"   ", false, "", {}, ""},
        {" 007,B", true, "(ALM_Clave = ? OR ALM_Clave = ?)", {" 007", "B"}, " 007,B"},
        {" 20 - 10 ", true, "(ALM_Clave BETWEEN ? AND ?)", {"10", "20"}, "10-20"},
        {"A-A", true, "(ALM_Clave = ?)", {"A"}, "A"},
        {"00-0", true, "", {}, ""},
        {"A1-A9", true, "(ALM_Clave BETWEEN ? AND ?)", {"A1", "A9"}, "A1-A9"},
    };
    for (const auto& c : casos) {
        CondicionSQL where;
        const QString r = CondicionLista(where, QStringLiteral("ALM_Clave"), QString::fromUtf8(c.lista), c.citado);
        EXPECT_EQ(where.texto, QString::fromUtf8(c.texto)) << c.lista;
        EXPECT_EQ(r, QString::fromUtf8(c.normalizada)) << c.lista;
        // Must stop the test when the counts differ, because the loop below indexes both lists
        // with the same position.
        ASSERT_EQ(where.valores.size(), c.valores.size()) << c.lista;
        for (int i = 0; i < c.valores.size(); ++i) {
            // Quoted values are compared as text, so that " 007" does not pass for 7; numeric ones
            // as doubles, whatever number type was bound.
            if (c.citado) EXPECT_EQ(where.valores[i].toString(), c.valores[i].toString()) << c.lista;
            else EXPECT_DOUBLE_EQ(where.valores[i].toDouble(), c.valores[i].toDouble()) << c.lista;
        }
    }
}

TEST(CondicionLista, SeAgregaConAndAUnWhereQueYaTieneTexto)
{
    CondicionSQL where(QStringLiteral("EMP_Clave = ?"), {1});
    CondicionLista(where, QStringLiteral("P.PRD_Codigo"), QStringLiteral("1,2"), true);
    // The alternatives stay inside parentheses; without them the AND would bind to the first one
    // alone, and the second would match rows of other companies.
    EXPECT_EQ(where.texto, QStringLiteral("EMP_Clave = ? AND (P.PRD_Codigo = ? OR P.PRD_Codigo = ?)"));
    EXPECT_EQ(where.valores, (QVariantList{1, QStringLiteral("1"), QStringLiteral("2")}));
}

TEST(CondicionLista, LoTecleadoQuedaComoValorNuncaComoSQL)
{
    CondicionSQL where;
    CondicionLista(where, QStringLiteral("PRD_Codigo"), QStringLiteral("x' OR 'a'='a"), true);
    EXPECT_EQ(where.texto, QStringLiteral("(PRD_Codigo = ?)"));
    EXPECT_EQ(where.valores, (QVariantList{QStringLiteral("x' OR 'a'='a")}));
    CondicionSQL numerico;
    // A numeric list keeps the leading number of an item: "1 OR 1=1" is read as 1 and the rest
    // never reaches the text or the values.
    EXPECT_EQ(CondicionLista(numerico, QStringLiteral("ALM_Clave"), QStringLiteral("1 OR 1=1"), false), QStringLiteral("1"));
    EXPECT_EQ(numerico.texto, QStringLiteral("(ALM_Clave = ?)"));
    // A column name that is not an identifier adds nothing, and says so.
    CondicionSQL malo;
    // Starts as true so that the final check proves the call itself cleared it.
    bool ok = true;
    CondicionLista(malo, QStringLiteral("1=1 OR X"), QStringLiteral("1"), false, &ok);
    EXPECT_TRUE(malo.Vacia());
    EXPECT_FALSE(ok);
}

// A column cannot be bound as a value, so it goes into the text and must match one of two shapes:
// a name, optionally with its table prefix, or a substring of such a name with two whole numbers.
// MID is rewritten as SUBSTRING and the spacing is made uniform. Each case runs through both the
// list and the date function.
TEST(CondicionLista, ColumnaSubcadenaAceptadaYCualquierOtraExpresionRechazada)
{
    struct Caso {
        const char* columna;
        const char* escrita;  // as it goes into the condition; nullptr: refused
    };
    const std::vector<Caso> casos = {
        {"SUBSTRING(PCTAS, 1, 4 )", "SUBSTRING(PCTAS, 1, 4)"},
        {" mid( C.PCTAS ,5,2) ", "SUBSTRING(C.PCTAS, 5, 2)"},
        {" ALM_Clave ", "ALM_Clave"},
        {"1=1 OR X", nullptr},
        {"SUBSTRING(PCTAS, 1, 4) OR 1=1", nullptr},
        {"SUBSTRING(PCTAS, 1, 4); DROP TABLE X", nullptr},
        {"SUBSTRING(PCTAS, A, 4)", nullptr},
        {"SUBSTRING(1, 1, 4)", nullptr},
        {"SUBSTRING(P..C, 1, 4)", nullptr},
        {"LEFT(PCTAS, 4)", nullptr},
        {"", nullptr},
    };
    for (const auto& c : casos) {
        const QString columna = QString::fromUtf8(c.columna);
        for (bool fechas : {false, true}) {
            SCOPED_TRACE(std::string(c.columna) + (fechas ? " (fechas)" : " (lista)"));
            CondicionSQL where(QStringLiteral("EMP_Clave = ?"), {1});
            bool ok = !c.escrita;  // starts opposite to the expected answer
            const QString lista = fechas ? QStringLiteral("15/03/18 ") : QStringLiteral("1101 ");
            const QString r = fechas ? CondicionFechas(where, columna, lista, &ok)
                                     : CondicionLista(where, columna, lista, true, &ok);
            if (c.escrita) {
                EXPECT_TRUE(ok);
                // The company condition is already there, so an accepted column shows up as one
                // equality after the AND, with its value second in the list.
                EXPECT_EQ(where.texto, QStringLiteral("EMP_Clave = ? AND (%1 = ?)").arg(QString::fromUtf8(c.escrita)));
                EXPECT_EQ(where.valores.size(), 2);
            } else {
                EXPECT_FALSE(ok);
                EXPECT_EQ(where.texto, QStringLiteral("EMP_Clave = ?"));
                EXPECT_EQ(where.valores, QVariantList{1});
                // A refused column returns the typed list unchanged, trailing blank included, and
                // the earlier condition keeps its text and its single value.
                EXPECT_EQ(r, lista);  // not reported as applied
            }
        }
        // ClaveSubcadena gives text for an accepted substring expression alone. It is empty for
        // refused columns and also for a plain name such as ALM_Clave, which is accepted but has
        // no parenthesis.
        EXPECT_EQ(ClaveSubcadena(columna).isEmpty(), !c.escrita || !columna.contains(QLatin1Char('('))) << c.columna;
    }
}

TEST(FechaDDMMAA, LecturaConAcarreoYRechazos)
{
    struct Caso {
        const char* texto;
        bool ok;
        QDate fecha;
        const char* reescrita;
    };
    // Days and months past their end carry over: 31/02/18 is three days past 28 February 2018,
    // hence 3 March, and month 13 of 2018 is January 2019. The two-digit year 18 is read as 2018
    // and 45 as 1945. On success the text is rewritten as six digits, so 01/13/2018 comes back as
    // 010119.
    const std::vector<Caso> casos = {
        {"15/03/18", true, QDate(2018, 3, 15), "150318"},
        {"150318", true, QDate(2018, 3, 15), "150318"},
        {"31/02/18", true, QDate(2018, 3, 3), "030318"},
        {"01/13/2018", true, QDate(2019, 1, 1), "010119"},
        {"01/01/45", true, QDate(1945, 1, 1), "010145"},
        {"1/3/8", false, {}, nullptr},    // 5 characters
        {"01/03/1", false, {}, nullptr},  // year of one character
        {"01/03/20189", false, {}, nullptr},
    };
    for (const auto& c : casos) {
        QString t = QString::fromUtf8(c.texto);
        QDate f;
        // t is read and rewritten by the call, which is why each case works on its own copy.
        EXPECT_EQ(FechaDDMMAA(t, f), c.ok) << c.texto;
        if (c.ok) {
            EXPECT_EQ(f, c.fecha) << c.texto;
            EXPECT_EQ(t, QString::fromUtf8(c.reescrita)) << c.texto;
        }
    }
}

TEST(CondicionFechas, RangosOrdenadosYDiasIgualesComoUnaFecha)
{
    CondicionSQL where(QStringLiteral("EMP_Clave = 1"));
    // The first range is reversed and comes out in order, 20/03/18 stands alone, 1/3/8 is too
    // short and is dropped, 05/04/18-050418 is one day written in two ways and becomes an
    // equality, and x-01/01/18 is dropped whole because one end is no date.
    const QString r = CondicionFechas(where, QStringLiteral("CES_Fecha"),
                                      QStringLiteral(" 15/03/18-01/03/18 , 20/03/18, 1/3/8, 05/04/18-050418, x-01/01/18 "));
    EXPECT_EQ(r, QStringLiteral("010318-150318,200318,050418"));
    EXPECT_EQ(where.texto, QStringLiteral("EMP_Clave = 1 AND (CES_Fecha BETWEEN ? AND ? OR CES_Fecha = ? OR CES_Fecha = ?)"));
    EXPECT_EQ(where.valores, (QVariantList{QDate(2018, 3, 1), QDate(2018, 3, 15), QDate(2018, 3, 20), QDate(2018, 4, 5)}));

    CondicionSQL vacio;
    // When no item is a date, the condition stays empty and so does the returned text.
    EXPECT_EQ(CondicionFechas(vacio, QStringLiteral("CES_Fecha"), QStringLiteral("1/3/8")), QString());
    EXPECT_TRUE(vacio.texto.isEmpty());
}

TEST(QuitaGatos, QuitaTodosYCambiaElArgumento)
{
    QString t = QStringLiteral("#01/03/18# - #x");
    EXPECT_EQ(QuitaGatos(t), QStringLiteral("01/03/18 - x"));
    EXPECT_EQ(t, QStringLiteral("01/03/18 - x"));
}

// The conditions run as written on both engines, the level of a segmented account included.
class CondicionEnBase : public PruebaConMotor {};

TEST_P(CondicionEnBase, ListaSobreUnNivelDeCuentaYFechas)
{
    // The first four characters of PCTAS are the account level that the list condition compares.
    Ejecuta(QStringLiteral("CREATE TABLE CTA_Prueba (PCTAS VARCHAR(20), CTA_Fecha DATETIME);"
                           "INSERT INTO CTA_Prueba VALUES ('1101 01', '2018-03-01 00:00:00');"
                           "INSERT INTO CTA_Prueba VALUES ('1102 01', '2018-03-15 00:00:00');"
                           "INSERT INTO CTA_Prueba VALUES ('2101 01', '2018-03-20 00:00:00')"));
    CondicionSQL where;
    bool ok = false;
    EXPECT_EQ(CondicionLista(where, QStringLiteral("SUBSTRING(PCTAS, 1, 4 )"), QStringLiteral("1102-1101,2101"), true, &ok),
              QStringLiteral("1101-1102,2101"));
    ASSERT_TRUE(ok);
    // Appends to the condition the list has just filled, so a row must pass both.
    CondicionFechas(where, QStringLiteral("CTA_Fecha"), QStringLiteral("01/03/18-15/03/18"), &ok);
    ASSERT_TRUE(ok);
    const auto rs = con->Ejecuta(QStringLiteral("SELECT PCTAS FROM CTA_Prueba WHERE ") + where.texto +
                                     QStringLiteral(" ORDER BY PCTAS"),
                                 where.valores);
    ASSERT_TRUE(rs) << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());
    QStringList cuentas;
    for (; !rs->EOF_(); rs->MoveNext()) cuentas << rs->Campo(0).toString();
    // Account 2101 01 is in the list but dated 20 March, after the range ends on the 15th, so the
    // date condition removes it.
    EXPECT_EQ(cuentas, (QStringList{QStringLiteral("1101 01"), QStringLiteral("1102 01")}));
}

PROVEXA_INSTANCIA_MOTORES(CondicionEnBase);
