#pragma once
// What the windows of a numbered list of documents share (factoring chains, cash-office
// dispatches): the folio, the date and any further dates, the document grid with its total, the
// cancelled mark and the buttons. A new folio takes the dates and the documents and Grabar
// saves them; a stored folio shows its list read-only, and Cancelar cancels it.

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "treasury/pagos/folio_pago.h"
#include "treasury/pagos/rejilla_documentos.h"

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::catalogos {
class VistaRejilla;
}

namespace provexa::pagos {

// A further date of the list: its field's name, caption and help.
struct FechaListaFolio {
    QString nombre;
    QString etiqueta;
    QString ayuda;
};

class VentanaListaFolio : public QWidget {
    Q_OBJECT
public:
    ~VentanaListaFolio() override;

    controles::sText* txtFolio = nullptr;
    controles::sText* txtFecha = nullptr;
    catalogos::VistaRejilla* fg = nullptr;
    controles::sLabel* lblTotal = nullptr;
    controles::sLabel* lblCancelado = nullptr;
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnGrabar = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnSalir = nullptr;

    RejillaDocumentos& Rejilla() { return *rejilla_; }

    void LimpiarCampos();
    void Nuevo();
    // Leaving txtFolio: the stored list shown, or a new one under that folio.
    void SaleFolio();
    void Grabar();
    void Cancelar();

protected:
    VentanaListaFolio(const QString& nombre, const ListaDocumentosPago& lista, PoliticaGrid politica,
                      const QString& ayudaFolio, const QString& ayudaFecha, const std::vector<FechaListaFolio>& fechas,
                      QWidget* padre);

    // Grabar's checks before the save: the refusal and the field to focus (0: the folio, 1: the
    // date, 2 on: the further dates), or nothing.
    struct RechazoVentanaLista {
        QString mensaje;
        int campo = 0;
    };
    virtual std::optional<RechazoVentanaLista> Valida(int32_t folio, const QDate& fecha,
                                                      const std::vector<QDate>& fechasExtra, bool cancelada) const = 0;

    QList<controles::sText*> fechasExtra_;

private:
    void HabilitarControles(bool habilitar);
    void ProponeFolio();
    void Muestra(int32_t folio, const ListaPagoGuardada& g);

    const ListaDocumentosPago& lista_;
    std::unique_ptr<RejillaDocumentos> rejilla_;
    // The stored list shown: its folio and version.
    struct ListaMostrada {
        int32_t folio = 0;
        int64_t version = 0;
    };
    std::optional<ListaMostrada> mostrada_;
};

}  // namespace provexa::pagos
