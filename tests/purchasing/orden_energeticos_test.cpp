// The energy order as a document: folios, the process date, the user's cost centres, a save
// that fails halfway, a change or a cancellation over another workstation's write, the totals
// and the merging of repeated products.

// The accounting fixture is compiled once per test program, by reportes_compras_test.cpp.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <tuple>
#include <vector>

#include "requests/contexto_abierto.h"
#include "requests/guardado_solicitud.h"
#include "../budget/base_contable.h"
#include "core/version_documento.h"
#include "requests/reglas_renglones.h"
#include "requests/validaciones_solicitud.h"
#include "purchasing/base_energeticos.h"

using namespace provexa;
using namespace provexa::pruebas;
namespace oe = provexa::compras;

namespace {

// Adds a second connection to the energy fixture, so that a test can act as two workstations on
// one database. A test builds an order with Orden, hands it to the save or cancel functions along
// with con or otra, and then checks the returned result, the messages collected in dialogos and
// the rows read back with Cuenta and Valor. A save can write into the order it is given, such as a
// moved folio, so the order object is checked as well.
class OrdenEnergeticosDoc : public PruebaEnergeticos {
protected:
    // The second connection is closed before the base fixture takes its own things down, so it
    // does not outlive them. It is null in the tests that never opened it.
    void TearDown() override
    {
        if (otra) otra->Cierra();
        PruebaEnergeticos::TearDown();
    }
    // Turns the success flag of SiguienteFolio into an expectation, so callers can use the folio
    // directly. It fits only where a folio is still left; the test of the highest folio calls
    // SiguienteFolio itself because it expects failure.
    int32_t Siguiente(sql::Conexion& c)
    {
        // Starts as false so that a call which never sets the flag fails the test.
        bool ok = false;
        const int32_t f = oe::SiguienteFolio(c, ok);
        EXPECT_TRUE(ok);
        return f;
    }
    // The other workstation; null until a test assigns it from base->Abre().
    ConexionRef otra;
};

}  // namespace

// Walks one table through folios 1, 2, 3, 7, 8 and 9. Each step relies on the rows left by the one
// before, so the blocks cannot be reordered.
TEST_P(OrdenEnergeticosDoc, FoliosDeUnaTablaVaciaTecleadosYDeDosEstaciones)
{
    // With no orders stored the first proposal is 1, not 0 or a failure.
    EXPECT_EQ(Siguiente(*con), 1);
    for (int f : {1, 2, 3}) {
        oe::OrdenEnergeticos o = Orden(f);
        // The dialog texts are streamed into the failure, so a refused save shows the reason the
        // user would have seen.
        ASSERT_TRUE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, o, config).guardada) << dialogos.Textos().join(" | ").toStdString();
    }
    // A folio typed past the highest is kept, and the next proposal follows it.
    oe::OrdenEnergeticos siete = Orden(7);
    // Drops the messages of the earlier saves, so the empty check below speaks of folio 7 alone.
    dialogos.Limpia();
    const oe::ResultadoGuardadoOE r7 = oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, siete, config);
    EXPECT_TRUE(r7.guardada);
    // Folio 7 was free, so it stays although 4, 5 and 6 are unused. The gap is not filled later
    // either: the next proposal is 8, one past the highest.
    EXPECT_FALSE(r7.folioMovido);
    EXPECT_EQ(siete.encabezado.folio, 7);
    EXPECT_TRUE(dialogos.Textos().isEmpty()) << dialogos.Textos().join(" | ").toStdString();
    EXPECT_EQ(Siguiente(*con), 8);

    // Two workstations start order 8; the second to save is moved to 9 and told so.
    otra = base->Abre();
    ASSERT_TRUE(otra);
    // Both proposals are read before either order is saved, so both are 8. Saving a before b asks
    // would give b 9 at once and there would be no collision to test.
    oe::OrdenEnergeticos a = Orden(Siguiente(*con));
    oe::OrdenEnergeticos b = Orden(Siguiente(*otra));
    ASSERT_TRUE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, a, config).guardada);
    dialogos.Limpia();
    // Folio 8 now belongs to a, so this save has to pick the next one and write it back into b,
    // where the check on 9 finds it.
    const oe::ResultadoGuardadoOE rb = oe::GuardaDatos(otra, pruebas::ContextoAbierto().contable, b, config);
    ASSERT_TRUE(rb.guardada);
    EXPECT_TRUE(rb.folioMovido);
    EXPECT_EQ(a.encabezado.folio, 8);
    EXPECT_EQ(b.encabezado.folio, 9);
    // The new folio is the first argument and the one it replaces the second.
    EXPECT_EQ(dialogos.Cuenta(solicitudes::MensajeFolioMovido(9, 8)), 1) << dialogos.Textos().join(" | ").toStdString();
    // Folios 1, 2, 3, 7, 8 and 9 make six: the collision neither overwrote order 8 nor stored b
    // twice.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenEnergeticos")), 6);
    // The audit entry names the folio saved.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 22 AND BIT_Accion = 1 AND "
                                    "BIT_Descripcion LIKE 'Orden de energéticos No. 9 Fecha: 02/03/2026 con Producto(s) = 1%'")),
              1);
}

// Works at the upper end of a signed 32-bit folio, where adding one to the highest would overflow.
TEST_P(OrdenEnergeticosDoc, ElFolioDelTopeNoDejaUnaOrdenSinFolioNiEnCero)
{
    // The last folio left is taken; past it there is none, and no order is saved under 0 or below.
    oe::OrdenEnergeticos alta = Orden(2147483646);
    ASSERT_TRUE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, alta, config).guardada);
    // 2147483646 + 1 is the largest 32-bit value, still a valid proposal.
    EXPECT_EQ(Siguiente(*con), 2147483647);
    // The order carries a folio already in use, which forces the save to look for the next one;
    // only 2147483647 is left above it.
    oe::OrdenEnergeticos tope = Orden(2147483646);
    const oe::ResultadoGuardadoOE r = oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, tope, config);
    ASSERT_TRUE(r.guardada);
    EXPECT_EQ(tope.encabezado.folio, 2147483647);
    // Starts as true, the reverse of Siguiente, so the check passes only if the call itself
    // reports that no folio is left.
    bool ok = true;
    oe::SiguienteFolio(*con, ok);
    EXPECT_FALSE(ok);
    dialogos.Limpia();
    // The used folio again, but now nothing lies above the highest. The save must be refused; a
    // wrapped sum would be a negative folio, which the last count looks for.
    oe::OrdenEnergeticos otraMas = Orden(2147483646);
    EXPECT_FALSE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, otraMas, config).guardada);
    // The two orders are those under 2147483646 and 2147483647.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenEnergeticos")), 2);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenEnergeticos WHERE OEN_Folio <= 0")), 0);
}

// Orders are dated 2 March 2026. With a process date of 3 March they are too old for a new save, a
// change or a cancellation; with 2 March they are accepted.
TEST_P(OrdenEnergeticosDoc, LaFechaDeProcesoDetieneAltaCambioYCancelacion)
{
    oe::OrdenEnergeticos guardada = Orden(1);
    ASSERT_TRUE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, guardada, config).guardada);

    // A copy of the normal configuration with just the date altered. Order 1 had to be stored
    // under the normal one first, since this one would refuse it.
    oe::ConfiguracionOE tarde = config;
    tarde.fechaProceso = QDate(2026, 3, 3);  // after the orders' date

    // A new order dated before it is refused.
    oe::OrdenEnergeticos nueva = Orden(2);
    dialogos.Limpia();
    EXPECT_FALSE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, nueva, tarde).guardada);
    EXPECT_EQ(dialogos.Cuenta(oe::textos::oe::kFechaProceso), 1);
    // A stored order dated before it can be neither changed (even to a later date) nor cancelled.
    oe::OrdenEnergeticos cambio;
    // Loading is not held back by the process date; the refusal comes when saving or cancelling.
    ASSERT_EQ(oe::CargarDatos(con, 1, tarde, cambio), oe::ResultadoCarga::Cargada);
    // The new date, 10 March, is itself past the process date. The save must still be refused,
    // which means the stored date counts and not just the one on screen.
    cambio.encabezado.fecha = QDate(2026, 3, 10);
    cambio.encabezado.observaciones = QStringLiteral("cambio tardío");
    EXPECT_FALSE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, cambio, tarde).guardada);
    // Both questions are answered yes, so the refusal comes from the date. A no would end in
    // NoAplica rather than Rechazada.
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    EXPECT_EQ(oe::CancelaOrden(con, cambio, tarde), oe::ResultadoCancelacion::Rechazada);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenEnergeticos")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT OEN_Estatus FROM COM_OrdenEnergeticos WHERE OEN_Folio = 1")).toString(), "G");
    // COALESCE makes a null and an empty text compare alike, so the check does not depend on which
    // of them the save stores for blank observations.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COALESCE(OEN_Observaciones, '') FROM COM_OrdenEnergeticos")).toString(), "");

    // On the process date itself a change is accepted.
    oe::ConfiguracionOE mismoDia = config;
    // The limit itself: the order's date equals the process date, and only an earlier date is
    // refused.
    mismoDia.fechaProceso = QDate(2026, 3, 2);
    oe::OrdenEnergeticos hoy;
    ASSERT_EQ(oe::CargarDatos(con, 1, mismoDia, hoy), oe::ResultadoCarga::Cargada);
    hoy.encabezado.observaciones = QStringLiteral("cambio del día");
    EXPECT_TRUE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, hoy, mismoDia).guardada);
    // The refused new order, change and cancellation in between left no entry.
    EXPECT_EQ(Bitacora(), 2);  // new, then change
    // Action 3 marks a change; a new order is logged with action 1, as the folio test checks.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 22 AND BIT_Accion = 3")), 1);
}

// The order belongs to centre 01 02 03 and the user is given another. Viewing stays possible,
// while saving, cancelling and printing are each stopped by a check on the user's list.
TEST_P(OrdenEnergeticosDoc, UnCentroDeCostoAjenoNoGuardaNiCancelaNiImprime)
{
    oe::OrdenEnergeticos o = Orden(1);
    ASSERT_TRUE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, o, config).guardada);
    oe::ConfiguracionOE ajeno = config;
    ajeno.centrosUsuario = {QStringLiteral("09 09 09")};
    oe::OrdenEnergeticos cargada;
    // The order loads in full, with its own centre, even though the user may not act on it.
    ASSERT_EQ(oe::CargarDatos(con, 1, ajeno, cargada), oe::ResultadoCarga::Cargada);
    EXPECT_EQ(cargada.encabezado.centroCosto, QStringLiteral("01 02 03"));

    const QString noValido = solicitudes::MensajePermisoCCosto(solicitudes::PermisoCCosto::NoPermitido);
    // The optional works in reverse of a success flag: a value is a fault with its message and the
    // field to focus, and an empty one means the order may be saved.
    const std::optional<oe::FallaOE> guardar = oe::ValidaGuardado(con, pruebas::ContextoAbierto().contable, cargada, ajeno);
    ASSERT_TRUE(guardar);
    EXPECT_EQ(guardar->mensaje, noValido);
    EXPECT_EQ(guardar->foco, oe::CampoOE::CentroCosto);
    ASSERT_TRUE(oe::ValidaCCostoUsuario(cargada, ajeno));  // the printout's check
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    dialogos.Limpia();
    // With yes queued for both questions, the outcome Rechazada can only come from the check on
    // the centre.
    EXPECT_EQ(oe::CancelaOrden(con, cargada, ajeno), oe::ResultadoCancelacion::Rechazada);
    EXPECT_EQ(dialogos.Cuenta(noValido), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT OEN_Estatus FROM COM_OrdenEnergeticos WHERE OEN_Folio = 1")).toString(), "G");
    // An empty list permits nothing; "00" permits all.
    ajeno.centrosUsuario = {};
    // True here means refused, since the returned value is a fault; the false two lines below
    // means permitted.
    EXPECT_TRUE(oe::ValidaCCostoUsuario(cargada, ajeno));
    ajeno.centrosUsuario = {QStringLiteral("00")};
    EXPECT_FALSE(oe::ValidaCCostoUsuario(cargada, ajeno));
    // The same order under the fixture's own configuration has no fault, so the refusals above
    // came from the list of centres alone.
    const std::optional<oe::FallaOE> valida = oe::ValidaGuardado(con, pruebas::ContextoAbierto().contable, cargada, config);
    EXPECT_FALSE(valida) << (valida ? valida->mensaje.toStdString() : "") << dialogos.Textos().join(" | ").toStdString();
}

TEST_P(OrdenEnergeticosDoc, UnaFallaTrasElEncabezadoNoDejaNadaNiBitacoraYConservaLaCaptura)
{
    // The second line names a product the catalogue does not have: its insert fails after the
    // header was written.
    oe::OrdenEnergeticos o = Orden(5, {{QStringLiteral("PAP 016"), 1, 5}, {QStringLiteral("ZZZ 999"), 1, 5}});
    // Copied before the save because the save receives the order by reference and could alter it.
    const oe::OrdenEnergeticos antes = o;
    dialogos.porOmision = Respuesta::No;
    const oe::ResultadoGuardadoOE r = oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, o, config);
    EXPECT_FALSE(r.guardada);
    EXPECT_EQ(dialogos.Cuenta(oe::textos::oe::kErrorTransaccion), 1) << dialogos.Textos().join(" | ").toStdString();
    // The header was inserted before the failing line, so a count of 0 means that it was rolled
    // back.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenEnergeticos")), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenEnergeticosDet")), 0);
    EXPECT_EQ(Bitacora(), 0);
    // Were the order marked as saved, or left with another folio, the next attempt would treat it
    // as a change to a row that does not exist.
    EXPECT_EQ(o.estado, oe::EstadoOE::Nueva);
    EXPECT_EQ(o.encabezado.folio, 5);
    EXPECT_EQ(o.lineas.Todas(), antes.lineas.Todas());
}

// Two copies of one order are loaded, B writes first and A must then be refused. The first round
// has B change the order and the second has B cancel it, so the rounds depend on their order.
TEST_P(OrdenEnergeticosDoc, UnCambioOCancelacionSobreLoQueOtraEstacionEscribioSeRechaza)
{
    oe::OrdenEnergeticos o = Orden(1);
    ASSERT_TRUE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, o, config).guardada);
    otra = base->Abre();
    ASSERT_TRUE(otra);
    // The change must come first: the cancelled order of the second round could not be edited, and
    // its text "de B" is the one stored in the first.
    for (const bool cancelaB : {false, true}) {
        // Both copies are loaded before either is written, so they start from the same row
        // version.
        oe::OrdenEnergeticos a, b;
        ASSERT_EQ(oe::CargarDatos(con, 1, config, a), oe::ResultadoCarga::Cargada);
        ASSERT_EQ(oe::CargarDatos(otra, 1, config, b), oe::ResultadoCarga::Cargada);
        if (cancelaB) {
            dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
            ASSERT_EQ(oe::CancelaOrden(otra, b, config), oe::ResultadoCancelacion::Cancelada)
                << dialogos.Textos().join(" | ").toStdString();
        } else {
            b.encabezado.observaciones = QStringLiteral("de B");
            ASSERT_TRUE(oe::GuardaDatos(otra, pruebas::ContextoAbierto().contable, b, config).guardada);
        }
        a.encabezado.observaciones = QStringLiteral("de A");
        // A changes a line as well as the header, so the checks below can tell whether any part of
        // A's order slipped through.
        a.lineas.Fila(1).cantidad = Moneda::DeDoble(9);
        dialogos.Limpia();
        EXPECT_FALSE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, a, config).guardada) << cancelaB;
        // Exactly one notice, after the clearing above removed whatever B's own save or
        // cancellation showed.
        EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 1) << cancelaB;
        EXPECT_EQ(Valor(QStringLiteral("SELECT OEN_Observaciones FROM COM_OrdenEnergeticos")).toString(), "de B");
        // The stored quantity is still the 2 the order was created with, not A's 9.
        EXPECT_EQ(Valor(QStringLiteral("SELECT OED_Cantidad FROM COM_OrdenEnergeticosDet")).toDouble(), 2);
        // A's screen keeps its change.
        EXPECT_EQ(a.encabezado.observaciones, QStringLiteral("de A"));
    }
    // A cancellation over a change made meanwhile is refused too.
    oe::OrdenEnergeticos a;
    // Order 1 ended the loop cancelled, and a cancelled order would answer NoAplica. It is made
    // active again before the load, so that the copy sees it as such.
    otra->EjecutaCambio(QStringLiteral("UPDATE COM_OrdenEnergeticos SET OEN_Estatus = 'G'"));
    ASSERT_EQ(oe::CargarDatos(con, 1, config, a), oe::ResultadoCarga::Cargada);
    // Only the version number moves and no visible field changes. The refusal therefore rests on
    // the version and not on a comparison of contents.
    otra->EjecutaCambio(QStringLiteral("UPDATE COM_OrdenEnergeticos SET VersionFila = VersionFila + 1"));
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    EXPECT_EQ(oe::CancelaOrden(con, a, config), oe::ResultadoCancelacion::Rechazada);
    EXPECT_EQ(Valor(QStringLiteral("SELECT OEN_Estatus FROM COM_OrdenEnergeticos")).toString(), "G");
}

// Cancelling asks two questions and both need a yes. Once cancelled, the order can still be loaded
// but neither saved nor cancelled again.
TEST_P(OrdenEnergeticosDoc, UnaOrdenCanceladaNoSeGuardaNiSeCancelaOtraVez)
{
    oe::OrdenEnergeticos o = Orden(1);
    ASSERT_TRUE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, o, config).guardada);
    dialogos.respuestas = {Respuesta::Si, Respuesta::No};
    EXPECT_EQ(oe::CancelaOrden(con, o, config), oe::ResultadoCancelacion::NoAplica);  // the second question said no
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    // The order is cancelled without being loaded again: the save left it with a row version that
    // still matches, and the declined attempt changed nothing.
    ASSERT_EQ(oe::CancelaOrden(con, o, config), oe::ResultadoCancelacion::Cancelada);
    oe::OrdenEnergeticos c;
    ASSERT_EQ(oe::CargarDatos(con, 1, config, c), oe::ResultadoCarga::Cargada);
    EXPECT_EQ(c.estado, oe::EstadoOE::Cancelada);
    dialogos.Limpia();
    // A fault is returned for the cancelled order, but the validation does not show it itself, as
    // the empty dialog list further down confirms.
    EXPECT_TRUE(oe::ValidaGuardado(con, pruebas::ContextoAbierto().contable, c, config));
    // NoAplica comes before any question is asked; the dialog list stays empty.
    EXPECT_EQ(oe::CancelaOrden(con, c, config), oe::ResultadoCancelacion::NoAplica);
    EXPECT_TRUE(dialogos.Textos().isEmpty());
    EXPECT_EQ(Bitacora(), 1);  // the cancellation writes none
}

// Saves an order with values that must not survive as typed, then loads it to see what was stored.
TEST_P(OrdenEnergeticosDoc, GuardaSoloLineasConCantidadYRecargaLoGuardado)
{
    // The second line has quantity 0 and must be dropped, so one detail row is stored and one line
    // comes back.
    oe::OrdenEnergeticos o = Orden(1, {{QStringLiteral("PAP 016"), 1, 100.99}, {QStringLiteral("HOJ 441"), 0, 3}});
    o.encabezado.particular = true;
    o.encabezado.vehiculoDesc = QStringLiteral("Sedán gris");
    o.encabezado.conductorNom = QStringLiteral("Ana Ruiz");
    // A vehicle key is set together with particular on purpose: the key comes back as 0, while the
    // typed description is kept.
    o.encabezado.vehiculo = 4;
    // Checked by account alone, the line has no cost centre of its own: it keeps the order's.
    o.lineas.Fila(1).nivelesCCosto = {QString(), QString(), QString()};
    ASSERT_TRUE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, o, config).guardada);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenEnergeticosDet")), 1);
    oe::OrdenEnergeticos c;
    ASSERT_EQ(oe::CargarDatos(con, 1, config, c), oe::ResultadoCarga::Cargada);
    EXPECT_EQ(c.estado, oe::EstadoOE::Guardada);
    EXPECT_EQ(c.encabezado.vehiculo, 0);
    EXPECT_EQ(c.encabezado.vehiculoDesc, QStringLiteral("Sedán gris"));
    EXPECT_EQ(c.lineas.RenglonesSMS, 1);
    EXPECT_EQ(c.encabezado.centroCosto, QStringLiteral("01 02 03"));
    // The account is stored as one text, "5101 01 001", and split into its three levels when
    // loaded.
    EXPECT_EQ(c.lineas.Fila(1).nivelesCuenta, (QStringList{"5101", "01", "001"}));
    // 101.00 of amount plus 16.17 of tax, the figures the totals test below expects for this
    // product and price; plain 100.99 would lead to another total.
    EXPECT_EQ(c.totales.total, Moneda::DeDoble(117.17));
    EXPECT_EQ(Valor(QStringLiteral("SELECT OED_Cuenta FROM COM_OrdenEnergeticosDet")).toString(), "5101 01 001");
    EXPECT_EQ(Valor(QStringLiteral("SELECT OED_Total FROM COM_OrdenEnergeticosDet")).toDouble(), 117.17);
    // Without the link the lines store "SC".
    oe::OrdenEnergeticos sin = Orden(2);
    ASSERT_TRUE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, sin, Config(false)).guardada);
    EXPECT_EQ(Valor(QStringLiteral("SELECT OED_CCostos FROM COM_OrdenEnergeticosDet WHERE OED_Folio = 2")).toString(), "SC");
}

// An amount or a merged quantity past its column is refused before anything is written, naming
// its line (or the order's total), alike on both engines: SQLite would store it, PostgreSQL would fail.
TEST_P(OrdenEnergeticosDoc, UnImporteQueNoCabeSeRechazaNombrandoSuRenglon)
{
    struct Caso {
        const char* que;
        std::vector<std::tuple<QString, double, double>> lineas;
        QString mensaje;
    } const casos[] = {
        {"renglón", {{QStringLiteral("HOJ 441"), 1, 5}, {QStringLiteral("PAP 016"), 1000000000, 1000000000}},
         oe::textos::oe::kRenglonExcede.arg(2)},
        {"total", {{QStringLiteral("PAP 016"), 1, 60000000000000.0}, {QStringLiteral("HOJ 441"), 1, 60000000000000.0}},
         oe::textos::oe::kTotalExcede},
        // Each line fits, but one product's quantities together pass the column: never saved unmerged.
        {"cantidad juntada", {{QStringLiteral("PAP 016"), 60000000000000.0, 0.5}, {QStringLiteral("PAP 016"), 60000000000000.0, 0.5}},
         solicitudes::textos::kCantidadRenglonExcedida.arg(1)},
    };
    // Folio 1 can be used again in each round because the refused one before stored nothing.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        oe::OrdenEnergeticos o = Orden(1, c.lineas);
        dialogos.Limpia();
        EXPECT_FALSE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, o, config).guardada);
        // The whole list is compared, so a second message would fail the test as well.
        EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje});
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenEnergeticos")), 0);
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenEnergeticosDet")), 0);
    }
}

TEST_P(OrdenEnergeticosDoc, TotalesConCentavoCorregidoYSinImpuesto)
{
    struct Caso {
        const char* codigo;
        double precio;
        Moneda impuesto, importe;
    };
    for (const Caso& c : {Caso{"PAP 016", 100.99, Moneda::DeDoble(16.17), Moneda::DeDoble(101.00)},
                          Caso{"HOJ 441", 100.99, Moneda(), Moneda::DeDoble(100.99)}}) {
        oe::OrdenEnergeticos o = Orden(1, {{QString::fromLatin1(c.codigo), 1, c.precio}});
        ASSERT_TRUE(oe::CalculaTotales(con, o));
        EXPECT_EQ(o.lineas.Fila(1).impuesto, c.impuesto) << c.codigo;
        EXPECT_EQ(o.lineas.Fila(1).importe, c.importe) << c.codigo;
        // With a single line the order's totals must equal that line's figures.
        EXPECT_EQ(o.totales.impuesto, c.impuesto) << c.codigo;
        EXPECT_EQ(o.totales.subtotal, c.importe) << c.codigo;
    }
}

TEST_P(OrdenEnergeticosDoc, SoloSeJuntanLosProductosQueCoincidenEnTodo)
{
    struct Caso {
        const char* nombre;
        std::function<void(solicitudes::LineaSolicitud&)> cambia;
        bool juntas;
    };
    // The index 2 is the last level of the account or the centre, so a difference at the deepest
    // level alone is enough to keep the lines apart.
    const std::vector<Caso> casos = {
        {"iguales", [](auto&) {}, true},
        {"otro precio", [](auto& l) { l.precio = Moneda::DeDoble(11); }, false},
        {"otra cuenta", [](auto& l) { l.nivelesCuenta[2] = QStringLiteral("002"); }, false},
        {"otro centro de costo", [](auto& l) { l.nivelesCCosto[2] = QStringLiteral("04"); }, false},
        {"otra meta", [](auto& l) { l.meta = 2; }, false},
        {"otra actividad", [](auto& l) { l.actividad = 3; }, false},
        {"servicios", [](auto& l) { l.esPRSE = false; }, false},
    };
    for (const Caso& c : casos) {
        // Another product sits between the two equal ones, so the merge has to find repeats that
        // are not neighbours.
        oe::OrdenEnergeticos o = Orden(1, {{QStringLiteral("PAP 016"), 2, 10},
                                       {QStringLiteral("HOJ 441"), 1, 3},
                                       {QStringLiteral("PAP 016"), 5, 10}});
        c.cambia(o.lineas.Fila(3));
        // Here both lines get the same flag and agree in everything, yet must stay apart: the flag
        // itself rules out merging, not a difference between them.
        if (std::string(c.nombre) == "servicios") o.lineas.Fila(1).esPRSE = false;
        oe::AcumulaProductosRepetidos(o.lineas);
        EXPECT_EQ(o.lineas.UltimaConCodigo(), c.juntas ? 2 : 3) << c.nombre;
        EXPECT_EQ(o.lineas.Fila(1).cantidad, Moneda::DeDoble(c.juntas ? 7 : 2)) << c.nombre;
        // The line count kept in the list has to follow the merge, or later steps would walk past
        // the last line.
        EXPECT_EQ(o.lineas.RenglonesSMS, c.juntas ? 2 : 3) << c.nombre;
    }
}

TEST_P(OrdenEnergeticosDoc, TextoDeBitacoraConCantidadesExactas)
{
    oe::OrdenEnergeticos o = Orden(1, {{QStringLiteral("PAP 016"), 1.2345, 10}, {QStringLiteral("HOJ 441"), 2, 3}});
    // Amounts and taxes are set by hand, so the text is checked apart from the calculation of
    // totals.
    for (int f : {1, 2}) {
        o.lineas.Fila(f).importe = Moneda::DeDoble(f == 1 ? 12.35 : 6);
        o.lineas.Fila(f).impuesto = Moneda::DeDoble(f == 1 ? 1.98 : 0);
    }
    // The quantity is 1.2345 + 2 = 3.2345 with its four decimals kept. The amount includes tax:
    // 12.35 + 6 + 1.98 + 0 = 20.33. The two blanks before "Importe" belong to the text.
    EXPECT_EQ(oe::TextoBitacoraOE(12, QDate(2026, 3, 2), o.lineas),
              QStringLiteral("Orden de energéticos No. 12 Fecha: 02/03/2026 con Producto(s) = 2 Cantidad Total = 3.2345  "
                             "Importe Total = $ 20.33"));
}

// The test that follows is run on the engines too: GoogleTest joins tests and instances at
// start-up, whatever their order in the source.
PROVEXA_INSTANCIA_MOTORES(OrdenEnergeticosDoc);

// A save that is not the window's (a loader, a future window) refuses what the window's checks
// refuse in the order itself, with their messages, and stores nothing.
TEST_P(OrdenEnergeticosDoc, ElGuardadoSinLaVentanaRechazaLoQueLaVentanaRechaza)
{
    // Each case spoils one thing in an otherwise valid order, so the message can be tied to it.
    // The third takes the empty line list of another order made by the fixture, which is why it
    // captures this.
    const struct {
        const char* nombre;
        std::function<void(oe::OrdenEnergeticos&)> cambia;
        QString mensaje;
    } casos[] = {
        {"direccion inexistente", [](oe::OrdenEnergeticos& o) { o.encabezado.direccion = 99; },
         solicitudes::textos::guardado::kDireccionInvalida},
        {"proveedor inexistente", [](oe::OrdenEnergeticos& o) { o.encabezado.proveedor = 999; },
         solicitudes::textos::guardado::kProveedorInvalido},
        {"sin productos", [this](oe::OrdenEnergeticos& o) { o.lineas = Orden(1, {}).lineas; },
         solicitudes::textos::guardado::kSinProductos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        oe::OrdenEnergeticos o = Orden(1);
        c.cambia(o);
        dialogos.Limpia();
        EXPECT_FALSE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, o, config).guardada);
        // Counts the expected message and does not compare the whole list, so other messages are
        // not ruled out here.
        EXPECT_EQ(dialogos.Cuenta(c.mensaje), 1) << dialogos.Textos().join(" | ").toStdString();
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenEnergeticos")), 0);
        EXPECT_EQ(Bitacora(), 0);
    }
}
