/*
 * Gives the listing filter windows their shared behaviour: building date and status controls,
 * helping the user fill list fields, reading everything into a FiltroListado and running the
 * listing with it. A window builds its controls first, reads them with LeeFiltroComun and passes
 * the filter to CorreListado. The same ListaDeFiltro entries serve both ways, from field to filter
 * before the run and from filter to field after it. The radio button arrays are read by position,
 * so their order carries meaning.
 */
#include "inventory/forms/campos_listado.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "inventory/listings/lista_codigos.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/forms/localizar.h"

namespace provexa::listados {

void ConectaListaCodigos(controles::sText* campo)
{
    // The field is also the connection's context, so the handler goes away with it. Setting *tecla
    // to 0 swallows the key. The company's code kind is read at each key press, not kept from when
    // the field was connected.
    QObject::connect(campo, &controles::sText::KeyPress, campo, [campo](int* tecla) {
        const TeclaListaCodigos r =
            FiltraTeclaCodigos(campo->TextoSinFormato(), *tecla, Parametros().EMP_TipoCodigoProducto);
        // With no replacement text, the field's content stays as it is and the key is either let
        // through or swallowed.
        if (!r.texto) {
            if (!r.acepta) *tecla = 0;
            return;
        }
        campo->setText(*r.texto);
        if (!r.acepta) {
            *tecla = 0;
            // The new text is already complete when the key is refused, so the cursor goes to its
            // end, ready for the next key.
            campo->end(false);
        }
    });
}

void AgregaDeCatalogo(QWidget* padre, controles::sText* campo, const CatalogoListado& catalogo)
{
    ui::Localizar l(padre);
    l.FldClasiF = false;
    l.FldTipoDB = false;
    l.FldVal = 0;
    l.FldSCveMaxLen = 0;
    l.FldSCve.clear();
    l.FldEnca = catalogo.titulo;
    l.DabaseName = catalogo.tabla;
    l.FldName = catalogo.nombre;
    l.FldCve = catalogo.clave;
    l.FldCveMaxLen = catalogo.largoClave;
    l.FldFiltro = catalogo.filtro;
    l.FldFiltroValores = catalogo.valores;
    // Raised only for the duration of the search dialog and put back to 0 after it.
    l.FldFind = 1;
    // Starts at 0 so that leaving without a choice can be told apart below. For the same reason a
    // record whose key is "0" cannot be added from here.
    l.CodigoSalida = 0;
    l.exec();
    l.FldFind = 0;
    const QString clave = l.CodigoSalida.toString().trimmed();
    if (!clave.isEmpty() && clave != QLatin1String("0")) {
        const QString actual = campo->TextoSinFormato();
        // A field holding "3,5" and a chosen key 8 give "3,5,8"; a field with only blanks is
        // replaced by "8" alone.
        campo->setText(actual.trimmed().isEmpty() ? clave : actual + QLatin1Char(',') + clave);
        PonFoco(campo);
        campo->end(false);
    }
    // Runs whether or not a key was chosen.
    LiberaRecordsetGlobal();
}

CatalogoListado CatalogoProductos()
{
    // With a product mask of 10 characters the key length is 11.
    return {QStringLiteral("Catálogo de Productos"), QStringLiteral("GEN_Producto"), QStringLiteral("PRD_Codigo"),
            QStringLiteral("PRD_Descripcion"), int(Parametros().EMP_SegmentoProducto.size()) + 1, {}, {}};
}

CatalogoListado CatalogoAlmacenes()
{
    return {QStringLiteral("Catálogo de Almacenes"), QStringLiteral("INV_Almacen"), QStringLiteral("ALM_Clave"),
            QStringLiteral("ALM_Nombre"), 4, {}, {}};
}

CatalogoListado CatalogoDestinos(const QString& titulo)
{
    return {titulo, QStringLiteral("INV_TipoOrigenDestino"), QStringLiteral("TOD_Clave"), QStringLiteral("TOD_Descripcion"),
            3, {}, {}};
}

void LeeFiltroComun(FiltroListado& f, const controles::sText* inicial, const controles::sText* final_,
                    const std::vector<ListaDeFiltro>& listas, const std::array<QRadioButton*, 3>& estatus,
                    const std::array<QRadioButton*, 6>& agrupa, const std::array<QRadioButton*, 6>& orden)
{
    // An invalid date and one before 1900 both become a null QDate, so the listing has a single
    // form of "no date" to test.
    const auto fecha = [](const controles::sText* t) {
        const QDate d = t->Text().toDate();
        return d.isValid() && d.year() >= 1900 ? d : QDate();
    };
    f.inicial = fecha(inicial);
    f.final_ = fecha(final_);
    // Each entry carries a pointer to the filter member it fills, so windows with different sets
    // of lists share this loop.
    for (const ListaDeFiltro& l : listas) f.*(l.lista) = l.campo->TextoSinFormato();
    // The button's position is cast straight to the enum, so the array must follow the order of
    // EstatusListado. With no button checked, the filter keeps the value it came with.
    for (int i = 0; i < 3; ++i)
        if (estatus[size_t(i)]->isChecked()) f.estatus = EstatusListado(i);
    // Grouping and order both have six options and share the loop; their arrays must follow
    // AgrupaListado and OrdenListado in the same way.
    for (int i = 0; i < 6; ++i) {
        if (agrupa[size_t(i)]->isChecked()) f.agrupa = AgrupaListado(i);
        if (orden[size_t(i)]->isChecked()) f.orden = OrdenListado(i);
    }
}

controles::sFrame* CreaMarcoEstatus(QWidget* padre, std::array<QRadioButton*, 3>& opciones,
                                    std::array<QLabel*, 3>& etiquetas, QObject* vigia)
{
    auto* marco = new controles::sFrame(QStringLiteral("Filtro:"), padre, QStringLiteral("fraEstatus"));
    auto* g = new QGridLayout(marco);
    const char* const modos[3] = {"Procesados", "Eliminados", "Sin Procesar"};
    for (int i = 0; i < 3; ++i) {
        // The three buttons share marco as parent, which makes Qt treat them as exclusive:
        // checking one clears the others.
        opciones[size_t(i)] = new QRadioButton(marco);
        opciones[size_t(i)]->setObjectName(QStringLiteral("optEstatus(%1)").arg(i));
        etiquetas[size_t(i)] = new QLabel(QString::fromUtf8(modos[i]), marco);
        etiquetas[size_t(i)]->setObjectName(QStringLiteral("lblModo(%1)").arg(i));
        // The caption is a separate label, so clicking it does not reach the radio button by
        // itself. The window given as vigia has to pass the click to ClicModo from its event
        // filter.
        etiquetas[size_t(i)]->installEventFilter(vigia);
        g->addWidget(opciones[size_t(i)], i, 0);
        g->addWidget(etiquetas[size_t(i)], i, 1);
    }
    g->setColumnStretch(1, 1);
    return marco;
}

bool ClicModo(const QObject* objeto, const std::array<QLabel*, 3>& etiquetas, const std::array<QRadioButton*, 3>& opciones)
{
    // Labels and options are matched by index, so both arrays must be in the same order.
    for (size_t i = 0; i < etiquetas.size(); ++i)
        if (objeto == etiquetas[i]) {
            opciones[i]->setChecked(true);
            PonFoco(opciones[i]);
            return true;
        }
    return false;
}

void CorreListado(ListadoStock listado, FiltroListado f, const std::vector<ListaDeFiltro>& listas,
                  controles::sText* inicial, controles::sText* final_)
{
    // Override cursors are stacked in Qt, so this one needs its matching restore before the
    // function ends.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ContextoSesion ctx;
    // f is this function's own copy and the listing changes it in place; that is how the lists it
    // applied come back to the fields below.
    const FinListado fin = listado(ctx, f);
    QApplication::restoreOverrideCursor();
    for (const ListaDeFiltro& l : listas) l.campo->setText(f.*(l.lista));
    if (fin == FinListado::SinFechaInicial) PonFoco(inicial);
    if (fin == FinListado::SinFechaFinal) PonFoco(final_);
}

controles::sText* CreaFechaListado(QWidget* padre, int indice)
{
    auto* t = new controles::sText(padre, QStringLiteral("sText1(%1)").arg(indice), controles::sText::Fecha);
    // Only index 5 gets the first day's help; any other index gets the last day's.
    t->setHelp(indice == 5 ? QStringLiteral("Fecha Inicial del reporte DD/MM/AAAA Ej. 24/03/2003")
                           : QStringLiteral("Fecha Final del reporte DD/MM/AAAA Ej. 24/03/2003"));
    return t;
}

}  // namespace provexa::listados
