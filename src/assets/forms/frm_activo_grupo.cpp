/*
 * Runs the asset group and subgroup windows on the shared catalogue form, told apart by the level
 * passed to the base, 1 or 2. To open the subgroups, the group window leaves its current row in a
 * pending slot, hides its frame and opens the other form by name. That form takes the slot before
 * it is shown and limits its rows to the group; closing it brings the hidden group window back.
 */
#include "assets/forms/frm_activo_grupo.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "catalogs/forms/rejilla_catalogo.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"

namespace provexa::activos {
namespace {

// The group handed to the subgroup window, until that window takes it.
struct GrupoEntregado {
    int clave = 0;
    QString descripcion;
};
std::optional<GrupoEntregado>& GrupoPendienteActivos()
{
    // One slot shared by both windows, because AbreForma is given only a form name and no group.
    // It is filled just for the length of that call.
    static std::optional<GrupoEntregado> pendiente;
    return pendiente;
}

// The window's frame inside the main window, or the window itself.
QWidget* MarcoGrupoActivos(QWidget* forma)
{
    // Inside the main window the form sits in a QMdiSubWindow; hiding or showing only the form
    // would leave that frame out of step.
    auto* sub = qobject_cast<QMdiSubWindow*>(forma->parentWidget());
    return sub ? static_cast<QWidget*>(sub) : forma;
}

}  // namespace

FrmGrupoActivos::FrmGrupoActivos(int nivel, QWidget* padre)
    : FrmCatalogo(MiembroGrupoActivos(nivel), gConexion, padre), reglas_(DiferenciasDeGrupo(nivel))
{
    // Set in the body because reglas_ is built after the base. The controller keeps working with
    // this window's own object.
    Controlador().PonReglas(&reglas_);
    // Nothing of these windows prints.
    btnIMPRIMIR->hide();
}

frmActivo_Grupo::frmActivo_Grupo(QWidget* padre) : FrmGrupoActivos(1, padre)
{
    btnSubGrupos = new QPushButton(QStringLiteral("SubGrupos"), this);
    btnSubGrupos->setObjectName(QStringLiteral("btnSubGrupos"));
    // The print button is hidden but still in the layout, so its index marks the place for the new
    // one.
    Pie()->insertWidget(Pie()->indexOf(btnIMPRIMIR), btnSubGrupos);
    btnSubGrupos->installEventFilter(this);
    connect(btnSubGrupos, &QPushButton::clicked, this, [this] { AbreSubGrupos(); });
    dtb->alDobleClic = [this] {
        AbreSubGrupos();
        return true;
    };
}

bool frmActivo_Grupo::eventFilter(QObject* o, QEvent* e)
{
    if (o == btnSubGrupos && e->type() == QEvent::FocusIn) MuestraAyuda(QStringLiteral("Click para capturar ") + gNomSLinea);
    if (o == btnSubGrupos && e->type() == QEvent::FocusOut) MuestraAyuda(QString());
    return FrmGrupoActivos::eventFilter(o, e);
}

void frmActivo_Grupo::AbreSubGrupos()
{
    const catalogos::RejillaDatos& g = Controlador().Rejilla();
    const int fila = g.Fila();
    const QString clave = g.Celda(fila, 0).trimmed();
    // A row without a key has no group to open.
    if (clave.isEmpty()) return;
    // Only the first four characters of the key count: "007" gives 7 and "12345" gives 1234.
    GrupoPendienteActivos() = GrupoEntregado{clave.left(4).toInt(), g.Celda(fila, 1).trimmed()};
    MarcoGrupoActivos(this)->hide();
    AbreForma(QStringLiteral("frmActivo_SubGrupo"));
    // Emptied once the form has opened, so that a later opening by another route does not pick up
    // this group.
    GrupoPendienteActivos().reset();
}

frmActivo_SubGrupo::frmActivo_SubGrupo(QWidget* padre) : FrmGrupoActivos(2, padre)
{
    auto* encabezado = new QHBoxLayout;
    lblLIN = new QLabel(QStringLiteral("Grupo:"), this);
    lblLIN->setObjectName(QStringLiteral("lblLIN"));
    lblLINEA = new QLabel(this);
    lblLINEA->setObjectName(QStringLiteral("lblLINEA"));
    lblLDescripcion = new QLabel(this);
    lblLDescripcion->setObjectName(QStringLiteral("lblLDescripcion"));
    encabezado->addWidget(lblLIN);
    encabezado->addWidget(lblLINEA);
    encabezado->addWidget(lblLDescripcion, 1);
    Raiz()->insertLayout(1, encabezado);

    btnGrupos = new QPushButton(QStringLiteral("Grupos"), this);
    btnGrupos->setObjectName(QStringLiteral("btnGrupos"));
    Pie()->insertWidget(Pie()->indexOf(btnIMPRIMIR), btnGrupos);
    // Going back is simply a close: closeEvent shows the group window again.
    connect(btnGrupos, &QPushButton::clicked, this, &QWidget::close);
    // A double-click edits the cell, as in any grid.
}

void frmActivo_SubGrupo::lee_LINEA(int grupo, const QString& descripcion)
{
    grupo_ = grupo;
    // Pads to three digits: 7 shows as 007, while 1234 stays whole.
    lblLINEA->setText(QStringLiteral("%1").arg(grupo, 3, 10, QLatin1Char('0')));
    lblLDescripcion->setText(descripcion);
    // The fixed value must be in place before Carga, which would otherwise load with the previous
    // group. Before the first show only the value is set.
    Controlador().PonValoresFijos({grupo});
    // A window left loaded never keeps the rows of another group.
    if (mostrada_) Controlador().Carga();
}

void frmActivo_SubGrupo::AplicaAntesDeMostrar(const ContextoApertura&)
{
    // With nothing pending, the window keeps the group it already had.
    if (GrupoPendienteActivos()) lee_LINEA(GrupoPendienteActivos()->clave, GrupoPendienteActivos()->descripcion);
}

void frmActivo_SubGrupo::showEvent(QShowEvent* e)
{
    FrmGrupoActivos::showEvent(e);
    mostrada_ = true;
}

void frmActivo_SubGrupo::closeEvent(QCloseEvent* e)
{
    FrmGrupoActivos::closeEvent(e);
    // A refused close leaves this window open, so the group window must stay hidden.
    if (!e->isAccepted()) return;
    // The group window waits hidden beneath: it shows again as it was left.
    if (QWidget* grupos = FormaPorNombre(QStringLiteral("frmActivo_Grupo"))) {
        // Shows the same frame that AbreSubGrupos hid; if the group window is not open, there is
        // nothing to bring back.
        MarcoGrupoActivos(grupos)->show();
        TraeAlFrente(grupos);
    }
}

}  // namespace provexa::activos
