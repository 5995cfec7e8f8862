/*
 * Sends each text, unquoted, as a warning of one logging category.
 */
#include "platform/log.h"

#include <QLoggingCategory>

namespace provexa {

Q_LOGGING_CATEGORY(lcProvexa, "provexa")

void EscribeLog(const QString& texto) { qCWarning(lcProvexa).noquote() << texto; }

}  // namespace provexa
