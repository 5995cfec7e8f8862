#pragma once
// The printout of a warehouse request through the request layouts (".SOL"): the header codes
// from what the form shows and from the stored request, the lines with a product code. Prices,
// amounts and the other purchasing codes have no data on a warehouse request and print blank.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "requests/apertura_solicitud.h"
#include "requests/renglones_impresos.h"
#include "requests/solicitud_almacen.h"
#include "ui/interpreta_formato.h"

namespace provexa::solicitudes::almacen {

// The stored header the printout reads again (codes 01, 16, 18 to 25, 69) and the name of the
// user who captured the request.
struct AlmacenImpreso {
    int32_t folio = 0;
    QDate fecha;
    int32_t direccion = 0, departamento = 0, subdireccion = 0;
    QString titularDire, titularDepa, titularSD, nombreSD, recibe;
    QString nombreUsuario;
};
// No stored request leaves every value 0 or empty. False after a database failure (reported).
bool LeeAlmacenImpreso(const ConexionRef& con, int32_t folio, AlmacenImpreso& a);

class DocumentoAlmacen : public ui::DocumentoFormato {
public:
    struct Datos {
        AlmacenImpreso guardado;
        QString nombreCCosto;  // 68
        QString nombreEmpresa;
        int empresa = 0;       // the company of the destination's alternate budget item
        ConexionRef contable;  // the printing's accounting connection
        bool enlaceContable = false;
    };
    DocumentoAlmacen(ConexionRef con, const SolicitudAlmacen& s, Datos datos);

    bool EsCampoRenglon(int codigo) const override;
    bool EsCodigoFecha(int codigo) const override { return codigo == 16 || codigo == 17; }
    bool SinColumna(int codigo) const override { return codigo >= 2 && codigo <= 15; }
    int Renglones() const override { return int(lineas_.size()); }
    QVariant ValorEncabezado(int codigo) override;
    QDate FechaEncabezado(int codigo) override;
    QVariant ValorRenglon(int codigo, int renglon, const ui::EntradaFormato& entrada, const QString& plantilla) override;
    int FinRenglon(impresion::Impresora& impresora, int renglon) override;
    bool Fallo() const override { return renglones_.Fallo(); }

private:
    ConexionRef con_;
    const SolicitudAlmacen& s_;
    Datos d_;
    RenglonesImpresos renglones_;
    std::vector<const LineaSolicitud*> lineas_;
};

// Prints the warehouse request the form shows: asks for printer and layout (`eligeFormato`,
// true when both were chosen; gFormatoImpresion names the layout), reads the stored header and
// prints. True when it printed.
bool ImprimeSolicitudAlmacen(const ConexionRef& contable, const ConexionRef& con, const SolicitudAlmacen& s, const ConfiguracionAlmacen& config,
                             const std::function<bool()>& eligeFormato, impresion::Impresora& impresora);

// After a printout: outside purchasing, a request shown as authorised (by the direction or the
// sub-direction) leaves the form, which starts a new one.
bool LimpiaTrasImprimir(const SolicitudAlmacen& s, const AperturaSolicitud& apertura);

}  // namespace provexa::solicitudes::almacen
