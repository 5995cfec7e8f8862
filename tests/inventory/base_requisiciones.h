/*
 * Extends the kardex fixture with directions and departments, and writes requisitions directly
 * with SQL. A test calls Requisicion to store a header and its lines, runs the code it is testing
 * and can then count rows of GEN_FolioUtilizado with ReservasRequisicion. SetUp resets the global
 * parameters and the user's warehouse after the base has prepared the database, so values changed
 * by one test do not reach the next.
 */
#pragma once
// A company for the requisition tests: the stock engine's products, warehouses 1 ("ALMACEN
// GENERAL") and 2 ("NORTE"), entry types 1 and 2, exit type 1, destinations 1 and 2, direction
// 12 with departments 3 (function 5) and 4 (no function), and requisitions written as a save
// leaves them. No accounting link, no warehouse for the user.

#include "core/parametros.h"
#include "inventory/base_kardex.h"

namespace provexa::pruebas {

// The amount is stored as given and is not checked against quantity times cost, so a test can
// write lines where they disagree.
struct LineaRequisicionPrueba {
    const char* producto;
    const char* cantidad;
    const char* costo;
    const char* importe;
};

class PruebaRequisiciones : public PruebaKardex {
protected:
    void SetUp() override
    {
        PruebaKardex::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros() = CParametros{};
        gAlmacenUsuario = 0;
        // Rows with department 0 describe the direction itself and carry the account, 5101 for 12
        // and 2101 for 13, while the departments have account 0. Department 4 has a null function,
        // which is a different case from the 0 of the direction rows.
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD, DYD_TitularDD, DYD_CuentaMayor, "
            "DYD_Funcion) VALUES (12, 0, 'OBRAS', 'ING. RUIZ', 5101, 0);"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD, DYD_TitularDD, DYD_CuentaMayor, "
            "DYD_Funcion) VALUES (12, 3, 'ALUMBRADO', 'ING. PAZ', 0, 5);"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD, DYD_TitularDD, DYD_CuentaMayor, "
            "DYD_Funcion) VALUES (12, 4, 'BACHEO', 'ARQ. SOTO', 0, NULL);"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD, DYD_TitularDD, DYD_CuentaMayor, "
            "DYD_Funcion) VALUES (13, 0, 'SERVICIOS', 'LIC. MORA', 2101, 0)"));
    }
    // Only the warehouse is put back here; the parameters are renewed by the next SetUp.
    void TearDown() override
    {
        gAlmacenUsuario = 0;
        PruebaKardex::TearDown();
    }

    // A stored requisition (direction 12, department 3), with its lines.
    void Requisicion(int folio, int almacen, const QDate& fecha, const char* estatus = "",
                     const std::vector<LineaRequisicionPrueba>& lineas = {}, const char* tipo = "S", int tes = 1)
    {
        // Some columns derive from the folio: requisition 7 gets the remark RECIBE 7 and the
        // reference 907. The processing date is a fixed 1 January 1900, not null, and the account
        // is the one of direction 12.
        ASSERT_EQ(con->EjecutaCambio(
                      QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, "
                                     "TES_Tipo, TES_Clave, TOD_Clave, CRQ_Observaciones, CRQ_Estatus, ALM_Clave, "
                                     "DYD_ClaveDire, DYD_ClaveDepa, CRQ_CuentaMayor, CRQ_Referencia, CRQ_OrdenCompra, "
                                     "CRQ_FechaProcesada) VALUES (1, ?, 1, ?, ?, ?, 1, ?, ?, ?, 12, 3, 5101, ?, NULL, ?)"),
                      {fecha, folio, QString::fromLatin1(tipo), tes, QStringLiteral("RECIBE %1").arg(folio),
                       QString::fromLatin1(estatus), almacen, 900 + folio, QDateTime(QDate(1900, 1, 1), QTime(0, 0))}),
                  1);
        // Lines are numbered from 0 in the order given, and each takes the date and warehouse of
        // its header.
        int i = 0;
        for (const LineaRequisicionPrueba& l : lineas) {
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, "
                                                        "FOR_Clave, CRQ_Folio, PRD_Codigo, DRQ_Consecutivo, DRQ_Cantidad, "
                                                        "DRQ_Costo, DRQ_Importe, DRQ_Cuenta, DRQ_CCosto, ALM_Clave) "
                                                        "VALUES (1, ?, 1, ?, ?, ?, ?, ?, ?, 'SC', 'SC', ?)"),
                                         {fecha, folio, QString::fromLatin1(l.producto), i++,
                                          QString::fromLatin1(l.cantidad), QString::fromLatin1(l.costo),
                                          QString::fromLatin1(l.importe), almacen}),
                      1);
        }
    }

    // Counts the rows of every company and folio under key 4.
    int ReservasRequisicion()
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_FolioUtilizado WHERE FOU_ForClave = 4")).toInt();
    }
};

}  // namespace provexa::pruebas
