#pragma once
// The master menu file Menus.xml: the menu options and the menu look settings that a company
// database is seeded from and upgraded with, carrying a version number.
//
// Format (UTF-8 XML; written by the menu editor's export, read by the import):
//
//   <MenusProvexa formato="1">
//     <OpcionesGenerales OpcionesMenu_Version="3" OpcionesMenu_FontName="Arial"
//         OpcionesMenu_FontStyle="0" OpcionesMenu_ColorFondo="-2147483633" ...
//         OpcionesMenu_XMLAutomatico="1" OpcionesMenu_AnchoBarraInicio="80"
//         OpcionesMenu_AltoBarraInicio="64"/>
//     <OpcionMenu Menu_id="1" Menu_posicion="1" Menu_padre="0" Menu_nivel="0"
//         Menu_nombre="Barra de menú 1"/>
//     <OpcionMenu Menu_id="2" Menu_posicion="1" Menu_padre="1" Menu_nivel="1"
//         Menu_nombre="&amp;Datos Generales" Menu_nombreinterno="" Menu_descripcion="..."
//         Menu_tooltip="" Menu_extensionimagen="png" Menu_ControlType="0" Menu_Style="3"
//         Menu_CaptionPos="0" Menu_Alignment="4" Menu_Width="0" Menu_Height="0"
//         Menu_BeginGroup="0">
//       <Menu_Imagen>base64 of the picture's bytes</Menu_Imagen>
//     </OpcionMenu>
//   </MenusProvexa>
//
// Each attribute is the column of AU_OpcionesGenerales or AU_OpcionesMenu of that name. The
// version and, on every option, Menu_id, Menu_posicion, Menu_padre and Menu_nivel are
// required: a file without them is of another version of the system. Any other attribute may
// be left out, which stands for Null (the column's default is used). Colours are signed 32-bit
// numbers in the platform's encoding (red in the low byte; a system colour when the high bit is
// set); flags are 1 or 0; a text is no longer than its column (Menu_nombre and Menu_tooltip
// 100 characters, Menu_descripcion 250, Menu_nombreinterno 50, Menu_extensionimagen 10).
//
// The program ships its copy embedded. Files already in the program folder are kept at
// start-up, so the folder's copy (a shipped copy left there by an earlier version, or the one
// the maintenance user's menu editor exported there) is read only when it is newer. The
// editor's export also says on which shipped version it was made
// (OpcionesMenu_VersionBase): while that is the shipped version or later, the folder's copy is
// the menu in force; once a newer program ships a higher version, the menu in force is the
// folder's copy together with the shipped options it lacks, under a version above both, so
// every company (the edited one too) is offered the new options at its next login.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa {

// Colours of the platform's encoding: the system colours the menu falls back to.
constexpr int32_t kColorSistemaFondo = int32_t(0x8000000F);     // button face
constexpr int32_t kColorSistemaLetras = int32_t(0x80000012);    // button text
constexpr int32_t kColorSistemaResalte = int32_t(0x80000014);   // 3-D highlight
constexpr int32_t kColorSistemaSombra = int32_t(0x80000010);    // button shadow

struct GeneralesMenuXML {
    int32_t version = 0;
    std::optional<int32_t> versionBase;  // the editor's export: the shipped version it was made on
    std::optional<QString> fontName;
    std::optional<bool> fontStyle;
    std::optional<int32_t> colorFondo, colorLetras, colorResalte, colorSombra;
    std::optional<bool> xmlAutomatico;
    std::optional<uint8_t> anchoBarraInicio, altoBarraInicio;
};

struct OpcionMenuXML {
    int32_t id = 0;
    int32_t posicion = 0;
    int32_t padre = 0;
    int32_t nivel = 0;
    QString nombre, descripcion, nombreInterno, tooltip, extensionImagen;
    uint8_t controlType = 0, style = 0, captionPos = 0, alignment = 0, width = 0, height = 0;
    bool beginGroup = false;
    std::optional<QByteArray> imagen;  // nothing: Null
};

struct ArchivoMenus {
    GeneralesMenuXML generales;
    std::vector<OpcionMenuXML> opciones;
};

enum class LecturaMenus {
    Leido,
    NoSeAbre,         // missing or unreadable file
    OtraVersion,      // not this format: a required column is missing
    Danado,           // not read whole: malformed, cut short, content after the menu, a bad number
};

// Where and why a file was not read whole.
struct FallaMenusXML {
    qint64 linea = 0;
    QString motivo;
};

// Reads a file of the format above. A damaged file gives nothing (`archivo` empty), and
// `falla` says where it stopped.
LecturaMenus LeeMenusXML(const QString& ruta, ArchivoMenus& archivo, FallaMenusXML* falla = nullptr);
// The message that refuses a damaged file, naming its line.
QString TextoMenusDanado(const FallaMenusXML& falla);
// The text of the format for the given content.
QByteArray TextoMenusXML(const ArchivoMenus& archivo);

// The embedded copy, and the file the menu in force starts from (see above).
QString MenusXMLEmbebido();
QString RutaMenusXML();
// The menu in force: the embedded copy, the program folder's, or the folder's together with
// the shipped options it lacks (see above).
// A damaged copy in the folder is reported, not passed over.
LecturaMenus LeeMenusVigentes(ArchivoMenus& archivo, FallaMenusXML* falla = nullptr);
// The version of a file (0 when it cannot be read or has no option).
int32_t VersionArchivoMenus(const QString& ruta);

// The version stored in AU_OpcionesGenerales (0 when it has no row), on gConexionMenu; -1 when
// the statement failed.
int32_t VersionTablaMenus();

// The file's version compared with the company's, before the first menu build of a login: a
// company without options gets the file's menu; a company with an older version is asked
// whether to update (mode 2). False when the program cannot go on (no options and no usable
// file), after the message that says so. An empty `ruta`: the menu in force.
//
// Only the maintenance login or an administrator (EsGrupoAdministrador) is asked, and reads the
// menu in force; any other user's login reads the shipped copy alone, to give a company without
// options its menu, and never changes a menu the company has. The update of a login adds new
// options and refreshes texts, but never removes an option nor changes the internal name of
// one the company has (the window it opens, which the users' rights on it are given for).
bool VerificaVersionMenus(const QString& ruta = QString());

// Imports the file into the menu tables on gConexionMenu. Mode 1 restores the file's menu
// (every option with the file's positions and looks; the company's own options not in the
// file are removed); mode 2 adds the options new in the file (last among their siblings) and
// refreshes the texts of the others, keeping positions, parents, levels and looks, and never
// touching quick-start bars. An option removed from the file goes with its rights and its
// quick-start copies. All in one transaction with the version written last: a failed import is
// reported and leaves the menu as it was. *terminaPrograma is set when the file is of another
// version and the company has no options.
bool ImportaMenusXML(int modo, const QString& ruta = QString(), bool* terminaPrograma = nullptr);

// The position after the last child of parent p (1 for the first), on gConexionMenu.
int32_t SiguientePosicionMenu(int32_t padre);

// The change stamp of the menu (OpcionesMenu_Cambio): every save of the menu moves it.
int32_t CambioMenu(sql::Conexion& con);
bool MueveCambioMenu(sql::Conexion& con);

enum class ExportacionMenus { Generado, SinOpciones, NoSeEscribe, FallaBD };
// Writes the company's menu (options and settings, on gConexionMenu) to a file of the format
// above, replacing it, with the embedded copy's version as its base version.
ExportacionMenus ExportaMenusXML(const QString& ruta);

namespace textos {
inline const QString kMenusXML = QStringLiteral("Menus.xml");
inline const QString kMenusCambiaron = QStringLiteral("Las opciones de menú han cambiado, ¿desea actualizarlas?");
inline const QString kSinOpcionesMenu =
    QStringLiteral("No hay opciones de menú, favor de solicitar a su distribuidor el archivo ") + kMenusXML;
inline const QString kVersionMenus = QStringLiteral("La versión del archivo ") + kMenusXML +
                                     QStringLiteral(" no corresponde con la versión actual del sistema, favor de "
                                                    "solicitar a su distribuidor la versión actualizada");
}  // namespace textos

}  // namespace provexa
