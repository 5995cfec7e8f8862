#pragma once
// A company database with the asset procedures and the default classifications, set as the
// main connection of the session.

#include <gtest/gtest.h>

#include <QStringList>

#include "assets/procedimientos_activos.h"
#include "assets/siembra_assets.h"
#include "core/base_nucleo.h"
#include "platform/sql/procedimientos.h"

namespace provexa::pruebas {

class PruebaActivos : public PruebaNucleo {
protected:
    void SetUp() override
    {
        PruebaNucleo::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        RegistraProcedimientosActivos();
        ASSERT_TRUE(SiembraDatosActivos(*con));
    }
    // Ends the server process of a connection, as a network failure or a server restart would.
    static void TerminaServidorActivos(const sql::ConexionRef& c)
    {
        auto pid = c->Ejecuta(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_TRUE(pid);
        auto admin = ConexionAdministrativaPG();
        ASSERT_TRUE(admin);
        ASSERT_TRUE(admin->Ejecuta(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid->Campo(0)}));
    }
    // The rows of a query, each as its columns joined by "|".
    QStringList FilasActivos(const QString& consulta, const QVariantList& valores = {}, sql::ConexionRef c = {})
    {
        if (!c) c = con;
        QStringList filas;
        auto rs = c->Ejecuta(consulta, valores);
        EXPECT_TRUE(rs) << consulta.toStdString();
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList columnas;
            for (int i = 0; i < rs->Columnas().size(); ++i) {
                const QVariant v = rs->Campo(i);
                // Marks read as 1/0 on both engines.
                columnas << (v.typeId() == QMetaType::Bool ? QString::number(v.toInt()) : v.toString());
            }
            filas << columnas.join(QLatin1Char('|'));
        }
        return filas;
    }
};

}  // namespace provexa::pruebas
