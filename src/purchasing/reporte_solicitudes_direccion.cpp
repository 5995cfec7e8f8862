/*
 * Counts the requests received in a period by direction and category, and adds up the days each
 * type took. The query returns rows sorted so that repeats of a request are adjacent; the first
 * loop tallies them into a map by direction, and the second prints the map and builds the general
 * totals. Averages can only be worked out after that second loop, because they divide by those
 * totals. CorridaReporteCompras runs the query and opens and closes the document.
 */
#include "purchasing/reporte_solicitudes_direccion.h"

#include <array>
#include <map>

#include "catalogs/impresion_comun.h"
#include "core/valores.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "requests/condiciones_colas.h"

namespace provexa::compras {

using catalogos::Blancos;
using impresion::CampoTexto;

CondicionSQL ConsultaSolicitudesPorDireccion(const CriteriosReporteCompras& c)
{
    CondicionSQL f = solicitudes::CondicionTipos(c.tipos, QStringLiteral("S.SMSC_Tipo1SolMA"));
    f.Y(c.fechas.Condicion(QStringLiteral("S.SMSC_FechaREC")));
    // A request counts once however many lines it has, and only when it has some; its order's
    // date comes with it instead of a look-up per request.
    f.Y(CondicionSQL(QStringLiteral("EXISTS (SELECT 1 FROM COM_SolicMaterialD L WHERE L.SMSC_Consecutivo = S.SMSC_Consecutivo)")));
    // The left joins keep requests that have no order or no direction row. Should a request match
    // several orders, its rows share all three sort columns and stay together, which the reader
    // relies on to count it once.
    return CondicionSQL(QStringLiteral("SELECT S.SMSC_Consecutivo, S.SMSC_Tipo1SolMA, S.SMSC_Situacion, S.SMSC_FolioORC,"
                                       " S.SMSC_FechaREC, S.DYD_ClaveDire, O.ORDC_FechaELAB, DD.DYD_NombreDD"
                                       " FROM COM_SolicMaterialC S"
                                       " LEFT JOIN COM_OrdenCOMPRA O ON S.SMSC_FolioORC > 0 AND O.SMSC_FolioORC = S.SMSC_FolioORC"
                                       " LEFT JOIN GEN_DirecDepa DD ON DD.DYD_ClaveDire = S.DYD_ClaveDire AND DD.DYD_ClaveDepa = 0"
                                       " WHERE ") +
                            f.texto + QStringLiteral(" ORDER BY S.DYD_ClaveDire, S.SMSC_ConsecCOM, S.SMSC_Consecutivo"),
                        f.valores);
}

int CategoriaSolicitud(int tipo, int situacion)
{
    // The situation is tested before the type: an urgent request, type 2, that was cancelled
    // counts under 7 and not under 2. Without situation 3 or 4 the type is returned unchecked, so
    // the caller has to test the range.
    if (situacion == 4) return 7;
    if (situacion == 3) return 6;
    return tipo;
}

FinReporteCompras ImprimeSolicitudesPorDireccion(const ConexionRef& con, const CriteriosReporteCompras& c,
                                                 const QDate& hoy)
{
    CorridaReporteCompras corrida(con, c);
    // A false result means there is nothing to print, and Fin tells the caller why.
    if (!corrida.Consulta(ConsultaSolicitudesPorDireccion(c), textos::kSinSolicitudesCompras)) return corrida.Fin();

    // Per direction, the requests of each category 1 to 7; per type, the days they took.
    struct Direccion {
        QString nombre;
        // Eight slots so that the category is the index; slot 0 stays unused.
        std::array<int, 8> cuenta{};
    };
    // The map keeps its keys in ascending order, which is the order the directions print in.
    std::map<int, Direccion> direcciones;
    // Indexed by type 1 to 5, with slot 0 unused; rejected and cancelled requests take no days.
    std::array<double, 6> dias{};
    sql::Recordset& rs = corrida.Filas();
    const int kFolio = rs.IndiceColumna(QStringLiteral("SMSC_Consecutivo")),
              kTipo = rs.IndiceColumna(QStringLiteral("SMSC_Tipo1SolMA")),
              kSituacion = rs.IndiceColumna(QStringLiteral("SMSC_Situacion")),
              kRecibida = rs.IndiceColumna(QStringLiteral("SMSC_FechaREC")),
              kDireccion = rs.IndiceColumna(QStringLiteral("DYD_ClaveDire")),
              kOrden = rs.IndiceColumna(QStringLiteral("ORDC_FechaELAB")),
              kNombre = rs.IndiceColumna(QStringLiteral("DYD_NombreDD"));
    long ultima = 0;
    bool hayUltima = false;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const long folio = NuloALargo(rs.Campo(kFolio));
        // Only the previous number is compared, which is enough because repeats are adjacent.
        // `hayUltima` keeps a first request numbered 0 from being taken for a repeat.
        if (hayUltima && folio == ultima) continue;
        ultima = folio;
        hayUltima = true;
        const int tipo = NuloALargo(rs.Campo(kTipo));
        const int categoria = CategoriaSolicitud(tipo, NuloALargo(rs.Campo(kSituacion)));
        // Guards the array index below against types outside the known categories.
        if (categoria < 1 || categoria > 7) continue;
        const int clave = NuloALargo(rs.Campo(kDireccion));
        Direccion& d = direcciones[clave];
        if (d.nombre.isEmpty() && !rs.Campo(kNombre).isNull()) d.nombre = NuloATexto(rs.Campo(kNombre));
        ++d.cuenta[size_t(categoria)];
        // Requests without a direction are neither counted nor timed.
        if (categoria <= 5 && clave != 0) {
            const QVariant orden = rs.Campo(kOrden);
            // Without an order the count runs to the start of `hoy`. Days keep their fraction:
            // received on 1 March at 12:00 and ordered on 3 March at 00:00 gives 1.5.
            const QDateTime fin = orden.isNull() ? QDateTime(hoy, QTime(0, 0)) : orden.toDateTime();
            dias[size_t(categoria)] += double(rs.Campo(kRecibida).toDateTime().msecsTo(fin)) / 86400000.0;
        }
    }

    const QString cola = Blancos(15);
    corrida.Inicia(QStringLiteral("SOLICITUDES DE MATS. Y SERV. GLOBAL POR DIRECCION del "),
                   {QStringLiteral(" "),
                    QStringLiteral("                                                       -ASIGNADAS-  Sub-    Recha-  Cance-") + cola,
                    QStringLiteral("D i r e c c i ó n                  Ord.  Urg.   Cont.   Ord.  Urg.  TOTAL   zadas.  ladas.   TOTAL") +
                        cola,
                    QString(99, QLatin1Char('=')) + cola});
    const QString cifras = QStringLiteral(" #,##0  #,##0  #,##0  #,##0 #,##0  #,##0   #,##0   #,##0    #,##0") + cola;
    // The number and name take 4 + 29 characters, as many as the 15 + 18 of `etiqueta`, so the
    // totals fall under the same columns.
    const QString linea = QStringLiteral("### ") + CampoTexto(29) + cifras;
    const QString etiqueta = Blancos(15) + CampoTexto(18);

    std::array<int, 8> totales{};
    int subtotalGeneral = 0, totalGeneral = 0;
    for (const auto& [clave, d] : direcciones) {
        // Direction 0 was tallied but not timed; leaving it out of the totals keeps the averages
        // over the same requests as the days.
        if (clave == 0) continue;
        int total = 0, subtotal = 0;
        for (int k = 1; k <= 7; ++k) total += d.cuenta[size_t(k)];
        // The subtotal leaves out categories 6 and 7: five accepted requests and one rejected give
        // a subtotal of 5 and a total of 6.
        for (int k = 1; k <= 5; ++k) subtotal += d.cuenta[size_t(k)];
        if (total <= 0) continue;
        const QString nombre = d.nombre.isEmpty() ? QStringLiteral("NO EXISTE DIRECCION ") + QString::number(clave) : d.nombre;
        gImpresora.ImprimeFormato(linea, clave, nombre, d.cuenta[1], d.cuenta[2], d.cuenta[3], d.cuenta[4], d.cuenta[5],
                                  subtotal, d.cuenta[6], d.cuenta[7], total);
        for (int k = 1; k <= 7; ++k) totales[size_t(k)] += d.cuenta[size_t(k)];
        subtotalGeneral += subtotal;
        totalGeneral += total;
    }
    std::array<double, 6> promedios{};
    // A type with no requests averages 0 instead of dividing by zero; 7.5 days over 3 requests
    // give 2.5.
    for (int k = 1; k <= 5; ++k)
        promedios[size_t(k)] = totales[size_t(k)] > 0 ? dias[size_t(k)] / totales[size_t(k)] : 0.0;

    gImpresora.ImprimeLinea(QStringLiteral("                                  -----  -----  -----  ----- -----  -----   -----   -----    -----") +
                            cola);
    gImpresora.ImprimeFormato(etiqueta + cifras, QStringLiteral("TOTAL SOLICITUDES:"), totales[1], totales[2], totales[3],
                              totales[4], totales[5], subtotalGeneral, totales[6], totales[7], totalGeneral);
    gImpresora.ImprimeFormato(etiqueta + QStringLiteral(" #,##0  #,##0  #,##0  #,##0 #,##0") + cola,
                              QStringLiteral("TOTAL DE DIAS    :"), dias[1], dias[2], dias[3], dias[4], dias[5]);
    gImpresora.ImprimeFormato(etiqueta + QStringLiteral(" ##.#0  ##.#0  ##.#0  ##.#0 ##.#0") + cola,
                              QStringLiteral("DIAS PROMEDIO    :"), promedios[1], promedios[2], promedios[3], promedios[4],
                              promedios[5]);
    gImpresora.AvanzaLineas();
    return corrida.Termina();
}

}  // namespace provexa::compras
