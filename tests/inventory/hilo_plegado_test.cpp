// The fold on a thread of its own hands its batches over in order, to the calling thread, and
// either side's failure stops the other.

#include <gtest/gtest.h>

#include <thread>

#include "inventory/kardex/hilo_plegado.h"

using namespace provexa;

namespace {

// A fold of `lotes` batches, each holding one product named by its number; it stops when the
// batch given back is refused, or fails itself at batch `fallaEn`.
HiloPlegado::Plegado Pliega(int lotes, int fallaEn, int& dados, std::thread::id& hilo)
{
    return [=, &dados, &hilo](const HiloPlegado::Entrega& entrega) {
        hilo = std::this_thread::get_id();
        for (int i = 0; i < lotes; ++i) {
            if (i == fallaEn) return false;
            HiloPlegado::Lote lote;
            lote.avisos.push_back({0, QString::number(i)});
            ++dados;
            if (!entrega(std::move(lote))) return false;
        }
        return true;
    };
}

TEST(HiloPlegado, CadaLoteLlegaEnOrdenAlHiloQueLlama)
{
    for (bool enHilo : {false, true}) {
        SCOPED_TRACE(enHilo);
        int dados = 0;
        std::thread::id plego;
        QStringList escritos;
        const std::thread::id llamador = std::this_thread::get_id();
        bool otroHilo = false;
        const bool ok = HiloPlegado::Ejecuta(enHilo, Pliega(100, -1, dados, plego), [&](HiloPlegado::Lote&& l) {
            otroHilo |= std::this_thread::get_id() != llamador;
            for (const auto& a : l.avisos) escritos << a.producto;
            return true;
        });
        EXPECT_TRUE(ok);
        EXPECT_FALSE(otroHilo);
        ASSERT_EQ(escritos.size(), 100);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(escritos[i], QString::number(i));
        EXPECT_EQ(plego != llamador, enHilo);
    }
}

TEST(HiloPlegado, UnaEscrituraFallidaDetieneElPlegadoYUnPlegadoFallidoLaCorrida)
{
    struct Caso {
        const char* nombre;
        int rechazaEn;  // the batch the writer refuses (-1: none)
        int fallaEn;    // the batch the fold fails at (-1: none)
        int escritosMax;
    };
    for (const Caso& c : {Caso{"escritura", 3, -1, 4}, Caso{"plegado", -1, 50, 50}}) {
        for (bool enHilo : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (enHilo ? " en hilo" : " en turno"));
            int dados = 0, escritos = 0;
            std::thread::id plego;
            const std::thread::id llamador = std::this_thread::get_id();
            bool otroHilo = false;
            const bool ok = HiloPlegado::Ejecuta(enHilo, Pliega(100000, c.fallaEn, dados, plego),
                                                 [&](HiloPlegado::Lote&&) {
                                                     otroHilo |= std::this_thread::get_id() != llamador;
                                                     return escritos++ != c.rechazaEn;
                                                 });
            EXPECT_FALSE(ok);
            EXPECT_FALSE(otroHilo);
            EXPECT_LE(escritos, c.escritosMax);
            // A refused write stops the fold within the batches that may wait, far before its end.
            EXPECT_LT(dados, 100);
        }
    }
}

}  // namespace
