/*
 * Copies what the requisition window holds into a plain value object and prints that object as one
 * job on the shared printer gImpresora. RequisicionMostrada does the copying, so
 * ImprimeRequisicion works without the window or its controller. Printing first reads signatories,
 * programme, alternate budget item and products; the job starts only once those reads have
 * succeeded. Lines, totals and signatures then go out in order through text masks whose widths
 * must agree with each other. Changing one column width means changing the matching mask, rule and
 * total field.
 */
#include "inventory/requisitions/impresion_requisicion.h"

#include <QHash>
#include <QStringList>
#include <optional>

#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "catalogs/impresion_comun.h"
#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "inventory/firmantes_almacen.h"
#include "inventory/requisitions/controlador_requisicion.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::requisiciones {
namespace {

// A negative count is raised to 0 and gives an empty string.
QString BlancosRq(int n) { return QString(std::max(0, n), QLatin1Char(' ')); }

// Unit cost and amount of a line, 29 characters: 2 blanks, 12 for the cost, 2 blanks, 13 for the
// amount. The totals line skips the first 16 with blanks to reach the amount column.
const QString kNumerosRq = QStringLiteral("  ###,##0.##00  ##,###,##0.00");
// Both quantity masks are 10 characters wide, so whole and fractional quantities can alternate
// between lines without moving the columns to their right.
const QString kCantidadEnteraRq = QStringLiteral(" #,###,##0");
const QString kCantidadFraccionRq = QStringLiteral(" #,##0.000");

// The line's text fields; the quantity mask and the amounts follow.
QString CamposRenglonRq(bool extendida)
{
    // Both layouts add up to 88 characters: 40+1+9+21+11+6 extended and 48+1+11+21+1+6 standard.
    // The quantity therefore starts at the same column in either, which lets them share the number
    // masks and the totals line. The extended one has five fields and the standard one four, and
    // ImprimeFormato must receive that many texts.
    return extendida ? impresion::CampoTexto(40) + QLatin1Char(' ') + impresion::CampoTexto(9) +
                           impresion::CampoTexto(21) + impresion::CampoTexto(11) + impresion::CampoTexto(6)
                     : impresion::CampoTexto(48) + QLatin1Char(' ') + impresion::CampoTexto(11) +
                           impresion::CampoTexto(21) + QLatin1Char(' ') + impresion::CampoTexto(6);
}

const QString kEncabezadoEstandarRq = QStringLiteral(
    "Prod.   D e s c r i p c i ó n                    Unidad      Cuenta              Partida     Cant.        Costo"
    "         Importe");
const QString kEncabezadoExtendidoRq = QStringLiteral(
    "Prod.   D e s c r i p c i ó n            Unidad      Cuenta             CCto     Partida     Cant.        Costo"
    "         Importe");
// The second rule starts after 91+9+14 = 114 characters and is 13 long, exactly over the amount
// column (88 of text fields, 10 of quantity, 16 of cost and gaps).
const QString kRayasTotalRq = BlancosRq(91) + QStringLiteral("=========") + BlancosRq(14) + QStringLiteral("=============");
// 71 blanks and a 17-wide label make 88, the width of a line's text fields, so the total quantity
// falls under the quantities.
const QString kCampoTotalRq = BlancosRq(71) + impresion::CampoTexto(17);
const QString kFirmasRq = BlancosRq(21) + QString(29, QLatin1Char('_')) + BlancosRq(28) + QString(30, QLatin1Char('_'));
const QString kLeyendasFirmaRq =
    BlancosRq(30) + QStringLiteral("ENTREGA") + BlancosRq(49) + QStringLiteral("RECIBE") + BlancosRq(14);

// Whole quantities print without decimals.
bool FraccionRq(Moneda m) { return m.Diezmilesimos() % 10000 != 0; }

// Each text is a key and a name already joined for printing, or the "NO EXISTE" mark.
struct ProgramaRq {
    QString programa, subprograma, obra;
};

// The programme, sub-programme and work of the work whose key is the warehouse's.
std::optional<ProgramaRq> LeeProgramaRq(const ConexionRef& con, int32_t almacen)
{
    // The filter on OBR_Clave discards rows without a work, so the left joins yield only
    // programmes that have this one. Should several match, the ordering decides, because only the
    // first row is read.
    const RecordsetRef rs = con->Ejecuta(
        QStringLiteral("SELECT PROG.PRG_Clave, PRG_Descripcion, SPROG.SPRG_Clave, SPRG_Descripcion, OBR_Clave, "
                       "OBR_Descripcion FROM GEN_Programa PROG "
                       "LEFT JOIN GEN_SubPrograma SPROG ON PROG.PRG_Clave = SPROG.PRG_Clave "
                       "LEFT JOIN GEN_Obra OBRA ON PROG.PRG_Clave = OBRA.PRG_Clave AND SPROG.SPRG_Clave = OBRA.SPRG_Clave "
                       "WHERE OBR_Clave = ? ORDER BY PROG.PRG_Clave, SPROG.SPRG_Clave"),
        {QString::number(almacen)});
    // A failed read gives nullopt and stops the printing; a work that is not found still prints,
    // with "NO EXISTE" in its three places.
    if (!rs) return std::nullopt;
    const QString noExiste = QStringLiteral("NO EXISTE");
    if (rs->EOF_()) return ProgramaRq{noExiste, noExiste, noExiste};
    const auto par = [&rs](const char* clave, const char* nombre) {
        return NuloATexto(rs->Campo(QString::fromLatin1(clave))).trimmed() + QStringLiteral(" - ") +
               NuloATexto(rs->Campo(QString::fromLatin1(nombre))).trimmed();
    };
    return ProgramaRq{par("PRG_Clave", "PRG_Descripcion"), par("SPRG_Clave", "SPRG_Descripcion"),
                      par("OBR_Clave", "OBR_Descripcion")};
}

struct ProductoRq {
    QString unidad, partida;
};

// The unit and budget item of every product printed, in one read.
std::optional<QHash<QString, ProductoRq>> LeeProductosRq(const ConexionRef& con,
                                                         const std::vector<RenglonRequisicionImpreso>& renglones)
{
    // Keyed by trimmed product code, the same form the printing loop uses to look it up.
    QHash<QString, ProductoRq> d;
    QStringList marcas;
    QVariantList codigos;
    for (const RenglonRequisicionImpreso& l : renglones) {
        // One parameter mark per line, repeated products included: three lines give IN (?,?,?).
        // Marks and codes must grow together to keep the binding right.
        marcas << QStringLiteral("?");
        codigos << l.codigo.trimmed();
    }
    // With no lines the list would be IN (), which is not valid SQL, so an empty table is returned
    // as a success.
    if (codigos.isEmpty()) return d;
    const RecordsetRef rs = con->Ejecuta(
        QStringLiteral("SELECT PRD_Codigo, UNI_Descripcion, SLI_Clave FROM GEN_Producto "
                       "LEFT JOIN GEN_Unidad ON PRD_UnidadCompra = UNI_Clave WHERE PRD_Codigo IN (%1)")
            .arg(marcas.join(QLatin1Char(','))),
        codigos);
    if (!rs) return std::nullopt;
    for (; !rs->EOF_(); rs->MoveNext())
        d.insert(NuloATexto(rs->Campo(QStringLiteral("PRD_Codigo"))).trimmed(),
                 {NuloATexto(rs->Campo(QStringLiteral("UNI_Descripcion"))),
                  TextoValor(rs->Campo(QStringLiteral("SLI_Clave")))});
    return d;
}

// Drops a job still open before the error is handled, and returns false so that a caller can
// report and leave in one statement.
bool FallaRq(const ConexionRef& con)
{
    if (gImpresora.EnDocumento()) gImpresora.AbandonaDocumento();
    ManejaErrorBD(con);
    return false;
}

}  // namespace

// The columns named here must exist in the document, since each field is dereferenced at once. The
// accounting connection serves only the standard layout, to build the cost centre from its boxes.
RequisicionImpresa RequisicionMostrada(const ConexionRef& contable, ControladorRequisicion& c)
{
    RequisicionImpresa r;
    cCuerpoDetalle& documento = c.Documento;
    const auto texto = [&documento](const char* columna) {
        return NuloATexto(documento.Campo(QString::fromLatin1(columna))->ValorActual).trimmed();
    };
    r.folio = texto("CRQ_Folio");
    r.referencia = texto("CRQ_Referencia");
    r.ordenCompra = texto("CRQ_OrdenCompra");
    r.recibe = texto("CRQ_Observaciones");
    r.almacen = NuloALargo(documento.Campo(QStringLiteral("ALM_Clave"))->ValorActual);
    r.nombreDestino = documento.Campo(QStringLiteral("TOD_Clave"))->Descripcion;
    r.nombreAlmacen = documento.Campo(QStringLiteral("ALM_Clave"))->Descripcion;
    for (const QString& k : documento.ClavesDetalle()) {
        const auto campo = [&](const char* columna) { return documento.GetCampoDetalle(k, QString::fromLatin1(columna)); };
        // The values are positional and must follow the member order of RenglonRequisicionImpreso;
        // swapping two of the same type would still compile.
        r.renglones.push_back({NuloATexto(campo("PRD_Codigo")->ValorActual).trimmed(), campo("PRD_Codigo")->Descripcion,
                               NuloATexto(campo("DRQ_Cuenta")->ValorActual), NuloATexto(campo("DRQ_CCosto")->ValorActual),
                               LeeMoneda(campo("DRQ_Cantidad")->ValorActual),
                               LeeMoneda(campo("DRQ_Costo")->ValorActual),
                               LeeMoneda(campo("DRQ_Importe")->ValorActual)});
    }
    const EncabezadoRequisicion& e = c.enc;
    r.extendida = c.config.Extendida();
    r.fecha = e.fecha;
    r.destino = ValorNumerico(e.destino);
    r.area = e.nombreDireccion;
    r.cuentaMayor = e.cuentaMayor;
    // The same member holds two different things: the department key when extended, the formatted
    // cost centre otherwise. ImprimeRequisicion tells them apart by `extendida`.
    r.centroCosto = r.extendida ? e.departamento : ClaveDeNiveles(contable, e.cajasCCosto, 2);
    r.nombreDepartamento = e.nombreDepartamento;
    r.baja = c.estado.mensajeBAJA;
    return r;
}

// Without a connection it returns false with no message. Otherwise the result tells whether the
// job was delivered; a total too large for the money type is announced but does not make it false.
bool ImprimeRequisicion(const ConexionRef& contable, const ConexionRef& con, int empresa, const RequisicionImpresa& r)
{
    if (!con) return false;
    const std::optional<std::pair<QString, QString>> firmantes = FirmantesAlmacen(con, empresa);
    if (!firmantes) return FallaRq(con);
    const QString almacenista = firmantes->first.trimmed();
    const std::optional<ProgramaRq> programa = LeeProgramaRq(con, r.almacen);
    if (!programa) return FallaRq(con);
    bool ok = true;
    // An empty text means the destination has no alternate item; only `ok` tells that apart from a
    // failed read.
    const QString alterna = PartidaAlternaDestino(con, empresa, r.destino, &ok).trimmed();
    if (!ok) return FallaRq(con);
    // The extended document leaves out lines of quantity 0.
    std::vector<RenglonRequisicionImpreso> impresos;
    for (const RenglonRequisicionImpreso& l : r.renglones)
        if (!r.extendida || l.cantidad != Moneda()) impresos.push_back(l);
    // Products are read for the lines left after the filter, the same ones the loop prints, counts
    // and adds up.
    const std::optional<QHash<QString, ProductoRq>> productos = LeeProductosRq(con, impresos);
    if (!productos) return FallaRq(con);
    QString centroCosto;
    if (r.extendida) {
        const QString depa = r.centroCosto.trimmed();
        // A key of up to 6 characters is filled to 6 and a longer one to 10: one of 4 goes to 6,
        // one of 8 to 10.
        centroCosto = RellenaCeros(depa, depa.size() <= 6 ? 6 : 10) + QLatin1Char(' ') + r.nombreDepartamento;
    } else {
        // Without a cost centre there is no name to look up.
        centroCosto = r.centroCosto + QLatin1Char(' ') +
                      (r.centroCosto.trimmed().isEmpty() ? QString() : BuscaNombreCCosto(contable, r.centroCosto));
    }

    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    // From here on there is no early return, so the job begun is always ended by TerminaDocumento.
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(QStringLiteral("REQUISICION DE ALMACEN  No. ") + r.folio + QStringLiteral(" - ") +
                      catalogos::FechaDiaMesAnio(r.fecha));
    gImpresora.AvanzaLineas();
    gImpresora.ImprimeLinea(QStringLiteral(" D e s t i n o      : ") + r.nombreDestino);
    gImpresora.ImprimeLinea(QStringLiteral(" A l m a c é n      : ") + r.nombreAlmacen);
    gImpresora.ImprimeLinea(QStringLiteral(" Area/Dirección     : ") + r.area.trimmed());
    gImpresora.ImprimeLinea(QStringLiteral(" Cuenta de Mayor    : ") + r.cuentaMayor);
    gImpresora.ImprimeLinea(QStringLiteral(" Centro de Costo    : ") + centroCosto);
    const auto texto = [](const QString& t) {
        gImpresora.ImprimeTexto(t);
        gImpresora.AvanzaLineas();
    };
    texto(QStringLiteral(" No. Requisición    : ") + r.referencia);
    texto(QStringLiteral(" No. Orden de Compra: ") + r.ordenCompra);
    texto(QStringLiteral(" Programa           : ") + programa->programa);
    texto(QStringLiteral(" SubPrograma        : ") + programa->subprograma);
    texto(QStringLiteral(" Obra               : ") + programa->obra + BlancosRq(77) + Parametros().PAR_IdDoctoRQ.trimmed());
    gImpresora.ModoImpresion(11);
    gImpresora.ImprimeLinea(QStringLiteral(" ESTATUS            : ") +
                            (r.baja ? QStringLiteral("BAJA") : QStringLiteral("ACTIVA")));
    gImpresora.ModoImpresion(12);
    gImpresora.AvanzaLineas();
    gImpresora.ImprimeLinea(QLatin1Char(' ') + (r.extendida ? kEncabezadoExtendidoRq : kEncabezadoEstandarRq));
    gImpresora.ImprimeLinea(QLatin1Char(' ') + QString(127, QLatin1Char('-')));

    const QString campos = QLatin1Char(' ') + CamposRenglonRq(r.extendida);
    const QString logo = Parametros().EMP_Logotipo.trimmed();
    // Starts as the current page, so the loop puts no logo on the page where the lines begin. If a
    // line moves the printer from page 1 to page 2, the next line sees 2 against 1, prints the
    // logo and stores 2.
    int paginaLogo = gImpresora.Pagina();
    int lineas = 0;
    // The sums are kept outside Moneda because adding many lines can pass its range; Valor() then
    // returns no value instead of a wrong total.
    TotalExacto cantidad, importe;
    for (const RenglonRequisicionImpreso& renglon : impresos) {
        const RenglonRequisicionImpreso* l = &renglon;
        // Each further page the lines reach carries the logo.
        if (!logo.isEmpty() && gImpresora.Pagina() != paginaLogo) {
            gImpresora.ImprimeImagen(logo, 1.5, 0, 1.5, 1.5, true);
            paginaLogo = gImpresora.Pagina();
        }
        const auto p = productos->constFind(l->codigo.trimmed());
        const QString faltante = QStringLiteral("----");
        const QString unidad = p == productos->cend() ? faltante : p->unidad;
        // A product missing from the catalogue shows "----" even when the destination has an
        // alternate item. For the products found, the alternate item replaces their own.
        const QString partida = p == productos->cend() ? faltante : !alterna.isEmpty() ? alterna : p->partida;
        // Rebuilt for each line because the quantity mask depends on that line's quantity: 2.5 is
        // 25000 ten-thousandths, leaving 5000, and takes the fractional mask.
        const QString plantilla = campos + (FraccionRq(l->cantidad) ? kCantidadFraccionRq : kCantidadEnteraRq) + kNumerosRq;
        const QString producto = l->codigo.trimmed() + QLatin1Char(' ') + l->descripcion;
        // The extended template has one more text field, the cost centre. When only the account is
        // validated a blank is passed in its place, never omitted, or the later values would shift
        // one field.
        if (r.extendida)
            gImpresora.ImprimeFormato(plantilla, producto, unidad, l->cuenta,
                                      Parametros().EMP_PttosValidarSoloCuenta ? QStringLiteral(" ") : l->ccosto, partida,
                                      l->cantidad.Texto(), l->costo.Texto(), l->importe.Texto());
        else
            gImpresora.ImprimeFormato(plantilla, producto, unidad, l->cuenta, partida, l->cantidad.Texto(),
                                      l->costo.Texto(), l->importe.Texto());
        ++lineas;
        cantidad.Agrega(l->cantidad);
        importe.Agrega(l->importe);
    }
    // Remembered here and announced after the job has ended, so no dialog opens in the middle of
    // the document.
    bool excedido = false;
    if (lineas > 1) {
        gImpresora.ImprimeLinea(QLatin1Char(' ') + kRayasTotalRq);
        // A total past the money type prints blank, never short of a line. The quantity is whole
        // unless a thousandth or more is left over.
        const std::optional<Moneda> c = cantidad.Valor(), i = importe.Valor();
        excedido = !c || !i;
        // 12.0004 leaves 4 ten-thousandths and prints as whole, while 12.25 leaves 2500 and prints
        // with three decimals. The absolute value is needed because the remainder of a negative
        // total is negative. The blank replacement has the mask's width, which keeps the amount in
        // its column.
        const QString campoCantidad = !c ? impresion::CampoTexto(int(kCantidadEnteraRq.size()))
                                      : std::abs(c->Diezmilesimos() % 10000) >= 10 ? kCantidadFraccionRq
                                                                                 : kCantidadEnteraRq;
        const QString imagenImporte = QStringLiteral("##,###,##0.00");
        // The 16 blanks stand for the unit cost column, which has no total. A missing sum passes
        // an empty text to a text field, as a number mask would have no figure to format.
        gImpresora.ImprimeFormato(QLatin1Char(' ') + kCampoTotalRq + campoCantidad + BlancosRq(16) +
                                      (i ? imagenImporte : impresion::CampoTexto(int(imagenImporte.size()))),
                                  QStringLiteral("Total Documento:"), c ? c->Texto() : QString(), i ? i->Texto() : QString());
        gImpresora.AvanzaLineas();
        gImpresora.ImprimeLinea(BlancosRq(10) + QString::number(lineas) + QStringLiteral(" Renglones."));
    }

    gImpresora.AvanzaLineas(4);
    gImpresora.ImprimeLinea(QLatin1Char(' ') + kFirmasRq);
    // Both names are values of text fields, so a "\" or a "#" in them prints as typed: the
    // storekeeper's from column 28, the receiver's from column 83.
    gImpresora.ImprimeFormato(BlancosRq(28) + impresion::CampoTexto(55) + impresion::CampoTexto(31), almacenista,
                              r.recibe.toUpper());
    gImpresora.ImprimeLinea(QLatin1Char(' ') + kLeyendasFirmaRq);
    gImpresora.SaltoPagina();
    // The delivery result is taken before the message about the total, which is shown whether or
    // not the delivery succeeded.
    const bool impresa = gImpresora.TerminaDocumento();
    if (excedido) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, QStringLiteral("Requisición"));
    return impresa;
}

}  // namespace provexa::requisiciones
