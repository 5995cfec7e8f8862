// The request's header as a value: a save that is not the window's (a loader, another form)
// writes through the value and is refused what the window refuses, in the window's words, with
// nothing stored; and a stored header is read back into the value as it was written.

#include "platform/sql/transaccion.h"
#include "requests/base_guardado.h"
#include "requests/contexto_abierto.h"
#include "requests/escritura_encabezado.h"
#include "requests/textos_solicitud.h"
#include "requests/validaciones_solicitud.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// Writes request headers through a plain value instead of the window, and checks that the same
// rules hold. Guardada saves a request by the normal route and loads it again, and
// EncabezadoDeMotor turns the loaded document into a value. A test alters that value and passes it
// to Escribe, which hands it to EscribeSolicitudEnMotor inside a transaction. The result either
// says it was written or carries a refusal with its message and the field to focus.
class EscrituraEncabezado : public PruebaGuardado {
protected:
    // A stored request saved through the window, loaded again into the controller's engine.
    int32_t Guardada()
    {
        Nueva();
        Linea(1, QStringLiteral("P-016"), 2);
        // Kept before the save, because it is needed afterwards to load the same request and to
        // query its row.
        const int32_t folio = ctl->encabezado.folio;
        EXPECT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
        Carga(folio, AperturaSolicitud::Captura());
        return folio;
    }
    // The write of `v` in a transaction of its own, committed only when it was written.
    ResultadoEscrituraSMS Escribe(const ValorEncabezadoSMS& v, const EscrituraSMS& w)
    {
        sql::Transaccion t(*con);
        EXPECT_TRUE(bool(t));
        ResultadoEscrituraSMS r = EscribeSolicitudEnMotor(con, pruebas::ContextoAbierto().contable, ctl->Documento, v, Config(), w);
        if (r.escrita) {
            EXPECT_TRUE(t.Confirma());
        }
        return r;
    }
};

}  // namespace

TEST_P(EscrituraEncabezado, UnEncabezadoQueLaVentanaRehusaNoSeGuardaPorSuValor)
{
    namespace t = solicitudes::textos::guardado;
    const int32_t folio = Guardada();
    // This local value hides the fixture's member of the same name, the save object that Guardada
    // uses.
    const ValorEncabezadoSMS guardado = EncabezadoDeMotor(ctl->Documento);
    ASSERT_EQ(guardado.folio, folio);
    ASSERT_EQ(guardado.direccion, 3);
    struct Caso {
        const char* nombre;
        std::function<void(ValorEncabezadoSMS&)> cambia;
        QString mensaje;
        CampoEncabezado foco;
        // Passed as the first flag of EscrituraSMS. It is false for edits of the stored request,
        // and only the date case is written as a new one.
        bool nueva = false;
    };
    // Every case starts from a value that was stored without objection, so its own change is the
    // reason for the refusal. A missing key and an unknown one are told apart: store 0 gives the
    // "missing" message and store 7 the "invalid" one. A refusal may also name no field, as with
    // the grouping key.
    const std::vector<Caso> casos = {
        {"dirección inexistente", [](ValorEncabezadoSMS& v) { v.direccion = 99; }, t::kDireccionInvalida,
         CampoEncabezado::Direccion},
        {"departamento inexistente", [](ValorEncabezadoSMS& v) { v.departamento = 9; }, t::kDepartamentoInvalido,
         CampoEncabezado::Departamento},
        {"almacén inexistente", [](ValorEncabezadoSMS& v) { v.entregarEn = 7; }, t::kAlmacenInvalido,
         CampoEncabezado::EntregarEn},
        {"sin almacén", [](ValorEncabezadoSMS& v) { v.entregarEn = 0; }, t::kFaltaEntregarEn, CampoEncabezado::EntregarEn},
        {"sin destino", [](ValorEncabezadoSMS& v) { v.destino = 0; }, t::kFaltaParaUsarEn, CampoEncabezado::Destino},
        {"destino de otra dirección", [](ValorEncabezadoSMS& v) { v.destino = 6; },
         solicitudes::textos::kDestinoOtraDireccion, CampoEncabezado::Destino},
        {"proveedor inexistente", [](ValorEncabezadoSMS& v) { v.proveedor = 99; }, t::kProveedorInvalido,
         CampoEncabezado::Proveedor},
        {"agrupador inexistente", [](ValorEncabezadoSMS& v) { v.agrupador = 99; },
         solicitudes::textos::cabecera::kClaveInexistente, CampoEncabezado::Ninguno},
        {"elaboración posterior a la captura",
         [](ValorEncabezadoSMS& v) {
             // Both dates are set so the comparison does not depend on the stored capture date:
             // captured today, drawn up tomorrow.
             v.fechaCaptura = QDate::currentDate();
             v.fechaElab = QDate::currentDate().addDays(1);
         },
         solicitudes::textos::cabecera::kElaboracionPosterior, CampoEncabezado::FechaElab, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ValorEncabezadoSMS v = guardado;
        // A harmless change that goes along with the bad one. If a refused write still stored the
        // acceptable fields, this text would show up in the row or in the engine's header.
        v.observaciones = QStringLiteral("cambiada fuera de la ventana");
        c.cambia(v);
        const ResultadoEscrituraSMS r = Escribe(v, EscrituraSMS{c.nueva, false, false});
        EXPECT_FALSE(r.escrita);
        // Must stop the test here when empty, since the next lines read through the optional.
        ASSERT_TRUE(r.rechazo.has_value());
        EXPECT_EQ(r.rechazo->mensaje, c.mensaje);
        EXPECT_EQ(r.rechazo->foco, c.foco);
        // Neither the stored row nor the engine's header took any of it.
        EXPECT_EQ(Columna(QStringLiteral("DYD_ClaveDire"), folio).toInt(), 3);
        EXPECT_EQ(Columna(QStringLiteral("SMSC_ParaUsoEn"), folio).toInt(), 1);
        EXPECT_EQ(Columna(QStringLiteral("TOD_Clave"), folio).toInt(), 5);
        EXPECT_TRUE(Columna(QStringLiteral("SMSC_Observaciones"), folio).toString().isEmpty());
        EXPECT_TRUE(NuloATexto(ctl->Documento.Campo(QStringLiteral("SMSC_Observaciones"))->ValorActual).isEmpty());
    }
}

TEST_P(EscrituraEncabezado, ElValorEscritoSeLeeIgualDelEncabezadoGuardado)
{
    const int32_t folio = Guardada();
    // Supplier 12 has to exist before the write, because an unknown supplier is refused, as the
    // case with 99 shows.
    Inserta(QStringLiteral("GEN_Proveedor"), {{QStringLiteral("PRO_Clave"), 12}, {QStringLiteral("PRO_Nombre"), QStringLiteral("Papelera")}});
    ValorEncabezadoSMS v = EncabezadoDeMotor(ctl->Documento);
    v.fechaCaptura = QDate(2026, 3, 2);
    v.horaCaptura = QTime(9, 15);
    // One day before the capture date, in keeping with the rule that a request cannot be drawn up
    // after it was captured.
    v.fechaElab = QDate(2026, 3, 1);
    v.horaElab = QTime(8, 40);
    v.tipo = 2;
    v.clase = 1;
    v.proveedor = 12;
    v.observaciones = QStringLiteral("Entregar en la bodega norte");
    v.fechaSituacion = QDate(2026, 3, 3);
    v.horaSituacion = QTime(10, 5);
    v.consecCOM = 0;
    v.fechaRecepcion = QDate(2026, 3, 4);
    v.horaRecepcion = QStringLiteral("11:30");
    v.recibio = QStringLiteral("COMPRAS");
    v.obsDirector = QStringLiteral("Visto bueno");
    v.paraStock = true;
    const ResultadoEscrituraSMS r = Escribe(v, EscrituraSMS{});
    ASSERT_TRUE(r.escrita);
    EXPECT_FALSE(r.rechazo.has_value());
    // Called after Escribe has committed, so the document takes the values as saved once they are
    // in the table.
    ctl->Documento.ConfirmaGuardado();

    // Loaded again so the comparison reads what the table holds and not the values the write left
    // in the engine.
    Carga(folio, AperturaSolicitud::Captura());
    const ValorEncabezadoSMS leido = EncabezadoDeMotor(ctl->Documento);
    EXPECT_EQ(leido.fechaCaptura, v.fechaCaptura);
    EXPECT_EQ(leido.horaCaptura, v.horaCaptura);
    EXPECT_EQ(leido.fechaElab, v.fechaElab);
    EXPECT_EQ(leido.horaElab, v.horaElab);
    EXPECT_EQ(leido.tipo, 2);
    EXPECT_EQ(leido.clase, 1);
    EXPECT_EQ(leido.proveedor, 12);
    EXPECT_EQ(leido.observaciones, v.observaciones);
    EXPECT_EQ(leido.fechaSituacion, v.fechaSituacion);
    EXPECT_EQ(leido.horaSituacion, v.horaSituacion);
    EXPECT_EQ(leido.fechaRecepcion, v.fechaRecepcion);
    EXPECT_EQ(leido.horaRecepcion, v.horaRecepcion);
    EXPECT_EQ(leido.recibio, v.recibio);
    EXPECT_EQ(leido.obsDirector, v.obsDirector);
    EXPECT_TRUE(leido.paraStock);
    // A request for stock has 0 in this column. The flag reads back as true, so its sense is not
    // that of the column.
    EXPECT_EQ(Columna(QStringLiteral("SMSC_ValidaPresupuesto"), folio).toInt(), 0);
    // The owner stays the one it was saved with: only a new request's is written.
    EXPECT_EQ(leido.usuario, 7);
    // What the form shows of it came from the same value.
    EXPECT_EQ(ctl->encabezado.observaciones, v.observaciones);
    EXPECT_EQ(ctl->encabezado.fechaRecepcion, v.fechaRecepcion);
}

PROVEXA_INSTANCIA_MOTORES(EscrituraEncabezado);
