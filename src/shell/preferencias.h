#pragma once
// The per-user settings (application "Provexa 2018"). Section "Preferencias", the chooser's: the
// last company opened and the list view. The view is kept as text with one leading blank
// (" 1"); reading takes its numeric value.

#include <QString>

namespace provexa {

// List views of the chooser, in the order the view button cycles them.
enum VistaLista { kIconosGrandes = 0, kLista = 1, kDetalles = 2 };

int SiguienteVista(int vista);  // 0 -> 1 -> 2 -> 0
QString TextoVista(int vista);  // " 1"
int ValorVista(const QString& texto);  // numeric value; 0 when not a view

QString LeeUltimaEmpresa();
void GuardaUltimaEmpresa(const QString& nombreCorto);
// The stored view text, " 0" when none.
QString LeeUltimaVista();
void GuardaUltimaVista(const QString& vista);

// Section "Generales", written by the main window at every load: "Directorio" (the program
// folder) and "Programa" (the program's name). Nothing reads them back.
void GuardaGenerales(const QString& directorio);
QString LeeGenerales(const QString& valor);

}  // namespace provexa
