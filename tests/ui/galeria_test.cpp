// A gallery window with the toolbar, the button styles, the frame and the slider, screenshotted
// into the build folder (galeria_controles.png) so the looks can be checked by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/deslizador_nivel.h"
#include "ui/forms/rm_frame.h"

using namespace provexa::ui;

namespace {

// Builds one window from the custom controls, renders it to a picture and saves that beside the
// test program. A header frame, the toolbar, a framed grid of buttons and a row with sliders and a
// check button are stacked in one vertical layout. The window must be shown and its events
// processed before the grab, so that the layout has given the controls their final places. Apart
// from the save, the one automatic check compares two pixels of the header; the rest is left to
// the eye.
TEST(Galeria, CapturaLaVentanaDeControles)
{
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("frmGaleria"));
    auto* l = new QVBoxLayout(&ventana);

    auto* encabezado = new RmFrame(&ventana);
    encabezado->setObjectName(QStringLiteral("RmFrame1"));
    encabezado->setCaption(QStringLiteral("Catálogo de Almacenes"));
    encabezado->setBackgroundType(1);
    encabezado->setGradientColor1(QColor(0, 64, 160));
    encabezado->setGradientColor2(QColor(160, 200, 255));
    encabezado->setForeColor(Qt::white);
    encabezado->setCaptionShadow(true);
    encabezado->setShadowColor(Qt::black);
    encabezado->setBorderWidth(2);
    // font() gives a copy, so the changes take effect only when it is set back.
    QFont f = encabezado->font();
    f.setPointSize(14);
    f.setBold(true);
    encabezado->setFont(f);
    encabezado->setPicture(ventana.style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(32, 32));
    encabezado->setFixedHeight(48);
    l->addWidget(encabezado);

    auto* barra = new BtnBarra(&ventana);
    barra->setFixedHeight(44);
    barra->setUpBAJA(false);
    l->addWidget(barra);

    auto* grupo = new RmFrame(&ventana);
    grupo->setObjectName(QStringLiteral("RmFrame2"));
    grupo->setCaption(QStringLiteral("Estilos de botón"));
    grupo->setCaptionAlign(0);
    grupo->setCaptionMarginLeft(6);
    grupo->setBorderMarginTop(8);
    grupo->setBorderStyle(6);
    auto* rejilla = new QGridLayout(grupo);
    // The larger top margin keeps the first row of buttons below the caption drawn by the frame.
    rejilla->setContentsMargins(10, 26, 10, 10);
    for (int estilo = 1; estilo <= 14; ++estilo) {
        for (int esquema : {1, 2}) {
            auto* b = new BotonMultiEstilo(grupo);
            b->setButtonType(estilo);
            b->setColorScheme(esquema);
            b->setCaption(QStringLiteral("Estilo &%1").arg(estilo));
            // Scheme 2 buttons get colours of their own, for the normal and the hover state, while
            // those of scheme 1 keep the defaults.
            if (esquema == 2) {
                b->setBackColor(QColor(192, 204, 237));
                b->setBackOver(QColor(255, 224, 192));
                b->setForeColor(QColor(0, 0, 255));
                b->setForeOver(QColor(255, 0, 0));
                b->setSpecialEffect(1);
            }
            // One sample is disabled so that the picture also shows that state.
            if (estilo == 7 && esquema == 1) b->setEnabled(false);
            b->setMinimumSize(84, 30);
            // Seven styles to a row, with the two schemes of a style one above the other. Style 9
            // in scheme 2 goes to row 8 / 7 * 2 + 1 = 3, column 8 % 7 = 1; the 28 buttons fill
            // four rows.
            rejilla->addWidget(b, (estilo - 1) / 7 * 2 + (esquema - 1), (estilo - 1) % 7);
        }
    }
    l->addWidget(grupo);

    // Created without a parent; addLayout below hands it to the window's layout.
    auto* abajo = new QHBoxLayout;
    auto* horizontal = new DeslizadorNivel(&ventana);
    horizontal->setOrientation(0);
    horizontal->setMinimumWidth(300);
    horizontal->resize(300, 10);
    horizontal->setValue(7);
    auto* vertical = new DeslizadorNivel(&ventana);
    vertical->setMinimumHeight(120);
    vertical->setValue(3);
    auto* check = new BotonMultiEstilo(&ventana);
    check->setCaption(QStringLiteral("Casilla"));
    check->setButtonType(4);
    check->setCheckBoxBehaviour(true);
    check->setValue(true);
    check->setFixedSize(90, 30);
    abajo->addWidget(new QLabel(QStringLiteral("Nivel:"), &ventana));
    abajo->addWidget(horizontal);
    abajo->addWidget(vertical);
    abajo->addWidget(check);
    abajo->addStretch();
    l->addLayout(abajo);

    ventana.resize(760, 420);
    ventana.show();
    QApplication::processEvents();
    // Set once the window is on screen; the second round of events lets the toolbar repaint before
    // the grab.
    barra->setBtnDEFAULT(9);
    QApplication::processEvents();

    const QPixmap captura = ventana.grab();
    const QString archivo = QCoreApplication::applicationDirPath() + QStringLiteral("/galeria_controles.png");
    ASSERT_TRUE(captura.save(archivo));
    // Something was drawn: the gradient band is not one plain colour.
    const QImage img = captura.toImage();
    // The header is a direct child of the window, so its geometry is already in the coordinates of
    // the picture. The 4 pixels step inside the 2 pixel border.
    const QPoint enBanda = encabezado->geometry().topLeft() + QPoint(4, 4);
    const QPoint finBanda = encabezado->geometry().topRight() + QPoint(-40, 4);
    EXPECT_NE(img.pixel(enBanda), img.pixel(finBanda));
}

}  // namespace
