// Keys in rows of level boxes and in the level columns of grids.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include "base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Checks that an account or cost-centre key splits into level boxes and grid columns and comes
// back as the same key. Each test starts from a fresh window holding one box and one label, which
// stand for index 0; the function under test adds the remaining levels from a mask such as "XXXX
// XX XXX". Keys then go out to the boxes or cells and are read back through an open accounting
// session. The window owns the widgets, while the lists only point at them.
class NivelesEnPantalla : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be tested here
        // before any widget is built.
        if (IsSkipped()) return;
        CargaAnchosDePrueba();
        ventana = std::make_unique<QWidget>();
        auto* caja0 = new controles::sText(ventana.get(), QStringLiteral("txtCuenta(0)"));
        caja0->setGeometry(10, 20, 50, 21);
        // The list starts with box 0 alone; its name, position and parent are what the boxes of
        // the later levels are measured against.
        cajas = {caja0};
        auto* etiqueta0 = new controles::sLabel(ventana.get(), QStringLiteral("lblNivel(0)"));
        etiqueta0->setGeometry(200, 20, 60, 21);
        etiquetas = {etiqueta0};
    }
    void TearDown() override
    {
        // Deleting the window deletes its child boxes and labels, so the pointers in both lists
        // are dead from here on. This runs before the base teardown, the reverse of the order in
        // SetUp.
        ventana.reset();
        PruebaContable::TearDown();
    }
    static QString Texto(const QTableWidget& g, int fila, int columna)
    {
        // A cell that was not set has no item, and reads here as an empty text.
        const QTableWidgetItem* i = g.item(fila, columna);
        return i ? i->text() : QString();
    }
    static void Celda(QTableWidget& g, int fila, int columna, const QString& t)
    {
        g.setItem(fila, columna, new QTableWidgetItem(t));
    }

    std::unique_ptr<QWidget> ventana;
    QList<controles::sText*> cajas;
    QList<QLabel*> etiquetas;
};

TEST_P(NivelesEnPantalla, CajasDeCuentaUnaJuntoALaOtra)
{
    int primero = 4, siguiente = 0;
    CreaCajasNiveles(kTipoCuenta, QStringLiteral("XXXX XX XXX"), cajas, &etiquetas, primero, siguiente);
    ASSERT_EQ(cajas.size(), 3);
    // Three boxes take tab positions 4, 5 and 6, so the next free one is 7.
    EXPECT_EQ(siguiente, 7);
    const int anchos[] = {800, 400, 600};
    const int largos[] = {4, 2, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cajas[i]->objectName(), QStringLiteral("txtCuenta(%1)").arg(i));
        EXPECT_EQ(cajas[i]->Index(), i);
        // 800 / 15 = 53.3 gives 53 pixels, 400 / 15 = 26.7 gives 27, and 600 / 15 gives 40.
        EXPECT_EQ(cajas[i]->width(), qRound(anchos[i] / 15.0));
        EXPECT_EQ(cajas[i]->MaxLength(), largos[i]);
        EXPECT_EQ(cajas[i]->property("TabIndex").toInt(), 4 + i);
        EXPECT_EQ(cajas[i]->y(), 20);
        if (i > 0) {
            EXPECT_EQ(cajas[i]->x(), cajas[i - 1]->x() + cajas[i - 1]->width());
        }
    }
    EXPECT_EQ(ventana->findChild<controles::sText*>(QStringLiteral("txtCuenta(2)")), cajas[2]);
    EXPECT_EQ(etiquetas.size(), 1);  // account boxes take no level labels

    // Built again (another load of the window) the boxes are reused.
    CreaCajasNiveles(kTipoCuenta, QStringLiteral("XXXX XX XXX"), cajas, &etiquetas, primero, siguiente);
    EXPECT_EQ(ventana->findChildren<controles::sText*>().size(), 3);
}

TEST_P(NivelesEnPantalla, UnBlancoFinalDaUnaCajaMas)
{
    int primero = 0, siguiente = 0;
    CreaCajasNiveles(kTipoCuenta, QStringLiteral("XXXX XX XXX "), cajas, nullptr, primero, siguiente);
    // The blank at the end of the mask opens a fourth level with no characters in it.
    ASSERT_EQ(cajas.size(), 4);
    EXPECT_EQ(siguiente, 4);
    EXPECT_EQ(cajas[3]->width(), qRound(200 / 15.0));
    EXPECT_GT(cajas[3]->MaxLength(), 1000);  // a maximum length of 0: no limit
}

TEST_P(NivelesEnPantalla, CajasDeCentroDeCostoUnaBajoLaOtraConSuEtiqueta)
{
    int primero = 1, siguiente = 0;
    CreaCajasNiveles(kTipoCCosto, QStringLiteral("XX XX XX"), cajas, &etiquetas, primero, siguiente);
    ASSERT_EQ(cajas.size(), 3);
    ASSERT_EQ(etiquetas.size(), 3);
    EXPECT_EQ(siguiente, 4);
    for (int i = 0; i < 3; ++i) {
        // Cost-centre boxes share one width, 2800 / 15 = 186.7, so 187 pixels, whatever the length
        // of their level.
        EXPECT_EQ(cajas[i]->width(), qRound(2800 / 15.0));
        EXPECT_EQ(cajas[i]->MaxLength(), 40);
        EXPECT_EQ(etiquetas[i]->text(), QStringLiteral("Nivel %1").arg(i + 1));
        EXPECT_EQ(etiquetas[i]->objectName(), QStringLiteral("lblNivel(%1)").arg(i));
        if (i > 0) {
            EXPECT_EQ(cajas[i]->x(), cajas[0]->x());
            // Equivalent to starting at or below the bottom edge of the box above, so boxes may
            // touch but not overlap.
            EXPECT_GT(cajas[i]->y(), cajas[i - 1]->y() + cajas[i - 1]->height() - 1);
            EXPECT_EQ(etiquetas[i]->y() - etiquetas[i - 1]->y(), cajas[i]->y() - cajas[i - 1]->y());
        }
    }
}

TEST_P(NivelesEnPantalla, ClaveEntreCajasYDeVuelta)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    int primero = 0, siguiente = 0;
    CreaCajasNiveles(kTipoCuenta, QStringLiteral("XXXX XX XXX"), cajas, nullptr, primero, siguiente);
    // A leftover from an earlier key: spreading a two-level key has to empty this third box too.
    cajas[2]->setText(QStringLiteral("999"));
    ReparteNivelesEnCajas(QStringLiteral("5101 01"), cajas, kTipoCuenta);
    EXPECT_EQ(cajas[0]->CurrentText(), QStringLiteral("5101"));
    EXPECT_EQ(cajas[1]->CurrentText(), QStringLiteral("01"));
    EXPECT_EQ(cajas[2]->CurrentText(), QString());
    cajas[2]->setText(QStringLiteral("001"));
    EXPECT_EQ(ObtenCuentaDeNiveles(ctx.contable, cajas, kTipoCuenta), QStringLiteral("5101 01 001"));
    // A short box shifts the levels after it (and the text ends inside level 3: zeros in front).
    cajas[1]->setText(QStringLiteral("1"));
    // The texts join to "51011001", eight characters for a mask of nine. One zero in front gives
    // "051011001", which is cut 4-2-3 into "0510 11 001".
    EXPECT_EQ(ObtenCuentaDeNiveles(ctx.contable, cajas, kTipoCuenta), QStringLiteral("0510 11 001"));
}

TEST_P(NivelesEnPantalla, ClaveDeUnRenglonDeRejilla)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    QTableWidget g(3, 5);
    Celda(g, 0, 1, QStringLiteral("5101"));
    Celda(g, 0, 2, QStringLiteral("01"));
    Celda(g, 0, 3, QStringLiteral("001"));
    // The last argument is the column of level 1, so levels 1 to 3 are read from columns 1 to 3.
    EXPECT_EQ(ObtenCuentaDeGrid(ctx.contable, &g, kTipoCuenta, 0, 1), QStringLiteral("5101 01 001"));
    // Zeros in the level-2 cell end the key: level 1 alone.
    Celda(g, 0, 2, QStringLiteral("00"));
    EXPECT_EQ(ObtenCuentaDeGrid(ctx.contable, &g, kTipoCuenta, 0, 1), QStringLiteral("5101"));
    // An empty row, and a row whose first level is blank.
    EXPECT_EQ(ObtenCuentaDeGrid(ctx.contable, &g, kTipoCuenta, 1, 1), QString());
    Celda(g, 2, 1, QStringLiteral("  "));
    Celda(g, 2, 2, QStringLiteral("01"));
    EXPECT_EQ(ObtenCuentaDeGrid(ctx.contable, &g, kTipoCuenta, 2, 1), QString());
    // A data table's values are trimmed, a flexible grid's text is taken as it is.
    Celda(g, 1, 0, QStringLiteral("01 "));
    Celda(g, 1, 1, QStringLiteral("02"));
    Celda(g, 1, 2, QStringLiteral("03"));
    EXPECT_EQ(ObtenCuentaDeGrid(ctx.contable, &g, kTipoCCosto, 1, 0, ClaseRejilla::TablaDatos), QStringLiteral("01 02 03"));
    // Untrimmed, the cells join to "01 0203". Cut 2-2-2 that gives "01", " 0" and "20", and the
    // last "3" falls outside the mask.
    EXPECT_EQ(ObtenCuentaDeGrid(ctx.contable, &g, kTipoCCosto, 1, 0, ClaseRejilla::Flexible), QStringLiteral("01  0 20"));
}

TEST_P(NivelesEnPantalla, NivelesDeUnaClaveEnLaRejilla)
{
    for (const bool conserva : {false, true}) {
        SCOPED_TRACE(conserva);
        QTableWidget g(1, 4);
        Celda(g, 0, 1, QStringLiteral("1102"));
        Celda(g, 0, 2, QStringLiteral("01"));
        Celda(g, 0, 3, QStringLiteral("001"));
        // The row already holds a three-level key. A one-level key must blank the two deeper
        // cells, or the row would read as a mix of both keys; the flag must not change that.
        LlenaNivelesGrid(&g, QStringLiteral("5101"), 0, 1, kTipoCuenta, conserva);
        EXPECT_EQ(Texto(g, 0, 1), QStringLiteral("5101"));
        EXPECT_EQ(Texto(g, 0, 2), QString());
        EXPECT_EQ(Texto(g, 0, 3), QString());
        LlenaNivelesGrid(&g, QStringLiteral("5101 01 002"), 0, 1, kTipoCuenta, conserva);
        EXPECT_EQ(Texto(g, 0, 3), QStringLiteral("002"));
    }
}

PROVEXA_INSTANCIA_MOTORES(NivelesEnPantalla);

}  // namespace
