#pragma once
// The lines of a request as the request-for-quotation window shows them: which ones go to the
// suppliers, with what quantity, unit and brand. The window edits them through these rules; the
// save, the printed page and the workbook take the same selection from LineasACotizar.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/valores.h"

namespace provexa::compras {

// The quote mark of a line.
namespace marca_cotizar {
constexpr int kCargada = 1;     // ticked as loaded
constexpr int kRemarcada = -1;  // cleared and ticked again by the user
constexpr int kQuitada = 0;     // cleared
}  // namespace marca_cotizar

constexpr int kAnchoUnidadCotizacion = 8;
constexpr int kAnchoMarcaCotizacion = 10;

struct LineaCotizacion {
    int32_t renglon = 0;  // the request line's SMSD_Renglon
    QString codigo;
    QString descripcion;
    int marca = marca_cotizar::kCargada;
    Moneda cantidad;    // to quote
    Moneda solicitada;  // requested: the upper bound of the quantity
    QString unidad;     // at most 8 characters
    QString marcaProducto;  // brand, at most 10 characters
    int32_t subCta = 0, sSubCta = 0, sssSubCta = 0;
    QString cuenta, ccostos, partida;

    bool Marcada() const { return marca == marca_cotizar::kCargada || marca == marca_cotizar::kRemarcada; }
    // Sent to the suppliers: ticked with a quantity above 0.
    bool SeCotiza() const { return Marcada() && cantidad > Moneda(); }
};

// The lines that go to the suppliers, in request-line order.
std::vector<LineaCotizacion> LineasACotizar(const std::vector<LineaCotizacion>& lineas);

struct RechazoLinea {
    QString texto;
    QString titulo;
};

// What the window may do after an edit on the last request line.
enum class EstadoSeleccion {
    Lista,               // generation may be enabled
    SinSeleccion,        // no line is ticked: kSeleccioneProducto, cursor to the mark column
    CantidadUltimaVacia  // the last line has no quantity: cursor to its quantity
};

class LineasSolicitudCotizacion {
public:
    LineasSolicitudCotizacion() = default;
    explicit LineasSolicitudCotizacion(std::vector<LineaCotizacion> lineas) : lineas_(std::move(lineas)) {}

    const std::vector<LineaCotizacion>& Lineas() const { return lineas_; }
    int Cuenta() const { return int(lineas_.size()); }
    const LineaCotizacion& Linea(int i) const { return lineas_[size_t(i)]; }

    // A quantity typed on line i (0-based): refused at 0 or below and above the requested
    // quantity (which is then put back).
    std::optional<RechazoLinea> CambiaCantidad(int i, Moneda cantidad);
    // Unit and brand, trimmed and cut to their widths.
    void CambiaUnidad(int i, const QString& unidad);
    void CambiaMarcaProducto(int i, const QString& marca);
    // Ticking a cleared line marks it "ticked again"; clearing marks it cleared.
    void CambiaMarca(int i, bool marcada);

    EstadoSeleccion RevisaSeleccion() const;
    std::vector<LineaCotizacion> ACotizar() const { return LineasACotizar(lineas_); }

private:
    std::vector<LineaCotizacion> lineas_;
};

// Why "Generar Solicitud de Cotización" waits, told on the disabled button; empty when the lines
// are ready for it.
QString MotivoSinGenerar(EstadoSeleccion estado);

namespace textos::cotizacion {
inline const QString kCantidadCero = QStringLiteral("Debe de especificar la cantidad a solicitar...");
inline const QString kCantidadMayor = QStringLiteral("La cantidad no debe ser mayor a la solicitada...");
inline const QString kTituloError = QStringLiteral("ERROR");
inline const QString kSeleccioneProducto = QStringLiteral("Debe de seleccionar al menos un producto para cotizar....");
inline const QString kTituloSeleccionar = QStringLiteral("SELECCIONAR");
inline const QString kCantidadUltima =
    QStringLiteral("Debe de especificar la cantidad a cotizar del último producto de la solicitud...");
}  // namespace textos::cotizacion

}  // namespace provexa::compras
