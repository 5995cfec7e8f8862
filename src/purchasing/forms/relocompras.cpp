/*
 * Lists the purchase orders that match a filter of dates, hours, supplier, warehouse and direct
 * charge, and lets the user search, print and reprint from that list. Procesar() runs the query
 * into filas_ and MuestraFilas() copies it to the grid; the later actions work on filas_, not on
 * the grid's text. Grid row n must therefore stay filas_[n]: sorting or filtering one without the
 * other would reprint the wrong order. The search dialog hands a kind and a number back through
 * PideBusqueda, and Localizar() remembers them for the next search.
 */
#include "purchasing/forms/relocompras.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/basedatos.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "requests/forms/filtro_area_sms.h"
#include "ui/forms/activacion_ventana.h"

namespace provexa::compras {

namespace {

// These captions do more than fill the screen: Imprimir() passes whatever the two labels hold to
// the printed list's options.
const QString kTodosProveedoresRel = QStringLiteral("TODOS LOS PROVEEDORES");
const QString kTodosAlmacenesRel = QStringLiteral("TODOS LOS ALMACENES");
// The order of these headings must match the order of the items built in MuestraFilas().
const QStringList kEncabezadosRel = {QStringLiteral("O. de Compra"), QStringLiteral("Importe"),
                                     QStringLiteral("Fecha Lib."),   QStringLiteral("Hora Lib."),
                                     QStringLiteral("Num. Prov."),   QStringLiteral("Nombre Proveedor")};

void NegritaFila(QStandardItemModel* m, int fila, bool negrita)
{
    // Row -1 arrives here when there is no earlier or no current row, as on the first selection
    // after a load.
    if (fila < 0 || fila >= m->rowCount()) return;
    for (int c = 0; c < m->columnCount(); ++c)
        if (auto* it = m->item(fila, c)) {
            // The font is copied, changed and set back, so the item's other font attributes are
            // kept.
            QFont f = it->font();
            f.setBold(negrita);
            it->setFont(f);
        }
}

}  // namespace

RelOCompras::RelOCompras(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("RelOCompras"));
    setWindowTitle(kTituloRelacionLiberadas);
    // The window frees itself when closed, so a pointer kept elsewhere is no longer valid after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(kTituloRelacionLiberadas);
    raiz->addWidget(NewSkin1);

    auto* g = new QGridLayout;
    const QDate hoy = QDate::currentDate();
    txtFechaINI = new controles::sText(this, QStringLiteral("txtFechaINI"), controles::sText::Fecha);
    txtFechaINI->setHelp(QStringLiteral("Fecha inicial, Nada y Enter = desde la primer fecha."));
    // The period starts as the current month up to today: opened on 17 March, it runs from 1 to 17
    // March.
    txtFechaINI->setText(QDate(hoy.year(), hoy.month(), 1));
    txtFechaFIN = new controles::sText(this, QStringLiteral("txtFechaFIN"), controles::sText::Fecha);
    txtFechaFIN->setHelp(QStringLiteral("Fecha final, Nada y Enter = hasta la última fecha."));
    txtFechaFIN->setText(hoy);
    txtHoraINI = new controles::sText(this, QStringLiteral("txtHoraINI"), controles::sText::Hora);
    txtHoraINI->setHelp(QStringLiteral("Hora inicial, Nada y Enter = desde la primer hora."));
    txtHoraINI->setText(QStringLiteral("7"));
    txtHoraFIN = new controles::sText(this, QStringLiteral("txtHoraFIN"), controles::sText::Hora);
    txtHoraFIN->setHelp(QStringLiteral("Hora final, Nada y Enter = hasta la última hora."));
    txtHoraFIN->setText(QStringLiteral("23:59"));
    solicitudes::RangoFechasSMS(txtFechaINI, txtFechaFIN);
    solicitudes::RangoHorasSMS(txtHoraINI, txtHoraFIN);
    g->addWidget(new QLabel(QStringLiteral("Fecha del"), this), 0, 0);
    g->addWidget(txtFechaINI, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("al"), this), 0, 2);
    g->addWidget(txtFechaFIN, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Hora de"), this), 1, 0);
    g->addWidget(txtHoraINI, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("a"), this), 1, 2);
    g->addWidget(txtHoraFIN, 1, 3);

    txtProv = new controles::sText(this, QStringLiteral("txtProv"), controles::sText::Catalogo);
    txtProv->setCatalogo(QStringLiteral("GEN_Proveedor"));
    txtProv->setAdoCampo(QStringLiteral("PRO_Clave"));
    txtProv->setMaximumWidth(90);
    lblNomProv = new controles::sLabel(this, QStringLiteral("lblNomProv"));
    lblNomProv->setCaption(kTodosProveedoresRel);
    txtProv->setLabel(lblNomProv);
    txtAlmacen = solicitudes::ClaveCatalogoSMS(this, QStringLiteral("txtAlmacen"), QStringLiteral("INV_Almacen"),
                                               QStringLiteral("ALM_Clave"), QString());
    lblAlmacen = new controles::sLabel(this, QStringLiteral("lblAlmacen"));
    lblAlmacen->setCaption(kTodosAlmacenesRel);
    txtAlmacen->setLabel(lblAlmacen);
    connect(txtProv, &controles::sText::LostFocus, this, [this] {
        // An empty or non-numeric text converts to 0, the same value that Filtro() puts in the
        // filter, so the caption and the filter agree on when no supplier is chosen.
        if (txtProv->TextoSinFormato().trimmed().toInt() == 0) lblNomProv->setCaption(kTodosProveedoresRel);
    });
    connect(txtAlmacen, &controles::sText::LostFocus, this, [this] {
        if (txtAlmacen->TextoSinFormato().trimmed().toInt() == 0) lblAlmacen->setCaption(kTodosAlmacenesRel);
    });
    g->addWidget(new QLabel(QStringLiteral("Proveedor"), this), 2, 0);
    g->addWidget(txtProv, 2, 1);
    g->addWidget(lblNomProv, 2, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Almacén"), this), 3, 0);
    g->addWidget(txtAlmacen, 3, 1);
    g->addWidget(lblAlmacen, 3, 2, 1, 3);
    chkCargo = new controles::sCheck(QStringLiteral("  &Mostrar OC con cargo directo"), this, QStringLiteral("chkCargo"));
    g->addWidget(chkCargo, 4, 1, 1, 3);
    raiz->addLayout(g);

    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(new QLabel(QStringLiteral("Órdenes de Compra"), this));
    lblSolicitudes = new controles::sLabel(this, QStringLiteral("lblSolicitudes"));
    lblSolicitudes->setCaption(QStringLiteral("0"));
    cuenta->addWidget(lblSolicitudes);
    cuenta->addStretch();
    raiz->addLayout(cuenta);

    modelo = new QStandardItemModel(0, 6, this);
    modelo->setHorizontalHeaderLabels(kEncabezadosRel);
    FG = new QTableView(this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setModel(modelo);
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->horizontalHeader()->setStretchLastSection(true);
    FG->setMinimumHeight(240);
    raiz->addWidget(FG, 1);
    // Must come after setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the old one. For the same reason a new query replaces the rows of
    // modelo and not the model itself.
    connect(FG->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) { ResaltaFila(anterior.row(), actual.row()); });
    // The slot ignores the clicked index and takes the grid's current row, which the first press
    // of the double click has already moved.
    connect(FG, &QTableView::doubleClicked, this, [this] { ReimprimeOrden(); });

    auto* botones = new QHBoxLayout;
    btnPROCESAR = new controles::sButton(QStringLiteral("Procesar"), this, QStringLiteral("btnPROCESAR"));
    BtnLOCALIZAR = new controles::sButton(QStringLiteral("Localizar REGISTRO"), this, QStringLiteral("BtnLOCALIZAR"));
    btnIMPRIMIR = new controles::sButton(QStringLiteral("Imprimir"), this, QStringLiteral("btnIMPRIMIR"));
    btnSALIR = new controles::sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    for (auto* b : {btnPROCESAR, BtnLOCALIZAR, btnIMPRIMIR, btnSALIR}) botones->addWidget(b);
    // Searching and printing need rows, so both buttons stay off until Procesar() finds some, and
    // go off again when a later query leaves none.
    BtnLOCALIZAR->setEnabled(false);
    btnIMPRIMIR->setEnabled(false);
    raiz->addLayout(botones);
    connect(btnPROCESAR, &QPushButton::clicked, this, [this] { Procesar(); });
    connect(BtnLOCALIZAR, &QPushButton::clicked, this, [this] { Localizar(); });
    connect(btnIMPRIMIR, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);

    // The default is taken once, here: a handler installed afterwards reaches windows opened
    // later, not this one.
    ReimprimeOC = ReimpresionOCPorOmision();
    // The question sits behind a callable, so Localizar() depends on the pair it returns and not
    // on the dialog. The dialog lives on the stack, and its two results are read after exec()
    // returns and before it is destroyed.
    PideBusqueda = [this]() -> std::pair<int, long> {
        RelOComprasLocalizar d(this);
        d.exec();
        return {d.tipo, d.valor};
    };
    // A message box of the form is not the user leaving it: only coming back from another
    // window shows the headings in bold again.
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas,
                                                          [this](bool activa) {
                                                              if (!activa) return;
                                                              QFont f = FG->horizontalHeader()->font();
                                                              f.setBold(true);
                                                              FG->horizontalHeader()->setFont(f);
                                                          });
    resize(860, 560);
}

// Defined in this file because destroying the object held by activacion_ needs its complete type,
// which is included here.
RelOCompras::~RelOCompras() = default;

// Gathers the fields as they stand at the moment of the call. The hours go out as raw text, since
// the query is what judges them and answers HoraNoValida; supplier and warehouse become numbers,
// with 0 for a blank field.
FiltroRelacionOC RelOCompras::Filtro() const
{
    FiltroRelacionOC f;
    f.inicial = solicitudes::FechaFiltroSMS(txtFechaINI);
    f.final_ = solicitudes::FechaFiltroSMS(txtFechaFIN);
    f.horaInicial = txtHoraINI->TextoSinFormato();
    f.horaFinal = txtHoraFIN->TextoSinFormato();
    f.proveedor = txtProv->TextoSinFormato().trimmed().toInt();
    f.almacen = txtAlmacen->TextoSinFormato().trimmed().toInt();
    f.cargoDirecto = chkCargo->isChecked();
    return f;
}

// Runs the query and tells whether there are rows to show. An hour that is not valid returns early
// and leaves the grid and buttons untouched, while a database failure is reported and then the
// grid is still redrawn from filas_, so that both stay in step.
bool RelOCompras::Procesar()
{
    const FinRelacionOC fin = ConsultaRelacionOC(*gConexion, Filtro(), filas_);
    if (fin == FinRelacionOC::HoraNoValida) {
        Mensaje(kHoraNoValidaRelacion, Icono::Exclamacion, QStringLiteral("AVISO"));
        return false;
    }
    if (fin == FinRelacionOC::Falla) ManejaErrorBD(gConexion);
    MuestraFilas();
    const bool hay = !filas_.empty();
    BtnLOCALIZAR->setEnabled(hay);
    btnIMPRIMIR->setEnabled(hay);
    // The notice of no orders is for a query that finished; after a failure an empty list proves
    // nothing, and the error has already been told.
    if (!hay && fin == FinRelacionOC::Hecha) {
        Mensaje(kSinOrdenesLiberadas, Icono::Informacion, QStringLiteral("AVISO"));
        txtProv->setFocus();
    }
    return hay;
}

void RelOCompras::MuestraFilas()
{
    // Clearing the grid can move the current row and fire currentRowChanged; the flag makes
    // ResaltaFila() ignore those signals while rows are being replaced.
    cargando_ = true;
    modelo->removeRows(0, modelo->rowCount());
    for (const FilaRelacionOC& r : filas_) {
        QList<QStandardItem*> fila{new QStandardItem(RellenaCeros(qlonglong(r.folio), 6)),
                                   new QStandardItem(r.importe ? impresion::FormatoImagen(QVariant(r.importe->Texto()),
                                                                                          QStringLiteral("#,###,##0.00"))
                                                               : QString()),
                                   new QStandardItem(FechaRelacionOC(r.fecha)), new QStandardItem(HoraRelacionOC(r.hora)),
                                   new QStandardItem(QString::number(r.proveedor)), new QStandardItem(r.nombre)};
        fila[1]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        modelo->appendRow(fila);
    }
    lblSolicitudes->setCaption(QString::number(filas_.size()));
    cargando_ = false;
    // An order whose lines sum past the money type shows no amount, and is told once.
    if (std::any_of(filas_.begin(), filas_.end(), [](const FilaRelacionOC& r) { return !r.importe; }))
        Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, QStringLiteral("AVISO"));
    if (!filas_.empty()) {
        FG->scrollToTop();
        // The flag is already down at this point, so making the first row current passes through
        // ResaltaFila() and turns it bold.
        FG->setCurrentIndex(modelo->index(0, 0));
        FG->setFocus();
    }
}

void RelOCompras::ResaltaFila(int anterior, int actual)
{
    if (cargando_) return;
    // The old row is cleared before the new one is set, so bold follows the current row: moving
    // from row 2 to row 5 leaves row 5 alone in bold.
    NegritaFila(modelo, anterior, false);
    NegritaFila(modelo, actual, true);
}

bool RelOCompras::BuscaEnRelacion(int tipo, long valor)
{
    // The namespace qualifier is needed: inside the class the plain name finds this method, which
    // hides the free function that searches the rows. A negative result means no match.
    const int fila = compras::BuscaEnRelacion(filas_, tipo, valor);
    if (fila < 0) {
        Mensaje(kFolioNoEncontradoRelacion, Icono::Exclamacion, QStringLiteral("NO ENCONTRADO"));
        return false;
    }
    const QModelIndex i = modelo->index(fila, 0);
    // Making the row current fires the signal that moves the bold text, so no call to
    // ResaltaFila() is needed here.
    FG->setCurrentIndex(i);
    FG->selectRow(fila);
    FG->scrollTo(i, QAbstractItemView::PositionAtTop);
    FG->setFocus();
    return true;
}

void RelOCompras::Localizar()
{
    const auto [tipo, valor] = PideBusqueda();
    // Aceptar sets the criterion (an empty value clears it); Cancelar (kind -1) keeps the
    // earlier one, whose search runs again.
    if (tipo >= 0) {
        buscarTipo_ = tipo;
        buscarValor_ = valor;
    }
    // Kinds 1 and 2 with a positive number start a search. If order 1234 was sought before,
    // Cancelar finds kind 2 and 1234 still stored and seeks it again; accepting an empty number
    // stores 0 and nothing is sought.
    if (buscarValor_ > 0 && (buscarTipo_ == 1 || buscarTipo_ == 2)) BuscaEnRelacion(buscarTipo_, buscarValor_);
}

void RelOCompras::Imprimir()
{
    // What gets printed is the result of the last query, which is not run again here.
    if (filas_.empty()) return;
    const FiltroRelacionOC f = Filtro();
    ImprimeRelacionOC(filas_, txtFechaINI->Text().toDate(), txtFechaFIN->Text().toDate(),
                      OpcionesRelacionOC(f.proveedor, lblNomProv->Caption(), f.almacen, lblAlmacen->Caption()));
}

void RelOCompras::ReimprimeOrden()
{
    const int fila = FG->currentIndex().row();
    // With no current cell the row is -1. The handler is tested as well, because calling an empty
    // std::function throws.
    if (fila < 0 || fila >= int(filas_.size()) || !ReimprimeOC) return;
    ReimprimeOC(filas_[size_t(fila)].folio);
}

RelOComprasLocalizar::RelOComprasLocalizar(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("RelOComprasLocalizar"));
    setWindowTitle(QStringLiteral("LOCALIZAR por..."));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("LOCALIZAR por..."), this));
    auto* h = new QHBoxLayout;
    Option1[0] = new QRadioButton(QStringLiteral("Proveedor"), this);
    Option1[1] = new QRadioButton(QStringLiteral("Orden de compra."), this);
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        h->addWidget(Option1[size_t(i)]);
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Elige(i); });
    }
    v->addLayout(h);
    v->addWidget(new QLabel(QStringLiteral("FOLIO"), this));
    stxtFOLIO = new controles::sText(this, QStringLiteral("stxtFOLIO"), controles::sText::Numero);
    stxtFOLIO->setAlignment(Qt::AlignRight);
    v->addWidget(stxtFOLIO);
    auto* b = new QHBoxLayout;
    btnACEPTAR = new controles::sButton(QStringLiteral("Aceptar"), this, QStringLiteral("btnACEPTAR"));
    btnCANCELAR = new controles::sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCANCELAR"));
    b->addWidget(btnACEPTAR);
    b->addWidget(btnCANCELAR);
    v->addLayout(b);
    btnACEPTAR->setEnabled(false);
    // Aceptar is switched when the number field loses focus, not on each key. With a positive
    // number the focus moves on to the button, so Enter can confirm straight away.
    connect(stxtFOLIO, &controles::sText::LostFocus, this, [this] {
        const bool hay = Val(stxtFOLIO->TextoSinFormato()) > 0;
        btnACEPTAR->setEnabled(hay);
        if (hay) btnACEPTAR->setFocus();
    });
    connect(btnACEPTAR, &QPushButton::clicked, this, [this] {
        const long n = long(Val(stxtFOLIO->TextoSinFormato()));
        // The kind tells Localizar() how to read the number: 35 with the supplier option gives
        // kind 1 and 35, with the order option kind 2 and 35. A number of 0 gives kind 0 and value
        // 0, which clears the stored criterion.
        tipo = n > 0 ? (Option1[0]->isChecked() ? 1 : 2) : 0;
        valor = n > 0 ? n : 0;
        accept();
    });
    connect(btnCANCELAR, &QPushButton::clicked, this, [this] {
        stxtFOLIO->clear();
        // Kind -1 is what separates cancelling from accepting an empty number, which gives kind 0;
        // Localizar() overwrites its stored criterion from 0 up.
        tipo = -1;
        reject();
    });
    // Starts on the supplier option; going through Elige() also sets the colours and resets the
    // number.
    Elige(0);
}

// Makes option i the chosen one, with 0 for supplier and 1 for purchase order, and paints it
// yellow. The number is reset because one typed as a supplier means something else as an order.
void RelOComprasLocalizar::Elige(int i)
{
    Option1[size_t(i)]->setChecked(true);
    for (int k = 0; k < 2; ++k)
        Option1[size_t(k)]->setStyleSheet(k == i ? QStringLiteral("background-color: yellow")
                                                 : QStringLiteral("background-color: rgb(128,128,255)"));
    stxtFOLIO->setText(0);
    stxtFOLIO->setFocus();
}

std::function<void(long folio)>& ReimpresionOCPorOmision()
{
    // Being local to the function, the handler is built on first use, so it can be assigned from
    // start-up code in other files whatever their initialization order. Returning a reference is
    // what lets callers install one; until then it is empty and a double click does nothing.
    static std::function<void(long)> reimpresion;
    return reimpresion;
}

void RegistraRelOCompras()
{
    // The window is created without a parent and ignores the opening text and context; it is
    // released by its own delete-on-close attribute.
    RegistraForma(QStringLiteral("RelOCompras"), [](const QString&, const ContextoApertura&) -> QWidget* { return new RelOCompras; });
}

}  // namespace provexa::compras
