// The paid mark of a purchase order undone from its window on a real display: refused, naming the
// entry, while the day's entry that settled the order stands; asked, and told in the status line,
// once that entry was cancelled in the accounting product.
#include <QPointer>

#include "../budget/base_contable.h"
#include "accountinglink/poliza_de_documento.h"
#include "core/basedatos.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "pantalla/soporte_pantalla.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/acciones_orden_seguimiento.h"
#include "purchasing/forms/formas_compras.h"
#include "purchasing/forms/sdefine_oc_pagada.h"
#include "purchasing/procedimientos_orden.h"
#include "requests/contexto_abierto.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::pruebas::pantalla;
using namespace provexa::compras;

namespace {

constexpr int kOrdenPagada = 1;
const QDate kDiaPagada{2026, 3, 20};

class PagadaEnPantalla : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RequierePantalla();
        CargaAnchosDePrueba();
        Parametros().PAR_DecimalesRedondeo = 2;
        RegistraProcedimientosOrdenCompra();
        RegistraFormasCompras();
        anteriores_ = InstalaAvisos([this](const QString& t) { avisos << t; });
        // The catalogues behind the order are beside the point here.
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        for (const char* sql :
             {"INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (7, 'PAPELERA DEL NORTE')",
              "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (1, 'ALMACEN GENERAL')",
              "INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Porcentaje) VALUES (2, 16)",
              "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, SMSC_Consecutivo, SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, "
              "PRO_Clave, ORDC_FechaELAB, ORDC_TipoORDEN, ORDC_EntregarEN, ORDC_EstatusC, SMSC_Tipo1SolMA, "
              "ORDC_PptoConImpuesto) VALUES (1, 0, 57, 1, 2, 7, '2026-03-15 00:00:00', 1, 1, 'T', 1, 1)",
              "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Descripcion, SMSD_Cuenta, "
              "SMSD_CCostos, SMSD_Partida, ORDC_Cantidad, DOC_CantSaldo, ORDC_PrecioUNITARIO, ORDC_Importe, "
              "ORDC_Impuesto, ORDC_Total) VALUES (1, 1, 'P 01', 'HOJAS', '5101 01 001', '01 02 03', '211', 1, 0, "
              "100, 100, 16, 116)"})
            ASSERT_TRUE(con->Ejecuta(QString::fromLatin1(sql))) << sql;
        ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_ComprometePresupuesto"), {kOrdenPagada}));
        // The receipts' entry D-1 of the day settled the order, as the day's run leaves it.
        ASSERT_EQ(seguimiento::PagarOC(pruebas::ContextoAbierto(), *con, kOrdenPagada, QLatin1Char('T'), Moneda::DeDiezmilesimos(1160000), kPoliza,
                                       QStringLiteral("PAPELERA DEL NORTE")),
                  seguimiento::FinAccionOC::Hecha);
        EjecutaContable(QStringLiteral("INSERT INTO ORIGENPOL (OCLASE, OORIGEN, PTPOL, PNPOL, PMUSUARIO, PFEC) VALUES "
                                       "('ENTRADAS', '2026-03-20 1-31', 'D', 1, 1, ?)"),
                        {kDiaPagada.startOfDay()});
        EjecutaContable(QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PTPOL, PNPOL, PMUSUARIO, PFEC, PCNC2) "
                                       "VALUES ('', 'D', 1, 1, ?, 1)"),
                        {kDiaPagada.startOfDay()});
    }
    int Marcas()
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? AND PAG_Estatus "
                                    "<> 'C'"),
                     {kOrdenPagada})
            .toInt();
    }
    // The folio typed and Tab: the order and its mark shown.
    void CargaOrden(SDefineOCPagada* f)
    {
        Clic(f->txtOrdenCompra);
        Pulsa(Qt::Key_A, Qt::ControlModifier);
        Escribe(QString::number(kOrdenPagada));
        Tab();
        ASSERT_TRUE(f->chkOrdenPagada->isChecked());
        ASSERT_TRUE(f->btnCancelar->isEnabled());
    }

    void TearDown() override
    {
        InstalaAvisos(anteriores_);
        PruebaContable::TearDown();
    }

    const seguimiento::PolizaPago kPoliza{1, QStringLiteral("D"), kDiaPagada};
    QStringList avisos;

private:
    std::function<void(const QString&)> anteriores_;
};

}  // namespace

TEST_P(PagadaEnPantalla, CancelarSeRehusaMientrasLaPolizaDelDiaExisteYLuegoPreguntaYAvisa)
{
    const DialogosReales dialogos;
    QPointer<SDefineOCPagada> f = qobject_cast<SDefineOCPagada*>(AbreForma(QStringLiteral("SDefineOCPagada")));
    ASSERT_TRUE(f);
    pantalla::Abre(f);
    const QString poliza = textos_poliza_documento::NombrePoliza(QStringLiteral("D"), 1, kDiaPagada);

    // While D-1 stands: refused before any question, naming it; the mark stays.
    CargaOrden(f);
    Captura(f, QStringLiteral("pagada_asentada"));
    {
        Cajas cajas({Qt::Key_Return});
        Clic(f->btnCancelar);
        ASSERT_TRUE(cajas.EsperaTodas());
        EXPECT_EQ(cajas.Texto(0),
                  textos_poliza_documento::BajaRegistrada(QStringLiteral("el pago de la orden de compra 1"), poliza,
                                                          seguimiento::textos::kPagoAsentado));
    }
    EXPECT_EQ(Marcas(), 1);

    // Cancelled in the accounting product: the question (No keeps the mark), then Yes undoes it
    // and says what it did, and the window waits for another order.
    EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario]"));
    // The question names the entry cancelled there, which frees the mark.
    const QString pregunta = seguimiento::textos::ConfirmaCancelacionPago(kOrdenPagada, poliza) + QStringLiteral("\n\n") +
                             seguimiento::textos::PolizasCanceladasDelPago({poliza});
    CargaOrden(f);
    {
        Cajas cajas({Qt::Key_Escape});
        Clic(f->btnCancelar);
        ASSERT_TRUE(cajas.EsperaTodas());
        EXPECT_EQ(cajas.Texto(0), pregunta);
    }
    EXPECT_EQ(Marcas(), 1);
    EXPECT_TRUE(avisos.isEmpty());
    {
        Cajas cajas({Qt::ALT | Qt::Key_S});
        Clic(f->btnCancelar);
        ASSERT_TRUE(cajas.EsperaTodas());
        EXPECT_EQ(cajas.Texto(0), pregunta);
    }
    EXPECT_EQ(avisos, QStringList{seguimiento::textos::PagoCancelado(kOrdenPagada, poliza)});
    EXPECT_EQ(Marcas(), 0);
    EXPECT_FALSE(f->chkOrdenPagada->isChecked());
    ASSERT_TRUE(EsperaActiva(f));
    Asienta();
    EXPECT_EQ(Foco(), f->txtOrdenCompra);
    Captura(f, QStringLiteral("pagada_cancelada"));
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

PROVEXA_INSTANCIA_MOTORES(PagadaEnPantalla);
