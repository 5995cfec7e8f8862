// The rules of the order follow-up windows: the totals of each window's variant with the
// one-cent balance, the audit text of a cancellation, the journal types of the accounting
// registry, and on each engine the folio check per window and the release of an order.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/version_documento.h"
#include "purchasing/procedimientos_orden.h"
#include "core/basedatos.h"
#include "purchasing/base_seguimiento.h"
#include "purchasing/ordenes_no_liberadas.h"
#include "purchasing/seguimiento_orden.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;
using seguimiento::VentanaSeguimiento;

namespace {

Moneda MS(const char* texto) { return TextoAMoneda(QString::fromLatin1(texto)); }

seguimiento::RenglonOrden RenglonSeguimiento(const char* codigo, const char* cantidad, const char* precio, double tasa)
{
    seguimiento::RenglonOrden r;
    r.codigo = QString::fromLatin1(codigo);
    r.cantidad = MS(cantidad);
    r.precio = MS(precio);
    r.tasa = tasa;
    return r;
}

TEST(TotalesSeguimiento, CadaVentanaRedondeaYBalanceaComoLeToca)
{
    using V = VentanaSeguimiento;
    const struct {
        V ventana;
        int decimales;
        const char *cantidad, *precio;
        double tasa;
        const char *importe, *impuesto;
        const char* que;
    } casos[] = {
        {V::Liberacion, 2, "1", "10.01", 16, "10.00", "1.59", "a line ending in one cent gives the cent to the tax"},
        {V::Pagada, 2, "1", "20.99", 16, "21.00", "3.37", "a line ending in 99 cents takes one from the tax"},
        {V::Liberacion, 2, "1", "10.01", 0, "10.01", "0", "no rate: no tax and no balance"},
        {V::Liberacion, 2, "1", "10.03", 16, "10.03", "1.60", "tax in cents"},
        {V::Liberacion, 4, "1", "10.03", 16, "10.0348", "1.6048", "four decimals keep the tax's own"},
        {V::Cancelacion, 2, "1", "10.01", 16, "10.01", "1.60", "the cancellation window adds without balance"},
        {V::Liberacion, 2, "2", "5.0025", 50, "10.00", "4.99", "tax taken before the amount is rounded"},
        {V::Reimpresion, 2, "2", "5.0025", 50, "10.00", "5.00", "the reprint rounds the amount first"},
        {V::Cancelacion, 2, "1", "3092041765123.28", 16, "3092041765123.28", "494726682419.72",
         "the plain windows tax as the order does: 494,726,682,419.7248 is .72, not a double's .73"},
        {V::SolicitudPago, 2, "1", "5738781151746.53", 16, "5738781151746.53", "918204984279.44",
         "the payment request's tax is the order's too"},
    };
    for (const auto& c : casos) {
        std::vector<seguimiento::RenglonOrden> r{RenglonSeguimiento("P-001", c.cantidad, c.precio, c.tasa)};
        seguimiento::CalculaTotales(r, c.ventana, c.decimales);
        EXPECT_EQ(r[0].importe, MS(c.importe)) << c.que;
        EXPECT_EQ(r[0].impuesto, MS(c.impuesto)) << c.que;
        EXPECT_EQ(r[0].total, Moneda::Suma(MS(c.importe), MS(c.impuesto))) << c.que;
    }
}

TEST(TotalesSeguimiento, ElTotalDeLaOrdenTambienSeBalanceaMenosEnLaCancelacion)
{
    // Each line is whole, but the order's 1.00 + 0.01 ends in one cent.
    auto lineas = [] { return std::vector{RenglonSeguimiento("P-001", "1", "1.00", 1)}; };
    auto r = lineas();
    const auto t = seguimiento::CalculaTotales(r, VentanaSeguimiento::Pagada, 2);
    EXPECT_EQ(r[0].impuesto, MS("0.01"));
    EXPECT_EQ(t.subtotal, MS("1.00"));
    EXPECT_EQ(t.impuesto, MS("0"));
    EXPECT_EQ(t.total, MS("1.00"));
    auto s = lineas();
    const auto simple = seguimiento::CalculaTotales(s, VentanaSeguimiento::Cancelacion, 2);
    EXPECT_EQ(simple.impuesto, MS("0.01"));
    EXPECT_EQ(simple.total, MS("1.01"));
}

// The plain totals of the cancellation and payment-request windows: a line whose quantity ×
// price does not fit, or lines whose sum does not, make the figures no amount (`cabe` false),
// never a line taken as 0.00 or a total short of a line.
TEST(TotalesSeguimiento, UnImporteOUnaSumaQueNoCabeDejaLaOrdenSinCifras)
{
    const struct {
        const char* caso;
        std::vector<std::pair<const char*, const char*>> lineas;  // quantity, price
        bool cabe;
        const char* total;
    } casos[] = {
        {"fits", {{"2", "10.00"}, {"1", "5.00"}}, true, "28.20"},
        {"a line past the type", {{"1", "10.00"}, {"1000000", "99999999999999"}}, false, "0"},
        {"lines that fit, a sum that does not", std::vector<std::pair<const char*, const char*>>(10, {"1", "99999999999999"}),
         false, "0"},
    };
    for (const auto& c : casos) {
        std::vector<seguimiento::RenglonOrden> r;
        for (const auto& [cantidad, precio] : c.lineas) r.push_back(RenglonSeguimiento("P-001", cantidad, precio, 0));
        r.front().tasa = 16;
        for (const VentanaSeguimiento v : {VentanaSeguimiento::Cancelacion, VentanaSeguimiento::SolicitudPago}) {
            auto lineas = r;
            const auto t = seguimiento::CalculaTotales(lineas, v, 2);
            EXPECT_EQ(t.cabe, c.cabe) << c.caso;
            EXPECT_EQ(t.total, MS(c.total)) << c.caso;
        }
    }
}

// A tax past the money type leaves the order without figures, never a tax of 0.00 and a total
// equal to the amount.
TEST(TotalesSeguimiento, UnImpuestoQueNoCabeDejaLaOrdenSinCifras)
{
    for (const VentanaSeguimiento v : {VentanaSeguimiento::Cancelacion, VentanaSeguimiento::SolicitudPago}) {
        std::vector<seguimiento::RenglonOrden> r{RenglonSeguimiento("P-001", "1", "500000000000000", 250)};
        const auto t = seguimiento::CalculaTotales(r, v, 2);
        EXPECT_FALSE(t.cabe);
        EXPECT_EQ(t.impuesto, Moneda());
        EXPECT_EQ(t.total, Moneda());
    }
}

TEST(DatosBITdeOCSeguimiento, SumaLasLineasConCodigoSinRedondearLasCantidades)
{
    std::vector<seguimiento::RenglonOrden> r;
    const struct {
        const char *codigo, *cantidad, *importe, *impuesto;
    } filas[] = {{"P-001", "2", "100", "16"}, {"P-002", "1.5", "50", "8"}, {"P-003", "10", "200", "32"}, {" ", "7", "9", "1"}};
    for (const auto& f : filas) {
        seguimiento::RenglonOrden x;
        x.codigo = QString::fromLatin1(f.codigo);
        x.cantidad = MS(f.cantidad);
        x.importe = MS(f.importe);
        x.impuesto = MS(f.impuesto);
        r.push_back(x);
    }
    EXPECT_EQ(seguimiento::DatosBITdeOC(r),
              QStringLiteral(" con Productos/Servicios = 3 Cantidad Total OC = 13.5000  Importe Total OC = $ 406.00"));
}

// The audit text of a cancellation never writes a sum smaller than the lines: one past the money
// type is left out of the text.
TEST(DatosBITdeOCSeguimiento, UnaSumaQueNoCabeNoSeEscribe)
{
    std::vector<seguimiento::RenglonOrden> r(10);
    for (auto& x : r) {
        x.codigo = QStringLiteral("P-001");
        x.cantidad = MS("1");
        x.importe = MS("99999999999999");
    }
    EXPECT_EQ(seguimiento::DatosBITdeOC(r),
              QStringLiteral(" con Productos/Servicios = 10 Cantidad Total OC = 10.0000  Importe Total OC = $ "));
}

// The cancellation window's lines as its totals leave them: a line whose quantity × price does
// not fit keeps no amount (0), and the audit text has no order amount rather than the others'.
TEST(DatosBITdeOCSeguimiento, UnaLineaSinImporteNoSeEscribeComoCero)
{
    std::vector<seguimiento::RenglonOrden> r{RenglonSeguimiento("P-001", "1", "10.00", 0),
                                             RenglonSeguimiento("P-002", "1000000", "99999999999999", 0)};
    ASSERT_FALSE(seguimiento::CalculaTotales(r, VentanaSeguimiento::Cancelacion, 2).cabe);
    EXPECT_EQ(seguimiento::DatosBITdeOC(r),
              QStringLiteral(" con Productos/Servicios = 2 Cantidad Total OC = 1,000,001.0000  Importe Total OC = $ "))
        << seguimiento::DatosBITdeOC(r).toStdString();
}

TEST(TiposPolizaSeguimiento, RanurasDeLetraYNombre)
{
    const struct {
        const char* valor;
        int ancho;
        std::vector<std::pair<const char*, const char*>> tipos;
        int anchoNombre = -1;
    } casos[] = {
        {"DDIARIO        EEGRESOS       IINGRESOS      ", 15, {{"D", "DIARIO"}, {"E", "EGRESOS"}, {"I", "INGRESOS"}}},
        // A slot that starts with a blank, a blank slot, a lower-case letter, a name cut at ten.
        {" cCAJA                        xNOMBRE MUY LAR", 15, {{"C", "CAJA"}, {"X", "NOMBRE MUY"}}},
        {"DDIARIO     EEGRESOS    ", 12, {{"D", "DIARIO"}, {"E", "EGRESOS"}}},
        {"", 15, {}},
        // Twelve-character slots whose names run to the slot's eleventh character.
        {"DDIARIO GRALEEGRESOS    ", 12, {{"D", "DIARIO GRA"}, {"E", "EGRESOS"}}, 11},
    };
    for (const auto& c : casos) {
        const auto tipos = seguimiento::TiposPoliza(QString::fromLatin1(c.valor), c.ancho, c.anchoNombre);
        ASSERT_EQ(tipos.size(), c.tipos.size()) << c.valor;
        for (size_t i = 0; i < tipos.size(); ++i) {
            EXPECT_EQ(tipos[i].letra, QLatin1String(c.tipos[i].first)) << c.valor;
            EXPECT_EQ(tipos[i].nombre, QLatin1String(c.tipos[i].second)) << c.valor;
        }
    }
}

TEST(LiberacionSeguimiento, FechaAnteriorALaOrden)
{
    const QDate orden(2026, 3, 10);
    EXPECT_TRUE(seguimiento::LiberacionAnteriorAOrden(QDate(2026, 3, 9), orden));
    EXPECT_FALSE(seguimiento::LiberacionAnteriorAOrden(orden, orden));
    EXPECT_FALSE(seguimiento::LiberacionAnteriorAOrden(QDate(2026, 3, 11), orden));
    EXPECT_FALSE(seguimiento::LiberacionAnteriorAOrden(QDate(1900, 1, 1), orden));
}

using FolioSeguimientoBD = PruebaSeguimiento;

TEST_P(FolioSeguimientoBD, CadaVentanaAceptaORechazaElFolio)
{
    using V = VentanaSeguimiento;
    using F = seguimiento::FolioValidado::Fin;
    const struct {
        int folio;
        V ventana;
        F fin;
        int32_t almacen;
        const char* nombreAlmacen;
        const char* que;
    } casos[] = {
        {0, V::Cancelacion, F::SinFolio, 0, "", "no folio"},
        {0, V::Liberacion, F::SinFolio, 0, "", "no folio in another window"},
        {99, V::Pagada, F::NoExiste, 0, "", "unknown order"},
        {kOrdenSinAlmacen, V::Reimpresion, F::NoExiste, 0, "", "warehouse not in the catalogue"},
        {kOrdenSinLineas, V::Liberacion, F::SinRenglones, 0, "", "no lines"},
        {kOrdenCantidadCero, V::Cancelacion, F::Aceptado, 1, "ALMACEN GENERAL", "lines of quantity 0"},
        {kOrdenCancelada, V::Pagada, F::Aceptado, 1, "ALMACEN GENERAL", "cancelled: told after loading"},
        {kOrdenCargoDirecto, V::Reimpresion, F::Aceptado, -3, "", "direct charge"},
        {kOrden, V::Liberacion, F::Aceptado, 1, "ALMACEN GENERAL", "an order"},
    };
    for (const auto& c : casos) {
        const auto v = seguimiento::ValidaFolioOrden(con, c.folio, c.ventana);
        EXPECT_EQ(v.fin, c.fin) << c.que;
        if (v.fin != F::Aceptado) continue;
        EXPECT_EQ(v.entregarEn, c.almacen) << c.que;
        EXPECT_EQ(v.nombreAlmacen, QLatin1String(c.nombreAlmacen)) << c.que;
        EXPECT_EQ(v.CargoDirecto(), c.almacen < 0) << c.que;
        EXPECT_EQ(v.Cancelada(), c.folio == kOrdenCancelada) << c.que;
    }
    const auto v = seguimiento::ValidaFolioOrden(con, kOrden, VentanaSeguimiento::Liberacion);
    EXPECT_EQ(v.fechaElab, kFechaOrdenSeguimiento);
    EXPECT_EQ(v.tipoOrden, 2);
    EXPECT_EQ(std::tuple(v.consecCOM, v.grupo, v.numero), std::tuple(57, 1, 2));
}

TEST_P(FolioSeguimientoBD, LaMarcaDePagadaSeAgregaYSeDeshaceSoloLaVivaDeEsaPoliza)
{
    provexa::RegistraProcedimientosOrdenCompra();
    const QDate fecha(2026, 3, 20);
    auto define = [&](int accion, const char* clase, const QVariant& importe, int poliza, const char* tipo, const QVariant& dia) {
        return EjecutaSP(con, true, QStringLiteral("COM_DefineOCPagada"),
                         {accion, kOrden, QString::fromLatin1(clase), importe, importe, importe, poliza,
                          QString::fromLatin1(tipo), dia}) != nullptr;
    };
    auto marcas = [&] {
        QStringList r;
        for (auto rs = con->Ejecuta(QStringLiteral("SELECT PAG_Consecutivo, PAG_Estatus, PAG_Total, PAG_Poliza, PAG_Tipo, "
                                                   "PAG_Fecha FROM COM_OrdenCompraPagada ORDER BY PAG_Consecutivo"));
             rs && !rs->EOF_(); rs->MoveNext())
            r << QStringLiteral("%1 %2 %3 %4%5 %6")
                     .arg(NuloALargo(rs->Campo(0)))
                     .arg(NuloATexto(rs->Campo(1)), QString::number(NuloADoble(rs->Campo(2)), 'f', 2))
                     .arg(NuloALargo(rs->Campo(3)))
                     .arg(NuloATexto(rs->Campo(4)), NuloAFecha(rs->Campo(5)).toString(QStringLiteral("dd/MM/yyyy")));
        return r;
    };
    // The screen sends the total as it shows it, with its thousands separator, and the date as
    // typed; the journal-entry screens send numbers and dates.
    ASSERT_TRUE(define(1, "T", QStringLiteral("12,345.60"), 7, "D", QStringLiteral("20/03/2026")));
    ASSERT_TRUE(define(1, "P", QStringLiteral("100.01"), 8, "E", fecha));
    EXPECT_EQ(marcas(), (QStringList{QStringLiteral("1 T 12345.60 7D 20/03/2026"), QStringLiteral("2 P 100.01 8E 20/03/2026")}));
    auto viva = [&] {
        const auto m = seguimiento::LeeMarcaPagada(con, kOrden);
        return m && *m ? (*m)->poliza : 0;
    };
    EXPECT_EQ(viva(), 8);
    // Undoing another journal entry's mark changes nothing; undoing the live one leaves the older.
    ASSERT_TRUE(define(0, "T", QStringLiteral("100.01"), 8, "D", fecha));
    EXPECT_EQ(marcas().size(), 2);
    ASSERT_TRUE(define(0, "T", QStringLiteral("100.01"), 8, "E", fecha));
    EXPECT_EQ(viva(), 7);
    ASSERT_TRUE(define(0, "T", QStringLiteral("12,345.60"), 7, "D", fecha));
    EXPECT_EQ(viva(), 0);
    EXPECT_TRUE(marcas().isEmpty());
    // Paid again with the same entry after its undo: a new mark.
    ASSERT_TRUE(define(1, "T", QStringLiteral("12,345.60"), 7, "D", fecha));
    EXPECT_EQ(marcas(), QStringList{QStringLiteral("1 T 12345.60 7D 20/03/2026")});
    EXPECT_EQ(viva(), 7);
}

TEST_P(FolioSeguimientoBD, LaLiberacionCreaOActualizaSuFilaYMarcaLaOrden)
{
    const QDateTime ahora(QDate(2026, 3, 15), QTime(13, 45, 10));
    const auto version = [&] {
        return Valor(QStringLiteral("SELECT VersionFila FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {kOrden}).toLongLong();
    };
    const qlonglong versionAntes = version();
    ASSERT_EQ(seguimiento::GrabaLiberacion(*con, kOrden, QDate(2026, 3, 12), ahora), seguimiento::FinLiberacion::Grabada);
    // A window that loaded the order before the release sees it changed.
    EXPECT_EQ(version(), versionAntes + 1);
    EXPECT_EQ(Filas(QStringLiteral("COM_LiberacionORDENCOMPRA")), 1);
    EXPECT_EQ(FechaLiberacionGuardada(kOrden), QDate(2026, 3, 12));
    EXPECT_EQ(Valor(QStringLiteral("SELECT ORDC_Liberada FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {kOrden}).toInt(), 1);
    EXPECT_EQ(NuloAFecha(Valor(QStringLiteral("SELECT ORDC_FechaLib FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {kOrden})),
              QDate(2026, 3, 12));
    EXPECT_EQ(Valor(QStringLiteral("SELECT ORDC_HoraLib FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {kOrden}).toDateTime().time(),
              QTime(13, 45, 10));
    const auto leida = seguimiento::LeeLiberacion(con, kOrden);
    ASSERT_TRUE(leida);
    EXPECT_TRUE(leida->liberada);
    EXPECT_EQ(leida->fecha, QDate(2026, 3, 12));

    // Released again: the one row takes the new date.
    ASSERT_EQ(seguimiento::GrabaLiberacion(*con, kOrden, QDate(2026, 3, 20), ahora), seguimiento::FinLiberacion::Grabada);
    EXPECT_EQ(Filas(QStringLiteral("COM_LiberacionORDENCOMPRA")), 1);
    EXPECT_EQ(FechaLiberacionGuardada(kOrden), QDate(2026, 3, 20));

    // A date on or before 1999-01-01 marks the order and keeps no row.
    ASSERT_EQ(seguimiento::GrabaLiberacion(*con, kOrdenCantidadCero, QDate(1999, 1, 1), ahora),
              seguimiento::FinLiberacion::Grabada);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_LiberacionORDENCOMPRA WHERE SMSC_FolioORC = ?"),
                    {kOrdenCantidadCero}).toInt(), 0);
    EXPECT_TRUE(seguimiento::LeeLiberacion(con, kOrdenCantidadCero)->liberada);

    // The index keeps one row per order.
    EXPECT_FALSE(IntentaInsertar(QStringLiteral("COM_LiberacionORDENCOMPRA"),
                                 {{QStringLiteral("SMSC_FolioORC"), kOrden},
                                  {QStringLiteral("COM_FechaLIBERACION"), QDate(2026, 4, 1)}}));
}

TEST_P(FolioSeguimientoBD, UnaOrdenCanceladaEnOtraEstacionNoSeLibera)
{
    EXPECT_FALSE(seguimiento::LeeLiberacion(con, kOrden)->liberada);
    // Loaded here, cancelled at another workstation before the save.
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = 'C' WHERE SMSC_FolioORC = %1").arg(kOrden));
    EXPECT_EQ(seguimiento::GrabaLiberacion(*con, kOrden, QDate(2026, 3, 12), QDateTime::currentDateTime()),
              seguimiento::FinLiberacion::Cancelada);
    EXPECT_TRUE(EsDocumentoModificado(con->Errors()));
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Filas(QStringLiteral("COM_LiberacionORDENCOMPRA")), 0);
    EXPECT_FALSE(seguimiento::LeeLiberacion(con, kOrden)->liberada);
}

TEST_P(FolioSeguimientoBD, LaLiberacionGuardaLaFechaDadaYSinFechaNoGrabaNada)
{
    // The orders "Órdenes no liberadas" lists.
    const auto noLiberadas = [&] {
        const CondicionSQL c = ConsultaOrdenesNoLiberadas(QDate(2026, 1, 1), QDate(2026, 12, 31));
        QList<int> folios;
        const RecordsetRef rs = LeeConReintento(con, c.texto, c.valores);
        for (; rs && !rs->EOF_(); rs->MoveNext()) folios << rs->Campo(0).toInt();
        return folios;
    };
    // Not released yet: the date of 1900-01-01 that marks it.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_FechaLib = ? WHERE SMSC_FolioORC = ?"),
                                 {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), kOrden}),
              1);
    ASSERT_TRUE(noLiberadas().contains(kOrden));
    const QDateTime ahora(QDate(2026, 3, 15), QTime(9, 0));
    // An empty date field reads as 1899-12-30: no date, and nothing is written, as for no date
    // at all or the mark of an order not released.
    for (const QDate& sinFecha : {QDate(1899, 12, 30), QDate(), QDate(1900, 1, 1)}) {
        SCOPED_TRACE(sinFecha.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(seguimiento::GrabaLiberacion(*con, kOrden, sinFecha, ahora), seguimiento::FinLiberacion::SinFecha);
        EXPECT_FALSE(con->EnTransaccion());
        EXPECT_FALSE(seguimiento::LeeLiberacion(con, kOrden)->liberada);
        EXPECT_EQ(Filas(QStringLiteral("COM_LiberacionORDENCOMPRA")), 0);
    }
    // The date given is the one stored in both places, and the order leaves the list.
    ASSERT_EQ(seguimiento::GrabaLiberacion(*con, kOrden, QDate(2026, 3, 11), ahora), seguimiento::FinLiberacion::Grabada);
    EXPECT_EQ(NuloAFecha(Valor(QStringLiteral("SELECT ORDC_FechaLib FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {kOrden})),
              QDate(2026, 3, 11));
    EXPECT_EQ(FechaLiberacionGuardada(kOrden), QDate(2026, 3, 11));
    EXPECT_FALSE(noLiberadas().contains(kOrden));
}

PROVEXA_INSTANCIA_MOTORES(FolioSeguimientoBD);

}  // namespace
