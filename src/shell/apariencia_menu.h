#pragma once
// The look of the menu bars: the single row of AU_OpcionesGenerales (font and the four
// colours), with the system's own look for what it leaves out.

#include <QString>
#include <cstdint>

namespace provexa {

struct AparienciaMenu {
    QString fuente = QStringLiteral("Arial");
    // 1: the bars use `fuente`; 0: the system's font.
    int estiloFuente = 0;
    // Colours of the platform's encoding (see ColorPlataforma of the forms side).
    int32_t fondo;
    int32_t letras;
    int32_t resalte;
    int32_t sombra;
    AparienciaMenu();
};

// The company's look settings on gConexionMenu; the defaults when there is no row or the
// statement failed (*ok false then).
AparienciaMenu LeeAparienciaMenu(bool* ok = nullptr);

}  // namespace provexa
