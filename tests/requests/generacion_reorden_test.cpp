// A reorder proposal through its forms' rules: computing it (the warehouse check, an empty
// proposal, the regeneration question), a pre-request filling a new request of the request form
// through the lines rules, the request's save reporting back so that a pre-request leaves the
// list only when fully taken, and the closing that records what no request took.

#include "core/parametros.h"
#include "requests/base_reorden.h"
#include "requests/generacion_reorden.h"
#include "requests/reglas_renglones.h"
#include "requests/reorden.h"
#include "requests/contexto_abierto.h"

namespace {

namespace psg = provexa::solicitudes;
using provexa::Respuesta;

class GeneracionReordenSolicitud : public provexa::pruebas::PruebaReorden {
protected:
    void SetUp() override
    {
        PruebaReorden::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        provexa::Parametros() = provexa::CParametros{};
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE GEN_Unidad SET UNI_Descripcion = 'PIEZA SUELTA' WHERE UNI_Clave = 1")));
        gen = std::make_unique<psg::GeneracionReorden>(con);
        // The reorder form reports every save of a generated request, as the form does.
        psg::InstalaRegistroGenerado([this](int32_t automatica, int32_t folio) {
            registros.push_back({automatica, folio});
            if (!gen->filas.empty()) gen->RegistroGenerado(automatica, folio);
        });
    }
    void TearDown() override
    {
        psg::InstalaRegistroGenerado({});
        PruebaReorden::TearDown();
    }

    // The request form filled from pre-request `n`.
    void GeneraDesde(int32_t n)
    {
        ctl = Abre(psg::AperturaSolicitud::Captura());
        reglas = std::make_unique<psg::ReglasRenglonesSMS>(*ctl);
        const auto rs = gen->ProductosASolicitar(n);
        ASSERT_TRUE(rs);
        ASSERT_TRUE(psg::GeneraSolicitud(pruebas::ContextoAbierto(), *ctl, *reglas, rs, n));
        guardado = std::make_unique<psg::GuardadoSolicitud>(*ctl, Config());
    }
    // The header the user completes, and the save (no printout).
    int32_t CompletaYGuarda()
    {
        psg::EncabezadoSolicitud& e = ctl->encabezado;
        e.direccion = 3;
        e.departamento = 1;
        e.destino = 5;
        dialogos.respuestas = {Respuesta::No};
        EXPECT_TRUE(guardado->GuardaDATOS(pruebas::ContextoAbierto()));
        return e.folio;
    }
    QStringList PreSolicitudes() const
    {
        QStringList l;
        for (const auto& p : gen->filas) l << QString::number(p.solAuto);
        return l;
    }

    std::unique_ptr<psg::GeneracionReorden> gen;
    std::unique_ptr<psg::ReglasRenglonesSMS> reglas;
    std::vector<std::pair<int32_t, int32_t>> registros;
};

}  // namespace

TEST_P(GeneracionReordenSolicitud, ElCalculoDeImpuestosDejaElLlenadoDeLaRejillaComoEstaba)
{
    auto c = Abre(psg::AperturaSolicitud::Captura());
    for (const bool llenando : {true, false}) {
        c->LlenandoGridSMS = llenando;
        c->CalculaImpuestosSMS();
        EXPECT_EQ(c->LlenandoGridSMS, llenando);
    }
}

TEST_P(GeneracionReordenSolicitud, SinAlmacenOSinProductosBajoSuPuntoNoHayPropuesta)
{
    EXPECT_EQ(gen->Generar(ContextoSesion(), 0), psg::GeneracionReorden::Resultado::SinAlmacen);
    EXPECT_EQ(dialogos.Textos(), QStringList{psg::textos::reorden::kDebeAlmacen});
    EXPECT_FALSE(gen->listaCargada);
    // Closing without a proposal touches nothing: a closed connection would complain.
    con->Cierra();
    gen->Cierra(1);
    EXPECT_EQ(dialogos.Textos().size(), 1);
    ASSERT_TRUE(con->Abre());

    dialogos.Limpia();
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE INV_Existencias SET EXI_ExistenciaActual = 60 WHERE ALM_Clave = 1")));
    EXPECT_EQ(gen->Generar(ContextoSesion(), 1), psg::GeneracionReorden::Resultado::SinPropuesta);
    EXPECT_EQ(dialogos.Textos(), QStringList{psg::textos::reorden::kSinPropuesta});
    EXPECT_TRUE(gen->filas.empty());
    // The (empty) proposal is still dropped when the form closes.
    EXPECT_TRUE(gen->listaCargada);
    gen->Cierra(1);
    EXPECT_FALSE(gen->listaCargada);

    // Two products at their reorder point whose maximum is not above their existence: nothing is
    // proposed, and the message says why instead of claiming there is none at the point.
    dialogos.Limpia();
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE INV_Existencias SET EXI_ExistenciaActual = 5 WHERE ALM_Clave = 1 "
                                            "AND PRD_Codigo IN ('BAJ 001', 'IGU 001')")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE GEN_Producto SET PRD_Maximo = 5 WHERE PRD_Codigo = 'BAJ 001'")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE GEN_Producto SET PRD_Maximo = 3 WHERE PRD_Codigo = 'IGU 001'")));
    EXPECT_EQ(gen->Generar(ContextoSesion(), 1), psg::GeneracionReorden::Resultado::SinPropuesta);
    EXPECT_EQ(dialogos.Textos(), QStringList{psg::textos::reorden::ReordenSinMaximo(2)});
    EXPECT_TRUE(dialogos.Textos().constFirst().startsWith(QStringLiteral("Hay 2 productos")));
    gen->Cierra(1);
}

TEST_P(GeneracionReordenSolicitud, UnaPreSolicitudLlenaLaSolicitudYAlGuardarseSaleDeLaLista)
{
    ASSERT_EQ(gen->Generar(ContextoSesion(), 1), psg::GeneracionReorden::Resultado::ConPropuesta);
    EXPECT_EQ(PreSolicitudes(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    GeneraDesde(1);

    // A new request delivered to the proposal's warehouse, its field locked, the lines written
    // through the rules (description and unit from the catalogue).
    EXPECT_TRUE(ctl->estado.mensajeALTA);
    EXPECT_EQ(ctl->encabezado.entregarEn, 1);
    EXPECT_EQ(ctl->encabezado.almacen, 1);
    EXPECT_TRUE(ctl->encabezado.generada);
    EXPECT_TRUE(ctl->estado.entregarBloqueado);
    EXPECT_EQ(ctl->numeroSolicitudAutomatica, 1);
    EXPECT_FALSE(ctl->lineas.SolicitudGeneradaSMS);
    EXPECT_FALSE(ctl->LlenandoGridSMS);
    ASSERT_EQ(ctl->lineas.RenglonesSMS, 2) << UneReorden(dialogos.Textos()) << " filas " << ctl->lineas.Filas();
    struct Linea {
        const char* codigo;
        double cantidad;
    };
    int fila = 0;
    for (const Linea& l : {Linea{"BAJ 001", 46}, Linea{"IGU 001", 20}}) {
        const psg::LineaSolicitud& r = ctl->lineas.Fila(++fila);
        SCOPED_TRACE(l.codigo);
        EXPECT_EQ(r.codigo, QString::fromLatin1(l.codigo));
        EXPECT_EQ(r.descripcion, QStringLiteral("Producto ") + QString::fromLatin1(l.codigo));
        EXPECT_EQ(r.unidad, QStringLiteral("PIEZA SU"));
        EXPECT_TRUE(r.esPRSE);
        EXPECT_DOUBLE_EQ(r.cantidad.ADoble(), l.cantidad);
    }
    EXPECT_TRUE(ctl->HayCambiosSMS);

    // The save reports the stored request once; the pre-request was fully taken and leaves
    // the list, the other stays.
    const int32_t folio = CompletaYGuarda();
    ASSERT_GT(folio, 0);
    EXPECT_EQ(registros, (std::vector<std::pair<int32_t, int32_t>>{{1, folio}}));
    EXPECT_EQ(Columna(QStringLiteral("SMSC_GSR"), folio).toInt(), 1);
    EXPECT_EQ(Columna(QStringLiteral("ALM_Clave"), folio).toInt(), 1);
    EXPECT_EQ(Columna(QStringLiteral("SMSC_ParaUsoEn"), folio).toInt(), 1);
    EXPECT_EQ(PreSolicitudes(), QStringList{QStringLiteral("2")});
    EXPECT_TRUE(gen->generada);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PSR_ProductoGenerado WHERE SMSC_Consecutivo = ?"), {folio}).toInt(),
              2);
}

TEST_P(GeneracionReordenSolicitud, UnaPreSolicitudTomadaEnParteQuedaYElCierreRegistraLosDescartados)
{
    ASSERT_EQ(gen->Generar(ContextoSesion(), 1), psg::GeneracionReorden::Resultado::ConPropuesta);
    // IGU 001 unticked in the product view and sent.
    psg::ProductosPreSolicitud productos(con);
    ASSERT_TRUE(productos.Solicitud(1));
    ASSERT_EQ(productos.filas.size(), 2u);
    productos.MarcaGenerar(1, false);
    EXPECT_TRUE(productos.editado);
    ASSERT_TRUE(productos.Procesar());
    EXPECT_TRUE(productos.procesado);

    GeneraDesde(1);
    EXPECT_EQ(ctl->lineas.RenglonesSMS, 1);
    const int32_t folio = CompletaYGuarda();
    EXPECT_EQ(registros.size(), 1u);
    // What is left keeps the pre-request in the list.
    EXPECT_EQ(PreSolicitudes(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    ASSERT_TRUE(productos.Solicitud(1));
    ASSERT_EQ(productos.filas.size(), 1u);
    EXPECT_EQ(productos.filas[0].codigo, QStringLiteral("IGU 001"));

    // Regenerating asks first; No changes nothing.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::No};
    EXPECT_EQ(gen->Generar(ContextoSesion(), 1), psg::GeneracionReorden::Resultado::Cancelado);
    EXPECT_EQ(dialogos.Textos(), QStringList{psg::textos::reorden::kRegenerar});
    EXPECT_TRUE(gen->generada);
    EXPECT_EQ(PreSolicitudes().size(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PSR_ProductoDescartado")).toInt(), 0);

    // Closing records the products no request took, and drops the proposal.
    gen->Cierra(1);
    EXPECT_FALSE(gen->listaCargada);
    QStringList descartados = FilasReorden(Procedimiento("PSR_ReporteProdDescartados", {1}), 3);
    descartados.sort();
    EXPECT_EQ(descartados,
              (QStringList{QStringLiteral("IGU 001|Producto IGU 001|20"), QStringLiteral("LIN 002|Producto LIN 002|8")}));
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ReporteProdSR", {1}), 4),
              QStringList{QStringLiteral("BAJ 001|Producto BAJ 001|46|%1").arg(folio)});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PSR_PreSolicitudProd")).toInt(), 0);
}

TEST_P(GeneracionReordenSolicitud, RegenerarRegistraLosDescartadosYCalculaOtraPropuesta)
{
    ASSERT_EQ(gen->Generar(ContextoSesion(), 1), psg::GeneracionReorden::Resultado::ConPropuesta);
    GeneraDesde(2);
    CompletaYGuarda();
    EXPECT_EQ(PreSolicitudes(), QStringList{QStringLiteral("1")});
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_EQ(gen->Generar(ContextoSesion(), 1), psg::GeneracionReorden::Resultado::ConPropuesta);
    EXPECT_FALSE(gen->generada);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PSR_ProductoDescartado")).toInt(), 2);
    // The stock did not change: the same two pre-requests are proposed again.
    EXPECT_EQ(PreSolicitudes(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // Closing with nothing generated from this proposal records nothing more.
    gen->Cierra(1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PSR_ProductoDescartado")).toInt(), 2);
}

TEST_P(GeneracionReordenSolicitud, SoloLaSolicitudLlenadaDesdeUnaPreSolicitudSeReportaAlGuardarse)
{
    // An older request that came from a reorder proposal, holding a product of pre-request 1.
    GuardaSolicitud(90, {});
    GuardaLinea(90, {.renglon = 1, .producto = QStringLiteral("IGU 001"), .cantidad = 5});
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_GSR = 1, ALM_Clave = 1, "
                                            "SMSC_ParaUsoEn = 1 WHERE SMSC_Consecutivo = 90")));
    ASSERT_EQ(gen->Generar(ContextoSesion(), 1), psg::GeneracionReorden::Resultado::ConPropuesta);

    // Opened and saved in a request form that filled no request from the proposal, and in the
    // one that just saved a request taking part of pre-request 1 (IGU 001 unticked): neither
    // save reports it, so IGU 001 stays proposed in pre-request 1.
    for (const bool trasGenerar : {false, true}) {
        SCOPED_TRACE(trasGenerar ? "after a generated request" : "fresh form");
        if (trasGenerar) {
            psg::ProductosPreSolicitud productos(con);
            ASSERT_TRUE(productos.Solicitud(1));
            productos.MarcaGenerar(1, false);
            ASSERT_TRUE(productos.Procesar());
            GeneraDesde(1);
            const int32_t folio = CompletaYGuarda();
            EXPECT_EQ(registros, (std::vector<std::pair<int32_t, int32_t>>{{1, folio}}));
        } else {
            ctl = Abre(psg::AperturaSolicitud::Captura());
            guardado = std::make_unique<psg::GuardadoSolicitud>(*ctl, Config());
        }
        ctl->BuscaFolio(90);
        ASSERT_TRUE(ctl->Cargada());
        EXPECT_TRUE(ctl->encabezado.generada);
        registros.clear();
        CompletaYGuarda();
        EXPECT_TRUE(registros.empty());
        EXPECT_TRUE(FilasReorden(Procedimiento("PSR_ObtenerListaProductos_PreSolicitud", {1}), 1)
                        .contains(QStringLiteral("IGU 001")));
        EXPECT_TRUE(PreSolicitudes().contains(QStringLiteral("1")));
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PSR_ProductoGenerado WHERE SMSC_Consecutivo = 90")).toInt(), 0);
        EXPECT_EQ(gen->generada, trasGenerar);
    }
}

TEST_P(GeneracionReordenSolicitud, UnaSolicitudNuevaQueNoSePudoGuardarNoRecibeLaPreSolicitud)
{
    ASSERT_EQ(gen->Generar(ContextoSesion(), 1), psg::GeneracionReorden::Resultado::ConPropuesta);
    // The request form holds a new request of the user's own, changed: one line, no direction.
    ctl = Abre(psg::AperturaSolicitud::Captura());
    ctl->Alta();
    ASSERT_TRUE(ctl->estado.mensajeALTA);
    guardado = std::make_unique<psg::GuardadoSolicitud>(*ctl, Config());
    ctl->GuardaDATOS = [this] { return guardado->GuardaDATOS(pruebas::ContextoAbierto()); };
    reglas = std::make_unique<psg::ReglasRenglonesSMS>(*ctl);
    psg::LineaSolicitud& propia = ctl->lineas.Fila(1);
    propia.codigo = QStringLiteral("P-016");
    propia.cantidad = provexa::Moneda::DeDoble(3);
    ctl->lineas.RenglonesSMS = 1;
    ctl->HayCambiosSMS = true;
    const int32_t folio = ctl->encabezado.folio;

    // Asked to save it, the user says yes and the save refuses: the pre-request is not written
    // over the user's request.
    dialogos.respuestas = {Respuesta::Si};
    const auto rs = gen->ProductosASolicitar(1);
    ASSERT_TRUE(rs);
    EXPECT_FALSE(psg::GeneraSolicitud(pruebas::ContextoAbierto(), *ctl, *reglas, rs, 1));
    EXPECT_EQ(Solicitudes(), 0);
    EXPECT_EQ(ctl->encabezado.folio, folio);
    EXPECT_FALSE(ctl->encabezado.generada);
    EXPECT_EQ(ctl->numeroSolicitudAutomatica, 0);
    EXPECT_FALSE(ctl->estado.entregarBloqueado);
    EXPECT_EQ(ctl->lineas.RenglonesSMS, 1);
    EXPECT_EQ(ctl->lineas.Fila(1).codigo, QStringLiteral("P-016"));
    EXPECT_TRUE(ctl->lineas.Fila(2).Vacia());
    EXPECT_TRUE(ctl->HayCambiosSMS);
}

TEST_P(GeneracionReordenSolicitud, UnaPropuestaDeVeinticincoProductosLlenaVeinticincoRenglones)
{
    for (int i = 1; i <= 24; ++i) {
        const QString codigo = QStringLiteral("L2X %1").arg(i, 3, 10, QLatin1Char('0'));
        ProductoReorden(codigo, 2, 5, 9);
        Existencia(codigo, 1, 1);
    }
    ASSERT_EQ(gen->Generar(ContextoSesion(), 1), psg::GeneracionReorden::Resultado::ConPropuesta);
    GeneraDesde(2);
    // The typing limit (20) does not apply to a generated request.
    EXPECT_EQ(ctl->lineas.RenglonesSMS, 25);
    EXPECT_EQ(ctl->lineas.Fila(25).codigo, QStringLiteral("LIN 002"));
    EXPECT_DOUBLE_EQ(ctl->lineas.Fila(1).cantidad.ADoble(), 8);
}

PROVEXA_INSTANCIA_MOTORES(GeneracionReordenSolicitud);
