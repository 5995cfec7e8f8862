// Two workstations over one request: a form that loaded the request before another workstation
// wrote it (an authorisation, a concentrate, a conclusion, an attendant) cannot save its old
// values over that write. Each case: workstation A loads request 61, workstation B writes it on
// a connection of its own, A saves a change of its own.

#include <functional>

#include "core/version_documento.h"
#include "requests/acciones_compras.h"
#include "requests/base_guardado.h"
#include "requests/concentrado_solicitudes.h"
#include "requests/personal_compras.h"
#include "requests/contexto_abierto.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// Extends the inherited fixture with `otra`, a second connection that plays workstation B, while
// the inherited `con`, `ctl` and `guardado` play A. A test loads in A, lets B write through
// `otra`, then saves in A, so the refusal depends on that order.
class GuardadoConcurrente : public PruebaGuardado {
protected:
    void TearDown() override
    {
        // Only a test that needs workstation B opens `otra`, so it may still be null here. It is
        // closed before the inherited TearDown runs.
        if (otra) otra->Cierra();
        PruebaGuardado::TearDown();
    }
    // Workstation B opens request `folio` from `apertura`, chooses `situacion` and saves.
    void GuardaEnB(int folio, const AperturaSolicitud& apertura, int situacionElegida, bool consecutivo = false)
    {
        // B gets a controller of its own and loads the request afresh on each call, so calls made
        // in a row each start from what the previous one left and are not refused as old.
        ControladorSolicitud b(otra, apertura, pruebas::ConSesion({}));
        ASSERT_TRUE(b.Inicia());
        b.BuscaFolio(folio);
        ASSERT_TRUE(b.Cargada());
        Encabezado(b);
        // Set after `Encabezado(b)`, so the chosen state is the one the save sees whatever that
        // helper fills in.
        b.encabezado.situacion = situacionElegida;
        b.AsignarConsecCOM = consecutivo;
        GuardadoSolicitud g(b, Config());
        ASSERT_TRUE(g.GuardaDATOS(pruebas::ContextoAbierto())) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    }
    // Counts the detail rows of a request, which shows whether a refused save has added or removed
    // a line.
    int Lineas(int folio)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ?"), {folio}).toInt();
    }

    ConexionRef otra;
};

}  // namespace

// Runs a table of cases through one loop: the request is rebuilt, A loads it, B writes it by a
// different route in each case, and A's save must be refused with the row just as B left it. After
// the loop A reloads and its save goes through.
TEST_P(GuardadoConcurrente, UnaFormaViejaNoGuardaEncimaDeLoQueOtraEstacionEscribio)
{
    struct Caso {
        const char* nombre;
        int situacionInicial;
        AperturaSolicitud aperturaA;
        // Runs between A's load and A's save. The lambdas capture by reference, so they can also
        // leave a result in `concentrado`.
        std::function<void()> escribeB;
        // Columns B left and the values they must keep after A's save.
        std::vector<std::pair<QString, QVariant>> quedan;
    };
    const int folio = 61;
    // Zero means that the current case made no concentrate; the case that makes one stores its
    // folio here for the check at the end of the loop.
    int concentrado = 0;
    const std::vector<Caso> casos = {
        {"el dueño contra la subdirección, la dirección y compras", 1, AperturaSolicitud::Captura(),
         [&] {
             // Three writes in sequence: the second replaces the state left by the first and
             // assigns the purchasing number, and the third sets the attendant without going
             // through a form. The name is passed as "Ana Ruiz" and expected back as "ANA RUIZ".
             GuardaEnB(folio, AperturaSolicitud::ColaSubdireccion(folio, 3), situacion::kAutorizadaSubdireccion);
             GuardaEnB(folio, AperturaSolicitud::ColaDireccion(folio, 3), situacion::kAutorizadaDireccion, true);
             ASSERT_EQ(GuardaPersonaAtiende(otra, folio, QString(), 5, QStringLiteral("Ana Ruiz"), QStringLiteral("Ana Ruiz")),
                       ResultadoPersona::Guardada);
         },
         {{QStringLiteral("SMSC_Situacion"), 2}, {QStringLiteral("SMSC_ConsecCOM"), 8},
          {QStringLiteral("SMSC_Recibio"), QStringLiteral("ANA RUIZ")}}},
        {"el dueño contra el rechazo de la subdirección", 1, AperturaSolicitud::Captura(),
         [&] { GuardaEnB(folio, AperturaSolicitud::ColaSubdireccion(folio, 3), situacion::kRechazada); },
         {{QStringLiteral("SMSC_Situacion"), 3}}},
        {"dos directores", 1, AperturaSolicitud::ColaDireccion(folio, 3),
         [&] { GuardaEnB(folio, AperturaSolicitud::ColaDireccion(folio, 3), situacion::kAutorizadaDireccion, true); },
         {{QStringLiteral("SMSC_Situacion"), 2}, {QStringLiteral("SMSC_ConsecCOM"), 8}}},
        {"compras contra el concentrado", 2, AperturaSolicitud::ColaCompras(folio, 3),
         [&] {
             DatosConcentrado d;
             d.fuentes = {folio};
             // The products are summarised from the same source list that the concentrate is
             // generated from, so both describe request 61 alone.
             const auto productos = ResumenConcentrado(otra, d.fuentes);
             ASSERT_TRUE(productos.has_value());
             d.productos = *productos;
             d.parametros = {3, 1, 0, 5, 1};
             d.usuario = 7;
             const ResultadoConcentrado r = GeneraConcentrado(ContextoSesion(), *otra, d);
             ASSERT_EQ(r.estado, ResultadoConcentrado::Generado);
             concentrado = r.folio;
         },
         {{QStringLiteral("SMSC_Concentrado"), 1}}},
        {"compras contra la conclusión", 2, AperturaSolicitud::ColaCompras(folio, 3),
         [&] { ASSERT_EQ(MarcaSolicitudConcluida(*otra, folio, false), 1); },
         {{QStringLiteral("SMSC_FolioORC"), kConcluidaCajaChica}}},
    };
    // Request 20 already holds purchasing number 7, so the next one assigned is the 8 that the
    // cases expect.
    GuardaSolicitud(20, {.consecCOM = 7});
    Inserta(QStringLiteral("COM_PersonalCOMPRAS"), {{QStringLiteral("PCO_Clave"), 5},
                                                    {QStringLiteral("PCO_Tipo"), 1},
                                                    {QStringLiteral("PCO_Nombre"), QStringLiteral("Ana Ruiz")}});
    otra = base->Abre();
    ASSERT_TRUE(otra);
    // The order of the cases matters at the end: the last one leaves the request concluded, and
    // the checks after the loop rely on that.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Request 20 is spared, so every case that assigns a purchasing number starts again from 7
        // and gets 8.
        Ejecuta(QStringLiteral("DELETE FROM COM_SolicMaterialD WHERE SMSC_Consecutivo <> 20; "
                               "DELETE FROM COM_SolicMaterialC WHERE SMSC_Consecutivo NOT IN (20)"));
        GuardaSolicitud(folio, {.situacion = c.situacionInicial});
        GuardaLinea(folio, {.cantidad = 1, .precio = 5, .importe = 5});
        // A must load before `escribeB` runs; loaded afterwards, it would hold B's values and
        // there would be no conflict to detect.
        Carga(folio, c.aperturaA);
        c.escribeB();
        // A failed ASSERT inside the lambda or `GuardaEnB` leaves only that function, so the test
        // has to stop itself here.
        if (HasFatalFailure()) return;
        // Drops the dialogs raised while B was writing, so the single one counted below belongs to
        // A's save.
        dialogos.Limpia();
        // Audit count and version are taken after B's writes, so any later difference could only
        // come from A.
        const int bitacora = Bitacora();
        const QVariant version = Columna(kColumnaVersion, folio);

        // A changes both the header and a line (quantity 1 to 3), so a save that wrote only one of
        // the two would still be noticed.
        ctl->encabezado.observaciones = QStringLiteral("de A");
        ctl->lineas.Fila(1).cantidad = Moneda::DeDoble(3);
        EXPECT_FALSE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
        // An ASSERT, because the next line indexes the first dialog.
        ASSERT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(dialogos.mostrados[0].texto, kDocumentoModificado);
        // Nothing of A's save is written, no audit entry, and A still has what it typed.
        EXPECT_FALSE(con->EnTransaccion());
        EXPECT_EQ(Columna(kColumnaVersion, folio), version);
        // Compared as trimmed text, so an integer column matches its expected number whatever type
        // the driver returns, and padding in text columns does not count.
        for (const auto& [columna, valor] : c.quedan) EXPECT_EQ(Columna(columna, folio).toString().trimmed(), valor.toString())
            << columna.toStdString();
        EXPECT_NE(Columna(QStringLiteral("SMSC_Observaciones"), folio).toString(), QStringLiteral("de A"));
        EXPECT_EQ(Valor(QStringLiteral("SELECT SMSD_Cantidad FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ?"), {folio})
                      .toDouble(),
                  1.0);
        EXPECT_EQ(Lineas(folio), 1);
        EXPECT_EQ(Bitacora(), bitacora);
        EXPECT_EQ(ctl->encabezado.observaciones, QStringLiteral("de A"));
        EXPECT_EQ(ctl->lineas.Fila(1).cantidad, Moneda::DeDoble(3));
        // Checks that the request still points to the concentrate B made, then resets the folio so
        // that the next case, with its request rebuilt, is not held to it.
        if (concentrado > 0) {
            EXPECT_EQ(Columna(QStringLiteral("SMSC_FolioConcentra"), folio).toInt(), concentrado);
            concentrado = 0;
        }
    }
    // Loaded again, A's change is saved over what B wrote, which stays.
    dialogos.Limpia();
    // The request is still the one the last case concluded; loading it again gives A the row as B
    // left it.
    Carga(folio, AperturaSolicitud::ColaCompras(folio, 3));
    ctl->encabezado.observaciones = QStringLiteral("de A");
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto())) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Columna(QStringLiteral("SMSC_Observaciones"), folio).toString(), QStringLiteral("de A"));
    EXPECT_EQ(Columna(QStringLiteral("SMSC_FolioORC"), folio).toInt(), kConcluidaCajaChica);
    // And saved once more from the same form, its own save is no stranger to it.
    ctl->encabezado.observaciones = QStringLiteral("otra vez");
    // No reload in between: this passes only if the form takes its own first save as its new
    // starting point.
    ASSERT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto())) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
}

// Here the form itself writes the row twice, first by concluding and then by saving, and the first
// write must not make the second look like another workstation's.
TEST_P(GuardadoConcurrente, LaConclusionDeLaPropiaFormaNoLaVuelveVieja)
{
    GuardaSolicitud(61, {.situacion = 2});
    GuardaLinea(61, {.cantidad = 1, .precio = 5, .importe = 5});
    Carga(61, AperturaSolicitud::ColaCompras(61, 3));
    // Every question not scripted is answered yes, which accepts both the conclusion and the offer
    // to save.
    dialogos.porOmision = Respuesta::Si;
    ctl->encabezado.observaciones = QStringLiteral("concluida");
    // The header is assigned directly, so the pending change is flagged by hand.
    ctl->HayCambiosSMS = true;
    // Concluding asks, marks the request and goes on to the next one, offering to save the
    // change on screen: that save is made over the row the conclusion left.
    ctl->GuardaDATOS = [this] { return guardado->GuardaDATOS(pruebas::ContextoAbierto()); };
    // Starts the whole chain: the conclusion is written, then the callback set above saves the
    // pending header.
    ctl->MarcaConcluida();
    EXPECT_EQ(Columna(QStringLiteral("SMSC_FolioORC"), 61).toInt(), kConcluidaCajaChica);
    EXPECT_EQ(Columna(QStringLiteral("SMSC_Observaciones"), 61).toString(), QStringLiteral("concluida"));
    // Other dialogs are expected here, so only the modified-document message is looked for.
    EXPECT_TRUE(dialogos.Textos().filter(kDocumentoModificado).isEmpty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
}

PROVEXA_INSTANCIA_MOTORES(GuardadoConcurrente);
