#include "core/cifrado.h"

#include "platform/programa/carpeta.h"

#include <array>

namespace provexa {
namespace {

// The blank and ";" are in the alphabet (users type them), but the stored text must not carry
// them: where the loop yields one of them, the stored text holds its stand-in instead. The
// stand-ins are kept out of the alphabet so the exchange is reversible.
constexpr char16_t kSustitutoBlanco = u'\u00A4';     // ¤
constexpr char16_t kSustitutoPuntoComa = u'\u00A6';  // ¦

// 188 characters: the printable ASCII ones and the printable Latin-1 ones except the two
// stand-ins. Every character of a Spanish keyboard is here.
const QString& Alfabeto()
{
    static const QString alfabeto = [] {
        QString a;
        for (char16_t c = 0x20; c <= 0x7E; ++c) a.append(QChar(c));
        for (char16_t c = 0xA1; c <= 0xFF; ++c)
            if (c != kSustitutoBlanco && c != kSustitutoPuntoComa) a.append(QChar(c));
        return a;
    }();
    return alfabeto;
}

// Offsets for the cycle positions 1, 2, 3, 4, 5, 0 (index = position).
constexpr std::array<int, 6> kDesplazamiento = {5, 3, 7, 2, 11, 4};

int Signo(int n) { return (n % 2 == 1) ? 1 : -1; }

// 1-based position, 1 when the character is not in the alphabet.
int Posicion(QChar c)
{
    const int i = Alfabeto().indexOf(c);
    return i < 0 ? 1 : i + 1;
}

QChar Caracter(long long k)
{
    const long long l = Alfabeto().size();
    const long long p = ((k - 1) % l + l) % l;
    return Alfabeto().at(int(p));
}

QString Recorre(const QString& texto, const QString& clave, int sentido)
{
    const long long s = SumaClave(clave);
    QString salida;
    salida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const int n = int((i + 1) % 6);
        QChar c = texto.at(i);
        if (sentido < 0) {
            if (c == QChar(kSustitutoBlanco)) c = QLatin1Char(' ');
            else if (c == QChar(kSustitutoPuntoComa)) c = QLatin1Char(';');
        }
        const long long paso = Signo(n) * s + kDesplazamiento[size_t(n)];
        QChar r = Caracter(Posicion(c) + sentido * paso);
        if (sentido > 0) {
            if (r == QLatin1Char(' ')) r = QChar(kSustitutoBlanco);
            else if (r == QLatin1Char(';')) r = QChar(kSustitutoPuntoComa);
        }
        salida.append(r);
    }
    return salida;
}

QString Clave(const char* nombre)
{
    return ValorConfiguracion(QStringLiteral("Cifrado/") + QLatin1String(nombre)).toString();
}

}  // namespace

int SumaClave(const QString& clave)
{
    // Windows-1252 codes of the characters that differ from Latin-1 (0x80 to 0x9F).
    static const char16_t k1252[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
        0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    int suma = 0;
    for (QChar c : clave) {
        const char16_t u = c.unicode();
        int codigo = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            codigo = u;
        } else {
            for (int i = 0; i < 32; ++i)
                if (k1252[i] != 0 && k1252[i] == u) codigo = 0x80 + i;
        }
        suma += codigo;
    }
    return suma;
}

QString PrimerCaracterNoCifrable(const QString& texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (Alfabeto().contains(texto[i])) continue;
        const bool par = texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
        return texto.mid(i, par ? 2 : 1);
    }
    return {};
}

QString CifraTexto(const QString& texto, const QString& clave) { return Recorre(texto, clave, +1); }

QString DescifraTexto(const QString& texto, const QString& clave) { return Recorre(texto, clave, -1); }

QString Cifra(const QString& texto, const QString& clave)
{
    if (texto.trimmed().isEmpty()) return {};
    return QLatin1Char('@') + CifraTexto(texto, clave) + QLatin1Char('@');
}

QString Descifra(const QString& almacenado, const QString& clave)
{
    const QString t = almacenado.trimmed();
    if (t.isEmpty()) return {};
    return DescifraTexto(t.mid(1, t.size() - 2), clave);
}

QString ClaveCifradoEmpresas() { return Clave("Empresas"); }
QString ClaveCifradoEnlaceContable() { return Clave("EnlaceContable"); }
QString ClaveCifradoSupervisor() { return Clave("Supervisor"); }
QString ClaveCifradoAnioAnterior() { return Clave("AnioAnterior"); }

bool EsValorCifradoAnterior(const QString& valor)
{
    const QString t = valor.trimmed();
    return t.size() >= 2 && t.startsWith(QLatin1Char('@')) && t.endsWith(QLatin1Char('@'));
}

std::optional<QString> DescifraValorAnterior(const QString& valor, const QString& nombreClave)
{
    if (!EsValorCifradoAnterior(valor)) return std::nullopt;
    const QString clave = ValorConfiguracion(nombreClave).toString();
    if (clave.isEmpty()) return std::nullopt;
    return Descifra(valor, clave);
}

}  // namespace provexa
