// The drawn controls: the multi-style button (hot key, check mode, mouse and key handling,
// colours), the gradient frame, the slider and the balloon note.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "impresion_qt.h"
#include "platform/controls/stext.h"
#include "platform/sql/errores.h"
#include "ui/boton_estilo.h"
#include "ui/deslizador.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/deslizador_nivel.h"
#include "ui/forms/frm_tip.h"
#include "ui/forms/rm_frame.h"

using namespace provexa;
using namespace provexa::ui;

namespace {

// Checks the drawn controls at two levels. The functions and models behind them, such as
// TeclaAcceso, CalculaColores and ModeloDeslizador, are called directly and compared by value. The
// widgets are put in windows, sent mouse and key events, and watched through their signals. For
// the button's drawing, BotonDibujado shows one button in a known grey scheme without the focus,
// and its image is compared pixel by pixel after each change of state. Many of these tests depend
// on which widget has the focus, so the order of the focus calls matters.
TEST(TeclaAcceso, SeTomaDeLaLeyenda)
{
    // A doubled ampersand is a literal one and is read as a pair from the left: in x&&&y the first
    // two form the pair and the third marks the y. An ampersand at the end marks nothing, and the
    // letter found is returned in lower case.
    const std::pair<const char*, QChar> casos[] = {
        {"Sa&Lir", QChar('l')}, {"&Alta", QChar('a')},  {"busca&R", QChar('r')}, {"&&x", QChar()},
        {"&&", QChar()},        {"&", QChar()},         {"ab&", QChar()},         {"Sin", QChar()},
        {"a&&b&c", QChar('c')}, {"&&a&&b", QChar()},    {"x&&&y", QChar('y')},    {"", QChar()},
    };
    for (const auto& [leyenda, tecla] : casos)
        EXPECT_EQ(TeclaAcceso(QString::fromLatin1(leyenda)), tecla) << leyenda;
}

TEST(ColoresBoton, EsquemaPropioYSuavizado)
{
    // The offset is added to each channel and held at 255: 200 + 64 and 250 + 64 both stop there.
    // Going down, the channels stop at 0.
    EXPECT_EQ(Desplaza(QColor(100, 200, 250), 64, false), QColor(164, 255, 255));
    EXPECT_EQ(Desplaza(QColor(100, 20, 30), -64, false), QColor(36, 0, 0));
    // With the third argument true only half the offset is applied, 32 instead of 64.
    EXPECT_EQ(Desplaza(QColor(100, 100, 100), 64, true), QColor(132, 132, 132));
    EXPECT_EQ(Desplaza(QColor(0, 0, 192), 48, false, true), QColor(48, 48, 240));
    EXPECT_EQ(Aclara(QColor(0, 0, 255), 176), QColor(176, 176, 255));

    OpcionesColor o;
    // Scheme 2 takes the face from backColor. Scheme 3, tried below with the same options, ignores
    // it and gives the fixed grey 192.
    o.esquema = 2;
    o.backColor = QColor(192, 204, 237);
    o.foreColor = Qt::blue;
    o.foreOver = Qt::red;
    o.suave = true;
    o.estilo = 3;
    const ColoresBoton k = CalculaColores(o);
    EXPECT_EQ(k.cara, QColor(192, 204, 237));
    EXPECT_EQ(k.sombra, QColor(160, 172, 205));  // −64 halved
    EXPECT_EQ(k.textoSobre, QColor(Qt::red));
    EXPECT_EQ(k.seleccionLuz, k.cara);
    EXPECT_EQ(k.caraDegradado, QColor(216, 228, 255));  // +24, blue in proportion
    o.esquema = 3;
    EXPECT_EQ(CalculaColores(o).cara, QColor(192, 192, 192));
}

TEST(BotonMultiEstilo, ClicsModoCasillaYBotonDerecho)
{
    QWidget v;
    // The window owns the button and deletes it when the test ends.
    auto* b = new BotonMultiEstilo(&v);
    b->setObjectName(QStringLiteral("Command1"));
    b->setCaption(QStringLiteral("&Buscar"));
    b->resize(80, 28);
    v.show();
    QSignalSpy clic(b, &BotonMultiEstilo::Click), abajo(b, &BotonMultiEstilo::MouseDown), arriba(b, &BotonMultiEstilo::MouseUp);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(clic.count(), 1);
    QTest::mouseClick(b, Qt::RightButton);
    EXPECT_EQ(clic.count(), 1);
    // The right button gives MouseDown and MouseUp but no Click.
    EXPECT_EQ(abajo.count(), 2);
    EXPECT_EQ(arriba.count(), 2);
    // The first argument of MouseDown is the button number, 2 for the right one.
    EXPECT_EQ(abajo.at(1).at(0).toInt(), 2);

    b->setCheckBoxBehaviour(true);
    QTest::mouseClick(b, Qt::LeftButton);
    // In check mode each click turns the value over, and Click is still sent.
    EXPECT_TRUE(b->value());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(b->value());

    // Space clicks on release; a disabled button takes no click.
    b->setCheckBoxBehaviour(false);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
    // One plain click, two in check mode and the space bar make four.
    EXPECT_EQ(clic.count(), 4);
    b->setEnabled(false);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(clic.count(), 4);
    // A disabled button refuses its hot key too and says so, so the caller knows that nothing was
    // pressed.
    EXPECT_FALSE(b->PulsaTeclaAcceso());
}

TEST(BotonMultiEstilo, TeclaDeAccesoYEventosDeTeclado)
{
    QWidget v;
    auto* uno = new BotonMultiEstilo(&v);
    uno->setCaption(QStringLiteral("&Aceptar"));
    auto* dos = new BotonMultiEstilo(&v);
    dos->setCaption(QStringLiteral("Sa&Lir"));
    dos->move(0, 40);
    v.show();
    QSignalSpy clicDos(dos, &BotonMultiEstilo::Click), clicUno(uno, &BotonMultiEstilo::Click);
    uno->setFocus();
    QTest::keyClick(uno, Qt::Key_L);  // a plain letter on a button acts as a hot key
    EXPECT_EQ(clicDos.count(), 1);
    EXPECT_EQ(clicUno.count(), 0);
    // The host sees the key first and may take it.
    QObject::connect(uno, &BotonMultiEstilo::KeyDown, [](int& codigo, int) {
        // The key code is passed by reference. Setting it to 0 tells the button that the key is
        // used up, so Sa&Lir is not pressed a second time.
        if (codigo == Qt::Key_L) codigo = 0;
    });
    QTest::keyClick(uno, Qt::Key_L);
    EXPECT_EQ(clicDos.count(), 1);
}

TEST(BotonMultiEstilo, LaTeclaDeAccesoRevisaAntesElCampoQueSeEscribe)
{
    // A save by its hot key while a field still holds what was typed: the value is checked
    // first, and a refused one stops the key.
    QWidget v;
    auto* campo = new controles::sText(&v, QStringLiteral("txtClave"));
    auto* guardar = new BotonMultiEstilo(&v);
    guardar->setCaption(QStringLiteral("&Guardar"));
    guardar->move(0, 40);
    bool rechazar = true;
    int revisiones = 0;
    // The handler captures rechazar by reference, so the later change to false takes effect
    // without connecting again.
    QObject::connect(campo, &controles::sText::Validar, [&](const QVariant&, bool* cancel) {
        ++revisiones;
        *cancel = rechazar;
    });
    QSignalSpy clics(guardar, &BotonMultiEstilo::Click);
    v.show();
    QApplication::setActiveWindow(&v);
    // Focus is only real in an active window; without it the checks on focusWidget would mean
    // nothing, so the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    campo->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), campo);
    QTest::keyClicks(campo, QStringLiteral("99"));
    // The key goes to the field, which has the focus, and has to reach the button from there.
    QTest::keyClick(campo, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(revisiones, 1);
    EXPECT_EQ(clics.count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    // The refused text is not yet the value of the field, which stays empty even though 99 was
    // typed.
    EXPECT_EQ(campo->Text().toString(), QString());

    rechazar = false;
    // Nothing is typed again: the 99 left in the field is checked a second time, accepted and
    // stored before the click.
    QTest::keyClick(campo, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(revisiones, 2);
    EXPECT_EQ(clics.count(), 1);
    EXPECT_EQ(campo->Text().toString(), QStringLiteral("99"));
}

TEST(BotonMultiEstilo, EntrarYSalirDelPuntero)
{
    QWidget v;
    v.resize(200, 100);
    auto* b = new BotonMultiEstilo(&v);
    b->setGeometry(10, 10, 80, 30);
    v.show();
    QSignalSpy sobre(b, &BotonMultiEstilo::MouseOver), fuera(b, &BotonMultiEstilo::MouseOut);
    // The enter and leave events are built by hand, so the result does not depend on where the
    // real pointer is.
    QEnterEvent entra(QPointF(5, 5), QPointF(15, 15), b->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(b, &entra);
    QEvent sale(QEvent::Leave);
    QApplication::sendEvent(b, &sale);
    EXPECT_EQ(sobre.count(), 1);
    EXPECT_EQ(fuera.count(), 1);
}

// Buttons drawn in the fixed grey scheme, whose colours are known: face 192, shadow 128,
// highlight 255, dark shadow 0.
struct BotonDibujado {
    QWidget ventana;
    BotonMultiEstilo* b;
    // The edit box exists to hold the focus. A button that got it on showing would be drawn with
    // its focus marks, and tests that want them call setFocus themselves.
    explicit BotonDibujado(int estilo, const QString& leyenda = {})
    {
        ventana.resize(140, 60);
        b = new BotonMultiEstilo(&ventana);
        b->setGeometry(10, 10, 60, 30);
        b->setColorScheme(3);
        b->setButtonType(estilo);
        b->setCaption(leyenda);
        auto* otro = new QLineEdit(&ventana);
        otro->setGeometry(80, 10, 50, 24);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        (void)QTest::qWaitForWindowActive(&ventana);
        otro->setFocus();
    }
    // Draws the button alone, so pixel 0, 0 is its own corner. The common format makes the colours
    // directly comparable.
    QImage Imagen() const { return b->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // An 8 × 8 picture: its left half dark (50), its right half light (220).
    static QPixmap Dibujo()
    {
        // The two halves let a test tell which pixels count as dark when a silhouette is made.
        QImage i(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) i.setPixel(x, y, x < 4 ? qRgb(50, 50, 50) : qRgb(220, 220, 220));
        return QPixmap::fromImage(i);
    }
    // Where a picture of 8 × 8 without a caption is drawn: centred.
    QPoint Lugar() const { return QPoint((b->width() - 8) / 2, (b->height() - 8) / 2); }
};

QColor Gris(int v) { return QColor(v, v, v); }
// Gives the smallest rectangle around the pixels of exactly this colour, or an empty one if there
// are none. Blended pixels at the edges of letters do not count.
QRect CajaDeColor(const QImage& img, const QColor& c)
{
    QRect caja;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c) caja |= QRect(x, y, 1, 1);
    return caja;
}

TEST(DibujoBoton, Estilo5MarcoGrabadoEsquinasYMarcoDeLaLeyendaConFoco)
{
    BotonDibujado d(5, QStringLiteral("Buscar"));
    const int W = 60, H = 30;
    QImage img = d.Imagen();
    // The frame looks engraved because a dark line runs beside a light one. The shadow 128 is
    // moved 26 down to 102 for the dark line and 26 up to 154 where the two lines cross at the
    // corners.
    const QColor oscuro = Gris(128 - 26), claro = Gris(255), cruce = Gris(128 + 26);
    EXPECT_EQ(img.pixelColor(0, 10), oscuro);
    EXPECT_EQ(img.pixelColor(1, 10), claro);
    EXPECT_EQ(img.pixelColor(W - 2, 10), oscuro);
    EXPECT_EQ(img.pixelColor(W - 1, 10), claro);
    EXPECT_EQ(img.pixelColor(30, 1), claro);
    EXPECT_EQ(img.pixelColor(30, H - 1), claro);
    EXPECT_EQ(img.pixelColor(1, H - 2), cruce);
    EXPECT_EQ(img.pixelColor(W - 2, 1), cruce);
    EXPECT_EQ(img.pixelColor(3, 3), Gris(192 + 12));
    const QRect texto = CajaDeColor(img, Qt::black);
    ASSERT_FALSE(texto.isEmpty());
    // This colour belongs to the focus frame, which must be missing while the edit box has the
    // focus.
    EXPECT_TRUE(CajaDeColor(img, QColor(153, 153, 204)).isEmpty());

    // With the focus a frame goes round the caption.
    d.b->setFocus();
    ASSERT_TRUE(d.b->hasFocus());
    img = d.Imagen();
    const QRect marco = CajaDeColor(img, QColor(153, 153, 204));
    ASSERT_FALSE(marco.isEmpty());
    // The frame has to surround the caption without touching its left or right end.
    EXPECT_TRUE(marco.contains(texto));
    EXPECT_LT(marco.left(), texto.left());
    EXPECT_GT(marco.right(), texto.right());

    // Pressed: the caption stays where it was; light right and bottom edges.
    QTest::mousePress(d.b, Qt::LeftButton);
    // The button is still held down, since the release comes only at the end; the image shows the
    // pressed state.
    img = d.Imagen();
    EXPECT_EQ(CajaDeColor(img, Qt::black), texto);
    EXPECT_EQ(img.pixelColor(0, 10), oscuro);
    EXPECT_EQ(img.pixelColor(W - 1, 10), claro);
    EXPECT_EQ(img.pixelColor(30, H - 1), claro);
    // The face changes from 204 to 144 when pressed, so the state shows although the caption does
    // not move.
    EXPECT_EQ(img.pixelColor(3, 3), Gris(128 + 16));
    EXPECT_FALSE(CajaDeColor(img, QColor(153, 153, 204)).isEmpty());
    QTest::mouseRelease(d.b, Qt::LeftButton);
}

TEST(DibujoBoton, Estilo2ConElFocoSeVeComoBotonPredeterminado)
{
    BotonDibujado d(2, QStringLiteral("Aceptar"));
    QImage img = d.Imagen();
    EXPECT_EQ(img.pixelColor(0, 15), Gris(255));  // double raised: highlight outside
    d.b->setFocus();
    img = d.Imagen();
    EXPECT_EQ(img.pixelColor(0, 15), Gris(0));    // frame in dark shadow
    EXPECT_EQ(img.pixelColor(1, 15), Gris(255));  // then the inset bevel
    EXPECT_EQ(img.pixelColor(59, 15), Gris(0));

    // A button made the window's default keeps the look while no other button has the focus.
    auto* otro = new BotonMultiEstilo(&d.ventana);
    otro->setGeometry(10, 45, 60, 12);
    // A child added to a window already on screen stays hidden until it is shown.
    otro->show();
    d.b->setPredeterminado(true);
    d.ventana.findChild<QLineEdit*>()->setFocus();
    // An edit box with the focus does not take the default look away from the button.
    EXPECT_EQ(d.Imagen().pixelColor(0, 15), Gris(0));
    otro->setFocus();
    // Another button with the focus does, and the raised edge returns.
    EXPECT_EQ(d.Imagen().pixelColor(0, 15), Gris(255));
}

TEST(DibujoBoton, ImagenDeshabilitadaConSiluetaClaraYOscura)
{
    struct Caso {
        int estilo;
        // The first colour is expected at a dark pixel of the picture, the second where only a
        // copy moved one pixel right and down can paint.
        QColor enSuLugar, corrida;  // a dark pixel of the picture, and one right and down of it
    } casos[] = {
        {7, Gris(128), Gris(255)},        // silhouette in highlight, then in shadow over it
        {6, Gris(128), Gris(192)},        // shadow only
        {9, Gris(128 + 13), Gris(192)},   // shadow lightened
    };
    for (const auto& c : casos) {
        // Names the style in the message when a check inside the loop fails.
        SCOPED_TRACE(c.estilo);
        BotonDibujado d(c.estilo);
        d.b->setPictureNormal(BotonDibujado::Dibujo());
        d.b->setEnabled(false);
        const QImage img = d.Imagen();
        const QPoint l = d.Lugar();
        EXPECT_EQ(img.pixelColor(l + QPoint(0, 0)), c.enSuLugar);
        // Column 4 is in the light half, so the silhouette itself does not cover it. The moved
        // copy does, bringing dark pixel 3, 0 to 4, 1. Style 7 has such a copy and shows 255,
        // while the other two show the face.
        EXPECT_EQ(img.pixelColor(l + QPoint(4, 1)), c.corrida);     // under the light half: left out
        // Row 8 is just below the picture, so again only the moved copy can reach it.
        EXPECT_EQ(img.pixelColor(l + QPoint(1, 8)), c.corrida);
        // Its neighbour up and to the left, 5, 3, is light as well, so neither silhouette reaches
        // this pixel.
        EXPECT_EQ(img.pixelColor(l + QPoint(6, 4)), Gris(192));     // the light half is not painted
    }
}

TEST(DibujoBoton, EfectoEspecialSobreLaImagen)
{
    struct Caso {
        int efecto;
        // The copies are the face moved by 40, which gives 152 and 232. Effects 1 and 2 swap the
        // two sides, and effect 3 draws only the dark copy.
        QColor abajo, arriba;  // one pixel right and down of the picture, one left and up
    } casos[] = {
        {0, Gris(192), Gris(192)},
        {1, Gris(192 - 40), Gris(192 + 40)},
        {2, Gris(192 + 40), Gris(192 - 40)},
        {3, Gris(192 - 40), Gris(192)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.efecto);
        BotonDibujado d(7);
        d.b->setPictureNormal(BotonDibujado::Dibujo());
        // The mask is turned off so that the whole square is painted, its light half included.
        d.b->setUseMaskColor(false);
        d.b->setSpecialEffect(c.efecto);
        const QImage img = d.Imagen();
        const QPoint l = d.Lugar();
        // The picture ends at 7, 7, so this pixel can come only from a copy moved by one.
        EXPECT_EQ(img.pixelColor(l + QPoint(8, 8)), c.abajo);
        EXPECT_EQ(img.pixelColor(l + QPoint(-1, -1)), c.arriba);
        // The picture has to be drawn last, or the copies would cover its edges.
        EXPECT_EQ(img.pixelColor(l), Gris(50));  // the picture over its copies
    }
}

TEST(DibujoBoton, Estilo9MezclaLaImagenConElFondo)
{
    BotonDibujado d(9);
    d.b->setPictureNormal(BotonDibujado::Dibujo());
    const QImage img = d.Imagen();
    const QPoint l = d.Lugar();
    // The result is one part face and two parts picture: 292 / 3 gives 97 for the dark half, and
    // 632 / 3 gives 210 for the light one.
    EXPECT_EQ(img.pixelColor(l), Gris((192 + 2 * 50) / 3));
    EXPECT_EQ(img.pixelColor(l + QPoint(7, 7)), Gris((192 + 2 * 220) / 3));
    // Pixels of the mask colour are left out.
    d.b->setMaskColor(QColor(220, 220, 220));
    // The masked pixel shows the bare face and not a blend with it.
    EXPECT_EQ(d.Imagen().pixelColor(l + QPoint(7, 7)), Gris(192));
}

TEST(RmFrame, AnillosDelBordeYLugarDeLaImagen)
{
    EXPECT_TRUE(AnillosBorde(0).isEmpty());
    EXPECT_EQ(AnillosBorde(1), QList<int>({0}));
    EXPECT_EQ(AnillosBorde(2), QList<int>({0, 1}));
    EXPECT_EQ(AnillosBorde(3), QList<int>({0, 1, 2}));
    EXPECT_EQ(AnillosBorde(4), QList<int>({0, 1, 2, 3}));

    RmFrame f;
    f.resize(200, 100);
    QPixmap img(10, 10);
    img.fill(Qt::red);
    f.setPicture(img);
    // The image is 10 by 10, but its place is 32 by 32 by default: against the right edge at 168
    // and centred in height at 34.
    EXPECT_EQ(f.RectanguloImagen(), QRect(200 - 32, (100 - 32) / 2, 32, 32));  // 32, right
    f.setPictureSize(100);
    f.setPictureMarginLeft(4), f.setPictureMarginRight(4), f.setPictureMarginTop(4), f.setPictureMarginBottom(4);
    // Size 100 fills the frame inside its margins, so 200 and 100 each lose 4 on both sides.
    EXPECT_EQ(f.RectanguloImagen(), QRect(4, 4, 192, 92));
    EXPECT_EQ(f.PictureWidth(), 192);
    EXPECT_EQ(f.PictureHeight(), 92);
    f.setPictureWidth(50);
    // Writing a width of its own moves the size from 100 to 99.
    EXPECT_EQ(f.PictureSize(), 99);
    f.setPictureSize(7);
    EXPECT_TRUE(f.RectanguloImagen().isEmpty());
}

TEST(ModeloDeslizador, LugarValorYOrdenDeEventos)
{
    ModeloDeslizador m;
    // The track is 110 long and the thumb 10, which leaves 100 of travel: 10 pixels for each step
    // between 0 and 10.
    const Carril h{110, 10, true}, v{110, 10, false};
    EXPECT_EQ(m.Lugar(0, h), 0);
    EXPECT_EQ(m.Lugar(10, h), 100);
    EXPECT_EQ(m.Lugar(3, h), 30);
    EXPECT_EQ(m.Lugar(0, v), 100);  // vertical: the minimum at the bottom
    EXPECT_EQ(m.Lugar(10, v), 0);
    EXPECT_EQ(m.ValorDeLugar(34, h), 3);
    // A place between two steps goes to the nearest: 34 gives 3 and 36 gives 4.
    EXPECT_EQ(m.ValorDeLugar(36, h), 4);
    EXPECT_EQ(m.ValorDeLugar(0, v), 10);
    // The thumb is as long as the track, so there is no travel to divide by.
    EXPECT_EQ(m.ValorDeLugar(5, Carril{10, 10, true}), 0);  // no travel: 0

    std::vector<EventoDeslizador> ev;
    EXPECT_TRUE(m.EscribeValue(0, ev));
    EXPECT_TRUE(ev.empty());  // unchanged value: no event
    EXPECT_TRUE(m.EscribeValue(10, ev));
    // The change is announced before the arrival at the end. The model only adds to the list, so
    // it is cleared between steps.
    EXPECT_EQ(ev, (std::vector{EventoDeslizador::ValueChanged, EventoDeslizador::ArrivedLast}));
    ev.clear();
    // The error object is shared, so it is cleared first; otherwise the number could come from an
    // earlier failure.
    sql::Err().Clear();
    EXPECT_FALSE(m.EscribeValue(11, ev));
    EXPECT_EQ(sql::Err().Number, kErrorValorPropiedad);
    // A refused write leaves the value as it was.
    EXPECT_EQ(m.value(), 10);
    // min 5 while value is 3: value becomes 5 with its events.
    EXPECT_TRUE(m.EscribeValue(3, ev));
    ev.clear();
    EXPECT_TRUE(m.EscribeMin(5, ev));
    EXPECT_EQ(m.value(), 5);
    // Raising the minimum pushes the value up with it, and being at the new minimum counts as an
    // arrival.
    EXPECT_EQ(ev, (std::vector{EventoDeslizador::ValueChanged, EventoDeslizador::ArrivedFirst}));
    EXPECT_FALSE(m.EscribeMax(5));  // max not above min
    // The minimum must stay below the maximum, so being equal to 10 is refused as well.
    EXPECT_FALSE(m.EscribeMin(10, ev));
    EXPECT_TRUE(m.EscribeMax(20));
    EXPECT_EQ(m.value(), 5);
}

TEST(DeslizadorNivel, ArrastrarHastaLosExtremos)
{
    QWidget v;
    auto* d = new DeslizadorNivel(&v);
    d->setOrientation(0);
    d->resize(211, 10);  // S − T = 200
    v.show();
    // The height is fixed by the control, and the 10 asked for in resize is ignored.
    EXPECT_EQ(d->height(), 21 + 20);
    QStringList eventos;
    QObject::connect(d, &DeslizadorNivel::ValueChanged, [&] { eventos << QString::number(d->value()); });
    QObject::connect(d, &DeslizadorNivel::ArrivedLast, [&] { eventos << QStringLiteral("ultimo"); });
    QObject::connect(d, &DeslizadorNivel::ArrivedFirst, [&] { eventos << QStringLiteral("primero"); });
    QSignalSpy clic(d, &DeslizadorNivel::Click);
    // Holding the thumb by its centre makes the pointer's offset equal to the distance the thumb
    // is dragged.
    const QPoint agarre = d->RectPulgar().center();
    QTest::mousePress(d, Qt::LeftButton, {}, agarre);
    EXPECT_TRUE(d->Tip()->isVisible());
    // The event is built by hand to carry the left button as held down. The move of 500 goes past
    // the end and must stop at 10.
    QMouseEvent mueve(QEvent::MouseMove, QPointF(agarre + QPoint(500, 0)), d->mapToGlobal(QPointF(agarre + QPoint(500, 0))),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d, &mueve);
    EXPECT_EQ(eventos, (QStringList{"10", "ultimo"}));
    EXPECT_EQ(d->Tip()->text(), QStringLiteral("10"));
    eventos.clear();
    // The offsets count from the first press and not from the previous step. Over 200 pixels of
    // travel 120 gives 6, 40 gives 2, and −50 is held at 0.
    for (int x : {120, 40, -50}) {  // back to the start in three steps
        QMouseEvent m(QEvent::MouseMove, QPointF(agarre + QPoint(x, 0)), d->mapToGlobal(QPointF(agarre + QPoint(x, 0))),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d, &m);
    }
    EXPECT_EQ(eventos, (QStringList{"6", "2", "0", "primero"}));
    QTest::mouseRelease(d, Qt::LeftButton, {}, d->RectPulgar().center());
    // The whole drag counts as one click, sent on release.
    EXPECT_EQ(clic.count(), 1);
    EXPECT_FALSE(d->Tip()->isVisible());
    EXPECT_EQ(d->RectPulgar().left(), 0);
    // Writing a value moves the thumb to its place.
    d->setValue(5);
    // Half the range is half the travel, 100 of 200 pixels.
    EXPECT_EQ(d->RectPulgar().left(), 100);
    EXPECT_FALSE(d->setValue(-1));
}

TEST(FrmTip, SeMuestraYSeCierra)
{
    FrmTip tip;
    QString icono = QStringLiteral("I");
    // Position and size are given in twips, 15 to the pixel: 1500 and 3000 give 100 and 200. In
    // the size the height comes before the width, so 3000 and 6000 make it 400 wide and 200 high.
    tip.SetBalloon(QStringLiteral("GESTIONES DE LA SOLICITUD : 15"), QStringLiteral("Autorizada el 3 de marzo"), 1500,
                   3000, icono, true, 0, 3000, 6000, QStringLiteral("Tahoma"));
    EXPECT_EQ(icono, QStringLiteral("i"));  // the caller's text is lower-cased
    EXPECT_EQ(tip.pos(), QPoint(100, 200));
    EXPECT_EQ(tip.size(), QSize(400, 200));
    tip.show();
    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(tip.Icono()->isVisible());
    EXPECT_TRUE(tip.Cierre()->isVisible());
    EXPECT_EQ(tip.Titulo()->text(), QStringLiteral("GESTIONES DE LA SOLICITUD : 15"));
    EXPECT_EQ(tip.Texto()->toPlainText(), QStringLiteral("Autorizada el 3 de marzo"));
    // With the close box shown a click on the text does not close it; the close box does.
    QTest::mouseClick(tip.Texto()->viewport(), Qt::LeftButton);
    // The text box receives the mouse through its viewport, so that is where the click is sent.
    EXPECT_TRUE(tip.isVisible());
    QTest::mouseClick(tip.Cierre(), Qt::LeftButton);
    EXPECT_FALSE(tip.isVisible());

    // Without the close box a click on the text closes it; an empty text keeps the old one;
    // an unknown icon code hides the icon.
    QString otro = QStringLiteral("?");
    tip.SetBalloon(QStringLiteral("PRODUCTOS DE LA SOLICITUD : 15"), QString(), 0, 0, otro, false, 0, 3000, 6000,
                   QStringLiteral("Tahoma"));
    tip.show();
    EXPECT_FALSE(tip.Icono()->isVisible());
    EXPECT_FALSE(tip.Cierre()->isVisible());
    // The empty text left the earlier one in place, although the title and the icon were replaced.
    EXPECT_EQ(tip.Texto()->toPlainText(), QStringLiteral("Autorizada el 3 de marzo"));
    QTest::mouseClick(tip.Texto()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(tip.isVisible());

    // Esc closes it, and so does the timer.
    tip.show();
    // The key goes to the text box inside the note, so Esc has to work from the child and not only
    // from the window.
    QTest::keyClick(tip.Texto(), Qt::Key_Escape);
    EXPECT_FALSE(tip.isVisible());
    QString x9 = QStringLiteral("X9");
    tip.SetBalloon(QStringLiteral("t"), QStringLiteral("x"), 0, 0, x9, true, 30, 3000, 6000, QString());
    // The note is not on screen yet, when isVisible would be false for any child; this asks
    // whether the icon will show along with it.
    EXPECT_TRUE(tip.Icono()->isVisibleTo(&tip));
    tip.show();
    EXPECT_TRUE(tip.Temporizador()->isActive());
    // Waits up to 100 times 20 ms, about two seconds, and stops as soon as the note closes, so a
    // slow machine does not fail the test.
    for (int i = 0; i < 100 && tip.isVisible(); ++i) QTest::qWait(20);
    EXPECT_FALSE(tip.isVisible());
}

}  // namespace
