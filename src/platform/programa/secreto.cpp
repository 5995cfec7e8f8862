#include "platform/programa/secreto.h"

#include <sodium.h>
#include <sys/prctl.h>

namespace provexa {

bool ProtegeProcesoDeVolcados() { return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }

void BorraTexto(const QString& texto)
{
    QString& t = const_cast<QString&>(texto);
    // A literal has no buffer of its own: it lives in the program's read-only data.
    if (t.isEmpty() || !t.data_ptr().isMutable()) return;
    sodium_memzero(const_cast<QChar*>(t.constData()), size_t(t.size()) * sizeof(QChar));
}

QString CopiaPropia(const QString& texto)
{
    if (texto.isEmpty()) return texto;
    return QString(texto.constData(), texto.size());
}

}  // namespace provexa
