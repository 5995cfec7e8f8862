// The asset label printed to PDF and read back: the margin of blanks, the 13-character cut of
// the description, "S/N: ", the inventory as the seventh line and one bar-code picture.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "assets/etiqueta_activo.h"

using namespace provexa::activos;

namespace {

// Runs a program and returns its standard output as UTF-8 text. A program that cannot be started,
// or is still running after 30 seconds, gives an empty string. The exit code is not looked at, so
// a caller notices a failure only as missing text.
QString SalidaEtiquetaActivo(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(EtiquetaDeActivo, LineasYCodigoEnPdf)
{
    // The description is longer than the cut: its first 13 characters are "ESCRITORIO EJ", and
    // LOZANO follows after a comma with no blank.
    const DatosEtiquetaActivo d{40123, QStringLiteral("ESCRITORIO EJECUTIVO DE MADERA"), QStringLiteral("LOZANO"),
                                QStringLiteral("EJ-200"), QStringLiteral("A7781"), QStringLiteral("INV-0042")};
    // With 0 the margin m is empty; with 5 the same five blanks must precede all seven lines.
    for (const int espacios : {0, 5}) {
        const FormatoEtiquetaActivo f{QStringLiteral("PATRIMONIO"), QStringLiteral("MUNICIPIO"),
                                      QStringLiteral("TESORERIA"), espacios};
        const QStringList lineas = LineasEtiquetaActivo(d, f);
        const QString m(espacios, QLatin1Char(' '));
        EXPECT_EQ(lineas, (QStringList{m + "PATRIMONIO", m + "MUNICIPIO", m + "TESORERIA", m + "ESCRITORIO EJ,LOZANO",
                                       m + "EJ-200", m + "S/N: A7781", m + "INV-0042"}));
    }
    EXPECT_FALSE(EtiquetaActivo::ListoParaImprimir(QStringLiteral(" ")));
    EXPECT_TRUE(EtiquetaActivo::ListoParaImprimir(QStringLiteral("Archivo PDF")));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("etiqueta.pdf"));
    ASSERT_TRUE(EtiquetaActivoEnPdf(pdf, d, {QStringLiteral("PATRIMONIO"), {}, {}, 5}));
    // The last "-" sends the text to standard output, where the helper reads it.
    const QString texto = SalidaEtiquetaActivo(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* esperado : {"PATRIMONIO", "ESCRITORIO EJ,LOZANO", "S/N: A7781", "INV-0042"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(esperado))) << esperado << "\n" << texto.toStdString();
    // The E would be the 14th character. The checks above rule out an empty text as the reason for
    // its absence.
    EXPECT_FALSE(texto.contains(QStringLiteral("ESCRITORIO EJE")));
    // One picture: the bar code.
    const QStringList imagenes = SalidaEtiquetaActivo(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(imagenes.size(), 3) << imagenes.join(QLatin1Char('\n')).toStdString();  // two heading lines
}

}  // namespace
