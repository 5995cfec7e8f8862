/*
 * Prints report lines in which some figures have no value, keeping the other columns in place. The
 * private Imprime records that a figure was blank, has BlanqueaCamposCompras rewrite the template
 * and its values together, and passes both to the global printer. That record is never cleared, so
 * one object serves one run, and Avisa reads it once the lines are out.
 */
#include "purchasing/cifras_reporte_compras.h"

#include <algorithm>

#include "budget/presupuesto_cuenta.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::compras {

namespace {

bool DigitoImagenCompras(QChar c) { return c == QLatin1Char('#') || c == QLatin1Char('0'); }

}  // namespace

void BlanqueaCamposCompras(QString& plantilla, QVariantList& valores, const std::vector<int>& blancos)
{
    if (blancos.empty()) return;
    // The fields are found as the template printer finds them: "\...\" a text field; a run of
    // "#" and "0" (with "," and one "." between digits) a numeric one.
    const QString& p = plantilla;
    const int n = int(p.size());
    QString r;
    r.reserve(n);
    // A blanked field one character wide becomes a plain blank and stops being a field. Its value
    // has to leave the list, or each later value would print one field too early.
    std::vector<int> quitados;
    int campo = 0;
    int i = 0;
    while (i < n) {
        const QChar c = p[i];
        if (c == QLatin1Char('\\')) {
            const int fin = p.indexOf(QLatin1Char('\\'), i + 1);
            // Without a closing backslash the rest of the template is copied as it stands and the
            // scan ends.
            if (fin < 0) {
                r += p.mid(i);
                break;
            }
            r += p.mid(i, fin - i + 1);
            ++campo;
            i = fin + 1;
            continue;
        }
        if (DigitoImagenCompras(c) || (c == QLatin1Char('.') && i + 1 < n && DigitoImagenCompras(p[i + 1]))) {
            int j = i;
            bool punto = false;
            while (j < n) {
                const QChar d = p[j];
                if (DigitoImagenCompras(d)) {
                    ++j;
                    continue;
                }
                // A comma belongs to the number only before the point: "###,###.##" is one field
                // of width 10, while "#.#,#" is two fields with a literal comma between them.
                if (d == QLatin1Char(',') && !punto && j + 1 < n && DigitoImagenCompras(p[j + 1])) {
                    ++j;
                    continue;
                }
                if (d == QLatin1Char('.') && !punto && j + 1 < n && DigitoImagenCompras(p[j + 1])) {
                    punto = true;
                    ++j;
                    continue;
                }
                break;
            }
            const int ancho = j - i;
            if (std::find(blancos.begin(), blancos.end(), campo) == blancos.end()) r += p.mid(i, ancho);
            else if (ancho >= 2) r += impresion::CampoTexto(ancho);
            else {
                r += QLatin1Char(' ');
                quitados.push_back(campo);
            }
            ++campo;
            i = j;
            continue;
        }
        r += c;
        ++i;
    }
    plantilla = r;
    // Positions were gathered in ascending order and are removed from the last: with 1 and 4,
    // removing 1 first would move the value at 4 to 3.
    for (auto k = quitados.rbegin(); k != quitados.rend(); ++k)
        if (*k < valores.size()) valores.removeAt(*k);
}

void CifrasReporteCompras::Imprime(QString plantilla, QVariantList valores, const std::vector<int>& blancos)
{
    if (!blancos.empty()) excedido_ = true;
    BlanqueaCamposCompras(plantilla, valores, blancos);
    gImpresora.ImprimeFormato(plantilla, valores);
}

void CifrasReporteCompras::Avisa(const QString& titulo) const
{
    if (excedido_) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, titulo);
}

}  // namespace provexa::compras
