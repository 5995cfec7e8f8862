// The commitment ledger report: its head, one line per ledger row in the period with the
// document reference, the exercise date left empty when not exercised, and the cost-centre line
// by the company's budget rule.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "budget/reporte_compromisos.h"
#include "core/parametros.h"
#include "platform/printing/documento.h"
#include "support/texto_pagina.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Prints the commitment ledger report for one account from four known rows and looks for the
// expected lines in the printed text. SetUp fills the ledger and points the shared printer at a
// PDF in a temporary folder; a test then opens the accounting link through its session context,
// sets the company's budget rule, prints, and reads the result through Impreso. The PDF only
// proves that something was printed, as the text comes from the printer's last document. TearDown
// must detach the printer, because it outlives the fixture and its folder.
class ReporteCompromisos : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped()) return;
        CargaAnchosDePrueba();
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("r.pdf"));
        // The printer is global, so this destination stays in force until TearDown replaces it.
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
        // Gives receipt 31 its reference, which the report prints as RO-4455 on the row with folio
        // 31.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_Referencia) VALUES (31, 4455)")));
        struct Fila {
            int n, tipo, folio;
            QDate comprometido, ejercido;
            const char *poliza, *beneficiario;
            double com, liq, saldo, acu;
        };
        // The rows form a running balance: 300, then 300 - 120.5 = 179.5, then + 10 = 189.5, then
        // + 5 = 194.5. Row 1 marks a missing exercise date with 1 January 1900 and row 3 with
        // NULL, and both must print as an empty date. The apostrophe in the first beneficiary must
        // come through storing and printing intact.
        const Fila filas[] = {
            {1, 2, 10, QDate(2026, 3, 2), QDate(1900, 1, 1), "", "PAPELERA D'NORTE", 300, 0, 300, 0},
            {2, 1, 31, QDate(2026, 3, 5), QDate(2026, 3, 9), "77", "RECIBO", 0, 120.5, 179.5, 120.5},
            {3, 9, 40, QDate(2026, 3, 6), QDate(), "", "OTRO", 10, 0, 189.5, 0},
            {4, 2, 11, QDate(2026, 5, 1), QDate(), "", "FUERA DEL PERIODO", 5, 0, 194.5, 0},
        };
        // The available amount is the fixed assignment of 1000 less the accumulated one, so row 2
        // stores 1000 - 120.5 = 879.5. The month is '03' on every row, even the one from May, so
        // only the date can put that row outside the period.
        for (const Fila& f : filas)
            ASSERT_TRUE(con->Ejecuta(
                QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                               "SPA_Folio, QPC_Tipo, QPC_FechaComprometido, QPC_FechaEjercido, QPC_Mes, QPC_Poliza, "
                               "QPC_Beneficiario, QPC_Obra, QPC_Programa, QPC_SubPrograma, QPC_Comprometido, QPC_Liquidado, "
                               "QPC_Saldo, qpc_acumulado, QPC_Asignado, QPC_Disponible) "
                               "VALUES ('5101 01 001', '01 02 03', '001', ?, ?, ?, ?, ?, '03', ?, ?, 'CALLES', 'OBRAS', "
                               "'BACHEO', ?, ?, ?, ?, 1000, ?)"),
                {f.n, f.folio, f.tipo, f.comprometido, f.ejercido.isValid() ? QVariant(f.ejercido) : QVariant(),
                 QString::fromUtf8(f.poliza), QString::fromUtf8(f.beneficiario), f.com, f.liq, f.saldo, f.acu, 1000 - f.acu}));
    }
    // googletest also calls this after a skipped or failed SetUp, and resetting the destination
    // does no harm then.
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        PruebaContable::TearDown();
    }
    // Returns the printed lines once: the file is removed on reading, so a second call gives an
    // empty list until something is printed again. Without a file it returns before looking at the
    // last document, which might belong to an earlier print.
    QStringList Impreso()
    {
        QStringList r;
        if (!QFile::exists(pdf_)) return r;
        QFile::remove(pdf_);
        for (const auto& pagina : gImpresora.UltimoDocumento().paginas)
            for (const QString& l : impresion::TextoDePagina(pagina))
                if (!l.simplified().isEmpty()) r << l.simplified();
        return r;
    }
    QTemporaryDir carpeta_;
    QString pdf_;
};

// Prints March only, which takes in rows 1 to 3. The lines are searched for one by one, so their
// order on the page is not checked.
TEST_P(ReporteCompromisos, RenglonesDelPeriodo)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    Parametros().EMP_PttosValidarCuentayCCosto = true;
    ASSERT_TRUE(ImprimirReporteCompromisos(ctx, QStringLiteral("5101 01 001"), QStringLiteral("01 02 03"),
                                           QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")));
    const QStringList p = Impreso();
    const QStringList cabeza = {
        "SALDOS COMPROMETIDOS", "OBRA: CALLES", "PROGRAMA: OBRAS", "SUBPROGRAMA: BACHEO",
        // Annual type P budget by cost centre: nothing in December.
        "ASIGNACION ANUAL ORIGINAL: $.00", "PARTIDA: 001 - PAPELERIA", "CUENTA: 5101 01 001",
        "CENTRO DE COSTO: 01 02 03 - CAJA GENERAL",
    };
    for (const QString& l : cabeza) EXPECT_TRUE(p.contains(l)) << l.toStdString() << "\n" << p.join('\n').toStdString();
    // The order (no receipt reference, not exercised), the receipt with its reference, a row of
    // another kind keeping the previous prefix; May is outside the period.
    EXPECT_TRUE(p.contains(QStringLiteral("02/03/2026 OC---- 1 PAPELERA D'NORTE 300.00 .00 300.00 03 1,000.00 .00 1,000.00")))
        << p.join('\n').toStdString();
    // Traces row 2: nothing committed, 120.50 exercised, balance 179.50, then 1,000.00 assigned,
    // 120.50 accumulated and 879.50 available.
    EXPECT_TRUE(p.contains(QStringLiteral(
        "05/03/2026 09/03/2026 RO-4455 77 1 RECIBO .00 120.50 179.50 03 1,000.00 120.50 879.50")))
        << p.join('\n').toStdString();
    // The kind 9 row follows a receipt and so keeps its RO- prefix, with dashes where a reference
    // would be.
    EXPECT_TRUE(p.contains(QStringLiteral("06/03/2026 RO---- 1 OTRO 10.00 .00 189.50 03 1,000.00 .00 1,000.00")));
    for (const QString& l : p) EXPECT_FALSE(l.contains(QStringLiteral("FUERA DEL PERIODO")));
}

// The whole year is printed, so the row from May now appears, and the annual assignment is the
// account's 500.00 instead of the .00 found by cost centre.
TEST_P(ReporteCompromisos, SoloCuentaSinLineaDeCentroDeCosto)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    // By account only the cost centre passed is empty: every cost centre of the account.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    ASSERT_TRUE(ImprimirReporteCompromisos(ctx, QStringLiteral("5101 01 001"), QStringLiteral("01 02 03"),
                                           QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026")));
    const QStringList p = Impreso();
    EXPECT_TRUE(p.contains(QStringLiteral("ASIGNACION ANUAL ORIGINAL: $500.00"))) << p.join('\n').toStdString();
    for (const QString& l : p) EXPECT_FALSE(l.startsWith(QStringLiteral("CENTRO DE COSTO:")));
    // Searches the joined text because the beneficiary is only one part of its line.
    EXPECT_TRUE(p.join('\n').contains(QStringLiteral("FUERA DEL PERIODO")));
}

// January 2025 lies before every ledger row, so the call returns false, shows one message and
// creates no PDF.
TEST_P(ReporteCompromisos, SinRenglones)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    EXPECT_FALSE(ImprimirReporteCompromisos(ctx, QStringLiteral("5101 01 001"), QStringLiteral("01 02 03"),
                                            QStringLiteral("01/01/2025"), QStringLiteral("31/01/2025")));
    // Fatal, because the checks below read the first message.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("No se encontraron coincidencias para mostrar"));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("SALDOS COMPROMETIDOS"));
    EXPECT_TRUE(Impreso().isEmpty());
}

PROVEXA_INSTANCIA_MOTORES(ReporteCompromisos);

}  // namespace
