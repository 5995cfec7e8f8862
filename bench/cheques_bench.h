#pragma once
// The company of the cheque benchmarks: one supplier and 200 purchase orders, each with a
// payment-request invoice and a processed receipt of two invoices (600 invoices a cheque marks
// paid); the cheque that pays the 200, a history of earlier cheques, and the rows a save writes
// as bare statements. Reference checks are off for the whole session: the orders come without
// their products and requests, and what the save reads is here.

#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <algorithm>

#include "accountinglink/contexto_sesion.h"
#include "base_bench.h"
#include "core/esquema.h"
#include "core/procedimientos_nucleo.h"
#include "core/sesion.h"
#include "treasury/pagos/cheque.h"

namespace provexa::bench {

constexpr int kDocumentosCheque = 200;
// The benchmark's own cheques come after the history's folios.
constexpr int kPrimerFolioCheque = 1000000;

struct BaseCheques : BaseBench {
    int folio = kPrimerFolioCheque;
    int historia = 0;  // earlier cheques

    explicit BaseCheques(const QString& archivo) : BaseBench(archivo)
    {
        InstalaEsquema(*con);
        RegistraProcedimientosNucleo();
        gConexion = con;
        gEmpClave = 1;
        gUsuarioID = 1;
        con->Ejecuta(pg ? QStringLiteral("SET session_replication_role = replica") : QStringLiteral("PRAGMA foreign_keys = OFF"));
        con->Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_CuentaContab) VALUES "
                                    "(1, 'PAPELERA DEL NORTE', '2101 01')"));
        const int n = kDocumentosCheque;
        con->Ejecuta(Serie(n) + QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC) "
                                               "SELECT 1000 + i, 1, 'T' FROM s"));
        con->Ejecuta(Serie(n) + QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC) SELECT 1000 + i FROM s"));
        con->Ejecuta(Serie(n) + QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                               "COC_Folio, PRO_Clave, CEC_Estatus) SELECT 1, 1, 5000 + i, 1000 + i, 1, 'A' "
                                               "FROM s"));
        con->Ejecuta(Serie(n) + QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, "
                                               "CXP_Estatus) SELECT 3, 1000 + i, 'S', '' FROM s"));
        for (const char* factura : {"A", "B"})
            con->Ejecuta(Serie(n) + QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, "
                                                   "CXP_Estatus) SELECT 1, 5000 + i, '%1', '' FROM s")
                                        .arg(QLatin1String(factura)));
    }

    // The next cheque, paying the 200 orders.
    pagos::DatosCheque Cheque()
    {
        pagos::DatosCheque d;
        d.folio = ++folio;
        d.fecha = QDate(2026, 4, 2);
        d.tipoPoliza = QStringLiteral("E");
        d.numeroPoliza = folio;
        d.ctaBanco = QStringLiteral("1102 01 001");
        d.numeroCheque = 150 + folio;
        d.ctaProveedor = QStringLiteral("2101 01");
        d.beneficiario = QStringLiteral("PAPELERA DEL NORTE");
        d.concepto = QStringLiteral("PAGO DE FACTURAS");
        for (int i = 0; i < kDocumentosCheque; ++i) {
            const Moneda importe = Moneda::DeDiezmilesimos(10007500);
            d.documentos.push_back({1, 0, QString::number(1000 + i), 1000 + i, QStringLiteral("PAPELERA DEL NORTE"),
                                    importe, {}});
            d.total = *Moneda::Suma(d.total, importe);
        }
        d.textoTotal = d.total.Texto();
        return d;
    }
    // Earlier live cheques up to `cheques`, each paying 200 documents of its own; their
    // statistics are left as the load leaves them. False when there were that many already.
    bool Historia(int cheques)
    {
        if (cheques <= historia) return false;
        const int n = cheques - historia;
        con->Ejecuta(Serie(n) + QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, "
                                               "CHE_NoPoliza, CHE_CtaBanco, CHE_NoCheque, CHE_CtaProveedor, CHE_Total, "
                                               "CHE_Estatus, CHE_Transferencia, CHE_ParaAbono) SELECT %1 + i, %2, 'E', "
                                               "%1 + i, '1102 01 001', %1 + i, '2101 01', 20000, 'G', 0, 1 FROM s")
                                    .arg(historia + 1)
                                    .arg(Fecha(QStringLiteral("i % 700"))));
        con->Ejecuta(Serie(n * kDocumentosCheque) +
                     QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia, "
                                    "CHD_FolioDoc, CHD_Nombre, CHD_Importe) SELECT %1 + i / %2, 1, 0, "
                                    "CAST(%3 + i AS VARCHAR(20)), %3 + i, 'OTRO PROVEEDOR', 100 FROM s")
                         .arg(historia + 1)
                         .arg(kDocumentosCheque)
                         .arg(100000 + historia * kDocumentosCheque));
        historia = cheques;
        return true;
    }
    // The documents free again for the next cheque: the benchmark's own cheques go.
    void Libera()
    {
        con->Ejecuta(QStringLiteral("DELETE FROM CXP_ChequesDet WHERE CHD_Folio > ?"), {kPrimerFolioCheque});
        con->Ejecuta(QStringLiteral("DELETE FROM CXP_Cheques WHERE CHE_Folio > ?"), {kPrimerFolioCheque});
    }

    // The rows the save writes, as bare statements in one transaction: the header, the 200
    // detail rows in the same batches and the 600 invoices updated by their keys.
    bool EscrituraDesnuda(const pagos::DatosCheque& d)
    {
        con->BeginTrans();
        con->Ejecuta(QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, "
                                    "CHE_CtaBanco, CHE_NoCheque, CHE_CtaProveedor, CHE_Concepto, CHE_Beneficiario, "
                                    "CHE_Total, CHE_Estatus, CHE_Transferencia, CHE_ParaAbono) VALUES "
                                    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'G', 0, 1)"),
                     {d.folio, d.fecha, d.tipoPoliza, d.numeroPoliza, d.ctaBanco, d.numeroCheque, d.ctaProveedor,
                      d.concepto, d.beneficiario, d.total.Texto()});
        QStringList ordenes, entradas;
        for (size_t i = 0; i < d.documentos.size(); i += 100) {
            QStringList filas;
            QVariantList v;
            for (size_t j = i; j < std::min(d.documentos.size(), i + 100); ++j) {
                const auto& r = d.documentos[j];
                filas << QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
                v << d.folio << r.tipo << r.folioDoc << r.nombre << r.importe.Texto() << r.clave << r.anio;
            }
            con->Ejecuta(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_FolioDoc, CHD_Nombre, "
                                        "CHD_Importe, CHD_Referencia, CHD_Anio) VALUES ") +
                             filas.join(QStringLiteral(", ")),
                         v);
        }
        for (const auto& r : d.documentos) {
            ordenes << QString::number(r.folioDoc);
            entradas << QString::number(r.folioDoc + 4000);
        }
        const QString marca = QStringLiteral("UPDATE CXP_DetalleFacturas SET CXP_Pagado = 1, CXP_NoPoliza = ?, "
                                             "CXP_TipoPoliza = ?, CXP_FechaPoliza = ?, CXP_FolioCheque = ?, "
                                             "CXP_Estatus = 'P' WHERE CXP_Tipo = %1 AND CXP_Folio IN (%2)");
        const QVariantList v{d.numeroPoliza, d.tipoPoliza, d.fecha, d.folio};
        con->Ejecuta(marca.arg(3).arg(ordenes.join(QLatin1Char(','))), v);
        con->Ejecuta(marca.arg(1).arg(entradas.join(QLatin1Char(','))), v);
        return con->CommitTrans();
    }
    // The company's save alone: the cheque number comes from no accounting database here.
    bool Guarda(pagos::DatosCheque& d)
    {
        const pagos::TomaNumeroBanco sinContable = [](const QString&, bool, long minimo) { return std::max(1L, minimo); };
        const ContextoSesion ctx(con, nullptr, 1);
        return pagos::GuardaCheque(ctx, d, {}, sinContable).estado == pagos::ResultadoGuardaCheque::Estado::Guardado;
    }
};

}  // namespace provexa::bench
