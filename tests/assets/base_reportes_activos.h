#pragma once
// An asset report test: the company database of the asset tests as the main connection, the
// report printer writing a PDF, and the PDF read back as its non-empty lines, blank runs made
// one.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "base_activos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/printing/impresora.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::pruebas {

class PruebaReporteActivos : public PruebaActivos {
protected:
    void SetUp() override
    {
        PruebaActivos::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        gConexion = con;
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        pdf = dir.filePath(QStringLiteral("reporte.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    }
    void TearDown() override
    {
        gImpresora.EstableceDestino({});
        PruebaActivos::TearDown();
    }
    QStringList LineasPdf()
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        QStringList lineas;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (!l.simplified().isEmpty()) lineas << l.simplified();
        return lineas;
    }
    QTemporaryDir dir;
    QString pdf;
};

}  // namespace provexa::pruebas
