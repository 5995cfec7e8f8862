/*
 * Builds the window that records an asset's move and wires its fields to the handlers. An asset
 * comes in by key or by inventory number, typed or picked in the search dialog, and both routes
 * load it through CambiaClave, which fills the labels and opens the controls for the move. The
 * chosen destination then decides which classifications are offered and when the observations can
 * be typed, and text in the observations enables btnGuardar. Guardar only gathers the fields into
 * a DatosMovimiento; GuardaMovimiento decides the outcome, and a saved move resets the form
 * through Nuevo.
 */
#include "assets/forms/frm_activo_movimientos.h"

#include <QButtonGroup>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "assets/unidad_activos.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/localizar.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::activos {

using controles::sButton;
using controles::sCheck;
using controles::sFrame;
using controles::sLabel;
using controles::sText;

namespace {

// Only assets the screen may move are offered: active, in the warehouse, not in storage.
const QString kFiltroMovibles = QStringLiteral(
    "ACT_Eliminado = 0 AND ACT_Clave IN (SELECT ACT_Clave FROM INV_ActivoAlmacen) AND ACT_Clave NOT IN(SELECT "
    "ACT_Clave FROM INV_Bodega)");

// The frame and the minimum width keep an empty value visible as a box while no asset is loaded.
sLabel* EtiquetaMovimientos(QWidget* padre, const char* nombre)
{
    sLabel* l = ui::Etiqueta(padre, QString::fromLatin1(nombre));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(120);
    return l;
}

}  // namespace

// Creates the controls, then connects them, then sets the starting state. Each control is given a
// Qt parent, which deletes it with the window, so the member pointers are never deleted here.
frmActivo_Movimientos::frmActivo_Movimientos(QWidget* padre)
    : VentanaActivos({QStringLiteral("¿Deseas Salir de Movimientos de activos ?  "), Botones::AceptarCancelar, 0,
                      Respuesta::Aceptar},
                     padre)
{
    setObjectName(QStringLiteral("frmActivo_Movimientos"));
    setWindowTitle(QStringLiteral("Movimiento de Activos"));
    setProperty("HelpContextID", 1044);

    auto* raiz = new QVBoxLayout(this);
    auto* datos = new sFrame(QStringLiteral("Datos del Activo"), this, QStringLiteral("Frame1"));
    auto* r1 = new QGridLayout(datos);
    txtClave = new sText(datos, QStringLiteral("txtClave"), sText::Catalogo);
    txtClave->setCatalogo(QStringLiteral("INV_Activo"));
    // This condition says nothing of warehouse or storage; whether the asset may move is asked by
    // LeeActivoParaMover in CambiaClave.
    txtClave->setCatRestriccionFija(QStringLiteral("ACT_Eliminado = 0"));
    txtClave->setSoloDigitos();
    txtClave->setFixedWidth(90);
    txtInven = new sText(datos, QStringLiteral("txtInven"), sText::Texto);
    // Busca allows the same 15 characters for an inventory number, so the two limits have to
    // change together.
    txtInven->setMaxLength(15);
    txtInven->setFixedWidth(140);
    btnBuscaCLAVE = new sButton(QStringLiteral("..."), datos, QStringLiteral("btnBuscaCLAVE"));
    btnBuscaINV = new sButton(QStringLiteral("..."), datos, QStringLiteral("btnBuscaINV"));
    btnBuscaCLAVE->setFixedWidth(30);
    btnBuscaINV->setFixedWidth(30);
    lblDescripcion = EtiquetaMovimientos(datos, "lblDescripcion");
    lblFecha = EtiquetaMovimientos(datos, "lblFecha");
    lblClasificacionActual = EtiquetaMovimientos(datos, "lblClasificacionActual");
    lblUbicacion = EtiquetaMovimientos(datos, "lblUbicacion");
    r1->addWidget(new QLabel(QStringLiteral("Clave *"), datos), 0, 0);
    r1->addWidget(txtClave, 0, 1);
    r1->addWidget(btnBuscaCLAVE, 0, 2);
    r1->addWidget(new QLabel(QStringLiteral("No. de Inventario"), datos), 0, 3);
    r1->addWidget(txtInven, 0, 4);
    r1->addWidget(btnBuscaINV, 0, 5);
    r1->addWidget(new QLabel(QStringLiteral("Descripción*"), datos), 1, 0);
    r1->addWidget(lblDescripcion, 1, 1, 1, 5);
    r1->addWidget(new QLabel(QStringLiteral("Fecha"), datos), 2, 0);
    r1->addWidget(lblFecha, 2, 1, 1, 2);
    r1->addWidget(new QLabel(QStringLiteral("Clasificacion"), datos), 2, 3);
    r1->addWidget(lblClasificacionActual, 2, 4, 1, 2);
    r1->addWidget(new QLabel(QStringLiteral("Ubicación Actual"), datos), 3, 0);
    r1->addWidget(lblUbicacion, 3, 1, 1, 5);
    raiz->addWidget(datos);

    auto* destino = new sFrame(QStringLiteral("Destino del Movimiento *"), this, QStringLiteral("Frame2"));
    auto* r2 = new QGridLayout(destino);
    optAlmacen = new QRadioButton(QStringLiteral("Almacén"), destino);
    optAlmacen->setObjectName(QStringLiteral("optAlmacen"));
    optBodega = new QRadioButton(QStringLiteral("Bodega"), destino);
    optBodega->setObjectName(QStringLiteral("optBodega"));
    optOtro = new QRadioButton(QStringLiteral("Otro: "), destino);
    optOtro->setObjectName(QStringLiteral("optOtro"));
    destinos_ = new QButtonGroup(this);
    // The button ids are the DestinoMovimiento values themselves, so Destino and the click handler
    // turn an id back with a cast. The three values must not be negative, because Destino reads a
    // negative id as no choice.
    destinos_->addButton(optAlmacen, int(DestinoMovimiento::Almacen));
    destinos_->addButton(optBodega, int(DestinoMovimiento::Bodega));
    destinos_->addButton(optOtro, int(DestinoMovimiento::Otro));
    txtNuevaUbicacion = new sText(destino, QStringLiteral("txtNuevaUbicacion"), sText::Texto);
    txtNuevaUbicacion->setMaxLength(100);
    chkClasificacion = new sCheck(QStringLiteral("Clasificacion"), destino, QStringLiteral("chkClasificacion"));
    txtClasificacion = new sText(destino, QStringLiteral("txtClasificacion"), sText::Catalogo);
    txtClasificacion->setCatalogo(QStringLiteral("INV_Clasificacion"));
    txtClasificacion->setSoloDigitos();
    txtClasificacion->setFixedWidth(90);
    lblClasificacion = EtiquetaMovimientos(destino, "lblClasificacion");
    txtClasificacion->setLabel(lblClasificacion);
    txtObservaciones = new sText(destino, QStringLiteral("txtObservaciones"), sText::Texto);
    txtObservaciones->setMaxLength(255);
    txtObservaciones->setHelp(QStringLiteral("Motivo, causa del movimiento"));
    r2->addWidget(optAlmacen, 0, 0);
    r2->addWidget(optBodega, 0, 1);
    r2->addWidget(optOtro, 0, 2);
    r2->addWidget(txtNuevaUbicacion, 0, 3, 1, 2);
    r2->addWidget(chkClasificacion, 1, 0);
    r2->addWidget(txtClasificacion, 1, 1);
    r2->addWidget(lblClasificacion, 1, 2, 1, 3);
    r2->addWidget(new QLabel(QStringLiteral("Observaciones"), destino), 2, 0);
    r2->addWidget(txtObservaciones, 2, 1, 1, 4);
    r2->setColumnStretch(4, 1);
    raiz->addWidget(destino);

    auto* pie = new QHBoxLayout;
    pie->addWidget(new QLabel(QStringLiteral("<* Requeridos >"), this));
    pie->addWidget(new QLabel(QStringLiteral("< F3 Buscar >"), this));
    pie->addStretch(1);
    btnNuevo = new sButton(QStringLiteral("&Nuevo"), this, QStringLiteral("btnNuevo"));
    btnNuevo->setHelp(QStringLiteral("Capturar Nuevo Novimiento"));
    btnGuardar = new sButton(QStringLiteral("&Guardar"), this, QStringLiteral("btnGuardar"));
    btnGuardar->setHelp(QStringLiteral("Guardar Registro"));
    btnSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    btnSalir->setHelp(QStringLiteral("Salir de Movimiento de Activos"));
    for (sButton* b : {btnNuevo, btnGuardar, btnSalir}) pie->addWidget(b);
    raiz->addLayout(pie);
    raiz->addStretch(1);

    connect(txtClave, &sText::Modificado, this, &frmActivo_Movimientos::CambiaClave);
    connect(txtInven, &sText::KeyPress, this, [](int* ascii) {
        // The code is rewritten through the pointer, so letters go in as capitals: 97 (a) becomes
        // 65 (A), and digits stay the same. Zero and negative codes are left alone.
        if (*ascii > 0) *ascii = QChar(*ascii).toUpper().unicode();
    });
    connect(txtInven, &sText::Modificado, this, &frmActivo_Movimientos::CambiaInventario);
    connect(btnBuscaCLAVE, &QPushButton::clicked, this, [this] { Busca(false); });
    connect(btnBuscaINV, &QPushButton::clicked, this, [this] { Busca(true); });
    // idClicked comes from the user's clicks and not from setChecked, so SinDestino can clear the
    // choice without running EligeDestino.
    connect(destinos_, &QButtonGroup::idClicked, this, [this](int id) { EligeDestino(DestinoMovimiento(id)); });
    // The key and its name are emptied whichever way the tick turns, so a classification chosen
    // earlier does not outlive it. The field accepts typing only while the box is ticked.
    connect(chkClasificacion, &sCheck::Cambio, this, [this] {
        txtClasificacion->clear();
        lblClasificacion->clear();
        txtClasificacion->setEnabled(chkClasificacion->Value());
    });
    connect(txtClasificacion, &sText::Modificado, this, &frmActivo_Movimientos::CambiaClasificacion);
    // Blanks do not count as a reason: three spaces trim to nothing and leave btnGuardar disabled.
    connect(txtObservaciones, &sText::Cambio, this,
            [this] { btnGuardar->setEnabled(!txtObservaciones->CurrentText().trimmed().isEmpty()); });
    connect(btnGuardar, &QPushButton::clicked, this, &frmActivo_Movimientos::Guardar);
    connect(btnNuevo, &QPushButton::clicked, this, &frmActivo_Movimientos::Nuevo);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);

    resize(720, 360);
    lblFecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // These wait for an asset or a choice: CambiaClave opens the tick and the observations, the
    // tick opens the classification, and EligeDestino opens the new location for Otro.
    chkClasificacion->setEnabled(false);
    txtClasificacion->setEnabled(false);
    txtNuevaUbicacion->setEnabled(false);
    txtObservaciones->setEnabled(false);
    btnGuardar->setEnabled(false);
}

DestinoMovimiento frmActivo_Movimientos::Destino() const
{
    // checkedId gives -1 when no button is checked, which becomes Ninguno.
    const int id = destinos_->checkedId();
    return id < 0 ? DestinoMovimiento::Ninguno : DestinoMovimiento(id);
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is lifted for
// the loop and put back after it. Without that the last choice would stay.
void frmActivo_Movimientos::SinDestino()
{
    destinos_->setExclusive(false);
    for (QAbstractButton* b : destinos_->buttons()) b->setChecked(false);
    destinos_->setExclusive(true);
}

// Empties what belongs to the asset on screen. foco, when not null, is the identifying field that
// is emptied too and takes the focus; the other identifying field is left to the caller.
// deshabilita also closes the controls listed at the end, until CambiaClave reads a movable asset.
void frmActivo_Movimientos::Limpia(sText* foco, bool deshabilita)
{
    lblDescripcion->clear();
    lblClasificacionActual->clear();
    lblUbicacion->clear();
    txtNuevaUbicacion->clear();
    chkClasificacion->setValue(false);
    SinDestino();
    txtObservaciones->clear();
    if (foco) {
        foco->clear();
        foco->setFocus();
    }
    if (deshabilita) {
        txtObservaciones->setEnabled(false);
        chkClasificacion->setEnabled(false);
        optBodega->setEnabled(false);
        optOtro->setEnabled(false);
    }
}

// Loads the asset whose key is in txtClave, both when that field changes and when CambiaInventario
// or Busca calls it. An empty key or 0 returns with the screen untouched. A failed read shows the
// errors and also leaves the fields as they were.
void frmActivo_Movimientos::CambiaClave()
{
    const QString texto = txtClave->Text().toString().trimmed();
    if (texto.isEmpty() || texto == QStringLiteral("0")) return;
    ActivoParaMover a;
    switch (LeeActivoParaMover(*gConexion, texto.toInt(), a)) {
    case LecturaMovible::Falla: MuestraErroresActivos(*gConexion); return;
    case LecturaMovible::NoMovible:
        Mensaje(kActivoNoMovible, Icono::Informacion);
        // The inventory number is emptied here because Limpia receives only txtClave, and a number
        // left behind would belong to an asset that was refused.
        txtInven->clear();
        Limpia(txtClave, true);
        return;
    case LecturaMovible::Movible: break;
    }
    txtInven->setText(a.inventario);
    lblDescripcion->setText(a.descripcion);
    lblClasificacionActual->setText(a.clasificacion);
    lblUbicacion->setText(a.ubicacion);
    // Destination, classification tick and observations given for the previous asset are dropped,
    // so they cannot be saved against this one.
    SinDestino();
    chkClasificacion->setValue(false);
    txtObservaciones->clear();
    // An asset whose location already reads as the warehouse cannot choose it as destination. The
    // location is trimmed and put in capitals first, so kUbicacionAlmacen has to be in capitals
    // for the comparison to match.
    optAlmacen->setEnabled(a.ubicacion.trimmed().toUpper() != kUbicacionAlmacen);
    txtObservaciones->setEnabled(true);
    chkClasificacion->setEnabled(true);
    optBodega->setEnabled(true);
    optOtro->setEnabled(true);
}

// Turns the inventory number into a key and lets CambiaClave do the loading. A false return is a
// failed query and shows its errors, while a true return with key 0 means no movable asset, which
// empties both fields and keeps the focus on the inventory number.
void frmActivo_Movimientos::CambiaInventario()
{
    const QString inventario = txtInven->Text().toString().trimmed();
    if (inventario.isEmpty()) return;
    int32_t clave = 0;
    if (!ClavePorInventario(*gConexion, inventario, clave)) {
        MuestraErroresActivos(*gConexion);
        return;
    }
    if (clave == 0) {
        Mensaje(kActivoNoMovible, Icono::Informacion);
        txtClave->clear();
        Limpia(txtInven, true);
        return;
    }
    txtClave->setText(clave);
    // The direct call loads the asset without depending on setText to raise Modificado.
    CambiaClave();
}

// Sets the classification filter for the destination: usable ones for Almacen, not usable ones for
// Otro, and no filter for Bodega. A location typed for an earlier choice is emptied each time.
void frmActivo_Movimientos::EligeDestino(DestinoMovimiento d)
{
    txtNuevaUbicacion->clear();
    txtNuevaUbicacion->setEnabled(d == DestinoMovimiento::Otro);
    switch (d) {
    case DestinoMovimiento::Almacen: txtClasificacion->setCatRestriccion(QStringLiteral("CLS_Utilizable = 1")); break;
    case DestinoMovimiento::Otro: txtClasificacion->setCatRestriccion(QStringLiteral("CLS_Utilizable = 0")); break;
    default: txtClasificacion->setCatRestriccion(QString()); break;
    }
    // Another place needs a classification that is not usable before its reason is typed.
    chkClasificacion->setValue(d == DestinoMovimiento::Otro);
    txtObservaciones->setEnabled(d != DestinoMovimiento::Otro);
    // The focus can go there only because the field was enabled above; a disabled widget does not
    // take it.
    if (d == DestinoMovimiento::Otro) txtNuevaUbicacion->setFocus();
}

// For Otro, a classification key above 0 opens the observations that EligeDestino closed. An empty
// key or 0 changes nothing.
void frmActivo_Movimientos::CambiaClasificacion()
{
    if (Destino() == DestinoMovimiento::Otro && txtClasificacion->Text().toInt() > 0) txtObservaciones->setEnabled(true);
}

// Makes no checks of its own: each result of GuardaMovimiento says where the user goes next.
// Guardado and NoMovible both start the form again, while Fallido keeps what was typed so that it
// can be tried again.
void frmActivo_Movimientos::Guardar()
{
    DatosMovimiento d;
    d.clave = txtClave->Text().toInt();
    d.destino = Destino();
    d.otraUbicacion = txtNuevaUbicacion->CurrentText();
    d.cambiaClasificacion = chkClasificacion->Value();
    d.clasificacion = txtClasificacion->Text().toInt();
    d.observaciones = txtObservaciones->CurrentText();
    switch (GuardaMovimiento(*gConexion, d)) {
    case ResultadoMovimiento::Guardado: Nuevo(); return;
    case ResultadoMovimiento::Incompleto: txtClave->setFocus(); return;
    case ResultadoMovimiento::FaltaClasificacion:
        // The tick comes before the focus because its handler is what enables txtClasificacion.
        chkClasificacion->setValue(true);
        txtClasificacion->setFocus();
        return;
    case ResultadoMovimiento::NoMovible: Nuevo(); return;
    case ResultadoMovimiento::Fallido: return;
    }
}

void frmActivo_Movimientos::Nuevo()
{
    txtInven->clear();
    txtNuevaUbicacion->clear();
    Limpia(txtClave, false);
    // The date is read again because the window may have stayed open past midnight since the last
    // movement.
    lblFecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// Searches the movable assets by inventory number or by key, and passes the choice through the
// same handler that a typed value uses.
void frmActivo_Movimientos::Busca(bool porInventario)
{
    ui::Localizar l(this);
    l.FldTipoDB = false;
    l.FldEnca = QStringLiteral("INVENTARIOS");
    l.DabaseName = QStringLiteral("INV_Activo");
    l.FldName = QStringLiteral("ACT_Descripcion");
    l.FldCve = porInventario ? QStringLiteral("ACT_Inventario") : QStringLiteral("ACT_Clave");
    l.FldCveMaxLen = porInventario ? 15 : 10;
    l.FldFiltro = kFiltroMovibles;
    l.OrderBy = porInventario ? QStringLiteral("ACT_Inventario ASC") : QStringLiteral("ACT_Clave ASC");
    l.FldFind = 1;
    // The output starts at 0, so a dialog left without a choice reads back as "0" and the fields
    // stay as they are. Choosing key 152 reads back as "152", goes into txtClave and is loaded.
    l.CodigoSalida = 0;
    l.exec();
    l.FldFind = 0;
    const QString elegido = l.CodigoSalida.toString().trimmed();
    if (elegido.isEmpty() || elegido == QStringLiteral("0")) return;
    if (porInventario) {
        txtInven->setText(elegido);
        CambiaInventario();
    } else {
        txtClave->setText(elegido);
        CambiaClave();
    }
}

}  // namespace provexa::activos
