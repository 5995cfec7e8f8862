/*
 * Builds the cheque request window, fills it once from the order window already open, and prints
 * what the fields then hold. The constructor lays out the controls and ends in Carga, which finds
 * the order window by name, copies its summary and shows the amount in figures and in words. Carga
 * leaves its outcome in two flags, which the factories registered at the end read to decide
 * whether the window opens. From then on an event filter on the order window blanks the request
 * when that window closes.
 */
#include "treasury/forms/scheque.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextOption>

#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/importe_letra.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/forms/sordencompra.h"
#include "purchasing/forms/sordencomprad.h"
#include "treasury/forms/scheque_localizar.h"
#include "treasury/solicitudes_pago/solicitud_cheque.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::solicitudes_pago {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

const QString kSinFolioSolicitudCheque = QStringLiteral(" Favor de asignar No. de FOLIO a la solicitud");
const QString kDesbordeSolicitudCheque = QStringLiteral("6 Desbordamiento");

// The amount as shown: rounded to the cent, half away from zero.
Moneda CentavosSolicitudCheque(Moneda m)
{
    // The remainder keeps the sign of the amount, so both signs round away from zero: 12345
    // (1.2345) has remainder 45 and becomes 12300, 12350 becomes 12400, and -12350 has remainder
    // -50 and becomes -12400.
    const int64_t d = m.Diezmilesimos();
    const int64_t r = d % 100;
    return Moneda::DeDiezmilesimos(d - r + (r >= 50 ? 100 : r <= -50 ? -100 : 0));
}

}  // namespace

SCheque::SCheque(bool directa, QWidget* padre) : QWidget(padre), directa_(directa)
{
    setObjectName(directa ? QStringLiteral("SChequeD") : QStringLiteral("SCheque"));
    setWindowTitle(QStringLiteral("Solicitud de Cheque"));
    auto* g = new QGridLayout(this);
    auto* titulo = ui::Etiqueta(this, {}, QStringLiteral("SOLICITUD DE CHEQUE"));
    titulo->setAlignment(Qt::AlignCenter);
    g->addWidget(titulo, 0, 0, 1, 4);
    Text1_2 = new sText(this, QStringLiteral("Text1(2)"), sText::Numero);
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Folio:")), 1, 2);
    g->addWidget(Text1_2, 1, 3);
    sText1[0] = new sText(this, QStringLiteral("sText1(0)"));
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Expedir cheque en favor de:")), 2, 0);
    g->addWidget(sText1[0], 2, 1, 1, 3);
    sText1[1] = new sText(this, QStringLiteral("sText1(1)"));
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Por la cantidad de: $")), 3, 0);
    g->addWidget(sText1[1], 3, 1);
    Text1_0 = new QPlainTextEdit(this);
    Text1_0->setObjectName(QStringLiteral("Text1(0)"));
    Text1_0->setPlaceholderText(QStringLiteral("Cantidad con letra"));
    // The words wrap within the box, three lines tall, never scrolling sideways.
    Text1_0->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1_0->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Text1_0->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frame and the document margin are counted twice, for top and bottom; without them the
    // box would show less than its three lines.
    Text1_0->setFixedHeight(Text1_0->fontMetrics().lineSpacing() * 3 + 2 * Text1_0->frameWidth() +
                            int(2 * Text1_0->document()->documentMargin()));
    g->addWidget(Text1_0, 4, 0, 1, 4);
    Text1_1 = new sText(this, QStringLiteral("Text1(1)"));
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Concepto:")), 5, 0);
    g->addWidget(Text1_1, 5, 1, 1, 3);
    sText1[2] = new sText(this, QStringLiteral("sText1(2)"));
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("No Orden:")), 6, 0);
    g->addWidget(sText1[2], 6, 1);
    sText2[0] = new sText(this, QStringLiteral("sText2(0)"));
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("SMS:")), 6, 2);
    g->addWidget(sText2[0], 6, 3);
    sText2[1] = new sText(this, QStringLiteral("sText2(1)"));
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Cons. Comp:")), 7, 0);
    g->addWidget(sText2[1], 7, 1);
    sText2[2] = new sText(this, QStringLiteral("sText2(2)"), sText::Fecha);
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Fecha")), 7, 2);
    g->addWidget(sText2[2], 7, 3);
    Label11 = new sLabel(this, QStringLiteral("Label11"));
    g->addWidget(Label11, 8, 0, 1, 4);
    btnIMPRIMIR = new sButton(QStringLiteral("Imprimir "), this, QStringLiteral("btnIMPRIMIR"));
    btnCANCELAR = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCANCELAR"));
    // The buttons keep their own width at the right; the fields take the rest.
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(btnIMPRIMIR);
    botones->addWidget(btnCANCELAR);
    g->addLayout(botones, 9, 0, 1, 4);
    // The fields take the window's width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(10, 1);
    connect(btnIMPRIMIR, &QPushButton::clicked, this, [this] { btnIMPRIMIR_Click(); });
    connect(btnCANCELAR, &QPushButton::clicked, this, [this] { close(); });
    // Has to come last: Carga writes into the controls created above and may disable the print
    // button.
    Carga();
}

// Ends in one of three ways: filled (cargada_), amount not obtained (fallaCarga_), or no order
// window of the expected type, which leaves both flags false and the fields unfilled.
void SCheque::Carga()
{
    const QString nombre = directa_ ? QStringLiteral("SOrdenCOMPRAD") : QStringLiteral("SOrdenCOMPRA");
    orden_ = FormaPorNombre(nombre);
    compras::ResumenOrden r;
    // The terms of the order last located; the direct order's own terms replace them.
    QString terminos;
    if (auto* l = qobject_cast<SChequeLocalizar*>(FormaPorNombre(QStringLiteral("SChequeLocalizar"))))
        terminos = l->FormaPago;
    if (auto* d = qobject_cast<compras::SOrdenCOMPRAD*>(orden_)) {
        r = d->Resumen();
        terminos = d->Label10->Caption();
    } else if (auto* o = qobject_cast<compras::SOrdenCOMPRA*>(orden_)) {
        r = o->Resumen();
    } else {
        // Drops a window of another type, so that eventFilter never takes it for the order.
        orden_ = nullptr;
        return;
    }
    // Lets eventFilter see the order window close. Qt removes the filter by itself if this request
    // is destroyed first.
    orden_->installEventFilter(this);
    // Proposes the number after the last one counted; it is widened to 64 bits before the 1 is
    // added, so the sum cannot overflow a 32-bit value. The user may type another folio over it.
    Text1_2->setText(QString::number(int64_t(ContadorSolicitudes::Ultimo()) + 1));
    sText1[0]->setText(r.proveedor);
    sText1[2]->setText(r.folio);
    // A direct order has its consecutive here and leaves the next field empty; the other kind
    // shows the request number here and the consecutive next. The amount lookup below reads this
    // field back, so it must be filled first.
    sText2[0]->setText(directa_ ? r.consecutivo : r.solicitud);
    sText2[1]->setText(directa_ ? QString() : r.consecutivo);
    Text1_1->setText((directa_ ? r.observaciones : r.obseCuadro).trimmed());
    Label11->setCaption(terminos);
    sText2[2]->setText(QDate::currentDate());
    bool fallaBD = false;
    const std::optional<Moneda> importe = ImporteSolicitud(gConexion, TextoALargo(sText2[0]->TextoSinFormato()),
                                                           TextoALargo(r.folio), TextoAMoneda(r.total), &fallaBD);
    if (!importe) {
        // A database failure was reported by the handler; an amount beyond the money type is
        // told here. The request does not open either way.
        if (!fallaBD) Mensaje(kDesbordeSolicitudCheque, Icono::Critico, QStringLiteral("ERROR"));
        btnIMPRIMIR->setEnabled(false);
        fallaCarga_ = true;
        return;
    }
    // Figures and words both come from the same rounded value, so they cannot differ by a cent.
    const Moneda mostrado = CentavosSolicitudCheque(*importe);
    sText1[1]->setText(TextoImporteSolicitud(mostrado));
    Text1_0->setPlainText(ImporteConLetra(mostrado));
    // Locks what comes from the order. Folio (Text1_2) and concept (Text1_1) are not in the list
    // and stay open to changes.
    for (sText* t : {sText1[0], sText1[1], sText1[2], sText2[0], sText2[1], sText2[2]}) t->setEnabled(false);
    Text1_0->setReadOnly(true);
    cargada_ = true;
}

// Prints from the fields, not from the order window, so a folio or concept changed by the user is
// what goes out. The folio is trimmed first, so one made of spaces counts as missing.
void SCheque::btnIMPRIMIR_Click()
{
    const QString folio = Text1_2->TextoSinFormato().trimmed();
    if (folio.isEmpty()) {
        Mensaje(kSinFolioSolicitudCheque);
        return;
    }
    // The amount is read back from its field, already rounded to the cent, and the date is the day
    // of printing, even if the window was filled on an earlier day.
    DatosSolicitudCheque d{folio, sText1[0]->TextoSinFormato(), TextoAMoneda(sText1[1]->TextoSinFormato()),
                           Text1_1->TextoSinFormato(), sText1[2]->TextoSinFormato(),
                           QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))};
    QString error;
    // A message appears only when the failure left a text in error; a failure without one ends
    // silently.
    if (!ImprimeSolicitudCheque(d, TextoALargo(folio), &error) && !error.isEmpty())
        Mensaje(error, Icono::Critico, QStringLiteral("ERROR"));
}

// Nothing in this class enables the button again, so a blanked request has to be closed and opened
// anew to print. The date and Label11 keep their contents.
void SCheque::Blanquea()
{
    for (sText* t : {sText1[0], sText1[1], sText1[2], sText2[0], sText2[1], Text1_1, Text1_2}) t->setText(QStringLiteral(" "));
    Text1_0->setPlainText(QStringLiteral(" "));
    btnIMPRIMIR->setEnabled(false);
}

bool SCheque::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only watches: the event still goes on to the base filter, so the order window closes as
    // usual.
    if (objeto == orden_ && evento->type() == QEvent::Close) Blanquea();
    return QWidget::eventFilter(objeto, evento);
}

void RegistraFormasSolicitudCheque()
{
    RegistraForma(QStringLiteral("SCheque"), [](const QString&, const ContextoApertura&) -> QWidget* {
        auto* forma = new SCheque(false);
        // This factory turns down only a failed amount, so SCheque also opens, unfilled, when its
        // order window is not found. SChequeD below asks for Cargada and does not open in that
        // case.
        if (forma->FallaCarga()) {
            delete forma;
            return nullptr;
        }
        return forma;
    });
    RegistraForma(QStringLiteral("SChequeD"), [](const QString&, const ContextoApertura&) -> QWidget* {
        auto* forma = new SCheque(true);
        if (!forma->Cargada()) {
            delete forma;
            return nullptr;
        }
        return forma;
    });
}

}  // namespace provexa::solicitudes_pago
