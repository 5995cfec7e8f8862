#pragma once
// The one-shot loaders of the asset side: employees, assets and custody assignments from
// fixed-width files the user chooses, one stored-procedure call a line. The whole file is read
// and checked first: a file that cannot be read or with a line that does not fit its layout
// loads nothing and empties nothing. The run is one transaction; a
// line the database refuses counts as failed and the run goes on.

#include <QString>
#include <QVariantList>
#include <vector>

#include "exchange/traspasos/formato_traspaso.h"
#include "exchange/traspasos/pasos_traspaso.h"

namespace provexa::traspasos {

enum class ArchivoActivos { Personal, Activos, Asignaciones };

struct TextosTraspasoActivos {
    QString titulo;      // "TRASPASO DEL CATALOGO DE PERSONAL"
    QString pregunta;    // asked before a run
    QString casilla;     // the caption of the delete check box
    QString procedimiento;
    QString tabla;       // emptied on request
};
const TextosTraspasoActivos& TextosActivos(ArchivoActivos tipo);

inline const QString kPreguntaEliminarTraspaso = QStringLiteral("¿Desea eliminar los registros existentes?");

// "FIN DE PROCESO, SE GENERARON n REGISTROS. FALLIDOS m", the lines read and every line that
// failed with its reason.
QString MensajeFinActivos(const ResultadoTraspaso& r);

// The layout of each file, as README.md gives it.
const FormatoTraspaso& FormatoActivosTraspaso(ArchivoActivos tipo);

// One procedure call a line: the arguments the line gives (for assets, from the second on: the
// run puts the new key first). Nothing, after telling every line that does not fit the layout,
// when the file cannot be loaded.
bool PreparaTraspasoActivos(ArchivoActivos tipo, const QStringList& lineas, std::vector<QVariantList>& llamadas);
// Reads the file and prepares its calls, as above.
bool LeeTraspasoActivos(ArchivoActivos tipo, const QString& ruta, std::vector<QVariantList>& llamadas);

// The run: the delete when asked, then one call a line, in one transaction; the closing
// message with the counts when it was saved.
ResultadoTraspaso TraspasaActivos(sql::Conexion& con, ArchivoActivos tipo, const std::vector<QVariantList>& llamadas,
                                  bool borrarAntes, const AvanceTraspaso& avance = {});

}  // namespace provexa::traspasos
