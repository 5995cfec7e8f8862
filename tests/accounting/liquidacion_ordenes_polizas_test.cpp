// The daily entries that pay purchase orders in full with the day's entry, beside the receipts
// entry: the direct orders (their lines, the open orders with a payment request of the day) and
// the orders behind the day's issues; two days numbered in a row, each paying its own orders,
// and a day whose second payment fails, of which nothing stays.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base_poliza_entradas.h"
#include "../ui/impresion_qt.h"
#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/poliza_oc_directas.h"
#include "accounting/poliza_recibos_oficiales.h"
#include "accounting/poliza_salidas.h"
#include "core/basedatos.h"
#include "core/sesion.h"
#include "core/valores.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class LiquidacionOrdenesPolizas : public PolizaEntradas {
protected:
    // A payment request of the order dated on day `dia` (1 = kDiaEntradas).
    void SolicitudPagoDirecta(int orden, int dia)
    {
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) VALUES (?, ?)"),
                {orden, kDiaEntradas.addDays(dia - 1).startOfDay()});
    }
    // A processed requisition of the day in the warehouse against the order, with one line.
    void RequisicionConOrden(int folio, int dia, int almacen, int orden)
    {
        const QDateTime fecha = kDiaEntradas.addDays(dia - 1).startOfDay();
        Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, CRQ_Estatus, "
                               "ALM_Clave, CRQ_OrdenCompra) VALUES (1, ?, 5, ?, 'A', ?, ?)"),
                {fecha, folio, almacen, orden});
        Ejecuta(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, PRD_Codigo, "
                               "DRQ_Consecutivo, DRQ_Importe, DRQ_Cuenta, DRQ_CCosto, ALM_Clave) "
                               "VALUES (1, ?, 5, ?, 'P 01', 1, 25.50, '5101 01 001', '01 02 03', ?)"),
                {fecha, folio, almacen});
    }
    ResultadoCorridaPolizas CorreClase(const ClasePoliza& clase, int primerDia, int ultimoDia)
    {
        dialogos.Limpia();
        return CorrePolizasDiariasDeSesion(clase, Datos(primerDia, ultimoDia));
    }
    // "TOTAL|Cuenta|CentroCosto|tipo|Senal" of the direct orders' lines of the day.
    QStringList LineasDirectas(int dia)
    {
        return LineasDelProcedimiento(QStringLiteral("CON_SP_PolizaOCDirectas"),
                                      {kDiaEntradas.addDays(dia - 1).startOfDay(), QVariant(), gEmpClave},
                                      {QStringLiteral("Cuenta"), QStringLiteral("CentroCosto"), QStringLiteral("tipo"),
                                       QStringLiteral("Senal")});
    }
    // "status|total|entry|type|day" of every live-or-not mark of the order.
    QStringList MarcasOrden(int folio) { return Marcas(folio); }
    // The marks' entry numbers of all orders: "folio|status|entry".
    QStringList TodasLasMarcas()
    {
        return Filas(QStringLiteral("SELECT PAG_FolioOC, PAG_Estatus, COALESCE(PAG_Poliza, 0) FROM COM_OrdenCompraPagada "
                                    "ORDER BY 1, PAG_Consecutivo"));
    }
    // The paid mark of `folio` fails from now on.
    void FallaElPagoDe(int folio)
    {
        if (EsPostgres()) {
            Ejecuta(QStringLiteral("CREATE FUNCTION falla_pago_liquidacion() RETURNS trigger AS $$ BEGIN "
                                   "IF NEW.PAG_FolioOC = %1 THEN RAISE EXCEPTION 'Falla de prueba'; END IF; RETURN NEW; "
                                   "END $$ LANGUAGE plpgsql")
                        .arg(folio));
            Ejecuta(QStringLiteral("CREATE TRIGGER falla_pago_liquidacion BEFORE INSERT ON COM_OrdenCompraPagada "
                                   "FOR EACH ROW EXECUTE FUNCTION falla_pago_liquidacion()"));
            // The fixture runs as a replica (no reference checks): the trigger fires all the same.
            Ejecuta(QStringLiteral("ALTER TABLE COM_OrdenCompraPagada ENABLE ALWAYS TRIGGER falla_pago_liquidacion"));
        } else {
            Ejecuta(QStringLiteral("CREATE TRIGGER falla_pago_liquidacion BEFORE INSERT ON COM_OrdenCompraPagada "
                                   "WHEN NEW.PAG_FolioOC = %1 BEGIN SELECT RAISE(ABORT, 'Falla de prueba'); END")
                        .arg(folio));
        }
    }
};

TEST_P(LiquidacionOrdenesPolizas, LineasDeLasOrdenesDirectasDelDia)
{
    // Day 1: 701 of two lines (a cancelled and a live partial mark), 702 of another cost centre;
    // 703 paid in full, 704 cancelled and 706 without a request are left out; 705's request is
    // of day 2.
    Orden(701, QStringLiteral("01 02 03"), "862.07", "137.93", "1000.00");
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, "
                           "SMSD_CCostos, ORDC_Importe, ORDC_Impuesto, ORDC_Total) "
                           "VALUES (701, 2, 'P 02', '5101 01 001', '01 02 03', 0.01, 0, 0.01)"));
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total) "
                           "VALUES (701, 1, 'C', 1000.01), (701, 2, 'P', 1000.01)"));
    Orden(702, QStringLiteral("01 02 04"), "10.00", "1.60", "11.60");
    Orden(703, QStringLiteral("01 02 03"), "50", "0", "50");
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total) "
                           "VALUES (703, 1, 'T', 50)"));
    Orden(704, QStringLiteral("01 02 03"), "60", "0", "60", true, "C");
    Orden(705, QStringLiteral("01 02 03"), "7.50", "0", "7.50");
    Orden(706, QStringLiteral("01 02 03"), "80", "0", "80");
    for (const int o : {701, 702, 703, 704}) SolicitudPagoDirecta(o, 1);
    SolicitudPagoDirecta(705, 2);

    Ejecuta(QStringLiteral("UPDATE GEN_Empresa_Parametros SET PAR_SepararIVA = 0"));
    EXPECT_EQ(LineasDirectas(1), (QStringList{"1000.01|5101 01 001|01 02 03|C|", "11.60|5101 01 001|01 02 04|C|",
                                              "1011.61|2101 01 007||A|"}));
    Ejecuta(QStringLiteral("UPDATE GEN_Empresa_Parametros SET PAR_SepararIVA = 1"));
    EXPECT_EQ(LineasDirectas(1), (QStringList{"862.08|5101 01 001|01 02 03|C|", "10.00|5101 01 001|01 02 04|C|",
                                              "139.53|1190 01||C|", "1011.61|2101 01 007||A|"}));
    EXPECT_EQ(LineasDirectas(2), (QStringList{"7.50|5101 01 001|01 02 03|C|", "7.50|2101 01 007||A|"}));
    EXPECT_TRUE(LineasDirectas(3).isEmpty());
    EXPECT_EQ(OrdenesDirectasDelDia(*con, kDiaEntradas), (std::optional<QList<int32_t>>(QList<int32_t>{701, 702})));
}

TEST_P(LiquidacionOrdenesPolizas, OrdenesDirectasDeDosDiasConSuPoliza)
{
    Orden(711, QStringLiteral("01 02 03"), "100.10", "0", "100.10");
    Orden(712, QStringLiteral("01 02 03"), "200.20", "0", "200.20");
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total) "
                           "VALUES (712, 1, 'C', 200.20)"));
    Orden(713, QStringLiteral("01 02 03"), "300.30", "0", "300.30");
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total) "
                           "VALUES (713, 1, 'T', 300.30)"));
    SolicitudPagoDirecta(711, 1);
    SolicitudPagoDirecta(712, 3);
    SolicitudPagoDirecta(713, 3);
    // Entry 11 is taken for the type and user already: day 3 takes 12.
    EjecutaContable(QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PTPOL, PNPOL, PMUSUARIO, PCNC2) VALUES "
                                   "('X', 'D', 11, 1, 1)"));
    const auto r = CorreClase(*ClasePolizaOCDirectas(), 1, 3);
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("2 Pólizas de O.C. Directas generada correctamente\n"
                                         "Pólizas escritas: D-10 (06/04/2026), D-12 (08/04/2026).\n"
                                         "El número 11 ya estaba ocupado; la póliza del día 08/04/2026 se escribió con el "
                                         "número 12.")});
    // Paid in full once, with the lines' total and the entry of its request's day; 713 stays.
    EXPECT_EQ(TodasLasMarcas(), (QStringList{"711|T|10", "712|C|0", "712|T|12", "713|T|0"}));
    EXPECT_EQ(MarcasOrden(711), QStringList{"T|100.10|10|D|06/04/2026"});
    EXPECT_EQ(Ejercido(712), QStringList{"01 02 03|211|200.20|12|PAPELERA DEL NORTE|08/04/2026"});
    // 713's mark came without its release: its commitment is all that is left.
    EXPECT_EQ(Comprometido(QStringLiteral("01 02 03")), (QStringList{"300.30", "202603|300.30"}));
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PNPOL = 12 AND PDH IN ('D', 'H')"))
                  .toInt(),
              2);
    // The same days again: nothing open is left to post.
    EXPECT_EQ(CorreClase(*ClasePolizaOCDirectas(), 1, 3).polizas, 0);
    EXPECT_EQ(TodasLasMarcas().size(), 4);
}

TEST_P(LiquidacionOrdenesPolizas, SalidasPaganLasOrdenesDelAlmacenSoloConLaCasilla)
{
    // Day 1: requisitions of warehouse 2 against 721 (twice) and 722, of warehouse 1 against 723,
    // and one without order; 722 is paid in full already.
    for (const int o : {721, 722, 723}) Orden(o, QStringLiteral("01 02 03"), "40", "0", "40");
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total) "
                           "VALUES (722, 1, 'T', 40)"));
    RequisicionConOrden(1, 1, 2, 721);
    RequisicionConOrden(2, 1, 2, 721);
    RequisicionConOrden(3, 1, 2, 722);
    RequisicionConOrden(4, 1, 1, 723);
    RequisicionConOrden(5, 1, 2, 0);
    const QStringList antes = TodasLasMarcas();
    const QStringList comprometido = TodoComprometido();

    auto r = CorreClase(*ClasePolizaSalidas(2, false), 1, 1);
    EXPECT_EQ(r.polizas, 1) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("1 Pólizas de salida generada correctamente.\n"
                                                            "Pólizas escritas: D-10 (06/04/2026).")});
    EXPECT_EQ(TodasLasMarcas(), antes);
    EXPECT_EQ(TodoComprometido(), comprometido);

    // The day again, this time releasing the orders: the user asked says to write it again.
    QStringList avances;
    dialogos.respuestas = {Respuesta::Si};
    r = CorreClase(*ClasePolizaSalidas(2, true, [&](const QString& t) { avances << t; }), 1, 1);
    EXPECT_TRUE(dialogos.respuestas.empty());
    EXPECT_EQ(r.polizas, 1);
    EXPECT_EQ(TodasLasMarcas(), (QStringList{"721|T|11", "722|T|0"}));
    EXPECT_EQ(MarcasOrden(721), QStringList{"T|40.00|11|D|06/04/2026"});
    EXPECT_EQ(avances, (QStringList{"Descomprometiendo O.C.:0", "Descomprometiendo O.C.:721", "Descomprometiendo O.C.:722",
                                    QString()}));
}

TEST_P(LiquidacionOrdenesPolizas, DosDiasYUnSegundoPagoQueFallaDejanElDiaReclamadoHastaCompletarlo)
{
    // Per kind: day 1 pays one order, day 2 two, of which the second (the highest folio) fails.
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<ClasePoliza>()> clase;
        std::function<void(int folio, int dia)> documento;
    };
    int requisicion = 0;
    const std::vector<Caso> casos = {
        {"directas", [] { return ClasePolizaOCDirectas(); }, [this](int o, int dia) { SolicitudPagoDirecta(o, dia); }},
        {"salidas", [] { return ClasePolizaSalidas(0, true); },
         [this, &requisicion](int o, int dia) { RequisicionConOrden(++requisicion, dia, 1, o); }},
    };
    int folio = 800;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int primera = folio + 1;
        for (int i = 0; i < 3; ++i) {
            Orden(++folio, QStringLiteral("01 02 03"), "10.25", "0", "10.25");
            c.documento(folio, i == 0 ? 1 : 2);
        }
        FallaElPagoDe(folio);
        const int renglones = RenglonesPoliza();
        const auto r = CorreClase(*c.clase(), 1, 2);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
        EXPECT_EQ(r.polizas, 1);
        ASSERT_FALSE(dialogos.mostrados.empty());
        EXPECT_TRUE(dialogos.mostrados.back().texto.contains(QStringLiteral("Falla de prueba")))
            << dialogos.mostrados.back().texto.toStdString();
        EXPECT_FALSE(gConexion->EnTransaccion());
        // Day 1 whole with entry 10; day 2's entry 11 is in accounting (its claim committed
        // before it), but of its payments no mark and no ledger row.
        EXPECT_EQ(MarcasOrden(primera), QStringList{"T|10.25|10|D|06/04/2026"});
        EXPECT_TRUE(MarcasOrden(primera + 1).isEmpty());
        EXPECT_TRUE(Ejercido(primera + 1).isEmpty());
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(DISTINCT PNPOL) FROM [Polizas Diario]")).toInt(), 2);
        EXPECT_GT(RenglonesPoliza(), renglones);
        const int renglonesDia2 = ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PFEC >= ?"),
                                                {kDiaEntradas.addDays(1).startOfDay()})
                                      .toInt();
        EXPECT_GT(renglonesDia2, 0);
        Ejecuta(QStringLiteral("DROP TRIGGER falla_pago_liquidacion") +
                (EsPostgres() ? QStringLiteral(" ON COM_OrdenCompraPagada") : QString()));
        if (EsPostgres()) Ejecuta(QStringLiteral("DROP FUNCTION falla_pago_liquidacion()"));
        // Once it can, day 2's payments are marked with that entry; no second entry.
        const auto otra = CorreClase(*c.clase(), 2, 2);
        EXPECT_EQ(otra.polizas, 0);
        EXPECT_EQ(otra.completadas, 1);
        EXPECT_EQ(MarcasOrden(folio), QStringList{"T|10.25|11|D|07/04/2026"});
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PFEC >= ?"),
                                {kDiaEntradas.addDays(1).startOfDay()})
                      .toInt(),
                  renglonesDia2);
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario]"));
    }
}

// A claim left pending by a run of one scope (warehouse, receipt folio, release of orders) and
// found by a run of another is booked as the run that made it would have booked it: its
// documents, their marks, its releases and no other, in its one entry; the finding run's own
// documents are booked after it as usual.
TEST_P(LiquidacionOrdenesPolizas, UnReclamoPendienteSeAsientaConElAlcanceDeLaCorridaQueLoHizo)
{
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<ClasePoliza>()> a;      // the claiming run
        std::function<std::unique_ptr<ClasePoliza>(int)> b;  // the finding run, given its own document
        std::function<void(int folio, int dia, bool deA)> documento;  // one of scope a or b
        const char* marcas;  // SQL (folio, entry): the booked marks of the document, and those with the entry
        bool marcaA, marcaB;  // whether the documents of each scope are marked at all
    };
    const auto requisicion = [this](int folio, int dia, bool deA) {
        Orden(folio, QStringLiteral("01 02 03"), "40", "0", "40");
        RequisicionConOrden(folio, dia, deA ? 1 : 2, folio);
    };
    const char* const ordenPagada =
        "SELECT COUNT(*), SUM(CASE WHEN PAG_Poliza = ? THEN 1 ELSE 0 END) FROM COM_OrdenCompraPagada "
        "WHERE PAG_FolioOC = ? AND PAG_Estatus = 'T'";
    const std::vector<Caso> casos = {
        {"entradas", [] { return ClasePolizaEntradas(1); }, [](int) { return ClasePolizaEntradas(2); },
         [this](int folio, int dia, bool deA) {
             Entrada(folio, dia, 0, deA ? 1 : 2);
             LineaEntrada(folio, 1, "10.00", "10.00");
         },
         // The receipts carry no entry number: their mark is the whole of it.
         "SELECT COUNT(*), COUNT(*) FROM INV_CuerpoEntradaCompra WHERE CAST(? AS INTEGER) IS NOT NULL AND CEC_Folio = ? "
         "AND CEC_PolizaGenerada = 1",
         true, true},
        {"recibos", [] { return ClasePolizaRO(0); }, [](int propio) { return ClasePolizaRO(propio); },
         [this](int folio, int dia, bool) {
             Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_FechaComprometido, SPA_Beneficiario, "
                                    "SPA_Estatus, SPA_Poliza, SPA_TipoPol, SPA_Tipo, SPA_CuentaProv, SPA_CuentaIVA, "
                                    "SPA_ImporteIVA) VALUES (?, ?, 'PAPELERA', '', 0, '', 1, '2101 01 007', '1190 01', 0)"),
                     {folio, kDiaEntradas.addDays(dia - 1).startOfDay()});
             Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                    "SPD_Partida, SPD_ImporteActual) VALUES (?, 1, '5101 01 001', '01 02 03', '211', 12.5)"),
                     {folio});
         },
         "SELECT COUNT(*), SUM(CASE WHEN SPA_Poliza = ? THEN 1 ELSE 0 END) FROM COM_VDReciboSolicPago "
         "WHERE SPA_Folio = ? AND SPA_Estatus = 'A' AND COALESCE(SPA_Poliza, 0) <> 0",
         true, true},
        {"salidas que liberan", [] { return ClasePolizaSalidas(1, true); }, [](int) { return ClasePolizaSalidas(2, false); },
         requisicion, ordenPagada, true, false},
        {"salidas que no liberan", [] { return ClasePolizaSalidas(1, false); }, [](int) { return ClasePolizaSalidas(0, true); },
         requisicion, ordenPagada, false, true},
    };
    int dia = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++dia;
        const int folio = 911 + 20 * dia;  // a, a + 1 of the claiming run; a + 2 of the finding one
        const QDateTime desde = kDiaEntradas.addDays(dia - 1).startOfDay();
        const QVariantList delDia{desde, desde.addDays(1)};
        const auto ultimaPoliza = [&] {
            return ValorContable(QStringLiteral("SELECT MAX(PNPOL) FROM [Polizas Diario] WHERE PFEC >= ? AND PFEC < ?"), delDia)
                .toInt();
        };
        // "booked marks|those with the entry"
        const auto marcas = [&](int f, int numero) {
            const RecordsetRef rs = con->Ejecuta(QString::fromLatin1(c.marcas), {numero, f});
            EXPECT_TRUE(rs && !rs->EOF_());
            if (!rs || rs->EOF_()) return QString();
            return QStringLiteral("%1|%2").arg(NuloALargo(rs->Campo(0))).arg(NuloALargo(rs->Campo(1)));
        };
        c.documento(folio, dia, true);
        c.documento(folio + 1, dia, true);
        // The claiming run dies once its entry is in accounting.
        gEntreConfirmacionesPoliza = [] { return false; };
        CorreClase(*c.a(), dia, dia);
        gEntreConfirmacionesPoliza = nullptr;
        const QString pendientes = QStringLiteral("SELECT COUNT(*) FROM CON_PolizaReclamo WHERE PRC_Dia = ? AND PRC_Estatus = 'P'");
        ASSERT_EQ(Valor(pendientes, {desde}).toInt(), 1);
        const int numeroA = ultimaPoliza();
        ASSERT_GT(numeroA, 0);

        c.documento(folio + 2, dia, false);
        ResultadoCorridaPolizas r = CorreClase(*c.b(folio + 2), dia, dia);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(r.completadas, 1);
        EXPECT_EQ(Valor(pendientes, {desde}).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CON_PolizaReclamo WHERE PRC_Dia = ? AND PRC_Numero = ?"),
                        {desde, numeroA})
                      .toInt(),
                  1);
        const QString marcado = QStringLiteral("1|1");
        const QString sinMarca = QStringLiteral("0|0");
        for (const int f : {folio, folio + 1})
            EXPECT_EQ(marcas(f, numeroA), c.marcaA ? marcado : sinMarca) << f;
        // A kind that marks nothing ends the day with the claim it completed: its own run is the next.
        // (asked whether to post the day again: the user says so).
        if (!c.b(folio + 2)->QueMarca()) {
            dialogos.respuestas = {Respuesta::Si};
            r = CorreClase(*c.b(folio + 2), dia, dia);
            EXPECT_TRUE(dialogos.respuestas.empty());
        }
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(r.polizas, 1);
        const int numeroB = ultimaPoliza();
        EXPECT_NE(numeroB, numeroA);
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(DISTINCT PNPOL) FROM [Polizas Diario] WHERE PFEC >= ? AND "
                                               "PFEC < ?"),
                                delDia)
                      .toInt(),
                  2);
        EXPECT_EQ(marcas(folio + 2, numeroB), c.marcaB ? marcado : sinMarca);
    }
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(LiquidacionOrdenesPolizas);
