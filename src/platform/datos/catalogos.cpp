/*
 * Turns catalogue definition texts into checked structures, keeps them by name and builds the
 * SELECT statements that read them. A text is parsed once, when it is registered; the query
 * functions then place its table and column names in the SQL without checking them again. Names
 * therefore have to come through the parser, while the key value travels as a bound parameter.
 */
#include "platform/datos/catalogos.h"

#include "platform/log.h"
#include "platform/sql/dialecto.h"

namespace provexa::datos {

namespace {

// Reads one "name,width" part. A width of 0 is accepted; a negative or non-numeric one, or a part
// without exactly one comma, gives nothing.
std::optional<ColumnaCatalogo> LeeColumna(const QString& parte)
{
    const QStringList campos = parte.split(QLatin1Char(','));
    if (campos.size() != 2) return std::nullopt;
    ColumnaCatalogo c;
    c.nombre = campos[0].trimmed();
    bool ok = false;
    // A blank before the width is accepted ("PAG_Descripcion, 50").
    c.ancho = campos[1].trimmed().toInt(&ok);
    if (!ok || c.ancho < 0 || !sql::EsIdentificador(c.nombre)) return std::nullopt;
    return c;
}

}  // namespace

std::optional<DefinicionCatalogo> InterpretaDefinicionCatalogo(const QString& definicion)
{
    const QStringList partes = definicion.split(QLatin1Char('|'));
    if (partes.size() < 3) return std::nullopt;

    DefinicionCatalogo d;
    const QString cabeza = partes[0].trimmed();
    // The first comma separates: "DEPARTAMENTO,GEN_DirecDepa" gives the name DEPARTAMENTO and the
    // table GEN_DirecDepa, while a head without a comma is the table alone.
    const int coma = cabeza.indexOf(QLatin1Char(','));
    if (coma >= 0) {
        d.nombre = cabeza.left(coma).trimmed();
        d.tabla = cabeza.mid(coma + 1).trimmed();
    } else {
        d.tabla = cabeza;
    }
    if (!sql::EsIdentificador(d.tabla)) return std::nullopt;
    if (d.nombre.isEmpty()) d.nombre = d.tabla;
    if (d.nombre.contains(QLatin1Char(','))) return std::nullopt;

    auto clave = LeeColumna(partes[1]);
    auto descripcion = LeeColumna(partes[2]);
    if (!clave || !descripcion) return std::nullopt;
    d.clave = *clave;
    d.descripcion = *descripcion;
    // One malformed further column rejects the whole definition, so a catalogue is not registered
    // with columns missing.
    for (int i = 3; i < partes.size(); ++i) {
        auto c = LeeColumna(partes[i]);
        if (!c) return std::nullopt;
        d.otras.push_back(*c);
    }
    return d;
}

bool RegistroCatalogos::AgregaCatalogo(const QString& definicion, const QString& titulo)
{
    auto d = InterpretaDefinicionCatalogo(definicion);
    if (!d) {
        EscribeLog(QStringLiteral("Definición de catálogo no válida: ") + definicion);
        return false;
    }
    d->titulo = titulo;
    for (auto& c : catalogos_) {
        if (c.nombre.compare(d->nombre, Qt::CaseInsensitive) == 0) {
            // Overwriting in place keeps the registration order, and a pointer Busca gave out
            // earlier now sees the new definition.
            c = *d;
            return true;
        }
    }
    catalogos_.push_back(*d);
    return true;
}

// The pointer leads into the vector: registering a new name may move the elements and
// LimpiaCatalogos destroys them, so it must not be kept across either.
const DefinicionCatalogo* RegistroCatalogos::Busca(const QString& nombre) const
{
    const QString n = nombre.trimmed();
    for (const auto& c : catalogos_)
        if (c.nombre.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QString EncabezadoBusqueda(const DefinicionCatalogo& cat)
{
    return cat.titulo.trimmed().isEmpty() ? QStringLiteral("Catálogo") : QStringLiteral("Catálogo de ") + cat.titulo;
}

QString ConsultaCatalogo(const DefinicionCatalogo& cat, const QString& condicion)
{
    QStringList columnas{cat.clave.nombre, cat.descripcion.nombre};
    // A column already in the list, in whatever case, is skipped, so a position in the result need
    // not match the position in `otras`.
    for (const auto& c : cat.otras)
        if (!columnas.contains(c.nombre, Qt::CaseInsensitive)) columnas << c.nombre;
    QString sql = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + cat.tabla;
    if (!condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + condicion;
    return sql;
}

ResultadoBusqueda BuscaDescripcion(sql::Conexion& con, const DefinicionCatalogo& cat, const QVariant& clave,
                                   const QString& restriccion, const QString& columnaClave)
{
    ResultadoBusqueda r;
    const QString columna = columnaClave.trimmed().isEmpty() ? cat.clave.nombre : columnaClave.trimmed();
    // A column given by the caller has not been through the parser, yet it is placed in the SQL as
    // text.
    if (!sql::EsIdentificador(columna)) {
        EscribeLog(QStringLiteral("Columna de búsqueda no válida: ") + columna);
        r.error = true;
        return r;
    }
    QString condicion = columna + QStringLiteral(" = ?");
    // The parentheses keep an OR inside the restriction from escaping the key test: without them
    // "K = ? AND A = 1 OR B = 2" would also match rows with other keys.
    if (!restriccion.trimmed().isEmpty()) condicion += QStringLiteral(" AND (") + restriccion + QStringLiteral(")");
    QString sql = QStringLiteral("SELECT ") + cat.descripcion.nombre + QStringLiteral(" FROM ") + cat.tabla +
                  QStringLiteral(" WHERE ") + condicion;
    auto rs = con.Ejecuta(sql, {clave});
    if (!rs) {
        r.error = true;
        return r;
    }
    // No row leaves both flags false, which tells an unknown key from a failed statement. With
    // several rows the first one is used.
    if (!rs->Vacio() && !rs->EOF_()) {
        r.encontrado = true;
        r.descripcion = rs->Campo(0).toString().trimmed();
    }
    return r;
}

}  // namespace provexa::datos
