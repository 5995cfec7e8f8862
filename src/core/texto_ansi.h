#pragma once
// The program's text files (company list, password files, exchange files) are ANSI text in the
// Windows-1252 code page, as the workstations of the entities write them.

#include <QByteArray>
#include <QString>

namespace provexa {

QString DecodificaAnsi(const QByteArray& bytes);
// Whether a character above ASCII is one Spanish text holds: Latin-1's letters and signs, the
// code page's own signs (€, “ ”, – …), blanks of any width and the typographic signs. A UTF-8
// reading that yields anything else (a combining mark, a C1 control, Greek or Cyrillic) came
// from Windows-1252 letters that happen to pair up ("NÍº" reads "Nͪ").
bool CaracterDeTextoEspanol(char32_t c);
// A text file that may come from a Windows program (Windows-1252) or from today's editors
// (UTF-8): bytes that read whole as UTF-8 into characters Spanish text holds are taken so,
// without a byte-order mark; anything else is Windows-1252, where every byte is a letter.
QString DecodificaUtf8OAnsi(const QByteArray& bytes);
// Characters the code page lacks become "?".
QByteArray CodificaAnsi(const QString& texto);
// The first character of `texto` the code page lacks (a surrogate pair stays whole); empty when
// every character has its code.
QString PrimerCaracterNoAnsi(const QString& texto);

}  // namespace provexa
