/*
 * Filter form of the report that sets products requested or bought against warehouse issues. The
 * constructor creates the fields and then reads the account mask from accounting, by which the
 * level boxes are laid out; with no mask it ends early. Printing passes through ValidaFiltros
 * first, and then Criterios gathers the fields and turns the level boxes into account and
 * cost-centre filters. The constructor and Criterios each use a ContextoSesion of their own, so
 * the form keeps none as a member.
 */
#include "purchasing/forms/frm_prod_solicitados.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "core/sesion.h"
#include "core/teclas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/forms/campo_almacen_reporte.h"

namespace provexa::compras {

using controles::sText;

frmProdSolicitadosEntregados::frmProdSolicitadosEntregados(QWidget* padre)
    : FormaReporteOrdenes(QStringLiteral("frmProdSolicitadosEntregados"),
                          QStringLiteral("Reporte de Productos Solicitados/Comprados y Entregados"), padre)
{
    auto* arriba = new QHBoxLayout;
    auto* orden = new controles::sFrame(QStringLiteral("Ordenado por"), this, QStringLiteral("fraOrdenado"));
    auto* vo = new QVBoxLayout(orden);
    const QString ordenes[] = {QStringLiteral("Cuenta/Producto"), QStringLiteral("Centro de Costo/Producto"),
                               QStringLiteral("Producto/Centro de Costo")};
    for (int i = 0; i < 3; ++i) {
        OpOrdenadoPor[size_t(i)] = new QRadioButton(ordenes[i], orden);
        OpOrdenadoPor[size_t(i)]->setObjectName(QStringLiteral("OpOrdenadoPor(%1)").arg(i));
        vo->addWidget(OpOrdenadoPor[size_t(i)]);
    }
    // Criterios tests the buttons by index, so the captions above must stay in the order account,
    // cost centre, product.
    OpOrdenadoPor[0]->setChecked(true);
    arriba->addWidget(orden);
    auto* tipo = new controles::sFrame(QStringLiteral("Tipo"), this, QStringLiteral("fraTipo"));
    auto* vt = new QVBoxLayout(tipo);
    opSolicitados = new QRadioButton(QStringLiteral("Solicitados"), tipo);
    opSolicitados->setObjectName(QStringLiteral("opSolicitados"));
    opComprados = new QRadioButton(QStringLiteral("Comprados"), tipo);
    opComprados->setObjectName(QStringLiteral("opComprados"));
    opSolicitados->setChecked(true);
    vt->addWidget(opSolicitados);
    vt->addWidget(opComprados);
    arriba->addWidget(tipo);
    auto* detalle = new controles::sFrame(QStringLiteral("Detalle"), this, QStringLiteral("fraDetalle"));
    auto* vd = new QVBoxLayout(detalle);
    ChkDetalle = new controles::sCheck(QStringLiteral("Detalle de Salidas"), detalle, QStringLiteral("ChkDetalle"));
    chkImportesSalidas =
        new controles::sCheck(QStringLiteral("Incluir importes de Salidas"), detalle, QStringLiteral("chkImportesSalidas"));
    // Amounts are a refinement of the issue detail, so this box can be used only while ChkDetalle
    // is marked; the handler below keeps the two in step.
    chkImportesSalidas->setEnabled(false);
    vd->addWidget(ChkDetalle);
    vd->addWidget(chkImportesSalidas);
    connect(ChkDetalle, &QCheckBox::toggled, this, [this](bool marcado) {
        // The mark is cleared as well as the box disabled, so marking the detail again starts with
        // the amounts off.
        if (!marcado) chkImportesSalidas->setValue(false);
        chkImportesSalidas->setEnabled(marcado);
    });
    arriba->addWidget(detalle);
    raiz_->addLayout(arriba);

    auto* niveles = new QHBoxLayout;
    auto* cuentas = new controles::sFrame(QStringLiteral("Cuenta"), this, QStringLiteral("fraCuenta"));
    (new QVBoxLayout(cuentas))
        ->addWidget(AreaCajasNivelesConEtiquetas(cuentas, txtCuenta, lblCuenta, QStringLiteral("txtCuenta"),
                                                 QStringLiteral("lblCuenta")));
    // first() needs a list that is not empty, so this has to follow the helper call that receives
    // txtCuenta and lblCuenta.
    lblCuenta.first()->setText(QStringLiteral("Niv 1"));
    niveles->addWidget(cuentas);
    auto* centros = new controles::sFrame(QStringLiteral("Centros de Costo"), this, QStringLiteral("fraCCostos"));
    (new QVBoxLayout(centros))
        ->addWidget(AreaCajasNivelesConEtiquetas(centros, txtCCostos, lblCcosto, QStringLiteral("txtCCostos"),
                                                 QStringLiteral("lblCcosto")));
    lblCcosto.first()->setText(QStringLiteral("Niv 1"));
    niveles->addWidget(centros);
    raiz_->addLayout(niveles);

    auto* filtros = new QGridLayout;
    auto* fechas = new QHBoxLayout;
    txtFechadel = CampoFecha(this, fechas, QStringLiteral("Del"), QStringLiteral("txtFechadel"));
    txtFechaal = CampoFecha(this, fechas, QStringLiteral("Al"), QStringLiteral("txtFechaal"));
    filtros->addWidget(new QLabel(QStringLiteral("Fechas"), this), 0, 0);
    filtros->addLayout(fechas, 0, 1, 1, 2);
    txtProductos = new sText(this, QStringLiteral("txtProductos"), sText::Texto);
    filtros->addWidget(new QLabel(QStringLiteral("Productos"), this), 1, 0);
    filtros->addWidget(txtProductos, 1, 1, 1, 2);
    Almacen = new CampoAlmacenReporte(this, QStringLiteral("stxtCES(2)"), QStringLiteral("slblCES(2)"));
    // stxtCES2 and slblCES2 are second names for the widgets held by Almacen, not separate
    // controls. The layout, ValidaFiltros and Criterios go through them.
    stxtCES2 = Almacen->caja;
    slblCES2 = Almacen->etiqueta;
    filtros->addWidget(new QLabel(QStringLiteral("Almacén"), this), 2, 0);
    filtros->addWidget(stxtCES2, 2, 1);
    filtros->addWidget(slblCES2, 2, 2);
    raiz_->addLayout(filtros);
    AgregaBotones(QStringLiteral("IMPRIMIR"), QStringLiteral("SALIR"));

    // The accounting connection for the masks the level boxes are laid out by.
    ContextoSesion ctx;
    // The connection has to be opened before the mask is read, and the same context serves the
    // layout of the boxes further down.
    ctx.AbreContable();
    const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
    if (mascara.isEmpty()) {
        Mensaje(QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta"), Icono::Informacion,
                windowTitle());
        // What is left out on this path is the layout of the level boxes, their key filter and the
        // default warehouse. The fields and buttons are already in place by now.
        return;
    }
    // One call lays out both groups, but only the account mask is passed in; the accounting
    // connection goes along with it.
    DisponeCajasCuentaYCCosto(ctx.contable, mascara, txtCuenta, lblCuenta, txtCCostos, lblCcosto, nullptr);
    for (QList<sText*>* cajas : {&txtCuenta, &txtCCostos})
        for (sText* c : *cajas)
            connect(c, &sText::KeyPress, this, [](int* k) { *k = ValidaTeclaNumero(*k, QStringLiteral(",-")); });
    // The warehouse of lowest key, key 0 included.
    Almacen->PonAlmacenDeOmision();
}

RangoFechasReporte frmProdSolicitadosEntregados::Fechas() const
{
    return {txtFechadel->Text().toDate(), txtFechaal->Text().toDate()};
}

bool frmProdSolicitadosEntregados::ValidaFiltros() const { return ValidaFiltrosSolicitudes(stxtCES2->CurrentText(), Fechas()); }

CriteriosProductosEntregados frmProdSolicitadosEntregados::Criterios() const
{
    ContextoSesion ctx;
    ctx.AbreContable();
    CriteriosProductosEntregados c;
    c.comprados = opComprados->isChecked();
    c.detalle = ChkDetalle->Value();
    // With ChkDetalle unmarked this is false whatever the other box holds, so the report is not
    // asked for amounts without detail.
    c.importes = c.detalle && chkImportesSalidas->Value();
    // The third button is not tested: when neither of the first two is checked, the grouping is
    // ProductoCCosto.
    c.agrupacion = OpOrdenadoPor[0]->isChecked()   ? CriteriosProductosEntregados::CuentaProducto
                   : OpOrdenadoPor[1]->isChecked() ? CriteriosProductosEntregados::CCostoProducto
                                                   : CriteriosProductosEntregados::ProductoCCosto;
    c.fechas = Fechas();
    // Text that is not a number becomes 0, and 0 is also a possible warehouse key. This number
    // alone cannot tell an empty box from warehouse 0, so ValidaFiltros is given the text instead.
    c.almacen = stxtCES2->CurrentText().trimmed().toInt();
    c.productos = txtProductos->CurrentText();
    // One entry goes in per box, empty ones included, so the position in the list matches the
    // position of the box. The filters composed below travel next to these raw texts.
    for (const sText* t : txtCuenta) c.nivelesCuenta << t->CurrentText();
    for (const sText* t : txtCCostos) c.nivelesCCosto << t->CurrentText();
    // The last argument tells the two calls apart: 1 goes with the account boxes and 2 with the
    // cost-centre boxes.
    c.filtroCuenta = ObtenCuentaDeNiveles(ctx.contable, txtCuenta, 1);
    c.filtroCCosto = ObtenCuentaDeNiveles(ctx.contable, txtCCostos, 2);
    c.titulo = windowTitle();
    return c;
}

void frmProdSolicitadosEntregados::Imprime()
{
    // The check comes before the cursor change, so its messages are shown under the normal cursor.
    if (!ValidaFiltros()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Criterios is evaluated as an argument, so opening accounting also happens under the wait
    // cursor.
    ImprimeProductosEntregados(gConexion, Criterios());
    // Qt stacks override cursors, so the one set above needs exactly one restore.
    QApplication::restoreOverrideCursor();
}

}  // namespace provexa::compras
