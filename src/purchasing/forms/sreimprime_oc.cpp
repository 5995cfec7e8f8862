#include "purchasing/forms/sreimprime_oc.h"

#include <QCloseEvent>
#include <algorithm>
#include <memory>

#include "core/cuerpo_detalle.h"
#include "core/forms/registro_formas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/forms/impresion_orden_compra.h"
#include "purchasing/forms/relocompras.h"
#include "purchasing/orden_compra.h"
#include "purchasing/totales_orden.h"

namespace provexa::compras {

namespace {

int32_t NumeroDeCampo(const controles::sText* campo) { return int32_t(campo->Text().toDouble()); }

// The order shown, loaded from its quotation as the order window loads an issued order, and
// printed again the way that window does it.
void ReimprimeOrdenMostrada(SReimprimeOC& v)
{
    const int32_t folio = v.Folio();
    const LlaveCotizacion llave{NumeroDeCampo(v.TxtCONSECUTIVO), NumeroDeCampo(v.txtGRUPO), NumeroDeCampo(v.txtNUMERO)};
    orden::OrdenCompraCargada o;
    const orden::ResultadoCarga carga =
        orden::CargaCotizacion(gConexion, llave, orden::ConfiguracionOrden::DeSesion(), QDate::currentDate(), o);
    if (carga == orden::ResultadoCarga::Falla) return;  // reported by the database-error handler
    if (carga != orden::ResultadoCarga::Cargada || o.folioOrdenExistente != folio) {
        Mensaje(textos::reimpresion::kSinCotizacionOrden, Icono::Critico, QStringLiteral("ERROR"));
        return;
    }
    const orden::TotalesOrden totales = orden::CalculaTotales(o.renglones, Parametros().PAR_DecimalesRedondeo);
    v.btnIMPRIMIR->setEnabled(false);
    ReimprimeOrdenEmitida({o, totales, o.tipoOrden, std::max(o.entregarEn, 0), o.entregarEn}, orden::LeeFolioORC(), &v);
    v.btnIMPRIMIR->setEnabled(true);
}

}  // namespace

SReimprimeOC::Accion SReimprimeOC::AccionReimprimir = ReimprimeOrdenMostrada;

SReimprimeOC::SReimprimeOC(QWidget* padre)
    : MarcoSeguimientoOC(Ventana::Reimpresion, QStringLiteral("REIMPRIMIR ORDEN DE COMPRA"),
                         QStringLiteral("SReimprimeOC"), padre)
{
    btnIMPRIMIR = new controles::sButton(QStringLiteral("Re-Imprimir Orden de COMPRA"), this, QStringLiteral("btnIMPRIMIR"));
    PonAccion(btnIMPRIMIR);
    connect(btnIMPRIMIR, &QPushButton::clicked, this, [this] {
        if (AccionReimprimir) AccionReimprimir(*this);
    });
}

void SReimprimeOC::ReimprimeFolio(int32_t folio)
{
    txtOrdenCompra->setText(QString::number(folio));
    const bool aceptado = ValidaFolio();
    txtOrdenCompra->setEstaModificado(true);
    // A cancelled order was cleared from the window after its warning: nothing to print.
    if (aceptado && Documento->CountDetalle() > 0) btnIMPRIMIR->click();
}

void SReimprimeOC::closeEvent(QCloseEvent* e)
{
    LimpiaGrid();
    MarcoSeguimientoOC::closeEvent(e);
}

void ReimprimeOrdenCompra(int32_t folio)
{
    auto ventana = std::make_unique<SReimprimeOC>();
    ventana->setAttribute(Qt::WA_DeleteOnClose, false);
    ventana->hide();
    ventana->ReimprimeFolio(folio);
    ventana->close();
}

void RegistraSReimprimeOC()
{
    // The released-orders relation reprints a double-clicked order through this window, hidden.
    ReimpresionOCPorOmision() = [](long folio) { ReimprimeOrdenCompra(int32_t(folio)); };
    RegistraForma(QStringLiteral("SReimprimeOC"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new SReimprimeOC;
    });
}

}  // namespace provexa::compras
