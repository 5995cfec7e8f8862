#pragma once
// A field of an exchange line against the column it fills: the text a writer puts in the file
// for a stored value, the check of a read field by the column's kind (nothing that fails it is
// ever written), and the one form of a value both sides compare.

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "exchange/tipos_intercambio.h"
#include "platform/sql/conexion.h"
#include "platform/sql/lote_filas.h"

namespace provexa {

// What a read field must be, from the file's way of writing it and the column's declared type.
enum class ValorCampo { Entero, Decimal, Texto, Indicador, Fecha, FechaHora };

struct ColumnaIntercambio {
    ValorCampo valor = ValorCampo::Texto;
    bool codificado = false;  // a text written through CodificaTextoIntercambio
    int tamano = 0;           // texts: the width, 0 when none
    int enteros = 14;         // decimals: digits before the point
    int decimales = 4;        // decimals: digits after it
    qint64 minimo = 0, maximo = 0;  // whole numbers
    bool admiteNulo = true;
    TipoValor Vinculo() const;
};

// The columns of a type's fields as its table declares them; false with the reason in `error`
// when the table or a column is missing or the catalogue could not be read.
// `conVersion`: whether the table carries a row version (VersionFila).
bool LeeColumnasIntercambio(sql::Conexion& con, const TipoRegistro& tipo, std::vector<ColumnaIntercambio>& columnas,
                            bool* conVersion, QString* error);

// A stored value as a writer puts it in the file; the empty text for a Null. A plain value
// that holds a comma, CR or LF has no place in a line: false.
bool TextoCampoIntercambio(ClaseCampo clase, const QVariant& valor, QString& texto);

// A read field as the value to bind, or nothing with the reason in `motivo`. An empty field is
// '' in a text column and Null elsewhere.
std::optional<QVariant> LeeCampoIntercambio(const ColumnaIntercambio& columna, QStringView campo,
                                            QString* motivo);

// The one form in which a stored value and a read one compare (Null has its own).
QString FormaComparable(const ColumnaIntercambio& columna, const QVariant& valor);

}  // namespace provexa
