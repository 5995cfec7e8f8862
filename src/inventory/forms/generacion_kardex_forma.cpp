/*
 * Regenerates the kardex from a start date on, for the product typed or with the product left
 * blank, and shows the progress of the run. The constructor builds the fields and CargaRango fills
 * the dates; ProcesarClick then checks the start date, asks for confirmation and calls
 * EjecutaRegeneracion, which reports back through MuestraAvance. MuestraAvance pumps the event
 * loop, so clicks, activations and close requests can arrive in the middle of a run. The flag
 * procesando_ is what holds them off: ProcesarClick, the activation callback and closeEvent each
 * test it.
 */
#include "inventory/forms/generacion_kardex_forma.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/codigo_segmentado.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "inventory/kardex/generacion_kardex.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/activacion_ventana.h"

namespace provexa::inventario {

using controles::sButton;
using controles::sLabel;
using controles::sText;

GeneracionKARDEX::GeneracionKARDEX(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("GeneracionKARDEX"));
    setWindowTitle(textos::kTituloGeneracion);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos::kTituloGeneracion);
    raiz->addWidget(NewSkin1);

    auto* rango = new controles::sFrame(QStringLiteral("RANGO"), this, QStringLiteral("Frame1"));
    auto* g = new QGridLayout(rango);
    sText1[1] = new sText(rango, QStringLiteral("sText1(1)"), sText::Fecha);
    sText1[2] = new sText(rango, QStringLiteral("sText1(2)"), sText::Fecha);
    // The end date is shown, not chosen: CargaRango fills it and ProcesarClick replaces it with
    // the date the run reached.
    sText1[2]->setEnabled(false);
    sText1[0] = new sText(rango, QStringLiteral("sText1(0)"));
    sText1[0]->setMaxLength(24);
    g->addWidget(new QLabel(QStringLiteral("Fecha       del"), rango), 0, 0);
    g->addWidget(sText1[1], 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Al"), rango), 0, 2);
    g->addWidget(sText1[2], 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Producto"), rango), 1, 0);
    g->addWidget(sText1[0], 1, 1, 1, 3);
    raiz->addWidget(rango);

    auto* pasos = new QGridLayout;
    const QString titulos[] = {QStringLiteral("Entradas por Compra"), QStringLiteral("Otras Entradas"),
                               QStringLiteral("Otras Salidas"), QStringLiteral("Requisiciones"),
                               QStringLiteral("Dev. Requisiciones")};
    // Row i shows contadores[i] of the progress report, so the order of these titles must stay
    // that of the counters.
    for (int i = 0; i < 5; ++i) {
        pasos->addWidget(new QLabel(titulos[i], this), i, 0);
        sLabel3[size_t(i)] = new sLabel(this, QStringLiteral("sLabel3(%1)").arg(i));
        sLabel3[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sLabel3[size_t(i)]->setMinimumWidth(80);
        pasos->addWidget(sLabel3[size_t(i)], i, 1);
    }
    raiz->addLayout(pasos);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    raiz->addWidget(ProgressBar1);
    lblProducto = new sLabel(this, QStringLiteral("lblProducto"));
    lblProducto->setVisible(false);
    raiz->addWidget(lblProducto);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    Procesar = new sButton(QStringLiteral("Procesar"), this, QStringLiteral("Procesar"));
    SALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("SALIR"));
    botones->addWidget(Procesar);
    botones->addWidget(SALIR);
    raiz->addLayout(botones);

    connect(Procesar, &QPushButton::clicked, this, &GeneracionKARDEX::ProcesarClick);
    connect(SALIR, &QPushButton::clicked, this, &QWidget::close);
    // The code typed is brought to the stored form when the field accepts it.
    connect(sText1[0], &sText::Modificado, this, [this] {
        QString codigo = sText1[0]->TextoSinFormato().trimmed();
        int16_t modo = 0;
        sText1[0]->setText(codigo.isEmpty() ? QString() : ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto));
    });

    CargaRango();
    PonFoco(Procesar);
    // Coming back to the window checks the start date again, since the minimum may have moved
    // meanwhile. During a run the check is skipped, so that the date on screen is not rewritten
    // under it.
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas,
                                                          [this](bool activa) {
                                                              if (activa && !procesando_) ReglaFechaMinima();
                                                          });
}

GeneracionKARDEX::~GeneracionKARDEX() { controles::MuestraAyuda(QString()); }

// When the range cannot be read, the first database error is shown and both dates stay as they
// were; with an empty error list the message has only its fixed parts.
void GeneracionKARDEX::CargaRango()
{
    const ContextoSesion ctx;
    const auto r = RangoRegeneracion(*ctx.empresa, ctx.claveEmpresa);
    if (!r) {
        const auto& errores = ctx.empresa->Errors();
        Mensaje(QStringLiteral("Error: ") + (errores.isEmpty() ? QString() : QString::number(errores.first().nativo)) +
                    QStringLiteral(" - ") + (errores.isEmpty() ? QString() : errores.first().descripcion),
                Icono::Informacion, textos::kTituloGeneracion);
        return;
    }
    sText1[1]->setText(r->inicio);
    sText1[2]->setText(r->fin);
}

// The field is written only when the minimum differs from its date, so a date already accepted is
// left untouched.
void GeneracionKARDEX::ReglaFechaMinima()
{
    const ContextoSesion ctx;
    const QDate desde = sText1[1]->Text().toDate();
    if (const QDate minima = FechaMinimaRegeneracion(ctx, desde); minima != desde) sText1[1]->setText(minima);
}

// The end date is left out because it stays disabled whether or not a run is going.
void GeneracionKARDEX::Habilita(bool si)
{
    Procesar->setEnabled(si);
    SALIR->setEnabled(si);
    sText1[0]->setEnabled(si);
    sText1[1]->setEnabled(si);
}

void GeneracionKARDEX::MuestraAvance(const AvanceGeneracion& a)
{
    for (size_t i = 0; i < sLabel3.size(); ++i) sLabel3[i]->setCaption(QString::number(a.contadores[i]));
    // Percentages outside the bar's range are clamped: 104 shows as 100 and -1 as 0.
    ProgressBar1->setValue(qBound(0, a.porcentaje, 100));
    lblProducto->setText(a.producto);
    lblProducto->setVisible(!a.producto.isEmpty());
    // The run holds the window's thread, so without this call the counters would not repaint until
    // it ended.
    QApplication::processEvents();
}

void GeneracionKARDEX::ProcesarClick()
{
    if (procesando_) return;
    const ContextoSesion ctx;
    const QDate desde = sText1[1]->Text().toDate();
    // A corrected date ends the click here: the user sees the new date and has to press Procesar
    // again to run with it.
    if (const QDate minima = FechaMinimaRegeneracion(ctx, desde); minima != desde) {
        sText1[1]->setText(minima);
        return;
    }
    if (Pregunta(textos::kPreguntaGeneracion, textos::kTituloReproceso, Botones::SiNo, Icono::Pregunta, 1) !=
        Respuesta::Si)
        return;
    // Set before MuestraAvance, whose event pumping could otherwise let a second run or a close
    // in.
    procesando_ = true;
    Habilita(false);
    MuestraAvance({});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ResultadoGeneracion r =
        EjecutaRegeneracion(ctx, desde, sText1[0]->TextoSinFormato(), [this](const AvanceGeneracion& a) {
            MuestraAvance(a);
        });
    QApplication::restoreOverrideCursor();
    // Only valid dates of the result reach the fields, so a run that returns none leaves the range
    // on screen.
    if (r.hasta.isValid()) sText1[2]->setText(r.hasta);
    if (r.desde.isValid() && r.desde != desde) sText1[1]->setText(r.desde);
    sText1[0]->setText(r.producto);
    lblProducto->setVisible(false);
    if (r.estado == EstadoGeneracion::Fallida) ProgressBar1->setValue(0);
    procesando_ = false;
    Habilita(true);
    // The flag and the controls are restored before this message, so the window is usable again
    // once it is dismissed. Other outcomes get no message here.
    if (r.estado == EstadoGeneracion::Concluida)
        Mensaje(textos::kGeneracionConcluida, Icono::Exclamacion, textos::kTituloConcluida);
}

void GeneracionKARDEX::closeEvent(QCloseEvent* e)
{
    // The window is deleted on close, and an accepted close would schedule that while
    // EjecutaRegeneracion still calls back into it.
    if (procesando_) {
        e->ignore();
        return;
    }
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa::inventario
