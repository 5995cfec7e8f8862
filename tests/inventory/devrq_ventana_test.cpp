// The requisition returns window offscreen: a return of a processed requisition typed through
// its fields and grid (F3, quantity, Enter), saved and processed, shown locked.

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "base_devrq.h"
#include "catalogs/forms/vista_rejilla.h"
#include "inventory/forms/frm_devrequisiciones.h"
#include "inventory/texto_pdf.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/printing/sesion_impresion.h"
#include "support/dialogos_guion.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Parameterised fixture for the real form: what it types goes through the widgets' signals, and
// the results are read back from the document behind the form and from the stored rows.
class VentanaDevRq : public PruebaDevRq {
protected:
    // Plays the field's order of signals: Validar may set cancelar, and only an accepted value is
    // put in the field and announced with Modificado. A refused value leaves the text as it was;
    // the assertion then ends this helper only, and the calling test goes on.
    static void TecleaDevRq(controles::sText* campo, const QVariant& valor)
    {
        bool cancelar = false;
        emit campo->Validar(valor, &cancelar);
        ASSERT_FALSE(cancelar) << campo->objectName().toStdString();
        campo->setText(valor);
        emit campo->Modificado();
    }
};

TEST_P(VentanaDevRq, DevolucionCapturadaGuardadaYProcesada)
{
    RequisicionDevRq();
    QPointer<devrq::frmDEVREQUISICIONES> f = new devrq::frmDEVREQUISICIONES;
    ASSERT_TRUE(f->Preparada());
    // Date and product lookup are replaced before the form is activated, so the run depends on
    // neither the clock nor a user's choice. The lookup answers B2 only when asked with numerico
    // true, so F3 below also checks that flag.
    f->Documento().hoy = kHoyDevRq;
    f->Documento().buscaProducto = [](bool numerico, const QString&) -> std::optional<QString> {
        return numerico ? std::optional<QString>(QStringLiteral("B2")) : std::nullopt;
    };
    f->show();
    f->Form_Activate();
    QCoreApplication::processEvents();
    // No return yet: a new one, only Close.
    EXPECT_TRUE(f->MensajeALTA->isVisible());
    EXPECT_EQ(f->NewSkin1->Caption(), QStringLiteral("DEVOLUCIÓN de REQUISICIONES al ALMACEN"));

    f->BtnBarra1->btnALTAClick();
    TecleaDevRq(f->stxtCES[0], 1);
    // The requisition brings its own data: destination, warehouse, address and department are
    // filled from it, and the warehouse field is then closed to typing.
    TecleaDevRq(f->txtFolREQUISICION, 5);
    EXPECT_EQ(f->slblCES[1]->text(), QStringLiteral("NOSOTROS MISMOS"));
    EXPECT_EQ(f->slblCES[2]->text(), QStringLiteral("ALMACEN GENERAL"));
    EXPECT_EQ(f->txtClaveDire->text(), QStringLiteral("12"));
    EXPECT_EQ(f->lblNomTitDepa->text(), QStringLiteral("ALUMBRADO"));
    EXPECT_FALSE(f->stxtCES[1]->isEnabled());

    f->dtb->setFocus();
    // Emitted by hand, since an offscreen window may not receive real focus.
    emit f->dtb->GanoFoco();
    QTest::keyClick(f->dtb, Qt::Key_F3);
    auto& datos = f->Documento().datos;
    const int cantidad = f->Documento().diseno.colCantidad;
    EXPECT_EQ(datos.Celda(0, devrq::col::kProducto), QStringLiteral("B2"));
    // Nothing of this requisition has been returned yet, so the full 5 of B2 is offered.
    EXPECT_EQ(datos.Celda(0, cantidad), QStringLiteral("5"));
    EXPECT_EQ(datos.Col(), cantidad);
    // Removes the offered 5, so that the typed 2 stands alone.
    QTest::keyClick(f->dtb, Qt::Key_Backspace);
    QTest::keyClicks(f->dtb, QStringLiteral("x2"));  // the letter is discarded
    QTest::keyClick(f->dtb, Qt::Key_Return);
    // The movement type captures the cost: the cursor stops on it.
    EXPECT_EQ(datos.Col(), f->Documento().diseno.colCosto);
    // Enter leaves the offered cost of 3 unchanged: 2 × 3 gives 6.00 for the line and the total,
    // and the cursor goes down to row 1.
    QTest::keyClick(f->dtb, Qt::Key_Return);
    EXPECT_EQ(datos.Celda(0, cantidad), QStringLiteral("2"));
    EXPECT_EQ(datos.Celda(0, f->Documento().diseno.colImporte), QStringLiteral("6.00"));
    EXPECT_EQ(f->TOTAL->text(), QStringLiteral("6.00"));
    EXPECT_EQ(datos.Fila(), 1);
    // Enter on the empty row ends the capture and makes Guardar the default button.
    QTest::keyClick(f->dtb, Qt::Key_Return);
    EXPECT_EQ(f->Documento().estado.barra.btnDEFAULT(), int(ui::BotonBarra::Guardar));

    f->BtnBarra1->btnGUARDARClick();
    EXPECT_FALSE(f->MensajeALTA->isVisible());
    EXPECT_EQ(LineasGuardadasDevRq(1), QStringList{"0|B2|2|3|6|0|0|0|SC|SC|1"});
    emit f->btnPROCESAR->Click();
    EXPECT_TRUE(f->MensajeACTUALIZADA->isVisible());
    EXPECT_FALSE(f->dtb->isEnabled());
    EXPECT_FALSE(f->stxtCES[0]->isEnabled());
    // The requisition field stays open although the grid and destination are locked.
    EXPECT_TRUE(f->txtFolREQUISICION->isEnabled());
    EXPECT_EQ(CuerposDevRq(), QStringList{"1|5|1|1|A"});
    EXPECT_EQ(Kardex(QStringLiteral("B2")), QStringList{"1|1|2|2|6|3|2"});
    // This test never clears the list, so capture, save and processing all passed without a
    // message.
    EXPECT_EQ(dialogos.Textos(), QStringList());

    // Impimir prints the return as the window holds it.
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QStringLiteral("devrq.pdf"));
    gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    {
        // The answer must be queued before the click, because printing asks for a text while the
        // click is handled.
        DialogosGuionados elaboro;
        elaboro.textos.push_back(QStringLiteral("PEDRO"));
        emit f->btnIMPRIMIR->Click();
    }
    // The printer is global: left as it was, later printing would go to a file in a folder deleted
    // with this test.
    gImpresora.EstableceDestino(nullptr);
    const QString impreso = LineasDePdf(pdf).join(QLatin1Char('\n'));
    for (const QString& texto : {QStringLiteral("DEVOLUCION DE REQUISICION DE ALMACEN No. 1 - "),
                                 QStringLiteral("D e s t i n o : NOSOTROS MISMOS"), QStringLiteral("ALMACEN GENERAL"),
                                 QStringLiteral("B2 "), QStringLiteral("6.00"), QStringLiteral("ACTUALIZADO")})
        EXPECT_TRUE(impreso.contains(texto)) << texto.toStdString() << "\n" << impreso.toStdString();

    // Saves a picture only when the variable names a folder; this carpeta hides the temporary one
    // above.
    if (const QByteArray carpeta = qgetenv("PROVEXA_CAPTURAS"); !carpeta.isEmpty())
        f->grab().save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/frmDEVREQUISICIONES.png"));
    f->close();
    QCoreApplication::processEvents();
}

// A TEST_P body runs only through an instantiation.
PROVEXA_INSTANCIA_MOTORES(VentanaDevRq);

}  // namespace
