// The stock report windows: defaults, group marks one at a time, the level cascade that keeps
// what it disables, the month that sets the date, the code typing aid, and a print from the
// window that writes the lists back normalised.

#include <QRadioButton>
#include <QTest>

#include "base_reportes_stock.h"
#include "inventory/forms/listado_toma_forma.h"
#include "inventory/forms/reporte_inventarios_forma.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::inventario;
using namespace provexa::pruebas;

namespace {

class FrmReportesStockPrueba : public PruebaReportesStock {
protected:
    void SetUp() override
    {
        PruebaReportesStock::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Kardex("001 001", 1, QDate(2024, 3, 10), 1, "5", "2");
        Kardex("002 001", 3, QDate(2024, 3, 10), 1, "2", "1");
    }
    // Types the text into the field and accepts it with Enter.
    static void Teclea(controles::sText* campo, const QString& texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static QList<int> Marcadas(const FiltroStockWidget& w)
    {
        QList<int> r;
        for (int i = 0; i < int(w.Check2.size()); ++i)
            if (w.Check2[size_t(i)]->isChecked()) r << i;
        return r;
    }
};

TEST_P(FrmReportesStockPrueba, MarcasCascadaMesYTecleo)
{
    ReporteInventarios forma;
    forma.show();
    QApplication::setActiveWindow(&forma);
    FiltroStockWidget& w = *forma.Filtro;
    EXPECT_EQ(Marcadas(w), QList<int>({0}));
    EXPECT_TRUE(w.Check1[0]->isChecked() && !w.Check1[1]->isChecked() && !w.Check1[2]->isChecked());
    EXPECT_TRUE(w.Option1_0->isChecked());
    EXPECT_EQ(w.sText1[2]->TextoSinFormato(), QStringLiteral("1"));
    EXPECT_FALSE(w.Check2[9]->isEnabled() || w.sText1[5]->isEnabled());

    // A click on a ticked mark leaves it ticked; every other mark clears.
    w.Check2[2]->click();
    EXPECT_EQ(Marcadas(w), QList<int>({2}));
    w.Check2[2]->click();
    EXPECT_EQ(Marcadas(w), QList<int>({2}));
    w.Check2[6]->click();
    EXPECT_EQ(Marcadas(w), QList<int>({6}));

    // A list in the line field disables the lower levels and keeps what they hold.
    Teclea(w.sText1[17], QStringLiteral("2110"));
    Teclea(w.sText1[15], QStringLiteral("1-4"));
    EXPECT_FALSE(w.sText1[17]->isEnabled() || w.sText1[18]->isEnabled() || w.sText1[19]->isEnabled());
    EXPECT_EQ(w.Lee().listas[SubLinea], QStringLiteral("2110"));
    Teclea(w.sText1[15], QStringLiteral("1"));
    EXPECT_TRUE(w.sText1[17]->isEnabled() && w.sText1[18]->isEnabled());

    // A month sets the existence date to its last day, 29 in a leap February.
    if (QDate::currentDate().month() != 2) {
        Teclea(w.sText1[0], QStringLiteral("2024"));
        Teclea(w.sText1[1], QStringLiteral("02"));
        EXPECT_EQ(w.FechaExistencia(), QDate(2024, 2, 29));
        EXPECT_EQ(w.slblFECHA->Caption(), QStringLiteral("29 de Febrero de 2024"));
    }

    // Enter on an existence mark moves on to the next control.
    w.Check1[0]->setFocus();
    QTest::keyClick(w.Check1[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.Check1[1]);

    // The product field rebuilds its codes as a comma is typed; a plus sign is refused.
    w.sText1[3]->setFocus();
    QTest::keyClicks(w.sText1[3], QStringLiteral("1 1+,"));
    EXPECT_EQ(w.sText1[3]->TextoSinFormato(), QStringLiteral("001 001,"));
}

TEST_P(FrmReportesStockPrueba, ImprimeYEscribeLasListas)
{
    ReporteInventarios forma;
    FiltroStockWidget& w = *forma.Filtro;
    w.sText1[2]->setText(QStringLiteral("3-1"));
    w.sText1[15]->setText(QStringLiteral("1,2"));
    w.stextFECHA->setText(QDate(2024, 3, 15));
    forma.IMPRIMIR->click();
    EXPECT_TRUE(HayDocumento());
    EXPECT_EQ(w.sText1[2]->TextoSinFormato(), QStringLiteral("1-3"));
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("RANGO DE ALMACENES: 1-3"))) << LineasTexto(l);
    EXPECT_EQ(l.filter(QStringLiteral("TOTAL ALMACEN")).size(), 2) << LineasTexto(l);

    // The count sheet opens grouped by level 2, without year and month.
    ListadoTomaInvFisico toma;
    EXPECT_EQ(Marcadas(*toma.Filtro), QList<int>({5}));
    EXPECT_EQ(toma.Filtro->sText1[0], nullptr);
    EXPECT_TRUE(toma.Filtro->Check1[0]->isChecked());
}

PROVEXA_INSTANCIA_MOTORES(FrmReportesStockPrueba);

}  // namespace
