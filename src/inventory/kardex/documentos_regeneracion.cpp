/*
 * Builds SQL over four stock header tables and prints one of the results. A single table of names
 * drives both queries: each entry becomes one SELECT with its own bound company, and UNION ALL
 * joins them into one statement. One query reduces the dates to a single range, the other lists
 * the documents whose status is empty. The printing function runs no SQL; it takes such a list and
 * sends it to the shared printer object from heading to total.
 */
#include "inventory/kardex/documentos_regeneracion.h"

#include <QStringList>

#include "catalogs/impresion_comun.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::inventario {

namespace {

// The header tables of the stock documents, in the order the list names their kinds.
struct CabeceraStockRegeneracion {
    const char* tabla;
    const char* prefijo;  // of the folio, date and status columns
    // Spliced into the SELECT as an expression, so it may be a column name or the literal 0.
    const char* almacen;  // the header's warehouse, or 0 when it has none
    const char* tipo;
};
// An entry's position is the Clase number its rows carry through the query, so the order here also
// settles ties in the list.
constexpr CabeceraStockRegeneracion kCabecerasRegeneracion[] = {
    {"INV_CuerpoEntradaCompra", "CEC", "0", "Entrada ó salida x compra"},
    {"INV_CuerpoEntradaSalida", "CES", "ALM_Clave", "Otras entradas, otras salidas"},
    {"INV_CuerpoRequisicion", "CRQ", "ALM_Clave", "Requisición"},
    {"INV_CuerpoDEVRequisicion", "CRQ", "ALM_Clave", "Devolución de requisición"},
};

}  // namespace

std::optional<RangoFechas> RangoRegeneracion(sql::Conexion& con, int empresa)
{
    QStringList partes;
    QVariantList v;
    for (const CabeceraStockRegeneracion& c : kCabecerasRegeneracion) {
        const QString p = QString::fromLatin1(c.prefijo);
        // COALESCE keeps rows with a null status, which a bare <> 'B' would drop because the
        // comparison yields null.
        partes << QStringLiteral("SELECT MIN(%1_Fecha) AS FechaI, MAX(%1_Fecha) AS FechaF FROM %2 WHERE EMP_Clave = ? "
                                 "AND COALESCE(%1_Estatus, '') <> 'B'")
                      .arg(p, QString::fromLatin1(c.tabla));
        v << empresa;
    }
    // A header table with no matching rows contributes a null pair, which the outer MIN and MAX
    // ignore.
    const auto rs = con.Ejecuta(QStringLiteral("SELECT MIN(FechaI) AS FechaI, MAX(FechaF) AS FechaF FROM (") +
                                    partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") A"),
                                v);
    if (!rs) return std::nullopt;
    const QDate hoy = QDate::currentDate();
    RangoFechas r{hoy, hoy};
    if (!rs->EOF_()) {
        // With no documents the aggregates still return one row of nulls; the invalid date then
        // leaves today in place.
        if (const QDate i = NuloAFecha(rs->Campo(QStringLiteral("FechaI"))); i.isValid()) r.inicio = i;
        if (const QDate f = NuloAFecha(rs->Campo(QStringLiteral("FechaF"))); f.isValid()) r.fin = f;
    }
    return r;
}

std::optional<std::vector<DocumentoSinProcesar>> DocumentosSinProcesar(sql::Conexion& con, int empresa)
{
    QStringList partes;
    QVariantList v;
    int clase = 0;
    for (const CabeceraStockRegeneracion& c : kCabecerasRegeneracion) {
        const QString p = QString::fromLatin1(c.prefijo);
        // Clase is written into the text as 0 to 3, while the company stays a bound value, one for
        // each SELECT.
        partes << QStringLiteral("SELECT %1 AS Clase, %2 AS Almacen, %3_Folio AS Folio, %3_Fecha AS Fecha FROM %4 "
                                 "WHERE EMP_Clave = ? AND COALESCE(%3_Estatus, '') = ''")
                      .arg(QString::number(clase++), QString::fromLatin1(c.almacen), p, QString::fromLatin1(c.tabla));
        v << empresa;
    }
    // Purchase receipts carry warehouse 0, so they sort ahead of positive warehouse numbers.
    const auto rs = con.Ejecuta(QStringLiteral("SELECT * FROM (") + partes.join(QStringLiteral(" UNION ALL ")) +
                                    QStringLiteral(") D ORDER BY Almacen, Fecha DESC, Clase, Folio"),
                                v);
    if (!rs) return std::nullopt;
    std::vector<DocumentoSinProcesar> r;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const int c = int(NuloALargo(rs->Campo(QStringLiteral("Clase"))));
        // Clase leads back to the entry that produced the row. Its label holds accented letters,
        // hence UTF-8 here and Latin-1 for the plain ASCII names.
        r.push_back({int(NuloALargo(rs->Campo(QStringLiteral("Almacen")))), NuloALargo(rs->Campo(QStringLiteral("Folio"))),
                     NuloAFecha(rs->Campo(QStringLiteral("Fecha"))), QString::fromUtf8(kCabecerasRegeneracion[c].tipo)});
    }
    return r;
}

bool ImprimeDocumentosSinProcesar(const std::vector<DocumentoSinProcesar>& documentos, bool conAlmacen)
{
    const QString margen(5, QLatin1Char(' '));
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(QStringLiteral("Documentos sin procesar al ") + catalogos::FechaDiaMesAnio(QDate::currentDate()));
    gImpresora.AgregaEncabezado(margen + (conAlmacen ? QStringLiteral("ALM       Folio  Fecha        Tipo Mov.")
                                                     : QStringLiteral("     Folio  Fecha        Tipo Mov.")));
    gImpresora.AgregaEncabezado(margen + QString(57, QLatin1Char('-')));
    // The fields must match the order of the values below and the heading's columns: four places
    // and a space, then ten for the folio, end at column 15 after the margin, where "Folio" ends
    // too.
    const QString plantilla = margen + (conAlmacen ? QStringLiteral("#### ") : QString()) +
                              QStringLiteral("##########  \\          \\ \\                             \\ ");
    for (const DocumentoSinProcesar& d : documentos) {
        QVariantList valores{qlonglong(d.folio), d.fecha.toString(QStringLiteral("dd/MM/yyyy")), d.tipo};
        // The warehouse goes first because its field opens the template; both depend on the same
        // flag.
        if (conAlmacen) valores.prepend(d.almacen);
        gImpresora.ImprimeFormato(plantilla, valores);
    }
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    // An empty list still prints its headings and a total of 0.
    gImpresora.ImprimeLinea(margen + QStringLiteral("TOTAL DE DOCUMENTOS SIN PROCESAR: ") +
                            QString::number(documentos.size()));
    gImpresora.SaltoPagina();
    return gImpresora.TerminaDocumento();
}

}  // namespace provexa::inventario
