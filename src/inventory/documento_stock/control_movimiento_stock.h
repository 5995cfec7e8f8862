#pragma once
// A stock document with a movement type (entry or exit, type, origin or destination, warehouse)
// and the shared stock grid (LineasStock): what other entries and exits and requisition returns
// add alike to the stock document's life (control_documento_stock.h). The grid's requests (a
// change, the product search, the focus, the help line) come here; the movement type's flags
// decide whether the cost is captured.

#include "inventory/documento_stock/control_documento_stock.h"
#include "inventory/documento_stock/lineas_stock.h"

namespace provexa::stock {

class ControlMovimientoStock : public ControlDocumentoStock, public virtual AnfitrionLineasStock {
    Q_OBJECT
public:
    ControlMovimientoStock(ConexionRef con, const TipoDocumentoStock& tipo, QObject* padre = nullptr);
    ~ControlMovimientoStock() override;

    EstadoDocumentoStock estado;
    // What the window offers the lines: the product search (numeric order, initial text).
    std::function<std::optional<QString>(bool, const QString&)> buscaProducto;
    QString ayuda;

    // The first activation: the catalogues the window needs have rows (else their message and
    // false: the window closes), then the latest document is loaded.
    virtual bool Activa() = 0;
    // The grid takes the focus: the first header field still missing (its message shown), or
    // nothing; the movement type's flags are read again and the cost column set.
    std::optional<FocoStock> EntraRejilla();
    // The option Entradas (true) or Salidas chosen.
    virtual void EligeTipo(bool entrada) = 0;

    // The date rule: the date the field keeps.
    QDate ReglaFecha(const QDate& fecha);
    // Leaving the date field: the date rule on the date shown.
    void SaleFecha();

    virtual void Alta() = 0;
    // Impimir.
    virtual bool Imprime() = 0;

    LineasStock& LineasDocumento() { return Lineas(); }

protected:
    virtual LineasStock& Lineas() = 0;
    virtual ContextoLineasStock& ContextoDeLineas() = 0;
    // The grid entered with the date and the movement type given: the header field of this kind
    // still missing (its message shown), or nothing.
    virtual std::optional<FocoStock> FaltaEnEncabezado() = 0;
    // The grid entered without a movement type: its message.
    virtual void AvisaFaltaTipo() = 0;

    EstadoDocumentoStock& Estado() override { return estado; }
    int CuentaRenglones() const override
    {
        return const_cast<ControlMovimientoStock*>(this)->Lineas().CuentaRenglones();
    }
    void RenglonesGuardados() override { Lineas().PonRenglones(Lineas().CuentaRenglones()); }
    // Browsing and cancelling start from a document of a movement type.
    bool HayDocumento() const override { return Encabezado().tipo != 0; }

    // The loaded document's movement type, destination and warehouse: keys and names.
    void CargaClavesEncabezado();
    // The movement type's flags into the lines' context: capture and update the cost (neither
    // for a type not found). False when the read failed (reported).
    bool LeeBanderas();

    // The lines' requests alike for every kind.
    void MarcaCambio() override { MarcaModificado(); }
    void Refresca() override { emit Mostrar(); }
    std::optional<QString> BuscaProducto(bool numerico, const QString& texto) override;
    void FocoABarra() override;
    void FocoATipo() override;
    void LineaAyuda(const QString& texto) override;
};

}  // namespace provexa::stock
