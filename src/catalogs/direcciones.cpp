/*
 * Reads and writes directorates, their departments and their sub-directorates, and adjusts typed
 * department keys. A directorate and its departments share GEN_DirecDepa: the row with
 * DYD_ClaveDepa 0 is the directorate itself, the others are its departments. Writes are handed as
 * a lambda to EnTransaccion, which commits them or reports the failure and may run them again
 * after a reconnection. Reads on the main connection go through Consulta, whose flag separates a
 * failed read from an empty one; account and cost centre names come from the accounting
 * connection. Captures belong to the caller, and a successful save clears their nueva flag.
 */
#include "catalogs/direcciones.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "accountinglink/consulta_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/transaccion.h"

namespace provexa {

namespace {

// The failure handler's side of one attempt, once it is rolled back: reports through the
// central handler (which leaves a reference conflict to the caller) and tells whether the user
// asked to reconnect and try again, after reopening the connection.
bool ReportaFalla(const sql::ConexionRef& con, long& nativo)
{
    // Both the error list and Err are copied before the list is emptied, because the errors are
    // registered again one by one, this time with the run's own error number beside each native
    // one.
    const QList<sql::ErrorBD> errores = con ? con->Errors() : QList<sql::ErrorBD>{};
    const sql::ErrorEjecucion err = sql::Err();
    if (con) {
        con->LimpiaErrores();
        for (const sql::ErrorBD& e : errores) con->RegistraError(e.nativo, e.descripcion, err.Number);
    }
    // Put back after the list is rebuilt, so that whoever reads Err next finds the failure of the
    // attempt; GrabaDireccion quotes it when the transaction never began.
    sql::Err() = err;
    bool reintentar = false;
    // Cleared first, so a caller never sees the native number of an earlier attempt.
    nativo = 0;
    ManejaErrorBD(con, reintentar, nativo);
    // The connection is reopened only when the user asked for a retry; if it can't be, the answer
    // is false and the attempt counts as the last.
    return reintentar && con && con->Reabre();
}

// Runs `cuerpo` in a transaction of `con`. On failure everything is rolled back
// and reported; a lost connection is tried again while the user asks for it. `antes` is set
// when the failure came before the transaction began.
bool EnTransaccion(const sql::ConexionRef& con, const std::function<bool()>& cuerpo, long& nativo, bool* antes = nullptr)
{
    // With a limit of N retries `cuerpo` runs at most N + 1 times, so it must be repeatable: it
    // may not change the capture it reads, or the second run would write something else.
    for (int intento = 0;; ++intento) {
        sql::Err().Clear();
        bool empezada = false;
        if (con) {
            con->LimpiaErrores();
            // Lives only in this block: a failed attempt leaves the block, and so ends its
            // transaction, before ReportaFalla shows messages or reopens the connection.
            sql::Transaccion t(*con);
            empezada = t.Abierta();
            if (empezada && cuerpo() && t.Confirma()) return true;
        } else {
            // A missing connection takes the same reporting path as a database error, but is never
            // retried, as ReportaFalla answers false without a connection.
            sql::Err().Raise(3709, QStringLiteral("La conexión no puede usarse para esta operación."));
        }
        // Rewritten on each attempt, so it describes the last one.
        if (antes) *antes = !empezada;
        // The report comes before the limit is tested, so the failure that uses up the last retry
        // is told too.
        if (!ReportaFalla(con, nativo) || intento >= kMaxReintentos) return false;
    }
}

// A read on `con`, with the central handler and its reconnection.
sql::RecordsetRef Consulta(const sql::ConexionRef& con, const QString& texto, const QVariantList& valores, bool& ok)
{
    // The recordset is null exactly when `ok` ends up false; callers must test `ok` before they
    // touch the result.
    ok = true;
    if (auto rs = EjecutaSP(con, false, texto, valores)) return rs;
    ok = false;
    return nullptr;
}

// Speaks only for a reference conflict, and needs the error list that ReportaFalla put back on the
// connection. Any other number passes in silence here, being the central handler's to tell.
void MuestraReferencia(const sql::ConexionRef& con, long nativo)
{
    // The central handler leaves a reference conflict unspoken.
    if (nativo == sql::nativo::kConflictoReferencia && con && !con->Errors().isEmpty())
        Mensaje(QStringLiteral("Error número: %1, %2")
                    .arg(nativo)
                    .arg(con->Errors().constFirst().descripcion),
                Icono::Critico, textos::kTituloAccesoBD);
}

// What the directorate window refuses before it saves, refused for every caller of the save
// with its message and title: the directorate's name and holder (when its row is written) and,
// of each department row that is written, its name and its holder (a key listed twice is the
// table's to refuse). Empty when the capture may be saved.
std::pair<QString, QString> RechazoDireccionCaptura(const DireccionCaptura& d)
{
    const QString error = QStringLiteral("ERROR");
    // Blanks at the ends don't count: " AB " measures 2 and is refused, "ABC" passes.
    const auto corto = [](const QString& t) { return t.trimmed().size() < 3; };
    // With no department rows the save removes the directorate, so its name and holder aren't
    // asked for.
    if ((d.nueva || d.modificada) && d.cuenta >= 1) {
        if (corto(d.nombre)) return {QStringLiteral("Debe de especificar el NOMBRE DE LA DIRECCION, Verifique..."), error};
        if (corto(d.titular)) return {QStringLiteral("Debe de especificar el NOMBRE DEL TITULAR, Verifique..."), error};
    }
    // The count and the vector may disagree; the smaller rules, so a count of 5 over 3 rows looks
    // at 3 and never indexes past the end.
    const int filas = std::min<int>(d.cuenta, int(d.filas.size()));
    for (int i = 0; i < filas; ++i) {
        const DepartamentoCaptura& f = d.filas[size_t(i)];
        const long depa = TextoALargo(f.clave);
        // The rows the save leaves out (no key, no name) are not looked at.
        if (depa <= 0 || f.nombre.trimmed().isEmpty()) continue;
        // An empty name was skipped above, so this catches names of one or two characters, such as
        // "TI".
        if (corto(f.nombre)) return {QStringLiteral("Debe de dar el nombre del CENTRO DE COSTO, Verifique..."), error};
        if (corto(f.titular))
            return {QStringLiteral("Debe de dar el nombre del RESPONSABLE del CENTRO DE COSTO, Verifique..."), error};
    }
    return {};
}

}  // namespace

// Saves the whole capture as one unit: the directorate's row is inserted or updated if needed,
// then all its departments are deleted and written again from the capture. A capture with no
// department rows deletes the directorate.
bool GrabaDireccion(const sql::ConexionRef& con, DireccionCaptura& d)
{
    if (const auto [mensaje, titulo] = RechazoDireccionCaptura(d); !mensaje.isEmpty()) {
        Mensaje(mensaje, Icono::Critico, titulo);
        return false;
    }
    const qlonglong clave = TextoALargo(d.clave);
    const QVariantList llave = {clave};
    // May run again after a reconnection. It only reads `d`, and nueva is cleared after the
    // commit, so a repeated run still chooses the INSERT.
    auto cuerpo = [&]() -> bool {
        // Documents name departments: their references are checked once all rows are back.
        if (!HabilitaRelacion(con, QStringLiteral("GEN_DirecDepa"), false)) return false;
        // The order matches the placeholders of both statements: the key goes before these three
        // for the INSERT, and once more after them for the WHERE of the UPDATE.
        const QVariantList direccion = {d.nombre, d.titular, qlonglong(TextoALargo(d.cuentaMayor))};
        if (d.nueva) {
            if (con->EjecutaCambio(
                    QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD, "
                                   "DYD_TitularDD, DYD_CuentaMayor) VALUES (?, 0, ?, ?, ?)"),
                    llave + direccion) < 0)
                return false;
        } else if (d.modificada) {
            if (con->EjecutaCambio(
                    QStringLiteral("UPDATE GEN_DirecDepa SET DYD_ClaveDire = ?, DYD_ClaveDepa = 0, DYD_NombreDD = ?, "
                                   "DYD_TitularDD = ?, DYD_CuentaMayor = ? WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = 0"),
                    llave + direccion + llave) < 0)
                return false;
        }
        // Clearing them all first is what makes a department taken out of the capture disappear
        // from the table. The test on 0 spares the directorate's row. Only a negative result is a
        // failure, so having nothing to delete is fine.
        if (con->EjecutaCambio(
                QStringLiteral("DELETE FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa <> 0"), llave) < 0)
            return false;
        if (d.cuenta < 1 &&
            con->EjecutaCambio(
                QStringLiteral("DELETE FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = 0"), llave) < 0)
            return false;
        const int filas = std::min<int>(d.cuenta, int(d.filas.size()));
        for (int i = 0; i < filas; ++i) {
            const DepartamentoCaptura& f = d.filas[size_t(i)];
            const long depa = TextoALargo(f.clave);
            // Must stay the same filter as in RechazoDireccionCaptura, or a row could be written
            // unchecked. It also keeps key 0 for the directorate's own row.
            if (depa <= 0 || f.nombre.trimmed().isEmpty()) continue;
            if (con->EjecutaCambio(
                    QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD, "
                                   "DYD_TitularDD, DYD_Funcion) VALUES (?, ?, ?, ?, ?)"),
                    {clave, qlonglong(depa), f.nombre, f.titular, qlonglong(TextoALargo(f.funcion))}) < 0)
                return false;
        }
        // The last step inside the transaction: if the relation can't be enabled again, the false
        // answer undoes every row written above.
        return HabilitaRelacion(con, QStringLiteral("GEN_DirecDepa"), true);
    };
    long nativo = 0;
    bool antes = false;
    if (EnTransaccion(con, cuerpo, nativo, &antes)) {
        d.nueva = false;
        Aviso(d.cuenta < 1 ? textos_direcciones::kDireccionBorrada.arg(clave)
                           : textos_direcciones::kDireccionGuardada.arg(clave).arg(std::min<int>(d.cuenta, int(d.filas.size()))));
        return true;
    }
    // When no transaction could be opened the error itself is shown; after that point the user
    // gets the general save message, on top of what the central handler said.
    if (antes)
        Mensaje(QStringLiteral("Error número: %1: %2").arg(sql::Err().Number).arg(sql::Err().Description),
                Icono::Informacion, textos_direcciones::kTituloDirecciones);
    else
        Mensaje(textos_direcciones::kFallaGuardado, Icono::Critico, QStringLiteral("ERROR"));
    return false;
}

// An empty answer with `ok` true means there is no such directorate; with `ok` false, the read
// failed.
std::optional<DireccionLeida> LeeDireccion(const sql::ConexionRef& con, long clave, bool& ok)
{
    const auto rs = Consulta(con,
        QStringLiteral("SELECT * FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = 0"), {qlonglong(clave)},
        ok);
    // The order of the tests matters: after a failed read `rs` is null.
    if (!ok || rs->EOF_()) return std::nullopt;
    DireccionLeida d;
    d.nombre = NuloATexto(rs->Campo(QStringLiteral("DYD_NombreDD")));
    d.titular = NuloATexto(rs->Campo(QStringLiteral("DYD_TitularDD")));
    d.cuentaMayor = NuloALargo(rs->Campo(QStringLiteral("DYD_CuentaMayor")));
    const auto deptos = Consulta(con, QStringLiteral("SELECT * FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND "
                                                "DYD_ClaveDepa <> 0 ORDER BY DYD_ClaveDepa"),
                                 {qlonglong(clave)}, ok);
    // If the departments can't be read the directorate is dropped too: a half-read one, saved
    // again, would lose its departments, since the save rewrites them all.
    if (!ok) return std::nullopt;
    for (; !deptos->EOF_(); deptos->MoveNext())
        d.departamentos.push_back({TextoValor(deptos->Campo(QStringLiteral("DYD_ClaveDepa"))),
                                   NuloATexto(deptos->Campo(QStringLiteral("DYD_NombreDD"))),
                                   NuloATexto(deptos->Campo(QStringLiteral("DYD_TitularDD"))),
                                   TextoValor(deptos->Campo(QStringLiteral("DYD_Funcion")))});
    return d;
}

// The caller can't tell a missing department from a failed read, as `ok` stays inside. A claveDepa
// of 0 would match the directorate's own row.
std::optional<DepartamentoCaptura> LeeDepartamento(const sql::ConexionRef& con, long claveDire, long claveDepa)
{
    bool ok = false;
    const auto rs = Consulta(con, QStringLiteral("SELECT * FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = ?"),
                             {qlonglong(claveDire), qlonglong(claveDepa)}, ok);
    if (!ok || rs->EOF_()) return std::nullopt;
    return DepartamentoCaptura{TextoValor(rs->Campo(QStringLiteral("DYD_ClaveDepa"))),
                               NuloATexto(rs->Campo(QStringLiteral("DYD_NombreDD"))),
                               NuloATexto(rs->Campo(QStringLiteral("DYD_TitularDD"))),
                               TextoValor(rs->Campo(QStringLiteral("DYD_Funcion")))};
}

// Finds the key to move to from `clave`, which need not exist itself. With keys 1, 3 and 7,
// Anterior from 3 gives 1 and Siguiente from 5 gives 7. The strict comparisons also step over the
// department rows, which repeat their directorate's key.
std::optional<long> ClaveDireccionVecina(const sql::ConexionRef& con, MovimientoDireccion m, long clave)
{
    QString texto;
    QVariantList valores;
    switch (m) {
    case MovimientoDireccion::Inicio:
        texto = QStringLiteral("SELECT DYD_ClaveDire FROM GEN_DirecDepa WHERE DYD_ClaveDire <> 0 "
                               "ORDER BY DYD_ClaveDire ASC LIMIT 1");
        break;
    case MovimientoDireccion::Anterior:
        texto = QStringLiteral("SELECT DYD_ClaveDire FROM GEN_DirecDepa WHERE DYD_ClaveDire < ? AND DYD_ClaveDire <> 0 "
                               "ORDER BY DYD_ClaveDire DESC LIMIT 1");
        valores = {qlonglong(clave)};
        break;
    case MovimientoDireccion::Siguiente:
        texto = QStringLiteral("SELECT DYD_ClaveDire FROM GEN_DirecDepa WHERE DYD_ClaveDire > ? AND DYD_ClaveDire <> 0 "
                               "ORDER BY DYD_ClaveDire ASC LIMIT 1");
        valores = {qlonglong(clave)};
        break;
    case MovimientoDireccion::Fin:
        texto = QStringLiteral("SELECT DYD_ClaveDire FROM GEN_DirecDepa ORDER BY DYD_ClaveDire DESC LIMIT 1");
        break;
    }
    bool ok = false;
    const auto rs = Consulta(con, texto, valores, ok);
    // Past either end there is no row, so the answer is empty, as it is after a failed read.
    if (!ok || rs->EOF_()) return std::nullopt;
    return NuloALargo(rs->Campo(0));
}

// Proposes the highest key plus one, 13 after 12, counting department rows too. Nothing is
// reserved: the key is taken only when GrabaDireccion inserts it.
long SiguienteClaveDireccion(const sql::ConexionRef& con)
{
    bool ok = false;
    const auto rs = Consulta(con, QStringLiteral("SELECT MAX(COALESCE(DYD_ClaveDire, 0)) AS Ultimo FROM GEN_DirecDepa"), {}, ok);
    if (!ok || rs->EOF_()) return 1;
    return NuloALargo(rs->Campo(QStringLiteral("Ultimo"))) + 1;
}

std::optional<long> UltimaDireccion(const sql::ConexionRef& con)
{
    bool ok = false;
    const auto rs =
        Consulta(con, QStringLiteral("SELECT MAX(DYD_ClaveDire) AS Folio FROM GEN_DirecDepa WHERE DYD_ClaveDepa = 0"), {}, ok);
    // MAX without grouping returns a row even when nothing matches, with NULL in it, so testing
    // for the end alone would not detect a table without directorates.
    if (!ok || rs->EOF_() || rs->Campo(QStringLiteral("Folio")).isNull()) return std::nullopt;
    return NuloALargo(rs->Campo(QStringLiteral("Folio")));
}

// Adds the widths of cost centre levels 1 to 4; entry 0 is left out. Widths of 2, 2, 1 and 1 would
// give 6. A sum of 0, passed as `total` to the two key functions below, means no limit.
int CaracteresCCostoDepartamento()
{
    int total = 0;
    for (int nivel = 1; nivel <= 4; ++nivel) total += gCaracteresNivelCCosto[size_t(nivel)];
    return total;
}

// Many accounts may share the same first four characters; the sort makes the lowest one give the
// name. The typed account is filled to four characters to be comparable with that prefix.
std::optional<QString> NombreCuentaMayor(const sql::ConexionRef& contable, const QString& cuentaMayor, bool& ok)
{
    const auto rs = contable::Consulta(contable,
        QStringLiteral("SELECT CNOM FROM CUENTAS WHERE SUBSTR(CCTAS, 1, 4) = ? ORDER BY CCTAS"),
        {RellenaCeros(cuentaMayor.trimmed(), 4)});
    // This read has no flag of its own: a null recordset is the sign of failure.
    ok = rs != nullptr;
    if (!ok) return std::nullopt;
    if (rs->EOF_()) return std::nullopt;
    return NuloATexto(rs->Campo(QStringLiteral("CNOM")));
}

std::optional<QString> CentroCostoDepartamento(const sql::ConexionRef& contable, const QString& clave, bool& ok)
{
    ok = true;
    // A working copy for the formatter, so the caller's key stays as typed.
    QString crudo = clave;
    const QString formateada = FormateaCCostoConSubLinea(QString(), crudo, 0);
    // A key worth zero or less is not looked up; `ok` stays true, so the caller sees "not found"
    // and not a failure.
    if (Val(formateada) <= 0) return std::nullopt;
    const auto rs = contable::Consulta(contable, QStringLiteral("SELECT CCTO_NOM FROM [Centros de Costo] WHERE CCTO_CVE = ?"),
                                       {formateada});
    ok = rs != nullptr;
    if (!ok) return std::nullopt;
    if (rs->EOF_()) return std::nullopt;
    return NuloATexto(rs->Campo(QStringLiteral("CCTO_NOM"))).left(40);
}

// Cuts the key to `total` characters, then fills short ones with zeros only when `sinValidar` is
// set. With a total of 6, "12345678" becomes "123456" and "123" is filled to 6. Without a total
// nothing is cut and the fill goes to 6. Keys still longer than five characters are not filled.
QString AjustaClaveDepartamento(const QString& tecleada, int total, bool sinValidar)
{
    QString clave = total > 0 ? tecleada.left(total) : tecleada;
    if (sinValidar && clave.size() <= 5) clave = RellenaCeros(clave, total > 0 ? total : 6);
    return clave;
}

std::optional<long> ValorClaveDepartamento(const QString& tecleada, int total)
{
    const double valor = RedondeoPar(Val(total > 0 ? tecleada.left(total) : tecleada));
    // The range is tested on the double, before the cast, since converting a value that doesn't
    // fit is undefined. The limits are 32-bit even where long is wider: 2147483647 is accepted,
    // 2147483648 gives an empty answer.
    if (valor < double(std::numeric_limits<int32_t>::min()) || valor > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return long(valor);
}

// Reads just the directorate's row, without the departments LeeDireccion brings along. `ok` tells
// a missing directorate from a failed read.
std::optional<QString> NombreDireccion(const sql::ConexionRef& con, long clave, bool& ok)
{
    const auto rs = Consulta(con,
        QStringLiteral("SELECT DYD_NombreDD FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = 0"),
        {qlonglong(clave)}, ok);
    if (!ok || rs->EOF_()) return std::nullopt;
    return NuloATexto(rs->Campo(QStringLiteral("DYD_NombreDD")));
}

// Both keys are needed to identify the row; `ok` has the same meaning as in NombreDireccion.
std::optional<SubDireccionLeida> LeeSubDireccion(const sql::ConexionRef& con, long claveDire, long claveSubDire, bool& ok)
{
    const auto rs = Consulta(con, QStringLiteral("SELECT SDD_NombreSD, SDD_TitularSD FROM GEN_SubDirecDepa "
                                            "WHERE SDD_ClaveDire = ? AND SDD_ClaveSubDire = ?"),
                             {qlonglong(claveDire), qlonglong(claveSubDire)}, ok);
    if (!ok || rs->EOF_()) return std::nullopt;
    return SubDireccionLeida{NuloATexto(rs->Campo(QStringLiteral("SDD_NombreSD"))),
                             NuloATexto(rs->Campo(QStringLiteral("SDD_TitularSD")))};
}

bool GrabaSubDireccion(const sql::ConexionRef& con, SubDireccionCaptura& s)
{
    // Tested before anything else, so a capture without a known directorate is refused even when
    // it has no changes.
    if (!s.direccionEncontrada) {
        Mensaje(textos_direcciones::kNoExisteDireccion, Icono::Informacion, textos_direcciones::kTituloSubDirecciones);
        return false;
    }
    // Nothing to write counts as success, with no message and no transaction.
    if (!s.nueva && !s.modificada) return true;
    const QVariantList valores = {qlonglong(TextoALargo(s.claveDire)), qlonglong(TextoALargo(s.claveSubDire)), s.nombre,
                                  s.titular};
    auto cuerpo = [&]() {
        if (s.nueva)
            return con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_SubDirecDepa (SDD_ClaveDire, SDD_ClaveSubDire, "
                                                           "SDD_NombreSD, SDD_TitularSD) VALUES (?, ?, ?, ?)"),
                                            valores) >= 0;
        // The first two values are repeated for the WHERE: keys 3 and 2 are sent as 3, 2, name,
        // holder, 3, 2. The row keeps its keys and only the name and holder can change.
        return con->EjecutaCambio(QStringLiteral("UPDATE GEN_SubDirecDepa SET SDD_ClaveDire = ?, SDD_ClaveSubDire = ?, "
                                                       "SDD_NombreSD = ?, SDD_TitularSD = ? "
                                                       "WHERE SDD_ClaveDire = ? AND SDD_ClaveSubDire = ?"),
                                        valores + valores.mid(0, 2)) >= 0;
    };
    long nativo = 0;
    if (EnTransaccion(con, cuerpo, nativo)) {
        // Cleared only once committed, so the next save of this capture updates the row instead of
        // inserting it twice.
        s.nueva = false;
        Aviso(textos_direcciones::kSubDireccionGuardada.arg(TextoALargo(s.claveSubDire)).arg(TextoALargo(s.claveDire)));
        return true;
    }
    Mensaje(textos_direcciones::kFallaSubDireccion, Icono::Informacion, textos_direcciones::kTituloSubDirecciones);
    return false;
}

// Unlike the save of a directorate, this leaves the relation checks on, so the table may refuse
// the delete.
bool BorraSubDireccion(const sql::ConexionRef& con, long claveDire, long claveSubDire)
{
    auto cuerpo = [&]() {
        return con->EjecutaCambio(
                   QStringLiteral("DELETE FROM GEN_SubDirecDepa WHERE SDD_ClaveDire = ? AND SDD_ClaveSubDire = ?"),
                   {qlonglong(claveDire), qlonglong(claveSubDire)}) >= 0;
    };
    long nativo = 0;
    if (EnTransaccion(con, cuerpo, nativo)) return true;
    // `nativo` carries the number of the last attempt; a reference conflict is told here because
    // nobody has told it yet.
    MuestraReferencia(con, nativo);
    return false;
}

}  // namespace provexa
