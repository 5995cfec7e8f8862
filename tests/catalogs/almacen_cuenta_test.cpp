// The warehouse's ledger account checked against the accounting database (the accounting
// fixture of the budget tests is compiled into this program by the supplier link tests).
#include "../budget/base_contable.h"

#include "base_catalogos.h"
#include "catalogs/miembros_almacen.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "catalogs/procedimientos_catalogos.h"
#include "core/valores.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

class CuentaAlmacen : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CargaAnchosDePrueba();
        RegistraProcedimientosCatalogos();
        gEmpClave = 1;
        ASSERT_TRUE(con->Ejecuta(QStringLiteral(
            "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_CuentaContab, ALM_Activo, EMP_Clave) "
            "VALUES (5, 'NORTE', '2101', 1, 1)")));
    }
    QString Cuenta() { return NuloATexto(Valor(QStringLiteral("SELECT ALM_CuentaContab FROM INV_Almacen WHERE ALM_Clave = 5"))); }
    // F3 as the window's handler runs it, on the accounting connection of its own context.
    bool Busca(Estacion& e)
    {
        ContextoSesion ctx;
        ctx.AbreContable();
        return BuscaCuentaEnCelda(ctx.contable, e.g(), e.vista, 30);
    }
};

TEST_P(CuentaAlmacen, SoloSeGuardaUnaCuentaQueLaContabilidadConfirma)
{
    const QString pregunta = QStringLiteral("El nombre de la cuenta seleccionada es PAPELERIA\n ¿Está correcto?");
    const QString noRegistrada = QStringLiteral("La cuenta no esta registrada");
    const struct {
        const char* tecleada;
        Respuesta respuesta;
        QString mensaje;
        const char* guardada;
    } casos[] = {
        {"9999_99_999", Respuesta::Si, noRegistrada, "2101"},
        // Pattern characters are compared as typed.
        {"5101%", Respuesta::Si, noRegistrada, "2101"},
        {"5101_01_001", Respuesta::No, pregunta, "2101"},
        {"5101_01_001", Respuesta::Si, pregunta, "5101 01 001"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleada);
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE INV_Almacen SET ALM_CuentaContab = '2101'")));
        Estacion e(MiembroAlmacen(), con);
        e.ctl->Carga();
        dialogos.Limpia();
        dialogos.respuestas = {c.respuesta};
        e.Haz(QStringLiteral("clic:0,5 escribe:") + QString::fromLatin1(c.tecleada) + QStringLiteral(" enter"));
        EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje});
        EXPECT_EQ(Cuenta(), QString::fromLatin1(c.guardada));
        // A refused account does not stay in the cell, so no later save of the row sends it.
        EXPECT_EQ(e.g().Celda(0, 5), QString::fromLatin1(c.guardada));
        e.Haz(QStringLiteral("clic:0,2 escribe:CALLE_3 enter"));
        EXPECT_EQ(Cuenta(), QString::fromLatin1(c.guardada));
    }
    EXPECT_FALSE(ConexionContableAbierta());
}

TEST_P(CuentaAlmacen, SinBaseContableSeDiceClaroYNoSeGuarda)
{
    // A company without accounting database (no link, or its file was not found at login).
    Parametros().EMP_DBaseContableCta.clear();
    Estacion e(MiembroAlmacen(), con);
    e.ctl->Carga();
    dialogos.Limpia();

    e.Haz(QStringLiteral("clic:0,5 escribe:5101_01_001 enter"));

    EXPECT_EQ(dialogos.Textos(), QStringList{MensajeSinBaseContable()});
    EXPECT_EQ(Cuenta(), QStringLiteral("2101"));
    // F3 says the same instead of searching nothing.
    dialogos.Limpia();
    e.vista.respuestaBusqueda = QStringLiteral("1102 01 001");
    EXPECT_FALSE(Busca(e));
    EXPECT_EQ(dialogos.Textos(), QStringList{MensajeSinBaseContable()});
    EXPECT_EQ(Cuenta(), QStringLiteral("2101"));
}

TEST_P(CuentaAlmacen, F3BuscaLaCuentaYLaConfirma)
{
    Estacion e(MiembroAlmacen(), con);
    e.ctl->Carga();
    e.Haz(QStringLiteral("clic:0,5"));
    e.vista.respuestaBusqueda = QStringLiteral("1102 01 001");
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_TRUE(Busca(e));
    EXPECT_EQ(e.vista.busqueda.DabaseName, QStringLiteral("CUENTAS"));
    EXPECT_EQ(e.vista.busqueda.FldCve, QStringLiteral("CCTAS"));
    EXPECT_EQ(e.vista.busqueda.BDConta, 1);
    EXPECT_EQ(e.vista.busqueda.FldCveMaxLen, 30);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("El nombre de la cuenta seleccionada es CUENTA DE CHEQUES\n ¿Está correcto?")});
    EXPECT_EQ(Cuenta(), QStringLiteral("1102 01 001"));
    EXPECT_FALSE(ConexionContableAbierta());
    // Nothing chosen: nothing changes.
    e.vista.respuestaBusqueda = QStringLiteral("0");
    dialogos.Limpia();
    EXPECT_FALSE(Busca(e));
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(Cuenta(), QStringLiteral("1102 01 001"));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(CuentaAlmacen);
