// The purchase receipt window, headless: an order typed into a new receipt brings its lines, Save
// stores it and moves the order, a stale save is refused with the receipt kept as it was, and
// Cancel ("Baja") cancels it.

#include <QTest>

#include "core/clave_supervisor.h"
#include "core/forms/registro_formas.h"
#include "core/version_documento.h"
#include "inventory/base_orden_entrada.h"
#include "inventory/forms/entrada_x_compra.h"
#include "inventory/forms/formas_inventario.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/forms/btn_barra.h"

namespace provexa::pruebas {
namespace {

using namespace entradas;

class VentanaGuardaEntrada : public PruebaOrdenEntrada {
protected:
    EntradaXCompra* Abre()
    {
        RegistraFormasInventario();
        auto* forma = qobject_cast<EntradaXCompra*>(
            AbreForma(QStringLiteral("EntradaXCompra"), QStringLiteral("Inventario4"), {}, Presentacion::Propia));
        if (forma) forma->resize(1100, 720);
        return forma;
    }
    // New, the order typed and left.
    static void NuevaConOrden(EntradaXCompra* f, const char* orden)
    {
        f->Alta();
        f->rtxtbox1[campo::kOrden]->clear();
        QTest::keyClicks(f->rtxtbox1[campo::kOrden], QString::fromLatin1(orden));
        f->SaleOrden();
    }
};

TEST_P(VentanaGuardaEntrada, OrdenTecleadaYGuardada)
{
    Orden(700, {{1, "A1", "10", "100", "0", "0", "2"}, {2, "B2", "4", "50"}});
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    NuevaConOrden(f, "700");
    EXPECT_EQ(f->Rejilla().Celda(0, col::kRecibido), QStringLiteral("8"));
    EXPECT_EQ(f->Rejilla().Celda(1, col::kProducto), QStringLiteral("B2"));
    EXPECT_EQ(f->lblProveedor->text(), QStringLiteral("ACEROS DEL NORTE"));
    EXPECT_TRUE(f->Cambiado());
    f->Guardar();
    EXPECT_FALSE(f->Cambiado());
    EXPECT_FALSE(f->MensajeALTA->isVisibleTo(f));
    EXPECT_EQ(LineaOrden(700, 1), QStringLiteral("8|0"));
    EXPECT_EQ(LineaOrden(700, 2), QStringLiteral("4|0"));
    EXPECT_EQ(EstatusOrden(700), QStringLiteral("T"));
    EXPECT_EQ(Reservas(), 0);
    f->close();
}

TEST_P(VentanaGuardaEntrada, OrdenRechazadaNoCopiaNada)
{
    Orden(701, {{1, "A1", "10"}}, -1);
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    NuevaConOrden(f, "701");
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kOrdenCargoDirecto), 1);
    EXPECT_EQ(f->Rejilla().Celda(0, col::kProducto), QString());
    f->close();
}

TEST_P(VentanaGuardaEntrada, GuardadoRechazadoConservaLosCambios)
{
    Orden(702, {{1, "A1", "10"}});
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    NuevaConOrden(f, "702");
    f->Guardar();
    ASSERT_EQ(LineaOrden(702, 1), QStringLiteral("10|0"));
    // Changed at another workstation since it was shown.
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET VersionFila = VersionFila + 1"));
    f->Rejilla().PonCelda(0, col::kRecibido, QStringLiteral("3"));
    QTest::keyClicks(f->rtxtbox1[campo::kReferencia], QStringLiteral("X"));  // an edit
    f->Guardar();
    EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 1);
    EXPECT_TRUE(f->Cambiado());
    EXPECT_TRUE(f->BtnBarra1->Estado().viCANCELAR());
    EXPECT_EQ(LineaOrden(702, 1), QStringLiteral("10|0"));
    f->close();
}

TEST_P(VentanaGuardaEntrada, BajaDesdeLaVentana)
{
    InstalaDialogosSupervisor([] { gClaveSupervisorOK = true; }, {});
    Orden(703, {{1, "A1", "10"}});
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    NuevaConOrden(f, "703");
    f->Guardar();
    ASSERT_EQ(LineaOrden(703, 1), QStringLiteral("10|0"));
    dialogos.porOmision = Respuesta::Si;
    f->Baja();
    EXPECT_EQ(LineaOrden(703, 1), QStringLiteral("0|10"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT CEC_Estatus FROM INV_CuerpoEntradaCompra")).toString(), QStringLiteral("B"));
    EXPECT_TRUE(f->MensajeBAJA->isVisibleTo(f));
    InstalaDialogosSupervisor({}, {});
    f->close();
}

PROVEXA_INSTANCIA_MOTORES(VentanaGuardaEntrada);

}  // namespace
}  // namespace provexa::pruebas
