// The three stock-document listings as configurations of the one walk: other entries and exits
// (over the view of their lines), requisition returns and requisitions.

#include <QDateTime>
#include <cmath>

#include "catalogs/impresion_comun.h"
#include "core/parametros.h"
#include "inventory/listings/esqueleto_listado.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::listados {

namespace {

using impresion::CampoTexto;

// The titles call this from inside their lambda, so the stamp is the moment the title is built and
// not the moment the configuration is put together.
QString AhoraListado()
{
    return catalogos::FechaDiaMesAnio(QDate::currentDate()) + QLatin1Char(' ') +
           QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

// Exactly 4 selects the four-decimal cost pictures; every other value falls back to two decimals.
// The parameter is read again on each call, once per printed line.
bool CuatroDecimalesListado() { return Parametros().PAR_DecimalesRedondeo == 4; }

// The key is not padded, so 7 with "NORTE" gives "7 NORTE". An empty name still leaves the key and
// its trailing space.
QString ClaveNombre(int clave, const QString& nombre) { return QString::number(clave) + QLatin1Char(' ') + nombre; }

// The blank stands in for the date and is not dropped, because the caller's format has a date
// field in that place and the arguments after it must keep their positions.
QString FechaListado(const FilaListado& r, bool porFecha)
{
    // A single space is returned when the listing runs by date, where the date would be the same
    // on line after line.
    return porFecha ? QStringLiteral(" ") : catalogos::FechaDiaMesAnio(r.fecha);
}

// The summary-mode line of the other movements and the returns: the folio, then four texts by
// grouping (five without one) and the document's amount and mark.
void LineaResumenMovimiento(const FilaListado& r, const QString& marca, AgrupaListado agrupa)
{
    // Padded with zeros to seven digits: 123 prints as "0000123". A longer folio is not cut here.
    const QString folio = QStringLiteral("%1").arg(r.folio, 7, 10, QLatin1Char('0'));
    const QString fecha = catalogos::FechaDiaMesAnio(r.fecha);
    const QString tipo = ClaveNombre(r.tesClave, r.tesDescripcion);
    const QString origen = ClaveNombre(r.todClave, r.todDescripcion);
    const QString almacen = ClaveNombre(r.almacen, r.almNombre);
    // The picture comes from ImagenImporteListado and the figure from CifraImporteListado, both
    // given the same row, so any change to how the amount is shown has to treat the two calls as a
    // pair. The mark takes the last five places.
    const QString cola = ImagenImporteListado(r, QStringLiteral("###,###,##0.00")) + QLatin1Char(' ') + CampoTexto(5);
    // The four text widths add up to 11 + 32 + 33 + 25 = 101, the same as the five of the
    // ungrouped layout (11 + 17 + 28 + 22 + 23), so the amount starts in the same column whichever
    // layout is printed. Keep both sums equal when changing a width.
    const QString cuatro = CampoTexto(11) + CampoTexto(32) + CampoTexto(33) + CampoTexto(25) + cola;
    // Each case leaves out the text the listing is grouped by and prints the other three after the
    // folio. Their order must match the row CabezaResumenMovimiento picks for the same grouping,
    // since nothing else ties the headings to the columns.
    switch (agrupa) {
        case AgrupaListado::Fecha:
            gImpresora.ImprimeFormato(cuatro, folio, tipo, origen, almacen, CifraImporteListado(r), marca);
            return;
        case AgrupaListado::Almacen:
            gImpresora.ImprimeFormato(cuatro, folio, fecha, tipo, origen, CifraImporteListado(r), marca);
            return;
        case AgrupaListado::Destino:
            gImpresora.ImprimeFormato(cuatro, folio, fecha, tipo, almacen, CifraImporteListado(r), marca);
            return;
        case AgrupaListado::TipoMovimiento:
            gImpresora.ImprimeFormato(cuatro, folio, fecha, origen, almacen, CifraImporteListado(r), marca);
            return;
        default:
            // Grouping by product also lands here, as it does in the heading's choice of row, so
            // the line and the heading agree on five texts.
            gImpresora.ImprimeFormato(CampoTexto(11) + CampoTexto(17) + CampoTexto(28) + CampoTexto(22) +
                                          CampoTexto(23) + cola,
                                      folio, fecha, tipo, origen, almacen, CifraImporteListado(r), marca);
    }
}

// The product line with its account and cost centre (returns and requisitions).
void LineaProductoCuenta(const FilaListado& r, const QString&, bool)
{
    // Both number pictures are 41 places wide: the two-decimal cost has two more blanks in front
    // of it, so the amount column does not move with the parameter. The texts before them take 6 +
    // 1 + 42 + 1 + 23 + 1 + 17 = 91 places. The mark and the flag are unnamed because this line
    // prints neither; they are there so that the function fits the same field as the other
    // listing's lambda.
    gImpresora.ImprimeFormato(CampoTexto(6) + QLatin1Char(' ') + CampoTexto(42) + QLatin1Char(' ') + CampoTexto(23) +
                                  QLatin1Char(' ') + CampoTexto(17) +
                                  (CuatroDecimalesListado() ? QStringLiteral(" ###,##0.000 #,###,##0.0000 ##,###,##0.00")
                                                            : QStringLiteral(" ###,##0.000   #,###,##0.00 ##,###,##0.00")),
                              r.producto, r.prdDescripcion, r.cuenta, r.ccosto, CifraListado(r.cantidad), CifraListado(r.costo),
                              CifraListado(r.importe));
}

// Upper row of a two-row heading. Its "Costo" reads on into "Unitario" in kCabezaCodigo, so the
// two constants are returned together and in this order.
const QString kCabezaProducto = QStringLiteral(
    "------------------------------ P R O D U C T O ------------------------                                         Costo"
    "               ");
// Names the seven columns of LineaProductoCuenta in the order it prints them. The spacing is set
// by hand, so a width changed there has to be changed here too.
const QString kCabezaCodigo = QStringLiteral(
    "Código Descripción                                  Cuenta               C.Costo               Cantidad       "
    "Unitario       Importe");

// Summary-mode column headings by grouping (Fecha, Almacén, destination, movement type, none),
// as each listing prints them: the returns' "Fecha" heading gives its destination column 24
// places and its warehouse 31, and its heading without groups spells "Almacèn".
const QString kCabezasResumenMovimiento[2][5] = {
    {QStringLiteral("FOLIO     |Tipo de Movimiento              |Origen/Destino                 |Almacen                 "
                    "|    Importe   "),
     QStringLiteral("FOLIO     |Fecha                           |Tipo de Movimiento             |Origen/Destino          "
                    "|    Importe   "),
     QStringLiteral("FOLIO     |Fecha                           |Tipo de Movimiento             |Almacen                 "
                    "|    Importe   "),
     QStringLiteral("FOLIO     |Fecha                           |Origen/Destino                 |Almacen                 "
                    "|    Importe   "),
     QStringLiteral("FOLIO     |Fecha            |Tipo de Movimiento         |Origen/Destino       |Almacen              "
                    "|    Importe   ")},
    {QStringLiteral("FOLIO     |Tipo de Movimiento              |O r i g e n             |Almacén                        "
                    "|    Importe   "),
     QStringLiteral("FOLIO     |Fecha                           |Tipo de Movimiento             |O r i g e n             "
                    "|    Importe   "),
     QStringLiteral("FOLIO     |Fecha                           |Tipo de Movimiento             |Almacén                 "
                    "|    Importe   "),
     QStringLiteral("FOLIO     |Fecha                           |O r i g e n                    |Almacén                 "
                    "|    Importe   "),
     QStringLiteral("FOLIO     |Fecha            |Tipo de Movimiento         |O r i g e n          |Almacèn              "
                    "|    Importe   ")}};

// The heading that goes with LineaResumenMovimiento, as a list of one row because the walk's
// configuration takes headings as a list.
QStringList CabezaResumenMovimiento(AgrupaListado a, bool devoluciones)
{
    // The column index is chosen by name and does not lean on the numeric values of the enum.
    // Whatever is not one of the four named groupings, product included, takes 4, the heading with
    // five texts.
    const int i = a == AgrupaListado::Fecha            ? 0
                  : a == AgrupaListado::Almacen        ? 1
                  : a == AgrupaListado::Destino        ? 2
                  : a == AgrupaListado::TipoMovimiento ? 3
                                                       : 4;
    // The first index is the listing: 0 for other entries and exits, 1 for the returns. A new
    // grouping would need a column in both rows.
    return {kCabezasResumenMovimiento[devoluciones ? 1 : 0][i]};
}

// Other entries and exits.
ConfigListado ConfigEntradasSalidas()
{
    ConfigListado c;
    // The text ends with the joins and has no WHERE or ORDER BY. All three queries give the same
    // 27 column names in the same order, with '' or 0 where a listing has no such value, so one
    // row type can serve them; a column added to one belongs in the others as well. The outer join
    // keeps lines whose product is not in the catalogue.
    c.consulta = [](const FiltroListado&) {
        return QStringLiteral(
            "SELECT V.EMP_Clave AS Empresa, V.CES_Fecha AS Fecha, V.FOR_Clave AS Formato, V.CES_Folio AS Folio, "
            "V.ALM_Clave AS Almacen, V.CES_Estatus AS Estatus, V.CES_Observaciones AS Observaciones, V.TES_Tipo AS Tipo, "
            "V.TES_Clave AS TesClave, V.TES_Descripcion AS TesDescripcion, V.TOD_Clave AS TodClave, "
            "V.TOD_Descripcion AS TodDescripcion, V.ALM_Nombre AS AlmNombre, V.PRD_Codigo AS Producto, "
            "V.PRD_Descripcion AS PrdDescripcion, V.DES_Cantidad AS Cantidad, V.DES_Costo AS Costo, "
            "V.DES_Importe AS Importe, '' AS Cuenta, '' AS CCosto, P.LIN_Clave AS Linea, P.AGP_Clave AS Agrupador, "
            "0 AS Referencia, 0 AS OrdenCompra, 0 AS Direccion, '' AS Partida, '' AS Programa "
            "FROM INV_VW_ImprimeEntradasSalidas V LEFT JOIN GEN_Producto P ON P.PRD_Codigo = V.PRD_Codigo");
    };
    // These names are pieces of SQL written with the aliases of the query above, so renaming V or
    // P there means changing them here. The prefix is needed: PRD_Codigo exists in both V and P
    // and would be ambiguous without it.
    c.colEmpresa = QStringLiteral("V.EMP_Clave");
    c.colFecha = QStringLiteral("V.CES_Fecha");
    c.colEstatus = QStringLiteral("V.CES_Estatus");
    c.colProducto = QStringLiteral("V.PRD_Codigo");
    c.colTipo = QStringLiteral("V.TES_Tipo");
    c.colTipoClave = QStringLiteral("V.TES_Clave");
    c.tiposMovimiento = true;
    // Each entry ties a list of the filter, by pointer to member, to the column it restricts and
    // the label that introduces it. The flag is true only for the products, the one list here
    // whose keys are text; destinations, warehouses and folios are numbers. Folios have an empty
    // label.
    c.listas = {{&FiltroListado::destinos, QStringLiteral("V.TOD_Clave"), false, QStringLiteral("Origen(es)/Destino(s): ")},
                {&FiltroListado::almacenes, QStringLiteral("V.ALM_Clave"), false, QStringLiteral("Almacen(es)          : ")},
                {&FiltroListado::productos, QStringLiteral("V.PRD_Codigo"), true, QStringLiteral("Producto(s)          : ")},
                {&FiltroListado::folios, QStringLiteral("V.CES_Folio"), false, QString()}};
    // Read by position: date, folio, warehouse, destination, movement type, product. An entry
    // moved or left out would shift the meaning of those after it.
    c.columnaOrden = {QStringLiteral("V.CES_Fecha"), QStringLiteral("V.CES_Folio"), QStringLiteral("V.ALM_Clave"),
                      QStringLiteral("V.TOD_Clave"), QStringLiteral("V.TES_Clave"), QStringLiteral("V.PRD_Codigo")};
    // Also by position, but not the same one as columnaOrden: there is no folio, and the fifth
    // place is empty, for the listing without groups. etiquetaGrupo below runs parallel to it, so
    // the two lists must keep the same length and order.
    c.claveGrupo = {QStringLiteral("V.CES_Fecha"), QStringLiteral("V.ALM_Clave"), QStringLiteral("V.TOD_Clave"),
                    QStringLiteral("V.TES_Clave"), QString(), QStringLiteral("V.PRD_Codigo")};
    c.etiquetaGrupo = {QStringLiteral("Fecha:"), QStringLiteral("Almacen: "), QStringLiteral("Origen/Destino: "),
                       QStringLiteral("Tipo de Movimiento: "), QString(), QStringLiteral("Producto: ")};
    // Goes from the date through the document's format and folio down to the line number, so that
    // within a company the lines of one document come next to each other and in their own order.
    c.desempate = QStringLiteral("V.CES_Fecha, V.FOR_Clave, V.CES_Folio, V.ALM_Clave, V.DES_Consecutivo");
    // The movement type entries above hold TES_Clave alone and go with this flag; the other two
    // listings leave it unset and name TES_Tipo inside the entry itself.
    c.ordenPorTipo = true;
    // Tested from the widest case down: both kinds, then entries alone, and the last text serves
    // whatever is left. Each text ends in "Al " because the date and time follow directly.
    c.titulo = [](const FiltroListado& f) {
        return (f.entradas && f.salidas ? QStringLiteral("VERIFICADOR DE OTRAS ENTRADAS Y SALIDAS Al ")
                : f.entradas            ? QStringLiteral("VERIFICADOR DE OTRAS ENTRADAS Al ")
                                        : QStringLiteral("VERIFICADOR DE OTRAS SALIDAS Al ")) +
               AhoraListado();
    };
    c.anchoRaya = 135;
    c.secciones = true;
    c.resumenPorSeccion = true;
    c.encabezados = [](const FiltroListado& f) -> QStringList {
        // The length of the company's product code segment. The detail headings are built from it
        // because the product line below widens its first field by the same length.
        const int segmento = int(Parametros().EMP_SegmentoProducto.size());
        if (!f.detalle)
            return CabezaResumenMovimiento(f.agrupa, false);
        if (f.agrupa == AgrupaListado::Producto)
            return {QString(segmento + 47, QLatin1Char(' ')) + QStringLiteral("                                       Costo     "),
                    QStringLiteral("FOLIO      |Origen/Destino                                                 |Cantidad     "
                                   "|Unitario       |Importe")};
        // The dashes on each side of the word, half of the segment plus 54. With a segment of 15,
        // 69 / 2 = 34.5 gives 34; with 17, 71 / 2 = 35.5 gives 36. A rounding that always takes
        // halves up would give 35 in the first case and make the rule two places longer.
        const int n = int(std::nearbyint((segmento + 54) / 2.0));  // halves to even
        const QString rayas(n, QLatin1Char('-'));
        return {QStringLiteral("FOLIO      |Origen/Destino    "),
                rayas + QStringLiteral("P R O D U C T O") + rayas + QStringLiteral("                  Costo     ")};
    };
    // The mark is left unnamed here because in this listing the product lines carry it. In returns
    // and requisitions it is the other way round: the document line prints it and
    // LineaProductoCuenta does not.
    c.lineaDocumento = [](const FilaListado& r, const QString&, bool) {
        // Folio, then the origin or destination from column 12 and the observations from 55.
        gImpresora.ImprimeFormato(CampoTexto(9) + QStringLiteral("  ") + CampoTexto(39) + QStringLiteral("    ") +
                                      CampoTexto(108),
                                  QString::number(r.folio), ClaveNombre(r.todClave, r.todDescripcion), r.observaciones);
    };
    // Code and description share one field that grows with the segment: with a segment of 15 it
    // takes 77 places and the figures start after it. Both number pictures are 48 places wide, so
    // the decimals parameter does not move the amount or the mark.
    c.lineaProducto = [](const FilaListado& r, const QString& marca, bool) {
        gImpresora.ImprimeFormato(
            CampoTexto(int(Parametros().EMP_SegmentoProducto.size()) + 62) +
                (CuatroDecimalesListado() ? QStringLiteral(" ##,###,##0.000 ##,###,##0.0000  ###,###,##0.00 ")
                                          : QStringLiteral(" ##,###,##0.000  ###,###,##0.00  ###,###,##0.00 ")) +
                CampoTexto(6),
            r.producto + QLatin1Char(' ') + r.prdDescripcion, CifraListado(r.cantidad), CifraListado(r.costo), CifraListado(r.importe), marca);
    };
    // Used where the product is the group, so the line names the document instead: folio and
    // origin or destination take 66 places before the figures. The two pictures again have equal
    // widths.
    c.lineaAgrupada = [](const FilaListado& r, const QString& marca, bool) {
        gImpresora.ImprimeFormato(
            CampoTexto(9) + CampoTexto(57) +
                (CuatroDecimalesListado() ? QStringLiteral(" ##,###,##0.000 ##,###,##0.0000  ###,###,##0.00  ")
                                          : QStringLiteral(" ##,###,##0.000  ###,###,##0.00  ###,###,##0.00  ")) +
                CampoTexto(5),
            QString::number(r.folio), ClaveNombre(r.todClave, r.todDescripcion), CifraListado(r.cantidad), CifraListado(r.costo),
            CifraListado(r.importe), marca);
    };
    c.columnaRayaDocumento = 104;
    c.columnaImporte = 102;
    // The label is 16 characters and the blanks 85, which makes 101, one less than columnaImporte.
    // Change the padding and that column together.
    c.textoTotalDocumento = QStringLiteral("Total Documento:") + QString(85, QLatin1Char(' '));
    c.columnaRayaProducto = 72;
    c.columnaCantidadProducto = 70;
    return c;
}

// Requisition returns.
ConfigListado ConfigDevoluciones()
{
    ConfigListado c;
    // Lines are matched to their header by company, format and folio. The movement type is joined
    // on both TES_Tipo and TES_Clave, since a match on the key alone could pair a line with a type
    // of the other kind. The catalogue joins are outer, so a missing description does not drop the
    // line.
    c.consulta = [](const FiltroListado&) {
        return QStringLiteral(
            "SELECT H.EMP_Clave AS Empresa, H.CRQ_Fecha AS Fecha, H.FOR_Clave AS Formato, H.CRQ_Folio AS Folio, "
            "H.ALM_Clave AS Almacen, H.CRQ_Estatus AS Estatus, H.CRQ_Observaciones AS Observaciones, H.TES_Tipo AS Tipo, "
            "H.TES_Clave AS TesClave, T.TES_Descripcion AS TesDescripcion, H.TOD_Clave AS TodClave, "
            "O.TOD_Descripcion AS TodDescripcion, A.ALM_Nombre AS AlmNombre, D.PRD_Codigo AS Producto, "
            "P.PRD_Descripcion AS PrdDescripcion, D.DRQ_Cantidad AS Cantidad, D.DRQ_Costo AS Costo, "
            "D.DRQ_Importe AS Importe, D.DRQ_Cuenta AS Cuenta, D.DRQ_CCosto AS CCosto, P.LIN_Clave AS Linea, "
            "P.AGP_Clave AS Agrupador, 0 AS Referencia, 0 AS OrdenCompra, H.DYD_ClaveDire AS Direccion, "
            "'' AS Partida, '' AS Programa "
            "FROM INV_DetalleDevRequisicion D "
            "INNER JOIN INV_CuerpoDevRequisicion H ON H.EMP_Clave = D.EMP_Clave AND H.FOR_Clave = D.FOR_Clave "
            "AND H.CRQ_Folio = D.CRQ_Folio "
            "LEFT JOIN GEN_Producto P ON P.PRD_Codigo = D.PRD_Codigo "
            "LEFT JOIN INV_TipoEntradaSalida T ON T.TES_Tipo = H.TES_Tipo AND T.TES_Clave = H.TES_Clave "
            "LEFT JOIN INV_TipoOrigenDestino O ON O.TOD_Clave = H.TOD_Clave "
            "LEFT JOIN INV_Almacen A ON A.ALM_Clave = H.ALM_Clave");
    };
    c.colEmpresa = QStringLiteral("H.EMP_Clave");
    c.colFecha = QStringLiteral("H.CRQ_Fecha");
    c.colEstatus = QStringLiteral("H.CRQ_Estatus");
    c.colProducto = QStringLiteral("D.PRD_Codigo");
    c.colTipo = QStringLiteral("H.TES_Tipo");
    c.exigeTipo = true;
    c.listas = {{&FiltroListado::destinos, QStringLiteral("H.TOD_Clave"), false, QStringLiteral("Origen(es)  : ")},
                {&FiltroListado::almacenes, QStringLiteral("H.ALM_Clave"), false, QStringLiteral("Almacen(es) : ")},
                {&FiltroListado::productos, QStringLiteral("D.PRD_Codigo"), true, QStringLiteral("Producto(s) : ")},
                {&FiltroListado::folios, QStringLiteral("H.CRQ_Folio"), false, QString()}};
    // The movement type entry holds two columns in one string. That works as part of an ordering
    // list but not as one side of a comparison, which matters to anyone who puts these entries to
    // another use.
    c.columnaOrden = {QStringLiteral("H.CRQ_Fecha"), QStringLiteral("H.CRQ_Folio"), QStringLiteral("H.ALM_Clave"),
                      QStringLiteral("H.TOD_Clave"), QStringLiteral("H.TES_Tipo, H.TES_Clave"),
                      QStringLiteral("D.PRD_Codigo")};
    c.claveGrupo = {QStringLiteral("H.CRQ_Fecha"), QStringLiteral("H.ALM_Clave"), QStringLiteral("H.TOD_Clave"),
                    QStringLiteral("H.TES_Tipo, H.TES_Clave"), QString(), QStringLiteral("D.PRD_Codigo")};
    c.etiquetaGrupo = {QStringLiteral("Fecha:"), QStringLiteral("Almacén: "), QStringLiteral("Destino: "),
                       QStringLiteral("Tipo de Movimiento: "), QString(), QStringLiteral("Producto: ")};
    c.desempate = QStringLiteral("H.CRQ_Fecha, H.FOR_Clave, H.CRQ_Folio, H.ALM_Clave, D.DRQ_Consecutivo");
    c.titulo = [](const FiltroListado&) { return QStringLiteral("RELACION DE DEVOLUCION DE REQUISICIONES AL ALMACEN"); };
    c.anchoRaya = 140;
    c.resumenSiempre = true;
    // Summary mode is tested first, so a summary grouped by product gets the summary heading and
    // not the product one.
    c.encabezados = [](const FiltroListado& f) -> QStringList {
        if (!f.detalle) return CabezaResumenMovimiento(f.agrupa, true);
        if (f.agrupa == AgrupaListado::Producto)
            return {QString(110, QLatin1Char(' ')) + QStringLiteral("Costo "),
                    QStringLiteral("FOLIO    Fecha             O r i g e n                                                "
                                   "      |Cantidad       |Unitario        |Importe")};
        // Three rows in the order the detail is printed: the first describes the document line,
        // the other two the product lines under it.
        return {QStringLiteral("FOLIO      |              D e s t i n o                          Observaciones "),
                kCabezaProducto, kCabezaCodigo};
    };
    // The folio is passed as a number to a numeric picture, unlike the other entries and exits,
    // which pass it as text. The date goes through FechaListado and turns blank when the listing
    // runs by date.
    c.lineaDocumento = [](const FilaListado& r, const QString& marca, bool porFecha) {
        gImpresora.ImprimeFormato(QStringLiteral("###### ") + CampoTexto(11) + QLatin1Char(' ') + CampoTexto(42) +
                                      QLatin1Char(' ') + CampoTexto(70) + QLatin1Char(' ') + CampoTexto(5),
                                  r.folio, FechaListado(r, porFecha), ClaveNombre(r.todClave, r.todDescripcion),
                                  r.observaciones, marca);
    };
    c.lineaProducto = LineaProductoCuenta;
    // The date is always printed here, without FechaListado, because under a product heading the
    // lines may belong to different days.
    c.lineaAgrupada = [](const FilaListado& r, const QString& marca, bool) {
        gImpresora.ImprimeFormato(QStringLiteral("###### ") + CampoTexto(11) + QStringLiteral("     ") + CampoTexto(63) +
                                      QStringLiteral("  ##,###,##0.000  ###,###,##0.00  ###,###,##0.00 ") + CampoTexto(5),
                                  r.folio, catalogos::FechaDiaMesAnio(r.fecha), ClaveNombre(r.todClave, r.todDescripcion),
                                  CifraListado(r.cantidad), CifraListado(r.costo), CifraListado(r.importe), marca);
    };
    c.columnaRayaDocumento = 123;
    c.columnaImporte = 121;
    // 16 characters of label and 104 blanks make 120, one less than columnaImporte, the same
    // relation as in the other entries and exits.
    c.textoTotalDocumento = QStringLiteral("Total Documento:") + QString(104, QLatin1Char(' '));
    c.columnaRayaProducto = 91;
    c.columnaCantidadProducto = 89;
    return c;
}

// Requisitions. The lines join their header on the whole key; in summary mode each requisition
// is matched with the sub-programmes of its department's cost-centre piece (characters 2-3 of
// a five-digit key, else 3-4).
ConfigListado ConfigRequisiciones()
{
    ConfigListado c;
    c.consulta = [](const FiltroListado& f) {
        // The department key is turned into text so that its length can be measured and a piece
        // cut out of it.
        const QString depa = QStringLiteral("CAST(H.DYD_ClaveDepa AS VARCHAR(10))");
        // For key 51234 the length is 5 and the piece is "12"; for 123456 it is "34". The join can
        // match several sub-programmes, and then a requisition line comes out once for each, so it
        // is added only in summary mode, where the programme is printed. The leading blank is
        // needed because the query text it follows ends without one.
        const QString subprograma =
            f.detalle ? QString()
                      : QStringLiteral(" LEFT JOIN GEN_SubPrograma S ON S.SPRG_CCosto = CASE WHEN LEN(") + depa +
                            QStringLiteral(") = 5 THEN SUBSTRING(") + depa + QStringLiteral(", 2, 2) ELSE SUBSTRING(") +
                            depa + QStringLiteral(", 3, 2) END");
        // The Programa column and the join that brings S both depend on f.detalle and must go on
        // doing so together: naming S without its join would make the statement invalid. Where no
        // sub-programme matches, the outer join keeps the line.
        return QStringLiteral(
                   "SELECT H.EMP_Clave AS Empresa, H.CRQ_Fecha AS Fecha, H.FOR_Clave AS Formato, H.CRQ_Folio AS Folio, "
                   "H.ALM_Clave AS Almacen, H.CRQ_Estatus AS Estatus, H.CRQ_Observaciones AS Observaciones, "
                   "H.TES_Tipo AS Tipo, H.TES_Clave AS TesClave, T.TES_Descripcion AS TesDescripcion, "
                   "H.TOD_Clave AS TodClave, O.TOD_Descripcion AS TodDescripcion, A.ALM_Nombre AS AlmNombre, "
                   "D.PRD_Codigo AS Producto, P.PRD_Descripcion AS PrdDescripcion, D.DRQ_Cantidad AS Cantidad, "
                   "D.DRQ_Costo AS Costo, D.DRQ_Importe AS Importe, D.DRQ_Cuenta AS Cuenta, D.DRQ_CCosto AS CCosto, "
                   "P.LIN_Clave AS Linea, P.AGP_Clave AS Agrupador, H.CRQ_Referencia AS Referencia, "
                   "H.CRQ_OrdenCompra AS OrdenCompra, H.DYD_ClaveDire AS Direccion, P.SLI_Clave AS Partida, ") +
               (f.detalle ? QStringLiteral("'' AS Programa ")
                          : QStringLiteral("S.PRG_Clave || '-' || S.SPRG_Clave AS Programa ")) +
               QStringLiteral(
                   "FROM INV_DetalleRequisicion D "
                   "INNER JOIN INV_CuerpoRequisicion H ON H.EMP_Clave = D.EMP_Clave AND H.CRQ_Fecha = D.CRQ_Fecha "
                   "AND H.FOR_Clave = D.FOR_Clave AND H.CRQ_Folio = D.CRQ_Folio AND H.ALM_Clave = D.ALM_Clave "
                   "LEFT JOIN GEN_Producto P ON P.PRD_Codigo = D.PRD_Codigo "
                   "LEFT JOIN INV_TipoEntradaSalida T ON T.TES_Tipo = H.TES_Tipo AND T.TES_Clave = H.TES_Clave "
                   "LEFT JOIN INV_TipoOrigenDestino O ON O.TOD_Clave = H.TOD_Clave "
                   "LEFT JOIN INV_Almacen A ON A.ALM_Clave = H.ALM_Clave") +
               subprograma;
    };
    c.colEmpresa = QStringLiteral("H.EMP_Clave");
    c.colFecha = QStringLiteral("H.CRQ_Fecha");
    c.colEstatus = QStringLiteral("H.CRQ_Estatus");
    c.colProducto = QStringLiteral("D.PRD_Codigo");
    c.colTipo = QStringLiteral("H.TES_Tipo");
    // The folios restrict the document's own number and the requisiciones list restricts
    // CRQ_Referencia, a different column. That last entry is the only one to give a fifth value,
    // the text "TODAS".
    c.listas = {
        {&FiltroListado::direcciones, QStringLiteral("H.DYD_ClaveDire"), false, QStringLiteral("Direccion(es)   : ")},
        {&FiltroListado::departamentos, QStringLiteral("H.DYD_ClaveDepa"), false, QStringLiteral("Departamento(s) : ")},
        {&FiltroListado::destinos, QStringLiteral("H.TOD_Clave"), false, QStringLiteral("Destino(s)      : ")},
        {&FiltroListado::almacenes, QStringLiteral("H.ALM_Clave"), false, QStringLiteral("Almacen(es)     : ")},
        {&FiltroListado::productos, QStringLiteral("D.PRD_Codigo"), true, QStringLiteral("Producto(s)     : ")},
        {&FiltroListado::folios, QStringLiteral("H.CRQ_Folio"), false, QString()},
        {&FiltroListado::requisiciones, QStringLiteral("H.CRQ_Referencia"), false, QStringLiteral("Requisicion(es) : "),
         QStringLiteral("TODAS")}};
    // The product entry puts the folio ahead of the product code, so this order keeps each
    // requisition together and sorts products inside it; claveGrupo below names the product alone.
    c.columnaOrden = {QStringLiteral("H.CRQ_Fecha"), QStringLiteral("H.CRQ_Folio"), QStringLiteral("H.ALM_Clave"),
                      QStringLiteral("H.TOD_Clave"), QStringLiteral("H.TES_Tipo, H.TES_Clave"),
                      QStringLiteral("H.CRQ_Folio, D.PRD_Codigo")};
    c.claveGrupo = {QStringLiteral("H.CRQ_Fecha"), QStringLiteral("H.ALM_Clave"), QStringLiteral("H.TOD_Clave"),
                    QStringLiteral("H.TES_Tipo, H.TES_Clave"), QString(), QStringLiteral("D.PRD_Codigo")};
    c.etiquetaGrupo = {QStringLiteral("Fecha:"), QStringLiteral("Almacén: "), QStringLiteral("Destino: "),
                       QStringLiteral("Tipo de Movimiento: "), QString(), QStringLiteral("Producto: ")};
    c.desempate = QStringLiteral("H.CRQ_Fecha, H.FOR_Clave, H.CRQ_Folio, H.ALM_Clave, D.DRQ_Consecutivo");
    // This flag and the product summary, requisition totals and logo flags below are set by this
    // listing only.
    c.almacenPrimero = true;
    c.titulo = [](const FiltroListado&) { return QStringLiteral("RELACION DE REQUISICIONES AL ALMACEN"); };
    c.anchoRaya = 137;
    c.resumenPorProducto = true;
    c.totalesRequisicion = true;
    c.logotipo = true;
    // The summary heading is one fixed row whatever the grouping, because this listing has its own
    // summary line and does not use LineaResumenMovimiento.
    c.encabezados = [](const FiltroListado& f) -> QStringList {
        if (!f.detalle)
            return {QStringLiteral("FOLIO     |Fecha      |Importe           |Programa    |Partida  |Residencia    "
                                   "|Requisicion  Orden/Compra ")};
        if (f.agrupa == AgrupaListado::Producto)
            return {QString(102, QLatin1Char(' ')) + QStringLiteral("Costo "),
                    QStringLiteral("FOLIO    Fecha             D e s t i n o                                            "
                                   "|Cantidad       |Unitario        |Importe")};
        return {QStringLiteral("FOLIO      |              D e s t i n o                          Recibe              "
                               "                    No. Requis. No.Orden/Compra   "),
                kCabezaProducto, kCabezaCodigo};
    };
    // Reference and purchase order take two numeric fields of nine places, and the observations
    // have 44 places here against 70 in the returns.
    c.lineaDocumento = [](const FilaListado& r, const QString& marca, bool porFecha) {
        gImpresora.ImprimeFormato(QStringLiteral("###### ") + CampoTexto(11) + QLatin1Char(' ') + CampoTexto(42) +
                                      QLatin1Char(' ') + CampoTexto(44) + QStringLiteral(" #########  ######### ") +
                                      CampoTexto(5),
                                  r.folio, FechaListado(r, porFecha), ClaveNombre(r.todClave, r.todDescripcion),
                                  r.observaciones, r.referencia, r.ordenCompra, marca);
    };
    c.lineaProducto = LineaProductoCuenta;
    // Both pictures are 51 places wide; the two-decimal one makes up the difference with blanks
    // before the cost, so the amount stays in its column.
    c.lineaAgrupada = [](const FilaListado& r, const QString& marca, bool) {
        gImpresora.ImprimeFormato(QStringLiteral("###### ") + CampoTexto(11) + QStringLiteral("     ") + CampoTexto(53) +
                                      (CuatroDecimalesListado()
                                           ? QStringLiteral("  ##,###,##0.000  ###,###,##0.0000  ###,###,##0.00 ")
                                           : QStringLiteral("  ##,###,##0.000    ###,###,##0.00  ###,###,##0.00 ")) +
                                      CampoTexto(5),
                                  r.folio, catalogos::FechaDiaMesAnio(r.fecha), ClaveNombre(r.todClave, r.todDescripcion),
                                  CifraListado(r.cantidad), CifraListado(r.costo), CifraListado(r.importe), marca);
    };
    // The columns do not depend on the grouping, so nothing of the filter is captured and the line
    // can be set here, while the other two listings set theirs in their entry functions. Arguments
    // follow the heading: folio, date, amount, programme, item, residence, requisition and order.
    c.lineaResumen = [](const FilaListado& r, const QString& marca, bool) {
        gImpresora.ImprimeFormato(CampoTexto(11) + CampoTexto(12) + ImagenImporteListado(r, QStringLiteral("##,###,##0.00")) +
                                      QStringLiteral("     ") +
                                      CampoTexto(14) + CampoTexto(10) + CampoTexto(15) + CampoTexto(13) + CampoTexto(13) +
                                      QLatin1Char(' ') + CampoTexto(5),
                                  QString::number(r.folio), catalogos::FechaDiaMesAnio(r.fecha), CifraImporteListado(r),
                                  r.programa, r.partida, QString::number(r.direccion), QString::number(r.referencia),
                                  QString::number(r.ordenCompra), marca);
    };
    c.columnaRayaDocumento = 94;
    // Two rules and not one, as this is the only listing that gives a column for the document's
    // quantity as well as for its amount.
    c.rayaDocumento = QStringLiteral("============               ============");
    c.columnaImporte = 119;
    c.columnaCantidad = 89;
    // The blanks come before the label here: 65 + 16 = 81 places, which ends ahead of
    // columnaCantidad at 89 and leaves room for both totals.
    c.textoTotalDocumento = QString(65, QLatin1Char(' ')) + QStringLiteral("Total Documento:");
    c.columnaRayaProducto = 85;
    c.columnaCantidadProducto = 83;
    return c;
}

}  // namespace

// Completes the configuration with the summary line, which needs the filter of this run, and hands
// both to the common walk, whose outcome is returned as it is.
FinListado ImprimeListadoEntradasSalidas(const ContextoSesion& ctx, FiltroListado& f)
{
    ConfigListado c = ConfigEntradasSalidas();
    // The filter is captured by reference, so the grouping is read again at each line. The
    // reference holds because the configuration is local and the caller's filter outlives it; a
    // configuration kept beyond this call would not have that guarantee.
    c.lineaResumen = [&f](const FilaListado& r, const QString& marca, bool) { LineaResumenMovimiento(r, marca, f.agrupa); };
    return ImprimeListado(ctx, c, f);
}

// Shares its summary line with the other entries and exits; what sets the two apart in summary
// mode is the heading row chosen in ConfigDevoluciones.
FinListado ImprimeListadoDevoluciones(const ContextoSesion& ctx, FiltroListado& f)
{
    ConfigListado c = ConfigDevoluciones();
    c.lineaResumen = [&f](const FilaListado& r, const QString& marca, bool) { LineaResumenMovimiento(r, marca, f.agrupa); };
    return ImprimeListado(ctx, c, f);
}

FinListado ImprimeListadoRequisiciones(const ContextoSesion& ctx, FiltroListado& f)
{
    // The configuration is complete as built, so it is passed as a temporary, which lives until
    // the walk returns.
    return ImprimeListado(ctx, ConfigRequisiciones(), f);
}

}  // namespace provexa::listados
