#pragma once
// InterpretaFormatoImpresion: prints one document through a print-layout file (archivo_formato.h)
// on the report printer. The document (requests, purchase orders, energy orders, official
// receipts) supplies the values of its field codes; the layout says where they go.
//
// The walk over the layout, by entry code:
//   0        ends the printed line
//   77 .. 88 the block of document lines: the entries between them are the line template (taken
//            once); at 88 the next lines of the document are printed, at most the rows per page
//            of the 77 entry, and the block is filled with blank lines to that height
//   1 .. 69  a field printed through the template built from its mask at its column (a
//            document names the codes it prints where the open line stands, and may reach
//            further, up to its CodigoMaximoCampo); the logo; the printer modes 50..59; 60 a
//            page break
//   99       a constant at its column (0: where the line stands); 98 and other codes nothing;
//            inside the block only for a kind that prints constants on every line
// While document lines remain, the whole layout is walked again on a new page. A document
// without lines prints the layout once with an empty block; so does a layout without a block.
// A block with 0 rows per page, or a 77 without its 88, cannot print the lines of a document:
// such a layout is refused before the job starts. A constant holding the printer control
// characters SI, DC2, ESC "2", ESC "0", ESC "M" or SO selects the printer modes 52, 50, 58, 59,
// 51 and 53 (in that order, each once) instead of printing its text.

#include <QDate>
#include <QString>
#include <QVariant>

#include "platform/printing/impresora.h"
#include "ui/archivo_formato.h"

namespace provexa::ui {

// A date by a layout's date format: 1 DD, 2 MM, 3 YY, 4 the month's name, 5 YYYY,
// 6 "15 de Septiembre de 2018", 7 DD/MM/YYYY, 8 DD/MMM/YYYY; without a format DD/MM/YYYY.
QString TextoFechaFormato(const QDate& fecha, int tipoFecha);
// The template a date format prints through: 4 wide for 1 to 3, 5 for 4, 6 for 5; others keep
// the mask's (`actual`).
QString PlantillaFecha(int tipoFecha, const QString& actual);

// What a document gives the interpreter.
class DocumentoFormato {
public:
    virtual ~DocumentoFormato() = default;

    // The kind's codes: fields of a document line, dates, fields printed where the open line
    // stands (no move to their column), the logo.
    virtual bool EsCampoRenglon(int codigo) const = 0;
    virtual bool EsCodigoFecha(int codigo) const = 0;
    virtual bool SinColumna(int codigo) const = 0;
    virtual int CodigoLogotipo() const { return 36; }
    // The document's name ("Orden de compra 12"): the file name a PDF is proposed under.
    virtual QString NombreDocumento() const { return {}; }
    // The highest code of a field (codes 1 to it, other than 77 and 88, are fields).
    virtual int CodigoMaximoCampo() const { return 69; }
    // Whether a code prints a value outside the block of lines: by default every code that is not
    // a line field. A kind whose line codes name other values in the header answers per code.
    virtual bool EsCampoEncabezado(int codigo) const { return !EsCampoRenglon(codigo); }
    // Whether the constants inside the block print on every document line.
    virtual bool ConstantesEnDetalle() const { return false; }
    // The template a header value prints through; `plantilla` is the entry's. A kind that puts a
    // text where a figure stands gives it a text template.
    virtual QString PlantillaDeValor(int codigo, const QVariant& valor, const QString& plantilla) const
    {
        (void)codigo;
        (void)valor;
        return plantilla;
    }
    // The text and the template of a date code by the entry's date format; `actual` is the
    // template of the entry's own mask.
    virtual QString TextoFecha(int codigo, const QDate& fecha, int tipoFecha) const
    {
        (void)codigo;
        return TextoFechaFormato(fecha, tipoFecha);
    }
    virtual QString PlantillaDeFecha(int codigo, int tipoFecha, const QString& actual) const
    {
        (void)codigo;
        return PlantillaFecha(tipoFecha, actual);
    }
    // Official receipts print all their lines in one block, without repeating the layout.
    virtual bool PasadaUnica() const { return false; }
    // The layout entries walked start at this one (0 the first entry after the printer line).
    virtual int PrimeraEntrada() const { return 0; }
    // The printed lines a block takes, by the rows per page of its 77 entry: blank lines fill it
    // up to that many.
    virtual int AlturaBloque(int renglonesPorHoja) const { return renglonesPorHoja; }

    // Document lines, numbered from 1; a line that is not printable is skipped and not counted.
    virtual int Renglones() const = 0;
    virtual bool RenglonImprimible(int renglon) const { return renglon >= 1; }

    // The value of a header code: a number for numeric templates, a text otherwise; an invalid
    // value prints nothing.
    virtual QVariant ValorEncabezado(int codigo) = 0;
    // The date of a date code (invalid: no date).
    virtual QDate FechaEncabezado(int codigo) = 0;
    // The value of a line code for a line; invalid when the line has none (nothing is printed and
    // the print position stays). `plantilla` is the template it prints through.
    virtual QVariant ValorRenglon(int codigo, int renglon, const EntradaFormato& entrada, const QString& plantilla) = 0;
    // After a line's printed line ended: whatever the document adds (continuation lines); answers
    // how many printed lines it used.
    virtual int FinRenglon(impresion::Impresora& impresora, int renglon) { return 0; }

    // True once a value could not be read: the printout stops and its job is abandoned.
    virtual bool Fallo() const { return false; }

    // While a header value is asked for: true when no printable line is left for a later page
    // (the totals print; other pages say the document goes on).
    bool UltimaPagina() const { return ultimaPagina_; }
    void FijaUltimaPagina(bool ultima) { ultimaPagina_ = ultima; }

private:
    bool ultimaPagina_ = false;
};

enum class ResultadoFormato {
    Impreso,
    SinFormato,   // the layout file is missing, empty or unreadable (the user was told)
    Rechazado,    // the layout cannot print the document's lines (the user was told)
    Fallo,        // the document failed half-way; nothing was printed
    NoEntregado,  // the job ended but the printer did not take it
};

// The template of a mask: "#" in it gives the mask itself; "Xn" a text field n wide in the
// header (two characters for n up to 2) and n + 2 wide in the block of lines; neither keeps
// `actual`.
QString PlantillaDeMascara(const QString& mascara, bool enDetalle, const QString& actual);


// The entries as a printout takes them: a constant with printer control characters becomes the
// printer-mode entries they select.
std::vector<EntradaFormato> EntradasParaImprimir(const std::vector<EntradaFormato>& entradas);

// Prints the document through the layout `nombre` of that kind in the program folder (the
// extension in any case). Messages are titled `titulo`.
ResultadoFormato InterpretaFormatoImpresion(const QString& nombre, const ClaseFormato& clase, DocumentoFormato& documento,
                                            const QString& titulo, impresion::Impresora& impresora);
// The same with layout entries already read.
ResultadoFormato ImprimeConFormato(const FormatoLeido& formato, const QString& nombre, DocumentoFormato& documento,
                                   const QString& titulo, impresion::Impresora& impresora);

namespace textos {
inline const QString kFormatoNoExiste = QStringLiteral("No existe el formato de impresión \"%1\".");
inline const QString kFormatoVacio = QStringLiteral("El formato de impresión \"%1\" está vacío.");
inline const QString kFormatoIlegible = QStringLiteral("No se pudo leer el formato de impresión \"%1\".");
inline const QString kFormatoSinRenglones = QStringLiteral(
    "El formato de impresión \"%1\" no indica cuántos renglones de DETALLE caben en una hoja; corríjalo en su diseñador.");
inline const QString kFormatoSinContenido = QStringLiteral(
    "El formato de impresión \"%1\" no tiene nada que imprimir; complételo en su diseñador.");
inline const QString kFormatoSinInicioDetalle = QStringLiteral(
    "El formato de impresión \"%1\" tiene \"Fin de DETALLE\" sin \"Inicio de DETALLE\"; corríjalo en su diseñador.");
// The message for a layout that cannot be read, with the reason when there is one.
inline QString MotivoIlegible(const QString& nombre, const QString& motivo)
{
    return motivo.isEmpty() ? kFormatoIlegible.arg(nombre) : kFormatoIlegible.arg(nombre) + QLatin1Char(' ') + motivo;
}
inline const QString kFormatoSinFinDetalle = QStringLiteral(
    "El formato de impresión \"%1\" tiene \"Inicio de DETALLE\" sin \"Fin de DETALLE\"; corríjalo en su diseñador.");
}  // namespace textos

}  // namespace provexa::ui
