#pragma once
// Print-layout files of the program folder: the layout name followed by an extension (".SOL",
// ".ORD", ".OEN", ".ROF"). The layout designers write the extension in upper case and some
// printouts ask for it in lower case, and users type layout names in either case, so a layout
// is found whatever the case of its name and extension (the file of that exact name first). A
// layout name typed by the user is only a name: one holding a path separator or
// ".." is refused, so no layout is read or written outside the program folder.

#include <QString>
#include <QStringList>

namespace provexa::ui {

// True when the name can name a layout file in the program folder.
bool NombreFormatoValido(const QString& nombre);

// The layouts of `carpeta` with that extension, each by its file name without the extension
// (the name `ArchivoFormato` finds it by), in name order, each name once.
QStringList ListaFormatos(const QString& carpeta, const QString& extensionConPunto);

// The file of a layout in the program folder: the existing file whose name is the layout name
// followed by the extension (exactly, else in any case), else the name followed by the
// extension as given.
// Empty when the name is not valid.
QString ArchivoFormato(const QString& nombre, const QString& extensionConPunto);

}  // namespace provexa::ui
