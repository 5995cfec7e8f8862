#include "platform/sql/lote_filas.h"

#include <QRegularExpression>
#include <charconv>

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
// VALUES list would give ("INSERT ... VALUES" becomes "INSERT ... SELECT * FROM unnest(...)",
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
    if (antes.endsWith(kValores)) return antes.chopped(kValores.size()) + QStringLiteral("SELECT * FROM ") + filas + despues;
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

}  // namespace

LoteFilas::LoteFilas(sql::Conexion& con, QString antes, std::vector<TipoValor> tipos, QString despues,
                     int filasPorSentencia)
    : con_(con), antes_(std::move(antes)), despues_(std::move(despues)), tipos_(std::move(tipos)),
      filasPorSentencia_(filasPorSentencia)
{
    QStringList marcas;
    for (TipoValor t : tipos_) marcas << Marca(t, con_.motor());
    marcaFila_ = QLatin1Char('(') + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (con_.motor() == sql::Motor::SQLite)
        fila_ = std::make_unique<sql::SentenciaRepetida>(con_, UnaFila(antes_, marcaFila_, despues_));
    else if (!(enArreglos_ = EnArreglos(antes_, tipos_, despues_)).isEmpty())
        arreglos_.resize(tipos_.size());
}

LoteFilas::~LoteFilas() = default;

bool LoteFilas::Agrega(QVariantList fila)
{
    if (!ok_) return false;
    if (fila_) {
        ok_ = fila_->Ejecuta(fila) >= 0;
        if (ok_) ++escritas_;
        return ok_;
    }
    if (!enArreglos_.isEmpty()) {
        for (size_t i = 0; i < arreglos_.size(); ++i) AgregaElemento(arreglos_[i], fila.value(int(i)), tipos_[i]);
        if (++filas_ >= kFilasPorArreglo) return Termina();
        return true;
    }
    valores_ << fila;
    if (++filas_ >= filasPorSentencia_) return Termina();
    return true;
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
        ok_ = con_.EjecutaCambio(enArreglos_, arreglos) >= 0;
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
    ok_ = con_.EjecutaCambio(sql, valores_) >= 0;
    if (ok_) escritas_ += filas_;
    valores_.clear();
    filas_ = 0;
    return ok_;
}

}  // namespace provexa
