/*
 * Finds the released purchase orders that meet a filter and prints them as a list with a grand
 * total. The query turns the filter into one condition with bound values and fills a vector with
 * one row per order, in folio order. The search and the printing work on that vector alone and
 * never go back to the database, so the caller must hand the printing the dates and option text
 * that belong to the rows it passes.
 */
#include "purchasing/relacion_ordenes_liberadas.h"

#include "budget/cabeza_reportes.h"
#include "budget/presupuesto_cuenta.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/cifras_reporte_compras.h"
#include "platform/sql/dialecto.h"
#include "requests/condiciones_colas.h"

namespace provexa::compras {

namespace {

// A date before 2000 counts as no limit, just as a missing one does: 31 December 1999 as the start
// opens the period from 1899, and as the end it extends it to 2099.
QDate LimiteRelacion(const QDate& fecha, const QDate& porOmision)
{
    return fecha.isValid() && fecha >= QDate(2000, 1, 1) ? fecha : porOmision;
}

// Blank text takes the default, while text that is no time gives an empty result, which the query
// reports as an invalid hour.
std::optional<int> HoraFiltro(const QString& texto, int porOmision)
{
    if (texto.trimmed().isEmpty()) return porOmision;
    return solicitudes::HoraMinuto(texto);
}

}  // namespace

// The day always has two digits, so 5 March 2024 starts with 05/ and ends with /2024. An invalid
// date gives an empty text, which leaves its column blank.
QString FechaRelacionOC(const QDate& fecha)
{
    if (!fecha.isValid()) return {};
    return QStringLiteral("%1/%2/%3")
        .arg(fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(Mes2Letra(fecha.month(), 1).toUpper())
        .arg(fecha.year());
}

// Twelve-hour clock: 14:05:09 prints as 02:05:09 PM.
QString HoraRelacionOC(const QTime& hora) { return hora.isValid() ? hora.toString(QStringLiteral("hh:mm:ss AP")) : QString(); }

FinRelacionOC ConsultaRelacionOC(sql::Conexion& con, const FiltroRelacionOC& f, std::vector<FilaRelacionOC>& filas)
{
    // Emptied before anything can fail, so an invalid hour or a failed query leaves no rows of an
    // earlier search.
    filas.clear();
    const auto desde = HoraFiltro(f.horaInicial, 0);
    const auto hasta = HoraFiltro(f.horaFinal, 2359);
    if (!desde || !hasta) return FinRelacionOC::HoraNoValida;
    CondicionSQL c = solicitudes::CondicionDiasCompletos(QStringLiteral("S.ORDC_FechaLib"),
                                                          LimiteRelacion(f.inicial, QDate(1899, 1, 1)),
                                                          LimiteRelacion(f.final_, QDate(2099, 12, 31)));
    // The hours apply to each day separately, not to the period as one span: 08:00 to 12:00 over
    // three days takes three mornings. A start hour later than the end hour matches nothing.
    c.Y(CondicionSQL(QStringLiteral("(%1 BETWEEN ? AND ?)").arg(sql::HoraMinutoSQL(QStringLiteral("S.ORDC_HoraLib"), con.motor())),
                     {*desde, *hasta}));
    if (f.proveedor > 0) c.Y(CondicionSQL(QStringLiteral("P.PRO_Clave = ?"), {f.proveedor}));
    // A direct charge is a negative delivery warehouse.
    const QString entrega = QStringLiteral("COALESCE(S.ORDC_EntregarEN, 0)");
    // Four cases. Warehouse 3 with direct charges takes 3 or any negative; warehouse 3 alone takes
    // only 3; no warehouse with direct charges adds no condition; no warehouse without them takes
    // 0 and above, which includes orders with no warehouse stored, read as 0. A single arg call
    // fills both %1 marks, so only one value is bound.
    if (f.almacen > 0)
        c.Y(CondicionSQL(f.cargoDirecto ? QStringLiteral("(%1 = ? OR %1 < 0)").arg(entrega) : QStringLiteral("%1 = ?").arg(entrega),
                         {f.almacen}));
    else if (!f.cargoDirecto)
        c.Y(CondicionSQL(QStringLiteral("%1 >= 0").arg(entrega)));
    // The amount is the sum of the order's lines, and the grouping leaves one row per order. An
    // order without lines or without its supplier's row does not appear. The released mark is the
    // first placeholder, so its value must go ahead of those of the condition.
    const auto rs = con.Ejecuta(
        QStringLiteral("SELECT SUM(COALESCE(D.ORDC_Total, 0)) AS Importe, S.SMSC_FolioORC, S.ORDC_FechaLib, S.ORDC_HoraLib, "
                       "P.PRO_Clave, P.PRO_Nombre AS Prov FROM COM_OrdenCOMPRA S "
                       "JOIN COM_OrdenCOMPRAD D ON D.SMSC_FolioORC = S.SMSC_FolioORC "
                       "JOIN GEN_Proveedor P ON P.PRO_Clave = S.PRO_Clave WHERE S.ORDC_Liberada = ? AND ") +
            c.texto +
            QStringLiteral(" GROUP BY S.SMSC_FolioORC, S.ORDC_FechaLib, S.ORDC_HoraLib, P.PRO_Clave, P.PRO_Nombre "
                           "ORDER BY S.SMSC_FolioORC"),
        QVariantList{true} + c.valores);
    if (!rs) return FinRelacionOC::Falla;
    for (; !rs->EOF_(); rs->MoveNext()) {
        FilaRelacionOC r;
        r.importe = ImporteSumadoLeido(rs->Campo(QStringLiteral("Importe")));
        r.folio = NuloALargo(rs->Campo(QStringLiteral("SMSC_FolioORC")));
        r.fecha = NuloAFecha(rs->Campo(QStringLiteral("ORDC_FechaLib")));
        // Only the time part is kept; a null gives an invalid time, which prints blank.
        r.hora = rs->Campo(QStringLiteral("ORDC_HoraLib")).toDateTime().time();
        r.proveedor = NuloALargo(rs->Campo(QStringLiteral("PRO_Clave")));
        // Cut so the printed column holds it: a five-digit key, the 3 characters of the separator
        // and 60 of name make 68 of its 69.
        r.nombre = NuloATexto(rs->Campo(QStringLiteral("Prov"))).trimmed().left(60);
        filas.push_back(std::move(r));
    }
    return FinRelacionOC::Hecha;
}

// Type 1 looks for a supplier and type 2 for a folio; another type finds nothing. The result is
// the index of the first match, or -1. With rows in query order, a supplier with several orders
// gives the one of lowest folio.
int BuscaEnRelacion(const std::vector<FilaRelacionOC>& filas, int tipo, long valor)
{
    for (size_t i = 0; i < filas.size(); ++i)
        if ((tipo == 1 && filas[i].proveedor == valor) || (tipo == 2 && filas[i].folio == valor)) return int(i);
    return -1;
}

QString OpcionesRelacionOC(int proveedor, const QString& nombreProveedor, int almacen, const QString& nombreAlmacen)
{
    // The number is filled in before the name, so a percent mark inside a name is not taken for a
    // placeholder.
    return QStringLiteral("OPCIONES DE IMPRESION: ") +
           (proveedor > 0 ? QStringLiteral("Proveedor %1: %2").arg(proveedor).arg(nombreProveedor)
                          : QStringLiteral("TODOS LOS PROVEEDORES")) +
           (almacen > 0 ? QStringLiteral(", Almacén %1: %2").arg(almacen).arg(nombreAlmacen)
                        : QStringLiteral(", TODOS LOS ALMACENES"));
}

bool ImprimeRelacionOC(const std::vector<FilaRelacionOC>& filas, const QDate& inicial, const QDate& final_,
                       const QString& opciones)
{
    // False comes back both for an empty list, before any document is started, and for a document
    // that fails to close.
    if (filas.empty()) return false;
    const QString regla(122, QLatin1Char('-'));
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, QStringLiteral(" "));
    gImpresora.IniciaDocumento();
    gImpresora.ConfiguraPagina(-1, -1, 0, 0);
    gImpresora.Titulo(QStringLiteral("RELACIÓN DE ÓRDENES DE COMPRA LIBERADAS DEL ") + FechaRelacionOC(inicial) +
                      QStringLiteral(" AL ") + FechaRelacionOC(final_));
    gImpresora.AgregaEncabezado(opciones);
    gImpresora.AgregaEncabezado(regla);
    gImpresora.AgregaEncabezado(QStringLiteral("---------------------ORDEN COMPRA-------------------- "
                                               "------------------------P R O V E E D O R-------------------------- "));
    gImpresora.AgregaEncabezado(QStringLiteral("NUMERO FECHA LIB      HORA LIB            IMPORTE     CLAVE - NOMBRE"
                                               "                                                      "));
    gImpresora.AgregaEncabezado(regla);
    // The amount takes columns 38 to 49. The mask of the total line below is one digit wider and
    // starts at 37, so both end at 49 and the decimals line up.
    const QString plantilla = LineaColumnas()
                                  .En(1, QStringLiteral("######"))
                                  .En(8, CampoTexto(13))
                                  .En(22, CampoTexto(15))
                                  .En(38, QStringLiteral("#,###,##0.00"))
                                  .En(55, CampoTexto(69));
    CifrasReporteCompras cifras;
    TotalExacto total;
    for (const FilaRelacionOC& r : filas) {
        cifras.Imprime(plantilla, RellenaCeros(qlonglong(r.folio), 6), FechaRelacionOC(r.fecha), HoraRelacionOC(r.hora),
                       r.importe, RellenaCeros(r.proveedor, 5) + QStringLiteral(" - ") + r.nombre);
        // Adds the same amount the row printed, so the total covers exactly the rows listed.
        total.Agrega(r.importe);
    }
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    cifras.Imprime(QString(15, QLatin1Char(' ')) + QStringLiteral("Total Importes:      ##,###,##0.00"), total.Valor());
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    gImpresora.ImprimeLinea(QString(6, QLatin1Char(' ')) + QStringLiteral("TOTAL DE REGISTROS: ") +
                            QString::number(filas.size()));
    gImpresora.SaltoPagina();
    if (!gImpresora.TerminaDocumento()) return false;
    cifras.Avisa(QStringLiteral("AVISO"));
    return true;
}

}  // namespace provexa::compras
