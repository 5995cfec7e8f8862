/*
 * Builds one requisition value from the window or from the engine, checks it and carries it back
 * into the engine for the save. RequisicionDePantalla and RequisicionDeMotor are the two ways in,
 * and neither refuses anything. EscribeRequisicion is the way out: it asks RechazoRequisicion,
 * then PasaRequisicionAMotor replaces the engine's header and lines, and EscribeDocumentoStock
 * does the writing. The checks run before the engine is touched, so a refused value leaves the
 * loaded document as it was.
 */
#include "inventory/requisitions/requisicion.h"

#include <QSet>

#include "core/limites_columna.h"
#include "core/moneda_bd.h"
#include "core/valores.h"
#include "inventory/documento_stock/lineas_stock.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/movements/guarda_documento_stock.h"
#include "inventory/requisitions/encabezado_requisicion.h"
#include "inventory/requisitions/eventos_lineas_requisicion.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::requisiciones {
namespace {

// A line's quantity or cost: not typed as a number, or below zero, refused in the window's words.
std::optional<QString> RevisaCifraRequisicion(const std::optional<QString>& tecleado, Moneda valor, bool esCantidad,
                                              int renglon)
{
    const QString que = esCantidad ? QStringLiteral("La cantidad") : QStringLiteral("El costo");
    // What was typed wins over the parsed figure, so a text that is no number is judged as it
    // stands. A line without typed text is judged by its Moneda written out.
    return RevisaCifraDeRenglon(tecleado ? *tecleado : valor.Texto(), que, esCantidad, renglon);
}

std::optional<QString> RevisaFechaRequisicion(const DocumentoRequisicion& d)
{
    // A missing date is the header's completeness check.
    if (!d.fecha.isValid()) return std::nullopt;
    return RevisaFechaDocumento(d.fecha, QStringLiteral("fecha"));
}

std::optional<QString> RevisaRenglonesRequisicion(const DocumentoRequisicion& d)
{
    for (size_t i = 0; i < d.lineas.size(); ++i) {
        const RenglonRq& l = d.lineas[i];
        const int renglon = int(i) + 1;
        if (auto r = RevisaCifraRequisicion(l.cantidadTecleada, l.cantidad, true, renglon)) return r;
        if (auto r = RevisaCifraRequisicion(l.costoTecleado, l.costo, false, renglon)) return r;
        // No line is stored past its columns (SQLite would keep it, PostgreSQL refuse it raw).
        if (l.importeFueraDeColumna || !stock::RenglonCabeStock(l.cantidad, l.costo) || !Moneda::CabeColumna(l.importe))
            return stock::kImporteRenglonExcedeStock.arg(renglon);
    }
    return std::nullopt;
}

// One product on two lines is what the grid refuses as it is typed; a value made elsewhere must
// not bring it in either (the stock posting would count the product twice).
std::optional<QString> RevisaProductosRequisicion(const DocumentoRequisicion& d)
{
    QSet<QString> vistos;
    for (const RenglonRq& l : d.lineas) {
        // Codes are compared trimmed and in capitals, so "ab1 " and "AB1" count as one product.
        const QString codigo = l.codigo.trimmed().toUpper();
        // Lines without a product are passed over; two blank ones are no repeat.
        if (codigo.isEmpty()) continue;
        if (vistos.contains(codigo)) return textos::kProductoRepetidoRq;
        vistos.insert(codigo);
    }
    return std::nullopt;
}

}  // namespace

DocumentoRequisicion RequisicionDePantalla(const EncabezadoRequisicion& e, const QString& estatus, int empresa,
                                           bool conCuentas, std::vector<RenglonRq> lineas)
{
    DocumentoRequisicion d;
    d.empresa = empresa;
    d.fecha = e.fecha;
    d.folio = ValorNumerico(e.folio);
    d.tipoES = e.tipoES;
    d.tipoMovimiento = ValorNumerico(e.tipoMovimiento);
    d.destino = ValorNumerico(e.destino);
    d.almacen = ValorNumerico(e.almacen);
    d.ordenCompra = ValorNumerico(e.ordenCompra);
    d.observaciones = e.observaciones;
    d.estatus = estatus;
    d.direccion = ValorNumerico(e.direccion);
    d.departamento = ValorNumerico(e.departamento);
    d.cuentaMayor = ValorNumerico(e.cuentaMayor);
    d.referencia = ValorNumerico(e.referencia);
    d.conCuentas = conCuentas;
    d.lineas = std::move(lineas);
    return d;
}

DocumentoRequisicion RequisicionDeMotor(cCuerpoDetalle& motor, bool conCuentas)
{
    DocumentoRequisicion d;
    const auto v = [&](const char* columna) { return motor.Campo(QString::fromLatin1(columna))->ValorActual; };
    // A null column reads as 0, so in the value a missing key and a key 0 look the same.
    const auto numero = [&](const char* columna) { return int32_t(NuloALargo(v(columna), 0)); };
    d.empresa = numero("EMP_Clave");
    d.fecha = NuloAFecha(v("CRQ_Fecha"));
    d.folio = numero("CRQ_Folio");
    // Whatever is not "E" once trimmed, a null included, is taken as an exit.
    d.tipoES = NuloATexto(v("TES_Tipo")).trimmed() == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("S");
    d.tipoMovimiento = numero("TES_Clave");
    d.destino = numero("TOD_Clave");
    d.almacen = numero("ALM_Clave");
    d.ordenCompra = numero("CRQ_OrdenCompra");
    d.observaciones = NuloATexto(v("CRQ_Observaciones"));
    // Trimmed and in capitals, so a padded or lower-case stored status still compares equal to "A"
    // or "B".
    d.estatus = NuloATexto(v("CRQ_Estatus")).trimmed().toUpper();
    d.direccion = numero("DYD_ClaveDire");
    d.departamento = numero("DYD_ClaveDepa");
    d.cuentaMayor = numero("CRQ_CuentaMayor");
    d.referencia = numero("CRQ_Referencia");
    d.conCuentas = conCuentas;
    for (const QString& clave : motor.ClavesDetalle()) {
        const auto valor = [&](const char* columna) {
            return motor.GetCampoDetalle(clave, QString::fromLatin1(columna))->ValorActual;
        };
        RenglonRq l;
        l.codigo = NuloATexto(valor("PRD_Codigo")).trimmed();
        // The name is the description the engine holds beside the product code, not a column of
        // the line.
        l.descripcion = motor.GetCampoDetalle(clave, QStringLiteral("PRD_Codigo"))->Descripcion;
        l.cantidad = LeeMoneda(valor("DRQ_Cantidad"));
        l.costo = LeeMoneda(valor("DRQ_Costo"));
        // The amount is taken as stored, not worked out again from quantity and cost.
        l.importe = LeeMoneda(valor("DRQ_Importe"));
        l.cuenta = NuloATexto(valor("DRQ_Cuenta"));
        l.ccosto = NuloATexto(valor("DRQ_CCosto"));
        d.lineas.push_back(std::move(l));
    }
    return d;
}

// Header fields only: the lines the engine holds stay as they are until PasaRequisicionAMotor
// replaces them.
void PasaEncabezadoAMotor(const DocumentoRequisicion& d, cCuerpoDetalle& motor)
{
    auto pon = [&](const char* columna, const QVariant& valor) {
        motor.Campo(QString::fromLatin1(columna))->ValorActual = valor;
    };
    pon("EMP_Clave", d.empresa);
    pon("CRQ_Fecha", d.fecha);
    pon("FOR_Clave", kForClaveRequisicion);
    pon("CRQ_Folio", d.folio);
    pon("TES_Tipo", d.tipoES);
    pon("TES_Clave", d.tipoMovimiento);
    pon("TOD_Clave", d.destino);
    pon("CRQ_OrdenCompra", d.ordenCompra);
    pon("CRQ_Observaciones", d.observaciones);
    pon("ALM_Clave", d.almacen);
    pon("CRQ_Estatus", d.estatus);
    pon("DYD_ClaveDire", d.direccion);
    pon("DYD_ClaveDepa", d.departamento);
    pon("CRQ_CuentaMayor", d.cuentaMayor);
    pon("CRQ_Referencia", d.referencia);
    // The value carries no processing date, so this fixed one replaces whatever the engine held,
    // on a new requisition and on a stored one alike.
    pon("CRQ_FechaProcesada", QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

// The number of removals is fixed before the first one, and the key list is asked for afresh each
// time, so no key from before an earlier removal is used.
void PasaRequisicionAMotor(const DocumentoRequisicion& d, cCuerpoDetalle& motor)
{
    PasaEncabezadoAMotor(d, motor);
    // The lines numbered from 0 without gaps: nothing the value does not hold is written.
    for (int n = motor.CountDetalle(); n > 0; --n) motor.EliminaDetalle(motor.ClavesDetalle().first(), 0);
    // The position in the value becomes the line number: three lines are passed as 0, 1 and 2,
    // whatever numbers they were loaded with.
    for (size_t p = 0; p < d.lineas.size(); ++p)
        PasaRenglonADocumento(motor, int(p), d.lineas[p], d.conCuentas);
}

const std::vector<PasoRevisionRq>& PasosRevisionRequisicion()
{
    // Built on the first call and shared afterwards. The order decides which message the user
    // sees, as RechazoRequisicion stops at the first refusal: a value with a negative cost and a
    // repeated product is refused for the cost.
    static const std::vector<PasoRevisionRq> pasos{
        {"fecha", &RevisaFechaRequisicion},
        {"renglones", &RevisaRenglonesRequisicion},
        {"productos", &RevisaProductosRequisicion},
    };
    return pasos;
}

std::optional<QString> RechazoRequisicion(const DocumentoRequisicion& d)
{
    for (const PasoRevisionRq& p : PasosRevisionRequisicion())
        if (std::optional<QString> r = p.revisa(d)) return r;
    return std::nullopt;
}

bool EscribeRequisicion(const ConexionRef& con, cCuerpoDetalle& motor, const DocumentoRequisicion& d,
                        const QVariantList& llave, bool nuevo, const QString& titulo,
                        const std::function<bool(sql::Conexion&)>& despues)
{
    if (const std::optional<QString> rechazo = RechazoRequisicion(d)) {
        Mensaje(*rechazo, Icono::Critico, QStringLiteral("ERROR"));
        return false;
    }
    PasaRequisicionAMotor(d, motor);
    // The same flag goes to the engine and to the writer, so both treat the document as new or as
    // stored.
    motor.EstableceDocumentoNuevo(nuevo);
    return EscribeDocumentoStock(con, motor, DescriptorRequisicion(), llave, nuevo, titulo, despues);
}

}  // namespace provexa::requisiciones
