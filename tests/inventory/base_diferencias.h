#pragma once
// Stock posted through the engine and count documents written as the capture saves them, for
// the differences run and the application of the counts; the printer writes a PDF.

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "base_kardex.h"
#include "inventory/texto_pdf.h"
#include "platform/printing/impresora.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::pruebas {

struct LineaConteoPrueba {
    QString producto;
    QString fisica;
    QString costo;
};

class PruebaDiferencias : public PruebaKardex {
protected:
    void SetUp() override
    {
        PruebaKardex::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gAlmacenUsuario = 0;
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("reporte.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
    }
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        gAlmacenUsuario = 0;
        PruebaKardex::TearDown();
    }

    // A count document as its window saves it (status '' captured, 'A' applied, 'B' cancelled).
    void Conteo(int folio, const QDate& fecha, int almacen, const std::vector<LineaConteoPrueba>& lineas,
                const char* estatus = "")
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_CuerpoInventarioFisico (EMP_Clave, CIF_ForClave, "
                                                    "CIF_Folio, CIF_Fecha, ALM_Clave, CIF_Estatus, CIF_FechaProcesada) "
                                                    "VALUES (1, 0, ?, ?, ?, ?, ?)"),
                                     {folio, fecha, almacen, QString::fromLatin1(estatus), QDate(1900, 1, 1)}),
                  1);
        int n = 0;
        for (const LineaConteoPrueba& l : lineas)
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_DetalleInventarioFisico (EMP_Clave, CIF_ForClave, "
                                                        "CIF_Folio, CIF_Fecha, DIF_Consecutivo, PRD_Codigo, DIF_ExiTeorica, "
                                                        "DIF_ExiFisica, DIF_Costo) VALUES (1, 0, ?, ?, ?, ?, 0, ?, ?)"),
                                         {folio, fecha, ++n, l.producto, l.fisica, l.costo}),
                      1);
    }
    // Work rows: warehouse, product, date, folio, theoretical, physical.
    QStringList Trabajo()
    {
        return Filas(QStringLiteral("SELECT ALM_Clave, PRD_Codigo, INF_Fecha, CIF_Folio, INF_ExiTeorica, INF_ExiFisica "
                                    "FROM INV_InventarioFisico ORDER BY ALM_Clave, PRD_Codigo"));
    }
    // Count headers: folio, status, stamp.
    QStringList Cuerpos()
    {
        return Filas(QStringLiteral("SELECT CIF_Folio, CIF_Estatus, CIF_FechaProcesada FROM INV_CuerpoInventarioFisico "
                                    "ORDER BY CIF_Folio"));
    }
    QStringList LineasPdf() { return LineasDePdf(pdf_); }
    // The printout from its title on (the institution's lines before it depend on the company
    // data other tests leave loaded).
    QStringList DesdeTitulo()
    {
        const QStringList l = LineasPdf();
        const qsizetype i = l.indexOf(QRegularExpression(QStringLiteral("^Diferencias de Inventario.*")));
        return i < 0 ? l : l.mid(i);
    }
    bool HayDocumento() const { return QFile::exists(pdf_); }

    QTemporaryDir carpeta_;
    QString pdf_;
};

}  // namespace provexa::pruebas
