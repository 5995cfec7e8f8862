#pragma once
// The movements of a works contract: its changes (extension, reduction, new execution period)
// and how each is saved and cancelled against the budget.
//
// A save or a cancellation is one transaction with the account's budget keys locked: the
// internal folio is taken as the contract's highest + 1 under that lock, the limits (available
// budget for an extension, contract balance for a reduction) are checked again on figures read
// there, then the movement row, its commitment and its ledger row are written. A cancellation
// claims the row's version and its active status, so a row changed or cancelled at another
// workstation is refused. A refused or failed operation writes nothing.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "works/contrato_obra.h"

namespace provexa::obras {

namespace textos_movimiento {
inline const QString kSimultaneo = QStringLiteral("El Movimiento AMPLIACION - REDUCCION Simultaneo, no es valido");
inline const QString kCapturarFechas = QStringLiteral("Debe Capturar las Fechas correspondientes");
inline const QString kCapturarImporte = QStringLiteral("Debe Capturar el Importe correspondiente");
inline const QString kSinSaldoDisponible =
    QStringLiteral("No hay suficiente Saldo Disponible, para el Importe Capturado");
inline const QString kReduccionMayor = QStringLiteral(
    "No se puede aplicar la Reduccion, debido a que el saldo comprometido del contrato es menor al Importe ");
inline const QString kFechasIncorrectas = QStringLiteral("Las Fechas del periodo de Ejecucion  estan Incorrectas");
inline const QString kImporteCero = QStringLiteral("No se grabo el registro, el importe capturado es CERO");
inline const QString kAmpliacionMayor =
    QStringLiteral("No se puede cancelar la Ampliacion debido a que el saldo del Contrato es menor al Requerido");
inline const QString kPagoMayor = QStringLiteral(
    "No se puede aplicar el Pago, debido a que el saldo comprometido del contrato es menor al Importe ");
inline const QString kOrdenRegistrada = QStringLiteral("Se Registro el numero de Orden ");
inline const QString kSeguroBaja = QStringLiteral("Esta seguro de que desea dar de BAJA el Movimiento  ?");
inline const QString kFolioNoRegistrado = QStringLiteral("El Numero de Folio no Registrado o Esta dado de BAJA");
inline const QString kContratoNoRegistrado = QStringLiteral("El Numero de Contrato no Registrado o Esta dado de BAJA");
inline const QString kTituloCambios = QStringLiteral("OBRAS POR CONTRATO - Cambios");
inline const QString kTituloPagos = QStringLiteral("OBRAS POR CONTRATO - Anticipo y Estimaciones");
inline const QString kBannerNuevo = QStringLiteral("** NUEVO **");
}  // namespace textos_movimiento

// The kind of a change from its three boxes: code (empty for none, or for an extension with a
// reduction) and the description the cancel's ledger concept carries.
struct TipoMovimientoObra {
    QString codigo;
    QString descripcion;
};
TipoMovimientoObra TipoMovto(bool reprogramacion, bool ampliacion, bool reduccion);
// The kinds that lower the contract amount ("RD", "RR") and that raise it ("AM", "RA").
bool EsReduccionObra(const QString& codigo);
bool EsAmpliacionObra(const QString& codigo);

// One change as the window hands it over.
struct CambioObra {
    QString tipo;                 // "RE", "RA", "RR", "AM", "RD"
    QString descripcion;          // from TipoMovto
    int32_t interno = 0;          // the shown movement (for a cancellation)
    QString oficioModificatorio;  // OBR_OficioModificatorio
    QString acuerdo;              // OBR_OficioAutorizacion
    QDate fecha;                  // OBR_FechaMov
    QDate inicio, fin;            // the new period (kinds with a rescheduling)
    Moneda importe;               // positive; 0 for "RE"
    std::optional<int64_t> version;
};

// One payment (estimate or advance) as the window hands it over.
struct PagoObra {
    int32_t interno = 0;  // the shown payment (order stage, cancellation)
    QString autorizacion, referencia, concepto, orden;
    QDate fecha;
    Moneda importe;
    std::optional<int64_t> version;
};

// One movement row (internal folio above 0) as the changes and payments windows show it.
struct MovimientoLeido {
    int32_t interno = 0;
    QString tipo, estatus;
    QString oficioModificatorio, autorizacion, referencia, concepto, orden;
    QDate fecha, inicio, fin;
    Moneda importe;
    std::optional<int64_t> version;
};
// The movement of the folio and internal folio; nothing when there is none or on a failure
// (`ok` false).
std::optional<MovimientoLeido> LeeMovimientoObra(sql::Conexion& con, int32_t folio, int32_t interno, bool& ok);
// The internal folio of the contract's next movement: its highest + 1.
std::optional<int32_t> SiguienteInternoObra(sql::Conexion& con, int32_t folio);
// The highest folio of a contract that is not cancelled; 0 when there is none.
std::optional<int32_t> UltimoFolioActivoObra(sql::Conexion& con);

enum class RechazoMovimiento {
    Ninguno,
    SinTipo,          // no kind from the boxes
    ImporteCero,      // kImporteCero
    SinDisponible,    // kSinSaldoDisponible
    ReduccionMayor,   // kReduccionMayor
    AmpliacionMayor,  // kAmpliacionMayor
    FechasIncorrectas,
    PagoMayor,  // kPagoMayor
    Modificado,  // changed or cancelled at another workstation since it was shown
    FaltaCampo   // kCapturarCampo: a change without its agreement or its date
};
QString TextoRechazoMovimiento(RechazoMovimiento r);

struct ResultadoMovimiento {
    bool ok = false;  // done and committed; otherwise a refusal or a failure (errors on the connection)
    RechazoMovimiento rechazo = RechazoMovimiento::Ninguno;
    int32_t interno = 0;
};

class MovimientosObra {
public:
    explicit MovimientosObra(sql::Conexion& con) : con_(con) {}

    FuentePresupuestado presupuestado;
    QDate hoy = QDate::currentDate();

    // Saves `m` as the next movement of the loaded contract `c`.
    ResultadoMovimiento GrabaCambio(const DatosContrato& c, const CambioObra& m, const QString& cuentaNombre);
    // Cancels the shown change `m` of `c` (its internal folio and version as shown).
    ResultadoMovimiento CancelaCambio(const DatosContrato& c, const CambioObra& m, const QString& cuentaNombre);

    // Registers a payment ("PG", no order number, nothing committed) of at most the balance.
    ResultadoMovimiento GrabaPago(const DatosContrato& c, const PagoObra& p);
    // Stores the order number of the shown active payment: exercised on the ledger, released
    // from the commitment; refused when the contract would be exercised past its amount.
    ResultadoMovimiento RegistraOrdenPago(const DatosContrato& c, const PagoObra& p, const QString& cuentaNombre);
    // Cancels the shown payment; one with an order number has its posting reversed.
    ResultadoMovimiento CancelaPago(const DatosContrato& c, const PagoObra& p, const QString& cuentaNombre);

private:
    std::optional<Moneda> SaldoContrato(int32_t folio);
    // Inside the caller's transaction: whether the contract row is still active and holds the
    // version the window loaded; `rechazo` Modificado when it is not (nothing after a failure).
    bool ContratoVigente(const DatosContrato& c, RechazoMovimiento& rechazo);
    // Claims the shown payment's version (inside the caller's transaction) and reads it as
    // stored; nothing on a failure, with `rechazo` Modificado when it changed elsewhere.
    struct PagoGuardado {
        Moneda importe;
        QString orden;
    };
    std::optional<PagoGuardado> ReclamaPago(const DatosContrato& c, const PagoObra& p, RechazoMovimiento& rechazo);
    // One ledger row of the contract's account; the values that differ between a change, an
    // order stage and their cancellations are given.
    struct Asiento {
        QDate fecha, fechaFinal;  // values 6 and 7; the month (value 14) is the second one's
        QString referencia, concepto;
        Moneda comprometido, ejercido;
        bool pago = false;  // value 16, and value 15 on the whole cost centre
    };
    bool EscribeLibro(const DatosContrato& c, const PreviosObra& p, const QString& cuentaNombre, const Asiento& a);
    sql::Conexion& con_;
};

}  // namespace provexa::obras
