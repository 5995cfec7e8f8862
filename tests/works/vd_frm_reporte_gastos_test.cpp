// The expenses workbook window: one box per level of each mask, the cost-centre boxes off when
// the budget is held by account, the level boxes' padding, names and messages, an account typed
// deeper than it goes, a build that stores its data and writes the workbook, an amount too large
// for its column, and the window on a 1366x768 screen (a picture of it is written when
// PROVEXA_CAPTURAS names a folder).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "base_obras.h"
#include "celdas_obras.h"
#include "budget/procedimientos_presupuesto.h"
#include "core/forms/registro_formas.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "platform/programa/carpeta.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "works/filtro_cuenta_ccosto.h"
#include "works/forms/formas_obras.h"
#include "works/forms/vd_frm_reporte_gastos.h"
#include "works/reporte_gastos.h"

using namespace provexa;
using namespace provexa::obras;
using namespace provexa::pruebas;

namespace {

class VentanaReporteGastos : public PruebaObras {
protected:
    void SetUp() override
    {
        PruebaObras::SetUp();
        if (IsSkipped()) return;
        RegistraProcedimientosPresupuesto();
        RegistraFormasObras();
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        ASSERT_TRUE(carpeta_.isValid());
    }
    void TearDown() override
    {
        delete ventana.data();
        PruebaObras::TearDown();
    }
    VDfrmReporteGastos* Abre()
    {
        auto* f = new VDfrmReporteGastos;
        f->carpeta = carpeta_.path();
        f->abreLibro = false;
        f->show();
        QApplication::setActiveWindow(f);
        QCoreApplication::processEvents();
        ventana = f;
        return f;
    }
    static void Escribe(controles::sText* t, const QString& texto) { EscribeCajaObras(t, texto); }

    QPointer<VDfrmReporteGastos> ventana;
    QTemporaryDir carpeta_;
};

TEST_P(VentanaReporteGastos, LasCajasDeCadaNivel)
{
    ASSERT_TRUE(FormaRegistrada(QStringLiteral("VDfrmReporteGastos")));
    Parametros().EMP_PttosValidarSoloCuenta = true;
    auto* f = Abre();
    ASSERT_EQ(f->txtCuenta.size(), 3);
    ASSERT_EQ(f->txtCCosto.size(), 3);
    EXPECT_EQ(f->txtCuenta[2]->maxLength(), 3);
    for (auto* t : f->txtCCosto) EXPECT_FALSE(t->isEnabled());
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(f->txtFechaIni->Text().toDate(), QDate(hoy.year(), hoy.month(), 1));
    EXPECT_EQ(f->txtFechaImp->Text().toDate(), hoy);

    // Only digits reach a box; a level is padded to its width and named.
    Escribe(f->txtCuenta[0], QStringLiteral("5101"));
    Escribe(f->txtCuenta[1], QStringLiteral("a1,"));
    EXPECT_EQ(f->txtCuenta[1]->TextoSinFormato(), QStringLiteral("01"));
    EXPECT_EQ(f->lblCuenta->text(), QStringLiteral("MATERIALES DE OFICINA"));
    EXPECT_TRUE(dialogos.Textos().isEmpty()) << dialogos.Textos().join(u'|').toStdString();

    // An account of two levels: the third box is emptied and the focus goes back one box.
    Escribe(f->txtCuenta[0], QStringLiteral("2101"));
    Escribe(f->txtCuenta[1], QStringLiteral("1"));
    EXPECT_EQ(f->lblCuenta->text(), QStringLiteral("PROVEEDORES LOCALES"));
    Escribe(f->txtCuenta[2], QStringLiteral("5"));
    EXPECT_TRUE(f->txtCuenta[2]->TextoSinFormato().isEmpty());
    EXPECT_TRUE(f->txtCuenta[1]->hasFocus());

    // An account missing from the catalogue.
    Escribe(f->txtCuenta[0], QStringLiteral("9999"));
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_filtro_obras::kCuentaNoExiste});
    EXPECT_TRUE(f->txtCuenta[0]->hasFocus());
}

TEST_P(VentanaReporteGastos, ElCentroDeCostoSeNombraPorTodosSusNiveles)
{
    auto* f = Abre();
    for (auto* t : f->txtCCosto) EXPECT_TRUE(t->isEnabled());
    Escribe(f->txtCCosto[0], QStringLiteral("1"));
    EXPECT_EQ(f->txtCCosto[0]->TextoSinFormato(), QStringLiteral("01"));
    EXPECT_EQ(f->lblCCosto->text(), QStringLiteral("PRESIDENCIA"));
    Escribe(f->txtCCosto[1], QStringLiteral("2"));
    EXPECT_EQ(f->lblCCosto->text(), QStringLiteral("TESORERIA"));
    Escribe(f->txtCCosto[1], QStringLiteral("7"));
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_reporte_gastos::kCCostoNoExiste});
    EXPECT_TRUE(f->lblCCosto->text().isEmpty());
    EXPECT_TRUE(f->txtCCosto[0]->hasFocus());
}

TEST_P(VentanaReporteGastos, ImprimirGuardaLosDatosYElLibro)
{
    Parametros().EMP_PttosValidarSoloCuenta = true;
    {
        // The workbook goes to the program folder, whatever folder the program was started from.
        VDfrmReporteGastos nueva;
        EXPECT_TRUE(QDir::isAbsolutePath(nueva.carpeta)) << nueva.carpeta.toStdString();
        EXPECT_EQ(nueva.carpeta, CarpetaPrograma());
    }
    auto* f = Abre();
    Escribe(f->txtCuenta[0], QStringLiteral("5101"));
    f->txtFechaIni->clear();
    f->TxtAcuerdo->setText(QStringLiteral("ACUERDO 'A'"));
    // Too large for its column: refused where it is typed, and by the button.
    Escribe(f->txtMinistrado, QStringLiteral("123456789012345"));
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_reporte_gastos::kMinistradoExcede});
    f->btnIMPRIMIR->click();
    EXPECT_TRUE(f->ultimoArchivo.isEmpty());
    EXPECT_EQ(CuentaFilasObra(QStringLiteral("COM_VDDatosRepGastos")), 0);

    dialogos.Limpia();
    Escribe(f->txtMinistrado, QStringLiteral("2500.75"));
    f->btnIMPRIMIR->click();
    EXPECT_TRUE(dialogos.Textos().isEmpty()) << dialogos.Textos().join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(f->ultimoArchivo));
    EXPECT_TRUE(QFileInfo(f->ultimoArchivo).fileName().startsWith(QStringLiteral("REP DE GASTOS 5101 -  (")));
    // The status line names the workbook and its folder.
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1),
              QStringLiteral("Libro %1 guardado en la carpeta %2.")
                  .arg(QFileInfo(f->ultimoArchivo).fileName(), QDir::toNativeSeparators(QDir(carpeta_.path()).absolutePath())));
    EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
    EXPECT_EQ(f->txtFechaIni->Text().toDate(), QDate(1900, 1, 1));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Acuerdo FROM COM_VDDatosRepGastos WHERE Cuenta = '5101'")).toString(),
              QStringLiteral("ACUERDO 'A'"));
    EXPECT_EQ(LeeMoneda(Valor(QStringLiteral("SELECT Ministrado FROM COM_VDDatosRepGastos"))),
              TextoAMoneda(QStringLiteral("2500.75")));
}

TEST_P(VentanaReporteGastos, EnUnaPantallaDe1366x768)
{
    if (EsPostgres()) GTEST_SKIP() << "la ventana no depende del motor";
    QMainWindow principal;
    auto* area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    principal.resize(1366, 728);
    principal.show();
    auto* f = new VDfrmReporteGastos;
    QMdiSubWindow* sub = area->addSubWindow(f);
    sub->resize(sub->sizeHint().expandedTo(QSize(700, 0)));
    sub->move((area->width() - sub->width()) / 2, (area->height() - sub->height()) / 2);
    sub->show();
    Escribe(f->txtCuenta[0], QStringLiteral("5101"));
    Escribe(f->txtCuenta[1], QStringLiteral("01"));
    Escribe(f->txtCCosto[0], QStringLiteral("01"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(area->rect().contains(sub->geometry())) << sub->width() << "x" << sub->height();
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
        EXPECT_TRUE(principal.grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") +
                                          QStringLiteral("/VDfrmReporteGastos.png")));
    }
}

PROVEXA_INSTANCIA_MOTORES(VentanaReporteGastos);

}  // namespace
