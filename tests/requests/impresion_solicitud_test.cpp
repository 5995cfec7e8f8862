// The request printout through a layout (the assignment, the stored header and the creator's
// name) and the look-up and reprint configuration of the request form.

#include <QDir>
#include <QFile>

#include "core/parametros.h"
#include "platform/printing/documento.h"
#include "platform/printing/impresora.h"
#include "platform/programa/carpeta.h"
#include "platform/sql/procedimientos.h"
#include "requests/base_solicitudes.h"
#include "requests/folio_solicitud.h"
#include "requests/forms/solmaterial.h"
#include "requests/impresion_solicitud.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/forms/btn_barra.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include "ui/archivo_formato.h"
#include "ui/formatos_impresion.h"
#include "support/texto_pagina.h"
#include "requests/contexto_abierto.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// The payment-terms procedure's answer, as purchasing gives it, and the folio it was asked for.
QVariant gFolioFormaPago;

// Prints stored requests through layouts and checks the result, then follows the look-up form and
// its controller through the cases where a request is shown, refused, kept or cleared. SetUp
// stores request 50 with an assignment and request 51 without one, so the tests can compare both.
// A printing test sets the destination of imp, loads a folio into a controller and calls Imprime,
// which reads the finished page from the document in memory. Several tests change the stored rows
// with SQL first, so the order of update and look-up matters.
class ImpresionSolicitud : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The registration outlasts a single test, so it is made only when the procedure is not
        // there yet.
        if (!sql::ExisteProcedimiento(QStringLiteral("COM_ObtenerTextoFormaPago")))
            sql::RegistraProcedimiento(QStringLiteral("COM_ObtenerTextoFormaPago"), [](sql::LlamadaProcedimiento& l) {
                // The argument goes to a global because the lambda stays registered after this
                // fixture is gone and must not hold on to it.
                gFolioFormaPago = l.Arg(0);
                l.Devuelve(l.Ejecuta(QStringLiteral("SELECT 'Contado' AS R1, 'a 30 dias' AS R2")));
                return true;
            });
        Inserta(QStringLiteral("AU_Usuario"), {{QStringLiteral("Usuario_ID"), 7},
                                               {QStringLiteral("Usuario_Nombre"), QStringLiteral("María López")}});
        Ejecuta(QStringLiteral("UPDATE GEN_Proveedor SET PRO_Telefono = '555-0101' WHERE PRO_Clave = 1"));
        // Currency 1 has this description, yet the amount is expected to print with "M.N.";
        // currency 2 below prints its own description.
        Ejecuta(QStringLiteral("UPDATE GEN_TipoMoneda SET TIM_Descripcion = 'Pesos' WHERE TIM_Clave = 1"));
        Inserta(QStringLiteral("GEN_TipoMoneda"),
                {{QStringLiteral("TIM_Clave"), 2}, {QStringLiteral("TIM_Descripcion"), QStringLiteral("Dólares")}});
        // Request 50 assigned to supplier 1 for 12,500 in pesos; request 51 without assignment.
        GuardaSolicitud(50, {.tipo = 4});
        GuardaLinea(50, {.cantidad = 2, .precio = 100, .importe = 200});
        GuardaSolicitud(51, {});
        GuardaLinea(51, {.cantidad = 1, .precio = 5, .importe = 5});
        // The assigned amount is unrelated to the request's line of 200, so a printout that mixed
        // the two up would show: 12,500.00 belongs to the assignment and 232.00 to the request's
        // total.
        Inserta(QStringLiteral("COM_CuadroASIG"), {{QStringLiteral("SMSC_Consecutivo"), 50},
                                                   {QStringLiteral("CUAA_Motivo"), QStringLiteral("Proveedor único")},
                                                   {QStringLiteral("PRO_Clave"), 1},
                                                   {QStringLiteral("CUAA_Monto"), 12500}});
        // The currency printed beside the assigned amount is taken from this row's TIM_Clave,
        // which a test later changes to 2.
        Inserta(QStringLiteral("COM_FormaPagoCuadroAsignacion"), {{QStringLiteral("SMSC_Consecutivo"), 50},
                                                                  {QStringLiteral("PAG_Consecutivo"), 1},
                                                                  {QStringLiteral("TIM_Clave"), 1}});
        ASSERT_TRUE(QDir().mkpath(CarpetaPrograma()));
        QFile f(CarpetaPrograma() + QStringLiteral("Prueba SMS.SOL"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The order of these rows fixes the indexes used in the tests: the nine single codes are
        // p[0] to p[8], the block of 3 lines is p[9] to p[11], and the total, code 67, is p[12].
        // Inserting or moving a row shifts the checks.
        f.write("LASER\r\n"
                "01,  1, ,\"####\"\r\n@\r\n"
                "47,  1, ,\"X60\"\r\n@\r\n"
                "49,  1, ,\"X50\"\r\n@\r\n"
                "61,  1, ,\"X20\"\r\n@\r\n"
                "62,  1, ,\"X50\"\r\n@\r\n"
                "63,  1, ,\"X50\"\r\n@\r\n"
                "64,  1, ,\"X30\"\r\n@\r\n"
                "69,  1, ,\"X30\"\r\n@\r\n"
                "16,  1,7,\"X11\"\r\n@\r\n"
                "77,  3, ,\"\"\r\n02,  1, ,\"X8\"\r\n05, 12, ,\"####\"\r\n07, 20, ,\"###,###.##\"\r\n88,   , ,\"\"\r\n"
                "67,  1, ,\"###,###.##\"\r\n@\r\n"
                "/*\r\n");
    }
    void TearDown() override
    {
        QFile::remove(CarpetaPrograma() + QStringLiteral("Prueba SMS.SOL"));
        PruebaSolicitudes::TearDown();
    }

    // Prints the request shown and answers the lines of its only page.
    QStringList Imprime(const ControladorSolicitud& ctl, const QString& formato = QStringLiteral("Prueba SMS"))
    {
        // The layout name is captured by value in the callback, which sets it in the global
        // together with the printer name.
        const bool ok = ImprimeSolicitud(pruebas::ContextoAbierto().contable, ctl, QStringLiteral("Asignada Ordinaria - Comprar"), QStringLiteral("CENTRAL"),
                                         [formato] {
                                             gNombreImpresora = QStringLiteral("PDF");
                                             gFormatoImpresion = formato;
                                             return true;
                                         },
                                         imp);
        EXPECT_TRUE(ok);
        // A failed print must not be read, as the last document could be that of an earlier call.
        // A result of more or less than one page also gives an empty list, which the callers' size
        // checks then catch.
        if (!ok || imp.UltimoDocumento().paginas.size() != 1) return {};
        return impresion::TextoDePagina(imp.UltimoDocumento().paginas.front());
    }

    impresion::Impresora imp;
};

}  // namespace

TEST_P(ImpresionSolicitud, CodigosDeLaAsignacionYDelUsuario)
{
    // The checks read the document in memory, so this file is only a place for the output to go
    // and can be shared by the tests that print to it.
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(QDir::temp().filePath(QStringLiteral("sms-prueba.pdf"))));
    auto ctl = Abre(AperturaSolicitud::Captura());
    ctl->BuscaFolio(50);
    ASSERT_TRUE(ctl->Cargada());
    const QStringList p = Imprime(*ctl);
    // Nine single rows, three block rows and the total make 13; the indexes below need them all.
    ASSERT_GE(p.size(), 13);
    EXPECT_EQ(p[0].trimmed(), QStringLiteral("50"));
    EXPECT_EQ(p[1].trimmed(), QStringLiteral("Proveedor único"));
    EXPECT_EQ(p[2].trimmed(), QStringLiteral("Papelera del Norte"));
    EXPECT_EQ(p[3].trimmed(), QStringLiteral("555-0101"));
    EXPECT_EQ(p[4].trimmed(), QStringLiteral("12,500.00/M.N. (antes de impuestos)."));
    EXPECT_EQ(p[5].trimmed(), QStringLiteral("Contado, a 30 dias"));
    // 12,500 is under the 50,001 from which the committee authorises.
    EXPECT_EQ(p[6].trimmed(), QStringLiteral("DIRECCION ADMINISTRATIVA."));
    EXPECT_EQ(p[7].trimmed(), QStringLiteral("María López"));
    EXPECT_EQ(p[8].trimmed(), QStringLiteral("02/03/2026"));
    // The folio reaches the payment-terms procedure as a value.
    EXPECT_EQ(gFolioFormaPago.toInt(), 50);
    // The block: one line, two blank lines; amounts print as numbers.
    EXPECT_EQ(p[9], QStringLiteral(" P-016").leftJustified(12) + QStringLiteral("   2") + QString(4, QLatin1Char(' ')) +
                        QStringLiteral("    200.00"));
    EXPECT_TRUE(p[10].trimmed().isEmpty() && p[11].trimmed().isEmpty());
    EXPECT_EQ(p[12].trimmed(), QStringLiteral("232.00"));  // 200 + 16 % tax

    // Another currency is named; the payment form's currency decides.
    Ejecuta(QStringLiteral("UPDATE COM_FormaPagoCuadroAsignacion SET TIM_Clave = 2 WHERE SMSC_Consecutivo = 50"));
    // 50,001 is the first whole amount that passes to the committee. The controller is not loaded
    // again after the two updates, so the second print shows that the assignment is read when
    // printing.
    Ejecuta(QStringLiteral("UPDATE COM_CuadroASIG SET CUAA_Monto = 50001 WHERE SMSC_Consecutivo = 50"));
    const QStringList q = Imprime(*ctl);
    ASSERT_GE(q.size(), 7);
    EXPECT_EQ(q[4].trimmed(), QStringLiteral("50,001.00/Dólares (antes de impuestos)."));
    EXPECT_EQ(q[6].trimmed(), QStringLiteral("COMITE DE COMPRAS."));
}

// A layout that prints an amount in a text field ("X") shows it as a number, without the
// trailing zeros of its four decimals; a figure's picture prints it digit for digit.
TEST_P(ImpresionSolicitud, LosImportesEnCamposDeTextoSalenSinCerosDeMas)
{
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(QDir::temp().filePath(QStringLiteral("sms-prueba.pdf"))));
    QFile f(CarpetaPrograma() + QStringLiteral("Prueba SMS texto.SOL"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("LASER\r\n"
            "01,  1, ,\"####\"\r\n@\r\n"
            "77,  3, ,\"\"\r\n05,  1, ,\"X8\"\r\n06, 12, ,\"X8\"\r\n07, 24, ,\"X12\"\r\n88,   , ,\"\"\r\n"
            "46,  1, ,\"X12\"\r\n@\r\n"
            "67,  1, ,\"X12\"\r\n@\r\n"
            "/*\r\n");
    // Closing writes the buffered text to disk, without which the print below could find an empty
    // layout.
    f.close();
    auto ctl = Abre(AperturaSolicitud::Captura());
    ctl->BuscaFolio(50);
    ASSERT_TRUE(ctl->Cargada());
    const QStringList p = Imprime(*ctl, QStringLiteral("Prueba SMS texto"));
    // Removed before the size check, which may leave the test early; TearDown deletes only the
    // other layout.
    QFile::remove(f.fileName());
    ASSERT_GE(p.size(), 6);
    // Row 0 is the folio, so this is the first block line. Rows 2 and 3 are the rest of the block,
    // which puts the subtotal at 4 and the total at 5.
    EXPECT_EQ(p[1].simplified(), QStringLiteral("2 100 200"));
    EXPECT_EQ(p[4].trimmed(), QStringLiteral("200"));
    EXPECT_EQ(p[5].trimmed(), QStringLiteral("232"));
}

TEST_P(ImpresionSolicitud, SinAsignacionLosCodigosDeLaAsignacionQuedanEnBlanco)
{
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(QDir::temp().filePath(QStringLiteral("sms-prueba.pdf"))));
    auto ctl = Abre(AperturaSolicitud::Captura());
    ctl->BuscaFolio(51);
    ASSERT_TRUE(ctl->Cargada());
    const QStringList p = Imprime(*ctl);
    ASSERT_GE(p.size(), 8);
    EXPECT_EQ(p[0].trimmed(), QStringLiteral("51"));
    // Rows 1 to 6 are the codes fed by the assignment, from its reason to who authorises it. They
    // must still take up their rows, or the creator's name would not be at 7.
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(p[i].trimmed().isEmpty()) << i << ": " << p[i].toStdString();
    EXPECT_EQ(p[7].trimmed(), QStringLiteral("María López"));
}

// The limit lies between 50,000.99 and 50,001. Zero, and an amount as small as 0.001, name no one.
TEST(AutorizacionSegunMonto, PorMonto)
{
    EXPECT_EQ(AutorizacionSegunMonto(50000.99), QStringLiteral("DIRECCION ADMINISTRATIVA."));
    EXPECT_EQ(AutorizacionSegunMonto(50001), QStringLiteral("COMITE DE COMPRAS."));
    EXPECT_EQ(AutorizacionSegunMonto(0), QString());
    EXPECT_EQ(AutorizacionSegunMonto(0.001), QString());
}

TEST_P(ImpresionSolicitud, ElFormatoDeFabricaImprimeLaSolicitud)
{
    // A fresh program folder gets the shipped layouts.
    ASSERT_TRUE(PreparaCarpetaPrograma());
    // Declared before the print so that the folder lives until pdftotext has read the PDF; it is
    // deleted at the end of the test.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sms.pdf"));
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    auto ctl = Abre(AperturaSolicitud::Consulta(false));
    ctl->BuscaFolio(50);
    ASSERT_TRUE(ctl->Cargada());
    // A non-empty answer also means that the shipped layout fits this request on one page. The
    // dialog texts are added to a failure because a refused print may have explained itself there.
    ASSERT_FALSE(Imprime(*ctl, QStringLiteral("Solicitud de materiales")).isEmpty())
        << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    // Its picture stays in /tmp for review.
    if (!EsPostgres()) {
        // QFile::copy does not overwrite, so an earlier picture has to go first. Only one engine
        // writes it, which avoids two runs replacing the same file.
        QFile::remove(QStringLiteral("/tmp/solicitud_fabrica.pdf"));
        QFile::copy(pdf, QStringLiteral("/tmp/solicitud_fabrica.pdf"));
    }
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    SCOPED_TRACE(texto.toStdString());
    QStringList lineas;
    // Spaces are reduced here once, so the expected texts below do not depend on column positions.
    for (const QString& l : texto.split(QLatin1Char('\n'))) lineas << l.simplified();
    // Answers the first line with the text, matching upper and lower case. That is why "Total:"
    // does not stop at the "Subtotal:" line.
    const auto linea = [&](const QString& con) {
        for (const QString& l : lineas)
            if (l.contains(con)) return l;
        return QString();
    };
    EXPECT_TRUE(linea(QStringLiteral("SOLICITUD DE MATERIALES Y SERVICIOS")).endsWith(QStringLiteral("Folio: 50")));
    EXPECT_TRUE(linea(QStringLiteral("Fecha:")).startsWith(QStringLiteral("Fecha: 02/03/2026 Tipo:")));
    EXPECT_TRUE(linea(QStringLiteral("Dirección:")).startsWith(QStringLiteral("Dirección: 3")));
    // The sixth character, a space, shows that the code ends there and is not the start of a
    // longer one.
    EXPECT_EQ(linea(QStringLiteral("P-016")).left(6), QStringLiteral("P-016 "));
    EXPECT_TRUE(linea(QStringLiteral("P-016")).endsWith(QStringLiteral("2.00 100.00 200.00")));
    EXPECT_EQ(linea(QStringLiteral("Subtotal:")), QStringLiteral("Subtotal: 200.00"));
    EXPECT_TRUE(linea(QStringLiteral("Total:")).endsWith(QStringLiteral("232.00")));
    EXPECT_EQ(linea(QStringLiteral("Solicita")), QStringLiteral("Solicita Autoriza"));
    // The warehouse request's shipped layout reads as a layout too.
    ui::FormatoLeido leido;
    // This layout is only parsed, not printed; the entry count below guards against a file that
    // reads well but holds almost nothing.
    EXPECT_EQ(ui::LeeFormatoImpresion(ui::ArchivoFormato(QStringLiteral("Solicitud de almacen"), QStringLiteral(".SOL")),
                                      ui::clases_formato::Solicitud(), leido),
              ui::LecturaFormato::Leido);
    EXPECT_GT(leido.entradas.size(), 20u);
}

TEST_P(ImpresionSolicitud, UnaSolicitudAutorizadaSeLimpiaDespuesDeImprimirseFueraDeCompras)
{
    // Situation 2 is set directly in the table, before either controller looks the request up.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Situacion = 2 WHERE SMSC_Consecutivo = 51"));
    auto consulta = Abre(AperturaSolicitud::Consulta(false));
    consulta->BuscaFolio(51);
    ASSERT_TRUE(consulta->Cargada());
    // TrasImprimir is called without a print, as only its decision matters here: true goes with an
    // emptied controller and folio 0, false with the request still loaded.
    EXPECT_TRUE(consulta->TrasImprimir());
    EXPECT_FALSE(consulta->Cargada());
    EXPECT_EQ(consulta->encabezado.folio, 0);
    auto compras = Abre(AperturaSolicitud::MenuCompras());
    compras->BuscaFolio(51);
    ASSERT_TRUE(compras->Cargada());
    EXPECT_FALSE(compras->TrasImprimir());
    EXPECT_TRUE(compras->Cargada());
}

TEST_P(ImpresionSolicitud, LaConsultaDeUnFolioQueNoExisteAvisaYNoReserva)
{
    auto consulta = Abre(AperturaSolicitud::Consulta(false));
    consulta->BuscaFolio(999);
    // Comparing the whole list also proves that no second message followed.
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::kSMSNoExiste});
    EXPECT_FALSE(consulta->Cargada());
    EXPECT_FALSE(consulta->estado.mensajeALTA);
    EXPECT_FALSE(consulta->estado.rejillaHabilitada);
    // An unknown folio in the look-up must not start a new request, which would take a reservation
    // as Alta does.
    EXPECT_EQ(Reservas(), 0);
}

TEST_P(ImpresionSolicitud, LaConsultaNiegaLaSolicitudDeOtroUsuarioSalvoAQuienTieneDerechoDeUnaCola)
{
    // Requests 50 and 51 belong to user 7, so this one needs another owner to be refused.
    GuardaSolicitud(60, {.usuario = 9});
    GuardaLinea(60, {.cantidad = 1, .precio = 5, .importe = 5});
    auto consulta = Abre(AperturaSolicitud::Consulta(false));
    consulta->BuscaFolio(60);
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::kNoCorrespondeConsulta});
    EXPECT_FALSE(consulta->Cargada());
    EXPECT_EQ(consulta->lineas.RenglonesSMS, 0);

    // Clears the refusal of the first look-up, so the empty check below speaks only for the
    // controller opened with the right.
    dialogos.Limpia();
    auto conDerecho = Abre(AperturaSolicitud::Consulta(true));
    conDerecho->BuscaFolio(60);
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_TRUE(conDerecho->Cargada());
    EXPECT_EQ(conDerecho->lineas.RenglonesSMS, 1);
}

TEST_P(ImpresionSolicitud, LaConsultaDeUnaSolicitudQueDejoLaValoracionNoDesbloqueaSusLineas)
{
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Situacion = 3 WHERE SMSC_Consecutivo = 51"));
    // The request form of this workstation holds a reservation the look-up must not release.
    auto captura = Abre(AperturaSolicitud::Captura());
    // The reservation is taken by a different controller, so the count of 1 must survive
    // everything the look-up does, closing included.
    captura->Alta();
    ASSERT_EQ(Reservas(), 1);
    auto consulta = Abre(AperturaSolicitud::Consulta(false));
    consulta->BuscaFolio(51);
    ASSERT_TRUE(consulta->Cargada());
    EXPECT_TRUE(consulta->RejillaBloqueada());
    EXPECT_FALSE(consulta->estado.rejillaHabilitada);
    // Activation is tried separately because it could switch the grid back on after the load had
    // locked it.
    consulta->Activacion();
    EXPECT_FALSE(consulta->estado.rejillaHabilitada);
    EXPECT_EQ(Reservas(), 1);
    EXPECT_TRUE(consulta->Cerrar());
    EXPECT_EQ(Reservas(), 1);
    // "En valoración" may be retouched for the reprint.
    consulta->BuscaFolio(50);
    EXPECT_FALSE(consulta->RejillaBloqueada());
    EXPECT_TRUE(consulta->estado.rejillaHabilitada);
}

TEST_P(ImpresionSolicitud, LaFormaDeConsultaNoTieneCapturaYSeCierraConSalir)
{
    // The parameters are shared by the whole process, so values left by another test are reset
    // before the form reads them.
    Parametros() = CParametros{};
    // The form deletes itself when closed; QPointer turns null then, which the end of the test
    // checks without touching freed memory.
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Consulta(false));
    ASSERT_TRUE(f->Preparada());
    f->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->objectName(), QStringLiteral("frmImpresionSMS"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Solicitud de MATERIALES y SERVICIOS"));
    // A child of a window that is not shown is never visible, so this check means something only
    // after show() above.
    for (QWidget* w : std::initializer_list<QWidget*>{f->BtnBarra1, f->MensajeALTA, f->btnOrdenCOMPRA, f->btnCONCLUIDA,
                                                      f->BtnEnviarACompras, f->txtAgrupador})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    ASSERT_TRUE(f->btnSalir);
    EXPECT_TRUE(f->btnSalir->isVisible() && f->btnSalir->isEnabled());
    // Printing stays disabled until a request is loaded, and the look-up of 50 enables it.
    EXPECT_FALSE(f->btnIMPRIMIR->isEnabled());
    f->Controlador().BuscaFolio(50);
    EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
    EXPECT_FALSE(f->BtnBarra1->isVisible());
    f->btnSalir->click();
    // A deleteLater is carried out by the event loop, which does not run in a test, so the pending
    // deletion is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Reservas(), 0);
}

TEST_P(ImpresionSolicitud, LaConsultaVaciaSoloElFolioTrasLasCotizacionesOSinImprimirLaAutorizada)
{
    // Request 51 quoted (with or without the comparison table) or authorised by the
    // sub-direction and not printed: the request stays shown and only the folio field is
    // emptied, except after a comparison table, which keeps it.
    Parametros() = CParametros{};
    struct Caso {
        const char* nombre;
        int situacion;
        bool cotizada;
        // An invalid date stands for no comparison table; it matters only when cotizada is true.
        QDate cuadro;  // the comparison table's date, when there is one
        bool folioVacio;
    };
    for (const Caso& c : {Caso{"cotizada", 1, true, QDate(), true},
                          Caso{"con cuadro", 1, true, QDate(2026, 3, 4), false},
                          Caso{"autorizada, no se imprime", 5, false, QDate(), true}}) {
        SCOPED_TRACE(c.nombre);
        // Quotations of the previous case are removed, details before headers, so that each case
        // starts from the bare request.
        Ejecuta(QStringLiteral("DELETE FROM COM_SolicCOTD"));
        Ejecuta(QStringLiteral("DELETE FROM COM_SolicCOTC"));
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Situacion = ? "
                                                    "WHERE SMSC_Consecutivo = 51"),
                                     {c.situacion}),
                  1);
        if (c.cotizada) {
            Cotizacion(1, 51);
            if (c.cuadro.isValid()) {
                // The update needs no condition, since the deletes above leave only the quotation
                // just added; a count of 1 confirms it.
                ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_FechaCuadro = ?"),
                                             {QDateTime(c.cuadro, QTime())}),
                          1);
            }
        }
        dialogos.Limpia();
        // The answer to the one question a case raises. A fresh form and a cleared dialog list
        // keep the cases apart.
        dialogos.respuestas = {Respuesta::No};
        QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Consulta(false));
        ASSERT_TRUE(f->Preparada());
        f->show();
        QCoreApplication::processEvents();
        f->txtConsecutivo->setText(QStringLiteral("51"));
        // setText does not move the focus, so the signal that starts the look-up is emitted
        // directly.
        emit f->txtConsecutivo->LostFocus();
        EXPECT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(f->txtConsecutivo->text().isEmpty(), c.folioVacio);
        EXPECT_TRUE(f->Controlador().Cargada());
        EXPECT_EQ(f->Controlador().encabezado.folio, 51);
        EXPECT_EQ(f->Controlador().lineas.RenglonesSMS, 1);
        EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
        // The emptied field may be left: the request stays, nothing more is asked.
        emit f->txtConsecutivo->LostFocus();
        // Still 1, the dialog of the first look-up: leaving the field again, emptied or not, must
        // not repeat the question.
        EXPECT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_TRUE(f->Controlador().Cargada());
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull());
    }
}

PROVEXA_INSTANCIA_MOTORES(ImpresionSolicitud);
