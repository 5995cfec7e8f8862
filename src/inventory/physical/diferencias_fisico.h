#pragma once
// The differences between the counts captured in a warehouse and its theoretical stock: the
// work table INV_InventarioFisico rebuilt for one company and warehouse (one row per product,
// the counts of every captured document summed), the report rows read from it, and the
// procedures of the company database that the run relies on.
//
// The run reads the captured documents of the warehouse and stamps them (CIF_FechaProcesada);
// a document saved after the run loses its stamp, which is how the application of the counts
// knows that the differences no longer hold.

#include <QDate>
#include <QDateTime>
#include <optional>
#include <vector>

#include "core/condiciones.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"

namespace provexa::conteo {

enum class OpcionDiferencias {
    Todos = 0,         // every product: those not counted with physical 0
    SoloCapturado = 1, // the counted products only
    NoCapturado = 2,   // every product in the table; the listing shows those not counted
};

// The theoretical existence of the company's captured count lines brought to their capture
// date, in one statement.
bool ActualizaExiTeorica(sql::Conexion& con, int empresa);

// The latest capture date of the warehouse's captured documents (every warehouse for 0);
// invalid when there is none.
std::optional<QDate> FechaCaptura(sql::Conexion& con, int empresa, int almacen);

// The products of the warehouse (every warehouse for 0) with an existence at the date, as
// PRD_Codigo, ALM_Clave, EXI_ExistenciaActual.
CondicionSQL ExistenciasAFechaCaptura(int empresa, int almacen, const QDate& fecha);

// One row of the report.
struct RenglonDiferencia {
    QString codigo;
    QString descripcion;
    int linea = 0;
    int sublinea = 0;
    Moneda teorica;
    Moneda fisica;
    std::optional<Moneda> costo;
};

// The report rows of the warehouse's work rows: listing 0 every row, listing 1 the products
// no count covers (their theoretical existence as the quantity, 0 as theoretical); by line,
// sub-line, then description (orden 0) or code (orden 1).
CondicionSQL ListadoInventarioFisico(int empresa, int listado, int orden, int almacen);
std::optional<std::vector<RenglonDiferencia>> LeeListado(sql::Conexion& con, int empresa, int listado, int orden,
                                                         int almacen);

struct ResultadoDiferencias {
    bool ok = false;
    QDate fechaReporte;  // the latest capture date read, else the day of the run
    int renglones = 0;   // work rows written
};

// One transaction: the company's work rows of the warehouse replaced by the counts of its
// captured documents (and, unless SoloCapturado, the products not counted), the documents read
// stamped with `momento`. A failure keeps the previous rows. The warehouse must be above 0.
ResultadoDiferencias ProcesaDiferencias(sql::Conexion& con, int empresa, int almacen, OpcionDiferencias opcion,
                                        const QDateTime& momento);

// INV_ActualizaExiTeorica, INV_ObtenerExistenciaFechaCapturaDeInventario and
// INV_ObtenerListadoInventarioFisico, for the session's company.
void RegistraProcedimientosInvFisico();

}  // namespace provexa::conteo
