/*
 * Runs small one-value queries and hands back plain values instead of recordsets. The company,
 * destination and officer look-ups all funnel into PrimerValor, which binds the keys, trims the
 * first field and reports through `ok`; the functions above it only pick the column and the answer
 * for a missing row. The store check compares against the session's gAlmacenUsuario without
 * touching the database, and the row count goes through the shared global command on
 * gConexionMenu, not a connection passed in.
 */
#include "core/consultas_empresa.h"

#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/dialecto.h"

namespace provexa {
namespace {

// Tells the caller whether the read went through.
void InformaLectura(bool* ok, bool valor)
{
    if (ok) *ok = valor;
}

// The first column of the first row of a one-value query on `con`, trimmed; `siNoHay` when
// there is no connection, no row or the statement failed. `ok` is false only when the value
// could not be read (no connection, failed statement: errors left for the caller).
QString PrimerValor(const ConexionRef& con, const QString& sql, const QVariantList& valores, bool* ok,
                    const QString& siNoHay = {}, bool* huboFila = nullptr)
{
    if (huboFila) *huboFila = false;
    // Starts as a failure, so the early exits below need not report; it turns true once the
    // statement has run, even if it finds no row.
    InformaLectura(ok, false);
    if (!con) {
        sql::Err().Raise(3709, QStringLiteral("La conexión no puede usarse para esta operación."));
        return siNoHay;
    }
    const RecordsetRef rs = con->Ejecuta(sql, valores);
    if (!rs) return siNoHay;
    InformaLectura(ok, true);
    if (rs->State() == sql::Recordset::Cerrado || rs->EOF_()) return siNoHay;
    if (huboFila) *huboFila = true;
    const QString v = rs->Campo(0).toString().trimmed();
    rs->Close();
    return v;
}

QString CampoEmpresa(const ConexionRef& con, int empresa, const char* columna, bool* ok)
{
    // A column name cannot be bound as a parameter, so it is spliced into the text; callers here
    // pass fixed literals, and the company key stays bound.
    return PrimerValor(con, QStringLiteral("SELECT %1 FROM GEN_Empresa WHERE EMP_Clave = ?").arg(QLatin1String(columna)),
                       {empresa}, ok);
}

}  // namespace

QString NombreEmpresa(const ConexionRef& con, int empresa, bool* ok) { return CampoEmpresa(con, empresa, "EMP_Nombre", ok); }
QString RutaFisicaRespaldo(const ConexionRef& con, int empresa, bool* ok)
{
    return CampoEmpresa(con, empresa, "EMP_RutaFisicaRespaldo", ok);
}
QString RutaLogicaRespaldo(const ConexionRef& con, int empresa, bool* ok)
{
    return CampoEmpresa(con, empresa, "EMP_RutaLogicaRespaldo", ok);
}

QString PartidaAlternaDestino(const ConexionRef& con, int empresa, long destino, bool* ok)
{
    const QString blanco = QStringLiteral(" ");
    // Key 0 counts as a successful read; for other keys PrimerValor overwrites this.
    InformaLectura(ok, true);
    if (destino == 0) return blanco;
    bool fila = false;
    const QString v = PrimerValor(con,
        QStringLiteral("SELECT INV_DestinoPartidaAlterna FROM INV_DestinosPartidas WHERE INV_DestinoClave = ? "
                       "AND EMP_Clave = ?"),
        {qlonglong(destino), empresa}, ok, blanco, &fila);
    // A row holding Null gives an empty text, while a missing row gives one blank; only `fila`
    // tells them apart.
    return fila ? v : blanco;
}

QString NombreResponsableAlmacen(const ConexionRef& con, int empresa, short& almacen, int cual, bool* ok)
{
    InformaLectura(ok, true);
    if (almacen == 0) almacen = 1;
    const char* columna = cual == responsable::kControlInventarios ? "ALM_NombreControlInventarios"
                          : cual == responsable::kAlmacenista      ? "ALM_NombreAlmacenista"
                                                                   : nullptr;
    // With `cual` 3, say, nothing is queried: the answer is empty with `ok` true, yet a store of 0
    // has already become 1 for the caller.
    if (!columna) return {};
    return PrimerValor(con, QStringLiteral("SELECT %1 FROM INV_Almacen WHERE ALM_Clave = ? AND EMP_Clave = ?")
                           .arg(QLatin1String(columna)),
                       {int(almacen), empresa}, ok);
}

bool ValidaAlmacenUsuario(int almacen)
{
    if (almacen == 0 || gAlmacenUsuario == 0 || almacen == gAlmacenUsuario) return true;
    Mensaje(textos::kAlmacenNoAutorizado, Icono::Informacion);
    return false;
}

long CuentaRegistros(const QString& tabla)
{
    // The name is concatenated into the statement below, so anything but a plain identifier stops
    // here.
    if (!sql::EsIdentificador(tabla)) return -1;
    sql::Comando& c = ComandoGlobal();
    c.ActiveConnection = gConexionMenu;
    c.CommandType = sql::adCmdText;
    c.CommandText = QStringLiteral("SELECT COUNT(*) as TotalRegistros FROM ") + tabla;
    // The command is shared, and this statement has no placeholders for parameters left by an
    // earlier use.
    c.Parameters.clear();
    const RecordsetRef rs = c.Execute();
    // COUNT yields a row even for an empty table, so 0 means empty and -1 means no count was
    // obtained.
    if (!rs || rs->EOF_()) return -1;
    const long n = rs->Campo(QStringLiteral("TotalRegistros")).toLongLong();
    rs->Close();
    return n;
}

}  // namespace provexa
