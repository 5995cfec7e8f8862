/*
 * Offers two report windows over one common form: cheque requests filtered by area, and cheque
 * stages filtered by stage and state. The base constructor creates the shared fields and buttons,
 * each window adds its own filters, and Termina then sets the layout. The print button calls the
 * window's own Imprimir, which passes a function to Imprime; that function gathers the criteria
 * from the fields and runs the report. Criterios works in two steps, the base part first and the
 * window's own filters after it.
 */
#include "treasury/forms/srep_cheques_oc.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "requests/forms/filtro_area_sms.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::solicitudes_pago {

using controles::sButton;
using controles::sLabel;
using controles::sText;
using namespace textos_cheques_oc;

namespace {

// Gives the number typed in a field; for the supplier, 0 stands for all of them.
int32_t ClaveReporteChequesOC(const sText* t) { return TextoALargo(t->TextoSinFormato().trimmed()); }

}  // namespace

VentanaReporteChequesOC::VentanaReporteChequesOC(const QString& nombre, const QString& titulo,
                                                 const Rotulos& rotulos, QWidget* padre)
    : QWidget(padre), marco_(rotulos.marco)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    txtFechaINI = new sText(this, QStringLiteral("txtFechaINI"), sText::Fecha);
    txtFechaINI->setHelp(QStringLiteral("Fecha inicial, Nada y Enter = desde la primer fecha."));
    txtFechaFIN = new sText(this, QStringLiteral("txtFechaFIN"), sText::Fecha);
    txtFechaFIN->setHelp(QStringLiteral("Fecha final, Nada y Enter = hasta la última fecha."));
    solicitudes::RangoFechasSMS(txtFechaINI, txtFechaFIN);
    txtProv = new sText(this, QStringLiteral("txtProv"), sText::Catalogo);
    txtProv->setCatalogo(QStringLiteral("GEN_Proveedor"));
    txtProv->setAdoCampo(QStringLiteral("PRO_Clave"));
    lblNomProv = new sLabel(this, QStringLiteral("lblNomProv"));
    lblNomProv->setCaption(kTodosProveedores);
    txtProv->setLabel(lblNomProv);
    // No supplier: all of them.
    connect(txtProv, &sText::Modificado, this, [this] {
        if (ClaveReporteChequesOC(txtProv) == 0) lblNomProv->setCaption(kTodosProveedores);
    });
    // The same test runs on leaving the field, so a code of 0 ends with the caption for all
    // suppliers whatever the label held by then.
    connect(txtProv, &sText::LostFocus, this, [this] {
        if (ClaveReporteChequesOC(txtProv) == 0) lblNomProv->setCaption(kTodosProveedores);
    });
    txtOC = new sText(this, QStringLiteral("txtOC"), sText::Numero);
    txtNFact = new sText(this, QStringLiteral("txtNFact"), sText::Numero);
    // Nine digits give at most 999999999, which fits the 32-bit number that ClaveReporteChequesOC
    // returns.
    for (sText* t : {txtOC, txtNFact}) t->setMaxLength(9);
    for (sText* t : {txtFechaINI, txtFechaFIN, txtProv, txtOC, txtNFact}) t->setMaximumWidth(110);

    // Created without an owner and kept as a member so that a derived window can still add rows;
    // Termina hands it to the group box. Rows 0 to 3 are taken here.
    campos_ = new QGridLayout;
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(ui::Rotulo(this, rotulos.inicial));
    fechas->addWidget(txtFechaINI);
    fechas->addWidget(ui::Rotulo(this, rotulos.final_));
    fechas->addWidget(txtFechaFIN);
    fechas->addStretch(1);
    campos_->addWidget(ui::Rotulo(this, rotulos.fechas), 0, 0);
    campos_->addLayout(fechas, 0, 1, 1, 3);
    campos_->addWidget(ui::Rotulo(this, QStringLiteral("Proveedor")), 1, 0);
    campos_->addWidget(txtProv, 1, 1);
    campos_->addWidget(lblNomProv, 1, 2, 1, 2);
    campos_->addWidget(ui::Rotulo(this, QStringLiteral("Orden de C")), 2, 0);
    campos_->addWidget(txtOC, 2, 1);
    campos_->addWidget(ui::Rotulo(this, rotulos.factura), 3, 0);
    campos_->addWidget(txtNFact, 3, 1);
    campos_->setColumnStretch(3, 1);

    btnIMPRIMIR = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("btnIMPRIMIR"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    solicitudes::EscMueveFoco(btnSALIR, btnIMPRIMIR);
    connect(btnIMPRIMIR, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);
}

// Each derived constructor calls this once, at its end, after adding its rows to campos_. A second
// call would not work, since Qt does not give a widget a second top-level layout. The optional
// extra widget goes below the box of common fields.
void VentanaReporteChequesOC::Termina(QWidget* extra)
{
    auto* marco = new QGroupBox(marco_, this);
    marco->setLayout(campos_);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    for (sButton* b : {btnIMPRIMIR, btnSALIR}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(marco);
    if (extra) v->addWidget(extra);
    v->addStretch(1);
    v->addLayout(botones);
    resize(640, 420);
}

// Runs the report under the wait cursor and restores the cursor before any message, so the notice
// does not appear with the pointer still waiting. Only SinDatos is told here; other outcomes pass
// without a message from this method.
void VentanaReporteChequesOC::Imprime(const std::function<FinReporteChequesOC()>& imprime)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FinReporteChequesOC fin = imprime();
    QApplication::restoreOverrideCursor();
    if (fin == FinReporteChequesOC::SinDatos) Mensaje(kSinRegistros, Icono::Informacion, kTituloAviso);
}

// Fills only the criteria common to both windows and leaves the rest as CriteriosChequesOC starts
// them, for the derived versions to complete.
CriteriosChequesOC VentanaReporteChequesOC::Criterios() const
{
    CriteriosChequesOC c;
    c.inicial = solicitudes::FechaFiltroSMS(txtFechaINI);
    c.final_ = solicitudes::FechaFiltroSMS(txtFechaFIN);
    c.proveedor = ClaveReporteChequesOC(txtProv);
    c.orden = ClaveReporteChequesOC(txtOC);
    c.factura = ClaveReporteChequesOC(txtNFact);
    return c;
}

SRepSolChequeOC::SRepSolChequeOC(QWidget* padre)
    : VentanaReporteChequesOC(QStringLiteral("SRepSolChequeOC"), kTituloVentanaSolicitudes,
                              {QStringLiteral("DATOS GENERAES"), QStringLiteral("FECHAS"),
                               QStringLiteral("Fecha inicial"), QStringLiteral("Fecha Final"),
                               QStringLiteral("Número de  Factura")},
                              padre)
{
    solicitudes::OpcionesAreaSMS o;
    o.captionsDeParametros = false;
    o.departamentoPideDireccion = false;
    o.subdireccionAbreDepartamento = false;
    o.escCierra = solicitudes::OpcionesAreaSMS::EscCierra::Ninguno;
    // Begins at row 4, the first one free below the common fields.
    Area = new solicitudes::FiltroAreaSMS(this, Campos(), 4, o);
    // Must follow the creation of Area, because the labels are found by object name among the
    // window's children; a name not found is skipped. The captions carry accents and are read as
    // UTF-8, while the names are plain ASCII.
    for (const auto& [nombre, texto] : {std::pair{"lblDireccion", "Dirección"}, std::pair{"lblSubDireccion", "SubDirección"},
                                        std::pair{"lblDepartamento", "Departamento"}})
        if (auto* l = findChild<sLabel*>(QString::fromLatin1(nombre))) l->setCaption(QString::fromUtf8(texto));
    Termina();
}

CriteriosChequesOC SRepSolChequeOC::Criterios() const
{
    CriteriosChequesOC c = VentanaReporteChequesOC::Criterios();
    c.direccion = Area->Direccion();
    c.subdireccion = Area->Subdireccion();
    c.departamento = Area->Departamento();
    return c;
}

void SRepSolChequeOC::Imprimir()
{
    // The criteria are gathered inside the function, at the moment of printing, so they reflect
    // the fields as they stand after the click.
    Imprime([this] { return ImprimeSolCheques(gConexion, Criterios()); });
}

SRepEstadChequeOC::SRepEstadChequeOC(QWidget* padre)
    : VentanaReporteChequesOC(QStringLiteral("SRepEstadChequeOC"), kTituloVentanaEtapas,
                              {QStringLiteral("DATOS GENERALES"), QStringLiteral("FECHA"), QStringLiteral("Del"),
                               QStringLiteral("al"), QStringLiteral("No Fact")},
                              padre)
{
    auto* grupo = new QGroupBox(QStringLiteral("ETAPAS Y ESTADOS"), this);
    auto* g = new QGridLayout(grupo);
    optTipoEt[0] = new QRadioButton(QStringLiteral("Todas las etapas y estados"), grupo);
    optTipoEt[1] = new QRadioButton(QStringLiteral("Especificar etapa y estado"), grupo);
    txtEtapa = new QComboBox(grupo);
    txtEstado = new QComboBox(grupo);
    lblEtapa = new QLabel(QStringLiteral("Etapa"), grupo);
    lblEstado = new QLabel(QStringLiteral("Estado"), grupo);
    for (int i = 0; i < 2; ++i) {
        optTipoEt[size_t(i)]->setObjectName(QStringLiteral("optTipoEt(%1)").arg(i));
        g->addWidget(optTipoEt[size_t(i)], 0, i);
        // Uses clicked, which Qt emits for a user's click but not for setChecked, so checking the
        // first option below neither queries the database nor moves the focus.
        connect(optTipoEt[size_t(i)], &QRadioButton::clicked, this, [this, i] { EligeTipo(i); });
    }
    txtEtapa->setObjectName(QStringLiteral("txtEtapa"));
    txtEstado->setObjectName(QStringLiteral("txtEstado"));
    for (QComboBox* c : {txtEtapa, txtEstado}) c->setMinimumWidth(220);
    g->addWidget(lblEtapa, 1, 0);
    g->addWidget(txtEtapa, 1, 1);
    g->addWidget(lblEstado, 2, 0);
    g->addWidget(txtEstado, 2, 1);
    connect(txtEtapa, &QComboBox::currentIndexChanged, this, [this] { CambiaEtapa(); });
    optTipoEt[0]->setChecked(true);
    // Starts with the stage controls hidden, in keeping with the first option just checked.
    MuestraEtapas(false);
    Termina(grupo);
}

// Hiding also empties both lists, so no stage chosen earlier is left behind when the user returns
// to all stages.
void SRepEstadChequeOC::MuestraEtapas(bool mostrar)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtEtapa, txtEstado, lblEtapa, lblEstado}) w->setVisible(mostrar);
    if (mostrar) return;
    txtEtapa->clear();
    txtEstado->clear();
}

void SRepEstadChequeOC::EligeTipo(int opcion)
{
    MuestraEtapas(opcion == 1);
    if (opcion != 1) {
        txtFechaINI->setFocus();
        return;
    }
    // The lists are emptied before loading because clicking the option again would otherwise add
    // every stage a second time.
    txtEtapa->clear();
    txtEstado->clear();
    // The first item added to an empty combo box becomes the current one, which fires CambiaEtapa
    // and loads the states of that first stage. If the stages cannot be read, the list stays
    // empty.
    if (const auto etapas = EleccionesEtapas(gConexion)) txtEtapa->addItems(*etapas);
    txtEtapa->setFocus();
}

// Rebuilds the states for the current stage. Clearing the stage list also leads here with index
// -1; the states are then emptied and nothing is queried.
void SRepEstadChequeOC::CambiaEtapa()
{
    txtEstado->clear();
    if (txtEtapa->currentIndex() < 0) return;
    if (const auto estados = EleccionesEstados(gConexion, IdEleccion(txtEtapa->currentText())))
        txtEstado->addItems(*estados);
}

CriteriosChequesOC SRepEstadChequeOC::Criterios() const
{
    CriteriosChequesOC c = VentanaReporteChequesOC::Criterios();
    // Needs both the second option and a current stage. With an empty stage list it stays false,
    // the same as for all stages, and the stage and state criteria are not filled.
    c.unaEtapa = optTipoEt[1]->isChecked() && txtEtapa->currentIndex() >= 0;
    if (c.unaEtapa) {
        c.etapa = IdEleccion(txtEtapa->currentText());
        c.descripcionEtapa = DescripcionEleccion(txtEtapa->currentText());
        c.estado = IdEleccion(txtEstado->currentText());
    }
    return c;
}

void SRepEstadChequeOC::Imprimir()
{
    Imprime([this] { return ImprimeEtapasCheque(gConexion, Criterios()); });
}

void RegistraFormasReportesChequesOC()
{
    // The factories hand out windows without keeping them; each one deletes itself on closing, as
    // the base constructor sets.
    RegistraForma(QStringLiteral("SRepSolChequeOC"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new SRepSolChequeOC; });
    RegistraForma(QStringLiteral("SRepEstadChequeOC"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new SRepEstadChequeOC; });
}

}  // namespace provexa::solicitudes_pago
