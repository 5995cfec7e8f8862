#include "treasury/forms/frm_cheques_entrega_prov.h"

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::pagos {

namespace textos_entrega_proveedor = textos_cheques_entregados;

frmChequesEntregaProv::frmChequesEntregaProv(QWidget* padre)
    : frmListaCheques(QStringLiteral("frmChequesEntregaProv"), textos_entrega_proveedor::kTituloProveedor,
                      QStringLiteral("Cheques caja:"), false, padre)
{
    connect(txtFecha, &controles::sText::LostFocus, this, &frmChequesEntregaProv::SaleFecha);
    connect(btnBuscar, &QPushButton::clicked, this, &frmChequesEntregaProv::CargaCheques);
    connect(btnNuevo, &QPushButton::clicked, this, &frmChequesEntregaProv::Nuevo);
    connect(btnGrabar, &QPushButton::clicked, this, &frmChequesEntregaProv::Grabar);
    connect(btnImprimir, &QPushButton::clicked, this, &frmChequesEntregaProv::Imprimir);
    txtFecha->setFocus();
}

void frmChequesEntregaProv::LimpiarCampos() { LimpiaFiltrosYListas(); }

void frmChequesEntregaProv::HabilitarControles(bool habilitar) { HabilitaCampos(habilitar); }

void frmChequesEntregaProv::CargaCheques()
{
    if (const auto renglones = BuscaChequesEnCaja(gConexion, Filtro())) Busqueda().Llena(*renglones);
}

void frmChequesEntregaProv::SaleFecha()
{
    const QDate fecha = Fecha();
    if (!fecha.isValid()) {
        Mensaje(textos_entrega_proveedor::kFaltaFecha, Icono::Informacion, windowTitle());
        txtFecha->setFocus();
        return;
    }
    const auto renglones = LeeDiaEntrega(gConexion, fecha);
    if (!renglones) return;
    cargado_ = DiaCargado{fecha, FoliosDeCheques(*renglones)};
    if (renglones->empty()) {
        btnNuevo->setEnabled(false);
        HabilitarControles(true);
        LimpiarCampos();
        CargaCheques();
        return;
    }
    Busqueda().Limpia();
    Entregados().Llena(*renglones);
    btnNuevo->setEnabled(true);
}

void frmChequesEntregaProv::Nuevo()
{
    LimpiarCampos();
    HabilitarControles(true);
    txtFecha->setText(QDate::currentDate());
    cargado_.reset();
    btnNuevo->setEnabled(false);
    txtFecha->setFocus();
}

void frmChequesEntregaProv::Grabar()
{
    const QDate fecha = Fecha();
    if (const auto rechazo = ValidaDiaEntrega(fecha, Entregados().Total())) {
        Rechaza(*rechazo);
        return;
    }
    // A day never loaded here is expected empty: a list saved meanwhile is not replaced unseen.
    const std::vector<int32_t> cargados =
        cargado_ && cargado_->fecha == fecha ? cargado_->cheques : std::vector<int32_t>{};
    const ContextoSesion ctx;
    const ResultadoEntrega r =
        GuardaDiaEntrega(ctx.empresa, ctx.usuario, fecha, FoliosDeCheques(Entregados().Renglones()), cargados, lblTotal->text());
    switch (r.estado) {
    case ResultadoEntrega::Estado::Guardado: break;
    case ResultadoEntrega::Estado::Modificado: AvisaDocumentoModificado(windowTitle()); return;
    case ResultadoEntrega::Estado::Rechazado: Rechaza({r.mensaje, CampoLista::Lista}); return;
    case ResultadoEntrega::Estado::Falla: return;
    }
    Mensaje(textos_entrega_proveedor::kGuardadaProveedor, Icono::Informacion, windowTitle());
    Nuevo();
}

void frmChequesEntregaProv::Imprimir()
{
    ImpresionCheques p;
    p.titulo = textos_entrega_proveedor::kImpresionProveedor;
    p.fecha = Fecha();
    ImprimeLista(std::move(p));
}

}  // namespace provexa::pagos
