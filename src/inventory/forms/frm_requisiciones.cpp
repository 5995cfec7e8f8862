/*
 * Shows the requisition held by a ControladorRequisicion and turns typing, clicks and focus
 * changes into calls on it. The constructor starts the controller, builds the widgets and then
 * connects them. From there a field passes its value to the controller, whose signals come back to
 * Muestra, which redraws the window, and to Enfoca, which moves the focus. The lines go through
 * EventosLineasRq, with eventFilter reporting the grid's focus and keys. The flags preparada_ and
 * descargada_ mark the span in which activation and processing may run.
 */
#include "inventory/forms/frm_requisiciones.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalogs/forms/vista_rejilla.h"
#include "inventory/forms/frm_otras_entradas_salidas.h"
#include "inventory/forms/partes_ventana_stock.h"
#include "inventory/requisitions/impresion_requisicion.h"
#include "inventory/requisitions/procesa_requisicion.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "inventory/requisitions/barra_requisicion.h"
#include "inventory/requisitions/guardado_requisicion.h"
#include "requests/forms/catalogos_encabezado.h"
#include "ui/forms/activacion_ventana.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::requisiciones {

using controles::sLabel;
using controles::sText;
using ui::BotonBarra;

namespace {

constexpr int kAyudaRequisicion = 1031;
// Twips of the grid as the window lays it out.
constexpr int kAnchoRejilla = 11800;
const QColor kAmarillo(255, 255, 0);

// The stxtCES members the window has.
constexpr int kMiembros[] = {0, 1, 2, 3, 6, 7};

// A child widget does not normally paint its own background, so the palette colour would not show
// without the automatic fill.
void PonColor(QWidget* w, const QColor& c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

// A value written by the program, except into a field the user is typing in (its check or
// change handler is running, and the field's own value is the user's).
void PonTexto(sText* t, const QVariant& valor)
{
    if (t->HayCambioPendiente()) return;
    t->setText(valor);
}

}  // namespace

// Each step uses the one before: the controller supplies the grid and the cost centre widths that
// Construye reads, and the connections need the widgets. The ready flag is set near the end
// because activation, processing and closing test it and do nothing without it.
FrmRequisiciones::FrmRequisiciones(VarianteRequisicion variante, QWidget* padre) : QWidget(padre)
{
    setObjectName(NombreForma(variante));
    setWindowTitle(textos::kTituloRequisicion);
    setProperty("HelpContextID", kAyudaRequisicion);
    ContextoSesion ctx;
    const ConfiguracionRequisicion config = ConfiguracionRequisicion::DeSesion(ctx, variante);
    // Opened before Inicia receives the context, so that the accounting connection is available
    // while the controller starts.
    if (config.enlaceContable) ctx.AbreContable();
    ctl_ = std::make_unique<ControladorRequisicion>(ctx.empresa, config);
    const ControladorRequisicion::Carga carga = ctl_->Inicia(ctx, kAnchoRejilla);
    if (carga == ControladorRequisicion::Carga::Falla) return;
    eventos_ = std::make_unique<EventosLineasRq>(*ctl_, *this, gConexion);
    // The grid gets a plain pointer; the window keeps ownership, so the handlers have to live as
    // long as the grid can call them.
    ctl_->Rejilla().PonEventos(eventos_.get());
    Construye();
    Conecta();
    ConectaArea();
    // Connected after Construye because Muestra and Enfoca use the widgets directly.
    connect(ctl_.get(), &ControladorRequisicion::Cambio, this, &FrmRequisiciones::Muestra);
    connect(ctl_.get(), &ControladorRequisicion::PideFoco, this, &FrmRequisiciones::Enfoca);
    connect(ctl_.get(), &ControladorRequisicion::PideCierre, this, [this] { close(); });
    rutinasProceso_ = RutinasDeVentana(*ctl_, *eventos_);
    connect(btnPROCESAR, &ui::BotonMultiEstilo::Click, this, &FrmRequisiciones::btnPROCESAR_Click);
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas,
                                                          [this](bool activa) {
                                                              if (activa) Form_Activate();
                                                          });
    preparada_ = true;
    Muestra();
    Enfoca(FocoRequisicion::Folio);
}

FrmRequisiciones::~FrmRequisiciones()
{
    // The watcher's callback calls this window, so it goes before anything the callback would use.
    activacion_.reset();
    // The grid's view watches the controller's grid: it goes first, unwatched, so that its
    // focus leaving as it goes runs none of the grid's handlers.
    Lineas->removeEventFilter(this);
    delete Lineas;
    Lineas = nullptr;
}

// ConstruyeMiembros comes before the three header columns because they place the fields it
// creates. AjustaEnlaceContable comes after them because it shows or hides widgets of the area
// column.
void FrmRequisiciones::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos::kTituloRequisicion);
    raiz->addWidget(NewSkin1);
    ConstruyeMiembros();
    auto* cabecera = new QHBoxLayout;
    cabecera->addLayout(ConstruyeTipoYClaves(), 3);
    cabecera->addLayout(ConstruyeArea(), 4);
    cabecera->addLayout(ConstruyeFolio(), 2);
    raiz->addLayout(cabecera);
    raiz->addLayout(ConstruyeLineas(), 1);
    ConstruyePie(raiz);
    AjustaEnlaceContable();
    // Tab goes from "Recibe" through the requesting area in the order its fields depend on one
    // another, then to the lines.
    QList<QWidget*> orden = {stxtCES[3], txtClaveDire, txtClaveDepa, txtCuentaMAYOR};
    for (sText* t : txtCentrodeCostos) orden << t;
    orden << txtReferencia << txtOrdenCompra << Lineas;
    // Links neighbours in pairs. With two cost centre boxes the list has nine widgets and the loop
    // makes eight links.
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
}

// The fields keep their position in stxtCES, which leaves 4 and 5 unset here. Loops over the array
// therefore go through kMiembros or a list of known positions, not from end to end.
void FrmRequisiciones::ConstruyeMiembros()
{
    const struct {
        int i;
        sText::Tipo tipo;
        const char* ayuda;
        int largo;
    } miembros[] = {
        {0, sText::Numero, "", 0},
        {1, sText::Numero, "Clave del Tipo de Destino:  de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico.", 0},
        {2, sText::Numero,
         "Clave del Almacén a Afectar: Numérico de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico.", 0},
        {3, sText::Texto, "Observaciones: Hasta 100 caracteres.", 100},
        {6, sText::Numero, "Indique el folio de la REQUISICION", 0},
        {7, sText::Fecha, "Indique la fecha de la REQUISICION", 0},
    };
    for (const auto& m : miembros)
        stxtCES[size_t(m.i)] = ui::Campo(this, QStringLiteral("stxtCES(%1)").arg(m.i), m.tipo,
                                         QString::fromUtf8(m.ayuda), m.largo, this);
    for (int i = 0; i < 3; ++i) slblCES[size_t(i)] = ui::Etiqueta(this, QStringLiteral("slblCES(%1)").arg(i));
}

QGridLayout* FrmRequisiciones::ConstruyeTipoYClaves()
{
    auto* izquierda = new QGridLayout;
    auto* marco = new controles::sFrame(QString(), this, QStringLiteral("sFrame1"));
    auto* opciones = new QHBoxLayout(marco);
    opcSALIDA = ui::Opcion(QStringLiteral("Salidas"), QStringLiteral("opcSALIDA"), marco);
    opcENTRADA = ui::Opcion(QStringLiteral("Entradas"), QStringLiteral("opcENTRADA"), marco);
    opciones->addWidget(opcSALIDA);
    opciones->addWidget(opcENTRADA);
    opcSALIDA->setChecked(true);
    izquierda->addWidget(marco, 0, 0, 1, 3);
    slabel1 = ui::Etiqueta(this, QStringLiteral("slabel1"), QStringLiteral("Tipo de Salida:"));
    // A label index of -1 marks a row without a description; its field then takes the
    // description's column too.
    const struct {
        sLabel* titulo;
        int miembro;
        int etiqueta;
    } filas[] = {{slabel1, 0, 0}, {ui::Etiqueta(this, {}, QStringLiteral("Clave DESTINO")), 1, 1},
                 {ui::Etiqueta(this, {}, QStringLiteral("Almacén")), 2, 2},
                 {ui::Etiqueta(this, {}, QStringLiteral("Recibe:")), 3, -1}};
    int fila = 1;
    for (const auto& f : filas) {
        izquierda->addWidget(f.titulo, fila, 0);
        // 16777215 is Qt's own default maximum width, so the "Recibe" field is free to stretch
        // while the code fields stop at 80.
        stxtCES[size_t(f.miembro)]->setMaximumWidth(f.miembro == 3 ? 16777215 : 80);
        izquierda->addWidget(stxtCES[size_t(f.miembro)], fila, 1, 1, f.etiqueta < 0 ? 2 : 1);
        if (f.etiqueta >= 0) izquierda->addWidget(slblCES[size_t(f.etiqueta)], fila, 2);
        ++fila;
    }
    izquierda->setColumnStretch(2, 1);
    return izquierda;
}

// The requesting area, its major account and cost centre, the requisition and order numbers.
QGridLayout* FrmRequisiciones::ConstruyeArea()
{
    auto* centro = new QGridLayout;
    txtClaveDire = ui::Campo(this, QStringLiteral("txtClaveDire"), sText::Numero,
                             QStringLiteral("Clave de la dirección de área, de 1 a 9999."));
    lblNomTitDire = ui::Etiqueta(this, QStringLiteral("lblNomTitDire"));
    txtClaveDepa = ui::Campo(this, QStringLiteral("txtClaveDepa"), sText::Numero,
                             QStringLiteral("Clave del  Departamento"));
    // Opened by Muestra once the controller reports the department as enabled.
    txtClaveDepa->setEnabled(false);
    lblNomTitDepa = ui::Etiqueta(this, QStringLiteral("lblNomTitDepa"));
    txtCuentaMAYOR = ui::Campo(this, QStringLiteral("txtCuentaMAYOR"), sText::Numero,
                               QStringLiteral("Cuenta de mayor del catálogo de contabilidad, 4 posiciones."));
    lblNomctas = ui::Etiqueta(this, QStringLiteral("lblNomctas"));
    lblCuentaMayor = ui::Etiqueta(this, {}, QStringLiteral("Cuenta de Mayor"));
    lblCentroCosto = ui::Etiqueta(this, {}, QStringLiteral("Centro de Costo"));
    auto* cajas = new QHBoxLayout;
    // At least one box is created even without widths, so the code that looks at the list finds
    // one. Widths of 3 and 2 give two boxes with those lengths; no widths give a single box, which
    // AjustaEnlaceContable hides.
    const int niveles = std::max<int>(1, int(ctl_->anchosCCosto.size()));
    for (int i = 0; i < niveles; ++i) {
        const int largo = i < int(ctl_->anchosCCosto.size()) ? ctl_->anchosCCosto[size_t(i)] : 0;
        sText* t = ui::Campo(this, QStringLiteral("txtCentrodeCostos(%1)").arg(i), sText::Numero,
                             QStringLiteral("Centro de Costos para aplicacion contable"), largo);
        t->setMaximumWidth(50);
        txtCentrodeCostos << t;
        cajas->addWidget(t);
    }
    cajas->addStretch(1);
    txtReferencia = ui::Campo(this, QStringLiteral("txtReferencia"), sText::Numero);
    txtOrdenCompra = ui::Campo(this, QStringLiteral("txtOrdenCompra"), sText::Numero);
    stock::FilaClaveStock(centro, 0, ui::Etiqueta(this, {}, QStringLiteral("Area/Dirección")), txtClaveDire,
                          lblNomTitDire);
    stock::FilaClaveStock(centro, 1, ui::Etiqueta(this, {}, QStringLiteral("Departamento")), txtClaveDepa,
                          lblNomTitDepa);
    stock::FilaClaveStock(centro, 2, lblCuentaMayor, txtCuentaMAYOR, lblNomctas);
    centro->addWidget(lblCentroCosto, 3, 0);
    centro->addLayout(cajas, 3, 1, 1, 2);
    centro->addWidget(ui::Etiqueta(this, {}, QStringLiteral("No. Requisición")), 4, 0);
    centro->addWidget(txtReferencia, 4, 1);
    centro->addWidget(ui::Etiqueta(this, {}, QStringLiteral("No. Orden de Compra")), 5, 0);
    centro->addWidget(txtOrdenCompra, 5, 1);
    for (sText* t : {txtClaveDire, txtClaveDepa, txtCuentaMAYOR, txtReferencia, txtOrdenCompra}) t->setMaximumWidth(80);
    centro->setColumnStretch(2, 1);
    return centro;
}

// Folio and date, the state banners and the unprocessed requisitions' box.
QGridLayout* FrmRequisiciones::ConstruyeFolio()
{
    auto* derecha = new QGridLayout;
    derecha->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Folio:")), 0, 0);
    derecha->addWidget(stxtCES[6], 0, 1);
    derecha->addWidget(ui::Etiqueta(this, {}, QStringLiteral("Fecha:")), 1, 0);
    derecha->addWidget(stxtCES[7], 1, 1);
    const stock::BannersVentanaStock banners = stock::CreaBannersVentanaStock(this);
    MensajeALTA = banners.alta;
    MensajeACTUALIZADA = banners.actualizada;
    MensajeBAJA = banners.baja;
    derecha->addWidget(MensajeALTA, 2, 0, 1, 2);
    derecha->addWidget(MensajeACTUALIZADA, 3, 0, 1, 2);
    derecha->addWidget(MensajeBAJA, 4, 0, 1, 2);
    ChReqNoProcesadas = new controles::sCheck(QStringLiteral("Tomar en cuenta requisiciones no procesadas"), this,
                                              QStringLiteral("ChReqNoProcesadas"));
    derecha->addWidget(ChReqNoProcesadas, 5, 0, 1, 2);
    return derecha;
}

// The lines grid; the extended variant shows the stock per warehouse beside it.
QHBoxLayout* FrmRequisiciones::ConstruyeLineas()
{
    // The variant decides the grid's object name and whether the warehouse panel exists. In the
    // plain variant the panel is not created, and MuestraAlmacenes checks for that.
    const bool ext = ctl_->config.Extendida();
    auto* lineas = new QHBoxLayout;
    Lineas = new catalogos::VistaRejilla(ctl_->Rejilla(), this);
    Lineas->setObjectName(ext ? QStringLiteral("FG") : QStringLiteral("dtb"));
    Lineas->AplicaColumnas();
    // The filter is how the window learns of the grid's focus and search keys; the destructor
    // removes it before deleting the view.
    Lineas->installEventFilter(this);
    if (!ext)
        Lineas->setToolTip(QStringLiteral("Oprima la tecla <Tab> para salir de la captura de producto, <Supr> para "
                                          "suprimir un renglon, <Ins> para insertar un renglon."));
    lineas->addWidget(Lineas, 1);
    if (ext) {
        FgALMACEN = new QTableWidget(0, 3, this);
        FgALMACEN->setObjectName(QStringLiteral("FgALMACEN"));
        FgALMACEN->setHorizontalHeaderLabels({QStringLiteral("Alm."), QStringLiteral("Nombre"), QStringLiteral("Exist.")});
        const int anchos[3] = {450, 2280, 600};
        // 15 twips make one pixel: the columns come to 30, 152 and 40, in total 222, under the
        // panel's maximum of 230.
        for (int i = 0; i < 3; ++i) FgALMACEN->setColumnWidth(i, anchos[i] / 15);
        FgALMACEN->verticalHeader()->hide();
        FgALMACEN->setMaximumWidth(230);
        lineas->addWidget(FgALMACEN);
    }
    return lineas;
}

void FrmRequisiciones::ConstruyePie(QVBoxLayout* raiz)
{
    const stock::PieVentanaStock pie = stock::CreaPieVentanaStock(this, raiz, QStringLiteral("Imprimir"), 110);
    lblRenglones = pie.renglones;
    lblTCant[0] = pie.cantidad;
    TOTAL = pie.total;
    btnIMPRIMIR = pie.imprimir;
    // Off until Muestra copies the controller's state to it.
    btnIMPRIMIR->setEnabled(false);
    btnPROCESAR = pie.procesar;
    BtnBarra1 = pie.barra;
}

void FrmRequisiciones::AjustaEnlaceContable()
{
    // Without the accounting link there is no major account and no cost centre; with it the
    // boxes show when budgets are checked by account and cost centre.
    const bool enlace = ctl_->config.enlaceContable && !ctl_->anchosCCosto.empty();
    // The boxes need three things: the link, at least one width and the budget check by account
    // and cost centre. With the link but no widths, the major account shows alone.
    const bool cajasVisibles = enlace && ctl_->config.cuentaYCCosto;
    lblCuentaMayor->setVisible(ctl_->config.enlaceContable);
    txtCuentaMAYOR->setVisible(ctl_->config.enlaceContable);
    txtCuentaMAYOR->setEnabled(ctl_->config.enlaceContable);
    // The first length of the account structure is that of the major account. Without a structure
    // the field keeps the limit it was created with.
    if (!gLongitudesCuenta.empty()) txtCuentaMAYOR->setMaxLength(gLongitudesCuenta.front());
    lblCentroCosto->setVisible(cajasVisibles);
    for (sText* t : txtCentrodeCostos) {
        t->setVisible(cajasVisibles);
        t->setEnabled(cajasVisibles);
    }
}

// Joins the header fields, the toolbar and the type options to the controller. The signals share
// the work: Validar can refuse a value by setting its flag, Modificado follows an accepted change,
// KeyDown opens the catalogues and LostFocus handles a field that is left.
void FrmRequisiciones::Conecta()
{
    connect(btnIMPRIMIR, &ui::BotonMultiEstilo::Click, this,
            [this] {
        ContextoSesion ctx;
        if (ctl_->config.enlaceContable) ctx.AbreContable();
        ImprimeRequisicion(ctx.contable, ctx.empresa, ctx.claveEmpresa, RequisicionMostrada(ctx.contable, *ctl_));
    });
    // The record toolbar: the rules are the requisition area's.
    ui::ConectaAcciones(BtnBarra1, this,
                        {[this] { AltaRequisicion(*ctl_); }, [this] { OtraRequisicion(*ctl_); },
                         [this] { Guarda(); }, [this] {
                             ContextoSesion ctx;
                             BajaRequisicion(ctx, *ctl_);
                         },
                         [this] { CancelarRequisicion(*ctl_); }, [this] { close(); },
                         [this](BotonBarra b) { NavegaRequisicion(*ctl_, b); }});
    for (int i : kMiembros) {
        sText* t = stxtCES[size_t(i)];
        connect(t, &sText::GotFocus, this, [t] { controles::MuestraAyuda(t->Help()); });
        connect(t, &sText::KeyDown, this, [this, i](int* tecla, int) {
            // Only the first three members are codes with a catalogue. In the others F2 and F3
            // pass through untouched.
            if (i <= 2 && (*tecla == controles::kTeclaF2 || *tecla == controles::kTeclaF3)) {
                const bool porClave = *tecla == controles::kTeclaF3;
                *tecla = 0;
                BuscaClave(i, porClave);
            }
            ctl_->PasaEncabezadoADocumento();
        });
    }
    for (int i = 0; i <= 2; ++i)
        connect(stxtCES[size_t(i)], &sText::Validar, this,
                [this, i](const QVariant& v, bool* c) { ValidaClave(i, v, c); });
    // By this point ValidaClave has given the accepted code to the controller, so these handlers
    // carry only what follows from it: the movement type has a rule of its own, and the other two
    // just mark the edit.
    connect(stxtCES[0], &sText::Modificado, this, [this] { ctl_->CambiaTipoMovimiento(); });
    for (int i : {1, 2}) connect(stxtCES[size_t(i)], &sText::Modificado, this, [this] { ctl_->MarcaEdicion(); });
    // "Recibe" leads on to the requesting area, whose directorate gives the major account its
    // default: going straight to the major account skipped the area and left it to overwrite
    // the account typed.
    connect(stxtCES[3], &sText::Modificado, this, [this] {
        ctl_->enc.observaciones = stxtCES[3]->text();
        ctl_->MarcaEdicion();
        Enfoca(FocoRequisicion::Direccion);
    });
    connect(stxtCES[6], &sText::Validar, this, [this](const QVariant& v, bool* c) {
        // Going through a whole number gives the controller plain digits, such as 125 for 125.0,
        // and 0 for a blank folio. A false result keeps the change from being accepted.
        if (!ctl_->ValidaFolio(QString::number(qint64(v.toDouble())))) *c = true;
    });
    connect(stxtCES[7], &sText::Validar, this, [this](const QVariant& v, bool* c) {
        // 1 January 1900 is the first date accepted; an earlier or invalid one brings the message
        // and is refused.
        if (v.toDate().isValid() && v.toDate().year() >= 1900) return;
        Mensaje(textos::kFechaRequerida, Icono::Critico, textos::kTituloError);
        *c = true;
    });
    connect(stxtCES[7], &sText::Modificado, this, [this] {
        ctl_->enc.fecha = stxtCES[7]->Text().toDate();
        ctl_->MarcaEdicion();
        ctl_->SaleFecha();
    });
    // Covers a date that is left without being changed. A changed one may pass through SaleFecha
    // here as well as above, so that function has to bear being called twice.
    connect(stxtCES[7], &sText::LostFocus, this, [this] { ctl_->SaleFecha(); });
    // Builds the click handler for one type. The type is copied into the handler, which outlives
    // this call.
    auto opcion = [this](const QString& tipo) {
        return [this, tipo] {
            // Only the user clicks an option here: the program's own selection raises no click.
            ctl_->IgnorarEvento = false;
            ctl_->EligeTipoES(tipo);
        };
    };
    connect(opcSALIDA, &QRadioButton::clicked, this, opcion(QStringLiteral("S")));
    connect(opcENTRADA, &QRadioButton::clicked, this, opcion(QStringLiteral("E")));
}

// Wires the requesting area, where each field depends on an earlier one: the directorate limits
// the departments, and the major account and cost centre follow. The handlers check a value with
// the controller and send the focus back when something needed first is missing.
void FrmRequisiciones::ConectaArea()
{
    // A directorate is a row whose department key is 0. The department's catalogue starts without
    // a condition, because its condition depends on the directorate and is set when the field gets
    // the focus.
    solicitudes::PreparaCatalogoEncabezado(txtClaveDire, "GEN_DirecDepa", "DYD_ClaveDire", "DYD_ClaveDepa = 0");
    solicitudes::PreparaCatalogoEncabezado(txtClaveDepa, "DEPARTAMENTO", "DYD_ClaveDepa", "");
    for (sText* campo : {txtClaveDire, txtClaveDepa})
        connect(campo, &sText::KeyDown, this, [this, campo](int* tecla, int) {
            if (*tecla != controles::kTeclaF2 && *tecla != controles::kTeclaF3) return;
            const bool porClave = *tecla == controles::kTeclaF3;
            *tecla = 0;
            solicitudes::BuscaCatalogoEncabezado(this, campo, porClave,
                                                 campo == txtClaveDepa ? solicitudes::AreaCatalogo::Departamento
                                                                       : solicitudes::AreaCatalogo::Otra,
                                                 ValorNumerico(ctl_->enc.direccion));
        });
    connect(txtClaveDire, &sText::GotFocus, this, [this] { controles::MuestraAyuda(txtClaveDire->Help()); });
    connect(txtClaveDire, &sText::Validar, this, [this](const QVariant& v, bool* c) {
        if (!ctl_->ValidaDireccion(QString::number(qint64(v.toDouble())))) *c = true;
    });
    connect(txtClaveDire, &sText::LostFocus, this, [this] {
        // Leaving with Esc skips the directorate's follow-up and opens no connection.
        if (txtClaveDire->UltimaTecla() != controles::kTeclaEsc) {
            ContextoSesion ctx;
            if (ctl_->config.enlaceContable) ctx.AbreContable();
            ctl_->SaleDireccion(ctx);
        }
    });
    connect(txtClaveDepa, &sText::GotFocus, this, [this] {
        controles::MuestraAyuda(txtClaveDepa->Help());
        // With no directorate it beeps, goes back and sets no condition. With directorate 12 and
        // no department, the search is limited to DYD_ClaveDire = 12 and it beeps but stays. With
        // both, the accounting link and no major account, it beeps and moves on to the major
        // account.
        if (ValorNumerico(ctl_->enc.direccion) < 1) {
            QApplication::beep();
            Enfoca(FocoRequisicion::Direccion);
            return;
        }
        txtClaveDepa->setCatRestriccion(
            QStringLiteral("DYD_ClaveDire = %1 AND DYD_ClaveDEPA <> 0 ").arg(ValorNumerico(ctl_->enc.direccion)));
        if (ValorNumerico(ctl_->enc.departamento) < 1) QApplication::beep();
        else if (ValorNumerico(ctl_->enc.cuentaMayor) < 1 && ctl_->config.enlaceContable) {
            QApplication::beep();
            Enfoca(FocoRequisicion::CuentaMayor);
        }
    });
    connect(txtClaveDepa, &sText::Validar, this, [this](const QVariant& v, bool* c) {
        // Esc refuses the value without asking the controller, so no lookup is made for a
        // department being abandoned.
        if (txtClaveDepa->UltimaTecla() == controles::kTeclaEsc) {
            *c = true;
            return;
        }
        if (!ctl_->ValidaDepartamento(QString::number(qint64(v.toDouble())))) {
            // Blanked so that the refused code does not stay in view while the focus is held.
            txtClaveDepa->setText(QString());
            *c = true;
        }
    });
    connect(txtClaveDepa, &sText::LostFocus, this, [] { controles::MuestraAyuda(QString()); });
    connect(txtCuentaMAYOR, &sText::Validar, this, [this](const QVariant&, bool* c) {
        controles::MuestraAyuda(QString());
        // Esc passes without a check, so the accounting connection is not opened for it.
        if (txtCuentaMAYOR->UltimaTecla() == controles::kTeclaEsc) return;
        ContextoSesion ctx;
        ctx.AbreContable();
        // The account goes as typed, without its display format; the value the signal brings is
        // not used.
        if (!ctl_->ValidaCuentaMayor(ctx, txtCuentaMAYOR->TextoSinFormato())) *c = true;
    });
    // The controller knows which of the following fields apply, so the next stop is asked of it
    // each time and not fixed here.
    auto siguiente = [this] { Enfoca(ctl_->SiguienteDeCuentaMayor()); };
    connect(txtCuentaMAYOR, &sText::Modificado, this, siguiente);
    for (int i = 0; i < txtCentrodeCostos.size(); ++i) {
        sText* t = txtCentrodeCostos[i];
        connect(t, &sText::Modificado, this, [this, t, i] {
            // The list in the header can be shorter than the row of boxes, since one box exists
            // even without widths. The text is stored first because the controller is told only
            // which box changed.
            if (i < ctl_->enc.cajasCCosto.size()) ctl_->enc.cajasCCosto[i] = t->text();
            ContextoSesion ctx;
            ctx.AbreContable();
            ctl_->CajaCCostoModificada(ctx, i);
        });
        // Leaving the last box leads to the toolbar.
        if (i == txtCentrodeCostos.size() - 1)
            connect(t, &sText::LostFocus, this, [this] { Enfoca(FocoRequisicion::Barra); });
    }
    connect(txtReferencia, &sText::Modificado, this, [this] {
        ctl_->enc.referencia = txtReferencia->text();
        // The focus moves on for a number above 0; a blank or zero requisition number leaves it
        // where it is.
        if (ValorNumerico(ctl_->enc.referencia) > 0 && txtOrdenCompra->isEnabled()) txtOrdenCompra->setFocus();
    });
    connect(txtOrdenCompra, &sText::Modificado, this, [this] {
        ctl_->enc.ordenCompra = txtOrdenCompra->text();
        if (ValorNumerico(ctl_->enc.ordenCompra) > 0) Enfoca(FocoRequisicion::Rejilla);
    });
    // Leaving the purchase order puts the grid's cursor on the first cell of the lines.
    connect(txtOrdenCompra, &sText::LostFocus, this,
            [this] { ctl_->Rejilla().PonCursor(ctl_->PrimeraFila(), col_rq::kProducto); });
}

// Checks one of the three header codes. An accepted code goes to the controller with what the
// check found out about it; a refused one sets the cancel flag and, when the check asks for it,
// brings the former code back.
void FrmRequisiciones::ValidaClave(int miembro, const QVariant& valor, bool* cancelar)
{
    const auto campo = ClaveEncabezado(miembro);
    // A blank field stays an empty text, so that the check can tell it from a typed 0. A typed 7
    // arrives as "7".
    const QString tecleado = stxtCES[size_t(miembro)]->TextoSinFormato().trimmed().isEmpty()
                                 ? QString()
                                 : QString::number(qint64(valor.toDouble()));
    const ResultadoClaveEncabezado r =
        ValidaClaveEncabezado(gConexion, campo, tecleado, ctl_->enc.tipoES, ctl_->config.almacenUsuario);
    if (r.acepta) {
        ctl_->ClaveAceptada(campo, tecleado, r);
        return;
    }
    *cancelar = true;
    if (r.restaura) {
        // The controller's header changes only through ClaveAceptada here, so it still holds the
        // code that was there before this attempt.
        const QString previo = miembro == 0 ? ctl_->enc.tipoMovimiento : miembro == 1 ? ctl_->enc.destino : ctl_->enc.almacen;
        stxtCES[size_t(miembro)]->setText(previo);
    }
}

// Opens the catalogue of one header code. The member is the index in the table below, so it must
// be 0, 1 or 2; the key handler in Conecta ensures that.
void FrmRequisiciones::BuscaClave(int miembro, bool porClave)
{
    const bool entradas = ctl_->enc.tipoES == QLatin1String("E");
    const struct {
        const char* tabla;
        const char* clave;
        const char* nombre;
        QString titulo;
    } busquedas[3] = {
        {"INV_TipoEntradaSalida", "TES_Clave", "TES_Descripcion",
         entradas ? QStringLiteral("Catálogo de ENTRADAS") : QStringLiteral("Catálogo de SALIDAS")},
        {"INV_TipoOrigenDestino", "TOD_Clave", "TOD_Descripcion", QStringLiteral("Catálogo de Tipos de ORIGENES/DESTINOS")},
        {"INV_Almacen", "ALM_Clave", "ALM_Nombre", QStringLiteral("Catálogo de Almacenes")},
    };
    const auto& b = busquedas[miembro];
    ui::Localizar dlg(this);
    dlg.FldTipoDB = false;
    dlg.FldEnca = b.titulo;
    dlg.DabaseName = QString::fromLatin1(b.tabla);
    dlg.FldCve = QString::fromLatin1(b.clave);
    dlg.FldName = QString::fromLatin1(b.nombre);
    dlg.FldCveMaxLen = 3;
    dlg.FldSCveMaxLen = 0;
    dlg.FldFind = 1;
    dlg.FldClasiF = porClave;
    // The list is narrowed by movement type and by the user's warehouse, the same two values that
    // ValidaClave hands to its check.
    const CondicionSQL filtro = RestriccionClave(ClaveEncabezado(miembro), ctl_->enc.tipoES, ctl_->config.almacenUsuario);
    dlg.FldFiltro = filtro.texto;
    dlg.FldFiltroValores = filtro.valores;
    dlg.CodigoSalida = 0;
    // The dialog takes the focus from the window. The flag is on while it is open, so the
    // controller can disregard the events this causes, and it is cleared before the chosen code is
    // entered.
    ctl_->IgnorarEvento = true;
    dlg.exec();
    ctl_->IgnorarEvento = false;
    // Closing the dialog without a choice leaves 0, and then only the focus returns to the field.
    const int32_t clave = ValorNumerico(dlg.CodigoSalida.toString());
    sText* t = stxtCES[size_t(miembro)];
    t->setFocus();
    if (clave > 0 && t->isEnabled()) {
        // Typed over what the field showed and accepted as an Enter would: the field's check and
        // change rules run once, as for a key the user typed.
        t->selectAll();
        t->insert(QString::number(clave));
        t->AceptaCambio();
    }
}

// Redraws the window from the controller's header and state and stores nothing in them, so it can
// be repeated freely. Text goes through PonTexto, which leaves alone a field with a change under
// way; captions and enabled states are set directly.
void FrmRequisiciones::Muestra()
{
    const ControladorRequisicion& c = *ctl_;
    const EncabezadoRequisicion& e = c.enc;
    const EstadoRequisicion& s = c.estado;
    const bool entrada = e.tipoES == QLatin1String("E");
    // Touched only when the type differs. Checking one option of the pair unchecks the other.
    if (entrada != opcENTRADA->isChecked()) (entrada ? opcENTRADA : opcSALIDA)->setChecked(true);
    slabel1->setCaption(entrada ? QStringLiteral("Tipo de Entrada:") : QStringLiteral("Tipo de Salida:"));
    PonColor(opcENTRADA, entrada ? kAmarillo : ui::kGrisClaro);
    PonColor(opcSALIDA, entrada ? ui::kGrisClaro : kAmarillo);
    PonTexto(stxtCES[0], e.tipoMovimiento);
    PonTexto(stxtCES[1], e.destino);
    PonTexto(stxtCES[2], e.almacen);
    PonTexto(stxtCES[3], e.observaciones);
    PonTexto(stxtCES[6], e.folio);
    PonTexto(stxtCES[7], e.fecha);
    slblCES[0]->setCaption(e.descTipo);
    slblCES[1]->setCaption(e.descDestino);
    slblCES[2]->setCaption(e.descAlmacen);
    PonTexto(txtClaveDire, e.direccion);
    PonTexto(txtClaveDepa, e.departamento);
    PonTexto(txtCuentaMAYOR, e.cuentaMayor);
    // A box without a stored value gets an empty text, as value() returns that for an index past
    // the end.
    for (int i = 0; i < txtCentrodeCostos.size(); ++i) PonTexto(txtCentrodeCostos[i], e.cajasCCosto.value(i));
    PonTexto(txtReferencia, e.referencia);
    PonTexto(txtOrdenCompra, e.ordenCompra);
    if (!e.restriccionDepartamento.isEmpty()) txtClaveDepa->setCatRestriccion(e.restriccionDepartamento);
    lblNomTitDire->setCaption(e.nombreDireccion);
    lblNomTitDepa->setCaption(e.nombreDepartamento);
    lblNomctas->setCaption(e.nombreCuentas);

    MensajeALTA->setVisible(s.mensajeALTA);
    MensajeACTUALIZADA->setVisible(s.mensajeACTUALIZADA);
    MensajeBAJA->setVisible(s.mensajeBAJA);
    // Two states govern the fields: this one opens the lines and the header data that go with
    // them, while the type, the date and the options follow s.fecha.
    const bool captura = s.rejilla;
    for (int i : {1, 2, 3}) stxtCES[size_t(i)]->setEnabled(captura);
    // The list's type is written out because the pointers are of different classes and no common
    // type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{stxtCES[0], stxtCES[7], opcSALIDA, opcENTRADA})
        w->setEnabled(s.fecha);
    Lineas->setEnabled(captura);
    txtClaveDire->setEnabled(captura);
    txtClaveDepa->setEnabled(captura && s.departamentoHabilitado);
    txtCuentaMAYOR->setEnabled(captura && c.config.enlaceContable);
    // The same three conditions that make the boxes visible in AjustaEnlaceContable, so a hidden
    // box is not enabled here.
    const bool cajas = c.config.enlaceContable && c.config.cuentaYCCosto && !c.anchosCCosto.empty();
    for (sText* t : txtCentrodeCostos) t->setEnabled(captura && cajas);
    txtOrdenCompra->setEnabled(captura);
    txtReferencia->setEnabled(captura);
    ChReqNoProcesadas->setEnabled(captura);

    lblRenglones->setCaption(s.renglones);
    lblTCant[0]->setCaption(s.totales.cantidad);
    TOTAL->setCaption(s.totales.importe);
    btnIMPRIMIR->setEnabled(s.imprimir);
    btnPROCESAR->setEnabled(s.btnPROCESAR);
    // Save shows as the controller left it, "saving disabled" or a capture state's Save included.
    BtnBarra1->MuestraEstado(s.barra);
    // A new default button takes the focus to the toolbar; showing the same one again must not
    // pull the focus from the field or grid the clerk is in (each refresh did, entering the
    // lines among them).
    if (BtnBarra1->btnDEFAULT() != s.barra.btnDEFAULT()) BtnBarra1->setBtnDEFAULT(s.barra.btnDEFAULT());
}

// Translates a focus request from the controller into a widget. The box number counts only for the
// cost centre, where an index out of range gives null.
void FrmRequisiciones::Enfoca(FocoRequisicion foco, int caja)
{
    QWidget* w = nullptr;
    switch (foco) {
    case FocoRequisicion::Ninguno: return;
    case FocoRequisicion::Folio: w = stxtCES[6]; break;
    case FocoRequisicion::Barra: w = BtnBarra1; break;
    case FocoRequisicion::TipoMovimiento: w = stxtCES[0]; break;
    case FocoRequisicion::Destino: w = stxtCES[1]; break;
    case FocoRequisicion::Almacen: w = stxtCES[2]; break;
    case FocoRequisicion::Fecha: w = stxtCES[7]; break;
    case FocoRequisicion::Direccion: w = txtClaveDire; break;
    case FocoRequisicion::Departamento: w = txtClaveDepa; break;
    case FocoRequisicion::CuentaMayor: w = txtCuentaMAYOR; break;
    case FocoRequisicion::CentroCosto: w = txtCentrodeCostos.value(caja); break;
    case FocoRequisicion::Referencia: w = txtReferencia; break;
    case FocoRequisicion::Rejilla: w = Lineas; break;
    case FocoRequisicion::OrdenCompra: w = txtOrdenCompra; break;
    }
    // A target that is missing, disabled or hidden leaves the focus where it is.
    if (w && w->isEnabled() && w->isVisible()) w->setFocus();
}

// Runs each time the grid gets the focus. The controller judges whether the header allows
// capturing lines and answers with a beep, a field to go to, or both; Ninguno leaves the user in
// the grid.
void FrmRequisiciones::EntraLineas()
{
    ContextoSesion ctx;
    if (ctl_->config.enlaceContable) ctx.AbreContable();
    // The controller does not see the widgets, so it is told whether the user can reach the major
    // account and the first cost centre box.
    const auto r = ctl_->EntraLineas(ctx, txtCuentaMAYOR->isEnabled() && txtCuentaMAYOR->isVisible(),
                                     !txtCentrodeCostos.isEmpty() && txtCentrodeCostos.first()->isEnabled());
    controles::MuestraAyuda(QString());
    if (r.pita) QApplication::beep();
    Enfoca(r.foco);
}

// Saves through GuardaRequisicion and stops without a notice of its own when that returns false.
// The header is read after the save, so the notice carries the values as they stand then, the
// folio included.
void FrmRequisiciones::Guarda()
{
    ContextoSesion ctx;
    if (ctl_->config.enlaceContable) ctx.AbreContable();
    if (!GuardaRequisicion(ctx, *ctl_, *eventos_)) return;
    // The stock moves only when it is processed: the status line says what was stored.
    const EncabezadoRequisicion& e = ctl_->enc;
    Aviso(QStringLiteral("Requisición %1 del almacén %2 guardada: %3 renglón(es), total %4. Las existencias cambian "
                         "al procesarla.")
              .arg(e.folio.trimmed(), e.almacen.trimmed())
              .arg(int(ctl_->FilasConProducto().size()))
              .arg(ctl_->estado.totales.importe.trimmed()));
}

// Checks and posts the requisition, then reports the outcome. A requisition just processed, or
// found already processed or cancelled, loses its process button; one changed elsewhere is only
// redrawn; after a failure the window is not redrawn here. The focus then goes where the outcome
// says.
void FrmRequisiciones::btnPROCESAR_Click()
{
    if (!preparada_ || descargada_) return;
    // The hourglass while the checks and the posting run.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ContextoSesion ctx;
    if (ctl_->config.enlaceContable) ctx.AbreContable();
    // The lambda limits the life of en to the processing itself, so the controller is released
    // from this context before the messages and the redraw.
    const ProcesoRq r = [&] {
        const ControladorRequisicion::EnContexto en(*ctl_, ctx);
        return ProcesaRequisicion(ctx, rutinasProceso_);
    }();
    // Restored before a message can open, as the override cursor would otherwise stay over the
    // dialog.
    QApplication::restoreOverrideCursor();
    // Asked only after a failure. When it reports the cut save itself, the result's own message is
    // skipped, so the user is told once.
    const bool cortada = r.resultado == ResultadoProcesoRq::Fallida && ReportaGuardadoCortado(ctx.empresa);
    if (!cortada && !r.mensaje.isEmpty()) Mensaje(r.mensaje, r.icono, r.titulo);
    // The requisition as reloaded (a new one was saved first, under the folio it got).
    const QString folio = ctl_->enc.folio.trimmed(), almacen = ctl_->enc.almacen.trimmed();
    if (r.resultado == ResultadoProcesoRq::Procesada)
        Aviso(QStringLiteral("Requisición %1 del almacén %2 procesada: existencias y kardex actualizados.")
                  .arg(folio, almacen));
    else if (r.resultado == ResultadoProcesoRq::SinCambio)
        Aviso(QStringLiteral("Requisición %1 del almacén %2: ya estaba procesada o cancelada; no se cambió nada.")
                  .arg(folio, almacen));
    if (r.resultado == ResultadoProcesoRq::Procesada || r.resultado == ResultadoProcesoRq::SinCambio) {
        // Set in the controller's state and not on the widget, because Muestra copies the state
        // and would undo a change made on the button alone.
        ctl_->estado.btnPROCESAR = false;
        Muestra();
    }
    else if (r.resultado == ResultadoProcesoRq::Modificada)
        Muestra();
    Enfoca(r.foco);
}

void FrmRequisiciones::Form_Activate()
{
    // Activation can arrive while the window is still being built or after it has been closed; in
    // both cases there is nothing to refresh.
    if (!preparada_ || descargada_) return;
    ContextoSesion ctx;
    if (ctl_->config.enlaceContable) ctx.AbreContable();
    ctl_->Activacion(ctx);
}

void FrmRequisiciones::AplicaAntesDeMostrar(const ContextoApertura& contexto)
{
    ctl_->UsuarioComun = contexto.usuarioComun;
    // The permission can only take the button away: a state that already had it off stays off,
    // whatever PuedeProcesar answers.
    ctl_->estado.btnPROCESAR = ctl_->estado.btnPROCESAR && ctl_->PuedeProcesar();
    if (preparada_) Muestra();
}

// Watches the lines grid. Focus events are reported and then go on to the view. F2 and F3 are
// swallowed only when the line handlers used them, so in other cells the view still gets them;
// Insert goes to the grid's data and stops here.
bool FrmRequisiciones::eventFilter(QObject* o, QEvent* e)
{
    if (o == Lineas && e->type() == QEvent::FocusIn) EntraLineas();
    if (o == Lineas && e->type() == QEvent::FocusOut) {
        // The cursor cell is green only while the grid has the focus.
        ctl_->Rejilla().PonColorRenglonCursor(Lineas->palette().color(QPalette::Base));
        eventos_->PierdeFoco();
    }
    if (o == Lineas && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if ((tecla == Qt::Key_F2 || tecla == Qt::Key_F3) &&
            eventos_->TeclaBusqueda(tecla == Qt::Key_F2 ? controles::kTeclaF2 : controles::kTeclaF3))
            return true;
        if (tecla == Qt::Key_Insert) {
            ctl_->Rejilla().Tecla(catalogos::tecla::kInsertar);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void FrmRequisiciones::closeEvent(QCloseEvent* e)
{
    if (preparada_ && !descargada_) {
        // Set before Descarga, so that a second close, or an activation or click raised meanwhile,
        // finds the window already unloaded and the unloading runs once.
        descargada_ = true;
        ctl_->Descarga();
        controles::MuestraAyuda(QString());
    }
    QWidget::closeEvent(e);
}

void FrmRequisiciones::MarcaCambio() { ctl_->MarcaEdicion(); }

std::optional<QString> FrmRequisiciones::BuscaProducto(bool numerico, const QString& texto)
{
    // The search's dialog takes the focus: the option buttons it leaves do not change the type.
    ctl_->IgnorarEvento = true;
    std::optional<QString> codigo = oes::BuscaProductoMovimiento(this, numerico, texto);
    ctl_->IgnorarEvento = false;
    // Back in the grid once the flag is off; this focus passes through eventFilter and EntraLineas
    // like one given by the user.
    Lineas->setFocus();
    return codigo;
}

void FrmRequisiciones::LineaAyuda(const QString& texto) { controles::MuestraAyuda(texto); }

void FrmRequisiciones::TooltipRejilla(const QString& texto) { Lineas->setToolTip(texto); }

void FrmRequisiciones::FocoABarra()
{
    // Save is made the default button first, so the toolbar already has it when the focus arrives.
    BtnBarra1->setBtnDEFAULT(int(BotonBarra::Guardar));
    Enfoca(FocoRequisicion::Barra);
}

// Sent as the controller's signal, which the constructor connected to Enfoca, so it takes the same
// road as the controller's own focus requests.
void FrmRequisiciones::FocoATipo() { emit ctl_->PideFoco(FocoRequisicion::TipoMovimiento); }

// Answers false while the box does not exist, which lets the question be asked before the window
// is built.
bool FrmRequisiciones::NoProcesadas() const { return ChReqNoProcesadas && ChReqNoProcesadas->Value(); }

// Does nothing in the variant without the panel. No value hides it, while an empty list still
// shows it with its rows blanked.
void FrmRequisiciones::MuestraAlmacenes(const std::optional<std::vector<QStringList>>& filas)
{
    if (!FgALMACEN) return;
    if (!filas) {
        FgALMACEN->hide();
        return;
    }
    oes::LlenaFgALMACEN(FgALMACEN, *filas);
}

}  // namespace provexa::requisiciones
