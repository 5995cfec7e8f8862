#pragma once
// Other entries and exits posted through the stock engine over 2026, for the kardex
// regeneration: A1 and B2 move before and after 01/06/2026, C3 only before; one document was
// cancelled before it was posted, and another company has a captured document.

#include "base_diferencias.h"
#include "core/codigo_segmentado.h"
#include "inventory/kardex/generacion_kardex.h"

namespace provexa::pruebas {

class PruebaGeneracionKardex : public PruebaDiferencias {
protected:
    void SetUp() override
    {
        PruebaDiferencias::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gFechaProceso = QDate();
        segmentos_ = gSegmentosProducto;
        int n = 0;
        DivideSegmentos(QStringLiteral("XX"), gSegmentosProducto, n);
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'Municipio de Prueba')"));
        Documento(1, QDate(2026, 1, 10), "E", 1, 1, {{"A1", "10", "5", "50"}, {"C3", "4", "2", "8"}});
        Documento(2, QDate(2026, 3, 5), "S", 1, 1, {{"A1", "3", "5", "15"}});
        Documento(3, QDate(2026, 6, 10), "E", 1, 2, {{"A1", "5", "6", "30"}, {"B2", "7", "3", "21"}});
        Documento(4, QDate(2026, 7, 1), "E", 2, 1, {{"B2", "2", "4", "8"}});
        Documento(5, QDate(2026, 8, 15), "S", 1, 1, {{"A1", "2", "5", "10"}, {"B2", "1", "3", "3"}});
        int minuto = 0;
        for (const auto& [folio, tipo] : std::vector<std::pair<int, const char*>>{{1, "E"}, {2, "S"}, {3, "E"}, {4, "E"}, {5, "S"}})
            ASSERT_EQ(Procesa(folio, tipo, QDateTime(QDate(2026, 9, 1), QTime(8, ++minuto))), ResultadoStock::Procesado);
        Documento(6, QDate(2026, 9, 20), "E", 1, 1, {{"A1", "100", "5", "500"}});
        Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Estatus = 'B' WHERE CES_Folio = 6"));
        Documento(7, QDate(2025, 12, 1), "E", 1, 1, {{"A1", "1", "1", "1"}}, 2);
        posteado_ = Foto();
        kardexB2_ = Kardex(QStringLiteral("B2"));
    }
    void TearDown() override
    {
        gFechaProceso = QDate();
        gSegmentosProducto = segmentos_;
        PruebaDiferencias::TearDown();
    }

    // The session as a window's handler hands it to a run.
    ContextoSesion Sesion() { return ContextoSesion(con, {}, int(gEmpClave), gUsuarioID, gFechaProceso); }

    // The kardex rows of A1 and B2 from 01/06/2026 spoiled, as a run must not leave them.
    void EstropeaKardex()
    {
        ASSERT_GT(con->EjecutaCambio(QStringLiteral("UPDATE INV_Kardex SET KAR_Existencia = 999 WHERE EMP_Clave = 1 "
                                                    "AND KAR_Fecha >= ?"),
                                     {QDate(2026, 6, 1)}),
                  0);
    }
    // The audit entries of the regeneration, in order.
    QStringList BitacoraGeneracion()
    {
        return Filas(QStringLiteral("SELECT BIT_Accion, BIT_Descripcion FROM GEN_Bitacora WHERE BIT_Modulo = 7 "
                                    "ORDER BY BIT_ID"));
    }

    QStringList posteado_;
    QStringList kardexB2_;
    SegmentosMascara segmentos_;
};

}  // namespace provexa::pruebas
