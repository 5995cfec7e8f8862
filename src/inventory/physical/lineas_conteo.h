#pragma once
// The lines of a physical count as its grid holds them, and their rules without widgets: which
// cell may be edited, the checks of a typed product code (it exists, it is not counted twice)
// and of a typed count (a number, never negative), the theoretical existence and cost of a
// product in a warehouse at the capture date, the removal of a line, the write of one counted
// line of a stored document, and the closing text of the count's audit entries.
//
// Rows are numbered from 1 (row 0 is the grid's head); the line count (Total) is the number of
// lines of the document, rows 1 to Total; rows below it are blank or being captured.

#include <QDate>
#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/codigo_segmentado.h"
#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::conteo {

enum ColumnaConteo { kColClave = 0, kColDescripcion, kColTeorica, kColFisica, kColCosto, kColumnasConteo };

struct CeldaConteo {
    int fila = 1;
    int columna = 0;
    bool operator==(const CeldaConteo&) const = default;
};

// What a rule answers the grid.
struct EfectoConteo {
    bool rechazada = false;              // refused: the cursor stays in the grid, nothing written
    bool cancelaEditor = false;          // the editor's text is dropped
    std::optional<QString> texto;        // the editor's text becomes this (the code as stored, "0")
    std::optional<CeldaConteo> cursor;   // where the cursor goes
    bool abajo = false;                  // the cursor moves one row down
    int longitudEditor = 0;              // the editor's maximum length (0: as it was)
};

// A product's existence and unit cost in a warehouse at a date: those of its last kardex row in
// that warehouse dated on or before it (0 when there is none).
struct ExistenciaConteo {
    bool existe = false;  // the code is in the product catalogue
    QString descripcion;
    Moneda existencia;
    Moneda costo;
};
// False after a failure (reported by the error handler, retried as the user asked).
bool BuscaExistenciaConteo(const ConexionRef& con, int empresa, int almacen, const QDate& fecha, const QString& codigo,
                           ExistenciaConteo& r);

// A quantity or amount as the grid shows it: a plain number without trailing zeros ("12.5"),
// as every stock grid writes a number into a cell.
QString TextoCantidad(Moneda m);

// The key of a count document.
struct LlaveConteo {
    int empresa = 0;
    int formato = 0;
    int folio = 0;
};

// One counted line written at once into the stored document.
struct RenglonConteo {
    QString codigo;
    Moneda teorica;
    Moneda fisica;
    Moneda costo;
};
enum class EscrituraRenglon {
    Escrito,
    Modificado,
    Falla,
    Rehusado  // a count below 0 or a figure past its column: nothing written (RevisaLineaConteo tells why)
};
// In one transaction: the header is claimed at the version the form holds (core/
// version_documento.h; a header changed or removed since is Modificado and nothing is written),
// then the stored line of the product gets the count, or, when the document has no line of it,
// a line is added with the next free number. Falla: the errors are on the connection.
EscrituraRenglon EscribeRenglonConteo(sql::Conexion& con, const LlaveConteo& llave, std::optional<int64_t> version,
                                      const QDate& fecha, const RenglonConteo& renglon);

class LineasConteo {
public:
    static constexpr int kFilasMinimas = 10;  // line rows the grid always has

    // Grid rows below the head: at least kFilasMinimas, one more than the lines.
    int Filas() const;
    // Makes room for rows 1 to n.
    void AseguraFilas(int n);
    int Total() const { return total_; }
    void PonTotal(int n) { total_ = std::max(0, n); }

    QString Texto(int fila, int columna) const;
    void PonTexto(int fila, int columna, const QString& texto);
    // Cells the user changed show in dark blue.
    bool Resaltada(int fila, int columna) const { return resaltadas_.contains(Llave(fila, columna)); }
    void Resalta(int fila, int columna) { resaltadas_.insert(Llave(fila, columna)); }

    // Every row emptied, no lines, kFilasMinimas rows.
    void Limpia();
    // Takes row `fila` out (the lines below move up); a row among the lines lowers the line count.
    void EliminaFila(int fila);

    // Before an edit starts: refused outside the lines (cursor to the code of the first free
    // row); otherwise the editor's length. `longitudClave` is the product-code mask's length.
    EfectoConteo AntesDeEditar(int fila, int columna, int longitudClave) const;
    // The typed code: normalised by the company's mask, looked up (an unknown one refused with
    // its message, whatever its first character), refused when another line has it (cursor to
    // that line's count). Empty text is accepted as it is. After a failed look-up: refused.
    EfectoConteo ValidaClave(const ConexionRef& con, int fila, const QString& texto,
                             const SegmentosMascara& mascaras) const;
    // The typed count: a number not below 0 and within what the column holds; 0 (or empty)
    // becomes "0" and the cursor moves down.
    EfectoConteo ValidaFisica(const QString& texto) const;

    // The row among the lines (other than `excepto`) whose code, normalised, is `codigo`; 0 when none.
    int FilaConProducto(const QString& codigo, int excepto, const SegmentosMascara& mascaras) const;

    // " con Renglones = " n " Cantidad Existecia Física: " q: the rows with a code and the sum of
    // their counts held as a whole number, rounded (halves to even) after each addition.
    QString DatosBITdeIF() const;

    // The row's count, existence and cost as amounts (an empty or unreadable cell is 0).
    Moneda Monto(int fila, int columna) const;

private:
    static int Llave(int fila, int columna) { return fila * kColumnasConteo + columna; }
    std::vector<std::array<QString, kColumnasConteo>> filas_;
    QSet<int> resaltadas_;
    int total_ = 0;
};

}  // namespace provexa::conteo
