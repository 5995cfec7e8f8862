#pragma once
// A requisition window that only listens: the line events' host for tests without widgets.

#include <QStringList>
#include <optional>
#include <vector>

#include "inventory/requisitions/eventos_lineas_requisicion.h"

namespace provexa::pruebas {

class AnfitrionMudoRq : public requisiciones::AnfitrionLineasRq {
public:
    bool NoProcesadas() const override { return false; }
    void MuestraAlmacenes(const std::optional<std::vector<QStringList>>&) override {}
    void MarcaCambio() override {}
    void Refresca() override {}
    std::optional<QString> BuscaProducto(bool, const QString&) override { return std::nullopt; }
    void LineaAyuda(const QString&) override {}
    void TooltipRejilla(const QString&) override {}
    void FocoABarra() override {}
    void FocoATipo() override {}
};

}  // namespace provexa::pruebas
