#pragma once
// What a menu key opens. Every tool of the menu bar carries an internal key; the dispatcher
// looks it up (without regard to case) in one fixed table that exists as two chains: the first
// applies while the accounting database is connected, the second while it is not, and there
// the keys of budget, accounting, payment and treasury work show a message instead of their
// form. A few keys choose between two forms by the company's name or refuse the product-line
// windows to a company without product lines. Unknown and empty keys do nothing.
//
// The main window's own menu opens the form each of its entries names, with the right of the
// dispatch key that opens the same form.
//
// Only the answer is computed here; the main window performs it (DespachaMenu).

#include <QString>
#include <functional>
#include <vector>

#include "core/apertura_formas.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

// What the dispatcher reads of the session.
struct SituacionDespacho {
    bool enlaceContableOK = false;   // the accounting database is connected (chooses the chain)
    bool empresaUsaEnlace = false;   // the company uses the accounting link (EMP_EnlaceContable)
    bool empresaUsaLineas = false;   // the company uses product lines (EMP_Linea)
    // The company's name, read again at each click that needs it (and only then).
    std::function<QString()> nombreEmpresa;
};

// The session as it is now: gEnlaceContableOK, the company parameters and NombreEmpresa.
SituacionDespacho SituacionActual();

// The answer to one click.
struct AccionMenu {
    enum class Tipo { Ninguna, Forma, Mensaje, CierraVentanaPrincipal };
    Tipo tipo = Tipo::Ninguna;
    // The dispatch key whose right the user needs (empty when nothing happens).
    QString clave;
    // Tipo::Forma: the form, the opener's values and where it opens.
    QString forma;
    ContextoApertura contexto;
    Presentacion presentacion = Presentacion::Interna;
    // Tipo::Mensaje.
    MensajeCaja mensaje;
};

// The answer to a click on a tool named `clave`.
AccionMenu ResuelveClaveMenu(const QString& clave, const SituacionDespacho& situacion);

// Whether the logged user (gUsuarioID) may use what `clave` opens: an unrestricted user (the
// maintenance login, a company without users, a member of an administrators' group) may use
// every key; any other user needs an option of the menu with that key (compared without regard
// to case), on a bar or on a quick-start bar, whose access for him is "PERMITIR". Read from the
// database at each call, on the menu connection; false when it cannot be read (the failure was
// shown).
bool DerechoClaveMenu(const QString& clave);

// The dispatch keys of the table, as written in it.
QStringList ClavesMenu();

// An entry of the main window's own menu: its name ("Control(indice)", or "Control" when the
// entry is not part of an array), its caption and the dispatch key whose right it needs.
struct EntradaMenuFijo {
    QString nombre;
    QString titulo;
    QString clave;
};
const std::vector<EntradaMenuFijo>& EntradasMenuFijo();

// The answer to a click on an entry of the main window's own menu: the form the entry names,
// whatever the accounting link, under the entry's dispatch key.
AccionMenu ResuelveMenuFijo(const QString& nombre, const SituacionDespacho& situacion);

namespace textos {
inline const QString kTituloLineas = QStringLiteral("ERROR");
inline const QString kSinLineas = QStringLiteral(
    "No se ha registrado el uso de Líneas para ser asigandas a los producto. Para tener acceso a esta opción favor "
    "de llavar a cabo el registro en la opción del Menú: \r\nDatos Generales-Empresas-Parametros Generales... ");
inline const QString kTituloSinContabilidad = QStringLiteral("Conexión con Vantrel");
inline const QString kSinContabilidad = QStringLiteral(
    "No se ha definido la base de datos de Vantrel\no se perdio la conexión, favor de verificar los datos en: "
    "Datos Generales -Empresa");
inline const QString kSinContabilidad2 = QStringLiteral(
    "No se ha definido la base de datos de Vantrel \no se perdio la conexión, favor de verificar los datos en: "
    "Datos Generales - Empresa");
}  // namespace textos

}  // namespace provexa
