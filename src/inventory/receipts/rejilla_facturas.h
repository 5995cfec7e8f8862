#pragma once
// The invoice panel's grid as rules, without widgets: the editable grid's events answered with
// the invoice checks. Grid row r holds invoice r + 1 (the panel's heading is the view's). The
// fiscal folio is read-only unless the policy types it; F3 on the payee searches the directory;
// Down on a complete last row adds one; Delete asks and removes the row.

#include <QString>
#include <optional>
#include <utility>

#include "catalogs/rejilla_datos.h"
#include "inventory/receipts/facturas_entrada.h"

namespace provexa::entradas {

class AnfitrionFacturas {
public:
    virtual ~AnfitrionFacturas() = default;
    virtual void MuestraTotal(const QString& total) = 0;
    virtual void MuestraNombreDirectorio(const QString& nombre) = 0;
    // The directory search: the key and name chosen, or nothing.
    virtual std::optional<std::pair<QString, QString>> BuscarDirectorio() = 0;
    // The payee's name of invoice `factura` (1 on) for a key typed: the window's handler looks it
    // up on its own work's accounting connection (BuscaNomDirectorio, its messages under `titulo`).
    virtual QString NombreDirectorio(const FacturasEntrada& f, int factura, const QString& titulo) = 0;
};

// The invoice grid's columns (the % IVA with its drop-down list) and headings.
std::vector<catalogos::ColumnaRejilla> ColumnasFacturas();
std::vector<catalogos::EncabezadoColumna> EncabezadosFacturas();

class RejillaFacturas final : public catalogos::EventosRejilla {
public:
    RejillaFacturas(catalogos::RejillaDatos& datos, AnfitrionFacturas& anfitrion, PoliticaFacturas politica = {});

    // The invoices as the grid holds them.
    FacturasEntrada Facturas() const;
    // Fills the grid (one spare row at the end) and shows the total.
    void Pon(const FacturasEntrada& f);
    void SumaFacturas();
    bool puedeAgregar = false;  // row-may-be-added mark

    catalogos::Validacion ValidaCelda(int fila, int columna, const QString& texto) override;
    void KeyPress(int& caracter) override;
    bool TeclaEditor(int tecla) override;
    bool AntesEditar(int fila, int columna) override;

private:
    catalogos::RejillaDatos& d_;
    AnfitrionFacturas& anfitrion_;
    PoliticaFacturas politica_;
    bool totalExcedido_ = false;  // the total shown is blank, past the money type
};

}  // namespace provexa::entradas
