#pragma once
// Custody receipts: direction 3 with its department 7, employees 40 (ANA) and 41 (LUIS) in it,
// and the receipt lines, holders and receipt numbers as rows to compare.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "base_movimientos_activos.h"

namespace provexa::pruebas {

inline const QString kAreaYPersonalResguardos = QStringLiteral(
    "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (3, 0, 'OBRAS');"
    "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (3, 7, 'ALUMBRADO');"
    "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (40, 'ANA');"
    "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (41, 'LUIS');"
    "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (40, 3, '000007');"
    "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (41, 3, '000007')");

class PruebaResguardos : public PruebaMovimientosActivos {
protected:
    void SetUp() override
    {
        PruebaMovimientosActivos::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        Ejecuta(kAreaYPersonalResguardos);
    }
    // The rows of a query joined by ",".
    QString FilasUnidasResguardo(const QString& consulta) { return FilasActivos(consulta).join(QLatin1Char(',')); }
    // Receipt lines (C current, X superseded), holders, and each asset's receipt number (0 none).
    QStringList LineasYTitulares()
    {
        return {FilasUnidasResguardo(QStringLiteral(
                    "SELECT INV_Resguardo, INV_Clave, INV_Usuario, CASE WHEN INV_FechaCambio IS NULL THEN 'C' ELSE 'X' "
                    "END FROM INV_Resguardo ORDER BY INV_Resguardo, INV_Clave, INV_Usuario, 4")),
                FilasUnidasResguardo(QStringLiteral("SELECT INV_Clave, INV_Usuario FROM INV_Asigna ORDER BY INV_Clave, "
                                                    "INV_Usuario")),
                FilasUnidasResguardo(QStringLiteral("SELECT ACT_Clave, ISNULL(ACT_NResguardo, 0) FROM INV_Activo ORDER "
                                                    "BY ACT_Clave"))};
    }
};

}  // namespace provexa::pruebas
