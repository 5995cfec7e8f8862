#pragma once
// The supervisor's consent: operations of any area that need it ask for the company's
// supervisor password here, and move the process date under the same password. The dialogs
// that ask belong to the shell, which installs them at start-up, so a form of any area can ask
// without linking the shell's windows.

#include <QDate>
#include <QString>
#include <functional>

namespace provexa {

// The supervisor password was just accepted: set by its dialog, read and cleared by
// PideClaveSupervisor, and by nothing else.
extern bool gClaveSupervisorOK;

// Shows the supervisor-password dialog modally. True when it accepted the password; otherwise
// (a wrong password, the dialog closed without accepting, no dialog installed) shows the
// refusal message and returns false. Each call asks again: gClaveSupervisorOK is cleared when
// the dialog opens and again before returning.
bool PideClaveSupervisor();

// Shows the process-date dialog modally; when it returns, gFechaProceso holds the date in
// force (unchanged when the user gave up or the password was refused), which it returns.
QDate PideCambioFechaProceso();

// The date rule of the documents that move the process date. A date before the process date
// `fechaProceso` (the work's) of a document not yet processed asks `pregunta` (Yes/No/Cancel);
// Yes moves the process date (supervisor password, PideCambioFechaProceso) and the date stays
// when the moved date no longer is after it; otherwise it becomes today. A date after today
// becomes today. Returns the date the document keeps.
QDate AplicaFechaMinimaProceso(const QDate& fecha, const QDate& fechaProceso, bool procesado, const QDate& hoy,
                               const QString& pregunta);
// The same from the session's process date (gFechaProceso) as it stands at the call: the
// question's Yes moves that date through the supervisor's dialog, so a document whose rule runs
// in the window's question reads the one in force, not one a context took before.
QDate AplicaFechaMinimaProceso(const QDate& fecha, bool procesado, const QDate& hoy, const QString& pregunta);

// The dialogs used from now on: `pideClave` shows the password dialog modally and sets
// gClaveSupervisorOK when the password is right; `cambiaFecha` shows the process-date dialog
// modally. Empty functions remove them.
void InstalaDialogosSupervisor(std::function<void()> pideClave, std::function<void()> cambiaFecha);

namespace textos {
inline const QString kClaveSupervisorIncorrecta = QStringLiteral("La clave especificada es incorrecta. Verifique");
}  // namespace textos

}  // namespace provexa
