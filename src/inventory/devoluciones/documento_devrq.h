#pragma once
// A requisition return as its window works on it: what it adds to the stock document's life
// (inventory/documento_stock/control_documento_stock.h): the header copied from a processed
// requisition, the lines (LineasDevRq) and the checks of its save and processing. The window
// shows what this holds when Mostrar is raised and moves the focus where Foco says.
//
// The returned requisition is found by company, format 1, folio and the warehouse of a user
// bound to one (else the lowest warehouse holding that folio); only a processed requisition
// ('A') can be returned, and no more of a product than it issued less what its other live
// returns took back: checked as the line is typed, and again inside the transaction of the save
// and of the processing, with the requisition held, so two returns saved or processed at once
// never bring back more than was issued. Returns write no audit entry.

#include <optional>

#include "core/condiciones.h"
#include "inventory/devoluciones/lineas_devrq.h"
#include "inventory/devoluciones/valor_devrq.h"
#include "inventory/documento_stock/control_lineas_movimiento.h"

namespace provexa::devrq {

// The header fields by their index in the window.
enum class CampoDevRq { Tipo = 0, Observaciones = 3, Folio = 6, Fecha = 7, Requisicion = 100 };

using FocoDevRq = stock::FocoStock;

struct EncabezadoDevRq : stock::EncabezadoStock {
    int folioRequisicion = 0;
    int direccion = 0, departamento = 0, cuentaMayor = 0;
    QString nombreDireccion, nombreDepartamento;
    QStringList cajasCCosto;  // one per cost-centre level
};

class DocumentoDevRq : public stock::ControlLineasMovimiento, private AnfitrionLineasDevRq {
    Q_OBJECT
public:
    // `diseno`: the grid's columns, from the accounting masks read when the window loads.
    // On the context's company connection, for its company and user.
    DocumentoDevRq(const ContextoSesion& ctx, DisenoDevRq diseno, QObject* padre = nullptr);
    ~DocumentoDevRq() override;

    const DisenoDevRq diseno;
    catalogos::RejillaDatos datos;
    ContextoDevRq contexto;
    LineasDevRq lineas;
    EncabezadoDevRq encabezado;

    // The grid's layout of the session: the masks when the company has the accounting link
    // (nothing when the link is on and a mask cannot be read: the message is shown).
    // `ctx`: the window's, its accounting connection open when the company has the link.
    static std::optional<DisenoDevRq> DisenoDeSesion(const ContextoSesion& ctx);

    // The first activation: the account mask readable when the company has the link, every
    // catalogue with rows (else its message and false: the window closes), then the latest
    // return of the user's warehouse (of the company without one).
    bool Activa(const ContextoSesion& ctx) override;
    bool UsaContable() const override { return diseno.enlace; }

    bool ValidaCampo(CampoDevRq campo, const QVariant& valor);
    void Modificado(CampoDevRq campo, const QVariant& valor);
    void EligeTipo(bool entrada) override;
    // The department look-up of the direction shown: its departments with six-digit keys.
    CondicionSQL RestriccionDepartamento() const;

    // The return as the window holds it, read once from its fields and grid: what its save
    // writes and its checks (PasosDevRq) judge.
    // Its accounts are formatted on `contable` (the handler's accounting connection).
    DevolucionRq ValorDevRq(const ConexionRef& contable) const;

    void Alta() override;
    // Prints the return as the window holds it.
    bool Imprime(const ContextoSesion& ctx) override;

private:
    stock::EncabezadoStock& Encabezado() override { return encabezado; }
    stock::LineasStock& Lineas() override { return lineas; }
    stock::ContextoLineasStock& ContextoDeLineas() override { return contexto; }
    std::optional<FocoDevRq> FaltaEnEncabezado() override;
    void AvisaFaltaTipo() override { ValidaCampo(CampoDevRq::Tipo, 0); }
    void LimpiaFormulario() override;
    void CargaDocumento() override;
    // The header the window holds put into the engine's fields (a movement type chosen).
    void PonEncabezadoDevRq();
    ValorEnMotor ValorDeVentana() const override;
    stock::PasosStock PasosDocumento() const override { return PasosDevRq(); }
    // The accounting connection of the handler running; none outside one.
    ConexionRef ContableHandler() const;
    bool RevisaProceso() override;
    bool RevisaLimites(sql::Conexion& c) override;
    bool AvisaLimite() override;
    void Guardado(bool nuevo) override;
    void SinDocumento() override { contexto.folioPropio = 0; }  // nothing stored under it yet

    void LimpiaRequisicion();
    bool AceptaRequisicion(int folio);
    void NombresArea();

    void MuestraCCosto(const QString& ccosto) override;

    // The limit a refused save or processing found exceeded.
    std::optional<Moneda> limiteExcedido_;
};

}  // namespace provexa::devrq
