/*
 * Prints a classification tree of up to four levels, from lines down to sub-sub-sublines. The key
 * lists become one condition per level, and each included level is then read whole by one query
 * into memory, its rows grouped under the path of their parent's keys. Only after all the reads
 * succeed does the print job begin, and a recursive walk from the lines prints each row followed
 * by its descendants. The walk counts the rows as it prints them, and those counts become the
 * closing totals. The level number, 0 to 3, indexes the table names, conditions, inclusion flags,
 * rows and counts alike, so all of these must keep the same order.
 */
#include "catalogs/impresion_lineas.h"

#include <QHash>
#include <vector>

#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"

namespace provexa::catalogos {
namespace {

// The columns of the four levels; each level's table also holds the keys of the levels above.
struct NivelTabla {
    const char* tabla;
    const char* clave;
    const char* descripcion;
    const char* activo;
};
// The key column of a level is also looked up under the same name in the tables below it: reading
// level 2 selects LIN_Clave, SLI_Clave and SSL_Clave from GEN_SubSubLinea.
constexpr NivelTabla kNiveles[4] = {
    {"GEN_Linea", "LIN_Clave", "LIN_Descripcion", "LIN_Activo"},
    {"GEN_SubLinea", "SLI_Clave", "SLI_Descripcion", "SLI_Activo"},
    {"GEN_SubSubLinea", "SSL_Clave", "SSL_Descripcion", "SSL_Activo"},
    {"GEN_SubSubSubLinea", "SSS_Clave", "SSS_Descripcion", "SSS_Activo"},
};

const QString kSinRegistros = QStringLiteral("Aviso: No se encontraron registros por mostrar");
// Shared by the headings, the rows and the totals. The child-count indents below are measured from
// the left edge and do not include it, so a change here needs a matching change there.
constexpr int kMargen = 34;
// Blanks before the count of the children of one parent, by the children's level.
constexpr int kSangriaCuenta[4] = {0, 42, 47, 52};

// A text field of the printer's templates, `ancho` wide with both backslashes.

// The templates of the four levels, after the margin: key, description and "SI"/"NO".
QString Plantilla(int nivel)
{
    // Each case adds up to 63 columns before the flag, so SI/NO lines up at every depth: level 0
    // is 4+3+41+15 and level 3 is 15+5+1+40+2. With the 4 of the flag this gives the 67 dashes of
    // the heading.
    QString t;
    switch (nivel) {
    case 0: t = QStringLiteral("####") + Blancos(3) + impresion::CampoTexto(41) + Blancos(15); break;
    case 1: t = Blancos(5) + QStringLiteral("#####") + Blancos(2) + impresion::CampoTexto(40) + Blancos(11); break;
    case 2: t = Blancos(10) + QStringLiteral("#####") + Blancos(2) + impresion::CampoTexto(39) + Blancos(7); break;
    default: t = Blancos(15) + QStringLiteral("#####") + Blancos(1) + impresion::CampoTexto(40) + Blancos(2); break;
    }
    return Blancos(kMargen) + t + impresion::CampoTexto(4);
}

QString NombreNivel(int nivel)
{
    switch (nivel) {
    case 0: return gNomLinea.trimmed();
    case 1: return gNomSLinea.trimmed();
    case 2: return gNomSSLinea.trimmed();
    default: return gNomSSSLinea.trimmed();
    }
}

struct Renglon {
    qint64 clave = 0;
    QString descripcion;
    bool activo = false;
};

// The rows of one level under each parent, in the order read. The parent is named by the keys
// of the levels above, joined with "|".
struct Nivel {
    QHash<QString, std::vector<Renglon>> hijos;
    std::vector<Renglon> raiz;  // the lines
};

QString Ruta(const QString& padre, qint64 clave)
{
    return padre.isEmpty() ? QString::number(clave) : padre + QLatin1Char('|') + QString::number(clave);
}

// Reads level `n` limited by the lists of the levels down to it; false when the statement
// failed (the error handler has spoken).
bool LeeNivel(const sql::ConexionRef& con, int n, const std::array<CondicionSQL, 4>& condiciones, bool alfabetico, Nivel& nivel)
{
    QStringList columnas;
    CondicionSQL where;
    // Limits by the levels above as well as its own, so a list typed for the lines also narrows
    // the sublines. Lists of deeper levels have no effect here: a line stays even if none of its
    // sublines match.
    for (int j = 0; j <= n; ++j) {
        columnas << QString::fromLatin1(kNiveles[j].clave);
        where.Y(CondicionSQL(QString::fromLatin1(kNiveles[j].clave) + QStringLiteral(" <> 0")));
        where.Y(condiciones[size_t(j)]);
    }
    const NivelTabla& t = kNiveles[n];
    columnas << QString::fromLatin1(t.descripcion) << QString::fromLatin1(t.activo);
    // The order covers the whole level, not each parent. Rows are appended as they are read, so
    // every parent's children still come out sorted; the key settles equal descriptions.
    const QString orden = alfabetico ? QStringLiteral("%1 COLLATE ESPANOL NULLS FIRST, %2").arg(QString::fromLatin1(t.descripcion),
                                                                                QString::fromLatin1(t.clave))
                                     : QString::fromLatin1(t.clave);
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                            .arg(columnas.join(QStringLiteral(", ")), QString::fromLatin1(t.tabla), TextoWhere(where), orden);
    const RecordsetRef rs = EjecutaSP(con, false, sql, where.valores);
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) {
        Renglon r;
        r.clave = qint64(NuloALargo(rs->Campo(QString::fromLatin1(t.clave))));
        r.descripcion = NuloATexto(rs->Campo(QString::fromLatin1(t.descripcion)));
        r.activo = NuloABooleano(rs->Campo(QString::fromLatin1(t.activo)));
        if (n == 0) {
            nivel.raiz.push_back(r);
            continue;
        }
        QString padre;
        for (int j = 0; j < n; ++j) padre = Ruta(padre, qint64(NuloALargo(rs->Campo(QString::fromLatin1(kNiveles[j].clave)))));
        nivel.hijos[padre].push_back(r);
    }
    CierraRecordset(rs);
    return true;
}

// Keeps references only, so the levels, flags and counts must outlive it. Rows whose parent was
// not read are never reached, and so are neither printed nor counted.
class ArbolImpreso {
public:
    ArbolImpreso(const std::array<Nivel, 4>& niveles, const std::array<bool, 4>& incluye, std::array<int, 4>& cuentas)
        : niveles_(niveles), incluye_(incluye), cuentas_(cuentas)
    {
    }

    void Imprime()
    {
        for (const Renglon& r : niveles_[0].raiz) {
            Renglon_(0, r);
            Hijos(1, Ruta({}, r.clave));
        }
    }

private:
    void Renglon_(int nivel, const Renglon& r)
    {
        gImpresora.ImprimeFormato(Plantilla(nivel), r.clave, r.descripcion,
                                  r.activo ? QStringLiteral("SI") : QStringLiteral("NO"));
        ++cuentas_[size_t(nivel)];
    }

    // The children of one parent, each followed by its own children, and their count when
    // there is more than one.
    void Hijos(int nivel, const QString& padre)
    {
        // The depth test must come first: after a level 3 row the recursion asks for level 4,
        // which would index past the four flags.
        if (nivel > 3 || !incluye_[size_t(nivel)]) return;
        const auto it = niveles_[size_t(nivel)].hijos.constFind(padre);
        if (it == niveles_[size_t(nivel)].hijos.cend()) return;
        for (const Renglon& r : *it) {
            Renglon_(nivel, r);
            Hijos(nivel + 1, Ruta(padre, r.clave));
        }
        // Counts direct children only, and is printed after the last child's whole subtree. Three
        // sublines with ten sub-sublines among them give 3 here.
        const int impresos = int(it->size());
        if (impresos > 1)
            gImpresora.ImprimeLinea(Blancos(kSangriaCuenta[nivel]) + NombreNivel(nivel).toUpper() +
                                    QStringLiteral(": ") + QString::number(impresos));
    }

    const std::array<Nivel, 4>& niveles_;
    const std::array<bool, 4>& incluye_;
    std::array<int, 4>& cuentas_;
};

}  // namespace

// Stops at the first level that is left out or has no name. With names Linea, Grupo and Iva the
// result is "CATALOGO DE Linea,Grupo e Iva".
QString TituloArbolLineas(const std::array<bool, 4>& incluye)
{
    QStringList bajos;
    for (int n = 1; n <= 3; ++n) {
        if (!incluye[size_t(n)] || NombreNivel(n).isEmpty()) break;
        bajos << NombreNivel(n);
    }
    QString titulo = QStringLiteral("CATALOGO DE ") + NombreNivel(0);
    for (int i = 0; i < bajos.size(); ++i) {
        if (i + 1 < bajos.size()) {
            titulo += QLatin1Char(',') + bajos[i];
            continue;
        }
        const bool e = bajos[i].toUpper().startsWith(QLatin1Char('I'));
        titulo += (e ? QStringLiteral(" e ") : QStringLiteral(" y ")) + bajos[i];
    }
    return titulo;
}

ResultadoArbolLineas ImprimeArbolLineas(const sql::ConexionRef& con, const FiltroArbolLineas& filtro, const QString& tituloVentana)
{
    ResultadoArbolLineas res;
    // All four lists are parsed, even for levels left out, so that every field gets its normalised
    // text back. The condition of an excluded level is never applied, because that level is not
    // read.
    std::array<CondicionSQL, 4> condiciones;
    for (int n = 0; n < 4; ++n)
        res.listas[size_t(n)] = CondicionLista(condiciones[size_t(n)], QString::fromLatin1(kNiveles[n].clave),
                                               filtro.listas[size_t(n)], false);

    // A level is included only under the levels above it.
    std::array<bool, 4> incluye = filtro.incluye;
    // Each flag is combined with the one already settled above it, so one gap shuts off everything
    // below: {true, false, true, true} becomes {true, false, false, false}.
    incluye[0] = true;
    for (int n = 1; n < 4; ++n) incluye[size_t(n)] = incluye[size_t(n)] && incluye[size_t(n - 1)];

    std::array<Nivel, 4> niveles;
    if (!LeeNivel(con, 0, condiciones, filtro.alfabetico, niveles[0])) {
        res.estado = EstadoImpresion::ErrorBD;
        return res;
    }
    // Only the lines decide whether there is anything to print. Lower levels with no rows still
    // let the report go ahead.
    if (niveles[0].raiz.empty()) {
        RestauraPuntero();
        Mensaje(kSinRegistros, Icono::Informacion, tituloVentana);
        res.estado = EstadoImpresion::SinRegistros;
        return res;
    }
    for (int n = 1; n < 4; ++n) {
        if (!incluye[size_t(n)]) break;
        if (!LeeNivel(con, n, condiciones, filtro.alfabetico, niveles[size_t(n)])) {
            res.estado = EstadoImpresion::ErrorBD;
            return res;
        }
    }

    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(TituloArbolLineas(incluye) + QStringLiteral(" al ") + FechaDiaMesAnio(QDate::currentDate()));
    gImpresora.AgregaEncabezado(Blancos(kMargen) + Parametros().EMP_NomLinea +
                                QStringLiteral("            D e s c r i p c i ó n                       Vigente"));
    gImpresora.AgregaEncabezado(Blancos(kMargen) + QString(67, QLatin1Char('-')));

    // Fills the result's row counts directly, so it has to run before the totals below.
    ArbolImpreso(niveles, incluye, res.registros).Imprime();

    gImpresora.ImprimeLinea(QStringLiteral(" "));
    for (int n = 0; n < 4; ++n) {
        // Skips levels that were left out as well as those that printed nothing.
        if (res.registros[size_t(n)] == 0) continue;
        gImpresora.ImprimeLinea(Blancos(kMargen) + QStringLiteral("REGISTROS DE ") + NombreNivel(n).toUpper() +
                                QStringLiteral(": ") + QString::number(res.registros[size_t(n)]));
    }
    gImpresora.SaltoPagina();
    // Delivery is reported apart from the state, which becomes Impreso even when this is false; a
    // caller needs to check both.
    res.entregado = gImpresora.TerminaDocumento();
    res.estado = EstadoImpresion::Impreso;
    return res;
}

}  // namespace provexa::catalogos
