/*
 * Asks for a warehouse, the products to include and an order, and then runs the report of
 * differences between the physical count and the theoretical stock. The constructor builds the
 * window and wires the warehouse field, whose name label is kept in step by validation and by the
 * catalogue search. Imprimir asks for confirmation, turns the radio buttons into parameters and
 * hands them to CorreDiferencias, which does the work.
 */
#include "inventory/forms/diferencias_inv_fisico.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/sesion.h"
#include "inventory/forms/partes_ventana_stock.h"
#include "inventory/physical/proceso_inv_fisico.h"
#include "inventory/physical/textos_diferencias.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::conteo {

using controles::sButton;
using controles::sLabel;
using controles::sText;

DiferenciasInvFisico::DiferenciasInvFisico(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("DiferenciasInvFisico"));
    setWindowTitle(textos::kTituloDiferencias);
    // Closing destroys the window, so it has to be created with new, and nobody may keep using a
    // pointer to it after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    auto* piel = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    piel->setCaption(QStringLiteral("Diferencias de Inventario Fisico VS Teórico"));
    raiz->addWidget(piel);

    auto* fila = new QHBoxLayout;
    sLabel2[0] = new sLabel(this, QStringLiteral("sLabel2(0)"));
    sLabel2[0]->setCaption(QStringLiteral("Almacén"));
    sText1 = new sText(this, QStringLiteral("sText1"), sText::Numero);
    sText1->setHelp(textos::kAyudaAlmacenDiferencias);
    // The starting warehouse is 1, the same number whose name is looked up further down; change
    // both together.
    sText1->setText(1);
    sLabel2[1] = new sLabel(this, QStringLiteral("sLabel2(1)"));
    fila->addWidget(sLabel2[0]);
    fila->addWidget(sText1);
    fila->addWidget(sLabel2[1], 1);
    raiz->addLayout(fila);

    auto* cuerpo = new QHBoxLayout;
    auto* marco = new controles::sFrame(QStringLiteral("Seleccione opciones de impresión"), this, QStringLiteral("Frame1"));
    auto* g = new QGridLayout(marco);
    // The order of these texts fixes the meaning of the Option2 indexes that Imprimir tests.
    const QString opciones[] = {QStringLiteral("Obtener diferencias de TODOS los productos"),
                                QStringLiteral("Obtener diferencias de SÓLO lo capturado"),
                                QStringLiteral("Obtener listado de lo NO capturado")};
    for (int i = 0; i < 3; ++i) {
        Option2[size_t(i)] = new QRadioButton(opciones[i], marco);
        Option2[size_t(i)]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        g->addWidget(Option2[size_t(i)], i, 0, 1, 3);
    }
    auto* orden = new sLabel(marco, QStringLiteral("Label3"));
    orden->setCaption(QStringLiteral("Por LINEA y.."));
    g->addWidget(orden, 3, 0);
    // Radio buttons with the same parent exclude each other. The two orders get a parent of their
    // own, so choosing one does not clear the choice among the three options above.
    auto* grupoOrden = new QWidget(marco);
    auto* h = new QHBoxLayout(grupoOrden);
    h->setContentsMargins(0, 0, 0, 0);
    const QString ordenes[] = {QStringLiteral("Alfabético"), QStringLiteral("Numérico")};
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)] = new QRadioButton(ordenes[i], grupoOrden);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        h->addWidget(Option1[size_t(i)]);
        stock::NavegaConEnter(Option1[size_t(i)]);
    }
    g->addWidget(grupoOrden, 3, 1, 1, 2);
    // One button in each group starts checked, so Imprimir finds a choice in both: all products,
    // in alphabetical order.
    Option2[0]->setChecked(true);
    Option1[0]->setChecked(true);
    cuerpo->addWidget(marco, 2);
    sLabel1 = new sLabel(this, QStringLiteral("sLabel1"));
    sLabel1->setWordWrap(true);
    sLabel1->setCaption(QStringLiteral(
        "Las diferencias se pueden obtener sólo de los productos capturados en el inventario físico, o de todos los "
        "productos, tomando como cero la existencia física de los productos no capturados."));
    cuerpo->addWidget(sLabel1, 1);
    raiz->addLayout(cuerpo);

    auto* botones = new QHBoxLayout;
    IMPRIMIR = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("IMPRIMIR"));
    SALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("SALIR"));
    botones->addStretch();
    botones->addWidget(IMPRIMIR);
    botones->addWidget(SALIR);
    raiz->addLayout(botones);

    // Validation is connected only below, so the name for the initial warehouse is filled in here.
    // If warehouse 1 does not exist, the label stays empty.
    if (const ContextoSesion ctx; const auto nombre = NombreAlmacenDiferencias(ctx.empresa, 1))
        sLabel2[1]->setCaption(*nombre);

    connect(sText1, &sText::GotFocus, this, [this] { controles::MuestraAyuda(sText1->Help()); });
    connect(sText1, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == controles::kTeclaF2 || *tecla == controles::kTeclaF3) {
            // Worked out before the key is set to 0, because afterwards F3 could not be told from
            // F2.
            const bool porClave = *tecla == controles::kTeclaF3;
            *tecla = 0;
            BuscaAlmacen(porClave);
        }
    });
    // Refuses a warehouse that has no name on record and leaves the previous name showing. The
    // value is cut to a whole number, so 3.7 looks up warehouse 3.
    connect(sText1, &sText::Validar, this, [this](const QVariant& valor, bool* cancelar) {
        const ContextoSesion ctx;
        const auto nombre = NombreAlmacenDiferencias(ctx.empresa, int(valor.toDouble()));
        if (!nombre) *cancelar = true;
        else sLabel2[1]->setCaption(*nombre);
    });
    connect(IMPRIMIR, &sButton::Click, this, &DiferenciasInvFisico::Imprimir);
    connect(SALIR, &sButton::Click, this, &QWidget::close);
}

// Removes thousands commas before converting, because toInt rejects them: "1,204" gives 1204.
// Empty or non-numeric text gives 0.
int DiferenciasInvFisico::Almacen() const
{
    return sText1->TextoSinFormato().trimmed().remove(QLatin1Char(',')).toInt();
}

// Writes number and name together, so they match at once. Without a choice both stay as they were,
// and in either case the focus returns to the field.
void DiferenciasInvFisico::BuscaAlmacen(bool porClave)
{
    if (const auto a = stock::EligeAlmacenStock(this, textos::kCatalogoALMACENES, 2, porClave)) {
        sText1->setText(a->clave);
        sLabel2[1]->setCaption(a->nombre);
    }
    sText1->setFocus();
}

// Any answer other than Si closes the window, and the return right after close() keeps the report
// from running. After a report the window stays open for another one.
void DiferenciasInvFisico::Imprimir()
{
    if (Pregunta(textos::kPreguntaDiferencias, textos::kTituloProceso, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) {
        close();
        return;
    }
    OpcionDiferencias opcion = OpcionDiferencias::Todos;
    if (Option2[1]->isChecked()) opcion = OpcionDiferencias::SoloCapturado;
    if (Option2[2]->isChecked()) opcion = OpcionDiferencias::NoCapturado;
    setCursor(Qt::WaitCursor);
    const ContextoSesion ctx;
    // The last argument is the order: 1 for "Numérico", 0 for "Alfabético".
    CorreDiferencias(ctx, Almacen(), opcion, Option1[1]->isChecked() ? 1 : 0);
    unsetCursor();
}

void DiferenciasInvFisico::closeEvent(QCloseEvent* e)
{
    // Removes the help text that the warehouse field put up when it got the focus.
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa::conteo
