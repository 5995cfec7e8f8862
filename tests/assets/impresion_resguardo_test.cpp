// The printed custody receipt, read back from its PDF: the loaded receipt (deleted assets and
// assets without holders left out), the client words and signature blocks, observations laid
// out in 100-character lines, a missing amount, the history of replaced receipts listing each
// earlier receipt's own assets, and the print window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStringList>
#include <QTableView>

#include "assets/forms/frm_activo_resguardo_imp.h"
#include "assets/impresion_resguardo.h"
#include "base_resguardos_activos.h"
#include "core/parametros.h"
#include "pantalla_activos.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

// Loads receipt 5, prints it to a PDF and checks the text, the page images and the messages
// raised; splitting observations into lines is tested apart, without a database. Datos builds the
// request for ImprimeResguardo, and a test changes the fields it is about before printing.
// LineasPdf and Texto then read the latest printout. The company parameters are global, so SetUp
// writes them anew and the logo test clears its path before it can end early.
class ImpresionDeResguardos : public PruebaResguardosActivos {
protected:
    void SetUp() override
    {
        PruebaResguardosActivos::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        Parametros().PAR_IdDoctoResguardo = QStringLiteral("FOR-ACT-01");
        Parametros().EMP_NombreControldeInventarios = QStringLiteral("JEFE DE INVENTARIOS");
        Parametros().EMP_Logotipo.clear();
    }
    // Uses EXPECT and not ASSERT because a fatal assertion needs a function returning void. After
    // a failed load the request goes on with an empty receipt and the test is already marked as
    // failed.
    ImpresionResguardo Datos(const QString& empresa)
    {
        ImpresionResguardo d;
        const auto r = CargaResguardoImp(*con, 5);
        EXPECT_TRUE(r);
        if (r) d.resguardo = *r;
        d.uso = 1;
        d.fecha = QStringLiteral("05/03/2026");
        d.elaboro = QStringLiteral("PEDRO");
        d.empresa = empresa;
        // A fixed day keeps the signing sentence constant: 2026-03-05 prints as "05 DIAS DEL MES
        // DE Marzo DE 2026". The header date comes from the separate text in fecha.
        d.hoy = QDate(2026, 3, 5);
        return d;
    }
    // One string for substring searches, where a phrase may sit anywhere in a line; tests that
    // need a whole line to match search the list from LineasPdf instead.
    QString Texto() { return LineasPdf().join(QLatin1Char('\n')); }
};

TEST_P(ImpresionDeResguardos, CargaDelResguardo)
{
    const auto r = CargaResguardoImp(*con, 5);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->activos.size(), 2u);
    EXPECT_EQ(r->activos[0].descripcion, QStringLiteral("SILLA EJECUTIVA"));
    EXPECT_EQ(r->activos[0].importe, QStringLiteral("1,234.56"));
    // An asset without an amount loads as empty text, not as a zero, so the printout can tell the
    // two apart.
    EXPECT_EQ(r->activos[1].importe, QString());
    EXPECT_EQ(r->uso, QStringLiteral("COMPARTIDO"));
    // The same index goes into ImpresionResguardo::uso and picks the window's option button; -1
    // means no option matches the word.
    EXPECT_EQ(OpcionUsoResguardo(r->uso), 1);
    EXPECT_EQ(OpcionUsoResguardo(QStringLiteral("otro")), -1);
    EXPECT_EQ(r->nombreDire, QStringLiteral("OBRAS"));
    EXPECT_EQ(r->nombreDepa, QStringLiteral("ALUMBRADO"));
    ASSERT_EQ(r->responsables.size(), 2u);
    EXPECT_EQ(r->responsables[0].nombre, QStringLiteral("ANA"));
    // A receipt without assets in custody loads empty.
    const auto vacio = CargaResguardoImp(*con, 4);
    // Finding nothing is a successful read with an empty list, distinct from a result without
    // value.
    ASSERT_TRUE(vacio);
    EXPECT_TRUE(vacio->activos.empty());
}

// The paragraph and signature blocks by client, the company words compared without regard to case.
TEST_P(ImpresionDeResguardos, PalabrasDelCliente)
{
    struct Caso {
        const char* empresa;
        QStringList presentes, ausentes;
    };
    const QString fecha = QStringLiteral("FIRMAN A LOS 05 DIAS DEL MES DE Marzo DE 2026");
    // The first company gets the general layout with both the inventory and the authorisation
    // blocks. The second keeps the inventory block but has its own paragraph, and the last two
    // lose both blocks. The last name is in lower case to exercise the comparison.
    const std::vector<Caso> casos = {
        {"MUNICIPIO DE PRUEBA",
         {"LOS BIENES QUE HAN SIDO ENLISTADOS ANTERIORMENTE SE ASIGNAN PARA SU RESGUARDO A ANA, LUIS", fecha,
          "RESPONSABLE DE INVENTARIO", "JEFE DE INVENTARIOS", "AUTORIZO:", "ELABORO: PEDRO", "RESPONSABLE: 40 ANA"},
         {"VDNK"}},
        {"ORGANISMO VARDESCA",
         {"INTERNO DE LA VDNK, ASI COMO EN LAS POLITICAS APLICABLES A ESTE ORGANISMO", "RESPONSABLE DE INVENTARIO"},
         {"ENTERADAS AMBAS PARTES", "AUTORIZO:"}},
        {"Junta Nelvaro", {fecha, "ELABORO: PEDRO"}, {"RESPONSABLE DE INVENTARIO", "AUTORIZO:"}},
        {"municipio de torvale", {fecha}, {"RESPONSABLE DE INVENTARIO", "AUTORIZO:"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.empresa);
        ASSERT_TRUE(ImprimeResguardo(*con, Datos(QString::fromUtf8(c.empresa))));
        const QString t = Texto();
        for (const QString& p : c.presentes) EXPECT_TRUE(t.contains(p)) << p.toStdString() << "\n" << t.toStdString();
        for (const QString& a : c.ausentes) EXPECT_FALSE(t.contains(a)) << a.toStdString();
    }
}

// Header, asset lines and the total: an asset without amount adds nothing and prints no amount.
TEST_P(ImpresionDeResguardos, EncabezadoYTotal)
{
    ASSERT_TRUE(ImprimeResguardo(*con, Datos(QStringLiteral("MUNICIPIO DE PRUEBA"))));
    const QStringList l = LineasPdf();
    const QString t = l.join(QLatin1Char('\n'));
    for (const char* s : {"RESGUARDO DE BIENES", "FOR-ACT-01", "RESGUARDO FOLIO: 5 FECHA: 05/03/2026",
                          "DIRECCION: OBRAS DEPARTAMENTO: ALUMBRADO", "USO: COMPARTIDO",
                          "1 INV-1 SILLA EJECUTIVA ACME M-1 S1 1,234.56", "TOTAL DOCUMENTO 1,234.56"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // Three spellings of an absent amount are accepted. Matching the whole line still rejects any
    // other figure printed after the serial number.
    EXPECT_TRUE(l.contains(QStringLiteral("2 INV-2 MESA REDONDA ACME M-1 S2 .00")) ||
                l.contains(QStringLiteral("2 INV-2 MESA REDONDA ACME M-1 S2 0.00")) ||
                l.contains(QStringLiteral("2 INV-2 MESA REDONDA ACME M-1 S2")))
        << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("ARCHIVERO")));
}

// The use word follows the option chosen; with none chosen no word is printed.
TEST_P(ImpresionDeResguardos, PalabraDeUso)
{
    struct Caso {
        int uso;
        const char* linea;
    };
    for (const Caso c : {Caso{0, "USO: PERSONAL"}, Caso{2, "USO: COLECTIVO"}, Caso{-1, "USO:"}}) {
        ImpresionResguardo d = Datos(QStringLiteral("MUNICIPIO DE PRUEBA"));
        d.uso = c.uso;
        ASSERT_TRUE(ImprimeResguardo(*con, d));
        // Searches for a whole line, since "USO:" as a substring would also be found in "USO:
        // PERSONAL" and the -1 case would prove nothing.
        EXPECT_TRUE(LineasPdf().contains(QString::fromLatin1(c.linea))) << c.linea << "\n"
                                                                       << LineasPdf().join(QLatin1Char('\n')).toStdString();
    }
}

// Amounts whose sum the money type cannot hold stop the printout with the reason, rather than a
// total short of an amount; one asset fewer prints.
TEST_P(ImpresionDeResguardos, TotalQueExcedeElTipo)
{
    ImpresionResguardo d = Datos(QStringLiteral("MUNICIPIO DE PRUEBA"));
    ASSERT_FALSE(d.resguardo.activos.empty());
    // A copy of a loaded asset, so the other columns hold ordinary values; the vector is refilled
    // from it below, which a reference to its own first element would not allow.
    ActivoResguardoImp grande = d.resguardo.activos.front();
    grande.importe = QStringLiteral("99,999,999,999,999.00");
    struct Caso {
        size_t activos;
        bool impreso;
        QStringList avisos;
    };
    // Nine amounts add up to 899,999,999,999,991.00 and print; ten make 999,999,999,999,990.00 and
    // are refused, so the limit lies between the two.
    for (const Caso& c : {Caso{9, true, {}},
                          Caso{10, false, {"El total del resguardo excede el importe máximo que se puede imprimir."}}}) {
        SCOPED_TRACE(c.activos);
        d.resguardo.activos.assign(c.activos, grande);
        // Messages pile up from one case to the next, and each case compares the full list.
        dialogos.Limpia();
        EXPECT_EQ(ImprimeResguardo(*con, d), c.impreso);
        EXPECT_EQ(dialogos.Textos(), c.avisos);
    }
}

// The logo goes once at the top of the first page's body, before the first asset.
TEST_P(ImpresionDeResguardos, Logotipo)
{
    QImage logo(60, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    const QString archivo = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(archivo));
    Parametros().EMP_Logotipo = archivo;
    // The result is kept and checked only after the logo path is cleared: a failing ASSERT leaves
    // the test at once and would leave the global parameter pointing to a file in a temporary
    // folder.
    const bool impreso = ImprimeResguardo(*con, Datos(QStringLiteral("MUNICIPIO DE PRUEBA")));
    Parametros().EMP_Logotipo.clear();
    ASSERT_TRUE(impreso);
    // Extracted text cannot show a picture, so the images are counted in the document the printer
    // last produced.
    const impresion::Documento& doc = gImpresora.UltimoDocumento();
    ASSERT_FALSE(doc.paginas.empty());
    size_t imagenes = 0;
    for (const auto& pagina : doc.paginas) imagenes += pagina.imagenes.size();
    EXPECT_EQ(doc.paginas.front().imagenes.size(), 1u);
    // With one image on the first page, a total of one proves that later pages carry none.
    EXPECT_EQ(imagenes, 1u);
}

TEST(LineasObservacionResguardo, CortesYSaltos)
{
    const QString palabras = QStringLiteral("palabra%1 ");
    QString larga;
    // Each word takes nine characters with its blank, so 28 words reach 252 and the cut to 250
    // leaves the last one as "palabra" without its digit.
    for (int i = 0; larga.size() < 250; ++i) larga += palabras.arg(i % 10);
    larga = larga.left(250);
    struct Caso {
        const char* nombre;
        QString texto;
        QStringList esperadas;
    };
    // Holds 29 letters despite its name, which puts the carriage return at position 30.
    const QString treinta = QString(29, QLatin1Char('a'));
    // CR LF and a lone LF both end a line, a run without blanks is cut hard at 100 (120 gives 100
    // and 20), and empty text gives no line at all.
    const std::vector<Caso> casos = {
        {"salto en 30", treinta + QStringLiteral("\r\nSEGUNDO PARRAFO"), {treinta, QStringLiteral("SEGUNDO PARRAFO")}},
        {"salto de Qt", QStringLiteral("UNO\nDOS"), {QStringLiteral("UNO"), QStringLiteral("DOS")}},
        {"120 sin blanco", QString(120, QLatin1Char('x')), {QString(100, QLatin1Char('x')), QString(20, QLatin1Char('x'))}},
        {"vacia", QString(), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList obtenidas = LineasObservacionResguardo(c.texto);
        for (QString& o : obtenidas) o = o.trimmed();
        EXPECT_EQ(obtenidas, c.esperadas);
    }
    // 250 characters without line breaks: three lines, no word cut across two.
    const QStringList tres = LineasObservacionResguardo(larga);
    // At most 11 whole words, 99 characters, fit in a line of 100, so 250 characters fall into 99,
    // 99 and 52.
    ASSERT_EQ(tres.size(), 3);
    QStringList juntas;
    for (const QString& l : tres) {
        EXPECT_LE(l.size(), 100);
        juntas << l.trimmed();
    }
    // Joining with a blank gives back the original only if nothing was lost or repeated and no
    // word was split, since a split word would gain a blank in the middle.
    EXPECT_EQ(juntas.join(QLatin1Char(' ')).simplified(), larga.simplified());
    for (const QString& l : juntas) EXPECT_TRUE(l.split(QLatin1Char(' ')).last().startsWith(QStringLiteral("palabra"))) << l.toStdString();
}

TEST_P(ImpresionDeResguardos, ObservacionesImpresas)
{
    // Changed before Datos reads the receipt, as a later change might not reach the loaded copy.
    // The line break travels as a parameter, and the count of 1 confirms the asset exists.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET ACT_Observacion = ? WHERE ACT_Clave = 1"),
                                 {QStringLiteral("GOLPE EN PATA\r\nTAPIZ NUEVO")}),
              1);
    ImpresionResguardo d = Datos(QStringLiteral("MUNICIPIO DE PRUEBA"));
    d.observaciones = true;
    ASSERT_TRUE(ImprimeResguardo(*con, d));
    const QStringList l = LineasPdf();
    // The label stands only before the first line of the text; the second is a line of its own.
    // Asset 2 has no observation and prints the fixed words.
    EXPECT_TRUE(l.contains(QStringLiteral("Observaciones: GOLPE EN PATA"))) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("TAPIZ NUEVO")));
    EXPECT_TRUE(l.contains(QStringLiteral("Observaciones: Sin Observaciones")));
}

// The replaced receipts print their own assets and holders, oldest first; a chain row naming
// receipt 0 prints nothing. Without a history the message shows and the rest still prints.
TEST_P(ImpresionDeResguardos, Historial)
{
    ImpresionResguardo d = Datos(QStringLiteral("MUNICIPIO DE PRUEBA"));
    d.historial = true;
    ASSERT_TRUE(ImprimeResguardo(*con, d));
    const QStringList l = LineasPdf();
    const QString t = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(dialogos.mostrados.empty());
    const qsizetype anteriores = l.indexOf(QStringLiteral("RESGUARDOS ANTERIORES"));
    ASSERT_GE(anteriores, 0) << t.toStdString();
    // Searching starts at the heading because the current receipt, printed above it, does contain
    // SILLA EJECUTIVA, which must not appear among the earlier receipts.
    const QStringList hist = l.mid(anteriores);
    const qsizetype f1 = hist.indexOf(QStringLiteral("Fecha de Cambio: 01/02/2026 09:30:00"));
    const qsizetype f2 = hist.indexOf(QStringLiteral("Fecha de Cambio: 02/03/2026 10:00:00"));
    ASSERT_GE(f1, 0) << t.toStdString();
    // Fatal because the slice below takes its length from f2 - f1, and a negative length could
    // reach to the end of the list and hide a holder printed under the wrong date.
    ASSERT_GT(f2, f1);
    EXPECT_EQ(hist.filter(QStringLiteral("ESCRITORIO METALICO")).size(), 2);
    EXPECT_TRUE(hist.filter(QStringLiteral("SILLA EJECUTIVA")).isEmpty());
    // A holder is looked for between its own date and the next, which ties each name to its
    // receipt and not merely to the section.
    EXPECT_TRUE(hist.mid(f1, f2 - f1).contains(QStringLiteral("41 LUIS")));
    EXPECT_TRUE(hist.mid(f2).contains(QStringLiteral("42 EVA")));
    EXPECT_EQ(hist.filter(QStringLiteral("Fecha de Cambio")).size(), 2);

    Ejecuta(QStringLiteral("DELETE FROM INV_ResguardoHistorial"));
    // The request loaded before the delete is reused, so the message shows that the history is
    // read when printing and not when the receipt is loaded.
    ASSERT_TRUE(ImprimeResguardo(*con, d));
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("No existe un historial de ese resguardo")), 1);
    const QString sin = Texto();
    EXPECT_FALSE(sin.contains(QStringLiteral("RESGUARDOS ANTERIORES")));
    EXPECT_TRUE(sin.contains(QStringLiteral("AUTORIZO:")));
}

TEST_P(ImpresionDeResguardos, Ventana)
{
    frmActivo_ResguardoImp f;
    f.txtDato->setText(QStringLiteral("5"));
    f.CargaResguardo();
    EXPECT_EQ(f.FGActivos->model()->rowCount(), 2);
    EXPECT_EQ(f.FGResp->model()->rowCount(), 2);
    // The button checked is the one at the index OpcionUsoResguardo gives for COMPARTIDO.
    EXPECT_TRUE(f.Option1[1]->isChecked());
    EXPECT_EQ(f.lblNomTitDire->text(), QStringLiteral("OBRAS"));
    // Loading a receipt is not enough to print: the button waits for the name of who prepared it,
    // and setting the text by code enables it as typing would.
    EXPECT_FALSE(f.btnImprimir->isEnabled());
    f.txtElaboro->setText(QStringLiteral("PEDRO"));
    EXPECT_TRUE(f.btnImprimir->isEnabled());
    f.Imprime();
    EXPECT_TRUE(Texto().contains(QStringLiteral("ELABORO: PEDRO")));

    // An unknown number must also remove the receipt loaded before, or its assets would stay on
    // view with no number beside them.
    f.txtDato->setText(QStringLiteral("99"));
    f.CargaResguardo();
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("No existe el resguardo especificado")), 1);
    EXPECT_EQ(f.FGActivos->model()->rowCount(), 0);
    EXPECT_TRUE(f.txtDato->text().isEmpty());

    // On a 1366x768 screen.
    QMainWindow principal;
    // Made on the heap because the MDI area takes the window in and deletes it with its children;
    // a local object would be destroyed twice.
    auto* w = new frmActivo_ResguardoImp;
    w->txtDato->setText(QStringLiteral("5"));
    w->CargaResguardo();
    QMdiSubWindow* sub = MuestraActivosEn1366x768(principal, w);
    // Pending layout and resize events have to run before the geometry is measured and captured.
    QApplication::processEvents();
    EXPECT_TRUE(sub->mdiArea()->rect().contains(sub->geometry())) << sub->width() << "x" << sub->height();
    GuardaCapturaActivos(principal.grab(), QStringLiteral("frmActivo_ResguardoImp"));
}

}  // namespace

// The TEST_P bodies run only through an instantiation such as this; LineasObservacionResguardo is
// a plain TEST and does not depend on it.
PROVEXA_INSTANCIA_MOTORES(ImpresionDeResguardos);
