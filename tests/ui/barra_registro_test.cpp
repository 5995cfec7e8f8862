// The record toolbar: its state table in browse and edit modes, the events raised by clicks and
// letter keys, the focus entry and the layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "impresion_qt.h"
#include "platform/controls/stext.h"
#include "platform/controls/ayuda.h"
#include "ui/barra_registro.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"

using namespace provexa::ui;

namespace {

using B = BotonBarra;

// The help line of the main window, as the toolbar writes it.
QString& LineaAyuda()
{
    static QString texto;
    static const bool instalada = [] {
        provexa::controles::InstalaLineaAyuda([](const QString& t) { texto = t; });
        return true;
    }();
    (void)instalada;
    return texto;
}
QString AyudaEstado() { return LineaAyuda(); }
void EscribeAyudaEstado(const QString& t) { LineaAyuda(); provexa::controles::MuestraAyuda(t); }

TEST(EstadoBarra, SinEscriturasMuestraSalirYNuncaCancelar)
{
    EstadoBarra e;
    for (int i = 1; i <= 11; ++i) EXPECT_TRUE(e.Habilitado(B(i))) << i;
    EXPECT_TRUE(e.Visible(B::Cerrar));
    EXPECT_FALSE(e.Visible(B::Cancelar));
    EXPECT_EQ(e.btnDEFAULT(), 9);
    ASSERT_EQ(e.DestinoFoco().size(), 1u);
    EXPECT_EQ(e.DestinoFoco()[0].first, B::Otro);
}

TEST(EstadoBarra, ModoEdicionYModoConsulta)
{
    EstadoBarra e;
    e.EscribeUp(B::Guardar, false);
    EXPECT_FALSE(e.Habilitado(B::Guardar));
    // Editing: Cancel shown, Close hidden, Save enabled though upGUARDAR stays False.
    e.EscribeViCANCELAR(true);
    EXPECT_TRUE(e.Visible(B::Cancelar));
    EXPECT_FALSE(e.Visible(B::Cerrar));
    EXPECT_TRUE(e.Habilitado(B::Guardar));
    EXPECT_FALSE(e.up(B::Guardar));
    // Browsing again: Save disabled whatever upGUARDAR holds, until upGUARDAR is written.
    e.EscribeUp(B::Guardar, true);
    e.EscribeViCANCELAR(false);
    EXPECT_FALSE(e.Habilitado(B::Guardar));
    EXPECT_TRUE(e.up(B::Guardar));
    e.EscribeUp(B::Guardar, true);
    EXPECT_TRUE(e.Habilitado(B::Guardar));
    // viCERRAR swaps the two slot-11 buttons.
    e.EscribeViCERRAR(false);
    EXPECT_TRUE(e.Visible(B::Cancelar));
    EXPECT_FALSE(e.Visible(B::Cerrar));
    // upBUSCAR drives Localizar; Cancelar has no property.
    e.EscribeUp(B::Localizar, false);
    EXPECT_FALSE(e.Habilitado(B::Localizar));
    e.EscribeUp(B::Cancelar, false);
    EXPECT_TRUE(e.Habilitado(B::Cancelar));
}

TEST(EstadoBarra, LetrasSoloActuanSobreBotonesHabilitadosYVisibles)
{
    EstadoBarra e;
    const std::pair<int, B> letras[] = {{Qt::Key_A, B::Alta},      {Qt::Key_B, B::Baja},     {Qt::Key_C, B::Cambio},
                                        {Qt::Key_I, B::Inicio},    {Qt::Key_N, B::Anterior}, {Qt::Key_S, B::Siguiente},
                                        {Qt::Key_U, B::Fin},       {Qt::Key_R, B::Localizar}, {Qt::Key_G, B::Guardar},
                                        {Qt::Key_L, B::Cerrar}};
    for (auto [tecla, boton] : letras) {
        ASSERT_TRUE(e.TeclaAtajoBarra(tecla)) << tecla;
        EXPECT_EQ(*e.TeclaAtajoBarra(tecla), boton);
    }
    EXPECT_FALSE(e.TeclaAtajoBarra(Qt::Key_O));
    EXPECT_FALSE(e.TeclaAtajoBarra(Qt::Key_Escape));
    // Save is disabled while browsing: G stands for it but raises nothing.
    e.EscribeViCANCELAR(false);
    EXPECT_EQ(e.TeclaAtajoBarra(Qt::Key_G), B::Guardar);
    EXPECT_FALSE(e.LetraQueActua(Qt::Key_G));
    e.EscribeUp(B::Siguiente, false);
    EXPECT_FALSE(e.LetraQueActua(Qt::Key_S));
    // Editing with viCERRAR left True: L stands for the hidden Close, so it raises nothing.
    e.EscribeViCANCELAR(true);
    EXPECT_EQ(e.TeclaAtajoBarra(Qt::Key_L), B::Cerrar);
    EXPECT_FALSE(e.LetraQueActua(Qt::Key_L));
    EXPECT_EQ(e.LetraQueActua(Qt::Key_G), B::Guardar);
    e.EscribeViCERRAR(false);
    EXPECT_EQ(e.LetraQueActua(Qt::Key_L), B::Cancelar);
}

TEST(EstadoBarra, DestinoDelFocoPorBtnDefault)
{
    EstadoBarra e;
    e.EscribeBtnDEFAULT(11);
    auto d = e.DestinoFoco();  // Close shown: Close
    ASSERT_EQ(d.size(), 2u);
    EXPECT_FALSE(d[0].second);
    EXPECT_EQ(d[1].first, B::Cerrar);
    EXPECT_TRUE(d[1].second);
    e.EscribeViCANCELAR(true);  // Cancel shown: Save
    d = e.DestinoFoco();
    EXPECT_EQ(d[0].first, B::Guardar);
    EXPECT_TRUE(d[0].second);
    EXPECT_FALSE(d[1].second);
    for (int fuera : {0, 13, 255}) {
        e.EscribeBtnDEFAULT(fuera);
        EXPECT_TRUE(e.DestinoFoco().empty()) << fuera;
    }
    e.EscribeBtnDEFAULT(12);
    EXPECT_EQ(e.DestinoFoco()[0].first, B::Cancelar);
}

TEST(EstadoBarra, DistribucionDeLosBotones)
{
    const auto r = DistribucionBarra(8835, 555);
    EXPECT_NEAR(r[0].width(), 775.909, 0.001);
    EXPECT_DOUBLE_EQ(r[0].left(), 0);
    EXPECT_NEAR(r[1].left(), 776.909, 0.001);
    EXPECT_EQ(r[10], r[11]);
    EXPECT_NEAR(r[10].left(), r[9].right() + 1, 0.001);
    EXPECT_NEAR(8835 - (r[10].left() + r[10].width()), 290, 0.001);
    EXPECT_DOUBLE_EQ(r[5].height(), 555);
    EXPECT_DOUBLE_EQ(DistribucionBarra(200, 500)[3].width(), 0);
}

// A host window with an entry field and the toolbar; records every event by name.
struct Anfitrion {
    QWidget ventana;
    QLineEdit* campo;
    BtnBarra* barra;
    QStringList eventos;
    QList<int> teclas;

    Anfitrion()
    {
        auto* l = new QVBoxLayout(&ventana);
        campo = new QLineEdit(&ventana);
        campo->setObjectName(QStringLiteral("txtCampo"));
        barra = new BtnBarra(&ventana);
        barra->setMinimumHeight(37);
        l->addWidget(campo);
        l->addWidget(barra);
        ventana.resize(620, 120);
        const auto anota = [this](const char* n) { return [this, n] { eventos << QString::fromLatin1(n); }; };
        QObject::connect(barra, &BtnBarra::btnALTAClick, anota("btnALTAClick"));
        QObject::connect(barra, &BtnBarra::btnBAJAClick, anota("btnBAJAClick"));
        QObject::connect(barra, &BtnBarra::btnCambioClick, anota("btnCambioClick"));
        QObject::connect(barra, &BtnBarra::btnINICIOClick, anota("btnINICIOClick"));
        QObject::connect(barra, &BtnBarra::btnANTERIORClick, anota("btnANTERIORClick"));
        QObject::connect(barra, &BtnBarra::btnSIGUIENTEClick, anota("btnSIGUIENTEClick"));
        QObject::connect(barra, &BtnBarra::btnFINClick, anota("btnFINClick"));
        QObject::connect(barra, &BtnBarra::btnLOCALIZARClick, anota("btnLOCALIZARClick"));
        QObject::connect(barra, &BtnBarra::btnOTROClick, anota("btnOTROClick"));
        QObject::connect(barra, &BtnBarra::btnGUARDARClick, anota("btnGUARDARClick"));
        QObject::connect(barra, &BtnBarra::btnCERRARClick, anota("btnCERRARClick"));
        QObject::connect(barra, &BtnBarra::btnCANCELARClick, anota("btnCANCELARClick"));
        QObject::connect(barra, &BtnBarra::EntradaConMouse, anota("EntradaConMouse"));
        QObject::connect(barra, &BtnBarra::btnSIGUIENTEMouseDown, anota("btnSIGUIENTEMouseDown"));
        QObject::connect(barra, &BtnBarra::btnGUARDARMouseDown, anota("btnGUARDARMouseDown"));
        QObject::connect(barra, &BtnBarra::KeyDown, [this](int& codigo, int) {
            eventos << QStringLiteral("KeyDown");
            teclas << codigo;
        });
        ventana.show();
        ventana.activateWindow();
        (void)QTest::qWaitForWindowActive(&ventana);
        campo->setFocus();
    }
    BotonMultiEstilo* Boton(const char* nombre) const
    {
        return barra->findChild<BotonMultiEstilo*>(QString::fromLatin1(nombre));
    }
};

TEST(BtnBarra, BotonesConNombreLeyendaYOrdenDeTabulacion)
{
    Anfitrion a;
    const char* nombres[] = {"btnALTA", "btnBAJA",  "btnCAMBIO", "btnINICIO",  "btnANTERIOR", "btnSIGUIENTE",
                             "btnFIN",  "btnLOCALIZAR", "btnOTRO", "btnGUARDAR", "btnCERRAR", "btnCANCELAR"};
    for (const char* n : nombres) ASSERT_NE(a.Boton(n), nullptr) << n;
    EXPECT_EQ(a.Boton("btnCERRAR")->Caption(), QStringLiteral("Sa&Lir"));
    EXPECT_EQ(a.Boton("btnLOCALIZAR")->Caption(), QStringLiteral("busca&R"));
    EXPECT_TRUE(a.Boton("btnCERRAR")->isVisible());
    EXPECT_FALSE(a.Boton("btnCANCELAR")->isVisible());
    EXPECT_EQ(a.Boton("btnCERRAR")->geometry(), a.Boton("btnCANCELAR")->geometry());
    EXPECT_EQ(a.Boton("btnALTA")->ButtonType(), 3);
    EXPECT_EQ(a.Boton("btnALTA")->BackColor(), QColor(192, 204, 237));
    EXPECT_EQ(a.Boton("btnCAMBIO")->MaskColor(), QColor(255, 255, 255));
    EXPECT_EQ(a.Boton("btnALTA")->MaskColor(), QColor(255, 0, 255));
    // Writing the enabling properties reaches the buttons.
    a.barra->setUpBUSCAR(false);
    EXPECT_FALSE(a.Boton("btnLOCALIZAR")->isEnabled());
    a.barra->setViCANCELAR(true);
    EXPECT_TRUE(a.Boton("btnCANCELAR")->isVisible());
    EXPECT_FALSE(a.Boton("btnCERRAR")->isVisible());
}

TEST(BtnBarra, EnUnaVentanaAngostaLasLeyendasNoSeCortan)
{
    // A form laid out as the working forms are, asked to open narrower than its toolbar.
    QWidget forma;
    auto* l = new QVBoxLayout(&forma);
    auto* barra = new BtnBarra(&forma);
    l->addWidget(barra);
    forma.resize(270, 80);
    forma.show();
    QApplication::processEvents();
    for (BotonMultiEstilo* b : barra->findChildren<BotonMultiEstilo*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_GE(b->width(), b->sizeHint().width());
        EXPECT_GE(b->height(), b->sizeHint().height());
    }
}

TEST(BtnBarra, EntradaPorTecladoLlevaElFocoAlBotonPredeterminado)
{
    EscribeAyudaEstado(QString());
    Anfitrion a;
    a.barra->Boton(BotonBarra::Alta)->setFocus(Qt::TabFocusReason);  // as Tab would
    EXPECT_TRUE(a.Boton("btnOTRO")->hasFocus());
    EXPECT_EQ(AyudaEstado(), kAyudaBarra);
    a.campo->setFocus();
    EXPECT_EQ(AyudaEstado(), QString());  // leaving clears the help line
    // btnDEFAULT takes the focus from wherever it is.
    a.barra->setBtnDEFAULT(6);
    EXPECT_TRUE(a.Boton("btnSIGUIENTE")->hasFocus());
    a.barra->setViCANCELAR(true);
    a.barra->setBtnDEFAULT(11);
    EXPECT_TRUE(a.Boton("btnGUARDAR")->hasFocus());
    a.barra->setViCANCELAR(false);
    a.barra->setBtnDEFAULT(11);
    EXPECT_TRUE(a.Boton("btnCERRAR")->hasFocus());
    // A disabled default button leaves the focus where it was.
    a.campo->setFocus();
    a.barra->setUpINICIO(false);
    a.barra->setBtnDEFAULT(4);
    EXPECT_TRUE(a.campo->hasFocus());
}

TEST(BtnBarra, AlSalirDeLaBarraQuedaLaAyudaDelCampoQueRecibeElFoco)
{
    EscribeAyudaEstado(QString());
    Anfitrion a;
    auto* campo = new provexa::controles::sText(&a.ventana, QStringLiteral("txtDescripcion"));
    campo->setHelp(QStringLiteral("Descripción del producto"));
    a.ventana.layout()->addWidget(campo);
    campo->show();
    const std::pair<const char*, std::function<void()>> salidas[] = {
        {"teclado", [campo] { campo->setFocus(Qt::TabFocusReason); }},
        {"ratón", [campo] { QTest::mouseClick(campo, Qt::LeftButton); }},
    };
    for (const auto& [como, sal] : salidas) {
        SCOPED_TRACE(como);
        a.barra->setBtnDEFAULT(9);
        ASSERT_TRUE(a.Boton("btnOTRO")->hasFocus());
        EXPECT_EQ(AyudaEstado(), kAyudaBarra);
        sal();
        ASSERT_TRUE(campo->hasFocus());
        EXPECT_EQ(AyudaEstado(), QStringLiteral("Descripción del producto"));
    }
}

TEST(BtnBarra, BtnDefaultConLaVentanaOcultaSoloEscribeLaAyuda)
{
    EscribeAyudaEstado(QString());
    QWidget oculta;
    auto* barra = new BtnBarra(&oculta);
    barra->setBtnDEFAULT(1);
    EXPECT_EQ(AyudaEstado(), kAyudaBarra);
    EXPECT_FALSE(barra->Boton(BotonBarra::Alta)->hasFocus());
}

TEST(BtnBarra, ClicsYLetrasLevantanSusEventos)
{
    Anfitrion a;
    QTest::mouseClick(a.Boton("btnSIGUIENTE"), Qt::LeftButton);
    QTest::mouseClick(a.Boton("btnOTRO"), Qt::LeftButton);
    EXPECT_EQ(a.eventos, (QStringList{"btnSIGUIENTEMouseDown", "EntradaConMouse", "btnSIGUIENTEClick", "btnOTROClick"}));
    EXPECT_TRUE(a.Boton("btnOTRO")->hasFocus());

    // Letter keys on a focused button, with and without Shift; O goes through its caption's
    // hot key; Esc raises KeyDown only.
    a.eventos.clear();
    QWidget* b = a.Boton("btnOTRO");
    QTest::keyClick(b, Qt::Key_A);
    QTest::keyClick(b, Qt::Key_B, Qt::ShiftModifier);
    QTest::keyClick(b, Qt::Key_C);
    QTest::keyClick(b, Qt::Key_I);
    QTest::keyClick(b, Qt::Key_N);
    QTest::keyClick(b, Qt::Key_S);
    QTest::keyClick(b, Qt::Key_U);
    QTest::keyClick(b, Qt::Key_R);
    QTest::keyClick(b, Qt::Key_L);
    QTest::keyClick(b, Qt::Key_O);
    QTest::keyClick(b, Qt::Key_X);
    QTest::keyClick(b, Qt::Key_Escape);
    EXPECT_EQ(a.eventos, (QStringList{"btnALTAClick", "btnBAJAClick", "btnCambioClick", "btnINICIOClick",
                                      "btnANTERIORClick", "btnSIGUIENTEClick", "btnFINClick", "btnLOCALIZARClick",
                                      "btnCERRARClick", "btnOTROClick", "KeyDown"}));
    EXPECT_EQ(a.teclas, QList<int>{27});
}

TEST(BtnBarra, LetrasDeBotonesDeshabilitadosUOcultosNoLevantanNada)
{
    Anfitrion a;
    a.barra->setViCANCELAR(false);  // browsing: Save disabled
    a.barra->setBtnDEFAULT(9);
    QWidget* b = a.Boton("btnOTRO");
    ASSERT_TRUE(b->hasFocus());
    a.barra->setUpSIGUIENTE(false);
    QTest::keyClick(b, Qt::Key_G);  // Save disabled while browsing
    QTest::keyClick(b, Qt::Key_S);
    EXPECT_TRUE(a.eventos.isEmpty()) << a.eventos.join(QLatin1Char(',')).toStdString();
    // Editing: Save acts, L stands for the hidden Close and raises nothing.
    a.barra->setViCANCELAR(true);
    a.barra->setBtnDEFAULT(10);
    b = a.Boton("btnGUARDAR");
    ASSERT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_G);
    QTest::keyClick(b, Qt::Key_L);
    EXPECT_EQ(a.eventos, QStringList{"btnGUARDARClick"});
}

TEST(BtnBarra, PulsacionConLaBarraYaEnfocadaDejaMarcadaLaEntradaPorRaton)
{
    Anfitrion a;
    a.barra->setViCANCELAR(false);
    a.barra->setBtnDEFAULT(9);
    a.eventos.clear();
    // A press while the toolbar has the focus: no entry happens, the mark stays set...
    QTest::mouseClick(a.Boton("btnSIGUIENTE"), Qt::LeftButton);
    EXPECT_EQ(a.eventos, (QStringList{"btnSIGUIENTEMouseDown", "btnSIGUIENTEClick"}));
    // A disabled button takes no press at all.
    QTest::mouseClick(a.Boton("btnGUARDAR"), Qt::LeftButton);
    EXPECT_EQ(a.eventos.size(), 2);
    // ... so the next entry, even by the keyboard, raises EntradaConMouse and moves no focus.
    a.campo->setFocus();
    a.eventos.clear();
    a.Boton("btnALTA")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(a.eventos, QStringList{"EntradaConMouse"});
    EXPECT_TRUE(a.Boton("btnALTA")->hasFocus());
}

TEST(BtnBarra, OtraVentanaActivaNoEsSalidaNiEntradaDeLaBarra)
{
    EscribeAyudaEstado(QString());
    Anfitrion a;
    // The host answers a click with a modal question: another window takes the focus and gives
    // it back when it closes.
    const auto preguntaYVuelve = [&a] {
        {
            QWidget pregunta;
            auto* respuesta = new QLineEdit(&pregunta);
            pregunta.show();
            QApplication::setActiveWindow(&pregunta);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&pregunta));
            respuesta->setFocus();
            ASSERT_TRUE(respuesta->hasFocus());
        }
        QApplication::setActiveWindow(&a.ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&a.ventana));
    };
    a.barra->setBtnDEFAULT(9);
    // A press while the toolbar has the focus leaves the mouse mark set.
    QTest::mouseClick(a.Boton("btnBAJA"), Qt::LeftButton);
    ASSERT_TRUE(a.Boton("btnBAJA")->hasFocus());
    a.eventos.clear();
    preguntaYVuelve();
    // The focus is back on the button that was pressed: no entry into the toolbar, and the
    // help line still reads the toolbar's hint.
    EXPECT_TRUE(a.Boton("btnBAJA")->hasFocus());
    EXPECT_TRUE(a.eventos.isEmpty()) << a.eventos.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(AyudaEstado(), kAyudaBarra);
    // The mark is still there for the next real entry.
    a.campo->setFocus();
    EXPECT_EQ(AyudaEstado(), QString());
    a.Boton("btnALTA")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(a.eventos, QStringList{"EntradaConMouse"});
    // Without the mark the focus does not go to the default button either.
    a.Boton("btnSIGUIENTE")->setFocus(Qt::TabFocusReason);
    a.eventos.clear();
    preguntaYVuelve();
    EXPECT_TRUE(a.Boton("btnSIGUIENTE")->hasFocus());
    EXPECT_TRUE(a.eventos.isEmpty());
    // The host form closing takes the focus from the toolbar for good: the hint goes.
    EXPECT_EQ(AyudaEstado(), kAyudaBarra);
    a.ventana.close();
    EXPECT_EQ(AyudaEstado(), QString());
}

TEST(BtnBarra, AltConLaTeclaDeAccesoDesdeCualquierCampo)
{
    Anfitrion a;
    a.campo->setFocus();
    QTest::keyClick(a.campo, Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(a.campo, Qt::Key_C, Qt::AltModifier);  // Cancelar is hidden: Cambio
    a.barra->setViCANCELAR(true);
    a.barra->setUpCAMBIO(false);
    a.campo->setFocus();
    QTest::keyClick(a.campo, Qt::Key_C, Qt::AltModifier);  // Cambio disabled: Cancelar
    EXPECT_EQ(a.eventos, (QStringList{"btnOTROClick", "btnCambioClick", "btnCANCELARClick"}));
}

TEST(BtnBarra, TeclasQueLlegaALaBarraMisma)
{
    Anfitrion a;
    for (int i = 1; i <= 11; ++i) a.barra->Boton(BotonBarra(i))->setEnabled(false);
    a.barra->setUpALTA(false);
    a.barra->setUpBAJA(false);
    a.barra->setUpCAMBIO(false);
    a.barra->setUpINICIO(false);
    a.barra->setUpANTERIOR(false);
    a.barra->setUpSIGUIENTE(false);
    a.barra->setUpFIN(false);
    a.barra->setUpBUSCAR(false);
    a.barra->setUpOTRO(false);
    a.barra->setUpCERRAR(false);
    a.barra->setFocus();
    ASSERT_TRUE(a.barra->hasFocus());
    QList<int> caracteres;
    QObject::connect(a.barra, &BtnBarra::KeyPress, [&](int& c) { caracteres << c; });
    QTest::keyClick(a.barra, Qt::Key_Q);
    EXPECT_EQ(a.teclas, QList<int>{'Q'});
    EXPECT_EQ(caracteres, QList<int>{'q'});
    EXPECT_FALSE(a.eventos.contains(QStringLiteral("btnCERRARClick")));
}

}  // namespace
