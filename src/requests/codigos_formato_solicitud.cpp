/*
 * Builds the table of field codes that a request layout can use, each with its caption and default
 * mask. A literal list gives the rows, and a loop adds the numbered observation fields that the
 * list leaves out. Callers share one read-only table, which lives until the program ends.
 */
#include "requests/codigos_formato_solicitud.h"

namespace provexa::solicitudes {

const ui::TablaCodigosFormato& TablaCodigosSolicitud()
{
    // The lambda lets the table be const although it is filled row by row. It runs on the first
    // call only, and C++ makes other threads wait until that initialisation is done.
    static const ui::TablaCodigosFormato tabla = [] {
        ui::TablaCodigosFormato t;
        const QString x100 = QStringLiteral("X100");
        // The code identifies a row, not its position: the list skips 4, 37 to 45 and 70 to 76,
        // among others, so an index into it cannot stand for a code. Line end, print styles, page
        // break and detail limits carry no default mask.
        const struct {
            int codigo;
            const char* descripcion;
            const char* mascara;
        } filas[] = {
            {0, "@ Fin de Renglón", ""},
            {1, "Consecutivo        SMS", "##########"},
            {2, "Código del producto", "X20"},
            {3, "Unidad del producto", "X10"},
            {5, "Cantidad del producto", "######"},
            {6, "Precio unitario", "###,###,###.##"},
            {7, "Importe", "###,###,###.##"},
            {8, "Entregar en", "#"},
            {9, "Nombre almacen", "X30"},
            {10, "Sub Cuenta", "######"},
            {11, "Subsub Cuenta", "######"},
            {12, "Subsubsub Cuenta", "######"},
            {13, "Descripción del producto", "X20"},
            {14, "Aplicación contable", "X12"},
            {15, "Partida del producto", "#####"},
            {16, "Fecha de solicitud", "X11"},
            {17, "Hora de solicitud", "X11"},
            {18, "Clave de la direccion", "####"},
            {19, "Titular de la direccion", "X50"},
            {20, "Clave del departamento", "####"},
            {21, "Titular del departamento", "X50"},
            {22, "Clave de la subdirección", "####"},
            {23, "Nombre de la subdireccion", "X50"},
            {24, "Titular de la subdireccion", "X50"},
            {25, "Recibió", "X50"},
            {26, "Folio de la orden de compra", "##########"},
            {27, "Tipo de solicitud", "X30"},
            {28, "Nombre de dirección", "X30"},
            {29, "Nombre de departamento", "X30"},
            {30, "Cuenta de mayor", "X30"},
            {31, "Centro de costo", "X30"},
            {32, "Para uso en", "X30"},
            {33, "Observaciones", "X100"},
            {34, "Numero de Unidad", "######"},
            {35, "Descripcion de Unidad", "X50"},
            {36, "Logotipo de la Empresa", "X10"},
            {46, "SubTotal", "###,###,###.##"},
            {47, "Motivo asignacion", "X60"},
            {48, "Fecha y hora recepcion", "X17"},
            {49, "Proveedor Nombre", "X50"},
            {50, "Letra normal", ""},
            {51, "Letra semicompacta", ""},
            {52, "Letra compacta", ""},
            {53, "Letra doble ancho", ""},
            {54, "Resaltado", ""},
            {55, "Subrayado", ""},
            {56, "Cancelar resaltado", ""},
            {57, "Cancelar subrayado", ""},
            {58, "Sextos", ""},
            {59, "Octavos", ""},
            {60, "Salto de Hoja", ""},
            {61, "Proveedor Telefono", "X20"},
            {62, "Monto total", "X50"},
            {63, "Forma de pago", "X50"},
            {64, "Autorizacion Segun Monto", "X30"},
            {65, "Consecutivo    COMPRAS", "########"},
            {66, "Impuesto", "###,###,###.##"},
            {67, "Total", "###,###,###.##"},
            {68, "Nombre CC", "X30"},
            {69, "Nombre Usuario", "X30"},
            {77, "Inicio de DETALLE", ""},
            {88, "Fin de DETALLE", ""},
            {98, "'", ""},
            {99, "C o n s t a n t e", ""},
        };
        // The literals are plain char text with accents, so they are decoded as UTF-8; read as
        // Latin-1, "Descripción" would come out garbled.
        for (const auto& f : filas)
            t.Define(f.codigo, QString::fromUtf8(f.descripcion), QString::fromUtf8(f.mascara));
        // Code 33 is the first observations field, so numbering starts at 2: i = 2 gives code 37,
        // "Observaciones 2", and i = 10 gives 45. The bounds must stay clear of 36 and 46, which
        // the list already uses.
        for (int i = 2; i <= 10; ++i) t.Define(35 + i, QStringLiteral("Observaciones %1").arg(i), x100);
        return t;
    }();
    return tabla;
}

}  // namespace provexa::solicitudes
