#pragma once
// What the stock printouts share: the start of the document, texts placed at columns and the
// answer of a print.

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "core/valores.h"

namespace provexa::inventario {

enum class ResultadoReporteStock {
    Impreso,
    SinRegistros,  // the message was shown; nothing printed
    Rechazado,     // a warehouse the user may not see (the message was shown)
    Fallo,         // a database failure, reported through ManejaErrorBD; no document left open
};

inline const QString kSinRegistrosStock =
    QStringLiteral("No se encontraron REGISTROS con los criterios seleccionados, verifique...");

// A line with each text starting at its column (1 = the first).
QString EnColumnas(const std::vector<std::pair<int, QString>>& piezas);
// Whether an amount has no fraction.
inline bool EsEntero(Moneda m) { return m.Diezmilesimos() % 10000 == 0; }
// A figure's field in a template: its picture, or a blank text field as wide when the figure is
// unknown (a total past the money type prints blank, never short of an amount nor as 0.00).
QString ImagenTotalStock(const std::optional<Moneda>& m, const QString& imagen);
// The figure's exact text for its field; empty when it is unknown.
QString TextoTotalStock(const std::optional<Moneda>& m);
// The institution, the start of the job (landscape when asked), the title and the running
// headers.
void IniciaDocumentoStock(const QString& titulo, const QStringList& encabezados, bool horizontal = false);

}  // namespace provexa::inventario
