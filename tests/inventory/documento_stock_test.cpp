// Cancelling the stock document a window loaded: the claim under the loaded version, the stock
// cancel and the new version are one transaction, run again whole when the server aborts it to
// break a deadlock.

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "base_kardex.h"
#include "core/version_documento.h"
#include "inventory/documento_stock/reclamo_documento_stock.h"
#include "inventory/kardex/regenera_kardex.h"
#include "platform/sql/reintento_interbloqueo.h"

using namespace provexa;
using namespace provexa::pruebas;
using provexa::stock::FinBajaStock;

namespace {

class BajaDocumentoStock : public PruebaKardex {
protected:
    // Status and version of an other entry's header.
    QStringList Estado(int folio)
    {
        return Filas(QStringLiteral("SELECT CES_Estatus, VersionFila FROM INV_CuerpoEntradaSalida "
                                    "WHERE FOR_Clave = 19 AND CES_Folio = ?"),
                     {folio});
    }
    std::optional<int64_t> Version(int folio)
    {
        const QString v = Filas(QStringLiteral("SELECT VersionFila FROM INV_CuerpoEntradaSalida "
                                               "WHERE FOR_Clave = 19 AND CES_Folio = ?"),
                                {folio})
                              .value(0);
        return v.isEmpty() ? std::nullopt : std::optional<int64_t>(v.toLongLong());
    }
    QStringList Bajas(int folio)
    {
        return Filas(QStringLiteral("SELECT BIT_Descripcion FROM GEN_Bitacora WHERE BIT_Modulo = 14 AND BIT_Accion = 2 "
                                    "AND BIT_Descripcion = ?"),
                     {QStringLiteral("Baja %1").arg(folio)});
    }
};

TEST_P(BajaDocumentoStock, UnInterbloqueoRepiteLaBajaEntera)
{
    // The server aborts the first attempts to break a deadlock: the whole cancel runs again (the
    // claim under the loaded version too, which the abort undid), a bounded number of times.
    // Any other failure, and a version changed by another workstation, end it at once. A cancel
    // done is done once; one that failed leaves nothing.
    enum class Falla { Interbloqueo, Otra };
    struct Caso {
        const char* que;
        int abortados;
        Falla falla;
        bool versionVieja;
        FinBajaStock fin;
        int intentos;
    };
    const Caso casos[] = {
        {"un interbloqueo: se repite", 1, Falla::Interbloqueo, false, FinBajaStock::Hecha, 2},
        {"interbloqueo sin fin: se rinde", 1000, Falla::Interbloqueo, false, FinBajaStock::Falla,
         sql::kIntentosInterbloqueo},
        {"otra falla: no se repite", 1000, Falla::Otra, false, FinBajaStock::Falla, 1},
        {"versión vieja: no se repite", 1000, Falla::Interbloqueo, true, FinBajaStock::Modificada, 0},
    };
    int folio = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ++folio;
        Documento(folio, QDate(2026, 3, 5), "E", 1, 1, {{"A1", "10", "7", "70"}, {"B2", "2", "3.25", "6.50"}});
        std::optional<int64_t> cargada = Version(folio);
        ASSERT_EQ(Procesa(folio, "E"), ResultadoStock::Procesado);
        if (!c.versionVieja) cargada = Version(folio);
        const std::optional<int64_t> antes = cargada;
        const QStringList estado = Estado(folio);
        const QStringList foto = Foto();
        int intentos = 0;
        // Runs inside each attempt's transaction, after the claim: the first `abortados` fail.
        // On the server the deadlock is the server's own error; SQLite, which never meets one,
        // records it as the server's would be recorded.
        const auto paso = [&] {
            if (++intentos > c.abortados) return true;
            if (c.falla == Falla::Otra) return con->Ejecuta(QStringLiteral("SELECT 1 FROM tabla_que_no_existe")) != nullptr;
            if (EsPostgres())
                con->Ejecuta(QStringLiteral("DO $$ BEGIN RAISE EXCEPTION 'interbloqueo' "
                                            "USING ERRCODE = 'deadlock_detected'; END $$"));
            else
                con->RegistraError(sql::nativo::kBloqueoInterbloqueo, QStringLiteral("interbloqueo"),
                                   sql::hresult::kFallaNoEspecificada);
            return false;
        };
        const FinBajaStock fin = stock::CancelaDocumentoCargado(con, gUsuarioID, Doc(folio, "E"), cargada, paso, 14,
                                                                QStringLiteral("Baja %1").arg(folio));
        EXPECT_EQ(fin, c.fin);
        EXPECT_EQ(intentos, c.intentos);
        EXPECT_FALSE(con->EnTransaccion());
        if (c.fin == FinBajaStock::Hecha) {
            // Claimed (+1) and cancelled (+1) once; the window holds the version left.
            EXPECT_EQ(Estado(folio), QStringList{QStringLiteral("B|%1").arg(*antes + 2)});
            EXPECT_EQ(cargada, Version(folio));
            EXPECT_EQ(Bajas(folio).size(), 1);
            EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM INV_Kardex WHERE KAR_Folio = ?"), {folio}),
                      QStringList{QStringLiteral("0")});
        } else {
            EXPECT_EQ(Estado(folio), estado);
            EXPECT_EQ(cargada, antes);
            EXPECT_TRUE(Bajas(folio).isEmpty());
            EXPECT_EQ(Foto(), foto);
        }
    }
    // What stands is what a rebuild writes.
    const QStringList resultado = Foto();
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), resultado), "");
}

TEST_P(BajaDocumentoStock, DosEstacionesCancelanDocumentosDeLosMismosProductos)
{
    // Each workstation cancels, from its window, its own posted documents of the same three
    // products, at the same time as the other: every cancel goes through, and the stock is what
    // a rebuild writes. The documents are spread over the months and their lines name the
    // products in turns of order, so that a cancel recomputes what later documents of the other
    // workstation moved.
    constexpr int kPorEstacion = 25;
    const QStringList productos{"A1", "B2", "C3"};
    for (int folio = 1; folio <= 2 * kPorEstacion; ++folio) {
        std::vector<LineaPrueba> lineas;
        for (int i = 0; i < productos.size(); ++i)
            lineas.push_back({productos[(folio + i) % 3], QStringLiteral("4"), QStringLiteral("2.5"), QStringLiteral("10")});
        Documento(folio, QDate(2026, 1, 1).addDays(folio * 37 % 200), "E", 1, 1 + folio % 2, lineas);
        ASSERT_EQ(Procesa(folio, "E"), ResultadoStock::Procesado);
    }
    std::vector<std::optional<int64_t>> versiones(2 * kPorEstacion + 1);
    for (int folio = 1; folio <= 2 * kPorEstacion; ++folio) versiones[folio] = Version(folio);
    std::atomic<int> fallas{0};
    auto estacion = [&](int primero) {
        auto propia = base->Abre();
        for (int folio = primero; folio < primero + kPorEstacion; ++folio)
            if (stock::CancelaDocumentoCargado(propia, gUsuarioID, Doc(folio, "E"), versiones[folio], {}, 14,
                                               QStringLiteral("Baja %1").arg(folio)) != FinBajaStock::Hecha)
                ++fallas;
    };
    std::vector<std::thread> estaciones;
    for (int primero : {1, 1 + kPorEstacion}) estaciones.emplace_back(estacion, primero);
    for (std::thread& t : estaciones) t.join();
    EXPECT_EQ(fallas, 0);
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaSalida WHERE CES_Estatus = 'B'")),
              QStringList{QString::number(2 * kPorEstacion)});
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 14 AND BIT_Accion = 2")),
              QStringList{QString::number(2 * kPorEstacion)});
    const QStringList cancelado = Foto();
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), cancelado), "");
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(BajaDocumentoStock);
