// The prior-year windows: the configuration (defaults, the checks of the save, the keys of the
// database field, Conectar) and the supplier-account map (the grid, its levels, the check on
// moving down and at save); pictures of both at 1366x768 are written when PROVEXA_CAPTURAS names
// a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include "accounting/anio_anterior.h"
#include "accounting/anio_anterior_cuentas.h"
#include "accounting/forms/formas_contabilidad.h"
#include "accounting/forms/frm_adefas_configuracion.h"
#include "accounting/forms/frm_adefas_cuentas.h"
#include "anio_anterior_base.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "pantalla_polizas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Exercises the two prior-year windows and the grid model behind the account map, on the test
// database prepared by the base fixture. Values go in through the widgets, the model or the forms'
// own methods, and results are read back from labels, collected messages and stored rows. The
// account window needs a stored configuration before it opens, so one test leaves it out to see
// the window close and another saves it first. Windows may delete themselves on closing, which is
// why the tests follow them with guarded pointers.
class FormasADEFAS : public PruebaAnioAnterior {
protected:
    void SetUp() override
    {
        PruebaAnioAnterior::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so a fatal failure has
        // to be checked here as well as a skip.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraFormasContabilidad();
        CargaAnchosDePrueba();
    }
    int FilasConfiguracionForma()
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM CXP_ADEFASConfiguracion"));
        // A failed query gives -1, which cannot pass for the 0 rows the tests expect.
        return rs ? rs->Campo(0).toInt() : -1;
    }
    // Shows the form in a 1366x768 main window, which owns and destroys it.
    void Captura(QWidget* forma, const char* archivo)
    {
        // Local on purpose: the form dies with it on return, so callers pass a form made with new
        // and do not touch it afterwards.
        QMainWindow ventana;
        MuestraPolizaEn1366x768(ventana, forma);
        QApplication::processEvents();
        if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
            EXPECT_TRUE(ventana.grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QLatin1Char('/') +
                                            QString::fromLatin1(archivo)));
        }
        // Once embedded, window() is the main window, so this fails if the form's contents force
        // it wider than the screen.
        EXPECT_LE(forma->window()->width(), 1366);
    }
};

TEST_P(FormasADEFAS, ConfiguracionValidaGuardaYSeCierra)
{
    // Set before the form opens, since the opening takes its default server name from here.
    gNombreComputadora = QStringLiteral("CAJA01");
    ASSERT_TRUE(FormaRegistrada(QStringLiteral("frmADEFAS_Configuracion")));
    QPointer<QWidget> w = AbreForma(QStringLiteral("frmADEFAS_Configuracion"));
    auto* f = qobject_cast<frmADEFAS_Configuracion*>(w.data());
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Configuración de ADEFAS"));
    EXPECT_EQ(f->txtServidor->TextoSinFormato(), QStringLiteral("CAJA01"));
    EXPECT_EQ(f->txtUsuarioServidor->TextoSinFormato(), QStringLiteral("SA"));
    EXPECT_EQ(f->txtPasswordServidor->echoMode(), QLineEdit::Password);

    // Digits are not typed in the database name; letters and "_" are.
    f->txtBaseDatosServidor->lineEdit()->setFocus();
    // The keys go to the combo box's inner editor. From "an1o_2x" the 1 and the 2 are dropped,
    // which leaves "ano_x".
    QTest::keyClicks(f->txtBaseDatosServidor->lineEdit(), QStringLiteral("an1o_2x"));
    EXPECT_EQ(f->txtBaseDatosServidor->currentText(), QStringLiteral("ano_x"));

    // 1999 is refused with the message for a missing year and no row is stored, while 2025 is
    // accepted further down.
    f->txtAnio->setText(QStringLiteral("1999"));
    EXPECT_FALSE(f->Guardar());
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("Debe indicar el año.")), 1);
    EXPECT_EQ(FilasConfiguracionForma(), 0);

    // Conectar lists the databases of the server (or folder) typed and stores nothing.
    const ConfiguracionAnioAnterior c = ConfiguracionDePrueba();
    f->txtServidor->setText(c.servidor);
    f->txtUsuarioServidor->setText(c.usuario);
    f->txtPasswordServidor->setText(c.contrasena);
    f->Conectar();
    EXPECT_GE(f->txtBaseDatosServidor->findText(c.baseDatos), 0) << dialogos.Textos().join(u'\n').toStdString();
    // Filling the list must not replace the name already typed.
    EXPECT_EQ(f->txtBaseDatosServidor->currentText(), QStringLiteral("ano_x"));
    EXPECT_EQ(FilasConfiguracionForma(), 0);

    dialogos.Limpia();
    f->txtAnio->setText(QStringLiteral("2025"));
    // Set directly, not typed, because the key filter would drop any digits in the test database's
    // name.
    f->txtBaseDatosServidor->setEditText(c.baseDatos);
    EXPECT_TRUE(f->Guardar());
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("Datos guardado con éxito.")), 1);
    // Lets the close requested by the save take effect; from here on f may be dangling and only w
    // is consulted.
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull() || FormaCerrada(w));
    std::optional<ConfiguracionAnioAnterior> fila;
    ASSERT_TRUE(LeeConfiguracionAnioAnterior(*con, fila));
    // The read succeeds even when no row is stored, so the optional has to be checked before it is
    // used.
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->anio, 2025);
    EXPECT_EQ(fila->baseDatos, c.baseDatos);
    EXPECT_EQ(fila->contrasena, c.contrasena);
    // The stored row opens the previous year's database.
    EXPECT_TRUE(AbreConexionADEFAS(*fila));
    // The connection is global, so it is closed here to keep it from reaching later tests.
    CierraConexionADEFAS();

    // A second form, not even shown yet, already carries the stored row, so the loading happens in
    // its construction.
    auto* otra = new frmADEFAS_Configuracion;
    EXPECT_EQ(otra->txtAnio->TextoSinFormato(), QStringLiteral("2025"));
    EXPECT_EQ(otra->txtBaseDatosServidor->currentText(), c.baseDatos);
    // Captura takes the form over and destroys it, so there is no delete here.
    Captura(otra, "frmADEFAS_Configuracion.png");
}

TEST_P(FormasADEFAS, CuentasSinConfiguracionSeCierraConSuMensaje)
{
    // With no configuration stored, the window must give its message and then close by itself.
    auto* f = new frmADEFAS_Cuentas;
    QPointer<QWidget> w = f;
    f->show();
    QApplication::setActiveWindow(f);
    QApplication::processEvents();
    EXPECT_GE(dialogos.Cuenta(kSinConfiguracionADEFAS), 1) << dialogos.Textos().join(u'\n').toStdString();
    // A second round of events lets the close finish after the message; a window that is deleted
    // or merely closed is accepted.
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull() || FormaCerrada(w));
}

TEST_P(FormasADEFAS, LosNivelesSeRellenanOLimpianAlSalir)
{
    CargaAnchosDePrueba();
    // Widths 4, 2 and 3 split "2111 01 001" into columns 0 to 2 for the supplier, and columns 3 to
    // 5 hold the same levels of the ADEFAS account.
    ModeloCuentasADEFAS m({4, 2, 3});
    m.Carga({{QStringLiteral("2111 01 001"), QString()}});
    // One account was loaded, yet the grid is padded with blank rows up to its minimum.
    EXPECT_EQ(m.rowCount(), ModeloCuentasADEFAS::kFilasMinimas);
    EXPECT_EQ(m.Texto(0, 1), QStringLiteral("01"));
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Niv 1"));
    EXPECT_EQ(m.headerData(4, Qt::Horizontal).toString(), QStringLiteral("N2"));
    EXPECT_EQ(m.headerData(4, Qt::Horizontal, ModeloCuentasADEFAS::kRolGrupo).toString(), QStringLiteral("ADEFAS"));
    // Supplier levels are read-only; ADEFAS levels can be edited.
    EXPECT_FALSE(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(0, 5)) & Qt::ItemIsEditable);
    struct Caso {
        int columna;
        const char* escrito;
        const char* queda;
    };
    // Lower levels are padded with zeros to their width: "7" in three places gives "007" and "3"
    // in two gives "03". Zero, negative or non-numeric text empties the cell, and the first level
    // stays as typed, so "51" is not filled to four.
    const Caso casos[] = {{5, "7", "007"}, {4, "3", "03"}, {5, "0", ""}, {5, "-1", ""}, {5, "x", ""}, {3, "51", "51"}};
    for (const Caso& c : casos) {
        // PonTexto stores the raw text; the padding or clearing comes only with AjustaNivel, so
        // the two go in this order.
        m.PonTexto(0, c.columna, QString::fromLatin1(c.escrito));
        m.AjustaNivel(0, c.columna);
        EXPECT_EQ(m.Texto(0, c.columna), QString::fromLatin1(c.queda)) << c.escrito;
    }
    // Enter copies the cell above into an empty level other than the first.
    m.PonTexto(0, 4, QStringLiteral("01"));
    EXPECT_TRUE(m.CopiaDeArriba(1, 4));
    EXPECT_EQ(m.Texto(1, 4), QStringLiteral("01"));
    // Refused because column 3 is the first ADEFAS level; the next call is refused because row 0
    // has nothing above it.
    EXPECT_FALSE(m.CopiaDeArriba(1, 3));
    EXPECT_FALSE(m.CopiaDeArriba(0, 4));
    // The cursor's colours: the row blue, an ADEFAS cell cyan, a supplier cell red.
    m.PonCursor(0, 4);
    EXPECT_EQ(m.data(m.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(m.data(m.index(0, 4), Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 255));
    // Moving the cursor to a supplier cell recolours it; row 1, away from the cursor, stays white.
    m.PonCursor(0, 1);
    EXPECT_EQ(m.data(m.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(m.data(m.index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
}

TEST_P(FormasADEFAS, CuentasSeCapturanPorNivelYSeGuardanLasDeUltimoNivel)
{
    Proveedor(1, QStringLiteral("ACME"), QStringLiteral("2101 01"));
    Proveedor(2, QStringLiteral("SIN CUENTA"), QString());
    Orden(10, 1, "100");
    Orden(11, 2, "100");
    // Without this the window would close with its message, as in
    // CuentasSinConfiguracionSeCierraConSuMensaje.
    GuardaConfiguracionDePrueba();
    // An empty supplier account whose mapping must survive the save.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ADEFASCuentas (AC_CuentaProv, AC_CuentaADEFAS) "
                                            "VALUES ('', '5101 01 002')")));
    ASSERT_TRUE(FormaRegistrada(QStringLiteral("frmADEFAS_Cuentas")));
    QPointer<QWidget> w = AbreForma(QStringLiteral("frmADEFAS_Cuentas"));
    auto* f = qobject_cast<frmADEFAS_Cuentas*>(w.data());
    ASSERT_TRUE(f);
    f->show();
    QApplication::processEvents();
    ModeloCuentasADEFAS* m = f->Modelo();
    // Three supplier levels and three ADEFAS levels. It is fatal because the checks below read
    // cells by column.
    ASSERT_EQ(m->columnCount(), 6) << dialogos.Textos().join(u'\n').toStdString();
    // One row for each supplier account in the orders, the empty one first: row 0 already shows
    // its stored mapping and row 1 is still to be filled in.
    ASSERT_EQ(m->FilasConDatos(), 2);
    EXPECT_EQ(m->Texto(1, 0), QStringLiteral("2101"));
    EXPECT_EQ(m->Texto(1, 1), QStringLiteral("01"));
    EXPECT_EQ(m->Texto(0, 5), QStringLiteral("002"));
    EXPECT_EQ(f->fgCuentas->currentIndex().column(), 3);

    // A group account refused when moving down, and at save.
    f->MueveA(1, 3);
    m->PonTexto(1, 3, QStringLiteral("5101"));
    f->MueveA(1, 4);
    m->PonTexto(1, 4, QStringLiteral("1"));
    f->MueveA(1, 5);
    EXPECT_EQ(m->Texto(1, 4), QStringLiteral("01"));
    EXPECT_EQ(f->lblCuentaA->text(), QStringLiteral("MATERIALES DE OFICINA"));
    dialogos.Limpia();
    // Leaving the row is what triggers the account check. 5101 01 lacks its third level, so the
    // cursor is sent back to the first ADEFAS column of row 1.
    f->MueveA(2, 5);
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("Cuenta incompleta o no existe. Verifique...")), 1);
    EXPECT_EQ(f->fgCuentas->currentIndex().row(), 1);
    EXPECT_EQ(f->fgCuentas->currentIndex().column(), 3);
    dialogos.Limpia();
    // The save repeats the check, so an incomplete account cannot be stored by never leaving its
    // row.
    EXPECT_FALSE(f->Guardar());
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("Cuenta incompleta o no existe. Verifique...")), 1);
    std::vector<CuentaADEFAS> filas;
    ASSERT_TRUE(LeeCuentasADEFAS(*con, filas));
    EXPECT_EQ(filas[1].cuentaADEFAS, QString());

    // Completed to a posting account, it is stored; the empty supplier account keeps its own.
    f->MueveA(1, 5);
    m->PonTexto(1, 5, QStringLiteral("1"));
    // Leaving column 5 pads "1" to "001", and the complete account 5101 01 001 then gets its own
    // name.
    f->MueveA(1, 3);
    EXPECT_EQ(m->Texto(1, 5), QStringLiteral("001"));
    EXPECT_EQ(f->lblCuentaA->text(), QStringLiteral("PAPELERIA"));
    dialogos.Limpia();
    EXPECT_TRUE(f->Guardar()) << dialogos.Textos().join(u'\n').toStdString();
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("Datos guardados con exito.")), 1);
    ASSERT_TRUE(LeeCuentasADEFAS(*con, filas));
    // The vector is the one read before, so a size of 2 also shows that reading replaces the
    // earlier rows and does not add to them.
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].cuentaADEFAS, QStringLiteral("5101 01 002"));
    EXPECT_EQ(filas[1].cuentaADEFAS, QStringLiteral("5101 01 001"));
    // Uses a new form for the picture, which Captura then destroys, leaving f out of it.
    Captura(new frmADEFAS_Cuentas, "frmADEFAS_Cuentas.png");
}

}  // namespace

// Runs each test above once for every engine the macro lists; without it none of them would run.
PROVEXA_INSTANCIA_MOTORES(FormasADEFAS);
