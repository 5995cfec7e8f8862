/*
 * Fills a combo box with database names and supports typing or checking a name in it. A failed
 * query shows its error and leaves the combo untouched.
 */
#include "core/forms/listas_bd.h"

#include "core/servidor_bd.h"
#include "platform/dialogs/dialogos.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>

namespace provexa {

bool ListaBasesDatos(const ConexionRef& con, QComboBox* combo, bool incluirSistema, bool soloAccesibles)
{
    if (!combo) return false;
    bool ok = false;
    const QStringList nombres = NombresBasesDatos(con, incluirSistema, soloAccesibles, &ok);
    if (!ok) {
        const QString descripcion = con ? con->DescripcionError() : QStringLiteral("No hay conexión con el servidor.");
        Mensaje(descripcion, Icono::Critico);
        return false;
    }
    for (const QString& n : nombres) {
        combo->addItem(n);
        // Pending events run after each item, so the window keeps responding while the list fills.
        QCoreApplication::processEvents();
    }
    return true;
}

bool DescartaTeclaNombreBase(const QEvent* e)
{
    if (!e || e->type() != QEvent::KeyPress) return false;
    const QString t = static_cast<const QKeyEvent*>(e)->text();
    // "7" is printable but no letter, and "ñ" is a letter with code 241, so both give true;
    // Enter's text is not printable and gives false.
    return !t.isEmpty() && t[0].isPrint() && !(t[0] == QLatin1Char('_') || (t[0].isLetter() && t[0].unicode() < 128));
}

bool ExisteEnCombo(const QString& texto, const QComboBox* combo)
{
    if (!combo) return false;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == texto) return true;
    return false;
}

}  // namespace provexa
