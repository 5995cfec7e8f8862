/*
 * Detects where a run of existence rows changes group and supplies the names that the group
 * headings print. CortesGrupo remembers the last key of each group and compares every row with it,
 * so the rows must come sorted by the group columns and go through Evalua in print order; Finales
 * then gives the groups to close after the last one. NombresGrupo is independent of those breaks:
 * Lee fills its maps first, and the lookups then work from memory. Both sides take their keys from
 * ClaveGrupo or the same row fields.
 */
#include "inventory/reports/grupos_stock.h"

#include "core/basedatos.h"
#include "core/sesion.h"

namespace provexa::inventario {

namespace {

// The catalogue of each group: its table, its key columns (the parents' before its own, as the
// name of a level is found by its key under its parents) and its name column.
struct CatalogoGrupo {
    const char* tabla;
    const char* claves;
    const char* nombre;
    // Null for level 1, whose text Texto builds from the company's own name for that level.
    const char* noExiste;
};
// In Grupo order, since Lee and Texto index it by group.
constexpr CatalogoGrupo kCatalogos[kGrupos] = {
    {"GEN_AgrupadorProducto", "AGP_Clave", "AGP_Descripcion", "** No Existe Agrupador ** "},
    {"GEN_TipoProducto", "TIP_Clave", "TIP_Descripcion", "** No Existe Género ** "},
    {"GEN_Proveedor", "PRO_Clave", "PRO_Nombre", "** No Existe Proveedor ** "},
    {"GEN_Linea", "LIN_Clave", "LIN_Descripcion", nullptr},
    {"GEN_SubLinea", "LIN_Clave, SLI_Clave", "SLI_Descripcion", "** No Existe SubLinea ** "},
    {"GEN_SubSubLinea", "LIN_Clave, SLI_Clave, SSL_Clave", "SSL_Descripcion", "** No Existe SubsubLinea ** "},
    {"GEN_SubSubSubLinea", "LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave", "SSS_Descripcion",
     "** No Existe SubsubsubLinea ** "},
};

// The keys in force before the first row. A first row whose key equals its start value makes no
// break: grouper 0 opens no heading, while supplier 0 does, as its start is 999999.
constexpr int kInicio[kGrupos] = {0, 0, 999999, 9999, 0, 0, 0};

// The key of a row's group under its parents, as the catalogue rows are kept.
QString LlaveNombre(const FilaExistencia& f, int grupo)
{
    switch (grupo) {
    case GNivel2: return QStringLiteral("%1|%2").arg(f.linea).arg(f.sublinea);
    case GNivel3: return QStringLiteral("%1|%2|%3").arg(f.linea).arg(f.sublinea).arg(f.subsublinea);
    case GNivel4:
        return QStringLiteral("%1|%2|%3|%4").arg(f.linea).arg(f.sublinea).arg(f.subsublinea).arg(f.subsubsublinea);
    default: return QString::number(ClaveGrupo(f, grupo));
    }
}

}  // namespace

int ClaveGrupo(const FilaExistencia& f, int grupo)
{
    switch (grupo) {
    case GAgrupador: return f.agrupador;
    case GGenero: return f.genero;
    case GProveedor: return f.proveedor;
    case GNivel1: return f.linea;
    case GNivel2: return f.sublinea;
    case GNivel3: return f.subsublinea;
    case GNivel4: return f.subsubsublinea;
    default: return 0;
    }
}

CortesGrupo::CortesGrupo(int modo, const std::array<bool, 4>& nivelesEnUso) : modo_(modo), usados_(nivelesEnUso)
{
    usados_[0] = true;  // level 1 always takes part
    for (int g = 0; g < kGrupos; ++g) actual_[size_t(g)] = kInicio[g];
}

CortesGrupo::Cambio CortesGrupo::Evalua(const FilaExistencia& f)
{
    Cambio c;
    if (modo_ >= PorAgrupador && modo_ <= PorProveedor) {
        // Relies on modes 1 to 3 and the first three groups being declared in the same order.
        const int g = modo_ - PorAgrupador;
        if (ClaveGrupo(f, g) != actual_[size_t(g)]) {
            // The first row reports a close too, although no group was open before it, unless Toma
            // gave the group its key beforehand.
            c.cierres = {g};
            c.aperturas = {g};
            Toma(g, f);
        }
        return c;
    }
    // Grouping by product or by location makes no breaks here.
    if (modo_ < PorNivel1 || modo_ > PorNivel4) return c;
    // corte is the outermost level whose key changed and ultimo the innermost in use; levels not
    // in use are passed over.
    int corte = -1, ultimo = 0;
    for (int n = 0; n < 4; ++n) {
        if (!usados_[size_t(n)]) continue;
        ultimo = n;
        if (corte < 0 && ClaveGrupo(f, GNivel1 + n) != actual_[size_t(GNivel1 + n)]) corte = n;
    }
    if (corte < 0) return c;
    // Everything from the changed level inward closes, even a level whose key stayed the same,
    // because its parent is now another. With levels 1 to 3 in use and level 2 changed, 3 and 2
    // close, then 2 and 3 open.
    for (int n = ultimo; n >= corte; --n)
        if (usados_[size_t(n)]) c.cierres.push_back(GNivel1 + n);
    for (int n = corte; n <= ultimo; ++n)
        if (usados_[size_t(n)]) {
            c.aperturas.push_back(GNivel1 + n);
            Toma(GNivel1 + n, f);
        }
    return c;
}

std::vector<int> CortesGrupo::Finales() const
{
    // The answer depends only on the mode and the levels in use, so it is the same when no row was
    // read.
    if (modo_ >= PorAgrupador && modo_ <= PorProveedor) return {modo_ - PorAgrupador};
    std::vector<int> r;
    if (modo_ >= PorNivel1 && modo_ <= PorNivel4)
        for (int n = 3; n >= 0; --n)
            if (usados_[size_t(n)]) r.push_back(GNivel1 + n);
    return r;
}

bool NombresGrupo::Lee(const ConexionRef& con, int modo, bool almacenes)
{
    std::vector<int> grupos;
    if (modo >= PorAgrupador && modo <= PorProveedor) grupos = {modo - PorAgrupador};
    // Any level mode reads all four catalogues, because the breaks run over the levels in use and
    // not just the one chosen.
    if (modo >= PorNivel1 && modo <= PorNivel4) grupos = {GNivel1, GNivel2, GNivel3, GNivel4};
    for (int g : grupos) {
        const CatalogoGrupo& c = kCatalogos[g];
        const QString claves = QString::fromLatin1(c.claves);
        // The commas give the number of key columns, and the name follows them: "LIN_Clave,
        // SLI_Clave" makes n 2, with the keys in fields 0 and 1 and the name in field 2.
        const int n = int(claves.count(QLatin1Char(','))) + 1;
        const RecordsetRef rs = LeeConReintento(
            con, QStringLiteral("SELECT %1, %2 FROM %3").arg(claves, QString::fromLatin1(c.nombre), QString::fromLatin1(c.tabla)));
        // After a failure the maps keep what was read so far, so the result has to be checked
        // before the names are used.
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList llave;
            for (int i = 0; i < n; ++i) llave << QString::number(rs->Campo(i).toInt());
            nombres_[size_t(g)].insert(llave.join(QLatin1Char('|')), NuloATexto(rs->Campo(n)));
        }
    }
    if (almacenes) {
        const RecordsetRef rs = LeeConReintento(con, QStringLiteral("SELECT ALM_Clave, ALM_Nombre FROM INV_Almacen"));
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext()) almacenes_.insert(rs->Campo(0).toInt(), NuloATexto(rs->Campo(1)));
    }
    return true;
}

std::optional<QString> NombresGrupo::Nombre(int grupo, const FilaExistencia& f) const
{
    const auto& mapa = nombres_[size_t(grupo)];
    const auto it = mapa.constFind(LlaveNombre(f, grupo));
    // Also the result for a catalogue that the mode did not read. A catalogue row with an empty
    // name still counts as found.
    if (it == mapa.constEnd()) return std::nullopt;
    return *it;
}

QString NombresGrupo::Texto(int grupo, const FilaExistencia& f) const
{
    if (const auto n = Nombre(grupo, f)) return *n;
    // The stored texts carry accents, hence the UTF-8 conversion. A missing genre 7 prints "** No
    // Existe Género ** 7"; a missing sublevel shows only its own key, without its parents.
    const QString noExiste = grupo == GNivel1 ? QStringLiteral("** No Existe ") + gNomLinea.trimmed() + QStringLiteral(" ** ")
                                              : QString::fromUtf8(kCatalogos[grupo].noExiste);
    return noExiste + QString::number(ClaveGrupo(f, grupo));
}

std::optional<QString> NombresGrupo::Almacen(int clave) const
{
    const auto it = almacenes_.constFind(clave);
    if (it == almacenes_.constEnd()) return std::nullopt;
    return *it;
}

}  // namespace provexa::inventario
