/*
 * Prints a purchase receipt, active or cancelled, as one document in fixed columns. Every database
 * read, for the signers, the supplier's address, the programme and the products' units and budget
 * items, happens before the document is opened, so a failed read leaves nothing half printed. The
 * header, expenses, lines, totals and signatures then go in order to the shared printer object.
 * Sums travel as optional amounts: one without a value prints blank, and a single message after
 * printing tells the user. The result of a finished print also carries the address text that was
 * printed.
 */
#include "inventory/receipts/impresion_entrada.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include "budget/cabeza_reportes.h"
#include "catalogs/impresion_comun.h"
#include "core/basedatos.h"
#include "core/operaciones_moneda.h"
#include "core/parametros.h"
#include "core/porcentajes_moneda.h"
#include "core/valores.h"
#include "inventory/firmantes_almacen.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::entradas {
namespace {

// Separates the three lines inside the address text, which is handed to the printer as a single
// string.
const QString kCRLF = QStringLiteral("\r\n");

// A line template of the receipt: text fields and numbers at the columns the printout gives.
const QString kPlantillaGasto =
    QString(57, QLatin1Char(' ')) + CampoTexto(26) + QStringLiteral(" #,###,###.#0  #,###,###.#0 #,###,###.#0");
// A product line within the 131 columns of the rule: code 1-19, description 21-49, unit 52-59,
// budget item 61-70, quantity 73-79, unit cost 81-103 and amount 105-125, discount 127-131. Unit
// cost and amount are wide enough for every figure their NUMERIC(18,4) columns hold, and come
// formatted (`CifraRenglon`): the picture formatter goes through a double, which cannot carry
// their 18 digits.
const QString kCamposRenglon = CampoTexto(19) + QLatin1Char(' ') + CampoTexto(29) + QStringLiteral("  ") +
                               CampoTexto(8) + QLatin1Char(' ') + CampoTexto(10) + QStringLiteral("  ");
// The largest NUMERIC(18,4) figure has 14 whole digits: 99,999,999,999,999.9999 takes 23 columns,
// and the same digits with two decimals take 21. Changing either width moves the discount column,
// the headings, the rules and the totals, which are all spaced by hand.
constexpr int kAnchoCosto = 23, kAnchoImporte = 21;
const QString kCifrasRenglon =
    QLatin1Char(' ') + CampoTexto(kAnchoCosto) + QLatin1Char(' ') + CampoTexto(kAnchoImporte) + QStringLiteral(" ##.##");
// The two quantity pictures, `###,##0` and `###.##0`, are both 7 wide, so whole and fractional
// quantities can alternate from line to line without moving the columns to their right.
const QString kPlantillaRenglon = kCamposRenglon + QStringLiteral("###,##0") + kCifrasRenglon;
const QString kPlantillaRenglonFraccion = kCamposRenglon + QStringLiteral("###.##0") + kCifrasRenglon;
// The totals under the quantity (ending at 79) and the amount (105-125) of the lines. A total
// whose sum does not fit is given no value: its field prints blank.
const QString kCampoTotal = QString(52, QLatin1Char(' ')) + CampoTexto(17);
// The quantity field ends at column 79; 25 blanks reach 104 and the 21-wide picture fills 105-125,
// exactly under the line amounts. The rules drawn with `=` repeat these same widths.
const QString kCifraTotal = QString(25, QLatin1Char(' ')) + QStringLiteral("##,###,###,###,###.#0");
const QString kPlantillaTotalProductos = kCampoTotal + QStringLiteral(" #,###,##0") + kCifraTotal;
const QString kPlantillaTotalProductosFraccion = kCampoTotal + QStringLiteral(" #,###.##0") + kCifraTotal;
// For a quantity total without a value: a 9-wide text field takes the place of the number, so an
// empty string prints blank and the amount still lands at 105-125.
const QString kPlantillaTotalProductosSinCantidad = kCampoTotal + QLatin1Char(' ') + CampoTexto(9) + kCifraTotal;
// The 10 blanks stand where the other total templates have a space and a 9-wide quantity, keeping
// the amount in the same columns.
const QString kPlantillaTotal = kCampoTotal + QString(10, QLatin1Char(' ')) + kCifraTotal;
const QString kPlantillaObservaciones = CampoTexto(23) + CampoTexto(100);

// In the order of the amount and tax pairs of `gastos`: label k belongs to elements 2k and 2k+1.
// The accented label is why they are converted with `fromUtf8` when printed.
const char* const kEtiquetasGasto[5] = {"Fletes ", "Maniobras ", "Otros Gastos ", "Gastos Importación ",
                                        "Agencia Aduanal "};

// Works on ten-thousandths: 2.5 is 25000, leaving 5000, so it has a fraction; 3 is 30000 and
// leaves 0. It chooses between the whole and the fractional quantity templates.
bool TieneFraccion(Moneda m) { return m.Diezmilesimos() % 10000 != 0; }

// A figure of a line as its picture prints it ("##,###.##00", "###,###.#0": thousands grouped,
// `decimales` places rounded half away from zero, no leading zero), exact for any value of the
// money type, right-aligned in `ancho` columns.
QString CifraRenglon(Moneda m, int decimales, int ancho)
{
    // Stays in integers throughout. For 12345.6789 at two places, 123456789 becomes 123456800
    // after rounding, giving "12,345" and "68". `decimales` is expected to be 1 to 4.
    const int64_t d = m.Diezmilesimos();
    // Negated as unsigned because the most negative int64 has no positive counterpart, and
    // negating it as signed would be undefined.
    uint64_t a = d < 0 ? uint64_t(0) - uint64_t(d) : uint64_t(d);
    const uint64_t paso = decimales >= 4 ? 1 : decimales == 3 ? 10 : decimales == 2 ? 100 : 1000;
    // Adding half a step to the magnitude, with the sign set aside, is what rounds halves away
    // from zero. The carry reaches the whole part by itself: 0.9950 at two places is 9950, then
    // 10000, printed "1.00".
    a = (a + paso / 2) / paso * paso;
    QString entero = a / 10000 ? QString::number(a / 10000) : QString();
    // Walks from the right, so a comma inserted does not shift the positions still to be visited:
    // 1234567 gets one at 4, then at 1. Three digits or fewer get none.
    for (int i = int(entero.size()) - 3; i > 0; i -= 3) entero.insert(i, QLatin1Char(','));
    const QString fraccion = QString::number(a % 10000).rightJustified(4, QLatin1Char('0')).left(decimales);
    // The sign is decided after rounding, so -0.0040 at two places prints ".00" and not "-.00".
    return ((d < 0 && a != 0 ? QStringLiteral("-") : QString()) + entero + QLatin1Char('.') + fraccion)
        .rightJustified(ancho, QLatin1Char(' '));
}
// Prints a line whose last field is a total: its exact text, or no value (blank) without one.
void ImprimeTotal(const QString& plantilla, QVariantList valores, const std::optional<Moneda>& total)
{
    // Without a total the list stays one value shorter than the template's fields, so callers must
    // keep the total as the last field.
    if (total) valores << total->Texto();
    gImpresora.ImprimeFormato(plantilla, valores);
}

QString Campo(const sql::Recordset& rs, const char* columna)
{
    return NuloATexto(rs.Campo(QString::fromLatin1(columna))).trimmed();
}

// The names line: the preparer's field, then the two names, each as the value of a field of its
// own width, so a "\" or a "#" in a name prints as typed.
QString PlantillaNombres(const QString& almacenista, const QString& control)
{
    return QStringLiteral("    ") + CampoTexto(31) + QString(17, QLatin1Char(' ')) + CampoDeNombre(almacenista) +
           QString(16, QLatin1Char(' ')) + CampoDeNombre(control);
}

// Three outcomes: no value when the read failed, an empty text when the supplier has no row, and
// otherwise the address. Only the first stops the printing.
std::optional<QString> LeeDireccion(const ConexionRef& con, int32_t proveedor)
{
    const RecordsetRef rs = con->Ejecuta(QStringLiteral("SELECT * FROM GEN_Proveedor WHERE PRO_Clave = ?"), {proveedor});
    if (!rs) return std::nullopt;
    if (rs->EOF_()) return QString();
    return TextoDireccion({Campo(*rs, "PRO_Domicilio"), Campo(*rs, "PRO_NumExterior"), Campo(*rs, "PRO_NumInterior"),
                           Campo(*rs, "PRO_Colonia"), Campo(*rs, "PRO_Ciudad"), Campo(*rs, "PRO_Municipio"),
                           Campo(*rs, "PRO_Estado"), Campo(*rs, "PRO_Pais")});
}

// Each text is ready to print, either "key - name" or "NO EXISTE".
struct Programa {
    QString programa, subprograma, obra;
};

// No value means the read failed; an order without a row is not an error and gives "NO EXISTE"
// three times.
std::optional<Programa> LeePrograma(const ConexionRef& con, int32_t orden)
{
    // The left joins keep the order's row when a catalogue entry is missing. The keys are
    // hierarchical: a subprogramme is matched within its programme and a work within both, so a
    // programme that is not found leaves the other two unmatched as well.
    const RecordsetRef rs = con->Ejecuta(
        QStringLiteral(
            "SELECT PROG.PRG_Descripcion AS NombreProg, SPROG.SPRG_Descripcion AS NombreSProg, OBRA.OBR_Descripcion AS "
            "NombreObra, PROG.PRG_Clave AS ClaveProg, SPROG.SPRG_Clave AS ClaveSProg, OBRA.OBR_Clave AS ClaveOBRA "
            "FROM COM_OrdenCompra_Datos OC LEFT JOIN GEN_Programa PROG ON OC.NombreProg = PROG.PRG_Clave "
            "LEFT JOIN GEN_SubPrograma SPROG ON PROG.PRG_Clave = SPROG.PRG_Clave AND OC.NombreSProg = SPROG.SPRG_Clave "
            "LEFT JOIN GEN_Obra OBRA ON PROG.PRG_Clave = OBRA.PRG_Clave AND SPROG.SPRG_Clave = OBRA.SPRG_Clave AND "
            "OC.NombreOBRA = OBRA.OBR_Clave WHERE SMSC_FolioORC = ?"),
        {orden});
    if (!rs) return std::nullopt;
    const QString noExiste = QStringLiteral("NO EXISTE");
    if (rs->EOF_()) return Programa{noExiste, noExiste, noExiste};
    const auto par = [&rs](const char* clave, const char* nombre) {
        return Campo(*rs, clave) + QStringLiteral(" - ") + Campo(*rs, nombre);
    };
    return Programa{par("ClaveProg", "NombreProg"), par("ClaveSProg", "NombreSProg"), par("ClaveOBRA", "NombreObra")};
}

// The unit of each product printed and its budget item on the order, in one read; "----" for
// what is missing.
struct DatosProducto {
    // Both are keyed by the trimmed product code, the same form the line loop uses to look them
    // up.
    QHash<QString, QString> unidades, partidas;
};

// The one test of what gets printed, shared by the product read and the line loop so both work on
// the same lines. An empty slot, a blank code, or a quantity or cost of zero or less leaves the
// line out of the print, the totals and the record count.
bool RenglonImprimible(const std::optional<LineaEntrada>& l)
{
    return l && !l->producto.trimmed().isEmpty() && l->recibido > Moneda() && l->costo > Moneda();
}

// No value means the read failed. A receipt with nothing printable gives empty tables without
// touching the database.
std::optional<DatosProducto> LeeDatosProductos(const ConexionRef& con, const DocumentoEntrada& e, int32_t orden)
{
    DatosProducto d;
    QStringList marcas;
    QVariantList codigos;
    for (const std::optional<LineaEntrada>& l : e.renglones) {
        if (!RenglonImprimible(l)) continue;
        marcas << QStringLiteral("?");
        codigos << l->producto.trimmed();
    }
    // An empty list would produce `IN ()`, which is not valid SQL.
    if (codigos.isEmpty()) return d;
    const QString lista = marcas.join(QLatin1Char(','));
    // The code list appears in both halves of the union, with the order between them, so the
    // values must follow that sequence. Two codes give `?,?` twice and five values: code, code,
    // order, code, code. A product on several lines simply repeats its code.
    QVariantList valores = codigos;
    valores << orden;
    valores += codigos;
    const RecordsetRef rs = con->Ejecuta(
        QStringLiteral("SELECT 'U' AS Tipo, P.PRD_Codigo AS Codigo, U.UNI_Descripcion AS Valor, 0 AS Renglon "
                       "FROM GEN_Producto P LEFT JOIN GEN_Unidad U ON P.PRD_UnidadCompra = U.UNI_Clave "
                       "WHERE P.PRD_Codigo IN (%1) UNION ALL "
                       "SELECT 'P', PRD_Codigo, SMSD_Partida, ORDC_Renglon FROM COM_OrdenCOMPRAD "
                       "WHERE SMSC_FolioORC = ? AND PRD_Codigo IN (%1) ORDER BY 1, 2, 4")
            .arg(lista),
        valores);
    if (!rs) return std::nullopt;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString codigo = NuloATexto(rs->Campo(QStringLiteral("Codigo"))).trimmed();
        const QString valor = NuloATexto(rs->Campo(QStringLiteral("Valor")));
        // Rows come sorted by type, code and order line, so when an order carries a product more
        // than once the budget item kept is that of its lowest line number.
        if (NuloATexto(rs->Campo(QStringLiteral("Tipo"))) == QLatin1String("U")) d.unidades.insert(codigo, valor);
        else if (!d.partidas.contains(codigo)) d.partidas.insert(codigo, valor);
    }
    return d;
}

// Common exit for a failed read: an open document is abandoned before the error is reported, and
// the default result tells the caller nothing was printed.
ResultadoImpresionEntrada Falla(const ConexionRef& con)
{
    if (gImpresora.EnDocumento()) gImpresora.AbandonaDocumento();
    ManejaErrorBD(con);
    return {};
}

}  // namespace

// Builds three lines: street and numbers, then colony, city and municipality, then state and
// country. Both line breaks are added even when the parts around them are empty, so the address
// keeps its height. Street "Hidalgo", number 12, interior 3 gives "DOMICILIO: Hidalgo 12
// No.Int.3".
QString TextoDireccion(const DomicilioProveedor& d)
{
    QString t = QStringLiteral("DOMICILIO: ") + d.domicilio;
    if (!d.numExterior.isEmpty()) t += QLatin1Char(' ') + d.numExterior;
    if (!d.numInterior.isEmpty()) t += QStringLiteral(" No.Int.") + d.numInterior;
    t += kCRLF;
    if (!d.colonia.isEmpty()) t += QStringLiteral("COLONIA: ") + d.colonia + QStringLiteral(", ");
    if (!d.ciudad.isEmpty()) t += QStringLiteral("CIUDAD: ") + d.ciudad + QStringLiteral(", ");
    if (!d.municipio.isEmpty()) t += QStringLiteral("MUNICIPIO: ") + d.municipio;
    t += kCRLF;
    if (!d.estado.isEmpty()) t += d.estado.toUpper();
    if (!d.pais.isEmpty()) t += QStringLiteral(", ") + d.pais;
    return t;
}

// Discounts are applied in cascade, the supplier's six in order and then the line's own, each on
// what the earlier ones left. For 1000 with 10% and 5% the parts are 100 and 45, so the result is
// 145 and not 150. A zero percentage is skipped.
std::optional<Moneda> DescuentoRenglon(Moneda importe, const std::array<Moneda, 6>& proveedor, Moneda propio)
{
    std::optional<Moneda> descuento = Moneda();
    std::optional<Moneda> a = importe;
    const auto aplica = [&](Moneda p) {
        if (p == Moneda()) return;
        // A base already without a value yields a part without one, so an amount that cannot be
        // represented is not replaced by a partial discount.
        const std::optional<Moneda> parte = a ? PorcentajeDe(*a, p) : std::nullopt;
        descuento = SumaCifras(descuento, parte);
        a = RestaCifras(a, parte);
    };
    for (const Moneda p : proveedor) aplica(p);
    aplica(propio);
    return descuento;
}

// `baja` only changes the status printed. Needs no open document beforehand; it opens and ends its
// own. The default result is returned without a connection, after a failed read or when the
// document does not end well.
ResultadoImpresionEntrada ImprimeEntrada(const ConexionRef& con, int empresa, const DocumentoEntrada& e, bool baja)
{
    if (!con) return {};
    const std::optional<std::pair<QString, QString>> firmantes = FirmantesAlmacen(con, empresa);
    if (!firmantes) return Falla(con);
    const auto& [almacenista, control] = *firmantes;
    const std::optional<QString> direccion = LeeDireccion(con, e.proveedor);
    if (!direccion) return Falla(con);
    const int32_t orden = e.orden;
    const std::optional<Programa> programa = LeePrograma(con, orden);
    if (!programa) return Falla(con);
    // The last read; from here on the printing depends on no further query.
    const std::optional<DatosProducto> productos = LeeDatosProductos(con, e, orden);
    if (!productos) return Falla(con);

    // Header.
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(QStringLiteral("ENTRADA POR COMPRA No.") + e.mostrada.folio.trimmed() + QStringLiteral(" - ") +
                      catalogos::FechaDiaMesAnio(e.fecha));
    gImpresora.AvanzaLineas();
    // A receipt without an order has 0 here and omits this line, though the programme lines below
    // are still printed.
    if (orden != 0) gImpresora.ImprimeLinea(QStringLiteral("ORDEN DE COMPRA: ") + e.mostrada.orden);
    if (!e.mostrada.referencia.trimmed().isEmpty())
        gImpresora.ImprimeLinea(QStringLiteral("REFERENCIA     : ") + e.mostrada.referencia);
    gImpresora.ImprimeLinea(QStringLiteral("PROGRAMA       : ") + programa->programa);
    gImpresora.ImprimeLinea(QStringLiteral("SUBPROGRAMA    : ") + programa->subprograma);
    gImpresora.ImprimeLinea(QStringLiteral("ALMACEN U OBRA : ") + programa->obra);
    gImpresora.AvanzaLineas();
    gImpresora.ModoImpresion(11);
    gImpresora.ImprimeLinea(QStringLiteral("PROVEEDOR: ") + e.mostrada.proveedor + QLatin1Char(' ') +
                            e.nombreProveedor);
    gImpresora.ModoImpresion(12);
    // The address ends on its state and country line, so the 94 blanks and the document identifier
    // continue that third line.
    gImpresora.ImprimeLinea(*direccion + QString(94, QLatin1Char(' ')) + Parametros().PAR_IdDoctoEC.trimmed());
    gImpresora.AvanzaLineas();

    // Supplier discounts.
    const std::array<Moneda, 6>& descuentos = e.descuentos;
    if (SumaExacta(descuentos) != Moneda()) gImpresora.ImprimeTexto(QStringLiteral("Descuentos: "));
    // Text is added to the current line until the advance after the loop, so the discounts used
    // share one line. They keep their original position number: with only the first and third set
    // it shows Descuento1 and Descuento3.
    for (int k = 0; k < 6; ++k) {
        if (descuentos[size_t(k)] == Moneda()) continue;
        gImpresora.ImprimeTexto(QStringLiteral("% Descuento%1 ").arg(k + 1) + e.mostrada.descuentos[size_t(k)] +
                                (k < 5 ? QStringLiteral(" ") : QString()));
    }
    gImpresora.AvanzaLineas();

    // Expenses. A total whose sum does not fit the money type prints blank, told once at the end.
    bool excedidos = false;
    const std::array<Moneda, 10>& gastos = e.gastos;
    TotalExacto totalGastos, totalImpuestosGastos;
    // Amounts sit at even positions and their taxes at odd ones. They are summed apart because the
    // amounts form the expenses total while the taxes join those of the products.
    for (int k = 0; k < 5; ++k) {
        totalGastos.Agrega(gastos[size_t(2 * k)]);
        totalImpuestosGastos.Agrega(gastos[size_t(2 * k + 1)]);
    }
    const std::optional<Moneda> sumaGastos = totalGastos.Valor(), impuestosGastos = totalImpuestosGastos.Valor();
    // An optional without a value also compares as different from zero, so expenses whose sum does
    // not fit still print their section. The discount and expenses totals further down rely on the
    // same comparison.
    if (sumaGastos != Moneda()) {
        gImpresora.ImprimeLinea(QString(84, QLatin1Char(' ')) + QStringLiteral("-------------  G A S T O S -------------"));
        gImpresora.ImprimeLinea(QString(88, QLatin1Char(' ')) +
                                QStringLiteral("Importe     Impuesto       Total"));
        for (int k = 0; k < 5; ++k) {
            const Moneda monto = gastos[size_t(2 * k)], iva = gastos[size_t(2 * k + 1)];
            if (monto == Moneda()) continue;
            // An expense and its tax that do not fit the money type together print no total.
            const std::optional<Moneda> total = Moneda::Suma(monto, iva);
            excedidos = excedidos || !total;
            ImprimeTotal(kPlantillaGasto, {QString::fromUtf8(kEtiquetasGasto[k]), monto.Texto(), iva.Texto()}, total);
        }
    }
    gImpresora.AvanzaLineas();

    // Status and headings.
    gImpresora.ModoImpresion(11);
    gImpresora.ImprimeLinea(QStringLiteral("ESTATUS        : ") + (baja ? QStringLiteral("BAJA") : QStringLiteral("ACTIVA")));
    gImpresora.ModoImpresion(12);
    gImpresora.AvanzaLineas();
    gImpresora.ImprimeLinea(QStringLiteral("Clave Producto          D e s c r i p c i ó n      Unidad   Partida       Cant.") +
                            QString(19, QLatin1Char(' ')) + QStringLiteral("Costo") + QString(15, QLatin1Char(' ')) +
                            QStringLiteral("Importe %Dto."));
    gImpresora.ImprimeLinea(QString(131, QLatin1Char('-')));

    // Lines.
    const QString logo = Parametros().EMP_Logotipo.trimmed();
    // Starts at the current page, so the loop does not draw the logo on the page where the lines
    // begin. It is updated after each drawing to give one logo per page.
    int paginaLogo = gImpresora.Pagina();
    TotalExacto cantidadTotal, importeTotal, impuestoTotal, descuentoTotal;
    int impresos = 0;
    for (const std::optional<LineaEntrada>& r : e.renglones) {
        // Each further page the lines reach carries the logo.
        if (!logo.isEmpty() && gImpresora.Pagina() != paginaLogo) {
            gImpresora.ImprimeImagen(logo, 1.5, 0, 1.5, 1.5, true);
            paginaLogo = gImpresora.Pagina();
        }
        if (!RenglonImprimible(r)) continue;
        const QString codigo = r->producto.trimmed();
        const Moneda q = r->recibido;
        const Moneda a = r->importe;
        const Moneda porDescuento = r->porDescuento;
        // The template is chosen line by line from the quantity. The values must follow the field
        // order: code, description, unit, budget item, quantity, cost, amount, discount.
        gImpresora.ImprimeFormato(TieneFraccion(q) ? kPlantillaRenglonFraccion : kPlantillaRenglon, codigo,
                                  r->descripcion.trimmed(), productos->unidades.value(codigo, QStringLiteral("----")),
                                  productos->partidas.value(codigo, QStringLiteral("----")), q.Texto(),
                                  CifraRenglon(r->costo, 4, kAnchoCosto),
                                  CifraRenglon(a, 2, kAnchoImporte), porDescuento.Texto());
        // The discount is worked out for each line, since each may add its own percentage to the
        // supplier's, and only the sum is printed.
        descuentoTotal.Agrega(DescuentoRenglon(a, descuentos, porDescuento));
        cantidadTotal.Agrega(q);
        importeTotal.Agrega(a);
        impuestoTotal.Agrega(r->iva);
        ++impresos;
    }

    // Totals.
    gImpresora.ImprimeLinea(QString(71, QLatin1Char(' ')) + QString(8, QLatin1Char('=')) + QString(25, QLatin1Char(' ')) +
                            QString(21, QLatin1Char('=')));
    // Taken once after the loop; each may have no value independently, so the quantity can print
    // while the amount is blank, or the reverse.
    const std::optional<Moneda> cantidad = cantidadTotal.Valor(), importe = importeTotal.Valor(),
                                descuento = descuentoTotal.Valor();
    if (cantidad)
        ImprimeTotal(TieneFraccion(*cantidad) ? kPlantillaTotalProductosFraccion : kPlantillaTotalProductos,
                     {QStringLiteral("TOTAL Productos"), cantidad->Texto()}, importe);
    else
        ImprimeTotal(kPlantillaTotalProductosSinCantidad, {QStringLiteral("TOTAL Productos"), QString()}, importe);
    // Left out when the discount is exactly zero, and the subtotal with it, since it would only
    // repeat the amount above.
    if (descuento != Moneda()) {
        ImprimeTotal(kPlantillaTotal, {QStringLiteral("- Descuento : ")}, descuento);
        gImpresora.ImprimeLinea(QString(104, QLatin1Char(' ')) + QString(21, QLatin1Char('=')));
        ImprimeTotal(kPlantillaTotal, {QStringLiteral("   SubTOTAL : ")}, RestaCifras(importe, descuento));
    }
    if (sumaGastos != Moneda()) ImprimeTotal(kPlantillaTotal, {QStringLiteral("+ Gastos    : ")}, sumaGastos);
    // Product taxes plus expense taxes. The line needs more than 10 ten-thousandths: 0.0010 is not
    // printed, 0.0011 is. The grand total includes the sum either way.
    const std::optional<Moneda> impuestos = SumaCifras(impuestoTotal.Valor(), impuestosGastos);
    // A tax total without an amount is printed, blank: it is not below the threshold.
    if (!impuestos || *impuestos > Moneda::DeDiezmilesimos(10))
        ImprimeTotal(kPlantillaTotal, {QStringLiteral("Impuestos")}, impuestos);
    // Expenses, lines and taxes, less the discount. With 100, 1000, 176 and 145 it is 1276 - 145 =
    // 1131.
    const std::optional<Moneda> total = RestaCifras(SumaCifras(SumaCifras(sumaGastos, importe), impuestos), descuento);
    ImprimeTotal(kPlantillaTotal, {QStringLiteral("T O T A L")}, total);
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    // The quantity is checked separately because it takes no part in the grand total.
    excedidos = excedidos || !cantidad || !total;

    if (!e.mostrada.observaciones.isEmpty())
        gImpresora.ImprimeFormato(kPlantillaObservaciones, QStringLiteral("Observaciones: "),
                                  e.mostrada.observaciones.trimmed());

    // Signatures.
    for (int i = 0; i < 5; ++i) gImpresora.ImprimeLinea(QStringLiteral(" "));
    gImpresora.ImprimeLinea(QStringLiteral("    ") + QString(30, QLatin1Char('_')) + QString(16, QLatin1Char(' ')) +
                            QString(29, QLatin1Char('_')) + QString(17, QLatin1Char(' ')) + QString(32, QLatin1Char('_')));
    // Asked while the document is still open, so printing waits for the answer. Cancelling the
    // dialog leaves the name blank and the receipt is printed all the same.
    const QString elaboro =
        PideTexto(provexa::textos::kPideElaboro, provexa::textos::kTituloElaboro, QString()).value_or(QString());
    gImpresora.ImprimeFormato(PlantillaNombres(almacenista, control), elaboro, almacenista, control);
    gImpresora.ImprimeLinea(QString(14, QLatin1Char(' ')) + QStringLiteral("ELABORO") + QString(37, QLatin1Char(' ')) +
                            QStringLiteral("ALMACENISTA") + QString(32, QLatin1Char(' ')) +
                            QStringLiteral("CONTROL DE INVENTARIOS"));
    gImpresora.AvanzaLineas();
    // Counts the lines actually printed, not the slots of the receipt.
    gImpresora.ImprimeLinea(QStringLiteral("   Registros:") + QString::number(impresos));
    if (!gImpresora.TerminaDocumento()) return {};
    // Shown only once the document has ended, however many totals came out blank.
    if (excedidos) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, QStringLiteral("Entrada Por Compra"));
    return {true, *direccion};
}

}  // namespace provexa::entradas
