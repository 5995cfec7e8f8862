#pragma once
// What the program keeps in its folder (the company list, the embedded companies' databases
// and their journals, the log, the backups) is its OS user's alone: the folder is 0700 and every
// file in it 0600, whatever the process's umask, and a folder or file made looser (by an earlier
// release or another program) is tightened at start.

#include <QString>

namespace provexa {

// Whether `ruta` (a file or folder, its links followed) lies inside the program folder.
bool EnCarpetaPrograma(const QString& ruta);

// Creates `ruta` and the folders missing above it; each folder made here is its OS user's alone
// (0700). An existing folder is left as it is. False when it could not be made.
bool CreaCarpetaPropia(const QString& ruta);

// Creates `ruta` empty for its OS user alone (0600) when it is not there; an existing file is
// left as it is. False when it could not be made.
bool CreaArchivoPropio(const QString& ruta);

// Takes the group's and the others' permissions off `ruta` (a link is left alone, and so is a
// missing file). False when it could not.
bool QuitaPermisosAjenos(const QString& ruta);

// The program folder 0700 and everything in it its OS user's alone: folders 0700, files 0600.
// A folder shared on purpose with a group (the set-group-id bit, as a backup folder shared
// with an operator has) keeps what it has. False when some of it could not be changed.
bool ProtegeCarpetaPrograma();

}  // namespace provexa
