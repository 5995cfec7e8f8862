#pragma once
// The daily run on the session's connections, as the window (and the purchasing side's look at
// a claim) starts it: the company connection of the session, and the accounting link opened
// for the length of the run.

#include "accounting/corrida_polizas.h"

namespace provexa {

// The dialog of a run shown through the dialogs interface: each message as the run reaches it,
// the question with "Sí"/"No" ("No" the default button).
DialogoCorrida DialogoCorridaConMensajes();

// GenerarPoliza on the session: the checks (RevisaCorridaPolizas), then the run with the
// session's accounting connection opened and kept open until it ends (the additions' own
// look-ups read the accounting database between the day's writes and must not close it), and
// closed again afterwards.
ResultadoCorridaPolizas CorrePolizasDiariasDeSesion(const ClasePoliza& clase, const DatosCorridaPolizas& datos,
                                                    const DialogoCorrida& dialogo = DialogoCorridaConMensajes());

}  // namespace provexa
