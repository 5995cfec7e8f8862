#pragma once
// The printout of a purchase order through an ".ORD" layout: the order's field codes 01 to 90
// from what the order window shows, the lines with a code and a quantity other than 0. The
// totals print on the last page; earlier pages say "Continua...".

#include <QDate>
#include <QString>
#include <vector>

#include "core/valores.h"
#include "purchasing/orden_compra.h"
#include "purchasing/totales_orden.h"
#include "ui/descripcion_envuelta.h"
#include "ui/interpreta_formato.h"

namespace provexa::compras::orden {

// Everything an order printout shows besides its lines.
struct OrdenImpresa {
    LlaveCotizacion llave;          // 01, 02, 03
    int32_t folioOrden = 0;         // 14
    int32_t folioSolicitud = 0;     // 06
    QDate fechaElab, fechaSolicitud;  // 04, 07 (41: datos.fechaCompromiso)
    ProveedorOrden proveedor;       // 05, 42, 43, 44, 79
    QString usoEn, personaSol, direccion;  // 08, 09 and 62, 10
    Moneda subtotal, impuesto, total;      // 11, 12, 13; 36 in words
    DatosAdicionalesOrden datos;    // 15, 16, 26 to 35, 39 to 41, 72 to 76
    QString observacionesSolicitud; // 37, 63 to 71
    QString observacionesCotizacion;  // 38
    int32_t claveDestino = 0;       // 46 (when above 0)
    QString descripcionDestino;     // 47
    QString centroCosto, nombreCentroCosto;  // 48, 49
    QString formaPago;              // 78
    int tipoOrden = 0;              // 80, 81
    int32_t almacen = 0;            // 82 to 85
    int tipo1 = 0;                  // 86, 87
    int32_t claveMoneda = 1;        // 90, and the unit of 36
    QString nombreMoneda;           // 89
    QString nombreEmpresa;          // the long-description rule
    std::vector<RenglonOrden> renglones;
    // The order of a contract or assigned request: 01 its purchasing number, 45 outside the
    // block its budget account, 86 and 87 the assigned types, 25 the budget item as text, 41
    // in format 9 nothing.
    bool directa = false;
    int32_t consecutivoCompras = 0;
    QString cuentaPresupuestal;
    // The reprint of a stored order (either kind): 45 outside the block the request's main
    // account followed by "       RI", or by "-Asig. RI" for the assigned types 4 and 5; 86
    // ordinary and 87 urgent, each with its assigned type; 41 in format 9 the month's name.
    bool reimpresion = false;
    QString cuentaMayor;
};

class DocumentoOrden : public ui::DocumentoFormato {
public:
    explicit DocumentoOrden(OrdenImpresa orden) : o_(std::move(orden)) {}

    bool EsCampoRenglon(int codigo) const override;
    bool EsCampoEncabezado(int codigo) const override { return codigo < 17 || codigo > 25; }
    bool EsCodigoFecha(int codigo) const override { return codigo == 4 || codigo == 7 || codigo == 41; }
    bool SinColumna(int codigo) const override { return codigo >= 17 && codigo <= 25; }
    int CodigoLogotipo() const override { return 61; }
    QString NombreDocumento() const override { return QStringLiteral("Orden de compra %1").arg(o_.folioOrden); }
    int CodigoMaximoCampo() const override { return 90; }
    bool ConstantesEnDetalle() const override { return true; }
    QString TextoFecha(int codigo, const QDate& fecha, int tipoFecha) const override;
    QString PlantillaDeFecha(int codigo, int tipoFecha, const QString& actual) const override;
    // "Continua..." in a figure's place prints as a text as wide as the figure.
    QString PlantillaDeValor(int codigo, const QVariant& valor, const QString& plantilla) const override;

    int Renglones() const override { return int(o_.renglones.size()); }
    bool RenglonImprimible(int renglon) const override;
    QVariant ValorEncabezado(int codigo) override;
    QDate FechaEncabezado(int codigo) override;
    QVariant ValorRenglon(int codigo, int renglon, const ui::EntradaFormato& entrada, const QString& plantilla) override;
    int FinRenglon(impresion::Impresora& impresora, int renglon) override;

private:
    OrdenImpresa o_;
    ui::DescripcionEnvuelta envoltura_;
};

// The values of an order printout read from the database: the payment terms (of the quotation
// for a new order, else of the order `o.folioOrden`; kept when there are none), the currency,
// the quotation's observations and the request's destination. False after a failure (errors on
// the connection).
bool LeeDatosOrdenImpresa(sql::Conexion& con, bool nueva, OrdenImpresa& o);

// The same values for a direct order (`o.directa`): the currency and the payment terms of the
// request's assignment (`formaPago` kept for a new order, which was given the text it stores),
// the observations of a quotation and the destination of the request that carry its purchasing
// number. A destination missing from the catalogue prints its key and "Clave de destino no
// registrada".
bool LeeDatosOrdenDirectaImpresa(sql::Conexion& con, bool nueva, OrdenImpresa& o);

// The printout of the order the window shows, with the folio and data accepted.
OrdenImpresa OrdenImpresaDeCotizacion(const OrdenCompraCargada& c, const TotalesOrden& t, int tipoOrden, int32_t almacen,
                                      int32_t folio, const DatosAdicionalesOrden& datos, const QString& nombreEmpresa);

namespace textos {
inline const QString kContinua = QStringLiteral("Continua...");
inline const QString kLeyendaDolares = QStringLiteral("EL MONTO ES EN DOLARES");
inline const QString kDestinoNoRegistrado = QStringLiteral("Clave de destino no registrada");
inline const QString kCuentaAsignada = QStringLiteral("  - Asig.");
inline const QString kCuentaReimpresion = QStringLiteral("       RI");
inline const QString kCuentaAsignadaReimpresion = QStringLiteral("-Asig. RI");
inline const QString kTituloImpresionOrden = QStringLiteral("Impresión de ordenes de compra");
}  // namespace textos

}  // namespace provexa::compras::orden
