/*
 * Carries a requisition return between its value, DevolucionRq, and the document engine, and lists
 * the checks a save makes on it. The common stock part goes through the shared stock functions;
 * the code here adds the four header columns of a return and the accounts of each line. Loading
 * and writing both match accounts to lines by position alone, so the two lists must keep the same
 * order and length.
 */
#include "inventory/devoluciones/valor_devrq.h"

#include "core/moneda_bd.h"
#include "inventory/devoluciones/textos_devrq.h"
#include "inventory/movements/textos_oes.h"

namespace provexa::devrq {

stock::PasosStock PasosDevRq()
{
    using stock::RechazoStock;
    // The order decides which message the user gets, since a check of the value yields one
    // rejection: a return with neither destination nor lines is told of the destination first.
    return {stock::PasoFechaStock(),
            {kPasoDestinoDevRq,
             [](const stock::ValorDocumentoStock& v) -> std::optional<RechazoStock> {
                 // The destination travels in the common header's `origen`, and 0 means none was
                 // given. The rejection names no control, so the message is shown and the focus
                 // stays where it is.
                 if (v.encabezado.origen != 0) return std::nullopt;
                 return RechazoStock{kPasoDestinoDevRq, textos::kDestinoRequerido, Icono::Informacion,
                                     oes::textos::kCaption, std::nullopt};
             }},
            stock::PasoRenglonesStock(textos::kSinProductos),
            stock::PasoProductosStock(oes::textos::kProductoRepetido),
            stock::PasoCifrasStock()};
}

DevolucionRq DevolucionCargada(cCuerpoDetalle& motor)
{
    DevolucionRq d;
    d.documento = stock::ValorCargadoStock(motor, kColumnasValorDevRq);
    const auto valor = [&](const char* columna) { return motor.Campo(QString::fromLatin1(columna))->ValorActual; };
    d.direccion = NuloALargo(valor("DYD_ClaveDire"));
    d.departamento = NuloALargo(valor("DYD_ClaveDepa"));
    d.cuentaMayor = NuloALargo(valor("CRQ_CuentaMayor"));
    d.folioRequisicion = NuloALargo(valor("CRQ_FolioREQ"));
    for (int i = 0; i < motor.CountDetalle(); ++i) {
        const QString k = QStringLiteral("ROW") + QString::number(i);
        const auto campo = [&](const char* c) -> QVariant {
            const cCampo* f = motor.GetCampoDetalle(k, QString::fromLatin1(c));
            return f ? f->ValorActual : QVariant();
        };
        // The lines ValorCargadoStock keeps: those with a product.
        if (NuloATexto(campo("PRD_Codigo")).isEmpty()) continue;
        // The values fill CuentasRenglonDevRq by position, so this order must follow the order of
        // its members.
        d.cuentas.push_back({LeeMoneda(campo("DRQ_SubCta")), LeeMoneda(campo("DRQ_SSubCta")),
                             LeeMoneda(campo("DRQ_SSSubCta")), NuloATexto(campo("DRQ_Cuenta")),
                             NuloATexto(campo("DRQ_CCosto"))});
    }
    return d;
}

// Leaves the engine's lines alone. It writes the same four return columns as PonDevolucionEnMotor,
// so a header column added to one belongs in the other too.
void PonEncabezadoDevRqEnMotor(const DevolucionRq& d, cCuerpoDetalle& motor)
{
    stock::PonEncabezadoEnMotor(d.documento, motor, kColumnasValorDevRq);
    const auto pon = [&](const char* columna, const QVariant& v) { motor.Campo(QString::fromLatin1(columna))->ValorActual = v; };
    pon("DYD_ClaveDire", d.direccion);
    pon("DYD_ClaveDepa", d.departamento);
    pon("CRQ_CuentaMayor", d.cuentaMayor);
    pon("CRQ_FolioREQ", d.folioRequisicion);
}

void PonDevolucionEnMotor(const DevolucionRq& d, cCuerpoDetalle& motor)
{
    stock::PonValorEnMotor(d.documento, motor, kColumnasValorDevRq, [&](const QString& k, size_t i) {
        // A line beyond the end of `cuentas` gets default accounts: with three lines and two
        // entries, the third is written with default amounts and empty texts, not with another
        // line's accounts.
        const CuentasRenglonDevRq c = i < d.cuentas.size() ? d.cuentas[i] : CuentasRenglonDevRq{};
        const auto pon = [&](const char* columna, const QVariant& v) { motor.SetCampoDetalle(k, QString::fromLatin1(columna), v); };
        pon("DRQ_SubCta", c.subCuenta.Texto());
        pon("DRQ_SSubCta", c.sSubCuenta.Texto());
        pon("DRQ_SSSubCta", c.ssSubCuenta.Texto());
        pon("DRQ_Cuenta", c.cuenta);
        pon("DRQ_CCosto", c.ccosto);
        pon("ALM_Clave", d.documento.encabezado.almacen);
    });
    const auto pon = [&](const char* columna, const QVariant& v) { motor.Campo(QString::fromLatin1(columna))->ValorActual = v; };
    pon("DYD_ClaveDire", d.direccion);
    pon("DYD_ClaveDepa", d.departamento);
    pon("CRQ_CuentaMayor", d.cuentaMayor);
    pon("CRQ_FolioREQ", d.folioRequisicion);
}

}  // namespace provexa::devrq
