#pragma once
// Checks a request shares with its save and with the warehouse request form, so each rule is
// written once.

#include <QString>
#include <QStringList>

namespace provexa::solicitudes {

// Whether the logged user may charge a cost centre: the user's list (loaded at login) must name
// it, or hold the entry "00", which admits every cost centre for whoever holds it.
enum class PermisoCCosto { Permitido, SinCentrosAutorizados, NoPermitido };

PermisoCCosto CentroCostoPermitido(const QString& centroCosto, const QStringList& autorizados);
// The same against the logged user's list.
PermisoCCosto CentroCostoPermitido(const QString& centroCosto);

// The message shown for a refusal; empty for `Permitido`.
QString MensajePermisoCCosto(PermisoCCosto permiso);

}  // namespace provexa::solicitudes
