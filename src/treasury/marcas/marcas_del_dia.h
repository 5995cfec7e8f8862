#pragma once
// The day lists of purchase orders and official receipts marked paid or exercised, and of those
// marks withdrawn (a cheque cancelled, an exercise cancelled): four screens of one design, told
// apart by their configuration. A day is loaded, documents are added by type and the number the
// user types (checked and looked up) or removed, the day is saved whole, and its list printed.
//
// A document is one (type, folio); orders are typed by folio, receipts by their reference
// number. A document has at most one mark that is not withdrawn; a mark is withdrawn once.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::marcas {

enum class PantallaMarcas { Pagados, Ejercidos, PagadosCancela, EjercidosCancela };

struct ConfiguracionMarcas {
    PantallaMarcas pantalla;
    QString forma, caption;
    QString tabla, prefijo;  // the day's table and its column prefix
    bool cancela = false;    // a withdrawal screen (no withdrawn column)
    // The marks: a mark screen's own table; what a withdrawal screen looks documents up in and
    // flags when it is saved.
    QString tablaMarcas, prefijoMarcas;
    QString medioDuplicado;   // the middle of the duplicate message
    QString tituloImpresion;  // followed by the day
};
const ConfiguracionMarcas& ConfiguracionDe(PantallaMarcas p);
const std::vector<PantallaMarcas>& PantallasMarcas();

inline const QString kTipoOrdenCompra = QStringLiteral("Orden de Compra");
inline const QString kTipoReciboOficial = QStringLiteral("Recibo Oficial");
// 1 order, 2 receipt, 0 any other text.
int TipoDocumentoMarca(const QString& texto);
QString NombreTipoMarca(int tipo);

// One row of the grid: type, number as typed, and what the look-up or the load filled in.
struct RenglonMarca {
    int tipo = 0;
    QString numero;
    QString nombre;
    QString importe;   // as shown, "###,###,##0.00"
    int32_t folio = 0; // the document's folio; 0 until it is looked up
    bool cancelado = false;
    bool Vacio() const { return tipo == 0 && numero.trimmed().isEmpty(); }
};

// The answer of the number check: taken (the row filled) or refused with its message.
struct RevisionNumero {
    bool aceptado = false;
    RenglonMarca renglon;
    QString mensaje, titulo;  // a refusal; titulo empty: the screen's caption
    Icono icono = Icono::Informacion;
    bool falla = false;       // a read failed (reported)
};

// Rechazado: a document of the day has a live mark on another day (MensajeRechazo says which).
enum class FinGuardadoMarcas { Guardado, SinCambios, Modificado, Rechazado, Falla };

class MarcasDelDia {
public:
    explicit MarcasDelDia(PantallaMarcas p) : cfg_(ConfiguracionDe(p)) {}
    const ConfiguracionMarcas& Config() const { return cfg_; }

    // The day's rows in the order the database returns them; nothing after a failed read
    // (reported). Remembers them as the day loaded.
    std::optional<std::vector<RenglonMarca>> CargaDia(const ConexionRef& con, const QDate& dia);
    QDate DiaCargado() const { return dia_; }
    void Olvida() { dia_ = QDate(); huella_.clear(); }

    // The check of a number typed in row `fila` of `rejilla` (whose type is `tipo`).
    RevisionNumero RevisaNumero(const ConexionRef& con, int tipo, const QString& numero,
                                const std::vector<RenglonMarca>& rejilla, int fila) const;

    // Saves the loaded day as `rejilla` holds it, in one transaction: refused (Modificado,
    // nothing written) when the stored day is no longer the one loaded. Rows whose document was
    // not looked up are left out. Falla: rolled back, errors on the connection.
    FinGuardadoMarcas GuardaDia(sql::Conexion& con, const std::vector<RenglonMarca>& rejilla);
    // The refusal of the last GuardaDia that ended Rechazado (critical icon, title "DUPLICADO").
    const QString& MensajeRechazo() const { return rechazo_; }

    // The printed list of the day: the rows with an amount above 0 and their total. False when
    // the document could not be delivered.
    bool Imprime(const QDate& dia, const std::vector<RenglonMarca>& rejilla) const;

private:
    QStringList HuellaGuardada(sql::Conexion& con, const QDate& dia, bool& ok) const;
    // The message of the first row kept live whose document has a live mark on another day;
    // empty when none; nothing after a failure.
    std::optional<QString> MarcaEnOtroDia(sql::Conexion& con, const std::vector<RenglonMarca>& rejilla) const;

    const ConfiguracionMarcas& cfg_;
    QDate dia_;
    QStringList huella_;
    QString rechazo_;
};

namespace textos {
inline const QString kIndicarFecha = QStringLiteral("Debe indicar la fecha, Verifique...");
inline const QString kTipoDocumento = QStringLiteral("Debe de especificar el tipo del Documento, Verifique...");
inline const QString kFolioDocumento = QStringLiteral("Debe de especificar el Folio del Documento, Verifique...");
inline const QString kFolioNoExiste = QStringLiteral("El Folio capturado de no existe.");
inline const QString kOrdenCancelada = QStringLiteral("La Orden de Compra esta cancelada, Verifique...");
inline const QString kReciboCancelado = QStringLiteral("El Recibo Oficial esta cancelada, Verifique...");
inline const QString kTituloDuplicado = QStringLiteral("DUPLICADO");
inline const QString kTituloErrorMarcas = QStringLiteral("ERROR");
inline const QString kTituloBorrar = QStringLiteral("BORRAR");
QString DocumentoEnRejilla(const QString& tipo, const QString& numero);
QString EliminarRegistro(const QString& numero);
}  // namespace textos

}  // namespace provexa::marcas
