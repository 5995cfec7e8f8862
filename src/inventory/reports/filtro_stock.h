#pragma once
// The selection block the stock reports share: warehouse, product and catalogue lists, the
// existence classes, one grouping and the order. Each report form carries the block with a few
// differences (which fields, which checks, its defaults); those differences are data here
// (CopiaFiltro), so one widget and one set of rules serve every form.
//
// Every list the user types becomes a bound condition; the list is written back normalised,
// so the user sees what was applied. Product codes are matched in their stored text form,
// whatever the company's code type, and number keys as numbers.

#include <QDate>
#include <QString>
#include <array>
#include <optional>

#include "core/condiciones.h"

namespace provexa::inventario {

enum class FormaStock { Existencias, PuntoReorden, TomaFisica, Kardex, ResumenInventario };

// What one form's copy of the block has.
struct CopiaFiltro {
    bool anioMes;          // year and month fields that set the existence date
    bool etiquetaFecha;    // the existence date shown in words
    bool marcasExistencia; // "Con Existencia", "Sin Existencia", "Negativos"
    bool ayudaCodigo;      // the product field rebuilds its list as "," "-" and Enter are typed
    bool validaAlmacen;    // the warehouses are checked against the user's own
    int marcaInicial;      // the group mark ticked when the form opens
    bool alfabeticoInicial;
    bool conExistenciaInicial;
    // The product list filters the product master (it may bring in products never moved) or
    // the existence rows (only products with a movement up to the date).
    bool productoEnExistencias;
};
const CopiaFiltro& Copia(FormaStock forma);

// The list fields in the order their conditions are chained.
enum CampoLista { Producto, Genero, Linea, Agrupador, SubLinea, SubSubLinea, SubSubSubLinea, Ubicacion, Proveedor,
                  kCamposLista };

// The group modes (the highest ticked group mark).
enum ModoGrupo { PorProducto = 0, PorAgrupador, PorGenero, PorProveedor, PorNivel1, PorNivel2, PorNivel3, PorNivel4,
                 PorUbicacion, kModosGrupo };

// The existence classes.
enum ClaseExistencia { ConExistencia, SinExistencia, Negativos };

struct FiltroStock {
    FormaStock forma = FormaStock::Existencias;
    QString almacen = QStringLiteral("1");
    std::array<QString, kCamposLista> listas;
    std::array<bool, 3> existencia{true, false, false};
    // The group marks as ticked (0 to 8; the attribute marks never take part).
    std::array<bool, kModosGrupo> marcas{};
    bool alfabetico = true;
};

// The defaults of a form's block.
FiltroStock FiltroInicial(FormaStock forma);

// The mode the marks give: the highest ticked one, 0 (product) when none is.
int ModoGrupoDe(const FiltroStock& f);

// The conditions of the lists on the report statement's columns (GEN_Producto as P, the
// existence rows as E, the supplier relation as PV), chained with AND; each non-empty list is
// written back normalised.
CondicionSQL CondicionListas(FiltroStock& f);
// As CondicionListas, for the statements that list each product once: the supplier list goes
// through an EXISTS on the relation, unless `proveedorUnido` (the statement joins it as PV).
CondicionSQL CondicionListasUnaVez(FiltroStock& f, bool proveedorUnido);
// The warehouses of the existence rows (on INV_Kardex.ALM_Clave, with the company); an empty
// field admits every warehouse. The field is written back normalised.
CondicionSQL CondicionAlmacenes(FiltroStock& f, int empresa);
// The warehouses of the kardex rows of a range, with the company: a field whose number is 0
// (or an empty one) admits every warehouse. The field is written back normalised.
CondicionSQL CondicionAlmacenesKardex(FiltroStock& f, int empresa);
// The existence classes ticked, joined with OR, on the existence or 0 (no movement up to the
// date counts as no stock); empty when none is ticked.
CondicionSQL CondicionExistencia(const std::array<bool, 3>& clases);
// The group columns of a mode (sorted after the warehouse), and the order columns.
QString ColumnasGrupo(int modo);
QString ColumnasOrden(bool alfabetico);
// Whether the supplier relation takes part: grouping or filtering by supplier.
bool UneProveedor(const FiltroStock& f);

// The warehouses against the user's own: a user bound to a warehouse gets it for an empty
// field or 0; every warehouse of the list must be his (the refusal shows its message). Only
// for the forms whose copy checks it; true otherwise.
bool RevisaAlmacenes(FiltroStock& f);

// The existence date a month gives: the last day of that month of the year typed (29/02 in
// leap years); nullopt when it does not change (the month is the current one), an invalid date
// when the month is empty.
std::optional<QDate> FechaDeMes(const QString& mes, const QString& anio, const QDate& hoy);

// The code typing aid of the product field: the key typed (ASCII code) and the text the field
// holds. `tecla` comes back 0 when the key is swallowed; `texto` is the field's new text.
struct Tecleo {
    int tecla;
    QString texto;
};
Tecleo TecleoProducto(const QString& texto, int tecla);

// Which level fields stay enabled: a level the company uses, below no level holding a list.
std::array<bool, 4> NivelesHabilitados(const std::array<QString, 4>& textos, const std::array<bool, 4>& enUso);

}  // namespace provexa::inventario
