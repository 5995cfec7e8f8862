#pragma once
// frmOtrasEntradasSalidas, "Otras Entradas/Salidas": captures, saves, browses, cancels and
// processes the other stock entries and exits of a warehouse. The stock window
// (ventana_documento_stock.h) with the origin or destination and warehouse fields and FgALMACEN,
// which shows the existence of the product in every warehouse while a line is captured.

#include <optional>
#include <vector>

#include "inventory/forms/ventana_documento_stock.h"
#include "inventory/movements/documento_oes.h"

class QTableWidget;

namespace provexa::oes {

// Fills a warehouse panel (three columns, headings in its first row) with the rows of
// FgALMACEN: it is cleared, shown and given rows as needed. Any form with such a panel uses it.
void LlenaFgALMACEN(QTableWidget* panel, const std::vector<QStringList>& filas);
// A panel of three columns "Alm.", "Nombre" and "Exist.", hidden.
QTableWidget* CreaFgALMACEN(QWidget* padre);

// The product search of a stock movement's grid (F2 alphabetical from `texto`, F3 numeric): the
// code chosen, or nothing.
std::optional<QString> BuscaProductoMovimiento(QWidget* padre, bool numerico, const QString& texto);

class frmOtrasEntradasSalidas : public stock::VentanaDocumentoStock {
    Q_OBJECT
public:
    explicit frmOtrasEntradasSalidas(QWidget* padre = nullptr);

    controles::sLabel* Label6 = nullptr;   // "Label6(1)": "Clave de ORIGEN" / "Clave de DESTINO"
    QTableWidget* FgALMACEN = nullptr;

    DocumentoOES& Documento() { return static_cast<DocumentoOES&>(Doc()); }

private:
    void Construye() override;
    void Conecta() override;
    void Muestra() override;
    QWidget* CampoDeFoco(FocoOES foco) override;
    void Busca(CampoOES campo, bool numerico);
};

}  // namespace provexa::oes
