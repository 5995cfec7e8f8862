#pragma once
// What an opener hands to a working form when it opens it, and how the form is shown. Kept
// free of widgets so the rules that decide what a menu key opens can name them.

#include <QString>
#include <cstdint>
#include <optional>

namespace provexa {

// The few values a form takes from the one who opens it. Each form applies the ones it knows
// and ignores the others.
struct ContextoApertura {
    // The report kind of the reorder reports (0 requests generated, 1 products generated,
    // 2 products not generated); read by the form when it loads, so given before it is shown.
    std::optional<int> tipoReporte;
    // A requisition that may be captured but not processed; the form clears it when it loads,
    // so it is given right after the form is shown.
    bool usuarioComun = false;
    // The material request opened from the purchasing menu (purchasing mode); the request form
    // keeps it in its own opening context.
    bool desdeCompras = false;
    // The request the request form hands to the direct purchase order: an assigned request
    // (types 4 and 5) and its folio.
    bool gSMSAsignada = false;
    int32_t gSMSConsecutivoOC = 0;
    // The request the purchasing queue attends: the request-for-quotation window loads it when
    // it differs from the one it shows.
    int32_t solicitudCotizacion = 0;
    // The caption of the menu entry that opened it: a form not yet built shows it as its title.
    QString titulo;

    bool operator==(const ContextoApertura&) const = default;
};

// Where a form opens.
enum class Presentacion {
    Interna,  // a window inside the main window (the usual case)
    Propia,   // a window of its own, owned by the main window
    Modal,    // a window of its own that blocks the rest of the program while it is open
};

}  // namespace provexa
