/*
 * Composes a printout line by line into pages of positioned text and hands the finished document
 * to a destination. Text passes through Agrega, which places a run at x_ and y_, and FinLinea,
 * which moves down; pages open when the first output needs them. paginaAbierta_ and lineaAbierta_
 * together decide when the next page starts. Title, headings and footer belong to one job and are
 * cleared when it ends or is abandoned. Head lines and footers are noted in cabezas_ and placed
 * again at the end, when the body's width is known.
 */
#include "platform/printing/impresora.h"

#include "platform/log.h"
#include "platform/printing/plantilla.h"

#include <QDateTime>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <cmath>

namespace provexa::impresion {

namespace {

constexpr double kAltoCabeza = 12.0;  // head lines are always at six lines per inch

// Letter paper with half-inch margins leaves 540 by 720 points upright: 75 normal characters
// across and 60 lines of 12 points down. Landscape swaps the two measures.
QPageLayout Diseno(bool horizontal)
{
    return QPageLayout(QPageSize(QPageSize::Letter), horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(36, 36, 36, 36), QPageLayout::Point);
}

// Control characters (a line break inside a value, a tab) have no letter of their own: they
// print as blanks, never as empty boxes.
bool EsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

QString SinControles(const QString& texto)
{
    if (std::none_of(texto.begin(), texto.end(), EsControl)) return texto;
    QString r = texto;
    for (QChar& c : r)
        if (EsControl(c)) c = QLatin1Char(' ');
    return r;
}

QString AjustaAncho(const QString& texto, int ancho)
{
    if (ancho <= 0) return texto;
    return texto.size() >= ancho ? texto.left(ancho) : texto + QString(ancho - texto.size(), QLatin1Char(' '));
}

}  // namespace

bool DestinoPdf::Entrega(const Documento& documento, const QString& titulo)
{
    if (!EscribePdf(documento, archivo_, titulo)) {
        EscribeLog(QStringLiteral("No se pudo escribir el archivo de impresión ") + archivo_);
        return false;
    }
    return true;
}

Impresora::Impresora() { doc_.diseno = Diseno(false); }
Impresora::~Impresora() = default;

void Impresora::DatosEmpresa(const QString& nombre, const QString& rfc)
{
    nombre_ = nombre;
    rfc_ = rfc;
}

void Impresora::IniciaDocumento(bool encabezado, bool titulos, bool numeroPagina)
{
    if (enDocumento_) {
        EscribeLog(QStringLiteral("Se inició un documento sin terminar el anterior; el anterior se entrega como quedó."));
        // What the new job set before starting (company data, page set-up) is its own.
        const QString nombre = nombre_, rfc = rfc_;
        const bool horizontal = horizontal_;
        // Ending the earlier job clears the set-up as well, hence the copies. Title, headings and
        // footer go out with that document and are not carried over.
        TerminaDocumento();
        nombre_ = nombre;
        rfc_ = rfc;
        horizontal_ = horizontal;
    }
    enDocumento_ = true;
    cancelado_ = false;
    encabezado_ = encabezado;
    titulos_ = titulos;
    numeroPagina_ = numeroPagina;
    modoDocumento_ = false;
    doc_ = Documento{};
    doc_.diseno = Diseno(horizontal_);
    cabezas_.clear();
    paginaAbierta_ = false;
    lineaAbierta_ = false;
    x_ = y_ = 0;
    renglon_ = 1;
    estilo_ = {};
    ochoPorPulgada_ = false;
    lineasDesdeAviso_ = lineasTotales_ = 0;
    if (observador_) observador_->Inicia();
}

void Impresora::ModoDocumento(bool activo) { modoDocumento_ = activo; }

// 1 is portrait, 2 landscape; other values keep the current one. horizontal_ carries the choice
// into IniciaDocumento, and a document has one layout for all its pages.
void Impresora::ConfiguraPagina(int, int, int orientacion, int)
{
    if (orientacion == 1) horizontal_ = false;
    else if (orientacion == 2) horizontal_ = true;
    doc_.diseno = Diseno(horizontal_);
}

void Impresora::Titulo(const QString& texto, int alineacion)
{
    titulo_ = texto;
    alineacionTitulo_ = alineacion;
}

void Impresora::AgregaEncabezado(const QString& texto, int alineacion, int, int)
{
    encabezados_.push_back({texto, alineacion});
}

void Impresora::AjustaEncabezado() { encabezados_.clear(); }

void Impresora::PiePagina(const QString& texto, int alineacion) { pie_ = {texto, alineacion}; }

void Impresora::DefineColumnas(const QString& lista)
{
    columnas_ = lista.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (auto& c : columnas_) c = c.trimmed();
}

// Where the body has to end. A footer takes two lines, itself and a gap: 720 points become 696, or
// 58 lines of 12 points.
double Impresora::Limite() const
{
    const double reserva = pie_.texto.trimmed().isEmpty() ? 0.0 : 2 * kAltoCabeza;
    return doc_.AltoUtil() - reserva;
}

// Must follow the same conditions as ImprimeCabeza, because Renglon and RenglonesLibres use it to
// foretell a page not yet opened. Name and page number share one line, and a blank heading still
// counts.
int Impresora::LineasCabeza() const
{
    if (!ConCabeza()) return 0;
    int n = 0;
    if ((encabezado_ && !nombre_.trimmed().isEmpty()) || numeroPagina_) ++n;
    if (encabezado_ && !rfc_.trimmed().isEmpty()) ++n;
    if (titulos_ && !titulo_.trimmed().isEmpty()) ++n;
    if (titulos_) n += int(encabezados_.size());
    return n;
}

void Impresora::AsegurarTrabajo()
{
    if (!enDocumento_) IniciaDocumento();
}

void Impresora::AsegurarPagina()
{
    AsegurarTrabajo();
    if (!paginaAbierta_) {
        AbrePagina();
        return;
    }
    if (!lineaAbierta_ && !CabeLinea()) {
        CierraPagina();
        AbrePagina();
    }
}

void Impresora::AbrePagina()
{
    doc_.paginas.emplace_back();
    paginaAbierta_ = true;
    y_ = 0;
    x_ = 0;
    renglon_ = 1;
    lineaAbierta_ = false;
    if (ConCabeza()) ImprimeCabeza();
}

void Impresora::LineaAlineada(const QString& textoPedido, int alineacion, const Estilo& estilo)
{
    const QString texto = SinControles(textoPedido);
    // Placed in the asked letters for now; TerminaDocumento lays every head line again once the
    // width of the body is known (AcomodaCabezas).
    int inicio = 0;
    while (inicio < texto.size() && texto[inicio] == QLatin1Char(' ')) ++inicio;
    int fin = int(texto.size());
    while (fin > inicio && texto[fin - 1] == QLatin1Char(' ')) --fin;
    if (fin <= inicio) return;
    auto& corridas = doc_.paginas.back().corridas;
    corridas.push_back({0, y_, kAltoCabeza, renglon_, texto.mid(inicio, fin - inicio), estilo});
    // Noted by index, because pointers to runs would break as the vectors grow. The text keeps its
    // outer blanks, which the placing counts.
    cabezas_.push_back({doc_.paginas.size() - 1, corridas.size() - 1, texto, alineacion, estilo});
    ColocaCabeza(cabezas_.back(), doc_.AnchoUtil(), true);
}

void Impresora::ColocaCabeza(const LineaCabezaPuesta& l, double limite, bool angostar)
{
    Corrida& c = doc_.paginas[l.pagina].corridas[l.corrida];
    const QString& texto = l.texto;
    int inicio = 0;
    while (inicio < texto.size() && texto[inicio] == QLatin1Char(' ')) ++inicio;
    int fin = int(texto.size());
    while (fin > inicio && texto[fin - 1] == QLatin1Char(' ')) --fin;
    // A head line too wide for its letters takes narrower ones, so that one long heading does
    // not narrow a document whose body fits the page. The blanks before a left-aligned line
    // place it, so they count; an aligned line is placed by its text.
    const int necesarios = l.alineacion == 0 ? fin : int(texto.size()) - inicio;
    Estilo estilo = l.pedido;
    // On 540 points, 80 characters need 576 in normal letters and 480 in semi-compact, so they go
    // down one step; 100 characters go on to compact, at 420 points.
    while (angostar && necesarios * AnchoCaracter(estilo) > limite && estilo.paso != Paso::Compacto)
        estilo.paso = estilo.paso == Paso::Normal ? Paso::Semicompacto : Paso::Compacto;
    const double cw = AnchoCaracter(estilo);
    double x = inicio * cw;
    if (l.alineacion == 1 || l.alineacion == 2) {
        // 1 aligns right and 2 centres, by the whole text with its blanks: four normal characters
        // on 540 points leave 511.2, and centred they start at 255.6.
        const double libre = limite - texto.size() * cw;
        x += l.alineacion == 1 ? libre : libre / 2;
        // Blanks that do not fit are dropped rather than pushing the text off the page.
        x = std::min(x, limite - (fin - inicio) * cw);
    }
    c.x = std::max(0.0, x);
    c.estilo = estilo;
}

void Impresora::AcomodaCabezas()
{
    if (cabezas_.empty()) return;
    std::vector<std::vector<bool>> esCabeza(doc_.paginas.size());
    for (size_t p = 0; p < doc_.paginas.size(); ++p) esCabeza[p].assign(doc_.paginas[p].corridas.size(), false);
    for (const auto& l : cabezas_) esCabeza[l.pagina][l.corrida] = true;
    double cuerpo = 0;
    for (size_t p = 0; p < doc_.paginas.size(); ++p) {
        const auto& corridas = doc_.paginas[p].corridas;
        for (size_t i = 0; i < corridas.size(); ++i) {
            if (esCabeza[p][i]) continue;
            const auto& c = corridas[i];
            cuerpo = std::max(cuerpo, c.x + c.texto.size() * AnchoCaracter(c.estilo));
        }
    }
    // A body wider than the page narrows the whole document when it is drawn: the head lines
    // then keep the body's letters, so column headings stay over their columns, and are aligned
    // on the body's width.
    const double util = doc_.AnchoUtil();
    // The small margin absorbs rounding when a line fills the page exactly. A body 600 points wide
    // on 540 has its heads aligned across 600, and FactorAjuste later narrows both to 0.9.
    const bool cabe = cuerpo <= util + 1e-6;
    for (const auto& l : cabezas_) ColocaCabeza(l, cabe ? util : cuerpo, cabe);
    cabezas_.clear();
}

void Impresora::ImprimeCabeza()
{
    const Estilo resaltado{Paso::Normal, true, false, false};
    const Estilo normal{};
    const Estilo cuerpo{estilo_.paso, false, false, false};
    auto avanza = [this] {
        y_ += kAltoCabeza;
        ++renglon_;
    };
    const bool conNombre = encabezado_ && !nombre_.trimmed().isEmpty();
    if (conNombre || numeroPagina_) {
        if (conNombre) LineaAlineada(nombre_, 2, resaltado);
        if (numeroPagina_) LineaAlineada(QStringLiteral("Página %1").arg(doc_.paginas.size()), 1, normal);
        avanza();
    }
    if (encabezado_ && !rfc_.trimmed().isEmpty()) {
        LineaAlineada(rfc_, 2, normal);
        avanza();
    }
    if (titulos_ && !titulo_.trimmed().isEmpty()) {
        LineaAlineada(titulo_, alineacionTitulo_, resaltado);
        avanza();
    }
    if (titulos_) {
        for (const auto& e : encabezados_) {
            LineaAlineada(e.texto, e.alineacion, cuerpo);
            avanza();
        }
    }
}

void Impresora::CierraPagina()
{
    if (!paginaAbierta_) return;
    if (!pie_.texto.trimmed().isEmpty()) {
        const double y = y_, renglon = renglon_;
        y_ = doc_.AltoUtil() - kAltoCabeza;
        renglon_ = int(std::floor(y_ / kAltoCabeza + 1e-6)) + 1;
        LineaAlineada(pie_.texto, pie_.alineacion, Estilo{});
        y_ = y;
        renglon_ = int(renglon);
    }
    paginaAbierta_ = false;
    lineaAbierta_ = false;
    x_ = 0;
}

void Impresora::Agrega(const QString& textoPedido)
{
    AsegurarPagina();
    const QString texto = SinControles(textoPedido);
    const double cw = AnchoCaracter(estilo_);
    int inicio = 0;
    while (inicio < texto.size() && texto[inicio] == QLatin1Char(' ')) ++inicio;
    int fin = int(texto.size());
    while (fin > inicio && texto[fin - 1] == QLatin1Char(' ')) --fin;
    // Outer blanks only move the position: two blanks, "Total" and one blank, in normal letters
    // from the left edge, put the run at 14.4 and leave x_ at 57.6.
    if (fin > inicio)
        doc_.paginas.back().corridas.push_back({x_ + inicio * cw, y_, AltoLinea(), renglon_, texto.mid(inicio, fin - inicio), estilo_});
    x_ += texto.size() * cw;
    lineaAbierta_ = true;
}

// Feeds without opening the next page when this one fills up; the next text does that, so a report
// ending on a full page gains no empty one.
void Impresora::FinLinea()
{
    AsegurarTrabajo();
    if (!paginaAbierta_) {
        AbrePagina();  // a feed at the top of a new page counts: layouts place fields with it
    } else if (!lineaAbierta_ && !CabeLinea()) {
        return;  // a blank line past the end of the page is dropped
    }
    y_ += AltoLinea();
    ++renglon_;
    x_ = 0;
    lineaAbierta_ = false;
    ++lineasTotales_;
    Avisa();
}

void Impresora::Avisa()
{
    if (!observador_) return;
    if (++lineasDesdeAviso_ < 25) return;
    lineasDesdeAviso_ = 0;
    observador_->Avanza(int(doc_.paginas.size()), lineasTotales_);
}

void Impresora::ImprimeLinea(const QString& texto, int ancho, int columna)
{
    // A column given here opens the line, and a page if needed, even when the text is blank;
    // without one, a blank line past the end of a page is dropped by FinLinea.
    if (columna >= 0) Columna(columna);
    const QString t = AjustaAncho(texto, ancho);
    // A line of blanks only feeds (tested without the copy trimmed() would make).
    if (!std::all_of(t.begin(), t.end(), [](QChar c) { return c.isSpace(); })) Agrega(t);
    FinLinea();
}

void Impresora::ImprimeTexto(const QString& texto, int ancho, int columna)
{
    if (columna >= 0) Columna(columna);
    Agrega(AjustaAncho(texto, ancho));
}

void Impresora::Columna(int n)
{
    AsegurarPagina();
    Estilo sencillo = estilo_;
    sencillo.dobleAncho = false;
    // Columns count from 0 in single-width letters of the current pitch: column 10 is at 72 points
    // in normal and 42 in compact. Going back is allowed and prints over what is there.
    x_ = std::max(0, n) * AnchoCaracter(sencillo);
    lineaAbierta_ = true;
}

void Impresora::AvanzaLineas(int n)
{
    for (int i = 0; i < std::max(1, n); ++i) FinLinea();
}

void Impresora::ImprimeFormato(const QString& plantilla, const QVariantList& valores)
{
    ImprimeLinea(AplicaPlantilla(plantilla, valores));
}

void Impresora::ImprimeCampo(const QString& plantilla, const QVariant& valor, int columna)
{
    if (columna >= 0) Columna(columna);
    Agrega(AplicaPlantilla(plantilla, {valor}));
}

// Changes what is added from now on; each run keeps the style it was placed with. The state lasts
// across pages until the job is reset, and codes without a case are ignored.
void Impresora::ModoImpresion(int codigo)
{
    switch (codigo) {
    case 0: estilo_.paso = Paso::Normal; break;
    case 1: estilo_.paso = Paso::Semicompacto; break;
    case 2: estilo_.paso = Paso::Compacto; break;
    case 3: ochoPorPulgada_ = false; break;
    case 4: ochoPorPulgada_ = true; break;
    case 6: estilo_.dobleAncho = true; break;
    case 7: estilo_.dobleAncho = false; break;
    case 8: estilo_.subrayado = true; break;
    case 9: estilo_.subrayado = false; break;
    case 11: estilo_.negrita = true; break;
    case 12: estilo_.negrita = false; break;
    default: break;
    }
}

void Impresora::ImprimeImagen(const QString& archivo, double x, double y, double ancho, double alto, bool)
{
    AsegurarPagina();
    if (!QFileInfo::exists(archivo)) {
        EscribeLog(QStringLiteral("No se encontró la imagen a imprimir: ") + archivo);
        return;
    }
    // Inches become points: 0.5 is 36. The file is noted here and read when the page is drawn, so
    // it must still exist at delivery. The text position does not move.
    doc_.paginas.back().imagenes.push_back({archivo, QRectF(x * 72, y * 72, ancho * 72, alto * 72)});
}

// Only closes the page; the next output opens another. Two calls in a row make one break, and a
// final one adds no blank page.
void Impresora::SaltoPagina()
{
    if (paginaAbierta_) CierraPagina();
}

// Clears what belongs to one job, but not the composed pages, which the callers handle, nor
// cancelado_, which IniciaDocumento clears. Alignment 2 is centred.
void Impresora::ReiniciaTrabajo()
{
    enDocumento_ = false;
    nombre_.clear();
    rfc_.clear();
    titulo_.clear();
    nombreTrabajo_.clear();
    alineacionTitulo_ = 2;
    encabezados_.clear();
    pie_ = {};
    columnas_.clear();
    horizontal_ = false;
    modoDocumento_ = false;
    estilo_ = {};
    ochoPorPulgada_ = false;
    paginaAbierta_ = false;
    lineaAbierta_ = false;
    doc_.diseno = Diseno(false);
    if (observador_) observador_->Termina();
}

void Impresora::AbandonaDocumento()
{
    if (!enDocumento_) return;
    doc_ = Documento{};
    cabezas_.clear();
    ReiniciaTrabajo();
    EscribeLog(QStringLiteral("Se abandonó un documento sin imprimirlo."));
}

// The page where the next output would land: with three pages and the third closed or full, 4.
// After a document ends it is 0, as doc_ is emptied.
int Impresora::Pagina() const
{
    const int n = int(doc_.paginas.size());
    if (!enDocumento_) return n;
    if (!paginaAbierta_ || (!lineaAbierta_ && !CabeLinea())) return n + 1;
    return n;
}

int Impresora::Renglon() const
{
    if (!paginaAbierta_ || (!lineaAbierta_ && !CabeLinea())) return LineasCabeza() + 1;
    return renglon_;
}

int Impresora::RenglonesLibres() const
{
    double y = y_;
    if (!paginaAbierta_ || (!lineaAbierta_ && !CabeLinea())) y = LineasCabeza() * kAltoCabeza;
    // With a footer and three head lines, a page not yet opened gives (696 - 36) / 12 = 55 lines
    // of 12 points. The small margin keeps an exact fit from rounding down to 54.
    const double libres = (Limite() - y) / AltoLinea();
    return std::max(0, int(std::floor(libres + 1e-6)));
}

bool Impresora::TerminaDocumento()
{
    if (!enDocumento_) return true;
    // Order matters: closing adds the last footer to cabezas_, which AcomodaCabezas then aligns
    // and empties before the document is moved out.
    CierraPagina();
    AcomodaCabezas();
    // A cancelled document is still delivered, carrying this mark.
    doc_.cancelado = cancelado_;
    ultimo_ = std::move(doc_);
    doc_ = Documento{};
    const QString titulo = nombreTrabajo_.trimmed().isEmpty() ? titulo_ : nombreTrabajo_.trimmed();
    // The title is copied before this clears it. Resetting ahead of delivery lets the observer
    // close its progress display and ends the job even if the delivery fails.
    ReiniciaTrabajo();

    if (destino_) {
        if (destino_->Entrega(ultimo_, titulo)) return true;
        EscribeLog(QStringLiteral("No se pudo entregar el documento ") + titulo);
        return false;
    }
    // Without a destination the printout becomes a PDF in the temporary folder, named by the time
    // to the millisecond.
    const QString archivo = QDir::temp().filePath(
        QStringLiteral("provexa-%1.pdf").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))));
    DestinoPdf pdf(archivo);
    if (!pdf.Entrega(ultimo_, titulo)) return false;
    EscribeLog(QStringLiteral("Documento impreso en ") + archivo);
    return true;
}

}  // namespace provexa::impresion
