/*
 * Reads the assets that match a filter of keys and prints them. SentenciaSituacionActivos builds
 * the statement with its bound values, LeeSituacionActivos runs it as a repeatable unit, and
 * ImprimeSituacionActivos prints the rows it is handed without reading them again. The order of
 * the twelve SELECT columns ties the three together, since rows are filled and printed by
 * position.
 */
#include "assets/situacion_activos.h"

#include "assets/unidad_activos.h"
#include "assets/reporte_activos.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/printing/plantilla.h"

namespace provexa::activos {

std::optional<int32_t> ClaveSituacionActivos(const QString& texto)
{
    const double v = Val(texto.trimmed());
    // Tested before the cast, which together with the lower bound below keeps the value within
    // int32_t: 99999998 passes, 99999999 gives nothing, and a number under the 32-bit minimum
    // becomes 0.
    if (v >= 99999999.0) return std::nullopt;
    return v >= -2147483648.0 ? int32_t(v) : 0;
}

// GEN_DirecDepa is joined twice: DE is the department's row and DI the row with department 0,
// which gives the direction's name. The left joins keep assets without a holder, and an asset with
// two holders gives two rows.
CondicionSQL SentenciaSituacionActivos(const FiltroSituacionActivos& f)
{
    CondicionSQL s(QStringLiteral(
        "SELECT A.ACT_Clave, A.ACT_Inventario, A.ACT_Descripcion, A.ACT_Marca, A.ACT_Modelo, A.ACT_Serie,"
        " S.INV_Usuario, P.CAT_Nombre, DI.DYD_NombreDD AS Direccion, DE.DYD_NombreDD AS Departamento,"
        " A.ACT_NResguardo, A.ACT_Ubicacion"
        " FROM INV_Activo A"
        " INNER JOIN GEN_DirecDepa DE ON A.DYD_ClaveD = DE.DYD_ClaveDire AND A.CAT_Departamento = DE.DYD_ClaveDepa"
        " INNER JOIN GEN_DirecDepa DI ON A.DYD_ClaveD = DI.DYD_ClaveDire AND DI.DYD_ClaveDepa = 0"
        " LEFT JOIN INV_Asigna S ON S.INV_Clave = A.ACT_Clave"
        " LEFT JOIN GEN_Personal P ON P.CAT_Clave = S.INV_Usuario"
        " WHERE 1 = 1"));
    auto condicion = [&s](const char* texto, const QVariant& valor) {
        s.texto += QLatin1String(texto);
        s.valores << valor;
    };
    if (f.direccion != 0) condicion(" AND DI.DYD_ClaveDire = ?", f.direccion);
    if (f.departamento != 0) condicion(" AND DE.DYD_ClaveDepa = ?", f.departamento);
    // Unassigned assets have NULL as their holder, so this condition drops them despite the left
    // join.
    if (f.empleado != 0) condicion(" AND S.INV_Usuario = ?", f.empleado);
    // Unlike the keys above, 0 is a real condition here and looks for asset 0; only an empty
    // optional leaves the asset out of the filter.
    if (f.activo) condicion(" AND A.ACT_Clave = ?", *f.activo);
    if (f.conMovimientos) s.texto += QStringLiteral(" AND (A.ACT_Ubicacion IS NOT NULL AND A.ACT_Ubicacion <> 0)");
    s.texto += QStringLiteral(" ORDER BY A.ACT_Clave, S.INV_Usuario");
    return s;
}

std::optional<std::vector<FilaSituacionActivo>> LeeSituacionActivos(sql::Conexion& con, const FiltroSituacionActivos& f)
{
    const CondicionSQL s = SentenciaSituacionActivos(f);
    std::vector<FilaSituacionActivo> filas;
    const bool hecho = UnidadActivos(con, [&](sql::Conexion& c) {
        // A repeated run starts from an empty list, so rows from an interrupted read are not kept.
        filas.clear();
        auto rs = c.Ejecuta(s.texto, s.valores);
        if (!rs) return PasoActivos::Fallido;
        for (; !rs->EOF_(); rs->MoveNext()) {
            FilaSituacionActivo fila;
            // The 12 must match the number of columns in the SELECT.
            for (int i = 0; i < 12; ++i) fila << rs->Campo(i);
            filas.push_back(std::move(fila));
        }
        return PasoActivos::Hecho;
    });
    if (!hecho) return std::nullopt;
    return filas;
}

// The statement must take exactly one value, the key; only the first column of its first row is
// used. A key without a row counts as a successful read, which lets the caller tell it from a
// failure.
std::optional<QString> BuscaTextoSituacionActivos(sql::Conexion& con, const QString& sql, const QVariant& clave)
{
    QString texto;
    const bool hecho = UnidadActivos(con, [&](sql::Conexion& c) {
        auto rs = c.Ejecuta(sql, {clave});
        if (!rs) return PasoActivos::Fallido;
        texto = rs->EOF_() ? QString() : NuloATexto(rs->Campo(0));
        return PasoActivos::Hecho;
    });
    if (!hecho) return std::nullopt;
    return texto;
}

bool ImprimeSituacionActivos(const std::vector<FilaSituacionActivo>& filas, const InstantaneaSituacionActivos& s,
                             const QDate& hoy)
{
    using impresion::CampoTexto;
    // Built once, on the first printout, as nothing in it depends on the filter or the date.
    static const QString plantilla = LineaReporteActivos(
        {{14, QStringLiteral("########")}, {25, CampoTexto(13)}, {40, CampoTexto(33)}, {75, CampoTexto(15)},
         {92, CampoTexto(12)}, {105, CampoTexto(17)}, {124, CampoTexto(9)}, {135, CampoTexto(29)},
         {165, CampoTexto(30)}, {196, CampoTexto(26)}, {223, CampoTexto(12)}, {236, CampoTexto(32)}});
    FormatoReporteActivos f;
    f.titulo = QStringLiteral("REPORTE  DE  ACTIVOS al %1/%2/%3")
                   .arg(hoy.day(), 2, 10, QLatin1Char('0'))
                   .arg(Mes2Letra(hoy.month(), 1))
                   .arg(hoy.year());
    f.consulta = s.departamento + QLatin1Char(' ') + s.nombreEmpleado + QLatin1Char(' ') + s.descripcion;
    // After the 13-blank margin the rule covers columns 14 to 267.
    f.regla = 254;
    f.encabezado = LineaReporteActivos(
        {{14, QStringLiteral("Clave")}, {26, QStringLiteral("No. Invt.")}, {41, QStringLiteral("Descripción")},
         {76, QStringLiteral("Marca")}, {94, QStringLiteral("Modelo")}, {107, QStringLiteral("Serie")},
         {124, QStringLiteral("No. Emp")}, {136, QStringLiteral("Nombre")}, {165, QStringLiteral("Dirección")},
         {197, QStringLiteral("Departamento")}, {223, QStringLiteral("No. Resg.")},
         {237, QStringLiteral("Ubicación Actual")}});
    f.plantilla = plantilla;
    return ImprimeReporteActivos(f, filas);
}

}  // namespace provexa::activos
