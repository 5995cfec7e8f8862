#pragma once
// A printed document as the printer composes it: pages of text runs on a character grid and
// pictures, in points (1/72 inch) from the top-left corner of the printable area. The same
// pages are drawn on a PDF file, a preview or a printer (DibujoDocumento).
//
// Letters: a monospaced face (the Courier New stand-in, Liberation Mono) at 10 characters per
// inch (normal), 12 (semi-compact) and 17.1 (compact); double width doubles the advance. The
// headings of reports use the same grid. A document whose longest line is wider than the page
// is narrowed as a whole when drawn, so every column keeps its place relative to the others.

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace provexa::impresion {

enum class Paso : std::uint8_t { Normal = 0, Semicompacto = 1, Compacto = 2 };

struct Estilo {
    Paso paso = Paso::Normal;
    bool negrita = false;
    bool subrayado = false;
    bool dobleAncho = false;
    bool operator==(const Estilo&) const = default;
};

// Advance of one character in points.
double AnchoCaracter(const Estilo& e);
// Point size of the letter of a pitch.
double TamanoLetra(Paso p);

struct Corrida {
    double x = 0;        // left edge
    double y = 0;        // top of the line
    double alto = 12;    // line height
    int renglon = 0;     // line number on the page, 1 the first
    QString texto;
    Estilo estilo;
};

struct ImagenPagina {
    QString archivo;
    QRectF rect;  // points
};

struct PaginaImpresa {
    std::vector<Corrida> corridas;
    std::vector<ImagenPagina> imagenes;
};

struct Documento {
    QPageLayout diseno;  // paper, orientation and margins
    std::vector<PaginaImpresa> paginas;
    bool cancelado = false;
    double AnchoUtil() const;  // printable width in points
    double AltoUtil() const;
};

// The horizontal factor (at most 1) that makes the widest line of the document fit the page.
double FactorAjuste(const Documento& d);

// Draws the pages of a document on a painter whose device has the document's page size (the
// letters are prepared once for all pages).
class DibujoDocumento {
public:
    DibujoDocumento(QPainter& p, const Documento& d);
    ~DibujoDocumento();
    void Pagina(int i);

private:
    struct Datos;
    QPainter& p_;
    const Documento& d_;
    double factor_;
    std::unique_ptr<Datos> datos_;
};

// One page on its own.
void DibujaPagina(QPainter& p, const Documento& d, int i);
// Every page on a paged device (a PDF writer, a printer) whose layout is already set; false
// when the device could not be painted on.
bool DibujaPaginas(QPagedPaintDevice& destino, const Documento& d);

// Writes the whole document to a PDF file, readable by its OS user alone; false when the file
// cannot be written.
bool EscribePdf(const Documento& d, const QString& archivo, const QString& titulo = {});

// The font families printouts ask for (Arial, Times New Roman, Courier New) mapped to the installed
// metric-compatible faces, so printed widths stay as designed.
QString FamiliaSustituta(const QString& familia);

}  // namespace provexa::impresion
