/*
 * Lists, saves and deletes the rows of the four classification levels with SQL texts built from
 * the level number. EjecutaProcedimientoNivel wraps the positional values of a call and picks the
 * routine by action code; the routines share the helpers that turn a level into table, column and
 * parent-filter text. Placeholders and values are built side by side, so their order has to match.
 * A save that changes the key runs MueveClaveNivel before it writes the description, and a delete
 * asks ClaveNombradaNivel first. No transaction is opened here, so what a failed sequence already
 * wrote is left to the caller's one.
 */
#include "catalogs/procedimientos_niveles.h"

#include "catalogs/miembros_niveles.h"
#include "catalogs/procedimientos_catalogos.h"

#include "core/valores.h"
#include "platform/sql/errores.h"

#include <QStringList>

namespace provexa::catalogos {
namespace {

using sql::LlamadaProcedimiento;



// nivel runs from 1 to 4 while the name arrays start at 0; a number outside that range would read
// beyond them.
QString Tabla(int nivel) { return QString::fromLatin1(kTablasNivel[nivel - 1]); }
QString Columna(int nivel, const char* sufijo)
{
    return QString::fromLatin1(kPrefijosNivel[nivel - 1]) + QLatin1Char('_') + QString::fromLatin1(sufijo);
}
QString Clave(int nivel) { return Columna(nivel, "Clave"); }

// " AND LIN_Clave = ? ..." over the parents (line first), with their values appended.
QString FiltroPadres(int nivel, const QVariantList& padres, QVariantList& v)
{
    QString texto;
    for (int s = 1; s < nivel; ++s) {
        texto += QStringLiteral(" AND %1 = ?").arg(Clave(s));
        v << padres.value(s - 1).toLongLong();
    }
    return texto;
}

// The values of one call, by position: action, key, old key, the parents from the nearest one
// up to the line, description, flag, order.
struct Valores {
    int nivel;
    // Held by reference: a Valores is usable only while the call it reads is alive.
    const LlamadaProcedimiento& p;

    int Accion() const { return NuloAEntero(p.Arg(0)); }
    qlonglong ClaveNueva() const { return p.Arg(1).toLongLong(); }
    qlonglong ClaveAnterior() const { return p.Arg(2).toLongLong(); }
    // The key of an upper level (1 .. nivel - 1).
    qlonglong Padre(int superior) const { return p.Arg(3 + (nivel - 1 - superior)).toLongLong(); }
    // First position after the parents: 3 for a line, 6 for level 4. A level 3 call thus has its
    // subline at 3, its line at 4, the description at 5, the flag at 6 and the order at 7.
    int Despues() const { return 3 + (nivel - 1); }
    // Text beyond 50 characters is cut off without an error.
    QString Descripcion() const { return NuloATexto(p.Arg(Despues())).left(50); }
    int Activo() const { return NuloABooleano(p.Arg(Despues() + 1)) ? 1 : 0; }
    int Orden() const { return NuloAEntero(p.Arg(Despues() + 2)); }

    // The parent keys, line first.
    QVariantList Superiores() const
    {
        QVariantList v;
        // The call passes the nearest parent first; asking Padre for 1, 2 and so on turns that
        // round into the order FiltroPadres expects.
        for (int s = 1; s < nivel; ++s) v << Padre(s);
        return v;
    }
    QString Padres(QVariantList& v) const { return FiltroPadres(nivel, Superiores(), v); }
};

bool Lista(const Valores& v, LlamadaProcedimiento& p)
{
    const int n = v.nivel;
    QVariantList valores;
    const QString padres = v.Padres(valores);
    // Action 0 ignores the order value and sorts by key.
    const bool porDescripcion = v.Accion() == accion_catalogo::kListarOrdenado && v.Orden() == 1;
    // The key as second criterion keeps rows with equal descriptions in a fixed order.
    const QString orden = porDescripcion ? QStringLiteral("%1 COLLATE ESPANOL, %2").arg(Columna(n, "Descripcion"), Clave(n))
                                         : Clave(n);
    // The key condition hides the reserved row and also gives the parents' filter, which opens
    // with AND, something to hang on.
    auto rs = p.Ejecuta(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 <> 0%5 ORDER BY %6")
                            .arg(Clave(n), Columna(n, "Descripcion"), Columna(n, "Activo"), Tabla(n), padres, orden),
                        valores);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// A new row with the key-0 rows beneath it, which products of levels not in use name.
bool Inserta(const Valores& v, LlamadaProcedimiento& p)
{
    const int n = v.nivel;
    // Both lists start with the parents, since a row is identified by its own key and those above
    // it, and they go on growing in the loop below.
    QStringList columnas;
    QVariantList claves;
    for (int s = 1; s < n; ++s) {
        columnas << Clave(s);
        claves << v.Padre(s);
    }
    columnas << Clave(n);
    claves << v.ClaveNueva();
    QVariantList valores = claves;
    valores << v.Descripcion() << v.Activo();
    // One placeholder per key column plus two: level 2 has two key columns, so the text gets two
    // repeated marks and then the last two, for four values.
    if (p.con.EjecutaCambio(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (%5?, ?)")
                                .arg(Tabla(n), columnas.join(QStringLiteral(", ")), Columna(n, "Descripcion"),
                                     Columna(n, "Activo"), QStringLiteral("?, ").repeated(columnas.size())),
                            valores) < 0)
        return false;
    for (int m = n + 1; m <= 4; ++m) {
        columnas << Clave(m);
        claves << 0;
        valores = claves;
        valores << QString();
        if (p.con.EjecutaCambio(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4?)")
                                    .arg(Tabla(m), columnas.join(QStringLiteral(", ")), Columna(m, "Descripcion"),
                                         QStringLiteral("?, ").repeated(columnas.size())),
                                valores) < 0)
            return false;
    }
    return true;
}

bool Guarda(const Valores& v, LlamadaProcedimiento& p)
{
    const int n = v.nivel;
    const qlonglong clave = v.ClaveNueva();
    const qlonglong anterior = v.ClaveAnterior();
    // The reserved key-0 row is never written, and no row takes its key.
    if (clave < 1 || clave > kLimitesNivel[n - 1] || anterior < 0 || anterior > kLimitesNivel[n - 1])
        return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("La clave %1 no es válida.").arg(clave));
    if (anterior == 0) return Inserta(v, p);

    QVariantList filtro;
    const QString padres = v.Padres(filtro);
    // With the key unchanged one UPDATE is enough, and its row count tells whether the row was
    // still there.
    if (anterior == clave) {
        QVariantList valores = {v.Descripcion(), v.Activo(), clave};
        valores << filtro;
        const int cambiados = p.con.EjecutaCambio(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?%5")
                                                      .arg(Tabla(n), Columna(n, "Descripcion"), Columna(n, "Activo"),
                                                           Clave(n), padres),
                                                  valores);
        if (cambiados < 0) return false;
        // Gone meanwhile from another workstation: stored anew.
        return cambiados > 0 || Inserta(v, p);
    }

    // Updating a missing row is no error, so the move below would pass over a vanished row
    // unnoticed; this lookup tells the two cases apart.
    QVariantList existe = {anterior};
    existe << filtro;
    auto rs = p.Ejecuta(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?%3").arg(Clave(n), Tabla(n), padres), existe);
    if (!rs) return false;
    if (rs->EOF_()) return Inserta(v, p);

    // The move comes first because the UPDATE after it looks for the row under the new key.
    if (!MueveClaveNivel(p.con, n, v.Superiores(), anterior, clave)) return false;
    QVariantList valores = {v.Descripcion(), v.Activo(), clave};
    valores << filtro;
    return p.con.EjecutaCambio(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?%5")
                                   .arg(Tabla(n), Columna(n, "Descripcion"), Columna(n, "Activo"), Clave(n), padres),
                               valores) >= 0;
}

bool Borra(const Valores& v, LlamadaProcedimiento& p)
{
    const int n = v.nivel;
    const qlonglong clave = v.ClaveNueva();
    // A row never stored has nothing to delete, and the reserved row stays.
    if (clave < 1) return true;
    // The row's own key goes in first and Padres appends the others, matching the placeholders of
    // condicion.
    QVariantList filtro = {clave};
    const QString condicion = QStringLiteral("%1 = ?").arg(Clave(n)) + v.Padres(filtro);

    // Real rows below, or products, still name the key. (The key-0 rows below go with it.)
    bool nombrada = false;
    // A failed query also ends the delete: without an answer nothing is removed.
    if (!ClaveNombradaNivel(p.con, n, v.Superiores(), clave, nombrada)) return false;
    if (nombrada) {
        // Raised as the engine raises a reference it refuses.
        p.con.RegistraError(sql::nativo::kConflictoReferencia,
                            QStringLiteral("La clave %1 de %2 tiene registros relacionados.").arg(clave).arg(Tabla(n)),
                            sql::hresult::kViolacionIntegridad);
        return false;
    }
    // Lowest level first, so that a row goes after the rows beneath it that repeat its key. One
    // condition serves all these tables because the lower ones carry the upper key columns too,
    // and the check above has left only key-0 rows to find there.
    for (int m = 4; m >= n; --m)
        if (p.con.EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Tabla(m), condicion), filtro) < 0)
            return false;
    return true;
}

}  // namespace

bool ClaveNombradaNivel(sql::Conexion& con, int nivel, const QVariantList& padres, qlonglong clave, bool& nombrada)
{
    nombrada = false;
    QVariantList filtro = {clave};
    const QString condicion = QStringLiteral("%1 = ?").arg(Clave(nivel)) + FiltroPadres(nivel, padres, filtro);
    QStringList usos;
    for (int m = nivel + 1; m <= 4; ++m) {
        QStringList propias;
        // A lower row is real when at least one of its own keys is not 0. Seen from level 2, a
        // level 4 row counts if its level 3 or its level 4 key is set, while 0, 0 does not count.
        for (int s = nivel + 1; s <= m; ++s) propias << QStringLiteral("%1 <> 0").arg(Clave(s));
        usos << QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND (%3)")
                    .arg(Tabla(m), condicion, propias.join(QStringLiteral(" OR ")));
    }
    // Products count whatever their lower keys are. For level 4 this is the sole query.
    usos << QStringLiteral("SELECT COUNT(*) FROM GEN_Producto WHERE %1").arg(condicion);
    for (const QString& consulta : usos) {
        // Each query holds condicion exactly once, so one value list serves them all.
        auto rs = con.Ejecuta(consulta, filtro);
        if (!rs) return false;
        if (!rs->EOF_() && rs->Campo(0).toLongLong() > 0) {
            nombrada = true;
            return true;
        }
    }
    return true;
}

bool MueveClaveNivel(sql::Conexion& con, int nivel, const QVariantList& padres, qlonglong anterior, qlonglong nueva)
{
    // The row, its lower levels and its products move together; the references are checked
    // once every one of them names the new key.
    QVariantList filtro;
    // The parent values collected here go last, after the new and the old key.
    const QString condicion = FiltroPadres(nivel, padres, filtro);
    if (!con.DifiereRelaciones(false)) return false;
    QStringList tablas;
    // Only this level's key column changes, in its own table and wherever a lower row or a product
    // repeats it. The parents stay in the condition because the same key can exist under another
    // parent.
    for (int m = nivel; m <= 4; ++m) tablas << Tabla(m);
    tablas << QStringLiteral("GEN_Producto");
    for (const QString& t : tablas) {
        QVariantList w = {nueva, anterior};
        w << filtro;
        // A table without matching rows is fine; only a negative count stops the move.
        if (con.EjecutaCambio(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?%3").arg(t, Clave(nivel), condicion), w) <
            0)
            return false;
    }
    return con.DifiereRelaciones(true);
}

bool EjecutaProcedimientoNivel(int nivel, LlamadaProcedimiento& p)
{
    // This also guards the name arrays, which are indexed with nivel - 1.
    if (nivel < 1 || nivel > 4) return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("Nivel inexistente."));
    const Valores v{nivel, p};
    switch (v.Accion()) {
    case accion_catalogo::kListar:
    case accion_catalogo::kListarOrdenado:
        return Lista(v, p);
    case accion_catalogo::kGuardar:
        return Guarda(v, p);
    case accion_catalogo::kBorrar:
        return Borra(v, p);
    default:
        // An unknown action succeeds without doing anything or returning rows.
        return true;
    }
}

}  // namespace provexa::catalogos

namespace provexa {

void RegistraProcedimientosNiveles()
{
    // The position gives the level: the first name is level 1.
    const char* const nombres[] = {"GEN_SP_Linea", "GEN_SP_SLinea", "GEN_SP_SSLinea", "GEN_SP_SSSLinea"};
    // nivel is captured by value, so each registered function keeps its own level after the loop
    // ends.
    for (int nivel = 1; nivel <= 4; ++nivel)
        sql::RegistraProcedimiento(QString::fromLatin1(nombres[nivel - 1]), [nivel](sql::LlamadaProcedimiento& p) {
            return catalogos::EjecutaProcedimientoNivel(nivel, p);
        });
}

}  // namespace provexa
