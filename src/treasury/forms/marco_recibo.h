#pragma once
// What both official receipt windows show alike: the status labels of a loaded receipt, the
// capture-mode labels and the password box of the modes, the fields' fill-in test, and a mode
// event applied to the window.

#include <QString>

#include "treasury/recibos/modos_captura.h"
#include "treasury/recibos/recibo.h"

class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QWidget;

namespace provexa::controles {
class sButton;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::recibos {

struct MarcasRecibo {
    controles::sLabel* lblComprometido = nullptr;
    controles::sLabel* lblActualizado = nullptr;
    controles::sLabel* lblBaja = nullptr;
    controles::sLabel* lblAnterior = nullptr;
    controles::sLabel* lblSaldos = nullptr;
    controles::sLabel* lblSinPresupuesto = nullptr;  // only with the NO VALIDAR mode
    controles::sFrame* fraContrasena = nullptr;
    QLineEdit* txtContrasena = nullptr;
    controles::sButton* btnAceptarContra = nullptr;
};

// The status and mode labels (hidden) side by side in `fila`, and the password box (hidden).
MarcasRecibo ConstruyeMarcasRecibo(QWidget* padre, QBoxLayout* fila, bool conNoValidar);
// The status label of a loaded receipt; none for a new one.
void MuestraEstatusRecibo(const MarcasRecibo& m, const EstatusRecibo* estatus);
void MuestraModosRecibo(const MarcasRecibo& m, const EstadoModos& modos);
// A field is filled: a number above 0, or any text; otherwise it takes the focus back.
bool CampoConValorRecibo(controles::sText* campo);
// A mode event (F9, F8, F7, the password accepted) applied to the window: the modes' state,
// "Saldo Ejercido", the beneficiary, the labels, the message and the focus.
void AplicaModosRecibo(EstadoModos& modos, const EventoModos& evento, const MarcasRecibo& m, QCheckBox* chkEjercer,
                       controles::sText* beneficiario, controles::sText* referencia, const QString& titulo);

}  // namespace provexa::recibos
