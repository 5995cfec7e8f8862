/*
 * Serves two purchase order reports with a single form, told apart by the surtido flag of the
 * constructor. With the flag the form gains the supply-state buttons and the folio box; without it
 * sText10 stays null, and Imprime picks the report by that null. Period and supplier are common to
 * both. The buttons are disabled while a report runs, and its outcome decides whether the focus
 * returns to the print button.
 */
#include "purchasing/forms/frm_surtido_ordenes.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "core/sesion.h"
#include "core/forms/formas.h"
#include "platform/controls/ayuda.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/reportes_proveedores.h"

namespace provexa::compras {

namespace {

const QString kTodos = QStringLiteral("TODOS LOS PROVEEDORES");

}  // namespace

FormaOrdenesProveedor::FormaOrdenesProveedor(const QString& nombre, const QString& titulo, bool surtido, QWidget* padre)
    : FormaReporteOrdenes(nombre, titulo, padre)
{
    auto* opciones = new controles::sFrame(QStringLiteral("Opciones de Impresión"), this, QStringLiteral("fraOpciones"));
    auto* g = new QGridLayout(opciones);
    // Next free grid row, advanced only by rows really added. With the supply options the dates
    // land on row 2 and the supplier on row 3; without them they land on rows 0 and 1.
    int r = 0;
    if (surtido) {
        auto* estado = new controles::sFrame(QStringLiteral("Órdenes de Compra"), opciones, QStringLiteral("fraEstado"));
        auto* h = new QHBoxLayout(estado);
        // Imprime casts the index of the checked button to EstadoSurtido, so these captions follow
        // the order of that enum, and ayudas follows the order of the captions.
        const QString textos[] = {QStringLiteral("TODAS"), QStringLiteral("NO Surtidas"), QStringLiteral("Surtidas Parcialmente"),
                                  QStringLiteral("Surtidas Totalmente")};
        const QString ayudas[] = {
            QStringLiteral("Habilite esta opción si desea imprimir TODAS las órdenes de compra."),
            QStringLiteral("Habilite esta opción si desea imprimir SOLO las órdenes que no han sido surtidas."),
            QStringLiteral("Habilite esta opción si desea imprimir las órdenes que han sido surtidas parcialmente."),
            QStringLiteral("Habilite esta opción si desea imprimir las órdenes que YA se surtieron en su totalidad.")};
        for (int i = 0; i < 4; ++i) {
            Option1[size_t(i)] = new QRadioButton(textos[i], estado);
            Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
            Option1[size_t(i)]->setToolTip(ayudas[i]);
            h->addWidget(Option1[size_t(i)]);
        }
        Option1[1]->setChecked(true);
        g->addWidget(estado, r++, 0, 1, 3);
        sText10 = new controles::sText(opciones, QStringLiteral("sText1(0)"));
        sText10->setHelp(QStringLiteral("Indique la Orden de Compra. Varias órdenes separadas por comas y un rango con guión."));
        // The label uses the row without advancing it and the box below advances it, which keeps
        // both on one line.
        g->addWidget(new QLabel(QStringLiteral("Orden de Compra"), opciones), r, 0);
        g->addWidget(sText10, r++, 1, 1, 2);
    }
    auto* fechas = new QHBoxLayout;
    sText11 = CampoFecha(opciones, fechas, QStringLiteral("Fecha.    Del"), QStringLiteral("sText1(1)"),
                         QStringLiteral("Indique la Fecha Inicial. DD/MM/AAAA"));
    sText12 = CampoFecha(opciones, fechas, QStringLiteral("Al"), QStringLiteral("sText1(2)"),
                         QStringLiteral("Indique la Fecha Final. DD/MM/AAAA, hasta que fecha requiere imprimir las ordenes de compra"));
    const QDate hoy = QDate::currentDate();
    // The period opens on the first day of the current month: on 17 March it shows 1 March. The
    // end date is not set here and keeps what CampoFecha left in it.
    sText11->setText(QDate(hoy.year(), hoy.month(), 1));
    fechas->addStretch();
    g->addLayout(fechas, r++, 0, 1, 3);
    txtProv = new controles::sText(opciones, QStringLiteral("txtProv"), controles::sText::Catalogo);
    txtProv->setCatalogo(QStringLiteral("GEN_Proveedor"));
    txtProv->setAdoCampo(QStringLiteral("PRO_Clave"));
    txtProv->setMaximumWidth(90);
    lblNomProv = new controles::sLabel(opciones, QStringLiteral("lblNomProv"));
    lblNomProv->setCaption(kTodos);
    txtProv->setLabel(lblNomProv);
    g->addWidget(new QLabel(QStringLiteral("Proveedor"), opciones), r, 0);
    g->addWidget(txtProv, r, 1);
    g->addWidget(lblNomProv, r, 2);
    // Key 0 (or none) stands for every supplier.
    connect(txtProv, &controles::sText::LostFocus, this, [this] {
        if (txtProv->TextoSinFormato().trimmed().toInt() == 0) lblNomProv->setCaption(kTodos);
    });
    raiz_->addWidget(opciones);
    AgregaBotones(QStringLiteral("IMPRIMIR"), QStringLiteral("SALIR"));
}

void FormaOrdenesProveedor::Imprime()
{
    controles::MuestraAyuda(QString());
    // Neither button is taken while the report is composed; both come back however it ends.
    struct Botones {
        QWidget* a;
        QWidget* b;
        // Both pointers are used without a null check, so AgregaBotones must have created the
        // buttons before printing.
        Botones(QWidget* x, QWidget* y) : a(x), b(y)
        {
            a->setEnabled(false);
            b->setEnabled(false);
        }
        ~Botones()
        {
            a->setEnabled(true);
            b->setEnabled(true);
        }
    };
    // Declared outside the block because the outcome is still needed once the buttons are enabled
    // again.
    FinReporteCompras fin = FinReporteCompras::Falla;
    {
        Botones botones(btnImprimir, btnSalir);
        const RangoFechasReporte fechas{sText11->Text().toDate(), sText12->Text().toDate()};
        // Empty or non-numeric text converts to 0, the key that stands for every supplier.
        const int proveedor = txtProv->TextoSinFormato().trimmed().toInt();
        // Only the supply form creates this box, so its presence selects the report and also
        // guarantees that the Option1 buttons exist.
        if (sText10) {
            FiltroSurtidoOrdenes f;
            f.ordenes = sText10->TextoSinFormato();
            f.fechas = fechas;
            f.proveedor = proveedor;
            for (int i = 0; i < 4; ++i)
                if (Option1[size_t(i)]->isChecked()) f.estado = EstadoSurtido(i);
            QString lista;
            fin = ImprimeSurtidoOrdenes(gConexion, f, &lista);
            // The report can hand back a folio list, which then replaces what was typed and is
            // what the next print reads. An empty list leaves the box as it was.
            if (!lista.isEmpty()) sText10->setText(lista);
        } else {
            fin = ImprimeOrdenesPorProveedor(gConexion, fechas, proveedor);
        }
    }
    // This must stay after the block: Qt does not give the focus to a disabled widget, and
    // btnImprimir is enabled again only when the guard is destroyed.
    if (fin == FinReporteCompras::SinDatos) PonFoco(btnImprimir);
}

}  // namespace provexa::compras
