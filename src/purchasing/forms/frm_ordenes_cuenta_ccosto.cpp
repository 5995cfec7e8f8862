/*
 * Builds the window that asks for the order, date range and account and cost-centre levels of a
 * purchase order report, then runs it. The constructor lays out the controls first and only then
 * reads the account mask from accounting, because the mask decides how the level boxes are
 * arranged. On printing, the controls are read into a filter, which goes to the report routine
 * with the shared connection gConexion.
 */
#include "purchasing/forms/frm_ordenes_cuenta_ccosto.h"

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

namespace provexa::compras {

using controles::sText;

frmRepOrdenPorCuentaCCosto::frmRepOrdenPorCuentaCCosto(QWidget* padre)
    : FormaReporteOrdenes(QStringLiteral("frmRepOrdenPorCuentaCCosto"), QStringLiteral("Ordenes por Cuenta y Centro de Costo"),
                          padre)
{
    auto* arriba = new QHBoxLayout;
    auto* orden = new controles::sFrame(QStringLiteral("ORDENAR POR"), this, QStringLiteral("fraOrden"));
    auto* vo = new QVBoxLayout(orden);
    // The position in this array is the meaning of the choice: index 1 is the one Filtro() reads
    // as cost centre first, so the texts can't be swapped on their own.
    const QString textos[] = {QStringLiteral("Cuenta, Centro de Costo, Fecha de Generación"),
                              QStringLiteral("Centro de Costo, Cuenta, Fecha de Generación")};
    for (int i = 0; i < 2; ++i) {
        OrdenxCuenta[size_t(i)] = new QRadioButton(textos[i], orden);
        OrdenxCuenta[size_t(i)]->setObjectName(QStringLiteral("OrdenxCuenta(%1)").arg(i));
        vo->addWidget(OrdenxCuenta[size_t(i)]);
    }
    // Radio buttons under one parent exclude each other, so starting with one checked means a
    // choice is always present and Filtro() need test only the second.
    OrdenxCuenta[0]->setChecked(true);
    arriba->addWidget(orden);
    auto* fechas = new controles::sFrame(QStringLiteral("FECHA DE GENERACIÓN"), this, QStringLiteral("fraFechas"));
    auto* hf = new QHBoxLayout(fechas);
    txtFechaIni = CampoFecha(fechas, hf, QStringLiteral("De:"), QStringLiteral("txtFechaIni"));
    txtFechaFin = CampoFecha(fechas, hf, QStringLiteral("A:"), QStringLiteral("txtFechaFin"));
    arriba->addWidget(fechas);
    raiz_->addLayout(arriba);

    auto* niveles = new QHBoxLayout;
    auto* cuentas = new controles::sFrame(QStringLiteral("CUENTAS"), this, QStringLiteral("fraCuentas"));
    (new QVBoxLayout(cuentas))
        ->addWidget(AreaCajasNivelesConEtiquetas(cuentas, txtCuenta, lblCuenta, QStringLiteral("txtCuenta"),
                                                 QStringLiteral("lblCuenta")));
    niveles->addWidget(cuentas);
    auto* centros = new controles::sFrame(QStringLiteral("CENTRO DE COSTO"), this, QStringLiteral("fraCCosto"));
    (new QVBoxLayout(centros))
        ->addWidget(AreaCajasNivelesConEtiquetas(centros, txtCCosto, lblCCosto, QStringLiteral("txtCCosto"),
                                                 QStringLiteral("lblCCosto")));
    niveles->addWidget(centros);
    raiz_->addLayout(niveles);
    // Added before the mask is read, so the early return below still leaves a window with its
    // buttons.
    AgregaBotones(QStringLiteral("btnImprimir"), QStringLiteral("btnSalir"));

    // The accounting connection for the masks the level boxes are laid out by.
    ContextoSesion ctx;
    ctx.AbreContable();
    const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
    if (mascara.isEmpty()) {
        // The report still runs, without level filters.
        Mensaje(QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta"), Icono::Ninguno);
        return;
    }
    DisponeCajasCuentaYCCosto(ctx.contable, mascara, txtCuenta, lblCuenta, txtCCosto, lblCCosto, nullptr);
    const auto prepara = [this](const QList<sText*>& cajas, int tipo) {
        for (int i = 0; i < cajas.size(); ++i) {
            sText* c = cajas[i];
            connect(c, &sText::KeyPress, this, [](int* k) { *k = ValidaTeclaNumero(*k, QStringLiteral(",-")); });
            // The box, type and level are captured by value because the handler runs long after
            // this loop and the lambda's parameters are gone.
            connect(c, &sText::Modificado, this, [c, tipo, i] { RellenaNivel(c, AnchoNivel(tipo, i)); });
        }
    };
    prepara(txtCuenta, kTipoCuenta);
    prepara(txtCCosto, kTipoCCosto);
}

// Reads the controls afresh at each call, so the filter reflects what is on screen at that moment.
FiltroOrdenesCuentaCCosto frmRepOrdenPorCuentaCCosto::Filtro() const
{
    FiltroOrdenesCuentaCCosto f;
    f.inicial = txtFechaIni->Text().toDate();
    f.final_ = txtFechaFin->Text().toDate();
    for (const sText* c : txtCuenta) f.nivelesCuenta << c->CurrentText();
    // Disabled cost-centre boxes add no entry, while account boxes add one each, even when blank.
    // With three cost-centre boxes and the last disabled, nivelesCCosto gets two entries.
    for (const sText* c : txtCCosto)
        if (c->isEnabled()) f.nivelesCCosto << c->CurrentText();
    f.porCCosto = OrdenxCuenta[1]->isChecked();
    return f;
}

void frmRepOrdenPorCuentaCCosto::Imprime() { ImprimeOrdenesCuentaCCosto(gConexion, Filtro()); }

}  // namespace provexa::compras
