#pragma once
// Directorates and their departments (GEN_DirecDepa) and sub-directorates (GEN_SubDirecDepa):
// what the two maintenance windows read, save and delete, and the rules a department key
// typed in the grid follows. A directorate is the row with department key 0; its departments
// are the accounting cost centres. Keys are bound as numbers. The company's reads and writes
// run on the connection the window hands them.

#include <QString>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa {

// --- Directorates and departments ---

// One department row of the grid, its texts as typed.
struct DepartamentoCaptura {
    QString clave, nombre, titular, funcion;
};

// The directorate window as a save sees it.
struct DireccionCaptura {
    QString clave;        // the directorate key field
    QString nombre, titular;
    QString cuentaMayor;  // the major account field (empty when hidden: written as 0)
    bool nueva = false;   // "* ALTA *" showing: the directorate's own row is not stored yet
    bool modificada = false;
    int cuenta = 0;       // department count: grid rows 1 to cuenta are stored
    std::vector<DepartamentoCaptura> filas;  // grid rows from row 1
};

// Saves the directorate and rewrites all its departments in one transaction: the directorate's
// row is inserted (new) or updated (modified); every department row is deleted and the grid's
// rows 1 to `cuenta` with a key above 0 and a name are inserted; with a count below 1 the
// directorate's own row goes too. References to departments are checked at the commit, so a
// department that documents name may be rewritten, and removing one in use fails the whole
// save. Sub-directorates are never touched. On success `nueva` is cleared; on failure the user
// has been told and nothing changed.
bool GrabaDireccion(const sql::ConexionRef& con, DireccionCaptura& d);

// A directorate as stored, with its departments in key order.
struct DireccionLeida {
    QString nombre, titular;
    long cuentaMayor = 0;
    std::vector<DepartamentoCaptura> departamentos;
};
// Reads a directorate; nothing when it is not stored. `ok` false: the read failed (reported).
std::optional<DireccionLeida> LeeDireccion(const sql::ConexionRef& con, long clave, bool& ok);
// The stored department of a directorate; nothing when there is none or the read failed.
std::optional<DepartamentoCaptura> LeeDepartamento(const sql::ConexionRef& con, long claveDire, long claveDepa);

// The key of the neighbouring directorate for the toolbar's moves; nothing when there is none
// (or the read failed, reported).
enum class MovimientoDireccion { Inicio, Anterior, Siguiente, Fin };
std::optional<long> ClaveDireccionVecina(const sql::ConexionRef& con, MovimientoDireccion m, long clave);
// The highest key of the table, departments included, plus one (1 for an empty table).
long SiguienteClaveDireccion(const sql::ConexionRef& con);
// The key of the directorate with the highest key; nothing for none.
std::optional<long> UltimaDireccion(const sql::ConexionRef& con);

// Total characters of cost-centre levels 1 to 4 as the company keeps them.
int CaracteresCCostoDepartamento();
// A department key as the grid cell keeps it after it was typed: cut to the total characters
// of cost-centre levels 1 to 4 (when any is defined); without validation a key of up to 5
// characters is zero-padded on the left to that total, or to 6 when none is defined.
QString AjustaClaveDepartamento(const QString& tecleada, int total, bool sinValidar);
// The value a typed key is stored as, after the cut: nothing when it does not fit the key
// column's integer range.
std::optional<long> ValorClaveDepartamento(const QString& tecleada, int total);

// Accounting look-ups, on the accounting connection they are handed as it is. `ok` false: the
// look-up failed (reported).
// The name of a major account: the account whose key begins with its four digits.
std::optional<QString> NombreCuentaMayor(const sql::ConexionRef& contable, const QString& cuentaMayor, bool& ok);
// The cost centre a department key names (formatted by the cost-centre levels): the first 40
// characters of its name; nothing when the catalogue has no such cost centre.
std::optional<QString> CentroCostoDepartamento(const sql::ConexionRef& contable, const QString& clave, bool& ok);

// --- Sub-directorates ---

struct SubDireccionCaptura {
    QString claveDire, claveSubDire, nombre, titular;
    bool direccionEncontrada = false;
    bool nueva = false;   // "* ALTA *" showing
    bool modificada = false;
};

// The directorate's name; nothing when it is not stored. `ok` false: the read failed.
std::optional<QString> NombreDireccion(const sql::ConexionRef& con, long clave, bool& ok);
struct SubDireccionLeida {
    QString nombre, titular;
};
std::optional<SubDireccionLeida> LeeSubDireccion(const sql::ConexionRef& con, long claveDire, long claveSubDire, bool& ok);

// Inserts (new) or updates (modified) the sub-directorate; nothing is written otherwise. An
// unknown directorate is refused with its notice. False when refused or failed (the user has
// been told); on an insert `nueva` is cleared.
bool GrabaSubDireccion(const sql::ConexionRef& con, SubDireccionCaptura& s);
// Deletes one sub-directorate; false when it failed (the user has been told).
bool BorraSubDireccion(const sql::ConexionRef& con, long claveDire, long claveSubDire);

namespace textos_direcciones {
inline const QString kTituloDirecciones = QStringLiteral("Mantenimiento a DIRECCIONES y DEPARTAMENTOS");
inline const QString kTituloSubDirecciones = QStringLiteral("Mantenimiento a SUBDIRECCIONES");
inline const QString kSubDireccionGuardada = QStringLiteral("Subdirección %1 de la dirección %2 guardada.");
inline const QString kDireccionGuardada = QStringLiteral("Dirección %1 guardada con %2 departamento(s).");
inline const QString kDireccionBorrada = QStringLiteral("Dirección %1 borrada.");
inline const QString kFallaGuardado = QStringLiteral(
    "Ocurrió un error en la transacción de guardado de información\r\nNo se llevó a cabo la inserción, favor de verificar");
inline const QString kNoExisteDireccion =
    QStringLiteral("Aviso: No existe la dirección especificada, favor de verificar");
inline const QString kFallaSubDireccion =
    QStringLiteral("Error en las transacciones de actualización y/ó inserción, favor de verificar");
}  // namespace textos_direcciones

}  // namespace provexa
