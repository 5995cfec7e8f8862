#pragma once
// The receipt's retentions grid as the editable grid's events: account levels padded and named
// as they are left, the same account twice refused, an account not in the catalogue refused when
// the row is left to the right, the amount formatted, the retention total kept, and the keys of
// the lines grid (filters, Enter copying the level above, Delete, Esc, Down).

#include <QString>
#include <functional>
#include <vector>

#include "catalogs/rejilla_datos.h"
#include "treasury/recibos/anfitrion_rejilla_recibo.h"
#include "treasury/recibos/lineas_recibo.h"

namespace provexa::recibos {

class AnfitrionRetencionesRecibo : public virtual AnfitrionCapturaRecibo {
public:
    virtual void MuestraCuentaRetencion(const QString& nombre) = 0;
    virtual void MuestraTotalRetenciones(const QString& total) = 0;
    virtual void FocoRetenciones() = 0;
};

class RejillaRetencionesRecibo final : public catalogos::EventosRejilla {
public:
    // `anchosCuenta`: the account levels' widths (the amount column follows them).
    RejillaRetencionesRecibo(catalogos::RejillaDatos& datos, AnfitrionRetencionesRecibo& anfitrion,
                             std::vector<int> anchosCuenta, HazBusquedasLineas busquedas);

    // `lblTotalRet` from the amounts.
    void SumaRetenciones();

    catalogos::Validacion ValidaCelda(int fila, int columna, const QString& texto) override;
    bool AntesBorrarRenglon() override;
    void KeyPress(int& caracter) override;
    bool TeclaEditor(int tecla) override;
    bool TeclaEditor2(int tecla) override;
    void CursorMovido(int filaAntes, int colAntes) override;
    bool AntesMoverA(int fila, int columna, int filaDestino, int colDestino) override;

private:
    QString CuentaDe(const BusquedasLineas& b, int fila) const;
    int Importe() const { return int(anchos_.size()); }

    catalogos::RejillaDatos& d_;
    AnfitrionRetencionesRecibo& anfitrion_;
    std::vector<int> anchos_;
    HazBusquedasLineas b_;
    bool decidiendo_ = false;
    bool totalExcedido_ = false;  // the total shown is blank, past the money type
};

namespace textos {
inline const QString kDuplicadoRetencion =
    QStringLiteral("No puede incluir dos registros con la misma referencia de Cuenta");
}

}  // namespace provexa::recibos
