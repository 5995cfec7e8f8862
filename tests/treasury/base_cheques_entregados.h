#pragma once
// Five cheques of a small company for the cash-desk lists and the deliveries to suppliers, the
// report printer writing to a PDF file, and readers of the cheques' and list rows' states.
//   1 G E-31 02/04/2026 PAPELERA DEL NORTE   1,000.75  cheque 150  "PAGO 50% ANTICIPO"
//   2 G E-32 03/04/2026 JUAN O'BRIEN           250.10  cheque 151  "PAGO DE FACTURAS"
//   3 G D-5  03/04/2026 FERRETERIA SUR          99.1525 cheque 152 "CUOTA_ESPECIAL"
//   4 B E-34 03/04/2026 PAPELERA DEL NORTE      10.00  cheque 153  "CANCELADO"
//   5 G E-33 04/04/2026 PAPELERA DEL NORTE 12,345,678.90 cheque 154 "RENTA"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "../inventory/texto_pdf.h"
#include "core/base_nucleo.h"
#include "core/parametros.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/guion.h"
#include "treasury/forms/rejilla_lista.h"
#include "treasury/pagos/cheques_entregados.h"

namespace provexa::pruebas {

inline const char* const kChequesEntregados =
    "INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, CHE_NoCheque, CHE_Concepto, "
    "CHE_Beneficiario, CHE_Total, CHE_Estatus) VALUES "
    "(1, '2026-04-02 00:00:00', 'E', 31, 150, 'PAGO 50% ANTICIPO', 'PAPELERA DEL NORTE', 1000.75, 'G'), "
    "(2, '2026-04-03 00:00:00', 'E', 32, 151, 'PAGO DE FACTURAS', 'JUAN O''BRIEN', 250.10, 'G'), "
    "(3, '2026-04-03 00:00:00', 'D', 5, 152, 'CUOTA_ESPECIAL', 'FERRETERIA SUR', 99.1525, 'G'), "
    "(4, '2026-04-03 00:00:00', 'E', 34, 153, 'CANCELADO', 'PAPELERA DEL NORTE', 10, 'B'), "
    "(5, '2026-04-04 00:00:00', 'E', 33, 154, 'RENTA', 'PAPELERA DEL NORTE', 12345678.90, 'G')";

// Types the text into the field (an empty text clears it) and leaves it with Tab.
inline void TecleaCampoEntregados(QLineEdit* campo, const QString& texto)
{
    campo->setFocus();
    campo->selectAll();
    if (texto.isEmpty()) QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Tab);
}

// A user's double-click on a row of the grid.
inline void DobleClicEntregados(pagos::RejillaLista* rejilla, int fila)
{
    const QRect celda = rejilla->visualRect(rejilla->model()->index(fila, 0));
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(rejilla->viewport(), Qt::LeftButton, {}, celda.center());
}

// The window as shown, written to $PROVEXA_CAPTURAS/<nombre>.png when that folder is set.
inline void CapturaEntregados(QWidget* f, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    QApplication::processEvents();  // the columns widen to their values
    EXPECT_TRUE(f->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png")));
}

class PruebaChequesEntregados : public PruebaNucleo {
protected:
    void SetUp() override
    {
        PruebaNucleo::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const auto r = sql::EjecutaGuion(*con, QString::fromUtf8(kChequesEntregados));
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        DBINSGRAL().ERFC1 = QStringLiteral("MPR010101AB1");
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("lista.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
    }
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        PruebaNucleo::TearDown();
    }

    // "folio:cheque/row" for each cheque: its state and that of its live list row (none: "-").
    QString Estados()
    {
        QStringList l;
        const auto rs = con->Ejecuta(QStringLiteral(
            "SELECT C.CHE_Folio, C.CHE_Estatus, (SELECT MIN(CC.CHC_Estatus) FROM CXP_ChequesEntCaja CC WHERE "
            "CC.CHC_FolioCheque = C.CHE_Folio AND CC.CHC_Estatus <> 'B') FROM CXP_Cheques C ORDER BY C.CHE_Folio"));
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            const QVariant fila = rs->Campo(2);
            l << QStringLiteral("%1:%2/%3")
                     .arg(rs->Campo(0).toInt())
                     .arg(rs->Campo(1).toString().trimmed(),
                          fila.isNull() ? QStringLiteral("-") : fila.toString().trimmed());
        }
        return l.join(QLatin1Char(' '));
    }
    QStringList Filas(const QString& sql, const QVariantList& valores = {})
    {
        QStringList l;
        const auto rs = con->Ejecuta(sql, valores);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < int(rs->Columnas().size()); ++i) c << rs->Campo(i).toString().trimmed();
            l << c.join(QLatin1Char('|'));
        }
        return l;
    }
    int Bitacora(int modulo, int accion, const QString& texto)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = ? AND BIT_Accion = ? AND "
                                    "BIT_Descripcion = ?"),
                     {modulo, accion, texto})
            .toInt();
    }
    // Makes every write of the table fail from now on (a failure injected part-way).
    void FallaAlEscribir(const QString& tabla)
    {
        if (EsPostgres()) {
            ASSERT_TRUE(
                con->Ejecuta(QStringLiteral("CREATE OR REPLACE FUNCTION falla_entrega() RETURNS trigger AS $$ "
                                            "BEGIN RAISE EXCEPTION 'sin escritura'; END $$ LANGUAGE plpgsql")));
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_entrega BEFORE INSERT ON %1 FOR EACH ROW "
                                                    "EXECUTE FUNCTION falla_entrega()")
                                         .arg(tabla)));
        } else {
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_entrega BEFORE INSERT ON %1 BEGIN "
                                                    "SELECT RAISE(ABORT, 'sin escritura'); END")
                                         .arg(tabla)));
        }
    }
    void QuitaFalla(const QString& tabla)
    {
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("DROP TRIGGER falla_entrega ON %1").arg(tabla)
                                              : QStringLiteral("DROP TRIGGER falla_entrega")));
    }
    QStringList LineasPdf() { return QFile::exists(pdf_) ? LineasDePdf(pdf_) : QStringList(); }

    QTemporaryDir carpeta_;
    QString pdf_;
};

}  // namespace provexa::pruebas
