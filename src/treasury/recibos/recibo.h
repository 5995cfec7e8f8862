#pragma once
// The official receipt ("RECIBO OFICIAL - Solicitud de Pago") as rules, without widgets: its
// types and statuses, the stored receipt (header COM_VDReciboSolicPago, budget lines
// COM_VDReciboSolicPagoD, retentions COM_VDReciboSolicPagoRet and its invoices, the rows of
// CXP_DetalleFacturas of type 2), the rules of its invoice rows and the receipt's reads of the
// header table.

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::recibos {

// --- Types and statuses ---

// A receipt type (SPA_Tipo) with what it changes.
struct TipoRecibo {
    int codigo = 0;
    QString texto;                      // as the type list shows it
    bool compruebaTotalFacturas = false;  // the invoice total must equal the receipt total
    bool llevaRetenciones = false;        // retention rows are checked and stored
    bool llevaCuentaPorComprobar = false;  // the expenses-to-verify account is shown and stored
    bool presupuestoFlexible = false;      // the line budget check accepts a line over budget
};
constexpr int kTiposRecibo = 9;
const std::array<TipoRecibo, kTiposRecibo>& TiposRecibo();
// The type of a code; nothing outside 1 to 9.
const TipoRecibo* BuscaTipoRecibo(int codigo);
constexpr int kTipoNuevo = 1;  // a new receipt starts with type 1

// A status (SPA_Estatus) with its label on the window.
enum class Estatus { Comprometido, Ejercido, Baja };
struct EstatusRecibo {
    Estatus estatus;
    QString valor;     // as stored: '' committed, 'A' exercised, 'B' cancelled
    QString etiqueta;  // the label shown
    QString control;   // the label's objectName
};
const std::array<EstatusRecibo, 3>& EstatusRecibos();
// The status a stored value stands for (blanks trimmed); nothing for an unknown value.
const EstatusRecibo* BuscaEstatus(const QString& valor);
const EstatusRecibo& DatosEstatus(Estatus e);

// --- The stored receipt ---

struct LineaRecibo {
    QString cuenta, ccosto, partida;
    // The earlier window's key cells "U. R.", "Prog" and "Dpto" (the stored cost centre's first
    // three levels); its "Partida" is `partida`.
    QString ur, prog, dpto;
    Moneda asignado, ejercido, comprometido, importe, saldo;
    int32_t meta = 0, actividad = 0;
};

struct RetencionRecibo {
    QString cuenta;
    Moneda importe;
};

// An invoice of the receipt (a row of CXP_DetalleFacturas of type 2) as it is saved and loaded.
struct FacturaRecibo {
    QString factura;
    QDate fecha, vencimiento;
    QString porIva;                     // CXP_PorcIVA, as typed
    bool retIsr = false;                // the income-tax retention ("Si")
    Moneda importe;
    std::optional<int64_t> directorio;  // CXP_ClaveDirectorio; none: Null
    QString uuid;
    // The invoice grid's row it stands on (1: the first), which a refusal names.
    int renglon = 0;
};

// The invoice grid's columns: one fixed row, invoices from row 1.
constexpr int kColumnasFacturaRecibo = 8;
namespace colfac {
constexpr int kFactura = 0, kFecha = 1, kVencimiento = 2, kPorIva = 3, kRetIsr = 4, kImporte = 5, kDirectorio = 6,
              kUuid = 7;
}  // namespace colfac
using RenglonFacturaRecibo = std::array<QString, kColumnasFacturaRecibo>;

// The invoice grid's rows as typed: index 0 stands for the heading row and is never read.
struct FacturasRecibo {
    std::vector<RenglonFacturaRecibo> filas = std::vector<RenglonFacturaRecibo>(2);

    int Ultima() const { return int(filas.size()) - 1; }
    QString Celda(int fila, int columna) const;
};

struct Recibo {
    int32_t folio = 0;
    QString referenciaAlt, unidadResp, concepto, nombre, beneficiario;
    QDate fecha;                        // SPA_FechaComprometido
    int32_t poliza = 0;                 // SPA_Poliza; none: 0
    QString tipoPoliza;                 // SPA_TipoPol
    QDate fechaEjercido;                // SPA_FechaEjercido; none: invalid (also for 01/01/1900)
    QString estatus;                    // SPA_Estatus, trimmed
    QString cuentaProv, cuentaXComprobar, cuentaIva;
    int tipo = kTipoNuevo;
    Moneda importeIva;
    int32_t referencia = 0;             // SPA_Referencia
    QString cuenta;                     // SPA_Cuenta: the earlier window's header account
    std::optional<int64_t> version;     // the row version loaded
    // A negative line amount was authorised with the key (the window asks for it before the
    // save): without it the save refuses a new receipt with one.
    bool negativaAutorizada = false;
    std::vector<LineaRecibo> lineas;
    std::vector<RetencionRecibo> retenciones;
    std::vector<FacturaRecibo> facturas;
};

// --- Invoice rows ---

// A complete row: number, both dates, VAT percentage and the ISR retention given, an amount
// that rounds to a whole number other than 0, and a directory key other than 0.
bool FacturaCompleta(const FacturasRecibo& f, int fila);
// An earlier row has the same number, VAT percentage and directory key; never for a grid of a
// single row.
bool FacturaRepetida(const FacturasRecibo& f, int fila);
// The sum of every row's amount, exact: none when it leaves the money type.
std::optional<Moneda> TotalFacturas(const FacturasRecibo& f);
// The invoices of the grid's rows that carry an invoice number, read once as the save stores
// them (checked first: see FacturaCompleta).
std::vector<FacturaRecibo> FacturasDeRejilla(const FacturasRecibo& f);
// A stored invoice as its grid row shows it.
RenglonFacturaRecibo RenglonDeFactura(const FacturaRecibo& f);

// --- Header fields ---

// A key typed in header field `campo` (txtDato's index, alike in both receipt windows): upper
// case; nothing more once the field holds `maxLength` characters (Enter and Backspace pass, and
// typing over a selection); the reference and the policy take digits, the account levels (6 to
// 8) digits and the blank and no Enter while empty, the policy type letters. Answers the key,
// 0 when it is dropped.
int FiltraTeclaDatoRecibo(int campo, int tecla, const QString& textoSinFormato, int maxLength, bool haySeleccion,
                          bool vacio);
// Why FiltraTeclaDatoRecibo did not take a printable character, for the status line.
QString MotivoTeclaDatoRecibo(int campo, QChar caracter);

// --- Reads of the header table ---

// The receipts' reads. A failed read is reported once through ManejaErrorBD (no retry) and
// answers nothing.
class RepositorioRecibos {
public:
    explicit RepositorioRecibos(ConexionRef con) : con_(std::move(con)) {}

    // The highest stored folio, 0 on an empty table.
    std::optional<int32_t> BuscaUltimo() const;

    // The navigation of the record toolbar through COM_VD_Busqueda.
    enum class Accion { Primero = 1, Anterior = 2, Siguiente = 3, Ultimo = 4 };
    struct Busqueda {
        bool ok = false;
        std::optional<int32_t> folio;  // nothing: no receipt in that direction
    };
    Busqueda Busca(Accion accion, int32_t folioActual) const;

    // A new receipt's folio: the highest stored one plus one, then the first from there that no
    // other workstation holds, now reserved for this one (folio kind 5) in company `empresa`.
    std::optional<int32_t> NuevoFolio(int empresa) const;
    // Frees every receipt folio this workstation holds in company `empresa`.
    bool LiberaFolios(int empresa) const;

    // The stored status of a folio ('' committed, 'A' exercised, 'B' cancelled, trimmed).
    struct Encabezado {
        bool ok = false;
        std::optional<QString> estatus;  // nothing: no receipt has the folio
    };
    Encabezado EstatusDe(int32_t folio) const;

    // The sum of the stored retentions of a folio (Null counts as 0).
    std::optional<Moneda> RetencionesGuardadas(int32_t folio) const;

private:
    ConexionRef con_;
};

// The net total of a loaded receipt: its lines' amounts plus the VAT amount minus the stored
// retentions of the folio; nothing after a failed read, nor when the net total does not fit the
// money type (told under the title: a total short of an amount is never shown).
std::optional<Moneda> TotalRetenciones(const RepositorioRecibos& repo, int32_t folio,
                                       const std::vector<LineaRecibo>& lineas, Moneda importeIva,
                                       const QString& titulo);
// The net total as the window shows it ("#,###,###,###.#0").
QString TextoTotalRecibo(Moneda total);

}  // namespace provexa::recibos
