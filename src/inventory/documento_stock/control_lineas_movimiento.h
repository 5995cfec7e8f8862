#pragma once
// A stock document with a movement type on the shared stock grid (LineasStock): what other
// entries and exits and requisition returns add alike to the movement document's life
// (control_movimiento_stock.h). It keeps the window's state, the grid's requests (a change, the
// product search, the focus, the help line) come here, and the movement type's flags go into
// the lines' context. Its save is the kind's value (valor_documento_stock.h): the kind reads it
// from its window and names its steps; the checks and the write are here and in the value's save.

#include "accountinglink/contexto_sesion.h"
#include "inventory/documento_stock/control_movimiento_stock.h"
#include "inventory/documento_stock/lineas_stock.h"

namespace provexa::stock {

class ControlLineasMovimiento : public ControlMovimientoStock, public virtual AnfitrionLineasStock {
    Q_OBJECT
public:
    ControlLineasMovimiento(ConexionRef con, int claveEmpresa, long usuario, const TipoDocumentoStock& tipo,
                            QObject* padre = nullptr);
    ~ControlLineasMovimiento() override;

    EstadoDocumentoStock estado;
    // What the window offers the lines: the product search (numeric order, initial text).
    std::function<std::optional<QString>(bool, const QString&)> buscaProducto;
    QString ayuda;

    // The first activation: the catalogues the window needs have rows (else their message and
    // false: the window closes), then the latest document is loaded.
    // `ctx`: the activation's (the accounting connection open when the kind needs it).
    virtual bool Activa(const ContextoSesion& ctx) = 0;
    // The activation reads the accounting database (its window opens it for the activation).
    virtual bool UsaContable() const { return false; }
    // The option Entradas (true) or Salidas chosen.
    virtual void EligeTipo(bool entrada) = 0;

    // The date rule: the date the field keeps.
    QDate ReglaFecha(const QDate& fecha);
    // Leaving the date field: the date rule on the date shown.
    void SaleFecha();

    virtual void Alta() = 0;
    // Impimir, with the handler's context.
    virtual bool Imprime(const ContextoSesion& ctx) = 0;

    // Guardar and Procesar as a window's handler runs them: the kind reads what it needs of the
    // handler's context (the accounting connection for a return's accounts) while they run, and
    // forgets it after them.
    using ControlDocumentoStock::Guardar;
    using ControlDocumentoStock::Procesar;
    bool Guardar(const ContextoSesion& ctx);
    bool Procesar(const ContextoSesion& ctx);

    LineasStock& LineasDocumento() { return Lineas(); }

protected:
    // --- What a kind writes of its rules: its value and its steps ---
    // The document as the window holds it, read once, and how it goes into the engine (the kind's
    // own columns included).
    struct ValorEnMotor {
        ValorDocumentoStock documento;
        std::function<void(cCuerpoDetalle&)> pon;
    };
    virtual ValorEnMotor ValorDeVentana() const = 0;
    // The steps its save goes through, in order (the window's and any other save alike).
    virtual PasosStock PasosDocumento() const = 0;
    // What only the screen can tell after the steps (a cell left blank); its message shown.
    virtual bool RevisaPantalla() { return true; }

    // The save of a kind with a value: the user's warehouse, the steps on the value read from the
    // window, then the value written through them.
    bool RevisaGuardado() override;
    bool EscribeDocumento(bool nuevo) override;

    // The context of the handler running (Guardar, Procesar); none outside one.
    const ContextoSesion* ContextoHandler() const { return contextoHandler_; }

    virtual LineasStock& Lineas() = 0;
    virtual ContextoLineasStock& ContextoDeLineas() = 0;

    EstadoDocumentoStock& Estado() override { return estado; }
    int CuentaRenglones() const override
    {
        return const_cast<ControlLineasMovimiento*>(this)->Lineas().CuentaRenglones();
    }
    void RenglonesGuardados() override { Lineas().PonRenglones(Lineas().CuentaRenglones()); }

    void PonBanderas(const BanderasTipoMovimiento& banderas) override;
    void RejillaLista() override;

    // The lines' requests alike for every kind.
    void MarcaCambio() override { MarcaModificado(); }
    void Refresca() override { emit Mostrar(); }
    std::optional<QString> BuscaProducto(bool numerico, const QString& texto) override;
    void FocoABarra() override;
    void FocoATipo() override;
    void LineaAyuda(const QString& texto) override;

private:
    const ContextoSesion* contextoHandler_ = nullptr;
};

}  // namespace provexa::stock
