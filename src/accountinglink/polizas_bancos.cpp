#include "accountinglink/polizas_bancos.h"

#include <algorithm>
#include <optional>

#include "accountinglink/consulta_contable.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "platform/sql/dialecto.h"

namespace provexa {

long SiguienteNumeroPoliza(const ConexionRef& contable, const QString& tipo, const QDate& fecha)
{
    // The caller's connection, as it is: opening or closing it here would end a transaction the
    // caller holds on it.
    const ConexionRef& con = contable;
    if (!con || !con->EstaAbierta()) {
        contable::Consulta(con, QStringLiteral("SELECT 1"));  // reports the closed connection
        return 0;
    }
    const QString mes = sql::MesSQL(QStringLiteral("PFEC"), con->motor());
    long siguiente = 0;
    for (const QString& tabla : {QStringLiteral("[POLIZAS DIARIO]"), QStringLiteral("[POLIZAS EJERCICIO]")}) {
        bool ok = false;
        const QVariant ultimo =
            contable::Valor(con, QStringLiteral("SELECT MAX(PNPOL) AS Ultimo FROM %1 WHERE (PTPOL = ?) AND (%2 = ?)")
                                .arg(tabla, mes),
                            {tipo, fecha.month()}, ok);
        if (!ok) return 0;
        siguiente = std::max(siguiente, 1L + NuloALargo(ultimo));
    }
    return siguiente;
}

namespace {

// The statement of ExistePolizaEjercicio; nothing after a failure (reported).
std::optional<bool> HayPolizaEjercicio(const ConexionRef& contable, long numero, const QString& tipo, const QDate& fecha)
{
    // The whole day: a date stored with a time of day is the same day.
    const RecordsetRef rs = contable::Consulta(contable,
        QStringLiteral("SELECT 1 FROM [Polizas Ejercicio] WHERE PNPOL = ? AND PTPOL = ? AND PFEC >= ? AND PFEC < ?"),
        {qlonglong(numero), tipo, fecha.startOfDay(), fecha.addDays(1).startOfDay()});
    if (!rs) return std::nullopt;
    return !rs->EOF_();
}

// The statement of ObtenFolioBanco; nothing after a failure (reported).
std::optional<long> FolioBancoLeido(const ConexionRef& contable, const QString& cuenta, bool transferencia)
{
    const RecordsetRef rs =
        contable::Consulta(contable, QStringLiteral("SELECT FOLIO, FOLIOT FROM BANCOS WHERE CUENTA = ?"), {cuenta});
    if (!rs) return std::nullopt;
    if (rs->EOF_()) return 1;
    return NuloALargo(rs->Campo(transferencia ? QStringLiteral("FOLIOT") : QStringLiteral("FOLIO")));
}

// The statement of ActualizaFolioBanco, `numero` already advanced; false after a failure (reported).
bool GuardaFolioBanco(const ConexionRef& contable, const QString& cuenta, long numero, bool transferencia)
{
    const QString sql = transferencia
                            ? QStringLiteral("UPDATE BANCOS SET FOLIOT = ? WHERE CUENTA = ? AND (FOLIOT IS NULL OR FOLIOT < ?)")
                            : QStringLiteral("UPDATE BANCOS SET FOLIO = ? WHERE CUENTA = ? AND (FOLIO IS NULL OR FOLIO < ?)");
    return contable::Consulta(contable, sql, {qlonglong(numero), cuenta, qlonglong(numero)}) != nullptr;
}

}  // namespace

bool ExistePolizaEjercicio(const ConexionRef& contable, long numero, const QString& tipo, const QDate& fecha)
{
    return HayPolizaEjercicio(contable, numero, tipo, fecha).value_or(false);
}

long ObtenFolioBanco(const ConexionRef& contable, const QString& cuenta, bool transferencia)
{
    return FolioBancoLeido(contable, cuenta, transferencia).value_or(0);
}

long TomaFolioBancoEn(sql::Conexion& con, const QString& cuenta, bool transferencia, long minimo)
{
    // One statement reads the number and advances the counter: a second workstation waits for
    // the first and gets the next number.
    const QString columna = transferencia ? QStringLiteral("FOLIOT") : QStringLiteral("FOLIO");
    const QString sql = QStringLiteral("UPDATE BANCOS SET %1 = CASE WHEN COALESCE(%1, 0) >= ? THEN COALESCE(%1, 0) "
                                       "ELSE ? END + 1 WHERE CUENTA = ? RETURNING %1 - 1 AS Folio")
                            .arg(columna);
    const RecordsetRef rs = con.Ejecuta(sql, {qlonglong(minimo), qlonglong(minimo), cuenta});
    if (!rs) return 0;
    return rs->EOF_() ? std::max(1L, minimo) : NuloALargo(rs->Campo(0));
}

long TomaFolioBanco(const ConexionRef& contable, const QString& cuenta, bool transferencia, long minimo)
{
    // The caller's connection, as it is (see SiguienteNumeroPoliza).
    const ConexionRef& con = contable;
    if (!con || !con->EstaAbierta()) {
        contable::Consulta(con, QStringLiteral("SELECT 1"));  // reports the closed connection
        return 0;
    }
    sql::Err().Clear();
    const long folio = TomaFolioBancoEn(*con, cuenta, transferencia, minimo);
    if (sql::Err().Number != 0) {
        ManejaErrorBD(con);
        return 0;
    }
    return folio;
}

void ActualizaFolioBanco(const ConexionRef& contable, const QString& cuenta, long& numero, bool transferencia)
{
    ++numero;
    GuardaFolioBanco(contable, cuenta, numero, transferencia);
}

}  // namespace provexa
