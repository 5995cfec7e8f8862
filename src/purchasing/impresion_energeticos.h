#pragma once
// The printout of an energy order through an ".OEN" layout: the header read again from the
// stored order (folio, date, units, supplier, vehicle and driver), the lines, observations, fund
// source, energy kind, cost centre and totals as the order holds them. Only a stored order
// without pending changes is printed, so what prints is what was saved.

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "core/sesion.h"
#include "purchasing/orden_energeticos.h"
#include "requests/renglones_impresos.h"
#include "ui/interpreta_formato.h"

namespace provexa::compras {

// The stored header a printout reads; no stored order leaves every value 0 or empty.
struct EncabezadoImpresoOE {
    int32_t folio = 0;
    QDate fecha;
    int32_t direccion = 0, departamento = 0, subdireccion = 0;
    QString nombreDire, nombreDepa, nombreSubDire;
    int32_t proveedor = 0, conductor = 0, vehiculo = 0;
    QString nombreConductor;      // a private vehicle's driver as typed, else the employee's name
    QString descripcionVehiculo;  // a private vehicle as typed, else the asset's description
    QString nombreProveedor, telefonoProveedor;
};
// False after a database failure (reported).
bool LeeEncabezadoImpresoOE(const ConexionRef& con, int32_t folio, EncabezadoImpresoOE& e);

// The energy order as a layout document.
class DocumentoOrdenEnergeticos : public ui::DocumentoFormato {
public:
    DocumentoOrdenEnergeticos(const ConexionRef& con, const ConexionRef& contable, const OrdenEnergeticos& orden, const ConfiguracionOE& config,
                              EncabezadoImpresoOE guardado);

    bool EsCampoRenglon(int codigo) const override { return (codigo >= 2 && codigo <= 15) || codigo == 32; }
    bool EsCodigoFecha(int codigo) const override { return codigo == 16; }
    bool SinColumna(int codigo) const override { return codigo >= 2 && codigo <= 15; }
    // A date entry without a format (or with one this layout does not know) prints the text of
    // the last formatted date of the printout, empty until there is one, four wide.
    QString TextoFecha(int codigo, const QDate& fecha, int tipoFecha) const override;
    QString PlantillaDeFecha(int codigo, int tipoFecha, const QString& actual) const override;
    int Renglones() const override { return int(orden_.lineas.Todas().size()); }
    bool RenglonImprimible(int renglon) const override;
    QVariant ValorEncabezado(int codigo) override;
    QDate FechaEncabezado(int codigo) override;
    QVariant ValorRenglon(int codigo, int renglon, const ui::EntradaFormato& entrada, const QString& plantilla) override;
    int FinRenglon(impresion::Impresora& impresora, int renglon) override;
    bool Fallo() const override { return renglones_.Fallo(); }

private:
    const OrdenEnergeticos& orden_;
    const ConfiguracionOE& config_;
    EncabezadoImpresoOE g_;
    solicitudes::RenglonesImpresos renglones_;
    ConexionRef contable_;
    mutable QString ultimaFecha_;
};

// Prints the stored order: asks for printer and layout (`eligeFormato`, true when both were
// chosen; gFormatoImpresion names the layout), reads the stored header and prints. True when it
// printed.
bool ImprimeOrdenEnergeticos(const ConexionRef& con, const ConexionRef& contable, const OrdenEnergeticos& orden, const ConfiguracionOE& config,
                             const std::function<bool()>& eligeFormato, impresion::Impresora& impresora);

namespace textos::oe {
inline const QString kTituloImpresion = QStringLiteral("Impresión de orden de energéticos");
}  // namespace textos::oe

}  // namespace provexa::compras
