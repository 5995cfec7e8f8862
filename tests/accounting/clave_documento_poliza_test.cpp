// The keys of the documents a daily entry books: their spelling is what the claims and the
// accounting sources hold, so writing one and reading it back must give the same numbers and
// text, a reference with dashes of its own included.
#include <gtest/gtest.h>

#include <QString>
#include <optional>
#include <vector>

#include "accounting/clave_documento_poliza.h"

using namespace provexa;

namespace {

TEST(ClaveDocumentoPoliza, SeEscribeYSeLeeIgual)
{
    struct Caso {
        const char* texto;
        int partes;
        bool conReferencia;
        std::vector<qint64> numeros;
        std::optional<QString> referencia;
    };
    const Caso casos[] = {
        {"120", 1, false, {120}, std::nullopt},
        {"3-120", 2, false, {3, 120}, std::nullopt},
        {"1-45-2", 3, false, {1, 45, 2}, std::nullopt},
        {"2-2026-15-F-001", 3, true, {2, 2026, 15}, QStringLiteral("F-001")},
        {"2-2026-16-", 3, true, {2, 2026, 16}, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const ClaveDocumentoPoliza k = ClaveDocumentoPoliza::De(QString::fromLatin1(c.texto), c.partes, c.conReferencia);
        EXPECT_EQ(k.numeros, c.numeros);
        EXPECT_EQ(k.referencia, c.referencia);
        EXPECT_EQ(k.Texto(), QString::fromLatin1(c.texto));
    }
    EXPECT_EQ(NumerosDeClaves<int>({QStringLiteral("3-120"), QStringLiteral("4-7")}, 2),
              (std::vector<std::vector<int>>{{3, 120}, {4, 7}}));
    EXPECT_EQ(ClavesDeFolios({7, 1200}), (QStringList{QStringLiteral("7"), QStringLiteral("1200")}));
}

// A number the column's type cannot hold names no document: cut down to that type it would name
// another one (4294967303 is folio 7 in 32 bits, 4294967416 folio 120).
TEST(ClaveDocumentoPoliza, UnNumeroQueNoCabeEnLaColumnaNoNombraOtroDocumento)
{
    EXPECT_EQ(NumerosDeClaves<int>({QStringLiteral("4294967303"), QStringLiteral("3-4294967416")}, 2),
              (std::vector<std::vector<int>>{{0, 0}, {3, 0}}));
    EXPECT_EQ(NumerosDeClaves({QStringLiteral("4294967303")}, 1), (std::vector<std::vector<qint64>>{{4294967303}}));
}

}  // namespace
