#pragma once
// What a column holds, checked before a save writes it. SQLite stores a text longer than its
// VARCHAR, a NUL character and a number wider than its NUMERIC as they come; PostgreSQL refuses
// them with its own English text. Both engines refuse them here alike, before the statement
// runs, with a Spanish message that names the field.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/esquema_tabla.h"

namespace provexa {

// The limits of one column as its schema declares them.
struct LimiteColumna {
    int tipo = kTipoOtro;
    int caracteres = 0;         // most characters of a text column (0: no limit)
    int digitosEnteros = -1;    // most whole digits of an exact number (-1: no limit)
    int decimales = 0;          // decimals an exact number is stored with
    qint64 minimo = 0, maximo = 0;  // range of an integer column (both 0: none)
};

LimiteColumna LimiteDe(const ColumnaEsquema& c);

// A field's readable name from its column: the text after the table's prefix, its words apart
// ("CHE_Beneficiario" -> "Beneficiario", "SPA_FechaSolicitud" -> "Fecha Solicitud").
QString EtiquetaDeColumna(const QString& columna);

// The date and time a text names in the forms a date column is given ("yyyyMMdd", "d/M/yyyy",
// "yyyy-MM-dd", each with or without its time); none when it names no date.
std::optional<QDateTime> FechaDeTextoColumna(const QString& texto);

// The refusal of a value its column cannot hold as given, naming `etiqueta`; nothing when it
// fits. A Null fits (the column's Null rule is the database's); an empty text in a date column
// too (it is bound as Null). A date that is none, a text that reads as no date and a text with
// a point in an integer column are refused.
std::optional<QString> RevisaValorColumna(const LimiteColumna& limite, const QVariant& valor, const QString& etiqueta);
// The same, naming the field only when its value is refused: `etiqueta` is called then alone.
std::optional<QString> RevisaValorColumna(const LimiteColumna& limite, const QVariant& valor,
                                          const std::function<QString()>& etiqueta);

// A number with more decimals than its exact column keeps, rounded to them half away from zero
// as PostgreSQL rounds it (SQLite would keep every decimal): 1.00005 in a NUMERIC(18,4) is
// 1.0001 on both engines. Any other value comes back as it is.
QVariant RedondeaADecimalesDeColumna(const LimiteColumna& limite, const QVariant& valor);

// Names each refused field in one message (empty when all fit).
QString MensajeValoresNoCaben(const QStringList& rechazos);

// The limits of a table's columns, read with statements of their own the first time a session
// asks for them and kept on the connection until its schema changes (Conexion::Guarda).
class LimitesTabla {
public:
    // False when the schema could not be read (errors on the connection).
    bool Lee(sql::Conexion& con, const QString& tabla);
    // `valores[i]` is what goes into column `columnas[i]`; the refusal of each value that does
    // not fit is added to `rechazos`. `etiqueta` names a column for the user (empty answer or
    // none: EtiquetaDeColumna); `sufijo` follows each name (" del renglón 2").
    void Revisa(const QStringList& columnas, const QVariantList& valores, QStringList& rechazos,
                const std::function<QString(const QString&)>& etiqueta = {}, const QString& sufijo = {}) const;

private:
    struct Columnas {
        QHash<QString, LimiteColumna> limites;  // by lower-case column name
        QHash<QString, QString> nombres;        // the column's own spelling
    };
    std::shared_ptr<const Columnas> columnas_ = std::make_shared<const Columnas>();
    mutable QHash<QString, QString> plegadas_;  // a caller's spelling, lower-cased
};

// The refusal recorded on the connection as the database records its own (native 8152), so
// the caller's ordinary error path shows it; always false.
bool RegistraValorNoCabe(sql::Conexion& con, const QString& mensaje);

// The dates a document (a cheque, an official receipt) may carry: its journal entry and the
// reports that read it know no other years.
inline const QDate kPrimeraFechaDocumento(1900, 1, 1);
inline const QDate kUltimaFechaDocumento(2099, 12, 31);
// The refusal of a document date outside that range (or not a date), naming `etiqueta`.
std::optional<QString> RevisaFechaDocumento(const QDate& fecha, const QString& etiqueta);

// A figure typed in a line of a stock document (a quantity, a cost): the refusal when it is no
// plain number ("12abc", "1.2.3") or below zero; nothing when it is one (empty reads 0). `que`
// names it with its article ("La cantidad", "El costo"); `renglon` counts from 1.
std::optional<QString> RevisaCifraDeRenglon(const QString& texto, const QString& que, bool femenino, int renglon);

}  // namespace provexa
