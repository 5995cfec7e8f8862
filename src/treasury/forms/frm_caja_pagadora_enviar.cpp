#include "treasury/forms/frm_caja_pagadora_enviar.h"

#include <QDate>
#include <QGridLayout>
#include <QSignalBlocker>

#include "catalogs/forms/vista_rejilla.h"
#include "core/folios.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "treasury/forms/campos_poliza_pago.h"

namespace provexa::caja {

using controles::sButton;
using controles::sText;
using namespace textos_envio_caja;

frmCajaPagadoraEnviar::frmCajaPagadoraEnviar(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmCajaPagadoraEnviar"));
    setWindowTitle(kTituloEnvio);
    // Documents of any supplier go into one list.
    rejilla_ =
        std::make_unique<pagos::RejillaDocumentos>(PoliticaCajaPagadora(), kTituloEnvio, std::function<QString()>());

    txtFolio = new sText(this, QStringLiteral("txtFolio"), sText::Numero);
    txtFolio->setHelp(QStringLiteral("Folio de envio a caja pagadora"));
    txtFecha = new sText(this, QStringLiteral("txtFecha"), sText::Fecha);
    txtFecha->setHelp(QStringLiteral("Fecha con la que se envio a caja pagadora"));
    for (sText* t : {txtFolio, txtFecha}) t->setMaximumWidth(110);
    lblCancelado = pagos::EtiquetaCanceladoPago(this);

    auto* g = new QGridLayout;
    g->addWidget(pagos::EtiquetaPago(this, QStringLiteral("Folio")), 0, 0);
    g->addWidget(txtFolio, 0, 1);
    g->addWidget(pagos::EtiquetaPago(this, QStringLiteral("Fecha")), 0, 2);
    g->addWidget(txtFecha, 0, 3);
    g->addWidget(lblCancelado, 0, 4);
    g->setColumnStretch(5, 1);

    btnNuevo = new sButton(QStringLiteral("Nuevo"), this, QStringLiteral("btnNuevo"));
    btnGrabar = new sButton(QStringLiteral("Grabar"), this, QStringLiteral("btnGrabar"));
    btnCancelar = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCancelar"));
    btnSalir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSalir"));
    pagos::DisponeVentanaPago(this, g, *rejilla_, {btnNuevo, btnGrabar, btnCancelar, btnSalir}, fg, lblTotal);
    resize(900, 560);

    connect(btnGrabar, &QPushButton::clicked, this, &frmCajaPagadoraEnviar::Grabar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmCajaPagadoraEnviar::Cancelar);
    connect(btnNuevo, &QPushButton::clicked, this, &frmCajaPagadoraEnviar::Nuevo);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(txtFolio, &sText::LostFocus, this, &frmCajaPagadoraEnviar::SaleFolio);

    LimpiarCampos();
    ProponeFolio();
    HabilitarControles(true);
    btnNuevo->setEnabled(false);
    btnCancelar->setEnabled(false);
}

frmCajaPagadoraEnviar::~frmCajaPagadoraEnviar()
{
    // The grid's view reads the documents' rows until it goes: it goes first.
    delete fg;
}

void frmCajaPagadoraEnviar::ProponeFolio()
{
    const QSignalBlocker s(txtFolio);
    txtFolio->setText(qlonglong(SiguienteFolioEnvioCaja(gConexion)));
}

void frmCajaPagadoraEnviar::HabilitarControles(bool habilitar)
{
    txtFecha->setEnabled(habilitar);
    rejilla_->PonEditable(habilitar);
}

void frmCajaPagadoraEnviar::LimpiarCampos()
{
    mostrado_.reset();
    txtFecha->setText(QDate::currentDate());
    rejilla_->PonEditable(true);
    rejilla_->Limpia();
    lblCancelado->setVisible(false);
}

void frmCajaPagadoraEnviar::Nuevo()
{
    LimpiarCampos();
    HabilitarControles(true);
    btnNuevo->setEnabled(false);
    btnCancelar->setEnabled(false);
    ProponeFolio();
    txtFolio->setFocus();
}

void frmCajaPagadoraEnviar::SaleFolio()
{
    const int32_t folio = FolioTecleado(txtFolio->CurrentText());
    if (folio <= 0) {
        Mensaje(kFaltaFolioEnvio, Icono::Informacion, windowTitle());
        txtFolio->setFocus();
        return;
    }
    if (mostrado_ && mostrado_->datos.folio == folio) return;
    bool ok = false;
    const auto envio = LeeEnvioCaja(gConexion, folio, ok);
    if (!ok) return;
    if (envio) {
        Muestra(*envio);
        return;
    }
    // A list being captured keeps its rows under the folio typed.
    if (!mostrado_) return;
    LimpiarCampos();
    HabilitarControles(true);
    btnNuevo->setEnabled(false);
    btnCancelar->setEnabled(false);
}

void frmCajaPagadoraEnviar::Muestra(const EnvioCajaGuardado& e)
{
    mostrado_ = e;
    txtFecha->setText(e.datos.fecha);
    lblCancelado->setVisible(e.estatus == QLatin1String("B"));
    rejilla_->Carga(e.datos.documentos);
    btnNuevo->setEnabled(true);
    btnCancelar->setEnabled(true);
    HabilitarControles(false);
}

void frmCajaPagadoraEnviar::Grabar()
{
    DatosEnvioCaja d;
    d.folio = FolioTecleado(txtFolio->CurrentText());
    d.fecha = pagos::FechaCampoPago(txtFecha);
    d.documentos = rejilla_->Documentos();
    d.textoTotal = lblTotal->text();
    if (const auto rechazo = ValidaEnvioCaja(d, lblCancelado->isVisible())) {
        Mensaje(rechazo->mensaje, Icono::Informacion, windowTitle());
        QWidget* foco = rechazo->campo == CampoEnvioCaja::Fecha ? static_cast<QWidget*>(txtFecha) : txtFolio;
        if (foco->isEnabled()) foco->setFocus();
        return;
    }
    // A stored list is never written again.
    if (!mostrado_) {
        const ResultadoEnvioCaja r = GuardaEnvioCaja(gConexion, d);
        if (r.estado == ResultadoEnvioCaja::Estado::Rechazada) {
            Mensaje(r.mensaje, Icono::Informacion, windowTitle());
            fg->setFocus();
            return;
        }
        if (r.estado == ResultadoEnvioCaja::Estado::Falla) return;
        if (!r.mensaje.isEmpty()) Mensaje(r.mensaje, Icono::Informacion, windowTitle());
    }
    Nuevo();
}

void frmCajaPagadoraEnviar::Cancelar()
{
    if (!mostrado_ || lblCancelado->isVisible()) return;
    if (!CancelaEnvioCaja(gConexion, mostrado_->datos.folio, mostrado_->version, lblTotal->text())) return;
    Nuevo();
}

}  // namespace provexa::caja
