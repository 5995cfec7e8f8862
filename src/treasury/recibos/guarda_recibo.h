#pragma once
// Saving an official receipt as rules, without widgets: the checks of the screen before a save
// (dates, accounts, retention rows, budget lines, invoices, the exercised data of a prior-period
// receipt) as one function answering the message, the control and the row; and the save itself,
// one transaction: header (a taken folio replaced by the next), lines, the budget commitment
// checked again under the lock, the commitment-ledger rows by capture mode, retentions, invoices
// and the audit row.

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "budget/libro_compromisos.h"
#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "treasury/recibos/lineas_recibo.h"
#include "treasury/recibos/modos_captura.h"
#include "treasury/recibos/recibo.h"

namespace provexa::sql {
class LlamadaProcedimiento;
}

namespace provexa::recibos {

// --- Checks ---

// What the window holds when it saves, read once: the header as typed values, and its grids'
// rows as typed, which the checks read and ReciboDePantalla turns into the receipt saved.
struct PantallaRecibo {
    Recibo recibo;  // header and VAT; its lines, retentions and invoices come from the grids below
    bool fechaVacia = false;
    ConfiguracionLineas cfg;
    RenglonesLineas lineas;                // the lines grid's rows as shown
    std::vector<QStringList> retenciones;  // the retentions grid's rows: account levels, then the amount
    FacturasRecibo facturas;               // the invoice grid's rows
    Moneda totalRecibo;                    // lblTOTAL
    EstadoModos modos;
    bool capturaFacturas = false;          // PAR_CapturaFacturas
    bool separarIva = false;               // PAR_SepararIVA
    bool saldoEjercido = false;            // "Saldo Ejercido" ticked
    QString textoFolio;                    // the folio box as typed (without separators)
    QString textoIva;                      // the VAT box as typed
};

enum class FocoRecibo {
    Ninguno,
    Fecha,
    CuentaProveedor,
    CuentaXComprobar,
    CuentaIva,
    Retenciones,
    Lineas,
    Facturas,
    Ejercer,
    Poliza,
    TipoPoliza,
    FechaEjercido,
    Folio,
    ImporteIva
};

struct ChequeoRecibo {
    bool ok = false;
    std::optional<QString> mensaje;  // information icon
    QString titulo;                  // empty: the window's caption
    FocoRecibo foco = FocoRecibo::Ninguno;
    int fila = -1;                   // the grid row made current (0: the first data row)
    // A negative amount at `fila`: the window asks for the authorisation key and, when it is
    // given, checks again with `negativaAutorizada`.
    bool pideAutorizacion = false;
};

// The folio typed in its box: nothing when it is empty or 0 (a new receipt takes the next one) or
// a whole number an INT column holds; else the message that refuses it. A folio read past that
// would be taken as none and save a receipt under another folio.
std::optional<QString> RevisaFolioRecibo(const QString& texto);
// The VAT typed in its box: nothing when it is an amount of 0 or more that fits its column; else
// the message that refuses it. Checked where it is typed and again at save.
std::optional<QString> RevisaImporteIva(const QString& texto);

// The checks before a save, in their order; the first that fails answers. `negativaAutorizada`:
// the key was given for a negative amount, and the checks go on past it.
ChequeoRecibo ValidaRecibo(const PantallaRecibo& p, const BusquedasLineas& b, bool negativaAutorizada = false);

// The receipt's lines as the save stores them: every row from the first while its first account
// level is not empty, with its key formatted, its budget item and its figures.
std::vector<LineaRecibo> LineasDeRejilla(const ConfiguracionLineas& cfg, const BusquedasLineas& b,
                                         const RenglonesLineas& renglones, int tipo);
// The retention rows with an account and an amount other than 0.
std::vector<RetencionRecibo> RetencionesDeRejilla(const BusquedasLineas& b, const std::vector<QStringList>& renglones);
// The receipt a checked window saves: its header with the lines, retentions and invoices of
// its grids as typed values, the only thing the save takes.
Recibo ReciboDePantalla(const PantallaRecibo& p, const BusquedasLineas& b);

// The budget item of an account: its segment of the level the company stores items at; empty
// when it stores none.
QString PartidaDeCuenta(const QString& cuenta);

// The programme and sub-programme names of the lines' "Prog" cells (COM_VD_NombreProgSProg),
// which the earlier window's ledger rows carry; a programme not found has empty names. Nothing
// after a failed read (errors on the connection).
using NombresProgramas = QHash<QString, std::pair<QString, QString>>;
std::optional<NombresProgramas> LeeProgramasRecibo(sql::Conexion& con, const std::vector<LineaRecibo>& lineas);

// A line's commitment-ledger movement before its amounts, as every writer of the receipt's rows
// starts it: account, cost centre (none when the company checks by account only), the item its
// save stored, folio, receipt date, the month of `fechaMes`, beneficiary, assigned budget and,
// when `programas` are given, the names of its programme.
MovimientoLibro MovimientoLineaRecibo(const Recibo& r, const LineaRecibo& l, int32_t folio, const QDate& fechaMes,
                                      const NombresProgramas* programas = nullptr);

// --- Save ---

struct OpcionesGuardado {
    bool nuevo = true;  // no status label shown: the header, lines, retentions and invoices are stored
    bool anterior = false, saldosIniciales = false;  // capture modes
    // The lines' amounts were checked against the budget as they were typed (normal capture, not
    // NO VALIDAR, not the types that accept any amount): they are checked again under the lock.
    bool validaPresupuesto = true;
    QString referencia;  // as typed
    QString textoBitacora;  // the audit row's text
};

// The movements a save writes for its lines, by capture mode: a committed row (normal capture),
// an exercised one (a policy given), a committed then an exercised one (ANTERIOR), an opening
// row (SALDOS INICIALES).
std::vector<MovimientoLibro> MovimientosRecibo(const Recibo& r, const OpcionesGuardado& o, int32_t folio,
                                               const NombresProgramas* programas = nullptr);

struct ResultadoGuardado {
    bool ok = false;
    int32_t folio = 0;           // the folio stored
    bool folioCambiado = false;  // another workstation had taken the proposed one
    bool sinPresupuesto = false; // a line no longer fits its budget: nothing stored
    bool modificado = false;     // changed at another workstation since it was loaded: nothing stored
};

// Stores the receipt in one transaction on `con`; any failure rolls everything back (errors on the
// connection). A receipt already stored (a committed one being exercised) has its header
// updated in place and keeps its lines, retentions and invoices with their paid marks.
// The entries and the budget figures are read on the context's accounting connection, as it is.
ResultadoGuardado GuardaRecibo(const ContextoSesion& ctx, sql::Conexion& con, const Recibo& r,
                               const OpcionesGuardado& o);

// What each receipt window gives the one saving transaction: its header procedure with its
// values (answering FoliO), the writer of a new receipt's lines, what follows the ledger rows
// (retentions, invoices), whether the ledger rows carry programme names and an audit row is
// written.
struct PasosGuardadoRecibo {
    QString procedimiento;
    QVariantList encabezado;
    std::function<bool(sql::Conexion&, int32_t folio)> lineas;
    std::function<bool(sql::Conexion&, int32_t folio)> anexos;
    bool programas = false;
    bool bitacora = true;
};
// The saving transaction: the loaded header claimed by its version (a stored receipt), the header
// procedure, a new receipt's lines, its budget committed and checked again under the lock (a new
// receipt in normal capture without policy), the ledger rows of `r.lineas` in one write, the
// window's other rows and the audit row.
ResultadoGuardado GuardaReciboCon(const ContextoSesion& ctx, sql::Conexion& con, const Recibo& r,
                                  const OpcionesGuardado& o, const PasosGuardadoRecibo& pasos);

// COM_VD_CapturaReciboSolicPagoAlt, COM_VD_CapturaReciboSolicPagoDet and
// COM_VD_ComprometePresupuestoAlt.
void RegistraProcedimientosRecibo();

// The body both header procedures share: a new receipt's header (the folio choice serialised
// among workstations: a folio another receipt holds, or none, becomes the highest plus one) or a
// stored one's columns updated in place; answers FoliO, the folio used.
bool GuardaEncabezadoRecibo(sql::LlamadaProcedimiento& p, qlonglong folio, bool nuevo, const QStringList& columnas,
                            const QVariantList& valores);

// The lines' part of the audit text: " con Renglones = " n "  Importe Total RO = $ " total.
QString DatosBITdeRO(const std::vector<LineaRecibo>& lineas);
// The audit text of a save.
QString TextoBitacoraRecibo(int32_t folio, const QString& referencia, bool saldoEjercido, bool baja,
                            const std::vector<LineaRecibo>& lineas, int tipo);

namespace textos {
inline const QString kCapturarFecha = QStringLiteral("Es necesario capturar la fecha");
inline const QString kCapturarCuentaProveedor = QStringLiteral("Es necesario capturar la Cuenta del proveedor.");
inline const QString kCapturarCuentaXComprobar =
    QStringLiteral("Es necesario capturar la Cuenta de Gastos por Comprobar.");
inline const QString kCapturarCuentaIva = QStringLiteral("Es necesario capturar la Cuenta de I.V.A.");
inline const QString kFolioNoValido =
    QStringLiteral("El folio capturado no es válido: escriba un número entero de 1 a 2,147,483,647.");
inline const QString kIvaNoEsImporte = QStringLiteral("El importe del I.V.A. no es un importe válido.");
inline const QString kIvaNegativo = QStringLiteral("El importe del I.V.A. no puede ser negativo.");
inline const QString kIvaExcede =
    QStringLiteral("El importe del I.V.A. excede el importe máximo que se puede guardar (99,999,999,999,999.9999).");
inline const QString kTituloValidacionRecibos = QStringLiteral("Validación de Recibos oficiales");
inline const QString kNegativo = QStringLiteral(
    "Hay un importe negativo en el recibo \n Para grabarlo así, requiere Autorización \n\nContinuar  ??");
inline const QString kNegativoSinAutorizacion = QStringLiteral(
    "Hay un importe negativo en el recibo. Para grabarlo así, requiere Autorización. No se guardó nada.");
inline const QString kTotalFacturasDistinto =
    QStringLiteral("El total del recibo no es igual al total de las facturas indicadas. Verifique...");
inline const QString kIndicarDatosPoliza =
    QStringLiteral("Debe indicar los datos  de la póliza con el que se ejercio el recibo oficial");
inline const QString kIndicarPoliza = QStringLiteral("Debe indicar el no. de póliza con el que se ejercio el recibo oficial");
inline const QString kIndicarTipoPoliza =
    QStringLiteral("Debe indicar el tipo de póliza con el que se ejercio el recibo oficial");
inline const QString kIndicarFechaEjercido =
    QStringLiteral("Debe indicar la fecha de Ejercido con el que se ejercio el recibo oficial");
inline QString RenglonIncorrecto(int renglon)
{
    return QStringLiteral("Los datos contables del renglon %1 estan incorrectos!!, \n Si el renglon es un error, favor de "
                          "eliminarlo, sino favor de corregir")
        .arg(renglon);
}
inline QString CifrasExcedidas(int renglon)
{
    return QStringLiteral("Las cifras del renglon %1 exceden el máximo que se puede guardar (99,999,999,999,999.9999), "
                          "Verifique...")
        .arg(renglon);
}
inline QString FacturaIncorrecta(int renglon)
{
    return QStringLiteral("Los datos de la factura en el renglón %1 estan incorrectos!!, \n Si el renglon es un error, "
                          "favor de eliminarlo, de lo contrario corregir.")
        .arg(renglon);
}
inline QString SinImporte(const QString& cuenta) { return QStringLiteral("El renglon con cuenta %1 No tiene Importe ").arg(cuenta); }
inline QString RetencionNegativa(int renglon)
{
    return QStringLiteral("El importe de la retención del renglón %1 no puede ser negativo.").arg(renglon);
}
inline QString CuentaIncompleta(const QString& importe)
{
    return QStringLiteral("El renglon con importe de $ %1 Tiene los datos de Cuenta incompletos ó incorrectos ").arg(importe);
}
inline QString FolioUtilizado(int32_t anterior, int32_t nuevo)
{
    return QStringLiteral("El folio %1 ya ha sido utilizado en otro recibo. El folio actual se cambiará a: [%2]")
        .arg(anterior)
        .arg(nuevo);
}
// A receipt claimed by the official-receipts entry of its day, not confirmed in accounting yet.
inline QString ReciboEnContabilizacion(int32_t folio, const QDate& dia)
{
    return QStringLiteral("El recibo %1 ya fue tomado por la póliza de recibos oficiales del día %2, que aún no se confirma "
                          "en contabilidad; no se puede modificar.")
        .arg(folio)
        .arg(dia.toString(QStringLiteral("dd/MM/yyyy")));
}
// A booked receipt saved with another committed date: %1 the receipt, %2 its entry, %3 its day.
inline QString ReciboAsentadoEnSuDia(int32_t folio, const QString& poliza, const QDate& dia)
{
    return QStringLiteral("El recibo %1 ya está registrado en Vantrel por la póliza %2 con la fecha %3; no se puede "
                          "cambiar su fecha. No se guardó.\n\nSi la fecha no procede, corrija la póliza en Vantrel.")
        .arg(folio)
        .arg(poliza, dia.toString(QStringLiteral("dd/MM/yyyy")));
}
inline QString ReciboSinConsultarContabilidad(int32_t folio)
{
    return QStringLiteral("No se pudo consultar en contabilidad la póliza del recibo %1; no se guardó.").arg(folio);
}
}  // namespace textos

}  // namespace provexa::recibos
