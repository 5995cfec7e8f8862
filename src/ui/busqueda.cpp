/*
 * Builds the count, list and page statements of the catalogue and product searches, and runs them.
 * A catalogue description whose names or fixed texts fail the checks comes back holding only an
 * error, and the two running functions then return without using the connection. Values are
 * appended in the order their placeholders appear in the WHERE text, and the page query adds its
 * limit and offset after them. Any new condition must keep that order.
 */
#include "ui/busqueda.h"

#include <QRegularExpression>

#include "core/condiciones.h"
#include "platform/sql/dialecto.h"

namespace provexa::ui {
namespace {

const QString kEscape = QStringLiteral(" ESCAPE '!'");
const QString kLimitePaginaBusqueda = QStringLiteral(" LIMIT ? OFFSET ?");

// A FROM text written by the calling form: a plain (qualified) name, or joins or a
// parenthesised sub-select. One statement only.
bool EsFuenteValida(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char(';'))) return false;
    if (EsNombreCalificado(t)) return true;
    // Text that is not a plain name needs a blank, as joins have, or an opening parenthesis; a
    // single word that failed the name check is refused.
    return t.contains(QLatin1Char(' ')) || t.startsWith(QLatin1Char('('));
}

bool EsOrdenValido(const QString& texto)
{
    static const QRegularExpression dir(QStringLiteral("^(ASC|DESC)$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& parte : texto.split(QLatin1Char(','))) {
        // simplified() folds runs of blanks, so "Nombre   desc" gives exactly two pieces. An empty
        // part, as after a trailing comma, gives one empty piece, which the name check refuses.
        const QStringList p = parte.simplified().split(QLatin1Char(' '));
        if (p.size() > 2 || !EsNombreCalificado(p[0])) return false;
        if (p.size() == 2 && !dir.match(p[1]).hasMatch()) return false;
    }
    return true;
}

SentenciasBusqueda Rechazo(const QString& que, const QString& valor)
{
    SentenciasBusqueda s;
    s.error = QStringLiteral("Búsqueda mal definida: %1 \"%2\"").arg(que, valor);
    return s;
}

}  // namespace

QStringList PalabrasBusqueda(const QString& texto)
{
    return texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString PatronContiene(const QString& texto)
{
    QString p;
    p.reserve(texto.size() + 4);
    p += QLatin1Char('%');
    for (const QChar c : texto) {
        // The escape character must escape itself too: "50%_a" becomes "%50!%!_a%".
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!')) p += QLatin1Char('!');
        p += c;
    }
    p += QLatin1Char('%');
    return p;
}

bool EsNombreCalificado(const QString& texto)
{
    if (texto.isEmpty()) return false;
    for (const QString& parte : texto.split(QLatin1Char('.')))
        if (!sql::EsIdentificador(parte)) return false;
    return true;
}

SentenciasBusqueda ArmaBusqueda(const BusquedaCatalogo& b, const QString& texto)
{
    if (!EsFuenteValida(b.DabaseName)) return Rechazo(QStringLiteral("tabla"), b.DabaseName);
    QString clave = b.FldCve.trimmed();
    if (!EsNombreCalificado(clave)) {
        // A key that is no plain name may still be a substring expression; the text ClaveSubcadena
        // returns replaces it in all the statements, and an empty one means refusal.
        clave = ClaveSubcadena(clave);
        if (clave.isEmpty()) return Rechazo(QStringLiteral("clave"), b.FldCve);
    }
    const QString nombre = b.FldName.trimmed();
    if (!EsNombreCalificado(nombre)) return Rechazo(QStringLiteral("descripción"), b.FldName);
    const QString nombre1 = b.FldName1.trimmed();
    if (!nombre1.isEmpty() && !EsNombreCalificado(nombre1))
        return Rechazo(QStringLiteral("descripción"), b.FldName1);
    if (b.FldSQlstr.contains(QLatin1Char(';'))) return Rechazo(QStringLiteral("unión"), b.FldSQlstr);
    if (b.FldFiltro.contains(QLatin1Char(';'))) return Rechazo(QStringLiteral("filtro"), b.FldFiltro);
    const QString orden = b.OrderBy.trimmed().isEmpty() ? nombre : b.OrderBy.trimmed();
    if (!EsOrdenValido(orden)) return Rechazo(QStringLiteral("orden"), b.OrderBy);

    SentenciasBusqueda s;
    // The key is never 0. The zero is written as an untyped literal, which both engines read
    // in the key column's own type, so text and numeric keys are tested alike.
    QString condicion = clave + QStringLiteral(" <> '0'");

    const QString padres[] = {b.FldSCve, b.FldSSCve, b.FldSSSCve};
    const QVariant valores[] = {b.FldSVal, b.FldSSVal, b.FldSSSVal};
    int cuantos = 0;
    // The deepest parent asked for must be named, or no parent condition is added at all: FldFind
    // 3 with an empty FldSSCve drops FldSCve as well. FldFind 3 with both named gives two
    // conditions.
    if (b.FldFind >= 2 && b.FldFind <= 4 && !padres[b.FldFind - 2].isEmpty()) cuantos = b.FldFind - 1;
    for (int i = 0; i < cuantos; ++i) {
        // An empty upper parent under a named deeper one is refused here rather than skipped.
        if (!EsNombreCalificado(padres[i])) return Rechazo(QStringLiteral("clave superior"), padres[i]);
        condicion += QStringLiteral(" AND ") + padres[i] + QStringLiteral(" = ?");
        s.valores << valores[i];
    }

    if (!b.FldFiltro.trimmed().isEmpty()) {
        // The parentheses keep an OR inside the filter from bypassing the key and parent
        // conditions.
        condicion += QStringLiteral(" AND (") + b.FldFiltro + QLatin1Char(')');
        s.valores << b.FldFiltroValores;
    }

    const QString columna = nombre1.isEmpty() ? nombre : nombre1;
    // Each word adds its own LIKE, so "juan perez" finds rows holding both words in either order.
    // Blank text adds none and leaves the other conditions alone.
    for (const QString& palabra : PalabrasBusqueda(texto.trimmed())) {
        condicion += QStringLiteral(" and ") + columna + QStringLiteral(" LIKE ?") + kEscape;
        s.valores << PatronContiene(palabra);
    }
    // The column is named outright, so FldAgrupa needs a FROM text that supplies it.
    if (b.FldAgrupa) condicion += QStringLiteral(" AND CLI_Esagrupador = 1");

    // FldSQlstr is appended with no separator, so after a plain table name it must bring its own
    // leading blank.
    const QString desde = QLatin1Char(' ') + b.DabaseName.trimmed() + b.FldSQlstr + QStringLiteral(" WHERE ") + condicion;
    // count() skips null keys, but the comparison with '0' has already excluded them, so the count
    // still equals the rows listed.
    s.conteo = QStringLiteral("SELECT count(") + clave + QStringLiteral(") AS NoRegistros FROM") + desde;
    QString columnas;
    // In each form the key is column 0 and the description column 1; a third column exists only
    // with FldName1.
    if (!nombre1.isEmpty())
        columnas = clave + QStringLiteral(", ") + nombre + QStringLiteral(", ") + nombre1;
    else if (b.BDConta == 1)
        columnas = clave + QStringLiteral(", ") + nombre;
    else  // the key comes back without blanks around it, whatever its type
        columnas = QStringLiteral("TRIM(CAST(") + clave + QStringLiteral(" AS VARCHAR(100))), ") + nombre;
    s.filas = QStringLiteral("select ") + columnas + QStringLiteral(" from") + desde + QStringLiteral(" ORDER BY ") + orden;
    s.pagina = s.filas + QStringLiteral(", ") + clave + kLimitePaginaBusqueda;
    return s;
}

bool EsNumerico(const QString& texto)
{
    // "1,250.5", "-3." and ".5" match, while "1e3" and a lone sign do not. Commas are not held to
    // groups of three, so "1,2" matches too.
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d[\\d,]*(\\.\\d*)?|\\.\\d+)\\s*$"));
    return re.match(texto).hasMatch();
}

SentenciasBusqueda ArmaBusquedaProducto(const QString& texto)
{
    SentenciasBusqueda s;
    QString condicion = QStringLiteral(" WHERE PRD_UnidadCompra = UNI_Clave ");
    if (texto.trimmed().isEmpty()) {
    } else if (EsNumerico(texto)) {
        condicion += QStringLiteral("AND PRD_Codigo = ?");
        s.valores << texto;
    } else {
        condicion += QStringLiteral("AND PRD_Descripcion LIKE ?") + kEscape;
        // The text is one pattern here, not split into words: "tubo pvc" does not find "tubo de
        // pvc".
        s.valores << PatronContiene(texto);
    }
    // The count reads the same rows as the list: a product whose purchase unit is missing is
    // neither listed nor counted.
    s.conteo = QStringLiteral("SELECT count(PRD_Codigo) AS NoRegistros FROM GEN_Producto, GEN_Unidad") + condicion;
    s.filas = QStringLiteral("SELECT  PRD_Codigo, PRD_Descripcion, UNI_Descripcion FROM GEN_Producto, GEN_Unidad") + condicion;
    // The list has no order of its own; its pages follow the product code, the table's key.
    s.pagina = s.filas + QStringLiteral(" ORDER BY PRD_Codigo") + kLimitePaginaBusqueda;
    return s;
}

ResultadoBusqueda EjecutaBusqueda(const sql::ConexionRef& con, const SentenciasBusqueda& s)
{
    ResultadoBusqueda r;
    if (!con || !s.Valida()) return r;
    auto conteo = con->Ejecuta(s.conteo, s.valores);
    if (!conteo) return r;
    r.cantidad = conteo->EOF_() ? 0 : conteo->Campo(QStringLiteral("NoRegistros")).toLongLong();
    // The count is closed before the page is asked for. If the page then fails, cantidad already
    // holds the count while ok stays false, so callers must test ok first.
    sql::CierraRecordset(conteo);
    r.filas = EjecutaPaginaBusqueda(con, s, 0);
    if (!r.filas) return r;
    r.ok = true;
    return r;
}

sql::RecordsetRef EjecutaPaginaBusqueda(const sql::ConexionRef& con, const SentenciasBusqueda& s, int desde, int cuantas)
{
    if (!con || !s.Valida()) return nullptr;
    // The limit goes before the offset, as in kLimitePaginaBusqueda. desde counts rows, not pages:
    // the third page of 200 starts at 400.
    return con->Ejecuta(s.pagina, s.valores + QVariantList{cuantas, desde});
}

}  // namespace provexa::ui
