/*
 * Shows the assets held in storage in a grid, lets the user pick one by double-click or by its
 * key, and sends it back to the warehouse. Both ways of picking end in the key box, the
 * description label and the check box; ticking that box enables the modify button, which runs
 * Regresa. The rows loaded by Llena serve the grid, the check of a typed key and the printed
 * report alike, so they are read again after a return.
 */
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

// Headings, widths and the cases of ModeloBodega::data follow one column order, so a column added
// or moved must change in all three and in kColumnasBodega, which bounds the loop and the heading
// lookup.
const char* const kEncabezadosBodega[] = {"Clave", "Inventario", "Descripcion", "Linea", "Sub Linea", "Tipo",
                                          "Marca", "Modelo", "Serie", "Fecha Ingreso", "Motivo"};
// Column widths in twips.
constexpr int kAnchosBodega[] = {930, 1200, 4500, 1110, 1125, 1500, 1500, 1500, 1995, 1560, 3000};
constexpr int kColumnasBodega = 11;

}  // namespace

int ModeloBodega::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : kColumnasBodega; }

QVariant ModeloBodega::data(const QModelIndex& i, int rol) const
{
    const FilaBodega* p = FilaEn(i);
    // An index without a row, or a role other than display, gets an empty QVariant, and the view
    // then falls back to its own defaults.
    if (!p || rol != Qt::DisplayRole) return {};
    const FilaBodega& f = *p;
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
    // Column 10, the reason, is the last that columnCount allows.
    default: return f.motivo;
    }
}

QVariant ModeloBodega::headerData(int seccion, Qt::Orientation o, int rol) const
{
    // The range test guards the array access; row headings and other roles go to the base class.
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < kColumnasBodega)
        return QString::fromLatin1(kEncabezadosBodega[seccion]);
    return QAbstractTableModel::headerData(seccion, o, rol);
}

frmActivo_Bodega::frmActivo_Bodega(QWidget* padre)
    : VentanaActivos({QStringLiteral("¿Deseas Salir del Módulo de Bodega?  "), Botones::SiNo, 1}, padre)
{
    setObjectName(QStringLiteral("frmActivo_Bodega"));
    setWindowTitle(QStringLiteral("Consulta de Bodega"));
    setProperty("HelpContextID", 1045);

    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    txtClave = new sText(this, QStringLiteral("txtClave"), sText::Catalogo);
    txtClave->setCatalogo(QStringLiteral("INV_Activo"));
    // Limits the key's catalogue to assets that have a row in Inv_Bodega.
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

    modelo_ = new ModeloBodega(this);
    FG = ListaActivos(this, modelo_);
    // Twips become pixels at 15 to one: 930 gives 62 and 4500 gives 300.
    for (int c = 0; c < kColumnasBodega; ++c) FG->setColumnWidth(c, kAnchosBodega[c] / 15);
    raiz->addWidget(FG, 1);

    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    btnModificar = new sButton(QStringLiteral("&Modificar"), this, QStringLiteral("btnModificar"));
    btnImprimir = new sButton(QStringLiteral("&Imprimir"), this, QStringLiteral("btnImprimir"));
    btnSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    for (sButton* b : {btnModificar, btnImprimir, btnSalir}) pie->addWidget(b);
    raiz->addLayout(pie);

    // An invalid index is passed on as -1, which EligeFila treats as no row and answers by
    // clearing the boxes.
    connect(FG, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { EligeFila(i.isValid() ? i.row() : -1); });
    connect(txtClave, &sText::Modificado, this, &frmActivo_Bodega::CambiaClave);
    connect(chkEnviar, &sCheck::Cambio, this, [this] { btnModificar->setEnabled(chkEnviar->Value()); });
    connect(btnModificar, &QPushButton::clicked, this, &frmActivo_Bodega::Regresa);
    connect(btnImprimir, &QPushButton::clicked, this, &frmActivo_Bodega::Imprime);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);

    resize(1000, 480);
    // Nothing is picked yet: a key found in the list enables the check box first, and the tick
    // then enables the button.
    btnModificar->setEnabled(false);
    chkEnviar->setEnabled(false);
    Llena();
}

void frmActivo_Bodega::Llena()
{
    std::vector<FilaBodega> filas;
    // Needs gConexion to be set, from the constructor onwards. After a failed read the errors are
    // shown and the model still receives this new list, not the one it had before.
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
    // The range test comes first because the row is used as an index. A row with no reason is not
    // picked: it clears the boxes just as a double-click outside the rows does.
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
    // A tick given for one asset must not carry over to the next key.
    chkEnviar->setValue(false);
    const int32_t clave = txtClave->Text().toInt();
    // A description alone is not enough: the key must also be among the loaded rows, so an asset
    // outside the list cannot be ticked.
    chkEnviar->setEnabled(!lblDescripcion->text().trimmed().isEmpty() && modelo_->FilaDe(clave) >= 0);
}

void frmActivo_Bodega::Regresa()
{
    const int32_t clave = txtClave->Text().toInt();
    // An empty or non-numeric key box reads as 0. Without a tick or a positive key nothing is
    // returned, and the window only goes back to its starting state.
    if (!chkEnviar->Value() || clave <= 0) {
        Reinicia();
        return;
    }
    // A cancelled return clears the entry but skips the reload; any other result reads the list
    // again.
    if (RegresaDeBodega(*gConexion, clave) == ResultadoRegreso::Cancelado) {
        txtClave->clear();
        lblDescripcion->clear();
        chkEnviar->setValue(false);
        return;
    }
    Reinicia();
}

// Prints the rows the model already holds, without a new query.
void frmActivo_Bodega::Imprime() { ImprimeBodega(modelo_->Filas()); }

}  // namespace provexa::activos
