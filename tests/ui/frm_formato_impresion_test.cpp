// The printer and layout chooser and the layout files of the program folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/sesion.h"
#include "impresion_qt.h"
#include "platform/printing/forms/impresion_pantalla.h"
#include "platform/programa/carpeta.h"
#include "support/dialogos_guion.h"
#include "ui/archivo_formato.h"
#include "ui/formatos_impresion.h"
#include "ui/forms/frm_formato_impresion.h"

using namespace provexa;
using namespace provexa::ui;
using namespace provexa::pruebas;

namespace {

// Opens the real chooser over a folder of small layout files and checks what reaches the two
// globals its callers read, gNombreImpresora and gFormatoImpresion. SetUp writes the files, points
// the printer list at a member of the fixture and fills both globals, so a test can tell a value
// cleared by the dialog from one never set. Muestra builds and shows a chooser; the tests then
// click its buttons, or let EligeFormatoImpresion run it modally. The listing and lookup functions
// are also tested without a window, because the names the chooser offers must lead back to files.
class ChooserFormato : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(CarpetaPrograma());
        // The names mix both cases of the extension. Doble has two files where file names are case
        // sensitive; elsewhere the second Crea just rewrites the first.
        for (const char* n : {"Solicitud.SOL", "otra.sol", "Especial.v2.SOL", "Orden.ORD", "Doble.SOL", "Doble.sol"})
            Crea(CarpetaPrograma() + QString::fromLatin1(n));
        // The list is read through this, so a test can change impresoras and see the change in the
        // next chooser it opens.
        impresion::EstableceListaImpresoras([this] { return impresoras; });
        gNombreImpresora = QStringLiteral("previa");
        gFormatoImpresion = QStringLiteral("previo");
        // No destination chosen yet: the chooser preselects the last one of the program.
        impresion::DestinoElegido(QString());
    }
    void TearDown() override
    {
        // The callback holds this and would outlive the fixture, so it is replaced before the
        // object is destroyed.
        impresion::EstableceListaImpresoras({});
        for (const QString& a : QDir(CarpetaPrograma()).entryList({QStringLiteral("*.SOL"), QStringLiteral("*.sol"),
                                                                    QStringLiteral("*.ORD")}, QDir::Files))
            QFile::remove(CarpetaPrograma() + a);
    }
    // Returns void because ASSERT_TRUE leaves by a plain return; a failed open ends this helper,
    // not the caller. These two lines are enough for LeeFormatoImpresion to report the layout as
    // read.
    static void Crea(const QString& ruta)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("MATRIZ\r\n/*\r\n");
    }
    // The extension is set before show() so that the layout list is filled for it, and the pending
    // events run before the caller looks at the combos. The caller owns the dialog.
    std::unique_ptr<FrmFormatoImpresion> Muestra()
    {
        auto f = std::make_unique<FrmFormatoImpresion>();
        f->ExtensionConPunto = QStringLiteral(".SOL");
        f->setTitulo(QStringLiteral("Impresión de solicitud de materiales"));
        f->show();
        QApplication::processEvents();
        return f;
    }

    QStringList impresoras{QStringLiteral("HP_LaserJet"), QStringLiteral("Epson_FX")};
    DialogosGuionados dialogos;
};

}  // namespace

TEST_F(ChooserFormato, ListaLosFormatosSinImportarLaMayusculaDeLaExtension)
{
    // Doble comes out once whatever the number of its files, and only the last extension is cut,
    // so Especial.v2 keeps its dot. Capitals sort before small letters, which puts otra last.
    EXPECT_EQ(ListaFormatos(CarpetaPrograma(), QStringLiteral(".SOL")),
              (QStringList{QStringLiteral("Doble"), QStringLiteral("Especial.v2"), QStringLiteral("Solicitud"),
                           QStringLiteral("otra")}));
    EXPECT_EQ(ListaFormatos(CarpetaPrograma(), QStringLiteral(".ord")), QStringList{QStringLiteral("Orden")});
    // The path carries the extension as the file spells it, not as the caller asked for it.
    EXPECT_TRUE(ArchivoFormato(QStringLiteral("otra"), QStringLiteral(".SOL")).endsWith(QStringLiteral("/otra.sol")));
    EXPECT_TRUE(ArchivoFormato(QStringLiteral("Solicitud"), QStringLiteral(".sol")).endsWith(QStringLiteral("/Solicitud.SOL")));
    EXPECT_TRUE(ArchivoFormato(QStringLiteral("SOLICITUD"), QStringLiteral(".sol")).endsWith(QStringLiteral("/Solicitud.SOL")));
    EXPECT_TRUE(ArchivoFormato(QStringLiteral("Doble"), QStringLiteral(".sol")).endsWith(QStringLiteral("/Doble.sol")));  // exact first
    // A valid name without a file still gets a path in the program folder, unlike a refused name,
    // which gets an empty one.
    EXPECT_TRUE(ArchivoFormato(QStringLiteral("Nuevo"), QStringLiteral(".SOL")).startsWith(CarpetaPrograma()));
}

// A layout whose name holds a dot is listed by its whole name, so the name chosen opens it.
TEST_F(ChooserFormato, CadaFormatoListadoAbreSuArchivo)
{
    for (const QString& ext : {QStringLiteral(".SOL"), QStringLiteral(".sol"), QStringLiteral(".ORD")}) {
        const QStringList nombres = ListaFormatos(CarpetaPrograma(), ext);
        // With an empty list the inner loop would pass without having checked anything.
        ASSERT_FALSE(nombres.isEmpty()) << ext.toStdString();
        for (const QString& n : nombres) {
            FormatoLeido leido;
            EXPECT_EQ(LeeFormatoImpresion(ArchivoFormato(n, ext), clases_formato::Solicitud(), leido), LecturaFormato::Leido)
                << n.toStdString() << ext.toStdString();
        }
    }
    EXPECT_TRUE(ArchivoFormato(QStringLiteral("Especial.v2"), QStringLiteral(".sol")).endsWith(QStringLiteral("/Especial.v2.SOL")));
}

TEST_F(ChooserFormato, UnNombreNoSaleDeLaCarpetaDelPrograma)
{
    for (const char* bueno : {"Solicitud", "Orden de compra", "a.b"}) EXPECT_TRUE(NombreFormatoValido(QString::fromUtf8(bueno))) << bueno;
    // Blank names, parent folders, both kinds of separator and a drive colon are refused, while
    // the dots and spaces inside the names above are accepted.
    for (const char* malo : {"", "   ", "../secreto", "..", "sub/formato", "sub\\formato", "/etc/passwd", "C:formato"}) {
        EXPECT_FALSE(NombreFormatoValido(QString::fromUtf8(malo))) << malo;
        // The lookup refuses these names by itself, so a caller that skips NombreFormatoValido
        // still gets no path.
        EXPECT_TRUE(ArchivoFormato(QString::fromUtf8(malo), QStringLiteral(".SOL")).isEmpty()) << malo;
    }
}

TEST_F(ChooserFormato, AceptarDevuelveImpresoraYFormato)
{
    auto f = Muestra();
    EXPECT_TRUE(gNombreImpresora.isEmpty());  // emptied when the dialog loads
    EXPECT_TRUE(gFormatoImpresion.isEmpty());
    ASSERT_EQ(f->cmbImpresora->count(), 4);  // two printers, the preview and a PDF file
    EXPECT_EQ(f->cmbImpresora->currentText(), QStringLiteral("HP_LaserJet"));
    // Doble, Especial.v2, Solicitud and otra; the .ORD file is left out. Index 2, chosen below, is
    // therefore Solicitud.
    ASSERT_EQ(f->cmbFormato->count(), 4);
    EXPECT_EQ(f->cmbFormato->currentText(), QStringLiteral("otra"));  // the last listed
    EXPECT_EQ(f->Titulo(), QStringLiteral("Impresión de solicitud de materiales"));
    f->cmbImpresora->setCurrentIndex(1);
    f->cmbFormato->setCurrentIndex(2);
    QTest::mouseClick(f->btnACEPTAR, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(gNombreImpresora, QStringLiteral("Epson_FX"));
    EXPECT_EQ(gFormatoImpresion, QStringLiteral("Solicitud"));
}

TEST_F(ChooserFormato, CancelarCerrarOFaltarAlgoNoDevuelveNada)
{
    auto f = Muestra();
    QTest::mouseClick(f->btnCANCELAR, Qt::LeftButton);
    EXPECT_TRUE(gNombreImpresora.isEmpty() && gFormatoImpresion.isEmpty());

    // The new chooser is built and shown before the assignment destroys the previous one.
    f = Muestra();
    f->close();
    EXPECT_TRUE(gNombreImpresora.isEmpty() && gFormatoImpresion.isEmpty());

    // Without a printer installed the preview and a PDF file are still offered.
    impresoras.clear();
    f = Muestra();
    ASSERT_EQ(f->cmbImpresora->count(), 2);
    EXPECT_EQ(f->cmbImpresora->itemText(0), impresion::kVistaPrevia);
    EXPECT_EQ(f->cmbImpresora->itemText(1), impresion::kArchivoPdf);
    // Nothing was picked by hand: the first printer entry, here the preview, is the preselected
    // one.
    QTest::mouseClick(f->btnACEPTAR, Qt::LeftButton);
    EXPECT_EQ(gNombreImpresora, impresion::kVistaPrevia);
    EXPECT_FALSE(gFormatoImpresion.isEmpty());
    // Without a layout, Aceptar says why and the chooser stays open.
    impresoras = {QStringLiteral("HP_LaserJet")};
    for (const QString& a : QDir(CarpetaPrograma()).entryList({QStringLiteral("*.SOL"), QStringLiteral("*.sol")}, QDir::Files))
        QFile::remove(CarpetaPrograma() + a);
    f = Muestra();
    ASSERT_EQ(f->cmbFormato->count(), 0);
    // Drops earlier messages, so the list compared below holds just those of this click.
    dialogos.Limpia();
    QTest::mouseClick(f->btnACEPTAR, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kSinFormatos});
    // A refused Aceptar stores neither value, even though a printer was available.
    EXPECT_TRUE(gNombreImpresora.isEmpty() && gFormatoImpresion.isEmpty());
}

TEST_F(ChooserFormato, UnNombreTecleadoConRutaSeRechaza)
{
    auto f = Muestra();
    f->cmbFormato->setEditText(QStringLiteral("../../secreto"));
    QTest::mouseClick(f->btnACEPTAR, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(gNombreImpresora.isEmpty() && gFormatoImpresion.isEmpty());
    // The same chooser goes on after the refusal. A typed name needs no file behind it: this one
    // is not in the list and is accepted.
    f->cmbFormato->setEditText(QStringLiteral("Nuevo formato"));
    QTest::mouseClick(f->btnACEPTAR, Qt::LeftButton);
    EXPECT_EQ(gFormatoImpresion, QStringLiteral("Nuevo formato"));
}

TEST_F(ChooserFormato, ElProtocoloDelLlamadorEnUnaLlamada)
{
    // Queued before the call because EligeFormatoImpresion blocks until the chooser closes; the
    // timer fires inside the modal event loop, when the chooser is the active modal window.
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<FrmFormatoImpresion*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        f->btnACEPTAR->click();
    });
    EXPECT_TRUE(EligeFormatoImpresion(QStringLiteral(".sol"), QStringLiteral("Impresión de solicitud de materiales")));
    EXPECT_EQ(gFormatoImpresion, QStringLiteral("otra"));
    EXPECT_EQ(gNombreImpresora, QStringLiteral("HP_LaserJet"));
}
