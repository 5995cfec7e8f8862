/*
 * Gathers the quantities of several material requests per product, stores them as one new request
 * (the concentrate) and marks each source with its folio; it also undoes that and prints it. The
 * window side starts at ResumenConcentrado, whose rows carry the quantity to order;
 * GeneraConcentrado turns those rows into lines inside one transaction, and CancelaConcentrado
 * removes the header and lines and frees the sources, also in one transaction. What ties
 * everything together is SMSC_FolioConcentra: a source holds the folio of its concentrate there,
 * and a request counts as a concentrate when others point to it. Statement failures, refusals and
 * success come back as different results, so callers can tell a database error from a rule that
 * was not met.
 */
#include "requests/concentrado_solicitudes.h"

#include <QStringList>

#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/codigo_segmentado.h"
#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/transaccion.h"
#include "platform/texto/decimal.h"
#include "requests/codigos_solicitud.h"
#include "requests/condiciones_listado.h"
#include "requests/folio_solicitud.h"
#include "requests/guardado_solicitud.h"

namespace provexa::solicitudes {

namespace {

// "?, ?, ?" for n values.
QString MarcasConcentrado(qsizetype n)
{
    // Three values give "?, ?, ?". Zero gives an empty text, which would leave "IN ()" in the
    // statement, so callers must turn away an empty list before they get here.
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}


// Formats the code with the product segment masks, so that lines written by the concentrate carry
// the code in its segmented form.
QString CodigoConcentrado(const QString& codigo)
{
    QString c = codigo.trimmed();
    int16_t modo = 0;
    const QString formateado = ValidaCodigoSegmentado(c, modo, gSegmentosProducto);
    // A stored code the masks do not take is kept as stored.
    return formateado.isEmpty() ? codigo.trimmed() : formateado;
}

// Rolls back, keeping the errors of the failed statement across the rollback.
void DeshaceConcentrado(sql::Transaccion& t)
{
    // The errors and the error number are copied before the rollback, because the rollback and the
    // cleaning after it would lose them. They are then registered again one by one, each with that
    // same number, so the caller still finds why the statement failed.
    sql::Conexion& con = t.con();
    const QList<sql::ErrorBD> errores = con.Errors();
    const sql::ErrorEjecucion err = sql::Err();
    t.Deshace();
    con.LimpiaErrores();
    for (const sql::ErrorBD& x : errores) con.RegistraError(x.nativo, x.descripcion, err.Number);
}

// The left margin of both listings. Headings, rules and row templates all begin with it; leaving
// it out of one of them would shift that line five columns against the rest.
const QString kCinco = QStringLiteral("     ");

// Generations and cancellations of concentrates take their turn on the folio choice of the
// requests: a cancellation sees every mark a generation committed before it, and a generation
// never marks a concentrate that is being cancelled.
const QString kTurnoConcentrados = QStringLiteral("COM_SolicMaterialC");

// Folios 101, 102 and 105 give "101, 102, 105"; an empty list gives an empty text.
QString FoliosConComas(const QList<int32_t>& folios)
{
    QStringList t;
    for (const int32_t f : folios) t << QString::number(f);
    return t.join(QStringLiteral(", "));
}

// A quantity the statement summed over the requests, exact while it fits the money type. Past it
// (only a sum of many lines can get there) it is the figure the engine gives, as it always was,
// never the 0 the exact reader would take it for.
QVariant CantidadSumada(const QVariant& v)
{
    // The result is a decimal text when the sum fits the money type and a double when it does not,
    // so whoever takes it must accept both forms.
    if (const std::optional<Moneda> m = ImporteSumadoLeido(v)) return m->Texto();
    return NuloADoble(v);
}

}  // namespace

// With 10 requested and 4 in stock it orders 6; with 12 in stock, or exactly 10, it orders 0. The
// result is not negative for a surplus, and a negative stock adds to the order: 10 requested with
// -2 in stock gives 12.
double PedirConcentrado(double solicitados, double existencia)
{
    return existencia < solicitados ? solicitados - existencia : 0.0;
}

QString ListaFoliosConcentrado(const QList<int32_t>& folios)
{
    return QLatin1Char('(') + FoliosConComas(folios) + QLatin1Char(')');
}

// Builds the remarks of the concentrate from its source folios, keeping them within
// kAnchoObservacionesConcentrado by dropping whole folios from the end, so that no folio is cut
// into a different number.
QString ObservacionesConcentrado(const QList<int32_t>& folios)
{
    const QString completo = textos::concentrado::kObservaciones + ListaFoliosConcentrado(folios);
    if (completo.size() <= kAnchoObservacionesConcentrado) return completo;
    // As many whole folios as fit, and how many more there are.
    const auto cortado = [&](qsizetype caben) {
        return textos::concentrado::kObservaciones + QLatin1Char('(') + FoliosConComas(folios.first(caben)) +
               QStringLiteral(" Y %1 MÁS)").arg(folios.size() - caben);
    };
    // The search starts one below the full count because the full list has just proved too long.
    // The whole text is measured at each step, since the count of folios left out can gain a
    // digit: going from 9 to 10 makes the ending longer. With folios 101 to 105 and room for three
    // it reads "(101, 102, 103 Y 2 MÁS)". At zero the text is returned whatever its length.
    qsizetype caben = folios.size() - 1;
    while (caben > 0 && cortado(caben).size() > kAnchoObservacionesConcentrado) --caben;
    return cortado(caben);
}

QString MensajeFuentesNoDisponibles(const QList<int32_t>& noDisponibles)
{
    // The list can be empty even though the generation was refused: no sources were given, or the
    // query that finds the unmarked ones failed. The general text then replaces the one that names
    // folios.
    return noDisponibles.isEmpty() ? textos::concentrado::kAlgunaNoDisponible
                                   : textos::concentrado::kFuentesNoDisponibles.arg(FoliosConComas(noDisponibles));
}

// Sums the requested quantities per product over the given requests and sets them against the
// stock. No folios gives an empty list without going to the database; nothing at all means the
// statement failed.
std::optional<std::vector<ProductoConcentrado>> ResumenConcentrado(const ConexionRef& con,
                                                                  const QList<int32_t>& folios)
{
    std::vector<ProductoConcentrado> r;
    if (folios.isEmpty()) return r;
    QVariantList valores;
    for (const int32_t f : folios) valores << f;
    // The stock conditions sit in the ON part of the LEFT JOIN on purpose: in the WHERE they would
    // drop every product without a stock row, which must appear with a stock of 0. The inner joins
    // do leave out lines whose product or purchase unit is not in its catalogue.
    const QString sentencia =
        QStringLiteral(
            "SELECT S.PRD_Codigo, P.PRD_Descripcion, COALESCE(E.EXI_ExistenciaActual, 0) AS Existencia, "
            "U.UNI_Descripcion, SUM(S.SMSD_Cantidad) AS Solicitado FROM COM_SolicMaterialD S "
            "INNER JOIN GEN_Producto P ON S.PRD_Codigo = P.PRD_Codigo "
            "INNER JOIN GEN_Unidad U ON P.PRD_UnidadCompra = U.UNI_Clave "
            "LEFT JOIN INV_Existencias E ON S.PRD_Codigo = E.PRD_Codigo AND E.EXI_AAAAMMProceso = 999999 "
            "AND E.ALM_Clave = 0 WHERE S.SMSC_Consecutivo IN (") +
        MarcasConcentrado(folios.size()) +
        QStringLiteral(") GROUP BY S.PRD_Codigo, P.PRD_Descripcion, E.EXI_ExistenciaActual, U.UNI_Descripcion "
                       "ORDER BY S.PRD_Codigo");
    const RecordsetRef rs = EjecutaSP(con, false, sentencia, valores);
    if (!rs) return std::nullopt;
    for (; !rs->EOF_(); rs->MoveNext()) {
        ProductoConcentrado p;
        p.codigo = NuloATexto(rs->Campo(QStringLiteral("PRD_Codigo"))).trimmed();
        p.descripcion = NuloATexto(rs->Campo(QStringLiteral("PRD_Descripcion"))).trimmed();
        p.unidad = NuloATexto(rs->Campo(QStringLiteral("UNI_Descripcion"))).trimmed();
        // Read exactly, then held as the doubles the window's cells show and give back.
        p.solicitados = CantidadSumada(rs->Campo(QStringLiteral("Solicitado"))).toDouble();
        p.existencia = LeeMoneda(rs->Campo(QStringLiteral("Existencia"))).ADoble();
        // Signed, unlike the quantity to order: 4 in stock against 10 requested gives -6 here and
        // 6 in pedir, while 12 in stock gives 2 here and 0 there.
        p.diferencia = p.existencia - p.solicitados;
        p.pedir = PedirConcentrado(p.solicitados, p.existencia);
        r.push_back(std::move(p));
    }
    return r;
}

// Copies the values as they are at the call, so a later change of the session's parameters does
// not alter a generation already prepared.
ParametrosConcentrado ParametrosConcentrado::DeSesion()
{
    const CParametros& p = Parametros();
    ParametrosConcentrado r;
    r.direccion = int(p.PAR_CONClaveDire);
    r.departamento = int(p.PAR_CONClaveDepa);
    r.subdireccion = int(p.PAR_CONClaveSubDire);
    r.usarEn = int(p.PAR_CONUsarEn);
    r.entregarEn = int(p.PAR_CONEntregarEn);
    return r;
}

// A process date of today or earlier lets the concentrate through and tomorrow's stops it. An
// invalid date counts as no restriction.
bool FechaProcesoPermiteConcentrado(const QDate& fechaProceso, const QDate& hoy)
{
    return !fechaProceso.isValid() || fechaProceso <= hoy;
}

// Does its work in a fixed order: folio, header, lines, marks on the sources, purchasing number,
// commit. Any step that fails undoes the earlier ones, so a concentrate is stored with all its
// sources marked or not at all.
ResultadoConcentrado GeneraConcentrado(const ContextoSesion& ctx, sql::Conexion& con, const DatosConcentrado& d)
{
    ResultadoConcentrado r;
    // The moment is taken once and serves the date check, the header and the purchasing number, so
    // that a generation running across midnight does not mix two days.
    const QDateTime ahora = d.ahora.isValid() ? d.ahora : QDateTime::currentDateTime();
    if (!FechaProcesoPermiteConcentrado(d.fechaProceso, ahora.date())) {
        r.estado = ResultadoConcentrado::FechaProceso;
        return r;
    }
    if (d.fuentes.isEmpty()) {
        r.estado = ResultadoConcentrado::FuentesNoDisponibles;
        return r;
    }
    // Date and time go to separate columns: 14:37:52 is stored as the day at 00:00 and as the same
    // day at 14:37:00, without seconds.
    const QDateTime dia(ahora.date(), QTime(0, 0));
    const QDateTime hora(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute()));
    sql::Transaccion t(con);
    if (!t) return r;
    // The result is rebuilt from scratch, so that no folio or line count of undone work reaches
    // the caller.
    const auto falla = [&] {
        DeshaceConcentrado(t);
        r = ResultadoConcentrado{};
        r.estado = ResultadoConcentrado::Falla;
        return r;
    };

    // From here on the folio that was assigned is the one used, not the proposed one, which may
    // differ.
    const FolioAsignado folio = AsignaFolioSMS(con, ctx.claveEmpresa, d.folioPropuesto);
    if (!folio.ok) return falla();
    r.folio = folio.folio;
    r.folioMovido = folio.movido;

    const ParametrosConcentrado& p = d.parametros;
    const QString vacio;
    // The values bind by position, so a new column needs its mark and its value at the same place
    // in all three lists. The concentrate is born authorised by the direction, with purchasing
    // number 0 and pointing to no other concentrate; CancelaConcentrado refuses a folio whose
    // SMSC_FolioConcentra is not 0.
    const int filas = con.EjecutaCambio(
        QStringLiteral(
            "INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, Usuario_ID, SMSC_FechaSolMA, SMSC_FechaElab, "
            "SMSC_FechaSituac, SMSC_FechaREC, SMSC_HoraSolMA, SMSC_HoraElab, SMSC_HoraSituac, SMSC_HoraREC, "
            "SMSC_Tipo1SolMA, SMSC_Tipo2SolMA, PRO_Clave, DYD_ClaveDire, DYD_ClaveDepa, SDD_ClaveSubDire, TOD_Clave, "
            "SMSC_ParaUsoEn, ALM_Clave, SMSC_TitularDire, SMSC_TitularDepa, SMSC_ObsDirector, SMSC_NombreSD, "
            "SMSC_TitularSD, SMSC_CuentaMayor, SMSC_CentroCosto, SMSC_Recibio, SMSC_Estatus, SMSC_Observaciones, "
            "SMSC_Situacion, SMSC_ConsecCOM, SMSC_FolioORC, SMSC_ValidaPresupuesto, SMSC_GSR, AGP_Clave, "
            "SMSC_Concentrado, SMSC_FolioConcentra, VersionFila) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {r.folio, d.usuario, dia, dia, dia, dia, hora, hora, hora, hora, tipo::kOrdinaria, clase::kComprar, 0,
         p.direccion, p.departamento, p.subdireccion, p.usarEn, p.entregarEn, p.entregarEn, vacio, vacio, vacio,
         vacio, vacio, 0, vacio, vacio, vacio,
         ObservacionesConcentrado(d.fuentes),
         situacion::kAutorizadaDireccion, 0, 0, 1, 0, d.agrupador, 0, 0, qlonglong(VersionInicial())});
    if (filas != 1) return falla();
    // No line stored under this folio survives.
    if (con.EjecutaCambio(QStringLiteral("DELETE FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ?"), {r.folio}) < 0)
        return falla();

    // The lines, numbered without gaps over the products with something to order, in one
    // statement.
    QStringList filasLineas;
    QVariantList valores;
    for (const ProductoConcentrado& prd : d.productos) {
        if (prd.codigo.trimmed().isEmpty() || !(prd.pedir > 0)) continue;
        ++r.lineas;
        filasLineas << QStringLiteral("(?, ?, ?, ?, ?, 'SC', 'SC', '', NULL, NULL, NULL, '', ?, 0, ?, 0, 0, 0, 0, 'X')");
        // Seven values per product, in the order of the seven marks of its row. The unit is cut to
        // 8 characters and the quantity travels as decimal text instead of a double.
        valores << r.folio << dia << r.lineas << CodigoConcentrado(prd.codigo) << prd.descripcion.trimmed()
                << prd.unidad.trimmed().left(8) << TextoDecimal(prd.pedir, 4);
    }
    // With nothing to order the insert is skipped, because VALUES without rows is not valid SQL;
    // the header is still stored and the sources still marked. Otherwise the rows inserted must
    // equal the lines counted.
    if (r.lineas > 0 &&
        con.EjecutaCambio(QStringLiteral("INSERT INTO COM_SolicMaterialD (SMSC_Consecutivo, SMSC_FechaSolMA, "
                                         "SMSD_Renglon, PRD_Codigo, SMSD_Descripcion, SMSD_Cuenta, SMSD_CCostos, "
                                         "SMSD_Partida, SMSD_SubCta, SMSD_SSubCta, SMSD_SSSubCta, SMSD_Marca, "
                                         "SMSD_UnidadM, SMSD_TiempoENT, SMSD_Cantidad, SMSD_PrecioUNITARIO, "
                                         "SMSD_Importe, SMSD_Impuesto, SMSD_Total, SMSD_Estatus) VALUES ") +
                              filasLineas.join(QStringLiteral(", ")),
                          valores) != r.lineas)
        return falla();

    // Each source takes the mark only while it still qualifies, judged on the row as it is
    // marked (a row another workstation is changing is judged once that change is committed):
    // one source short and nothing is stored.
    CondicionSQL siguen = CondicionFuenteConcentrable();
    // When the filter that offered the candidates is given, its conditions must still hold as
    // well, so a request that has left the selection is not gathered.
    if (d.filtro) siguen.Y(CondicionCandidatos(*d.filtro, con.motor()));
    const QString enFuentes = QStringLiteral("SMSC_Consecutivo IN (") + MarcasConcentrado(d.fuentes.size()) + QLatin1Char(')');
    // The marks are filled in the order they appear in the text: the new folio for the SET, the
    // source folios for the IN, and last the values of the conditions. Moving a piece of the
    // statement means moving its values too.
    QVariantList marcas{r.folio};
    for (const int32_t f : d.fuentes) marcas << f;
    const int marcadas = con.EjecutaCambio(
        QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Concentrado = 1, SMSC_FolioConcentra = ?, ") + SumaVersion() +
            QStringLiteral(" WHERE ") + enFuentes +
            QStringLiteral(" AND ") + siguen.texto,
        marcas + siguen.valores);
    if (marcadas < 0) return falla();
    // Five sources and four rows marked means one no longer qualifies, and everything is undone.
    // The sources must be distinct: a folio given twice counts two in the size but only one marked
    // row, and the generation would be refused.
    if (marcadas != int(d.fuentes.size())) {
        // The sources left unmarked are the ones to tell about.
        QVariantList valores{r.folio};
        for (const int32_t f : d.fuentes) valores << f;
        // This has to run before the rollback, while the marks just made can still be read;
        // afterwards no source would show the new folio. If the query fails, the list simply stays
        // empty.
        if (const auto rs = con.Ejecuta(QStringLiteral("SELECT SMSC_Consecutivo FROM COM_SolicMaterialC WHERE "
                                                       "SMSC_FolioConcentra = ? AND ") + enFuentes,
                                        valores)) {
            QList<int32_t> tomadas;
            for (; !rs->EOF_(); rs->MoveNext()) tomadas << int32_t(NuloALargo(rs->Campo(0)));
            // Going through the sources keeps the order in which they were given, and each missing
            // folio is told once.
            for (const int32_t f : d.fuentes)
                if (!tomadas.contains(f) && !r.noDisponibles.contains(f)) r.noDisponibles << f;
        }
        // A refusal and not a database failure, so no errors are kept. The fields are cleared one
        // by one instead of through falla, which would also wipe the list of unavailable sources.
        t.Deshace();
        con.LimpiaErrores();
        r.estado = ResultadoConcentrado::FuentesNoDisponibles;
        r.folio = 0;
        r.folioMovido = false;
        r.consecCOM = 0;
        r.lineas = 0;
        return r;
    }
    // The purchasing number after the marks: a save of a source that holds its row and waits
    // for the number to be free is not waited for while the number is held here.
    r.consecCOM = AsignaConsecutivoCOM(con, r.folio, ahora);
    if (r.consecCOM < 1) return falla();
    if (!t.Confirma()) {
        r.estado = ResultadoConcentrado::Falla;
        return r;
    }
    r.estado = ResultadoConcentrado::Generado;
    // Logged after the commit, so the log speaks only of concentrates that were really stored.
    RecordTrace(con, ctx.usuario, modulo_bitacora::kConcentradoSolicitudes, accion_bitacora::kNuevo,
                QStringLiteral("Concentrado Solicitudes No.: %1").arg(r.folio));
    return r;
}

// Tells what a folio is before it is cancelled: nothing when a statement failed, existe false when
// there is no such request, and otherwise its date, its remarks and whether it is a concentrate.
// It holds no lock, so CancelaConcentrado checks everything again.
std::optional<FolioConcentrado> RevisaFolioConcentrado(const ConexionRef& con, int32_t folio)
{
    FolioConcentrado r;
    const RecordsetRef rs = EjecutaSP(
        con, false,
        QStringLiteral("SELECT SMSC_FechaSolMA, SMSC_Observaciones FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"),
        {folio});
    if (!rs) return std::nullopt;
    if (rs->EOF_()) return r;
    r.existe = true;
    r.fecha = rs->Campo(QStringLiteral("SMSC_FechaSolMA")).toDateTime();
    r.observaciones = NuloATexto(rs->Campo(QStringLiteral("SMSC_Observaciones"))).trimmed();
    // The sources are counted because the concentrate's own header does not give it away: it is
    // stored with SMSC_Concentrado at 0, that mark being for the requests that were gathered.
    const RecordsetRef cuenta = EjecutaSP(
        con, false, QStringLiteral("SELECT COUNT(*) AS Total FROM COM_SolicMaterialC WHERE SMSC_FolioConcentra = ?"),
        {folio});
    if (!cuenta) return std::nullopt;
    r.esConcentrado = !cuenta->EOF_() && NuloALargo(cuenta->Campo(0)) != 0;
    return r;
}

// Takes the turn first, then checks, then deletes, all in one transaction, so what the checks saw
// still holds when the rows go. `posterior` may be null; it is set to 0 at the start and receives
// a folio only when the result is EnOtroConcentrado.
FinCancelacionConcentrado CancelaConcentrado(const ContextoSesion& ctx, sql::Conexion& con, int32_t folio, const QString& textoFolio,
                                             int32_t* posterior)
{
    using Fin = FinCancelacionConcentrado;
    if (posterior) *posterior = 0;
    sql::Transaccion t(con);
    if (!t) return Fin::Falla;
    // A failed statement gives -1, which keeps it apart from a true count of 0; each caller tests
    // for negatives first, since here 0 may be a refusal or the go-ahead.
    const auto cuenta = [&](const QString& sentencia) -> long {
        const auto rs = con.Ejecuta(sentencia, {folio});
        return rs && !rs->EOF_() ? NuloALargo(rs->Campo(0)) : -1;
    };
    // Every way out before the commit passes through here. A failure keeps its errors across the
    // rollback; a refusal has none to keep and just rolls back.
    const auto termina = [&](Fin fin) {
        if (fin == Fin::Falla) DeshaceConcentrado(t);
        else t.Deshace();
        return fin;
    };
    // From here on no generation marks it and no other cancellation removes it.
    if (!BloqueaEleccionFolio(con, kTurnoConcentrados)) return termina(Fin::Falla);
    // The header as it is now: another workstation may have cancelled it since the folio was
    // checked, or taken it into a later concentrate, which would keep a source that no longer
    // exists.
    const auto cabecera = con.Ejecuta(
        QStringLiteral("SELECT COALESCE(SMSC_FolioConcentra, 0) FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"),
        {folio});
    if (!cabecera) return termina(Fin::Falla);
    if (cabecera->EOF_()) return termina(Fin::NoExiste);
    // If concentrate 120 was itself gathered into 135, `posterior` receives 135 and nothing is
    // deleted.
    if (const int32_t mayor = int32_t(NuloALargo(cabecera->Campo(0))); mayor != 0) {
        if (posterior) *posterior = mayor;
        return termina(Fin::EnOtroConcentrado);
    }
    const long fuentes = cuenta(QStringLiteral("SELECT COUNT(*) AS Total FROM COM_SolicMaterialC WHERE SMSC_FolioConcentra = ?"));
    if (fuentes < 0) return termina(Fin::Falla);
    // Without sources it is an ordinary request, and this check is what keeps the deletes below
    // from removing it.
    if (fuentes == 0) return termina(Fin::NoEsConcentrado);
    // Orders with status 'C' do not hold back the cancellation. The COALESCE makes an order
    // without status count: NULL <> 'C' is not true in SQL, and such an order would otherwise go
    // unnoticed.
    const long ordenes = cuenta(QStringLiteral(
        "SELECT COUNT(*) AS Total FROM COM_OrdenCOMPRA WHERE COALESCE(ORDC_EstatusC, '') <> 'C' AND SMSC_Consecutivo = ?"));
    if (ordenes < 0) return termina(Fin::Falla);
    if (ordenes > 0) return termina(Fin::ConOrdenes);
    const long cotizaciones = cuenta(QStringLiteral("SELECT COUNT(*) AS Total FROM COM_SolicCOTC WHERE SMSC_Consecutivo = ?"));
    if (cotizaciones < 0) return termina(Fin::Falla);
    if (cotizaciones > 0) return termina(Fin::ConCotizaciones);
    // The goal rows the request form writes when it saves the concentrate go with it: the
    // folio may be given again, and its next request must not find them.
    if (con.EjecutaCambio(QStringLiteral("DELETE FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ?"), {folio}) < 0 ||
        con.EjecutaCambio(QStringLiteral("DELETE FROM COM_SolicMaterialDxMetas WHERE SMSC_Consecutivo = ?"), {folio}) < 0)
        return termina(Fin::Falla);
    const int borradas = con.EjecutaCambio(QStringLiteral("DELETE FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"), {folio});
    if (borradas < 0) return termina(Fin::Falla);
    // The header was there a moment ago but no row was deleted; the rollback brings back the lines
    // and goal rows removed just before.
    if (borradas == 0) return termina(Fin::NoExiste);
    // Clears the two values the generation set on each source, so that they no longer point to a
    // folio that is gone. It must come in the same transaction as the delete.
    if (con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Concentrado = 0, SMSC_FolioConcentra = 0, ") +
                              SumaVersion() + QStringLiteral(" WHERE SMSC_FolioConcentra = ?"),
                          {folio}) < 0)
        return termina(Fin::Falla);
    if (!t.Confirma()) return Fin::Falla;
    RecordTrace(con, ctx.usuario, modulo_bitacora::kConcentradoSolicitudes, accion_bitacora::kCancelacion,
                QStringLiteral("Cancelación Concentrado Solicitudes No.: ") + textoFolio);
    return Fin::Cancelado;
}

// Prints the window's rows before anything is stored, so it needs no connection. An empty list
// still gives a page with the headings and a total of 0.
bool ImprimeListadoConcentrado(const std::vector<ProductoConcentrado>& productos)
{
    const QString numero = QStringLiteral("###,##0.000");
    // The widths must agree with the headings below: 12 + 49 + 1 + 13 + 1 make the 76 blanks
    // before the quantities heading, and four numbers of 11 with three gaps of 2 add 50, which
    // gives the 126 dashes of the rule. Changing one field means redoing all of them.
    const QString plantilla = kCinco + impresion::CampoTexto(12) + impresion::CampoTexto(49) + QLatin1Char(' ') +
                              impresion::CampoTexto(13) + QLatin1Char(' ') + numero + QStringLiteral("  ") + numero +
                              QStringLiteral("  ") + numero + QStringLiteral("  ") + numero;
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(QStringLiteral("PRODUCTOS DEL CONCENTRADO A GENERAR"));
    gImpresora.AgregaEncabezado(kCinco + QString(76, QLatin1Char(' ')) +
                                QStringLiteral("- - - - - -   C  A  N  T  I  D  A  D   - - - - - -"));
    gImpresora.AgregaEncabezado(
        kCinco + QStringLiteral("Codigo      D e s c r i p c i ó n                             Unidad        Solicitados   "
                                "Existencia   Diferencia        Pedir"));
    gImpresora.AgregaEncabezado(kCinco + QString(126, QLatin1Char('-')));
    int impresos = 0;
    for (const ProductoConcentrado& p : productos) {
        gImpresora.ImprimeFormato(plantilla, p.codigo, p.descripcion, p.unidad, p.solicitados, p.existencia,
                                  p.diferencia, p.pedir);
        ++impresos;
    }
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    gImpresora.ImprimeLinea(QString(15, QLatin1Char(' ')) + QStringLiteral("TOTAL DE REGISTROS: %1").arg(impresos));
    gImpresora.SaltoPagina();
    return gImpresora.TerminaDocumento();
}

// Prints a stored concentrate from the database, comparing what its sources requested with what it
// orders now, so changes made to its lines after the generation show up.
FinImpresionConcentrado ImprimeConcentrado(const ConexionRef& con, int32_t folio)
{
    // What the sources asked and what the concentrate orders, each summed per product, matched
    // by product code.
    const QString sentencia = QStringLiteral(
        "SELECT S.PRD_Codigo, S.PRD_Descripcion, S.UNI_Descripcion, S.Solicitado, COALESCE(Q.Pedido, 0) AS Pedido "
        "FROM (SELECT D.PRD_Codigo, P.PRD_Descripcion, U.UNI_Descripcion, SUM(D.SMSD_Cantidad) AS Solicitado "
        "FROM COM_SolicMaterialD D INNER JOIN COM_SolicMaterialC C ON D.SMSC_Consecutivo = C.SMSC_Consecutivo "
        "INNER JOIN GEN_Producto P ON D.PRD_Codigo = P.PRD_Codigo INNER JOIN GEN_Unidad U ON P.PRD_UnidadCompra = U.UNI_Clave "
        "WHERE C.SMSC_FolioConcentra = ? GROUP BY D.PRD_Codigo, P.PRD_Descripcion, U.UNI_Descripcion) S "
        "LEFT JOIN (SELECT D.PRD_Codigo, SUM(D.SMSD_Cantidad) AS Pedido FROM COM_SolicMaterialD D "
        "INNER JOIN GEN_Producto P ON D.PRD_Codigo = P.PRD_Codigo INNER JOIN GEN_Unidad U ON P.PRD_UnidadCompra = U.UNI_Clave "
        "WHERE D.SMSC_Consecutivo = ? GROUP BY D.PRD_Codigo) Q ON S.PRD_Codigo = Q.PRD_Codigo "
        "ORDER BY S.PRD_Codigo");
    // The folio is bound twice: first as the concentrate the sources point to, then as the request
    // whose own lines are summed. The products come from the sources, so one that was requested
    // but not ordered prints with 0, and one added only to the concentrate does not appear.
    const RecordsetRef rs = EjecutaSP(con, false, sentencia, {folio, folio});
    if (!rs) return FinImpresionConcentrado::Falla;
    // Checked before the document is begun, so a folio without sources leaves no empty print.
    if (rs->EOF_()) return FinImpresionConcentrado::SinDatos;

    const QString numero = QStringLiteral("###,##0.000");
    // Here 12 + 73 + 1 + 13 + 1 make 100 columns, and two numbers of 11 with a gap of 4 complete
    // the 126 of the rule.
    const QString plantilla = kCinco + impresion::CampoTexto(12) + impresion::CampoTexto(73) + QLatin1Char(' ') +
                              impresion::CampoTexto(13) + QLatin1Char(' ') + numero + QStringLiteral("    ") + numero;
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(QStringLiteral("PRODUCTOS DEL CONCENTRADO A GENERAR"));
    gImpresora.AgregaEncabezado(kCinco + QString(99, QLatin1Char(' ')) + QStringLiteral("----- C A N T I D A D -----"));
    gImpresora.AgregaEncabezado(
        kCinco + QStringLiteral("Codigo      D e s c r i p c i ó n                                                     "
                                "Unidad        Solicitados          Pedir"));
    gImpresora.AgregaEncabezado(kCinco + QString(126, QLatin1Char('-')));
    int impresos = 0;
    for (; !rs->EOF_(); rs->MoveNext()) {
        gImpresora.ImprimeFormato(plantilla, NuloATexto(rs->Campo(QStringLiteral("PRD_Codigo"))).trimmed(),
                                  NuloATexto(rs->Campo(QStringLiteral("PRD_Descripcion"))).trimmed(),
                                  NuloATexto(rs->Campo(QStringLiteral("UNI_Descripcion"))).trimmed(),
                                  CantidadSumada(rs->Campo(QStringLiteral("Solicitado"))),
                                  CantidadSumada(rs->Campo(QStringLiteral("Pedido"))));
        ++impresos;
    }
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    gImpresora.ImprimeLinea(QString(15, QLatin1Char(' ')) + QStringLiteral("TOTAL DE REGISTROS: %1").arg(impresos));
    gImpresora.SaltoPagina();
    return gImpresora.TerminaDocumento() ? FinImpresionConcentrado::Impreso : FinImpresionConcentrado::Falla;
}

}  // namespace provexa::solicitudes
