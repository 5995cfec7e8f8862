#pragma once
// When the request form's activation steps run: only when the form becomes active coming from
// another window. While one of the form's own handlers runs, any window that takes the
// activation is that handler's dialog, so the activation that follows it is not one. The same
// holds for a modal dialog that takes the activation outside those handlers: the fields' own
// messages (an invalid date or number, a key missing from its catalogue) and their searches.

namespace provexa::solicitudes {

class GuardiaActivacion {
public:
    // Around each of the form's own handlers (nested calls allowed).
    void EntraManejador() { ++enManejador_; }
    void SaleManejador() { --enManejador_; }
    bool EnManejador() const { return enManejador_ > 0; }

    // The form lost the activation; `aDialogoModal` when a modal dialog took it.
    void Desactivada(bool aDialogoModal = false)
    {
        if (enManejador_ > 0 || aDialogoModal) porDialogoPropio_ = true;
    }
    // The form became active: true when the activation steps must run.
    bool Activada()
    {
        if (enManejador_ > 0 || porDialogoPropio_) {
            porDialogoPropio_ = false;
            return false;
        }
        return true;
    }

private:
    int enManejador_ = 0;
    bool porDialogoPropio_ = false;
};

// Holds the guard's handler mark for one scope.
class EnManejadorPropio {
public:
    explicit EnManejadorPropio(GuardiaActivacion& g) : g_(g) { g_.EntraManejador(); }
    ~EnManejadorPropio() { g_.SaleManejador(); }
    EnManejadorPropio(const EnManejadorPropio&) = delete;
    EnManejadorPropio& operator=(const EnManejadorPropio&) = delete;

private:
    GuardiaActivacion& g_;
};

}  // namespace provexa::solicitudes
