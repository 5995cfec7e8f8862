/*
 * Builds the controls of a purchase receipt's window, puts them in the grids the caller passes,
 * and later copies a computed set of labels onto them. CreaCamposEntrada has to run first, because
 * the placing functions take the field pointers from the array it fills. The Label3 array is
 * filled in two parts, 0 to 4 with the expenses and 5 and 6 with the figures, so both must be done
 * before MuestraEtiquetasEntrada writes to all seven. The invoice panel stands apart from those
 * grids: it is built hidden and gets its place and size when it is shown.
 */
#include "inventory/forms/vista_entrada.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "catalogs/forms/vista_rejilla.h"
#include "core/forms/formas.h"
#include "inventory/receipts/entrada_compra.h"
#include "inventory/receipts/rejilla_facturas.h"

#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::entradas {

using controles::sLabel;
using controles::sText;

void CreaCamposEntrada(QWidget* padre, CamposEntrada& rtxtbox1)
{
    for (int i = 0; i < kCamposEntrada; ++i) {
        // Numbers are the indices up to kProveedor and those from kFlete up to, but not including,
        // kReferencia. The date test comes first in the choice below, so kFecha gets a date field
        // even where its index falls in a numeric range.
        const bool numero = i <= campo::kProveedor || (i >= campo::kFlete && i < campo::kReferencia);
        rtxtbox1[size_t(i)] = new sText(padre, QStringLiteral("rtxtbox1(%1)").arg(i),
                                        i == campo::kFecha ? sText::Fecha
                                        : numero           ? sText::Numero
                                                           : sText::Texto);
        // Folios, keys, amounts and percentages of a receipt are never negative.
        if (numero) rtxtbox1[size_t(i)]->setEditPermiteSigno(false);
    }
}

sLabel* ColocaGeneralesEntrada(QWidget* padre, QGridLayout* g, const CamposEntrada& rtxtbox1)
{
    // The position of each name is also its field's index and its row, so this order must follow
    // that of the first four fields.
    const char* const nombres[4] = {"Folio", "Fecha", "Orden Compra", "Proveedor"};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(ui::Etiqueta(padre, {}, QString::fromUtf8(nombres[i])), i, 0);
        rtxtbox1[size_t(i)]->setMaximumWidth(110);
        g->addWidget(rtxtbox1[size_t(i)], i, 1);
    }
    auto* proveedor = ui::Etiqueta(padre, QStringLiteral("lblProveedor"));
    g->addWidget(proveedor, 3, 2);
    // The fields are capped at 110 pixels, so the spare width goes to the supplier's name.
    g->setColumnStretch(2, 1);
    return proveedor;
}

void ColocaGastosEntrada(QWidget* padre, QGridLayout* g, const CamposEntrada& rtxtbox1, Label3Entrada& Label3)
{
    g->addWidget(ui::Etiqueta(padre, {}, QStringLiteral("Subtotal")), 0, 1);
    g->addWidget(ui::Etiqueta(padre, {}, QStringLiteral("Impuesto")), 0, 2);
    g->addWidget(ui::Etiqueta(padre, {}, QStringLiteral("Total")), 0, 3);
    // Amounts and taxes lie two indices apart from one expense to the next: k = 2 takes kFlete + 4
    // and kIvaFlete + 4 and goes in row 3, below the headings.
    for (int k = 0; k < 5; ++k) {
        g->addWidget(ui::Etiqueta(padre, {}, NombreGastoEntrada(k)), k + 1, 0);
        g->addWidget(rtxtbox1[size_t(campo::kFlete + 2 * k)], k + 1, 1);
        g->addWidget(rtxtbox1[size_t(campo::kIvaFlete + 2 * k)], k + 1, 2);
        Label3[size_t(k)] = ui::Etiqueta(padre, QStringLiteral("Label3(%1)").arg(k));
        Label3[size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(Label3[size_t(k)], k + 1, 3);
    }
}

void ColocaDescuentosEntrada(QWidget* padre, QGridLayout* g, const CamposEntrada& rtxtbox1)
{
    for (int k = 0; k < 6; ++k) {
        // Three discounts to a band, each band a row of captions over a row of fields: k = 4 is "%
        // Descuento5" in row 2, column 1, with its field in row 3.
        g->addWidget(ui::Etiqueta(padre, {}, QStringLiteral("% Descuento%1").arg(k + 1)), k / 3 * 2, k % 3);
        g->addWidget(rtxtbox1[size_t(campo::kPrimerDescuento + k)], k / 3 * 2 + 1, k % 3);
    }
}

FigurasEntrada ColocaFigurasEntrada(QWidget* padre, QGridLayout* g, Label3Entrada& Label3)
{
    g->setHorizontalSpacing(18);
    // Puts a caption in `columna` and its right-aligned value in the next one, and returns only
    // the value's label.
    const auto total = [&](const QString& texto, const QString& nombre, int fila, int columna) {
        g->addWidget(ui::Etiqueta(padre, {}, texto), fila, columna);
        auto* l = ui::Etiqueta(padre, nombre);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(100);
        g->addWidget(l, fila, columna + 1);
        return l;
    };
    FigurasEntrada f;
    f.lblTCant[0] = total(QStringLiteral("Recibido"), QStringLiteral("lblTCant(0)"), 0, 0);
    f.lblTCant[1] = total(QStringLiteral("Por Recibir"), QStringLiteral("lblTCant(1)"), 1, 0);
    // Made without `total` because the caption must be kept too: it is hidden and shown together
    // with its amount.
    f.lblDescuento = ui::Etiqueta(padre, QStringLiteral("Label1(20)"), QStringLiteral("Descuento"));
    g->addWidget(f.lblDescuento, 0, 2);
    Label3[6] = ui::Etiqueta(padre, QStringLiteral("Label3(6)"));
    Label3[6]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(Label3[6], 0, 3);
    Label3[5] = total(QStringLiteral("TOTAL ENTRADA $"), QStringLiteral("Label3(5)"), 1, 2);
    f.SubTotal = total(QStringLiteral(" SubTOTAL"), QStringLiteral("SubTotal"), 0, 4);
    f.Impuestos = total(QStringLiteral(" Impuestos"), QStringLiteral("Impuestos"), 1, 4);
    f.TOTAL = total(QStringLiteral(" T O T A L"), QStringLiteral("TOTAL"), 2, 4);
    // Both stay hidden until MuestraEtiquetasEntrada receives labels with descuentoVisible set.
    f.lblDescuento->hide();
    Label3[6]->hide();
    return f;
}

PanelFacturasEntrada ConstruyePanelFacturas(QWidget* padre, catalogos::RejillaDatos& datos)
{
    datos.PonEncabezados(EncabezadosFacturas());
    datos.PonRenglones(1);
    PanelFacturasEntrada p;
    p.fraFacturas = new controles::sFrame(QStringLiteral("Facturas:"), padre, QStringLiteral("fraFacturas"));
    // The panel lies over the window's other controls, which would show through an unfilled
    // background.
    p.fraFacturas->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(p.fraFacturas);
    p.fgFacturas = new catalogos::VistaRejilla(datos, p.fraFacturas);
    p.fgFacturas->setObjectName(QStringLiteral("fgFacturas"));
    p.fgFacturas->AplicaColumnas();
    v->addWidget(p.fgFacturas, 1);
    auto* abajo = new QHBoxLayout;
    p.lblNombreDirectorio = ui::Etiqueta(p.fraFacturas, QStringLiteral("lblNombreDirectorio"),
                                         QStringLiteral("Nombre de Cuenta o Centro de Costo"));
    p.lblTotalFac = ui::Etiqueta(p.fraFacturas, QStringLiteral("lblTotalFac"), QStringLiteral("0.00"));
    p.cmdAceptarFac = new controles::sButton(QStringLiteral("Aceptar"), p.fraFacturas, QStringLiteral("cmdAceptarFac"));
    abajo->addWidget(p.lblNombreDirectorio, 1);
    abajo->addWidget(p.lblTotalFac);
    abajo->addWidget(p.cmdAceptarFac);
    v->addLayout(abajo);
    p.fraFacturas->hide();
    return p;
}

void MuestraPanelFacturas(QWidget* forma, const PanelFacturasEntrada& panel, catalogos::RejillaDatos& datos, int fila)
{
    // Worked out at each showing from the window's current size: 1000 by 800 gives 960 by 400 at
    // (20, 200). In a small window the minimums of 600 by 240 win.
    panel.fraFacturas->setGeometry(20, forma->height() / 4, std::max(600, forma->width() - 40),
                                   std::max(240, forma->height() / 2));
    panel.fraFacturas->raise();
    panel.fraFacturas->show();
    // An empty grid gets no cursor, and a row past the end falls on the last one: `fila` 7 of 3
    // rows gives 2. Only the upper end is limited, so `fila` must not be negative.
    if (datos.Renglones() > 0) datos.PonCursor(std::min(fila, datos.Renglones() - 1), 0);
    PonFoco(panel.fgFacturas);
}

void MuestraEtiquetasEntrada(const EtiquetasEntrada& et, sLabel* lblProveedor, const Label3Entrada& Label3,
                             const FigurasEntrada& figuras)
{
    lblProveedor->setCaption(et.nombreProveedor);
    // Includes Label3(6), whose caption is set even when the discount is hidden.
    for (size_t k = 0; k < Label3.size(); ++k) Label3[k]->setCaption(et.label3[k]);
    figuras.lblDescuento->setVisible(et.descuentoVisible);
    Label3[6]->setVisible(et.descuentoVisible);
    figuras.SubTotal->setCaption(et.subTotal);
    figuras.Impuestos->setCaption(et.impuestos);
    figuras.TOTAL->setCaption(et.total);
    figuras.lblTCant[0]->setCaption(et.tCant[0]);
    figuras.lblTCant[1]->setCaption(et.tCant[1]);
}

}  // namespace provexa::entradas
