#pragma once
// The stock rules of a requisition's lines, without widgets: the current balance of a product
// in the header warehouse, which products a line may take, the quantity check (with the
// quantity of the other requisitions not yet processed) and the check of every line that
// saving and processing run. Every read is retried on failure and a failure is never taken
// for "no stock".

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::requisiciones {

// The product's current balance row in a warehouse (period 999999).
struct SaldoActualRq {
    Moneda existencia;
    Moneda costo;
};

// Outer nothing: a failure the user did not retry (reported); inner nothing: no balance row.
std::optional<std::optional<SaldoActualRq>> LeeSaldoActual(const ConexionRef& con, int empresa, int almacen,
                                                          const QString& producto);

// The quantity of the company's captured requisitions (neither 'A' nor 'B') of the warehouse
// and product, leaving out the requisition on screen (its folio in that warehouse). Nothing
// after a failure the user did not retry.
std::optional<Moneda> SumaNoProcesadas(const ConexionRef& con, int empresa, int almacen, const QString& producto,
                                       int32_t folioPropio);

// Choosing a product for a line.
enum class SeleccionRq {
    Acepta,          // with the balance row's cost
    AceptaSinSaldo,  // a cost-updating entry of a never-stocked product: existence 0, cost 0
    Rechaza,         // "No hay existencia..." and the line's Delete
};
// The standard window asks exits for a positive existence and entries for a balance row (or a
// cost-updating type); the extended one asks a positive existence of both.
SeleccionRq ReglaSeleccion(bool extendida, bool salida, bool actualizaCosto, const std::optional<SaldoActualRq>& saldo);
QString MensajeSinExistenciaSeleccion(bool extendida);

// The quantity check of one line.
struct ConsultaCantidadRq {
    bool salida = true;        // an entry adds stock: none of the tests apply
    int almacen = 0;
    QString producto;          // normalised code
    Moneda cantidad;
    bool noProcesadas = false; // ChReqNoProcesadas
    int32_t folioPropio = 0;
};
enum class FallaCantidadRq { Ninguna, SinExistencia, MayorExistencia, NoProcesadas };
// Nothing after a failure the user did not retry (reported).
std::optional<FallaCantidadRq> RevisaCantidad(const ConexionRef& con, int empresa, const ConsultaCantidadRq& q);
QString MensajeCantidad(FallaCantidadRq falla);
// A refusal typed in the grid queues the grid's Delete on the line; the check of every line
// (saving, processing) leaves the lines as they are.
bool SuprimeRenglon(FallaCantidadRq falla);

// The check of every line, first to last, stopping at the first refusal.
struct RevisionLineasRq {
    bool falla = false;  // a read failed (reported): nothing may be written
    int linea = -1;      // the first refused line (index into the lines passed); -1 none
    FallaCantidadRq motivo = FallaCantidadRq::Ninguna;
    bool Aceptadas() const { return !falla && linea < 0; }
};
RevisionLineasRq RevisaLineas(const ConexionRef& con, int empresa, const std::vector<ConsultaCantidadRq>& lineas);

// The extended window's stock panel of a product at `fecha`: the company's warehouses above 0
// where the product has a kardex row up to that date, each with the existence of its last one
// (four decimals), then a blank row and the "Total " row. Nothing after a failure (reported).
std::optional<std::vector<QStringList>> PanelAlmacenesRq(const ConexionRef& con, int empresa, const QString& producto,
                                                         const QDate& fecha);

namespace textos {
inline const QString kSinExistenciaSeleccion = QStringLiteral("No hay existencia de este producto. No se puede registrar la salida");
inline const QString kSinExistenciaCantidad = QStringLiteral("No hay existencia de este producto. ") +
                                              QStringLiteral(" No se puede registrar la salida");
inline const QString kMayorExistencia = QStringLiteral(
    "Se intenta dar salida a una cantidad mayor a la existencia Actual. No se puede registrar la salida");
inline const QString kNoProcesadasSuperan = QStringLiteral(
    "No se puede dar de alta esta requisición debido a que ya hay requisiciones no procesadas para este producto que "
    "sumadas a esta cantidad superan la existencia");
}  // namespace textos

}  // namespace provexa::requisiciones
