// Issuing a purchase order from a quotation: what one transaction writes, what it refuses
// (budget, stale quotation, lost request, no lines), the folio taken meanwhile, a failure at any
// write, the reprint, the counter file and the two procedures of the order's payment terms.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "budget/procedimientos_presupuesto.h"
#include "core/folios.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/programa/carpeta.h"
#include "platform/sql/procedimientos.h"
#include "purchasing/base_cuadro.h"
#include "purchasing/datos_orden.h"
#include "purchasing/generacion_orden.h"
#include "purchasing/orden_compra.h"
#include "purchasing/totales_orden.h"
#include "requests/procedimientos_reorden.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace ordg = provexa::compras::orden;

namespace {

// Quotation 57-1-1 of request 10 (three lines of 2 units at 101, 102 and 103, accounts
// 511 21 01 to 03), with payment terms of 30 days' credit, the accounting link on and the request
// asking for the budget check; the accounting side gives each account `gAsignadoOrden`.
Moneda gAsignadoOrden = Moneda::DeDoble(1000);

// Each test starts from one quotation ready to be ordered. Orden() loads it and builds the order,
// Emite() issues it, and the small query helpers compare what the tables hold as plain text. Two
// pieces of state link the steps: `version`, which Orden() stores and Emite() hands back, and the
// global `gAsignadoOrden`, which the accounting callbacks read at the moment they are called.
class GeneracionOrden : public PruebaCuadro {
protected:
    void SetUp() override
    {
        PruebaCuadro::SetUp();
        // The base set-up can skip or fail the test, and a return inside it only leaves that
        // function. Without this line the inserts below would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosPresupuesto();
        RegistraProcedimientosReorden();
        // The globals outlive a test, so the budget a previous test lowered is put back here. 1000
        // per account is ample for lines of 202, 204 and 206.
        gAsignadoOrden = Moneda::DeDoble(1000);
        gSegmentosProducto = {};
        // The same mask goes into cfg.segmentos[1] wherever a test loads a quotation; keep both
        // alike when changing one.
        gSegmentosProducto[1] = QStringLiteral("XXXXXXXXXX");
        Parametros().EMP_EnlaceContable = true;
        Parametros().EMP_PttosValidarSoloCuenta = true;
        Cotizada(1, 1, true, 100);
        // With this mark and the accounting link on, the issued order stores ORDC_SinValidarPpto =
        // 1; with the link off it stores 0.
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_ValidaPresupuesto = 1 WHERE SMSC_Consecutivo = 10"));
        // Key 57-1-1 must match the quotation made above. Form 2 and the 30 days reappear in
        // COM_FormaPagoOC, where the days become a date: 15 December 2026 plus 30 gives 14 January
        // 2027.
        Inserta(QStringLiteral("COM_FormaPagoCotizacion"), {{QStringLiteral("SMSC_ConsecCOM"), 57},
                                                           {QStringLiteral("SCOC_Grupo"), 1},
                                                           {QStringLiteral("SCOC_Numero"), 1},
                                                           {QStringLiteral("PAG_Consecutivo"), 1},
                                                           {QStringLiteral("PAG_FormaPago"), 2},
                                                           {QStringLiteral("PAG_DiasCredito"), 30}});
        // NadaEscrito() takes the absence of this file as proof that no order was issued. TearDown
        // leaves the file in place, so one written by the previous test has to go before the next
        // begins.
        QFile::remove(Contador());
    }
    void TearDown() override
    {
        // These parameters are shared by the whole test program; a test that ran later would
        // otherwise inherit the accounting link and the segment mask.
        Parametros().EMP_EnlaceContable = false;
        Parametros().EMP_PttosValidarSoloCuenta = false;
        gSegmentosProducto = {};
        PruebaCuadro::TearDown();
    }

    static QString Contador() { return CarpetaPrograma() + QStringLiteral("FolioORC.FOL"); }

    // Stands in for the accounting query. Budget and nature are reported as present for whatever
    // account is asked, so the assigned amount alone decides. It is static and cannot see the
    // fixture, which is why the amount lives in a global.
    static std::optional<CifrasContables> Cifras(int, const QString&, const QString&)
    {
        CifrasContables c;
        c.hayPresupuesto = c.hayNaturaleza = true;
        c.asignado = gAsignadoOrden;
        return c;
    }
    static std::optional<Moneda> Asignado(const QString&, const QString&) { return gAsignadoOrden; }

    // The order of the quotation as loaded, with the folio the dialog accepted.
    ordg::OrdenAGenerar Orden(int32_t folio = 5)
    {
        ordg::OrdenCompraCargada c;
        ordg::ConfiguracionOrden cfg;
        cfg.segmentos[1] = QStringLiteral("XXXXXXXXXX");
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns
        // an order. After a failed load the function goes on, and the failure is still reported.
        EXPECT_EQ(ordg::CargaCotizacion(con, nullptr, {57, 1, 1}, cfg, QDate(2026, 12, 15), c), ordg::ResultadoCarga::Cargada);
        // The row version as it was at load time. Emite() passes it on, so a change made to the
        // quotation between the two calls is seen as Modificada.
        version = c.versionCotizacion;
        const ordg::TotalesOrden t = ordg::CalculaTotales(c.renglones, 2);
        ordg::DatosAdicionalesOrden d;
        d.folio = folio;
        d.fecha = QDate(2026, 12, 15);
        d.formulo = QStringLiteral("Ana Ruiz");
        d.controlPresupuestal = QStringLiteral("Luis Peña");
        d.autoriza = QStringLiteral("Ing. Luna");
        d.claveProg = QStringLiteral("02");
        d.fechaCompromiso = QDate(2027, 1, 10);
        d.laboratorio = true;
        // The 2 is the delivery, read back from ORDC_EntregarEN. The seconds of 9:41:27 never show
        // in a comparison, since Uno() formats times to the minute.
        return ordg::OrdenDeCotizacion(c, t.total, 1, 2, d, QDateTime(QDate(2026, 12, 15), QTime(9, 41, 27)));
    }

    // Call Orden() first, since it sets `version`. Emite(Orden()) is also right: the argument is
    // evaluated before the body reads the member. `paginas` may be null; otherwise the print
    // callback adds one per call, so 0 means that nothing was printed.
    ordg::ResultadoGeneracion Emite(const ordg::OrdenAGenerar& o, int* paginas = nullptr)
    {
        ordg::OrigenCotizacion origen({57, 1, 1}, version);
        return ordg::EmiteOrdenCompra(
            ContextoSesion(), *con, origen, o, [paginas](int32_t) { if (paginas) ++*paginas; }, Cifras, Asignado);
    }

    // Reads the first row only and joins its columns with a bar, so one string compares a whole
    // row. A failed query or an empty result gives "-", which differs from a row holding an empty
    // text.
    QString Uno(const QString& sql, const QVariantList& v = {})
    {
        const auto rs = con->Ejecuta(sql, v);
        if (!rs || rs->EOF_()) return QStringLiteral("-");
        QStringList s;
        for (int i = 0; i < int(rs->Columnas().size()); ++i) {
            const QVariant x = rs->Campo(i);
            // Dates are formatted by hand so the text does not depend on how an engine or Qt
            // writes them; a date without time ends in 00:00.
            if (x.typeId() == QMetaType::QDateTime) {
                s << x.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
                continue;
            }
            // Amounts alike on both engines: "440.9600" and 440.96 read "440.96".
            const QString t = NuloATexto(x).trimmed();
            bool numero = false;
            const double d = t.toDouble(&numero);
            // Only text with a decimal point is rewritten: 408.0000 becomes 408 and 440.9600
            // becomes 440.96. Without the test for the point, a code such as "02" would be read as
            // a number and come out as "2".
            s << (numero && t.contains(QLatin1Char('.')) ? QString::number(d, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$"))) : t);
        }
        return s.join(QLatin1Char('|'));
    }
    std::string Errores() const
    {
        QStringList e;
        for (const auto& x : con->Errors()) e << x.descripcion;
        return e.join(QStringLiteral(" | ")).toStdString();
    }
    // The table name is joined to the text because SQL takes no bound parameter in place of a
    // name.
    int Filas(const QString& tabla) { return Uno(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt(); }

    // Nothing of an order anywhere.
    void NadaEscrito()
    {
        for (const char* t : {"COM_OrdenCOMPRA", "COM_OrdenCOMPRAD", "COM_OrdenCompra_Datos", "COM_FormaPagoOC",
                              "COM_VDPresupuestoComprometido", "COM_PresupuestoComprometido", "COM_VDReporteSolicPago"})
            EXPECT_EQ(Filas(QString::fromLatin1(t)), 0) << t;
        EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 15")), QStringLiteral("0"));
        EXPECT_EQ(Uno(QStringLiteral("SELECT SMSC_FolioORC FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 10")),
                  QStringLiteral("0"));
        EXPECT_FALSE(QFile::exists(Contador()));
    }

    // Committed budget, commitment ledger and the stored lines still live agree to the cent.
    void PresupuestoCuadra()
    {
        // COALESCE makes an empty table sum to 0, so the check also holds when no order exists.
        // The sums cover whole tables and therefore any number of orders. All three comparisons
        // need the accounting link on, since with it off COM_VDReporteSolicPago stays empty.
        const QString lineas = Uno(QStringLiteral("SELECT COALESCE(SUM(ORDC_Total), 0) FROM COM_OrdenCOMPRAD"));
        EXPECT_EQ(Uno(QStringLiteral("SELECT COALESCE(SUM(PRE_Importe), 0) FROM COM_VDPresupuestoComprometido")), lineas);
        EXPECT_EQ(Uno(QStringLiteral("SELECT COALESCE(SUM(PRE_Importe), 0) FROM COM_PresupuestoComprometido")), lineas);
        EXPECT_EQ(Uno(QStringLiteral("SELECT COALESCE(SUM(QPC_Comprometido), 0) FROM COM_VDReporteSolicPago")), lineas);
    }

    std::optional<int64_t> version;
};

TEST_P(GeneracionOrden, LaOrdenNuevaEscribeCadaTablaYDespuesImprimeContadorYBitacora)
{
    ordg::OrdenAGenerar o = Orden();
    o.renglones[1].cantidad = Moneda();  // a line not ordered takes no number
    // Orden() computed its total with all three lines, 644.96. It is worked out again after the
    // change so the header and the payment row carry 440.96.
    const ordg::TotalesOrden t = ordg::CalculaTotales(o.renglones, 2);
    o.total = t.total;
    int paginas = 0;
    const auto r = Emite(o, &paginas);
    ASSERT_EQ(r.fin, ordg::FinGeneracion::Generada) << Errores();
    EXPECT_EQ(r.folio, 5);
    EXPECT_FALSE(r.folioCambiado);
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT ORDC_FechaELAB, ORDC_HoraELAB, DYD_ClaveDire, SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, "
                                 "SMSC_Consecutivo, PRO_Clave, ORDC_TipoORDEN, ORDC_EntregarEN, TIM_Clave, ORDC_SinValidarPpto "
                                 "FROM COM_OrdenCOMPRA")),
              QStringLiteral("2026-12-15 00:00|2026-12-15 09:41|3|57|1|1|10|1|1|2|1|1"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT NombreProg, Solicito, FechaCompromiso, Laboratorio, Formulo, ControlPresupuestal "
                                 "FROM COM_OrdenCompra_Datos WHERE SMSC_FolioORC = 5")),
              QStringLiteral("02|Ing. Luna|2027-01-10 00:00|1|Ana Ruiz|Luis Peña"));
    // 408 is 202 + 206 before tax. The amounts with tax come to 440.96, the other 32.96 being 16%
    // of the 206 line alone.
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*), MAX(ORDC_Renglon), SUM(ORDC_Importe) FROM COM_OrdenCOMPRAD")),
              QStringLiteral("2|2|408"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT PRD_Codigo FROM COM_OrdenCOMPRAD WHERE ORDC_Renglon = 2")), QStringLiteral("P-016"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT SMSC_FolioORC FROM COM_SolicCOTC WHERE SCOC_Numero = 1")), QStringLiteral("5"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT SMSC_FolioORC FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 10")),
              QStringLiteral("5"));
    // The payment row: the order's total, dated 30 days after the order.
    EXPECT_EQ(Uno(QStringLiteral("SELECT PAG_FormaPago, PAG_ImportePago, PAG_FechaEstimada FROM COM_FormaPagoOC")),
              QStringLiteral("2|440.96|2027-01-14 00:00"));
    EXPECT_FALSE(r.sinFormaPago);
    // One row for each line ordered, none for the line left at zero.
    EXPECT_EQ(Filas(QStringLiteral("COM_VDReporteSolicPago")), 2);
    EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(PRE_Importe) FROM COM_VDPresupuestoComprometido")), QStringLiteral("440.96"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT BIT_Accion FROM GEN_Bitacora WHERE BIT_Modulo = 15")), QStringLiteral("1"));
    EXPECT_TRUE(Uno(QStringLiteral("SELECT BIT_Descripcion FROM GEN_Bitacora WHERE BIT_Modulo = 15"))
                    .startsWith(QStringLiteral("OC No. 5")));
    // Reading the signers back shows that the counter file was written with the names of this
    // order.
    const ordg::FirmasOrden f = ordg::LeeFolioORC();
    EXPECT_EQ(f.formulo, QStringLiteral("Ana Ruiz"));
    EXPECT_EQ(f.controlPresupuestal, QStringLiteral("Luis Peña"));
}

TEST_P(GeneracionOrden, SinLaLigaContableNoHayLibroNiValidacion)
{
    // Changed after SetUp turned it on, and before the issue, which is when it counts.
    Parametros().EMP_EnlaceContable = false;
    gAsignadoOrden = Moneda();  // would refuse every line if it were checked
    const auto r = Emite(Orden());
    ASSERT_EQ(r.fin, ordg::FinGeneracion::Generada);
    EXPECT_EQ(Uno(QStringLiteral("SELECT ORDC_SinValidarPpto FROM COM_OrdenCOMPRA")), QStringLiteral("0"));
    EXPECT_EQ(Filas(QStringLiteral("COM_VDReporteSolicPago")), 0);
    // The commitment is recorded even without the link: 202 + 204 + 206 plus 32.96 of tax. What
    // disappears is the budget check and the rows of COM_VDReporteSolicPago.
    EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(PRE_Importe) FROM COM_VDPresupuestoComprometido")), QStringLiteral("644.96"));
}

TEST_P(GeneracionOrden, LoQueSeRehusaNoEscribeNada)
{
    // One way for an issue to be refused. `cambio` is SQL run between load and issue, null when
    // the database stays as loaded; `asignado` is the budget of each account.
    struct Caso {
        const char* nombre;
        const char* cambio;  // made after the load
        bool sinCantidades;
        double asignado;
        ordg::FinGeneracion fin;
    };
    // A budget of 203 covers the first line, 202, but not the second, 204, and one short line
    // refuses the whole order. The two cases "sin version" leave VersionFila alone, so the folio
    // and the status have to be compared as well as the version.
    const Caso casos[] = {
        {"presupuesto corto", nullptr, false, 203, ordg::FinGeneracion::Rechazada},
        {"sin cantidades", nullptr, true, 1000, ordg::FinGeneracion::SinRenglones},
        {"cotizacion editada", "UPDATE COM_SolicCOTC SET VersionFila = VersionFila + 1", false, 1000,
         ordg::FinGeneracion::Modificada},
        {"cotizacion ordenada sin version", "UPDATE COM_SolicCOTC SET SMSC_FolioORC = 99", false, 1000,
         ordg::FinGeneracion::Modificada},
        {"cotizacion cancelada sin version", "UPDATE COM_SolicCOTC SET SCOC_Estatus = 'C'", false, 1000,
         ordg::FinGeneracion::Modificada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ordg::OrdenAGenerar o = Orden();
        // Must come after Orden(): a change made before the load would be part of what was loaded,
        // and the issue would find nothing different.
        if (c.cambio) Ejecuta(QString::fromLatin1(c.cambio));
        if (c.sinCantidades)
            for (auto& l : o.renglones) l.cantidad = Moneda();
        gAsignadoOrden = Moneda::DeDoble(c.asignado);
        int paginas = 0;
        const auto r = Emite(o, &paginas);
        EXPECT_EQ(r.fin, c.fin);
        EXPECT_EQ(paginas, 0);
        NadaEscrito();
        // Puts the quotation back for the next case. VersionFila may stay raised, because the next
        // Orden() loads the new value.
        Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SMSC_FolioORC = 0, SCOC_Estatus = ''"));
        gAsignadoOrden = Moneda::DeDoble(1000);
    }
}

TEST_P(GeneracionOrden, DosOrdenesSobreElMismoPresupuestoSoloUnaPasa)
{
    gAsignadoOrden = Moneda::DeDoble(300);  // each account holds one order's line (202, 204, 206)
    // Ten units per line leave room for both orders of 2, so the quantity check does not refuse
    // the second order before the budget does.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialD SET SMSD_Cantidad = 10"));  // the request allows both
    ASSERT_EQ(Emite(Orden(5)).fin, ordg::FinGeneracion::Generada);
    // A second quotation of the same lines, ordered next.
    Cotizada(2, 2, true, 100);
    ordg::OrdenCompraCargada c;
    ordg::ConfiguracionOrden cfg;
    cfg.segmentos[1] = QStringLiteral("XXXXXXXXXX");
    ASSERT_EQ(ordg::CargaCotizacion(con, nullptr, {57, 1, 2}, cfg, QDate(2026, 12, 15), c), ordg::ResultadoCarga::Cargada);
    // The first issue wrote folio 5 on the request. It is cleared so that the budget is what this
    // second order meets.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = 0"));
    const ordg::TotalesOrden t = ordg::CalculaTotales(c.renglones, 2);
    ordg::DatosAdicionalesOrden d;
    d.folio = 6;
    d.fecha = QDate(2026, 12, 15);
    ordg::OrigenCotizacion origen({57, 1, 2}, c.versionCotizacion);
    // Emite() is tied to quotation 57-1-1, so the second quotation goes directly to
    // GeneraOrdenCompra, which takes no print callback.
    const auto r = ordg::GeneraOrdenCompra(ContextoSesion(), *con, origen, ordg::OrdenDeCotizacion(c, t.total, 1, 2, d, QDateTime::currentDateTime()),
                                           Cifras, Asignado);
    EXPECT_EQ(r.fin, ordg::FinGeneracion::Rechazada);
    // The first order left 98, 96 and 61.04 of each 300 (the third line costs 238.96 with tax),
    // too little for any of the three new lines. Each refused line is reported, not just the
    // first.
    EXPECT_EQ(r.rechazadas.size(), 3u);
    EXPECT_EQ(Filas(QStringLiteral("COM_OrdenCOMPRA")), 1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(PRE_Importe) FROM COM_VDPresupuestoComprometido")), QStringLiteral("644.96"));
}

TEST_P(GeneracionOrden, UnFolioTomadoEntretantoSeReemplazaEnCadaFila)
{
    // Another supplier's order already holds folio 8, the one the dialog accepted for this order.
    Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), 8}, {QStringLiteral("PRO_Clave"), 2}});
    const auto r = Emite(Orden(8));
    ASSERT_EQ(r.fin, ordg::FinGeneracion::Generada);
    EXPECT_TRUE(r.folioCambiado);
    EXPECT_EQ(r.folio, 9);
    // COM_OrdenCOMPRA is left out because it rightly holds both 8 and 9. The highest value is read
    // since other rows, such as quotations not ordered, may hold 0.
    for (const char* t : {"COM_OrdenCOMPRAD", "COM_OrdenCompra_Datos", "COM_FormaPagoOC", "COM_SolicCOTC",
                          "COM_SolicMaterialC"})
        EXPECT_EQ(Uno(QStringLiteral("SELECT MAX(SMSC_FolioORC) FROM ") + QString::fromLatin1(t)), QStringLiteral("9")) << t;
    // The lowest value is 9, so no row of the ledger kept the folio first proposed.
    EXPECT_EQ(Uno(QStringLiteral("SELECT MIN(SPA_Folio) FROM COM_VDReporteSolicPago")), QStringLiteral("9"));
    EXPECT_TRUE(Uno(QStringLiteral("SELECT BIT_Descripcion FROM GEN_Bitacora WHERE BIT_Modulo = 15"))
                    .startsWith(QStringLiteral("OC No. 9")));
    QFile f(Contador());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file starts with the folio really used, followed by the signers, separated by commas.
    EXPECT_TRUE(f.readAll().startsWith("9,Ana Ruiz,"));
}

TEST_P(GeneracionOrden, UnaSolicitudQueNoPuedeSumarseSeRehusaNombrandoElProducto)
{
    // Ten more lines of P-001 at the largest quantity the column holds: their sum passes what an
    // amount can hold, so the check cannot answer and the order is refused saying why.
    for (int i = 0; i < 10; ++i)
        Inserta(QStringLiteral("COM_SolicMaterialD"), {{QStringLiteral("SMSC_Consecutivo"), 10},
                                                       {QStringLiteral("SMSD_Renglon"), 100 + i},
                                                       {QStringLiteral("PRD_Codigo"), QStringLiteral("P-001")},
                                                       {QStringLiteral("SMSD_Cantidad"), Moneda::MaximoColumna().Texto()}});
    int paginas = 0;
    const auto r = Emite(Orden(), &paginas);
    // Falla and not CantidadExcedida: the sum could not be worked out, which is different from
    // knowing that it is too large.
    EXPECT_EQ(r.fin, ordg::FinGeneracion::Falla);
    EXPECT_EQ(paginas, 0);
    // Has to stop the test when the list is empty, because first() needs at least one element.
    ASSERT_FALSE(con->Errors().isEmpty());
    const QString mensaje = con->Errors().first().descripcion;
    EXPECT_TRUE(mensaje.contains(QStringLiteral("P-001")) && mensaje.contains(QStringLiteral("solicitud 10")))
        << mensaje.toStdString();
    NadaEscrito();
}

TEST_P(GeneracionOrden, UnaFallaEnCualquierEscrituraNoDejaNadaNiImprime)
{
    // Each table in turn cannot be written.
    for (const char* tabla : {"COM_OrdenCompra_Datos", "COM_OrdenCOMPRAD", "COM_FormaPagoOC", "COM_PresupuestoComprometido",
                              "COM_VDReporteSolicPago"}) {
        SCOPED_TRACE(tabla);
        const QString t = QString::fromLatin1(tabla);
        // Renaming makes the write fail inside the transaction, after other tables may already
        // have been written, which is what the rollback must undo. arg() replaces both %1 with the
        // name.
        Ejecuta(QStringLiteral("ALTER TABLE %1 RENAME TO Fuera_%1").arg(t));
        int paginas = 0;
        const auto r = Emite(Orden(), &paginas);
        // Comes before the checks because NadaEscrito() counts the rows of this very table, and
        // because the next round needs it in place.
        Ejecuta(QStringLiteral("ALTER TABLE Fuera_%1 RENAME TO %1").arg(t));
        EXPECT_EQ(r.fin, ordg::FinGeneracion::Falla);
        EXPECT_EQ(paginas, 0);
        NadaEscrito();
    }
}

TEST_P(GeneracionOrden, LaReimpresionGuardaSoloLoCambiadoYDejaBitacora)
{
    ASSERT_EQ(Emite(Orden()).fin, ordg::FinGeneracion::Generada);
    // Removes the entry of the issue, so that the single row read below can only be the reprint's.
    Ejecuta(QStringLiteral("DELETE FROM GEN_Bitacora"));
    int impresas = 0;
    const auto imprime = [&] { ++impresas; };
    std::optional<int64_t> sinVersion;
    // No change of the data: the stored data and delivery stay, action 3 is logged.
    EXPECT_EQ(ordg::ReimprimeOrdenCompra(*con, gUsuarioID, 5, std::nullopt, 2, 2, sinVersion, QStringLiteral("OC No. 5"), imprime),
              ordg::FinReimpresion::Hecha);
    EXPECT_EQ(impresas, 1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT NombreProg, Formulo, ORDC_EntregarEN FROM COM_OrdenCompra_Datos D INNER JOIN "
                                 "COM_OrdenCOMPRA C ON C.SMSC_FolioORC = D.SMSC_FolioORC")),
              QStringLiteral("02|Ana Ruiz|2"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT BIT_Modulo, BIT_Accion, BIT_Descripcion FROM GEN_Bitacora")),
              QStringLiteral("15|3|OC No. 5"));

    // Changed data and delivery are written; the signers of the issue stay.
    ordg::DatosAdicionalesOrden d;
    d.claveProg = QStringLiteral("07");
    // Given on purpose and expected to be ignored: the stored name remains Ana Ruiz.
    d.formulo = QStringLiteral("Otro");
    EXPECT_EQ(ordg::ReimprimeOrdenCompra(*con, gUsuarioID, 5, d, 2, -1, sinVersion, QStringLiteral("OC No. 5"), imprime),
              ordg::FinReimpresion::Hecha);
    EXPECT_EQ(Uno(QStringLiteral("SELECT NombreProg, Formulo, ORDC_EntregarEN FROM COM_OrdenCompra_Datos D INNER JOIN "
                                 "COM_OrdenCOMPRA C ON C.SMSC_FolioORC = D.SMSC_FolioORC")),
              QStringLiteral("07|Ana Ruiz|-1"));

    // Loaded before another workstation changed the delivery or cancelled it: nothing written.
    for (const char* cambio : {"ORDC_EntregarEN = 3", "ORDC_EstatusC = 'C', ORDC_EntregarEN = -1"}) {
        SCOPED_TRACE(cambio);
        // The first change moves the delivery away from the -1 given as loaded. The second keeps
        // -1 and cancels the order, so there the status alone must cause the refusal.
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET %1").arg(QString::fromLatin1(cambio)));
        Ejecuta(QStringLiteral("DELETE FROM GEN_Bitacora"));
        EXPECT_EQ(ordg::ReimprimeOrdenCompra(*con, gUsuarioID, 5, d, -1, 2, sinVersion, QStringLiteral("OC No. 5"), imprime),
                  ordg::FinReimpresion::Modificada);
        EXPECT_EQ(Filas(QStringLiteral("GEN_Bitacora")), 0);
        // Still the two successful reprints above; a refused one does not print.
        EXPECT_EQ(impresas, 2);
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = '', ORDC_EntregarEN = -1"));
    }
}

TEST_P(GeneracionOrden, LaSolicitudNoSePideDosVecesDesdeDosEstaciones)
{
    // Quotations 1 and 2 quote 2 of P-002 each; the request asks 2 of it.
    Cotizada(2, 2, true, 100);
    // A second connection to the same database plays the other workstation.
    const auto otra = base->Abre();
    ASSERT_TRUE(otra);
    ordg::OrdenCompraCargada c2;
    ordg::ConfiguracionOrden cfg;
    cfg.segmentos[1] = QStringLiteral("XXXXXXXXXX");
    ASSERT_EQ(ordg::CargaCotizacion(otra, nullptr, {57, 1, 2}, cfg, QDate(2026, 12, 15), c2), ordg::ResultadoCarga::Cargada);
    // B's check before its dialog passes: nothing is ordered yet.
    ASSERT_EQ(ordg::VerificarCantidadPedida(otra, {57, 1, 2}, c2.renglones), ordg::CantidadPedida::Admitida);

    // While B's dialog is open, A issues quotation 1.
    ASSERT_EQ(Emite(Orden(5)).fin, ordg::FinGeneracion::Generada) << Errores();

    // B accepts: the request has nothing left of P-002, and nothing of B's order is written.
    const ordg::TotalesOrden t = ordg::CalculaTotales(c2.renglones, 2);
    ordg::DatosAdicionalesOrden d;
    d.folio = 6;
    d.fecha = QDate(2026, 12, 15);
    ordg::OrigenCotizacion origen({57, 1, 2}, c2.versionCotizacion);
    const auto r = ordg::GeneraOrdenCompra(ContextoSesion(), *otra, origen,
                                           ordg::OrdenDeCotizacion(c2, t.total, 1, 2, d, QDateTime::currentDateTime()),
                                           Cifras, Asignado);
    // The request asks 2 of P-002 and A's order took 2, so 0 remain for B's 2. The budget is not
    // the obstacle: 1000 per account leaves enough for both orders.
    EXPECT_EQ(r.fin, ordg::FinGeneracion::CantidadExcedida);
    EXPECT_EQ(Filas(QStringLiteral("COM_OrdenCOMPRA")), 1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(ORDC_Cantidad) FROM COM_OrdenCOMPRAD WHERE PRD_Codigo = 'P-002'")),
              QStringLiteral("2"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT SMSC_FolioORC FROM COM_SolicCOTC WHERE SCOC_Numero = 2")), QStringLiteral("0"));
    // The request keeps A's folio; B's refused issue neither clears nor replaces it.
    EXPECT_EQ(Uno(QStringLiteral("SELECT SMSC_FolioORC FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 10")),
              QStringLiteral("5"));
    PresupuestoCuadra();
}

TEST_P(GeneracionOrden, UnaSolicitudConcluidaNoRecibeOrden)
{
    for (const int marca : {9999999, 8888888}) {
        SCOPED_TRACE(marca);
        // In the second round the request still carries the first mark during the load, and the
        // load is expected to succeed all the same. The refusal belongs to the issue.
        ordg::OrdenAGenerar o = Orden();
        // Concluded at another workstation after the quotation was loaded.
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = %1 WHERE SMSC_Consecutivo = 10").arg(marca));
        int paginas = 0;
        EXPECT_EQ(Emite(o, &paginas).fin, ordg::FinGeneracion::SolicitudConcluida);
        EXPECT_EQ(paginas, 0);
        // NadaEscrito() does not serve here, since it expects 0 in this column. The mark itself
        // must survive the refused issue.
        EXPECT_EQ(Uno(QStringLiteral("SELECT SMSC_FolioORC FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 10")),
                  QString::number(marca));
        EXPECT_EQ(Filas(QStringLiteral("COM_OrdenCOMPRA")), 0);
        EXPECT_EQ(Uno(QStringLiteral("SELECT SMSC_FolioORC FROM COM_SolicCOTC WHERE SCOC_Numero = 1")), QStringLiteral("0"));
        PresupuestoCuadra();
    }
}

TEST_P(GeneracionOrden, ElFolioNuncaPasaDelTopeNiQuedaEnCero)
{
    // The dialog refuses what leaves no folio after it.
    EXPECT_FALSE(ordg::RechazoFolioOrden(FolioTecleado(QStringLiteral("2147483647"))).isEmpty());
    EXPECT_FALSE(ordg::RechazoFolioOrden(FolioTecleado(QStringLiteral("99999999999"))).isEmpty());
    EXPECT_FALSE(ordg::RechazoFolioOrden(FolioTecleado(QStringLiteral("0"))).isEmpty());
    EXPECT_TRUE(ordg::RechazoFolioOrden(FolioTecleado(QStringLiteral("2147483646"))).isEmpty());

    // An order already at the top (written before the bound): the next one has no folio and
    // nothing is written; it never becomes folio 0.
    Inserta(QStringLiteral("COM_OrdenCOMPRA"),
            {{QStringLiteral("SMSC_FolioORC"), 2147483647}, {QStringLiteral("PRO_Clave"), 2}});
    // The folio is taken and its successor would overflow, so the issue must end in failure.
    const auto r = Emite(Orden(2147483647));
    EXPECT_EQ(r.fin, ordg::FinGeneracion::Falla);
    EXPECT_EQ(Filas(QStringLiteral("COM_OrdenCOMPRA")), 1);
    EXPECT_EQ(Filas(QStringLiteral("COM_OrdenCOMPRAD")), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC <= 0")), QStringLiteral("0"));
    PresupuestoCuadra();

    // The highest typed folio is taken: the order gets the one folio left.
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET SMSC_FolioORC = 2147483646"));
    const auto s = Emite(Orden(2147483646));
    ASSERT_EQ(s.fin, ordg::FinGeneracion::Generada) << Errores();
    EXPECT_EQ(s.folio, 2147483647);
    PresupuestoCuadra();
}

TEST_P(GeneracionOrden, DosReimpresionesDeLaMismaCargaSoloGuardaLaPrimera)
{
    ASSERT_EQ(Emite(Orden()).fin, ordg::FinGeneracion::Generada);
    // Both workstations load the issued order.
    const auto otra = base->Abre();
    ASSERT_TRUE(otra);
    ordg::ConfiguracionOrden cfg;
    cfg.segmentos[1] = QStringLiteral("XXXXXXXXXX");
    ordg::OrdenCompraCargada a, b;
    // Loading a quotation already ordered also brings the order's data, its delivery and its
    // version, which the reprint needs.
    ASSERT_EQ(ordg::CargaCotizacion(con, nullptr, {57, 1, 1}, cfg, QDate(2026, 12, 15), a), ordg::ResultadoCarga::Cargada);
    ASSERT_EQ(ordg::CargaCotizacion(otra, nullptr, {57, 1, 1}, cfg, QDate(2026, 12, 15), b), ordg::ResultadoCarga::Cargada);
    // Without both versions the refusal below would have nothing to compare, so the test stops
    // here.
    ASSERT_TRUE(a.versionOrden && b.versionOrden);
    int impresas = 0;
    const auto imprime = [&] { ++impresas; };
    // A changes the programme and reprints while B's dialog is open.
    ordg::DatosAdicionalesOrden da = a.datos, db = b.datos;
    da.claveProg = QStringLiteral("07");
    // The version is passed as a variable that the reprint updates after writing; that is why A
    // can use it again at the end.
    EXPECT_EQ(ordg::ReimprimeOrdenCompra(*con, gUsuarioID, 5, da, a.entregarEn, a.entregarEn, a.versionOrden, QStringLiteral("OC No. 5"),
                                         imprime),
              ordg::FinReimpresion::Hecha);
    // B accepts its own change of another field: refused, A's programme stays.
    db.numReq = QStringLiteral("R-9");
    // B's delivery matches the stored one and the order is not cancelled, so only the outdated
    // version can refuse it, even though B changed a different field from A.
    EXPECT_EQ(ordg::ReimprimeOrdenCompra(*otra, gUsuarioID, 5, db, b.entregarEn, b.entregarEn, b.versionOrden, QStringLiteral("OC No. 5"),
                                         imprime),
              ordg::FinReimpresion::Modificada);
    EXPECT_EQ(impresas, 1);
    // A's programme is stored and B's NumReq is not: the refused reprint wrote no part of its
    // data.
    EXPECT_EQ(Uno(QStringLiteral("SELECT NombreProg, COALESCE(NumReq, '') FROM COM_OrdenCompra_Datos WHERE SMSC_FolioORC = 5")),
              QStringLiteral("07|"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 15 AND BIT_Accion = 3")),
              QStringLiteral("1"));
    // A's window keeps the version it wrote: a second reprint from it passes.
    EXPECT_EQ(ordg::ReimprimeOrdenCompra(*con, gUsuarioID, 5, std::nullopt, a.entregarEn, a.entregarEn, a.versionOrden,
                                         QStringLiteral("OC No. 5"), imprime),
              ordg::FinReimpresion::Hecha);
    PresupuestoCuadra();
}

// Needs no database, so it is a plain TEST outside the fixture and cleans up the file by itself.
TEST(FolioORC, UnArchivoCortoNoNombraANadie)
{
    for (const char* contenido : {"", "12", "12,Ana", "12,Ana,Luis\r\n"}) {
        QFile f(CarpetaPrograma() + QStringLiteral("FolioORC.FOL"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        // Closing writes the buffered bytes to disk before LeeFolioORC opens the file.
        f.close();
        const ordg::FirmasOrden r = ordg::LeeFolioORC();
        // Folio and two names take exactly two commas. "12,Ana" has one, so not even Ana is
        // returned: the signers are read both or neither. In the full case the line ending must
        // not stick to Luis.
        const bool completo = QByteArray(contenido).count(',') == 2;
        EXPECT_EQ(r.formulo, completo ? QStringLiteral("Ana") : QString()) << contenido;
        EXPECT_EQ(r.controlPresupuestal, completo ? QStringLiteral("Luis") : QString()) << contenido;
    }
    QFile::remove(CarpetaPrograma() + QStringLiteral("FolioORC.FOL"));
}

TEST_P(GeneracionOrden, ElTextoDeLaFormaDePagoDeLaOrdenEsElGuardado)
{
    ASSERT_EQ(Emite(Orden()).fin, ordg::FinGeneracion::Generada);
    // The text is stored directly in the order, so the procedure's answer can be told apart from
    // one built from the 30 days in the payment row.
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_FormaPago = 'CREDITO 30 DIAS'"));
    const auto rs = sql::EjecutaProcedimiento(*con, QStringLiteral("COM_ObtenerTextoFormaPagoOC"), {5.0});
    // Stops before Campo() is called on a missing or empty result.
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("R1"))), QStringLiteral("CREDITO 30 DIAS"));
    EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("R2"))), QString());
}

// TEST_P only defines the bodies; this instantiation supplies the engines they run on. It must
// name the fixture, and the plain FolioORC test is not affected by it.
PROVEXA_INSTANCIA_MOTORES(GeneracionOrden);

}  // namespace
