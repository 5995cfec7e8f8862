// Saving a request: the checks every save path runs, the one transaction of what it writes, the
// folio and the purchasing number chosen inside it, the grants that allow the authorised states,
// and what the form keeps after a failure.

#include <atomic>
#include <mutex>
#include <thread>

#include "core/bitacora.h"
#include "core/procedimientos_nucleo.h"
#include "platform/sql/procedimientos.h"
#include "requests/base_guardado.h"
#include "requests/codigos_solicitud.h"
#include "requests/colas_solicitudes.h"
#include "requests/condiciones_colas.h"
#include "requests/folio_solicitud.h"
#include "requests/reglas_renglones.h"
#include "requests/validaciones_solicitud.h"
#include "requests/contexto_abierto.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// Tests run on what the base class provides: ctl is the open form, guardado saves it, con reads
// back what was stored, and dialogos answers and records the messages. They are parameterised, so
// an expectation that depends on the engine has to ask EsPostgres(), as the one on wide amounts
// does.
class GuardadoSolicitudes : public PruebaGuardado {
protected:
    // Runs before each test, so the payment procedure is registered anew here and a failing
    // version installed by one test does not reach the next.
    void SetUp() override
    {
        PruebaGuardado::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function alone, so
        // this one has to look for it before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // The payment schedule's procedure belongs to purchasing: a plain stand-in here.
        sql::RegistraProcedimiento(QStringLiteral("COM_GuardaFormaPago"), [](sql::LlamadaProcedimiento& p) {
            // Arguments 0, 3 and 4 become the row; 1 and 2 are ignored. A null result from the
            // insert is returned as false, which is how the procedure tells its caller that it
            // failed.
            return p.Ejecuta(QStringLiteral("INSERT INTO COM_FormaPagoCuadroAsignacion (SMSC_Consecutivo, PAG_Consecutivo, "
                                            "PAG_FormaPago) VALUES (?, ?, ?)"),
                             {p.Arg(0), p.Arg(3), p.Arg(4)}) != nullptr;
        });
    }
};

}  // namespace

// Each case starts from a new form with one good line, spoils one thing and saves. A refusal must
// show the expected message first, write neither request nor audit entry, and leave the form
// exactly as it was just before the save.
TEST_P(GuardadoSolicitudes, CadaRevisionFallidaNoGuardaNadaYConservaLaForma)
{
    namespace t = solicitudes::textos::guardado;
    // One refusal: prepara spoils the form after it has been filled, mensaje is the first text
    // expected, and foco is the field that must receive the focus. Ninguno means that the focus is
    // not checked for that case.
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        QString mensaje;
        CampoEncabezado foco;
    };
    // The lambdas capture this and reach ctl and guardado when they run, not when the table is
    // built, so each one acts on the form that its own pass of the loop has opened.
    const std::vector<Caso> casos = {
        {"dirección inexistente", [this] { ctl->encabezado.direccion = 99; }, t::kDireccionInvalida,
         CampoEncabezado::Direccion},
        {"departamento inexistente", [this] { ctl->encabezado.departamento = 9; }, t::kDepartamentoInvalido,
         CampoEncabezado::Departamento},
        {"almacén inexistente", [this] { ctl->encabezado.entregarEn = 7; }, t::kAlmacenInvalido,
         CampoEncabezado::EntregarEn},
        {"sin almacén", [this] { ctl->encabezado.entregarEn = 0; }, t::kFaltaEntregarEn, CampoEncabezado::EntregarEn},
        {"sin destino", [this] { ctl->encabezado.destino = 0; }, t::kFaltaParaUsarEn, CampoEncabezado::Destino},
        {"destino inexistente", [this] { ctl->encabezado.destino = 99; }, solicitudes::textos::kDestinoNoExiste,
         CampoEncabezado::Destino},
        {"destino de otra dirección", [this] { ctl->encabezado.destino = 6; }, solicitudes::textos::kDestinoOtraDireccion,
         CampoEncabezado::Destino},
        {"proveedor inexistente", [this] { ctl->encabezado.proveedor = 99; }, t::kProveedorInvalido,
         CampoEncabezado::Proveedor},
        {"sin productos", [this] { ctl->lineas.Fila(1).cantidad = Moneda(); }, t::kSinProductos,
         CampoEncabezado::Rejilla},
        // Two at the column's largest price: never written as 0.00 or past its column.
        {"importe del renglón que no cabe", [this] { ctl->lineas.Fila(1).precio = Moneda::MaximoColumna(); },
         solicitudes::textos::kImporteRenglonExcedido.arg(1), CampoEncabezado::Ninguno},
        {"fecha anterior a la de proceso",
         [this] {
             // The process date is set to today and the request is dated yesterday, one day below
             // the minimum.
             guardado->config.fechaProceso = QDate::currentDate();
             ctl->encabezado.fechaElab = QDate::currentDate().addDays(-1);
         },
         solicitudes::textos::kFechaMinimaProceso, CampoEncabezado::FechaElab},
        // What the date field refuses as it is typed, the save refuses of the value.
        {"elaboración posterior a la captura",
         [this] {
             // The capture date is fixed as well, because the rule compares the two dates:
             // captured today, drawn up tomorrow.
             ctl->encabezado.fechaCaptura = QDate::currentDate();
             ctl->encabezado.fechaElab = QDate::currentDate().addDays(1);
         },
         solicitudes::textos::cabecera::kElaboracionPosterior, CampoEncabezado::FechaElab},
        // What the grouper field refuses, the save refuses of the value.
        {"agrupador inexistente", [this] { ctl->encabezado.agrupador = 99; },
         solicitudes::textos::cabecera::kClaveInexistente, CampoEncabezado::Ninguno},
        {"subdirección sin especificar, respuesta No",
         [this] {
             // A sub-direction registered under direction 3 makes the save ask about the missing
             // one. Here the text expected is the question itself, and answering No is what stops
             // the save.
             Inserta(QStringLiteral("GEN_SubDirecDepa"),
                       {{QStringLiteral("SDD_ClaveDire"), 3}, {QStringLiteral("SDD_ClaveSubDire"), 1}});
             dialogos.respuestas = {Respuesta::No};
         },
         t::kSinSubdireccion, CampoEncabezado::Ninguno},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nueva();
        Linea(1, QStringLiteral("P-016"), 2);
        c.prepara();
        ctl->CalculaImpuestosSMS();  // as the form shows the lines
        // The copies are taken after the case has spoiled the form and the taxes are calculated.
        // The checks at the end therefore compare with the faulty values: the save must not
        // correct or clear what the user typed.
        const int folio = ctl->encabezado.folio;
        const auto lineas = ctl->lineas.Todas();
        const int direccion = ctl->encabezado.direccion;
        std::vector<CampoEncabezado> focos;
        // Connected without a receiver object, the lambda runs during the emission itself, so
        // focos is already filled when GuardaDATOS returns.
        QObject::connect(guardado.get(), &GuardadoSolicitud::EnfocaCampo, [&](CampoEncabezado f) { focos.push_back(f); });
        // Clears the messages recorded so far, so that the front of the list below is the first
        // one shown by the save.
        dialogos.Limpia();
        EXPECT_FALSE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
        ASSERT_FALSE(dialogos.mostrados.empty());
        EXPECT_EQ(dialogos.mostrados.front().texto, c.mensaje);
        // Comparing the whole vector also demands that the focus was requested once, not merely
        // that the right field was among several.
        if (c.foco != CampoEncabezado::Ninguno) { EXPECT_EQ(focos, std::vector<CampoEncabezado>{c.foco}); }
        EXPECT_EQ(Solicitudes(), 0);
        EXPECT_EQ(Bitacora(), 0);
        // The flag stays set after a refusal, so the form still counts as a new request; a
        // successful save clears it, as the test of a new request checks.
        EXPECT_TRUE(ctl->estado.mensajeALTA);
        EXPECT_EQ(ctl->encabezado.folio, folio);
        EXPECT_EQ(ctl->encabezado.direccion, direccion);
        EXPECT_EQ(ctl->lineas.Todas(), lineas);
        // Removes the sub-direction that one case inserts, so that its question cannot appear in
        // another case of the table.
        Ejecuta(QStringLiteral("DELETE FROM GEN_SubDirecDepa"));
    }
}

// The accepting side of the grouper check: key 99 is refused in the table of failures, while 4,
// inserted in the catalogue here, must reach the header's column.
TEST_P(GuardadoSolicitudes, UnAgrupadorDelCatalogoSeGuardaConLaSolicitud)
{
    Inserta(QStringLiteral("GEN_AgrupadorProducto"),
            {{QStringLiteral("AGP_Clave"), 4}, {QStringLiteral("AGP_Descripcion"), QStringLiteral("Papelería")}});
    Nueva();
    Linea(1, QStringLiteral("P-016"), 2);
    ctl->encabezado.agrupador = 4;
    ctl->CalculaImpuestosSMS();
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    EXPECT_EQ(Valor(QStringLiteral("SELECT AGP_Clave FROM COM_SolicMaterialC")).toInt(), 4);
}

// Follows one request through two saves. The first creates the header, the lines and the audit
// entry; the second must update the same header and add an entry with another action.
TEST_P(GuardadoSolicitudes, UnaSolicitudNuevaGuardaEncabezadoRenglonesPorFilaYBitacora)
{
    Nueva();
    // Row 2 holds a product without quantity: no line, its number is skipped. Rows 3 and 4 hold
    // the same catalogue product: one line with both quantities.
    Linea(1, QStringLiteral("P-001"), 1.5, 20, false);
    Linea(2, QStringLiteral("P-002"), 0);
    Linea(3, QStringLiteral("P-016"), 2, 10);
    Linea(4, QStringLiteral("P-016"), 3, 10);
    const int folio = ctl->encabezado.folio;
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));

    EXPECT_EQ(Columna(QStringLiteral("SMSC_Situacion"), folio).toInt(), situacion::kEnValoracion);
    EXPECT_EQ(Columna(QStringLiteral("Usuario_ID"), folio).toInt(), 7);
    // The purchasing number stays at 0 on an ordinary capture; it is given when an authorised save
    // asks for it.
    EXPECT_EQ(Columna(QStringLiteral("SMSC_ConsecCOM"), folio).toInt(), 0);
    // 1 is the value of an ordinary request; one marked for stock stores 0, as a later test
    // checks.
    EXPECT_EQ(Columna(QStringLiteral("SMSC_ValidaPresupuesto"), folio).toInt(), 1);
    EXPECT_EQ(NuloAFecha(Columna(QStringLiteral("SMSC_FechaElab"), folio)), QDate::currentDate());
    const auto rs = con->Ejecuta(QStringLiteral("SELECT SMSD_Renglon, PRD_Codigo, SMSD_Cantidad, SMSD_Importe, "
                                                "SMSD_Impuesto, SMSD_Total, SMSD_Cuenta, SMSD_Estatus "
                                                "FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ? ORDER BY SMSD_Renglon"),
                                 {folio});
    ASSERT_TRUE(rs);
    // Row 1 gives 1.5 x 20 = 30 and no tax, since it was captured with false as its last argument.
    // Rows 3 and 4 join under the lower number, 3: 2 + 3 = 5 units, 5 x 10 = 50, and 8 of tax,
    // which is 16 percent.
    const struct {
        int renglon;
        const char* codigo;
        double cantidad, importe, impuesto;
    } esperados[] = {{1, "P-001", 1.5, 30, 0}, {3, "P-016", 5, 50, 8}};
    for (const auto& x : esperados) {
        ASSERT_FALSE(rs->EOF_());
        EXPECT_EQ(rs->Campo(0).toInt(), x.renglon);
        // Trimmed so that the comparison also holds if the column returns the code padded with
        // blanks.
        EXPECT_EQ(rs->Campo(1).toString().trimmed(), QString::fromLatin1(x.codigo));
        EXPECT_DOUBLE_EQ(rs->Campo(2).toDouble(), x.cantidad);
        EXPECT_DOUBLE_EQ(rs->Campo(3).toDouble(), x.importe);
        EXPECT_DOUBLE_EQ(rs->Campo(4).toDouble(), x.impuesto);
        EXPECT_DOUBLE_EQ(rs->Campo(5).toDouble(), x.importe + x.impuesto);
        EXPECT_EQ(rs->Campo(6).toString(), QStringLiteral("SC"));
        EXPECT_EQ(rs->Campo(7).toString(), QStringLiteral("X"));
        rs->MoveNext();
    }
    // After the two expected lines the cursor must be at its end: row 2 left no line, and row 4
    // has none of its own.
    EXPECT_TRUE(rs->EOF_());
    // The audit entry describes the lines as captured; the workstation's reservation is gone.
    EXPECT_EQ(Valor(QStringLiteral("SELECT BIT_Accion FROM GEN_Bitacora WHERE BIT_Modulo = 1")).toInt(), 1);
    // The count of 4 includes row 2, which has no quantity, and takes rows 3 and 4 separately. The
    // quantity is 1.5 + 0 + 2 + 3 = 6.5 and the total is 30 + 50 + 8 = 88.
    EXPECT_EQ(Valor(QStringLiteral("SELECT BIT_Descripcion FROM GEN_Bitacora")).toString(),
              QStringLiteral("SMS No. %1 del tipo Ordinaria con Productos/Servicios = 4 Cantidad Total SMS = 6.5000  "
                             "Importe Total SMS = $ 88.00")
                  .arg(folio));
    EXPECT_EQ(Reservas(), 0);
    EXPECT_FALSE(ctl->estado.mensajeALTA);
    EXPECT_FALSE(ctl->HayCambiosSMS);
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::guardado::kPreguntaImprimir), 1);

    // A second save changes the stored request: action 3, same folio.
    ctl->encabezado.observaciones = QStringLiteral("Urgente para el lunes");
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    EXPECT_EQ(Solicitudes(), 1);
    EXPECT_EQ(Columna(QStringLiteral("SMSC_Observaciones"), folio).toString(), QStringLiteral("Urgente para el lunes"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(BIT_Accion) FROM GEN_Bitacora")).toInt(), 3);
    // The messages were not cleared between the two saves, so a count still at 1 means that the
    // second save did not ask about printing again.
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::guardado::kPreguntaImprimir), 1);
}

// Quantity, price, amount, tax and total are written as their exact digits: a server that keeps
// them whole reads back every cent of a figure wider than a double holds.
TEST_P(GuardadoSolicitudes, LosImportesSeGuardanConTodasSusCifras)
{
    Nueva();
    Linea(1, QStringLiteral("P-001"), 1, 1);
    // The price is set as a whole number of ten-thousandths, bypassing the double that Linea is
    // given: this figure is above 2^53, where a double can no longer tell neighbouring integers
    // apart.
    ctl->lineas.Fila(1).precio = Moneda::DeDiezmilesimos(123456789012345678);  // 12,345,678,901,234.5678
    const int folio = ctl->encabezado.folio;
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    const auto rs = con->Ejecuta(QStringLiteral("SELECT SMSD_Cantidad, SMSD_PrecioUNITARIO, SMSD_Importe, SMSD_Total "
                                                "FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ?"),
                                 {folio});
    ASSERT_TRUE(rs && !rs->EOF_());
    // SQLite keeps a NUMERIC as a double: 15 significant digits.
    const int64_t precio = EsPostgres() ? 123456789012345678 : 123456789012346000;
    // The amount keeps its four decimals, so it is compared with precio; the total is rounded to
    // cents, where .5678 becomes .57 and the last digits 5678 turn into 5700. At 15 significant
    // digits both figures end up as the same number, which is why the SQLite values match.
    const int64_t importe = EsPostgres() ? 123456789012345700 : 123456789012346000;
    EXPECT_EQ(QuitaComasMoneda(rs->Campo(0)), Moneda::DeDiezmilesimos(10000));
    EXPECT_EQ(QuitaComasMoneda(rs->Campo(1)), Moneda::DeDiezmilesimos(precio));
    EXPECT_EQ(QuitaComasMoneda(rs->Campo(2)), Moneda::DeDiezmilesimos(precio));
    EXPECT_EQ(QuitaComasMoneda(rs->Campo(3)), Moneda::DeDiezmilesimos(importe));
}

// One product's quantities that together pass their column refuse the save with that one
// message, naming the row: nothing is written and the lines stay as typed.
TEST_P(GuardadoSolicitudes, CantidadesJuntasQueNoCabenSeRehusanConUnSoloMensaje)
{
    Nueva();
    // Together the rows ask for 120,000,000,000,000 units. The price of 0.5 keeps the joined
    // amount at 60,000,000,000,000, so that the quantity is what gets refused, and the message
    // names row 1, the first of the two.
    Linea(1, QStringLiteral("P-016"), 60000000000000.0, 0.5);
    Linea(2, QStringLiteral("P-016"), 60000000000000.0, 0.5);
    const int antes = Solicitudes();
    dialogos.Limpia();
    EXPECT_FALSE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::kCantidadRenglonExcedida.arg(1)});
    EXPECT_EQ(Solicitudes(), antes);
    // Both rows are still there: the joining done for a save is not left on the form when that
    // save is refused. After a successful one the form does keep the joined row.
    EXPECT_EQ(ctl->lineas.UltimaConCodigo(), 2);
}

// A request is never stored without its audit entry: the entry is written before the save
// commits (a program stopped after the commit leaves both or neither), and an entry that cannot
// be written is reported without undoing the save.
TEST_P(GuardadoSolicitudes, LaBitacoraSeEscribeDentroDelGuardadoYSuFallaNoLoDeshace)
{
    // Another workstation, which sees only what is committed.
    const sql::ConexionRef otra = base->Abre();
    ASSERT_TRUE(otra);
    std::vector<int> vistasAlEscribirla;
    // Replaces the audit procedure with one that counts, through the other connection, the
    // requests already committed at that moment, and then fails. A count that cannot be read is
    // noted as -1, so it cannot pass for the expected 0.
    sql::RegistraProcedimiento(QStringLiteral("BIT_InsertarRegistroBitacora"), [&](sql::LlamadaProcedimiento& p) {
        const auto rs = otra->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC"));
        vistasAlEscribirla.push_back(rs && !rs->EOF_() ? rs->Campo(0).toInt() : -1);
        return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("bitácora llena"));
    });
    Nueva();
    Linea(1, QStringLiteral("P-016"), 1);
    const int folio = ctl->encabezado.folio;
    const bool guardada = guardado->GuardaDATOS(pruebas::ContextoAbierto());
    // The core procedures go back before the first ASSERT, which could leave the test early: the
    // replacement refers to local variables that end with this function.
    RegistraProcedimientosNucleo();

    ASSERT_TRUE(guardada) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    // A single element means that the procedure was called once, and its 0 means that the header
    // was still uncommitted then. The query through the same connection further down finds the
    // request, so the commit came afterwards.
    EXPECT_EQ(vistasAlEscribirla, std::vector<int>{0});
    EXPECT_EQ(dialogos.Textos().filter(QStringLiteral("bitácora llena")).size(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ?"), {folio}).toInt(), 1);
    const auto rs = otra->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"), {folio});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Campo(0).toInt(), 1);
    EXPECT_EQ(Bitacora(), 0);
    EXPECT_FALSE(ctl->estado.mensajeALTA);
}

// Joining rows of one product can change the total by a cent, so what is printed after a save must
// come from the joined rows and not from the figures shown before it.
TEST_P(GuardadoSolicitudes, LaImpresionTrasGuardarLlevaLosTotalesDeLosProductosJuntados)
{
    Nueva();
    // Each row alone is 10.25 (10.254 rounded); together 2 x 10.254 = 20.508 is 20.51.
    Linea(1, QStringLiteral("P-016"), 1, 10.254);
    Linea(2, QStringLiteral("P-016"), 1, 10.254);
    ctl->CalculaImpuestosSMS();
    ASSERT_EQ(ctl->totales.subtotal, Moneda::DeDoble(20.50));
    std::vector<TotalesSMS> impresos;
    // Copies the totals at the moment of printing; reading them after the save would not prove
    // what the printout was given.
    ctl->Imprime = [&] { impresos.push_back(ctl->totales); };
    // The save asks whether to print, and the answer has to be yes for Imprime to be called at
    // all.
    dialogos.porOmision = Respuesta::Si;
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto())) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(impresos.size(), 1u) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    // From the joined subtotal of 20.51 the tax at 16 percent is 3.2816, stored as 3.28, and the
    // total is 20.51 + 3.28 = 23.79. The separate rows would have given a subtotal of 20.50.
    EXPECT_EQ(impresos[0].subtotal, Moneda::DeDoble(20.51));
    EXPECT_EQ(impresos[0].impuesto, Moneda::DeDoble(3.28));
    EXPECT_EQ(impresos[0].total, Moneda::DeDoble(23.79));
    EXPECT_EQ(ctl->lineas.UltimaConCodigo(), 1);
}

TEST_P(GuardadoSolicitudes, ElFolioTomadoPorOtraEstacionPasaAlSiguienteLibreConSuAviso)
{
    Nueva();
    Linea(1, QStringLiteral("P-016"), 1);
    const int mostrado = ctl->encabezado.folio;
    // Another workstation saved the folio shown and the next one meanwhile.
    GuardaSolicitud(mostrado, {});
    // With the next folio taken too, adding one to the folio shown is not enough: the save has to
    // go on to the first free one, mostrado + 2.
    GuardaSolicitud(mostrado + 1, {});
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    EXPECT_EQ(ctl->encabezado.folio, mostrado + 2);
    EXPECT_EQ(dialogos.Cuenta(MensajeFolioMovido(mostrado + 2, mostrado)), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ?"), {mostrado + 2})
                  .toInt(),
              1);
    // The request that took the folio was stored without lines, so any line found under it would
    // be one of ours written to the wrong request.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ?"), {mostrado})
                  .toInt(),
              0);
}

// A new request ticked as a purchase for stock, with its password given, keeps the mark when
// the save moves it to another folio.
TEST_P(GuardadoSolicitudes, LaMarcaParaStockSigueALaSolicitudNuevaAunqueCambieSuFolio)
{
    // The first pass keeps the folio shown and the second loses it to another request, so a mark
    // tied to the old number would fail in the second pass alone.
    for (const bool movido : {false, true}) {
        SCOPED_TRACE(movido ? "folio tomado por otra estación" : "folio libre");
        Nueva();
        Linea(1, QStringLiteral("P-016"), 1);
        ctl->encabezado.paraStock = true;
        // Stands for the password having been accepted. It is called while the form still shows
        // its first folio, before the save can move the request.
        guardado->StockAutorizado();
        const int mostrado = ctl->encabezado.folio;
        if (movido) GuardaSolicitud(mostrado, {});
        ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
        const int folio = ctl->encabezado.folio;
        EXPECT_EQ(folio, movido ? mostrado + 1 : mostrado);
        // 0 is the stored form of the stock mark; without it the column holds 1.
        EXPECT_EQ(Columna(QStringLiteral("SMSC_ValidaPresupuesto"), folio).toInt(), 0);
    }
}

// Both requests are of types without assignment but carry rows left from one. Saving must delete
// the assignment and its payment schedule in either case, while the supplier in the header
// survives for the contract and becomes 0 for the ordinary request.
TEST_P(GuardadoSolicitudes, UnaSolicitudNoAsignadaBorraSuAsignacionYSoloElContratoConservaProveedor)
{
    const struct {
        int tipo;
        int proveedor;
    } casos[] = {{tipo::kContrato, 1}, {tipo::kOrdinaria, 0}};
    int folio = 40;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Each case has its own folio, 41 and then 42, so the rows of the first cannot disturb the
        // counts of the second.
        ++folio;
        GuardaSolicitud(folio, {.tipo = c.tipo, .proveedor = 1});
        GuardaLinea(folio, {.cantidad = 2, .precio = 5, .importe = 10});
        Inserta(QStringLiteral("COM_CuadroASIG"), {{QStringLiteral("SMSC_Consecutivo"), folio}, {QStringLiteral("PRO_Clave"), 1}});
        Inserta(QStringLiteral("COM_FormaPagoCuadroAsignacion"),
                {{QStringLiteral("SMSC_Consecutivo"), folio}, {QStringLiteral("PAG_Consecutivo"), 1}});
        Carga(folio, AperturaSolicitud::Captura());
        ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_CuadroASIG WHERE SMSC_Consecutivo = ?"), {folio}).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_FormaPagoCuadroAsignacion WHERE SMSC_Consecutivo = ?"),
                        {folio})
                      .toInt(),
                  0);
        EXPECT_EQ(Columna(QStringLiteral("PRO_Clave"), folio).toInt(), c.proveedor);
    }
}

// What the user picks on the form is not enough to store an authorised state: the way the request
// was opened has to carry the grant. Without it the save still succeeds, but keeps the stored
// situation.
TEST_P(GuardadoSolicitudes, LasSituacionesAutorizadasYElConsecutivoSoloConConcesion)
{
    // apertura is how the request is opened and eleccion the situation picked on the form;
    // situacion and consecutivo are what must be stored after the save.
    struct Caso {
        const char* nombre;
        AperturaSolicitud apertura;
        int eleccion;
        bool asignar;  // the purchasing number is asked for
        int situacion;
        int consecutivo;
    };
    const int folio = 60;
    // Situation 2 needs the direction's grant for the request's own direction, 3, and 5 needs the
    // sub-direction's; otherwise the stored 1 remains. Rejection, 3, needs no grant. Purchasing
    // keeps the situation as stored yet may give the number, which is 7 + 1 = 8.
    const std::vector<Caso> casos = {
        {"dirección con su concesión", AperturaSolicitud::ColaDireccion(folio, 3), 2, true, 2, 8},
        {"dirección concedida para otra dirección", AperturaSolicitud::ColaDireccion(folio, 4), 2, true, 1, 0},
        {"captura", AperturaSolicitud::Captura(), 2, true, 1, 0},
        {"subdirección con su concesión", AperturaSolicitud::ColaSubdireccion(folio, 3), 5, false, 5, 0},
        {"captura eligiendo la subdirección", AperturaSolicitud::Captura(), 5, false, 1, 0},
        {"compras conserva la situación guardada", AperturaSolicitud::ColaCompras(folio, 3), 2, true, 1, 8},
        {"rechazada en captura", AperturaSolicitud::Captura(), 3, false, 3, 0},
    };
    // Purchasing number 7 is the highest given.
    GuardaSolicitud(20, {.consecCOM = 7});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The request is deleted and stored again for each case, so that it starts unauthorised
        // and the 8 given in an earlier case is gone: 7 is the highest once more and 8 is the
        // next.
        Ejecuta(QStringLiteral("DELETE FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 60; "
                               "DELETE FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 60"));
        GuardaSolicitud(folio, {});
        GuardaLinea(folio, {.cantidad = 1, .precio = 5, .importe = 5});
        Carga(folio, c.apertura);
        ctl->encabezado.situacion = c.eleccion;
        ctl->AsignarConsecCOM = c.asignar;
        ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
        EXPECT_EQ(Columna(QStringLiteral("SMSC_Situacion"), folio).toInt(), c.situacion);
        EXPECT_EQ(Columna(QStringLiteral("SMSC_ConsecCOM"), folio).toInt(), c.consecutivo);
        EXPECT_EQ(ctl->encabezado.consecCOM, c.consecutivo);
        // Compares two conditions: the reception date is today exactly when a purchasing number
        // was given, so a date written without a number fails as well.
        EXPECT_EQ(NuloAFecha(Columna(QStringLiteral("SMSC_FechaREC"), folio)) == QDate::currentDate(), c.consecutivo > 0);
        // Used once: the next save of the request does not ask for another.
        if (c.consecutivo > 0) { EXPECT_FALSE(ctl->AsignarConsecCOM); }
    }
}

// Carries one request through capture, the direction's queue and purchasing, to check that what
// each stage stores is what the next one's query and opening rules accept.
TEST_P(GuardadoSolicitudes, UnaSolicitudSinSubdireccionLlegaDeLaCapturaACompras)
{
    // Direction 3 has sub-directions; the request is captured without one, after the question.
    Inserta(QStringLiteral("GEN_SubDirecDepa"), {{QStringLiteral("SDD_ClaveDire"), 3}, {QStringLiteral("SDD_ClaveSubDire"), 1}});
    Nueva();
    Linea(1, QStringLiteral("P-016"), 2);
    const int folio = ctl->encabezado.folio;
    // The opposite of the refused case in the table of failures: answering Yes to the same
    // question lets the save go on.
    dialogos.respuestas = {Respuesta::Si};
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::guardado::kSinSubdireccion), 1);
    EXPECT_TRUE(SinSubdireccion(Columna(QStringLiteral("SDD_ClaveSubDire"), folio).toInt()));

    // The direction queue, box 5 shown and checked as for a direction with sub-directions, lists
    // it as one without sub-direction, and opening it asks whether to authorise it all the same.
    FiltroCola direccion;
    direccion.cola = ColaSolicitud::Direccion;
    // Types and situations are chosen by position. For situations, 1 and 5 are on, the second
    // being the one that caja5Visible belongs to.
    direccion.tipos = {false, true, true, false, true, true};
    direccion.situaciones = {false, true, false, false, false, true};
    direccion.caja5Visible = true;
    direccion.direccion = 3;
    const auto filas = ConsultaCola(con, direccion);
    ASSERT_TRUE(filas);
    ASSERT_EQ(filas->size(), 1u);
    // The queue labels the request as coming from a sub-direction although it has none, and the
    // next check shows that opening it therefore needs a question first.
    EXPECT_EQ(TextoSituacionCola(filas->front(), ColaSolicitud::Direccion), QStringLiteral("Aut.S."));
    EXPECT_EQ(RevisaAperturaDireccion(filas->front(), true).tipo, DecisionApertura::Pregunta);

    // The direction authorises it with its purchasing number; purchasing then attends it.
    Carga(folio, AperturaSolicitud::ColaDireccion(folio, 3));
    ctl->encabezado.situacion = situacion::kAutorizadaDireccion;
    // Asks for the purchasing number in the same save that authorises; the grant of the
    // direction's queue for direction 3 is what allows both.
    ctl->AsignarConsecCOM = true;
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    EXPECT_EQ(Columna(QStringLiteral("SMSC_Situacion"), folio).toInt(), situacion::kAutorizadaDireccion);
    FiltroCola compras;
    compras.cola = ColaSolicitud::Compras;
    compras.tipos = direccion.tipos;
    // Position 2 alone is on, so the query returns the request because of the situation that the
    // direction has just stored.
    compras.situaciones = {false, false, true, false, false, false};
    compras.direccion = 3;
    const auto porAtender = ConsultaCola(con, compras);
    ASSERT_TRUE(porAtender);
    ASSERT_EQ(porAtender->size(), 1u);
    EXPECT_EQ(RevisaAtencionCompras(porAtender->front(), 0, true, false, QString()).tipo, DecisionAtencion::Cotizacion);
}

// Asking again for a number on a request that already has one keeps the 4 instead of giving 5, but
// the reception date is still renewed.
TEST_P(GuardadoSolicitudes, UnSegundoGuardadoConservaElConsecutivoYRenuevaLaRecepcion)
{
    GuardaSolicitud(70, {.situacion = 2, .consecCOM = 4});
    GuardaLinea(70, {.cantidad = 1, .precio = 5, .importe = 5});
    // An old date is planted so that today's date, found afterwards, can only have been written by
    // the save.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FechaREC = '2020-01-02 00:00:00' WHERE SMSC_Consecutivo = 70"));
    Carga(70, AperturaSolicitud::ColaDireccion(70, 3));
    ctl->AsignarConsecCOM = true;
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    EXPECT_EQ(Columna(QStringLiteral("SMSC_ConsecCOM"), 70).toInt(), 4);
    EXPECT_EQ(NuloAFecha(Columna(QStringLiteral("SMSC_FechaREC"), 70)), QDate::currentDate());
}

TEST_P(GuardadoSolicitudes, LasHorasGuardadasLleganAlEncabezadoComoHorasYSeGuardanIgual)
{
    GuardaSolicitud(71, {});
    GuardaLinea(71, {.cantidad = 1, .precio = 5, .importe = 5});
    // The seconds are not zero on purpose. Loading keeps the 27 of the capture time but drops the
    // 45 of the situation time, and after the save the capture time has lost its seconds too.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_HoraSolMA = '2026-03-02 09:41:27', "
                           "SMSC_HoraElab = '2026-03-02 08:05:00', SMSC_FechaSituac = '2026-03-03 00:00:00', "
                           "SMSC_HoraSituac = '2026-03-03 17:30:45' WHERE SMSC_Consecutivo = 71"));
    Carga(71, AperturaSolicitud::Captura());
    EXPECT_EQ(ctl->encabezado.horaCaptura, QTime(9, 41, 27));
    EXPECT_EQ(ctl->encabezado.horaElab, QTime(8, 5));
    EXPECT_EQ(ctl->encabezado.horaSituacion, QTime(17, 30));  // a situation's time is kept to the minute
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    // Stored to the minute, as before the save.
    EXPECT_EQ(Columna(QStringLiteral("SMSC_HoraSolMA"), 71).toDateTime().time(), QTime(9, 41));
    EXPECT_EQ(Columna(QStringLiteral("SMSC_HoraElab"), 71).toDateTime().time(), QTime(8, 5));
    EXPECT_EQ(Columna(QStringLiteral("SMSC_HoraSituac"), 71).toDateTime().time(), QTime(17, 30));
}

// Sending to purchasing saves, authorises and numbers in one step when the configuration allows
// automatic authorisation, and then empties the form. It returns nothing, so the test judges the
// result by the form and the table.
TEST_P(GuardadoSolicitudes, EnviarAComprasAutorizaDaConsecutivoYLimpiaLaForma)
{
    ConfiguracionSolicitud config;
    config.autorizaAutomatico = true;
    GuardaSolicitud(20, {.consecCOM = 2});
    Nueva(AperturaSolicitud::Captura(), config);
    Linea(1, QStringLiteral("P-016"), 1);
    const int folio = ctl->encabezado.folio;
    guardado->EnviarACompras(pruebas::ContextoAbierto());
    EXPECT_EQ(Columna(QStringLiteral("SMSC_Situacion"), folio).toInt(), situacion::kAutorizadaDireccion);
    // The highest purchasing number stored is 2, so the request sent receives 3.
    EXPECT_EQ(Columna(QStringLiteral("SMSC_ConsecCOM"), folio).toInt(), 3);
    EXPECT_EQ(ctl->encabezado.folio, 0);
    EXPECT_EQ(ctl->lineas.UltimaConCodigo(), 0);
    EXPECT_FALSE(ctl->estado.enviarVisible);
    EXPECT_FALSE(ctl->AsignarConsecCOM);

    // A refused save keeps the form with its status as it was.
    Nueva(AperturaSolicitud::Captura(), config);
    Linea(1, QStringLiteral("P-016"), 1);
    // Without a destination the save is refused after sending has begun, so the authorised
    // situation and the request for a number must not remain on the form.
    ctl->encabezado.destino = 0;
    guardado->EnviarACompras(pruebas::ContextoAbierto());
    EXPECT_EQ(ctl->encabezado.situacion, situacion::kEnValoracion);
    EXPECT_FALSE(ctl->AsignarConsecCOM);
    EXPECT_EQ(ctl->lineas.UltimaConCodigo(), 1);
    // These are request 20 and the first one sent; the refused one added nothing.
    EXPECT_EQ(Solicitudes(), 2);
}

// The payment schedule is written in the same transaction as the rest, so its failure must also
// undo the header and the assignment, leave no audit entry and return the form as it was, ready
// for another attempt.
TEST_P(GuardadoSolicitudes, UnaFallaDelProcedimientoDePagoDeshaceTodoYConservaLaForma)
{
    sql::RegistraProcedimiento(QStringLiteral("COM_GuardaFormaPago"), [](sql::LlamadaProcedimiento& p) {
        return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("sin espacio para la forma de pago"));
    });
    GuardaSolicitud(30, {.consecCOM = 5});  // a stored request that must stay as it is
    Nueva();
    ctl->encabezado.tipo = tipo::kAsignadaOrdinaria;
    Linea(1, QStringLiteral("P-016"), 2, 10);
    CuadroAsignacion cuadro;
    cuadro.aplicado = true;
    cuadro.proveedor = 1;
    cuadro.motivo = QStringLiteral("Proveedor único en la región");
    cuadro.esquemas[0].forma = 4;
    cuadro.moneda = 1;
    int pedidos = 0;
    // Plays the assignment dialog and accepts it at once, counting the calls. The amount it
    // receives is 2 x 10 = 20 before tax, written as 200000 ten-thousandths.
    guardado->PideCuadro = [&](const CuadroAsignacion&, Moneda monto) {
        ++pedidos;
        EXPECT_EQ(monto, Moneda::DeDiezmilesimos(200000));
        return cuadro;
    };
    ctl->CalculaImpuestosSMS();
    const int folio = ctl->encabezado.folio;
    const auto lineas = ctl->lineas.Todas();
    EXPECT_FALSE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    EXPECT_EQ(pedidos, 1);
    // The one request left is folio 30, stored before the save; the header of the new one was
    // undone.
    EXPECT_EQ(Solicitudes(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_CuadroASIG")).toInt(), 0);
    EXPECT_EQ(Bitacora(), 0);
    EXPECT_TRUE(dialogos.Textos().filter(QStringLiteral("Proc: GuardaDATOS")).size() == 1) << dialogos.Textos().join(
        QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(ctl->estado.mensajeALTA);
    EXPECT_EQ(ctl->encabezado.folio, folio);
    EXPECT_EQ(ctl->encabezado.tipo, tipo::kAsignadaOrdinaria);
    EXPECT_EQ(ctl->lineas.Todas(), lineas);
    // The assignment accepted stays for the next attempt: no second dialog.
    sql::RegistraProcedimiento(QStringLiteral("COM_GuardaFormaPago"), [](sql::LlamadaProcedimiento&) { return true; });
    EXPECT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_Clave FROM COM_CuadroASIG WHERE SMSC_Consecutivo = ?"), {folio}).toInt(), 1);
}

// Two ways in which an assigned request is not saved: it already has a quotation, or its
// assignment is never completed. The same stored request serves both, once its quotation is
// deleted.
TEST_P(GuardadoSolicitudes, UnaAsignadaConCotizacionOSinCuadroNoSeGuarda)
{
    GuardaSolicitud(80, {.tipo = tipo::kAsignadaOrdinaria, .consecCOM = 9});
    GuardaLinea(80, {.cantidad = 1, .precio = 5, .importe = 5});
    // The quotation is tied to the request by its purchasing number, 9, as well as by its folio,
    // 80.
    Cotizacion(9, 80);
    Carga(80, AperturaSolicitud::MenuCompras());
    guardado->PideCuadro = [](const CuadroAsignacion& c, Moneda) { return c; };
    EXPECT_FALSE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::guardado::kConCotizacion), 1);

    // Without quotation, the dialog is offered until the user gives up the save.
    Ejecuta(QStringLiteral("DELETE FROM COM_SolicCOTD; DELETE FROM COM_SolicCOTC"));
    dialogos.Limpia();
    int pedidos = 0;
    guardado->PideCuadro = [&](const CuadroAsignacion& c, Moneda) {
        ++pedidos;
        return c;
    };
    // The dialog hands back what it received, with nothing completed, so the save asks whether to
    // leave without saving. No brings the dialog back and Yes ends the attempt, which makes two
    // dialogs and two questions.
    dialogos.respuestas = {Respuesta::No, Respuesta::Si};
    EXPECT_FALSE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
    EXPECT_EQ(pedidos, 2);
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::guardado::kSalirSinGrabar), 2);
    EXPECT_EQ(Bitacora(), 0);
}

// Both workstations start from the same folio and compete for the next purchasing number. Each
// must end with its own, and just one of them is told that its folio was taken.
TEST_P(GuardadoSolicitudes, DosEstacionesQueGuardanALaVezTomanFoliosYConsecutivosDistintos)
{
    // Each workstation has its own connection, made and used on its own thread; the messages
    // of both are taken by one answerer.
    class Respuestas : public Dialogos {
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
    // The previous answerer is kept and put back once both threads have ended, because respuestas
    // is local to this test.
    Dialogos* anterior = InstalaDialogos(&respuestas);
    GuardaSolicitud(20, {.consecCOM = 4});
    std::atomic<int> listas{0}, guardadas{0};
    auto estacion = [&] {
        auto propia = base->Abre();
        if (!propia) return;
        {
            ConfiguracionSolicitud config;
            config.autorizaAutomatico = true;
            ControladorSolicitud c(propia, AperturaSolicitud::Captura(), pruebas::ConSesion(config));
            if (!c.Inicia()) return;
            c.Alta();
            // Both show folio 21.
            c.encabezado.folio = 21;
            // The folio is set in the document's field as well as in the header, so that the whole
            // form agrees on 21 and not just the part shown.
            c.Documento.Campo(QStringLiteral("SMSC_Consecutivo"))->ValorActual = 21;
            c.encabezado.direccion = 3;
            c.encabezado.departamento = 1;
            c.encabezado.entregarEn = 1;
            c.encabezado.destino = 5;
            LineaSolicitud& l = c.lineas.Fila(1);
            l.codigo = QStringLiteral("P-016");
            l.cantidad = Moneda::DeDoble(1);
            l.precio = Moneda::DeDoble(3);
            l.esPRSE = true;
            c.lineas.RenglonesSMS = 1;
            GuardadoSolicitud g(c, Config());
            ++listas;
            while (listas.load() < 2) std::this_thread::yield();
            g.EnviarACompras(pruebas::ContextoAbierto());
            // EnviarACompras returns nothing; a folio back at 0 is the sign that the save
            // succeeded and the form was emptied.
            if (c.encabezado.folio == 0) ++guardadas;
        }
        propia->Cierra();
    };
    std::thread a(estacion), b(estacion);
    a.join();
    b.join();
    InstalaDialogos(anterior);
    EXPECT_EQ(guardadas.load(), 2) << respuestas.textos.join(QStringLiteral(" | ")).toStdString();
    // Folio 21 goes to one request and 22 to the other; counting distinct values would give 1 if
    // either were missing.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT SMSC_Consecutivo) FROM COM_SolicMaterialC "
                                   "WHERE SMSC_Consecutivo IN (21, 22)"))
                  .toInt(),
              2);
    // The highest number stored was 4, so the two requests must share out 5 and 6.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT SMSC_ConsecCOM) FROM COM_SolicMaterialC "
                                   "WHERE SMSC_ConsecCOM IN (5, 6)"))
                  .toInt(),
              2);
    // The workstation that got folio 21 receives no such notice; two would mean that neither had
    // kept the folio shown.
    EXPECT_EQ(respuestas.textos.filter(QStringLiteral("ya fue utilizado por otro usuario")).size(), 1);
}

// Parameterised tests do not run until they are instantiated; this line supplies the parameters
// for all the tests above.
PROVEXA_INSTANCIA_MOTORES(GuardadoSolicitudes);
