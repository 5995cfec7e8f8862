/*
 * Builds the filter panel of the stock reports and converts between its controls and a
 * FiltroStock. The constructor reads Copia(forma), whose flags decide whether the year and month
 * fields, the existence marks, the date caption and the product key help are there at all.
 * Constant tables tie a list field to its grouping mark and to its search, so the handlers work
 * from an index. F2 and F3 share one search dialog that appends the chosen key to the field, a
 * validated level field updates the levels under it, and a validated month moves the stock date.
 * Lee returns the filter without that date, which FechaExistencia gives apart.
 */
#include "inventory/forms/filtro_stock_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "catalogs/productos.h"
#include "core/forms/formas.h"
#include "core/forms/teclado.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/textos_fecha.h"
#include "inventory/forms/partes_ventana_stock.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/localizar.h"

namespace provexa::inventario {

using controles::sCheck;
using controles::sFrame;
using controles::sLabel;
using controles::sText;

namespace {

// Indexes into sText1 and sLabel1. They do not follow the screen order, and 5 to 14 are the
// attribute fields. The four levels are not consecutive either: 16 sits between kLinea and
// kSubLinea, so code that walks the levels goes through kNiveles instead of adding to kLinea.
constexpr int kAnio = 0, kMes = 1, kAlmacen = 2, kProducto = 3, kGenero = 4, kLinea = 15, kAgrupador = 16,
              kSubLinea = 17, kSubSubLinea = 18, kSubSubSubLinea = 19, kUbicacion = 20, kProveedor = 21;
// The field of each list, in the order of CampoLista.
constexpr int kCampoDeLista[kCamposLista] = {kProducto, kGenero, kLinea, kAgrupador, kSubLinea,
                                             kSubSubLinea, kSubSubSubLinea, kUbicacion, kProveedor};
constexpr int kNiveles[4] = {kLinea, kSubLinea, kSubSubLinea, kSubSubSubLinea};

// The lists on screen, top to bottom, with the mark beside each.
struct FilaLista {
    int campo;
    // Index into Check2, which is numbered apart from the fields: field 16 has mark 1, for
    // example. The four levels must keep marks 4 to 7 in level order, because the constructor
    // reaches them as 4 + n.
    int marca;
    const char* etiqueta;  // nullptr: the level's name
    const char* palabra;   // the mark's tool tip ends with it
};
constexpr FilaLista kFilas[] = {
    {kProducto, 0, "Producto", "Producto"},       {kAgrupador, 1, "Agrupador", "Agrupador"},
    {kGenero, 2, "Género", "Género"},             {kProveedor, 3, "Proveedor", "Proveedor"},
    {kLinea, 4, nullptr, "Línea"},                {kSubLinea, 5, nullptr, "Sublinea"},
    {kSubSubLinea, 6, nullptr, "Subsublinea"},    {kSubSubSubLinea, 7, nullptr, "Subsubsublinea"},
    {kUbicacion, 8, "Ubicación", "Ubicación"},
};

// The search of each field: title, table, key and description, key length, parent levels.
struct Busqueda {
    int campo;
    const char* titulo;  // nullptr: "Catálogo de " and the level's name
    const char* tabla;
    const char* clave;
    const char* descripcion;
    // 0 means the length is not fixed here: Busca then takes the size of the company's product
    // segment, EMP_SegmentoProducto.
    int largo;
    int nivel;  // 0, or the classification level searched
};
constexpr Busqueda kBusquedas[] = {
    {kProducto, "Catálogo de PRODUCTOS", "GEN_Producto", "GEN_Producto.PRD_Codigo", "PRD_Descripcion", 0, 0},
    {kGenero, "Catálogo de GENEROS de PRODUCTOS", "GEN_TipoProducto", "TIP_Clave", "TIP_Descripcion", 4, 0},
    {kAgrupador, "Catálogo de ARUPADOR de PRODUCTOS", "GEN_AgrupadorProducto", "AGP_Clave", "AGP_Descripcion", 4, 0},
    {kProveedor, "Catálogo de PROVEEDORES", "GEN_Proveedor", "PRO_Clave", "PRO_Nombre", 7, 0},
    {kLinea, nullptr, "GEN_Linea", "LIN_Clave", "LIN_Descripcion", 4, 1},
    {kSubLinea, nullptr, "GEN_SubLinea", "SLI_Clave", "SLI_Descripcion", 4, 2},
    {kSubSubLinea, nullptr, "GEN_SubSubLinea", "SSL_Clave", "SSL_Descripcion", 4, 3},
    {kSubSubSubLinea, nullptr, "GEN_SubSubSubLinea", "SSS_Clave", "SSS_Descripcion", 4, 4},
};

const QString kAyudaAlmacen =
    QStringLiteral("Indique de que almacén requiere se imprima el Reporte. <Enter> = Reporte Global");

// The number a field's text starts with (0 when it does not start with a digit).
int NumeroInicial(const QString& texto)
{
    // Stops at the first character that is not a digit, so a list or range yields its first key:
    // "12-15,20" gives 12, while an empty text or ",5" gives 0.
    int n = 0;
    for (const QChar c : texto.trimmed()) {
        if (!c.isDigit()) break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

}  // namespace

FiltroStockWidget::FiltroStockWidget(FormaStock forma, QWidget* padre) : QWidget(padre), forma_(forma)
{
    setObjectName(QStringLiteral("FiltroStock"));
    // The flags must be read before the layout is built, since they settle which pointers get a
    // control. Handlers that touch the year or month fields are connected under the same flag that
    // creates them.
    const CopiaFiltro& copia = Copia(forma);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);

    auto* opciones = new sFrame(QStringLiteral("Opciones de Impresión"), this, QStringLiteral("Frame1"));
    auto* rejilla = new QGridLayout(opciones);
    int fila = 0;
    // Places the label and field on the current row but does not advance it. fila is captured by
    // reference and each caller increments it afterwards, which lets the list loop put the
    // grouping mark in column 2 of the same row.
    const auto campo = [&](int i, const QString& etiqueta, const QString& ayuda) {
        sLabel1[size_t(i)] = ui::Etiqueta(opciones, QStringLiteral("sLabel1(%1)").arg(i), etiqueta);
        sText1[size_t(i)] = ui::Campo(opciones, QStringLiteral("sText1(%1)").arg(i), sText::Texto, ayuda);
        rejilla->addWidget(sLabel1[size_t(i)], fila, 0);
        rejilla->addWidget(sText1[size_t(i)], fila, 1);
    };
    if (copia.anioMes) {
        const QDate hoy = QDate::currentDate();
        campo(kAnio, QStringLiteral("Año"), QStringLiteral("Indique de que año requiere la información. <Enter> = año actual"));
        sText1[kAnio]->setText(QString::number(hoy.year()));
        ++fila;
        campo(kMes, QStringLiteral("Mes"),
              QStringLiteral("Indique de que mes requiere se imprima el Reporte. <Enter> = Mes actual"));
        // Padded to two digits, so March is shown as "03".
        sText1[kMes]->setText(QStringLiteral("%1").arg(hoy.month(), 2, 10, QLatin1Char('0')));
        ++fila;
    }
    campo(kAlmacen, QStringLiteral("Almacén"), kAyudaAlmacen);
    sText1[kAlmacen]->setText(QStringLiteral("1"));
    ++fila;

    const QString niveles[4] = {NombreNivel(1), NombreNivel(2), NombreNivel(3), NombreNivel(4)};
    for (const FilaLista& l : kFilas) {
        // Position in niveles for a level field, -1 for the others: kLinea gives 0 and
        // kSubSubLinea gives 18 - 17 + 1 = 2, the name of level 3. The -1 is never used as an
        // index, because every row that is not a level has its own etiqueta.
        const int nivel = l.campo == kLinea ? 0 : l.campo >= kSubLinea && l.campo <= kSubSubSubLinea ? l.campo - kSubLinea + 1 : -1;
        QString ayuda;
        if (l.campo == kProducto)
            ayuda = QStringLiteral("Indique el Producto o rangos de productos que requiere se impriman. <Enter>=Todos los Productos");
        else if (l.campo == kLinea)
            ayuda = QStringLiteral("Indique de que línea o líneas requiere se imprima el reporte de existencias");
        else if (l.campo == kUbicacion)
            ayuda = QStringLiteral("Indique de que ubicación o ubicaciones requiere se imprima el reporte de existencias.");
        campo(l.campo, l.etiqueta ? QString::fromUtf8(l.etiqueta) : niveles[nivel], ayuda);
        Check2[size_t(l.marca)] = new sCheck(QString(), opciones, QStringLiteral("Check2(%1)").arg(l.marca));
        Check2[size_t(l.marca)]->setToolTip(QStringLiteral("Habilite esta opción si desea que el reporte se agrupe por ") +
                                            QString::fromUtf8(l.palabra));
        rejilla->addWidget(Check2[size_t(l.marca)], fila, 2);
        ++fila;
    }
    auto* ejemplo = new sLabel(opciones, QStringLiteral("sLabel2"));
    ejemplo->setCaption(QStringLiteral(
        "Escriba los rangos separados por guión ó los  intervalos separados por coma. Ejemplo 1,3,5-12,14,20-23"));
    ejemplo->setWordWrap(true);
    rejilla->addWidget(ejemplo, fila++, 0, 1, 3);
    capa->addWidget(opciones);

    // The attribute fields stay on the form, disabled: no report filters or groups by them.
    auto* atributos = new sFrame(QStringLiteral("Atributos Adicionales"), this, QStringLiteral("Frame5"));
    auto* capaAtributos = new QGridLayout(atributos);
    for (int i = 5; i <= 14; ++i) {
        sText1[size_t(i)] = new sText(atributos, QStringLiteral("sText1(%1)").arg(i));
        sText1[size_t(i)]->setEnabled(false);
        // Attribute fields 5 to 14 take marks 9 to 18, right after the nine list marks. They are
        // laid out two pairs to a row: field 5 goes to row 0, columns 0 and 1, and field 6 to row
        // 0, columns 2 and 3.
        const int marca = i + 4;
        Check2[size_t(marca)] = new sCheck(QString(), atributos, QStringLiteral("Check2(%1)").arg(marca));
        Check2[size_t(marca)]->setToolTip(QStringLiteral("Habilite esta opción si desea que el reporte se agrupe por ") +
                                          (marca <= 10 ? QStringLiteral("este atributo") : QStringLiteral("este Atributo")));
        Check2[size_t(marca)]->setEnabled(false);
        capaAtributos->addWidget(sText1[size_t(i)], (i - 5) / 2, (i - 5) % 2 * 2);
        capaAtributos->addWidget(Check2[size_t(marca)], (i - 5) / 2, (i - 5) % 2 * 2 + 1);
    }
    capa->addWidget(atributos);

    auto* abajo = new QHBoxLayout;
    auto* orden = new sFrame(QStringLiteral("Orden"), this, QStringLiteral("Frame2"));
    auto* capaOrden = new QVBoxLayout(orden);
    Option1_0 = ui::Opcion(QStringLiteral("Alfabético"), QStringLiteral("Option1(0)"), orden);
    Option1_1 = ui::Opcion(QStringLiteral("Numérico"), QStringLiteral("Option1(1)"), orden);
    capaOrden->addWidget(Option1_0);
    capaOrden->addWidget(Option1_1);
    abajo->addWidget(orden);
    if (copia.marcasExistencia) {
        auto* existencia = new sFrame(QStringLiteral("Existencia"), this, QStringLiteral("Frame3"));
        auto* capaExistencia = new QVBoxLayout(existencia);
        const char* const textos[3] = {"Con Existencia", "Sin Existencia", "Negativos"};
        for (int i = 0; i < 3; ++i) {
            Check1[size_t(i)] = new sCheck(QString::fromUtf8(textos[i]), existencia, QStringLiteral("Check1(%1)").arg(i));
            capaExistencia->addWidget(Check1[size_t(i)]);
        }
        abajo->addWidget(existencia);
    }
    auto* fecha = new QVBoxLayout;
    auto* etiquetaFecha = new sLabel(this, QStringLiteral("lblFECHA"));
    etiquetaFecha->setCaption(QStringLiteral("Existencias al..."));
    stextFECHA = new sText(this, QStringLiteral("stextFECHA"), sText::Fecha);
    stextFECHA->setHelp(QStringLiteral("Fecha de las Existencias"));
    stextFECHA->setText(QDate::currentDate());
    fecha->addWidget(etiquetaFecha);
    fecha->addWidget(stextFECHA);
    if (copia.etiquetaFecha) {
        slblFECHA = new sLabel(this, QStringLiteral("slblFECHA"));
        fecha->addWidget(slblFECHA);
        // Called once by hand because the date was set above, before the handler was connected.
        EtiquetaFecha(QDate::currentDate());
        connect(stextFECHA, &sText::Validar, this, [this](const QVariant& v, bool*) { EtiquetaFecha(v.toDate()); });
    }
    abajo->addLayout(fecha);
    capa->addLayout(abajo);

    // Enter would otherwise do nothing on an order option or an existence mark.
    stock::NavegaConEnter(Option1_0);
    stock::NavegaConEnter(Option1_1);
    for (sCheck* c : Check1)
        if (c) stock::NavegaConEnter(c);

    // Defaults.
    Escribe(FiltroInicial(forma));
    sText1[kAlmacen]->setText(QStringLiteral("1"));

    // The level fields and marks of the levels the company uses.
    for (int n = 0; n < 4; ++n) {
        // A level the company does not use loses both its field and its grouping mark. Mark 4 + n
        // belongs to level n + 1, as kFilas pairs them.
        const bool usado = EmpresaUsaNivel(n + 1);
        sText1[size_t(kNiveles[n])]->setEnabled(usado);
        Check2[size_t(4 + n)]->setEnabled(usado);
        if (usado) sLabel1[size_t(kNiveles[n])]->setCaption(niveles[n]);
    }

    // Events.
    for (int m = 0; m <= 8; ++m) connect(Check2[size_t(m)], &QCheckBox::clicked, this, [this, m] { MarcaGrupo(m); });
    for (const Busqueda& b : kBusquedas) {
        const int i = b.campo;
        // F3 searches by key and F2 by description. The code is set to 0 once the search ends, so
        // whatever reads it next no longer sees the function key; other keys pass untouched.
        connect(sText1[size_t(i)], &sText::KeyDown, this, [this, i](int* codigo, int) {
            if (*codigo != controles::kTeclaF2 && *codigo != controles::kTeclaF3) return;
            Busca(i, *codigo == controles::kTeclaF3);
            *codigo = 0;
        });
    }
    // Only the first three levels are connected, since the fourth has none under it to enable or
    // disable. With this as the context object, Qt drops a queued call if the widget is destroyed
    // first.
    for (int n = 0; n < 3; ++n)
        connect(sText1[size_t(kNiveles[n])], &sText::Validar, this, [this](const QVariant&, bool*) {
            // The cascade reads the new text; the field accepts it right after.
            QMetaObject::invokeMethod(this, [this] { CascadaNiveles(); }, Qt::QueuedConnection);
        });
    if (copia.ayudaCodigo)
        connect(sText1[kProducto], &sText::KeyPress, this, [this](int* tecla) {
            // The helper gets the text before the key is applied and returns both the text and the
            // key to go on with. The field is rewritten only when the text differs, so a key that
            // leaves it alone does not move the caret.
            const Tecleo t = TecleoProducto(sText1[kProducto]->TextoSinFormato(), *tecla);
            if (t.texto != sText1[kProducto]->TextoSinFormato()) {
                sText1[kProducto]->setText(t.texto);
                sText1[kProducto]->end(false);
            }
            *tecla = t.tecla;
        });
    if (copia.anioMes)
        connect(sText1[kMes], &sText::Validar, this, [this](const QVariant& v, bool*) { MesCambiado(v.toString()); });
}

ui::Localizar& FiltroStockWidget::Buscador()
{
    // Created on the first search and reused afterwards, with this widget as parent. Values from
    // one search therefore remain for the next, and Busca has to set every property it depends on
    // each time.
    if (!localizar_) localizar_ = new ui::Localizar(this);
    return *localizar_;
}

// Finds the field's row in kBusquedas, loads the shared dialog from it, runs it modally and adds
// the key chosen to the field. An index with no row, such as the warehouse, does nothing.
void FiltroStockWidget::Busca(int indice, bool porClave)
{
    const Busqueda* b = nullptr;
    for (const Busqueda& x : kBusquedas)
        if (x.campo == indice) b = &x;
    if (!b) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui::Localizar& l = Buscador();
    l.FldTipoDB = false;
    l.FldEnca = b->titulo ? QString::fromUtf8(b->titulo) : QStringLiteral("Catálogo de ") + NombreNivel(b->nivel);
    l.DabaseName = QString::fromLatin1(b->tabla);
    l.FldCve = QString::fromLatin1(b->clave);
    l.FldName = QString::fromLatin1(b->descripcion);
    l.FldVal = 0;
    l.FldCveMaxLen = b->largo ? b->largo : Parametros().EMP_SegmentoProducto.size();
    l.FldClasiF = porClave;
    // Level 0 and level 1 searches both use 1; levels 2 to 4 use their own number. It goes back to
    // 0 once the dialog closes.
    l.FldFind = b->nivel > 1 ? b->nivel : 1;
    // The lower levels are searched under the first key of the fields above them.
    l.FldSCve = b->nivel >= 2 ? QStringLiteral("LIN_Clave") : QString();
    // The parent values are filled at every level, but a parent's key name is left empty when it
    // does not apply. For level 3 with "3,5-8" in the line field and "12" in the subline field,
    // the search gets LIN_Clave 3 and SLI_Clave 12, and no SSL_Clave.
    l.FldSVal = NumeroInicial(sText1[kLinea]->TextoSinFormato());
    l.FldSSCve = b->nivel >= 3 ? QStringLiteral("SLI_Clave") : QString();
    l.FldSSVal = NumeroInicial(sText1[kSubLinea]->TextoSinFormato());
    l.FldSSSCve = b->nivel >= 4 ? QStringLiteral("SSL_Clave") : QString();
    l.FldSSSVal = NumeroInicial(sText1[kSubSubLinea]->TextoSinFormato());
    // Cleared before the dialog runs, so the key from an earlier search cannot be taken for a new
    // choice. An empty result or "0" below means nothing was chosen and the field stays as it was.
    l.CodigoSalida = 0;
    // The wait cursor covers only the preparation; it is restored before exec so that the user
    // does not work in the dialog with it.
    QApplication::restoreOverrideCursor();
    l.exec();
    l.FldFind = 0;
    const QString clave = l.CodigoSalida.toString().trimmed();
    if (clave.isEmpty() || clave == QLatin1String("0")) return;
    // Appended without a separator: the user types the comma or hyphen before searching.
    sText* campo = sText1[size_t(indice)];
    const QString actual = campo->TextoSinFormato();
    // With key 12 chosen, "3," becomes "3,12" and "3-" becomes "3-12". A field holding only spaces
    // is replaced by the key.
    campo->setText(actual.trimmed().isEmpty() ? clave : actual + clave);
    PonFoco(campo);
    campo->end(false);
}

void FiltroStockWidget::MarcaGrupo(int k)
{
    // A click leaves its mark ticked and clears the others, so one mark always stays ticked.
    for (int m = 0; m < int(Check2.size()); ++m) {
        // Qt has already toggled the clicked box by now, so a click on the ticked one arrives
        // unticked and is ticked again here. Blocking its signals keeps these corrections from
        // reaching listeners. The loop covers the whole array, attribute marks included, so each
        // slot needs its box.
        const QSignalBlocker bloqueo(Check2[size_t(m)]);
        Check2[size_t(m)]->setChecked(m == k);
    }
    controles::MuestraAyuda(QString());
}

// Collects the four level texts and whether the company uses each level, both from top to bottom,
// and lets NivelesHabilitados decide. Its answer for the first level is not applied: the cascade
// only touches the three below, and leaves the grouping marks alone.
void FiltroStockWidget::CascadaNiveles()
{
    std::array<QString, 4> textos;
    std::array<bool, 4> usados{};
    for (int n = 0; n < 4; ++n) {
        textos[size_t(n)] = sText1[size_t(kNiveles[n])]->TextoSinFormato();
        usados[size_t(n)] = EmpresaUsaNivel(n + 1);
    }
    const auto habilitados = NivelesHabilitados(textos, usados);
    // Disabling keeps what a field holds: it still filters the report.
    for (int n = 1; n < 4; ++n) sText1[size_t(kNiveles[n])]->setEnabled(habilitados[size_t(n)]);
}

// Takes the month as an argument because the field accepts its new text only after validation.
// FechaDeMes has three outcomes: no value leaves the date as it is, a valid date is written to the
// field and its caption, and an invalid one empties the field and leaves just the year's text in
// the caption.
void FiltroStockWidget::MesCambiado(const QString& mes)
{
    const auto fecha = FechaDeMes(mes, sText1[kAnio]->TextoSinFormato(), QDate::currentDate());
    if (!fecha) return;
    if (fecha->isValid()) {
        stextFECHA->setText(*fecha);
        EtiquetaFecha(*fecha);
    } else {
        stextFECHA->clear();
        if (slblFECHA) slblFECHA->setCaption(sText1[kAnio]->TextoSinFormato());
    }
}

void FiltroStockWidget::EtiquetaFecha(const QDate& fecha)
{
    // Does nothing on forms built without the caption. An invalid date, such as one from a field
    // being emptied, keeps the previous caption.
    if (slblFECHA && fecha.isValid()) slblFECHA->setCaption(TextoRangoFechas(fecha, QDate()));
}

FiltroStock FiltroStockWidget::Lee() const
{
    FiltroStock f;
    f.forma = forma_;
    f.almacen = sText1[kAlmacen]->TextoSinFormato();
    // listas follows CampoLista, not the field numbers: its third entry, for instance, comes from
    // field 15. The texts are passed on as typed, with ranges and commas unparsed.
    for (int i = 0; i < kCamposLista; ++i) f.listas[size_t(i)] = sText1[size_t(kCampoDeLista[i])]->TextoSinFormato();
    for (int m = 0; m < kModosGrupo; ++m) f.marcas[size_t(m)] = Check2[size_t(m)]->isChecked();
    // Forms without the existence marks have null pointers here and report all three as false.
    for (int i = 0; i < 3; ++i) f.existencia[size_t(i)] = Check1[size_t(i)] && Check1[size_t(i)]->isChecked();
    f.alfabetico = Option1_0->isChecked();
    return f;
}

// The reverse of Lee for the warehouse, lists, marks and order. It ignores f.forma, since the form
// is fixed at construction, and leaves the year, month and date fields alone. Existence values are
// dropped where the form has no such marks.
void FiltroStockWidget::Escribe(const FiltroStock& f)
{
    sText1[kAlmacen]->setText(f.almacen);
    for (int i = 0; i < kCamposLista; ++i) sText1[size_t(kCampoDeLista[i])]->setText(f.listas[size_t(i)]);
    for (int m = 0; m < kModosGrupo; ++m) {
        const QSignalBlocker bloqueo(Check2[size_t(m)]);
        Check2[size_t(m)]->setChecked(f.marcas[size_t(m)]);
    }
    for (int i = 0; i < 3; ++i)
        if (Check1[size_t(i)]) Check1[size_t(i)]->setChecked(f.existencia[size_t(i)]);
    (f.alfabetico ? Option1_0 : Option1_1)->setChecked(true);
}

QDate FiltroStockWidget::FechaExistencia() const
{
    const QDate d = stextFECHA->Text().toDate();
    // QDate gives year 0 for an invalid date, so this one test turns both an empty field and any
    // date before 1900 into a null QDate. 31 December 1899 is rejected and 1 January 1900 is kept.
    return d.year() < 1900 ? QDate() : d;
}

}  // namespace provexa::inventario
