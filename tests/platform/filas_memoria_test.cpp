// Rows held in memory, read by a statement as a table: stored as the same values bound one by
// one would be, and readable only by the program's own statements with the rows it binds.

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>
#include <vector>

#include "platform/sql/sentencia_repetida.h"
#include "platform/sql/sqlite/filas_memoria.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::sql;
using namespace provexa::pruebas;

namespace {

struct FilaPrueba {
    qint64 entero;
    double real;
    QString texto;
};

class Origen : public OrigenFilas {
public:
    explicit Origen(std::vector<FilaPrueba> filas) : filas_(std::move(filas))
    {
        for (const FilaPrueba& f : filas_) fijos_.emplace_back(f.texto);
    }
    size_t Filas() const override { return filas_.size(); }
    void Columna(size_t fila, int columna, ValorFila& v) const override
    {
        const FilaPrueba& f = filas_[fila];
        if (columna == 0) return v.Entero(f.entero);
        if (columna == 1) return v.Real(f.real);
        if (columna == 2) return v.Texto(fijos_[fila]);  // made ready once, read where it lies
        v.Nulo();
    }

private:
    std::vector<FilaPrueba> filas_;
    std::vector<TextoFijo> fijos_;
};

class FilasMemoria : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        if (EsPostgres()) GTEST_SKIP() << "una tabla de SQLite";
        Ejecuta(QStringLiteral("CREATE TABLE desde_memoria (a INT, b NUMERIC(18,4), c VARCHAR(20), d INT); "
                               "CREATE TABLE vinculadas (a INT, b NUMERIC(18,4), c VARCHAR(20), d INT)"));
    }
    QStringList Filas(const QString& tabla)
    {
        QStringList r;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT typeof(a), a, typeof(b), b, typeof(c), c, typeof(d) FROM ") +
                                     tabla + QStringLiteral(" ORDER BY rowid"));
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < 7; ++i) c << rs->Campo(i).toString();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
};

TEST_P(FilasMemoria, SeGuardanComoLosMismosValoresVinculados)
{
    const std::vector<FilaPrueba> filas{
        {1, 2.5, QStringLiteral("uno  ")}, {-7, 0.0001, QStringLiteral("Peña")}, {0, -3, QString()}, {9, 1e13, QString("")}};
    const Origen origen(filas);
    SentenciaRepetida memoria(*con, QStringLiteral("INSERT INTO desde_memoria (a, b, c, d) SELECT c0, c1, c2, c3 FROM "
                                                   "filas_memoria WHERE origen = ?"));
    ASSERT_TRUE(memoria.Directa());
    ASSERT_TRUE(memoria.VinculaFilas(1, origen));
    EXPECT_EQ(memoria.EjecutaVinculados(), 4);

    SentenciaRepetida una(*con, QStringLiteral("INSERT INTO vinculadas (a, b, c, d) VALUES (?, ?, ?, NULL)"));
    for (const FilaPrueba& f : filas) {
        ASSERT_TRUE(una.VinculaEntero(1, f.entero) && una.VinculaReal(2, f.real) && una.VinculaTexto(3, f.texto));
        ASSERT_EQ(una.EjecutaVinculados(), 1);
    }
    EXPECT_EQ(Filas(QStringLiteral("desde_memoria")), Filas(QStringLiteral("vinculadas")));
    EXPECT_EQ(Filas(QStringLiteral("desde_memoria")).at(0), QStringLiteral("integer|1|real|2.5|text|uno|null"));
    EXPECT_EQ(Filas(QStringLiteral("desde_memoria")).at(2), QStringLiteral("integer|0|integer|-3|null||null"));
    // A text made ready once is stored as the same text bound row by row: trimmed, in the
    // database's encoding byte for byte, Null when null and empty when empty.
    const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM desde_memoria M JOIN vinculadas V ON V.rowid = "
                                                "M.rowid WHERE typeof(M.c) = typeof(V.c) AND (M.c IS V.c) AND "
                                                "(M.c IS NULL OR hex(M.c) = hex(V.c))"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Campo(0).toInt(), int(filas.size()));
}

TEST_P(FilasMemoria, SoloLaLeeUnaSentenciaDelProgramaConSusFilas)
{
    // A number or a text where the rows go reads as no rows: no SQL can name memory.
    EXPECT_EQ(con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM filas_memoria WHERE origen = 140737488355328"))->Campo(0).toInt(), 0);
    EXPECT_EQ(con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM filas_memoria WHERE origen = 'x'"))->Campo(0).toInt(), 0);
    // Without its rows named it cannot be read at all, and no statement makes one of its own.
    EXPECT_FALSE(con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM filas_memoria")));
    EXPECT_LT(con->EjecutaCambio(QStringLiteral("CREATE VIRTUAL TABLE propia USING filas_memoria")), 0);
    // Nor from the schema: a view or a trigger that reads it is refused, when it is made or when
    // it runs.
    const bool vista = con->EjecutaCambio(QStringLiteral("CREATE VIEW vista_memoria AS SELECT c0 FROM filas_memoria "
                                                         "WHERE origen = 1")) >= 0;
    if (vista) {
        EXPECT_FALSE(con->Ejecuta(QStringLiteral("SELECT * FROM vista_memoria")));
    }
    const bool disparador = con->EjecutaCambio(QStringLiteral(
                                "CREATE TRIGGER lee_memoria AFTER INSERT ON vinculadas BEGIN INSERT INTO desde_memoria "
                                "(a) SELECT c0 FROM filas_memoria WHERE origen = 1; END")) >= 0;
    if (disparador) {
        EXPECT_LT(con->EjecutaCambio(QStringLiteral("INSERT INTO vinculadas (a) VALUES (1)")), 0);
    }
    EXPECT_EQ(Filas(QStringLiteral("desde_memoria")), QStringList());
}

PROVEXA_INSTANCIA_MOTORES(FilasMemoria);

}  // namespace
