/*
 * Splits codes into at most nine segments by their masks, pads each one to its mask's width and
 * checks it character by character. ValidaCodigoSegmentado ties this together: it puts the code in
 * upper case, reads it as already normalised or else by its blanks, rebuilds it from the segments
 * and then tests each level. AjustaSegmentoMascara does the padding for reading, for recognising a
 * normalised code and for expanding lists, so a change there alters all three. Segments and masks
 * are counted from 1, and an empty mask ends the masks in use.
 */
#include "core/codigo_segmentado.h"

#include "core/valores.h"
#include "platform/dialogs/dialogos.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace provexa {
namespace {

// Plain A to Z only, so the check relies on the code being in upper case already; an accented
// letter or Ñ falls among the special characters.
bool EsLetra(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool EsMascaraAlfa(QChar m) { return m == QLatin1Char('X') || m == QLatin1Char('A') || m == QLatin1Char('Z'); }

QString SinBlancosFinales(QString t)
{
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t;
}

// A segment as the normalisation leaves it: its blanks, if any, all before its characters, and
// already brought to its mask.
bool SegmentoNormal(const QString& s, const QString& mascara)
{
    bool hayNoBlanco = false;
    for (QChar c : s) {
        if (c != QLatin1Char(' ')) hayNoBlanco = true;
        else if (hayNoBlanco) return false;
    }
    // A segment is normal when adjusting it again changes nothing: under "ZZZ", "  5" passes and
    // "005" does not, while under "999" it is the other way round.
    return AjustaSegmentoMascara(s, mascara) == s;
}

// Reads a code that is already normalised: the segments side by side at their masks' widths,
// one blank between them (the first one may have lost its leading blanks to trimming). Such a
// code must come back unchanged from another check, which the blank-separated reading does not
// give: a right-aligned segment holds blanks of its own, and a code with fewer segments than
// masks would gain one more segment at each check. So it is taken as it is when it holds every
// segment, when its last segment is what nothing typed gives under its mask (the segment the
// first check added), or when the next mask would add only blanks. False: read it the usual way.
bool LeeCodigoNormalizado(const QString& codigo, const SegmentosMascara& mascaras, SegmentosMascara& segmentos,
                          int& cuenta)
{
    int n = 0;
    while (n < 9 && !mascaras[size_t(n + 1)].isEmpty()) ++n;
    // With a single mask there are no separators to recognise, and the usual reading already takes
    // the whole code as one segment.
    if (n < 2) return false;
    const QString t = codigo.trimmed();
    const qsizetype anchoPrimero = mascaras[1].size();
    // Starts at -1 because each segment adds its width and one blank, and the last has no blank
    // after it: widths 3 and 2 give lengths 3 and 6.
    qsizetype largo = -1;
    for (int k = 1; k <= n; ++k) {
        largo += mascaras[size_t(k)].size() + 1;
        const qsizetype relleno = largo - t.size();
        // Restores the leading blanks lost by the first segment. Under "ZZZ 99", "5 07" is two
        // short of 6 and is read as "  5 07". A shortfall as wide as the first mask would mean a
        // first segment of blanks alone, so that length is passed over.
        if (relleno < 0 || relleno >= anchoPrimero) continue;
        const QString texto = QString(relleno, QLatin1Char(' ')) + t;
        SegmentosMascara leidos;
        bool ok = true;
        qsizetype p = 0;
        for (int i = 1; i <= k && ok; ++i) {
            const QString& mascara = mascaras[size_t(i)];
            leidos[size_t(i)] = texto.mid(p, mascara.size());
            ok = SegmentoNormal(leidos[size_t(i)], mascara) && (i == k || texto.at(p + mascara.size()) == QLatin1Char(' '));
            p += mascara.size() + 1;
        }
        if (!ok) continue;
        // Under "999 99 99", "001 00" is taken as it is, since "00" is what an empty second
        // segment gives. "001 05" is not: its next mask would give "00", so the usual reading has
        // to add that segment.
        const bool agregado = leidos[size_t(k)] == AjustaSegmentoMascara(QString(), mascaras[size_t(k)]);
        const QString siguiente = k < n ? AjustaSegmentoMascara(QString(), mascaras[size_t(k + 1)]) : QString();
        const bool siguienteBlanco = k < n && siguiente.trimmed().isEmpty();
        if (k < n && !agregado && !siguienteBlanco) continue;
        segmentos = leidos;
        cuenta = k;
        // The trimmed code no longer shows this blank segment, but it is still counted. Under "XX
        // XX", "AB" has two segments at the first check and at later ones, so the empty second
        // level is reported again.
        if (siguienteBlanco && !agregado) segmentos[size_t(++cuenta)] = siguiente;
        return true;
    }
    return false;
}

// What is wrong with one level of a code.
enum class FallaNivel { Ninguna, Especiales, Alfabeticos, Espacios, EspaciosX, EspaciosA, SoloLetras, CerosZ,
                        EspaciosDerecha, NivelCeros };

// The message of a level's fault: the level's mask and the code follow, except where the fault
// belongs to the whole code.
QString TextoFallaNivel(FallaNivel falla, int nivel, const QString& mascara, int posicion, const QString& codigo)
{
    const QString cuentaTexto = QStringLiteral("\nCuenta....") + codigo;
    const QString n = QString::number(nivel);
    const QString ancho = QString::number(mascara.size());
    QString t;
    switch (falla) {
    case FallaNivel::Ninguna: return {};
    case FallaNivel::Especiales: return QStringLiteral("No se permiten CARACTERES ESPECIALES, ") + cuentaTexto;
    case FallaNivel::CerosZ: return QStringLiteral("No se permiten niveles CON ESPACIOS ó CEROS, ") + cuentaTexto;
    case FallaNivel::Alfabeticos: t = QStringLiteral("No se permiten caracteres ALFABETICOS en el nivel ") + n; break;
    case FallaNivel::Espacios: t = QStringLiteral("No se permiten ESPACIOS en el nivel ") + n; break;
    case FallaNivel::EspaciosX:
        t = QStringLiteral("No se permiten ESPACIOS en el nivel ") + n + QStringLiteral(" (proporcionar los ") + ancho +
            QStringLiteral(" dígitos)");
        break;
    case FallaNivel::EspaciosA:
        t = QStringLiteral("No se permiten ESPACIOS en el nivel") + n + QStringLiteral(" (proporcionar los  ") + ancho +
            QStringLiteral(" dígitos)");
        break;
    case FallaNivel::SoloLetras:
        t = QStringLiteral("Sólo se permite(n) LETRA(S) en el Nivel ") + n + QStringLiteral(", posición ") +
            QString::number(posicion);
        break;
    case FallaNivel::EspaciosDerecha: t = QStringLiteral("No se permiten ESPACIOS a la DERECHA en el nivel ") + n; break;
    case FallaNivel::NivelCeros: t = QStringLiteral("No se permite nivel en ceros, Nivel ") + n; break;
    }
    return t + QStringLiteral("   (") + mascara + QLatin1Char(')') + cuentaTexto;
}

}  // namespace

void DivideSegmentos(const QString& formato, SegmentosMascara& mascaras, int& cuenta)
{
    mascaras.fill(QString());
    const QStringList partes = formato.split(QLatin1Char(' '));
    cuenta = 0;
    for (const QString& p : partes) {
        // Parts after the ninth are dropped. Two blanks together give an empty mask, which still
        // counts here but ends the masks for the functions that read codes.
        if (cuenta == 9) break;
        mascaras[size_t(++cuenta)] = p;
    }
}

QString AjustaSegmentoMascara(const QString& segmento, const QString& mascara)
{
    const int ancho = int(mascara.size());
    QString s = segmento.trimmed();
    // A segment too long keeps its right end: "12345" under "999" becomes "345".
    if (s.size() > ancho) s = s.right(ancho);
    const QChar regla = mascara.isEmpty() ? QChar() : mascara.at(0);
    // The mask's first character alone picks the filling. Under "999", "7" becomes "007" and an
    // empty segment "000".
    if (regla == QLatin1Char('9')) return QString(ancho - s.size(), QLatin1Char('0')) + s;
    if (regla == QLatin1Char('Z')) {
        // Leading zeros turn into blanks before the padding, so under "ZZZ" both "007" and "7"
        // give "  7", and "000" gives three blanks.
        qsizetype i = 0;
        while (i < s.size() && s.at(i) == QLatin1Char('0')) s[i++] = QLatin1Char(' ');
        s = s.trimmed();
    }
    return QString(ancho - s.size(), QLatin1Char(' ')) + s;
}

void SeparaSegmentosCodigo(const QString& codigo, const SegmentosMascara& mascaras,
                           SegmentosMascara& segmentos, int& cuenta)
{
    segmentos.fill(QString());
    cuenta = 0;
    // With one mask the whole code is a single segment, inner blanks included. With no first mask
    // the count stays 0 and the segments empty.
    if (mascaras[1].isEmpty() || mascaras[2].isEmpty()) {
        if (mascaras[1].isEmpty()) return;
        segmentos[1] = AjustaSegmentoMascara(codigo.trimmed(), mascaras[1]);
        cuenta = 1;
        return;
    }
    // The added blank closes the last typed segment, so the next mask, if there is one, gets an
    // empty rest and its own filling. "12" under "999 99" gives "012" and "00"; masks beyond that
    // one add nothing.
    const QString t = codigo.trimmed() + QLatin1Char(' ');
    qsizetype pos = 0;
    for (size_t i = 1; i <= 9 && !mascaras[i].isEmpty(); ++i) {
        const qsizetype blanco = t.indexOf(QLatin1Char(' '), pos);
        if (blanco < 0) {
            segmentos[i] = AjustaSegmentoMascara(t.mid(pos), mascaras[i]);
            cuenta = int(i);
            return;
        }
        segmentos[i] = AjustaSegmentoMascara(t.mid(pos, blanco - pos), mascaras[i]);
        cuenta = int(i);
        pos = blanco + 1;
    }
}

// `modoResultado` works both ways: 4 on entry asks for messages, and on return it is 0 for a valid
// code, 1 for a fault and 2 when the user cancelled the message. `codigo` is rewritten in its
// normalised form and keeps its leading blanks, while the returned text is trimmed on both sides.
QString ValidaCodigoSegmentado(QString& codigo, int16_t& modoResultado, const SegmentosMascara& mascaras)
{
    const bool avisa = modoResultado == 4;
    modoResultado = 0;
    codigo = codigo.toUpper();

    SegmentosMascara segmentos;
    int cuenta = 0;
    if (!LeeCodigoNormalizado(codigo, mascaras, segmentos, cuenta))
        SeparaSegmentosCodigo(codigo, mascaras, segmentos, cuenta);
    if (cuenta == 1) {
        codigo = SinBlancosFinales(segmentos[1]);
    } else {
        QStringList partes;
        for (int i = 1; i <= cuenta; ++i) partes << segmentos[size_t(i)];
        codigo = SinBlancosFinales(partes.join(QLatin1Char(' ')));
    }

    bool alfaAntes = false;  // some earlier character was accepted under an X, A or Z mask
    qsizetype p = 0;
    for (int i = 1; i <= cuenta; ++i) {
        const QString& mascara = mascaras[size_t(i)];
        const int ancho = int(mascara.size());
        // Trailing blanks were cut from the code, so a later level may start past its end or be
        // shorter than its mask. The start is held within the text, and the loop below reads the
        // lacking characters as blanks.
        const QStringView s = QStringView(codigo).mid(std::min(p, codigo.size()), ancho);
        bool soloNueves = true;
        for (QChar m : mascara)
            if (EsMascaraAlfa(m)) soloNueves = false;

        // Most codes are valid: the message is written only for a fault found.
        FallaNivel falla = FallaNivel::Ninguna;
        int posicion = 0;
        bool alfaAqui = false;
        bool hayNoBlanco = false;
        std::optional<bool> sinValorZ;  // the segment reads as less than 1
        for (int k = 0; k < ancho && falla == FallaNivel::Ninguna; ++k) {
            const QChar c = k < s.size() ? s.at(k) : QLatin1Char(' ');
            const QChar m = mascara.at(k);
            if (c != QLatin1Char(' ') && !EsLetra(c) && !EsDigito(c)) {
                falla = FallaNivel::Especiales;
                break;
            }
            if (m == QLatin1Char('9')) {
                if (EsLetra(c)) falla = FallaNivel::Alfabeticos;
                else if (c == QLatin1Char(' ')) falla = FallaNivel::Espacios;
            } else if (m == QLatin1Char('X')) {
                if (c == QLatin1Char(' ')) falla = FallaNivel::EspaciosX;
            } else if (m == QLatin1Char('A')) {
                if (c == QLatin1Char(' ')) falla = FallaNivel::EspaciosA;
                else if (EsDigito(c)) {
                    falla = FallaNivel::SoloLetras;
                    posicion = k + 1;
                }
            } else if (m == QLatin1Char('Z')) {
                // Worked out at the level's first Z and kept for the rest. It is tested before the
                // letters and blanks, so a level worth less than 1 is reported as such whatever
                // else is wrong with it.
                if (!sinValorZ) sinValorZ = Val(s.toString()) < 1;
                if (*sinValorZ) falla = FallaNivel::CerosZ;
                else if (EsLetra(c)) falla = FallaNivel::Alfabeticos;
                else if (c == QLatin1Char(' ') && hayNoBlanco) falla = FallaNivel::EspaciosDerecha;
            }
            if (c != QLatin1Char(' ')) hayNoBlanco = true;
            // The mask decides here, not the character: an accepted leading blank under Z counts
            // too.
            if (falla == FallaNivel::Ninguna && EsMascaraAlfa(m)) alfaAqui = true;
        }
        // A level of zeros is refused only while no earlier level took a character under X, A or
        // Z. "000 01" under "999 99" fails at level 1, but "B 00" under "A 99" passes.
        if (falla == FallaNivel::Ninguna && soloNueves && !alfaAntes && Val(s.toString()) == 0)
            falla = FallaNivel::NivelCeros;
        // Each level reports its first fault at most, and the check then goes on to the following
        // levels, so a code with two faulty levels shows two messages.
        if (falla != FallaNivel::Ninguna) {
            if (avisa) {
                const Respuesta r = Mensaje(TextoFallaNivel(falla, i, mascara, posicion, codigo) + QStringLiteral(", SE IGNORA."),
                                            Icono::Critico, QStringLiteral("MENSAJE"), Botones::AceptarCancelar);
                modoResultado = r == Respuesta::Cancelar ? 2 : 1;
            } else {
                modoResultado = 1;
            }
        }
        // Joined only after the level's own tests, so a level never excuses its own zeros.
        alfaAntes = alfaAntes || alfaAqui;
        p += ancho + 1;
    }
    return codigo.trimmed();
}

// Takes the blanks from `formato` and every other position from `codigo`, whatever the mask
// character. "12345" under "99 999" gives "12 345"; a short code leaves the end unfilled, and
// characters left over are dropped.
QString AplicaSegmentoCodigo(const QString& formato, const QString& codigo)
{
    QString r;
    qsizetype k = 0;
    for (QChar f : formato) {
        if (f == QLatin1Char(' ')) r += f;
        else if (k < codigo.size()) r += codigo.at(k++);
    }
    return r;
}

// Pads each code of a list to the format's width without its blanks, and leaves commas and dashes
// in place: "12,3-45" under "99 999" gives "00012,00003-00045" with zeros. An empty item stays
// empty, and a code already longer is not cut.
QString RellenaCodigosLista(const QString& formato, const QString& lista, bool conBlancos)
{
    const qsizetype largo = QString(formato).remove(QLatin1Char(' ')).size();
    const QChar relleno = conBlancos ? QLatin1Char(' ') : QLatin1Char('0');
    QString r;
    QString codigo;
    auto vacia = [&] {
        codigo.remove(QLatin1Char(' '));
        if (!codigo.isEmpty() && codigo.size() < largo) codigo = QString(largo - codigo.size(), relleno) + codigo;
        r += codigo;
        codigo.clear();
    };
    for (QChar c : lista) {
        if (c == QLatin1Char(',') || c == QLatin1Char('-')) {
            vacia();
            r += c;
        } else {
            codigo += c;
        }
    }
    // The last code has no separator after it to trigger this.
    vacia();
    return r;
}

QString ExpandeListaCodigos(const QString& lista, const QString& mascara)
{
    QStringList salida;
    for (const QString& elemento : lista.split(QLatin1Char(','))) {
        const qsizetype guion = elemento.indexOf(QLatin1Char('-'));
        if (guion < 0) {
            if (elemento.trimmed().isEmpty()) continue;
            salida << AjustaSegmentoMascara(elemento, mascara);
            continue;
        }
        const QString a = elemento.left(guion).trimmed().toUpper();
        const QString b = elemento.mid(guion + 1).trimmed().toUpper();
        // A lone dash is dropped, but a range with one end missing goes on, and that end becomes
        // what the mask gives an empty segment, such as "000" under "999".
        if (a.isEmpty() && b.isEmpty()) continue;
        QString desde = AjustaSegmentoMascara(a, mascara);
        QString hasta = AjustaSegmentoMascara(b, mascara);
        // Both ends are padded before this, so under "999" a range of 9 and 10 is compared as
        // "009" and "010".
        OrdenaPar(desde, hasta);
        salida << desde + QLatin1Char('-') + hasta;
    }
    return salida.join(QLatin1Char(','));
}

void LeeEstructuraCodigo(const QString& estructura, int& cuenta, SegmentosMascara& niveles, QString& tipo)
{
    niveles.fill(QString());
    tipo.clear();
    const QStringList partes = estructura.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Repeated blanks do not count as levels here. With none or more than nine, the user is told
    // and `cuenta` becomes 99, outside 1 to 9, with the levels and `tipo` left empty; a caller has
    // to test for it before using it as an index.
    if (partes.isEmpty() || partes.size() > 9) {
        Mensaje(QStringLiteral("Falta definir estructura de CODIGO CONTABLE, menú V-G"), Icono::Critico);
        cuenta = 99;
        return;
    }
    cuenta = int(partes.size());
    for (int i = 1; i <= cuenta; ++i) {
        const QString& m = partes.at(i - 1);
        niveles[size_t(i)] = m;
        const bool alfa = m.contains(QLatin1Char('X')) || m.contains(QLatin1Char('A'));
        // Each level adds its number and X or N: "999 XX" gives "1N2X". A mask of Z alone counts
        // as N.
        tipo += QString::number(i) + (alfa ? QLatin1Char('X') : QLatin1Char('N'));
    }
}

}  // namespace provexa
