// The other entries and exits window offscreen: an exit typed through its fields and grid (F3,
// quantity, Enter), saved, processed and shown locked; and the window closing for a company
// without warehouses.

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "base_oes.h"
#include "catalogs/forms/vista_rejilla.h"
#include "inventory/forms/frm_otras_entradas_salidas.h"
#include "inventory/movements/textos_oes.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Drives the real form offscreen through signals, clicks and key presses, then checks what the
// widgets show, what the document object holds and which rows reach the database. Header fields go
// through TecleaOES, while the grid receives key events. The steps of the long test build on each
// other: the header is filled before the grid, and the document is saved before it is processed.
// Both tests read the fixture's dialogos to learn which messages the form raised.
class VentanaOES : public PruebaOES {
protected:
    // The user types a value into a header field and leaves it.
    static void TecleaOES(controles::sText* campo, const QVariant& valor)
    {
        // The flag is a local passed by address, so the form has to answer during the emit. A
        // refused value stops here, before the text is set and Modificado is sent; the fatal
        // assertion leaves only this helper, not the calling test.
        bool cancelar = false;
        emit campo->Validar(valor, &cancelar);
        ASSERT_FALSE(cancelar) << campo->objectName().toStdString();
        campo->setText(valor);
        emit campo->Modificado();
    }
};

TEST_P(VentanaOES, SalidaCapturadaGuardadaYProcesada)
{
    ExistenciaOES(QStringLiteral("A1"), QStringLiteral("10"));
    QPointer<oes::frmOtrasEntradasSalidas> f = new oes::frmOtrasEntradasSalidas;
    ASSERT_TRUE(f->Preparada());
    f->Documento().hoy = kHoyOES;
    // Stands in for the product search. It yields A1 only when numerico is true, so the F3 check
    // below also proves which kind of search was asked for.
    f->Documento().buscaProducto = [](bool numerico, const QString&) -> std::optional<QString> {
        return numerico ? std::optional<QString>(QStringLiteral("A1")) : std::nullopt;
    };
    f->show();
    f->Form_Activate();
    QCoreApplication::processEvents();
    // The latest document of the company, the processed entry, is shown.
    EXPECT_TRUE(f->MensajeACTUALIZADA->isVisible());

    f->BtnBarra1->btnALTAClick();
    EXPECT_TRUE(f->MensajeALTA->isVisible());
    EXPECT_EQ(f->stxtCES[6]->text(), QStringLiteral("1"));
    f->opcSALIDA->click();
    EXPECT_EQ(f->slabel1->text(), QStringLiteral("Tipo de Salida:"));
    EXPECT_EQ(f->Label6->text(), QStringLiteral("Clave de DESTINO"));
    TecleaOES(f->stxtCES[0], 1);
    TecleaOES(f->stxtCES[1], 1);
    TecleaOES(f->stxtCES[2], 1);
    EXPECT_EQ(f->slblCES[0]->text(), QStringLiteral("CONSUMO INTERNO"));
    EXPECT_EQ(f->slblCES[2]->text(), QStringLiteral("ALMACEN GENERAL"));
    EXPECT_TRUE(f->BtnBarra1->viCANCELAR());

    f->dtb->setFocus();
    emit f->dtb->GanoFoco();
    QTest::keyClick(f->dtb, Qt::Key_F3);
    auto& datos = f->Documento().datos;
    EXPECT_EQ(datos.Celda(0, oes::col::kProducto), QStringLiteral("A1"));
    EXPECT_EQ(datos.Col(), oes::col::kCantidad);
    // Leaving the product shows its existence per warehouse.
    EXPECT_TRUE(f->FgALMACEN->isVisible());
    // Still the full 10, as the exit has not been processed.
    EXPECT_EQ(f->FgALMACEN->item(2, 2)->text(), QStringLiteral("10"));
    QTest::keyClicks(f->dtb, QStringLiteral("4"));
    QTest::keyClick(f->dtb, Qt::Key_Return);
    // The cost was never typed: the line takes 2 from the stock, and 4 x 2 gives 8.00.
    EXPECT_EQ(datos.Celda(0, oes::col::kImporte), QStringLiteral("8.00"));
    EXPECT_EQ(f->lblRenglones->text(), QStringLiteral("1"));
    EXPECT_EQ(f->TOTAL->text(), QStringLiteral("8.00"));
    EXPECT_FALSE(f->FgALMACEN->isVisible());
    // Enter on the free line after it goes on to saving.
    EXPECT_EQ(datos.Fila(), 1);
    QTest::keyClick(f->dtb, Qt::Key_Return);
    EXPECT_EQ(f->Documento().estado.barra.btnDEFAULT(), int(ui::BotonBarra::Guardar));

    f->BtnBarra1->btnGUARDARClick();
    EXPECT_FALSE(f->MensajeALTA->isVisible());
    EXPECT_EQ(LineasOES(1), QStringList{"0|A1|4|2|8"});
    // Saving locks this field but leaves stxtCES[2] open; processing then locks that one too.
    EXPECT_FALSE(f->stxtCES[0]->isEnabled());
    EXPECT_TRUE(f->stxtCES[2]->isEnabled());

    emit f->btnPROCESAR->Click();
    EXPECT_TRUE(f->MensajeACTUALIZADA->isVisible());
    EXPECT_FALSE(f->stxtCES[2]->isEnabled());
    EXPECT_FALSE(f->dtb->isEnabled());
    EXPECT_FALSE(f->opcENTRADA->isEnabled());
    EXPECT_TRUE(f->stxtCES[6]->isEnabled());
    // 10 in stock less the 4 taken out leaves 6, worth 12 at a cost of 2.
    EXPECT_TRUE(Saldos(QStringLiteral("A1")).contains(QStringLiteral("999999|1|6|2|12|2")));
    // The list is not cleared during this test, so it covers the whole run.
    EXPECT_EQ(dialogos.Textos(), QStringList());

    if (const QByteArray carpeta = qgetenv("PROVEXA_CAPTURAS"); !carpeta.isEmpty())
        f->grab().save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/frmOtrasEntradasSalidas.png"));
    f->close();
    QCoreApplication::processEvents();
}

TEST_P(VentanaOES, SinAlmacenesSeCierra)
{
    Ejecuta(QStringLiteral("DELETE FROM INV_Almacen"));
    QPointer<oes::frmOtrasEntradasSalidas> f = new oes::frmOtrasEntradasSalidas;
    ASSERT_TRUE(f->Preparada());
    f->show();
    f->Form_Activate();
    QCoreApplication::processEvents();
    // Without a running event loop, processEvents does not carry out deleteLater, so pending
    // deletions are delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogos.Textos(), QStringList{oes::textos::kSinAlmacenes});
    // The form may have been destroyed or just hidden. QPointer turns null in the first case,
    // which makes the delete below a no-op.
    EXPECT_TRUE(f.isNull() || !f->isVisible());
    delete f.data();
}

PROVEXA_INSTANCIA_MOTORES(VentanaOES);

}  // namespace
