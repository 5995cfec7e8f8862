/*
 * Defines which field codes the two order layouts offer and how their designers treat them. Each
 * table is built once, on first use, from its own list plus the rows that both kinds share, and
 * lives until the program ends. The configuration functions return a fresh object that only points
 * to its table, so that long life is needed. The code numbers tie the parts together: the
 * configurations name codes of the tables by number alone.
 */
#include "purchasing/codigos_formato_orden.h"

#include <initializer_list>

namespace provexa::compras {

namespace {

// A table row as plain literals, which lets the shared list below be constexpr. The descriptions
// carry accents, hence the fromUtf8 wherever a row is turned into a QString.
struct CodigoFormatoOrden {
    int codigo;
    const char* descripcion;
    const char* mascara;
};

// Turns the literal rows into the designer's table, defining them in the order given.
ui::TablaCodigosFormato TablaDeCodigosOrden(std::initializer_list<CodigoFormatoOrden> filas)
{
    ui::TablaCodigosFormato t;
    for (const CodigoFormatoOrden& f : filas) t.Define(f.codigo, QString::fromUtf8(f.descripcion), QString::fromUtf8(f.mascara));
    return t;
}

// Printer commands and the block, alike in both kinds.
constexpr CodigoFormatoOrden kModosFormatoOrden[] = {
    {50, "Letra normal", ""},       {51, "Letra semicompacta", ""}, {52, "Letra compacta", ""},
    {53, "Letra doble ancho", ""},  {54, "Resaltado", ""},          {55, "Subrayado", ""},
    {56, "Cancelar resaltado", ""}, {57, "Cancelar subrayado", ""}, {58, "Sextos", ""},
    {59, "Octavos", ""},            {60, "Salto de Hoja", ""},
};

// Takes codes 0, 50 to 60, 77, 88, 98 and 99 in both tables. The tables' own lists leave these
// numbers free, and a new field must do the same to keep one meaning per code.
void DefineComunesOrden(ui::TablaCodigosFormato& t)
{
    t.Define(0, QStringLiteral("@ Fin de Renglón"));
    for (const CodigoFormatoOrden& f : kModosFormatoOrden) t.Define(f.codigo, QString::fromUtf8(f.descripcion));
    // The two marks work as a pair around the detail block: 77 opens it and 88 closes it.
    t.Define(77, QStringLiteral("Inicio de DETALLE"));
    t.Define(88, QStringLiteral("Fin de DETALLE"));
    t.Define(98, QStringLiteral("'"));
    t.Define(99, QStringLiteral("C o n s t a n t e"));
}

// Fills in what both designers have in common, the `siempreCompletos` codes, and takes the rest
// from the caller. The lists come by value and are moved in, so a caller can hand over its own
// without a copy.
ui::CodigosDisenador CodigosOrden(std::vector<int> fecha, std::vector<int> fechaObligatoria, std::vector<int> sinCeldas)
{
    ui::CodigosDisenador c;
    c.fecha = std::move(fecha);
    c.fechaObligatoria = std::move(fechaObligatoria);
    // The range starts at 49, one below the printer commands, so it also covers a data field: the
    // cost centre's name in purchase orders and the supplier's name in energy orders.
    c.siempreCompletos = ui::RangoCodigos(49, 60);
    c.siempreCompletos.insert(c.siempreCompletos.end(), {0, 88});
    c.sinCeldas = std::move(sinCeldas);
    return c;
}

}  // namespace

// Gives the same table on each call. The lambda runs only on the first one, and the language
// guarantees that the initialization happens once even when threads meet here.
const ui::TablaCodigosFormato& TablaCodigosOrdenCompra()
{
    static const ui::TablaCodigosFormato tabla = [] {
        // Codes 63 to 71 are missing from this list because the loop after it adds them: `c - 61`
        // makes 63 "Observaciones Sol. 2" and 71 "Observaciones Sol. 10", code 37 being the first
        // piece. The dates 4, 7 and 41 are named again in ConfiguracionDisenadorOrdenCompra, so
        // renumbering one means changing both places.
        ui::TablaCodigosFormato t = TablaDeCodigosOrden({
            {1, "Consecutivo    Compras", "##########"},
            {2, "Grupo", "###"},
            {3, "Cotización No.", "###"},
            {4, "Fecha de elaboración", "X11"},
            {5, "Proveedor Nombre", "X30"},
            {6, "Solicitud", "##########"},
            {7, "Fecha de solicitud", "X11"},
            {8, "Para uso en", "X50"},
            {9, "Solicitó", "X50"},
            {10, "Dirección", "X50"},
            {11, "Subtotal", "###,###,###.##"},
            {12, "Impuesto", "###,###,###.##"},
            {13, "Total", "###,###,###.##"},
            {14, "Folio OC", "##########"},
            {15, "Firma de quien formuló", "X35"},
            {16, "Firma de control presupuestal", "X35"},
            {17, "Código del producto", "X11"},
            {18, "Descripción del producto", "X35"},
            {19, "Cantidad del producto", "######"},
            {20, "Unidad del producto", "X6"},
            {21, "Marca del producto", "X30"},
            {22, "Tiempo de entrega del prod.", "###"},
            {23, "Precio unitario del producto", "###,###,###.##"},
            {24, "Importe del producto", "###,###,###.##"},
            {25, "Partida del producto", "#####"},
            {26, "Autorizó", "X35"},
            {27, "Dependencia", "X20"},
            {28, "Clave programa", "X10"},
            {29, "Nombre programa", "X20"},
            {30, "Clave subprograma", "X10"},
            {31, "Nombre subprograma", "X20"},
            {32, "Clave Obra", "X10"},
            {33, "Nombre obra", "X20"},
            {34, "Num. requisición", "X20"},
            {35, "Nombre Unidad", "X30"},
            {36, "Total(Con letra)", "X75"},
            {37, "Observaciones Sol.", "X100"},
            {38, "Observaciones Cot.", "X75"},
            {39, "Num. requisición 2", "X40"},
            {40, "Nombre Unidad 2", "X40"},
            {41, "Fecha de compromiso", "X11"},
            {42, "Proveedor Domicilio", "X50"},
            {43, "Proveedor Ciudad/Estado", "X40"},
            {44, "Proveedor Telefono/Fax", "X30"},
            {45, "Cuenta Contable", "X24"},
            {46, "Clave del Destino", "####"},
            {47, "Descripcion del Destino", "X30"},
            {48, "Centro de Costos", "X10"},
            {49, "Nombre Centro de Costo", "X30"},
            {61, "Logotipo de la Empresa", "X10"},
            {62, "Departamento", "X50"},
            {72, "Tipo de material", "X60"},
            {73, "Laboratorio SI", "X1"},
            {74, "Laboratorio NO", "X1"},
            {75, "Cheque urgente SI", "X1"},
            {76, "Cheque urgente NO", "X1"},
            {78, "Forma Pago", "X60"},
            {79, "Proveedor  R.F.C.", "X15"},
            {80, "Orden de Compra", "X1"},
            {81, "Orden de Trabajo", "X1"},
            {82, "Almacen 1", "X1"},
            {83, "Almacen 2", "X1"},
            {84, "Almacen 3", "X1"},
            {85, "Almacen 4", "X1"},
            {86, "Ordinaria", "X1"},
            {87, "Urgente", "X1"},
            {89, "Tipo de MONEDA", "X20"},
            {90, "Leyenda Dolares", "X22"},
        });
        // The request's observations go on in pieces of 100 characters.
        for (int c = 63; c <= 71; ++c) t.Define(c, QStringLiteral("Observaciones Sol. %1").arg(c - 61), QStringLiteral("X100"));
        // Added last, after the fields of this kind of order, as in the energy table.
        DefineComunesOrden(t);
        return t;
    }();
    return tabla;
}

// The numbers overlap with those of purchase orders but mean other things: the order's folio is 1
// here and 14 there, and 14 here is the accounting application. A layout therefore makes sense
// only with the table of its own kind. Some numbers, such as 24, 28 to 30 and 45, have no field.
const ui::TablaCodigosFormato& TablaCodigosOrdenEnergeticos()
{
    static const ui::TablaCodigosFormato tabla = [] {
        ui::TablaCodigosFormato t = TablaDeCodigosOrden({
            {1, "Folio orden", "##########"},
            {2, "Código del producto", "X20"},
            {3, "Unidad del producto", "X10"},
            {4, "Cuenta contable DET", "X30"},
            {5, "Cantidad del producto", "######"},
            {6, "Precio unitario", "###,###,###.##"},
            {7, "Importe", "###,###,###.##"},
            {8, "Meta", "###"},
            {9, "Centro costos DET", "X30"},
            {10, "Sub Cuenta", "######"},
            {11, "Subsub Cuenta", "######"},
            {12, "Subsubsub Cuenta", "######"},
            {13, "Descripción del producto", "X40"},
            {14, "Aplicación contable", "X12"},
            {15, "Partida del producto", "#####"},
            {16, "Fecha orden", "X11"},
            {17, "Clave conductor", "####"},
            {18, "Clave de la direccion", "####"},
            {19, "Nombre de la direccion", "X50"},
            {20, "Clave del departamento", "####"},
            {21, "Nombre del departamento", "X50"},
            {22, "Clave de la subdirección", "####"},
            {23, "Nombre de la subdireccion", "X50"},
            {25, "Nombre conductor", "X30"},
            {26, "Descripción vehiculo", "X30"},
            {27, "Clave Vehiculo", "X30"},
            {31, "Centro de costo", "X30"},
            {32, "Actividad", "###"},
            {33, "Observaciones 1", "X50"},
            {34, "Observaciones 2", "X50"},
            {35, "Observaciones 3", "X50"},
            {36, "Logotipo de la Empresa", "X10"},
            {37, "ESTADO", "X1"},
            {38, "FEDERACION", "X1"},
            {39, "RECURSOS PROPIOS", "X1"},
            {40, "GASOLINA", "X1"},
            {41, "LUB", "X1"},
            {42, "DIESEL", "X1"},
            {43, "GAS AUT.", "X1"},
            {44, "GAS BUT.", "X1"},
            {46, "SubTotal", "###,###,###.##"},
            {49, "Proveedor Nombre", "X50"},
            {61, "Proveedor Telefono", "X20"},
            {62, "Monto total", "X50"},
            {66, "Impuesto", "###,###,###.##"},
            {67, "Total", "###,###,###.##"},
        });
        DefineComunesOrden(t);
        return t;
    }();
    return tabla;
}

ui::ConfiguracionDisenador ConfiguracionDisenadorOrdenCompra()
{
    ui::ConfiguracionDisenador c;
    c.nombreForma = QStringLiteral("Formato_OrdenCompra");
    c.titulo = textos::kTituloFormatoOrdenCompra;
    c.clase = &ui::clases_formato::OrdenCompra();
    // Stores an address, not a copy; it stays valid because the table is a static of its function.
    c.tabla = &TablaCodigosOrdenCompra();
    // Choosing these from the list leaves the row without column, format or mask.
    std::vector<int> sinCeldas = ui::RangoCodigos(49, 60);
    // Besides the end of the detail, the quote and the constant, this range takes in 89 and 90, so
    // the currency type and the dollar legend are also listed as having no cells.
    for (int k : ui::RangoCodigos(88, 99)) sinCeldas.push_back(k);
    // The end-of-line mark and the start of the detail lie outside both ranges and are added
    // singly.
    sinCeldas.insert(sinCeldas.end(), {0, 77});
    // The three dates are those of elaboration, request and commitment. The same codes go in twice
    // because each of them is a date and also requires its format.
    c.codigos = CodigosOrden({4, 7, 41}, {4, 7, 41}, std::move(sinCeldas));
    return c;
}

ui::ConfiguracionDisenador ConfiguracionDisenadorOrdenEnergeticos()
{
    ui::ConfiguracionDisenador c;
    c.nombreForma = QStringLiteral("Formato_OrdenEnergeticos");
    c.titulo = textos::kTituloFormatoOrdenEnergeticos;
    c.clase = &ui::clases_formato::OrdenEnergeticos();
    c.tabla = &TablaCodigosOrdenEnergeticos();
    // A shorter list than for purchase orders: only the printer commands and the end-of-line mark
    // go without cells. Code 49, here the supplier's name, is left out, and so are the detail
    // marks, the quote and the constant.
    std::vector<int> sinCeldas = ui::RangoCodigos(50, 60);
    sinCeldas.push_back(0);
    c.codigos = CodigosOrden({16, 17}, {17}, std::move(sinCeldas));
    return c;
}

}  // namespace provexa::compras
