// The request form's save buttons: the toolbar's Save and "Enviar a Compras" save the request
// shown through the checked save and clear the form only once it is saved.

#include <QApplication>
#include <QPointer>

#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "requests/base_guardado.h"
#include "requests/forms/solmaterial.h"
#include "ui/forms/btn_barra.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

class VentanaGuardado : public PruebaGuardado {
protected:
    void SetUp() override
    {
        PruebaGuardado::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros() = CParametros{};
        gUsuarioIDCorto = 7;
    }
    void TearDown() override
    {
        // Closed as the user closes it (it deletes itself), leaving any change unsaved.
        dialogos.porOmision = Respuesta::Si;
        if (forma) forma->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PruebaGuardado::TearDown();
    }
    // A new request on the form with one line of P-016.
    void Captura(bool autorizaAutomatico = false)
    {
        Parametros().EMP_SolicAutorizaAutomaticoPorDireccion = autorizaAutomatico;
        forma = new Solmaterial(AperturaSolicitud::Captura());
        ASSERT_TRUE(forma->Preparada());
        forma->show();
        QCoreApplication::processEvents();
        emit forma->BtnBarra1->btnALTAClick();
        cf = &forma->Controlador();
        ASSERT_TRUE(forma->MensajeALTA->isVisible());
        EncabezadoSolicitud& e = cf->encabezado;
        e.direccion = 3;
        e.departamento = 1;
        e.entregarEn = 1;
        e.destino = 5;
        LineaSolicitud& l = cf->lineas.Fila(1);
        l.codigo = QStringLiteral("P-016");
        l.cantidad = Moneda::DeDoble(2);
        l.precio = Moneda::DeDoble(10);
        l.esPRSE = true;
        cf->lineas.RenglonesSMS = 1;
    }

    QPointer<Solmaterial> forma;
    ControladorSolicitud* cf = nullptr;  // the form's controller
};

}  // namespace

TEST_P(VentanaGuardado, GuardarLimpiaLaFormaSoloTrasGuardar)
{
    Captura();
    // Refused: the request stays on the form.
    cf->encabezado.destino = 0;
    emit forma->BtnBarra1->btnGUARDARClick();
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::guardado::kFaltaParaUsarEn), 1);
    EXPECT_TRUE(forma->MensajeALTA->isVisible());
    EXPECT_EQ(cf->lineas.UltimaConCodigo(), 1);
    EXPECT_EQ(Solicitudes(), 0);

    cf->encabezado.destino = 5;
    const int folio = cf->encabezado.folio;
    emit forma->BtnBarra1->btnGUARDARClick();
    EXPECT_EQ(Solicitudes(), 1);
    EXPECT_EQ(Columna(QStringLiteral("SMSC_Consecutivo"), folio).toInt(), folio);
    EXPECT_FALSE(forma->MensajeALTA->isVisible());
    // Back in the folio field, the next folio is proposed.
    EXPECT_EQ(forma->txtConsecutivo->text(), QString::number(folio + 1));
    EXPECT_EQ(cf->lineas.UltimaConCodigo(), 0);
}

TEST_P(VentanaGuardado, EnviarAComprasGuardaAutorizadaYOcultaElBoton)
{
    Captura(true);
    const int folio = cf->encabezado.folio;
    cf->estado.enviarVisible = cf->estado.enviarHabilitado = true;
    emit cf->Cambio();
    ASSERT_TRUE(forma->BtnEnviarACompras->isEnabled());
    forma->BtnEnviarACompras->click();
    EXPECT_EQ(Columna(QStringLiteral("SMSC_Situacion"), folio).toInt(), situacion::kAutorizadaDireccion);
    EXPECT_EQ(Columna(QStringLiteral("SMSC_ConsecCOM"), folio).toInt(), 1);
    EXPECT_FALSE(forma->BtnEnviarACompras->isVisible());
    EXPECT_TRUE(forma->txtConsecutivo->text().isEmpty());
}

PROVEXA_INSTANCIA_MOTORES(VentanaGuardado);
