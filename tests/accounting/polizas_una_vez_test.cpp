// Each kind of daily entry that marks what it books books each source once: a second
// workstation running the same day at once waits for the first and finds nothing left, and a
// workstation that dies between the accounting and the company commit leaves an entry that the
// next run recognises and completes instead of booking it again.
#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "base_poliza_entradas.h"
#include "../purchasing/filas_texto.h"
#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/liquidacion_entradas.h"
#include "accounting/poliza_oc_directas.h"
#include "accounting/poliza_pagos_caja.h"
#include "accounting/poliza_recibos_oficiales.h"
#include "accounting/poliza_salidas.h"
#include "accounting/polizas_diarias.h"
#include "platform/sql/conexion.h"
#include "support/planes_observados.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// One kind, its documents of kDiaEntradas, and what another workstation that posted them leaves.
struct ClaseUnaVez {
    const char* nombre;
    std::function<std::unique_ptr<ClasePoliza>()> clase;
    const char* marcaOtra;  // the other workstation's marks of the day's documents
    const char* numero;     // the entry number the kind's marks carry
};

const std::vector<ClaseUnaVez>& ClasesUnaVez()
{
    static const std::vector<ClaseUnaVez> clases = {
        {"ENTRADAS", [] { return ClasePolizaEntradas(0); }, "UPDATE INV_CuerpoEntradaCompra SET CEC_PolizaGenerada = 1",
         "SELECT MAX(PAG_Poliza) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = 500"},
        {"OCDIRECTAS", [] { return ClasePolizaOCDirectas(); },
         "INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus) VALUES (600, 99, 'T')",
         "SELECT MAX(PAG_Poliza) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = 600"},
        {"RECIBOS", [] { return ClasePolizaRO(0); }, "UPDATE COM_VDReciboSolicPago SET SPA_Poliza = 1, SPA_TipoPol = 'D'",
         "SELECT SPA_Poliza FROM COM_VDReciboSolicPago WHERE SPA_Folio = 70"},
        {"PAGOSCAJA", [] { return ClasePolizaPagosCaja(); }, "UPDATE CXP_CajaPagadoraPago SET CJP_PolizaPagos = 1",
         "SELECT CJP_PolizaPagos FROM CXP_CajaPagadoraPago"},
    };
    return clases;
}

class PolizasUnaVez : public PolizaEntradas {
protected:
    void SetUp() override
    {
        PolizaEntradas::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const QDateTime dia = kDiaEntradas.startOfDay();
        // A receipt of order 500; order 600 delivered directly; an official receipt; a cash-office
        // payment. Sub-cent amounts: each entry must still balance to the cent.
        Orden(500, QStringLiteral("01 02 03"), "100.0040", "16.0006", "116.0046");
        Entrada(1, 1, 500);
        LineaEntrada(1, 1, "100.0040", "116.0046");
        Orden(600, QStringLiteral("01 02 03"), "10.0040", "0", "10.0040");
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) VALUES (600, ?)"), {dia});
        Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_FechaComprometido, SPA_Beneficiario, "
                               "SPA_Estatus, SPA_Poliza, SPA_TipoPol, SPA_Tipo, SPA_CuentaProv, SPA_CuentaIVA, "
                               "SPA_ImporteIVA) VALUES (70, ?, 'PAPELERA', '', 0, '', 1, '2101 01 007', '1190 01', 1.6006)"),
                {dia});
        Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                               "SPD_Partida, SPD_ImporteActual) VALUES (70, 1, '5101 01 001', '01 02 03', '211', 10.0040), "
                               "(70, 2, '5101 01 002', '01 02 03', '211', 10.0040)"));
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa_Parametros SET PAR_CtaCajaPagadora = '1101 01'"));
        Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha) VALUES (?)"), {dia});
        Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPagoDet (CPD_Fecha, CPD_TipoDoc, CPD_FolioDoc, CPD_CtaProveedor, "
                               "CPD_Total, CPD_Estatus) VALUES (?, 2, 70, '2101 01 007', 10.0040, ''), "
                               "(?, 2, 71, '2101 01 008', 10.0040, '')"),
                {dia, dia});
    }
    ResultadoCorridaPolizas CorreClase(const ClaseUnaVez& c)
    {
        dialogos.Limpia();
        return CorrePolizasDiariasDeSesion(*c.clase(), Datos(1, 1));
    }
    int EntradasDeLaClase(const ClaseUnaVez& c)
    {
        return ValorContable(QStringLiteral("SELECT COUNT(DISTINCT PNPOL) FROM ORIGENPOL WHERE OCLASE = ?"),
                             {QString::fromLatin1(c.nombre)})
            .toInt();
    }
    int NumeroDeLaClase(const ClaseUnaVez& c)
    {
        return ValorContable(QStringLiteral("SELECT PNPOL FROM ORIGENPOL WHERE OCLASE = ?"), {QString::fromLatin1(c.nombre)})
            .toInt();
    }
};

TEST_P(PolizasUnaVez, DosEstacionesALaVezAsientanCadaDiaUnaVez)
{
    for (const ClaseUnaVez& c : ClasesUnaVez()) {
        SCOPED_TRACE(c.nombre);
        // The other workstation has claimed the day and is posting it; it commits while this
        // one's run of the same day is under way.
        std::promise<void> reclamado;
        bool otraPosteo = false;
        std::thread otra([&, datos = base->Datos()] {
            auto o = std::make_shared<sql::Conexion>(datos);
            bool ok = o->Abre() && o->BeginTrans() && ReclamaDiaPoliza(*o, c.clase()->origen, kDiaEntradas) &&
                      o->EjecutaCambio(QString::fromLatin1(c.marcaOtra)) > 0;
            reclamado.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            otraPosteo = ok && o->CommitTrans();
            o->Cierra();
        });
        reclamado.get_future().wait();
        const ResultadoCorridaPolizas r = CorreClase(c);
        otra.join();
        ASSERT_TRUE(otraPosteo);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(r.polizas, 0);
        EXPECT_EQ(dialogos.Textos(), QStringList{textos_polizas::kSinInformacion});
        EXPECT_EQ(EntradasDeLaClase(c), 0);
    }
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario]")).toInt(), 0);
}

TEST_P(PolizasUnaVez, UnaEstacionQueMuereEntreLasDosConfirmacionesSeCompletaSinOtraPoliza)
{
    for (const ClaseUnaVez& c : ClasesUnaVez()) {
        SCOPED_TRACE(c.nombre);
        // Dies after the accounting commit: the entry is there, its documents carry no number
        // (only the pending mark of the claim).
        gEntreConfirmacionesPoliza = [] { return false; };
        CorreClase(c);
        gEntreConfirmacionesPoliza = nullptr;
        ASSERT_EQ(EntradasDeLaClase(c), 1);
        const int numero = NumeroDeLaClase(c);
        EXPECT_LE(Valor(QString::fromLatin1(c.numero)).toInt(), 0);

        // The next run recognises it and writes the marks with its number.
        ResultadoCorridaPolizas r = CorreClase(c);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(r.polizas, 0);
        EXPECT_EQ(r.completadas, 1);
        EXPECT_EQ(dialogos.Textos(),
                  QStringList{textos_polizas::kCompletada.arg(numero).arg(kDiaEntradas.toString(QStringLiteral("dd/MM/yyyy")))});
        EXPECT_EQ(EntradasDeLaClase(c), 1);
        EXPECT_EQ(Valor(QString::fromLatin1(c.numero)).toInt(), numero);

        // And the one after finds nothing left.
        r = CorreClase(c);
        EXPECT_EQ(r.polizas + r.completadas, 0);
        EXPECT_EQ(dialogos.Textos(), QStringList{textos_polizas::kSinInformacion});
        EXPECT_EQ(EntradasDeLaClase(c), 1);
    }
    // One entry per kind, each numbered on its own.
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(DISTINCT PNPOL) FROM [Polizas Diario]")).toInt(), 4);
}

// A document added to the day after a run died between the two commits is not in that run's
// entry: the next run completes that entry with the documents it booked and books only the new
// one in a second entry; no document is booked twice.
TEST_P(PolizasUnaVez, UnDocumentoNuevoDelDiaNoVuelveAAsentarLosDeUnaPolizaSinMarcar)
{
    const QDateTime dia = kDiaEntradas.startOfDay();
    struct Nuevo {
        const char* nombre;
        std::function<void()> agrega;
        const char* marca;  // the entry number the new document's marks carry
    };
    const std::vector<Nuevo> nuevos = {
        {"ENTRADAS",
         [&] {
             Orden(501, QStringLiteral("01 02 03"), "50", "8", "58");
             Entrada(2, 1, 501);
             LineaEntrada(2, 1, "50", "58");
         },
         "SELECT MAX(PAG_Poliza) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = 501"},
        {"OCDIRECTAS",
         [&] {
             Orden(601, QStringLiteral("01 02 03"), "50", "8", "58");
             Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) VALUES (601, ?)"), {dia});
         },
         "SELECT MAX(PAG_Poliza) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = 601"},
        {"RECIBOS",
         [&] {
             Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_FechaComprometido, SPA_Beneficiario, "
                                    "SPA_Estatus, SPA_Poliza, SPA_TipoPol, SPA_Tipo, SPA_CuentaProv, SPA_CuentaIVA, "
                                    "SPA_ImporteIVA) VALUES (71, ?, 'PAPELERA', '', 0, '', 1, '2101 01 007', '1190 01', 8)"),
                     {dia});
             Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                    "SPD_Partida, SPD_ImporteActual) VALUES (71, 1, '5101 01 001', '01 02 03', '211', 50)"));
         },
         "SELECT SPA_Poliza FROM COM_VDReciboSolicPago WHERE SPA_Folio = 71"},
    };
    for (const Nuevo& n : nuevos) {
        SCOPED_TRACE(n.nombre);
        const ClaseUnaVez& c = *std::find_if(ClasesUnaVez().cbegin(), ClasesUnaVez().cend(),
                                             [&](const ClaseUnaVez& k) { return qstrcmp(k.nombre, n.nombre) == 0; });
        gEntreConfirmacionesPoliza = [] { return false; };
        CorreClase(c);
        gEntreConfirmacionesPoliza = nullptr;
        ASSERT_EQ(EntradasDeLaClase(c), 1);
        const int muerta = NumeroDeLaClase(c);
        const QVariant cargosMuerta = ValorContable(
            QStringLiteral("SELECT ROUND(SUM(PIMP), 2) FROM [Polizas Diario] WHERE PNPOL = ? AND PDH = 'D'"), {muerta});

        n.agrega();
        const ResultadoCorridaPolizas r = CorreClase(c);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(r.polizas, 1);
        EXPECT_EQ(r.completadas, 1);
        ASSERT_EQ(EntradasDeLaClase(c), 2);
        // The dead run's documents carry its entry; the new one the second entry, which books it alone.
        EXPECT_EQ(Valor(QString::fromLatin1(c.numero)).toInt(), muerta);
        const int nueva = Valor(QString::fromLatin1(n.marca)).toInt();
        EXPECT_NE(nueva, 0);
        EXPECT_NE(nueva, muerta);
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT ROUND(SUM(PIMP), 2) FROM [Polizas Diario] WHERE PNPOL = ? AND "
                                               "PDH = 'D'"),
                                {muerta}),
                  cargosMuerta);
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT CASE WHEN ROUND(SUM(PIMP), 2) = 58 THEN 1 ELSE 0 END FROM "
                                               "[Polizas Diario] WHERE PNPOL = ? AND PDH = 'D'"),
                                {nueva})
                      .toInt(),
                  1);
    }
}

// Every kind of the day, with amounts of fractions of a cent (two issue lines on different
// accounts too), books an entry that balances to the cent: none is refused.
TEST_P(PolizasUnaVez, CadaClaseCuadraConFraccionesDeCentavo)
{
    Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, CRQ_Estatus, "
                           "ALM_Clave) VALUES (1, ?, 5, 90, 'A', 1)"),
            {kDiaEntradas.startOfDay()});
    Ejecuta(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, PRD_Codigo, "
                           "DRQ_Consecutivo, DRQ_Importe, DRQ_Cuenta, DRQ_CCosto, ALM_Clave) VALUES "
                           "(1, ?, 5, 90, 'P 01', 1, 10.0050, '5101 01', '01', 1), "
                           "(1, ?, 5, 90, 'P 01', 2, 10.0050, '5101 02', '01', 1)"),
            {kDiaEntradas.startOfDay(), kDiaEntradas.startOfDay()});
    std::vector<std::pair<const char*, std::unique_ptr<ClasePoliza>>> clases;
    for (const ClaseUnaVez& c : ClasesUnaVez()) clases.emplace_back(c.nombre, c.clase());
    clases.emplace_back("SALIDAS", ClasePolizaSalidas(0, false));
    // After the others: the exercised and paid budget of the day's marks.
    for (const ClaseCuentasOrden k : {ClaseCuentasOrden::Compromiso, ClaseCuentasOrden::CuentasOrden,
                                      ClaseCuentasOrden::Ejercido, ClaseCuentasOrden::Pagado})
        clases.emplace_back("CUENTAS DE ORDEN", ClasePolizaCuentasOrden(k));
    Ejecuta(QStringLiteral("INSERT INTO CON_CuentasOrdenPoliza (CCO_Tipo, CCO_CuentaCargo, CCO_CuentaAbono) VALUES "
                           "(1, '8101', '8102'), (2, '8201', '8202'), (3, '8301', '8302'), (4, '8401', '8402')"));
    for (const auto& [nombre, clase] : clases) {
        dialogos.Limpia();
        const ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(*clase, Datos(1, 1));
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << nombre << ": " << dialogos.Textos().join('|').toStdString();
    }
    // Every kind with movements that day booked its entry (the orders were committed on another
    // day: no commitments entry); the teardown checks that each balances.
    EXPECT_EQ(FilasComoTexto(*contable, QStringLiteral("SELECT DISTINCT OCLASE FROM ORIGENPOL ORDER BY 1"), {}),
              (QStringList{"CTASORDEN2", "CTASORDEN3", "CTASORDEN4", "ENTRADAS", "OCDIRECTAS", "PAGOSCAJA", "RECIBOS",
                           "SALIDAS"}));
}

// An accounting database made before the source table existed gets it from the first run.
TEST_P(PolizasUnaVez, UnaBaseContableAnteriorRecibeLaTablaDeOrigenes)
{
    EjecutaContable(QStringLiteral("DROP TABLE ORIGENPOL"), {});
    const ClaseUnaVez& caja = ClasesUnaVez().back();
    EXPECT_EQ(CorreClase(caja).polizas, 1) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(EntradasDeLaClase(caja), 1);
    EXPECT_EQ(CorreClase(caja).polizas, 0);
}

// A document committed by another workstation while a day's run works is either in the run's
// list (booked, keyed and marked by this run) or left, unmarked, for the next run: never marked
// without being booked, never booked without its source key. On PostgreSQL the other workstation
// is a connection of its own; on SQLite, whose run holds the only write lock, the document is
// written inside the run's transaction, which is what a second read of the day would see.
TEST_P(PolizasUnaVez, UnDocumentoQueLlegaDuranteLaCorridaSeAsientaEnteroOQuedaParaLaSiguiente)
{
    struct Clase {
        const char* nombre;
        std::function<std::unique_ptr<ClasePoliza>()> clase;
        std::function<void(int folio, const QDate& dia)> prepara;  // before the run, on this workstation
        std::function<void(sql::Conexion& c, int folio, const QDate& dia, const char* importe)> documento;
        const char* existe;  // SQL: the document is there (folio)
        std::function<bool(int folio, const QDate& dia)> marcado;
        std::function<QString(int folio)> clave;  // the document in its source key
    };
    const auto inserta = [](sql::Conexion& c, const QString& sql, const QVariantList& v) {
        EXPECT_TRUE(c.Ejecuta(sql, v)) << sql.toStdString();
    };
    const std::vector<Clase> clases = {
        {"ENTRADAS", [] { return ClasePolizaEntradas(0); }, nullptr,
         [&](sql::Conexion& c, int folio, const QDate& dia, const char* importe) {
             inserta(c, QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                                       "PRO_Clave, CEC_Estatus) VALUES (1, 3, ?, ?, 7, 'A')"),
                     {folio, dia.startOfDay()});
             inserta(c, QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                                       "DEC_Consecutivo, PRD_Codigo, DEC_Subtotal, DEC_Total, ALM_Clave) "
                                       "VALUES (1, 3, ?, ?, 1, 'P 01', ?, ?, 1)"),
                     {folio, dia.startOfDay(), QString::fromLatin1(importe), QString::fromLatin1(importe)});
         },
         "SELECT COUNT(*) FROM INV_CuerpoEntradaCompra WHERE CEC_Folio = ?",
         [&](int folio, const QDate&) {
             return Valor(QStringLiteral("SELECT CEC_PolizaGenerada FROM INV_CuerpoEntradaCompra WHERE CEC_Folio = ?"),
                          {folio})
                        .toInt() != 0;
         },
         [](int folio) { return QStringLiteral("3-%1").arg(folio); }},
        {"OCDIRECTAS", [] { return ClasePolizaOCDirectas(); },
         [&](int folio, const QDate&) {
             Orden(folio, QStringLiteral("01 02 03"), folio % 2 ? "50" : "100", "0", folio % 2 ? "50" : "100");
         },
         [&](sql::Conexion& c, int folio, const QDate& dia, const char*) {
             inserta(c, QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) VALUES (?, ?)"),
                     {folio, dia.startOfDay()});
         },
         "SELECT COUNT(*) FROM COM_OrdenCompraSolPago WHERE SPA_FolioOC = ?",
         [&](int folio, const QDate&) {
             return Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? AND "
                                         "PAG_Estatus = 'T'"),
                          {folio})
                        .toInt() != 0;
         },
         [](int folio) { return QString::number(folio); }},
        {"RECIBOS", [] { return ClasePolizaRO(0); }, nullptr,
         [&](sql::Conexion& c, int folio, const QDate& dia, const char* importe) {
             inserta(c, QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_FechaComprometido, SPA_Beneficiario, "
                                       "SPA_Estatus, SPA_Poliza, SPA_TipoPol, SPA_Tipo, SPA_CuentaProv, SPA_CuentaIVA, "
                                       "SPA_ImporteIVA) VALUES (?, ?, 'PAPELERA', '', 0, '', 1, '2101 01 007', '1190 01', 0)"),
                     {folio, dia.startOfDay()});
             inserta(c, QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                       "SPD_Partida, SPD_ImporteActual) VALUES (?, 1, '5101 01 001', '01 02 03', '211', ?)"),
                     {folio, QString::fromLatin1(importe)});
         },
         "SELECT COUNT(*) FROM COM_VDReciboSolicPago WHERE SPA_Folio = ?",
         [&](int folio, const QDate&) {
             return Valor(QStringLiteral("SELECT COALESCE(SPA_Poliza, 0) FROM COM_VDReciboSolicPago WHERE SPA_Folio = ?"),
                          {folio})
                        .toInt() != 0;
         },
         [](int folio) { return QString::number(folio); }},
        {"PAGOSCAJA", [] { return ClasePolizaPagosCaja(); },
         [&](int folio, const QDate& dia) {
             if (folio % 2 == 0) Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha) VALUES (?)"), {dia.startOfDay()});
         },
         [&](sql::Conexion& c, int folio, const QDate& dia, const char* importe) {
             inserta(c, QStringLiteral("INSERT INTO CXP_CajaPagadoraPagoDet (CPD_Fecha, CPD_TipoDoc, CPD_Anio, CPD_FolioDoc, "
                                       "CPD_CtaProveedor, CPD_Total, CPD_Estatus) VALUES (?, 2, 2026, ?, '2101 01 007', ?, '')"),
                     {dia.startOfDay(), folio, QString::fromLatin1(importe)});
         },
         "SELECT COUNT(*) FROM CXP_CajaPagadoraPagoDet WHERE CPD_FolioDoc = ?",
         // A payment is marked by its day's mark.
         [&](int folio, const QDate& dia) {
             return Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadoraPagoDet p JOIN CXP_CajaPagadoraPago j ON "
                                         "j.CJP_Fecha = p.CPD_Fecha WHERE p.CPD_FolioDoc = ? AND j.CJP_PolizaPagos <> 0 "
                                         "AND j.CJP_Fecha = ?"),
                          {folio, dia.startOfDay()})
                        .toInt() != 0;
         },
         [](int folio) { return QStringLiteral("2-2026-%1-").arg(folio); }},
    };
    const std::vector<PuntoCorridaPoliza> puntos = {PuntoCorridaPoliza::AntesDeLista, PuntoCorridaPoliza::EntreListaYLineas,
                                                     PuntoCorridaPoliza::EntreLineasYMarcas};
    sql::ConexionRef otra = con;
    if (EsPostgres()) {
        otra = base->Abre();
        ASSERT_TRUE(otra && otra->Ejecuta(QStringLiteral("SET session_replication_role = replica")));
    }
    int caso = 0;
    for (const Clase& k : clases) {
        for (const PuntoCorridaPoliza punto : puntos) {
            SCOPED_TRACE(std::string(k.nombre) + " " + std::to_string(int(punto)));
            // A day and two documents of its own: 100.00 there before the run, 50.00 coming.
            const QDate dia = kDiaEntradas.addDays(10 + caso);
            const int folio = 900 + 2 * caso, nuevo = folio + 1;
            ++caso;
            if (k.prepara) {
                k.prepara(folio, dia);
                k.prepara(nuevo, dia);
            }
            k.documento(*con, folio, dia, "100");
            bool llego = false;
            gPuntoCorridaPoliza = [&](PuntoCorridaPoliza p) {
                if (p != punto || llego) return;
                llego = true;
                k.documento(*otra, nuevo, dia, "50");
            };
            DatosCorridaPolizas datos = Datos(1, 1);
            datos.inicio = datos.fin = dia;
            dialogos.Limpia();
            CorrePolizasDiariasDeSesion(*k.clase(), datos);
            gPuntoCorridaPoliza = nullptr;
            ASSERT_TRUE(llego);

            const auto asentado = [&](int f) {
                return ValorContable(QStringLiteral("SELECT COUNT(*) FROM ORIGENPOL WHERE OCLASE = ? AND OORIGEN = ?"),
                                     {QString::fromLatin1(k.nombre), dia.toString(QStringLiteral("yyyy-MM-dd ")) + k.clave(f)})
                           .toInt();
            };
            const auto cargos = [&] {
                return ValorContable(QStringLiteral("SELECT COALESCE(SUM(PIMP), 0) FROM [Polizas Diario] WHERE PDH = 'D' "
                                                    "AND PFEC >= ? AND PFEC < ?"),
                                     {dia.startOfDay(), dia.addDays(1).startOfDay()})
                    .toDouble();
            };
            const auto existe = [&](int f) { return Valor(QString::fromLatin1(k.existe), {f}).toInt() != 0; };
            // What the run booked is what it keyed, and it marked exactly that.
            for (const int f : {folio, nuevo}) {
                if (!existe(f)) continue;
                EXPECT_EQ(k.marcado(f, dia), asentado(f) == 1) << f;
            }
            EXPECT_EQ(asentado(nuevo) == 1, punto == PuntoCorridaPoliza::AntesDeLista)
                << dialogos.Textos().join('|').toStdString();
            EXPECT_DOUBLE_EQ(cargos(), 100.0 * asentado(folio) + 50.0 * asentado(nuevo));

            // The next run books what was left, once.
            dialogos.Limpia();
            CorrePolizasDiariasDeSesion(*k.clase(), datos);
            for (const int f : {folio, nuevo}) {
                if (!existe(f)) continue;
                EXPECT_EQ(asentado(f), 1) << f << dialogos.Textos().join('|').toStdString();
                EXPECT_TRUE(k.marcado(f, dia)) << f;
            }
            EXPECT_DOUBLE_EQ(cargos(), 100.0 + (existe(nuevo) ? 50.0 : 0.0));
        }
    }
    if (otra != con) otra->Cierra();
}

// Each kind finds the keys it booked on the day through the day's index, on a table holding many
// other days whose statistics were never taken: the day's look-up never reads the kind's whole
// history (the server's sequential scan, SQLite's SCAN, or an index walk by the kind alone).
TEST_P(PolizasUnaVez, LosAsentadosDelDiaNoRecorrenLaHistoriaDeLaClase)
{
    if (EsPostgres()) EjecutaContable(QStringLiteral("ALTER TABLE ORIGENPOL SET (autovacuum_enabled = false)"), {});
    // 2 000 keys of each kind on each of ten earlier days.
    for (const ClaseUnaVez& c : ClasesUnaVez())
        for (int d = 1; d <= 10; ++d) {
            const QDate dia = kDiaEntradas.addDays(-7 * d);
            EjecutaContable(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < 1999) "
                                           "INSERT INTO ORIGENPOL (OCLASE, OORIGEN, PTPOL, PNPOL, PMUSUARIO, PFEC) SELECT ?, "
                                           "? || CAST(i AS VARCHAR(10)), 'D', 1000 + i, 1, ? FROM s"),
                            {QString::fromLatin1(c.nombre), dia.toString(QStringLiteral("yyyy-MM-dd ")), dia.startOfDay()});
        }
    static const QRegularExpression recorre(QStringLiteral("Seq Scan on origenpol|^\\W*SCAN ORIGENPOL\\b|"
                                                           "\\(OCLASE=\\?\\)|Index Cond: \\(\\(oclase\\)::text = [^()]*\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression porDia(QStringLiteral("ix_origenpol_dia.*pfec|^\\s*Index Cond: .*pfec"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const ClaseUnaVez& c : ClasesUnaVez()) {
        SCOPED_TRACE(c.nombre);
        dialogos.Limpia();
        PlanesObservados planes(*contable, QStringLiteral("ORIGENPOL"));
        const ResultadoCorridaPolizas r = CorrePolizasDiarias({con, contable, gEmpClave}, *c.clase(), Datos(1, 1));
        planes.Termina();
        EXPECT_EQ(r.polizas, 1) << dialogos.Textos().join('|').toStdString();
        int delDia = 0;
        for (const auto& [sentencia, plan] : planes.planes) {
            const std::string texto = sentencia.toStdString() + "\n" + plan.join(QLatin1Char('\n')).toStdString();
            for (const QString& l : plan) EXPECT_FALSE(recorre.match(l).hasMatch()) << texto;
            if (!sentencia.contains(QLatin1String("OORIGEN LIKE"))) continue;
            ++delDia;
            EXPECT_TRUE(std::any_of(plan.begin(), plan.end(), [](const QString& l) { return porDia.match(l).hasMatch(); }))
                << texto;
        }
        EXPECT_GT(delDia, 0);
    }
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(PolizasUnaVez);
