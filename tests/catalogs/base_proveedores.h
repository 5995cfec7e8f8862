#pragma once
// A company database with the catalogue seed rows (the reserved rows, supplier 1, the 32
// states), supplier 2, currency 1 and a product, and a supplier window without widgets that
// keeps the toolbar and the focus the record routine asks for.

#include "catalogs/proveedores.h"
#include "catalogs/siembra_catalogs.h"
#include "core/parametros.h"
#include "requests/base_compras.h"

namespace provexa::pruebas {

class VentanaProveedorMemoria : public VentanaProveedor {
public:
    void EscribeBarra(ui::BotonBarra boton, bool habilitado) override { barra.EscribeUp(boton, habilitado); }
    void EscribeViCANCELAR(bool valor) override { barra.EscribeViCANCELAR(valor); }
    void EscribeBtnDEFAULT(int boton) override { barra.EscribeBtnDEFAULT(boton); }
    void Enfoca(FocoProveedor f) override { foco = f; }

    bool Navegacion() const
    {
        using ui::BotonBarra;
        const bool alta = barra.Habilitado(BotonBarra::Alta);
        for (BotonBarra b : {BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Localizar, BotonBarra::Cambio,
                             BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Siguiente})
            EXPECT_EQ(barra.Habilitado(b), alta) << "los botones de navegación van juntos";
        return alta;
    }

    ui::EstadoBarra barra;
    FocoProveedor foco = FocoProveedor::Ninguno;
};

class PruebaProveedores : public PruebaCompras {
protected:
    void SetUp() override
    {
        PruebaCompras::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(SiembraDatosCatalogos(*con));
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE GEN_TipoMoneda SET TIM_Descripcion = 'PESOS' WHERE TIM_Clave = 1")),
                  1);
        Parametros() = CParametros();
    }
    void TearDown() override
    {
        Parametros() = CParametros();
        PruebaCompras::TearDown();
    }
};

}  // namespace provexa::pruebas
