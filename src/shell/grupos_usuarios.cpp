/*
 * Reads the user groups with their members for editing and writes the edited set back in one
 * transaction. Rights belong to users and not to groups, so joining a group means copying the rows
 * of a member who already holds them. Access values are enciphered with the user and option
 * numbers; a copy is therefore deciphered for the source user and enciphered again for the new
 * one. Table names come from gTablasMenu, which AsignaTablasMenu must have prepared before a
 * statement is built.
 */
#include "shell/grupos_usuarios.h"

#include <algorithm>

#include "core/basedatos.h"
#include "core/conexion_derechos.h"
#include "core/cifrado.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "shell/derechos_menu.h"
#include "shell/usuarios.h"

namespace provexa {

namespace {

// Rights rows of one user written in batches (one statement per batch, not per row).
bool InsertaDerechos(sql::Conexion& con, long u, const std::vector<std::pair<int32_t, QString>>& derechos)
{
    // Each row binds three values, so a full batch binds 600; 450 rights go out as 200, 200 and 50
    // rows. An empty list sends no statement and counts as success.
    constexpr size_t kLote = 200;
    for (size_t i = 0; i < derechos.size(); i += kLote) {
        const size_t fin = std::min(derechos.size(), i + kLote);
        QStringList filas;
        QVariantList valores;
        for (size_t j = i; j < fin; ++j) {
            filas << QStringLiteral("(?, ?, ?)");
            valores << qlonglong(u) << derechos[j].first << AccesoCifrado(derechos[j].second, u, derechos[j].first);
        }
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO %1 (Usuario_ID, Menu_ID, Usuario_Acceso) VALUES ")
                                      .arg(gTablasMenu.Derechos) +
                                  filas.join(QStringLiteral(", ")),
                              valores) < 0)
            return false;
    }
    return true;
}

// Deleting no rows is a success, as for a user without rights; only a negative count means
// failure.
bool BorraDerechos(sql::Conexion& con, long u)
{
    return con.EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE Usuario_ID = ?").arg(gTablasMenu.Derechos),
                             {qlonglong(u)}) >= 0;
}

// False means either that the user is missing or that the query failed; `ok` tells which.
bool UsuarioExiste(sql::Conexion& con, long u, bool& ok)
{
    const sql::RecordsetRef rs =
        con.Ejecuta(QStringLiteral("SELECT Usuario_ID FROM %1 WHERE Usuario_ID = ?").arg(gTablasMenu.Usuarios), {qlonglong(u)});
    ok = rs != nullptr;
    return rs && !rs->EOF_();
}

}  // namespace

bool GrupoUsuarios::EsAdministradores() const { return marca == kMarcaAdministradores; }

std::vector<GrupoUsuarios> CargaGruposUsuarios(const ConexionRef& con, bool* ok)
{
    AsignaTablasMenu();
    std::vector<GrupoUsuarios> r;
    // Set first so that both early returns report failure. When the second query fails the groups
    // still come back, but without members, so callers must look at *ok and not at the list.
    if (ok) *ok = false;
    const sql::RecordsetRef rs = EjecutaSP(
        con, false, QStringLiteral("SELECT Grupo_ID, Grupo_Nombre, grupo_su FROM %1 ORDER BY Grupo_Nombre, Grupo_ID")
                        .arg(gTablasMenu.Grupos));
    if (!rs) return r;
    for (; !rs->EOF_(); rs->MoveNext()) {
        GrupoUsuarios g;
        g.id = NuloALargo(rs->Campo(QStringLiteral("Grupo_ID")));
        g.nombre = NuloATexto(rs->Campo(QStringLiteral("Grupo_Nombre"))).trimmed();
        const QVariant su = rs->Campo(QStringLiteral("grupo_su"));
        // A Null marker leaves `marca` empty, and GuardaGrupos then writes Null again instead of
        // turning it into the common marker.
        if (!su.isNull())
            g.marca = EsMarcaAdministradores(su, g.id) ? kMarcaAdministradores : kMarcaGrupoComun;
        r.push_back(g);
    }
    // The members of every group in one statement.
    const sql::RecordsetRef m = EjecutaSP(
        con, false, QStringLiteral("SELECT Usuario_ID, Usuario_Nombre, Grupo_ID FROM %1 WHERE Grupo_ID IS NOT NULL "
                                   "ORDER BY Usuario_Nombre, Usuario_ID")
                        .arg(gTablasMenu.Usuarios));
    if (!m) return r;
    for (; !m->EOF_(); m->MoveNext()) {
        const long g = NuloALargo(m->Campo(QStringLiteral("Grupo_ID")));
        // Rows arrive ordered by user name, so each group's list ends up in that order. A user
        // whose group is not among those loaded is left out.
        for (GrupoUsuarios& grupo : r)
            if (grupo.id == g)
                grupo.miembros.push_back({long(NuloALargo(m->Campo(QStringLiteral("Usuario_ID")))),
                                          NuloATexto(m->Campo(QStringLiteral("Usuario_Nombre"))).trimmed()});
    }
    if (ok) *ok = true;
    return r;
}

std::vector<MiembroGrupo> CargaUsuariosSinGrupo(const ConexionRef& con, bool* ok)
{
    AsignaTablasMenu();
    std::vector<MiembroGrupo> r;
    const sql::RecordsetRef rs = EjecutaSP(
        con, false,
        QStringLiteral("SELECT Usuario_ID, Usuario_Nombre FROM %1 WHERE Grupo_ID IS NULL ORDER BY Usuario_ID").arg(gTablasMenu.Usuarios));
    if (ok) *ok = rs != nullptr;
    if (!rs) return r;
    for (; !rs->EOF_(); rs->MoveNext())
        r.push_back({long(NuloALargo(rs->Campo(QStringLiteral("Usuario_ID")))),
                     NuloATexto(rs->Campo(QStringLiteral("Usuario_Nombre"))).trimmed()});
    return r;
}

QString TextoMiembro(const MiembroGrupo& m) { return QString::number(m.id) + QStringLiteral("  ") + m.nombre; }

// Cuts at the first pair of blanks, so blanks inside the name do no harm: "12  Ana  Luz" gives 12.
// Without a pair the whole text is read, and text that is not a number gives 0.
long NumeroDeTextoMiembro(const QString& texto)
{
    const qsizetype p = texto.indexOf(QStringLiteral("  "));
    return (p < 0 ? texto : texto.left(p)).trimmed().toLong();
}

long SiguienteNumeroGrupo(const ConexionRef& con, long maximoEnPantalla)
{
    AsignaTablasMenu();
    const sql::RecordsetRef rs =
        EjecutaSP(con, false, QStringLiteral("SELECT MAX(Grupo_ID) AS MaxLlave FROM %1").arg(gTablasMenu.Grupos));
    if (!rs) return 0;
    // The screen may hold new groups that are not stored yet: with 4 as the highest in the table
    // and 6 on screen, the next number is 7.
    long m = maximoEnPantalla;
    if (!rs->EOF_()) m = std::max(m, long(NuloALargo(rs->Campo(QStringLiteral("MaxLlave")))));
    return m == 0 ? 2 : m + 1;
}

// Does not call AsignaTablasMenu itself, so the caller must have done it. MIN without matching
// rows still returns one row, holding Null, and that is the case of no member with rights.
long MiembroReferencia(sql::Conexion& con, long g)
{
    const sql::RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT MIN(Usuario_ID) AS Referencia FROM %1 WHERE Usuario_ID IN "
                       "(SELECT Usuario_ID FROM %2 WHERE Grupo_ID = ?)")
            .arg(gTablasMenu.Derechos, gTablasMenu.Usuarios),
        {qlonglong(g)});
    if (!rs) return -1;
    if (rs->EOF_()) return 0;
    return NuloALargo(rs->Campo(QStringLiteral("Referencia")));
}

// Deletes and inserts in separate statements, so it has to run inside the caller's transaction: a
// false result can come after the old rights are gone.
bool SincronizaDerechosMiembro(sql::Conexion& con, long u, long g, bool administradores)
{
    AsignaTablasMenu();
    if (administradores) return BorraDerechos(con, u);
    const long r = MiembroReferencia(con, g);
    if (r < 0) return false;
    std::vector<std::pair<int32_t, QString>> derechos;
    if (r == 0) {
        const sql::RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT Menu_ID FROM %1 ORDER BY Menu_ID").arg(gTablasMenu.Opciones));
        if (!rs) return false;
        // With no options defined there is nothing to deny, and the user's present rows are left
        // alone.
        if (rs->EOF_()) return true;
        for (; !rs->EOF_(); rs->MoveNext()) derechos.emplace_back(NuloALargo(rs->Campo(0)), kAccesoNegar);
    } else {
        // The reference member is the source of the copy; going on would delete and rewrite its
        // own rows for nothing.
        if (r == u) return true;
        const sql::RecordsetRef rs = con.Ejecuta(
            QStringLiteral("SELECT Menu_ID, Usuario_Acceso FROM %1 WHERE Usuario_ID = ? ORDER BY Menu_ID").arg(gTablasMenu.Derechos),
            {qlonglong(r)});
        if (!rs) return false;
        if (rs->EOF_()) return true;
        for (; !rs->EOF_(); rs->MoveNext()) {
            const int32_t opcion = NuloALargo(rs->Campo(QStringLiteral("Menu_ID")));
            derechos.emplace_back(opcion, AccesoDescifrado(rs->Campo(QStringLiteral("Usuario_Acceso")), r, opcion));
        }
    }
    // The source rows are already in memory here, so the delete cannot affect what is inserted.
    return BorraDerechos(con, u) && InsertaDerechos(con, u, derechos);
}

bool GuardaGrupos(const ConexionRef& con, const std::vector<GrupoUsuarios>& grupos, const std::vector<long>& sinGrupo)
{
    AsignaTablasMenu();
    // The workstations' login only reads the groups: the owner's login writes them.
    const ConexionDerechos escritura(con, textos::kOperacionUsuarios);
    if (!escritura) return false;
    const ConexionRef& w = escritura.Ref();
    // Tells a refusal by the rules from a database failure, since the transaction body returns
    // false for both. The message waits until the transaction is over, so it is not held open
    // while a dialog is on screen.
    QString rechazo;
    const bool hecho = w->Atomico([&] {
        sql::Conexion& c = *w;
        // What the groups window refuses is refused for every caller: the supervisors' group 1,
        // once stored, stays, with its administrators' rights, and user 1 does not leave it.
        const auto grupo1 = c.Ejecuta(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1 WHERE Grupo_ID = 1), "
                                                     "(SELECT COUNT(*) FROM %2 WHERE Usuario_ID = 1 AND Grupo_ID = 1)")
                                          .arg(gTablasMenu.Grupos, gTablasMenu.Usuarios));
        if (!grupo1 || grupo1->EOF_()) return false;
        const auto uno = std::find_if(grupos.begin(), grupos.end(), [](const GrupoUsuarios& g) { return g.id == 1; });
        // User 1 leaves when he is listed as having no group or as a member of a group other than
        // 1. Merely missing from group 1's list does not count, because users who are not listed
        // keep their stored group.
        const bool supervisorSale =
            std::find(sinGrupo.begin(), sinGrupo.end(), 1L) != sinGrupo.end() ||
            std::any_of(grupos.begin(), grupos.end(), [](const GrupoUsuarios& g) {
                return g.id != 1 && std::any_of(g.miembros.begin(), g.miembros.end(),
                                                [](const MiembroGrupo& m) { return m.id == 1; });
            });
        if (NuloALargo(grupo1->Campo(0)) > 0 && uno == grupos.end())
            rechazo = textos::GrupoNoSePuedeEliminar();
        else if (uno != grupos.end() && !uno->EsAdministradores())
            rechazo = textos::NoSeQuitanPrivilegios();
        else if (NuloALargo(grupo1->Campo(1)) > 0 && supervisorSale)
            rechazo = textos::SupervisorNoDejaSuGrupo();
        if (!rechazo.isEmpty()) return false;
        // Collects the numbers of the groups that stay; they later serve as the bound values of
        // the DELETE.
        QVariantList quedan;
        for (const GrupoUsuarios& g : grupos) {
            quedan << qlonglong(g.id);
            const QString nombre = g.nombre.left(100);
            const QString marca = g.marca.isEmpty() ? QString() : Cifra(g.marca, QString::number(g.id));
            const int cambiados = c.EjecutaCambio(
                QStringLiteral("UPDATE %1 SET Grupo_Nombre = ?, grupo_su = ? WHERE Grupo_ID = ?").arg(gTablasMenu.Grupos),
                {nombre, marca, qlonglong(g.id)});
            if (cambiados < 0) return false;
            // No row updated means the group is new, so it is inserted, and exactly one row must
            // result.
            if (cambiados == 0 &&
                c.EjecutaCambio(QStringLiteral("INSERT INTO %1 (Grupo_ID, Grupo_Nombre, grupo_su) VALUES (?, ?, ?)")
                                    .arg(gTablasMenu.Grupos),
                                {qlonglong(g.id), nombre, marca}) != 1)
                return false;
            for (const MiembroGrupo& m : g.miembros) {
                bool ok = false;
                if (!UsuarioExiste(c, m.id, ok)) {
                    if (!ok) return false;
                    continue;
                }
                // The rights are copied before the user joins the group, so his old rights cannot
                // become the reference. If user 5 joins a group whose reference is 7, he first
                // receives 7's rights; once he has joined, 5 is the reference for the next member,
                // with those same rights. Setting the group first would spread 5's old rights
                // instead.
                if (!SincronizaDerechosMiembro(c, m.id, g.id, g.EsAdministradores())) return false;
                if (c.EjecutaCambio(QStringLiteral("UPDATE %1 SET Grupo_ID = ? WHERE Usuario_ID = ?").arg(gTablasMenu.Usuarios),
                                    {qlonglong(g.id), qlonglong(m.id)}) < 0)
                    return false;
            }
        }
        // Runs after the groups, so a user named in both places ends without a group. His rights
        // rows are not touched.
        for (long u : sinGrupo)
            if (c.EjecutaCambio(QStringLiteral("UPDATE %1 SET Grupo_ID = NULL WHERE Usuario_ID = ?").arg(gTablasMenu.Usuarios),
                                {qlonglong(u)}) < 0)
                return false;
        // Comes last, when the members listed elsewhere have already moved out of the groups that
        // go. Three remaining groups give "NOT IN (?,?,?)". With none remaining the statement has
        // no WHERE and empties the table; the check above has by then refused that case if group 1
        // is stored.
        QString borra = QStringLiteral("DELETE FROM %1").arg(gTablasMenu.Grupos);
        if (!quedan.isEmpty()) {
            QStringList marcas;
            for (qsizetype i = 0; i < quedan.size(); ++i) marcas << QStringLiteral("?");
            borra += QStringLiteral(" WHERE Grupo_ID NOT IN (%1)").arg(marcas.join(QLatin1Char(',')));
        }
        return c.EjecutaCambio(borra, quedan) >= 0;
    });
    // A refusal leaves no database error to handle, so it returns before the error handler is
    // called.
    if (!hecho && !rechazo.isEmpty()) {
        Mensaje(rechazo, Icono::Critico);
        return false;
    }
    if (!hecho) {
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(w, reintentar, nativo);
        // A group another workstation gave members meanwhile cannot go.
        if (nativo == sql::nativo::kConflictoReferencia) Mensaje(textos::kGrupoConMiembros, Icono::Critico);
    }
    return hecho;
}

}  // namespace provexa
