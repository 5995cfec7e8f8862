#include "core/folios.h"

#include "core/basedatos.h"
#include "core/valores.h"
#include "platform/sql/bloqueos.h"
#include "platform/sql/errores.h"

#include <algorithm>

namespace provexa {

namespace {

constexpr int kMaxIntentosReserva = 50;
// First key of the advisory locks that serialise folio choices; the second is the hash of the
// document kind. Keeps them apart from any other use of advisory locks on the server.
constexpr int kClaseBloqueoFolio = 0x50564678;

QString NombreEstacion() { return gNombreComputadora.left(30); }

}  // namespace

bool ReservaFolio(sql::Conexion& con, int empresa, QString& campoFolio, bool reservar, long folio, long tipoDocumento)
{
    LiberaRecordsetGlobal();
    const QString estacion = NombreEstacion();
    if (!reservar) {
        return con.EjecutaCambio(QStringLiteral("DELETE FROM GEN_FolioUtilizado WHERE EMP_Clave = ? AND FOU_ForClave = ? "
                                                "AND FOU_NombreComputadora = ?"),
                                 {empresa, qint64(tipoDocumento), estacion}) >= 0;
    }
    long actual = folio;
    campoFolio = QString::number(actual);
    for (int intento = 0; intento < kMaxIntentosReserva; ++intento) {
        // The folios other workstations hold from the proposal on, in order: skip past them.
        auto tomados = con.Ejecuta(QStringLiteral("SELECT FOU_Folio FROM GEN_FolioUtilizado WHERE EMP_Clave = ? AND "
                                                  "FOU_ForClave = ? AND FOU_NombreComputadora <> ? AND FOU_Folio >= ? "
                                                  "ORDER BY FOU_Folio"),
                                   {empresa, qint64(tipoDocumento), estacion, qint64(actual)});
        if (!tomados) return false;
        for (; !tomados->EOF_(); tomados->MoveNext()) {
            const long f = tomados->Campo(0).toLongLong();
            if (f == actual) ++actual;
            else if (f > actual) break;
        }
        campoFolio = QString::number(actual);
        auto propio = con.Ejecuta(QStringLiteral("SELECT FOU_Folio FROM GEN_FolioUtilizado WHERE EMP_Clave = ? AND "
                                                 "FOU_ForClave = ? AND FOU_NombreComputadora = ? AND FOU_Folio = ?"),
                                  {empresa, qint64(tipoDocumento), estacion, qint64(actual)});
        if (!propio) return false;
        if (!propio->EOF_()) return true;
        // Another workstation may take the same folio at this very moment: the key keeps the
        // second insert out without failing it (a failed statement would abort the server's
        // transaction of a caller that holds one), and that one looks further on.
        const int insertadas = con.EjecutaCambio(QStringLiteral("INSERT INTO GEN_FolioUtilizado (EMP_Clave, "
                                                                "FOU_NombreComputadora, FOU_ForClave, FOU_Folio) VALUES "
                                                                "(?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                                                 {empresa, estacion, qint64(tipoDocumento), qint64(actual)});
        if (insertadas < 0) return false;
        if (insertadas > 0) return true;
    }
    return false;
}

bool BloqueaEleccionFolio(sql::Conexion& con, const QString& tipoDocumento)
{
    return BloqueaEleccionFolios(con, {tipoDocumento});
}

bool BloqueaEleccionFolios(sql::Conexion& con, const QStringList& tiposDocumento)
{
    if (!con.EnTransaccion()) {
        con.LimpiaErrores();
        con.RegistraError(sql::nativo::kErrorGeneral,
                          QStringLiteral("El folio nuevo se elige dentro de la transacción que guarda el documento."),
                          sql::hresult::kErroresEnComando);
        return false;
    }
    // One turn a document type, taken one after another in the order given (SQLite's transaction
    // began with BEGIN IMMEDIATE and holds the only write lock already).
    QStringList tipos;
    for (const QString& t : tiposDocumento) tipos << t.trimmed().toLower();
    return sql::BloqueaClaves(con, kClaseBloqueoFolio, tipos);
}

int32_t PrimerFolioLibre(sql::Conexion& con, const QString& foliosDesde, const QVariantList& valores, int32_t desde,
                         bool& ok)
{
    const auto rs = con.Ejecuta(foliosDesde, valores);
    ok = bool(rs);
    if (!rs) return desde;
    int64_t libre = desde;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const int64_t f = rs->Campo(0).toLongLong();
        if (f > libre) break;
        if (f == libre) ++libre;
    }
    if (libre > std::numeric_limits<int32_t>::max()) {
        FolioSiguiente(con, libre - 1);  // records why there is none
        ok = false;
        return desde;
    }
    return int32_t(libre);
}

QString UltimoFolioDe(sql::Motor motor, const QString& tabla, const QString& columna, const QString& filtro)
{
    return sql::MayorValorSQL(motor, tabla, columna, filtro);
}

std::optional<OcupacionFolio> LeeOcupacionFolio(sql::Conexion& con, const QString& tabla, const QString& columna,
                                                const QString& filtro, const QVariantList& valores, int32_t folio)
{
    const QString filas = QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") +
                          (filtro.isEmpty() ? QString() : filtro + QStringLiteral(" AND "));
    QVariantList v = valores;
    v << valores << folio;
    const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT COALESCE(") + UltimoFolioDe(con.motor(), tabla, columna, filtro) +
                                            QStringLiteral(", 0), (SELECT COUNT(*)") + filas + columna +
                                            QStringLiteral(" = ?)"),
                                        v);
    if (!rs) return std::nullopt;
    return OcupacionFolio{rs->Campo(0).toLongLong(), NuloALargo(rs->Campo(1)) > 0};
}

int32_t FolioTecleado(const QString& texto)
{
    const double v = texto.trimmed().toDouble();
    if (!(v >= 1)) return 0;
    if (v > kFolioTecleadoMaximo) return kFolioTecleadoMaximo + 1;
    return int32_t(v);
}

std::optional<int32_t> FolioSiguiente(sql::Conexion& con, int64_t ultimo)
{
    const int64_t siguiente = std::max<int64_t>(0, ultimo) + 1;
    if (siguiente <= std::numeric_limits<int32_t>::max()) return int32_t(siguiente);
    con.RegistraError(sql::nativo::kErrorGeneral, textos_folios::kSinFolioLibre, sql::hresult::kErroresEnComando);
    return std::nullopt;
}

}  // namespace provexa
