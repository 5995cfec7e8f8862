/*
 * Holds a workbook in memory as sheets of sparse cells and saves it as .xlsx through
 * libxlsxwriter. Typed entries become a number, a text or a formula with English function names,
 * and addresses become 0-based inclusive ranges that the merging code compares and joins. Saving
 * goes from Guarda to EscribeLibro, which runs inside GrabaArchivoCompleto and writes each sheet's
 * sizes, merged ranges, cells and page setup in that order, asking EvaluadorFormulas for every
 * formula's result. The writer's formats belong to one save and are shared between cells of equal
 * style.
 */
#include "platform/workbook/libro_excel.h"

#include "platform/log.h"
#include "platform/programa/escritura_archivo.h"
#include "platform/workbook/evaluador_formulas.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <xlsxwriter.h>

namespace provexa {
namespace {

// The size of an .xlsx sheet: the last cell is XFD1048576. Rows and columns are 0-based in this
// code, so valid indexes stop one below these values.
constexpr int kMaxFilas = 1048576;
constexpr int kMaxColumnas = 16384;

// Column letters to a 0-based column, -1 when not letters or out of range.
int ColumnaDeLetras(const QString& letras)
{
    // Three letters keep the sum small but can still pass the last column: XFD gives 24*676 + 6*26
    // + 4 = 16384 and returns 16383, while ZZZ gives 18278 and returns -1. The arithmetic relies
    // on plain A to Z letters, which the patterns in DeDireccion ensure.
    if (letras.isEmpty() || letras.size() > 3) return -1;
    int c = 0;
    for (QChar l : letras) c = c * 26 + (l.toUpper().unicode() - u'A' + 1);
    return c >= 1 && c <= kMaxColumnas ? c - 1 : -1;
}

// Spanish function names of the spreadsheet's formulas and their stored (English) names.
const QHash<QString, QString>& FuncionesEnIngles()
{
    // Built once, on first use. Keys must be in upper case, because FormulaEnIngles converts the
    // word to upper case before the lookup.
    static const QHash<QString, QString> t = {
        {QStringLiteral("SUMA"), QStringLiteral("SUM")},
        {QStringLiteral("PROMEDIO"), QStringLiteral("AVERAGE")},
        {QStringLiteral("SI"), QStringLiteral("IF")},
        {QStringLiteral("Y"), QStringLiteral("AND")},
        {QStringLiteral("O"), QStringLiteral("OR")},
        {QStringLiteral("REDONDEAR"), QStringLiteral("ROUND")},
        {QStringLiteral("TRUNCAR"), QStringLiteral("TRUNC")},
        {QStringLiteral("ENTERO"), QStringLiteral("INT")},
        {QStringLiteral("CONTAR"), QStringLiteral("COUNT")},
        {QStringLiteral("CONTARA"), QStringLiteral("COUNTA")},
        {QStringLiteral("SUMAR.SI"), QStringLiteral("SUMIF")},
        {QStringLiteral("CONTAR.SI"), QStringLiteral("COUNTIF")},
        {QStringLiteral("BUSCARV"), QStringLiteral("VLOOKUP")},
        {QStringLiteral("CONCATENAR"), QStringLiteral("CONCATENATE")},
        {QStringLiteral("TEXTO"), QStringLiteral("TEXT")},
        {QStringLiteral("HOY"), QStringLiteral("TODAY")},
        {QStringLiteral("AHORA"), QStringLiteral("NOW")},
        {QStringLiteral("SUBTOTALES"), QStringLiteral("SUBTOTAL")},
    };
    return t;
}

// Copies the formula character by character, collecting names and references in `palabra` until
// another character ends them. For example =SI(A1>0;"a;b";SUMA(B1:B3)) becomes
// =IF(A1>0,"a;b",SUM(B1:B3)). Names not in the table, English ones among them, pass through as
// typed.
QString FormulaEnIngles(const QString& formula)
{
    QString r;
    QString palabra;
    bool enTexto = false;
    auto cierraPalabra = [&](QChar siguiente) {
        // Only a word directly followed by a parenthesis is a function name. This keeps the
        // references Y:Y and O:O from turning into AND and OR.
        if (!palabra.isEmpty() && siguiente == QLatin1Char('(')) {
            const auto it = FuncionesEnIngles().constFind(palabra.toUpper());
            if (it != FuncionesEnIngles().constEnd()) palabra = it.value();
        }
        r += palabra;
        palabra.clear();
    };
    for (QChar c : formula) {
        // Quoted text is copied untouched, semicolons included. A doubled quote inside it closes
        // the text and opens it again at once, so it needs no case of its own.
        if (enTexto) {
            r += c;
            if (c == QLatin1Char('"')) enTexto = false;
            continue;
        }
        // The dot belongs to a word because of names such as SUMAR.SI, and the $ so that an
        // absolute reference stays in one piece.
        if (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            palabra += c;
            continue;
        }
        cierraPalabra(c);
        if (c == QLatin1Char('"')) enTexto = true;
        r += (c == QLatin1Char(';')) ? QLatin1Char(',') : c;
    }
    // Adds the word still pending when the formula ends, without which =A1+B2 would lose its B2.
    // The null character is not a parenthesis, so this word is never translated.
    cierraPalabra(QChar());
    return r;
}

// Joins a line style and a weight into the writer's single border code. A style not listed gives
// LXW_BORDER_NONE, which is 0, and CreaFormato relies on that to test the result as true or false.
uint8_t Linea(const Borde& b)
{
    // The writer's dashed styles come in two weights only, so thick dashes are saved as medium
    // ones.
    const bool media = b.peso == xl::Media || b.peso == xl::Gruesa;
    switch (b.estilo) {
    case xl::Continua:
        if (b.peso == xl::Finisima) return LXW_BORDER_HAIR;
        if (b.peso == xl::Media) return LXW_BORDER_MEDIUM;
        if (b.peso == xl::Gruesa) return LXW_BORDER_THICK;
        return LXW_BORDER_THIN;
    case xl::Guiones: return media ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case xl::Puntos: return b.peso == xl::Finisima ? LXW_BORDER_HAIR : LXW_BORDER_DOTTED;
    case xl::GuionPunto: return media ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case xl::GuionPuntoPunto: return media ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case xl::Doble: return LXW_BORDER_DOUBLE;
    case xl::GuionPuntoInclinado: return LXW_BORDER_SLANT_DASH_DOT;
    default: return LXW_BORDER_NONE;
    }
}

// A value not listed gives LXW_ALIGN_NONE, and CreaFormato then leaves the alignment unset. The
// vertical values need their own function: xl::Centro serves both directions here, but the writer
// has a separate constant for each.
uint8_t AlineacionHorizontal(int a)
{
    switch (a) {
    case xl::Izquierda: return LXW_ALIGN_LEFT;
    case xl::Centro: return LXW_ALIGN_CENTER;
    case xl::Derecha: return LXW_ALIGN_RIGHT;
    case xl::Rellenar: return LXW_ALIGN_FILL;
    case xl::Justificar: return LXW_ALIGN_JUSTIFY;
    case xl::CentrarEnSeleccion: return LXW_ALIGN_CENTER_ACROSS;
    case xl::Distribuido: return LXW_ALIGN_DISTRIBUTED;
    default: return LXW_ALIGN_NONE;
    }
}

uint8_t AlineacionVertical(int a)
{
    switch (a) {
    case xl::Arriba: return LXW_ALIGN_VERTICAL_TOP;
    case xl::Centro: return LXW_ALIGN_VERTICAL_CENTER;
    case xl::Justificar: return LXW_ALIGN_VERTICAL_JUSTIFY;
    case xl::Distribuido: return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    default: return LXW_ALIGN_NONE;  // bottom is the default
    }
}

uint8_t Subrayado(int s)
{
    switch (s) {
    case xl::SubrayadoSimple: return LXW_UNDERLINE_SINGLE;
    case xl::SubrayadoDoble: return LXW_UNDERLINE_DOUBLE;
    case xl::SubrayadoSimpleContable: return LXW_UNDERLINE_SINGLE_ACCOUNTING;
    case xl::SubrayadoDobleContable: return LXW_UNDERLINE_DOUBLE_ACCOUNTING;
    default: return LXW_UNDERLINE_NONE;
    }
}

// Builds the key under which EscribeLibro shares formats. Any style field that CreaFormato uses
// must also appear here, or two styles differing only in that field would both get the format
// created first. The separator keeps neighbouring fields apart, so 1 then 11 differs from 11 then
// 1, and a missing fill colour gives an empty field, distinct from colour 0.
QString ClaveEstilo(const EstiloCelda& e)
{
    auto b = [](const Borde& x) { return QStringLiteral("%1/%2").arg(x.estilo).arg(x.peso); };
    return QStringList{e.fuente, QString::number(e.tamano), QString::number(e.negrita), QString::number(e.cursiva),
                       QString::number(e.subrayado), QString::number(e.alineacionHorizontal),
                       QString::number(e.alineacionVertical), QString::number(e.ajustaTexto),
                       QString::number(e.orientacion), QString::number(e.sangria),
                       QString::number(e.reduceHastaAjustar), b(e.izquierdo), b(e.superior), b(e.inferior),
                       b(e.derecho), b(e.diagonalAbajo), b(e.diagonalArriba),
                       e.colorFondo ? QString::number(*e.colorFondo) : QString(),
                       QString::number(e.colorTrama), e.formatoNumero}
        .join(QChar(0x1F));
}

// Turns a style into a format owned by `libro`, which frees it in workbook_close. The pointer must
// not outlive that workbook or be used with another.
lxw_format* CreaFormato(lxw_workbook* libro, const EstiloCelda& e)
{
    lxw_format* f = workbook_add_format(libro);
    if (!e.fuente.isEmpty()) format_set_font_name(f, e.fuente.toUtf8().constData());
    format_set_font_size(f, e.tamano);
    if (e.negrita) format_set_bold(f);
    if (e.cursiva) format_set_italic(f);
    if (Subrayado(e.subrayado) != LXW_UNDERLINE_NONE) format_set_underline(f, Subrayado(e.subrayado));
    if (AlineacionHorizontal(e.alineacionHorizontal) != LXW_ALIGN_NONE)
        format_set_align(f, AlineacionHorizontal(e.alineacionHorizontal));
    // The writer keeps horizontal and vertical alignment separately, so this second call does not
    // replace the first.
    if (AlineacionVertical(e.alineacionVertical) != LXW_ALIGN_NONE)
        format_set_align(f, AlineacionVertical(e.alineacionVertical));
    if (e.ajustaTexto) format_set_text_wrap(f);
    if (e.orientacion != 0) format_set_rotation(f, int16_t(e.orientacion));
    if (e.sangria > 0) format_set_indent(f, uint8_t(e.sangria));
    if (e.reduceHastaAjustar) format_set_shrink(f);
    if (Linea(e.izquierdo)) format_set_left(f, Linea(e.izquierdo));
    if (Linea(e.superior)) format_set_top(f, Linea(e.superior));
    if (Linea(e.inferior)) format_set_bottom(f, Linea(e.inferior));
    if (Linea(e.derecho)) format_set_right(f, Linea(e.derecho));
    // A cell has one line style for both diagonals. When the two differ, the downward one wins:
    // thin down with double up is saved as both thin.
    const uint8_t abajo = Linea(e.diagonalAbajo), arriba = Linea(e.diagonalArriba);
    if (abajo || arriba) {
        format_set_diag_type(f, abajo && arriba ? LXW_DIAGONAL_BORDER_UP_DOWN
                                : abajo         ? LXW_DIAGONAL_BORDER_DOWN
                                                : LXW_DIAGONAL_BORDER_UP);
        format_set_diag_border(f, abajo ? abajo : arriba);
    }
    if (e.colorFondo) {
        // A solid fill shows the file's foreground colour; the writer stores its "background"
        // colour there for solid fills, and its "foreground" one as the pattern colour.
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, *e.colorFondo);
        format_set_fg_color(f, e.colorTrama);
    }
    if (!e.formatoNumero.isEmpty()) format_set_num_format(f, e.formatoNumero.toUtf8().constData());
    return f;
}

}  // namespace

// The reverse of ColumnaDeLetras. Letters have no zero digit, hence the 1 taken off at each step:
// column 25 gives Z, and column 26 starts with c = 27, yields A, goes on with c = 1 and yields
// another A, giving AA.
QString LetraColumna(int columna)
{
    QString r;
    for (int c = columna + 1; c > 0; c = (c - 1) / 26) r.prepend(QChar(u'A' + (c - 1) % 26));
    return r;
}

// Accepts a cell, a range of cells, whole columns (A:C) or whole rows (2:5), with optional $
// signs. Both ends must be of the same kind, so A1:C is rejected, and a lone column or row needs
// its colon. For example $B$3:A1 gives rows 0 to 2 and columns 0 to 1.
std::optional<RangoCeldas> RangoCeldas::DeDireccion(const QString& direccion)
{
    static const QRegularExpression celda(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    static const QRegularExpression columna(QStringLiteral("^\\$?([A-Za-z]{1,3})$"));
    static const QRegularExpression fila(QStringLiteral("^\\$?([0-9]{1,7})$"));
    const QStringList partes = direccion.trimmed().split(QLatin1Char(':'));
    if (partes.isEmpty() || partes.size() > 2) return std::nullopt;
    // Without a colon there is one part, so both ends are the same cell and the range branch also
    // serves single cells.
    const QString a = partes.first();
    const QString b = partes.last();
    RangoCeldas r;
    auto m1 = celda.match(a), m2 = celda.match(b);
    if (m1.hasMatch() && m2.hasMatch()) {
        r.columna1 = ColumnaDeLetras(m1.captured(1));
        r.columna2 = ColumnaDeLetras(m2.captured(1));
        r.fila1 = m1.captured(2).toInt() - 1;
        r.fila2 = m2.captured(2).toInt() - 1;
    } else if (partes.size() == 2 && columna.match(a).hasMatch() && columna.match(b).hasMatch()) {
        r.columna1 = ColumnaDeLetras(columna.match(a).captured(1));
        r.columna2 = ColumnaDeLetras(columna.match(b).captured(1));
        r.fila1 = 0;
        r.fila2 = kMaxFilas - 1;
        r.columnasCompletas = true;
    } else if (partes.size() == 2 && fila.match(a).hasMatch() && fila.match(b).hasMatch()) {
        r.fila1 = fila.match(a).captured(1).toInt() - 1;
        r.fila2 = fila.match(b).captured(1).toInt() - 1;
        r.columna1 = 0;
        r.columna2 = kMaxColumnas - 1;
        r.filasCompletas = true;
    } else {
        return std::nullopt;
    }
    // Catches the -1 of a column past XFD and of row 0, and rows past the last one. The patterns
    // allow seven digits at most, so toInt cannot overflow before this test.
    if (r.columna1 < 0 || r.columna2 < 0 || r.fila1 < 0 || r.fila2 < 0 || r.fila1 >= kMaxFilas ||
        r.fila2 >= kMaxFilas)
        return std::nullopt;
    // Contiene and SeCruzaCon assume the first corner is the top left one, so ends typed in
    // reverse are put in order here.
    if (r.fila1 > r.fila2) std::swap(r.fila1, r.fila2);
    if (r.columna1 > r.columna2) std::swap(r.columna1, r.columna2);
    return r;
}

bool RangoCeldas::Contiene(int fila, int columna) const
{
    return fila >= fila1 && fila <= fila2 && columna >= columna1 && columna <= columna2;
}

// Two ranges cross when, in both directions, each starts no later than the other ends. A1:B2 and
// B2:C3 share B2 and cross; A1:A2 and A3:A4 only touch and do not.
bool RangoCeldas::SeCruzaCon(const RangoCeldas& o) const
{
    return fila1 <= o.fila2 && o.fila1 <= fila2 && columna1 <= o.columna2 && o.columna1 <= columna2;
}

// Creates an empty cell when there is none at that position. Use Busca to look without adding to
// the sheet.
Celda& HojaExcel::CeldaEn(int fila, int columna) { return celdas_[{fila, columna}]; }

const Celda* HojaExcel::Busca(int fila, int columna) const
{
    const auto it = celdas_.find({fila, columna});
    return it == celdas_.end() ? nullptr : &it->second;
}

// Interprets an entry as typed into a cell, and the order of the tests matters. The apostrophe is
// tested before the number, so '12 stays the text 12. A lone = is text, and so is 1,5, since only
// a point marks decimals. The cell's style is left as it was.
void HojaExcel::Escribe(int fila, int columna, const QString& entrada)
{
    static const QRegularExpression numero(
        QStringLiteral("^\\s*[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?\\s*$"));
    Celda& c = CeldaEn(fila, columna);
    c.numero = 0;
    c.texto.clear();
    if (entrada.isEmpty()) {
        c.tipo = Celda::Tipo::Vacia;
    } else if (entrada.startsWith(QLatin1Char('=')) && entrada.size() > 1) {
        c.tipo = Celda::Tipo::Formula;
        c.texto = FormulaEnIngles(entrada);
    } else if (entrada.startsWith(QLatin1Char('\''))) {
        c.tipo = Celda::Tipo::Texto;
        c.texto = entrada.mid(1);
    } else if (numero.match(entrada).hasMatch()) {
        c.tipo = Celda::Tipo::Numero;
        c.numero = entrada.trimmed().toDouble();
    } else {
        c.tipo = Celda::Tipo::Texto;
        c.texto = entrada;
    }
}

// Adds a merged range, first absorbing those it crosses, since merged ranges in a sheet may not
// overlap. Growing can reach others: with B1:B3 and A3:A4 merged, adding A1:B1 grows to A1:B3,
// which now crosses A3:A4 and ends as A1:B4.
void HojaExcel::Combina(const RangoCeldas& rango)
{
    RangoCeldas nuevo = rango;
    for (bool crece = true; crece;) {
        crece = false;
        for (qsizetype i = 0; i < combinaciones_.size(); ++i) {
            const RangoCeldas& o = combinaciones_[i];
            if (!nuevo.SeCruzaCon(o)) continue;
            nuevo.fila1 = std::min(nuevo.fila1, o.fila1);
            nuevo.fila2 = std::max(nuevo.fila2, o.fila2);
            nuevo.columna1 = std::min(nuevo.columna1, o.columna1);
            nuevo.columna2 = std::max(nuevo.columna2, o.columna2);
            // `o` refers to the element removed here, so its limits must be read before. The
            // search then restarts, because the larger range may cross some already passed over;
            // each round removes one, so the loop ends.
            combinaciones_.removeAt(i);
            crece = true;
            break;
        }
    }
    if (nuevo.fila1 == nuevo.fila2 && nuevo.columna1 == nuevo.columna2) return;  // one cell
    // Only the top left cell keeps its content. The others lose their value but keep their style,
    // and EscribeLibro later writes them as blanks over the merged area.
    for (auto& [pos, celda] : celdas_) {
        if (nuevo.Contiene(pos.first, pos.second) && pos != std::make_pair(nuevo.fila1, nuevo.columna1)) {
            celda.tipo = Celda::Tipo::Vacia;
            celda.texto.clear();
            celda.numero = 0;
        }
    }
    combinaciones_.push_back(nuevo);
}

// Removes whole every merged range that `rango` touches, even in one cell. The contents cleared by
// Combina do not come back.
void HojaExcel::Descombina(const RangoCeldas& rango)
{
    combinaciones_.removeIf([&](const RangoCeldas& o) { return o.SeCruzaCon(rango); });
}

std::optional<double> HojaExcel::Ancho(int columna) const
{
    const auto it = anchos_.find(columna);
    return it == anchos_.end() ? std::nullopt : std::optional<double>(it->second);
}

std::optional<double> HojaExcel::Alto(int fila) const
{
    const auto it = altos_.find(fila);
    return it == altos_.end() ? std::nullopt : std::optional<double>(it->second);
}

// A workbook has at least one sheet, even when asked for zero. AgregaHoja activates each sheet it
// adds, so the first one is made active again afterwards.
LibroExcel::LibroExcel(int hojas)
{
    for (int i = 0; i < std::max(1, hojas); ++i) AgregaHoja();
    activa_ = 0;
}

// Without a name, takes the next free HojaN, skipping numbers already in use. The returned
// reference stays valid as more sheets are added, because each sheet is allocated on its own.
HojaExcel& LibroExcel::AgregaHoja(const QString& nombre)
{
    QString n = nombre;
    if (n.isEmpty()) {
        do n = QStringLiteral("Hoja%1").arg(siguiente_++);
        while (Hoja(n));
    }
    hojas_.push_back(std::make_unique<HojaExcel>(n));
    activa_ = int(hojas_.size()) - 1;
    return *hojas_.back();
}

HojaExcel* LibroExcel::Hoja(const QString& nombre)
{
    for (auto& h : hojas_)
        if (h->Nombre().compare(nombre, Qt::CaseInsensitive) == 0) return h.get();
    return nullptr;
}

// Names match regardless of case, as in Hoja. When none matches, the active sheet does not change.
bool LibroExcel::ActivaHoja(const QString& nombre)
{
    for (size_t i = 0; i < hojas_.size(); ++i) {
        if (hojas_[i]->Nombre().compare(nombre, Qt::CaseInsensitive) == 0) {
            activa_ = int(i);
            return true;
        }
    }
    return false;
}

// Writes to `temporal`; `ruta` serves only for the error messages. `cuentaSinResultado` counts
// every formula left without a result, while `sinResultado` describes just the first ten.
bool LibroExcel::EscribeLibro(const QString& temporal, const QString& ruta, QStringList& sinResultado,
                              int& cuentaSinResultado, QString* error) const
{
    lxw_workbook* libro = workbook_new(QFile::encodeName(temporal).constData());
    if (!libro) {
        if (error) *error = QStringLiteral("No se pudo crear el archivo ") + ruta;
        return false;
    }
    QHash<QString, lxw_format*> formatos;
    auto formato = [&](const EstiloCelda& e) -> lxw_format* {
        // A default style needs no format, and null tells the writer to use its own default.
        if (e == EstiloCelda()) return nullptr;
        const QString clave = ClaveEstilo(e);
        auto it = formatos.find(clave);
        if (it == formatos.end()) it = formatos.insert(clave, CreaFormato(libro, e));
        return it.value();
    };

    // Each formula is stored with its result, so a program that shows the stored results
    // (LibreOffice, as installed) shows the same as one that computes them again on opening.
    // A formula whose result cannot be computed here keeps the writer's 0; they are listed
    // in the program log, once for the workbook.
    const QDateTime ahora = QDateTime::currentDateTime();

    for (size_t i = 0; i < hojas_.size(); ++i) {
        const HojaExcel& h = *hojas_[i];
        // All sheets get the same moment, so TODAY and NOW agree across the workbook even if
        // saving runs past midnight.
        const EvaluadorFormulas resultados(h, ahora);
        lxw_worksheet* hoja = workbook_add_worksheet(libro, h.Nombre().toUtf8().constData());
        if (!hoja) {
            // Closing is also what frees the workbook, so it is needed on this early exit too.
            workbook_close(libro);
            if (error) *error = QStringLiteral("Nombre de hoja no válido: ") + h.Nombre();
            return false;
        }
        if (int(i) == activa_) worksheet_activate(hoja);
        for (const auto& [c, ancho] : h.Anchos())
            worksheet_set_column(hoja, lxw_col_t(c), lxw_col_t(c), ancho, nullptr);
        for (const auto& [f, alto] : h.Altos()) worksheet_set_row(hoja, lxw_row_t(f), alto, nullptr);
        // Merging writes an empty text in the first cell and blanks in the rest. It has to come
        // before the cell loop, which then puts the real content over them; in the reverse order
        // the first cell's value would be lost.
        for (const RangoCeldas& m : h.Combinaciones()) {
            const Celda* primera = h.Busca(m.fila1, m.columna1);
            worksheet_merge_range(hoja, lxw_row_t(m.fila1), lxw_col_t(m.columna1), lxw_row_t(m.fila2),
                                  lxw_col_t(m.columna2), "", primera ? formato(primera->estilo) : nullptr);
        }
        for (const auto& [pos, celda] : h.Celdas()) {
            const auto fila = lxw_row_t(pos.first);
            const auto col = lxw_col_t(pos.second);
            lxw_format* f = formato(celda.estilo);
            switch (celda.tipo) {
            case Celda::Tipo::Numero: worksheet_write_number(hoja, fila, col, celda.numero, f); break;
            case Celda::Tipo::Texto: worksheet_write_string(hoja, fila, col, celda.texto.toUtf8().constData(), f); break;
            case Celda::Tipo::Formula: {
                const QByteArray formula = celda.texto.toUtf8();
                const ValorFormula r = resultados.Resultado(pos.first, pos.second);
                if (r.tipo == ValorFormula::Tipo::Numero) {
                    worksheet_write_formula_num(hoja, fila, col, formula.constData(), f, r.numero);
                } else if (r.tipo == ValorFormula::Tipo::Texto) {
                    worksheet_write_formula_str(hoja, fila, col, formula.constData(), f, r.texto.toUtf8().constData());
                } else {
                    worksheet_write_formula(hoja, fila, col, formula.constData(), f);
                    if (++cuentaSinResultado <= 10)
                        sinResultado << QStringLiteral("%1!%2%3 %4 (%5)")
                                            .arg(h.Nombre(), LetraColumna(pos.second), QString::number(pos.first + 1),
                                                 celda.texto, r.motivo);
                }
                break;
            }
            // The writer ignores a blank without a format, so an empty cell of default style
            // leaves nothing in the file.
            case Celda::Tipo::Vacia: worksheet_write_blank(hoja, fila, col, f); break;
            }
        }
        const PaginaExcel& p = h.Pagina();
        if (p.centraHorizontal) worksheet_center_horizontally(hoja);
        if (p.centraVertical) worksheet_center_vertically(hoja);
        if (p.orientacion == xl::Apaisada) worksheet_set_landscape(hoja);
        else worksheet_set_portrait(hoja);
        // The upper limit protects the conversion to 8 bits, where 256 would turn into 0. Outside
        // the range the writer's default paper stays.
        if (p.papel > 0 && p.papel < 256) worksheet_set_paper(hoja, uint8_t(p.papel));
        worksheet_set_margins(hoja, p.margenIzquierdo, p.margenDerecho, p.margenSuperior, p.margenInferior);
        // A 0 in one direction means as many pages as needed: 1 and 0 fit the width to one page
        // and let the length run.
        if (p.paginasAncho > 0 || p.paginasAlto > 0)
            worksheet_fit_to_pages(hoja, uint16_t(p.paginasAncho), uint16_t(p.paginasAlto));
        if (p.imprimeEncabezados) worksheet_print_row_col_headers(hoja);
        const bool pantalla = h.Cuadricula();
        worksheet_gridlines(hoja, pantalla ? (p.imprimeCuadricula ? LXW_SHOW_ALL_GRIDLINES : LXW_SHOW_SCREEN_GRIDLINES)
                                           : (p.imprimeCuadricula ? LXW_SHOW_PRINT_GRIDLINES : LXW_HIDE_ALL_GRIDLINES));
    }
    // The writer produces the file only at this point, so a full disk or a path that cannot be
    // written shows up here. The workbook is freed even when this fails, and `libro` must not be
    // used afterwards.
    const lxw_error e = workbook_close(libro);
    if (e != LXW_NO_ERROR) {
        if (error) *error = QStringLiteral("No se pudo guardar el libro ") + ruta + QStringLiteral(": ") +
                            QString::fromUtf8(lxw_strerror(e));
        return false;
    }
    return true;
}

// Formulas without a result do not make the save fail; they are logged, and only once the file is
// saved.
bool LibroExcel::Guarda(const QString& ruta, QString* error) const
{
    QStringList sinResultado;
    int cuentaSinResultado = 0;
    const bool ok = GrabaArchivoCompleto(ruta, [&](const QString& temporal, QString* motivo) {
        return EscribeLibro(temporal, ruta, sinResultado, cuentaSinResultado, motivo);
    }, error, LecturaArchivo::Propietario);
    if (!ok) return false;
    if (cuentaSinResultado > 0) {
        // All values go in one arg call, which fills the places in a single pass, so a %1 inside a
        // formula's text is not taken for a place to fill. With 12 such formulas the log lists ten
        // and ends in "; ...".
        EscribeLog(QStringLiteral("Libro %1: %2 fórmula(s) guardada(s) sin su resultado; la hoja de cálculo "
                                  "deberá calcularlas al abrirlo: %3%4")
                       .arg(ruta, QString::number(cuentaSinResultado), sinResultado.join(QStringLiteral("; ")),
                            cuentaSinResultado > sinResultado.size() ? QStringLiteral("; ...") : QString()));
    }
    return true;
}

}  // namespace provexa
