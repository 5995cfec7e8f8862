/*
 * Keeps one help text and one optional writer for the whole process; installing a writer does not
 * replay the stored text, it only receives later ones.
 */
#include "ui/ayuda_estado.h"

namespace provexa::ui {
namespace {
QString& Texto()
{
    static QString t;
    return t;
}
std::function<void(const QString&)>& Escritor()
{
    static std::function<void(const QString&)> e;
    return e;
}
}  // namespace

void EscribeAyudaEstado(const QString& texto)
{
    Texto() = texto;
    if (Escritor()) Escritor()(texto);
}

QString AyudaEstado() { return Texto(); }

void InstalaPanelAyuda(std::function<void(const QString&)> escritor) { Escritor() = std::move(escritor); }

}  // namespace provexa::ui
