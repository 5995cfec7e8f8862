// A catalogue grid typed by a clerk on a real display: after the empty-description message the
// key typed stays and what is typed next is the description.
#include <QTableView>

#include "catalogs/base_proveedores.h"
#include "catalogs/forms/frm_catalogo.h"
#include "catalogs/procedimientos_catalogos.h"
#include "pantalla/soporte_pantalla.h"
#include "pantalla/teclado_x.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"

namespace provexa::pruebas::pantalla {
namespace {

class CatalogoEnPantalla : public PruebaProveedores {
protected:
    void SetUp() override
    {
        PruebaProveedores::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosCatalogos();
    }
    QStringList TiposImpuesto()
    {
        QStringList filas;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT TII_Clave, TII_Descripcion, TII_Porcentaje FROM "
                                                    "GEN_TipoImpuesto WHERE TII_Clave <> 0 ORDER BY TII_Clave"));
        for (; rs && !rs->EOF_(); rs->MoveNext())
            filas << QStringLiteral("%1|%2|%3").arg(rs->Campo(0).toString(), rs->Campo(1).toString().trimmed(),
                                                     QString::number(rs->Campo(2).toDouble()));
        return filas;
    }
};

// Tipos de impuesto, empty: 1 Enter Enter gives "Debe teclear descripción"; once it is answered
// the cursor is on the description of that row with key 1, so "IVA 16" is its description.
TEST_P(CatalogoEnPantalla, DescripcionVaciaDejaLaClaveYElCursorEnLaDescripcion)
{
    RequierePantalla();
    const DialogosReales dialogos;
    Ejecuta(QStringLiteral("DELETE FROM GEN_TipoImpuesto WHERE TII_Clave <> 0"));
    catalogos::FrmTipoImpuesto forma;
    Abre(&forma);
    auto* dtb = forma.findChild<QTableView*>(QStringLiteral("dtb"));
    ASSERT_TRUE(dtb);
    ASSERT_EQ(Foco(), dtb);

    {
        Cajas cajas({Qt::Key_Return});
        TecleaAdelantado(QStringLiteral("1\r\r"));
        ASSERT_TRUE(cajas.EsperaTodas());
        EXPECT_EQ(cajas.Texto().trimmed(), QStringLiteral("Debe teclear descripción, verifique..."));
    }
    ASSERT_TRUE(EsperaActiva(&forma));
    Asienta(200);
    EXPECT_EQ(Foco(), dtb);
    EXPECT_EQ(dtb->currentIndex().row(), 0);
    EXPECT_EQ(dtb->currentIndex().column(), 1);
    EXPECT_EQ(dtb->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    Captura(&forma, QStringLiteral("tipos_impuesto_tras_descripcion_vacia"));

    TecleaAdelantado(QStringLiteral("IVA 16\r16\r"));
    EXPECT_EQ(TiposImpuesto(), QStringList{QStringLiteral("1|IVA 16|16")});
}

// Currency types: a new row is abandoned with Esc, whatever was typed into it, and the window
// is left with Sa&Lir; Sa&Lir is not greyed while the row is typed.
TEST_P(CatalogoEnPantalla, RenglonNuevoSeAbandonaConEscOSalir)
{
    RequierePantalla();
    const DialogosReales dialogos;
    const auto monedas = [this] {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_TipoMoneda"));
        return rs && !rs->EOF_() ? rs->Campo(0).toInt() : -1;
    };
    Ejecuta(QStringLiteral("UPDATE GEN_TipoMoneda SET TIM_Activo = 1 WHERE TIM_Clave = 1"));
    const int antes = monedas();
    auto forma = std::make_unique<catalogos::frmTipoMoneda>();
    Abre(forma.get());
    auto* dtb = forma->findChild<QTableView*>(QStringLiteral("dtb"));
    auto* barra = forma->findChild<ui::BtnBarra*>(QStringLiteral("BtnBarra1"));
    ASSERT_TRUE(dtb && barra);
    const int filas = dtb->model()->rowCount();

    TecleaAdelantado(QStringLiteral("\x01" "a7"));
    EXPECT_TRUE(barra->Boton(ui::BotonBarra::Cerrar)->isEnabled());
    TecleaAdelantado(QStringLiteral("\x1b"));
    EXPECT_TRUE(barra->upALTA()) << "la barra sigue gris tras Esc";
    EXPECT_EQ(dtb->model()->rowCount(), filas);
    EXPECT_TRUE(dtb->isAncestorOf(Foco()) || Foco() == dtb);
    CapturaPantalla(QStringLiteral("monedas_tras_esc"));

    TecleaAdelantado(QStringLiteral("\x01" "a8\tDOLAR"));
    Clic(barra->Boton(ui::BotonBarra::Cerrar));
    EXPECT_FALSE(forma->isVisible());
    EXPECT_EQ(monedas(), antes);
}

PROVEXA_INSTANCIA_MOTORES(CatalogoEnPantalla);

}  // namespace
}  // namespace provexa::pruebas::pantalla
