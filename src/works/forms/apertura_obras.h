#pragma once
// The steps every works window takes as it opens: its name and title, the column its parts go in
// and the banner at the top of it; and the key handling its text fields share.

class QBoxLayout;
class QObject;
class QString;
class QVBoxLayout;
class QWidget;

namespace provexa::controles {
class NewSkin;
class sText;
}  // namespace provexa::controles

namespace provexa::obras {

// Names and titles the window and gives it the column its parts go in, four pixels from its edges.
QVBoxLayout* AbreVentanaObras(QWidget* ventana, const QString& nombre, const QString& titulo);

// The banner with its text, added to the column.
controles::NewSkin* BannerObras(QWidget* ventana, QBoxLayout* raiz, const QString& nombre, const QString& texto);

// What is typed in the field goes in upper case. `contexto` owns the connection.
void MayusculasObras(controles::sText* campo, QObject* contexto);

// The field drops every key the account and cost-centre boxes do not take (TeclaFiltroObras).
void TeclasFiltroObras(controles::sText* campo, QObject* contexto);

}  // namespace provexa::obras
