#pragma once
// The catalogue look-ups that catalogue-key entry fields name. The main window registers them
// once at load from definition texts such as
//
//     "GEN_Proveedor|PRO_CLAVE,5|PRO_Nombre,80"
//     "DEPARTAMENTO,GEN_DirecDepa|DYD_ClaveDepa,10|DYD_NombreDD,40|DYD_TitularDD,60"
//
// that is: an optional look-up name and a comma, the table, then "|" and the key column with
// its display width, "|" and the description column with its width, and optionally further
// columns with their widths that a search also shows. Without a name the table names the
// look-up. Names are compared without regard to case. Table and column names are checked to be
// plain identifiers, because they are placed in SQL text.

#include "platform/sql/conexion.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace provexa::datos {

struct ColumnaCatalogo {
    QString nombre;
    int ancho = 0;
};

struct DefinicionCatalogo {
    QString nombre;                        // the look-up's name (the table when none was given)
    QString tabla;
    ColumnaCatalogo clave;
    ColumnaCatalogo descripcion;
    std::vector<ColumnaCatalogo> otras;    // further columns shown by a search
    QString titulo;                        // what the user calls it ("Proveedores"); empty: none given
};

// The heading of a search over a catalogue: "Catálogo de " and the catalogue's title, never the
// table's name.
QString EncabezadoBusqueda(const DefinicionCatalogo& cat);

// Reads one definition text; nothing when it is malformed (missing parts, a width that is not
// a number, a name that is not a plain identifier).
std::optional<DefinicionCatalogo> InterpretaDefinicionCatalogo(const QString& definicion);

// The look-ups of one data control, in registration order.
class RegistroCatalogos {
public:
    void LimpiaCatalogos() { catalogos_.clear(); }
    // Registers a definition; a later one with the same name replaces the earlier one. False
    // (and a line in the program log) when the text is malformed.
    bool AgregaCatalogo(const QString& definicion, const QString& titulo = {});
    // The look-up with that name, or nullptr.
    const DefinicionCatalogo* Busca(const QString& nombre) const;
    const std::vector<DefinicionCatalogo>& Catalogos() const { return catalogos_; }

private:
    std::vector<DefinicionCatalogo> catalogos_;
};

// The result of looking a key up in a catalogue.
struct ResultadoBusqueda {
    bool encontrado = false;
    bool error = false;       // the statement failed (the connection holds the errors)
    QString descripcion;
};

// Looks a key up: the description of the row whose key column (`columnaClave`, or the
// catalogue's own key column when empty) equals `clave`, further restricted by `restriccion`
// (an SQL condition written by the program, never by the user) when not empty.
ResultadoBusqueda BuscaDescripcion(sql::Conexion& con, const DefinicionCatalogo& cat, const QVariant& clave,
                                   const QString& restriccion = {}, const QString& columnaClave = {});

// The SELECT used by look-ups and searches: key, description and further columns of the
// catalogue; `condicion` (may be empty) is added as the WHERE clause.
QString ConsultaCatalogo(const DefinicionCatalogo& cat, const QString& condicion = {});

}  // namespace provexa::datos
