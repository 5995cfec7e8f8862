// What opening a row of each queue comes to: the refusals of the authorisation queues, the
// direction queue's question, the password asked once per direction, the grant handed to the
// request form, and the purchasing queue's attending decisions.

#include <gtest/gtest.h>

#include "requests/colas_solicitudes.h"
#include "requests/personal_compras.h"
#include "requests/base_solicitudes.h"
#include "core/parametros.h"
#include "core/version_documento.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// Builds a queue row for folio 45 in direction 12 unless told otherwise; the later Concede(45, 12)
// checks rely on that fixed folio. The arguments are positional ints, so Fila(2, 3, 0, 70) means
// situation 2, type 3, no purchasing number and order 70.
FilaCola Fila(int situacion, int tipo = 1, int consecCOM = 0, int folioORC = 0, int subdireccion = 1, int direccion = 12)
{
    FilaCola f;
    f.folio = 45;
    f.situacion = situacion;
    f.tipo = tipo;
    f.consecCOM = consecCOM;
    f.folioORC = folioORC;
    f.subdireccion = subdireccion;
    f.direccion = direccion;
    return f;
}

}  // namespace

// Runs each row through the decision function of its queue alone, with no dialog or password
// involved. Only the direction's function takes tieneSubdirecciones, so the flag has no effect in
// the sub-direction rows.
TEST(AperturaColas, RechazosYPreguntaDeLasColasDeAutorizacion)
{
    using D = DecisionApertura;
    struct Caso {
        const char* nombre;
        ColaSolicitud cola;
        FilaCola fila;
        bool tieneSubdirecciones;
        D::Tipo tipo;
        // Compared in every case, so a row that opens must also come back without text.
        QString mensaje;
    };
    namespace t = solicitudes::textos::colas;
    // The rows fix the order of the checks. Situation 2 alone does not refuse: Fila(2) has both
    // numbers at 0 and opens, while a purchasing number of 9 or an order of 70 is enough for
    // kYaAutorizada. Situation 4 wins over the missing sub-direction (-1), which would otherwise
    // ask, and a folio of 0 gives Nada even in situation 5, which opens with a real folio.
    const Caso casos[] = {
        {"subdirección: en valoración", ColaSolicitud::Subdireccion, Fila(1), true, D::Abre, {}},
        {"subdirección: autorizada sin gestiones", ColaSolicitud::Subdireccion, Fila(2), true, D::Abre, {}},
        {"subdirección: autorizada con número de compras", ColaSolicitud::Subdireccion, Fila(2, 1, 9), true, D::Rechazo,
         t::kYaAutorizada},
        {"subdirección: autorizada con orden", ColaSolicitud::Subdireccion, Fila(2, 3, 0, 70), true, D::Rechazo, t::kYaAutorizada},
        {"subdirección: cancelada", ColaSolicitud::Subdireccion, Fila(4), true, D::Rechazo, t::kYaCancelada},
        {"subdirección: rechazada", ColaSolicitud::Subdireccion, Fila(3), true, D::Abre, {}},
        {"dirección: autorizada por subdirección", ColaSolicitud::Direccion, Fila(5), true, D::Abre, {}},
        {"dirección: en valoración con subdirecciones", ColaSolicitud::Direccion, Fila(1), true, D::Rechazo,
         t::kSinAutorizarSubdireccion},
        {"dirección: en valoración sin subdirecciones", ColaSolicitud::Direccion, Fila(1), false, D::Abre, {}},
        {"dirección: sin subdirección asignada", ColaSolicitud::Direccion, Fila(1, 1, 0, 0, -1), true, D::Pregunta,
         t::kSinSubdireccionAsignada},
        {"dirección: cancelada sin subdirección asignada", ColaSolicitud::Direccion, Fila(4, 1, 0, 0, -1), true, D::Rechazo,
         t::kYaCancelada},
        {"dirección: autorizada con número", ColaSolicitud::Direccion, Fila(2, 1, 3), true, D::Rechazo, t::kYaAutorizada},
        {"dirección: sin folio", ColaSolicitud::Direccion, [] { FilaCola f = Fila(5); f.folio = 0; return f; }(), true,
         D::Nada, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const D d = c.cola == ColaSolicitud::Direccion ? RevisaAperturaDireccion(c.fila, c.tieneSubdirecciones)
                                                       : RevisaAperturaSubdireccion(c.fila);
        // EXPECT rather than ASSERT, so a wrong case reports both its decision and its text and
        // the remaining cases still run.
        EXPECT_EQ(d.tipo, c.tipo);
        EXPECT_EQ(d.mensaje, c.mensaje);
    }
}

// The steps share aceptaciones, pedidas and acepta, so their order matters: direction 12 is
// accepted first, and the later steps need direction 7 to be still unaccepted.
TEST(AperturaColas, LaClaveDeUnaDireccionNoAbreLasDeOtra)
{
    // Not handed to the opening call, yet the refusal further down is recorded in its mostrados,
    // so it has to stay alive while the rows are opened.
    DialogosGuionados dialogos;
    AceptacionesCola aceptaciones;
    std::vector<std::pair<int32_t, int>> pedidas;
    bool acepta = true;
    PasosApertura pasos;
    // Captures by reference: pedidas records how often the password was asked and for what, and
    // changing acepta later changes the answer of this same callback.
    pasos.pideClave = [&](int32_t folio, int direccion) {
        pedidas.emplace_back(folio, direccion);
        return acepta;
    };
    // Answers No every time, so a row whose decision is Pregunta cannot get past this step.
    pasos.pregunta = [](const QString&) { return false; };

    FilaCola de12 = Fila(5, 1, 0, 0, 1, 12);
    const auto a = AbreSolicitudParaAutorizar(ColaSolicitud::Direccion, de12, true, aceptaciones, pasos);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->gSMSAutDireccion);
    EXPECT_EQ(a->gSMSConsecutivo, 45);
    EXPECT_TRUE(a->Concede(45, 12));
    // The grant names the request: another folio or direction is not granted.
    EXPECT_FALSE(a->Concede(46, 12));
    EXPECT_FALSE(a->Concede(45, 7));

    de12.folio = 46;  // the same direction: no second password
    ASSERT_TRUE(AbreSolicitudParaAutorizar(ColaSolicitud::Direccion, de12, true, aceptaciones, pasos));
    EXPECT_EQ(pedidas.size(), 1u);

    // The acceptance of direction 12 does not carry over to 7, so the password is asked again, now
    // for folio 50, and refused.
    FilaCola de7 = Fila(5, 1, 0, 0, 1, 7);
    de7.folio = 50;
    acepta = false;
    EXPECT_FALSE(AbreSolicitudParaAutorizar(ColaSolicitud::Direccion, de7, true, aceptaciones, pasos));
    ASSERT_EQ(pedidas.size(), 2u);
    EXPECT_EQ(pedidas.back(), (std::pair<int32_t, int>{50, 7}));
    // A refused password leaves no acceptance behind; the next row of direction 7 still needs one.
    EXPECT_FALSE(aceptaciones.Aceptada(7));

    // The question answered No stops before the password; a refusal shows its message.
    FilaCola sinSub = Fila(1, 1, 0, 0, -1, 7);
    EXPECT_FALSE(AbreSolicitudParaAutorizar(ColaSolicitud::Direccion, sinSub, true, aceptaciones, pasos));
    // Direction 7 is still unaccepted, so a question that let the row through would have raised
    // this count to 3.
    EXPECT_EQ(pedidas.size(), 2u);
    EXPECT_FALSE(AbreSolicitudParaAutorizar(ColaSolicitud::Subdireccion, Fila(4), true, aceptaciones, pasos));
    // One dialog in the whole test: neither the refused password nor the question answered No
    // leaves an entry here.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("CANCELADA"));
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Critico);

    // The sub-direction queue's grant.
    const auto s = AbreSolicitudParaAutorizar(ColaSolicitud::Subdireccion, Fila(1), true, aceptaciones, pasos);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->gSMSAutSubdireccion);
    EXPECT_TRUE(s->Concede(45, 12));
}

// The situation is judged before the type: 5 and 1 are refused although their type 1 would
// otherwise go to a quotation. Once authorised, types 1 and 2 give Cotizacion, 3 and 4 give
// Solicitud, and type 0 depends on tieneSub.
TEST(AtencionCompras, DecideSegunSituacionTipoYOrden)
{
    using D = DecisionAtencion;
    namespace t = solicitudes::textos::colas;
    struct Caso {
        const char* nombre;
        FilaCola fila;
        // Given apart from the row: fila.folioORC stays 0 even in the case with order 77.
        int32_t orden;
        // caja5 is true in every row, so the table pins the decisions for that value.
        bool tieneSub, caja5;
        // With an empty name Fila(2, 1) goes to Cotizacion; with the company that demands an
        // attendant the same row is refused until recibio is filled.
        QString empresa;
        D::Tipo tipo;
        // Not only for refusals: the case with order 77 opens the request and still brings a
        // notice.
        QString mensaje;
    };
    // Fila leaves recibio alone, so the attendant is the one difference between this row and the
    // refused one.
    FilaCola conPersona = Fila(2, 1);
    conPersona.recibio = QStringLiteral("ANA");
    const Caso casos[] = {
        {"autorizada por subdirección", Fila(5), 0, true, true, {}, D::Rechazo, t::kNoAutorizada},
        {"en valoración", Fila(1), 0, true, true, {}, D::Rechazo, t::kNoAutorizada},
        {"ordinaria autorizada", Fila(2, 1), 0, true, true, {}, D::Cotizacion, {}},
        {"urgente autorizada", Fila(2, 2), 0, true, true, {}, D::Cotizacion, {}},
        {"contrato sin orden", Fila(2, 3), 0, true, true, {}, D::Solicitud, {}},
        {"asignada con orden hecha", Fila(2, 4), 77, true, true, {}, D::Solicitud, t::kOrdenYaHecha.arg(77)},
        {"sin persona en la empresa que la exige", Fila(2, 1), 0, true, true, QStringLiteral("MUNICIPIO Nelvaro DE Torvale"),
         D::Rechazo, t::kSinPersona},
        {"con persona en esa empresa", conPersona, 0, true, true, QStringLiteral("MUNICIPIO Nelvaro DE Torvale"), D::Cotizacion, {}},
        {"otro tipo sin subdirecciones", Fila(2, 0), 0, false, true, {}, D::Rechazo, t::kSinAutorizarSubdireccion},
        {"otro tipo con subdirecciones", Fila(2, 0), 0, true, true, {}, D::Nada, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const D d = RevisaAtencionCompras(c.fila, c.orden, c.tieneSub, c.caja5, c.empresa);
        EXPECT_EQ(d.tipo, c.tipo);
        EXPECT_EQ(d.mensaje, c.mensaje);
    }
}

namespace {

// Adds two readers that go straight to the tables, so the checks do not lean on the functions
// under test.
class PersonalCompras : public PruebaSolicitudes {
protected:
    QVariant Recibio(int folio)
    {
        return Valor(QStringLiteral("SELECT SMSC_Recibio FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"), {folio});
    }
    // The kind is part of the lookup because one key can exist once per kind; the test below ends
    // with key 8 under both 1 and 2.
    QVariant NombrePersonal(int clave, int tipo)
    {
        return Valor(QStringLiteral("SELECT PCO_Nombre FROM COM_PersonalCOMPRAS WHERE PCO_Clave = ? AND PCO_Tipo = ?"),
                     {clave, tipo});
    }
};

}  // namespace

TEST_P(PersonalCompras, AltaYCambioDeQuienAtiende)
{
    GuardaSolicitud(45, {.situacion = 2});
    Inserta(QStringLiteral("COM_PersonalCOMPRAS"), {{QStringLiteral("PCO_Clave"), 5},
                                                    {QStringLiteral("PCO_Tipo"), 1},
                                                    {QStringLiteral("PCO_Nombre"), QStringLiteral("Ana Ruiz")}});
    // Key 8 exists with kind 2 only, which is what makes it a new key for the staff lookup further
    // down.
    Inserta(QStringLiteral("COM_PersonalCOMPRAS"), {{QStringLiteral("PCO_Clave"), 8},
                                                    {QStringLiteral("PCO_Tipo"), 2},
                                                    {QStringLiteral("PCO_Nombre"), QStringLiteral("Cuadro")}});
    // An existing key: the request and the staff row take the name in upper case.
    using R = ResultadoPersona;
    // The third argument is the attendant the queue was showing; empty matches a request that
    // nobody attends yet. The blanks around the name are gone in what is stored.
    ASSERT_EQ(GuardaPersonaAtiende(con, 45, QString(), 5, QStringLiteral(" Ana Ruiz "), QStringLiteral("Ana Ruiz")),
              R::Guardada);
    EXPECT_EQ(Recibio(45).toString(), QStringLiteral("ANA RUIZ"));
    EXPECT_EQ(NombrePersonal(5, 1).toString(), QStringLiteral("ANA RUIZ"));
    // A new key (one of kind 2 only counts as new): stored as typed, with a quote.
    ASSERT_FALSE(NombrePersonaCompras(con, 8).value().has_value());
    // The attendant shown carries a trailing blank and still matches the stored "ANA RUIZ", so
    // blanks alone do not count as a change by someone else.
    ASSERT_EQ(GuardaPersonaAtiende(con, 45, QStringLiteral("ANA RUIZ "), 8, QStringLiteral("Luis O'Hara"),
                                   QStringLiteral(" Luis O'Hara ")),
              R::Guardada);
    EXPECT_EQ(Recibio(45).toString(), QStringLiteral("LUIS O'HARA"));
    EXPECT_EQ(NombrePersonal(8, 1).toString(), QStringLiteral("Luis O'Hara"));
    // The kind 1 row was added beside the kind 2 row of the same key, not written over it.
    EXPECT_EQ(NombrePersonal(8, 2).toString(), QStringLiteral("Cuadro"));
    EXPECT_EQ(NombrePersonaCompras(con, 8).value().value_or(QString()), QStringLiteral("Luis O'Hara"));
    // The queue finds the attendant's key by exact name, of kind 1 or of any kind.
    EXPECT_EQ(ClavePersonaCompras(con, QStringLiteral("Luis O'Hara"), true), 8);
    // No match gives 0: "Cuadro" exists with kind 2 only, so it is found just when the kind is not
    // restricted.
    EXPECT_EQ(ClavePersonaCompras(con, QStringLiteral("Cuadro"), true), 0);
    EXPECT_EQ(ClavePersonaCompras(con, QStringLiteral("Cuadro"), false), 8);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_TRUE(dialogos.mostrados.empty());

    // A second workstation whose queue still showed Ana names Ana again: refused with the
    // message, the request keeps Luis, the staff row is not renamed.
    const QVariant version = Valor(QStringLiteral("SELECT VersionFila FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 45"));
    EXPECT_EQ(GuardaPersonaAtiende(con, 45, QStringLiteral("ANA RUIZ"), 5, QStringLiteral("Ana Ruiz"), QStringLiteral("ana")),
              R::Modificada);
    EXPECT_EQ(Recibio(45).toString(), QStringLiteral("LUIS O'HARA"));
    EXPECT_EQ(NombrePersonal(5, 1).toString(), QStringLiteral("ANA RUIZ"));
    // The refused save left the row's version as it was, so other stations holding this request
    // are not turned away because of it.
    EXPECT_EQ(Valor(QStringLiteral("SELECT VersionFila FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 45")), version);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, kDocumentoModificado);
    EXPECT_FALSE(con->EnTransaccion());
}

TEST_P(PersonalCompras, UnaFallaNoDejaNadaAMedias)
{
    GuardaSolicitud(45, {.situacion = 2});
    // Without the staff table the save cannot complete, so anything already written to the request
    // has to be undone.
    Ejecuta(QStringLiteral("DROP TABLE COM_PersonalCOMPRAS"));
    // The failure raises a dialog, and this is the answer it gets.
    dialogos.porOmision = Respuesta::Aceptar;
    EXPECT_EQ(GuardaPersonaAtiende(con, 45, QString(), 5, QStringLiteral("ANA"), QStringLiteral("Ana")),
              ResultadoPersona::Falla);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_TRUE(Recibio(45).toString().isEmpty());
    EXPECT_FALSE(dialogos.mostrados.empty());  // the error handler spoke
}

TEST_P(PersonalCompras, ElInterruptorDeCapturaGuardaElMensajeComoSeTecleo)
{
    // The version starts at 7 so that the 8 below can only come from saving the switch. It belongs
    // to GEN_Empresa, although the switch itself is stored in GEN_Empresa_Parametros.
    Inserta(QStringLiteral("GEN_Empresa"), {{QStringLiteral("EMP_Clave"), 1}, {QStringLiteral("VersionFila"), 7}});
    Inserta(QStringLiteral("GEN_Empresa_Parametros"), {{QStringLiteral("PAR_ClaveEmpresa"), 1}});
    const QString mensaje = QStringLiteral("No se permiten SMS hasta el 'cierre' de mes");
    ASSERT_TRUE(GrabaPermisoSMS(con, 1, true, mensaje));
    // A company editor opened before this cannot save the old switch back.
    EXPECT_EQ(Valor(QStringLiteral("SELECT VersionFila FROM GEN_Empresa")).toInt(), 8);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PAR_NoPermiteSMSMensaje FROM GEN_Empresa_Parametros WHERE PAR_ClaveEmpresa = 1"))
                  .toString(),
              mensaje);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PAR_NoPermiteSMS FROM GEN_Empresa_Parametros WHERE PAR_ClaveEmpresa = 1")).toInt(), 1);
    // The parameters in memory follow the save at once, with no reload in between.
    EXPECT_TRUE(Parametros().PAR_NoPermiteSMS);
    EXPECT_EQ(Parametros().PAR_NoPermiteSMSMensaje, mensaje);
    ASSERT_TRUE(GrabaPermisoSMS(con, 1, false, QString()));
    EXPECT_FALSE(Parametros().PAR_NoPermiteSMS);
    // Parametros() outlives the test, so it goes back to its defaults; otherwise the next tests
    // would start from what this one left.
    Parametros() = CParametros{};
}

// The bodies of TEST_P tests run only through an instance such as this one.
PROVEXA_INSTANCIA_MOTORES(PersonalCompras);
