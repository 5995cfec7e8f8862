#include "platform/sql/lote_filas.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/sql/dialecto.h"
#include "platform/sql/importes_exactos.h"
#include "platform/sql/lectura_rapida.h"
#include "platform/sql/sentencia_repetida.h"
#include "platform/sql/sqlite/funciones_sqlite.h"

namespace provexa {
namespace {

QString Marca(TipoValor t, sql::Motor motor)
{
    if (motor != sql::Motor::PostgreSQL) return QStringLiteral("?");
    switch (t) {
    case TipoValor::Entero: return QStringLiteral("CAST(? AS INTEGER)");
    case TipoValor::Decimal: return QStringLiteral("CAST(? AS NUMERIC(18,4))");
    case TipoValor::Fecha: return QStringLiteral("CAST(? AS TIMESTAMP)");
    default: return QStringLiteral("CAST(? AS VARCHAR)");
    }
}

const QString kDesdeValores = QStringLiteral(" FROM (VALUES ");
const QString kAliasValores = QStringLiteral(") AS v");

// The one-row form SQLite runs. "UPDATE ... FROM (VALUES (...)) AS v WHERE ..." becomes a plain
// UPDATE with v.columnN bound as ?N: SQLite materialises even a one-row VALUES list and joins it,
// several times slower than the keyed update.
QString UnaFila(const QString& antes, const QString& marcaFila, const QString& despues)
{
    if (!antes.endsWith(kDesdeValores) || !despues.startsWith(kAliasValores)) return antes + marcaFila + despues;
    static const QRegularExpression columna(QStringLiteral("\\bv\\.column(\\d+)\\b"));
    QString sql = antes.chopped(kDesdeValores.size()) + despues.mid(kAliasValores.size());
    return sql.replace(columna, QStringLiteral("?\\1"));
}

// The one-row form as the connection takes it: the connection binds values in the order their
// markers stand in the text, so each ?N becomes ? and `orden` says which value each one takes
// (an UPDATE names its set columns before its keys).
QString MarcasEnOrden(const QString& sql, std::vector<qsizetype>& orden)
{
    static const QRegularExpression numerada(QStringLiteral("\\?(\\d+)"));
    QString r;
    qsizetype desde = 0;
    for (auto it = numerada.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r += QStringView(sql).mid(desde, m.capturedStart() - desde);
        r += QLatin1Char('?');
        orden.push_back(m.captured(1).toLongLong() - 1);
        desde = m.capturedEnd();
    }
    r += QStringView(sql).mid(desde);
    return r;
}

QString TipoArreglo(TipoValor t)
{
    switch (t) {
    case TipoValor::Entero: return QStringLiteral("INTEGER ARRAY");
    case TipoValor::Decimal: return QStringLiteral("NUMERIC(18,4) ARRAY");
    case TipoValor::Fecha: return QStringLiteral("TIMESTAMP ARRAY");
    default: return QStringLiteral("VARCHAR ARRAY");
    }
}

const QString kValores = QStringLiteral("VALUES ");

// The form PostgreSQL runs: the rows travel as one array a column, unnested into the rows the
// VALUES list would give ("INSERT ... VALUES" becomes "INSERT ... SELECT v.column1, ... FROM unnest(...)",
// "FROM (VALUES ...) AS v" becomes "FROM unnest(...) AS v"). A statement of a few arrays costs
// the server little to parse and plan, where a VALUES list of thousands of parameters costs more
// than writing its rows. Empty when the statement has neither form.
QString EnArreglos(const QString& antes, const std::vector<TipoValor>& tipos, const QString& despues)
{
    QStringList arreglos, columnas;
    for (size_t i = 0; i < tipos.size(); ++i) {
        arreglos << QStringLiteral("CAST(? AS ") + TipoArreglo(tipos[i]) + QLatin1Char(')');
        columnas << QStringLiteral("column") + QString::number(i + 1);
    }
    const QString filas = QStringLiteral("unnest(") + arreglos.join(QStringLiteral(", ")) + QStringLiteral(") AS v(") +
                          columnas.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (antes.endsWith(kDesdeValores) && despues.startsWith(kAliasValores))
        return antes.chopped(kDesdeValores.size()) + QStringLiteral(" FROM ") + filas + despues.mid(kAliasValores.size());
    // The columns named, not "*": a statement whose text takes a table's columns as they are is
    // prepared afresh at every run, and this one is run once a document.
    if (antes.endsWith(kValores))
        return antes.chopped(kValores.size()) + QStringLiteral("SELECT v.") + columnas.join(QStringLiteral(", v.")) +
               QStringLiteral(" FROM ") + filas + despues;
    return {};
}

// A value as an element of an array's text: texts and dates quoted, Null bare. The kinds
// written by the thousand (texts, whole numbers) go in without a converted copy of their own.
void AgregaElemento(QString& arreglo, const QVariant& valor, TipoValor tipo)
{
    arreglo += arreglo.isEmpty() ? QLatin1Char('{') : QLatin1Char(',');
    if (sql::EsValorNulo(valor)) {
        arreglo += QLatin1StringView("NULL");
        return;
    }
    QString propio;
    QStringView t;
    char cifras[24];
    switch (valor.typeId()) {
    case QMetaType::QString: {
        t = sql::ClaveBD(QStringView(*static_cast<const QString*>(valor.constData())));
        break;
    }
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const auto fin = std::to_chars(cifras, cifras + sizeof cifras, valor.toLongLong()).ptr;
        if (tipo == TipoValor::Entero || tipo == TipoValor::Decimal) {
            arreglo += QLatin1StringView(cifras, fin - cifras);
            return;
        }
        propio = QString::fromLatin1(cifras, fin - cifras);
        t = propio;
        break;
    }
    default:
        propio = sql::ValorParaMotor(valor).toString();
        t = propio;
    }
    if (tipo == TipoValor::Entero || tipo == TipoValor::Decimal) {
        arreglo += t;
        return;
    }
    arreglo += QLatin1Char('"');
    if (!t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\\'))) {
        arreglo += t;
    } else {
        for (const QChar c : t) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\')) arreglo += QLatin1Char('\\');
            arreglo += c;
        }
    }
    arreglo += QLatin1Char('"');
}

// An exact amount of ten-thousandths as a statement takes its text ("-12.5000"), into `texto`
// (at least 24 characters); its length.
int TextoDiezmilesimos(qint64 diezmilesimos, char* texto)
{
    const uint64_t a = diezmilesimos < 0 ? uint64_t(0) - uint64_t(diezmilesimos) : uint64_t(diezmilesimos);
    char* p = texto;
    if (diezmilesimos < 0) *p++ = '-';
    p = std::to_chars(p, texto + 21, a / 10000).ptr;
    *p++ = '.';
    const unsigned fraccion = unsigned(a % 10000);
    for (unsigned d = 1000; d > 0; d /= 10) *p++ = char('0' + fraccion / d % 10);
    return int(p - texto);
}

// A row a statement on SQLite's handle returned, its values as the connection's rows give them
// (a stored date as a date, not as its text).
QVariantList FilaDevueltaSQLite(sqlite3_stmt* st)
{
    QVariantList fila;
    const int columnas = sqlite3_column_count(st);
    fila.reserve(columnas);
    for (int c = 0; c < columnas; ++c) fila << sql::ValorLeidoSQLite(st, c);
    return fila;
}

}  // namespace

LoteFilas::LoteFilas(sql::Conexion& con, QString antes, std::vector<TipoValor> tipos, QString despues,
                     int filasPorSentencia)
    : con_(con), antes_(std::move(antes)), despues_(std::move(despues)), tipos_(std::move(tipos)),
      filasPorSentencia_(filasPorSentencia)
{
    QStringList marcas;
    for (TipoValor t : tipos_) marcas << Marca(t, con_.motor());
    marcaFila_ = QLatin1Char('(') + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    devuelve_ = despues_.contains(QLatin1String(" RETURNING "), Qt::CaseInsensitive);
    if (con_.motor() == sql::Motor::SQLite) {
        sqlite_ = true;
        sqlFila_ = UnaFila(antes_, marcaFila_, despues_);
        sqlFilaConexion_ = sqlFila_ == antes_ + marcaFila_ + despues_ ? sqlFila_ : MarcasEnOrden(sqlFila_, ordenConexion_);
        fila_.resize(qsizetype(tipos_.size()));
        enDiezmilesimos_.resize(tipos_.size());
        db_ = sql::ManejadorSQLite(con_.db());
        const QByteArray texto = sql::AdaptaSQL(sqlFila_, sql::Motor::SQLite).toUtf8();
        if (db_ && sqlite3_prepare_v2(db_, texto.constData(), int(texto.size()), &st_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st_);
            st_ = nullptr;  // the connection reports why, row by row
        }
        if (st_ && sqlite3_bind_parameter_count(st_) != int(tipos_.size())) {
            sqlite3_finalize(st_);
            st_ = nullptr;
        }
        textos_.resize(tipos_.size());
    } else if (!(enArreglos_ = EnArreglos(antes_, tipos_, despues_)).isEmpty()) {
        arreglos_.resize(tipos_.size());
        // A WITH over the rows runs on the server's own client library, as a read does: its
        // arrays go as bound values of a statement the session keeps prepared, where Qt's driver
        // would splice their whole text, quoted, into a statement the server parses again.
        deLectura_ = enArreglos_.startsWith(QLatin1String("WITH "));
    }
}

LoteFilas::~LoteFilas() { sqlite3_finalize(st_); }

bool LoteFilas::Agrega(const QVariantList& fila)
{
    if (!ok_) return false;
    if (sqlite_) {
        // The list itself is the row to run again through the connection when the handle fails.
        bool vinculada = st_ && fila.size() == qsizetype(tipos_.size());
        for (int i = 0; vinculada && i < fila.size(); ++i)
            vinculada = sql::VinculaSQLite(st_, i + 1, fila[i], &textos_[size_t(i)]);
        return (vinculada && PasoSQLite()) || FilaPorConexion(fila);
    }
    for (const QVariant& v : fila) Valor(v);
    return FinFila();
}

LoteFilas& LoteFilas::Valor(const QVariant& valor)
{
    if (!ok_) return *this;
    const size_t i = size_t(columna_++);
    if (sqlite_) {
        if (i >= tipos_.size()) {
            fila_ << valor;  // a value too many: the connection refuses the row
            vinculada_ = false;
            return *this;
        }
        if (st_ && vinculada_) vinculada_ = sql::VinculaSQLite(st_, int(i) + 1, valor, &textos_[i]);
        fila_[qsizetype(i)] = valor;
        enDiezmilesimos_[i] = false;
        return *this;
    }
    if (!enArreglos_.isEmpty()) {
        if (i < arreglos_.size()) AgregaElemento(arreglos_[i], valor, tipos_[i]);
        return *this;
    }
    valores_ << valor;
    return *this;
}

LoteFilas& LoteFilas::Decimal(qint64 diezmilesimos)
{
    if (!ok_) return *this;
    const size_t i = size_t(columna_);
    if (sqlite_ && i < tipos_.size()) {
        ++columna_;
        if (st_ && vinculada_) {
            QByteArray& t = textos_[i];
            t.resize(24);
            t.truncate(TextoDiezmilesimos(diezmilesimos, t.data()));
            vinculada_ = sqlite3_bind_text(st_, int(i) + 1, t.constData(), int(t.size()), SQLITE_STATIC) == SQLITE_OK;
        }
        fila_[qsizetype(i)] = qlonglong(diezmilesimos);
        enDiezmilesimos_[i] = true;
        return *this;
    }
    char texto[24];
    const int n = TextoDiezmilesimos(diezmilesimos, texto);
    if (!sqlite_ && !enArreglos_.isEmpty() && i < arreglos_.size()) {
        ++columna_;
        QString& a = arreglos_[i];
        a += a.isEmpty() ? QLatin1Char('{') : QLatin1Char(',');
        const bool comillas = tipos_[i] != TipoValor::Decimal && tipos_[i] != TipoValor::Entero;
        if (comillas) a += QLatin1Char('"');
        a += QLatin1StringView(texto, n);
        if (comillas) a += QLatin1Char('"');
        return *this;
    }
    return Valor(QString::fromLatin1(texto, n));
}

LoteFilas& LoteFilas::Importe(qint64 diezmilesimos)
{
    return sqlite_ ? Valor(sql::ValorDecimal(diezmilesimos, sql::Motor::SQLite)) : Decimal(diezmilesimos);
}

bool LoteFilas::FinFila()
{
    const size_t dados = size_t(columna_);
    columna_ = 0;
    if (!ok_) return false;
    if (sqlite_) {
        const bool vinculada = st_ && vinculada_ && dados == tipos_.size();
        vinculada_ = true;
        if (vinculada && PasoSQLite()) return true;
        // The values as given, each amount as its text, through the connection.
        QVariantList fila = fila_.mid(0, qsizetype(dados));
        for (size_t i = 0; i < std::min(dados, enDiezmilesimos_.size()); ++i) {
            if (!enDiezmilesimos_[i]) continue;
            char texto[24];
            fila[qsizetype(i)] = QString::fromLatin1(texto, TextoDiezmilesimos(fila[qsizetype(i)].toLongLong(), texto));
        }
        fila_.resize(qsizetype(tipos_.size()));
        return FilaPorConexion(fila);
    }
    if (!enArreglos_.isEmpty()) {
        // A value short: Null, as a missing one always went in.
        for (size_t i = dados; i < arreglos_.size(); ++i) AgregaElemento(arreglos_[i], QVariant(), tipos_[i]);
        if (++filas_ >= kFilasPorArreglo) return Termina();
        return true;
    }
    if (++filas_ >= filasPorSentencia_) return Termina();
    return true;
}

bool LoteFilas::PasoSQLite()
{
    // The handle would write outside an undone transaction: the connection's path refuses it.
    if (con_.TransaccionDeshecha()) return false;
    con_.LimpiaErrores();
    const size_t devueltas = devueltas_.size();
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW)
        if (devuelve_) devueltas_.push_back(FilaDevueltaSQLite(st_));
    sqlite3_reset(st_);
    if (rc != SQLITE_DONE) {
        devueltas_.resize(devueltas);  // the row runs again
        return false;
    }
    ++escritas_;
    return true;
}

bool LoteFilas::FilaPorConexion(const QVariantList& fila)
{
    if (!ordenConexion_.empty()) {
        QVariantList enOrden;
        for (const qsizetype i : ordenConexion_) enOrden << fila.value(i);
        ok_ = Ejecuta(sqlFilaConexion_, enOrden);
    } else {
        ok_ = Ejecuta(sqlFilaConexion_, fila);
    }
    if (ok_) ++escritas_;
    return ok_;
}

bool LoteFilas::Termina()
{
    if (!ok_) return false;
    if (filas_ == 0) return true;
    if (!enArreglos_.isEmpty()) {
        QVariantList arreglos;
        for (QString& a : arreglos_) {
            arreglos << a + QLatin1Char('}');
            a.clear();
        }
        ok_ = Ejecuta(enArreglos_, arreglos);
        if (ok_) escritas_ += filas_;
        filas_ = 0;
        return ok_;
    }
    QString sql = antes_;
    sql.reserve(antes_.size() + filas_ * (marcaFila_.size() + 2) + despues_.size());
    for (int i = 0; i < filas_; ++i) {
        if (i > 0) sql += QStringLiteral(", ");
        sql += marcaFila_;
    }
    sql += despues_;
    ok_ = Ejecuta(sql, valores_);
    if (ok_) escritas_ += filas_;
    valores_.clear();
    filas_ = 0;
    return ok_;
}

bool LoteFilas::Ejecuta(const QString& sql, const QVariantList& valores)
{
    if (!devuelve_ && !deLectura_) return con_.EjecutaCambio(sql, valores) >= 0;
    const auto rs = con_.Ejecuta(sql, valores);
    if (!rs) return false;
    if (devuelve_) devueltas_.insert(devueltas_.end(), rs->Filas().begin(), rs->Filas().end());
    return true;
}

}  // namespace provexa
