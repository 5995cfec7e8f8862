#pragma once
// The document grid of the payout windows, without widgets: the kinds chosen in Tipo, the
// year of the prior-year kinds, the key typed in Folio checked against the other rows, the live
// payouts and the document itself (PoliticaGrid says where a payout's grid differs), the
// beneficiary and amount of each accepted document, the total, the keys (Enter, Esc, Delete
// with its question) and the rows filled from a stored payout without any check.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "catalogs/rejilla_datos.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "treasury/pagos/documentos_pago.h"

namespace provexa::pagos {

namespace columna_documentos {
constexpr int kTipo = 0;
constexpr int kAnio = 1;
constexpr int kFolio = 2;
constexpr int kNombre = 3;
constexpr int kImporte = 4;
constexpr int kReferencia = 5;  // hidden: the document folio
constexpr int kCta = 6;         // hidden, only where the grid keeps the supplier account
}  // namespace columna_documentos

// Data rows the grid never goes below (with its heading, 22 rows).
constexpr int kRenglonesRejillaDocumentos = 21;

// One document row as a payout stores it.
struct RenglonDocumento {
    int tipo = 0;
    int anio = 0;       // 0 for the current-year kinds
    QString clave;      // Folio as typed
    int32_t folioDoc = 0;
    QString nombre;
    Moneda importe;
    QString cuenta;     // the hidden Cta, where the grid has it
};

class RejillaDocumentos final : public catalogos::EventosRejilla {
public:
    // `titulo`: the window's caption (the messages' title); `cuentaProveedor`: the payout's
    // supplier account as its level boxes form it now. The documents are looked up on `con`, the
    // window's company connection.
    RejillaDocumentos(ConexionRef con, PoliticaGrid politica, QString titulo, std::function<QString()> cuentaProveedor);

    catalogos::RejillaDatos& Datos() { return datos_; }
    const PoliticaGrid& Politica() const { return politica_; }

    // Told the total ("###,###,##0.00") each time it is recomputed.
    std::function<void(const QString&)> alCambiarTotal;

    // The cells emptied, the minimum rows, the cursor on the first Tipo.
    void Limpia();
    // A stored payout's rows, one each from the first, with one empty row after them; no check runs.
    void Carga(const std::vector<RenglonDocumento>& renglones);
    // While off the grid takes no typing (a stored payout shown).
    void PonEditable(bool editable);
    bool Editable() const { return editable_; }

    // The exact sum of the rows' amounts; none past the money type (TextoTotal is then blank).
    std::optional<Moneda> Total() const;
    QString TextoTotal() const;
    // The rows whose amount is above 0, top to bottom: what a payout pays.
    std::vector<RenglonDocumento> Documentos() const;

    catalogos::Validacion ValidaCelda(int fila, int columna, const QString& texto) override;
    bool AntesBorrarRenglon() override;
    void KeyPress(int& caracter) override;
    bool TeclaEditor(int tecla) override;
    bool AntesEditar(int fila, int columna) override;

private:
    catalogos::Validacion ValidaFolio(int fila, const QString& texto);
    // The row's document cells emptied (it takes no part in the payout until a key is accepted).
    void QuitaDocumento(int fila);
    void CompletaRenglones();
    void AvisaTotal();
    int AnioDe(int fila) const;

    ConexionRef con_;
    catalogos::RejillaDatos datos_;
    PoliticaGrid politica_;
    QString titulo_;
    std::function<QString()> cuentaProveedor_;
    bool cargando_ = false;
    bool editable_ = true;
};

namespace textos_rejilla_documentos {
inline const QString kTituloError = QStringLiteral("ERROR");
inline const QString kTituloDuplicado = QStringLiteral("DUPLICADO");
inline const QString kFaltaTipo = QStringLiteral("Debe de especificar el tipo del Documento, Verifique...");
inline const QString kFaltaFolio = QStringLiteral("Debe de especificar el Folio del Documento, Verifique...");
}  // namespace textos_rejilla_documentos

}  // namespace provexa::pagos
