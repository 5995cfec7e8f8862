/*
 * Builds the labels and the grid on top of FormaMetas, loads a goal with its activities and saves
 * the progress typed for one quarter. CargaMeta reads the goal and turns its activities into rows
 * through CeldasAvance; Renglon does the reverse when Graba collects the grid. Editable and Graba
 * take the quarter from the same parameter, PAR_TrimCapturaAvance, which ties the column open for
 * typing to the quarter being saved. Qt counts table rows from 0 while Renglon counts from 1, and
 * the data start in table column 1.
 */
#include "budget/forms/frm_metas_actividades_avance.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/twips.h"

namespace provexa {

namespace {

const QString kTituloAvance = QStringLiteral("Avance de Metas y actividades");


// The order must match the headings given to PreparaRejilla and the columns Renglon reads back; a
// cell moved here alone would be saved under another field.
QStringList CeldasAvance(const RenglonActividad& r)
{
    return {r.clave, r.descripcion, r.eventos, r.trimestre[0], r.trimestre[1], r.trimestre[2], r.trimestre[3]};
}

}  // namespace

frmMetasYActividadesAvance::frmMetasYActividadesAvance(QWidget* padre)
    : FormaMetas(QStringLiteral("frmMetasYActividadesAvance"), kTituloAvance, padre)
{
    // The extra rows go into the grid FormaMetas has already built, which must be the second item
    // of its vertical layout. If the base changes that order, the cast yields null and the next
    // line dereferences it.
    auto* datos = qobject_cast<QGridLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(1)->layout());
    datos->addWidget(new QLabel(QStringLiteral("Descripción"), this), 2, 0);
    lblDescripcion = new controles::sLabel(this, QStringLiteral("lblDescripcion"));
    lblDescripcion->setWordWrap(true);
    datos->addWidget(lblDescripcion, 2, 1, 1, 3);
    datos->addWidget(new QLabel(QStringLiteral("Meta"), this), 3, 0);
    lblMeta = new controles::sLabel(this, QStringLiteral("lblMeta"));
    datos->addWidget(lblMeta, 3, 1);
    setTabOrder(txtClave, fgActividades);

    PreparaRejilla({{QStringLiteral("Clave"), 525, {}},
                    {QStringLiteral("Descripción"), 3405, {}},
                    {QStringLiteral("No. Eventos"), 1005, {}},
                    {QStringLiteral("1er Trim"), 1470, QStringLiteral("Avance del primer trimestre")},
                    {QStringLiteral("2do Trim"), 1470, QStringLiteral("Avance del segundo trimestre")},
                    {QStringLiteral("3er Trim"), 1470, QStringLiteral("Avance del tercer trimestre")},
                    {QStringLiteral("4to Trim"), 1470, QStringLiteral("Avance del cuarto trimestre")}});
    // Runs after the labels and the grid columns exist, because it writes to both.
    LimpaCampos();
    resize(ui::Pixeles(240 + 525 + 3405 + 1005 + 4 * 1470) + 40, 460);
}

bool frmMetasYActividadesAvance::Editable(int columna) const
{
    // Only the quarter open for capture; with none open, no column at all.
    const int t = Parametros().PAR_TrimCapturaAvance;
    // Quarter 1 is column 4 and quarter 4 is column 7, so with t = 2 only column 5 accepts typing.
    return t >= 1 && t <= 4 && columna == 3 + t;
}

// renglon counts from 1, so 1 reads table row 0. A cell without an item reads as empty text.
RenglonActividad frmMetasYActividadesAvance::Renglon(int renglon) const
{
    RenglonActividad r;
    auto celda = [&](int c) {
        const QTableWidgetItem* it = fgActividades->item(renglon - 1, c);
        return it ? it->text() : QString();
    };
    r.clave = celda(1);
    r.descripcion = celda(2);
    r.eventos = celda(3);
    for (int t = 0; t < 4; ++t) r.trimestre[t] = celda(4 + t);
    return r;
}

void frmMetasYActividadesAvance::LimpaCampos()
{
    FormaMetas::LimpaCampos();
    lblDescripcion->clear();
    lblMeta->setText(QStringLiteral("0"));
    LlenaRejilla({CeldasAvance(RenglonNuevo())});
    renglonCompleto_ = false;
}

void frmMetasYActividadesAvance::CargaMeta(const QString& ccosto, int clave)
{
    Meta m;
    // A failed read leaves the form as it was; a missing goal resets the labels and the grid
    // before the user is told.
    switch (LeeMeta(gConexion, ccosto, clave, m)) {
    case LecturaMeta::Fallo: return;
    case LecturaMeta::NoExiste:
        lblDescripcion->clear();
        lblMeta->setText(QStringLiteral("0"));
        LlenaRejilla({CeldasAvance(RenglonNuevo())});
        // The flag stays up through the message box and the focus change, since both move the
        // keyboard focus.
        validando_ = true;
        Mensaje(textos::kMetaNoExiste, Icono::Informacion, titulo_);
        PonFoco(txtClave);
        validando_ = false;
        return;
    case LecturaMeta::Existe: break;
    }
    lblDescripcion->setText(m.descripcion);
    lblMeta->setText(TextoCifraMeta(m.meta));
    std::vector<Actividad> actividades;
    if (!LeeActividades(gConexion, ccosto, clave, actividades)) return;
    std::vector<QStringList> filas;
    for (const Actividad& a : actividades) filas.push_back(CeldasAvance(RenglonDeActividad(a)));
    // A goal without activities still gets one row to show: key 1, 0 events and 0 in the first
    // quarter.
    if (filas.empty()) {
        RenglonActividad r;
        r.clave = QStringLiteral("1");
        r.eventos = QStringLiteral("0");
        r.trimestre[0] = QStringLiteral("0");
        filas.push_back(CeldasAvance(r));
    }
    LlenaRejilla(filas);
}

void frmMetasYActividadesAvance::EnterUltimaColumna()
{
    // On the last row the cursor stays put and no row is added. With no current row, currentRow()
    // is -1 and the move lands on the first one.
    const int fila = fgActividades->currentRow();
    if (fila + 1 < fgActividades->rowCount()) fgActividades->setCurrentCell(fila + 1, 1);
}

// A failed validation or write returns with the form intact, so the user can correct it and retry;
// the fields are cleared only after a successful save.
void frmMetasYActividadesAvance::Graba()
{
    ContextoSesion ctx;
    ctx.AbreContable();
    CapturaAvance a;
    a.ccosto = CentroCosto(ctx.contable);
    a.clave = txtClave->TextoSinFormato();
    a.descripcion = lblDescripcion->text();
    a.meta = lblMeta->text();
    a.trimestre = Parametros().PAR_TrimCapturaAvance;
    for (int r = 1; r <= fgActividades->rowCount(); ++r) a.renglones.push_back(Renglon(r));
    if (const auto r = ValidaAvance(ctx, a)) {
        Muestra(*r);
        return;
    }
    if (!GuardaAvance(ctx.empresa, a)) {
        Mensaje(TextoErrorGuardado(ctx.empresa), Icono::Critico, titulo_);
        return;
    }
    LimpaCampos();
    PonFoco(txtCentroCOSTO);
}

}  // namespace provexa
