// The printed list of employees who hold assets, read back from its PDF: Spanish order (Ñ after
// N), withdrawn employees left out, a direction and padded department, both boxes ticked, and
// the window's boxes and Esc.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "assets/forms/frm_activo_personal_imp.h"
#include "assets/impresion_personal_activos.h"
#include "base_activos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/stext.h"
#include "platform/printing/impresora.h"
#include "platform/printing/sesion_impresion.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

// Seeds a few departments and employees, prints their list to a PDF and compares the text read
// back, first through the print function with explicit filters and then through the window. SetUp
// points the global connection and the global printer at this test's database and file. Cuerpo
// reads whatever the last print left in that file, so it belongs after a successful print.
class ListaPersonalActivos : public PruebaActivos {
protected:
    void SetUp() override
    {
        PruebaActivos::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that call, so without this
        // check the seeding would go on over a half-made set-up.
        if (HasFatalFailure() || IsSkipped()) return;
        // Employee 3 has no department row and stands for the "without direction or department"
        // case. Employee 4 has one, so only the CAT_Eliminado flag can keep that name out.
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES "
            "(3, 0, 'DIRECCION DE OBRAS'), (3, 7, 'PARQUES'), (3, 12, 'PAVIMENTOS');"
            "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre, CAT_Eliminado) VALUES (1, 'ÑANDU PEREZ', 0), "
            "(2, 'NAVARRO LUIS', 0), (3, 'OCHOA ANA', 0), (4, 'ABAD RETIRADO', 1);"
            "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (1, 3, '000007'), "
            "(2, 3, '000012'), (4, 3, '000007')"));
        gConexion = con;
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        pdf = dir.filePath(QStringLiteral("personal.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    }
    void TearDown() override
    {
        // The printer is global and outlives the fixture, whose temporary folder goes with it; the
        // destination must not stay on a deleted path.
        gImpresora.EstableceDestino({});
        PruebaActivos::TearDown();
    }
    // The body lines after the heading rule, blanks runs made one.
    QStringList Cuerpo()
    {
        // The layout option keeps the columns of a row on one line, and "-" sends the text to
        // standard output. If the tool is absent the list comes back empty and the comparisons
        // fail.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        const QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        QStringList cuerpo;
        // Lines before the first rule are dropped and later rules skipped. A heading repeated on a
        // second page would count as body, so the seeded list has to fit on one.
        bool dentro = false;
        for (QString l : lineas) {
            l = l.simplified();
            if (l.startsWith(QStringLiteral("----"))) {
                dentro = true;
                continue;
            }
            if (dentro && !l.isEmpty()) cuerpo << l;
        }
        return cuerpo;
    }
    QTemporaryDir dir;
    QString pdf;
};

TEST_P(ListaPersonalActivos, FiltrosYOrden)
{
    struct Caso {
        const char* nombre;
        FiltroPersonalActivos f;
        QStringList cuerpo;
    };
    // A typed "7" must find the stored "000007", and "3 " with its trailing blank must still mean
    // direction 3.
    const std::vector<Caso> casos = {
        {"todos",
         {},
         {"2 NAVARRO LUIS 3-DIRECCION DE OBRAS 000012-PAVIMENTOS", "1 ÑANDU PEREZ 3-DIRECCION DE OBRAS 000007-PARQUES",
          "3 OCHOA ANA", "TOTAL DE REGISTROS: 3"}},
        {"sin dirección ni departamento", {true, true, {}, {}}, {"3 OCHOA ANA", "TOTAL DE REGISTROS: 1"}},
        {"dirección 3, departamento 7",
         {false, false, QStringLiteral("3"), QStringLiteral("7")},
         {"1 ÑANDU PEREZ 3-DIRECCION DE OBRAS 000007-PARQUES", "TOTAL DE REGISTROS: 1"}},
        {"departamento tecleado completo",
         {false, false, QStringLiteral("3 "), QStringLiteral("000012")},
         {"2 NAVARRO LUIS 3-DIRECCION DE OBRAS 000012-PAVIMENTOS", "TOTAL DE REGISTROS: 1"}},
    };
    // Fatal on failure, because Cuerpo would otherwise read the PDF of the previous case.
    for (const Caso& c : casos) {
        ASSERT_EQ(ImprimePersonalActivos(*con, c.f, QStringLiteral("Reporte de  Personal")), FinPersonalActivos::Impreso)
            << c.nombre;
        EXPECT_EQ(Cuerpo(), c.cuerpo) << c.nombre;
    }
    EXPECT_TRUE(dialogos.Textos().isEmpty());
}

TEST_P(ListaPersonalActivos, Ventana)
{
    frmActivo_PersonalImp f;
    f.show();
    // Typed before the box is ticked, to show that ticking both disables the field and discards
    // its text.
    f.txtDireccion->setText(QStringLiteral("3"));
    f.chkSinDireccion->click();
    EXPECT_FALSE(f.txtDireccion->isEnabled());
    EXPECT_TRUE(f.txtDireccion->text().isEmpty());
    f.chkSinDepartamento->click();
    QTest::mouseClick(f.cmdImprimir, Qt::LeftButton);
    EXPECT_EQ(Cuerpo(), (QStringList{"3 OCHOA ANA", "TOTAL DE REGISTROS: 1"}));
    f.chkSinDireccion->click();
    EXPECT_TRUE(f.txtDireccion->isEnabled());

    // The answer is queued first because the question is asked and answered while the key is being
    // handled.
    dialogos.respuestas = {Respuesta::Cancelar};
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(dialogos.Textos(), QStringList{"¿Deseas Salir de Mantenimiento de personal?  "});
    EXPECT_TRUE(f.isVisible());
}

PROVEXA_INSTANCIA_MOTORES(ListaPersonalActivos);

}  // namespace
