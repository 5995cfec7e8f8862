// The direct order of a contract or assigned request: what the load makes of the request
// (lines with a price, tax rates, the assignment's terms, whether it may be printed) and what
// the one generation engine writes and refuses with the request as the order's source.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>

#include "budget/procedimientos_presupuesto.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/sql/procedimientos.h"
#include "purchasing/base_cuadro.h"
#include "purchasing/carga_solicitud_orden.h"
#include "purchasing/forms/sordencomprad.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "support/dialogos_guion.h"
#include "purchasing/origen_solicitud_orden.h"
#include "purchasing/totales_orden.h"
#include "requests/procedimientos_reorden.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace ordd = provexa::compras::orden;

namespace {

// Budget that both Cifras and Asignado report. It lives at file level because those callbacks are
// static and have no fixture to read from, so a test changes the assigned amount by writing here
// before it calls Genera.
Moneda gAsignadoDirecta = Moneda::DeDoble(1000);
QVariantList gValidaPresupuestoDirecta;  // what COM_ValidaPresupuesto last received

// Assigned ordinary request 20 of supplier 2 (purchasing number 61), with the lines of
// `lineas`, assigned on 30 days' credit in dollars.
class OrdenDirecta : public PruebaCuadro {
protected:
    // One line as a test states it. An importe of 0 stands for "no amount stored", which leaves
    // the load to work it out: price 50 and quantity 2 come back as 100.
    struct Linea {
        const char* codigo;
        double cantidad, precio, importe, impuesto;
    };

    // Builds the request every test starts from, but without lines: each test calls Lineas itself
    // before it loads. The header must be saved before the update below it, which finds the row by
    // its number 20.
    void SetUp() override
    {
        PruebaCuadro::SetUp();
        // GTEST_SKIP and a fatal failure only leave the base SetUp, not this one, so the state is
        // checked here before anything touches the database.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosPresupuesto();
        RegistraProcedimientosReorden();
        // These variables outlive a test within the same process. Without the reset, the zero
        // budget of one test or the procedure arguments of another would reach the next.
        gAsignadoDirecta = Moneda::DeDoble(1000);
        gValidaPresupuestoDirecta.clear();
        gSegmentosProducto = {};
        // The same single segment that Carga puts in its own configuration; the two have to agree.
        gSegmentosProducto[1] = QStringLiteral("XXXXXXXXXX");
        // Process-wide settings, put back to false in TearDown. Carga copies the first one into
        // the configuration, so a test that changes it must do so before loading.
        Parametros().EMP_EnlaceContable = true;
        Parametros().EMP_PttosValidarSoloCuenta = true;
        Cabecera c;
        c.situacion = 2;
        c.tipo = 4;
        // The purchasing number differs from the request number 20 on purpose of the checks: a
        // place that takes one for the other gives 61 where 20 is expected, or the reverse.
        c.consecCOM = 61;
        c.proveedor = 2;
        GuardaSolicitud(20, c);
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_ValidaPresupuesto = 1, SMSC_CentroCosto = '01 02', "
                               "SMSC_Observaciones = 'Urgente' WHERE SMSC_Consecutivo = 20"));
        Asigna(2, 30, 0, 0);
        // The payment terms the generation turns into payment rows: one payment at 30 days, which
        // for an order dated 2026-12-15 falls on 2027-01-14. This is a separate table from the
        // assignment that gives the label text, so a test can remove either one alone.
        Inserta(QStringLiteral("COM_FormaPagoCuadroAsignacion"), {{QStringLiteral("SMSC_Consecutivo"), 20},
                                                                  {QStringLiteral("PAG_Consecutivo"), 1},
                                                                  {QStringLiteral("PAG_FormaPago"), 2},
                                                                  {QStringLiteral("PAG_DiasCredito"), 30},
                                                                  {QStringLiteral("TIM_Clave"), 2}});
    }
    // Undoes the global settings before the base fixture is torn down, so suites that run later in
    // the process don't inherit the accounting link or the product segments.
    void TearDown() override
    {
        Parametros().EMP_EnlaceContable = false;
        Parametros().EMP_PttosValidarSoloCuenta = false;
        gSegmentosProducto = {};
        PruebaCuadro::TearDown();
    }

    // Replaces the assignment of request 20. The whole table is emptied first, so calling it again
    // in a loop leaves one row and not two competing ones. The supplier and the currency stay at
    // 2; only the terms vary.
    void Asigna(int forma, int dias, double porc, double anticipo)
    {
        Ejecuta(QStringLiteral("DELETE FROM COM_CuadroASIG"));
        Inserta(QStringLiteral("COM_CuadroASIG"), {{QStringLiteral("SMSC_Consecutivo"), 20},
                                                   {QStringLiteral("PRO_Clave"), 2},
                                                   {QStringLiteral("CUAA_FormaPago"), forma},
                                                   {QStringLiteral("CUAA_TipoMoneda"), 2},
                                                   {QStringLiteral("CUAA_DiasCredito"), dias},
                                                   {QStringLiteral("CUAA_PorcAnticipo"), porc},
                                                   {QStringLiteral("CUAA_ImpoAnticipo"), anticipo},
                                                   {QStringLiteral("CUAA_Motivo"), QStringLiteral("Único proveedor")}});
    }

    void Lineas(std::initializer_list<Linea> lineas)
    {
        Ejecuta(QStringLiteral("DELETE FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 20"));
        int n = 0;
        for (const Linea& l : lineas) {
            Renglon r;
            r.renglon = ++n;
            r.producto = QString::fromLatin1(l.codigo);
            r.cantidad = l.cantidad;
            r.precio = l.precio;
            r.importe = l.importe;
            r.impuesto = l.impuesto;
            r.cuenta = QStringLiteral("511 21 0%1").arg(n);
            GuardaLinea(20, r);
        }
        // The item is '21' followed by the line number, giving each line its own: 211, 212 and so
        // on. That lets a query tell which line a written row came from.
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialD SET SMSD_CCostos = '01 02', SMSD_Partida = '21' || "
                               "CAST(SMSD_Renglon AS VARCHAR(2)) WHERE SMSC_Consecutivo = 20"));
    }

    // Loads request 20 the way an order starts, with a fixed date. The result carries the version
    // the request had at this moment, and Genera hands that version back to the engine, so
    // whatever a test changes between the two calls counts as a change made meanwhile.
    ordd::SolicitudOrdenCargada Carga(const QString& empresa = QStringLiteral("MUNICIPIO"))
    {
        ordd::ConfiguracionOrden cfg;
        cfg.nombreEmpresa = empresa;
        cfg.enlaceContable = Parametros().EMP_EnlaceContable;
        cfg.segmentos[1] = QStringLiteral("XXXXXXXXXX");
        ordd::SolicitudOrdenCargada s;
        ContextoSesion ctx;
        // The accounting connection is opened only when the link is on; without the link the load
        // receives the context's connection as it was created.
        if (cfg.enlaceContable) ctx.AbreContable();
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        // After a failed load the test goes on with whatever `s` holds.
        EXPECT_EQ(ordd::CargaSolicitudOrden(con, ctx.contable, 20, cfg, QDate(2026, 12, 15), s), ordd::ResultadoCarga::Cargada);
        return s;
    }

    // Stands in for the accounting figures: any account gets the same answer, with a budget and a
    // nature present, so the assigned amount alone is left to vary.
    static std::optional<CifrasContables> Cifras(int, const QString&, const QString&)
    {
        CifrasContables c;
        c.hayPresupuesto = c.hayNaturaleza = true;
        c.asignado = gAsignadoDirecta;
        return c;
    }
    static std::optional<Moneda> Asignado(const QString&, const QString&) { return gAsignadoDirecta; }

    // Generates the order of the request as loaded by `s`, with folio 5 accepted.
    ordd::ResultadoGeneracion Genera(ordd::SolicitudOrdenCargada& s)
    {
        // The total has to be worked out first because it is passed on to the order being built.
        const ordd::TotalesOrden t = ordd::CalculaTotales(s.orden.renglones, 2);
        ordd::TerminosOrdenDirecta terminos;
        // Read from the database at generation time and not taken from `s`, so a test can delete
        // the payment terms before loading or after it.
        EXPECT_TRUE(ordd::LeeTerminosOrdenDirecta(*con, 20, terminos));
        ordd::DatosAdicionalesOrden d;
        d.folio = 5;
        d.fecha = QDate(2026, 12, 15);
        // Date and time are fixed rather than taken from the clock; the estimated payment date the
        // tests expect depends on it.
        const ordd::OrdenAGenerar o = ordd::OrdenDeSolicitud(s, t.total, s.orden.tipoOrden, 0, d, terminos,
                                                             QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        // The version seen by the load, not the current one: this is what lets the engine notice
        // that the row was changed in between.
        ordd::OrigenSolicitud origen(20, s.version);
        return ordd::GeneraOrdenCompra(ContextoSesion(), *con, origen, o, Cifras, Asignado);
    }

    // Joins the connection's errors into one text, to be shown when a generation ends in an
    // unexpected way.
    std::string Errores() const
    {
        QStringList e;
        for (const auto& x : con->Errors()) e << x.descripcion;
        return e.join(QStringLiteral(" | ")).toStdString();
    }

    // Gives the first row of a query as one text with its columns joined by '|', so a whole row is
    // compared with a single literal. No result or no row gives "-", which can't be mistaken for
    // an empty column. Later rows are ignored.
    QString Uno(const QString& sql)
    {
        const auto rs = con->Ejecuta(sql);
        if (!rs || rs->EOF_()) return QStringLiteral("-");
        QStringList s;
        for (int i = 0; i < int(rs->Columnas().size()); ++i) {
            const QVariant x = rs->Campo(i);
            // The time of day is dropped, so dates are compared by day only.
            if (x.typeId() == QMetaType::QDateTime) {
                s << x.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
                continue;
            }
            const QString t = NuloATexto(x).trimmed();
            bool numero = false;
            const double v = t.toDouble(&numero);
            // Decimals are brought to four places and then lose their trailing zeros, so 282.00
            // and 282.0000 both read "282" and the expected text doesn't depend on the scale
            // returned. Values without a point are left alone, which keeps the leading zeros of
            // codes.
            s << (numero && t.contains(QLatin1Char('.'))
                      ? QString::number(v, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")))
                      : t);
        }
        return s.join(QLatin1Char('|'));
    }
};

TEST_P(OrdenDirecta, LaCargaTomaLasLineasConPrecioYSusTasas)
{
    Lineas({{"P-016", 1, 100.01, 100.01, 16.00},  // the ratio rounded to hundredths first: 16
            {"P-001", 3, 0, 0, 0},                // no price: not loaded
            {"P-016", 2, 50, 0, 0},               // no amount stored: price x quantity, the product's rate
            {"P-002", 1, 0.004, 0, 0}});          // loads, rounds to 0.00
    const ordd::SolicitudOrdenCargada s = Carga();
    const auto& r = s.orden.renglones;
    // Four lines were stored and three are expected: the one at price zero is gone, so r[1] is the
    // third line stored.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].tasa, std::optional<double>(16));
    EXPECT_EQ(r[1].importe, Moneda::DeDoble(100));
    EXPECT_EQ(r[1].tasa, std::optional<double>(16));
    // The load keeps the amount at 0.0040, that is 40 ten-thousandths. The rounding to 0.00 isn't
    // its doing, and the rule on printing depends on the line still being there.
    EXPECT_EQ(r[2].importe, Moneda::DeDiezmilesimos(40));
    // A direct order's key carries the request number 20 with group and number at zero. The
    // purchasing number 61 is kept apart, in consecutivoCompras.
    EXPECT_EQ(s.orden.llave.consecCOM, 20);
    EXPECT_EQ(s.orden.llave.grupo + s.orden.llave.numero, 0);
    EXPECT_EQ(s.orden.proveedor.clave, 2);
    EXPECT_EQ(s.consecutivoCompras, 61);
    EXPECT_EQ(s.orden.tipoOrden, 2);
    EXPECT_EQ(s.textoAsignacion, std::optional<QString>(QStringLiteral("CREDITO 30")));
}

TEST_P(OrdenDirecta, UnaLineaCuyoImportePasaElTipoNoSeDejaFuera)
{
    // Quantity and price fit their columns but their product passes the money type: the line
    // was taken as one without a price and left out of the order, whose total then came out
    // short of it; now it is kept and the order's figures are no amount, so no order is made.
    Lineas({{"P-016", 1, 100, 100, 16}, {"P-001", 10000000000, 10000000000, 0, 0}});
    ordd::SolicitudOrdenCargada s = Carga();
    ASSERT_EQ(s.orden.renglones.size(), 2u);
    EXPECT_EQ(s.orden.renglones[1].codigo, QStringLiteral("P-001"));
    // 10,000,000,000 x 10,000,000,000 is 10^20. The totals report it through `cabe` instead of
    // giving a figure.
    EXPECT_FALSE(ordd::CalculaTotales(s.orden.renglones, 2).cabe);
}

// The same 0.004 line is tried under two company names: it blocks printing for one and not for the
// other. The third case shows that the first company can print once the line has a real price.
TEST_P(OrdenDirecta, UnaLineaDeTotalCeroImpideImprimirSalvoAlCliente)
{
    struct Caso {
        const char* nombre;
        double precio;
        const char* empresa;
        bool imprime;
    };
    const Caso casos[] = {
        {"0.004 municipio", 0.004, "MUNICIPIO", false},
        {"0.004 cliente", 0.004, "TECNOLOGICA DE Calvessa S.A.", true},
        {"con precio", 10, "MUNICIPIO", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Lineas({{"P-016", 1, 25, 25, 4}, {"P-002", 1, c.precio, 0, 0}});
        ordd::SolicitudOrdenCargada s = Carga(QString::fromLatin1(c.empresa));
        ASSERT_EQ(s.orden.renglones.size(), 2u);
        // The result isn't needed here; the lines go through the totals before the print rule
        // looks at them, as they do ahead of a generation.
        ordd::CalculaTotales(s.orden.renglones, 2);
        EXPECT_EQ(ordd::ImpresionPermitidaDirecta(s.orden.renglones, QString::fromLatin1(c.empresa)), c.imprime);
    }
}

// Follows each form of payment to its label. Form 3 has two readings, a percentage or an amount,
// depending on which of the two is filled in. The texts are compared exactly, including the space
// after "CONTADO" and the two before "$500".
TEST_P(OrdenDirecta, LasCondicionesDeLaAsignacion)
{
    struct Caso {
        int forma, dias;
        double porc, anticipo;
        const char* texto;
    };
    const Caso casos[] = {
        {1, 0, 0, 0, "CONTADO "},
        {2, 30, 0, 0, "CREDITO 30"},
        {3, 0, 30, 0, "ANT. 30 %"},
        {3, 0, 12.5, 0, "ANT. 12.5 %"},
        {3, 0, 0, 500, "ANT.  $500"},
    };
    // Stored once, since Asigna only touches the assignment table and the lines survive from case
    // to case.
    Lineas({{"P-016", 1, 10, 10, 0}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        Asigna(c.forma, c.dias, c.porc, c.anticipo);
        EXPECT_EQ(Carga().textoAsignacion, std::optional<QString>(QString::fromLatin1(c.texto)));
    }
    // A contract request has no assignment: the label keeps what it showed.
    Ejecuta(QStringLiteral("DELETE FROM COM_CuadroASIG"));
    // The label's absence is an empty optional and not an empty text, which is how the caller can
    // tell "leave it as it is" from "clear it".
    EXPECT_FALSE(Carga().textoAsignacion.has_value());
}

TEST_P(OrdenDirecta, LaGeneracionEscribeLaOrdenDeLaSolicitud)
{
    // Replaces the budget procedure with one that keeps its arguments and answers 1.
    sql::RegistraProcedimiento(QStringLiteral("COM_ValidaPresupuesto"), [](sql::LlamadaProcedimiento& p) {
        gValidaPresupuestoDirecta = p.args;
        p.Devuelve(std::make_shared<sql::Recordset>(QStringList{QStringLiteral("SMSC_ValidaPresupuesto")},
                                                    std::vector<QVariantList>{{1}}));
        return true;
    });
    Lineas({{"P-016", 2, 100, 200, 32}, {"P-002", 1, 50, 50, 0}});
    ordd::SolicitudOrdenCargada s = Carga();
    const auto r = Genera(s);
    ASSERT_EQ(r.fin, ordd::FinGeneracion::Generada) << Errores();
    EXPECT_EQ(r.folio, 5);
    // The procedure is called with the order's key, so for a direct order it gets the request
    // number and two zeros.
    EXPECT_EQ(gValidaPresupuestoDirecta, (QVariantList{20, 0, 0}));
    struct Caso {
        const char* consulta;
        const char* esperado;
    };
    // The two lines come to 200 + 32 + 50 = 282, and that figure must appear in the single payment
    // and in the sum of committed budget. The request also receives folio 5, which marks it as
    // ordered, and the last query expects one row per line, the lowest item being 211.
    const Caso casos[] = {
        {"SELECT SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, SMSC_Consecutivo, PRO_Clave, TIM_Clave, ORDC_TipoORDEN, "
         "ORDC_SinValidarPpto FROM COM_OrdenCOMPRA",
         "20|0|0|20|2|2|2|1"},
        {"SELECT ORDC_FormaPago FROM COM_OrdenCOMPRA", "FORMA DE PAGO 2 A 30 DIAS (DOLARES)"},
        {"SELECT SMSD_Cuenta, SMSD_CCostos, SMSD_Partida FROM COM_OrdenCOMPRAD WHERE ORDC_Renglon = 2",
         "511 21 02|01 02|212"},
        {"SELECT PAG_Consecutivo, PAG_FormaPago, PAG_ImportePago, PAG_ImporteDcto, PAG_FechaEstimada, SMSC_ConsecCOM, "
         "SCOC_Grupo, PAG_Generada, PAG_PermiteActualizarPago FROM COM_FormaPagoOC",
         "1|2|282|282|2027-01-14|20|0|0|0"},
        {"SELECT SMSC_FolioORC FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 20", "5"},
        {"SELECT SUM(PRE_Importe) FROM COM_VDPresupuestoComprometido", "282"},
        {"SELECT COUNT(*), MIN(QPC_Partida) FROM COM_VDReporteSolicPago", "2|211"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Uno(QString::fromLatin1(c.consulta)), QString::fromLatin1(c.esperado)) << c.consulta;
}

TEST_P(OrdenDirecta, SinLigaContableNoSeComprometeNiHayLibro)
{
    // Has to come before Carga, which copies the setting into the configuration of the load.
    Parametros().EMP_EnlaceContable = false;
    gAsignadoDirecta = Moneda();  // would refuse every line if it were checked
    Lineas({{"P-016", 2, 100, 200, 32}});
    ordd::SolicitudOrdenCargada s = Carga();
    ASSERT_EQ(Genera(s).fin, ordd::FinGeneracion::Generada);
    EXPECT_EQ(Uno(QStringLiteral("SELECT ORDC_SinValidarPpto FROM COM_OrdenCOMPRA")), QStringLiteral("0"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM COM_VDPresupuestoComprometido")), QStringLiteral("0"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")), QStringLiteral("0"));
}

// Checks that a refusal writes nothing, neither order nor payments. The second case changes the
// folio and leaves the version alone, so comparing versions isn't enough to catch it: the engine
// must also see that the request already has an order.
TEST_P(OrdenDirecta, LaSolicitudOrdenadaOCambiadaEntretantoSeRehusa)
{
    struct Caso {
        const char* nombre;
        const char* cambio;
        ordd::FinGeneracion fin;
    };
    const Caso casos[] = {
        {"cambiada", "UPDATE COM_SolicMaterialC SET VersionFila = VersionFila + 1", ordd::FinGeneracion::Modificada},
        {"ordenada sin version", "UPDATE COM_SolicMaterialC SET SMSC_FolioORC = 9", ordd::FinGeneracion::Modificada},
        {"sin lineas", "UPDATE COM_SolicMaterialD SET SMSD_Cantidad = 0", ordd::FinGeneracion::SinRenglones},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Lineas({{"P-016", 2, 100, 200, 32}});
        ordd::SolicitudOrdenCargada s = Carga();
        Ejecuta(QString::fromLatin1(c.cambio));
        // The other cases need the stale copy; this one needs a fresh load, so that the refusal
        // comes from having no lines to order and not from an outdated copy.
        if (c.fin == ordd::FinGeneracion::SinRenglones) s = Carga();
        EXPECT_EQ(Genera(s).fin, c.fin);
        EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCOMPRA")), QStringLiteral("0"));
        EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM COM_FormaPagoOC")), QStringLiteral("0"));
        // Takes the folio off again so the next case starts from a request without an order. The
        // raised version needs no undoing, as the next Carga reads the current one.
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = 0"));
    }
}

TEST_P(OrdenDirecta, SinCondicionesDeAsignacionNoHayListaDePagos)
{
    Ejecuta(QStringLiteral("DELETE FROM COM_FormaPagoCuadroAsignacion"));
    Lineas({{"P-016", 2, 100, 200, 32}});
    ordd::SolicitudOrdenCargada s = Carga();
    const auto r = Genera(s);
    ASSERT_EQ(r.fin, ordd::FinGeneracion::Generada);
    // Having no terms at all isn't reported as a missing form of payment: the order is made,
    // without payment rows.
    EXPECT_FALSE(r.sinFormaPago);
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM COM_FormaPagoOC")), QStringLiteral("0"));
    // The terms text starts empty for each order.
    EXPECT_EQ(Uno(QStringLiteral("SELECT COALESCE(ORDC_FormaPago, '') FROM COM_OrdenCOMPRA")), QString());
}

TEST_P(OrdenDirecta, LaImpresionLeeDestinoYObservacionesPorElConsecutivoDeCompras)
{
    Inserta(QStringLiteral("INV_TipoOrigenDestino"),
            {{QStringLiteral("TOD_Clave"), 8}, {QStringLiteral("TOD_Descripcion"), QStringLiteral("Obra pública")}});
    // Quotation row under purchasing number 61, with a group and number that the printed order is
    // never given. Its remarks are expected in all the cases below, whatever the destination is.
    Inserta(QStringLiteral("COM_SolicCOTC"), {{QStringLiteral("SMSC_ConsecCOM"), 61},
                                              {QStringLiteral("SCOC_Grupo"), 3},
                                              {QStringLiteral("SCOC_Numero"), 1},
                                              {QStringLiteral("PRO_Clave"), 2},
                                              {QStringLiteral("SMSC_Consecutivo"), 20},
                                              {QStringLiteral("SCOC_Observaciones"), QStringLiteral("Precio sostenido")}});
    struct Caso {
        int destino;
        const char* descripcion;
    };
    // A registered destination, a key with no row in the catalogue, and no destination at all. The
    // last two differ: 77 gets a warning text, while 0 is printed blank.
    const Caso casos[] = {{8, "Obra pública"}, {77, "Clave de destino no registrada"}, {0, ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.destino);
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET TOD_Clave = %1 WHERE SMSC_Consecutivo = 20").arg(c.destino));
        // A new object for each case, so that a description left by the previous one can't pass
        // for a result.
        ordd::OrdenImpresa o;
        o.directa = true;
        o.folioSolicitud = 20;
        o.consecutivoCompras = 61;
        ASSERT_TRUE(ordd::LeeDatosOrdenDirectaImpresa(*con, true, o));
        EXPECT_EQ(o.claveDestino, c.destino);
        // Read as UTF-8, unlike the other literals, because of the accent in "Obra pública".
        EXPECT_EQ(o.descripcionDestino, QString::fromUtf8(c.descripcion));
        EXPECT_EQ(o.observacionesCotizacion, QStringLiteral("Precio sostenido"));
        EXPECT_EQ(o.claveMoneda, 2);
    }
}

// The window: a viewer opening asks nothing; the request form's opening asks the reprint
// question of an issued order, and a new request handed to the open window replaces the lines
// and asks for the budget check.
TEST_P(OrdenDirecta, LaVentanaSegunComoSeAbre)
{
    // Answers the window's questions and counts them, so it has to exist before the window is
    // shown.
    DialogosGuionados dialogos;
    sql::RegistraProcedimiento(QStringLiteral("COM_ValidaPresupuesto"), [](sql::LlamadaProcedimiento& p) {
        gValidaPresupuestoDirecta = p.args;
        p.Devuelve(std::make_shared<sql::Recordset>(QStringList{QStringLiteral("SMSC_ValidaPresupuesto")},
                                                    std::vector<QVariantList>{{0}}));
        return true;
    });
    Lineas({{"P-016", 2, 100, 200, 32}, {"P-002", 1, 0.004, 0, 0}});
    // Folio 500 makes request 20 an issued order. Its type is 1, different from the 2 a new order
    // gets, so the option checked on the window tells where the type was taken from.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = 500 WHERE SMSC_Consecutivo = 20"));
    Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), 500},
                                                {QStringLiteral("PRO_Clave"), 2},
                                                {QStringLiteral("ORDC_TipoORDEN"), 1}});
    // A second request, without folio, to be handed later to the same window.
    Cabecera c;
    c.situacion = 2;
    c.tipo = 5;
    c.proveedor = 2;
    GuardaSolicitud(21, c);
    Renglon r;
    r.precio = 7;
    r.cantidad = 3;
    GuardaLinea(21, r);

    auto* f = new compras::SOrdenCOMPRAD;
    f->show();
    // Opening as a viewer: the order is identified by its key and folio, and the window must show
    // it without asking about a reprint or calling the budget procedure.
    compras::AperturaOrden visor;
    visor.gDesdeSolicitudCheque = true;
    visor.llave = {20, 0, 0};
    visor.folio = 500;
    f->Abre(visor, true);
    // (The cost centre's name is looked for in an accounting database the fixture lacks.)
    EXPECT_EQ(dialogos.Cuenta(compras::orden::textos::ReimprimeOrden(500)), 0);
    EXPECT_EQ(f->Label10->Caption(), QStringLiteral("CREDITO 30"));
    EXPECT_EQ(f->FG->rowCount(), 2);
    EXPECT_TRUE(f->Option2[1]->isChecked());  // the order's type
    EXPECT_FALSE(f->txtConsecutivo->isEnabled());
    // Still empty since SetUp, so neither showing the window nor opening the viewer has called the
    // procedure.
    EXPECT_TRUE(gValidaPresupuestoDirecta.isEmpty());

    // The answer is queued first because the question is asked inside AplicaDespuesDeMostrar.
    dialogos.respuestas = {Respuesta::Si};
    ContextoApertura desdeSolicitud;
    desdeSolicitud.gSMSAsignada = true;
    desdeSolicitud.gSMSConsecutivoOC = 20;
    f->AplicaDespuesDeMostrar(desdeSolicitud);
    EXPECT_EQ(dialogos.Cuenta(compras::orden::textos::ReimprimeOrden(500)), 1);
    EXPECT_FALSE(f->btnIMPRIMIR->isEnabled());  // its line of 0.004 totals 0.00
    // An issued order can be looked at but its lines can't be edited.
    EXPECT_FALSE(f->FG->isEnabled());

    // Forgets the earlier question before the window moves on to request 21.
    dialogos.Limpia();
    desdeSolicitud.gSMSConsecutivoOC = 21;
    f->AplicaDespuesDeMostrar(desdeSolicitud);
    EXPECT_EQ(gValidaPresupuestoDirecta, (QVariantList{21, 0, 0}));
    ASSERT_EQ(f->FG->rowCount(), 1);
    EXPECT_EQ(f->FG->item(0, 0)->text(), QStringLiteral("P-016"));
    EXPECT_TRUE(f->Option1[3]->isChecked());
    EXPECT_TRUE(f->Option2[2]->isChecked());  // "Trabajo" for a new order
    // The locks left by the issued order must be lifted when a new request comes in; otherwise the
    // reused window would stay read-only.
    EXPECT_TRUE(f->FG->isEnabled());
    EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
    // Brand and delivery days within their limits only.
    struct Caso {
        int columna;
        const char* texto;
        bool admitido;
        QString mensaje;
    };
    // Column 4 is the brand and column 5 the delivery days. 999 is the last value accepted and
    // 1000 the first refused, and each refusal has its own message.
    const Caso casos[] = {{4, "Acme", true, {}},
                          {4, "Marca larga 11", false, compras::orden::textos::kMarcaLarga},
                          {5, "999", true, {}},
                          {5, "1000", false, compras::orden::textos::kTiempoLargo}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        dialogos.Limpia();
        // Rows count from 1 here, while the list of lines counts from 0: row 1 is renglones[0] in
        // the checks after the loop.
        EXPECT_EQ(f->CambiaCelda(1, k.columna, QString::fromLatin1(k.texto)), k.admitido);
        EXPECT_EQ(dialogos.Cuenta(k.mensaje), k.admitido ? 0 : 1);
    }
    // Each refused text came after an accepted one in the same cell, so these values also show
    // that a refusal leaves the earlier entry in place.
    EXPECT_EQ(f->Solicitud().orden.renglones[0].marca, QStringLiteral("Acme"));
    EXPECT_EQ(f->Solicitud().orden.renglones[0].tiempoEntrega, 999);
    f->txtObservaciones->setText(QStringLiteral("Entregar en obra"));
    EXPECT_EQ(f->Resumen().observaciones, QStringLiteral("Entregar en obra"));
    // Picture of the window for looking at by eye. The result of saving isn't checked, so a system
    // without that folder doesn't fail the test.
    f->grab().save(QStringLiteral("/tmp/SOrdenCOMPRAD.png"));
    f->close();
}

}  // namespace

// TEST_P only defines the tests; they need this instantiation to get the parameter they run with.
PROVEXA_INSTANCIA_MOTORES(OrdenDirecta);
