/*
 * Collects the filter for the listing of purchase entries and starts that listing. Filtro turns
 * the radio buttons, the two dates and the typed lists into a FiltroReporteEntradas; Imprime
 * passes it on and writes back the lists as the listing left them. Busca serves the supplier and
 * product fields from one shared search dialog and adds the chosen key to what is already typed.
 * Fields and buttons sit in arrays whose positions carry meaning, so the constructor, the handlers
 * and Filtro must agree on them.
 */
#include "inventory/forms/reporte_entrada_compra.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "inventory/forms/ventana_filtro_listado.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/localizar.h"

namespace provexa::entradas {

using controles::sText;

ReporteEntradaCompra::ReporteEntradaCompra(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("ReporteEntradaCompra"));
    setWindowTitle(QStringLiteral("Reporte de Entradas Por Compra"));
    auto* raiz = new QVBoxLayout(this);

    auto* estatus = new controles::sFrame(QString(), this, QStringLiteral("fraEstatus"));
    auto* he = new QHBoxLayout(estatus);
    const char* const modos[3] = {"Procesados", "Eliminados", "Sin Procesar"};
    // The position of each button picks its status in Filtro: 0 gives A and 1 gives B. The
    // captions here and the values there must be reordered together.
    for (int i = 0; i < 3; ++i) {
        optEstatus[size_t(i)] = new QRadioButton(QString::fromUtf8(modos[i]), estatus);
        optEstatus[size_t(i)]->setObjectName(QStringLiteral("optEstatus(%1)").arg(i));
        he->addWidget(optEstatus[size_t(i)]);
    }
    optEstatus[0]->setChecked(true);
    raiz->addWidget(estatus);

    auto* opciones = new controles::sFrame(QStringLiteral("Opciones de Impresión"), this, QStringLiteral("Frame1"));
    auto* g = new QGridLayout(opciones);
    g->addWidget(new QLabel(QStringLiteral("Filtro:"), opciones), 0, 0);
    const char* const etiquetas[6] = {"Folio Entrada", "Fecha       del", "Al", "Proveedor", "Producto", "Almacén"};
    for (int i = 0; i < 6; ++i) {
        // Positions 1 and 2 are the start and the end of the period. Both open on today, so an
        // untouched window asks for a single day.
        const bool fecha = i == 1 || i == 2;
        sText1[size_t(i)] = new sText(opciones, QStringLiteral("sText1(%1)").arg(i), fecha ? sText::Fecha : sText::Texto);
        if (i == 0 || i == 5) sText1[size_t(i)]->setAlignment(Qt::AlignRight);
        if (fecha) sText1[size_t(i)]->setText(QDate::currentDate());
        g->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), opciones), i + 1, 0);
        g->addWidget(sText1[size_t(i)], i + 1, 1);
    }
    sCheck1 = new QCheckBox(QStringLiteral("Detallado"), opciones);
    sCheck1->setObjectName(QStringLiteral("sCheck1"));
    sCheck1->setChecked(true);
    sCheck1->setEnabled(false);
    g->addWidget(sCheck1, 7, 1);
    auto* orden = new controles::sFrame(QStringLiteral("Orden"), opciones, QStringLiteral("Frame2"));
    auto* vo = new QVBoxLayout(orden);
    const char* const ordenes[5] = {"Proveedor", "Folio", "Fecha", "Código Producto", "Nombre Producto"};
    // Filtro casts the position straight to OrdenReporteEntradas, so the captions must follow the
    // order of that enumeration. Position 1, Folio, is the default.
    for (int i = 0; i < 5; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(ordenes[i]), orden);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        vo->addWidget(Option1[size_t(i)]);
    }
    Option1[1]->setChecked(true);
    g->addWidget(orden, 1, 2, 6, 1);
    auto* ayuda = new QLabel(QStringLiteral("Escriba los rangos separados por guión ó los intervalos separados por coma. "
                                            "Ejemplo 1,3,5-12,14,20-23"),
                             opciones);
    ayuda->setObjectName(QStringLiteral("Label9"));
    ayuda->setWordWrap(true);
    g->addWidget(ayuda, 8, 0, 1, 3);
    raiz->addWidget(opciones);

    // The foot comes before the connections because IMPRIMIR and SALIR are used right below as
    // existing buttons.
    listados::CreaPieListado(this, raiz, IMPRIMIR, SALIR);

    connect(IMPRIMIR, &controles::sButton::Click, this, &ReporteEntradaCompra::Imprime);
    for (sText* t : sText1) connect(t, &sText::GotFocus, this, [t] { controles::MuestraAyuda(t->Help()); });
    for (int i : {3, 4})
        connect(sText1[size_t(i)], &sText::KeyDown, this, [this, i](int* codigo, int) {
            // F2 opens the catalogue in key order and F3 in name order; other keys leave this
            // handler untouched.
            if (*codigo != controles::kTeclaF2 && *codigo != controles::kTeclaF3) return;
            Busca(i, *codigo == controles::kTeclaF2);
            *codigo = 0;
        });
    for (int i : {1, 2})
        connect(sText1[size_t(i)], &sText::Validar, this,
                [this, i](const QVariant& valor, bool* cancelar) { ValidaFecha(i, valor, cancelar); });
    connect(sText1[0], &sText::KeyDown, this, [this](int* codigo, int) {
        if (*codigo == Qt::Key_Escape) close();
    });
    IMPRIMIR->installEventFilter(this);
    SALIR->installEventFilter(this);
    PonFoco(sText1[1]);
}

bool ReporteEntradaCompra::eventFilter(QObject* o, QEvent* e)
{
    // The help text left by the last field would not fit the print button, so it is cleared when
    // the button takes the focus.
    if (o == IMPRIMIR && e->type() == QEvent::FocusIn) controles::MuestraAyuda(QString());
    // Esc steps back: from "Salir" to "Imprimir", from "Imprimir" to the folio field.
    if ((o == IMPRIMIR || o == SALIR) && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        PonFoco(o == SALIR ? static_cast<QWidget*>(IMPRIMIR) : sText1[0]);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void ReporteEntradaCompra::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

void ReporteEntradaCompra::ValidaFecha(int campo, const QVariant& valor, bool* cancelar)
{
    if (saltaUna_) {
        saltaUna_ = false;
        return;
    }
    if (sText1[size_t(campo)]->UltimaTecla() == 27) return;
    // A value that gives no valid date passes here, and so does a date whose counterpart is not
    // valid: only two complete dates are compared.
    const QDate fecha = valor.toDate();
    if (!fecha.isValid()) return;
    // Equal dates are accepted. With an end on the 10th, a start on the 12th cancels the
    // validation while a start on the 10th passes; the end date is held to the same rule from its
    // side.
    if (campo == 1) {
        const QDate final_ = sText1[2]->Text().toDate();
        if (final_.isValid() && fecha > final_) {
            Mensaje(textos::kFechaInicialMayor, Icono::Critico, QStringLiteral("ERROR"));
            *cancelar = true;
        }
    } else {
        const QDate inicial = sText1[1]->Text().toDate();
        if (inicial.isValid() && fecha < inicial) {
            Mensaje(textos::kFechaFinalMenor, Icono::Critico, QStringLiteral("ERROR"));
            *cancelar = true;
        }
    }
}

FiltroReporteEntradas ReporteEntradaCompra::Filtro() const
{
    FiltroReporteEntradas f;
    static const char* const kEstatus[3] = {"A", "B", ""};
    for (int i = 0; i < 3; ++i)
        if (optEstatus[size_t(i)]->isChecked()) f.estatus = QString::fromLatin1(kEstatus[i]);
    for (int i = 0; i < 5; ++i)
        if (Option1[size_t(i)]->isChecked()) f.orden = OrdenReporteEntradas(i);
    f.folios = sText1[0]->TextoSinFormato();
    f.inicial = sText1[1]->Text().toDate();
    f.final_ = sText1[2]->Text().toDate();
    f.proveedores = sText1[3]->TextoSinFormato();
    f.productos = sText1[4]->TextoSinFormato();
    f.almacenes = sText1[5]->TextoSinFormato();
    return f;
}

void ReporteEntradaCompra::Imprime()
{
    FiltroReporteEntradas f = Filtro();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ContextoSesion ctx;
    const FinReporteEntradas fin = ImprimeReporteEntradas(ctx, f);
    // The cursor is restored before the result is looked at, so the early return for a refused
    // filter cannot leave the wait cursor on. That return also keeps the fields as the user typed
    // them.
    QApplication::restoreOverrideCursor();
    if (fin == FinReporteEntradas::Rechazado) return;
    // The lists as they were applied.
    sText1[0]->setText(f.folios);
    sText1[3]->setText(f.proveedores);
    sText1[4]->setText(f.productos);
    sText1[5]->setText(f.almacenes);
}

// The dialog is created on the first search, owned by the window and then reused, so settings from
// one search remain until Busca overwrites them.
ui::Localizar& ReporteEntradaCompra::Buscador()
{
    if (!localizar_) localizar_ = new ui::Localizar(this);
    return *localizar_;
}

void ReporteEntradaCompra::Busca(int campo, bool porClave)
{
    const bool proveedor = campo == 3;
    sText* t = sText1[size_t(campo)];
    ui::Localizar& l = Buscador();
    l.FldTxtBUS = t->TextoSinFormato().trimmed();
    l.FldClasiF = porClave;
    l.FldTipoDB = false;
    l.FldEnca = proveedor ? QStringLiteral("Catálogo de PROVEEDORES") : QStringLiteral("Catálogo de Productos");
    l.DabaseName = proveedor ? QStringLiteral("GEN_Proveedor") : QStringLiteral("GEN_Producto");
    l.FldName = proveedor ? QStringLiteral("PRO_Nombre") : QStringLiteral("PRD_Descripcion");
    l.FldCve = proveedor ? QStringLiteral("PRO_Clave") : QStringLiteral("PRD_Codigo");
    l.FldVal = 0;
    // A supplier key takes up to 5 characters. A product code takes one more than the size of the
    // product segment, so a size of 12 gives 13.
    l.FldCveMaxLen = proveedor ? 5 : int(Parametros().EMP_SegmentoProducto.size()) + 1;
    l.FldSCveMaxLen = 0;
    l.FldSCve.clear();
    l.FldFind = 1;
    l.CodigoSalida = 0;
    saltaUna_ = true;
    l.exec();
    l.FldFind = 0;
    const QString clave = l.CodigoSalida.toString().trimmed();
    // Empty or 0 means that nothing was chosen, and the field keeps its text. Otherwise the key
    // joins the list: 12 with 45 chosen becomes 12,45, and a blank field becomes 45.
    if (!clave.isEmpty() && clave != QLatin1String("0")) {
        const QString actual = t->TextoSinFormato();
        t->setText(actual.trimmed().isEmpty() ? clave : actual + QLatin1Char(',') + clave);
    }
    PonFoco(t);
    // Puts the caret after the list without selecting it, so that further typing adds to the list
    // instead of replacing it.
    t->end(false);
}

}  // namespace provexa::entradas
