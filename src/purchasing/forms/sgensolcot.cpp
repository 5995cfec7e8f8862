/*
 * Drives the window that turns one loaded material request into quotations for up to six
 * suppliers. A request comes in by its number, either typed or handed over by the opening context,
 * and CargaSolicitud fills the grid model and opens the first supplier field. Leaving a supplier
 * field opens the next one, and a blank one ends the list and moves to the grid. Edits in the grid
 * decide through ActualizaGenerar whether the generate button works. Generating stores the result
 * in documentos_, which the closing notice and the workbooks read. The remaining buttons close the
 * window and hand the number to the request form.
 */
#include "purchasing/forms/sgensolcot.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/forms/mant_proveedores.h"
#include "core/consultas_empresa.h"
#include "core/forms/formas.h"
#include "core/forms/teclado.h"
#include "platform/controls/teclas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "platform/programa/carpeta.h"
#include "purchasing/emision_cotizacion.h"
#include "purchasing/forms/modelo_lineas_cotizacion.h"
#include "purchasing/libro_cotizacion.h"
#include "requests/codigos_solicitud.h"
#include "requests/forms/solmaterial.h"
#include "ui/forms/anchos_columnas.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::compras {

using controles::sButton;
using controles::sCheck;
using controles::sLabel;
using controles::sText;
namespace t = textos::cotizacion;
namespace col = columna_cotizacion;

// The widgets must exist before Limpia runs, because it empties and disables them through their
// pointers without checking for null.
SGenSolCOT::SGenSolCOT(QWidget* padre) : QWidget(padre)
{
    setWindowTitle(t::kCaption);
    abreArchivo = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    Construye();
    Limpia();
}

SGenSolCOT::~SGenSolCOT() { controles::MuestraAyuda(QString()); }

void SGenSolCOT::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    auto* cabeza = new QGridLayout;
    cabeza->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Solicitud No.")), 0, 0);
    txtConsecutivo = new sText(this, QStringLiteral("txtConsecutivo"), sText::Numero);
    txtConsecutivo->setHelp(t::kAyudaConsecutivo);
    txtConsecutivo->setMaximumWidth(100);
    cabeza->addWidget(txtConsecutivo, 0, 1);
    cabeza->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Consecutivo de Compras")), 0, 2);
    lblConsecCOMPRAS = ui::Etiqueta(this, QStringLiteral("lblConsecCOMPRAS"));
    lblConsecCOMPRAS->setMinimumWidth(80);
    cabeza->addWidget(lblConsecCOMPRAS, 0, 3);
    cabeza->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Grupo")), 0, 4);
    txtGRUPO = new sText(this, QStringLiteral("txtGRUPO"), sText::Numero);
    txtGRUPO->setMaximumWidth(60);
    txtGRUPO->setEnabled(false);
    cabeza->addWidget(txtGRUPO, 0, 5);
    auto* tipos = new QButtonGroup(this);
    // The two options sit at indexes 1 and 2 of a three-place array, so place 0 stays null. They
    // land in grid columns 6 and 7, right after the group field in column 5.
    for (int i : {1, 2}) {
        Option1[size_t(i)] = new QRadioButton(i == 1 ? QStringLiteral("Ordinaria") : QStringLiteral("Urgente"), this);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[size_t(i)]->setAutoFillBackground(true);
        Option1[size_t(i)]->setEnabled(false);
        tipos->addButton(Option1[size_t(i)]);
        cabeza->addWidget(Option1[size_t(i)], 0, 5 + i);
    }
    raiz->addLayout(cabeza);

    auto* marco = new controles::sFrame(QStringLiteral("Proveedores"), this);
    auto* g = new QGridLayout(marco);
    // Supplier fields are numbered from 1, as in their object names; place 0 of both arrays stays
    // null, so loops over them must start at 1.
    for (int k = 1; k <= kProveedores; ++k) {
        auto* campo = new sText(this, QStringLiteral("txtProveedor(%1)").arg(k), sText::Catalogo);
        campo->setCatalogo(QStringLiteral("GEN_Proveedor"));
        campo->setAdoCampo(QStringLiteral("PRO_Clave"));
        campo->setCatRestriccionFija(QStringLiteral("PRO_CLAVE <> 0"));
        campo->setEditCatalogoNuevos(true);
        campo->setHelp(t::kAyudaProveedor);
        campo->setMaximumWidth(90);
        auto* nombre = ui::Etiqueta(this, QStringLiteral("lblNombreProveedor(%1)").arg(k));
        nombre->setMinimumWidth(260);
        campo->setLabel(nombre);
        txtProveedor[size_t(k)] = campo;
        lblNombreProveedor[size_t(k)] = nombre;
        // Lays the six suppliers out as two blocks of three rows, each block three columns wide.
        // Supplier 5 gives row (5 - 1) % 3 = 1 and column (5 - 1) / 3 * 3 = 3, so its number, key
        // and name take columns 3, 4 and 5.
        const int fila = (k - 1) % 3, columna = (k - 1) / 3 * 3;
        g->addWidget(ui::Etiqueta(this, QString(), QString::number(k)), fila, columna);
        g->addWidget(campo, fila, columna + 1);
        g->addWidget(nombre, fila, columna + 2);
        connect(campo, &sText::Validar, this, [this, k](const QVariant&, bool* cancelar) { ValidaProveedor(k, cancelar); });
        connect(campo, &sText::LostFocus, this, [this, k] { SaleProveedor(k); });
        // Remembers which field opened the catalogue, so that SaleProveedor can tell a leave
        // caused by the search from a real one.
        connect(campo, &sText::AntesCatalogo, this, [this, k] { buscandoEn_ = k; });
        connect(campo, &sText::KeyPress, this, [](int* tecla) {
            if (*tecla == controles::kTeclaEnter) TeclaNavegacion(*tecla);
        });
    }
    raiz->addWidget(marco);

    modelo_ = new ModeloLineasCotizacion(this);
    FG = new QTableView(this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setModel(modelo_);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    FG->verticalHeader()->setDefaultSectionSize(20);
    // The grid's column widths as laid out (1470, 5955, 255, 1305, 690 and 1005 twips), widened
    // where this font's headings and units need more room.
    const int anchos[] = {130, 430, 36, 100, 80, 100};
    for (int c = 0; c < 6; ++c) FG->setColumnWidth(c, anchos[c]);
    ui::SigueAnchosColumnas(FG);
    FG->installEventFilter(this);
    raiz->addWidget(FG, 1);
    // An edit of the last line runs the full check, which may show a message and move the cursor.
    // Edits of earlier lines just refresh the button, so the user is not interrupted halfway
    // through the list.
    connect(modelo_, &ModeloLineasCotizacion::Editada, this, [this](int fila) {
        if (fila == UltimaLinea()) RevisaSeleccion();
        else ActualizaGenerar();
    });
    // Clicks are steered to the mark column: one on a blank row goes to the last real line, and
    // one on a column before the mark stays on its row.
    connect(FG, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (modelo_->EsRenglonVacio(i.row())) PonCursor(UltimaLinea(), col::kMarca);
        else if (i.column() < col::kMarca) PonCursor(i.row(), col::kMarca);
    });

    auto* botones = new QHBoxLayout;
    chkExcel = new sCheck(QStringLiteral("Generar archivos de Excel"), this, QStringLiteral("chkExcel"));
    botones->addWidget(chkExcel);
    botones->addStretch();
    auto boton = [&](const QString& texto, const QString& nombre) {
        auto* b = new sButton(texto, this, nombre);
        botones->addWidget(b);
        return b;
    };
    btnGENERAR = boton(QStringLiteral("Generar Solicitud de Cotización"), QStringLiteral("btnGENERAR"));
    btnMODIFICAR = boton(QStringLiteral("Modificar"), QStringLiteral("btnMODIFICAR"));
    btnASIGNAR = boton(QStringLiteral("Asignar"), QStringLiteral("btnASIGNAR"));
    btnVerSMS = boton(QStringLiteral("Ver Solicitud MS"), QStringLiteral("btnVerSMS"));
    btnEsCONTRATO = boton(QStringLiteral("Es Contrato"), QStringLiteral("btnEsCONTRATO"));
    btnOTRO = boton(QStringLiteral("Otro"), QStringLiteral("btnOTRO"));
    btnSALIR = boton(QStringLiteral("Salir"), QStringLiteral("btnSALIR"));
    btnOTRO->setEnabled(false);
    raiz->addLayout(botones);

    connect(btnGENERAR, &QPushButton::clicked, this, &SGenSolCOT::Generar);
    connect(btnMODIFICAR, &QPushButton::clicked, this, &SGenSolCOT::Modificar);
    connect(btnASIGNAR, &QPushButton::clicked, this, [this] { Entrega(false, false); });
    connect(btnVerSMS, &QPushButton::clicked, this, [this] { Entrega(false, true); });
    connect(btnEsCONTRATO, &QPushButton::clicked, this, [this] { Entrega(true, false); });
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);
    // Enter is accepted both as Qt's key codes and as character code 13, and Esc is tested as
    // character code 27, not as Qt::Key_Escape.
    connect(txtConsecutivo, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == Qt::Key_Return || *tecla == Qt::Key_Enter || *tecla == 13) CargaSolicitud();
        else if (*tecla == 27) close();
    });
    connect(txtConsecutivo, &sText::GotFocus, this, [this] {
        controles::MuestraAyuda(t::kAyudaConsecutivo);
        btnEsCONTRATO->setEnabled(txtConsecutivo->Text().toInt() > 0);
    });
    resize(1050, 560);
}

// Takes the window back to having no request. The request, the generated documents and direccion_
// are dropped together, so that nothing of an earlier request can be generated or handed over with
// a later one. The supplier fields and the grid end up disabled and are opened again step by step
// by CargaSolicitud and SaleProveedor.
void SGenSolCOT::Limpia()
{
    solicitud_.reset();
    documentos_.reset();
    direccion_ = 0;
    txtConsecutivo->setEnabled(true);
    lblConsecCOMPRAS->setCaption(QString());
    txtGRUPO->clear();
    btnGENERAR->setEnabled(false);
    btnMODIFICAR->setEnabled(false);
    btnEsCONTRATO->setEnabled(false);
    for (int i : {1, 2}) Option1[size_t(i)]->setStyleSheet(ui::EstiloSinFoco());
    for (int k = 1; k <= kProveedores; ++k) {
        txtProveedor[size_t(k)]->clear();
        txtProveedor[size_t(k)]->setEnabled(false);
        lblNombreProveedor[size_t(k)]->setCaption(QString());
    }
    modelo_->Limpia();
    FG->setEnabled(false);
}

void SGenSolCOT::AplicaDespuesDeMostrar(const ContextoApertura& contexto)
{
    const int32_t folio = contexto.solicitudCotizacion;
    // Loading the request already shown would run Limpia and lose the suppliers and ticks entered
    // so far, so the same number is ignored, as is a number of zero or less.
    if (folio <= 0 || (solicitud_ && solicitud_->folio == folio)) return;
    txtConsecutivo->setText(folio);
    CargaSolicitud();
}

// The number is read before Limpia and written back after it, then the request is fetched. The
// controls are filled from the result, and solicitud_ is set near the end; until then
// SaleProveedor does nothing, because it requires a loaded request.
void SGenSolCOT::CargaSolicitud()
{
    const int32_t folio = txtConsecutivo->Text().toInt();
    controles::MuestraAyuda(QString());
    if (folio <= 0) return;
    Limpia();
    txtConsecutivo->setText(folio);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CargaCotizacion r = CargaSolicitudACotizar(gConexion, folio);
    // The wait cursor is taken off before a refusal can be shown, so the message box appears with
    // the normal pointer.
    QApplication::restoreOverrideCursor();
    // A request can be found and still be refused. Its purchasing number is put on screen first
    // and so is there while the refusal is shown; the Limpia below then removes it.
    if (r.encontrada) {
        btnEsCONTRATO->setEnabled(true);
        lblConsecCOMPRAS->setCaption(QString::number(r.consecCOM));
        direccion_ = r.direccion;
    }
    if (r.estado != CargaCotizacion::Estado::Cargada) {
        if (r.estado == CargaCotizacion::Estado::Rechazada) Mensaje(r.aviso.texto, r.aviso.icono, r.aviso.titulo);
        // The number is given up: the hand-over buttons have nothing to hand.
        Limpia();
        txtConsecutivo->setFocus();
        return;
    }
    SolicitudACotizar& s = r.solicitud;
    txtConsecutivo->setEnabled(false);
    QRadioButton* opcion = Option1[s.Urgente() ? 2 : 1];
    opcion->setChecked(true);
    opcion->setStyleSheet(QStringLiteral("background-color: yellow;"));
    txtGRUPO->setText(s.grupoPropuesto);
    modelo_->Carga(s.lineas);
    // s refers to r.solicitud, so this move empties it: every use of s has to stay above this
    // line.
    solicitud_ = std::move(s);
    // Just the first supplier is opened here; each following field is enabled by SaleProveedor
    // once the one before it holds a known supplier.
    txtProveedor[1]->setEnabled(true);
    txtProveedor[1]->setFocus();
}

// Runs before a supplier field is left. The first supplier is compulsory, so a key below 1 there
// holds the focus; fields 2 to 6 may be left blank, which SaleProveedor reads as the end of the
// list.
void SGenSolCOT::ValidaProveedor(int k, bool* cancelar)
{
    // Pressing a button that leaves the window skips the check.
    for (sButton* b : {btnASIGNAR, btnVerSMS, btnEsCONTRATO, btnSALIR})
        if (b->underMouse()) return;
    if (k == 1 && txtProveedor[1]->TextoSinFormato().toInt() < 1) {
        Mensaje(t::kProveedorObligatorio, Icono::Informacion, t::kTituloProveedor);
        *cancelar = true;
    }
}

// Decides what follows once a supplier field is left: ignore the leave, close the list, offer to
// register the supplier, or open the next field. The checks that discard a leave come first,
// because a catalogue search or the new supplier's window also takes the focus away without the
// user having finished.
void SGenSolCOT::SaleProveedor(int k)
{
    controles::MuestraAyuda(QString());
    // The isVisible test drops leaves that arrive when the window is no longer shown, which would
    // otherwise ask questions or move the focus.
    if (!solicitud_ || !isVisible()) return;
    // The mark is cleared in both cases; a leave of the searching field itself goes on to the
    // normal checks with the key it now holds.
    if (buscandoEn_ != 0) {
        const bool otro = buscandoEn_ != k;
        buscandoEn_ = 0;
        if (otro) return;
    }
    if (dandoAltaProveedor_) {
        dandoAltaProveedor_ = false;
        return;
    }
    sText* campo = txtProveedor[size_t(k)];
    const int clave = campo->TextoSinFormato().toInt();
    if (clave < 1) {
        if (k == 1) return;
        // A blank ends the list, so whatever follows is emptied too and the suppliers stay without
        // gaps. Blanking field 3 of five clears 4, 5 and 6 and goes on to the grid with suppliers
        // 1 and 2.
        for (int j = k + 1; j <= kProveedores; ++j) {
            txtProveedor[size_t(j)]->clear();
            txtProveedor[size_t(j)]->setEnabled(false);
            lblNombreProveedor[size_t(j)]->setCaption(QString());
        }
        HabilitaRejilla();
        return;
    }
    // An empty name beside a key of 1 or more is taken to mean that the supplier is not
    // registered.
    if (lblNombreProveedor[size_t(k)]->Caption().trimmed().isEmpty()) {
        if (Pregunta(t::kProveedorNoExiste.arg(clave), t::kTituloProveedor, Botones::SiNo, Icono::Pregunta, 1) ==
            Respuesta::Si) {
            // Set before the other window opens, since opening it can take the focus and trigger
            // another leave; that leave is then swallowed once instead of asking again.
            dandoAltaProveedor_ = true;
            AbreAltaProveedor(clave);
        }
        return;
    }
    if (k < kProveedores) {
        txtProveedor[size_t(k + 1)]->setEnabled(true);
        FG->setEnabled(true);
        // A supplier found is enough to generate: the button does not wait for the next field
        // to be left empty.
        ActualizaGenerar();
        txtProveedor[size_t(k + 1)]->setFocus();
    } else {
        HabilitaRejilla();
    }
}

void SGenSolCOT::HabilitaRejilla()
{
    // The grid must be enabled before it can take the focus. Gaining the focus also runs the
    // FocusIn branch of eventFilter, which shows the help for the mark and disables Modificar.
    FG->setEnabled(true);
    FG->setFocus();
    PonCursor(0, col::kMarca);
    // The request's lines come ticked with their quantities: ready as loaded.
    ActualizaGenerar();
}

void SGenSolCOT::ActualizaGenerar()
{
    // An empty reason stands for a complete selection, so the same text decides the button's state
    // and clears the old tip.
    const QString motivo = MotivoSinGenerar(modelo_->Lineas().RevisaSeleccion());
    btnGENERAR->setEnabled(motivo.isEmpty());
    btnGENERAR->setToolTip(motivo);
}

void SGenSolCOT::PonCursor(int fila, int columna)
{
    if (modelo_->rowCount() == 0) return;
    FG->setCurrentIndex(modelo_->index(fila, columna));
}

// Gives -1 when there are no lines, which is why Modificar checks Renglones() before using it.
int SGenSolCOT::UltimaLinea() const { return modelo_->Renglones() - 1; }

// Follows an edit of the last line: with nothing ticked it says so and returns to that line's
// mark, and with the last quantity missing it moves to that cell without a message. The button is
// refreshed whatever the outcome.
void SGenSolCOT::RevisaSeleccion()
{
    const int ultima = UltimaLinea();
    switch (modelo_->Lineas().RevisaSeleccion()) {
    case EstadoSeleccion::SinSeleccion:
        Mensaje(t::kSeleccioneProducto, Icono::Ninguno, t::kTituloSeleccionar);
        PonCursor(ultima, col::kMarca);
        break;
    case EstadoSeleccion::CantidadUltimaVacia: PonCursor(ultima, col::kCantidad); break;
    case EstadoSeleccion::Lista: break;
    }
    ActualizaGenerar();
}

// MueveCursorCotizacion decides where the key leads from the current cell, and this method carries
// the decision out on the widgets.
void SGenSolCOT::Mueve(TeclaCotizacion tecla)
{
    const QModelIndex i = FG->currentIndex();
    if (!i.isValid()) return;
    const MovimientoCotizacion m = MueveCursorCotizacion(i.row(), i.column(), tecla, modelo_->Renglones());
    switch (m.tipo) {
    case MovimientoCotizacion::Tipo::Celda: PonCursor(m.fila, m.columna); break;
    case MovimientoCotizacion::Tipo::FinDeLineas:
        // Past the last line: on to the generation once it is allowed, else to a blank row.
        if (btnGENERAR->isEnabled()) {
            // Enabled just before the focus leaves the grid, because entering the grid disabled
            // it; it gives the user a way back to the lines.
            btnMODIFICAR->setEnabled(true);
            btnGENERAR->setFocus();
        } else {
            modelo_->AgregaRenglon();
            PonCursor(modelo_->Renglones(), col::kMarca);
        }
        break;
    case MovimientoCotizacion::Tipo::PrimerProveedor: txtProveedor[1]->setFocus(); break;
    case MovimientoCotizacion::Tipo::Nada: break;
    }
}

bool SGenSolCOT::eventFilter(QObject* o, QEvent* e)
{
    if (o == FG && e->type() == QEvent::FocusIn) {
        btnMODIFICAR->setEnabled(false);
        controles::MuestraAyuda(t::kAyudaMarca);
    } else if (o == FG && e->type() == QEvent::FocusOut) {
        controles::MuestraAyuda(QString());
    } else if (o == FG && e->type() == QEvent::KeyPress) {  // an open cell editor takes its own keys
        auto* k = static_cast<QKeyEvent*>(e);
        // Nothing is typed on the blank row: the cursor goes back to the last line's mark.
        if (modelo_->EsRenglonVacio(FG->currentIndex().row()) && (!k->text().isEmpty() || k->key() == Qt::Key_F2) &&
            k->key() != Qt::Key_Escape && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) {
            PonCursor(UltimaLinea(), col::kMarca);
            return true;
        }
        std::optional<TeclaCotizacion> tecla;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: tecla = TeclaCotizacion::Enter; break;
        case Qt::Key_Right: tecla = TeclaCotizacion::Derecha; break;
        case Qt::Key_Left: tecla = TeclaCotizacion::Izquierda; break;
        case Qt::Key_Escape: tecla = TeclaCotizacion::Esc; break;
        default: break;
        }
        if (tecla) {
            // Enter in a cell's editor: the edit is taken first, then the cursor moves.
            QWidget* editor = QApplication::focusWidget();
            if (tecla == TeclaCotizacion::Enter && editor && editor != FG && FG->isAncestorOf(editor)) {
                // The value has to reach the model before Mueve runs, as the edit can change
                // whether Generar is enabled and so where Enter leads.
                emit FG->itemDelegate()->commitData(editor);
                emit FG->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
            Mueve(*tecla);
            // The key is consumed here; passed on, the table would act on it as well, after the
            // cursor had already been placed.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Collects the keys in field order and skips the blanks: 12, 40 and four empty fields give {12,
// 40}.
std::vector<int32_t> SGenSolCOT::Proveedores() const
{
    std::vector<int32_t> r;
    for (int k = 1; k <= kProveedores; ++k) {
        const int clave = txtProveedor[size_t(k)]->TextoSinFormato().toInt();
        if (clave > 0) r.push_back(clave);
    }
    return r;
}

void SGenSolCOT::Generar()
{
    if (Pregunta(t::kConfirmaGenerar, t::kTituloVerifique, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) {
        btnMODIFICAR->setEnabled(true);
        btnMODIFICAR->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // This call lifts the wait cursor for a moment and puts it back, so the restore at the end
    // still matches the one set above.
    GeneraSolicitudesCotizacion();
    // documentos_ is emptied at the start of each generation, so a value here belongs to this run
    // and means it succeeded.
    if (documentos_) {
        // The quotations are stored whether or not the print was cancelled: the status line
        // says so, with their numbers and the workbooks written.
        const DocumentosCotizacion& d = *documentos_;
        const int n = int(d.proveedores.size());
        QString aviso = QStringLiteral("Se guardaron %1 solicitud(es) de cotización de la solicitud %2, grupo %3: %4")
                            .arg(n)
                            .arg(d.consecCOM)
                            .arg(d.grupo)
                            .arg(n > 1 ? d.Numero(1) + QStringLiteral(" a ") + d.Numero(n) : d.Numero(1));
        if (chkExcel->Value()) {
            const QStringList archivos = GenerarArchivos();
            if (!archivos.isEmpty())
                aviso += QStringLiteral("; archivos de Excel: ") + archivos.join(QStringLiteral(", "));
        }
        Aviso(aviso + QLatin1Char('.'));
    }
    QApplication::restoreOverrideCursor();
}

// Gathers the company, the specification text, the suppliers and the lines into one order and
// passes it on with the database connection and the printer. The old documents are dropped first,
// so a run that yields none leaves documentos_ empty and Generar gives no notice. Generar stays
// disabled afterwards until ActualizaGenerar runs again.
void SGenSolCOT::GeneraSolicitudesCotizacion()
{
    btnGENERAR->setEnabled(false);
    btnMODIFICAR->setEnabled(false);
    documentos_.reset();
    if (!solicitud_) return;
    const ContextoSesion ctx;
    const QString empresa = NombreEmpresa(ctx.empresa, ctx.claveEmpresa);
    PedidoEmision p;
    p.empresa = EmpresaCotizacion::DeSesion(empresa, CarpetaPrograma());
    // The wait cursor is off just while the specification text is obtained. This restore and the
    // set below form a pair; removing one of them would unbalance the cursor stack that Generar
    // restores.
    QApplication::restoreOverrideCursor();
    p.especificacion = TextoEspecificacion(*solicitud_, p.empresa.nelvaro);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    p.proveedores = Proveedores();
    p.lineas = modelo_->Lineas().Lineas();
    p.conPartida = Parametros().EMP_PttosNivelPartidaenCuenta >= 1;
    p.ahora = QDateTime::currentDateTime();
    EmisionCotizacion r = EmiteSolicitudesCotizacion(gConexion, *solicitud_, p, gImpresora);
    if (!r.documentos) return;
    txtGRUPO->setText(r.generacion.grupo);
    documentos_ = std::move(r.documentos);
}

QStringList SGenSolCOT::GenerarArchivos()
{
    if (!documentos_) return {};
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // arguments, and the call would not compile.
    const QStringList archivos = compras::GenerarArchivos(*documentos_, CarpetaPrograma());
    for (const QString& archivo : archivos)
        if (abreArchivo) abreArchivo(QUrl::fromLocalFile(archivo));
    return archivos;
}

void SGenSolCOT::Modificar()
{
    if (!FG->isEnabled() || modelo_->Renglones() == 0) return;
    PonCursor(UltimaLinea(), col::kMarca);
    FG->setFocus();
}

// Shared by three buttons: Asignar passes (false, false), Ver Solicitud MS (false, true) and Es
// Contrato (true, false). The number and direccion_ are copied before this window closes, and the
// request form is brought to the front only when it was really opened.
void SGenSolCOT::Entrega(bool contrato, bool alFrente)
{
    const int32_t folio = txtConsecutivo->Text().toInt();
    if (folio <= 0) return;
    const int32_t direccion = direccion_;
    close();
    using solicitudes::AperturaSolicitud;
    auto* forma = solicitudes::AbreSolmaterial(contrato ? AperturaSolicitud::ConversionContrato(folio, direccion)
                                                        : AperturaSolicitud::ColaCompras(folio, direccion));
    if (forma && alFrente) TraeAlFrente(forma);
}

void SGenSolCOT::closeEvent(QCloseEvent* e)
{
    // Both marks are meant for one coming leave. Cleared here, they cannot swallow the first leave
    // of a supplier field if the window is shown again.
    dandoAltaProveedor_ = false;
    buscandoEn_ = 0;
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

void RegistraSGenSolCOT()
{
    // The context is not used when the window is made; AplicaDespuesDeMostrar takes the request
    // number from it.
    RegistraForma(QStringLiteral("SGenSolCOT"), [](const QString&, const ContextoApertura&) -> QWidget* { return new SGenSolCOT; });
}

}  // namespace provexa::compras
