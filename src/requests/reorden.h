#pragma once
// The automatic reorder without widgets: the proposal of a warehouse and its pre-requests
// (frmGenAutoSMS), the products of one pre-request (frmGenAutoSMS_Prod) and the history report
// in its three kinds with its printout (frmGenAutoSMS_Reporte). The forms show what these hold
// and call them from their handlers; every call to the company database goes through the
// reorder procedures (procedimientos_reorden.h).

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::sql {
class Transaccion;
}

namespace provexa::solicitudes {

// A row of the pre-request grid.
struct PreSolicitudReorden {
    int32_t solAuto = 0;
    QString paraUsoEn;
    QString linea;
    bool generar = true;
};

// A row of the product grid of a pre-request.
struct ProductoReorden {
    QString codigo;
    QString descripcion;
    QString unidad;
    Moneda cantidad;
    Moneda reorden;
    Moneda minimo;
    Moneda maximo;
    bool generar = true;
    Moneda existencia;
};

class GeneracionReorden {
public:
    explicit GeneracionReorden(ConexionRef con);

    // The proposal was computed and its work rows exist.
    bool listaCargada = false;
    // At least one request was produced from the current proposal.
    bool generada = false;
    // The pre-requests shown, in grid order.
    std::vector<PreSolicitudReorden> filas;

    enum class Resultado { SinAlmacen, Cancelado, SinPropuesta, ConPropuesta, Fallo };
    // "Generar": the proposal of the warehouse (0: none chosen). After a request was generated
    // the regeneration question comes first, before anything is written.
    // The company whose balances are read is the context's.
    Resultado Generar(const ContextoSesion& ctx, int32_t almacen);

    // The products to request of a pre-request (ALM_Clave, PRD_Codigo, PRD_Cantidad); empty
    // after a failure (reported).
    RecordsetRef ProductosASolicitar(int32_t solAuto);

    // The request form stored a request generated from the pre-request: the history records
    // it and what it took leaves the pre-request; a pre-request fully taken leaves the list.
    bool RegistroGenerado(int32_t solAuto, int32_t folio);

    // Closing the form: the discarded products are recorded (when a request was generated) and
    // the work rows dropped (when a proposal was computed). Failures are shown; the form closes.
    void Cierra(int32_t almacen);

    // The grid row (from 0) of a pre-request; -1 when it is not listed.
    int Fila(int32_t solAuto) const;

private:
    bool Ejecuta(const QString& procedimiento, const QVariantList& valores, RecordsetRef* rs = nullptr);
    // Reports the failure through the central handler, after rolling back `abierta` when given.
    void Falla(sql::Transaccion* abierta = nullptr);

    ConexionRef con_;
};

class ProductosPreSolicitud {
public:
    explicit ProductosPreSolicitud(ConexionRef con);

    // A tick was changed / the ticks were sent.
    bool editado = false;
    bool procesado = false;
    std::vector<ProductoReorden> filas;
    int32_t solAuto = 0;

    // Loads the products of the pre-request; false after a database failure (reported).
    bool Solicitud(int32_t lnSol);
    void MarcaGenerar(int fila, bool generar);
    // "Procesar": sends every row's tick. A step that fails as a lost or broken connection
    // reconnects and is repeated, a bounded number of times. False when a step failed.
    bool Procesar();
    // Closing: with changed ticks not sent, asks; true when the form may close.
    bool PuedeCerrar() const;

    // Repeats of one step after reconnecting.
    static constexpr int kRepeticiones = 3;

private:
    ConexionRef con_;
};

// The history report.
namespace reporte_reorden {
constexpr int kSolicitudes = 0;
constexpr int kProductos = 1;
constexpr int kDescartados = 2;
}  // namespace reporte_reorden

struct ColumnaReporteReorden {
    QString titulo;
    int alineacion = 0;  // 0 left, 1 right, 2 centred
    int ancho = 0;       // twips
    bool oculta = false;
};

// The window title, the data frame's caption and the grid's columns ("Fecha" last) of a kind.
QString TituloVentanaReporteReorden(int tipo);
QString MarcoReporteReorden(int tipo);
std::vector<ColumnaReporteReorden> ColumnasReporteReorden(int tipo);
// The history rows of the warehouse for the kind, as the grid shows them (texts by column);
// nothing after a failure (reported).
std::optional<std::vector<QStringList>> LeeReporteReorden(const ConexionRef& con, int tipo, int32_t almacen);
// Prints the rows through the report printer; false when the document could not be delivered.
bool ImprimeReporteReorden(int tipo, const std::vector<QStringList>& filas);

namespace textos::reorden {
inline const QString kTituloGeneracion = QStringLiteral("Generación Automática de Solicitudes");
inline const QString kTituloProductos = QStringLiteral("Vista previa de productos");
inline const QString kTituloReporte = QStringLiteral("Reporte de solicitudes automáticas generadas");
inline const QString kDebeAlmacen = QStringLiteral("Debe especificar el almacén");
inline const QString kRegenerar = QStringLiteral(
    "¿Desea volver a generar la lista de solicitudes por Reorden? Al hacer esto se generará un reporde de los "
    "productos que no se incluyeron en el actual proceso de solicitud automática por reorden.");
inline const QString kSinPropuesta = QStringLiteral(
    "No se encontraron productos con existencia menor o igual al punto de Reorden.\nNo se generaron solicitudes.");
// The proposal is empty although products are at their reorder point: none has a maximum
// above its existence.
inline QString ReordenSinMaximo(long productos)
{
    return (productos == 1 ? QStringLiteral("Hay 1 producto con existencia menor o igual al punto de Reorden que no tiene ")
                           : QStringLiteral("Hay %1 productos con existencia menor o igual al punto de Reorden que no tienen ")
                                 .arg(productos)) +
           QStringLiteral("un Máximo mayor a su existencia.\nNo se generaron solicitudes.");
}
inline const QString kErrorMostrar = QStringLiteral(
    "Ocurrió un Error al intentar mostrar los productos de esta solicitud. Reinicie el proceso de Generación "
    "Autmática");
inline const QString kCerrarSinProcesar =
    QStringLiteral("No se han procesado los productos a solicitar.\nEsta seguro de que desea cerrar esta pantalla?");
inline const QString kTituloListaProductos = QStringLiteral("Lista de productos para generar automáticamente - LINEA:");
inline const QString kProductosGenerados = QStringLiteral("Productos Generados para la Solicitud Automática #%1");
inline const QString kSinRegistros = QStringLiteral("No se encontraron registros para mostrar");
inline const QString kTituloREPORTE = QStringLiteral("REPORTE");
inline const QString kErrorNumero = QStringLiteral("Error número: %1, %2");
}  // namespace textos::reorden

}  // namespace provexa::solicitudes
