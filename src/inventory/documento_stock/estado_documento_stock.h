#pragma once
// What a stock document's window shows and lets the user touch: the banners, which
// header fields, options and grid are enabled, printing, and the record toolbar in each
// situation (a document shown, modified, a new one cancelled, a company without documents).

#include <QString>

#include "ui/barra_registro.h"

namespace provexa::stock {

// The record toolbar's situations, alike in every stock document's window (requisitions and
// physical counts included).
enum class SituacionBarraStock {
    Navegando,       // every record button, Localizar too; Cancel hidden
    Mostrado,        // a document loaded or saved: the record buttons but Localizar
    Edicion,         // a change not saved: Cancel shown, the record buttons off
    NuevoCancelado,  // a new document given up: Alta and the four moves
    SinDocumentos,   // nothing to browse: only Close
};
void PonSituacionBarra(ui::EstadoBarra& barra, SituacionBarraStock situacion);

struct EstadoDocumentoStock {
    ui::EstadoBarra barra;
    bool mensajeALTA = false;
    bool mensajeACTUALIZADA = false;
    bool mensajeBAJA = false;
    bool imprimir = false;
    bool documentoModificado = false;
    // Enabled controls.
    bool tipo = true;           // movement type
    bool origen = true;         // origin or destination
    bool almacen = true;
    bool observaciones = true;
    bool fecha = true;
    bool opciones = true;       // Entradas / Salidas
    bool rejilla = true;

    // Movement type, date and the options.
    void HabilitaTipoYFecha(bool habilitar);
    // Every capture control (the folio field is never disabled).
    void HabilitaCaptura(bool habilitar);

    // A document loaded with status `estatus`: browsing it, its type and date closed, its banner
    // shown, Otro the default; an applied ("A") or cancelled ("B") one closed to capture.
    void Cargado(const QString& estatus);
    // A new document under the folio typed, or the first of a company: ALTA, capture open.
    void Nuevo();
    // Just saved: a new one loses its ALTA banner and closes its type and date; browsing it.
    void Guardado();

    // The toolbar situations.
    void DocumentoMostrado();  // loaded or just saved
    void Modificado();         // the first accepted change
    void NuevoCancelado();
    void SinDocumentos();      // the company has none: only Close
};

}  // namespace provexa::stock
