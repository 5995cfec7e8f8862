/*
 * Carries the save and the line requests of a movement document on the shared grid. A save checks
 * the user's warehouse, then runs the kind's steps on a value read from the window, and
 * EscribeDocumento reads that value afresh to write it. The session context reaches those calls
 * through contextoHandler_, set only while a handler runs. Movement flags go into the lines'
 * context first, and the grid applies them when RejillaLista runs.
 */
#include "inventory/documento_stock/control_lineas_movimiento.h"

#include "core/consultas_empresa.h"
#include "inventory/movements/textos_oes.h"
#include "inventory/receipts/orden_entrada.h"

namespace provexa::stock {

using ui::BotonBarra;

ControlLineasMovimiento::ControlLineasMovimiento(ConexionRef con, int claveEmpresa, long usuario,
                                                 const TipoDocumentoStock& tipo, QObject* padre)
    : ControlMovimientoStock(std::move(con), claveEmpresa, usuario, tipo, padre)
{
}

ControlLineasMovimiento::~ControlLineasMovimiento() = default;

namespace {

// The handler's context held for the length of one call.
class HandlerLineasMovimiento {
public:
    // Binds to the control's own pointer, so the destructor clears it on every way out, an
    // exception included. It resets to null, not to an earlier context.
    HandlerLineasMovimiento(const ContextoSesion*& ranura, const ContextoSesion& ctx) : ranura_(ranura) { ranura_ = &ctx; }
    ~HandlerLineasMovimiento() { ranura_ = nullptr; }
    HandlerLineasMovimiento(const HandlerLineasMovimiento&) = delete;
    HandlerLineasMovimiento& operator=(const HandlerLineasMovimiento&) = delete;

private:
    const ContextoSesion*& ranura_;
};

}  // namespace

bool ControlLineasMovimiento::RevisaGuardado()
{
    // Stops at the first refusal: RevisaPantalla sees the screen only after every step accepted
    // the value.
    if (!ValidaAlmacenUsuario(AlmacenEncabezado())) return false;
    return AceptaValor(ValorDeVentana().documento, PasosDocumento()) && RevisaPantalla();
}

bool ControlLineasMovimiento::EscribeDocumento(bool nuevo)
{
    // One reading supplies both the value checked and the function that fills the engine, so the
    // two agree.
    const ValorEnMotor v = ValorDeVentana();
    return EscribeValor(v.documento, PasosDocumento(), v.pon, nuevo);
}

bool ControlLineasMovimiento::Guardar(const ContextoSesion& ctx)
{
    const HandlerLineasMovimiento h(contextoHandler_, ctx);
    return Guardar();
}

bool ControlLineasMovimiento::Procesar(const ContextoSesion& ctx)
{
    const HandlerLineasMovimiento h(contextoHandler_, ctx);
    return Procesar();
}

QDate ControlLineasMovimiento::ReglaFecha(const QDate& fecha)
{
    return entradas::ReglaFechaProceso(fecha, estado.mensajeACTUALIZADA, hoy, oes::textos::kFechaMinimaProceso);
}

void ControlLineasMovimiento::SaleFecha()
{
    EncabezadoStock& e = Encabezado();
    const QDate queda = ReglaFecha(e.fecha);
    // An unchanged date must not reach MarcaModificado, or merely leaving the field would mark the
    // document as changed.
    if (queda == e.fecha) return;
    e.fecha = queda;
    MarcaModificado();
}

void ControlLineasMovimiento::PonBanderas(const BanderasTipoMovimiento& banderas)
{
    ContextoLineasStock& c = ContextoDeLineas();
    c.capturaCosto = banderas.capturaCosto;
    c.actualizaCosto = banderas.actualizaCosto;
}

void ControlLineasMovimiento::RejillaLista()
{
    ayuda.clear();
    Lineas().AjustaColumnaCosto();
}

// ---------------------------------------------------------------------------------------------
// The lines' requests

std::optional<QString> ControlLineasMovimiento::BuscaProducto(bool numerico, const QString& texto)
{
    // Calling an empty std::function throws, so a window that set no search yields no product.
    return buscaProducto ? buscaProducto(numerico, texto) : std::nullopt;
}

void ControlLineasMovimiento::FocoABarra()
{
    estado.barra.EscribeBtnDEFAULT(int(BotonBarra::Guardar));
    emit Foco(FocoStock::Barra);
}

void ControlLineasMovimiento::FocoATipo()
{
    // The type control is disabled once a document is loaded or saved, and the focus then stays
    // put.
    if (estado.tipo) emit Foco(FocoStock::Tipo);
}

void ControlLineasMovimiento::LineaAyuda(const QString& texto)
{
    ayuda = texto;
    emit Mostrar();
}

}  // namespace provexa::stock
