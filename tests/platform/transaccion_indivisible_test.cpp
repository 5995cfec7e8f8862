/*
 * Runs a table of cases to check how much a failed step undoes: only its own work, or the whole
 * transaction around it. A case may first take guards on the tested connection, on another one, or
 * on both, then may open a transaction with row 5 as a marker, run its step and commit. The
 * commit's result and the keys left in GEN_Padre show which of the two happened. Key 1 must stay
 * stored throughout, since it is the duplicate that makes the procedure fail.
 */
#include <gtest/gtest.h>

#include <QList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion_indivisible.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::sql;
using namespace provexa::pruebas;

class TransaccionesIndivisibles : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        Ejecuta(kEsquemaPadreHijo);
        // Writes row 9, then the row of its value: a value already stored fails it half-way.
        RegistraProcedimiento(QStringLiteral("GEN_PruebaIndivisible"), [](LlamadaProcedimiento& p) {
            return p.Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (9, 'nueve')")) &&
                   p.Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, 'otra')"), {p.Arg(0)});
        });
    }
    bool Procedimiento(int valor)
    {
        return EjecutaProcedimiento(*con, QStringLiteral("GEN_PruebaIndivisible"), {valor}) != nullptr;
    }
    // A failed query gives an empty list, which matches no case because each expects at least key
    // 1.
    QList<int> Claves()
    {
        QList<int> claves;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT PAD_Clave FROM GEN_Padre ORDER BY PAD_Clave"));
        for (; rs && !rs->EOF_(); rs->MoveNext()) claves << rs->Campo(0).toInt();
        return claves;
    }
};

TEST_P(TransaccionesIndivisibles, UnPasoQueFallaDeshaceTodaLaTransaccion)
{
    // Not opened by this test: it only gives a guard a connection other than con.
    Conexion ajena(DatosConexion::SQLite(QStringLiteral("ajena.db")));
    enum class Guardia { Ninguna, Propia, Ajena, PropiaYAjena };
    struct Caso {
        const char* nombre;
        Guardia guardia;
        bool enTransaccion;
        std::function<bool()> paso;
        long nativo;  // the failed step's error; -1 when it raised none
        bool confirma;
        QList<int> quedan;
    };
    const long dup = nativo::kClaveDuplicada;
    const auto cuerpoFalso = [&] {
        return con->Atomico([&] {
            con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (9, 'nueve')"));
            return false;
        });
    };
    // In the first case row 9 goes in, 1 collides with the stored key, and the guard takes row 5
    // down too, leaving {1}.
    const std::vector<Caso> casos{
        // Indivisible: what came before the failed step goes with it.
        {"procedimiento que falla", Guardia::Propia, true, [&] { return Procedimiento(1); }, dup, false, {1}},
        {"cuerpo que responde falso", Guardia::Propia, true, cuerpoFalso, -1, false, {1}},
        {"procedimiento que termina", Guardia::Propia, true, [&] { return Procedimiento(6); }, 0, true, {1, 5, 6, 9}},
        // With no transaction open the step is atomic on its own.
        {"sin transaccion", Guardia::Propia, false, [&] { return Procedimiento(1); }, dup, true, {1}},
        // Otherwise a failed step undoes only its own part and the transaction goes on.
        {"sin guardia", Guardia::Ninguna, true, [&] { return Procedimiento(1); }, dup, true, {1, 5}},
        {"guardia de otra conexion", Guardia::Ajena, true, cuerpoFalso, -1, true, {1, 5}},
        // A guard of another connection taken meanwhile leaves this one's as it was.
        {"guardia propia y otra anidada", Guardia::PropiaYAjena, true, [&] { return Procedimiento(1); }, dup, false, {1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears what an earlier committed case left, such as 5, 6 and 9, so they can be inserted
        // again.
        Ejecuta(QStringLiteral("DELETE FROM GEN_Padre WHERE PAD_Clave <> 1"));
        // Declared outside the if blocks so the guards last through the step and the commit.
        std::optional<TransaccionIndivisible> guardia, anidada;
        if (c.guardia != Guardia::Ninguna) guardia.emplace(c.guardia == Guardia::Ajena ? ajena : *con);
        if (c.guardia == Guardia::PropiaYAjena) anidada.emplace(ajena);
        if (c.enTransaccion) {
            ASSERT_TRUE(con->BeginTrans());
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (5, 'cinco')")));
        }
        // Only nativo 0 means success; dup and -1 both expect false.
        EXPECT_EQ(c.paso(), c.nativo == 0);
        // With -1 the body just returned false, so there is no engine error to compare.
        if (c.nativo > 0) {
            ASSERT_FALSE(con->Errors().isEmpty());
            EXPECT_EQ(con->Errors().first().nativo, c.nativo);
        }
        if (c.enTransaccion) {
            EXPECT_EQ(con->CommitTrans(), c.confirma);
        }
        EXPECT_FALSE(con->EnTransaccion());
        // The nested guard is released first, the reverse of the order they were taken in.
        anidada.reset();
        guardia.reset();
        EXPECT_EQ(Claves(), c.quedan);
    }
}

PROVEXA_INSTANCIA_MOTORES(TransaccionesIndivisibles);
