/*
 * Keeps one list of paid documents per date, working on two linked lists: busqueda_ with the
 * documents found and pagados_ with those of the day. Leaving txtFecha reads the date and records
 * it in cargado_ with its stored version. Grabar hands that version back with the rows, so a day
 * that changed in between comes back as modified. Saving and Nuevo both forget cargado_, which
 * makes the next exit from the date read the database again.
 */
#include "treasury/forms/frm_caja_pagadora_pagar.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "treasury/forms/campos_poliza_pago.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::caja {

using controles::sButton;
using controles::sLabel;
using controles::sText;
using namespace textos_dia_pago;

// The lists are created before the grids because each grid is built on a reference to its list. No
// documents are loaded here: the date is set to today and takes the focus, and the first load
// happens in SaleFecha when the focus leaves it.
frmCajaPagadoraPagar::frmCajaPagadoraPagar(QWidget* padre)
    : QWidget(padre),
      busqueda_(std::make_unique<pagos::ListaDocumentos>(DefinicionListaDiaPago())),
      pagados_(std::make_unique<pagos::ListaDocumentos>(DefinicionListaDiaPago()))
{
    setObjectName(QStringLiteral("frmCajaPagadoraPagar"));
    setWindowTitle(kTituloDiaPago);
    txtFecha = new sText(this, QStringLiteral("txtFecha"), sText::Fecha);
    txtFecha->setHelp(QStringLiteral("Fecha del cheque"));
    txtFecha->setMaximumWidth(110);
    txtTipo = new QComboBox(this);
    txtTipo->setObjectName(QStringLiteral("txtTipo"));
    txtTipo->setStatusTip(QStringLiteral("Tipo de documento"));
    txtTipo->addItem(QStringLiteral("Todos"), 0);
    txtTipo->addItem(QStringLiteral("Orden de Compra"), 1);
    txtTipo->addItem(QStringLiteral("Recibo Oficial"), 2);
    txtNumero = new sText(this, QStringLiteral("txtNumero"), sText::Numero);
    txtNumero->setHelp(QStringLiteral("Número de póliza"));
    txtNumero->setMaximumWidth(110);
    txtBeneficiario = new sText(this, QStringLiteral("txtBeneficiario"), sText::Texto);
    txtBeneficiario->setMaxLength(255);
    btnBuscar = new sButton(QStringLiteral("Buscar"), this, QStringLiteral("btnBuscar"));
    btnBuscar->setAutoDefault(false);

    auto* g = new QGridLayout;
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Fecha")), 0, 0);
    auto* renglon = new QHBoxLayout;
    // The element type is spelled out because the widgets are of different classes, and a plain
    // braced list could not deduce a common type.
    for (QWidget* w : std::initializer_list<QWidget*>{txtFecha, ui::Etiqueta(this, {}, QStringLiteral("Tipo")), txtTipo,
                                                      ui::Etiqueta(this, {}, QStringLiteral("Folio")), txtNumero})
        renglon->addWidget(w);
    renglon->addStretch(1);
    g->addLayout(renglon, 0, 1);
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Nombre")), 1, 0);
    g->addWidget(txtBeneficiario, 1, 1);
    g->addWidget(btnBuscar, 1, 2);
    g->setColumnStretch(1, 1);

    fg = new pagos::RejillaLista(*busqueda_, QStringLiteral("fg"), this);
    fgPagados = new pagos::RejillaLista(*pagados_, QStringLiteral("fgPagados"), this);
    pagos::EnlazaRejillasLista(fg, fgPagados);
    lblTotal = ui::Etiqueta(this, QStringLiteral("lblTotal"), QStringLiteral("0.00"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setMinimumWidth(140);
    // The label is more than display: Grabar sends its text along with the rows, so it has to
    // follow each change of the total.
    pagados_->alCambiarTotal = [this](const QString& t) { lblTotal->setCaption(t); };
    auto* total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Total")));
    total->addWidget(lblTotal);

    btnNuevo = new sButton(QStringLiteral("Nuevo"), this, QStringLiteral("btnNuevo"));
    btnGrabar = new sButton(QStringLiteral("Grabar"), this, QStringLiteral("btnGrabar"));
    btnImprimir = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("btnImprimir"));
    btnSalir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSalir"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    for (sButton* b : {btnNuevo, btnGrabar, btnImprimir, btnSalir}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    // Stays off until SaleFecha finds a stored list to move away from.
    btnNuevo->setEnabled(false);

    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Documentos caja:")));
    v->addWidget(fg, 1);
    v->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Documentos pagados:")));
    v->addWidget(fgPagados, 1);
    v->addLayout(total);
    v->addLayout(botones);
    resize(900, 640);

    connect(txtFecha, &sText::LostFocus, this, &frmCajaPagadoraPagar::SaleFecha);
    connect(btnBuscar, &QPushButton::clicked, this, &frmCajaPagadoraPagar::CargaDocumentos);
    connect(btnNuevo, &QPushButton::clicked, this, &frmCajaPagadoraPagar::Nuevo);
    connect(btnGrabar, &QPushButton::clicked, this, &frmCajaPagadoraPagar::Grabar);
    connect(btnImprimir, &QPushButton::clicked, this, &frmCajaPagadoraPagar::Imprimir);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
    txtFecha->setText(QDate::currentDate());
    txtFecha->setFocus();
}

// Members are destroyed right after this body, but child widgets only later, in the QWidget base.
// Without the explicit deletes the grids would outlive the lists they refer to.
frmCajaPagadoraPagar::~frmCajaPagadoraPagar()
{
    // The views read the lists' rows until they go: they go first.
    delete fg;
    delete fgPagados;
}

QDate frmCajaPagadoraPagar::Fecha() const { return pagos::FechaCampoPago(txtFecha); }

// Leaves txtFecha and cargado_ alone, because SaleFecha calls this for the date just entered.
// Callers that want to start over reset both themselves.
void frmCajaPagadoraPagar::LimpiarCampos()
{
    txtTipo->setCurrentIndex(0);
    txtNumero->setText(QString());
    txtBeneficiario->setText(QString());
    busqueda_->Limpia();
    pagados_->Limpia();
}

void frmCajaPagadoraPagar::HabilitarControles(bool habilitar)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtFecha, txtTipo, txtNumero, txtBeneficiario, fg, fgPagados})
        w->setEnabled(habilitar);
}

// Replaces only the rows of busqueda_, and only when the search returns a result; without one the
// earlier rows stay. The documents already in pagados_ are not touched, so several searches can
// feed one day.
void frmCajaPagadoraPagar::CargaDocumentos()
{
    FiltroDocumentosCaja f;
    f.tipo = txtTipo->currentData().toInt();
    f.referencia = txtNumero->CurrentText();
    f.nombre = txtBeneficiario->CurrentText();
    if (const auto renglones = BuscaDocumentosCaja(gConexion, f)) busqueda_->Llena(*renglones);
}

void frmCajaPagadoraPagar::SaleFecha()
{
    const QDate fecha = Fecha();
    if (!fecha.isValid()) {
        Mensaje(kFaltaFechaDia, Icono::Informacion, windowTitle());
        txtFecha->setFocus();
        return;
    }
    // Passing through the date without changing it must not reload, or unsaved work would be lost:
    // with 5 March loaded and two documents just moved to pagados_, tabbing across txtFecha again
    // keeps both.
    if (cargado_ && cargado_->fecha == fecha) return;
    const auto dia = LeeDiaPago(gConexion, fecha);
    if (!dia) return;
    // An empty version records that the date was read and had no list, which differs from cargado_
    // itself being empty, when no date has been read.
    cargado_ = DiaCargado{fecha, dia->existe ? std::optional<int64_t>(dia->version) : std::nullopt};
    if (!dia->existe) {
        btnNuevo->setEnabled(false);
        HabilitarControles(true);
        LimpiarCampos();
        CargaDocumentos();
        return;
    }
    // A stored day opens with no search results; btnBuscar brings in waiting documents to add to
    // it.
    busqueda_->Limpia();
    pagados_->Llena(dia->renglones);
    btnNuevo->setEnabled(true);
}

void frmCajaPagadoraPagar::Nuevo()
{
    LimpiarCampos();
    HabilitarControles(true);
    txtFecha->setText(QDate::currentDate());
    // Without this, leaving txtFecha with today's date when today was the day loaded would return
    // early in SaleFecha and the search would not run.
    cargado_.reset();
    btnNuevo->setEnabled(false);
    txtFecha->setFocus();
}

void frmCajaPagadoraPagar::Grabar()
{
    const QDate fecha = Fecha();
    if (const auto rechazo = ValidaDiaPago(fecha, pagados_->Total())) {
        Mensaje(rechazo->mensaje, Icono::Informacion, windowTitle());
        // A refused date sends the focus to its field, any other refusal to the grid the documents
        // are picked from. The cast gives both branches one pointer type.
        QWidget* foco = rechazo->campo == CampoDiaPago::Fecha ? static_cast<QWidget*>(txtFecha) : fg;
        if (foco->isEnabled()) foco->setFocus();
        return;
    }
    // A day never loaded here is expected without a list: one saved meanwhile is not replaced unseen.
    const std::optional<int64_t> version =
        cargado_ && cargado_->fecha == fecha ? cargado_->version : std::nullopt;
    const ContextoSesion ctx;
    // With 5 March loaded at version 3, saving 5 March sends 3, while saving 6 March without
    // having loaded it sends no version.
    const ResultadoDiaPago r =
        GuardaDiaPago(ctx.empresa, ctx.usuario, fecha, pagados_->Renglones(), version, lblTotal->text());
    // Only Guardado goes on to the clearing below; the other outcomes return with the rows and
    // cargado_ intact, so the user's choices are still on screen.
    switch (r.estado) {
    case ResultadoDiaPago::Estado::Guardado: break;
    case ResultadoDiaPago::Estado::Modificado: AvisaDocumentoModificado(windowTitle()); return;
    case ResultadoDiaPago::Estado::Rechazado:
        Mensaje(r.mensaje, Icono::Informacion, windowTitle());
        fgPagados->setFocus();
        return;
    case ResultadoDiaPago::Estado::Falla: return;
    }
    Mensaje(kDiaGuardado, Icono::Informacion, windowTitle());
    LimpiarCampos();
    // The save may have changed the stored version, so the one held here is dropped and the same
    // date is read afresh when next left.
    cargado_.reset();
    txtFecha->setText(QDate::currentDate());
    txtFecha->setFocus();
}

// Prints the rows as they stand on screen, saved or not. Qt stacks override cursors, so the one
// set here needs its matching restore.
void frmCajaPagadoraPagar::Imprimir()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImprimeDiaPago(Fecha(), pagados_->Renglones());
    QApplication::restoreOverrideCursor();
}

}  // namespace provexa::caja
