#pragma once
// The line values a request printout shares with the warehouse request printout: code, unit,
// quantity, account levels, description (wrapped in pieces for one client) and budget item.

#include <QString>
#include <QVariant>
#include <optional>

#include "core/sesion.h"
#include "core/valores.h"
#include "requests/lineas_solicitud.h"
#include "ui/descripcion_envuelta.h"
#include "ui/interpreta_formato.h"

namespace provexa::impresion {
class Impresora;
}

namespace provexa::solicitudes {

// An amount as a layout's field takes it: its exact digits without the trailing zeros of its
// four decimals, which a picture prints digit for digit and a text field shows as the number.
QString ImporteImpreso(Moneda m);

class RenglonesImpresos {
public:
    // `destino` names the alternate budget item of every line (of company `empresa`; none for
    // destination 0); `nombreEmpresa` decides the wrap; the lines' accounts are formed on
    // `contable`, the printing's accounting connection.
    RenglonesImpresos(ConexionRef con, int empresa, int32_t destino, const QString& nombreEmpresa, bool enlaceContable,
                      ConexionRef contable);

    // Codes 02, 03, 05, 10–15 of line `l`; `nivelesVisibles` is how many account levels the grid
    // shows (a level beyond it prints nothing). Any other code gives no value.
    QVariant Valor(int codigo, const LineaSolicitud& l, int nivelesVisibles, const ui::EntradaFormato& entrada,
                   const QString& plantilla);
    // The wrapped rest of the last description, one piece a line; the number of lines printed.
    int FinRenglon(impresion::Impresora& imp);
    bool Fallo() const { return fallo_; }

private:
    std::optional<int> Partida(const LineaSolicitud& l);

    ConexionRef con_;
    ConexionRef contable_;
    int empresa_ = 0;
    int32_t destino_ = 0;
    bool enlaceContable_ = false;
    std::optional<QString> partidaDestino_;
    bool fallo_ = false;
    bool envuelve_ = false;
    ui::DescripcionEnvuelta envoltura_;
};

}  // namespace provexa::solicitudes
