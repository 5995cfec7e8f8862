/*
 * Walks the decoded text once, gathering characters into a field, fields into a record and records
 * into the result, while a flag tells whether commas and line breaks are data or separators. The
 * two closing lambdas share that state and reset it for what follows.
 */
#include "core/lector_csv.h"

#include "core/texto_ansi.h"

namespace provexa {

TextoCSV LeeCSV(const QByteArray& datos)
{
    const QString texto = DecodificaUtf8OAnsi(datos);
    TextoCSV r;
    RegistroCSV actual;
    QString campo;
    bool entreComillas = false;
    bool citado = false;  // the current field was quoted: an empty one still counts
    int linea = 1;
    int lineaComilla = 0;
    actual.linea = 1;
    const auto cierraCampo = [&] {
        actual.campos << campo;
        campo.clear();
        citado = false;
    };
    const auto cierraRegistro = [&] {
        cierraCampo();
        const bool vacio = actual.campos.size() == 1 && actual.campos[0].trimmed().isEmpty();
        if (!vacio) r.registros.push_back(actual);
        actual = RegistroCSV{};
        actual.linea = linea;
    };
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (entreComillas) {
            if (c == QLatin1Char('"')) {
                // A doubled quote adds one and skips its pair, which would otherwise close the
                // field: "a""b" reads as a"b.
                if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('"')) {
                    campo += c;
                    ++i;
                } else {
                    entreComillas = false;
                }
            } else {
                if (c == QLatin1Char('\n')) ++linea;
                campo += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && campo.trimmed().isEmpty() && !citado) {
            campo.clear();
            entreComillas = true;
            citado = true;
            lineaComilla = linea;
        } else if (c == QLatin1Char(',')) {
            cierraCampo();
        } else if (c == QLatin1Char('\r')) {
            continue;
        } else if (c == QLatin1Char('\n')) {
            // Counted before closing, because cierraRegistro stamps the next record with this
            // line.
            ++linea;
            cierraRegistro();
        } else {
            campo += c;
        }
    }
    if (entreComillas) {
        // The unfinished record is left out; those closed before it stay in the result.
        r.lineaComillaAbierta = lineaComilla;
        return r;
    }
    // Closes a last record that has no line break after it.
    if (!campo.isEmpty() || !actual.campos.isEmpty() || citado) cierraRegistro();
    return r;
}

}  // namespace provexa
