#pragma once
// The product lines of a requisition return as rules, without widgets: the grid's columns laid
// out from the accounting masks, the grid's events (product and quantity checks against the
// returned requisition, the cost, the column and row changes, keys, Delete and Insert) on the
// shared editable grid's data, and the figures of the lines (totals, line count). A line is a
// product of the requisition, with its account and cost centre, at most in the quantity the
// requisition issued less what its other returns took back.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "catalogs/rejilla_datos.h"
#include "inventory/documento_stock/lineas_stock.h"

namespace provexa::devrq {

// The grid's columns: product, description, one per account level, one per cost-centre
// level, quantity, cost, amount. Without the accounting link one hidden column of each.
struct DisenoDevRq {
    bool enlace = false;
    std::vector<int> anchosCuenta;  // digits of each account level
    std::vector<int> anchosCCosto;
    bool ocultaCCosto = false;      // the company validates the budget by account only
    int colCuenta = 2;              // first account level
    int colCCosto = 3;              // first cost-centre level
    int colCantidad = 4, colCosto = 5, colImporte = 6;

    int NivelesCuenta() const { return enlace ? int(anchosCuenta.size()) : 1; }
    int NivelesCCosto() const { return enlace ? int(anchosCCosto.size()) : 1; }
    int Columnas() const { return colImporte + 1; }
    std::vector<catalogos::ColumnaRejilla> ColumnasRejilla() const;
    // Headings and widths (twips) for a grid `anchoRejilla` twips wide.
    std::vector<catalogos::EncabezadoColumna> Encabezados(int anchoRejilla) const;
    // Hidden columns: the level columns without the link, the cost centre by account only.
    bool Oculta(int columna) const;
};

DisenoDevRq DisenaDevRq(bool enlace, const std::vector<int>& anchosCuenta, const std::vector<int>& anchosCCosto,
                        bool ocultaCCosto);

namespace col {
constexpr int kProducto = 0;
constexpr int kDescripcion = 1;
}  // namespace col

// What the lines read of the header: besides what every stock grid reads, the requisition.
struct ContextoDevRq : stock::ContextoLineasStock {
    int folioRequisicion = 0; // 0: no requisition accepted
    int folioPropio = 0;      // the return's own folio (its lines are not "other returns")
};

// What the lines ask of their window: besides what every stock grid asks, the cost-centre boxes
// of the header show this cost centre.
class AnfitrionLineasDevRq : public virtual stock::AnfitrionLineasStock {
public:
    virtual void MuestraCCosto(const QString& ccosto) = 0;
};

// What may still be returned of a product of a requisition: its quantity less what the other
// returns of the same requisition and warehouse took back, cancelled returns apart. Nothing
// after a failure (reported).
std::optional<Moneda> LimiteDevolucion(const ConexionRef& con, const ContextoDevRq& contexto, const QString& producto);

class LineasDevRq final : public stock::LineasStock {
public:
    LineasDevRq(catalogos::RejillaDatos& datos, const DisenoDevRq& diseno, AnfitrionLineasDevRq& anfitrion,
                const ContextoDevRq& contexto, ConexionRef con);

    // One line loaded: product, description, account, cost centre, quantity, cost, amount.
    struct Linea {
        QString producto, descripcion, cuenta, ccosto;
        Moneda cantidad, costo, importe;
    };
    void Carga(const std::vector<Linea>& lineas);

    // The account (kind 1) or cost centre (kind 2) of a line from its level cells, formatted;
    // "SC" without the link.
    // Formatting reads the accounting catalogue on `contable` (as it is; not open: "").
    QString CuentaDeRenglon(const ConexionRef& contable, int fila, int tipo) const;
    // The numeric value of account level `nivel` (2 to 4) of a line: 0 when the mask has no
    // such level or without the link.
    Moneda SubCuenta(int fila, int nivel) const;

    catalogos::Validacion ValidaCelda(int fila, int columna, const QString& texto) override;
    void CambioColumna(int columnaDejada) override;

private:
    catalogos::Validacion ValidaProducto(int fila, const QString& texto);
    catalogos::Validacion ValidaCantidad(int fila, const QString& texto);
    void LlenaNiveles(int fila, const QString& clave, int tipo);

    const DisenoDevRq& diseno_;
    AnfitrionLineasDevRq& anfitrionDevRq_;
    const ContextoDevRq& contextoDevRq_;
};

}  // namespace provexa::devrq
