#pragma once
// Small helpers the windows share when they build and paint their controls.

#include <QApplication>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QWidget>

namespace provexa::ui {

// Colours of the options: a chosen option, an option left. The light grey
// is what every window paints an option or box with while it does not hold the focus.
inline const QColor kVerde(0x00, 0xFF, 0x00);
inline const QColor kGrisClaro(0xF5, 0xF5, 0xF5);

// The grey of an option without the focus as a style sheet, for the windows that colour their
// options with style sheets (the others paint kGrisClaro into the palette).
inline QString EstiloSinFoco() { return QStringLiteral("background-color: %1;").arg(kGrisClaro.name()); }

// Holds a window's own changes and messages away from its change and leave handlers while it
// lives: the handlers return at once while the counter is above zero.
class Silencio {
public:
    explicit Silencio(int& contador) : c_(contador) { ++c_; }
    ~Silencio() { --c_; }
    Silencio(const Silencio&) = delete;
    Silencio& operator=(const Silencio&) = delete;

private:
    int& c_;
};

// For a window's destructor: what its controls and the application signal from here on reaches
// no handler of the window. The controls go after the window's own members, and hiding or
// destroying them moves the focus and ends edits; a handler run then would use members already
// destroyed.
inline void DesconectaAlDestruir(QWidget* ventana)
{
    QObject::disconnect(qApp, nullptr, ventana, nullptr);
    const QList<QObject*> hijos = ventana->findChildren<QObject*>();
    for (QObject* hijo : hijos) QObject::disconnect(hijo, nullptr, ventana, nullptr);
}

// Paints the control's background.
inline void Fondo(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

inline QRadioButton* Opcion(const QString& texto, const QString& nombre, QWidget* padre)
{
    auto* o = new QRadioButton(texto, padre);
    o->setObjectName(nombre);
    return o;
}

// A button whose help shows as its tool tip and on the status line.
inline QPushButton* BotonConAyuda(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda = {})
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(ayuda);
    b->setStatusTip(ayuda);
    return b;
}

}  // namespace provexa::ui
