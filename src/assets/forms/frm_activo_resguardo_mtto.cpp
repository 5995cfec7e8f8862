/*
 * Captures a custody receipt, its assets and its holders, in a window that serves one holder or
 * several according to the constructor's flag. captura_ holds the receipt being edited; the list
 * models get its rows through Pon, so a change to it shows only after Pon or Muestra is called. A
 * holder's key is first read into leido_, then added to captura_ at once in the one-holder form or
 * by the button in the shared one. Loading, starting over and a successful save all end in
 * Muestra, which sets the screen from captura_.
 */
#include "assets/forms/frm_activo_resguardo_mtto.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "assets/forms/busqueda_resguardo.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::activos {

using controles::sButton;
using controles::sFrame;
using controles::sLabel;
using controles::sText;

namespace {

// The order must match the cases in ModeloActivosCaptura::data, and the number of entries must
// match the 7 in columnCount and headerData.
const char* const kEncabezadosActivosCaptura[] = {"Clave", "No. Inventario", "Descripción", "Marca", "Modelo", "Serie",
                                                  "Tipo"};
// Tied in the same way to ModeloResponsablesCaptura, with 4 columns.
const char* const kEncabezadosResponsablesCaptura[] = {"Clave", "Responsables", "Dirección", "Departamento"};

}  // namespace

// A valid parent is a cell of the table, and cells have no children, so the answer there is 0.
int ModeloActivosCaptura::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : 7; }

QVariant ModeloActivosCaptura::data(const QModelIndex& i, int rol) const
{
    const ActivoCaptura* a = FilaEn(i);
    // A null row pointer or a role other than the display text gives an empty QVariant, which
    // leaves the view's defaults for font, colour and alignment.
    if (!a || rol != Qt::DisplayRole) return {};
    switch (i.column()) {
    case 0: return a->clave;
    case 1: return a->inventario;
    case 2: return a->descripcion;
    case 3: return a->marca;
    case 4: return a->modelo;
    case 5: return a->serie;
    // Stands for column 6, the last one; a new column needs its own case above or it would repeat
    // the type.
    default: return a->tipo;
    }
}

QVariant ModeloActivosCaptura::headerData(int seccion, Qt::Orientation o, int rol) const
{
    // The bounds keep seccion from 0 to 6, inside the heading array. Row headings fall through to
    // Qt's default, which numbers them from 1.
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < 7)
        return QString::fromUtf8(kEncabezadosActivosCaptura[seccion]);
    return QAbstractTableModel::headerData(seccion, o, rol);
}

int ModeloResponsablesCaptura::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : 4; }

QVariant ModeloResponsablesCaptura::data(const QModelIndex& i, int rol) const
{
    const ResponsableCaptura* r = FilaEn(i);
    if (!r || rol != Qt::DisplayRole) return {};
    switch (i.column()) {
    case 0: return r->clave;
    case 1: return r->nombre;
    case 2: return r->direccion;
    // Stands for column 3, the department.
    default: return r->departamento;
    }
}

QVariant ModeloResponsablesCaptura::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < 4)
        return QString::fromUtf8(kEncabezadosResponsablesCaptura[seccion]);
    return QAbstractTableModel::headerData(seccion, o, rol);
}

// One class serves both windows, and compartido also goes to captura_, so the screen and the
// capture follow the same mode. gConexion must be set before construction, because the end of this
// constructor dereferences it.
frmActivo_ResguardoMttoCompartidos::frmActivo_ResguardoMttoCompartidos(bool compartido, QWidget* padre)
    : VentanaActivos({QStringLiteral("¿Deseas Salir de Captura de resguardos?  ")}, padre),
      captura_(gConexion, compartido, ContextoSesion().usuario),
      compartido_(compartido)
{
    setObjectName(compartido ? QStringLiteral("frmActivo_ResguardoMttoCompartidos")
                             : QStringLiteral("frmActivo_ResguardoMtto"));
    setWindowTitle(QStringLiteral("Alta de Resguardos"));

    auto* raiz = new QVBoxLayout(this);
    auto* resguardo = new sFrame(QStringLiteral("Resguardo"), this, QStringLiteral("Frame1"));
    auto* r1 = new QHBoxLayout(resguardo);
    txtResguardo = new sText(resguardo, QStringLiteral("txtResguardo"), sText::Numero);
    txtResguardo->setHelp(QStringLiteral("Clave de Resguardo / F3 Consultar Resguardos"));
    txtResguardo->setFixedWidth(100);
    txtFecha = new sText(resguardo, QStringLiteral("txtFecha"), sText::Fecha);
    txtFecha->setHelp(QStringLiteral("Fecha de creación del Resguardo"));
    txtFecha->setFixedWidth(110);
    lblNuevo = new sLabel(resguardo, QStringLiteral("lblNuevo"));
    // The text is fixed; Muestra only shows or hides the label according to captura_.esNuevo.
    lblNuevo->setText(QStringLiteral("* * N U E V O * *"));
    lblNuevo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    r1->addWidget(new QLabel(QStringLiteral("No. Resguardo"), resguardo));
    r1->addWidget(txtResguardo);
    r1->addWidget(new QLabel(QStringLiteral("Fecha cambio"), resguardo));
    r1->addWidget(txtFecha);
    r1->addStretch(1);
    r1->addWidget(lblNuevo);
    raiz->addWidget(resguardo);

    auto* incluidos = new sFrame(QStringLiteral("Activos incluidos"), this, QStringLiteral("Frame2"));
    auto* r2 = new QVBoxLayout(incluidos);
    activos_ = new ModeloActivosCaptura(this);
    FGActivos = ListaActivos(incluidos, activos_);
    FGActivos->setObjectName(QStringLiteral("FGActivos"));
    FGActivos->horizontalHeader()->setStretchLastSection(true);
    FGActivos->setColumnWidth(2, 300);
    r2->addWidget(FGActivos);
    auto* agregar = new QHBoxLayout;
    txtActivo = new sText(incluidos, QStringLiteral("txtActivo"), sText::Numero);
    txtActivo->setHelp(QStringLiteral("Clave del Activo"));
    txtActivo->setFixedWidth(100);
    btnAgregar = new sButton(QStringLiteral("&Agregar Activo"), incluidos, QStringLiteral("btnAgregar"));
    btnAgregar->setHelp(QStringLiteral("Asigna el el activo al resguardo"));
    agregar->addWidget(new QLabel(QStringLiteral("No. Activo"), incluidos));
    agregar->addWidget(txtActivo);
    agregar->addWidget(btnAgregar);
    agregar->addStretch(1);
    r2->addLayout(agregar);
    raiz->addWidget(incluidos, 1);

    auto* marcoResp = new sFrame(QStringLiteral("Responsables"), this, QStringLiteral("Frame3"));
    auto* r3 = new QGridLayout(marcoResp);
    txtClaveResp = new sText(marcoResp, QStringLiteral("txtClaveResp"), sText::Numero);
    txtClaveResp->setHelp(QStringLiteral("Clave del Responsable "));
    txtClaveResp->setFixedWidth(100);
    lblPersonal = new sLabel(marcoResp, QStringLiteral("lblPersonal"));
    lblDireccion = new sLabel(marcoResp, QStringLiteral("lblDireccion"));
    lblDepartamento = new sLabel(marcoResp, QStringLiteral("lblDepartamento"));
    btnAgregarResponsable =
        new sButton(QStringLiteral("Agregar &Responsable"), marcoResp, QStringLiteral("btnAgregarResponsable"));
    r3->addWidget(txtClaveResp, 0, 0);
    r3->addWidget(lblPersonal, 0, 1);
    r3->addWidget(lblDireccion, 0, 2);
    r3->addWidget(lblDepartamento, 0, 3);
    r3->addWidget(btnAgregarResponsable, 0, 4);
    responsables_ = new ModeloResponsablesCaptura(this);
    FG = ListaActivos(marcoResp, responsables_);
    FG->horizontalHeader()->setStretchLastSection(true);
    FG->setColumnWidth(1, 260);
    FG->setMaximumHeight(130);
    r3->addWidget(FG, 1, 0, 1, 5);
    r3->setColumnStretch(1, 1);
    raiz->addWidget(marcoResp);
    // The one-holder screen keeps its holder in the field alone.
    FG->setVisible(compartido);
    // Hidden together with the list because CambiaResponsable adds the holder itself when the
    // window is not shared.
    btnAgregarResponsable->setVisible(compartido);

    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    btnNuevo = new sButton(QStringLiteral("&Nuevo"), this, QStringLiteral("btnNuevo"));
    btnNuevo->setHelp(QStringLiteral("Capturar Activo Nuevo"));
    btnGrabar = new sButton(QStringLiteral("&Grabar"), this, QStringLiteral("btnGrabar"));
    btnGrabar->setHelp(QStringLiteral("Guarda el Nuevo registro"));
    btnSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    btnSalir->setHelp(QStringLiteral("Salir de Captura / Corrección"));
    for (sButton* b : {btnNuevo, btnGrabar, btnSalir}) pie->addWidget(b);
    raiz->addLayout(pie);

    connect(txtResguardo, &sText::Modificado, this, &frmActivo_ResguardoMttoCompartidos::CambiaResguardo);
    connect(txtResguardo, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla != controles::kTeclaF3) return;
        *tecla = 0;
        // A result of zero or less leaves the receipt on screen. Otherwise the number is written
        // to the field first, since CambiaResguardo reads it from there.
        if (const int32_t n = BuscaResguardo(this); n > 0) {
            txtResguardo->setText(n);
            CambiaResguardo();
        }
    });
    connect(txtClaveResp, &sText::Modificado, this, &frmActivo_ResguardoMttoCompartidos::CambiaResponsable);
    connect(btnAgregarResponsable, &QPushButton::clicked, this, &frmActivo_ResguardoMttoCompartidos::AgregaResponsable);
    connect(btnAgregar, &QPushButton::clicked, this, &frmActivo_ResguardoMttoCompartidos::AgregaActivo);
    connect(btnNuevo, &QPushButton::clicked, this, &frmActivo_ResguardoMttoCompartidos::Nuevo);
    connect(btnGrabar, &QPushButton::clicked, this, &frmActivo_ResguardoMttoCompartidos::Grabar);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);

    resize(900, 600);
    // Assets this user's earlier window on this workstation left held are free again.
    CapturaResguardo::DescartaPendientesPropios(*gConexion, ContextoSesion().usuario);
    const int32_t ultimo = UltimoResguardoActivos(*gConexion);
    // The window opens on the latest receipt. With no receipt yet, ultimo is not positive and
    // Carga is not even tried; that case and a failed load both start a new one.
    if (ultimo > 0 && captura_.Carga(ultimo)) Muestra();
    else Nuevo();
}

// Brings the screen in line with captura_. Call it after captura_ has been loaded or reset, as it
// reads everything from there.
void frmActivo_ResguardoMttoCompartidos::Muestra()
{
    txtResguardo->setText(captura_.numero);
    // Today's date is shown for a loaded receipt too, as the field is the date of the change.
    txtFecha->setText(QDate::currentDate());
    lblNuevo->setVisible(captura_.esNuevo);
    activos_->Pon(captura_.activos);
    responsables_->Pon(captura_.responsables);
    // Without the holder list, the key field and its label show the first holder, or nothing if
    // there is none. The key can be edited only while the receipt is new.
    if (!compartido_) {
        const bool hay = !captura_.responsables.empty();
        // Both branches are QVariant so that the missing holder can be passed as a null value and
        // not as the key 0.
        txtClaveResp->setText(hay ? QVariant(captura_.responsables.front().clave) : QVariant());
        lblPersonal->setText(hay ? captura_.responsables.front().nombre : QString());
        txtClaveResp->setEnabled(captura_.esNuevo);
    }
    // A new receipt needs an asset before it can be saved, an existing one needs a holder: a new
    // one with 0 assets and 1 holder is disabled, an existing one with the same contents is
    // enabled.
    btnGrabar->setEnabled(captura_.esNuevo ? !captura_.activos.empty() : !captura_.responsables.empty());
}

// captura_ is reset first and Muestra comes after the clearing, so the lists, the number and the
// save button reflect the empty receipt.
void frmActivo_ResguardoMttoCompartidos::Nuevo()
{
    captura_.Nuevo();
    txtClaveResp->clear();
    txtClaveResp->setEnabled(true);
    lblPersonal->clear();
    lblDireccion->clear();
    lblDepartamento->clear();
    txtActivo->clear();
    // A holder read for the previous receipt must not be added to the next one by the button.
    leido_.reset();
    Muestra();
    txtFecha->setFocus();
}

void frmActivo_ResguardoMttoCompartidos::CambiaResguardo()
{
    // toInt gives 0 for an empty or unreadable value, so clearing the number starts a new receipt,
    // just as a failed load does.
    const int32_t n = txtResguardo->Text().toInt();
    if (n > 0 && captura_.Carga(n)) Muestra();
    else Nuevo();
}

void frmActivo_ResguardoMttoCompartidos::CambiaResponsable()
{
    // An unknown key empties leido_, and with it the three labels, so no earlier holder remains
    // waiting to be added.
    leido_ = captura_.LeeResponsable(txtClaveResp->Text().toInt());
    lblPersonal->setText(leido_ ? leido_->nombre : QString());
    lblDireccion->setText(leido_ ? leido_->direccion : QString());
    lblDepartamento->setText(leido_ ? leido_->departamento : QString());
    // The one-holder form has no add button, so the holder enters captura_ as soon as it is read;
    // the shared form waits for AgregaResponsable.
    if (!compartido_ && leido_) captura_.AgregaResponsable(*leido_);
}

void frmActivo_ResguardoMttoCompartidos::AgregaResponsable()
{
    // With nothing read, an empty holder is passed and captura_ decides whether to accept it. On
    // refusal the key stays in the field for correction.
    if (!captura_.AgregaResponsable(leido_ ? *leido_ : ResponsableCaptura{})) {
        txtClaveResp->setFocus();
        return;
    }
    responsables_->Pon(captura_.responsables);
    txtClaveResp->clear();
    lblPersonal->clear();
    lblDireccion->clear();
    lblDepartamento->clear();
    // Forgetting the holder keeps a second click from passing the same one again.
    leido_.reset();
    btnGrabar->setEnabled(true);
}

void frmActivo_ResguardoMttoCompartidos::AgregaActivo()
{
    // A refused key stays in the field and the list is untouched. Either way the focus returns to
    // the field, ready for a correction or the next asset.
    if (captura_.AgregaActivo(txtActivo->Text().toInt())) {
        activos_->Pon(captura_.activos);
        btnGrabar->setEnabled(true);
        txtActivo->clear();
    }
    txtActivo->setFocus();
}

void frmActivo_ResguardoMttoCompartidos::Grabar()
{
    // An invalid QDate has year 0, so this one test rejects an empty date as well as any before
    // 1900.
    if (txtFecha->Text().toDate().year() < 1900) {
        Mensaje(QStringLiteral("Debe indicar la Fecha cambio."), Icono::Informacion, windowTitle());
        txtFecha->setFocus();
        return;
    }
    // If the save fails, the capture stays on screen and can be tried again. On success the
    // assigned number is read for the notice before Nuevo starts captura_ over.
    if (captura_.Guarda()) {
        Aviso(QStringLiteral("Resguardo guardado con el número %1").arg(captura_.guardado));
        Nuevo();
    }
}

}  // namespace provexa::activos
