// The official receipt's rules without a window: the folio of a new receipt between two
// workstations, the navigation procedure, the invoice rows, the net total, the capture modes and
// the authorisation key.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <utility>

#include "accountinglink/contexto_sesion.h"
#include "core/archivo_psw.h"
#include "core/base_nucleo.h"
#include "core/claves_empresa.h"
#include "core/folios.h"
#include "core/valores.h"
#include "platform/programa/carpeta.h"
#include "support/dialogos_guion.h"
#include "treasury/procedimientos_tesoreria.h"
#include "treasury/recibos/clave_autorizacion_recibo.h"
#include "treasury/recibos/modos_captura.h"
#include "treasury/recibos/recibo.h"
#include "treasury/recibos/rejilla_facturas_recibo.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::pruebas {
namespace {

using namespace recibos;

// Fixture for the cases that need a database: the connection, the scripted dialogs and the query
// helpers come from PruebaNucleo. Cases written as plain TEST further down use no database and
// leave this fixture out.
class ReglasRecibo : public PruebaNucleo {
protected:
    void SetUp() override
    {
        PruebaNucleo::SetUp();
        // A skip or a fatal failure raised inside the base SetUp only returns from that function,
        // so it has to be checked here before anything relies on the connection.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosTesoreria();
    }
    // Stores the bare minimum of a receipt, always of type 1; the default empty status is the
    // committed one. It must return void because ASSERT_EQ leaves by a plain return, which ends
    // this helper but not the test that called it.
    void Recibo(int folio, const char* estatus = "")
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_Estatus, "
                                                    "SPA_Tipo) VALUES (?, ?, 1)"),
                                     {folio, QString::fromLatin1(estatus)}),
                  1);
    }
    // Counts the folios a workstation holds, of whatever company or kind, so a test can tell its
    // own reservations from another station's.
    int Reservas(const char* estacion)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_FolioUtilizado WHERE FOU_NombreComputadora = ?"),
                     {QString::fromLatin1(estacion)})
            .toInt();
    }
};

TEST_P(ReglasRecibo, UnReciboNuevoTomaElSiguienteFolioQueNadieTiene)
{
    RepositorioRecibos repo(con);
    // With no receipts stored the last folio is 0, not an empty value, which is why the first new
    // folio comes out as 1.
    EXPECT_EQ(repo.BuscaUltimo().value_or(-1), 0);
    // Another workstation holds folio 1 of the kind.
    gNombreComputadora = QStringLiteral("ESTACION2");
    EXPECT_EQ(repo.NuevoFolio(gEmpClave).value_or(-1), 1);
    gNombreComputadora = QStringLiteral("ESTACION1");
    // The workstation name is a global that the reservation goes by. Folio 1 is still held by
    // ESTACION2 and no receipt is stored, so ESTACION1 gets 2.
    EXPECT_EQ(repo.NuevoFolio(gEmpClave).value_or(-1), 2);
    EXPECT_EQ(Reservas("ESTACION1"), 1);
    // Releasing frees only this workstation's folios.
    EXPECT_TRUE(repo.LiberaFolios(gEmpClave));
    EXPECT_EQ(Reservas("ESTACION1"), 0);
    EXPECT_EQ(Reservas("ESTACION2"), 1);
    // Stored receipts count from their highest folio.
    Recibo(7);
    Recibo(3);
    // 7 was inserted before 3, so the answer is the highest folio and not the latest row. The next
    // one is 8, even though ESTACION2 still holds folio 1.
    EXPECT_EQ(repo.BuscaUltimo().value_or(-1), 7);
    EXPECT_EQ(repo.NuevoFolio(gEmpClave).value_or(-1), 8);
}

TEST_P(ReglasRecibo, LaBusquedaRecorreLosFoliosConHuecosYSeDetieneEnLosExtremos)
{
    RepositorioRecibos repo(con);
    using A = RepositorioRecibos::Accion;
    // An empty table has nothing in any direction.
    for (A a : {A::Primero, A::Anterior, A::Siguiente, A::Ultimo}) {
        const auto b = repo.Busca(a, 5);
        // Finding nothing is a successful search: ok stays true and the folio is an empty
        // optional. Callers have to look at both.
        EXPECT_TRUE(b.ok);
        EXPECT_FALSE(b.folio) << int(a);
    }
    // Leaves gaps between 4, 9 and 15. Folio 9 is cancelled on purpose: the moves below must still
    // stop on it, because navigation does not filter by status.
    for (int f : {4, 9, 15}) Recibo(f, f == 9 ? "B" : "");
    struct Caso {
        A accion;
        int desde;
        std::optional<int32_t> folio;
    };
    // The starting folio need not exist: next from 5 gives 9, previous from 100 gives 15 and next
    // from 0 gives 4. Past either end the result is empty instead of wrapping round or repeating
    // the current folio.
    for (const Caso& c : {Caso{A::Primero, 0, 4}, Caso{A::Ultimo, 0, 15}, Caso{A::Siguiente, 4, 9},
                          Caso{A::Siguiente, 5, 9},  // a folio in a gap
                          Caso{A::Siguiente, 15, std::nullopt}, Caso{A::Anterior, 15, 9}, Caso{A::Anterior, 9, 4},
                          Caso{A::Anterior, 4, std::nullopt}, Caso{A::Anterior, 100, 15}, Caso{A::Siguiente, 0, 4}}) {
        const auto b = repo.Busca(c.accion, c.desde);
        EXPECT_TRUE(b.ok);
        EXPECT_EQ(b.folio, c.folio) << int(c.accion) << " desde " << c.desde;
    }
    const auto e = repo.EstatusDe(9);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.estatus.value_or(QString()), QStringLiteral("B"));
    EXPECT_EQ(BuscaEstatus(*e.estatus)->etiqueta, QStringLiteral("**BAJA**"));
    // Folio 10 is not stored and so has no status at all, which differs from a committed receipt,
    // whose status is stored but empty.
    EXPECT_FALSE(repo.EstatusDe(10).estatus);
}

const QString kTituloNeto = QStringLiteral("Recibo Oficial");

// Loaded lines of these amounts.
std::vector<LineaRecibo> LineasDeImportes(const QStringList& importes)
{
    // Only the amount is filled in; the other fields keep their defaults, which is enough for the
    // totals tested with these lines.
    std::vector<LineaRecibo> lineas;
    for (const QString& i : importes) {
        LineaRecibo l;
        l.importe = TextoAMoneda(i);
        lineas.push_back(l);
    }
    return lineas;
}

TEST_P(ReglasRecibo, ElTotalNetoRestaLasRetencionesGuardadas)
{
    Recibo(12);
    // A second receipt, so that a retention stored under folio 13 can show that the total of folio
    // 12 leaves it out.
    Recibo(13);
    RepositorioRecibos repo(con);
    const std::vector<LineaRecibo> importes = LineasDeImportes({QStringLiteral("1,000.00"), QStringLiteral("500.25")});
    const Moneda iva = TextoAMoneda(QStringLiteral("160.00"));
    // No retention rows.
    EXPECT_EQ(TotalRetenciones(repo, 12, importes, iva, kTituloNeto), TextoAMoneda(QStringLiteral("1660.25")));
    // Lines and VAT make 1,000.00 + 500.25 + 160.00 = 1,660.25. Of these rows only 100.10 counts:
    // the NULL amount takes off nothing and the 50 belongs to folio 13, which leaves 1,560.15.
    Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoRet (SPA_Folio, SPA_CuentaRet, SPA_Importe) VALUES "
                           "(12, '2101 01', 100.10), (12, '2101 01', NULL), (13, '2101 01', 50)"));
    const auto total = TotalRetenciones(repo, 12, importes, iva, kTituloNeto);
    ASSERT_TRUE(total);
    EXPECT_EQ(*total, TextoAMoneda(QStringLiteral("1560.15")));
    EXPECT_EQ(TextoTotalRecibo(*total), QStringLiteral("1,560.15"));
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// Lines, VAT and stored retentions whose net total lies past the money type: no total (the window
// shows it blank) and the notice, never the total short of an amount.
TEST_P(ReglasRecibo, ElTotalNetoQueNoCabeNoSeMuestra)
{
    Recibo(12);
    RepositorioRecibos repo(con);
    // A negative retention raises the total when it is subtracted, so it can push a sum that still
    // fits over the limit and can never bring back one that is already too large.
    Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoRet (SPA_Folio, SPA_CuentaRet, SPA_Importe) VALUES "
                           "(12, '2101 01', -99999999999999.9999)"));
    const QString grande = QStringLiteral("99,999,999,999,999.9999");
    struct Caso {
        QStringList importes;
        QString iva;
    };
    // Ten large lines, or nine plus an equal VAT, make 999,999,999,999,999.9990. In the third case
    // the lines reach 922,337,203,685,476.9991, which fits until the negative retention adds
    // almost 100 trillion more. The check must therefore cover every step of the sum, not just the
    // lines.
    for (const Caso& c : {Caso{QStringList(10, grande), QStringLiteral("0")},  // the lines alone
                          Caso{QStringList(9, grande), grande + QStringLiteral("0")},  // the VAT tips it
                          Caso{QStringList(9, grande) << QStringLiteral("22,337,203,685,477"),
                               QStringLiteral("0")}}) {  // fits before the retentions are taken off
        // Clears the notices of the previous case; otherwise the count of exactly one below would
        // hold only for the first.
        dialogos.Limpia();
        EXPECT_FALSE(TotalRetenciones(repo, 12, LineasDeImportes(c.importes), TextoAMoneda(c.iva), kTituloNeto))
            << c.importes.join(' ').toStdString();
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].texto, reportes_tesoreria::kTotalesExcedidos);
        EXPECT_EQ(dialogos.mostrados[0].titulo, kTituloNeto);
    }
}

// Runs the fixture's cases on the database engines. GoogleTest expands instantiations when it
// registers the tests, so the TEST_P cases further down are covered as well.
PROVEXA_INSTANCIA_MOTORES(ReglasRecibo);

// Builds a grid row as text, in the column order the colfac indexes expect: number, date, due
// date, VAT, ISR answer, amount, directory key and fiscal folio. The dates are fixed and the
// fiscal folio is left blank, so a test sets that cell itself when it matters.
RenglonFacturaRecibo FilaFactura(const char* numero, const char* iva, const char* importe, const char* directorio,
                                   const char* retIsr = "No")
{
    return {QString::fromLatin1(numero), QStringLiteral("01/11/2026"), QStringLiteral("30/11/2026"),
            QString::fromLatin1(iva),    QString::fromLatin1(retIsr),  QString::fromLatin1(importe),
            QString::fromLatin1(directorio), QString()};
}

FacturasRecibo ListaRecibo(std::initializer_list<RenglonFacturaRecibo> filas)
{
    FacturasRecibo f;
    // Row 0 is a blank filler, so the invoices start at index 1. The row numbers passed to
    // FacturaCompleta and FacturaRepetida, and the renglon of a read invoice, count in the same
    // way.
    f.filas = {RenglonFacturaRecibo{}};
    for (const auto& r : filas) f.filas.push_back(r);
    return f;
}

TEST(FacturasRecibo, CompletaRepetidaYTotal)
{
    struct Caso {
        RenglonFacturaRecibo fila;
        bool completa;
    };
    // Each refused row differs from the good one in a single cell, so a failure points at the rule
    // that broke. A directory key of 0 counts as no key.
    for (const Caso& c : {Caso{FilaFactura("F-1", "16", "100.00", "7"), true},
                          Caso{FilaFactura("F-1", "16", "0.40", "7"), false},  // rounds to 0
                          Caso{FilaFactura("F-1", "16", "100.00", "0"), false},
                          Caso{FilaFactura("F-1", "16", "100.00", "7", ""), false},  // no ISR answer
                          Caso{FilaFactura("", "16", "100.00", "7"), false}}) {
        EXPECT_EQ(FacturaCompleta(ListaRecibo({c.fila}), 1), c.completa) << c.fila[colfac::kImporte].toStdString();
    }
    // A single row is never repeated; the same number and VAT under another directory key is
    // another invoice.
    EXPECT_FALSE(FacturaRepetida(ListaRecibo({FilaFactura("F-1", "16", "10", "7")}), 1));
    // Rows 1 and 3 share number, VAT and directory key, though not the amount. Only the later one
    // is reported as repeated, so the first entry survives. The total does not look at repetition:
    // 100.00 + 50.50 + 20.00 = 170.50.
    const FacturasRecibo f = ListaRecibo({FilaFactura("F-1", "16", "100.00", "7"),
                                          FilaFactura("F-1", "16", "50.50", "8", "Si"),
                                          FilaFactura("F-1", "16", "20.00", "7")});
    EXPECT_FALSE(FacturaRepetida(f, 1));
    EXPECT_FALSE(FacturaRepetida(f, 2));
    EXPECT_TRUE(FacturaRepetida(f, 3));
    EXPECT_EQ(TotalFacturas(f), TextoAMoneda(QStringLiteral("170.50")));
}

TEST(FacturasRecibo, LaRejillaSeLeeUnaVezComoFacturasYSeMuestraIgual)
{
    // Rows without a number are no invoice; each invoice keeps the grid row it stands on.
    FacturasRecibo f = ListaRecibo({FilaFactura("F-1", "16", "1,250.5", "7", "si"), FilaFactura("", "16", "9", "8"),
                                    FilaFactura("F-3", "0", "20", "12")});
    // Index 3 is the third invoice because of the filler row. The surrounding spaces must be gone
    // once the row is read.
    f.filas[3][colfac::kUuid] = QStringLiteral(" 6F9619FF-8B86-D011-B42D-00C04FC964FF ");
    const std::vector<FacturaRecibo> facturas = FacturasDeRejilla(f);
    ASSERT_EQ(facturas.size(), 2u);
    const FacturaRecibo& a = facturas[0];
    EXPECT_EQ(a.factura, QStringLiteral("F-1"));
    // The text is day first: 01/11/2026 is 1 November, not 11 January.
    EXPECT_EQ(a.fecha, QDate(2026, 11, 1));
    EXPECT_EQ(a.vencimiento, QDate(2026, 11, 30));
    EXPECT_TRUE(a.retIsr);  // "si" as "Si"
    EXPECT_EQ(a.importe, TextoAMoneda(QStringLiteral("1250.50")));
    EXPECT_EQ(a.directorio, 7);
    EXPECT_EQ(a.renglon, 1);
    EXPECT_FALSE(facturas[1].retIsr);
    EXPECT_EQ(facturas[1].uuid, QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    // The row without a number is dropped from the result but still counts as a grid row, so the
    // second invoice keeps 3 and not 2. A message about it can then point at the right line.
    EXPECT_EQ(facturas[1].renglon, 3);
    // Shown again: the amount in the grid's picture, the answer as the list offers it.
    EXPECT_EQ(RenglonDeFactura(a), (RenglonFacturaRecibo{QStringLiteral("F-1"), QStringLiteral("01/11/2026"),
                                                         QStringLiteral("30/11/2026"), QStringLiteral("16"),
                                                         QStringLiteral("Si"), QStringLiteral("1,250.50"),
                                                         QStringLiteral("7"), QString()}));
    // A stored invoice without dates or directory key shows them blank.
    EXPECT_EQ(RenglonDeFactura(recibos::FacturaRecibo{})[colfac::kFecha], QString());
    EXPECT_EQ(RenglonDeFactura(recibos::FacturaRecibo{})[colfac::kDirectorio], QString());
}

// Stands in for the receipt window: keeps the total the grid shows.
class AnfitrionTotalFacturas final : public AnfitrionFacturasRecibo {
public:
    // Empty until the grid first reports. That keeps "never told" apart from "told to show a
    // blank", which arrives as an empty string.
    std::optional<QString> total;
    void MuestraTotalFacturas(const QString& t) override { total = t; }
    void MuestraNombreDirectorio(const QString&) override {}
    std::optional<std::pair<QString, QString>> BuscarDirectorio() override { return std::nullopt; }
    QString TituloRecibo() const override { return QStringLiteral("Facturas"); }
    std::unique_ptr<ContextoSesion> ContextoEvento() override { return std::make_unique<ContextoSesion>(); }
    void MuestraAyudaFactura(const QString&) override {}
};

TEST(FacturasRecibo, TotalQueNoCabeQuedaEnBlancoYSeAvisaUnaVez)
{
    // Ten invoices of 99 trillion: the sum leaves the money type. The grid shows no total (it
    // used to show the nine that fitted) and tells it once, not on every recount.
    DialogosGuionados d;
    catalogos::RejillaDatos datos(ColumnasFacturasRecibo());
    AnfitrionTotalFacturas anfitrion;
    // The grid works on datos itself and not on a copy: cells changed later through datos are seen
    // by the next recount. Both arguments are declared first so that they outlive it.
    RejillaFacturasRecibo rejilla(datos, anfitrion);
    datos.PonRenglones(10);
    const RenglonFacturaRecibo fila = FilaFactura("F-1", "16", "99,999,999,999,999.99", "7");
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < kColumnasFacturaRecibo; ++c) datos.PonCelda(r, c, fila[size_t(c)]);
    // Ten times 99,999,999,999,999.99 is 999,999,999,999,999.90, past the money type, so there is
    // no value at all rather than a partial sum.
    EXPECT_FALSE(TotalFacturas(rejilla.Facturas()));
    rejilla.SumaFacturas();
    rejilla.SumaFacturas();
    // An optional that was never set does not equal an empty string, so this also proves that the
    // blank was actually sent to the host.
    EXPECT_EQ(anfitrion.total, QString());
    EXPECT_EQ(d.Textos(), QStringList{textos_importes::kTotalExcedido});
    // Back within the type: shown, and told again only once it stops fitting anew.
    datos.PonCelda(9, colfac::kImporte, QStringLiteral("1"));
    rejilla.SumaFacturas();
    // Nine amounts make 899,999,999,999,999.91, and the 1 brings them to 900,000,000,000,000.91,
    // which fits. A recount that fits also rearms the notice, so the next overflow is told a
    // second time.
    EXPECT_EQ(anfitrion.total, QStringLiteral("900,000,000,000,000.91"));
    datos.PonCelda(9, colfac::kImporte, QStringLiteral("99,999,999,999,999.99"));
    rejilla.SumaFacturas();
    EXPECT_EQ(d.Cuenta(textos_importes::kTotalExcedido), 2);
}

TEST(TiposRecibo, UnaTablaDeTiposYEstatus)
{
    ASSERT_TRUE(BuscaTipoRecibo(2));
    EXPECT_EQ(BuscaTipoRecibo(2)->texto, QStringLiteral("Gastos por comprobar"));
    EXPECT_TRUE(BuscaTipoRecibo(2)->llevaCuentaPorComprobar);
    // The properties are independent of each other: type 6 both takes the flexible budget and
    // checks the invoice total, while 7 and 9 are tested only for the first and 1 and 3 only for
    // the second.
    for (int t : {6, 7, 9}) EXPECT_TRUE(BuscaTipoRecibo(t)->presupuestoFlexible) << t;
    for (int t : {1, 3, 6}) EXPECT_TRUE(BuscaTipoRecibo(t)->compruebaTotalFacturas) << t;
    EXPECT_FALSE(BuscaTipoRecibo(0));
    EXPECT_FALSE(BuscaTipoRecibo(10));
    // The committed status is stored empty; a blank reads the same.
    EXPECT_EQ(BuscaEstatus(QStringLiteral(" "))->estatus, Estatus::Comprometido);
    EXPECT_EQ(BuscaEstatus(QStringLiteral("A"))->control, QStringLiteral("lblActualizado"));
    EXPECT_FALSE(BuscaEstatus(QStringLiteral("X")));
}

// --- Capture modes ---

bool VerificaModoPrueba(ClaveModo m, const QString& t)
{
    // Replaces the stored passwords with one fixed word per mode, so the rules can run without a
    // database. A word that belongs to another mode fails, which the cases below depend on.
    return (m == ClaveModo::Anterior && t == QLatin1String("ant")) ||
           (m == ClaveModo::SaldosIniciales && t == QLatin1String("sal")) ||
           (m == ClaveModo::NoValidar && t == QLatin1String("nov"));
}

// The state of a mode fully in force: its flag and its label go together and the other two modes
// are off. Exercising is enabled only in the earlier-period mode.
EstadoModos ModoActivo(ClaveModo m)
{
    EstadoModos e;
    e.modoAnterior = e.lblAnterior = m == ClaveModo::Anterior;
    e.modoSaldosIniciales = e.lblSaldos = m == ClaveModo::SaldosIniciales;
    e.modoNoValidar = e.lblSinPresupuesto = m == ClaveModo::NoValidar;
    e.ejercerHabilitado = m == ClaveModo::Anterior;
    return e;
}

ResultadoModos Secuencia(EstadoModos e, std::initializer_list<EventoModos> eventos)
{
    ResultadoModos r;
    r.estado = e;
    // Each event starts from the state the previous one left. The whole result is replaced, so the
    // message, focus and beneficiary returned belong to the last event only.
    for (const EventoModos& ev : eventos) r = ModosCaptura(r.estado, ev, VerificaModoPrueba);
    return r;
}

TEST(ModosCaptura, TeclaYContrasenaDecidenElModo)
{
    using T = TipoEventoModos;
    const EventoModos f9{T::F9, false, {}}, f8{T::F8, false, {}};
    const auto contra = [](const char* t) { return EventoModos{T::AceptaContrasena, false, QString::fromLatin1(t)}; };
    EstadoModos ninguno;
    // The ordinary capture state, with no mode on, lets a receipt be exercised; a default
    // EstadoModos does not stand for it without this flag.
    ninguno.ejercerHabilitado = true;
    struct Caso {
        const char* nombre;
        EstadoModos antes;
        std::vector<EventoModos> eventos;
        EstadoModos despues;
        bool mensaje;
        std::optional<QString> beneficiario;
    };
    EstadoModos pendienteAnterior = ninguno;
    pendienteAnterior.pideAnterior = pendienteAnterior.contrasenaVisible = true;
    EstadoModos anteriorHecho = ModoActivo(ClaveModo::Anterior);
    // The request flag stays set after the password is accepted; what goes away is the password
    // box. Comparing whole states would fail without it.
    anteriorHecho.pideAnterior = true;
    EstadoModos saldosHecho = ModoActivo(ClaveModo::SaldosIniciales);
    saldosHecho.pideSaldosIniciales = true;
    // NO VALIDAR keeps its label while F9's password is pending.
    EstadoModos noValidarPendiente = ModoActivo(ClaveModo::NoValidar);
    noValidarPendiente.modoNoValidar = false;
    noValidarPendiente.pideAnterior = noValidarPendiente.contrasenaVisible = true;
    // An accepted F7 drops F9's pending request and turns the mode on at once, but leaves the
    // password box open. In the case that goes on, the mode's own password then closes it.
    EstadoModos noValidarConCaja = ModoActivo(ClaveModo::NoValidar);
    noValidarConCaja.contrasenaVisible = true;
    EstadoModos noValidarHecho = ModoActivo(ClaveModo::NoValidar);
    // A password is checked only against the mode being asked for: after F9 the one for initial
    // balances is refused and the request stays pending. With no request pending, accepting does
    // nothing and gives no message, even for a valid password.
    const std::vector<Caso> casos = {
        {"F9 y su contraseña", ninguno, {f9, contra("ant")}, anteriorHecho, false, std::nullopt},
        {"F9 y otra", ninguno, {f9, contra("xxx")}, pendienteAnterior, true, std::nullopt},
        {"F9 y la de saldos", ninguno, {f9, contra("sal")}, pendienteAnterior, true, std::nullopt},
        {"F8 y su contraseña", anteriorHecho, {f8, contra("sal")}, saldosHecho, false, QStringLiteral("SALDO INICIAL")},
        {"F9 con NO VALIDAR", ModoActivo(ClaveModo::NoValidar), {f9}, noValidarPendiente, false, std::nullopt},
        {"F9, F7 aceptado y su contraseña", ninguno, {f9, EventoModos{T::F7, true, {}}, contra("nov")}, noValidarHecho, false,
         std::nullopt},
        {"F9 y F7 aceptado", ninguno, {f9, EventoModos{T::F7, true, {}}}, noValidarConCaja, false, std::nullopt},
        {"aceptar sin tecla", ninguno, {contra("ant")}, ninguno, false, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ResultadoModos r;
        r.estado = c.antes;
        bool mensaje = false;
        for (const EventoModos& ev : c.eventos) {
            r = ModosCaptura(r.estado, ev, VerificaModoPrueba);
            // Overwritten on every event, so the expected message is that of the last step and an
            // earlier one would not be noticed.
            mensaje = r.mensaje.has_value();
        }
        EXPECT_EQ(r.estado, c.despues);
        EXPECT_EQ(mensaje, c.mensaje);
        EXPECT_EQ(r.beneficiario, c.beneficiario);
        if (c.mensaje) {
            EXPECT_EQ(*r.mensaje, recibos::textos::kContrasenaIncorrecta);
            EXPECT_EQ(r.foco, FocoModos::Contrasena);
        }
    }
}

TEST(ModosCaptura, F7RechazadoNoCambiaNingunModo)
{
    for (ClaveModo m : {ClaveModo::Anterior, ClaveModo::SaldosIniciales, ClaveModo::NoValidar}) {
        const EstadoModos antes = ModoActivo(m);
        // The second field of the event carries the answer of the authorisation dialog; false
        // means it was refused. The state must come back whole, labels and exercise flag included,
        // with the focus left where it was.
        const ResultadoModos r = Secuencia(antes, {EventoModos{TipoEventoModos::F7, false, {}}});
        EXPECT_EQ(r.estado, antes) << int(m);
        EXPECT_EQ(r.foco, FocoModos::SinCambio);
    }
}

TEST_P(ReglasRecibo, LasContrasenasDeLosModosSonDeLaEmpresaYSeVerificanExactas)
{
    // None set: nothing opens a mode, not even the value older versions shipped.
    EXPECT_FALSE(VerificaClaveModoConfigurada(*con, ClaveModo::Anterior, QStringLiteral("QvLmz"), gUsuarioID));
    // ClaveConfiguracionModo gives the name each mode's password is stored under, so setting one
    // leaves the others alone. That is why a mode refuses another's password below, and why the
    // mode left without one still refuses.
    ASSERT_TRUE(GuardaClaveEmpresa(*con, ClaveConfiguracionModo(ClaveModo::Anterior), QStringLiteral("QvLmz"),
                                   accion_clave::kFijada, 1));
    ASSERT_TRUE(GuardaClaveEmpresa(*con, ClaveConfiguracionModo(ClaveModo::SaldosIniciales), QStringLiteral("KtWepuni"),
                                   accion_clave::kFijada, 1));
    EXPECT_TRUE(VerificaClaveModoConfigurada(*con, ClaveModo::Anterior, QStringLiteral("QvLmz"), gUsuarioID));
    EXPECT_FALSE(VerificaClaveModoConfigurada(*con, ClaveModo::Anterior, QStringLiteral("QVLMZ"), gUsuarioID));
    EXPECT_TRUE(VerificaClaveModoConfigurada(*con, ClaveModo::SaldosIniciales, QStringLiteral("KtWepuni"), gUsuarioID));
    EXPECT_FALSE(VerificaClaveModoConfigurada(*con, ClaveModo::SaldosIniciales, QStringLiteral("QvLmz"), gUsuarioID));
    EXPECT_FALSE(VerificaClaveModoConfigurada(*con, ClaveModo::NoValidar, QStringLiteral("ZiHbc"), gUsuarioID));
}

// --- Authorisation key ---

TEST(ClaveAutorizacionRecibo, CodigoDeFolioMinutoYDia)
{
    // The code joins the folio, the minute and the day: 15, 07 and 04 give 150704. The hour and
    // the month do not enter. A four-digit folio gives 4 + 2 + 2 = 8 characters, so the folio is
    // not cut.
    EXPECT_EQ(CodigoAutorizacion(QStringLiteral("15"), QDateTime(QDate(2026, 3, 4), QTime(10, 7))),
              QStringLiteral("150704"));
    EXPECT_EQ(CodigoAutorizacion(QStringLiteral("1234"), QDateTime(QDate(2026, 12, 25), QTime(23, 59))).size(), 8);
}

// The key kept by the company: who may use the key or the one-time code, and the refusals
// logged (who, never what was typed).
TEST_P(ReglasRecibo, ClaveAutorizacionGuardadaUsuarioYEntrada)
{
    // A fixed moment, used both to build the code and to open the key, so the result does not hang
    // on the clock.
    const QDateTime ahora(QDate(2026, 3, 4), QTime(10, 7));
    const QString codigo = CodigoAutorizacion(QStringLiteral("15"), ahora);
    enum class Entrada { Clave, Codigo, Vacia, Otra };
    struct Caso {
        bool guardada;
        long usuario;
        Entrada entrada;
        bool acepta;
        bool modifica;
    };
    // The cases without a stored key must come first: the key is stored when the first case needs
    // it and is not removed afterwards. The one-time code works only for user 0, with or without a
    // stored key, while user 7 needs the key itself.
    const std::vector<Caso> casos = {
        {false, 7, Entrada::Codigo, false, false}, {false, 7, Entrada::Vacia, false, false},
        {false, 7, Entrada::Otra, false, false},   {false, 0, Entrada::Codigo, true, true},
        {false, 0, Entrada::Vacia, false, false},  {false, 0, Entrada::Otra, false, false},
        {true, 7, Entrada::Clave, true, true},     {true, 7, Entrada::Codigo, false, false},
        {true, 7, Entrada::Vacia, false, false},   {true, 7, Entrada::Otra, false, false},
        {true, 0, Entrada::Clave, true, true},     {true, 0, Entrada::Codigo, true, true},
        {true, 0, Entrada::Vacia, false, false},   {true, 0, Entrada::Otra, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "guardada " << c.guardada << " usuario " << c.usuario << " entrada "
                                        << int(c.entrada));
        if (c.guardada && !Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Claves WHERE CLA_Nombre = 'ValidaPptosInRO'")).toInt()) {
            ASSERT_TRUE(GuardaClaveEmpresa(*con, kNombreClaveRecibos, QStringLiteral("Llave-9"), accion_clave::kFijada, 1));
        }
        // The right key is typed with spaces around it, which are ignored. The wrong one differs
        // only in the case of its first letter, so the comparison must be exact.
        const QString texto = c.entrada == Entrada::Clave    ? QStringLiteral(" Llave-9 ")
                              : c.entrada == Entrada::Codigo ? codigo
                              : c.entrada == Entrada::Vacia  ? QString()
                                                             : QStringLiteral("llave-9");
        ClaveAutorizacionRecibo clave(*con);
        clave.Activa(QStringLiteral("15"), ahora);
        EXPECT_EQ(clave.HayClave(), c.guardada);
        EXPECT_EQ(clave.PermiteModificar(texto, c.usuario, ahora), c.modifica);
        // Taken after PermiteModificar and just before Acepta, so the difference measured below
        // belongs to Acepta alone.
        const int rechazos = Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_BitacoraClaves WHERE BCL_Accion = ?"),
                                   {accion_clave::kNoAceptada})
                                 .toInt();
        EXPECT_EQ(clave.Acepta(texto, c.usuario), c.acepta);
        // Counts only complete entries: the key's name, this user, a workstation and a date.
        // Earlier cases leave refusals of the same user behind, hence "at least one" here; the
        // exact step of one per refusal, and none when accepted, is checked against the count
        // taken before.
        const int ahoraRechazos = Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_BitacoraClaves WHERE BCL_Accion = ? AND "
                                                       "BCL_Clave = 'ValidaPptosInRO' AND BCL_Usuario = ? AND "
                                                       "BCL_Estacion <> '' AND BCL_Fecha IS NOT NULL"),
                                        {accion_clave::kNoAceptada, qlonglong(c.usuario)})
                                      .toInt();
        if (!c.acepta) {
            EXPECT_GE(ahoraRechazos, 1);
        }
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_BitacoraClaves WHERE BCL_Accion = ?"),
                        {accion_clave::kNoAceptada})
                      .toInt(),
                  rechazos + (c.acepta ? 0 : 1));
    }
}

// A new key counts from the next opening, is logged as who set it, and a blank one is refused.
TEST_P(ReglasRecibo, ClaveAutorizacionNuevaDesdeLaSiguienteApertura)
{
    const QDateTime ahora(QDate(2026, 3, 4), QTime(10, 7));
    ClaveAutorizacionRecibo clave(*con);
    clave.Activa(QStringLiteral("3"), ahora);
    EXPECT_TRUE(clave.GrabaNueva(QStringLiteral(" Nueva1 "), 0));
    // The object goes by what it read in Activa, when there was no key, so saving one does not
    // change the opening in course. The spaces around the new key are dropped when it is stored.
    EXPECT_FALSE(clave.Acepta(QStringLiteral("Nueva1"), 7));
    clave.Activa(QStringLiteral("3"), ahora);
    EXPECT_TRUE(clave.Acepta(QStringLiteral("Nueva1"), 7));
    EXPECT_TRUE(clave.GrabaNueva(QStringLiteral("Otra2"), 7));
    // Refusing a blank key must also leave the stored one alone: after the next opening the second
    // key still works and the first no longer does.
    EXPECT_FALSE(clave.GrabaNueva(QStringLiteral("  "), 7));
    clave.Activa(QStringLiteral("3"), ahora);
    EXPECT_FALSE(clave.Acepta(QStringLiteral("Nueva1"), 7));
    EXPECT_TRUE(clave.Acepta(QStringLiteral("Otra2"), 7));
    // The first save is logged as set by user 0 and the second, which replaces a key, as changed
    // by user 7. The refused blank adds no entry of either kind, so the count stays at 2.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_BitacoraClaves WHERE BCL_Clave = 'ValidaPptosInRO' AND "
                                   "((BCL_Accion = ? AND BCL_Usuario = 0) OR (BCL_Accion = ? AND BCL_Usuario = 7))"),
                    {accion_clave::kFijada, accion_clave::kCambiada})
                  .toInt(),
              2);
    // Only hashes are kept.
    EXPECT_TRUE(Valor(QStringLiteral("SELECT CLA_Hash FROM GEN_Claves WHERE CLA_Nombre = 'ValidaPptosInRO'"))
                    .toString()
                    .startsWith(QStringLiteral("$argon2id$")));
}

// The program folder's file, whatever it holds, opens nothing.
TEST_P(ReglasRecibo, ClaveAutorizacionNoLaAbreElArchivoDeLaCarpeta)
{
    const QString ruta = CarpetaPrograma() + QStringLiteral("ValidaPptosInRO.PSW");
    const bool habia = QFile::exists(ruta);
    // The test writes to this path and deletes it at the end, so it stops here if a file already
    // stands there rather than destroy it.
    ASSERT_FALSE(habia) << ruta.toStdString();
    ASSERT_TRUE(GrabaClavePSW(ruta, QStringLiteral("Intrusa1")));
    ClaveAutorizacionRecibo clave(*con);
    clave.Activa(QStringLiteral("3"), QDateTime(QDate(2026, 3, 4), QTime(10, 7)));
    EXPECT_FALSE(clave.HayClave());
    EXPECT_FALSE(clave.Acepta(QStringLiteral("Intrusa1"), 7));
    // The file lies outside the test database, so nothing else here removes it. Left behind, it
    // would make the check at the start fail on the next run. The expectations above do not end
    // the test, so this line is reached even when they fail.
    QFile::remove(ruta);
}

}  // namespace
}  // namespace provexa::pruebas
