// The reprint of a stored purchase order: what its loader reads (request, supplier, extra data,
// signers, rates and totals, terms and currency, the client's observations) for a quotation
// order and a direct one, what its pages print, read back from the PDF, and the reprint window
// and the released-orders relation printing through the layout chooser, writing nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTimer>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>

#include "core/parametros.h"
#include "core/valores.h"
#include "platform/printing/impresora.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/programa/carpeta.h"
#include "purchasing/base_seguimiento.h"
#include "purchasing/carga_orden_seguimiento.h"
#include "purchasing/forma_pago.h"
#include "purchasing/forms/formas_compras.h"
#include "purchasing/forms/relocompras.h"
#include "purchasing/forms/sreimprime_oc.h"
#include "purchasing/reimpresion_orden.h"
#include "ui/archivo_formato.h"
#include "ui/forms/frm_formato_impresion.h"
#include "ui/interpreta_formato.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

using FinReimpresa = seguimiento::OrdenReimpresa::Fin;

// Folios of the orders and requests this fixture adds to those of the tracking fixture. They must
// differ from the folios that one inserts, such as kOrden.
constexpr int kOrdenTasas = 40;
constexpr int kOrdenDoceLineas = 41;
constexpr int kOrdenSinSolicitudReimpresion = 42;
constexpr int kOrdenDirectaReimpresion = 20;
constexpr int kSolicitudReimpresion = 300;
constexpr int kSolicitudDirectaReimpresion = 301;

// Builds a quotation order and a direct one with their request, supplier, extra data and signer
// file, and offers Carga to load them. The tests go from that loaded order to its pages and then
// to the windows. Guardado and ContenidoFolioORC take snapshots that show whether a reprint wrote
// anything.
class ReimpresionOrden : public PruebaSeguimiento {
protected:
    // Adds rows on top of the tracking fixture's data. Most rows exist to give one loaded field a
    // recognisable value, so changing a text here means changing the expectation that reads it.
    void SetUp() override
    {
        PruebaSeguimiento::SetUp();
        // A skip or a failed assertion ends only the base SetUp and does not stop this one, so it
        // has to be asked before using the database.
        if (IsSkipped() || HasFatalFailure()) return;
        // The parameters are shared by the whole program; starting from defaults keeps values from
        // an earlier test out.
        Parametros() = CParametros{};
        Parametros().PAR_DecimalesRedondeo = 2;
        RegistraProcedimientosCompras();
        Inserta(QStringLiteral("GEN_TipoMoneda"), {{QStringLiteral("TIM_Clave"), 2}, {QStringLiteral("TIM_Descripcion"), QStringLiteral("DOLARES")}});
        Inserta(QStringLiteral("GEN_TipoImpuesto"), {{QStringLiteral("TII_Clave"), 2}, {QStringLiteral("TII_Porcentaje"), 16}});
        // P-002 becomes a product taxed at 16 %, so a line stored without tax has a rate to fall
        // back on.
        Ejecuta(QStringLiteral("UPDATE GEN_Producto SET TII_Clave = 2 WHERE PRD_Codigo = 'P-002'"));
        Inserta(QStringLiteral("INV_TipoOrigenDestino"),
                {{QStringLiteral("TOD_Clave"), 4}, {QStringLiteral("TOD_Descripcion"), QStringLiteral("OFICINAS CENTRALES")}});
        // Department 0 of a directorate holds the directorate's own name, and department 2 the
        // requesting one. The loader shows the first as direccion and the second in personaSol.
        for (const auto& [depa, nombre] : {std::pair{0, "DIRECCION DE OBRAS"}, std::pair{2, "COMPRAS"}})
            Inserta(QStringLiteral("GEN_DirecDepa"), {{QStringLiteral("DYD_ClaveDire"), 1},
                                                      {QStringLiteral("DYD_ClaveDepa"), depa},
                                                      {QStringLiteral("DYD_NombreDD"), QString::fromLatin1(nombre)}});
        SolicitudReimpresion(kSolicitudReimpresion, 57, 3);
        // Ties both orders to request 300, so they read its account, destination and observations.
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET SMSC_Consecutivo = %1 WHERE SMSC_FolioORC IN (%2, %3)")
                    .arg(kSolicitudReimpresion)
                    .arg(kOrden)
                    .arg(kOrdenTasas));
        // The quotation row is found by the key 57, 1, 2 that the order carries; it supplies the
        // currency and the quotation's observations.
        Inserta(QStringLiteral("COM_SolicCOTC"), {{QStringLiteral("SMSC_ConsecCOM"), 57},
                                                  {QStringLiteral("SCOC_Grupo"), 1},
                                                  {QStringLiteral("SCOC_Numero"), 2},
                                                  {QStringLiteral("PRO_Clave"), 1},
                                                  {QStringLiteral("SMSC_Consecutivo"), kSolicitudReimpresion},
                                                  {QStringLiteral("TIM_Clave"), 2},
                                                  {QStringLiteral("SCOC_Observaciones"), QStringLiteral("PRECIOS FIRMES")}});
        Inserta(QStringLiteral("GEN_Programa"), {{QStringLiteral("PRG_Clave"), QStringLiteral("P1")},
                                                 {QStringLiteral("PRG_Descripcion"), QStringLiteral("PROGRAMA UNO")}});
        // Extra data for kOrden alone. NombreProg holds the key P1 and not a name, and no name is
        // stored for who drew the order up, so that one must come from the counter file.
        Inserta(QStringLiteral("COM_OrdenCompra_Datos"), {{QStringLiteral("SMSC_FolioORC"), kOrden},
                                                          {QStringLiteral("NombreProg"), QStringLiteral("P1")},
                                                          {QStringLiteral("Solicito"), QStringLiteral("LIC. ROJAS")},
                                                          {QStringLiteral("NumReq"), QStringLiteral("R-7")},
                                                          {QStringLiteral("FechaCompromiso"), QDate(2026, 9, 30)},
                                                          {QStringLiteral("Laboratorio"), 1},
                                                          {QStringLiteral("ControlPresupuestal"), QStringLiteral("C.P. GUARDADO")}});
        Ejecuta(QStringLiteral("UPDATE GEN_Proveedor SET PRO_Domicilio = 'AV. JUAREZ', PRO_NumExterior = '10', "
                               "PRO_Colonia = 'CENTRO', PRO_Ciudad = 'MONTERREY', PRO_Estado = 'N.L.', "
                               "PRO_Telefono = '8112345678', PRO_RFC = 'PNO010101AAA' WHERE PRO_Clave = 1"));
        // Stored tax 15.99 on 100.00; none on a product taxed at 16 %; a tax on an amount of 0.
        OrdenSeguimiento(kOrdenTasas, 1);
        LineaSeguimiento(kOrdenTasas, 1, "P-001", "1", "100", "15.99");
        LineaSeguimiento(kOrdenTasas, 2, "P-002", "2", "50", "0");
        LineaSeguimiento(kOrdenTasas, 3, "P-001", "1", "0", "5");
        // Another supplier, no request and no extra data.
        OrdenSeguimiento(kOrdenSinSolicitudReimpresion, 1);
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET PRO_Clave = 2 WHERE SMSC_FolioORC = %1").arg(kOrdenSinSolicitudReimpresion));
        LineaSeguimiento(kOrdenSinSolicitudReimpresion, 1, "P-002", "1", "7", "0");
        OrdenSeguimiento(kOrdenDoceLineas, 1);
        // Quantities 1 to 12 at a price of 1 and no tax: the total is 78, and twelve lines are
        // enough to fill several pages.
        for (int i = 1; i <= 12; ++i)
            LineaSeguimiento(kOrdenDoceLineas, i, "P-001", QByteArray::number(i).constData(), "1", "0");

        // A direct order: the request's number with group and number 0.
        SolicitudReimpresion(kSolicitudDirectaReimpresion, 61, 5);
        // The assignment row gives a direct order its currency and motive, since it has no
        // quotation to take them from.
        Inserta(QStringLiteral("COM_CuadroASIG"), {{QStringLiteral("SMSC_Consecutivo"), kSolicitudDirectaReimpresion},
                                                   {QStringLiteral("CUAA_Motivo"), QStringLiteral("PROVEEDOR UNICO")},
                                                   {QStringLiteral("CUAA_TipoMoneda"), 2}});
        OrdenSeguimiento(kOrdenDirectaReimpresion, 1);
        // What makes the order direct is group 0 and number 0. SMSC_ConsecCOM then holds the
        // request's folio, 301, and the purchasing number 61 has to be read from the request.
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET SMSC_Consecutivo = %1, SMSC_ConsecCOM = %1, SCOC_Grupo = 0, "
                               "SCOC_Numero = 0 WHERE SMSC_FolioORC = %2")
                    .arg(kSolicitudDirectaReimpresion)
                    .arg(kOrdenDirectaReimpresion));
        // 3 × 10 plus 4.8 of tax gives the 34.80 that later tests expect.
        LineaSeguimiento(kOrdenDirectaReimpresion, 1, "P-001", "3", "10", "4.8");
        // Of the comma-separated values, the second is used as who drew the order up and the third
        // as the budget control, each where the order stored none.
        EscribeFolioORC("9,ELABORO ARCHIVO,CONTROL ARCHIVO\r\n");
    }
    // Undoes the shared state first and leaves the base fixture for last, because windows may
    // still use its connection.
    void TearDown() override
    {
        // The printer is global; without this the next test would go on writing to a PDF of this
        // one.
        gImpresora.EstableceDestino({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        // A window set to delete itself on close is only queued for deletion. With no event loop
        // running here, the queue has to be emptied by hand, or the window would outlive the
        // connection.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The file lives in the program folder, which other tests use too.
        QFile::remove(ArchivoFolioORC());
        Parametros() = CParametros{};
        PruebaSeguimiento::TearDown();
    }

    // Inserts a request under two numbers: its own folio and the purchasing number that orders and
    // quotations refer to. The cost centre ends in a blank on purpose, to show that the loader
    // trims it.
    void SolicitudReimpresion(int folio, int consecCOM, int tipo)
    {
        Inserta(QStringLiteral("COM_SolicMaterialC"), {{QStringLiteral("SMSC_Consecutivo"), folio},
                                                       {QStringLiteral("SMSC_ConsecCOM"), consecCOM},
                                                       {QStringLiteral("SMSC_FechaSolMA"), QDate(2026, 9, 5)},
                                                       {QStringLiteral("SMSC_Tipo1SolMA"), tipo},
                                                       {QStringLiteral("SMSC_CuentaMayor"), 5101},
                                                       {QStringLiteral("SMSC_CentroCosto"), QStringLiteral("01 02 ")},
                                                       {QStringLiteral("TOD_Clave"), 4},
                                                       {QStringLiteral("SMSC_ParaUsoEn"), QStringLiteral("2")},
                                                       {QStringLiteral("DYD_ClaveDire"), 1},
                                                       {QStringLiteral("DYD_ClaveDepa"), 2},
                                                       {QStringLiteral("SMSC_TitularDepa"), QStringLiteral("ING. PEREZ")},
                                                       {QStringLiteral("SMSC_Observaciones"), QStringLiteral("URGE")}});
    }
    static QString ArchivoFolioORC() { return CarpetaPrograma() + QStringLiteral("FolioORC.FOL"); }
    // Returns nothing because the fatal assertions of GoogleTest need a void function. A failure
    // leaves this helper but not its caller.
    static void EscribeFolioORC(const QByteArray& contenido)
    {
        ASSERT_TRUE(PreparaCarpetaPrograma());
        QFile f(ArchivoFolioORC());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    // What a reprint must leave as it was: the order, its lines and extra data, the audit log.
    QStringList Guardado()
    {
        QStringList filas;
        // The rows are sorted by key, so two snapshots of unchanged tables are equal line by line
        // whatever order the engine would return. For the audit log the number of entries is
        // enough to notice a new one.
        for (const char* sql : {"SELECT * FROM COM_OrdenCOMPRA ORDER BY SMSC_FolioORC",
                                "SELECT * FROM COM_OrdenCOMPRAD ORDER BY SMSC_FolioORC, ORDC_Renglon",
                                "SELECT * FROM COM_OrdenCompra_Datos ORDER BY SMSC_FolioORC", "SELECT COUNT(*) FROM GEN_Bitacora"}) {
            const auto rs = con->Ejecuta(QString::fromLatin1(sql));
            if (!rs) {
                // A failed query is reported and the rest still run, so a short snapshot is never
                // taken silently for a good one.
                ADD_FAILURE() << sql;
                continue;
            }
            for (const QVariantList& fila : rs->Filas()) {
                QStringList f;
                for (const QVariant& v : fila) f << v.toString();
                filas << f.join(QLatin1Char('|'));
            }
        }
        return filas;
    }
    static QByteArray ContenidoFolioORC()
    {
        QFile f(ArchivoFolioORC());
        // A missing file yields a marker text, which keeps it apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
    }
    // The company name matters because one particular client gets extra text in the observations;
    // the default is a name that does not.
    seguimiento::OrdenReimpresa Carga(int folio, const QString& empresa = QStringLiteral("MUNICIPIO DE PRUEBA"))
    {
        orden::ConfiguracionOrden cfg;
        cfg.nombreEmpresa = empresa;
        return seguimiento::CargaOrdenReimpresion(con, nullptr, folio, cfg);
    }
};

// Each value comes from a different row of SetUp, so a wrong join or a field taken from the wrong
// table shows as one failed line.
TEST_P(ReimpresionOrden, LeeLaOrdenGuardadaConSuSolicitudProveedorYDatos)
{
    const auto r = Carga(kOrden);
    ASSERT_EQ(r.fin, FinReimpresa::Cargada) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    const orden::OrdenImpresa& o = r.orden;
    EXPECT_TRUE(o.reimpresion);
    EXPECT_FALSE(o.directa);
    // Purchasing number, group and number of the quotation; the zeros of a direct order would
    // stand in the last two.
    EXPECT_EQ(o.llave, (LlaveCotizacion{57, 1, 2}));
    EXPECT_EQ(o.folioOrden, kOrden);
    EXPECT_EQ(o.folioSolicitud, kSolicitudReimpresion);
    EXPECT_EQ(o.fechaElab, kFechaOrdenSeguimiento);
    EXPECT_EQ(o.fechaSolicitud, QDate(2026, 9, 5));
    EXPECT_EQ(o.tipo1, 3);
    EXPECT_EQ(o.tipoOrden, 2);
    EXPECT_EQ(o.almacen, 2);  // what the request is for, not the order's delivery
    EXPECT_EQ(o.cuentaMayor, QStringLiteral("5101"));
    // Stored as "01 02 " and trimmed on loading.
    EXPECT_EQ(o.centroCosto, QStringLiteral("01 02"));
    EXPECT_TRUE(o.nombreCentroCosto.isEmpty());  // no accounting link
    EXPECT_EQ(o.usoEn, QStringLiteral("OFICINAS CENTRALES"));
    EXPECT_EQ(o.direccion, QStringLiteral("DIRECCION DE OBRAS"));
    // The department's name and the head named in the request, joined by a slash.
    EXPECT_EQ(o.personaSol, QStringLiteral("COMPRAS / ING. PEREZ"));
    EXPECT_EQ(o.claveDestino, 4);
    EXPECT_EQ(o.descripcionDestino, QStringLiteral("OFICINAS CENTRALES"));
    EXPECT_EQ(o.observacionesSolicitud, QStringLiteral("URGE"));
    EXPECT_EQ(o.observacionesCotizacion, QStringLiteral("PRECIOS FIRMES"));
    EXPECT_EQ(o.claveMoneda, 2);
    EXPECT_EQ(o.nombreMoneda, QStringLiteral("DOLARES"));
    EXPECT_EQ(o.proveedor.nombre, QStringLiteral("Papelera del Norte"));
    // The address is joined from several columns; simplified() reduces the blanks between them, so
    // the test does not fix how many there are.
    EXPECT_EQ(o.proveedor.domicilio.simplified(), QStringLiteral("AV. JUAREZ 10 CENTRO"));
    EXPECT_EQ(o.proveedor.ciudad.simplified(), QStringLiteral("MONTERREY N.L."));
    EXPECT_EQ(o.proveedor.rfc, QStringLiteral("PNO010101AAA"));
    EXPECT_EQ(o.datos.claveProg, QStringLiteral("P1"));
    // The key stored in the extra data is looked up in the programmes table to get this name.
    EXPECT_EQ(o.datos.nombreProg, QStringLiteral("PROGRAMA UNO"));
    EXPECT_EQ(o.datos.autoriza, QStringLiteral("LIC. ROJAS"));
    EXPECT_EQ(o.datos.numReq, QStringLiteral("R-7"));
    EXPECT_EQ(o.datos.fechaCompromiso, QDate(2026, 9, 30));
    EXPECT_TRUE(o.datos.laboratorio);
    EXPECT_FALSE(o.datos.chequeUrgente);
    // The signer the order stored; the counter file's where it stored none.
    EXPECT_EQ(o.datos.formulo, QStringLiteral("ELABORO ARCHIVO"));
    // The stored value wins over the CONTROL ARCHIVO of the counter file.
    EXPECT_EQ(o.datos.controlPresupuestal, QStringLiteral("C.P. GUARDADO"));
    ASSERT_EQ(o.renglones.size(), 2u);
    EXPECT_EQ(o.total, TextoAMoneda(QStringLiteral("35.96")));
}

// First checks the rate on its own, then the lines of a stored order whose taxes are recalculated
// from that rate.
TEST_P(ReimpresionOrden, LaTasaEsElImpuestoEntreElImporteEnCentesimos)
{
    // The rate is tax / amount × 100 rounded to a whole number: 15.99 / 100 gives 16 and 10 / 3
    // gives 333. Halves go up, as 8.5 gives 9 and 0.005 / 1 gives 1. The sign is kept, so 1 / -3
    // gives -33, and an amount of 0 gives 0 instead of a division by zero.
    const struct {
        const char *impuesto, *importe;
        double tasa;
    } casos[] = {{"15.99", "100", 16},   {"16", "100", 16},      {"1.6016", "10.01", 16}, {"8.25", "100", 8},
                 {"8.5", "100", 9},      {"0.005", "1", 1},      {"5", "0", 0},           {"-15.99", "100", -16},
                 {"10", "3", 333},       {"1", "-3", -33}};
    for (const auto& c : casos)
        EXPECT_EQ(seguimiento::TasaReimpresion(TextoAMoneda(QString::fromLatin1(c.impuesto)),
                                               TextoAMoneda(QString::fromLatin1(c.importe))),
                  c.tasa)
            << c.impuesto << " / " << c.importe;

    const auto r = Carga(kOrdenTasas);
    ASSERT_EQ(r.fin, FinReimpresa::Cargada);
    const auto& l = r.orden.renglones;
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].tasa, 16.0);
    EXPECT_EQ(l[1].tasa, 16.0);  // the product's rate: no tax was stored
    EXPECT_EQ(l[2].tasa, 0.0);   // a tax stored on an amount of 0
    // The tax printed is 16 % of 100 and not the stored 15.99, so the figures agree with the whole
    // rate shown beside them.
    EXPECT_EQ(l[0].impuesto, TextoAMoneda(QStringLiteral("16")));
    EXPECT_EQ(l[1].impuesto, TextoAMoneda(QStringLiteral("16")));
    // The 5 stored on an amount of 0 is dropped, because its rate is 0.
    EXPECT_EQ(l[2].impuesto, Moneda());
    // Built from the recalculated lines: 100 + 100 + 0 = 200 of amounts and 16 + 16 + 0 = 32 of
    // tax.
    EXPECT_EQ(r.orden.subtotal, TextoAMoneda(QStringLiteral("200")));
    EXPECT_EQ(r.orden.impuesto, TextoAMoneda(QStringLiteral("32")));
    EXPECT_EQ(r.orden.total, TextoAMoneda(QStringLiteral("232")));
}

// For one client the observations start with the request's folio, and a direct order adds the
// motive of its assignment. For other companies the request's text stays alone.
TEST_P(ReimpresionOrden, ObservacionesDelClienteConYSinAsignacion)
{
    // The text is matched against the configured company name, so it has to stay as written.
    const QString cliente = QStringLiteral("UNIVERSIDAD TECNOLOGICA DE Calvessa");
    const struct {
        int folio;
        QString empresa;
        QString observaciones;
    } casos[] = {
        {kOrden, QStringLiteral("MUNICIPIO DE PRUEBA"), QStringLiteral("URGE")},
        {kOrden, cliente, QStringLiteral("300 // URGE")},
        {kOrdenDirectaReimpresion, QStringLiteral("MUNICIPIO DE PRUEBA"), QStringLiteral("URGE")},
        {kOrdenDirectaReimpresion, cliente, QStringLiteral("301 // URGE // MOTIVO ASIGNACIÓN: PROVEEDOR UNICO")},
    };
    for (const auto& c : casos) {
        const auto r = Carga(c.folio, c.empresa);
        ASSERT_EQ(r.fin, FinReimpresa::Cargada);
        EXPECT_EQ(r.orden.observacionesSolicitud, c.observaciones) << c.folio << " " << c.empresa.toStdString();
    }
    // An assigned request without its assignment row: the motive is empty.
    Ejecuta(QStringLiteral("DELETE FROM COM_CuadroASIG"));
    // The label stays even when there is no motive to put after it.
    EXPECT_EQ(Carga(kOrdenDirectaReimpresion, cliente).orden.observacionesSolicitud,
              QStringLiteral("301 // URGE // MOTIVO ASIGNACIÓN: "));
}

// Covers the orders that lack something: a quotation, a request, the extra data, or the right to
// be printed at all.
TEST_P(ReimpresionOrden, OrdenDirectaSinDatosCanceladaEInexistente)
{
    const auto d = Carga(kOrdenDirectaReimpresion);
    ASSERT_EQ(d.fin, FinReimpresa::Cargada);
    EXPECT_TRUE(d.orden.directa);
    // The order row itself holds 301 in that column; 61 shows that the number was replaced by the
    // request's.
    EXPECT_EQ(d.orden.consecutivoCompras, 61);  // the request's purchasing number
    EXPECT_EQ(d.orden.tipo1, 5);
    // There is no quotation row for this order, so the currency can only come from the assignment.
    EXPECT_EQ(d.orden.claveMoneda, 2);  // the assignment's currency
    EXPECT_EQ(d.orden.claveDestino, 4);
    EXPECT_EQ(d.orden.total, TextoAMoneda(QStringLiteral("34.80")));

    // No request, no extra data: nothing of them is read.
    const auto s = Carga(kOrdenSinAlmacen);
    // A missing request is no failure: the order loads and the fields that depend on it stay empty
    // or 0.
    ASSERT_EQ(s.fin, FinReimpresa::Cargada);
    EXPECT_EQ(s.orden.tipo1, 0);
    EXPECT_EQ(s.orden.almacen, 0);
    EXPECT_TRUE(s.orden.cuentaMayor.isEmpty());
    EXPECT_TRUE(s.orden.usoEn.isEmpty());
    EXPECT_TRUE(s.orden.personaSol.isEmpty());
    EXPECT_TRUE(s.orden.observacionesSolicitud.isEmpty());
    EXPECT_EQ(s.orden.claveDestino, 4);  // the request of its purchasing number
    EXPECT_TRUE(s.orden.datos.nombreProg.isEmpty());
    EXPECT_FALSE(s.orden.datos.laboratorio);
    // With no extra data stored, the budget control falls back to the counter file.
    EXPECT_EQ(s.orden.datos.controlPresupuestal, QStringLiteral("CONTROL ARCHIVO"));

    // Cancelled and missing are separate outcomes, so a window can tell the user which one it is.
    EXPECT_EQ(Carga(kOrdenCancelada).fin, FinReimpresa::Cancelada);
    EXPECT_EQ(Carga(999).fin, FinReimpresa::NoExiste);
    // The loader reports through its result and shows nothing itself; telling the user is left to
    // whoever calls it.
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(ReimpresionOrden, UnaOrdenCuyasCifrasPasanElTipoNoSeReimprime)
{
    // Eleven lines of 90,000,000,000,000 pass the money type: the reprint printed the order with
    // figures that are no amount; now it is refused and nothing is printed.
    OrdenSeguimiento(77, 1);
    // Each line fits on its own, but 11 × 90,000,000,000,000 is 990,000,000,000,000.
    for (int r = 1; r <= 11; ++r) LineaSeguimiento(77, r, "P-001", "1", "90000000000000", "0");
    EXPECT_EQ(Carga(77).fin, FinReimpresa::Excedida);
}

// What pdftotext reads of a PDF, laid out.
QString TextoPdfReimpresion(const QString& pdf)
{
    QProcess p;
    // The last argument, "-", sends the text to standard output. The -layout option keeps columns
    // and lines where they stand on the page, which the checks on a page's first line need.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The tool has to be installed where the tests run; if it does not start or takes over 30
    // seconds, the expectation fails and the text comes back empty or incomplete.
    EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext did not run";
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of a reprint through `layout` (printer line and end added), as pdftotext reads the
// PDF: one list of lines a page.
std::vector<QStringList> PaginasReimpresas(const QByteArray& layout, orden::OrdenImpresa o)
{
    // A layout needs its printer line at the top and its end mark at the bottom; callers pass only
    // what lies between.
    const ui::FormatoLeido f = ui::LeeFormatoDeTexto("LASER\r\n" + layout + "/*\r\n", ui::clases_formato::OrdenCompra());
    EXPECT_TRUE(f.motivo.isEmpty()) << f.motivo.toStdString();
    // The folder and the PDF in it vanish when the function returns, so the text is read before
    // then.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("reimpresion.pdf"));
    impresion::Impresora imp;
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    // The order was received by value and can be moved into the document; the caller's own copy
    // remains for another print.
    orden::DocumentoOrden doc(std::move(o));
    EXPECT_EQ(ui::ImprimeConFormato(f, QStringLiteral("Prueba"), doc, QStringLiteral("OC"), imp),
              ui::ResultadoFormato::Impreso);
    // pdftotext closes a page with a form feed, so splitting leaves an empty piece after the last
    // one. Unless it is removed, one page would count as two.
    QStringList hojas = TextoPdfReimpresion(pdf).split(QLatin1Char('\f'));
    if (!hojas.isEmpty() && hojas.last().trimmed().isEmpty()) hojas.removeLast();
    std::vector<QStringList> paginas;
    for (const QString& h : hojas) paginas.push_back(h.split(QLatin1Char('\n')));
    return paginas;
}

// The value of each entry printed on a line of its own and closed by "|" at column 60.
QStringList CamposReimpresos(const QStringList& entradas, const orden::OrdenImpresa& o)
{
    QByteArray layout;
    // The bar is printed after each entry, even an empty one. An empty field thus still yields a
    // line and the results keep the positions of entradas.
    for (const QString& e : entradas) layout += e.toLatin1() + "\r\n99, 60, ,\"|\"\r\n@\r\n";
    layout += "77, 20, ,\"\"\r\n88,   , ,\"\"\r\n";
    const auto paginas = PaginasReimpresas(layout, o);
    QStringList campos;
    // The entries are meant to fit one page. With another number of pages the test is marked as
    // failed and the empty list returned, instead of values from the first page alone.
    if (paginas.size() != 1) {
        ADD_FAILURE() << paginas.size() << " hojas";
        return campos;
    }
    // Lines without a bar belong to no entry and are skipped; what stands left of the bar is the
    // value.
    for (const QString& l : paginas[0])
        if (l.contains(QLatin1Char('|'))) campos << l.left(l.indexOf(QLatin1Char('|'))).simplified();
    return campos;
}

// A heading line, a detail line with product code and quantity, and a foot with amounts and the
// total in words. %N is replaced by the number of detail lines a page takes.
const QByteArray kFormatoHojasReimpresion = "01,  1, ,\"X8\"\r\n14, 20, ,\"#####\"\r\n@\r\n"
                                            "77, %N, ,\"\"\r\n17,  1, ,\"X6\"\r\n19, 12, ,\"####\"\r\n88,   , ,\"\"\r\n"
                                            "11,  1, ,\"###,###.##\"\r\n13, 30, ,\"###,###.##\"\r\n@\r\n"
                                            "36,  1, ,\"X70\"\r\n@\r\n";

// The number of pages must follow from the order's lines alone, with the totals on the last one.
TEST_P(ReimpresionOrden, LasHojasSonLasLineasDeLaOrdenConSusTotalesAlFinal)
{
    // Works on a copy, so the template can be used again. The number is padded to two characters,
    // as %N is, which keeps the entry's width: 5 becomes " 5".
    const auto formato = [](int porHoja) {
        return QByteArray(kFormatoHojasReimpresion).replace("%N", QByteArray::number(porHoja).rightJustified(2, ' '));
    };
    // 3 lines at 15 a page: one page, whatever rows the window's grid shows.
    const auto tres = Carga(kOrdenTasas);
    ASSERT_EQ(tres.fin, FinReimpresa::Cargada);
    const auto una = PaginasReimpresas(formato(15), tres.orden);
    ASSERT_EQ(una.size(), 1u);
    const QString hoja = una[0].join(QLatin1Char('\n'));
    EXPECT_EQ(hoja.count(QStringLiteral("P-00")), 3) << hoja.toStdString();
    EXPECT_TRUE(hoja.contains(QStringLiteral("232.00"))) << hoja.toStdString();
    // The amount in words ends in the name of the quotation's currency.
    EXPECT_TRUE(hoja.contains(QStringLiteral("DOSCIENTOS TREINTA Y DOS DOLARES"))) << hoja.toStdString();
    EXPECT_FALSE(hoja.contains(QStringLiteral("Continua...")));

    // 12 at 5: three pages; the first two go on, the last has the totals.
    const auto doce = Carga(kOrdenDoceLineas);
    ASSERT_EQ(doce.fin, FinReimpresa::Cargada);
    const auto tresHojas = PaginasReimpresas(formato(5), doce.orden);
    // A fatal check, because the loop below reads three pages by index.
    ASSERT_EQ(tresHojas.size(), 3u);
    for (size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const QString h = tresHojas[p].join(QLatin1Char('\n'));
        // Twelve lines at five a page are spread as 5, 5 and 2.
        EXPECT_EQ(h.count(QStringLiteral("P-001")), p < 2 ? 5 : 2) << h.toStdString();
        EXPECT_EQ(h.count(QStringLiteral("Continua...")), p < 2 ? 2 : 0) << h.toStdString();
        // 78.00 is 1 + 2 + … + 12 at a price of 1, and it may stand on the last page only.
        EXPECT_EQ(h.contains(QStringLiteral("78.00")), p == 2) << h.toStdString();
        // The heading is repeated on each page: purchasing number 57, then order 41.
        EXPECT_TRUE(tresHojas[p][0].simplified().startsWith(QStringLiteral("57 41"))) << h.toStdString();
    }

    // A direct order prints the purchasing number of its request in 01.
    const auto directa = Carga(kOrdenDirectaReimpresion);
    ASSERT_EQ(directa.fin, FinReimpresa::Cargada);
    const auto d = PaginasReimpresas(formato(15), directa.orden);
    ASSERT_EQ(d.size(), 1u);
    // 61 is the request's purchasing number and 20 the order's folio; printing the stored column
    // would give 301.
    EXPECT_EQ(d[0][0].simplified(), QStringLiteral("61 20"));
}

// Prints single layout entries for a quotation order and then for a direct one, and compares the
// text that each entry gives.
TEST_P(ReimpresionOrden, ValoresDeLosCamposFueraDelDetalle)
{
    // A September date is needed for the month entries, printed as "Septiembre" and as "Sep".
    // Expecting 1 makes sure that the order was really changed.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_FechaELAB = ? WHERE SMSC_FolioORC = ?"),
                                 {QDate(2026, 9, 5), kOrden}),
              1);
    // The letter changes after 100 and after 200 characters, so a cut at any other place would mix
    // letters within a field.
    const QString observaciones = QString(100, QLatin1Char('A')) + QString(100, QLatin1Char('B')) + QString(50, QLatin1Char('C'));
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Observaciones = ? WHERE SMSC_Consecutivo = ?"),
                                 {observaciones, kSolicitudReimpresion}),
              1);
    // The order of this list matters: the checks on the direct order below refer to its positions,
    // such as 3 for entry 45 and 12 for entry 15.
    const QStringList entradas = {"04,  1,4,\"X12\"", "07,  1,4,\"X12\"", "41,  1,9,\"X14\"", "45,  1, ,\"X20\"",
                                  "86,  1, ,\"!\"",   "87,  1, ,\"!\"",   "73,  1, ,\"!\"",   "74,  1, ,\"!\"",
                                  "90,  1, ,\"X30\"", "46,  1, ,\"#####\"", "47,  1, ,\"X30\"", "14,  1, ,\"#####\"",
                                  "15,  1, ,\"X30\"", "16,  1, ,\"X30\""};
    const auto cotizada = Carga(kOrden);
    ASSERT_EQ(cotizada.fin, FinReimpresa::Cargada);
    // Both lists are joined into one text, so a failure shows all the fields side by side.
    EXPECT_EQ(CamposReimpresos(entradas, cotizada.orden).join(QLatin1Char('|')).toStdString(),
              (QStringList{"Septiembre", "Sep", "Septiembre", "5101 RI", "", "", "X", "", "EL MONTO ES EN DOLARES", "4", "OFICINAS CENTRALES", "10", "ELABORO ARCHIVO", "C.P. GUARDADO"})
                  .join(QLatin1Char('|'))
                  .toStdString());
    // 250 characters of observations: a hundred a field, the fourth empty.
    const auto obs = PaginasReimpresas("37,  1, ,\"X100\"\r\n@\r\n63,  1, ,\"X100\"\r\n@\r\n64,  1, ,\"X100\"\r\n@\r\n"
                                       "65,  1, ,\"X100\"\r\n@\r\n99,  1, ,\"FIN\"\r\n@\r\n77, 20, ,\"\"\r\n88,   , ,\"\"\r\n",
                                       cotizada.orden);
    ASSERT_EQ(obs.size(), 1u);
    ASSERT_GE(obs[0].size(), 5);
    // Joined with bars and stripped of blanks, the empty fourth field still shows as two bars in a
    // row before FIN. That proves the remaining 50 characters were not repeated or moved.
    EXPECT_EQ(obs[0].mid(0, 5).join(QLatin1Char('|')).simplified().remove(QLatin1Char(' ')).toStdString(),
              (QStringList{QString(100, QLatin1Char('A')), QString(100, QLatin1Char('B')), QString(50, QLatin1Char('C')),
                           QString(), QStringLiteral("FIN")})
                  .join(QLatin1Char('|'))
                  .toStdString());

    // An assigned urgent request's direct order: the assigned account, urgent; and a request
    // of its purchasing number without a destination prints neither its key nor its name.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET TOD_Clave = NULL"));
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCompra_Datos SET Laboratorio = 0"));
    const auto directa = Carga(kOrdenDirectaReimpresion);
    ASSERT_EQ(directa.fin, FinReimpresa::Cargada);
    const QStringList campos = CamposReimpresos(entradas, directa.orden);
    // Checked first because the positions below are read without further care; a lost line would
    // shift them all.
    ASSERT_EQ(campos.size(), entradas.size());
    // The same account as the quotation order, with a suffix that marks the assigned request.
    EXPECT_EQ(campos[3], QStringLiteral("5101-Asig. RI"));
    EXPECT_EQ(campos[4], QString());
    EXPECT_EQ(campos[5], QStringLiteral("X"));
    EXPECT_EQ(campos[6], QString());
    EXPECT_EQ(campos[7], QStringLiteral("X"));
    EXPECT_EQ(campos[9], QString());
    EXPECT_EQ(campos[10], QString());
    // This order has no extra data, so both this text and the next come from the counter file.
    EXPECT_EQ(campos[12], QStringLiteral("ELABORO ARCHIVO"));
    EXPECT_EQ(campos[13], QStringLiteral("CONTROL ARCHIVO"));
}

// Answers the printer and layout chooser with the shipped layout each time it shows, and has
// the next document written to a fresh PDF.
class EleccionReimpresion {
public:
    // The chooser is modal and holds the caller until it closes, so the test cannot press its
    // buttons in sequence. A timer still fires inside the dialog's own event loop and does it from
    // there.
    EleccionReimpresion()
    {
        temporizador_.setInterval(20);
        QObject::connect(&temporizador_, &QTimer::timeout, [this] {
            // Gives null when no dialog is open or another kind is, and the timer simply tries
            // again 20 ms later.
            auto* c = qobject_cast<ui::FrmFormatoImpresion*>(QApplication::activeModalWidget());
            if (!c) return;
            // Counted before the click that closes the dialog, so the number is right by the time
            // the print returns.
            ++veces;
            c->cmbFormato->setEditText(QStringLiteral("Orden de compra"));
            c->btnACEPTAR->click();
        });
        temporizador_.start();
    }
    // The next document goes to this file.
    QString Siguiente()
    {
        // A new number for each document, so a file found under this name was written after this
        // call and not by an earlier print.
        pdf_ = dir_.filePath(QStringLiteral("reimpresa%1.pdf").arg(++n_));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
        return pdf_;
    }
    // The text of the last PDF, blanks simplified; empty when none was written.
    QString Texto() const
    {
        return QFile::exists(pdf_) ? TextoPdfReimpresion(pdf_).simplified() : QString();
    }
    // How often the chooser was answered. Tests read it to tell that a print did or did not get
    // that far.
    int veces = 0;

private:
    QTimer temporizador_;
    // Deleted with this object along with its PDFs, so they must be read or copied while it
    // exists.
    QTemporaryDir dir_;
    QString pdf_;
    int n_ = 0;
};

// Follows one window through a first order, a second one, a missing counter file and a
// cancellation made elsewhere. The state left by each step is what the next one tests.
TEST_P(ReimpresionOrden, LaVentanaReimprimeCadaOrdenConLoSuyoYNoEscribeNada)
{
    RegistraFormasCompras();
    // Both snapshots are taken before the window exists, so anything it writes on opening would be
    // noticed too.
    const QStringList antes = Guardado();
    const QByteArray folioORC = ContenidoFolioORC();
    EleccionReimpresion eleccion;
    SReimprimeOC v;
    // The window is a local variable; deleting itself on close would free memory that it does not
    // own.
    v.setAttribute(Qt::WA_DeleteOnClose, false);
    v.show();
    EXPECT_FALSE(v.btnIMPRIMIR->isEnabled());  // no order shown yet
    // Clicking a disabled button does nothing, and the count of 0 confirms that the chooser never
    // came up.
    v.btnIMPRIMIR->click();
    EXPECT_EQ(eleccion.veces, 0);

    // The destination has to be set before the reprint, which prints at once.
    const QString pdfPrimera = eleccion.Siguiente();
    v.ReimprimeFolio(kOrden);
    ASSERT_EQ(eleccion.veces, 1) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // Keeps a picture of the window and its PDF for a person to look at, and only if the variable
    // names a folder.
    if (const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS"); !carpeta.isEmpty()) {
        EXPECT_TRUE(v.grab().save(carpeta + QStringLiteral("/SReimprimeOC.png")));
        // QFile::copy does not overwrite, so a PDF kept from an earlier run is removed first.
        QFile::remove(carpeta + QStringLiteral("/ReimpresionOC.pdf"));
        EXPECT_TRUE(QFile::copy(pdfPrimera, carpeta + QStringLiteral("/ReimpresionOC.pdf")));
    }
    const QString primera = eleccion.Texto();
    // Texts that belong to the first order. The list is used twice: all must be in the first
    // printout and none in the second.
    const QStringList suyos = {QStringLiteral("Folio: 10"), QStringLiteral("Solicitud: 300"),
                               QStringLiteral("Papelera del Norte"), QStringLiteral("PNO010101AAA"),
                               QStringLiteral("DIRECCION DE OBRAS"), QStringLiteral("OFICINAS CENTRALES"),
                               QStringLiteral("30/09/2026"),
                               QStringLiteral("C.P. GUARDADO")};
    for (const QString& t : suyos) EXPECT_TRUE(primera.contains(t)) << t.toStdString() << "\n" << primera.toStdString();
    EXPECT_TRUE(primera.contains(QStringLiteral("Total: 35.96"))) << primera.toStdString();
    EXPECT_TRUE(v.btnIMPRIMIR->isEnabled());

    // The next order in the same window prints nothing of the first.
    eleccion.Siguiente();
    // Order 42 differs in supplier and has neither request nor extra data, so a value left over
    // from order 10 would have nothing to replace it and would show.
    v.ReimprimeFolio(kOrdenSinSolicitudReimpresion);
    ASSERT_EQ(eleccion.veces, 2);
    const QString segunda = eleccion.Texto();
    EXPECT_TRUE(segunda.contains(QStringLiteral("Folio: 42"))) << segunda.toStdString();
    EXPECT_TRUE(segunda.contains(QStringLiteral("Sin documentos"))) << segunda.toStdString();
    EXPECT_TRUE(segunda.contains(QStringLiteral("CONTROL ARCHIVO"))) << segunda.toStdString();
    for (const QString& t : suyos) EXPECT_FALSE(segunda.contains(t)) << t.toStdString() << "\n" << segunda.toStdString();

    // Nothing asked, nothing written; the counter file read, not rewritten.
    EXPECT_EQ(dialogos.Cuenta(orden::textos::kCambiarDatosOrden), 0);
    // Compared after two printouts, so the orders, their lines, the extra data and the number of
    // audit entries are all as before.
    EXPECT_EQ(Guardado(), antes);
    EXPECT_EQ(ContenidoFolioORC(), folioORC);
    QFile::remove(ArchivoFolioORC());
    eleccion.Siguiente();
    v.btnIMPRIMIR->click();
    EXPECT_FALSE(QFile::exists(ArchivoFolioORC()));  // a missing counter file is not created

    // Cancelled at another workstation while shown: told, cleared, not printed.
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = 'C' WHERE SMSC_FolioORC = %1")
                .arg(kOrdenSinSolicitudReimpresion));
    // The cancellation reaches the database but not the open window. The button must therefore
    // read the order again before printing, or it would print what it still shows.
    const QString pdf = eleccion.Siguiente();
    v.btnIMPRIMIR->click();
    EXPECT_EQ(dialogos.Cuenta(seguimiento::textos::kCancelada), 1);
    // This path was handed out just now, so no file means that nothing was sent to the printer.
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(v.RenglonesMostrados(), 0);
    EXPECT_FALSE(v.btnIMPRIMIR->isEnabled());
}

// The same printout reached from the list of released orders, started by a double click on a row.
TEST_P(ReimpresionOrden, LaRelacionDeLiberadasReimprimeUnaOrdenDirectaConDobleClic)
{
    RegistraFormasCompras();
    // Released today because the window is processed with the dates it opens with.
    const QDateTime liberada(QDate::currentDate(), QTime(11, 0));
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_FechaLib = ?, ORDC_HoraLib = ?, "
                                                "ORDC_Liberada = 1 WHERE SMSC_FolioORC = ?"),
                                 {liberada, liberada, kOrdenDirectaReimpresion}),
              1);
    // Taken after the release is stored, since that change belongs to the preparation and not to
    // the reprint.
    const QStringList antes = Guardado();
    EleccionReimpresion eleccion;
    eleccion.Siguiente();
    RelOCompras relacion;
    relacion.show();
    ASSERT_TRUE(relacion.Procesar());
    // Must come before the signal: the search leaves the order's row as the current one, and that
    // index is what is sent.
    ASSERT_TRUE(relacion.BuscaEnRelacion(2, kOrdenDirectaReimpresion));
    // The signal is emitted directly, which runs the window's handler without having to place a
    // mouse click on the row.
    emit relacion.FG->doubleClicked(relacion.FG->currentIndex());
    ASSERT_EQ(eleccion.veces, 1) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    const QString texto = eleccion.Texto();
    EXPECT_TRUE(texto.contains(QStringLiteral("Folio: 20"))) << texto.toStdString();
    // The list also prints the request's purchasing number for a direct order, not the 301 stored
    // in the order.
    EXPECT_TRUE(texto.contains(QStringLiteral("Cotización: 61 Proveedor"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total: 34.80"))) << texto.toStdString();
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Guardado(), antes);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ReimpresionOrden);
