#include "platform/printing/documento.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <map>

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

QStringList TextoDePagina(const PaginaImpresa& p)
{
    std::map<int, QString> lineas;
    int maximo = 0;
    for (const auto& c : p.corridas) {
        Estilo sencillo = c.estilo;
        sencillo.dobleAncho = false;
        const int col = int(std::lround(c.x / AnchoCaracter(sencillo)));
        QString& l = lineas[c.renglon];
        if (l.size() < col) l += QString(col - l.size(), QLatin1Char(' '));
        l.replace(col, c.texto.size(), c.texto);
        maximo = std::max(maximo, c.renglon);
    }
    QStringList r;
    for (int i = 1; i <= maximo; ++i) {
        auto it = lineas.find(i);
        r << (it == lineas.end() ? QString() : it->second);
    }
    return r;
}

double FactorAjuste(const Documento& d)
{
    double derecha = 0;
    for (const auto& p : d.paginas)
        for (const auto& c : p.corridas) derecha = std::max(derecha, c.x + c.texto.size() * AnchoCaracter(c.estilo));
    const double util = d.AnchoUtil();
    return (derecha <= util || derecha <= 0) ? 1.0 : util / derecha;
}

namespace {

// Fonts per style for one device, with the spacing corrected so that every character advances
// exactly one cell of the grid.
class Letras {
public:
    explicit Letras(QPaintDevice* dispositivo) : dispositivo_(dispositivo) {}
    const QFont& Para(const Estilo& e)
    {
        const int clave = int(e.paso) * 4 + (e.negrita ? 1 : 0) + (e.subrayado ? 2 : 0);
        auto it = cache_.find(clave);
        if (it != cache_.end()) return it->second;
        QFont f(FamiliaSustituta(QStringLiteral("Courier New")));
        f.setStyleHint(QFont::TypeWriter);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setKerning(false);
        f.setPointSizeF(TamanoLetra(e.paso));
        f.setBold(e.negrita);
        f.setUnderline(e.subrayado);
        Estilo sencillo = e;
        sencillo.dobleAncho = false;
        const double deseado = AnchoCaracter(sencillo) * dispositivo_->logicalDpiX() / 72.0;
        const double real = QFontMetricsF(f, dispositivo_).horizontalAdvance(QLatin1Char('M'));
        if (std::abs(real - deseado) > 1e-3) f.setLetterSpacing(QFont::AbsoluteSpacing, deseado - real);
        return cache_.emplace(clave, f).first->second;
    }

private:
    QPaintDevice* dispositivo_;
    std::map<int, QFont> cache_;
};

}  // namespace

void DibujaPagina(QPainter& p, const Documento& d, int i, double factor)
{
    if (i < 0 || i >= int(d.paginas.size())) return;
    const auto& pagina = d.paginas[size_t(i)];
    const double f = p.device()->logicalDpiX() / 72.0;
    const double fy = p.device()->logicalDpiY() / 72.0;
    Letras letras(p.device());
    p.save();
    p.setPen(Qt::black);

    for (const auto& im : pagina.imagenes) {
        QImage img(im.archivo);
        if (img.isNull()) continue;
        const QRectF r(im.rect.x() * f, im.rect.y() * fy, im.rect.width() * f, im.rect.height() * fy);
        p.drawImage(r, img);
    }

    double escalaActual = -1;
    const QFont* fuenteActual = nullptr;
    for (const auto& c : pagina.corridas) {
        const double escala = factor * (c.estilo.dobleAncho ? 2.0 : 1.0);
        if (escala != escalaActual) {
            p.setTransform(QTransform::fromScale(escala, 1.0));
            escalaActual = escala;
        }
        const QFont& fuente = letras.Para(c.estilo);
        if (&fuente != fuenteActual) {
            p.setFont(fuente);
            fuenteActual = &fuente;
        }
        const double base = (c.y + c.alto * 0.78) * fy;
        p.drawText(QPointF(c.x * factor * f / escala, base), c.texto);
    }
    p.restore();
}

bool EscribePdf(const Documento& d, const QString& archivo, const QString& titulo)
{
    QPdfWriter pdf(archivo);
    pdf.setPageLayout(d.diseno);
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("Provexa"));
    if (!titulo.isEmpty()) pdf.setTitle(titulo);
    QPainter p;
    if (!p.begin(&pdf)) return false;
    const double factor = FactorAjuste(d);
    for (int i = 0; i < int(d.paginas.size()); ++i) {
        if (i > 0) pdf.newPage();
        DibujaPagina(p, d, i, factor);
    }
    return p.end();
}

}  // namespace provexa::impresion
