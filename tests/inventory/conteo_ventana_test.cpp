// The count capture window: the first document of a company typed and saved through the
// window's fields, grid and toolbar, a stored line's count written at once, Delete on a line,
// and the window closing for a company without warehouses.

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "base_conteo.h"
#include "inventory/forms/cap_inv_fisico.h"
#include "inventory/forms/rejilla_conteo.h"
#include "inventory/physical/textos_conteo.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/forms/btn_barra.h"

using namespace provexa;
using namespace provexa::conteo;
using namespace provexa::pruebas;

namespace {

// Drives the real window through its fields, grid model, toolbar and keyboard, then checks both
// what the widgets show and what reached the tables. Questions are answered from the queue in
// dialogos, which must be filled before the action that asks. The main test follows one document
// from an empty company through its save, a line written at once, and a deletion that waits for
// the next save.
class VentanaConteo : public PruebaConteo {
protected:
    // The signal is emitted by hand once the value is in the field, so its handlers find the new
    // value there.
    static void Teclea(controles::sText* campo, const QVariant& valor)
    {
        campo->setText(valor);
        emit campo->Modificado();
    }
    // Takes rows counted from 1, while the model counts from 0. The code goes first because a
    // count cell does not open beside an empty code.
    static void Renglon(CapInvFisico& f, int fila, const QString& codigo, const QString& fisica)
    {
        auto* m = f.FG->Modelo();
        m->setData(m->index(fila - 1, kColClave), codigo);
        m->setData(m->index(fila - 1, kColFisica), fisica);
    }
};

TEST_P(VentanaConteo, PrimerDocumentoSeCapturaYSeGuarda)
{
    Kardex(QStringLiteral("A1"), 1, QDate(2026, 3, 1), 1, QStringLiteral("10"), QStringLiteral("4.5"));
    QPointer<CapInvFisico> f = new CapInvFisico;
    ASSERT_TRUE(f->Preparada());
    // The date is fixed before activation, so the result does not depend on the day of the run and
    // the movement of 1 March falls before it.
    f->Documento().hoy = QDate(2026, 3, 15);
    f->show();
    f->Form_Activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->rtxtbox1[0]->text(), QStringLiteral("1"));
    EXPECT_TRUE(f->MensajeALTA->isVisible());
    EXPECT_FALSE(f->MensajeBaja->isVisible());
    EXPECT_FALSE(f->BtnBarra1->Estado().Habilitado(ui::BotonBarra::Alta));
    EXPECT_TRUE(f->BtnBarra1->Estado().Habilitado(ui::BotonBarra::Cerrar));
    EXPECT_FALSE(f->btnIMPRIMIR->isEnabled());

    Teclea(f->rtxtbox1[2], 1);
    EXPECT_EQ(f->slblALM_Descripcion->text(), QStringLiteral("ALMACEN GENERAL"));
    // A valid warehouse completes the header, which puts the document in editing and brings Cancel
    // up.
    EXPECT_TRUE(f->BtnBarra1->viCANCELAR());
    Renglon(*f, 1, QStringLiteral("A1"), QStringLiteral("12"));
    Renglon(*f, 2, QStringLiteral("B2"), QStringLiteral("3"));
    auto* m = f->FG->Modelo();
    EXPECT_EQ(m->data(m->index(0, kColDescripcion)).toString(), QStringLiteral("A1"));
    EXPECT_EQ(m->data(m->index(0, kColTeorica)).toString(), QStringLiteral("10"));
    EXPECT_EQ(m->data(m->index(0, kColCosto)).toString(), QStringLiteral("4.5"));
    EXPECT_EQ(f->TotalReg->text(), QStringLiteral("2"));
    // Read-only columns do not open.
    EXPECT_FALSE(m->flags(m->index(0, kColTeorica)) & Qt::ItemIsEditable);

    f->BtnBarra1->btnGUARDARClick();
    EXPECT_EQ(Lineas(1), (QStringList{"1|A1|10|12|4.5", "2|B2|0|3|0"}));
    EXPECT_FALSE(f->MensajeALTA->isVisible());
    EXPECT_FALSE(f->BtnBarra1->viCANCELAR());
    EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
    // Once the document is stored its warehouse can no longer be changed.
    EXPECT_FALSE(f->rtxtbox1[2]->isEnabled());

    // A stored line's count is written at once and the window stays browsing.
    Renglon(*f, 3, QStringLiteral("C3"), QStringLiteral("1"));
    EXPECT_EQ(Lineas(1).size(), 3);
    EXPECT_FALSE(f->BtnBarra1->viCANCELAR());
    // Delete on a line asks, takes it out and enters editing.
    f->FG->setFocus();
    f->FG->PonCursor({2, kColClave});
    // Queued before the key press, since the question is asked while the key is being handled.
    dialogos.respuestas = {Respuesta::Si};
    QTest::keyClick(f->FG, Qt::Key_Delete);
    EXPECT_EQ(f->TotalReg->text(), QStringLiteral("2"));
    EXPECT_EQ(m->data(m->index(1, kColClave)).toString(), QStringLiteral("C3"));
    EXPECT_TRUE(f->BtnBarra1->viCANCELAR());

    // Saves a picture of the window only when the variable names a folder; the checks do not
    // depend on it.
    if (const QByteArray carpeta = qgetenv("PROVEXA_CAPTURAS"); !carpeta.isEmpty())
        f->grab().save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/CapInvFisico.png"));
    f->BtnBarra1->btnGUARDARClick();
    EXPECT_EQ(Lineas(1), (QStringList{"1|A1|10|12|4.5", "2|C3|0|1|0"}));
    f->close();
    QCoreApplication::processEvents();
}

TEST_P(VentanaConteo, SinAlmacenesSeCierra)
{
    Ejecuta(QStringLiteral("DELETE FROM INV_Almacen"));
    QPointer<CapInvFisico> f = new CapInvFisico;
    ASSERT_TRUE(f->Preparada());
    f->show();
    f->Form_Activate();
    QCoreApplication::processEvents();
    // processEvents does not deliver deferred deletions when called this way, so they are sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogos.Textos(), QStringList{conteo::textos::kSinAlmacenes});
    EXPECT_TRUE(f.isNull() || !f->isVisible());
    // The QPointer is null if the window has already been destroyed, and deleting null does
    // nothing; otherwise the window is released here.
    delete f.data();
}

PROVEXA_INSTANCIA_MOTORES(VentanaConteo);

}  // namespace
