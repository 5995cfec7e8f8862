#pragma once
// The copy of the rows of one database into a new one of the same engine, for an update that
// rebuilds it: which tables and columns pass, and how each is read, are the caller's (handed in
// as values); how the rows travel is the engine's. SQLite: the old file attached to the new
// database, one INSERT ... SELECT a table, the rows going from file to file as they are. A
// server: the rows read from the old database and written in multi-row inserts, then every
// identity column set to go on after the highest key copied. One transaction of the new
// database, its constraints checked at the end.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/sql/backup/fallas_actualizacion.h"
#include "platform/sql/conexion.h"

namespace provexa::sql {

// One table the copy carries.
struct TablaDeCopia {
    QString tabla;
    QStringList columnas;  // the columns written, of both tables
    QString seleccion;     // what each of them is read as, in their order
    QString desde;         // the source the rows are read from (OrigenDeCopia, or built on it)
    int porcentaje = 0;    // the progress told as its copy begins
};

// Where a copy into `nueva` reads old table `tabla` from.
QString OrigenDeCopia(const Conexion& nueva, const QString& tabla);
// Whether a copy into `nueva` reads the rows through the program: an exact amount must then be
// read as its text, so that it is not rounded through a double.
bool CopiaPasaPorElPrograma(const Conexion& nueva);

// Progress of a run: percentage and what is being done (a table name during the copy).
using AvanceCopia = std::function<void(int porcentaje, const QString& etiqueta)>;

// Copies `tablas` from `vieja` into `nueva`, in that order. False, with what failed in
// `fallas`, when any of it failed: then nothing of it stays in `nueva`.
bool CopiaTablas(Conexion& vieja, Conexion& nueva, const std::vector<TablaDeCopia>& tablas, FallasActualizacion& fallas,
                 const AvanceCopia& avance);

}  // namespace provexa::sql
