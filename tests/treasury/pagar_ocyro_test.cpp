// Paying orders and receipts from the exercised journal entries, on each engine: what a run
// pays and writes (marks, ledger rows, released commitment, exercised receipts), what it passes
// over, a rerun, a failure of one document, two workstations exercising one receipt, and the
// window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTest>
#include <QTime>

#include "../budget/base_reportes.h"
#include "budget/comprometido.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "purchasing/acciones_orden_seguimiento.h"
#include "purchasing/filas_texto.h"
#include "purchasing/procedimientos_orden.h"
#include "requests/contexto_abierto.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "treasury/forms/frm_pagar_ocyro.h"
#include "treasury/marcas/pagar_ocyro.h"
#include "treasury/marcas/pagar_ro.h"

namespace provexa::pruebas {
namespace {

using marcas::PolizaEjercicio;

const QDate kDiaPagoPolizas(2026, 3, 20);
const QString kCtaPagoA = QStringLiteral("5101 01 001");
const QString kCtaPagoB = QStringLiteral("5101 01 002");

class PagoDesdePolizas : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosOrdenCompra();
        Parametros().EMP_EnlaceContable = true;
        Parametros().EMP_PttosValidarSoloCuenta = true;
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        // Order 120 of a request whose destination has an alternate budget item; 121 partly
        // paid; 122 cancelled; 123 paid in full; 124 without lines.
        Inserta(QStringLiteral("INSERT INTO INV_DestinosPartidas (INV_DestinoClave, INV_DestinoNombre, "
                               "INV_DestinoPartidaAlterna, EMP_Clave) VALUES (3, 'OBRAS', '999', 1)"));
        Inserta(QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_FolioORC, SMSC_Tipo1SolMA, "
                               "TOD_Clave) VALUES (50, 120, 1, 3)"));
        for (const auto& [folio, estatus] : {std::pair{120, ""}, std::pair{121, "P"}, std::pair{122, "C"},
                                             std::pair{123, "T"}, std::pair{124, ""}})
            Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_FechaELAB, ORDC_EstatusC, "
                                   "ORDC_PptoConImpuesto) VALUES (?, 7, ?, ?, 1)"),
                    {folio, QDate(2026, 2, 15).startOfDay(), QString::fromLatin1(estatus)});
        Linea(120, 1, kCtaPagoA, "30.03", "34.83");
        Linea(120, 2, kCtaPagoB, "1500.50", "1740.58");
        for (int folio : {121, 122, 123}) Linea(folio, 1, kCtaPagoA, "100", "116");
        Marca(121, 1, "P", 50, 3);
        Marca(123, 1, "T", 116, 4);
        for (int folio : {120, 121}) ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_ComprometePresupuesto"), {folio}));
        // Receipts: 41 and 43 share reference 15 (41 is found first); 42 reference 16; 44
        // cancelled; 45 with a policy; 46 without lines.
        const struct {
            int folio, referencia;
            const char* estatus;
            int poliza;
        } recibos[] = {{41, 15, "", 0}, {42, 16, "", 0}, {43, 15, "", 0}, {44, 17, "B", 0}, {45, 18, "", 9}, {46, 19, "", 0}};
        for (const auto& r : recibos)
            Inserta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_Referencia, SPA_Estatus, SPA_Poliza, "
                                   "SPA_TipoPol, SPA_FechaComprometido, SPA_Nombre, SPA_Beneficiario) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 'RECIBO', 'JUAN PEREZ')"),
                    {r.folio, r.referencia, QString::fromLatin1(r.estatus), r.poliza,
                     r.poliza ? QStringLiteral("D") : QStringLiteral(""), QDate(2026, 1, 31).startOfDay()});
        for (int folio : {41, 42, 43, 44, 45})
            Inserta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                   "SPD_Partida, SPD_ImporteActual) VALUES (?, 1, ?, '', '211', ?)"),
                    {folio, kCtaPagoA, QStringLiteral("%1.05").arg(folio)});
        Concepto(QStringLiteral("E"), 12, kDiaPagoPolizas, {"PAGO RO=15,16,17,", "18,19 OC=120,121,122,123", ",124,x"});
    }
    void TearDown() override
    {
        Parametros() = CParametros{};
        PruebaReportes::TearDown();
    }

    void Linea(int folio, int renglon, const QString& cuenta, const char* importe, const char* total)
    {
        Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, "
                               "SMSD_CCostos, SMSD_Partida, ORDC_Cantidad, ORDC_Importe, ORDC_Total) "
                               "VALUES (?, ?, 'P1', ?, '01 02 03', '211', 1, ?, ?)"),
                {folio, renglon, cuenta, QString::fromLatin1(importe), QString::fromLatin1(total)});
    }
    void Marca(int folio, int consecutivo, const char* estatus, int total, int poliza)
    {
        Inserta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total, "
                               "PAG_Poliza, PAG_Tipo, PAG_Fecha) VALUES (?, ?, ?, ?, ?, 'E', ?)"),
                {folio, consecutivo, QString::fromLatin1(estatus), total, poliza, QDate(2026, 3, 1).startOfDay()});
    }
    // An exercised entry whose concept is written in pieces 21, 22 ...
    void Concepto(const QString& tipo, int numero, const QDate& dia, std::initializer_list<const char*> piezas)
    {
        int n = 21;
        for (const char* p : piezas)
            EjecutaContable(QStringLiteral("INSERT INTO [Polizas Ejercicio] (PTPOL, PNPOL, PFEC, PCONC, PCNC1, PCNC2) "
                                           "VALUES (?, ?, ?, ?, 0, ?)"),
                            {tipo, numero, dia.startOfDay(), QString::fromLatin1(p), n++});
    }
    std::vector<PolizaEjercicio> Polizas()
    {
        auto p = marcas::LeePolizasEjercicio(contable, QStringLiteral("E"), kDiaPagoPolizas, kDiaPagoPolizas);
        EXPECT_TRUE(p);
        return p ? *p : std::vector<PolizaEjercicio>{};
    }
    marcas::ResultadoPagoPolizas Corre()
    {
        const std::vector<PolizaEjercicio> polizas = Polizas();
        ContextoSesion ctx;
        ctx.AbreContable();
        return marcas::PagaDocumentosDePolizas(ctx, polizas);
    }

    QStringList Filas(const QString& sql, std::initializer_list<int> montos = {})
    {
        return FilasComoTexto(*con, sql, montos);
    }
    QStringList Marcas()
    {
        return Filas(QStringLiteral("SELECT PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total, PAG_Poliza, PAG_Tipo, "
                                    "PAG_Fecha FROM COM_OrdenCompraPagada ORDER BY 1, 2"),
                     {3});
    }
    // folio|type|account|cost centre|item|committed|exercised|commitment date|exercise date|entry|month|payee|alternate
    QStringList Libro()
    {
        return Filas(QStringLiteral("SELECT SPA_Folio, QPC_Tipo, QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Comprometido, "
                                    "QPC_Liquidado, QPC_FechaComprometido, QPC_FechaEjercido, QPC_Poliza, QPC_Mes, "
                                    "QPC_Beneficiario, QPC_PartidaAlterna FROM COM_VDReporteSolicPago "
                                    "ORDER BY QPC_Tipo, SPA_Folio, QPC_Cuenta"),
                     {5, 6});
    }
    QStringList Comprometido()
    {
        return Filas(QStringLiteral("SELECT PRE_Cuenta, PRE_Importe FROM COM_VDPresupuestoComprometido ORDER BY 1"), {1});
    }
    QStringList Recibos()
    {
        return Filas(QStringLiteral("SELECT SPA_Folio, SPA_Estatus, SPA_Poliza, SPA_TipoPol, SPA_FechaEjercido "
                                    "FROM COM_VDReciboSolicPago ORDER BY 1"));
    }
    QStringList Estado() { return Marcas() + Libro() + Comprometido() + Recibos(); }
};

TEST_P(PagoDesdePolizas, PagaLasOrdenesYEjerceLosRecibosAbiertos)
{
    ASSERT_EQ(Texto(Comprometido()), Texto(QStringList{"5101 01 001|150.83", "5101 01 002|1740.58"}));
    const auto r = Corre();
    EXPECT_EQ(r.ordenes, 2);
    EXPECT_EQ(r.recibos, 2);
    EXPECT_EQ(r.fallas, 0);
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join('|').toStdString();
    // 120 paid in full with its lines' total; the part-paid 121 gets a mark in full after its
    // partial one; the cancelled, the paid and the one without lines are passed over.
    EXPECT_EQ(Texto(Marcas()), Texto((QStringList{"120|1|T|1775.41|12|E|20/03/2026", "121|1|P|50.00|3|E|01/03/2026",
                                     "121|2|T|116.00|12|E|20/03/2026", "123|1|T|116.00|4|E|01/03/2026"})));
    // Orders by account only: no cost centre; 120's alternate item. Receipts in the entry's
    // month, dated with their commitment date.
    EXPECT_EQ(Texto(Libro()), Texto((QStringList{
                           "41|1|5101 01 001||211|0.00|41.05|31/01/2026|20/03/2026|12|03|JUAN PEREZ|0",
                           "42|1|5101 01 001||211|0.00|42.05|31/01/2026|20/03/2026|12|03|JUAN PEREZ|0",
                           "120|2|5101 01 001||999|0.00|34.83|15/02/2026|20/03/2026|12|02|PAPELERA DEL NORTE|1",
                           "120|2|5101 01 002||999|0.00|1740.58|15/02/2026|20/03/2026|12|02|PAPELERA DEL NORTE|1",
                           "121|2|5101 01 001||211|0.00|116.00|15/02/2026|20/03/2026|12|02|PAPELERA DEL NORTE|0",
                       })));
    EXPECT_EQ(Texto(Comprometido()), Texto((QStringList{"5101 01 001|0.00", "5101 01 002|0.00"})));
    EXPECT_EQ(Texto(Recibos()), Texto((QStringList{"41|A|12|E|20/03/2026", "42|A|12|E|20/03/2026", "43||0||", "44|B|0||",
                                      "45||9|D|", "46||0||"})));

    // A second run finds nothing left to pay.
    const QStringList antes = Estado();
    const auto otra = Corre();
    EXPECT_EQ(otra.ordenes + otra.recibos + otra.fallas, 0);
    EXPECT_EQ(Texto(Estado()), Texto(antes));
}

TEST_P(PagoDesdePolizas, UnaOrdenQueFallaQuedaAbiertaYLaSiguienteCorridaLaPaga)
{
    // The paid mark of order 120 fails; the run goes on with the rest.
    const auto sentencia = [this](const QString& sql) { ASSERT_TRUE(con->Ejecuta(sql)) << sql.toStdString(); };
    if (EsPostgres()) {
        sentencia(QStringLiteral("CREATE FUNCTION falla_pago_120() RETURNS trigger AS $$ BEGIN IF NEW.PAG_FolioOC = 120 "
                                 "THEN RAISE EXCEPTION 'pago rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        sentencia(QStringLiteral("CREATE TRIGGER falla_pago BEFORE INSERT ON COM_OrdenCompraPagada FOR EACH ROW "
                                 "EXECUTE FUNCTION falla_pago_120()"));
        // The fixture runs as a replica (no reference checks): the trigger fires all the same.
        sentencia(QStringLiteral("ALTER TABLE COM_OrdenCompraPagada ENABLE ALWAYS TRIGGER falla_pago"));
    } else {
        sentencia(QStringLiteral("CREATE TRIGGER falla_pago BEFORE INSERT ON COM_OrdenCompraPagada "
                                 "WHEN NEW.PAG_FolioOC = 120 BEGIN SELECT RAISE(ABORT, 'pago rechazado'); END"));
    }
    const auto r = Corre();
    EXPECT_EQ(r.fallas, 1);
    EXPECT_EQ(r.ordenes, 1);
    EXPECT_EQ(r.recibos, 2);
    EXPECT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join('|').toStdString();
    EXPECT_FALSE(con->EnTransaccion());
    // Nothing of 120: no mark, no ledger row, its commitment kept.
    EXPECT_EQ(Texto(Marcas().filter(QStringLiteral("120|"))), Texto(QStringList()));
    EXPECT_EQ(Texto(Libro().filter(QRegularExpression(QStringLiteral("^120\\|")))), Texto(QStringList()));
    EXPECT_EQ(Texto(Comprometido()), Texto((QStringList{"5101 01 001|34.83", "5101 01 002|1740.58"})));

    sentencia(QStringLiteral("DROP TRIGGER falla_pago") + (EsPostgres() ? QStringLiteral(" ON COM_OrdenCompraPagada") : QString()));
    const auto otra = Corre();
    EXPECT_EQ(otra.ordenes, 1);
    EXPECT_EQ(otra.recibos + otra.fallas, 0);
    EXPECT_EQ(Texto(Marcas().filter(QStringLiteral("120|"))), Texto(QStringList{"120|1|T|1775.41|12|E|20/03/2026"}));
    EXPECT_EQ(Texto(Comprometido()), Texto((QStringList{"5101 01 001|0.00", "5101 01 002|0.00"})));
}

// Order 120's lines summing past the column a paid mark stores (two lines), or past the money type
// (ten, which the plain reading took for 0.00): a failure of that order with the amount message,
// nothing of it written; the run goes on with the rest.
TEST_P(PagoDesdePolizas, UnaOrdenCuyoTotalNoCabeFallaSinPagarse)
{
    for (const int lineas : {2, 10}) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = 120")));
        for (int renglon = 1; renglon <= lineas; ++renglon)
            Linea(120, renglon, kCtaPagoA, "99999999999999.9999", "99999999999999.9999");
        dialogos.Limpia();
        const auto r = Corre();
        EXPECT_EQ(r.fallas, 1) << lineas;
        EXPECT_EQ(dialogos.Textos().filter(marcas::textos::ImporteOrdenExcedido(120)).size(), 1)
            << dialogos.Textos().join('|').toStdString();
        EXPECT_FALSE(con->EnTransaccion());
        EXPECT_EQ(Texto(Marcas().filter(QStringLiteral("120|"))), Texto(QStringList()));
        EXPECT_EQ(Texto(Libro().filter(QRegularExpression(QStringLiteral("^120\\|")))), Texto(QStringList()));
    }
    // The rest was paid on the first run.
    EXPECT_EQ(Texto(Marcas().filter(QStringLiteral("121|2|T"))), Texto(QStringList{"121|2|T|116.00|12|E|20/03/2026"}));
}

TEST_P(PagoDesdePolizas, LasFilasDelLibroLlevanLosNombresDelProgramaDeCadaOrden)
{
    // Orders 120 and 121 share programme key 02; a third order's key 05 is not in the catalogue.
    Inserta(QStringLiteral("INSERT INTO GEN_Programa (PRG_Clave, PRG_Descripcion) VALUES ('02', 'SALUD')"));
    Inserta(QStringLiteral("INSERT INTO GEN_SubPrograma (PRG_Clave, SPRG_Clave, SPRG_Descripcion) "
                           "VALUES ('02', '02', 'CLINICAS')"));
    Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_FechaELAB, ORDC_EstatusC, "
                           "ORDC_PptoConImpuesto) VALUES (125, 7, ?, '', 1)"),
            {QDate(2026, 2, 15).startOfDay()});
    Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, "
                           "SMSD_CCostos, SMSD_Partida, ORDC_Cantidad, ORDC_Importe, ORDC_Total) "
                           "VALUES (125, 1, 'P1', ?, '01 05 03', '211', 1, 10, 10)"),
            {kCtaPagoB});
    Concepto(QStringLiteral("E"), 13, kDiaPagoPolizas, {"OC=125"});
    EXPECT_EQ(Corre().ordenes, 3);
    EXPECT_EQ(Filas(QStringLiteral("SELECT SPA_Folio, QPC_Cuenta, QPC_Programa, QPC_SubPrograma "
                                   "FROM COM_VDReporteSolicPago WHERE QPC_Tipo = 2 AND QPC_Liquidado <> 0 ORDER BY 1, 2")),
              (QStringList{QStringLiteral("120|5101 01 001|SALUD|CLINICAS"),
                           QStringLiteral("120|5101 01 002|SALUD|CLINICAS"),
                           QStringLiteral("121|5101 01 001|SALUD|CLINICAS"), QStringLiteral("125|5101 01 002||")}));
}

TEST_P(PagoDesdePolizas, LasOrdenesDeCuentasAcopladasLiberanSuCompromisoEnUnaCorrida)
{
    // Budget by cost centre, the major account coupled: both orders were committed under the
    // cost centre and the item, and each payment of the run gives back its own.
    Parametros().EMP_PttosValidarSoloCuenta = false;
    Inserta(QStringLiteral("INSERT INTO GEN_Empresa_CuentasAcopladasConCCosto (EMP_Cuenta) VALUES ('5101')"));
    for (const char* t : {"COM_VDPresupuestoComprometido", "COM_PresupuestoComprometido"})
        Inserta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    for (int folio : {120, 121}) ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_ComprometePresupuesto"), {folio}));
    const auto comprometido = [this] {
        return Filas(QStringLiteral("SELECT PRE_Cuenta, PRE_CCosto, PRE_Importe FROM COM_VDPresupuestoComprometido "
                                    "UNION ALL SELECT PRE_Cuenta, PRE_CCosto, PRE_Importe FROM COM_PresupuestoComprometido "
                                    "ORDER BY 1, 3"),
                     {2});
    };
    ASSERT_EQ(comprometido(), (QStringList{"5101 01 001|01 02 03 211|150.83", "5101 01 001|01 02 03 211|150.83",
                                           "5101 01 002|01 02 03 211|1740.58", "5101 01 002|01 02 03 211|1740.58"}));
    EXPECT_EQ(Corre().ordenes, 2);
    EXPECT_EQ(comprometido(), (QStringList{"5101 01 001|01 02 03 211|0.00", "5101 01 001|01 02 03 211|0.00",
                                           "5101 01 002|01 02 03 211|0.00", "5101 01 002|01 02 03 211|0.00"}));
}

TEST_P(PagoDesdePolizas, UnPagoTotalSobreUnoParcialLiberaYDeshaceSoloLoQueSigueComprometido)
{
    // Orders of 116.00 on accounts of their own, each with a live partial mark of 01/03/2026 and
    // a receipt of 58.00 of its line. A receipt posted on the mark's day was given back by the
    // receipts' liquidation; one not posted, or posted on a day without a partial mark, was not.
    // The run pays each in full, then each payment is undone.
    const struct {
        const char* caso;
        int folio;
        QDate dia;
        int posteada;
        bool liquidada;
        const char* trasDeshacer;
    } casos[] = {
        {"liquidada el día de la marca", 131, QDate(2026, 3, 1), 1, true, "5101 02 131|58.00"},
        {"sin postear", 132, QDate(2026, 3, 1), 0, false, "5101 02 132|116.00"},
        {"otro día", 133, QDate(2026, 3, 2), 1, false, "5101 02 133|116.00"},
        // Not paid in full: its own partial mark is undone.
        {"parcial sola", 134, QDate(2026, 3, 1), 1, true, "5101 02 134|116.00"},
    };
    const auto cuenta = [](int folio) { return QStringLiteral("5101 02 %1").arg(folio); };
    QStringList oc;
    for (const auto& c : casos) {
        Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_FechaELAB, ORDC_EstatusC, "
                               "ORDC_PptoConImpuesto) VALUES (?, 7, ?, 'P', 1)"),
                {c.folio, QDate(2026, 2, 15).startOfDay()});
        Linea(c.folio, 1, cuenta(c.folio), "100", "116");
        Marca(c.folio, 1, "P", 116, 3);
        ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_ComprometePresupuesto"), {c.folio}));
        Inserta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, COC_Folio, "
                               "CEC_Fecha, CEC_Estatus, CEC_PolizaGenerada) VALUES (?, 1, ?, ?, ?, 'A', ?)"),
                {gEmpClave, c.folio, c.folio, QDateTime(c.dia, QTime(10, 30)), c.posteada});
        Inserta(QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                               "DEC_Consecutivo, PRD_Codigo, ORDC_Renglon, DEC_Subtotal, DEC_Total) "
                               "VALUES (?, 1, ?, 1, 'P1', 1, 50, 58)"),
                {gEmpClave, c.folio});
        if (c.liquidada) {
            ASSERT_TRUE(con->BeginTrans());
            ASSERT_TRUE(ComprometeLineas(*con, {{cuenta(c.folio), QStringLiteral("01 02 03"), QStringLiteral("211"),
                                                 Moneda::DeDiezmilesimos(580000), false}},
                                         QDate(2026, 2, 15), -1));
            ASSERT_TRUE(con->CommitTrans());
        }
        oc << QString::number(c.folio);
    }
    oc.removeLast();
    const auto propias = [&] { return Comprometido().filter(QStringLiteral("5101 02 ")); };
    ASSERT_EQ(Texto(propias()), Texto((QStringList{"5101 02 131|58.00", "5101 02 132|116.00", "5101 02 133|116.00",
                                                   "5101 02 134|58.00"})));
    const QByteArray concepto = QStringLiteral("OC=%1").arg(oc.join(QLatin1Char(','))).toLatin1();
    Concepto(QStringLiteral("E"), 13, kDiaPagoPolizas, {concepto.constData()});
    // What the ledger rows of the order's payments exercise, net.
    const auto ejercido = [&](int folio) {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COALESCE(SUM(QPC_Liquidado), 0) FROM COM_VDReporteSolicPago "
                                                    "WHERE QPC_Tipo = 2 AND SPA_Folio = ?"),
                                     {folio});
        EXPECT_TRUE(rs && !rs->EOF_());
        return rs && !rs->EOF_() ? LeeMoneda(rs->Campo(0)) : Moneda::DeDiezmilesimos(-1);
    };

    EXPECT_EQ(Corre().ordenes, 2 + 3);
    // Released only what each still had committed: nothing below zero; the ledger exercises the
    // same amounts.
    EXPECT_EQ(Texto(propias()), Texto((QStringList{"5101 02 131|0.00", "5101 02 132|0.00", "5101 02 133|0.00",
                                                   "5101 02 134|58.00"})));
    EXPECT_EQ(ejercido(131), Moneda::DeDiezmilesimos(580000));
    EXPECT_EQ(ejercido(132), Moneda::DeDiezmilesimos(1160000));
    EXPECT_EQ(ejercido(133), Moneda::DeDiezmilesimos(1160000));

    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const bool sola = c.folio == 134;
        const compras::seguimiento::PolizaPago marca =
            sola ? compras::seguimiento::PolizaPago{3, QStringLiteral("E"), QDate(2026, 3, 1)}
                 : compras::seguimiento::PolizaPago{13, QStringLiteral("E"), kDiaPagoPolizas};
        ASSERT_EQ(compras::seguimiento::CancelaPagoOC(pruebas::ContextoAbierto(), *con, c.folio, Moneda::DeDiezmilesimos(1160000), marca),
                  compras::seguimiento::FinAccionOC::Hecha);
        if (!sola) {
            // The partial mark stays; the received part stays given back.
            EXPECT_EQ(Texto(Marcas().filter(QStringLiteral("%1|").arg(c.folio))),
                      Texto(QStringList{QStringLiteral("%1|1|P|116.00|3|E|01/03/2026").arg(c.folio)}));
            EXPECT_EQ(ejercido(c.folio), Moneda());
        } else {
            // The partial mark's undo takes back only what its receipt gave back.
            EXPECT_EQ(ejercido(c.folio), Moneda::DeDiezmilesimos(-580000));
        }
        EXPECT_EQ(Texto(Comprometido().filter(cuenta(c.folio))), Texto(QStringList{c.trasDeshacer}));
    }
}

TEST_P(PagoDesdePolizas, UnReciboSeEjerceUnaSolaVezEntreDosEstaciones)
{
    // Another workstation exercised it since this run found it.
    sql::Conexion otra(base->Datos());
    ASSERT_TRUE(otra.Abre());
    const marcas::PolizaPago poliza{12, QStringLiteral("E"), kDiaPagoPolizas};
    EXPECT_EQ(marcas::PagarRO(otra, contable, 41, poliza), marcas::FinPagoRO::Hecho);
    otra.Cierra();
    const QStringList antes = Estado();
    EXPECT_EQ(marcas::PagarRO(*con, contable, 41, {13, QStringLiteral("E"), kDiaPagoPolizas}), marcas::FinPagoRO::Modificado);
    EXPECT_TRUE(EsDocumentoModificado(con->Errors()));
    EXPECT_EQ(Texto(Estado()), Texto(antes));
    EXPECT_EQ(Libro().filter(QRegularExpression(QStringLiteral("^41\\|"))).size(), 1);
}

// Orders whose lines sum past the column the paid mark stores the total in (125), or past the
// money type (126): each fails as told and stays open, never paid with a total past the column or
// taken for 0.00; the rest of the run is paid.
TEST_P(PagoDesdePolizas, UnaOrdenCuyoTotalNoCabeNoSePaga)
{
    for (const auto& [folio, renglones] : {std::pair{125, 2}, std::pair{126, 10}}) {
        Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_FechaELAB, ORDC_EstatusC, "
                               "ORDC_PptoConImpuesto) VALUES (?, 7, ?, '', 1)"),
                {folio, QDate(2026, 2, 15).startOfDay()});
        for (int renglon = 1; renglon <= renglones; ++renglon)
            Linea(folio, renglon, kCtaPagoA, "99999999999999.99", "99999999999999.99");
    }
    Concepto(QStringLiteral("E"), 13, kDiaPagoPolizas, {"PAGO OC=125,126"});
    const auto r = Corre();
    EXPECT_EQ(r.ordenes, 2);
    EXPECT_EQ(r.fallas, 2);
    EXPECT_EQ(Texto(dialogos.Textos()),
              Texto((QStringList{marcas::textos::ImporteOrdenExcedido(125), marcas::textos::ImporteOrdenExcedido(126)})));
    EXPECT_EQ(Texto(Marcas()), Texto((QStringList{"120|1|T|1775.41|12|E|20/03/2026", "121|1|P|50.00|3|E|01/03/2026",
                                     "121|2|T|116.00|12|E|20/03/2026", "123|1|T|116.00|4|E|01/03/2026"})));
}

// An assigned budget that cannot be read fails the exercise whole: nothing is written, never a
// ledger row carrying 0.00 for it.
TEST_P(PagoDesdePolizas, UnAsignadoQueNoSeLeeFallaElEjercicio)
{
    const QStringList antes = Estado();
    const FuenteAsignado sinLectura = [](const QString&, const QString&) -> std::optional<Moneda> {
        return std::nullopt;
    };
    EXPECT_EQ(marcas::PagarRO(*con, 41, {12, QStringLiteral("E"), kDiaPagoPolizas}, sinLectura),
              marcas::FinPagoRO::Falla);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Texto(Estado()), Texto(antes));
}

// The same when the exercise reads the budget from the accounting database itself.
TEST_P(PagoDesdePolizas, UnAsignadoQueLaContabilidadNoDaFallaElEjercicio)
{
    const QStringList antes = Estado();
    EjecutaContable(QStringLiteral("DROP TABLE Presupuestos"));
    EXPECT_EQ(marcas::PagarRO(*con, contable, 41, {12, QStringLiteral("E"), kDiaPagoPolizas}), marcas::FinPagoRO::Falla);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Texto(Estado()), Texto(antes));
}

TEST_P(PagoDesdePolizas, LaVentanaRevisaLosCamposPagaYCierraLaConexion)
{
    marcas::frmPagarOCyRO v;
    v.show();
    // The type: empty becomes "D"; a letter the registry lacks is told, also after a valid one.
    v.SaleTipo();
    EXPECT_EQ(v.txtTipoPoliza->CurrentText(), QStringLiteral("D"));
    v.txtTipoPoliza->setText(QStringLiteral("E"));
    v.SaleTipo();
    EXPECT_EQ(v.lblTipo->text(), QStringLiteral("EGRESOS"));
    v.txtTipoPoliza->setText(QStringLiteral("X"));
    v.SaleTipo();
    EXPECT_EQ(v.lblTipo->text(), QString());
    EXPECT_EQ(Texto(dialogos.Textos()), Texto(QStringList{marcas::textos::kTipoPolizaNoExiste}));
    dialogos.Limpia();

    // The checks write nothing; a start after the end is refused across months.
    const QStringList antes = Estado();
    v.txtTipoPoliza->setText(QStringLiteral("E"));
    v.txtFechaIni->setText(QDate(2026, 4, 1));
    v.txtFechaFin->setText(QDate(2026, 3, 31));
    v.Procesar();
    v.txtFechaIni->setText(kDiaPagoPolizas);
    v.txtFechaFin->setText(QString());
    v.Procesar();
    v.txtFechaFin->setText(kDiaPagoPolizas);
    v.txtTipoPoliza->setText(QString());
    v.Procesar();
    EXPECT_EQ(Texto(dialogos.Textos()), Texto((QStringList{marcas::textos::kFechasInvertidas, marcas::textos::kFechaFinalInvalida,
                                              marcas::textos::kSinTipoPoliza})));
    EXPECT_EQ(Texto(Estado()), Texto(antes));
    dialogos.Limpia();

    // A day without entries: told, and the accounting connection is closed all the same.
    v.txtTipoPoliza->setText(QStringLiteral("E"));
    v.txtFechaIni->setText(QDate(2026, 3, 21));
    v.txtFechaFin->setText(QDate(2026, 3, 21));
    v.Procesar();
    EXPECT_EQ(Texto(dialogos.Textos()), Texto(QStringList{marcas::textos::kSinRegistros}));
    EXPECT_FALSE(ConexionContableAbierta());
    dialogos.Limpia();

    v.txtFechaIni->setText(kDiaPagoPolizas);
    v.Procesar();
    EXPECT_EQ(Texto(dialogos.Textos()), Texto(QStringList{marcas::textos::kProcesoTerminado}));
    EXPECT_EQ(dialogos.mostrados.front().titulo, QStringLiteral("Pagar ordenes de compra y recibos oficiales"));
    EXPECT_FALSE(ConexionContableAbierta());
    EXPECT_EQ(Recibos().first(), QStringLiteral("41|A|12|E|20/03/2026"));
    // The labels show the last entry and the last item walked, as written.
    EXPECT_EQ(v.lblTipoPoliza->text(), QStringLiteral("Tipo:     E"));
    EXPECT_EQ(v.lblNoPoliza->text(), QStringLiteral("Póliza:   12"));
    EXPECT_EQ(v.lblFechaPoliza->text(), QStringLiteral("Fecha:    20/03/2026"));
    EXPECT_EQ(v.lblTipoDoc->text(), QStringLiteral("Tipo:     R.O."));
    EXPECT_EQ(v.lblNoDoc->text(), QStringLiteral("Número:   19 "));
}

PROVEXA_INSTANCIA_MOTORES(PagoDesdePolizas);

}  // namespace
}  // namespace provexa::pruebas
