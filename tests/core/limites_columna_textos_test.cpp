// A value checked against what its column holds, as the saves with statements of their own
// check it: dates and whole numbers given as texts, and a date that is none.

#include <gtest/gtest.h>

#include "core/limites_columna.h"

using namespace provexa;

namespace {

// Each row goes through RevisaValorColumna and is compared with the whole refusal text, so a
// changed wording fails here as much as a changed verdict.
TEST(LimitesColumna, FechasYEnterosComoTextos)
{
    LimiteColumna fecha;
    fecha.tipo = kTipoFecha;
    LimiteColumna entero;
    entero.tipo = kTipoNumerico;
    // The range of a signed 32-bit integer. The numeric rows stay well inside it, so their
    // refusals come from the decimal point alone: 2.000 is refused though its value is whole.
    entero.minimo = -2147483648LL;
    entero.maximo = 2147483647LL;
    const struct {
        const char* que;
        // A reference to one of the two limits above, which must therefore outlive the table.
        const LimiteColumna& limite;
        // QDate(2021, 2, 29) builds an invalid date, which is a value and is refused; the typed
        // QVariant of the "nula" row holds no value at all and is accepted.
        QVariant valor;
        const char* rechazo;  // empty: it fits
    } casos[] = {
        {"año de cinco cifras", fecha, QStringLiteral("10000-01-01"), "El campo Fecha no tiene una fecha válida («10000-01-01»)."},
        {"31 de febrero", fecha, QStringLiteral("31/02/2020"), "El campo Fecha no tiene una fecha válida («31/02/2020»)."},
        {"30 de febrero", fecha, QStringLiteral("20200230"), "El campo Fecha no tiene una fecha válida («20200230»)."},
        {"una palabra", fecha, QStringLiteral("mañana"), "El campo Fecha no tiene una fecha válida («mañana»)."},
        {"29 de febrero de 2021", fecha, QVariant(QDate(2021, 2, 29)), "El campo Fecha no tiene una fecha válida."},
        {"fecha y hora que no son", fecha, QVariant(QDateTime(QDate(2021, 2, 29), QTime(8, 0))),
         "El campo Fecha no tiene una fecha válida."},
        {"año 10000", fecha, QVariant(QDate(10000, 1, 1)),
         "El campo Fecha tiene una fecha fuera de las que se pueden guardar (años 1 a 9999)."},
        {"29 de febrero de 2020 como texto", fecha, QStringLiteral("29/02/2020"), ""},
        {"fecha y hora como texto", fecha, QStringLiteral("20201231 23:59:59"), ""},
        {"texto vacío", fecha, QStringLiteral("  "), ""},
        {"nula", fecha, QVariant(QMetaType(QMetaType::QDate)), ""},
        {"2.000 en un entero", entero, QStringLiteral("2.000"),
         "El campo Clave admite solo números enteros; 2.000 tiene decimales."},
        {"2. en un entero", entero, QStringLiteral("2."), "El campo Clave admite solo números enteros; 2. tiene decimales."},
        {"2 en un entero", entero, QStringLiteral(" 2 "), ""},
        {"-7 en un entero", entero, QStringLiteral("-7"), ""},
    };
    for (const auto& c : casos) {
        const QString campo = c.limite.tipo == kTipoFecha ? QStringLiteral("Fecha") : QStringLiteral("Clave");
        const std::optional<QString> r = RevisaValorColumna(c.limite, c.valor, campo);
        // An accepted value comes back as nullopt, which value_or turns into a null QString; Qt
        // compares that equal to the empty expected text.
        EXPECT_EQ(r.value_or(QString()), QString::fromUtf8(c.rechazo)) << c.que;
    }
}

}  // namespace
