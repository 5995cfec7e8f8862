#pragma once
// The exercised data of an official receipt (policy number, type and exercise date) as rules,
// without widgets: taking them off an exercised receipt again (CAMBIO, "Saldo Ejercido" unticked,
// GUARDAR) in one transaction that claims the header as loaded, brings it back to committed and
// writes, for each line, the ledger row that takes its exercise back.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "treasury/recibos/recibo.h"

namespace provexa::recibos {

struct DatosEjercido {
    int32_t poliza = 0;  // none: 0
    QString tipoPoliza;
    QDate fecha;         // none: invalid

    bool Vacios() const { return poliza == 0 && tipoPoliza.trimmed().isEmpty() && !fecha.isValid(); }
    bool operator==(const DatosEjercido& o) const
    {
        return poliza == o.poliza && tipoPoliza.trimmed() == o.tipoPoliza.trimmed() && fecha == o.fecha;
    }
};

struct ResultadoQuitaEjercido {
    bool ok = false;          // taken off and committed
    bool sinCambio = false;   // the data kept are still on screen: nothing to take off, nothing written
    std::optional<QString> mensaje;  // other exercised data typed: refused (information icon)
    bool modificado = false;  // changed at another workstation since it was loaded: nothing written
};

// Takes the exercised data off the loaded receipt. `anterior`: the data kept when CAMBIO was
// pressed; `enPantalla`: what the three fields hold now. Unless the fields are empty nothing is
// written (other data typed are refused with their message). Otherwise, in one transaction on
// `con`: the header, only while it holds the version loaded and is still exercised, goes back to
// committed without policy; each line gets a row that takes its exercised amount back (the
// cancellation mark, the old exercise date, in the group its save wrote; with its programme's
// names when `programas`); the audit row (a change) unless `textoBitacora` is empty. The
// committed budget is left as it is. Any failure undoes all of it. A receipt that the official
// receipts' daily entry exercised (its entry recorded under the receipt and its exercise date)
// is refused with `mensaje` naming the entry: its exercise stays while the entry stands.
// The entry is looked up on the context's accounting connection, as it is; the audit row names the
// context's user.
ResultadoQuitaEjercido QuitaEjercidoRecibo(const ContextoSesion& ctx, sql::Conexion& con, const Recibo& cargado,
                                           const DatosEjercido& anterior, const DatosEjercido& enPantalla,
                                           const QString& textoBitacora, bool programas = false);

namespace textos {
inline const QString kOtraPoliza = QStringLiteral(
    "Si desea ejercer el recibo con otra póliza, primero debe cancelar el cheque y despues volver a ejercer.");
}  // namespace textos

}  // namespace provexa::recibos
