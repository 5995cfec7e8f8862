/*
 * Checks a stock document and writes it in one transaction. Both EscribeDocumentoStock overloads
 * refuse bad values before a transaction is opened, then hand over to EscribeMotorDocumentoStock.
 * That one confirms that a stored document is still open, saves the engine, runs the caller's
 * extra step and commits. The engine is told of the save only after the commit, so an attempt that
 * was rolled back does not count as saved.
 */
#include "inventory/movements/guarda_documento_stock.h"

#include <tuple>

#include "core/basedatos.h"
#include "core/limites_columna.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/transaccion.h"

namespace provexa {

// Looks at the header date first and then at the lines, and returns the first refusal. A
// descriptor without a date column skips the date check; a name with a table in front is cut to
// the part after its last dot.
std::optional<QString> RechazoDocumentoStock(cCuerpoDetalle& documento, const DescriptorDocumentoStock& d)
{
    // A missing date is each kind's own check (and the column's Null rule).
    if (!d.columnaFecha.isEmpty())
        if (const QDate fecha = NuloAFecha(documento.Campo(d.columnaFecha.section(QLatin1Char('.'), -1))->ValorActual);
            fecha.isValid())
            if (auto fuera = RevisaFechaDocumento(fecha, QStringLiteral("fecha"))) return fuera;
    // The lines numbered as the window numbers them: in their order, from 1.
    int renglon = 0;
    for (const QString& k : documento.ClavesDetalle()) {
        ++renglon;
        for (const auto& [columna, que, femenino] : {std::tuple{d.columnaCantidad, QStringLiteral("La cantidad"), true},
                                                     std::tuple{d.columnaCosto, QStringLiteral("El costo"), false}}) {
            if (columna.isEmpty()) continue;
            const cCampo* campo = documento.GetCampoDetalle(k, columna);
            // A column the detail does not hold is passed over, like an empty column name above.
            if (!campo) continue;
            if (auto rechazo = RevisaCifraDeRenglon(NuloATexto(campo->ValorActual), que, femenino, renglon)) return rechazo;
        }
    }
    return std::nullopt;
}

namespace {

// The engine's document written in one transaction, whatever refused it before.
bool EscribeMotorDocumentoStock(const ConexionRef& con, cCuerpoDetalle& documento, const DescriptorDocumentoStock& d,
                                const QVariantList& llave, bool nuevo, const QString& titulo,
                                const std::function<bool(sql::Conexion&)>& despues)
{
    sql::Conexion& c = *con;
    QStringList condicion;
    for (const QString& k : d.llave) condicion << k + QStringLiteral(" = ?");
    // Each pass opens its own transaction. The loop ends with a commit, a refusal, a failure that
    // is not to be retried, or when the attempt number reaches kMaxReintentos.
    for (int intento = 1;; ++intento) {
        sql::Transaccion t(c);
        bool ok = t.Abierta();
        if (ok && !nuevo) {
            // Only a document nobody processed or cancelled since it was loaded.
            const int vigente = c.EjecutaCambio(
                QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %3 AND COALESCE(%2, '') NOT IN ('A', 'B')")
                    .arg(d.tablaCuerpo, d.columnaEstatus, condicion.join(QStringLiteral(" AND "))),
                llave);
            // Setting the status to itself changes no data; what matters is the row count. Zero
            // means that the row is gone or already has status A or B, and a null status counts as
            // open.
            if (vigente == 0) RegistraDocumentoModificado(c);
            ok = vigente > 0;
        }
        ok = ok && documento.GuardaEnTransaccion();
        bool rechazado = false;
        if (ok && despues) {
            ok = despues(c);
            // False without an error on the connection is the caller's own refusal. False with
            // errors is a database failure and goes on to the handler.
            rechazado = !ok && c.Errors().isEmpty();
        }
        if (ok && t.Confirma()) {
            documento.ConfirmaGuardado();
            return true;
        }
        // A failed step and a failed commit both arrive here. The rollback comes before any
        // message, so the transaction is not held open while the user reads it.
        t.Deshace();
        // Refused by the caller's own check, which tells the user.
        if (rechazado) return false;
        if (EsDocumentoModificado(c.Errors())) {
            AvisaDocumentoModificado(titulo);
            return false;
        }
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(con, reintentar, nativo);
        if (!reintentar || intento >= kMaxReintentos) return false;
    }
}

}  // namespace

bool EscribeDocumentoStock(const ConexionRef& con, cCuerpoDetalle& documento, const DescriptorDocumentoStock& d,
                           const QVariantList& llave, bool nuevo, const QString& titulo,
                           const std::function<bool(sql::Conexion&)>& despues)
{
    if (const std::optional<QString> rechazo = RechazoDocumentoStock(documento, d)) {
        Mensaje(*rechazo, Icono::Critico, QStringLiteral("ERROR"));
        return false;
    }
    return EscribeMotorDocumentoStock(con, documento, d, llave, nuevo, titulo, despues);
}

bool EscribeDocumentoStock(const ConexionRef& con, cCuerpoDetalle& motor, const stock::ValorDocumentoStock& v,
                           const stock::PasosStock& pasos, const std::function<void(cCuerpoDetalle&)>& pon,
                           const DescriptorDocumentoStock& d, bool nuevo, const QString& titulo,
                           const std::function<bool(sql::Conexion&)>& despues)
{
    // The value is checked by its own steps, in place of RechazoDocumentoStock, and before `pon`
    // runs, so a refused value leaves the engine as it was.
    if (const std::optional<stock::RechazoStock> rechazo = stock::RevisaValorStock(v, pasos)) {
        Mensaje(rechazo->mensaje, rechazo->icono, rechazo->titulo);
        return false;
    }
    pon(motor);
    motor.EstableceDocumentoNuevo(nuevo);
    // The key values must follow the order of the descriptor's key columns, since the conditions
    // are bound by position.
    return EscribeMotorDocumentoStock(con, motor, d, {v.empresa, v.formato, v.encabezado.folio}, nuevo, titulo, despues);
}

}  // namespace provexa
