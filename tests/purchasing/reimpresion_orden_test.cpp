// The reprint of a stored purchase order: what its loader reads (request, supplier, extra data,
// signers, rates and totals, terms and currency, the client's observations) for a quotation
// order and a direct one.
#include <gtest/gtest.h>

#include <QFile>

#include "core/parametros.h"
#include "core/valores.h"
#include "platform/programa/carpeta.h"
#include "purchasing/base_seguimiento.h"
#include "purchasing/carga_orden_seguimiento.h"
#include "purchasing/forma_pago.h"
#include "purchasing/reimpresion_orden.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

using FinReimpresa = seguimiento::OrdenReimpresa::Fin;

constexpr int kOrdenTasas = 40;
constexpr int kOrdenDirectaReimpresion = 20;
constexpr int kSolicitudReimpresion = 300;
constexpr int kSolicitudDirectaReimpresion = 301;

class ReimpresionOrden : public PruebaSeguimiento {
protected:
    void SetUp() override
    {
        PruebaSeguimiento::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros() = CParametros{};
        Parametros().PAR_DecimalesRedondeo = 2;
        RegistraProcedimientosCompras();
        Inserta(QStringLiteral("GEN_TipoMoneda"), {{QStringLiteral("TIM_Clave"), 2}, {QStringLiteral("TIM_Descripcion"), QStringLiteral("DOLARES")}});
        Inserta(QStringLiteral("GEN_TipoImpuesto"), {{QStringLiteral("TII_Clave"), 2}, {QStringLiteral("TII_Porcentaje"), 16}});
        Ejecuta(QStringLiteral("UPDATE GEN_Producto SET TII_Clave = 2 WHERE PRD_Codigo = 'P-002'"));
        Inserta(QStringLiteral("INV_TipoOrigenDestino"),
                {{QStringLiteral("TOD_Clave"), 4}, {QStringLiteral("TOD_Descripcion"), QStringLiteral("OFICINAS CENTRALES")}});
        for (const auto& [depa, nombre] : {std::pair{0, "DIRECCION DE OBRAS"}, std::pair{2, "COMPRAS"}})
            Inserta(QStringLiteral("GEN_DirecDepa"), {{QStringLiteral("DYD_ClaveDire"), 1},
                                                      {QStringLiteral("DYD_ClaveDepa"), depa},
                                                      {QStringLiteral("DYD_NombreDD"), QString::fromLatin1(nombre)}});
        SolicitudReimpresion(kSolicitudReimpresion, 57, 3);
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET SMSC_Consecutivo = %1 WHERE SMSC_FolioORC IN (%2, %3)")
                    .arg(kSolicitudReimpresion)
                    .arg(kOrden)
                    .arg(kOrdenTasas));
        Inserta(QStringLiteral("COM_SolicCOTC"), {{QStringLiteral("SMSC_ConsecCOM"), 57},
                                                  {QStringLiteral("SCOC_Grupo"), 1},
                                                  {QStringLiteral("SCOC_Numero"), 2},
                                                  {QStringLiteral("PRO_Clave"), 1},
                                                  {QStringLiteral("SMSC_Consecutivo"), kSolicitudReimpresion},
                                                  {QStringLiteral("TIM_Clave"), 2},
                                                  {QStringLiteral("SCOC_Observaciones"), QStringLiteral("PRECIOS FIRMES")}});
        Inserta(QStringLiteral("GEN_Programa"), {{QStringLiteral("PRG_Clave"), QStringLiteral("P1")},
                                                 {QStringLiteral("PRG_Descripcion"), QStringLiteral("PROGRAMA UNO")}});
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

        // A direct order: the request's number with group and number 0.
        SolicitudReimpresion(kSolicitudDirectaReimpresion, 61, 5);
        Inserta(QStringLiteral("COM_CuadroASIG"), {{QStringLiteral("SMSC_Consecutivo"), kSolicitudDirectaReimpresion},
                                                   {QStringLiteral("CUAA_Motivo"), QStringLiteral("PROVEEDOR UNICO")},
                                                   {QStringLiteral("CUAA_TipoMoneda"), 2}});
        OrdenSeguimiento(kOrdenDirectaReimpresion, 1);
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET SMSC_Consecutivo = %1, SMSC_ConsecCOM = %1, SCOC_Grupo = 0, "
                               "SCOC_Numero = 0 WHERE SMSC_FolioORC = %2")
                    .arg(kSolicitudDirectaReimpresion)
                    .arg(kOrdenDirectaReimpresion));
        LineaSeguimiento(kOrdenDirectaReimpresion, 1, "P-001", "3", "10", "4.8");
        EscribeFolioORC("9,ELABORO ARCHIVO,CONTROL ARCHIVO\r\n");
    }
    void TearDown() override
    {
        QFile::remove(ArchivoFolioORC());
        Parametros() = CParametros{};
        PruebaSeguimiento::TearDown();
    }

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
    static void EscribeFolioORC(const QByteArray& contenido)
    {
        ASSERT_TRUE(PreparaCarpetaPrograma());
        QFile f(ArchivoFolioORC());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    seguimiento::OrdenReimpresa Carga(int folio, const QString& empresa = QStringLiteral("MUNICIPIO DE PRUEBA"))
    {
        orden::ConfiguracionOrden cfg;
        cfg.nombreEmpresa = empresa;
        return seguimiento::CargaOrdenReimpresion(con, folio, cfg);
    }
};

TEST_P(ReimpresionOrden, LeeLaOrdenGuardadaConSuSolicitudProveedorYDatos)
{
    const auto r = Carga(kOrden);
    ASSERT_EQ(r.fin, FinReimpresa::Cargada) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    const orden::OrdenImpresa& o = r.orden;
    EXPECT_TRUE(o.reimpresion);
    EXPECT_FALSE(o.directa);
    EXPECT_EQ(o.llave, (LlaveCotizacion{57, 1, 2}));
    EXPECT_EQ(o.folioOrden, kOrden);
    EXPECT_EQ(o.folioSolicitud, kSolicitudReimpresion);
    EXPECT_EQ(o.fechaElab, kFechaOrdenSeguimiento);
    EXPECT_EQ(o.fechaSolicitud, QDate(2026, 9, 5));
    EXPECT_EQ(o.tipo1, 3);
    EXPECT_EQ(o.tipoOrden, 2);
    EXPECT_EQ(o.almacen, 2);  // what the request is for, not the order's delivery
    EXPECT_EQ(o.cuentaMayor, QStringLiteral("5101"));
    EXPECT_EQ(o.centroCosto, QStringLiteral("01 02"));
    EXPECT_TRUE(o.nombreCentroCosto.isEmpty());  // no accounting link
    EXPECT_EQ(o.usoEn, QStringLiteral("OFICINAS CENTRALES"));
    EXPECT_EQ(o.direccion, QStringLiteral("DIRECCION DE OBRAS"));
    EXPECT_EQ(o.personaSol, QStringLiteral("COMPRAS / ING. PEREZ"));
    EXPECT_EQ(o.claveDestino, 4);
    EXPECT_EQ(o.descripcionDestino, QStringLiteral("OFICINAS CENTRALES"));
    EXPECT_EQ(o.observacionesSolicitud, QStringLiteral("URGE"));
    EXPECT_EQ(o.observacionesCotizacion, QStringLiteral("PRECIOS FIRMES"));
    EXPECT_EQ(o.claveMoneda, 2);
    EXPECT_EQ(o.nombreMoneda, QStringLiteral("DOLARES"));
    EXPECT_EQ(o.proveedor.nombre, QStringLiteral("Papelera del Norte"));
    EXPECT_EQ(o.proveedor.domicilio.simplified(), QStringLiteral("AV. JUAREZ 10 CENTRO"));
    EXPECT_EQ(o.proveedor.ciudad.simplified(), QStringLiteral("MONTERREY N.L."));
    EXPECT_EQ(o.proveedor.rfc, QStringLiteral("PNO010101AAA"));
    EXPECT_EQ(o.datos.claveProg, QStringLiteral("P1"));
    EXPECT_EQ(o.datos.nombreProg, QStringLiteral("PROGRAMA UNO"));
    EXPECT_EQ(o.datos.autoriza, QStringLiteral("LIC. ROJAS"));
    EXPECT_EQ(o.datos.numReq, QStringLiteral("R-7"));
    EXPECT_EQ(o.datos.fechaCompromiso, QDate(2026, 9, 30));
    EXPECT_TRUE(o.datos.laboratorio);
    EXPECT_FALSE(o.datos.chequeUrgente);
    // The signer the order stored; the counter file's where it stored none.
    EXPECT_EQ(o.datos.formulo, QStringLiteral("ELABORO ARCHIVO"));
    EXPECT_EQ(o.datos.controlPresupuestal, QStringLiteral("C.P. GUARDADO"));
    ASSERT_EQ(o.renglones.size(), 2u);
    EXPECT_EQ(o.total, TextoAMoneda(QStringLiteral("35.96")));
}

TEST_P(ReimpresionOrden, LaTasaEsElImpuestoEntreElImporteEnCentesimos)
{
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
    EXPECT_EQ(l[0].impuesto, TextoAMoneda(QStringLiteral("16")));
    EXPECT_EQ(l[1].impuesto, TextoAMoneda(QStringLiteral("16")));
    EXPECT_EQ(l[2].impuesto, Moneda());
    EXPECT_EQ(r.orden.subtotal, TextoAMoneda(QStringLiteral("200")));
    EXPECT_EQ(r.orden.impuesto, TextoAMoneda(QStringLiteral("32")));
    EXPECT_EQ(r.orden.total, TextoAMoneda(QStringLiteral("232")));
}

TEST_P(ReimpresionOrden, ObservacionesDelClienteConYSinAsignacion)
{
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
    EXPECT_EQ(Carga(kOrdenDirectaReimpresion, cliente).orden.observacionesSolicitud,
              QStringLiteral("301 // URGE // MOTIVO ASIGNACIÓN: "));
}

TEST_P(ReimpresionOrden, OrdenDirectaSinDatosCanceladaEInexistente)
{
    const auto d = Carga(kOrdenDirectaReimpresion);
    ASSERT_EQ(d.fin, FinReimpresa::Cargada);
    EXPECT_TRUE(d.orden.directa);
    EXPECT_EQ(d.orden.consecutivoCompras, 61);  // the request's purchasing number
    EXPECT_EQ(d.orden.tipo1, 5);
    EXPECT_EQ(d.orden.claveMoneda, 2);  // the assignment's currency
    EXPECT_EQ(d.orden.claveDestino, 4);
    EXPECT_EQ(d.orden.total, TextoAMoneda(QStringLiteral("34.80")));

    // No request, no extra data: nothing of them is read.
    const auto s = Carga(kOrdenSinAlmacen);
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
    EXPECT_EQ(s.orden.datos.controlPresupuestal, QStringLiteral("CONTROL ARCHIVO"));

    EXPECT_EQ(Carga(kOrdenCancelada).fin, FinReimpresa::Cancelada);
    EXPECT_EQ(Carga(999).fin, FinReimpresa::NoExiste);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ReimpresionOrden);
