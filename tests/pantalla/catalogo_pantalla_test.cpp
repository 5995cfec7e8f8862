// A catalogue grid typed by a clerk on a real display: after the empty-description message the
// key typed stays and what is typed next is the description.
#include <QTableView>

#include "catalogs/base_proveedores.h"
#include "catalogs/forms/frm_catalogo.h"
#include "catalogs/procedimientos_catalogos.h"
#include "pantalla/soporte_pantalla.h"
#include "pantalla/teclado_x.h"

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

PROVEXA_INSTANCIA_MOTORES(CatalogoEnPantalla);

}  // namespace
}  // namespace provexa::pruebas::pantalla
