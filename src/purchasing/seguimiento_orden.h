#pragma once
// The rules of the windows that follow an issued purchase order (cancellation, release date,
// paid mark, reprint): the check of the order folio as typed, the totals of the lines shown with
// and without the one-cent balance, the audit text of a cancellation, the release of an order
// and the journal types of the accounting registry that the paid mark quotes.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"
#include "purchasing/orden_compra.h"
#include "purchasing/totales_orden.h"

namespace provexa::compras::seguimiento {

using orden::RenglonOrden;
using orden::TotalesOrden;

// The four windows, and the treasury's payment request of a direct-delivery order, which shows
// the order as the paid window does; what differs between them is told by these.
enum class VentanaSeguimiento { Cancelacion, Liberacion, Pagada, Reimpresion, SolicitudPago };

// Lines and totals. The cancellation and payment-request windows add the lines as they are (tax
// rounded to cents, no balance); the others balance each line and the order total by a cent
// (solicitudes::BalanceaCentavo), with the tax in four decimals when `decimales`
// (PAR_DecimalesRedondeo) is 4. Only the reprint window rounds quantity × price to cents before
// the tax is taken from it.
TotalesOrden CalculaTotales(std::vector<RenglonOrden>& renglones, VentanaSeguimiento ventana, int decimales);
// The plain addition of the cancellation window.
TotalesOrden CalculaTotalesSimple(std::vector<RenglonOrden>& renglones);
// The one-cent balance of a line or of the order total: the net and the tax as rounded by the
// caller; returns the tax, `importe` becomes net + tax.
Moneda AjusteCentavo(Moneda& importe, Moneda neto, Moneda impuesto);

// The audit text of a cancelled order, from the lines shown (rows without a product code are no
// lines): count, total quantity and total amount with tax.
QString DatosBITdeOC(const std::vector<RenglonOrden>& renglones);

// The check of the folio typed in a window.
struct FolioValidado {
    enum class Fin {
        Aceptado,
        SinFolio,      // below 1
        NoExiste,      // no order, or its delivery warehouse is not in the warehouse catalogue
        SinRenglones,  // the order has no lines
        Falla          // a read failed (reported by the database-error handler)
    };
    Fin fin = Fin::Falla;
    int tipoOrden = 0;          // ORDC_TipoORDEN
    int32_t entregarEn = 0;     // ORDC_EntregarEN: > 0 warehouse, < 0 direct charge
    QString nombreAlmacen;      // of a positive warehouse
    QDate fechaElab;
    int32_t consecCOM = 0, grupo = 0, numero = 0;
    QString estatus;            // ORDC_EstatusC as read
    bool CargoDirecto() const { return entregarEn < 0; }
    bool Cancelada() const { return estatus.trimmed() == QLatin1String("C"); }
    // The refusal message ("ERROR"); empty when accepted or after a failure.
    QString Mensaje() const;
};
FolioValidado ValidaFolioOrden(const ConexionRef& con, int32_t folio, VentanaSeguimiento ventana);

// The release of an order as stored: released (ORDC_Liberada 1) with its date. Nothing after
// a failed read (reported).
struct EstadoLiberacion {
    bool liberada = false;
    QDate fecha;
};
std::optional<EstadoLiberacion> LeeLiberacion(const ConexionRef& con, int32_t folio);

// A release date after 1900-01-01 earlier than the order's date asks before it stands.
bool LiberacionAnteriorAOrden(const QDate& liberacion, const QDate& fechaOrden);

enum class FinLiberacion { Grabada, Cancelada, Falla, SinFecha };
// Saves the release in one transaction: the order's release row (updated when it has one,
// inserted when the date is after 1999-01-01) and the header's date, time (`ahora`) and mark.
// The header is written only while the order is not cancelled: an order cancelled at another
// workstation since it was loaded is refused (Cancelada) and nothing is written. Falla: rolled
// back, errors on the connection. SinFecha: no date (an empty field reads as 1899-12-30) or one
// not after 1900-01-01, which the header would read as "not released": nothing is written.
FinLiberacion GrabaLiberacion(sql::Conexion& con, int32_t folio, const QDate& fecha, const QDateTime& ahora);

// The current paid mark of an order (its newest mark not cancelled).
struct MarcaPagada {
    int32_t poliza = 0;
    QString tipo;
    QDate fecha;
};
// nullopt inside: no mark; outer nullopt: the read failed (reported).
std::optional<std::optional<MarcaPagada>> LeeMarcaPagada(const ConexionRef& con, int32_t folio);

// The journal types of the accounting database, listed in slots of `ancho` characters: the
// letter is the first non-blank of the slot's first ancho − 1 characters, upper-cased; the name
// its first `anchoNombre` characters (ancho − 4 when not given), trimmed, less the letter.
// Blank slots give nothing.
struct TipoPoliza {
    QString letra;
    QString nombre;
};
std::vector<TipoPoliza> TiposPoliza(const QString& valor, int ancho = 15, int anchoNombre = -1);
// Where a window reads the list: 'TPOL1' of REGISTRO (15-character slots), or TIPPOL1 of
// TIPOPOL (12-character slots, 11-character names), which the earlier receipt window reads.
enum class ListaTiposPoliza { Registro, TipoPol };
// The name of the type typed (any case) in the list of the accounting database; nothing when
// the list has no such type or cannot be read on the accounting connection `contable` (a
// failure has been reported).
std::optional<QString> NombreTipoPoliza(const ConexionRef& contable, const QString& tipo,
                                        ListaTiposPoliza lista = ListaTiposPoliza::Registro);

namespace textos {
inline const QString kFaltaFolio = QStringLiteral("Debe de especificar el folio de la ORDEN DE COMPRA...");
inline const QString kNoExiste = QStringLiteral("NO EXISTE esa ORDEN DE COMPRA, Verifique...");
inline const QString kSinRenglones = QStringLiteral("NO EXISTEN datos de productos para la ORDEN DE COMPRA...");
inline const QString kCancelada = QStringLiteral("La ORDEN DE COMPRA fué CANCELADA anteriormente, Verifique...");
inline const QString kAyudaFolio = QStringLiteral("Folio de la Orden de Compra que desea CANCELAR");
inline const QString kTituloError = QStringLiteral("ERROR");
inline const QString kTituloMensaje = QStringLiteral("MENSAJE");
inline const QString kLiberacionMenor =
    QStringLiteral("La fecha de LIBERACION es MENOR a la de la ORDEN DE COMPRA, es eso correcto ?");
inline const QString kTituloFechaCorrecta = QStringLiteral("FECHA CORRECTA ?");
inline const QString kGrabarLiberacion = QStringLiteral("Desea grabar el cambio de la fecha de LIBERACION ?");
inline const QString kTituloGrabar = QStringLiteral("GRABAR");
inline const QString kFechaLiberacionInvalida =
    QStringLiteral("La fecha de LIBERACION no es válida. Escríbala como dd/mm/aaaa.");
inline const QString kErrorLiberacion =
    QStringLiteral("Error en las transacciones de actualización y/ó inserción, favor de verificar");
inline const QString kPolizaNoExiste = QStringLiteral("La poliza especificada no existe");
inline const QString kCambiarAPagada = QStringLiteral("Desea cambiar el estado de la orden a 'Pagada'?");
}  // namespace textos

}  // namespace provexa::compras::seguimiento
