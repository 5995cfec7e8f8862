/*
 * Reads, checks, saves, deletes and prints the users, and lets the logged user change his own
 * password. Reads go through the caller's connection and turn a row into a Usuario; writes first
 * open a ConexionDerechos and then run inside Atomico on that second connection. The table names
 * come from gTablasMenu, so the entry points that use it call AsignaTablasMenu before building
 * their SQL. The name, password and range checks come before the writing connection is opened, so
 * a refusal leaves the database untouched. A few helpers build the list entries for warehouses and
 * cost centres and take the key back out of the chosen text.
 */
#include "shell/catalogo_usuarios.h"

#include "accountinglink/consulta_contable.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/conexion_derechos.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "shell/usuarios.h"

namespace provexa {

namespace {

// Fields are looked up by column name, so the query must bring every column named here; the
// callers use SELECT *. Of the password only its presence is kept, and one made of blanks alone
// counts as none.
Usuario UsuarioDeFila(const sql::Recordset& rs)
{
    Usuario u;
    u.id = NuloALargo(rs.Campo(QStringLiteral("Usuario_ID")));
    u.nombre = NuloATexto(rs.Campo(QStringLiteral("Usuario_Nombre"))).trimmed();
    u.conClave = !NuloATexto(rs.Campo(QStringLiteral("Usuario_Password"))).trimmed().isEmpty();
    u.vigente = NuloABooleano(rs.Campo(QStringLiteral("Usuario_Vigente")));
    u.almacen = NuloAEntero(rs.Campo(QStringLiteral("Usuario_Almacen")));
    u.ccostos = rs.Campo(QStringLiteral("Usuario_CCostos"));
    // Null must stay Null, because CentrosCostoUsuario reads it as "00" while an empty text gives
    // an empty list.
    if (!u.ccostos.isNull()) u.ccostos = u.ccostos.toString();
    u.recordar = NuloABooleano(rs.Campo(QStringLiteral("Usuario_RememberLastCaptured")));
    u.noUsuarioConta = NuloAEntero(rs.Campo(QStringLiteral("Usuario_NoUserConta")));
    u.grupo = rs.Campo(QStringLiteral("Grupo_ID"));
    return u;
}

// Separates the two reasons for an empty result: a failed query sets *ok to false, a query without
// rows leaves it true. A caller that passes no ok cannot tell them apart.
std::optional<Usuario> PrimeraFila(const ConexionRef& con, const QString& sql, const QVariantList& valores, bool* ok)
{
    const sql::RecordsetRef rs = EjecutaSP(con, false, sql, valores);
    if (ok) *ok = rs != nullptr;
    if (!rs || rs->EOF_()) return std::nullopt;
    return UsuarioDeFila(*rs);
}

QString TextoBitacora(long id, const QString& nombre)
{
    return QStringLiteral("Usuario: ") + QString::number(id) + QStringLiteral(" Nombre: ") + nombre;
}

// The comma goes in only before a second or later message, so "A" and then "B" give "A,B".
void AgregaMensaje(QString& mensajes, const QString& m)
{
    if (!mensajes.isEmpty()) mensajes += QLatin1Char(',');
    mensajes += m;
}

// Another user's row with the same name (in any letter case).
bool NombreRepetido(const ConexionRef& con, long id, const QString& nombre, bool& ok)
{
    // Leaving out the user's own number lets him be saved again under the name he already has.
    const sql::RecordsetRef rs = EjecutaSP(
        con, false,
        QStringLiteral("SELECT Usuario_ID FROM %1 WHERE LOWER(Usuario_Nombre) = LOWER(?) AND Usuario_ID <> ?")
            .arg(gTablasMenu.Usuarios),
        {nombre, qlonglong(id)});
    // A failed query also returns false, so the caller has to look at ok before taking false as
    // "the name is free".
    ok = rs != nullptr;
    return rs && !rs->EOF_();
}

}  // namespace

// Empty pieces are dropped: "01&&03" gives 01 and 03. GuardaUsuario writes the same form by
// joining the keys with "&".
QStringList CentrosCostoUsuario(const QVariant& almacenado)
{
    if (almacenado.isNull()) return QStringList{QStringLiteral("00")};
    return almacenado.toString().split(QLatin1Char('&'), Qt::SkipEmptyParts);
}

std::optional<Usuario> LeeUsuario(const ConexionRef& con, long id, bool* ok)
{
    AsignaTablasMenu();
    return PrimeraFila(con, QStringLiteral("SELECT * FROM %1 WHERE Usuario_ID = ?").arg(gTablasMenu.Usuarios),
                       {qlonglong(id)}, ok);
}

// Moves by comparing numbers, not positions, so gaps do no harm and `actual` need not exist. With
// users 1, 4 and 9, Siguiente from 5 gives 9 and Anterior from 5 gives 4.
std::optional<Usuario> NavegaUsuario(const ConexionRef& con, Navegacion hacia, long actual, bool* ok)
{
    AsignaTablasMenu();
    const QString& t = gTablasMenu.Usuarios;
    if ((hacia == Navegacion::Anterior || hacia == Navegacion::Siguiente) && actual <= 0) {
        // No query runs here, so ok is set by hand; otherwise the caller could take the missing
        // user for a failed read.
        if (ok) *ok = true;
        return std::nullopt;
    }
    switch (hacia) {
    case Navegacion::Primero:
        return PrimeraFila(con, QStringLiteral("SELECT * FROM %1 ORDER BY Usuario_ID LIMIT 1").arg(t), {}, ok);
    case Navegacion::Ultimo:
        return PrimeraFila(con, QStringLiteral("SELECT * FROM %1 ORDER BY Usuario_ID DESC LIMIT 1").arg(t), {}, ok);
    case Navegacion::Siguiente:
        return PrimeraFila(con, QStringLiteral("SELECT * FROM %1 WHERE Usuario_ID > ? ORDER BY Usuario_ID LIMIT 1").arg(t),
                           {qlonglong(actual)}, ok);
    case Navegacion::Anterior:
        return PrimeraFila(con,
                           QStringLiteral("SELECT * FROM %1 WHERE Usuario_ID < ? ORDER BY Usuario_ID DESC LIMIT 1").arg(t),
                           {qlonglong(actual)}, ok);
    }
    return std::nullopt;
}

// MAX over an empty table still returns one row, holding Null, which becomes 0 and gives 1. Gaps
// are not filled: users 1, 2 and 7 give 8. The upper limit is checked in GuardaUsuario, not here.
long SiguienteNumeroUsuario(const ConexionRef& con)
{
    AsignaTablasMenu();
    const sql::RecordsetRef rs =
        EjecutaSP(con, false, QStringLiteral("SELECT MAX(Usuario_ID) AS MaxClave FROM %1").arg(gTablasMenu.Usuarios));
    if (!rs) return 0;
    if (rs->EOF_()) return 1;
    return NuloALargo(rs->Campo(QStringLiteral("MaxClave"))) + 1;
}

// The result starts as Rechazado, so an early return is a refusal unless the step has set Fallo.
ResultadoUsuario GuardaUsuario(const ConexionRef& con, const CapturaUsuario& c, long autor)
{
    using Estado = ResultadoUsuario::Estado;
    AsignaTablasMenu();
    ResultadoUsuario r;
    if (c.id <= 0) return r;
    if (c.id > kUsuarioMaximo) {
        r.mensaje = textos::kNumeroUsuarioFueraDeRango;
        return r;
    }
    bool ok = false;
    // Whether the row exists decides three things below: insert or update, whether empty password
    // boxes are allowed, and how the administrators' check is made.
    const std::optional<Usuario> guardado = LeeUsuario(con, c.id, &ok);
    if (!ok) {
        r.estado = Estado::Fallo;
        return r;
    }
    const QString nombre = c.nombre.trimmed();
    // For a user other than 1 the mark is ignored and the ordinary password rules apply.
    const bool sinClave = c.sinClave && c.id == 1;

    // The password: none (user 1 only), unchanged (a stored user, both boxes empty), or the
    // typed one, trimmed, when it matches its confirmation.
    std::optional<QString> clave;
    bool valida = true;
    if (sinClave) {
        // Nobody of the administrators' group may enter without a password (the login refuses
        // it): saving one without would lock the user out. A new user 1 joins the
        // administrators' group 1 as it is saved.
        ok = true;
        // A new user 1 has no stored group to ask about, so he counts as administrator without a
        // query.
        const bool administrador = !guardado || GrupoEsAdministrador(con, guardado->grupo, ok);
        if (!ok) {
            ManejaErrorBD(con);
            r.estado = Estado::Fallo;
            return r;
        }
        if (administrador) {
            AgregaMensaje(r.mensaje, textos::kAdministradorSinClave);
            valida = false;
        }
        // An empty text differs from no value: it makes the save store an empty password, while no
        // value leaves the stored one alone.
        clave = QString();
    } else {
        // Blanks alone count as an empty box after trimming.
        const QString a = c.clave.trimmed();
        const QString b = c.confirmacion.trimmed();
        if (!a.isEmpty() && !b.isEmpty()) {
            if (a == b) {
                clave = a;
            } else {
                AgregaMensaje(r.mensaje, textos::kClaveNoCoincide);
                r.limpiarClaves = true;
                valida = false;
            }
        } else if (a.isEmpty() && b.isEmpty() && guardado) {
            // unchanged
        } else {
            // Reached when just one box is filled, or when both are empty for a user not yet
            // stored, who has no password to keep.
            AgregaMensaje(r.mensaje, textos::kProporcioneClave);
            valida = false;
        }
        // The name is looked up only once the password has passed, so the messages about the
        // password and about a repeated name do not appear together.
        if (valida && !nombre.isEmpty()) {
            if (NombreRepetido(con, c.id, nombre, ok)) {
                AgregaMensaje(r.mensaje, textos::kNombreUsuarioExiste);
                r.limpiarClaves = true;
                valida = false;
            }
            if (!ok) {
                r.estado = Estado::Fallo;
                return r;
            }
        }
    }
    if (nombre.isEmpty()) {
        AgregaMensaje(r.mensaje, textos::kProporcioneNombre);
        valida = false;
    }
    if (!valida) return r;

    QString almacenada;
    if (clave) {
        almacenada = ClaveUsuarioAlmacenada(*clave);
        // An empty result for a password that was typed is treated as a failure. Storing it would
        // leave the user with what UsuarioDeFila reads as no password.
        if (almacenada.isEmpty() && !clave->isEmpty()) {
            r.estado = Estado::Fallo;
            return r;
        }
    }
    // The workstations' login only reads the users: the owner's login writes them.
    const ConexionDerechos escritura(con, textos::kOperacionUsuarios);
    if (!escritura) {
        r.estado = Estado::Fallo;
        return r;
    }
    const ConexionRef& w = escritura.Ref();
    const QVariant ccostos = c.ccostos ? QVariant(c.ccostos->join(QLatin1Char('&'))) : QVariant();
    // The name is cut to 50 characters once, so the row and the audit entry carry the same text.
    const QString nombreGuardado = nombre.left(50);
    r.nuevo = !guardado;
    // The statements must touch exactly one row. If another workstation deletes the user after the
    // read above, the UPDATE finds no row and the save ends as a failure, not as a silent success.
    const bool hecho = w->Atomico([&] {
        const QString& t = gTablasMenu.Usuarios;
        if (r.nuevo) {
            if (w->EjecutaCambio(QStringLiteral("INSERT INTO %1 (Usuario_ID, Usuario_Nombre, Usuario_Password, "
                                                  "Usuario_Vigente, Usuario_Almacen, Usuario_CCostos, "
                                                  "Usuario_RememberLastCaptured, Usuario_NoUserConta) "
                                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                       .arg(t),
                                   {qlonglong(c.id), nombreGuardado, almacenada, c.vigente ? 1 : 0, c.almacen,
                                    c.ccostos ? ccostos : QVariant(QString()), c.recordar ? 1 : 0,
                                    c.noUsuarioConta}) != 1)
                return false;
            // The audit entry runs in a savepoint of its own: its failure is shown and the save goes on.
            RecordTrace(*w, autor, modulo_bitacora::kUsuario, accion_bitacora::kNuevo, TextoBitacora(c.id, nombreGuardado));
            // For other numbers this is true at once; for a new user 1 the insert stands only if
            // the group step succeeds too.
            return c.id != 1 || AseguraGrupoSupervisores(*w);
        }
        QString sql = QStringLiteral("UPDATE %1 SET Usuario_Nombre = ?, Usuario_Vigente = ?, Usuario_Almacen = ?, "
                                     "Usuario_RememberLastCaptured = ?, Usuario_NoUserConta = ?")
                          .arg(t);
        QVariantList valores{nombreGuardado, c.vigente ? 1 : 0, c.almacen, c.recordar ? 1 : 0, c.noUsuarioConta};
        // Each optional column adds its placeholder and its value together, and the number goes
        // last for the WHERE. Changing one order without the other would bind values to the wrong
        // columns.
        if (clave) {
            sql += QStringLiteral(", Usuario_Password = ?");
            valores << almacenada;
        }
        if (c.ccostos) {
            sql += QStringLiteral(", Usuario_CCostos = ?");
            valores << ccostos;
        }
        sql += QStringLiteral(" WHERE Usuario_ID = ?");
        valores << qlonglong(c.id);
        if (w->EjecutaCambio(sql, valores) != 1) return false;
        RecordTrace(*w, autor, modulo_bitacora::kUsuario, accion_bitacora::kCambio, TextoBitacora(c.id, nombreGuardado));
        return true;
    });
    if (!hecho) {
        // The handler gets the writing connection, since the statements ran on that one and not on
        // `con`.
        ManejaErrorBD(w);
        r.estado = Estado::Fallo;
        return r;
    }
    r.estado = Estado::Guardado;
    // Done only after the save has succeeded, so the session does not take on centres that were
    // not stored. An empty selection leaves the session's list as it was.
    if (c.id == gUsuarioID && c.ccostos && !c.ccostos->isEmpty()) gCCostosUsuario = *c.ccostos;
    return r;
}

EliminacionUsuario EliminaUsuario(const ConexionRef& con, long id, long autor)
{
    AsignaTablasMenu();
    bool ok = false;
    // The row is read before the deletion because the audit entry needs the name afterwards. It
    // also means that a missing user 1 gives NoExiste, not Protegido.
    const std::optional<Usuario> u = LeeUsuario(con, id, &ok);
    if (!ok) return EliminacionUsuario::Fallo;
    if (!u) return EliminacionUsuario::NoExiste;
    if (id == 1) {
        Mensaje(textos::UsuarioNoSePuedeEliminar(), Icono::Critico);
        return EliminacionUsuario::Protegido;
    }
    const ConexionDerechos escritura(con, textos::kOperacionUsuarios);
    if (!escritura) return EliminacionUsuario::Fallo;
    const ConexionRef& w = escritura.Ref();
    const bool hecho = w->Atomico([&] {
        // A user may have no rights, so zero deleted rows are accepted here and only a negative
        // count fails; the user's own row must be exactly one.
        return w->EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE Usuario_ID = ?").arg(gTablasMenu.Derechos),
                                  {qlonglong(id)}) >= 0 &&
               w->EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE Usuario_ID = ?").arg(gTablasMenu.Usuarios),
                                  {qlonglong(id)}) == 1;
    });
    if (!hecho) {
        ManejaErrorBD(w);
        return EliminacionUsuario::Fallo;
    }
    // Written after the transaction has succeeded, so a deletion that failed leaves no entry.
    RecordTrace(*w, autor, modulo_bitacora::kUsuario, accion_bitacora::kCancelacion, TextoBitacora(id, u->nombre));
    return EliminacionUsuario::Eliminado;
}

QStringList EntradasAlmacen(const ConexionRef& con, bool* ok)
{
    // This entry is returned even when the read fails, so a list with one entry does not prove
    // that there are no active warehouses; ok tells.
    QStringList r{QStringLiteral("0 Todos")};
    const sql::RecordsetRef rs = EjecutaSP(
        con, false, QStringLiteral("SELECT ALM_Clave, ALM_Nombre FROM INV_Almacen WHERE ALM_Activo = 1 ORDER BY ALM_Clave"));
    if (ok) *ok = rs != nullptr;
    if (!rs) return r;
    for (; !rs->EOF_(); rs->MoveNext())
        r << QString::number(NuloALargo(rs->Campo(QStringLiteral("ALM_Clave")))) + QLatin1Char(' ') +
                 NuloATexto(rs->Campo(QStringLiteral("ALM_Nombre")));
    return r;
}

int ClaveAlmacenDeTexto(const QString& entrada)
{
    const QString t = entrada.trimmed();
    if (t.isEmpty()) return 0;
    return t.section(QLatin1Char(' '), 0, 0).toInt();
}

QStringList EntradasCentrosCosto(const sql::ConexionRef& contable)
{
    QStringList r;
    // With the link off the accounting connection is not used at all.
    if (!Parametros().EMP_EnlaceContable) return r;
    const sql::RecordsetRef rs = contable::Consulta(contable,
        QStringLiteral("SELECT CCTO_CVE, CCTO_NOM FROM [Centros de Costo] WHERE NIVELA = 1 ORDER BY CCTO_CVE"));
    if (!rs) return r;
    for (; !rs->EOF_(); rs->MoveNext())
        r << NuloATexto(rs->Campo(QStringLiteral("CCTO_CVE"))).trimmed() + QStringLiteral(" - ") +
                 NuloATexto(rs->Campo(QStringLiteral("CCTO_NOM"))).left(30);
    return r;
}

// In "101 - Ventas" the hyphen is at position 4, so the first 3 characters, "101", are the key.
// The first hyphen decides, so a key must not contain one. A position below 2 means no hyphen, or
// no room for a key and a blank before it.
QString ClaveCentroCostoDeTexto(const QString& entrada)
{
    const qsizetype guion = entrada.indexOf(QLatin1Char('-'));
    if (guion < 2) return {};
    return entrada.left(guion - 1).trimmed();
}

ImpresionUsuarios ImprimeUsuarios(const ConexionRef& con)
{
    AsignaTablasMenu();
    ImpresionUsuarios r;
    const sql::RecordsetRef rs =
        EjecutaSP(con, false, QStringLiteral("SELECT * FROM %1 ORDER BY Usuario_ID").arg(gTablasMenu.Usuarios));
    if (!rs) {
        r.estado = ImpresionUsuarios::Estado::Fallo;
        return r;
    }
    // Returns with SinRegistros before the printer is touched, so no empty document is started.
    if (rs->EOF_()) return r;

    const QString sangria(8, QLatin1Char(' '));
    const QString guiones = sangria + QString(132, QLatin1Char('-'));
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.ConfiguraPagina(-1, -1, 2, 0);
    gImpresora.Titulo(textos::kReporteUsuarios);
    gImpresora.AgregaEncabezado(guiones);
    // "Nombre" starts 12 characters after the indent, matching the six places of the number and
    // the six blanks in the row template below.
    gImpresora.AgregaEncabezado(sangria +
                                QStringLiteral("Clave       Nombre                                             Vigente"));
    gImpresora.AgregaEncabezado(guiones);
    // Number in six places, the name in 50, "Si" or "No" in 7.
    const QString plantilla = sangria + QStringLiteral("######      \\") + QString(48, QLatin1Char(' ')) +
                              QStringLiteral("\\ \\     \\");
    for (; !rs->EOF_(); rs->MoveNext()) {
        const bool vigente = NuloABooleano(rs->Campo(QStringLiteral("Usuario_Vigente")));
        gImpresora.ImprimeFormato(plantilla, NuloALargo(rs->Campo(QStringLiteral("Usuario_ID"))),
                                  NuloATexto(rs->Campo(QStringLiteral("Usuario_Nombre"))).trimmed(),
                                  vigente ? QStringLiteral("Si") : QStringLiteral("No"));
        ++r.registros;
    }
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    gImpresora.ImprimeLinea(sangria + QStringLiteral("Total de registros: ") + QString::number(r.registros));
    gImpresora.SaltoPagina();
    // Delivery is kept apart from the state: a document that was composed but not delivered still
    // ends as Impreso, with entregado false.
    r.entregado = gImpresora.TerminaDocumento();
    r.estado = ImpresionUsuarios::Estado::Impreso;
    return r;
}

// The previous password is checked first, and when it is wrong the new one is not looked at.
// Failures after the checks return with cambiada false and no messages, which sets them apart from
// a refusal.
CambioClavePropia CambiaClavePropia(const QString& anterior, const QString& nueva, const QString& confirmacion)
{
    AsignaTablasMenu();
    CambioClavePropia r;
    const long id = gUsuarioIDCorto;
    const std::optional<Usuario> u = LeeUsuario(gConexionMenu, id);
    // A user who cannot be read gets the same answer as a wrong previous password.
    if (!u || !ValidaClaveActual(u->nombre, anterior)) {
        r.anteriorIncorrecta = true;
        r.mensajes << textos::kAnteriorIncorrecta;
        return r;
    }
    const QString a = nueva.trimmed();
    const QString b = confirmacion.trimmed();
    if (a.isEmpty() || b.isEmpty()) r.mensajes << textos::kProporcioneClaveYConfirmacion;
    // Both checks run, so one filled box gives two messages, while two empty boxes are equal and
    // give only the first.
    if (a != b) r.mensajes << textos::kClaveNoCoincidePunto;
    if (!r.mensajes.isEmpty()) return r;
    const QString almacenada = ClaveUsuarioAlmacenada(a);
    // Stops before writing, so an empty conversion result cannot replace the stored password.
    if (almacenada.isEmpty()) return r;
    // On a server company the owner's login writes it: the workstations' login cannot tell who
    // is at the keyboard, so it changes no password.
    const ConexionDerechos escritura(gConexionMenu, textos::kOperacionUsuarios);
    if (!escritura) return r;
    const ConexionRef& w = escritura.Ref();
    if (!w->Atomico([&] {
            return w->EjecutaCambio(
                       QStringLiteral("UPDATE %1 SET Usuario_Password = ? WHERE Usuario_ID = ?").arg(gTablasMenu.Usuarios),
                       {almacenada, qlonglong(id)}) == 1;
        })) {
        ManejaErrorBD(w);
        return r;
    }
    r.cambiada = true;
    return r;
}

}  // namespace provexa
