// Suppliers and departments with the accounting link on, over the accounting fixture of the
// budget tests (compiled into this program as well).
#include "../budget/base_contable.cpp"

#include <QApplication>
#include <QTest>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/direcciones.h"
#include "catalogs/forms/mant_proveedores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "catalogs/proveedores.h"
#include "catalogs/siembra_catalogs.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Ignores each toolbar, cancel, default-button and focus request, so that a RegistroProveedor can
// be given the window it needs and be judged by its own fields alone.
class VentanaSinWidgets : public VentanaProveedor {
public:
    void EscribeBarra(ui::BotonBarra, bool) override {}
    void EscribeViCANCELAR(bool) override {}
    void EscribeBtnDEFAULT(int) override {}
    void Enfoca(FocoProveedor) override {}
};

class CatalogosConEnlace : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before con is used.
        if (IsSkipped() || HasFatalFailure()) return;
        CargaAnchosDePrueba();
        // The widths add up to 2 + 2 + 2 = 6, the total that the department test asserts before it
        // cuts any key.
        gCaracteresNivelCCosto = {0, 2, 2, 2, 0};
        ASSERT_TRUE(SiembraDatosCatalogos(*con));
    }
    void TearDown() override
    {
        // The widths are global to the program, so they go back to zero for the tests that follow.
        // GoogleTest calls TearDown even when SetUp skipped.
        gCaracteresNivelCCosto.fill(0);
        PruebaContable::TearDown();
    }
};

}  // namespace

TEST_P(CatalogosConEnlace, NombreDeLaCuentaDelProveedor)
{
    const struct {
        const char* cuenta;
        const char* nombre;
    } casos[] = {
        {"2101 01", "PROVEEDORES LOCALES"},
        {"2101", "PROVEEDORES"},
        {"2101 09", ""},  // not in the catalogue
        {"", ""},
    };
    for (const auto& c : casos) {
        // The account is written straight to the row, and each pass builds a new window, record
        // and session, so nothing read for one case reaches the next.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE GEN_Proveedor SET PRO_CuentaContab = ? WHERE PRO_Clave = 1"),
                                 {QString::fromLatin1(c.cuenta)}));
        VentanaSinWidgets v;
        RegistroProveedor r(con, v);
        r.campos.Clave = QStringLiteral("1");
        ContextoSesion ctx;
        ctx.AbreContable();
        // Held in a named local so that it lasts through the read below; an unnamed temporary
        // would be gone at the end of its own statement. Declared last, it is destroyed before the
        // record and session it refers to.
        const RegistroProveedor::ConContable enlace(r, ctx.contable);
        r.ManejaProveedor(accion_proveedor::kLeer);
        EXPECT_FALSE(r.ErrorAlGuardar) << c.cuenta;
        EXPECT_EQ(r.campos.Cuenta, QString::fromLatin1(c.cuenta));
        // For "2101 09" the record keeps the account as stored and leaves the name empty, without
        // raising ErrorAlGuardar.
        EXPECT_EQ(r.NombreCuenta, QString::fromLatin1(c.nombre)) << c.cuenta;
    }
    EXPECT_EQ(MensajesDeEnlace(), 0);
}

TEST_P(CatalogosConEnlace, CuentaMayorYCentrosDeCostoDeLosDepartamentos)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    bool ok = false;
    EXPECT_EQ(NombreCuentaMayor(ctx.contable, QStringLiteral(" 5101 "), ok), QStringLiteral("MATERIALES Y SUMINISTROS"));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(NombreCuentaMayor(ctx.contable, QStringLiteral("5"), ok));  // 0005
    EXPECT_TRUE(ok);

    // Validated department keys: cut to the cost-centre levels 1 to 4 (6 characters here),
    // looked up formatted, stored as their numeric value.
    const int total = CaracteresCCostoDepartamento();
    ASSERT_EQ(total, 6);
    // The second case has seven characters and loses the last: "0102039" becomes "010203", stored
    // as 10203. Shorter keys are not filled up, so "0102" stays at four characters and is stored
    // as 102, not 10200.
    const struct {
        const char* tecleada;
        const char* celda;
        const char* nombre;  // nullptr: not in the catalogue
        long guardada;
    } casos[] = {
        {"010203", "010203", "CAJA GENERAL", 10203},
        {"0102039", "010203", "CAJA GENERAL", 10203},
        {"0102", "0102", "TESORERIA", 102},
        {"01", "01", "PRESIDENCIA", 1},
        {"0199", "0199", nullptr, 199},
    };
    for (const auto& c : casos) {
        const QString celda = AjustaClaveDepartamento(QString::fromLatin1(c.tecleada), total, false);
        EXPECT_EQ(celda, QString::fromLatin1(c.celda)) << c.tecleada;
        // A centre that is missing gives no name but leaves ok true, which tells "0199" apart from
        // a lookup that failed.
        const auto nombre = CentroCostoDepartamento(ctx.contable, celda, ok);
        EXPECT_TRUE(ok);
        if (c.nombre) EXPECT_EQ(nombre, QString::fromLatin1(c.nombre)) << c.tecleada;
        else EXPECT_FALSE(nombre) << c.tecleada;
        EXPECT_EQ(ValorClaveDepartamento(celda, total), c.guardada) << c.tecleada;
    }
    EXPECT_EQ(MensajesDeEnlace(), 0);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(CatalogosConEnlace, CajasDeCuentaDelProveedor)
{
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion) VALUES (1, 'PESOS')")));
    ASSERT_TRUE(con->Ejecuta(
        QStringLiteral("UPDATE GEN_Proveedor SET PRO_CuentaContab = '2101 01', PRO_TipoMoneda = 1 WHERE PRO_Clave = 1")));
    // Built after the updates, because the boxes are checked right after show() with no further
    // load asked for.
    MantProveedores forma;
    forma.show();
    QList<controles::sText*> cajas;
    for (int i = 0; i < 3; ++i) {
        cajas << forma.findChild<controles::sText*>(QStringLiteral("txtCuentaContable(%1)").arg(i));
        // Stops the test here, since the boxes are dereferenced by index from now on.
        ASSERT_TRUE(cajas.last()) << i;
    }
    EXPECT_FALSE(forma.findChild<controles::sText*>(QStringLiteral("txtCuentaContable(3)")));
    // The stored account spread over the boxes, its name beside them.
    EXPECT_EQ(cajas[0]->CurrentText(), QStringLiteral("2101"));
    EXPECT_EQ(cajas[1]->CurrentText(), QStringLiteral("01"));
    EXPECT_EQ(cajas[2]->CurrentText(), QString());
    EXPECT_EQ(forma.lblCuenta->Caption(), QStringLiteral("PROVEEDORES LOCALES"));

    // Typed levels: a short number is padded to its level's width, later boxes are emptied.
    auto teclea = [](controles::sText* caja, const QString& texto) {
        caja->setFocus();
        // With the old text selected the keys replace it; otherwise 5101 would be added to the
        // 2101 already in the box.
        caja->selectAll();
        QTest::keyClicks(caja, texto);
        // The focus does not leave the box, so the change is accepted explicitly before padding
        // and name are checked.
        caja->AceptaCambio();
    };
    teclea(cajas[0], QStringLiteral("5101"));
    // The 01 of the former account must go, or the new first level would be read together with a
    // sublevel that was never typed for it.
    EXPECT_EQ(cajas[1]->CurrentText(), QString());
    EXPECT_EQ(forma.lblCuenta->Caption(), QStringLiteral("MATERIALES Y SUMINISTROS"));
    teclea(cajas[1], QStringLiteral("1"));
    EXPECT_EQ(cajas[1]->CurrentText(), QStringLiteral("01"));
    // The third level is three wide, so 2 becomes 002 and the name shown is that of 5101 01 002.
    teclea(cajas[2], QStringLiteral("2"));
    EXPECT_EQ(cajas[2]->CurrentText(), QStringLiteral("002"));
    EXPECT_EQ(forma.lblCuenta->Caption(), QStringLiteral("ARTICULOS DE LIMPIEZA"));
    EXPECT_TRUE(forma.Registro().HayCambios());
    EXPECT_TRUE(dialogos.mostrados.empty());

    // An account that is not in the catalogue.
    teclea(cajas[0], QStringLiteral("9999"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("La cuenta especificada no existe"));
    // The user is told of the unknown account by the one dialog above; it does not count as a
    // message of the link.
    EXPECT_EQ(MensajesDeEnlace(), 0);
    // Drops the change mark left by the typing, so the window goes out of scope with nothing
    // pending.
    forma.Registro().PonHayCambios(false);
}

// TEST_P bodies run only for instantiated parameters; without this line none of the tests above
// would run.
PROVEXA_INSTANCIA_MOTORES(CatalogosConEnlace);
