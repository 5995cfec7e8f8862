#pragma once
// The grid of the prior-year supplier-account map without widgets: one row per supplier account
// of the previous year, its levels on the left (read-only) and the levels of the ADEFAS account
// of this year on the right (typed), at least five rows and always one spare row after the data.
// The model keeps the cursor, so the colours of the current row and cell are its own.

#include "accounting/anio_anterior.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <vector>

namespace provexa {

class ModeloCuentasADEFAS : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows shown at least under the two heading rows (seven in all).
    static constexpr int kFilasMinimas = 5;
    // Heading role: the group over a column, "Cuentas" or "ADEFAS".
    static constexpr int kRolGrupo = Qt::UserRole + 1;

    // `anchos`: the width of each account level, in characters.
    explicit ModeloCuentasADEFAS(std::vector<int> anchos, QObject* padre = nullptr);

    int Niveles() const { return int(anchos_.size()); }
    int PrimeraColumnaADEFAS() const { return Niveles(); }
    bool EsColumnaADEFAS(int c) const { return c >= Niveles() && c < 2 * Niveles(); }
    // The width of the level a column shows.
    int AnchoNivel(int columna) const;

    void Carga(const std::vector<provexa::CuentaADEFAS>& filas);
    int FilasConDatos() const { return int(filas_.size()); }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;

    QString Texto(int fila, int columna) const;
    void PonTexto(int fila, int columna, const QString& texto);

    // The cursor, whose row and cell are painted.
    void PonCursor(int fila, int columna);
    int Fila() const { return filaCursor_; }
    int Columna() const { return colCursor_; }

    // Leaving an ADEFAS level other than the first: a whole number above 0 is padded with zeros
    // to the level's width ("7" in a level of 3 becomes "007"), anything else is cleared.
    void AjustaNivel(int fila, int columna);
    // Enter on an empty ADEFAS level other than the first, from the second row on: the cell above
    // is copied. True when copied.
    bool CopiaDeArriba(int fila, int columna);
    // The row's ADEFAS account: its levels up to the first empty or zero one, formatted on the
    // accounting connection `contable` (the window's handler holds it open).
    QString CuentaADEFAS(const ConexionRef& contable, int fila) const;
    // All the row's ADEFAS levels joined and formatted ("" when they are all empty).
    QString CuentaADEFASUnida(const ConexionRef& contable, int fila) const;

    // The loaded rows whose ADEFAS account differs from the stored one, with their row numbers.
    std::vector<provexa::CuentaADEFAS> Cambios(const ConexionRef& contable, std::vector<int>* filas = nullptr) const;

private:
    struct RenglonCuenta {
        QString cuentaProv;
        QString guardada;  // the stored ADEFAS account
        QStringList celdas;  // 2 × levels
    };
    QStringList CeldasVacias() const;
    void AvisaFila(int fila);

    std::vector<int> anchos_;
    std::vector<RenglonCuenta> filas_;
    std::vector<QStringList> libres_;  // the spare rows' cells
    int filaCursor_ = 0;
    int colCursor_ = 0;
};

// Colours of the prior-year grids.
namespace colores_adefas {
inline const QColor kRenglon = QColor(0, 0, 255);
inline const QColor kEditable = QColor(0, 255, 255);
inline const QColor kNoEditable = QColor(255, 0, 0);
}  // namespace colores_adefas

}  // namespace provexa
