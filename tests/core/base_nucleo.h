#pragma once
// A company database with the installed schema, set as the main connection of the session.

#include "core/esquema.h"
#include "core/procedimientos_nucleo.h"
#include "core/sesion.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"

namespace provexa::pruebas {

class PruebaNucleo : public PruebaConMotor {
protected:
    void SetUp() override
    {
        const auto r = CopiaEsquemaInstalado();
        if (IsSkipped()) return;
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
        ASSERT_TRUE(con);
        RegistraProcedimientosNucleo();
        gConexion = con;
        gEmpClave = 1;
        gUsuarioID = 7;
        gNombreComputadora = QStringLiteral("ESTACION1");
        sql::Err().Clear();
    }
    void TearDown() override
    {
        gConexion.reset();
        // A look-up may have made the accounting connection; left alive it would be closed after
        // the SQL drivers are gone, at the program's exit.
        gConexionContable.reset();
        gRecordset.reset();
        gComando.reset();
        PruebaConMotor::TearDown();
    }
    // The native number of the connection's last error (-1 when there is none).
    long Nativo() const { return con->Errors().isEmpty() ? -1 : con->Errors().first().nativo; }
    // The single value of a query.
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        const auto rs = con->Ejecuta(sql, valores);
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
    }

    DialogosGuionados dialogos;
};

}  // namespace provexa::pruebas
