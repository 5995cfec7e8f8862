/*
 * Records numbered lists of cheques handed to the cash office, on top of the shared cheque list
 * window that owns the fields and both grids. Leaving txtFolio decides the mode: a stored list is
 * shown locked, while an unused folio opens an empty list and runs the search. mostrada_ remembers
 * which it was, and Grabar uses it to choose between saving with a printout and printing alone.
 */
#include "treasury/forms/frm_cheques_entrega_caja.h"

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::pagos {

namespace textos_caja = textos_cheques_entregados;

frmChequesEntregaCaja::frmChequesEntregaCaja(QWidget* padre)
    : frmListaCheques(QStringLiteral("frmChequesEntregaCaja"), textos_caja::kTituloCaja,
                      QStringLiteral("Cheques generados:"), true, padre)
{
    // The buttons and the folio field are wired here to this window's own methods; the first
    // search waits until the focus leaves txtFolio.
    connect(txtFolio, &controles::sText::LostFocus, this, &frmChequesEntregaCaja::SaleFolio);
    connect(btnBuscar, &QPushButton::clicked, this, &frmChequesEntregaCaja::CargaChequesGenerados);
    connect(btnNuevo, &QPushButton::clicked, this, &frmChequesEntregaCaja::Nuevo);
    connect(btnGrabar, &QPushButton::clicked, this, &frmChequesEntregaCaja::Grabar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmChequesEntregaCaja::Cancelar);
    connect(btnImprimir, &QPushButton::clicked, this, &frmChequesEntregaCaja::Imprimir);
    ProponeFolio();
    txtFolio->setFocus();
}

void frmChequesEntregaCaja::ProponeFolio() { txtFolio->setText(qlonglong(SiguienteFolioListaCaja(gConexion))); }

void frmChequesEntregaCaja::LimpiarCampos()
{
    txtFecha->setText(QDate::currentDate());
    LimpiaFiltrosYListas();
}

void frmChequesEntregaCaja::HabilitarControles(bool habilitar) { HabilitaCampos(habilitar); }

void frmChequesEntregaCaja::CargaChequesGenerados()
{
    if (const auto renglones = BuscaChequesGenerados(gConexion, Filtro())) Busqueda().Llena(*renglones);
}

void frmChequesEntregaCaja::SaleFolio()
{
    const int32_t folio = TextoALargo(txtFolio->TextoSinFormato());
    if (folio <= 0) {
        Mensaje(textos_caja::kFaltaFolio, Icono::Informacion, windowTitle());
        txtFolio->setFocus();
        return;
    }
    bool ok = false;
    const auto lista = LeeListaCaja(gConexion, folio, ok);
    // A failed read leaves the screen and mostrada_ as they were; only a successful read without a
    // list counts as a new folio.
    if (!ok) return;
    if (!lista) {
        btnNuevo->setEnabled(false);
        btnCancelar->setEnabled(false);
        HabilitarControles(true);
        // Clearing comes before the search, because CargaChequesGenerados reads the filters and
        // fills a list that clearing would empty.
        LimpiarCampos();
        mostrada_ = false;
        CargaChequesGenerados();
        return;
    }
    txtFecha->setText(lista->fecha);
    lblCancelado->setVisible(lista->cancelado);
    Busqueda().Limpia();
    Entregados().Llena(lista->renglones);
    btnCancelar->setEnabled(true);
    btnNuevo->setEnabled(true);
    HabilitarControles(false);
    mostrada_ = true;
}

void frmChequesEntregaCaja::Nuevo()
{
    LimpiarCampos();
    HabilitarControles(true);
    btnNuevo->setEnabled(false);
    btnCancelar->setEnabled(false);
    mostrada_ = false;
    ProponeFolio();
    txtFolio->setFocus();
}

void frmChequesEntregaCaja::Grabar()
{
    const int32_t folio = TextoALargo(txtFolio->TextoSinFormato());
    if (const auto rechazo = ValidaListaCaja(folio, Fecha(), Entregados().Total(), !lblCancelado->isHidden())) {
        Rechaza(*rechazo);
        return;
    }
    QString mensaje = textos_caja::kGuardadaCaja;
    // A stored list on screen is printed again; nothing is written.
    if (!mostrada_) {
        const ContextoSesion ctx;
        const ResultadoEntrega r =
            GuardaListaCaja(ctx.empresa, ctx.usuario, folio, Fecha(), FoliosDeCheques(Entregados().Renglones()), lblTotal->text());
        // Every outcome but Guardado returns before the printing and Nuevo, so the chosen cheques
        // stay on screen. A refusal from the save names no field and is reported against the list.
        switch (r.estado) {
        case ResultadoEntrega::Estado::Guardado: break;
        case ResultadoEntrega::Estado::Modificado: AvisaDocumentoModificado(windowTitle()); return;
        case ResultadoEntrega::Estado::Rechazado: Rechaza({r.mensaje, CampoLista::Lista}); return;
        case ResultadoEntrega::Estado::Falla: return;
        }
        // The save can assign another folio: if 41 was typed and 42 comes back, the message tells
        // of the change and the field becomes 42 before Imprimir reads it, so the printout carries
        // the stored number.
        if (r.folio != folio) {
            mensaje += textos_caja::FolioCambiado(folio, r.folio);
            txtFolio->setText(qlonglong(r.folio));
        }
    }
    // Printing takes its rows and folio from the screen, so it must precede Nuevo, which clears
    // them.
    Imprimir();
    Mensaje(mensaje, Icono::Informacion, windowTitle());
    Nuevo();
}

void frmChequesEntregaCaja::Cancelar()
{
    // btnCancelar is enabled for cancelled lists too, so they are turned away here. isHidden asks
    // for the label's own state, whereas isVisible would also depend on the window being shown.
    if (!mostrada_ || !lblCancelado->isHidden()) return;
    const ContextoSesion ctx;
    if (!CancelaListaCaja(ctx.empresa, ctx.usuario, TextoALargo(txtFolio->TextoSinFormato()), lblTotal->text())) return;
    Nuevo();
}

// Works from the fields on screen, so it serves the button, a fresh save and a stored list alike;
// a cancelled list is passed on as such.
void frmChequesEntregaCaja::Imprimir()
{
    ImpresionCheques p;
    p.titulo = textos_caja::kImpresionCaja;
    p.fecha = Fecha();
    p.folio = TextoALargo(txtFolio->TextoSinFormato());
    p.cancelado = !lblCancelado->isHidden();
    p.firma = true;
    ImprimeLista(std::move(p));
}

}  // namespace provexa::pagos
