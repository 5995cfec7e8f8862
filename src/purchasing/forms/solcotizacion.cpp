/*
 * Captures what a supplier answered to a quotation request: prices, brands and delivery days by
 * line, general data and payment terms. The purchasing number, group and number are checked in
 * turn, each opening the next, and the last one loads the stored quotation into cotizacion_, from
 * which the screen is filled. Lines are edited through the grid model, while terminos_ mirrors the
 * payment frame. Saving reads the screen back into these values, validates them and stores them.
 * The flags cargando_ and escribiendoTerminos_ keep values written by the code from being handled
 * as typing, and cambiado_ decides whether leaving asks to save.
 */
#include "purchasing/forms/solcotizacion.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/programa/carpeta.h"
#include "purchasing/impresion_cotizacion_capturada.h"
#include "purchasing/forms/modelo_captura_cotizacion.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/anchos_columnas.h"

namespace provexa::compras {

using controles::sButton;
using controles::sCheck;
using controles::sFrame;
using controles::sLabel;
using controles::sText;
namespace txc = textos::captura;
namespace ccap = columna_captura;

namespace {

// Keys without a meaning for the grid give no value, and the callers pass those on to the normal
// handling. Qt reports Shift+Tab as its own key, Key_Backtab, so it needs its own case.
std::optional<TeclaCaptura> TeclaDe(int tecla)
{
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return TeclaCaptura::Enter;
    // Tab and Shift+Tab move between the cells as the arrows do, instead of leaving the grid.
    case Qt::Key_Tab:
    case Qt::Key_Right: return TeclaCaptura::Derecha;
    case Qt::Key_Backtab:
    case Qt::Key_Left: return TeclaCaptura::Izquierda;
    case Qt::Key_Escape: return TeclaCaptura::Esc;
    default: return std::nullopt;
    }
}

// Formats from the amount's own text, not from a double, so the digits are those the money type
// holds.
QString Importe(Moneda m) { return impresion::FormatoImagen(QVariant(m.Texto()), QStringLiteral("###,###.#0")); }

// Reads a field as a whole number by way of a double: a blank or unreadable field gives 0 and a
// fraction is cut off, so 12.7 gives 12. Callers therefore treat 0 as nothing entered.
int32_t Entero(const sText* t) { return int32_t(t->Text().toDouble()); }

}  // namespace

QString textos::captura::AyudaColumnaCaptura(int columna)
{
    // Columns without a hint give an empty text, which clears the help line when createEditor
    // passes it on.
    switch (columna) {
    case ccap::kCantidad: return QStringLiteral("Cantidad a cotizar");
    case ccap::kUnidad: return QStringLiteral("Unidad de medida del producto, ejemplo: PIEZA, METROS, SACOS, ETC.");
    case ccap::kMarca: return QStringLiteral("Nombre de la MARCA del producto");
    case ccap::kTiempoEntrega: return QStringLiteral("DIAS en que se surtirá el producto");
    case ccap::kPrecio: return QStringLiteral("PRECIO UNITARIO del producto");
    default: return {};
    }
}

// --- Cell editor ---

QWidget* EditorCapturaCotizacion::createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const
{
    controles::MuestraAyuda(txc::AyudaColumnaCaptura(i.column()));
    QWidget* w = QStyledItemDelegate::createEditor(padre, o, i);
    // The event filter receives the editor alone, with no model index, so the column travels with
    // the widget as a property.
    if (w) w->setProperty("columna", i.column());
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // One entry for each column position, where 0 means no limit; column 2, for instance,
        // takes 12 characters. The table is indexed by the column number directly, so it has to
        // grow and be reordered along with the columns.
        static const int largos[] = {0, 0, 12, kAnchoUnidadCaptura, kAnchoMarcaCaptura, kAnchoTiempoEntrega, kAnchoPrecio, 0};
        if (largos[i.column()] > 0) e->setMaxLength(largos[i.column()]);
    }
    return w;
}

// Filters the keys of an open cell editor. Enter, Tab and the right arrow close the cell and are
// reported through Tecla; the left arrow, Shift+Tab and Esc go to the base class, so the left
// arrow still moves within the text.
bool EditorCapturaCotizacion::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        auto* editor = qobject_cast<QWidget*>(o);
        const int c = editor ? editor->property("columna").toInt() : -1;
        const auto tecla = TeclaDe(k->key());
        // Days and prices take digits, the point and backspace; the keys that move (Tab among
        // them, whose text is a character too) still move.
        if ((c == ccap::kTiempoEntrega || c == ccap::kPrecio) && !tecla && !k->text().isEmpty() &&
            k->key() != Qt::Key_Backspace) {
            const QChar ch = k->text().at(0);
            // Returning true swallows the character: in a price "7" and "." get through and "a"
            // never reaches the editor.
            if (!ch.isDigit() && ch != QLatin1Char('.')) return true;
        }
        if (editor && (tecla == TeclaCaptura::Enter || tecla == TeclaCaptura::Derecha)) {
            // The order matters: the value goes into the model and the editor closes before Tecla
            // is sent, because the slot connected to it reads the model's lines to decide where
            // the cursor goes. NoHint keeps the view from choosing a next cell itself.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit Tecla(*tecla);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

// --- Window ---

SolCotizacion::SolCotizacion(QWidget* padre) : QWidget(padre)
{
    setWindowTitle(txc::kCaption);
    // Read before NuevaCaptura, which passes the number of decimals to the model when it loads an
    // empty set of lines.
    decimales_ = Parametros().PAR_DecimalesRedondeo;
    const ContextoSesion ctx;
    exentoMarca_ = ExentoDeMarca(NombreEmpresa(ctx.empresa, ctx.claveEmpresa));
    Construye();
    LimpiaFormaPago();
    NuevaCaptura();
}

SolCotizacion::~SolCotizacion() { controles::MuestraAyuda(QString()); }

// The blocks are added from top to bottom, so the order of the calls is the order on screen.
// ConstruyeTerminos creates fraFormaPago and so has to run before the frame is added, and the key
// fields must exist before the last two calls connect them.
void SolCotizacion::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    ConstruyeLlave(raiz);
    ConstruyeProveedor(raiz);
    ConstruyeDatos(raiz);
    ConstruyeRejilla(raiz);
    ConstruyePie(raiz);
    ConstruyeTerminos();
    raiz->addWidget(fraFormaPago);
    ConstruyeBarra(raiz);
    ConectaConsecutivo();
    ConectaGrupoYNumero();
}

// The quotation's key (purchasing number, group, number), its request and its type.
void SolCotizacion::ConstruyeLlave(QVBoxLayout* raiz)
{
    auto* llave = new QHBoxLayout;
    auto numero = [&](const QString& nombre, const QString& titulo) {
        llave->addWidget(ui::Etiqueta(this, QString(), titulo));
        auto* t = ui::CampoDeAncho(this, nombre, sText::Numero, 80);
        llave->addWidget(t);
        return t;
    };
    txtConsecutivo = numero(QStringLiteral("txtConsecutivo"), QStringLiteral("Consecutivo de Compras"));
    txtGRUPO = numero(QStringLiteral("txtGRUPO"), QStringLiteral("Grupo"));
    txtNumero = numero(QStringLiteral("txtNumero"), QStringLiteral("Número"));
    llave->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Solicitud")));
    lblSolicitud = ui::Etiqueta(this, QStringLiteral("lblSolicitud"));
    lblSolicitud->setMinimumWidth(60);
    llave->addWidget(lblSolicitud);
    auto* tipos = new QButtonGroup(this);
    for (int i : {1, 2}) {
        Option1[size_t(i)] = ui::Opcion(i == 1 ? QStringLiteral("Ordinaria") : QStringLiteral("Urgente"),
                                        QStringLiteral("Option1(%1)").arg(i), this);
        Option1[size_t(i)]->setAutoFillBackground(true);
        // The type comes from the request and cannot be chosen here. Ignoring the mouse and the
        // focus blocks the user while the buttons stay enabled and keep their normal look.
        Option1[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents);
        Option1[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        tipos->addButton(Option1[size_t(i)]);
        llave->addWidget(Option1[size_t(i)]);
    }
    llave->addStretch();
    raiz->addLayout(llave);
}

// The supplier and the date it was made.
void SolCotizacion::ConstruyeProveedor(QVBoxLayout* raiz)
{
    auto* proveedor = new QHBoxLayout;
    proveedor->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Proveedor")));
    lblClaveProveedor = ui::Etiqueta(this, QStringLiteral("lblClaveProveedor"));
    lblClaveProveedor->setMinimumWidth(50);
    proveedor->addWidget(lblClaveProveedor);
    lblNombreProveedor = ui::Etiqueta(this, QStringLiteral("lblNombreProveedor"));
    lblNombreProveedor->setMinimumWidth(300);
    proveedor->addWidget(lblNombreProveedor, 1);
    proveedor->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Elaborada")));
    lblFechaELAB = ui::Etiqueta(this, QStringLiteral("lblFechaELAB"));
    proveedor->addWidget(lblFechaELAB);
    raiz->addLayout(proveedor);
}

// What the supplier quoted: who, currency, terms, remarks, date and time; each change counts.
void SolCotizacion::ConstruyeDatos(QVBoxLayout* raiz)
{
    auto* datos = new QGridLayout;
    const char* titulos[] = {"Cotizó", "Tipo de moneda", "Forma de pago", "Observaciones", "Cotización: Fecha", "Hora"};
    const int tipos_[] = {sText::Texto, sText::Catalogo, sText::Texto, sText::Texto, sText::Fecha, sText::Hora};
    for (int i = 0; i < 6; ++i) {
        auto* t = ui::Campo(this, QStringLiteral("txtDatos(%1)").arg(i), tipos_[i]);
        txtDatos[size_t(i)] = t;
        // The first four fields take a row each, and the date and hour share row 4: i = 4 goes to
        // column 0 and i = 5 to column 2, each with its field one column to the right of its
        // title.
        const int fila = i < 4 ? i : 4, columna = i == 5 ? 2 : 0;
        datos->addWidget(ui::Etiqueta(this, QString(), QString::fromUtf8(titulos[i])), fila, columna);
        datos->addWidget(t, fila, columna + 1);
        connect(t, &sText::Validar, this, [this, i](const QVariant&, bool* cancelar) {
            // Values written while a quotation is loaded or cleared are not typed by the user, so
            // they are neither validated here nor counted as a change below.
            if (cargando_) return;
            if (const auto m = ValidaDatoCotizacion(i, txtDatos[size_t(i)]->TextoSinFormato())) {
                Mensaje(*m, Icono::Critico, txc::kTituloError);
                *cancelar = true;
            }
        });
        connect(t, &sText::Modificado, this, [this] {
            if (cargando_) return;
            cambiado_ = true;
            HabilitaBarra(true);
        });
    }
    txtDatos[0]->setMaxLength(60);
    txtDatos[2]->setMaxLength(250);
    txtDatos[3]->setMaxLength(250);
    txtDatos[1]->setCatalogo(QStringLiteral("GEN_TipoMONEDA"));
    txtDatos[1]->setAdoCampo(QStringLiteral("TIM_Clave"));
    txtDatos[1]->setCatRestriccionFija(QStringLiteral("TIM_CLAVE <> 0"));
    txtDatos[1]->setHelp(txc::kAyudaMoneda);
    txtDatos[1]->setMaximumWidth(60);
    lblNombreTipoMoneda = ui::Etiqueta(this, QStringLiteral("lblNombreTipoMoneda"));
    txtDatos[1]->setLabel(lblNombreTipoMoneda);
    datos->addWidget(lblNombreTipoMoneda, 1, 2);
    txtDatos[5]->setHelp(txc::kAyudaHora);
    chkGenCuadro = new sCheck(QStringLiteral("Considerar para generar cuadro de cotizaciones."), this, QStringLiteral("chkGenCuadro"));
    datos->addWidget(chkGenCuadro, 5, 0, 1, 3);
    // Qt sends clicked for the user's own press and not for setChecked, so ticking the box from
    // code does not mark the quotation as changed.
    connect(chkGenCuadro, &QCheckBox::clicked, this, [this] {
        if (cargando_) return;
        cambiado_ = true;
        HabilitaBarra(true);
    });
    raiz->addLayout(datos);
}

// The lines, typed cell by cell.
void SolCotizacion::ConstruyeRejilla(QVBoxLayout* raiz)
{
    modelo_ = new ModeloCapturaCotizacion(this);
    FG = new QTableView(this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setModel(modelo_);
    // A view does not take ownership of its delegate, so the grid is made its parent and deletes
    // it.
    editor_ = new EditorCapturaCotizacion(FG);
    FG->setItemDelegate(editor_);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    FG->verticalHeader()->setDefaultSectionSize(20);
    const int anchos[] = {110, 330, 80, 70, 90, 50, 90, 100};
    for (int c = 0; c < ccap::kVisibles; ++c) FG->setColumnWidth(c, anchos[c]);
    ui::SigueAnchosColumnas(FG);
    FG->installEventFilter(this);
    raiz->addWidget(FG, 1);
    // Keys from an open cell editor arrive here, with the flag true; keys pressed on the grid
    // itself go through eventFilter, which passes false. Both ask TeclaRejillaCaptura for the
    // effect and let AplicaTeclaRejilla carry it out.
    connect(editor_, &EditorCapturaCotizacion::Tecla, this, [this](TeclaCaptura t) {
        const QModelIndex i = FG->currentIndex();
        AplicaTeclaRejilla(TeclaRejillaCaptura(modelo_->Lineas(), i.row(), i.column(), t, true, exentoMarca_));
    });
    // The totals follow each edit, while the change mark, the toolbar and the comparison box react
    // once the edited line has an amount above zero.
    connect(modelo_, &ModeloCapturaCotizacion::Editada, this, [this](int fila) {
        MuestraTotales();
        if (modelo_->Lineas()[size_t(fila)].importe > Moneda()) {
            cambiado_ = true;
            HabilitaBarra(true);
            chkGenCuadro->setEnabled(true);
        }
    });
    // Some columns are not for typing; a click on one moves the cursor to the column that
    // ColumnaDeClic gives on the same row.
    connect(FG, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (ccap::Saltada(i.column())) PonCursor(i.row(), ColumnaDeClic(i.column()));
    });
    connect(FG->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [](const QModelIndex& actual, const QModelIndex& anterior) {
                // The hint belongs to a column, so moving up or down within one keeps it and
                // moving sideways clears it.
                if (actual.column() != anterior.column()) controles::MuestraAyuda(QString());
            });
}

// The payment terms' button, the printout and the totals.
void SolCotizacion::ConstruyePie(QVBoxLayout* raiz)
{
    auto* pie = new QHBoxLayout;
    btnFormaPago = new sButton(QStringLiteral("Ver/Editar"), this, QStringLiteral("btnFormaPago"));
    pie->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Forma de Pago")));
    pie->addWidget(btnFormaPago);
    btnIMPRIMIR = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("btnIMPRIMIR"));
    pie->addWidget(btnIMPRIMIR);
    connect(btnIMPRIMIR, &QPushButton::clicked, this, &SolCotizacion::Imprime);
    pie->addStretch();
    auto total = [&](const QString& titulo, const QString& nombre) {
        pie->addWidget(ui::Etiqueta(this, QString(), titulo));
        auto* l = ui::Etiqueta(this, nombre);
        l->setMinimumWidth(100);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        pie->addWidget(l);
        return l;
    };
    lblSubTOTAL = total(QStringLiteral("SubTotal"), QStringLiteral("lblSubTOTAL"));
    lblImpuesto = total(QStringLiteral("Impuesto"), QStringLiteral("lblImpuesto"));
    lblTOTAL = total(QStringLiteral("TOTAL"), QStringLiteral("lblTOTAL"));
    raiz->addLayout(pie);
    connect(btnFormaPago, &QPushButton::clicked, this, [this] {
        fraFormaPago->setVisible(true);
        PonFoco(txtFormaPago[0]);
    });
}

// The toolbar: save, other, close and the moves between quotations.
void SolCotizacion::ConstruyeBarra(QVBoxLayout* raiz)
{
    BtnBarra1 = new ui::BtnBarra(this);
    BtnBarra1->setObjectName(QStringLiteral("BtnBarra1"));
    raiz->addWidget(BtnBarra1);
    // A failed save leaves the quotation on screen for correction; the screen is cleared for the
    // next one only after it was stored.
    connect(BtnBarra1, &ui::BtnBarra::btnGUARDARClick, this, [this] {
        if (!ValidaYGuarda()) return;
        NuevaCaptura();
        PonFoco(txtConsecutivo);
    });
    // PreguntaGuardar gives false when the user wanted to save and it failed, and then the
    // quotation must stay.
    connect(BtnBarra1, &ui::BtnBarra::btnOTROClick, this, [this] {
        if (!PreguntaGuardar()) return;
        NuevaCaptura();
        PonFoco(txtConsecutivo);
    });
    connect(BtnBarra1, &ui::BtnBarra::btnCERRARClick, this, [this] {
        barraPresionada_ = true;
        close();
    });
    // The mouse press comes before the click and before the focus changes that follow from it.
    // Raising the flag this early lets the purchasing number field skip its check and its question
    // about saving while a toolbar button is being pressed.
    auto presiona = [this](int, int, float, float) { barraPresionada_ = true; };
    for (auto senal : {&ui::BtnBarra::btnINICIOMouseDown, &ui::BtnBarra::btnANTERIORMouseDown,
                       &ui::BtnBarra::btnSIGUIENTEMouseDown, &ui::BtnBarra::btnFINMouseDown})
        connect(BtnBarra1, senal, this, presiona);
    connect(BtnBarra1, &ui::BtnBarra::btncerrarMouseDown, this, presiona);
    connect(BtnBarra1, &ui::BtnBarra::btnCambioClick, this, [this] {
        if (modelo_->rowCount() > 0) PonCursor(modelo_->rowCount() - 1, ccap::kMarca);
    });
    connect(BtnBarra1, &ui::BtnBarra::btnINICIOClick, this, [this] { Navega(Desplazamiento::Inicio); });
    connect(BtnBarra1, &ui::BtnBarra::btnANTERIORClick, this, [this] { Navega(Desplazamiento::Anterior); });
    connect(BtnBarra1, &ui::BtnBarra::btnSIGUIENTEClick, this, [this] { Navega(Desplazamiento::Siguiente); });
    connect(BtnBarra1, &ui::BtnBarra::btnFINClick, this, [this] { Navega(Desplazamiento::Fin); });
}

// The purchasing number: entering it leaves the quotation shown, Esc closes the window.
void SolCotizacion::ConectaConsecutivo()
{
    // Returning to this field means leaving the quotation shown, so pending changes are offered
    // for saving first. NuevaCaptura turns cargada_ off, so callers that clear the screen and then
    // focus this field do not trigger the question again.
    connect(txtConsecutivo, &sText::GotFocus, this, [this] {
        controles::MuestraAyuda(txc::kAyudaConsecutivo);
        if (barraPresionada_) return;
        if (cargada_ && !PreguntaGuardar()) return;
        if (cargada_) NuevaCaptura();
    });
    connect(txtConsecutivo, &sText::LostFocus, this, [this] { barraPresionada_ = false; });
    connect(txtConsecutivo, &sText::KeyDown, this, [this](int* tecla, int) {
        barraPresionada_ = false;  // a key typed here: no toolbar button is being pressed
        // Esc on an accepted purchasing number closes the window as the Close button does.
        if (*tecla != controles::kTeclaEsc) return;
        *tecla = 0;
        if (txtConsecutivo->AceptaCambio() && Entero(txtConsecutivo) >= 1) close();
    });
    // First step of the key: an accepted number records its request and opens the group field.
    // Every other outcome falls through to the cancel at the end, which keeps the focus here.
    connect(txtConsecutivo, &sText::Validar, this, [this](const QVariant& v, bool* cancelar) {
        if (barraPresionada_) return;
        const RevisionLlave r = RevisaConsecutivo(*gConexion, int32_t(v.toDouble()));
        switch (r.estado) {
        case RevisionLlave::Estado::Aceptada:
            cotizacion_.solicitud = r.solicitud;
            txtGRUPO->setEnabled(true);
            return;
        case RevisionLlave::Estado::Rechazada: Mensaje(r.mensaje, Icono::Critico, txc::kTituloError); break;
        case RevisionLlave::Estado::Falla: ManejaErrorBD(gConexion); break;
        default: break;
        }
        *cancelar = true;
    });
}

// The group and the number, which load the quotation.
void SolCotizacion::ConectaGrupoYNumero()
{
    // Second step: the group is checked together with the purchasing number already accepted, and
    // the number field opens only when it passes.
    connect(txtGRUPO, &sText::Validar, this, [this](const QVariant& v, bool* cancelar) {
        const RevisionLlave r = RevisaGrupo(*gConexion, Entero(txtConsecutivo), int32_t(v.toDouble()));
        if (r.estado == RevisionLlave::Estado::Aceptada) {
            txtNumero->setEnabled(true);
            return;
        }
        if (r.estado == RevisionLlave::Estado::Falla) ManejaErrorBD(gConexion);
        else Mensaje(r.mensaje, Icono::Critico, txc::kTituloError);
        *cancelar = true;
    });
    // Last step of the key: the three values are checked as one. This handler only accepts or
    // refuses the number; the loading is started by the Modificado handler below.
    connect(txtNumero, &sText::Validar, this, [this](const QVariant& v, bool* cancelar) {
        const LlaveCotizacion k{Entero(txtConsecutivo), Entero(txtGRUPO), int32_t(v.toDouble())};
        const RevisionLlave r = RevisaNumero(*gConexion, k);
        if (r.estado == RevisionLlave::Estado::Aceptada) return;
        *cancelar = true;
        if (r.estado == RevisionLlave::Estado::Falla) {
            ManejaErrorBD(gConexion);
            return;
        }
        Mensaje(r.mensaje, Icono::Critico, txc::kTituloError);
        // For a cancelled quotation the key is emptied and entry starts again at the purchasing
        // number. The cancel has to be withdrawn first, or the validation would hold the focus in
        // the field just cleared.
        if (r.estado == RevisionLlave::Estado::Cancelada) {
            *cancelar = false;
            txtConsecutivo->setText(QString());
            txtGRUPO->setText(QString());
            txtNumero->setText(QString());
            PonFoco(txtConsecutivo);
        }
    });
    connect(txtNumero, &sText::Modificado, this, [this] {
        // A blank or zero number loads nothing, so emptying the field does not start a search.
        if (Entero(txtNumero) >= 1) Carga({Entero(txtConsecutivo), Entero(txtGRUPO), Entero(txtNumero)});
    });
    // Enter, once the key field took its value, goes on as Tab does; where the value already
    // moved the focus (the number loads the quotation into the grid) it stays where it went.
    for (sText* t : {txtConsecutivo, txtGRUPO, txtNumero})
        connect(t, &sText::KeyDown, this, [this, t](int* tecla, int) {
            if (*tecla != controles::kTeclaEnter) return;
            *tecla = 0;
            if (QApplication::focusWidget() == t) focusNextChild();
        });
}

// Builds the payment frame. Index 0 is the main form of payment and index 1 the one for the
// remaining balance, which sits in an inner frame so that it can be disabled as a block.
void SolCotizacion::ConstruyeTerminos()
{
    fraFormaPago = new sFrame(QStringLiteral("Forma de Pago"), this, QStringLiteral("fraFormaPago"));
    auto* g = new QGridLayout(fraFormaPago);
    for (int i : {0, 1}) {
        txtFormaPago[size_t(i)] = ui::CampoDeAncho(this, QStringLiteral("txtFormaPago(%1)").arg(i), sText::Catalogo, 90);
        txtFormaPago[size_t(i)]->setCatalogo(QStringLiteral("COM_FormaPago"));
        txtFormaPago[size_t(i)]->setAdoCampo(QStringLiteral("PAG_FormaPago"));
        lblFormaPago[size_t(i)] = ui::Etiqueta(this, QStringLiteral("lblFormaPago%1").arg(i));
        lblFormaPago[size_t(i)]->setMinimumWidth(120);
        txtFormaPago[size_t(i)]->setLabel(lblFormaPago[size_t(i)]);
        txtDias[size_t(i)] = ui::CampoDeAncho(this, QStringLiteral("txtDias(%1)").arg(i), sText::Numero, 90);
        txtPeriodos[size_t(i)] = ui::CampoDeAncho(this, QStringLiteral("txtPeriodos(%1)").arg(i), sText::Numero, 90);
        connect(txtFormaPago[size_t(i)], &sText::Modificado, this, [this, i] { EligeFormaPago(i); });
        for (sText* t : {txtDias[size_t(i)], txtPeriodos[size_t(i)]})
            connect(t, &sText::Modificado, this, [this, i] {
                // After the days or periods of the main form, the focus goes to the balance's form
                // if there is one to fill, otherwise to the detail text; after those of the
                // balance it goes straight to the detail.
                PonFoco(i == 0 && txtFormaPago[1]->isEnabled() ? static_cast<QWidget*>(txtFormaPago[1]) : txtDetalleFormaPago);
            });
    }
    // Fixed for the first form only; the filter of the second depends on what the first holds and
    // is set in MuestraTerminos.
    txtFormaPago[0]->setCatRestriccionFija(QStringLiteral("PAG_FormaPago <> 0"));
    txtPorc = ui::CampoDeAncho(this, QStringLiteral("txtPorc"), sText::Numero, 90);
    txtImporte = ui::CampoDeAncho(this, QStringLiteral("txtImporte"), sText::Texto, 90);
    // Percentage and amount each work out the other. Their handlers stop at escribiendoTerminos_,
    // which is raised while one writes the other's field.
    connect(txtPorc, &sText::Modificado, this, &SolCotizacion::CambiaPorcentaje);
    connect(txtImporte, &sText::Modificado, this, &SolCotizacion::CambiaImporte);
    g->addWidget(txtFormaPago[0], 0, 0);
    g->addWidget(lblFormaPago[0], 0, 1);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Porcentaje")), 0, 2);
    g->addWidget(txtPorc, 0, 3);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Importe")), 0, 4);
    g->addWidget(txtImporte, 0, 5);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Días de Crédito")), 1, 0);
    g->addWidget(txtDias[0], 1, 1);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Periodos")), 1, 2);
    g->addWidget(txtPeriodos[0], 1, 3);
    fraSaldoRestante = new sFrame(QStringLiteral("Saldo Restante"), this, QStringLiteral("fraSaldoRestante"));
    auto* s = new QGridLayout(fraSaldoRestante);
    s->addWidget(txtFormaPago[1], 0, 0);
    s->addWidget(lblFormaPago[1], 0, 1);
    s->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Días de Crédito")), 0, 2);
    s->addWidget(txtDias[1], 0, 3);
    s->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Periodos")), 0, 4);
    s->addWidget(txtPeriodos[1], 0, 5);
    g->addWidget(fraSaldoRestante, 2, 0, 1, 6);
    txtDetalleFormaPago = ui::Campo(this, QStringLiteral("txtDetalleFormaPago"), sText::Texto, {}, 250);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Detalle")), 3, 0);
    g->addWidget(txtDetalleFormaPago, 3, 1, 1, 5);
    txtMonedaFormaPago = ui::CampoDeAncho(this, QStringLiteral("txtMonedaFormaPago"), sText::Catalogo, 90);
    txtMonedaFormaPago->setCatalogo(QStringLiteral("GEN_TipoMONEDA"));
    txtMonedaFormaPago->setAdoCampo(QStringLiteral("TIM_Clave"));
    lblMonedaFormaPago = ui::Etiqueta(this, QStringLiteral("lblMonedaFormaPago"));
    txtMonedaFormaPago->setLabel(lblMonedaFormaPago);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Moneda")), 4, 0);
    g->addWidget(txtMonedaFormaPago, 4, 1);
    g->addWidget(lblMonedaFormaPago, 4, 2, 1, 2);
    btnFormaPagoOK = new sButton(QStringLiteral("OK"), this, QStringLiteral("btnFormaPagoOK"));
    g->addWidget(btnFormaPagoOK, 4, 5);
    connect(btnFormaPagoOK, &QPushButton::clicked, this, &SolCotizacion::AceptaTerminos);
    // Hidden until the Ver/Editar button asks for it or a save finds the terms missing.
    fraFormaPago->setVisible(false);
}

// Alta, Baja and Buscar stay off whatever the argument is, and the rest go on or off together.
// With false the Close button goes off too, so Leida turns it on again by itself.
void SolCotizacion::HabilitaBarra(bool v)
{
    BtnBarra1->setViCANCELAR(false);
    BtnBarra1->setUpALTA(false);
    BtnBarra1->setUpBAJA(false);
    BtnBarra1->setUpBUSCAR(false);
    for (auto b : {ui::BotonBarra::Cambio, ui::BotonBarra::Inicio, ui::BotonBarra::Anterior, ui::BotonBarra::Siguiente, ui::BotonBarra::Fin,
                   ui::BotonBarra::Otro, ui::BotonBarra::Cerrar, ui::BotonBarra::Guardar})
        BtnBarra1->EscribeUp(b, v);
}

// Empties the whole screen and goes back to waiting for a purchasing number, without asking about
// changes; callers that must not lose them run PreguntaGuardar or a save first. cargando_ stays on
// throughout, so that emptying the data fields is not taken as typing.
void SolCotizacion::NuevaCaptura()
{
    cargando_ = true;
    cambiado_ = false;
    cargada_ = false;
    terminosDefinidos_ = false;
    cotizacion_ = {};
    txtConsecutivo->setText(QString());
    for (sText* t : {txtGRUPO, txtNumero}) {
        t->setText(QString());
        t->setEnabled(false);
    }
    FG->setEnabled(false);
    btnIMPRIMIR->setEnabled(false);
    lblClaveProveedor->setCaption(QString());
    lblNombreProveedor->setCaption(QString());
    for (int i : {1, 2}) {
        Option1[size_t(i)]->setAutoExclusive(false);
        Option1[size_t(i)]->setChecked(false);
        Option1[size_t(i)]->setAutoExclusive(true);
        Option1[size_t(i)]->setStyleSheet(ui::EstiloSinFoco());
    }
    for (sText* t : txtDatos) {
        t->setText(QString());
        t->setEnabled(false);
    }
    for (sLabel* l : {lblNombreTipoMoneda, lblFechaELAB, lblSubTOTAL, lblImpuesto, lblTOTAL, lblSolicitud}) l->setCaption(QString());
    // The buttons are all set first and then some are taken off, so the order counts. What remains
    // on includes Inicio and Fin, which can reach a quotation with none loaded.
    HabilitaBarra(true);
    for (auto b : {ui::BotonBarra::Baja, ui::BotonBarra::Cambio, ui::BotonBarra::Otro, ui::BotonBarra::Siguiente, ui::BotonBarra::Anterior})
        BtnBarra1->EscribeUp(b, false);
    chkGenCuadro->setChecked(false);
    chkGenCuadro->setEnabled(false);
    LimpiaFormaPago();
    fraFormaPago->setVisible(false);
    modelo_->Carga({}, decimales_);
    cargando_ = false;
}

void SolCotizacion::Carga(const LlaveCotizacion& llave)
{
    // The stored quotation is read straight into its value; the screen is made from it.
    bool ok = false;
    // ok tells a failed read from a quotation that does not exist: the first is reported and
    // changes nothing, the second gives an empty optional and goes on to Leida.
    std::optional<CotizacionCapturada> leida = LeeCotizacion(*gConexion, llave, ok);
    if (!ok) {
        ManejaErrorBD(gConexion);
        return;
    }
    if (leida) cotizacion_ = std::move(*leida);
    Leida(leida.has_value());
}

// Settles the screen after a read, in one of three ways: nothing found leaves just the Close
// button, an already ordered quotation is announced and cleared away, and one still open is shown
// with the cursor on the first line's brand.
void SolCotizacion::Leida(bool hay)
{
    if (!hay) {
        terminosDefinidos_ = false;
        chkGenCuadro->setEnabled(false);
        HabilitaBarra(false);
        BtnBarra1->setUpCERRAR(true);
        FG->setEnabled(false);
        return;
    }
    terminosDefinidos_ = false;
    // An order folio above 0 means that an order already exists for the quotation, so it is not
    // opened for editing. The message has to come before NuevaCaptura, which empties cotizacion_
    // and the folio with it.
    if (cotizacion_.folioOrden > 0) {
        Mensaje(txc::kOrdenada + QString::number(cotizacion_.folioOrden), Icono::Informacion, txc::kTituloMensaje);
        NuevaCaptura();
        PonFoco(txtConsecutivo);
        return;
    }
    MuestraCotizacion();
    HabilitaBarra(true);
    FG->setEnabled(true);
    btnIMPRIMIR->setEnabled(true);
    PonCursor(0, ccap::kMarca);
}

// Copies cotizacion_ to the screen with cargando_ on, reads the payment terms and ends by marking
// the quotation as loaded and unchanged. Resetting cambiado_ last means that nothing done while
// filling counts as an edit.
void SolCotizacion::MuestraCotizacion()
{
    cargando_ = true;
    const CotizacionCapturada& c = cotizacion_;
    txtConsecutivo->setText(c.llave.consecCOM);
    txtGRUPO->setText(c.llave.grupo);
    txtNumero->setText(c.llave.numero);
    txtGRUPO->setEnabled(true);
    txtNumero->setEnabled(true);
    lblFechaELAB->setCaption(c.elaboracion.isValid() ? c.elaboracion.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString());
    lblClaveProveedor->setCaption(QString::number(c.proveedor));
    lblNombreProveedor->setCaption(c.nombreProveedor);
    lblSolicitud->setCaption(QString::number(c.solicitud));
    for (sText* t : txtDatos) t->setEnabled(true);
    txtDatos[0]->setText(c.datos.cotizo);
    // A currency of 0 stands for none and is shown blank, not as a zero that the user would have
    // to delete.
    txtDatos[1]->setText(c.datos.moneda != 0 ? QVariant(c.datos.moneda) : QVariant(QString()));
    lblNombreTipoMoneda->setCaption(c.nombreMoneda);
    txtDatos[2]->setText(c.datos.formaPago);
    txtDatos[3]->setText(c.datos.observaciones);
    txtDatos[4]->setText(c.datos.fecha.isValid() ? QVariant(c.datos.fecha) : QVariant(QString()));
    txtDatos[5]->setText(c.datos.hora.isValid() ? c.datos.hora.toString(QStringLiteral("HH:mm")) : QString());
    // The values just written come from the database, so the fields are told that they hold
    // nothing typed.
    for (sText* t : txtDatos) t->setEstaModificado(false);
    chkGenCuadro->setEnabled(true);
    chkGenCuadro->setChecked(c.datos.enCuadro);
    const int tipo = c.urgente ? 2 : 1;
    Option1[size_t(tipo)]->setChecked(true);
    Option1[size_t(tipo)]->setStyleSheet(QStringLiteral("background-color: yellow"));
    // Set before the lines are loaded, so the model already has the exemption when it receives
    // them.
    modelo_->exentoMarca = exentoMarca_;
    modelo_->Carga(c.lineas, decimales_);
    MuestraTotales();
    bool hay = false;
    btnFormaPago->setEnabled(true);
    if (!CargaFormaPago(*gConexion, c.llave, terminos_, hay)) ManejaErrorBD(gConexion);
    // The terms count as defined only when some were found stored; otherwise the user has to
    // accept them in the frame before saving.
    terminosDefinidos_ = hay;
    MuestraTerminos();
    // A quotation whose total is zero starts with the box ticked, even if it was stored unticked.
    // This needs the lines already loaded, since the total comes from the model, and a total that
    // does not fit is left out because it is no amount.
    if (modelo_->Totales().cabe && modelo_->Totales().total == Moneda()) chkGenCuadro->setChecked(true);
    cargada_ = true;
    cambiado_ = false;
    cargando_ = false;
}

void SolCotizacion::MuestraTotales()
{
    const TotalesCotizacion& t = modelo_->Totales();
    // Figures past the money type are no amount: blank, told once until they fit again.
    lblSubTOTAL->setCaption(t.cabe ? Importe(t.subtotal) : QString());
    lblImpuesto->setCaption(t.cabe ? Importe(t.impuesto) : QString());
    lblTOTAL->setCaption(t.cabe ? Importe(t.total) : QString());
    if (!t.cabe && !totalesExcedidosAvisados_) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, txc::kTituloMensaje);
    totalesExcedidosAvisados_ = !t.cabe;
}

void SolCotizacion::PonCursor(int fila, int columna)
{
    // A row outside the lines is ignored, and then the focus does not move either; a quotation
    // without lines is therefore harmless to the callers that ask for row 0.
    if (fila < 0 || fila >= modelo_->rowCount()) return;
    FG->setCurrentIndex(modelo_->index(fila, columna));
    PonFoco(FG);
}

// Carries out what a key means in the grid, whether it came from a cell editor or from the grid
// itself. The message comes first, then the cursor; the jump to the heading is last because
// PonCursor gives the focus to the grid and would take it back.
void SolCotizacion::AplicaTeclaRejilla(const EfectoTecla& e)
{
    if (e.mensaje) {
        modelo_->omiteSiguienteMensaje = true;
        Mensaje(*e.mensaje, Icono::Critico, txc::kTituloError);
    }
    if (e.mueve) PonCursor(e.fila, e.columna);
    if (e.aEncabezado) PonFoco(txtDatos[0]);
}

bool SolCotizacion::eventFilter(QObject* o, QEvent* e)
{
    // The help line of a cell goes when the grid is left, not when its own editor opens.
    if (o == FG && e->type() == QEvent::FocusOut && !FG->isAncestorOf(QApplication::focusWidget()))
        controles::MuestraAyuda(QString());
    if (o == FG && e->type() == QEvent::KeyPress) {
        const auto tecla = TeclaDe(static_cast<QKeyEvent*>(e)->key());
        const QModelIndex i = FG->currentIndex();
        if (tecla && i.isValid()) {
            const EfectoTecla efecto = TeclaRejillaCaptura(modelo_->Lineas(), i.row(), i.column(), *tecla, false, exentoMarca_);
            // Only a key that moves or is to be discarded is consumed; the rest go on to the
            // table's own handling.
            if (efecto.descarta || efecto.mueve) {
                AplicaTeclaRejilla(efecto);
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

// Collects the screen into cotizacion_ and terminos_, checks it and stores it, returning true only
// when it was saved. The lines are recalculated before they are copied, so that what is validated
// and stored agrees with the totals shown. On a failed check the cursor goes to the place that the
// check names.
bool SolCotizacion::ValidaYGuarda()
{
    LeeTerminos();
    modelo_->Recalcula();
    MuestraTotales();
    cotizacion_.lineas = modelo_->Lineas();
    DatosCotizacion& d = cotizacion_.datos;
    d.cotizo = txtDatos[0]->TextoSinFormato();
    d.moneda = Entero(txtDatos[1]);
    d.formaPago = txtDatos[2]->TextoSinFormato();
    d.observaciones = txtDatos[3]->TextoSinFormato();
    const QDate fecha = txtDatos[4]->Text().toDate();
    // A year before 1900 counts as no date, which also covers a blank field: its date is invalid
    // and Qt gives year 0 for it.
    d.fecha = fecha.year() >= 1900 ? fecha : QDate();
    // A blank or unreadable hour becomes an invalid QTime, which stands for no hour; 9:05 is read
    // as five past nine.
    d.hora = QTime::fromString(txtDatos[5]->TextoSinFormato().trimmed(), QStringLiteral("H:mm"));
    d.enCuadro = chkGenCuadro->isChecked();
    if (const auto f = ValidaCotizacion(cotizacion_.lineas, d, terminosDefinidos_, exentoMarca_)) {
        // One box names everything still missing, so one press of Grabar tells it all.
        Mensaje(f->faltas.join(QLatin1Char('\n')), Icono::Critico, txc::kTituloError);
        if (f->faltanTerminos) fraFormaPago->setVisible(true);
        if (f->foco == FallaCotizacion::Foco::Celda) PonCursor(f->fila, f->columna);
        else if (f->foco == FallaCotizacion::Foco::Dato) PonFoco(txtDatos[size_t(f->columna)]);
        else {
            // Neither a cell nor a data field is to blame here, so it is the payment terms: the
            // frame has to be visible before its first field can take the focus.
            fraFormaPago->setVisible(true);
            PonFoco(txtFormaPago[0]);
        }
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const GuardadoCotizacion r = GuardaCotizacion(*gConexion, cotizacion_, terminos_, modelo_->Totales().total);
    // Taken off before the outcome is handled, because several of the outcomes open a message box.
    QApplication::restoreOverrideCursor();
    switch (r.estado) {
    case GuardadoCotizacion::Estado::Guardada:
        // Cleared only on success. After any other outcome the change mark keeps its value, so
        // leaving the quotation can still offer to save it.
        cambiado_ = false;
        HabilitaBarra(true);
        return true;
    case GuardadoCotizacion::Estado::Modificada: AvisaDocumentoModificado(); break;
    case GuardadoCotizacion::Estado::Ordenada:
        Mensaje(txc::kOrdenada + QString::number(r.folioOrden), Icono::Informacion, txc::kTituloMensaje);
        break;
    case GuardadoCotizacion::Estado::Rechazada:
    case GuardadoCotizacion::Estado::Excedida: break;  // told by the save
    case GuardadoCotizacion::Estado::Falla: ManejaErrorBD(gConexion); break;
    }
    return false;
}

// True means that the caller may leave the quotation: nothing changed, there are no lines, the
// user declined, or the save worked. Only a save that was wanted and failed gives false, and
// callers then have to stay where they are.
bool SolCotizacion::PreguntaGuardar()
{
    if (!cambiado_ || modelo_->rowCount() == 0) return true;
    if (Pregunta(txc::kGuardarCambios, txc::kTituloGuardar) != Respuesta::Si) return true;
    return ValidaYGuarda();
}

void SolCotizacion::Navega(Desplazamiento d)
{
    // The mouse press raised this flag; it is lowered at once so that the key fields check their
    // values again, even if the move is given up below.
    barraPresionada_ = false;
    if (!PreguntaGuardar()) return;
    bool ok = false;
    // The neighbour is looked up from the purchasing number of the quotation in memory, not from
    // the text in the field. When there is none the screen stays as it is.
    const auto llave = CotizacionVecina(*gConexion, d, cotizacion_.llave.consecCOM, ok);
    if (!ok) {
        ManejaErrorBD(gConexion);
        return;
    }
    if (llave) Carga(*llave);
}

void SolCotizacion::closeEvent(QCloseEvent* e)
{
    // Refusing the event keeps the window open when the wanted save failed. The flag raised by the
    // Close button is lowered then, or the purchasing number would go unchecked afterwards.
    if (!PreguntaGuardar()) {
        barraPresionada_ = false;
        e->ignore();
        return;
    }
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

// --- Payment terms ---

void SolCotizacion::LimpiaFormaPago()
{
    terminos_ = {};
    MuestraTerminos();
}

// Writes terminos_ to the payment frame, including which fields are enabled. escribiendoTerminos_
// is on meanwhile, so the change handlers of the forms, the percentage and the amount ignore these
// writes. The user's entries have to be read with LeeTerminos beforehand, or this overwrites them.
void SolCotizacion::MuestraTerminos()
{
    escribiendoTerminos_ = true;
    const TerminosPago& t = terminos_;
    auto numero = [](sText* campo, int32_t v, bool habilitado) {
        campo->setText(v != 0 ? QVariant(v) : QVariant(QString()));
        campo->setEnabled(habilitado);
    };
    for (int i : {0, 1}) {
        const auto& e = t.esquemas[size_t(i)];
        txtFormaPago[size_t(i)]->setText(e.forma != 0 ? QVariant(e.forma) : QVariant(QString()));
        // With no form chosen the name label is emptied explicitly, so that the name of an earlier
        // choice does not stay.
        if (e.forma == 0) lblFormaPago[size_t(i)]->setCaption(QString());
        numero(txtDias[size_t(i)], e.dias, e.diasHabilitado);
        numero(txtPeriodos[size_t(i)], e.periodos, e.diasHabilitado);
    }
    txtFormaPago[1]->setEnabled(t.saldoHabilitado);
    fraSaldoRestante->setEnabled(t.saldoHabilitado);
    // The balance cannot be paid with the same form as the first part: with form 3 chosen first,
    // the catalogue is limited by "PAG_FormaPago <> 3".
    txtFormaPago[1]->setCatRestriccionFija(t.saldoHabilitado
                                               ? QStringLiteral("PAG_FormaPago <> %1").arg(t.esquemas[0].forma)
                                               : QString());
    txtPorc->setText(t.porcentajeHabilitado && t.porcentaje != Moneda() ? QVariant(t.porcentaje.ADoble()) : QVariant(QString()));
    // The amount is optional, so an unset one shows blank and a real zero does not.
    txtImporte->setText(t.importe ? impresion::FormatoImagen(QVariant(t.importe->Texto()), QStringLiteral("#,##0.00")) : QString());
    txtPorc->setEnabled(t.porcentajeHabilitado);
    txtImporte->setEnabled(t.porcentajeHabilitado);
    txtDetalleFormaPago->setText(t.detalle);
    txtDetalleFormaPago->setEnabled(t.esquemas[0].forma > 0);
    txtMonedaFormaPago->setText(t.moneda != 0 ? QVariant(t.moneda) : QVariant(QString()));
    txtMonedaFormaPago->setEnabled(t.esquemas[0].forma > 0 && !t.sinDefinicionDePago);
    if (t.moneda == 0) lblMonedaFormaPago->setCaption(QString());
    escribiendoTerminos_ = false;
}

// The reverse of MuestraTerminos. Only the values are read; the enabled flags held in terminos_
// are not touched, because they follow from the chosen forms and not from anything typed.
void SolCotizacion::LeeTerminos()
{
    TerminosPago& t = terminos_;
    for (int i : {0, 1}) {
        auto& e = t.esquemas[size_t(i)];
        e.forma = Entero(txtFormaPago[size_t(i)]);
        e.dias = Entero(txtDias[size_t(i)]);
        e.periodos = Entero(txtPeriodos[size_t(i)]);
    }
    t.porcentaje = Moneda::DeDoble(txtPorc->Text().toDouble());
    const QString importe = txtImporte->TextoSinFormato().trimmed();
    // Blank text gives no amount at all, which is kept apart from a typed 0.
    t.importe = importe.isEmpty() ? std::nullopt : std::optional<Moneda>(TextoAMoneda(importe));
    t.detalle = txtDetalleFormaPago->TextoSinFormato().trimmed();
    t.moneda = Entero(txtMonedaFormaPago);
}

// Runs when one of the two forms of payment changes. The screen is read first, so that
// percentages, days or details already typed survive the rewrite by MuestraTerminos; then the
// form's flags are fetched and the terms adjust what may be filled in.
void SolCotizacion::EligeFormaPago(int linea)
{
    if (escribiendoTerminos_) return;
    LeeTerminos();
    const int32_t forma = Entero(txtFormaPago[size_t(linea)]);
    bool ok = true;
    // A form of 0 skips the query and leaves ok true, so clearing the field is no error; the terms
    // are then updated without flags.
    const auto banderas = forma > 0 ? solicitudes::LeeFormaPago(*gConexion, forma, ok) : std::nullopt;
    if (!ok) ManejaErrorBD(gConexion);
    terminos_.EligeForma(linea, forma, banderas);
    MuestraTerminos();
    if (!banderas) return;
    BtnBarra1->setUpGUARDAR(true);
    // The focus goes to the first thing the chosen form still needs. The percentage belongs to the
    // main form, so choosing the balance's form leads there only when that form's own flags ask
    // for one; otherwise the days follow if they are open.
    if (terminos_.porcentajeHabilitado && (linea == 0 || banderas->porcentaje)) PonFoco(txtPorc);
    else if (terminos_.esquemas[size_t(linea)].diasHabilitado) PonFoco(txtDias[size_t(linea)]);
}

void SolCotizacion::CambiaPorcentaje()
{
    if (escribiendoTerminos_) return;
    // The total the label shows, exactly (its text read back through a number would lose cents);
    // blank totals are no amount to work an advance on.
    const TotalesCotizacion& totales = modelo_->Totales();
    if (!totales.cabe) return;
    const std::optional<Moneda> importe = AnticipoDePorcentaje(totales.total, Moneda::DeDoble(txtPorc->Text().toDouble()));
    if (!importe) {
        Mensaje(textos::terminos::kAnticipoExcede, Icono::Critico, txc::kTituloError);
        return;
    }
    // When the amount already agrees, neither the field nor the focus is touched. The blank test
    // matters for an amount of 0, because an empty field could read as equal and the zero would
    // never be written.
    if (TextoAMoneda(txtImporte->TextoSinFormato()) == *importe && !txtImporte->TextoSinFormato().isEmpty()) return;
    // With the flag up CambiaImporte ignores this write; otherwise it would work the percentage
    // out again from the amount and could replace what the user typed.
    escribiendoTerminos_ = true;
    txtImporte->setText(impresion::FormatoImagen(QVariant(importe->Texto()), QStringLiteral("#,##0.00")));
    escribiendoTerminos_ = false;
    PonFoco(txtFormaPago[1]->isEnabled() ? static_cast<QWidget*>(txtFormaPago[1]) : txtDetalleFormaPago);
}

// The counterpart of CambiaPorcentaje: a typed amount gives the percentage. A blank amount, or
// totals that do not fit, leave the percentage as it is.
void SolCotizacion::CambiaImporte()
{
    if (escribiendoTerminos_) return;
    const QString texto = txtImporte->TextoSinFormato().trimmed();
    if (texto.isEmpty()) return;
    const TotalesCotizacion& totales = modelo_->Totales();
    if (!totales.cabe) return;
    const auto porcentaje = PorcentajeDeAnticipo(totales.total, TextoAMoneda(texto));
    if (!porcentaje) return;  // a total of 0 derives no percentage
    // An equal percentage ends the exchange here, with no rewrite and no move of the focus.
    if (Moneda::DeDoble(txtPorc->Text().toDouble()) == *porcentaje) return;
    escribiendoTerminos_ = true;
    txtPorc->setText(porcentaje->ADoble());
    escribiendoTerminos_ = false;
    PonFoco(txtFormaPago[1]->isEnabled() ? static_cast<QWidget*>(txtFormaPago[1]) : txtDetalleFormaPago);
}

// Closes the frame once the terms pass their own check. It sets terminosDefinidos_, which
// ValidaCotizacion needs, and marks the quotation as changed; nothing is stored until the
// quotation itself is saved.
void SolCotizacion::AceptaTerminos()
{
    LeeTerminos();
    if (const auto m = terminos_.RevisaAceptar()) {
        Mensaje(*m, Icono::Informacion, textos::terminos::kTitulo);
        return;
    }
    // The focus moves before the frame is hidden, because hiding the widget that holds it would
    // make Qt choose the next one.
    PonFoco(txtDatos[3]);
    fraFormaPago->setVisible(false);
    terminosDefinidos_ = true;
    cambiado_ = true;
    BtnBarra1->setUpGUARDAR(true);
}

// Prints what is on screen, unsaved edits included: lines and totals come from the model and the
// texts from the fields, while the key, the supplier and the preparation date come from the
// quotation loaded.
void SolCotizacion::Imprime()
{
    if (!cargada_) return;
    LeeTerminos();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto proveedor = LeeProveedorCotizacion(gConexion, cotizacion_.proveedor);
    // The check of the purchasing number is reused here for recibio, which the printout shows; of
    // its outcomes only a database failure stops the printing.
    const RevisionLlave solicitud = RevisaConsecutivo(*gConexion, cotizacion_.llave.consecCOM);
    if (!proveedor || solicitud.estado == RevisionLlave::Estado::Falla) {
        // This early exit has to restore the cursor itself, and does so before an error can be
        // shown.
        QApplication::restoreOverrideCursor();
        if (solicitud.estado == RevisionLlave::Estado::Falla) ManejaErrorBD(gConexion);
        return;
    }
    CotizacionAImprimir c;
    c.llave = cotizacion_.llave;
    c.elaboracion = cotizacion_.elaboracion;
    c.urgente = Option1[2]->isChecked();
    c.proveedor = *proveedor;
    c.lineas = modelo_->Lineas();
    c.totales = modelo_->Totales();
    c.cotizo = txtDatos[0]->TextoSinFormato();
    c.moneda = lblNombreTipoMoneda->Caption();
    c.terminosDefinidos = terminosDefinidos_;
    c.terminos = terminos_;
    c.formas = {lblFormaPago[0]->Caption(), lblFormaPago[1]->Caption()};
    c.observaciones = txtDatos[3]->TextoSinFormato();
    const QDate fecha = txtDatos[4]->Text().toDate();
    // Same rule as when saving: a year before 1900 prints as no date.
    c.fecha = fecha.year() >= 1900 ? fecha : QDate();
    c.hora = txtDatos[5]->TextoSinFormato().trimmed();
    c.recibio = solicitud.recibio;
    const ContextoSesion ctx;
    c.empresa = EmpresaCotizacion::DeSesion(NombreEmpresa(ctx.empresa, ctx.claveEmpresa), CarpetaPrograma());
    compras::ImprimeCotizacion(gImpresora, c);
    QApplication::restoreOverrideCursor();
}

void RegistraSolCotizacion()
{
    // Opened from the registry the window starts empty: neither the context nor the text argument
    // is read, and the user enters the key or moves with the toolbar.
    RegistraForma(QStringLiteral("SolCotizacion"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new SolCotizacion; });
}

}  // namespace provexa::compras
