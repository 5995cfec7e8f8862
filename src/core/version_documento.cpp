/*
 * Guards rows against lost updates with a version number kept in each row. A writer claims a row
 * by raising its version in an UPDATE that can also demand the version read earlier; when no row
 * matches, a second read tells a missing row from one that has changed. That conflict is
 * registered on the connection under its own native code, which is how it is later told apart from
 * other database errors.
 */
#include "core/version_documento.h"

#include <QRandomGenerator>

#include "platform/dialogs/dialogos.h"
#include "platform/sql/dialecto.h"

namespace provexa {

// The upper bound is exclusive, so versions start between 2 and 999,999,999. With a random start,
// a row deleted and inserted again under the same key is unlikely to match a version read before.
int64_t VersionInicial() { return QRandomGenerator::global()->bounded(qint64(2), qint64(1000000000)); }

QString SumaVersion() { return kColumnaVersion + QStringLiteral(" = ") + kColumnaVersion + QStringLiteral(" + 1"); }

namespace {

// A table name and a key the statements can use; otherwise the failure is on the connection.
bool TablaConLlave(sql::Conexion& con, const QString& tabla, const CondicionSQL& llave)
{
    // The name is joined into the statement text, where no parameter can stand for it, and an
    // empty key would leave WHERE without a condition.
    if (sql::EsIdentificador(tabla) && !llave.Vacia()) return true;
    con.LimpiaErrores();
    con.RegistraError(sql::nativo::kErrorGeneral, QStringLiteral("La tabla '%1' no tiene llave primaria.").arg(tabla),
                      sql::hresult::kErroresEnComando);
    return false;
}

}  // namespace

// An empty result has two meanings: with ok false the read failed, with ok true no row has that
// key.
std::optional<int64_t> LeeVersion(sql::Conexion& con, const QString& tabla, const CondicionSQL& llave, bool& ok)
{
    ok = false;
    if (!TablaConLlave(con, tabla, llave)) return std::nullopt;
    const auto rs = con.Ejecuta(QStringLiteral("SELECT ") + kColumnaVersion + QStringLiteral(" FROM ") + tabla +
                                            QStringLiteral(" WHERE ") + llave.texto,
                                        llave.valores);
    if (!rs) return std::nullopt;
    ok = true;
    if (rs->EOF_()) return std::nullopt;
    return int64_t(rs->Campo(0).toLongLong());
}

ReclamoVersion ReclamaVersion(sql::Conexion& con, const QString& tabla, const CondicionSQL& llave,
                              std::optional<int64_t> esperada)
{
    if (!TablaConLlave(con, tabla, llave)) return ReclamoVersion::Falla;
    QString texto = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + SumaVersion() + QStringLiteral(" WHERE ") +
                    llave.texto;
    QVariantList valores = llave.valores;
    if (esperada) {
        texto += QStringLiteral(" AND ") + kColumnaVersion + QStringLiteral(" = ?");
        // Placeholders are positional, so the version goes after the key's values. With 41
        // expected, the first claim leaves 42 and a second claim with 41 matches nothing.
        valores << qlonglong(*esperada);
    }
    const int cambiadas = con.EjecutaCambio(texto, valores);
    if (cambiadas < 0) return ReclamoVersion::Falla;
    if (cambiadas > 0) return ReclamoVersion::Hecho;
    // Nothing matched: the row is gone, or it holds another version. A row another transaction
    // was writing has been waited for by the update, so what is read now is committed.
    bool ok = false;
    const std::optional<int64_t> actual = LeeVersion(con, tabla, llave, ok);
    if (!ok) return ReclamoVersion::Falla;
    if (!actual) return ReclamoVersion::NoExiste;
    RegistraDocumentoModificado(con);
    return ReclamoVersion::Modificado;
}

void RegistraDocumentoModificado(sql::Conexion& con)
{
    con.LimpiaErrores();
    con.RegistraError(sql::nativo::kDocumentoModificado, kDocumentoModificado, sql::hresult::kErroresEnComando);
    sql::Err().Raise(sql::hresult::kErroresEnComando, kDocumentoModificado);
}

// A count other than the expected one, such as 2 rows of 3, is a conflict. Rows already changed
// are not undone here, so after false the caller must roll back.
bool CambiaTodasOModificado(sql::Conexion& con, const QString& sentencia, const QVariantList& valores,
                            qsizetype esperadas)
{
    const int n = con.EjecutaCambio(sentencia, valores);
    if (n < 0) return false;
    if (n != esperadas) {
        RegistraDocumentoModificado(con);
        return false;
    }
    return true;
}

bool EsDocumentoModificado(const QList<sql::ErrorBD>& errores)
{
    for (const sql::ErrorBD& e : errores)
        if (e.nativo == sql::nativo::kDocumentoModificado) return true;
    return false;
}

void AvisaDocumentoModificado(const QString& titulo) { Mensaje(kDocumentoModificado, Icono::Exclamacion, titulo); }

}  // namespace provexa
