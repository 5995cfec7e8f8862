/*
 * Draws a window that lists requests matching an area and a date range, and opens a balloon with
 * the products of one request. The constructor lays out filters, grid and foot and connects the
 * handlers; Listar then reads the filters, runs the query and refills the grid. VerProductos takes
 * its folio from the text of the grid's first column, not from stored rows, so that column must
 * keep holding the folio. The balloon function takes its parent and anchor as arguments, so it
 * depends on no state of this window.
 */
#include "requests/forms/frm_listado.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "requests/colas_solicitudes.h"
#include "requests/listado_solicitudes.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/frm_tip.h"

namespace provexa::solicitudes {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

// Twips per pixel at 96 dpi: pixel positions are multiplied by it, and column widths given in
// twips are divided by it.
constexpr int kTwipsListado = 15;

}  // namespace

// Shows the text in a balloon whose corner is the bottom left of `ancla` in screen coordinates.
// The height and width come in twips, as does the position handed to SetBalloon.
void MuestraProductosSMS(QWidget* padre, QWidget* ancla, const QString& titulo, const QString& texto, bool letraFija,
                         long altoTwips, long anchoTwips)
{
    // An empty or one-character text opens no balloon at all.
    if (texto.size() < 2) return;
    const QPoint esquina = ancla->mapToGlobal(QPoint(0, ancla->height()));
    ui::FrmTip tip(padre);
    QString icono = QStringLiteral("i");
    // Liberation Mono and Sans stand for the fixed-width and the plain letters of the balloons.
    tip.SetBalloon(titulo, texto, esquina.x() * kTwipsListado, esquina.y() * kTwipsListado, icono, true, 0, altoTwips,
                   anchoTwips, letraFija ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans"));
    // Fixed-width text is laid out in columns, which wrapping would break, so the balloon grows to
    // fit the longest line instead. The measuring comes after SetBalloon because it uses the font
    // set there. With a longest line of 700 pixels, a balloon narrower than 760 is widened to 760;
    // a wider one keeps its size.
    if (letraFija) {
        tip.Texto()->setLineWrapMode(QPlainTextEdit::NoWrap);
        const QFontMetrics m(tip.Texto()->font());
        int ancho = 0;
        for (const QString& linea : texto.split(QStringLiteral("\r\n"))) ancho = std::max(ancho, m.horizontalAdvance(linea));
        if (ancho + 60 > tip.width()) tip.resize(ancho + 60, tip.height());
    }
    tip.exec();
}

// --- The list ---

frmListadoSMS::frmListadoSMS(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmListadoSMS"));
    setWindowTitle(textos::listado::kTitulo);
    // Closing the window destroys it, so no pointer to it may be used after "Salir".
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    auto* opciones = new controles::sFrame(QStringLiteral("Seleccione Opciones"), this);
    auto* go = new QGridLayout(opciones);
    Area = new FiltroAreaSMS(this, go, 0);
    txtFechaINI = CampoRangoSMS(this, sText::Fecha, true);
    txtFechaFIN = CampoRangoSMS(this, sText::Fecha, false);
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(new sLabel(this));
    // The cast relies on the label being the first item in the layout; adding another widget ahead
    // of it would make the cast wrong.
    static_cast<sLabel*>(fechas->itemAt(0)->widget())->setCaption(QStringLiteral("Fecha...  del"));
    fechas->addWidget(txtFechaINI);
    auto* al = new sLabel(this);
    al->setCaption(QStringLiteral("al"));
    fechas->addWidget(al);
    fechas->addWidget(txtFechaFIN);
    fechas->addStretch();
    go->addLayout(fechas, 3, 0, 1, 4);
    raiz->addWidget(opciones);

    FG = new QTableWidget(this);
    FG->setObjectName(QStringLiteral("FG"));
    const QStringList encabezados = {QStringLiteral("Solicitud"), QStringLiteral("Fecha Sol."), QStringLiteral("Dirección"),
                                     QStringLiteral("O b s e r v a c i o n e s"), QStringLiteral("Sel")};
    const int anchos[] = {855, 1125, 3075, 4995, 960};
    FG->setColumnCount(5);
    FG->setHorizontalHeaderLabels(encabezados);
    QFont negrita = FG->horizontalHeader()->font();
    negrita.setBold(true);
    FG->horizontalHeader()->setFont(negrita);
    const QFontMetrics medidas(negrita);
    // Each width is the design width in twips enlarged by 4/3, or the bold heading plus 14 pixels
    // if that is larger. For "Solicitud", 855 * 4 / 45 gives 76 pixels before the comparison.
    // Multiplying first keeps the integer division from losing precision early.
    for (int c = 0; c < 5; ++c)
        FG->setColumnWidth(c, std::max(anchos[c] * 4 / (3 * kTwipsListado), medidas.horizontalAdvance(encabezados[c]) + 14));
    FG->verticalHeader()->setVisible(false);
    FG->setWordWrap(false);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    FG->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: rgb(243, 249, 253); } "
                                     "QTableWidget::item:selected { background: rgb(0, 150, 255); color: white; }"));
    FG->setAlternatingRowColors(true);
    FG->setMinimumSize(760, 260);
    // The grid stays disabled until a listing finds rows; a later empty result leaves it enabled
    // with no rows.
    FG->setEnabled(false);
    raiz->addWidget(FG, 1);

    auto* pie = new QHBoxLayout;
    auto* solicitudes = new sLabel(this);
    solicitudes->setCaption(QStringLiteral("Solicitudes."));
    pie->addWidget(solicitudes);
    lblSolicitudes = new sLabel(this, QStringLiteral("lblSolicitudes"));
    pie->addWidget(lblSolicitudes);
    pie->addStretch();
    btnListar = new sButton(QStringLiteral("Ver Solicitudes"), this, QStringLiteral("btnListar"));
    btnPROCESAR = new sButton(QStringLiteral("Procesar"), this, QStringLiteral("btnPROCESAR"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    pie->addWidget(btnListar);
    pie->addWidget(btnPROCESAR);
    pie->addWidget(btnSALIR);
    raiz->addLayout(pie);

    connect(btnListar, &QPushButton::clicked, this, &frmListadoSMS::Listar);
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);
    // A double click on "Sel", column 4, starts editing the cell, so it must not open the balloon
    // as well.
    connect(FG, &QTableWidget::cellDoubleClicked, this, [this](int fila, int columna) {
        if (columna != 4) VerProductos(fila);
    });
    EscMueveFoco(btnPROCESAR, txtFechaFIN);
    EscMueveFoco(btnSALIR, btnPROCESAR);
    RangoFechasSMS(txtFechaINI, txtFechaFIN);

    txtFechaINI->setText(QDate::currentDate());
    txtFechaFIN->setText(QDate::currentDate());
    lblSolicitudes->setCaption(QStringLiteral("0"));
}

frmListadoSMS::~frmListadoSMS() { controles::MuestraAyuda(QString()); }

// Runs the query with the filters as they stand at this press; changing a field afterwards leaves
// the grid as it was.
void frmListadoSMS::Listar()
{
    FiltroListado f;
    f.fechaInicial = FechaFiltroSMS(txtFechaINI);
    f.fechaFinal = FechaFiltroSMS(txtFechaFIN);
    f.direccion = Area->Direccion();
    f.subdireccion = Area->Subdireccion();
    f.departamento = Area->Departamento();
    const auto filas = ConsultaListado(gConexion, f);
    // Returning before the grid is cleared keeps the previous rows and count on screen when the
    // query fails.
    if (!filas) return;  // the error handler has spoken
    llenando_ = true;
    FG->clearContents();
    FG->setRowCount(0);
    if (filas->empty()) {
        llenando_ = false;
        lblSolicitudes->setCaption(QStringLiteral("0"));
        Mensaje(textos::listado::kNadaEncontrado, Icono::Informacion, textos::listado::kTituloAviso);
        // With nothing found, the focus goes back to the filters so that the search can be
        // changed.
        PonFoco(Area->txtClaveDire);
        return;
    }
    FG->setEnabled(true);
    FG->setRowCount(int(filas->size()));
    for (int i = 0; i < int(filas->size()); ++i) {
        const QStringList celdas = CeldasListado((*filas)[size_t(i)]);
        for (int c = 0; c < celdas.size(); ++c) {
            auto* item = new QTableWidgetItem(celdas[c]);
            // Only "Sel" is editable; nothing of the window reads it.
            if (c != 4) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // The grid takes ownership of the item, and clearing or shrinking the grid deletes it.
            FG->setItem(i, c, item);
        }
    }
    llenando_ = false;
    lblSolicitudes->setCaption(QString::number(filas->size()));
    // Row 0 exists here because the empty result has already returned.
    FG->setCurrentCell(0, 0);
    FG->setFocus();
}

void frmListadoSMS::VerProductos(int fila)
{
    // Rejects a row outside the grid or one without a first cell, which would otherwise be
    // dereferenced below.
    if (fila < 0 || fila >= FG->rowCount() || !FG->item(fila, 0)) return;
    const QString mostrado = FG->item(fila, 0)->text();
    // Text that is not a number converts to 0 and is dropped by the next check; " 1234" gives
    // 1234.
    const int32_t folio = mostrado.trimmed().toInt();
    if (folio <= 0) return;
    const auto texto = ProductosListadoSMS(gConexion, folio);
    if (!texto) return;
    // The balloon hangs below the initial date field, whichever row was chosen, and the title uses
    // the folio as displayed. The fixed-width letter turns on the widening to the longest line.
    MuestraProductosSMS(this, txtFechaINI, TituloProductosSMS(mostrado), *texto, true, 4000, 9400);
    FG->setFocus();
}

// Adds the window to the form registry under its class name. The factory ignores both arguments
// and creates the window without a parent, so its release depends on the delete-on-close attribute
// set in the constructor.
void RegistraFormaListadoSMS()
{
    RegistraForma(QStringLiteral("frmListadoSMS"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmListadoSMS; });
}

}  // namespace provexa::solicitudes
