// Cheques and transfers on a small company with an accounting database: the eleven refusals,
// a save with its rows, marks, counters and entry, the folio taken meanwhile, a failure that
// stores nothing, an entry that exists already, two workstations, and the cancellation.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QHash>
#include <QTest>
#include <QThread>
#include <set>
#include <thread>

#include "../budget/base_contable.h"
#include "accountinglink/polizas_bancos.h"
#include "core/folios.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/sql/conexion.h"
#include "platform/sql/guion.h"
#include "platform/sql/lectura_rapida.h"
#include "platform/sql/plan_sentencia.h"
#include "support/planes_observados.h"
#include "support/recurso_agotado.h"
#include "platform/sql/errores.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/forms/registro_formas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/frm_genera_cheques.h"
#include "treasury/pagos/cheque.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/folio_pago.h"
#include "treasury/pagos/numero_banco.h"
#include "treasury/pagos/poliza_pago.h"
#include "treasury/procedimientos_tesoreria.h"

namespace provexa::pruebas {
namespace {

using namespace pagos;
using namespace pagos::textos_cheque;

// The work's user, whom the audit entries name.
constexpr long kUsuarioCheque = 7;

// Supplier 1 (2101 01). Order 100 (600.50 + 400.25) with a payment request and processed
// receipt 500; order 120 with instalments 1 (receipt 501) and 2 (receipt 502); official receipt
// 11 of reference "77"; prior-year order 2024-120.
const char* const kEmpresaCheques =
    "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_CuentaContab) VALUES (1, 'PAPELERA DEL NORTE', '2101 01');"
    "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC) VALUES (100, 1, ''), (120, 1, 'P');"
    "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) VALUES "
    "(100, 1, 'P1', 600.50), (100, 2, 'P2', 400.25), (120, 1, 'P1', 5000);"
    "INSERT INTO COM_OrdenCompraParcialidades (OCP_Folio, OCP_Parcialidad, OCP_Entrada, OCP_Total) VALUES "
    "(120, 1, 501, 2000), (120, 2, 502, 3000);"
    "INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC) VALUES (100);"
    "INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, COC_Folio, CEC_Estatus) VALUES "
    "(1, 1, 500, 100, 'A'), (1, 1, 501, 120, 'A'), (1, 1, 502, 120, 'A');"
    "INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_ReferenciaAlt, SPA_Estatus, SPA_Nombre, SPA_CuentaProv, "
    "SPA_ImporteIVA) VALUES (11, '77', 'A', 'JUAN PEREZ', '2101 01', 16);"
    "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_ImporteActual) VALUES (11, 1, 100);"
    "INSERT INTO CXP_ADEFASOrdenes (OCE_Anio, OCE_Folio, OCE_ProvNombre, OCE_CtaProv) VALUES "
    "(2024, 120, 'PAPELERA ANTERIOR', '2101 01');"
    "INSERT INTO CXP_ADEFASOrdenesD (OCD_Anio, OCD_Folio, OCD_Renglon, OCD_Total) VALUES (2024, 120, 1, 700);"
    "INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_Estatus) VALUES "
    "(3, 100, 'F-OC100', ''), (1, 500, 'F-500', ''), (1, 501, 'F-501', ''), (1, 502, 'F-502', ''), (2, 11, 'F-R11', '');"
    "INSERT INTO CXP_ADEFASDetalleFacturas (FAC_Anio, FAC_FolioDoc, FAC_TipoDoc, FAC_Factura, FAC_Estatus) VALUES "
    "(2024, 120, 1, 'A-120', '')";
const char* const kReciboAnteriorCheques =
    "INSERT INTO CXP_ADEFASRecibos (ROE_Anio, ROE_Folio, ROE_Referencia, ROE_Nombre, ROE_CtaProv, ROE_ImporteIVA) "
    "VALUES (2024, 8, '88', 'RECIBO ANTERIOR', '2101 01', 0);"
    "INSERT INTO CXP_ADEFASRecibosD (ROD_Anio, ROD_Folio, ROD_Importe) VALUES (2024, 8, 40)";

class ChequePrueba : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosTesoreria();
        gUsuarioID = 7;
        Parametros().PAR_MomentoPagadoCheque = false;
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        const auto r = sql::EjecutaGuion(*con, QString::fromUtf8(kEmpresaCheques));
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
        if (EsPostgres()) {
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("SET session_replication_role = origin")));
        }
    }
    void TearDown() override
    {
        Parametros().PAR_MomentoPagadoCheque = false;
        gEntreConfirmacionesPago = nullptr;
        PruebaContable::TearDown();
    }

    static RenglonDocumento Doc(int tipo, int anio, const char* clave, int32_t folioDoc, const char* importe)
    {
        return {tipo, anio, QString::fromUtf8(clave), folioDoc, QStringLiteral("PAPELERA DEL NORTE"),
                TextoAMoneda(QString::fromUtf8(importe)), {}};
    }
    DatosCheque Datos(int32_t folio = 1)
    {
        DatosCheque d;
        d.folio = folio;
        d.fecha = QDate(2026, 4, 2);
        d.tipoPoliza = QStringLiteral("E");
        d.nombreTipo = QStringLiteral("EGRESOS");
        d.numeroPoliza = 31;
        d.usuario = 1;
        d.ctaBanco = QStringLiteral("1102 01 001");
        d.nombreBanco = QStringLiteral("CUENTA DE CHEQUES");
        d.numeroCheque = 150;
        d.ctaProveedor = QStringLiteral("2101 01");
        d.nombreProveedor = QStringLiteral("PROVEEDORES LOCALES");
        d.beneficiario = QStringLiteral("PAPELERA DEL NORTE");
        d.concepto = QStringLiteral("PAGO DE FACTURAS");
        d.documentos = {Doc(1, 0, "100", 100, "1000.75"), Doc(1, 0, "120-2", 120, "3000"), Doc(2, 0, "77", 11, "116")};
        Totaliza(d);
        return d;
    }
    static void Totaliza(DatosCheque& d)
    {
        d.total = Moneda();
        for (const auto& r : d.documentos) d.total = *Moneda::Suma(d.total, r.importe);
        d.textoTotal = d.total.Texto();
    }
    QStringList Filas(const QString& sql)
    {
        QStringList l;
        const auto rs = con->Ejecuta(sql);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < int(rs->Columnas().size()); ++i) c << rs->Campo(i).toString();
            l << c.join(QLatin1Char('|'));
        }
        return l;
    }
    QStringList Pagadas()
    {
        return Filas(QStringLiteral("SELECT CXP_Factura, CXP_FolioCheque FROM CXP_DetalleFacturas WHERE CXP_Pagado = 1 "
                                    "UNION ALL SELECT FAC_Factura, FAC_FolioCheque FROM CXP_ADEFASDetalleFacturas "
                                    "WHERE FAC_Pagado = 1 ORDER BY 1"));
    }
    QString Contadores()
    {
        return ValorContable(QStringLiteral("SELECT FOLIO FROM BANCOS WHERE CUENTA = '1102 01 001'")).toString() +
               QLatin1Char('/') +
               ValorContable(QStringLiteral("SELECT FOLIOT FROM BANCOS WHERE CUENTA = '1102 01 001'")).toString();
    }
    int Renglones(int numero)
    {
        return ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PTPOL = 'E' AND PNPOL = ?"),
                             {numero})
            .toInt();
    }
    int Cheques() { return Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_Cheques")).toInt(); }
};

TEST_P(ChequePrueba, OnceRechazosEnSuOrden)
{
    struct Caso {
        std::function<void(DatosCheque&)> cambia;
        bool cancelado;
        QString mensaje;
        CampoCheque campo;
    };
    const std::vector<Caso> casos = {
        {[](DatosCheque& d) { d.folio = 0; d.fecha = {}; }, false, kFaltaFolioCheque, CampoCheque::Folio},
        {[](DatosCheque& d) { d.fecha = {}; }, false, kFaltaFecha, CampoCheque::Fecha},
        {[](DatosCheque& d) { d.nombreTipo.clear(); }, false, kFaltaTipoPoliza, CampoCheque::Tipo},
        {[](DatosCheque& d) { d.numeroPoliza = 0; }, false, kFaltaNumero, CampoCheque::Numero},
        {[](DatosCheque& d) { d.usuario = 0; }, false, kFaltaUsuario, CampoCheque::Usuario},
        {[](DatosCheque& d) { d.nombreBanco.clear(); }, false, kFaltaBanco, CampoCheque::Banco},
        {[](DatosCheque& d) { d.numeroCheque = 0; }, false, kFaltaCheque, CampoCheque::Cheque},
        {[](DatosCheque& d) { d.ctaProveedor.clear(); }, false, kFaltaProveedor, CampoCheque::Proveedor},
        {[](DatosCheque& d) { d.beneficiario = QStringLiteral("  "); }, false, kFaltaBeneficiario,
         CampoCheque::Beneficiario},
        {[](DatosCheque& d) { d.total = Moneda(); }, false, kFaltaDocumentos, CampoCheque::Rejilla},
        {[](DatosCheque&) {}, true, kCancelado, CampoCheque::Folio},
    };
    for (const Caso& c : casos) {
        DatosCheque d = Datos();
        c.cambia(d);
        const auto r = ValidaCheque(d, c.cancelado);
        ASSERT_TRUE(r) << c.mensaje.toStdString();
        EXPECT_EQ(r->mensaje, c.mensaje);
        EXPECT_EQ(r->campo, c.campo);
        // Generar stops there: nothing stored.
        EXPECT_TRUE(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, c.cancelado).rechazo);
    }
    EXPECT_FALSE(ValidaCheque(Datos(), false));
    EXPECT_EQ(Cheques(), 0);
}

// A cheque saved without Generar (a loader, another window) is refused as Generar refuses its date
// and its documents' amounts, with its message, and nothing is stored.
TEST_P(ChequePrueba, GuardarSinGenerarRechazaLoQueGenerarRechaza)
{
    const struct {
        const char* caso;
        std::function<void(DatosCheque&)> cambia;
        QString mensaje;
    } casos[] = {
        {"documento de importe negativo", [](DatosCheque& d) { d.documentos[1].importe = TextoAMoneda(QStringLiteral("-5")); },
         textos_documentos::kImporteNoPositivo},
        {"fecha 31/12/9999", [](DatosCheque& d) { d.fecha = QDate(9999, 12, 31); },
         QStringLiteral("La fecha del cheque 31/12/9999 está fuera del rango que se puede registrar (del 01/01/1900 al "
                        "31/12/2099).")},
        {"sin fecha", [](DatosCheque& d) { d.fecha = {}; }, kFaltaFecha},
        {"documento de importe cero", [](DatosCheque& d) { d.documentos[0].importe = Moneda(); },
         textos_documentos::kImporteNoPositivo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DatosCheque d = Datos();
        c.cambia(d);
        const ResultadoGuardaCheque r = GuardaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d);
        EXPECT_EQ(r.estado, ResultadoGuardaCheque::Estado::Rechazado);
        EXPECT_EQ(r.mensaje.toStdString(), c.mensaje.toStdString());
        EXPECT_EQ(Cheques(), 0);
        EXPECT_TRUE(Pagadas().isEmpty());
        EXPECT_EQ(Contadores(), QStringLiteral("150/20"));
    }
}

// A cheque's total must fit its column: documents whose amounts sum past it, or past the money
// type (the window then holds no total and shows it blank), are refused by name and nothing is
// stored; a total exactly at the column's largest amount passes the checks.
TEST_P(ChequePrueba, TotalQueNoCabeEnSuColumnaSeRechaza)
{
    const std::vector<const char*> diezMaximos(10, "99999999999999.99");
    const struct {
        const char* caso;
        std::vector<const char*> importes;
        bool rechazado;
    } casos[] = {
        {"justo el maximo de la columna", {"99999999999999.9999"}, false},
        {"un centavo mas alla", {"99999999999999.99", "0.01"}, true},
        {"dos importes grandes", {"60000000000000.00", "60000000000000.00"}, true},
        {"mas alla del tipo", diezMaximos, true},
    };
    for (const auto& c : casos) {
        DatosCheque d = Datos();
        d.documentos.clear();
        for (const char* i : c.importes) d.documentos.push_back(Doc(1, 0, "100", 100, i));
        // As the window holds it: no total past the money type.
        d.total = SumaExacta(d.documentos, [](const RenglonDocumento& r) { return r.importe; }).value_or(Moneda());
        const auto r = ValidaCheque(d, false);
        EXPECT_EQ(r.has_value(), c.rechazado) << c.caso;
        if (!r || !c.rechazado) continue;
        EXPECT_EQ(r->mensaje, textos_documentos::kTotalExcede) << c.caso;
        EXPECT_EQ(r->campo, CampoCheque::Rejilla) << c.caso;
        EXPECT_TRUE(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false).rechazo) << c.caso;
    }
    EXPECT_EQ(Cheques(), 0);
}

// What the cheque's columns cannot hold, and a date no entry can carry, are refused by the field's
// name before anything is stored, alike on both engines; what fits to the last character is kept.
TEST_P(ChequePrueba, LoQueNoCabeYLasFechasFueraDeRangoSeRechazan)
{
    const struct {
        const char* caso;
        std::function<void(DatosCheque&)> cambia;
        QString rechazo;  // empty: stored
    } casos[] = {
        {"concepto de 301 caracteres", [](DatosCheque& d) { d.concepto = QString(301, QLatin1Char('c')); },
         QStringLiteral("El campo Concepto admite hasta 300 caracteres y tiene 301. Acórtelo para guardar. No se "
                        "guardó nada.")},
        {"beneficiario con un carácter nulo",
         [](DatosCheque& d) { d.beneficiario = QStringLiteral("PAPELERA") + QChar(0) + QStringLiteral("NORTE"); },
         QStringLiteral("El campo Beneficiario contiene un carácter nulo (código 0), que no se puede guardar. Bórrelo "
                        "y vuelva a escribir el texto. No se guardó nada.")},
        {"nombre de un documento de 256 caracteres",
         [](DatosCheque& d) { d.documentos[1].nombre = QString(256, QLatin1Char('n')); },
         QStringLiteral("El campo Nombre del documento 2 admite hasta 255 caracteres y tiene 256. Acórtelo para "
                        "guardar. No se guardó nada.")},
        {"fecha 01/01/0001", [](DatosCheque& d) { d.fecha = QDate(1, 1, 1); },
         QStringLiteral("La fecha del cheque 01/01/0001 está fuera del rango que se puede registrar (del 01/01/1900 al "
                        "31/12/2099).")},
        {"fecha 31/12/9999", [](DatosCheque& d) { d.fecha = QDate(9999, 12, 31); },
         QStringLiteral("La fecha del cheque 31/12/9999 está fuera del rango que se puede registrar (del 01/01/1900 al "
                        "31/12/2099).")},
        {"concepto de 300 caracteres", [](DatosCheque& d) { d.concepto = QString(300, QLatin1Char('c')); }, QString()},
    };
    // Only the last case stores a cheque.
    int folio = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DatosCheque d = Datos(++folio);
        c.cambia(d);
        const ResultadoGenera g = GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false);
        if (c.rechazo.isEmpty()) {
            EXPECT_FALSE(g.rechazo) << g.rechazo->mensaje.toStdString();
            EXPECT_EQ(Cheques(), 1);
            continue;
        }
        ASSERT_TRUE(g.rechazo);
        EXPECT_EQ(g.rechazo->mensaje, c.rechazo);
        EXPECT_EQ(Cheques(), 0);
        EXPECT_TRUE(Pagadas().isEmpty());
    }
}

TEST_P(ChequePrueba, GuardaRenglonesMarcasContadorYPoliza)
{
    DatosCheque d = Datos(4);
    const ResultadoGenera g = GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false);
    ASSERT_FALSE(g.rechazo) << g.rechazo->mensaje.toStdString();
    EXPECT_EQ(g.mensaje, kGenerada);
    EXPECT_TRUE(g.limpia);
    EXPECT_EQ(Filas(QStringLiteral("SELECT CHE_Folio, CHE_NoPoliza, CHE_CtaBanco, CHE_NoCheque, CAST(CHE_Total * 100 AS INTEGER), CHE_Estatus, "
                                   "CHE_Transferencia, CHE_ParaAbono FROM CXP_Cheques")),
              QStringList{QStringLiteral("4|31|1102 01 001|150|411675|G|0|0")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CHD_Tipo, CHD_Anio, CHD_Referencia, CHD_FolioDoc, CAST(CHD_Importe * 100 AS INTEGER) FROM "
                                   "CXP_ChequesDet ORDER BY CHD_Referencia")),
              (QStringList{QStringLiteral("1|0|100|100|100075"), QStringLiteral("1|0|120-2|120|300000"),
                           QStringLiteral("2|0|77|11|11600")}));
    // Order 100 through its request and receipt; instalment 2 alone of order 120.
    EXPECT_EQ(Pagadas(), (QStringList{QStringLiteral("F-500|4"), QStringLiteral("F-502|4"), QStringLiteral("F-OC100|4"),
                                      QStringLiteral("F-R11|4")}));
    EXPECT_EQ(Contadores(), QStringLiteral("151/20"));
    // Two concept/beneficiary rows, three debits and the bank's credit.
    EXPECT_EQ(Renglones(31), 6);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 9 AND BIT_Accion = 1 AND "
                                   "BIT_Descripcion = 'Cheque No.: 4 Total: 4116.7500'"))
                  .toInt(),
              1);
    // The save's and the entry's audit rows name the user the handler handed, not the session's.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 9 AND BIT_UsuarioID = ?"),
                    {qlonglong(kUsuarioCheque)})
                  .toInt(),
              Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 9")).toInt());
    EXPECT_GT(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_UsuarioID = ?"), {qlonglong(kUsuarioCheque)}).toInt(), 0);
    // The same documents in another cheque: refused at save with their live payout.
    DatosCheque otro = Datos(5);
    otro.numeroPoliza = 32;
    const ResultadoGenera r = GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), otro, true, false);
    ASSERT_TRUE(r.rechazo);
    EXPECT_EQ(r.rechazo->mensaje,
              QStringLiteral("Este Documento Orden de Compra - 100 Ya fue pagado. E 31 02/04/2026, Verifique..."));
    EXPECT_EQ(Cheques(), 1);
}

// The database's machine out of disk, memory or connections while the cheque is saved: the user
// reads in Spanish what ran out and that nothing was lost, and no cheque is stored.
TEST_P(ChequePrueba, UnServidorSinRecursosLoDiceYNoGuardaNada)
{
    const QStringList estados = EsPostgres() ? QStringList{QStringLiteral("53100"), QStringLiteral("53200"), QStringLiteral("53300")}
                                             : QStringList{QStringLiteral("13")};
    for (const QString& estado : estados) {
        SCOPED_TRACE(estado.toStdString());
        ASSERT_TRUE(AgotaRecursoAlEscribir(*con, QStringLiteral("CXP_Cheques"), estado));
        dialogos.Limpia();
        DatosCheque d = Datos(4);
        const ResultadoGenera g = GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false);
        EXPECT_FALSE(g.limpia);
        EXPECT_EQ(dialogos.Cuenta(sql::TextoRecursoAgotado(GetParam(), estado)), 1) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        QStringList vistos = dialogos.Textos();
        vistos << g.mensaje;
        for (const QString& texto : vistos)
            for (const char* ingles : {"Error número", "could not", "ERROR:", "No space", "HINT"})
                EXPECT_FALSE(texto.contains(QLatin1String(ingles))) << texto.toStdString();
        EXPECT_EQ(Cheques(), 0);
        if (!EsPostgres()) break;
    }
}

TEST_P(ChequePrueba, ContadoresDelBanco)
{
    struct Caso {
        bool transferencia, momentoPagado;
        int32_t numero;
        const char* contadorAntes;  // FOLIO/FOLIOT
        const char* contadores;
        int guardadaComo;
        int32_t guardado;
    };
    const std::vector<Caso> casos = {
        {false, false, 150, "150/20", "151/20", 0, 150},
        {true, false, 20, "150/20", "150/21", 1, 20},
        // Stored as a transfer, but the cheque counter is the one used.
        {false, true, 150, "150/20", "151/20", 1, 150},
        {false, false, 600, "150/20", "601/20", 0, 600},
        // A number under the counter was shown before another workstation took it: the counter's.
        {false, false, 450, "500/20", "501/20", 0, 500},
    };
    int32_t folio = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        const QStringList antes = QString::fromLatin1(c.contadorAntes).split(QLatin1Char('/'));
        EjecutaContable(QStringLiteral("UPDATE BANCOS SET FOLIO = ?, FOLIOT = ?"), {antes[0].toInt(), antes[1].toInt()});
        Parametros().PAR_MomentoPagadoCheque = c.momentoPagado;
        DatosCheque d = Datos(folio);
        d.numeroPoliza = 40 + folio;
        d.documentos = {Doc(3, 2024, "120", 120, "700")};
        Totaliza(d);
        d.transferencia = c.transferencia;
        d.numeroCheque = c.numero;
        ASSERT_FALSE(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false).rechazo);
        EXPECT_EQ(Contadores(), QString::fromLatin1(c.contadores));
        EXPECT_EQ(Valor(QStringLiteral("SELECT CHE_Transferencia FROM CXP_Cheques WHERE CHE_Folio = ?"), {folio}).toInt(),
                  c.guardadaComo);
        EXPECT_EQ(Valor(QStringLiteral("SELECT CHE_NoCheque FROM CXP_Cheques WHERE CHE_Folio = ?"), {folio}).toInt(),
                  c.guardado);
        // Free the document for the next case.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_Cheques SET CHE_Estatus = 'B'")));
        ++folio;
    }
}

TEST_P(ChequePrueba, ConMomentoPagadoCadaContadorSigueSuSerie)
{
    // Every cheque is stored as a transfer: a stored cheque's number does not push the transfers
    // into the cheques' series, nor the other way round.
    Parametros().PAR_MomentoPagadoCheque = true;
    EjecutaContable(QStringLiteral("UPDATE BANCOS SET FOLIO = 150, FOLIOT = 20"), {});
    struct Caso {
        bool transferencia;
        int32_t tecleado, guardado;
        const char* contadores;
        RenglonDocumento doc;
    };
    const Caso casos[] = {
        {false, 150, 150, "151/20", Doc(3, 2024, "120", 120, "700")},
        {true, 20, 20, "151/21", Doc(1, 0, "100", 100, "1000.75")},
        {false, 151, 151, "152/21", Doc(2, 0, "77", 11, "116")},
    };
    int32_t folio = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        DatosCheque d = Datos(folio);
        d.numeroPoliza = 40 + folio;
        d.documentos = {c.doc};
        Totaliza(d);
        d.transferencia = c.transferencia;
        d.numeroCheque = c.tecleado;
        EXPECT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false).mensaje, kGenerada);
        EXPECT_EQ(Valor(QStringLiteral("SELECT CHE_NoCheque FROM CXP_Cheques WHERE CHE_Folio = ?"), {folio}).toInt(),
                  c.guardado);
        EXPECT_EQ(Contadores(), QString::fromLatin1(c.contadores));
        ++folio;
    }
}

TEST_P(ChequePrueba, FolioTomadoFallaYPolizaExistente)
{
    // Another workstation saved folio 1 meanwhile: the next folio, its own journal number, the note.
    DatosCheque primero = Datos(1);
    primero.documentos = {Doc(2, 0, "77", 11, "116")};
    Totaliza(primero);
    ASSERT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), primero, true, false).mensaje, kGenerada);
    DatosCheque d = Datos(1);
    d.numeroPoliza = 31;  // shown before the other entry was written
    d.documentos = {Doc(1, 0, "100", 100, "1000.75")};
    Totaliza(d);
    const ResultadoGenera g = GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false);
    EXPECT_EQ(g.mensaje, kGenerada + QStringLiteral("\nEl folio 1 ya ha sido utilizado por otro cheque. El folio actual "
                                                    "se cambiará a: 2\nEl número de cheque o transferencia 150 ya ha "
                                                    "sido utilizado. El número actual se cambiará a: 151"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CHE_Folio, CHE_NoPoliza FROM CXP_Cheques ORDER BY CHE_Folio")),
              (QStringList{QStringLiteral("1|31"), QStringLiteral("2|32")}));

    // A failure after the header, details and first marks stores nothing and moves no counter.
    const QString contadores = Contadores();
    const QStringList pagadas = Pagadas();
    if (EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE OR REPLACE FUNCTION falla_cheque() RETURNS trigger AS $$ "
                                                "BEGIN RAISE EXCEPTION 'sin escritura'; END $$ LANGUAGE plpgsql")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_cheque BEFORE UPDATE ON CXP_ADEFASDetalleFacturas "
                                                "FOR EACH ROW EXECUTE FUNCTION falla_cheque()")));
    } else {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_cheque BEFORE UPDATE ON CXP_ADEFASDetalleFacturas "
                                                "BEGIN SELECT RAISE(ABORT, 'sin escritura'); END")));
    }
    DatosCheque fallido = Datos(3);
    fallido.numeroPoliza = 33;
    fallido.documentos = {Doc(1, 0, "120-1", 120, "2000"), Doc(3, 2024, "120", 120, "700")};
    Totaliza(fallido);
    dialogos.Limpia();
    const ResultadoGenera f = GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), fallido, true, false);
    EXPECT_FALSE(f.limpia);
    EXPECT_TRUE(f.mensaje.isEmpty());
    EXPECT_FALSE(dialogos.mostrados.empty());  // the database error
    EXPECT_EQ(Cheques(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_ChequesDet WHERE CHD_Folio = 3")).toInt(), 0);
    EXPECT_EQ(Pagadas(), pagadas);
    EXPECT_EQ(Contadores(), contadores);
    EXPECT_EQ(Renglones(33), 0);
    ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("DROP TRIGGER falla_cheque ON CXP_ADEFASDetalleFacturas")
                                          : QStringLiteral("DROP TRIGGER falla_cheque")));

    // The journal number was taken meanwhile by another entry: the cheque is booked with the next
    // free number, which it and the invoices it pays then carry.
    EjecutaContable(QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PMES, PTPOL, PNPOL, PFEC, PCONC, PMUSUARIO) "
                                   "VALUES ('', 4, 'E', 34, ?, 'OTRA', 1)"),
                    {QDate(2026, 4, 2)});
    DatosCheque e = fallido;
    e.numeroPoliza = 34;
    // The cheque number it showed was taken by the first two cheques meanwhile: it gets the next.
    EXPECT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), e, true, false).mensaje,
              kGenerada + QLatin1Char('\n') + textos_poliza_pago::kOtroNumero.arg(34).arg(35) +
                  QStringLiteral("\nEl número de cheque o transferencia 150 ya ha sido utilizado. El número actual "
                                 "se cambiará a: 152"));
    EXPECT_EQ(Cheques(), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CHE_NoPoliza FROM CXP_Cheques WHERE CHE_Folio = 3")).toInt(), 35);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_DetalleFacturas WHERE CXP_FolioCheque = 3 AND "
                                   "CXP_NoPoliza <> 35")).toInt(),
              0);
    EXPECT_EQ(Renglones(35), 5);
    const QString tras = Contadores();
    // Generar again on the shown cheque: its entry is there, nothing is booked twice.
    bool ok = false;
    auto guardado = LeeCheque(con, 3, ok);
    ASSERT_TRUE(ok && guardado);
    guardado->datos.nombreTipo = QStringLiteral("EGRESOS");
    guardado->datos.usuario = 1;
    guardado->datos.nombreBanco = QStringLiteral("CUENTA DE CHEQUES");
    guardado->datos.nombreProveedor = QStringLiteral("PROVEEDORES LOCALES");
    EXPECT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), guardado->datos, false, false, guardado->version).mensaje, textos_poliza_pago::kYaExiste);
    EXPECT_EQ(Renglones(35), 5);
    EXPECT_EQ(Cheques(), 3);
    EXPECT_EQ(Contadores(), tras);
}

// Two windows proposed the same journal number: both cheques end booked with distinct numbers,
// each carried by its cheque and the invoices it pays; an interrupted Generar is completed, never
// booked twice. Generar from a window whose cheque another workstation changed or cancelled
// meanwhile is refused and writes nothing.
TEST_P(ChequePrueba, GenerarTomaSuNumeroYRechazaUnChequeCambiado)
{
    const auto muestra = [this](int32_t folio) {
        bool ok = false;
        auto g = LeeCheque(con, folio, ok);
        EXPECT_TRUE(ok && g);
        g->datos.nombreTipo = QStringLiteral("EGRESOS");
        g->datos.usuario = 1;
        g->datos.nombreBanco = QStringLiteral("CUENTA DE CHEQUES");
        g->datos.nombreProveedor = QStringLiteral("PROVEEDORES LOCALES");
        return *g;
    };
    DatosCheque a = Datos(1);
    a.documentos = {Doc(1, 0, "100", 100, "1000.75")};
    Totaliza(a);
    DatosCheque b = Datos(2);
    b.documentos = {Doc(2, 0, "77", 11, "116")};
    Totaliza(b);
    ASSERT_EQ(GuardaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), a).estado, ResultadoGuardaCheque::Estado::Guardado);
    ASSERT_EQ(GuardaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), b).estado, ResultadoGuardaCheque::Estado::Guardado);
    for (const int32_t folio : {1, 2}) {
        ChequeGuardado g = muestra(folio);
        EXPECT_TRUE(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), g.datos, false, false, g.version).mensaje.startsWith(kGenerada));
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT CHE_Folio, CHE_NoPoliza FROM CXP_Cheques ORDER BY CHE_Folio")),
              (QStringList{QStringLiteral("1|31"), QStringLiteral("2|32")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT CXP_FolioCheque, CXP_NoPoliza FROM CXP_DetalleFacturas WHERE "
                                   "CXP_Pagado = 1 ORDER BY 1")),
              (QStringList{QStringLiteral("1|31"), QStringLiteral("2|32")}));
    // Concept, beneficiary, the document's debit and the bank's credit.
    EXPECT_EQ(Renglones(31), 4);
    EXPECT_EQ(Renglones(32), 4);

    // A Generar whose company commit never happened (the workstation died after the accounting
    // one): the cheque still holds the number it was saved with. The next Generar finds the entry
    // by its source, writes its number on the cheque and its invoices, and books nothing.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_Cheques SET CHE_NoPoliza = 31 WHERE CHE_Folio = 2")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_DetalleFacturas SET CXP_NoPoliza = 31 WHERE CXP_FolioCheque = 2")));
    {
        ChequeGuardado g = muestra(2);
        EXPECT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), g.datos, false, false, g.version).mensaje,
                  kGenerada + QLatin1Char('\n') + textos_poliza_pago::kOtroNumero.arg(31).arg(32));
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT CXP_FolioCheque, CXP_NoPoliza FROM CXP_DetalleFacturas WHERE "
                                   "CXP_Pagado = 1 ORDER BY 1")),
              (QStringList{QStringLiteral("1|31"), QStringLiteral("2|32")}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT CHE_NoPoliza FROM CXP_Cheques WHERE CHE_Folio = 2")).toInt(), 32);
    EXPECT_EQ(Renglones(31), 4);
    EXPECT_EQ(Renglones(32), 4);

    DatosCheque c = Datos(3);
    c.numeroPoliza = 40;
    c.documentos = {Doc(1, 0, "120-2", 120, "3000")};
    Totaliza(c);
    ASSERT_EQ(GuardaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), c).estado, ResultadoGuardaCheque::Estado::Guardado);
    ChequeGuardado cargado = muestra(3);
    for (const char* otra : {"UPDATE CXP_Cheques SET VersionFila = VersionFila + 1 WHERE CHE_Folio = 3",
                             "UPDATE CXP_Cheques SET CHE_Estatus = 'B', VersionFila = VersionFila + 1 WHERE CHE_Folio = 3"}) {
        ASSERT_TRUE(con->Ejecuta(QString::fromLatin1(otra)));
        dialogos.Limpia();
        EXPECT_TRUE(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), cargado.datos, false, false, cargado.version).mensaje.isEmpty()) << otra;
        EXPECT_EQ(dialogos.Textos(), QStringList{kDocumentoModificado}) << otra;
        EXPECT_EQ(Renglones(40), 0) << otra;
    }
}

// A Generar that died between the two commits, and the accountant then renumbered its entry in
// Vantrel or cancelled it there: the next Generar marks the cheque and its invoices with the
// number the entry has now (its source follows it), or, with no entry left, writes it again; the
// cheque is booked once either way.
TEST_P(ChequePrueba, GenerarTrasRenumerarOCancelarSuPolizaEnVantrel)
{
    DatosCheque a = Datos(1);
    a.documentos = {Doc(1, 0, "100", 100, "1000.75")};
    Totaliza(a);
    ASSERT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), a, true, false).mensaje, kGenerada);
    struct Caso {
        const char* caso;
        int32_t folio;
        const char* documento;
        int32_t folioDoc;
        const char* enVantrel;  // what the accountant does to E-32
        int32_t numero;         // the entry's number afterwards
    };
    const std::vector<Caso> casos = {
        {"renumerada", 2, "77", 11, "UPDATE [Polizas Diario] SET PNPOL = 60 WHERE PTPOL = 'E' AND PNPOL = 32", 60},
        {"cancelada", 3, "120-2", 120, "DELETE FROM [Polizas Diario] WHERE PTPOL = 'E' AND PNPOL = 32", 32},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        DatosCheque d = Datos(c.folio);
        d.documentos = {Doc(c.documento[0] == '7' ? 2 : 1, 0, c.documento, c.folioDoc, c.documento[0] == '7' ? "116" : "3000")};
        Totaliza(d);
        ASSERT_EQ(GuardaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d).estado, ResultadoGuardaCheque::Estado::Guardado);
        bool ok = false;
        auto cargado = LeeCheque(con, c.folio, ok);
        ASSERT_TRUE(ok && cargado);
        cargado->datos.nombreTipo = QStringLiteral("EGRESOS");
        cargado->datos.usuario = 1;
        cargado->datos.nombreBanco = QStringLiteral("CUENTA DE CHEQUES");
        cargado->datos.nombreProveedor = QStringLiteral("PROVEEDORES LOCALES");
        gEntreConfirmacionesPago = [] { return false; };
        GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), cargado->datos, false, false, cargado->version);
        gEntreConfirmacionesPago = nullptr;
        ASSERT_EQ(Renglones(32), 4);
        EjecutaContable(QString::fromLatin1(c.enVantrel), {});

        dialogos.Limpia();
        EXPECT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), cargado->datos, false, false, cargado->version).mensaje,
                  kGenerada + QLatin1Char('\n') + textos_poliza_pago::kOtroNumero.arg(31).arg(c.numero));
        EXPECT_EQ(Valor(QStringLiteral("SELECT CHE_NoPoliza FROM CXP_Cheques WHERE CHE_Folio = ?"), {c.folio}).toInt(),
                  c.numero);
        EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT CXP_NoPoliza FROM CXP_DetalleFacturas WHERE CXP_Pagado = 1 AND "
                                       "CXP_FolioCheque = %1").arg(c.folio)),
                  QStringList{QString::number(c.numero)});
        EXPECT_EQ(Renglones(c.numero), 4);
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT PNPOL FROM ORIGENPOL WHERE OORIGEN = ?"), {QString::number(c.folio)})
                      .toInt(),
                  c.numero);
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PTPOL = 'E'")).toInt(),
                  4 * (c.folio));
    }
}

// A Generar that dies before its accounting commit leaves the cheque without an entry; one that
// dies between the two commits leaves an entry (here under another number than the one stored
// on the cheque) and the cheque's version unchanged. A window loaded before may still cancel the
// cheque: the cancel names the entry accounting holds, or none, and a later Generar of the
// cancelled cheque books nothing.
TEST_P(ChequePrueba, CancelarTrasUnGenerarInterrumpidoNombraLaPolizaQueQuedo)
{
    DatosCheque primero = Datos(1);
    primero.documentos = {Doc(1, 0, "100", 100, "1000.75")};
    Totaliza(primero);
    ASSERT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), primero, true, false).mensaje, kGenerada);
    struct Caso {
        const char* caso;
        bool contable;    // the accounting commit happened before the workstation died
        QString aviso;    // what the cancel adds about the entry
    };
    const std::vector<Caso> casos = {
        {"antes de la confirmación contable", false, QString()},
        {"entre las confirmaciones", true,
         QStringLiteral("\n\nDebe cancelar la póliza E-32 02/04/2026 en Vantrel.")},
    };
    int32_t folio = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        ++folio;
        DatosCheque d = Datos(folio);
        d.documentos = {Doc(2, 0, "77", 11, "116")};
        Totaliza(d);
        ASSERT_EQ(GuardaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d).estado, ResultadoGuardaCheque::Estado::Guardado);
        // Stored with the number the first cheque's entry took: its entry takes the next one.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_Cheques SET CHE_NoPoliza = 31 WHERE CHE_Folio = ?"), {folio}));
        bool ok = false;
        auto cargado = LeeCheque(con, folio, ok);
        ASSERT_TRUE(ok && cargado);
        cargado->datos.nombreTipo = QStringLiteral("EGRESOS");
        cargado->datos.usuario = 1;
        cargado->datos.nombreBanco = QStringLiteral("CUENTA DE CHEQUES");
        cargado->datos.nombreProveedor = QStringLiteral("PROVEEDORES LOCALES");
        const int antes = ValorContable(QStringLiteral("SELECT COUNT(*) FROM ORIGENPOL")).toInt();
        if (c.contable) {
            gEntreConfirmacionesPago = [] { return false; };
            GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), cargado->datos, false, false, cargado->version);
            gEntreConfirmacionesPago = nullptr;
        }
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM ORIGENPOL")).toInt(), antes + (c.contable ? 1 : 0));
        EXPECT_EQ(Valor(QStringLiteral("SELECT CHE_NoPoliza FROM CXP_Cheques WHERE CHE_Folio = ?"), {folio}).toInt(), 31);

        // The window loaded before cancels it: the entry that stands is named, by its own number.
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
        ASSERT_TRUE(CancelaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), folio, cargado->version, QString()));
        EXPECT_EQ(dialogos.Textos().last(), QStringLiteral("Cheque cancelado con éxito.") + c.aviso);

        // Generar of the cancelled cheque books nothing.
        dialogos.Limpia();
        EXPECT_TRUE(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), cargado->datos, false, false, cargado->version).mensaje.isEmpty());
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM ORIGENPOL")).toInt(), antes + (c.contable ? 1 : 0));
        // Nothing of it is left marked paid: accounting's entry is the one the message named.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_DetalleFacturas WHERE CXP_Pagado = 1 AND "
                                       "CXP_FolioCheque = ?"),
                        {folio})
                      .toInt(),
                  0);
    }
}

TEST_P(ChequePrueba, DosEstacionesAlMismoTiempo)
{
    if (!EsPostgres()) GTEST_SKIP() << "two sessions at once need the server";
    // A's save holds the payout turn with order 100 paid under folio 1 when B's save of the same
    // folio starts: B gets folio 2 for its receipt, and C, paying order 100 again, is refused.
    DatosCheque a = Datos(1);
    a.documentos = {Doc(1, 0, "100", 100, "1000.75")};
    Totaliza(a);
    DatosCheque b = Datos(1);
    b.documentos = {Doc(2, 0, "77", 11, "116")};
    Totaliza(b);
    DatosCheque c = Datos(1);
    c.documentos = {Doc(1, 0, "100", 100, "1000.75")};
    Totaliza(c);
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(BloqueaEleccionFolio(*con, kTurnoPagos));
    ResultadoGuardaCheque rb, rc;
    // Each workstation takes its cheque number on its own accounting connection.
    const auto tomaPropia = [this](sql::ConexionRef& contableEstacion) {
        contableEstacion = AbreContable();
        return [&contableEstacion](const QString& cuenta, bool transferencia, long minimo) {
            return TomaFolioBancoEn(*contableEstacion, cuenta, transferencia, minimo);
        };
    };
    sql::ConexionRef contableA, contableB, contableC;
    std::thread estacionB([&] {
        auto con2 = base->Abre();
        rb = GuardaCheque(ContextoSesion(con2, {}, gEmpClave, kUsuarioCheque), b, {}, tomaPropia(contableB));
        if (rb.estado != ResultadoGuardaCheque::Estado::Guardado && !con2->Errors().isEmpty())
            ADD_FAILURE() << con2->Errors().first().descripcion.toStdString();
        contableB.reset();  // a connection is closed on the thread that opened it
    });
    std::thread estacionC([&] {
        auto con3 = base->Abre();
        rc = GuardaCheque(ContextoSesion(con3, {}, gEmpClave, kUsuarioCheque), c, {}, tomaPropia(contableC));
        contableC.reset();
    });
    QThread::msleep(300);  // B and C wait for the turn
    EXPECT_TRUE(con->CommitTrans());
    const ResultadoGuardaCheque ra = GuardaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), a, {}, tomaPropia(contableA));
    estacionB.join();
    estacionC.join();
    // One of A and C pays order 100; the other is told by whom.
    EXPECT_EQ(std::set({int(ra.estado), int(rc.estado)}),
              std::set({int(ResultadoGuardaCheque::Estado::Guardado), int(ResultadoGuardaCheque::Estado::Rechazado)}));
    EXPECT_TRUE((ra.estado == ResultadoGuardaCheque::Estado::Rechazado ? ra : rc).mensaje.contains(QStringLiteral("Ya fue pagado.")));
    // Whichever of A and C came first, order 100 is paid once.
    const int pagosOrden = Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_ChequesDet WHERE CHD_Referencia = '100'")).toInt();
    EXPECT_EQ(pagosOrden, 1);
    EXPECT_EQ(rb.estado, ResultadoGuardaCheque::Estado::Guardado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT CHE_Folio) FROM CXP_Cheques")).toInt(), Cheques());
    EXPECT_EQ(Cheques(), 2);
    // All showed cheque 150; each saved cheque has its own number.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CHE_NoCheque FROM CXP_Cheques ORDER BY CHE_NoCheque")),
              (QStringList{QStringLiteral("150"), QStringLiteral("151")}));
}

TEST_P(ChequePrueba, UnNumeroDeChequeNuncaSeRepite)
{
    const auto numeros = [this] {
        return Filas(QStringLiteral("SELECT CHE_NoCheque FROM CXP_Cheques WHERE CHE_Estatus <> 'B' ORDER BY CHE_Folio"));
    };
    // Two windows showed cheque 150 and folio 1: the second saved gets the next folio and number.
    DatosCheque a = Datos(1);
    a.documentos = {Doc(2, 0, "77", 11, "116")};
    Totaliza(a);
    DatosCheque b = Datos(1);
    b.numeroPoliza = 32;
    b.documentos = {Doc(1, 0, "100", 100, "1000.75")};
    Totaliza(b);
    ASSERT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), a, true, false).mensaje, kGenerada);
    EXPECT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), b, true, false).mensaje,
              kGenerada + QStringLiteral("\nEl folio 1 ya ha sido utilizado por otro cheque. El folio actual se cambiará "
                                         "a: 2\nEl número de cheque o transferencia 150 ya ha sido utilizado. El número "
                                         "actual se cambiará a: 151"));
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("150"), QStringLiteral("151")}));

    // The counter left behind the cheques stored (a workstation killed between the two databases,
    // the accounting database restored), and a live replenishment of the account holding 160:
    // the next number is above every number held.
    EjecutaContable(QStringLiteral("UPDATE BANCOS SET FOLIO = 150"), {});
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraReposicion (CPR_Folio, CPR_Fecha, CPR_CtaBanco, "
                                            "CPR_NoCheque, CPR_Estatus, CPR_Transferencia) VALUES (1, ?, '1102 01 001', "
                                            "160, 'G', 0)"),
                             {QDate(2026, 4, 1)}));
    DatosCheque c = Datos(3);
    c.numeroPoliza = 33;
    c.documentos = {Doc(1, 0, "120-1", 120, "2000")};
    Totaliza(c);
    ASSERT_TRUE(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), c, true, false).mensaje.startsWith(kGenerada));
    EXPECT_EQ(numeros().last(), QStringLiteral("161"));
    EXPECT_EQ(Contadores(), QStringLiteral("162/20"));

    // A save that dies after taking its number and before its company commit: nothing is stored,
    // the number is used up, and the next save gets the one after it.
    auto otra = AbreContable();
    DatosCheque d = Datos(4);
    d.numeroPoliza = 34;
    d.numeroCheque = 162;
    d.documentos = {Doc(1, 0, "120-2", 120, "3000")};
    Totaliza(d);
    const auto muere = [&otra](const QString& cuenta, bool transferencia, long minimo) {
        TomaFolioBancoEn(*otra, cuenta, transferencia, minimo);
        return 0L;
    };
    EXPECT_EQ(GuardaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, {}, muere).estado, ResultadoGuardaCheque::Estado::Falla);
    EXPECT_EQ(Cheques(), 3);
    EXPECT_EQ(Contadores(), QStringLiteral("163/20"));
    d = Datos(4);
    d.numeroPoliza = 34;
    d.numeroCheque = 162;
    d.documentos = {Doc(1, 0, "120-2", 120, "3000")};
    Totaliza(d);
    ASSERT_TRUE(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false).mensaje.startsWith(kGenerada));
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("150"), QStringLiteral("151"), QStringLiteral("161"),
                                      QStringLiteral("163")}));
}

TEST_P(ChequePrueba, ElTotalGuardadoEsLoQueSumanSusDocumentos)
{
    // A document that pays nothing or takes money back is refused before anything is saved.
    for (const char* importe : {"0", "-50"}) {
        DatosCheque d = Datos(1);
        d.documentos.push_back(Doc(2, 0, "78", 15, importe));
        Totaliza(d);
        const ResultadoGenera g = GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false);
        ASSERT_TRUE(g.rechazo) << importe;
        EXPECT_EQ(g.rechazo->mensaje, textos_documentos::kImporteNoPositivo);
        EXPECT_EQ(g.rechazo->campo, CampoCheque::Rejilla);
    }
    EXPECT_EQ(Cheques(), 0);
    // A total that is not what the documents add up to is not what is stored.
    DatosCheque d = Datos(1);
    d.documentos = {Doc(1, 0, "100", 100, "1000.75")};
    d.total = TextoAMoneda(QStringLiteral("2001.50"));
    ASSERT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false).mensaje, kGenerada);
    EXPECT_EQ(Filas(QStringLiteral("SELECT CAST(CHE_Total * 100 AS INTEGER) FROM CXP_Cheques")),
              QStringList{QStringLiteral("100075")});
}

TEST_P(ChequePrueba, CancelarUnaParcialidadNoLiberaLoQueOtroChequePaga)
{
    // Order 120 has a payment request too: both instalments' cheques mark its invoice.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC) VALUES (120)")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, "
                                            "CXP_Estatus) VALUES (3, 120, 'F-OC120', '')")));
    int poliza = 40;
    const auto paga = [this, &poliza](int32_t folio, const char* clave, const char* importe) {
        DatosCheque d = Datos(folio);
        d.numeroPoliza = ++poliza;
        d.documentos = {Doc(1, 0, clave, 120, importe)};
        Totaliza(d);
        EXPECT_TRUE(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false).mensaje.startsWith(kGenerada));
    };
    const auto cancela = [this](int32_t folio) {
        bool ok = false;
        const auto c = LeeCheque(con, folio, ok);
        ASSERT_TRUE(ok && c);
        dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
        ASSERT_TRUE(CancelaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), folio, c->version, QString()));
    };
    // Whichever of the two is cancelled first, the other's invoices stay paid.
    struct Caso {
        int32_t primero;
        QStringList quedan;
    };
    for (const Caso& caso : {Caso{1, {QStringLiteral("F-502|2"), QStringLiteral("F-OC120|2")}},
                             Caso{2, {QStringLiteral("F-501|1"), QStringLiteral("F-OC120|1")}}}) {
        SCOPED_TRACE(caso.primero);
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM CXP_ChequesDet")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM CXP_Cheques")));
        paga(1, "120-1", "2000");
        paga(2, "0120-02", "3000");
        ASSERT_EQ(Filas(QStringLiteral("SELECT CHD_Referencia FROM CXP_ChequesDet ORDER BY CHD_Folio")),
                  (QStringList{QStringLiteral("120-1"), QStringLiteral("120-2")}));
        ASSERT_EQ(Pagadas(), (QStringList{QStringLiteral("F-501|1"), QStringLiteral("F-502|2"),
                                          QStringLiteral("F-OC120|2")}));
        cancela(caso.primero);
        EXPECT_EQ(Pagadas(), caso.quedan);
        cancela(3 - caso.primero);
        EXPECT_TRUE(Pagadas().isEmpty());
    }
}

// Orders and receipts that the cheque's entry E-31 paid (their ledger rows exercised under that
// number and day, as paying from exercised entries writes them) were booked again by the day's
// memorandum-account entries: the cancel names those of the kinds that read exercised rows, not
// an entry of another day or of commitments, nor any when the rows are another entry's.
TEST_P(ChequePrueba, CancelarNombraLasPolizasDiariasQueRegistraronElPago)
{
    const QDate dia(2026, 4, 2);
    EjecutaContable(QStringLiteral("INSERT INTO ORIGENPOL (OCLASE, OORIGEN, PTPOL, PNPOL, PMUSUARIO, PFEC) VALUES "
                                   "('CTASORDEN4', 'P4', 'D', 8, 1, ?), ('CTASORDEN3', 'P3', 'D', 9, 1, ?), "
                                   "('CTASORDEN1', 'P1', 'D', 7, 1, ?), ('CTASORDEN4', 'OTRO', 'D', 12, 1, ?)"),
                    {dia.startOfDay(), dia.startOfDay(), dia.startOfDay(), dia.addDays(1).startOfDay()});
    // Their entries, standing in accounting.
    for (const int numero : {7, 8, 9})
        EjecutaContable(QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PMES, PTPOL, PNPOL, PFEC, PCONC, PMUSUARIO) "
                                       "VALUES ('', 4, 'D', ?, ?, 'CUENTAS DE ORDEN', 1)"),
                        {numero, dia.startOfDay()});
    struct Caso {
        const char* caso;
        int tipo, folio;  // the ledger row's document
        bool delCheque;   // exercised under the cheque's entry (else under another)
        bool nombra;      // the day's D-8 and D-9 are named
    };
    const std::vector<Caso> casos = {
        {"la orden pagada con la póliza del cheque", 2, 100, true, true},
        {"el recibo pagado con la póliza del cheque", 1, 11, true, true},
        {"la orden ejercida con otra póliza", 2, 100, false, false},
        {"otra orden con la póliza del cheque", 2, 130, true, false},
    };
    int32_t folio = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        ++folio;
        DatosCheque d = Datos(folio);
        d.numeroPoliza = 40 + folio;
        d.numeroCheque = 150 + folio;
        d.documentos = {Doc(1, 0, "100", 100, "1000.75"), Doc(2, 0, "77", 11, "116")};
        Totaliza(d);
        ASSERT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false).mensaje, kGenerada);
        const int numero =
            Valor(QStringLiteral("SELECT CHE_NoPoliza FROM CXP_Cheques WHERE CHE_Folio = ?"), {folio}).toInt();
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM COM_VDReporteSolicPago")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                                "QPC_Consecutivo, SPA_Folio, QPC_Tipo, QPC_FechaEjercido, QPC_Poliza, "
                                                "QPC_Liquidado) VALUES ('5101', '', '211', 1, ?, ?, ?, ?, 100)"),
                                 {c.folio, c.tipo, dia.startOfDay(), QString::number(c.delCheque ? numero : 99)}));
        bool ok = false;
        const auto cargado = LeeCheque(con, folio, ok);
        ASSERT_TRUE(ok && cargado);
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
        ASSERT_TRUE(CancelaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), folio, cargado->version, QString()));
        EXPECT_EQ(dialogos.Textos().last(),
                  QStringLiteral("Cheque cancelado con éxito.\n\nDebe cancelar la póliza E-%1 02/04/2026 en Vantrel.").arg(numero) +
                      (c.nombra ? QStringLiteral("\nEste pago también quedó registrado en las pólizas diarias D-8 02/04/2026, "
                                                 "D-9 02/04/2026; corríjalas en Vantrel.")
                                : QString()));
    }
}

// The day's memorandum entries named after a cancel are those that still stand in accounting, by
// their numbers now: one cancelled in Vantrel (its number taken by an entry typed there) is not
// named, one renumbered there is named by its new number.
TEST_P(ChequePrueba, CancelarNombraLasPolizasDiariasComoEstanEnVantrel)
{
    const QDate dia(2026, 4, 2);
    EjecutaContable(QStringLiteral("INSERT INTO ORIGENPOL (OCLASE, OORIGEN, PTPOL, PNPOL, PMUSUARIO, PFEC, OPOLIZA) VALUES "
                                   "('CTASORDEN4', 'P4', 'D', 8, 1, ?, 'ID8'), ('CTASORDEN3', 'P3', 'D', 9, 1, ?, 'ID9'), "
                                   "('CTASORDEN2', 'P2', 'D', 10, 1, ?, 'ID10')"),
                    {dia.startOfDay(), dia.startOfDay(), dia.startOfDay()});
    // D-8 stands; D-9 was cancelled and an entry typed in Vantrel took its number; D-10 is D-61 now.
    for (const auto& [numero, identidad] : std::vector<std::pair<int, const char*>>{{8, "ID8"}, {9, ""}, {61, "ID10"}})
        EjecutaContable(QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PMES, PTPOL, PNPOL, PFEC, PCONC, PMUSUARIO, "
                                       "REFERENCIA2) VALUES ('', 4, 'D', ?, ?, 'CUENTAS DE ORDEN', 1, ?)"),
                        {numero, dia.startOfDay(), QString::fromLatin1(identidad)});
    DatosCheque d = Datos(1);
    d.numeroPoliza = 41;
    d.documentos = {Doc(1, 0, "100", 100, "1000.75")};
    Totaliza(d);
    ASSERT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false).mensaje, kGenerada);
    const int numero = Valor(QStringLiteral("SELECT CHE_NoPoliza FROM CXP_Cheques WHERE CHE_Folio = 1")).toInt();
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM COM_VDReporteSolicPago")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                            "QPC_Consecutivo, SPA_Folio, QPC_Tipo, QPC_FechaEjercido, QPC_Poliza, "
                                            "QPC_Liquidado) VALUES ('5101', '', '211', 1, 100, 2, ?, ?, 100)"),
                             {dia.startOfDay(), QString::number(numero)}));
    bool ok = false;
    const auto cargado = LeeCheque(con, 1, ok);
    ASSERT_TRUE(ok && cargado);
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    ASSERT_TRUE(CancelaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), 1, cargado->version, QString()));
    EXPECT_EQ(dialogos.Textos().last(),
              QStringLiteral("Cheque cancelado con éxito.\n\nDebe cancelar la póliza E-%1 02/04/2026 en Vantrel.").arg(numero) +
                  QStringLiteral("\nEste pago también quedó registrado en las pólizas diarias D-8 02/04/2026, "
                                 "D-61 02/04/2026; corríjalas en Vantrel."));
}

TEST_P(ChequePrueba, CancelacionLiberaLosDocumentos)
{
    DatosCheque d = Datos(1);
    d.documentos = {Doc(1, 0, "120-2", 120, "3000"), Doc(2, 0, "77", 11, "116")};
    Totaliza(d);
    ASSERT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false).mensaje, kGenerada);
    // Another receipt of order 120 paid elsewhere keeps its mark.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_DetalleFacturas SET CXP_Pagado = 1, CXP_FolioCheque = 9 WHERE "
                                            "CXP_Factura = 'F-501'")));
    bool ok = false;
    const auto cargado = LeeCheque(con, 1, ok);
    ASSERT_TRUE(ok && cargado);
    const QString contadores = Contadores();

    // No to either question: nothing.
    dialogos.respuestas = {Respuesta::Si, Respuesta::No};
    EXPECT_FALSE(CancelaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), 1, cargado->version, QStringLiteral("3,116.00")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT CHE_Estatus FROM CXP_Cheques")).toString(), QStringLiteral("G"));

    // At the cash desk or delivered: refused with its text.
    for (const auto& [estado, texto] : {std::pair{"C", kEnCaja}, std::pair{"E", kEntregado}}) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_Cheques SET CHE_Estatus = ?"), {QString::fromLatin1(estado)}));
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
        EXPECT_FALSE(CancelaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), 1, cargado->version, QString()));
        EXPECT_EQ(dialogos.Textos().last(), texto);
    }
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_Cheques SET CHE_Estatus = 'G'")));

    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    ASSERT_TRUE(CancelaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), 1, cargado->version, QStringLiteral("3,116.00")));
    EXPECT_EQ(dialogos.Textos().last(),
              QStringLiteral("Cheque cancelado con éxito.\n\nDebe cancelar la póliza E-31 02/04/2026 en Vantrel."));
    EXPECT_EQ(Valor(QStringLiteral("SELECT CHE_Estatus FROM CXP_Cheques")).toString(), QStringLiteral("B"));
    EXPECT_EQ(Pagadas(), QStringList{QStringLiteral("F-501|9")});
    EXPECT_EQ(Contadores(), contadores);
    EXPECT_EQ(Renglones(31), 5);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 9 AND BIT_Accion = 2")).toInt(), 1);

    // The same window pressing Cancelar again, or one loaded before: refused as changed meanwhile.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    EXPECT_FALSE(CancelaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), 1, cargado->version, QString()));
    EXPECT_EQ(dialogos.Textos().last(), kDocumentoModificado);

    // Its documents go into a new cheque.
    DatosCheque nuevo = Datos(2);
    nuevo.numeroPoliza = 35;
    nuevo.numeroCheque = 151;
    nuevo.documentos = d.documentos;
    Totaliza(nuevo);
    EXPECT_EQ(GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), nuevo, true, false).mensaje, kGenerada);
    EXPECT_EQ(Pagadas(), (QStringList{QStringLiteral("F-501|9"), QStringLiteral("F-502|2"), QStringLiteral("F-R11|2")}));
}

// Each read of a payout's document rows, in a cheque's save, entry and cancellation, is served
// by an index by one document or one payout: none walks the rows of every earlier payout, so a
// cheque costs the same after years of them. Checked on the engine's own plan over a history;
// the server is told not to scan a table whole wherever an index can serve.
TEST_P(ChequePrueba, LasLecturasDeLosDocumentosPagadosNoRecorrenLaHistoria)
{
    static const QRegularExpression tablas(QStringLiteral("\\bCXP_(ChequesDet|CadenaProductivaDet|CajaPagadoraDet)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    struct Sentencia {
        QString sql;
        QVariantList valores;
    };
    // A history of 100 live payouts of each kind, 40 documents each (every kind, prior years'
    // under one year), and what the server knows of it.
    for (const auto& [cabecera, detalle] :
         {std::pair{"CXP_Cheques (CHE_Folio, CHE_Estatus)", "CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia, CHD_FolioDoc)"},
          std::pair{"CXP_CadenaProductiva (CAP_Folio, CAP_Estatus)",
                    "CXP_CadenaProductivaDet (CPD_Folio, CPD_TipoDoc, CPD_Anio, CPD_Referencia, CPD_FolioDoc)"},
          std::pair{"CXP_CajaPagadora (CAJ_Folio, CAJ_Estatus)",
                    "CXP_CajaPagadoraDet (CJD_Folio, CJD_TipoDoc, CJD_Anio, CJD_Referencia, CJD_FolioDoc)"}}) {
        const QString serie = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < %1) ");
        ASSERT_TRUE(con->Ejecuta(serie.arg(99) + QStringLiteral("INSERT INTO ") + QLatin1String(cabecera) +
                                 QStringLiteral(" SELECT 1001 + i, 'G' FROM s")));
        ASSERT_TRUE(con->Ejecuta(serie.arg(3999) + QStringLiteral("INSERT INTO ") + QLatin1String(detalle) +
                                 QStringLiteral(" SELECT 1001 + i / 40, 1 + i % 4, CASE WHEN i % 4 >= 2 THEN 2024 ELSE 0 "
                                                "END, CAST(100000 + i AS VARCHAR(20)), 100000 + i FROM s")));
    }
    if (EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("ANALYZE CXP_Cheques, CXP_ChequesDet, CXP_CadenaProductiva, "
                                                "CXP_CadenaProductivaDet, CXP_CajaPagadora, CXP_CajaPagadoraDet")));
    }
    std::vector<Sentencia> vistas;
    struct Observa {
        sql::ObservadorSentencias anterior;
        ~Observa() { sql::InstalaObservadorSentencias(std::move(anterior)); }
    } observa{sql::InstalaObservadorSentencias([&, propia = con.get()](const sql::Conexion& c, const QString& s,
                                                                       const QVariantList& v) {
        if (&c == propia && tablas.match(s).hasMatch()) vistas.push_back({s, v});
    })};
    DatosCheque d = Datos(4);
    d.documentos.push_back(Doc(3, 2024, "120", 120, "700"));
    Totaliza(d);
    const ResultadoGenera g = GeneraCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), d, true, false);
    ASSERT_FALSE(g.rechazo) << g.rechazo->mensaje.toStdString();
    bool ok = false;
    const auto cargado = LeeCheque(con, 4, ok);
    ASSERT_TRUE(ok && cargado);
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    ASSERT_TRUE(CancelaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCheque), 4, cargado->version, QString()));
    sql::InstalaObservadorSentencias(std::move(observa.anterior));

    // A step on one of the tables: SQLite names it by its alias in the statement.
    static const QRegularExpression nombrada(
        QStringLiteral("\\bCXP_(ChequesDet|CadenaProductivaDet|CajaPagadoraDet)\\b(?:\\s+(?:AS\\s+)?(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pasoSQLite(QStringLiteral("^(SCAN|SEARCH) (\\w+)"));
    static const QRegularExpression nodoServidor(
        QStringLiteral("(Seq Scan on|Index Scan(?: Backward)? using \\w+ on|Index Only Scan(?: Backward)? using \\w+ on|"
                       "Bitmap Index Scan on) (\\w+)"));
    // The index is looked up by a document's key or folio, or by the payout's folio.
    static const QRegularExpression porDocumento(QStringLiteral("_(folio|foliodoc|referencia)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tablaServidor(QStringLiteral("cxp_(chequesdet|cadenaproductivadet|cajapagadoradet)"));
    if (EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("SET enable_seqscan = off")));
    }
    std::set<QString> leidas;
    for (const Sentencia& s : vistas) {
        QString error;
        const auto plan = sql::PlanSentencia(*con, s.sql, s.valores, &error);
        ASSERT_TRUE(plan) << s.sql.toStdString() << ": " << error.toStdString();
        const std::string texto = s.sql.toStdString() + "\n" + plan->join(QLatin1Char('\n')).toStdString();
        if (!EsPostgres()) {
            QHash<QString, QString> alias;  // alias or name, upper case -> the table
            for (auto it = nombrada.globalMatch(s.sql); it.hasNext();) {
                const auto m = it.next();
                const QString tabla = m.captured(1).toLower();
                alias.insert(QStringLiteral("CXP_") + m.captured(1).toUpper(), tabla);
                const QString a = m.captured(2).toUpper();
                if (!a.isEmpty() && !QStringList{"WHERE", "JOIN", "ON", "SET", "LEFT", "INNER", "ORDER", "GROUP"}.contains(a))
                    alias.insert(a, tabla);
            }
            // A subquery may take an alias a table has elsewhere in the statement.
            static const QRegularExpression subconsulta(QStringLiteral("^(?:CO-ROUTINE|MATERIALIZE) (\\w+)"));
            for (const QString& l : *plan)
                if (const auto m = subconsulta.match(l); m.hasMatch()) alias.remove(m.captured(1).toUpper());
            for (const QString& l : *plan) {
                const auto m = pasoSQLite.match(l);
                if (!m.hasMatch() || !alias.contains(m.captured(2).toUpper())) continue;
                leidas.insert(alias.value(m.captured(2).toUpper()));
                EXPECT_TRUE(m.captured(1) == QLatin1String("SEARCH") && porDocumento.match(l).hasMatch()) << texto;
            }
            continue;
        }
        // The server: a node on one of the tables is an index scan whose condition names a key.
        for (qsizetype i = 0; i < plan->size(); ++i) {
            const auto m = nodoServidor.match(plan->at(i));
            if (!m.hasMatch() || !tablaServidor.match(m.captured(2)).hasMatch()) continue;
            leidas.insert(tablaServidor.match(m.captured(2)).captured(1));
            EXPECT_FALSE(m.captured(1).startsWith(QLatin1String("Seq Scan"))) << texto;
            bool condicion = false;
            for (qsizetype j = i + 1; j < plan->size() && !plan->at(j).contains(QLatin1String("->")); ++j)
                condicion = condicion || (plan->at(j).contains(QLatin1String("Index Cond:")) &&
                                          porDocumento.match(plan->at(j)).hasMatch());
            EXPECT_TRUE(condicion || m.captured(1).startsWith(QLatin1String("Seq Scan"))) << texto;
        }
    }
    if (EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("RESET enable_seqscan")));
    }
    EXPECT_EQ(leidas.size(), 3u) << "las tres tablas de documentos pagados se leen";
}

// The check that no live payout holds a payout's documents reads each document's rows through
// an index, and each row's payout through its key, on tables whose statistics were never taken
// (a server whose autovacuum is off or has not come round yet): what it estimates of them never
// turns the read into a walk over every document ever paid.
TEST_P(ChequePrueba, LaRevisionDePagosVigentesNoRecorreLaHistoriaSinEstadisticas)
{
    if (EsPostgres()) {
        for (const char* t : {"CXP_Cheques", "CXP_ChequesDet"})
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(QLatin1String(t))));
    }
    // 100 live cheques of 40 documents each.
    const QString serie = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < %1) ");
    ASSERT_TRUE(con->Ejecuta(serie.arg(99) + QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Estatus) SELECT "
                                                            "1001 + i, 'G' FROM s")));
    ASSERT_TRUE(con->Ejecuta(serie.arg(3999) + QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, "
                                                              "CHD_Referencia, CHD_FolioDoc) SELECT 1001 + i / 40, 1, 0, "
                                                              "CAST(100000 + i AS VARCHAR(20)), 100000 + i FROM s")));
    // A payout of 200 orders and instalments, one of them paid by cheque 1050.
    std::vector<DocumentoAPagar> documentos;
    for (int i = 0; i < 200; ++i)
        documentos.push_back({1, 0, i % 2 ? QStringLiteral("%1-1").arg(500 + i) : QString::number(500 + i), 500 + i});
    documentos.push_back({1, 0, QStringLiteral("101960"), 101960});
    PlanesObservados planes(*con, QStringLiteral("CXP_ChequesDet"));
    bool ok = false;
    const auto vigente = PrimerPagoVigente(con, documentos, PoliticaCheque().ordenVigentes, ok);
    planes.Termina();
    ASSERT_TRUE(ok);
    ASSERT_TRUE(vigente);
    EXPECT_TRUE(vigente->contains(QStringLiteral("101960"))) << vigente->toStdString();
    ASSERT_FALSE(planes.planes.empty());
    // A whole-table step over the rows or their payouts: the server's sequential scan, SQLite's
    // SCAN (the statement names the tables d and c).
    static const QRegularExpression recorre(QStringLiteral("Seq Scan on cxp_cheques|^\\W*SCAN (d|c)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression porIndice(QStringLiteral("ix_cxp_chequesdet_(documento|foliodoc)"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const auto& [sentencia, plan] : planes.planes) {
        const std::string texto = sentencia.toStdString() + "\n" + plan.join(QLatin1Char('\n')).toStdString();
        // Every column named: the session keeps it prepared, planned once and not at each payout.
        if (EsPostgres()) {
            EXPECT_FALSE(sql::ColumnasSinNombrar(sentencia)) << texto;
        }
        bool indice = false;
        for (const QString& l : plan) {
            EXPECT_FALSE(recorre.match(l).hasMatch()) << texto;
            indice = indice || porIndice.match(l).hasMatch();
        }
        EXPECT_TRUE(indice) << texto;
    }
}

// The next number of an account's counter is its highest live number of either payout table, the
// cancelled and the payout's own row aside, and it is read from the top of the account's counter
// through an index on a history never analysed: never over every cheque of the account.
TEST_P(ChequePrueba, ElSiguienteNumeroDeBancoNoRecorreLosChequesDeLaCuenta)
{
    if (EsPostgres()) {
        for (const char* t : {"CXP_Cheques", "CXP_CajaPagadoraReposicion"})
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(QLatin1String(t))));
    }
    // 4 000 payouts of the account numbered as their folio, transfers the odd ones; the top
    // cheque cancelled; another account higher up; a replenishment transfer above the account's.
    const QString serie = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) ");
    ASSERT_TRUE(con->Ejecuta(serie.arg(4000) + QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_CtaBanco, CHE_NoCheque, "
                                                              "CHE_Transferencia, CHE_Estatus) SELECT 1000 + i, '1102 01', "
                                                              "i, i % 2, CASE WHEN i = 4000 THEN 'B' ELSE 'E' END FROM s")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_CtaBanco, CHE_NoCheque, CHE_Transferencia) "
                                            "VALUES (9001, '1102 02', 90000, 0), (9002, '1102 01', NULL, 0)")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraReposicion (CPR_Folio, CPR_CtaBanco, CPR_NoCheque, "
                                            "CPR_Transferencia, CPR_Estatus) VALUES (1, '1102 01', 5001, 1, 'G'), "
                                            "(2, '1102 01', 100, 0, 'G'), (3, '1102 01', 7000, 0, 'B')")));
    const TomaNumeroBanco toma = [](const QString&, bool, long minimo) { return minimo; };
    struct Caso {
        bool transferencia;
        int32_t tecleado, folioCheque, folioReposicion, numero;
    };
    const Caso casos[] = {
        {false, 0, 0, 0, 3999},     // 4000 cancelled
        {false, 0, 4998, 0, 3997},  // the cheque being saved holds 3998
        {false, 4500, 0, 0, 4500},  // a number typed above the counter
        {true, 0, 0, 0, 5002},      // the replenishment's transfer
        {true, 0, 0, 1, 4000},      // the replenishment being saved aside
    };
    PlanesObservados planes(*con, QStringLiteral("CXP_Cheques|CXP_CajaPagadoraReposicion"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(NumeroBancoDePago(*con, QStringLiteral("1102 01 "), c.transferencia, c.tecleado, toma, c.folioCheque,
                                    c.folioReposicion),
                  c.numero);
    }
    planes.Termina();
    ASSERT_FALSE(planes.planes.empty());
    static const QRegularExpression recorre(QStringLiteral("Seq Scan on|^\\W*SCAN (?!CONSTANT ROW)|TEMP B-TREE|Sort"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression porNumero(QStringLiteral("ix_cxp_(cheques|cajapagadorareposicion)_nocheque"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const auto& [sentencia, plan] : planes.planes) {
        const std::string texto = sentencia.toStdString() + "\n" + plan.join(QLatin1Char('\n')).toStdString();
        int indices = 0;
        for (const QString& l : plan) {
            EXPECT_FALSE(recorre.match(l).hasMatch()) << texto;
            indices += porNumero.match(l).hasMatch() ? 1 : 0;
        }
        EXPECT_EQ(indices, 2) << texto;
    }
}

// A payout's folio is kept when no payout has it and moves past the highest otherwise, read by
// seeks on the folio's key of a history never analysed: never a walk over every cheque saved.
TEST_P(ChequePrueba, ElFolioLibreNoRecorreLosCheques)
{
    const TablaFolioPago cheques{QStringLiteral("CXP_Cheques"), QStringLiteral("CHE_Folio")};
    // No cheque at all: the folio typed stands.
    EXPECT_EQ(FolioLibrePago(*con, cheques, 7), std::optional<int32_t>(7));
    if (EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("ALTER TABLE CXP_Cheques SET (autovacuum_enabled = false)")));
    }
    // Folios 1001 to 5000, 3000 missing, cancelled ones among them (a cancelled folio is taken).
    const QString serie = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) ");
    ASSERT_TRUE(con->Ejecuta(serie.arg(4000) + QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Estatus) SELECT "
                                                              "1000 + i, CASE WHEN i % 7 = 0 THEN 'B' ELSE 'G' END "
                                                              "FROM s WHERE i <> 2000")));
    struct Caso {
        int32_t tecleado, guardado;
    };
    const Caso casos[] = {{3000, 3000}, {1001, 5001}, {1007, 5001}, {5000, 5001}, {5001, 5001}, {900, 900}};
    PlanesObservados planes(*con, QStringLiteral("CXP_Cheques"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        EXPECT_EQ(FolioLibrePago(*con, cheques, c.tecleado), std::optional<int32_t>(c.guardado));
    }
    planes.Termina();
    ASSERT_FALSE(planes.planes.empty());
    static const QRegularExpression recorre(QStringLiteral("Seq Scan on|^\\W*SCAN (?!CONSTANT ROW)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const auto& [sentencia, plan] : planes.planes) {
        const std::string texto = sentencia.toStdString() + "\n" + plan.join(QLatin1Char('\n')).toStdString();
        for (const QString& l : plan) EXPECT_FALSE(recorre.match(l).hasMatch()) << texto;
    }
}

PROVEXA_INSTANCIA_MOTORES(ChequePrueba);

void TecleaCampoCheque(QLineEdit* campo, const QString& texto)
{
    campo->setFocus();
    campo->selectAll();
    if (texto.isEmpty()) QTest::keyClick(campo, Qt::Key_Backspace);
    else QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

// The window, as a user on a 1366x768 screen sees it.
class VentanaCheques : public ChequePrueba {
protected:
    void SetUp() override
    {
        ChequePrueba::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const auto r = sql::EjecutaGuion(*con, QString::fromUtf8(kReciboAnteriorCheques));
        ASSERT_TRUE(r.ok) << r.error.descripcion.toStdString();
        RegistraFormasTesoreria();
        gNombreComputadora = QStringLiteral("ESTACION1");
        gUsuarioContable = 1;
        CargaAnchosDePrueba();
    }
    frmGeneraCheques* Abre()
    {
        auto* f = qobject_cast<frmGeneraCheques*>(
            AbreForma(QStringLiteral("frmGeneraCheques"), QStringLiteral("GENCHEQUES"), {}, Presentacion::Propia));
        if (f) {
            f->resize(1340, 700);
            f->show();
            QApplication::setActiveWindow(f);
        }
        return f;
    }
    static void Escribe(frmGeneraCheques* f, int fila, int columna, const QString& texto)
    {
        catalogos::RejillaDatos& d = f->Rejilla().Datos();
        d.PonCursor(fila, columna);
        if (columna == columna_documentos::kTipo) {
            d.EscribeEnCelda(texto);
            return;
        }
        for (QChar c : texto) d.Teclea(c);
        d.Tecla(catalogos::tecla::kEnter);
    }
    static void Documento(frmGeneraCheques* f, int fila, const QString& tipo, const QString& anio, const QString& folio)
    {
        Escribe(f, fila, columna_documentos::kTipo, tipo);
        if (!anio.isEmpty()) Escribe(f, fila, columna_documentos::kAnio, anio);
        Escribe(f, fila, columna_documentos::kFolio, folio);
    }
    static void Captura(QWidget* f, const QString& nombre)
    {
        const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
        if (carpeta.isEmpty()) return;
        QDir().mkpath(carpeta);
        EXPECT_TRUE(f->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png")));
    }
};

TEST_P(VentanaCheques, GeneraMuestraYCancela)
{
    QPointer<frmGeneraCheques> f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtFolio->CurrentText(), QStringLiteral("1"));
    EXPECT_EQ(f->lblTipo->text(), QStringLiteral("EGRESOS"));
    EXPECT_TRUE(f->lblNuevo->isVisible());
    EXPECT_TRUE(f->chkParaAbono->isChecked());
    EXPECT_FALSE(f->btnCancelar->isEnabled());
    ASSERT_EQ(f->txtCtaBanco.size(), 3);

    TecleaCampoCheque(f->txtCtaBanco[0], QStringLiteral("1102"));
    TecleaCampoCheque(f->txtCtaBanco[1], QStringLiteral("1"));
    TecleaCampoCheque(f->txtCtaBanco[2], QStringLiteral("1"));
    EXPECT_EQ(f->lblCuentaBanco->text(), QStringLiteral("CUENTA DE CHEQUES"));
    EXPECT_EQ(f->txtCheque->CurrentText(), QStringLiteral("150"));
    f->chkTransferencia->click();
    EXPECT_EQ(f->txtCheque->CurrentText(), QStringLiteral("20"));
    f->chkTransferencia->click();
    EXPECT_EQ(f->txtCheque->CurrentText(), QStringLiteral("150"));
    TecleaCampoCheque(f->txtCtaProveedor[0], QStringLiteral("2101"));
    TecleaCampoCheque(f->txtCtaProveedor[1], QStringLiteral("01"));
    EXPECT_EQ(f->lblCuentaProveedor->text(), QStringLiteral("PROVEEDORES LOCALES"));
    EXPECT_EQ(f->txtBeneficiario->CurrentText(), QStringLiteral("PROVEEDORES LOCALES"));
    TecleaCampoCheque(f->txtBeneficiario, QStringLiteral("papelera del norte"));
    TecleaCampoCheque(f->txtConcepto, QStringLiteral("pago de facturas de papeleria"));
    EXPECT_EQ(f->txtConcepto->CurrentText(), QStringLiteral("PAGO DE FACTURAS DE PAPELERIA"));

    Documento(f, 0, QStringLiteral("Orden de Compra"), {}, QStringLiteral("100"));
    Documento(f, 1, QStringLiteral("Recibo Oficial"), {}, QStringLiteral("77"));
    Documento(f, 2, QStringLiteral("OC Ant."), QStringLiteral("2024"), QStringLiteral("120"));
    Documento(f, 3, QStringLiteral("RO Ant."), QStringLiteral("2024"), QStringLiteral("88"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("1,856.75"));
    if (!EsPostgres()) Captura(f, QStringLiteral("rejilla-documentos-cuatro-tipos"));
    // The prior-year receipt goes again.
    dialogos.respuestas = {Respuesta::Si};
    f->Rejilla().Datos().PonCursor(3, columna_documentos::kTipo);
    f->Rejilla().Datos().Tecla(catalogos::tecla::kSuprimir);
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("1,816.75"));
    if (!EsPostgres()) Captura(f, QStringLiteral("frmGeneraCheques"));

    dialogos.Limpia();
    f->btnGenerar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kGenerada});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CHE_Folio, CHE_NoCheque, CHE_Beneficiario, CHE_Concepto, CHE_ParaAbono FROM "
                                   "CXP_Cheques")),
              QStringList{QStringLiteral("1|150|PAPELERA DEL NORTE|PAGO DE FACTURAS DE PAPELERIA|1")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_ChequesDet")).toInt(), 3);
    // Cleared for the next cheque of the same bank.
    EXPECT_EQ(f->txtFolio->CurrentText(), QStringLiteral("2"));
    EXPECT_EQ(f->txtCheque->CurrentText(), QStringLiteral("151"));
    EXPECT_EQ(f->lblCuentaBanco->text(), QStringLiteral("CUENTA DE CHEQUES"));
    EXPECT_TRUE(f->txtCtaProveedor[0]->CurrentText().isEmpty());
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("0.00"));

    // Folio 1 shown read-only, then cancelled.
    TecleaCampoCheque(f->txtFolio, QStringLiteral("1"));
    f->txtFecha->setFocus();
    EXPECT_FALSE(f->lblNuevo->isVisible());
    EXPECT_TRUE(f->btnCancelar->isEnabled());
    EXPECT_FALSE(f->txtConcepto->isEnabled());
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("1,816.75"));
    EXPECT_EQ(f->Rejilla().Datos().Celda(2, columna_documentos::kAnio), QStringLiteral("2024"));
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    f->btnCancelar->click();
    EXPECT_EQ(dialogos.Textos().last(),
              QStringLiteral("Cheque cancelado con éxito.\n\nDebe cancelar la póliza E-") +
                  Valor(QStringLiteral("SELECT CHE_NoPoliza FROM CXP_Cheques")).toString() + QLatin1Char(' ') +
                  QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" en Vantrel."));
    EXPECT_EQ(Valor(QStringLiteral("SELECT CHE_Estatus FROM CXP_Cheques")).toString(), QStringLiteral("B"));
    EXPECT_TRUE(Pagadas().isEmpty());
    delete f;
}

TEST_P(VentanaCheques, UnaFechaImposibleNoSeGuarda)
{
    QPointer<frmGeneraCheques> f = Abre();
    ASSERT_TRUE(f);
    TecleaCampoCheque(f->txtCtaBanco[0], QStringLiteral("1102"));
    TecleaCampoCheque(f->txtCtaBanco[1], QStringLiteral("1"));
    TecleaCampoCheque(f->txtCtaBanco[2], QStringLiteral("1"));
    TecleaCampoCheque(f->txtCtaProveedor[0], QStringLiteral("2101"));
    TecleaCampoCheque(f->txtCtaProveedor[1], QStringLiteral("01"));
    TecleaCampoCheque(f->txtConcepto, QStringLiteral("pago"));
    Documento(f, 0, QStringLiteral("Orden de Compra"), {}, QStringLiteral("100"));
    ASSERT_EQ(f->lblTotal->text(), QStringLiteral("1,000.75"));
    // The field tells the date is wrong and keeps showing it; Generar saves nothing.
    dialogos.Limpia();
    TecleaCampoCheque(f->txtFecha, QStringLiteral("31/02/2026"));
    EXPECT_FALSE(dialogos.mostrados.empty());
    EXPECT_EQ(f->txtFecha->CurrentText(), QStringLiteral("31/02/2026"));
    dialogos.Limpia();
    f->btnGenerar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kFaltaFecha});
    if (!EsPostgres()) Captura(f, QStringLiteral("frmGeneraCheques-fecha-imposible"));
    EXPECT_EQ(Cheques(), 0);
    // A real date typed over it is the cheque's date.
    TecleaCampoCheque(f->txtFecha, QStringLiteral("27/02/2026"));
    dialogos.Limpia();
    f->btnGenerar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kGenerada});
    EXPECT_EQ(Valor(QStringLiteral("SELECT CHE_Fecha FROM CXP_Cheques")).toDateTime().date(), QDate(2026, 2, 27));
    delete f;
}

PROVEXA_INSTANCIA_MOTORES(VentanaCheques);

}  // namespace
}  // namespace provexa::pruebas
