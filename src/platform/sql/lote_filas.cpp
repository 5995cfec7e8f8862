#include "platform/sql/lote_filas.h"

#include <QRegularExpression>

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
    valores_ << fila;
    if (++filas_ >= filasPorSentencia_) return Termina();
    return true;
}

bool LoteFilas::Termina()
{
    if (!ok_) return false;
    if (filas_ == 0) return true;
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
