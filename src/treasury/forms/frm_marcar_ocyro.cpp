#include "treasury/forms/frm_marcar_ocyro.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/twips.h"
#include "ui/forms/editor_abierto.h"

namespace provexa::marcas {

using controles::sButton;
using controles::sText;

namespace {

constexpr int kColTipoMarcas = 0, kColNumeroMarcas = 1, kColNombreMarcas = 2, kColImporteMarcas = 3,
              kColFolioMarcas = 4, kColCanceladoMarcas = 5;

// A date field left blank reads as a day before 1900: no date.
QDate FechaMarcasDia(const sText* campo)
{
    const QDate f = campo->Text().toDate();
    return f.isValid() && f.year() >= 1900 ? f : QDate();
}

}  // namespace

EditorMarcasDia::EditorMarcasDia(frmMarcarOCyRO* forma) : QStyledItemDelegate(forma), forma_(forma) {}

QWidget* EditorMarcasDia::createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex& indice) const
{
    if (indice.column() == kColTipoMarcas) {
        auto* lista = new QComboBox(padre);
        lista->addItems({kTipoOrdenCompra, kTipoReciboOficial});
        return lista;
    }
    if (indice.column() != kColNumeroMarcas) return nullptr;
    // A number needs its type first: the cursor goes to the type of the first row after the
    // loaded ones.
    if (TipoDocumentoMarca(indice.sibling(indice.row(), kColTipoMarcas).data().toString()) == 0) {
        const int fila = forma_->RenglonesCargados();
        QTimer::singleShot(0, forma_, [f = forma_, fila] {
            f->fg->setCurrentCell(fila, kColTipoMarcas);
            f->fg->setFocus();
        });
        return nullptr;
    }
    auto* texto = new QLineEdit(padre);
    texto->setMaxLength(10);
    return texto;
}

void EditorMarcasDia::setEditorData(QWidget* editor, const QModelIndex& indice) const
{
    if (auto* lista = qobject_cast<QComboBox*>(editor)) {
        const int i = lista->findText(indice.data().toString());
        lista->setCurrentIndex(i < 0 ? 0 : i);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, indice);
}

void EditorMarcasDia::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const
{
    const QString texto = qobject_cast<QComboBox*>(editor) ? qobject_cast<QComboBox*>(editor)->currentText()
                                                            : qobject_cast<QLineEdit*>(editor)->text();
    if (texto == indice.data().toString()) return;
    const bool tomado = indice.column() == kColTipoMarcas ? forma_->AceptaTipo(indice.row(), texto)
                                                          : forma_->AceptaNumero(indice.row(), texto);
    if (tomado) modelo->setData(indice, texto);
}

frmMarcarOCyRO::frmMarcarOCyRO(PantallaMarcas pantalla, QWidget* padre) : QWidget(padre), reglas_(pantalla)
{
    const ConfiguracionMarcas& cfg = reglas_.Config();
    setObjectName(cfg.forma);
    setWindowTitle(cfg.caption);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    Encabezado1 = new controles::NewSkin(this, QStringLiteral("Encabezado1"));
    Encabezado1->setCaption(cfg.caption);
    raiz->addWidget(Encabezado1);

    auto* fecha = new QHBoxLayout;
    txtFecha = new sText(this, QStringLiteral("txtFecha"), sText::Fecha);
    txtFecha->setFixedWidth(110);
    auto* etiqueta = new QLabel(QStringLiteral("Fecha"), this);
    etiqueta->setBuddy(txtFecha);
    fecha->addWidget(etiqueta);
    fecha->addWidget(txtFecha);
    fecha->addStretch();
    raiz->addLayout(fecha);
    connect(txtFecha, &sText::LostFocus, this, &frmMarcarOCyRO::SaleFecha);

    const int columnas = cfg.cancela ? 5 : 6;
    fg = new QTableWidget(kRenglonesMinimos, columnas, this);
    fg->setObjectName(QStringLiteral("fg"));
    QStringList titulos{QStringLiteral("Tipo"), QStringLiteral("Folio"), QStringLiteral("Nombre"),
                        QStringLiteral("Importe"), QStringLiteral("Referencia"), QStringLiteral("Cancelado")};
    fg->setHorizontalHeaderLabels(titulos.mid(0, columnas));
    const int anchos[] = {1500, 1500, 6795, 960, 960, 960};
    for (int c = 0; c < columnas; ++c) fg->setColumnWidth(c, ui::Pixeles(anchos[c]));
    // The type's name on one line in the letters of this screen.
    fg->setWordWrap(false);
    fg->setColumnWidth(kColTipoMarcas, std::max(fg->columnWidth(kColTipoMarcas),
                                                fg->fontMetrics().horizontalAdvance(kTipoOrdenCompra) + 16));
    for (int c = kColFolioMarcas; c < columnas; ++c) fg->setColumnHidden(c, true);
    fg->setItemDelegate(new EditorMarcasDia(this));
    fg->setSelectionMode(QAbstractItemView::SingleSelection);
    fg->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                        QAbstractItemView::EditKeyPressed);
    fg->installEventFilter(this);
    connect(fg, &QTableWidget::itemChanged, this, [this] {
        if (!cargando_) cambiado_ = true;
    });
    raiz->addWidget(fg, 1);

    auto* botones = new QHBoxLayout;
    btnPROCESAR = new sButton(QStringLiteral("Procesar"), this, QStringLiteral("btnPROCESAR"));
    btnIMPRIMIR = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("btnIMPRIMIR"));
    btnCERRAR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnCERRAR"));
    botones->addStretch();
    for (sButton* b : {btnPROCESAR, btnIMPRIMIR, btnCERRAR}) botones->addWidget(b);
    raiz->addLayout(botones);
    connect(btnPROCESAR, &QPushButton::clicked, this, &frmMarcarOCyRO::Procesar);
    connect(btnIMPRIMIR, &QPushButton::clicked, this, &frmMarcarOCyRO::Imprimir);
    connect(btnCERRAR, &QPushButton::clicked, this, &QWidget::close);
    LimpiaGrid();
    // Wide enough for the shown columns, the row numbers and the scroll bar.
    int ancho = 0;
    for (int c = 0; c < kColFolioMarcas; ++c) ancho += fg->columnWidth(c);
    resize(ancho + 80, 520);
}

frmMarcarOCyRO::~frmMarcarOCyRO()
{
    ui::CierraEditorSinTomar(fg);
    controles::MuestraAyuda(QString());
}

QString frmMarcarOCyRO::Celda(int fila, int columna) const
{
    const QTableWidgetItem* i = fg->item(fila, columna);
    return i ? i->text() : QString();
}

void frmMarcarOCyRO::PonCelda(int fila, int columna, const QString& texto)
{
    if (columna >= fg->columnCount()) return;
    QTableWidgetItem* i = fg->item(fila, columna);
    if (!i) {
        i = new QTableWidgetItem;
        if (columna > kColNumeroMarcas) i->setFlags(i->flags() & ~Qt::ItemIsEditable);
        if (columna == kColImporteMarcas) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fg->setItem(fila, columna, i);
    }
    i->setText(texto);
}

void frmMarcarOCyRO::AseguraRenglones(int filas)
{
    if (fg->rowCount() < filas) fg->setRowCount(filas);
}

void frmMarcarOCyRO::LimpiaGrid()
{
    cargando_ = true;
    for (int f = 0; f < fg->rowCount(); ++f)
        for (int c = 0; c < fg->columnCount(); ++c) PonCelda(f, c, QString());
    cargando_ = false;
    cambiado_ = false;
}

void frmMarcarOCyRO::PonRenglon(int fila, const RenglonMarca& r)
{
    AseguraRenglones(fila + 1);
    PonCelda(fila, kColTipoMarcas, NombreTipoMarca(r.tipo));
    PonCelda(fila, kColNumeroMarcas, r.numero);
    PonCelda(fila, kColNombreMarcas, r.nombre);
    PonCelda(fila, kColImporteMarcas, r.importe);
    PonCelda(fila, kColFolioMarcas, r.folio ? QString::number(r.folio) : QString());
    PonCelda(fila, kColCanceladoMarcas, r.cancelado ? QStringLiteral("1") : QStringLiteral("0"));
}

std::vector<RenglonMarca> frmMarcarOCyRO::Rejilla() const
{
    std::vector<RenglonMarca> filas;
    for (int f = 0; f < fg->rowCount(); ++f) {
        RenglonMarca r;
        r.tipo = TipoDocumentoMarca(Celda(f, kColTipoMarcas));
        r.numero = Celda(f, kColNumeroMarcas);
        r.nombre = Celda(f, kColNombreMarcas);
        r.importe = Celda(f, kColImporteMarcas);
        r.folio = Celda(f, kColFolioMarcas).toInt();
        r.cancelado = Celda(f, kColCanceladoMarcas).trimmed() == QLatin1String("1");
        filas.push_back(std::move(r));
    }
    return filas;
}

void frmMarcarOCyRO::SaleFecha()
{
    // Leaving for "Salir" or a closing window loads nothing.
    if (!isVisible() || QApplication::focusWidget() == btnCERRAR) return;
    const QDate dia = FechaMarcasDia(txtFecha);
    if (!dia.isValid()) {
        Mensaje(textos::kIndicarFecha, Icono::Critico, QStringLiteral("Error"));
        PonFoco(txtFecha);
        return;
    }
    LimpiaGrid();
    cargados_ = 0;
    const auto filas = reglas_.CargaDia(gConexion, dia);
    if (!filas) return;
    if (filas->empty()) {
        fg->setFocus();
        return;
    }
    cargando_ = true;
    for (size_t i = 0; i < filas->size(); ++i) PonRenglon(int(i), (*filas)[i]);
    cargando_ = false;
    cargados_ = int(filas->size());
}

bool frmMarcarOCyRO::AceptaTipo(int fila, const QString& texto)
{
    if (TipoDocumentoMarca(texto) == 0) {
        Mensaje(textos::kTipoDocumento, Icono::Informacion, textos::kTituloErrorMarcas);
        return false;
    }
    // Another type: the number and what it filled in belong to the old one.
    for (int c = kColNumeroMarcas; c < fg->columnCount(); ++c) PonCelda(fila, c, QString());
    return true;
}

bool frmMarcarOCyRO::AceptaNumero(int fila, const QString& texto)
{
    const RevisionNumero r =
        reglas_.RevisaNumero(gConexion, TipoDocumentoMarca(Celda(fila, kColTipoMarcas)), texto, Rejilla(), fila);
    if (r.falla) return false;
    if (!r.aceptado) {
        Mensaje(r.mensaje, r.icono, r.titulo.isEmpty() ? windowTitle() : r.titulo);
        fg->setFocus();
        return false;
    }
    PonRenglon(fila, r.renglon);
    return true;
}

void frmMarcarOCyRO::EliminaRenglon(int fila)
{
    if (fila < 0 || TipoDocumentoMarca(Celda(fila, kColTipoMarcas)) == 0) return;
    if (Pregunta(textos::EliminarRegistro(Celda(fila, kColNumeroMarcas)), textos::kTituloBorrar, Botones::SiNo,
                 Icono::Pregunta, 1) != Respuesta::Si)
        return;
    fg->removeRow(fila);
    cambiado_ = true;
    if (fg->rowCount() < kRenglonesMinimos) {
        cargando_ = true;
        const int antes = fg->rowCount();
        fg->setRowCount(kRenglonesMinimos);
        for (int f = antes; f < kRenglonesMinimos; ++f)
            for (int c = 0; c < fg->columnCount(); ++c) PonCelda(f, c, QString());
        cargando_ = false;
    }
    cargados_ = std::max(0, cargados_ - 1);
    fg->setCurrentCell(Celda(fila, kColNumeroMarcas).isEmpty() ? 0 : fila, kColTipoMarcas);
}

bool frmMarcarOCyRO::eventFilter(QObject* o, QEvent* e)
{
    // Keys on the grid itself: while a cell is edited they go to its editor.
    if (o == fg && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        const int fila = fg->currentRow(), columna = fg->currentColumn();
        const auto siguiente = [this, fila] {
            if (fila + 1 >= fg->rowCount()) {
                cargando_ = true;
                fg->setRowCount(fila + 2);
                for (int c = 0; c < fg->columnCount(); ++c) PonCelda(fila + 1, c, QString());
                cargando_ = false;
            }
            fg->setCurrentCell(fila + 1, kColTipoMarcas);
        };
        if (tecla == Qt::Key_Delete && columna == kColTipoMarcas) {
            EliminaRenglon(fila);
            return true;
        }
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Right) && columna == kColTipoMarcas) {
            fg->setCurrentCell(fila, kColNumeroMarcas);
            return true;
        }
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Right) && columna == kColNumeroMarcas) {
            siguiente();
            return true;
        }
        if (tecla == Qt::Key_Escape && columna == kColNumeroMarcas) {
            fg->setCurrentCell(fila, kColTipoMarcas);
            return true;
        }
        if ((tecla == Qt::Key_Escape || tecla == Qt::Key_Left) && columna == kColTipoMarcas && fila > 0) {
            fg->setCurrentCell(fila - 1, kColTipoMarcas);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void frmMarcarOCyRO::Procesar()
{
    if (!txtFecha->AceptaCambio()) return;
    if (!FechaMarcasDia(txtFecha).isValid()) {
        Mensaje(textos::kIndicarFecha, Icono::Critico, QStringLiteral("Error"));
        PonFoco(txtFecha);
        return;
    }
    if (!cambiado_) return;
    switch (reglas_.GuardaDia(*gConexion, Rejilla())) {
    case FinGuardadoMarcas::Guardado:
        LimpiaGrid();
        cargados_ = 0;
        txtFecha->setText(QDate::currentDate());
        PonFoco(txtFecha);
        break;
    case FinGuardadoMarcas::Modificado: AvisaDocumentoModificado(windowTitle()); break;
    case FinGuardadoMarcas::Rechazado:
        Mensaje(reglas_.MensajeRechazo(), Icono::Critico, textos::kTituloDuplicado);
        break;
    case FinGuardadoMarcas::Falla: ManejaErrorBD(gConexion); break;
    case FinGuardadoMarcas::SinCambios: break;
    }
}

void frmMarcarOCyRO::Imprimir()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    reglas_.Imprime(FechaMarcasDia(txtFecha), Rejilla());
    QApplication::restoreOverrideCursor();
}

void RegistraFormasMarcasDelDia()
{
    for (PantallaMarcas p : PantallasMarcas())
        RegistraForma(ConfiguracionDe(p).forma,
                      [p](const QString&, const ContextoApertura&) -> QWidget* { return new frmMarcarOCyRO(p); });
}

}  // namespace provexa::marcas
