/*
 * Shows the documents already imported from previous years in a checkable grid and withdraws the
 * ticked ones. The helpers for the grid and the totals are free functions that work on any form's
 * model and labels. In the dialog the model holds the documents and their ticks: the constructor
 * builds the widgets, connects them and then loads the list, each TotalesCambiados from the model
 * rewrites the five labels, and the cancel button passes the ticked documents one by one to
 * QuitaDocumentoADEFAS before closing.
 */
#include "accounting/forms/frm_adefas_documentos_cancelar.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "accounting/anio_anterior_documentos.h"
#include "platform/controls/controles_basicos.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"
#include "platform/sql/errores.h"

namespace provexa {
namespace {

QLabel* EtiquetaTotalADEFAS(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

}  // namespace

// The model must be attached before the columns are hidden or sized and before selectionModel() is
// used, since the header sections and the selection model exist only from then on. The view
// belongs to `padre`; the model keeps its own owner.
QTableView* CreaRejillaDocumentosADEFAS(QWidget* padre, ModeloDocumentosADEFAS* modelo)
{
    auto* v = new QTableView(padre);
    v->setObjectName(QStringLiteral("fgDocs"));
    v->setModel(modelo);
    v->verticalHeader()->hide();
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setColumnHidden(modelo->ColumnaReferencia(), true);
    // Widths are given in twips and divided by 15, the twips of one pixel at 96 dpi: 1500 gives
    // 100 pixels and 1995 gives 133. A negative column, one the model does not offer, is passed
    // over.
    const auto ancho = [v](int columna, int twips) {
        if (columna >= 0) v->setColumnWidth(columna, twips / 15);
    };
    ancho(modelo->ColumnaTipo(), 1500);
    ancho(modelo->ColumnaAnio(), 960);
    ancho(modelo->ColumnaFolio(), 1995);
    ancho(modelo->ColumnaNombre(), 6000);
    ancho(modelo->ColumnaImporte(), 1995);
    ancho(modelo->ColumnaMarca(), 960);
    // NoSelection still lets the current cell move, and this connection is what tells the model
    // where it is. It hangs on the present selection model, so a later setModel on the view would
    // need it made again.
    QObject::connect(v->selectionModel(), &QItemSelectionModel::currentChanged, v,
                     [modelo](const QModelIndex& actual, const QModelIndex&) {
                         if (actual.isValid()) modelo->PonCursor(actual.row(), actual.column());
                     });
    return v;
}

// The labels belong to `padre` and are handed back through the reference arguments, so the form's
// own fields point at them. The layout returns without a parent: the caller has to add it to one
// of its layouts.
QGridLayout* CreaTotalesDocumentosADEFAS(QWidget* padre, QLabel*& oc, QLabel*& ro, QLabel*& total, QLabel*& ocSel,
                                         QLabel*& roSel)
{
    auto* totales = new QGridLayout;
    oc = EtiquetaTotalADEFAS(padre, "lblTotalOC");
    ro = EtiquetaTotalADEFAS(padre, "lblTotalRO");
    total = EtiquetaTotalADEFAS(padre, "lblTotal");
    ocSel = EtiquetaTotalADEFAS(padre, "lblTotalOCSel");
    roSel = EtiquetaTotalADEFAS(padre, "lblTotalROSel");
    totales->addWidget(oc, 0, 0);
    totales->addWidget(ro, 0, 1);
    totales->addWidget(total, 0, 2);
    totales->addWidget(ocSel, 1, 0);
    totales->addWidget(roSel, 1, 1);
    return totales;
}

void MuestraTotalesDocumentosADEFAS(const ModeloDocumentosADEFAS& m, QLabel* oc, QLabel* ro, QLabel* total,
                                    QLabel* ocSel, QLabel* roSel)
{
    oc->setText(m.TextoTotalOC());
    ro->setText(m.TextoTotalRO());
    total->setText(m.TextoTotal());
    ocSel->setText(m.TextoSeleccionOC());
    roSel->setText(m.TextoSeleccionRO());
}

frmADEFAS_DocumentosCancelar::frmADEFAS_DocumentosCancelar(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmADEFAS_DocumentosCancelar"));
    setWindowTitle(QStringLiteral("Cancelar ADEFAS"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    modelo_ = new ModeloDocumentosADEFAS(true, this);
    fgDocs = CreaRejillaDocumentosADEFAS(this, modelo_);
    raiz->addWidget(fgDocs, 1);
    auto* totales = CreaTotalesDocumentosADEFAS(this, lblTotalOC, lblTotalRO, lblTotal, lblTotalOCSel, lblTotalROSel);
    raiz->addLayout(totales);
    auto* botones = new QHBoxLayout;
    btnSeleccionar = new controles::sButton(QStringLiteral("Seleccionar todos"), this, QStringLiteral("btnSeleccionar"));
    btnQuitarSeleccion =
        new controles::sButton(QStringLiteral("Quitar selección a todos"), this, QStringLiteral("btnQuitarSeleccion"));
    btnCancelar = new controles::sButton(QStringLiteral("C&ancelar"), this, QStringLiteral("btnCancelar"));
    btnCERRAR = new controles::sButton(QStringLiteral("&Cerrar"), this, QStringLiteral("btnCERRAR"));
    botones->addWidget(btnSeleccionar);
    botones->addWidget(btnQuitarSeleccion);
    botones->addStretch();
    botones->addWidget(btnCancelar);
    botones->addWidget(btnCERRAR);
    raiz->addLayout(botones);
    resize(980, 420);

    // Connected before the load at the end of the constructor, so a change of totals during the
    // first load already reaches the labels, which exist by now.
    connect(modelo_, &ModeloDocumentosADEFAS::TotalesCambiados, this, &frmADEFAS_DocumentosCancelar::PoneTotales);
    connect(btnSeleccionar, &QPushButton::clicked, this, [this] { modelo_->MarcaTodos(true); });
    connect(btnQuitarSeleccion, &QPushButton::clicked, this, [this] { modelo_->MarcaTodos(false); });
    // The dialog closes as accepted whatever CancelaDocs returns, so a caller cannot tell from the
    // result code whether every document was withdrawn.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        CancelaDocs();
        accept();
    });
    connect(btnCERRAR, &QPushButton::clicked, this, &QDialog::reject);
    CargarDocumentos();
}

void frmADEFAS_DocumentosCancelar::CargarDocumentos()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<DocumentoADEFAS> docs;
    if (!gConexion || !LeeDocumentosImportadosADEFAS(*gConexion, docs))
        Mensaje(QStringLiteral("Error número: ") + QString::number(sql::Err().Number) + QStringLiteral(", ") +
                    sql::Err().Description,
                Icono::Informacion, windowTitle());
    // Reached after a failed read too: the model then takes whatever `docs` holds, in place of its
    // previous list.
    modelo_->Carga(std::move(docs));
    fgDocs->setCurrentIndex(modelo_->index(0, modelo_->ColumnaFolio()));
    QApplication::restoreOverrideCursor();
}

void frmADEFAS_DocumentosCancelar::PoneTotales()
{
    MuestraTotalesDocumentosADEFAS(*modelo_, lblTotalOC, lblTotalRO, lblTotal, lblTotalOCSel, lblTotalROSel);
}

// A document with payments is reported and skipped, while a failure ends the run at once. With
// three ticked and payments on the second, the first and third are withdrawn and the result is
// true; if the second fails, the third is not tried and the first is not restored here. A missing
// connection counts as a failure.
bool frmADEFAS_DocumentosCancelar::CancelaDocs()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const DocumentoADEFAS& d : modelo_->Marcados()) {
        const ResultadoRetiroADEFAS r = gConexion ? QuitaDocumentoADEFAS(*gConexion, d) : ResultadoRetiroADEFAS::Fallido;
        if (r == ResultadoRetiroADEFAS::ConPagos) {
            // Override cursors form a stack, so the wait cursor is popped while the message is
            // open and pushed again for the next document. The failure branch pops it without
            // pushing, because it returns.
            QApplication::restoreOverrideCursor();
            Mensaje(textos_adefas_docs::ConPagos(d.folioVisible), Icono::Informacion, windowTitle());
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else if (r == ResultadoRetiroADEFAS::Fallido) {
            QApplication::restoreOverrideCursor();
            Mensaje(QStringLiteral("Error número: ") + QString::number(sql::Err().Number) + QStringLiteral(", ") +
                        sql::Err().Description,
                    Icono::Informacion, windowTitle());
            return false;
        }
    }
    QApplication::restoreOverrideCursor();
    Mensaje(textos_adefas_docs::kQuitados, Icono::Informacion, windowTitle());
    return true;
}

}  // namespace provexa
