#pragma once
// The energy order (fuel, lubricant or gas for one vehicle and its driver) as a document: its
// folio, the load of a stored order, the checks and the save of the order shown, its
// cancellation and its audit text. The order is a header row of COM_OrdenEnergeticos and its
// lines in COM_OrdenEnergeticosDet; the lines are held in the request form's lines model, with
// the request grid's columns. It commits no budget and moves no stock.
//
// Folios are the highest stored plus one, proposed when a new order starts; a new order is
// saved with the folio shown when it is free, else with the next free one (the user is told
// after the commit), chosen under one turn per document kind inside the saving transaction.
// A change or a cancellation claims the order as it was loaded: an order that another
// workstation changed or cancelled meanwhile is refused and nothing is written.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"
#include "requests/folio_solicitud.h"
#include "requests/impuestos_solicitud.h"
#include "requests/lineas_solicitud.h"

namespace provexa::compras {

using solicitudes::ModeloLineasSMS;
using solicitudes::LineaSolicitud;
using solicitudes::TotalesSMS;

// What the form holds: an order not stored yet, a saved one ('G'), a cancelled one ('C').
enum class EstadoOE { Nueva, Guardada, Cancelada };

struct EncabezadoOE {
    int32_t folio = 0;
    QDate fecha;
    int32_t direccion = 0;
    int32_t subdireccion = 0;
    int32_t departamento = 0;
    int32_t proveedor = 0;
    int32_t vehiculo = 0;   // 0 for a private vehicle
    int32_t conductor = 0;  // 0 for a private vehicle
    QString observaciones, observaciones2, observaciones3;
    int tipo = 0;    // OEN_Tipo: 1 GASOLINA ... 5 GAS BUT.; 0 none
    int fondos = 0;  // OEN_Cuenta: 1 ESTADO, 2 FEDERACION, 4 RECURSOS PROPIOS; 0 none
    bool particular = false;
    QString vehiculoDesc, conductorNom;
    QString centroCosto;  // the header's cost centre, formatted (the lines carry it)

    bool operator==(const EncabezadoOE&) const = default;
};

// The company and user values the order works with.
struct ConfiguracionOE {
    bool enlaceContable = false;
    bool usaMetas = false;
    bool validarSoloCuenta = false;
    bool validarCuentaYCCosto = false;
    bool validarMixto = false;
    bool sinPresupuesto = false;  // EMP_CapturarSolicitudesSinPresupuesto
    int trimBlock = 0;
    QString nombreEmpresa;
    QStringList centrosUsuario;
    QDate fechaProceso;
    long usuario = 0;  // who the audit entries name

    // The company's parameters as the session holds them, with the company's name, the user and
    // the process date of `ctx`.
    static ConfiguracionOE DeSesion(const ContextoSesion& ctx);
};

struct OrdenEnergeticos {
    EncabezadoOE encabezado;
    ModeloLineasSMS lineas;
    EstadoOE estado = EstadoOE::Nueva;
    QDate fechaGuardada;  // the stored date of a loaded order
    int64_t version = 0;  // the row version it was loaded (or last saved) with
    TotalesSMS totales;
};

inline const QString kTablaOE = QStringLiteral("COM_OrdenEnergeticos");

// The proposal for a new order: the highest stored folio plus one, 1 on an empty table.
int32_t SiguienteFolio(sql::Conexion& con, bool& ok);
// The first folio, counting up from `folio`, that no stored order has.
int32_t BuscaFolioLibre(sql::Conexion& con, int32_t folio, bool& ok);
// The folio a new order is saved with, inside the saving transaction.
solicitudes::FolioAsignado AsignaFolioOE(sql::Conexion& con, int32_t folioMostrado);

// Empties the order for a new one under `folio` (the date today, no lines).
void NuevaOrden(OrdenEnergeticos& o, int32_t folio);

enum class ResultadoCarga { Cargada, NoExiste, Fallo };
// Loads the stored order of the folio: header, lines in their row order into grid rows 1, 2 ...
// (lines in use: the rows read), the header cost centre from the last line (with the link), and
// the amounts recomputed with the tax rates in force. NoExiste leaves the order as it was;
// Fallo follows a failure reported to ManejaErrorBD.
ResultadoCarga CargarDatos(const ConexionRef& con, int32_t folio, const ConfiguracionOE& config, OrdenEnergeticos& o);

// Taxes, amounts and the order's totals (each product's rate read once); false when a rate
// could not be read (reported).
bool CalculaTotales(const ConexionRef& con, OrdenEnergeticos& o);

// Repeated products merge into the first row that has them: a later row of the same product
// (services never) whose price, account, cost centre, goal and activity agree with the first
// gives it its quantity and is taken out; rows that differ in any of them stay apart. 0, or the
// row whose added quantity would not fit its column (the lines then left as they were).
int AcumulaProductosRepetidos(ModeloLineasSMS& lineas);
// True when no row has both a code and a quantity other than 0.
bool SinProductosCapturados(const ModeloLineasSMS& lineas);

// The audit detail: " con Producto(s) = " count " Cantidad Total = " quantities ("#,##0.0000")
// "  Importe Total = $ " amounts plus taxes ("#,##0.00"), over the rows with a code.
QString DatosBITdeOE(const ModeloLineasSMS& lineas);
QString TextoBitacoraOE(int32_t folio, const QDate& fecha, const ModeloLineasSMS& lineas);

// A refusal: the message as shown (empty when a check already told the user) and the field
// that takes the focus.
enum class CampoOE { Ninguno, Folio, Fecha, Direccion, Departamento, Proveedor, CentroCosto, Rejilla };
struct FallaOE {
    QString mensaje;
    QString titulo;
    Icono icono = Icono::Informacion;
    CampoOE foco = CampoOE::Ninguno;
};

// The process date: a new order dated before it, and a stored order dated before it, can be
// neither saved nor cancelled.
std::optional<FallaOE> ValidaFechaProceso(const OrdenEnergeticos& o, const ConfiguracionOE& config);
// The order's cost centre must be one the user may charge (with the accounting link); checked
// before a save, a cancellation and a printout.
std::optional<FallaOE> ValidaCCostoUsuario(const OrdenEnergeticos& o, const ConfiguracionOE& config);

// The save's checks, in order: a cancelled order (silently), the sub-direction question of a
// new order, direction, department, supplier, with the link the header cost centre (complete,
// allowed) and the lines' accounts, cost centres, goals and activities, at least one line.
// Nothing when the order may be saved. The lines' checks show their own messages.
std::optional<FallaOE> ValidaGuardado(const ConexionRef& con, const ConexionRef& contable, OrdenEnergeticos& o, const ConfiguracionOE& config);
// Its first two steps alone (the cancelled order, the sub-direction question): what the window
// asks before GuardaDatos, which runs the rest.
std::optional<FallaOE> PreguntaGuardadoOE(const ConexionRef& con, const OrdenEnergeticos& o);
// The checks of the order itself (from direction on, without the question), which GuardaDatos
// also runs, so a save that is not the window's stores nothing the window refuses.
std::optional<FallaOE> RevisaGuardadoOE(const ConexionRef& con, const ConexionRef& contable, OrdenEnergeticos& o,
                                        const ConfiguracionOE& config);

struct ResultadoGuardadoOE {
    bool guardada = false;
    bool nueva = false;
    int32_t folioMostrado = 0;
    bool folioMovido = false;
    // What RevisaGuardadoOE refused (its message shown), for the window to put the focus there.
    std::optional<FallaOE> rechazo;
};

// Writes the order (after ValidaGuardado). A cancelled order is left alone; the process date and
// RevisaGuardadoOE first (their message shown, nothing written); then in one transaction the
// folio of a new order, the header inserted or (claimed as loaded) updated, the lines replaced by
// the rows with a code and a quantity above 0, numbered by their grid row; repeated products are
// merged and the totals recomputed first. A failure undoes everything, leaves the order as it
// was and is shown; a stale order is refused with its own message. After the commit: the folio
// message when it moved, and the audit entry (module 22, action 1 new, 3 change).
ResultadoGuardadoOE GuardaDatos(const ConexionRef& con, const ConexionRef& contable, OrdenEnergeticos& o, const ConfiguracionOE& config);

enum class ResultadoCancelacion { Cancelada, NoAplica, Rechazada, Fallo };
// Cancels a saved order after two questions: process date and cost centre first, then the
// status 'C' written over the order as it was loaded ('G', same version). No audit entry.
ResultadoCancelacion CancelaOrden(const ConexionRef& con, OrdenEnergeticos& o, const ConfiguracionOE& config);

namespace textos::oe {
inline const QString kCaption = QStringLiteral("Orden de Energéticos");
inline const QString kFechaProceso = QStringLiteral("La fecha mínima de proceso es menor a la indicada en el documento. ");
inline const QString kCCostoCompleto = QStringLiteral("Debe indicar el centro de costos completo");
inline const QString kTituloCCostos = QStringLiteral("Válida Centros de Costos");
inline const QString kPreguntaCancelar = QStringLiteral("¿Desea cancelar la orden de energéticos?");
inline const QString kConfirmaCancelar =
    QStringLiteral("¿Esta seguro de cancelar la orden de energéticos? Un vez cancelada no podra recuperarse.");
inline const QString kErrorTransaccion = QStringLiteral(
    "Ocurrió un error en la transacción de guardado de información\r\nNo se llevó a cabo la inserción, favor de verificar");
inline const QString kTituloError = QStringLiteral("ERROR");
inline const QString kRenglonExcede = QStringLiteral(
    "El importe del renglón %1 excede el máximo que se puede guardar (99,999,999,999,999.9999); verifique la CANTIDAD y "
    "el PRECIO...");
inline const QString kTotalExcede = QStringLiteral(
    "El total de la orden excede el máximo que se puede guardar (99,999,999,999,999.9999); verifique las CANTIDADES y "
    "los PRECIOS...");
}  // namespace textos::oe

}  // namespace provexa::compras
