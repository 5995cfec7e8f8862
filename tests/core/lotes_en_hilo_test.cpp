// Batches handed from one side to the other arrive in order, the side named runs on a thread
// of its own, and either side's failure stops the other.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "core/lotes_en_hilo.h"

using namespace provexa;

namespace {

using Lotes = LotesEnHilo<int>;

// What one run did on each side. The giving side writes dados and produjo, the taking side tomados
// and consumio, so two threads can fill one Corrida without a lock; it is read once the run has
// returned.
struct Corrida {
    int dados = 0;
    std::vector<int> tomados;
    std::thread::id produjo, consumio;
    bool ok = false;
};

// `lotes` batches numbered from 0; giving fails at batch `fallaEn`, taking refuses batch `rechazaEn`.
Corrida Corre(bool enHilo, LadoEnHilo lado, int lotes, int fallaEn, int rechazaEn)
{
    Corrida c;
    c.ok = Lotes::Ejecuta(
        enHilo, lado, 4,
        [&](const Lotes::Entrega& entrega) {
            c.produjo = std::this_thread::get_id();
            for (int i = 0; i < lotes; ++i) {
                // Compared before counting, so failing at batch 50 leaves batches 0 to 49 given. A
                // value of -1 matches no batch and turns the failure off, here and in rechazaEn.
                if (i == fallaEn) return false;
                ++c.dados;
                // A false from entrega means the batch was not accepted, and giving must stop at
                // once.
                if (!entrega(int(i))) return false;
            }
            return true;
        },
        [&](int&& lote) {
            c.consumio = std::this_thread::get_id();
            // Stored before the verdict, so a refused batch is also among those taken.
            c.tomados.push_back(lote);
            return lote != rechazaEn;
        });
    return c;
}

TEST(LotesEnHilo, CadaLoteLlegaEnOrdenYElLadoNombradoCorreAparte)
{
    const std::thread::id llamador = std::this_thread::get_id();
    for (const LadoEnHilo lado : {LadoEnHilo::Produccion, LadoEnHilo::Consumo})
        for (const bool enHilo : {false, true}) {
            SCOPED_TRACE(std::string(lado == LadoEnHilo::Produccion ? "produccion" : "consumo") +
                         (enHilo ? " en hilo" : " en turno"));
            const Corrida c = Corre(enHilo, lado, 1000, -1, -1);
            EXPECT_TRUE(c.ok);
            ASSERT_EQ(c.tomados.size(), 1000u);
            for (int i = 0; i < 1000; ++i) EXPECT_EQ(c.tomados[size_t(i)], i);
            const std::thread::id aparte = lado == LadoEnHilo::Produccion ? c.produjo : c.consumio;
            const std::thread::id aqui = lado == LadoEnHilo::Produccion ? c.consumio : c.produjo;
            // The named side leaves the calling thread only when enHilo is set; the other side
            // stays on it in both cases.
            EXPECT_EQ(aparte != llamador, enHilo);
            EXPECT_EQ(aqui, llamador);
        }
}

TEST(LotesEnHilo, UnLadoQueFallaDetieneAlOtro)
{
    for (const LadoEnHilo lado : {LadoEnHilo::Produccion, LadoEnHilo::Consumo})
        for (const bool enHilo : {false, true}) {
            SCOPED_TRACE(std::string(lado == LadoEnHilo::Produccion ? "produccion" : "consumo") +
                         (enHilo ? " en hilo" : " en turno"));
            // Taking refuses batch 3: giving stops within the few that may wait.
            const Corrida rechazo = Corre(enHilo, lado, 100000, -1, 3);
            EXPECT_FALSE(rechazo.ok);
            // Batches 0, 1, 2 and the refused 3.
            EXPECT_EQ(rechazo.tomados.size(), 4u);
            // A loose bound: how far giving gets ahead depends on the threads, but it must stay
            // far from 100000.
            EXPECT_LT(rechazo.dados, 100);
            // Giving fails at batch 50: the run fails, and nothing past it is taken.
            const Corrida falla = Corre(enHilo, lado, 100000, 50, -1);
            EXPECT_FALSE(falla.ok);
            // Batches 0 to 49 were given, but with a thread some may still be waiting when the
            // failure arrives, so fewer than 50 taken is accepted.
            EXPECT_LE(falla.tomados.size(), 50u);
        }
}

// An exception thrown on either side has to come out of Ejecuta with its type, whichever thread
// that side ran on.
TEST(LotesEnHilo, LoQueUnLadoLanzaSeLanzaEnElHiloQueLlamaYDetieneAlOtro)
{
    for (const LadoEnHilo lado : {LadoEnHilo::Produccion, LadoEnHilo::Consumo})
        for (const bool daLanza : {true, false}) {
            SCOPED_TRACE(std::string(lado == LadoEnHilo::Produccion ? "produccion" : "consumo") +
                         (daLanza ? ", lanza quien da" : ", lanza quien toma"));
            // A plain int written by the giving side and read after Ejecuta has thrown, which
            // relies on that side having ended by then.
            int dados = 0;
            const auto corre = [&] {
                return Lotes::Ejecuta(
                    true, lado, 4,
                    [&](const Lotes::Entrega& entrega) {
                        for (int i = 0; i < 100000; ++i) {
                            // Thrown before counting, so ten batches have been given at this
                            // point.
                            if (daLanza && i == 10) throw std::runtime_error("sin memoria");
                            ++dados;
                            if (!entrega(int(i))) return false;
                        }
                        return true;
                    },
                    [&](int&& lote) {
                        if (!daLanza && lote == 10) throw std::runtime_error("sin memoria");
                        return true;
                    });
            };
            EXPECT_THROW(corre(), std::runtime_error);
            EXPECT_LT(dados, 100);
        }
}

}  // namespace
