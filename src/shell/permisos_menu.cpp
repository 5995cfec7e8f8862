/*
 * Loads a user's menu rights into an in-memory tree, lets the marks be changed there, and writes
 * the tree back as one enciphered row per node. Carga builds the nodes, Marca and OcultaBarra edit
 * them, and Acceso turns the state of a node into the text that the two Escribe functions store.
 * Nodes refer to each other by their position in nodos_, so an index holds only until the next
 * Carga or Limpia. SeleccionaUsuario and SeleccionaGrupo decide beforehand whose rights a tree
 * should be loaded from.
 */
#include "shell/permisos_menu.h"

#include <QHash>
#include <algorithm>

#include "core/basedatos.h"
#include "core/conexion_derechos.h"
#include "core/valores.h"
#include "shell/derechos_menu.h"
#include "shell/grupos_usuarios.h"
#include "shell/usuarios.h"

namespace provexa {

namespace {

// Writes the tree in batches: 450 nodes give statements of 200, 200 and 50 rows. An empty tree
// runs no statement and returns true. A failed batch stops the work with earlier batches already
// inserted, so callers run this inside Atomico.
bool InsertaFilas(sql::Conexion& con, long u, const ArbolPermisos& arbol)
{
    // With three values per row, a statement binds at most 600 values.
    constexpr size_t kLote = 200;
    const std::vector<int> orden = arbol.OrdenArbol();
    for (size_t i = 0; i < orden.size(); i += kLote) {
        const size_t fin = std::min(orden.size(), i + kLote);
        QStringList filas;
        QVariantList valores;
        for (size_t j = i; j < fin; ++j) {
            const int32_t opcion = arbol.Nodos()[size_t(orden[j])].opcion;
            filas << QStringLiteral("(?, ?, ?)");
            // The cipher takes the user and the option, and Carga passes the same pair to read the
            // value back, so the text is built anew for each user.
            valores << opcion << qlonglong(u) << AccesoCifrado(arbol.Acceso(orden[j]), u, opcion);
        }
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO %1 (Menu_ID, Usuario_ID, Usuario_Acceso) VALUES ")
                                      .arg(gTablasMenu.Derechos) +
                                  filas.join(QStringLiteral(", ")),
                              valores) < 0)
            return false;
    }
    return true;
}

// The old rows go first, so options absent from the tree lose theirs. Deleting zero rows is fine
// for a user without rights; only a negative result fails, and then nothing is inserted.
bool Reescribe(sql::Conexion& con, long u, const ArbolPermisos& arbol)
{
    return con.EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE Usuario_ID = ?").arg(gTablasMenu.Derechos),
                             {qlonglong(u)}) >= 0 &&
           InsertaFilas(con, u, arbol);
}

}  // namespace

void ArbolPermisos::Limpia()
{
    nodos_.clear();
    raices_.clear();
    ocultas_.clear();
    maxNivel_ = 0;
}

// Returns false with the tree left empty when either query fails. The options come ordered by
// level, so a parent is placed before its children look for it.
bool ArbolPermisos::Carga(const ConexionRef& con, long u, bool administrador)
{
    AsignaTablasMenu();
    Limpia();
    const sql::RecordsetRef opciones = EjecutaSP(
        con, false,
        QStringLiteral("SELECT Menu_ID, Menu_Nombre, Menu_Padre, Menu_Nivel, Menu_NombreInterno FROM %1 "
                       "ORDER BY Menu_Nivel, Menu_Posicion, Menu_ID")
            .arg(gTablasMenu.Opciones));
    if (!opciones) return false;
    const sql::RecordsetRef derechos = EjecutaSP(
        con, false, QStringLiteral("SELECT Menu_ID, Usuario_Acceso FROM %1 WHERE Usuario_ID = ?").arg(gTablasMenu.Derechos),
        {qlonglong(u)});
    if (!derechos) return false;
    QHash<int32_t, QVariant> acceso;
    for (; !derechos->EOF_(); derechos->MoveNext())
        acceso.insert(NuloALargo(derechos->Campo(QStringLiteral("Menu_ID"))), derechos->Campo(QStringLiteral("Usuario_Acceso")));

    QHash<int32_t, int> indice;  // option -> node, for the level just placed
    for (; !opciones->EOF_(); opciones->MoveNext()) {
        NodoPermiso n;
        n.opcion = NuloALargo(opciones->Campo(QStringLiteral("Menu_ID")));
        n.nombre = NuloATexto(opciones->Campo(QStringLiteral("Menu_Nombre"))).trimmed();
        n.nombreInterno = NuloATexto(opciones->Campo(QStringLiteral("Menu_NombreInterno"))).trimmed();
        n.nivel = NuloAEntero(opciones->Campo(QStringLiteral("Menu_Nivel")));
        const int32_t padre = NuloALargo(opciones->Campo(QStringLiteral("Menu_Padre")));
        const auto a = acceso.constFind(n.opcion);
        // A level of 0 or below makes a root, whatever Menu_Padre says. Its stored access tells
        // only whether its bar is hidden; without a row the bar stays visible.
        if (n.nivel <= 0) {
            n.nivel = 0;
            n.barraInicio = n.nombre.contains(textos::kBarraInicioRapido);
            if (n.barraInicio && a != acceso.cend() && AccesoDescifrado(*a, u, n.opcion) == kAccesoBarraOculta)
                ocultas_.insert(n.opcion);
        } else {
            const auto p = indice.constFind(padre);
            // The parent must already be placed and be exactly one level up: a level 3 option
            // under a level 1 parent is skipped, since 1 is not 2. Its own children then find no
            // parent and are skipped too.
            if (p == indice.cend() || nodos_[size_t(*p)].nivel != n.nivel - 1) continue;
            n.padre = *p;
            // An option without a stored row follows the administrator flag; a stored row counts
            // as marked only if it deciphers to the permit value.
            n.marcado = a == acceso.cend() ? administrador : AccesoDescifrado(*a, u, n.opcion) == kAccesoPermitir;
        }
        const int i = int(nodos_.size());
        nodos_.push_back(n);
        if (n.padre < 0) raices_.push_back(i);
        else nodos_[size_t(n.padre)].hijos.push_back(i);
        indice.insert(n.opcion, i);
        maxNivel_ = std::max(maxNivel_, n.nivel);
    }
    // Root marks are not stored, so they are worked out once all the descendants are in place.
    for (int r : raices_) ActualizaMarcaRaiz(r);
    return true;
}

// Parents come before their children: roots A and B, with C and D under A, give A, C, D, B.
std::vector<int> ArbolPermisos::OrdenArbol() const
{
    std::vector<int> orden;
    orden.reserve(nodos_.size());
    for (int r : raices_) OrdenRama(r, orden);
    return orden;
}

void ArbolPermisos::OrdenRama(int x, std::vector<int>& orden) const
{
    orden.push_back(x);
    for (int h : nodos_[size_t(x)].hijos) OrdenRama(h, orden);
}

int ArbolPermisos::IndiceDeOpcion(int32_t opcion) const
{
    for (size_t i = 0; i < nodos_.size(); ++i)
        if (nodos_[i].opcion == opcion) return int(i);
    return -1;
}

int ArbolPermisos::Raiz(int x) const
{
    while (nodos_[size_t(x)].padre >= 0) x = nodos_[size_t(x)].padre;
    return x;
}

// Looks only at the descendants, not at x itself, and gives true for a node without children.
bool ArbolPermisos::TodosMarcados(int x) const
{
    for (int h : nodos_[size_t(x)].hijos)
        if (!nodos_[size_t(h)].marcado || !TodosMarcados(h)) return false;
    return true;
}

// Stops short of the root, whose mark ActualizaMarcaRaiz derives. In a chain 0, 1, 2, 3 with root
// 0, marking 3 marks 2 and 1.
void ArbolPermisos::MarcaAncestros(int x)
{
    for (int p = nodos_[size_t(x)].padre; p >= 0 && nodos_[size_t(p)].padre >= 0; p = nodos_[size_t(p)].padre)
        nodos_[size_t(p)].marcado = true;
}

// Climbs from x, clearing each parent left without a marked child, and ends at the first that
// still has one, because nothing above it changes. The mark of x must be cleared before the call.
void ArbolPermisos::DesmarcaPadresVacios(int x)
{
    int p = nodos_[size_t(x)].padre;
    while (p >= 0 && nodos_[size_t(p)].padre >= 0) {
        for (int h : nodos_[size_t(p)].hijos)
            if (nodos_[size_t(h)].marcado) return;
        nodos_[size_t(p)].marcado = false;
        p = nodos_[size_t(p)].padre;
    }
}

void ArbolPermisos::ActualizaMarcaRaiz(int x)
{
    const int r = Raiz(x);
    if (nodos_[size_t(r)].hijos.empty()) return;
    nodos_[size_t(r)].marcado = TodosMarcados(r);
}

void ArbolPermisos::MarcaRama(int x, bool marcado)
{
    for (int h : nodos_[size_t(x)].hijos) {
        nodos_[size_t(h)].marcado = marcado;
        SincronizaGemelos(h);
        MarcaRama(h, marcado);
    }
}

// Nodes below the roots that share an internal name, ignoring case, carry one mark, so a change to
// x is copied to the others. Each changed twin also adjusts its ancestors and root, but its
// children are left alone.
void ArbolPermisos::SincronizaGemelos(int x)
{
    const NodoPermiso& n = nodos_[size_t(x)];
    if (n.nombreInterno.isEmpty() || n.padre < 0) return;
    for (size_t i = 0; i < nodos_.size(); ++i) {
        if (int(i) == x || nodos_[i].padre < 0 || nodos_[i].nombreInterno.compare(n.nombreInterno, Qt::CaseInsensitive) != 0)
            continue;
        if (nodos_[i].marcado == n.marcado) continue;
        nodos_[i].marcado = n.marcado;
        if (n.marcado) MarcaAncestros(int(i));
        else DesmarcaPadresVacios(int(i));
        ActualizaMarcaRaiz(int(i));
    }
}

// Marking reaches the branch below only for a root or when seleccionSubMenus is set; unmarking
// always clears the whole branch. An index out of range is ignored.
void ArbolPermisos::Marca(int x, bool marcado, bool seleccionSubMenus)
{
    if (x < 0 || size_t(x) >= nodos_.size()) return;
    nodos_[size_t(x)].marcado = marcado;
    const bool raiz = nodos_[size_t(x)].padre < 0;
    if (marcado) {
        MarcaAncestros(x);
        if (raiz || seleccionSubMenus) MarcaRama(x, true);
    } else {
        DesmarcaPadresVacios(x);
        MarcaRama(x, false);
    }
    SincronizaGemelos(x);
    // Comes last because the branch and the twins may have changed marks under this root; for a
    // root with children it replaces the value set at the start.
    ActualizaMarcaRaiz(x);
}

void ArbolPermisos::OcultaBarra(int x, bool oculta)
{
    const NodoPermiso& n = nodos_[size_t(x)];
    if (n.padre >= 0 || !n.barraInicio) return;
    if (oculta) ocultas_.insert(n.opcion);
    else ocultas_.remove(n.opcion);
}

// A root yields the state of its bar, not its mark, and one without a quick-start bar is written
// as visible.
QString ArbolPermisos::Acceso(int x) const
{
    const NodoPermiso& n = nodos_[size_t(x)];
    if (n.padre >= 0) return n.marcado ? kAccesoPermitir : kAccesoNegar;
    return n.barraInicio && ocultas_.contains(n.opcion) ? kAccesoBarraOculta : kAccesoBarraVisible;
}

bool EscribeDerechosUsuario(const ConexionRef& con, long u, const ArbolPermisos& arbol, bool sacarDeGrupo)
{
    // Going on with an empty tree would delete the user's rows and insert none.
    if (arbol.Vacio()) return true;
    AsignaTablasMenu();
    // The workstations' login only reads the rights: the owner's login writes them.
    const ConexionDerechos escritura(con, textos::kOperacionUsuarios);
    if (!escritura) return false;
    const ConexionRef& w = escritura.Ref();
    const bool hecho = w->Atomico([&] {
        // Leaving the group and the new rights share one Atomico, so a failure of either makes the
        // whole operation fail.
        if (sacarDeGrupo &&
            w->EjecutaCambio(QStringLiteral("UPDATE %1 SET Grupo_ID = NULL WHERE Usuario_ID = ?").arg(gTablasMenu.Usuarios),
                             {qlonglong(u)}) < 0)
            return false;
        return Reescribe(*w, u, arbol);
    });
    if (!hecho) ManejaErrorBD(w);
    return hecho;
}

// The list is empty both for a group without members and for a failed query; only ok tells them
// apart.
std::vector<long> MiembrosDeGrupo(const ConexionRef& con, long g, bool* ok)
{
    AsignaTablasMenu();
    std::vector<long> r;
    const sql::RecordsetRef rs = EjecutaSP(
        con, false, QStringLiteral("SELECT Usuario_ID FROM %1 WHERE Grupo_ID = ? ORDER BY Usuario_ID").arg(gTablasMenu.Usuarios),
        {qlonglong(g)});
    if (ok) *ok = rs != nullptr;
    if (!rs) return r;
    for (; !rs->EOF_(); rs->MoveNext()) r.push_back(NuloALargo(rs->Campo(0)));
    return r;
}

// Gives every member the same tree within a single Atomico, so one failing member fails the whole
// group. A group without members succeeds with nothing written.
bool EscribeDerechosGrupo(const ConexionRef& con, long g, const ArbolPermisos& arbol)
{
    if (arbol.Vacio()) return true;
    bool ok = false;
    const std::vector<long> miembros = MiembrosDeGrupo(con, g, &ok);
    if (!ok) return false;
    const ConexionDerechos escritura(con, textos::kOperacionUsuarios);
    if (!escritura) return false;
    const ConexionRef& w = escritura.Ref();
    const bool hecho = w->Atomico([&] {
        for (long u : miembros)
            if (!Reescribe(*w, u, arbol)) return false;
        return true;
    });
    if (!hecho) ManejaErrorBD(w);
    return hecho;
}

// False with ok true means the group does not exist; false with ok false means the query failed.
// The other outputs are untouched in both cases.
bool LeeGrupo(const ConexionRef& con, long g, QString* nombre, bool* administradores, bool* ok)
{
    AsignaTablasMenu();
    const sql::RecordsetRef rs = EjecutaSP(
        con, false, QStringLiteral("SELECT Grupo_Nombre, grupo_su FROM %1 WHERE Grupo_ID = ?").arg(gTablasMenu.Grupos),
        {qlonglong(g)});
    if (ok) *ok = rs != nullptr;
    if (!rs || rs->EOF_()) return false;
    if (nombre) *nombre = NuloATexto(rs->Campo(QStringLiteral("Grupo_Nombre"))).trimmed();
    if (administradores) *administradores = EsMarcaAdministradores(rs->Campo(QStringLiteral("grupo_su")), g);
    return true;
}

SeleccionPermisos SeleccionaUsuario(const ConexionRef& con, long u)
{
    AsignaTablasMenu();
    using T = SeleccionPermisos::Tipo;
    SeleccionPermisos s;
    const sql::RecordsetRef rs = EjecutaSP(
        con, false, QStringLiteral("SELECT Usuario_Nombre, Grupo_ID FROM %1 WHERE Usuario_ID = ?").arg(gTablasMenu.Usuarios),
        {qlonglong(u)});
    if (!rs) {
        s.tipo = T::Fallo;
        return s;
    }
    if (rs->EOF_()) return s;
    s.descripcion = NuloATexto(rs->Campo(QStringLiteral("Usuario_Nombre"))).trimmed();
    s.grupo = NuloALargo(rs->Campo(QStringLiteral("Grupo_ID")));
    // User 1 is reported as the administrator before any group is looked at, with no tree to load.
    if (u == 1) {
        s.tipo = T::UsuarioAdministrador;
        return s;
    }
    s.tipo = T::Arbol;
    s.usuarioArbol = u;
    if (s.grupo != 0) {
        bool ok = false;
        bool administradores = false;
        if (LeeGrupo(con, s.grupo, nullptr, &administradores, &ok)) s.administrador = administradores;
        // A group id whose row is missing leaves ok true, so the user still gets a tree, with the
        // administrator flag at its default.
        if (!ok) s.tipo = T::Fallo;
    }
    return s;
}

// Picks the member whose rights stand for the group: the reference member if there is one,
// otherwise the member with the lowest id. An administrators' group without a reference member
// gets no tree.
SeleccionPermisos SeleccionaGrupo(const ConexionRef& con, long g)
{
    AsignaTablasMenu();
    using T = SeleccionPermisos::Tipo;
    SeleccionPermisos s;
    s.grupo = g;
    bool ok = false;
    bool administradores = false;
    if (!LeeGrupo(con, g, &s.descripcion, &administradores, &ok)) {
        if (!ok) s.tipo = T::Fallo;
        return s;
    }
    const long referencia = MiembroReferencia(*con, g);
    // Negative is a query error, 0 means no reference member, and a positive value is that
    // member's id.
    if (referencia < 0) {
        ManejaErrorBD(con);
        s.tipo = T::Fallo;
        return s;
    }
    if (referencia > 0) {
        s.tipo = T::Arbol;
        s.usuarioArbol = referencia;
        return s;
    }
    if (administradores) {
        s.tipo = T::GrupoAdministradores;
        return s;
    }
    const std::vector<long> miembros = MiembrosDeGrupo(con, g, &ok);
    if (!ok) {
        s.tipo = T::Fallo;
        return s;
    }
    if (miembros.empty()) {
        s.tipo = T::SinMiembros;
        s.descripcion.clear();
        return s;
    }
    s.tipo = T::Arbol;
    s.usuarioArbol = miembros.front();
    return s;
}

}  // namespace provexa
