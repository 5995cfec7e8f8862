#pragma once
// The dialogs interface shown as Qt message and input boxes, with Spanish button captions.

#include "platform/dialogs/dialogos.h"

namespace provexa {

class DialogosQt final : public Dialogos {
public:
    Respuesta Muestra(const MensajeCaja& m) override;
    std::optional<QString> PideTexto(const QString& texto, const QString& titulo,
                                     const QString& inicial) override;
    std::optional<LoginTecleado> PideLogin(const QString& texto, const QString& titulo) override;
};

}  // namespace provexa
