/*
 * Gets the names signed on a printed stock document. The first two come as a pair or not at all,
 * because any failed warehouse read returns nullopt, and the third is typed by the user.
 */
#include "inventory/firmantes_almacen.h"

#include <algorithm>

#include "accountinglink/contexto_sesion.h"
#include "budget/cabeza_reportes.h"
#include "core/consultas_empresa.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

std::optional<std::pair<QString, QString>> FirmantesAlmacen(const ConexionRef& con, int empresa)
{
    bool ok = true;
    if (NombreEmpresa(con, empresa, &ok).contains(QStringLiteral("Vardesca")))
        return std::pair{Parametros().EMP_NombreAlmacenista.left(30), Parametros().EMP_NombreControldeInventarios};
    if (!ok) return std::nullopt;
    // The look-up puts warehouse 1 in place of 0: it gets a copy, the session keeps its own.
    short almacen = short(gAlmacenUsuario);
    const QString almacenista =
        NombreResponsableAlmacen(con, empresa, almacen, responsable::kAlmacenista, &ok).left(30);
    if (!ok) return std::nullopt;
    // The first look-up may have changed this variable, so it is set again from the session before
    // the second one.
    almacen = short(gAlmacenUsuario);
    const QString control = NombreResponsableAlmacen(con, empresa, almacen, responsable::kControlInventarios, &ok);
    if (!ok) return std::nullopt;
    return std::pair{almacenista, control};
}

QString CampoDeNombre(const QString& nombre)
{
    // The width never goes below 2: a one-letter name gets 2, a name of 12 gets 12.
    return nombre.isEmpty() ? QString() : CampoTexto(std::max(2, int(nombre.size())));
}

QString PideNombreElaboro()
{
    return PideTexto(textos::kPideElaboro, textos::kTituloElaboro, QString()).value_or(QString()).toUpper();
}

}  // namespace provexa
