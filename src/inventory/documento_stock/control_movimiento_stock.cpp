#include "inventory/documento_stock/control_movimiento_stock.h"

#include "core/basedatos.h"
#include "inventory/movements/textos_oes.h"
#include "inventory/receipts/orden_entrada.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::stock {

using ui::BotonBarra;
namespace txo = oes::textos;

ControlMovimientoStock::ControlMovimientoStock(ConexionRef con, const TipoDocumentoStock& tipo, QObject* padre)
    : ControlDocumentoStock(std::move(con), tipo, padre)
{
}

ControlMovimientoStock::~ControlMovimientoStock() = default;

QDate ControlMovimientoStock::ReglaFecha(const QDate& fecha)
{
    return entradas::ReglaFechaProceso(fecha, estado.mensajeACTUALIZADA, hoy, txo::kFechaMinimaProceso);
}

void ControlMovimientoStock::SaleFecha()
{
    EncabezadoStock& e = Encabezado();
    const QDate queda = ReglaFecha(e.fecha);
    if (queda == e.fecha) return;
    e.fecha = queda;
    MarcaModificado();
}

// ---------------------------------------------------------------------------------------------
// The lines' requests

std::optional<QString> ControlMovimientoStock::BuscaProducto(bool numerico, const QString& texto)
{
    return buscaProducto ? buscaProducto(numerico, texto) : std::nullopt;
}

void ControlMovimientoStock::FocoABarra()
{
    estado.barra.EscribeBtnDEFAULT(int(BotonBarra::Guardar));
    emit Foco(FocoStock::Barra);
}

void ControlMovimientoStock::FocoATipo()
{
    if (estado.tipo) emit Foco(FocoStock::Tipo);
}

void ControlMovimientoStock::LineaAyuda(const QString& texto)
{
    ayuda = texto;
    emit Mostrar();
}

std::optional<FocoStock> ControlMovimientoStock::EntraRejilla()
{
    std::optional<FocoStock> falta;
    EncabezadoStock& e = Encabezado();
    if (!e.fecha.isValid()) {
        Mensaje(txo::kFechaRequerida, Icono::Critico, txo::kTituloERROR);
        falta = FocoStock::Fecha;
    } else if (e.tipo == 0) {
        AvisaFaltaTipo();
        falta = FocoStock::Tipo;
    } else {
        LeeBanderas();
        falta = FaltaEnEncabezado();
    }
    ayuda.clear();
    Lineas().AjustaColumnaCosto();
    emit Mostrar();
    return falta;
}

void ControlMovimientoStock::CargaClavesEncabezado()
{
    EncabezadoStock& e = Encabezado();
    const auto clave = [this](const char* columna, int& valor, QString& nombre) {
        cCampo* c = Documento.Campo(QString::fromLatin1(columna));
        valor = NuloALargo(c->ValorActual);
        nombre = c->Descripcion.trimmed();
    };
    clave("TES_Clave", e.tipo, e.nombreTipo);
    clave("TOD_Clave", e.origen, e.nombreOrigen);
    clave("ALM_Clave", e.almacen, e.nombreAlmacen);
}

bool ControlMovimientoStock::LeeBanderas()
{
    const EncabezadoStock& e = Encabezado();
    const RecordsetRef rs = LeeConReintento(
        con_,
        QStringLiteral("SELECT TES_CapturaCosto, TES_ActualizaCosto FROM INV_TipoEntradaSalida WHERE TES_Tipo = ? "
                       "AND TES_Clave = ?"),
        {e.tipoES, e.tipo});
    if (!rs) return false;
    ContextoLineasStock& c = ContextoDeLineas();
    c.capturaCosto = !rs->EOF_() && NuloALargo(rs->Campo(0)) != 0;
    c.actualizaCosto = !rs->EOF_() && NuloALargo(rs->Campo(1)) != 0;
    return true;
}

}  // namespace provexa::stock
