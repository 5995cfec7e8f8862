/*
 * Turns a key press or click on the capture grid into a result the caller carries out; nothing
 * here touches a widget or changes a line. A key passes the row guard, then the editor filter,
 * then the quantity and brand tests, and only then is its destination worked out. A default
 * EfectoTecla means no effect from here, so the key is not dropped.
 */
#include "purchasing/teclas_captura.h"

namespace provexa::compras {

namespace ccap = columna_captura;

namespace {

EfectoTecla A(int fila, int columna)
{
    EfectoTecla e;
    e.descarta = true;
    e.mueve = true;
    e.fila = fila;
    e.columna = columna;
    return e;
}

// The brand of the next line, or the header when there is none.
EfectoTecla SiguienteLinea(int fila, int lineas)
{
    // With 3 lines, row 1 leads to row 2, while row 2 gives 3 >= 3 and leaves for the header with
    // `mueve` still false.
    if (fila + 1 >= lineas) {
        EfectoTecla e;
        e.descarta = true;
        e.aEncabezado = true;
        return e;
    }
    return A(fila + 1, ccap::kMarca);
}

EfectoTecla Rechaza(const QString& mensaje)
{
    EfectoTecla e;
    e.descarta = true;
    e.mensaje = mensaje;
    return e;
}

}  // namespace

EfectoTecla TeclaRejillaCaptura(const std::vector<LineaCapturada>& lineas, int fila, int columna, TeclaCaptura tecla,
                                bool editando, bool exentoMarca)
{
    const int n = int(lineas.size());
    // Also covers an empty list, and must precede the indexing below.
    if (fila < 0 || fila >= n) return {};
    const LineaCapturada& l = lineas[size_t(fila)];
    const bool avanza = tecla == TeclaCaptura::Enter || tecla == TeclaCaptura::Derecha;
    // Inside the editor, Esc and Izquierda keep their own meaning.
    if (editando && !avanza) return {};
    if (avanza && !editando) {
        // The limit is 0.0010: a quantity of 0.0009 is refused, 0.0010 passes.
        if (columna == ccap::kCantidad && l.cantidad < Moneda::DeDiezmilesimos(10))
            return Rechaza(textos::captura::kCantidadCelda);
        if (columna == ccap::kMarca && !exentoMarca && l.marca.trimmed().size() < 2)
            return Rechaza(textos::captura::kMarcaCelda);
    }
    switch (tecla) {
    case TeclaCaptura::Enter:
        if (columna == ccap::kPrecio) return SiguienteLinea(fila, n);
        if (columna < ccap::kImporte) return A(fila, columna + 1);
        return {};
    case TeclaCaptura::Derecha: {
        if (columna == ccap::kPrecio) return SiguienteLinea(fila, n);
        int destino = columna + 1;
        while (destino < ccap::kVisibles && ccap::Saltada(destino)) ++destino;
        return destino < ccap::kVisibles ? A(fila, destino) : EfectoTecla{};
    }
    case TeclaCaptura::Esc:
        // Tested before the general step back, which would stay on the same line.
        if (columna == ccap::kCantidad) return fila >= 1 ? A(fila - 1, ccap::kPrecio) : EfectoTecla{};
        return columna > 0 ? A(fila, columna - 1) : EfectoTecla{};
    case TeclaCaptura::Izquierda: {
        if (columna == ccap::kUnidad) return fila >= 1 ? A(fila - 1, ccap::kPrecio) : EfectoTecla{};
        int destino = columna - 1;
        while (destino >= 0 && ccap::Saltada(destino)) --destino;
        return destino >= 0 ? A(fila, destino) : EfectoTecla{};
    }
    }
    return {};
}

int ColumnaDeClic(int columna)
{
    if (columna == ccap::kCodigo || columna == ccap::kDescripcion || columna == ccap::kCantidad) return ccap::kMarca;
    if (columna == ccap::kImporte) return ccap::kPrecio;
    return columna;
}

}  // namespace provexa::compras
