#pragma once
// What the classification level windows do beyond the other grid catalogues: a key change that
// other data names is asked before it reaches the lower levels and the products; a delete is
// refused while products use the key and asked a second time; failures get the level's own
// messages. Parent keys are given line first, as the window holds them.

#include "catalogs/controlador_catalogo.h"
#include "catalogs/miembros_niveles.h"

namespace provexa::catalogos {

// Whether the level holds the key under the parents. false when the statement failed.
bool ExisteClaveNivel(sql::Conexion& con, int nivel, const QVariantList& padres, int clave, bool& existe);
// Whether products are classified under the key of the level (and the parents).
bool ProductosBajoClave(sql::Conexion& con, int nivel, const QVariantList& padres, int clave, bool& hay);

enum class IntentoCambio {
    Hecho,     // the row (and its key-0 rows) now has the new key
    Referida,  // real lower rows or products name the old key: nothing changed, error 547
    Fallido,   // a statement failed: nothing changed
};
// The plain change of a stored key, inside the caller's transaction and undone by a savepoint
// when it cannot be made.
IntentoCambio IntentaCambioClave(sql::Conexion& con, int nivel, const QVariantList& padres, int anterior, int nueva);

class ReglasNivel final : public ReglasCatalogo {
public:
    ReglasNivel(DiferenciasNivel diferencias, NombresNiveles nombres);

    const DiferenciasNivel& Diferencias() const { return d_; }

    // A save asks before a key change reaches other data: levels 1 to 3 try the plain change
    // first and ask only when it is refused, with no transaction open while the user answers;
    // level 4 asks when products use the old key. A delete is refused while products use the
    // key and, at levels 1 to 3, asked a second time.
    ResultadoEscritura Escribe(ControladorCatalogo& c, EscrituraCatalogo& e) override;
    bool MuestraFalla(int accion, const QList<sql::ErrorBD>& errores, const sql::ErrorEjecucion& ejecucion) override;

private:
    ResultadoEscritura Guarda(ControladorCatalogo& c, EscrituraCatalogo& e);
    ResultadoEscritura Borra(ControladorCatalogo& c, EscrituraCatalogo& e);
    bool ConfirmaCambio(int anterior, int nueva) const;

    DiferenciasNivel d_;
    NombresNiveles n_;
};

}  // namespace provexa::catalogos
