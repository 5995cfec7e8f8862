/*
 * Checks taxpayer and population codes as they are captured, putting errors and doubts to the user
 * in dialogs. The public checks bring the code to upper case first, since the character tests and
 * word lists know capitals only, then look at length, date, characters, check digit and first
 * word. Company codes are padded with a leading blank so that each part sits at the same position
 * as in a person's code. Errors of form mostly end the check with a message, while a wrong check
 * digit or an inconvenient word is a question whose Yes keeps the code.
 */
#include "core/identidad.h"

#include "core/valores.h"
#include "platform/dialogs/dialogos.h"

#include <QSet>
#include <QStringList>

namespace provexa {
namespace {

// Plain A to Z only: lower case and accented letters fail, so callers convert to upper case
// beforehand.
bool EsLetra(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
// The name part of a taxpayer code (its first four positions) may hold "Ñ" and "&", which
// real codes carry ("&" stands for the ampersand of a company's name).
bool EsLetraDeNombreRFC(QChar c) { return EsLetra(c) || c == QChar(0x00D1) || c == QLatin1Char('&'); }

// Character values of both check digits.
int ValorCaracter(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    // A to N give 10 to 23 and O to Z give 25 to 36; the 24 skipped between them is the value of
    // "&". The blank's 37 counts for company codes, which start with one.
    if (u >= u'A' && u <= u'N') return 10 + (u - u'A');
    if (u >= u'O' && u <= u'Z') return 25 + (u - u'O');
    if (u == u' ') return 37;
    if (u == u'&') return 24;
    return 0;
}

// The words that must not stand as the first four letters of a code (the published list of
// the population-code rules, which includes every word of the taxpayer-code list).
const QSet<QString>& PalabrasInconvenientes()
{
    // Built on the first call and kept, so later checks only look words up.
    static const QSet<QString> palabras = [] {
        QSet<QString> s;
        const char* const lista =
            "BACA BAKA BUEI BUEY CACA CACO CAGA CAGO CAKA CAKO COGE COGI COJA COJE COJI COJO "
            "COLA CULO FALO FETO GETA GUEI GUEY JETA JOTO KACA KACO KAGA KAGO KAKA KAKO KOGE "
            "KOGI KOJA KOJE KOJI KOJO KOLA KULO LILO LOCA LOCO LOKA LOKO MAME MAMO MEAR MEAS "
            "MEON MIAR MION MOCO MOKO MULA MULO NACA NACO PEDA PEDO PENE PIPI PITO POPO PUTA "
            "PUTO QULO RATA ROBA ROBE ROBO RUIN SENO TETA VACA VAGA VAGO VAKA VUEI VUEY WUEI WUEY";
        for (const QString& p : QString::fromLatin1(lista).split(QLatin1Char(' '))) s.insert(p);
        return s;
    }();
    return palabras;
}

const QSet<QString>& Entidades()
{
    static const QSet<QString> entidades = [] {
        QSet<QString> s;
        const char* const lista =
            "AS BC BS CC CL CM CS CH DF DG GT GR HG JC MC MN MS NT NL OC PL QT QR SP SL SR TC TS "
            "TL VZ YN ZS NE";
        for (const QString& e : QString::fromLatin1(lista).split(QLatin1Char(' '))) s.insert(e);
        return s;
    }();
    return entidades;
}

void Error(const QString& texto) { Mensaje(texto, Icono::Critico, QStringLiteral("ERROR")); }

bool PreguntaSiNo(const QString& texto, const QString& titulo)
{
    // Only an explicit Yes counts; any other answer is taken as a refusal.
    return Pregunta(texto, titulo, Botones::SiNo, Icono::Pregunta, 1) == Respuesta::Si;
}

// False when the first four letters are an inconvenient word and the user does not keep them.
bool AceptaPalabra(const QString& codigo)
{
    const QString palabra = codigo.left(4);
    // A company code starts with its padding blank, so its first four characters never match a
    // word of four letters.
    if (!PalabrasInconvenientes().contains(palabra)) return true;
    QString corregida = palabra;
    // The corrected form is only shown in the question, for example BUEY as BXEY; the code itself
    // is not changed, and Yes keeps it as typed.
    corregida[1] = QLatin1Char('X');
    return PreguntaSiNo(QStringLiteral("CORREGIR la palabra inconveniente a ") + corregida +
                            QStringLiteral(", Lo dejamos Así ? "),
                        QStringLiteral("PALABRA INCONVENIENTE"));
}

const QString kFechaErronea =
    QStringLiteral("Error en Fecha de nacimiento AAMMDD: Posiciones 5-10, Verifique...");

// The kind of character each position of a 13-character taxpayer code takes: the name part
// letters (a company's code starts with a blank), the date digits, the last three letters or
// digits.
bool CaracteresRFCValidos(const QString& rfc)
{
    // Reads 13 positions without checking the length, so callers must have made sure of it.
    for (int i = 0; i < 13; ++i) {
        const QChar c = rfc.at(i);
        bool bien;
        if (i == 0 && c == QLatin1Char(' ')) bien = true;
        else if (i < 4) bien = EsLetraDeNombreRFC(c);
        else if (i < 10) bien = EsDigito(c);
        else bien = EsLetra(c) || EsDigito(c);
        if (!bien) return false;
    }
    return true;
}

// The check digit of a 13-character taxpayer code: positions 1 to 12 weighted 13 down to 2,
// modulo 11; remainder 0 gives "0", 1 gives "A", any other r the digit 11 - r.
QChar DigitoVerificadorRFC(const QString& rfc)
{
    int suma = 0;
    // The leading blank of a company code takes part as well, adding 37 × 13 = 481.
    for (int i = 0; i < 12; ++i) suma += ValorCaracter(rfc.at(i)) * (13 - i);
    const int r = suma % 11;
    // Remainders 2 to 10 give the digits 9 down to 1; without the two special cases, 0 and 1 would
    // give 11 and 10, which are not single digits.
    return r == 0 ? QLatin1Char('0') : (r == 1 ? QLatin1Char('A') : QChar(u'0' + (11 - r)));
}

// The supplier window's list of inconvenient first words, in the order they are compared.
const QStringList& PalabrasInconvenientesRFC()
{
    // Shorter than PalabrasInconvenientes: BACA, BAKA, VACA, VAGA, VAGO and VAKA are questioned by
    // ValidaRFCPersonaMoral but not by VerificaRFC.
    static const QStringList palabras = QString::fromLatin1(
        "BUEI BUEY CACA CACO CAGA CAGO CAKA CAKO COGE COGI COJA COJE COJI COJO COLA CULO FALO FETO GETA "
        "GUEI GUEY JETA JOTO KACA KACO KAGA KAGO KAKA KAKO KOGE KOGI KOJA KOJE KOJI KOJO KOLA KULO LILO "
        "LOCA LOCO LOKA LOKO MAME MAMO MEAR MEAS MEON MIAR MION MOCO MOKO MULA MULO NACA NACO PEDA PEDO "
        "PENE PIPI PITO POPO PUTA PUTO QULO RATA ROBA ROBE ROBO RUIN SENO TETA VUEI VUEY WUEI WUEY")
                                            .split(QLatin1Char(' '));
    return palabras;
}

bool PreguntaNoPredeterminado(const QString& texto, const QString& titulo, Icono icono)
{
    return Pregunta(texto, titulo, Botones::SiNo, icono, 1) == Respuesta::Si;
}

}  // namespace

bool ValidaFechaAAMMDD(QString& texto)
{
    // The trim writes to the caller's text; the code checks below pass a copy of the date part, so
    // their code keeps its length.
    texto = texto.trimmed();
    if (texto.size() != 6) return false;
    // Only the numeric values are judged here; that each position really holds a digit is tested
    // by the callers' own character checks.
    const int anio = int(Val(texto.left(2)));
    const int mes = int(Val(texto.mid(2, 2)));
    const int dia = int(Val(texto.mid(4, 2)));
    if (mes < 1 || mes > 12 || dia < 1 || dia > 31) return false;
    if ((mes == 4 || mes == 6 || mes == 9 || mes == 11) && dia > 30) return false;
    // 960229 passes and 970229 does not. Year 00 counts as a leap year, so 000229 passes.
    if (mes == 2 && dia > (anio % 4 == 0 ? 29 : 28)) return false;
    return true;
}

bool ValidaRFCPersonaMoral(QString& rfc)
{
    // The upper case and the added blank stay in the caller's string even when the code is
    // refused.
    rfc = rfc.toUpper();
    // A company's name part has three letters; the blank makes it four, so the date starts at
    // index 4 for both kinds.
    if (rfc.size() == 12) rfc.prepend(QLatin1Char(' '));
    if (rfc.size() != 13) {
        Error(QStringLiteral("Error al Capturar , Verifique..."));
        return false;
    }
    QString fecha = rfc.mid(4, 6);
    if (!ValidaFechaAAMMDD(fecha)) {
        Error(kFechaErronea);
        return false;
    }
    if (!CaracteresRFCValidos(rfc)) {
        Error(QStringLiteral("Error al Capturar R.F.C., Verifique..."));
        return false;
    }
    // The question is asked only when the digit differs; a No ends the check before the first word
    // is looked at.
    if (DigitoVerificadorRFC(rfc) != rfc.at(12) &&
        !PreguntaSiNo(QStringLiteral("ERROR en Dígito Verificador, Lo dejamos Así ?"),
                      QStringLiteral("DIGITO VERIFICADOR")))
        return false;
    return AceptaPalabra(rfc);
}

bool ValidaCURP(const QString& curpCapturada, const QString& rfc)
{
    const QString curp = curpCapturada.toUpper();
    if (curp.size() != 18) {
        Error(QStringLiteral("Error al Capturar , Verifique..."));
        return false;
    }
    // The comparison covers the four letters and the birth date that a person's two codes share.
    // It is skipped for an empty RFC and for one with the leading blank, which is a company's.
    if (!rfc.isEmpty() && rfc.at(0) != QLatin1Char(' ') && curp.left(10) != rfc.toUpper().left(10)) {
        Error(QStringLiteral("Primeras 10 posiciones diferentes al R.F.C., Verifique..."));
        return false;
    }
    QString fecha = curp.mid(4, 6);
    if (!ValidaFechaAAMMDD(fecha)) {
        Error(kFechaErronea);
        return false;
    }
    const QChar sexo = curp.at(10);
    if (sexo != QLatin1Char('H') && sexo != QLatin1Char('M')) {
        Error(QStringLiteral("ERROR en Sexo posición 11:  H=Hombre  M=Mujer, Verifique..."));
        return false;
    }
    if (!Entidades().contains(curp.mid(11, 2))) {
        Error(QStringLiteral("ERROR en Entidad Federativa, posiciones 12-13, Verifique..."));
        return false;
    }
    for (int i = 0; i < 18; ++i) {
        const QChar c = curp.at(i);
        bool bien;
        // Stricter than the taxpayer code: the name letters here may not be "Ñ" or "&".
        if (i < 4 || (i >= 10 && i < 16)) bien = EsLetra(c);
        else if (i < 10 || i == 17) bien = EsDigito(c);
        else bien = EsLetra(c) || EsDigito(c);  // position 17
        if (!bien) {
            Error(QStringLiteral("Error al Capturar C.U.R.P., Verifique..."));
            return false;
        }
    }
    int suma = 0;
    for (int i = 0; i < 17; ++i) suma += ValorCaracter(curp.at(i)) * (18 - i);
    // Weights run from 18 down to 2. A sum ending in 3 gives 7; one ending in 0 gives 10, which
    // the outer modulo turns into 0.
    const QChar esperado = QChar(u'0' + (10 - suma % 10) % 10);
    if (esperado != curp.at(17) &&
        !PreguntaSiNo(QStringLiteral("ERROR en Dígito Verificador, Lo dejamos Así ? "),
                      QStringLiteral("DIGITO VERIFICADOR")))
        return false;
    return AceptaPalabra(curp);
}

bool VerificaRFC(QString& texto)
{
    // With the dashes gone, "abc-010203-xy1" becomes "ABC010203XY1", 12 characters, and so takes
    // the blank on the next line.
    texto = texto.toUpper().remove(QLatin1Char('-'));
    if (texto.size() == 12) texto.prepend(QLatin1Char(' '));
    if (texto.size() == 13) {
        QString fecha = texto.mid(4, 6);
        if (!ValidaFechaRFC(fecha)) {
            Mensaje(QStringLiteral("Error en Fecha de nacimiento AAMMDD: Posiciones 5-10, verifique..."), Icono::Critico,
                    QStringLiteral("ERROR"));
            return false;
        }
        // There is no else: a character out of place falls through to the question at the end,
        // just as a wrong length does.
        if (CaracteresRFCValidos(texto)) {
            if (DigitoVerificadorRFC(texto) != texto.at(12) &&
                !PreguntaNoPredeterminado(QStringLiteral("ERROR en Dígito Verificador, ¿Desea dejarlo así?"),
                                          QStringLiteral("ERROR"), Icono::Pregunta))
                return false;
            const QString palabra = texto.left(4);
            if (PalabrasInconvenientesRFC().contains(palabra)) {
                QString corregida = palabra;
                corregida[1] = QLatin1Char('X');
                return PreguntaNoPredeterminado(QStringLiteral("CORREGIR la palabra inconveniente a ") + corregida +
                                                    QStringLiteral(", ¿Desea dejarlo así? "),
                                                QStringLiteral("ADVERTENCIA"), Icono::Pregunta);
            }
            return true;
        }
    }
    // Reached by codes of the wrong length or with misplaced characters; Yes accepts the text as
    // it now stands, without its check digit or first word having been tested.
    return PreguntaNoPredeterminado(QStringLiteral("Error al Capturar el RFC, ¿Desea dejarlo así?"),
                                    QStringLiteral("ERROR"), Icono::Critico);
}

}  // namespace provexa
