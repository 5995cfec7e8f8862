/*
 * Builds the pieces that stock document windows share and hands the new widgets back in small
 * structs. The banner and foot builders create their labels and buttons as children of the window,
 * under fixed object names. EligeAlmacenStock runs the warehouse catalogue as a dialog and turns
 * its answer into an optional. NavegaConEnter and FilaClaveStock work on controls the caller has
 * already made, and nothing here keeps state between calls.
 */
#include "inventory/forms/partes_ventana_stock.h"

#include <QGridLayout>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "core/forms/teclado.h"

#include "inventory/movements/textos_oes.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/teclas.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::stock {

using controles::sLabel;

namespace {

// The widest key a header row shows whole (a direction or department key, a major account).
constexpr int kDigitosClaveStock = 5;

// Turns Enter and Esc into the navigation codes of the capture fields. The key is swallowed only
// if codigo is 0 after TeclaNavegacion; otherwise the control still receives it.
class NavegacionOpcionStock final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        int codigo = k == Qt::Key_Return || k == Qt::Key_Enter ? controles::kTeclaEnter
                     : k == Qt::Key_Escape                     ? controles::kTeclaEsc
                                                               : -1;
        if (codigo < 0) return false;
        TeclaNavegacion(codigo);
        return codigo == 0;
    }
};

sLabel* EtiquetaPieStock(QWidget* ventana, const QString& texto, const QString& nombre = {})
{
    auto* l = new sLabel(ventana, nombre);
    l->setCaption(texto);
    return l;
}

ui::BotonMultiEstilo* BotonPieStock(QWidget* ventana, const QString& nombre, const QString& texto)
{
    auto* b = new ui::BotonMultiEstilo(ventana);
    b->setObjectName(nombre);
    b->setCaption(texto);
    return b;
}

}  // namespace

BannersVentanaStock CreaBannersVentanaStock(QWidget* ventana)
{
    namespace txo = oes::textos;
    // The braces fill the struct by position, so the labels must stay in the order its fields are
    // declared: alta, actualizada, baja.
    BannersVentanaStock b{EtiquetaPieStock(ventana, txo::kMensajeALTA, QStringLiteral("MensajeALTA")),
                          EtiquetaPieStock(ventana, txo::kMensajeACTUALIZADA, QStringLiteral("MensajeACTUALIZADA")),
                          EtiquetaPieStock(ventana, txo::kMensajeBAJA, QStringLiteral("MensajeBAJA"))};
    for (sLabel* l : {b.alta, b.actualizada, b.baja}) {
        l->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
        l->hide();
    }
    return b;
}

PieVentanaStock CreaPieVentanaStock(QWidget* ventana, QVBoxLayout* raiz, const QString& textoImprimir, int anchoTotales)
{
    PieVentanaStock p;
    auto* pie = new QHBoxLayout;
    pie->addWidget(EtiquetaPieStock(ventana, QStringLiteral("Renglones:")));
    p.renglones = EtiquetaPieStock(ventana, QStringLiteral("0"), QStringLiteral("lblRenglones"));
    pie->addWidget(p.renglones);
    // The stretch takes the spare width, which keeps the line count at the left and the totals and
    // buttons at the right.
    pie->addStretch(1);
    pie->addWidget(EtiquetaPieStock(ventana, QStringLiteral("  T O T A L")));
    p.cantidad = EtiquetaPieStock(ventana, QString(), QStringLiteral("lblTCant(0)"));
    p.total = EtiquetaPieStock(ventana, QString(), QStringLiteral("TOTAL"));
    for (sLabel* l : {p.cantidad, p.total}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(anchoTotales);
        pie->addWidget(l);
    }
    p.imprimir = BotonPieStock(ventana, QStringLiteral("btnIMPRIMIR"), textoImprimir);
    p.procesar = BotonPieStock(ventana, QStringLiteral("btnPROCESAR"), QStringLiteral("Procesar"));
    pie->addWidget(p.imprimir);
    pie->addWidget(p.procesar);
    raiz->addLayout(pie);
    p.barra = new ui::BtnBarra(ventana);
    p.barra->setObjectName(QStringLiteral("BtnBarra1"));
    raiz->addWidget(p.barra);
    return p;
}

std::optional<AlmacenElegido> EligeAlmacenStock(QWidget* padre, const QString& titulo, int largo, bool porClave)
{
    ui::Localizar dlg(padre);
    dlg.FldEnca = titulo;
    dlg.DabaseName = QStringLiteral("INV_Almacen");
    dlg.FldName = QStringLiteral("ALM_Nombre");
    dlg.FldCve = QStringLiteral("ALM_Clave");
    dlg.FldCveMaxLen = largo;
    dlg.FldClasiF = porClave;
    dlg.FldFind = 1;
    // Zero stands for no choice. It is set before the dialog runs, so an answer left untouched, or
    // one that is not a number, ends in nullopt below.
    dlg.CodigoSalida = 0;
    dlg.exec();
    const int clave = dlg.CodigoSalida.toInt();
    if (clave <= 0) return std::nullopt;
    return AlmacenElegido{clave, dlg.Descripcion.trimmed()};
}

// The filter is a child of the control it watches, so Qt deletes it with the control and the
// caller has nothing to release.
void NavegaConEnter(QWidget* control) { control->installEventFilter(new NavegacionOpcionStock(control)); }

void FilaClaveStock(QGridLayout* g, int fila, QWidget* etiqueta, QWidget* campo, QWidget* nombre)
{
    // A long name beside the key takes the shortage of a narrow window, never the key's digits:
    // the field keeps room for a key of kDigitosClaveStock digits besides its frame.
    if (auto* e = qobject_cast<QLineEdit*>(campo)) {
        // The minimum hint covers the widest character plus margins and frame, so taking maxWidth
        // off leaves just the margins. With a hint of 30, a maxWidth of 20 and 35 for five nines,
        // the field gets at least 45 pixels.
        const QFontMetrics fm = e->fontMetrics();
        const int marco = e->minimumSizeHint().width() - fm.maxWidth();
        e->setMinimumWidth(std::max(0, marco) + fm.horizontalAdvance(QString(kDigitosClaveStock, QLatin1Char('9'))));
    }
    g->addWidget(etiqueta, fila, 0);
    g->addWidget(campo, fila, 1);
    g->addWidget(nombre, fila, 2);
}

}  // namespace provexa::stock
