#pragma once
// The warehouse's regeneration of the kardex and balance rows from a start date on, for every
// product or one: the opening range, the process-date rule, the refusal while any stock
// document is still captured (with its printed list), and the run itself.
//
// A run counts the range's posted lines pass by pass before it touches anything: a range with
// none ends with its message and changes nothing. Otherwise the products with a posted line in
// the range, or with a document's kardex row from the start on, are computed again by the stock
// engine from the start (one transaction); a product moved only before the start keeps its rows.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "inventory/kardex/documentos_regeneracion.h"
#include "accountinglink/contexto_sesion.h"
#include "platform/sql/conexion.h"

namespace provexa::inventario {

// The start date the window keeps: a date before the context's process date shows the
// minimum-date message and gives the process date, except for a company whose name holds
// "Vardesca".
QDate FechaMinimaRegeneracion(const ContextoSesion& ctx, const QDate& desde);

// The passes a run counts, as the window shows them: purchase receipts, other entries, other
// exits, requisitions, requisition returns.
constexpr int kPasosGeneracion = 5;
using ContadoresGeneracion = std::array<long, kPasosGeneracion>;

// Progress of a run: the lines of each pass, then the product being computed and the share of
// the products done (100 at the end).
struct AvanceGeneracion {
    ContadoresGeneracion contadores{};
    QString producto;
    int porcentaje = 0;
};
using AvisoGeneracion = std::function<void(const AvanceGeneracion&)>;

// The posted lines dated from `desde` to `hasta` (of `producto` when not empty): how many each
// pass has, and their products in code order.
struct LineasDeGeneracion {
    ContadoresGeneracion contadores{};
    QStringList productos;
};
std::optional<LineasDeGeneracion> LineasGeneracion(sql::Conexion& con, int empresa, const QDate& desde,
                                                   const QDate& hasta, const QString& producto);

enum class EstadoGeneracion {
    Concluida,    // computed and committed
    Rechazada,    // the user's warehouse, an unknown product, a date before the process date
    SinProcesar,  // captured documents exist: listed and printed
    SinRegistros, // no posted line in the range
    Fallida,      // a statement failed: nothing changed (told, and audited "ERROR")
};

struct ResultadoGeneracion {
    EstadoGeneracion estado = EstadoGeneracion::Fallida;
    QDate desde;       // the start the run used (the process date after a refusal for it)
    QDate hasta;       // the end date read at the start of the run
    QString producto;  // the product as stored
    ContadoresGeneracion contadores{};
    int productos = 0;
};

// The run of the "Procesar" button after its question: from `desde` to the last document date,
// for `producto` (typed; empty: every product), of the context's company on its connection, its
// process date the earliest start. Shows its own refusals and failures.
ResultadoGeneracion EjecutaRegeneracion(const ContextoSesion& ctx, const QDate& desde, const QString& producto,
                                        const AvisoGeneracion& avance = {});

namespace textos {
inline const QString kTituloGeneracion = QStringLiteral("Generacion de KARDEX");
inline const QString kFechaMinimaKardex = QStringLiteral("La fecha mínima para regenerar kardex es ");
inline const QString kPreguntaGeneracion = QStringLiteral(
    "Desea GENERAR el KARDEX?. Recuerde que primero se borrarán todos los movimientos del KARDEX dentro del Rango "
    "de Fechas...");
inline const QString kTituloReproceso = QStringLiteral("REPROCESO");
inline const QString kHaySinProcesar = QStringLiteral(
    "Existen documentos sin procesar. el proceso de regeneracion de kardex no puede continuar. Verifique...");
inline const QString kTituloSinProcesar = QStringLiteral("REGENERACION DE KARDEX");
inline const QString kSinRegistrosGeneracion = QStringLiteral("NO se encontraron Registros para procesar, verifique...");
inline const QString kGeneracionConcluida = QStringLiteral("Proceso Concluido satisfactoriamente.........");
inline const QString kTituloConcluida = QStringLiteral("Generación KARDEX");
inline const QString kKardexNoActualizado = QStringLiteral("No se pudo actualizar el kardex");
}  // namespace textos

}  // namespace provexa::inventario
