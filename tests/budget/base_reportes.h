#pragma once
// The company and accounting databases of PruebaContable with the masks loaded, the catalogue
// rows that purchase documents name (two suppliers, two products and their classification),
// and the report printer writing each document to a PDF file that the tests read back with
// pdftotext.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "base_contable.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::pruebas {

// Lines as one text, for comparisons that print readably when they fail.
inline std::string Texto(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

class PruebaReportes : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CargaAnchosDePrueba();
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        DBINSGRAL().ERFC1 = QStringLiteral("MPR010101AB1");
        Inserta(QStringLiteral(
            "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (7, 'PAPELERA DEL NORTE');"
            "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (8, 'FERRETERIA SUR');"
            "INSERT INTO GEN_Linea (LIN_Clave, LIN_Descripcion) VALUES (1, 'MATERIALES');"
            "INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 2110, 'OFICINA');"
            "INSERT INTO GEN_SubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave, SSL_Descripcion) VALUES (1, 2110, 0, 'R');"
            "INSERT INTO GEN_SubSubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave, SSS_Descripcion) "
            "VALUES (1, 2110, 0, 0, 'R');"
            "INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion) VALUES (1, 'PIEZA');"
            "INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion, TII_Porcentaje) VALUES (0, 'SIN IMPUESTO', 0);"
            "INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion, TIM_Paridad) VALUES (1, 'PESOS', 1);"
            "INSERT INTO GEN_TipoProducto (TIP_Clave, TIP_Descripcion) VALUES (0, 'CONSUMO');"
            "INSERT INTO GEN_AgrupadorProducto (AGP_Clave, AGP_Descripcion) VALUES (0, 'NINGUNO');"
            "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_UnidadCompra, "
            "PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('P1', 'PAPEL BOND', 1, 2110, 1, 1, 0, 1);"
            "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_UnidadCompra, "
            "PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('P2', 'TONER', 1, 2110, 1, 1, 0, 1)"));
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("reporte.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
    }

    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        PruebaContable::TearDown();
    }

    // Runs ";"-separated statements on the company database.
    void Inserta(const QString& guion)
    {
        for (const QString& s : guion.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            ASSERT_TRUE(con->Ejecuta(s)) << s.toStdString() << ": "
                                         << (con->Errors().isEmpty() ? std::string()
                                                                     : con->Errors().first().descripcion.toStdString());
    }
    void Inserta(const QString& sql, const QVariantList& valores)
    {
        ASSERT_TRUE(con->Ejecuta(sql, valores))
            << sql.toStdString() << ": "
            << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());
    }

    bool HayDocumento() const { return QFile::exists(pdf_); }

    // The printed text read back from the PDF, one entry per non-empty line with its blanks
    // collapsed; the file is removed so the next printout starts afresh.
    QStringList LineasPdf()
    {
        QStringList r;
        if (!HayDocumento()) return r;
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext did not run";
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QString s = l.simplified();
            if (!s.isEmpty()) r << s;
        }
        QFile::remove(pdf_);
        return r;
    }

    // The printout's pages, each as its non-empty lines with blanks collapsed joined by line
    // feeds; the file is removed.
    QStringList Paginas()
    {
        QStringList r;
        if (!HayDocumento()) return r;
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext did not run";
        for (const QString& pagina : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'))) {
            QStringList lineas;
            for (const QString& l : pagina.split(QLatin1Char('\n')))
                if (!l.simplified().isEmpty()) lineas << l.simplified();
            if (!lineas.isEmpty()) r << lineas.join(QLatin1Char('\n'));
        }
        QFile::remove(pdf_);
        return r;
    }

    // The body of a one-page report: the lines after the rule of "=" that ends its head.
    QStringList Cuerpo()
    {
        const QStringList l = LineasPdf();
        for (int i = 0; i < l.size(); ++i)
            if (l[i].startsWith(QStringLiteral("=====")) && !l[i].contains(QLatin1Char(' '))) return l.mid(i + 1);
        return {};
    }

    QTemporaryDir carpeta_;
    QString pdf_;
};

}  // namespace provexa::pruebas
