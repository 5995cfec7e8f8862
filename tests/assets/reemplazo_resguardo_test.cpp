// Replacing the holders of a custody receipt: a table of situations asserting every custody
// table, the receipt numbers, warehouse rows and movements; the add and remove rules; a stale
// window; a failure half-way; two workstations taking numbers at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "assets/captura_resguardo.h"
#include "assets/forms/formas_activos.h"
#include "assets/forms/frm_activo_resguardo.h"
#include "assets/reemplazo_resguardo.h"
#include "base_resguardos.h"
#include "core/folios.h"
#include "core/forms/registro_formas.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/sql/plan_sentencia.h"
#include "support/planes_observados.h"
#include "pantalla_activos.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

class ReemplazoDeResguardos : public PruebaResguardos {
protected:
    void SetUp() override
    {
        PruebaResguardos::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (3, 8, 'PARQUES');"
            "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (42, 'EVA');"
            "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (43, 'SIN AREA');"
            "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (42, 3, '000008');"
            // Receipt 5 replaced receipt 2 once.
            "INSERT INTO INV_ResguardoHistorial (INV_Resguardo, INV_Anterior, INV_Indice) VALUES (5, 2, 1)"));
    }
    // Assets 1..n in receipt `numero`, each held by every one of `responsables`, with its
    // current lines.
    void ResguardoConActivos(int32_t numero, std::initializer_list<int32_t> activos,
                             const std::vector<int32_t>& responsables, const QString& uso = QStringLiteral("PERSONAL"))
    {
        for (int32_t a : activos) {
            ActivoEnAlmacen(a);
            Ejecuta(QStringLiteral("DELETE FROM INV_ActivoAlmacen WHERE ACT_Clave = %1;"
                                   "UPDATE INV_Activo SET ACT_NResguardo = %2, ACT_Uso = '%3' WHERE ACT_Clave = %1")
                        .arg(a)
                        .arg(numero)
                        .arg(uso));
            for (int32_t p : responsables)
                Ejecuta(QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (%1, %2);"
                                       "INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) VALUES (%3, %1, %2)")
                            .arg(a)
                            .arg(p)
                            .arg(numero));
        }
    }
    // Lines, holders, receipt numbers, chains, warehouse rows, movements.
    QStringList Custodia()
    {
        return LineasYTitulares()
               << FilasUnidasResguardo(QStringLiteral("SELECT INV_Resguardo, INV_Anterior, INV_Indice FROM "
                                                      "INV_ResguardoHistorial ORDER BY INV_Resguardo, INV_Indice"))
               << FilasUnidasResguardo(QStringLiteral("SELECT ACT_Clave, ISNULL(DYD_ClaveDire, -1), ISNULL(DYD_ClaveDepa, "
                                                      "-1) FROM INV_ActivoAlmacen ORDER BY ACT_Clave"))
               << FilasUnidasResguardo(QStringLiteral("SELECT ACT_Clave, MOV_UbicacionActual, MOV_Motivo FROM "
                                                      "INV_Movimiento ORDER BY ACT_Clave, MOV_Fecha"));
    }
};

struct CasoReemplazo {
    const char* nombre;
    std::vector<int32_t> responsables;  // of receipt 5, assets 1 to 3
    std::vector<int> sinSeleccion;      // rows left out
    std::vector<int32_t> quitados, agregados;
    int dire = 0, depa = 0;  // typed after the removals (0: as loaded)
    const char* empresa;
    int32_t guardado, parcial;
    QStringList custodia;
};

const CasoReemplazo kCasosReemplazo[] = {
    {"otro departamento", {40}, {}, {40}, {42}, 3, 8, "MUNICIPIO", 6, 0,
     {"5|1|40|X,5|2|40|X,5|3|40|X,6|1|42|C,6|2|42|C,6|3|42|C", "1|42,2|42,3|42", "1|6,2|6,3|6",
      "6|2|1,6|5|2", "",
      "1|3|REASIGNACION,2|3|REASIGNACION,3|3|REASIGNACION"}},
    {"nadie queda", {40}, {}, {40}, {}, 0, 0, "MUNICIPIO", 0, 0,
     {"5|1|40|X,5|2|40|X,5|3|40|X", "", "1|0,2|0,3|0",
      "5|2|1", "1|3|7,2|3|7,3|3|7",
      "1|ALMACEN|ELIMINACION DE ASIGNACIONES,2|ALMACEN|ELIMINACION DE ASIGNACIONES,3|ALMACEN|ELIMINACION DE ASIGNACIONES"}},
    {"nadie queda, sin area", {43}, {}, {43}, {}, 0, 0, "MUNICIPIO", 0, 0,
     {"5|1|43|X,5|2|43|X,5|3|43|X", "", "1|0,2|0,3|0",
      "5|2|1", "1|-1|-1,2|-1|-1,3|-1|-1",
      "1|ALMACEN|ELIMINACION DE ASIGNACIONES,2|ALMACEN|ELIMINACION DE ASIGNACIONES,3|ALMACEN|ELIMINACION DE ASIGNACIONES"}},
    {"quita uno de dos", {40, 41}, {}, {41}, {}, 0, 0, "MUNICIPIO", 6, 0,
     {"5|1|40|X,5|1|41|X,5|2|40|X,5|2|41|X,5|3|40|X,5|3|41|X", "1|40,2|40,3|40", "1|6,2|6,3|6", "6|2|1,6|5|2", "", ""}},
    {"parcial", {40}, {2}, {40}, {41}, 0, 0, "MUNICIPIO", 6, 7,
     {"5|1|40|C,5|2|40|C,6|1|41|C,6|2|41|C,6|3|40|C,7|3|41|C", "1|41,2|41,3|40", "1|6,2|6,3|7",
      "6|2|1,6|5|2,7|2|1,7|5|2", "",
      ""}},
    {"parcial, solo fecha", {40}, {2}, {40}, {41}, 0, 0, "Municipio de vArDeScA", 6, 7,
     {"5|1|40|C,5|2|40|C,5|3|40|X,6|1|41|C,6|2|41|C,7|3|41|C", "1|41,2|41,3|40", "1|6,2|6,3|7",
      "6|2|1,6|5|2,7|2|1,7|5|2", "",
      ""}},
    // Nobody is left for the selected assets: those left out keep the new number, whose chain
    // records the old receipt once.
    {"parcial, nadie queda", {40}, {2}, {40}, {}, 0, 0, "MUNICIPIO", 6, 6,
     {"5|1|40|C,5|2|40|C,6|3|40|C", "3|40", "1|0,2|0,3|6",
      "6|2|1,6|5|2", "1|3|7,2|3|7",
      "1|ALMACEN|ELIMINACION DE ASIGNACIONES,2|ALMACEN|ELIMINACION DE ASIGNACIONES"}},
};

TEST_P(ReemplazoDeResguardos, Casos)
{
    for (const CasoReemplazo& caso : kCasosReemplazo) {
        SCOPED_TRACE(caso.nombre);
        Ejecuta(QStringLiteral("DELETE FROM INV_Movimiento; DELETE FROM INV_Asigna; DELETE FROM INV_Resguardo;"
                               "DELETE FROM INV_ActivoAlmacen; DELETE FROM INV_Activo; DELETE FROM INV_ResguardoHistorial;"
                               "INSERT INTO INV_ResguardoHistorial (INV_Resguardo, INV_Anterior, INV_Indice) VALUES (5, 2, 1)"));
        ResguardoConActivos(5, {1, 2, 3}, caso.responsables);
        ReemplazoResguardo r(con);
        r.empresa = QString::fromUtf8(caso.empresa);
        r.Limpia();
        EXPECT_EQ(r.propuesta, 6);
        ASSERT_EQ(r.Carga(5), CargaReemplazo::Cargado);
        ASSERT_EQ(r.activos.size(), 3u);
        if (!caso.sinSeleccion.empty()) {
            r.SeleccionaTodos(false);
            for (int i = 0; i < 3; ++i)
                if (std::find(caso.sinSeleccion.begin(), caso.sinSeleccion.end(), i) == caso.sinSeleccion.end()) {
                    ASSERT_TRUE(r.AlternaSeleccion(i));
                }
        }
        for (int32_t k : caso.quitados) {
            int fila = -1;
            for (size_t i = 0; i < r.actuales.size(); ++i)
                if (r.actuales[i].clave == k) fila = int(i);
            ASSERT_TRUE(r.QuitaResponsable(fila));
        }
        if (caso.dire) {
            r.claveDire = caso.dire;
            r.claveDepa = caso.depa;
        }
        for (int32_t k : caso.agregados) ASSERT_TRUE(r.AsignaResponsable(k));
        dialogos.Limpia();
        ASSERT_EQ(r.Guarda(), ResultadoReemplazo::Guardado);
        EXPECT_TRUE(dialogos.Textos().isEmpty()) << dialogos.Textos().join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(r.guardado, caso.guardado);
        EXPECT_EQ(r.parcial, caso.parcial);
        EXPECT_EQ(r.resguardo, 0);
        EXPECT_EQ(Custodia(), caso.custodia) << Custodia().join(QLatin1Char(' ')).toStdString();
    }
}

// Among other receipts' assets and chains, loading and replacing a receipt (a partial one too,
// which copies its chain) reads its assets, its chain and the next number through an index on
// each engine's own plan: its time follows the receipt, not the company's history.
TEST_P(ReemplazoDeResguardos, ElResguardoSeLeePorSuIndiceEntreOtros)
{
    const QString serie = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < 399) ");
    Ejecuta(serie + QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Descripcion, LIN_Clave, SLI_Clave, CLS_Clave, "
                                   "ACT_NResguardo, ACT_Eliminado) SELECT 1000 + i, 'OTRO', 1, 1, 1, 100 + i / 4, 0 FROM s"));
    Ejecuta(serie + QStringLiteral("INSERT INTO INV_ResguardoHistorial (INV_Resguardo, INV_Anterior, INV_Indice) "
                                   "SELECT 100 + i / 4, 2000 + i, 1 + i % 4 FROM s"));
    ResguardoConActivos(5, {1, 2, 3}, {40});
    if (EsPostgres()) {
        Ejecuta(QStringLiteral("ANALYZE INV_Activo; ANALYZE INV_ResguardoHistorial"));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("SET enable_seqscan = off")));
    }
    struct Sentencia {
        QString sql;
        QVariantList valores;
    };
    std::vector<Sentencia> vistas;
    static const QRegularExpression tablas(QStringLiteral("\\b(INV_Activo|INV_ResguardoHistorial)\\b"));
    struct Observa {
        sql::ObservadorSentencias anterior;
        ~Observa() { sql::InstalaObservadorSentencias(std::move(anterior)); }
    } observa{sql::InstalaObservadorSentencias([&, propia = con.get()](const sql::Conexion& c, const QString& s,
                                                                       const QVariantList& v) {
        if (&c == propia && tablas.match(s).hasMatch()) vistas.push_back({s, v});
    })};
    ReemplazoResguardo r(con);
    r.empresa = QStringLiteral("MUNICIPIO");
    ASSERT_EQ(r.Carga(5), CargaReemplazo::Cargado);
    r.SeleccionaTodos(false);
    ASSERT_TRUE(r.AlternaSeleccion(0));
    ASSERT_TRUE(r.QuitaResponsable(0));
    ASSERT_TRUE(r.AsignaResponsable(41));
    ASSERT_EQ(r.Guarda(), ResultadoReemplazo::Guardado);
    sql::InstalaObservadorSentencias(std::move(observa.anterior));
    ASSERT_FALSE(vistas.empty());

    // A step that reads a whole table: SQLite names it by its alias in the statement.
    static const QRegularExpression nombrada(
        QStringLiteral("\\b(INV_Activo|INV_ResguardoHistorial)\\b(?:\\s+(?:AS\\s+)?(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression escaneo(QStringLiteral("^SCAN (\\w+)|Seq Scan on (\\w+)"));
    for (const Sentencia& s : vistas) {
        SCOPED_TRACE(s.sql.toStdString());
        QString error;
        const auto plan = sql::PlanSentencia(*con, s.sql, s.valores, &error);
        ASSERT_TRUE(plan) << error.toStdString();
        QStringList nombres;
        for (auto m = nombrada.globalMatch(s.sql); m.hasNext();) {
            const auto n = m.next();
            nombres << n.captured(1).toLower();
            if (!n.captured(2).isEmpty()) nombres << n.captured(2).toLower();
        }
        for (const QString& linea : *plan) {
            const auto m = escaneo.match(linea.trimmed());
            if (!m.hasMatch()) continue;
            const QString tabla = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toLower();
            EXPECT_FALSE(nombres.contains(tabla)) << linea.toStdString();
        }
    }
    if (EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("RESET enable_seqscan")));
    }
}

// Whether the employee typed already holds the receipt's assets is read through the holders'
// key, asset by asset, on a table whose statistics were never taken (a server whose autovacuum
// is off or has not come round yet): never through the employee's own index, which would read
// every asset he holds, nor over the whole table.
TEST_P(ReemplazoDeResguardos, ElNuevoResponsableSeBuscaPorActivoSinEstadisticas)
{
    if (EsPostgres()) Ejecuta(QStringLiteral("ALTER TABLE INV_Asigna SET (autovacuum_enabled = false)"));
    // Employee 41 holds 2,000 other assets, and one of the receipt's.
    const QString serie = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < 1999) ");
    Ejecuta(serie + QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Descripcion, LIN_Clave, SLI_Clave, CLS_Clave, "
                                   "ACT_NResguardo, ACT_Uso, ACT_Eliminado) SELECT 1000 + i, 'OTRO', 1, 1, 1, 100 + i / 10, "
                                   "'COMPARTIDO', 0 FROM s"));
    Ejecuta(QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) SELECT ACT_Clave, 41 FROM INV_Activo WHERE "
                           "ACT_Clave >= 1000"));
    ResguardoConActivos(5, {1, 2, 3}, {40}, QStringLiteral("COMPARTIDO"));
    static const QRegularExpression recorre(
        QStringLiteral("Seq Scan on inv_asigna|ix_inv_asigna_inv_usuario|^\\W*SCAN (INV_Asigna|S)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (const bool tiene : {false, true}) {
        SCOPED_TRACE(tiene ? "ya tiene uno" : "no tiene ninguno");
        if (tiene) Ejecuta(QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (2, 41)"));
        ReemplazoResguardo r(con);
        ASSERT_EQ(r.Carga(5), CargaReemplazo::Cargado);
        PlanesObservados planes(*con, QStringLiteral("INV_Asigna"));
        ASSERT_TRUE(r.AsignaResponsable(41));
        planes.Termina();
        // Holding one, he comes back among the current holders; holding none, he is new.
        EXPECT_EQ(r.nuevos.size(), tiene ? 0u : 1u);
        EXPECT_EQ(r.actuales.size(), tiene ? 2u : 1u);
        ASSERT_FALSE(planes.planes.empty());
        for (const auto& [sentencia, plan] : planes.planes)
            for (const QString& l : plan)
                EXPECT_FALSE(recorre.match(l).hasMatch())
                    << sentencia.toStdString() << "\n" << plan.join(QLatin1Char('\n')).toStdString();
    }
}

// The add and remove rules, and a save without a change.
TEST_P(ReemplazoDeResguardos, AgregarYQuitar)
{
    ResguardoConActivos(5, {1, 2}, {40});
    ReemplazoResguardo r(con);
    ASSERT_EQ(r.Carga(5), CargaReemplazo::Cargado);
    EXPECT_EQ(r.claveDire, 3);
    EXPECT_EQ(r.claveDepa, 7);
    EXPECT_FALSE(r.areaHabilitada);
    dialogos.Limpia();
    EXPECT_EQ(r.Guarda(), ResultadoReemplazo::SinCambio);
    EXPECT_FALSE(r.QuitaResponsable(-1));
    EXPECT_FALSE(r.AlternaSeleccion(0));
    // The current holder is told he holds the assets already only when listed as new.
    EXPECT_TRUE(r.AsignaResponsable(41));
    EXPECT_FALSE(r.AsignaResponsable(42));
    EXPECT_FALSE(r.AsignaResponsable(41));
    EXPECT_FALSE(r.AsignaResponsable(99));
    EXPECT_EQ(dialogos.Textos(), (QStringList{"Seleccione responsable a eliminar...",
                                              "Debe cancelar la opción 'Seleccionar Todos'",
                                              "Los activos listados sólo pueden asignarse a un Reponsable"}));
    // A holder removed comes back among the current ones.
    ASSERT_TRUE(r.QuitaResponsable(0));
    EXPECT_EQ(r.ultimoQuitado, 40);
    EXPECT_FALSE(r.areaHabilitada);
    EXPECT_TRUE(r.AsignaResponsable(40));
    ASSERT_EQ(r.actuales.size(), 1u);
    EXPECT_EQ(r.actuales[0].nombre, QStringLiteral("ANA"));
    EXPECT_EQ(r.RestriccionEmpleado(true),
              r.RestriccionEmpleado(false) + QStringLiteral(" AND (CAT_Clave <> 40)"));

    // Shared assets take several new holders.
    Ejecuta(QStringLiteral("UPDATE INV_Activo SET ACT_Uso = 'compartido'"));
    ASSERT_EQ(r.Carga(5), CargaReemplazo::Cargado);
    EXPECT_TRUE(r.AsignaResponsable(41));
    EXPECT_TRUE(r.AsignaResponsable(42));
    // A new holder that another workstation gave the assets meanwhile.
    Ejecuta(QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (1, 41)"));
    dialogos.Limpia();
    EXPECT_FALSE(r.AsignaResponsable(41));
    EXPECT_EQ(dialogos.Textos(), QStringList{"Los activos ya se encuentran asignados a este usuario"});

    dialogos.Limpia();
    EXPECT_EQ(r.Carga(9), CargaReemplazo::NoExiste);
    EXPECT_EQ(dialogos.Textos(), QStringList{"No existe el resguardo especificado"});
    EXPECT_TRUE(r.activos.empty());
}

// Two saves in a row take fresh numbers; an emptied receipt's number is never given again.
TEST_P(ReemplazoDeResguardos, NumerosNuevos)
{
    ResguardoConActivos(5, {1}, {40});
    ReemplazoResguardo r(con);
    ASSERT_EQ(r.Carga(5), CargaReemplazo::Cargado);
    ASSERT_TRUE(r.QuitaResponsable(0));
    ASSERT_TRUE(r.AsignaResponsable(41));
    ASSERT_EQ(r.Guarda(), ResultadoReemplazo::Guardado);
    EXPECT_EQ(r.guardado, 6);
    EXPECT_EQ(r.propuesta, 7);
    ASSERT_EQ(r.Carga(6), CargaReemplazo::Cargado);
    ASSERT_TRUE(r.QuitaResponsable(0));
    ASSERT_EQ(r.Guarda(), ResultadoReemplazo::Guardado);
    // The asset went back to the warehouse: no receipt was made.
    EXPECT_EQ(r.guardado, 0);
    // Receipt 6 holds nothing now; it is not proposed again.
    EXPECT_EQ(r.propuesta, 7);
    CapturaResguardo c(con, true, gUsuarioID);
    c.Nuevo();
    EXPECT_EQ(c.numero, 7);
    EXPECT_EQ(Custodia().value(3), QStringLiteral("6|2|1,6|5|2"));
}

// A window loaded before another workstation replaced the receipt is refused and writes nothing.
TEST_P(ReemplazoDeResguardos, VentanaVieja)
{
    ResguardoConActivos(5, {1, 2}, {40});
    auto otra = base->Abre();
    ReemplazoResguardo a(con), b(otra);
    ASSERT_EQ(a.Carga(5), CargaReemplazo::Cargado);
    ASSERT_EQ(b.Carga(5), CargaReemplazo::Cargado);
    ASSERT_TRUE(a.QuitaResponsable(0));
    ASSERT_TRUE(a.AsignaResponsable(41));
    ASSERT_EQ(a.Guarda(), ResultadoReemplazo::Guardado);
    const QStringList antes = Custodia();
    ASSERT_TRUE(b.QuitaResponsable(0));
    ASSERT_TRUE(b.AsignaResponsable(42));
    dialogos.Limpia();
    EXPECT_EQ(b.Guarda(), ResultadoReemplazo::Modificado);
    EXPECT_EQ(dialogos.Textos(), QStringList{kDocumentoModificado});
    EXPECT_EQ(Custodia(), antes);
}

// The movement of the second asset fails: custody tables, assets, warehouse rows and movements
// are as they were.
TEST_P(ReemplazoDeResguardos, FallaEnElSegundoMovimiento)
{
    ResguardoConActivos(5, {1, 2, 3}, {40});
    if (EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE FUNCTION falla_reemplazo() RETURNS trigger AS $$ BEGIN RAISE "
                                                "EXCEPTION 'sin escritura'; END $$ LANGUAGE plpgsql")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_reemplazo BEFORE INSERT ON INV_Movimiento FOR EACH "
                                                "ROW WHEN (NEW.ACT_Clave = 2) EXECUTE FUNCTION falla_reemplazo()")));
    } else {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_reemplazo BEFORE INSERT ON INV_Movimiento WHEN "
                                                "NEW.ACT_Clave = 2 BEGIN SELECT RAISE(ABORT, 'sin escritura'); END")));
    }
    const QStringList antes = Custodia();
    const QStringList versiones = FilasActivos(QStringLiteral("SELECT VersionFila FROM INV_Activo ORDER BY ACT_Clave"));
    ReemplazoResguardo r(con);
    ASSERT_EQ(r.Carga(5), CargaReemplazo::Cargado);
    ASSERT_TRUE(r.QuitaResponsable(0));
    r.claveDepa = 8;
    ASSERT_TRUE(r.AsignaResponsable(42));
    dialogos.Limpia();
    EXPECT_EQ(r.Guarda(), ResultadoReemplazo::Fallido);
    EXPECT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(Custodia(), antes);
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT VersionFila FROM INV_Activo ORDER BY ACT_Clave")), versiones);
    // The window keeps its edits and saves once the fault is gone.
    ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("DROP TRIGGER falla_reemplazo ON INV_Movimiento")
                                          : QStringLiteral("DROP TRIGGER falla_reemplazo")));
    EXPECT_EQ(r.Guarda(), ResultadoReemplazo::Guardado);
    EXPECT_EQ(Custodia().value(5), QStringLiteral("1|3|REASIGNACION,2|3|REASIGNACION,3|3|REASIGNACION"));
}

// Another workstation holds the receipt turn while this one saves: this one waits and takes the
// number after the one the other took.
TEST_P(ReemplazoDeResguardos, DosEstacionesNumerosDistintos)
{
    if (!EsPostgres()) GTEST_SKIP() << "one writer at a time on an embedded database";
    ResguardoConActivos(5, {1}, {40});
    ResguardoConActivos(8, {2}, {41});
    ReemplazoResguardo r(con);
    ASSERT_EQ(r.Carga(5), CargaReemplazo::Cargado);
    EXPECT_EQ(r.propuesta, 9);
    ASSERT_TRUE(r.QuitaResponsable(0));
    ASSERT_TRUE(r.AsignaResponsable(42));
    std::promise<int32_t> tomado;
    std::thread otra([&, datos = base->Datos()] {
        auto c2 = std::make_shared<sql::Conexion>(datos);
        if (!c2->Abre() || !c2->BeginTrans()) {
            tomado.set_value(0);
            return;
        }
        const int32_t n = NumeroResguardoNuevo(*c2);
        c2->EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET ACT_NResguardo = ? WHERE ACT_Clave = 2"), {n});
        tomado.set_value(n);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        c2->CommitTrans();
        c2->Cierra();
    });
    const int32_t suyo = tomado.get_future().get();
    EXPECT_EQ(suyo, 9);
    EXPECT_EQ(r.Guarda(), ResultadoReemplazo::Guardado);
    otra.join();
    EXPECT_EQ(r.guardado, 10);
    EXPECT_EQ(Custodia().value(2), QStringLiteral("1|10,2|9"));
}

// The window, registered by name, on a 1366x768 screen: a receipt shown by
// VerResguardo, two of its three assets chosen, the holder replaced, and the receipt of the
// asset left out shown when the user asks to see it; btnSalir closes.
TEST_P(ReemplazoDeResguardos, Ventana)
{
    ResguardoConActivos(5, {1, 2, 3}, {40});
    Ejecuta(QStringLiteral("UPDATE INV_Activo SET ACT_Marca = 'ACME', ACT_Modelo = 'X-200', ACT_Serie = 'S' || "
                           "CAST(ACT_Clave AS VARCHAR(5))"));
    RegistraFormasActivos();
    EXPECT_TRUE(FormaRegistrada(QStringLiteral("frmActivo_Resguardo")));
    QMainWindow ventana;
    auto* f = new frmActivo_Resguardo;
    EXPECT_EQ(f->txtNuevoResguardo->Text().toInt(), 6);
    EXPECT_FALSE(f->btnGuardar->isEnabled());
    ASSERT_TRUE(QMetaObject::invokeMethod(f, "VerResguardo", Q_ARG(int, 5)));
    auto* activos = f->FGActivos->model();
    ASSERT_EQ(activos->rowCount(), 3);
    EXPECT_TRUE(f->chkSelActivos->Value());
    EXPECT_TRUE(f->btnGuardar->isEnabled());
    EXPECT_EQ(f->FGResp->model()->rowCount(), 1);
    EXPECT_EQ(f->txtClaveDire->Text().toInt(), 3);

    f->chkSelActivos->click();
    f->ClicActivo(activos->index(0, 0));
    f->ClicActivo(activos->index(2, 0));
    EXPECT_EQ(activos->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 0, 255));
    EXPECT_FALSE(activos->index(1, 1).data(Qt::BackgroundRole).isValid());
    f->FGResp->selectRow(0);
    f->Quitar();
    EXPECT_EQ(f->FGResp->model()->rowCount(), 0);
    EXPECT_TRUE(f->txtClaveDire->isEnabled());
    f->txtClaveResp->setText(41);
    f->Asignar();
    EXPECT_EQ(f->FGNvoResp->model()->rowCount(), 1);

    QMdiSubWindow* sub = MuestraActivosEn1366x768(ventana, f);
    QApplication::processEvents();
    EXPECT_TRUE(ventana.centralWidget()->rect().contains(sub->geometry())) << sub->width() << "x" << sub->height();
    GuardaCapturaActivos(ventana.grab(), QStringLiteral("frmActivo_Resguardo"));

    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    f->Guardar();
    EXPECT_EQ(dialogos.Textos(),
              QStringList{"Los activos no seleccionados han generado un nuevo resguardo¿Desea ver el registro? "});
    EXPECT_EQ(f->txtResguardo->Text().toInt(), 7);
    EXPECT_EQ(activos->rowCount(), 1);
    EXPECT_EQ(f->txtNuevoResguardo->Text().toInt(), 8);

    QPointer<QWidget> abierta(f);
    f->btnSalir->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(abierta.isNull());
}

// A save that sends every asset back to the warehouse makes no receipt, and the window does not
// announce one under number 0.
TEST_P(ReemplazoDeResguardos, VentanaDevuelveTodoAlAlmacen)
{
    ResguardoConActivos(5, {1}, {40});
    std::unique_ptr<frmActivo_Resguardo> f(new frmActivo_Resguardo);
    f->VerResguardo(5);
    f->FGResp->selectRow(0);
    f->Quitar();
    dialogos.Limpia();
    f->Guardar();
    EXPECT_EQ(Custodia().value(2), QStringLiteral("1|0"));
    for (const QString& aviso : dialogos.avisos) EXPECT_FALSE(aviso.endsWith(QStringLiteral(" 0"))) << aviso.toStdString();
}

PROVEXA_INSTANCIA_MOTORES(ReemplazoDeResguardos);

}  // namespace
