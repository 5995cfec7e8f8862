#pragma once
// The header of a requisition as its window holds it, without widgets: the field texts and
// the names beside them, the copy into the document, the completeness check of a save, the
// checks of the movement-type, destination and warehouse keys, and the totals of the lines.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "core/cuerpo_detalle.h"
#include "core/sesion.h"
#include "inventory/documento_stock/banderas_movimiento.h"
#include "inventory/movements/textos_oes.h"
#include "inventory/requisitions/documento_requisicion.h"
#include "inventory/requisitions/lineas_requisicion.h"

namespace provexa::catalogos {
class RejillaDatos;
}

namespace provexa::requisiciones {

// The header fields' texts (stxtCES members, area fields) and their labels.
struct EncabezadoRequisicion {
    QString tipoES = QStringLiteral("S");  // "E" entry, "S" exit
    QString tipoMovimiento = QStringLiteral("1");  // stxtCES(0)
    QString destino;                               // stxtCES(1)
    QString almacen;                               // stxtCES(2)
    QString observaciones;                         // stxtCES(3)
    QString folio;                                 // stxtCES(6)
    QDate fecha;                                   // stxtCES(7)
    QString direccion, departamento, cuentaMayor;
    QStringList cajasCCosto;  // one text per cost-centre level
    QString referencia, ordenCompra;
    // Labels.
    QString descTipo, descDestino, descAlmacen;  // slblCES(0..2)
    QString nombreDireccion, nombreDepartamento, nombreCuentas;
    QString restriccionDepartamento;  // the department's look-up restriction

    int32_t Folio() const { return folio.trimmed().toInt(); }
};

// The header's numeric value of a field's text (a double's whole part; empty gives 0).
int32_t ValorNumerico(const QString& texto);

// Copies the header, of company `empresa`, into the document's header row: the status is "A"
// processed, "B" cancelled, else "" (as the status labels show it).
void PasaEncabezadoADocumento(const EncabezadoRequisicion& e, const QString& estatus, int empresa,
                              cCuerpoDetalle& documento);

// The items missing from the header for a save, in the order the message lists them.
QStringList FaltantesEncabezado(const EncabezadoRequisicion& e, bool enlaceContable);
// True when nothing is missing; otherwise "Falto capturar los siguientes datos" with the list
// (information icon, titled `titulo`) and false.
bool VerificaEncabezados(const EncabezadoRequisicion& e, bool enlaceContable, const QString& titulo);

// The header's catalogue keys.
enum class ClaveEncabezado { TipoMovimiento = 0, Destino = 1, Almacen = 2 };

struct ResultadoClaveEncabezado {
    bool acepta = false;
    bool restaura = false;  // the field takes back its previous value
    QString descripcion;    // the name, when accepted
    // The movement type's flags, when a movement type was accepted.
    std::optional<stock::BanderasTipoMovimiento> flags;
};

// The key typed into a header key field, checked as the field's Validar does: the messages are
// shown here. A read that failed (reported, not retried) refuses the key without calling it
// missing.
ResultadoClaveEncabezado ValidaClaveEncabezado(const ConexionRef& con, ClaveEncabezado campo, const QString& tecleado,
                                               const QString& tipoES, int almacenUsuario);
// The look-up restriction of a key field ("" none): the movement types of the direction, the
// destinations that are not workshops for a user of warehouse 2 or more.
CondicionSQL RestriccionClave(ClaveEncabezado campo, const QString& tipoES, int almacenUsuario);

// The totals below the grid: quantity and amount of the grid's lines as read from it
// (RenglonDePantalla), each running total rounded to two decimals after every line, as the
// labels show them; both blank without lines.
struct TotalesRequisicion {
    QString cantidad;  // lblTCant(0)
    QString importe;   // TOTAL
};
TotalesRequisicion CalculaTotales(const std::vector<RenglonRq>& lineas);

namespace textos {
inline const QString& kTituloError = oes::textos::kTituloERROR;
inline const QString kFaltanDatos = QStringLiteral("Falto capturar los siguientes datos");
inline const QString& kFolioRequerido = oes::textos::kFolioRequerido;
inline const QString& kFechaRequerida = oes::textos::kFechaRequerida;
}  // namespace textos

}  // namespace provexa::requisiciones
