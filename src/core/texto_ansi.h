#pragma once
// The program's text files (company list, password files, exchange files) are ANSI text in the
// Windows-1252 code page, as the workstations of the entities write them.

#include <QByteArray>
#include <QString>

namespace provexa {

QString DecodificaAnsi(const QByteArray& bytes);
// A text file that may come from a Windows program (Windows-1252) or from today's editors
// (UTF-8): bytes that read whole as UTF-8 are taken so, without a byte-order mark; anything else
// is Windows-1252, where every byte is a letter.
QString DecodificaUtf8OAnsi(const QByteArray& bytes);
// Characters the code page lacks become "?".
QByteArray CodificaAnsi(const QString& texto);
// The first character of `texto` the code page lacks (a surrogate pair stays whole); empty when
// every character has its code.
QString PrimerCaracterNoAnsi(const QString& texto);

}  // namespace provexa
