#include "catalogs/procedimientos_catalogos.h"

#include "catalogs/miembros_almacen.h"
#include "catalogs/procedimiento_producto.h"
#include "catalogs/procedimientos_niveles.h"

#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/valores.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/errores.h"

namespace provexa::catalogos {
namespace {

using sql::LlamadaProcedimiento;


// The position of a role's value among the procedure's values; -1 when the member has none.
int Posicion(const MiembroCatalogo& m, ParametroCatalogo::Rol rol, int indice = 0)
{
    for (size_t i = 0; i < m.parametros.size(); ++i)
        if (m.parametros[i].rol == rol && m.parametros[i].indice == indice) return int(i);
    return -1;
}

QVariant Valor(const MiembroCatalogo& m, const LlamadaProcedimiento& p, ParametroCatalogo::Rol rol, int indice = 0)
{
    const int i = Posicion(m, rol, indice);
    return i < 0 ? QVariant() : p.Arg(i);
}

// Values a member always sends (a company, a fixed type) go into the column of their name.
bool ColumnaDeValor(const ParametroCatalogo& p)
{
    return p.rol == ParametroCatalogo::Constante || p.rol == ParametroCatalogo::Empresa;
}

bool NombresValidos(const MiembroCatalogo& m)
{
    QStringList nombres = {m.tabla, m.columnaClave, m.columnaDescripcion};
    if (m.conIndicador) nombres << m.columnaIndicador;
    for (const ColumnaPropia& c : m.propias) nombres << c.columna;
    nombres << m.columnasFijas;
    for (const ParametroCatalogo& p : m.parametros)
        if (ColumnaDeValor(p)) nombres << p.nombre;
    for (const QString& n : nombres)
        if (!sql::EsIdentificador(n)) return false;
    return true;
}

// " AND parent = ?" for each parent key, with its values.
QString CondicionFijas(const MiembroCatalogo& m, const LlamadaProcedimiento& p, QVariantList& valores)
{
    QString texto;
    for (int i = 0; i < m.columnasFijas.size(); ++i) {
        texto += QStringLiteral(" AND %1 = ?").arg(m.columnasFijas[i]);
        const QVariant v = Valor(m, p, ParametroCatalogo::Fijo, i);
        valores << (v.typeId() == QMetaType::QString ? v : QVariant(v.toLongLong()));
    }
    return texto;
}

bool Lista(const MiembroCatalogo& m, LlamadaProcedimiento& p, int accion)
{
    QStringList columnas = {m.columnaClave, m.columnaDescripcion};
    for (const ColumnaPropia& c : m.propias) columnas << c.columna;
    if (m.conIndicador) columnas << m.columnaIndicador;
    QVariantList valores;
    const QString fijas = CondicionFijas(m, p, valores);
    // Order 1 is the description; 2 and on the own columns that sort, in their order. Texts sort
    // in Spanish order.
    const int pedido = accion == accion_catalogo::kListarOrdenado ? NuloAEntero(Valor(m, p, ParametroCatalogo::Orden)) : 0;
    QString orden = m.columnaClave;
    if (pedido == 1)
        orden = QStringLiteral("%1 COLLATE ESPANOL, %2").arg(m.columnaDescripcion, m.columnaClave);
    else if (pedido >= 2 && pedido - 2 < int(m.propias.size()))
        orden = QString::fromLatin1(m.propias[pedido - 2].clase == ClasePropia::Texto ? "%1 COLLATE ESPANOL, %2" : "%1, %2")
                    .arg(m.propias[pedido - 2].columna, m.columnaClave);
    auto rs = p.Ejecuta(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 1%3 ORDER BY %4")
                            .arg(columnas.join(QStringLiteral(", ")), m.tabla, fijas, orden),
                        valores);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

bool Guarda(const MiembroCatalogo& m, LlamadaProcedimiento& p)
{
    const int clave = NuloALargo(Valor(m, p, ParametroCatalogo::Clave));
    // Without an old key a row is saved under the key it shows: rewritten when stored, else added.
    const int anterior =
        Posicion(m, ParametroCatalogo::ClaveOld) < 0 ? clave : NuloALargo(Valor(m, p, ParametroCatalogo::ClaveOld));
    // The reserved row is never written, and no row takes its key.
    if (clave < 1 || anterior < 0)
        return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("La clave %1 no es válida.").arg(clave));
    // What the grid refuses before it saves is refused here too, with its message, for any
    // caller: a key past the catalogue's limit, no description, an amount past its own limit.
    if (clave > m.limiteClave) return p.Falla(sql::nativo::kErrorGeneral, m.mensajeLimite);
    const QString descripcion =
        NuloATexto(Valor(m, p, ParametroCatalogo::Descripcion)).left(m.maxDescripcionParametro);
    if (descripcion.trimmed().isEmpty()) return p.Falla(sql::nativo::kErrorGeneral, m.avisoDescripcionVacia.trimmed());
    for (size_t i = 0; i < m.propias.size(); ++i) {
        const ColumnaPropia& propia = m.propias[i];
        if (propia.clase == ClasePropia::Importe && !propia.mensajeMaximo.isEmpty() &&
            QuitaComasMoneda(Valor(m, p, ParametroCatalogo::Propia, int(i))) > Moneda::DeDoble(propia.maximo))
            return p.Falla(sql::nativo::kErrorGeneral, propia.mensajeMaximo);
    }
    const int indicador = NuloABooleano(Valor(m, p, ParametroCatalogo::Indicador)) ? 1 : 0;

    QVariantList fijas;
    const QString condicionFijas = CondicionFijas(m, p, fijas);

    if (m.indicadorUnico && indicador == 1) {
        // Another workstation may have marked another row since this one listed them, or be
        // marking one now: one save at a time checks the mark until its transaction ends (a
        // unique index refuses a second mark in any case, but without this message).
        if (p.con.EnTransaccion() && !BloqueaEleccionFolio(p.con, m.tabla)) return false;
        QVariantList v = {clave, anterior};
        v << fijas;
        auto rs = p.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 1 AND %3 <> 0 AND %3 <> ? AND %3 <> ?%4")
                                .arg(m.tabla, m.columnaIndicador, m.columnaClave, condicionFijas),
                            v);
        if (!rs) return false;
        if (!rs->EOF_() && rs->Campo(0).toLongLong() > 0)
            return p.Falla(sql::nativo::kErrorGeneral, m.mensajeIndicadorUnico);
    }

    QStringList columnas = {m.columnaClave, m.columnaDescripcion};
    QVariantList valores = {clave, descripcion};
    for (size_t i = 0; i < m.propias.size(); ++i) {
        columnas << m.propias[i].columna;
        const QVariant v = Valor(m, p, ParametroCatalogo::Propia, int(i));
        switch (m.propias[i].clase) {
        case ClasePropia::Texto: {
            const QString t = NuloATexto(v).trimmed();
            valores << (m.propias[i].maxCaracteres > 0 ? t.left(m.propias[i].maxCaracteres) : t);
            break;
        }
        case ClasePropia::Entero: valores << NuloALargo(v); break;
        case ClasePropia::Casilla: valores << (NuloABooleano(v) ? 1 : 0); break;
        case ClasePropia::Importe: valores << LeeMoneda(v).ADoble(); break;
        }
    }
    if (m.conIndicador) {
        columnas << m.columnaIndicador;
        valores << indicador;
    }
    for (size_t i = 0; i < m.parametros.size(); ++i) {
        if (!ColumnaDeValor(m.parametros[i])) continue;
        columnas << m.parametros[i].nombre;
        valores << p.Arg(int(i));
    }

    if (anterior != 0) {
        QStringList asignaciones;
        for (const QString& c : columnas) asignaciones << c + QStringLiteral(" = ?");
        QVariantList v = valores;
        v << anterior;
        v << fijas;
        const int cambiados = p.con.EjecutaCambio(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                                                      .arg(m.tabla, asignaciones.join(QStringLiteral(", ")),
                                                           m.columnaClave, condicionFijas),
                                                  v);
        if (cambiados < 0) return false;
        if (cambiados > 0) return true;
        // Nothing is stored under the old key any more: the row is stored anew.
    }
    QStringList marcas;
    for (int i = 0; i < columnas.size() + m.columnasFijas.size(); ++i) marcas << QStringLiteral("?");
    QStringList todas = columnas;
    todas << m.columnasFijas;
    valores << fijas;
    return p.con.EjecutaCambio(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(m.tabla, todas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                               valores) >= 0;
}

bool Borra(const MiembroCatalogo& m, LlamadaProcedimiento& p)
{
    const int anterior = Posicion(m, ParametroCatalogo::ClaveOld) < 0
                             ? NuloALargo(Valor(m, p, ParametroCatalogo::Clave))
                             : NuloALargo(Valor(m, p, ParametroCatalogo::ClaveOld));
    // A row that was never stored here has nothing to delete (and key 0 is reserved).
    if (anterior < 1) return true;
    QVariantList valores = {anterior};
    const QString fijas = CondicionFijas(m, p, valores);
    return p.con.EjecutaCambio(
               QStringLiteral("DELETE FROM %1 WHERE %2 = ?%3").arg(m.tabla, m.columnaClave, fijas), valores) >= 0;
}

}  // namespace

bool EjecutaProcedimientoCatalogo(const MiembroCatalogo& m, LlamadaProcedimiento& p)
{
    if (!NombresValidos(m)) return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("Catálogo mal descrito."));
    switch (NuloAEntero(Valor(m, p, ParametroCatalogo::Accion))) {
    case accion_catalogo::kListar:
    case accion_catalogo::kListarOrdenado:
        return Lista(m, p, NuloAEntero(Valor(m, p, ParametroCatalogo::Accion)));
    case accion_catalogo::kGuardar:
        return Guarda(m, p);
    case accion_catalogo::kBorrar:
        return Borra(m, p);
    default:
        return true;
    }
}

void RegistraProcedimientoCatalogo(const MiembroCatalogo& m)
{
    sql::RegistraProcedimiento(m.procedimiento,
                               [m](LlamadaProcedimiento& p) { return EjecutaProcedimientoCatalogo(m, p); });
}

}  // namespace provexa::catalogos

namespace provexa {

void RegistraProcedimientosCatalogos()
{
    for (const catalogos::MiembroCatalogo& m : catalogos::MiembrosCatalogo())
        catalogos::RegistraProcedimientoCatalogo(m);
    for (const catalogos::MiembroCatalogo& m : catalogos::MiembrosAlmacen()) catalogos::RegistraProcedimientoCatalogo(m);
    RegistraProcedimientosNiveles();
    RegistraProcedimientoProducto();
}

}  // namespace provexa
