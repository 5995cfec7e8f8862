// The cheque-request locator: a folio of no order, a cancelled order answered No and Yes, and
// an order from a quotation or of a contract request opening its own order window as a viewer
// with its own request, which the order window's closing blanks.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/base_cuadro.h"
#include "purchasing/forms/sordencompra.h"
#include "purchasing/forms/sordencomprad.h"
#include "requests/procedimientos_reorden.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/scheque.h"
#include "treasury/forms/scheque_localizar.h"
#include "treasury/solicitudes_pago/solicitud_cheque.h"

namespace provexa::pruebas {
namespace {

using solicitudes_pago::SCheque;
using solicitudes_pago::SChequeLocalizar;
namespace tsc = solicitudes_pago::textos_solicitud_cheque;

// Seeds one order for each path of the locator: order 500, cancelled and from a quotation, and
// order 600, of a contract request with no quotation. The tests tell the paths apart by the names
// under which windows are open.
class LocalizadorSolicitudCheque : public PruebaCuadro {
protected:
    void SetUp() override
    {
        PruebaCuadro::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosReorden();
        gSegmentosProducto = {};
        gSegmentosProducto[1] = QStringLiteral("XXXXXXXXXX");
        // Kept before it is overwritten so that TearDown can put it back; the variable belongs to
        // the whole process and outlives the fixture.
        anterior_ = qgetenv("PROVEXA_DIR");
        qputenv("PROVEXA_DIR", QFile::encodeName(carpeta_.path()));
        RegistraFormasTesoreria();
        compras::RegistraSOrdenCOMPRA();
        compras::RegistraSOrdenCOMPRAD();
        // Order 500 from quotation 57-1-1 of request 10, cancelled.
        Cot(1, 3, true);
        Lin(1, 1, "P-001", "100.01", "100.01", "16");
        // Without a WHERE, this ties each quotation row present at this point to order 500, so a
        // quotation that must stay free of it has to be added afterwards.
        Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SMSC_FolioORC = 500"));
        // The number 57 with group 1 and number 1 points to the quotation, and the consecutive 10
        // to its request. The status c is what makes the locator ask before opening the order.
        Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), 500},
                                                    {QStringLiteral("PRO_Clave"), 3},
                                                    {QStringLiteral("SMSC_ConsecCOM"), 57},
                                                    {QStringLiteral("SCOC_Grupo"), 1},
                                                    {QStringLiteral("SCOC_Numero"), 1},
                                                    {QStringLiteral("SMSC_Consecutivo"), 10},
                                                    {QStringLiteral("ORDC_EstatusC"), QStringLiteral("c")},
                                                    {QStringLiteral("ORDC_FormaPago"), QStringLiteral("CONTADO")},
                                                    {QStringLiteral("ORDC_EntregarEN"), -1}});
        Inserta(QStringLiteral("COM_OrdenCOMPRAD"), {{QStringLiteral("SMSC_FolioORC"), 500},
                                                     {QStringLiteral("ORDC_Renglon"), 1},
                                                     {QStringLiteral("PRD_Codigo"), QStringLiteral("P-001")},
                                                     {QStringLiteral("ORDC_Cantidad"), 1},
                                                     {QStringLiteral("ORDC_Total"), QStringLiteral("116.01")}});
        // Order 600 of contract request 20.
        Cabecera c;
        // Request 20 carries the same folio 600, number 61 and supplier 2 as the order inserted
        // below; these must be changed together.
        c.situacion = 2;
        c.tipo = 3;
        c.consecCOM = 61;
        c.proveedor = 2;
        c.folioORC = 600;
        GuardaSolicitud(20, c);
        Renglon r;
        r.precio = 7;
        r.cantidad = 3;
        // 3 units at 7 give 21, the same total as the order's detail row.
        r.importe = 21;
        GuardaLinea(20, r);
        // Group 0 and no quotation number set this order apart from 500, and it has no cancelled
        // status, so it opens without a question.
        Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), 600},
                                                    {QStringLiteral("PRO_Clave"), 2},
                                                    {QStringLiteral("SMSC_ConsecCOM"), 61},
                                                    {QStringLiteral("SCOC_Grupo"), 0},
                                                    {QStringLiteral("SMSC_Consecutivo"), 20},
                                                    {QStringLiteral("ORDC_FormaPago"), QStringLiteral("CREDITO 30")},
                                                    {QStringLiteral("ORDC_TipoORDEN"), 1}});
        Inserta(QStringLiteral("COM_OrdenCOMPRAD"), {{QStringLiteral("SMSC_FolioORC"), 600},
                                                     {QStringLiteral("ORDC_Renglon"), 1},
                                                     {QStringLiteral("PRD_Codigo"), QStringLiteral("P-016")},
                                                     {QStringLiteral("ORDC_Cantidad"), 3},
                                                     {QStringLiteral("ORDC_Total"), QStringLiteral("21")}});
        // Opened last, when the windows it leads to are registered and the orders exist.
        localizador_ = qobject_cast<SChequeLocalizar*>(AbreForma(QStringLiteral("SChequeLocalizar")));
        ASSERT_TRUE(localizador_);
    }
    // Undoes the global state in order: windows first, then their registrations, the product
    // segments and the environment variable, and the base last, since the windows were opened on
    // what it set up.
    void TearDown() override
    {
        // A test opens just some of these windows, so each is looked up and deleted only if found.
        for (const char* n : {"SCheque", "SChequeD", "SOrdenCOMPRA", "SOrdenCOMPRAD", "SChequeLocalizar"})
            if (QWidget* f = FormaPorNombre(QString::fromLatin1(n))) delete f;
        for (const char* n : {"SCheque", "SChequeD", "SOrdenCOMPRA", "SOrdenCOMPRAD", "SChequeLocalizar"})
            QuitaRegistroForma(QString::fromLatin1(n));
        gSegmentosProducto = {};
        qputenv("PROVEXA_DIR", anterior_);
        PruebaCuadro::TearDown();
    }

    // The click runs the search to its end, so tests look at dialogs and windows straight
    // afterwards. Answers to questions must be queued before calling it.
    void Busca(const QString& folio)
    {
        localizador_->stxtFOLIO->setText(folio);
        localizador_->btnACEPTAR->click();
    }

    // The directory is removed when the fixture is destroyed, which is after TearDown has restored
    // the variable pointing to it.
    QTemporaryDir carpeta_;
    QByteArray anterior_;
    // Not owned through this pointer: TearDown finds the window by name and deletes it.
    SChequeLocalizar* localizador_ = nullptr;
};

TEST_P(LocalizadorSolicitudCheque, FolioDesconocidoYOrdenCancelada)
{
    localizador_->show();
    // The picture is saved just when the variable names a folder, so ordinary runs write no image.
    if (const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS"); !carpeta.isEmpty())
        localizador_->grab().save(carpeta + QStringLiteral("/SChequeLocalizar.png"));
    // Folio 0 is passed over without a message, unlike 999, which is looked up and reported as not
    // existing.
    Busca(QStringLiteral("0"));
    EXPECT_TRUE(dialogos.mostrados.empty());
    Busca(QStringLiteral("999"));
    // Stops here unless exactly one dialog was shown, as the next line indexes it.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, tsc::kNoExisteOrden);
    EXPECT_EQ(FormaPorNombre(QStringLiteral("SOrdenCOMPRA")), nullptr);

    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::No};
    Busca(QStringLiteral("500"));
    EXPECT_EQ(dialogos.Cuenta(tsc::OrdenCancelada(QStringLiteral("500"))), 1);
    // Answering No opens neither the order nor its request.
    EXPECT_EQ(FormaPorNombre(QStringLiteral("SOrdenCOMPRA")), nullptr);
    EXPECT_EQ(FormaPorNombre(QStringLiteral("SCheque")), nullptr);

    // Yes: the quotation's order window shows the order and opens its request.
    dialogos.respuestas = {Respuesta::Si};
    Busca(QStringLiteral("500"));
    auto* orden = qobject_cast<compras::SOrdenCOMPRA*>(FormaPorNombre(QStringLiteral("SOrdenCOMPRA")));
    ASSERT_TRUE(orden);
    EXPECT_EQ(orden->lblFolioORDEN->Caption(), QStringLiteral("500"));
    auto* solicitud = qobject_cast<SCheque*>(FormaPorNombre(QStringLiteral("SCheque")));
    ASSERT_TRUE(solicitud);
    // One class, SCheque, serves both kinds of request under two names: SCheque for an order from
    // a quotation and SChequeD for a direct one. The name, not the class, proves which path was
    // taken.
    EXPECT_EQ(FormaPorNombre(QStringLiteral("SChequeD")), nullptr);
    EXPECT_EQ(solicitud->sText1[2]->TextoSinFormato(), QStringLiteral("500"));
    EXPECT_EQ(solicitud->Label11->Caption(), QStringLiteral("CONTADO"));
    EXPECT_EQ(solicitud->Text1_2->TextoSinFormato(), QStringLiteral("1"));
    EXPECT_TRUE(solicitud->btnIMPRIMIR->isEnabled());
    // Closing the order blanks the request but leaves its window open, so the pointer is still
    // valid for the checks below.
    orden->close();
    // Trimmed because an emptied field may still return blanks.
    EXPECT_EQ(solicitud->sText1[2]->TextoSinFormato().trimmed(), QString());
    EXPECT_FALSE(solicitud->btnIMPRIMIR->isEnabled());
}

TEST_P(LocalizadorSolicitudCheque, OrdenDeContratoAbreLaOrdenDirectaYSuSolicitud)
{
    Busca(QStringLiteral("600"));
    auto* orden = qobject_cast<compras::SOrdenCOMPRAD*>(FormaPorNombre(QStringLiteral("SOrdenCOMPRAD")));
    ASSERT_TRUE(orden);
    EXPECT_EQ(orden->lblFolioORDEN->Caption(), QStringLiteral("600"));
    EXPECT_EQ(FormaPorNombre(QStringLiteral("SOrdenCOMPRA")), nullptr);
    auto* solicitud = qobject_cast<SCheque*>(FormaPorNombre(QStringLiteral("SChequeD")));
    // If the request did not open, the first dialog's text is added to the failure, as it probably
    // says why.
    ASSERT_TRUE(solicitud) << (dialogos.mostrados.empty() ? std::string() : dialogos.mostrados[0].texto.toStdString());
    EXPECT_EQ(solicitud->sText1[2]->TextoSinFormato(), QStringLiteral("600"));
    // The request's own number, 20, comes from the order's consecutive.
    EXPECT_EQ(solicitud->sText2[0]->TextoSinFormato(), QStringLiteral("20"));
    // The locator itself keeps the payment terms of the order it found.
    EXPECT_EQ(localizador_->FormaPago, QStringLiteral("CREDITO 30"));
    orden->close();
    EXPECT_FALSE(solicitud->btnIMPRIMIR->isEnabled());
}

PROVEXA_INSTANCIA_MOTORES(LocalizadorSolicitudCheque);

}  // namespace
}  // namespace provexa::pruebas
