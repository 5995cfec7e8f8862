/*
 * Builds the grid windows of the stock catalogues on FrmCatalogo, which receives a MiembroCatalogo
 * and the global connection and carries the grid's controller. The subclasses add what differs: an
 * account search on F3, a choice between entry and exit rows, or a print action that runs
 * directly.
 */
#include "catalogs/forms/frm_almacen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/forms/rejilla_catalogo.h"
#include "catalogs/impresion_almacen.h"
#include "catalogs/miembros_almacen.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"

namespace provexa::catalogos {

frmTipoOrigenDestino::frmTipoOrigenDestino(QWidget* padre) : FrmCatalogo(MiembroTipoOrigenDestino(), gConexion, padre) {}

FrmCatalogoConCuenta::FrmCatalogoConCuenta(MiembroCatalogo miembro, int columnaCuenta, int anchoCuenta, QWidget* padre)
    : FrmCatalogo(std::move(miembro), gConexion, padre), columnaCuenta_(columnaCuenta), anchoCuenta_(anchoCuenta)
{
    dtb->installEventFilter(this);
}

bool FrmCatalogoConCuenta::eventFilter(QObject* o, QEvent* e)
{
    // F3 is taken only while the grid's current column is the account column; other keys and
    // columns go on to the base filter. Returning true keeps the grid from handling the key as
    // well.
    if (o == dtb && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3 &&
        Controlador().Rejilla().Col() == columnaCuenta_) {
        ContextoSesion ctx;
        ctx.AbreContable();
        BuscaCuentaEnCelda(ctx.contable, Controlador().Rejilla(), *this, anchoCuenta_);
        return true;
    }
    return FrmCatalogo::eventFilter(o, e);
}

// 5 is the grid column where F3 searches accounts, 30 the width passed to that search.
frmALMACEN::frmALMACEN(QWidget* padre) : FrmCatalogoConCuenta(MiembroAlmacen(), 5, 30, padre) {}

frmPartidasAlternas::frmPartidasAlternas(QWidget* padre) : FrmCatalogoConCuenta(MiembroPartidasAlternas(), 2, 15, padre)
{
}

void frmPartidasAlternas::AbreImpresion(const QString&)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImprimePartidasAlternas(Controlador().Conexion(), windowTitle());
    RestauraPuntero();
}

frmTipoEntradaSalida::frmTipoEntradaSalida(QWidget* padre)
    : FrmCatalogo(MiembroTipoEntradaSalida(false), gConexion, padre)
{
    // Exit types are listed when the window opens.
    Controlador().PonValoresFijos({QStringLiteral("S")});
    auto* marco = new controles::sFrame(QStringLiteral("Tipo de otras :"), this, QStringLiteral("Frame1"));
    auto* capa = new QHBoxLayout(marco);
    opcSALIDA = new QRadioButton(QStringLiteral("Salidas"), marco);
    opcSALIDA->setObjectName(QStringLiteral("opcSALIDA"));
    opcENTRADA = new QRadioButton(QStringLiteral("Entradas"), marco);
    opcENTRADA->setObjectName(QStringLiteral("opcENTRADA"));
    // Checked before the signals are connected, so building the window does not run the handler
    // below; the first rows come from the false and "S" given above.
    opcSALIDA->setChecked(true);
    capa->addWidget(opcSALIDA);
    capa->addWidget(opcENTRADA);
    capa->addStretch();
    if (auto* raiz = qobject_cast<QVBoxLayout*>(layout())) raiz->insertWidget(2, marco);
    for (QRadioButton* o : {opcSALIDA, opcENTRADA})
        connect(o, &QRadioButton::toggled, this, [this, o](bool elegido) {
            // One click toggles both buttons. The one switched off is ignored, so the member is
            // replaced once per change, with "E" for entries or "S" for exits.
            if (!elegido) return;
            const bool entradas = o == opcENTRADA;
            Controlador().PonMiembro(MiembroTipoEntradaSalida(entradas),
                                     {entradas ? QStringLiteral("E") : QStringLiteral("S")});
        });
}

frmUbicaciones::frmUbicaciones(QWidget* padre) : FrmCatalogo(MiembroUbicaciones(), gConexion, padre) {}

void frmUbicaciones::AbreImpresion(const QString&)
{
    // Prints without a window of its own, so the form name goes unused; the order is the one the
    // controller holds at this moment.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImprimeUbicaciones(Controlador().Conexion(), Controlador().OrdenActual(), windowTitle());
    RestauraPuntero();
}

}  // namespace provexa::catalogos
