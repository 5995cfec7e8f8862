#include "platform/printing/documento.h"

#include <QBuffer>

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <array>
#include <memory>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <map>
#include <mutex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/programa/escritura_archivo.h"

namespace provexa::impresion {

double TamanoLetra(Paso p)
{
    // Liberation Mono advances 0.6 em: 12 pt gives 10 characters per inch.
    switch (p) {
    case Paso::Semicompacto: return 10.0;
    case Paso::Compacto: return 7.0;
    default: return 12.0;
    }
}

double AnchoCaracter(const Estilo& e)
{
    double w = 72.0 / 10.0;
    if (e.paso == Paso::Semicompacto) w = 72.0 / 12.0;
    else if (e.paso == Paso::Compacto) w = 72.0 / (120.0 / 7.0);
    return e.dobleAncho ? 2 * w : w;
}

double Documento::AnchoUtil() const { return diseno.paintRect(QPageLayout::Point).width(); }
double Documento::AltoUtil() const { return diseno.paintRect(QPageLayout::Point).height(); }

QString FamiliaSustituta(const QString& familia)
{
    const QString f = familia.trimmed().toLower();
    if (f == QLatin1String("arial") || f == QLatin1String("helvetica")) return QStringLiteral("Liberation Sans");
    if (f == QLatin1String("times new roman") || f == QLatin1String("times")) return QStringLiteral("Liberation Serif");
    if (f == QLatin1String("courier new") || f == QLatin1String("courier")) return QStringLiteral("Liberation Mono");
    return familia;
}

double FactorAjuste(const Documento& d)
{
    double derecha = 0;
    for (const auto& p : d.paginas)
        for (const auto& c : p.corridas) derecha = std::max(derecha, c.x + c.texto.size() * AnchoCaracter(c.estilo));
    const double util = d.AnchoUtil();
    return (derecha <= util || derecha <= 0) ? 1.0 : util / derecha;
}

// The letters of one style for one device: a raw font at the device's pixel size and the glyph
// of each Latin-1 character, so that lines are drawn as glyphs placed exactly on the grid.
// Blanks are not drawn: the places of the other characters keep the spacing. Outside the unnamed
// namespace: DibujoDocumento::Datos, of a class other files see, holds them.
struct Letra {
    QRawFont fuente;
    double avance = 0;  // device units
    std::array<quint32, 256> glifos{};
    std::array<bool, 256> conocidos{};

    quint32 Glifo(QChar c)
    {
        const ushort u = c.unicode();
        if (u < 256 && conocidos[u]) return glifos[u];
        const QList<quint32> g = fuente.glyphIndexesForString(QString(c));
        const quint32 r = g.isEmpty() ? 0 : g.first();
        if (u < 256) {
            glifos[u] = r;
            conocidos[u] = true;
        }
        return r;
    }
};

class Letras {
public:
    Letras(double dpiX, double dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}
    Letra& Para(const Estilo& e)
    {
        const int clave = int(e.paso) * 2 + (e.negrita ? 1 : 0);
        auto it = cache_.find(clave);
        if (it != cache_.end()) return it->second;
        QFont f(FamiliaSustituta(QStringLiteral("Courier New")));
        f.setStyleHint(QFont::TypeWriter);
        f.setBold(e.negrita);
        Letra l;
        l.fuente = QRawFont::fromFont(f);
        l.fuente.setPixelSize(TamanoLetra(e.paso) * dpiY_ / 72.0);
        Estilo sencillo = e;
        sencillo.dobleAncho = false;
        l.avance = AnchoCaracter(sencillo) * dpiX_ / 72.0;
        return cache_.emplace(clave, std::move(l)).first->second;
    }

private:
    double dpiX_, dpiY_;
    std::map<int, Letra> cache_;
};

namespace {

// Qt's PDF writer compresses each page through two 10 MB buffers that it takes and frees again.
// With the allocator's adaptive defaults those buffers alternate between fresh mappings and a
// heap that grows and is trimmed back on every page, and each page pays the kernel to map and
// zero the memory again: more than half the time of a long report. Buffers of that size are
// kept in the heap, and up to 64 MB freed at its top stays with the program, which is where the
// adaptive scheme aims to settle; set once, for the life of the program.
void ConservaBuferesGrandes()
{
#ifdef __GLIBC__
    static std::once_flag una;
    std::call_once(una, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}

}  // namespace

struct DibujoDocumento::Datos {
    Letras letras;
};

DibujoDocumento::DibujoDocumento(QPainter& p, const Documento& d)
    : p_(p), d_(d), factor_(FactorAjuste(d)),
      datos_(std::make_unique<Datos>(Datos{Letras(p.device()->logicalDpiX(), p.device()->logicalDpiY())}))
{
}

DibujoDocumento::~DibujoDocumento() = default;

void DibujaPagina(QPainter& p, const Documento& d, int i)
{
    DibujoDocumento dibujo(p, d);
    dibujo.Pagina(i);
}

void DibujoDocumento::Pagina(int i)
{
    QPainter& p = p_;
    const Documento& d = d_;
    const double factor = factor_;
    Letras& letras = datos_->letras;
    if (i < 0 || i >= int(d.paginas.size())) return;
    const auto& pagina = d.paginas[size_t(i)];
    const double f = p.device()->logicalDpiX() / 72.0;
    const double fy = p.device()->logicalDpiY() / 72.0;
    p.save();
    p.setPen(Qt::black);

    for (const auto& im : pagina.imagenes) {
        QImage img(im.archivo);
        if (img.isNull()) continue;
        const QRectF r(im.rect.x() * f, im.rect.y() * fy, im.rect.width() * f, im.rect.height() * fy);
        p.drawImage(r, img);
    }

    double escalaActual = -1;
    QList<quint32> glifos;
    QList<QPointF> posiciones;
    QGlyphRun corrida;
    for (const auto& c : pagina.corridas) {
        const double escala = factor * (c.estilo.dobleAncho ? 2.0 : 1.0);
        if (escala != escalaActual) {
            p.setTransform(QTransform::fromScale(escala, 1.0));
            escalaActual = escala;
        }
        Letra& letra = letras.Para(c.estilo);
        glifos.clear();
        posiciones.clear();
        const int n = int(c.texto.size());
        for (int k = 0; k < n; ++k) {
            const QChar ch = c.texto[k];
            if (ch == QLatin1Char(' ')) continue;
            glifos.append(letra.Glifo(ch));
            posiciones.append(QPointF(k * letra.avance, 0));
        }
        if (glifos.isEmpty()) continue;
        corrida.setRawFont(letra.fuente);
        corrida.setGlyphIndexes(glifos);
        corrida.setPositions(posiciones);
        corrida.setUnderline(c.estilo.subrayado);
        const double base = (c.y + c.alto * 0.78) * fy;
        p.drawGlyphRun(QPointF(c.x * factor * f / escala, base), corrida);
    }
    p.restore();
}

bool EscribePdf(const Documento& d, const QString& archivo, const QString& titulo)
{
    // Drawn in memory and written whole: the PDF writer does not see a full disk, and a file
    // cut short would be taken for the printout.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly)) return false;
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(d.diseno);
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("Provexa"));
        if (!titulo.isEmpty()) pdf.setTitle(titulo);
        if (!DibujaPaginas(pdf, d)) return false;
    }
    // A printout saved as a file is the user's: nobody else on the machine reads it.
    return GrabaArchivoCompleto(archivo, bytes, nullptr, LecturaArchivo::Propietario);
}

bool DibujaPaginas(QPagedPaintDevice& destino, const Documento& d)
{
    ConservaBuferesGrandes();
    QPainter p;
    if (!p.begin(&destino)) return false;
    DibujoDocumento dibujo(p, d);
    for (int i = 0; i < int(d.paginas.size()); ++i) {
        if (i > 0) destino.newPage();
        dibujo.Pagina(i);
    }
    return p.end();
}

}  // namespace provexa::impresion
