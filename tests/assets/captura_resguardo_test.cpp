// Custody receipt capture: a new shared receipt (lines, holders, movements, pending rows, audit),
// a holder added to a stored receipt, the one-holder screen, the numbers given (never one an
// emptied receipt had, distinct for two workstations), the pending row as the lock between two
// workstations, a stale window refused, a capture and a replacement of one receipt at once, and a
// failure half-way that leaves everything as it was.

#include <gtest/gtest.h>

#include <QStringList>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "assets/captura_resguardo.h"
#include "assets/reemplazo_resguardo.h"
#include "base_resguardos.h"
#include "core/sesion.h"
#include "core/version_documento.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

class CapturaDeResguardos : public PruebaResguardos {
protected:
    void SetUp() override
    {
        PruebaResguardos::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (42, 'EVA');"
            "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (42, 3, '7')"));
        for (int a = 1; a <= 3; ++a) ActivoEnAlmacen(a);
    }
    // Lines, holders, receipt numbers, warehouse rows, movements and pending rows.
    QStringList Custodia()
    {
        return LineasYTitulares()
               << FilasUnidasResguardo(QStringLiteral("SELECT ACT_Clave FROM INV_ActivoAlmacen ORDER BY ACT_Clave"))
               << FilasUnidasResguardo(QStringLiteral("SELECT ACT_Clave, MOV_UbicacionActual, MOV_Motivo, MOV_ClaveDepa "
                                                      "FROM INV_Movimiento ORDER BY ACT_Clave, MOV_Fecha"))
               << FilasUnidasResguardo(
                      QStringLiteral("SELECT RTM_Activo FROM INV_ActivosEnAsignacion ORDER BY RTM_Activo"));
    }
    // Receipt 1: asset 1 held by ANA.
    void ResguardoUnoDeAna()
    {
        CapturaResguardo c(con, true, gUsuarioID);
        c.Nuevo();
        ASSERT_TRUE(c.AgregaActivo(1));
        AgregaResponsables(c, {40});
        ASSERT_TRUE(c.Guarda());
    }
    void AgregaResponsables(CapturaResguardo& c, std::initializer_list<int32_t> claves)
    {
        for (int32_t k : claves) {
            const auto r = c.LeeResponsable(k);
            ASSERT_TRUE(r) << k;
            ASSERT_TRUE(c.AgregaResponsable(*r));
        }
    }
};

TEST_P(CapturaDeResguardos, NuevoCompartido)
{
    CapturaResguardo c(con, true, gUsuarioID);
    c.Nuevo();
    EXPECT_EQ(c.numero, 1);
    ASSERT_TRUE(c.AgregaActivo(1));
    ASSERT_TRUE(c.AgregaActivo(2));
    AgregaResponsables(c, {40, 41, 42});
    EXPECT_FALSE(c.AgregaResponsable(*c.LeeResponsable(41)));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT RTM_Resguardo, RTM_Usuario, RTM_Equipo FROM INV_ActivosEnAsignacion")),
              (QStringList{"1|7|ESTACION1", "1|7|ESTACION1"}));
    EXPECT_EQ(c.DatosBITResguardo(), QStringLiteral(" con Activos = 2 Anterior = 0 Nuevos 2"));
    ASSERT_TRUE(c.Guarda());
    EXPECT_EQ(c.guardado, 1);
    EXPECT_EQ(Custodia(), (QStringList{"1|1|40|C,1|1|41|C,1|1|42|C,1|2|40|C,1|2|41|C,1|2|42|C",
                                       "1|40,1|41,1|42,2|40,2|41,2|42", "1|1,2|1,3|0", "3",
                                       "1|3|ASIGNACION|7,2|3|ASIGNACION|7", ""}));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT BIT_Accion, BIT_Descripcion FROM GEN_Bitacora WHERE BIT_Modulo = 16")),
              QStringList{"1|Resguardo: 1 Responsables: 3 con Activos = 2 Anterior = 0 Nuevos 2"});
    // A new receipt follows.
    EXPECT_TRUE(c.esNuevo);
    EXPECT_EQ(c.numero, 2);
    EXPECT_TRUE(c.activos.empty());
}

// A holder and an asset added to the stored receipt: its lines are superseded, the new holder's
// lines and assignments added, none twice; a save with nothing added writes nothing.
TEST_P(CapturaDeResguardos, ResponsableAgregadoAUnResguardoGuardado)
{
    ASSERT_NO_FATAL_FAILURE(ResguardoUnoDeAna());
    CapturaResguardo c(con, true, gUsuarioID);
    ASSERT_TRUE(c.Carga(1));
    ASSERT_EQ(c.responsables.size(), 1u);
    EXPECT_EQ(c.responsables[0].departamento, QStringLiteral("ALUMBRADO"));
    EXPECT_FALSE(c.Guarda());
    AgregaResponsables(c, {41});
    ASSERT_TRUE(c.AgregaActivo(2));
    ASSERT_TRUE(c.Guarda());
    EXPECT_EQ(Custodia(), (QStringList{"1|1|40|X,1|1|41|C,1|2|40|C,1|2|41|C", "1|40,1|41,2|40,2|41", "1|1,2|1,3|0", "3",
                                       "1|3|ASIGNACION|7,2|3|ASIGNACION|7", ""}));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT BIT_Accion FROM GEN_Bitacora WHERE BIT_Modulo = 16 ORDER BY BIT_Accion")),
              (QStringList{"1", "3"}));
}

// The one-holder screen: the new asset's line stays current, and a stored receipt's other
// assets are left alone.
TEST_P(CapturaDeResguardos, UnSoloResponsable)
{
    CapturaResguardo c(con, false, gUsuarioID);
    c.Nuevo();
    ASSERT_TRUE(c.AgregaActivo(1));
    AgregaResponsables(c, {40, 41});
    ASSERT_EQ(c.responsables.size(), 1u);
    ASSERT_TRUE(c.Guarda());
    ASSERT_TRUE(c.Carga(1));
    ASSERT_TRUE(c.AgregaActivo(2));
    ASSERT_TRUE(c.Guarda());
    EXPECT_EQ(Custodia().value(0), QStringLiteral("1|1|41|C,1|2|41|C"));
    EXPECT_TRUE(FilasActivos(QStringLiteral("SELECT BIT_Descripcion FROM GEN_Bitacora WHERE BIT_Modulo = 16 "
                                              "ORDER BY BIT_Accion"))
                    .value(0)
                    .startsWith(QStringLiteral("Resguardo: 1 Responsable: 41 LUIS con Activos = 1")));
}

// Numbers: one an emptied receipt had is never given again; two workstations that were both
// proposed the same number store two receipts.
TEST_P(CapturaDeResguardos, Numeros)
{
    Ejecuta(QStringLiteral("INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario, INV_FechaCambio) VALUES "
                           "(9, 3, 40, '2026-01-02 00:00:00');"
                           "INSERT INTO INV_ResguardoHistorial (INV_Resguardo, INV_Anterior, INV_Indice) VALUES (9, 11, 1)"));
    auto otra = base->Abre();
    CapturaResguardo a(con, true, gUsuarioID), b(otra, true, gUsuarioID);
    a.Nuevo();
    b.Nuevo();
    EXPECT_EQ(a.numero, 12);
    EXPECT_EQ(b.numero, 12);
    ASSERT_TRUE(a.AgregaActivo(1));
    ASSERT_TRUE(b.AgregaActivo(2));
    AgregaResponsables(a, {40});
    AgregaResponsables(b, {41});
    ASSERT_TRUE(a.Guarda());
    ASSERT_TRUE(b.Guarda());
    EXPECT_EQ(a.guardado, 12);
    EXPECT_EQ(b.guardado, 13);
    EXPECT_EQ(Custodia().value(2), QStringLiteral("1|12,2|13,3|0"));
}

// The pending row is the lock: the second workstation is told who holds the asset; an asset
// with a receipt gives its number; rows left behind are dropped for their own user.
TEST_P(CapturaDeResguardos, DosEstacionesAgreganUnActivo)
{
    Ejecuta(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (7, 'CAPTURISTA')"));
    auto otra = base->Abre();
    CapturaResguardo a(con, true, gUsuarioID), b(otra, true, gUsuarioID);
    a.Nuevo();
    b.Nuevo();
    ASSERT_TRUE(a.AgregaActivo(1));
    dialogos.Limpia();
    EXPECT_FALSE(b.AgregaActivo(1));
    EXPECT_EQ(dialogos.Textos(),
              QStringList{"El Activo se está asignando en el Resguardo: 1\rComputadora: ESTACION1\rUsuario: 7 - CAPTURISTA"});
    EXPECT_EQ(Custodia().value(5), QStringLiteral("1"));
    EXPECT_TRUE(b.activos.empty());

    Ejecuta(QStringLiteral("UPDATE INV_Activo SET ACT_NResguardo = 5 WHERE ACT_Clave = 3"));
    dialogos.Limpia();
    EXPECT_FALSE(b.AgregaActivo(3));
    EXPECT_EQ(dialogos.Textos(), QStringList{"El Activo está asignado en el Resguardo: 5"});

    ASSERT_TRUE(CapturaResguardo::DescartaPendientesPropios(*con, gUsuarioID));
    EXPECT_EQ(Custodia().value(5), QString());
}

// A window that loaded a receipt before another workstation changed it is refused at save and
// writes nothing: the receipt's holders replaced (its assets went to another receipt), or an
// added asset given a receipt by another window meanwhile.
TEST_P(CapturaDeResguardos, VentanaAtrasadaNoGuarda)
{
    ASSERT_NO_FATAL_FAILURE(ResguardoUnoDeAna());
    auto otra = base->Abre();
    CapturaResguardo c(con, true, gUsuarioID);
    ASSERT_TRUE(c.Carga(1));
    {
        ReemplazoResguardo r(otra);
        ASSERT_EQ(r.Carga(1), CargaReemplazo::Cargado);
        ASSERT_TRUE(r.AsignaResponsable(41));
        ASSERT_EQ(r.Guarda(), ResultadoReemplazo::Guardado);
    }
    AgregaResponsables(c, {42});
    QStringList antes = Custodia();
    dialogos.Limpia();
    EXPECT_FALSE(c.Guarda());
    EXPECT_EQ(Custodia(), antes);
    EXPECT_EQ(dialogos.Textos(), QStringList{kDocumentoModificado});

    CapturaResguardo n(con, true, gUsuarioID);
    n.Nuevo();
    ASSERT_TRUE(n.AgregaActivo(2));
    AgregaResponsables(n, {40});
    Ejecuta(QStringLiteral("UPDATE INV_Activo SET ACT_NResguardo = 7 WHERE ACT_Clave = 2;"
                           "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (2, 41);"
                           "INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) VALUES (7, 2, 41)"));
    antes = Custodia();
    dialogos.Limpia();
    EXPECT_FALSE(n.Guarda());
    EXPECT_EQ(Custodia(), antes);
    EXPECT_EQ(dialogos.Textos(), QStringList{kDocumentoModificado});
}

// A capture adding an asset to a stored receipt while another workstation replaces its holders:
// the replacement waits for the capture to end and, seeing the receipt changed, writes nothing
// (it never leaves the added asset behind in the receipt it retires).
TEST_P(CapturaDeResguardos, CapturaYReemplazoALaVez)
{
    if (!EsPostgres()) GTEST_SKIP() << "one writer at a time on an embedded database";
    ASSERT_NO_FATAL_FAILURE(ResguardoUnoDeAna());
    // The capture's save lingers before its end, holding what it took.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE FUNCTION demora_resguardo() RETURNS trigger AS $$ BEGIN PERFORM "
                                            "pg_sleep(0.8); RETURN OLD; END $$ LANGUAGE plpgsql")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER demora_resguardo BEFORE DELETE ON INV_ActivosEnAsignacion "
                                            "FOR EACH ROW EXECUTE FUNCTION demora_resguardo()")));
    ReemplazoResguardo r(con);
    ASSERT_EQ(r.Carga(1), CargaReemplazo::Cargado);
    ASSERT_TRUE(r.AsignaResponsable(41));
    // The other workstation, on a connection of its own thread.
    std::promise<void> lista;
    bool guardada = false;
    std::thread captura([&, datos = base->Datos()] {
        auto otra = std::make_shared<sql::Conexion>(datos);
        const bool abierta = otra->Abre();
        {
            CapturaResguardo c(otra, true, gUsuarioID);
            const bool agregado = abierta && c.Carga(1) && c.AgregaActivo(2);
            lista.set_value();
            guardada = agregado && c.Guarda();
        }
        otra->Cierra();
    });
    lista.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const ResultadoReemplazo resultado = r.Guarda();
    captura.join();
    // The capture goes first (on a machine too loaded for that, the replacement does and the
    // capture is refused): either way no asset stays in the receipt replaced.
    if (guardada) {
        EXPECT_EQ(resultado, ResultadoReemplazo::Modificado);
        EXPECT_EQ(Custodia().value(2), QStringLiteral("1|1,2|1,3|0"));
    } else {
        EXPECT_EQ(resultado, ResultadoReemplazo::Guardado);
        EXPECT_EQ(Custodia().value(2), QStringLiteral("1|2,2|0,3|0"));
    }
}

// The movement of the second asset fails: nothing of the save is left, the pending rows stay.
TEST_P(CapturaDeResguardos, FallaEnElSegundoMovimiento)
{
    if (EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE FUNCTION falla_resguardo() RETURNS trigger AS $$ BEGIN RAISE "
                                                "EXCEPTION 'sin escritura'; END $$ LANGUAGE plpgsql")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_resguardo BEFORE INSERT ON INV_Movimiento FOR EACH "
                                                "ROW WHEN (NEW.ACT_Clave = 2) EXECUTE FUNCTION falla_resguardo()")));
    } else {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_resguardo BEFORE INSERT ON INV_Movimiento WHEN "
                                                "NEW.ACT_Clave = 2 BEGIN SELECT RAISE(ABORT, 'sin escritura'); END")));
    }
    CapturaResguardo c(con, true, gUsuarioID);
    c.Nuevo();
    ASSERT_TRUE(c.AgregaActivo(1));
    ASSERT_TRUE(c.AgregaActivo(2));
    AgregaResponsables(c, {40});
    const QStringList antes = Custodia();
    dialogos.Limpia();
    EXPECT_FALSE(c.Guarda());
    EXPECT_EQ(Custodia(), antes);
    EXPECT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(FilasActivos(QStringLiteral("SELECT BIT_Accion FROM GEN_Bitacora WHERE BIT_Modulo = 16")).isEmpty());
}

PROVEXA_INSTANCIA_MOTORES(CapturaDeResguardos);

}  // namespace
