// The stock catalogue windows on screen (headless): opened by name, the kind chosen above the
// entry and exit grid, the print buttons.

#include "base_catalogos.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "catalogs/forms/formas_catalogos.h"
#include "catalogs/forms/frm_almacen.h"
#include "catalogs/forms/frm_cat_impresion.h"
#include "catalogs/forms/rejilla_catalogo.h"
#include "core/forms/registro_formas.h"
#include "platform/printing/impresora.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

// Sends whatever the windows print to a PDF in a temporary folder, so a test can tell that
// something was printed by looking for the file.
class FormasAlmacen : public BaseCatalogos {
protected:
    void SetUp() override
    {
        BaseCatalogos::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gEmpClave = 1;
        // Checked first because the PDF path on the next line is built from this folder.
        ASSERT_TRUE(carpeta_.isValid());
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(carpeta_.filePath(QStringLiteral("r.pdf"))));
    }
    void TearDown() override
    {
        // The printer is global and outlives the fixture, so it lets go of the destination before
        // carpeta_ is destroyed and its folder removed.
        gImpresora.EstableceDestino(nullptr);
        BaseCatalogos::TearDown();
    }
    // GoogleTest builds a new fixture object for each test, so a PDF printed by one test is never
    // found by another.
    QTemporaryDir carpeta_;
};

TEST_P(FormasAlmacen, SeAbrenPorSuNombre)
{
    // Must come before the loop, which opens the windows by their registered names.
    RegistraFormasCatalogos();
    // A window that asks before closing gets a Yes, so that close() can return true below.
    dialogos->porOmision = Respuesta::Si;
    const struct {
        const char* nombre;
        const char* titulo;  // the skin shows its title as the caption
    } ventanas[] = {
        {"frmTipoOrigenDestino", "Mantenimiento de  ORIGENES/DESTINOS"},
        {"frmALMACEN", "Mantenimiento a ALMACENES"},
        {"frmPartidasAlternas", "Mantenimiento a Destinos con partidas alternas"},
        {"frmTipoEntradaSalida", "Mantenimiento a Tipos de otras ENTRADAS/SALIDAS"},
        {"frmUbicaciones", "Mantenimiento a Tipos de UBICACIONES"},
        {"frmCatTipoMoneda", "Catálogo de TIPOS DE MONEDAS"},
        {"frmCatTipoImpuesto", "Catálogo de TIPOS de IMPUESTOS"},
        {"frmCatTipoProducto", "Catálogo de GENEROS DE PRODUCTOS"},
        {"frmCatUnidadINV", "Catálogo de UNIDADES DE MEDIDA DE INV."},
        {"FrmCatAgrupProducto", "Catálogo de AGRUPADORES DE PRODUCTOS"},
        {"frmCatTipoOrigenDestino", "Catálogo de ORIGENES/DESTINOS"},
        {"frmCatAlmacen", "Catálogo de ALMACENES"},
        {"frmCatTipoEntradaSalida", "Catálogo Tipos  otras  Entradas/Salidas"},
    };
    for (const auto& v : ventanas) {
        // Adds the window's name to a failure, as the checks in the loop are the same for all of
        // them.
        SCOPED_TRACE(v.nombre);
        QWidget* forma = AbreForma(QString::fromLatin1(v.nombre), {}, {}, Presentacion::Propia);
        ASSERT_TRUE(forma);
        // A non-null pointer is not enough, since the form returned may be the one that stands for
        // an unavailable window.
        EXPECT_FALSE(EsFormaNoDisponible(forma));
        // Compared exactly, double spaces included. The titles hold accented letters and are read
        // as UTF-8, while the names are plain ASCII.
        EXPECT_EQ(forma->windowTitle(), QString::fromUtf8(v.titulo));
        EXPECT_TRUE(forma->close());
    }
}

TEST_P(FormasAlmacen, LaClaseElegidaDecideLosRenglones)
{
    // Two entries against one exit, so the total alone shows which kind is listed. Key 1 exists in
    // both kinds, so a row is identified by kind and key together.
    Ejecuta(QStringLiteral(
        "INSERT INTO INV_TipoEntradaSalida (TES_Tipo, TES_Clave, TES_Descripcion, TES_CapturaCosto) VALUES "
        "('E', 1, 'INVENTARIO INICIAL', 1), ('E', 2, 'DONACION', 0), ('S', 1, 'CONSUMO INTERNO', 0)"));
    frmTipoEntradaSalida forma;
    forma.show();
    ASSERT_TRUE(forma.opcSALIDA->isChecked());
    auto* total = forma.findChild<QLabel*>(QStringLiteral("TotalREG"));
    EXPECT_EQ(total->text(), QStringLiteral("1"));
    EXPECT_EQ(forma.Controlador().Rejilla().Celda(0, 1), QStringLiteral("CONSUMO INTERNO"));
    // Column 2 is the cost box: protected while exits are listed, open to changes once entries are
    // chosen.
    EXPECT_TRUE(forma.Controlador().Rejilla().Protegida(2));
    // Choosing the other kind is enough to list its rows; the test asks for no reload.
    forma.opcENTRADA->setChecked(true);
    EXPECT_EQ(total->text(), QStringLiteral("2"));
    EXPECT_EQ(forma.Controlador().Rejilla().Celda(1, 1), QStringLiteral("DONACION"));
    EXPECT_FALSE(forma.Controlador().Rejilla().Protegida(2));
    // Ticking the cost box of a complete row saves it.
    QTest::mouseClick(forma.dtb->viewport(), Qt::LeftButton, {}, forma.dtb->visualRect(forma.dtb->model()->index(1, 2)).center());
    // The click before this went to the viewport, where an item view takes its mouse events, and
    // aimed at row 1, column 2, the cost box of DONACION. The key goes to the view itself and
    // turns the stored 0 into 1.
    QTest::keyClick(forma.dtb, Qt::Key_Space);
    // Read from the table rather than the grid, to prove that the tick was saved and not just
    // drawn.
    EXPECT_EQ(con->Ejecuta(QStringLiteral("SELECT TES_CapturaCosto FROM INV_TipoEntradaSalida WHERE TES_Tipo = 'E' "
                                          "AND TES_Clave = 2"))
                  ->Campo(0)
                  .toInt(),
              1);
    // Set after the checks, so that a question raised while the window goes away is answered Yes.
    dialogos->porOmision = Respuesta::Si;
}

TEST_P(FormasAlmacen, ImprimirDesdeLasRejillas)
{
    Ejecuta(QStringLiteral("INSERT INTO INV_Ubicaciones VALUES (1, 'OFICINA', 'ZOILA'), (2, 'ARCHIVO', 'ANA');"
                           "INSERT INTO INV_DestinosPartidas (INV_DestinoClave, INV_DestinoNombre, "
                           "INV_DestinoPartidaAlterna) VALUES (4, 'OBRAS', '2101')"));
    // Has to be the same path that SetUp gave to the printer.
    const QString pdf = carpeta_.filePath(QStringLiteral("r.pdf"));
    frmUbicaciones ubicaciones;
    ubicaciones.show();
    QTest::mouseClick(ubicaciones.findChild<QPushButton*>(QStringLiteral("btnParidad")), Qt::LeftButton);
    EXPECT_EQ(ubicaciones.Controlador().OrdenActual(), 3);
    QTest::mouseClick(ubicaciones.btnIMPRIMIR, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(pdf));
    // Both windows print to the same path; with the first PDF left in place, the second check
    // would pass even if nothing were printed.
    QFile::remove(pdf);
    frmPartidasAlternas alternas;
    alternas.show();
    QTest::mouseClick(alternas.btnIMPRIMIR, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(pdf));
    // Neither the sorting nor the two printouts may raise a dialog. It is checked before the
    // default answer is changed.
    EXPECT_TRUE(dialogos->mostrados.empty());
    dialogos->porOmision = Respuesta::Si;
}

}  // namespace

// Names from the unnamed namespace remain visible to the end of the file, so the fixture can be
// instantiated here.
PROVEXA_INSTANCIA_MOTORES(FormasAlmacen);
