#include "treasury/forms/frm_lista_cheques.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::pagos {

using controles::sButton;
using controles::sLabel;
using controles::sText;

frmListaCheques::frmListaCheques(const QString& nombre, const QString& titulo, const QString& etiquetaBusqueda,
                                 bool conFolio, QWidget* padre)
    : QWidget(padre),
      busqueda_(std::make_unique<ListaDocumentos>(DefinicionListaCheques(titulo))),
      entregados_(std::make_unique<ListaDocumentos>(DefinicionListaCheques(titulo)))
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    txtFecha = ui::Campo(this, QStringLiteral("txtFecha"), sText::Fecha, QStringLiteral("Fecha del cheque"));
    if (conFolio)
        txtFolio = ui::Campo(this, QStringLiteral("txtFolio"), sText::Numero,
                             QStringLiteral("Folio del cheque generado"));
    txtCheque = ui::Campo(this, QStringLiteral("txtCheque"), sText::Numero,
                          QStringLiteral("Número de cheque o transferencia"));
    txtTipo = ui::Campo(this, QStringLiteral("txtTipo"), sText::Texto, QStringLiteral("Tipo de poliza"));
    txtTipo->setMaxLength(1);
    lblTipo = ui::Etiqueta(this, QStringLiteral("lblTipo"), QStringLiteral("EGRESOS"));
    txtNumero = ui::Campo(this, QStringLiteral("txtNumero"), sText::Numero, QStringLiteral("Número de póliza"));
    txtConcepto = ui::Campo(this, QStringLiteral("txtConcepto"), sText::Texto, QString());
    txtConcepto->setMaxLength(300);
    txtBeneficiario = ui::Campo(this, QStringLiteral("txtBeneficiario"), sText::Texto, QString());
    txtBeneficiario->setMaxLength(255);
    for (sText* t : {txtFecha, txtFolio, txtCheque, txtNumero})
        if (t) t->setMaximumWidth(110);
    txtTipo->setMaximumWidth(40);
    // The type, concept and beneficiary are kept in upper case as typed.
    for (sText* t : {txtTipo, txtConcepto, txtBeneficiario})
        connect(t, &QLineEdit::textEdited, t, [t](const QString& s) {
            if (s == s.toUpper()) return;
            const int cursor = t->cursorPosition();
            t->setText(s.toUpper());
            t->setCursorPosition(cursor);
        });
    btnBuscar = new sButton(QStringLiteral("Buscar"), this, QStringLiteral("btnBuscar"));
    btnBuscar->setAutoDefault(false);

    // Short fields in rows of their own, the long texts across; Buscar closes the filters.
    const auto renglon = [](std::initializer_list<QWidget*> controles) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : controles) h->addWidget(w);
        h->addStretch(1);
        return h;
    };
    auto* g = new QGridLayout;
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Fecha")), 0, 0);
    if (conFolio) {
        lblCancelado = ui::Etiqueta(this, QStringLiteral("lblCancelado"), QStringLiteral("* * CANCELADO * *"));
        lblCancelado->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
        lblCancelado->setVisible(false);
        g->addLayout(renglon({txtFecha, ui::Etiqueta(this, {}, QStringLiteral("Folio")), txtFolio, lblCancelado}),
                     0, 1);
    } else {
        g->addLayout(renglon({txtFecha}), 0, 1);
    }
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Cheque")), 1, 0);
    g->addLayout(renglon({txtCheque, ui::Etiqueta(this, {}, QStringLiteral("Tipo")), txtTipo, lblTipo,
                          ui::Etiqueta(this, {}, QStringLiteral("No. póliza")), txtNumero}),
                 1, 1);
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Concepto")), 2, 0);
    g->addWidget(txtConcepto, 2, 1);
    g->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Beneficiario")), 3, 0);
    g->addWidget(txtBeneficiario, 3, 1);
    g->addWidget(btnBuscar, 3, 2);
    g->setColumnStretch(1, 1);

    fg = new RejillaLista(*busqueda_, QStringLiteral("fg"), this);
    fgEntregados = new RejillaLista(*entregados_, QStringLiteral("fgEntregados"), this);
    EnlazaRejillasLista(fg, fgEntregados);
    lblTotal = ui::Etiqueta(this, QStringLiteral("lblTotal"), QStringLiteral("0.00"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setMinimumWidth(140);
    entregados_->alCambiarTotal = [this](const QString& t) { lblTotal->setCaption(t); };
    auto* total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Total")));
    total->addWidget(lblTotal);

    btnNuevo = new sButton(QStringLiteral("Nuevo"), this, QStringLiteral("btnNuevo"));
    btnGrabar = new sButton(QStringLiteral("Grabar"), this, QStringLiteral("btnGrabar"));
    if (conFolio) btnCancelar = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCancelar"));
    btnImprimir = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("btnImprimir"));
    btnSalir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSalir"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    for (sButton* b : {btnNuevo, btnGrabar, btnCancelar, btnImprimir, btnSalir}) {
        if (!b) continue;
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    btnNuevo->setEnabled(false);
    if (btnCancelar) btnCancelar->setEnabled(false);

    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(ui::Etiqueta(this, {}, etiquetaBusqueda));
    v->addWidget(fg, 1);
    v->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Cheques entregados:")));
    v->addWidget(fgEntregados, 1);
    v->addLayout(total);
    v->addLayout(botones);
    resize(900, 640);

    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
    txtFecha->setText(QDate::currentDate());
    txtTipo->setText(QStringLiteral("E"));
}

frmListaCheques::~frmListaCheques()
{
    // The views read the lists' rows until they go: they go first.
    delete fg;
    delete fgEntregados;
}

QDate frmListaCheques::Fecha() const
{
    const QDate f = txtFecha->Text().toDate();
    // An empty date field reads as the day zero of 1899.
    return f.isValid() && f.year() >= 1900 ? f : QDate();
}

FiltroCheques frmListaCheques::Filtro() const
{
    FiltroCheques f;
    f.tipo = txtTipo->CurrentText().trimmed().toUpper();
    f.numero = TextoALargo(txtNumero->TextoSinFormato());
    f.cheque = TextoALargo(txtCheque->TextoSinFormato());
    f.concepto = txtConcepto->CurrentText();
    f.beneficiario = txtBeneficiario->CurrentText();
    return f;
}

void frmListaCheques::LimpiaFiltrosYListas()
{
    txtTipo->setText(QStringLiteral("E"));
    lblTipo->setCaption(QStringLiteral("EGRESOS"));
    for (sText* t : {txtNumero, txtConcepto, txtBeneficiario}) t->setText(QString());
    busqueda_->Limpia();
    entregados_->Limpia();
    if (lblCancelado) lblCancelado->setVisible(false);
}

void frmListaCheques::HabilitaCampos(bool habilitar)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtFecha, txtCheque, txtTipo, txtNumero, txtConcepto,
                                                      txtBeneficiario, fg, fgEntregados})
        w->setEnabled(habilitar);
}

void frmListaCheques::Rechaza(const RechazoLista& r)
{
    Mensaje(r.mensaje, Icono::Informacion, windowTitle());
    QWidget* foco = nullptr;
    switch (r.campo) {
    case CampoLista::Folio: foco = txtFolio; break;
    case CampoLista::Fecha: foco = txtFecha; break;
    case CampoLista::Busqueda: foco = fg; break;
    case CampoLista::Lista: foco = fgEntregados; break;
    }
    if (foco && foco->isEnabled()) foco->setFocus();
}

void frmListaCheques::ImprimeLista(ImpresionCheques p)
{
    p.renglones = entregados_->Renglones();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImprimeListaCheques(p);
    QApplication::restoreOverrideCursor();
}

}  // namespace provexa::pagos
