/*
 * Runs the reorder procedures over one connection and keeps in memory the state the forms show.
 * Generar commits a proposal and then reads it back into the list, RegistroGenerado follows each
 * stored request, and Cierra ends the cycle; two flags tell the later calls which cleanup is due.
 * For a single pre-request, Solicitud loads the rows, MarcaGenerar changes ticks in memory only
 * and Procesar sends them. The report functions hold no state: a kind number selects procedure,
 * columns and print layout, so the cell order set on reading must match both grid and printout.
 */
#include "requests/reorden.h"

#include <QDateTime>

#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"
#include "requests/procedimientos_reorden.h"

namespace provexa::solicitudes {

namespace {

// Run-time errors of a broken connection after which a step of "Procesar" is repeated on a new
// one.
constexpr long kErrorConexionRota = -2147467259;       // 0x80004005
constexpr long kErrorTransaccionRota = -2147168227;    // 0x8004D01D

// A null or unreadable date gives an empty text, so the cell stays blank.
QString TextoFecha(const QVariant& v, bool conHora)
{
    const QDateTime dt = v.toDateTime();
    if (!dt.isValid()) return {};
    return dt.toString(conHora ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : QStringLiteral("dd/MM/yyyy"));
}

QString TextoCantidad(const QVariant& v) { return TextoNumero(LeeMoneda(v).ADoble()); }

}  // namespace

// --- Proposal ---

GeneracionReorden::GeneracionReorden(ConexionRef con) : con_(std::move(con)) {}

// `rs` is assigned on failure too, where it becomes null; callers may use it only after a true
// result.
bool GeneracionReorden::Ejecuta(const QString& procedimiento, const QVariantList& valores, RecordsetRef* rs)
{
    RecordsetRef r = sql::EjecutaProcedimiento(*con_, procedimiento, valores);
    if (rs) *rs = r;
    return r != nullptr;
}

void GeneracionReorden::Falla(sql::Transaccion* abierta)
{
    // The errors are taken before the rollback can replace them.
    const QList<sql::ErrorBD> errores = con_->Errors();
    // Copied before the rollback for the same reason as the error list. Both are put back after
    // the connection's list is cleared, so ManejaErrorBD reports the step that failed and not
    // whatever the rollback left behind.
    const sql::ErrorEjecucion err = sql::Err();
    if (abierta) abierta->Deshace();
    con_->LimpiaErrores();
    for (const sql::ErrorBD& e : errores) con_->RegistraError(e.nativo, e.descripcion, err.Number);
    sql::Err() = err;
    ManejaErrorBD(con_);
}

// Works in two stages: one transaction closes the previous proposal and computes the new one, then
// the committed result is read into `filas`. A failure in the first stage rolls everything back;
// one in the second leaves the new proposal in the database.
GeneracionReorden::Resultado GeneracionReorden::Generar(const ContextoSesion& ctx, int32_t almacen)
{
    namespace t = textos::reorden;
    if (almacen == 0) {
        Mensaje(t::kDebeAlmacen, Icono::Informacion);
        return Resultado::SinAlmacen;
    }
    // Asked before anything starts: No leaves the list, the marks and the database untouched.
    const bool regenera = generada;
    if (regenera && Pregunta(t::kRegenerar, {}, Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
        return Resultado::Cancelado;
    sql::Transaccion tr(*con_);
    if (!tr) {
        Falla();
        return Resultado::Fallo;
    }
    // The products left out of the old proposal are recorded before the next step drops its work
    // rows. Both steps share the transaction with the new computation, so the old proposal is not
    // lost if that fails.
    if (regenera && !Ejecuta(QStringLiteral("PSR_InsertaProdNoGeneradosGSR"), {})) {
        Falla(&tr);
        return Resultado::Fallo;
    }
    if (listaCargada && !Ejecuta(QStringLiteral("PSR_EliminaTemporalesGSR"), {})) {
        Falla(&tr);
        return Resultado::Fallo;
    }
    filas.clear();
    if (!Ejecuta(QStringLiteral("PSR_ProcesoGSR"), {almacen, ctx.claveEmpresa}) || !tr.Confirma()) {
        Falla(&tr);
        return Resultado::Fallo;
    }
    // The flags change only after Confirma. After a rollback they still describe the work rows
    // that remain in the database, and a later Generar or Cierra does the right cleanup.
    if (regenera) generada = false;
    listaCargada = true;
    RecordsetRef rs;
    // The transaction is already confirmed, so a failure here has nothing to roll back.
    // `listaCargada` stays true and Cierra will still drop the work rows.
    if (!Ejecuta(QStringLiteral("PSR_ObtenerListaPreSolicitudes"), {}, &rs)) {
        Falla();
        return Resultado::Fallo;
    }
    for (; !rs->EOF_(); rs->MoveNext())
        filas.push_back({NuloALargo(rs->Campo(0)), NuloATexto(rs->Campo(1)).trimmed(), NuloATexto(rs->Campo(2)).trimmed(),
                         NuloABooleano(rs->Campo(3))});
    if (filas.empty()) {
        // Tells why the list is empty: a count of 3 shows the message about 3 products without a
        // sufficient maximum, 0 shows the plain one. If the count itself fails, the error is
        // reported first and the plain message follows.
        const std::optional<long> sinMaximo = ProductosReordenSinMaximo(*con_, ctx.claveEmpresa, almacen);
        if (!sinMaximo) ManejaErrorBD(con_);
        Mensaje(sinMaximo.value_or(0) > 0 ? t::ReordenSinMaximo(*sinMaximo) : t::kSinPropuesta, Icono::Informacion);
        return Resultado::SinPropuesta;
    }
    return Resultado::ConPropuesta;
}

// Calls the procedure that ProductosPreSolicitud::Solicitud also uses, with one more argument, and
// hands the recordset over unread for the caller to walk.
RecordsetRef GeneracionReorden::ProductosASolicitar(int32_t solAuto)
{
    RecordsetRef rs;
    if (!Ejecuta(QStringLiteral("PSR_ObtenerListaProductos_PreSolicitud"), {solAuto, 1}, &rs)) {
        Falla();
        return nullptr;
    }
    return rs;
}

// The history entry and the removal of the taken products commit together, so a product cannot be
// recorded as requested and still remain in the pre-request.
bool GeneracionReorden::RegistroGenerado(int32_t solAuto, int32_t folio)
{
    sql::Transaccion tr(*con_);
    if (!tr) {
        Falla();
        return false;
    }
    RecordsetRef resto;
    // The warehouse the proposal was computed for is recorded with the request.
    if (!Ejecuta(QStringLiteral("PSR_InsertaProdGeneradosGSR"), {solAuto, folio, 0}) ||
        !Ejecuta(QStringLiteral("PSR_RemueveSR"), {solAuto}, &resto) || !tr.Confirma()) {
        Falla(&tr);
        return false;
    }
    generada = true;
    // PSR_RemueveSR returns what is left of the pre-request. With rows left it stays listed; with
    // none its row goes, and an index of -1 means it was not listed anyway.
    if (resto->Vacio()) {
        const int fila = Fila(solAuto);
        if (fila >= 0) filas.erase(filas.begin() + fila);
    }
    return true;
}

// Does nothing unless a proposal was computed. The discarded products are recorded before the work
// rows are dropped, in one transaction, and the flags are cleared only once it is confirmed; a
// second call then returns at once.
void GeneracionReorden::Cierra(int32_t almacen)
{
    if (!listaCargada) return;
    sql::Transaccion tr(*con_);
    if (!tr || (generada && !Ejecuta(QStringLiteral("PSR_InsertaProdNoGeneradosGSR"), {almacen})) ||
        !Ejecuta(QStringLiteral("PSR_EliminaTemporalesGSR"), {}) || !tr.Confirma()) {
        Falla(&tr);
        return;
    }
    listaCargada = false;
    generada = false;
    filas.clear();
}

int GeneracionReorden::Fila(int32_t solAuto) const
{
    for (size_t i = 0; i < filas.size(); ++i)
        if (filas[i].solAuto == solAuto) return int(i);
    return -1;
}

// --- Products of a pre-request ---

ProductosPreSolicitud::ProductosPreSolicitud(ConexionRef con) : con_(std::move(con)) {}

// The number and the empty list are set before the query, so after a failure the rows of the
// previous pre-request are no longer shown under the new number.
bool ProductosPreSolicitud::Solicitud(int32_t lnSol)
{
    solAuto = lnSol;
    filas.clear();
    const RecordsetRef rs = sql::EjecutaProcedimiento(*con_, QStringLiteral("PSR_ObtenerListaProductos_PreSolicitud"),
                                                      {lnSol});
    if (!rs) {
        ManejaErrorBD(con_);
        return false;
    }
    for (; !rs->EOF_(); rs->MoveNext()) {
        // Fields are read by position, so this order must follow the procedure's result; the tick
        // comes before the existence.
        ProductoReorden p;
        p.codigo = NuloATexto(rs->Campo(0)).trimmed();
        p.descripcion = NuloATexto(rs->Campo(1)).trimmed();
        p.unidad = NuloATexto(rs->Campo(2)).trimmed();
        p.cantidad = LeeMoneda(rs->Campo(3));
        p.reorden = LeeMoneda(rs->Campo(4));
        p.minimo = LeeMoneda(rs->Campo(5));
        p.maximo = LeeMoneda(rs->Campo(6));
        p.generar = NuloABooleano(rs->Campo(7));
        p.existencia = LeeMoneda(rs->Campo(8));
        filas.push_back(p);
    }
    return true;
}

void ProductosPreSolicitud::MarcaGenerar(int fila, bool generar)
{
    // Setting a tick to the value it already has does not count as an edit, so PuedeCerrar does
    // not ask about it. Ticking and unticking a row does count.
    if (fila < 0 || fila >= int(filas.size()) || filas[size_t(fila)].generar == generar) return;
    filas[size_t(fila)].generar = generar;
    editado = true;
}

// Sends the rows one by one without a transaction around them: when a row fails, those before it
// have already been sent, and calling again starts from the first row.
bool ProductosPreSolicitud::Procesar()
{
    for (const ProductoReorden& p : filas) {
        for (int repeticion = 0;; ++repeticion) {
            if (sql::EjecutaProcedimiento(*con_, QStringLiteral("PSR_GenerarProd"),
                                          {p.codigo.trimmed(), p.generar ? 1 : 0}))
                break;
            // With kRepeticiones at 3, a row gets at most four attempts: counts 0, 1 and 2 may
            // reconnect and repeat, count 3 falls through to the report. The count starts anew for
            // each row. Reabre runs only for the two broken-connection numbers, and if it fails
            // the error is reported at once.
            const long numero = sql::Err().Number;
            // The proposal's rows belong to the session, not to the server's connection: they
            // are still there after reconnecting.
            if ((numero == kErrorConexionRota || numero == kErrorTransaccionRota) && repeticion < kRepeticiones &&
                con_->Reabre())
                continue;
            // An error that left nothing in the connection's list is shown by its number and
            // description instead.
            if (!con_->Errors().isEmpty()) {
                ManejaErrorBD(con_);
            } else {
                Mensaje(textos::reorden::kErrorNumero.arg(numero).arg(sql::Err().Description), Icono::Critico,
                        textos::reorden::kTituloListaProductos);
            }
            return false;
        }
    }
    // Reached only when every row was sent; from then on PuedeCerrar lets the form close without
    // asking.
    procesado = true;
    return true;
}

bool ProductosPreSolicitud::PuedeCerrar() const
{
    if (!editado || procesado) return true;
    // Both No and Cancel keep the form open.
    return Pregunta(textos::reorden::kCerrarSinProcesar, {}, Botones::SiNoCancelar, Icono::Pregunta) == Respuesta::Si;
}

// --- History report ---

QString TituloVentanaReporteReorden(int tipo)
{
    switch (tipo) {
    case reporte_reorden::kSolicitudes: return QStringLiteral("SOLICITUDES GENERADAS AUTOMÁTICAMENTE");
    case reporte_reorden::kProductos: return QStringLiteral("PRODUCTOS GENERADOS AUTOMÁTICAMENTE");
    default: return QStringLiteral("PRODUCTOS NO GENERADOS");
    }
}

QString MarcoReporteReorden(int tipo)
{
    return tipo == reporte_reorden::kSolicitudes ? QStringLiteral("SOLICITUDES") : QStringLiteral("PRODUCTOS");
}

// The order here must match the cells LeeReporteReorden builds for the same kind. The request
// number of a product is a hidden column, but it still takes its place before the date, which
// makes five columns for that kind and four for discarded products.
std::vector<ColumnaReporteReorden> ColumnasReporteReorden(int tipo)
{
    std::vector<ColumnaReporteReorden> c;
    if (tipo == reporte_reorden::kSolicitudes) {
        c = {{QStringLiteral("Consecutivo"), 1, 960},
             {QStringLiteral("Creado"), 2, 1005},
             {QStringLiteral("Generada En"), 2, 2770},
             {QStringLiteral("Productos"), 1, 1005}};
    } else {
        c = {{QStringLiteral("Código"), 0, 1005}, {QStringLiteral("Descripción"), 0, 3795}, {QStringLiteral("Cantidad"), 1, 900}};
        if (tipo == reporte_reorden::kProductos) c.push_back({QStringLiteral("Solicitud"), 1, 0, true});
    }
    c.push_back({QStringLiteral("Fecha"), 2, 2000});
    return c;
}

std::optional<std::vector<QStringList>> LeeReporteReorden(const ConexionRef& con, int tipo, int32_t almacen)
{
    static const char* const procedimientos[] = {"PSR_ReporteSR", "PSR_ReporteProdSR", "PSR_ReporteProdDescartados"};
    // Keeps the index inside the three procedures: 5 reads as 2 and -1 as 0.
    const int k = std::clamp(tipo, 0, 2);
    const RecordsetRef rs = sql::EjecutaProcedimiento(*con, QString::fromLatin1(procedimientos[k]), {almacen});
    if (!rs) {
        ManejaErrorBD(con);
        return std::nullopt;
    }
    std::vector<QStringList> filas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        QStringList f;
        if (k == reporte_reorden::kSolicitudes) {
            f << QString::number(NuloALargo(rs->Campo(0))) << TextoFecha(rs->Campo(1), false)
              << NuloATexto(rs->Campo(2)).trimmed() << QString::number(NuloALargo(rs->Campo(3)))
              << TextoFecha(rs->Campo(4), true);
        } else {
            f << NuloATexto(rs->Campo(0)).trimmed() << NuloATexto(rs->Campo(1)).trimmed() << TextoCantidad(rs->Campo(2));
            if (k == reporte_reorden::kProductos) f << QString::number(NuloALargo(rs->Campo(3)));
            // The date follows the request number when there is one, so it is field 4 for
            // generated products and field 3 for discarded ones.
            f << TextoFecha(rs->Campo(k == reporte_reorden::kProductos ? 4 : 3), true);
        }
        filas.push_back(f);
    }
    return filas;
}

// Prints the texts already read for the grid, without going back to the database for the rows.
// Titles, headings, rule lengths and templates are parallel arrays under one index, so a new kind
// needs an entry in each.
bool ImprimeReporteReorden(int tipo, const std::vector<QStringList>& filas)
{
    // Title, heading, length of the rule and template of each kind; each printed line begins
    // with 22 blanks.
    static const QString kTitulos[] = {QStringLiteral("Solicitudes Generadas Automáticamente"),
                                       QStringLiteral("Solicitudes Generadas Automáticamente - Lista de Productos "),
                                       QStringLiteral("Lista de Productos con existencia menor al punto de Reorden, que no se incluyeron en ninguna Solicitud de Material")};
    static const QString kEncabezados[] = {QStringLiteral("Consecutivo   Fecha           Generada En                       Productos"),
                                           QStringLiteral("Codigo                     Descripción                                              Cantidad    Solicitud"),
                                           QStringLiteral("Codigo                     Descripción                                            Cantidad")};
    static const int kRayas[] = {73, 101, 88};
    static const QString kPlantillas[] = {QStringLiteral("     ######   \\             \\ \\                               \\ #########"),
                                          QStringLiteral("\\                        \\ \\                                                  \\   ##########       ######"),
                                          QStringLiteral("\\                        \\ \\                                                  \\ ##########")};
    const int k = std::clamp(tipo, 0, 2);
    const QString margen(22, QLatin1Char(' '));
    impresion::Impresora& imp = gImpresora;
    imp.ConfiguraPagina(-1, -1, -1, 0);
    imp.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    imp.IniciaDocumento();
    imp.Titulo(kTitulos[k]);
    imp.AgregaEncabezado(margen + kEncabezados[k]);
    imp.AgregaEncabezado(margen + QString(kRayas[k], QLatin1Char('-')));
    for (const QStringList& f : filas) {
        // A missing cell counts as empty text. Numeric cells are turned back into numbers because
        // the # fields of a template take a number, not a text.
        auto texto = [&](int i) { return i < f.size() ? f[i].trimmed() : QString(); };
        auto numero = [&](int i) { return QVariant(Val(texto(i))); };
        // The "Fecha" column is never printed.
        if (k == reporte_reorden::kSolicitudes)
            imp.ImprimeFormato(margen + kPlantillas[k], {numero(0), texto(1), texto(2), numero(3)});
        else if (k == reporte_reorden::kProductos)
            imp.ImprimeFormato(margen + kPlantillas[k], {texto(0), texto(1), numero(2), numero(3)});
        else
            imp.ImprimeFormato(margen + kPlantillas[k], {texto(0), texto(1), numero(2)});
    }
    imp.ImprimeLinea(QStringLiteral(" "));
    // Printed even for an empty list, which gives a document with its headings and a total of 0.
    imp.ImprimeLinea(margen + QStringLiteral("TOTAL DE REGISTROS: ") + QString::number(filas.size()));
    imp.SaltoPagina();
    return imp.TerminaDocumento();
}

}  // namespace provexa::solicitudes
