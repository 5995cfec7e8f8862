// The initialisation of a company database: what it empties, the prior-year obligations it
// deletes and keeps, the order of its steps, a failure that leaves everything as it was and the
// refusal while another workstation is connected.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "accountinglink/poliza_de_documento.h"
#include "admin/inicializa_bd.h"
#include "admin/respaldo_bd.h"
#include "base_inicializacion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class InicializacionBD : public PruebaInicializacion {
protected:
    // What a run told its window: captions and progress values in order, and the pauses.
    struct Registro {
        QStringList procesos;
        std::vector<double> avances;
        std::vector<int> pausas;
        admin::SeguimientoInicializacion Seguimiento()
        {
            admin::SeguimientoInicializacion s;
            s.proceso = [this](const QString& p) { procesos << p; };
            s.avance = [this](double v) { avances.push_back(v); };
            s.pausa = [this](int ms) { pausas.push_back(ms); };
            return s;
        }
    };
};

TEST_P(InicializacionBD, VaciaSusTablasBorraLasADEFASPagadasYConservaLoDemas)
{
    std::set<QString> vaciadas;
    for (const QString& t : admin::TablasInicializadas()) vaciadas.insert(t.toLower());
    for (const char* t : {"gen_bitacora", "com_vddatosrepgastos", "inv_kardex", "gen_folioutilizado"})
        EXPECT_TRUE(vaciadas.count(QString::fromLatin1(t))) << t;
    for (const QString& t : vaciadas) EXPECT_GT(Cuenta(t), 0) << t.toStdString();
    auto antes = Foto();

    Registro registro;
    const admin::ResultadoInicializacion r = admin::InicializaBaseDatos(*con, registro.Seguimiento());
    ASSERT_EQ(r.estado, admin::EstadoInicializacion::Concluida) << r.mensaje.toStdString();
    EXPECT_FALSE(con->EnTransaccion());

    auto despues = Foto();
    for (const QString& t : vaciadas) EXPECT_TRUE(despues[t].isEmpty()) << t.toStdString();
    // Paid prior-year documents are gone with their lines and the invoices of their kind; the
    // one paid only by a cancelled cheque, the one named by a year-0 payment and the unpaid ones
    // stay, and so does an invoice of the other kind with a paid document's folio.
    EXPECT_EQ(Claves(QStringLiteral("CXP_ADEFASOrdenes"), QStringLiteral("OCE_Anio"), QStringLiteral("OCE_Folio")),
              QStringLiteral("0/13 2025/11 2025/14 2025/20"));
    EXPECT_EQ(Claves(QStringLiteral("CXP_ADEFASOrdenesD"), QStringLiteral("OCD_Anio"), QStringLiteral("OCD_Folio")),
              QStringLiteral("0/13 2025/11 2025/14 2025/20"));
    EXPECT_EQ(Claves(QStringLiteral("CXP_ADEFASDetalleFacturas"), QStringLiteral("FAC_Anio"), QStringLiteral("FAC_FolioDoc"),
                     QStringLiteral("FAC_TipoDoc = 1")),
              QStringLiteral("0/13 2025/11 2025/14 2025/20"));
    for (const auto& [tabla, anio, folio] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"CXP_ADEFASRecibos", "ROE_Anio", "ROE_Folio"},
             {"CXP_ADEFASRecibosD", "ROD_Anio", "ROD_Folio"},
             {"CXP_ADEFASRecibosRet", "ROR_Anio", "ROR_Folio"}})
        EXPECT_EQ(Claves(QString::fromLatin1(tabla), QString::fromLatin1(anio), QString::fromLatin1(folio)),
                  QStringLiteral("2025/10"))
            << tabla;
    EXPECT_EQ(Claves(QStringLiteral("CXP_ADEFASDetalleFacturas"), QStringLiteral("FAC_Anio"), QStringLiteral("FAC_FolioDoc"),
                     QStringLiteral("FAC_TipoDoc = 2")),
              QStringLiteral("2025/10"));
    // Every other table (catalogues, users, assets and custody, company data) as it was.
    for (const auto& [tabla, filas] : antes) {
        if (vaciadas.count(tabla) || tabla.startsWith(QLatin1String("cxp_adefas"))) continue;
        EXPECT_EQ(despues[tabla], filas) << tabla.toStdString();
    }
    for (const char* t : {"gen_producto", "au_usuario", "inv_activo", "inv_asigna", "inv_resguardo"})
        EXPECT_FALSE(despues[QString::fromLatin1(t)].isEmpty()) << t;

    // The window heard every caption in order and a progress that rises to 100, never back.
    QStringList esperados;
    for (const admin::PasoInicializacion& p : admin::PasosInicializacion())
        if (!p.proceso.isEmpty()) esperados << p.proceso;
    EXPECT_EQ(registro.procesos, esperados);
    ASSERT_FALSE(registro.avances.empty());
    EXPECT_TRUE(std::is_sorted(registro.avances.begin(), registro.avances.end()));
    EXPECT_EQ(registro.avances.front(), 5);
    EXPECT_EQ(registro.avances.back(), 100);
    // Two pauses around each statement with a progress value, one at the end, each 50-249 ms.
    EXPECT_EQ(registro.pausas.size(), 2 * (registro.avances.size() - 1) + 1);
    for (int ms : registro.pausas) EXPECT_TRUE(ms >= 50 && ms <= 249) << ms;

    // A second run over the emptied database goes through as well.
    EXPECT_EQ(admin::InicializaBaseDatos(*con).estado, admin::EstadoInicializacion::Concluida);
}

TEST_P(InicializacionBD, UnaFallaEnElKardexDejaCadaTablaComoEstaba)
{
    FallaAlBorrar(QStringLiteral("INV_Kardex"));
    const auto antes = Foto();
    Registro registro;
    const admin::ResultadoInicializacion r = admin::InicializaBaseDatos(*con, registro.Seguimiento());
    EXPECT_EQ(r.estado, admin::EstadoInicializacion::Fallida);
    EXPECT_TRUE(r.mensaje.contains(QStringLiteral("sin borrado"))) << r.mensaje.toStdString();
    EXPECT_TRUE(r.mensaje.contains(QStringLiteral(" - "))) << r.mensaje.toStdString();
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Foto(), antes);
    // It stopped at the kardex: the steps before it ran, none after.
    ASSERT_FALSE(registro.procesos.isEmpty());
    EXPECT_EQ(registro.procesos.last(), QStringLiteral("Proceso: Kardex"));
    ASSERT_FALSE(registro.avances.empty());
    EXPECT_EQ(registro.avances.back(), 95);
}

TEST_P(InicializacionBD, OtraEstacionConectadaImpideLaCorrida)
{
    InstalaEstacionesDePrueba();
    Sql(QStringLiteral("INSERT INTO AU_Usuario_Hostname (Usuario_ID, HostName, UltimaActividad) VALUES (1, 'ESTA', ?), (2, "
                       "'OTRA', ?)"),
        {QDateTime::currentDateTime(), QDateTime::currentDateTime()});
    const auto antes = Foto();
    Registro registro;
    admin::ResultadoInicializacion r = admin::InicializaBaseDatos(*con, registro.Seguimiento());
    EXPECT_EQ(r.estado, admin::EstadoInicializacion::EstacionesConectadas);
    EXPECT_EQ(r.estaciones, QStringList{QStringLiteral("OTRA")});
    EXPECT_EQ(r.mensaje, admin::textos_inicializacion::kEstacionesConectadas);
    EXPECT_TRUE(registro.procesos.isEmpty());
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Foto(), antes);

    // Sessions that cannot be read refuse the run too.
    admin::InstalaConsultaEstaciones([](sql::Conexion&, bool* ok) {
        if (ok) *ok = false;
        return QStringList();
    });
    r = admin::InicializaBaseDatos(*con);
    EXPECT_EQ(r.estado, admin::EstadoInicializacion::Fallida);
    EXPECT_EQ(Foto(), antes);

    // Its own session alone does not stop it.
    Sql(QStringLiteral("DELETE FROM AU_Usuario_Hostname WHERE HostName = 'OTRA'"));
    InstalaEstacionesDePrueba();
    EXPECT_EQ(admin::InicializaBaseDatos(*con).estado, admin::EstadoInicializacion::Concluida);
    EXPECT_EQ(Cuenta(QStringLiteral("INV_Kardex")), 0);
}

// A daily run that died left its claims pending on documents the initialisation deletes: the
// claims and their document rows go, so the new company's direct order 1 and receipt 7 are not
// held by them; a booked claim (its entry is in accounting) stays as it was.
TEST_P(InicializacionBD, LosReclamosPendientesDeUnaCorridaMuertaSeBorranYLosAsentadosSeQuedan)
{
    const QDateTime dia(QDate(2026, 2, 10), QTime(0, 0));
    Sql(QStringLiteral("INSERT INTO CON_PolizaReclamo (PRC_Clase, PRC_Origen, PRC_Dia, PRC_Estatus, PRC_Tipo, PRC_Numero) "
                       "VALUES ('OCDIRECTAS', '2026-02-10', ?, 'P', '', 0), ('RECIBOS', '2026-02-10', ?, 'P', '', 0), "
                       "('ENTRADAS', '2026-02-09', ?, 'A', 'D', 3)"),
        {dia, dia, dia.addDays(-1)});
    Sql(QStringLiteral("INSERT INTO CON_PolizaReclamoDoc (PRD_Clase, PRD_Documento, PRD_Origen) VALUES ('OCDIRECTAS', "
                       "'1', '2026-02-10'), ('RECIBOS', '7', '2026-02-10')"));
    ASSERT_EQ(admin::InicializaBaseDatos(*con).estado, admin::EstadoInicializacion::Concluida);
    EXPECT_EQ(Claves(QStringLiteral("CON_PolizaReclamo"), QStringLiteral("PRC_Clase"), QStringLiteral("PRC_Estatus")),
              QStringLiteral("ENTRADAS/A"));
    EXPECT_EQ(Cuenta(QStringLiteral("CON_PolizaReclamoDoc")), 0);
    for (const auto& [clase, documento] : {std::pair{"OCDIRECTAS", "1"}, std::pair{"RECIBOS", "7"}}) {
        bool ok = false;
        EXPECT_FALSE(DiaDelReclamoPendiente(*con, QString::fromLatin1(clase), QString::fromLatin1(documento), ok)) << clase;
        EXPECT_TRUE(ok);
    }
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(InicializacionBD);
