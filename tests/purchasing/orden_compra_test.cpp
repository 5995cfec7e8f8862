// The purchase order made from a quotation: the check of the quotation number, the load of the
// quotation with its request, supplier and existing order, the totals with their one-cent
// balance, the cent corrections, the checks before an order is issued, the audit text, the two
// procedures of the orders and what the order dialog proposes.

#include <gtest/gtest.h>

#include <cstdint>

#include "core/basedatos.h"
#include "core/redondeo.h"
#include "purchasing/base_cuadro.h"
#include "purchasing/datos_orden.h"
#include "purchasing/orden_compra.h"
#include "purchasing/totales_orden.h"
#include "requests/procedimientos_reorden.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace ordc = provexa::compras::orden;

namespace {

// Amounts are written as text so that the expected cents and ten-thousandths do not pass through a
// double.
Moneda MonOrden(const char* texto) { return TextoAMoneda(QString::fromLatin1(texto)); }

// Quotations of group 57-1 for request 10, whose lines the tests shape; orders of the request.
class OrdenCompra : public PruebaCuadro {
protected:
    // Adds to the base data a destination for request 10. Its description has blanks at both ends
    // on purpose: the load is expected to give it trimmed. The early return is needed because a
    // skip in the base does not stop this function.
    void SetUp() override
    {
        PruebaCuadro::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosReorden();
        Ejecuta(QStringLiteral("INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion) VALUES (4, ' Oficinas ')"));
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET TOD_Clave = 4 WHERE SMSC_Consecutivo = 10"));
    }

    // The company name is a parameter because the load changes with it: for one client the
    // request's observations start with the request number.
    ordc::ConfiguracionOrden Cfg(const QString& empresa = QStringLiteral("MUNICIPIO DE PRUEBA")) const
    {
        ordc::ConfiguracionOrden c;
        c.nombreEmpresa = empresa;
        c.segmentos[1] = QStringLiteral("XXXXXXXXXX");
        return c;
    }

    // Loads quotation 57-1-numero and expects success. The date passed, 15 December 2026, is what
    // a new order takes as its own date, so the tests can tell it from the 3 November stored by
    // Orden.
    ordc::OrdenCompraCargada Carga(int numero, const QString& empresa = QStringLiteral("MUNICIPIO DE PRUEBA"))
    {
        ordc::OrdenCompraCargada o;
        EXPECT_EQ(ordc::CargaCotizacion(con, nullptr, {57, 1, numero}, Cfg(empresa), QDate(2026, 12, 15), o),
                  ordc::ResultadoCarga::Cargada);
        return o;
    }

    // Changes the quoted quantity of one line after Lin has written it. The quantity goes into the
    // SQL as a literal, so it must be a number with a decimal point.
    void Cantidad(int numero, int renglon, const char* cantidad)
    {
        Ejecuta(QStringLiteral("UPDATE COM_SolicCOTD SET SCOC_Cantidad = %1 WHERE SCOC_Numero = %2 AND SCOC_Renglon = %3")
                    .arg(QString::fromLatin1(cantidad))
                    .arg(numero)
                    .arg(renglon));
    }

    // Order `folio` of request 10 with its lines (code, quantity), status and delivery.
    void Orden(int folio, std::vector<std::pair<const char*, double>> lineas, const QString& estatus = {},
               QVariant entregar = 0, int tipo = 1)
    {
        // The delivery is a QVariant so that a test can also store no value at all. The status is
        // empty for a live order and C for a cancelled one.
        Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), folio},
                                                    {QStringLiteral("PRO_Clave"), 1},
                                                    {QStringLiteral("SMSC_Consecutivo"), 10},
                                                    {QStringLiteral("ORDC_EstatusC"), estatus},
                                                    {QStringLiteral("ORDC_TipoORDEN"), tipo},
                                                    {QStringLiteral("ORDC_FechaELAB"), QDate(2026, 11, 3)},
                                                    {QStringLiteral("ORDC_EntregarEN"), entregar}});
        int r = 0;
        for (const auto& [codigo, cantidad] : lineas)
            Inserta(QStringLiteral("COM_OrdenCOMPRAD"), {{QStringLiteral("SMSC_FolioORC"), folio},
                                                         {QStringLiteral("ORDC_Renglon"), ++r},
                                                         {QStringLiteral("PRD_Codigo"), QString::fromLatin1(codigo)},
                                                         {QStringLiteral("ORDC_Cantidad"), cantidad}});
    }

    // Creates one chain of programme 02, subprogramme 02 and work 7. Each level is found by the
    // keys above it plus its own. The programme's name has blanks to be trimmed and the
    // subprogramme's is longer than 30 characters, for the test of the cut.
    void Programas()
    {
        Ejecuta(QStringLiteral("INSERT INTO GEN_Programa (PRG_Clave, PRG_Descripcion) VALUES ('02', ' Servicios públicos ')"));
        Ejecuta(QStringLiteral("INSERT INTO GEN_SubPrograma (PRG_Clave, SPRG_Clave, SPRG_Descripcion) "
                               "VALUES ('02', '02', 'Alumbrado de la zona norte y del centro histórico')"));
        Ejecuta(QStringLiteral("INSERT INTO GEN_Obra (PRG_Clave, SPRG_Clave, OBR_Clave, OBR_Descripcion) "
                               "VALUES ('02', '02', '7', 'Luminarias')"));
    }
};

// Reduces the order to its codes in their order, so that one comparison shows a line missing,
// added or moved.
std::vector<QString> CodigosOrden(const ordc::OrdenCompraCargada& o)
{
    std::vector<QString> c;
    for (const auto& r : o.renglones) c.push_back(r.codigo);
    return c;
}

// Goes through the answers for the number of the quotation: 0 counts as not given, 9 does not
// exist in the group, and the other three exist with a different status each. Only the cancelled
// one and the two accepted reach the status check, and each refusal has its own message.
TEST_P(OrdenCompra, RevisaElNumeroDeLaCotizacion)
{
    Cot(1, 1, true);
    Cot(2, 2, true);
    Cot(3, 3, true);
    Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_Estatus = 'C' WHERE SCOC_Numero = 1"));
    Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_Estatus = 'c' WHERE SCOC_Numero = 2"));
    Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_Estatus = 'D' WHERE SCOC_Numero = 3"));
    using Estado = compras::RevisionLlave::Estado;
    const struct {
        int numero;
        Estado estado;
        QString mensaje;
    } casos[] = {
        {0, Estado::Rechazada, compras::textos::llave::kFaltaNumero},
        {9, Estado::Rechazada, compras::textos::llave::kNoExisteNumero},
        {1, Estado::Cancelada, ordc::textos::kCotizacionCancelada},
        {2, Estado::Aceptada, {}},  // only the capital letter cancels
        {3, Estado::Aceptada, {}},
    };
    for (const auto& c : casos) {
        const auto r = ordc::RevisaNumeroOrden(*con, {57, 1, c.numero});
        EXPECT_EQ(r.estado, c.estado) << c.numero;
        EXPECT_EQ(r.mensaje, c.mensaje) << c.numero;
        // The request number is looked at only for an accepted quotation, the one case in which
        // the order goes on to be loaded.
        if (c.estado == Estado::Aceptada) { EXPECT_EQ(r.solicitud, 10); }
    }
}

TEST_P(OrdenCompra, CargaLaCotizacionConSolicitudYProveedor)
{
    Cot(1, 3, true);
    Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_FormaPAGO = 'Contado', SCOC_ObseCuadro = 'La más barata', "
                           "VersionFila = 7 WHERE SCOC_Numero = 1"));
    Lin(1, 1, "P-001", "50", "100", "16");   // its own rate
    Lin(1, 2, "P-002", "10", "20", "0");     // tax type 0, no percentage: rate 0
    Lin(1, 3, "P-016", "10", "20", "0");     // the product's 16 %
    Lin(1, 4, "P-001", "1", "2", "0");       // quantity 0: left out
    Lin(1, 5, "P-016", "0", "0", "3");       // a tax on an amount of 0: the product's rate
    Cantidad(1, 4, "0");

    const auto o = Carga(1);
    EXPECT_EQ(CodigosOrden(o), (std::vector<QString>{QStringLiteral("P-001"), QStringLiteral("P-002"), QStringLiteral("P-016"),
                                                QStringLiteral("P-016")}));
    ASSERT_EQ(o.renglones.size(), 4u);
    EXPECT_DOUBLE_EQ(*o.renglones[0].tasa, 16.0);
    // Compared as an optional, so that a known rate of 0 is told apart from a rate without value.
    EXPECT_EQ(o.renglones[1].tasa, std::optional<double>(0.0));
    EXPECT_DOUBLE_EQ(*o.renglones[2].tasa, 16.0);
    EXPECT_DOUBLE_EQ(*o.renglones[3].tasa, 16.0);
    EXPECT_EQ(o.renglones[0].cantidadCotizada, MonOrden("2"));
    EXPECT_EQ(o.renglones[0].cuenta, QStringLiteral("511 21 01"));

    EXPECT_TRUE(o.OrdenNueva());
    // The row version travels with the loaded order; the 7 was written to the quotation above, so
    // the value has to come from its row.
    EXPECT_EQ(o.versionCotizacion, std::optional<int64_t>(7));
    EXPECT_EQ(o.folioSolicitud, 10);
    EXPECT_EQ(o.formaPago, QStringLiteral("Contado"));
    EXPECT_EQ(o.obseCuadro, QStringLiteral("La más barata"));
    EXPECT_EQ(o.entregarEn, 2);
    EXPECT_EQ(o.tipo1, 1);
    EXPECT_EQ(o.fechaSolicitud, QDate(2026, 3, 2));
    EXPECT_EQ(o.fechaElab, QDate(2026, 12, 15));
    EXPECT_EQ(o.usoEn, QStringLiteral("Oficinas"));
    EXPECT_EQ(o.direccion, QStringLiteral("Obras Públicas"));
    EXPECT_EQ(o.personaSol, QStringLiteral("Arq. Vega / Bacheo"));
    EXPECT_EQ(o.observacionesSolicitud, QStringLiteral("Entrega en almacén central"));
    EXPECT_EQ(o.proveedor.Etiqueta(), QStringLiteral("Proveedor : 3 - Ferretería Ruiz"));
    // The blank inside number and postal code leave no gap.
    EXPECT_EQ(o.proveedor.domicilio, QStringLiteral("Av. Juárez 120 Centro"));
    EXPECT_EQ(o.proveedor.telefonos, QStringLiteral("81 8340 1122  81 8340 1123"));
    EXPECT_FALSE(o.almacenReorden.has_value());

    // The client whose observations start with the request number.
    EXPECT_EQ(Carga(1, QStringLiteral("MUNICIPIO TECNOLOGICA DE Calvessa")).observacionesSolicitud,
              QStringLiteral("10 // Entrega en almacén central"));
}

// Quotation 57-1-1 is tied to order 500, so the load must take the lines, type, date and delivery
// from the order and not propose them. The three passes differ in the stored delivery: -1 and 3
// come back as they are and no value comes back as 0. Then the additional data are read, and at
// the end the quotation is freed.
TEST_P(OrdenCompra, UnaOrdenExistenteCargaSusRenglonesEntregaYDatos)
{
    Programas();
    Cot(1, 1, true, 500);
    Lin(1, 1, "P-001", "50", "100", "16");
    Lin(1, 2, "P-002", "10", "20", "0");
    Lin(1, 3, "P-016", "10", "20", "0");
    for (const auto& [entregar, esperado] : {std::pair{QVariant(-1), -1}, std::pair{QVariant(3), 3},
                                             std::pair{QVariant(), 0}}) {
        // Each pass writes order 500 again, so its rows from the pass before, lines included, have
        // to go first.
        Ejecuta(QStringLiteral("DELETE FROM COM_OrdenCompra_Datos"));
        Ejecuta(QStringLiteral("DELETE FROM COM_OrdenCOMPRAD"));
        Ejecuta(QStringLiteral("DELETE FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = 500"));
        Orden(500, {{"P-001", 2}, {"P-016", 0}}, {}, entregar, 2);
        const auto o = Carga(1);
        EXPECT_EQ(o.entregarEn, esperado) << esperado;
        EXPECT_FALSE(o.OrdenNueva());
        EXPECT_EQ(o.folioOrdenExistente, 500);
        // Of the three quoted lines only P-001 remains: P-002 is not in the order and P-016 is
        // there with quantity 0.
        EXPECT_EQ(CodigosOrden(o), std::vector<QString>{QStringLiteral("P-001")});
        EXPECT_EQ(o.tipoOrden, 2);
        EXPECT_EQ(o.fechaElab, QDate(2026, 11, 3));
        // No row of additional data exists yet, and its absence must be reported rather than taken
        // as a row with empty fields.
        EXPECT_FALSE(o.conDatosAdicionales);
    }

    // The columns called Nombre hold keys, not names: 02, 02 and 7. The name of the work is then
    // looked up in the catalogue with the three keys, which is why Programas has to run first. The
    // commitment date and the laboratory mark are left out, and must come back as an invalid date
    // and false.
    Inserta(QStringLiteral("COM_OrdenCompra_Datos"), {{QStringLiteral("SMSC_FolioORC"), 500},
                                                      {QStringLiteral("NombreProg"), QStringLiteral("02")},
                                                      {QStringLiteral("NombreSprog"), QStringLiteral("02")},
                                                      {QStringLiteral("NombreObra"), QStringLiteral("7")},
                                                      {QStringLiteral("Solicito"), QStringLiteral("Lic. Mora")},
                                                      {QStringLiteral("Dependencia"), QStringLiteral("Alumbrado")},
                                                      {QStringLiteral("NumReq"), QStringLiteral("R-1")},
                                                      {QStringLiteral("ChequeUrgente"), 1}});
    const auto o = Carga(1);
    EXPECT_TRUE(o.conDatosAdicionales);
    EXPECT_EQ(o.datos.autoriza, QStringLiteral("Lic. Mora"));
    EXPECT_EQ(o.datos.dependencia, QStringLiteral("Alumbrado"));
    EXPECT_EQ(o.datos.claveObra, QStringLiteral("7"));
    EXPECT_EQ(o.datos.nombreObra, QStringLiteral("Luminarias"));
    EXPECT_EQ(o.datos.numReq, QStringLiteral("R-1"));
    EXPECT_FALSE(o.datos.fechaCompromiso.isValid());
    EXPECT_TRUE(o.datos.chequeUrgente);
    EXPECT_FALSE(o.datos.laboratorio);

    // The order was cancelled and the quotation freed: a new order with every line.
    Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_Estatus = 'D'"));
    // The rows of order 500 are still in the database. The quotation's status D alone makes the
    // load treat it as a new order, with the three quoted lines, the proposed delivery and the
    // date of the call.
    const auto libre = Carga(1);
    EXPECT_TRUE(libre.OrdenNueva());
    EXPECT_EQ(libre.renglones.size(), 3u);
    EXPECT_EQ(libre.entregarEn, 2);
    EXPECT_EQ(libre.fechaElab, QDate(2026, 12, 15));
}

// The key 57-1-4 is never created. The result has to say so, since the caller cannot tell it from
// the order object, which is not examined here.
TEST_P(OrdenCompra, UnaCotizacionQueNoExisteNoCarga)
{
    ordc::OrdenCompraCargada o;
    EXPECT_EQ(ordc::CargaCotizacion(con, nullptr, {57, 1, 4}, Cfg(), QDate(2026, 12, 15), o), ordc::ResultadoCarga::NoExiste);
}

// The request has 10 units of P-001 and order 600 takes 6, so 4 are left: 5 is an excess and 4 is
// not. With order 600 cancelled the 10 are free again and 5 is admitted. The quoted quantity, 2,
// plays no part in this check, as the admitted 4 shows.
TEST_P(OrdenCompra, LaCantidadPedidaNoExcedeLaSolicitud)
{
    RegistraProcedimientosCompras();
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialD SET SMSD_Cantidad = 10 WHERE PRD_Codigo = 'P-001'"));
    Cot(1, 1, true);
    Lin(1, 1, "P-001", "50", "100", "16");
    Orden(600, {{"P-001", 6}});
    auto renglones = Carga(1).renglones;
    ASSERT_EQ(renglones.size(), 1u);
    const struct {
        const char* cantidad;
        const char* estatus600;
        ordc::CantidadPedida esperado;
    } casos[] = {
        {"5", "", ordc::CantidadPedida::Excedida},
        {"4", "", ordc::CantidadPedida::Admitida},
        {"5", "C", ordc::CantidadPedida::Admitida},  // a cancelled order does not count
        {"0", "", ordc::CantidadPedida::Admitida},   // a line not ordered is not asked about
    };
    for (const auto& c : casos) {
        // Set in every case, the live ones too, because the status written by one case stays for
        // the next.
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = '%1'").arg(QString::fromLatin1(c.estatus600)));
        renglones[0].cantidad = MonOrden(c.cantidad);
        EXPECT_EQ(ordc::VerificarCantidadPedida(con, {57, 1, 1}, renglones), c.esperado) << c.cantidad << c.estatus600;
    }
    // A direct order passes the request with group and number 0.
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = ''"));
    // The procedure answers with the excess itself: 6 already ordered plus 7 asked for, less the
    // 10 of the request, is 3.
    const auto rs = EjecutaSP(con, true, QStringLiteral("COM_ValidaProductoNoIncluidoEnOC"),
                              {10, 0, 0, QStringLiteral("P-001"), 7});
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(QuitaComasMoneda(rs->Campo(QStringLiteral("CantidadExcedida"))), MonOrden("3"));
}

// Compares the two ways of asking on the same data. For P-001 the live orders take 2.5 + 3.25 =
// 5.75 of 10, which leaves 4.25; for P-002 they take 1 of 2.5, which leaves 1.5. Counting the
// cancelled order 602 would leave 0.25 and 0 and turn the first case into an excess.
TEST_P(OrdenCompra, LaCantidadPedidaEnSuTurnoComoLaRevisionPorRenglon)
{
    // The check inside the transaction sums what the request's live orders take with
    // exact cents, and answers as the question asked line by line does.
    RegistraProcedimientosCompras();
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialD SET SMSD_Cantidad = 10 WHERE PRD_Codigo = 'P-001'"));
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialD SET SMSD_Cantidad = 2.5 WHERE PRD_Codigo = 'P-002'"));
    Cot(1, 1, true);
    Orden(600, {{"P-001", 2.5}});
    Orden(601, {{"P-001", 3.25}, {"P-002", 1}});
    Orden(602, {{"P-001", 4}, {"P-002", 1.5}}, QStringLiteral("C"));  // cancelled: takes nothing
    const auto renglon = [](const char* codigo, const char* cantidad) {
        ordc::RenglonOrden r;
        r.codigo = QString::fromLatin1(codigo);
        r.cantidad = MonOrden(cantidad);
        return r;
    };
    // The cases touch the limit and pass it by one ten-thousandth. Two lines of 4.25 of the same
    // product are admitted although together they make 8.5, because each line is compared by
    // itself. A product that the request lacks has nothing left to order, so any quantity exceeds.
    // A line without quantity or without code is skipped.
    const struct {
        const char* nombre;
        std::vector<ordc::RenglonOrden> renglones;
        ordc::CantidadPedida esperado;
    } casos[] = {
        {"hasta lo solicitado", {renglon("P-001", "4.25"), renglon("P-002", "1.5")}, ordc::CantidadPedida::Admitida},
        {"un diezmilésimo de más", {renglon("P-001", "4.2501")}, ordc::CantidadPedida::Excedida},
        {"el segundo producto excede", {renglon("P-001", "1"), renglon("P-002", "1.5001")}, ordc::CantidadPedida::Excedida},
        {"cada renglón por sí solo", {renglon("P-001", "4.25"), renglon("P-001", "4.25")}, ordc::CantidadPedida::Admitida},
        {"código con blancos", {renglon(" P-001 ", "4.25")}, ordc::CantidadPedida::Admitida},
        {"producto que la solicitud no pide", {renglon("P-999", "0.0001")}, ordc::CantidadPedida::Excedida},
        {"sin cantidad ni código", {renglon("P-999", "0"), renglon("", "5")}, ordc::CantidadPedida::Admitida},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ordc::VerificarCantidadPedida(con, {57, 1, 1}, c.renglones), c.esperado) << c.nombre;
        // The second function is meant to run inside an open transaction. It is rolled back after
        // each case so that the next one starts from the same state and with no transaction
        // pending.
        ASSERT_TRUE(con->BeginTrans());
        EXPECT_EQ(ordc::CantidadPedidaEnTransaccion(*con, {57, 1, 1}, c.renglones), c.esperado) << c.nombre;
        con->RollbackTrans();
    }
}

// A quantity equal to the request is tried beside one a ten-thousandth above. Both are needed: a
// code that was not found would give an excess for either, as P-999 does in the test before, so
// the admitted 2 is what proves that the code was matched.
TEST_P(OrdenCompra, LaCantidadPedidaEnSuTurnoConCodigosDeCualquierTexto)
{
    // On a server the order's codes reach the request's rows as one bound array: codes with
    // quotes, backslashes, commas, braces, accented letters or the word NULL are found as they
    // are, on both engines.
    RegistraProcedimientosCompras();
    // Each code has something that means more than itself inside SQL or in the text form of an
    // array: a delimiter, an escape, a separator, a letter outside ASCII or the word for a null.
    const QStringList codigos{QStringLiteral("P\"1"), QStringLiteral("P\\2"), QStringLiteral("P'3"),
                              QStringLiteral("P,{4}"), QStringLiteral("PÑ5"), QStringLiteral("NULL")};
    int renglon = 3;
    for (const QString& codigo : codigos) {
        Inserta(QStringLiteral("GEN_Producto"),
                {{QStringLiteral("PRD_Codigo"), codigo}, {QStringLiteral("PRD_Descripcion"), codigo},
                 {QStringLiteral("LIN_Clave"), 1}, {QStringLiteral("SLI_Clave"), 1},
                 {QStringLiteral("PRD_UnidadCompra"), 1}, {QStringLiteral("PRD_UnidadVenta"), 1},
                 {QStringLiteral("TII_Clave"), 1}, {QStringLiteral("TIM_Clave"), 1}, {QStringLiteral("PRD_EsProducto"), 1}});
        Inserta(QStringLiteral("COM_SolicMaterialD"), {{QStringLiteral("SMSC_Consecutivo"), 10},
                                                       {QStringLiteral("SMSD_Renglon"), ++renglon},
                                                       {QStringLiteral("PRD_Codigo"), codigo},
                                                       {QStringLiteral("SMSD_Cantidad"), 2}});
    }
    Cot(1, 1, true);
    for (const QString& codigo : codigos) {
        for (const auto& [cantidad, esperado] : {std::pair{"2", ordc::CantidadPedida::Admitida},
                                                 std::pair{"2.0001", ordc::CantidadPedida::Excedida}}) {
            // With a blank after the code too: keys are compared without trailing blanks.
            for (const QString& tecleado : {codigo, codigo + QStringLiteral(" ")}) {
                ordc::RenglonOrden r;
                r.codigo = tecleado;
                r.cantidad = MonOrden(cantidad);
                ASSERT_TRUE(con->BeginTrans());
                EXPECT_EQ(ordc::CantidadPedidaEnTransaccion(*con, {57, 1, 1}, {r}), esperado)
                    << tecleado.toStdString() << " " << cantidad;
                con->RollbackTrans();
            }
        }
    }
}

// The cost centre of the request proposes the programme, but only if that programme exists: before
// Programas there is no row at all. With 01 03 the key 03 is found once it is added, and as it has
// no subprogramme the second part comes back empty instead of losing the row.
TEST_P(OrdenCompra, ProgramaPropuestoPorElCentroDeCosto)
{
    RegistraProcedimientosCompras();
    // Joins both keys in one text so that three results can be told apart: a dash for no row,
    // 02/02 for both keys and 03/ for a programme alone. The failure is recorded with EXPECT
    // because the lambda returns a value.
    const auto lee = [&] {
        const auto rs = EjecutaSP(con, true, QStringLiteral("COM_ObtenerClavePrgSPrg"), {10});
        EXPECT_TRUE(rs);
        return rs && !rs->EOF_() ? NuloATexto(rs->Campo(QStringLiteral("PRG_Clave"))) + QLatin1Char('/') +
                                       NuloATexto(rs->Campo(QStringLiteral("SPRG_Clave")))
                                 : QStringLiteral("-");
    };
    EXPECT_EQ(lee(), QStringLiteral("-"));
    Programas();
    EXPECT_EQ(lee(), QStringLiteral("02/02"));  // '01 02': its fourth and fifth characters
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_CentroCosto = '01 03'"));
    Ejecuta(QStringLiteral("INSERT INTO GEN_Programa (PRG_Clave, PRG_Descripcion) VALUES ('03', 'Agua')"));
    EXPECT_EQ(lee(), QStringLiteral("03/"));
}

// Follows the data of the order dialog through its two sources. Order 500 has no stored data at
// first, so the programme is proposed from the request's cost centre; once it has a row, the row
// is read instead. The last part covers the lookup of names and what accepting the dialog does to
// the data.
TEST_P(OrdenCompra, ElDialogoProponeOLeeLosDatosGuardados)
{
    RegistraProcedimientosCompras();
    Programas();
    ordc::DatosAdicionalesOrden nueva;
    nueva.folio = 500;
    nueva.formulo = QStringLiteral("Ana Ruiz");
    ASSERT_TRUE(ordc::PropuestaDatosOrden(con, 10, nueva));
    EXPECT_EQ(nueva.claveProg, QStringLiteral("02"));
    EXPECT_EQ(nueva.nombreProg, QStringLiteral("Servicios públicos"));
    EXPECT_EQ(nueva.claveSProg, QStringLiteral("02"));
    EXPECT_TRUE(nueva.claveObra.isEmpty());
    EXPECT_TRUE(nueva.nombreObra.isEmpty());
    // Who drew up the order was filled in by the caller, and the proposal must leave it as it was.
    EXPECT_EQ(nueva.formulo, QStringLiteral("Ana Ruiz"));
    EXPECT_FALSE(nueva.laboratorio);
    // The proposal brings programme and subprogramme but no work, and that is enough for the data
    // to count as incomplete.
    EXPECT_TRUE(ordc::FaltaProgramaObra(nueva));

    Orden(500, {{"P-001", 2}});
    Inserta(QStringLiteral("COM_OrdenCompra_Datos"), {{QStringLiteral("SMSC_FolioORC"), 500},
                                                      {QStringLiteral("NombreProg"), QStringLiteral("02")},
                                                      {QStringLiteral("NombreSprog"), QStringLiteral("02")},
                                                      {QStringLiteral("NombreObra"), QStringLiteral("7")},
                                                      {QStringLiteral("Solicito"), QStringLiteral("Lic. Mora")},
                                                      {QStringLiteral("Unidad1"), QStringLiteral("Litros")},
                                                      {QStringLiteral("FechaCompromiso"), QDate(2027, 1, 8)},
                                                      {QStringLiteral("TipoMaterial"), QStringLiteral("Eléctrico")},
                                                      {QStringLiteral("Laboratorio"), 1}});
    // There is no programme 09, so after this change the cost centre has nothing to propose. The
    // keys found below can then only come from the stored row.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_CentroCosto = '01 09'"));
    ordc::DatosAdicionalesOrden guardada;
    guardada.folio = 500;
    ASSERT_TRUE(ordc::PropuestaDatosOrden(con, 10, guardada));
    EXPECT_EQ(guardada.autoriza, QStringLiteral("Lic. Mora"));
    EXPECT_EQ(guardada.nombreObra, QStringLiteral("Luminarias"));
    EXPECT_EQ(guardada.nomUnidad1, QStringLiteral("Litros"));
    EXPECT_EQ(guardada.fechaCompromiso, QDate(2027, 1, 8));
    EXPECT_EQ(guardada.tipoMaterial, QStringLiteral("Eléctrico"));
    EXPECT_TRUE(guardada.laboratorio);
    EXPECT_FALSE(ordc::FaltaProgramaObra(guardada));
    // Works on the object itself: the names are shortened for storage and the keys that have a
    // name are kept.
    ordc::PreparaDatosAceptados(guardada);
    EXPECT_EQ(guardada.nombreSProg, QStringLiteral("Alumbrado de la zona norte y d"));  // cut to 30
    EXPECT_EQ(guardada.claveSProg, QStringLiteral("02"));

    // Unknown keys keep no name; accepting sends them empty.
    ordc::DatosAdicionalesOrden d;
    // The object has three keys and no names, as the names are never looked up into it. Accepting
    // empties the three keys, even 02 and 7, which do exist under programme 02.
    d.claveProg = QStringLiteral("99");
    d.claveSProg = QStringLiteral("02");
    d.claveObra = QStringLiteral("7");
    EXPECT_EQ(ordc::NombrePrograma(con, d.claveProg), QString());
    EXPECT_EQ(ordc::NombreSubPrograma(con, QString(), d.claveSProg), QString());  // needs its programme
    // The key 7 with a blank after it still finds the work, so a key typed or stored with padding
    // is the same key.
    EXPECT_EQ(ordc::NombreObra(con, QStringLiteral("02"), QStringLiteral("02"), QStringLiteral("7 ")),
              QStringLiteral("Luminarias"));
    ordc::PreparaDatosAceptados(d);
    EXPECT_TRUE(d.claveProg.isEmpty() && d.claveSProg.isEmpty() && d.claveObra.isEmpty());
}

// The totals need no database.
struct CasoTotalesOrden {
    // Goes into the failure message, the only way to tell which row of the table failed.
    const char* nombre;
    const char* cantidad;
    const char* precio;
    // A percentage, so 16 means 16 %.
    double tasa;
    int decimales;
    const char *importe, *impuesto, *total;         // the line
    const char *subtotalE, *impuestoE, *totalE;     // the labels
};

TEST(TotalesOrdenCompra, CentavoDelRenglonYDeLosTotales)
{
    const CasoTotalesOrden casos[] = {
        {"un centavo", "1", "100.01", 16, 2, "100.00", "15.99", "115.99", "100.00", "16.00", "116.00"},
        {"noventa y nueve", "1", "100.99", 16, 2, "101.00", "16.17", "117.17", "101.00", "16.17", "117.17"},
        {"cuatro decimales", "1", "10.03", 16, 4, "10.0348", "1.6048", "11.6396", "10.03", "1.60", "11.63"},
        {"sin impuesto", "3", "2.5", 0, 2, "7.50", "0", "7.50", "7.50", "0", "7.50"},
    };
    for (const auto& c : casos) {
        std::vector<ordc::RenglonOrden> r(1);
        r[0].codigo = QStringLiteral("P-001");
        r[0].cantidad = MonOrden(c.cantidad);
        r[0].precio = MonOrden(c.precio);
        r[0].tasa = c.tasa;
        const auto t = ordc::CalculaTotales(r, c.decimales);
        EXPECT_EQ(r[0].importe, MonOrden(c.importe)) << c.nombre;
        EXPECT_EQ(r[0].impuesto, MonOrden(c.impuesto)) << c.nombre;
        EXPECT_EQ(r[0].total, MonOrden(c.total)) << c.nombre;
        EXPECT_EQ(t.subtotal, MonOrden(c.subtotalE)) << c.nombre;
        EXPECT_EQ(t.impuesto, MonOrden(c.impuestoE)) << c.nombre;
        EXPECT_EQ(t.total, MonOrden(c.totalE)) << c.nombre;
        EXPECT_FALSE(t.SinPrecios()) << c.nombre;
    }

    // Every quantity lowered to 0 (or no price): no prices, nothing to order.
    std::vector<ordc::RenglonOrden> r(2);
    // One line has a price without quantity and the other a quantity without price, so both
    // amounts are 0 and the order has nothing to charge, whatever the rate says.
    r[0].cantidad = MonOrden("0");
    r[0].precio = MonOrden("5");
    r[1].cantidad = MonOrden("4");
    r[1].tasa = 16;
    EXPECT_TRUE(ordc::CalculaTotales(r, 2).SinPrecios());
}

// The money type counts ten-thousandths in 64 bits, so it ends a little above 922 trillion. Ten
// lines of 90 trillion make 900 and fit; eleven make 990 and do not. In the last case the product
// of a single line, a 1 followed by 20 zeros, is already too large.
TEST(TotalesOrdenCompra, FigurasPasadasDelTipoDeImporteNoSonImporte)
{
    // A line whose amount, or lines whose sum, pass the money type were taken as 0.00 and the
    // order's total came out short; now the figures are no amount at all.
    struct Caso {
        const char* nombre;
        int lineas;
        const char* cantidad;
        const char* precio;
        bool cabe;
        const char* total;
    };
    const Caso casos[] = {
        {"diez al maximo del tipo", 10, "1", "90000000000000", true, "900000000000000"},
        {"once pasan el tipo", 11, "1", "90000000000000", false, "0"},
        {"un renglon pasa el tipo", 1, "10000000000", "10000000000", false, "0"},
    };
    for (const Caso& c : casos) {
        std::vector<ordc::RenglonOrden> r(size_t(c.lineas));
        for (ordc::RenglonOrden& x : r) {
            x.cantidad = MonOrden(c.cantidad);
            x.precio = MonOrden(c.precio);
        }
        const auto t = ordc::CalculaTotales(r, 2);
        // The caller has to look at cabe before using the total, because a total of 0 with cabe
        // false is not an amount.
        EXPECT_EQ(t.cabe, c.cabe) << c.nombre;
        EXPECT_EQ(t.total, MonOrden(c.total)) << c.nombre;
        // An overflow must not be mistaken for an order without prices, although both leave a
        // total of 0.
        EXPECT_FALSE(t.SinPrecios()) << c.nombre;
    }
}

// Checks ImpuestoOrden by itself and then through CalculaTotales. The case against double rounding
// is 0.03 at 16.5 %, which is 0.00495: rounded once to cents it is 0.00, but by way of four
// decimals it would be 0.0050 and then 0.01. The exact half, 0.01 at 0.5 %, is 0.00005 and goes up
// to 0.0001.
TEST(TotalesOrdenCompra, ElImpuestoEsElProductoExactoRedondeadoUnaVez)
{
    // The tax went through a double: a large amount lost its last cents, and a tax of more than
    // four decimals was rounded twice (to four, then to two). Now the exact product of the amount
    // and the rate as stored is rounded once, away from zero from a hair below the half as the
    // rounding helpers round.
    struct Caso {
        const char* nombre;
        const char* importe;
        double tasa;
        int decimales;
        const char* impuesto;
    };
    // The rates written as divisions are those derived from a quoted tax and its amount. They are
    // seldom exact as doubles, and the tax must still come back to the quoted cent, as 15.99 does
    // on 100.01.
    const Caso casos[] = {
        {"maximo de la columna al 8", "99999999999999.93", 8, 2, "7999999999999.99"},
        {"catorce cifras a cuatro decimales", "12345678901234.56", 16, 4, "1975308624197.5296"},
        {"catorce cifras a centavos", "12345678901234.56", 16, 2, "1975308624197.53"},
        {"no se redondea dos veces", "0.03", 16.5, 2, "0.00"},
        {"mitad exacta a cuatro decimales", "0.01", 0.5, 4, "0.0001"},
        {"tasa derivada devuelve el impuesto cotizado", "100.01", 15.99 / 100.01 * 100.0, 2, "15.99"},
        // One of two quoted units (250.30 with a tax of 40.05): half the quoted tax is 20.025,
        // which the rate over the quoted amount leaves a hair short; it rounds up as before.
        {"mitad de lo cotizado a centavos", "125.15", 40.05 / 250.30 * 100.0, 2, "20.03"},
        {"mitad de lo cotizado a cuatro decimales", "57.0666", 18.2613 / 114.1332 * 100.0, 4, "9.1307"},
        {"negativo simetrico", "-0.03", 16.5, 2, "0.00"},
        {"sin tasa", "500", 0, 2, "0"},
    };
    for (const Caso& c : casos) {
        const auto impuesto = ordc::ImpuestoOrden(MonOrden(c.importe), c.tasa, c.decimales);
        ASSERT_TRUE(impuesto) << c.nombre;
        // Compared as texts, so that a failure prints every digit and a negative tax that rounds
        // to nothing must read as plain zero.
        EXPECT_EQ(impuesto->Texto().toStdString(), MonOrden(c.impuesto).Texto().toStdString()) << c.nombre;
    }
    // A tax past the money type is no amount (the order's figures then are none).
    EXPECT_FALSE(ordc::ImpuestoOrden(MonOrden("90000000000000"), 1500, 2));
    // The amount of 90 trillion fits by itself, but 1500 % of it is 1,350 trillion, past the type.
    // The tax alone is thus enough to leave the whole order without figures.
    std::vector<ordc::RenglonOrden> r(1);
    r[0].cantidad = MonOrden("1");
    r[0].precio = MonOrden("90000000000000");
    r[0].tasa = 1500;
    EXPECT_FALSE(ordc::CalculaTotales(r, 2).cabe);
    // Through the order's totals: the line's tax is the exact one.
    r[0].precio = MonOrden("99999999999999.93");
    r[0].tasa = 8;
    const auto t = ordc::CalculaTotales(r, 2);
    ASSERT_TRUE(t.cabe);
    EXPECT_EQ(t.sumaImpuesto.Texto().toStdString(), "7999999999999.9900");

    // What the request's live orders take plus the line, past the money type, is an excess (it
    // was taken as none); the audit text leaves a sum past the type blank, never short.
    EXPECT_GT(ordc::ExcesoPedido(Moneda::DeDiezmilesimos(INT64_MAX), MonOrden("1"), MonOrden("5")), Moneda());
    // 3 already taken plus 2 make exactly the 5 requested, and reaching the limit is no excess.
    EXPECT_EQ(ordc::ExcesoPedido(MonOrden("3"), MonOrden("2"), MonOrden("5")), Moneda());
    // Eleven lines of 90 trillion pass the type again, so the audit text ends after the currency
    // sign. The count of lines and the quantity, 11.0000, are still given.
    std::vector<ordc::RenglonOrden> lineas(11);
    for (ordc::RenglonOrden& x : lineas) {
        x.codigo = QStringLiteral("P-001");
        x.cantidad = MonOrden("1");
        x.importe = MonOrden("90000000000000");
    }
    EXPECT_EQ(ordc::DatosBITdeOC(lineas),
              QStringLiteral(" con Productos/Servicios = 11 Cantidad Total OC = 11.0000  Importe Total OC = $ "));
}

// An amount in cents times 8 or 16 % has at most four decimals, so it is exact in ten-thousandths
// and going on from there to cents is a single rounding. That is why the figure by way of a double
// and the exact one must agree for all of these amounts.
TEST(TotalesOrdenCompra, ElImpuestoDeImportesComunesNoCambiaNingunCentavo)
{
    // Amounts in cents up to 2,000.00 at the usual rates: the exact tax is the one the double gave.
    for (const double tasa : {16.0, 8.0, 0.0}) {
        for (int64_t centavos = 1; centavos <= 200000; ++centavos) {
            // The type counts ten-thousandths, so a cent is 100 of them; the amounts are built as
            // integers and start out exact.
            const Moneda a = Moneda::DeDiezmilesimos(centavos * 100);
            const Moneda antes = tasa > 0 ? Moneda::DeDoble(a.ADoble() * tasa / 100.0) : Moneda();
            const auto a4 = ordc::ImpuestoOrden(a, tasa, 4), a2 = ordc::ImpuestoOrden(a, tasa, 2);
            ASSERT_TRUE(a4 && a2);
            // ASSERT stops at the first difference. With 200,000 amounts for each rate, EXPECT
            // could fill the log with the same failure.
            ASSERT_EQ(*a4, antes) << a.Texto().toStdString() << " al " << tasa;
            ASSERT_EQ(*a2, Redondea2Moneda(antes)) << a.Texto().toStdString() << " al " << tasa;
        }
    }
}

// Covers the small rules on a line that was quoted at 4 and has 3 ordered. Asking for 5 gives the
// quoted 4, not the 3 it had, and the reason is handed back in rechazo. An admitted quantity sets
// that reason back to none, so the same variable can serve for several calls.
TEST(TotalesOrdenCompra, CantidadesCentavosYRevisiones)
{
    ordc::RenglonOrden r;
    r.codigo = QStringLiteral("P-016");
    r.cantidadCotizada = MonOrden("4");
    r.cantidad = MonOrden("3");
    ordc::RechazoCantidad rechazo = ordc::RechazoCantidad::Ninguno;
    EXPECT_EQ(ordc::CantidadAdmitida(r, MonOrden("5"), rechazo), MonOrden("4"));
    EXPECT_EQ(rechazo, ordc::RechazoCantidad::Mayor);
    EXPECT_EQ(ordc::CantidadAdmitida(r, MonOrden("0"), rechazo), MonOrden("0"));
    EXPECT_EQ(rechazo, ordc::RechazoCantidad::Ninguno);
    // Below 0 the line keeps what it had.
    EXPECT_EQ(ordc::CantidadAdmitida(r, MonOrden("-2"), rechazo), MonOrden("3"));
    EXPECT_EQ(rechazo, ordc::RechazoCantidad::Negativa);

    EXPECT_EQ(ordc::CorrigeCentavo(MonOrden("5.00"), 1), MonOrden("5.01"));
    EXPECT_EQ(ordc::CorrigeCentavo(MonOrden("5.00"), -1), MonOrden("4.99"));
    // A correction takes off or adds one cent, but the result does not go below 0.
    EXPECT_EQ(ordc::CorrigeCentavo(MonOrden("0.01"), -1), MonOrden("0"));
    EXPECT_EQ(ordc::CorrigeCentavo(MonOrden("0"), -1), MonOrden("0"));

    // Both lines start as copies of r, with 3 ordered and no price. The second one keeps price 0
    // throughout, which is what the next check depends on.
    std::vector<ordc::RenglonOrden> lineas(2, r);
    lineas[0].cantidad = MonOrden("2.5");
    lineas[0].precio = MonOrden("10");
    lineas[0].importe = MonOrden("25");
    lineas[0].impuesto = MonOrden("4");
    lineas[1].cantidad = MonOrden("1.4");
    lineas[1].importe = MonOrden("1000.5");
    EXPECT_FALSE(ordc::VerificarPrecioCero(lineas));  // a quantity at price 0
    // VerificarPrecioCero gives true when the order may go on. A line with quantity 0 is not
    // ordered, so its missing price no longer matters.
    lineas[1].cantidad = MonOrden("0");
    EXPECT_TRUE(ordc::VerificarPrecioCero(lineas));
    // The quantity is put back for the audit text. Its total depends on rounding at every step:
    // 2.5 + 1.4 is 3.9, which rounded once would be 4. The amount includes the tax: 25 + 4 +
    // 1,000.50 = 1,029.50.
    lineas[1].cantidad = MonOrden("1.4");
    // Each addition of the quantity is rounded: 2.5 gives 2, then 3.4 gives 3.
    EXPECT_EQ(ordc::DatosBITdeOC(lineas),
              QStringLiteral(" con Productos/Servicios = 2 Cantidad Total OC = 3.0000  Importe Total OC = $ 1,029.50"));
}

}  // namespace

// Covers the TEST_P cases of the OrdenCompra fixture only. Those of TotalesOrdenCompra are plain
// tests, which run once and need no connection.
PROVEXA_INSTANCIA_MOTORES(OrdenCompra);
