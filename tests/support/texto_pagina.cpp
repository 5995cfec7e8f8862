#include "support/texto_pagina.h"

#include <cmath>
#include <map>

namespace provexa::impresion {

QStringList TextoDePagina(const PaginaImpresa& p)
{
    std::map<int, QString> lineas;
    int maximo = 0;
    for (const auto& c : p.corridas) {
        Estilo sencillo = c.estilo;
        // Columns are counted in single-width characters, so a double-width run does not have its
        // column halved.
        sencillo.dobleAncho = false;
        const int col = int(std::lround(c.x / AnchoCaracter(sencillo)));
        QString& l = lineas[c.renglon];
        if (l.size() < col) l += QString(col - l.size(), QLatin1Char(' '));
        l.replace(col, c.texto.size(), c.texto);
        maximo = std::max(maximo, c.renglon);
    }
    QStringList r;
    for (int i = 1; i <= maximo; ++i) {
        auto it = lineas.find(i);
        r << (it == lineas.end() ? QString() : it->second);
    }
    return r;
}

}  // namespace provexa::impresion
