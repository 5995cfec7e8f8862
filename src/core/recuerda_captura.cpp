#include "core/recuerda_captura.h"

#include <QDate>

#include "core/basedatos.h"

namespace provexa {

QString RecuerdaUltimaCaptura(const ConexionRef& conexion, long usuario, const QString& forma, const QString& clave,
                              long modo, const QString& valor)
{
    if (modo != modo_recuerda::kLee && modo != modo_recuerda::kGuarda) return {};
    sql::Conexion& con = *conexion;
    const QVariantList llave{qint64(usuario), forma, clave};
    if (modo == modo_recuerda::kLee) {
        QString r;
        const auto lee = [&] {
            const auto rs = con.Ejecuta(QStringLiteral("SELECT REM_Value FROM GEN_RememberLastCaptured WHERE "
                                                       "REM_UserID = ? AND REM_Form = ? AND REM_Key = ?"),
                                        llave);
            if (!rs) return false;
            if (!rs->EOF_()) r = rs->Campo(0).toString();
            CierraRecordset(rs);
            return true;
        };
        // Inside a caller's transaction the read runs in a savepoint: a failed read must not
        // condemn the work the caller is about to commit.
        if (!(con.EnTransaccion() ? con.Atomico(lee) : lee())) {
            ManejaErrorBD(conexion);
            return {};
        }
        return r;
    }
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // A remembered value may fail to be stored without stopping anything: inside a caller's
    // transaction it runs in a savepoint, so its failure cannot spoil that transaction.
    const bool ok = con.Atomico([&] {
        const int cambiadas = con.EjecutaCambio(QStringLiteral("UPDATE GEN_RememberLastCaptured SET REM_Value = ?, "
                                                               "REM_DateLastCaptured = ? WHERE REM_UserID = ? AND "
                                                               "REM_Form = ? AND REM_Key = ?"),
                                                QVariantList{valor, hoy} + llave);
        if (cambiadas != 0) return cambiadas > 0;
        return con.EjecutaCambio(QStringLiteral("INSERT INTO GEN_RememberLastCaptured (REM_UserID, REM_Key, REM_Value, "
                                                "REM_Form, REM_DateLastCaptured) VALUES (?, ?, ?, ?, ?)"),
                                 {qint64(usuario), clave, valor, forma, hoy}) >= 0;
    });
    if (!ok) ManejaErrorBD(conexion);
    return {};
}

}  // namespace provexa
