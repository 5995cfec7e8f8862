#pragma once
// Writing the program's files (company list, password files, layouts, the update's marker and
// error log, the menu file, the program folder's first copies, printed PDF files, workbooks,
// database backups) so that nothing is lost or left cut short when the disk is full, the device
// fails or the program stops half-way: every file the program writes goes through here.

#include <QByteArray>
#include <QString>

#include <functional>

namespace provexa {

// Writes the whole content of a file at `temporal` (a new empty file of the destination's
// folder, which it may overwrite or replace); false with the reason in `error` when it could
// not. It need not sync what it wrote: the caller does.
using EscritorArchivo = std::function<bool(const QString& temporal, QString* error)>;

// Who may read what the program writes.
enum class LecturaArchivo {
    // Outside the program folder, a file that already exists keeps its group and its
    // permissions (a shared export folder stays readable by its group whoever rewrites it); a
    // new one gets the usual permissions of a new file. Inside the program folder it is read as
    // Propietario: what the program keeps there is its OS user's alone.
    Usual,
    // The file's OS user alone (a saved printout or workbook, whatever the file had before).
    Propietario,
    // The file's OS user, and the folder's group where the folder hands its group to the files
    // made in it (the set-group-id bit, as a backup folder shared with an operator has); the
    // OS user alone elsewhere. A database backup holds the whole company.
    GrupoDeCarpeta,
};

// Makes what `escribe` writes the whole content of `ruta`. The writer fills a temporary file
// of the same folder, which replaces the file only when the writer, the sync to the device and
// the rename succeeded; otherwise the temporary file is discarded and the file stays as it
// was. Its permissions follow `lectura`; a file that is not Usual is unreadable by others from
// its first byte. False when the file was not replaced, with the reason in `error`.
bool GrabaArchivoCompleto(const QString& ruta, const EscritorArchivo& escribe, QString* error = nullptr,
                          LecturaArchivo lectura = LecturaArchivo::Usual);

// Makes `contenido` the whole content of `ruta`, as above.
bool GrabaArchivoCompleto(const QString& ruta, const QByteArray& contenido, QString* error = nullptr,
                          LecturaArchivo lectura = LecturaArchivo::Usual);

}  // namespace provexa
