#include "core/condiciones.h"

#include <gtest/gtest.h>

using namespace provexa;

namespace {

struct CasoLista {
    const char* lista;
    bool citado;
    const char* texto;        // condition appended to an empty WHERE
    QVariantList valores;
    const char* normalizada;
};

}  // namespace

TEST(CondicionLista, CasosDeListasNumericasYCitadas)
{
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
        ASSERT_EQ(where.valores.size(), c.valores.size()) << c.lista;
        for (int i = 0; i < c.valores.size(); ++i) {
            if (c.citado) EXPECT_EQ(where.valores[i].toString(), c.valores[i].toString()) << c.lista;
            else EXPECT_DOUBLE_EQ(where.valores[i].toDouble(), c.valores[i].toDouble()) << c.lista;
        }
    }
}

TEST(CondicionLista, SeAgregaConAndAUnWhereQueYaTieneTexto)
{
    CondicionSQL where(QStringLiteral("EMP_Clave = ?"), {1});
    CondicionLista(where, QStringLiteral("P.PRD_Codigo"), QStringLiteral("1,2"), true);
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
    EXPECT_EQ(CondicionLista(numerico, QStringLiteral("ALM_Clave"), QStringLiteral("1 OR 1=1"), false), QStringLiteral("1"));
    EXPECT_EQ(numerico.texto, QStringLiteral("(ALM_Clave = ?)"));
    // A column name that is not an identifier adds nothing.
    CondicionSQL malo;
    CondicionLista(malo, QStringLiteral("1=1 OR X"), QStringLiteral("1"), false);
    EXPECT_TRUE(malo.Vacia());
}

TEST(FechaDDMMAA, LecturaConAcarreoYRechazos)
{
    struct Caso {
        const char* texto;
        bool ok;
        QDate fecha;
        const char* reescrita;
    };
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
    const QString r = CondicionFechas(where, QStringLiteral("CES_Fecha"),
                                      QStringLiteral(" 15/03/18-01/03/18 , 20/03/18, 1/3/8, 05/04/18-050418, x-01/01/18 "));
    EXPECT_EQ(r, QStringLiteral("010318-150318,200318,050418"));
    EXPECT_EQ(where.texto, QStringLiteral("EMP_Clave = 1 AND (CES_Fecha BETWEEN ? AND ? OR CES_Fecha = ? OR CES_Fecha = ?)"));
    EXPECT_EQ(where.valores, (QVariantList{QDate(2018, 3, 1), QDate(2018, 3, 15), QDate(2018, 3, 20), QDate(2018, 4, 5)}));

    CondicionSQL vacio;
    EXPECT_EQ(CondicionFechas(vacio, QStringLiteral("CES_Fecha"), QStringLiteral("1/3/8")), QString());
    EXPECT_TRUE(vacio.texto.isEmpty());
}

TEST(QuitaGatos, QuitaTodosYCambiaElArgumento)
{
    QString t = QStringLiteral("#01/03/18# - #x");
    EXPECT_EQ(QuitaGatos(t), QStringLiteral("01/03/18 - x"));
    EXPECT_EQ(t, QStringLiteral("01/03/18 - x"));
}
