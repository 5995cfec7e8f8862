/*
 * Refuses a rebuild that may not start, counts the posted lines it would cover and hands the
 * products to RegeneraKardex. EjecutaRegeneracion drives the other functions and fills one
 * ResultadoGeneracion as it goes, so an early return still carries the dates, product and counters
 * known by then. The queries give an empty optional when a statement fails, which is distinct from
 * an empty list and ends the run through FallaGeneracion. The progress callback is optional; it
 * gets the counters first, then the products as they are reported, then 100 percent.
 */
#include "inventory/kardex/generacion_kardex.h"

#include <QStringList>
#include <algorithm>
#include <set>

#include "core/bitacora.h"
#include "core/codigo_segmentado.h"
#include "core/consultas_empresa.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/kardex/regenera_kardex.h"
#include "inventory/reports/consulta_inv.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/errores.h"

namespace provexa::inventario {

namespace {

// Which pass counts the entries and which the exits of each kind of document.
struct PasosDeClaseGeneracion {
    int clase;
    int entradas;
    int salidas;
};
// Class 2 splits its lines, entries to counter 1 and exits to counter 2; the other classes name
// one counter twice, so both sums land in it. Each index must stay below kPasosGeneracion.
constexpr PasosDeClaseGeneracion kPasosDeClase[] = {{1, 0, 0}, {2, 1, 2}, {3, 3, 3}, {4, 4, 4}};

const PasosDeClaseGeneracion* PasosDeClase(int clase)
{
    for (const auto& p : kPasosDeClase)
        if (p.clase == clase) return &p;
    // A class without passes is no error: LineasGeneracion skips its documents.
    return nullptr;
}

// The products and kinds of the posted lines of one kind of document dated in [desde, hasta]
// (of one product when given).
QString LineasDeDescriptor(const DescriptorDocumentoStock& d, sql::Motor motor, QVariantList& v, int empresa,
                           const QDate& desde, const QDate& hasta, const QString& producto)
{
    // Only what the counts need: building each line's texts would cost more than the counting.
    // One product's lines are reached through the product's index; headers first only for all.
    QString sql = QStringLiteral("SELECT ") +
                  ColumnasMovimiento(d, {QStringLiteral("PRD_Codigo"), QStringLiteral("KAR_Tipo")}) +
                  QStringLiteral(" FROM ") + (producto.isEmpty() ? OrigenPorCabeceras(d, motor) : d.origen) +
                  QStringLiteral(" WHERE H.EMP_Clave = ? AND H.") + d.columnaEstatus + QStringLiteral(" = 'A' AND ") +
                  d.columnaFecha + QStringLiteral(" >= ? AND ") + d.columnaFecha + QStringLiteral(" < ?");
    // Values go in the order of the question marks, the product last. The upper bound is the day
    // after `hasta`, exclusive, so lines with a time of day on the last date still count: up to
    // March 31 is asked as before April 1.
    v << empresa << desde << hasta.addDays(1);
    if (!producto.isEmpty()) {
        sql += QStringLiteral(" AND ") + d.producto + QStringLiteral(" = ?");
        v << producto;
    }
    return sql;
}

// The products that have a document's kardex row from the start on (whose document may be gone
// since), which a run without a product computes with those of the range's lines.
std::optional<QStringList> ProductosConKardexDesde(sql::Conexion& con, int empresa, const QDate& desde)
{
    // COALESCE lets a row with a Null kind through as kind 0; compared directly, Null <> 99 would
    // not be true and the row would be left out.
    const auto rs = con.Ejecuta(QStringLiteral("SELECT P.PRD_Codigo FROM GEN_Producto P WHERE EXISTS (SELECT 1 "
                                               "FROM INV_Kardex K WHERE K.EMP_Clave = ? AND K.PRD_Codigo = P.PRD_Codigo "
                                               "AND K.KAR_Fecha >= ? AND COALESCE(K.KAR_Tipo, 0) <> 99)"),
                                {empresa, desde});
    if (!rs) return std::nullopt;
    QStringList r;
    for (; !rs->EOF_(); rs->MoveNext()) r << NuloATexto(rs->Campo(0)).trimmed();
    return r;
}

QString TextoBitacoraGeneracion(const QDate& desde, const QDate& hasta, const QString& producto, const char* etapa)
{
    return QStringLiteral("Generación Kardex : ") + desde.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(" - ") +
           hasta.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(" - ") + producto + QStringLiteral(" - ") +
           QString::fromLatin1(etapa);
}

// A failed run: the transaction was rolled back already; the failure is audited and told.
ResultadoGeneracion& FallaGeneracion(sql::Conexion& con, long usuario, ResultadoGeneracion& r)
{
    // The statement's own error; a later statement of the failed run may have cleared the
    // connection's list, not the last error raised.
    QString descripcion = con.Errors().isEmpty() ? sql::Err().Description : con.Errors().first().descripcion;
    // The text is settled before the audit record below, which goes through the same connection.
    if (descripcion.isEmpty()) descripcion = QStringLiteral("Error de Acceso a la Base de Datos");
    RecordTrace(con, usuario, modulo_bitacora::kRegeneraKardex, accion_bitacora::kProceso,
                TextoBitacoraGeneracion(r.desde, r.hasta, r.producto, "ERROR"));
    Mensaje(descripcion, Icono::Critico, QStringLiteral("Error"));
    Mensaje(textos::kKardexNoActualizado, Icono::Informacion, QStringLiteral("ERROR"));
    r.estado = EstadoGeneracion::Fallida;
    return r;
}

}  // namespace

QDate FechaMinimaRegeneracion(const ContextoSesion& ctx, const QDate& desde)
{
    const QDate& fechaProceso = ctx.fecha;
    // An invalid process date sets no limit, and a start equal to it passes. With a process date
    // of May 10, a start of May 10 or 12 is kept, while May 1 goes on to the checks below.
    if (!fechaProceso.isValid() || !(fechaProceso > desde)) return desde;
    if (NombreEmpresa(ctx.empresa, ctx.claveEmpresa).contains(QStringLiteral("Vardesca"), Qt::CaseSensitive))
        return desde;
    Mensaje(textos::kFechaMinimaKardex + fechaProceso.toString(QStringLiteral("dd/MM/yyyy")), Icono::Informacion,
            textos::kTituloGeneracion);
    return fechaProceso;
}

std::optional<LineasDeGeneracion> LineasGeneracion(sql::Conexion& con, int empresa, const QDate& desde,
                                                   const QDate& hasta, const QString& producto)
{
    LineasDeGeneracion r;
    std::set<QString> productos;
    for (const DescriptorDocumentoStock* d : DescriptoresStock()) {
        const PasosDeClaseGeneracion* pasos = PasosDeClase(d->clase);
        if (!pasos) continue;
        QVariantList v;
        // The two CASE expressions are complementary, so each line adds one to exactly one of the
        // sums. A Null kind meets neither condition and falls to ELSE, counting as an exit.
        const auto rs = con.Ejecuta(
            QStringLiteral("SELECT L.PRD_Codigo, SUM(CASE WHEN L.KAR_Tipo < 11 OR L.KAR_Tipo = 99 THEN 1 ELSE 0 END) "
                           "AS Entradas, SUM(CASE WHEN L.KAR_Tipo < 11 OR L.KAR_Tipo = 99 THEN 0 ELSE 1 END) AS Salidas "
                           "FROM (") +
                LineasDeDescriptor(*d, con.motor(), v, empresa, desde, hasta, producto) + QStringLiteral(") L GROUP BY L.PRD_Codigo"),
            v);
        // One failed statement discards the counts gathered so far, so a partial total cannot pass
        // for the whole range.
        if (!rs) return std::nullopt;
        for (; !rs->EOF_(); rs->MoveNext()) {
            // The set merges a product found in several kinds of document and leaves the codes
            // sorted.
            productos.insert(NuloATexto(rs->Campo(0)).trimmed());
            // Added, not assigned: descriptors may share a class, and a class may use one counter
            // for both sums. For class 3, 7 entries and 2 exits make 9 in counter 3.
            r.contadores[size_t(pasos->entradas)] += NuloALargo(rs->Campo(QStringLiteral("Entradas")));
            r.contadores[size_t(pasos->salidas)] += NuloALargo(rs->Campo(QStringLiteral("Salidas")));
        }
    }
    for (const QString& p : productos) r.productos << p;
    return r;
}

ResultadoGeneracion EjecutaRegeneracion(const ContextoSesion& ctx, const QDate& desde, const QString& producto,
                                        const AvisoGeneracion& avance)
{
    sql::Conexion& con = *ctx.empresa;
    const int empresa = ctx.claveEmpresa;
    ResultadoGeneracion r;
    r.desde = desde;
    r.producto = producto.trimmed();
    // Both error sources are emptied first because FallaGeneracion reads them, and an older error
    // would be reported as this run's.
    con.LimpiaErrores();
    sql::Err().Clear();

    // The run computes every warehouse of its products.
    if (gAlmacenUsuario != 0) {
        Mensaje(provexa::textos::kAlmacenNoAutorizado, Icono::Informacion);
        r.estado = EstadoGeneracion::Rechazada;
        return r;
    }
    // Any date other than the one asked for means refusal; the message was already shown, and the
    // earliest allowed date goes back in r.desde.
    if (const QDate minima = FechaMinimaRegeneracion(ctx, desde); minima != desde) {
        r.desde = minima;
        r.estado = EstadoGeneracion::Rechazada;
        return r;
    }
    if (!r.producto.isEmpty()) {
        int16_t modo = 0;
        // From here on the code in its validated form is used for the lookup, the line filter, the
        // audit text and the rebuild.
        r.producto = ValidaCodigoSegmentado(r.producto, modo, gSegmentosProducto);
        const auto rs = con.Ejecuta(QStringLiteral("SELECT PRD_Codigo FROM GEN_Producto WHERE PRD_Codigo = ?"), {r.producto});
        if (!rs) return FallaGeneracion(con, ctx.usuario, r);
        if (rs->EOF_()) {
            Mensaje(kProductoNoRegistrado, Icono::Critico, QStringLiteral("ERROR"));
            r.estado = EstadoGeneracion::Rechazada;
            return r;
        }
    }

    const auto pendientes = DocumentosSinProcesar(con, empresa);
    // No value means the query failed; an empty list means nothing is pending and the run may go
    // on. Until r.hasta is set below, a failure is audited with a blank end date.
    if (!pendientes) return FallaGeneracion(con, ctx.usuario, r);
    if (!pendientes->empty()) {
        Mensaje(textos::kHaySinProcesar, Icono::Informacion, textos::kTituloSinProcesar);
        ImprimeDocumentosSinProcesar(*pendientes);
        r.estado = EstadoGeneracion::SinProcesar;
        return r;
    }
    // The end is the last document date now, not when the window opened.
    const auto rango = RangoRegeneracion(con, empresa);
    if (!rango) return FallaGeneracion(con, ctx.usuario, r);
    r.hasta = rango->fin;

    RecordTrace(con, ctx.usuario, modulo_bitacora::kRegeneraKardex, accion_bitacora::kProceso,
                TextoBitacoraGeneracion(r.desde, r.hasta, r.producto, "INICIO"));
    const auto lineas = LineasGeneracion(con, empresa, r.desde, r.hasta, r.producto);
    if (!lineas) return FallaGeneracion(con, ctx.usuario, r);
    r.contadores = lineas->contadores;
    AvanceGeneracion a{r.contadores, {}, 0};
    if (avance) avance(a);
    // Tested before the products with kardex rows are gathered, so a range without posted lines
    // stops here even if such rows exist.
    if (std::all_of(r.contadores.begin(), r.contadores.end(), [](long n) { return n == 0; })) {
        Mensaje(textos::kSinRegistrosGeneracion);
        r.estado = EstadoGeneracion::SinRegistros;
        return r;
    }

    QStringList productos{r.producto};
    if (r.producto.isEmpty()) {
        const auto conKardex = ProductosConKardexDesde(con, empresa, r.desde);
        if (!conKardex) return FallaGeneracion(con, ctx.usuario, r);
        // The union through a set keeps each product once and in order: lines of A and B with
        // kardex rows of B and C give A, B, C.
        std::set<QString> todos(lineas->productos.begin(), lineas->productos.end());
        todos.insert(conKardex->begin(), conKardex->end());
        productos = QStringList(todos.begin(), todos.end());
    }
    int hechos = 0;
    // Works on this function's locals by reference, so it is valid only during the call below, and
    // `productos` must not change meanwhile. With three products the successive calls report 33,
    // 67 and 100.
    const auto alProducto = [&](const QString& p) {
        if (!avance) return;
        a.producto = p;
        a.porcentaje = int(qRound(100.0 * ++hechos / std::max<qsizetype>(productos.size(), 1)));
        avance(a);
    };
    const ResultadoKardex k = RegeneraKardex(con, empresa, productos, r.desde, {}, alProducto);
    if (!k.ok) return FallaGeneracion(con, ctx.usuario, r);
    r.productos = k.productos;
    // The closing notice names no product, which sets it apart from the last product's own 100
    // percent.
    a.producto.clear();
    a.porcentaje = 100;
    if (avance) avance(a);
    // Reached only after RegeneraKardex succeeded, so an audited "FIN" stands for a completed
    // rebuild.
    RecordTrace(con, ctx.usuario, modulo_bitacora::kRegeneraKardex, accion_bitacora::kProceso,
                TextoBitacoraGeneracion(r.desde, r.hasta, r.producto, "FIN"));
    r.estado = EstadoGeneracion::Concluida;
    return r;
}

}  // namespace provexa::inventario
