#pragma once
// A printed PDF read back as text: its lines in page layout, blanks simplified, empty ones
// dropped. The file is removed afterwards, so the next printout is not mistaken for this one.

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace provexa::pruebas {

inline QStringList LineasDePdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext did not run";
    QStringList r;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (const QString s = l.simplified(); !s.isEmpty()) r << s;
    QFile::remove(pdf);
    return r;
}

}  // namespace provexa::pruebas
