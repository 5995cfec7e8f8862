/*
 * Carries a company's menu between an XML file and its database tables. LeeMenusXML reads a file
 * into an ArchivoMenus or refuses it, LeeMenusVigentes chooses or merges the shipped menu and the
 * program folder's copy, and Importa writes the result to the tables, version last.
 * VerificaVersionMenus starts that path at login after comparing versions, and ImportaMenusXML
 * starts it on request; ExportaMenusXML goes the other way through TextoMenusXML. The connection
 * gConexionMenu and the table names in gTablasMenu are shared state, which AsignaTablasMenu has to
 * prepare before they are used.
 */
#include "shell/menus_xml.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <optional>

#include "core/basedatos.h"
#include "core/conexion_derechos.h"
#include "core/consultas_empresa.h"
#include "platform/programa/escritura_archivo.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/log.h"
#include "platform/programa/carpeta.h"
#include "shell/usuarios.h"

namespace provexa {

using sql::Conexion;

namespace {

const QString kRaiz = QStringLiteral("MenusProvexa");
// Compared for equality, so a file with any other value is reported as another version. The writer
// uses the same constant; changing it makes every file exported earlier unreadable.
const QString kFormato = QStringLiteral("1");
const QString kGenerales = QStringLiteral("OpcionesGenerales");
const QString kOpcion = QStringLiteral("OpcionMenu");
const QString kImagen = QStringLiteral("Menu_Imagen");

// Widths of the text columns of AU_OpcionesMenu.
constexpr int kAnchoNombre = 100;
constexpr int kAnchoDescripcion = 250;
constexpr int kAnchoNombreInterno = 50;
constexpr int kAnchoToolTip = 100;
constexpr int kAnchoExtension = 10;

// ---- reading ----

// The attributes of one element, read as the format says. A number that is there but is not a
// number of its column (letters, an overflow, a byte outside 0..255) is remembered as the first
// fault of the element rather than read as 0: a file read so is not the file that was written.
class Atributos {
public:
    explicit Atributos(const QXmlStreamAttributes& a) : a_(a) {}

    // Tells a missing attribute (no value) from an empty one (""); the other readers pass that
    // difference on to their callers.
    std::optional<QString> Texto(const QString& nombre) const
    {
        if (!a_.hasAttribute(nombre)) return std::nullopt;
        return a_.value(nombre).toString();
    }
    std::optional<int32_t> Entero(const QString& nombre) { return Numero(nombre, INT32_MIN, INT32_MAX); }
    std::optional<uint8_t> Byte(const QString& nombre)
    {
        const auto v = Numero(nombre, 0, 255);
        if (!v) return std::nullopt;
        return uint8_t(*v);
    }
    // A flag is 1 or 0; anything else ("2", "si") is a fault like a bad number.
    std::optional<bool> Logico(const QString& nombre)
    {
        const auto t = Texto(nombre);
        if (!t) return std::nullopt;
        const QString v = t->trimmed();
        // Surrounding blanks are accepted, so " 1 " is true. A fault yields false and not an empty
        // optional, which keeps "wrong" apart from "missing".
        if (v == QLatin1String("1") || v == QLatin1String("0")) return v == QLatin1String("1");
        if (falla_.isEmpty()) falla_ = QStringLiteral("%1 = \"%2\" no es 0 ni 1").arg(nombre, *t);
        return false;
    }
    // A text as the import stores it (trimmed); one longer than its column is a fault, since
    // the import would cut it.
    QString TextoDeColumna(const QString& nombre, int ancho)
    {
        const QString t = Texto(nombre).value_or(QString());
        // Counted in code points and not in QString's UTF-16 units: a character outside the basic
        // plane takes two units but counts as one here. The text is measured trimmed yet returned
        // as it came, because Importa does the trimming. A missing attribute reads as empty and
        // passes.
        const qsizetype largo = t.trimmed().toUcs4().size();
        if (largo > ancho && falla_.isEmpty())
            falla_ = QStringLiteral("%1 tiene %2 caracteres y su columna admite %3").arg(nombre).arg(largo).arg(ancho);
        return t;
    }
    // The first value that could not be read ("" when all could).
    const QString& Falla() const { return falla_; }

private:
    // Parsed as 64 bits so that a number too large for int32_t is still seen and refused by the
    // range test: "300" for a byte or "3000000000" for an integer both leave a fault. A bad number
    // returns 0 and not nullopt, so a required column holding letters passes the presence test of
    // LeeOpcion and is reported as damage, while a missing one is reported as another version.
    std::optional<int32_t> Numero(const QString& nombre, qlonglong minimo, qlonglong maximo)
    {
        const auto t = Texto(nombre);
        if (!t) return std::nullopt;
        bool ok = false;
        const qlonglong v = t->trimmed().toLongLong(&ok);
        if (ok && v >= minimo && v <= maximo) return int32_t(v);
        if (falla_.isEmpty())
            falla_ = QStringLiteral("%1 = \"%2\" no es un número válido").arg(nombre, *t);
        return int32_t(0);
    }

    // A reference, not a copy: the attributes passed in must outlive this object.
    const QXmlStreamAttributes& a_;
    QString falla_;
};

// The settings; false when the version is missing. `falla`: a value that could not be read.
bool LeeGenerales(const QXmlStreamAttributes& atributos, GeneralesMenuXML& g, QString& falla)
{
    Atributos a(atributos);
    // The version is the one setting a file must have. The others stay empty when missing, and
    // ValoresDe supplies their defaults later, so that writing the same structure again does not
    // invent attributes.
    const auto version = a.Entero(QStringLiteral("OpcionesMenu_Version"));
    if (!version) return false;
    g.version = *version;
    g.versionBase = a.Entero(QStringLiteral("OpcionesMenu_VersionBase"));
    g.fontName = a.Texto(QStringLiteral("OpcionesMenu_FontName"));
    g.fontStyle = a.Logico(QStringLiteral("OpcionesMenu_FontStyle"));
    g.colorFondo = a.Entero(QStringLiteral("OpcionesMenu_ColorFondo"));
    g.colorLetras = a.Entero(QStringLiteral("OpcionesMenu_ColorLetras"));
    g.colorResalte = a.Entero(QStringLiteral("OpcionesMenu_ColorResalte"));
    g.colorSombra = a.Entero(QStringLiteral("OpcionesMenu_ColorSombra"));
    g.xmlAutomatico = a.Logico(QStringLiteral("OpcionesMenu_XMLAutomatico"));
    g.anchoBarraInicio = a.Byte(QStringLiteral("OpcionesMenu_AnchoBarraInicio"));
    g.altoBarraInicio = a.Byte(QStringLiteral("OpcionesMenu_AltoBarraInicio"));
    falla = a.Falla();
    return true;
}

// What the reader makes of an element it does not know where it stands: an option wrapped in
// it, or nested in another option, would be left out without a word and then removed from the
// company's menu by the update, so the file is not read as whole.
QString ElementoDesconocido(const QXmlStreamReader& x, const QString& dentroDe)
{
    return QStringLiteral("el elemento <%1> no va dentro de <%2>").arg(x.name().toString(), dentroDe);
}

// One option; false when a required column is missing. `falla`: a value that could not be read
// or an element the option may not hold (`lineaFalla`: its line).
bool LeeOpcion(QXmlStreamReader& x, OpcionMenuXML& o, QString& falla, qint64& lineaFalla)
{
    // Kept in a local variable because Atributos holds a reference to it, and because the reader
    // moves on to the child elements below.
    const QXmlStreamAttributes atributos = x.attributes();
    Atributos a(atributos);
    const auto id = a.Entero(QStringLiteral("Menu_id"));
    const auto posicion = a.Entero(QStringLiteral("Menu_posicion"));
    const auto padre = a.Entero(QStringLiteral("Menu_padre"));
    const auto nivel = a.Entero(QStringLiteral("Menu_nivel"));
    // Without its number, place, parent and level an option cannot be put in the tree. This asks
    // for presence alone; a value that is there but unreadable has come back as 0 with its fault
    // noted in `a`.
    if (!id || !posicion || !padre || !nivel) return false;
    o.id = *id;
    o.posicion = *posicion;
    o.padre = *padre;
    o.nivel = *nivel;
    o.nombre = a.TextoDeColumna(QStringLiteral("Menu_nombre"), kAnchoNombre);
    o.descripcion = a.TextoDeColumna(QStringLiteral("Menu_descripcion"), kAnchoDescripcion);
    o.nombreInterno = a.TextoDeColumna(QStringLiteral("Menu_nombreinterno"), kAnchoNombreInterno);
    o.tooltip = a.TextoDeColumna(QStringLiteral("Menu_tooltip"), kAnchoToolTip);
    o.extensionImagen = a.TextoDeColumna(QStringLiteral("Menu_extensionimagen"), kAnchoExtension);
    o.controlType = a.Byte(QStringLiteral("Menu_ControlType")).value_or(0);
    o.style = a.Byte(QStringLiteral("Menu_Style")).value_or(0);
    o.captionPos = a.Byte(QStringLiteral("Menu_CaptionPos")).value_or(0);
    o.alignment = a.Byte(QStringLiteral("Menu_Alignment")).value_or(0);
    o.width = a.Byte(QStringLiteral("Menu_Width")).value_or(0);
    o.height = a.Byte(QStringLiteral("Menu_Height")).value_or(0);
    o.beginGroup = a.Logico(QStringLiteral("Menu_BeginGroup")).value_or(false);
    falla = a.Falla();
    // An option without children ends the loop at its closing tag, which leaves the reader ready
    // for the next sibling. With more than one picture the last one stands.
    while (x.readNextStartElement()) {
        if (x.name() != kImagen) {
            // A fault already found in the attributes is kept, along with the option's own line.
            // Returning with the reader in the middle of the element does no harm, since
            // LeeMenusXML stops at any fault.
            if (falla.isEmpty()) {
                falla = ElementoDesconocido(x, kOpcion);
                lineaFalla = x.lineNumber();
            }
            return true;
        }
        // A picture holds its text only: an element inside it stops the reading as malformed.
        o.imagen = QByteArray::fromBase64(x.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).toLatin1());
        // True means here that no required column was missing; LeeMenusXML looks at the reader's
        // error itself and reports the damage.
        if (x.hasError()) return true;
    }
    return true;
}

// ---- writing ----

void EscribeOpcional(QXmlStreamWriter& w, const QString& nombre, const std::optional<QString>& v)
{
    // A value that is not there writes no attribute, and reading the file back gives an empty
    // optional again. The four overloads differ in how the value becomes text.
    if (v) w.writeAttribute(nombre, *v);
}
void EscribeOpcional(QXmlStreamWriter& w, const QString& nombre, const std::optional<int32_t>& v)
{
    if (v) w.writeAttribute(nombre, QString::number(*v));
}
void EscribeOpcional(QXmlStreamWriter& w, const QString& nombre, const std::optional<uint8_t>& v)
{
    // The byte is promoted to int, so 65 is written as "65" and not as the letter with that code.
    if (v) w.writeAttribute(nombre, QString::number(*v));
}
void EscribeOpcional(QXmlStreamWriter& w, const QString& nombre, const std::optional<bool>& v)
{
    if (v) w.writeAttribute(nombre, *v ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---- the tables ----

struct ValoresGenerales {
    QString fontName;
    // Flags are held as 0 or 1, the form in which they go to the table.
    int fontStyle;
    int32_t fondo, letras, resalte, sombra;
    int xmlAutomatico;
    int ancho, alto;
};

// The file's settings with the defaults of the import for what it leaves out.
ValoresGenerales ValoresDe(const GeneralesMenuXML& g)
{
    // The order follows the members of ValoresGenerales. The font name is not measured by the
    // reader as the option texts are, so it is cut to 50 characters here.
    return {g.fontName.value_or(QStringLiteral("Arial")).left(50),
            g.fontStyle.value_or(false) ? 1 : 0,
            g.colorFondo.value_or(kColorSistemaFondo),
            g.colorLetras.value_or(kColorSistemaLetras),
            g.colorResalte.value_or(kColorSistemaResalte),
            g.colorSombra.value_or(kColorSistemaSombra),
            g.xmlAutomatico.value_or(false) ? 1 : 0,
            g.anchoBarraInicio.value_or(0),
            g.altoBarraInicio.value_or(0)};
}

// Gives the place after the last child of `padre`: children at 1, 2 and 7 give 8. A failed query
// also returns 1, so the caller has to look at `ok` before using the number.
int32_t SiguientePosicion(Conexion& con, int32_t padre, bool& ok)
{
    const sql::RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT MAX(menu_posicion) AS MaxPosicion FROM %1 WHERE menu_padre = ?").arg(gTablasMenu.Opciones),
        {padre});
    ok = rs != nullptr;
    if (!rs || rs->EOF_()) return 1;
    return NuloALargo(rs->Campo(QStringLiteral("MaxPosicion"))) + 1;
}

bool BorraOpcion(Conexion& con, const QVariant& id)
{
    // Rights go first, so none is left pointing to an option that no longer exists, and a failure
    // there leaves the option in place. Zero rows deleted is a success, as an option may have no
    // rights; a negative count is the failure.
    return con.EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE menu_id = ?").arg(gTablasMenu.Derechos), {id}) >= 0 &&
           con.EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE menu_id = ?").arg(gTablasMenu.Opciones), {id}) >= 0;
}

// Removes the options that are no longer in the file (mode 2: only the system's positive
// ones), each with its rights and, for a system option, its quick-start copies.
bool DepuraMenusSistema(Conexion& con, int modo, const ArchivoMenus& archivo)
{
    // A system option counts as still in the file if its number, parent and level all match. One
    // that moved, say number 12 from parent 3 to parent 5, is therefore deleted here and inserted
    // again by Importa, whose updates do not touch parent or level. Its rights go with the
    // deletion.
    QHash<int32_t, std::pair<int32_t, int32_t>> positivas;  // number -> parent, level
    QHash<int32_t, QString> otras;                          // number without sign -> internal key
    for (const OpcionMenuXML& o : archivo.opciones) {
        if (o.id > 0)
            positivas.insert(o.id, {o.padre, o.nivel});
        else
            otras.insert(-o.id, o.nombreInterno.trimmed());
    }
    const sql::RecordsetRef rs =
        con.Ejecuta(QStringLiteral("SELECT menu_id, menu_padre, menu_nivel, menu_nombreinterno FROM %1").arg(gTablasMenu.Opciones) +
                    (modo == 2 ? QStringLiteral(" WHERE menu_id > 0") : QString()));
    if (!rs) return false;
    QSet<int32_t> borradas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const int32_t id = NuloALargo(rs->Campo(QStringLiteral("menu_id")));
        const int32_t padre = NuloALargo(rs->Campo(QStringLiteral("menu_padre")));
        const int32_t nivel = NuloALargo(rs->Campo(QStringLiteral("menu_nivel")));
        const QString interno = NuloATexto(rs->Campo(QStringLiteral("menu_nombreinterno"))).trimmed();
        // Numbers of zero or less are matched by internal key and not by place, so moving such an
        // option in the tree does not remove it, but giving its number another key does.
        const bool enArchivo = id > 0 ? positivas.contains(id) && positivas.value(id) == std::make_pair(padre, nivel)
                                      : otras.contains(-id) && otras.value(-id) == interno;
        // In mode 1 this query also returns the quick-start copies, and one of them may already
        // have been deleted together with its system option further down.
        if (enArchivo || borradas.contains(id)) continue;
        if (!BorraOpcion(con, id)) return false;
        borradas.insert(id);
        // An empty key must stop here: the query below would otherwise match every negative option
        // that has no internal name. Copies have no copies of their own to look for.
        if (id <= 0 || interno.isEmpty()) continue;
        const sql::RecordsetRef copias = con.Ejecuta(
            QStringLiteral("SELECT menu_id FROM %1 WHERE menu_nombreinterno = ? AND menu_id < 0").arg(gTablasMenu.Opciones),
            {interno});
        if (!copias) return false;
        for (; !copias->EOF_(); copias->MoveNext()) {
            const int32_t copia = NuloALargo(copias->Campo(QStringLiteral("menu_id")));
            if (borradas.contains(copia)) continue;
            if (!BorraOpcion(con, copia)) return false;
            borradas.insert(copia);
        }
    }
    return true;
}

// `alIniciarSesion`: the update a login makes. It adds the file's new options and refreshes the
// texts of the others, but never takes an option out (its rights would go with it) nor changes
// the internal name of one the company has: the rights the users hold on an option are given
// for the window it opens, and a file must not turn them into rights on another. The menu
// editor's import (who maintains the menu, on purpose) does both.
bool Importa(Conexion& con, int modo, const ArchivoMenus& archivo, bool alIniciarSesion)
{
    const TablasMenu& t = gTablasMenu;
    const ValoresGenerales g = ValoresDe(archivo.generales);

    const sql::RecordsetRef filaGenerales = con.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.Generales));
    if (!filaGenerales) return false;
    // Three cases follow. Mode 1 writes all the settings, inserting the row or updating it; mode 2
    // inserts a minimal row when there is none; mode 2 with a row present changes nothing, so the
    // company's font and colours stay.
    const bool hayGenerales = !filaGenerales->EOF_() && filaGenerales->Campo(0).toLongLong() > 0;
    // The version is written last, once everything else is in.
    if (!hayGenerales && modo == 1) {
        // Version 0 is a placeholder until the last statement of Importa sets the real one.
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO %1 (OpcionesMenu_Version, OpcionesMenu_FontName, "
                                             "OpcionesMenu_ColorFondo, OpcionesMenu_ColorLetras, OpcionesMenu_ColorResalte, "
                                             "OpcionesMenu_ColorSombra, OpcionesMenu_XMLAutomatico, OpcionesMenu_FontStyle, "
                                             "OpcionesMenu_AnchoBarraInicio, OpcionesMenu_AltoBarraInicio, OpcionesMenu_Cambio) "
                                             "VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
                                  .arg(t.Generales),
                              {g.fontName, g.fondo, g.letras, g.resalte, g.sombra, g.xmlAutomatico, g.fontStyle, g.ancho,
                               g.alto}) < 0)
            return false;
    } else if (!hayGenerales) {
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO %1 (OpcionesMenu_Version, OpcionesMenu_XMLAutomatico, "
                                             "OpcionesMenu_Cambio) VALUES (0, ?, 0)")
                                  .arg(t.Generales),
                              {g.xmlAutomatico}) < 0)
            return false;
    } else if (modo == 1) {
        if (con.EjecutaCambio(QStringLiteral("UPDATE %1 SET OpcionesMenu_FontName = ?, OpcionesMenu_ColorFondo = ?, "
                                             "OpcionesMenu_ColorLetras = ?, OpcionesMenu_ColorResalte = ?, "
                                             "OpcionesMenu_ColorSombra = ?, OpcionesMenu_XMLAutomatico = ?, "
                                             "OpcionesMenu_FontStyle = ?, OpcionesMenu_AnchoBarraInicio = ?, "
                                             "OpcionesMenu_AltoBarraInicio = ?")
                                  .arg(t.Generales),
                              {g.fontName, g.fondo, g.letras, g.resalte, g.sombra, g.xmlAutomatico, g.fontStyle, g.ancho,
                               g.alto}) < 0)
            return false;
    }

    const sql::RecordsetRef cuenta = con.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.Opciones));
    if (!cuenta) return false;
    // An empty table has nothing to remove. The purge has to come before the numbers are read
    // below, so that an option removed for having moved is seen as new and inserted at its new
    // place.
    if (!cuenta->EOF_() && cuenta->Campo(0).toLongLong() > 0 && !alIniciarSesion &&
        !DepuraMenusSistema(con, modo, archivo))
        return false;

    QSet<int32_t> existentes;
    const sql::RecordsetRef ids = con.Ejecuta(QStringLiteral("SELECT menu_id FROM %1").arg(t.Opciones));
    if (!ids) return false;
    for (; !ids->EOF_(); ids->MoveNext()) existentes.insert(NuloALargo(ids->Campo(0)));

    for (const OpcionMenuXML& o : archivo.opciones) {
        // Quick-start options belong to the company in mode 2, and the file's own are left aside.
        if (modo == 2 && o.id <= 0) continue;
        // The reader refused a text longer than its column.
        const QString nombre = o.nombre.trimmed();
        const QString extension = o.extensionImagen.trimmed();
        const QString descripcion = o.descripcion.trimmed();
        const QString interno = o.nombreInterno.trimmed();
        const QString tooltip = o.tooltip.trimmed();
        // Starts as a failure, so a branch that ran no statement could not pass for a success.
        int cambiadas = -1;
        if (!existentes.contains(o.id)) {
            int32_t posicion = o.posicion;
            // The positions already in the table are not changed in mode 2, so the file's position
            // could collide with one of them. The new option goes last among its siblings: with
            // four children at 1 to 4, a file position of 2 becomes 5.
            if (modo == 2) {
                bool ok = false;
                posicion = SiguientePosicion(con, o.padre, ok);
                if (!ok) return false;
            }
            cambiadas = con.EjecutaCambio(
                QStringLiteral("INSERT INTO %1 (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel, "
                               "Menu_extensionimagen, Menu_Descripcion, Menu_NombreInterno, Menu_ToolTip, "
                               "Menu_Controltype, Menu_style, Menu_CaptionPos, Menu_Alignment, Menu_Width, Menu_Height, "
                               "Menu_Begingroup) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(t.Opciones),
                {o.id, posicion, nombre, o.padre, o.nivel, extension, descripcion, interno, tooltip, o.controlType, o.style,
                 o.captionPos, o.alignment, o.width, o.height, o.beginGroup ? 1 : 0});
            // A number repeated in the file then takes one of the update branches instead of a
            // second insert.
            existentes.insert(o.id);
        } else if (modo == 1) {
            // Mode 1 makes the option equal to the file's, position and appearance included.
            // Parent and level are left out because the purge has already removed the options in
            // which they differ.
            cambiadas = con.EjecutaCambio(
                QStringLiteral("UPDATE %1 SET Menu_Nombre = ?, Menu_Posicion = ?, Menu_extensionimagen = ?, "
                               "Menu_Descripcion = ?, Menu_NombreInterno = ?, Menu_ToolTip = ?, Menu_Controltype = ?, "
                               "Menu_style = ?, Menu_CaptionPos = ?, Menu_Alignment = ?, Menu_Width = ?, Menu_Height = ?, "
                               "Menu_Begingroup = ? WHERE menu_id = ?")
                    .arg(t.Opciones),
                {nombre, o.posicion, extension, descripcion, interno, tooltip, o.controlType, o.style, o.captionPos,
                 o.alignment, o.width, o.height, o.beginGroup ? 1 : 0, o.id});
        } else if (alIniciarSesion) {
            cambiadas = con.EjecutaCambio(QStringLiteral("UPDATE %1 SET Menu_Nombre = ?, Menu_extensionimagen = ?, "
                                                         "Menu_Descripcion = ?, Menu_ToolTip = ? WHERE menu_id = ?")
                                              .arg(t.Opciones),
                                          {nombre, extension, descripcion, tooltip, o.id});
        } else {
            // Mode 2 from the menu editor: texts and internal name follow the file, while position
            // and appearance stay as the company has them.
            cambiadas = con.EjecutaCambio(QStringLiteral("UPDATE %1 SET Menu_Nombre = ?, Menu_extensionimagen = ?, "
                                                         "Menu_Descripcion = ?, Menu_NombreInterno = ?, Menu_ToolTip = ? "
                                                         "WHERE menu_id = ?")
                                              .arg(t.Opciones),
                                          {nombre, extension, descripcion, interno, tooltip, o.id});
        }
        if (cambiadas < 0) return false;
        // A picture the file leaves out keeps the one the company has.
        if (!extension.isEmpty() && o.imagen &&
            con.EjecutaCambio(QStringLiteral("UPDATE %1 SET Menu_Imagen = ? WHERE menu_id = ?").arg(t.Opciones),
                              {*o.imagen, o.id}) < 0)
            return false;
    }

    // The settings row exists by now, inserted above if it was missing, so these updates without a
    // WHERE have a row to act on.
    return MueveCambioMenu(con) &&
           con.EjecutaCambio(QStringLiteral("UPDATE %1 SET OpcionesMenu_Version = ?").arg(t.Generales),
                             {archivo.generales.version}) >= 0;
}

}  // namespace

// ---- the file ----

LecturaMenus LeeMenusXML(const QString& ruta, ArchivoMenus& archivo, FallaMenusXML* falla)
{
    // Cleared first, so neither the options nor the fault of an earlier read can be taken for this
    // one's.
    archivo = ArchivoMenus{};
    if (falla) *falla = FallaMenusXML{};
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return LecturaMenus::NoSeAbre;
    QXmlStreamReader x(&f);
    // A file that is not read to its end, or holds a value that does not read as written, is
    // refused whole: importing the part that was read would remove every option after it.
    const auto danado = [&](qint64 linea, const QString& motivo) {
        archivo = ArchivoMenus{};
        if (falla) *falla = FallaMenusXML{linea, motivo};
        return LecturaMenus::Danado;
    };
    if (!x.readNextStartElement()) return danado(x.lineNumber(), x.errorString());
    // Well-formed XML of another kind ends here. `falla` stays empty in this result, and
    // ImportaArchivo relies on that to choose between its two messages.
    if (x.name() != kRaiz || x.attributes().value(QStringLiteral("formato")) != kFormato) return LecturaMenus::OtraVersion;
    bool generales = false;
    while (x.readNextStartElement()) {
        // Noted before the element is read, because reading an option moves the reader to its
        // closing tag, which may be many lines further down when it holds a picture.
        qint64 linea = x.lineNumber();
        QString mal;
        if (x.name() == kGenerales) {
            if (!LeeGenerales(x.attributes(), archivo.generales, mal)) return LecturaMenus::OtraVersion;
            generales = true;
            // The settings are attributes only.
            if (x.readNextStartElement() && mal.isEmpty()) {
                // Calling readNextStartElement in the condition also steps over the closing tag of
                // the settings when they hold no element, which the outer loop needs. It comes
                // before the test of `mal` so that it runs in either case.
                mal = ElementoDesconocido(x, kGenerales);
                linea = x.lineNumber();
            }
        } else if (x.name() == kOpcion) {
            OpcionMenuXML o;
            if (!LeeOpcion(x, o, mal, linea)) return LecturaMenus::OtraVersion;
            archivo.opciones.push_back(std::move(o));
        } else {
            mal = ElementoDesconocido(x, kRaiz);
        }
        // A bad value is reported before a syntax error, with the line where it stands.
        if (!mal.isEmpty()) return danado(linea, mal);
        if (x.hasError()) return danado(x.lineNumber(), x.errorString());
    }
    // Nothing but the end of the document may follow the menu.
    while (!x.hasError() && !x.atEnd()) {
        x.readNext();
        // Blanks and comments may follow the root; an element or text may not.
        if (x.isStartElement() || (x.isCharacters() && !x.isWhitespace()))
            return danado(x.lineNumber(), QStringLiteral("hay contenido después del final del menú"));
    }
    if (x.hasError()) return danado(x.lineNumber(), x.errorString());
    // Tested last, so that a file cut short before its settings is reported as damaged and not as
    // another version.
    if (!generales) {
        archivo = ArchivoMenus{};
        return LecturaMenus::OtraVersion;
    }
    return LecturaMenus::Leido;
}

QString TextoMenusDanado(const FallaMenusXML& falla)
{
    // The arguments fill the last piece alone, as the dot binds tighter than the plus. The reason
    // goes in last because it can quote text from the file, and a "%1" inside it must not be
    // replaced.
    return QStringLiteral("El archivo ") + textos::kMenusXML +
           QStringLiteral(" no se pudo leer completo: línea %1, %2. No se modificó el menú; favor de solicitar a su "
                          "distribuidor el archivo correcto")
               .arg(falla.linea)
               .arg(falla.motivo);
}

// The mirror of LeeGenerales and LeeOpcion: attribute names, the base64 picture and the 1 or 0 of
// a flag must match what they read. The indentation adds blanks between elements, which the reader
// passes over.
QByteArray TextoMenusXML(const ArchivoMenus& archivo)
{
    QByteArray texto;
    QXmlStreamWriter w(&texto);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(kRaiz);
    w.writeAttribute(QStringLiteral("formato"), kFormato);
    const GeneralesMenuXML& g = archivo.generales;
    w.writeStartElement(kGenerales);
    // Written even when it is 0, since the reader refuses settings without it.
    w.writeAttribute(QStringLiteral("OpcionesMenu_Version"), QString::number(g.version));
    EscribeOpcional(w, QStringLiteral("OpcionesMenu_VersionBase"), g.versionBase);
    EscribeOpcional(w, QStringLiteral("OpcionesMenu_FontName"), g.fontName);
    EscribeOpcional(w, QStringLiteral("OpcionesMenu_FontStyle"), g.fontStyle);
    EscribeOpcional(w, QStringLiteral("OpcionesMenu_ColorFondo"), g.colorFondo);
    EscribeOpcional(w, QStringLiteral("OpcionesMenu_ColorLetras"), g.colorLetras);
    EscribeOpcional(w, QStringLiteral("OpcionesMenu_ColorResalte"), g.colorResalte);
    EscribeOpcional(w, QStringLiteral("OpcionesMenu_ColorSombra"), g.colorSombra);
    EscribeOpcional(w, QStringLiteral("OpcionesMenu_XMLAutomatico"), g.xmlAutomatico);
    EscribeOpcional(w, QStringLiteral("OpcionesMenu_AnchoBarraInicio"), g.anchoBarraInicio);
    EscribeOpcional(w, QStringLiteral("OpcionesMenu_AltoBarraInicio"), g.altoBarraInicio);
    w.writeEndElement();
    for (const OpcionMenuXML& o : archivo.opciones) {
        w.writeStartElement(kOpcion);
        w.writeAttribute(QStringLiteral("Menu_id"), QString::number(o.id));
        w.writeAttribute(QStringLiteral("Menu_posicion"), QString::number(o.posicion));
        w.writeAttribute(QStringLiteral("Menu_padre"), QString::number(o.padre));
        w.writeAttribute(QStringLiteral("Menu_nivel"), QString::number(o.nivel));
        w.writeAttribute(QStringLiteral("Menu_nombre"), o.nombre);
        w.writeAttribute(QStringLiteral("Menu_descripcion"), o.descripcion);
        w.writeAttribute(QStringLiteral("Menu_nombreinterno"), o.nombreInterno);
        w.writeAttribute(QStringLiteral("Menu_tooltip"), o.tooltip);
        w.writeAttribute(QStringLiteral("Menu_extensionimagen"), o.extensionImagen);
        w.writeAttribute(QStringLiteral("Menu_ControlType"), QString::number(o.controlType));
        w.writeAttribute(QStringLiteral("Menu_Style"), QString::number(o.style));
        w.writeAttribute(QStringLiteral("Menu_CaptionPos"), QString::number(o.captionPos));
        w.writeAttribute(QStringLiteral("Menu_Alignment"), QString::number(o.alignment));
        w.writeAttribute(QStringLiteral("Menu_Width"), QString::number(o.width));
        w.writeAttribute(QStringLiteral("Menu_Height"), QString::number(o.height));
        w.writeAttribute(QStringLiteral("Menu_BeginGroup"), o.beginGroup ? QStringLiteral("1") : QStringLiteral("0"));
        // The picture is binary, so it travels as base64 in an element of its own; an option
        // without one writes no element, and an import then leaves the company's picture alone.
        if (o.imagen) w.writeTextElement(kImagen, QString::fromLatin1(o.imagen->toBase64()));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return texto;
}

// A path in Qt's resources, which QFile opens like any other file, so LeeMenusXML needs no special
// case.
QString MenusXMLEmbebido() { return QStringLiteral(":/db/") + textos::kMenusXML; }

int32_t VersionArchivoMenus(const QString& ruta)
{
    ArchivoMenus a;
    // Zero stands for a file that cannot be read whole as well as for one without options.
    if (LeeMenusXML(ruta, a) != LecturaMenus::Leido || a.opciones.empty()) return 0;
    return a.generales.version;
}

namespace {

// The program folder's copy when it is newer than the shipped one: an editor's export made on
// the shipped version or a later one, or (without a base version: a copy left at start-up or an
// older export) one of a higher version.
bool LocalVigente(const ArchivoMenus& local, const ArchivoMenus& embebido)
{
    if (local.opciones.empty()) return false;
    // With the shipped menu at version 40, an export whose base is 40 is current even if its own
    // version is 35, while a copy without a base needs version 41 or more.
    if (local.generales.versionBase) return *local.generales.versionBase >= embebido.generales.version;
    return local.generales.version > embebido.generales.version;
}

QString RutaLocal() { return CarpetaPrograma() + textos::kMenusXML; }

}  // namespace

QString RutaMenusXML()
{
    const QString local = RutaLocal();
    ArchivoMenus l;
    ArchivoMenus e;
    // A local copy that does not read, whatever the cause, gives the shipped path here, and so
    // does an edited one with an older base. LeeMenusVigentes treats these cases differently: it
    // reports damage and merges the edits.
    if (QFileInfo(local).isFile() && LeeMenusXML(local, l) == LecturaMenus::Leido &&
        LeeMenusXML(MenusXMLEmbebido(), e) == LecturaMenus::Leido && LocalVigente(l, e))
        return local;
    return MenusXMLEmbebido();
}

LecturaMenus LeeMenusVigentes(ArchivoMenus& archivo, FallaMenusXML* falla)
{
    // The shipped menu is read first because it is both the fallback and the measure for the local
    // copy. If it fails, the local copy is not looked at.
    const LecturaMenus r = LeeMenusXML(MenusXMLEmbebido(), archivo, falla);
    if (r != LecturaMenus::Leido || !QFileInfo(RutaLocal()).isFile()) return r;
    ArchivoMenus local;
    const LecturaMenus l = LeeMenusXML(RutaLocal(), local, falla);
    // A damaged copy in the folder may be the company's edited menu: it is not replaced by the
    // shipped one without a word.
    if (l == LecturaMenus::Danado) {
        archivo = ArchivoMenus{};
        return l;
    }
    // A copy of another version, one that does not open or one without options is passed over, and
    // the shipped menu already in `archivo` stands.
    if (l != LecturaMenus::Leido || local.opciones.empty()) return r;
    if (LocalVigente(local, archivo)) {
        archivo = std::move(local);
        return r;
    }
    // No base means the copy was not exported with one and, as it is not newer either, it holds no
    // edits to keep.
    if (!local.generales.versionBase) return r;
    // An edited menu under a newer program: the edits stand, the shipped options it lacks are
    // added, and the version goes up by as much as the shipped one did since the edit.
    const int32_t base = *local.generales.versionBase;
    QSet<int32_t> propias;
    for (const OpcionMenuXML& o : local.opciones) propias.insert(o.id);
    // Just the shipped options with positive numbers are added, and one whose number the local
    // menu already has is left as it was edited. Moving them out is fine because `archivo` is
    // replaced below.
    for (OpcionMenuXML& o : archivo.opciones)
        if (o.id > 0 && !propias.contains(o.id)) local.opciones.push_back(std::move(o));
    // The base is lower than the shipped version here, or LocalVigente would have accepted the
    // copy, so the version does go up. An edited menu at 52 made on 40, with 43 shipped now,
    // becomes 55 with base 43, and a company table at 52 is then offered the update. The merge
    // stays in memory; the local file is not rewritten.
    local.generales.version += archivo.generales.version - base;
    local.generales.versionBase = archivo.generales.version;
    archivo = std::move(local);
    return r;
}

// ---- the tables ----

int32_t VersionTablaMenus()
{
    AsignaTablasMenu();
    if (!gConexionMenu) return -1;
    const sql::RecordsetRef rs =
        gConexionMenu->Ejecuta(QStringLiteral("SELECT OpcionesMenu_Version FROM %1").arg(gTablasMenu.Generales));
    if (!rs) return -1;
    // Keeps "no settings yet" (0) apart from a database failure (-1), which VerificaVersionMenus
    // handles in different ways.
    return rs->EOF_() ? 0 : NuloALargo(rs->Campo(0));
}

int32_t SiguientePosicionMenu(int32_t padre)
{
    AsignaTablasMenu();
    bool ok = false;
    // Without a connection, or when the query fails, the answer is 1; `ok` is not passed on to the
    // caller.
    return gConexionMenu ? SiguientePosicion(*gConexionMenu, padre, ok) : 1;
}

int32_t CambioMenu(Conexion& con)
{
    const sql::RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT OpcionesMenu_Cambio FROM %1").arg(gTablasMenu.Generales));
    // A failed query and a missing row both read as 0. Unlike VersionTablaMenus, this does not
    // call AsignaTablasMenu, so the table names must already be set.
    return rs && !rs->EOF_() ? NuloALargo(rs->Campo(0)) : 0;
}

bool MueveCambioMenu(Conexion& con)
{
    // NULL plus one is NULL in SQL, so without COALESCE a counter that was never set would stay
    // NULL for good.
    return con.EjecutaCambio(QStringLiteral("UPDATE %1 SET OpcionesMenu_Cambio = COALESCE(OpcionesMenu_Cambio, 0) + 1")
                                 .arg(gTablasMenu.Generales)) >= 0;
}

namespace {

LecturaMenus LeeArchivo(const QString& ruta, ArchivoMenus& archivo, FallaMenusXML& falla)
{
    // An empty path asks for the menu in force, local and shipped weighed together; any other path
    // is read exactly as given.
    return ruta.isEmpty() ? LeeMenusVigentes(archivo, &falla) : LeeMenusXML(ruta, archivo, &falla);
}

bool ImportaArchivo(int modo, const QString& ruta, bool* terminaPrograma, bool alIniciarSesion)
{
    if (terminaPrograma) *terminaPrograma = false;
    AsignaTablasMenu();
    if (!gConexionMenu || (modo != 1 && modo != 2)) return false;
    ArchivoMenus archivo;
    FallaMenusXML falla;
    switch (LeeArchivo(ruta, archivo, falla)) {
    case LecturaMenus::NoSeAbre:
        Mensaje(textos::kSinOpcionesMenu, Icono::Critico);
        return false;
    case LecturaMenus::OtraVersion:
    case LecturaMenus::Danado:
        // An empty reason means another version, as LeeMenusXML fills it in for damage.
        Mensaje(falla.motivo.isEmpty() ? textos::kVersionMenus : TextoMenusDanado(falla), Icono::Critico);
        // The program is told to end when the company has no options to fall back on. A count that
        // failed is negative and does not end it.
        if (terminaPrograma && CuentaRegistros(gTablasMenu.Opciones) == 0) *terminaPrograma = true;
        return false;
    case LecturaMenus::Leido:
        break;
    }
    // Options that leave take their rights with them, which the workstations' login cannot
    // change: an import an administrator chose (a newer menu file, or one from the menu window)
    // goes over the owner's login; a company's first menu, which removes nothing, over the
    // session's own.
    std::optional<ConexionDerechos> escritura;
    if (modo == 2 || !alIniciarSesion) {
        // Held in the optional until the function returns, so the connection it provides stays
        // available to every attempt of the loop below.
        escritura.emplace(gConexionMenu, textos::kOperacionMenu);
        if (!*escritura) return false;
    }
    const sql::ConexionRef con = escritura ? escritura->Ref() : gConexionMenu;
    for (int intento = 0;; ++intento) {
        // Cleared on each attempt, so ManejaErrorBD judges this one's error and not a leftover.
        sql::Err().Clear();
        if (con->Atomico([&] { return Importa(*con, modo, archivo, alIniciarSesion); })) return true;
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(con, reintentar, nativo);
        // The first run is attempt 0, so Importa runs up to kMaxReintentos + 1 times. Each run
        // reads the tables afresh and keeps nothing from the one before, which is what makes
        // repeating it correct.
        if (!reintentar || intento >= kMaxReintentos || !con->Reabre()) return false;
    }
}

}  // namespace

bool VerificaVersionMenus(const QString& rutaDada)
{
    AsignaTablasMenu();
    // The menu is shared by every user of the company: only who may change it (the maintenance
    // login or an administrator) is offered an update, and reads a copy in the program folder.
    // Anybody else's login takes the shipped menu when the company has none, and leaves a newer
    // file for an administrator's next login.
    const bool administra = EsGrupoAdministrador(0) == 1;
    // An empty path survives for administrators alone, and it is what makes LeeArchivo look in the
    // program folder. A path given by the caller is used for everybody.
    const QString ruta = !administra && rutaDada.isEmpty() ? MenusXMLEmbebido() : rutaDada;
    int32_t versionTabla = VersionTablaMenus();
    // False from this function means that the program cannot go on. A database failure is reported
    // but still returns true, here and for the count below.
    if (versionTabla < 0) {
        ManejaErrorBD(gConexionMenu);
        return true;
    }
    const long opciones = CuentaRegistros(gTablasMenu.Opciones);
    if (opciones < 0) {
        ManejaErrorBD(gConexionMenu);
        return true;
    }
    ArchivoMenus archivo;
    FallaMenusXML falla;
    switch (LeeArchivo(ruta, archivo, falla)) {
    case LecturaMenus::NoSeAbre:
        // A company that has a menu works on with it when the file fails, and says nothing if the
        // file simply does not open; without options there is nothing to show.
        if (opciones > 0) return true;
        Mensaje(textos::kSinOpcionesMenu, Icono::Critico);
        return false;
    case LecturaMenus::OtraVersion:
        Mensaje(textos::kVersionMenus, Icono::Critico);
        return opciones > 0;
    case LecturaMenus::Danado:
        Mensaje(TextoMenusDanado(falla), Icono::Critico);
        return opciones > 0;
    case LecturaMenus::Leido:
        break;
    }
    if (archivo.opciones.empty()) {
        if (opciones > 0) return true;
        Mensaje(textos::kSinOpcionesMenu, Icono::Critico);
        return false;
    }
    bool termina = false;
    // An empty table takes the whole file in mode 1, without asking and for any user. `ruta` is
    // passed on, so the file is read again by the import.
    if (opciones == 0) {
        ImportaArchivo(1, ruta, &termina, true);
    } else if (versionTabla < archivo.generales.version) {
        if (!administra)
            EscribeLog(QStringLiteral("El menú de %1 (versión %2) es más reciente que el de la empresa (versión %3): "
                                      "sólo un administrador puede actualizarlo al iniciar su sesión.")
                           .arg(ruta.isEmpty() ? textos::kMenusXML : ruta)
                           .arg(archivo.generales.version)
                           .arg(versionTabla));
        else if (Pregunta(textos::kMenusCambiaron, {}, Botones::SiNo, Icono::Pregunta) == Respuesta::Si)
            ImportaArchivo(2, ruta, &termina, true);
    }
    // `termina` is set when the import could not read the file and the table is empty. An update
    // that was declined or failed over an existing menu leaves it false, and the session starts.
    return !termina;
}

bool ImportaMenusXML(int modo, const QString& ruta, bool* terminaPrograma)
{
    // The false is what allows options to be removed and internal names to be changed, and it
    // makes both modes go over the owner's login.
    return ImportaArchivo(modo, ruta, terminaPrograma, false);
}

ExportacionMenus ExportaMenusXML(const QString& ruta)
{
    AsignaTablasMenu();
    // The cross join repeats the settings on every option row, so one query brings both tables;
    // without a settings row it gives no rows and the result is SinOpciones. Ordering by level
    // puts parents ahead of their children in the file.
    const sql::RecordsetRef rs = EjecutaSP(
        gConexionMenu, false,
        QStringLiteral("SELECT * FROM %1 CROSS JOIN %2 ORDER BY Menu_Nivel, Menu_Posicion, Menu_ID")
            .arg(gTablasMenu.Opciones, gTablasMenu.Generales));
    if (!rs) return ExportacionMenus::FallaBD;
    if (rs->EOF_()) return ExportacionMenus::SinOpciones;
    ArchivoMenus a;
    // These helpers read the row on which `rs` stands at the time of the call. A NULL becomes an
    // empty optional, so a setting that was never given is left out of the file and not written as
    // 0.
    const auto texto = [&](const char* c) -> std::optional<QString> {
        const QVariant v = rs->Campo(QLatin1String(c));
        if (v.isNull()) return std::nullopt;
        return v.toString().trimmed();
    };
    const auto entero = [&](const char* c) -> std::optional<int32_t> {
        const QVariant v = rs->Campo(QLatin1String(c));
        if (v.isNull()) return std::nullopt;
        return NuloALargo(v);
    };
    const auto byte = [&](const char* c) -> std::optional<uint8_t> {
        const QVariant v = rs->Campo(QLatin1String(c));
        if (v.isNull()) return std::nullopt;
        return NuloAByte(v);
    };
    const auto logico = [&](const char* c) -> std::optional<bool> {
        const QVariant v = rs->Campo(QLatin1String(c));
        if (v.isNull()) return std::nullopt;
        return NuloABooleano(v);
    };
    GeneralesMenuXML& g = a.generales;
    g.version = entero("OpcionesMenu_Version").value_or(0);
    // Marks the export as made on the menu this program ships, which is how LocalVigente and the
    // merge in LeeMenusVigentes recognise an edited copy later.
    g.versionBase = VersionArchivoMenus(MenusXMLEmbebido());
    g.fontName = texto("OpcionesMenu_FontName");
    g.fontStyle = logico("OpcionesMenu_FontStyle");
    g.colorFondo = entero("OpcionesMenu_ColorFondo");
    g.colorLetras = entero("OpcionesMenu_ColorLetras");
    g.colorResalte = entero("OpcionesMenu_ColorResalte");
    g.colorSombra = entero("OpcionesMenu_ColorSombra");
    g.xmlAutomatico = logico("OpcionesMenu_XMLAutomatico");
    g.anchoBarraInicio = byte("OpcionesMenu_AnchoBarraInicio");
    g.altoBarraInicio = byte("OpcionesMenu_AltoBarraInicio");
    // The settings above came from the first row without moving, so this loop still starts at the
    // first option.
    for (; !rs->EOF_(); rs->MoveNext()) {
        OpcionMenuXML o;
        o.id = entero("Menu_ID").value_or(0);
        o.posicion = entero("Menu_Posicion").value_or(0);
        o.padre = entero("Menu_Padre").value_or(0);
        o.nivel = entero("Menu_Nivel").value_or(0);
        o.nombre = texto("Menu_Nombre").value_or(QString());
        o.descripcion = texto("Menu_Descripcion").value_or(QString());
        o.nombreInterno = texto("Menu_NombreInterno").value_or(QString());
        o.tooltip = texto("Menu_ToolTip").value_or(QString());
        o.extensionImagen = texto("Menu_extensionimagen").value_or(QString());
        o.controlType = byte("Menu_ControlType").value_or(0);
        o.style = byte("Menu_Style").value_or(0);
        o.captionPos = byte("Menu_CaptionPos").value_or(0);
        o.alignment = byte("Menu_Alignment").value_or(0);
        o.width = byte("Menu_Width").value_or(0);
        o.height = byte("Menu_Height").value_or(0);
        o.beginGroup = logico("Menu_BeginGroup").value_or(false);
        const QVariant imagen = rs->Campo(QStringLiteral("Menu_Imagen"));
        // A picture that is not NULL is kept even when it has no bytes; a NULL one stays out of
        // the file.
        if (!imagen.isNull()) o.imagen = imagen.toByteArray();
        a.opciones.push_back(std::move(o));
    }
    QString error;
    // The XML is complete in memory before anything is written. The cause of a failed write goes
    // to the log, and the caller gets just the result code.
    if (GrabaArchivoCompleto(ruta, TextoMenusXML(a), &error)) return ExportacionMenus::Generado;
    EscribeLog(QStringLiteral("No se pudo escribir el archivo de menú %1: %2").arg(ruta, error));
    return ExportacionMenus::NoSeEscribe;
}

}  // namespace provexa
