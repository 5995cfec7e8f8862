#pragma once
// The body that must approve a directly assigned purchase, by its amount without taxes. The
// assignment dialog shows it and the request printout prints it.

#include <QString>

namespace provexa::solicitudes {

// "DIRECCION ADMINISTRATIVA." above 0.001 and below 50001, "COMITE DE COMPRAS." from 50001 on,
// the empty text for 0.001 or less.
QString AutorizacionSegunMonto(double monto);

namespace textos {
inline const QString kDireccionAdministrativa = QStringLiteral("DIRECCION ADMINISTRATIVA.");
inline const QString kComiteCompras = QStringLiteral("COMITE DE COMPRAS.");
}  // namespace textos

}  // namespace provexa::solicitudes
