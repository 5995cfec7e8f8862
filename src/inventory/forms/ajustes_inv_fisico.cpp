/*
 * Asks for confirmation, applies the physical count's differences to the stock and shows how many
 * records have been processed. The constructor builds the controls in code and ties the two
 * buttons to Procesar and to closing. CorreAjuste does the work inside the button's click and
 * reports progress through a callback, and its result decides whether the window closes.
 */
#include "inventory/forms/ajustes_inv_fisico.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/sesion.h"
#include "inventory/physical/proceso_inv_fisico.h"
#include "inventory/physical/textos_diferencias.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::conteo {

using controles::sButton;
using controles::sLabel;

AjustesInvFisico::AjustesInvFisico(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("AjustesInvFisico"));
    setWindowTitle(textos::kTituloAjustes);
    // Qt deletes the window once it closes, so it must be created with new and no pointer to it
    // may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(460);
    auto* raiz = new QVBoxLayout(this);
    auto* piel = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    piel->setCaption(textos::kTituloAjustes);
    raiz->addWidget(piel);
    auto* marco = new controles::sFrame(QStringLiteral("Ajustes al Inventario Físico"), this, QStringLiteral("Frame1"));
    auto* v = new QVBoxLayout(marco);
    auto* texto = new sLabel(marco, QStringLiteral("Label2"));
    texto->setWordWrap(true);
    texto->setCaption(QStringLiteral("En este proceso se aplicaran las diferencias del Inventario Físico VS Teórico a las "
                                     "existencias actuales, por lo que se recomienda realizar un RESPALDO de la Base de "
                                     "Datos. "));
    v->addWidget(texto);
    auto* fila = new QHBoxLayout;
    auto* rotulo = new sLabel(marco, QStringLiteral("Label3"));
    rotulo->setCaption(QStringLiteral("Registros Procesados"));
    Label1 = new sLabel(marco, QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("0"));
    fila->addWidget(rotulo);
    fila->addWidget(Label1, 1);
    v->addLayout(fila);
    raiz->addWidget(marco);
    auto* botones = new QHBoxLayout;
    Actualizar = new sButton(QStringLiteral("Procesar"), this, QStringLiteral("Actualizar"));
    SALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("SALIR"));
    botones->addStretch();
    botones->addWidget(Actualizar);
    botones->addWidget(SALIR);
    raiz->addLayout(botones);
    connect(Actualizar, &sButton::Click, this, &AjustesInvFisico::Procesar);
    connect(SALIR, &sButton::Click, this, &QWidget::close);
}

void AjustesInvFisico::Procesar()
{
    // Any answer other than Si closes the window with nothing applied.
    if (Pregunta(textos::kPreguntaAjuste, textos::kTituloProceso, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) {
        close();
        return;
    }
    setCursor(Qt::WaitCursor);
    const ContextoSesion ctx;
    // The callback runs while CorreAjuste is still busy. The label is repainted at once because an
    // ordinary update would wait for the event loop, and the count would not be seen moving.
    const bool cierra = CorreAjuste(ctx, [this](int n) {
        Label1->setCaption(QString::number(n));
        Label1->repaint();
    });
    unsetCursor();
    // A false result keeps the window open, with the last count still in Label1.
    if (cierra) close();
}

}  // namespace provexa::conteo
