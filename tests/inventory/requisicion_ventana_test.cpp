// The requisition window, headless: the variant each company opens, what the first activation
// shows, a plain user's processing button, a folio typed, and the window closed when a
// catalogue is missing.

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "catalogs/forms/vista_rejilla.h"
#include "core/consultas_empresa.h"
#include "core/forms/registro_formas.h"
#include "inventory/base_requisiciones.h"
#include "inventory/forms/formas_inventario.h"
#include "inventory/forms/frm_requisiciones.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;

// Opens the real requisition window through the form registry, works it with clicks and key
// presses, and reads the result from its controls and its controller. The tests store their rows,
// and where needed the company's name, before AbreRq, because the form picks its variant and loads
// the latest requisition as it opens. AbreRq then waits for the first activation, during which the
// window may close and destroy itself, so tests hold it in a QPointer. Windows are closed and
// their pending deletions carried out between passes and again in TearDown, so that none is left
// when the base fixture goes.
class VentanaRq : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        // GoogleTest returns only from the base SetUp on a skip or a fatal failure, so this one
        // has to stop by itself.
        if (IsSkipped() || HasFatalFailure()) return;
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'Municipio de Prueba')"));
        RegistraFormasInventario();
    }
    void TearDown() override
    {
        // Catches windows left open by a test that ended early or does not close its own.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmRequisiciones*>(w)) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PruebaRequisiciones::TearDown();
    }
    // Opens the window the company's menu opens, shown and active.
    FrmRequisiciones* AbreRq(bool usuarioComun = false)
    {
        ContextoApertura ctx;
        ctx.usuarioComun = usuarioComun;
        // Read from the database on each call, so a test that changes the company's name gets the
        // other variant from its next opening.
        const QString nombre = NombreForma(VariantePorEmpresa(NombreEmpresa(gConexion, gEmpClave)));
        QPointer<FrmRequisiciones> f = qobject_cast<FrmRequisiciones*>(
            AbreForma(nombre, usuarioComun ? QStringLiteral("SolMat4") : QStringLiteral("Inventario5"), ctx,
                      Presentacion::Propia));
        if (!f) return nullptr;
        f->resize(1200, 700);
        f->activateWindow();
        QApplication::setActiveWindow(f);
        // The window may close itself on its first activation.
        for (int i = 0; i < 200 && f && !f->isActiveWindow(); ++i) QTest::qWait(10);
        // Null if the window was destroyed during the wait; it is also returned when the two
        // seconds pass without activation.
        return f;
    }
    // Types a folio as a user would: the old text is selected so that the digits replace it
    // instead of joining it, and Return ends the entry so that the form looks the folio up.
    static void TecleaFolioRq(FrmRequisiciones* f, const char* folio)
    {
        controles::sText* t = f->stxtCES[6];
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, QString::fromLatin1(folio));
        QTest::keyClick(t, Qt::Key_Return);
    }
};

TEST_P(VentanaRq, CadaEmpresaAbreSuVariante)
{
    Requisicion(4, 1, QDate(2026, 11, 5), "", {{"A1", "3", "2.5", "7.5"}});
    struct Caso {
        const char* empresa;
        const char* forma;
        const char* rejilla;
        // Whether the variant has the stock grid FgALMACEN; in the other one the pointer stays
        // null.
        bool existencias;
    };
    // The third name is extended with a lower-case "de", so for that company the case of the
    // particle does not decide.
    const Caso casos[] = {
        {"Municipio de Prueba", "frmREQUISICIONES", "dtb", false},
        {"Municipio DE Quendara", "frmRequisicionesNueva", "FG", true},
        {"Ayuntamiento de Calvessa", "frmRequisicionesNueva", "FG", true},
    };
    for (const Caso& c : casos) {
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = '%1'").arg(QString::fromLatin1(c.empresa)));
        QPointer<FrmRequisiciones> f = AbreRq();
        ASSERT_TRUE(f) << c.empresa;
        EXPECT_EQ(f->objectName().toStdString(), c.forma);
        EXPECT_EQ(f->windowTitle().toStdString(), "REQUISICIONES de ALMACEN");
        EXPECT_EQ(f->Lineas->objectName().toStdString(), c.rejilla);
        EXPECT_EQ(f->FgALMACEN != nullptr, c.existencias);
        // The latest requisition, its line in the variant's first line row.
        EXPECT_EQ(f->stxtCES[6]->text().toStdString(), "4");
        EXPECT_EQ(f->slblCES[2]->text().toStdString(), "ALMACEN GENERAL");
        EXPECT_TRUE(f->opcSALIDA->isChecked());
        EXPECT_EQ(f->slabel1->text().toStdString(), "Tipo de Salida:");
        // The lines need not start at the same grid row in both variants, so the row is asked of
        // the controller.
        const int fila = f->Controlador().PrimeraFila();
        EXPECT_EQ(f->Controlador().Rejilla().Celda(fila, 0).toStdString(), "A1");
        EXPECT_EQ(f->lblRenglones->text().toStdString(), "1");
        // One line of 3 at 2.5, shown with two decimals.
        EXPECT_EQ(f->TOTAL->text().toStdString(), "7.50");
        EXPECT_FALSE(f->MensajeALTA->isVisible());
        EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
        // Enabled because the requisition is stored and not processed, and the user is not a plain
        // one.
        EXPECT_TRUE(f->btnPROCESAR->isEnabled());
        // The movement type and the date of a stored requisition stay.
        EXPECT_FALSE(f->stxtCES[0]->isEnabled());
        EXPECT_FALSE(f->stxtCES[7]->isEnabled());
        EXPECT_TRUE(f->stxtCES[1]->isEnabled());
        // Without the accounting link there is no major account.
        EXPECT_FALSE(f->txtCuentaMAYOR->isVisible());
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(VentanaRq, UsuarioComunSinProcesar)
{
    Requisicion(8, 1, QDate(2026, 11, 5), "", {{"A1", "1", "10", "10"}});
    Requisicion(9, 1, QDate(2026, 11, 6), "", {{"B2", "1", "10", "10"}});
    // The same steps run for both kinds of user; the only expectation that differs is the
    // processing button, which is compared with !comun.
    for (bool comun : {true, false}) {
        QPointer<FrmRequisiciones> f = AbreRq(comun);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->stxtCES[6]->text().toStdString(), "9");
        EXPECT_EQ(f->btnPROCESAR->isEnabled(), !comun);
        // Loading another requisition works out the button again, so it must stay off for the
        // plain user after the change of folio as well.
        TecleaFolioRq(f, "8");
        EXPECT_EQ(f->Controlador().enc.almacen.toStdString(), "1");
        EXPECT_EQ(f->Controlador().Rejilla().Celda(0, 0).toStdString(), "A1");
        EXPECT_EQ(f->btnPROCESAR->isEnabled(), !comun);
        // A folio that does not exist: a new requisition under it.
        TecleaFolioRq(f, "30");
        EXPECT_TRUE(f->MensajeALTA->isVisible());
        EXPECT_EQ(f->stxtCES[6]->text().toStdString(), "30");
        EXPECT_TRUE(f->Controlador().Rejilla().Celda(0, 0).isEmpty());
        // Off for the warehouse user too: this requisition is not stored yet, so there is nothing
        // to process.
        EXPECT_FALSE(f->btnPROCESAR->isEnabled());
        // Unlike in a stored requisition, the movement type can still be chosen.
        EXPECT_TRUE(f->stxtCES[0]->isEnabled());
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(VentanaRq, SinAlmacenesSeCierra)
{
    Ejecuta(QStringLiteral("DELETE FROM INV_Almacen"));
    QPointer<FrmRequisiciones> f = AbreRq();
    // Carries out a deletion the form asked for when it closed itself, which leaves f null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome counts as closed: the form destroyed, or still there but hidden.
    EXPECT_TRUE(!f || !f->isVisible());
    // Told once, not again for each attempt to load.
    EXPECT_EQ(dialogos.Cuenta(requisiciones::textos::kSinAlmacenes), 1);
}

TEST_P(VentanaRq, TablaVaciaNuevaConSoloCerrar)
{
    QPointer<FrmRequisiciones> f = AbreRq();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->MensajeALTA->isVisible());
    // With no requisitions stored, numbering starts at 1.
    EXPECT_EQ(f->stxtCES[6]->text().toStdString(), "1");
    // Opening on a new requisition already reserves its folio, and does so once.
    EXPECT_EQ(ReservasRequisicion(), 1);
    EXPECT_FALSE(f->btnIMPRIMIR->isEnabled());
    EXPECT_FALSE(f->btnPROCESAR->isEnabled());
    EXPECT_FALSE(f->BtnBarra1->Estado().Habilitado(ui::BotonBarra::Otro));
    EXPECT_TRUE(f->BtnBarra1->Estado().Habilitado(ui::BotonBarra::Cerrar));
    // Choosing "Entradas" empties the movement type and the folio and colours the option.
    f->opcENTRADA->click();
    EXPECT_EQ(f->slabel1->text().toStdString(), "Tipo de Entrada:");
    EXPECT_TRUE(f->stxtCES[0]->text().isEmpty());
    EXPECT_TRUE(f->stxtCES[6]->text().isEmpty());
    EXPECT_EQ(f->opcENTRADA->palette().color(QPalette::Window), QColor(255, 255, 0));
    // The option no longer chosen goes back to grey.
    EXPECT_EQ(f->opcSALIDA->palette().color(QPalette::Window), QColor(245, 245, 245));
}

TEST_P(VentanaRq, BusquedasDeLasClavesDelEncabezado)
{
    // A workshop that a user of warehouse 2 must not be offered; if the filter failed, its key 5
    // would appear in the second list.
    Ejecuta(QStringLiteral("INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion, TOD_Ubicacion) "
                           "VALUES (5, 'TALLER CENTRAL', 'TALLERES')"));
    // Set before the window opens, so that the form works for a user of warehouse 2 from the
    // start.
    gAlmacenUsuario = 2;
    QPointer<FrmRequisiciones> f = AbreRq();
    ASSERT_TRUE(f);
    // The movement types listed depend on this option; under "Salidas" the first search would not
    // show the entry types.
    f->opcENTRADA->click();
    struct Caso {
        // The index that stxtCES and slblCES share for the key and its description.
        int miembro;
        Qt::Key tecla;
        const char* encabezado;
        // The keys in the order the list shows them, so sorting is checked too: the entry types go
        // by name, which puts 2 before 1.
        QStringList listadas;
        const char* elegida;
        const char* descripcion;
    };
    const Caso casos[] = {
        // Only the entry types, by name.
        {0, Qt::Key_F2, "Catálogo de ENTRADAS", {QStringLiteral("2"), QStringLiteral("1")}, "2", "DONACION"},
        // No workshop for a user of warehouse 2.
        {1, Qt::Key_F3, "Catálogo de Tipos de ORIGENES/DESTINOS", {QStringLiteral("1"), QStringLiteral("2")}, "2",
         "TALLER"},
        {2, Qt::Key_F3, "Catálogo de Almacenes", {QStringLiteral("1"), QStringLiteral("2")}, "2", "NORTE"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.miembro);
        controles::sText* campo = f->stxtCES[size_t(caso.miembro)];
        ASSERT_TRUE(campo->isEnabled());
        campo->setFocus();
        int validados = 0;
        // The lambda refers to a local counter, so it is disconnected before the counter goes out
        // of scope.
        const auto v = QObject::connect(campo, &controles::sText::Validar, [&](const QVariant&, bool*) { ++validados; });
        QString encabezado;
        QStringList listadas;
        // Scheduled before the key is pressed, because the search dialog is modal and the key
        // press does not return until it closes. The timer fires inside the dialog's own event
        // loop and works it from there.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<ui::Localizar*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            // Copied out now, since the dialog is finished by the time the expectations run.
            encabezado = d->FldEnca;
            for (int fila = 0; fila < d->Fg->model()->rowCount(); ++fila) {
                const QString clave = d->TextoCelda(fila, 0).trimmed();
                // Rows with no key or with key 0 are not catalogue entries and are left out of the
                // comparison.
                if (clave.isEmpty() || clave == QLatin1String("0")) continue;
                listadas << clave;
                // Return takes the current row, so the wanted one is made current while the rows
                // are read.
                if (clave == QLatin1String(caso.elegida)) d->Fg->setCurrentIndex(d->Fg->model()->index(fila, 0));
            }
            QTest::keyClick(d->Fg, Qt::Key_Return);
        });
        QTest::keyClick(campo, caso.tecla);
        QObject::disconnect(v);
        EXPECT_EQ(encabezado.toStdString(), caso.encabezado);
        EXPECT_EQ(listadas, caso.listadas);
        EXPECT_EQ(campo->text().toStdString(), caso.elegida);
        // The chosen key is validated exactly once; a second validation would repeat the work that
        // hangs on it.
        EXPECT_EQ(validados, 1);
        EXPECT_EQ(f->slblCES[size_t(caso.miembro)]->text().toStdString(), caso.descripcion);
    }
    // The entry type chosen captures its cost.
    EXPECT_TRUE(f->Controlador().CapturaCosto);
    // Choosing from a list counts as an edit, just as typing does.
    EXPECT_TRUE(f->Controlador().estado.documentoModificado);
}

PROVEXA_INSTANCIA_MOTORES(VentanaRq);

}  // namespace
}  // namespace provexa::pruebas

// Long names beside the header keys, in a window narrowed as far as it goes: every key still
// shows all its digits (a major account 5100 never shows as 100).
TEST_P(VentanaRq, LosNombresLargosNoTapanLasClaves)
{
    // A long department name and holder's name, to press on the keys beside them.
    Ejecuta(QStringLiteral("UPDATE GEN_DirecDepa SET DYD_NombreDD = 'DIRECCION GENERAL DE OBRAS Y SERVICIOS', "
                           "DYD_TitularDD = 'ING. ROBERTO RUIZ DE LA FUENTE' WHERE DYD_ClaveDire = 12"));
    Requisicion(4, 1, QDate(2026, 11, 5), "", {{"A1", "3", "2.5", "7.5"}});
    QPointer<FrmRequisiciones> f = AbreRq();
    ASSERT_TRUE(f);
    // Confirms that the long name is really on screen; with an empty label the widths below would
    // prove nothing.
    ASSERT_TRUE(f->lblNomTitDire->text().startsWith(QStringLiteral("DIRECCION GENERAL"))) << f->lblNomTitDire->text().toStdString();
    for (int ancho : {1100, 600}) {
        SCOPED_TRACE(ancho);
        f->resize(ancho, 650);
        // The layout places the controls while events are processed; measured before that, they
        // would still have their old widths.
        QCoreApplication::processEvents();
        // The major account shares their column (it shows with the accounting link).
        for (controles::sText* clave : {f->txtClaveDire, f->txtClaveDepa}) {
            const int marco = clave->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, clave);
            // Room for four digits, the frame on both sides and 4 pixels to spare. With digits 7
            // pixels wide and a frame of 2, that is 28 + 4 + 4 = 36.
            EXPECT_GE(clave->width(), clave->fontMetrics().horizontalAdvance(QStringLiteral("9999")) + 2 * marco + 4)
                << clave->objectName().toStdString();
        }
    }
}
