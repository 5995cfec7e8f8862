/*
 * Prints three listings of requests from one query. Tramites gives a line per request with the
 * days it took, rounded and added up by kind, while the other two give a line per request line,
 * with or without the accounting columns. ConsultaSolicitudesRecibidas changes its filters and
 * order with the listing, LeeFila turns the current row into a FilaSolicitud, and one of the two
 * printing loops consumes the rows. Both loops are entered only after the query has found rows and
 * the document has been opened.
 */
#include "purchasing/reporte_solicitudes_recibidas.h"

#include <array>
#include <optional>
#include <set>

#include "budget/presupuesto_cuenta.h"
#include "budget/presupuesto_disponible.h"
#include "catalogs/impresion_comun.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/reporte_solicitudes_direccion.h"
#include "requests/condiciones_colas.h"

namespace provexa::compras {

using catalogos::Blancos;
using impresion::CampoTexto;

namespace {

// These two order numbers do not stand for an order date: FinTramiteSolicitud ends such requests
// at their reception.
constexpr long kFolioCajaChica = 9999999;
constexpr long kFolioSoloCotizacion = 8888888;

// Indexed by request type; the empty entry 0 makes the types start at 1. The bounds are checked in
// TextoTipo, which gives an empty text for anything else.
const char* const kTiposSolicitud[] = {"", "Ord", "Urg", "Con", "AsO", "AsU"};

QString TextoTipo(int tipo) { return tipo >= 1 && tipo <= 5 ? QString::fromLatin1(kTiposSolicitud[tipo]) : QString(); }

// The description of a line, marked when its request was rejected or cancelled.
QString DescripcionLinea(const QString& descripcion, int situacion)
{
    // The mark takes the place of the description and is not added to it, so the product text of
    // such a line is not printed.
    if (situacion == 3) return QStringLiteral("** R E C H A Z A D A **");
    if (situacion == 4) return QStringLiteral("** C A N C E L A D A **");
    return descripcion;
}

// The year prints with two digits, 5 March 2024 as 05/03/24; Qt turns an invalid date into an
// empty text.
QString FechaCorta(const QVariant& v) { return NuloAFecha(v).toString(QStringLiteral("dd/MM/yy")); }

// The order of each option, the one-line-per-request listing without the line number.
QString Orden(int opcion, bool porRenglon)
{
    // Indexed by the option chosen. Options 2 and 3 sort by the line's account and cost centre
    // before the request number, so the lines of one request may end up apart; a reader cannot
    // count on finding them together.
    static const char* const kOrdenes[] = {
        "SC.SMSC_Consecutivo",
        "SC.SMSC_FechaREC, SC.SMSC_Consecutivo",
        "SD.SMSD_Cuenta, SD.SMSD_CCostos, SC.SMSC_Consecutivo",
        "SD.SMSD_CCostos, SD.SMSD_Cuenta, SC.SMSC_Consecutivo",
        "SC.DYD_ClaveDire, SC.DYD_ClaveDepa, SC.SMSC_Consecutivo",
        "SC.SMSC_Tipo1SolMA, SC.DYD_ClaveDire, SC.DYD_ClaveDepa, SC.SMSC_Consecutivo",
    };
    // An option outside the table gives no ORDER BY at all, and the rows then come in no defined
    // order.
    if (opcion < 0 || opcion > 5) return {};
    QString orden = QString::fromLatin1(kOrdenes[opcion]);
    // The line listings order by the request's own date.
    if (porRenglon && opcion == 1) orden = QStringLiteral("SC.SMSC_FechaSolMA, SC.SMSC_Consecutivo");
    // The line number comes last, so the lines that share the other keys keep their own sequence
    // within the request.
    return QStringLiteral(" ORDER BY ") + orden + (porRenglon ? QStringLiteral(", SD.SMSD_Renglon") : QString());
}

}  // namespace

// The inner join to the lines leaves out requests without any, while the left joins keep those
// that have no order, release or department. Tramites goes by the reception date and the other
// listings by the request's own date, which is also the date they sort on in option 1.
CondicionSQL ConsultaSolicitudesRecibidas(const CriteriosReporteCompras& c, ListadoSolicitudes listado)
{
    CondicionSQL f = solicitudes::CondicionTipos(c.tipos, QStringLiteral("SC.SMSC_Tipo1SolMA"));
    f.Y(c.fechas.Condicion(listado == ListadoSolicitudes::Tramites ? QStringLiteral("SC.SMSC_FechaREC")
                                                                    : QStringLiteral("SC.SMSC_FechaSolMA")));
    if (listado == ListadoSolicitudes::SinEnlace) {
        // Zero stands for no choice, so both tests leave the listing open to every direction or
        // department.
        if (c.direccion > 0) f.Y(CondicionSQL(QStringLiteral("SC.DYD_ClaveDire = ?"), {c.direccion}));
        if (c.departamento > 0) f.Y(CondicionSQL(QStringLiteral("SC.DYD_ClaveDepa = ?"), {c.departamento}));
    } else {
        // Account and cost centre levels filter only when the accounting link is in use; the
        // product list and the warehouse apply regardless of it.
        if (Parametros().EMP_EnlaceContable)
            f.Y(CondicionNivelesColumna(c.nivelesCuenta, gLongitudesCuenta, QStringLiteral("SD.SMSD_Cuenta")));
        if (!c.listaProductos.trimmed().isEmpty()) {
            CondicionSQL productos;
            CondicionLista(productos, QStringLiteral("SD.PRD_Codigo"), c.listaProductos, true);
            f.Y(productos);
        }
        if (Parametros().EMP_EnlaceContable)
            f.Y(CondicionNivelesColumna(c.nivelesCCosto, gLongitudesCCosto, QStringLiteral("SD.SMSD_CCostos")));
        // The warehouse is compared without testing for 0, so the caller must have set one for
        // these listings.
        f.Y(CondicionSQL(QStringLiteral("SC.SMSC_ParaUsoEn = ?"), {c.almacen}));
    }
    // The direction's name is its first row's; the order and release dates come with the row
    // rather than from a look-up per request.
    return CondicionSQL(
        QStringLiteral("SELECT SC.SMSC_Consecutivo, SC.SMSC_ConsecCOM, SC.SMSC_FechaSolMA, SC.SMSC_FechaREC, SC.SMSC_Tipo1SolMA,"
                       " SC.SMSC_Situacion, SC.SMSC_FolioORC, SC.SMSC_FolioConcentra, SC.SMSC_Recibio, SC.DYD_ClaveDire,"
                       " SC.DYD_ClaveDepa, SD.SMSD_Renglon, SD.PRD_Codigo, SD.SMSD_Descripcion, SD.SMSD_Cantidad,"
                       " SD.SMSD_PrecioUNITARIO, SD.SMSD_Importe, SD.SMSD_Cuenta, SD.SMSD_CCostos,"
                       " O.ORDC_FechaELAB, L.COM_FechaLIBERACION,"
                       " (SELECT D1.DYD_NombreDD FROM GEN_DirecDepa D1 WHERE D1.DYD_ClaveDire = SC.DYD_ClaveDire"
                       " AND D1.DYD_ClaveDepa = (SELECT MIN(D2.DYD_ClaveDepa) FROM GEN_DirecDepa D2"
                       " WHERE D2.DYD_ClaveDire = SC.DYD_ClaveDire)) AS NombreDireccion,"
                       " DP.DYD_NombreDD AS NombreDepartamento"
                       " FROM COM_SolicMaterialC SC"
                       " INNER JOIN COM_SolicMaterialD SD ON SC.SMSC_Consecutivo = SD.SMSC_Consecutivo"
                       " LEFT JOIN COM_OrdenCOMPRA O ON SC.SMSC_FolioORC > 0 AND O.SMSC_FolioORC = SC.SMSC_FolioORC"
                       " LEFT JOIN COM_LiberacionORDENCOMPRA L ON L.SMSC_FolioORC = SC.SMSC_FolioORC"
                       " LEFT JOIN GEN_DirecDepa DP ON SC.DYD_ClaveDire > 0 AND SC.DYD_ClaveDepa > 0"
                       " AND DP.DYD_ClaveDire = SC.DYD_ClaveDire AND DP.DYD_ClaveDepa = SC.DYD_ClaveDepa"
                       " WHERE ") +
            f.texto + Orden(c.ordenadoPor, listado != ListadoSolicitudes::Tramites),
        f.valores);
}

// Applies its rules from weakest to strongest, each overwriting the one before: today, the order's
// date, the reception for the two special numbers, the release. With today 20 March, an order of
// 10 March and a release of 15 March, the result is 15 March; without the release it is 10 March.
QDateTime FinTramiteSolicitud(const QDate& hoy, long folioOrden, const QDateTime& orden, const QDateTime& recibida,
                              const QDateTime& liberacion)
{
    QDateTime fin(hoy, QTime(0, 0));
    // A positive number whose order was not found has an invalid date here and keeps today as its
    // end.
    if (folioOrden > 0 && orden.isValid()) fin = orden;
    // The end equals the reception, so these requests take 0 days unless a release date replaces
    // it below.
    if (folioOrden == kFolioCajaChica || folioOrden == kFolioSoloCotizacion) fin = recibida;
    // The not-released mark of 01/01/1900 never ends it.
    if (liberacion.isValid() && liberacion.date() > QDate(1999, 1, 1)) fin = liberacion;
    return fin;
}

namespace {

// The row of a request line as the listings read it.
struct FilaSolicitud {
    long folio = 0, consecCOM = 0, folioOrden = 0, concentrado = 0;
    int tipo = 0, situacion = 0, direccion = 0, departamento = 0;
    // Kept as variants so that a null date can still be told apart when FechaHora converts it.
    QVariant solicitada, recibida, orden, liberacion;
    QString recibio, codigo, descripcion, cuenta, ccosto, nombreDireccion, nombreDepartamento;
    Moneda cantidad, precio, importe;
};

// Reads the row the recordset stands on and does not move it; advancing is left to the loops.
// Columns are found by name, so the names and aliases in the SELECT have to stay as they are here.
FilaSolicitud LeeFila(const sql::Recordset& rs)
{
    const auto v = [&rs](const char* c) { return rs.Campo(QString::fromLatin1(c)); };
    FilaSolicitud f;
    f.folio = NuloALargo(v("SMSC_Consecutivo"));
    f.consecCOM = NuloALargo(v("SMSC_ConsecCOM"));
    f.folioOrden = NuloALargo(v("SMSC_FolioORC"));
    f.concentrado = NuloALargo(v("SMSC_FolioConcentra"));
    f.tipo = NuloALargo(v("SMSC_Tipo1SolMA"));
    f.situacion = NuloALargo(v("SMSC_Situacion"));
    f.direccion = NuloALargo(v("DYD_ClaveDire"));
    f.departamento = NuloALargo(v("DYD_ClaveDepa"));
    f.solicitada = v("SMSC_FechaSolMA");
    f.recibida = v("SMSC_FechaREC");
    f.orden = v("ORDC_FechaELAB");
    f.liberacion = v("COM_FechaLIBERACION");
    f.recibio = NuloATexto(v("SMSC_Recibio"));
    f.codigo = NuloATexto(v("PRD_Codigo"));
    f.descripcion = NuloATexto(v("SMSD_Descripcion"));
    f.cuenta = NuloATexto(v("SMSD_Cuenta"));
    f.ccosto = NuloATexto(v("SMSD_CCostos"));
    // A request without a direction gets no name, whatever the subquery returned for it.
    f.nombreDireccion = f.direccion > 0 ? NuloATexto(v("NombreDireccion")) : QString();
    f.nombreDepartamento = NuloATexto(v("NombreDepartamento"));
    f.cantidad = LeeMoneda(v("SMSD_Cantidad"));
    f.precio = LeeMoneda(v("SMSD_PrecioUNITARIO"));
    f.importe = LeeMoneda(v("SMSD_Importe"));
    return f;
}

// Null becomes an invalid date and time, which is what FinTramiteSolicitud tests for the order and
// the release.
QDateTime FechaHora(const QVariant& v) { return v.isNull() ? QDateTime() : v.toDateTime(); }

// One line per request received by purchasing, with the days of its processing.
void ImprimeTramites(sql::Recordset& rs, const QDate& hoy)
{
    const QString cola = Blancos(19);
    // The columns add up to 124 characters, the length of the rule in the heading. The short mask
    // below has the same first seven columns and stops before the order, the date and the days.
    const QString completa = QStringLiteral("###### ") + CampoTexto(9) + QLatin1Char(' ') + CampoTexto(13) + QLatin1Char(' ') +
                             CampoTexto(18) + QLatin1Char(' ') + CampoTexto(26) + QLatin1Char(' ') + CampoTexto(3) +
                             QLatin1Char(' ') + CampoTexto(12) + QStringLiteral(" #####0 ") + CampoTexto(11) +
                             QStringLiteral(" ##0 ##0 ##0");
    const QString corta = QStringLiteral("###### ") + CampoTexto(9) + QLatin1Char(' ') + CampoTexto(13) + QLatin1Char(' ') +
                          CampoTexto(18) + QLatin1Char(' ') + CampoTexto(26) + QLatin1Char(' ') + CampoTexto(3) +
                          QLatin1Char(' ') + CampoTexto(12);
    // Per column (ordinary, urgent, assigned and contracts): requests and days.
    std::array<int, 3> solicitudes{}, dias{};
    // A set and not just the previous number, because sorting by account or cost centre can
    // separate the rows of one request.
    std::set<long> impresas;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const FilaSolicitud f = LeeFila(rs);
        // A request once, at its first line in the order chosen, and only once purchasing has
        // numbered it.
        if (f.consecCOM == 0 || !impresas.insert(f.folio).second) continue;
        const QDateTime recibida = FechaHora(f.recibida);
        const QDateTime fin = FinTramiteSolicitud(hoy, f.folioOrden, FechaHora(f.orden), recibida, FechaHora(f.liberacion));
        const QString descripcion = DescripcionLinea(f.descripcion, f.situacion);
        // Rejected and cancelled requests appear in the list but leave before the sums, so they
        // weigh neither on the counts nor on the days.
        if (f.situacion >= 3) {
            gImpresora.ImprimeFormato(corta, f.folio, FechaCorta(f.recibida), f.nombreDireccion, f.nombreDepartamento,
                                      descripcion, TextoTipo(f.tipo), f.recibio);
            continue;
        }
        std::array<int, 3> columna{};
        // Types 1 and 2 have their own columns; the remaining ones share the third.
        const int k = f.tipo == 1 ? 0 : f.tipo == 2 ? 1 : 2;
        // The days are made whole before they are added, so the totals equal the sum of the
        // printed figures: two requests of 2.3 days each print 2 and add up to 4.
        columna[size_t(k)] = int(RedondeoPar(double(recibida.msecsTo(fin)) / 86400000.0));
        ++solicitudes[size_t(k)];
        dias[size_t(k)] += columna[size_t(k)];
        // The date shown is the end used for the count, so for a request not yet released it is
        // the order's date or today. Only the column of its kind can hold days; the other two are
        // 0.
        gImpresora.ImprimeFormato(completa, f.folio, FechaCorta(f.recibida), f.nombreDireccion, f.nombreDepartamento,
                                  descripcion, TextoTipo(f.tipo), f.recibio, f.folioOrden,
                                  fin.date().toString(QStringLiteral("dd/MM/yyyy")), columna[0], columna[1], columna[2]);
    }
    gImpresora.ImprimeLinea(Blancos(113) + QStringLiteral("--- --- ---"));
    // 113 blanks bring the three totals under the day columns, which fill the last 11 of the 124
    // characters.
    gImpresora.ImprimeFormato(Blancos(113) + QStringLiteral("##0 ##0 ##0"), dias[0], dias[1], dias[2]);
    gImpresora.AvanzaLineas(2);
    gImpresora.ImprimeLinea(QStringLiteral("PROMEDIO DE GESTION EN DIAS.") + cola);
    gImpresora.AvanzaLineas();
    gImpresora.ImprimeLinea(QStringLiteral("Solicitudes           Cantidad  Dias     Promedio") + cola);
    gImpresora.ImprimeLinea(QString(49, QLatin1Char('-')) + cola);
    static const char* const kEtiquetas[] = {"ORDINARIAS", "URGENTES", "ASIGNADAS/CONTRATOS"};
    // A kind whose days do not add up to more than 0 is left out, even if it had requests. Days
    // are added only along with a request, so the divisor is at least 1.
    for (size_t k = 0; k < 3; ++k)
        if (dias[k] > 0)
            gImpresora.ImprimeFormato(CampoTexto(21) + QStringLiteral("   ###0    ##0       ###.#0 ") + cola,
                                      QString::fromLatin1(kEtiquetas[k]), solicitudes[k], dias[k],
                                      double(dias[k]) / solicitudes[k]);
}

// Every request line, with the direction and department headings and, with the link, a
// subtotal per request.
void ImprimeRenglones(sql::Recordset& rs, bool conEnlace, CifrasReporteCompras& cifras)
{
    // With the link the line carries account, cost centre, price and amount; without it, a wider
    // description and the two related numbers. The order of the values below follows these masks.
    const QString completa =
        conEnlace ? QStringLiteral("###### ###### ") + CampoTexto(8) + QLatin1Char(' ') + CampoTexto(24) + QLatin1Char(' ') +
                        CampoTexto(10) + QLatin1Char(' ') + CampoTexto(13) + QLatin1Char(' ') + CampoTexto(23) +
                        QStringLiteral(" ###,###  ###,##0.0 #,###,##0.0 ") + CampoTexto(4)
                  : QStringLiteral("######  ######  ") + CampoTexto(9) + QLatin1Char(' ') + CampoTexto(13) + QLatin1Char(' ') +
                        CampoTexto(46) + QStringLiteral(" ###,###     ######      ######   ") + CampoTexto(4);
    // For rejected and cancelled requests: the same columns up to the description, and no figures.
    const QString corta =
        conEnlace ? QStringLiteral("###### ###### ") + CampoTexto(8) + QLatin1Char(' ') + CampoTexto(24) + QLatin1Char(' ') +
                        CampoTexto(10) + QLatin1Char(' ') + CampoTexto(13) + QLatin1Char(' ') + CampoTexto(23)
                  : QStringLiteral("######  ######  ") + CampoTexto(9) + QLatin1Char(' ') + CampoTexto(13) + QLatin1Char(' ') +
                        CampoTexto(46);
    struct Sumas {
        // What has been gathered for the request being printed; it is cleared whenever the number
        // changes.
        int lineas = 0, situacion = 0;
        TotalExacto cantidad, importe;
    } solicitud;
    // Closes the request just finished. On the first row there is nothing gathered yet, so the
    // call returns without printing.
    const auto subtotal = [&](const QString& regla) {
        // An amount too large to sum is one above 0 too.
        const std::optional<Moneda> importe = solicitud.importe.Valor();
        // A subtotal needs the accounting columns, at least two lines, an amount above 0 and a
        // request that was neither rejected nor cancelled.
        if (!conEnlace || solicitud.lineas <= 1 || (importe && *importe <= Moneda()) || solicitud.situacion == 3 ||
            solicitud.situacion == 4)
            return;
        gImpresora.ImprimeLinea(regla);
        // The label ends at column 96, where the description of the line ends, so quantity and
        // amount fall under their own columns.
        cifras.Imprime(Blancos(73) + CampoTexto(23) + QStringLiteral(" ###,###            #,###,##0.0     "),
                       QStringLiteral("Total SMS : "), solicitud.cantidad.Valor(), importe);
    };
    // Makes the first row open a request even if its number is 0, the starting value of
    // `anterior`, and avoids a blank line at the top.
    bool primera = true;
    long anterior = 0;
    int direccionAnterior = 0, departamentoAnterior = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const FilaSolicitud f = LeeFila(rs);
        if (primera || f.folio != anterior) {
            // Must run before the sums are cleared in the next statement.
            subtotal(Blancos(93) + QStringLiteral("-------") + Blancos(11) + QString(12, QLatin1Char('-')));
            solicitud = {};
            solicitud.situacion = f.situacion;
            if (!primera) gImpresora.AvanzaLineas(1);
            gImpresora.ModoImpresion(11);
            // Codes are padded to four digits, so 12 prints as 0012. The comparison starts from 0,
            // so requests without a direction at the top of the list get no direction heading.
            if (f.direccion != direccionAnterior)
                gImpresora.ImprimeLinea(QStringLiteral("Direccion    : ") +
                                        QStringLiteral("%1").arg(f.direccion, 4, 10, QLatin1Char('0')) +
                                        QStringLiteral(" - ") + f.nombreDireccion);
            // The department is printed again when only the direction changed, since the same code
            // may come up under both.
            if (f.direccion != direccionAnterior || f.departamento != departamentoAnterior)
                gImpresora.ImprimeLinea(QStringLiteral("Departamento : ") +
                                        QStringLiteral("%1").arg(f.departamento, 4, 10, QLatin1Char('0')) +
                                        QStringLiteral(" - ") + f.nombreDepartamento);
            gImpresora.ModoImpresion(12);
            direccionAnterior = f.direccion;
            departamentoAnterior = f.departamento;
            anterior = f.folio;
            primera = false;
        }
        // Such a row can still open a heading above, but it prints no line and enters no sum.
        if (f.folio == 0) continue;
        const QString descripcion = DescripcionLinea(f.descripcion, f.situacion);
        const QString fecha = FechaCorta(f.solicitada);
        if (conEnlace) {
            if (f.situacion < 3)
                gImpresora.ImprimeFormato(completa, f.folio, f.consecCOM, fecha, f.cuenta, f.ccosto, f.codigo, descripcion,
                                          f.cantidad, f.precio, f.importe, TextoTipo(f.tipo));
            else
                gImpresora.ImprimeFormato(corta, f.folio, f.consecCOM, fecha, f.cuenta, f.ccosto, f.codigo, descripcion);
            // Lines of rejected and cancelled requests are added as well; it is the situation kept
            // in `solicitud` that holds back their subtotal.
            ++solicitud.lineas;
            solicitud.cantidad.Agrega(f.cantidad);
            solicitud.importe.Agrega(f.importe);
        } else if (f.situacion < 3) {
            // Without the link the figures are the quantity and the concentrated and order
            // numbers. Nothing is summed, since the subtotal needs the link.
            gImpresora.ImprimeFormato(completa, f.folio, f.consecCOM, fecha, f.codigo, descripcion, f.cantidad,
                                      f.concentrado, f.folioOrden, TextoTipo(f.tipo));
        } else {
            gImpresora.ImprimeFormato(corta, f.folio, f.consecCOM, fecha, f.codigo, descripcion);
        }
    }
    // The loop closes a request only on meeting the next one, so the last is closed after it.
    subtotal(Blancos(105) + QString(10, QLatin1Char('-')) + Blancos(15) + QString(12, QLatin1Char('-')));
}

}  // namespace

// Runs the query, opens the document with the heads of the listing asked for and hands the rows to
// its printing loop. `hoy` matters only to Tramites, as the end of requests with neither an order
// date nor a release.
FinReporteCompras ImprimeSolicitudesRecibidas(const ConexionRef& con, const CriteriosReporteCompras& c,
                                              ListadoSolicitudes listado, const QDate& hoy)
{
    CorridaReporteCompras corrida(con, c);
    // Without rows, or after a failure, no document is opened and Fin carries the outcome.
    if (!corrida.Consulta(ConsultaSolicitudesRecibidas(c, listado), textos::kSinSolicitudesCompras)) return corrida.Fin();
    gImpresora.ConfiguraPagina();
    const QString titulo = QStringLiteral("RELACION DE SOLICITUDES RECIBIDAS del ");
    switch (listado) {
    case ListadoSolicitudes::Tramites:
        corrida.Inicia(titulo, {QStringLiteral(" # SMS Fecha     DIRECCION    DEPARTAMENTO          C O N C E P T O        "
                                               "Tipo Responsable   Orden Fecha Lib.  DOr DUr DAs"),
                                QString(124, QLatin1Char('='))});
        ImprimeTramites(corrida.Filas(), hoy);
        break;
    case ListadoSolicitudes::Renglones:
        corrida.Inicia(titulo, {QStringLiteral(" # SMS Consec. Fecha   Cuenta                   CCosto   Codigo          "
                                               "Descripción            Cantidad Prec. Unit     Importe Tipo"),
                                QString(132, QLatin1Char('='))});
        // Both line listings share one loop; the flag selects the masks and values, and it has to
        // agree with the heads passed just above.
        ImprimeRenglones(corrida.Filas(), true, corrida.Cifras());
        break;
    case ListadoSolicitudes::SinEnlace:
        corrida.Inicia(titulo, {QStringLiteral(" # SMS  Consec. Fecha     Codigo          Descripción                         "
                                               "        Cantidad  Concentrado  O. Compra  Tipo"),
                                QString(132, QLatin1Char('='))});
        ImprimeRenglones(corrida.Filas(), false, corrida.Cifras());
        break;
    }
    return corrida.Termina();
}

}  // namespace provexa::compras
