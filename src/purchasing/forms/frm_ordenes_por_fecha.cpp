/*
 * Builds the filters of the orders-by-date report and turns the fields into one
 * FiltroOrdenesPorFecha value. The query and the printed report both start from Filtro, so they
 * work from the same choices. Radio buttons are kept by position and that position is cast to an
 * enum value, which ties the order of the captions to the order of the enums. Choosing a date kind
 * other than elaboration resets and locks the state group.
 */
#include "purchasing/forms/frm_ordenes_por_fecha.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/sesion.h"
#include "core/teclas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::compras {

frmRepOrdenPorFechaLibeacion::frmRepOrdenPorFechaLibeacion(QWidget* padre)
    : FormaReporteOrdenes(QStringLiteral("frmRepOrdenPorFechaLibeacion"), QStringLiteral("Ordenes por Fecha "), padre)
{
    auto* arriba = new QHBoxLayout;
    fraEstado = new controles::sFrame(QStringLiteral("ELABORADAS"), this, QStringLiteral("fraEstado"));
    auto* ve = new QVBoxLayout(fraEstado);
    // The position of a caption is its EstadoOrdenesFecha value: Filtro casts the index, so
    // "Pagadas", at index 3, gives EstadoOrdenesFecha(3). Moving a caption without moving the enum
    // value changes what the report selects.
    const QString estados[] = {QStringLiteral("No Liberadas"), QStringLiteral("Liberadas"), QStringLiteral("No Pagadas"),
                               QStringLiteral("Pagadas"), QStringLiteral("Todas")};
    for (int i = 0; i < 5; ++i) {
        OpEstado[size_t(i)] = new QRadioButton(estados[i], fraEstado);
        OpEstado[size_t(i)]->setObjectName(QStringLiteral("OpEstado(%1)").arg(i));
        ve->addWidget(OpEstado[size_t(i)]);
    }
    OpEstado[4]->setChecked(true);
    arriba->addWidget(fraEstado);

    auto* porFecha = new controles::sFrame(QStringLiteral("POR FECHA"), this, QStringLiteral("fraPorFecha"));
    auto* vf = new QVBoxLayout(porFecha);
    auto* tipos = new QHBoxLayout;
    const QString clases[] = {QStringLiteral("de Elaboracion"), QStringLiteral("de Liberacion"), QStringLiteral("de Pago")};
    for (int i = 0; i < 3; ++i) {
        OpFechaDe[size_t(i)] = new QRadioButton(clases[i], porFecha);
        OpFechaDe[size_t(i)]->setObjectName(QStringLiteral("OpFechaDe(%1)").arg(i));
        tipos->addWidget(OpFechaDe[size_t(i)]);
        // toggled fires for the button that goes off as well as for the one that goes on; the test
        // leaves a single call per change.
        connect(OpFechaDe[size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on) EligeTipoFecha();
        });
    }
    // The connections are already made, so this calls EligeTipoFecha, which needs fraEstado to
    // exist.
    OpFechaDe[0]->setChecked(true);
    vf->addLayout(tipos);
    auto* fechas = new QHBoxLayout;
    txtFechaIni = CampoFecha(porFecha, fechas, QStringLiteral("De:"), QStringLiteral("txtFechaIni"));
    txtFechaFin = CampoFecha(porFecha, fechas, QStringLiteral("A:"), QStringLiteral("txtFechaFin"));
    vf->addLayout(fechas);
    arriba->addWidget(porFecha);
    raiz_->addLayout(arriba);

    auto* cuentas = new controles::sFrame(QStringLiteral("CUENTAS"), this, QStringLiteral("fraCuentas"));
    auto* hc = new QHBoxLayout(cuentas);
    hc->addWidget(new QLabel(QStringLiteral("Mayor"), cuentas));
    txtCuenta0 = new controles::sText(cuentas, QStringLiteral("txtCuenta(0)"));
    connect(txtCuenta0, &controles::sText::KeyPress, this, [](int* k) { *k = ValidaTeclaNumero(*k, QStringLiteral(",-")); });
    hc->addWidget(txtCuenta0);
    raiz_->addWidget(cuentas);
    AgregaBotones(QStringLiteral("btnImprimir"), QStringLiteral("btnSalir"));
}

void frmRepOrdenPorFechaLibeacion::EligeTipoFecha()
{
    // The state options only apply to the elaboration date.
    const bool elaboracion = OpFechaDe[0]->isChecked();
    fraEstado->setEnabled(elaboracion);
    // A disabled radio button keeps its mark, so the state goes back to "Todas" here. Otherwise
    // "Pagadas", marked earlier, would go on filtering from a group the user can no longer change.
    if (!elaboracion) OpEstado[4]->setChecked(true);
}

FiltroOrdenesPorFecha frmRepOrdenPorFechaLibeacion::Filtro() const
{
    FiltroOrdenesPorFecha f;
    for (int i = 0; i < 5; ++i)
        if (OpEstado[size_t(i)]->isChecked()) f.estado = EstadoOrdenesFecha(i);
    for (int i = 0; i < 3; ++i)
        if (OpFechaDe[size_t(i)]->isChecked()) f.fecha = TipoFechaOrdenes(i);
    f.inicial = txtFechaIni->Text().toDate();
    f.final_ = txtFechaFin->Text().toDate();
    f.cuentas = txtCuenta0->CurrentText();
    return f;
}

// The qualifier is required: inside the class the plain name finds this member, which takes no
// argument.
CondicionSQL frmRepOrdenPorFechaLibeacion::ConsultaOrdenesPorFecha() const { return compras::ConsultaOrdenesPorFecha(Filtro()); }

void frmRepOrdenPorFechaLibeacion::Imprime() { ImprimeOrdenesPorFecha(gConexion, Filtro()); }

}  // namespace provexa::compras
