/*
 * Edits the investment types, each a key with a name and an ordered list of funds. CargarDatos
 * fills the screen from the database; AgregaFondo, EliminaFondo and editing in a cell then change
 * only the grid model, and nothing is stored until BtnGrabar sends the whole type. Loading another
 * key therefore drops changes not yet saved. The constructor builds the window in steps that
 * depend on each other, because later ones use the widgets made by earlier ones.
 */
#include "works/forms/vd_frm_obras_x_contrato_tipos.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/ayudas_forma.h"
#include "works/forms/apertura_obras.h"
#include "works/tipos_inversion.h"

namespace provexa::obras {

using controles::sText;
namespace ti = textos_tipos_inversion;

VDfrmObrasXContratoTipos::VDfrmObrasXContratoTipos(QWidget* padre) : QWidget(padre), con_(gConexion)
{
    QVBoxLayout* raiz = AbreVentanaObras(this, QStringLiteral("vdfrmobrasxcontratotipos"), ti::kTitulo);
    NewSkin1 = BannerObras(this, raiz, QStringLiteral("NewSkin1"), ti::kBanner);
    MarcoTipo(raiz);
    FilaFondo(raiz);
    RejillaFondos(raiz);
    FilaBotones(raiz);
    Conecta();
    // The form opens on type 1. Loading moves the focus to the fund or name box, so the key box
    // takes it back afterwards.
    CargarDatos(1);
    txtClaveInversion->setFocus();
}

void VDfrmObrasXContratoTipos::MarcoTipo(QVBoxLayout* raiz)
{
    auto* marco = new QGroupBox(QStringLiteral("Tipo de Inversión"), this);
    auto* fila = new QHBoxLayout(marco);
    fila->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Clave")));
    txtClaveInversion = new sText(this, QStringLiteral("txtClaveInversion"), sText::Numero);
    txtClaveInversion->setAlineacion(1);
    txtClaveInversion->setEditPermiteSigno(false);
    txtClaveInversion->setMaxLength(9);
    txtClaveInversion->setMaximumWidth(80);
    fila->addWidget(txtClaveInversion);
    // 20 characters: what the contract's "Tipo de Inversión" field takes. A key past them is
    // refused, and the status line says why.
    txtNombreInversion = ui::Campo(this, QStringLiteral("txtNombreInversion"), sText::Texto,
                                   QStringLiteral("Nombre del Tipo de Inversión, hasta 20 caracteres"), 20);
    connect(txtNombreInversion, &QLineEdit::inputRejected, this, [this] {
        // Qt rejects input for reasons other than length, so the notice is given only when the box
        // is really full.
        if (txtNombreInversion->text().size() >= txtNombreInversion->maxLength())
            Aviso(QStringLiteral("El nombre del Tipo de Inversión admite hasta 20 caracteres."));
    });
    fila->addWidget(txtNombreInversion, 1);
    raiz->addWidget(marco);
}

void VDfrmObrasXContratoTipos::FilaFondo(QVBoxLayout* raiz)
{
    auto* fondo = new QHBoxLayout;
    fondo->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fondo:")));
    TxtFondo = ui::Campo(this, QStringLiteral("TxtFondo"), sText::Texto, QString(), 50);
    fondo->addWidget(TxtFondo, 1);
    raiz->addLayout(fondo);
    // The name box is made in MarcoTipo, so that step has to run before this one.
    for (sText* t : {txtNombreInversion, TxtFondo}) MayusculasObras(t, this);
}

void VDfrmObrasXContratoTipos::RejillaFondos(QVBoxLayout* raiz)
{
    // Column 0 is the row number and column 1 the fund; only column 1 is read when saving.
    modelo = new QStandardItemModel(0, 2, this);
    modelo->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Fondo")});
    FG = new QTableView(this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setModel(modelo);
    FG->verticalHeader()->hide();
    FG->horizontalHeader()->setStretchLastSection(true);
    FG->setColumnWidth(0, 60);
    // Only a double-click opens a description for editing; the number never.
    FG->setEditTriggers(QAbstractItemView::DoubleClicked);
    // Brings the grid's key presses to eventFilter, where Delete removes the current fund.
    FG->installEventFilter(this);
    raiz->addWidget(FG, 1);
}

void VDfrmObrasXContratoTipos::FilaBotones(QVBoxLayout* raiz)
{
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    BtnGrabarBoton = new controles::sButton(QStringLiteral("&Grabar"), this, QStringLiteral("BtnGrabar"));
    BtnSalir = new controles::sButton(QStringLiteral("&Salir"), this, QStringLiteral("BtnSalir"));
    botones->addWidget(BtnGrabarBoton);
    botones->addWidget(BtnSalir);
    raiz->addLayout(botones);
}

void VDfrmObrasXContratoTipos::Conecta()
{
    connect(BtnGrabarBoton, &QPushButton::clicked, this, &VDfrmObrasXContratoTipos::BtnGrabar);
    connect(BtnSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(txtClaveInversion, &sText::KeyPress, this, [this](int* tecla) {
        // 13 is the Enter key; other keys are left to the box.
        if (*tecla != 13) return;
        CargarDatos(Clave());
        (txtNombreInversion->TextoSinFormato().trimmed().isEmpty() ? txtNombreInversion : TxtFondo)->setFocus();
    });
    connect(TxtFondo, &sText::KeyPress, this, [this](int* tecla) {
        if (*tecla == 13) AgregaFondo();
    });
}

int32_t VDfrmObrasXContratoTipos::Clave() const
{
    bool ok = false;
    // The text is read as a 64-bit number so that a value too large can be compared instead of
    // wrapping round. Empty text fails the conversion and gives 0, which CargarDatos and BtnGrabar
    // both take as no key.
    const qlonglong v = txtClaveInversion->TextoSinFormato().trimmed().toLongLong(&ok);
    // Keys run to the largest 32-bit number; anything else is no key.
    return ok && v > 0 && v <= 2147483647LL ? int32_t(v) : 0;
}

bool VDfrmObrasXContratoTipos::CargarDatos(int32_t clave)
{
    if (clave <= 0) return false;
    bool ok = false;
    const std::optional<TipoInversion> t = LeeTipoInversion(*con_, clave, ok);
    if (!ok) {
        ManejaErrorBD(con_);
        return false;
    }
    // The grid is emptied only once the read has succeeded, so a database error leaves the screen
    // as it was.
    modelo->setRowCount(0);
    txtClaveInversion->setText(clave);
    // The key stays in its box with an empty name and grid, ready for BtnGrabar to store it as a
    // new type.
    if (!t) {
        txtNombreInversion->clear();
        txtNombreInversion->setFocus();
        return false;
    }
    txtNombreInversion->setText(t->descripcion);
    for (int i = 0; i < t->fondos.size(); ++i) {
        auto* numero = new QStandardItem(QString::number(i + 1));
        // Locked item by item, because the grid's double-click would otherwise open the number
        // too.
        numero->setEditable(false);
        modelo->appendRow({numero, new QStandardItem(t->fondos[i])});
    }
    TxtFondo->setFocus();
    return true;
}

void VDfrmObrasXContratoTipos::AgregaFondo()
{
    const QString texto = TxtFondo->TextoSinFormato().trimmed();
    if (!texto.isEmpty()) {
        // The new fund takes the next number: with 3 rows in the grid it becomes number 4.
        auto* numero = new QStandardItem(QString::number(modelo->rowCount() + 1));
        numero->setEditable(false);
        modelo->appendRow({numero, new QStandardItem(texto)});
        TxtFondo->clear();
    }
    TxtFondo->setFocus();
}

void VDfrmObrasXContratoTipos::EliminaFondo(int fila)
{
    if (fila < 0 || fila >= modelo->rowCount()) return;
    const QString descripcion = modelo->item(fila, 1)->text();
    if (Pregunta(ti::SeguroEliminarFondo(descripcion), QString(), Botones::SiNo, Icono::Pregunta) != Respuesta::Si) return;
    // The later descriptions move up; the numbers stay in their rows.
    for (int r = fila; r + 1 < modelo->rowCount(); ++r) modelo->item(r, 1)->setText(modelo->item(r + 1, 1)->text());
    modelo->removeRow(modelo->rowCount() - 1);
}

bool VDfrmObrasXContratoTipos::eventFilter(QObject* o, QEvent* e)
{
    if (o == FG && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        // Without a current cell the row is -1, which EliminaFondo ignores. The key counts as
        // handled either way, so the grid never sees it.
        EliminaFondo(FG->currentIndex().isValid() ? FG->currentIndex().row() : -1);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void VDfrmObrasXContratoTipos::BtnGrabar()
{
    const int32_t clave = Clave();
    if (clave <= 0) return;
    TipoInversion t;
    t.descripcion = txtNombreInversion->TextoSinFormato().trimmed();
    // The funds are sent in grid order, which is the order CargarDatos numbers them in when it
    // reads them back.
    for (int r = 0; r < modelo->rowCount(); ++r) t.fondos << modelo->item(r, 1)->text().trimmed();
    // A failed save leaves the name and the grid untouched, so it can be tried again.
    if (!GrabaTipoInversion(*con_, clave, t))
        Mensaje(ti::kSinActualizar, Icono::Critico);
    else
        Aviso(QStringLiteral("Tipo de inversión %1 guardado con %2 fondo(s).").arg(clave).arg(t.fondos.size()));
}

}  // namespace provexa::obras
