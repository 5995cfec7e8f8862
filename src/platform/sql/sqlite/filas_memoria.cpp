#include "platform/sql/sqlite/filas_memoria.h"

#include <sqlite3.h>

#include <QByteArray>
#include <new>

#include "platform/sql/conexion.h"
#include "platform/sql/sentencia_repetida.h"

namespace provexa::sql {

const char* const kTipoFilasMemoria = "provexa_filas_memoria";

namespace {

constexpr int kColumnaOrigen = kColumnasFilasMemoria;

struct Cursor {
    sqlite3_vtab_cursor base;
    const OrigenFilas* origen = nullptr;
    size_t fila = 0;
};

QByteArray Declaracion()
{
    QByteArray r("CREATE TABLE x(");
    for (int i = 0; i < kColumnasFilasMemoria; ++i) r += 'c' + QByteArray::number(i) + ", ";
    return r + "origen HIDDEN)";
}

int Conecta(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** tabla, char**)
{
    static const QByteArray declaracion = Declaracion();
    const int rc = sqlite3_declare_vtab(db, declaracion.constData());
    if (rc != SQLITE_OK) return rc;
    // Only a statement the program runs may read it: not a view, a trigger or an index.
    sqlite3_vtab_config(db, SQLITE_VTAB_DIRECTONLY);
    *tabla = static_cast<sqlite3_vtab*>(sqlite3_malloc(sizeof(sqlite3_vtab)));
    if (!*tabla) return SQLITE_NOMEM;
    **tabla = sqlite3_vtab{};
    return SQLITE_OK;
}

int Desconecta(sqlite3_vtab* tabla)
{
    sqlite3_free(tabla);
    return SQLITE_OK;
}

// Readable only with its rows named: "WHERE origen = ?".
int MejorIndice(sqlite3_vtab*, sqlite3_index_info* info)
{
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn != kColumnaOrigen || c.op != SQLITE_INDEX_CONSTRAINT_EQ || !c.usable) continue;
        info->aConstraintUsage[i].argvIndex = 1;
        info->aConstraintUsage[i].omit = 1;
        info->idxNum = 1;
        info->estimatedCost = 1;
        return SQLITE_OK;
    }
    return SQLITE_CONSTRAINT;
}

int Abre(sqlite3_vtab*, sqlite3_vtab_cursor** cursor)
{
    auto* c = new (std::nothrow) Cursor();
    if (!c) return SQLITE_NOMEM;
    *cursor = &c->base;
    return SQLITE_OK;
}

int CierraCursor(sqlite3_vtab_cursor* cursor)
{
    delete reinterpret_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

int Filtra(sqlite3_vtab_cursor* cursor, int, const char*, int argc, sqlite3_value** argv)
{
    auto* c = reinterpret_cast<Cursor*>(cursor);
    // Anything but rows bound under their kind (a number, a text) reads as no rows.
    c->origen = argc == 1 ? static_cast<const OrigenFilas*>(sqlite3_value_pointer(argv[0], kTipoFilasMemoria)) : nullptr;
    c->fila = 0;
    return SQLITE_OK;
}

int Siguiente(sqlite3_vtab_cursor* cursor)
{
    ++reinterpret_cast<Cursor*>(cursor)->fila;
    return SQLITE_OK;
}

int Fin(sqlite3_vtab_cursor* cursor)
{
    const auto* c = reinterpret_cast<const Cursor*>(cursor);
    return !c->origen || c->fila >= c->origen->Filas();
}

int Columna(sqlite3_vtab_cursor* cursor, sqlite3_context* contexto, int columna)
{
    const auto* c = reinterpret_cast<const Cursor*>(cursor);
    ValorFila valor(contexto);
    if (columna < kColumnasFilasMemoria) c->origen->Columna(c->fila, columna, valor);
    else valor.Nulo();
    return SQLITE_OK;
}

int Fila(sqlite3_vtab_cursor* cursor, sqlite3_int64* fila)
{
    *fila = sqlite3_int64(reinterpret_cast<const Cursor*>(cursor)->fila);
    return SQLITE_OK;
}

sqlite3_module Modulo()
{
    sqlite3_module m{};
    // No xCreate: the table exists in every schema by its name alone, and no statement can
    // make one of its own.
    m.xConnect = Conecta;
    m.xBestIndex = MejorIndice;
    m.xDisconnect = Desconecta;
    m.xOpen = Abre;
    m.xClose = CierraCursor;
    m.xFilter = Filtra;
    m.xNext = Siguiente;
    m.xEof = Fin;
    m.xColumn = Columna;
    m.xRowid = Fila;
    return m;
}

}  // namespace

void ValorFila::Entero(qint64 v) { sqlite3_result_int64(contexto_, v); }

void ValorFila::Real(double v) { sqlite3_result_double(contexto_, v); }

void ValorFila::Nulo() { sqlite3_result_null(contexto_); }

TextoFijo::TextoFijo(const QString& texto) : texto_(texto)
{
    // An ASCII text in the database's own encoding, as VinculaTextoSQLite binds it.
    const QStringView t = ClaveBD(QStringView(texto_));
    largo_ = t.size();
    ascii_.resize(largo_);
    esAscii_ = CopiaAscii(t, ascii_.data());
    if (!esAscii_) ascii_.clear();
}

void ValorFila::Texto(const TextoFijo& v)
{
    if (v.texto_.isNull()) return Nulo();
    if (v.esAscii_) return sqlite3_result_text(contexto_, v.ascii_.constData(), int(v.largo_), SQLITE_STATIC);
    // The characters as they lie (the text never changes): their count is given, so no end mark.
    sqlite3_result_text16(contexto_, v.texto_.constData(), int(v.largo_) * 2, SQLITE_STATIC);
}

bool RegistraFilasMemoria(sqlite3* db)
{
    static const sqlite3_module modulo = Modulo();
    return db && sqlite3_create_module_v2(db, "filas_memoria", &modulo, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace provexa::sql
