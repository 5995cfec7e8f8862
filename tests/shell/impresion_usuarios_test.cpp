// The users report read back from what the printer composed and from its PDF: the head, one
// line per user in number order with its columns, the count, the landscape page, and what an
// empty or unreadable table does.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "base_menus.h"
#include "core/parametros.h"
#include "platform/printing/documento.h"
#include "platform/printing/impresora.h"
#include "shell/catalogo_usuarios.h"
#include "support/texto_pagina.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Prints the users report to a PDF in a temporary folder and checks it from two sides. Rejilla
// gives the composed lines with their exact columns, and LineasPdf gives the text that pdftotext
// finds in the finished file. The printer and the company data are globals, so SetUp points them
// at test values and TearDown takes the destination away again.
class ImpresionUsuariosPrueba : public PruebaMenus {
protected:
    void SetUp() override
    {
        PruebaMenus::SetUp();
        // The skip of the base fixture does not stop this function by itself.
        if (IsSkipped()) return;
        // Name and tax number of the company, which the PDF check later looks for in the page
        // head.
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        DBINSGRAL().ERFC1 = QStringLiteral("MPR010101AB1");
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("usuarios.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
    }
    void TearDown() override
    {
        // The printer outlives the test, so it must not keep a destination inside a folder that is
        // about to be removed.
        gImpresora.EstableceDestino(nullptr);
        PruebaMenus::TearDown();
    }

    // The lines of the last document on the printer's grid, trailing blanks removed.
    static QStringList Rejilla()
    {
        QStringList r;
        for (const auto& pagina : gImpresora.UltimoDocumento().paginas)
            for (QString l : impresion::TextoDePagina(pagina)) {
                while (l.endsWith(QLatin1Char(' '))) l.chop(1);
                r << l;
            }
        return r;
    }

    // The printed text read back from the PDF, blanks collapsed, empty lines left out.
    QStringList LineasPdf() const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
        // Also false when the program cannot be started. The check is not fatal, since this
        // function returns a value, and the list then comes back empty.
        EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext did not run";
        QStringList r;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (const QString s = l.simplified(); !s.isEmpty()) r << s;
        return r;
    }

    // A new folder for each test, deleted with the fixture, so no PDF is there until a report is
    // printed.
    QTemporaryDir carpeta_;
    QString pdf_;
};

TEST_P(ImpresionUsuariosPrueba, UnRenglonPorUsuarioEnOrdenDeNumero)
{
    // Inserted out of order; a Null current mark, a name with an accent and one that fills its
    // column.
    const QString largo = QStringLiteral("ADMINISTRADOR DE LA DIRECCION DE ADQUISICIONES SUM");
    // Exactly the width of the name column, so a cut of even one character would show. The length
    // is asserted to protect that if the text is edited.
    ASSERT_EQ(largo.size(), 50);
    Ejecuta(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre, Usuario_Vigente) VALUES "
                           "(12, '%1', 1), (1, 'Supervisor', 1), (3, 'Ana María', 0), (7, 'Pedro', NULL)")
                .arg(largo));
    const ImpresionUsuarios r = ImprimeUsuarios(con);
    ASSERT_EQ(r.estado, ImpresionUsuarios::Estado::Impreso);
    EXPECT_EQ(r.registros, 4);
    EXPECT_TRUE(r.entregado);
    EXPECT_TRUE(dialogos->mostrados.empty());

    const QString s(8, QLatin1Char(' '));
    // Builds the expected line: margin of 8, number right-aligned in 6, 6 blanks, name in 50, one
    // blank, mark. The name therefore starts at column 20 and the mark at 71, counting from 0.
    const auto renglon = [&](int n, const QString& nombre, const char* vigente) {
        return s + QString::number(n).rightJustified(6) + QString(6, QLatin1Char(' ')) + nombre.leftJustified(50, QLatin1Char(' '), true) +
               QLatin1Char(' ') + QString::fromLatin1(vigente);
    };
    const QStringList rejilla = Rejilla();
    const QString guiones = s + QString(132, QLatin1Char('-'));
    const QStringList esperadas = {
        guiones,
        s + QStringLiteral("Clave       Nombre                                             Vigente"),
        guiones,
        renglon(1, QStringLiteral("Supervisor"), "Si"),
        renglon(3, QStringLiteral("Ana María"), "No"),
        renglon(7, QStringLiteral("Pedro"), "No"),
        renglon(12, largo, "Si"),
        s + QStringLiteral("Total de registros: 4"),
    };
    // In this order, the head before the body.
    qsizetype desde = 0;
    // Each search starts after the previous match, so the two equal rules must be two separate
    // lines. A missing line leaves the starting point where it was, and the remaining ones are
    // still checked.
    for (const QString& e : esperadas) {
        const qsizetype i = rejilla.indexOf(e, desde);
        EXPECT_GE(i, desde) << e.toStdString() << "\n" << rejilla.join(QLatin1Char('\n')).toStdString();
        if (i >= 0) desde = i + 1;
    }
    EXPECT_EQ(gImpresora.UltimoDocumento().diseno.orientation(), QPageLayout::Landscape);

    // Blanks are collapsed in this reading, so it proves that the text reached the file, not its
    // columns.
    const QStringList pdf = LineasPdf();
    for (const char* l : {"MUNICIPIO DE PRUEBA", "MPR010101AB1", "Reporte de Usuarios", "1 Supervisor Si", "3 Ana María No",
                          "Total de registros: 4"})
        EXPECT_TRUE(std::any_of(pdf.begin(), pdf.end(), [&](const QString& x) { return x.contains(QString::fromUtf8(l)); }))
            << l << "\n" << pdf.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ImpresionUsuariosPrueba, SinUsuariosOSinTablaNoSeImprime)
{
    // The order matters: the second case drops the table that the first one needs to find empty.
    const struct {
        const char* caso;
        const char* preparacion;
        ImpresionUsuarios::Estado estado;
        bool mensaje;
    } casos[] = {
        {"tabla vacía", nullptr, ImpresionUsuarios::Estado::SinRegistros, false},
        {"lectura fallida", "DROP TABLE AU_DerechosUsuario; DROP TABLE AU_Usuario", ImpresionUsuarios::Estado::Fallo, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos->Limpia();
        if (c.preparacion) Ejecuta(QString::fromUtf8(c.preparacion));
        const ImpresionUsuarios r = ImprimeUsuarios(con);
        EXPECT_EQ(r.estado, c.estado);
        EXPECT_EQ(r.registros, 0);
        EXPECT_FALSE(QFile::exists(pdf_));
        // The printer must not be left in the middle of a document, which would spill over into
        // the next report.
        EXPECT_FALSE(gImpresora.EnDocumento());
        // An empty table is told to the caller by its state alone, while a failed read also shows
        // a message.
        EXPECT_EQ(!dialogos->mostrados.empty(), c.mensaje);
    }
}

}  // namespace

// Supplies the parameter values without which the tests above would only be defined.
PROVEXA_INSTANCIA_MOTORES(ImpresionUsuariosPrueba);
