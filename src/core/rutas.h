#pragma once
// Paths of the program's files. Paths are built with "/"; a path stored with "\" (written by
// older installations into the company list, the settings or the company tables) is read the
// same way, so "C:\A\b.txt" and "C:/A/b.txt" name the same file.

#include <QString>

namespace provexa {

// folder + "/" + file (no second separator when the folder already ends in one); an empty
// folder means the program folder.
QString RutaCompletaArchivo(const QString& archivo, const QString& carpeta);

// Creates every missing folder of the path, level by level from the left; empty parts are
// skipped and a drive part ("C:") is never created. On failure shows "Error: " + number +
// line feed + "Descripción: " + description and returns false.
bool CreaRutaCompleta(const QString& ruta);

// The text up to and including the last occurrence of the separator; empty when either is
// empty or the separator does not occur. "/" and "\" stand for each other as separators.
QString RutaHastaSeparador(const QString& texto, const QString& separador);

// The part up to and including the last separator (empty when there is none).
QString CarpetaDeArchivo(const QString& ruta);
// The part after the last separator (the whole text when there is none).
QString ArchivoDeRuta(const QString& ruta);

// The part before the last separator, without it (the whole text when there is none):
// "C:\A\B.BAK" gives "C:\A".
QString CarpetaDeRuta(const QString& ruta);
// The part after the last separator (the whole text when there is none); the same as
// ArchivoDeRuta, by the name the maintenance windows use.
inline QString NombreArchivoDeRuta(const QString& ruta) { return ArchivoDeRuta(ruta); }

// The path with every "\" turned into "/".
QString NormalizaSeparadores(const QString& ruta);

}  // namespace provexa
