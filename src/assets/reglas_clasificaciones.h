#pragma once
// The rules of the asset classification screen over its rows: the stored classifications in the
// order listed and, last, the entry row for a new one. Default rows are neither edited nor
// deleted; the key of a stored row stays; exactly one row is the base one; usable and restorable
// never go together. A save writes every row with a key in one transaction; a delete is
// immediate, after its question.

#include <QString>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::activos {

inline const QString kTituloClasificaciones = QStringLiteral("CAPTURA DE CLASIFICACION DE ACTIVOS");

struct FilaClasificacion {
    QString clave;  // digits, as typed
    QString nombre;
    bool base = false;
    bool utilizable = false;
    bool restaurable = false;
    bool porOmision = false;  // a default row
    bool guardada = false;    // stored: its key no longer changes
    int id = 0;               // identity across sorts
};

class ReglasClasificaciones {
public:
    enum Columna { kClave = 0, kNombre, kBase, kUtilizable, kRestaurable, kDefault, kColumnas };

    explicit ReglasClasificaciones(sql::ConexionRef con) : con_(std::move(con)) {}

    // Lists the classifications and adds the entry row; false when the list failed (shown).
    bool Llena();

    const std::vector<FilaClasificacion>& Filas() const { return filas_; }
    int FilaEntrada() const { return int(filas_.size()) - 1; }
    // The remembered base row, -1 when none.
    int FilaBase() const;
    int FilaCursor() const { return filaCursor_; }
    int ColumnaCursor() const { return columnaCursor_; }

    // Whether the cell may be selected / typed into. A default row sends the cursor to the entry
    // row; a stored key is refused with its message (and the cursor goes to the entry row).
    bool PuedeSeleccionar(int fila);
    bool PuedeEditar(int fila, int columna);

    // Edits of a cell after PuedeEditar: the key (digits only) or the name, and the marks with
    // their rules. false when the edit was refused (and undone).
    bool EditaTexto(int fila, int columna, const QString& texto);
    bool EditaMarca(int fila, int columna, bool marcada);

    // The Delete key on a row: asks, deletes at once and lists again. false when nothing was
    // deleted.
    bool Suprime(int fila);

    // Sorts the rows by a column, the entry row kept last.
    void Ordena(int columna, bool ascendente);

    // Writes every row with a key in one transaction; false when refused or failed (shown).
    bool Guarda();

private:
    void AgregaEntrada();
    void CursorAEntrada();
    void Aviso(const QString& texto) const;
    void EntradaCompleta(int fila);

    sql::ConexionRef con_;
    std::vector<FilaClasificacion> filas_;
    int idBase_ = 0;  // id of the remembered base row, 0 none
    int siguienteId_ = 1;
    int filaCursor_ = 0;
    int columnaCursor_ = 0;
};

}  // namespace provexa::activos
