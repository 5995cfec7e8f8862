/*
 * Holds the menu as a tree in memory, lets callers reshape it and writes it back in one
 * transaction. Nodes sit in one vector and point to each other by index, so a deletion only marks
 * its node and the indexes hold until the next Carga. Carga fills the tree, the look settings and
 * the change stamp. The edit operations then change nodes, set cambiado_ and take new keys beyond
 * those of the table. Guarda compares the stamp first, then stores the look settings, deletes the
 * rows that left the tree and inserts or updates the rest in tree order.
 */
#include "shell/editor_menu.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSet>
#include <algorithm>

#include "core/basedatos.h"
#include "core/conexion_derechos.h"
#include "core/valores.h"
#include "shell/menus_xml.h"
#include "shell/usuarios.h"

namespace provexa {

namespace {

// The number is whatever follows the last blank: "Barra de inicio rápido 3" gives 3. Without a
// blank, lastIndexOf returns -1 and the whole text is tried; text that is no number gives 0.
int NumeroDeBarra(const QString& nombre)
{
    const QString t = nombre.trimmed();
    return t.mid(t.lastIndexOf(QLatin1Char(' ')) + 1).toInt();
}

}  // namespace

// The four colours have no initial value in the struct, so they must be set here or a new object
// would hold indeterminate ones.
AparienciaEditor::AparienciaEditor()
    : fondo(kColorSistemaFondo), letras(kColorSistemaLetras), resalte(kColorSistemaResalte), sombra(kColorSistemaSombra)
{
}

const std::vector<CombinacionColores>& CombinacionesColores()
{
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid. Entries are known by position: one inserted in the middle shifts those after
    // it.
    static const std::vector<CombinacionColores> c = {
        {QStringLiteral("Sistema"), kColorSistemaFondo, kColorSistemaLetras, kColorSistemaResalte, kColorSistemaSombra,
         QStringLiteral("Arial")},
        {QStringLiteral("Aqua marina"), 16250356, 8388608, kColorSistemaResalte, 13684944, QStringLiteral("Tahoma")},
        {QStringLiteral("Ladrillo"), 12442361, 0, 0, 14671839, QStringLiteral("Tahoma")},
        {QStringLiteral("Cyan"), 16773360, 10485760, 16777215, 16702151, QStringLiteral("Tahoma")},
        {QStringLiteral("Lima"), 15859692, 8421376, 16777215, 831751, QStringLiteral("Tahoma")},
        {QStringLiteral("Plata"), 16053492, 8355711, 16777215, 12566463, QStringLiteral("Tahoma")},
        {QStringLiteral("Naranja"), 14020863, 4210816, 16777215, 3302129, QStringLiteral("Tahoma")},
        {QStringLiteral("Amarillo"), 13828094, 1160419, 16777215, 5095870, QStringLiteral("Tahoma")},
        {QStringLiteral("Azul verde"), 10988848, 15987160, 16775914, 8388608, QStringLiteral("Tahoma")},
        {QStringLiteral("Violeta"), 16773887, 8388736, 16706815, 6160478, QStringLiteral("Tahoma")},
        {QStringLiteral("Azul marino"), 16736866, 16777215, 16768991, 10485760, QStringLiteral("Tahoma")},
    };
    return c;
}

// Out-of-range values are not brought to the nearest limit: " 64 " gives 64, but "300", "-1" and
// an empty text all give 0.
uint8_t TextoATamano(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 255 ? uint8_t(n) : 0;
}

AparienciaEditor CargaAparienciaEditor(sql::Conexion& con, bool* ok)
{
    AparienciaEditor a;
    const sql::RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT OpcionesMenu_ColorFondo, OpcionesMenu_ColorLetras, OpcionesMenu_ColorResalte, "
                       "OpcionesMenu_ColorSombra, OpcionesMenu_FontName, OpcionesMenu_XMLAutomatico, OpcionesMenu_FontStyle, "
                       "OpcionesMenu_AnchoBarraInicio, OpcionesMenu_AltoBarraInicio FROM %1")
            .arg(gTablasMenu.Generales));
    // A failed query and an empty table both return the defaults; only *ok tells them apart, and
    // it stays true for the empty table.
    if (ok) *ok = rs != nullptr;
    if (!rs || rs->EOF_()) return a;
    // Any stored style other than 1 is read as 0, so the field holds just the two known values.
    a.estiloFuente = NuloAEntero(rs->Campo(QStringLiteral("OpcionesMenu_FontStyle"))) == 1 ? 1 : 0;
    a.fuente = NuloATexto(rs->Campo(QStringLiteral("OpcionesMenu_FontName")), QStringLiteral("Arial"));
    a.xmlAutomatico = NuloABooleano(rs->Campo(QStringLiteral("OpcionesMenu_XMLAutomatico")), true);
    a.fondo = NuloALargo(rs->Campo(QStringLiteral("OpcionesMenu_ColorFondo")), kColorSistemaFondo);
    a.letras = NuloALargo(rs->Campo(QStringLiteral("OpcionesMenu_ColorLetras")), kColorSistemaLetras);
    a.resalte = NuloALargo(rs->Campo(QStringLiteral("OpcionesMenu_ColorResalte")), kColorSistemaResalte);
    a.sombra = NuloALargo(rs->Campo(QStringLiteral("OpcionesMenu_ColorSombra")), kColorSistemaSombra);
    a.alto = NuloAByte(rs->Campo(QStringLiteral("OpcionesMenu_AltoBarraInicio")), 64);
    a.ancho = NuloAByte(rs->Campo(QStringLiteral("OpcionesMenu_AnchoBarraInicio")), 80);
    return a;
}

bool GuardaAparienciaEditor(sql::Conexion& con, const AparienciaEditor& a, bool subeVersion)
{
    const QString& t = gTablasMenu.Generales;
    const sql::RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT OpcionesMenu_Version FROM %1").arg(t));
    if (!rs) return false;
    const bool hayFila = !rs->EOF_();
    // The version that a raising save would write: a stored 7 gives 8. It is used only by the
    // UPDATE below.
    const long version = hayFila ? NuloALargo(rs->Campo(0)) + 1 : 1;
    // The order must match the placeholders of both statements below: the INSERT puts the version
    // in front of these values, the UPDATE puts it after them. Sizes are clamped here, so a width
    // of 300 is stored as 255.
    const QVariantList valores{a.estiloFuente, a.fuente,  a.fondo, a.letras, a.resalte, a.sombra, a.xmlAutomatico ? 1 : 0,
                               int(uint8_t(std::clamp(a.ancho, 0, 255))), int(uint8_t(std::clamp(a.alto, 0, 255)))};
    if (!hayFila) {
        QVariantList v = valores;
        // A first row starts at version 1 when the save raises the version and at 0 when it does
        // not, so the next raising save gives 2 or 1.
        v.prepend(subeVersion ? 1 : 0);
        return con.EjecutaCambio(QStringLiteral("INSERT INTO %1 (OpcionesMenu_Version, OpcionesMenu_FontStyle, OpcionesMenu_FontName, "
                                                "OpcionesMenu_ColorFondo, OpcionesMenu_ColorLetras, OpcionesMenu_ColorResalte, "
                                                "OpcionesMenu_ColorSombra, OpcionesMenu_XMLAutomatico, "
                                                "OpcionesMenu_AnchoBarraInicio, OpcionesMenu_AltoBarraInicio, OpcionesMenu_Cambio) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
                                     .arg(t),
                                 v) == 1;
    }
    QString sql = QStringLiteral("UPDATE %1 SET OpcionesMenu_FontStyle = ?, OpcionesMenu_FontName = ?, OpcionesMenu_ColorFondo = ?, "
                                 "OpcionesMenu_ColorLetras = ?, OpcionesMenu_ColorResalte = ?, OpcionesMenu_ColorSombra = ?, "
                                 "OpcionesMenu_XMLAutomatico = ?, OpcionesMenu_AnchoBarraInicio = ?, "
                                 "OpcionesMenu_AltoBarraInicio = ?")
                      .arg(t);
    QVariantList v = valores;
    // The extra column and its value are added together, at the end of both, to keep placeholders
    // and values aligned.
    if (subeVersion) {
        sql += QStringLiteral(", OpcionesMenu_Version = ?");
        v << qlonglong(version);
    }
    // Only a negative count is a failure here, while the INSERT above must report exactly one row.
    return con.EjecutaCambio(sql, v) >= 0;
}

bool EditorMenu::Carga(const ConexionRef& con)
{
    AsignaTablasMenu();
    // The old tree is dropped before the query, so a failed load leaves an empty tree and not the
    // former menu.
    nodos_.clear();
    raices_.clear();
    cambiado_ = false;
    // Ordering by level brings each parent before its children, which the lookup in indice depends
    // on. Ordering by position then gives the sibling lists their order, since NuevoNodo appends.
    const sql::RecordsetRef rs = EjecutaSP(con, false,
                                           QStringLiteral("SELECT * FROM %1 ORDER BY Menu_Nivel, Menu_Posicion, Menu_ID")
                                               .arg(gTablasMenu.Opciones));
    if (!rs) return false;
    bool ok = false;
    apariencia = CargaAparienciaEditor(*con, &ok);
    if (!ok) {
        ManejaErrorBD(con);
        return false;
    }
    cambio_ = CambioMenu(*con);
    maxTabla_ = 0;
    minTabla_ = 0;
    QHash<int32_t, int> indice;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const int32_t id = NuloALargo(rs->Campo(QStringLiteral("Menu_ID")));
        // Taken before any row is skipped, so the keys of rows left out of the tree count too and
        // NuevaClave cannot hand them out while they are still in the table.
        maxTabla_ = std::max(maxTabla_, id);
        minTabla_ = std::min(minTabla_, id);
        const int nivel = NuloAEntero(rs->Campo(QStringLiteral("Menu_Nivel")));
        const QString nombre = NuloATexto(rs->Campo(QStringLiteral("Menu_Nombre"))).trimmed();
        int padre = -1;
        // The bar prefixes end in a blank and the name is trimmed, so a bar is recognised only
        // when something, normally its number, follows the prefix.
        if (nivel <= 0) {
            // Bars of the two kinds; other level-0 rows are left out (and deleted at the save).
            if (!nombre.contains(textos::kBarraInicioEditor) && !nombre.contains(textos::kBarraMenuEditor)) continue;
        } else {
            // Only accepted rows are in indice, so leaving out one row also leaves out everything
            // below it.
            const auto p = indice.constFind(NuloALargo(rs->Campo(QStringLiteral("Menu_Padre"))));
            if (p == indice.cend()) continue;  // a parent that is not in the tree: left out
            padre = *p;
        }
        const int x = NuevoNodo(padre, nombre, id);
        // The reference is taken after NuevoNodo because its push_back may move the whole vector.
        NodoMenu& n = nodos_[size_t(x)];
        // The parent is checked as well, so an option whose name happens to contain the bar text
        // is not taken for a bar.
        n.barraInicio = padre < 0 && nombre.contains(textos::kBarraInicioEditor);
        n.nombreInterno = NuloATexto(rs->Campo(QStringLiteral("Menu_NombreInterno"))).trimmed();
        n.descripcion = NuloATexto(rs->Campo(QStringLiteral("Menu_Descripcion"))).trimmed();
        n.tooltip = NuloATexto(rs->Campo(QStringLiteral("Menu_ToolTip"))).trimmed();
        n.controlType = NuloAByte(rs->Campo(QStringLiteral("Menu_ControlType")));
        n.style = NuloAByte(rs->Campo(QStringLiteral("Menu_Style")));
        n.captionPos = NuloAByte(rs->Campo(QStringLiteral("Menu_CaptionPos")));
        n.alignment = NuloAByte(rs->Campo(QStringLiteral("Menu_Alignment")));
        n.width = uint16_t(NuloAEntero(rs->Campo(QStringLiteral("Menu_Width"))));
        n.height = uint16_t(NuloAEntero(rs->Campo(QStringLiteral("Menu_Height"))));
        n.beginGroup = NuloABooleano(rs->Campo(QStringLiteral("Menu_BeginGroup")));
        n.extension = NuloATexto(rs->Campo(QStringLiteral("Menu_extensionimagen"))).trimmed();
        const QVariant imagen = rs->Campo(QStringLiteral("Menu_Imagen"));
        // Picture and extension are kept as a pair: if either is missing in the row, both end up
        // empty. imagenModificada stays false, so a save leaves the stored picture columns alone.
        if (!n.extension.isEmpty() && !imagen.isNull()) n.imagen = imagen.toByteArray();
        if (n.imagen.isEmpty()) n.extension.clear();
        indice.insert(id, x);
    }
    return true;
}

// Appends the node both to nodos_ and to the end of its sibling list (raices_ for a bar).
// References into nodos_ may be invalid afterwards, but indexes remain good because nodes are
// never erased one by one.
int EditorMenu::NuevoNodo(int padre, const QString& nombre, int32_t id)
{
    NodoMenu n;
    n.id = id;
    n.nombre = nombre;
    n.padre = padre;
    const int x = int(nodos_.size());
    nodos_.push_back(n);
    if (padre < 0) raices_.push_back(x);
    else nodos_[size_t(padre)].hijos.push_back(x);
    return x;
}

void EditorMenu::OrdenRama(int x, std::vector<int>& orden) const
{
    // Stopping at a dead node cuts off its whole branch, although its descendants still have vivo
    // set. This is what makes one mark in Elimina remove a complete submenu.
    if (!nodos_[size_t(x)].vivo) return;
    orden.push_back(x);
    for (int h : nodos_[size_t(x)].hijos) OrdenRama(h, orden);
}

std::vector<int> EditorMenu::OrdenArbol() const
{
    std::vector<int> orden;
    for (int r : raices_) OrdenRama(r, orden);
    return orden;
}

int EditorMenu::IndiceDeOpcion(int32_t id) const
{
    for (size_t i = 0; i < nodos_.size(); ++i)
        if (nodos_[i].vivo && nodos_[i].id == id) return int(i);
    return -1;
}

// Counts the steps up to the bar: a bar is level 0, its options 1, their suboptions 2.
int EditorMenu::Nivel(int x) const
{
    int n = 0;
    for (int p = nodos_[size_t(x)].padre; p >= 0; p = nodos_[size_t(p)].padre) ++n;
    return n;
}

int EditorMenu::MaxNivel() const
{
    int m = 0;
    for (int x : OrdenArbol()) m = std::max(m, Nivel(x));
    return m;
}

bool EditorMenu::BajoBarraInicio(int x) const
{
    int r = x;
    while (nodos_[size_t(r)].padre >= 0) r = nodos_[size_t(r)].padre;
    // A quick-start bar is not below itself, hence the r != x test.
    return r != x && nodos_[size_t(r)].barraInicio;
}

std::vector<std::pair<int, int>> EditorMenu::BarrasInicio() const
{
    std::vector<std::pair<int, int>> r;
    for (int x : raices_)
        if (nodos_[size_t(x)].vivo && nodos_[size_t(x)].barraInicio) r.emplace_back(NumeroDeBarra(nodos_[size_t(x)].nombre), x);
    // Sorts by number and not by text, so bar 10 comes after bar 9; bars with equal numbers follow
    // their node index.
    std::sort(r.begin(), r.end());
    return r;
}

// Dead nodes are scanned too, since their rows stay in the table until the save; reusing such a
// key would turn the new option into an UPDATE of the old row. With table keys from -3 to 41 and
// no new nodes, the results are 42 and -4; with nothing at all, 1 and -1.
int32_t EditorMenu::NuevaClave(bool arriba) const
{
    int32_t m = arriba ? maxTabla_ : minTabla_;
    for (const NodoMenu& n : nodos_) m = arriba ? std::max(m, n.id) : std::min(m, n.id);
    return arriba ? std::max(m, 0) + 1 : std::min(m, 0) - 1;
}

// The reference may point inside a node, so it must not be kept across a call to NuevoNodo, which
// can move the nodes.
std::vector<int>& EditorMenu::Hermanos(int x)
{
    const int p = nodos_[size_t(x)].padre;
    return p < 0 ? raices_ : nodos_[size_t(p)].hijos;
}

int EditorMenu::AgregaSubmenu(int x)
{
    if (x < 0) return -1;
    // The option becomes the heading of a submenu: it no longer opens anything itself.
    if (!EsBarra(x)) nodos_[size_t(x)].nombreInterno.clear();
    // Menu options and menu bars take keys upwards, while quick-start bars and their buttons take
    // them downwards (see CreaBarra and AgregaABarraInicio).
    const int n = NuevoNodo(x, textos::kNuevaOpcion, NuevaClave(true));
    cambiado_ = true;
    return n;
}

int EditorMenu::InsertaOpcion(int x)
{
    if (x < 0 || EsBarra(x)) return -1;
    const int n = NuevoNodo(nodos_[size_t(x)].padre, textos::kNuevaOpcion, NuevaClave(true));
    // NuevoNodo appended it: move it just before x.
    std::vector<int>& h = Hermanos(x);
    // Removes the new node only because NuevoNodo has just put it last in this same list. With
    // siblings {4, 7}, x = 7 and new node 9, the list goes {4, 7, 9}, {4, 7}, {4, 9, 7}.
    h.pop_back();
    h.insert(std::find(h.begin(), h.end(), x), n);
    cambiado_ = true;
    return n;
}

// The node stays in the vector and in its sibling list, since erasing it would shift the indexes
// held in padre, hijos and raices_. Code that walks siblings must therefore check vivo.
void EditorMenu::Elimina(int x)
{
    if (x < 0) return;
    nodos_[size_t(x)].vivo = false;
    cambiado_ = true;
}

void EditorMenu::Renombra(int x, const QString& nombre)
{
    // Bars keep their names because Carga recognises them, and NumeroDeBarra numbers them, by that
    // text. Writing the same name again does not count as a change.
    if (x < 0 || EsBarra(x) || nodos_[size_t(x)].nombre == nombre) return;
    nodos_[size_t(x)].nombre = nombre;
    cambiado_ = true;
}

// Swaps x with its nearest live sibling, passing over dead ones. With siblings {2, 5, 8} and 5
// dead, moving 8 up gives {8, 5, 2}. Returns false at either end and for a dead node.
bool EditorMenu::Mueve(int x, bool arriba)
{
    std::vector<int>& h = Hermanos(x);
    std::vector<int> vivos;
    for (int i : h)
        if (nodos_[size_t(i)].vivo) vivos.push_back(i);
    const auto p = std::find(vivos.begin(), vivos.end(), x);
    if (p == vivos.end()) return false;
    if (arriba ? p == vivos.begin() : p + 1 == vivos.end()) return false;
    const int otro = arriba ? *(p - 1) : *(p + 1);
    std::iter_swap(std::find(h.begin(), h.end(), x), std::find(h.begin(), h.end(), otro));
    cambiado_ = true;
    return true;
}

bool EditorMenu::PonImagen(int x, const QByteArray& bytes, const QString& archivo)
{
    NodoMenu& n = nodos_[size_t(x)];
    // The bytes must decode as an image before they are kept. When they do not, the picture the
    // option had before is removed as well.
    if (bytes.isEmpty() || QImage::fromData(bytes).isNull()) {
        QuitaImagen(x);
        return false;
    }
    const QString nombre = QFileInfo(archivo).fileName();
    const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
    n.imagen = bytes;
    n.extension = punto < 0 ? QString() : nombre.mid(punto + 1).left(10);
    // The style follows the picture: 3 when one is set, 0 again in QuitaImagen.
    n.style = 3;
    n.imagenModificada = true;
    cambiado_ = true;
    return true;
}

void EditorMenu::QuitaImagen(int x)
{
    NodoMenu& n = nodos_[size_t(x)];
    n.imagen.clear();
    n.extension.clear();
    n.style = 0;
    // The flag is needed for a removal too: without it Guarda would skip the picture columns and
    // the old picture would return at the next load.
    n.imagenModificada = true;
    cambiado_ = true;
}

// Makes an independent copy of the option as a button of the numbered bar. Name, internal name,
// description and picture are carried over; the size comes from the look settings, and later
// changes to the original do not reach the copy.
int EditorMenu::AgregaABarraInicio(int x, int numeroBarra)
{
    int barra = -1;
    for (const auto& [numero, nodo] : BarrasInicio())
        if (numero == numeroBarra) barra = nodo;
    if (x < 0 || barra < 0 || EsBarra(x)) return -1;
    // Copied by value, because NuevoNodo may move the nodes and leave a reference to the original
    // dangling.
    const NodoMenu origen = nodos_[size_t(x)];
    const int n = NuevoNodo(barra, origen.nombre, NuevaClave(false));
    NodoMenu& c = nodos_[size_t(n)];
    c.nombreInterno = origen.nombreInterno;
    c.descripcion = origen.descripcion;
    c.width = TextoATamano(QString::number(apariencia.ancho));
    c.height = TextoATamano(QString::number(apariencia.alto));
    c.captionPos = 4;
    if (!origen.imagen.isEmpty()) {
        c.imagen = origen.imagen;
        c.extension = origen.extension;
        c.style = origen.style;
        // The copy gets a row of its own, and Guarda writes a picture only for nodes with this
        // flag.
        c.imagenModificada = true;
    }
    cambiado_ = true;
    return n;
}

// The new number is one above the highest live bar of the same kind: bars 1 and 3 give 4, and no
// bars give 1. Gaps are not filled, but deleting the highest bar frees its number.
int EditorMenu::CreaBarra(bool inicio)
{
    const QString& prefijo = inicio ? textos::kBarraInicioEditor : textos::kBarraMenuEditor;
    int numero = 0;
    for (int r : raices_)
        if (nodos_[size_t(r)].vivo && nodos_[size_t(r)].barraInicio == inicio)
            numero = std::max(numero, NumeroDeBarra(nodos_[size_t(r)].nombre));
    const int x = NuevoNodo(-1, prefijo + QString::number(numero + 1), NuevaClave(!inicio));
    nodos_[size_t(x)].barraInicio = inicio;
    cambiado_ = true;
    return x;
}

void EditorMenu::AjustaBotonesInicio(const QString& alto, const QString& ancho, bool conAncho)
{
    // Converted once, outside the loop; a text that is not a valid size sets 0 on the buttons.
    const uint16_t h = TextoATamano(alto);
    const uint16_t w = TextoATamano(ancho);
    for (const auto& [numero, barra] : BarrasInicio())
        for (int b : nodos_[size_t(barra)].hijos) {
            NodoMenu& n = nodos_[size_t(b)];
            if (!n.vivo) continue;
            n.height = h;
            if (conAncho) n.width = w;
        }
    cambiado_ = true;
}

HabilitacionMenu EditorMenu::Habilita(int x, bool mantenimiento) const
{
    HabilitacionMenu h;
    // With no valid live selection everything stays disabled.
    if (x < 0 || size_t(x) >= nodos_.size() || !nodos_[size_t(x)].vivo) return h;
    const NodoMenu& n = nodos_[size_t(x)];
    // Moving: among live siblings.
    const std::vector<int>& hermanos = n.padre < 0 ? raices_ : nodos_[size_t(n.padre)].hijos;
    std::vector<int> vivos;
    for (int i : hermanos)
        if (nodos_[size_t(i)].vivo) vivos.push_back(i);
    // x is live and belongs to this list, so the search always finds it and p + 1 below is valid.
    const auto p = std::find(vivos.begin(), vivos.end(), x);
    if (n.padre >= 0) {
        h.moverArriba = p != vivos.begin();
        h.moverAbajo = p + 1 != vivos.end();
    }
    // Bars are settled here. In maintenance any bar can be deleted and menu bars can take a
    // submenu; otherwise only quick-start bars can be deleted.
    if (n.padre < 0) {
        if (mantenimiento) {
            h.agregarSubmenu = !n.barraInicio;
            h.eliminar = true;
        } else {
            h.eliminar = n.barraInicio;
        }
        return h;
    }
    const bool enBarraInicio = BajoBarraInicio(x);
    bool conHijos = false;
    // Only live children count, so an option whose suboptions were all deleted is a plain option
    // again.
    for (int c : n.hijos) conHijos = conHijos || nodos_[size_t(c)].vivo;
    h.configurar = true;
    h.agregarImagen = true;
    h.quitarImagen = !n.imagen.isEmpty();
    // Only an option without live children, outside the quick-start bars, can be copied to one,
    // and at least one such bar must exist.
    h.agregarABarraInicio = !enBarraInicio && !conHijos && !BarrasInicio().empty();
    if (mantenimiento) {
        h.agregarSubmenu = !enBarraInicio;
        h.insertar = !enBarraInicio;
        h.eliminar = true;
        h.renombrar = true;
    } else {
        // Outside maintenance the user may remove quick-start buttons but not options of the menu
        // itself.
        h.eliminar = enBarraInicio;
    }
    return h;
}

EditorMenu::Guardado EditorMenu::Guarda(const ConexionRef& conDiaria, bool subeVersion)
{
    AsignaTablasMenu();
    const QString& t = gTablasMenu.Opciones;
    bool cambioAjeno = false;
    const std::vector<int> orden = OrdenArbol();
    // An option that leaves takes its rights with it, which the workstations' login cannot
    // change: the menu is saved over the owner's login.
    const ConexionDerechos escritura(conDiaria, textos::kOperacionMenu);
    if (!escritura) return Guardado::Fallo;
    const ConexionRef& con = escritura.Ref();
    const bool hecho = con->Atomico([&] {
        // The stamp first: the row it moves stays locked until the commit, so two saves of the
        // same menu never both go through.
        const int movidos = con->EjecutaCambio(
            QStringLiteral("UPDATE %1 SET OpcionesMenu_Cambio = COALESCE(OpcionesMenu_Cambio, 0) + 1 "
                           "WHERE COALESCE(OpcionesMenu_Cambio, 0) = ?")
                .arg(gTablasMenu.Generales),
            {cambio_});
        if (movidos < 0) return false;
        // No row matched: either the settings table is empty or the stamp has moved. An empty
        // table is accepted only if the loaded stamp was 0. If 5 was loaded and another save made
        // it 6, the count is 1 and the save is refused; a row that has vanished since a load with
        // stamp 5 is refused too.
        if (movidos == 0) {
            const sql::RecordsetRef rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(gTablasMenu.Generales));
            if (!rs) return false;
            if (NuloALargo(rs->Campo(0)) > 0 || cambio_ != 0) {
                cambioAjeno = true;
                return false;
            }
        }
        if (!GuardaAparienciaEditor(*con, apariencia, subeVersion)) return false;
        // When the table was empty, the UPDATE above had nothing to raise; the row exists only
        // after GuardaAparienciaEditor inserts it with stamp 0, so the stamp is moved at this
        // point.
        if (movidos == 0 && !MueveCambioMenu(*con)) return false;

        QSet<int32_t> existentes;
        // Read inside the transaction: these keys decide which rows are deleted and whether each
        // node is updated or inserted.
        const sql::RecordsetRef rs = con->Ejecuta(QStringLiteral("SELECT Menu_ID FROM %1").arg(t));
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext()) existentes.insert(NuloALargo(rs->Campo(0)));

        // The rows that left the tree go first, with their rights.
        QSet<int32_t> quedan;
        for (int x : orden) quedan.insert(nodos_[size_t(x)].id);
        // Covers deleted options, everything below them, and the rows that Carga left out of the
        // tree.
        for (int32_t id : existentes) {
            if (quedan.contains(id)) continue;
            if (con->EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE Menu_ID = ?").arg(gTablasMenu.Derechos), {id}) < 0 ||
                con->EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE Menu_ID = ?").arg(t), {id}) < 0)
                return false;
        }
        // Structure and settings in tree order: the position among live siblings; parent and
        // level are set when a row is made.
        for (int x : orden) {
            const NodoMenu& n = nodos_[size_t(x)];
            const std::vector<int>& hermanos = n.padre < 0 ? raices_ : nodos_[size_t(n.padre)].hijos;
            // Positions start at 1 and skip dead siblings: in {dead, A, B}, A gets 1 and B gets 2.
            int posicion = 0;
            for (int i : hermanos) {
                if (nodos_[size_t(i)].vivo) ++posicion;
                if (i == x) break;
            }
            const QString nombre = n.nombre.left(100);
            // A node is new when its key is not in the table. Parents precede children in orden,
            // so a new parent's row is already there when its children are inserted with its key.
            if (existentes.contains(n.id)) {
                if (con->EjecutaCambio(QStringLiteral("UPDATE %1 SET Menu_Nombre = ?, Menu_Posicion = ? WHERE Menu_ID = ?").arg(t),
                                       {nombre, posicion, n.id}) < 0)
                    return false;
            } else if (con->EjecutaCambio(QStringLiteral("INSERT INTO %1 (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel) "
                                                         "VALUES (?, ?, ?, ?, ?)")
                                              .arg(t),
                                          {n.id, posicion, nombre, n.padre < 0 ? 0 : nodos_[size_t(n.padre)].id, Nivel(x)}) != 1) {
                return false;
            }
            if (n.padre < 0) continue;
            if (con->EjecutaCambio(QStringLiteral("UPDATE %1 SET Menu_Descripcion = ?, Menu_NombreInterno = ?, Menu_ToolTip = ?, "
                                                  "Menu_ControlType = ?, Menu_Style = ?, Menu_CaptionPos = ?, Menu_Alignment = ?, "
                                                  "Menu_Width = ?, Menu_Height = ?, Menu_BeginGroup = ? WHERE Menu_ID = ?")
                                       .arg(t),
                                   {n.descripcion.left(250), n.nombreInterno.left(50), n.tooltip.left(100), int(n.controlType),
                                    int(n.style), int(n.captionPos), int(n.alignment), int(n.width), int(n.height),
                                    n.beginGroup ? 1 : 0, n.id}) < 0)
                return false;
            // Pictures are sent only when changed. A removed one is written as a null of
            // byte-array type, which Carga reads back as no picture.
            if (n.imagenModificada &&
                con->EjecutaCambio(QStringLiteral("UPDATE %1 SET Menu_Imagen = ?, Menu_extensionimagen = ? WHERE Menu_ID = ?").arg(t),
                                   {n.imagen.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(n.imagen),
                                    n.extension.left(10), n.id}) < 0)
                return false;
        }
        return true;
    });
    // Tested before hecho, because the refusal also makes the transaction return false and must
    // not be reported as a database error.
    if (cambioAjeno) return Guardado::CambioAjeno;
    if (!hecho) {
        ManejaErrorBD(con);
        return Guardado::Fallo;
    }
    // Cleared only after the transaction succeeded; after a failed save the flags remain, so a
    // retry writes the pictures again.
    for (NodoMenu& n : nodos_) n.imagenModificada = false;
    // This save moved the stamp itself; with the old value kept, the next save from here would be
    // refused as if another workstation had changed the menu.
    cambio_ = CambioMenu(*con);
    cambiado_ = false;
    return Guardado::Guardado;
}

}  // namespace provexa
