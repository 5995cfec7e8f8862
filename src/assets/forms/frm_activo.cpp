/*
 * Builds the asset register window and carries values between its boxes and ControlActivo, which
 * takes the decisions. A change of key, inventory number or receipt goes to control_, and Muestra
 * then redraws the boxes from its state; Lee works the other way and gathers the boxes for a
 * write. Abre has to succeed before the window is used, because it prepares the account boxes that
 * Muestra and Lee handle according to enlace_. Methods that look up accounts open a session
 * context for their own duration. A successful write leaves a new asset in control_, so only the
 * view is refreshed afterwards.
 */
#include "assets/forms/frm_activo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTableView>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "assets/etiqueta_activo.h"
#include "assets/forms/frm_activo_buscar.h"
#include "assets/forms/imagen_activo.h"
#include "assets/forms/localiza_activos.h"
#include "assets/forms/modelo_reporte_activos.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/consultas_empresa.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stabstrip.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/printing/forms/impresion_pantalla.h"
#include "platform/programa/carpeta.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::activos {

using controles::sButton;
using controles::sText;

namespace {

const QString kAyudaResguardoActivo = QStringLiteral("Clave de Resguardo a Asignar / F3 Consultar Resguardos ");

// Typed characters upper-cased.
void MayusculasActivo(sText* t)
{
    QObject::connect(t, &sText::KeyPress, t, [](int* ascii) {
        // The character is changed in place before the field uses it. Codes of 0 or below are left
        // alone, since 0 is how other handlers here refuse a key. QChar also converts accented
        // letters.
        if (*ascii > 0) *ascii = QChar(char16_t(*ascii)).toUpper().unicode();
    });
}

// A field of the asset's data with its help; typed characters upper-cased where asked.
sText* CampoActivo(QWidget* marco, const QString& nombre, int tipo, const QString& ayuda, bool mayusculas)
{
    sText* t = ui::Campo(marco, nombre, tipo, ayuda);
    if (mayusculas) MayusculasActivo(t);
    return t;
}

// A caption in the data grid.
void RotuloActivo(QGridLayout* g, QWidget* marco, const QString& texto, int fila, int columna)
{
    g->addWidget(ui::Rotulo(marco, texto), fila, columna);
}

// A catalogue key of fixed width with its name beside it, after its caption in the data grid.
sText* CatalogoActivo(QGridLayout* g, QWidget* marco, const QString& nombre, const QString& catalogo,
                      const QString& nombreEtiqueta, const QString& ayuda, int fila, int columna, const QString& texto)
{
    sText* t = ui::CampoCatalogo(marco, nombre, catalogo, nombreEtiqueta, ayuda);
    t->setFixedWidth(70);
    t->Label()->setMinimumWidth(150);
    RotuloActivo(g, marco, texto, fila, columna);
    auto* h = new QHBoxLayout;
    h->addWidget(t);
    h->addWidget(t->Label(), 1);
    // The field takes two grid columns: the caption goes in `columna`, and the key with its name
    // in the next one.
    g->addLayout(h, fila, columna + 1);
    return t;
}

// A button of the window's bottom row, with its help.
sButton* BotonActivo(QHBoxLayout* fila, QWidget* padre, const QString& caption, const QString& nombre, const QString& ayuda)
{
    auto* b = new sButton(caption, padre, nombre);
    b->setHelp(ayuda);
    fila->addWidget(b);
    return b;
}

}  // namespace

// Only builds and wires the window. The reads that can refuse the opening are in Abre, so the form
// registry can still discard the window.
frmActivo::frmActivo(QWidget* padre)
    : VentanaActivos({QStringLiteral("¿Deseas Salir de activos?  ")}, padre)
{
    // The window works for the session's company and user while it is open.
    const ContextoSesion ctx;
    // Created before the widgets, because the handlers wired further down use it.
    control_ = std::make_unique<ControlActivo>(ctx.empresa, ctx.usuario);
    setObjectName(QStringLiteral("frmActivo"));
    setWindowTitle(QStringLiteral("Mantenimiento de Activos"));
    setProperty("HelpContextID", 1039);
    control_->empresa = NombreEmpresa(ctx.empresa, ctx.claveEmpresa);
    // The company-list entry is the shell's; its name is the company's own here.
    control_->entrada = control_->empresa;
    control_->enlaceContable = Parametros().EMP_EnlaceContable;
    // The callback keeps `this`, which is sound because control_ belongs to this window and goes
    // away with it.
    control_->verResguardo = [this](int32_t n) { VerResguardo(n); };

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    TabStrip1 = new controles::sTabStrip(this, QStringLiteral("TabStrip1"));
    raiz->addWidget(TabStrip1);
    fraActivo = new QWidget(this);
    fraActivo->setObjectName(QStringLiteral("fraActivo"));
    fraImagen = new ImagenActivo(this);
    raiz->addWidget(fraActivo, 1);
    raiz->addWidget(fraImagen, 1);
    // The order of these two calls fixes the tab numbers: Activo is 1 and Imagen is 2, as the
    // Click handler and VistaNueva expect.
    TabStrip1->AgregaTab(QStringLiteral("Activo"), fraActivo);
    TabStrip1->AgregaTab(QStringLiteral("Imagen"), fraImagen);
    ConstruyeDatos(fraActivo);

    raiz->addLayout(CreaBotones());
    ConectaBotones();
    resize(1000, 660);
}

// The printer's list (shown while printing a label) and the window's buttons.
QHBoxLayout* frmActivo::CreaBotones()
{
    auto* botones = new QHBoxLayout;
    lblImpresora = new QLabel(QStringLiteral("Impresora"), this);
    cboImpresoras = new QComboBox(this);
    cboImpresoras->setObjectName(QStringLiteral("cboImpresoras"));
    cboImpresoras->setMinimumWidth(200);
    // The printer list stays hidden until ImprimeEtiqueta shows it, and VistaNueva hides it again.
    lblImpresora->hide();
    cboImpresoras->hide();
    botones->addWidget(lblImpresora);
    botones->addWidget(cboImpresoras);
    botones->addStretch(1);
    btnNuevo = BotonActivo(botones, this, QStringLiteral("Nuevo"), QStringLiteral("btnNuevo"),
                           QStringLiteral("Capturar Activo Nuevo"));
    btnGrabar = BotonActivo(botones, this, QStringLiteral("&Grabar"), QStringLiteral("btnGrabar"),
                            QStringLiteral("Guarda el Nuevo registro"));
    btnModificar = BotonActivo(botones, this, QStringLiteral("&Modificar"), QStringLiteral("btnModificar"),
                               QStringLiteral("Guarda los cambios "));
    btnBorrar = BotonActivo(botones, this, QStringLiteral("&Borrar"), QStringLiteral("btnBorrar"),
                            QStringLiteral("Elimina el Activo"));
    btnImprimir = BotonActivo(botones, this, QStringLiteral("&Imprimir etiqueta"), QStringLiteral("btnImprimir"),
                              QStringLiteral("Imprimir etiqueta para el activo"));
    btnSalir = BotonActivo(botones, this, QStringLiteral("&Salir"), QStringLiteral("btnSalir"),
                           QStringLiteral("Salir de Captura / Corrección"));
    return botones;
}

void frmActivo::ConectaBotones()
{
    // Both pages sit in the same layout, so exactly one has to be visible for the chosen tab to
    // fill the window.
    connect(TabStrip1, &controles::sTabStrip::Click, this, [this] {
        fraActivo->setVisible(TabStrip1->TabActual() == 1);
        fraImagen->setVisible(TabStrip1->TabActual() == 2);
    });
    connect(btnNuevo, &QPushButton::clicked, this, [this] { Nuevo(); });
    connect(btnGrabar, &QPushButton::clicked, this, [this] { Graba(); });
    connect(btnModificar, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(btnBorrar, &QPushButton::clicked, this, [this] { Borra(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ImprimeEtiqueta(); });
    connect(btnSalir, &QPushButton::clicked, this, [this] {
        // Drops a key left by the search, so that a later activation does not load it.
        gActivoBuscado = 0;
        close();
    });
}

frmActivo::~frmActivo() = default;

// Creates first and connects last. The Conecta methods use the fields directly, and txtResg exists
// only after CreaResponsables, so that call must stay ahead of them.
void frmActivo::ConstruyeDatos(QWidget* marco)
{
    auto* capa = new QVBoxLayout(marco);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    capa->addLayout(g);
    FilasClave(g, marco);
    FilasDescripcion(g, marco);
    FilasClasificacion(g, marco);
    FilasComplementos(g, marco);
    // Columns 1 and 3 hold the fields and share the spare width; the caption columns 0 and 2 keep
    // their size.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    capa->addWidget(CreaResponsables(marco), 1);
    ConectaClaves();
    ConectaBusquedas();
    // Remarks: upper case, and "'" becomes "´" when the box is left.
    txtObs->installEventFilter(this);
}

// Key, date and the marks of the mode; the inventory number and the type.
void frmActivo::FilasClave(QGridLayout* g, QWidget* marco)
{
    RotuloActivo(g, marco, QStringLiteral("Clave *"), 0, 0);
    txtClave = CampoActivo(marco, QStringLiteral("txtClave"), sText::Numero, QString(), false);
    txtClave->setCatalogo(QStringLiteral("INV_Activo"));
    // The look-up leaves out deleted assets; typing such a key still reaches CargaActivo, which
    // tells where the asset went.
    txtClave->setCatRestriccionFija(QStringLiteral("ACT_Eliminado = 0"));
    txtClave->setFixedWidth(90);
    btnBuscaCLAVE = new sButton(QStringLiteral("..."), marco, QStringLiteral("btnBuscaCLAVE"));
    btnBuscaCLAVE->setHelp(QStringLiteral("Buscar Resguardos"));
    btnBuscaCLAVE->setFixedWidth(28);
    lblNuevo = new QLabel(QStringLiteral("Nuevo"), marco);
    lblNuevo->setObjectName(QStringLiteral("lblNuevo"));
    lblNuevo->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    auto* filaClave = new QHBoxLayout;
    filaClave->addWidget(txtClave);
    filaClave->addWidget(btnBuscaCLAVE);
    filaClave->addWidget(lblNuevo);
    filaClave->addStretch(1);
    g->addLayout(filaClave, 0, 1);
    RotuloActivo(g, marco, QStringLiteral("Fecha *"), 0, 2);
    txtFecha =
        CampoActivo(marco, QStringLiteral("txtFecha"), sText::Fecha, QStringLiteral("Fecha de alta del Activo"), false);
    txtFecha->setFixedWidth(100);
    auto* filaFecha = new QHBoxLayout;
    filaFecha->addWidget(txtFecha);
    lblRequeridos = new QLabel(QStringLiteral("< * Requeridos  >"), marco);
    filaFecha->addStretch(1);
    filaFecha->addWidget(lblRequeridos);
    g->addLayout(filaFecha, 0, 3);

    RotuloActivo(g, marco, QStringLiteral("No. Inventario"), 1, 0);
    txtInven = CampoActivo(marco, QStringLiteral("txtInven"), sText::Texto,
                           QStringLiteral("Número de inventario asignado al activo / F3 Buscar / Alfanumerico"), true);
    // The same length Localiza gives to ACT_Inventario, so a number chosen there fits in the box.
    txtInven->setMaxLength(15);
    txtInven->setFixedWidth(150);
    btnBuscaINV = new sButton(QStringLiteral("..."), marco, QStringLiteral("btnBuscaINV"));
    btnBuscaINV->setHelp(QStringLiteral("Buscar Resguardos"));
    btnBuscaINV->setFixedWidth(28);
    lblF3 = new QLabel(QStringLiteral("< F3 Buscar >"), marco);
    lblF3->setObjectName(QStringLiteral("lblF3"));
    // Visible only while a field with an F3 search has the focus; ConectaBusquedas switches it.
    lblF3->hide();
    auto* filaInv = new QHBoxLayout;
    filaInv->addWidget(txtInven);
    filaInv->addWidget(btnBuscaINV);
    filaInv->addWidget(lblF3);
    filaInv->addStretch(1);
    g->addLayout(filaInv, 1, 1);
    RotuloActivo(g, marco, QStringLiteral("Tipo"), 1, 2);
    txtTipo = CampoActivo(marco, QStringLiteral("txtTipo"), sText::Texto, QStringLiteral("Tipo, Ej. PICK UP"), true);
    g->addWidget(txtTipo, 1, 3);
}

// Description, brand, model, serial number and colour.
void frmActivo::FilasDescripcion(QGridLayout* g, QWidget* marco)
{
    RotuloActivo(g, marco, QStringLiteral("Descripción *"), 2, 0);
    txtDesc = CampoActivo(marco, QStringLiteral("txtDesc"), sText::Texto, QStringLiteral("Descripción del Activo"), true);
    txtDesc->setMaxLength(100);
    g->addWidget(txtDesc, 2, 1, 1, 3);

    RotuloActivo(g, marco, QStringLiteral("Marca"), 3, 0);
    txtMarca = CampoActivo(marco, QStringLiteral("txtMarca"), sText::Texto, QStringLiteral("Marca, Ej. TORVEX"), true);
    g->addWidget(txtMarca, 3, 1);
    RotuloActivo(g, marco, QStringLiteral("Modelo"), 3, 2);
    txtModelo = CampoActivo(marco, QStringLiteral("txtModelo"), sText::Texto, QStringLiteral("Modelo, Ej. MV-157"), true);
    g->addWidget(txtModelo, 3, 3);
    RotuloActivo(g, marco, QStringLiteral("No. Serie"), 4, 0);
    txtSerie = CampoActivo(marco, QStringLiteral("txtSerie"), sText::Texto, QStringLiteral("No. de Serie"), true);
    g->addWidget(txtSerie, 4, 1);
    RotuloActivo(g, marco, QStringLiteral("Color"), 4, 2);
    txtColor = CampoActivo(marco, QStringLiteral("txtColor"), sText::Texto, QStringLiteral("No. de Serie"), true);
    g->addWidget(txtColor, 4, 3);
}

// Group, subgroup, classification, location, supplier, amount and the account.
void frmActivo::FilasClasificacion(QGridLayout* g, QWidget* marco)
{
    const QString ayudaGrupo = QStringLiteral("Clasificación de Primer nivel; Grupo, Ej. 1 = EQUIPO DE COMPUTO  ");
    txtGpo = CatalogoActivo(g, marco, QStringLiteral("txtGpo"), QStringLiteral("GEN_Grupo"), QStringLiteral("lblgrupo"),
                            ayudaGrupo, 5, 0, QStringLiteral("Grupo *"));
    txtSGpo = CatalogoActivo(
        g, marco, QStringLiteral("txtSGpo"), QStringLiteral("GEN_SubGrupo"), QStringLiteral("lblsubgrupo"),
        QStringLiteral("Clasificación de Segundo nivel; Subgrupo, Ej. 1 = CPU"), 5, 2, QStringLiteral("Subgrupo *"));
    txtClasificacion =
        CatalogoActivo(g, marco, QStringLiteral("txtClasificacion"), QStringLiteral("INV_Clasificacion"),
                       QStringLiteral("lblClasificacion"), ayudaGrupo, 6, 0, QStringLiteral("Clasificación"));
    txtUbicacion = CatalogoActivo(g, marco, QStringLiteral("txtUbicacion"), QStringLiteral("INV_Ubicaciones"),
                                  QStringLiteral("lblUbicacion"), QStringLiteral("Clave del Proveedor"), 6, 2,
                                  QStringLiteral("Ubicación"));
    txtProveedor = CatalogoActivo(g, marco, QStringLiteral("txtProveedor"), QStringLiteral("GEN_Proveedor"),
                                  QStringLiteral("lblProveedor"), QStringLiteral("Clave del Proveedor"), 7, 0,
                                  QStringLiteral("Proveedor"));
    RotuloActivo(g, marco, QStringLiteral("Importe"), 7, 2);
    txtImporte = CampoActivo(marco, QStringLiteral("txtImporte"), sText::Numero, kAyudaResguardoActivo, false);
    txtImporte->setFixedWidth(150);
    g->addWidget(txtImporte, 7, 3, Qt::AlignLeft);

    RotuloActivo(g, marco, QStringLiteral("Cuenta"), 8, 0);
    auto* filaCuenta = new QHBoxLayout;
    // Whether these serve as one box per account level or as a single box for the whole account is
    // settled in PreparaCuentas, once Abre knows if there is a mask.
    areaCuenta_ = AreaCajasNiveles(marco, txtCuenta, QStringLiteral("txtCuenta"));
    filaCuenta->addWidget(areaCuenta_);
    lblCuenta = ui::Etiqueta(marco, QStringLiteral("lblCuenta"));
    filaCuenta->addWidget(lblCuenta, 1);
    g->addLayout(filaCuenta, 8, 1, 1, 3);
}

// Invoice, purchase order, set and pieces, plates, telephone, insurance and remarks.
void frmActivo::FilasComplementos(QGridLayout* g, QWidget* marco)
{
    RotuloActivo(g, marco, QStringLiteral("Factura"), 9, 0);
    txtFactura = CampoActivo(marco, QStringLiteral("txtFactura"), sText::Texto, QStringLiteral("Marca, Ej. TORVEX"), true);
    g->addWidget(txtFactura, 9, 1);
    RotuloActivo(g, marco, QStringLiteral("Orden de Compra"), 9, 2);
    txtOrdenCompra =
        CampoActivo(marco, QStringLiteral("txtOrdenCompra"), sText::Texto, QStringLiteral("Modelo, Ej. MV-157"), true);
    g->addWidget(txtOrdenCompra, 9, 3);

    sCheck1 = new controles::sCheck(QStringLiteral("Conjunto"), marco, QStringLiteral("sCheck1"));
    g->addWidget(sCheck1, 10, 0);
    auto* filaPzas = new QHBoxLayout;
    filaPzas->addWidget(ui::Rotulo(marco, QStringLiteral("Piezas")));
    txtPzas = ui::Campo(marco, QStringLiteral("txtPzas"), sText::Numero);
    txtPzas->setFixedWidth(60);
    filaPzas->addWidget(txtPzas);
    filaPzas->addWidget(ui::Rotulo(marco, QStringLiteral("Placas")));
    // Plates, telephone and insurance come straight from ui::Campo, so they keep the case typed,
    // unlike the fields that CampoActivo makes with upper case on.
    txtPlacas = ui::Campo(marco, QStringLiteral("txtPlacas"));
    filaPzas->addWidget(txtPlacas, 1);
    g->addLayout(filaPzas, 10, 1);
    RotuloActivo(g, marco, QStringLiteral("Tel. Asignado"), 10, 2);
    txtTelAsignado = ui::Campo(marco, QStringLiteral("txtTelAsignado"));
    g->addWidget(txtTelAsignado, 10, 3);
    RotuloActivo(g, marco, QStringLiteral("Aseguradora"), 11, 0);
    txtAseguradora = ui::Campo(marco, QStringLiteral("txtAseguradora"));
    g->addWidget(txtAseguradora, 11, 1);
    auto* filaPoliza = new QHBoxLayout;
    txtPoliza = ui::Campo(marco, QStringLiteral("txtPoliza"));
    txtCobertura = ui::Campo(marco, QStringLiteral("txtCobertura"));
    filaPoliza->addWidget(txtPoliza);
    filaPoliza->addWidget(ui::Rotulo(marco, QStringLiteral("Cobertura")));
    filaPoliza->addWidget(txtCobertura, 1);
    RotuloActivo(g, marco, QStringLiteral("Póliza"), 11, 2);
    g->addLayout(filaPoliza, 11, 3);
    RotuloActivo(g, marco, QStringLiteral("Observaciones"), 12, 0);
    // A plain text editor has none of sText's key signals, so its upper case and its "'" are
    // handled in eventFilter.
    txtObs = new QPlainTextEdit(marco);
    txtObs->setObjectName(QStringLiteral("txtObs"));
    txtObs->setFixedHeight(46);
    g->addWidget(txtObs, 12, 1, 1, 3);
}

// The frame of the custody receipt: its number and the people it names.
QWidget* frmActivo::CreaResponsables(QWidget* marco)
{
    auto* marcoResp = new controles::sFrame(QStringLiteral("Responsables"), marco, QStringLiteral("fraResponsables"));
    auto* capaResp = new QVBoxLayout(marcoResp);
    auto* filaResg = new QHBoxLayout;
    filaResg->addWidget(ui::Rotulo(marcoResp, QStringLiteral("No. Resguardo")));
    txtResg = ui::Campo(marcoResp, QStringLiteral("txtResg"), sText::Numero, kAyudaResguardoActivo);
    txtResg->setFixedWidth(90);
    // Disabled until Muestra applies resguardoHabilitado, which LlenaActivo sets for a loaded
    // asset without a settled receipt.
    txtResg->setEnabled(false);
    filaResg->addWidget(txtResg);
    filaResg->addStretch(1);
    capaResp->addLayout(filaResg);
    // Muestra builds its rows in this column order: key, name, directorate, department.
    responsables_ = new ModeloReporteActivos({QStringLiteral("Clave"), QStringLiteral("Responsables"),
                                              QStringLiteral("Dirección"), QStringLiteral("Departamento")},
                                             this);
    FGResponsables = ListaActivos(marcoResp, responsables_);
    FGResponsables->setObjectName(QStringLiteral("FGResponsables"));
    FGResponsables->setColumnWidth(0, 67);
    FGResponsables->setColumnWidth(1, 267);
    FGResponsables->setColumnWidth(2, 147);
    FGResponsables->horizontalHeader()->setStretchLastSection(true);
    FGResponsables->setMinimumHeight(90);
    capaResp->addWidget(FGResponsables);
    return marcoResp;
}

// What the key, inventory and receipt fields do when changed, and the subgroup's look-up.
void frmActivo::ConectaClaves()
{
    // Muestra runs whatever the outcome: when nothing was loaded, control_ has already gone back
    // to a new asset, and the boxes must show that.
    connect(txtClave, &sText::Modificado, this, [this] {
        control_->CambiaClave(TextoALargo(txtClave->text()));
        Muestra();
    });
    connect(txtInven, &sText::Modificado, this, [this] {
        control_->CambiaInventario(txtInven->text());
        Muestra();
    });
    connect(txtResg, &sText::Modificado, this, [this] {
        // The asset stays the same when its receipt changes, so the boxes are first stored in
        // control_. Without this Muestra would overwrite unsaved typing with the older values.
        control_->datos = Lee();
        control_->CambiaResguardo(TextoALargo(txtResg->text()));
        Muestra();
    });
    for (sText* t : {txtSerie, txtModelo, txtMarca, txtDesc, txtTipo, txtInven})
        connect(t, &sText::Cambio, this, [t] {
            // The test also ends the recursion: setText can raise Cambio again, but by then the
            // text has no "'" left.
            if (t->text().contains(QLatin1Char('\''))) t->setText(SinApostrofosActivo(t->text()));
        });
    // Subgroup look-up: built from the group's number, never from the box's text.
    auto restriccionSubgrupo = [this] {
        const int32_t grupo = TextoALargo(txtGpo->text());
        // A group whose name is empty counts as unknown, and the restriction to negative keys then
        // shuts out the ordinary, positive subgroup keys.
        return txtGpo->Label() && !txtGpo->Label()->text().isEmpty() ? QStringLiteral("LIN_Clave = %1").arg(grupo)
                                                                      : QStringLiteral("SLI_Clave < 0");
    };
    // Worked out again at each focus, so the list follows the group as it stands at that moment.
    connect(txtSGpo, &sText::GotFocus, this, [this, restriccionSubgrupo] { txtSGpo->setCatRestriccion(restriccionSubgrupo()); });
    connect(txtGpo, &sText::Modificado, this, [this] { CambiaGrupo(); });
}

// The F3 searches, the search buttons, the pieces of a set and the amount's check.
void frmActivo::ConectaBusquedas()
{
    for (sText* t : {txtDesc, txtInven, txtResg}) {
        connect(t, &sText::KeyPress, this, [this](int*) {
            // Typing in these fields ties the subgroup look-up to the current group and leaves out
            // subgroup 0. The restriction set when txtSGpo gets the focus replaces this one.
            txtSGpo->setCatRestriccion(
                QStringLiteral("SLI_Clave <> 0 AND LIN_Clave = %1").arg(TextoALargo(txtGpo->text())));
        });
        connect(t, &sText::GotFocus, lblF3, &QWidget::show);
        connect(t, &sText::LostFocus, lblF3, &QWidget::hide);
    }
    for (sText* t : {txtDesc, txtInven})
        connect(t, &sText::KeyDown, this, [this](int* tecla, int) {
            // Other keys go on to the field; F3 is set to 0 here so that it counts as handled.
            if (*tecla != controles::kTeclaF3) return;
            *tecla = 0;
            // Cleared so that closing the search without a choice does not reload a key from an
            // earlier one.
            gActivoBuscado = 0;
            frmActivo_Buscar buscar(this);
            buscar.exec();
            // Picks up the key the search left in gActivoBuscado. If the window's activation has
            // already done so, the global is 0 and only the printer list is rebuilt.
            Activa();
        });
    connect(txtResg, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla != controles::kTeclaF3) return;
        *tecla = 0;
        // Receipts are searched through Localiza, not through the asset search window used by the
        // other two fields.
        Localiza(2);
    });
    connect(btnBuscaCLAVE, &QPushButton::clicked, this, [this] { Localiza(0); });
    connect(btnBuscaINV, &QPushButton::clicked, this, [this] { Localiza(1); });
    connect(sCheck1, &controles::sCheck::Cambio, this, [this] {
        // An asset that is not a set has no number of pieces, so the box is emptied as well as
        // disabled; Lee then reads no old count from it.
        if (!sCheck1->Value()) txtPzas->clear();
        txtPzas->setEnabled(sCheck1->Value());
    });
    connect(txtImporte, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        // ImporteValido has already shown the message; cancelling keeps the user in the box.
        if (!ImporteValido()) *cancelar = true;
    });
}

bool frmActivo::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtObs && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString texto = k->text();
        // Only text that upper-casing changes is handled here, so digits, Enter and capitals take
        // the normal path. Keys with Ctrl or Alt are left out to keep the shortcuts working.
        if (!texto.isEmpty() && texto != texto.toUpper() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Inserting replaces a selection as typing would. Returning true then stops the editor
            // from adding the lower-case letter as well.
            txtObs->insertPlainText(texto.toUpper());
            return true;
        }
    } else if (o == txtObs && e->type() == QEvent::FocusOut) {
        const QString texto = txtObs->toPlainText();
        // Done only when there is a "'", because setPlainText resets the cursor and the undo
        // history.
        if (texto.contains(QLatin1Char('\''))) txtObs->setPlainText(SinApostrofosActivo(texto));
    }
    return VentanaActivos::eventFilter(o, e);
}

bool frmActivo::event(QEvent* e)
{
    // This is how an asset chosen in a search reaches the register: the key waits in
    // gActivoBuscado until the window is active again.
    if (e->type() == QEvent::WindowActivate) Activa();
    return VentanaActivos::event(e);
}

void frmActivo::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    VentanaActivos::closeEvent(e);
}

bool frmActivo::Abre()
{
    ContextoSesion ctx;
    // The accounting connection is opened only with the link on; control_ does not use it
    // otherwise.
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    const AperturaActivo a = control_->Abre(ctx.contable);
    // These two results mean the window must not be used, and formas_activos.cpp deletes it on
    // false. A missing mask is no obstacle: the window opens without level boxes.
    if (a == AperturaActivo::SinClasificaciones || a == AperturaActivo::Fallida) return false;
    // Has to come before Nuevo, whose Muestra fills the account boxes according to enlace_.
    PreparaCuentas(a);
    // control_->Abre has already prepared a new asset; this call also draws it.
    Nuevo();
    return true;
}

// Meant to run once per window, from Abre: a second call would connect the handlers again and run
// them twice.
void frmActivo::PreparaCuentas(AperturaActivo apertura)
{
    // True only when a mask was read, so a missing mask and a switched-off link both lead to the
    // single-box path.
    enlace_ = apertura == AperturaActivo::ConNiveles;
    if (enlace_) {
        int primero = 0, siguiente = 0;
        CreaCajasNiveles(kTipoCuenta, gMascaraCuenta.trimmed(), txtCuenta, nullptr, primero, siguiente);
    }
    // Without the link one box takes the whole account.
    if (!enlace_ && !txtCuenta.isEmpty()) {
        txtCuenta[0]->setFixedWidth(220);
        txtCuenta[0]->setMaxLength(50);
    }
    for (int i = 0; i < txtCuenta.size(); ++i) {
        sText* t = txtCuenta[i];
        connect(t, &sText::KeyPress, this, [](int* c) {
            // Lets through digits and blanks, plus backspace (8), Enter (13) and Escape (27);
            // setting the code to 0 drops the key.
            const bool vale = (*c >= '0' && *c <= '9') || *c == ' ' || *c == 8 || *c == 13 || *c == 27;
            if (!vale) *c = 0;
        });
        // A single box has no levels, so it gets the character filter and none of the level
        // handling.
        if (!enlace_) continue;
        connect(t, &sText::LostFocus, this, [t, i] {
            // Empty or zero levels are left as they are, so a box the user has only passed through
            // is not filled.
            if (Val(t->text()) > 0) RellenaNivel(t, AnchoNivel(kTipoCuenta, i));
        });
        connect(t, &sText::Modificado, this, [this, i] { CambioNivel(i); });
    }
}

// Checks the account down to the level just changed. The index starts at 0 and levels at 1, so box
// `indice` holds level indice + 1.
void frmActivo::CambioNivel(int indice)
{
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    // The deeper levels belonged to the previous account and mean nothing under the new one.
    for (int j = indice + 1; j < txtCuenta.size(); ++j) txtCuenta[j]->clear();
    sText* t = txtCuenta[indice];
    if (Val(t->text()) > 0) RellenaNivel(t, AnchoNivel(kTipoCuenta, indice));
    const QString cuenta = ObtenCuentaDeNiveles(ctx.contable, txtCuenta, kTipoCuenta).trimmed();
    const int nivel = MaxNivel(ctx.contable, cuenta, kTipoCuenta);
    if (nivel == 0) {
        Mensaje(QStringLiteral("La cuenta especificada no existe"), Icono::Informacion);
        PonFoco(txtCuenta[0]);
        return;
    }
    // The account is known, but not as deep as this box. With indice 2 and nivel 2, level 3 does
    // not exist: box 2 is emptied and the focus goes back to box 1. The max keeps the index valid
    // for the first box.
    if (nivel < indice + 1) {
        t->clear();
        PonFoco(txtCuenta[std::max(0, indice - 1)]);
        return;
    }
    const QString nombre = BuscaNombreCuenta(ctx.contable, cuenta);
    // Written even when empty, so that the name of the previous account does not stay beside the
    // new number.
    lblCuenta->setText(nombre);
    if (nombre.isEmpty()) {
        Mensaje(QStringLiteral("La cuenta especificada no existe"), Icono::Informacion);
        // An account without a name is refused as a whole, and entry starts again from the first
        // level.
        for (sText* n : txtCuenta) n->clear();
        PonFoco(txtCuenta[0]);
    }
}

void frmActivo::CambiaGrupo()
{
    const bool conDescripcion = txtGpo->Label() && !txtGpo->Label()->text().isEmpty();
    if (conDescripcion) {
        txtSGpo->setCatRestriccion(QStringLiteral("LIN_Clave = %1").arg(TextoALargo(txtGpo->text())));
        // The subgroup is chosen within its group, so the number and name kept from the previous
        // group are removed.
        txtSGpo->setText(QString());
        if (txtSGpo->Label()) txtSGpo->Label()->clear();
    } else {
        txtSGpo->setCatRestriccion(QStringLiteral("SLI_Clave < 0"));
    }
}

// For the Nuevo button and the opening. After a successful write VistaNueva is called alone, since
// control_ has already started a new asset and another call would propose a key again.
void frmActivo::Nuevo()
{
    control_->Nuevo();
    VistaNueva();
}

void frmActivo::VistaNueva()
{
    // Muestra changes the picture only for a loaded asset, so the previous one is removed here.
    fraImagen->QuitaImagen(2);
    Muestra();
    TabStrip1->setTabActual(1);
    // The page's visibility is set here as well, and not left to the tab's Click handler.
    fraActivo->show();
    fraImagen->hide();
    lblImpresora->hide();
    cboImpresoras->hide();
    PonFoco(txtClave);
}

// Redraws the fields from control_ and writes nothing back to it. Typing not yet stored there is
// lost, which is why the receipt handlers call Lee first.
void frmActivo::Muestra()
{
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    const ControlActivo& c = *control_;
    const DatosActivo& d = c.datos;
    const bool cargado = c.cargado;
    txtClave->setText(QString::number(d.clave));
    txtClave->setEnabled(true);
    txtInven->setText(d.inventario);
    txtDesc->setText(d.descripcion);
    // An invalid date shows as an empty box, and Lee turns an empty box back into an invalid date.
    if (d.fecha.isValid()) txtFecha->setText(d.fecha);
    else txtFecha->setText(QString());
    txtMarca->setText(d.marca);
    txtModelo->setText(d.modelo);
    txtSerie->setText(d.serie);
    txtTipo->setText(d.tipo);
    // Keys of 0 or below mean "not set": the box is left empty instead of showing 0, and the name
    // beside it is cleared so that it does not stay from the previous asset.
    const auto clave = [](sText* t, int k) {
        t->setText(k > 0 ? QString::number(k) : QString());
        if (k > 0) t->ActualizaDescripcion();
        else if (t->Label()) t->Label()->clear();
    };
    clave(txtGpo, d.grupo);
    // Set before the subgroup's key, so that the new group's restriction is in place when the
    // subgroup's name is refreshed on the next line.
    txtSGpo->setCatRestriccion(d.grupo > 0 ? QStringLiteral("LIN_Clave = %1").arg(d.grupo) : QStringLiteral("SLI_Clave < 0"));
    clave(txtSGpo, d.subgrupo);
    clave(txtClasificacion, d.clasificacion);
    clave(txtProveedor, d.proveedor);
    clave(txtUbicacion, d.ubicacion);
    // A new asset shows an empty amount, not 0.00; ImporteActivo accepts the empty box.
    txtImporte->setText(cargado ? TextoImporteActivo(d.importe) : QString());
    txtResg->setText(d.resguardo != 0 ? QString::number(d.resguardo) : QString());
    txtResg->setEnabled(c.resguardoHabilitado);
    if (enlace_) {
        ReparteNivelesEnCajas(d.cuenta, txtCuenta, kTipoCuenta);
        // The account is put together again from the boxes, so the name shown belongs to what they
        // display.
        const QString cuenta = ObtenCuentaDeNiveles(ctx.contable, txtCuenta, kTipoCuenta).trimmed();
        lblCuenta->setText(cuenta.isEmpty() ? QString() : BuscaNombreCuenta(ctx.contable, cuenta));
    } else if (!txtCuenta.isEmpty()) {
        txtCuenta[0]->setText(d.cuenta);
        lblCuenta->clear();
    }
    // One flag locks account, amount and date together, because the capture day rule covers the
    // three.
    for (sText* t : txtCuenta) t->setEnabled(c.cuentaHabilitada);
    txtImporte->setEnabled(c.cuentaHabilitada);
    txtFecha->setEnabled(c.cuentaHabilitada);
    txtObs->setPlainText(d.observacion);
    txtFactura->setText(d.factura);
    txtOrdenCompra->setText(d.ordenCompra);
    txtColor->setText(d.color);
    sCheck1->setValue(d.conjunto);
    // Pieces appear only for a set with a count other than 0.
    txtPzas->setText(d.conjunto && d.piezas != 0 ? QString::number(d.piezas) : QString());
    txtPzas->setEnabled(d.conjunto);
    txtPlacas->setText(d.placas);
    txtAseguradora->setText(d.aseguradora);
    txtPoliza->setText(d.poliza);
    txtCobertura->setText(d.cobertura);
    txtTelAsignado->setText(d.telAsignado);
    txtClasificacion->setEnabled(c.clasificacionHabilitada);
    if (!c.restriccionClasificacion.isEmpty()) txtClasificacion->setCatRestriccion(c.restriccionClasificacion);
    std::vector<QVariantList> filas;
    for (const ResponsableActivo& r : c.responsables) filas.push_back({r.clave, r.nombre, r.direccion, r.departamento});
    responsables_->Pon(std::move(filas));

    // The two modes exclude each other: a new asset can only be saved with Grabar, while a loaded
    // one can be modified, deleted, printed or left for a new one.
    lblNuevo->setVisible(!cargado);
    btnGrabar->setEnabled(!cargado);
    btnModificar->setEnabled(cargado);
    btnBorrar->setEnabled(cargado);
    btnImprimir->setEnabled(cargado);
    btnNuevo->setEnabled(cargado);
    btnNuevo->setVisible(true);
    if (cargado && gConexion) {
        // An empty extension means the asset has no picture, so the one shown for the previous
        // asset is removed.
        if (c.extensionImagen.isEmpty()) fraImagen->QuitaImagen(2);
        else fraImagen->CargaImagen(*gConexion, d.clave, c.extensionImagen, CarpetaPrograma());
    }
}

DatosActivo frmActivo::Lee() const
{
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    // Starts from control_'s copy so that values without a box, such as the row version, are not
    // lost.
    DatosActivo d = control_->datos;
    d.clave = TextoALargo(txtClave->text());
    d.inventario = txtInven->text();
    d.descripcion = txtDesc->text();
    d.fecha = txtFecha->text().trimmed().isEmpty() ? QDate() : txtFecha->Text().toDate();
    d.grupo = TextoALargo(txtGpo->text());
    d.subgrupo = TextoALargo(txtSGpo->text());
    d.tipo = txtTipo->text();
    d.marca = txtMarca->text();
    d.modelo = txtModelo->text();
    d.serie = txtSerie->text();
    d.resguardo = TextoALargo(txtResg->text());
    d.conjunto = sCheck1->Value();
    d.piezas = TextoALargo(txtPzas->text());
    // Replaced here as well, because a save can come before the box loses the focus and the event
    // filter acts.
    d.observacion = SinApostrofosActivo(txtObs->toPlainText());
    // The saves check the box first (ImporteValido); the other readers store no amount.
    d.importe = ImporteActivo(txtImporte->TextoSinFormato()).value_or(Moneda());
    // With the link on, the level boxes are joined into one account; otherwise the first box holds
    // the whole text.
    d.cuenta = enlace_ ? ObtenCuentaDeNiveles(ctx.contable, txtCuenta, kTipoCuenta).trimmed()
                       : (txtCuenta.isEmpty() ? QString() : txtCuenta[0]->text().trimmed());
    d.proveedor = TextoALargo(txtProveedor->text());
    d.factura = txtFactura->text();
    d.ordenCompra = txtOrdenCompra->text();
    d.color = txtColor->text();
    d.ubicacion = TextoALargo(txtUbicacion->text());
    d.placas = txtPlacas->text();
    d.aseguradora = txtAseguradora->text();
    d.poliza = txtPoliza->text();
    d.cobertura = txtCobertura->text();
    d.telAsignado = txtTelAsignado->text();
    d.clasificacion = TextoALargo(txtClasificacion->text());
    // The picture is not read here; only the file held by the picture panel is passed on.
    d.archivoImagen = fraImagen->Archivo();
    return d;
}

void frmActivo::Activa()
{
    if (gActivoBuscado != 0) {
        const int32_t k = gActivoBuscado;
        // Reset before the load, because loading can show messages, and closing one activates the
        // window and calls Activa again. With the key still set, the same asset would be loaded
        // twice.
        gActivoBuscado = 0;
        gActivoBuscadoDesc.clear();
        control_->CambiaClave(k);
        Muestra();
        lblF3->hide();
    } else {
        gActivoBuscadoDesc.clear();
    }
    // The label's printers, anew at every activation.
    cboImpresoras->clear();
    // The blank first entry means that no printer is chosen, which ImprimeEtiqueta relies on.
    // Rebuilding the list also drops the earlier choice at every activation.
    cboImpresoras->addItem(QString());
    cboImpresoras->addItems(impresion::ImpresorasInstaladas());
    cboImpresoras->setCurrentIndex(0);
}

// `cual` says which box the search serves: 0 the key, 1 the inventory number, 2 the receipt. It
// decides both the columns searched and the control_ method that receives the answer.
void frmActivo::Localiza(int cual)
{
    BusquedaActivos b;
    b.descripcion = QStringLiteral("ACT_Descripcion");
    if (cual == 2) {
        // The receipts of assets whose use is not set, joined on the asset's own receipt number.
        b.encabezado = QStringLiteral("RESGUARDOS");
        b.tabla = QStringLiteral("INV_Activo INNER JOIN INV_Asigna ON ACT_Clave = INV_Clave INNER JOIN GEN_Personal ON "
                                 "INV_Usuario = CAT_Clave");
        b.clave = QStringLiteral("ACT_NResguardo");
        b.largoClave = 8;
        b.filtro = QStringLiteral("ACT_NResguardo > 0 AND UPPER(ACT_Uso) = ''");
        b.orden = QStringLiteral("ACT_NResguardo ASC");
    } else {
        b.encabezado = QStringLiteral("INVENTARIOS");
        b.tabla = QStringLiteral("INV_Activo");
        b.clave = cual == 0 ? QStringLiteral("ACT_Clave") : QStringLiteral("ACT_Inventario");
        b.largoClave = cual == 0 ? 10 : 15;
        b.filtro = QStringLiteral("ACT_Eliminado = 0 ");
        b.orden = cual == 0 ? QStringLiteral("ACT_Clave ASC") : QStringLiteral("ACT_Inventario ASC");
    }
    const QString elegido = LocalizaActivos(this, b);
    // Nothing chosen: the boxes stay as they are, unsaved typing included.
    if (elegido.isEmpty()) return;
    if (cual == 0) {
        control_->CambiaClave(TextoALargo(elegido));
    } else if (cual == 1) {
        control_->CambiaInventario(elegido);
    } else {
        // Stored first for the same reason as in the receipt box's handler: Muestra below redraws
        // the boxes from control_.
        control_->datos = Lee();
        control_->CambiaResguardo(TextoALargo(elegido));
    }
    Muestra();
}

bool frmActivo::ImporteValido()
{
    // Uses the same conversion as Lee, so an amount accepted here is the one that Lee hands to the
    // save.
    if (ImporteActivo(txtImporte->TextoSinFormato())) return true;
    Mensaje(QStringLiteral("El importe no es válido o excede el máximo permitido (99,999,999,999,999.9999)."),
            Icono::Informacion, QStringLiteral("VERIFICAR CAPTURA"));
    return false;
}

// A save can come while the amount box still has the focus (a key, a button that takes no
// focus), before its check on leaving: an amount that does not fit is refused here too rather
// than stored as 0.00.
void frmActivo::Graba()
{
    if (!ImporteValido()) {
        txtImporte->setFocus();
        return;
    }
    // On failure the boxes are not redrawn, so the user can correct what was typed and try again.
    if (control_->Graba(Lee())) VistaNueva();
}

void frmActivo::Modifica()
{
    if (!ImporteValido()) {
        txtImporte->setFocus();
        return;
    }
    // The row version need not come from the boxes, because ControlActivo::Modifica takes it from
    // the loaded asset.
    if (control_->Modifica(Lee())) VistaNueva();
}

void frmActivo::Borra()
{
    // ControlActivo::Borra takes no values and works on its own datos, so the boxes are stored
    // there first.
    control_->datos = Lee();
    if (control_->Borra()) VistaNueva();
}

void frmActivo::VerResguardo(int32_t n)
{
    // The custody receipt window, through the form registry: it shows the receipt when it can.
    QWidget* w = AbreForma(QStringLiteral("frmActivo_Resguardo"));
    // Called by name, so this window needs no header of the receipt form. The target must be
    // invokable and take an int, which is why the argument is converted to exactly that type. When
    // the form could not be opened, nothing is called.
    if (w) QMetaObject::invokeMethod(w, "VerResguardo", Q_ARG(int, int(n)));
}

// Works in two presses: the first shows the list and stops at its blank entry; once a printer is
// chosen, the next one prints.
void frmActivo::ImprimeEtiqueta()
{
    lblImpresora->show();
    cboImpresoras->show();
    cboImpresoras->setFocus();
    const QString destino = cboImpresoras->currentText();
    if (!EtiquetaActivo::ListoParaImprimir(destino)) return;
    // Taken from control_ and not from the boxes, so typing that has not been stored there does
    // not reach the label.
    const DatosActivo d = control_->datos;
    QPrinter impresora;
    impresion::EligeImpresora(impresora, destino);
    // The values are matched by position with DatosEtiquetaActivo. After the key they are all
    // texts, so two of them swapped would still compile and print in the wrong place.
    PintaEtiquetaActivo(impresora, {d.clave, d.descripcion, d.marca, d.modelo, d.serie, d.inventario},
                        FormatoEtiquetaDeSesion());
}

}  // namespace provexa::activos
