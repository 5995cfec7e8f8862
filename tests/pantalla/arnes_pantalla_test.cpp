// The harness itself: keys reach the control with the focus, Tab moves it, a click on a button
// runs it, and a real message box is answered by key and gives the activation back.
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "pantalla/soporte_pantalla.h"

namespace provexa::pruebas::pantalla {
namespace {

TEST(ArnesPantalla, TeclasClicYCajaDeMensajeReal)
{
    RequierePantalla();
    const DialogosReales dialogos;
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Arnés"));
    auto* uno = new QLineEdit(&ventana);
    auto* dos = new QLineEdit(&ventana);
    auto* boton = new QPushButton(QStringLiteral("Avisa"), &ventana);
    auto* capa = new QVBoxLayout(&ventana);
    capa->addWidget(uno);
    capa->addWidget(dos);
    capa->addWidget(boton);
    QObject::connect(boton, &QPushButton::clicked, &ventana, [&] {
        Mensaje(QStringLiteral("Hola"), Icono::Informacion, QStringLiteral("Arnés"));
        dos->setFocus();
    });
    uno->setFocus();
    Abre(&ventana);

    Escribe(QStringLiteral("abc"));
    Tab();
    Escribe(QStringLiteral("12"));
    EXPECT_EQ(uno->text(), QStringLiteral("abc"));
    EXPECT_EQ(dos->text(), QStringLiteral("12"));

    Cajas cajas({Qt::Key_Return});
    Clic(boton);
    ASSERT_TRUE(cajas.EsperaTodas());
    EXPECT_EQ(cajas.Texto(), QStringLiteral("Hola"));
    EXPECT_EQ(cajas.Activas(), std::vector<bool>{true});
    // The window has the keys again once the box is gone.
    ASSERT_TRUE(EsperaActiva(&ventana));
    Escribe(QStringLiteral("3"));
    EXPECT_EQ(dos->text(), QStringLiteral("123"));
}

// A question and then a notice, one straight after the other: the second box opens before the
// window has the activation back from the first, and must still hand it back when it closes.
TEST(ArnesPantalla, DosCajasSeguidasDevuelvenLaActivacion)
{
    RequierePantalla();
    const DialogosReales dialogos;
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Arnés"));
    auto* campo = new QLineEdit(&ventana);
    auto* boton = new QPushButton(QStringLiteral("Pregunta"), &ventana);
    auto* capa = new QVBoxLayout(&ventana);
    capa->addWidget(campo);
    capa->addWidget(boton);
    QObject::connect(boton, &QPushButton::clicked, &ventana, [&] {
        if (Mensaje(QStringLiteral("¿Sigue?"), Icono::Pregunta, QStringLiteral("Arnés"), Botones::SiNo) == Respuesta::Si)
            Mensaje(QStringLiteral("Hecho"), Icono::Informacion, QStringLiteral("Arnés"));
        campo->setFocus();
    });
    campo->setFocus();
    Abre(&ventana);

    Cajas cajas({Qt::ALT | Qt::Key_S, Qt::Key_Return});
    Clic(boton);
    ASSERT_TRUE(cajas.EsperaTodas());
    EXPECT_EQ(cajas.Texto(1), QStringLiteral("Hecho"));
    ASSERT_TRUE(EsperaActiva(&ventana));
    EXPECT_EQ(Foco(), campo);
    Escribe(QStringLiteral("7"));
    EXPECT_EQ(campo->text(), QStringLiteral("7"));
}

}  // namespace
}  // namespace provexa::pruebas::pantalla
