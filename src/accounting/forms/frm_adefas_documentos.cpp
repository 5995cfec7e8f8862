/*
 * Lists ADEFAS documents in a grid where the user marks the ones to store, with totals that follow
 * the marks. The constructor builds the grid, labels and buttons, then loads the list if the
 * opening checks pass. Storing and cancelling both end by loading the list again, so the grid
 * reflects the data and not the earlier marks. The search dialog returns its choice through
 * mnTipoBusqueda and msBusqueda of this form, which Busca reads as soon as the dialog closes.
 */
#include "accounting/forms/frm_adefas_documentos.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "accounting/anio_anterior.h"
#include "accounting/anio_anterior_documentos.h"
#include "accounting/anio_anterior_importacion.h"
#include "accounting/forms/apertura_adefas.h"
#include "accounting/forms/frm_adefas_documentos_cancelar.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"
#include "platform/sql/errores.h"
#include "ui/forms/activacion_ventana.h"

namespace provexa {
frmADEFAS_Documentos::frmADEFAS_Documentos(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmADEFAS_Documentos"));
    setWindowTitle(QStringLiteral("ADEFAS Documentos"));
    // The window deletes itself when closed, so no pointer to it may be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    modelo_ = new ModeloDocumentosADEFAS(false, this);
    fgDocs = CreaRejillaDocumentosADEFAS(this, modelo_);
    fgDocs->installEventFilter(this);
    // The kind is read on one line, whatever the screen font's width.
    fgDocs->setColumnWidth(modelo_->ColumnaTipo(),
                           std::max(fgDocs->columnWidth(modelo_->ColumnaTipo()),
                                    fgDocs->fontMetrics().horizontalAdvance(kTipoOrdenADEFAS) + 12));
    raiz->addWidget(fgDocs, 1);

    // These label fields are the ones PoneTotales writes to, so they must be set up before its
    // first call at the end of the constructor.
    auto* totales = CreaTotalesDocumentosADEFAS(this, lblTotalOC, lblTotalRO, lblTotal, lblTotalOCSel, lblTotalROSel);
    raiz->addLayout(totales);

    auto* botones = new QHBoxLayout;
    btnSeleccionar = new controles::sButton(QStringLiteral("Seleccionar todos"), this,
                                            QStringLiteral("btnSeleccionar"));
    btnQuitarSeleccion = new controles::sButton(QStringLiteral("Quitar selección a todos"), this,
                                                QStringLiteral("btnQuitarSeleccion"));
    btnBUSCAR = new controles::sButton(QStringLiteral("&Buscar"), this, QStringLiteral("btnBUSCAR"));
    btnImprimir = new controles::sButton(QStringLiteral("&Imprimir"), this, QStringLiteral("btnImprimir"));
    btnGUARDAR = new controles::sButton(QStringLiteral("&Guardar"), this, QStringLiteral("btnGUARDAR"));
    btnCancelar = new controles::sButton(QStringLiteral("C&ancelar"), this, QStringLiteral("btnCancelar"));
    btnCERRAR = new controles::sButton(QStringLiteral("&Cerrar"), this, QStringLiteral("btnCERRAR"));
    botones->addWidget(btnSeleccionar);
    botones->addWidget(btnQuitarSeleccion);
    botones->addStretch();
    for (auto* b : {btnBUSCAR, btnImprimir, btnGUARDAR, btnCancelar, btnCERRAR}) botones->addWidget(b);
    raiz->addLayout(botones);
    resize(1000, 460);

    // The labels are refreshed by the model's signal, so code that changes marks, such as the two
    // buttons below, doesn't update them itself.
    connect(modelo_, &ModeloDocumentosADEFAS::TotalesCambiados, this, &frmADEFAS_Documentos::PoneTotales);
    connect(btnSeleccionar, &QPushButton::clicked, this, [this] { modelo_->MarcaTodos(true); });
    connect(btnQuitarSeleccion, &QPushButton::clicked, this, [this] { modelo_->MarcaTodos(false); });
    connect(btnGUARDAR, &QPushButton::clicked, this, [this] {
        // GrabarDocs returns no result, so the list is loaded again whether or not anything was
        // stored; marks not stored are lost with the old rows.
        GrabarDocs();
        CargarDocumentos();
    });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        // exec blocks until the dialog closes. Its result is ignored and the list is loaded again
        // in every case.
        frmADEFAS_DocumentosCancelar dialogo(this);
        dialogo.exec();
        CargarDocumentos();
    });
    connect(btnBUSCAR, &QPushButton::clicked, this, [this] {
        // The result of exec isn't needed: a dismissed dialog leaves the search type at 0, and
        // Busca then does nothing.
        frmADEFAS_DocumentosBuscar dialogo(this);
        dialogo.exec();
        Busca();
    });
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (gConexion) ImprimeADEFASImportadas(*gConexion, windowTitle());
        QApplication::restoreOverrideCursor();
    });
    connect(btnCERRAR, &QPushButton::clicked, this, &QWidget::close);

    // Each activation repeats the checks, but only after the first show; before that mostrada_ is
    // false and the callback returns without acting.
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas,
                                                          [this](bool activa) {
                                                              if (activa && mostrada_) Verifica(false);
                                                          });
    // The opening: the list is built once the checks pass; without a configuration row the
    // activation says so and closes the window.
    PoneTotales();
    if (Verifica(true)) CargarDocumentos();
}

frmADEFAS_Documentos::~frmADEFAS_Documentos() = default;

bool frmADEFAS_Documentos::Verifica(bool alAbrir)
{
    return VerificaVentanaADEFAS(this, alAbrir, BaseContableADEFAS::AlAbrir, cerrando_);
}

void frmADEFAS_Documentos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Centring and the queued check belong to the first show only; later ones stop here.
    if (mostrada_) return;
    mostrada_ = true;
    CentraForma(this);
    // The checks of the activation, the first time once the window is on screen.
    QTimer::singleShot(0, this, [this] { Verifica(false); });
}

void frmADEFAS_Documentos::CargarDocumentos()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<DocumentoADEFAS> docs;
    CargarDocumentosADEFAS(docs, windowTitle());
    // The rows are moved into the model, so docs must not be used afterwards. This replaces the
    // whole list, and the cursor then returns to the first row.
    modelo_->Carga(std::move(docs));
    fgDocs->setCurrentIndex(modelo_->index(0, modelo_->ColumnaFolio()));
    QApplication::restoreOverrideCursor();
}

void frmADEFAS_Documentos::GrabarDocs()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Takes a copy of the marked documents first. The wait cursor covers only this step and is
    // gone before the storing function runs, so a message shown from there would appear with the
    // normal cursor.
    const std::vector<DocumentoADEFAS> marcados = modelo_->Marcados();
    QApplication::restoreOverrideCursor();
    // The qualifier selects the free function that does the storing; the plain name would find
    // this method, which takes no arguments.
    provexa::GrabarDocs(marcados, windowTitle());
}

void frmADEFAS_Documentos::PoneTotales()
{
    MuestraTotalesDocumentosADEFAS(*modelo_, lblTotalOC, lblTotalRO, lblTotal, lblTotalOCSel, lblTotalROSel);
}

void frmADEFAS_Documentos::MueveA(int fila)
{
    // Column 0 is enough to identify the row; scrollTo then brings it into view if it lies outside
    // the visible part.
    fgDocs->setCurrentIndex(modelo_->index(fila, 0));
    fgDocs->scrollTo(modelo_->index(fila, 0));
}

void frmADEFAS_Documentos::Busca()
{
    namespace tx = textos_adefas_importacion;
    // The type is 1 for folio, 2 for name and 0 for no search, in which case neither branch runs
    // and the cursor stays put.
    if (mnTipoBusqueda == 1) {
        // A folio is looked up without a starting row, and when it isn't found the cursor stays
        // where it was.
        const int fila = modelo_->BuscaFolio(msBusqueda);
        if (fila < 0) Mensaje(tx::kNoEncontrado, Icono::Informacion, windowTitle());
        else MueveA(fila);
    } else if (mnTipoBusqueda == 2) {
        // The name search is also given the current row, so its result can depend on where the
        // cursor stands.
        const int fila = modelo_->BuscaNombre(msBusqueda, modelo_->Fila());
        if (fila >= 0) {
            MueveA(fila);
        } else {
            Mensaje(tx::kNoEncontrado, Icono::Informacion, windowTitle());
            // After a failed name search the cursor goes back to the first row, so the next search
            // is given that row instead of the old one.
            MueveA(0);
        }
    }
}

bool frmADEFAS_Documentos::eventFilter(QObject* o, QEvent* e)
{
    // Entering the grid clears the help text. The event isn't consumed, so the grid still handles
    // its focus as usual.
    if (o == fgDocs && e->type() == QEvent::FocusIn) controles::MuestraAyuda(QString());
    return QWidget::eventFilter(o, e);
}

// --- Search dialog ---

frmADEFAS_DocumentosBuscar::frmADEFAS_DocumentosBuscar(frmADEFAS_Documentos* forma) : QDialog(forma)
{
    setObjectName(QStringLiteral("frmADEFAS_DocumentosBuscar"));
    setWindowTitle(QStringLiteral("Buscar ADEFAS"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    auto* opciones = new QHBoxLayout;
    optFolio = new QRadioButton(QStringLiteral("Folio"), this);
    optFolio->setObjectName(QStringLiteral("optFolio"));
    optNombre = new QRadioButton(QStringLiteral("Nombre"), this);
    optNombre->setObjectName(QStringLiteral("optNombre"));
    // One option is checked from the start, and radio buttons with the same parent exclude each
    // other. That is why Aceptar can read "not optFolio" as a search by name.
    optFolio->setChecked(true);
    opciones->addWidget(optFolio);
    opciones->addWidget(optNombre);
    raiz->addLayout(opciones);
    auto* etiqueta = new QLabel(QStringLiteral("Busqueda"), this);
    etiqueta->setObjectName(QStringLiteral("lblBusqueda"));
    raiz->addWidget(etiqueta);
    txtBusqueda = new QLineEdit(this);
    txtBusqueda->setObjectName(QStringLiteral("txtBusqueda"));
    raiz->addWidget(txtBusqueda);
    auto* botones = new QHBoxLayout;
    btnAceptar = new controles::sButton(QStringLiteral("&Aceptar"), this, QStringLiteral("btnAceptar"));
    btnCancelar = new controles::sButton(QStringLiteral("&Cancelar"), this, QStringLiteral("btnCancelar"));
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    raiz->addLayout(botones);
    connect(btnAceptar, &QPushButton::clicked, this, [this, forma] {
        // Both values are written before accept ends exec, because the caller runs Busca right
        // after it. Surrounding spaces are dropped, so typing " 125 " searches for "125"; an empty
        // text is passed on as it is.
        forma->mnTipoBusqueda = optFolio->isChecked() ? 1 : 2;
        forma->msBusqueda = txtBusqueda->text().trimmed();
        accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Closed without Aceptar (its button, Escape or the window's close box): no search.
    connect(this, &QDialog::rejected, this, [forma] {
        // Clears what an earlier search left in the form. Without this, searching by name and
        // later pressing Escape in a new dialog would repeat the old search, since Busca runs
        // after every exec.
        forma->mnTipoBusqueda = 0;
        forma->msBusqueda.clear();
    });
}

}  // namespace provexa
