/*
 * Reads one asset with its present and former holders, and prints that history as a fixed-column
 * report. LeeHistorialActivo finds the asset first because both holder queries depend on it: the
 * current holders on its key, the earlier ones on its receipt number. The printout takes a
 * separate structure of ready texts and runs no query. Its column titles and row templates go
 * through EnColumnasHistorial, so a title and the values under it are placed by the same kind of
 * column number.
 */
#include "assets/historial_resguardo.h"

#include <utility>

#include "assets/impresion_resguardo.h"
#include "assets/unidad_activos.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::activos {

namespace {

// A line with each text at its column (columns count from 1); the gaps are blanks.
QString EnColumnasHistorial(std::initializer_list<std::pair<int, QString>> partes)
{
    // Parts must come in ascending column order, since the line only grows. With "Clave" at 10 and
    // the next part at 20, nine blanks come first, "Clave" fills columns 10 to 14, and 19 - 14 = 5
    // blanks bring the next text to column 20. A text that already reaches the next column gets no
    // gap: the next part follows it directly.
    QString l;
    for (const auto& [columna, texto] : partes) {
        if (l.size() < columna - 1) l += QString(columna - 1 - l.size(), QLatin1Char(' '));
        l += texto;
    }
    return l;
}

const QString& ReglaHistorial()
{
    // Nine blanks and 109 dashes: the rule runs from column 10, where the first titles start, to
    // column 118.
    static const QString r = QString(9, QLatin1Char(' ')) + QString(109, QLatin1Char('-'));
    return r;
}

}  // namespace

std::optional<QString> UsoHistorialActivo(const QString& uso)
{
    const QString u = uso.trimmed();
    // The comparison is case-sensitive, so "PERSONAL" gives nothing here, while OpcionUsoResguardo
    // accepts it.
    for (const char* palabra : {"Personal", "Compartido", "Colectivo"})
        if (u == QLatin1String(palabra)) return u;
    return std::nullopt;
}

std::optional<HistorialActivo> LeeHistorialActivo(sql::Conexion& con, const QString& dato, bool porInventario)
{
    HistorialActivo h;
    const bool ok = UnidadActivos(con, [&](sql::Conexion& c) {
        // The result lives outside the lambda and the holder lists are appended to, so it is
        // cleared first: a second run of the lambda would otherwise add the same holders again.
        h = HistorialActivo{};
        sql::RecordsetRef a;
        if (porInventario) {
            a = c.Ejecuta(QStringLiteral("SELECT * FROM INV_Activo WHERE ACT_Inventario = ?"), {dato.trimmed()});
        } else {
            // A key beyond the column's range reads as 0, which no asset has.
            a = c.Ejecuta(QStringLiteral("SELECT * FROM INV_Activo WHERE ACT_Clave = ?"), {TextoALargo(dato.trimmed())});
        }
        if (!a) return PasoActivos::Fallido;
        // An unknown asset is a completed read, not a failure: the caller gets a result whose
        // encontrado is still false.
        if (a->EOF_()) return PasoActivos::Hecho;
        h.encontrado = true;
        // The key is taken from the row, not from the searched text, because a search by inventory
        // number needs it for the current holders below.
        h.clave = NuloALargo(a->Campo(QStringLiteral("ACT_Clave")));
        h.inventario = NuloATexto(a->Campo(QStringLiteral("ACT_Inventario")));
        h.descripcion = NuloATexto(a->Campo(QStringLiteral("ACT_Descripcion")));
        h.marca = NuloATexto(a->Campo(QStringLiteral("ACT_Marca")));
        h.modelo = NuloATexto(a->Campo(QStringLiteral("ACT_Modelo")));
        h.serie = NuloATexto(a->Campo(QStringLiteral("ACT_Serie")));
        h.tipo = NuloATexto(a->Campo(QStringLiteral("ACT_Tipo")));
        h.uso = NuloATexto(a->Campo(QStringLiteral("ACT_Uso")));
        h.grupo = NuloALargo(a->Campo(QStringLiteral("LIN_Clave")));
        h.subgrupo = NuloALargo(a->Campo(QStringLiteral("SLI_Clave")));
        h.conjunto = NuloABooleano(a->Campo(QStringLiteral("ACT_Conjunto")));
        h.cantidad = a->Campo(QStringLiteral("ACT_Cantidad"));
        h.resguardo = NuloALargo(a->Campo(QStringLiteral("ACT_NResguardo")));
        // Current holders come from the assignment table by asset key. They have no change date,
        // so the third value stays an invalid QDateTime, and the receipt number is the one the
        // asset row carries.
        auto actuales = c.Ejecuta(QStringLiteral("SELECT DISTINCT PER.CAT_Clave, PER.CAT_Nombre FROM GEN_Personal PER "
                                                 "INNER JOIN INV_Asigna ASIG ON ASIG.INV_Usuario = PER.CAT_Clave AND "
                                                 "ASIG.INV_Clave = ? ORDER BY PER.CAT_Clave"),
                                  {h.clave});
        if (!actuales) return PasoActivos::Fallido;
        for (; !actuales->EOF_(); actuales->MoveNext())
            h.actuales.push_back({NuloALargo(actuales->Campo(0)), NuloATexto(actuales->Campo(1)), {}, h.resguardo});
        // The link runs from receipt to receipt: the history table gives the numbers that the
        // present receipt replaced, and the holders are those recorded under them with a change
        // date. The asset itself is not part of the condition. DISTINCT covers the date and
        // receipt too, so one employee can appear several times, once for each different change.
        auto anteriores = c.Ejecuta(
            QStringLiteral("SELECT DISTINCT PER.CAT_Clave, PER.CAT_Nombre, RESG.INV_FechaCambio AS FECHA, "
                           "RESG.INV_Resguardo AS Resguardo FROM INV_Resguardo RESG "
                           "INNER JOIN INV_ResguardoHistorial HIST ON RESG.INV_Resguardo = HIST.INV_Anterior AND "
                           "HIST.INV_Resguardo = ? AND HIST.INV_Anterior <> 0 AND RESG.INV_FechaCambio IS NOT NULL "
                           "INNER JOIN GEN_Personal PER ON RESG.INV_Usuario = PER.CAT_Clave "
                           "ORDER BY FECHA, Resguardo, PER.CAT_Clave"),
            {h.resguardo});
        if (!anteriores) return PasoActivos::Fallido;
        for (; !anteriores->EOF_(); anteriores->MoveNext())
            h.anteriores.push_back({NuloALargo(anteriores->Campo(0)), NuloATexto(anteriores->Campo(1)),
                                    anteriores->Campo(2).toDateTime(), NuloALargo(anteriores->Campo(3))});
        return PasoActivos::Hecho;
    });
    if (!ok) return std::nullopt;
    return h;
}

bool ImprimeHistorialActivo(const ImpresionHistorial& h)
{
    using impresion::CampoTexto;
    const QString nueve(9, QLatin1Char(' '));
    impresion::Impresora& p = gImpresora;
    // Headings are registered before the first body line. The asset's column titles belong to
    // them, while the titles of the two holder sections are printed as body lines where each
    // section starts.
    p.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    p.IniciaDocumento();
    p.ConfiguraPagina();
    p.Titulo(QStringLiteral("HISTORIAL DE RESGUARDO DE ACTIVOS"));
    p.AgregaEncabezado(nueve + QStringLiteral("DATOS DEL ACTIVO:"));
    p.AgregaEncabezado(ReglaHistorial());
    p.AgregaEncabezado(EnColumnasHistorial({{10, QStringLiteral("Clave")},
                                            {20, QStringLiteral("No. Inventario")},
                                            {38, QStringLiteral("Descripción")},
                                            {84, QStringLiteral("Marca")},
                                            {103, QStringLiteral("Serie")}}));
    p.AgregaEncabezado(ReglaHistorial());
    p.ImprimeFormato(EnColumnasHistorial({{10, QStringLiteral("#####")},
                                          {20, CampoTexto(17)},
                                          {38, CampoTexto(43)},
                                          {84, CampoTexto(17)},
                                          {103, CampoTexto(19)}}),
                     h.clave, h.inventario, h.descripcion, h.marca, h.serie);

    p.ImprimeLinea(QStringLiteral(" "));
    p.ImprimeLinea(QStringLiteral(" "));
    p.ImprimeLinea(nueve + QStringLiteral("RESPONSABLE(S) ACTUAL(ES): "));
    p.ImprimeLinea(ReglaHistorial());
    p.ImprimeLinea(EnColumnasHistorial(
        {{10, QStringLiteral("No. Empleado")}, {27, QStringLiteral("Nombre")}, {89, QStringLiteral("Resguardo")}}));
    p.ImprimeLinea(ReglaHistorial());
    // The key sits at 17 to 21, under the right part of its title at 10, and the receipt number at
    // 93 to 97, under the title at 89. Moving a title therefore means moving its template column
    // as well.
    const QString actual =
        EnColumnasHistorial({{17, QStringLiteral("#####")}, {27, CampoTexto(60)}, {93, QStringLiteral("#####")}});
    // The receipt number printed is the one text of the whole history, since the current holders
    // share it; the earlier holders below each print their own.
    for (const ResponsableHistorial& r : h.actuales) p.ImprimeFormato(actual, r.clave, r.nombre, h.resguardo);

    p.ImprimeLinea(QStringLiteral(" "));
    p.ImprimeLinea(QStringLiteral(" "));
    p.ImprimeLinea(nueve + QStringLiteral("RESPONSABLES ANTERIORES: "));
    p.ImprimeLinea(ReglaHistorial());
    p.ImprimeLinea(EnColumnasHistorial({{10, QStringLiteral("No. Empleado")},
                                        {27, QStringLiteral("Nombre")},
                                        {89, QStringLiteral("Fecha Cambio")},
                                        {109, QStringLiteral("Resguardo")}}));
    p.ImprimeLinea(ReglaHistorial());
    // The date field is 19 wide, the exact length of dd/MM/yyyy HH:mm:ss. An invalid date becomes
    // an empty text and leaves the field blank.
    const QString anterior = EnColumnasHistorial(
        {{17, QStringLiteral("#####")}, {27, CampoTexto(60)}, {89, CampoTexto(19)}, {113, QStringLiteral("#####")}});
    for (const ResponsableHistorial& r : h.anteriores)
        p.ImprimeFormato(anterior, r.clave, r.nombre, FechaCambioResguardo(r.fecha).trimmed(), r.resguardo);
    p.ImprimeLinea(QStringLiteral(" "));
    p.SaltoPagina();
    return p.TerminaDocumento();
}

}  // namespace provexa::activos
