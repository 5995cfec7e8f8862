/*
 * Computes the formulas of one sheet in memory and gives, for each formula cell, a number, a text
 * or the reason there is no value. A formula's text is cut into tokens, parsed into a tree of
 * nodes, and its references are collected; once this is done for the whole sheet, the trees are
 * evaluated with referenced formulas first, so a reference finds a finished value. Failures travel
 * as ordinary values: a spreadsheet error or an unknown result is returned up the tree like a
 * number, and an unknown outranks an error. The public class does all of this in its constructor
 * and afterwards only looks results up.
 */
#include "platform/workbook/evaluador_formulas.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace provexa {
namespace {

using Pos = std::pair<int, int>;

// A value while computing. Desconocido is what this evaluator cannot tell (it spreads to
// everything computed from it); Error is a spreadsheet error such as #DIV/0!.
struct Valor {
    // Vacio is kept apart from an empty Texto because an empty cell turns into 0, "" or FALSE
    // depending on what it meets, and some criteria tell the two apart.
    enum class T { Vacio, Numero, Texto, Logico, Error, Desconocido };
    T t = T::Vacio;
    // Also holds 1 or 0 for Logico and stays 0 for Vacio, so a condition can test n != 0 on all
    // three kinds.
    double n = 0;
    QString s;  // the text, the error code or the reason the value is unknown

    // Negative zero compares equal to zero, so this replaces it with plain 0.0; negating an empty
    // cell then gives 0 and not -0.
    static Valor Num(double x) { return {T::Numero, x == 0 ? 0.0 : x, {}}; }
    static Valor Txt(const QString& x) { return {T::Texto, 0, x}; }
    static Valor Log(bool b) { return {T::Logico, b ? 1.0 : 0.0, {}}; }
    static Valor Err(const char* codigo) { return {T::Error, 0, QLatin1String(codigo)}; }
    static Valor NoSe(const QString& motivo) { return {T::Desconocido, 0, motivo}; }
    // Callers must test this before reading n or s as a result, because on failure s holds the
    // error code or the reason.
    bool Falla() const { return t == T::Error || t == T::Desconocido; }
};

// ---------------------------------------------------------------------------------------------
// Reading the formula.

struct Token {
    enum class T { Numero, Texto, Nombre, Op, Fin };
    T t = T::Fin;
    QString s;
    double n = 0;
};

// The operators as shared constant texts (formulas of a long report are read by thousands).
QString Operador(QStringView op)
{
    // Returning one of these copies shares its character data, so an operator token needs no
    // allocation of its own.
    static const QString todos[] = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                    QStringLiteral("+"),  QStringLiteral("-"),  QStringLiteral("*"),
                                    QStringLiteral("/"),  QStringLiteral("("),  QStringLiteral(")"),
                                    QStringLiteral(","),  QStringLiteral(":"),  QStringLiteral("="),
                                    QStringLiteral("<"),  QStringLiteral(">")};
    for (const QString& o : todos)
        if (o == op) return o;
    return {};
}

// Cuts the formula into tokens, with or without its leading "=", and ends the list with Fin. On
// false, `error` says why and `out` is incomplete. Characters with no branch here, such as "!",
// "&" or "%", make the whole formula unknown, so it is not half read.
bool Tokens(const QString& f, std::vector<Token>& out, QString& error)
{
    // Only a size estimate, one token for every two characters plus a margin; the vector still
    // grows if a formula needs more.
    out.reserve(size_t(f.size()) / 2 + 2);
    qsizetype i = f.startsWith(QLatin1Char('=')) ? 1 : 0;
    const qsizetype n = f.size();
    auto digito = [&](qsizetype k) { return k < n && f[k].isDigit(); };
    while (i < n) {
        const QChar c = f[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            // Inside quotes, two quotes in a row stand for one: "a""b" is read as a"b. A single
            // quote ends the text, and reaching the end of the formula first is a failure.
            QString t;
            for (++i;; ++i) {
                if (i >= n) {
                    error = QStringLiteral("texto sin cerrar");
                    return false;
                }
                if (f[i] == QLatin1Char('"')) {
                    if (i + 1 < n && f[i + 1] == QLatin1Char('"')) {
                        t += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                t += f[i];
            }
            out.push_back({Token::T::Texto, t, 0});
        } else if (c.isDigit() || (c == QLatin1Char('.') && digito(i + 1))) {
            const qsizetype inicio = i;
            while (digito(i)) ++i;
            if (i < n && f[i] == QLatin1Char('.'))
                for (++i; digito(i);) ++i;
            if (i < n && (f[i] == QLatin1Char('e') || f[i] == QLatin1Char('E'))) {
                // The exponent is looked at through k, and i moves only once a digit is found. In
                // 1.5E+3, k steps over the sign, finds 3 and the number is 1500; in 2E nothing is
                // taken, and the check below refuses the letter left over.
                qsizetype k = i + 1;
                if (k < n && (f[k] == QLatin1Char('+') || f[k] == QLatin1Char('-'))) ++k;
                if (digito(k)) {
                    for (i = k; digito(i);) ++i;
                }
            }
            // Without this check 2A would be split into the number 2 and the name A.
            if (i < n && (f[i].isLetter() || f[i] == QLatin1Char('$'))) {
                error = QStringLiteral("nombre no válido");
                return false;
            }
            const QString texto = f.mid(inicio, i - inicio);
            // The text is kept beside the number because a range such as 3:5 is rebuilt from the
            // texts of its ends.
            out.push_back({Token::T::Numero, texto, texto.toDouble()});
        } else if (c.isLetter() || c == QLatin1Char('$') || c == QLatin1Char('_')) {
            const qsizetype inicio = i;
            while (i < n && (f[i].isLetterOrNumber() || f[i] == QLatin1Char('$') || f[i] == QLatin1Char('.') ||
                             f[i] == QLatin1Char('_')))
                ++i;
            out.push_back({Token::T::Nombre, f.mid(inicio, i - inicio), 0});
        } else {
            // The two-character operators are tried first; otherwise <= would come out as <
            // followed by =.
            const QStringView dos = QStringView(f).mid(i, 2);
            if (dos == u"<>" || dos == u"<=" || dos == u">=") {
                out.push_back({Token::T::Op, Operador(dos), 0});
                i += 2;
            } else if (QStringView(u"+-*/(),:=<>").contains(c)) {
                out.push_back({Token::T::Op, Operador(QStringView(f).mid(i, 1)), 0});
                ++i;
            } else {
                error = QStringLiteral("operador \"%1\" fuera de los que se calculan").arg(c);
                return false;
            }
        }
    }
    // The parser looks at the current token without checking the length. That holds because it
    // advances only past tokens it has recognised, and so stays on this Fin.
    out.push_back({Token::T::Fin, {}, 0});
    return true;
}

// A node of the parsed formula, which owns its children. Signs have one child, Binario has the
// left and the right, and Funcion has one per argument. Celda and Rango use r, while Logico keeps
// 1 or 0 in n.
struct Nodo {
    // Omitido holds the place of an argument left blank, so the later ones keep their positions:
    // IF(A1,,2) has three children.
    enum class K { Numero, Texto, Logico, Celda, Rango, Omitido, Menos, Mas, Binario, Funcion };
    K k = K::Numero;
    double n = 0;
    QString s;  // the text, the operator or the function's name in capitals
    RangoCeldas r;
    std::vector<std::unique_ptr<Nodo>> hijos;
};
using PNodo = std::unique_ptr<Nodo>;

PNodo NuevoNodo(Nodo::K k)
{
    auto p = std::make_unique<Nodo>();
    p->k = k;
    return p;
}

// Recursive descent parser. Comparison calls sum, sum calls product, product calls sign and sign
// calls primary, so the tighter operators end up deeper: 2+3*4 becomes 2+(3*4). A null node means
// failure and is passed straight up. Position and error belong to the object, so one object reads
// one formula.
class Analizador {
public:
    explicit Analizador(std::vector<Token> t) : t_(std::move(t)) {}

    // Gives either the tree with an empty `error`, or null with the reason. Tokens left after a
    // complete expression, as in "1 2", are a failure too.
    PNodo Formula(QString& error)
    {
        PNodo n = Comparacion();
        if (n && Ve().t != Token::T::Fin) Falla(QStringLiteral("fórmula no reconocida"));
        error = error_;
        return error_.isEmpty() ? std::move(n) : nullptr;
    }

private:
    const Token& Ve() const { return t_[i_]; }
    bool EsOp(const char* op) const { return Ve().t == Token::T::Op && Ve().s == QLatin1String(op); }
    // Keeps the first reason, the one nearest the cause, and returns null so that callers can fail
    // in a single statement.
    PNodo Falla(const QString& motivo)
    {
        if (error_.isEmpty()) error_ = motivo;
        return nullptr;
    }
    PNodo Binario(const QString& op, PNodo a, PNodo b)
    {
        auto n = NuevoNodo(Nodo::K::Binario);
        n->s = op;
        n->hijos.push_back(std::move(a));
        n->hijos.push_back(std::move(b));
        return n;
    }

    // Comparisons chain from the left: 1<2<3 is (1<2)<3, which compares TRUE with 3 and gives
    // FALSE, since TRUE/FALSE ranks after numbers.
    PNodo Comparacion()
    {
        PNodo a = Suma();
        while (a && (EsOp("=") || EsOp("<>") || EsOp("<") || EsOp(">") || EsOp("<=") || EsOp(">="))) {
            const QString op = t_[i_++].s;
            PNodo b = Suma();
            if (!b) return nullptr;
            a = Binario(op, std::move(a), std::move(b));
        }
        return a;
    }
    // The loop hangs what it has read so far on the left of the next operator, so 8-3-2 is (8-3)-2
    // = 3. Recursing on the right side instead would give 7.
    PNodo Suma()
    {
        PNodo a = Producto();
        while (a && (EsOp("+") || EsOp("-"))) {
            const QString op = t_[i_++].s;
            PNodo b = Producto();
            if (!b) return nullptr;
            a = Binario(op, std::move(a), std::move(b));
        }
        return a;
    }
    PNodo Producto()
    {
        PNodo a = Unario();
        while (a && (EsOp("*") || EsOp("/"))) {
            const QString op = t_[i_++].s;
            PNodo b = Unario();
            if (!b) return nullptr;
            a = Binario(op, std::move(a), std::move(b));
        }
        return a;
    }
    // Signs bind tighter than * and /, so -2*3 is (-2)*3, and repeated signs such as --2 nest one
    // node each.
    PNodo Unario()
    {
        // Every nesting (parentheses, arguments, signs) passes here; spreadsheet programs
        // allow 64 levels, and a deeper text is no formula they would compute.
        struct Nivel {
            int& n;
            // Binds to the parser's counter and raises it; the destructor lowers it again on
            // whichever return is taken, so sibling expressions do not add up.
            explicit Nivel(int& x) : n(++x) {}
            ~Nivel() { --n; }
        } nivel(profundidad_);
        // Limits how deep the parser can call itself. A long sum adds no levels, because its terms
        // are read in a loop.
        if (profundidad_ > 256) return Falla(QStringLiteral("fórmula demasiado anidada"));
        if (EsOp("-") || EsOp("+")) {
            auto n = NuevoNodo(EsOp("-") ? Nodo::K::Menos : Nodo::K::Mas);
            ++i_;
            PNodo x = Unario();
            if (!x) return nullptr;
            n->hijos.push_back(std::move(x));
            return n;
        }
        return Primario();
    }
    // Called with ":" as the current token and the left end already read as text. Both ends are
    // joined again and DeDireccion decides whether they form a range, so an end has to be written
    // out and cannot be computed.
    PNodo Rango(const QString& desde)
    {
        ++i_;  // ':'
        if (Ve().t != Token::T::Nombre && Ve().t != Token::T::Numero) return Falla(QStringLiteral("rango no válido"));
        const auto r = RangoCeldas::DeDireccion(desde + QLatin1Char(':') + t_[i_++].s);
        if (!r) return Falla(QStringLiteral("rango no válido"));
        auto n = NuevoNodo(Nodo::K::Rango);
        n->r = *r;
        return n;
    }
    PNodo Primario()
    {
        const Token t = Ve();
        switch (t.t) {
        case Token::T::Numero: {
            ++i_;
            if (EsOp(":")) return Rango(t.s);
            auto n = NuevoNodo(Nodo::K::Numero);
            n->n = t.n;
            return n;
        }
        case Token::T::Texto: {
            ++i_;
            auto n = NuevoNodo(Nodo::K::Texto);
            n->s = t.s;
            return n;
        }
        case Token::T::Nombre: {
            ++i_;
            // The parenthesis is checked before the address, because a function name such as LOG10
            // also has the shape of a cell. The name is not looked up here: an unknown function
            // fails only when it is evaluated, so IF(TRUE,1,FOO()) still gives 1.
            if (EsOp("(")) return Funcion(t.s.toUpper());
            if (EsOp(":")) return Rango(t.s);
            if (t.s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
                t.s.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                auto n = NuevoNodo(Nodo::K::Logico);
                n->n = t.s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
                return n;
            }
            const auto r = RangoCeldas::DeDireccion(t.s);
            if (!r) return Falla(QStringLiteral("nombre \"%1\" fuera de los que se calculan").arg(t.s));
            // Evaluating a Celda node reads only the first corner of r.
            auto n = NuevoNodo(Nodo::K::Celda);
            n->r = *r;
            return n;
        }
        case Token::T::Op:
            // Parentheses leave no node behind, they only group. So (A1) is still a plain
            // reference to the functions that ask for one.
            if (EsOp("(")) {
                ++i_;
                PNodo x = Comparacion();
                if (!x) return nullptr;
                if (!EsOp(")")) return Falla(QStringLiteral("paréntesis sin cerrar"));
                ++i_;
                return x;
            }
            return Falla(QStringLiteral("fórmula no reconocida"));
        case Token::T::Fin: break;
        }
        return Falla(QStringLiteral("fórmula incompleta"));
    }
    // Called with "(" as the current token. The name arrives in capitals, which lets the evaluator
    // compare it exactly.
    PNodo Funcion(const QString& nombre)
    {
        auto n = NuevoNodo(Nodo::K::Funcion);
        n->s = nombre;
        ++i_;  // '('
        if (EsOp(")")) {
            ++i_;
            return n;
        }
        for (;;) {
            // A comma or closing parenthesis where an argument should start means a blank one.
            // After "1," in F(1,) the next token is ")", so the function gets two children, the
            // second Omitido.
            if (EsOp(",") || EsOp(")")) {
                n->hijos.push_back(NuevoNodo(Nodo::K::Omitido));
            } else {
                PNodo a = Comparacion();
                if (!a) return nullptr;
                n->hijos.push_back(std::move(a));
            }
            if (EsOp(",")) {
                ++i_;
            } else if (EsOp(")")) {
                ++i_;
                return n;
            } else {
                return Falla(QStringLiteral("paréntesis sin cerrar"));
            }
        }
    }

    std::vector<Token> t_;
    // Index of the next token to read.
    size_t i_ = 0;
    int profundidad_ = 0;
    QString error_;
};

// ---------------------------------------------------------------------------------------------
// Numbers as the spreadsheet programs treat them.

// Equal to about 15 significant digits, as the programs compare.
bool CasiIgual(double a, double b)
{
    // Needed besides the tolerance: with a = 0 the strict < below is 0 < 0, and two equal
    // infinities subtract to NaN.
    if (a == b) return true;
    // The divisor is 2^48, so the allowed difference is about 3.6e-15 of a. 0.1+0.2 and 0.3 differ
    // by about 5.6e-17 against a limit near 1.1e-15, and count as equal. As the limit is relative,
    // nothing but zero equals zero.
    return std::fabs(a - b) < std::fabs(a) * (1.0 / (16777216.0 * 16777216.0));
}

// A sum or difference that cancels to within the last bits is zero (1.1 - 1 - 0.1 gives 0).
double Suma(double a, double b)
{
    // Only operands of opposite sign can cancel. The leftover has to be removed here, because a
    // later comparison with 0 would not forgive it.
    if (((a < 0 && b > 0) || (a > 0 && b < 0)) && CasiIgual(a, -b)) return 0;
    return a + b;
}

// The value to 15 significant digits: 1.005 * 100 is 100.49999999999999 in binary and
// 100.5 for a spreadsheet, so ROUND(1.005; 2) gives 1.01.
double Quince(double x)
{
    if (!std::isfinite(x) || x == 0) return x;
    char buf[40];
    // snprintf and strtod use the same C locale, so the decimal mark written is the one read back.
    // The longest text %.15g can produce here is far shorter than the buffer.
    std::snprintf(buf, sizeof buf, "%.15g", x);
    return std::strtod(buf, nullptr);
}

// ROUND (halves away from zero) and TRUNC to `digitos` decimals (negative: tens, hundreds ...).
double Redondea(double x, double digitos, bool trunca)
{
    // A fractional count of decimals loses its fraction: 2.9 means 2.
    const double d = std::trunc(digitos);
    if (!std::isfinite(x) || x == 0) return x;
    // Past these limits 10^d is beyond a double. So many decimals leave x as it is, and rounding
    // to so large a unit gives 0.
    if (d > 308) return x;
    if (d < -308) return 0;
    const double p = std::pow(10.0, std::fabs(d));
    // Scales so that the wanted digit becomes the units digit. ROUND(1250,-2) has p = 100: 12.5
    // rounds to 13 and comes back as 1300. TRUNC(-1.29,1) goes through -12.9 and -12 to -1.2.
    double y = d >= 0 ? x * p : x / p;
    // If scaling overflows, x is so large that it has no decimals to round away.
    if (!std::isfinite(y)) return x;
    // This must come between scaling and rounding; a half that binary arithmetic left slightly low
    // would otherwise round down.
    y = Quince(y);
    y = trunca ? std::trunc(y) : std::round(y);
    return d >= 0 ? y / p : y * p;
}

// Text that some reader's language settings could take for a number or a date ("1,234.50",
// "12.5", "01/02/2025").
bool PareceNumero(const QString& s)
{
    // Wider than any single number format: 10:30 and 1.2.3 match as well. A match leads to an
    // unknown result and not to a conversion, so matching too much costs a value but does not give
    // a wrong one.
    static const QRegularExpression re(QStringLiteral("^\\s*[-+$]?[0-9.,/: ]*[0-9][0-9.,/: ]*%?\\s*$"));
    return re.match(s).hasMatch();
}

// Text whose order is the same in every program and language: letters a-z, digits, blanks.
bool TextoSimple(const QString& s)
{
    // Accented letters and punctuation are refused, the hyphen included. Empty text passes.
    for (QChar c : s)
        if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == QLatin1Char(' '))) return false;
    return true;
}

// Matches with the criteria wildcards: * any run, ? one character, ~ takes the next literally.
bool CoincideComodin(const QString& patron, const QString& texto)
{
    // Without wildcards a plain comparison gives the same answer and needs no regular expression.
    if (!patron.contains(QLatin1Char('*')) && !patron.contains(QLatin1Char('?')) && !patron.contains(QLatin1Char('~')))
        return patron.compare(texto, Qt::CaseInsensitive) == 0;
    QString re;
    for (qsizetype i = 0; i < patron.size(); ++i) {
        const QChar c = patron[i];
        // Consumes the character after ~ and escapes it, so "a~*b*" becomes a literal "a*b"
        // followed by anything. A ~ at the very end has nothing to protect and is matched as
        // itself.
        if (c == QLatin1Char('~') && i + 1 < patron.size()) re += QRegularExpression::escape(QString(patron[++i]));
        else if (c == QLatin1Char('*')) re += QStringLiteral(".*");
        else if (c == QLatin1Char('?')) re += QLatin1Char('.');
        else re += QRegularExpression::escape(QString(c));
    }
    // The pattern has to cover the whole text, so "ab" does not match "abc". The dot option lets *
    // and ? cross line breaks.
    const QRegularExpression e(QRegularExpression::anchoredPattern(re),
                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return e.match(texto).hasMatch();
}

// -1, 0 or 1 comparing two values the way the comparison operators do (empty is 0, "" or
// FALSE beside the other side; numbers before text before TRUE/FALSE; text without regard to
// case). Sets `falla` when it cannot tell.
int Compara(Valor a, Valor b, bool soloIgualdad, Valor& falla)
{
    using T = Valor::T;
    // Gives an empty value the kind of the other side, so an empty cell equals 0, "" and FALSE
    // alike.
    auto vacio = [](const Valor& otro) {
        return otro.t == T::Texto ? Valor::Txt({}) : otro.t == T::Logico ? Valor::Log(false) : Valor::Num(0);
    };
    // Two empties are settled first, since neither side could give the other a kind.
    if (a.t == T::Vacio && b.t == T::Vacio) return 0;
    if (a.t == T::Vacio) a = vacio(b);
    if (b.t == T::Vacio) b = vacio(a);
    auto rango = [](T t) { return t == T::Numero ? 0 : t == T::Texto ? 1 : 2; };
    // Different kinds are decided by rank alone: any text is greater than any number. Errors and
    // unknowns have no rank of their own, so callers must filter them out first.
    if (rango(a.t) != rango(b.t)) return rango(a.t) < rango(b.t) ? -1 : 1;
    if (a.t == T::Texto) {
        const int c = a.s.compare(b.s, Qt::CaseInsensitive);
        // For = and <> only equal or different matters. Returning here avoids the language check
        // below, so texts with accents can still be tested for equality.
        if (c == 0 || soloIgualdad) return c == 0 ? 0 : 1;
        if (!TextoSimple(a.s) || !TextoSimple(b.s)) {
            // The 0 returned here means nothing; callers have to look at `falla` before using the
            // result.
            falla = Valor::NoSe(QStringLiteral("orden de textos que depende del idioma"));
            return 0;
        }
        return c < 0 ? -1 : 1;
    }
    if (CasiIgual(a.n, b.n)) return 0;
    return a.n < b.n ? -1 : 1;
}

// Turns the three-way result of a comparison into the answer for one operator. Any text other than
// the first five is taken as >=, so callers must pass one of the six comparison operators.
bool Cumple(const QString& op, int c)
{
    if (op == QLatin1String("=")) return c == 0;
    if (op == QLatin1String("<>")) return c != 0;
    if (op == QLatin1String("<")) return c < 0;
    if (op == QLatin1String(">")) return c > 0;
    if (op == QLatin1String("<=")) return c <= 0;
    return c >= 0;  // ">="
}

// The condition of SUMIF and COUNTIF.
struct Criterio {
    // Three modes concern emptiness: Vacios takes only truly empty cells, NoVacios the rest, and
    // VaciosOTextoVacio also takes cells whose text is "".
    enum class Modo { Numero, Texto, Vacios, NoVacios, VaciosOTextoVacio };
    Modo modo = Modo::Numero;
    QString op = QStringLiteral("=");
    double n = 0;
    QString texto;

    // Fails (Desconocido or Error) when the criterion cannot be read the same way everywhere.
    static Valor Lee(const Valor& c, Criterio& r)
    {
        using T = Valor::T;
        if (c.Falla()) return c;
        // A plain number means "equal to it". This branch leaves op alone, so it relies on `r`
        // being newly made with its default "=".
        if (c.t == T::Numero) {
            r.modo = Modo::Numero;
            r.n = c.n;
            return {};
        }
        if (c.t != T::Texto) return Valor::NoSe(QStringLiteral("criterio que no es número ni texto"));
        QString resto = c.s;
        r.op.clear();
        // The longer operators come first; with "<" ahead, "<=5" would be read as "<" and the text
        // "=5".
        for (const char* op : {"<=", ">=", "<>", "<", ">", "="}) {
            if (resto.startsWith(QLatin1String(op))) {
                r.op = QLatin1String(op);
                resto = resto.mid(r.op.size());
                break;
            }
        }
        static const QRegularExpression entero(QStringLiteral("^[-+]?[0-9]+$"));
        // Nothing follows the operator: "" looks for empty cells or empty text, "=" for empty
        // cells and "<>" for filled ones. An ordering operator alone has nothing to compare with.
        if (resto.isEmpty()) {
            if (r.op.isEmpty()) r.modo = Modo::VaciosOTextoVacio;
            else if (r.op == QLatin1String("=")) r.modo = Modo::Vacios;
            else if (r.op == QLatin1String("<>")) r.modo = Modo::NoVacios;
            else return Valor::NoSe(QStringLiteral("criterio incompleto"));
            return {};
        }
        if (r.op.isEmpty()) r.op = QStringLiteral("=");
        // Only whole numbers in plain digits read alike in every language: ">=10" gives op ">="
        // and n = 10, while ">=1.5" goes on to the next check and ends as unknown.
        if (entero.match(resto).hasMatch()) {
            r.modo = Modo::Numero;
            r.n = resto.toDouble();
            return {};
        }
        if (PareceNumero(resto) || resto.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
            resto.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return Valor::NoSe(QStringLiteral("criterio que depende del idioma"));
        r.modo = Modo::Texto;
        r.texto = resto;
        return {};
    }

    // 1 the cell meets it, 0 it does not, -1 cannot tell.
    int Coincide(const Valor& v) const
    {
        using T = Valor::T;
        const bool distinto = op == QLatin1String("<>");
        const bool igual = op == QLatin1String("=");
        if (v.t == T::Desconocido) return -1;
        switch (modo) {
        case Modo::Vacios: return v.t == T::Vacio;
        case Modo::NoVacios: return v.t != T::Vacio;
        case Modo::VaciosOTextoVacio: return v.t == T::Vacio || (v.t == T::Texto && v.s.isEmpty());
        case Modo::Numero:
            // The three-way result is worked out here and passed to Cumple, with nearly equal
            // numbers counted as equal: a cell of 12 against ">=10" gives 1, which satisfies it.
            if (v.t == T::Numero) return Cumple(op, CasiIgual(v.n, n) ? 0 : v.n < n ? -1 : 1);
            // Whether "12" or "1,234.50" as text equals a number differs between programs;
            // greater and less than only ever compare numbers.
            if (v.t == T::Texto && (igual || distinto) && PareceNumero(v.s)) return -1;
            // An error cell does not equal a number, but whether it counts as different is left
            // unknown.
            if (v.t == T::Error) return distinto ? -1 : 0;
            // What is left is of another kind (empty, text or TRUE/FALSE), so it meets "<>5" and
            // fails the other operators.
            return distinto ? 1 : 0;
        case Modo::Texto:
            if (igual || distinto) {
                if (v.t == T::Error) return distinto ? -1 : 0;
                // Wildcards apply only with = and <>. Cells that are not text count as different,
                // so "<>x" also takes numbers and empty cells.
                const bool es = v.t == T::Texto && CoincideComodin(texto, v.s);
                return igual ? es : !es;
            }
            if (v.t != T::Texto) return 0;
            // An ordering is answered only when both texts sort alike everywhere; otherwise the
            // caller receives "cannot tell".
            if (!TextoSimple(v.s) || !TextoSimple(texto)) return -1;
            return Cumple(op, v.s.compare(texto, Qt::CaseInsensitive));
        }
        return -1;
    }
};

// ---------------------------------------------------------------------------------------------
// The sheet's computation.

class Calculo {
public:
    Calculo(const HojaExcel& hoja, const QDateTime& ahora) : hoja_(hoja), ahora_(ahora) {}

    // Parses every formula before evaluating any, since the order of evaluation depends on all
    // their references. The second loop turns the internal values into the public results.
    std::map<Pos, ValorFormula> Calcula()
    {
        for (const auto& [pos, celda] : hoja_.Celdas()) {
            if (celda.tipo != Celda::Tipo::Formula) continue;
            // The entry is made even if the text cannot be read, so that the cell still reports
            // its reason and formulas using it become unknown.
            Formula& f = formulas_[pos];
            std::vector<Token> t;
            if (Tokens(celda.texto, t, f.error)) f.arbol = Analizador(std::move(t)).Formula(f.error);
            if (f.arbol) Recoge(*f.arbol, f);
        }
        EnOrden();
        std::map<Pos, ValorFormula> r;
        for (const auto& [pos, formula] : formulas_) {
            const Valor& v = formula.valor;
            ValorFormula& x = r[pos];
            switch (v.t) {
            case Valor::T::Numero:
                x.tipo = ValorFormula::Tipo::Numero;
                x.numero = v.n;
                break;
            case Valor::T::Texto:
                x.tipo = ValorFormula::Tipo::Texto;
                x.texto = v.s;
                break;
            // TRUE/FALSE and errors leave this class as a reason only. Inside it they stay real
            // values, so another formula can still use them, for example as the condition of an
            // IF.
            case Valor::T::Logico: x.motivo = QStringLiteral("resultado VERDADERO/FALSO"); break;
            case Valor::T::Error: x.motivo = QStringLiteral("error ") + v.s; break;
            default: x.motivo = v.s; break;
            }
        }
        return r;
    }

private:
    struct Formula {
        PNodo arbol;
        QString error;
        // True if SUBTOTAL appears anywhere in the tree, even in a branch that is not taken.
        bool subtotal = false;
        // All references in the text, including those in IF branches that are not evaluated. So
        // IF(TRUE,1,A1) written in A1 counts as circular.
        std::vector<RangoCeldas> referencias;
        // 0 is a formula not reached yet.
        int estado = 0;  // 1 being followed, 2 computed
        bool circular = false;
        Valor valor;
    };

    static void Recoge(const Nodo& n, Formula& f)
    {
        if (n.k == Nodo::K::Celda || n.k == Nodo::K::Rango) f.referencias.push_back(n.r);
        if (n.k == Nodo::K::Funcion && n.s == QLatin1String("SUBTOTAL")) f.subtotal = true;
        for (const auto& h : n.hijos) Recoge(*h, f);
    }

    // Calls f(position, cell) for the cells of `m` inside the range, in row order.
    template <class M, class F>
    static void EnRango(const M& m, const RangoCeldas& r, F&& f)
    {
        // The map is ordered by row and then column, so the walk runs from the first corner to the
        // last. For B2:C3 it also meets D2 and A3, which the column check skips. Only stored cells
        // are visited, so a whole column costs no more than the cells in the rows it spans.
        const Pos fin{r.fila2, r.columna2};
        for (auto it = m.lower_bound(Pos{r.fila1, r.columna1}); it != m.end() && it->first <= fin; ++it) {
            if (it->first.second < r.columna1 || it->first.second > r.columna2) continue;
            if (!f(it->first, it->second)) return;
        }
    }

    // Each formula after the formula cells it refers to, without recursion (a running total
    // down ten thousand rows is ten thousand links). Cells in a cycle get no value.
    void EnOrden()
    {
        // One formula waiting on the stack: the formula cells it needs and the index of the next
        // one to look at.
        struct Paso {
            Pos pos;
            std::vector<Pos> deps;
            size_t i = 0;
        };
        // Cells without a formula are left out, since their values need no order. A cell referred
        // to twice appears twice, which does no harm: the second time it is already computed.
        auto dependencias = [&](const Pos& p) {
            std::vector<Pos> d;
            for (const RangoCeldas& r : formulas_[p].referencias)
                EnRango(formulas_, r, [&](const Pos& q, const Formula&) {
                    d.push_back(q);
                    return true;
                });
            return d;
        };
        for (auto& [inicio, f] : formulas_) {
            // The inner loop empties its stack before returning here, so a state other than 0
            // means already computed.
            if (f.estado) continue;
            std::vector<Paso> pila;
            f.estado = 1;
            pila.push_back({inicio, dependencias(inicio)});
            while (!pila.empty()) {
                Paso& paso = pila.back();
                if (paso.i < paso.deps.size()) {
                    // Copied out of the step because push_back below may move the stack's
                    // elements. `paso` must not be used after that; the loop takes it again from
                    // the top.
                    const Pos d = paso.deps[paso.i++];
                    int& e = formulas_[d].estado;
                    if (e == 0) {
                        e = 1;
                        pila.push_back({d, dependencias(d)});
                    } else if (e == 1) {
                        // Meeting a formula still being followed closes a cycle, made up of the
                        // stack from its top down to that formula. With A1 using B1, B1 using C1
                        // and C1 using B1, C1 and B1 are marked. A1 is not, but it becomes unknown
                        // through the value of B1.
                        for (auto it = pila.rbegin(); it != pila.rend(); ++it) {
                            formulas_[it->pos].circular = true;
                            if (it->pos == d) break;
                        }
                    }
                    continue;
                }
                const Pos p = paso.pos;
                pila.pop_back();
                Formula& calculada = formulas_[p];
                // By now the formulas this one refers to have been followed, so their values can
                // be read and any cycle through it that they closed is already marked.
                calculada.valor = calculada.circular ? Valor::NoSe(QStringLiteral("referencia circular")) : DeFormula(calculada);
                calculada.estado = 2;
            }
        }
    }

    // Applies what holds for a finished cell and not for intermediate values: an empty result
    // shows as 0, and infinities or NaN become #NUM!, as with 1E308*10.
    Valor DeFormula(const Formula& f)
    {
        if (!f.arbol) return Valor::NoSe(f.error);
        Valor v = Eval(*f.arbol);
        if (v.t == Valor::T::Vacio) return Valor::Num(0);  // "=A9" over an empty cell shows 0
        if (v.t == Valor::T::Numero && !std::isfinite(v.n)) return Valor::Err("#NUM!");
        return v;
    }

    // A position the sheet does not store counts as empty.
    Valor DeCelda(const Pos& p) const
    {
        const auto it = hoja_.Celdas().find(p);
        return it == hoja_.Celdas().end() ? Valor() : DeCelda(p, it->second);
    }

    Valor DeCelda(const Pos& p, const Celda& c) const
    {
        switch (c.tipo) {
        case Celda::Tipo::Numero: return Valor::Num(c.numero);
        case Celda::Tipo::Texto: return Valor::Txt(c.texto);
        case Celda::Tipo::Formula: {
            const auto f = formulas_.find(p);
            // Only finished formulas give a value; EnOrden brings this about by computing
            // references first.
            if (f == formulas_.end() || f->second.estado != 2) return Valor::NoSe(QStringLiteral("fórmula sin calcular"));
            return f->second.valor;
        }
        case Celda::Tipo::Vacia: break;
        }
        return {};
    }

    // Calls f(position, value) for the cells of the range that are not empty, in row order;
    // f returns false to stop.
    template <class F>
    void Recorre(const RangoCeldas& r, F&& f) const
    {
        // Cells stored with tipo Vacia are passed over like those not stored, so a caller that
        // needs the number of empty cells must subtract from the area.
        EnRango(hoja_.Celdas(), r, [&](const Pos& p, const Celda& c) {
            if (c.tipo == Celda::Tipo::Vacia) return true;
            return f(p, DeCelda(p, c));
        });
    }

    static bool EsReferencia(const Nodo& n) { return n.k == Nodo::K::Celda || n.k == Nodo::K::Rango; }

    // What arithmetic makes of a value: empty is 0 and TRUE is 1. Text is not converted, because
    // its reading depends on the program and language. Failures pass through unchanged, so a
    // single Falla test on the result is enough.
    static Valor ANumero(const Valor& v)
    {
        switch (v.t) {
        case Valor::T::Vacio: return Valor::Num(0);
        case Valor::T::Logico: return Valor::Num(v.n);
        case Valor::T::Texto: return Valor::NoSe(QStringLiteral("texto usado como número"));
        default: return v;
        }
    }

    Valor Numero(const Nodo& n)
    {
        return ANumero(Eval(n));
    }

    // Computes one node by computing its children. The functions that accept ranges inspect the
    // argument node themselves, so a Rango arriving here stands where a single value was expected.
    Valor Eval(const Nodo& n)
    {
        switch (n.k) {
        case Nodo::K::Numero: return Valor::Num(n.n);
        case Nodo::K::Texto: return Valor::Txt(n.s);
        case Nodo::K::Logico: return Valor::Log(n.n != 0);
        case Nodo::K::Omitido: return {};
        case Nodo::K::Celda: return DeCelda({n.r.fila1, n.r.columna1});
        case Nodo::K::Rango: return Valor::NoSe(QStringLiteral("rango usado como un solo valor"));
        case Nodo::K::Menos: {
            const Valor x = Numero(*n.hijos[0]);
            return x.Falla() ? x : Valor::Num(-x.n);
        }
        // Unlike minus, plus does not force a number: "=+A1" over a text gives that text.
        case Nodo::K::Mas: {
            const Valor x = Eval(*n.hijos[0]);
            return x.t == Valor::T::Vacio ? Valor::Num(0) : x;
        }
        case Nodo::K::Binario: return Binario(n);
        case Nodo::K::Funcion: return Funcion(n);
        }
        return Valor::NoSe(QStringLiteral("fórmula no reconocida"));
    }

    // The unknown one of two values first, then the first error.
    static const Valor* PrimeraFalla(const Valor& a, const Valor& b)
    {
        // An unknown operand might itself have been an error, so reporting the other side's error
        // could name the wrong one. The result points into the arguments, which the caller has to
        // keep alive while using it.
        if (a.t == Valor::T::Desconocido) return &a;
        if (b.t == Valor::T::Desconocido) return &b;
        if (a.Falla()) return &a;
        if (b.Falla()) return &b;
        return nullptr;
    }

    Valor Binario(const Nodo& n)
    {
        const Valor a = Eval(*n.hijos[0]);
        const Valor b = Eval(*n.hijos[1]);
        if (const Valor* f = PrimeraFalla(a, b)) return *f;
        const QString& op = n.s;
        if (op.size() == 1 && QStringLiteral("+-*/").contains(op)) {
            const Valor x = ANumero(a), y = ANumero(b);
            if (const Valor* f = PrimeraFalla(x, y)) return *f;
            switch (op[0].toLatin1()) {
            case '+': return Valor::Num(Suma(x.n, y.n));
            // Subtraction goes through Suma with the sign turned, so the rule about cancelling to
            // zero covers both operations.
            case '-': return Valor::Num(Suma(x.n, -y.n));
            case '*': return Valor::Num(x.n * y.n);
            default: return y.n == 0 ? Valor::Err("#DIV/0!") : Valor::Num(x.n / y.n);
            }
        }
        Valor falla;
        const bool soloIgualdad = op == QLatin1String("=") || op == QLatin1String("<>");
        // Failures in a or b have already been returned above, as Compara requires.
        const int c = Compara(a, b, soloIgualdad, falla);
        return falla.Falla() ? falla : Valor::Log(Cumple(op, c));
    }

    // The numbers of the arguments from `desde` on, the way SUM reads them: inside references
    // only numbers count (text, TRUE/FALSE and empty cells are passed over); a value given
    // directly counts when it is a number or TRUE/FALSE. `fuera` leaves cells out.
    Valor Numeros(const Nodo& fn, size_t desde, std::vector<double>& v,
                  const std::function<bool(const Pos&)>& fuera = {})
    {
        // The first error found is kept while the walk goes on, because an unknown further along
        // must win over it. With neither, the empty value returned at the end does not count as a
        // failure.
        Valor error;
        for (size_t i = desde; i < fn.hijos.size(); ++i) {
            const Nodo& a = *fn.hijos[i];
            if (EsReferencia(a)) {
                Valor desconocido;
                Recorre(a.r, [&](const Pos& p, const Valor& x) {
                    // Excluded cells are skipped before their value is looked at, so their errors
                    // and unknowns do not count either.
                    if (fuera && fuera(p)) return true;
                    if (x.t == Valor::T::Numero) v.push_back(x.n);
                    else if (x.t == Valor::T::Desconocido) desconocido = x;
                    else if (x.t == Valor::T::Error && !error.Falla()) error = x;
                    return x.t != Valor::T::Desconocido;
                });
                if (desconocido.Falla()) return desconocido;
                continue;
            }
            const Valor x = Eval(a);
            if (x.t == Valor::T::Desconocido) return x;
            if (x.t == Valor::T::Error) {
                if (!error.Falla()) error = x;
            } else if (x.t == Valor::T::Numero || x.t == Valor::T::Logico) {
                // TRUE written as an argument counts as 1, so SUM(TRUE,2) is 3, whereas a cell
                // holding TRUE inside a reference is passed over.
                v.push_back(x.n);
            } else if (a.k == Nodo::K::Omitido) {
                // A blank argument is a real 0 and changes more than sums: AVERAGE(1,) is 0.5.
                v.push_back(0);
            } else {
                return Valor::NoSe(QStringLiteral("texto usado como número"));
            }
        }
        return error;
    }

    // COUNT (only numbers) or COUNTA (every value) over the arguments from `desde` on.
    Valor Cuenta(const Nodo& fn, size_t desde, bool todos, const std::function<bool(const Pos&)>& fuera = {})
    {
        // In references, errors are counted by COUNTA and ignored by COUNT. An unknown stops
        // COUNT, because it might be a number, but not COUNTA.
        double n = 0;
        for (size_t i = desde; i < fn.hijos.size(); ++i) {
            const Nodo& a = *fn.hijos[i];
            if (EsReferencia(a)) {
                Valor desconocido;
                Recorre(a.r, [&](const Pos& p, const Valor& x) {
                    if (fuera && fuera(p)) return true;
                    // A formula cell is never empty, whatever it gives.
                    if (todos || x.t == Valor::T::Numero) ++n;
                    else if (x.t == Valor::T::Desconocido) desconocido = x;
                    return !desconocido.Falla();
                });
                if (desconocido.Falla()) return desconocido;
                continue;
            }
            // A blank argument is not counted by guesswork; the whole result becomes unknown.
            if (a.k == Nodo::K::Omitido) return Valor::NoSe(QStringLiteral("argumento omitido"));
            const Valor x = Eval(a);
            if (x.t == Valor::T::Desconocido) return x;
            if (todos || x.t == Valor::T::Numero || x.t == Valor::T::Logico) ++n;
            else if (x.t == Valor::T::Texto) return Valor::NoSe(QStringLiteral("texto usado como número"));
        }
        return Valor::Num(n);
    }

    // `funcion` uses the numbering of SUBTOTAL, which the plain functions share: 9 for SUM, 1 for
    // AVERAGE, 4 for MAX and 5 for MIN.
    static Valor Estadistica(int funcion, const std::vector<double>& v)
    {
        const double n = double(v.size());
        // Compensated sum, so long columns of amounts add up to the cent.
        double suma = 0, c = 0;
        for (double x : v) {
            const double t = suma + x;
            // c gathers the low digits each addition drops, taken from whichever operand was
            // smaller. For 1e16, 1, -1e16 the running sum ends at 0, but c has kept the 1 and the
            // total is 1.
            c += std::fabs(suma) >= std::fabs(x) ? (suma - t) + x : (x - t) + suma;
            suma = t;
        }
        suma += c;
        switch (funcion) {
        // With no numbers an average has no value, whereas MAX, MIN and PRODUCT give 0.
        case 1: return v.empty() ? Valor::Err("#DIV/0!") : Valor::Num(suma / n);
        case 4: return v.empty() ? Valor::Num(0) : Valor::Num(*std::max_element(v.begin(), v.end()));
        case 5: return v.empty() ? Valor::Num(0) : Valor::Num(*std::min_element(v.begin(), v.end()));
        case 6: {
            if (v.empty()) return Valor::Num(0);
            double p = 1;
            for (double x : v) p *= x;
            return Valor::Num(p);
        }
        case 7: case 8: case 10: case 11: {
            // 7 and 10 treat the numbers as a sample, dividing by n-1 and needing two; 8 and 11
            // divide by n and need one. For 2 and 4 the mean is 3 and the squares add up to 2, so
            // VAR is 2 and VARP is 1.
            const bool muestra = funcion == 7 || funcion == 10;
            if (v.size() < (muestra ? 2u : 1u)) return Valor::Err("#DIV/0!");
            const double media = suma / n;
            double s = 0;
            for (double x : v) s += (x - media) * (x - media);
            const double var = s / (muestra ? n - 1 : n);
            // 7 and 8 are standard deviations, the square roots of the variances 10 and 11.
            return Valor::Num(funcion <= 8 ? std::sqrt(var) : var);
        }
        default: return Valor::Num(suma);  // 9
        }
    }

    Valor Agregado(const Nodo& fn, int funcion)
    {
        if (fn.hijos.empty()) return Valor::NoSe(QStringLiteral("función sin argumentos"));
        std::vector<double> v;
        const Valor f = Numeros(fn, 0, v);
        return f.Falla() ? f : Estadistica(funcion, v);
    }

    // Picks the computation by name, which the parser has put in capitals. Argument counts are
    // checked before any child is indexed.
    Valor Funcion(const Nodo& fn)
    {
        const QString& f = fn.s;
        const size_t n = fn.hijos.size();
        auto argumentos = [&](size_t minimo, size_t maximo) { return n >= minimo && n <= maximo; };
        const auto malos = [&] { return Valor::NoSe(QStringLiteral("%1 con argumentos no válidos").arg(f)); };

        if (f == QLatin1String("SUM")) return Agregado(fn, 9);
        if (f == QLatin1String("AVERAGE")) return Agregado(fn, 1);
        if (f == QLatin1String("MAX")) return Agregado(fn, 4);
        if (f == QLatin1String("MIN")) return Agregado(fn, 5);
        if (f == QLatin1String("COUNT") || f == QLatin1String("COUNTA"))
            return n ? Cuenta(fn, 0, f == QLatin1String("COUNTA")) : malos();
        if (f == QLatin1String("ROUND") || f == QLatin1String("TRUNC")) {
            const bool trunca = f == QLatin1String("TRUNC");
            if (!argumentos(trunca ? 1 : 2, 2)) return malos();
            const Valor x = Numero(*fn.hijos[0]);
            const Valor d = n > 1 ? Numero(*fn.hijos[1]) : Valor::Num(0);
            if (const Valor* e = PrimeraFalla(x, d)) return *e;
            return Valor::Num(Redondea(x.n, d.n, trunca));
        }
        if (f == QLatin1String("INT") || f == QLatin1String("ABS")) {
            if (!argumentos(1, 1)) return malos();
            const Valor x = Numero(*fn.hijos[0]);
            if (x.Falla()) return x;
            // INT goes down, so INT(-1.5) is -2 where TRUNC gives -1. Quince comes first because
            // 4.35*100 is 434.99999999999994 in binary and would otherwise lose a whole unit.
            return Valor::Num(f == QLatin1String("INT") ? std::floor(Quince(x.n)) : std::fabs(x.n));
        }
        if (f == QLatin1String("IF")) {
            if (!argumentos(2, 3)) return malos();
            const Valor c = Eval(*fn.hijos[0]);
            if (c.Falla()) return c;
            if (c.t == Valor::T::Texto) return Valor::NoSe(QStringLiteral("texto usado como condición"));
            // Only the chosen branch is evaluated, so IF(A1=0,0,B1/A1) does not run into the
            // division by zero. An empty condition has n = 0 and counts as false.
            if (c.n != 0) return Eval(*fn.hijos[1]);
            // A missing third argument gives FALSE; one left blank, as in IF(FALSE,1,), gives an
            // empty value that the finished cell shows as 0.
            return n > 2 ? Eval(*fn.hijos[2]) : Valor::Log(false);
        }
        if (f == QLatin1String("AND") || f == QLatin1String("OR")) return YO(fn, f == QLatin1String("AND"));
        if (f == QLatin1String("SUMIF") || f == QLatin1String("COUNTIF")) return SiCumple(fn, f == QLatin1String("SUMIF"));
        if (f == QLatin1String("VLOOKUP")) return BuscaV(fn);
        if (f == QLatin1String("CONCATENATE")) return Concatena(fn);
        if (f == QLatin1String("SUBTOTAL")) return Subtotal(fn);
        if (f == QLatin1String("TODAY") || f == QLatin1String("NOW")) {
            if (n) return malos();
            // Dates are whole days counted from this day, and NOW adds the elapsed fraction of the
            // day: noon adds 43200000/86400000 = 0.5.
            double serie = double(QDate(1899, 12, 30).daysTo(ahora_.date()));
            if (f == QLatin1String("NOW")) serie += ahora_.time().msecsSinceStartOfDay() / 86400000.0;
            return Valor::Num(serie);
        }
        if (f == QLatin1String("TEXT"))
            return Valor::NoSe(QStringLiteral("TEXT da el texto según el idioma de quien abre el libro"));
        return Valor::NoSe(QStringLiteral("función %1 fuera de las que se calculan").arg(f));
    }

    // AND and OR over all their arguments. They do not stop at a deciding value, so OR(TRUE,1/0)
    // is an error and not TRUE.
    Valor YO(const Nodo& fn, bool todas)
    {
        if (fn.hijos.empty()) return Valor::NoSe(QStringLiteral("función sin argumentos"));
        // r starts at the value that changes nothing, TRUE for AND and FALSE for OR; `hay` records
        // whether a usable value was seen.
        bool hay = false, r = todas;
        Valor error;
        auto toma = [&](const Valor& x) {
            if (x.t == Valor::T::Error && !error.Falla()) error = x;
            // Text inside a reference is ignored; text given directly has already been refused
            // before this call.
            if (x.t != Valor::T::Numero && x.t != Valor::T::Logico) return;
            hay = true;
            r = todas ? (r && x.n != 0) : (r || x.n != 0);
        };
        for (const auto& a : fn.hijos) {
            if (EsReferencia(*a)) {
                Valor desconocido;
                Recorre(a->r, [&](const Pos&, const Valor& x) {
                    if (x.t == Valor::T::Desconocido) desconocido = x;
                    toma(x);
                    return !desconocido.Falla();
                });
                if (desconocido.Falla()) return desconocido;
                continue;
            }
            const Valor x = Eval(*a);
            if (x.t == Valor::T::Desconocido) return x;
            if (x.t == Valor::T::Texto || x.t == Valor::T::Vacio)
                return Valor::NoSe(QStringLiteral("texto o vacío usado como VERDADERO/FALSO"));
            toma(x);
        }
        if (error.Falla()) return error;
        return hay ? Valor::Log(r) : Valor::Err("#VALUE!");
    }

    // SUMIF(range; criterion; [sum range]) and COUNTIF(range; criterion).
    Valor SiCumple(const Nodo& fn, bool suma)
    {
        // The cells to test, and the cells to add if given, must be references, because their
        // positions are needed and not just their values.
        const size_t n = fn.hijos.size();
        if (n < 2 || n > (suma ? 3u : 2u) || !EsReferencia(*fn.hijos[0]) || (n == 3 && !EsReferencia(*fn.hijos[2])))
            return Valor::NoSe(QStringLiteral("%1 con argumentos no válidos").arg(fn.s));
        const RangoCeldas rango = fn.hijos[0]->r;
        Criterio criterio;
        const Valor c = Criterio::Lee(Eval(*fn.hijos[1]), criterio);
        if (c.Falla()) return c;
        Valor falla;
        if (!suma) {
            // `llenas` counts the cells visited, which are the non-empty ones.
            double cuenta = 0, llenas = 0;
            Recorre(rango, [&](const Pos&, const Valor& x) {
                ++llenas;
                const int m = criterio.Coincide(x);
                if (m < 0) falla = x.Falla() ? x : Valor::NoSe(QStringLiteral("criterio que depende del idioma"));
                cuenta += m > 0;
                return m >= 0;
            });
            if (falla.Falla()) return falla;
            // The walk skips empty cells, so when an empty cell meets the criterion they are added
            // all at once. For "<>x" over A1:A10 with three filled cells, none of them x, this
            // gives 3 + (10 - 3) = 10. The area is computed in double because a whole sheet
            // exceeds an int.
            if (criterio.Coincide(Valor()) > 0) {
                const double area = double(rango.fila2 - rango.fila1 + 1) * double(rango.columna2 - rango.columna1 + 1);
                cuenta += area - llenas;
            }
            return Valor::Num(cuenta);
        }
        // The sum range takes the criterion range's shape from its first cell.
        RangoCeldas s = n == 3 ? fn.hijos[2]->r : rango;
        // SUMIF(A1:A10,">5",C1) therefore adds from C1:C10. The limits keep the enlarged range
        // within the last row and column.
        s.fila2 = std::min(s.fila1 + (rango.fila2 - rango.fila1), 1048575);
        s.columna2 = std::min(s.columna1 + (rango.columna2 - rango.columna1), 16383);
        std::vector<double> v;
        Recorre(s, [&](const Pos& p, const Valor& x) {
            // Text and TRUE/FALSE add nothing, so their criterion cell is not even read. Errors
            // and unknowns go on, because they matter if the criterion selects them.
            if (x.t != Valor::T::Numero && !x.Falla()) return true;
            // The criterion cell lies at the same offset from its range's corner: with A1:A10 and
            // C1:C10, C4 asks about A4.
            const Valor clave = DeCelda({rango.fila1 + p.first - s.fila1, rango.columna1 + p.second - s.columna1});
            const int m = criterio.Coincide(clave);
            if (m < 0) {
                falla = clave.Falla() ? clave : Valor::NoSe(QStringLiteral("criterio que depende del idioma"));
                return false;
            }
            if (m == 0) return true;
            if (x.Falla()) {
                // The first selected error is kept, but an unknown replaces it and ends the walk.
                if (x.t == Valor::T::Desconocido || !falla.Falla()) falla = x;
                return x.t != Valor::T::Desconocido;
            }
            v.push_back(x.n);
            return true;
        });
        if (falla.Falla()) return falla;
        return Estadistica(9, v);
    }

    Valor BuscaV(const Nodo& fn)
    {
        const size_t n = fn.hijos.size();
        if (n < 3 || n > 4 || !EsReferencia(*fn.hijos[1]))
            return Valor::NoSe(QStringLiteral("VLOOKUP con argumentos no válidos"));
        const RangoCeldas tabla = fn.hijos[1]->r;
        // The sought value, the column and the match type are checked before the table is read, so
        // a failure there is reported ahead of anything in the table.
        const Valor buscado = Eval(*fn.hijos[0]);
        if (buscado.Falla()) return buscado;
        if (buscado.t != Valor::T::Numero && buscado.t != Valor::T::Texto)
            return Valor::NoSe(QStringLiteral("VLOOKUP de un valor vacío o VERDADERO/FALSO"));
        const Valor col = Numero(*fn.hijos[2]);
        if (col.Falla()) return col;
        const double c = std::trunc(col.n);
        if (c < 1) return Valor::Err("#VALUE!");
        // The column number is counted from 1 at the table's left edge, not from the sheet's.
        if (c > tabla.columna2 - tabla.columna1 + 1) return Valor::Err("#REF!");
        // With three arguments the search is approximate.
        bool aproximada = true;
        if (n == 4) {
            const Valor a = Eval(*fn.hijos[3]);
            if (a.Falla()) return a;
            if (a.t == Valor::T::Texto) return Valor::NoSe(QStringLiteral("texto usado como VERDADERO/FALSO"));
            aproximada = a.n != 0;  // an omitted fourth argument means an exact match
        }
        RangoCeldas primera = tabla;
        primera.columna2 = primera.columna1;
        int fila = -1;
        Valor falla;
        if (!aproximada) {
            // The walk goes down the column and stops at the first match, so duplicates give the
            // topmost row. Error cells are passed over, and a sought text may contain wildcards.
            Recorre(primera, [&](const Pos& p, const Valor& x) {
                if (x.t == Valor::T::Desconocido) {
                    falla = x;
                    return false;
                }
                const bool es = buscado.t == Valor::T::Numero ? x.t == Valor::T::Numero && CasiIgual(x.n, buscado.n)
                                                               : x.t == Valor::T::Texto && CoincideComodin(buscado.s, x.s);
                if (es) fila = p.first;
                return !es;
            });
        } else {
            // The search halves the column, so it only gives the same answer everywhere over a
            // first column sorted up, of one kind, without gaps.
            int esperada = tabla.fila1;
            // The last key accepted, used to check the ascending order; it stays empty until the
            // first row has been read.
            Valor anterior;
            Recorre(primera, [&](const Pos& p, const Valor& x) {
                if (x.t == Valor::T::Desconocido) {
                    falla = x;
                    return false;
                }
                // Each filled cell must be in exactly the next expected row, which rules out gaps
                // and an empty start; empty cells at the end are allowed. The whole column is
                // checked, even below the row that will be chosen.
                if (x.t != buscado.t || p.first != esperada++ ||
                    (x.t == Valor::T::Texto && !TextoSimple(x.s)) ||
                    (anterior.t != Valor::T::Vacio && Compara(anterior, x, false, falla) > 0)) {
                    falla = Valor::NoSe(QStringLiteral("VLOOKUP aproximado sobre una columna sin ordenar"));
                    return false;
                }
                anterior = x;
                // Keeps the last row not above the sought value: with 10, 20, 30 and 25 sought,
                // the row of 20 remains. With 5 sought no row is taken, and the result is #N/A.
                if (Compara(x, buscado, false, falla) <= 0) fila = p.first;
                return !falla.Falla();
            });
        }
        if (falla.Falla()) return falla;
        if (fila < 0) return Valor::Err("#N/A");
        return DeCelda({fila, tabla.columna1 + int(c) - 1});
    }

    Valor Concatena(const Nodo& fn)
    {
        if (fn.hijos.empty()) return Valor::NoSe(QStringLiteral("función sin argumentos"));
        QString r;
        for (const auto& a : fn.hijos) {
            const Valor x = Eval(*a);
            if (x.Falla()) return x;
            if (x.t == Valor::T::Texto) {
                r += x.s;
            } else if (x.t == Valor::T::Numero && x.n == std::trunc(x.n) && std::fabs(x.n) < 1e15) {
                r += QString::number(qint64(x.n));
            } else if (x.t != Valor::T::Vacio) {
                // Decimals and TRUE/FALSE are written in the reader's language.
                return Valor::NoSe(QStringLiteral("número con decimales o VERDADERO/FALSO vuelto texto"));
            }
        }
        return Valor::Txt(r);
    }

    // SUBTOTAL(function; references...): 1 AVERAGE, 2 COUNT, 3 COUNTA, 4 MAX, 5 MIN, 6 PRODUCT,
    // 7 STDEV, 8 STDEVP, 9 SUM, 10 VAR, 11 VARP; 101 to 111 the same without hidden rows. Cells
    // of a range holding a SUBTOTAL themselves are left out, so subtotals are not counted twice.
    Valor Subtotal(const Nodo& fn)
    {
        if (fn.hijos.size() < 2) return Valor::NoSe(QStringLiteral("SUBTOTAL con argumentos no válidos"));
        // All arguments after the first must be references, since leaving out other subtotals
        // depends on knowing the cells.
        for (size_t i = 1; i < fn.hijos.size(); ++i)
            if (!EsReferencia(*fn.hijos[i])) return Valor::NoSe(QStringLiteral("SUBTOTAL con argumentos no válidos"));
        const Valor cual = Numero(*fn.hijos[0]);
        if (cual.Falla()) return cual;
        const int k = int(std::trunc(cual.n));
        if (!((k >= 1 && k <= 11) || (k >= 101 && k <= 111))) return Valor::Err("#VALUE!");
        // From 101 on hidden rows matter. A row of height 0 anywhere in the references makes the
        // result unknown, and the row is not skipped.
        if (k > 100) {
            for (size_t i = 1; i < fn.hijos.size(); ++i) {
                const RangoCeldas& r = fn.hijos[i]->r;
                for (auto it = hoja_.Altos().lower_bound(r.fila1); it != hoja_.Altos().end() && it->first <= r.fila2; ++it)
                    if (it->second == 0) return Valor::NoSe(QStringLiteral("SUBTOTAL sobre filas ocultas"));
            }
        }
        const auto fuera = [this](const Pos& p) {
            const auto it = formulas_.find(p);
            return it != formulas_.end() && it->second.subtotal;
        };
        // Inside a range another subtotal is left out everywhere; named alone, some programs
        // add it and others do not.
        for (size_t i = 1; i < fn.hijos.size(); ++i)
            if (fn.hijos[i]->k == Nodo::K::Celda && fuera({fn.hijos[i]->r.fila1, fn.hijos[i]->r.columna1}))
                return Valor::NoSe(QStringLiteral("SUBTOTAL de una celda que tiene otro SUBTOTAL"));
        // 109 and 9 share the same computation. Arguments are read from index 1, because index 0
        // is the function number.
        const int funcion = k % 100;
        if (funcion == 2 || funcion == 3) return Cuenta(fn, 1, funcion == 3, fuera);
        std::vector<double> v;
        const Valor f = Numeros(fn, 1, v, fuera);
        return f.Falla() ? f : Estadistica(funcion, v);
    }

    // Held by reference, so the sheet must outlive this object and stay unchanged while it
    // computes.
    const HojaExcel& hoja_;
    // Fixed once for the whole computation, so all the TODAY and NOW formulas of a sheet agree.
    const QDateTime ahora_;
    // Being ordered by position, it can be walked by EnRango just like the sheet's cells, and
    // references to its entries stay valid while EnOrden works.
    std::map<Pos, Formula> formulas_;
};

}  // namespace

struct EvaluadorFormulas::Datos {
    std::map<Pos, ValorFormula> resultados;
};

EvaluadorFormulas::EvaluadorFormulas(const HojaExcel& hoja, const QDateTime& ahora) : d_(std::make_unique<Datos>())
{
    // The Calculo lives only for this statement; its results are stored by value, so later lookups
    // do not touch the sheet, and changes made to it afterwards are not seen.
    d_->resultados = Calculo(hoja, ahora).Calcula();
}

// Defined here because destroying the unique_ptr needs the full definition of Datos, which is in
// this source file.
EvaluadorFormulas::~EvaluadorFormulas() = default;

// Returns a copy of the stored result. A position without a formula is not an error: it gets a
// default value whose motivo says so, even if the cell holds a number or text.
ValorFormula EvaluadorFormulas::Resultado(int fila, int columna) const
{
    const auto it = d_->resultados.find({fila, columna});
    if (it != d_->resultados.end()) return it->second;
    ValorFormula v;
    v.motivo = QStringLiteral("la celda no tiene fórmula");
    return v;
}

}  // namespace provexa
