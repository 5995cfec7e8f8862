// The warehouse request: its folio, the checks and the save of a new or stored request in one
// transaction, the merge of repeated products, the audit text and the load.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "core/procedimientos_nucleo.h"
#include "core/sesion.h"
#include "platform/sql/procedimientos.h"
#include "requests/base_solicitudes.h"
#include "core/version_documento.h"
#include "requests/reglas_renglones.h"
#include "requests/solicitud_almacen.h"
#include "requests/validaciones_solicitud.h"
#include "requests/contexto_abierto.h"

namespace provexa::pruebas {

namespace {

namespace sa = provexa::solicitudes::almacen;

// Warehouses 0 (the reserved row) and 1, destinations 5 (of no direction) and 6 (of direction
// 4), and a new warehouse request of direction 3, department 1, from warehouse 1 for destination 5.
class SolicitudAlmacenPrueba : public PruebaSolicitudes {
protected:
    // The base fixture runs first because the inserts below go through the database it opens. The
    // rows are the catalog entries that the requests of these tests refer to.
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        // A skip or a fatal failure inside the base SetUp leaves just that function, not this one.
        // Without this check the inserts would go on against a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // Warehouse 0 has to exist as a row: the test of the save checks expects one message for
        // it and another for warehouse 9, which has no row.
        for (const auto& [clave, nombre] : {std::pair{0, ""}, std::pair{1, "Almacén general"}})
            Inserta(QStringLiteral("INV_Almacen"),
                    {{QStringLiteral("ALM_Clave"), clave}, {QStringLiteral("ALM_Nombre"), QString::fromUtf8(nombre)}});
        // Destination 5 has direction 0, so the requests of direction 3 can use it. Destination 6
        // belongs to direction 4, and the save checks must refuse it for direction 3.
        for (const auto& [clave, direccion] : {std::pair{5, 0}, std::pair{6, 4}})
            Inserta(QStringLiteral("INV_TipoOrigenDestino"), {{QStringLiteral("TOD_Clave"), clave},
                                                              {QStringLiteral("TOD_Descripcion"), QStringLiteral("Oficinas")},
                                                              {QStringLiteral("TOD_Direccion"), direccion}});
        // User 7 becomes the owner of what the tests save. The load test changes this number to 8
        // to act as somebody else.
        config.usuario = 7;
        sol = NuevaAlmacen(1);
    }

    // Builds a request in memory and stores nothing. The folio is the one the form shows, which
    // the save may change if it is taken. The sub-direction is left unset, and the test of the
    // save checks relies on that to get its question asked.
    static sa::SolicitudAlmacen NuevaAlmacen(int folio)
    {
        sa::SolicitudAlmacen s;
        s.lineas.disposicion = sa::DisponeRejillaAlmacen(false, {}, {}, true, false, 12000);
        sa::EncabezadoAlmacen& e = s.encabezado;
        e.folio = folio;
        e.fecha = QDate(2026, 3, 2);
        e.direccion = 3;
        e.departamento = 1;
        e.almacen = 1;
        e.destino = 5;
        e.recibe = QStringLiteral("Juan Pérez");
        e.fechaSituacion = QDate(2026, 3, 2);
        e.horaSituacion = QStringLiteral("10:15");
        return s;
    }
    // Fills one grid row, counted from 1. An order number of 0 stands for a line without a
    // purchase order.
    static void LineaAlmacen(sa::SolicitudAlmacen& s, int fila, const QString& codigo, double cantidad, int noOC = 0)
    {
        solicitudes::LineaSolicitud& l = s.lineas.Fila(fila);
        l.codigo = codigo;
        l.descripcion = QStringLiteral("Renglón %1").arg(fila);
        l.unidad = QStringLiteral("PIEZA");
        l.cantidad = Moneda::DeDoble(cantidad);
        l.noOC = noOC;
        // The last used row only goes up, so rows can be filled in any order and with gaps:
        // filling rows 1, 3 and 4 leaves it at 4 with row 2 empty.
        s.lineas.RenglonesSMS = std::max(s.lineas.RenglonesSMS, fila);
    }
    // The request goes in by reference because the save writes back to it: its folio, whether it
    // is still new and its situation. The default opening is the plain capture, which carries no
    // direction's grant; tests that need one pass a queue's opening.
    bool GuardaAlmacen(sa::SolicitudAlmacen& s, const solicitudes::AperturaSolicitud& a = solicitudes::AperturaSolicitud::Captura())
    {
        return sa::GuardaDATOS(pruebas::ContextoAbierto(), con, s, a, config).guardada;
    }
    // The stored lines of a folio as "product:quantity:order" in line order.
    QStringList LineasGuardadas(int folio)
    {
        QStringList r;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT SAD_Renglon, SAD_Producto, SAD_Cantidad, SAD_NoOC FROM "
                                                    "INV_SolicitudAlmacenDet WHERE SAD_Folio = ? ORDER BY SAD_Renglon"),
                                     {folio});
        EXPECT_TRUE(rs);
        for (int n = 1; rs && !rs->EOF_(); rs->MoveNext(), ++n) {
            // Checked on every read, so each test that looks at the lines also proves that skipped
            // or merged rows left no hole in the numbering.
            EXPECT_EQ(rs->Campo(0).toInt(), n);  // numbered without gaps
            // The code is trimmed so that padding in the column does not matter, and the quantity
            // is written in its shortest form: 1.5 gives "1.5" and 2 gives "2", whatever scale the
            // column has.
            r << QStringLiteral("%1:%2:%3")
                     .arg(rs->Campo(1).toString().trimmed())
                     .arg(rs->Campo(2).toDouble())
                     .arg(rs->Campo(3).toInt());
        }
        return r;
    }
    // The audit entries of module 24 as "action|description", oldest first. The tests expect
    // action 1 for the save of a new request and 3 for a change to a stored one.
    QStringList BitacoraAlmacen()
    {
        QStringList r;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT BIT_Accion, BIT_Descripcion FROM GEN_Bitacora WHERE BIT_Modulo = 24 "
                                                    "ORDER BY BIT_ID"));
        for (; rs && !rs->EOF_(); rs->MoveNext())
            r << rs->Campo(0).toString() + QLatin1Char('|') + rs->Campo(1).toString();
        return r;
    }

    // Passed to every load and save; its user is who the load compares with the owner.
    sa::ConfiguracionAlmacen config;
    sa::SolicitudAlmacen sol;
};

// Two searches are compared. The proposed folio is one more than the highest warehouse request,
// while the folio taken at the save is the first free one from the number shown, looking at both
// kinds of request.
TEST_P(SolicitudAlmacenPrueba, ElFolioPropuestoEsElMayorMasUnoYElGuardadoSaltaLosDeAmbasSolicitudes)
{
    // Starts as false so that the checks below prove the calls set it.
    bool ok = false;
    EXPECT_EQ(sa::SiguienteDOCTO(*con, ok), 1);  // an empty table
    EXPECT_TRUE(ok);

    // The folios held by each kind of request, the folio the form shows and the one the save
    // should take.
    struct Caso {
        std::vector<int> almacen, material;
        int mostrado, libre;
    };
    // With 1 and 2 held by warehouse requests and 3 and 5 by material ones, a form showing 1 gets
    // 4: the gap before 5 is used, not the highest plus one. A form showing 5 starts there and
    // gets 6, although 4 is free.
    const std::vector<Caso> casos = {
        {{}, {}, 1, 1},
        {{1, 2}, {}, 1, 3},
        {{1, 2}, {3, 5}, 1, 4},  // a material request holds 3
        {{1, 2}, {3, 5}, 5, 6},
        {{}, {7}, 7, 8},
        {{70000}, {}, 70000, 70001},  // past 16 bits
    };
    for (const Caso& c : casos) {
        // Both tables are emptied, since a folio left by the case before would count as taken.
        Ejecuta(QStringLiteral("DELETE FROM INV_SolicitudAlmacen; DELETE FROM COM_SolicMaterialC"));
        for (const int f : c.almacen)
            Inserta(QStringLiteral("INV_SolicitudAlmacen"), {{QStringLiteral("SOL_Folio"), f}});
        for (const int f : c.material) GuardaSolicitud(f, {});
        EXPECT_EQ(sa::BuscaFolioLibre(*con, c.mostrado, ok), c.libre) << c.mostrado;
        EXPECT_TRUE(ok);
    }
    // Relies on the last case of the table, which leaves 70000 as the sole warehouse request. A
    // case added after it would change this result.
    EXPECT_EQ(sa::SiguienteDOCTO(*con, ok), 70001);
}

TEST_P(SolicitudAlmacenPrueba, UnaSolicitudNuevaGuardaEncabezadoRenglonesSinHuecosYBitacora)
{
    LineaAlmacen(sol, 1, QStringLiteral("P-016"), 1.5, 120);
    LineaAlmacen(sol, 3, QStringLiteral("P-001"), 2);  // row 2 left empty
    LineaAlmacen(sol, 4, QStringLiteral("P-002"), 0);  // a code without quantity is not written
    ASSERT_TRUE(GuardaAlmacen(sol));

    // The save turns the request in memory into a stored one, so saving the same object again is a
    // change and not a second request.
    EXPECT_FALSE(sol.nueva);
    EXPECT_EQ(sol.encabezado.folio, 1);
    EXPECT_EQ(LineasGuardadas(1), (QStringList{QStringLiteral("P-016:1.5:120"), QStringLiteral("P-001:2:0")}));
    const auto rs = con->Ejecuta(QStringLiteral("SELECT * FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(NuloAFecha(rs->Campo(QStringLiteral("SOL_Fecha"))), QDate(2026, 3, 2));
    EXPECT_EQ(rs->Campo(QStringLiteral("SOL_Direccion")).toInt(), 3);
    EXPECT_EQ(rs->Campo(QStringLiteral("SOL_SubDireccion")).toInt(), 0);
    EXPECT_EQ(rs->Campo(QStringLiteral("SOL_Departamento")).toInt(), 1);
    EXPECT_EQ(rs->Campo(QStringLiteral("SOL_Almacen")).toInt(), 1);
    EXPECT_EQ(rs->Campo(QStringLiteral("SOL_Destino")).toInt(), 5);
    EXPECT_EQ(rs->Campo(QStringLiteral("SOL_Recibe")).toString(), QStringLiteral("Juan Pérez"));
    // The request never sets its situation, so this is the one a new request starts with.
    EXPECT_EQ(rs->Campo(QStringLiteral("SOL_Situacion")).toInt(), 1);
    EXPECT_EQ(rs->Campo(QStringLiteral("SOL_Usuaruio")).toInt(), 7);
    EXPECT_TRUE(rs->Campo(QStringLiteral("SOL_FechaProcesada")).isNull());
    // The sum of the quantities is exact: 1.5 + 2 is not rounded to a whole number.
    EXPECT_EQ(BitacoraAlmacen().join(QLatin1Char('\n')).toStdString(),
              "1|SA No. 1 Fecha 02/03/2026 con Productos/Servicios = 3 Cantidad Total SA = 3.5000");
    // Calls the text builder directly. The last used row is not set here, yet both rows count, so
    // the total comes from the rows with a code. That also explains the 3 above: row 4 has a code
    // and counts as a product while adding 0 to the quantity. The text on its own keeps a space at
    // its end that the stored entry does not have.
    solicitudes::ModeloLineasSMS dos;
    dos.Fila(1).codigo = QStringLiteral("P-016");
    dos.Fila(1).cantidad = Moneda::DeDoble(1.5);
    dos.Fila(2).codigo = QStringLiteral("P-001");
    dos.Fila(2).cantidad = Moneda::DeDoble(2);
    EXPECT_EQ(sa::DatosBITdeSA(dos).toStdString(), " con Productos/Servicios = 2 Cantidad Total SA = 3.5000 ");
}

// A request is never stored without its audit entry: the entry is written before the save
// commits, and an entry that cannot be written is reported without undoing the save.
TEST_P(SolicitudAlmacenPrueba, LaBitacoraSeEscribeDentroDelGuardadoYSuFallaNoLoDeshace)
{
    // Another workstation, which sees only what is committed.
    const ConexionRef otra = base->Abre();
    ASSERT_TRUE(otra);
    // One number for each call of the audit procedure, so comparing with a list of a single 0
    // proves both that it ran once and that nothing was committed yet.
    std::vector<int> vistasAlEscribirla;
    // Takes the place of the audit procedure. It counts the requests through the other connection,
    // then fails. It holds references to locals of this test, so it must not stay registered once
    // the test ends.
    sql::RegistraProcedimiento(QStringLiteral("BIT_InsertarRegistroBitacora"), [&](sql::LlamadaProcedimiento& p) {
        const auto rs = otra->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM INV_SolicitudAlmacen"));
        // A failed query gives -1, so it cannot pass for the expected 0.
        vistasAlEscribirla.push_back(rs && !rs->EOF_() ? rs->Campo(0).toInt() : -1);
        return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("bitácora llena"));
    });
    LineaAlmacen(sol, 1, QStringLiteral("P-016"), 1);
    // The result is kept and asserted later. An assertion here would leave the test on failure,
    // before the real procedures are registered again.
    const bool guardada = GuardaAlmacen(sol);
    RegistraProcedimientosNucleo();

    ASSERT_TRUE(guardada) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(vistasAlEscribirla, std::vector<int>{0});
    EXPECT_EQ(dialogos.Textos().filter(QStringLiteral("bitácora llena")).size(), 1);
    EXPECT_EQ(LineasGuardadas(1), QStringList{QStringLiteral("P-016:1:0")});
    // Read through the other connection, which proves that the request was committed and not just
    // visible to the one that saved it.
    const auto rs = otra->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Campo(0).toInt(), 1);
    EXPECT_TRUE(BitacoraAlmacen().isEmpty());
}

// Folio 1 belongs to a material request and 2 to a warehouse one, so a form showing 1 ends with 3.
// The user is told once, with the new folio and the old one.
TEST_P(SolicitudAlmacenPrueba, UnFolioQueTieneUnaSolicitudDeMaterialSeMueveYSeAvisa)
{
    GuardaSolicitud(1, {});
    Inserta(QStringLiteral("INV_SolicitudAlmacen"), {{QStringLiteral("SOL_Folio"), 2}});
    LineaAlmacen(sol, 1, QStringLiteral("P-016"), 1);
    ASSERT_TRUE(GuardaAlmacen(sol));
    EXPECT_EQ(sol.encabezado.folio, 3);
    EXPECT_EQ(dialogos.Cuenta(solicitudes::MensajeFolioMovido(3, 1)), 1);
    EXPECT_EQ(LineasGuardadas(3).size(), 1);
}

// A repeated product joins an earlier row when that earlier row has a purchase order, whatever
// order the later one names. With 40 first and 41 second, 2 + 3 is stored as 5 under 40. With no
// order on the first row both stay apart, even if the second has one. The other product between
// them shows that the rows need not be adjacent and that the order is kept.
TEST_P(SolicitudAlmacenPrueba, LosProductosRepetidosSeJuntanSoloBajoUnaOrdenDeCompra)
{
    struct Caso {
        int ocPrimera, ocSegunda;
        QStringList guardadas;
    };
    const std::vector<Caso> casos = {
        {40, 0, {QStringLiteral("P-016:5:40"), QStringLiteral("P-001:1:0")}},
        {40, 41, {QStringLiteral("P-016:5:40"), QStringLiteral("P-001:1:0")}},
        {0, 40, {QStringLiteral("P-016:2:0"), QStringLiteral("P-001:1:0"), QStringLiteral("P-016:3:40")}},
        {0, 0, {QStringLiteral("P-016:2:0"), QStringLiteral("P-001:1:0"), QStringLiteral("P-016:3:0")}},
    };
    int folio = 0;
    // Each case saves under its own folio, from 1 to 4, so the tables need no cleaning between
    // them.
    for (const Caso& c : casos) {
        sa::SolicitudAlmacen s = NuevaAlmacen(++folio);
        LineaAlmacen(s, 1, QStringLiteral("P-016"), 2, c.ocPrimera);
        LineaAlmacen(s, 2, QStringLiteral("P-001"), 1);
        LineaAlmacen(s, 3, QStringLiteral("P-016"), 3, c.ocSegunda);
        ASSERT_TRUE(GuardaAlmacen(s));
        EXPECT_EQ(LineasGuardadas(s.encabezado.folio), c.guardadas) << c.ocPrimera << "/" << c.ocSegunda;
    }
}

// Quantities of one product under one order that together pass their column: the save is
// refused naming the row, nothing is written and the lines stay as typed.
TEST_P(SolicitudAlmacenPrueba, CantidadesJuntasQueNoCabenNoSeGuardan)
{
    sa::SolicitudAlmacen s = NuevaAlmacen(1);
    LineaAlmacen(s, 1, QStringLiteral("P-001"), 1);
    LineaAlmacen(s, 2, QStringLiteral("P-016"), 1, 40);
    LineaAlmacen(s, 3, QStringLiteral("P-016"), 1, 40);
    // Given in ten-thousandths: each row holds 60,000,000,000,000 units and the two together
    // 120,000,000,000,000. The rows share product and order 40, so the save has to add them before
    // it can notice the excess.
    s.lineas.Fila(2).cantidad = s.lineas.Fila(3).cantidad = Moneda::DeDiezmilesimos(600000000000000000);
    dialogos.Limpia();
    EXPECT_FALSE(GuardaAlmacen(s));
    // The message names row 2, the first of the pair, where the sum would be kept. Row 1 is
    // another product, which shows that the number is that of the grid row.
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::kCantidadRenglonExcedida.arg(2)});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_SolicitudAlmacen")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_SolicitudAlmacenDet")).toInt(), 0);
    // Row 3 still has its code: the merge was not left applied to the caller's lines after the
    // refusal.
    EXPECT_EQ(s.lineas.UltimaConCodigo(), 3);
}

// Follows one request through its life: saved, loaded into a fresh form, changed, and then moved
// to situations that do and do not need a grant. The same object is saved several times, so each
// save must leave it ready for the next.
TEST_P(SolicitudAlmacenPrueba, UnaSolicitudGuardadaSeCargaYSusCambiosDeEncabezadoYSituacionPersisten)
{
    LineaAlmacen(sol, 1, QStringLiteral("P-016"), 4, 9);
    LineaAlmacen(sol, 2, QStringLiteral("P-001"), 1);
    ASSERT_TRUE(GuardaAlmacen(sol));

    sa::SolicitudAlmacen cargada = NuevaAlmacen(0);
    ASSERT_EQ(sa::CargaSolicitudAlmacen(con, 1, solicitudes::AperturaSolicitud::Captura(), config, cargada),
              sa::ResultadoBusqueda::Cargada);
    EXPECT_FALSE(cargada.nueva);
    // These labels were never set on the form saved above; the load puts them together from the
    // catalogs.
    EXPECT_EQ(cargada.encabezado.etiquetaDire, QStringLiteral("Ing. Ruiz - Obras Públicas"));
    EXPECT_EQ(cargada.encabezado.etiquetaDepa, QStringLiteral("Arq. Soto - Bacheo"));
    EXPECT_EQ(cargada.encabezado.nombreAlmacen, QStringLiteral("Almacén general"));
    EXPECT_EQ(cargada.encabezado.etiquetaDestino, QStringLiteral("Oficinas"));
    // A new request's situation time is the time of its save.
    EXPECT_EQ(QTime::fromString(cargada.encabezado.horaSituacion, QStringLiteral("HH:mm")).isValid(), true);
    ASSERT_EQ(cargada.lineas.RenglonesSMS, 2);
    // Descriptions come from the products; nothing of the line's own was stored.
    EXPECT_EQ(cargada.lineas.Fila(1).descripcion, QStringLiteral("Engrapadora"));
    EXPECT_EQ(cargada.lineas.Fila(1).noOC, 9);
    EXPECT_EQ(cargada.lineas.Fila(2).descripcion, QStringLiteral("Papel bond"));

    // Another situation, another receiver and one line less.
    cargada.encabezado.situacion = solicitudes::situacion::kCancelada;
    cargada.encabezado.recibe = QStringLiteral("Ana López");
    cargada.lineas.Elimina(2);
    // Set by hand to match the single row left after the removal.
    cargada.lineas.RenglonesSMS = 1;
    ASSERT_TRUE(GuardaAlmacen(cargada));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SOL_Situacion FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1")).toInt(), 4);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SOL_Recibe FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1")).toString(),
              QStringLiteral("Ana López"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SOL_Usuaruio FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1")).toInt(), 7);
    EXPECT_EQ(LineasGuardadas(1), QStringList{QStringLiteral("P-016:4:9")});
    // Two saves leave two entries; the second is checked below for action 3, a change.
    ASSERT_EQ(BitacoraAlmacen().size(), 2);
    EXPECT_TRUE(BitacoraAlmacen().at(1).startsWith(QStringLiteral("3|SA No. 1 Fecha 02/03/2026")));

    // "Autorizada x Direcc Area" needs the direction's grant: without it the stored situation stays.
    cargada.encabezado.situacion = solicitudes::situacion::kAutorizadaDireccion;
    ASSERT_TRUE(GuardaAlmacen(cargada));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SOL_Situacion FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1")).toInt(), 4);
    // The save also puts the stored situation back in the form, so the screen does not show an
    // authorisation that was not given.
    EXPECT_EQ(cargada.encabezado.situacion, 4);
    // Has to be set again, because the save before returned it to 4. This time the queue's opening
    // carries the grant and 2 is stored.
    cargada.encabezado.situacion = solicitudes::situacion::kAutorizadaDireccion;
    ASSERT_TRUE(GuardaAlmacen(cargada, solicitudes::AperturaSolicitud::ColaDireccion(1, 3)));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SOL_Situacion FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1")).toInt(), 2);
}

// A form loaded before another workstation saved the same request must be refused as a whole. Two
// stale forms are tried, the owner's and a director's, and then the owner loads again and saves.
TEST_P(SolicitudAlmacenPrueba, LaFormaDelDuenoNoDeshaceLaAutorizacionDeOtraEstacion)
{
    LineaAlmacen(sol, 1, QStringLiteral("P-016"), 4);
    ASSERT_TRUE(GuardaAlmacen(sol));
    // The owner keeps request 1 open; the direction authorises it at another workstation.
    sa::SolicitudAlmacen duena = NuevaAlmacen(0);
    // Loaded before the director saves, so this form is out of date from then on.
    ASSERT_EQ(sa::CargaSolicitudAlmacen(con, 1, solicitudes::AperturaSolicitud::Captura(), config, duena),
              sa::ResultadoBusqueda::Cargada);
    const ConexionRef otra = base->Abre();
    ASSERT_TRUE(otra);
    const auto direccion = solicitudes::AperturaSolicitud::ColaDireccion(1, 3);
    sa::SolicitudAlmacen director = NuevaAlmacen(0);
    ASSERT_EQ(sa::CargaSolicitudAlmacen(otra, 1, direccion, config, director), sa::ResultadoBusqueda::Cargada);
    director.encabezado.situacion = solicitudes::situacion::kAutorizadaDireccion;
    ASSERT_TRUE(sa::GuardaDATOS(pruebas::ContextoAbierto(), otra, director, direccion, config).guardada);
    // A second director who loaded it before that is refused too.
    dialogos.Limpia();
    // Taken after the authorisation; the total is compared with it once both refusals are done.
    const int bitacora = BitacoraAlmacen().size();
    // The owner's form is already stale on the first turn. The director's is fresh from its own
    // save, so the second turn first makes it stale.
    for (sa::SolicitudAlmacen* vieja : {&duena, &director}) {
        SCOPED_TRACE(vieja == &duena ? "dueño" : "director");
        if (vieja == &director) {
            // The director loads the current request, then another form loads and cancels it
            // through the first connection. The director's copy is now behind by one save. The
            // messages are cleared so that the count below covers just the refused attempt.
            ASSERT_EQ(sa::CargaSolicitudAlmacen(otra, 1, direccion, config, director), sa::ResultadoBusqueda::Cargada);
            sa::SolicitudAlmacen primero = NuevaAlmacen(0);
            ASSERT_EQ(sa::CargaSolicitudAlmacen(con, 1, direccion, config, primero), sa::ResultadoBusqueda::Cargada);
            primero.encabezado.situacion = solicitudes::situacion::kCancelada;
            ASSERT_TRUE(sa::GuardaDATOS(pruebas::ContextoAbierto(), con, primero, direccion, config).guardada);
            dialogos.Limpia();
        }
        // Read just before the attempt, since the stored situation differs between the two turns.
        const QVariant situacion = Valor(QStringLiteral("SELECT SOL_Situacion FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1"));
        const int entradas = BitacoraAlmacen().size();
        // Both the header and a line are changed, so a save that wrote part of the request before
        // refusing would show in one of the checks below.
        vieja->encabezado.recibe = QStringLiteral("Otra persona");
        vieja->lineas.Fila(1).cantidad = Moneda::DeDoble(9);
        EXPECT_FALSE(sa::GuardaDATOS(pruebas::ContextoAbierto(), vieja == &duena ? con : otra, *vieja,
                                     vieja == &duena ? solicitudes::AperturaSolicitud::Captura() : direccion, config)
                         .guardada);
        // Fatal on failure because the next check reads the first message.
        ASSERT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(dialogos.mostrados[0].texto, kDocumentoModificado);
        EXPECT_EQ(Valor(QStringLiteral("SELECT SOL_Situacion FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1")), situacion);
        EXPECT_EQ(Valor(QStringLiteral("SELECT SOL_Recibe FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1")).toString(),
                  QStringLiteral("Juan Pérez"));
        EXPECT_EQ(LineasGuardadas(1), QStringList{QStringLiteral("P-016:4:0")});
        EXPECT_EQ(BitacoraAlmacen().size(), entradas);
        // The refused form keeps what was typed, both here and in the line's quantity.
        EXPECT_EQ(vieja->encabezado.recibe, QStringLiteral("Otra persona"));
        EXPECT_EQ(vieja->lineas.Fila(1).cantidad, Moneda::DeDoble(9));
        // A refusal must not leave a transaction open on this connection, which the rest of the
        // test goes on using.
        EXPECT_FALSE(con->EnTransaccion());
        dialogos.Limpia();
    }
    // The one new entry is that of the cancellation made inside the loop; neither refused save
    // added its own.
    EXPECT_EQ(bitacora + 1, BitacoraAlmacen().size());
    // Loaded again, the owner's change goes in over the authorisation, which stays.
    ASSERT_EQ(sa::CargaSolicitudAlmacen(con, 1, solicitudes::AperturaSolicitud::Captura(), config, duena),
              sa::ResultadoBusqueda::Cargada);
    duena.encabezado.recibe = QStringLiteral("Otra persona");
    ASSERT_TRUE(GuardaAlmacen(duena));
    // Saved twice in a row without loading. The second would be refused as modified by others if
    // the first had not refreshed what the form knows of the stored version.
    ASSERT_TRUE(GuardaAlmacen(duena));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SOL_Recibe FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1")).toString(),
              QStringLiteral("Otra persona"));
    // The cancellation made in the loop is the last situation stored, and the owner's two saves
    // leave it as it is.
    EXPECT_EQ(Valor(QStringLiteral("SELECT SOL_Situacion FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1")).toInt(),
              solicitudes::situacion::kCancelada);
    otra->Cierra();
}

// The load tells apart a request of another user from one that does not exist, and in both cases
// leaves the form with its folio 5 and still new.
TEST_P(SolicitudAlmacenPrueba, LaCargaRespetaAlDuenoYNoTocaLaFormaSinSolicitud)
{
    LineaAlmacen(sol, 1, QStringLiteral("P-016"), 1);
    ASSERT_TRUE(GuardaAlmacen(sol));
    sa::SolicitudAlmacen otra = NuevaAlmacen(5);
    sa::ConfiguracionAlmacen ajeno = config;
    ajeno.usuario = 8;
    EXPECT_EQ(sa::CargaSolicitudAlmacen(con, 1, solicitudes::AperturaSolicitud::Captura(), ajeno, otra),
              sa::ResultadoBusqueda::NoCorresponde);
    EXPECT_EQ(sa::CargaSolicitudAlmacen(con, 2, solicitudes::AperturaSolicitud::Captura(), config, otra),
              sa::ResultadoBusqueda::NoExiste);
    EXPECT_TRUE(otra.nueva);
    EXPECT_EQ(otra.encabezado.folio, 5);
    // A direction queue's grant opens another user's request.
    EXPECT_EQ(sa::CargaSolicitudAlmacen(con, 1, solicitudes::AperturaSolicitud::ColaDireccion(1, 3), ajeno, otra),
              sa::ResultadoBusqueda::Cargada);
}

TEST_P(SolicitudAlmacenPrueba, UnaFallaAMitadDelGuardadoNoDejaNada)
{
    // The second line names no product: its insert fails after the header and the first line.
    LineaAlmacen(sol, 1, QStringLiteral("P-016"), 1);
    LineaAlmacen(sol, 2, QStringLiteral("NO-EXISTE"), 2);
    // A copy from before the save, to prove that a failed one gives back the lines as they were.
    const sa::SolicitudAlmacen antes = sol;
    EXPECT_FALSE(GuardaAlmacen(sol));
    EXPECT_EQ(Filas(QStringLiteral("INV_SolicitudAlmacen")), 0);
    EXPECT_EQ(Filas(QStringLiteral("INV_SolicitudAlmacenDet")), 0);
    EXPECT_TRUE(BitacoraAlmacen().isEmpty());
    // Must still be new: the next save of this same object has to insert the request, not change
    // one that was rolled back.
    EXPECT_TRUE(sol.nueva);
    EXPECT_EQ(sol.lineas.Todas(), antes.lineas.Todas());
    EXPECT_EQ(dialogos.Textos().filter(QStringLiteral("Proc: GuardaDATOS, Error número:")).size(), 1);

    // A stored request keeps its header and lines when its change fails.
    sol.lineas.Elimina(2);
    ASSERT_TRUE(GuardaAlmacen(sol));
    // The header change is valid on its own; it is the bad line that fails. The stored receiver
    // must stay the old one, which shows that header and lines are undone together.
    sol.encabezado.recibe = QStringLiteral("Otro");
    LineaAlmacen(sol, 2, QStringLiteral("NO-EXISTE"), 2);
    EXPECT_FALSE(GuardaAlmacen(sol));
    EXPECT_EQ(LineasGuardadas(1), QStringList{QStringLiteral("P-016:1:0")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT SOL_Recibe FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1")).toString(),
              QStringLiteral("Juan Pérez"));
    // The entry of the one save that succeeded; the failed change adds none.
    EXPECT_EQ(BitacoraAlmacen().size(), 1);
}

TEST_P(SolicitudAlmacenPrueba, LasRevisionesDelGuardadoRechazanEnOrden)
{
    // Gives direction 3 a sub-direction 1, which the cases below name so that the question about a
    // missing one does not come up.
    Inserta(QStringLiteral("GEN_SubDirecDepa"), {{QStringLiteral("SDD_ClaveDire"), 3}, {QStringLiteral("SDD_ClaveSubDire"), 1}});
    namespace t = solicitudes::textos::guardado;
    // Each case spoils one field of a valid request and gives the message that must come back.
    struct Caso {
        const char* nombre;
        std::function<void(sa::SolicitudAlmacen&)> cambia;
        QString mensaje;
    };
    // Direction 9 also has no sub-direction 1, so its message depends on the direction being
    // checked first. Warehouse 9 does not exist, while 0 exists but is reserved and counts as none
    // chosen.
    const std::vector<Caso> casos = {
        {"direccion", [](auto& s) { s.encabezado.direccion = 9; }, t::kDireccionInvalida},
        {"departamento", [](auto& s) { s.encabezado.departamento = 9; }, t::kDepartamentoInvalido},
        {"almacen inexistente", [](auto& s) { s.encabezado.almacen = 9; }, t::kAlmacenInvalido},
        {"almacen reservado", [](auto& s) { s.encabezado.almacen = 0; }, t::kFaltaEntregarEn},
        {"sin destino", [](auto& s) { s.encabezado.destino = 0; }, t::kFaltaParaUsarEn},
        {"destino ajeno", [](auto& s) { s.encabezado.destino = 6; }, solicitudes::textos::kDestinoOtraDireccion},
        {"sin cantidad", [](auto& s) { s.lineas.Fila(1).cantidad = Moneda(); }, t::kSinProductos},
    };
    for (const Caso& c : casos) {
        sa::SolicitudAlmacen s = NuevaAlmacen(1);
        s.encabezado.subdireccion = 1;
        LineaAlmacen(s, 1, QStringLiteral("P-016"), 1);
        c.cambia(s);
        dialogos.Limpia();
        // The check returns a value when it refuses and an empty one when the save may go on, so a
        // true result here means a refusal.
        const auto falla = sa::ValidaGuardado(pruebas::ContextoAbierto().contable, con, s, solicitudes::AperturaSolicitud::Captura(), config);
        ASSERT_TRUE(falla) << c.nombre;
        EXPECT_EQ(falla->mensaje, c.mensaje) << c.nombre;
    }
    // Without a sub-direction the user is asked; No ends the save, Yes lets it go on.
    sa::SolicitudAlmacen s = NuevaAlmacen(1);
    LineaAlmacen(s, 1, QStringLiteral("P-016"), 1);
    // Answers are queued for the next question. No gives a refusal and Yes an empty result, and
    // the count of 2 shows that the question was put both times.
    dialogos.respuestas = {Respuesta::No};
    EXPECT_TRUE(sa::ValidaGuardado(pruebas::ContextoAbierto().contable, con, s, solicitudes::AperturaSolicitud::Captura(), config));
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_FALSE(sa::ValidaGuardado(pruebas::ContextoAbierto().contable, con, s, solicitudes::AperturaSolicitud::Captura(), config));
    EXPECT_EQ(dialogos.Cuenta(t::kSinSubdireccion), 2);
}

// Two threads with a connection each save a request that shows folio 1. Both must be stored, one
// of them under folio 2, with all their lines.
TEST_P(SolicitudAlmacenPrueba, DosEstacionesQueGuardanALaVezTomanFoliosDistintosSinPerderRenglones)
{
    // Takes the place of the fixture's dialogs while the threads run. Both may show a message at
    // once, so the list is filled under a lock. Questions get No, and nothing waits for a user.
    class RespuestasAlmacen : public Dialogos {
    public:
        Respuesta Muestra(const MensajeCaja& m) override
        {
            std::lock_guard<std::mutex> g(m_);
            textos << m.texto;
            return m.botones == Botones::Aceptar ? Respuesta::Aceptar : Respuesta::No;
        }
        std::optional<QString> PideTexto(const QString&, const QString&, const QString&) override { return std::nullopt; }
        QStringList textos;
        std::mutex m_;
    } respuestas;
    // Installed before the threads start and put back after both have ended, because the
    // replacement is a local of this test.
    Dialogos* anterior = InstalaDialogos(&respuestas);
    std::atomic<int> listas{0}, guardadas{0};
    auto estacion = [&](const QString& segundo) {
        auto propia = base->Abre();
        if (!propia) return;
        {
            // Both show folio 1.
            sa::SolicitudAlmacen s = NuevaAlmacen(1);
            LineaAlmacen(s, 1, QStringLiteral("P-016"), 1);
            LineaAlmacen(s, 2, segundo, 2);
            // Each thread announces that its request is ready and waits for the other, so that the
            // two saves start as close together as possible and really compete for the folio.
            ++listas;
            while (listas.load() < 2) std::this_thread::yield();
            if (sa::GuardaDATOS(pruebas::ContextoAbierto(), propia, s, solicitudes::AperturaSolicitud::Captura(), config).guardada) ++guardadas;
        }
        propia->Cierra();
    };
    std::thread a(estacion, QStringLiteral("P-001")), b(estacion, QStringLiteral("P-002"));
    a.join();
    b.join();
    InstalaDialogos(anterior);
    // Read after both threads have been joined, so the counter and the messages no longer change.
    EXPECT_EQ(guardadas.load(), 2) << respuestas.textos.join(QStringLiteral(" | ")).toStdString();
    const QStringList uno = LineasGuardadas(1), dos = LineasGuardadas(2);
    EXPECT_EQ(uno.size(), 2);
    EXPECT_EQ(dos.size(), 2);
    // The first line is the same in both requests, so the second tells them apart: P-001 in one
    // and P-002 in the other. Which thread gets folio 1 is not fixed, hence a comparison between
    // them and not with a set value.
    EXPECT_NE(uno.value(1), dos.value(1));
    // Just the station whose folio was moved is told about it.
    EXPECT_EQ(respuestas.textos.filter(QStringLiteral("ya fue utilizado por otro usuario")).size(), 1);
    EXPECT_EQ(BitacoraAlmacen().size(), 2);
}

// Tests written with TEST_P run for the parameters supplied here; without this line the suite
// would have none to run with.
PROVEXA_INSTANCIA_MOTORES(SolicitudAlmacenPrueba);

}  // namespace

}  // namespace provexa::pruebas
