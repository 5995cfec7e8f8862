#pragma once
// Small helpers the windows share when they build and paint their controls.

#include <QApplication>
#include <QBoxLayout>
#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QWidget>

#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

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

// The builders below are how the windows make their controls: a window names each control so
// its handlers and tests find it, and gives its help once, where the control is made.

// A plain caption for a field or a frame.
inline QLabel* Rotulo(QWidget* padre, const QString& texto) { return new QLabel(texto, padre); }

// A named label the window fills from the data (a name beside a key, a total, a count).
inline controles::sLabel* Etiqueta(QWidget* padre, const QString& nombre, const QString& texto = {})
{
    auto* l = new controles::sLabel(padre, nombre);
    l->setCaption(texto);
    return l;
}

// A typed field with its help. largo caps the characters (0: the column's own check decides);
// filtro, when given, sees the field's events first (the windows watch Enter and leaving there).
inline controles::sText* Campo(QWidget* padre, const QString& nombre, int tipo = controles::sText::Texto,
                               const QString& ayuda = {}, int largo = 0, QObject* filtro = nullptr)
{
    auto* t = new controles::sText(padre, nombre, tipo);
    if (!ayuda.isEmpty()) t->setHelp(ayuda);
    if (largo > 0) t->setMaxLength(largo);
    if (filtro) t->installEventFilter(filtro);
    return t;
}

// A field that looks up its key in a catalogue and shows the key's name in the named label.
// The label is made beside the field (same parent), named so the window's handlers find it.
inline controles::sText* CampoCatalogo(QWidget* padre, const QString& nombre, const QString& catalogo,
                                       const QString& nombreEtiqueta, const QString& ayuda = {})
{
    auto* t = Campo(padre, nombre, controles::sText::Catalogo, ayuda);
    t->setCatalogo(catalogo);
    t->setLabel(Etiqueta(padre, nombreEtiqueta));
    return t;
}

// A button of a row of buttons, added to the row. It never takes Enter as the window's default:
// Enter in a field moves to the next one.
inline QPushButton* BotonDeFila(QBoxLayout* fila, QWidget* padre, const QString& texto, const QString& nombre,
                                const QString& ayuda = {})
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    if (!ayuda.isEmpty()) {
        b->setToolTip(ayuda);
        b->setStatusTip(ayuda);
    }
    b->setAutoDefault(false);
    fila->addWidget(b);
    return b;
}

// A caption and its control side by side in a grid; the caption takes the control as its buddy,
// so its Alt key leads there. Returns the control.
template <typename Control>
Control* Par(QGridLayout* rejilla, int fila, int columna, const QString& texto, Control* control, int columnas = 1)
{
    auto* l = new QLabel(texto, control->parentWidget());
    l->setBuddy(control);
    rejilla->addWidget(l, fila, columna);
    rejilla->addWidget(control, fila, columna + 1, 1, columnas);
    return control;
}

// A typed field no wider than `ancho` (0: as wide as its row gives it), with its help. The
// request and order windows size their key and date fields to what they hold, and several of
// them make many such.
inline controles::sText* CampoDeAncho(QWidget* padre, const QString& nombre, int tipo, int ancho,
                                      const QString& ayuda = {})
{
    auto* t = Campo(padre, nombre, tipo);
    if (ancho > 0) t->setMaximumWidth(ancho);
    if (!ayuda.isEmpty()) t->setHelp(ayuda);
    return t;
}

// ---- Fields of the user and password windows ----
// The user, password and supervisor windows show a field's help on the status line as well as
// on focus, and hide what is typed in a password; they all make their fields so.
inline controles::sText* CampoConLinea(QWidget* padre, const QString& nombre, const QString& ayuda = {}, bool clave = false)
{
    auto* t = Campo(padre, nombre, controles::sText::Texto, ayuda);
    t->setStatusTip(ayuda);
    if (clave) t->setEchoMode(QLineEdit::Password);
    return t;
}

}  // namespace provexa::ui
