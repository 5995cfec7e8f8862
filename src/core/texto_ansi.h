#pragma once
// The program's text files (company list, password files, exchange files) are ANSI text in the
// Windows-1252 code page, as the workstations of the entities write them.

#include <QByteArray>
#include <QString>

namespace provexa {

QString DecodificaAnsi(const QByteArray& bytes);
// How the bytes of a text file read as UTF-8. A sequence is UTF-8's own when Windows-1252 text
// does not give it: three or four bytes (a lowercase accented letter followed by two signs), a
// Latin letter or sign of two, or an accent written after its letter. The other pairs (a
// combining mark, a C1 control, a Greek or Cyrillic letter) are what a capital accented letter
// followed by a sign gives in Windows-1252 ("NÍº" reads "Nͪ"), as is U+FFFD.
struct LecturaUtf8 {
    int lineaPropia = 0;       // line (from 1) of the first sequence of UTF-8's own; 0: none
    int lineaInvalida = 0;     // line of the first byte UTF-8 cannot read; 0: none
    bool parejasDudosas = false;  // pairs Windows-1252 letters may give
    // Every byte reads, and what is above ASCII is not only pairs Windows-1252 letters may give.
    bool EsUtf8() const { return lineaInvalida == 0 && (lineaPropia > 0 || !parejasDudosas); }
    // Text of both encodings in one file.
    bool Mezclada() const { return lineaInvalida > 0 && lineaPropia > 0; }
};
LecturaUtf8 LeeComoUtf8(const QByteArray& bytes);
// A text file that may come from a Windows program (Windows-1252) or from today's editors
// (UTF-8): taken as UTF-8 (without a byte-order mark) when LeeComoUtf8 says it is, whatever
// signs it holds; anything else is Windows-1252, where every byte is a letter.
QString DecodificaUtf8OAnsi(const QByteArray& bytes);
// Characters the code page lacks become "?".
QByteArray CodificaAnsi(const QString& texto);
// The first character of `texto` the code page lacks (a surrogate pair stays whole); empty when
// every character has its code.
QString PrimerCaracterNoAnsi(const QString& texto);

}  // namespace provexa
