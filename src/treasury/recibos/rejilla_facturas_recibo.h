#pragma once
// The receipt's invoice grid as the editable grid's events: the purchase receipts' invoice
// checks for every column they share, plus the income-tax retention ("Si" or "No"), the payee
// search (F3 on the directory key), a repeated invoice wiped, Down only after a complete row and
// Delete after a question. While it has the focus the invoice row of the cursor is drawn blue with
// white text and the cursor's cell cyan (red on the read-only fiscal folio), and the status bar
// carries the help of the cursor's column. Grid row r holds invoice r + 1.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "catalogs/rejilla_datos.h"
#include "treasury/recibos/anfitrion_rejilla_recibo.h"
#include "treasury/recibos/recibo.h"

namespace provexa::recibos {

class AnfitrionFacturasRecibo : public virtual AnfitrionRejillaRecibo {
public:
    virtual void MuestraTotalFacturas(const QString& total) = 0;
    virtual void MuestraNombreDirectorio(const QString& nombre) = 0;
    // The directory search: the key and name chosen, or nothing.
    virtual std::optional<std::pair<QString, QString>> BuscarDirectorio() = 0;
    // The status bar's help line.
    virtual void MuestraAyudaFactura(const QString& ayuda) = 0;
};

// The help of each invoice column, shown while the cursor stands on it.
QString AyudaColumnaFactura(int columna);
// How the cursor is drawn while the grid has the focus, on a cell of `columna`.
catalogos::ColoresCursor ColoresFactura(int columna);

// The grid's columns ("Ret. ISR" offers "Si" and "No") and headings.
std::vector<catalogos::ColumnaRejilla> ColumnasFacturasRecibo();
std::vector<catalogos::EncabezadoColumna> EncabezadosFacturasRecibo();

class RejillaFacturasRecibo final : public catalogos::EventosRejilla {
public:
    RejillaFacturasRecibo(catalogos::RejillaDatos& datos, AnfitrionFacturasRecibo& anfitrion);

    FacturasRecibo Facturas() const;
    void SumaFacturas();
    bool facturaLista = false;  // the last checked row is complete: Down may open another

    // The grid got or lost the focus: the highlight and the help follow the cursor only while
    // the grid has it.
    void GanaFoco();
    void PierdeFoco();

    catalogos::Validacion ValidaCelda(int fila, int columna, const QString& texto) override;
    void KeyPress(int& caracter) override;
    bool TeclaEditor(int tecla) override;
    bool AntesEditar(int fila, int columna) override;
    void CursorMovido(int filaAntes, int colAntes) override;

private:
    void Resalta();

    catalogos::RejillaDatos& d_;
    AnfitrionFacturasRecibo& anfitrion_;
    bool conFoco_ = false;
    bool totalExcedido_ = false;  // the total shown last did not fit (told already)
};

namespace textos {
inline const QString kFaltaRetencionIsr = QStringLiteral("Debe indicar si factura contiene retención de ISR.");
}

}  // namespace provexa::recibos
