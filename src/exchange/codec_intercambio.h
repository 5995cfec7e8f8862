#pragma once
// The line format of the two exchange files between the central office and its remote sites:
// one record a line, ended by CR LF, the record type and its fields separated by commas with no
// quoting, in the Windows-1252 code page. Texts travel with "," as "^" and CR as "¬" (a line
// break inside a text is CR LF, so the LF stays in the field: lines end only at CR LF).

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace provexa {

// A text in file form: every "," becomes "^", every CR becomes "¬".
QString CodificaTextoIntercambio(const QString& texto);
// A text field back as plain text: "^" becomes ",", "¬" becomes CR. Values are bound, so
// nothing else is escaped.
QString DecodificaTextoIntercambio(QStringView campo);
// "YYYYMMDD".
QString FechaIntercambio(const QDate& fecha);
// "YYYYMMDD HH:MM:SS", hours 00 to 23.
QString FechaHoraIntercambio(const QDateTime& fechaHora);
// "1" for true, "0" for false.
QString IndicadorIntercambio(bool valor);

// One line of a file as read: its number in the file (from 1) and its text without the CR LF.
struct LineaIntercambio {
    int numero = 0;
    QString texto;
};
// The lines of a file's bytes: a line ends only at CR LF (a bare CR or LF stays in it); a last
// line without CR LF counts too.
std::vector<LineaIntercambio> LineasIntercambio(const QByteArray& bytes);
// The same lines over a file's decoded text, as views into it (line n is element n - 1).
std::vector<QStringView> VistasLineasIntercambio(QStringView texto);
// A line's fields, split at every comma, empty fields included; field 0 is the type.
QStringList CamposIntercambio(const QString& linea);
// The same fields as views into the line, written over `campos`.
void CamposIntercambio(QStringView linea, std::vector<QStringView>& campos);
// The bytes of lines written in file form, each followed by CR LF.
QByteArray BytesIntercambio(const QStringList& lineas);

}  // namespace provexa
