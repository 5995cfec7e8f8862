// Saving and cancelling a purchase receipt: unit costs, the order's counters and status from
// what is stored, saves racing at two workstations, stale saves, and the cancellation with its
// questions, give-back, invoices and kardex rebuild.

#include <QStringList>
#include <functional>
#include <tuple>

#include "core/bitacora.h"
#include "core/clave_supervisor.h"
#include "core/moneda_bd.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "inventory/base_orden_entrada.h"
#include "inventory/receipts/entrada_compra.h"
#include "inventory/receipts/guarda_entrada.h"

namespace provexa::pruebas {
namespace {

using namespace entradas;

class GuardaEntradaPrueba : public PruebaOrdenEntrada {
protected:
    // The receipt as stored now, as the form loads it.
    EntradaCompra Carga(int folio)
    {
        const LecturaEntrada l = LeeEntrada(con, gEmpClave, folio);
        EXPECT_TRUE(l.ok && l.entrada);
        return l.entrada ? *l.entrada : EntradaCompra{};
    }
    QString Linea(int folio, int consecutivo, const char* columnas)
    {
        const RecordsetRef rs = con->Ejecuta(QStringLiteral("SELECT ") + QString::fromLatin1(columnas) +
                                                 QStringLiteral(" FROM INV_DetalleEntradaCompra WHERE EMP_Clave = 1 AND "
                                                                "CEC_ForClave = 1 AND CEC_Folio = ? AND DEC_Consecutivo = ?"),
                                             {folio, consecutivo});
        if (!rs || rs->EOF_()) return QStringLiteral("<none>");
        QStringList r;
        for (int i = 0; i < rs->Columnas().size(); ++i)
            r << (rs->Campo(i).isNull() ? QStringLiteral("-") : TextoCeldaNumero(LeeMoneda(rs->Campo(i))));
        return r.join(QLatin1Char('|'));
    }
    QString Estatus(int folio)
    {
        return Valor(QStringLiteral("SELECT CEC_Estatus FROM INV_CuerpoEntradaCompra WHERE EMP_Clave = 1 AND "
                                    "CEC_ForClave = 1 AND CEC_Folio = ?"),
                     {folio})
            .toString()
            .trimmed();
    }
    int Bitacoras(long accion)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 6 AND BIT_Accion = ?"), {int(accion)}).toInt();
    }
};

TEST_P(GuardaEntradaPrueba, CostoUnitarioSegunImpuesto)
{
    // A product whose tax type has no row keeps the grid's price: written past the reference
    // check, as a database filled from elsewhere may hold one.
    const bool sqlite = con->motor() == sql::Motor::SQLite;
    Ejecuta(sqlite ? QStringLiteral("PRAGMA foreign_keys = OFF")
                   : QStringLiteral("SET session_replication_role = replica"));
    Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                           "PRD_UnidadCompra, PRD_UnidadVenta, TIM_Clave, TII_Clave) VALUES ('D4', 'D4', 1, 2101, 1, 1, "
                           "1, 9)"));
    Ejecuta(sqlite ? QStringLiteral("PRAGMA foreign_keys = ON") : QStringLiteral("SET session_replication_role = DEFAULT"));
    struct Caso {
        const char* producto;
        bool separar;
        const char* costo;
    };
    int folio = 0;
    for (const Caso& c : {Caso{"A1", true, "100"}, Caso{"A1", false, "116"}, Caso{"D4", false, "98.765"}}) {
        ++folio;
        Orden(700 + folio, {{1, c.producto, "10", "98.7654", "0", "0", "0", "1000"}});
        Parametros().PAR_SepararIVA = c.separar;
        EntradaCompra e = DeOrden(folio, 700 + folio);
        e.renglones[0][col::kImporte] = QStringLiteral("1,000.00");
        ASSERT_EQ(Guarda(e, true), FinGuardado::Hecho) << c.producto;
        EXPECT_EQ(Linea(folio, 0, "DEC_CostoUnitario"), QString::fromLatin1(c.costo)) << c.producto << c.separar;
    }
}

TEST_P(GuardaEntradaPrueba, EstatusDeLaOrdenYRecepcionDeNuevo)
{
    Orden(800, {{1, "A1", "20"}, {2, "B2", "30"}});
    EntradaCompra e = DeOrden(1, 800);
    ASSERT_EQ(Guarda(e, true), FinGuardado::Hecho);
    EXPECT_EQ(EstatusOrden(800), QStringLiteral("T"));  // 50 of 50

    Orden(801, {{1, "A1", "20"}, {2, "B2", "30"}});
    EntradaCompra p = DeOrden(2, 801);
    Recibe(p, 1, "10");
    ASSERT_EQ(Guarda(p, true), FinGuardado::Hecho);
    EXPECT_EQ(EstatusOrden(801), QStringLiteral("P"));  // 30 of 50
    EXPECT_EQ(LineaOrden(801, 2), QStringLiteral("10|20"));
    EXPECT_EQ(Linea(2, 1, "DEC_CantEntrada, DEC_CantSaldo, ORDC_Renglon"), QStringLiteral("10|30|2"));

    // Saved again with 6 in place of 10: the order line holds what was there before plus 6.
    EntradaCompra otra = Carga(2);
    Recibe(otra, 1, "6");
    ASSERT_EQ(Guarda(otra, false), FinGuardado::Hecho);
    EXPECT_EQ(LineaOrden(801, 2), QStringLiteral("6|24"));
    EXPECT_EQ(LineaOrden(801, 1), QStringLiteral("20|0"));
    // A line removed gives its quantity back.
    Recibe(otra, 0, "0");
    ASSERT_EQ(Guarda(otra, false), FinGuardado::Hecho);
    EXPECT_EQ(LineaOrden(801, 1), QStringLiteral("0|20"));
    EXPECT_EQ(EstatusOrden(801), QStringLiteral("P"));
    EXPECT_EQ(Bitacoras(accion_bitacora::kNuevo), 2);
    EXPECT_EQ(Bitacoras(accion_bitacora::kCambio), 2);
}

TEST_P(GuardaEntradaPrueba, CambioDeOrdenSoloAlGuardar)
{
    Orden(810, {{1, "A1", "10"}});
    Orden(811, {{1, "B2", "10"}});
    EntradaCompra e = DeOrden(1, 810);
    ASSERT_EQ(Guarda(e, true), FinGuardado::Hecho);
    // Switched on screen and left without saving: neither order moves.
    EntradaCompra cambiada = Carga(1);
    const std::optional<OrdenEntrada> o = LeeOrdenEntrada(con, 811);
    ASSERT_TRUE(o);
    CopiaOrden(*o, cambiada);
    EXPECT_EQ(LineaOrden(810, 1), QStringLiteral("10|0"));
    EXPECT_EQ(LineaOrden(811, 1), QStringLiteral("0|0"));
    EXPECT_EQ(EstatusOrden(810), QStringLiteral("T"));
    // Saved: the first order gets its quantities back, the second receives.
    cambiada.campos[campo::kOrden] = QStringLiteral("811");
    ASSERT_EQ(Guarda(cambiada, false), FinGuardado::Hecho);
    EXPECT_EQ(LineaOrden(810, 1), QStringLiteral("0|10"));
    EXPECT_EQ(EstatusOrden(810), QStringLiteral(""));
    EXPECT_EQ(LineaOrden(811, 1), QStringLiteral("10|0"));
    EXPECT_EQ(EstatusOrden(811), QStringLiteral("T"));
}

TEST_P(GuardaEntradaPrueba, DosEstacionesRecibenLaMismaOrden)
{
    Orden(820, {{1, "A1", "10"}});
    const ConexionRef otra = base->Abre();
    ASSERT_TRUE(otra);
    // Both loaded the order with 10 pending.
    EntradaCompra a = DeOrden(1, 820);
    EntradaCompra b = DeOrden(2, 820);
    Recibe(a, 0, "3");
    Recibe(b, 0, "4");
    ASSERT_EQ(Guarda(a, true), FinGuardado::Hecho);
    ASSERT_EQ(Guarda(b, true, otra), FinGuardado::Hecho);
    EXPECT_EQ(LineaOrden(820, 1), QStringLiteral("7|3"));
    EXPECT_EQ(Linea(2, 0, "DEC_CantEntrada, DEC_CantSaldo"), QStringLiteral("7|7"));
    EXPECT_EQ(EstatusOrden(820), QStringLiteral("P"));
}

TEST_P(GuardaEntradaPrueba, FolioGuardadoEntretantoTomaElSiguiente)
{
    Orden(830, {{1, "A1", "10"}});
    EntradaCompra e = DeOrden(5, 830);
    Entrada(5);  // another workstation saved folio 5 meanwhile
    Entrada(9);
    const ResultadoGuardado r = GuardaTextos(e, true);
    ASSERT_EQ(r.fin, FinGuardado::Hecho);
    EXPECT_EQ(r.folio, 10);
    EXPECT_TRUE(r.folioMovido);
    EXPECT_EQ(e.campos[campo::kFolio], QStringLiteral("10"));
    EXPECT_EQ(Linea(10, 0, "DEC_Cantidad"), QStringLiteral("10"));
}

TEST_P(GuardaEntradaPrueba, CambiadaOProcesadaEnOtraEstacionSeRechaza)
{
    Orden(840, {{1, "A1", "10"}});
    EntradaCompra e = DeOrden(1, 840);
    Recibe(e, 0, "4");
    ASSERT_EQ(Guarda(e, true), FinGuardado::Hecho);
    for (const char* otraEstacion : {"UPDATE INV_CuerpoEntradaCompra SET VersionFila = VersionFila + 1",
                                     "UPDATE INV_CuerpoEntradaCompra SET CEC_Estatus = 'A'"}) {
        EntradaCompra vieja = Carga(1);
        Ejecuta(QString::fromLatin1(otraEstacion));
        Recibe(vieja, 0, "9");
        EXPECT_EQ(Guarda(vieja, false), FinGuardado::Modificada) << otraEstacion;
        EXPECT_TRUE(EsDocumentoModificado(con->Errors()));
        EXPECT_EQ(LineaOrden(840, 1), QStringLiteral("4|6"));
        EXPECT_EQ(Linea(1, 0, "DEC_Cantidad"), QStringLiteral("4"));
    }
}

TEST_P(GuardaEntradaPrueba, CadaLineaMueveSuRenglonDeOrden)
{
    Orden(850, {{1, "A1", "5"}, {2, "B2", "5"}, {3, "A1", "7"}});
    EntradaCompra e = DeOrden(1, 850);
    Recibe(e, 0, "2");  // order line 1
    Recibe(e, 2, "3");  // order line 3
    // A line typed by hand: the first line of its product with a quantity pending (line 1).
    e.renglones[3] = e.renglones[0];
    e.renglonesOrden[3] = 0;
    Recibe(e, 3, "1");
    ASSERT_EQ(Guarda(e, true), FinGuardado::Hecho);
    EXPECT_EQ(LineaOrden(850, 1), QStringLiteral("3|2"));
    EXPECT_EQ(LineaOrden(850, 3), QStringLiteral("3|4"));
    EXPECT_EQ(Linea(1, 3, "ORDC_Renglon"), QStringLiteral("1"));
    // Line 1 full: a typed line moves line 3.
    Orden(851, {{1, "A1", "5", "100", "5", "0"}, {2, "A1", "7"}});
    EntradaCompra t = EntradaNueva(2, QDate(2026, 11, 3));
    t.campos[campo::kOrden] = QStringLiteral("851");
    t.renglones[0] = e.renglones[0];
    Recibe(t, 0, "2");
    ASSERT_EQ(Guarda(t, true), FinGuardado::Hecho);
    EXPECT_EQ(LineaOrden(851, 1), QStringLiteral("5|0"));
    EXPECT_EQ(LineaOrden(851, 2), QStringLiteral("2|5"));
    // A row whose order line belongs to another product (rows moved in the grid) moves a line of
    // its own product.
    Orden(852, {{1, "A1", "5"}, {2, "B2", "5"}});
    EntradaCompra m = DeOrden(3, 852);
    std::swap(m.renglonesOrden[0], m.renglonesOrden[1]);
    ASSERT_EQ(Guarda(m, true), FinGuardado::Hecho);
    EXPECT_EQ(LineaOrden(852, 1), QStringLiteral("5|0"));
    EXPECT_EQ(LineaOrden(852, 2), QStringLiteral("5|0"));
}

TEST_P(GuardaEntradaPrueba, FacturasSeEscribenConElParametro)
{
    Orden(860, {{1, "A1", "10"}});
    EntradaCompra e = DeOrden(1, 860);
    facturas.filas[1] = {QStringLiteral("F-1"), QStringLiteral("01/11/2026"), QStringLiteral("30/11/2026"),
                         QStringLiteral("16"), QStringLiteral("1,160.00"), QStringLiteral("7"), QString()};
    ASSERT_EQ(Guarda(e, true), FinGuardado::Hecho);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_DetalleFacturas")).toInt(), 0);
    Parametros().PAR_CapturaFacturas = true;
    EntradaCompra c = Carga(1);
    ASSERT_EQ(Guarda(c, false), FinGuardado::Hecho);
    EXPECT_EQ(Filas(QStringLiteral("SELECT CXP_Tipo, CXP_Folio, CXP_Factura, CXP_PorcIVA, CXP_ClaveDirectorio, "
                                   "CXP_FechaVen FROM CXP_DetalleFacturas")),
              QStringList{QStringLiteral("1|1|F-1|16|7|2026-11-30")});
    EXPECT_EQ(LeeMoneda(Valor(QStringLiteral("SELECT CXP_Importe FROM CXP_DetalleFacturas"))),
              QuitaComasMoneda(QStringLiteral("1160")));
}

TEST_P(GuardaEntradaPrueba, TextoDeBitacora)
{
    EntradaCompra e = EntradaNueva(15, QDate(2026, 11, 3));
    const char* lineas[3][3] = {{"A1", "10", "1,000.00"}, {"B2", "20", "200.00"}, {"C3", "10", "34.50"}};
    for (int i = 0; i < 3; ++i) {
        e.renglones[size_t(i)][col::kProducto] = QString::fromLatin1(lineas[i][0]);
        e.renglones[size_t(i)][col::kRecibido] = QString::fromLatin1(lineas[i][1]);
        e.renglones[size_t(i)][col::kImporte] = QString::fromLatin1(lineas[i][2]);
    }
    e.renglones[3][col::kRecibido] = QStringLiteral("5");  // no product: not counted
    e.etiquetas.impuestos = QStringLiteral("197.52");
    e.campos[campo::kOrden] = QStringLiteral("44");
    e.campos[campo::kProveedor] = QStringLiteral("101");
    e.campos[campo::kReferencia] = QStringLiteral("FAC-9");
    EXPECT_EQ(DatosBITdeEXC(DocumentoDe(e)), QStringLiteral(" con Renglones = 3 Cantidad de Prods: 40  Importe Total ENT = $ 1234.5 "
                                               "+ Impuestos: 197.52  OC : 44 Prov : 101 Ref : FAC-9"));
    // The order, supplier and reference are named as their fields show them: a receipt typed
    // without an order names none (a stored one read back shows, and names, order 0), and a
    // reference keeps the blanks it was typed with.
    e.campos[campo::kOrden].clear();
    e.campos[campo::kReferencia] = QStringLiteral(" FAC-9 ");
    e.etiquetas.impuestos.clear();
    EXPECT_EQ(DatosBITdeEXC(DocumentoDe(e)), QStringLiteral(" con Renglones = 3 Cantidad de Prods: 40  Importe Total ENT = $ "
                                                            "1234.5 + Impuestos:   OC :  Prov : 101 Ref :  FAC-9 "));
}

TEST_P(GuardaEntradaPrueba, ImporteFueraDeSuColumnaSeRechazaSinEscribirNada)
{
    // Each figure past its NUMERIC(18,4) column is refused before anything is written, naming the
    // line or the total, alike on both engines (SQLite would store it, the server refuse it raw).
    struct Caso {
        const char* nombre;
        int fila;            // the row changed (-1: a header field)
        int columna;         // its cell, or the header field
        const char* valor;
        int renglon;         // the line named (0: a total)
    };
    const Caso casos[] = {
        {"importe del renglón", 0, col::kImporte, "100,000,000,000,000.00", 1},
        {"cantidad por costo", 1, col::kCosto, "10,000,000,000,000.0000", 2},
        {"costo que resulta de la cantidad", 1, col::kRecibido, "0.0001", 2},
        {"gasto", -1, campo::kFlete, "100,000,000,000,000", 0},
        {"subtotal", -2, 0, "60,000,000,000,000.00", 0},
    };
    int orden = 950;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.Limpia();
        Orden(++orden, {{1, "A1", "10", "1"}, {2, "B2", "10", "1000000000000"}});
        EntradaCompra e = DeOrden(1, orden);
        if (c.fila >= 0) {
            e.renglones[size_t(c.fila)][size_t(c.columna)] = QString::fromLatin1(c.valor);
        } else if (c.fila == -1) {
            e.campos[size_t(c.columna)] = QString::fromLatin1(c.valor);
        } else {
            // Two lines that fit their columns, whose sum does not.
            for (size_t f : {size_t(0), size_t(1)}) {
                e.renglones[f][col::kRecibido] = QStringLiteral("1");
                e.renglones[f][col::kCosto] = QString::fromLatin1(c.valor);
                e.renglones[f][col::kImporte] = QString::fromLatin1(c.valor);
            }
        }
        const QString antes = LineaOrden(orden, 2);
        const ResultadoGuardado r = GuardaTextos(e, true);
        EXPECT_EQ(r.fin, FinGuardado::Excede);
        EXPECT_EQ(r.renglonExcedido, c.renglon);
        EXPECT_EQ(dialogos.Cuenta(c.renglon > 0 ? entradas::textos::RenglonExcede(c.renglon) : entradas::textos::kTotalExcede),
                  1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaCompra")).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaCompra")).toInt(), 0);
        EXPECT_EQ(LineaOrden(orden, 2), antes);
        EXPECT_FALSE(con->EnTransaccion());
    }
}

TEST_P(GuardaEntradaPrueba, ElDocumentoRechazaLoQueNoCabeComoLaVentana)
{
    // The receipt saved as its value, as a loader or another window would: a figure typed past
    // its column (one the value cannot even hold reads as 0) and a value past its column are
    // refused naming the line, as the window refuses them, with nothing written on either engine.
    const Moneda kCatorceCifras = Moneda::DeDiezmilesimos(int64_t(100000000000000) * 10000);
    struct Caso {
        const char* nombre;
        std::function<void(EntradaCompra&)> teclea;
        std::function<void(DocumentoEntrada&)> cambia;
        int renglon;
    };
    const Caso casos[] = {
        {"costo de 10^15 tecleado",
         [](EntradaCompra& e) { e.renglones[0][col::kCosto] = QStringLiteral("1,000,000,000,000,000"); }, {}, 1},
        {"cantidad de 10^14 tecleada",
         [](EntradaCompra& e) { e.renglones[1][col::kRecibido] = QStringLiteral("100,000,000,000,000"); }, {}, 2},
        {"cantidad de 10^14 en el documento", {},
         [&](DocumentoEntrada& d) { d.renglones[1]->recibido = kCatorceCifras; }, 2},
        {"costo de 10^14 en el documento", {}, [&](DocumentoEntrada& d) { d.renglones[0]->costo = kCatorceCifras; }, 1},
        {"gasto de 10^14 en el documento", {}, [&](DocumentoEntrada& d) { d.gastos[0] = kCatorceCifras; }, 0},
    };
    int orden = 970;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.Limpia();
        Orden(++orden, {{1, "A1", "10", "1"}, {2, "B2", "10", "1"}});
        EntradaCompra e = DeOrden(1, orden);
        if (c.teclea) c.teclea(e);
        DocumentoEntrada d = DocumentoDe(e);
        if (c.cambia) c.cambia(d);
        const QString antes = LineaOrden(orden, 2);
        const ResultadoGuardado r = GuardaEntrada(*con, gEmpClave, gUsuarioID, d, true, facturas);
        EXPECT_EQ(r.fin, FinGuardado::Excede);
        EXPECT_EQ(r.renglonExcedido, c.renglon);
        EXPECT_EQ(dialogos.Textos(), QStringList{c.renglon > 0 ? entradas::textos::RenglonExcede(c.renglon)
                                                               : entradas::textos::kTotalExcede});
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaCompra")).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaCompra")).toInt(), 0);
        EXPECT_EQ(LineaOrden(orden, 2), antes);
        EXPECT_FALSE(con->EnTransaccion());
    }
}

TEST_P(GuardaEntradaPrueba, SubtotalQueAlRedondearPasaDeSuColumnaSeRechaza)
{
    // 99,999,999,999,999.99 and half of 0.01: a subtotal of ...999.995 fits its column, but the
    // label the header is written from shows it rounded, 100,000,000,000,000.00. Refused and
    // named before anything is written, alike on both engines (the server refused it raw as a
    // database failure, SQLite stored it past its column).
    Orden(960, {{1, "A1", "10", "1"}, {2, "B2", "10", "1"}});
    EntradaCompra e = DeOrden(1, 960);
    for (const auto& [f, importe, descuento] : {std::tuple{size_t(0), "99,999,999,999,999.99", ""},
                                                std::tuple{size_t(1), "0.01", "50"}}) {
        e.renglones[f][col::kRecibido] = QStringLiteral("1");
        e.renglones[f][col::kCosto] = QString::fromLatin1(importe);
        e.renglones[f][col::kImporte] = QString::fromLatin1(importe);
        e.renglones[f][col::kPorIva] = QStringLiteral("0");
        e.renglones[f][col::kPorDescuento] = QString::fromLatin1(descuento);
    }
    AplicaTotales(e);
    ASSERT_EQ(e.etiquetas.subTotal, QStringLiteral("100,000,000,000,000.00"));
    const ResultadoGuardado r = GuardaTextos(e, true);
    EXPECT_EQ(r.fin, FinGuardado::Excede);
    EXPECT_EQ(r.renglonExcedido, 0);
    EXPECT_EQ(dialogos.Textos(), QStringList{entradas::textos::kTotalExcede});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaCompra")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaCompra")).toInt(), 0);
    EXPECT_FALSE(con->EnTransaccion());
}

// --- Cancellation ---

class BajaEntradaPrueba : public GuardaEntradaPrueba {
protected:
    void SetUp() override
    {
        GuardaEntradaPrueba::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        InstalaDialogosSupervisor([this] { gClaveSupervisorOK = claveCorrecta; }, [this] { gFechaProceso = fechaMovida; });
        Parametros().PAR_CapturaFacturas = true;
        Orden(900, {{1, "A1", "10"}});
        guardada = DeOrden(1, 900);
        Recibe(guardada, 0, "6");
        facturas.filas[1] = {QStringLiteral("F-1"), QStringLiteral("01/11/2026"), QStringLiteral("30/11/2026"),
                             QStringLiteral("16"), QStringLiteral("696.00"), QStringLiteral("7"), QString()};
        ASSERT_EQ(Guarda(guardada, true), FinGuardado::Hecho);
        // A posted entry of A1 and a balance row gone wrong, which the rebuild puts right.
        Documento(1, QDate(2026, 12, 1), "E", 1, 1, {{QStringLiteral("A1"), QStringLiteral("5"), QStringLiteral("10"),
                                                       QStringLiteral("50")}});
        ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
        correctos = Saldos(QStringLiteral("A1"));
        Ejecuta(QStringLiteral("UPDATE INV_Existencias SET EXI_ExistenciaActual = 99 WHERE PRD_Codigo = 'A1'"));
        estropeados = Saldos(QStringLiteral("A1"));
        ASSERT_NE(correctos, estropeados);
    }
    void TearDown() override
    {
        InstalaDialogosSupervisor({}, {});
        GuardaEntradaPrueba::TearDown();
    }
    // Nothing of the receipt, its order, its invoices or the stock changed.
    void SinCambios()
    {
        EXPECT_EQ(Estatus(1), QStringLiteral(""));
        EXPECT_EQ(LineaOrden(900, 1), QStringLiteral("6|4"));
        EXPECT_EQ(Valor(QStringLiteral("SELECT CXP_Estatus FROM CXP_DetalleFacturas")).toString().trimmed(), QString());
        EXPECT_EQ(Bitacoras(accion_bitacora::kCancelacion), 0);
        EXPECT_EQ(Saldos(QStringLiteral("A1")), estropeados);
    }

    bool claveCorrecta = true;
    QDate fechaMovida;
    EntradaCompra guardada;
    QStringList correctos, estropeados;
};

TEST_P(BajaEntradaPrueba, FechaAnteriorAlProcesoSoloPregunta)
{
    gFechaProceso = QDate(2026, 11, 10);
    fechaMovida = QDate(2026, 11, 1);
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    EXPECT_FALSE(ConfirmaBajaEntrada(Carga(1), gFechaProceso));
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kFechaMinimaProceso), 1);
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kClaveBaja), 0);
    EXPECT_EQ(gFechaProceso, QDate(2026, 11, 1));
    SinCambios();
    // Pressed again after the date moved: the password is asked.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_TRUE(ConfirmaBajaEntrada(Carga(1), gFechaProceso));
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kClaveBaja), 1);
}

TEST_P(BajaEntradaPrueba, ClaveIncorrectaNoEscribeNada)
{
    claveCorrecta = false;
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_FALSE(ConfirmaBajaEntrada(Carga(1), gFechaProceso));
    EXPECT_EQ(dialogos.Cuenta(provexa::textos::kClaveSupervisorIncorrecta), 1);
    SinCambios();
}

TEST_P(BajaEntradaPrueba, AlmacenDeCualquierLineaAjenoSeRechaza)
{
    gAlmacenUsuario = 2;
    EntradaCompra e = Carga(1);
    e.renglones[0][col::kAlmacen] = QStringLiteral("0");  // the first line is not the only one looked at
    e.renglones[1][col::kAlmacen] = QStringLiteral("1");
    EXPECT_FALSE(ConfirmaBajaEntrada(e, gFechaProceso));
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("¿Desea eliminar la Entrada por Compra 1  ?. Una vez eliminado no se podrá "
                                             "recuperar ")),
              0);
    gAlmacenUsuario = 0;
}

TEST_P(BajaEntradaPrueba, BajaDevuelveMarcaFacturasYReconstruye)
{
    const EntradaCompra e = Carga(1);
    ASSERT_EQ(CancelaEntrada(*con, ContableDeBajaEntrada().ctx.contable, gEmpClave, gUsuarioID, e), FinGuardado::Hecho);
    EXPECT_EQ(Estatus(1), QStringLiteral("B"));
    EXPECT_EQ(LineaOrden(900, 1), QStringLiteral("0|10"));
    EXPECT_EQ(EstatusOrden(900), QStringLiteral(""));
    EXPECT_EQ(Valor(QStringLiteral("SELECT CXP_Estatus FROM CXP_DetalleFacturas")).toString(), QStringLiteral("B"));
    EXPECT_EQ(Saldos(QStringLiteral("A1")), correctos);
    EXPECT_EQ(Bitacoras(accion_bitacora::kCancelacion), 1);
    // Cancelled already (the form loaded before): nothing given back twice.
    EXPECT_EQ(CancelaEntrada(*con, ContableDeBajaEntrada().ctx.contable, gEmpClave, gUsuarioID, Carga(1)), FinGuardado::Modificada);
    EXPECT_EQ(LineaOrden(900, 1), QStringLiteral("0|10"));
    // A form that loaded it before the cancellation cannot save it.
    EntradaCompra vieja = e;
    EXPECT_EQ(Guarda(vieja, false), FinGuardado::Modificada);
}

TEST_P(BajaEntradaPrueba, FallaAlReconstruirNoCambiaNada)
{
    Ejecuta(QStringLiteral("ALTER TABLE INV_Kardex RENAME TO INV_KardexFuera"));
    EXPECT_EQ(CancelaEntrada(*con, ContableDeBajaEntrada().ctx.contable, gEmpClave, gUsuarioID, Carga(1)), FinGuardado::Falla);
    Ejecuta(QStringLiteral("ALTER TABLE INV_KardexFuera RENAME TO INV_Kardex"));
    SinCambios();
}

PROVEXA_INSTANCIA_MOTORES(GuardaEntradaPrueba);
PROVEXA_INSTANCIA_MOTORES(BajaEntradaPrueba);

}  // namespace
}  // namespace provexa::pruebas
