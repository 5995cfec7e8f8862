#pragma once
// A company database with its company row (key 1, link off) over the accounting fixture of the
// budget tests, with the administration procedures registered.

#include "../budget/base_contable.h"
#include "admin/datos_empresa.h"
#include "admin/procedimientos_admin.h"

namespace provexa::pruebas {

class PruebaEmpresa : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosAdministracion();
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre, EMP_EnlaceContable, EMP_DBaseContable) "
                               "VALUES (1, 'MUNICIPIO DE PRUEBA', 0, '')"));
        Parametros() = CParametros{};
        ASSERT_TRUE(Parametros().LeerParametros(gConexion, gEmpClave));
    }

    // The company as the editor loads it.
    admin::DatosEmpresa Carga()
    {
        admin::DatosEmpresa d;
        EXPECT_EQ(admin::LeeDatosEmpresa(con, gEmpClave, d), admin::ResultadoCarga::Cargada);
        return d;
    }

    // A value of each class that differs per position; every third text is empty, every
    // number short enough for the narrowest column.
    static QVariant ValorDePrueba(int i, admin::ClaseColumna clase)
    {
        switch (clase) {
        case admin::ClaseColumna::Texto:
            return admin::ValorDeClase(i % 3 == 0 ? QString() : QStringLiteral("t%1").arg(i), clase);
        case admin::ClaseColumna::Numero: return admin::ValorDeClase(i % 4 + 1, clase);
        case admin::ClaseColumna::Logico: return i % 2 == 1;
        case admin::ClaseColumna::Dinero: return admin::ValorDeClase(QStringLiteral("12,345.67"), clase);
        }
        return {};
    }

    // The company with a value of its class in every column, parameter and label (the name
    // kept, the mixed validation mode).
    admin::DatosEmpresa DatosDePrueba()
    {
        admin::DatosEmpresa d = Carga();
        for (int i = 1; i < admin::kTotalParametros; ++i)
            d.parametros[size_t(i)] = ValorDePrueba(i, admin::kColumnasParametros[size_t(i)].clase);
        for (size_t i = 0; i < admin::kColumnasEmpresa.size(); ++i) {
            const auto& c = admin::kColumnasEmpresa[i];
            if (QLatin1String(c.nombre) != QLatin1String("EMP_Nombre")) d.empresa[i] = ValorDePrueba(int(i), c.clase);
        }
        d.Empresa("EMP_PttosValidarMixto") = true;
        for (size_t i = 0; i < d.etiquetas.size(); ++i) d.etiquetas[i] = i % 2 ? QStringLiteral("Etiqueta %1").arg(i) : QString();
        return d;
    }

    // Every row of the company tables, to tell whether a save changed anything.
    QString Foto()
    {
        QString r;
        for (const char* t : {"GEN_Empresa", "GEN_Empresa_Parametros", "GEN_Empresa_EtiquetasNombres",
                              "GEN_Empresa_CuentasAcopladasConCCosto", "GEN_Empresa_CuentaNoValidar",
                              "GEN_Empresa_CuentasRetenciones"}) {
            const auto rs = con->Ejecuta(QStringLiteral("SELECT * FROM ") + QLatin1String(t));
            r += QLatin1String(t) + QLatin1Char(':');
            for (; rs && !rs->EOF_(); rs->MoveNext())
                for (int i = 0; i < rs->Columnas().size(); ++i) r += rs->Campo(i).toString() + QLatin1Char('|');
            r += QLatin1Char('\n');
        }
        return r;
    }
};

}  // namespace provexa::pruebas
