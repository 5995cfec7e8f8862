#pragma once
// The four classification level windows as members of the catalogue grid: each level's table,
// parents, writer, key limit and name, with the texts, titles and icons in which the levels
// differ. The level names come from the company (gNomLinea .. gNomSSSLinea).

#include "catalogs/miembros_catalogo.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::catalogos {

// The tables, column prefixes and highest keys of levels 1 to 4.
inline constexpr const char* kTablasNivel[] = {"GEN_Linea", "GEN_SubLinea", "GEN_SubSubLinea", "GEN_SubSubSubLinea"};
inline constexpr const char* kPrefijosNivel[] = {"LIN", "SLI", "SSL", "SSS"};
inline constexpr int kLimitesNivel[] = {9999, 99999, 9999, 9999};

struct NombresNiveles {
    QString n[4];  // line, subline, sub-subline, sub-sub-subline
    const QString& operator()(int nivel) const { return n[nivel - 1]; }
};
// The names the session read from the company.
NombresNiveles NombresDeSesion();

// What the level windows do differently (beyond the member's own description).
struct DiferenciasNivel {
    int nivel = 1;
    QString drillDown;             // objectName of the button to the next level; empty at level 4
    QStringList atras;             // back buttons, in the order they are laid out
    bool cambioConIntento = true;  // a key change first tries the plain update (levels 1 to 3)
    bool productosConAnterior = false;  // the products check on delete reads the stored key
    QString mensajeProductos;      // delete refused while products use the key
    QString preguntaCambio;        // key change question, before "K0" and after
    QString nombresInferiores;     // "N2, N3, N4" as the questions name them
    bool segundaPregunta = true;
    QString tituloSegundaPregunta;
    QString mensajeReferencia;     // 547 during a delete
    QString tituloBorrar;          // first delete question
    Icono iconoSinDatos = Icono::Informacion;
    QString tituloSalirEsc;
    bool preguntaAlCerrar = true;  // asks when no rows are stored
    QString tituloCerrar;
    Icono iconoErrorDesconocido = Icono::Informacion;
};

MiembroCatalogo MiembroNivel(int nivel, const NombresNiveles& nombres);
DiferenciasNivel DiferenciasDeNivel(int nivel, const NombresNiveles& nombres);

}  // namespace provexa::catalogos
