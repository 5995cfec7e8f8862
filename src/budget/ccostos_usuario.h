#pragma once
// The cost centres the logged user may work with: the entries of the user's list, compared with
// their blanks trimmed; an entry "00" admits every cost centre, but only for the user whose id
// is 0.

#include <QString>
#include <QStringList>

namespace provexa {

class ContextoSesion;

enum class AccesoCCosto { Permitido, SinCentrosAutorizados, NoPermitido };

AccesoCCosto AccesoCCostoUsuario(const QString& ccosto, const QStringList& autorizados, long usuarioId);
// The same for the context's user and cost centres.
AccesoCCosto AccesoCCostoUsuario(const ContextoSesion& ctx, const QString& ccosto);

// What a report that checks cost centres says to a user who has none, titled "VALIDAR PRESUPUESTO".
inline const QString kSinCCostosAutorizados = QStringLiteral(
    "El Usuario no tiene registrado ningun Centro de Costo Autorizado\nFavor de comunicarse con su Adminsitrador del Sistema");

}  // namespace provexa
