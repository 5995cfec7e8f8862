// The reorder-history clean-up window: nothing without a warehouse, one warehouse's history
// cleared and another's kept, a failing clean-up told entry by entry; a picture at 1366x768 is
// written when PROVEXA_CAPTURAS names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTest>

#include "../budget/base_contable.h"
#include "admin/forms/formas_admin.h"
#include "admin/forms/frm_limpiar_historial_psr.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "requests/procedimientos_reorden.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Each of the two warehouses starts with one row in each of three history tables, so the untouched
// state reads "1:3 2:3".
class LimpiezaHistorialPSR : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // Stops here when the base fixture skipped or failed, since its return does not end this
        // function. TearDown still runs after a fatal failure.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosReorden();
        RegistraFormasAdministracion();
        // The warehouse catalogue as the program's catalogue list defines it.
        auto& ado = datos::AdoPrincipal();
        // The data object is shared beyond this fixture, so its catalogue list is emptied before
        // the one entry these tests need is added.
        ado.LimpiaCatalogos();
        ado.EstableceConexion(con);
        ASSERT_TRUE(ado.AgregaCatalogo(QStringLiteral("INV_Almacen|ALM_CLAVE,4|ALM_NOMBRE,50")));
        for (int almacen : {1, 2}) {
            Sql(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) VALUES (?, ?, 1, 1)"),
                {almacen, almacen == 1 ? QStringLiteral("CENTRAL") : QStringLiteral("NORTE")});
            // Both warehouses use the same number, 10, and the same product codes below. Only
            // ALM_Clave tells their rows apart, so a clean-up that ignored it would also lower the
            // other warehouse's count.
            Sql(QStringLiteral("INSERT INTO PSR_SolicitudGenerada (ALM_Clave, SMSC_Consecutivo) VALUES (?, 10)"), {almacen});
            Sql(QStringLiteral("INSERT INTO PSR_ProductoGenerado (ALM_Clave, SMSC_Consecutivo, PRD_Codigo) VALUES (?, 10, "
                               "'P1')"),
                {almacen});
            Sql(QStringLiteral("INSERT INTO PSR_ProductoDescartado (ALM_Clave, PRD_Codigo) VALUES (?, 'P2')"), {almacen});
        }
    }
    void TearDown() override
    {
        // Undoes the changes to the shared object before the base fixture tears down, so it keeps
        // neither the catalogue nor this test's connection.
        datos::AdoPrincipal().LimpiaCatalogos();
        datos::AdoPrincipal().EstableceConexion(nullptr);
        PruebaContable::TearDown();
    }
    // A failed ASSERT leaves only this helper. The failure is recorded, but the calling function
    // carries on with its next line.
    void Sql(const QString& sql, const QVariantList& v = {}) { ASSERT_TRUE(con->Ejecuta(sql, v)) << sql.toStdString(); }
    // The history rows left of each warehouse, "1:3 2:3".
    QString Historial()
    {
        QStringList r;
        for (int almacen : {1, 2}) {
            // Adds the three counts in one row, which is why the same key is bound three times.
            // After warehouse 1 is cleared, the result is "1:0 2:3".
            const auto rs = con->Ejecuta(
                QStringLiteral("SELECT (SELECT COUNT(*) FROM PSR_SolicitudGenerada WHERE ALM_Clave = ?) + (SELECT COUNT(*) "
                               "FROM PSR_ProductoGenerado WHERE ALM_Clave = ?) + (SELECT COUNT(*) FROM "
                               "PSR_ProductoDescartado WHERE ALM_Clave = ?)"),
                {almacen, almacen, almacen});
            // A failed query gives -1, so it cannot be mistaken for a warehouse with no history
            // left.
            r << QStringLiteral("%1:%2").arg(almacen).arg(rs ? rs->Campo(0).toInt() : -1);
        }
        return r.join(u' ');
    }
    frmLimpiarHistorialPSR* Abre()
    {
        auto* f = qobject_cast<frmLimpiarHistorialPSR*>(AbreForma(QStringLiteral("frmLimpiarHistorialPSR")));
        EXPECT_TRUE(f);
        return f;
    }
};

TEST_P(LimpiezaHistorialPSR, SinAlmacenNoHaceNadaYUnAlmacenSeLimpiaSolo)
{
    auto* f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Limpiar Historial"));
    // Empty, zero and blank keys all count as no warehouse: no message appears and no row goes.
    // The dialog list therefore stays empty, and the later check can expect "Listo" alone.
    for (const char* clave : {"", "0", " "}) {
        SCOPED_TRACE(clave);
        f->txtAlmacen->setText(QString::fromLatin1(clave));
        f->btnLimpiar->click();
        EXPECT_TRUE(dialogos.Textos().isEmpty());
        EXPECT_EQ(Historial(), QStringLiteral("1:3 2:3"));
    }

    // Typed and left as a user does: the warehouse's name shows beside its key.
    f->txtAlmacen->setText(QString());
    // Sends real key events, unlike setText. The field is emptied just before because the loop
    // left a space in it.
    QTest::keyClicks(f->txtAlmacen, QStringLiteral("1"));
    // Called directly in place of moving the focus away. The name label is checked only after
    // this.
    EXPECT_TRUE(f->txtAlmacen->AceptaCambio());
    EXPECT_EQ(f->lblAlmacen->text().trimmed(), QStringLiteral("CENTRAL"));
    f->btnLimpiar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Listo")});
    ASSERT_FALSE(dialogos.mostrados.empty());
    EXPECT_EQ(dialogos.mostrados.front().titulo, QStringLiteral("Limpiar Historial"));
    EXPECT_EQ(Historial(), QStringLiteral("1:0 2:3"));

    QMainWindow ventana;
    auto* area = new QMdiArea(&ventana);
    ventana.setCentralWidget(area);
    ventana.resize(1366, 728);
    ventana.show();
    // The sub-window takes the form as its child, so destroying ventana at the end of the test
    // also destroys the form.
    QMdiSubWindow* sub = area->addSubWindow(f);
    // Takes the larger of the hint and the form plus 8 by 30 pixels. A 400x200 form with a smaller
    // hint gives 408x230.
    sub->resize(sub->sizeHint().expandedTo(f->size() + QSize(8, 30)));
    sub->move((area->width() - sub->width()) / 2, (area->height() - sub->height()) / 2);
    sub->show();
    QApplication::processEvents();
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
        // save returns false when the file cannot be written, so a folder that does not exist
        // fails the test.
        EXPECT_TRUE(ventana.grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") +
                                        QStringLiteral("/frmLimpiarHistorialPSR.png")));
    }
    EXPECT_LE(sub->width(), 1366);
}

TEST_P(LimpiezaHistorialPSR, UnaLimpiezaQueFallaMuestraSoloSusErrores)
{
    // Removing one of the three history tables makes the clean-up fail on a real database error.
    Sql(QStringLiteral("DROP TABLE PSR_ProductoDescartado"));
    auto* f = Abre();
    ASSERT_TRUE(f);
    f->txtAlmacen->setText(QStringLiteral("2"));
    f->btnLimpiar->click();
    // Without this, an empty list would skip the loop and the test would pass with nothing
    // checked.
    ASSERT_FALSE(dialogos.mostrados.empty());
    // Every dialog must be an error, so a closing "Listo" among them would fail the prefix check.
    for (const auto& m : dialogos.mostrados) {
        EXPECT_TRUE(m.texto.startsWith(QStringLiteral("Error número: "))) << m.texto.toStdString();
        EXPECT_EQ(m.titulo, QStringLiteral("ERROR"));
        EXPECT_EQ(m.icono, Icono::Critico);
    }
    f->close();
}

}  // namespace

// Supplies the parameters for the TEST_P cases above, which would not run without it.
PROVEXA_INSTANCIA_MOTORES(LimpiezaHistorialPSR);
