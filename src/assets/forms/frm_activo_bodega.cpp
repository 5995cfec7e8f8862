#include "assets/forms/frm_activo_bodega.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "assets/unidad_activos.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::activos {

using controles::sButton;
using controles::sCheck;
using controles::sLabel;
using controles::sText;

namespace {

const char* const kEncabezadosBodega[] = {"Clave", "Inventario", "Descripcion", "Linea", "Sub Linea", "Tipo",
                                          "Marca", "Modelo", "Serie", "Fecha Ingreso", "Motivo"};
// Twips of the classic layout.
constexpr int kAnchosBodega[] = {930, 1200, 4500, 1110, 1125, 1500, 1500, 1500, 1995, 1560, 3000};
constexpr int kColumnasBodega = 11;

}  // namespace

int ModeloBodega::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(filas_.size()); }
int ModeloBodega::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : kColumnasBodega; }

QVariant ModeloBodega::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || i.row() >= rowCount() || rol != Qt::DisplayRole) return {};
    const FilaBodega& f = filas_[size_t(i.row())];
    switch (i.column()) {
    case 0: return f.clave;
    case 1: return f.inventario;
    case 2: return f.descripcion;
    case 3: return f.grupo;
    case 4: return f.subgrupo;
    case 5: return f.tipo;
    case 6: return f.marca;
    case 7: return f.modelo;
    case 8: return f.serie;
    case 9: return f.ingreso.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    default: return f.motivo;
    }
}

QVariant ModeloBodega::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < kColumnasBodega)
        return QString::fromLatin1(kEncabezadosBodega[seccion]);
    return QAbstractTableModel::headerData(seccion, o, rol);
}

void ModeloBodega::Pon(std::vector<FilaBodega> filas)
{
    beginResetModel();
    filas_ = std::move(filas);
    endResetModel();
}

bool ModeloBodega::Tiene(int32_t clave) const
{
    for (const FilaBodega& f : filas_)
        if (f.clave == clave) return true;
    return false;
}

frmActivo_Bodega::frmActivo_Bodega(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmActivo_Bodega"));
    setWindowTitle(QStringLiteral("Consulta de Bodega"));
    setProperty("HelpContextID", 1045);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    txtClave = new sText(this, QStringLiteral("txtClave"), sText::Catalogo);
    txtClave->setCatalogo(QStringLiteral("INV_Activo"));
    txtClave->setCatRestriccionFija(QStringLiteral("Act_Clave IN (SELECT Act_Clave FROM Inv_Bodega)"));
    txtClave->setSoloDigitos();
    txtClave->setHelp(QStringLiteral("Clave del Activo en Bodega"));
    txtClave->setFixedWidth(90);
    lblDescripcion = new sLabel(this, QStringLiteral("lblDescripcion"));
    lblDescripcion->setFrameShape(QFrame::StyledPanel);
    txtClave->setLabel(lblDescripcion);
    chkEnviar = new sCheck(QStringLiteral("Enviar A Almacén"), this, QStringLiteral("chkEnviar"));
    arriba->addWidget(new QLabel(QStringLiteral("Clave"), this));
    arriba->addWidget(txtClave);
    arriba->addWidget(lblDescripcion, 1);
    arriba->addWidget(chkEnviar);
    raiz->addLayout(arriba);

    FG = new QTableView(this);
    FG->setObjectName(QStringLiteral("FG"));
    modelo_ = new ModeloBodega(this);
    FG->setModel(modelo_);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->verticalHeader()->hide();
    FG->verticalHeader()->setDefaultSectionSize(20);
    for (int c = 0; c < kColumnasBodega; ++c) FG->setColumnWidth(c, kAnchosBodega[c] / 15);
    raiz->addWidget(FG, 1);

    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    btnModificar = new sButton(QStringLiteral("&Modificar"), this, QStringLiteral("btnModificar"));
    btnImprimir = new sButton(QStringLiteral("&Imprimir"), this, QStringLiteral("btnImprimir"));
    btnSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    for (sButton* b : {btnModificar, btnImprimir, btnSalir}) pie->addWidget(b);
    raiz->addLayout(pie);

    connect(FG, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { EligeFila(i.isValid() ? i.row() : -1); });
    connect(txtClave, &sText::Modificado, this, &frmActivo_Bodega::CambiaClave);
    connect(chkEnviar, &sCheck::Cambio, this, [this] { btnModificar->setEnabled(chkEnviar->Value()); });
    connect(btnModificar, &QPushButton::clicked, this, &frmActivo_Bodega::Regresa);
    connect(btnImprimir, &QPushButton::clicked, this, &frmActivo_Bodega::Imprime);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);

    resize(1000, 480);
    btnModificar->setEnabled(false);
    chkEnviar->setEnabled(false);
    Llena();
}

frmActivo_Bodega::~frmActivo_Bodega() { controles::MuestraAyuda(QString()); }

void frmActivo_Bodega::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (centrada_) return;
    centrada_ = true;
    CentraForma(this);
}

void frmActivo_Bodega::Llena()
{
    std::vector<FilaBodega> filas;
    if (!ListaBodega(*gConexion, filas)) MuestraErroresActivos(*gConexion);
    modelo_->Pon(std::move(filas));
}

void frmActivo_Bodega::Reinicia()
{
    Llena();
    txtClave->clear();
    lblDescripcion->clear();
    chkEnviar->setValue(false);
    chkEnviar->setEnabled(false);
}

void frmActivo_Bodega::EligeFila(int fila)
{
    if (fila >= 0 && fila < modelo_->rowCount() && !modelo_->Filas()[size_t(fila)].motivo.isEmpty()) {
        const FilaBodega& f = modelo_->Filas()[size_t(fila)];
        txtClave->setText(f.clave);
        lblDescripcion->setText(f.descripcion);
        chkEnviar->setEnabled(true);
        return;
    }
    txtClave->clear();
    lblDescripcion->clear();
    chkEnviar->setEnabled(false);
}

void frmActivo_Bodega::CambiaClave()
{
    chkEnviar->setValue(false);
    const int32_t clave = txtClave->Text().toInt();
    chkEnviar->setEnabled(!lblDescripcion->text().trimmed().isEmpty() && modelo_->Tiene(clave));
}

void frmActivo_Bodega::Regresa()
{
    const int32_t clave = txtClave->Text().toInt();
    if (!chkEnviar->Value() || clave <= 0) {
        Reinicia();
        return;
    }
    if (RegresaDeBodega(*gConexion, clave) == ResultadoRegreso::Cancelado) {
        txtClave->clear();
        lblDescripcion->clear();
        chkEnviar->setValue(false);
        return;
    }
    Reinicia();
}

void frmActivo_Bodega::Imprime() { ImprimeBodega(modelo_->Filas()); }

void frmActivo_Bodega::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if (Pregunta(QStringLiteral("¿Deseas Salir del Módulo de Bodega?  "), QStringLiteral("CONFIRMAR SALIDA"),
                     Botones::SiNo, Icono::Pregunta, 1) == Respuesta::Si)
            close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace provexa::activos
