// The concentrate and list windows on screen: candidates listed and marked, fewer than two
// refused, the product summary processed and generated, the marks changed after processing,
// a concentrate cancelled and printed by its folio, and the list report's products balloon in
// a fixed-width font (the concentrate window's picture is written to /tmp for review).

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/printing/sesion_impresion.h"
#include "requests/base_solicitudes.h"
#include "requests/concentrado_solicitudes.h"
#include "requests/forms/formas_solicitudes.h"
#include "requests/forms/frm_concentrado.h"
#include "requests/forms/frm_listado.h"
#include "requests/listado_solicitudes.h"
#include "ui/forms/frm_tip.h"

namespace provexa::pruebas {
namespace {

namespace sol = provexa::solicitudes;

// Drives the concentrate and list windows over a database seeded with three authorised requests,
// 41, 42 and 43, which share product P-016. A test lists, marks, processes and generates through
// the buttons or the form's own methods, while `dialogos` supplies the scripted answers and
// records the messages. The outcome is then read from the grids, from the tables and from whether
// a PDF appeared in a temporary folder. Other tests create the concentrate directly with
// GeneraConcentrado and use the windows only to print or cancel it.
class VentanaConcentrado : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this one by itself; without the
        // check the inserts would run on a database that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros() = CParametros{};
        // The first folio to hand out. It lies above 41 to 43, so the first concentrate gets 500
        // and the next one 501.
        Parametros().PAR_FolioInicialSMS = 500;
        Parametros().PAR_CONClaveDire = 3;
        Parametros().PAR_CONEntregarEn = 1;
        gFechaProceso = QDate::currentDate();
        Ejecuta(QStringLiteral("UPDATE GEN_Unidad SET UNI_Descripcion = 'PIEZA' WHERE UNI_Clave = 1"));
        // Five lines over three products. P-016 is in all three requests, 2 + 3 + 5 = 10, while
        // P-001 and P-002 appear once each, so the summary has three rows.
        const struct {
            int folio;
            QTime hora;
            const char* recibio;
            const char* observaciones;
            std::vector<std::pair<const char*, double>> lineas;
        } pedidos[] = {
            {41, QTime(8, 10), "ANA RUIZ", "Papelería para bacheo", {{"P-016", 2}, {"P-001", 10}}},
            {42, QTime(9, 25), "LUIS PEREZ", "Material de oficina del área", {{"P-016", 3}, {"P-002", 1}}},
            {43, QTime(12, 40), "ANA RUIZ", "Reposición de engrapadoras", {{"P-016", 5}}},
        };
        const QDate hoy = QDate::currentDate();
        for (const auto& p : pedidos) {
            // The request date is three days back but the status date is today, and the hour of
            // the status sits in its own column, which one of the tests changes separately.
            Inserta(QStringLiteral("COM_SolicMaterialC"),
                    {{QStringLiteral("SMSC_Consecutivo"), p.folio},
                     {QStringLiteral("SMSC_FechaSolMA"), QDateTime(hoy.addDays(-3), QTime(0, 0))},
                     {QStringLiteral("SMSC_Situacion"), 2},
                     {QStringLiteral("SMSC_Tipo1SolMA"), 1},
                     {QStringLiteral("SMSC_Tipo2SolMA"), 2},
                     {QStringLiteral("DYD_ClaveDire"), 3},
                     {QStringLiteral("DYD_ClaveDepa"), 1},
                     {QStringLiteral("SMSC_FechaSituac"), QDateTime(hoy, QTime(0, 0))},
                     {QStringLiteral("SMSC_HoraSituac"), QDateTime(hoy, p.hora)},
                     {QStringLiteral("SMSC_Recibio"), QString::fromUtf8(p.recibio)},
                     {QStringLiteral("SMSC_Observaciones"), QString::fromUtf8(p.observaciones)}});
            int renglon = 0;
            for (const auto& [producto, cantidad] : p.lineas)
                GuardaLinea(p.folio, {++renglon, QString::fromLatin1(producto), cantidad});
        }
        // A stock of 4 against the 10 requested of P-016 gives the shortage of 6 that the summary
        // is checked for.
        Inserta(QStringLiteral("INV_Existencias"), {{QStringLiteral("EMP_Clave"), 1},
                                                    {QStringLiteral("PRD_Codigo"), QStringLiteral("P-016")},
                                                    {QStringLiteral("EXI_AAAAMMProceso"), 999999},
                                                    {QStringLiteral("ALM_Clave"), 0},
                                                    {QStringLiteral("EXI_ExistenciaActual"), 4}});
        ASSERT_TRUE(carpetaVentana_.isValid());
        // The file does not exist until something is printed, so its mere presence tells the tests
        // whether a printout took place.
        pdfVentana_ = carpetaVentana_.filePath(QStringLiteral("ventana.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdfVentana_));
    }
    void TearDown() override
    {
        // gImpresora is global and outlives the fixture, so it must let go of a destination inside
        // a folder that is removed with the fixture.
        gImpresora.EstableceDestino(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QCoreApplication::processEvents();
        // processEvents leaves deferred deletions waiting; sending them here destroys the closed
        // windows before the base fixture takes down what they worked with.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PruebaSolicitudes::TearDown();
    }
    // A cell without an item gives an empty string instead of a null pointer. The same answer
    // comes for a row that does not exist, which lets a test ask for row 0 of an emptied grid.
    QString CeldaVentana(QTableWidget* g, int fila, int columna)
    {
        const QTableWidgetItem* i = g->item(fila, columna);
        return i ? i->text() : QString();
    }
    QTemporaryDir carpetaVentana_;
    QString pdfVentana_;
};

// Answers through the scripted dialogs, but runs `accion` first when `pregunta` is asked: what
// another workstation does while this one's question is on screen.
class VentanaConcentradoAccionEnPregunta final : public Dialogos {
public:
    // Installs itself last, after the question and the action are stored, because members are
    // initialised in the order they are declared. The dialogs in use until then are kept to answer
    // and to be put back.
    VentanaConcentradoAccionEnPregunta(QString pregunta, std::function<void()> accion)
        : pregunta_(std::move(pregunta)), accion_(std::move(accion)), anterior_(InstalaDialogos(this))
    {
    }
    // Puts the earlier dialogs back, so the object must live only as long as the test needs it and
    // end before the fixture does.
    ~VentanaConcentradoAccionEnPregunta() override { InstalaDialogos(anterior_); }
    Respuesta Muestra(const MensajeCaja& m) override
    {
        // The action is taken out before it is called, so it runs once even if the same question
        // comes up again or the action itself raises a message.
        if (m.texto == pregunta_ && accion_) std::exchange(accion_, nullptr)();
        return anterior_->Muestra(m);
    }
    std::optional<QString> PideTexto(const QString& texto, const QString& titulo, const QString& inicial) override
    {
        return anterior_->PideTexto(texto, titulo, inicial);
    }

private:
    QString pregunta_;
    std::function<void()> accion_;
    // Not owned: these are the scripted dialogs of the fixture, to which each call is passed on.
    Dialogos* anterior_;
};

}  // namespace

TEST_P(VentanaConcentrado, ListaProcesaYGeneraElConcentradoDeLasMarcadas)
{
    // QPointer turns null if the window is deleted, so the test never holds a dangling pointer to
    // a widget that may delete itself.
    QPointer<sol::frmGenerarConcentradoSol> v = new sol::frmGenerarConcentradoSol;
    v->resize(1250, 640);
    v->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Concentrado de Solicitudes de MATERIALES y SERVICIOS"));
    QTest::mouseClick(v->btnListar, Qt::LeftButton);
    ASSERT_EQ(v->FG->rowCount(), 3);
    // Folios are shown padded with zeros to six digits.
    EXPECT_EQ(CeldaVentana(v->FG, 0, 0), QStringLiteral("000041"));
    EXPECT_EQ(v->FG->item(0, 7)->checkState(), Qt::Unchecked);
    EXPECT_EQ(v->lblSolicitudes->Caption(), QStringLiteral("3"));

    // One marked: refused.
    v->MarcaIncluir(0, true);
    QTest::mouseClick(v->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, sol::textos::concentrado::kMenosDeDos);
    // The refusal comes before any summary is built, so the product grid must still be empty.
    EXPECT_EQ(v->fgProductos->rowCount(), 0);

    // Three marked: the summary, one row per product.
    v->MarcaIncluir(1, true);
    v->MarcaIncluir(2, true);
    QTest::mouseClick(v->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(v->fgProductos->rowCount(), 3);
    EXPECT_TRUE(v->fraSeleccion->isVisible());
    // The product, the total requested, the stock, the difference and the quantity to ask for: 2 +
    // 3 + 5 = 10, 4 - 10 = -6, so 6. The rows follow the product code, which puts P-016 last.
    const QStringList engrapadora = {CeldaVentana(v->fgProductos, 2, 0), CeldaVentana(v->fgProductos, 2, 3),
                                     CeldaVentana(v->fgProductos, 2, 4), CeldaVentana(v->fgProductos, 2, 5),
                                     CeldaVentana(v->fgProductos, 2, 6)};
    EXPECT_EQ(engrapadora, (QStringList{QStringLiteral("P-016"), QStringLiteral("10"), QStringLiteral("4"),
                                        QStringLiteral("-6"), QStringLiteral("6")}));
    // Row 1 is P-002. A quantity of 0 drops the product from the new request, which is why only
    // two detail lines are expected below.
    v->fgProductos->item(1, 6)->setText(QStringLiteral("0"));  // the toner is left out
    if (!EsPostgres()) v->grab().save(QStringLiteral("/tmp/concentrado_solicitudes.png"));

    // Generating: the listing is not printed (answered No); the new request is 500.
    dialogos.Limpia();
    // Answers the question about printing the listing. The folio message that follows needs no
    // scripted answer.
    dialogos.respuestas = {Respuesta::No};
    QTest::mouseClick(v->btnGenerar, Qt::LeftButton);
    ASSERT_EQ(dialogos.mostrados.size(), 2u) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogos.mostrados[0].texto, sol::textos::concentrado::kPreguntaListado);
    EXPECT_EQ(dialogos.mostrados[1].texto, QStringLiteral("El folio de la solicitud QUEDO con el NUMERO 500, tome nota por favor..."));
    EXPECT_EQ(dialogos.mostrados[1].titulo, QStringLiteral("ADVERTENCIA"));
    EXPECT_FALSE(QFile::exists(pdfVentana_));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 500")).toInt(), 2);
    // The sources are not deleted: each one stays in the table and points to the concentrate
    // through its folio.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC WHERE SMSC_FolioConcentra = 500")).toInt(), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SMSC_Observaciones FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 500")).toString(),
              QStringLiteral("CONCENTRADO DE LAS SOLICITUDES: (41, 42, 43)"));
    EXPECT_FALSE(v->fraSeleccion->isVisible());
    // An empty text here means the listing was cleared, so the same requests cannot be generated
    // twice from old rows.
    EXPECT_EQ(CeldaVentana(v->FG, 0, 0), QString());

    // Listed again: the sources are gone; the concentrate itself is a candidate.
    v->txtHoraINI->clear();
    v->txtHoraFIN->clear();
    QTest::mouseClick(v->btnListar, Qt::LeftButton);
    ASSERT_EQ(v->FG->rowCount(), 1);
    EXPECT_EQ(CeldaVentana(v->FG, 0, 0), QStringLiteral("000500"));
}

TEST_P(VentanaConcentrado, GenerarDespuesDeCambiarLasMarcasPideProcesarDeNuevo)
{
    QPointer<sol::frmGenerarConcentradoSol> v = new sol::frmGenerarConcentradoSol;
    v->show();
    QTest::mouseClick(v->btnListar, Qt::LeftButton);
    ASSERT_EQ(v->FG->rowCount(), 3);
    v->MarcaIncluir(0, true);
    v->MarcaIncluir(1, true);
    QTest::mouseClick(v->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(v->fgProductos->rowCount(), 3);
    // Cancelling hides the product panel but does not forget what was processed, and the marks can
    // be changed again. That is the state this test needs.
    QTest::mouseClick(v->btnCancelar, Qt::LeftButton);
    EXPECT_FALSE(v->fraSeleccion->isVisible());
    v->MarcaIncluir(2, true);
    // Called directly because the panel used for generating is hidden at this point.
    v->Generar();
    ASSERT_FALSE(dialogos.mostrados.empty());
    EXPECT_EQ(dialogos.mostrados.back().texto, sol::textos::concentrado::kMarcasCambiaron);
    // Still the three seeded requests, so the refusal came before anything was written.
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 3);
    // Processing again takes the three.
    QTest::mouseClick(v->btnPROCESAR, Qt::LeftButton);
    dialogos.respuestas = {Respuesta::Si};  // the listing is printed on the way
    v->Generar();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC WHERE SMSC_FolioConcentra = 500")).toInt(), 3);
    EXPECT_TRUE(QFile::exists(pdfVentana_));
}

TEST_P(VentanaConcentrado, LaCancelacionYLaImpresionActuanSobreElFolioDeUnConcentrado)
{
    // Builds the concentrate without a window: the summary is computed from the sources and passed
    // in with the proposed folio, the same data the form would collect.
    sol::DatosConcentrado d;
    d.fuentes = {41, 43};
    d.productos = sol::ResumenConcentrado(con, d.fuentes).value();
    d.folioPropuesto = 500;
    ASSERT_EQ(sol::GeneraConcentrado(ContextoSesion(), *con, d).estado, sol::ResultadoConcentrado::Generado);

    QPointer<sol::frmImpresionConcentradoSMS> imp = new sol::frmImpresionConcentradoSMS;
    imp->show();
    // Request 41 exists but is a source, not a concentrate. Its observations are shown all the
    // same, while printing is refused.
    imp->txtConsecutivo->setText(41);
    imp->Imprimir();
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("El folio de SMS 41, NO ES DE CONCENTRADO, Verifique...."));
    EXPECT_EQ(imp->lblObservaciones->Caption(), QStringLiteral("Papelería para bacheo"));
    EXPECT_FALSE(QFile::exists(pdfVentana_));
    imp->txtConsecutivo->setText(500);
    imp->Imprimir();
    EXPECT_TRUE(QFile::exists(pdfVentana_));
    EXPECT_EQ(imp->lblObservaciones->Caption(), QStringLiteral("CONCENTRADO DE LAS SOLICITUDES: (41, 43)"));
    if (!EsPostgres()) imp->grab().save(QStringLiteral("/tmp/impresion_concentrado.png"));
    imp->close();

    QPointer<sol::frmCancelacionConcentradoSMS> can = new sol::frmCancelacionConcentradoSMS;
    can->show();
    dialogos.Limpia();
    // An empty field is read as folio 0, which is reported as missing before any confirmation is
    // asked, hence a single message.
    can->txtConsecutivo->clear();
    can->Cancelar();
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("El folio de SMS 0, NO EXISTE, Verifique...."));
    // Answered No: nothing changes; Yes: cancelled and the sources are candidates again.
    can->txtConsecutivo->setText(500);
    dialogos.respuestas = {Respuesta::No};
    can->Cancelar();
    // Three seeded requests plus the concentrate make four; the No left them all.
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 4);
    dialogos.respuestas = {Respuesta::Si};
    can->Cancelar();
    EXPECT_EQ(dialogos.mostrados.back().texto, QStringLiteral("El Consentrado de solicitudes se cancelo con exito."));
    // Cancelling removes the concentrate's own row, and the check after it shows that no source is
    // left flagged as concentrated.
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC WHERE SMSC_Concentrado = 1")).toInt(), 0);
    EXPECT_TRUE(can->txtConsecutivo->TextoSinFormato().isEmpty());
}

TEST_P(VentanaConcentrado, UnNumeroQueNoEsFolioNoNombraAOtroConcentrado)
{
    sol::DatosConcentrado d;
    d.fuentes = {41, 43};
    d.productos = sol::ResumenConcentrado(con, d.fuentes).value();
    d.folioPropuesto = 500;
    ASSERT_EQ(sol::GeneraConcentrado(ContextoSesion(), *con, d).estado, sol::ResultadoConcentrado::Generado);

    // 4294967796 is 500 once cut to 32 bits; 500.5 is no whole folio.
    const std::pair<const char*, const char*> casosFolioVentana[] = {
        {"4294967796", "El folio de SMS 4294967796, NO EXISTE, Verifique...."},
        {"500.5", "El folio de SMS 500.5, NO EXISTE, Verifique...."},
    };
    QPointer<sol::frmCancelacionConcentradoSMS> can = new sol::frmCancelacionConcentradoSMS;
    can->show();
    for (const auto& [escrito, mensaje] : casosFolioVentana) {
        SCOPED_TRACE(escrito);
        dialogos.Limpia();
        // Yes is ready on purpose: if the number were taken for 500, the cancellation would go
        // through and the row counts below would change.
        dialogos.respuestas = {Respuesta::Si};
        can->txtConsecutivo->setText(QString::fromLatin1(escrito));
        can->Cancelar();
        ASSERT_FALSE(dialogos.mostrados.empty());
        // The message repeats the number as it was typed, not a rounded or shortened one.
        EXPECT_EQ(dialogos.mostrados[0].texto, QString::fromUtf8(mensaje));
        EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 4);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC WHERE SMSC_FolioConcentra = 500")).toInt(), 2);
    }
    // The same folio written whole is the concentrate.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::No};
    // A zero fraction still makes a whole number, so this is folio 500. Only the check is run,
    // without the cancellation, and it must pass in silence.
    can->txtConsecutivo->setText(QStringLiteral("500.0"));
    EXPECT_TRUE(can->RevisaFolio());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(VentanaConcentrado, UnaFuenteQueOtraEstacionCambioDespuesDeListarNoSeConcentra)
{
    struct Caso {
        const char* nombre;
        const char* cambio;  // what the other workstation did to request 42 after the listing
    };
    // Each change is a SET fragment applied to request 42. The last one copies the status date,
    // stored at midnight, over the hour, so 09:25 becomes 00:00 and the request no longer matches
    // what was listed.
    const Caso casos[] = {
        {"recibió orden de compra", "SMSC_FolioORC = 77"},
        {"cancelada", "SMSC_Situacion = 4"},
        {"autorizada de nuevo fuera de las horas listadas", "SMSC_HoraSituac = SMSC_FechaSituac"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QPointer<sol::frmGenerarConcentradoSol> v = new sol::frmGenerarConcentradoSol;
        v->show();
        QTest::mouseClick(v->btnListar, Qt::LeftButton);
        ASSERT_EQ(v->FG->rowCount(), 3);
        for (int i = 0; i < 3; ++i) v->MarcaIncluir(i, true);
        QTest::mouseClick(v->btnPROCESAR, Qt::LeftButton);
        ASSERT_EQ(v->fgProductos->rowCount(), 3);
        // Saved before the change because the third case overwrites it, and the next case must
        // start from the same data.
        const QVariant antes = Valor(QStringLiteral("SELECT SMSC_HoraSituac FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 42"));
        // Done after processing, so the form's summary is already out of date when it generates;
        // only a fresh look at the database can notice.
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET %1 WHERE SMSC_Consecutivo = 42").arg(QLatin1String(c.cambio)));
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::No};
        v->Generar();
        // The question about the listing comes first and the refusal second, so the check happens
        // at the moment of generating.
        ASSERT_EQ(dialogos.mostrados.size(), 2u) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dialogos.mostrados[1].texto,
                  QStringLiteral("No se generó el concentrado porque estas solicitudes ya no pueden concentrarse: 42. "
                                 "Otro usuario las concentró, les dio orden de compra, las concluyó, las canceló, les "
                                 "cambió la situación o los datos con que se listaron, o ya no existen. Liste las "
                                 "solicitudes de nuevo y vuelva a procesar."));
        EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 3);
        // One stale source stops the whole concentrate: 41 and 43, though still valid, must not be
        // left flagged or given a purchasing number.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC WHERE SMSC_Concentrado = 1 OR "
                                       "SMSC_ConsecCOM > 0")).toInt(),
                  0);
        // The five seeded lines and no more, so no detail of a half-made request remains.
        EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialD")), 5);
        v->close();
        // The old window is destroyed now, so each case opens a fresh one with no marks or summary
        // carried over.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Restores every column a case may have touched. The hour goes back as a bound value, so
        // it needs no text format of its own for each engine. A negative result would mean the
        // update failed.
        ASSERT_GE(con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = 0, SMSC_Situacion = 2, "
                                                    "SMSC_HoraSituac = ? WHERE SMSC_Consecutivo = 42"),
                                     {antes}),
                  0);
    }
}

TEST_P(VentanaConcentrado, LaCancelacionDiceQueNoExisteOEnQueConcentradoQuedo)
{
    sol::DatosConcentrado d;
    d.fuentes = {41, 42};
    d.productos = sol::ResumenConcentrado(con, d.fuentes).value();
    d.folioPropuesto = 500;
    ASSERT_EQ(sol::GeneraConcentrado(ContextoSesion(), *con, d).estado, sol::ResultadoConcentrado::Generado);
    // A concentrate can be a source in turn: 501 takes in 500 together with 43.
    d.fuentes = {500, 43};
    d.productos = sol::ResumenConcentrado(con, d.fuentes).value();
    d.folioPropuesto = 501;
    ASSERT_EQ(sol::GeneraConcentrado(ContextoSesion(), *con, d).estado, sol::ResultadoConcentrado::Generado);

    QPointer<sol::frmCancelacionConcentradoSMS> can = new sol::frmCancelacionConcentradoSMS;
    can->show();
    // 500 went into 501: refused, naming it.
    can->txtConsecutivo->setText(500);
    dialogos.respuestas = {Respuesta::Si};
    can->Cancelar();
    ASSERT_EQ(dialogos.mostrados.size(), 2u) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogos.mostrados[1].texto,
              QStringLiteral("El Concentrado no se puede eliminar porque ya forma parte del Concentrado 501, cancele "
                             "primero ese Concentrado, Verifique...."));
    // Three seeded requests and two concentrates; the refusal removed none.
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 5);

    // 501 checked here, cancelled by another workstation while the question is on screen.
    const auto otra = base->Abre();
    ASSERT_TRUE(otra);
    // Declared after the connection its action uses, so it is destroyed first and the action never
    // outlives that connection.
    VentanaConcentradoAccionEnPregunta enMedio(sol::textos::concentrado::kPreguntaCancelar, [&] {
        EXPECT_EQ(sol::CancelaConcentrado(ContextoSesion(), *otra, 501, QStringLiteral("501")), sol::FinCancelacionConcentrado::Cancelado);
    });
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    // 501 exists when the window checks it, so the question is asked. The other connection cancels
    // it before the Yes is returned, and the window must look again and report it missing instead
    // of claiming success.
    can->txtConsecutivo->setText(501);
    can->Cancelar();
    ASSERT_EQ(dialogos.mostrados.size(), 2u) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogos.mostrados[1].texto, QStringLiteral("El folio de SMS 501, NO EXISTE, Verifique...."));
    // One audit row, from the other connection's cancellation. Neither the refused 500 nor the
    // late attempt on 501 adds another.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 8 AND BIT_Accion = 2")).toInt(), 1);
    // Five less the cancelled 501. Folio 500 stays, and is no longer part of another concentrate.
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 4);
}

TEST_P(VentanaConcentrado, ElListadoMuestraLasAutorizadasYSusProductosEnLetraFija)
{
    QPointer<sol::frmListadoSMS> v = new sol::frmListadoSMS;
    v->show();
    EXPECT_EQ(v->windowTitle(), QStringLiteral(" Solicitudes de MATERIALES y SERVICIOS"));
    QTest::mouseClick(v->btnListar, Qt::LeftButton);
    ASSERT_EQ(v->FG->rowCount(), 3);
    EXPECT_EQ(CeldaVentana(v->FG, 1, 2), QStringLiteral("Obras Públicas"));
    if (!EsPostgres()) {
        v->resize(1000, 420);
        v->grab().save(QStringLiteral("/tmp/listado_solicitudes.png"));
    }
    QString titulo, texto;
    // Starts false and the texts start empty, so the checks fail if the balloon never opens.
    bool fija = false;
    // Queued before VerProductos because that call blocks in a modal dialog; the timer fires
    // inside the dialog's own event loop, copies what is needed and closes it. Without the reject
    // the test would hang.
    QTimer::singleShot(0, [&] {
        if (auto* tip = qobject_cast<ui::FrmTip*>(QApplication::activeModalWidget())) {
            titulo = tip->Titulo()->text();
            texto = tip->Texto()->toPlainText();
            fija = QFontInfo(tip->Texto()->font()).fixedPitch();
            tip->reject();
        }
    });
    // Row 1 is request 42, whose products are P-016 and P-002.
    v->VerProductos(1);
    EXPECT_EQ(titulo, QStringLiteral("PRODUCTOS DE LA SOLICITUD : 000042"));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("AREA: 3-Obras Públicas"))) << texto.toStdString();
    // The quantity is lined up by padding the product text to 73 characters, which only forms a
    // column when all characters have the same width. That is why the font is checked as well.
    EXPECT_TRUE(texto.contains(QStringLiteral("P-002-Línea").leftJustified(73) + QStringLiteral("1.00"))) << texto.toStdString();
    EXPECT_TRUE(fija);
    // A range with nothing: the message, and the rows listed before are gone.
    v->txtFechaINI->setText(QDate::currentDate().addDays(1));
    v->txtFechaFIN->setText(QDate::currentDate().addDays(1));
    QTest::mouseClick(v->btnListar, Qt::LeftButton);
    EXPECT_EQ(v->FG->rowCount(), 0);
    EXPECT_EQ(dialogos.mostrados.back().titulo, QStringLiteral("AVISO"));
}

TEST_P(VentanaConcentrado, LasCuatroVentanasAbrenPorSuNombreConSuTitulo)
{
    // AbreForma looks windows up by name, so they have to be registered first.
    RegistraFormasSolicitudes();
    const std::pair<const char*, QString> formas[] = {
        {"frmGenerarConcentradoSol", sol::textos::concentrado::kTituloGenerar},
        {"frmCancelacionConcentradoSMS", sol::textos::concentrado::kTituloCancelar},
        {"frmImpresionConcentradoSMS", sol::textos::concentrado::kTituloImprimir},
        {"frmListadoSMS", sol::textos::listado::kTitulo},
    };
    for (const auto& [nombre, titulo] : formas) {
        SCOPED_TRACE(nombre);
        QWidget* forma = AbreForma(QString::fromLatin1(nombre));
        ASSERT_TRUE(forma);
        // A widget being returned is not proof enough, so it is also checked not to be the one for
        // unavailable forms. The object name and the title then show that the name led to the
        // right window.
        EXPECT_FALSE(EsFormaNoDisponible(forma));
        EXPECT_EQ(forma->objectName(), QString::fromLatin1(nombre));
        EXPECT_EQ(forma->windowTitle(), titulo);
    }
}

// Without this instantiation none of the TEST_P bodies above would run.
PROVEXA_INSTANCIA_MOTORES(VentanaConcentrado);

}  // namespace provexa::pruebas
