#pragma once
// The landscape printouts of the asset reports: every heading and template line indented by 13
// blanks, a "CONSULTA: " line, a dashed rule around the column heading, one line per row and
// "TOTAL DE REGISTROS: " with the number of rows.

#include <QString>
#include <QVariantList>
#include <initializer_list>
#include <utility>
#include <vector>

namespace provexa::activos {

// A line with each text starting at its column (columns count from 1).
QString LineaReporteActivos(std::initializer_list<std::pair<int, QString>> textos);

struct FormatoReporteActivos {
    QString titulo, consulta;
    int regla = 0;  // dashes of the rule
    QString encabezado, plantilla;
};

bool ImprimeReporteActivos(const FormatoReporteActivos& f, const std::vector<QVariantList>& filas);

}  // namespace provexa::activos
