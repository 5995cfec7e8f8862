// The purchase receipt window, headless: what it shows on opening, for a folio typed, on New,
// on the navigation buttons, and that its marks belong to the window.

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "catalogs/forms/vista_rejilla.h"
#include "core/forms/registro_formas.h"
#include "inventory/base_entradas.h"
#include "inventory/forms/entrada_x_compra.h"
#include "inventory/forms/formas_inventario.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"

namespace provexa::pruebas {
namespace {

using namespace entradas;
using ui::BotonBarra;

class VentanaEntrada : public PruebaEntradas {
protected:
    EntradaXCompra* Abre()
    {
        RegistraFormasInventario();
        auto* forma = qobject_cast<EntradaXCompra*>(
            AbreForma(QStringLiteral("EntradaXCompra"), QStringLiteral("Inventario4"), {}, Presentacion::Propia));
        if (forma) forma->resize(1100, 720);
        return forma;
    }
    static std::string Campo(EntradaXCompra* f, int i) { return f->rtxtbox1[size_t(i)]->text().toStdString(); }
    static bool Habilitado(EntradaXCompra* f, BotonBarra b) { return f->BtnBarra1->Estado().Habilitado(b); }
    static void TecleaFolio(EntradaXCompra* f, const char* folio)
    {
        f->rtxtbox1[campo::kFolio]->clear();
        QTest::keyClicks(f->rtxtbox1[campo::kFolio], QString::fromLatin1(folio));
        f->SaleFolio();
    }
};

TEST_P(VentanaEntrada, AbreConLaUltimaEntrada)
{
    Entrada(10);
    Entrada(20, "A", kNacional, {{"A1", "5", "10", "50"}});
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    // The skin shows its caption as the window's.
    EXPECT_EQ(f->windowTitle().toStdString(), "Entradas por COMPRA");
    EXPECT_EQ(Campo(f, campo::kFolio), "20");
    EXPECT_EQ(f->Rejilla().Celda(0, col::kProducto).toStdString(), "A1");
    EXPECT_EQ(f->SubTotal->text().toStdString(), "50.00");
    EXPECT_TRUE(f->Frame5->isVisibleTo(f));
    EXPECT_FALSE(f->MensajeALTA->isVisibleTo(f));
    EXPECT_FALSE(f->Command5->isEnabled());
    EXPECT_FALSE(f->dtb->isEnabled());
    EXPECT_FALSE(Habilitado(f, BotonBarra::Cambio));
    EXPECT_EQ(Reservas(), 0);
    f->close();
}

TEST_P(VentanaEntrada, EmpresaSinEntradasMuestraFolioUnoYSoloOtroYCerrar)
{
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(Campo(f, campo::kFolio), "1");
    EXPECT_TRUE(f->MensajeALTA->isVisibleTo(f));
    EXPECT_FALSE(f->Command5->isEnabled());
    EXPECT_FALSE(f->btnIMPRIMIR->isEnabled());
    for (BotonBarra b :
         {BotonBarra::Alta, BotonBarra::Baja, BotonBarra::Cambio, BotonBarra::Inicio, BotonBarra::Anterior,
          BotonBarra::Siguiente, BotonBarra::Fin, BotonBarra::Localizar, BotonBarra::Guardar})
        EXPECT_FALSE(Habilitado(f, b)) << int(b);
    EXPECT_TRUE(Habilitado(f, BotonBarra::Otro));
    EXPECT_TRUE(Habilitado(f, BotonBarra::Cerrar));
    f->close();
}

TEST_P(VentanaEntrada, FolioTecleadoYNavegacion)
{
    for (int folio : {10, 20, 30}) Entrada(folio);
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    TecleaFolio(f, "20");
    EXPECT_EQ(Campo(f, campo::kReferencia), "FAC-20");
    EXPECT_FALSE(f->MensajeALTA->isVisibleTo(f));

    f->Navega(8);
    EXPECT_EQ(Campo(f, campo::kFolio), "30");
    f->Navega(8);  // past the highest: nothing changes
    EXPECT_EQ(Campo(f, campo::kFolio), "30");
    f->Navega(6);
    EXPECT_EQ(Campo(f, campo::kFolio), "10");
    f->Navega(7);  // before the lowest: nothing changes
    EXPECT_EQ(Campo(f, campo::kFolio), "10");
    EXPECT_EQ(Campo(f, campo::kReferencia), "FAC-10");

    // A folio no receipt has: a new receipt under it, dated today, nothing reserved.
    TecleaFolio(f, "77");
    EXPECT_EQ(Campo(f, campo::kFolio), "77");
    EXPECT_EQ(Campo(f, campo::kFecha), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString());
    EXPECT_EQ(Campo(f, campo::kReferencia), "");
    EXPECT_TRUE(f->MensajeALTA->isVisibleTo(f));
    EXPECT_EQ(Reservas(), 0);
    f->close();
}

TEST_P(VentanaEntrada, AltaReservaElFolioYCancelarLoLibera)
{
    Entrada(57);
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    f->Alta();
    EXPECT_EQ(Campo(f, campo::kFolio), "58");
    // Dated today, as a receipt under a typed folio is: saved untouched it stores no Null date.
    EXPECT_EQ(Campo(f, campo::kFecha), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString());
    EXPECT_TRUE(f->MensajeALTA->isVisibleTo(f));
    EXPECT_EQ(Reservas(), 1);
    EXPECT_TRUE(Habilitado(f, BotonBarra::Otro));
    EXPECT_FALSE(Habilitado(f, BotonBarra::Inicio));
    // Leaving the folio the window proposed does not look it up as a typed one.
    f->SaleFolio();
    EXPECT_EQ(Reservas(), 1);
    EXPECT_TRUE(f->MensajeALTA->isVisibleTo(f));
    f->Cancelar();
    EXPECT_EQ(Reservas(), 0);
    EXPECT_EQ(Campo(f, campo::kFolio), "58");
    f->close();
}

TEST_P(VentanaEntrada, LasMarcasSonDeCadaVentana)
{
    Entrada(5);
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    f->rtxtbox1[campo::kObservaciones]->setFocus();
    QTest::keyClicks(f->rtxtbox1[campo::kObservaciones], QStringLiteral("caja golpeada"));
    EXPECT_TRUE(f->Cambiado());
    // Asked to save, which this window cannot do yet: the receipt stays with its changes.
    dialogos.respuestas = {Respuesta::Si};
    f->Navega(6);
    EXPECT_TRUE(f->Cambiado());
    EXPECT_EQ(Campo(f, campo::kObservaciones), "caja golpeada");
    dialogos.porOmision = Respuesta::No;
    f->Cerrar();
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("¿Guardar los cambios?")), 1);
    QApplication::processEvents();
    dialogos.Limpia();

    EntradaXCompra* g = Abre();
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->Cambiado());
    g->Alta();
    EXPECT_TRUE(dialogos.mostrados.empty());
    g->Cancelar();
    g->close();
}

TEST_P(VentanaEntrada, FletePorPagarDescuentosYGastosEnPantalla)
{
    Entrada(8, "", kExtranjero, {{"A1", "5", "200", "1000"}, {"B2", "2", "250", "500", "0"}});
    Ejecuta(
        QStringLiteral("UPDATE INV_DetalleEntradaCompra SET DEC_PorDesc = 2 WHERE DEC_Consecutivo = 0;"
                       "UPDATE INV_CuerpoEntradaCompra SET CEC_Descuento1 = 10, CEC_Descuento2 = 5, "
                       "CEC_FleteXPagar = 200, CEC_IVAFleteXPagar = 32 WHERE CEC_Folio = 8"));
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Option1[1]->isChecked());
    EXPECT_EQ(f->TOTAL->text().toStdString(), "1,399.46");
    EXPECT_EQ(f->Label3[5]->text().toStdString(), "1,631.46");
    EXPECT_EQ(f->Label3[6]->text().toStdString(), "234.60");
    EXPECT_TRUE(f->Label3[6]->isVisibleTo(f));
    EXPECT_EQ(f->Label3[0]->text().toStdString(), "232.00");
    EXPECT_EQ(f->Rejilla().Celda(0, col::kProrrateo).toStdString(), "66.216");
    EXPECT_TRUE(f->rtxtbox1[10]->isEnabled());
    if (const QByteArray ruta = qgetenv("PROVEXA_CAPTURA_ENTRADA"); !ruta.isEmpty()) {
        f->show();
        QApplication::processEvents();
        f->grab().save(QString::fromLocal8Bit(ruta));
    }
    f->close();
}

TEST_P(VentanaEntrada, CamposDeGastos)
{
    Entrada(9, "", kExtranjero, {{"A1", "5", "20", "100"}});
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    controles::sText* aduanal = f->rtxtbox1[12];
    controles::sText* ivaAduanal = f->rtxtbox1[13];
    // Entering the tax proposes the tax of type 1 on the amount; leaving it shows the total.
    aduanal->setText(QStringLiteral("500"));
    emit aduanal->LostFocus();
    emit ivaAduanal->GotFocus();
    EXPECT_EQ(ivaAduanal->text().toStdString(), "80");
    emit ivaAduanal->LostFocus();
    EXPECT_EQ(f->Label3[4]->text().toStdString(), "580.00");
    EXPECT_EQ(f->Label3[5]->text().toStdString(), "696.00");
    // The amount left at 0 clears its tax and its total.
    aduanal->clear();
    emit aduanal->LostFocus();
    EXPECT_EQ(ivaAduanal->text().toStdString(), "");
    EXPECT_EQ(f->Label3[4]->text().toStdString(), "");
    EXPECT_EQ(f->Label3[5]->text().toStdString(), "116.00");
    f->close();
}

TEST_P(VentanaEntrada, TotalDeGastosQueNoCabeQuedaEnBlancoYSeAvisaUnaVez)
{
    // Ten expense fields each within their column sum past the money type: "TOTAL ENTRADA $" is
    // blank (it used to show the receipt without some of them), told once while it stays so, and
    // shown again once it fits.
    Entrada(9, "", kExtranjero, {{"A1", "5", "20", "100"}});
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    dialogos.Limpia();
    const QString maximo = QStringLiteral("99,999,999,999,999.99");
    for (int i = campo::kFlete; i <= campo::kIvaFlete + 8; ++i) f->rtxtbox1[size_t(i)]->setText(maximo);
    controles::sText* ultimo = f->rtxtbox1[campo::kIvaFlete + 8];
    emit ultimo->LostFocus();
    EXPECT_EQ(f->Label3[5]->text().toStdString(), "");
    EXPECT_EQ(f->TOTAL->text().toStdString(), "116.00");
    emit ultimo->LostFocus();
    EXPECT_EQ(dialogos.Cuenta(textos_importes::kTotalExcedido), 1);
    if (const QByteArray ruta = qgetenv("PROVEXA_CAPTURA_ENTRADA_EXCEDIDA"); !ruta.isEmpty()) {
        f->show();
        QApplication::processEvents();
        f->grab().save(QString::fromLocal8Bit(ruta));
    }
    ultimo->clear();
    emit ultimo->LostFocus();
    EXPECT_EQ(f->Label3[5]->text().toStdString(), "900,000,000,000,115.91");
    ultimo->setText(maximo);
    emit ultimo->LostFocus();
    EXPECT_EQ(f->Label3[5]->text().toStdString(), "");
    EXPECT_EQ(dialogos.Cuenta(textos_importes::kTotalExcedido), 2);
    f->close();
}

PROVEXA_INSTANCIA_MOTORES(VentanaEntrada);

}  // namespace
}  // namespace provexa::pruebas
