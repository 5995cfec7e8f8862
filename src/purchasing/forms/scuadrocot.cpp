/*
 * Shows the quotation comparison of one group within a purchasing number and prints it. Focus
 * drives the flow: leaving the number field runs AceptaConsecutivo, which opens the group field,
 * and leaving that one runs CargaGrupo, which keeps the result in grupo_ for MuestraGrupo to
 * display. Imprime works from that same grupo_, asks for the names and remarks in a dialog,
 * prints, and records the printing only once it has succeeded. Going back to the number field
 * clears the loaded group and starts the cycle again.
 */
#include "purchasing/forms/scuadrocot.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/forms/scuadrocot1.h"
#include "purchasing/impresion_cuadro.h"
#include "ui/forms/anchos_columnas.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::compras {

using controles::sButton;
using controles::sLabel;
using controles::sText;
namespace tcu = textos::cuadro;

namespace {
const QString kFondoAmarillo = QStringLiteral("background-color: yellow");
}  // namespace

SCuadroCot::SCuadroCot(QWidget* padre) : QWidget(padre)
{
    setWindowTitle(tcu::kCaption);
    setProperty("HelpContextID", 1022);
    // Imprime reaches its dialog only through this function, where true means go on. The answer
    // comes from the dialog's SWCancelar; the result of exec() is not used.
    muestraDialogo = [](SCuadroCot1& d) {
        d.exec();
        return !d.SWCancelar;
    };
    Construye();
    // Has to follow Construye, because it writes to the widgets created there.
    LimpiaPantalla();
    txtGRUPO->setEnabled(false);
}

// The help text is shown outside this window, so it is removed here as well as in closeEvent, for
// a window destroyed without being closed.
SCuadroCot::~SCuadroCot() { controles::MuestraAyuda(QString()); }

void SCuadroCot::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    // A value the window fills, in the sunken panel of a value.
    auto valor = [this](const QString& nombre) {
        auto* l = ui::Etiqueta(this, nombre);
        l->setFrameShape(QFrame::Panel);
        return l;
    };
    auto* cabeza = new QGridLayout;
    txtConsecutivo = new sText(this, QStringLiteral("txtConsecutivo"), sText::Numero);
    txtConsecutivo->setHelp(tcu::kAyudaConsecutivo);
    txtConsecutivo->setMaximumWidth(90);
    txtGRUPO = new sText(this, QStringLiteral("txtGRUPO"), sText::Numero);
    txtGRUPO->setMaximumWidth(60);
    cabeza->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Consecutivo de Compras")), 0, 0);
    cabeza->addWidget(txtConsecutivo, 0, 1);
    cabeza->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Grupo")), 0, 2);
    cabeza->addWidget(txtGRUPO, 0, 3);
    auto* tipos = new QButtonGroup(this);
    for (int i : {1, 2}) {
        auto* o = new QRadioButton(i == 1 ? QStringLiteral("Ordinaria") : QStringLiteral("Urgente"), this);
        o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        o->setAutoFillBackground(true);
        // With the mouse ignored here and focus refused below, the user cannot change the type; it
        // follows the request of the loaded group.
        o->setAttribute(Qt::WA_TransparentForMouseEvents);
        o->setFocusPolicy(Qt::NoFocus);
        tipos->addButton(o);
        Option1[size_t(i)] = o;
        // Puts the options in columns 4 and 5, between the group field in column 3 and the date
        // caption in column 6.
        cabeza->addWidget(o, 0, 3 + i);
    }
    cabeza->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha de elaboración")), 0, 6);
    lblFechaELAB = valor(QStringLiteral("lblFechaELAB"));
    cabeza->addWidget(lblFechaELAB, 0, 7);
    cabeza->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Solicitud")), 1, 0);
    lblFolioSol = valor(QStringLiteral("lblFolioSol"));
    cabeza->addWidget(lblFolioSol, 1, 1);
    cabeza->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha")), 1, 2);
    lblFechaSol = valor(QStringLiteral("lblFechaSol"));
    cabeza->addWidget(lblFechaSol, 1, 3);
    cabeza->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Para uso en")), 1, 4);
    lblUsoEn = valor(QStringLiteral("lblUsoEn"));
    cabeza->addWidget(lblUsoEn, 1, 5);
    cabeza->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Dirección")), 2, 0);
    lblDireccion = valor(QStringLiteral("lblDireccion"));
    cabeza->addWidget(lblDireccion, 2, 1, 1, 7);
    cabeza->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Departamento")), 3, 0);
    lblDepartamento = valor(QStringLiteral("lblDepartamento"));
    cabeza->addWidget(lblDepartamento, 3, 1, 1, 7);
    raiz->addLayout(cabeza);

    FG = new QTableWidget(0, 4, this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setHorizontalHeaderLabels({QStringLiteral("Código Producto"), QStringLiteral("D e s c r i p c i ó n"),
                                   QStringLiteral("Cantidad"), QStringLiteral("Unidad")});
    QFont negrita = FG->horizontalHeader()->font();
    negrita.setBold(true);
    FG->horizontalHeader()->setFont(negrita);
    FG->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { color: rgb(0, 0, 128); }"));
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->verticalHeader()->setDefaultSectionSize(20);
    const int anchos[] = {130, 480, 100, 110};
    for (int c = 0; c < 4; ++c) FG->setColumnWidth(c, anchos[c]);
    ui::SigueAnchosColumnas(FG);
    raiz->addWidget(FG, 1);

    auto* datos = new QGridLayout;
    datos->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Elaboró :")), 0, 0);
    lblElaboro = valor(QStringLiteral("lblElaboro"));
    datos->addWidget(lblElaboro, 0, 1);
    datos->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Autorizó :")), 0, 2);
    lblAutorizo = valor(QStringLiteral("lblAutorizo"));
    datos->addWidget(lblAutorizo, 0, 3);
    datos->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Observaciones :")), 1, 0);
    lblObsCuadro = valor(QStringLiteral("lblObsCuadro"));
    datos->addWidget(lblObsCuadro, 1, 1, 1, 3);
    datos->setColumnStretch(1, 1);
    datos->setColumnStretch(3, 1);
    raiz->addLayout(datos);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnIMPRIMIR = new sButton(QStringLiteral("Imprimir Cuadro de Cotizaciones"), this, QStringLiteral("btnIMPRIMIR"));
    btnOTRO = new sButton(QStringLiteral("Otro"), this, QStringLiteral("btnOTRO"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    for (sButton* b : {btnIMPRIMIR, btnOTRO, btnSALIR}) botones->addWidget(b);
    raiz->addLayout(botones);

    connect(btnIMPRIMIR, &QPushButton::clicked, this, &SCuadroCot::Imprime);
    // Moving the focus is enough, because the GotFocus handler below clears the screen and closes
    // the group field.
    connect(btnOTRO, &QPushButton::clicked, this, [this] { PonFoco(txtConsecutivo); });
    connect(btnSALIR, &QPushButton::clicked, this, [this] { close(); });

    // Entering the number field discards the group on screen at once, before a new number is
    // typed, so the data shown cannot belong to another number.
    connect(txtConsecutivo, &sText::GotFocus, this, [this] {
        controles::MuestraAyuda(tcu::kAyudaConsecutivo);
        txtGRUPO->setEnabled(false);
        LimpiaPantalla();
    });
    for (sText* t : {txtConsecutivo, txtGRUPO})
        connect(t, &sText::Validar, this, [](const QVariant& v, bool* cancelar) {
            // Text that is not a number converts to 0 and is refused like an empty field; 1 is the
            // lowest value that passes.
            if (v.toDouble() < 1) {
                QApplication::beep();
                *cancelar = true;
            }
        });
    connect(txtConsecutivo, &sText::LostFocus, this, [this] {
        // Leaving with Esc closes the window instead of checking the number.
        if (txtConsecutivo->UltimaTecla() == 27) {
            close();
            return;
        }
        controles::MuestraAyuda(QString());
        AceptaConsecutivo();
    });
    connect(txtGRUPO, &sText::GotFocus, this, [] { controles::MuestraAyuda(tcu::kAyudaConsecutivo); });
    connect(txtGRUPO, &sText::LostFocus, this, [this] {
        controles::MuestraAyuda(QString());
        // Esc here skips the load and leaves the window open, unlike in the number field, where it
        // closes the window.
        if (txtGRUPO->UltimaTecla() == 27) return;
        CargaGrupo();
    });
    resize(900, 560);
}

void SCuadroCot::LimpiaPantalla()
{
    btnIMPRIMIR->setEnabled(false);
    btnOTRO->setEnabled(false);
    // Goes back to not printed; CargaGrupo raises it again when the group it loads is marked as
    // printed.
    impreso_ = false;
    for (int i : {1, 2}) {
        Option1[size_t(i)]->setAutoExclusive(false);
        Option1[size_t(i)]->setChecked(false);
        Option1[size_t(i)]->setAutoExclusive(true);
        Option1[size_t(i)]->setStyleSheet(ui::EstiloSinFoco());
    }
    // Today's date is the starting value. MuestraGrupo replaces it when the group was printed
    // before.
    lblFechaELAB->setCaption(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    for (sLabel* l : {lblDepartamento, lblDireccion, lblUsoEn}) l->setCaption(QString());
    FG->setRowCount(0);
    grupo_ = {};
}

void SCuadroCot::AceptaConsecutivo()
{
    // The conversion to an integer drops decimals, so 12.7 is looked up as 12.
    const int32_t consec = int32_t(txtConsecutivo->Text().toDouble());
    if (consec <= 0) return;
    // The result has three states: empty when the check could not be made, which ends here without
    // a message, false when the number does not exist, and true when it does.
    const auto existe = ExisteConsecutivoCuadro(gConexion, consec);
    if (!existe) return;
    if (!*existe) {
        Mensaje(tcu::kNoExisteConsecutivo, Icono::Critico, tcu::kTituloError);
        PonFoco(txtConsecutivo);
        return;
    }
    // The order matters: a disabled widget does not accept the focus.
    txtGRUPO->setEnabled(true);
    PonFoco(txtGRUPO);
}

// Runs each time the group field is left without Esc. Each outcome other than Cargado returns
// before grupo_ is touched, so a failed load neither changes the group held nor enables the
// buttons.
void SCuadroCot::CargaGrupo()
{
    const int32_t consec = int32_t(txtConsecutivo->Text().toDouble());
    const int32_t grupo = int32_t(txtGRUPO->Text().toDouble());
    if (consec <= 0 || grupo <= 0) return;
    OpcionesCuadro o;
    // The length of the first account level counts only with the accounting link on, and the empty
    // test protects the [0]. Lengths of 4, 3 and 3 give 4 with the link on and 0 with it off.
    o.anchoPrimerNivel = Parametros().EMP_EnlaceContable && !gLongitudesCuenta.empty() ? gLongitudesCuenta[0] : 0;
    o.segmentos = gSegmentosProducto;
    o.hoy = QDate::currentDate();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CargaCuadro c = CargaGrupoCuadro(gConexion, consec, grupo, o);
    // Restored before the switch, so the messages below do not appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    switch (c.estado) {
    case CargaCuadro::Estado::Falla: return;
    case CargaCuadro::Estado::SinGrupo:
        Mensaje(tcu::kNoExisteGrupo, Icono::Critico, tcu::kTituloError);
        // A group that does not exist is erased from the field, while one without lines, which
        // gets the same message, keeps its number there.
        txtGRUPO->setText(QString());
        PonFoco(txtGRUPO);
        return;
    case CargaCuadro::Estado::SinLineas:
        Mensaje(tcu::kNoExisteGrupo, Icono::Critico, tcu::kTituloError);
        PonFoco(txtGRUPO);
        return;
    case CargaCuadro::Estado::SinSenaladas:
        Mensaje(tcu::kSinSenaladas, Icono::Informacion, tcu::kTituloSenalar);
        PonFoco(txtGRUPO);
        return;
    case CargaCuadro::Estado::Cargado: break;
    }
    grupo_ = std::move(c.grupo);
    MuestraGrupo();
    if (grupo_.impreso) impreso_ = true;
    for (const QString& aviso : grupo_.avisos) Mensaje(aviso, Icono::Informacion, tcu::kTituloMensaje);
    // Enabled last, so that printing is offered only once grupo_ holds a loaded group.
    btnIMPRIMIR->setEnabled(true);
    btnOTRO->setEnabled(true);
}

void SCuadroCot::MuestraGrupo()
{
    const GrupoCuadro& g = grupo_;
    lblElaboro->setCaption(g.elaboro);
    lblObsCuadro->setCaption(g.observaciones);
    // A group printed before shows the date and time kept with it; otherwise the date set by
    // LimpiaPantalla stays.
    if (g.impresoAntes) lblFechaELAB->setCaption(g.horaCuadro.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    if (g.haySolicitud) {
        lblFolioSol->setCaption(QString::number(g.solicitud));
        lblFechaSol->setCaption(g.fechaSolicitud.toString(QStringLiteral("dd/MM/yyyy")));
        // The slots are the ones filled in Construye: 2 for urgent and 1 for ordinary.
        QRadioButton* o = Option1[g.urgente ? 2 : 1];
        o->setChecked(true);
        o->setStyleSheet(kFondoAmarillo);
        lblUsoEn->setCaption(g.usoEn);
        lblDireccion->setCaption(g.direccion);
        lblDepartamento->setCaption(g.departamento);
    }
    FG->setRowCount(int(g.productos.size()));
    for (int i = 0; i < int(g.productos.size()); ++i) {
        const ProductoCuadro& p = g.productos[size_t(i)];
        // The four texts follow the order of the column headers, and index 2, the quantity, is the
        // one aligned to the right below.
        const QString textos[] = {p.codigo, p.descripcion, impresion::FormatoImagen(QVariant(p.cantidad.Texto()), QStringLiteral("##,###.##")),
                                  p.unidad};
        for (int c = 0; c < 4; ++c) {
            auto* celda = new QTableWidgetItem(textos[c]);
            if (c == 2) celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so a reload
            // needs no cleanup.
            FG->setItem(i, c, celda);
        }
    }
    // Places the cursor on the last product: 3 products select row 2. An empty table is left
    // without a current cell.
    if (FG->rowCount() > 0) FG->setCurrentCell(FG->rowCount() - 1, 0);
}

// Goes through dialog, column read, printing and saving in that order, and a step that fails ends
// it there. The wait cursor is set after the dialog is answered, and each exit from then on
// restores it first.
void SCuadroCot::Imprime()
{
    // The dialog receives the three labels themselves, and the printed names and remarks are read
    // back from those labels further down, not from the dialog's fields.
    SCuadroCot1 dialogo(lblElaboro, lblObsCuadro, lblAutorizo, this);
    dialogo.txtELABORO->setText(lblElaboro->Caption());
    dialogo.txtObservaciones->setText(lblObsCuadro->Caption());
    if (!muestraDialogo(dialogo)) {
        PonFoco(btnSALIR);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CuadroImpreso d;
    d.grupo = grupo_;
    const bool leidas = LeeColumnasCuadro(gConexion, grupo_.consecCOM, grupo_.grupo, int(grupo_.productos.size()), d.columnas);
    if (!leidas) {
        QApplication::restoreOverrideCursor();
        return;
    }
    d.elaboro = lblElaboro->Caption();
    d.autorizo = lblAutorizo->Caption();
    d.observaciones = lblObsCuadro->Caption();
    // The printout carries today's date even when the screen shows the date of an earlier
    // printing.
    d.elaboracion = QDate::currentDate();
    const ContextoSesion ctx;
    d.empresa = EmpresaCuadro::DeSesion(NombreEmpresa(ctx.empresa, ctx.claveEmpresa));
    const bool impresa = ImprimeCuadroCotizaciones(gImpresora, d);
    QApplication::restoreOverrideCursor();
    // A printout that failed must not be recorded, so the save below is skipped.
    if (!impresa) return;
    std::vector<int32_t> numeros;
    for (const ColumnaCuadro& k : d.columnas) numeros.push_back(k.numero);
    // ReportaGuardadoCortado is asked only after a failed save, and the general error is shown
    // only if it returns false, so a failure it has dealt with does not bring a second message.
    if (!GuardaImpresionCuadro(*gConexion, grupo_.consecCOM, grupo_.grupo, numeros, d.elaboro, d.observaciones, impreso_,
                               QDateTime::currentDateTime()) &&
        !ReportaGuardadoCortado(gConexion))
        Mensaje(tcu::kErrorGuardado, Icono::Critico, tcu::kTituloError);
}

void SCuadroCot::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

void RegistraSCuadroCot()
{
    // Each opening creates its own window, so grupo_ and impreso_ are not shared between two that
    // are open together.
    RegistraForma(QStringLiteral("SCuadroCot"), [](const QString&, const ContextoApertura&) -> QWidget* { return new SCuadroCot; });
}

}  // namespace provexa::compras
