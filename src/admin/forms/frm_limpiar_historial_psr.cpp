/*
 * Takes a warehouse key from a catalogue box and hands it, without formatting, to the clean-up on
 * the shared connection. The result decides whether the success message appears, and the texts in
 * the connection's error list follow, one message each. With no connection or no warehouse the
 * button does nothing visible.
 */
#include "admin/forms/frm_limpiar_historial_psr.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "admin/limpieza_reorden.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

using controles::sButton;
using controles::sLabel;
using controles::sText;

frmLimpiarHistorialPSR::frmLimpiarHistorialPSR(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmLimpiarHistorialPSR"));
    setWindowTitle(QStringLiteral("Limpiar Historial"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    auto* campos = new QGridLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Almacén"), this);
    etiqueta->setObjectName(QStringLiteral("Label1"));
    txtAlmacen = new sText(this, QStringLiteral("txtAlmacen"), sText::Catalogo);
    txtAlmacen->setCatalogo(QStringLiteral("INV_Almacen"));
    txtAlmacen->setAdoCampo(QStringLiteral("ALM_Clave"));
    // Digits only, no zero and at most four characters, so the largest key is 9999.
    txtAlmacen->setSoloDigitos();
    txtAlmacen->setEditPermiteCero(false);
    txtAlmacen->setMaxLength(4);
    txtAlmacen->setMaximumWidth(70);
    txtAlmacen->setHelp(QStringLiteral("Clave del almacén."));
    lblAlmacen = new sLabel(this, QStringLiteral("lblAlmacen"));
    lblAlmacen->setFrameShape(QFrame::Panel);
    lblAlmacen->setFrameShadow(QFrame::Sunken);
    lblAlmacen->setMinimumWidth(260);
    txtAlmacen->setLabel(lblAlmacen);
    campos->addWidget(etiqueta, 0, 0);
    campos->addWidget(txtAlmacen, 0, 1);
    campos->addWidget(lblAlmacen, 0, 2);
    raiz->addLayout(campos);
    auto* botones = new QHBoxLayout;
    btnLimpiar = new sButton(QStringLiteral("Limpiar"), this, QStringLiteral("btnLimpiar"));
    btnSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    botones->addStretch();
    botones->addWidget(btnLimpiar);
    botones->addWidget(btnSalir);
    raiz->addLayout(botones);
    connect(btnLimpiar, &QPushButton::clicked, this, &frmLimpiarHistorialPSR::Limpiar);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
}

void frmLimpiarHistorialPSR::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Later show events leave the window where the user has put it.
    if (centrada_) return;
    centrada_ = true;
    CentraForma(this);
}

void frmLimpiarHistorialPSR::Limpiar()
{
    if (!gConexion) return;
    const ResultadoLimpiezaPSR r = LimpiaHistorialPSR(*gConexion, txtAlmacen->TextoSinFormato());
    // Leaves before the error list is read, so a missing warehouse brings up no message of any
    // kind.
    if (r == ResultadoLimpiezaPSR::SinAlmacen) return;
    if (r == ResultadoLimpiezaPSR::Limpio) Mensaje(QStringLiteral("Listo"), Icono::Informacion, windowTitle());
    // The list is read whatever the result was: errors can follow "Listo", and a result other than
    // Limpio shows these texts alone. An empty list shows nothing.
    for (const QString& t : TextosErroresConexion(*gConexion)) Mensaje(t, Icono::Critico, QStringLiteral("ERROR"));
}

}  // namespace provexa
