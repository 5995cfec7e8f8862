/*
 * Runs the form helpers (key navigation, key filtering, focus, enabling, centring, grid moves,
 * barcode drawing) against real Qt widgets and checks the state they leave. The navigation tests
 * build a small dialog, install the navigation on it and send each key to whatever widget holds
 * the focus, so the focus carries the result from one step to the next. The centring test
 * registers windows that live on its own stack and clears both registrations before it ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "core/forms/codigo_barras.h"
#include "core/forms/formas.h"
#include "core/forms/grid.h"
#include "core/forms/teclado.h"
#include "core/lineas_impresion.h"
#include "core/teclas.h"

using namespace provexa;

namespace {

// A small capture form: three fields and a button, in that tab order.
struct FormaCaptura {
    // Parent of the four widgets below, which Qt deletes with it; the raw pointers own nothing.
    QDialog forma;
    QLineEdit* a;
    QLineEdit* b;
    QLineEdit* c;
    QPushButton* boton;
    int pulsaciones = 0;

    FormaCaptura()
    {
        forma.setObjectName(QStringLiteral("frmCaptura"));
        auto* l = new QVBoxLayout(&forma);
        // Qt's default tab order is the order of creation, so creating a, b, c and boton in this
        // sequence decides where next and previous lead.
        a = new QLineEdit(&forma);
        b = new QLineEdit(&forma);
        c = new QLineEdit(&forma);
        boton = new QPushButton(QStringLiteral("Aceptar"), &forma);
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c),
                           static_cast<QWidget*>(boton)})
            l->addWidget(w);
        // Capturing this is sound because the QDialog member makes the struct impossible to copy
        // or move.
        QObject::connect(boton, &QPushButton::clicked, [this] { ++pulsaciones; });
        forma.show();
        QApplication::setActiveWindow(&forma);
        forma.activateWindow();
        // A widget reports hasFocus() only inside the active window, so the tests cannot begin
        // before activation. EXPECT is used because ASSERT does not compile in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&forma));
    }
};

// Looks up the focus widget at each call, so successive keys follow the focus as it moves. Some
// widget must hold it.
void Pulsa(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

}  // namespace

TEST(Navegacion, EnterAvanzaYEscRetrocedeComoTab)
{
    FormaCaptura f;
    // Left to itself, a QDialog closes on Esc and clicks its default button on Enter; the
    // navigation has to take both keys first.
    InstalaNavegacion(&f.forma);
    f.a->setFocus();
    QTest::keyClicks(f.a, QStringLiteral("uno"));
    Pulsa(Qt::Key_Return);
    EXPECT_TRUE(f.b->hasFocus());
    // Key_Enter is the keypad key, a different code from Key_Return, and both must advance.
    Pulsa(Qt::Key_Enter);
    EXPECT_TRUE(f.c->hasFocus());
    Pulsa(Qt::Key_Escape);
    EXPECT_TRUE(f.b->hasFocus());
    Pulsa(Qt::Key_Escape);
    EXPECT_TRUE(f.a->hasFocus());
    // Esc does not close the form, Enter did not accept it, typing was untouched.
    EXPECT_TRUE(f.forma.isVisible());
    EXPECT_EQ(f.a->text(), QStringLiteral("uno"));
    // Enter on a button presses the button instead of moving on.
    f.boton->setFocus();
    // Still zero after two Enters in the fields: buttons in a dialog are auto-default, so an Enter
    // that reached the dialog would have been counted here.
    EXPECT_EQ(f.pulsaciones, 0);
    Pulsa(Qt::Key_Return);
    EXPECT_EQ(f.pulsaciones, 1);
}

TEST(Navegacion, FlechasYCodigosDeTecla)
{
    FormaCaptura f;
    InstalaNavegacion(&f.forma, true);
    f.a->setFocus();
    Pulsa(Qt::Key_Down);
    EXPECT_TRUE(f.b->hasFocus());
    Pulsa(Qt::Key_Up);
    EXPECT_TRUE(f.a->hasFocus());

    // The code is passed by reference: a handled key comes back as 0 and the focus moves, while
    // 'A' keeps its value and the focus stays.
    int codigo = 'A';
    TeclaNavegacion(codigo);
    EXPECT_EQ(codigo, 'A');
    EXPECT_TRUE(f.a->hasFocus());
    codigo = tecla::kEnter;
    TeclaNavegacion(codigo);
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(f.b->hasFocus());
    short corto = tecla::kEsc;
    EnterComoTab(corto);
    EXPECT_EQ(corto, 0);
    EXPECT_TRUE(f.a->hasFocus());
}

TEST(Navegacion, FiltroDeCaracteresRechazaLoQueElCampoNoAdmite)
{
    FormaCaptura f;
    FiltraTeclas(f.a, [](int car, const QString& texto) { return ValidaTeclaNumeroDecimal(texto, car); });
    // The letter is dropped, and so is the second point because the text already holds one:
    // 12.a3.4 leaves 12.34.
    QTest::keyClicks(f.a, QStringLiteral("12.a3.4"));
    EXPECT_EQ(f.a->text(), QStringLiteral("12.34"));
    // Backspace also produces a key press, yet must pass the filter for the field to stay
    // editable.
    QTest::keyClick(f.a, Qt::Key_Backspace);
    EXPECT_EQ(f.a->text(), QStringLiteral("12.3"));
}

TEST(Formas, FocoSeguroYCamposHabilitados)
{
    FormaCaptura f;
    f.a->setFocus();
    f.b->setEnabled(false);
    // A disabled, hidden or null target, or a false second argument, leaves the focus where it was
    // instead of losing it.
    PonFoco(f.b);
    EXPECT_TRUE(f.a->hasFocus());
    f.c->hide();
    PonFoco(f.c);
    EXPECT_TRUE(f.a->hasFocus());
    PonFoco(nullptr);
    PonFoco(f.boton, false);
    EXPECT_TRUE(f.a->hasFocus());
    PonFoco(f.boton);
    EXPECT_TRUE(f.boton->hasFocus());

    f.a->setText(QStringLiteral("dato"));
    // 5 is neither kFalso nor kVerdadero, so state and text both stay; kFalso below disables and
    // also empties the field.
    HabilitaYLimpiaControl(f.a, 5);
    EXPECT_TRUE(f.a->isEnabled());
    EXPECT_EQ(f.a->text(), QStringLiteral("dato"));
    HabilitaYLimpiaControl(f.a, kFalso);
    EXPECT_FALSE(f.a->isEnabled());
    EXPECT_TRUE(f.a->text().isEmpty());
    HabilitaYLimpiaControl(f.a, kVerdadero);
    EXPECT_TRUE(f.a->isEnabled());

    QCheckBox casilla;
    HabilitaCasilla(&casilla, kFalso);
    EXPECT_FALSE(casilla.isEnabled());
    // 1 does not count as true here: the box stays disabled until kVerdadero is passed.
    HabilitaCasilla(&casilla, 1);
    EXPECT_FALSE(casilla.isEnabled());
    HabilitaCasilla(&casilla, kVerdadero);
    EXPECT_TRUE(casilla.isEnabled());
}

TEST(Formas, CentraEnElAreaClienteYEncuentraFormasPorNombre)
{
    QMainWindow principal;
    principal.setGeometry(100, 50, 800, 600);
    auto* area = new QWidget;
    principal.setCentralWidget(area);
    principal.show();
    RegistraVentanaPrincipal(&principal);
    ASSERT_EQ(VentanaPrincipal(), &principal);

    // A form held inside the window.
    auto* hija = new QWidget(area);
    hija->resize(200, 100);
    CentraForma(hija);
    // A child's position is relative to its parent: half the area less half of 200 by 100.
    EXPECT_EQ(hija->pos(), QPoint(area->width() / 2 - 100, area->height() / 2 - 50));

    // A separate window is placed over the area.
    QDialog dialogo;
    dialogo.setObjectName(QStringLiteral("FrmDialogo"));
    dialogo.resize(300, 200);
    MuestraFormaCentrada(&dialogo);
    EXPECT_TRUE(dialogo.isVisible());
    // A separate window is positioned in screen coordinates, so the same sum, with half of 300 by
    // 200, goes through mapToGlobal.
    EXPECT_EQ(dialogo.pos(), area->mapToGlobal(QPoint(area->width() / 2 - 150, area->height() / 2 - 100)));

    // Names are matched without regard to case.
    EXPECT_TRUE(FormaCargada(QStringLiteral("frmdialogo")));
    dialogo.hide();
    EXPECT_TRUE(FormaAbierta(QStringLiteral("FRMDIALOGO")));  // loaded, though hidden
    EXPECT_FALSE(FormaCargada(QStringLiteral("FrmOtra")));

    // Without a main window the backdrop registered as fallback takes its place.
    QWidget fondo;
    RegistraVentanaRespaldo(&fondo);
    RegistraVentanaPrincipal(nullptr);
    EXPECT_EQ(VentanaPrincipal(), &fondo);
    // Also keeps a pointer to a local widget from outliving this test.
    RegistraVentanaRespaldo(nullptr);
    EXPECT_EQ(VentanaPrincipal(), nullptr);
    CentraForma(&dialogo);  // nothing to centre on: nothing happens
}

TEST(Formas, AnimaLogoAcceso)
{
    QWidget w;
    QLabel i0(&w), i1(&w), i2(&w), etiqueta(&w);
    etiqueta.hide();
    // isVisible() is true only when the parent is shown too, so the window must be up before the
    // labels are checked.
    w.show();
    AnimaLogoAcceso(false, &i0, &i1, &i2, &etiqueta, 0);
    EXPECT_TRUE(i0.isVisible());
    EXPECT_FALSE(i1.isVisible());
    EXPECT_FALSE(etiqueta.isVisible());
    AnimaLogoAcceso(true, &i0, &i1, &i2, &etiqueta, 0);
    EXPECT_FALSE(i0.isVisible());
    EXPECT_FALSE(i1.isVisible());
    EXPECT_TRUE(i2.isVisible());
    EXPECT_TRUE(etiqueta.isVisible());
}

TEST(Grid, MueveCeldaDentroDeLosLimites)
{
    QTableWidget g(5, 6);
    g.setCurrentCell(0, 3);
    // The third argument is the furthest column allowed: already at 3, the cell stays. With -1 the
    // grid's own edge is the limit, so five moves end at column 5, the last of six.
    MueveCeldaGrid(&g, kDerecha, 3);
    EXPECT_EQ(g.currentColumn(), 3);
    for (int i = 0; i < 5; ++i) MueveCeldaGrid(&g, kDerecha, -1);
    EXPECT_EQ(g.currentColumn(), 5);
    MueveCeldaGrid(&g, kIzquierda);
    EXPECT_EQ(g.currentColumn(), 4);
    MueveCeldaGrid(&g, kArriba);
    EXPECT_EQ(g.currentRow(), 0);
    MueveCeldaGrid(&g, kAbajo, 1);
    MueveCeldaGrid(&g, kAbajo, 1);
    EXPECT_EQ(g.currentRow(), 1);
    for (int i = 0; i < 9; ++i) MueveCeldaGrid(&g, kAbajo, -1);
    EXPECT_EQ(g.currentRow(), 4);
    g.setCurrentCell(0, 0);
    MueveCeldaGrid(&g, kIzquierda);
    EXPECT_EQ(g.currentColumn(), 0);
}

TEST(Grid, CeldaExcedeLongitudSegunElTipoDeColumna)
{
    QTableWidget g(2, 3);
    EstableceTipoColumnaGrid(&g, 0, tipoColumna::kMoneda);
    EstableceTipoColumnaGrid(&g, 1, tipoColumna::kEnteroCorto);
    EXPECT_EQ(TipoColumnaGrid(&g, 0), tipoColumna::kMoneda);
    // A column whose type was never set reads as 0.
    EXPECT_EQ(TipoColumnaGrid(&g, 2), 0);
    g.setItem(0, 0, new QTableWidgetItem(QStringLiteral("12345678.901234")));
    g.setItem(0, 1, new QTableWidgetItem(QStringLiteral("12")));
    g.setCurrentCell(0, 0);
    EXPECT_TRUE(CeldaExcedeLongitud(&g, 0));
    EXPECT_FALSE(CeldaExcedeLongitud(&g, 1));
    // While a cell is being edited the editor's text counts.
    g.show();
    g.setCurrentCell(0, 1);
    g.editItem(g.item(0, 1));
    auto* editor = g.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The item still holds 12; the uncommitted 1234 in the editor is what makes the cell too long.
    editor->setText(QStringLiteral("1234"));
    EXPECT_TRUE(CeldaExcedeLongitud(&g, 1));
}

TEST(Formas, MuestraFormaCentradaGuardaElContextoSoloCuandoEsMayorQueCero)
{
    QDialog conContexto, sinContexto;
    MuestraFormaCentrada(&conContexto, 7);
    MuestraFormaCentrada(&sinContexto, 0);
    EXPECT_EQ(conContexto.property("VUPSI").toLongLong(), 7);
    // A property never set reads back as an invalid QVariant, whereas a stored 0 would be valid.
    EXPECT_FALSE(sinContexto.property("VUPSI").isValid());
    EXPECT_TRUE(conContexto.isVisible());
    EXPECT_TRUE(sinContexto.isVisible());
}

TEST(Formas, CodigoDeBarrasEnUnaCajaDeImagenALaAlturaDeLaCaja)
{
    QLabel caja;
    caja.setContentsMargins(0, 0, 0, 0);
    caja.resize(10, 80);
    // Lower case draws the same bars as upper case, and the box, 10 wide at first, takes the width
    // of the image.
    ImprimeCodigoBarras(QStringLiteral("a1"), &caja);
    const QImage esperado = ImprimeCodigoBarras(QStringLiteral("A1"), 80);
    const QPixmap dibujo = caja.pixmap();
    ASSERT_FALSE(dibujo.isNull());
    // Images in different pixel formats do not compare equal, and the trip through a pixmap may
    // change the format.
    EXPECT_EQ(dibujo.toImage().convertToFormat(esperado.format()), esperado);
    EXPECT_EQ(caja.width(), esperado.width());
    ImprimeCodigoBarras(QStringLiteral("A1"), nullptr);  // no box: nothing happens
}
