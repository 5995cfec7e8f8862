#pragma once
// What the database maintenance window computes, checks and runs for a backup, apart from its
// widgets: the proposed file name, the label of a chosen file, the database's files, the keys a
// restored database's name takes, the help text and the backup step with its messages.
//
// The workstation writes the backup straight to the chosen file; the file is replaced only by a
// whole backup, so a failed or cut one leaves an earlier file of that name as it was.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "platform/sql/conexion.h"

namespace provexa::admin {

// The window's action (`bytAccion`).
enum AccionMantenimiento : int { kAccionRespaldar = 1, kAccionRestaurar = 2, kAccionEliminar = 4 };

namespace textos_respaldo {
inline const QString kTitulo = QStringLiteral("Respaldar/Restaurar/Eliminar base de datos");
inline const QString kSeleccioneBase = QStringLiteral("Seleccione la base de datos a respaldar.");
inline const QString kEspecifiqueArchivo = QStringLiteral("Especifique el nombre del archivo de respaldo.");
inline const QString kSinRuta =
    QStringLiteral("No se ha encontrado la ruta del archivo de destino.\r\nFavor de verificar.");
inline const QString kPorTablaRespaldo = QStringLiteral(
    "Esta función todavía no está implementada completamente. No podrá hacer respaldos por tabla.\r\n"
    "Disculpe las molestias.");
inline const QString kAyudaPor = QStringLiteral("Ayuda acerca de ");
inline const QString kPrecaucion = QStringLiteral(
    "PRECAUCIÓN: Si elimina una base de datos perderá toda la información y no podrá recuperarla. "
    "Es recomendable hacer un respaldo primero.");
inline const QString kEstadoPorBase = QStringLiteral("Respalda base de datos");
inline const QString kEstadoPorTabla = QStringLiteral("Respalda las tablas seleccionadas de la base de datos");
}  // namespace textos_respaldo

// The name of the current database of a connection: the file name (SQLite) or the database.
QString NombreBaseActual(const sql::DatosConexion& datos);

// The proposed backup file of database `base` at `momento`: the name (without a SQLite file's
// extension), "_", the stamp "yyyy_MMM_dd_hhmmAP" in `idioma` (the month's abbreviation and the
// AM/PM designator without blanks, "-" or "."), and ".BAK".
QString NombreRespaldoPropuesto(const QString& base, const QDateTime& momento, const QLocale& idioma = QLocale::system());
// The same in `carpeta` (the program folder when empty).
QString RutaRespaldoPropuesta(const QString& carpeta, const QString& base, const QDateTime& momento,
                              const QLocale& idioma = QLocale::system());

// The label of a chosen backup file: its name without folder, every blank and "-" turned into
// "_" and every "." removed ("Respaldo Mayo-2018.bak" → "Respaldo_Mayo_2018bak").
QString EtiquetaRespaldo(const QString& ruta);
// The restored database's name proposed by that label: the label less its last three
// characters ("Respaldo_Mayo_2018bak" → "Respaldo_Mayo_2018").
QString NombreRestauracionPropuesto(const QString& etiqueta);
// Whether the name of a restored database takes character `c` typed at `posicion`: "_", the
// letters a to z and A to Z, and the digits except as the first character.
bool TeclaNombreRestauracion(QChar c, int posicion);

// The data file and the log file of database `base` of the server of `actual`: on SQLite the
// database file and its write-ahead log; the server keeps its own files, so "" on PostgreSQL
// (and for a blank name).
QString DevuelveDatos(const sql::DatosConexion& actual, const QString& base);
QString DevuelveLog(const sql::DatosConexion& actual, const QString& base);

// The help message of the window whose caption is `caption`.
QString TextoAyudaMantenimiento();

// The outcome of a step of the window: which control gets the focus afterwards.
enum class FocoMantenimiento { Ninguno, BaseDeDatos, Destino };
struct ResultadoMantenimiento {
    bool hecho = false;
    long ErrorNumber = 0;
    QString ErrorDescription;
    FocoMantenimiento foco = FocoMantenimiento::Ninguno;
};

// The backup step: checks the choice and the file (asking before an existing file is
// replaced), backs up database `base` of the server of `actual` into `destino` and says how it
// went. `porTabla`: the second tab is active (only its message).
ResultadoMantenimiento RespaldaBaseDatos(const sql::DatosConexion& actual, const QString& base, const QString& destino,
                                         bool porTabla);

}  // namespace provexa::admin
