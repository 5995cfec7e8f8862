// The catalogue window on screen (headless): its controls by name, typing into the grid with the
// keyboard, the toolbar locked while a row is typed, the sort buttons and closing.

#include "base_catalogos.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "catalogs/forms/formas_catalogos.h"
#include "catalogs/forms/frm_catalogo.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "catalogs/forms/rejilla_catalogo.h"
#include "ui/forms/btn_barra.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

class FormaCatalogo : public BaseCatalogos {};

QString TextoCeldaDtb(const QTableView& t, int fila, int columna) { return t.model()->index(fila, columna).data().toString(); }

TEST_P(FormaCatalogo, ControlesConSusNombres)
{
    frmTipoMoneda forma;
    forma.show();
    EXPECT_EQ(forma.objectName(), QStringLiteral("frmTipoMoneda"));
    EXPECT_EQ(forma.windowTitle(), QStringLiteral("Mantenimiento a TIPOS DE MONEDAS"));
    for (const char* nombre : {"BtnBarra1", "btnCLAVE", "btnDESCRIPCION", "btnParidad", "btnActivo", "btnIMPRIMIR", "TotalREG"})
        EXPECT_TRUE(forma.findChild<QWidget*>(QString::fromLatin1(nombre))) << nombre;
    auto* dtb = forma.findChild<QTableView*>(QStringLiteral("dtb"));
    ASSERT_TRUE(dtb);
    EXPECT_TRUE(dtb->isColumnHidden(4));
    EXPECT_EQ(dtb->model()->rowCount(), kRenglonesMinimos);
    EXPECT_EQ(forma.findChild<QPushButton*>(QStringLiteral("btnActivo"))->text(), QStringLiteral("Base"));
    EXPECT_EQ(forma.findChild<QPushButton*>(QStringLiteral("btnParidad"))->toolTip(),
              QStringLiteral("Tipo de cambio de la Moneda."));
    EXPECT_EQ(dtb->toolTip(), QStringLiteral("OPRIMA...<Ins>Para insertar renglón, <Supr>para borrarlo o <F2>para "
                                             "modificar el contenido de la celda."));
}

TEST_P(FormaCatalogo, CapturaConElTeclado)
{
    Filas(MiembroTipoProducto(), {{1, QStringLiteral("PAPELERIA"), 1}, {2, QStringLiteral("LIMPIEZA"), 1}});
    frmTipoProducto forma;
    forma.show();
    auto* dtb = forma.findChild<QTableView*>(QStringLiteral("dtb"));
    auto* barra = forma.findChild<ui::BtnBarra*>(QStringLiteral("BtnBarra1"));
    auto* total = forma.findChild<QLabel*>(QStringLiteral("TotalREG"));
    ASSERT_TRUE(dtb && barra && total);
    EXPECT_EQ(total->text(), QStringLiteral("2"));
    EXPECT_EQ(TextoCeldaDtb(*dtb, 1, 1), QStringLiteral("LIMPIEZA"));

    emit barra->btnALTAClick();
    EXPECT_EQ(TextoCeldaDtb(*dtb, 2, 0), QStringLiteral("3"));
    dtb->setFocus();
    QTest::keyClick(dtb, Qt::Key_Return);
    QTest::keyClicks(dtb, QStringLiteral("FERRE"));
    EXPECT_FALSE(barra->upALTA());
    EXPECT_FALSE(barra->upCERRAR());
    EXPECT_EQ(TextoCeldaDtb(*dtb, 2, 1), QStringLiteral("FERRE"));
    QTest::keyClick(dtb, Qt::Key_Return);
    EXPECT_TRUE(barra->upALTA());
    EXPECT_EQ(total->text(), QStringLiteral("3"));
    EXPECT_EQ(Tabla(MiembroTipoProducto()).last(), QStringLiteral("3|FERRE|1"));

    QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("btnDESCRIPCION")), Qt::LeftButton);
    EXPECT_EQ(TextoCeldaDtb(*dtb, 0, 1), QStringLiteral("FERRE"));

    // Esc on the toolbar starts a new row with the next key.
    int esc = 27;
    emit barra->KeyDown(esc, 0);
    EXPECT_EQ(dtb->currentIndex().row(), 3);
    EXPECT_EQ(TextoCeldaDtb(*dtb, 3, 0), QStringLiteral("4"));

    // With rows the window closes at once.
    EXPECT_TRUE(forma.close());
    EXPECT_TRUE(dialogos->mostrados.empty());
}

TEST_P(FormaCatalogo, UnEnterDeMasNoDejaLaBarraApagada)
{
    Filas(MiembroTipoProducto(), {{1, QStringLiteral("PAPELERIA"), 1}});
    frmTipoProducto forma;
    forma.show();
    auto* dtb = forma.findChild<QTableView*>(QStringLiteral("dtb"));
    auto* barra = forma.findChild<ui::BtnBarra*>(QStringLiteral("BtnBarra1"));
    ASSERT_TRUE(dtb && barra);
    emit barra->btnALTAClick();
    dtb->setFocus();
    QTest::keyClick(dtb, Qt::Key_Return);
    QTest::keyClicks(dtb, QStringLiteral("FERRE"));
    QTest::keyClick(dtb, Qt::Key_Return);
    ASSERT_EQ(Tabla(MiembroTipoProducto()).last(), QStringLiteral("2|FERRE|1"));
    // Enter goes on pressing where the user is: the toolbar never stays off with nothing typed.
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dtb, Qt::Key_Return);
        EXPECT_TRUE(barra->upALTA());
        EXPECT_TRUE(barra->upCERRAR());
    }
    EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
}

TEST_P(FormaCatalogo, EnUnCatalogoVacioEnterPasaDeLaClaveALaDescripcion)
{
    // A new company: the catalogue holds nothing and the window opens on the first key cell.
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(int(enter));
        const MiembroCatalogo m = MiembroTipoProducto();
        Ejecuta(QStringLiteral("DELETE FROM %1 WHERE %2 <> 0").arg(m.tabla, m.columnaClave));
        frmTipoProducto forma;
        forma.show();
        auto* dtb = forma.findChild<QTableView*>(QStringLiteral("dtb"));
        ASSERT_TRUE(dtb);
        dtb->setFocus();
        QTest::keyClicks(dtb, QStringLiteral("5"));
        QTest::keyClick(dtb, enter);
        EXPECT_EQ(dtb->currentIndex().column(), 1);
        QTest::keyClicks(dtb, QStringLiteral("FERRE"));
        QTest::keyClick(dtb, enter);
        EXPECT_EQ(Tabla(m), QStringList{QStringLiteral("5|FERRE|1")});
        EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(forma.close());
    }
}

TEST_P(FormaCatalogo, SinMonedaBaseNoCierra)
{
    Filas(MiembroTipoMoneda(), {{1, QStringLiteral("PESO"), 1, 0}});
    frmTipoMoneda forma;
    forma.show();
    EXPECT_FALSE(forma.close());
    EXPECT_TRUE(forma.isVisible());
    EXPECT_EQ(dialogos->Textos(),
              QStringList{QStringLiteral(
                  "No se ha señalado el tipo de MONEDA BASE para las operaciones del sistema, favor de hacerlo.")});
}

TEST_P(FormaCatalogo, LasCincoVentanasSeAbrenPorSuNombre)
{
    RegistraFormasCatalogos();
    Filas(MiembroTipoMoneda(), {{1, QStringLiteral("PESO"), 1, 1}});
    for (const char* nombre : {"frmTipoMoneda", "FrmTipoImpuesto", "frmTipoProducto", "frmUNIDADINV", "frmAgrupProducto"}) {
        SCOPED_TRACE(nombre);
        EXPECT_TRUE(FormaRegistrada(QString::fromLatin1(nombre)));
        dialogos->porOmision = Respuesta::Si;  // empty catalogues: yes, close
        QWidget* forma = AbreForma(QString::fromLatin1(nombre), {}, {}, Presentacion::Propia);
        ASSERT_TRUE(forma);
        EXPECT_TRUE(qobject_cast<FrmCatalogo*>(forma));
        EXPECT_FALSE(EsFormaNoDisponible(forma));
        EXPECT_EQ(AbreForma(QString::fromLatin1(nombre), {}, {}, Presentacion::Propia), forma);
        EXPECT_TRUE(forma->close());
    }
}

// The print button of a grid window opens the catalogue's printout by its name, with what the
// program registers at start-up.
TEST_P(FormaCatalogo, ImprimirAbreLaImpresionDelCatalogo)
{
    RegistraFormasCatalogos();
    QStringList abiertas;
    RegistraForma(QStringLiteral("frmCatTipoMoneda"), [&abiertas](const QString&, const ContextoApertura&) -> QWidget* {
        abiertas << QStringLiteral("frmCatTipoMoneda");
        return new QWidget;
    });
    Filas(MiembroTipoMoneda(), {{1, QStringLiteral("PESO"), 1, 1}});
    {
        frmTipoMoneda forma;
        forma.show();
        QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("btnIMPRIMIR")), Qt::LeftButton);
        QWidget* impresion = FormaPorNombre(QStringLiteral("frmCatTipoMoneda"));
        EXPECT_TRUE(impresion);
        if (impresion) impresion->close();
    }
    RegistraFormasCatalogos();  // the real printout window again
    EXPECT_EQ(abiertas, QStringList{QStringLiteral("frmCatTipoMoneda")});
}

// Inside the main window's area: coming back to the units window lists the table again in key
// order; the genres window keeps its order and what was typed.
TEST_P(FormaCatalogo, VolverALaVentanaRecargaSoloDondeSeDebe)
{
    Filas(MiembroUnidad(), {{1, QStringLiteral("PIEZA"), 1}, {2, QStringLiteral("CAJA"), 1}});
    Filas(MiembroTipoProducto(), {{1, QStringLiteral("PAPELERIA"), 1}, {2, QStringLiteral("LIMPIEZA"), 1}});
    QMdiArea area;
    area.resize(900, 700);
    auto* unidades = new frmUNIDADINV;
    auto* generos = new frmTipoProducto;
    QMdiSubWindow* subUnidades = area.addSubWindow(unidades);
    QMdiSubWindow* subGeneros = area.addSubWindow(generos);
    area.show();
    subUnidades->show();
    subGeneros->show();
    area.setActiveSubWindow(subUnidades);
    unidades->Controlador().Reordena(1);
    area.setActiveSubWindow(subGeneros);
    generos->Controlador().Reordena(1);
    ASSERT_EQ(generos->Controlador().Rejilla().Celda(0, 1), QStringLiteral("LIMPIEZA"));
    area.setActiveSubWindow(subUnidades);
    EXPECT_EQ(unidades->Controlador().Rejilla().Celda(0, 1), QStringLiteral("PIEZA"));
    area.setActiveSubWindow(subGeneros);
    EXPECT_EQ(generos->Controlador().Rejilla().Celda(0, 1), QStringLiteral("LIMPIEZA"));
}

PROVEXA_INSTANCIA_MOTORES(FormaCatalogo);

}  // namespace
