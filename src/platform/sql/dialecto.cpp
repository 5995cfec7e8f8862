#include "platform/sql/dialecto.h"

#include <QHash>
#include <QRegularExpression>
#include <vector>

namespace provexa::sql {
namespace {

// A piece of the statement: either quoted text (left alone) or plain SQL. A [bracket]
// identifier is kept as written until the engine is known.
struct Trozo {
    QString texto;
    bool citado;
    bool corchete = false;
};

// SQL Server and SQLite match identifiers without regard to case, and PostgreSQL folds the
// unquoted ones to lower case: a bracket name folded the same way is found however a statement
// spells it ("[POLIZAS DIARIO]", "[Polizas Diario]", "[GEN_Empresa]" of an unquoted table).
QString IdentificadorCitado(const QString& corchete, Motor motor)
{
    QString nombre = corchete.mid(1, corchete.size() - 2);
    if (motor == Motor::PostgreSQL) nombre = nombre.toLower();
    return QLatin1Char('"') + nombre.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

std::vector<Trozo> Trocea(const QString& sql)
{
    std::vector<Trozo> trozos;
    QString actual;
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // A comment runs to the end of the line and is left as it is.
            if (!actual.isEmpty()) trozos.push_back({actual, false}), actual.clear();
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            trozos.push_back({sql.mid(i, j - i), true});
            i = j;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            if (!actual.isEmpty()) trozos.push_back({actual, false}), actual.clear();
            int j = i + 1;
            while (j < n) {
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            trozos.push_back({sql.mid(i, j - i + 1), true});
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const int j = sql.indexOf(QLatin1Char(']'), i + 1);
            if (j > 0) {
                if (!actual.isEmpty()) trozos.push_back({actual, false}), actual.clear();
                trozos.push_back({sql.mid(i, j - i + 1), true, true});
                i = j + 1;
                continue;
            }
        }
        if (c == QLatin1Char('"')) {
            const int j = sql.indexOf(QLatin1Char('"'), i + 1);
            if (j > 0) {
                if (!actual.isEmpty()) trozos.push_back({actual, false}), actual.clear();
                trozos.push_back({sql.mid(i, j - i + 1), true});
                i = j + 1;
                continue;
            }
        }
        actual += c;
        ++i;
    }
    if (!actual.isEmpty()) trozos.push_back({actual, false});
    return trozos;
}

struct Sustitucion {
    QRegularExpression patron;
    QString reemplazo;
};

const std::vector<Sustitucion>& Comunes()
{
    static const std::vector<Sustitucion> s = {
        {QRegularExpression(QStringLiteral("\\bGETDATE\\s*\\(\\s*\\)"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("CURRENT_TIMESTAMP")},
        {QRegularExpression(QStringLiteral("\\bISNULL\\s*\\("), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("COALESCE(")},
        {QRegularExpression(QStringLiteral("\\bLEN\\s*\\("), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("LENGTH(")},
    };
    return s;
}

const std::vector<Sustitucion>& SoloSQLite()
{
    static const std::vector<Sustitucion> s = {
        // SQLite's CURRENT_TIMESTAMP is universal time; the server's clock of a company database
        // is the local one (an evening save in Mexico must not be dated the next day). In
        // brackets, so it also stands as a column default.
        {QRegularExpression(QStringLiteral("\\bGETDATE\\s*\\(\\s*\\)|\\bCURRENT_TIMESTAMP\\b"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("(datetime('now', 'localtime'))")},
    };
    return s;
}

const std::vector<Sustitucion>& SoloPostgres()
{
    static const std::vector<Sustitucion> s = {
        // Spanish order: SQLite connections register a collation of that name; the server has
        // ICU's.
        {QRegularExpression(QStringLiteral("\\bCOLLATE\\s+ESPANOL\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("COLLATE \"es-x-icu\"")},
        {QRegularExpression(QStringLiteral("\\bNOT\\s+LIKE\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("NOT ILIKE")},
        {QRegularExpression(QStringLiteral("(?<!NOT )(?<!I)\\bLIKE\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("ILIKE")},
    };
    return s;
}

const std::vector<Sustitucion>& TiposPostgres()
{
    static const std::vector<Sustitucion> s = {
        {QRegularExpression(QStringLiteral("\\bINT(EGER)?\\s+IDENTITY\\s*(\\(\\s*\\d+\\s*,\\s*\\d+\\s*\\))?"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY")},
        // Whole seconds, as dates are bound: a time taken on the server (CURRENT_TIMESTAMP)
        // then compares equal to the same time bound by the program.
        {QRegularExpression(QStringLiteral("\\b(SMALL)?DATETIME\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("TIMESTAMP(0)")},
        {QRegularExpression(QStringLiteral("\\bBIT\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("SMALLINT")},
        {QRegularExpression(QStringLiteral("\\bTINYINT\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("SMALLINT")},
        {QRegularExpression(QStringLiteral("\\bMONEY\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("NUMERIC(18,4)")},
        {QRegularExpression(QStringLiteral("\\bFLOAT\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("DOUBLE PRECISION")},
        {QRegularExpression(QStringLiteral("\\b(IMAGE|VARBINARY\\s*\\(\\s*MAX\\s*\\))"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("BYTEA")},
        {QRegularExpression(QStringLiteral("\\bN?VARCHAR\\s*\\(\\s*MAX\\s*\\)"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("TEXT")},
        {QRegularExpression(QStringLiteral("\\bNVARCHAR\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("VARCHAR")},
        {QRegularExpression(QStringLiteral("\\bNCHAR\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("CHAR")},
        {QRegularExpression(QStringLiteral("\\bNTEXT\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("TEXT")},
    };
    return s;
}

const std::vector<Sustitucion>& TiposSQLite()
{
    static const std::vector<Sustitucion> s = {
        // With PRIMARY KEY this is SQLite's own auto-numbered row id.
        {QRegularExpression(QStringLiteral("\\bINT(EGER)?\\s+IDENTITY\\s*(\\(\\s*\\d+\\s*,\\s*\\d+\\s*\\))?"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("INTEGER")},
        {QRegularExpression(QStringLiteral("\\b(IMAGE|VARBINARY\\s*\\(\\s*MAX\\s*\\))"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("BLOB")},
        {QRegularExpression(QStringLiteral("\\bN?VARCHAR\\s*\\(\\s*MAX\\s*\\)"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("TEXT")},
        {QRegularExpression(QStringLiteral("\\bMONEY\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("NUMERIC(18,4)")},
        // A table's free room per page matters to the server, whose updates may then rewrite a
        // row within its page; SQLite has no such option and refuses the clause.
        {QRegularExpression(QStringLiteral("\\)\\s*WITH\\s*\\(\\s*FILLFACTOR\\s*=\\s*\\d+\\s*\\)"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral(")")},
    };
    return s;
}

void Aplica(QString& texto, const std::vector<Sustitucion>& lista)
{
    for (const auto& s : lista) texto.replace(s.patron, s.reemplazo);
}

QString AdaptaSQLSinCache(const QString& sql, Motor motor)
{
    // Comments may stand before the statement's first word.
    static const QRegularExpression ddl(QStringLiteral("^(\\s*--[^\\n]*\\n)*\\s*(CREATE|ALTER)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression top(QStringLiteral("^(\\s*SELECT\\s+(DISTINCT\\s+)?)TOP\\s+(\\d+)\\s+"),
                                        QRegularExpression::CaseInsensitiveOption);
    const bool esDdl = ddl.match(sql).hasMatch();
    auto trozos = Trocea(sql);
    QString limite;
    bool primero = true;
    for (auto& t : trozos) {
        if (t.corchete) t.texto = IdentificadorCitado(t.texto, motor);
        if (t.citado) continue;
        if (primero) {
            const auto m = top.match(t.texto);
            if (m.hasMatch()) {
                limite = m.captured(3);
                t.texto.replace(0, m.capturedLength(0), m.captured(1));
            }
        }
        primero = false;
        if (motor == Motor::SQLite) Aplica(t.texto, SoloSQLite());
        Aplica(t.texto, Comunes());
        if (motor == Motor::PostgreSQL) Aplica(t.texto, SoloPostgres());
        if (esDdl) Aplica(t.texto, motor == Motor::PostgreSQL ? TiposPostgres() : TiposSQLite());
    }
    if (!limite.isEmpty()) {
        // The limit goes at the very end: a trailing comment would swallow it.
        while (!trozos.empty() && (trozos.back().texto.trimmed().isEmpty() ||
                                   (trozos.back().citado && trozos.back().texto.startsWith(QLatin1String("--")))))
            trozos.pop_back();
    }
    QString r;
    for (const auto& t : trozos) r += t.texto;
    if (!limite.isEmpty()) {
        while (r.endsWith(QLatin1Char(';')) || (!r.isEmpty() && r.back().isSpace())) r.chop(1);
        r += QStringLiteral(" LIMIT ") + limite;
    }
    return r;
}

// The statements already adapted, by engine. The same statements come again and again (a
// posting runs a few dozen, each time): the rewriting costs more than preparing many of them,
// and its result depends only on the text and the engine. Each thread keeps its own, bounded
// by the characters it holds.
struct AdaptadasHilo {
    QHash<QString, QString> porMotor[2];
    qsizetype caracteres = 0;
    ~AdaptadasHilo();
};
// Set once the thread's list is gone: statements run while the program ends (after the list
// was destroyed) are adapted without it.
thread_local bool tAdaptadasTerminadas = false;
AdaptadasHilo::~AdaptadasHilo() { tAdaptadasTerminadas = true; }
thread_local AdaptadasHilo tAdaptadas;

}  // namespace

QString AdaptaSQL(const QString& sql, Motor motor)
{
    if (tAdaptadasTerminadas) return AdaptaSQLSinCache(sql, motor);
    AdaptadasHilo& adaptadas = tAdaptadas;
    constexpr qsizetype kMaximoCaracteres = 8 * 1024 * 1024;
    QHash<QString, QString>& cache = adaptadas.porMotor[motor == Motor::PostgreSQL ? 1 : 0];
    if (const auto it = cache.constFind(sql); it != cache.constEnd()) return *it;
    QString r = AdaptaSQLSinCache(sql, motor);
    if (adaptadas.caracteres + sql.size() + r.size() > kMaximoCaracteres) {
        for (auto& c : adaptadas.porMotor) c.clear();
        adaptadas.caracteres = 0;
    }
    adaptadas.caracteres += sql.size() + r.size();
    cache.insert(sql, r);
    return r;
}

QStringList DivideSentencias(const QString& lote)
{
    QStringList sentencias;
    QString actual;
    for (const auto& t : Trocea(lote)) {
        if (t.citado) { actual += t.texto; continue; }
        int desde = 0;
        for (int i = 0; i < t.texto.size(); ++i) {
            if (t.texto[i] != QLatin1Char(';')) continue;
            actual += t.texto.mid(desde, i - desde);
            if (!actual.trimmed().isEmpty()) sentencias << actual.trimmed();
            actual.clear();
            desde = i + 1;
        }
        actual += t.texto.mid(desde);
    }
    if (!actual.trimmed().isEmpty()) sentencias << actual.trimmed();
    return sentencias;
}

QString MesSQL(const QString& expresion, Motor motor)
{
    if (motor == Motor::PostgreSQL) return QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(expresion);
    // SQLite keeps dates as "yyyy-MM-dd HH:mm:ss" text.
    return QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(expresion);
}

QString AnioMesSQL(const QString& expresion, Motor motor)
{
    if (motor == Motor::PostgreSQL)
        return QStringLiteral("(CAST(EXTRACT(YEAR FROM %1) AS INTEGER) * 100 + CAST(EXTRACT(MONTH FROM %1) AS INTEGER))")
            .arg(expresion);
    return QStringLiteral("(CAST(strftime('%Y', %1) AS INTEGER) * 100 + CAST(strftime('%m', %1) AS INTEGER))")
        .arg(expresion);
}

QString PosicionEnTextoSQL(const QString& texto, const QString& buscado, Motor motor)
{
    return (motor == Motor::SQLite ? QStringLiteral("INSTR(%1, %2)") : QStringLiteral("STRPOS(%1, %2)"))
        .arg(texto, buscado);
}

QString SoloDigitosSQL(const QString& expresion, Motor motor)
{
    return expresion + (motor == Motor::SQLite ? QStringLiteral(" NOT GLOB '*[^0-9]*'") : QStringLiteral(" ~ '^[0-9]+$'"));
}

QString RelojLocalSQL(Motor motor)
{
    return motor == Motor::PostgreSQL ? QStringLiteral("LOCALTIMESTAMP(0)") : QStringLiteral("GETDATE()");
}

QString BloqueaFilasLeidas(Motor motor)
{
    return motor == Motor::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

QString MayorValorSQL(Motor motor, const QString& tabla, const QString& columna, const QString& filtro)
{
    const QString donde = filtro.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro;
    if (motor != Motor::PostgreSQL)
        return QStringLiteral("(SELECT MAX(") + columna + QStringLiteral(") FROM ") + tabla + donde + QStringLiteral(")");
    return QStringLiteral("(SELECT ") + columna + QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") +
           (filtro.isEmpty() ? QString() : filtro + QStringLiteral(" AND ")) + columna +
           QStringLiteral(" IS NOT NULL ORDER BY ") + columna + QStringLiteral(" DESC LIMIT 1)");
}

QString HoraMinutoSQL(const QString& expresion, Motor motor)
{
    if (motor == Motor::PostgreSQL)
        return QStringLiteral("(CAST(EXTRACT(HOUR FROM %1) AS INTEGER) * 100 + CAST(EXTRACT(MINUTE FROM %1) AS INTEGER))")
            .arg(expresion);
    return QStringLiteral("(CAST(strftime('%H', %1) AS INTEGER) * 100 + CAST(strftime('%M', %1) AS INTEGER))")
        .arg(expresion);
}

bool EsDefinicion(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral("^(\\s*--[^\\n]*\\n)*\\s*(CREATE|ALTER|DROP)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

bool EsIdentificador(const QString& nombre)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nombre).hasMatch();
}

}  // namespace provexa::sql
