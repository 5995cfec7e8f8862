#pragma once
// The program's place in the desktop menus: a desktop entry and its icon under the user's XDG
// data folder, as a desktop program installed for one user has them.

#include <QString>

namespace provexa {

// The text of the entry that starts `programa` (its absolute path).
QString TextoEntradaEscritorio(const QString& programa);

// Writes `carpetaDatos`/applications/provexa.desktop and the icon
// `carpetaDatos`/icons/hicolor/scalable/apps/provexa.svg when they are missing; the entry is
// written again when it differs from this program's (the program was moved, or a release
// changed it). Anything else in those folders is kept.
// False, with the reason in `error`, when a file could not be written.
bool InstalaEntradaEscritorio(const QString& carpetaDatos, const QString& programa, QString* error = nullptr);

}  // namespace provexa
