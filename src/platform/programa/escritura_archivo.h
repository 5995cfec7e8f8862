#pragma once
// Writing the program's files (company list, password files, layouts, the update's marker and
// error log, the menu file, the program folder's first copies, printed PDF files) so that
// nothing is lost or left cut short when the disk is full, the device fails or the program
// stops half-way: every file the program writes goes through here.

#include <QByteArray>
#include <QString>

namespace provexa {

// Makes `contenido` the whole content of `ruta`. The bytes go to a temporary file of the same
// folder, which replaces the file only when every write, the flush and the sync to the device
// succeeded; otherwise the
// temporary file is discarded and the file stays as it was. A file that already exists keeps
// its group and its permissions (a shared program folder stays readable by its group whoever
// rewrites it). False when the file was not replaced, with the reason in `error`.
bool GrabaArchivoCompleto(const QString& ruta, const QByteArray& contenido, QString* error = nullptr);

}  // namespace provexa
