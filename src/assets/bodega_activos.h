#pragma once
// Assets in storage: the list, the return of one to the warehouse (one transaction: storage row
// out, warehouse row in, active again, a movement from storage to the warehouse) and the report
// of the list.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::activos {

inline const QString kMotivoReactivado = QStringLiteral("REACTIVADO PARA REASIGNACION");
inline const QString kMotivoSalidaBodega = QStringLiteral("SALIDA DE BODEGA");
inline const QString kTituloReporteBodega = QStringLiteral("REPORTE  DE  ACTIVOS EN BODEGA ");

struct FilaBodega {
    int32_t clave = 0;
    QString inventario, descripcion;
    int grupo = 0, subgrupo = 0;
    QString tipo, marca, modelo, serie;
    QDateTime ingreso;
    QString motivo;
};

// The stored assets, by key; false when the read failed (errors on the connection).
bool ListaBodega(sql::Conexion& con, std::vector<FilaBodega>& filas);

enum class ResultadoRegreso { Regresado, Cancelado, YaNoEstaba, Fallido };

// Brings the asset back to the warehouse. An asset whose classification is neither usable nor
// restorable is returned only when the user says Yes to the question. Failures are shown.
ResultadoRegreso RegresaDeBodega(sql::Conexion& con, int32_t clave);

// The report of the rows through the session's printer; false when it could not be delivered.
bool ImprimeBodega(const std::vector<FilaBodega>& filas);

}  // namespace provexa::activos
