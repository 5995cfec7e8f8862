// The comparison-table window and its dialog on screen: the key refusals, a group loaded and
// printed with the preparer, a new authoriser and the observations recorded, an authoriser
// renamed, and a cancelled dialog that prints and writes nothing (pictures of the window and of
// the dialog are written to /tmp for review).

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/base_cuadro.h"
#include "purchasing/forms/scuadrocot.h"
#include "purchasing/forms/scuadrocot1.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

// Drives the comparison-table window and its dialog through their own methods, against a database
// connection that the base fixture supplies. SetUp points the global data access and the global
// printer at this test, and TearDown detaches them, because both outlive each test. A test adds
// its quotations first, then loads consecutive 57 and group 1. Imprime hands the dialog to the
// muestraDialogo hook, whose return value says whether it was accepted, and the results are read
// back from the labels, the printer and the tables.
class VentanaCuadro : public PruebaCuadro {
protected:
    void SetUp() override
    {
        // The base goes first because con is used below. A skip or fatal failure inside it returns
        // from the base method alone, so this method has to test for it and stop too.
        PruebaCuadro::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Parameters and product segments are globals, so each test starts from known values
        // whatever ran before it.
        Parametros() = CParametros{};
        gSegmentosProducto = {};
        gSegmentosProducto[1] = QStringLiteral("XXXXXXXXXX");
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        ado.AgregaCatalogo(QStringLiteral("COM_PersonalCOMPRAS|PCO_Clave,3|PCO_Nombre,40"));
        ado.EstableceConexion(con);
        // Key, type, name. Type 1 is read as the preparer and type 2 as the authoriser, so key 3
        // serves one dialog field and key 8 the other.
        for (const auto& [clave, tipo, nombre] : {std::tuple{3, 1, "ANA RUIZ"}, std::tuple{8, 2, "Lic. Soto"}})
            Inserta(QStringLiteral("COM_PersonalCOMPRAS"), {{QStringLiteral("PCO_Clave"), clave},
                                                            {QStringLiteral("PCO_Tipo"), tipo},
                                                            {QStringLiteral("PCO_Nombre"), QString::fromLatin1(nombre)}});
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(dir.filePath(QStringLiteral("cuadro.pdf"))));
    }
    void TearDown() override
    {
        // Drops the PDF destination while dir still exists, since the fixture's members are
        // destroyed after TearDown.
        gImpresora.EstableceDestino(nullptr);
        gSegmentosProducto = {};
        datos::AdoPrincipal().LimpiaCatalogos();
        datos::AdoPrincipal().EstableceConexion(nullptr);
        PruebaCuadro::TearDown();
    }
    // Types a text into a field and accepts it with Enter, as the user does.
    static void TecleaCuadro(controles::sText* campo, const QString& texto)
    {
        // Real key events run the field's keyboard handling, which setText would bypass.
        campo->setFocus();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Return);
    }
    // Gives the staff table as one string, such as "3/1 ANA RUIZ; 8/2 Lic. Soto". The order is by
    // type and then key, so a new authoriser 12 comes last; trimming keeps column padding out of
    // the comparison.
    QString Personal()
    {
        QStringList s;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT PCO_Clave, PCO_Tipo, PCO_Nombre FROM COM_PersonalCOMPRAS ORDER BY PCO_Tipo, PCO_Clave"));
        for (; rs && !rs->EOF_(); rs->MoveNext())
            s << QStringLiteral("%1/%2 %3").arg(NuloALargo(rs->Campo(0))).arg(NuloALargo(rs->Campo(1))).arg(NuloATexto(rs->Campo(2)).trimmed());
        return s.join(QStringLiteral("; "));
    }
    // The window with group 57-1 loaded.
    std::unique_ptr<SCuadroCot> Carga()
    {
        auto f = std::make_unique<SCuadroCot>();
        f->txtConsecutivo->setText(57);
        f->AceptaConsecutivo();
        // The group field is enabled by an accepted consecutive, so this step precedes the group.
        // EXPECT is used because ASSERT cannot return from a non-void function; callers assert on
        // btnIMPRIMIR instead.
        EXPECT_TRUE(f->txtGRUPO->isEnabled());
        f->txtGRUPO->setText(1);
        f->CargaGrupo();
        return f;
    }
    QTemporaryDir dir;
};

TEST_P(VentanaCuadro, RechazaConsecutivoYGrupo)
{
    Cotizada(1, 1, false, 10);
    SCuadroCot f;
    f.txtConsecutivo->setText(99);
    f.AceptaConsecutivo();
    EXPECT_FALSE(f.txtGRUPO->isEnabled());
    f.txtConsecutivo->setText(57);
    f.AceptaConsecutivo();
    EXPECT_TRUE(f.txtGRUPO->isEnabled());
    f.txtGRUPO->setText(9);
    f.CargaGrupo();
    EXPECT_TRUE(f.txtGRUPO->Text().toString().isEmpty() || f.txtGRUPO->Text().toDouble() == 0);
    f.txtGRUPO->setText(1);
    f.CargaGrupo();
    EXPECT_FALSE(f.btnIMPRIMIR->isEnabled());
    // One message per refusal, in the order provoked: consecutive 99, group 9, then group 1, whose
    // single quotation was added with false. The size is asserted before indexing.
    ASSERT_EQ(dialogos.mostrados.size(), 3u);
    EXPECT_EQ(dialogos.mostrados[0].texto, compras::textos::cuadro::kNoExisteConsecutivo);
    EXPECT_EQ(dialogos.mostrados[1].texto, compras::textos::cuadro::kNoExisteGrupo);
    EXPECT_EQ(dialogos.mostrados[2].titulo, QStringLiteral("SEÑALAR COTIZACIONES"));
}

TEST_P(VentanaCuadro, ImprimeConUnAutorizadorNuevoYRegistraLasCotizaciones)
{
    Cotizada(1, 1, false, 10);
    Cotizada(2, 2, true, 20);
    Cotizada(3, 3, true, 5);
    auto f = Carga();
    ASSERT_TRUE(f->btnIMPRIMIR->isEnabled()) << (dialogos.mostrados.empty() ? "" : dialogos.mostrados.back().texto.toStdString());
    EXPECT_EQ(f->FG->rowCount(), 3);
    EXPECT_EQ(f->FG->item(2, 1)->text(), QStringLiteral("Producto 3"));
    EXPECT_EQ(f->FG->item(2, 3)->text(), QStringLiteral("PIEZA GRANDE"));
    EXPECT_EQ(f->lblFolioSol->Caption(), QStringLiteral("10"));
    EXPECT_EQ(f->lblDireccion->Caption(), QStringLiteral("Obras Públicas / Ing. Luna"));
    EXPECT_TRUE(f->Option1[1]->isChecked());
    if (!EsPostgres()) {
        f->resize(900, 520);
        f->grab().save(QStringLiteral("/tmp/scuadrocot.png"));
    }
    // Plays the user's part on the dialog that Imprime opens; returning true lets the printing and
    // recording go ahead.
    f->muestraDialogo = [&](SCuadroCot1& d) {
        d.Activa();
        d.txtClavePERSONA->setText(3);
        d.SaleClavePersona();
        d.txtClaveAutorizo->setText(12);
        // Key 12 is not in the table, so leaving the field asks whether to add it. The answer must
        // be queued before that call.
        dialogos.respuestas = {Respuesta::Si};
        d.SaleClaveAutorizo();
        d.txtPersonaAutorizo->setText(QStringLiteral("Lic. Pedro D'Soto"));
        d.SaleNombreAutorizo();
        TecleaCuadro(d.txtObservaciones, QStringLiteral("Compra urgente"));
        if (!EsPostgres()) d.grab().save(QStringLiteral("/tmp/scuadrocot1.png"));
        d.Acepta();
        return !d.SWCancelar;
    };
    f->Imprime();
    EXPECT_EQ(f->lblElaboro->Caption(), QStringLiteral("ANA RUIZ"));
    EXPECT_EQ(f->lblObsCuadro->Caption(), QStringLiteral("Compra urgente"));
    EXPECT_EQ(f->lblAutorizo->Caption(), QStringLiteral("Lic. Pedro D'Soto"));
    // A new authoriser is stored as typed, apostrophe included, under key 12 and type 2.
    EXPECT_EQ(Personal(), QStringLiteral("3/1 ANA RUIZ; 8/2 Lic. Soto; 12/2 Lic. Pedro D'Soto"));
    EXPECT_GT(gImpresora.UltimoDocumento().paginas.size(), 0u);
    // Quotation 1 was added with false, so its columns stay null while 2 and 3 are recorded.
    EXPECT_EQ(Cabeza(1, "SCOC_ElabCuadro, SCOC_HoraCuadro"), QStringLiteral("null|null"));
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        const QStringList c = Cabeza(n, "SCOC_ElabCuadro, SCOC_ObseCuadro, SCOC_HoraCuadro").split(QLatin1Char('|'));
        ASSERT_EQ(c.size(), 3);
        EXPECT_EQ(c[0], QStringLiteral("ANA RUIZ"));
        EXPECT_EQ(c[1], QStringLiteral("Compra urgente"));
        // Compares the date part, as the time depends on when the test runs.
        EXPECT_TRUE(c[2].startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    }
}

TEST_P(VentanaCuadro, RenombraAlAutorizadorYCancelarNoEscribeNada)
{
    Cotizada(1, 1, true, 10);
    auto f = Carga();
    ASSERT_TRUE(f->btnIMPRIMIR->isEnabled());
    const QString antes = Cabeza(1);
    // Cancelled: nothing printed or written; the name typed stays in the window.
    const size_t paginas = gImpresora.UltimoDocumento().paginas.size();
    f->muestraDialogo = [&](SCuadroCot1& d) {
        d.Activa();
        TecleaCuadro(d.txtELABORO, QStringLiteral("Pepe"));
        d.Cancela();
        return !d.SWCancelar;
    };
    f->Imprime();
    EXPECT_EQ(f->lblElaboro->Caption(), QStringLiteral("Pepe"));
    EXPECT_EQ(Cabeza(1), antes);
    EXPECT_EQ(gImpresora.UltimoDocumento().paginas.size(), paginas);
    EXPECT_EQ(Personal(), QStringLiteral("3/1 ANA RUIZ; 8/2 Lic. Soto"));
    // Accepted with no authorising person: the refusal, and the status line says where one is
    // registered.
    f->muestraDialogo = [&](SCuadroCot1& d) {
        d.Activa();
        dialogos.Limpia();
        d.Acepta();
        EXPECT_EQ(dialogos.Textos(), (QStringList{compras::textos::cuadro::kSinAutoriza}));
        // With an empty list, value() yields a default text, so the check fails without reading
        // out of range.
        EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1),
                  QStringLiteral("La persona que autoriza se registra aquí: escriba una clave nueva, responda Sí a darla "
                                 "de alta y escriba su nombre."));
        d.Cancela();
        return !d.SWCancelar;
    };
    f->Imprime();
    EXPECT_EQ(gImpresora.UltimoDocumento().paginas.size(), paginas);
    // The window's close box cancels too.
    {
        SCuadroCot1 d(f->lblElaboro, f->lblObsCuadro, f->lblAutorizo, f.get());
        d.show();
        d.close();
        EXPECT_TRUE(d.SWCancelar);
    }
    // An existing authoriser corrected: renamed in upper case.
    f->muestraDialogo = [&](SCuadroCot1& d) {
        d.Activa();
        d.txtClaveAutorizo->setText(8);
        d.SaleClaveAutorizo();
        EXPECT_EQ(d.lblAutorizo->Caption(), QStringLiteral("Lic. Soto"));
        // Puts the existing name into correction before it is edited; leaving the name field then
        // updates row 8 and adds no row.
        d.Corrige();
        d.txtPersonaAutorizo->setText(QStringLiteral("Lic. Pedro Soto"));
        d.SaleNombreAutorizo();
        d.Acepta();
        return !d.SWCancelar;
    };
    f->Imprime();
    EXPECT_EQ(Personal(), QStringLiteral("3/1 ANA RUIZ; 8/2 LIC. PEDRO SOTO"));
    // The preparer typed in the cancelled dialog stayed in the window's label, and this accepted
    // print records it.
    EXPECT_EQ(Cabeza(1, "SCOC_ElabCuadro"), QStringLiteral("Pepe"));
}

PROVEXA_INSTANCIA_MOTORES(VentanaCuadro);

}  // namespace
