#pragma once
// Checks a catalogue key typed by the user and gives its description.

#include <QString>
#include <QVariant>

#include "core/condiciones.h"
#include "core/sesion.h"

namespace provexa {

enum class ResultadoBusca { Encontrada, NoExiste, Falla };

class cBuscaCLAVE {
public:
    // True when `Tabla` has a row whose `CampoClave` equals the key (and that meets
    // `SqlRestrict` when it is not blank); `valorDescripcion` then receives its description
    // (empty for a Null one). No row: false and an empty description. A database failure goes
    // through the central error handler and gives false with the description unchanged.
    bool BuscaClave(const ConexionRef& con, const QString& Tabla, const QString& CampoClave,
                    const QString& CampoDescripcion, const CondicionSQL& SqlRestrict, const QVariant& ValorClave,
                    QString& valorDescripcion, bool Numerico);

    // The same, telling a missing key apart from a failure.
    ResultadoBusca Busca(const ConexionRef& con, const QString& Tabla, const QString& CampoClave,
                         const QString& CampoDescripcion, const CondicionSQL& SqlRestrict, const QVariant& ValorClave,
                         QString& valorDescripcion, bool Numerico);
};

}  // namespace provexa
