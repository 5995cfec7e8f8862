/*
 * Builds the fields and rows shared by windows that pay from a bank account with a journal entry,
 * and keeps the journal number and the names shown in step with what is typed. The constructor
 * lays out the grid and connects the type; a derived window then has to call PreparaCuentaBanco,
 * which connects the account boxes, before it shows a payment or reads the account. The handlers
 * share silencio_: while it is raised, CambiaTipo and ModificadoBanco return at once, so values
 * the window writes do not count as typing.
 */
#include "treasury/forms/ventana_poliza_banco.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/polizas_bancos.h"
#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/seguimiento_orden.h"
#include "purchasing/forms/tipo_poliza_ventana.h"

namespace provexa::pagos {

using controles::sLabel;
using controles::sText;

VentanaPolizaBanco::VentanaPolizaBanco(QWidget* padre, const QString& nombre, const QString& titulo,
                                       const QString& tipo, const QString& nombreTipo, const QString& ayudaFolio,
                                       const QString& ayudaFecha, int ultima)
    : QWidget(padre), tipo_(tipo), nombreTipo_(nombreTipo), ultima_(ultima)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    txtFolio = Campo(QStringLiteral("txtFolio"), sText::Numero, ayudaFolio);
    txtFecha = Campo(QStringLiteral("txtFecha"), sText::Fecha, ayudaFecha);
    txtTipo = Campo(QStringLiteral("txtTipo"), sText::Texto, QStringLiteral("Tipo de poliza"));
    txtTipo->setMaxLength(1);
    lblTipo = EtiquetaPago(this, nombreTipo, QStringLiteral("lblTipo"));
    txtNumero = Campo(QStringLiteral("txtNumero"), sText::Numero, QStringLiteral("Número de póliza"));
    txtUsuario = Campo(QStringLiteral("txtUsuario"), sText::Numero, QStringLiteral("Número de Usuario de Vantrel"));
    txtConcepto = Campo(QStringLiteral("txtConcepto"), sText::Texto, QString());
    txtConcepto->setMaxLength(300);
    for (sText* t : {txtFolio, txtFecha, txtNumero, txtUsuario}) t->setMaximumWidth(110);
    txtTipo->setMaximumWidth(40);
    lblCancelado = EtiquetaCanceladoPago(this);

    // The grid gets no parent here; a derived window has to put Encabezado() into its own layout
    // for these rows to be arranged.
    auto* g = encabezado_ = new QGridLayout;
    g->addWidget(EtiquetaPago(this, QStringLiteral("Folio")), 0, 0);
    g->addWidget(txtFolio, 0, 1);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Fecha")), 0, 2);
    g->addWidget(txtFecha, 0, 3);
    g->addWidget(lblCancelado, 0, ultima);
    auto* poliza = new QHBoxLayout;
    poliza->addWidget(txtTipo);
    poliza->addWidget(lblTipo, 1);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Tipo")), 1, 0);
    g->addLayout(poliza, 1, 1);
    g->addWidget(EtiquetaPago(this, QStringLiteral("No. póliza")), 1, 2);
    g->addWidget(txtNumero, 1, 3);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Usuario")), 1, 4);
    g->addWidget(txtUsuario, 1, 5);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Banco")), 2, 0);
    g->addWidget(AreaCajasNiveles(this, txtCtaBanco, QStringLiteral("txtCtaBanco")), 2, 1, 1, 2);
    lblCuentaBanco = EtiquetaPago(this, QString(), QStringLiteral("lblCuentaBanco"));
    // Starts at column 3 and ends at ultima: with ultima 5 it spans 5 - 2 = 3 columns, 3 to 5. The
    // span needs ultima to be 3 or more.
    g->addWidget(lblCuentaBanco, 2, 3, 1, ultima - 2);
    g->setColumnStretch(ultima + 1, 1);
    connect(txtTipo, &sText::Modificado, this, &VentanaPolizaBanco::CambiaTipo);
}

sText* VentanaPolizaBanco::Campo(const QString& nombre, int tipo, const QString& ayuda)
{
    auto* t = new sText(this, nombre, tipo);
    t->setHelp(ayuda);
    return t;
}

void VentanaPolizaBanco::ColocaConcepto(int fila)
{
    encabezado_->addWidget(EtiquetaPago(this, QStringLiteral("Concepto")), fila, 0);
    encabezado_->addWidget(txtConcepto, fila, 1, 1, ultima_);
}

bool VentanaPolizaBanco::PreparaCuentaBanco(QString& mascara, int& siguiente)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    if (!HayContabilidadPago()) {
        preparada_ = false;
        return false;
    }
    mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
    siguiente = 0;
    // An unreadable mask does not stop the window: true is still returned and siguiente stays 0,
    // so a caller must cope with that tab index and an empty mascara.
    if (mascara.isEmpty()) {
        Mensaje(textos_campos_poliza_pago::kSinMascara, Icono::Critico, windowTitle());
    } else {
        int tab = 0;
        CreaCajasNiveles(kTipoCuenta, mascara, txtCtaBanco, nullptr, tab, siguiente);
        for (sText* c : txtCtaBanco) c->setHelp(QStringLiteral("Cuenta contable del Banco"));
    }
    ConectaCajasCuentaPago(this, txtCtaBanco, [this](int i) { ModificadoBanco(i); });
    for (sText* t : {txtTipo, txtConcepto}) MayusculasPago(t);
    return true;
}

void VentanaPolizaBanco::LimpiaPoliza()
{
    // Without this, writing the type could run CambiaTipo halfway through the clearing, before the
    // number below is in place.
    Silencio s(silencio_);
    txtFecha->setText(QDate::currentDate());
    txtTipo->setText(tipo_);
    lblTipo->setCaption(nombreTipo_);
    {
        ContextoSesion ctx;
        ctx.AbreContable();
        txtNumero->setText(qlonglong(SiguienteNumeroPoliza(ctx.contable, tipo_, QDate::currentDate())));
    }
    txtConcepto->setText(QString());
    txtUsuario->setText(int(gUsuarioContable));
    lblCancelado->setVisible(false);
}

// txtFolio is not among them, so locking the shared fields does not stop another folio from being
// typed.
void VentanaPolizaBanco::HabilitaPoliza(bool habilitar)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtFecha, txtTipo, txtNumero, txtUsuario, txtConcepto})
        w->setEnabled(habilitar);
    for (sText* c : txtCtaBanco) c->setEnabled(habilitar);
}

QString VentanaPolizaBanco::CuentaBanco() const
{
    ContextoSesion ctx;
    ctx.AbreContable();
    return ObtenCuentaDeNiveles(ctx.contable, txtCtaBanco, kTipoCuenta).trimmed();
}

void VentanaPolizaBanco::PonNombreTipo(const QString& tipo)
{
    lblTipo->setCaption(compras::seguimiento::NombreTipoPolizaVentana(tipo).value_or(lblTipo->text()));
}

// Raises no silence of its own. MuestraPoliza holds one around the call; a new caller needs the
// same, or filling the boxes could run ModificadoBanco and BancoElegido as if the user had typed.
void VentanaPolizaBanco::PonCuentaBanco(const QString& cuenta)
{
    ReparteNivelesEnCajas(cuenta, txtCtaBanco, kTipoCuenta);
    ContextoSesion ctx;
    ctx.AbreContable();
    lblCuentaBanco->setCaption(BuscaNombreCuenta(ctx.contable, cuenta));
}

void VentanaPolizaBanco::CambiaTipo()
{
    if (silencio_) return;
    // CambiaTipoPolizaPago is given txtTipo itself and can write it, since an empty type becomes
    // tipo_; the silence keeps that write from coming back here.
    Silencio s(silencio_);
    CambiaTipoPolizaPago(txtTipo, lblTipo, txtNumero, txtFecha, tipo_);
}

void VentanaPolizaBanco::ModificadoBanco(int i)
{
    if (silencio_) return;
    // Held to the end of the method, so it also covers BancoElegido: what a window writes to these
    // fields in its follow-up starts no second change.
    Silencio s(silencio_);
    const QString cuenta = CambiaNivelCuentaPago(txtCtaBanco, i, lblCuentaBanco, false, windowTitle());
    if (!cuenta.isEmpty()) BancoElegido(cuenta);
}

}  // namespace provexa::pagos
