/*
 * Prepares a database with documents to be paid, a cash limit and a PDF printer for each test,
 * then offers helpers to act on them and read back the outcome. SetUp builds on the accounting
 * fixture and loads the script with reference checks off, turning them on again before the test
 * body. The readers flatten rows into text lines that a test can compare whole. Failure triggers
 * can be placed on a table and lifted again, to see what an operation leaves behind when it breaks
 * part-way.
 */
#pragma once
// A small company for the paying cash office, with an accounting database, the report printer
// writing to a PDF file and readers of the dispatch and payment-day rows.
//   order 100 (PAPELERA DEL NORTE, 2101 01)  1,000.75
//   order 1234 with instalments 1 (300.00) and 2 (200.50)
//   official receipt 11, reference "77": line 100.00, retention 10.00, tax 16.00 → 90.00
//   prior-year receipt 2024-5, reference "505" (JUAN O'BRIEN, 2101 02): 50.2550
//   prior-year order 2024-120: 700.00

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "../budget/base_contable.h"
#include "../inventory/texto_pdf.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/conexion.h"
#include "platform/sql/guion.h"
#include "treasury/caja/dia_pago_caja.h"
#include "treasury/caja/envio_caja.h"
#include "treasury/procedimientos_tesoreria.h"

namespace provexa::pruebas {

// Order 100 gets its 1,000.75 from two lines, 600.50 + 400.25. Order 1234 has a line of 900 but
// instalments adding up to 500.50, so a result shows which of the two was read.
inline const char* const kEmpresaCajaPagadora =
    "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_CuentaContab) VALUES (1, 'PAPELERA DEL NORTE', '2101 01');"
    "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC) VALUES (100, 1, ''), (1234, 1, 'P');"
    "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) VALUES "
    "(100, 1, 'P1', 600.50), (100, 2, 'P2', 400.25), (1234, 1, 'P1', 900);"
    "INSERT INTO COM_OrdenCompraParcialidades (OCP_Folio, OCP_Parcialidad, OCP_Entrada, OCP_Total) VALUES "
    "(1234, 1, 501, 300), (1234, 2, 502, 200.50);"
    "INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_ReferenciaAlt, SPA_Estatus, SPA_Nombre, SPA_CuentaProv, "
    "SPA_ImporteIVA) VALUES (11, '77', 'A', 'JUAN PEREZ', '2101 01', 16);"
    "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_ImporteActual) VALUES (11, 1, 100);"
    "INSERT INTO COM_VDReciboSolicPagoRet (SPA_Folio, SPA_Importe) VALUES (11, 10);"
    "INSERT INTO CXP_ADEFASRecibos (ROE_Anio, ROE_Folio, ROE_Referencia, ROE_Nombre, ROE_CtaProv, ROE_ImporteIVA) "
    "VALUES (2024, 5, '505', 'JUAN O''BRIEN', '2101 02', 8);"
    "INSERT INTO CXP_ADEFASRecibosD (ROD_Anio, ROD_Folio, ROD_Importe) VALUES (2024, 5, 50.2550);"
    "INSERT INTO CXP_ADEFASOrdenes (OCE_Anio, OCE_Folio, OCE_ProvNombre, OCE_CtaProv) VALUES "
    "(2024, 120, 'PAPELERA ANTERIOR', '2101 01');"
    "INSERT INTO CXP_ADEFASOrdenesD (OCD_Anio, OCD_Folio, OCD_Renglon, OCD_Total) VALUES (2024, 120, 1, 700)";

class PruebaCajaPagadora : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it is checked
        // here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosTesoreria();
        gUsuarioID = 7;
        gNombreComputadora = QStringLiteral("ESTACION1");
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        const auto r = sql::EjecutaGuion(*con, QString::fromUtf8(kEmpresaCajaPagadora));
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
        // Deleting first leaves the company with exactly one parameter row, whatever the base
        // fixture put there.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM GEN_Empresa_Parametros WHERE PAR_ClaveEmpresa = ?"), {gEmpClave}));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_Parametros (PAR_ClaveEmpresa, "
                                                "PAR_LimiteCajaPagadora) VALUES (?, 5000)"),
                                 {gEmpClave}));
        // Checks apply again to what the test writes; the rows already loaded are not examined.
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = origin")
                                              : QStringLiteral("PRAGMA foreign_keys = ON")));
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        DBINSGRAL().ERFC1 = QStringLiteral("MPR010101AB1");
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("caja.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
    }
    // The cash office's limit as the company's parameters store it (Null when none is given).
    void LimiteCaja(const QVariant& limite)
    {
        // This changes the row SetUp inserted. The assertion proves only that the statement ran,
        // not that a row matched.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE GEN_Empresa_Parametros SET PAR_LimiteCajaPagadora = ? "
                                                "WHERE PAR_ClaveEmpresa = ?"),
                                 {limite, gEmpClave}));
    }
    void TearDown() override
    {
        // The printer is global and outlives the fixture, whose folder is removed after this;
        // otherwise the next test could print to a path that is gone.
        gImpresora.EstableceDestino(nullptr);
        PruebaContable::TearDown();
    }

    // Paid days: 10/04/2026 (350.2550) and 11/04/2026 (200.50) not yet replenished, and
    // 09/04/2026 (80.00) replenished.
    void DiasPagadosCaja()
    {
        // The two pending days add up to 550.7550. They carry an empty state and policy number 0,
        // while the replenished one has state P, policy E 3 and a cash account.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral(
            "INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha, CJP_TipoPoliza, CJP_NoPoliza, CJP_CtaCaja, CJP_Total, "
            "CJP_Estatus) VALUES ('2026-04-10 00:00:00', '', 0, '', 350.2550, ''), ('2026-04-11 00:00:00', '', 0, "
            "'', 200.50, ''), ('2026-04-09 00:00:00', 'E', 3, '1101 01', 80, 'P')")));
    }
    static pagos::RenglonDocumento DocCaja(int tipo, int anio, const char* clave, int32_t folioDoc, const char* importe)
    {
        // Values go in by position, so their order must follow the fields of RenglonDocumento.
        // Supplier and account are the same whatever key is given, even for a document that
        // belongs to JUAN O'BRIEN in the database.
        return {tipo, anio, QString::fromUtf8(clave), folioDoc, QStringLiteral("PAPELERA DEL NORTE"),
                TextoAMoneda(QString::fromUtf8(importe)), QStringLiteral("2101 01")};
    }
    static caja::DatosEnvioCaja EnvioCaja(int32_t folio, std::vector<pagos::RenglonDocumento> docs)
    {
        caja::DatosEnvioCaja d;
        d.folio = folio;
        d.fecha = QDate(2026, 4, 1);
        d.documentos = std::move(docs);
        // The total's text is a fixed 1.00, not the sum of the documents passed in.
        d.textoTotal = QStringLiteral("1.00");
        return d;
    }
    QStringList FilasCaja(const QString& sql, const QVariantList& valores = {})
    {
        QStringList l;
        const auto rs = con->Ejecuta(sql, valores);
        // Each row becomes its trimmed values joined with "|", as in "11|A". Rows keep the order
        // of the query, so a comparison of several needs an ORDER BY. A failed query gives an
        // empty list, just as one without rows does.
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < int(rs->Columnas().size()); ++i) c << rs->Campo(i).toString().trimmed();
            l << c.join(QLatin1Char('|'));
        }
        return l;
    }
    int AuditoriasCaja(int modulo, int accion)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = ? AND BIT_Accion = ?"),
                     {modulo, accion})
            .toInt();
    }
    // "list:state" then each dispatch row's reference and state, by list and reference.
    QStringList EstadosCaja()
    {
        // The left join keeps a list that has no dispatch rows; a list with two gives two lines,
        // both starting with its number and state.
        return FilasCaja(QStringLiteral("SELECT c.CAJ_Folio, c.CAJ_Estatus, d.CJD_Referencia, d.CJD_Estatus FROM "
                                        "CXP_CajaPagadora c LEFT JOIN CXP_CajaPagadoraDet d ON d.CJD_Folio = c.CAJ_Folio "
                                        "ORDER BY c.CAJ_Folio, d.CJD_Referencia"));
    }
    // Every write of `tabla` fails from now on (a failure injected part-way).
    void FallaCaja(const QString& tabla, const QString& evento)
    {
        // Only the operation named in `evento` fails, and only when it touches a row. SQLite takes
        // a single event per trigger, so a text such as "INSERT OR UPDATE" works on PostgreSQL
        // alone.
        if (EsPostgres()) {
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE OR REPLACE FUNCTION falla_caja() RETURNS trigger AS $$ "
                                                    "BEGIN RAISE EXCEPTION 'sin escritura'; END $$ LANGUAGE plpgsql")));
            ASSERT_TRUE(con->Ejecuta(
                QStringLiteral("CREATE TRIGGER falla_caja BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION falla_caja()")
                    .arg(evento, tabla)));
        } else {
            // ABORT undoes the failing statement and leaves the transaction open, whereas the
            // PostgreSQL exception makes the transaction refuse further statements until it is
            // rolled back. Trigger names are unique per database here, so a second table needs
            // QuitaFallaCaja first.
            ASSERT_TRUE(con->Ejecuta(
                QStringLiteral("CREATE TRIGGER falla_caja BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'sin escritura'); END")
                    .arg(evento, tabla)));
        }
    }
    void QuitaFallaCaja(const QString& tabla)
    {
        // On PostgreSQL the function stays behind, and the next FallaCaja replaces it.
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("DROP TRIGGER falla_caja ON %1").arg(tabla)
                                              : QStringLiteral("DROP TRIGGER falla_caja")));
    }
    // No file yet, as when nothing was printed, reads as no lines.
    QStringList LineasPdfCaja() { return QFile::exists(pdf_) ? LineasDePdf(pdf_) : QStringList(); }
    // The window as shown, written to $PROVEXA_CAPTURAS/<nombre>.png when that folder is set.
    static void CapturaCaja(QWidget* f, const QString& nombre)
    {
        const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
        if (carpeta.isEmpty()) return;
        QDir().mkpath(carpeta);
        // A picture that cannot be saved marks the test as failed but lets it go on.
        EXPECT_TRUE(f->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png")));
    }

private:
    QTemporaryDir carpeta_;
    QString pdf_;
};

}  // namespace provexa::pruebas
