#pragma once
// The receipt's line grid as rules, without widgets: it answers the grid's events (cell checks,
// column and row changes, keys, deletion) on the grid's data and hands to its host what needs a
// window (the searches, the product form, the focus, the help line, the totals). Driven from a
// test the same way the window drives it.

#include <QColor>
#include <QString>
#include <optional>

#include "catalogs/rejilla_datos.h"
#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::entradas {

struct LineaEntrada;

// What the grid asks of its form.
class AnfitrionRejillaEntrada {
public:
    virtual ~AnfitrionRejillaEntrada() = default;
    virtual void MarcaCambio() = 0;     // an edit: the form's changed mark
    virtual void CalculaTotales() = 0;  // the receipt's figures from the grid as it stands
    // The searches: the key chosen, or nothing. `numerico`: the numeric catalogue (F3).
    virtual std::optional<QString> BuscaAlmacen(bool numerico, const QString& texto) = 0;
    virtual std::optional<QString> BuscaProducto(bool numerico, const QString& texto) = 0;
    // Registering a product that does not exist: the form steps back, the product form opens
    // with the code.
    virtual void EnviaAtras() = 0;
    virtual void AbreProducto(const QString& codigo) = 0;
    virtual void FocoABarra() = 0;
    virtual void FocoAReferencia() = 0;
    virtual void LineaAyuda(const QString& texto) = 0;
};

inline const QColor kVerdeRenglon = QColor(0, 255, 0);
inline const QColor kBlancoRenglon = QColor(255, 255, 255);

// The grid's 20 columns (the sale price hidden), and their titles and widths.
std::vector<catalogos::ColumnaRejilla> ColumnasEntrada();
std::vector<catalogos::EncabezadoColumna> EncabezadosEntrada();

constexpr int kRenglonesCaptura = 100;  // rows that can be captured by hand

class RejillaEntrada final : public catalogos::EventosRejilla {
public:
    RejillaEntrada(catalogos::RejillaDatos& datos, AnfitrionRejillaEntrada& anfitrion, ConexionRef con);

    // The form's skip-once mark, shared with its header fields.
    bool saltaUna = false;
    // `SWAltaProducto`: the user asked to register the product typed.
    bool SWAltaProducto = false;

    // A mouse press in the grid.
    void RatonPresionado() { raton_ = true; }
    // F2 (alphabetical) and F3 (numeric) on the warehouse and product columns; true when used.
    bool TeclaBusqueda(int tecla);
    // The keys came into the grid from another control: the status line for the cell reached.
    void AyudaAlEntrar();
    // The grid holds lines: the warehouse of its first row is not 0.
    bool ConLineas() const;
    // An order row: pending quantity and cost both above 0.001.
    bool RenglonDeOrden(int fila) const;

    // --- Grid events ---
    void CambioCelda(int fila, int columna) override;
    catalogos::Validacion ValidaCelda(int fila, int columna, const QString& texto) override;
    bool AntesBorrarRenglon() override;
    void CambioColumna(int columnaDejada) override;
    void DespuesCambioRenglon(int filaDejada) override;
    void KeyPress(int& caracter) override;
    bool TeclaEditor(int tecla) override;

private:
    struct Producto {
        QString descripcion;
        QString claveIva;
    };
    // Moves the cursor; the events the move raises are the controller's own and run nothing.
    void Mueve(int fila, int columna);
    // What a move of the cursor does first: its row painted; then nothing more while the grid
    // moves the cursor itself or just after it did, and without lines the cursor goes home.
    // False: the move's own handling stops there.
    bool SigueMovimiento();
    std::optional<Producto> BuscaProductoBD(const QString& codigo, bool& ok);
    QString CodigoFormateado(const QString& texto) const;
    // The row as the line it shows, its figures read once (LineaDe).
    LineaEntrada Linea(int fila) const;
    bool Vacia(int fila, int columna) const;
    catalogos::Validacion ValidaProducto(int fila, const QString& texto);
    catalogos::Validacion ValidaRecibido(int fila, const QString& texto);
    // A quantity or cost whose amount does not fit its column: told, naming the line, and refused.
    catalogos::Validacion RechazaExcedido(int fila);
    void SaleDeProducto(int fila);
    void SaleDeRecibido(int fila, int columnaDejada);
    void AyudaYRebotes(int columnaDejada);
    void AjustaRenglones();
    void EnterAlmacen();
    void AbreProductoPendiente();
    void Totales() { anfitrion_.CalculaTotales(); }

    catalogos::RejillaDatos& d_;
    AnfitrionRejillaEntrada& anfitrion_;
    ConexionRef con_;
    bool productoBuscado_ = false;
    bool raton_ = false;
    bool moviendo_ = false;
};

namespace textos {
inline const QString kProductoNoRegistradoAlta =
    QStringLiteral("Ese PRODUCTO NO ESTA REGISTRADO. Desea Darlo de ALTA?");
inline const QString kProductoNoRegistrado = QStringLiteral("Ese PRODUCTO NO ESTA REGISTRADO....");
inline const QString kLongitudCodigo = QStringLiteral(
    "La Longitud del código se excede del tamaño establecido en los parámetros generales de la empresa....");
inline const QString kSinRenglones = QStringLiteral(
    "No puede capturar MAS Productos, los renglones se agotaron. verifique los parametros de la ENTRADA por COMPRA");
inline const QString kNoExisteAlmacen = QStringLiteral("No existe ALMACEN, verifique...");
inline const QString kBorrarRenglon = QStringLiteral("Desea BORRAR el RENGLON ?");
QString RecibidaMayor(const QString& tecleada, const QString& pedida);
}  // namespace textos

}  // namespace provexa::entradas
