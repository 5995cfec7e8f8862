// The kardex regeneration window: the process-date rule when it becomes active and at
// Procesar, the counters of each pass of a run and of a second, empty run, and the window held
// open with both buttons off while a run goes on.

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "base_generacion_kardex.h"
#include "inventory/forms/generacion_kardex_forma.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class VentanaGeneracionKardex : public PruebaGeneracionKardex {
protected:
    void TearDown() override
    {
        delete forma;
        PruebaGeneracionKardex::TearDown();
    }
    QStringList ContadoresVentana() const
    {
        QStringList r;
        for (auto* l : forma->sLabel3) r << l->text();
        return r;
    }
    QPointer<inventario::GeneracionKARDEX> forma;
};

TEST_P(VentanaGeneracionKardex, FechaMinimaAlActivarseYAlProcesar)
{
    gFechaProceso = QDate(2026, 2, 1);
    const QString aviso = QStringLiteral("La fecha mínima para regenerar kardex es 01/02/2026");
    forma = new inventario::GeneracionKARDEX;
    forma->show();
    forma->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
    EXPECT_EQ(dialogos.Cuenta(aviso), 1);
    EXPECT_EQ(forma->sText1[1]->Text().toDate(), QDate(2026, 2, 1));
    EXPECT_EQ(forma->sText1[2]->Text().toDate(), QDate(2026, 8, 15));

    // Procesar with an earlier start: the message and the process date, no question.
    forma->sText1[1]->setText(QDate(2026, 1, 20));
    dialogos.Limpia();
    forma->Procesar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{aviso});
    EXPECT_EQ(forma->sText1[1]->Text().toDate(), QDate(2026, 2, 1));
    EXPECT_EQ(BitacoraGeneracion(), QStringList());
}

TEST_P(VentanaGeneracionKardex, ContadoresPorPasoYOtraCorridaDesdeCero)
{
    forma = new inventario::GeneracionKARDEX;
    forma->show();
    forma->sText1[1]->setText(QDate(2026, 6, 1));
    dialogos.respuestas = {Respuesta::Si};

    // Halfway through the run the window is held: both buttons off, closing refused.
    bool visto = false, botones = true, cerrada = true;
    QTimer::singleShot(0, forma, [&] {
        visto = forma->Procesando();
        botones = forma->Procesar->isEnabled() || forma->SALIR->isEnabled();
        cerrada = forma->close();
    });
    forma->Procesar->click();
    EXPECT_TRUE(visto);
    EXPECT_FALSE(botones);
    EXPECT_FALSE(cerrada);
    ASSERT_TRUE(forma);
    EXPECT_EQ(ContadoresVentana(), QStringList({"0", "3", "2", "0", "0"}));
    EXPECT_EQ(forma->ProgressBar1->value(), 100);
    EXPECT_FALSE(forma->lblProducto->isVisible());
    ASSERT_FALSE(dialogos.mostrados.empty());
    EXPECT_EQ(dialogos.mostrados.front().texto, inventario::textos::kPreguntaGeneracion);
    EXPECT_EQ(dialogos.mostrados.back().texto, inventario::textos::kGeneracionConcluida);
    EXPECT_TRUE(forma->Procesar->isEnabled());
    EXPECT_TRUE(forma->SALIR->isEnabled());

    // A range with no line: the counters start again from 0.
    forma->sText1[1]->setText(QDate(2026, 9, 2));
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    forma->Procesar->click();
    EXPECT_EQ(ContadoresVentana(), QStringList({"0", "0", "0", "0", "0"}));
    EXPECT_EQ(dialogos.mostrados.back().texto, inventario::textos::kSinRegistrosGeneracion);
    EXPECT_TRUE(forma->close());
}

PROVEXA_INSTANCIA_MOTORES(VentanaGeneracionKardex);

}  // namespace
