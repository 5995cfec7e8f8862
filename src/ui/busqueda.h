#pragma once
// What the search dialogs list, as rules without widgets: the statements that count and list
// the rows of a catalogue whose description holds every word the user typed, and running them.
//
// What to search (table, columns, fixed condition, grouping, parent keys) comes from code and is
// checked: table and column names must be identifiers (optionally qualified). A FROM text with
// joins or a parenthesised sub-select, the joins of `FldSQlstr` and the condition of `FldFiltro`
// are fixed SQL written by the calling form, never text a user typed. The words the user types
// are always bound values, and "%", "_" and quotes in them are matched literally. The count and
// the list share one FROM and one WHERE, so the count is the number of rows listed.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "platform/sql/conexion.h"

namespace provexa::ui {

// The public fields of the generic search dialog, with the names the calling forms use.
struct BusquedaCatalogo {
    QString DabaseName;     // FROM: a table, or fixed join/sub-select text
    QString FldCve;         // key column (qualified, or SUBSTRING/MID(column, start, width))
    QString FldName;        // description column
    QString FldName1;       // optional second description column: matched instead of FldName
    QString FldEnca;        // heading
    int FldCveMaxLen = 0;
    int TipoFldCve = 0;
    int TipoBD = 0;
    int BDConta = 0;        // 1: search the accounting database
    int FldFind = 0;        // 2, 3, 4: one, two or three parent keys
    QString FldSCve, FldSSCve, FldSSSCve;
    QVariant FldSVal, FldSSVal, FldSSSVal;
    QString FldFiltro;           // fixed extra condition
    QVariantList FldFiltroValores;  // values of the "?" in FldFiltro, if any
    bool FldAgrupa = false;
    QString FldSQlstr;      // fixed text placed after DabaseName (joins)
    QString OrderBy;
    QString FldTxtBUS;
    bool FldClasiF = false;
    bool FldTipoDB = false;
    int FldSCveMaxLen = 0;
    int FldNameMaxLen = 0;
    QVariant FldVal;
    // The accounting connection a search of the accounting database (BDConta 1) runs on, from
    // the caller's context; none: the search makes a context of its own.
    sql::ConexionRef contable;
};

// The statements of one search and their bound values (the same for all): the count, the
// rows, and the rows a page at a time (the list's order with the key last, so that pages
// neither repeat nor skip a row; two more values, how many and from which row).
struct SentenciasBusqueda {
    QString conteo;
    QString filas;
    QString pagina;
    QVariantList valores;
    QString error;  // not empty: the description was refused (a name that is not an identifier)
    bool Valida() const { return error.isEmpty(); }
};

// The words of a typed text: split at blanks, several blanks counting as one.
QStringList PalabrasBusqueda(const QString& texto);
// The LIKE pattern that finds `texto` anywhere, its "%", "_" and "!" taken literally; used
// with ESCAPE '!'.
QString PatronContiene(const QString& texto);
// True for "Tabla", "Tabla.Columna" (each part an identifier).
bool EsNombreCalificado(const QString& texto);

SentenciasBusqueda ArmaBusqueda(const BusquedaCatalogo& b, const QString& texto);

// The product search: by exact code when the text reads as a number, else by a fragment of
// the description (the text as a whole, blanks included); every product when it is blank.
SentenciasBusqueda ArmaBusquedaProducto(const QString& texto);
// Numbers as the product search reads them: blanks around, an optional sign, digits with ","
// thousands separators and an optional decimal part.
bool EsNumerico(const QString& texto);

struct ResultadoBusqueda {
    bool ok = false;
    long cantidad = 0;          // NoRegistros
    sql::RecordsetRef filas;    // the first page
};

// Rows a search reads at a time: a list shows them as its view needs them, never a whole
// catalogue at once.
constexpr int kFilasPorPagina = 200;

// Runs the count and then the first page of rows on the connection; on failure `ok` is false
// and the errors are on the connection (nothing is shown here).
ResultadoBusqueda EjecutaBusqueda(const sql::ConexionRef& con, const SentenciasBusqueda& s);
// `cuantas` rows of the list from row `desde` (0 the first); null on failure.
sql::RecordsetRef EjecutaPaginaBusqueda(const sql::ConexionRef& con, const SentenciasBusqueda& s, int desde,
                                        int cuantas = kFilasPorPagina);

}  // namespace provexa::ui
