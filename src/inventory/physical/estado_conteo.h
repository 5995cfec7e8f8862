#pragma once
// The life of the count capture window without widgets: what the record toolbar offers, which
// banner shows, whether the header and the lines may be changed and printing is offered, after
// each load of the document engine (its DatosNuevos codes), each toolbar event and each save.
// It is the stock document's window state (its banners, toolbar situations, load and save
// transitions); the count's header (date, warehouse, observations) opens and closes as the
// stock windows' type and date do (`fecha`), and its lines as their grid (`rejilla`).
//
// A window is browsing (Cancel hidden, the record buttons enabled) or editing (Cancel shown and
// Save enabled, the rest disabled); any change enters editing, a save or a line written at once
// goes back to browsing. A company without count documents starts in the first-document state,
// which only Close leaves until the first save.

#include <QString>

#include "inventory/documento_stock/estado_documento_stock.h"

namespace provexa::conteo {

class EstadoConteo : public stock::EstadoDocumentoStock {
public:
    EstadoConteo();

    bool primerDocumento = false;

    bool Edicion() const { return barra.viCANCELAR(); }
    // The lines may be edited: capture is on and the document is neither applied nor cancelled.
    bool RejillaEditable() const { return rejilla && !SoloLectura(); }
    bool SoloLectura() const { return mensajeBAJA || mensajeACTUALIZADA; }

    // Editing (flag false) or browsing (true).
    void EstadoBarra(bool flag);

    // The screen emptied: banners of applied and cancelled hidden, capture on, no printing.
    void LimpiaPantalla();

    // DatosNuevos 3: the company has no count document.
    void PrimerDocumento();
    // The document was saved: browsing, Localizar included.
    void Guardado();

    // What Cancel does.
    enum class Cancelacion {
        PrimerDocumento,  // a fresh first document again (as DatosNuevos 3)
        Nuevo,            // the new document dropped: the screen cleared, folio to be typed
        Limpia            // the screen cleared
    };
    Cancelacion Cancelar();

    // A header field was validated, or the grid was entered with the header complete: in the
    // first-document state that starts editing.
    void EncabezadoCompleto();
};

}  // namespace provexa::conteo
