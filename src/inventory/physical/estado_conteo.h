#pragma once
// The life of the count capture window without widgets: what the record toolbar offers, which
// banner shows, whether the header and the lines may be changed and printing is offered, after
// each load of the document engine (its DatosNuevos codes), each toolbar event and each save.
//
// A window is browsing (Cancel hidden, the record buttons enabled) or editing (Cancel shown and
// Save enabled, the rest disabled); any change enters editing, a save or a line written at once
// goes back to browsing. A company without count documents starts in the first-document state,
// which only Close leaves until the first save.

#include <QString>

#include "ui/barra_registro.h"

namespace provexa::conteo {

class EstadoConteo {
public:
    EstadoConteo();

    ui::EstadoBarra barra;
    bool mensajeAlta = false;         // "**ALTA**  ": a new document
    bool mensajeBaja = false;         // "**Dado de Baja**  "
    bool mensajeActualizada = false;  // "**Actualizada**  "
    bool encabezadoHabilitado = true; // date, warehouse and observations
    bool imprimir = false;
    bool primerDocumento = false;

    bool Edicion() const { return barra.viCANCELAR(); }
    // The lines may be edited: capture is on and the document is neither applied nor cancelled.
    bool RejillaEditable() const { return captura_ && !mensajeBaja && !mensajeActualizada; }
    bool SoloLectura() const { return mensajeBaja || mensajeActualizada; }

    // Editing (flag false) or browsing (true).
    void EstadoBarra(bool flag);
    void HabilitaCaptura(bool flag);

    // The screen emptied: banners of applied and cancelled hidden, capture on, no printing.
    void LimpiaPantalla();

    // DatosNuevos 1: a document with this status was loaded.
    void Cargado(const QString& estatus);
    // DatosNuevos 0: the folio typed has no document; a new one starts with it.
    void Nuevo();
    // DatosNuevos 3: the company has no count document.
    void PrimerDocumento();
    // The document was saved.
    void Guardado();
    // Alta and Otro: a new document is being started (the screen is cleared by the caller).
    void Alta();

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

private:
    bool captura_ = true;
};

}  // namespace provexa::conteo
