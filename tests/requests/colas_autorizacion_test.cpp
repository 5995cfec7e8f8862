// The queue windows on screen: the direction queue lists a request, opens it after the
// direction's password in the request form in direction mode and refreshes when it becomes
// active again; the purchasing queue's query, its attendant dialog with its password asked
// once, and its search of a folio (its picture is written to /tmp for review).

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "core/forms/formas.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/programa/carpeta.h"
#include "requests/base_solicitudes.h"
#include "requests/claves_autorizacion.h"
#include "requests/forms/colas_autorizacion.h"
#include "requests/forms/dialogos_autorizacion.h"
#include "requests/forms/formas_solicitudes.h"
#include "requests/forms/solmaterial.h"
#include "support/claves_prueba.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/frm_tip.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// Fixture for the queue windows, which open the request form by name and ask for passwords in
// modal dialogs. It registers the forms, sets the test masters and offers helpers to create
// requests and to answer a modal dialog from inside its own event loop.
class VentanaCola : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The parameters are global, so they go back to their defaults here; a value left by
        // another test would otherwise change how the windows behave.
        Parametros() = CParametros{};
        RegistraFormasSolicitudes();
        FijaMaestrasDePrueba(*con);
        // Sub-direction 1 of direction 3 is the one that the requests of this fixture name, and
        // the only one inserted here.
        Inserta(QStringLiteral("GEN_SubDirecDepa"), {{QStringLiteral("SDD_ClaveDire"), 3},
                                                     {QStringLiteral("SDD_ClaveSubDire"), 1},
                                                     {QStringLiteral("SDD_NombreSD"), QStringLiteral("Bacheo Norte")}});
    }
    void TearDown() override
    {
        // Closed as the user leaves them, changes given up.
        dialogos.porOmision = Respuesta::Si;
        // topLevelWidgets() returns a list of its own, so windows can be closed while it is
        // walked. Windows that delete themselves on closing are destroyed later, in Libera, so the
        // pointers stay valid during the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        Libera();
        PruebaSolicitudes::TearDown();
    }
    // Lets pending events run and then delivers the deferred deletions, which processEvents does
    // not do outside a running loop. After it, a QPointer to a closed window that deletes itself
    // is null, and a form can be looked up by name without finding the old one.
    static void Libera()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A request as the queues list it: status changed today at the given time.
    void Pedido(int folio, int situacion, int tipo, int subdireccion, QTime hora, const QString& recibio = {},
                const QString& observaciones = {})
    {
        // The request is dated two days back while its status changes today, so the two dates
        // cannot be confused. The day and the hour of the change go to separate columns,
        // SMSC_FechaSituac and SMSC_HoraSituac.
        const QDate hoy = QDate::currentDate();
        Inserta(QStringLiteral("COM_SolicMaterialC"), {{QStringLiteral("SMSC_Consecutivo"), folio},
                                                       {QStringLiteral("SMSC_FechaSolMA"), QDateTime(hoy.addDays(-2), QTime(0, 0))},
                                                       {QStringLiteral("SMSC_FechaElab"), QDateTime(hoy.addDays(-2), QTime(0, 0))},
                                                       {QStringLiteral("SMSC_Situacion"), situacion},
                                                       {QStringLiteral("SMSC_Tipo1SolMA"), tipo},
                                                       {QStringLiteral("SMSC_Tipo2SolMA"), 2},
                                                       {QStringLiteral("DYD_ClaveDire"), 3},
                                                       {QStringLiteral("DYD_ClaveDepa"), 1},
                                                       {QStringLiteral("SDD_ClaveSubDire"), subdireccion},
                                                       {QStringLiteral("SMSC_FechaSituac"), QDateTime(hoy, QTime(0, 0))},
                                                       {QStringLiteral("SMSC_HoraSituac"), QDateTime(hoy, hora)},
                                                       {QStringLiteral("SMSC_Recibio"), recibio},
                                                       {QStringLiteral("SMSC_Observaciones"), observaciones},
                                                       {QStringLiteral("Usuario_ID"), 9}});
        // Gives the request one line with default contents, so that it is not just a header when
        // the form loads it.
        GuardaLinea(folio, {});
    }
    // Answers the next modal password dialog with `clave`, then presses its Aceptar.
    static void ContestaClave(const QString& clave)
    {
        // The zero timer fires once the event loop runs again, which is inside the modal dialog.
        // It must therefore be set before the call that opens the dialog, since that call does not
        // return until the dialog closes. The password is captured by value because this function
        // has ended by then.
        QTimer::singleShot(0, [clave] {
            auto* d = qobject_cast<DialogoClaveAutorizacion*>(QApplication::activeModalWidget());
            if (!d) return;
            d->txtCONTRASENA->setText(clave);
            d->CompruebaContrasena();
            // A refused password leaves Aceptar disabled. The dialog is then rejected, since
            // otherwise it would stay open and the test would wait for ever.
            if (d->btnACEPTAR->isEnabled()) d->btnACEPTAR->click();
            else d->reject();
        });
    }
};

}  // namespace

// Follows request 40 from the list to the form and back: a refusal by status, a wrong password,
// the right one, a second opening without a password, and the refresh of the list.
TEST_P(VentanaCola, LaDireccionAbreUnaSolicitudConSuClaveYSeRefrescaAlVolver)
{
    // Status 5 is listed as "Aut.S." and may be opened by the direction; status 1 is listed too
    // but still lacks the sub-direction's authorisation. The earlier hour puts request 40 in the
    // first row.
    Pedido(40, 5, 1, 1, QTime(9, 30));
    Pedido(41, 1, 1, 1, QTime(10, 0));
    QPointer<SolicAutDIRECCION> cola = new SolicAutDIRECCION;
    cola->show();
    QCoreApplication::processEvents();
    cola->txtClaveDire->setText(3);
    QTest::mouseClick(cola->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(cola->FG->rowCount(), 2);
    // The folio is shown padded to six digits. Grid items count rows from 0, while
    // SeleccionaRenglon and RenglonActual count from 1, so item row 0 is row 1 of the calls below.
    EXPECT_EQ(cola->FG->item(0, 0)->text(), QStringLiteral("000040"));
    EXPECT_EQ(cola->FG->item(0, 5)->text(), QStringLiteral("Aut.S."));
    EXPECT_EQ(cola->lblSolicitudes->text(), QStringLiteral("2"));

    // A request the sub-direction has not authorised is refused before any password.
    cola->SeleccionaRenglon(2);
    // No answer is prepared for a password dialog here: the refusal has to come first, and a
    // dialog opened at this point would block the test.
    cola->AbreRenglonActual();
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, solicitudes::textos::colas::kSinAutorizarSubdireccion);

    // A wrong password opens nothing.
    cola->SeleccionaRenglon(1);
    // This is the master of sub-direction 3, typed in the dialog of direction 3. The key agrees
    // but the prefix does not, so it is refused and the form must not exist afterwards.
    ContestaClave(QStringLiteral("QSUBDIR3"));
    cola->AbreRenglonActual();
    EXPECT_EQ(FormaPorNombre(QStringLiteral("Solmaterial")), nullptr);

    ContestaClave(QStringLiteral("qdirecc3"));
    cola->AbreRenglonActual();
    QPointer<Solmaterial> forma = qobject_cast<Solmaterial*>(FormaPorNombre(QStringLiteral("Solmaterial")));
    ASSERT_TRUE(forma);
    // The opening flag is what puts the form in direction mode; the option checked below is
    // enabled as a result.
    EXPECT_TRUE(forma->Controlador().apertura.gSMSAutDireccion);
    EXPECT_EQ(forma->Controlador().encabezado.folio, 40);
    EXPECT_TRUE(forma->Controlador().Cargada());
    EXPECT_TRUE(forma->Option3[2]->isEnabled());  // "Autorizada x Direcc Area"

    // A second request of the same direction opens with no password.
    forma->close();
    // The closed form has to be destroyed before the next opening, or the search by name could
    // return the old one.
    Libera();
    int preguntas = 0;
    // Counts any modal dialog that appears and rejects it, so that an unexpected password question
    // makes the test fail instead of hang.
    QTimer::singleShot(0, [&preguntas] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++preguntas;
            d->reject();
        }
    });
    cola->AbreRenglonActual();
    // If no dialog opened, the timer may not have fired yet. Running it here matters, as it holds
    // a reference to the local counter and must not be left pending.
    QCoreApplication::processEvents();
    EXPECT_EQ(preguntas, 0);
    forma = qobject_cast<Solmaterial*>(FormaPorNombre(QStringLiteral("Solmaterial")));
    ASSERT_TRUE(forma);
    forma->close();
    Libera();

    // Back in the queue, the list shows what changed meanwhile, at the row that was opened.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Situacion = 2, SMSC_ConsecCOM = 1 WHERE SMSC_Consecutivo = 40"));
    // Request 40 now has status 2, so the box for that status is ticked; without it the row would
    // drop out of the list and the count of two would not hold.
    cola->Check2[2]->setValue(true);
    // Called directly in place of the window becoming active, so that the refresh does not depend
    // on the window manager.
    cola->Activacion();
    ASSERT_EQ(cola->FG->rowCount(), 2);
    EXPECT_EQ(cola->FG->item(0, 6)->text(), QStringLiteral("1"));
    EXPECT_EQ(cola->RenglonActual(), 1);
}

// The same path for the sub-direction, which also requires its own key before the query runs. Both
// requests have status 1, the one this queue authorises.
TEST_P(VentanaCola, LaSubdireccionAbreSuSolicitudEnValoracion)
{
    Pedido(41, 1, 1, 1, QTime(10, 0));
    Pedido(42, 1, 2, 1, QTime(11, 0));
    QPointer<SolicAutSubDIRECCION> cola = new SolicAutSubDIRECCION;
    cola->show();
    QCoreApplication::processEvents();
    cola->txtClaveDire->setText(3);
    QTest::mouseClick(cola->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);  // the sub-direction is required
    EXPECT_EQ(dialogos.mostrados[0].texto, solicitudes::textos::colas::kSinSubdireccion);
    cola->txtClaveSubDire->setText(1);
    QTest::mouseClick(cola->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(cola->FG->rowCount(), 2);
    // This queue starts on its last row, unlike the purchasing queue, which starts on the first.
    // The test therefore selects row 1 explicitly to open folio 41.
    EXPECT_EQ(cola->RenglonActual(), 2);  // the last row
    cola->SeleccionaRenglon(1);
    ContestaClave(QStringLiteral("qsubdir3"));
    cola->AbreRenglonActual();
    QPointer<Solmaterial> forma = qobject_cast<Solmaterial*>(FormaPorNombre(QStringLiteral("Solmaterial")));
    ASSERT_TRUE(forma);
    EXPECT_TRUE(forma->Controlador().apertura.gSMSAutSubdireccion);
    EXPECT_EQ(forma->Controlador().encabezado.folio, 41);
    EXPECT_TRUE(forma->Option3[5]->isEnabled());  // "Autorizada por Subdirección"
}

// Marking a request as a stock purchase asks a question and then the stock password. A wrong
// password must leave the mark off, and the right one sets it.
TEST_P(VentanaCola, LaCompraParaStockPideSuClave)
{
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
    ASSERT_TRUE(f->Preparada());
    f->show();
    QCoreApplication::processEvents();
    for (const auto& [clave, marcada] : {std::pair{QStringLiteral("otra"), false}, std::pair{QStringLiteral("qrvwpz"), true}}) {
        SCOPED_TRACE(clave.toStdString());
        // The scripted yes answers the question asked before the password. It is set again in each
        // round because every attempt uses its own answer.
        dialogos.respuestas = {Respuesta::Si};
        // Prepared before MarcaParaStock, which opens the password dialog and does not return
        // until it is closed.
        ContestaClave(clave);
        f->Cabecera().MarcaParaStock(true);
        EXPECT_EQ(f->Controlador().encabezado.paraStock, marcada);
    }
}

// A long walk through the purchasing queue with a single window, so the order counts: the password
// given in the middle is what lets the later dialog open without one, and the row numbers rely on
// the requests being listed by hour.
TEST_P(VentanaCola, ComprasConsultaAsignaQuienAtiendeYLocalizaUnFolio)
{
    Pedido(50, 2, 1, 1, QTime(8, 5), QStringLiteral("ANA RUIZ"), QStringLiteral("Papelería para el área de bacheo"));
    Pedido(51, 2, 2, 1, QTime(9, 40), QString(), QStringLiteral("Urgente: tóner para la impresora de ventanilla"));
    Pedido(52, 2, 3, 1, QTime(11, 15), QStringLiteral("LUIS O'HARA"), QStringLiteral("Contrato de mantenimiento de bombas"));
    Pedido(53, 5, 4, 1, QTime(12, 0));
    Pedido(54, 2, 5, 1, QTime(16, 20), QString(), QStringLiteral("Asignada urgente: refacciones"));
    // Gives folio 50 a purchasing number that differs from its folio, so that the searches at the
    // end can tell the two apart.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_ConsecCOM = 12 WHERE SMSC_Consecutivo = 50"));
    Inserta(QStringLiteral("COM_PersonalCOMPRAS"), {{QStringLiteral("PCO_Clave"), 1},
                                                    {QStringLiteral("PCO_Tipo"), 1},
                                                    {QStringLiteral("PCO_Nombre"), QStringLiteral("ANA RUIZ")}});
    QPointer<SolicAutCOMPRASSub> cola = new SolicAutCOMPRASSub;
    cola->resize(1250, 620);
    cola->show();
    QCoreApplication::processEvents();
    QTest::mouseClick(cola->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(cola->FG->rowCount(), 5);  // authorised by the direction or by a sub-direction
    EXPECT_EQ(cola->FG->horizontalHeaderItem(2)->text(), QStringLiteral("Fecha Aut."));
    EXPECT_EQ(cola->RenglonActual(), 1);
    // The file name is fixed, so only one kind of engine writes it; otherwise the PostgreSQL run
    // would replace the picture of the other.
    if (!EsPostgres()) cola->grab().save(QStringLiteral("/tmp/cola_compras.png"));

    // The history of the selected request, in a balloon with a fixed-width font.
    QString titulo, texto;
    bool fija = false;
    // VerGestiones does not return while its balloon is open, so the contents are read from within
    // its loop and the balloon is then closed. Capturing the locals by reference works because
    // they outlive that call.
    QTimer::singleShot(0, [&] {
        if (auto* tip = qobject_cast<ui::FrmTip*>(QApplication::activeModalWidget())) {
            titulo = tip->Titulo()->text();
            texto = tip->Texto()->toPlainText();
            fija = QFontInfo(tip->Texto()->font()).fixedPitch();
            tip->reject();
        }
    });
    cola->VerGestiones();
    EXPECT_EQ(titulo, QStringLiteral("GESTIONES DE LA SOLICITUD : 000050"));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Responsable : ANA RUIZ"))) << texto.toStdString();
    EXPECT_TRUE(fija);

    // Neither acceptance box: refused; the next press runs the query at once.
    cola->Check3->setValue(false);
    // The query is refused with an error box. The grid is then emptied by hand, so that the five
    // rows seen after the next press can only come from a query that really ran.
    QTest::mouseClick(cola->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
    cola->Check3->setValue(true);
    cola->FG->clearContents();
    cola->FG->setRowCount(0);
    QTest::mouseClick(cola->btnPROCESAR, Qt::LeftButton);
    EXPECT_EQ(cola->FG->rowCount(), 5);

    // F9 on the urgent request: the password once, then the attendant key 1.
    cola->SeleccionaRenglon(2);
    cola->AsignaPersona(false);
    QPointer<SolicAutCOMPRAS1> d = cola->DialogoPersona();
    ASSERT_TRUE(d);
    // Until the password is accepted the attendant's key stays disabled, so nothing can be
    // assigned by typing ahead.
    EXPECT_TRUE(d->txtCONTRASENA->isEnabled());
    EXPECT_FALSE(d->txtClavePERSONA->isEnabled());
    d->txtCONTRASENA->setText(QStringLiteral("mblyqdte"));
    d->CompruebaContrasena();
    EXPECT_TRUE(cola->ClaveComprasDada());
    ASSERT_TRUE(d->txtClavePERSONA->isEnabled());
    // Key 7 is not on the staff. The scripted yes answers the question this raises, and the dialog
    // then expects a name, with no looked-up name on show.
    d->txtClavePERSONA->setText(7);
    dialogos.respuestas = {Respuesta::Si};
    d->SaleClave();
    EXPECT_FALSE(d->lblPERSONA->isVisible());
    // Too little to count as a name: it is refused with a message, and the full name typed next is
    // accepted.
    d->txtPERSONA->setText(QStringLiteral("Lu"));
    d->SaleNombre();
    EXPECT_EQ(dialogos.mostrados.back().texto, solicitudes::textos::claves::kSinNombrePersona);
    d->txtPERSONA->setText(QStringLiteral("Marta Díaz"));
    d->SaleNombre();
    ASSERT_TRUE(d->btnACEPTARPersona->isEnabled());
    d->AceptaPersona();
    Libera();
    // The request keeps the attendant's name in capitals, while the staff table keeps it as it was
    // typed.
    EXPECT_EQ(Valor(QStringLiteral("SELECT SMSC_Recibio FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 51")).toString(),
              QStringLiteral("MARTA DÍAZ"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT PCO_Nombre FROM COM_PersonalCOMPRAS WHERE PCO_Clave = 7 AND PCO_Tipo = 1")).toString(),
              QStringLiteral("Marta Díaz"));
    ASSERT_EQ(cola->FG->rowCount(), 5);
    EXPECT_EQ(cola->FG->item(1, 8)->text(), QStringLiteral("MARTA DÍAZ"));
    // The list is read again after the assignment, but the selection stays on the request that was
    // being worked on.
    EXPECT_EQ(cola->RenglonActual(), 2);

    // Opened again while the queue stays: no password, key 1 proposed.
    cola->SeleccionaRenglon(3);
    cola->AsignaPersona(true);
    d = cola->DialogoPersona();
    ASSERT_TRUE(d);
    // The password is remembered by the queue window, not by the dialog, which is a new object
    // each time.
    EXPECT_FALSE(d->txtCONTRASENA->isEnabled());
    EXPECT_EQ(d->txtClavePERSONA->text(), QStringLiteral("1"));
    d->close();
    Libera();

    // A right click on a request in valuation or authorised by the sub-direction does nothing.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Situacion = 1 WHERE SMSC_Consecutivo = 54"));
    // Folio 54 has just gone back to status 1. Ticking that status keeps it listed, so the grid
    // still has five rows and row 5 is this request; row 4 is folio 53, with status 5.
    cola->Check2[1]->setValue(true);
    QTest::mouseClick(cola->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(cola->FG->rowCount(), 5);
    for (int renglon : {4, 5}) {
        cola->SeleccionaRenglon(renglon);
        cola->AsignaPersona(true);
        EXPECT_FALSE(cola->DialogoPersona()) << renglon;
    }

    // The search of a purchasing number, and of a request folio.
    cola->Localiza(1, 12);
    EXPECT_EQ(cola->RenglonActual(), 1);
    // The first argument chooses what is searched: 1 is the purchasing number and 2 the request
    // folio. Number 12 belongs to folio 50, in row 1, and folio 52 is in row 3.
    cola->Localiza(2, 52);
    EXPECT_EQ(cola->RenglonActual(), 3);
    dialogos.Limpia();
    cola->Localiza(3, 999);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("NO ENCONTRADO"));
}

// The attendant is stored under the key whose name the dialog shows: a key typed over another
// and never looked up is looked up when Aceptar is pressed, and no name goes under key 0.
TEST_P(VentanaCola, ElAtendienteSeGuardaSoloBajoLaClaveCuyoNombreMuestra)
{
    Pedido(51, 2, 2, 1, QTime(9, 40), QStringLiteral("PEDRO SOLIS"));
    // Two staff members with different keys are needed, so that a name stored under the wrong key
    // would show as a changed row.
    for (const auto& [clave, nombre] : {std::pair{1, "ANA RUIZ"}, std::pair{5, "JUAN PEREZ"}})
        Inserta(QStringLiteral("COM_PersonalCOMPRAS"), {{QStringLiteral("PCO_Clave"), clave},
                                                        {QStringLiteral("PCO_Tipo"), 1},
                                                        {QStringLiteral("PCO_Nombre"), QString::fromUtf8(nombre)}});
    QPointer<SolicAutCOMPRASSub> cola = new SolicAutCOMPRASSub;
    cola->show();
    QCoreApplication::processEvents();
    QTest::mouseClick(cola->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(cola->FG->rowCount(), 1);
    cola->SeleccionaRenglon(1);
    cola->AsignaPersona(false);
    QPointer<SolicAutCOMPRAS1> d = cola->DialogoPersona();
    ASSERT_TRUE(d);
    d->txtCONTRASENA->setText(QStringLiteral("mblyqdte"));
    d->CompruebaContrasena();
    ASSERT_TRUE(d->txtClavePERSONA->isEnabled());
    // These two lambdas read the stored values from the database, so the checks below do not
    // depend on what the dialog displays.
    const auto recibio = [this] {
        return Valor(QStringLiteral("SELECT SMSC_Recibio FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 51")).toString();
    };
    const auto personal = [this](int clave) {
        return Valor(QStringLiteral("SELECT PCO_Nombre FROM COM_PersonalCOMPRAS WHERE PCO_Clave = ? AND PCO_Tipo = 1"), {clave})
            .toString();
    };

    // The row's attendant is not on the staff (no key): correcting the name alone stores nothing.
    ASSERT_EQ(d->txtClavePERSONA->TextoSinFormato().toInt(), 0);
    d->ClicNombre();
    d->txtPERSONA->setText(QStringLiteral("PEDRO SOLIS M."));
    d->SaleNombre();
    // Aceptar is enabled by the corrected name alone, so the missing key has to be caught when it
    // is pressed.
    ASSERT_TRUE(d->btnACEPTARPersona->isEnabled());
    dialogos.Limpia();
    d->AceptaPersona();
    // The dialog must still be open after the refusal, since the rest of the test goes on in it.
    ASSERT_TRUE(d);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, solicitudes::textos::claves::kSinClavePersona);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_PersonalCOMPRAS WHERE PCO_Clave = 0")).toInt(), 0);
    EXPECT_EQ(recibio(), QStringLiteral("PEDRO SOLIS"));

    // Key 5 looked up, then key 1 typed over it and Aceptar pressed without leaving the field:
    // key 1 is looked up and shown, nothing stored; the next Aceptar stores key 1's name.
    d->txtClavePERSONA->setText(5);
    d->SaleClave();
    ASSERT_EQ(d->lblPERSONA->Caption(), QStringLiteral("JUAN PEREZ"));
    // setText does not run the lookup that leaving the field does. The field now says 1 while the
    // label still shows the name of key 5, which is the mismatch under test.
    d->txtClavePERSONA->setText(1);
    d->AceptaPersona();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->lblPERSONA->Caption(), QStringLiteral("ANA RUIZ"));
    EXPECT_EQ(recibio(), QStringLiteral("PEDRO SOLIS"));
    // Had the displayed name been stored with the typed key, key 1 would now read JUAN PEREZ. Both
    // staff rows must be as they were inserted.
    EXPECT_EQ(personal(1), QStringLiteral("ANA RUIZ"));
    EXPECT_EQ(personal(5), QStringLiteral("JUAN PEREZ"));
    // The key and the displayed name now agree, so this second press stores the attendant and
    // closes the dialog.
    d->AceptaPersona();
    Libera();
    EXPECT_FALSE(d);
    EXPECT_EQ(recibio(), QStringLiteral("ANA RUIZ"));
    EXPECT_EQ(personal(1), QStringLiteral("ANA RUIZ"));
    EXPECT_EQ(personal(5), QStringLiteral("JUAN PEREZ"));
}

// Leaving the direction with Tab looks it up and enables the sub-direction field. That has to
// happen before the focus moves on, or Tab would skip a field that is still disabled.
TEST_P(VentanaCola, TabDeLaDireccionLlevaALaSubdireccion)
{
    RegistraBusquedasAreasSMS();
    QPointer<SolicAutSubDIRECCION> cola = new SolicAutSubDIRECCION;
    cola->show();
    // focusWidget() is null while no window of the program is active, so the window is activated
    // and waited for before any key is sent.
    QApplication::setActiveWindow(cola);
    ASSERT_TRUE(QTest::qWaitForWindowActive(cola));
    cola->txtClaveDire->setFocus();
    QTest::keyClicks(cola->txtClaveDire, QStringLiteral("3"));
    QTest::keyClick(cola->txtClaveDire, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // The direction has sub-directions: the next field is the sub-direction, not one after it.
    ASSERT_TRUE(cola->txtClaveSubDire->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), cola->txtClaveSubDire);
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    // Undoes the registration made at the start of the test, so that the area searches do not stay
    // in place for the others.
    LiberaAreasSMS();
}

// The attendant chosen from the keyboard is recorded with Enter on Aceptar, and a new one typed
// by name is recorded with a click on Aceptar.
TEST_P(VentanaCola, AceptarDelAtendienteConEnterYConElRaton)
{
    Inserta(QStringLiteral("COM_PersonalCOMPRAS"), {{QStringLiteral("PCO_Clave"), 1},
                                                    {QStringLiteral("PCO_Tipo"), 1},
                                                    {QStringLiteral("PCO_Nombre"), QStringLiteral("ANA RUIZ")}});
    // One round: the key typed, the name typed when the key is new, whether Aceptar is clicked or
    // gets Enter, and the name the request must hold afterwards.
    struct Caso {
        const char* clave;
        const char* nombre;  // typed for a new key; empty: the key exists
        bool conRaton;
        const char* guardado;
    };
    const Caso casos[] = {{"1", "", false, "ANA RUIZ"}, {"9", "Marta Diaz", true, "MARTA DIAZ"}};
    // Each round has its own request, 60 and then 61. The first is still listed in the second
    // round, which is why the last row is the one selected.
    int folio = 60;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        Pedido(folio, 2, 1, 1, QTime(9, 0));
        QPointer<SolicAutCOMPRASSub> cola = new SolicAutCOMPRASSub;
        cola->show();
        QCoreApplication::processEvents();
        QTest::mouseClick(cola->btnPROCESAR, Qt::LeftButton);
        ASSERT_GE(cola->FG->rowCount(), 1);
        cola->SeleccionaRenglon(cola->FG->rowCount());
        cola->AsignaPersona(false);
        QPointer<SolicAutCOMPRAS1> d = cola->DialogoPersona();
        ASSERT_TRUE(d);
        // The password is typed only if the dialog asks for it, so the round works whether or not
        // it has already been given.
        if (d->txtCONTRASENA->isEnabled()) {
            d->txtCONTRASENA->setText(QStringLiteral("mblyqdte"));
            d->CompruebaContrasena();
        }
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        ASSERT_TRUE(d->txtClavePERSONA->isEnabled());
        d->txtClavePERSONA->setFocus();
        // The field may come with a proposed key. Selecting it makes the typed digits replace it;
        // otherwise 9 could be added to the key already there.
        d->txtClavePERSONA->selectAll();
        QTest::keyClicks(d->txtClavePERSONA, QString::fromLatin1(c.clave));
        dialogos.respuestas = {Respuesta::Si};
        QTest::keyClick(d->txtClavePERSONA, Qt::Key_Return);
        // Where the focus lands shows how the key was taken: a known key goes straight to Aceptar,
        // while a new one, after the scripted yes, goes to the name.
        if (*c.nombre) {
            ASSERT_EQ(QApplication::focusWidget(), d->txtPERSONA);
            QTest::keyClicks(d->txtPERSONA, QString::fromUtf8(c.nombre));
        } else {
            ASSERT_EQ(QApplication::focusWidget(), d->btnACEPTARPersona);
        }
        // In the mouse round the name has not been confirmed with a key, so the click must both
        // take the focus from the name field and record the attendant.
        if (c.conRaton) QTest::mouseClick(d->btnACEPTARPersona, Qt::LeftButton);
        else QTest::keyClick(d->btnACEPTARPersona, Qt::Key_Return);
        Libera();
        EXPECT_FALSE(d);
        EXPECT_EQ(Valor(QStringLiteral("SELECT SMSC_Recibio FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = %1").arg(folio))
                      .toString(),
                  QString::fromUtf8(c.guardado));
        if (cola) cola->close();
        // The windows of this round are destroyed before the next one opens its own queue, so the
        // active window and the focus are not shared between rounds.
        Libera();
        ++folio;
    }
}

// Authorises a request from end to end: opened from the queue with the direction's password,
// marked as authorised, saved by the form, and seen in the list with its new status and purchasing
// number.
TEST_P(VentanaCola, LaDireccionAutorizaYLaFormaGuardaConNumeroDeCompras)
{
    for (const auto& [clave, nombre] : {std::pair{0, ""}, std::pair{1, "Almacén general"}})
        Inserta(QStringLiteral("INV_Almacen"), {{QStringLiteral("ALM_Clave"), clave}, {QStringLiteral("ALM_Nombre"), QString::fromUtf8(nombre)}});
    Inserta(QStringLiteral("INV_TipoOrigenDestino"), {{QStringLiteral("TOD_Clave"), 5},
                                                      {QStringLiteral("TOD_Descripcion"), QStringLiteral("Oficinas")},
                                                      {QStringLiteral("TOD_Direccion"), 0}});
    Pedido(40, 5, 1, 1, QTime(9, 30));
    // Fills in the use and destination of the request with the rows inserted above, which Pedido
    // leaves unset, so that the form has them when it saves.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_ParaUsoEn = 1, TOD_Clave = 5 WHERE SMSC_Consecutivo = 40"));
    QPointer<SolicAutDIRECCION> cola = new SolicAutDIRECCION;
    cola->show();
    QCoreApplication::processEvents();
    cola->txtClaveDire->setText(3);
    // After the save the request has status 2. Ticking that box beforehand keeps it in the list
    // when the queue refreshes.
    cola->Check2[2]->setValue(true);
    // The save stamps the status change with the time it runs.
    cola->txtHoraINI->clear();
    // With both hours empty, the status change is not left out for the time of day at which the
    // test happens to run.
    cola->txtHoraFIN->clear();
    QTest::mouseClick(cola->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(cola->FG->rowCount(), 1);
    ContestaClave(QStringLiteral("QDIRECC3"));
    cola->AbreRenglonActual();
    QPointer<Solmaterial> forma = qobject_cast<Solmaterial*>(FormaPorNombre(QStringLiteral("Solmaterial")));
    ASSERT_TRUE(forma);
    ASSERT_TRUE(forma->Option3[2]->isEnabled());
    QTest::mouseClick(forma->Option3[2], Qt::LeftButton);
    ASSERT_TRUE(forma->Option3[2]->isChecked());
    // Emits the toolbar's own signal in place of a click on its button, so that only the form's
    // response to saving is exercised.
    emit forma->BtnBarra1->btnGUARDARClick();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SMSC_Situacion FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 40")).toInt(), 2)
        << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // No other request exists in this test, so the number given on authorisation is the first, 1.
    EXPECT_EQ(Valor(QStringLiteral("SELECT SMSC_ConsecCOM FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 40")).toInt(), 1);
    dialogos.porOmision = Respuesta::Si;
    forma->close();
    Libera();
    // The queue still holds the rows of its earlier query; activating it reads them again, and the
    // new status and number appear.
    cola->Activacion();
    ASSERT_EQ(cola->FG->rowCount(), 1);
    EXPECT_EQ(cola->FG->item(0, 5)->text(), QStringLiteral("Autor."));
    EXPECT_EQ(cola->FG->item(0, 6)->text(), QStringLiteral("1"));
}

// Runs each test of the fixture once for each engine. Without this line the parameterised tests
// would be compiled but not run.
PROVEXA_INSTANCIA_MOTORES(VentanaCola);
