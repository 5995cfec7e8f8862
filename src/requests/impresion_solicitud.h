#pragma once
// The printout of a material and service request through a ".SOL" layout: the request's field
// codes 01 to 69 from what the form shows, the stored header, the creator's name and the
// assignment; the lines are the rows with a product code.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "requests/renglones_impresos.h"
#include "ui/interpreta_formato.h"

namespace provexa::solicitudes {

class ControladorSolicitud;
struct LineaSolicitud;

// The assignment data a printout shows (codes 47, 49 and 61 to 64); all empty without one.
struct AsignacionImpresa {
    bool hay = false;
    QString motivo;       // 47
    QString proveedor;    // 49
    QString telefono;     // 61
    QString montoTexto;   // 62: "12,500.00/M.N. (antes de impuestos)."
    QString formaPago;    // 63
    QString autorizacion; // 64
};

// Who approves an assignment by its amount: "DIRECCION ADMINISTRATIVA." above 0.001 and below
// 50001, "COMITE DE COMPRAS." from 50001, nothing otherwise.
QString AutorizacionSegunMonto(double monto);

// The payment-terms text of a request's assignment: R1, and ", " R2 when R2 is not empty, of
// COM_ObtenerTextoFormaPago (empty while that procedure is not installed). False after a
// database failure (reported).
bool TextoFormaPagoSolicitud(const ConexionRef& con, int32_t folio, QString& texto);

// Reads the assignment of the request. False after a database failure (reported).
bool LeeAsignacionImpresa(const ConexionRef& con, int32_t folio, AsignacionImpresa& a);

// The stored header a printout reads again, and the name of the request's creator.
struct EncabezadoImpreso {
    int32_t folio = 0;
    QDate fecha, hora;  // SMSC_FechaSolMA, SMSC_HoraSolMA
    int32_t direccion = 0, departamento = 0, folioORC = 0;
    int subdireccion = 0;
    QString titularDire, titularDepa, titularSD, nombreSD, recibio;
    QString nombreUsuario;
};
// No stored request leaves every value 0 or empty. False after a database failure (reported).
bool LeeEncabezadoImpreso(const ConexionRef& con, int32_t folio, EncabezadoImpreso& e);

// The request as a layout document. Built from the form's rules state when the printout
// starts; the values the codes print are taken from it then.
class DocumentoSolicitud : public ui::DocumentoFormato {
public:
    struct Datos {
        EncabezadoImpreso guardado;
        AsignacionImpresa asignacion;
        QString textoTipo;        // 27
        QString nombreAlmacen;    // 09, lblUsoEn
        QString nombreCCosto;     // 68
        QString nombreEmpresa;
        ConexionRef contable;  // the printing's accounting connection
        bool enlaceContable = false;
        int nivelesCuenta = 0;    // account levels the grid shows
    };
    DocumentoSolicitud(const ControladorSolicitud& ctl, Datos datos);

    bool EsCampoRenglon(int codigo) const override;
    bool EsCodigoFecha(int codigo) const override { return codigo == 16 || codigo == 17; }
    bool SinColumna(int codigo) const override { return codigo >= 2 && codigo <= 15; }
    QString NombreDocumento() const override;
    int Renglones() const override { return int(lineas_.size()); }
    QVariant ValorEncabezado(int codigo) override;
    QDate FechaEncabezado(int codigo) override;
    QVariant ValorRenglon(int codigo, int renglon, const ui::EntradaFormato& entrada, const QString& plantilla) override;
    int FinRenglon(impresion::Impresora& impresora, int renglon) override;
    bool Fallo() const override { return renglones_.Fallo(); }

private:
    const ControladorSolicitud& ctl_;
    Datos d_;
    RenglonesImpresos renglones_;
    std::vector<const LineaSolicitud*> lineas_;
};

// Prints the request the form shows: gathers its assignment, asks for printer and layout
// (`eligeFormato`, true when both were chosen; gFormatoImpresion names the layout), reads the
// stored header and prints. `textoTipo` is the type and purpose text as the form's options
// caption them, `nombreAlmacen` the delivery warehouse's name shown. The accounting names and
// accounts are read on `contable`. True when it printed.
bool ImprimeSolicitud(const ConexionRef& contable, const ControladorSolicitud& ctl, const QString& textoTipo, const QString& nombreAlmacen,
                      const std::function<bool()>& eligeFormato, impresion::Impresora& impresora);

namespace textos {
inline const QString kTituloImpresionSolicitud = QStringLiteral("Impresión de solicitud de materiales");
}  // namespace textos

}  // namespace provexa::solicitudes
