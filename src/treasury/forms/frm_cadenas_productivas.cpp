#include "treasury/forms/frm_cadenas_productivas.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "catalogs/forms/vista_rejilla.h"
#include "core/folios.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "treasury/forms/campos_poliza_pago.h"

namespace provexa::pagos {

using controles::sButton;
using controles::sLabel;
using controles::sText;
using namespace textos_cadena;

frmCadenasProductivas::frmCadenasProductivas(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmCadenasProductivas"));
    setWindowTitle(kTituloCadena);
    // Documents of any supplier go into one chain.
    rejilla_ = std::make_unique<RejillaDocumentos>(PoliticaCadena(), kTituloCadena, std::function<QString()>());

    const QString ayudaFecha = QStringLiteral("Fecha con la que se subio a la cadena productiva");
    txtFolio = new sText(this, QStringLiteral("txtFolio"), sText::Numero);
    txtFolio->setHelp(QStringLiteral("Folio del cheque generado"));
    txtFecha = new sText(this, QStringLiteral("txtFecha"), sText::Fecha);
    txtFecha->setHelp(ayudaFecha);
    txtFechaVence = new sText(this, QStringLiteral("txtFechaVence"), sText::Fecha);
    txtFechaVence->setHelp(ayudaFecha);
    for (sText* t : {txtFolio, txtFecha, txtFechaVence}) t->setMaximumWidth(110);
    lblCancelado = EtiquetaCanceladoPago(this);

    auto* g = new QGridLayout;
    g->addWidget(EtiquetaPago(this, QStringLiteral("Folio")), 0, 0);
    g->addWidget(txtFolio, 0, 1);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Fecha")), 0, 2);
    g->addWidget(txtFecha, 0, 3);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Vencimiento")), 0, 4);
    g->addWidget(txtFechaVence, 0, 5);
    g->addWidget(lblCancelado, 0, 6);
    g->setColumnStretch(7, 1);

    btnNuevo = new sButton(QStringLiteral("Nuevo"), this, QStringLiteral("btnNuevo"));
    btnGrabar = new sButton(QStringLiteral("Grabar"), this, QStringLiteral("btnGrabar"));
    btnCancelar = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCancelar"));
    btnSalir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSalir"));
    DisponeVentanaPago(this, g, *rejilla_, {btnNuevo, btnGrabar, btnCancelar, btnSalir}, fg, lblTotal);
    resize(900, 560);

    connect(btnGrabar, &QPushButton::clicked, this, &frmCadenasProductivas::Grabar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmCadenasProductivas::Cancelar);
    connect(btnNuevo, &QPushButton::clicked, this, &frmCadenasProductivas::Nuevo);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(txtFolio, &sText::LostFocus, this, &frmCadenasProductivas::SaleFolio);

    LimpiarCampos();
    ProponeFolio();
    HabilitarControles(true);
    btnNuevo->setEnabled(false);
    btnCancelar->setEnabled(false);
}

frmCadenasProductivas::~frmCadenasProductivas()
{
    // The grid's view reads the documents' rows until it goes: it goes first.
    delete fg;
}

void frmCadenasProductivas::ProponeFolio()
{
    const QSignalBlocker s(txtFolio);
    txtFolio->setText(qlonglong(SiguienteFolioCadena(gConexion)));
}

void frmCadenasProductivas::HabilitarControles(bool habilitar)
{
    txtFecha->setEnabled(habilitar);
    txtFechaVence->setEnabled(habilitar);
    rejilla_->PonEditable(habilitar);
}

void frmCadenasProductivas::LimpiarCampos()
{
    mostrada_.reset();
    txtFecha->setText(QDate::currentDate());
    txtFechaVence->setText(QDate::currentDate());
    rejilla_->PonEditable(true);
    rejilla_->Limpia();
    lblCancelado->setVisible(false);
}

void frmCadenasProductivas::Nuevo()
{
    LimpiarCampos();
    HabilitarControles(true);
    btnNuevo->setEnabled(false);
    btnCancelar->setEnabled(false);
    ProponeFolio();
    txtFolio->setFocus();
}

void frmCadenasProductivas::SaleFolio()
{
    const int32_t folio = FolioTecleado(txtFolio->CurrentText());
    if (folio <= 0) {
        Mensaje(kFaltaFolioCadena, Icono::Informacion, windowTitle());
        txtFolio->setFocus();
        return;
    }
    if (mostrada_ && mostrada_->datos.folio == folio) return;
    bool ok = false;
    const auto cadena = LeeCadena(gConexion, folio, ok);
    if (!ok) return;
    if (cadena) {
        Muestra(*cadena);
        return;
    }
    // A chain being captured keeps its rows under the folio typed.
    if (!mostrada_) return;
    LimpiarCampos();
    HabilitarControles(true);
    btnNuevo->setEnabled(false);
    btnCancelar->setEnabled(false);
}

void frmCadenasProductivas::Muestra(const CadenaGuardada& c)
{
    mostrada_ = c;
    txtFecha->setText(c.datos.fecha);
    txtFechaVence->setText(c.datos.fechaVence);
    lblCancelado->setVisible(c.estatus == QLatin1String("B"));
    rejilla_->Carga(c.datos.documentos);
    btnNuevo->setEnabled(true);
    btnCancelar->setEnabled(true);
    HabilitarControles(false);
}

void frmCadenasProductivas::Grabar()
{
    DatosCadena d;
    d.folio = FolioTecleado(txtFolio->CurrentText());
    d.fecha = FechaCampoPago(txtFecha);
    d.fechaVence = FechaCampoPago(txtFechaVence);
    d.documentos = rejilla_->Documentos();
    d.textoTotal = lblTotal->text();
    if (const auto rechazo = ValidaCadena(d, lblCancelado->isVisible())) {
        Mensaje(rechazo->mensaje, Icono::Informacion, windowTitle());
        QWidget* foco = rechazo->campo == CampoCadena::Fecha        ? txtFecha
                        : rechazo->campo == CampoCadena::FechaVence ? txtFechaVence
                                                                    : static_cast<QWidget*>(txtFolio);
        if (foco->isEnabled()) foco->setFocus();
        return;
    }
    // A stored chain is never written again.
    if (!mostrada_) {
        const ResultadoGuardaCadena r = GuardaCadena(gConexion, d);
        if (r.estado == ResultadoGuardaCadena::Estado::Rechazada) {
            Mensaje(r.mensaje, Icono::Informacion, windowTitle());
            fg->setFocus();
            return;
        }
        if (r.estado == ResultadoGuardaCadena::Estado::Falla) return;
        if (!r.mensaje.isEmpty()) Mensaje(r.mensaje, Icono::Informacion, windowTitle());
    }
    Nuevo();
}

void frmCadenasProductivas::Cancelar()
{
    if (!mostrada_ || lblCancelado->isVisible()) return;
    if (!CancelaCadena(gConexion, mostrada_->datos.folio, mostrada_->version, lblTotal->text())) return;
    Nuevo();
}

}  // namespace provexa::pagos
