/*
 * Keeps pictures and their keys in two parallel lists addressed from 1, so that 0 can mean "not
 * found". Both lists grow together through Agrega alone, which keeps a key and its picture at the
 * same position. Loading appends files after the default picture, and copying carries entries over
 * without moving their indexes.
 */
#include "shell/forms/lista_imagenes.h"

#include <QDir>
#include <QPainter>

#include "platform/log.h"
#include "platform/programa/carpeta.h"

namespace provexa {

QPixmap ImagenEmpresaOmision()
{
    // A small drawn building: the picture of a company without one of its own.
    QPixmap p(64, 64);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(60, 80, 110), 2));
    g.setBrush(QColor(176, 196, 222));
    g.drawRect(14, 18, 36, 40);
    g.setBrush(QColor(120, 140, 170));
    const QPointF techo[] = {{10, 20}, {32, 6}, {54, 20}};
    g.drawPolygon(techo, 3);
    g.setBrush(QColor(250, 250, 210));
    for (int fila = 0; fila < 3; ++fila)
        for (int col = 0; col < 3; ++col) g.drawRect(19 + col * 10, 24 + fila * 10, 6, 6);
    // The door is drawn last because it overlaps the lower middle window.
    g.setBrush(QColor(90, 70, 50));
    g.drawRect(28, 48, 8, 10);
    return p;
}

// Draws a QPixmap, so a list can be created only once the Qt GUI application exists.
ListaImagenes::ListaImagenes() { Agrega(QStringLiteral("default"), ImagenEmpresaOmision()); }

int ListaImagenes::Agrega(const QString& clave, const QPixmap& imagen)
{
    claves_ << clave;
    imagenes_.push_back(imagen);
    return Count();
}

// Gaps are filled with empty entries: with one picture, index 4 adds 2, 3 and 4, then fills 4.
// Indexes below 1 are ignored.
void ListaImagenes::Pon(int indice, const QString& clave, const QPixmap& imagen)
{
    if (indice < 1) return;
    while (Count() < indice) Agrega(QString(), QPixmap());
    claves_[indice - 1] = clave;
    imagenes_[indice - 1] = imagen;
}

int ListaImagenes::Indice(const QString& clave) const
{
    // Gap entries have empty keys, which a search would otherwise find.
    if (clave.isEmpty()) return 0;
    return int(claves_.indexOf(clave)) + 1;
}

QPixmap ListaImagenes::Imagen(int indice) const
{
    return indice >= 1 && indice <= Count() ? imagenes_[indice - 1] : QPixmap();
}

QString ListaImagenes::Clave(int indice) const
{
    return indice >= 1 && indice <= Count() ? claves_[indice - 1] : QString();
}

void CargaImagenesEmpresas(const QString& patron, ListaImagenes& lista)
{
    const QDir carpeta(CarpetaPrograma());
    // Name order decides the indexes; an unreadable file uses none.
    const QStringList archivos = carpeta.entryList({patron}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& nombre : archivos) {
        QPixmap imagen;
        if (!imagen.load(carpeta.filePath(nombre))) {
            EscribeLog(QStringLiteral("La imagen %1 no se pudo leer; se omite").arg(nombre));
            continue;
        }
        lista.Agrega(nombre.toLower(), imagen);
    }
}

void CopiaImagenes(const ListaImagenes& origen, ListaImagenes& destino)
{
    for (int i = 2; i <= origen.Count(); ++i) destino.Pon(i, origen.Clave(i), origen.Imagen(i));
}

}  // namespace provexa
