/*
 * Holds the field codes of the official receipt layout as a fixed array and hands them to the
 * layout designer. The array is turned into a table on first use, and the designer's configuration
 * points at that one table. The configuration also sorts codes into groups by number, apart from
 * the array, so a code added or renumbered here has to be checked against those groups too.
 */
#include "treasury/codigos_formato_recibo.h"

namespace provexa::recibos {

namespace {

// A row of the array. An empty `mascara` leaves the code without a default mask, as for the print
// styles 50 to 60.
struct CodigoFormatoRecibo {
    int codigo;
    const char* descripcion;
    const char* mascara;
    int ancho;  // the description's width in the list
};

// The header fields and the receipt's own codes line up at 30 characters, the line fields at 31.
constexpr CodigoFormatoRecibo kCodigosFormatoRecibo[] = {
    {0, "@ Fin de Renglón", "", 31},
    {1, "Folio Recibo Oficial", "#########", 30},
    {2, "Referencia", "#############", 30},
    {3, "Unidad Responsable/Depto", "X50", 30},
    {4, "Concepto", "X50", 30},
    {5, "Nombre", "X50", 30},
    {6, "Beneficiario", "X50", 30},
    {7, "Cuenta Mayor", "X20", 30},
    {8, "Centro de Costo", "X20", 30},
    {9, "Total Recibo Oficial", "###,###,##0.00", 30},
    {10, "EstaEjercido(Si/No)", "X3", 30},
    {11, "Numero de Poliza", "##########", 30},
    {12, "Tipo de Poliza", "X3", 30},
    {13, "Fecha de Poliza(Ejercido)", "X11", 30},
    {14, "Estado del Recibo Oficial", "X30", 30},
    {16, "Fecha de Recibo Oficial", "X11", 30},
    {21, "Cuenta Contable", "X20", 31},
    {22, "Centro de Costos", "X20", 31},
    {23, "Presupuesto Asignado", "##,###,####,##0.00", 31},
    {24, "Presupuesto Ejercido", "##,###,####,##0.00", 31},
    {25, "Presupuesto Comprometido", "##,###,####,##0.00", 31},
    {26, "Importe a Comprometer", "##,###,####,##0.00", 31},
    {27, "Saldo", "##,###,####,##0.00", 31},
    {36, "Logotipo de la Empresa", "X10", 30},
    {50, "Letra normal", "", 30},
    {51, "Letra semicompacta", "", 30},
    {52, "Letra compacta", "", 30},
    {53, "Letra doble ancho", "", 30},
    {54, "Resaltado", "", 30},
    {55, "Subrayado", "", 30},
    {56, "Cancelar resaltado", "", 30},
    {57, "Cancelar subrayado", "", 30},
    {58, "Sextos", "", 30},
    {59, "Octavos", "", 30},
    {60, "Salto de Hoja", "", 30},
    {77, "Inicio de DETALLE", "", 30},
    {88, "Fin de DETALLE", "", 30},
    {98, "'", "", 30},
    {99, "C o n s t a n t e", "", 30},
};

}  // namespace

const ui::TablaCodigosFormato& TablaCodigosReciboOficial()
{
    // Built by the first call and kept until the program ends, so the reference returned, and
    // pointers taken from it, stay valid.
    static const ui::TablaCodigosFormato tabla = [] {
        ui::TablaCodigosFormato t;
        // The descriptions are read as UTF-8 because some hold accented letters, as in "Renglón".
        for (const CodigoFormatoRecibo& f : kCodigosFormatoRecibo)
            t.Define(f.codigo, QString::fromUtf8(f.descripcion), QString::fromUtf8(f.mascara), f.ancho);
        return t;
    }();
    return tabla;
}

ui::ConfiguracionDisenador ConfiguracionDisenadorReciboOficial()
{
    ui::ConfiguracionDisenador c;
    c.nombreForma = QStringLiteral("Formato_ReciboOficial");
    c.titulo = textos::kTituloFormatoReciboOficial;
    c.clase = &ui::clases_formato::ReciboOficial();
    // Only the address is stored, which is why the table has to be the static one and not a local
    // copy.
    c.tabla = &TablaCodigosReciboOficial();
    c.codigos.fecha = {16, 17};
    c.codigos.fechaObligatoria = {17};
    c.codigos.siempreCompletos = ui::RangoCodigos(49, 60);
    c.codigos.siempreCompletos.insert(c.codigos.siempreCompletos.end(), {0, 88});
    // Codes outside 1 to 33, 36 and 61 to 99 name nothing a receipt prints.
    c.codigos.nuncaCompletos = ui::RangoCodigos(34, 48);
    // The position counts from 34: index 0 is 34, 1 is 35 and 2 is 36. Moving the start of the
    // range moves the code erased.
    c.codigos.nuncaCompletos.erase(c.codigos.nuncaCompletos.begin() + 2);  // 36, the logo
    // Chosen from the list, the end of line and the codes from 49 on leave the row's cells empty.
    c.codigos.sinCeldas = ui::RangoCodigos(49, 99);
    // Code 0 lies outside the range 49 to 99 and is added by hand.
    c.codigos.sinCeldas.push_back(0);
    return c;
}

}  // namespace provexa::recibos
