/*
 * Builds a text box for each level of the account and cost-centre masks, fills the boxes with the
 * stored names and saves them together with the printing level. The constructor lays out the fixed
 * parts and then calls Carga, which reads the masks, creates the boxes and sets the two level
 * counts. Graba depends on those counts to know which boxes to store, and refuses to save while
 * the account count is zero.
 */
#include "admin/forms/frm_personalizar_nombre_niveles.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "admin/nombres_niveles.h"
#include "accountinglink/contexto_sesion.h"
#include "core/parametros.h"
#include "accountinglink/enlace_contable.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

using controles::sButton;
using controles::sText;
namespace tn = admin::textos_niveles;

namespace {

// The names fit their columns whatever the width of the level.
constexpr int kLargoNombre = 50;

// Counts the widths found in the mask and caps the count: with a maximum of 5, three widths give 3
// and seven give 5. An empty mask gives 0 without being parsed.
int Niveles(const QString& mascara, int maximo)
{
    return mascara.isEmpty() ? 0 : std::min<int>(int(AnchosDeMascara(mascara).size()), maximo);
}

// Stops at the level count or at the end of the list, whichever comes first: 3 levels with 5 boxes
// read the first 3. With 0 levels the result is an empty list.
QStringList Textos(const QList<sText*>& cajas, int niveles)
{
    QStringList r;
    for (int i = 0; i < niveles && i < cajas.size(); ++i) r << cajas[i]->TextoSinFormato();
    return r;
}

}  // namespace

frmPersonalizarNombreNiveles::frmPersonalizarNombreNiveles(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmPersonalizarNombreNiveles"));
    setWindowTitle(tn::kTitulo);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* raiz = new QVBoxLayout(this);
    auto* marcos = new QHBoxLayout;
    auto* frame2 = new QGroupBox(QStringLiteral("CUENTAS"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    (new QVBoxLayout(frame2))
        ->addWidget(AreaCajasNivelesConEtiquetas(frame2, txtCuenta, lblCuenta, QStringLiteral("txtCuenta"),
                                                 QStringLiteral("lblCuenta")));
    auto* frame3 = new QGroupBox(QStringLiteral("CENTRO DE COSTO"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    (new QVBoxLayout(frame3))
        ->addWidget(AreaCajasNivelesConEtiquetas(frame3, txtCentroCosto, lblCCosto, QStringLiteral("txtCentroCosto"),
                                                 QStringLiteral("lblCCosto")));
    marcos->addWidget(frame2);
    marcos->addWidget(frame3);
    raiz->addLayout(marcos, 1);

    auto* pie = new QHBoxLayout;
    auto* frame1 = new QGroupBox(QStringLiteral("Nivel de Nombre Cuentas"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* h = new QHBoxLayout(frame1);
    h->addWidget(new QLabel(QStringLiteral("Nivel"), frame1));
    txtNivel = new sText(frame1, QStringLiteral("txtNivel"), sText::Numero);
    txtNivel->setAlineacion(1);
    txtNivel->setMaxLength(1);
    h->addWidget(txtNivel);
    pie->addWidget(frame1);
    pie->addStretch();
    btnGrabar = new sButton(QStringLiteral("&Grabar"), this, QStringLiteral("btnGrabar"));
    btnSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    pie->addWidget(btnGrabar);
    pie->addWidget(btnSalir);
    raiz->addLayout(pie);
    connect(btnGrabar, &QPushButton::clicked, this, [this] { Graba(); });
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
    // Has to come last, as it fills the box lists and txtNivel created above.
    Carga();
}

void frmPersonalizarNombreNiveles::Carga()
{
    ContextoSesion ctx;
    // The accounting connection is opened only for a company with the accounting link on; the
    // masks are read through ctx.contable either way.
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta).trimmed();
    // Without an account mask the loading ends here: both counts stay at 0, the cost-centre mask
    // is not read and no names are loaded.
    if (mascara.isEmpty()) {
        Mensaje(tn::kSinMascara);
        return;
    }
    int tab = 0, siguiente = 0;
    CreaCajasNiveles(kTipoCCosto, mascara, txtCuenta, &lblCuenta, tab, siguiente);
    nivelesCuenta_ = Niveles(mascara, admin::kMaxNivelesCuenta);
    const QString mascaraCC = LeeMascaraContable(ctx.contable, kTipoCCosto).trimmed();
    if (mascaraCC.isEmpty()) {
        // Without a cost-centre mask no further boxes are created, and the first box and label,
        // already in the lists, are hidden. first() needs a list that is not empty, so this relies
        // on the constructor having filled both.
        txtCentroCosto.first()->setVisible(false);
        lblCCosto.first()->setVisible(false);
    } else {
        // Carries on from the value the account boxes left, so the cost-centre boxes follow them
        // in order.
        tab = siguiente;
        CreaCajasNiveles(kTipoCCosto, mascaraCC, txtCentroCosto, &lblCCosto, tab, siguiente);
        nivelesCCosto_ = Niveles(mascaraCC, admin::kMaxNivelesCCosto);
    }
    // Comes after both creation steps, so the boxes they add get this limit as well.
    for (sText* c : txtCuenta + txtCentroCosto) c->setMaxLength(kLargoNombre);

    bool ok = false;
    const auto n = admin::LeeNombresNiveles(ctx.empresa, ctx.claveEmpresa, ok);
    if (!n) return;
    // value(i) gives an empty text past the end of the stored list, so a level without a stored
    // name shows a blank box.
    for (int i = 0; i < nivelesCuenta_ && i < txtCuenta.size(); ++i) txtCuenta[i]->setText(n->cuentas.value(i));
    for (int i = 0; i < nivelesCCosto_ && i < txtCentroCosto.size(); ++i) txtCentroCosto[i]->setText(n->ccostos.value(i));
    txtNivel->setText(n->nivelImprimir);
}

bool frmPersonalizarNombreNiveles::Graba()
{
    if (nivelesCuenta_ == 0) {
        Mensaje(tn::kSinMascara);
        return false;
    }
    // An empty box converts to 0, which passes the check below and is saved as level 0.
    const int nivel = txtNivel->TextoSinFormato().trimmed().toInt();
    if (nivel > nivelesCuenta_) {
        Mensaje(tn::kNivelExcedido, Icono::Informacion, windowTitle());
        // With 3 account levels and a 5 typed, the box is corrected to 3 and nothing is saved; the
        // user has to press Grabar again.
        txtNivel->setText(nivelesCuenta_);
        PonFoco(txtNivel);
        return false;
    }
    const ContextoSesion ctx;
    return admin::GuardaNombresNiveles(
        ctx.empresa, ctx.claveEmpresa,
        {.cuentas = Textos(txtCuenta, nivelesCuenta_), .ccostos = Textos(txtCentroCosto, nivelesCCosto_), .nivelImprimir = nivel});
}

}  // namespace provexa
