/*
 * Prints the product catalogue in one pass over a single joined query. ImprimeCatalogoProductos
 * turns the filter's lists into bound conditions, puts the group column first in the sort when
 * grouping is asked for, and hands the rows to Listado, which starts a new group wherever the
 * group value changes. Listado leaves its counts in the result, and the closing total is printed
 * from them. kCriterio, indexed by CriterioProducto, ties a criterion's filter column, group
 * column and label together. Output goes through the shared gImpresora; level names and code masks
 * are read from globals while the listing is built.
 */
#include "catalogs/impresion_productos.h"

#include <QSet>
#include <QTime>
#include <vector>

#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"

namespace provexa::catalogos {
namespace {

const QString kSinRegistrosProductos = QStringLiteral("Aviso: No se encontraron registros por mostrar");
const QString kTituloVentana = QStringLiteral("Catálogo de Productos");
const QString kCancelado = QStringLiteral("** IMPRESION CANCELADA POR EL USUARIO **");
const QString S = QString(10, QLatin1Char(' '));

// How each criterion filters and groups: the condition column, whether its values are texts,
// the column that groups by it and the label of its group headings (a level's label is its
// name and a blank).
struct Criterio {
    // Qualified with the table alias because joined tables repeat key names: LIN_Clave, for one,
    // exists in the product and in the line table.
    const char* columna;
    bool citado;
    // Used qualified in ORDER BY and, through ColumnaFila, unqualified to find the column in the
    // rows, so it must also appear in the column list of kSelect.
    const char* grupo;
    // Null for the four levels, whose names are only known at run time; EtiquetaGrupo builds their
    // label then.
    const char* etiqueta;
};
// The product type is a number in the data model: its keys are compared as numbers, so that a
// range such as 2-10 means the types 2 to 10.
constexpr Criterio kCriterio[kCriterios] = {
    {"PRP.PRO_Clave", false, "PRO.PRO_Nombre", "Proveedor: "},
    {"CLI.PRD_Ubicacion", true, "CLI.PRD_Ubicacion", "Ubicacion: "},
    {"CLI.AGP_Clave", false, "ZON.AGP_Descripcion", "Agrupador De Productos: "},
    {"CLI.LIN_Clave", false, "RUT.LIN_Descripcion", nullptr},
    {"CLI.SLI_Clave", false, "VEN.SLI_Descripcion", nullptr},
    {"CLI.SSL_Clave", false, "COB.SSL_Descripcion", nullptr},
    {"CLI.SSS_Clave", false, "TIL.SSS_Descripcion", nullptr},
    {"CLI.TIP_Clave", false, "AGC.TIP_Descripcion", "Tipo De Productos: "},
};

// Any number outside 1 to 3 gives the name of the fourth level, so callers must pass 1 to 4.
QString NombreNivelProducto(int nivel)
{
    switch (nivel) {
    case 1: return gNomLinea.trimmed();
    case 2: return gNomSLinea.trimmed();
    case 3: return gNomSSLinea.trimmed();
    default: return gNomSSSLinea.trimmed();
    }
}

// For a level, the criterion is turned into a level number: kCritNivel1 is 3, so criterion 3 gives
// level 1 and criterion 6 gives level 4. A criterion with a null label must therefore be one of
// the levels.
QString EtiquetaGrupo(int criterio)
{
    if (kCriterio[criterio].etiqueta) return QString::fromUtf8(kCriterio[criterio].etiqueta);
    return NombreNivelProducto(criterio - kCritNivel1 + 1) + QLatin1Char(' ');
}


// Builds a line template: the 10-blank margin, then text fields of the given widths with one blank
// between them. {90, 14, 14, 20, 32} makes 170 characters of fields and 4 blanks, 174 in all after
// the margin, the length of the rule drawn under the column headings.
QString Plantilla(std::initializer_list<int> anchos)
{
    QStringList campos;
    for (int a : anchos) campos << impresion::CampoTexto(a);
    return S + campos.join(QLatin1Char(' '));
}

// Pads to k characters: k minus the length of x blanks, never fewer than none.
QString Rellena(const QString& x, int k) { return x + Blancos(k - int(x.size())); }

// The width of the code column: the length of the company's code format, at least 11.
int AnchoCodigo() { return std::max(11, int(Parametros().EMP_SegmentoProducto.size())); }

// The left joins keep products that have no supplier, unit, level or grouper. The join to the
// supplier links is the one that repeats a product, once per link. Each lower level is matched
// together with all its parent keys, so equal sublevel numbers under two lines are not mixed up.
// UNI is joined on the purchase unit, so UNI_Descripcion describes that unit and not the sales
// unit.
const char* const kSelect =
    "SELECT CLI.PRD_Codigo, CLI.PRD_Descripcion, CLI.PRD_UnidadVenta, CLI.PRD_FechaAlta, "
    "CLI.PRD_CodigoProveedor, CLI.PRD_Ubicacion, CLI.PRD_TipoCosteo, CLI.PRD_Factor, CLI.PRD_Maximo, "
    "CLI.PRD_Minimo, RUT.LIN_Descripcion, UNI.UNI_Descripcion, VEN.SLI_Descripcion, COB.SSL_Descripcion, "
    "TIL.SSS_Descripcion, ZON.AGP_Descripcion, AGC.TIP_Descripcion, PRO.PRO_Nombre, PRP.PRO_Clave "
    "FROM GEN_Producto CLI "
    "LEFT JOIN INV_ProveedorProducto PRP ON PRP.PRD_Codigo = CLI.PRD_Codigo "
    "LEFT JOIN GEN_Proveedor PRO ON PRO.PRO_Clave = PRP.PRO_Clave "
    "LEFT JOIN GEN_Linea RUT ON RUT.LIN_Clave = CLI.LIN_Clave "
    "LEFT JOIN GEN_Unidad UNI ON UNI.UNI_Clave = CLI.PRD_UnidadCompra "
    "LEFT JOIN GEN_SubLinea VEN ON VEN.LIN_Clave = CLI.LIN_Clave AND VEN.SLI_Clave = CLI.SLI_Clave "
    "LEFT JOIN GEN_SubSubLinea COB ON COB.LIN_Clave = CLI.LIN_Clave AND COB.SLI_Clave = CLI.SLI_Clave "
    "AND COB.SSL_Clave = CLI.SSL_Clave "
    "LEFT JOIN GEN_SubSubSubLinea TIL ON TIL.LIN_Clave = CLI.LIN_Clave AND TIL.SLI_Clave = CLI.SLI_Clave "
    "AND TIL.SSL_Clave = CLI.SSL_Clave AND TIL.SSS_Clave = CLI.SSS_Clave "
    "LEFT JOIN GEN_AgrupadorProducto ZON ON ZON.AGP_Clave = CLI.AGP_Clave "
    "LEFT JOIN GEN_TipoProducto AGC ON AGC.TIP_Clave = CLI.TIP_Clave";

// The group value of a row: its text trimmed, or the criterion's "Sin ..." text when it is
// missing or empty.
QString ValorGrupo(const QVariant& v, int criterio)
{
    // The same text serves as heading and as break test in Imprime, so null and empty values
    // compare equal and stay in one group.
    const QString t = NuloATexto(v);
    return t.isEmpty() ? TextoSinCriterio(criterio) : t;
}

// The column name of a criterion's group column as the rows carry it ("PRO.PRO_Nombre" ->
// "PRO_Nombre").
QString ColumnaFila(const char* calificada)
{
    const QString c = QString::fromLatin1(calificada);
    // Without a dot indexOf gives -1, and mid(0) returns the whole name.
    return c.mid(c.indexOf(QLatin1Char('.')) + 1);
}

// Lives for one run and keeps only references, so the filter, the recordset and the result must
// outlive it.
class Listado {
public:
    Listado(const FiltroCatalogoProductos& f, const sql::Recordset& rs, ResultadoCatalogoProductos& res)
        : f_(f), rs_(rs), res_(res)
    {
    }

    // The outer loop starts a group and the inner one prints its rows while the group value stays
    // the same. Groups are found by comparing neighbouring rows, so the rows must arrive sorted by
    // the group column.
    void Imprime()
    {
        const auto& filas = rs_.Filas();
        // Must agree with the test that builds ORDER BY in ImprimeCatalogoProductos; otherwise
        // rows would be grouped without being sorted for it.
        const bool agrupa = f_.agrupar >= 0 && f_.agrupar < kCriterios;
        const int colGrupo = agrupa ? rs_.IndiceColumna(ColumnaFila(kCriterio[f_.agrupar].grupo)) : -1;
        const int colCodigo = rs_.IndiceColumna(QStringLiteral("PRD_Codigo"));
        // Kept across groups, because a product can appear in several. One product with two
        // suppliers, grouped by supplier, counts 1 in each group, 1 in the grand total and 2 in
        // lineas.
        QSet<QString> todos;
        size_t i = 0;
        while (i < filas.size()) {
            QString grupo;
            if (agrupa) {
                grupo = ValorGrupo(filas[i].value(colGrupo), f_.agrupar);
                gImpresora.ImprimeLinea(QStringLiteral(" "));
                gImpresora.ModoImpresion(11);
                gImpresora.ModoImpresion(1);
                gImpresora.ModoImpresion(8);
                gImpresora.ImprimeLinea(EtiquetaGrupo(f_.agrupar) + grupo);
                gImpresora.ImprimeLinea();
                gImpresora.ModoImpresion(12);
                gImpresora.ModoImpresion(2);
                gImpresora.ModoImpresion(9);
            }
            QSet<QString> delGrupo;
            // The first row of a group is printed before any comparison, so i advances at least
            // once per outer turn. Without grouping the body runs exactly once, which makes the
            // outer loop go row by row.
            do {
                Producto(filas[i]);
                const QString codigo = filas[i].value(colCodigo).toString();
                delGrupo.insert(codigo);
                todos.insert(codigo);
                ++res_.lineas;
                ++i;
            } while (agrupa && i < filas.size() && ValorGrupo(filas[i].value(colGrupo), f_.agrupar) == grupo);
            if (agrupa) {
                gImpresora.ImprimeLinea(S + QStringLiteral("TOTAL POR ") + grupo + QStringLiteral(": ") +
                                        QString::number(delGrupo.size()));
                gImpresora.ImprimeLinea(QStringLiteral(" "));
            }
            // Checked after the group total, so a group that was begun is finished with its count.
            // The break still reaches the assignment of res_.productos, which then holds what was
            // printed up to here.
            if (gImpresora.Cancelado()) {
                gImpresora.ImprimeLinea(S + kCancelado);
                res_.cancelado = true;
                break;
            }
        }
        res_.productos = int(todos.size());
    }

private:
    // Columns are found by name on each call, so the order of the columns in kSelect can change
    // freely.
    QString Texto(const QVariantList& fila, const char* columna) const
    {
        return NuloATexto(fila.value(rs_.IndiceColumna(QString::fromLatin1(columna))));
    }
    // A factor or a stock limit, a quantity of four decimals, written as the program writes numbers.
    QString Numero(const QVariantList& fila, const char* columna) const
    {
        return TextoNumero(LeeMoneda(fila.value(rs_.IndiceColumna(QString::fromLatin1(columna)))).ADoble());
    }

    void Producto(const QVariantList& fila)
    {
        // The templates do not depend on the row, so they are built once, on the first product.
        static const QString linea1 = Plantilla({90, 14, 14, 20, 32});
        static const QString linea2 = Plantilla({30, 32, 30, 32, 32});
        static const QString linea3 = Plantilla({30, 32, 30, 32});
        const QString codigo = Texto(fila, "PRD_Codigo");
        const QVariant alta = fila.value(rs_.IndiceColumna(QStringLiteral("PRD_FechaAlta")));
        gImpresora.ImprimeFormato(
            linea1, codigo + Blancos(std::max(1, AnchoCodigo() + 2 - int(codigo.size()))) + Texto(fila, "PRD_Descripcion"),
            f_.todos ? Texto(fila, "PRD_UnidadVenta") : Texto(fila, "UNI_Descripcion"),
            alta.isNull() ? QString() : FechaDiaMesAnio(NuloAFecha(alta)), Texto(fila, "PRD_CodigoProveedor"),
            Texto(fila, "PRO_Nombre"));
        if (!f_.todos) return;
        gImpresora.ImprimeFormato(linea2, QStringLiteral("Tipo Costeo : ") + Texto(fila, "PRD_TipoCosteo"),
                                  QStringLiteral("Factor : ") + Numero(fila, "PRD_Factor"),
                                  QStringLiteral("Unidad Compra : ") + Texto(fila, "UNI_Descripcion"),
                                  QStringLiteral("Minimo : ") + Numero(fila, "PRD_Minimo"),
                                  QStringLiteral("Maximo: ") + Numero(fila, "PRD_Maximo"));
        gImpresora.ImprimeFormato(linea3, NombreNivelProducto(1) + QStringLiteral(": ") + Texto(fila, "LIN_Descripcion"),
                                  NombreNivelProducto(2) + QStringLiteral(": ") + Texto(fila, "SLI_Descripcion"),
                                  NombreNivelProducto(3) + QStringLiteral(": ") + Texto(fila, "SSL_Descripcion"),
                                  NombreNivelProducto(4) + QStringLiteral(": ") + Texto(fila, "SSS_Descripcion"));
    }

    const FiltroCatalogoProductos& f_;
    const sql::Recordset& rs_;
    ResultadoCatalogoProductos& res_;
};

}  // namespace

QString TextoSinCriterio(int criterio)
{
    switch (criterio) {
    case kCritProveedor: return QStringLiteral("Sin proveedor");
    case kCritUbicacion: return QStringLiteral("Sin Ubicacion");
    case kCritAgrupador: return QStringLiteral("Sin Producto Agrupador");
    case kCritTipo: return QStringLiteral("Sin Tipo De Producto");
    // Reached by the four levels, with the same conversion to a level number as in EtiquetaGrupo.
    default: return QStringLiteral("Sin ") + NombreNivelProducto(criterio - kCritNivel1 + 1);
    }
}

QString TextoEncabezadoCriterio(int criterio, const QString& normalizada)
{
    if (normalizada.trimmed().isEmpty()) return QStringLiteral("TODOS");
    // Only a list that is exactly "0" is replaced by the text; "0,3" is shown as the list it is.
    if (normalizada == QLatin1String("0")) return TextoSinCriterio(criterio);
    // 25 characters leave at least one blank in the 26-character columns of LineasCriterios.
    return normalizada.left(25);
}

// Lays the texts out in three aligned columns. The first labels take 13 characters and their texts
// 26, the second labels 18 and their texts 33; with the margin, the second label starts after 49
// characters, its text after 67 and the third label after 100. Level 1 and level 2 go in the
// second column, level 3 and level 4 in the third. Texts longer than their column are not cut and
// push the rest to the right.
std::array<QString, 3> LineasCriterios(const std::array<QString, kCriterios>& t, int niveles)
{
    const QString& P = t[kCritProveedor];
    const QString& U = t[kCritUbicacion];
    const QString& A = t[kCritAgrupador];
    const QString& T = t[kCritTipo];
    // The name padded to 16 plus ": " makes 18 characters, the same as "Tipo De Producto: ", which
    // keeps the values under each other.
    auto nivel = [&](int n) { return Rellena(NombreNivelProducto(n), 16) + QStringLiteral(": ") + t[size_t(kCritNivel1 + n - 1)]; };

    std::array<QString, 3> l;
    l[0] = S + QStringLiteral("Proveedores: ") + Rellena(P, 26) + QStringLiteral("Tipo De Producto: ") + T;
    if (niveles >= 1) l[0] = S + QStringLiteral("Proveedores: ") + Rellena(P, 26) + QStringLiteral("Tipo De Producto: ") + Rellena(T, 33);
    if (niveles >= 3) l[0] += nivel(3);

    l[1] = S + QStringLiteral("Ubicacion  : ") + U;
    if (niveles >= 1) l[1] = S + QStringLiteral("Ubicacion  : ") + Rellena(U, 26) + nivel(1);
    // The line is rebuilt because the text of level 1 now needs padding to 33 before level 4 can
    // follow it.
    if (niveles >= 4)
        l[1] = S + QStringLiteral("Ubicacion  : ") + Rellena(U, 26) + Rellena(NombreNivelProducto(1), 16) + QStringLiteral(": ") +
               Rellena(t[kCritNivel1], 33) + nivel(4);

    l[2] = S + QStringLiteral("Agrupador  : ") + A;
    if (niveles >= 1) l[2] = S + QStringLiteral("Agrupador  : ") + Rellena(A, 26);
    if (niveles >= 2) l[2] += nivel(2);
    return l;
}

QString LineaColumnas(int niveles)
{
    // "C l a v e  " is 11 characters, the minimum of AnchoCodigo, so the number of blanks added is
    // never negative; a format of 15 characters adds 4.
    QString l = S + QStringLiteral("C l a v e  ") + Blancos(AnchoCodigo() - 11) + QStringLiteral(" N  o  m  b  r  e ") +
                Blancos(55);
    // The three variants differ in wording and blanks, but in each the supplier heading starts 59
    // characters after this point. A change to one piece has to be made up for in the same
    // variant.
    if (niveles >= 3)
        l += QStringLiteral(" Unidad Vta    ") + QStringLiteral(" Fecha De Alta ") + QStringLiteral(" Codigo proveedor   ") +
             QStringLiteral("         NOMBRE PROVEEDOR");
    else if (niveles == 2)
        l += QStringLiteral("     Unidad    ") + QStringLiteral(" Fecha De Alta ") + QStringLiteral(" Codigo proveedor   ") +
             QStringLiteral("         NOMBRE PROVEEDOR");
    else
        l += QStringLiteral("    Unidad     ") + QStringLiteral("  Fecha De Alta ") + QStringLiteral(" Codigo proveedor   ") +
             QStringLiteral("        NOMBRE PROVEEDOR");
    return l;
}

QString FormatoCodigoProducto(const QString& elemento)
{
    // With no first mask there is no segmented format to apply, so the code is only trimmed and
    // put in upper case.
    if (gSegmentosProducto[1].isEmpty()) return elemento.trimmed().toUpper();
    QString codigo = elemento;
    int16_t modo = 0;
    return ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto);
}

QString FormatoElementoSimple(const QString& elemento) { return elemento.trimmed(); }

// Without masks, "a1, b2-b5,,c3-" becomes "A1,B2-B5,C3". Both ends of a range are formatted
// separately, so that they compare with the stored codes.
QString FormateaListaCodigos(const QString& lista)
{
    QStringList items;
    for (const QString& item : lista.split(QLatin1Char(','))) {
        if (item.trimmed().isEmpty()) continue;
        // The first hyphen splits the item; any later one stays in the upper end.
        const qsizetype guion = item.indexOf(QLatin1Char('-'));
        if (guion < 0) {
            items << FormatoCodigoProducto(item);
            continue;
        }
        const QString a = item.left(guion), b = item.mid(guion + 1);
        if (a.trimmed().isEmpty() || b.trimmed().isEmpty()) {
            // One end missing: what there is stands alone.
            const QString solo = a.trimmed().isEmpty() ? b : a;
            // An item that is just a hyphen leaves solo blank and is dropped.
            if (!solo.trimmed().isEmpty()) items << FormatoCodigoProducto(solo);
            continue;
        }
        items << FormatoCodigoProducto(a) + QLatin1Char('-') + FormatoCodigoProducto(b);
    }
    return items.join(QLatin1Char(','));
}

// With FormatoElementoSimple, "1, 2" and a comma give "1,2,", the same text and Enter give "1,2",
// and "1,,3" with Enter gives "1,", as the empty element cuts off what follows.
QString ReconstruyeLista(const QString& texto, QChar tecla, const std::function<QString(const QString&)>& formato)
{
    struct Elemento {
        QString texto;
        QString separador;
    };
    std::vector<Elemento> tabla;
    QString actual;
    // The key closes the last element. It must be a comma, a hyphen or Enter, since with another
    // character the last element would never be stored.
    const QString recorrido = texto.trimmed() + tecla;
    for (const QChar c : recorrido) {
        if (c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('\r')) {
            // An empty element stays empty (formatting would fill it with zeros): it ends the list.
            tabla.push_back({actual.trimmed().isEmpty() ? QString() : formato(actual),
                             c == QLatin1Char('\r') ? QString() : QString(c)});
            actual.clear();
        } else {
            actual += c;
        }
    }
    QString r;
    for (const Elemento& e : tabla) {
        if (e.texto.isEmpty()) break;
        r += e.texto + e.separador;
    }
    return r;
}

ResultadoCatalogoProductos ImprimeCatalogoProductos(const sql::ConexionRef& con, const FiltroCatalogoProductos& f)
{
    ResultadoCatalogoProductos res;
    // The product with code "0" is left out of every listing.
    CondicionSQL where(QStringLiteral("CLI.PRD_Codigo <> ?"), {QStringLiteral("0")});
    if (!f.productos.trimmed().isEmpty()) {
        CondicionSQL c;
        // The codes are put in the stored format first, because the condition compares them as
        // texts.
        CondicionLista(c, QStringLiteral("CLI.PRD_Codigo"), FormateaListaCodigos(f.productos), true);
        where.Y(c);
    }
    std::array<QString, kCriterios> encabezados;
    for (int i = 0; i < kCriterios; ++i) {
        const QString& lista = f.criterios[size_t(i)];
        if (!lista.trimmed().isEmpty()) {
            CondicionSQL c;
            res.criterios[size_t(i)] = CondicionLista(c, QString::fromLatin1(kCriterio[i].columna), lista, kCriterio[i].citado);
            where.Y(c);
        }
        encabezados[size_t(i)] = TextoEncabezadoCriterio(i, res.criterios[size_t(i)]);
    }

    const bool agrupa = f.agrupar >= 0 && f.agrupar < kCriterios;
    QString orden = QStringLiteral(" ORDER BY ");
    // NULLIF over TRIM turns blank texts into nulls, so missing and empty values come together at
    // the start and form the single group that ValorGrupo expects.
    if (agrupa)
        orden += QStringLiteral("NULLIF(TRIM(%1), '') NULLS FIRST, ").arg(QString::fromLatin1(kCriterio[f.agrupar].grupo));
    // The code settles the order of equal descriptions and keeps the rows of one product together.
    orden += f.alfabetico ? QStringLiteral("CLI.PRD_Descripcion COLLATE ESPANOL, CLI.PRD_Codigo") : QStringLiteral("CLI.PRD_Codigo");
    // Fixes the order of a product's supplier links, with the row of a product without links
    // first.
    orden += QStringLiteral(", PRP.PRO_Clave NULLS FIRST");

    const RecordsetRef rs = EjecutaSP(con, false, QString::fromLatin1(kSelect) + TextoWhere(where) + orden, where.valores);
    if (!rs) {
        res.estado = EstadoImpresion::ErrorBD;
        return res;
    }
    // Tested before IniciaDocumento, so that an empty selection starts no print job.
    if (rs->EOF_()) {
        RestauraPuntero();
        Mensaje(kSinRegistrosProductos, Icono::Informacion, kTituloVentana);
        res.estado = EstadoImpresion::SinRegistros;
        return res;
    }

    const int niveles = NivelesEnUso();
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.ConfiguraPagina(-1, -1, 2);
    gImpresora.Titulo(QStringLiteral("CATALOGO DE PRODUCTOS al ") + FechaDiaMesAnio(QDate::currentDate()) + Blancos(8) +
                      QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    for (const QString& l : LineasCriterios(encabezados, niveles)) gImpresora.AgregaEncabezado(l);
    gImpresora.AgregaEncabezado(QStringLiteral(" "));
    gImpresora.AgregaEncabezado(LineaColumnas(niveles));
    gImpresora.AgregaEncabezado(S + QString(174, QLatin1Char('-')));

    // Fills the counts and the cancel mark in res, so the total below can only be printed after
    // it.
    Listado(f, *rs, res).Imprime();

    gImpresora.AvanzaLineas(1);
    gImpresora.ImprimeLinea(S + QStringLiteral("TOTAL DE PRODUCTOS: ") + QString::number(res.productos));
    gImpresora.SaltoPagina();
    res.entregado = gImpresora.TerminaDocumento();
    CierraRecordset(rs);
    // Set also when the user cancelled or the job was not delivered; callers tell those cases
    // apart by cancelado and entregado.
    res.estado = EstadoImpresion::Impreso;
    return res;
}

}  // namespace provexa::catalogos
