#pragma once
// The documents of previous years imported into this company database (orders, instalments and
// official receipts with their lines, retentions and invoices), as the import and the withdrawal
// windows list them: their amounts, the grid model both windows show, and the withdrawal.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"

namespace provexa {

enum class ClaseDocumentoADEFAS { Orden, Parcialidad, Recibo };

struct DocumentoADEFAS {
    ClaseDocumentoADEFAS clase = ClaseDocumentoADEFAS::Orden;
    int anio = 0;
    int folio = 0;        // the order's folio, or the receipt's SPA_Folio / ROE_Folio
    int parcialidad = 0;  // instalments
    QString folioVisible;  // "15", "15-2", or the receipt's reference
    QString nombre;
    Moneda importe;
    // The key the grid keeps hidden: the order's folio text or "folio-instalment", or the
    // receipt's folio.
    QString Referencia() const;
    QString Tipo() const;
};

inline const QString kTipoOrdenADEFAS = QStringLiteral("Orden de Compra");
inline const QString kTipoReciboADEFAS = QStringLiteral("Recibo Oficial");

// Amount expressions of the imported tables, each line and retention counted once: an order
// Σ OCD_Total, a receipt Σ ROD_Importe − Σ ROR_Importe (aliases o and r of the headers).
QString SqlImporteOrdenADEFAS();
QString SqlImporteReciboADEFAS();

// Every imported document of every year: orders with lines and instalments by name (Spanish
// order) then folio, then receipts with lines by name then reference. False when the read failed.
bool LeeDocumentosImportadosADEFAS(sql::Conexion& con, std::vector<DocumentoADEFAS>& docs);

// The grid of documents of the import and withdrawal windows: Tipo, Año (withdrawal only),
// Folio, Nombre, Importe, the check box and the hidden Referencia; at least six rows, one spare
// row after the documents; only the check box is edited.
class ModeloDocumentosADEFAS : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFilasMinimas = 6;
    explicit ModeloDocumentosADEFAS(bool conAnio, QObject* padre = nullptr);

    int ColumnaTipo() const { return 0; }
    int ColumnaAnio() const { return conAnio_ ? 1 : -1; }
    int ColumnaFolio() const { return conAnio_ ? 2 : 1; }
    int ColumnaNombre() const { return ColumnaFolio() + 1; }
    int ColumnaImporte() const { return ColumnaFolio() + 2; }
    int ColumnaMarca() const { return ColumnaFolio() + 3; }
    int ColumnaReferencia() const { return ColumnaFolio() + 4; }

    // Fills the list, every box ticked.
    void Carga(std::vector<DocumentoADEFAS> docs);
    const std::vector<DocumentoADEFAS>& Documentos() const { return docs_; }
    // The document of a row, or none on a spare row.
    const DocumentoADEFAS* Documento(int fila) const;

    bool Marcado(int fila) const;
    void Marca(int fila, bool marcado);
    void MarcaTodos(bool marcado);
    // The ticked documents, in grid order.
    std::vector<DocumentoADEFAS> Marcados() const;

    // Listed totals and selected totals, summed exactly: none past the money type (their labels
    // then show no amount, never what was left of the sum).
    std::optional<Moneda> TotalOC() const { return totalOC_.Valor(); }
    std::optional<Moneda> TotalRO() const { return totalRO_.Valor(); }
    std::optional<Moneda> SeleccionOC() const { return selOC_.Valor(); }
    std::optional<Moneda> SeleccionRO() const { return selRO_.Valor(); }
    std::optional<Moneda> Seleccion() const { return sel_.Valor(); }
    // Recomputes the selected totals (after a box changed).
    void PoneTotales();

    // The labels' texts.
    QString TextoTotalOC() const;
    QString TextoTotalRO() const;
    QString TextoTotal() const;
    QString TextoSeleccionOC() const;
    QString TextoSeleccionRO() const;

    // The search of the import window: the first row whose Folio is `texto` exactly, or the
    // first after row `desde` whose Nombre holds `texto` with case ignored; -1 when none.
    int BuscaFolio(const QString& texto) const;
    int BuscaNombre(const QString& texto, int desde) const;

    // The cursor, whose row and cell are painted.
    void PonCursor(int fila, int columna);
    int Fila() const { return fila_; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;

signals:
    void TotalesCambiados();

private:
    QString Texto(int fila, int columna) const;

    bool conAnio_;
    std::vector<DocumentoADEFAS> docs_;
    std::vector<bool> marcas_;  // every row, spare ones included
    TotalExacto totalOC_, totalRO_, selOC_, selRO_, sel_;
    bool primeraSeleccion_ = false;
    int fila_ = 0;
    int col_ = 0;
};

// What the withdrawal of one document ended in.
enum class ResultadoRetiroADEFAS { Quitado, ConPagos, Fallido };

// Removes one imported document with all its rows in one transaction: an order's invoices of
// kind 1, lines and header; an instalment's invoices of kind 3 under its receipt folio and the
// instalment; a receipt's invoices of kind 2, lines, retentions and header. A document with an
// invoice marked paid, or named by a live cheque, factoring or cash-office line of this year
// (kind 3 for orders and instalments, 4 for receipts, same year and reference), is kept.
ResultadoRetiroADEFAS QuitaDocumentoADEFAS(sql::Conexion& con, const DocumentoADEFAS& d);

namespace textos_adefas_docs {
inline const QString kQuitados = QStringLiteral("Los documentos se quitaron con éxito.");
inline QString ConPagos(const QString& folio)
{
    return QStringLiteral("El documento ") + folio + QStringLiteral(" tiene pagos registrados, no se quitó.");
}
}  // namespace textos_adefas_docs

}  // namespace provexa
