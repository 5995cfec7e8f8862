#include "ui/archivo_formato.h"

#include "platform/programa/escritura_archivo.h"
#include "core/texto_ansi.h"
#include "platform/programa/carpeta.h"
#include "ui/formatos_impresion.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace provexa::ui {

namespace clases_formato {
// Each class is built on its first call and then lives as long as the program, so the references
// stay valid and do not depend on the start-up order of other files.
const ClaseFormato& Solicitud()
{
    static const ClaseFormato c{QStringLiteral(".SOL"), QStringLiteral("Solicitud de materiales"), true};
    return c;
}
const ClaseFormato& OrdenCompra()
{
    static const ClaseFormato c{QStringLiteral(".ORD"), QStringLiteral("Orden de compra"), false};
    return c;
}
const ClaseFormato& OrdenEnergeticos()
{
    static const ClaseFormato c{QStringLiteral(".OEN"), QStringLiteral("Orden energeticos"), true};
    return c;
}
// The one class that sets the fourth member; the others leave it at its default.
const ClaseFormato& ReciboOficial()
{
    static const ClaseFormato c{QStringLiteral(".ROF"), QStringLiteral("Recibos Oficiales"), true, true};
    return c;
}
}  // namespace clases_formato

// Reads the number a text begins with and ignores the rest: "  -12abc" gives -12, while an empty
// text or "abc" gives 0. Callers therefore cannot tell a written 0 from no number.
int NumeroInicial(const QString& texto)
{
    int i = 0;
    const int n = int(texto.size());
    while (i < n && texto[i].isSpace()) ++i;
    bool negativo = false;
    if (i < n && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        negativo = texto[i] == QLatin1Char('-');
        ++i;
    }
    long long v = 0;
    // The limit is tested before each digit is added, so at most nine significant digits enter and
    // 999999999 still fits an int. "12345678901" stops at 123456789.
    while (i < n && texto[i].isDigit() && v < 100000000) {
        v = v * 10 + texto[i].digitValue();
        ++i;
    }
    return int(negativo ? -v : v);
}

namespace {

QString TextoDemasiadosRenglones(int renglon, int renglones)
{
    return QStringLiteral("Renglón %1: el detalle de %2 renglones por hoja no cabe en una hoja (a lo más %3).")
        .arg(renglon)
        .arg(renglones)
        .arg(kRenglonesMaximosHoja);
}

EntradaFormato EntradaDeLinea(const QString& linea, const ClaseFormato& clase)
{
    EntradaFormato e;
    // A remark is kept whole, apostrophe included, because TextoFormato writes it back exactly as
    // it is held.
    if (linea.startsWith(QLatin1Char('\''))) {
        e.Codigo = 98;
        e.Linea = linea;
        return e;
    }
    if (linea.startsWith(QLatin1Char('@'))) return e;  // end of a printed line
    // A blank line or one that does not begin with a number also ends a printed line.
    e.Codigo = NumeroInicial(linea.left(2));
    // Only the first two characters were read, so "5,10" gives 5 and the comma ends the number.
    if (e.Codigo == 0) return e;

    // The first three commas part the line; commas after them belong to the mask.
    QStringList partes;
    int desde = 0;
    // Stopping at the third comma keeps a mask such as "##,###.##" in one piece.
    for (int k = 0; k < 3; ++k) {
        const int coma = int(linea.indexOf(QLatin1Char(','), desde));
        if (coma < 0) break;
        partes << linea.mid(desde, coma - desde);
        desde = coma + 1;
    }
    partes << linea.mid(desde);
    while (partes.size() < 4) partes << QString();
    // A line with fewer commas has the missing parts empty.
    if (partes.size() > 4) partes = partes.mid(0, 4);
    // This counts the commas of the mask too, which does no harm as it is only compared with 1, 2
    // and 3.
    const int comas = int(linea.count(QLatin1Char(',')));
    e.Posicion = comas >= 1 ? partes[1] : QString();
    // The sign is dropped, so "-3" becomes "3"; a blank, a zero or plain text leaves the date type
    // empty.
    const int fecha = comas >= 2 ? std::abs(NumeroInicial(partes[2])) : 0;
    e.TipoFecha = fecha == 0 ? QString() : QString::number(fecha);
    const QString crudo = comas >= 3 ? partes[3] : QString();
    e.Mascara = MascaraLeida(crudo);
    // The designer shows and writes the lines per page in the column field: the printout reads
    // the same field ("77" without a comma has none).
    if (e.Codigo == 77) e.RenglonesPorHoja = NumeroInicial(e.Posicion);
    // Where the class treats code 11 as text, a numeric mask would give the wrong width, so it is
    // replaced by 22 characters. The raw part is tested without its quotes.
    if (e.Codigo == 11 && clase.codigo11Texto) {
        QString sinComillas = crudo;
        sinComillas.remove(QLatin1Char('"'));
        if (sinComillas.trimmed().startsWith(QLatin1Char('#'))) e.Mascara = QStringLiteral("X22");
    }
    return e;
}

}  // namespace

// Width in characters. A "#" anywhere makes the whole mask count, so "##,###.##" is 9; otherwise
// the number after the first "X" counts, so "X20" is 20. A mask with neither is 0 and passes the
// width limit.
int AnchoMascara(const QString& mascara)
{
    if (mascara.contains(QLatin1Char('#'))) return int(mascara.size());
    const int x = int(mascara.indexOf(QLatin1Char('X')));
    return x < 0 ? 0 : NumeroInicial(mascara.mid(x + 1));
}

// Brings a mask to its short form. The backslashes count as printed places, so a pair with three
// spaces between them is X5, and "!" is X1. Numeric masks pass unchanged.
QString MascaraLeida(const QString& textoCrudo)
{
    QString m = textoCrudo;
    // The quotes go before the trim, so spaces just inside them are removed too; those between the
    // backslashes stay.
    m.remove(QLatin1Char('"'));
    m = m.trimmed();
    if (m.startsWith(QLatin1Char('\\'))) return QStringLiteral("X%1").arg(m.size());
    if (m.startsWith(QLatin1Char('!'))) return QStringLiteral("X1");
    return m;
}

FormatoLeido LeeFormatoDeTexto(const QByteArray& bytes, const ClaseFormato& clase)
{
    FormatoLeido f;
    QStringList lineas = DecodificaAnsi(bytes).split(QLatin1Char('\n'));
    // The line end after the last line leaves an empty piece that is no line.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    for (QString& l : lineas)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    // No lines gives an empty layout without a motive, which is not an error at this level.
    if (lineas.isEmpty()) return f;
    f.tipoImpresora = lineas.first();
    for (int i = 1; i < lineas.size(); ++i) {
        // Whatever follows the closing mark is ignored, and a file without one is read to its end.
        if (lineas[i].startsWith(QLatin1String("/*"))) break;
        f.entradas.push_back(EntradaDeLinea(lineas[i], clase));
        const EntradaFormato& e = f.entradas.back();
        // The first fault found is the one told; later lines are still turned into entries but no
        // longer checked.
        if (!f.motivo.isEmpty()) continue;
        if (e.Codigo != 98 && e.Codigo != 99 && AnchoMascara(e.Mascara) > kAnchoMaximoCampo)
            f.motivo = QStringLiteral("Renglón %1: la mascarilla \"%2\" es más ancha que una hoja (a lo más %3 caracteres).")
                           .arg(i + 1)
                           .arg(e.Mascara.left(40))
                           .arg(kAnchoMaximoCampo);
        else if (e.Codigo == 77 && e.RenglonesPorHoja > kRenglonesMaximosHoja)
            f.motivo = TextoDemasiadosRenglones(i + 1, e.RenglonesPorHoja);
    }
    return f;
}

// The layout is emptied first, so a failed read does not leave the previous one in place. When a
// line breaks a limit, the result is Error but the entries read stay in `formato` beside the
// motive.
LecturaFormato LeeFormatoImpresion(const QString& archivo, const ClaseFormato& clase, FormatoLeido& formato)
{
    formato = FormatoLeido();
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile()) return LecturaFormato::NoExiste;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return LecturaFormato::Error;
    const QByteArray bytes = f.readAll();
    // readAll gives no failure of its own: a broken read looks like a short file unless the error
    // is asked for.
    if (f.error() != QFileDevice::NoError) return LecturaFormato::Error;
    f.close();
    if (bytes.isEmpty()) return LecturaFormato::Vacio;
    // Layouts are ANSI text: a NUL byte means another encoding, whose lines would all read as
    // ends of line.
    if (bytes.contains('\0')) {
        formato.motivo = QStringLiteral("el archivo no es texto ANSI (¿fue guardado como Unicode/UTF-16?).");
        return LecturaFormato::Error;
    }
    formato = LeeFormatoDeTexto(bytes, clase);
    return formato.motivo.isEmpty() ? LecturaFormato::Leido : LecturaFormato::Error;
}

// An empty result means failure, since a good one holds at least the printer line and the closing
// mark. Nothing is written to disk here.
QByteArray TextoFormato(bool laser, const std::vector<RenglonFormato>& renglones, QString* error, bool columnaIzquierda)
{
    const auto falla = [error](int fila, const QString& motivo) {
        if (error) *error = QStringLiteral("Renglón %1: %2").arg(fila).arg(motivo);
        return QByteArray();
    };
    QString t = laser ? QStringLiteral("LASER\r\n") : QStringLiteral("MATRIZ\r\n");
    int fila = 0;
    for (const RenglonFormato& r : renglones) {
        // Counted before any row is skipped, so the number in a message is the row's place in the
        // list received.
        ++fila;
        // A row whose name has fewer than two characters is taken as unfilled and leaves no line
        // in the file.
        if (r.nombre.trimmed().size() < 2) continue;
        if (r.codigo == 0) {
            t += QStringLiteral("@\r\n");
            continue;
        }
        // The name holds the whole remark. It must begin with an apostrophe to be read back as
        // code 98.
        if (r.codigo == 98) {
            t += r.nombre + QStringLiteral("\r\n");
            continue;
        }
        const QString columna = r.columna.trimmed();
        // Padding does not shorten a text, so a longer column would spill out of its
        // three-character field.
        if (columna.size() > 3) return falla(fila, QStringLiteral("la posición \"%1\" tiene más de 3 caracteres.").arg(columna));
        // For code 77 the column holds the lines per page; the limit is the one applied when
        // reading.
        if (r.codigo == 77 && NumeroInicial(columna) > kRenglonesMaximosHoja) {
            if (error) *error = TextoDemasiadosRenglones(fila, NumeroInicial(columna));
            return {};
        }
        QString mascara = r.mascara.trimmed();
        if (mascara.startsWith(QLatin1Char('X'))) {
            const int n = NumeroInicial(mascara.mid(1));
            if (n <= 0)
                return falla(fila, QStringLiteral("la mascarilla \"%1\" no indica cuántos caracteres imprime.").arg(mascara));
            if (n > kAnchoMaximoCampo && r.codigo != 99)
                return falla(fila, QStringLiteral("la mascarilla \"%1\" es más ancha que una hoja (a lo más %2 caracteres).")
                                       .arg(mascara.left(40))
                                       .arg(kAnchoMaximoCampo));
            // The reverse of MascaraLeida: X5 becomes two backslashes with three spaces between,
            // X2 just the two backslashes. A pair cannot stand for a single character, hence "!"
            // for X1.
            mascara = n == 1 ? QStringLiteral("!") : QLatin1Char('\\') + QString(n - 2, QLatin1Char(' ')) + QLatin1Char('\\');
        }
        // A single space stands for no date type; reading turns it back into an empty one.
        const QString fecha = r.tipoFecha.trimmed().isEmpty() ? QStringLiteral(" ") : r.tipoFecha.trimmed();
        // Column 7 is written as "7  " in a class with the column on the left and as "  7" in the
        // others.
        const QString posicion =
            columnaIzquierda ? columna.leftJustified(3, QLatin1Char(' ')) : columna.rightJustified(3, QLatin1Char(' '));
        // Adding 100 and keeping the last two digits writes code 5 as "05", as the reader takes
        // the code from exactly two characters.
        t += QString::number(100 + r.codigo % 100).right(2) + QLatin1Char(',') + posicion +
             QLatin1Char(',') + fecha + QLatin1Char(',') + QLatin1Char('"') + mascara + QLatin1Char('"') +
             QStringLiteral("\r\n");
    }
    t += QStringLiteral("/*\r\n");
    if (error) error->clear();
    return CodificaAnsi(t);
}

bool GrabaFormatoImpresion(const QString& nombre, const ClaseFormato& clase, bool laser,
                           const std::vector<RenglonFormato>& renglones, QString* error)
{
    // Checked before the name becomes part of a path, so a layout cannot be written outside its
    // folder through "..".
    if (!NombreFormatoValido(nombre)) {
        if (error) *error = QStringLiteral("El nombre del formato no es válido: no puede contener \"/\", \"\\\" ni \"..\".");
        return false;
    }
    QString motivo;
    const QByteArray bytes = TextoFormato(laser, renglones, &motivo, clase.columnaIzquierda);
    // The file is touched only after the whole text was built, so a faulty row leaves the existing
    // layout as it was.
    if (bytes.isEmpty()) {
        if (error) *error = motivo;
        return false;
    }
    // The layout of that name, whatever the case its extension was written in, is replaced.
    const QString archivo = ArchivoFormato(nombre.trimmed(), clase.extension);
    return GrabaArchivoCompleto(archivo, bytes, error);
}

}  // namespace provexa::ui
