#pragma once
// The printed supplier catalogue: the suppliers chosen by key lists, fragments of name, city,
// municipality and country, state, postal code, registration dates, person type, group, kinds
// and a registration-date range; in key or name order; six lines per supplier ("Completo", the
// sixth only when there is a telephone, fax, e-mail or web page) or one ("Clave y Nombre");
// and the number of suppliers printed.
//
// Nothing typed reaches the SQL text: key lists and dates become bound conditions, and the
// fragments are matched with LIKE on a bound pattern in which "%", "_" and quotes stand for
// themselves. The reserved supplier 0 is never listed.

#include <QDate>
#include <QString>

#include "catalogs/impresion_comun.h"
#include "platform/sql/conexion.h"

namespace provexa::catalogos {

struct FiltroCatalogoProveedores {
    QString clave;          // key list
    QString nombre;         // fragments
    QString ciudad;
    QString municipio;
    QString entidad;        // state key list
    QString pais;
    QString codigoPostal;   // list of postal codes, compared by their number
    QString fechasAlta;     // dates and date ranges typed as dd/mm/yy
    QString tipoPersona;    // person-type list
    QString grupo;          // group list
    bool local = false, nacional = false, extranjero = false;
    // Registration-date range; used only when both dates are given.
    QDate altaDesde, altaHasta;
    bool completo = true;
    bool alfabetico = false;
};

struct ResultadoCatalogoProveedores {
    EstadoImpresion estado = EstadoImpresion::SinRegistros;
    // The lists as the conditions read them (empty for an empty field), for the fields to show.
    QString clave, entidad, codigoPostal, fechasAlta, tipoPersona, grupo;
    int registros = 0;
    bool entregado = false;
};

// The texts printed for a supplier's codes; another value gives "".
QString TextoTipoProveedor(int tipo);  // 1 "Local", 2 "Nacional", 3 "Extranjero"
QString TextoTipoPersona(int tipo);    // 1 "Persona", 2 "Empresa"
QString TextoGrupoProveedor(int grupo);  // 1 "Proveedor de Bienes", 2 "Proveedor de Servicios", 3 "Varios"

// The WHERE condition of the filter (without the word), with its values in order; the lists it
// read are left in `res`.
CondicionSQL CondicionCatalogoProveedores(const FiltroCatalogoProveedores& f, ResultadoCatalogoProveedores& res);

// Prints the catalogue through gImpresora from `con`. An empty selection shows "No se
// encontraron REGISTROS con los criterios seleccionados, verifique...." and begins no job.
ResultadoCatalogoProveedores ImprimeCatalogoProveedores(const sql::ConexionRef& con, const FiltroCatalogoProveedores& f);

}  // namespace provexa::catalogos
