#pragma once
// Names that the accounting database gives accounts, cost centres and payees. Each runs on the
// accounting connection given, as it is, never opening or closing it. Every look-up answers "" when no row is found or
// the name is Null, and "" after a failure (reported through ManejaErrorBD, the connection left
// as it was).

#include <QString>

#include "core/sesion.h"

namespace provexa {

// CNOM of the account. With EMP_NivelImprimirNombreCta n above 0, a key of more than n levels
// gives the name of its level-n account.
QString BuscaNombreCuenta(const ConexionRef& contable, const QString& cuenta);
// CNOMLARGO of the account, or CNOM when the long name is blank; the key is never cut.
QString BuscaNombreLargoCuenta(const ConexionRef& contable, const QString& cuenta);
// CCTO_NOM of the cost centre.
QString BuscaNombreCCosto(const ConexionRef& contable, const QString& ccosto);
// DIR_NOM of the payee.
QString BuscaNombreDirectorio(const ConexionRef& contable, long clave);

}  // namespace provexa
