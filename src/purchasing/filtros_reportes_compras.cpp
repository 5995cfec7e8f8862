/*
 * Turns what the user typed in the report filters into checked values and SQL conditions. Typed
 * dates stay as they are in RangoFechasReporte, and the limits are worked out at each call, so the
 * check and the query read them alike. Product codes go through one conversion to their stored
 * form, both for the look-up and for the range. The warehouse and cost-centre functions show their
 * own messages and answer with a result the window can act on.
 */
#include "purchasing/filtros_reportes_compras.h"

#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/busca_clave.h"
#include "core/codigo_segmentado.h"
#include "core/consultas_empresa.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "requests/condiciones_colas.h"

namespace provexa::compras {

// Both limits are worked out from the pair of dates; Desde takes the first and Hasta the second.
QDate RangoFechasReporte::Desde() const { return solicitudes::LimitesFechas(inicial, final_).first; }
QDate RangoFechasReporte::Hasta() const { return solicitudes::LimitesFechas(inicial, final_).second; }

CondicionSQL RangoFechasReporte::Condicion(const QString& columna) const
{
    return solicitudes::CondicionFechas(inicial, final_, columna);
}

QString RangoFechasReporte::Titulo() const
{
    // An empty field reads as a date before 1900: it is named as no date at all.
    const auto tecleada = [](const QDate& d) { return d.isValid() && d.year() >= 1900 ? d : QDate(); };
    return TextoRangoFechas(tecleada(inicial), tecleada(final_));
}

QDate FechaInicialAuxiliar(const QDate& tecleada)
{
    return tecleada.isValid() && tecleada >= QDate(1900, 1, 1) ? tecleada : QDate(1900, 1, 1);
}

bool RangoDepartamentos::SaleDesde(int clave)
{
    // Reset before the test, so an emptied box leaves the lower bound at 1 without touching the
    // upper one.
    DeptoInicial = 1;
    if (clave <= 0) return false;
    DeptoInicial = clave;
    // Opened wide until the to-box is left: SaleDesde(7) gives 7 to 999999, and SaleHasta(7) then
    // narrows it to 7 to 7.
    DeptoFinal = 999999;
    return true;
}

void RangoDepartamentos::SaleHasta(int clave)
{
    DeptoFinal = clave < 1 ? 999999 : clave;
    // Keeps the lower bound from passing the upper one: with 20 as the start, SaleHasta(5) gives 5
    // to 20.
    if (DeptoFinal < DeptoInicial) std::swap(DeptoInicial, DeptoFinal);
}

namespace {

const QString kFechasInvertidas = QStringLiteral("La Fecha Final no puede ser menor que la fecha inicial");

}  // namespace

bool ValidaRangoFechas(const RangoFechasReporte& fechas)
{
    // Compared as the report reads them: an empty end date runs to the last date and never comes
    // before the start.
    if (fechas.Desde() > fechas.Hasta()) {
        Mensaje(kFechasInvertidas);
        return false;
    }
    return true;
}

bool ValidaFiltrosSolicitudes(const QString& almacen, const RangoFechasReporte& fechas)
{
    bool valido = true;
    if (almacen.trimmed().isEmpty()) {
        Mensaje(QStringLiteral("La Clave del Almacen es requerida"));
        valido = false;
    }
    // The date check stands first so that it runs, and shows its message, even when the warehouse
    // is missing; with valido on the left it would be skipped.
    return ValidaRangoFechas(fechas) && valido;
}

namespace {

// The stored form of a typed product code; a code the masks do not take is kept as typed.
QString CodigoProductoRango(const QString& tecleado)
{
    QString c = tecleado.trimmed();
    int16_t modo = 0;
    // An empty answer means the masks refused the code. The fallback goes back to tecleado, not to
    // c, which was passed to the check.
    const QString formateado = ValidaCodigoSegmentado(c, modo, gSegmentosProducto);
    return formateado.isEmpty() ? tecleado.trimmed() : formateado;
}

}  // namespace

// Three outcomes: encontrado set, falla set, or neither when the code does not exist. Only the
// last shows the message here, quoting the code as typed; codigo is filled in all three.
ProductoDelRango BuscaProductoRango(const ConexionRef& con, const QString& tecleado)
{
    ProductoDelRango r;
    r.codigo = CodigoProductoRango(tecleado);
    const RecordsetRef rs =
        EjecutaSP(con, false, QStringLiteral("SELECT PRD_Descripcion FROM GEN_Producto WHERE PRD_Codigo = ?"), {r.codigo});
    if (!rs) {
        r.falla = true;
        return r;
    }
    if (!rs->EOF_()) {
        r.encontrado = true;
        r.descripcion = NuloATexto(rs->Campo(QStringLiteral("PRD_Descripcion")));
        return r;
    }
    Mensaje(QStringLiteral("No existe el PRODUCTO ") + tecleado.trimmed() + QStringLiteral(", Verifique..."), Icono::Critico,
            QStringLiteral("ERROR"));
    return r;
}

CondicionSQL CondicionRangoProductos(const QString& desde, const QString& hasta, const QString& columna)
{
    const bool conDesde = !desde.trimmed().isEmpty();
    const bool conHasta = !hasta.trimmed().isEmpty();
    // BETWEEN includes both ends and matches nothing when the first code sorts after the second.
    if (conDesde && conHasta)
        return CondicionSQL(columna + QStringLiteral(" BETWEEN ? AND ?"), {CodigoProductoRango(desde), CodigoProductoRango(hasta)});
    if (conDesde) return CondicionSQL(columna + QStringLiteral(" >= ?"), {CodigoProductoRango(desde)});
    if (conHasta) return CondicionSQL(columna + QStringLiteral(" <= ?"), {CodigoProductoRango(hasta)});
    return {};
}

AlmacenReporte AlmacenDeOmision(const ConexionRef& con)
{
    const RecordsetRef rs =
        EjecutaSP(con, false, QStringLiteral("SELECT ALM_Clave, ALM_Nombre FROM INV_Almacen ORDER BY ALM_Clave"));
    // A failed query and an empty table give the same empty answer, so the caller cannot tell them
    // apart.
    if (!rs || rs->EOF_()) return {};
    return {QString::number(NuloALargo(rs->Campo(QStringLiteral("ALM_Clave")))), NuloATexto(rs->Campo(QStringLiteral("ALM_Nombre")))};
}

ResultadoAlmacen ValidaAlmacenReporte(const ConexionRef& con, const QString& tecleado, QString& nombre)
{
    const QString texto = tecleado.trimmed();
    nombre.clear();
    if (texto.isEmpty()) return ResultadoAlmacen::Aceptado;
    // Text that is not a whole number becomes 0 and goes through the same checks as a typed 0.
    const int clave = texto.toInt();
    if (!ValidaAlmacenUsuario(clave)) return ResultadoAlmacen::Rechazado;
    cBuscaCLAVE busca;
    QString descripcion;
    const ResultadoBusca r = busca.Busca(con, QStringLiteral("INV_Almacen"), QStringLiteral("ALM_Clave"),
                                         QStringLiteral("ALM_Nombre"), {}, clave, descripcion, true);
    if (r == ResultadoBusca::Encontrada) {
        nombre = descripcion;
        return ResultadoAlmacen::Aceptado;
    }
    // Only a missing key gets a message here; another outcome of the search is refused without
    // one.
    if (r == ResultadoBusca::NoExiste)
        Mensaje(QStringLiteral("La clave ") + texto + QStringLiteral(" del ALMACEN no existe. Favor de verificar su captura..."));
    return ResultadoAlmacen::Rechazado;
}

NombreCCostoNiveles NombreCCostoDeNiveles(const ConexionRef& contable, const QStringList& niveles)
{
    QString unidos = niveles.join(QString());
    if (unidos.trimmed().isEmpty()) return {};
    // The boxes are searched joined together, so one list or range is enough: "01" and "02,03"
    // make "0102,03", whose comma gives the general name without a look-up. A space beside other
    // text counts as well.
    if (unidos.contains(QLatin1Char(',')) || unidos.contains(QLatin1Char('-')) || unidos.contains(QLatin1Char(' ')))
        return {textos::kVariosCentros, false};
    const QString clave = FormateaCCostoConSubLinea(QString(), unidos, 0).trimmed();
    const QString nombre = BuscaNombreCCosto(contable, clave);
    if (!nombre.isEmpty()) return {nombre, false};
    Mensaje(QStringLiteral("El Centro de costo especificado no existe"), Icono::Informacion);
    return {QString(), true};
}

}  // namespace provexa::compras
