// The request form's rules without its widgets: what each opener may do with each stored
// request, the new request with its reserved folio, the close question, and the activations
// that come from the form's own dialogs.

#include "requests/activacion_solicitud.h"
#include "requests/base_solicitudes.h"
#include "requests/folio_solicitud.h"
#include "requests/situaciones_habilitadas.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// Adds nothing to the base fixture. A type of its own gives these cases their suite name, which
// the TEST_P bodies and the instantiation further down must share.
class ControladorSolicitudes : public PruebaSolicitudes {};

// Builds the option flags from the numbers of the enabled ones. The numbers index the array
// directly and must stay between 0 and 5; entry 0 belongs to no option.
std::array<bool, 6> Opciones(std::initializer_list<int> habilitadas)
{
    std::array<bool, 6> r{};
    for (const int i : habilitadas) r[size_t(i)] = true;
    return r;
}

// Writes the enabled options as digits, "134" for 1, 3 and 4 or "-" for none, so a failed
// comparison shows at a glance which option differs. Entry 0 is not looked at.
std::string Texto(const std::array<bool, 6>& a)
{
    std::string s;
    for (int i = 1; i <= 5; ++i)
        if (a[size_t(i)]) s += std::to_string(i);
    return s.empty() ? "-" : s;
}

}  // namespace

// Eleven combinations of opener, status and type run twice, without and with the accounting link.
// The link must change nothing but the account levels of the lines, so both rounds compare with
// the same expected row.
TEST_P(ControladorSolicitudes, CadaAbridorYSituacionDejanSusOpcionesRejillaBotonesYBarra)
{
    enum Abridor { Captura, MenuCompras, Subdireccion, Direccion, ColaCompras, Contrato };
    // The six flags at the end are filled by position: grid, concluded, order, comparison button,
    // save and other. Moving a field shifts the meaning of the rows below without a compile error.
    struct Caso {
        const char* nombre;
        Abridor abridor;
        int situacion, tipo;
        std::array<bool, 6> opciones;
        bool rejilla, concluida, orden, cuadro, guardar, otro;
    };
    using namespace situacion;
    // Neighbouring rows differ in one thing. A purchasing queue request of type 1 has option 3 and
    // no order button; with type 4 it gains option 4, the order and the comparison. The same type
    // 4 request typed from the purchasing menu keeps the comparison but has neither option 4 nor
    // the order.
    const std::vector<Caso> casos = {
        {"captura en valoración", Captura, kEnValoracion, 1, Opciones({}), true, false, false, false, true, true},
        {"captura rechazada: sólo lectura", Captura, kRechazada, 1, Opciones({}), false, false, false, false, true, true},
        {"captura asignada sin precio", Captura, kEnValoracion, 4, Opciones({}), true, false, false, false, false, false},
        {"subdirección en valoración", Subdireccion, kEnValoracion, 1, Opciones({1, 3, 4, 5}), true, false, false,
         false, true, true},
        {"subdirección ya autorizada", Subdireccion, kAutorizadaSubdireccion, 1, Opciones({}), false, false, false,
         false, true, true},
        {"dirección", Direccion, kAutorizadaSubdireccion, 1, Opciones({1, 2, 4}), true, false, false, false, true, true},
        {"dirección de asignada", Direccion, kEnValoracion, 5, Opciones({1, 2, 4}), true, false, false, true, true, true},
        {"cola de compras ordinaria", ColaCompras, kAutorizadaDireccion, 1, Opciones({3}), true, true, false, false,
         true, true},
        {"cola de compras asignada", ColaCompras, kAutorizadaDireccion, 4, Opciones({3, 4}), true, true, true, true,
         true, true},
        {"menú de compras, folio tecleado", MenuCompras, kAutorizadaDireccion, 4, Opciones({3}), true, true, false,
         true, true, true},
        {"conversión a contrato", Contrato, kAutorizadaDireccion, 1, Opciones({3, 4}), false, false, true, false, true,
         true},
    };
    // Raised for every combination, giving 101 to 122, because the requests of earlier rounds stay
    // in the table.
    int folio = 100;
    for (const bool enlace : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (enlace ? " / con enlace" : " / sin enlace"));
            ++folio;
            // The owner is user 9, not the session's user 7. The openers other than capture must
            // show the request all the same.
            GuardaSolicitud(folio, {.situacion = c.situacion, .tipo = c.tipo, .usuario = 9, .consecCOM = folio,
                                    .proveedor = 1});
            // Every line priced, except on the assigned request captured without a price.
            const bool sinPrecio = c.abridor == Captura && c.tipo == 4;
            GuardaLinea(folio, {.cantidad = 2, .precio = sinPrecio ? 0.0 : 10.0, .importe = sinPrecio ? 0.0 : 20.0,
                                .cuenta = QStringLiteral("51 100")});
            // Capture refuses another user's request, so here the stored owner becomes the
            // session's user. Otherwise these cases would stop at the refusal and never reach the
            // state they check.
            if (c.abridor == Captura) {
                ASSERT_TRUE(con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET Usuario_ID = 7 "
                                                              "WHERE SMSC_Consecutivo = ?"),
                                               {folio}) == 1);
            }
            ConfiguracionSolicitud config;
            if (enlace) {
                // Account levels of 2 and 3 characters split "51 100" into "51" and "100". These
                // are globals that stay set, and the round without the link has already run by
                // then.
                gLongitudesCuenta = {2, 3};
                gLongitudesCCosto = {2};
                config.enlaceContable = true;
                config.nivelesCuenta = 2;
                config.nivelesCCosto = 1;
            }
            AperturaSolicitud a;
            switch (c.abridor) {
            case Captura: a = AperturaSolicitud::Captura(); break;
            case MenuCompras: a = AperturaSolicitud::MenuCompras(); break;
            case Subdireccion: a = AperturaSolicitud::ColaSubdireccion(folio, 3); break;
            case Direccion: a = AperturaSolicitud::ColaDireccion(folio, 3); break;
            case ColaCompras: a = AperturaSolicitud::ColaCompras(folio, 3); break;
            case Contrato: a = AperturaSolicitud::ConversionContrato(folio, 3); break;
            }
            // The form is opened before the folio is looked up, as its window would be, so what
            // opening leaves behind is part of what the cases check.
            auto ctl = Abre(a, config);
            // The queues that open with the folio already loaded it; the others type it in, and
            // the sub-direction queue looks it up after the form opened.
            if (c.abridor == Captura || c.abridor == MenuCompras || c.abridor == Subdireccion) ctl->BuscaFolio(folio);
            // The state is read after an activation, so an activation that enabled or disabled
            // something wrongly would show up here as well.
            ctl->Activacion();
            const EstadoControles& e = ctl->estado;
            EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
            dialogos.Limpia();
            EXPECT_EQ(ctl->encabezado.folio, folio);
            EXPECT_FALSE(e.mensajeALTA);
            EXPECT_EQ(Texto(e.situacionHabilitada), Texto(c.opciones));
            EXPECT_EQ(e.rejillaHabilitada, c.rejilla);
            EXPECT_EQ(e.btnCONCLUIDA, c.concluida);
            EXPECT_EQ(e.btnOrdenCOMPRA, c.orden);
            EXPECT_EQ(e.btnCUADRO, c.cuadro);
            EXPECT_TRUE(e.btnIMPRIMIR);
            EXPECT_EQ(e.barra.upGUARDAR, c.guardar);
            EXPECT_EQ(e.barra.upOTRO, c.otro);
            EXPECT_TRUE(e.barra.upALTA);
            EXPECT_TRUE(e.barra.upCERRAR);
            // One flag that is on makes the whole expression true: none of these four may be on
            // for any opener.
            EXPECT_FALSE(e.barra.upINICIO || e.barra.upSIGUIENTE || e.barra.upBUSCAR || e.barra.viCANCELAR);
            // The contract conversion forces the type and locks the type options.
            if (c.abridor == Contrato) {
                EXPECT_EQ(ctl->encabezado.tipo, tipo::kContrato);
                EXPECT_TRUE(e.proveedorHabilitado);
                EXPECT_EQ(Texto(e.tipoHabilitado), "-");
            }
            // Gives a null pointer when the row does not exist, so the ASSERT has to come before
            // the levels are read through it.
            const LineaSolicitud* l = ctl->lineas.FilaSiExiste(1);
            ASSERT_NE(l, nullptr);
            // Without the link the account is not split: the line has a single, empty level.
            EXPECT_EQ(l->nivelesCuenta, enlace ? QStringList({QStringLiteral("51"), QStringLiteral("100")})
                                               : QStringList({QString()}));
        }
    }
}

// Capture checks who owns the request, while a queue grants access to the one request it was
// opened with. Both refusals use the same message.
TEST_P(ControladorSolicitudes, LaSolicitudDeOtroUsuarioSeNiegaEnCapturaYSeMuestraDesdeUnaCola)
{
    GuardaSolicitud(60, {.usuario = 9});
    GuardaLinea(60, {.cantidad = 1, .precio = 5, .importe = 5});

    auto captura = Abre(AperturaSolicitud::Captura());
    captura->BuscaFolio(60);
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::kNoCorrespondeUsuario), 1);
    // A refusal leaves the form without a request: neither the folio nor a line of the refused one
    // stays on screen.
    EXPECT_EQ(captura->encabezado.folio, 0);
    EXPECT_EQ(captura->lineas.RenglonesSMS, 0);

    // User 0 is not special.
    dialogos.Limpia();
    gUsuarioIDCorto = 0;
    captura->BuscaFolio(60);
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::kNoCorrespondeUsuario), 1);
    // The global goes back to 7 before the second half, which opens its form with the session's
    // usual user.
    gUsuarioIDCorto = 7;

    // A queue's grant names the request: another folio typed in that mode is refused.
    dialogos.Limpia();
    GuardaSolicitud(61, {.usuario = 9});
    // This opener loads its request while the form opens, so folio 60 is on screen without a
    // look-up.
    auto direccion = Abre(AperturaSolicitud::ColaDireccion(60, 3));
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(direccion->encabezado.folio, 60);
    EXPECT_EQ(direccion->lineas.RenglonesSMS, 1);
    // Request 61 has the same owner as 60. What makes the difference is that the queue was opened
    // for 60.
    direccion->BuscaFolio(61);
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::kNoCorrespondeUsuario), 1);
}

// Looks at the load twice: through the form, which works the totals out again, and through the
// loader alone, where the amounts are as the load leaves them.
TEST_P(ControladorSolicitudes, LaCargaLlenaEncabezadoYLineasComoSeGuardaron)
{
    // Sub-direction -1; a detail row of quantity 0 between two lines; 100.01 / 16.00 stored.
    GuardaSolicitud(70, {.subdireccion = -1});
    GuardaLinea(70, {.renglon = 1, .cantidad = 1, .precio = 100.01, .importe = 100.01, .impuesto = 16});
    // A row of quantity 0 is not counted among the lines but keeps its place, so the product of
    // row 3 is found at 3 and not at 2. That is why there are 2 lines in 3 rows.
    GuardaLinea(70, {.renglon = 2, .producto = QStringLiteral("P-001"), .cantidad = 0});
    GuardaLinea(70, {.renglon = 3, .producto = QStringLiteral("P-001"), .cantidad = 2, .precio = 3, .importe = 6});
    auto ctl = Abre(AperturaSolicitud::Captura());
    ctl->BuscaFolio(70);
    const EncabezadoSolicitud& e = ctl->encabezado;
    // The stored -1 means no sub-direction. It comes out as 0, and the label is built from the
    // texts for a missing name and a missing holder.
    EXPECT_EQ(e.subdireccion, 0);
    EXPECT_EQ(e.etiquetaSubDire, QStringLiteral("SIN NOMBRE - SIN TITULAR"));
    EXPECT_EQ(e.etiquetaDire, QStringLiteral("Obras Públicas - Ing. Ruiz"));
    EXPECT_EQ(e.etiquetaDepa, QStringLiteral("Bacheo - Arq. Soto"));
    EXPECT_EQ(ctl->lineas.RenglonesSMS, 2);
    ASSERT_EQ(ctl->lineas.Filas(), 3);
    // Loaded before the totals of the form were worked out again: the stored figures.
    EXPECT_TRUE(ctl->lineas.Fila(2).Vacia());
    EXPECT_EQ(ctl->lineas.Fila(3).codigo, QStringLiteral("P-001"));
    EXPECT_FALSE(ctl->lineas.Fila(3).esPRSE);  // a service
    EXPECT_TRUE(ctl->lineas.Fila(1).esPRSE);

    // The load alone, without the recalculation that follows it for an ordinary request.
    ModeloLineasSMS lineas;
    EncabezadoSolicitud cab;
    FuentesCargaSMS fuentes(con, gEmpClave);
    ASSERT_EQ(CargaSolicitud(ctl->Documento, AperturaSolicitud::Captura(), 7, {}, fuentes, cab, lineas),
              ResultadoCarga::Cargada);
    // The amount stored as 100.01 comes out as 100.02, while the tax of 16.00 stays as it is.
    EXPECT_EQ(lineas.Fila(1).importe, Moneda::DeDoble(100.02));
    EXPECT_EQ(lineas.Fila(1).impuesto, Moneda::DeDoble(16));
}

// With goals in use the lines come from another table. The ordinary line is stored with a price,
// an amount and a tax so that reading the wrong table would show at once.
TEST_P(ControladorSolicitudes, ConMetasLasLineasVienenDeLasMetasSinPrecios)
{
    GuardaSolicitud(80, {});
    GuardaLinea(80, {.cantidad = 4, .precio = 9, .importe = 36, .impuesto = 5.76});
    Inserta(QStringLiteral("COM_SolicMaterialDxMetas"), {{QStringLiteral("SMSC_Consecutivo"), 80},
                                                         {QStringLiteral("SMSD_Renglon"), 1},
                                                         {QStringLiteral("PRD_Codigo"), QStringLiteral("P-016")},
                                                         {QStringLiteral("SMSD_Cantidad"), 4},
                                                         {QStringLiteral("SMSD_Meta"), 2},
                                                         {QStringLiteral("SMSD_Actividad"), 5}});
    ConfiguracionSolicitud config;
    config.usaMetas = true;
    auto ctl = Abre(AperturaSolicitud::Captura(), config);
    ctl->BuscaFolio(80);
    // Goal 2 and activity 5 exist in the goals table alone, and the zero amounts show that nothing
    // was mixed in from the ordinary line.
    const LineaSolicitud& l = ctl->lineas.Fila(1);
    EXPECT_EQ(l.codigo, QStringLiteral("P-016"));
    EXPECT_EQ(l.meta, 2);
    EXPECT_EQ(l.actividad, 5);
    EXPECT_EQ(l.precio, Moneda());
    EXPECT_EQ(l.importe, Moneda());
    EXPECT_EQ(l.impuesto, Moneda());
    EXPECT_EQ(ctl->totales.total, Moneda());
}

namespace {
// The product of every line is gone from the catalogue.
class SinProductos : public FuentesCargaSMS {
public:
    using FuentesCargaSMS::FuentesCargaSMS;
    bool BuscaProducto(const QString&, std::optional<Producto>& p) override
    {
        // True together with an empty product is a read that worked and found nothing, which is
        // what the test below needs.
        p.reset();
        return true;
    }
};
}  // namespace

// A line may name a product that has since left the catalogue. The line is still loaded, but its
// account loses the last level.
TEST_P(ControladorSolicitudes, UnProductoQueYaNoExisteVaciaElUltimoNivelDeCuenta)
{
    gLongitudesCuenta = {2, 3};
    GuardaSolicitud(90, {});
    GuardaLinea(90, {.cantidad = 1, .cuenta = QStringLiteral("51 100")});
    ConfiguracionSolicitud config;
    config.enlaceContable = true;
    config.nivelesCuenta = 2;
    auto ctl = Abre(AperturaSolicitud::Captura(), config);
    // The replacement goes in after the form opened and before the folio is looked up, so it
    // serves exactly the load under test. The controller takes ownership of it.
    ctl->fuentes = std::make_unique<SinProductos>(con, gEmpClave);
    ctl->BuscaFolio(90);
    // "51 100" keeps its first level, "51", and the second becomes empty instead of disappearing,
    // so the number of levels still fits the configuration.
    EXPECT_EQ(ctl->lineas.Fila(1).nivelesCuenta, QStringList({QStringLiteral("51"), QString()}));
}

TEST_P(ControladorSolicitudes, UnaSolicitudConOrdenOCotizacionAvisaYEmpiezaOtraNueva)
{
    GuardaSolicitud(95, {.folioORC = 4});
    Solicitud(96);
    // There is no WHERE on purpose: both requests get user 7 and status 1, and the count of 2
    // confirms that the table holds just these two.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET Usuario_ID = 7, SMSC_Situacion = 1")), 2);
    Cotizacion(1, 96);
    // The hour and the seconds have one digit, so the expected message also checks that both are
    // padded: 09:05:07.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_HoraELAB = ?"),
                                 {QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7))}),
              1);
    struct Caso {
        int folio;
        QString mensaje;
    };
    // Folio 95 is held back by its order and folio 96 by its quotation. The messages name the
    // order number in one case and the moment of the quotation in the other.
    for (const auto& c : {Caso{95, QStringLiteral("Ya se hizo la ORDEN DE COMPRA número 4 para esta solicitud...")},
                          Caso{96, QStringLiteral("Ya se elaboraron las COTIZACIONES para esta solicitud el "
                                                  "04/mar/2026  09:05:07...")}}) {
        dialogos.Limpia();
        // Also from the direction queue.
        auto ctl = Abre(AperturaSolicitud::ColaDireccion(c.folio, 3));
        EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje});
        EXPECT_TRUE(ctl->estado.mensajeALTA);
        // The highest stored folio is 96, so the new request gets 97 in both rounds. The single
        // reservation in the second round shows that the first form's does not pile up.
        EXPECT_EQ(ctl->encabezado.folio, 97);
        EXPECT_EQ(Reservas(), 1);
    }
}

// Follows one form through the life of a reservation: proposed without one at opening, made by a
// new request, freed by an activation, and made again and returned by New and Close.
TEST_P(ControladorSolicitudes, UnFolioQueNoExisteEmpiezaUnaNuevaConElSiguienteFolioReservado)
{
    GuardaSolicitud(10, {});
    ConfiguracionSolicitud config;
    // The initial folio is for an empty table. With folio 10 stored the next one is 11, and 5
    // appears further down, once the rows are deleted.
    config.folioInicial = 5;
    auto ctl = Abre(AperturaSolicitud::Captura(), config);
    EXPECT_EQ(ctl->encabezado.folio, 11);  // proposed at load, not reserved
    EXPECT_EQ(Reservas(), 0);
    // The typed 500 is not adopted. A folio that is not stored leads to a new request with the
    // next number.
    ctl->BuscaFolio(500);
    EXPECT_TRUE(ctl->estado.mensajeALTA);
    EXPECT_EQ(ctl->encabezado.folio, 11);
    EXPECT_EQ(Reservas(), 1);
    EXPECT_EQ(ctl->encabezado.situacion, situacion::kEnValoracion);
    // The new request has no header data yet, so the grid and Save stay off while Close remains
    // available.
    EXPECT_FALSE(ctl->estado.rejillaHabilitada);
    EXPECT_FALSE(ctl->estado.barra.upGUARDAR);
    EXPECT_TRUE(ctl->estado.barra.upCERRAR);

    // An empty table: the initial folio, reserved (never "1"); automatic authorisation.
    Ejecuta(QStringLiteral("DELETE FROM COM_SolicMaterialC"));
    ctl->config.autorizaAutomatico = true;
    ctl->DatosNuevos(3);
    EXPECT_EQ(ctl->encabezado.folio, 5);
    // Automatic authorisation makes a new request start as authorised by the direction instead of
    // under evaluation.
    EXPECT_EQ(ctl->encabezado.situacion, situacion::kAutorizadaDireccion);

    // Activation frees the reservation; closing without changes closes at once.
    ctl->Activacion();
    EXPECT_EQ(Reservas(), 0);
    ctl->Alta();
    EXPECT_EQ(Reservas(), 1);
    // Nothing was changed since New, so closing asks nothing, and it returns the reservation on
    // the way out.
    EXPECT_TRUE(ctl->Cerrar());
    EXPECT_EQ(Reservas(), 0);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(ControladorSolicitudes, CerrarConCambiosPreguntaYNoConservaLosCambios)
{
    auto ctl = Abre(AperturaSolicitud::Captura());
    ctl->Alta();
    // Choosing a status is the shortest way to leave a pending change; the ASSERT makes sure of it
    // before the closing question is tested.
    ctl->EligeSituacion(situacion::kCancelada);
    ASSERT_TRUE(ctl->HayCambiosSMS);
    // The answers are prepared before the call, because the question is asked and answered inside
    // Cerrar.
    dialogos.respuestas = {Respuesta::No};
    // No keeps the form open with everything in place: the change, the chosen status and the
    // reserved folio.
    EXPECT_FALSE(ctl->Cerrar());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, solicitudes::textos::kPreguntaSalir);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("SALIR"));
    EXPECT_EQ(dialogos.mostrados[0].botonPredeterminado, 1);
    EXPECT_TRUE(ctl->HayCambiosSMS);
    EXPECT_EQ(ctl->encabezado.situacion, situacion::kCancelada);
    EXPECT_EQ(Reservas(), 1);
    // Yes closes although nothing was saved, and the folio reserved for the new request is given
    // back.
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_TRUE(ctl->Cerrar());
    EXPECT_EQ(Reservas(), 0);
}

// Checks the question asked before a typed folio takes the place of a changed request. The method
// just answers whether the form may go on; the look-up itself is a separate step.
TEST_P(ControladorSolicitudes, OtroFolioSobreUnaSolicitudCambiadaPreguntaAntesDeDejarla)
{
    auto ctl = Abre(AperturaSolicitud::Captura());
    ctl->Alta();
    // Kept as text because the method takes what stands in the folio field, which may also be
    // empty or no valid folio.
    const QString propio = QString::number(ctl->encabezado.folio);
    // Nothing changed yet: any folio may be typed without a question.
    EXPECT_TRUE(ctl->DejaSolicitudPorFolio(QStringLiteral("900")));
    ctl->EligeSituacion(situacion::kCancelada);
    ASSERT_TRUE(ctl->HayCambiosSMS);
    // Its own folio, an empty field (New asks its own question) and a folio below 1 (refused
    // after) leave nothing here.
    for (const QString& t : {propio, QString(), QStringLiteral("0")}) EXPECT_TRUE(ctl->DejaSolicitudPorFolio(t));
    EXPECT_TRUE(dialogos.mostrados.empty());

    // The same folio is typed twice: the first answer, No, keeps the request, and the second, Yes,
    // lets it go.
    dialogos.respuestas = {Respuesta::No, Respuesta::Si};
    EXPECT_FALSE(ctl->DejaSolicitudPorFolio(QStringLiteral("900")));
    EXPECT_TRUE(ctl->DejaSolicitudPorFolio(QStringLiteral("900")));
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[0].texto, solicitudes::textos::kPreguntaSalir);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("SALIR"));
    EXPECT_EQ(dialogos.mostrados[0].botonPredeterminado, 1);
    // Asking changes nothing of the request.
    EXPECT_TRUE(ctl->HayCambiosSMS);
    EXPECT_EQ(ctl->encabezado.situacion, situacion::kCancelada);

    // The look-up form saves nothing and never asks.
    dialogos.Limpia();
    auto consulta = Abre(AperturaSolicitud::Consulta(false));
    // The flag is set by hand, so the one thing that can keep the question away is the look-up
    // mode.
    consulta->HayCambiosSMS = true;
    EXPECT_TRUE(consulta->DejaSolicitudPorFolio(QStringLiteral("900")));
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// Covers the two ways purchasing ends its work with a request, handing it to an order or marking
// it as concluded, and what the form gives back to its opener on closing.
TEST_P(ControladorSolicitudes, ComprasConcluyeYEntregaALaOrden)
{
    GuardaSolicitud(120, {.situacion = 2, .tipo = 4, .consecCOM = 3, .proveedor = 1});
    auto ctl = Abre(AperturaSolicitud::ColaCompras(120, 3));
    ASSERT_TRUE(ctl->estado.btnCONCLUIDA);
    const auto entrega = ctl->EntregaOrden();
    ASSERT_TRUE(entrega);
    // The request has type 4, the assigned one, and that reaches the order together with the
    // folio.
    EXPECT_TRUE(entrega->gSMSAsignada);
    EXPECT_EQ(entrega->gSMSConsecutivoOC, 120);
    // One client requires the person attending the request.
    ctl->config.nombreEmpresa = QStringLiteral("MUNICIPIO Nelvaro DE Torvale");
    // The request was stored without anyone attending it, so with this company's name the same
    // hand-over that worked above gives nothing and shows a notice.
    EXPECT_FALSE(ctl->EntregaOrden());
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::kSinPersonaAsignada), 1);

    dialogos.respuestas = {Respuesta::Si};
    // The mark is written in the column that otherwise holds the order's folio. A concluded
    // request thus no longer counts as one without an order.
    ctl->MarcaConcluida();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SMSC_FolioORC FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 120")).toInt(),
              kConcluidaCajaChica);
    EXPECT_EQ(ctl->encabezado.folio, 0);  // the form went on to another request
    // The purchasing queue it hid comes back when the form closes.
    EXPECT_EQ(ctl->AlDescargar(), (DevolucionCierre{true, false}));
    // The purchasing menu hid no queue, so closing has nothing to bring back.
    EXPECT_EQ(Abre(AperturaSolicitud::MenuCompras())->AlDescargar(), (DevolucionCierre{false, false}));
}

// Lets another part of the program show a request with one product marked and nothing to edit.
TEST_P(ControladorSolicitudes, LaVistaDeSoloLecturaResaltaLaLineaDelProducto)
{
    GuardaSolicitud(130, {});
    GuardaLinea(130, {.renglon = 1, .producto = QStringLiteral("P-001"), .cantidad = 1});
    GuardaLinea(130, {.renglon = 2, .producto = QStringLiteral("P-002"), .cantidad = 1});
    GuardaLinea(130, {.renglon = 3, .producto = QStringLiteral("P-016"), .cantidad = 1});
    auto ctl = Abre(AperturaSolicitud::Captura());
    // The code is passed with a trailing space, yet it matches the stored "P-016" of row 3.
    ctl->MuestraSolicitudInhabilitada(130, QStringLiteral("P-016 "));
    const EstadoControles& e = ctl->estado;
    EXPECT_EQ(ctl->encabezado.folio, 130);
    EXPECT_EQ(e.filaResaltada, 3);
    EXPECT_TRUE(e.soloLectura);
    // The print button is off here too, although the openers of the first test leave it on.
    EXPECT_FALSE(e.rejillaHabilitada || e.folioHabilitado || e.encabezadoHabilitado || e.btnIMPRIMIR);
    EXPECT_EQ(Texto(e.tipoHabilitado), "-");
    EXPECT_EQ(Texto(e.situacionHabilitada), "-");
}

// A form that is already open takes over the rights of the queue that reopens it; nothing of the
// previous opener may remain.
TEST_P(ControladorSolicitudes, OtraColaReabreLaFormaAbiertaConSuSolicitud)
{
    GuardaSolicitud(140, {.usuario = 9});
    auto ctl = Abre(AperturaSolicitud::Captura());
    // The request belongs to user 9 and the form was opened for capture, which would refuse it.
    // Reopening from the queue shows it without a message.
    ctl->Reabre(AperturaSolicitud::ColaSubdireccion(140, 3));
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(ctl->encabezado.folio, 140);
    EXPECT_EQ(Texto(ctl->estado.situacionHabilitada), "1345");
    ctl->Reabre(AperturaSolicitud::ColaCompras(140, 3));
    // The same request, still under evaluation, passes from options 1, 3, 4 and 5 to option 3
    // alone.
    EXPECT_EQ(Texto(ctl->estado.situacionHabilitada), "3");
    // The answer on unloading follows the last opener, the purchasing queue, and not the capture
    // that first opened the form.
    EXPECT_TRUE(ctl->AlDescargar().muestraColaCompras);
}

// An activation may refresh the form, but here it must not read the request again, since that
// would replace what the user typed with the stored values.
TEST_P(ControladorSolicitudes, LaActivacionDeLaConversionAContratoNoDescartaLosCambios)
{
    GuardaSolicitud(150, {.situacion = 2, .usuario = 9});
    auto ctl = Abre(AperturaSolicitud::ConversionContrato(150, 3));
    ASSERT_EQ(ctl->encabezado.folio, 150);
    // Written straight into the header, as typing would leave it, while the table still holds the
    // old supplier.
    ctl->encabezado.proveedor = 2;  // typed by the user
    ctl->EligeSituacion(situacion::kRechazada);
    ctl->Activacion();
    EXPECT_EQ(ctl->encabezado.proveedor, 2);
    EXPECT_EQ(ctl->encabezado.situacion, situacion::kRechazada);
    EXPECT_TRUE(ctl->HayCambiosSMS);
}

// A TEST_P body runs through the instantiation of its suite, which this macro provides for the
// cases of the fixture.
PROVEXA_INSTANCIA_MOTORES(ControladorSolicitudes);

// The guard tells an activation that comes from another window from one caused by the form's own
// dialogs. The steps share one guard, so their order matters: each begins with what the one before
// left.
TEST(ActivacionSolicitud, SoloCuentaLaQueVieneDeOtraVentana)
{
    GuardiaActivacion g;
    EXPECT_TRUE(g.Activada());  // from another window
    {
        // A message box of the form's own handler takes and gives back the activation.
        EnManejadorPropio propio(g);
        // The loss happens while the handler's object is alive, so it is put down to the form
        // itself and the return does not count.
        g.Desactivada();
        EXPECT_FALSE(g.Activada());
    }
    EXPECT_TRUE(g.Activada());
    {
        EnManejadorPropio propio(g);
        // The object is destroyed right after the loss, before the activation comes. The guard has
        // to remember the loss beyond the end of the handler.
        g.Desactivada();
    }
    // The activation arrives after the handler ended: still the dialog's.
    EXPECT_FALSE(g.Activada());
    g.Desactivada();  // the user goes to another window
    EXPECT_TRUE(g.Activada());
    // A field's own message box, outside any handler: a modal dialog took the activation.
    g.Desactivada(true);
    // The modal dialog uses up one activation. The next one, with no further loss in between,
    // counts again.
    EXPECT_FALSE(g.Activada());
    EXPECT_TRUE(g.Activada());
}

// Calls the rule directly, without form or database.
TEST(SituacionesHabilitadas, CaptureYModosSinSolicitudNoHabilitanNada)
{
    EXPECT_EQ(Texto(SituacionesHabilitadas(ModoSolicitud::Captura, 1, 1, false)), "-");
    EXPECT_EQ(Texto(SituacionesHabilitadas(ModoSolicitud::Subdireccion, 0, 1, true)), "-");
    // A zero in the second argument takes every option from the sub-direction, but purchasing
    // keeps option 3.
    EXPECT_EQ(Texto(SituacionesHabilitadas(ModoSolicitud::Compras, 0, 3, false)), "3");
    EXPECT_EQ(Texto(SituacionesHabilitadas(ModoSolicitud::Contrato, 2, 3, true)), "34");
}

// New on a changed request offers to save it first, provided there are lines worth saving.
TEST_P(ControladorSolicitudes, AltaOfreceGuardarSoloConLineasYAvisaLaFechaDeProceso)
{
    GuardaSolicitud(160, {});
    GuardaLinea(160, {.cantidad = 1, .precio = 2, .importe = 2});
    auto ctl = Abre(AperturaSolicitud::Captura());
    bool guardada = false;
    // Takes the place of the real save: nothing is written, and the flag tells whether New got as
    // far as saving.
    ctl->GuardaDATOS = [&] { return guardada = true; };
    // Changes without captured lines: nothing to offer.
    ctl->Alta();
    ctl->EligeSituacion(situacion::kCancelada);
    // The change is pending but the new request has no lines, so New goes on without a question.
    ctl->Alta();
    EXPECT_TRUE(dialogos.mostrados.empty());
    // With lines: the question first, and the save on Yes.
    ctl->BuscaFolio(160);
    ctl->EligeSituacion(situacion::kEnValoracion);
    // The answer has to be ready before New is called, because the question, the save and the new
    // request all happen inside that call.
    dialogos.respuestas = {Respuesta::Si};
    ctl->Alta();
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, solicitudes::textos::kPreguntaGuardar);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("GUARDAR"));
    EXPECT_TRUE(guardada);

    // A process date after today: the notice, once, on the new request.
    dialogos.Limpia();
    ctl->config.fechaProceso = QDate::currentDate().addDays(1);
    // Folio 9999 is not stored, so the look-up starts a new request, and the notice comes with it.
    // The exact list shows that it appears once and that no other message does.
    ctl->BuscaFolio(9999);
    ctl->config.fechaProceso = QDate();
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::kFechaMinimaProceso});
}

// A form opened from the menu has a proposed folio but no request. New, Other and Close have to
// work from there, while Save has nothing to save.
TEST_P(ControladorSolicitudes, AbiertaDesdeElMenuSinFolioPermiteEmpezarUnaSolicitud)
{
    auto ctl = Abre(AperturaSolicitud::Captura());
    const BarraSMS& b = ctl->estado.barra;
    EXPECT_TRUE(b.upALTA);
    EXPECT_TRUE(b.upOTRO);
    EXPECT_TRUE(b.upCERRAR);
    EXPECT_FALSE(b.upGUARDAR);
    EXPECT_FALSE(ctl->estado.mensajeALTA);
    // Leaving the folio field with the proposed folio starts the new request.
    ctl->BuscaFolio(ctl->encabezado.folio);
    EXPECT_TRUE(ctl->estado.mensajeALTA);
    EXPECT_TRUE(ctl->estado.encabezadoHabilitado);
    // The proposal becomes a reservation at this point and not at opening, so a form that is
    // opened and left alone holds no folio.
    EXPECT_EQ(Reservas(), 1);
}

// There are three ways into a new request, and each must leave the document marked as new.
// Otherwise the save would treat it as a change to the request loaded before.
TEST_P(ControladorSolicitudes, UnaSolicitudNuevaSeGuardaComoNuevaConSuFolioReservado)
{
    GuardaSolicitud(42, {});
    enum Via { FolioInexistente, TablaVacia, BotonAlta };
    for (const Via via : {FolioInexistente, TablaVacia, BotonAlta}) {
        SCOPED_TRACE(int(via));
        auto ctl = Abre(AperturaSolicitud::Captura());
        // A stored request is loaded first so that the document starts out as an existing one; a
        // new form would not prove the switch.
        ctl->BuscaFolio(42);
        ASSERT_TRUE(ctl->Cargada());
        EXPECT_FALSE(ctl->Documento.DocumentoNuevo());
        switch (via) {
        case FolioInexistente: ctl->BuscaFolio(900); break;
        case TablaVacia: ctl->DatosNuevos(3); break;
        case BotonAlta: ctl->Alta(); break;
        }
        ASSERT_TRUE(ctl->estado.mensajeALTA);
        EXPECT_EQ(ctl->encabezado.folio, 43);
        EXPECT_TRUE(ctl->Documento.DocumentoNuevo());
        // The document's own field must hold the reserved folio as well, since the header on
        // screen is a separate copy.
        EXPECT_EQ(ctl->Documento.Campo(QStringLiteral("SMSC_Consecutivo"))->ValorActual.toInt(), 43);
        // Loading a stored request or clearing the form ends the new request.
        ctl->BuscaFolio(42);
        EXPECT_FALSE(ctl->estado.mensajeALTA);
        EXPECT_FALSE(ctl->Documento.DocumentoNuevo());
        // Begins a new request again so that Other has one to end; the look-up above has already
        // ended the first.
        ctl->Alta();
        ctl->Otro();
        EXPECT_FALSE(ctl->Documento.DocumentoNuevo());
        // Gives back what the round reserved, so the next way into a new request also finds 43 as
        // its folio.
        ctl->Cerrar();
    }
}

// Whatever the opener and the status, the totals on screen must belong to the request just loaded.
TEST_P(ControladorSolicitudes, CadaCargaRecalculaLosTotales)
{
    enum Abridor { ColaCompras, ColaDireccion, CapturaAutorizadaSeImprime };
    struct Caso {
        const char* nombre;
        Abridor abridor;
        int situacion;
    };
    const std::vector<Caso> casos = {
        {"cola de compras", ColaCompras, situacion::kAutorizadaDireccion},
        {"cola de dirección", ColaDireccion, situacion::kAutorizadaSubdireccion},
        {"autorizada, se imprime", CapturaAutorizadaSeImprime, situacion::kAutorizadaDireccion},
    };
    int folio = 200;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++folio;
        GuardaSolicitud(folio, {.situacion = c.situacion});
        // 2 x 10 gives a subtotal of 20. No tax is stored on the line, so the 3.2 expected below
        // (16 %) and the total of 23.2 have to come from the calculation.
        GuardaLinea(folio, {.cantidad = 2, .precio = 10, .importe = 20});
        AperturaSolicitud a;
        switch (c.abridor) {
        case ColaCompras: a = AperturaSolicitud::ColaCompras(folio, 3); break;
        case ColaDireccion: a = AperturaSolicitud::ColaDireccion(folio, 3); break;
        case CapturaAutorizadaSeImprime: a = AperturaSolicitud::Captura(); break;
        }
        auto ctl = Abre(a);
        // Totals of another request on screen before this one is loaded.
        ctl->totales.subtotal = ctl->totales.total = Moneda::DeDoble(999.0);
        // Loading an authorised request in capture may ask whether to print it; the answer is
        // ready for that case.
        dialogos.respuestas = {Respuesta::Si};
        // The queues have already loaded their request at opening. Looking it up again makes the
        // false 999 vanish through a real load in every case.
        ctl->BuscaFolio(folio);
        dialogos.Limpia();
        ASSERT_TRUE(ctl->Cargada());
        // The amounts are compared as doubles, where 3.2 and 23.2 have no exact form, hence the
        // small tolerance.
        EXPECT_NEAR(ctl->totales.subtotal.ADoble(), 20.0, 1e-9);
        EXPECT_NEAR(ctl->totales.impuesto.ADoble(), 3.2, 1e-9);
        EXPECT_NEAR(ctl->totales.total.ADoble(), 23.2, 1e-9);
    }
}

// The mark and the order's folio share one column. The mark must not overwrite an order made
// meanwhile, and a later save of the same form must not overwrite the mark.
TEST_P(ControladorSolicitudes, MarcarConcluidaNoBorraUnaOrdenYUnGuardadoPosteriorConservaLaMarca)
{
    struct Caso {
        const char* nombre;
        int ordenEntretanto;  // the order folio another user gave the request meanwhile; 0 none
        int folioFinal;
        QStringList mensajes;
    };
    // In the second case the order is made after the form loaded the request, so the form still
    // believes there is none. The write itself has to notice it and say that nothing was
    // concluded.
    const std::vector<Caso> casos = {
        {"sin orden", 0, kConcluidaCajaChica, {solicitudes::textos::kPreguntaConcluidaCajaChica, solicitudes::textos::kPreguntaGuardar}},
        {"con orden hecha entretanto", 77, 77,
         {solicitudes::textos::kPreguntaConcluidaCajaChica, solicitudes::textos::kNoSeConcluyo, solicitudes::textos::kPreguntaGuardar}},
    };
    int folio = 300;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++folio;
        GuardaSolicitud(folio, {.situacion = situacion::kAutorizadaDireccion, .consecCOM = folio});
        GuardaLinea(folio, {.cantidad = 1, .precio = 5, .importe = 5});
        auto ctl = Abre(AperturaSolicitud::ColaCompras(folio, 3));
        ASSERT_TRUE(ctl->estado.btnCONCLUIDA);
        // Leaves a pending change, so that after the mark the form still has something to save and
        // asks about it. That is the second question in both cases.
        ctl->EligeSituacion(situacion::kAutorizadaDireccion);
        // -1 is neither an order folio nor the value left by a request without one, so it shows
        // whether the save ran.
        int folioORCGuardado = -1;
        ctl->GuardaDATOS = [&] {
            folioORCGuardado = ctl->encabezado.folioORC;
            return true;
        };
        if (c.ordenEntretanto > 0) {
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = ? "
                                                        "WHERE SMSC_Consecutivo = ?"),
                                         {c.ordenEntretanto, folio}),
                      1);
        }
        dialogos.Limpia();
        // One answer for the conclusion and one for the save. The message in between in the second
        // case is a notice, not a question.
        dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
        ctl->MarcaConcluida();
        EXPECT_EQ(dialogos.Textos(), c.mensajes);
        // Read from the table and not from the form: the order 77 is still there, or the mark
        // where there was no order.
        EXPECT_EQ(Valor(QStringLiteral("SELECT SMSC_FolioORC FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"),
                        {folio})
                      .toInt(),
                  c.folioFinal);
        // The save takes the folio from the header, so the header must already carry the mark; an
        // old 0 there would be written over it.
        if (c.ordenEntretanto == 0) { EXPECT_EQ(folioORCGuardado, kConcluidaCajaChica); }
    }
}

// Runs the same steps through New and through Other. A save that fails must stop both of them
// before they touch the request on screen.
TEST_P(ControladorSolicitudes, AltaYOtroNoDescartanLosCambiosCuandoElGuardadoFalla)
{
    GuardaSolicitud(170, {});
    GuardaLinea(170, {.cantidad = 1, .precio = 2, .importe = 2});
    for (const bool alta : {true, false}) {
        SCOPED_TRACE(alta ? "Alta" : "Otro");
        auto ctl = Abre(AperturaSolicitud::Captura());
        ctl->BuscaFolio(170);
        ctl->EligeSituacion(situacion::kCancelada);
        int guardados = 0;
        // Plays a save that fails. The counter tells a save that was tried from one that was never
        // called.
        ctl->GuardaDATOS = [&] {
            ++guardados;
            return false;
        };
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::Si};
        alta ? ctl->Alta() : ctl->Otro();
        EXPECT_EQ(guardados, 1);
        // The folio, the chosen status and the pending change are still there, so the user can try
        // again.
        EXPECT_EQ(ctl->encabezado.folio, 170);
        EXPECT_EQ(ctl->encabezado.situacion, situacion::kCancelada);
        EXPECT_TRUE(ctl->HayCambiosSMS);
        EXPECT_FALSE(ctl->estado.mensajeALTA);
        // The reservation for a new request must come after the save, or a failed one would leave
        // a folio taken for nothing.
        EXPECT_EQ(Reservas(), 0);
        // Answering No goes on without saving.
        dialogos.respuestas = {Respuesta::No};
        alta ? ctl->Alta() : ctl->Otro();
        // Still 1 from the failed attempt: after No, the save is not called a second time.
        EXPECT_EQ(guardados, 1);
        EXPECT_NE(ctl->encabezado.folio, 170);
        ctl->Cerrar();
    }
}

// A read that fails is not an answer of "no quotations". The load must stop there, as going on
// would open for changes a request that may already be quoted.
TEST_P(ControladorSolicitudes, UnaLecturaFallidaDeCotizacionesDetieneLaCarga)
{
    GuardaSolicitud(180, {});
    GuardaLinea(180, {.cantidad = 1, .precio = 2, .importe = 2});
    auto ctl = Abre(AperturaSolicitud::Captura());
    // Renamed after the form has opened, so that the opening works and the failure falls on the
    // load alone.
    Ejecuta(QStringLiteral("ALTER TABLE COM_SolicCOTC RENAME TO COM_SolicCOTC_Fuera"));
    ctl->BuscaFolio(180);
    EXPECT_FALSE(dialogos.mostrados.empty());  // the database error
    EXPECT_FALSE(ctl->Cargada());
    // The header, the grid and the lines are checked separately: a load that stops halfway must
    // not leave part of the request on screen.
    EXPECT_EQ(ctl->encabezado.folio, 0);
    EXPECT_FALSE(ctl->estado.rejillaHabilitada);
    EXPECT_EQ(ctl->lineas.UltimaConCodigo(), 0);
}

// The director's remarks are editable from the direction queue. In capture they can be read, and
// the button that shows them appears just when there is something to read.
TEST_P(ControladorSolicitudes, ElSolicitanteVeLasObservacionesDelDirectorSinEditarlas)
{
    struct Caso {
        const char* nombre;
        bool direccion;
        QString observaciones;
        bool visible, editables;
    };
    const std::vector<Caso> casos = {
        {"captura con observaciones", false, QStringLiteral("Falta la cotización"), true, false},
        {"captura sin observaciones", false, QString(), false, false},
        {"dirección", true, QString(), true, true},
    };
    int folio = 190;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++folio;
        // This status lets the direction queue work with the request and still allows the
        // requester to look at it in capture.
        GuardaSolicitud(folio, {.situacion = situacion::kAutorizadaSubdireccion});
        GuardaLinea(folio, {.cantidad = 1, .precio = 2, .importe = 2});
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_ObsDirector = ? "
                                                    "WHERE SMSC_Consecutivo = ?"),
                                     {c.observaciones, folio}),
                  1);
        auto ctl = Abre(c.direccion ? AperturaSolicitud::ColaDireccion(folio, 3) : AperturaSolicitud::Captura());
        dialogos.respuestas = {Respuesta::Si};  // print the authorised request
        // The direction queue has loaded the request at opening, so capture alone has to look it
        // up.
        if (!c.direccion) ctl->BuscaFolio(folio);
        ctl->Activacion();
        dialogos.Limpia();
        ASSERT_TRUE(ctl->Cargada());
        EXPECT_EQ(ctl->encabezado.obsDirector, c.observaciones);
        // The button is visible for the direction even when the remarks are empty, because that is
        // where they are written.
        EXPECT_EQ(ctl->estado.btnObservacionesVisible, c.visible);
        EXPECT_EQ(ctl->estado.observacionesEditables, c.editables);
    }
}

// The first half compares the lines as the loader balances them, before the form works anything
// out again. The second half follows the reception date around the limit of the year 2000.
TEST_P(ControladorSolicitudes, LaCargaBalanceaConElImpuestoSinRedondearYTomaLaRecepcionDesde2000)
{
    // Each stored line is one case: its amount and tax as stored, and as the load shows them.
    struct Linea {
        double importe, impuesto;
        double importeMostrado, impuestoMostrado;
    };
    // In the second row 84.00 + 16.01 would make 100.01, one cent above the stored amount. The tax
    // is therefore shown as 16.00, and the line still adds up to 100.00.
    const std::vector<Linea> lineasGuardadas = {
        {100.01, 16.00, 100.02, 16.00},   // the amount goes to even cents first; .02 moves nothing
        {100.00, 16.005, 100.00, 16.00},  // net 83.995 -> 84.00, tax 16.01: .01 moves a cent out
    };
    GuardaSolicitud(75, {});
    // The quantity is 1, so the price equals the amount and cannot bring a difference of its own
    // into the balance.
    for (size_t i = 0; i < lineasGuardadas.size(); ++i)
        GuardaLinea(75, {.renglon = int(i) + 1, .cantidad = 1, .precio = lineasGuardadas[i].importe,
                         .importe = lineasGuardadas[i].importe, .impuesto = lineasGuardadas[i].impuesto});
    auto ctl = Abre(AperturaSolicitud::Captura());
    ctl->BuscaFolio(75);
    ASSERT_TRUE(ctl->Cargada());
    ModeloLineasSMS lineas;
    EncabezadoSolicitud cab;
    FuentesCargaSMS fuentes(con, gEmpClave);
    // Loads into a model and a header of its own, because the form's lines have already been
    // through its recalculation.
    ASSERT_EQ(CargaSolicitud(ctl->Documento, AperturaSolicitud::Captura(), 7, {}, fuentes, cab, lineas),
              ResultadoCarga::Cargada);
    for (size_t i = 0; i < lineasGuardadas.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(lineas.Fila(int(i) + 1).importe, Moneda::DeDoble(lineasGuardadas[i].importeMostrado));
        EXPECT_EQ(lineas.Fila(int(i) + 1).impuesto, Moneda::DeDoble(lineasGuardadas[i].impuestoMostrado));
    }

    // The reception date and time: only dates before 2000-01-01 mean "not received".
    struct Recepcion {
        QDate fecha;
        bool mostrada;
    };
    // The last day before the limit, the limit itself and an ordinary date. The first counts as
    // not received, so its time of 10:45 is hidden along with it.
    for (const auto& r : {Recepcion{QDate(1999, 12, 31), false}, Recepcion{QDate(2000, 1, 1), true},
                          Recepcion{QDate(2026, 3, 5), true}}) {
        SCOPED_TRACE(r.fecha.toString(Qt::ISODate).toStdString());
        // The time column carries the date 30 December 1899, as a time without a date does in OLE
        // Automation, so just its hour and minute have a meaning.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FechaREC = ?, SMSC_HoraREC = ? "
                                                    "WHERE SMSC_Consecutivo = 75"),
                                     {QDateTime(r.fecha, QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(10, 45))}),
                  1);
        ctl->BuscaFolio(75);
        ASSERT_TRUE(ctl->Cargada());
        EXPECT_EQ(ctl->encabezado.fechaRecepcion, r.mostrada ? r.fecha : QDate());
        EXPECT_EQ(ctl->encabezado.horaRecepcion, r.mostrada ? QStringLiteral("10:45") : QString());
    }
}

// A reserved folio is given back when the new request is left, and exchanged for another when
// somebody else has stored a request with it.
TEST_P(ControladorSolicitudes, LaReservaSeDevuelveAlDejarLaSolicitudNuevaYSeReemplazaSiLaPropuestaCambia)
{
    GuardaSolicitud(30, {});
    enum Paso { CargaUnaGuardada, BotonOtro, OtraEstacionGuardoElFolio };
    struct Caso {
        const char* nombre;
        Paso paso;
        int reservas;
        int folioReservado;  // 0: none
    };
    // The third case has to stay last. It stores folio 31, and a case after it would be offered 32
    // and stop at the ASSERT on 31 below.
    const std::vector<Caso> casos = {
        {"carga una guardada", CargaUnaGuardada, 0, 0},
        {"Otro", BotonOtro, 0, 0},
        {"otra estación guardó el folio propuesto", OtraEstacionGuardoElFolio, 1, 32},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto ctl = Abre(AperturaSolicitud::Captura());
        ctl->Alta();
        ASSERT_EQ(ctl->encabezado.folio, 31);
        ASSERT_EQ(Reservas(), 1);
        switch (c.paso) {
        case CargaUnaGuardada: ctl->BuscaFolio(30); break;
        case BotonOtro: ctl->Otro(); break;
        case OtraEstacionGuardoElFolio:
            // Stores the request behind the form's back, under the folio the form has reserved and
            // still shows.
            GuardaSolicitud(31, {});
            ctl->BuscaFolio(900);  // not stored: a new request again, now with 32
            break;
        }
        EXPECT_EQ(Reservas(), c.reservas);
        if (c.folioReservado > 0) {
            EXPECT_EQ(ctl->encabezado.folio, c.folioReservado);
            // The reservation is read from its table, where the old 31 must have made way for 32.
            // A changed folio on screen would not prove that.
            EXPECT_EQ(Valor(QStringLiteral("SELECT FOU_Folio FROM GEN_FolioUtilizado WHERE FOU_ForClave = 6")).toInt(),
                      c.folioReservado);
        }
        EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
        // Closing returns the reservation of the third case; the other two have none left by then.
        ctl->Cerrar();
    }
}

// A new request needs its reservation. When that cannot be written the form must not go on with a
// number another station might take too.
TEST_P(ControladorSolicitudes, SinFolioReservadoNoHaySolicitudNueva)
{
    auto ctl = Abre(AperturaSolicitud::Captura());
    // The form is opened first, so its opening is not affected. From here on the reservation table
    // cannot be read or written.
    Ejecuta(QStringLiteral("ALTER TABLE GEN_FolioUtilizado RENAME TO GEN_FolioUtilizado_Fuera"));
    for (const bool alta : {true, false}) {
        SCOPED_TRACE(alta ? "Alta" : "folio que no existe");
        dialogos.Limpia();
        alta ? ctl->Alta() : ctl->BuscaFolio(900);
        EXPECT_FALSE(dialogos.mostrados.empty());  // the database error
        EXPECT_FALSE(ctl->estado.mensajeALTA);
        // The folio proposed at opening disappears too, so nothing on screen looks like a request
        // that could be filled in.
        EXPECT_EQ(ctl->encabezado.folio, 0);
        EXPECT_FALSE(ctl->Documento.DocumentoNuevo());
    }
}

namespace {
// What the state leaves enabled, by name ("" when nothing but Close).
std::string Habilitado(const EstadoControles& e)
{
    std::string r;
    // Adds the name and a space when the flag is set, so the text is empty just when none of the
    // flags looked at is on.
    auto si = [&](bool v, const char* nombre) {
        if (v) r += std::string(nombre) + " ";
    };
    si(e.rejillaHabilitada, "rejilla");
    si(e.folioHabilitado, "folio");
    si(e.encabezadoHabilitado, "encabezado");
    si(e.cuentaHabilitada, "cuenta");
    si(e.datosHabilitados, "datos");
    si(e.proveedorHabilitado, "proveedor");
    si(e.observacionesEditables, "observaciones");
    si(e.btnCONCLUIDA, "concluida");
    si(e.btnCUADRO, "cuadro");
    si(e.btnIMPRIMIR, "imprimir");
    si(e.btnOrdenCOMPRA, "orden");
    si(e.enviarHabilitado, "enviar");
    si(e.mensajeALTA, "ALTA");
    const BarraSMS& b = e.barra;
    si(b.upALTA, "upALTA");
    si(b.upBAJA, "upBAJA");
    si(b.upCAMBIO, "upCAMBIO");
    // The five navigation flags share one name, so the text does not tell which of them was on.
    si(b.upINICIO || b.upANTERIOR || b.upSIGUIENTE || b.upFIN || b.upBUSCAR, "navegacion");
    si(b.upOTRO, "upOTRO");
    si(b.upGUARDAR, "upGUARDAR");
    // Reported the other way round: Close is expected to be on, so its name appears when it is
    // missing. That keeps "" as the text of a correct read-only form.
    si(!b.upCERRAR, "sin-upCERRAR");
    if (Texto(e.tipoHabilitado) != "-") r += "tipo" + Texto(e.tipoHabilitado) + " ";
    if (e.claseHabilitada[1] || e.claseHabilitada[2] || e.claseHabilitada[3]) r += "clase ";
    if (Texto(e.situacionHabilitada) != "-") r += "situacion" + Texto(e.situacionHabilitada) + " ";
    return r;
}
}  // namespace

// Other steps of the form enable controls again, among them the activation and the recalculation
// of the taxes. The read-only view has to stay closed through both, until another opener takes the
// form over.
TEST_P(ControladorSolicitudes, LaVistaDeSoloLecturaNoSeHabilitaAlActivarseNiAlRecalcular)
{
    struct Caso {
        const char* nombre;
        bool compras;
        Cabecera cabecera;
    };
    // In an ordinary load these requests would open the grid, enable the purchasing buttons, ask
    // about printing or give way to a new request because of their order.
    const std::vector<Caso> casos = {
        {"captura, asignada con precios", false, {.tipo = 4}},
        {"menú de compras, autorizada por la dirección", true,
         {.situacion = 2, .tipo = 4, .consecCOM = 3, .proveedor = 1}},
        {"captura, autorizada por la dirección", false, {.situacion = 2}},
        {"captura, con orden de compra", false, {.folioORC = 5}},
    };
    int folio = 400;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++folio;
        GuardaSolicitud(folio, c.cabecera);
        GuardaLinea(folio, {.renglon = 1, .producto = QStringLiteral("P-001"), .cantidad = 2, .precio = 5, .importe = 10});
        // The product is left at the helper's default, P-016, which the view is asked to
        // highlight: hence row 2 in the checks below.
        GuardaLinea(folio, {.renglon = 2, .cantidad = 1, .precio = 3, .importe = 3});
        auto ctl = Abre(c.compras ? AperturaSolicitud::MenuCompras() : AperturaSolicitud::Captura());
        dialogos.Limpia();
        ctl->MuestraSolicitudInhabilitada(folio, QStringLiteral("P-016"));
        // The request as stored, without the questions of a load that leads to changes.
        EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
        ASSERT_TRUE(ctl->Cargada());
        EXPECT_EQ(ctl->encabezado.folio, folio);
        EXPECT_EQ(ctl->estado.filaResaltada, 2);
        EXPECT_EQ(Habilitado(ctl->estado), "");
        // The request with an order would, outside this view, give a notice and start a new
        // request with a reserved folio. Here it is just shown.
        EXPECT_EQ(Reservas(), 0);
        // Coming back from another window, and the totals worked out again.
        ctl->Activacion();
        EXPECT_EQ(Habilitado(ctl->estado), "");
        EXPECT_TRUE(ctl->estado.soloLectura);
        EXPECT_EQ(ctl->estado.filaResaltada, 2);
        // The recalculation must still do its own work, 10 + 3 = 13, without enabling anything as
        // it does for a form open to changes.
        ctl->CalculaImpuestosSMS();
        EXPECT_EQ(Habilitado(ctl->estado), "");
        EXPECT_NEAR(ctl->totales.subtotal.ADoble(), 13.0, 1e-9);
        // Another opener takes the form over.
        ctl->Reabre(AperturaSolicitud::ColaDireccion(folio, 3));
        EXPECT_FALSE(ctl->estado.soloLectura);
        // The folio field works again after the reopening, so the read-only state belongs to the
        // view and not to the form for the rest of its life.
        EXPECT_TRUE(ctl->estado.folioHabilitado);
        // An ordinary opening may show messages again, for instance for the request with an order;
        // they are not part of what is checked here.
        dialogos.Limpia();
        ctl->Cerrar();
    }
}
