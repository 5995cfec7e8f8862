#pragma once
// The catalogue of investment types and their funds (COM_VD_TipoInversionFondo): a type row
// (TII_Renglon 0) and its funds numbered from 1, every row carrying the type's description. A
// save replaces every row of the key in one transaction.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/sql/conexion.h"

namespace provexa::obras {

namespace textos_tipos_inversion {
inline const QString kTitulo = QStringLiteral("Mantenimiento de Tipos de Inversion y Fondos");
inline const QString kBanner = QStringLiteral("Tipos de Inversion y Fondos");
inline const QString kSinActualizar = QStringLiteral("no se Relaizo la Actualzacion");
inline QString SeguroEliminarFondo(const QString& descripcion)
{
    return QStringLiteral("Seguro de Eliminar FONDO [ ") + descripcion +
           QStringLiteral(" ] Puede haber registros con este FONDO");
}
}  // namespace textos_tipos_inversion

struct TipoInversion {
    QString descripcion;
    QStringList fondos;  // fund n at index n - 1
};

// The type of the key with its funds in order; nothing when the key has no type row (`ok`
// true) or after a failure (`ok` false).
std::optional<TipoInversion> LeeTipoInversion(sql::Conexion& con, int32_t clave, bool& ok);
// Replaces every row of the key by the type row and one row per fund, numbered from 1, in one
// transaction; false after a failure, with nothing changed.
bool GrabaTipoInversion(sql::Conexion& con, int32_t clave, const TipoInversion& tipo);

}  // namespace provexa::obras
