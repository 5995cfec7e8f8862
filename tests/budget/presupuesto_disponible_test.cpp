// The available-budget enquiry: the keys listed by the company's budget rule and the level
// filter, their figures against hand-computed ones, the user's cost centres, and the printout.
#include <gtest/gtest.h>

#include <optional>

#include <QTemporaryDir>

#include "base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "budget/presupuesto_disponible.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/printing/documento.h"
#include "support/texto_pagina.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class PresupuestoDisponible : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped()) return;
        CargaAnchosDePrueba();
        // A budget by account for the bank account (no cost centre): 200 a month from January to
        // March, 30 exercised in February.
        EjecutaContable(QStringLiteral(
            "INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG, PPVAL01, PPVAL02, PPVAL03) VALUES "
            "('1102 01 001', 'P', 'S', 200, 200, 200);"
            "INSERT INTO [Saldos Mensuales] (EECTAS, EEREG, EEMOVD02) VALUES ('1102 01 001', 'S', 30)"));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral(
            "INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) VALUES "
            "('5101 01 001', '01 02 03', 50), ('5101 01 001', '', 7), ('1102 01 001', '', 10), ('1102 01 001', '01', 5)")));
        gCCostosUsuario.clear();
        gUsuarioID = 5;
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        ASSERT_TRUE(carpeta_.isValid());
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(carpeta_.filePath(QStringLiteral("r.pdf"))));
    }
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        gCCostosUsuario.clear();
        gUsuarioID = 0;
        PruebaContable::TearDown();
    }
    // The enquiry's rows as "account|cc assigned exercised committed available".
    QStringList Consulta(const FiltroPresupuestoDisponible& f, FinConsulta* fin = nullptr)
    {
        QStringList r;
        ContextoSesion ctx;
        ctx.AbreContable();
        const FinConsulta x = ConsultarPresupuestoDisponible(ctx, f, [&](const RenglonDisponible& d) {
            r << QStringLiteral("%1|%2 %3 %4 %5 %6")
                     .arg(d.cuenta, d.ccosto)
                     .arg(d.asignado.ADoble())
                     .arg(d.ejercido.ADoble())
                     .arg(d.comprometido.ADoble())
                     .arg(d.disponible.ADoble());
            renglones.push_back(d);
            return true;
        });
        if (fin) *fin = x;
        return r;
    }
    static QStringList Impreso()
    {
        QStringList r;
        for (const auto& pagina : gImpresora.UltimoDocumento().paginas)
            for (const QString& l : impresion::TextoDePagina(pagina))
                if (!l.simplified().isEmpty()) r << l.simplified();
        return r;
    }

    std::vector<RenglonDisponible> renglones;
    QTemporaryDir carpeta_;
};

TEST_P(PresupuestoDisponible, CifrasPorLaReglaDeLaEmpresa)
{
    struct Caso {
        const char* nombre;
        bool soloCuenta, cuentaYCC;
        QStringList cuenta, ccosto;
        int mes;
        bool porCCosto;
        QStringList esperado;
    };
    // February, one month: the account with cost centre by its cost centre (400 assigned, 50
    // committed there); the bank account by account (200, 30 exercised, 15 committed on all its
    // cost centres). Without a month the current month's columns are empty and the committed
    // amount of an account with cost centre is all of the account.
    const Caso casos[] = {
        {"mixta", false, false, {}, {}, 2, false, {"1102 01 001| 200 30 15 155", "5101 01 001|01 02 03 400 0 50 350"}},
        {"mixta por centro de costo", false, false, {}, {}, 2, true,
         {"1102 01 001| 200 30 15 155", "5101 01 001|01 02 03 400 0 50 350"}},
        {"un rango del primer nivel", false, false, {"1000-2000"}, {}, 2, false, {"1102 01 001| 200 30 15 155"}},
        {"lista del tercer nivel", false, false, {"", "", "003,001"}, {}, 2, false,
         {"1102 01 001| 200 30 15 155", "5101 01 001|01 02 03 400 0 50 350"}},
        {"nivel sin coincidencias", false, false, {"", "02"}, {}, 2, false, {}},
        {"filtro de centro de costo", false, false, {}, {"01", "02"}, 1, false, {"5101 01 001|01 02 03 400 120 50 230"}},
        {"solo cuenta", true, false, {}, {}, 2, false,
         {"1102 01 001| 200 30 15 155", "5101 01 001| 1250 150.5 57 1042.5"}},
    };
    for (const Caso& c : casos) {
        Parametros().EMP_PttosValidarSoloCuenta = c.soloCuenta;
        Parametros().EMP_PttosValidarCuentayCCosto = c.cuentaYCC;
        FiltroPresupuestoDisponible f;
        f.nivelesCuenta = c.cuenta;
        f.nivelesCCosto = c.ccosto;
        f.mes = c.mes;
        f.porCCosto = c.porCCosto;
        FinConsulta fin{};
        EXPECT_EQ(Consulta(f, &fin), c.esperado) << c.nombre;
        EXPECT_EQ(fin, FinConsulta::Completa) << c.nombre;
        EXPECT_FALSE(ConexionContableAbierta()) << c.nombre;
    }
    EXPECT_TRUE(dialogos.mostrados.empty());

    // No month: the current month's figures; the account with cost centre is committed on all
    // of it, 57 (50 on its cost centre and 7 without one), not only on the row without one.
    Parametros().EMP_PttosValidarSoloCuenta = false;
    FiltroPresupuestoDisponible f;
    const QStringList r = Consulta(f);
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].startsWith(QStringLiteral("1102 01 001| "))) << r[0].toStdString();
    EXPECT_EQ(r[0].section(QLatin1Char(' '), -2, -2), QStringLiteral("15")) << r[0].toStdString();
    EXPECT_EQ(r[1].section(QLatin1Char(' '), -2, -2), QStringLiteral("57")) << r[1].toStdString();
}

TEST_P(PresupuestoDisponible, CentrosDeCostoDelUsuario)
{
    Parametros().EMP_PttosValidarCuentayCCosto = true;
    FiltroPresupuestoDisponible f;
    f.mes = 2;
    FinConsulta fin{};
    EXPECT_TRUE(Consulta(f, &fin).isEmpty());
    EXPECT_EQ(fin, FinConsulta::SinCCostosUsuario);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("El Usuario no tiene registrado ningun Centro de Costo "
                                                          "Autorizado\nFavor de comunicarse con su Adminsitrador del Sistema"));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("VALIDAR PRESUPUESTO"));
    EXPECT_FALSE(ConexionContableAbierta());

    struct Caso {
        QStringList lista;
        long usuario;
        int renglones;
    };
    const Caso casos[] = {{{"99"}, 5, 0}, {{"01 02 03"}, 5, 1}, {{"00"}, 5, 0}, {{"00"}, 0, 1}};
    for (const Caso& c : casos) {
        gCCostosUsuario = c.lista;
        gUsuarioID = c.usuario;
        EXPECT_EQ(Consulta(f, &fin).size(), c.renglones) << c.lista.join(',').toStdString() << " " << c.usuario;
        EXPECT_EQ(fin, FinConsulta::Completa);
    }
}

TEST_P(PresupuestoDisponible, Impresion)
{
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    FiltroPresupuestoDisponible f;
    f.mes = 2;
    Consulta(f);
    ASSERT_EQ(renglones.size(), 2u);
    // A second cost centre of the first account, to be summed with it. (The picture prints a
    // zero as ".00".)
    renglones.push_back({QStringLiteral("5101 01 001"), QStringLiteral("01 02 04"), Moneda::DeDoble(1000.5),
                         Moneda::DeDoble(0), Moneda::DeDoble(0), Moneda::DeDoble(1000.5)});

    ImprimirPresupuestoDisponible(ctx.contable, renglones, false, false, QStringLiteral("02"));
    QStringList p = Impreso();
    EXPECT_TRUE(p.contains(QStringLiteral("PRESUPUESTO DISPONIBLE"))) << p.join('\n').toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("1102 01 001 CUENTA DE CHEQUES 200.00 30.00 15.00 155.00")));
    EXPECT_TRUE(p.contains(QStringLiteral("5101 01 001 PAPELERIA 01 02 03 400.00 .00 50.00 350.00")));
    EXPECT_TRUE(p.contains(QStringLiteral("TOTAL: 1,600.50 30.00 65.00 1,505.50")));
    bool mes = false;
    for (const QString& l : p) mes = mes || (l.startsWith(QStringLiteral("Impreso el:")) && l.endsWith(QStringLiteral("Mes de Proceso : 02")));
    EXPECT_TRUE(mes);

    ImprimirPresupuestoDisponible(ctx.contable, renglones, true, false, QStringLiteral("02"));
    p = Impreso();
    EXPECT_TRUE(p.contains(QStringLiteral("RESUMEN DE PRESUPUESTO DISPONIBLE")));
    EXPECT_TRUE(p.contains(QStringLiteral("5101 01 001 PAPELERIA 1,400.50 .00 50.00 1,350.50"))) << p.join('\n').toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("TOTAL: 1,600.50 30.00 65.00 1,505.50")));

    std::sort(renglones.begin(), renglones.end(), [](const auto& a, const auto& b) { return a.ccosto < b.ccosto; });
    ImprimirPresupuestoDisponible(ctx.contable, renglones, true, true, QStringLiteral("02"));
    p = Impreso();
    EXPECT_TRUE(p.contains(QStringLiteral("01 02 03 CAJA GENERAL 400.00 .00 50.00 350.00"))) << p.join('\n').toStdString();
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());
}

// A committed sum past the money type stops the enquiry with the account named, never a row
// whose committed figure reads 0.
TEST_P(PresupuestoDisponible, ComprometidoQueExcedeElTipoDetieneLaConsulta)
{
    Parametros().EMP_PttosValidarSoloCuenta = true;
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM COM_VDPresupuestoComprometido WHERE PRE_Cuenta = '5101 01 001'")));
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, "
                                                "PRE_Importe) VALUES ('5101 01 001', ?, '90000000000000')"),
                                 {QString::number(i)}));
    FiltroPresupuestoDisponible f;
    f.mes = 2;
    FinConsulta fin = FinConsulta::Completa;
    Consulta(f, &fin);
    EXPECT_EQ(fin, FinConsulta::Falla);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("El comprometido de la cuenta 5101 01 001 no cabe en su columna.")});
    for (const RenglonDisponible& r : renglones) EXPECT_NE(r.cuenta, QStringLiteral("5101 01 001"));
}

// An available figure past the money type (each figure fits, exercised plus committed does not) is
// told once and ends the enquiry: it is not a read failure to try again.
TEST_P(PresupuestoDisponible, DisponibleQueNoCabeSeAvisaUnaVez)
{
    Parametros().EMP_PttosValidarSoloCuenta = true;
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM COM_VDPresupuestoComprometido WHERE PRE_Cuenta = '5101 01 001'")));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, "
                                                "PRE_Importe) VALUES ('5101 01 001', ?, '90000000000000')"),
                                 {QString::number(i)}));
    EjecutaContable(QStringLiteral("DELETE FROM [Saldos Mensuales] WHERE EECTAS = '5101 01 001';"
                                   "INSERT INTO [Saldos Mensuales] (EECTAS, EEREG, EEMOVD02) "
                                   "VALUES ('5101 01 001', 'S', '90000000000000')"));
    FiltroPresupuestoDisponible f;
    f.mes = 2;
    FinConsulta fin = FinConsulta::Completa;
    Consulta(f, &fin);
    EXPECT_EQ(fin, FinConsulta::Falla);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Error: El disponible de la cuenta 5101 01 001 no cabe en su columna.")});
    for (const RenglonDisponible& r : renglones) EXPECT_NE(r.cuenta, QStringLiteral("5101 01 001"));
}

// Columns whose sum leaves the money type print their total blank and say so once, never a
// figure wrapped round or short of a row; the columns that fit keep their totals.
TEST_P(PresupuestoDisponible, TotalQueExcedeElTipoQuedaEnBlanco)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    const Moneda maximo = Moneda::DeDiezmilesimos(999999999999999900);  // 99,999,999,999,999.99
    std::vector<RenglonDisponible> filas;
    for (int i = 0; i < 10; ++i)
        filas.push_back({QStringLiteral("5101 01 001"), QStringLiteral("01 02 0%1").arg(i), maximo, Moneda::DeDoble(1.25),
                         Moneda(), maximo});
    for (const bool resumen : {false, true}) {
        dialogos.Limpia();
        ImprimirPresupuestoDisponible(ctx.contable, filas, resumen, false, QStringLiteral("02"));
        const QStringList p = Impreso();
        EXPECT_TRUE(p.contains(QStringLiteral("TOTAL: 12.50 .00"))) << resumen << p.join('\n').toStdString();
        if (resumen) {
            EXPECT_TRUE(p.contains(QStringLiteral("5101 01 001 PAPELERIA 12.50 .00"))) << p.join('\n').toStdString();
        } else {
            EXPECT_TRUE(p.contains(QStringLiteral(
                "5101 01 001 PAPELERIA 01 02 00 99,999,999,999,999.99 1.25 .00 99,999,999,999,999.99")))
                << p.join('\n').toStdString();
        }
        EXPECT_EQ(dialogos.Textos(), QStringList{textos_importes::kTotalExcedido});
    }
}

PROVEXA_INSTANCIA_MOTORES(PresupuestoDisponible);

}  // namespace
