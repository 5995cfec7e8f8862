#pragma once
// What the print-layout designers share, without widgets: a kind's code table (the list the
// user picks fields from, and each code's default mask) and the rules of a designer row.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "ui/archivo_formato.h"

namespace provexa::ui {

class TablaCodigosFormato {
public:
    // Sets a code's description and default mask; `ancho` the width its description is padded
    // to in the list (0: by the code, as below).
    void Define(int codigo, const QString& descripcion, const QString& mascara = {}, int ancho = 0);

    // The list text: the description padded to its width (by default 31 characters for codes 0
    // to 9, 30 for 10 to 99), then the code in two digits. Empty for a code without a description.
    QString TextoLista(int codigo) const;
    // The list texts of every code with a description, in code order.
    QStringList Lista() const;
    // The code of a list text (its last two characters); -1 when they are no number.
    static int CodigoDeTexto(const QString& texto);
    // The field name a designer row shows: the first 30 characters of the list text.
    QString Nombre(int codigo) const { return TextoLista(codigo).left(30); }
    QString Mascara(int codigo) const;

private:
    std::array<QString, 100> descripciones_;
    std::array<QString, 100> mascaras_;
    std::array<int, 100> anchos_{};
};

// True when the trimmed text is empty or only "0".
bool EsVacio(const QString& valor);

// The codes that take no column, date format or mask: end of line and printer commands.
bool CodigoSinParametros(int codigo);

// The codes `desde` to `hasta`, both included.
std::vector<int> RangoCodigos(int desde, int hasta);

// What sets one kind's designer rows apart.
struct CodigosDisenador {
    std::vector<int> fecha;             // take a date format (column 3)
    std::vector<int> fechaObligatoria;  // complete only with their date format
    std::vector<int> siempreCompletos;  // complete whatever their cells hold
    std::vector<int> nuncaCompletos;    // never complete, whatever their cells hold
    std::vector<int> sinCeldas;         // chosen from the list, they leave column, format and mask empty

    bool EsFecha(int codigo) const;
    bool SinCeldas(int codigo) const;
};

// Whether a cell of a designer row may be typed into: the column (2) and the mask (4) of a
// row whose code is not 0, 98 or 50 to 60; the date format (3) of the kind's date codes.
bool CeldaEditable(int codigo, int columna, const CodigosDisenador& codigos);

// Whether a designer row is complete (cells 1 to 4: name, column, date format, mask): the
// kind's always-complete codes; its date codes that need a format, with cells 1 to 4; never the
// kind's never-complete codes; 77 with its name and rows per page; codes 1 to 99 with name,
// column and mask. Never without a code.
bool RenglonCompleto(int codigo, const std::array<QString, 5>& celdas, const CodigosDisenador& codigos);

// What one kind of layout gives the layout designer window.
struct ConfiguracionDisenador {
    QString nombreForma;  // the window's object name
    QString titulo;       // its caption and banner
    const ClaseFormato* clase = nullptr;
    const TablaCodigosFormato* tabla = nullptr;
    CodigosDisenador codigos;
};

}  // namespace provexa::ui
