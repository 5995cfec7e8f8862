/*
 * Captures, saves, cancels and prints an energy order, with orden_ as the working copy behind the
 * header fields, the grid and the totals. Key fields are copied into orden_ as they change, grid
 * edits come back as effects for AplicaEfecto, and MuestraOrden writes the whole order to the
 * screen with mostrando_ raised so that the field handlers stay quiet. Showing, loading and saving
 * an order end in a snapshot by RecuerdaGuardado, and printing is allowed only while a stored
 * order still equals that snapshot.
 */
#include "purchasing/forms/frm_orden_energeticos.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/folios.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/recuerda_captura.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/encabezado_energeticos.h"
#include "purchasing/impresion_energeticos.h"
#include "requests/cuentas_renglones.h"
#include "requests/forms/catalogos_encabezado.h"
#include "requests/forms/rejilla_renglones.h"
#include "ui/forms/activacion_ventana.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/frm_formato_impresion.h"
#include "ui/forms/localizar.h"

namespace provexa::compras {

using controles::sButton;
using controles::sCheck;
using controles::sLabel;
using controles::sText;
using solicitudes::AreaCatalogo;
using solicitudes::FocoRenglon;

namespace {

const QString kSinContabilidad = QStringLiteral(
    "NO EXISTE el registro de CONTABILIDAD o no se ha definido la BASE DE DATOS de Vantrel, entre a DATOS GENERALES - "
    "EMPRESA y registre la base de datos...");

// A name of only spaces counts as missing and gives the default; any other name is returned as it
// is, not trimmed.
QString Caption(const QString& propio, const QString& omision) { return propio.trimmed().isEmpty() ? omision : propio; }

int32_t Clave(const sText* t) { return FolioTecleado(t->Text().toString()); }
// A key of 0 means none and shows as an empty box: 0 gives "" and 25 gives "25".
QString TextoClave(int32_t v) { return v > 0 ? QString::number(v) : QString(); }

// findData answers -1 for a value the list lacks, and max turns that into index 0, the blank entry
// both combos start with.
void PonCombo(QComboBox* c, int valor) { c->setCurrentIndex(std::max(0, c->findData(valor))); }

}  // namespace

frmOrdenEnergeticos::frmOrdenEnergeticos(QWidget* padre) : QWidget(padre), con_(gConexion)
{
    setObjectName(QStringLiteral("frmOrdenEnergeticos"));
    setWindowTitle(textos::oe::kCaption);
    config_ = ConfiguracionOE::DeSesion(ContextoSesion());
    QString mascaraCCosto;
    // The accounting connection for the cost-centre mask the grid is laid out by, closed once it
    // is read: the window does not hold it while it is open.
    ContextoSesion ctx;
    if (config_.enlaceContable) {
        ctx.AbreContable();
        if (!ctx.contable || !ctx.contable->EstaAbierta()) {
            Mensaje(kSinContabilidad, Icono::Critico, textos::oe::kTituloError);
            // Nothing is built past this point, neither reglas_ nor the controls, so a window left
            // in this state may only be destroyed.
            return;
        }
        mascaraCCosto = LeeMascaraContable(ctx.contable, kTipoCCosto);
    }
    // The column layout goes into the order's lines before the rules and the grid are made from
    // them. BuscarFolio has to carry it over when it replaces the order.
    orden_.lineas.disposicion = DisponeRejillaOE(config_, 12800);
    reglas_ = std::make_unique<ReglasRenglonesOE>(con_, orden_, config_);
    Construye(mascaraCCosto);
    Conecta();
    RotulaUnidades();
    Nuevo();
    preparada_ = true;
    // Made last because an activation notice relabels controls, which must exist by then.
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas,
                                                          [this](bool activa) { AlActivarse(activa); });
}

frmOrdenEnergeticos::~frmOrdenEnergeticos() { controles::MuestraAyuda(QString()); }

// Qt tabs through widgets in the order they are created unless told otherwise, so moving a block
// here can also change the user's path through the fields. The grid is built on *reglas_, which
// must therefore exist before this call.
void frmOrdenEnergeticos::Construye(const QString& mascaraCCosto)
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);

    auto* g = new QGridLayout;
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Folio")), 0, 0);
    txtFolio = ui::CampoDeAncho(this, QStringLiteral("txtFolio"), sText::Numero, 90);
    txtFolio->setHelp(QStringLiteral("Folio de la Orden de Energéticos"));
    g->addWidget(txtFolio, 0, 1);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha")), 0, 2);
    txtFecha = ui::CampoDeAncho(this, QStringLiteral("txtFecha"), sText::Fecha, 100);
    g->addWidget(txtFecha, 0, 3);
    MensajeALTA = ui::Etiqueta(this, QStringLiteral("MensajeALTA"), QStringLiteral("ALTA DE DOCUMENTO"));
    MensajeALTA->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    g->addWidget(MensajeALTA, 0, 4);
    MensajeCANCELA = ui::Etiqueta(this, QStringLiteral("MensajeCANCELA"), QStringLiteral("DOCUMENTO CANCELADO"));
    MensajeCANCELA->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    g->addWidget(MensajeCANCELA, 0, 5);
    g->setColumnStretch(6, 1);
    raiz->addLayout(g);

    auto* u = new QGridLayout;
    int r = 0;
    // Adds one row of caption, key and name, and moves r on for the next. The name spans columns 2
    // and 3; the vehicle and driver rows are laid out by hand because they need those two columns
    // apart, and they advance r in their last addWidget.
    auto fila = [&](sLabel* caption, QWidget* clave, QWidget* nombre) {
        u->addWidget(caption, r, 0);
        u->addWidget(clave, r, 1);
        if (nombre) u->addWidget(nombre, r, 2, 1, 2);
        ++r;
    };
    lblDireccion = ui::Etiqueta(this, QStringLiteral("lblDireccion"), QStringLiteral("Dirección"));
    txtClaveDire = ui::CampoDeAncho(this, QStringLiteral("txtClaveDire"), sText::Numero, 70);
    txtClaveDire->setHelp(QStringLiteral("Clave de la dirección de área, de 1 a 9999."));
    lblNomTitDire = ui::Etiqueta(this, QStringLiteral("lblNomTitDire"));
    fila(lblDireccion, txtClaveDire, lblNomTitDire);
    lblSubDireccion = ui::Etiqueta(this, QStringLiteral("lblSubDireccion"), QStringLiteral("SubDirección"));
    txtClaveSubDire = ui::CampoDeAncho(this, QStringLiteral("txtClaveSubDire"), sText::Numero, 70);
    fila(lblSubDireccion, txtClaveSubDire, nullptr);
    lblDepartamento = ui::Etiqueta(this, QStringLiteral("lblDepartamento"), QStringLiteral("Departamento"));
    txtClaveDepa = ui::CampoDeAncho(this, QStringLiteral("txtClaveDepa"), sText::Numero, 70);
    txtClaveDepa->setHelp(QStringLiteral("Clave del centro de costo, de 1 a 9999."));
    lblNomTitDepa = ui::Etiqueta(this, QStringLiteral("lblNomTitDepa"));
    fila(lblDepartamento, txtClaveDepa, lblNomTitDepa);
    txtClavePROVEEDOR = ui::CampoDeAncho(this, QStringLiteral("txtClavePROVEEDOR"), sText::Numero, 70);
    txtClavePROVEEDOR->setHelp(QStringLiteral("Indique la clave del Proveedor 1-99999."));
    lblNombrePROVEEDOR = ui::Etiqueta(this, QStringLiteral("lblNombrePROVEEDOR"));
    fila(ui::Etiqueta(this, QString(), QStringLiteral("Proveedor")), txtClavePROVEEDOR, lblNombrePROVEEDOR);
    // This box decides how vehicle and driver are captured: by key with the name looked up, or as
    // free text. Both sets of widgets are created in the same rows and MuestraParticular shows one
    // of them at a time.
    chkParticular = new sCheck(QStringLiteral("Particular"), this, QStringLiteral("chkParticular"));
    u->addWidget(chkParticular, r++, 1);
    txtVehiculo = ui::CampoDeAncho(this, QStringLiteral("txtVehiculo"), sText::Numero, 70);
    txtVehiculo->setHelp(QStringLiteral("Clave del Vehiculo, de 1 a 9999."));
    lblNombreVehiculo = ui::Etiqueta(this, QStringLiteral("lblNombreVehiculo"));
    txtVehiculoDesc = ui::Campo(this, QStringLiteral("txtVehiculoDesc"), sText::Texto);
    txtVehiculoDesc->setMaxLength(100);
    u->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Vehículo")), r, 0);
    u->addWidget(txtVehiculo, r, 1);
    u->addWidget(lblNombreVehiculo, r, 2);
    u->addWidget(txtVehiculoDesc, r++, 3);
    txtConductor = ui::CampoDeAncho(this, QStringLiteral("txtConductor"), sText::Numero, 70);
    txtConductor->setHelp(QStringLiteral("Clave del conductor, de 1 a 9999."));
    lblNombreConductor = ui::Etiqueta(this, QStringLiteral("lblNombreConductor"));
    txtConductorNom = ui::Campo(this, QStringLiteral("txtConductorNom"), sText::Texto);
    txtConductorNom->setMaxLength(100);
    u->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Conductor")), r, 0);
    u->addWidget(txtConductor, r, 1);
    u->addWidget(lblNombreConductor, r, 2);
    u->addWidget(txtConductorNom, r++, 3);
    txtTipo = new QComboBox(this);
    txtTipo->setObjectName(QStringLiteral("txtTipo"));
    // The blank entry carries 0, so an order without a type is read back as 0 instead of an
    // invalid value.
    txtTipo->addItem(QString(), 0);
    for (const auto& [clave, texto] : {std::pair{1, "GASOLINA"}, {2, "LUB"}, {3, "DIESEL"}, {4, "GAS AUT."}, {5, "GAS BUT."}})
        txtTipo->addItem(QString::fromLatin1(texto), clave);
    txtCuenta = new QComboBox(this);
    txtCuenta->setObjectName(QStringLiteral("txtCuenta"));
    txtCuenta->addItem(QString(), 0);
    // The keys skip 3, so key 4 sits at index 3. The code must go through the item data, as
    // PonCombo and LeeEncabezadoEn do, and never through the index.
    for (const auto& [clave, texto] : {std::pair{1, "ESTADO"}, {2, "FEDERACION"}, {4, "RECURSOS PROPIOS"}})
        txtCuenta->addItem(QString::fromLatin1(texto), clave);
    u->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Tipo")), r, 0);
    u->addWidget(txtTipo, r, 1);
    u->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Cuenta")), r, 2);
    u->addWidget(txtCuenta, r++, 3);
    txtObservaciones = ui::Campo(this, QStringLiteral("txtObservaciones"), sText::Texto);
    txtObservaciones2 = ui::Campo(this, QStringLiteral("txtObservaciones2"), sText::Texto);
    txtObservaciones3 = ui::Campo(this, QStringLiteral("txtObservaciones3"), sText::Texto);
    // The three boxes are separate fields of the order, not one wrapped text. Only the first has a
    // caption; the empty captions keep the others in line.
    for (sText* t : {txtObservaciones, txtObservaciones2, txtObservaciones3}) {
        t->setMaxLength(250);
        u->addWidget(ui::Etiqueta(this, QString(), t == txtObservaciones ? QStringLiteral("Observaciones") : QString()),
                     r, 0);
        u->addWidget(t, r++, 1, 1, 3);
    }
    u->setColumnStretch(3, 1);
    raiz->addLayout(u);

    // The cost centre: one box per level of the accounting mask, side by side.
    auto* hcc = new QHBoxLayout;
    hcc->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Centro de Costo")));
    // Box 0 exists in every setup. Without the accounting link, or with an empty mask, it is the
    // only box and takes the whole cost centre; otherwise it is the first level.
    txtCentroCOSTO << new sText(this, QStringLiteral("txtCentroCOSTO(0)"), sText::Texto);
    hcc->addWidget(txtCentroCOSTO.first());
    if (config_.enlaceContable && !mascaraCCosto.isEmpty()) {
        int primero = 0, siguiente = 0;
        // The call appends the boxes of the further levels to txtCentroCOSTO. Box 0 is already in
        // the row, hence mid(1) when the new ones are placed.
        CreaCajasNiveles(kTipoCCosto, mascaraCCosto, txtCentroCOSTO, nullptr, primero, siguiente);
        for (auto* caja : txtCentroCOSTO.mid(1)) hcc->addWidget(caja);
    } else {
        txtCentroCOSTO.first()->setHelp(QStringLiteral("Centro de costo,  6 dígitos, ejemplo : 050200"));
    }
    for (sText* caja : txtCentroCOSTO) caja->setMaximumWidth(70);
    lblNOMCTAS = ui::Etiqueta(this, QStringLiteral("lblNOMCTAS"));
    hcc->addWidget(lblNOMCTAS, 1);
    raiz->addLayout(hcc);

    FG = new solicitudes::RejillaSMS(*reglas_, this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setMinimumHeight(9 * 20 + 26);
    FG->Dispone();
    raiz->addWidget(FG, 1);

    auto* pie = new QHBoxLayout;
    cmdNuevo = new sButton(QStringLiteral("Nuevo"), this, QStringLiteral("cmdNuevo"));
    cmdGrabar = new sButton(QStringLiteral("Grabar"), this, QStringLiteral("cmdGrabar"));
    cmdEliminar = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("cmdEliminar"));
    cmdImprimir = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("cmdImprimir"));
    cmdSalir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("cmdSalir"));
    for (sButton* b : {cmdNuevo, cmdGrabar, cmdEliminar, cmdImprimir, cmdSalir}) pie->addWidget(b);
    pie->addStretch(1);
    // Each tuple carries the address of a label member, so the loop both creates the label and
    // stores it where MuestraTotales will look for it.
    for (const auto& [nombre, texto, valor] :
         {std::tuple{"lblSUBTOTAL", "SubTotal :", &lblSUBTOTAL}, {"lblIMPUESTO", "Impuesto :", &lblIMPUESTO},
          {"lblTOTAL", "Total :", &lblTOTAL}}) {
        pie->addWidget(ui::Etiqueta(this, QString(), QString::fromLatin1(texto)));
        *valor = ui::Etiqueta(this, QString::fromLatin1(nombre));
        (*valor)->setMinimumWidth(90);
        (*valor)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pie->addWidget(*valor);
    }
    raiz->addLayout(pie);
    resize(960, 640);
}

// Links the controls to orden_. The handlers of changed fields return at once while mostrando_ is
// raised, and a new one needs the same test, or showing an order would be taken for typing. Some
// signals have two handlers here; Qt runs them in the order they were connected, so moving a
// connect call can change the result.
void frmOrdenEnergeticos::Conecta()
{
    // Look-ups of the key fields: F2 by name, F3 by key, the key chosen typed as the user's own.
    solicitudes::PreparaCatalogoEncabezado(txtClaveDire, "GEN_DirecDepa", "DYD_ClaveDire", "DYD_ClaveDepa = 0");
    solicitudes::PreparaCatalogoEncabezado(txtClaveSubDire, "GEN_SubDirecDepa", "SDD_ClaveSubDire", "");
    solicitudes::PreparaCatalogoEncabezado(txtClaveDepa, "DEPARTAMENTO", "DYD_ClaveDepa", "");
    solicitudes::PreparaCatalogoEncabezado(txtClavePROVEEDOR, "GEN_Proveedor", "PRO_Clave", "PRO_CLAVE <> 0");
    // Only vehicles in use, of the vehicles' group when the company names one.
    const int grupo = Parametros().PAR_GrupoVehiculos;
    // With group 12 the filter becomes "ACT_Eliminado = 0 AND LIN_Clave = 12"; a group of 0 or
    // less means none is set and leaves only the first condition.
    const QByteArray vehiculos = grupo > 0 ? QByteArray("ACT_Eliminado = 0 AND LIN_Clave = ") + QByteArray::number(grupo)
                                           : QByteArray("ACT_Eliminado = 0");
    solicitudes::PreparaCatalogoEncabezado(txtVehiculo, "INV_Activo", "ACT_Clave", vehiculos.constData());
    solicitudes::PreparaCatalogoEncabezado(txtConductor, "GEN_Personal", "CAT_Clave", "CAT_Clave <> 0");
    for (sText* c : {txtClaveDire, txtClaveSubDire, txtClaveDepa, txtClavePROVEEDOR, txtVehiculo, txtConductor}) {
        connect(c, &sText::KeyDown, this, [this, c](int* tecla, int) {
            if (*tecla != controles::kTeclaF2 && *tecla != controles::kTeclaF3) return;
            // Which of the two keys was pressed has to be read now, because *tecla is set to 0
            // next to mark the key as used.
            const bool porClave = *tecla == controles::kTeclaF3;
            *tecla = 0;
            // The search receives the kind of field and the direction typed, so that units can be
            // looked up in relation to that direction.
            const AreaCatalogo area = c == txtClaveSubDire ? AreaCatalogo::Subdireccion
                                      : c == txtClaveDepa  ? AreaCatalogo::Departamento
                                                           : AreaCatalogo::Otra;
            solicitudes::BuscaCatalogoEncabezado(this, c, porClave, area, Clave(txtClaveDire));
        });
        // Reading comes before naming because MuestraNombres looks the names up from the keys in
        // orden_, not from the boxes.
        connect(c, &sText::Modificado, this, [this] {
            if (mostrando_) return;
            LeeEncabezado();
            MuestraNombres();
        });
    }
    connect(txtClaveDire, &sText::Validar, this, [](const QVariant& v, bool* cancel) {
        if (v.toDouble() >= 1) return;
        Mensaje(QStringLiteral("Debe de especificar la CLAVE de la DIRECCION del área solicitante..."), Icono::Informacion,
                textos::oe::kTituloError);
        *cancel = true;
    });
    connect(txtClaveDire, &sText::Modificado, this, [this] {
        // Another direction: the sub-direction chosen belonged to the one before.
        if (mostrando_) return;
        // The general handler connected earlier has already copied the old sub-direction into
        // orden_ by now, so both the box and the stored key are cleared.
        txtClaveSubDire->setText(QString());
        orden_.encabezado.subdireccion = 0;
        const ContextoSesion ctx;
        RecuerdaUltimaCaptura(ctx.empresa, ctx.usuario, objectName(), QStringLiteral("DirClave"), 1,
                              TextoClave(Clave(txtClaveDire)));
    });
    connect(txtClaveDire, &sText::LostFocus, this, [this] {
        // The order is captured under a folio: without one the capture starts there.
        if (mostrando_ || txtClaveDire->UltimaTecla() == controles::kTeclaEsc) return;
        if (FolioTecleado(txtFolio->Text().toString()) <= 0) PonFoco(txtFolio);
    });
    connect(txtClaveDepa, &sText::Modificado, this, [this] {
        if (mostrando_) return;
        const ContextoSesion ctx;
        RecuerdaUltimaCaptura(ctx.empresa, ctx.usuario, objectName(), QStringLiteral("DepaClave"), 1,
                              TextoClave(Clave(txtClaveDepa)));
        // A new order under a typed folio opens its lines once it has a department.
        if (Clave(txtClaveDepa) > 0 && orden_.estado != EstadoOE::Cancelada) FG->setEnabled(true);
    });
    connect(txtClaveDepa, &sText::Validar, this, [](const QVariant& v, bool* cancel) {
        if (v.toDouble() >= 1) return;
        Mensaje(QStringLiteral("Debe de especificar la CLAVE del CENTRO de COSTO..."), Icono::Critico,
                textos::oe::kTituloError);
        *cancel = true;
    });
    connect(txtFolio, &sText::LostFocus, this, [this] {
        if (mostrando_) return;
        // 27 is Esc: leaving the folio with it closes the window before any folio is looked up.
        if (txtFolio->UltimaTecla() == 27) {
            close();
            return;
        }
        const int32_t folio = FolioTecleado(txtFolio->Text().toString());
        if (folio > kFolioTecleadoMaximo) {
            // No folio would follow it: the next order would have none.
            Mensaje(textos_folios::kFolioMayorMaximo, Icono::Critico, textos::oe::kTituloError);
            // The box returns to the folio of the order still held, since the refused number was
            // never taken into it.
            txtFolio->setText(TextoClave(orden_.encabezado.folio));
            PonFoco(txtFolio);
            return;
        }
        // The order's own folio is not searched again, because BuscarFolio replaces orden_ and
        // merely tabbing through the box would throw away a capture in progress.
        if (folio > 0 && folio != orden_.encabezado.folio) BuscarFolio(folio);
    });
    connect(chkParticular, &QCheckBox::toggled, this, [this](bool particular) {
        if (mostrando_) return;
        // Both pairs are emptied whichever way the box is switched, so a key typed before does not
        // come back when the user switches again.
        for (sText* t : {txtVehiculo, txtConductor, txtVehiculoDesc, txtConductorNom}) t->setText(QString());
        lblNombreVehiculo->clear();
        lblNombreConductor->clear();
        MuestraParticular(particular);
    });
    for (sText* caja : txtCentroCOSTO)
        connect(caja, &sText::LostFocus, this, [this, caja] {
            if (mostrando_) return;
            // Esc gives up what was typed: the boxes show the cost centre the order keeps.
            if (caja->UltimaTecla() == controles::kTeclaEsc) {
                MuestraCCostoOrden();
                return;
            }
            // The boxes form one value, so it is checked only when the focus leaves the whole row:
            // moving from box 0 to box 1 does nothing, moving from box 1 to the grid calls
            // SaleCCosto. With no focused widget the cast gives null, which the list does not
            // contain, and the value is checked too.
            if (!txtCentroCOSTO.contains(qobject_cast<sText*>(QApplication::focusWidget()))) SaleCCosto();
        });
    connect(FG, &solicitudes::RejillaSMS::Efecto, this, [this](const EfectoRenglon& e) { AplicaEfecto(e); });
    connect(FG, &solicitudes::RejillaSMS::EncabezadoIncompleto, this, [this](int falta) {
        // The grid asked for a header field that is still missing. The user gets a beep and the
        // focus on that field, with no message; the signal carries the enum as an int, hence the
        // cast.
        QApplication::beep();
        using F = ReglasRenglonesOE::FaltaEncabezado;
        switch (F(falta)) {
        case F::Direccion: PonFoco(txtClaveDire); break;
        case F::Departamento: PonFoco(txtClaveDepa); break;
        case F::Proveedor: PonFoco(txtClavePROVEEDOR); break;
        case F::CentroCosto: PonFoco(txtCentroCOSTO.first()); break;
        case F::Nada: break;
        }
    });
    connect(cmdNuevo, &QPushButton::clicked, this, [this] {
        Nuevo();
        PonFoco(txtFecha);
    });
    connect(cmdGrabar, &QPushButton::clicked, this, [this] { Grabar(); });
    connect(cmdEliminar, &QPushButton::clicked, this, [this] { Eliminar(); });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    // Any change on screen decides whether the stored order may be printed.
    const auto cambio = [this] {
        if (!mostrando_) ActualizaImprimir();
    };
    // findChildren sees only the fields that exist at this moment, so this has to stay after
    // Construye; a text field created later would not update the Imprimir button.
    for (sText* t : findChildren<sText*>()) connect(t, &sText::Modificado, this, cambio);
    for (QComboBox* c : {txtTipo, txtCuenta}) connect(c, &QComboBox::currentIndexChanged, this, cambio);
    connect(chkParticular, &QCheckBox::toggled, this, cambio);
    connect(FG, &solicitudes::RejillaSMS::Efecto, this, cambio);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
}

// Called at construction and again on each activation, so unit names changed elsewhere in the
// meantime show when the user comes back.
void frmOrdenEnergeticos::RotulaUnidades()
{
    const CParametros& p = Parametros();
    lblDireccion->setCaption(Caption(p.EMP_NombreDireccion, QStringLiteral("Dirección")));
    lblSubDireccion->setCaption(Caption(p.EMP_NombreSubDireccion, QStringLiteral("SubDirección")));
    lblDepartamento->setCaption(Caption(p.EMP_NombreDepartamento, QStringLiteral("Departamento")));
}

void frmOrdenEnergeticos::AlActivarse(bool activa)
{
    // The callback also runs when the window loses activation, and then there is nothing to do.
    if (!activa) return;
    RotulaUnidades();
    QString campo;
    const ContextoSesion ctx;
    if (!ReservaFolio(*ctx.empresa, ctx.claveEmpresa, campo, false, 0, tipo_folio::kOrdenEnergia)) ManejaErrorBD(con_);
}

// Starts an empty order under the next folio. If the folio cannot be read the error is reported,
// but the order is still replaced, so the previous one does not stay on screen.
void frmOrdenEnergeticos::Nuevo()
{
    bool ok = false;
    const int32_t folio = SiguienteFolio(*con_, ok);
    if (!ok) ManejaErrorBD(con_);
    NuevaOrden(orden_, folio);
    Restaura();
}

void frmOrdenEnergeticos::Restaura()
{
    MuestraOrden();
    ControlesHaDe(true);
    // ControlesHaDe(true) has just enabled this button along with the rest, so it is narrowed
    // afterwards: only a stored order can be cancelled. RecuerdaGuardado does the same for
    // Imprimir and for that reason comes last.
    cmdEliminar->setEnabled(orden_.estado == EstadoOE::Guardada);
    RecuerdaGuardado();
}

void frmOrdenEnergeticos::BuscarFolio(int32_t folio)
{
    // The folio is read into a separate order so that a failed read leaves the one on screen
    // untouched.
    OrdenEnergeticos cargada;
    // The assignment further down replaces the lines with their layout, so without this copy the
    // grid would lose its columns.
    cargada.lineas.disposicion = orden_.lineas.disposicion;
    const ResultadoCarga r = CargarDatos(con_, folio, config_, cargada);
    if (r == ResultadoCarga::Fallo) return;
    if (r == ResultadoCarga::NoExiste) {
        // A new order under the folio typed.
        NuevaOrden(orden_, folio);
        Restaura();
        // The lines stay closed until a department is chosen, when the handler of txtClaveDepa
        // opens them. This must follow Restaura, which enables the grid.
        FG->setEnabled(false);
        cmdEliminar->setEnabled(false);
        return;
    }
    // The contents move into the same member, because the rules and the grid were built on orden_
    // and must go on working with it.
    orden_ = std::move(cargada);
    MuestraOrden();
    // A cancelled order is shown with its capture controls disabled. Whether Imprimir stays
    // enabled is settled by RecuerdaGuardado right after.
    ControlesHaDe(orden_.estado != EstadoOE::Cancelada);
    RecuerdaGuardado();
    // The cursor goes to the last line, but an order without lines still needs a row to stand on:
    // 0 lines give row 1, 7 lines give row 7.
    FG->PonCursor({std::max(1, orden_.lineas.RenglonesSMS), 0});
}

void frmOrdenEnergeticos::ControlesHaDe(bool activos)
{
    // txtFolio, cmdNuevo and cmdSalir are not in this list, so the user can always leave a
    // cancelled order for another one.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdGrabar, cmdEliminar, cmdImprimir, txtFecha, txtClaveDire,
                                                      txtClaveDepa, txtClavePROVEEDOR, txtVehiculo, txtConductor,
                                                      txtObservaciones, txtObservaciones2, txtObservaciones3, FG})
        w->setEnabled(activos);
    for (int i = 0; i < txtCentroCOSTO.size(); ++i)
        txtCentroCOSTO[i]->setEnabled(activos && (config_.enlaceContable || i == 0));
    txtClaveSubDire->setEnabled(false);
}

void frmOrdenEnergeticos::MuestraOrden()
{
    // Several handlers copy every key box into orden_ when one changes. While the boxes are half
    // filled, that would overwrite keys of the order not yet shown, so the flag stays up until the
    // last control is set. A return added between here and its reset would leave the window deaf
    // to typing.
    mostrando_ = true;
    const EncabezadoOE& e = orden_.encabezado;
    txtFolio->setText(TextoClave(e.folio));
    txtFecha->setText(e.fecha);
    txtClaveDire->setText(TextoClave(e.direccion));
    txtClaveSubDire->setText(TextoClave(e.subdireccion));
    txtClaveDepa->setText(TextoClave(e.departamento));
    txtClavePROVEEDOR->setText(TextoClave(e.proveedor));
    txtVehiculo->setText(TextoClave(e.vehiculo));
    txtConductor->setText(TextoClave(e.conductor));
    txtVehiculoDesc->setText(e.vehiculoDesc);
    txtConductorNom->setText(e.conductorNom);
    txtObservaciones->setText(e.observaciones);
    txtObservaciones2->setText(e.observaciones2);
    txtObservaciones3->setText(e.observaciones3);
    PonCombo(txtTipo, e.tipo);
    PonCombo(txtCuenta, e.fondos);
    chkParticular->setValue(e.particular);
    MuestraParticular(e.particular);
    // With the link, the stored cost centre is one string split over the level boxes; without it,
    // the string goes whole into box 0.
    if (config_.enlaceContable) ReparteNivelesEnCajas(e.centroCosto, txtCentroCOSTO, kTipoCCosto);
    else txtCentroCOSTO.first()->setText(e.centroCosto);
    // The cost centre's name is not looked up here. It appears once SaleCCosto or a grid effect
    // supplies one, so the name of the previous order has to go.
    lblNOMCTAS->clear();
    MensajeALTA->setVisible(orden_.estado == EstadoOE::Nueva);
    MensajeCANCELA->setVisible(orden_.estado == EstadoOE::Cancelada);
    FG->Modelo()->Refresca();
    mostrando_ = false;
    MuestraNombres();
    MuestraTotales();
}

// Looks up the names for the keys in orden_, which must be up to date before the call. If the read
// fails, the captions already shown stay.
void frmOrdenEnergeticos::MuestraNombres()
{
    NombresOE n;
    if (!NombraEncabezadoOE(con_, orden_.encabezado, n)) return;
    lblNomTitDire->setCaption(n.direccion);
    lblNomTitDepa->setCaption(n.departamento);
    lblNombrePROVEEDOR->setCaption(n.proveedor);
    lblNombreVehiculo->setCaption(n.vehiculo);
    lblNombreConductor->setCaption(n.conductor);
    // The sub-direction can be typed only when the direction has any, and never in a cancelled
    // order.
    txtClaveSubDire->setEnabled(n.conSubdirecciones && orden_.estado != EstadoOE::Cancelada);
}

// Only formats the sums already kept in orden_.totales, so whatever changes a line has to bring
// them up to date before calling this.
void frmOrdenEnergeticos::MuestraTotales()
{
    lblSUBTOTAL->setCaption(solicitudes::TextoEtiquetaTotal(orden_.totales.subtotal));
    lblIMPUESTO->setCaption(solicitudes::TextoEtiquetaTotal(orden_.totales.impuesto));
    lblTOTAL->setCaption(solicitudes::TextoEtiquetaTotal(orden_.totales.total));
}

void frmOrdenEnergeticos::MuestraParticular(bool particular)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtVehiculo, txtConductor, lblNombreVehiculo, lblNombreConductor})
        w->setVisible(!particular);
    txtVehiculoDesc->setVisible(particular);
    txtConductorNom->setVisible(particular);
}

void frmOrdenEnergeticos::LeeEncabezado() { LeeEncabezadoEn(orden_.encabezado); }

// The target is a parameter so that the screen can also be read into a copy: HayCambiosSinGuardar
// compares it without touching orden_. The caller must pass a header already filled from the
// order, because with the accounting link the cost centre is not read here and keeps the value it
// had.
void frmOrdenEnergeticos::LeeEncabezadoEn(EncabezadoOE& e) const
{
    e.folio = Clave(txtFolio);
    e.fecha = txtFecha->Text().toDate();
    e.direccion = Clave(txtClaveDire);
    e.subdireccion = Clave(txtClaveSubDire);
    e.departamento = Clave(txtClaveDepa);
    e.proveedor = Clave(txtClavePROVEEDOR);
    e.particular = chkParticular->Value();
    // The pair that is hidden is stored as empty whatever its boxes hold: with Particular on,
    // vehicle 12 is read as 0 and only the description counts; with it off, the description is
    // dropped.
    e.vehiculo = e.particular ? 0 : Clave(txtVehiculo);
    e.conductor = e.particular ? 0 : Clave(txtConductor);
    e.vehiculoDesc = e.particular ? txtVehiculoDesc->Text().toString().trimmed() : QString();
    e.conductorNom = e.particular ? txtConductorNom->Text().toString().trimmed() : QString();
    e.observaciones = txtObservaciones->Text().toString().trimmed();
    e.observaciones2 = txtObservaciones2->Text().toString().trimmed();
    e.observaciones3 = txtObservaciones3->Text().toString().trimmed();
    e.tipo = txtTipo->currentData().toInt();
    e.fondos = txtCuenta->currentData().toInt();
    // With the link, a cost centre enters the order only through SaleCCosto, which has it checked
    // first.
    if (!config_.enlaceContable) e.centroCosto = txtCentroCOSTO.first()->Text().toString().trimmed();
}

void frmOrdenEnergeticos::SaleCCosto()
{
    // Without the link there are no levels to join or check, and LeeEncabezadoEn takes the text of
    // box 0 as typed.
    if (!config_.enlaceContable) return;
    ContextoSesion ctx;
    ctx.AbreContable();
    // Each level is filled to its width before the boxes are joined, because a short level would
    // shift those after it within the joined string.
    for (int i = 0; i < txtCentroCOSTO.size(); ++i) RellenaNivel(txtCentroCOSTO[i], AnchoNivel(kTipoCCosto, i));
    const QString nuevo = ObtenCuentaDeNiveles(ctx.contable, txtCentroCOSTO, kTipoCCosto).trimmed();
    // Leaving the row without a change stops here, so the lines are not worked over again for the
    // same cost centre.
    if (nuevo == orden_.encabezado.centroCosto.trimmed()) return;
    QString nombre;
    if (CambiaCCostoEncabezado(ctx.contable, orden_, nuevo, config_, nombre)) {
        lblNOMCTAS->setCaption(nombre);
        // The levels are remembered for this user and company, each under a name ending in its box
        // index, and only for a cost centre that was found to have a name.
        if (!nombre.isEmpty())
            for (int i = 0; i < txtCentroCOSTO.size(); ++i)
                RecuerdaUltimaCaptura(ctx.empresa, ctx.usuario, objectName(), QStringLiteral("NivCCto") + RellenaCeros(i, 2), 1,
                                      txtCentroCOSTO[i]->Text().toString().trimmed());
        // The change was applied to the whole order, lines included, so the grid is redrawn.
        FG->Modelo()->Refresca();
        return;
    }
    // Refused: the boxes show the cost centre the order keeps.
    MuestraCCostoOrden();
    PonFoco(txtCentroCOSTO.first());
}

void frmOrdenEnergeticos::MuestraCCostoOrden()
{
    if (!config_.enlaceContable) return;
    // Writing the boxes raises their change signals; the flag keeps them from being handled as
    // typing.
    mostrando_ = true;
    ReparteNivelesEnCajas(orden_.encabezado.centroCosto, txtCentroCOSTO, kTipoCCosto);
    mostrando_ = false;
}

// Carries out what a grid edit asks of the rest of the window. Each part of the effect is tested
// on its own, and one that is absent leaves the screen as it is. The searches come last because
// they open a dialog, which should appear over a window already brought up to date.
void frmOrdenEnergeticos::AplicaEfecto(const EfectoRenglon& e)
{
    if (e.ayuda) controles::MuestraAyuda(*e.ayuda);
    if (e.nombre) lblNOMCTAS->setCaption(*e.nombre);
    // A line may turn saving on or off, but it cannot turn it on for a cancelled order.
    if (e.guardar) cmdGrabar->setEnabled(*e.guardar && orden_.estado != EstadoOE::Cancelada);
    // Removing a row changes the sums as well, even when the effect does not flag the totals.
    if (e.totales || e.filaEliminada) MuestraTotales();
    if (e.foco == FocoRenglon::Barra) PonFoco(txtCentroCOSTO.first());  // Esc on the first code
    if (e.busqueda == solicitudes::BusquedaRenglon::Producto) FG->BuscaProducto(this);
    if (e.busqueda == solicitudes::BusquedaRenglon::Cuenta) BuscaCuenta(e.nivelBusqueda, e.prefijoBusqueda);
}

void frmOrdenEnergeticos::BuscaCuenta(int nivel, const QString& superiores)
{
    // An empty result means this level has nothing to search, and the grid is left as it was.
    std::optional<ui::BusquedaCatalogo> busqueda = solicitudes::BusquedaCuentaNivel(nivel, superiores);
    if (!busqueda) return;
    busqueda->FldClasiF = true;
    // The cell is noted before the dialog opens, so that the key chosen goes to the row the search
    // started from.
    const CeldaRejilla celda = FG->Cursor();
    ui::Localizar dlg(this);
    // Assigns only the search settings, the base part of the dialog; its window part is left
    // alone.
    static_cast<ui::BusquedaCatalogo&>(dlg) = *busqueda;
    // Starts as the integer 0 so that the type tells the outcome: a string afterwards means a key
    // was chosen, anything else means the dialog was closed without one.
    dlg.CodigoSalida = 0;
    // The dialog takes the focus from the grid while a cell may be half typed. The flag holds back
    // the line checks until exec() returns, so it must be lowered right after.
    orden_.lineas.SinValidarSMS = true;
    dlg.exec();
    orden_.lineas.SinValidarSMS = false;
    // The level number doubles as the column of the cell that receives the key. A blank choice is
    // ignored, which leaves what the cell had.
    if (dlg.CodigoSalida.typeId() == QMetaType::QString && !dlg.CodigoSalida.toString().trimmed().isEmpty())
        FG->TecleaEnCelda(celda.fila, nivel, dlg.CodigoSalida.toString().trimmed());
    if (FG->isEnabled()) FG->setFocus();
}

// Turns the field named by a refused save into the control to correct; Ninguno leaves the focus
// where it is.
void frmOrdenEnergeticos::Enfoca(CampoOE campo)
{
    switch (campo) {
    case CampoOE::Direccion: PonFoco(txtClaveDire); break;
    case CampoOE::Departamento: PonFoco(txtClaveDepa); break;
    case CampoOE::Proveedor: PonFoco(txtClavePROVEEDOR); break;
    case CampoOE::CentroCosto: PonFoco(txtCentroCOSTO.first()); break;
    case CampoOE::Fecha: PonFoco(txtFecha); break;
    case CampoOE::Folio: PonFoco(txtFolio); break;
    case CampoOE::Rejilla: PonFoco(FG); break;
    case CampoOE::Ninguno: break;
    }
}

bool frmOrdenEnergeticos::Grabar()
{
    // Needed even though the key fields are read as they change: the date, the remarks and the two
    // combos have no handler that copies them into orden_.
    LeeEncabezado();
    // The checks and the write read the accounting database for this save only.
    ContextoSesion ctx;
    if (config_.enlaceContable) ctx.AbreContable();
    // The question first; the save runs the order's checks itself (their message shown).
    if (PreguntaGuardadoOE(con_, orden_)) return false;
    // Set only after the question has been answered, so the user does not face a dialog under the
    // wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ResultadoGuardadoOE r = GuardaDatos(con_, ctx.contable, orden_, config_);
    QApplication::restoreOverrideCursor();
    // A refusal by the checks names the field to go to. A save that fails without one is handled
    // below and moves no focus.
    if (r.rechazo) {
        Enfoca(r.rechazo->foco);
        return false;
    }
    if (!r.guardada) {
        // The capture stays as it was for the user to correct or try again.
        MuestraTotales();
        FG->Modelo()->Refresca();
        return false;
    }
    MensajeALTA->setVisible(false);
    // Has to come before the printing offered next, because Imprimir() refuses an order that
    // differs from the snapshot.
    RecuerdaGuardado();
    // Only an order saved for the first time is offered for printing; a changed one is printed
    // with the button.
    if (r.nueva && Pregunta(QStringLiteral("Deseas Imprimir la Solicitud "), QStringLiteral("Impresión de  Solicitud de Materiales"),
                            Botones::SiNo, Icono::Pregunta, 1) == Respuesta::Si)
        Imprimir();
    // Clears the capture for the next order, and so must wait until Imprimir() is done with
    // orden_.
    Nuevo();
    PonFoco(txtFolio);
    return true;
}

void frmOrdenEnergeticos::Eliminar()
{
    // Any other result, a refusal or a failure, leaves the order open and editable as it was.
    if (CancelaOrden(con_, orden_, config_) != ResultadoCancelacion::Cancelada) return;
    MensajeCANCELA->setVisible(true);
    // The cancelled order stays on screen to be read, with its capture controls closed.
    ControlesHaDe(false);
}

namespace {

// What a printed line shows of a grid row.
bool MismaLineaImpresa(const LineaSolicitud& a, const LineaSolicitud& b)
{
    // Two rows are equal only if all these fields are. A field added to the printed line must be
    // added here too, or a change to it would leave Imprimir enabled with unsaved data.
    return a.codigo == b.codigo && a.nivelesCuenta == b.nivelesCuenta && a.nivelesCCosto == b.nivelesCCosto &&
           a.meta == b.meta && a.actividad == b.actividad && a.descripcion == b.descripcion && a.cantidad == b.cantidad &&
           a.precio == b.precio && a.importe == b.importe && a.unidad == b.unidad;
}

std::vector<LineaSolicitud> LineasConCodigo(const ModeloLineasSMS& lineas)
{
    std::vector<LineaSolicitud> r;
    // Empty rows are left out so that a blank row waiting for input does not count as a change.
    // The rest are copied, because the grid goes on editing the originals.
    for (const LineaSolicitud& l : lineas.Todas())
        if (!l.Vacia()) r.push_back(l);
    return r;
}

}  // namespace

void frmOrdenEnergeticos::RecuerdaGuardado()
{
    // The snapshot starts from the order, for values the screen does not supply, and is then read
    // through the screen. The later comparison is made the same way, so a stored remark with a
    // trailing space is trimmed on both sides and does not pass for a change.
    encabezadoGuardado_ = orden_.encabezado;
    LeeEncabezadoEn(encabezadoGuardado_);
    lineasGuardadas_ = LineasConCodigo(orden_.lineas);
    ActualizaImprimir();
}

bool frmOrdenEnergeticos::HayCambiosSinGuardar() const
{
    // Built by the same two steps as the snapshot, which is what makes the comparison valid. It is
    // a copy, so the check can run at each change without altering the order.
    EncabezadoOE mostrado = orden_.encabezado;
    LeeEncabezadoEn(mostrado);
    if (!(mostrado == encabezadoGuardado_)) return true;
    const std::vector<LineaSolicitud> lineas = LineasConCodigo(orden_.lineas);
    // This form of std::equal takes both ends and so compares the lengths as well: three lines now
    // against two saved count as a change even if the first two match. Order matters too.
    return !std::equal(lineas.begin(), lineas.end(), lineasGuardadas_.begin(), lineasGuardadas_.end(), MismaLineaImpresa);
}

void frmOrdenEnergeticos::ActualizaImprimir()
{
    // What prints is what was stored: an order with changes not saved yet waits for its save.
    cmdImprimir->setEnabled(orden_.estado == EstadoOE::Guardada && !HayCambiosSinGuardar());
}

void frmOrdenEnergeticos::Imprimir()
{
    // Tested again here, although the button is disabled in these cases, because Grabar() calls
    // this method directly.
    if (orden_.estado != EstadoOE::Guardada || HayCambiosSinGuardar()) return;
    // The user's right to the order's cost centre is checked before any format is asked for or
    // anything is sent to the printer.
    if (const std::optional<FallaOE> f = ValidaCCostoUsuario(orden_, config_)) {
        Mensaje(f->mensaje, f->icono, f->titulo);
        return;
    }
    controles::MuestraAyuda(QString());
    // The lines' accounts are formed on the accounting connection, open for this printing only.
    ContextoSesion ctx;
    if (config_.enlaceContable) ctx.AbreContable();
    // The format is chosen through a callback, so the printing code decides when to ask the user
    // and the choice dialog still has this window as its parent.
    ImprimeOrdenEnergeticos(
        con_, ctx.contable, orden_, config_,
        [this] { return ui::EligeFormatoImpresion(QStringLiteral(".OEN"), textos::oe::kTituloImpresion, this); }, gImpresora);
}

}  // namespace provexa::compras
