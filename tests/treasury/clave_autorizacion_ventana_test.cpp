// The authorisation-key dialog on screen: a refused key keeps it open with its message, Modify
// writes a new key to the company at once, and Accept answers through its check box.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "core/base_nucleo.h"
#include "core/claves_empresa.h"
#include "core/hash_clave.h"
#include "platform/controls/controles_basicos.h"
#include "treasury/forms/vd_frm_clave_autorizacion.h"

namespace provexa::pruebas {
namespace {

using namespace recibos;

class DialogoClaveRecibo : public PruebaNucleo {};

TEST_P(DialogoClaveRecibo, RechazaModificaYAcepta)
{
    ASSERT_TRUE(GuardaClaveEmpresa(*con, kNombreClaveRecibos, QStringLiteral("Llave-9"), accion_clave::kFijada, 1));
    VDFrmClavedeAutorizacion d(QStringLiteral("15"));
    d.reloj = [] { return QDateTime(QDate(2026, 3, 4), QTime(10, 7)); };
    d.show();
    EXPECT_EQ(d.lblFolio->text(), QStringLiteral("15"));
    // An ordinary user's one-time code is refused by both buttons.
    d.sTxtClave->setText(CodigoAutorizacion(QStringLiteral("15"), d.reloj()));
    QTest::mouseClick(d.btnAceptar, Qt::LeftButton);
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kClaveIncorrecta), 1);
    EXPECT_FALSE(d.CheckClaveValida->isChecked());
    EXPECT_TRUE(d.isVisible());
    QTest::mouseClick(d.btnMODIFICAR, Qt::LeftButton);
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kClaveIncorrectaModificar), 1);
    EXPECT_FALSE(d.txtClaveNueva->isVisible());
    // The kept key opens the new key, which is written as soon as it is confirmed.
    d.sTxtClave->setText(QStringLiteral("Llave-9"));
    QTest::mouseClick(d.btnMODIFICAR, Qt::LeftButton);
    ASSERT_TRUE(d.txtClaveNueva->isVisible());
    QTest::keyClicks(d.txtClaveNueva, QStringLiteral("Nueva-3"));
    QTest::keyClick(d.txtClaveNueva, Qt::Key_Return);
    EXPECT_FALSE(d.txtClaveNueva->isVisible());
    EXPECT_TRUE(VerificaClaveEmpresa(*con, kNombreClaveRecibos, QStringLiteral("Nueva-3")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_BitacoraClaves WHERE BCL_Clave = ? AND BCL_Accion = ? AND "
                                   "BCL_Usuario = ?"),
                    {kNombreClaveRecibos, accion_clave::kCambiada, qlonglong(gUsuarioID)})
                  .toInt(),
              1);
    // This opening still takes the key it read.
    QTest::mouseClick(d.btnAceptar, Qt::LeftButton);
    EXPECT_TRUE(d.CheckClaveValida->isChecked());
    EXPECT_FALSE(d.isVisible());
}

PROVEXA_INSTANCIA_MOTORES(DialogoClaveRecibo);

}  // namespace
}  // namespace provexa::pruebas
