#pragma once
// Plain CSV texts as spreadsheets write them: fields separated by ",", a field in double quotes
// may hold commas, line breaks and doubled quotes (""), records end with LF or CRLF. UTF-8,
// with or without a byte-order mark, or Windows-1252 as spreadsheets on Windows save it
// (DecodificaUtf8OAnsi). Blank lines are skipped.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace provexa {

struct RegistroCSV {
    int linea = 0;  // the line of the file where the record starts, from 1
    QStringList campos;
};

struct TextoCSV {
    std::vector<RegistroCSV> registros;  // the first one is the header when the file has one
    // A quote left open: the line where its field starts (0 when the text is sound).
    int lineaComillaAbierta = 0;
};

TextoCSV LeeCSV(const QByteArray& datos);

}  // namespace provexa
