// A row copied from a statement, to be read on another thread, reads as the statement's row:
// every kind of value, texts that are no ASCII or no UTF-8 at all, blanks, Nulls and bytes.

#include <gtest/gtest.h>

#include <string>

#include "inventory/kardex/fila_cruda.h"
#include "platform/sql/lectura_directa.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class FilaCrudaPrueba : public PruebaConMotor {};

// Every reading of column `i` a reader may make, as a comparable text.
template <typename Fuente>
std::string Lecturas(const Fuente& f, int i)
{
    using Clase = sql::LecturaDirecta::Clase;
    const Clase clase = f.ClaseDe(i);
    std::string r = std::to_string(int(clase));
    if (clase == Clase::Entero) r += "|" + std::to_string(f.Entero(i));
    if (clase == Clase::Real) r += "|" + std::to_string(f.Real(i));
    // A text's bytes before its decoded text, as the readers take them: decoding may change
    // them. A binary value is read whole (reading it as bytes would make a text of it).
    if (clase == Clase::Texto) r += "|" + f.Bytes(i).toByteArray().toHex().toStdString();
    const QVariant v = f.Valor(i);
    r += "|" + v.toString().toStdString() + "|" + std::to_string(v.typeId()) + "|" + std::to_string(v.isNull());
    if (clase == Clase::Texto) r += "|" + f.Texto(i).toStdString();
    return r;
}

TEST_P(FilaCrudaPrueba, SeLeeComoLaFilaDeLaSentencia)
{
    if (EsPostgres()) GTEST_SKIP() << "se lee en el manejador de SQLite";
    const QString sql = QStringLiteral(
        "SELECT 7, -2.5, 'abc', ' ñandú ', NULL, X'00FF41', '', CAST(X'4EBA2035' AS TEXT), 9223372036854775807 "
        "UNION ALL SELECT 0, 1e300, 'Z', CAST(X'E282' AS TEXT), 5, X'', '  ', 'x', NULL");
    sql::LecturaDirecta copia(*con, sql);
    ASSERT_TRUE(copia.Valida() && copia.Ejecuta({}));
    const int n = int(copia.Columnas().size());
    LoteCrudo lote(n);
    while (copia.Siguiente()) lote.Captura(copia);
    ASSERT_FALSE(copia.Fallo());
    ASSERT_EQ(lote.Filas(), 2u);

    sql::LecturaDirecta directa(*con, sql);
    ASSERT_TRUE(directa.Ejecuta({}));
    FilaCruda fila(copia.Columnas());
    EXPECT_EQ(fila.Columnas(), directa.Columnas());
    for (size_t k = 0; directa.Siguiente(); ++k) {
        ASSERT_LT(k, lote.Filas());
        fila.Pon(lote, k);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE("fila " + std::to_string(k) + ", columna " + std::to_string(i));
            EXPECT_EQ(Lecturas(fila, i), Lecturas(directa, i));
        }
    }
}

PROVEXA_INSTANCIA_MOTORES(FilaCrudaPrueba);

}  // namespace
