#include "treasury/forms/ventana_recibo.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>

#include "budget/polizas_bancos.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "treasury/forms/vd_frm_clave_autorizacion.h"
#include "ui/forms/btn_barra.h"

namespace provexa::recibos {

using controles::sText;

VentanaRecibo::VentanaRecibo(QWidget* padre) : QWidget(padre), con_(gConexion), repo_(gConexion)
{
    PideAutorizacion = [this](const QString& folio) { return VDFrmClavedeAutorizacion::Autoriza(folio, this); };
}

QVBoxLayout* VentanaRecibo::CreaRaiz()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos::kEncabezadoRecibo);
    raiz->addWidget(NewSkin1);
    return raiz;
}

controles::sLabel* VentanaRecibo::Etiqueta(const QString& texto, const QString& nombre)
{
    auto* l = new controles::sLabel(this, nombre);
    l->setCaption(texto);
    return l;
}

void VentanaRecibo::CreaCampos()
{
    txtFolio = new sText(this, QStringLiteral("txtFolio"), sText::Numero);
    txtFolio->setAlineacion(1);
    txtFolio->setMaximumWidth(90);
    txtFolio->setHelp(QStringLiteral("Folio del Recibo Oficial"));
    for (int i = 0; i < dato::kCampos; ++i) {
        const int tipo = i == dato::kFecha || i == dato::kFechaEjercido ? sText::Fecha
                         : i == dato::kPoliza                           ? sText::Numero
                                                                        : sText::Texto;
        txtDato[size_t(i)] = new sText(this, QStringLiteral("txtDato(%1)").arg(i), tipo);
    }
    txtDato[dato::kReferencia]->setHelp(textos::kAyudaModos);
    chkEjercer = new QCheckBox(QStringLiteral("Saldo Ejercido"), this);
    chkEjercer->setObjectName(QStringLiteral("chkEjercer"));
}

void VentanaRecibo::CreaMarcas(QBoxLayout* fila, bool conNoValidar)
{
    marcas_ = ConstruyeMarcasRecibo(this, fila, conNoValidar);
    lblComprometido = marcas_.lblComprometido;
    lblActualizado = marcas_.lblActualizado;
    lblBaja = marcas_.lblBaja;
    lblAnterior = marcas_.lblAnterior;
    lblSaldos = marcas_.lblSaldos;
    lblSinPresupuesto = marcas_.lblSinPresupuesto;
    fraContrasena = marcas_.fraContrasena;
    txtContrasena = marcas_.txtContrasena;
    btnAceptarContra = marcas_.btnAceptarContra;
}

void VentanaRecibo::ConectaEjercidoYModos()
{
    connect(btnAceptarContra, &QPushButton::clicked, this, &VentanaRecibo::AceptaContrasena);
    connect(txtContrasena, &QLineEdit::returnPressed, this, &VentanaRecibo::AceptaContrasena);
    // Ticked or not, by the user or by the program, the exercised data start empty.
    connect(chkEjercer, &QCheckBox::toggled, this, [this](bool marcado) {
        for (int i : {dato::kPoliza, dato::kTipoPoliza, dato::kFechaEjercido}) {
            txtDato[size_t(i)]->clear();
            txtDato[size_t(i)]->setEnabled(marcado);
        }
        lblTipo->clear();
    });
    connect(chkEjercer, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado) txtDato[dato::kPoliza]->setFocus();
    });
}

void VentanaRecibo::Cambio()
{
    if (!lblActualizado->isVisibleTo(this)) return;
    CambioEjercido = true;
    chkEjercer->setEnabled(true);
    PolizaAnterior = TextoALargo(txtDato[dato::kPoliza]->TextoSinFormato().trimmed());
    TipoPolAnterior = txtDato[dato::kTipoPoliza]->text().trimmed();
    FechaEjercidoAnterior = FechaDe(dato::kFechaEjercido);
    BARRA->setUpBAJA(false);
}

void VentanaRecibo::Navega(RepositorioRecibos::Accion accion)
{
    const RepositorioRecibos::Busqueda b = repo_.Busca(accion, FolioEnPantalla());
    if (!b.ok || !b.folio) return;
    txtFolio->setText(*b.folio);
    CargaFolio(*b.folio);
}

void VentanaRecibo::Cerrar()
{
    LiberaFolios();
    controles::MuestraAyuda(QString());
    close();
}

void VentanaRecibo::AceptaContrasena()
{
    AplicaModos(EventoModos{TipoEventoModos::AceptaContrasena, false, txtContrasena->text()});
}

bool VentanaRecibo::CampoConValor(sText* campo) { return CampoConValorRecibo(campo); }

void VentanaRecibo::AplicaModos(const EventoModos& evento)
{
    AplicaModosRecibo(modos_, evento, marcas_, chkEjercer, txtDato[dato::kBeneficiario], txtDato[dato::kReferencia],
                      windowTitle());
}

void VentanaRecibo::MuestraModos() { MuestraModosRecibo(marcas_, modos_); }

void VentanaRecibo::MuestraEstatus(const EstatusRecibo* estatus) { MuestraEstatusRecibo(marcas_, estatus); }

bool VentanaRecibo::EstatusMostrado() const
{
    return lblComprometido->isVisibleTo(this) || lblBaja->isVisibleTo(this) || lblActualizado->isVisibleTo(this);
}

void VentanaRecibo::LiberaFolios() { repo_.LiberaFolios(); }

int32_t VentanaRecibo::FolioEnPantalla() const { return TextoALargo(txtFolio->TextoSinFormato().trimmed()); }

QDate VentanaRecibo::FechaDe(int i) const
{
    sText* campo = txtDato[size_t(i)];
    return campo->text().trimmed().isEmpty() ? QDate() : campo->Text().toDate();
}

void VentanaRecibo::CompruebaPolizaEjercida()
{
    if (!chkEjercer->isEnabled()) return;
    const long poliza = TextoALargo(txtDato[dato::kPoliza]->TextoSinFormato().trimmed());
    const QString tipo = txtDato[dato::kTipoPoliza]->text().trimmed();
    const QDate fecha = FechaDe(dato::kFechaEjercido);
    if (poliza <= 0 || tipo.isEmpty() || !fecha.isValid()) return;
    if (ExistePolizaEjercicio(poliza, tipo, fecha)) {
        BARRA->setBtnDEFAULT(10);
        BARRA->setFocus();
        return;
    }
    Mensaje(textos::kPolizaNoExiste, Icono::Informacion, windowTitle());
    for (int k : {dato::kPoliza, dato::kTipoPoliza, dato::kFechaEjercido}) txtDato[size_t(k)]->clear();
    lblTipo->clear();
    txtDato[dato::kPoliza]->setFocus();
}

void VentanaRecibo::ReportaFalla(bool modificado)
{
    if (modificado)
        AvisaDocumentoModificado();
    else
        ManejaErrorBD(con_);
}

}  // namespace provexa::recibos
