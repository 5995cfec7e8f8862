/*
 * Turns the typed filter into eight positional arguments, lists the matching movements and prints
 * them. ArgumentosMovimientosActivos leaves a null where a condition does not apply, and
 * ListaMovimientosActivosSP adds one SQL condition for each argument that holds something, so both
 * must agree on the positions. LeeMovimientosActivos makes the call inside UnidadActivos and turns
 * the date into text; ImprimeMovimientosActivos places those same six values by column.
 */
#include "assets/reporte_movimientos_activos.h"

#include <QDateTime>

#include "assets/reporte_activos.h"
#include "assets/unidad_activos.h"
#include "core/valores.h"
#include "platform/printing/plantilla.h"

namespace provexa::activos {

namespace {

// A typed key as a number in the range of the columns; 0 for a text that is no number.
qlonglong NumeroMovimientosActivos(const QVariant& v)
{
    // A number outside the 32-bit range becomes 0 instead of failing, so 3000000000 searches for
    // key 0; a fraction is cut, 12.7 to 12.
    const double n = Val(NuloATexto(v).trimmed());
    return n >= -2147483648.0 && n <= 2147483647.0 ? qlonglong(n) : 0;
}

}  // namespace

QVariantList ArgumentosMovimientosActivos(const FiltroMovimientosActivos& f)
{
    QVariantList a(8);
    // Both dates or neither: with only one of them valid the list has no date limit at all.
    if (f.desde.isValid() && f.hasta.isValid()) {
        a[0] = QDateTime(f.desde, QTime(0, 0));
        // The end is the midnight after the last day because movements carry a time: for a range
        // ending on 05/03 the limit is 06/03 00:00, and one made at 18:30 on 05/03 still counts.
        a[1] = QDateTime(f.hasta.addDays(1), QTime(0, 0));
    }
    if (!f.clave.trimmed().isEmpty() && Val(f.clave.trimmed()) > 0) a[2] = f.clave.trimmed();
    if (!f.inventario.trimmed().isEmpty()) a[3] = f.inventario.trimmed();
    auto marco = [&a](int posicion, const QString& direccion, const QString& departamento, bool rellena) {
        // A department counts only beneath its direction: without a direction above 0 both
        // positions stay null, whatever department was typed.
        if (Val(direccion.trimmed()) <= 0) return;
        a[posicion] = direccion.trimmed();
        if (Val(departamento.trimmed()) > 0)
            a[posicion + 1] = rellena ? RellenaCeros(departamento.trimmed(), 6) : departamento.trimmed();
    };
    // The padding does not change what matches: "12" goes out as "000012", and the procedure turns
    // either text into the number 12 before comparing.
    marco(4, f.origenDireccion, f.origenDepartamento, true);
    marco(6, f.destinoDireccion, f.destinoDepartamento, false);
    return a;
}

bool ListaMovimientosActivosSP(sql::LlamadaProcedimiento& p)
{
    // The origin of a movement is where the asset's previous movement left it.
    static const QString anterior = QStringLiteral(
        "(SELECT X.%1 FROM INV_Movimiento X WHERE X.ACT_Clave = M.ACT_Clave AND X.MOV_Fecha < M.MOV_Fecha "
        "ORDER BY X.MOV_Fecha DESC LIMIT 1)");
    // WHERE 1 = 1 lets every optional condition start with AND, whichever of them comes first.
    QString sql = QStringLiteral(
        "SELECT A.ACT_Inventario, A.ACT_Descripcion, M.MOV_UbicacionAnterior, M.MOV_UbicacionActual, M.MOV_Fecha,"
        " M.MOV_Motivo FROM INV_Movimiento M INNER JOIN INV_Activo A ON A.ACT_Clave = M.ACT_Clave WHERE 1 = 1");
    QVariantList valores;
    auto condicion = [&](int posicion, const QString& texto, bool numero) {
        const QVariant v = p.Arg(posicion);
        if (v.isNull() || NuloATexto(v).trimmed().isEmpty()) return;
        sql += QStringLiteral(" AND ") + texto;
        // Text and value are appended in the same call, so the placeholders and the values stay in
        // step; adding one without the other would shift every later value.
        valores << (numero ? QVariant(NumeroMovimientosActivos(v)) : v);
    };
    condicion(0, QStringLiteral("M.MOV_Fecha >= ?"), false);
    condicion(1, QStringLiteral("M.MOV_Fecha < ?"), false);
    condicion(2, QStringLiteral("M.ACT_Clave = ?"), true);
    condicion(3, QStringLiteral("A.ACT_Inventario = ?"), false);
    // An asset's first movement has no earlier one, so the subquery gives NULL and a filter by
    // origin leaves that movement out.
    condicion(4, anterior.arg(QStringLiteral("MOV_ClaveDire")) + QStringLiteral(" = ?"), true);
    condicion(5, anterior.arg(QStringLiteral("MOV_ClaveDepa")) + QStringLiteral(" = ?"), true);
    condicion(6, QStringLiteral("M.MOV_ClaveDire = ?"), true);
    condicion(7, QStringLiteral("M.MOV_ClaveDepa = ?"), true);
    sql += QStringLiteral(" ORDER BY M.MOV_Fecha, M.ACT_Clave");
    auto rs = p.Ejecuta(sql, valores);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

std::optional<std::vector<QVariantList>> LeeMovimientosActivos(sql::Conexion& con, const FiltroMovimientosActivos& f)
{
    const QVariantList args = ArgumentosMovimientosActivos(f);
    std::vector<QVariantList> filas;
    const bool hecho = UnidadActivos(con, [&](sql::Conexion& c) {
        // The unit can run again after a lost connection; without this, rows read before the loss
        // would appear twice.
        filas.clear();
        auto rs = sql::EjecutaProcedimiento(c, QStringLiteral("ACT_ListaMovimientos"), args);
        if (!rs) return PasoActivos::Fallido;
        for (; !rs->EOF_(); rs->MoveNext()) {
            QVariantList fila;
            for (int i = 0; i < 6; ++i) fila << rs->Campo(i);
            // Day and time of the movement, as the grid and the printout show it.
            fila[4] = fila[4].isNull() ? QString() : fila[4].toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
            filas.push_back(std::move(fila));
        }
        return PasoActivos::Hecho;
    });
    if (!hecho) return std::nullopt;
    return filas;
}

bool ImprimeMovimientosActivos(const std::vector<QVariantList>& filas, const QString& desde, const QString& hasta)
{
    using impresion::CampoTexto;
    FormatoReporteActivos f;
    f.titulo = QStringLiteral("REPORTE DE MOVIMIENTOS DE ACTIVOS DEL ") + desde + QStringLiteral(" AL ") + hasta;
    f.consulta = QStringLiteral("Movimientos de Activos");
    // The dashes follow the 13-blank margin, so the rule covers columns 14 to 249.
    f.regla = 236;
    f.encabezado = LineaReporteActivos({{14, QStringLiteral("No. Inventario")},
                                        {30, QStringLiteral("Descripción")},
                                        {78, QStringLiteral("Ubicación Anterior")},
                                        {118, QStringLiteral("Ubicación Actual")},
                                        {158, QStringLiteral("Fecha")},
                                        {178, QStringLiteral("Motivo")}});
    // The fields take the row's six values in SELECT order and start at the headings' columns;
    // moving a column means changing both lists.
    f.plantilla = LineaReporteActivos({{14, CampoTexto(15)},
                                       {30, CampoTexto(47)},
                                       {78, CampoTexto(37)},
                                       {118, CampoTexto(39)},
                                       {158, CampoTexto(18)},
                                       {178, CampoTexto(28)}});
    return ImprimeReporteActivos(f, filas);
}

}  // namespace provexa::activos
