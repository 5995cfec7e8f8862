#pragma once
// The printed custody receipt: the receipt's assets, holders, direction and department as the
// print window loads them, and the printout itself ("RESGUARDO DE BIENES") with its
// observations, total, holders, the receipts it replaced, the responsibility paragraph and the
// signature blocks. Nothing is written.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::activos {

struct ActivoResguardoImp {
    int32_t clave = 0;
    QString inventario, descripcion, marca, modelo, serie;
    // As the grid shows it ("" for none).
    QString importe;
};

struct ResponsableResguardoImp {
    QString clave, nombre;
};

// A loaded receipt. `activos` is empty when the receipt has no asset in custody.
struct ResguardoImp {
    int32_t numero = 0;
    std::vector<ActivoResguardoImp> activos;
    // The first asset's use, upper-cased.
    QString uso;
    QString claveDire, claveDepa, nombreDire, nombreDepa;
    std::vector<ResponsableResguardoImp> responsables;
};

// The receipt's assets in custody (not deleted, with holders), its direction and department
// (from the first holder's) and its holders. Nothing when a read failed (shown under "ERROR").
std::optional<ResguardoImp> CargaResguardoImp(sql::Conexion& con, int32_t numero);

// The use option a stored use chooses: 0 "PERSONAL", 1 "COMPARTIDO", 2 "COLECTIVO"; -1 for any
// other value (the options stay as they are).
int OpcionUsoResguardo(const QString& uso);

// An observation laid out in 100-character lines: line breaks start a new line, words are not
// cut across lines, a run of 100 characters without a blank is cut at 100. Each element is one
// printed line (its leading blank dropped; blank lines left out).
QStringList LineasObservacionResguardo(const QString& texto);

// What the print window hands to the printout.
struct ImpresionResguardo {
    ResguardoImp resguardo;
    int uso = 2;  // the chosen option: 0 Personal, 1 Compartido, 2 Colectivo, -1 none (no use word)
    QString fecha;  // as the window shows it
    QString elaboro;
    bool observaciones = false, historial = false;
    // The company name the client-specific words are looked for in (without regard to case).
    QString empresa;
    QDate hoy = QDate::currentDate();
};

// Prints the receipt through the report printer. Reads the observations and the history first
// (a failure shows "Error Número: " + number + CR LF + description and prints nothing). A
// receipt that replaced none shows "No existe un historial de ese resguardo" and prints the
// rest. false when nothing was printed or the document could not be delivered.
bool ImprimeResguardo(sql::Conexion& con, const ImpresionResguardo& d);

// The change date of a custody line as the printouts and grids show it.
QString FechaCambioResguardo(const QDateTime& f);

}  // namespace provexa::activos
