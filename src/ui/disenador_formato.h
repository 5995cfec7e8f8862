#pragma once
// What the print-layout designers share, without widgets: a kind's code table (the list the
// user picks fields from, and each code's default mask) and the rules of a designer row.

#include <QString>
#include <QStringList>
#include <array>

namespace provexa::ui {

class TablaCodigosFormato {
public:
    // Sets a code's description and default mask.
    void Define(int codigo, const QString& descripcion, const QString& mascara = {});

    // The list text: the description padded to 31 characters (codes 0 to 9) or 30 (10 to 99),
    // then the code in two digits. Empty for a code without a description.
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
};

// True when the trimmed text is empty or only "0".
bool EsVacio(const QString& valor);

// The codes that take no column, date format or mask: end of line and printer commands.
bool CodigoSinParametros(int codigo);

// Whether a cell of a designer row may be typed into: the column (2) and the mask (4) of a
// row whose code is not 0, 98 or 50 to 60; the date format (3) of the date codes.
bool CeldaEditable(int codigo, int columna, int codigoFecha1, int codigoFecha2);

// Whether a designer row is complete (cells 1 to 4: name, column, date format, mask).
bool RenglonCompleto(int codigo, const std::array<QString, 5>& celdas, int codigoFechaHora);

}  // namespace provexa::ui
