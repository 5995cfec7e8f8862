// "Procesar" on the purchase receipt window, headless: the confirmation, the warehouses of a
// user bound to one, unsaved changes saved first (a refused save posts nothing), and a receipt
// posted at another workstation meanwhile.

#include <QCoreApplication>
#include <QSize>
#include <QTest>

#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/forms/registro_formas.h"
#include "core/version_documento.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/base_proceso_entrada.h"
#include "inventory/forms/entrada_x_compra.h"
#include "inventory/forms/formas_inventario.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "support/corte_sesion.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"

namespace provexa::pruebas {
namespace {

using namespace entradas;

class VentanaProcesaEntrada : public PruebaProcesoEntrada {
protected:
    void TearDown() override
    {
        gAlmacenUsuario = 0;
        PruebaProcesoEntrada::TearDown();
    }
    // The window showing the receipt `folio`.
    EntradaXCompra* Muestra(int folio)
    {
        RegistraFormasInventario();
        auto* f = qobject_cast<EntradaXCompra*>(
            AbreForma(QStringLiteral("EntradaXCompra"), QStringLiteral("Inventario4"), {}, Presentacion::Propia));
        if (!f) return nullptr;
        f->rtxtbox1[campo::kFolio]->setText(QString::number(folio));
        f->EjecutaOperacion(1);
        return f;
    }
    QString Estatus(int folio) { return Cabecera(folio).section(QLatin1Char('|'), 0, 0); }
};

TEST_P(VentanaProcesaEntrada, ConfirmaPosteaYMuestraLaEntradaActualizada)
{
    Graba({1, QDate(2026, 5, 4), 101, {{"A1", 1, "2", "10", "20"}, {"B2", 2, "3", "20", "60"}}});
    EntradaXCompra* f = Muestra(1);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Command5->isEnabled());
    dialogos.respuestas = {Respuesta::No};
    f->Procesar();
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kPreguntaProceso), 1);
    EXPECT_EQ(Estatus(1), QString());
    EXPECT_EQ(Cuenta(QStringLiteral("INV_Kardex")), 0);

    dialogos.respuestas = {Respuesta::Si};
    f->Procesar();
    EXPECT_EQ(Estatus(1), QStringLiteral("A"));
    EXPECT_EQ(Cuenta(QStringLiteral("INV_Kardex")), 2);
    EXPECT_TRUE(f->Frame5->isVisibleTo(f));
    EXPECT_FALSE(f->Command5->isEnabled());
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1),
              QStringLiteral("Entrada por compra 1 procesada: existencias y kardex actualizados."));
    f->close();
}

TEST_P(VentanaProcesaEntrada, UsuarioDeUnAlmacenConUnaLineaDeOtro)
{
    Graba({1, QDate(2026, 5, 4), 101, {{"A1", 1, "2", "10", "20"}, {"B2", 3, "3", "20", "60"}}});
    gAlmacenUsuario = 1;
    EntradaXCompra* f = Muestra(1);
    ASSERT_TRUE(f);
    dialogos.porOmision = Respuesta::Si;
    f->Procesar();
    EXPECT_EQ(dialogos.Cuenta(provexa::textos::kAlmacenNoAutorizado), 1);
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kPreguntaProceso), 0);
    EXPECT_EQ(Estatus(1), QString());
    EXPECT_EQ(Cuenta(QStringLiteral("INV_Kardex")), 0);
    f->close();
}

TEST_P(VentanaProcesaEntrada, CambiosSinGuardarSeGuardanAntes)
{
    struct Caso {
        bool otraEstacion;  // the receipt was saved elsewhere since the window showed it
        const char* estatus;
        int kardex;
    };
    for (const Caso& c : {Caso{true, "", 0}, Caso{false, "A", 1}}) {
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaCompra; DELETE FROM INV_CuerpoEntradaCompra"));
        Graba({1, QDate(2026, 5, 4), 101, {{"A1", 1, "2", "10", "20"}}});
        dialogos.Limpia();
        EntradaXCompra* f = Muestra(1);
        ASSERT_TRUE(f);
        QTest::keyClicks(f->rtxtbox1[campo::kReferencia], QStringLiteral("R-9"));
        ASSERT_TRUE(f->Cambiado());
        if (c.otraEstacion) Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET VersionFila = VersionFila + 1"));
        dialogos.respuestas = {Respuesta::Si};
        f->Procesar();
        EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), c.otraEstacion ? 1 : 0);
        EXPECT_EQ(Estatus(1), QString::fromLatin1(c.estatus)) << c.otraEstacion;
        EXPECT_EQ(Cuenta(QStringLiteral("INV_Kardex")), c.kardex) << c.otraEstacion;
        if (!c.otraEstacion) {
            EXPECT_EQ(Valor(QStringLiteral("SELECT CEC_Referencia FROM INV_CuerpoEntradaCompra")).toString(),
                      QStringLiteral("R-9"));
        }
        f->close();
    }
}

TEST_P(VentanaProcesaEntrada, PosteadaEnOtraEstacion)
{
    Graba({1, QDate(2026, 5, 4), 101, {{"A1", 1, "2", "10", "20"}}});
    EntradaXCompra* f = Muestra(1);
    ASSERT_TRUE(f);
    ASSERT_EQ(Procesa(1), FinProceso::Procesada);
    dialogos.respuestas = {Respuesta::Si};
    f->Procesar();
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kYaProcesada), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("INV_Kardex")), 1);
    EXPECT_EQ(Procesos(), 1);
    EXPECT_TRUE(f->Frame5->isVisibleTo(f));
    f->close();
}

TEST_P(VentanaProcesaEntrada, UnaFallaMuestraSuMotivoBajoElTextoGeneral)
{
    // The supplier's running total of A1 ten short of what its column holds: the second
    // receipt's 200 cannot be added, and the posting is refused with its reason.
    Graba({1, QDate(2026, 5, 4), 101, {{"A1", 1, "2", "10", "20"}}});
    ASSERT_EQ(Procesa(1), FinProceso::Procesada);
    Ejecuta(QStringLiteral("UPDATE INV_AcumComprasProveedor SET ACP_ImporteOriginal = 99999999999990 "
                           "WHERE PRD_Codigo = 'A1' AND ACP_AnoMesProceso = 999999"));
    Graba({2, QDate(2026, 5, 6), 101, {{"A1", 1, "20", "10", "200"}}});
    EntradaXCompra* f = Muestra(2);
    ASSERT_TRUE(f);
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    f->Procesar();
    EXPECT_EQ(dialogos.Cuenta(kErrorProcesoStock + QStringLiteral("\n\nLas compras del producto A1 no caben en su "
                                                                  "columna.")),
              1)
        << dialogos.Textos().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(Estatus(2), QString());
    EXPECT_EQ(Cuenta(QStringLiteral("INV_Kardex")), 1);
    f->close();
}

TEST_P(VentanaProcesaEntrada, TrasUnaFallaDeSaldoLaVentanaCabeEn1366x768YSePuedeReintentar)
{
    // The purchases of A1's all-warehouse balance row ten short of what their column holds:
    // the reason reaches the window, which stays a captured receipt on a 1366x768 screen, with
    // "Procesar" open for a new attempt once the row is mended.
    Graba({1, QDate(2026, 5, 4), 101, {{"A1", 1, "2", "10", "20"}}});
    ASSERT_EQ(Procesa(1), FinProceso::Procesada);
    Ejecuta(QStringLiteral("UPDATE INV_Existencias SET EXI_ImporteOriginal = 99999999999990 "
                           "WHERE PRD_Codigo = 'A1' AND EXI_AAAAMMProceso = 999999 AND ALM_Clave = 0"));
    Graba({2, QDate(2026, 5, 6), 101, {{"A1", 1, "20", "10", "200"}}});
    EntradaXCompra* f = Muestra(2);
    ASSERT_TRUE(f);
    f->resize(f->size().boundedTo(QSize(1366, 768)));
    f->show();
    QCoreApplication::processEvents();
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    f->Procesar();
    EXPECT_EQ(dialogos.Cuenta(kErrorProcesoStock + QStringLiteral("\n\nLas compras del producto A1 no caben en su "
                                                                  "columna.")),
              1)
        << dialogos.Textos().join(QLatin1Char('/')).toStdString();
    QCoreApplication::processEvents();
    EXPECT_LE(f->frameGeometry().width(), 1366);
    EXPECT_LE(f->frameGeometry().height(), 768);
    EXPECT_FALSE(f->Frame5->isVisible());
    EXPECT_TRUE(f->Command5->isEnabled());
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
        EXPECT_TRUE(f->grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QStringLiteral("/EntradaXCompra_falla.png")));
    }
    Ejecuta(QStringLiteral("UPDATE INV_Existencias SET EXI_ImporteOriginal = 20 "
                           "WHERE PRD_Codigo = 'A1' AND EXI_AAAAMMProceso = 999999 AND ALM_Clave = 0"));
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    f->Procesar();
    EXPECT_EQ(Estatus(2), QStringLiteral("A")) << dialogos.Textos().join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(f->Frame5->isVisible());
    f->close();
}

// The server cuts the window's session in the middle of the posting (only a server's session is
// lost): asked once, the connection comes back and the user is told that nothing was saved,
// without the generic failure nor the server's own words; "Procesar" again posts it.
TEST_P(VentanaProcesaEntrada, UnaConexionPerdidaDiceQueNoSeGuardoNadaYSePuedeRepetir)
{
    if (!EsPostgres()) GTEST_SKIP() << "sólo en PostgreSQL se pierde una conexión";
    Graba({1, QDate(2026, 5, 4), 101, {{"A1", 1, "2", "10", "20"}}});
    EntradaXCompra* f = Muestra(1);
    ASSERT_TRUE(f);
    // Another workstation holds the receipt's row: the posting waits on it inside its
    // transaction, and its session is cut there.
    auto otra = base->Abre();
    ASSERT_TRUE(otra && otra->BeginTrans());
    ASSERT_TRUE(otra->Ejecuta(QStringLiteral("SELECT 1 FROM INV_CuerpoEntradaCompra WHERE CEC_Folio = 1 FOR UPDATE")));
    CorteDeSesion corte(*con);
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    f->Procesar();
    otra->RollbackTrans();
    ASSERT_TRUE(corte.Cortada());
    EXPECT_EQ(dialogos.Textos(), (QStringList{entradas::textos::kPreguntaProceso, provexa::textos::kConexionPerdida,
                                              provexa::textos::kOperacionInterrumpida}));
    EXPECT_EQ(Estatus(1), QString());
    EXPECT_EQ(Cuenta(QStringLiteral("INV_Kardex")), 0);

    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    f->Procesar();
    EXPECT_EQ(Estatus(1), QStringLiteral("A")) << dialogos.Textos().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(Cuenta(QStringLiteral("INV_Kardex")), 1);
    f->close();
}

PROVEXA_INSTANCIA_MOTORES(VentanaProcesaEntrada);

}  // namespace
}  // namespace provexa::pruebas
