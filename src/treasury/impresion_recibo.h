#pragma once
// The printout of an official receipt through an ".ROF" layout, from the receipt as its window
// shows it (unsaved edits print as shown; nothing is read from the database): the header fields
// 01 to 14 and 16, the logo 36, and the budget lines 21 to 27 in one block that keeps its height
// and holds every line. The first layout entry after the printer line is not printed.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "treasury/recibos/lineas_recibo.h"
#include "ui/interpreta_formato.h"

namespace provexa::recibos {

// What the receipt window shows.
struct ReciboImpreso {
    QString folio;                  // 01
    std::array<QString, 12> datos;  // the header fields by their index: 02 to 08, 11, 12
    QDate fecha;                    // 16 (invalid: the field is empty)
    QDate fechaEjercido;            // 13
    Moneda total;                   // 09, the total the window shows
    bool ejercido = false;          // 10, "Saldo Ejercido" ticked
    QString estatus;                // 14, the stored status ('' for a receipt never stored)
    ColumnasLineas columnas;
    std::vector<QStringList> lineas;  // the grid's rows from the first, each cell as shown
};

class DocumentoReciboOficial : public ui::DocumentoFormato {
public:
    // The line keys are formatted on the accounting connection `contable`, as it is, for the
    // printout's length.
    DocumentoReciboOficial(sql::ConexionRef contable, ReciboImpreso recibo);

    bool EsCampoRenglon(int codigo) const override { return codigo >= 21 && codigo <= 27; }
    bool EsCodigoFecha(int codigo) const override { return codigo == 16; }
    // The line fields and the codes beside them are never moved to their column outside the block.
    bool SinColumna(int codigo) const override { return codigo >= 21 && codigo <= 30; }
    QString NombreDocumento() const override;
    bool PasadaUnica() const override { return true; }
    int PrimeraEntrada() const override { return 1; }
    // A block of n rows per page takes n - 1 printed lines (the rows 2 to n of the window's grid).
    int AlturaBloque(int renglonesPorHoja) const override { return renglonesPorHoja - 1; }
    QString TextoFecha(int codigo, const QDate& fecha, int tipoFecha) const override;
    QString PlantillaDeFecha(int codigo, int tipoFecha, const QString& actual) const override;
    // A text where a figure's picture stands prints as a text as wide as the picture.
    QString PlantillaDeValor(int codigo, const QVariant& valor, const QString& plantilla) const override;

    // The grid's rows up to its last one holding something.
    int Renglones() const override { return renglones_; }
    QVariant ValorEncabezado(int codigo) override;
    QDate FechaEncabezado(int codigo) override;
    QVariant ValorRenglon(int codigo, int renglon, const ui::EntradaFormato& entrada, const QString& plantilla) override;

private:
    QString Celda(int renglon, int columna) const;

    sql::ConexionRef contable_;
    ReciboImpreso r_;
    int renglones_ = 0;
};

namespace textos {
inline const QString kTituloImpresionRecibo = QStringLiteral("Impresión de Recibos Oficiales");
}  // namespace textos

}  // namespace provexa::recibos
