/*
 * Keeps one program-wide destination for help texts and passes each text to it.
 */
#include "platform/controls/ayuda.h"

namespace provexa::controles {

namespace {
std::function<void(const QString&)>& Destino()
{
    static std::function<void(const QString&)> d;
    return d;
}
}  // namespace

void InstalaLineaAyuda(std::function<void(const QString&)> destino) { Destino() = std::move(destino); }

void MuestraAyuda(const QString& texto)
{
    // Calling an empty std::function throws, hence the test first.
    if (Destino()) Destino()(texto);
}

}  // namespace provexa::controles
