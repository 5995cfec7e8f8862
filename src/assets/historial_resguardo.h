#pragma once
// The custody history of one asset: its general data, the employees who hold it now under its
// receipt number, and those who held the earlier receipts its receipt replaced, with the date
// of each change; and its printout "HISTORIAL DE RESGUARDO DE ACTIVOS".

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::activos {

struct ResponsableHistorial {
    int32_t clave = 0;
    QString nombre;
    QDateTime fecha;       // earlier holders: the change date
    int32_t resguardo = 0; // earlier holders: the replaced receipt
};

struct HistorialActivo {
    bool encontrado = false;
    int32_t clave = 0;
    QString inventario, descripcion, marca, modelo, serie, tipo, uso;
    int grupo = 0, subgrupo = 0;
    bool conjunto = false;
    QVariant cantidad;
    int32_t resguardo = 0;
    std::vector<ResponsableHistorial> actuales, anteriores;
};

// The asset by key (`porInventario` false: the numeric value of the text) or by inventory
// number, with its holders. `encontrado` false when no asset matches; nothing when a read
// failed (shown under "ERROR").
std::optional<HistorialActivo> LeeHistorialActivo(sql::Conexion& con, const QString& dato, bool porInventario);

// The use word the history shows for a stored use: "Personal", "Compartido" or "Colectivo"
// when the trimmed value is that word; nothing otherwise (the label keeps what it showed).
std::optional<QString> UsoHistorialActivo(const QString& uso);

// What the window shows, as printed.
struct ImpresionHistorial {
    QString clave, inventario, descripcion, marca, serie, resguardo;
    std::vector<ResponsableHistorial> actuales, anteriores;
};
bool ImprimeHistorialActivo(const ImpresionHistorial& h);

}  // namespace provexa::activos
