#pragma once
// An other entry or exit as its window works on it: what it adds to the stock document's life
// (inventory/documento_stock/control_documento_stock.h): its header (movement type, origin or
// destination, warehouse), its lines (LineasOES), the folio reserved for a new document, and the
// checks of its save and processing. The window shows what this holds when Mostrar is raised
// and moves the focus where Foco says.
//
// Entries and exits draw their folios from one sequence: a new document whose folio was taken
// meanwhile by any document of the company and format takes the highest plus one.

#include <optional>
#include <vector>

#include "inventory/documento_stock/control_lineas_movimiento.h"
#include "inventory/movements/lineas_oes.h"
#include "inventory/movements/valor_oes.h"

namespace provexa::oes {

// The header fields by their index in the window.
enum class CampoOES { Tipo = 0, Origen = 1, Almacen = 2, Observaciones = 3, Folio = 6, Fecha = 7 };

using FocoOES = stock::FocoStock;
using EncabezadoOES = stock::EncabezadoStock;
using EstadoOES = stock::EstadoDocumentoStock;

class DocumentoOES : public stock::ControlLineasMovimiento, private AnfitrionLineasOES {
    Q_OBJECT
public:
    // On the context's company connection, for its company and user.
    explicit DocumentoOES(const ContextoSesion& ctx, QObject* padre = nullptr);
    ~DocumentoOES() override;

    catalogos::RejillaDatos datos;
    ContextoLineas contexto;
    LineasOES lineas;
    EncabezadoOES encabezado;
    // The warehouse panel (nothing: hidden).
    std::optional<std::vector<QStringList>> almacenes;

    // The first activation: every catalogue the window needs has rows (else its message and
    // false: the window closes), the reservations of this workstation are released and the
    // company's latest document is loaded.
    bool Activa(const ContextoSesion& ctx) override;

    // A header field's value offered by the user: false refuses it (its message shown). For
    // the folio only its check; the load comes with Modificado.
    bool ValidaCampo(CampoOES campo, const QVariant& valor);
    // A header field's value accepted.
    void Modificado(CampoOES campo, const QVariant& valor);
    // The option Entradas (true) or Salidas chosen.
    void EligeTipo(bool entrada) override;

    // Alta: a new document of the kind chosen, under the next folio, reserved.
    void Alta() override;
    // Impimir: the document of the folio field loaded again as stored, then printed; false when
    // it is not stored or was not printed.
    bool Imprime(const ContextoSesion& ctx) override;

    // The document as the window holds it, read once from its fields and grid: what its save
    // writes, its audit text tells and its checks (PasosOES) judge.
    stock::ValorDocumentoStock ValorOES() const;
    QString DatosBITdeOES() const { return DatosBitacoraOES(ValorOES()); }
    // The highest folio of the company's documents (format 1); nothing after a failure.
    std::optional<int32_t> BuscaUltimo();
    // The reservation key of the kind chosen: 2 entries, 3 exits.
    long ClaveReserva() const;

private:
    stock::EncabezadoStock& Encabezado() override { return encabezado; }
    stock::LineasStock& Lineas() override { return lineas; }
    stock::ContextoLineasStock& ContextoDeLineas() override { return contexto; }
    std::optional<FocoOES> FaltaEnEncabezado() override;
    void AvisaFaltaTipo() override { ValidaCampo(CampoOES::Tipo, 0); }
    void LimpiaFormulario() override;
    void CargaDocumento() override;
    // The header the window holds put into the engine's fields (a movement type chosen).
    void PonEncabezadoOES();
    ValorEnMotor ValorDeVentana() const override;
    stock::PasosStock PasosDocumento() const override { return PasosOES(); }
    bool RevisaPantalla() override { return lineas.DatosCompletos(); }
    bool RevisaProceso() override;
    QString DatosBitacora() const override { return DatosBITdeOES(); }
    void Guardado(bool nuevo) override;
    void LiberaFolio() override { LiberaReserva(ClaveReserva()); }

    bool ReservaFolioActual();
    void LiberaReserva(long clave);

    void MuestraAlmacenes(const std::optional<std::vector<QStringList>>& filas) override;
};

}  // namespace provexa::oes
