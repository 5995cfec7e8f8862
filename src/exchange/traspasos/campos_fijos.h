#pragma once
// Reading the fixed-width text files of the one-shot loaders: Windows-1252 lines whose fields
// sit in fixed columns, counted from 1.

#include <QString>
#include <QStringList>
#include <optional>

namespace provexa::traspasos {

// The characters of the line from column `desde` to column `hasta` (fewer when the line is
// shorter, empty when it ends before `desde`).
QString CampoFijo(const QString& linea, int desde, int hasta);
// From column `desde` to the end of the line.
QString CampoFijoResto(const QString& linea, int desde);

// The number a field's text starts with, blanks ignored; 0 when it does not start with one.
double NumeroInicial(const QString& campo);
// The field read wholly as one number (blanks around it allowed); nothing when it is empty or
// holds anything else.
std::optional<double> NumeroCompleto(const QString& campo);
// The whole number a key field holds, as both the line check and the loaders read it: every
// blank around it ignored (a non-breaking or thin space as well as a plain one or a tab), an
// optional sign, then only the digits 0-9; nothing when the field is empty, holds anything else
// or does not fit a 64-bit integer.
std::optional<qint64> EnteroDeCampo(const QString& campo);

// A tax id as the supplier catalogue keeps it: every "-" and blank out, cut to 13 characters
// and padded with blanks to exactly 13.
QString LimpiaRFC(const QString& campo);

// The state loaders fill in when a supplier's city names it.
struct EstadoPredeterminado {
    QString nombre;       // "Jalisco"
    QString abreviatura;  // three capitals, "JAL"
    int entidad = 0;      // federal-entity number
};
// The state of the program settings ([Traspasos] of Provexa.conf).
EstadoPredeterminado EstadoDeConfiguracion();

struct CiudadEstado {
    QString ciudad, estado;
};
// The city columns of a supplier: when they hold the state's abbreviation (in capitals,
// anywhere) the city is the text before the first comma and the state is the state's name;
// otherwise the whole text is the city and the state is empty. Both trimmed.
CiudadEstado ReglaEstado(const QString& ciudad, const EstadoPredeterminado& estado);

// A loader file's text: UTF-8 when its bytes read whole as such (a leading mark dropped), else
// Windows-1252.
QString DecodificaArchivoTraspaso(const QByteArray& bytes);

// A file's lines, decoded by DecodificaArchivoTraspaso, without their line ends; a last line end
// does not start another line. False with the reason in `error` when the file cannot be read. The
// file is only read, never created.
bool LeeLineasArchivo(const QString& ruta, QStringList& lineas, QString& error);

}  // namespace provexa::traspasos
