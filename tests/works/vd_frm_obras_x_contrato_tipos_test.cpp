// The catalogue of investment types and funds on both engines: a new key with two funds, a
// fund deleted and the later ones renumbered, No keeping the grid, a new type description on
// every row of the key, quotes kept as values, and a save that fails half-way leaving the type
// as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "base_obras.h"
#include "core/forms/registro_formas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "works/forms/formas_obras.h"
#include "works/forms/vd_frm_obras_x_contrato_tipos.h"
#include "works/tipos_inversion.h"

using namespace provexa;
using namespace provexa::obras;
using namespace provexa::pruebas;

namespace {

// Drives the investment type window with real keystrokes and checks the result in two places, the
// grid model and the rows read back by SQL. The fixture prepares the database through its base
// class and registers the forms; each test then opens one window, which TearDown destroys. The
// tests share the connection `con` and the recorder `dialogos`, which supplies answers to
// questions and keeps the messages shown. Answers must be queued before the call that asks.
class CatalogoTiposInversion : public PruebaObras {
protected:
    void SetUp() override
    {
        PruebaObras::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be tested
        // here before going on.
        if (IsSkipped()) return;
        RegistraFormasObras();
    }
    void TearDown() override
    {
        // The QPointer turns null if the window is already gone, and deleting null does nothing.
        // The window goes before the base class tears down.
        delete ventana.data();
        PruebaObras::TearDown();
    }
    VDfrmObrasXContratoTipos* Abre()
    {
        auto* f = new VDfrmObrasXContratoTipos;
        f->show();
        // Qt gives keyboard focus only within the active window, so the `hasFocus` check depends
        // on this.
        QApplication::setActiveWindow(f);
        QCoreApplication::processEvents();
        ventana = f;
        return f;
    }
    // Selecting everything first makes the new text replace the old; Return then commits the box
    // as a user would.
    static void Teclea(controles::sText* t, const QString& texto)
    {
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, texto);
        QTest::keyClick(t, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The rows of the key as "renglon:type:fund".
    QStringList Filas(int clave)
    {
        QStringList r;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT TII_Renglon, TII_TipoDescripcion, TII_FondoDescripcion FROM "
                                                    "COM_VD_TipoInversionFondo WHERE TII_Clave = ? ORDER BY TII_Renglon"),
                                     {clave});
        // A null result gives an empty list. Texts are trimmed so that column padding cannot
        // affect the comparison.
        for (; rs && !rs->EOF_(); rs->MoveNext())
            r << QStringLiteral("%1:%2:%3")
                     .arg(NuloALargo(rs->Campo(0)))
                     .arg(NuloATexto(rs->Campo(1)).trimmed(), NuloATexto(rs->Campo(2)).trimmed());
        return r;
    }
    QPointer<VDfrmObrasXContratoTipos> ventana;
};

TEST_P(CatalogoTiposInversion, AltaBajaDeFondosYDescripcion)
{
    ASSERT_TRUE(FormaRegistrada(QStringLiteral("vdfrmobrasxcontratotipos")));
    auto* f = Abre();
    Teclea(f->txtClaveInversion, QStringLiteral("5"));
    EXPECT_TRUE(f->txtNombreInversion->hasFocus());
    // A name past the 20 characters the contract takes: the key is refused with a word.
    QTest::keyClicks(f->txtNombreInversion, QStringLiteral("INFRAESTRUCTURA URBANA"));
    // The typed name has 22 characters, so the last two, "NA", are dropped.
    EXPECT_EQ(f->txtNombreInversion->text(), QStringLiteral("INFRAESTRUCTURA URBA"));
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1),
              QStringLiteral("El nombre del Tipo de Inversión admite hasta 20 caracteres."));
    f->txtNombreInversion->setText(QStringLiteral("INFRAESTRUCTURA"));
    // Four entries leave three rows: "fism" is stored in capitals, the quote in O'HIGGINS
    // survives, and the blank entry adds nothing.
    Teclea(f->TxtFondo, QStringLiteral("fism"));
    Teclea(f->TxtFondo, QStringLiteral("FORTAMUN"));
    Teclea(f->TxtFondo, QStringLiteral("O'HIGGINS"));
    Teclea(f->TxtFondo, QStringLiteral("   "));
    ASSERT_EQ(f->modelo->rowCount(), 3);
    f->BtnGrabar();
    // Row 0 carries the type with an empty fund; funds are numbered from 1.
    EXPECT_EQ(Filas(5), QStringList({QStringLiteral("0:INFRAESTRUCTURA:"), QStringLiteral("1:INFRAESTRUCTURA:FISM"),
                                     QStringLiteral("2:INFRAESTRUCTURA:FORTAMUN"),
                                     QStringLiteral("3:INFRAESTRUCTURA:O'HIGGINS")}));

    // No keeps the grid; Yes moves the later descriptions up.
    dialogos.respuestas = {Respuesta::No, Respuesta::Si};
    // The argument is a grid row counted from 0, so 1 is FORTAMUN, whose stored number is 2.
    f->EliminaFondo(1);
    EXPECT_EQ(f->modelo->rowCount(), 3);
    f->EliminaFondo(1);
    EXPECT_EQ(dialogos.Textos().last(), textos_tipos_inversion::SeguroEliminarFondo(QStringLiteral("FORTAMUN")));
    ASSERT_EQ(f->modelo->rowCount(), 2);
    // Column 0 holds the number and column 1 the fund: O'HIGGINS goes from 3 to 2.
    EXPECT_EQ(f->modelo->item(1, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(f->modelo->item(1, 1)->text(), QStringLiteral("O'HIGGINS"));
    f->txtNombreInversion->setText(QStringLiteral("SOCIAL"));
    f->BtnGrabar();
    // The shorter list must also leave no old row 3 behind in the table.
    EXPECT_EQ(Filas(5), QStringList({QStringLiteral("0:SOCIAL:"), QStringLiteral("1:SOCIAL:FISM"),
                                     QStringLiteral("2:SOCIAL:O'HIGGINS")}));

    // Shown again from the table; a key without funds leaves the grid empty.
    Teclea(f->txtClaveInversion, QStringLiteral("6"));
    // Passing through key 6 empties the grid, so the two rows seen next must have been loaded
    // again for key 5.
    EXPECT_EQ(f->modelo->rowCount(), 0);
    Teclea(f->txtClaveInversion, QStringLiteral("5"));
    EXPECT_EQ(f->modelo->rowCount(), 2);
    EXPECT_EQ(f->txtNombreInversion->TextoSinFormato(), QStringLiteral("SOCIAL"));
}

TEST_P(CatalogoTiposInversion, UnaFallaDejaElTipoComoEstaba)
{
    // Saved without the window, this is the state that must survive: row 0 for the type and row 1
    // for FISM.
    ASSERT_TRUE(GrabaTipoInversion(*con, 7, {QStringLiteral("SOCIAL"), {QStringLiteral("FISM")}}));
    // Any row of fund 2 is refused by the database.
    if (EsPostgres()) {
        // Creating a function or trigger changes no rows, so a count of zero is accepted.
        ASSERT_GE(con->EjecutaCambio(QStringLiteral("CREATE FUNCTION prueba_falla_fondo() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'falla'; END $$ LANGUAGE plpgsql")), 0);
        ASSERT_GE(con->EjecutaCambio(QStringLiteral("CREATE TRIGGER prueba_falla_fondo BEFORE INSERT ON "
                                                    "COM_VD_TipoInversionFondo FOR EACH ROW WHEN (NEW.TII_Renglon = 2) "
                                                    "EXECUTE FUNCTION prueba_falla_fondo()")),
                  0);
    } else {
        // In SQLite, ABORT undoes only the failing statement and leaves the transaction open, so
        // the earlier changes go away only if the save rolls back.
        ASSERT_GE(con->EjecutaCambio(QStringLiteral("CREATE TRIGGER prueba_falla_fondo BEFORE INSERT ON "
                                                    "COM_VD_TipoInversionFondo WHEN NEW.TII_Renglon = 2 BEGIN "
                                                    "SELECT RAISE(ABORT, 'falla'); END")),
                  0);
    }
    auto* f = Abre();
    Teclea(f->txtClaveInversion, QStringLiteral("7"));
    // FORTAMUN becomes fund 2, the number the trigger refuses, so the failure comes during the
    // save and not while typing.
    Teclea(f->TxtFondo, QStringLiteral("FORTAMUN"));
    f->BtnGrabar();
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_tipos_inversion::kSinActualizar});
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Filas(7), QStringList({QStringLiteral("0:SOCIAL:"), QStringLiteral("1:SOCIAL:FISM")}));
    // The grid still shows both funds, so the unsaved entry is not lost.
    EXPECT_EQ(f->modelo->rowCount(), 2);
}

// TEST_P bodies run only once the suite is instantiated with its parameters.
PROVEXA_INSTANCIA_MOTORES(CatalogoTiposInversion);

}  // namespace
