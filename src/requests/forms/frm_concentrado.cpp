/*
 * Joins several material and service requests into one concentrate, and cancels or prints a
 * concentrate by its folio. In the generation window, Listar fills the candidates, Procesar sums
 * the products of the ticked ones into an editable grid, and Generar saves that grid. `filas_`,
 * `filtroListado_` and `procesadas_` carry the state from one step to the next, so the steps must
 * run in that order. VentanaFolioConcentrado serves both cancellation and printout, and checks the
 * folio typed before it acts on it.
 */
#include "requests/forms/frm_concentrado.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "accountinglink/contexto_sesion.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "platform/texto/decimal.h"
#include "requests/folio_solicitud.h"
#include "requests/forms/frm_listado.h"
#include "requests/listado_solicitudes.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::solicitudes {

using controles::sButton;
using controles::sCheck;
using controles::sLabel;
using controles::sText;
namespace tc = textos::concentrado;

namespace {

// The column widths are written in twips; at 96 dots per inch, 15 of the 1440 twips in an inch
// make one pixel.
constexpr int kTwipsConcentrado = 15;
// The two indexes belong to different grids: 7 is a column of the candidates (FG) and 6 one of the
// products (fgProductos). They must follow the order of the headings in ConstruyeRejillas.
constexpr int kColumnaIncluir = 7;
constexpr int kColumnaPedir = 6;

// The editor of "Pedir": digits and the decimal point only.
class EditorPedirConcentrado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The pattern has no sign, so no negative quantity can be typed. It does let through an empty
    // text or a lone point, which ProductosDeRejilla later reads as 0. The validator is a child of
    // the editor and goes with it.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(padre, opcion, indice));
        if (e)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), e));
        return e;
    }
};

// Sets the columns of a grid with their headings (bold) and design widths.
void PreparaRejillaConcentrado(QTableWidget* g, const QStringList& encabezados, const std::vector<int>& anchos)
{
    // `anchos` needs at least as many entries as there are headings, because it is indexed below
    // without a check.
    g->setColumnCount(int(encabezados.size()));
    g->setHorizontalHeaderLabels(encabezados);
    QFont negrita = g->horizontalHeader()->font();
    negrita.setBold(true);
    g->horizontalHeader()->setFont(negrita);
    const QFontMetrics medidas(negrita);
    // A design width becomes pixels and is then enlarged by a third: 825 gives 825 * 4 / 45 = 73.
    // A heading that needs more room, with 14 pixels to spare, wins. It is measured in bold
    // because that is how it is drawn.
    for (int c = 0; c < int(encabezados.size()); ++c)
        g->setColumnWidth(c, std::max(anchos[size_t(c)] * 4 / (3 * kTwipsConcentrado),
                                      medidas.horizontalAdvance(encabezados[c]) + 14));
    g->verticalHeader()->setVisible(false);
    g->setWordWrap(false);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: rgb(243, 249, 253); } "
                                    "QTableWidget::item:selected { background: rgb(0, 150, 255); color: white; }"));
}

// A quantity as the grid shows it: a plain decimal text without grouping.
QString CantidadConcentrado(double v) { return QString::number(v, 'g', 15); }

}  // namespace

// --- Generation ---

frmGenerarConcentradoSol::frmGenerarConcentradoSol(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmGenerarConcentradoSol"));
    setWindowTitle(tc::kTituloGenerar);
    // The window deletes itself when closed, so it must be created with new and not used after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);

    auto* opciones = new controles::sFrame(QStringLiteral("Seleccione Opciones"), this);
    auto* go = new QGridLayout(opciones);
    go->setContentsMargins(6, 4, 6, 4);
    // The area fields take rows 0 to 2 of this grid; the attendant and the grouper follow in rows
    // 3 and 4, with the types and the dates in the columns to their right.
    Area = new FiltroAreaSMS(this, go, 0);
    ConstruyeTipos(go);
    ConstruyeFechas(go);
    ConstruyeAtencion(go);
    raiz->addWidget(opciones);
    ConstruyeRejillas(raiz);
    ConstruyePie(raiz);
    // Connected last, since the handlers and the Esc moves need the pointers that the steps above
    // have filled.
    ConectaControles();

    // The starting range is the whole working day of today, from 7:00 to 23:59.
    txtFechaINI->setText(QDate::currentDate());
    txtFechaFIN->setText(QDate::currentDate());
    txtHoraINI->setText(QStringLiteral("7"));
    txtHoraFIN->setText(QStringLiteral("23:59"));
}

// The request types, captioned as the company names them.
void frmGenerarConcentradoSol::ConstruyeTipos(QGridLayout* go)
{
    const CParametros& p = Parametros();
    auto* tipos = new controles::sFrame(QStringLiteral("Tipo de Solicitud "), this);
    auto* ht = new QVBoxLayout(tipos);
    ht->setContentsMargins(4, 2, 4, 2);
    // Entry 0 is a filler, so that the index is the type number itself, 1 to 5, in the captions,
    // in Check1 and in the filter's `tipos`.
    const QString nombresTipo[] = {QString(), p.EMP_NombreSMSTipoOrdinaria, p.EMP_NombreSMSTipoUrgente,
                                   p.EMP_NombreSMSTipoContrato, p.EMP_NombreSMSTipoAsignadaOrdinaria,
                                   p.EMP_NombreSMSTipoAsignadaUrgente};
    const char* kTipos[] = {"", "Ordinarias", "Urgentes", "Contratos", "Asignadas Ordinarias", "Asignadas Urgentes"};
    for (int i = 1; i <= 5; ++i) {
        // A company name made of blanks counts as missing and gives way to the built-in caption.
        const QString caption = nombresTipo[i].trimmed().isEmpty() ? QString::fromLatin1(kTipos[i]) : nombresTipo[i];
        Check1[size_t(i)] = new sCheck(caption, tipos, QStringLiteral("Check1(%1)").arg(i));
        ht->addWidget(Check1[size_t(i)]);
    }
    go->addWidget(tipos, 0, 4, 5, 1);
}

// The range of dates and times.
void frmGenerarConcentradoSol::ConstruyeFechas(QGridLayout* go)
{
    txtFechaINI = CampoRangoSMS(this, sText::Fecha, true);
    txtFechaFIN = CampoRangoSMS(this, sText::Fecha, false);
    txtHoraINI = CampoRangoSMS(this, sText::Hora, true);
    txtHoraFIN = CampoRangoSMS(this, sText::Hora, false);
    // Created without a parent; addLayout below hands it over to the outer grid.
    auto* fechas = new QGridLayout;
    fechas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha...  del")), 0, 0);
    fechas->addWidget(txtFechaINI, 0, 1);
    fechas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("al")), 0, 2);
    fechas->addWidget(txtFechaFIN, 0, 3);
    fechas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Hora...  de las")), 1, 0);
    fechas->addWidget(txtHoraINI, 1, 1);
    fechas->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("a  las")), 1, 2);
    fechas->addWidget(txtHoraFIN, 1, 3);
    go->addLayout(fechas, 0, 5, 2, 1);
}

// The attendant and the grouper.
void frmGenerarConcentradoSol::ConstruyeAtencion(QGridLayout* go)
{
    const CParametros& p = Parametros();
    txtClavePERSONA = new sText(this, QStringLiteral("txtClavePERSONA"), sText::Catalogo);
    txtClavePERSONA->setCatalogo(QStringLiteral("COM_PersonalCOMPRAS"));
    txtClavePERSONA->setAdoCampo(QStringLiteral("PCO_Clave"));
    // Narrower than the shared field of ClavePersonaSMS: beyond excluding key 0, the look-up is
    // held to persons with PCO_Tipo = 1.
    txtClavePERSONA->setCatRestriccionFija(QStringLiteral("PCO_Clave <> 0 AND PCO_Tipo = 1"));
    txtClavePERSONA->setMaxLength(4);
    txtClavePERSONA->setMaximumWidth(70);
    txtClavePERSONA->setHelp(QStringLiteral("Clave de la persona de 1 a 999, Nada y enter = Todas"));
    lblPERSONA = ui::Etiqueta(this, QStringLiteral("lblPERSONA"));
    lblPERSONA->setFrameShape(QFrame::Box);
    lblPERSONA->setMinimumWidth(220);
    txtClavePERSONA->setLabel(lblPERSONA);
    go->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Sólo las que está atendiendo..")), 3, 0);
    go->addWidget(txtClavePERSONA, 3, 1);
    go->addWidget(lblPERSONA, 3, 2, 1, 2);

    txtAgrupador = new sText(this, QStringLiteral("txtAgrupador"), sText::Catalogo);
    txtAgrupador->setCatalogo(QStringLiteral("GEN_AgrupadorProducto"));
    txtAgrupador->setAdoCampo(QStringLiteral("AGP_Clave"));
    txtAgrupador->setCatRestriccionFija(QStringLiteral("AGP_Clave <> 0"));
    txtAgrupador->setMaxLength(4);
    txtAgrupador->setMaximumWidth(70);
    lblNomAgrupador = ui::Etiqueta(this, QStringLiteral("lblNomAgrupador"));
    txtAgrupador->setLabel(lblNomAgrupador);
    auto* lblAgrupador = ui::Etiqueta(this, QStringLiteral("lblAgrupador"), QStringLiteral("Sólo las de este Agrupador.."));
    go->addWidget(lblAgrupador, 4, 0);
    go->addWidget(txtAgrupador, 4, 1);
    go->addWidget(lblNomAgrupador, 4, 2, 1, 2);
    // Without the parameter the three controls are built but hidden, so the pointers stay valid.
    // Listar and Generar ask isVisible() and take a hidden grouper as 0.
    for (QWidget* w : std::initializer_list<QWidget*>{lblAgrupador, txtAgrupador, lblNomAgrupador})
        w->setVisible(p.PAR_AgrupadorEnSMS);
}

// The candidates, and in front of them once processed, the product summary.
void frmGenerarConcentradoSol::ConstruyeRejillas(QVBoxLayout* raiz)
{
    // Two pages share one place: the candidates, which come first and so are shown at the start,
    // and the product selection that Procesar brings forward.
    pila_ = new QStackedWidget(this);
    FG = new QTableWidget(pila_);
    FG->setObjectName(QStringLiteral("FG"));
    PreparaRejillaConcentrado(FG,
                              {QStringLiteral("Solicitud"), QStringLiteral("Fecha Sol."), QStringLiteral("Fecha Aut."),
                               QStringLiteral("Hora"), QStringLiteral("Tipo"), QStringLiteral("Sit."),
                               QStringLiteral("Con.Com."), QStringLiteral("Incluir"), QStringLiteral("Atendiendo solicitud"),
                               QStringLiteral("O b s e r v a c i o n e s")},
                              {825, 1245, 1245, 600, 600, 600, 900, 900, 1935, 6000});
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Nothing is edited as text here; the tick in "Incluir" is a check state and works without an
    // edit trigger.
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->setMinimumSize(1000, 260);
    // Closed until Listar has found at least one request.
    FG->setEnabled(false);
    pila_->addWidget(FG);

    fraSeleccion = new controles::sFrame(QStringLiteral("Selección productos y cantidades a solicitar:"), pila_,
                                         QStringLiteral("fraSeleccion"));
    auto* vs = new QVBoxLayout(fraSeleccion);
    fgProductos = new QTableWidget(fraSeleccion);
    fgProductos->setObjectName(QStringLiteral("fgProductos"));
    PreparaRejillaConcentrado(fgProductos,
                              {QStringLiteral("Codigo"), QStringLiteral("Descripción"), QStringLiteral("Unidad"),
                               QStringLiteral("Solicitados"), QStringLiteral("Existencia"), QStringLiteral("Diferencia"),
                               QStringLiteral("Pedir")},
                              {900, 4500, 960, 1005, 1005, 1005, 1005});
    // Any click or key may begin an edit, but Procesar takes the editable flag from every column
    // except "Pedir".
    fgProductos->setEditTriggers(QAbstractItemView::AllEditTriggers);
    fgProductos->setItemDelegateForColumn(kColumnaPedir, new EditorPedirConcentrado(fgProductos));
    vs->addWidget(fgProductos, 1);
    auto* hs = new QHBoxLayout;
    btnImprimir = new sButton(QStringLiteral("Imprimir"), fraSeleccion, QStringLiteral("btnImprimir"));
    btnCancelar = new sButton(QStringLiteral("Cancelar"), fraSeleccion, QStringLiteral("btnCancelar"));
    btnGenerar = new sButton(QStringLiteral("Generar"), fraSeleccion, QStringLiteral("btnGenerar"));
    txtConsecutivo = new sText(fraSeleccion, QStringLiteral("txtConsecutivo"), sText::Numero);
    txtConsecutivo->setMaximumWidth(100);
    // Filled by the program alone: Generar writes the proposed folio first and then the one really
    // saved.
    txtConsecutivo->setReadOnly(true);
    hs->addWidget(ui::Etiqueta(fraSeleccion, QString(), QStringLiteral("Consecutivo SMS")));
    hs->addWidget(txtConsecutivo);
    hs->addStretch();
    hs->addWidget(btnImprimir);
    hs->addWidget(btnCancelar);
    hs->addWidget(btnGenerar);
    vs->addLayout(hs);
    pila_->addWidget(fraSeleccion);
    raiz->addWidget(pila_, 1);
}

// The count and the buttons.
void frmGenerarConcentradoSol::ConstruyePie(QVBoxLayout* raiz)
{
    auto* pie = new QHBoxLayout;
    pie->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Solicitudes.")));
    lblSolicitudes = ui::Etiqueta(this, QStringLiteral("lblSolicitudes"), QStringLiteral("0"));
    pie->addWidget(lblSolicitudes);
    pie->addStretch();
    btnListar = new sButton(QStringLiteral("Ver Solicitudes"), this, QStringLiteral("btnListar"));
    btnPROCESAR = new sButton(QStringLiteral("Procesar"), this, QStringLiteral("btnPROCESAR"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    pie->addWidget(btnListar);
    pie->addWidget(btnPROCESAR);
    pie->addWidget(btnSALIR);
    raiz->addLayout(pie);
}

// The buttons, the candidates' double click, the boxes; Esc steps back from the buttons.
void frmGenerarConcentradoSol::ConectaControles()
{
    connect(btnListar, &QPushButton::clicked, this, &frmGenerarConcentradoSol::Listar);
    connect(btnPROCESAR, &QPushButton::clicked, this, &frmGenerarConcentradoSol::Procesar);
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);
    connect(btnImprimir, &QPushButton::clicked, this, &frmGenerarConcentradoSol::ImprimirListado);
    // Cancelling just turns back to the candidates, whose ticks are kept. Another Procesar
    // rebuilds the products, so quantities edited before are lost.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { pila_->setCurrentWidget(FG); });
    connect(btnGenerar, &QPushButton::clicked, this, &frmGenerarConcentradoSol::Generar);
    connect(FG, &QTableWidget::cellDoubleClicked, this, [this](int fila, int columna) {
        // The tick column is left out so that two quick clicks on a box do not open the product
        // window.
        if (columna != kColumnaIncluir) VerProductos(fila);
    });
    // Entry 0 of Check1 holds no box, so the range starts at the second element.
    new CasillasFiltroSMS(this, std::vector<sCheck*>(Check1.begin() + 1, Check1.end()));
    // Repeated Esc walks back from Salir to Procesar and from there to the end time.
    EscMueveFoco(btnPROCESAR, txtHoraFIN);
    EscMueveFoco(btnSALIR, btnPROCESAR);
    RangoFechasSMS(txtFechaINI, txtFechaFIN);
    RangoHorasSMS(txtHoraINI, txtHoraFIN);
}

// Clears the help line here too, because a window destroyed together with its parent does not pass
// through closeEvent.
frmGenerarConcentradoSol::~frmGenerarConcentradoSol() { controles::MuestraAyuda(QString()); }

// Reads the filter from the controls, asks for the candidates and rebuilds the first grid. If the
// query fails, the earlier list and its saved filter stay untouched.
void frmGenerarConcentradoSol::Listar()
{
    FiltroListado f;
    for (int i = 1; i <= 5; ++i) f.tipos[size_t(i)] = Check1[size_t(i)]->Value();
    f.fechaInicial = FechaFiltroSMS(txtFechaINI);
    f.fechaFinal = FechaFiltroSMS(txtFechaFIN);
    f.horaInicial = txtHoraINI->TextoSinFormato();
    f.horaFinal = txtHoraFIN->TextoSinFormato();
    f.direccion = Area->Direccion();
    f.subdireccion = Area->Subdireccion();
    f.departamento = Area->Departamento();
    // The person is passed by the name shown in the label, not by the key typed.
    f.persona = lblPERSONA->Caption();
    f.agrupador = txtAgrupador->isVisible() ? txtAgrupador->TextoSinFormato().trimmed().toInt() : 0;
    const auto filas = ConsultaCandidatos(gConexion, f);
    if (!filas) return;  // the error handler has spoken
    // Row i of the grid is element i of `filas_`. Incluidas and VerProductos count on this, so the
    // grid must not be sorted or have rows moved on its own.
    filas_ = *filas;
    // The filter is kept as it was when the list was made, so Generar records the one that
    // produced the candidates even if the fields have changed since.
    filtroListado_ = f;
    FG->clearContents();
    FG->setRowCount(0);
    pila_->setCurrentWidget(FG);
    if (filas_.empty()) {
        lblSolicitudes->setCaption(QStringLiteral("0"));
        Mensaje(tc::kNadaEncontrado, Icono::Informacion, tc::kTituloAviso);
        PonFoco(Area->txtClaveDire);
        return;
    }
    FG->setEnabled(true);
    FG->setRowCount(int(filas_.size()));
    for (int i = 0; i < int(filas_.size()); ++i) {
        const QStringList celdas = CeldasCandidato(filas_[size_t(i)]);
        for (int c = 0; c < celdas.size(); ++c) {
            auto* item = new QTableWidgetItem(c == kColumnaIncluir ? QString() : celdas[c]);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == kColumnaIncluir) {
                // A check box: no empty or mistyped cell can count as included.
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            } else if (c != 0 && c != 8 && c != 9) {
                // The request number, the attendance and the observations keep the default
                // alignment to the left; the other text columns are centred.
                item->setTextAlignment(Qt::AlignCenter);
            }
            FG->setItem(i, c, item);
        }
    }
    lblSolicitudes->setCaption(QString::number(filas_.size()));
    // The cursor starts on the tick of the first row, ready for marking from the keyboard.
    FG->setCurrentCell(0, kColumnaIncluir);
    FG->setFocus();
}

// A row outside the grid has no item and is passed over in silence.
void frmGenerarConcentradoSol::MarcaIncluir(int fila, bool incluir)
{
    if (auto* item = FG->item(fila, kColumnaIncluir)) item->setCheckState(incluir ? Qt::Checked : Qt::Unchecked);
}

// Gives the folios of the ticked rows in grid order, taken from `filas_` and not from the cell
// text. Both limits are tested because Generar empties `filas_` while the blanked rows remain in
// the grid.
QList<int32_t> frmGenerarConcentradoSol::Incluidas() const
{
    QList<int32_t> r;
    for (int i = 0; i < FG->rowCount() && i < int(filas_.size()); ++i) {
        const QTableWidgetItem* item = FG->item(i, kColumnaIncluir);
        if (item && item->checkState() == Qt::Checked) r << filas_[size_t(i)].folio;
    }
    return r;
}

// Sums the products of the ticked requests and shows them for editing. It writes nothing to the
// database; it prepares what Generar will save.
void frmGenerarConcentradoSol::Procesar()
{
    const QList<int32_t> incluidas = Incluidas();
    // A concentrate joins requests, so at least two are needed.
    if (incluidas.size() < 2) {
        Mensaje(tc::kMenosDeDos, Icono::Informacion, windowTitle());
        PonFoco(FG);
        return;
    }
    const auto resumen = ResumenConcentrado(gConexion, incluidas);
    // No value means that the query failed, unlike the empty summary below, which is a valid
    // answer and gets its own message.
    if (!resumen) return;
    if (resumen->empty()) {
        Mensaje(tc::kSinResumen, Icono::Informacion, windowTitle());
        return;
    }
    LimpiaProductos();
    fgProductos->setRowCount(int(resumen->size()));
    for (int i = 0; i < int(resumen->size()); ++i) {
        const ProductoConcentrado& p = (*resumen)[size_t(i)];
        // The order of the cells must match the headings and the column numbers that
        // ProductosDeRejilla reads.
        const QStringList celdas = {p.codigo, p.descripcion, p.unidad, CantidadConcentrado(p.solicitados),
                                    CantidadConcentrado(p.existencia), CantidadConcentrado(p.diferencia),
                                    CantidadConcentrado(p.pedir)};
        for (int c = 0; c < celdas.size(); ++c) {
            auto* item = new QTableWidgetItem(celdas[c]);
            if (c != kColumnaPedir) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // The columns from 3 on are quantities and are aligned to the right.
            if (c >= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            fgProductos->setItem(i, c, item);
        }
    }
    // Remembers which requests the products were summed from; Generar compares the ticks with this
    // list before it saves.
    procesadas_ = incluidas;
    // A new summary has not been printed yet, so Generar will offer the listing again.
    listadoImpreso_ = false;
    txtConsecutivo->clear();
    pila_->setCurrentWidget(fraSeleccion);
    fgProductos->setCurrentCell(0, kColumnaPedir);
    fgProductos->setFocus();
}

// Rebuilds the products from the cells, so that quantities edited in "Pedir" reach both the
// listing and the saved request. The other values come back from text as well, and so with up to
// 15 significant digits.
std::vector<ProductoConcentrado> frmGenerarConcentradoSol::ProductosDeRejilla() const
{
    std::vector<ProductoConcentrado> r;
    const auto texto = [this](int fila, int c) {
        const QTableWidgetItem* item = fgProductos->item(fila, c);
        return item ? item->text() : QString();
    };
    // Text that is no number counts as 0, as does a cell without an item, so an emptied "Pedir"
    // asks for nothing.
    const auto numero = [&](int fila, int c) {
        bool ok = false;
        const double v = texto(fila, c).trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    };
    for (int i = 0; i < fgProductos->rowCount(); ++i) {
        ProductoConcentrado p;
        p.codigo = texto(i, 0);
        p.descripcion = texto(i, 1);
        p.unidad = texto(i, 2);
        p.solicitados = numero(i, 3);
        p.existencia = numero(i, 4);
        p.diferencia = numero(i, 5);
        p.pedir = numero(i, 6);
        r.push_back(std::move(p));
    }
    return r;
}

void frmGenerarConcentradoSol::LimpiaProductos()
{
    fgProductos->clearContents();
    fgProductos->setRowCount(0);
}

void frmGenerarConcentradoSol::ImprimirListado()
{
    if (fgProductos->rowCount() == 0) {
        Mensaje(tc::kListadoVacio, Icono::Informacion, windowTitle());
        return;
    }
    // Marked before the printing starts, so Generar does not offer the listing again whatever
    // comes of it.
    listadoImpreso_ = true;
    // Override cursors are stacked by Qt, so each one set needs its own restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImprimeListadoConcentrado(ProductosDeRejilla());
    QApplication::restoreOverrideCursor();
}

// Saves the concentrate in stages: propose a folio, check the process date and the ticks, offer
// the listing, gather the data, save, and then reset the window. Every early return leaves the
// product grid in place, so the user can correct the matter and try again.
void frmGenerarConcentradoSol::Generar()
{
    const ContextoSesion ctx;
    bool ok = false;
    const int32_t propuesto = SiguienteDOCTO(*ctx.empresa, int32_t(Parametros().PAR_FolioInicialSMS), ok);
    if (!ok) {
        // The warning's answer decides whether the window closes as well; in both cases nothing is
        // saved.
        if (AvisaFallaSiguienteDOCTO(*ctx.empresa)) close();
        return;
    }
    // This number is a proposal and is shown at once; the save may end with another one.
    txtConsecutivo->setText(propuesto);
    // The date is tested before the user is asked anything. GeneraConcentrado can still answer
    // FechaProceso, which is handled below.
    if (!FechaProcesoPermiteConcentrado(ctx.fecha, QDate::currentDate())) {
        Mensaje(tc::kFechaProceso, Icono::Pregunta);
        return;
    }
    // The lines must agree with the requests they are generated from.
    if (Incluidas() != procesadas_) {
        // The way out is to run Procesar again, which sums the products from the present ticks.
        Mensaje(tc::kMarcasCambiaron, Icono::Informacion, windowTitle());
        return;
    }
    // Asked when this summary has not been sent to print. A "No" skips the listing and the
    // generation goes on.
    if (!listadoImpreso_ &&
        Pregunta(tc::kPreguntaListado, windowTitle(), Botones::SiNo, Icono::Pregunta) == Respuesta::Si)
        ImprimirListado();

    // Sources and filter come from the earlier steps, and the products from the grid as it now
    // stands, edits included.
    DatosConcentrado d;
    d.fuentes = procesadas_;
    d.filtro = filtroListado_;
    d.productos = ProductosDeRejilla();
    d.folioPropuesto = propuesto;
    d.agrupador = txtAgrupador->isVisible() ? txtAgrupador->TextoSinFormato().trimmed().toInt() : 0;
    d.parametros = ParametrosConcentrado::DeSesion();
    d.usuario = int(int16_t(ctx.usuario));  // the short user id, as the session keeps it
    d.ahora = QDateTime::currentDateTime();
    d.fechaProceso = ctx.fecha;
    const ResultadoConcentrado r = GeneraConcentrado(ctx, *ctx.empresa, d);
    switch (r.estado) {
    case ResultadoConcentrado::Falla:
        // When the first call returns true, the general error messages below are skipped.
        if (ReportaGuardadoCortado(gConexion)) return;
        Mensaje(tc::kErrorTransaccion, Icono::Critico, tc::kTituloError);
        ManejaErrorBD(gConexion);
        return;
    // Some of the source requests can no longer be used; the message names them from the result,
    // and the grids stay as they are.
    case ResultadoConcentrado::FuentesNoDisponibles:
        Mensaje(MensajeFuentesNoDisponibles(r.noDisponibles), Icono::Informacion, windowTitle());
        return;
    case ResultadoConcentrado::FechaProceso:
        Mensaje(tc::kFechaProceso, Icono::Pregunta);
        return;
    case ResultadoConcentrado::Generado:
        break;
    }
    // The folio proposed at the start was not the one saved, so the user is told both numbers
    // before the field is corrected.
    if (r.folioMovido) Mensaje(MensajeFolioMovido(r.folio, propuesto));
    txtConsecutivo->setText(r.folio);
    Mensaje(tc::kGenerado.arg(r.folio), Icono::Informacion, tc::kTituloGenerado);
    // The candidates' cells are blanked; the count stays until the next listing.
    filas_.clear();
    // The rows stay but lose their text. `filas_` is already empty, so a double click or a count
    // of ticks finds nothing in them.
    for (int i = 0; i < FG->rowCount(); ++i)
        for (int c = 0; c < FG->columnCount(); ++c)
            if (QTableWidgetItem* item = FG->item(i, c)) {
                item->setText(QString());
                // An empty QVariant removes the check box itself; an unticked state would still
                // draw one.
                item->setData(Qt::CheckStateRole, QVariant());
            }
    // Cleared together with the products, so nothing of the finished concentrate can pass into the
    // next.
    procesadas_.clear();
    LimpiaProductos();
    pila_->setCurrentWidget(FG);
    PonFoco(Area->txtClaveDire);
}

void frmGenerarConcentradoSol::VerProductos(int fila)
{
    // Also stops the rows left blank after a generation, since `filas_` is empty by then.
    if (fila < 0 || fila >= int(filas_.size())) return;
    const QString mostrado = FG->item(fila, 0) ? FG->item(fila, 0)->text() : QString();
    // The folio is read from the text shown; an empty or non-numeric cell gives 0 and ends the
    // call.
    const int32_t folio = mostrado.trimmed().toInt();
    if (folio <= 0) return;
    const auto texto = ProductosCandidatoSMS(gConexion, folio);
    if (!texto) return;
    MuestraProductosSMS(this, lblPERSONA, TituloProductosSMS(mostrado), *texto, false, 4000, 7400);
    FG->setFocus();
}

void frmGenerarConcentradoSol::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    e->accept();
}

// --- Cancellation and printout ---

VentanaFolioConcentrado::VentanaFolioConcentrado(bool cancelacion, QWidget* padre) : QWidget(padre), cancelacion_(cancelacion)
{
    // One class makes both windows: `cancelacion` chooses the object name, the title and the
    // action button.
    setObjectName(cancelacion ? QStringLiteral("frmCancelacionConcentradoSMS") : QStringLiteral("frmImpresionConcentradoSMS"));
    setWindowTitle(cancelacion ? tc::kTituloCancelar : tc::kTituloImprimir);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* g = new QGridLayout(this);
    txtConsecutivo = new sText(this, QStringLiteral("txtConsecutivo"), sText::Numero);
    txtConsecutivo->setAlineacion(1);
    txtConsecutivo->setMaximumWidth(110);
    txtConsecutivo->setHelp(QStringLiteral("Número del consecutivo de la SOLICITUD de MATERIALES y SERVICIOS"));
    lblFechaCaptura = ui::Etiqueta(this, QStringLiteral("lblFechaCaptura"));
    lblFechaCaptura->setFrameShape(QFrame::Box);
    lblObservaciones = ui::Etiqueta(this, QStringLiteral("lblObservaciones"));
    lblObservaciones->setWordWrap(true);
    lblObservaciones->setFrameShape(QFrame::Box);
    lblObservaciones->setMinimumSize(420, 60);
    lblObservaciones->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Consecutivo SMS")), 0, 0);
    g->addWidget(txtConsecutivo, 0, 1);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha captura")), 1, 0);
    g->addWidget(lblFechaCaptura, 1, 1, 1, 2);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Observaciones")), 2, 0, Qt::AlignTop);
    g->addWidget(lblObservaciones, 2, 1, 1, 3);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    // The button of the other mode is not created, so code that uses btnPROCESAR or btnIMPRIMIR
    // must first know the mode.
    if (cancelacion) {
        btnPROCESAR = new sButton(QStringLiteral("Procesar"), this, QStringLiteral("btnPROCESAR"));
        botones->addWidget(btnPROCESAR);
        connect(btnPROCESAR, &QPushButton::clicked, this, &VentanaFolioConcentrado::Cancelar);
    } else {
        btnIMPRIMIR = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("btnIMPRIMIR"));
        botones->addWidget(btnIMPRIMIR);
        connect(btnIMPRIMIR, &QPushButton::clicked, this, &VentanaFolioConcentrado::Imprimir);
    }
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    botones->addWidget(btnSALIR);
    g->addLayout(botones, 3, 0, 1, 4);
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);
    // Leaving the field checks the folio typed; a refused folio keeps the focus there.
    connect(txtConsecutivo, &sText::Validar, this, [this](const QVariant&, bool* cancelar) { *cancelar = !RevisaFolio(); });
}

// Returned as a double, and not as an integer, so that RevisaFolio can still see a fraction or a
// number that is too large.
double VentanaFolioConcentrado::NumeroEscrito() const
{
    // An empty field, or one holding no number, is 0.
    bool ok = false;
    const double n = txtConsecutivo->TextoSinFormato().trimmed().toDouble(&ok);
    return ok ? n : 0.0;
}

// The conversion drops a fraction, 123.9 becoming 123, and has no defined result beyond 32 bits.
// Call it after RevisaFolio has returned true for the same text.
int32_t VentanaFolioConcentrado::Folio() const { return int32_t(NumeroEscrito()); }

// Checks the number typed and shows the date and observations of the request it names. True means
// an existing concentrate; false leaves the reason on the screen. It runs on leaving the field and
// again before cancelling or printing.
bool VentanaFolioConcentrado::RevisaFolio()
{
    const double n = NumeroEscrito();
    // A number no folio can be (a fraction, or beyond 32 bits) names no request: cut down to
    // 32 bits it would name another concentrate, which could then be cancelled by mistake.
    if (n != std::floor(n) || n < double(std::numeric_limits<int32_t>::min()) ||
        n > double(std::numeric_limits<int32_t>::max())) {
        // For example, 4294967301 is 2^32 + 5 and could turn into folio 5 if cut down. The message
        // shows the number as typed, with up to 15 digits.
        Mensaje(tc::kNoExiste.arg(QString::number(n, 'g', 15)), Icono::Informacion, windowTitle());
        PonFoco(txtConsecutivo);
        return false;
    }
    const int32_t folio = int32_t(n);
    const auto r = RevisaFolioConcentrado(gConexion, folio);
    // The read failed, so nothing can be said about the folio, and it is refused.
    if (!r) return false;
    if (!r->existe) {
        Mensaje(tc::kNoExiste.arg(folio), Icono::Informacion, windowTitle());
        PonFoco(txtConsecutivo);
        return false;
    }
    // Filled before the test for a concentrate, so the user also sees which ordinary request the
    // number belongs to.
    lblFechaCaptura->setCaption(FechaCorta(r->fecha));
    lblObservaciones->setCaption(r->observaciones);
    if (!r->esConcentrado) {
        Mensaje(tc::kNoEsConcentrado.arg(folio), Icono::Informacion, windowTitle());
        PonFoco(txtConsecutivo);
        return false;
    }
    return true;
}

// Checks the folio, asks for confirmation, and then turns each outcome of the cancellation into a
// message.
void VentanaFolioConcentrado::Cancelar()
{
    // Checked again at the click, since the request may have changed in the database after the
    // field was left.
    if (!RevisaFolio()) return;
    if (Pregunta(tc::kPreguntaCancelar, windowTitle(), Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) {
        PonFoco(txtConsecutivo);
        return;
    }
    // Receives the folio of the other concentrate, which the message for EnOtroConcentrado shows.
    int32_t posterior = 0;
    const ContextoSesion ctx;
    // The folio goes in twice, as a number and as the trimmed text that was typed.
    switch (CancelaConcentrado(ctx, *ctx.empresa, Folio(), txtConsecutivo->TextoSinFormato().trimmed(), &posterior)) {
    case FinCancelacionConcentrado::Cancelado:
        Mensaje(tc::kCancelado, Icono::Informacion, windowTitle());
        // The window is emptied on success alone; after a refusal the data stay in view beside the
        // reason.
        lblFechaCaptura->setCaption(QString());
        lblObservaciones->setCaption(QString());
        txtConsecutivo->clear();
        break;
    case FinCancelacionConcentrado::ConOrdenes:
        Mensaje(tc::kConOrdenes, Icono::Informacion, windowTitle());
        break;
    case FinCancelacionConcentrado::ConCotizaciones:
        Mensaje(tc::kConCotizaciones, Icono::Informacion, windowTitle());
        break;
    case FinCancelacionConcentrado::NoExiste:
        Mensaje(tc::kNoExiste.arg(Folio()), Icono::Informacion, windowTitle());
        break;
    case FinCancelacionConcentrado::NoEsConcentrado:
        Mensaje(tc::kNoEsConcentrado.arg(Folio()), Icono::Informacion, windowTitle());
        break;
    case FinCancelacionConcentrado::EnOtroConcentrado:
        Mensaje(tc::kEnOtroConcentrado.arg(posterior), Icono::Informacion, windowTitle());
        break;
    case FinCancelacionConcentrado::Falla:
        ManejaErrorBD(gConexion);
        break;
    }
    // Every outcome ends in the folio field, ready for another number.
    PonFoco(txtConsecutivo);
}

void VentanaFolioConcentrado::Imprimir()
{
    if (!RevisaFolio()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FinImpresionConcentrado fin = ImprimeConcentrado(gConexion, Folio());
    // Restored before the message below, which would otherwise open under the wait cursor.
    QApplication::restoreOverrideCursor();
    // SinDatos is the one result reported here; after the others the window stays as it is, with
    // no message of its own.
    if (fin == FinImpresionConcentrado::SinDatos) {
        Mensaje(tc::kSinInformacion, Icono::Informacion, windowTitle());
        PonFoco(txtConsecutivo);
    }
}

frmCancelacionConcentradoSMS::frmCancelacionConcentradoSMS(QWidget* padre) : VentanaFolioConcentrado(true, padre) {}
frmImpresionConcentradoSMS::frmImpresionConcentradoSMS(QWidget* padre) : VentanaFolioConcentrado(false, padre) {}

// Registers the three windows under their object names, and the request list with them, so one
// call covers them all. Unlike forms that can fail to prepare, these factories return the new
// window directly.
void RegistraFormasConcentrado()
{
    RegistraForma(QStringLiteral("frmGenerarConcentradoSol"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmGenerarConcentradoSol; });
    RegistraForma(QStringLiteral("frmCancelacionConcentradoSMS"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmCancelacionConcentradoSMS; });
    RegistraForma(QStringLiteral("frmImpresionConcentradoSMS"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmImpresionConcentradoSMS; });
    RegistraFormaListadoSMS();
}

}  // namespace provexa::solicitudes
