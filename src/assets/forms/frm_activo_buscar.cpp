/*
 * Searches the assets for the typed text, lists the matches and hands the chosen key and
 * description to the caller through two globals. A search starts when the text box ends its edit
 * with a text other than the one searched last, which buscado_ remembers. A double-click in the
 * grid, or Return or Enter on it, runs Elige, which fills the globals and closes the dialog as
 * accepted; the exit button rejects it and leaves them as they were.
 */
#include "assets/forms/frm_activo_buscar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "assets/busqueda_activos.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "ui/forms/ayudas_forma.h"
#include "platform/controls/stext.h"

namespace provexa::activos {
namespace {

// Widths of the four columns in twips.
constexpr int kAnchosBusquedaActivos[] = {1000, 1350, 1350, 6500};

}  // namespace

frmActivo_Buscar::frmActivo_Buscar(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmActivo_Buscar"));
    setWindowTitle(QStringLiteral("Búsqueda de  Activos"));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Buscar Activo"), this);
    titulo->setObjectName(QStringLiteral("NewSkin1"));
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    raiz->addWidget(titulo);

    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Buscar"), this);
    txtBuscar = new QLineEdit(this);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    etiqueta->setBuddy(txtBuscar);
    // The constructor connects no click to this button: pressing it takes the focus from
    // txtBuscar, and the end of that edit starts the search.
    btnBuscar = new QPushButton(QStringLiteral("Buscar"), this);
    btnBuscar->setObjectName(QStringLiteral("btnBuscar"));
    btnBuscar->setAutoDefault(false);
    fila->addWidget(etiqueta);
    fila->addWidget(txtBuscar, 1);
    fila->addWidget(btnBuscar);
    raiz->addLayout(fila);

    FG = new QTableWidget(0, 4, this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setHorizontalHeaderLabels({QStringLiteral("Clave"), QStringLiteral("No. Inventario"),
                                   QStringLiteral("No. Resguardo"), QStringLiteral("Descripción")});
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->verticalHeader()->hide();
    FG->verticalHeader()->setDefaultSectionSize(20);
    // Adds up the column widths for the resize at the end. When no heading needs more room, the
    // columns take 66 + 90 + 90 + 433 = 679 pixels, so ancho ends at 709 and the window is 733
    // wide.
    int ancho = 30;
    for (int c = 0; c < 4; ++c) {
        // The designed width, or the heading's when this screen's font needs more.
        const int w = std::max(kAnchosBusquedaActivos[c] / 15, FG->horizontalHeader()->sectionSizeHint(c) + 8);
        FG->setColumnWidth(c, w);
        ancho += w;
    }
    // The filter sees Return and Enter before the table handles them, so they can pick the current
    // row.
    FG->installEventFilter(this);
    raiz->addWidget(FG, 1);

    lblNoEncontrado = new QLabel(QStringLiteral("< No se encontraron registros con esas características >"), this);
    lblNoEncontrado->setObjectName(QStringLiteral("lblNoEncontrado"));
    lblNoEncontrado->setAlignment(Qt::AlignCenter);
    lblNoEncontrado->hide();
    raiz->addWidget(lblNoEncontrado);

    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    btnSalir = new QPushButton(QStringLiteral("Salir"), this);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    // Buttons in a QDialog are auto-default, and Enter in the text box could press one. With this
    // off on both buttons, Enter there ends the edit and does not close the window.
    btnSalir->setAutoDefault(false);
    pie->addWidget(btnSalir);
    raiz->addLayout(pie);

    controles::AlDejarCampo(txtBuscar, this, [this] {
        // The value changed since the last search (leaving the box within this window, or Enter).
        if (txtBuscar->text() != buscado_) Busca();
    });
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::reject);
    connect(FG, &QTableWidget::cellDoubleClicked, this, [this] { Elige(); });
    resize(ancho + 24, 420);
}

// The search box ends its edit as it goes, after the text searched last.
frmActivo_Buscar::~frmActivo_Buscar() { ui::DesconectaAlDestruir(this); }

void frmActivo_Buscar::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centres on the first show only, so a window shown again stays where the user left it.
    if (centrado_) return;
    centrado_ = true;
    CentraForma(this);
    lblNoEncontrado->hide();
}

void frmActivo_Buscar::Busca()
{
    const QString texto = txtBuscar->text();
    // With no text or no connection the previous results stay in the grid.
    if (texto.isEmpty() || !gConexion) return;
    const ResultadoBusquedaActivos r = BuscaActivos(*gConexion, texto);
    // A failed search leaves buscado_ as it was, so the same text still counts as new and can be
    // tried again by leaving the box.
    if (!r.ok) return;
    // The box and buscado_ both take the text as the search returned it. If only one did, they
    // could differ and leaving the box would repeat the search.
    txtBuscar->setText(r.textoCaja);
    buscado_ = r.textoCaja;
    FG->setRowCount(0);
    // The old rows are already gone here, so an empty result shows an empty grid with the message,
    // and the focus goes back to the box for another text.
    if (r.filas.empty()) {
        txtBuscar->setFocus();
        lblNoEncontrado->show();
        return;
    }
    FG->setRowCount(int(r.filas.size()));
    for (int i = 0; i < int(r.filas.size()); ++i) {
        const FilaBusquedaActivo& f = r.filas[size_t(i)];
        FG->setItem(i, 0, new QTableWidgetItem(QString::number(f.clave)));
        FG->setItem(i, 1, new QTableWidgetItem(f.inventario));
        FG->setItem(i, 2, new QTableWidgetItem(QString::number(f.resguardo)));
        FG->setItem(i, 3, new QTableWidgetItem(f.descripcion));
    }
    // Makes the first match current, since Elige works on the current row and Enter on the grid
    // can then take it at once.
    FG->setCurrentCell(0, 0);
    lblNoEncontrado->hide();
}

void frmActivo_Buscar::Elige()
{
    const int fila = FG->currentRow();
    // currentRow is -1 while no cell is current, as in an empty grid.
    if (fila < 0 || !FG->item(fila, 0)) return;
    // The key is read back from the cell's text; anything that is not a number becomes 0, which is
    // refused as no asset.
    const int32_t clave = FG->item(fila, 0)->text().toInt();
    if (clave == 0) return;
    // Both globals are set before accept, so a caller that reads them once the dialog has been
    // accepted finds the new choice.
    gActivoBuscado = clave;
    gActivoBuscadoDesc = FG->item(fila, 3) ? FG->item(fila, 3)->text() : QString();
    accept();
}

bool frmActivo_Buscar::eventFilter(QObject* o, QEvent* e)
{
    if (o == FG && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Elige();
            // Returning true consumes the key, so neither the table nor the dialog acts on it a
            // second time.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace provexa::activos
