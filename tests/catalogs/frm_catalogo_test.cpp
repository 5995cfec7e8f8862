// The catalogue window on screen (headless): its controls by name, typing into the grid with the
// keyboard, the toolbar locked while a row is typed, the sort buttons and closing.

#include "base_catalogos.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QDialog>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "catalogs/forms/formas_catalogos.h"
#include "catalogs/forms/frm_catalogo.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "platform/controls/ayuda.h"
#include "platform/forms/dialogos_qt.h"
#include "catalogs/forms/rejilla_catalogo.h"
#include "ui/forms/boton_multi_estilo.h"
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
    EXPECT_TRUE(barra->upCERRAR()) << "Salir lets the row being typed be abandoned";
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

// Real message boxes, answered with the keyboard, and the help line read; both put back after.
class FormaCatalogoEnPantalla : public FormaCatalogo {
protected:
    void SetUp() override
    {
        FormaCatalogo::SetUp();
        guionados_ = InstalaDialogos(&enPantalla_);
        controles::InstalaLineaAyuda([this](const QString& t) { ayuda = t; });
    }
    void TearDown() override
    {
        controles::InstalaLineaAyuda({});
        InstalaDialogos(guionados_);
        FormaCatalogo::TearDown();
    }
    // The next message box is read (its text kept) and closed with Enter once it is active.
    void ContestaConEnter()
    {
        QTimer::singleShot(0, [this] {
            auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!caja || !QTest::qWaitFor([caja] { return QApplication::activeWindow() == caja; })) return;
            cajas << caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text().trimmed();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
    }
    // Keys go where the keyboard is, as a user's do: "\r" is Enter, anything else is typed.
    static void Teclea(const QStringList& teclas)
    {
        for (const QString& t : teclas) {
            QWidget* destino = QApplication::focusWidget();
            ASSERT_TRUE(destino) << "nothing holds the keyboard before " << t.toStdString();
            if (t == QStringLiteral("\r"))
                QTest::keyClick(destino, Qt::Key_Return);
            else
                QTest::keyClicks(destino, t);
        }
    }
    // The grid holds the keyboard and its cursor frame is drawn on the current cell.
    static void MuestraSuCelda(QTableView* dtb, int fila, int columna)
    {
        ASSERT_TRUE(QTest::qWaitFor([dtb] { return QApplication::focusWidget() == dtb; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(dtb->currentIndex(), dtb->model()->index(fila, columna));
        const QRect celda = dtb->visualRect(dtb->currentIndex());
        const QImage imagen = dtb->viewport()->grab().toImage();
        EXPECT_EQ(imagen.pixelColor(celda.left() + 1, celda.center().y()), VistaRejilla::ColorCursor());
        EXPECT_EQ(imagen.pixelColor(celda.center().x(), celda.top() + 1), VistaRejilla::ColorCursor());
    }

    DialogosQt enPantalla_;
    Dialogos* guionados_ = nullptr;
    QString ayuda;
    QStringList cajas;
};

// After the empty-description message the keys are back in the grid, on the description cell
// the message asks for, with the key kept, and the cell shows it; letters the key cannot take
// are told, not lost.
TEST_P(FormaCatalogoEnPantalla, TrasUnMensajeLaRejillaTieneElTecladoYMuestraSuCelda)
{
    const MiembroCatalogo m = MiembroTipoImpuesto();
    Ejecuta(QStringLiteral("DELETE FROM %1 WHERE %2 <> 0").arg(m.tabla, m.columnaClave));
    FrmTipoImpuesto forma;
    forma.show();
    forma.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forma));
    auto* dtb = forma.findChild<QTableView*>(QStringLiteral("dtb"));
    ASSERT_TRUE(dtb);
    MuestraSuCelda(dtb, 0, 0);

    Teclea({QStringLiteral("I")});
    EXPECT_EQ(ayuda, QStringLiteral("La clave sólo admite números: «I» no se escribe."));
    ContestaConEnter();
    Teclea({QStringLiteral("1"), QStringLiteral("\r"), QStringLiteral("\r")});
    EXPECT_EQ(cajas, QStringList{QStringLiteral("Debe teclear descripción, verifique...")});
    MuestraSuCelda(dtb, 0, 1);

    Teclea({QStringLiteral("IVA 16"), QStringLiteral("\r"), QStringLiteral("16"), QStringLiteral("\r")});
    EXPECT_EQ(Tabla(m), QStringList{QStringLiteral("1|IVA 16|16|1")});
    EXPECT_EQ(cajas.size(), 1);
}

// With stored rows the window leaves the keys on its toolbar (when it opens and after each new
// row): a key typed there opens the next row; other characters are told.
TEST_P(FormaCatalogoEnPantalla, LoTecleadoSinAltaAbreElRenglonSiguiente)
{
    const MiembroCatalogo m = MiembroUnidad();
    Filas(m, {{5, QStringLiteral("PIEZA"), 1}});
    frmUNIDADINV forma;
    forma.show();
    forma.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forma));
    auto* dtb = forma.findChild<QTableView*>(QStringLiteral("dtb"));
    auto* barra = forma.findChild<ui::BtnBarra*>(QStringLiteral("BtnBarra1"));
    ASSERT_TRUE(dtb && barra);
    ASSERT_TRUE(barra->isAncestorOf(QApplication::focusWidget()));

    Teclea({QStringLiteral("6"), QStringLiteral("\r"), QStringLiteral("EQUIPO DE COMPUTO"), QStringLiteral("\r")});
    EXPECT_EQ(Tabla(m), (QStringList{QStringLiteral("5|PIEZA|1"), QStringLiteral("6|EQUIPO DE COMPUTO|1")}));
    // The next row the same way, wherever the window left the keys after the save.
    Teclea({QStringLiteral("8"), QStringLiteral("\r"), QStringLiteral("CAJA"), QStringLiteral("\r")});
    EXPECT_EQ(Tabla(m).last(), QStringLiteral("8|CAJA|1"));

    forma.Controlador().Rejilla().PonCursor(3, 0);
    barra->Boton(ui::BotonBarra::Otro)->setFocus();
    ayuda.clear();
    Teclea({QStringLiteral("#")});
    EXPECT_EQ(ayuda, QStringLiteral("Para capturar un renglón nuevo teclee su clave u oprima Alta."));
    EXPECT_TRUE(cajas.isEmpty()) << cajas.join(QLatin1Char('|')).toStdString();
}

PROVEXA_INSTANCIA_MOTORES(FormaCatalogo);
PROVEXA_INSTANCIA_MOTORES(FormaCatalogoEnPantalla);

}  // namespace
