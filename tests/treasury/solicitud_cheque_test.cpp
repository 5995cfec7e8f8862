// The cheque request of an order: the amount by the assignment or the payment terms on each
// engine, the printed lines and their wraps, and the request counter in the program folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>

#include <QPlainTextEdit>

#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/importe_letra.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "purchasing/forms/sordencomprad.h"
#include "treasury/forms/scheque.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/programa/carpeta.h"
#include "requests/base_compras.h"
#include "treasury/solicitudes_pago/solicitud_cheque.h"

namespace provexa::pruebas::prueba_solicitud_cheque {
namespace {

using namespace solicitudes_pago;

// Amounts enter the tests as decimal text, so figures such as 500.025 are not first rounded to a
// binary fraction.
Moneda MonedaSolicitudCheque(const char* t) { return TextoAMoneda(QString::fromLatin1(t)); }

// Each TEST_P of this fixture runs against a real database of the engine under test. The helpers
// store rows through the inherited Inserta, and the tests then read them back through con.
class SolicitudChequeImporte : public PruebaCompras {
protected:
    // An order of two lines, 1000.00 and 234.50, without assignment.
    void OrdenSolicitudCheque(int folio, const QString& terminos)
    {
        // The header carries the terms but no total, so a result of 1234.50 can come from nowhere
        // but the two lines stored below.
        Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), folio},
                                                    {QStringLiteral("PRO_Clave"), 1},
                                                    {QStringLiteral("ORDC_FormaPago"), terminos}});
        // The counter is advanced inside the row's list, so the lines are numbered 1 and 2.
        int renglon = 0;
        for (const char* total : {"1000.00", "234.50"})
            Inserta(QStringLiteral("COM_OrdenCOMPRAD"), {{QStringLiteral("SMSC_FolioORC"), folio},
                                                         {QStringLiteral("ORDC_Renglon"), ++renglon},
                                                         {QStringLiteral("PRD_Codigo"), QStringLiteral("P-001")},
                                                         {QStringLiteral("ORDC_Total"), QString::fromLatin1(total)}});
    }
    // The assignment is keyed by the request number, not by the order's folio; ImporteSolicitud is
    // given both. The code chooses between cash, credit and advance, and a fixed advance other
    // than zero wins over the percentage.
    void AsignacionSolicitudCheque(int sms, int codigo, const char* porcentaje, const char* fijo)
    {
        Inserta(QStringLiteral("COM_CuadroASIG"), {{QStringLiteral("SMSC_Consecutivo"), sms},
                                                   {QStringLiteral("CUAA_FormaPago"), codigo},
                                                   {QStringLiteral("CUAA_PorcANTICIPO"), QString::fromLatin1(porcentaje)},
                                                   {QStringLiteral("CUAA_ImpoAnticipo"), QString::fromLatin1(fijo)}});
    }
};

// Rows of earlier cases stay in the tables while the loop runs, so each case has its own request
// number and its own order, 100 more than it. A repeated number would let one case read another's
// assignment.
TEST_P(SolicitudChequeImporte, PorAsignacionYPorTerminos)
{
    // The total shown differs on purpose from the sum of the lines, 1234.50, so the result tells
    // which base was used: 25 % of 2000.10 is 500.025, while 25 % of the lines would be 308.625.
    const Moneda mostrado = MonedaSolicitudCheque("2000.10");
    struct Caso {
        int sms, codigo;
        const char *porcentaje, *fijo, *terminos, *esperado;
    } const casos[] = {
        {1, 1, "0", "0", "", "2000.10"},           // cash: the total shown
        {2, 2, "0", "0", "", "1234.50"},           // credit: the lines
        {3, 3, "25", "0", "", "500.025"},          // advance by percentage of the shown total
        {4, 3, "25", "300.55", "", "300.55"},      // the fixed advance wins
        {5, 9, "0", "0", "", "0"},                 // unknown code
        {6, 0, "", "", "CONTADO ", "1234.50"},
        {7, 0, "", "", "ANT. 30 %", "370.35"},
        {8, 0, "", "", "ANT. CONTRA ENTREGA", "1234.50"},
        {9, 0, "", "", "ant. sin numero", "1234.50"},
        {10, 0, "", "", "ANT. 50% CRED 30 DIAS", "617.25"},
        {11, 0, "", "", "CREDITO 30 DIAS", "1234.50"},
    };
    for (const Caso& c : casos) {
        OrdenSolicitudCheque(100 + c.sms, QString::fromLatin1(c.terminos));
        // Code 0 stands for a request without an assignment row, where the order's terms decide
        // and the base is the lines: 30 % of 1234.50 is 370.35 and 50 % is 617.25.
        if (c.codigo) AsignacionSolicitudCheque(c.sms, c.codigo, c.porcentaje, c.fijo);
        // The result is optional: an unknown code still gives a value, which is zero, so the
        // assertion below must pass before the amount is read.
        const std::optional<Moneda> importe = ImporteSolicitud(con, c.sms, 100 + c.sms, mostrado);
        ASSERT_TRUE(importe) << c.sms;
        // Both sides are written out by Texto, so "2000.10" and the same sum held with four
        // decimals compare equal, and a failure prints the two figures.
        EXPECT_EQ(importe->Texto(), MonedaSolicitudCheque(c.esperado).Texto()) << c.sms;
    }
    // "ANT" and "CONT" together is an advance against delivery: the whole sum.
    EXPECT_EQ(ImportePorTerminos(QStringLiteral("ANT. CONTRA ENTREGA 30"), MonedaSolicitudCheque("10")),
              MonedaSolicitudCheque("10"));
    // The percentage is taken of the exact product, rounded once: the whole of the largest sum,
    // and a share below half a ten-thousandth that a rounded product would have made one.
    EXPECT_EQ(ImportePorTerminos(QStringLiteral("ANT. 100 %"), MonedaSolicitudCheque("99999999999999.99")),
              MonedaSolicitudCheque("99999999999999.99"));
    // Exactly, 9.9999 × 0.0005 / 100 is 0.0000499995, which rounds to zero at four decimals.
    // Rounding the product first would give 0.0050, then 0.00005 after the division, and so
    // 0.0001.
    EXPECT_EQ(ImportePorTerminos(QStringLiteral("ANT. 0.0005 %"), MonedaSolicitudCheque("9.9999")), Moneda());
    // An order that is not there: nothing to pay, and no failure.
    EXPECT_EQ(ImporteSolicitud(con, 99, 999, mostrado), Moneda());
}

// Parameterised tests need a set of parameters bound to their fixture before they run. Those
// defined further down are covered too, since gtest expands them once all of them have registered.
PROVEXA_INSTANCIA_MOTORES(SolicitudChequeImporte);

// The members are filled by position: folio, beneficiary, amount, concept, order and date. Five of
// them are text, so two swapped values would still compile and show up just in the expected lines.
DatosSolicitudCheque DatosSolicitudChequeBase()
{
    return {QStringLiteral("12"), QStringLiteral("PROVEEDOR"), MonedaSolicitudCheque("1234.50"),
            QStringLiteral("CONCEPTO"), QStringLiteral("345"), QStringLiteral("16/12/2026")};
}

// The fixed indexes hold while nothing wraps: the form then has 24 lines. Leading blanks place
// each text, so they are part of what is expected.
TEST(SolicitudChequeLineas, FolioImporteYFecha)
{
    const QStringList l = LineasSolicitud(DatosSolicitudChequeBase());
    ASSERT_EQ(l.size(), 24);
    EXPECT_EQ(l[0], QString(40, QLatin1Char(' ')) + QStringLiteral("12"));
    EXPECT_EQ(l[6], QString(51, QLatin1Char(' ')) + QStringLiteral("PROVEEDOR"));
    const QString palabras = QStringLiteral("(UN MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.)");
    EXPECT_EQ(ImporteConLetra(MonedaSolicitudCheque("1234.50")), palabras);
    // The figure and its words share a line: 35 blanks, the 8 characters of the figure and 8
    // blanks more put the words at column 51, the same column as the beneficiary above.
    EXPECT_EQ(l[11], QString(35, QLatin1Char(' ')) + QStringLiteral("1,234.50") + QString(8, QLatin1Char(' ')) + palabras);
    EXPECT_EQ(l[15], QString(28, QLatin1Char(' ')) + QStringLiteral("No. Orden: 345 CONCEPTO"));
    EXPECT_EQ(l.last(), QString(20, QLatin1Char(' ')) + QStringLiteral("16/12/2026"));
    // A negative amount has no wording; the result is an empty string.
    EXPECT_EQ(ImporteConLetra(MonedaSolicitudCheque("-1")), QString());
}

// The cases stand on both sides of each limit: 70 characters for the beneficiary, 60 for the words
// and 75 for the first line of the concept, with 100 for its next one.
TEST(SolicitudChequeLineas, CortesDeBeneficiarioPalabrasYConcepto)
{
    // The first two figures are text lengths and the last is the number of lines expected, so a
    // wrap is seen as a longer list.
    struct Caso {
        int beneficiario, concepto;
        const char* importe;
        int lineas;
    } const casos[] = {
        {70, 75, "1234.50", 24},  // everything on its line
        {71, 75, "1234.50", 25},  // the beneficiary wraps: one blank less, a blank and the rest
        {70, 76, "1234.50", 25},
        {70, 176, "1234.50", 26},
        {70, 75, "777777777.77", 25},  // the words wrap
    };
    for (const Caso& c : casos) {
        DatosSolicitudCheque d = DatosSolicitudChequeBase();
        // The closing Z marks the last character: one character over the limit leaves the Z alone
        // on the continuation line.
        d.beneficiario = QString(c.beneficiario - 1, QLatin1Char('B')) + QLatin1Char('Z');
        d.concepto = QString(c.concepto - 1, QLatin1Char('C')) + QLatin1Char('Z');
        d.importe = MonedaSolicitudCheque(c.importe);
        const QStringList l = LineasSolicitud(d);
        EXPECT_EQ(l.size(), c.lineas) << c.beneficiario << " " << c.concepto;
        // The name stands at index 6, so index 7 is the blank and index 8 the remainder, set after
        // 10 blanks.
        if (c.beneficiario > 70) { EXPECT_EQ(l[8], QString(10, QLatin1Char(' ')) + QStringLiteral("Z")); }
        const QString w = ImporteConLetra(d.importe);
        // The words' own length decides whether this is checked. Those of 1234.50 take 54
        // characters and stay whole, while those of 777777777.77 pass 60 and the remainder fits
        // one more line.
        if (w.size() > 60) { EXPECT_TRUE(l.contains(QString(15, QLatin1Char(' ')) + w.mid(60))); }
        if (c.concepto == 76) { EXPECT_TRUE(l.contains(QString(15, QLatin1Char(' ')) + QStringLiteral("Z"))); }
        // A concept of 176 splits into 75 characters beside the order number, 100 on the next line
        // and the final Z on a third, hence two lines more than the form without wraps.
        if (c.concepto == 176) {
            EXPECT_TRUE(l.contains(QString(15, QLatin1Char(' ')) + QString(100, QLatin1Char('C'))));
            EXPECT_TRUE(l.contains(QString(15, QLatin1Char(' ')) + QStringLiteral("Z")));
        }
    }
}

TEST(SolicitudChequeContador, ArchivoFaltanteBasuraYGrabado)
{
    QTemporaryDir carpeta;
    // The variable belongs to the whole process and points at a folder that is deleted with this
    // test, so its former value is kept here and put back at the end.
    const QByteArray anterior = qgetenv("PROVEXA_DIR");
    qputenv("PROVEXA_DIR", QFile::encodeName(carpeta.path()));
    // Reading comes first because it is the read that creates the file; the existence check after
    // it depends on that order.
    EXPECT_EQ(ContadorSolicitudes::Ultimo(), 0);
    EXPECT_TRUE(QFile::exists(ContadorSolicitudes::Ruta()));  // created empty
    ASSERT_TRUE(ContadorSolicitudes::Graba(500));
    // The file is opened without text mode, so the comparison sees the stored bytes, with the
    // carriage return and line feed unchanged.
    QFile f(ContadorSolicitudes::Ruta());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("500\r\n"));
    // The same QFile is opened again in the loop below, and opening one that is still open fails.
    f.close();
    EXPECT_EQ(ContadorSolicitudes::Ultimo(), 500);
    // The number is read from the start of the text up to the first character that does not belong
    // to it: "77,3" gives 77, and text without a leading number, or none at all, gives 0.
    for (const auto& [contenido, ultimo] : {std::pair{"basura\r\n", 0}, std::pair{"77,3\r\n", 77}, std::pair{"", 0}}) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
        f.close();
        EXPECT_EQ(ContadorSolicitudes::Ultimo(), ultimo) << contenido;
    }
    qputenv("PROVEXA_DIR", anterior);
}

TEST(SolicitudChequeContador, ImpresoSeGuardaElFolioYDosImpresionesDanElMismo)
{
    QTemporaryDir carpeta;
    const QByteArray anterior = qgetenv("PROVEXA_DIR");
    qputenv("PROVEXA_DIR", QFile::encodeName(carpeta.path()));
    const QString pdf = carpeta.filePath(QStringLiteral("solicitud.pdf"));
    // The print destination is shared by the process, so the former one is held here and restored
    // after the text has been read.
    const auto destinoAnterior = gImpresora.Destino();
    gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    DatosSolicitudCheque d = DatosSolicitudChequeBase();
    d.folio = QStringLiteral("500");
    // The counter is set to the number handed over and not advanced by one, so printing the same
    // request twice leaves it at 500.
    for (int vez = 0; vez < 2; ++vez) {
        QString error;
        ASSERT_TRUE(ImprimeSolicitudCheque(d, 500, &error)) << error.toStdString();
        EXPECT_EQ(ContadorSolicitudes::Ultimo(), 500);
    }
    QProcess p;
    // The tool's final "-" sends the text to standard output, where the process object collects
    // it.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Runs of blanks and line ends collapse into single blanks, so this checks the texts and their
    // order; the columns are checked on LineasSolicitud above.
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("500 PROVEEDOR 1,234.50 (UN MIL DOSCIENTOS TREINTA Y CUATRO PESOS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("No. Orden: 345 CONCEPTO 16/12/2026"))) << texto.toStdString();
    gImpresora.EstableceDestino(destinoAnterior);
    qputenv("PROVEXA_DIR", anterior);
}

// The request of the direct order shown, and what its order window's closing leaves.
TEST_P(SolicitudChequeImporte, VentanaDeLaOrdenDirectaYSuCierre)
{
    QTemporaryDir carpeta;
    const QByteArray anterior = qgetenv("PROVEXA_DIR");
    qputenv("PROVEXA_DIR", QFile::encodeName(carpeta.path()));
    // With 41 as the last number used, the request shown below must offer 42.
    ASSERT_TRUE(ContadorSolicitudes::Graba(41));
    RegistraFormasSolicitudCheque();
    // The forms are already registered at this point, so the null comes from the lack of an order
    // window and not from an unknown name.
    EXPECT_EQ(AbreForma(QStringLiteral("SChequeD")), nullptr);  // no order window open
    OrdenSolicitudCheque(345, QStringLiteral("CONTADO"));
    // The window deletes itself when closed, so it must live on the heap, and this pointer is not
    // to be used after close().
    auto* orden = new compras::SOrdenCOMPRAD;
    orden->setAttribute(Qt::WA_DeleteOnClose);
    orden->show();
    // The folio and terms are set on the window by hand. The stored order 345 supplies the lines,
    // and CONTADO without an assignment leads to their sum, 1,234.50.
    orden->lblFolioORDEN->setCaption(QStringLiteral("345"));
    orden->Label10->setCaption(QStringLiteral("CONTADO"));
    orden->txtObservaciones->setText(QStringLiteral("  MATERIAL DE OFICINA  "));
    // The request is built once the order window is filled, since the concept and terms expected
    // below are that window's own texts, the concept without its outer blanks.
    SCheque solicitud(true);
    ASSERT_TRUE(solicitud.Cargada());
    solicitud.resize(1366, 768);
    solicitud.show();
    if (const QByteArray png = qgetenv("PROVEXA_CAPTURA"); !png.isEmpty()) solicitud.grab().save(QString::fromLocal8Bit(png));
    EXPECT_EQ(solicitud.Text1_2->TextoSinFormato(), QStringLiteral("42"));
    EXPECT_EQ(solicitud.sText1[1]->TextoSinFormato(), QStringLiteral("1,234.50"));
    EXPECT_EQ(solicitud.Text1_0->toPlainText(), QStringLiteral("(UN MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.)"));
    EXPECT_EQ(solicitud.Text1_1->TextoSinFormato(), QStringLiteral("MATERIAL DE OFICINA"));
    EXPECT_EQ(solicitud.Label11->Caption(), QStringLiteral("CONTADO"));
    EXPECT_TRUE(solicitud.Text1_1->isEnabled());
    EXPECT_FALSE(solicitud.sText1[1]->isEnabled());
    EXPECT_TRUE(solicitud.btnIMPRIMIR->isEnabled());
    // The buttons keep their own width on a wide window.
    QApplication::processEvents();
    // Processing events lets the layout settle first; each button may then exceed its preferred
    // width by 20 pixels at most, though the window is 1366 wide.
    for (QPushButton* b : {static_cast<QPushButton*>(solicitud.btnIMPRIMIR), static_cast<QPushButton*>(solicitud.btnCANCELAR)})
        EXPECT_LE(b->width(), b->sizeHint().width() + 20) << b->objectName().toStdString();
    orden->close();
    // The request outlives the order window and is still open here: closing the order empties its
    // fields and takes printing away.
    EXPECT_EQ(solicitud.sText1[1]->TextoSinFormato().trimmed(), QString());
    EXPECT_EQ(solicitud.Text1_2->TextoSinFormato().trimmed(), QString());
    EXPECT_FALSE(solicitud.btnIMPRIMIR->isEnabled());
    // The form registry is shared as well, so both names are removed before another test registers
    // them.
    QuitaRegistroForma(QStringLiteral("SCheque"));
    QuitaRegistroForma(QStringLiteral("SChequeD"));
    qputenv("PROVEXA_DIR", anterior);
}

// An amount beyond the money type: the error under "ERROR" and the request does not open.
TEST_P(SolicitudChequeImporte, CargaFallidaDiceElErrorYNoAbre)
{
    QTemporaryDir carpeta;
    const QByteArray anterior = qgetenv("PROVEXA_DIR");
    qputenv("PROVEXA_DIR", QFile::encodeName(carpeta.path()));
    RegistraFormasSolicitudCheque();
    // An advance of 200 % on the 900,000,000,000,000.00 set below comes to
    // 1,800,000,000,000,000.00, which the money type cannot hold.
    AsignacionSolicitudCheque(77, 3, "200", "0");
    auto* orden = new compras::SOrdenCOMPRAD;
    orden->setAttribute(Qt::WA_DeleteOnClose);
    orden->show();
    orden->lblFolioORDEN->setCaption(QStringLiteral("345"));
    // The request number on the window is what ties it to the assignment stored under 77; without
    // it the order's terms would decide.
    orden->txtConsecutivo->setText(77);
    orden->lblTOTAL->setCaption(QStringLiteral("900,000,000,000,000.00"));
    // An order window is open this time, so the null comes from the failed load, and the dialog
    // checked next tells its cause.
    EXPECT_EQ(AbreForma(QStringLiteral("SChequeD")), nullptr);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("6 Desbordamiento"));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
    // A failed load must not leave a half-built window behind under this name.
    EXPECT_EQ(FormaPorNombre(QStringLiteral("SChequeD")), nullptr);
    orden->close();
    QuitaRegistroForma(QStringLiteral("SCheque"));
    QuitaRegistroForma(QStringLiteral("SChequeD"));
    qputenv("PROVEXA_DIR", anterior);
}

}  // namespace
}  // namespace provexa::pruebas::prueba_solicitud_cheque
