/*
 * Window for returning goods of an earlier requisition to the warehouse. The constructor obtains
 * the document's design from the session and hands a new document to the base window; the
 * overrides then build the controls, wire them and show the document's values. Edits travel from a
 * field to the document through ValidaCampo and Modificado, and come back to the screen through
 * Muestra. The document holds the data, so the controls are only a view of its header.
 */
#include "inventory/forms/frm_devrequisiciones.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accountinglink/enlace_contable.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/parametros.h"
#include "inventory/devoluciones/textos_devrq.h"
#include "inventory/forms/frm_otras_entradas_salidas.h"
#include "inventory/forms/partes_ventana_stock.h"
#include "inventory/movements/textos_oes.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::devrq {

using controles::sLabel;
using controles::sText;
using ui::BotonBarra;
namespace txo = oes::textos;

namespace {

constexpr int kAyudaDevRq = 1032;
// Each value doubles as the index of its box in stxtCES. Requisicion is left out because it has a
// text box of its own, connected separately.
const CampoDevRq kCamposDevRq[] = {CampoDevRq::Tipo, CampoDevRq::Observaciones, CampoDevRq::Folio, CampoDevRq::Fecha};

}  // namespace

frmDEVREQUISICIONES::frmDEVREQUISICIONES(QWidget* padre)
    : VentanaDocumentoStock(QStringLiteral("frmDEVREQUISICIONES"), txo::kCaption, kAyudaDevRq, padre)
{
    // The masks are read with the accounting connection open for this opening only.
    ContextoSesion ctx;
    // Has to come before the design is read, since the masks are taken over this connection;
    // without the accounting link it is skipped.
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    const std::optional<DisenoDevRq> diseno = DocumentoDevRq::DisenoDeSesion(ctx);
    // Leaves the window without a document; Preparada() is what callers and Muestra test before
    // touching one.
    if (!diseno) return;
    Inicia(std::make_unique<DocumentoDevRq>(ctx, *diseno));
}

// Needs the document in place, because the design and the number of cost-centre boxes are read
// from it.
void frmDEVREQUISICIONES::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    // The first number of each entry is the index in stxtCES. Indexes 4 and 5 are not requested,
    // so nothing below may use them.
    QGridLayout* g = CreaEncabezado(
        raiz, textos::kBanner,
        {{0, sText::Numero, ""},
         {1, sText::Numero, "Clave del Tipo de Origen/Destino:  de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."},
         {2, sText::Numero, "Clave del Almacén a Afectar: Numérico de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."},
         {3, sText::Texto, "Observaciones: Hasta 100 caracteres."},
         {6, sText::Numero, "Indique el folio de la DEVOLUCION"},
         {7, sText::Fecha, "Indique la fecha de la DEVOLUCION"}});
    const DisenoDevRq& diseno = Documento().diseno;
    txtFolREQUISICION = new sText(this, QStringLiteral("txtFolREQUISICION"), sText::Numero);
    txtFolREQUISICION->setHelp(QStringLiteral("Indique el folio de la REQUISICION de la que va a hacer la DEVOLUCION"));
    txtClaveDire = new sText(this, QStringLiteral("txtClaveDire"), sText::Numero);
    txtClaveDire->setHelp(QStringLiteral("Clave de la dirección de área, de 1 a 9999."));
    txtClaveDepa = new sText(this, QStringLiteral("txtClaveDepa"), sText::Numero);
    txtClaveDepa->setHelp(QStringLiteral("Clave del centro de costo, de 6 dígitos."));
    txtCuentaMAYOR = new sText(this, QStringLiteral("txtCuentaMAYOR"), sText::Numero);
    txtCuentaMAYOR->setHelp(QStringLiteral("Cuenta de mayor del catálogo de contabilidad, 4 posiciones."));
    // With the accounting link the list of account widths must not be empty, as front() on an
    // empty list is undefined. The first width is that of the major account.
    if (diseno.enlace) txtCuentaMAYOR->setMaxLength(diseno.anchosCuenta.front());
    for (sText* t : {txtFolREQUISICION, txtClaveDire, txtClaveDepa, txtCuentaMAYOR}) t->setMaximumWidth(80);
    // Disabled because the user does not type these values; they come with the requisition and are
    // shown from the document.
    for (sText* t : {stxtCES[1], stxtCES[2], txtClaveDire, txtClaveDepa, txtCuentaMAYOR}) t->setEnabled(false);
    lblNomTitDire = Etiqueta(QString(), QStringLiteral("lblNomTitDire"));
    lblNomTitDepa = Etiqueta(QString(), QStringLiteral("lblNomTitDepa"));

    g->addWidget(Etiqueta(QStringLiteral("Requisición:")), 2, 0);
    g->addWidget(txtFolREQUISICION, 2, 1);
    stock::FilaClaveStock(g, 3, Etiqueta(QStringLiteral("Clave de DESTINO")), stxtCES[1], slblCES[1]);
    stock::FilaClaveStock(g, 4, Etiqueta(QStringLiteral("A l m a c é n:")), stxtCES[2], slblCES[2]);
    stock::FilaClaveStock(g, 5, Etiqueta(QStringLiteral("Dirección:")), txtClaveDire, lblNomTitDire);
    stock::FilaClaveStock(g, 6, Etiqueta(QStringLiteral("Departamento:")), txtClaveDepa, lblNomTitDepa);
    g->addWidget(Etiqueta(QStringLiteral("Cuenta de Mayor:")), 7, 0);
    g->addWidget(txtCuentaMAYOR, 7, 1);
    auto* cajas = new QHBoxLayout;
    cajas->addWidget(Etiqueta(QStringLiteral("Centro de Costos:")));
    // The number of boxes is settled here, once. If the header has three entries, the boxes are
    // named txtCentrodeCostos(0) to (2).
    for (qsizetype k = 0; k < Documento().encabezado.cajasCCosto.size(); ++k) {
        auto* t = new sText(this, QStringLiteral("txtCentrodeCostos(%1)").arg(k), sText::Texto);
        t->setHelp(QStringLiteral("Centro de Costos para aplicacion contable"));
        t->setReadOnly(true);
        t->setMaximumWidth(50);
        txtCentrodeCostos.push_back(t);
        cajas->addWidget(t);
    }
    cajas->addStretch();
    g->addLayout(cajas, 7, 2);
    g->addWidget(Etiqueta(QStringLiteral("Observaciones:")), 8, 0);
    g->addWidget(stxtCES[3], 8, 1, 1, 4);
    CreaBanners(g, 2, 3);

    raiz->addWidget(CreaRejilla(Documento().datos), 1);
    CreaPie(raiz);
    resize(980, 680);
}

void frmDEVREQUISICIONES::Conecta()
{
    // The field code is captured by value, as the handlers outlive this function.
    const auto conectaCampo = [this](sText* t, CampoDevRq campo) {
        ConectaCampo(
            t, [this, campo](const QVariant& v) { return Documento().ValidaCampo(campo, v); },
            [this, campo](const QVariant& v) { Documento().Modificado(campo, v); });
    };
    for (CampoDevRq campo : kCamposDevRq) conectaCampo(stxtCES[size_t(campo)], campo);
    conectaCampo(txtFolREQUISICION, CampoDevRq::Requisicion);
    connect(stxtCES[0], &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == controles::kTeclaF2 || *tecla == controles::kTeclaF3) {
            // Read before the key is cleared on the next line; afterwards F3 could no longer be
            // told from F2.
            const bool numerico = *tecla == controles::kTeclaF3;
            *tecla = 0;
            BuscaTipo(numerico);
        }
    });
}

void frmDEVREQUISICIONES::Muestra()
{
    if (!Preparada()) return;
    const EncabezadoDevRq& e = Documento().encabezado;
    // The previous flag is kept and put back at the end, so a call made while another display is
    // under way does not clear it too early.
    const bool antes = mostrando_;
    mostrando_ = true;
    MuestraComun();
    // Zero stands for "not set" in the header: 0 gives an empty field, 45 shows 45.
    const auto numero = [](int n) { return n == 0 ? QVariant(QString()) : QVariant(n); };
    txtFolREQUISICION->setText(numero(e.folioRequisicion));
    txtClaveDire->setText(numero(e.direccion));
    txtClaveDepa->setText(numero(e.departamento));
    txtCuentaMAYOR->setText(numero(e.cuentaMayor));
    lblNomTitDire->setCaption(e.nombreDireccion);
    lblNomTitDepa->setCaption(e.nombreDepartamento);
    // value() gives an empty text when the header has fewer entries than there are boxes, where
    // plain indexing would run past the end.
    for (size_t k = 0; k < txtCentrodeCostos.size(); ++k) txtCentrodeCostos[k]->setText(e.cajasCCosto.value(qsizetype(k)));
    mostrando_ = antes;
}

// Only the requisition folio is answered here; any other focus request gets nullptr.
QWidget* frmDEVREQUISICIONES::CampoDeFoco(FocoDevRq foco)
{
    // Origin and warehouse come with the requisition.
    return foco == FocoDevRq::Requisicion ? txtFolREQUISICION : nullptr;
}


// Lets the user pick the type from the catalogue and treats the choice like a typed one: validated
// first, then stored in the document, then redrawn.
void frmDEVREQUISICIONES::BuscaTipo(bool numerico)
{
    ui::Localizar dlg(this);
    PreparaCatalogo(dlg, numerico);
    PonCatalogoTipos(dlg);
    // Reset so that closing the dialog without a choice leaves 0, which the test below discards. A
    // code that is not a number also becomes 0 through toInt().
    dlg.CodigoSalida = 0;
    dlg.exec();
    const int clave = dlg.CodigoSalida.toInt();
    if (clave > 0 && Documento().ValidaCampo(CampoDevRq::Tipo, clave)) {
        Documento().Modificado(CampoDevRq::Tipo, clave);
        Muestra();
    }
    // Runs whether or not a type was accepted, so the user always returns to the field the search
    // began from.
    stxtCES[0]->setFocus();
}

}  // namespace provexa::devrq
