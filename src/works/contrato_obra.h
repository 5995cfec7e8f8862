#pragma once
// The contract of a public work (the contract row of COM_VD_ControldeObra): how it is read,
// checked, saved against the budget and cancelled.
//
// A save is one transaction: the folio is chosen under the turn of the works folios, the
// contract number and the available budget are checked again under the budget keys' lock (so
// two workstations never both take one number or one available amount), then the contract row,
// its commitment and its ledger row are written. A cancellation is one transaction too: the
// active rows of the folio are counted under the same lock, the row's version is claimed, the
// row becomes 'B', its amount is released and a negative ledger row is written. A refused or
// failed operation writes nothing.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "works/cifras_obra.h"

namespace provexa::obras {

namespace textos_contrato {
inline const QString kTitulo = QStringLiteral("OBRAS POR CONTRATO - Registro de contratos");
inline const QString kSinDisponible = QStringLiteral("No hay presupuesto Disponible para esta Cuenta");
inline const QString kNoSuficiente = QStringLiteral("El Presupuesto Disponible no es Suficiente para el Importe Capturado");
inline const QString kCCostoNoExiste = QStringLiteral("El centro de costo especificado no existe");
inline const QString kCapturarCampo = QStringLiteral("Debe capturar datos en el campo");
inline const QString kFechasIncorrectas = QStringLiteral("Las Fechas del periodo de Ejecución estan Incorrectas");
inline const QString kContratoUtilizado = QStringLiteral("El Numero de Contrato ya fue utilizado ");
inline const QString kGraboConFolio = QStringLiteral("El Contrato se Grabo con el Folio ");
inline const QString kSeguroEliminar = QStringLiteral("Esta seguro de que desea eliminar el Contrato?");
inline const QString kYaDeBaja = QStringLiteral("El Contrato ya esta dato de BAJA");
inline const QString kTieneMovimientos =
    QStringLiteral("El Contrato Tiene Movimientos Registrados, Debe darlos de Baja Primero");
inline const QString kBannerAlta = QStringLiteral("** ALTA **");
inline const QString kBannerBaja = QStringLiteral("** BAJA **");
inline const QString kCancelada = QStringLiteral("** C A N C E L A D A **");
inline const QString kSalirSinGuardar =
    QStringLiteral("El contrato capturado no se ha guardado. ¿Desea salir sin guardarlo?");
}  // namespace textos_contrato

// A contract row as the capture window holds it.
struct DatosContrato {
    int32_t folio = 0;
    QString contrato;
    QDate fecha;
    QString oficioAutorizacion, numeroObra, nombreObra;
    QDate inicioEjecucion, finEjecucion;
    QString contratista, programa, fondo, origen, tipoInversion, rfc;
    QString cuenta, ccosto;                        // formatted keys
    QString cuentaSupervision, ccostoSupervision;  // formatted keys
    Moneda importe;                                // OBR_Importe
    QString estatus;                               // "A" active, "B" cancelled
    std::optional<int64_t> version;                // VersionFila as loaded
};

// The three figures the window shows as it saves (kept with the row as shown).
struct CifrasMostradas {
    QString presupuestado, ejercido, saldo;
};

// The next free contract folio: the highest OBR_Folio + 1 (1 when there is none). Nothing after
// a failure (errors on the connection).
std::optional<int32_t> SiguienteFolioObra(sql::Conexion& con);
// The contract row of the folio, whatever its status; nothing when there is none or on a
// failure (`ok` false).
std::optional<DatosContrato> LeeContratoObra(sql::Conexion& con, int32_t folio, bool& ok);
// The active contract row carrying the number; nothing when the number is free.
std::optional<DatosContrato> ContratoConNumero(sql::Conexion& con, const QString& numero, bool& ok);

// The levels of a stored formatted key as the level boxes show them: level 1 from its start, each
// next one after the widths before it and one blank each; an empty text past the key's end.
QStringList NivelesDeClaveObra(const QString& clave, const std::vector<int>& anchos);

// The index (0 to 14) of the first required field whose typed text is empty; -1 when none is.
int CampoFaltanteContrato(const std::array<QString, 15>& textos);
// The end of the execution period must come after its start.
bool PeriodoEjecucionCorrecto(const QDate& inicio, const QDate& fin);

// What every save or cancellation of a contract or of its movements reads before its
// transaction (nothing of the company database is held while the accounting database answers):
// the authorised budget of the account and cost centre, the one the ledger row carries (cost
// centre cut to 8 characters) and whether the account is coupled with cost centre. Nothing
// after a failure.
struct PreviosObra {
    Moneda presupuesto, asignado;
    bool acoplada = false;
};
std::optional<PreviosObra> LeePreviosObra(sql::Conexion& con, const DatosContrato& c, const FuentePresupuestado& fuente);

// The accounts whose budget keys a save or cancellation locks: its supervision account's too, all
// at once and in one order, as the ledger writer locks them, so two documents that share them
// never wait for each other in a circle.
QStringList CuentasBloqueoObra(const DatosContrato& c);
// Locks those keys inside the transaction of a save or cancellation. False (errors on the
// connection) when the wait failed.
bool BloqueaClavesObra(sql::Conexion& con, const DatosContrato& c);

// Why a save or a cancellation wrote nothing although the database answered.
enum class RechazoContrato {
    Ninguno,
    NumeroUtilizado,   // kContratoUtilizado
    SinDisponible,     // kSinDisponible
    NoSuficiente,      // kNoSuficiente
    SinFolio,          // no folio left
    YaDeBaja,          // kYaDeBaja
    TieneMovimientos,  // kTieneMovimientos
    Modificado,        // changed at another workstation since it was loaded
    FaltaCampo,        // kCapturarCampo: a field the capture requires is empty
    FechasIncorrectas  // kFechasIncorrectas: the execution period does not end after it starts
};
// The amount against the available budget, as the amount field checks it on leaving.
RechazoContrato ChecaImporteContrato(Moneda disponible, Moneda importe);
QString TextoRechazoContrato(RechazoContrato r);

struct ResultadoContrato {
    bool ok = false;  // done and committed; otherwise a refusal or a failure (errors on the connection)
    RechazoContrato rechazo = RechazoContrato::Ninguno;
    int32_t folio = 0;
    bool folioCambiado = false;  // saved under another folio than the one shown
};

class ContratoObra {
public:
    explicit ContratoObra(sql::Conexion& con) : con_(con) {}

    // The authorised budget (month 0); the accounting database's unless a test sets it.
    FuentePresupuestado presupuestado;
    // The date of the commitment and of the row; today unless a test sets it.
    QDate hoy = QDate::currentDate();

    // Saves `c` (folio as shown) as a new contract with `cuentaNombre` on its ledger row.
    ResultadoContrato GrabaContrato(const DatosContrato& c, const CifrasMostradas& cifras, const QString& cuentaNombre);
    // Cancels the loaded contract `c`, claiming the version it was loaded with.
    ResultadoContrato CancelaContrato(const DatosContrato& c, const QString& cuentaNombre);

private:
    bool EscribeLibro(const DatosContrato& c, int32_t folio, const QString& cuentaNombre, const PreviosObra& previos,
                      bool cancela);
    sql::Conexion& con_;
};

}  // namespace provexa::obras
