/*
 * Checks and totals the header of a requisition as it stands on screen. ValidaClaveEncabezado
 * handles one key at a time: TablaDe picks the catalogue, RestriccionClave narrows it, and the
 * look-up's outcome becomes a result that tells the field to accept, restore or simply refuse.
 * FaltantesEncabezado is the check over the whole header, and VerificaEncabezados shows its list.
 * Numeric fields are read through ValorNumerico, so blank, zero and unreadable texts count alike.
 * CalculaTotales stands apart and works only on the lines it is given.
 */
#include "inventory/requisitions/encabezado_requisicion.h"

#include "catalogs/rejilla_datos.h"
#include "core/busca_clave.h"
#include "core/consultas_empresa.h"
#include "core/textos_moneda.h"
#include "inventory/receipts/totales_entrada.h"
#include "core/redondeo.h"
#include "core/valores.h"
#include "inventory/requisitions/requisicion.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::requisiciones {

int32_t ValorNumerico(const QString& texto)
{
    // The decimals are cut, not rounded: 12.9 gives 12 and 0.5 gives 0. A text with a thousands
    // comma, such as 1,234, does not convert and gives 0.
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? int32_t(v) : 0;
}

void PasaEncabezadoADocumento(const EncabezadoRequisicion& e, const QString& estatus, int empresa,
                              cCuerpoDetalle& documento)
{
    PasaEncabezadoAMotor(RequisicionDePantalla(e, estatus, empresa, false, {}), documento);
}

// A numeric key typed as 0 counts as missing, just like a blank one. The movement type is tested
// only for blank, so a 0 there gets through, and the major account is asked for only with the
// accounting link.
QStringList FaltantesEncabezado(const EncabezadoRequisicion& e, bool enlaceContable)
{
    QStringList f;
    if (e.tipoMovimiento.trimmed().isEmpty()) f << QStringLiteral(" Tipo de E/S ");
    if (ValorNumerico(e.destino) == 0) f << QStringLiteral(" Clave de Destino");
    if (ValorNumerico(e.almacen) == 0) f << QStringLiteral(" Clave de Almacen");
    if (ValorNumerico(e.folio) == 0) f << QStringLiteral(" Folio");
    if (!e.fecha.isValid()) f << QStringLiteral(" Fecha");
    if (ValorNumerico(e.direccion) == 0) f << QStringLiteral(" Clave de direccion");
    if (ValorNumerico(e.departamento) == 0) f << QStringLiteral(" Clave de Depto/CCosto");
    if (enlaceContable && ValorNumerico(e.cuentaMayor) == 0) f << QStringLiteral(" Cuenta mayor");
    return f;
}

bool VerificaEncabezados(const EncabezadoRequisicion& e, bool enlaceContable, const QString& titulo)
{
    const QStringList f = FaltantesEncabezado(e, enlaceContable);
    if (f.isEmpty()) return true;
    Mensaje(textos::kFaltanDatos + QStringLiteral("\n\n") + f.join(QLatin1Char(',')), Icono::Informacion, titulo);
    return false;
}

CondicionSQL RestriccionClave(ClaveEncabezado campo, const QString& tipoES, int almacenUsuario)
{
    switch (campo) {
    case ClaveEncabezado::TipoMovimiento: return CondicionSQL(QStringLiteral("TES_Tipo = ?"), {tipoES});
    case ClaveEncabezado::Destino:
        // A destination without a location is no workshop.
        if (almacenUsuario >= 2)
            return CondicionSQL(QStringLiteral("COALESCE(TOD_Ubicacion, '') <> ?"), {QStringLiteral("TALLERES")});
        // Users of warehouses 0 and 1 choose among all the destinations.
        return {};
    // The catalogue is not narrowed here because ValidaClaveEncabezado asks ValidaAlmacenUsuario
    // about the warehouse itself.
    case ClaveEncabezado::Almacen: return {};
    }
    return {};
}

namespace {

struct TablaClave {
    const char* tabla;
    const char* clave;
    const char* descripcion;
};

TablaClave TablaDe(ClaveEncabezado campo)
{
    switch (campo) {
    case ClaveEncabezado::TipoMovimiento: return {"INV_TipoEntradaSalida", "TES_Clave", "TES_Descripcion"};
    case ClaveEncabezado::Destino: return {"INV_TipoOrigenDestino", "TOD_Clave", "TOD_Descripcion"};
    case ClaveEncabezado::Almacen: return {"INV_Almacen", "ALM_Clave", "ALM_Nombre"};
    }
    return {};
}

QString NombreTipo(const QString& tipoES)
{
    // Whatever is not exactly E is worded as an exit.
    return tipoES == QLatin1String("E") ? QStringLiteral("ENTRADA") : QStringLiteral("SALIDA");
}

QString MensajeRequerido(ClaveEncabezado campo, const QString& tipoES)
{
    switch (campo) {
    case ClaveEncabezado::TipoMovimiento:
        return QStringLiteral("La clave del Tipo de %1 es dato requerido. Favor de verificar su captura...")
            .arg(NombreTipo(tipoES));
    case ClaveEncabezado::Destino:
        return QStringLiteral("La clave del Tipo de ORIGEN/DESTINO es dato requerido. Favor de verificar su captura...");
    case ClaveEncabezado::Almacen:
        return QStringLiteral("La clave del ALMACEN es dato requerido. Favor de verificar su captura...");
    }
    return {};
}

QString MensajeNoExiste(ClaveEncabezado campo, const QString& tecleado, const QString& tipoES)
{
    QString resto;
    switch (campo) {
    case ClaveEncabezado::TipoMovimiento:
        resto = QStringLiteral(" del Tipo de %1 no existe. Favor de verificar su captura...").arg(NombreTipo(tipoES));
        break;
    case ClaveEncabezado::Destino:
        resto = QStringLiteral(" del Tipo de ORIGEN/DESTINO no existe. Favor de verificar su captura...");
        break;
    case ClaveEncabezado::Almacen: resto = QStringLiteral(" del ALMACEN no existe. Favor de verificar su captura..."); break;
    }
    return QStringLiteral("La clave ") + tecleado + resto;
}

}  // namespace

// Refuses in two ways. With restaura set, the key was blank or unknown and the field goes back to
// its previous value; without it, a read failed or the warehouse was not allowed, and the typed
// text is not taken back.
ResultadoClaveEncabezado ValidaClaveEncabezado(const ConexionRef& con, ClaveEncabezado campo, const QString& tecleado,
                                               const QString& tipoES, int almacenUsuario)
{
    ResultadoClaveEncabezado r;
    const QString clave = tecleado.trimmed();
    if (clave.isEmpty()) {
        Mensaje(MensajeRequerido(campo, tipoES), Icono::Critico, textos::kTituloError);
        r.restaura = true;
        return r;
    }
    const TablaClave t = TablaDe(campo);
    QString descripcion;
    const ResultadoBusca b = cBuscaCLAVE().Busca(con, QString::fromLatin1(t.tabla), QString::fromLatin1(t.clave),
                                                 QString::fromLatin1(t.descripcion),
                                                 RestriccionClave(campo, tipoES, almacenUsuario), clave, descripcion, true);
    // Comes before the look-up's outcome is examined, so a warehouse refused to the user is never
    // reported as missing from the catalogue.
    if (campo == ClaveEncabezado::Almacen && !ValidaAlmacenUsuario(ValorNumerico(clave))) return r;
    // A failed read was reported by the handler: the key is not called missing.
    if (b == ResultadoBusca::Falla) return r;
    if (b == ResultadoBusca::NoExiste) {
        Mensaje(MensajeNoExiste(campo, clave, tipoES), Icono::Critico, textos::kTituloError);
        r.restaura = true;
        return r;
    }
    if (campo == ClaveEncabezado::TipoMovimiento) {
        // An existing movement type is still refused when its flags can't be read, so an accepted
        // one carries its flags.
        r.flags = stock::LeeBanderasTipo(con, tipoES, ValorNumerico(clave));
        if (!r.flags) return r;
    }
    r.acepta = true;
    r.descripcion = descripcion;
    return r;
}

TotalesRequisicion CalculaTotales(const std::vector<RenglonRq>& lineas)
{
    // Exact sums, rounded to cents at each step as they always were; a sum past the money type is
    // left blank, never shown short of a line.
    std::optional<Moneda> cantidad = Moneda(), importe = Moneda();
    // Once a total has overflowed it stays empty through the remaining lines. Rounding at each
    // step can differ from rounding at the end: three lines of 1.004 give 1.00, 2.00 and 3.00,
    // whereas their exact sum 3.012 would give 3.01.
    const auto suma = [](std::optional<Moneda>& total, Moneda m) {
        if (total) total = Moneda::Suma(*total, m);
        if (total) total = Redondea2Moneda(*total);
    };
    // Without this return an empty grid would show 0.00 instead of blank labels.
    if (lineas.empty()) return {};
    for (const RenglonRq& l : lineas) {
        suma(cantidad, l.cantidad);
        suma(importe, l.importe);
    }
    const auto texto = [](const std::optional<Moneda>& m) {
        return m ? ImagenMoneda(*m, QStringLiteral("##,###,##0.00")) : QString();
    };
    return {texto(cantidad), texto(importe)};
}

}  // namespace provexa::requisiciones
