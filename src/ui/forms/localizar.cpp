/*
 * Runs modal searches in which the user types part of a description and picks a match from a grid
 * that reads later pages on demand. BaseLocalizar owns the window, the grid and the way out
 * through EligeRenglon and done; Localizar and LocalizarProd supply RealizaBusqueda, which runs on
 * showing, on the button and on leaving the text box. A caller sets the search fields before exec
 * and reads CodigoSalida and Descripcion after it. The functions at the end wrap that sequence and
 * install the program-wide opener of the accounting link.
 */
#include "ui/forms/localizar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/teclado.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/newskin.h"
#include "platform/datos/catalogos.h"
#include "platform/dialogs/dialogos.h"
#include "platform/log.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/reloj_arena.h"
#include "ui/modelo_busqueda.h"
#include "ui/twips.h"

namespace provexa::ui {
namespace {

const QString kAyudaTexto = QStringLiteral("Teclee el texto o parte del texto que debe de contener la descripción");
const QString kSinConexion = QStringLiteral(
    "Se perdió la conexión con el servidor, imposible terminar la operación.  Favor de verificar la conexión de su red.");
const QString kTituloSinConexion = QStringLiteral("ERROR DE CONEXIÓN");

// Leading blanks are kept, since they may be part of a key: " A1  " becomes " A1".
QString SinBlancosFinales(QString t)
{
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    return t;
}

std::function<EnlaceBusqueda()>& AbreEnlace()
{
    // A static inside the function exists from the first call on, so the opener can be installed
    // whatever the order in which the program's globals are built.
    static std::function<EnlaceBusqueda()> f;
    return f;
}

// When the company works with the accounting link, a search of the accounting database (and
// each later page of it) is a piece of work of its own: it takes the connection from the context
// the program's installed operation makes, and the context ends with the search.
EnlaceBusqueda EnlaceDeBusqueda(bool contable)
{
    // The opener runs only when the accounting database is wanted, the company uses the link and
    // an opener is installed; otherwise the caller gets a default EnlaceBusqueda and must test its
    // connection.
    if (!contable || !Parametros().EMP_EnlaceContable || !AbreEnlace()) return {};
    return AbreEnlace()();
}

// The grid's titles are words the user reads, not the column names of the statement.
const QString kTituloClave = QStringLiteral("Clave");
const QString kTituloDescripcion = QStringLiteral("Descripción");
const QString kTituloOtraDescripcion = QStringLiteral("Otra descripción");

}  // namespace

BaseLocalizar::BaseLocalizar(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    auto* l = new QVBoxLayout(this);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    l->addWidget(NewSkin1);
    auto* arriba = new QHBoxLayout;
    rtxtbox1 = new controles::sText(this, QStringLiteral("rtxtbox1"));
    rtxtbox1->setHelp(kAyudaTexto);
    Command1 = new BotonMultiEstilo(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setCaption(QStringLiteral("Buscar"));
    Command1->setMinimumSize(90, 26);
    arriba->addWidget(rtxtbox1, 1);
    arriba->addWidget(Command1);
    l->addLayout(arriba);
    Fg = new QTableView(this);
    Fg->setObjectName(QStringLiteral("Fg"));
    modelo_ = new ModeloBusqueda(this);
    Fg->setModel(modelo_);
    Fg->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Fg->setWordWrap(false);
    Fg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Fg->setSelectionBehavior(QAbstractItemView::SelectRows);
    Fg->setSelectionMode(QAbstractItemView::SingleSelection);
    Fg->verticalHeader()->hide();
    Fg->horizontalHeader()->setStretchLastSection(true);
    Fg->installEventFilter(this);
    l->addWidget(Fg, 1);
    auto* abajo = new QHBoxLayout;
    auto* registros = new QLabel(QStringLiteral("Registros:"), this);
    Cantidad = new QLabel(this);
    Cantidad->setObjectName(QStringLiteral("Cantidad"));
    abajo->addWidget(registros);
    abajo->addWidget(Cantidad);
    abajo->addStretch();
    l->addLayout(abajo);
    resize(620, 420);

    connect(Command1, &BotonMultiEstilo::Click, this, [this] { RealizaBusqueda(); });
    connect(Command1, &BotonMultiEstilo::KeyPress, this, [](int& tecla) { TeclaNavegacion(tecla); });
    // Closing also takes the focus from the box; without these tests that would start a search in
    // a window that is being emptied.
    connect(rtxtbox1, &controles::sText::LostFocus, this, [this] {
        if (isVisible() && !descargando_) RealizaBusqueda();
    });
    connect(rtxtbox1, &controles::sText::KeyDown, this, [](int* codigo, int) {
        if (*codigo == 13) TeclaNavegacion(*codigo);  // Enter leaves the box, which searches
    });
    connect(Fg, &QTableView::doubleClicked, this, [this](const QModelIndex&) { EligeRenglon(); });
}

// Numbers the cells row by row from 0: with three columns, row 2 and column 1 give 7.
int BaseLocalizar::faIndice(int fila, int columna) const { return fila * modelo_->columnCount() + columna; }

QString BaseLocalizar::TextoCelda(int fila, int columna) const { return modelo_->index(fila, columna).data().toString(); }

void BaseLocalizar::VaciaRejilla() { modelo_->Vacia(); }

void BaseLocalizar::LlenaRejilla(const sql::RecordsetRef& primera, const QStringList& titulos, long cantidad,
                                 int minimoFilas, std::function<sql::RecordsetRef(int, int)> siguiente)
{
    // The reader of later pages passes to the model, which can call it after the search has
    // returned, so it must own whatever it uses.
    modelo_->Llena(primera, cantidad, titulos, minimoFilas, std::move(siguiente), kFilasPorPagina);
    Cantidad->setText(QString::number(cantidad));
}

// Both texts are copied before accept, because closing goes through done, which empties the grid.
// With no current row the dialog simply stays open.
void BaseLocalizar::EligeRenglon()
{
    const int fila = Fg->currentIndex().row();
    if (fila < 0) return;
    const QString texto = SinBlancosFinales(TextoCelda(fila, 0));
    if (!texto.trimmed().isEmpty()) {
        CodigoSalida = texto;
        Descripcion = SinBlancosFinales(TextoCelda(fila, 1));
        accept();
        return;
    }
    done(QDialog::Rejected);  // a blank row closes without a result
}

bool BaseLocalizar::eventFilter(QObject* o, QEvent* e)
{
    if (o == Fg && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            EligeRenglon();
            return true;
        }
        // Left alone, Esc would close the dialog; caught here, it only takes the user back to the
        // text box.
        if (k == Qt::Key_Escape) {
            PonFoco(rtxtbox1, true);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void BaseLocalizar::showEvent(QShowEvent* e)
{
    // Noted before the dialog is shown, while the window that opened it is still the active one;
    // done gives the activation back to it.
    if (QWidget* activa = QApplication::activeWindow(); activa && activa != this) abridor_ = activa;
    QDialog::showEvent(e);
    if (const QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        // The screen's own left and top are added so that centring also works on a second monitor:
        // 620 pixels on a 1920-wide screen starting at 0 give x 650.
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
    RealizaBusqueda();
}

// Accepting and rejecting both pass through here. The flag goes up first, to silence the search on
// lost focus, and comes down after the base class has hidden the window, so the same object can be
// shown again.
void BaseLocalizar::done(int r)
{
    // Unloading: the help line the text box wrote is cleared, and the grid starts empty next time.
    descargando_ = true;
    controles::MuestraAyuda(QString());
    VaciaRejilla();
    // Runs before exec returns, so a derived class may empty its search fields here but must leave
    // the results for the caller.
    AlDescargar();
    QDialog::done(r);
    descargando_ = false;
    // A window manager usually gives the activation back to the window below, but not every one
    // does and without one nothing does: the field that opened the search would not have the keys.
    if (abridor_ && abridor_->isVisible() && QApplication::activeWindow() != abridor_) abridor_->activateWindow();
}

// ---------------------------------------------------------------------------------------------

Localizar::Localizar(QWidget* parent) : BaseLocalizar(parent)
{
    setObjectName(QStringLiteral("Localizar"));
}

void Localizar::showEvent(QShowEvent* e)
{
    // A first sizing for columns that already exist; the search started by the base class sizes
    // them again once the grid is filled.
    AnchoColumnas(170);
    BaseLocalizar::showEvent(e);
}

void Localizar::AnchoColumnas(int extra)
{
    if (Fg->model()->columnCount() < 2) return;
    // Never narrower than its title, which would show cut.
    const int titulo = Fg->fontMetrics().horizontalAdvance(kTituloClave) + 2 * Fg->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    // Allows 120 twips a character plus the margin: a key of 10 characters with an extra of 120
    // asks for 1320 twips, turned into pixels and raised to the title's width if that is larger.
    const int clave = std::max((FldCveMaxLen * 120 + extra) / kTwipsPorPixel, titulo);
    Fg->setColumnWidth(0, clave);
    // The floor of 20 keeps the width positive when the key takes up the whole view.
    Fg->setColumnWidth(1, std::max(20, Fg->viewport()->width() - clave));
}

void Localizar::AlDescargar()
{
    // The start text and the filter belong to one search; left in place, they would narrow the
    // next one made with the same dialog.
    FldTxtBUS.clear();
    FldSQlstr.clear();
    FldFiltro.clear();
    FldFiltroValores.clear();
}

void Localizar::RealizaBusqueda()
{
    RelojDeArena reloj;
    if (gConexion && !gConexion->EstaAbierta()) gConexion->Abre();
    // Kept in a local until the search ends, because its connection lives only as long as its
    // context. None is opened when the caller supplied an accounting connection.
    const EnlaceBusqueda enlace = EnlaceDeBusqueda(BDConta == 1 && !contable);

    NewSkin1->setCaption(FldEnca);
    setWindowTitle(FldEnca);
    // The start text is used once: it moves into the box and is emptied, so later searches follow
    // what the user types.
    if (!FldTxtBUS.trimmed().isEmpty()) {
        rtxtbox1->setText(FldTxtBUS);
        FldTxtBUS.clear();
    }
    const QString texto = rtxtbox1->CurrentText().trimmed();
    // Leaving the box and pressing the button can ask for the same text twice; the second request
    // is dropped while the first row holds a key. An empty result is searched again.
    if (!TextoCelda(0, 0).trimmed().isEmpty() && texto == ultimoTexto_) return;
    ultimoTexto_ = texto;

    const SentenciasBusqueda s = ArmaBusqueda(*this, texto);
    if (!s.Valida()) {
        EscribeLog(s.error);
        Mensaje(s.error, Icono::Critico, FldEnca);
        return;
    }
    // A key without a width is given two characters here, which AnchoColumnas needs to size its
    // column.
    if (!texto.isEmpty() && FldCveMaxLen == 0) FldCveMaxLen = 2;

    // Any database but the accounting one uses the main connection; the accounting one prefers the
    // caller's connection and then the link's, which may be missing.
    const ConexionRef con = BDConta != 1 ? gConexion : contable ? contable : enlace.contable;
    LiberaRecordsetGlobal();
    if (!con) {
        ManejaErrorBD(gConexion);
        return;
    }
    // A lost connection is retried as any statement of the program is: each "yes" to the
    // handler's question opens the connection again before the next run, at most
    // kMaxReintentos times; a server still away counts as one more lost attempt.
    ResultadoBusqueda r;
    int reintentos = 0;
    bool ejecutar = true;
    for (;;) {
        // After a failed reopening the run is skipped and the loop goes straight back to the
        // question.
        if (ejecutar) {
            r = EjecutaBusqueda(con, s);
            if (r.ok) break;
        }
        // The first run is not a retry: with a limit of 3, a statement could run four times before
        // this message.
        if (reintentos == kMaxReintentos) {
            Mensaje(kSinConexion, Icono::Critico, kTituloSinConexion);
            return;
        }
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(con, reintentar, nativo);
        if (!reintentar) return;
        ++reintentos;
        ejecutar = con->Reabre();
        if (!ejecutar) {
            // The old errors are replaced by a lost connection, so the handler's next question is
            // about that and not about the earlier failure.
            con->LimpiaErrores();
            con->RegistraError(sql::nativo::kConexionPerdida, QStringLiteral("No hay comunicación con el servidor."),
                               sql::hresult::kFallaNoEspecificada);
        }
    }
    // The global holds the rows while the grid takes its first page and is released right after.
    gRecordset = r.filas;
    QStringList titulos{kTituloClave, kTituloDescripcion};
    if (!FldName1.trimmed().isEmpty()) titulos << kTituloOtraDescripcion;
    // A later page is read as the first was: on the same connection, or on the accounting one of
    // a context of its own when the caller handed none.
    const bool deContable = BDConta == 1 && !contable;
    // The connection and the statements are captured by value, since this function's locals are
    // gone when a later page is asked for.
    LlenaRejilla(gRecordset, titulos, r.cantidad, 10, [con, s, deContable](int desde, int cuantas) {
        const EnlaceBusqueda enlacePagina = EnlaceDeBusqueda(deContable);
        const ConexionRef c = deContable && enlacePagina.contable ? enlacePagina.contable : con;
        sql::RecordsetRef pagina = EjecutaPaginaBusqueda(c, s, desde, cuantas);
        // The error is reported here, and the null page still goes back to the model.
        if (!pagina) ManejaErrorBD(c);
        return pagina;
    });
    LiberaRecordsetGlobal();
    AnchoColumnas(120);
}

// ---------------------------------------------------------------------------------------------

LocalizarProd::LocalizarProd(QWidget* parent) : BaseLocalizar(parent)
{
    setObjectName(QStringLiteral("LocalizarProd"));
    NewSkin1->setCaption(QStringLiteral("Catálogo de PRODUCTOS"));
    setWindowTitle(NewSkin1->Caption());
}

void LocalizarProd::RealizaBusqueda()
{
    RelojDeArena reloj;
    // Unlike Localizar, this empties the grid and searches even when the text has not changed, so
    // a failed search leaves no old rows behind.
    VaciaRejilla();
    if (!FldTxtBUS.trimmed().isEmpty()) {
        rtxtbox1->setText(FldTxtBUS);
        FldTxtBUS.clear();
    }
    const SentenciasBusqueda s = ArmaBusquedaProducto(rtxtbox1->TextoSinFormato());
    const ResultadoBusqueda r = EjecutaBusqueda(gConexion, s);
    if (!r.ok) {
        ManejaErrorBD(gConexion);
        return;
    }
    // A copy of the global, so later pages use the connection that read the first one even if
    // gConexion is replaced.
    const ConexionRef con = gConexion;
    LlenaRejilla(r.filas, {QStringLiteral("Código"), kTituloDescripcion, QStringLiteral("Unidad")},
                 r.cantidad, 0, [con, s](int desde, int cuantas) {
                     sql::RecordsetRef pagina = EjecutaPaginaBusqueda(con, s, desde, cuantas);
                     if (!pagina) ManejaErrorBD(con);
                     return pagina;
                 });
    // Closes the first page only; each later page is read by a statement of its own.
    sql::CierraRecordset(r.filas);
}

// ---------------------------------------------------------------------------------------------

void InstalaEnlaceContableBusqueda(std::function<EnlaceBusqueda()> abre) { AbreEnlace() = std::move(abre); }

std::optional<QString> BuscaCatalogoConLocalizar(const controles::PeticionBusqueda& p)
{
    if (!p.catalogo) return std::nullopt;
    Localizar dlg(p.padre);
    dlg.FldEnca = datos::EncabezadoBusqueda(*p.catalogo);
    dlg.DabaseName = p.catalogo->tabla;
    // A key column named in the request takes precedence over the catalogue's own.
    dlg.FldCve = p.columnaClave.isEmpty() ? p.catalogo->clave.nombre : p.columnaClave;
    dlg.FldName = p.catalogo->descripcion.nombre;
    dlg.FldCveMaxLen = p.catalogo->clave.ancho;
    dlg.FldFiltro = p.restriccion;
    dlg.FldClasiF = p.porClave;
    dlg.FldTxtBUS = p.textoInicial;
    dlg.FldFind = 1;
    // The number marks that nothing was chosen. EligeRenglon stores a text, so the type test after
    // exec tells a cancelled search from a chosen key, even one that reads "0".
    dlg.CodigoSalida = 0;
    dlg.exec();
    if (dlg.CodigoSalida.typeId() != QMetaType::QString) return std::nullopt;
    return dlg.CodigoSalida.toString();
}

std::optional<std::pair<QString, QString>> BuscaDirectorioProveedores(QWidget* padre)
{
    Localizar dlg(padre);
    dlg.BDConta = 1;
    // Only the first character of the setting counts: a leading "1" gives 1, anything else, an
    // empty setting included, gives 0.
    dlg.TipoBD = Parametros().EMP_DBaseContableCta.startsWith(QLatin1Char('1')) ? 1 : 0;
    dlg.FldTipoDB = false;
    dlg.FldEnca = QStringLiteral("Directorio Proveedores");
    dlg.DabaseName = QStringLiteral("Directorio");
    dlg.FldName = QStringLiteral("DIR_NOM");
    dlg.FldCve = QStringLiteral("DIR_CVE");
    dlg.FldCveMaxLen = 10;
    dlg.FldSCveMaxLen = 0;
    // Leaves out key 0, which the test after the search could not tell from a cancelled one.
    dlg.FldFiltro = QStringLiteral("DIR_CVE <> 0");
    dlg.CodigoSalida = 0;
    dlg.exec();
    dlg.FldFind = 0;
    const QString clave = dlg.CodigoSalida.toString().trimmed();
    // A cancelled search leaves the number 0, which becomes "0" and is refused; a text that is not
    // a number also converts to 0. A key such as "123" passes and is returned as text with its
    // description.
    if (clave.isEmpty() || clave.toLongLong() <= 0) return std::nullopt;
    return std::make_pair(clave, dlg.Descripcion);
}

}  // namespace provexa::ui
