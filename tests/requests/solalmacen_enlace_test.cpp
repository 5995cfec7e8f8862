// The warehouse request window with the accounting link: one cost-centre box per level of the
// mask, filled from the department's function; the question when a complete cost centre changes
// under captured lines; and lines that take the request form's account rules but none of its
// budget, grouper or ledger-account checks.

#include <QApplication>
#include <QPointer>

#include "platform/controls/stext.h"
#include "requests/base_renglones.h"
#include "requests/forms/solalmacen.h"
#include "requests/reglas_encabezado.h"
#include "ui/forms/btn_barra.h"

namespace provexa::pruebas {

namespace {

// Directorate 3 with department 1 (function 1), warehouse 9 and destination 15; the budget
// checked by account and cost centre; cost centre 01 02 04 beside the fixture's 01 02 03, both
// allowed to the user.
class VentanaSolAlmacenEnlace : public PruebaRenglones {
protected:
    void SetUp() override
    {
        PruebaRenglones::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Modo(2);
        Parametros().EMP_SegmentoProducto = QStringLiteral("XXX 999");
        gCCostosUsuario = QStringList{QStringLiteral("01 02 03"), QStringLiteral("01 02 04")};
        EjecutaContable(QStringLiteral(
            "INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES ('01 02 04', 'CAJA CHICA', 3, 1)"));
        Inserta(QStringLiteral("INV_Almacen"),
                {{QStringLiteral("ALM_Clave"), 9}, {QStringLiteral("ALM_Nombre"), QStringLiteral("Almacén central")}});
        Inserta(QStringLiteral("INV_TipoOrigenDestino"), {{QStringLiteral("TOD_Clave"), 15},
                                                          {QStringLiteral("TOD_Descripcion"), QStringLiteral("Bacheo")},
                                                          {QStringLiteral("TOD_Direccion"), 0}});
        con->EjecutaCambio(
            QStringLiteral("UPDATE GEN_DirecDepa SET DYD_Funcion = 1 WHERE DYD_ClaveDire = 3 AND DYD_ClaveDepa = 1"));
    }

    // A key typed into a header field and accepted, as when the user leaves it.
    static void TecleaEnCampoAlmacen(controles::sText* campo, const QString& texto)
    {
        campo->setFocus();
        campo->selectAll();
        campo->insert(texto);
        campo->AceptaCambio();
    }
    // The header of a new request: direction, department (left, so its rule runs), warehouse and
    // destination.
    static void EncabezadoAlmacenEnlace(solicitudes::SolAlmacen& f)
    {
        TecleaEnCampoAlmacen(f.txtClaveDire, QStringLiteral("3"));
        emit f.txtClaveDire->LostFocus();
        TecleaEnCampoAlmacen(f.txtClaveDepa, QStringLiteral("1"));
        emit f.txtClaveDepa->LostFocus();
        TecleaEnCampoAlmacen(f.TxtSolicitud[1], QStringLiteral("9"));
        TecleaEnCampoAlmacen(f.stxtCES, QStringLiteral("15"));
        QCoreApplication::processEvents();
    }
    static QStringList CajasAlmacenEnlace(const solicitudes::SolAlmacen& f)
    {
        QStringList r;
        for (const controles::sText* c : f.txtCentroCOSTO) r << c->text();
        return r;
    }
    static void CierraAlmacenEnlace(QPointer<solicitudes::SolAlmacen>& f, DialogosGuionados& d)
    {
        d.porOmision = Respuesta::Si;  // leave without saving
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(VentanaSolAlmacenEnlace, UnaCajaPorNivelYLaFuncionDelDepartamentoLlenaLasTresPrimeras)
{
    struct Caso {
        const char* mascara;
        std::vector<int> anchos;
        QStringList cajas;  // the boxes after the department, in order (none: no boxes)
        QString centro;     // the request's cost centre
    };
    const Caso casos[] = {
        {"XX XX XX", {2, 2, 2}, {"01", "03", "01"}, "01 03 01"},
        {"XXX XX XXXX", {3, 2, 4}, {"001", "03", "0001"}, "001 03 0001"},
        {"XX XX XX XX", {2, 2, 2, 2}, {"01", "03", "01", ""}, "01 03 01"},
        // With the link but no cost-centre mask: no boxes and no cost-centre levels in the grid.
        {"", {}, {}, ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mascara);
        EjecutaContable(QStringLiteral("UPDATE [Configuracion de Empresa] SET VALOR = ? WHERE ID = 'RCCTO'"),
                        {QString::fromLatin1(caso.mascara)});
        gLongitudesCCosto = caso.anchos;
        Parametros().EMP_NivelesCCosto = int(caso.anchos.size());
        dialogos.Limpia();
        QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen;
        ASSERT_TRUE(f->Preparada());
        f->show();
        QCoreApplication::processEvents();
        EncabezadoAlmacenEnlace(*f);
        if (caso.cajas.isEmpty()) {
            EXPECT_FALSE(f->fraCentroCosto->isVisible());
            EXPECT_EQ(f->Renglones().lineas.disposicion.nivelesCCosto, 0);
        } else {
            ASSERT_EQ(f->txtCentroCOSTO.size(), caso.cajas.size());
            for (int i = 0; i < f->txtCentroCOSTO.size(); ++i)
                EXPECT_EQ(f->txtCentroCOSTO[i]->objectName(), QStringLiteral("txtCentroCOSTO(%1)").arg(i));
            EXPECT_TRUE(f->txtCentroCOSTO.last()->isVisible());
            EXPECT_TRUE(f->txtCentroCOSTO.first()->isEnabled());
            EXPECT_EQ(CajasAlmacenEnlace(*f), caso.cajas);
            EXPECT_EQ(f->Solicitud().encabezado.centroCosto, caso.centro);
        }
        CierraAlmacenEnlace(f, dialogos);
        EXPECT_TRUE(f.isNull());
    }
}

TEST_P(VentanaSolAlmacenEnlace, CambiarElCentroDeCostoConRenglonesPreguntaYSoloConSiLlegaALosRenglones)
{
    // A department without function: the cost centre is typed level by level.
    con->EjecutaCambio(QStringLiteral("UPDATE GEN_DirecDepa SET DYD_Funcion = 0"));
    for (const Respuesta respuesta : {Respuesta::No, Respuesta::Si}) {
        SCOPED_TRACE(respuesta == Respuesta::Si ? "Si" : "No");
        dialogos.Limpia();
        dialogos.respuestas.clear();
        QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen;
        ASSERT_TRUE(f->Preparada());
        f->show();
        QCoreApplication::processEvents();
        EncabezadoAlmacenEnlace(*f);
        ASSERT_EQ(f->txtCentroCOSTO.size(), 3);
        // Typed "1", "2", "3": each level is padded to its width.
        for (int i = 0; i < 3; ++i) TecleaEnCampoAlmacen(f->txtCentroCOSTO[i], QString::number(i + 1));
        ASSERT_EQ(f->Solicitud().encabezado.centroCosto, QStringLiteral("01 02 03"));
        EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::cabecera::kCambioCCosto.arg(QStringLiteral("02"), QStringLiteral("03"))), 0);

        // A line: it takes the header's cost centre.
        auto* m = f->FG->Modelo();
        const auto& d = f->Renglones().lineas.disposicion;
        m->setData(m->index(0, 0), QStringLiteral("PAP 016"));
        f->Renglones().lineas.Fila(1).cantidad = Moneda::DeDoble(2);
        f->Renglones().lineas.RenglonesSMS = 1;
        ASSERT_EQ(f->Renglones().lineas.Fila(1).nivelesCCosto,
                  (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
        ASSERT_GT(d.nivelesCCosto, 0);

        dialogos.respuestas = {respuesta};
        TecleaEnCampoAlmacen(f->txtCentroCOSTO[2], QStringLiteral("4"));
        EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::cabecera::kCambioCCosto.arg(QStringLiteral("03"), QStringLiteral("04"))), 1)
            << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        const QString esperado = respuesta == Respuesta::Si ? QStringLiteral("01 02 04") : QStringLiteral("01 02 03");
        EXPECT_EQ(f->Solicitud().encabezado.centroCosto, esperado);
        EXPECT_EQ(f->txtCentroCOSTO[2]->text(), esperado.right(2));
        EXPECT_EQ(f->Renglones().lineas.Fila(1).nivelesCCosto.join(QLatin1Char(' ')), esperado);
        CierraAlmacenEnlace(f, dialogos);
    }
}

TEST_P(VentanaSolAlmacenEnlace, LosRenglonesTomanLaCuentaSinPresupuestoAgrupadorNiCuentaDeMayor)
{
    // The request form would refuse this product (another grouper) and this account (no budget
    // by account) and would keep the grid closed without a ledger account.
    Modo(1);
    Parametros().PAR_AgrupadorEnSMS = true;
    Inserta(QStringLiteral("GEN_AgrupadorProducto"),
            {{QStringLiteral("AGP_Clave"), 4}, {QStringLiteral("AGP_Descripcion"), QStringLiteral("Papelería")}});
    con->EjecutaCambio(QStringLiteral("UPDATE GEN_Producto SET AGP_Clave = 4 WHERE PRD_Codigo = 'PAP 016'"));
    QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen;
    ASSERT_TRUE(f->Preparada());
    f->show();
    QCoreApplication::processEvents();
    EncabezadoAlmacenEnlace(*f);
    EXPECT_EQ(f->Renglones().encabezado.cuentaMayor, 0);
    EXPECT_EQ(solicitudes::ReglasRenglonesSMS(f->Renglones()).EntradaRejilla(),
              solicitudes::ReglasRenglonesSMS::FaltaEncabezado::Nada);
    EXPECT_TRUE(f->FG->isEnabled());

    auto* m = f->FG->Modelo();
    const auto& d = f->Renglones().lineas.disposicion;
    dialogos.Limpia();
    m->setData(m->index(0, 0), QStringLiteral("PAP 016"));
    EXPECT_EQ(f->Renglones().lineas.Fila(1).descripcion, QStringLiteral("Engrapadora"))
        << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // Account 5101 01 003: a posting level without budget of its own.
    for (const auto& [nivel, texto] : {std::pair{1, "5101"}, std::pair{2, "01"}, std::pair{3, "003"}})
        m->setData(m->index(0, d.Columna(solicitudes::RolColumna::NivelCuenta, nivel)), QString::fromLatin1(texto));
    EXPECT_EQ(f->Renglones().lineas.Fila(1).nivelesCuenta.join(QLatin1Char(' ')), QStringLiteral("5101 01 003"));
    m->setData(m->index(0, d.Columna(solicitudes::RolColumna::Cantidad)), QStringLiteral("3"));
    EXPECT_EQ(f->Renglones().lineas.RenglonesSMS, 1);
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();

    // An account the catalogue lacks is told under the warehouse's title "ERROR".
    m->setData(m->index(0, d.Columna(solicitudes::RolColumna::NivelCuenta, 3)), QStringLiteral("999"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, solicitudes::textos::kCuentaNoRegistrada.arg(QStringLiteral("5101 01 999")));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
    CierraAlmacenEnlace(f, dialogos);
}

PROVEXA_INSTANCIA_MOTORES(VentanaSolAlmacenEnlace);

}  // namespace

}  // namespace provexa::pruebas
