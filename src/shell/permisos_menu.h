#pragma once
// Rights by user or by group: the whole menu as a tree of options with one tick per option
// (the right), the rules that keep the ticks consistent, and the writing of one user's rights.
// Kept apart from the widgets: the rights window shows this tree and hands clicks back to it.

#include <QSet>
#include <QString>
#include <vector>

#include "core/sesion.h"

namespace provexa {

struct NodoPermiso {
    int32_t opcion = 0;  // Menu_ID
    QString nombre;
    QString nombreInterno;  // trimmed; empty when the option has none
    int nivel = 0;          // 0: a bar
    bool barraInicio = false;  // a quick-start bar (roots only)
    bool marcado = false;
    int padre = -1;  // index of the parent node; -1 for a bar
    std::vector<int> hijos;
};

class ArbolPermisos {
public:
    // Loads every option with user u's rights (an option without a rights row is ticked only
    // for an administrator) and the quick-start bars u has hidden. Options whose parent is not
    // an option of the level above are left out. False after a (reported) failure.
    bool Carga(const ConexionRef& con, long u, bool administrador);
    void Limpia();

    const std::vector<NodoPermiso>& Nodos() const { return nodos_; }
    // The nodes in tree order (each bar, then its branch depth first).
    std::vector<int> OrdenArbol() const;
    int MaxNivel() const { return maxNivel_; }
    bool Vacio() const { return nodos_.empty(); }
    int IndiceDeOpcion(int32_t opcion) const;

    // A tick set or cleared by the user on node x: ancestors below the bar ticked, or parents
    // left with no ticked child cleared; the branch below follows when x is a bar or when
    // `seleccionSubMenus`, and always when cleared; options sharing x's internal name take its
    // tick; each bar is ticked exactly when its whole branch is.
    void Marca(int x, bool marcado, bool seleccionSubMenus);

    bool BarraOculta(int x) const { return ocultas_.contains(nodos_[size_t(x)].opcion); }
    void OcultaBarra(int x, bool oculta);

    // The plain right written for a node: "PERMITIR"/"NEGAR" below the bars, "BARRAOCULTA" for a
    // hidden quick-start bar, "BARRAVISIBLE" for any other bar.
    QString Acceso(int x) const;

private:
    void MarcaRama(int x, bool marcado);
    void MarcaAncestros(int x);
    void DesmarcaPadresVacios(int x);
    void ActualizaMarcaRaiz(int x);
    void SincronizaGemelos(int x);
    int Raiz(int x) const;
    bool TodosMarcados(int x) const;
    void OrdenRama(int x, std::vector<int>& orden) const;

    std::vector<NodoPermiso> nodos_;
    std::vector<int> raices_;
    QSet<int32_t> ocultas_;
    int maxNivel_ = 0;
};

// Rewrites user u's rights from the tree in one transaction (nothing when the tree is empty).
// With `sacarDeGrupo` the user leaves his group in the same transaction. A failure is reported
// and nothing changes.
bool EscribeDerechosUsuario(const ConexionRef& con, long u, const ArbolPermisos& arbol, bool sacarDeGrupo = false);
// The same for every member of group g, in one transaction.
bool EscribeDerechosGrupo(const ConexionRef& con, long g, const ArbolPermisos& arbol);

// Who the rights window shows, as the choice of a user or of a group finds it.
struct SeleccionPermisos {
    enum class Tipo {
        NoExiste,                // "El usuario no existe" / "El grupo no existe"
        SinMiembros,             // a group without members
        UsuarioAdministrador,    // user 1: no tree
        GrupoAdministradores,    // an administrators' group without rights rows: no tree
        Arbol,                   // the tree of `usuarioArbol`
        Fallo,                   // reported
    } tipo = Tipo::NoExiste;
    QString descripcion;  // the user's or the group's name
    long usuarioArbol = 0;
    bool administrador = false;  // the tree shows every option without a row as ticked
    long grupo = 0;              // by user: the user's group (0 none)
};
SeleccionPermisos SeleccionaUsuario(const ConexionRef& con, long u);
SeleccionPermisos SeleccionaGrupo(const ConexionRef& con, long g);

// The members of group g by number; *ok false after a failure.
std::vector<long> MiembrosDeGrupo(const ConexionRef& con, long g, bool* ok = nullptr);
// Group g's name and whether it is an administrators' group; false when it does not exist.
bool LeeGrupo(const ConexionRef& con, long g, QString* nombre, bool* administradores, bool* ok = nullptr);

namespace textos {
inline const QString kUsuarioNoExiste = QStringLiteral("El usuario no existe");
inline const QString kGrupoNoExiste = QStringLiteral("El grupo no existe");
inline const QString kGrupoSinUsuarios = QStringLiteral("El grupo no tiene usuarios agregados");
inline const QString kPermisosGrupoAdministradores =
    QStringLiteral("No se pueden modificar los permisos de un grupo de administradores");
inline const QString kUsuarioAdministrador = QStringLiteral("   Usuario administrador");
inline const QString kGrupoAdministradores = QStringLiteral("Grupo de administradores");
inline const QString kBarraInicioRapido = QStringLiteral("Barra de inicio rápido ");
inline const QString kBarraMenu = QStringLiteral("Barra de menú ");
inline QString UsuarioDejaGrupo(const QString& grupo)
{
    return QStringLiteral("Este usuario pertenece al grupo ") + grupo +
           QStringLiteral(" si modifica los permisos, el usuario dejara de pertenecer al grupo, ¿desea modificarlos? ");
}
}  // namespace textos

}  // namespace provexa
