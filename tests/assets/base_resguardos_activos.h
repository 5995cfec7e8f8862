/*
 * Fills the report database with a small chain of custody receipts, so printouts and history can
 * be checked against known rows. The report fixture's setup runs first and provides the connection
 * and the PDF destination. The catalogue rows come next, then the assets through ActivoResguardo,
 * and last the assignments, receipt lines and history that refer to those assets by key. An
 * asset's current receipt is held both in its own row and in the receipt lines, so a change to one
 * must be matched in the other.
 */
#pragma once
// Custody receipts for the printout and history tests: receipt 5 (assets 1 and 2, held by ANA
// and LUIS of OBRAS / ALUMBRADO, shared use) replaced receipt 4 (asset 3, held by EVA until
// 02/03/2026 10:00), which replaced receipt 2 (asset 3, held by LUIS until 01/02/2026 09:30).
// Asset 4 is a deleted asset that still carries receipt 5 and ANA's assignment.

#include <gtest/gtest.h>

#include <QVariant>

#include "base_reportes_activos.h"

namespace provexa::pruebas {

class PruebaResguardosActivos : public PruebaReporteActivos {
protected:
    void SetUp() override
    {
        PruebaReporteActivos::SetUp();
        // Stops here if the base setup failed or skipped, since the inserts below need its open
        // connection.
        if (HasFatalFailure() || IsSkipped()) return;
        // The department is the number 7 in GEN_DirecDepa but the padded text '000007' in
        // GEN_PersonalDpto, so code that joins them has to cope with both forms.
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion) VALUES (1, 'MOBILIARIO');"
            "INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 1, 'SILLAS');"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (3, 0, 'OBRAS');"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (3, 7, 'ALUMBRADO');"
            "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (40, 'ANA');"
            "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (41, 'LUIS');"
            "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (42, 'EVA');"
            "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (40, 3, '000007');"
            "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (41, 3, '000007');"
            "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (42, 3, '000007')"));
        ActivoResguardo(1, QStringLiteral("SILLA EJECUTIVA"), 5, QStringLiteral("1234.56"), QStringLiteral("compartido"));
        // An asset without an amount, next to one with 1234.56 on the same receipt, covers a
        // missing value in the printout.
        ActivoResguardo(2, QStringLiteral("MESA REDONDA"), 5, QVariant(), QStringLiteral("compartido"));
        // Receipt 0 means that asset 3 is on no receipt now. It appears only in the superseded
        // lines of receipts 4 and 2 and has no row in INV_Asigna.
        ActivoResguardo(3, QStringLiteral("ESCRITORIO METALICO"), 0, QStringLiteral("800"), QString());
        ActivoResguardo(4, QStringLiteral("ARCHIVERO BAJA"), 5, QStringLiteral("50"), QStringLiteral("compartido"), true);
        // A line with no INV_FechaCambio is current, and a dated one is superseded. The history of
        // receipt 5 runs by INV_Indice from the oldest: 2, then 4, then a closing 0 that matches
        // no receipt line. Asset 4 gets an assignment but no receipt line.
        Ejecuta(QStringLiteral(
            "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (1, 40);"
            "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (1, 41);"
            "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (2, 40);"
            "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (2, 41);"
            "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (4, 40);"
            "INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) VALUES (5, 1, 40);"
            "INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) VALUES (5, 1, 41);"
            "INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) VALUES (5, 2, 40);"
            "INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) VALUES (5, 2, 41);"
            "INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario, INV_FechaCambio) VALUES "
            "(4, 3, 42, '2026-03-02 10:00:00');"
            "INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario, INV_FechaCambio) VALUES "
            "(2, 3, 41, '2026-02-01 09:30:00');"
            "INSERT INTO INV_ResguardoHistorial (INV_Resguardo, INV_Anterior, INV_Indice) VALUES (5, 2, 1);"
            "INSERT INTO INV_ResguardoHistorial (INV_Resguardo, INV_Anterior, INV_Indice) VALUES (5, 4, 2);"
            "INSERT INTO INV_ResguardoHistorial (INV_Resguardo, INV_Anterior, INV_Indice) VALUES (5, 0, 3)"));
    }
    // Derives the inventory and serial from the key, so asset 2 gets INV-2 and S2; group,
    // subgroup, classification, brand and model are the same for all.
    void ActivoResguardo(int clave, const QString& descripcion, int resguardo, const QVariant& importe, const QString& uso,
                         bool eliminado = false)
    {
        // An empty variant has no type, so a missing amount is replaced by a null of type double
        // and is still bound as a number. Any other amount is passed on as given.
        ASSERT_TRUE(con->EjecutaCambio(
                        QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, LIN_Clave, "
                                       "SLI_Clave, CLS_Clave, ACT_Marca, ACT_Modelo, ACT_Serie, ACT_NResguardo, ACT_Importe, "
                                       "ACT_Uso, ACT_Eliminado) VALUES (?, ?, ?, 1, 1, 1, 'ACME', 'M-1', ?, ?, ?, ?, ?)"),
                        {clave, QStringLiteral("INV-%1").arg(clave), descripcion, QStringLiteral("S%1").arg(clave),
                         resguardo, importe.isNull() ? QVariant(QMetaType(QMetaType::Double)) : importe, uso,
                         eliminado ? 1 : 0}) == 1);
    }
};

}  // namespace provexa::pruebas
