#pragma once
// Cancellation of what is still pending of single lines of a purchase order: the lines' pending
// quantity is zeroed and recorded as cancelled, each cancellation is kept with its reason in
// COM_OrdenCompraD_DatosCancel, and the committed budget of the cancelled part comes back.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::compras {

inline const QString kSinDepartamentoCancelacion =
    QStringLiteral("Debe identificar de que departamento se hace la cancelación");
inline const QString kClaveCancelacionIncorrecta = QStringLiteral("La clave de permiso de cancelación no corresponde");
namespace textos {
// A line whose cancelled part has figures past what its columns hold.
QString ImporteCanceladoExcedido(int renglon);
}  // namespace textos

// Who cancels: the option's department text and the setting that holds the hash of its
// permission code.
enum class DepartamentoCancelacion { AlmacenGeneral, AlmacenPapeleria, Compras };
QString TextoDepartamentoCancelacion(DepartamentoCancelacion d);
// Whether the typed code, trimmed, is the department's permission code (letter case counts), a
// password of the company (core/claves_empresa.h): none set accepts nothing. A refusal is noted
// against `usuario`.
bool ClaveCancelacionCorrecta(sql::Conexion& con, DepartamentoCancelacion d, const QString& tecleada, long usuario);
// What the window says of a refused code while the department's code is not set (empty once set).
QString AvisoCancelacionSinClave(sql::Conexion& con, DepartamentoCancelacion d);

// One line of the order as the window shows it.
struct RenglonOC {
    int renglon = 0;
    QString producto, descripcion, unidad, marca, cuenta, ccosto;
    int tiempoEntrega = 0;
    Moneda cantidad, saldo, entrada, cancelada, unitario, importe, impuesto, total;
    // What is still pending: ordered less received less cancelled (a receipt undone after a
    // cancellation makes its quantity pending again, and only that).
    Moneda Pendiente() const;
    // Only a line with something pending can be ticked.
    bool Cancelable() const { return Pendiente() > Moneda(); }
    // The pending part's amount and tax (the stored amount and tax in proportion to the pending
    // part of the ordered quantity) and their sum.
    Moneda ImportePendiente() const;
    Moneda ImpuestoPendiente() const;
    Moneda TotalPendiente() const;
};

// The order's header as the window shows it and its lines in line order; nothing when the
// order does not exist or the read failed (`ok` false, errors on the connection).
struct OrdenCancelable {
    long folio = 0;
    QDate fecha;
    QString estatus, proveedor, cotizacion;
    int proveedorClave = 0, entregarEn = 0, tipoSolicitud = 0, tipoOrden = 0;
    long consecutivoCompras = 0, grupo = 0, numero = 0, solicitud = 0;
    // Whether the order committed its lines with their tax (as PAR_SepararIVA was when it was
    // issued), so a cancellation gives back exactly what was committed.
    bool comprometioImpuesto = false;
    // The order's row version as loaded: its cancellation claims it, so a window loaded before
    // a payment, a release or any other change of the order is refused instead of giving back
    // budget the other workstation already gave back.
    std::optional<int64_t> version;
    std::vector<RenglonOC> renglones;
};
std::optional<OrdenCancelable> LeeOrdenCancelable(sql::Conexion& con, long folio, bool& ok);

// What stays of the order: the pending amounts, tax and totals of the lines not ticked. A sum
// beyond the money type has no value (never a wrapped-round amount).
struct TotalesCancelacion {
    std::optional<Moneda> subtotal, impuesto, total;
    bool Caben() const { return subtotal && impuesto && total; }
};
inline const QString kTotalCancelacionExcede =
    QStringLiteral("El total de lo que queda de la orden excede el máximo que se puede calcular, Verifique...");
TotalesCancelacion CalculaTotales(const std::vector<RenglonOC>& renglones, const std::vector<bool>& marcados);

enum class FinCancelacion {
    Hecha,            // written (or nothing to cancel)
    SinDepartamento,  // refused: no department chosen
    ClaveIncorrecta,  // refused: wrong permission code
    Modificada,       // refused: a line or the order changed since it was loaded
    Pagada,           // refused: the order is paid (its whole commitment is released already)
    Falla             // the database failed (errors on the connection)
};

// Cancels the pending part of the lines given, as they were loaded (the ticked ones with
// something pending; others are skipped), in one transaction on `con`: each line is claimed with
// the balance and cancelled quantity it was loaded with and the order expected not cancelled
// (and still at `version`, when given: the version the window loaded), then the lines and their
// cancellation records are written set-based and their budget comes back. A line whose
// cancellation record would hold an amount past its NUMERIC(18,4) column is refused first
// (Falla, its message on the connection naming the line). An order with a live
// paid mark (other than a mark of a part) is refused: that payment released its whole
// commitment, and its undo commits again only what the lines still hold. A refusal or a failure
// writes nothing. The reason may be empty.
// Each line gives back its pending part of what it committed: with its tax when the order
// committed tax (`comprometioImpuesto`), else without.
FinCancelacion CancelaRenglonesOC(const ContextoSesion& ctx, sql::Conexion& con, long folio, const std::vector<RenglonOC>& renglones,
                                  std::optional<DepartamentoCancelacion> departamento, const QString& clave,
                                  const QString& motivo, bool comprometioImpuesto,
                                  std::optional<int64_t> version = std::nullopt);

}  // namespace provexa::compras
