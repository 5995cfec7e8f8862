#pragma once
// Filling the request form from the request the document engine has just loaded: who may see
// it, its header, and its lines from the detail or, for a company that works with goals, from
// the goal rows.

#include <QString>
#include <optional>
#include <vector>

#include "core/cuerpo_detalle.h"
#include "requests/apertura_solicitud.h"
#include "requests/encabezado_solicitud.h"
#include "requests/lineas_solicitud.h"

namespace provexa::solicitudes {

// What the load reads besides the document. The database answers by default; each read gives
// false when it failed (the errors are left on the connection). Product and warehouse look-ups
// go straight to their tables here, until the product and warehouse services take them over.
class FuentesCargaSMS {
public:
    // The reads of company `empresa` on `con`.
    FuentesCargaSMS(ConexionRef con, int empresa) : con_(std::move(con)), empresa_(empresa) {}
    virtual ~FuentesCargaSMS() = default;

    struct Producto {
        bool esProducto = false;
    };
    struct Nombres {
        QString nombre, titular;
    };
    struct Meta {
        QString codigo, descripcion, cuenta, ccostos, unidad;
        Moneda cantidad;
        int meta = 0, actividad = 0;
    };

    virtual bool TasaImpuesto(const QString& codigo, double& tasa);
    virtual bool BuscaProducto(const QString& codigo, std::optional<Producto>& producto);
    // The destination's alternate budget item, trimmed (empty when it has none).
    virtual bool PartidaAlterna(int32_t destino, QString& partida);
    virtual bool Direccion(int32_t direccion, int32_t departamento, Nombres& nombres);
    virtual bool Destino(int32_t destino, QString& descripcion);
    virtual bool Metas(int32_t folio, std::vector<Meta>& metas);

    const ConexionRef& Conexion() const { return con_; }

private:
    ConexionRef con_;
    int empresa_ = 0;
};

struct ConfiguracionCarga {
    bool enlaceContable = false;
    bool usaMetas = false;
    int nivelesCuenta = 1;
    int nivelesCCosto = 1;
    // The look-up form takes the goal rows only for a request to quote ("Cotizar") outside the
    // purchasing mode; otherwise its lines come from the detail.
    bool metasSoloCotizar = false;
};

enum class ResultadoCarga { Cargada, NoCorresponde, Fallo };

// The load: the owner check (the user `usuario`, or a grant of the opening context), then the
// header and the lines. Each read that fails goes to ManejaErrorBD and is tried again while the
// user asks, at most kMaxReintentos times; then the load gives Fallo.
ResultadoCarga CargaSolicitud(cCuerpoDetalle& documento, const AperturaSolicitud& apertura, int32_t usuario,
                              const ConfiguracionCarga& config, FuentesCargaSMS& fuentes,
                              EncabezadoSolicitud& encabezado, ModeloLineasSMS& lineas);

// "name - head" as the labels show them.
QString EtiquetaNombreTitular(const QString& nombre, const QString& titular);

namespace textos {
inline const QString kSinSubdireccion = QStringLiteral("SIN NOMBRE - SIN TITULAR");
}  // namespace textos

}  // namespace provexa::solicitudes
