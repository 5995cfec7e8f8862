/*
 * Turns the selection block shared by the stock reports into bound SQL conditions, group and order
 * columns, and applies the rules of its fields. Fixed tables hold what differs between forms and
 * fields, and the enums of the header index them. The condition builders take the block by
 * reference and write the normalised lists back into it, so they change what they read.
 * RevisaAlmacenes may replace the warehouse field, so it has to run before a warehouse condition
 * is built from that field.
 */
#include "inventory/reports/filtro_stock.h"

#include "catalogs/impresion_productos.h"
#include "core/consultas_empresa.h"
#include "core/sesion.h"
#include "core/textos_fecha.h"
#include "core/valores.h"

namespace provexa::inventario {

namespace {

// Indexed by FormaStock, so the rows must keep the order of that enum; a form added there needs
// its row at the same position.
constexpr CopiaFiltro kCopias[] = {
    // Existences at a date.
    {.anioMes = true, .etiquetaFecha = true, .marcasExistencia = true, .ayudaCodigo = true, .validaAlmacen = true,
     .marcaInicial = PorProducto, .alfabeticoInicial = true, .conExistenciaInicial = true, .productoEnExistencias = true},
    // Reorder points.
    {.anioMes = true, .etiquetaFecha = false, .marcasExistencia = false, .ayudaCodigo = false, .validaAlmacen = false,
     .marcaInicial = PorProducto, .alfabeticoInicial = false, .conExistenciaInicial = false,
     .productoEnExistencias = false},
    // Physical count sheet.
    {.anioMes = false, .etiquetaFecha = false, .marcasExistencia = true, .ayudaCodigo = false, .validaAlmacen = false,
     .marcaInicial = PorNivel2, .alfabeticoInicial = true, .conExistenciaInicial = true, .productoEnExistencias = true},
    // Kardex.
    {.anioMes = false, .etiquetaFecha = false, .marcasExistencia = false, .ayudaCodigo = false, .validaAlmacen = true,
     .marcaInicial = PorProducto, .alfabeticoInicial = true, .conExistenciaInicial = false,
     .productoEnExistencias = false},
    // Movements summary.
    {.anioMes = false, .etiquetaFecha = false, .marcasExistencia = true, .ayudaCodigo = false, .validaAlmacen = false,
     .marcaInicial = PorProducto, .alfabeticoInicial = true, .conExistenciaInicial = false,
     .productoEnExistencias = false},
};

// The column of each list and whether its values are texts.
struct ColumnaLista {
    const char* columna;
    bool texto;
};
// In CampoLista order, because CondicionListas uses one index for the typed list and its column.
// The PV column is valid only in a statement, or a subquery, that brings in the supplier relation.
constexpr ColumnaLista kColumnasLista[kCamposLista] = {
    {"P.PRD_Codigo", true},   {"P.TIP_Clave", false},     {"P.LIN_Clave", false},
    {"P.AGP_Clave", false},   {"P.SLI_Clave", false},     {"P.SSL_Clave", false},
    {"P.SSS_Clave", false},   {"P.PRD_Ubicacion", true},  {"PV.PRO_Clave", false},
};

// Indexed by ModoGrupo. Each non-empty entry ends in a comma and a space so that the order columns
// can follow it directly. The level modes put the parent keys first, which keeps equal sublevel
// keys of different lines apart.
constexpr const char* kColumnasGrupo[kModosGrupo] = {
    "",
    "P.AGP_Clave, ",
    "P.TIP_Clave, ",
    "PRO_Clave, ",
    "P.LIN_Clave, ",
    "P.LIN_Clave, P.SLI_Clave, ",
    "P.LIN_Clave, P.SLI_Clave, P.SSL_Clave, ",
    "P.LIN_Clave, P.SLI_Clave, P.SSL_Clave, P.SSS_Clave, ",
    "COALESCE(P.PRD_Ubicacion, ''), ",
};

// The bounds of each item of a normalised number list ("1,3,5-12").
std::vector<std::pair<int, int>> Intervalos(const QString& lista)
{
    // Reversed ranges are put in order and a single number becomes a range of itself: "3,12-5"
    // gives (3,3) and (5,12). An empty list gives no pairs.
    std::vector<std::pair<int, int>> r;
    for (const QString& item : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype guion = item.indexOf(QLatin1Char('-'));
        const int a = int(Val(guion < 0 ? item : item.left(guion)));
        const int b = guion < 0 ? a : int(Val(item.mid(guion + 1)));
        r.emplace_back(std::min(a, b), std::max(a, b));
    }
    return r;
}

}  // namespace

const CopiaFiltro& Copia(FormaStock forma) { return kCopias[int(forma)]; }

FiltroStock FiltroInicial(FormaStock forma)
{
    const CopiaFiltro& c = Copia(forma);
    FiltroStock f;
    f.forma = forma;
    // One mark is ticked at the start, so ModoGrupoDe returns the form's initial mode until the
    // user changes the marks.
    f.marcas[size_t(c.marcaInicial)] = true;
    f.alfabetico = c.alfabeticoInicial;
    f.existencia = {c.conExistenciaInicial, false, false};
    return f;
}

int ModoGrupoDe(const FiltroStock& f)
{
    // Later marks overwrite earlier ones: with marks 1 and 4 ticked the mode is 4.
    int modo = PorProducto;
    for (int i = 0; i < kModosGrupo; ++i)
        if (f.marcas[size_t(i)]) modo = i;
    return modo;
}

CondicionSQL CondicionListas(FiltroStock& f)
{
    CondicionSQL where;
    for (int i = 0; i < kCamposLista; ++i) {
        QString& lista = f.listas[size_t(i)];
        // A blank list adds no condition and keeps its text as it is.
        if (lista.trimmed().isEmpty()) continue;
        QString columna = QString::fromLatin1(kColumnasLista[i].columna);
        QString valores = lista;
        if (i == Producto) {
            // Codes are compared as stored: upper case, in the segments of the company's mask.
            valores = catalogos::FormateaListaCodigos(lista);
            if (Copia(f.forma).productoEnExistencias) columna = QStringLiteral("E.PRD_Codigo");
        }
        // The reference points into the filter, so this assignment is what puts the normalised
        // list back in the block.
        lista = CondicionLista(where, columna, valores, kColumnasLista[i].texto);
    }
    return where;
}

CondicionSQL CondicionListasUnaVez(FiltroStock& f, bool proveedorUnido)
{
    // The supplier list is taken out while the other lists are built, so that CondicionListas
    // skips it, and is put back before the first return.
    const QString proveedores = f.listas[Proveedor];
    f.listas[Proveedor].clear();
    CondicionSQL where = CondicionListas(f);
    f.listas[Proveedor] = proveedores;
    if (proveedores.trimmed().isEmpty()) return where;
    CondicionSQL pv;
    f.listas[Proveedor] = CondicionLista(pv, QStringLiteral("PV.PRO_Clave"), proveedores, false);
    // A list that yields no condition must stop here, or the EXISTS below would end in a dangling
    // AND.
    if (pv.Vacia()) return where;
    // A join would repeat a product once for each matching supplier: with suppliers 2, 5 and 8
    // listed and all three selling it, three rows. The EXISTS yields it once. Only the text is
    // wrapped; the bound values stay with the condition.
    if (!proveedorUnido)
        pv.texto = QStringLiteral("EXISTS (SELECT 1 FROM INV_ProveedorProducto PV WHERE PV.PRD_Codigo = P.PRD_Codigo AND ") +
                   pv.texto + QLatin1Char(')');
    return where.Y(pv);
}

CondicionSQL CondicionAlmacenes(FiltroStock& f, int empresa)
{
    CondicionSQL where(QStringLiteral("EMP_Clave = ?"), {empresa});
    if (!f.almacen.trimmed().isEmpty()) f.almacen = CondicionLista(where, QStringLiteral("ALM_Clave"), f.almacen, false);
    return where;
}

CondicionSQL CondicionAlmacenesKardex(FiltroStock& f, int empresa)
{
    CondicionSQL where(QStringLiteral("EMP_Clave = ?"), {empresa});
    if (f.almacen.trimmed().isEmpty()) return where;
    // Built apart from the company condition because the field is normalised in either case, while
    // the condition is chained only when the field's number is not 0.
    CondicionSQL almacenes;
    f.almacen = CondicionLista(almacenes, QStringLiteral("ALM_Clave"), f.almacen, false);
    if (int(Val(f.almacen)) != 0) where.Y(almacenes);
    return where;
}

CondicionSQL CondicionExistencia(const std::array<bool, 3>& clases)
{
    static const char* const kPiezas[3] = {"COALESCE(E.Existencia, 0) > 0", "COALESCE(E.Existencia, 0) = 0",
                                           "COALESCE(E.Existencia, 0) < 0"};
    QStringList piezas;
    for (int i = 0; i < 3; ++i)
        if (clases[size_t(i)]) piezas << QString::fromLatin1(kPiezas[i]);
    if (piezas.isEmpty()) return {};
    // The parentheses keep the OR together when other conditions are chained with AND. The first
    // and third classes ticked give existence > 0 OR existence < 0, which leaves out the products
    // at zero.
    return CondicionSQL(QLatin1Char('(') + piezas.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
}

QString ColumnasGrupo(int modo)
{
    // A mode out of range gives no group columns, the same as grouping by product.
    return modo >= 0 && modo < kModosGrupo ? QString::fromLatin1(kColumnasGrupo[modo]) : QString();
}

QString ColumnasOrden(bool alfabetico)
{
    // The code after the description gives products with equal descriptions a fixed order.
    return alfabetico ? QStringLiteral("P.PRD_Descripcion, P.PRD_Codigo") : QStringLiteral("P.PRD_Codigo");
}

bool UneProveedor(const FiltroStock& f)
{
    return ModoGrupoDe(f) == PorProveedor || !f.listas[Proveedor].trimmed().isEmpty();
}

bool RevisaAlmacenes(FiltroStock& f)
{
    // A user warehouse of 0 means the user is bound to none, so the list is accepted unchanged.
    if (!Copia(f.forma).validaAlmacen || gAlmacenUsuario == 0) return true;
    const auto intervalos = Intervalos(f.almacen);
    // Starts true so that an empty field, which has no intervals, is treated like a 0.
    bool todosCero = true;
    for (const auto& [a, b] : intervalos) todosCero = todosCero && a == 0 && b == 0;
    if (todosCero) {
        // An empty field or 0 stands for every warehouse the user may see: his own.
        f.almacen = QString::number(gAlmacenUsuario);
        return true;
    }
    for (const auto& [a, b] : intervalos) {
        if (a == 0 && b == 0) continue;
        // A range reaches another warehouse unless both its ends are the user's.
        if (!ValidaAlmacenUsuario(a != gAlmacenUsuario ? a : b)) return false;
    }
    return true;
}

std::optional<QDate> FechaDeMes(const QString& mes, const QString& anio, const QDate& hoy)
{
    if (mes.trimmed().isEmpty()) return QDate();
    const int m = int(Val(mes));
    if (m == hoy.month()) return std::nullopt;
    const int a = int(Val(anio));
    // Month 2 gives 29/02/2024 with year 2024 and 28/02/2023 with year 2023.
    return QDate(a, m, DiasDelMes(m, a));
}

Tecleo TecleoProducto(const QString& texto, int tecla)
{
    // The first key typed into an empty field passes as it is.
    if (texto.trimmed().isEmpty()) return {tecla, texto};
    // Only unaccented letters count; an accented one is swallowed further down unless the field is
    // empty.
    const bool letra = (tecla >= 'a' && tecla <= 'z') || (tecla >= 'A' && tecla <= 'Z');
    // 8 is Backspace and 27 is Escape; they must pass or the field could not be corrected or left
    // with them.
    if ((tecla >= '0' && tecla <= '9') || letra || tecla == 8 || tecla == 27 || tecla == ' ') return {tecla, texto};
    if (tecla != ',' && tecla != '-' && tecla != 13) return {0, texto};
    const QChar separador = tecla == 13 ? QLatin1Char('\r') : QChar(tecla);
    // The separator goes in with the text because the rebuilt list already includes it; letting
    // the key through as well would write it twice.
    const QString nuevo = catalogos::ReconstruyeLista(texto, separador, catalogos::FormatoCodigoProducto);
    // After Enter the key goes on (the field is left as usual); a separator is already written.
    return {tecla == 13 ? tecla : 0, nuevo};
}

std::array<bool, 4> NivelesHabilitados(const std::array<QString, 4>& textos, const std::array<bool, 4>& enUso)
{
    std::array<bool, 4> r{};
    bool lista = false;
    for (size_t i = 0; i < 4; ++i) {
        // Set before this level's own text is examined, so the field holding the list stays
        // enabled and only those below it close. With all levels in use, "3", "1,2", "", "" gives
        // true, true, false, false.
        r[i] = enUso[i] && (i == 0 || !lista);
        if (textos[i].contains(QLatin1Char(',')) || textos[i].contains(QLatin1Char('-'))) lista = true;
    }
    return r;
}

}  // namespace provexa::inventario
