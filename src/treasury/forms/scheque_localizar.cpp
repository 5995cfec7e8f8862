/*
 * Looks up a purchase order by its folio and hands it to the window that shows it. An order with a
 * group goes to the quotation order window, one without to the direct-order window, both told that
 * they were opened for a cheque request. FormaPago is left here for that request, whose load looks
 * for this window, so it must be set before the order window opens.
 */
#include "treasury/forms/scheque_localizar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/forms/teclado.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/forms/sordencompra.h"
#include "purchasing/forms/sordencomprad.h"
#include "treasury/solicitudes_pago/solicitud_cheque.h"

namespace provexa::solicitudes_pago {

using controles::sButton;
using controles::sText;

SChequeLocalizar::SChequeLocalizar(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("SChequeLocalizar"));
    setWindowTitle(QStringLiteral("Localizar Solicitud de Cheque"));
    // Closing destroys the window and FormaPago with it, so the terms can be picked up only while
    // it stays open.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    auto* encabezado = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    encabezado->setCaption(QStringLiteral("LOCALIZAR....."));
    raiz->addWidget(encabezado);
    optOrden = new QRadioButton(QStringLiteral("Orden de compra."), this);
    optOrden->setObjectName(QStringLiteral("Option1"));
    optOrden->setChecked(true);
    raiz->addWidget(optOrden);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("FOLIO"), this));
    stxtFOLIO = new sText(this, QStringLiteral("stxtFOLIO"), sText::Numero);
    stxtFOLIO->setText(QString());
    fila->addWidget(stxtFOLIO, 1);
    raiz->addLayout(fila);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnACEPTAR = new sButton(QStringLiteral("Aceptar"), this, QStringLiteral("btnACEPTAR"));
    btnCANCELAR = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCANCELAR"));
    botones->addWidget(btnACEPTAR);
    botones->addWidget(btnCANCELAR);
    raiz->addLayout(botones);
    raiz->addStretch();
    connect(btnACEPTAR, &QPushButton::clicked, this, &SChequeLocalizar::btnACEPTAR_Click);
    connect(btnCANCELAR, &QPushButton::clicked, this, &QWidget::close);
    stxtFOLIO->installEventFilter(this);
    resize(380, 170);
}

bool SChequeLocalizar::eventFilter(QObject* o, QEvent* e)
{
    // Enter moves on and Esc back, as in every capture window.
    if (o == stxtFOLIO && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Turns the Qt keys into the character codes 13 and 27 that TeclaNavegacion works with; 0
        // marks any other key, which goes straight to the base filter.
        int tecla = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ? 13 : k->key() == Qt::Key_Escape ? 27 : 0;
        if (tecla != 0) {
            TeclaNavegacion(tecla);
            // A code that comes back as 0 stops the event here, so the field does not see the key
            // as well.
            if (tecla == 0) return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void SChequeLocalizar::btnACEPTAR_Click()
{
    const QString tecleado = stxtFOLIO->TextoSinFormato().trimmed();
    const int32_t folio = TextoALargo(tecleado);
    // A folio of 0 or less ends here, before FormaPago is cleared, so the terms of the previous
    // search remain.
    if (folio <= 0) return;
    FormaPago.clear();
    OrdenSolicitudCheque orden;
    switch (LeeOrdenSolicitudCheque(gConexion, folio, orden)) {
    case OrdenLocalizada::Falla: return;
    case OrdenLocalizada::NoExiste:
        Mensaje(textos_solicitud_cheque::kNoExisteOrden, Icono::Informacion, TituloAplicacion());
        return;
    case OrdenLocalizada::Encontrada: break;
    }
    // A cancelled order goes on only with an explicit Si. Any other answer leaves FormaPago empty,
    // as do a failed read and an unknown folio.
    if (orden.cancelada &&
        Pregunta(textos_solicitud_cheque::OrdenCancelada(QString::number(folio)), QStringLiteral("MENSAJE"),
                 Botones::SiNo, Icono::Informacion, 1) != Respuesta::Si)
        return;
    FormaPago = orden.formaPago;
    // The order window shows the issued order without asking to print it again, and opens
    // its cheque request.
    compras::AperturaOrden apertura;
    apertura.gDesdeSolicitudCheque = true;
    apertura.folio = folio;
    // A group other than 0 means the order is identified by consecutive, group and number. With
    // group 0 the key is the request number followed by two zeros, and the direct-order window
    // takes it.
    if (orden.grupo != 0) {
        apertura.llave = {orden.consecCOM, orden.grupo, orden.numero};
        compras::AbreOrdenCompra(apertura);
        return;
    }
    apertura.llave = {orden.solicitud, 0, 0};
    // A direct-order window already open is raised and reused; otherwise one is opened. Abre then
    // loads the order in either case, unless no window of that type could be obtained.
    auto* directa = qobject_cast<compras::SOrdenCOMPRAD*>(FormaPorNombre(QStringLiteral("SOrdenCOMPRAD")));
    if (directa) TraeAlFrente(directa);
    else directa = qobject_cast<compras::SOrdenCOMPRAD*>(AbreForma(QStringLiteral("SOrdenCOMPRAD")));
    if (directa) directa->Abre(apertura, true);
}

void RegistraSChequeLocalizar()
{
    RegistraForma(QStringLiteral("SChequeLocalizar"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new SChequeLocalizar; });
}

}  // namespace provexa::solicitudes_pago
