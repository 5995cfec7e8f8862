/*
 * Collects the criteria for printing the supplier catalogue and hands them to
 * ImprimeCatalogoProveedores. The constructor builds the options, the selection grid and the
 * buttons, and Conecta then ties them to their handlers. Entity, person type and group are checked
 * as they are accepted: each handler normalises its field and puts the matching name in the label
 * beside it. ImprimirClick copies the widgets into a FiltroCatalogoProveedores, runs the report on
 * gConexion and writes the lists it returns back into the fields. The event filter supplies help
 * texts and keyboard moves for the options, boxes and buttons.
 */
#include "catalogs/forms/cat_proveedor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "catalogs/forms/partes_impresion.h"
#include "catalogs/impresion_proveedores.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/teclado.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/busqueda.h"
#include "ui/forms/localizar.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::catalogos {

using controles::sCheck;
using controles::sFrame;
using controles::sLabel;
using controles::sText;

using ui::Campo;
using ui::Etiqueta;
using ui::Opcion;

namespace {


// A date field counts as empty while it holds the empty date (before 1900).
QDate FechaDe(const sText* campo)
{
    // The year test catches dates that are valid for Qt but stand for empty: 30/12/1899 becomes a
    // null QDate, while 01/01/1900 is kept. ImprimirClick passes the result on as a limit of the
    // registration range, so a null date there means no date was given.
    const QDate d = campo->Text().toDate();
    return d.isValid() && d.year() >= 1900 ? d : QDate();
}

}  // namespace

// Builds the window from top to bottom, since each part goes into the vertical layout in the order
// it is added. The builder methods fill the member pointers as they go, and Conecta uses those
// pointers, so it has to run after all of them.
CatProveedor::CatProveedor(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("CatProveedor"));
    auto* capa = new QVBoxLayout(this);
    NewSkin1 = new controles::NewSkin(this);
    NewSkin1->setCaption(QStringLiteral("Catálgo de Proveedores"));
    setWindowTitle(QStringLiteral("Catálogo de Proveedores"));
    capa->addWidget(NewSkin1);
    capa->addLayout(ConstruyeOpciones());

    auto* instruccion = Etiqueta(this, QStringLiteral("Label1"),
                                 QStringLiteral("Si deja los recuadros de abajo vacios, se asumirá que quiere imprimir todos "
                                                "los proveedores. O puede imprimir solo algunos seleccionándolos de "
                                                "acuerdo a la opción que más le convenga"));
    instruccion->setWordWrap(true);
    capa->addWidget(instruccion);
    capa->addWidget(ConstruyeSeleccion());

    auto* ejemplo = Etiqueta(this, QStringLiteral("Label2"),
                             QStringLiteral("Escriba los rangos separados por guión       ó los  intervalos separados "
                                            "por coma.     Ejemplo 1,3,5-12,14,20-23"));
    ejemplo->setWordWrap(true);
    capa->addWidget(ejemplo);

    // This row sets the Imprimir and Salir members, which Conecta connects and filters right
    // after; swapping the two calls would leave it working on buttons that do not exist yet.
    capa->addLayout(FilaImprimirSalir(this, Imprimir, Salir));
    Conecta();
    resize(640, 560);
}

// The layout, the kinds of supplier and the order, side by side.
QHBoxLayout* CatProveedor::ConstruyeOpciones()
{
    // Created without a parent: the caller's addLayout takes ownership of it, so the returned
    // layout must be added to another one.
    auto* arriba = new QHBoxLayout;
    auto* catalogo = new sFrame(QStringLiteral(" Catálogo:"), this, QStringLiteral("Frame1"));
    auto* capaCatalogo = new QVBoxLayout(catalogo);
    optCompleto = Opcion(QStringLiteral("Completo"), QStringLiteral("optCompleto"), catalogo);
    optClaveNombre = Opcion(QStringLiteral("Clave y   Nombre"), QStringLiteral("optClaveNombre"), catalogo);
    // Radio buttons exclude each other within one parent widget. The layout and order pairs sit in
    // separate frames, so choosing one of them does not clear the other, and each pair starts with
    // one option set.
    optCompleto->setChecked(true);
    capaCatalogo->addWidget(optCompleto);
    capaCatalogo->addWidget(optClaveNombre);
    arriba->addWidget(catalogo);

    auto* tipos = new sFrame(QStringLiteral(" Tipo de Proveedor:"), this, QStringLiteral("Frame2"));
    auto* capaTipos = new QVBoxLayout(tipos);
    chkLocal = new sCheck(QStringLiteral("Local"), tipos, QStringLiteral("chkLocal"));
    chkNacional = new sCheck(QStringLiteral("Nacional"), tipos, QStringLiteral("chkNacional"));
    chkExtranjero = new sCheck(QStringLiteral("Extranjero"), tipos, QStringLiteral("chkExtranjero"));
    for (sCheck* c : {chkLocal, chkNacional, chkExtranjero}) capaTipos->addWidget(c);
    arriba->addWidget(tipos);

    auto* orden = new sFrame(QStringLiteral(" Orden:"), this, QStringLiteral("Frame4"));
    auto* capaOrden = new QVBoxLayout(orden);
    optNumerico = Opcion(QStringLiteral("Numérico"), QStringLiteral("optNumerico"), orden);
    optAlfabetico = Opcion(QStringLiteral("Alfabético"), QStringLiteral("optAlfabetico"), orden);
    optNumerico->setChecked(true);
    capaOrden->addWidget(optNumerico);
    capaOrden->addWidget(optAlfabetico);
    arriba->addWidget(orden);
    return arriba;
}

// The filter fields, one a row, and the range of registration dates.
sFrame* CatProveedor::ConstruyeSeleccion()
{
    auto* seleccion = new sFrame(QStringLiteral(" Selección:"), this, QStringLiteral("Frame3"));
    // The grid is created on the frame because Filtro and Descripcion take the parent for their
    // widgets from rejilla->parentWidget().
    auto* rejilla = new QGridLayout(seleccion);
    stClave = Filtro(rejilla, 0, QStringLiteral("Clave"), QStringLiteral("stClave"));
    stNombre = Filtro(rejilla, 1, QStringLiteral("Nombre"), QStringLiteral("stNombre"));
    stCiudad = Filtro(rejilla, 2, QStringLiteral("Ciudad"), QStringLiteral("stCiudad"));
    stMunicipio = Filtro(rejilla, 3, QStringLiteral("Municipio"), QStringLiteral("stMunicipio"));
    stEntidad = Filtro(rejilla, 4, QStringLiteral("Entidad Fed."), QStringLiteral("stEntidad"));
    lblEntidad = Descripcion(rejilla, 4, QStringLiteral("lblEntidad"));
    stPais = Filtro(rejilla, 5, QStringLiteral("País"), QStringLiteral("stPais"));
    stCodigoPostal = Filtro(rejilla, 6, QStringLiteral("Código Postal"), QStringLiteral("stCodigoPostal"));
    stFechaAlta = Filtro(rejilla, 7, QStringLiteral("Fecha de Alta"), QStringLiteral("stFechaAlta"));
    stTipoPersona = Filtro(rejilla, 8, QStringLiteral("Tipo de Persona"), QStringLiteral("stTipoPersona"));
    lblTipoPersona = Descripcion(rejilla, 8, QStringLiteral("lblTipoPersona"));
    // The list offers words, but the field ends up holding a number: TipoPersonaAceptado replaces
    // PERSONA with 1 and EMPRESA with 2, and ImprimirClick reads that number. A word changed here
    // must be changed there too.
    stTipoPersona->setEdit(sText::ListaLibre);
    stTipoPersona->AgregaElemento(QStringLiteral("PERSONA"));
    stTipoPersona->AgregaElemento(QStringLiteral("EMPRESA"));
    stGrupo = Filtro(rejilla, 9, QStringLiteral("Grupo"), QStringLiteral("stGrupo"));
    lblGrupo = Descripcion(rejilla, 9, QStringLiteral("lblGrupo"));
    auto* rango = Etiqueta(seleccion, {}, QStringLiteral("Fecha de alta"));
    stFecha1 = Campo(seleccion, QStringLiteral("stFecha1"), sText::Fecha);
    stFecha2 = Campo(seleccion, QStringLiteral("stFecha2"), sText::Fecha);
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(stFecha1);
    fechas->addWidget(stFecha2);
    rejilla->addWidget(rango, 10, 0);
    // Spans columns 1 and 2, so the two dates share the width that the other rows use for a field
    // and its description.
    rejilla->addLayout(fechas, 10, 1, 1, 2);
    return seleccion;
}

// A filter field in a row of the selection grid, after its caption.
sText* CatProveedor::Filtro(QGridLayout* rejilla, int fila, const QString& texto, const QString& nombre)
{
    // Null if the grid were not installed directly on a widget, so the caller must build it with
    // its frame as parent.
    QWidget* seleccion = rejilla->parentWidget();
    auto* l = Etiqueta(seleccion, {}, texto);
    auto* c = Campo(seleccion, nombre);
    rejilla->addWidget(l, fila, 0);
    rejilla->addWidget(c, fila, 1);
    return c;
}

// The name a filter's key stands for, beside the field in the third column.
sLabel* CatProveedor::Descripcion(QGridLayout* rejilla, int fila, const QString& nombre)
{
    auto* l = Etiqueta(rejilla->parentWidget(), nombre);
    rejilla->addWidget(l, fila, 2);
    return l;
}

// Runs once, at the end of construction. The accept handlers hang on Modificado, the print and
// close actions on the buttons' clicks, and F3 in the entity field opens the search.
void CatProveedor::Conecta()
{
    connect(Imprimir, &QPushButton::clicked, this, &CatProveedor::ImprimirClick);
    connect(Salir, &QPushButton::clicked, this, &QWidget::close);
    connect(stEntidad, &sText::Modificado, this, &CatProveedor::EntidadAceptada);
    connect(stTipoPersona, &sText::Modificado, this, &CatProveedor::TipoPersonaAceptado);
    connect(stGrupo, &sText::Modificado, this, &CatProveedor::GrupoAceptado);
    // The key code arrives by pointer so that it can be changed: F3 is set to 0 before the search
    // opens, marking it as used, and other keys are left as they came.
    connect(stEntidad, &sText::KeyDown, this, [this](int* codigo, int) {
        if (*codigo != controles::kTeclaF3) return;
        *codigo = 0;
        BuscaEntidad();
    });
    // These are the widgets whose focus and key events pass through eventFilter; the text fields
    // are not among them. An option or box added to the window needs to be listed here to get its
    // help text and Enter and Esc moves.
    for (QWidget* w : std::initializer_list<QWidget*>{optCompleto, optClaveNombre, optNumerico, optAlfabetico, chkLocal,
                                                      chkNacional, chkExtranjero, Imprimir, Salir})
        w->installEventFilter(this);
}

// Checks the entity key and shows its name. Text that is not numeric empties both field and label.
// A number of zero or less stays in the field without a name and without a query, and so does a
// key that GEN_Estado does not hold.
void CatProveedor::EntidadAceptada()
{
    const QString t = stEntidad->TextoSinFormato().trimmed();
    if (!ui::EsNumerico(t)) {
        stEntidad->setText(QString());
        lblEntidad->setCaption(QString());
        return;
    }
    // Cleared before the query, so the name of the previous key cannot remain when the new one is
    // not found or the read gives no recordset.
    lblEntidad->setCaption(QString());
    if (Val(t) <= 0) return;
    const RecordsetRef rs = EjecutaSP(gConexion, false, QStringLiteral("SELECT ESA_Descripcion FROM GEN_Estado WHERE ESA_Clave = ?"),
                                      {qint64(Val(t))});
    if (rs && !rs->EOF_()) lblEntidad->setCaption(NuloATexto(rs->Campo(QStringLiteral("ESA_Descripcion"))));
    CierraRecordset(rs);
}

// Reduces the field to 1, 2 or empty. Choosing "Empresa" matches regardless of case, turns into
// "2", and leaves 2 in the field with EMPRESA beside it; typing 3 or other text gives a value
// outside the pair and clears both.
void CatProveedor::TipoPersonaAceptado()
{
    QString t = stTipoPersona->TextoSinFormato().trimmed();
    // A choice of the list stands for its number.
    if (t.compare(QLatin1String("PERSONA"), Qt::CaseInsensitive) == 0) t = QStringLiteral("1");
    else if (t.compare(QLatin1String("EMPRESA"), Qt::CaseInsensitive) == 0) t = QStringLiteral("2");
    const int valor = ui::EsNumerico(t) ? int(Val(t)) : 0;
    if (valor == 1 || valor == 2) {
        stTipoPersona->setText(QString::number(valor));
        lblTipoPersona->setCaption(valor == 1 ? QStringLiteral("PERSONA") : QStringLiteral("EMPRESA"));
        return;
    }
    stTipoPersona->setText(QString());
    lblTipoPersona->setCaption(QString());
}

void CatProveedor::GrupoAceptado()
{
    const QString t = stGrupo->TextoSinFormato().trimmed();
    const int valor = ui::EsNumerico(t) ? int(Val(t)) : 0;
    // Indexed directly by the group key, so slot 0 is a filler that the range check below never
    // reaches. A new group needs a larger array and a higher upper limit in that check.
    static const QString nombres[4] = {QString(), QStringLiteral("Prov. de BIENES"), QStringLiteral("Prov. de SERVICIOS"),
                                       QStringLiteral("Varios")};
    // Comparing with Val(t) refuses fractions: 2.5 is cut to 2, differs from the value typed, and
    // the field is cleared instead of being taken as group 2.
    if (valor >= 1 && valor <= 3 && Val(t) == valor) {
        lblGrupo->setCaption(nombres[valor]);
        return;
    }
    stGrupo->setText(QString());
    lblGrupo->setCaption(QString());
}

// Lets the user pick an entity from GEN_Estado and puts its key in the field. The wait pointer
// covers the preparation of the dialog and is restored before exec, so the user does not work in
// the dialog with it.
void CatProveedor::BuscaEntidad()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui::Localizar buscar(this);
    buscar.FldTipoDB = false;
    buscar.FldEnca = QStringLiteral("ENTIDAD FEDERATIVA");
    buscar.DabaseName = QStringLiteral("GEN_Estado");
    buscar.FldName = QStringLiteral("ESA_Descripcion");
    buscar.FldCve = QStringLiteral("ESA_Clave");
    buscar.FldCveMaxLen = 10;
    buscar.OrderBy = QStringLiteral("ESA_DEscripcion ASC");
    buscar.FldFind = 1;
    // Starts at 0 so that a dialog closed without a choice is recognised below: a key that is
    // empty or not above 0 leaves the field as it was.
    buscar.CodigoSalida = 0;
    QApplication::restoreOverrideCursor();
    buscar.exec();
    buscar.FldFind = 0;
    const QString clave = buscar.CodigoSalida.toString().trimmed();
    if (clave.isEmpty() || Val(clave) <= 0) return;
    stEntidad->setText(clave);
    // Called directly so that the description is filled for the chosen key at once, by the same
    // path as a typed one.
    EntidadAceptada();
    stEntidad->end(false);
}

// Gathers the filter, prints, and then shows the result in the fields. The texts go to the report
// as they stand, without being interpreted here; reading lists and ranges is left to the report,
// which returns them in its result.
void CatProveedor::ImprimirClick()
{
    FiltroCatalogoProveedores f;
    f.clave = stClave->TextoSinFormato();
    f.nombre = stNombre->TextoSinFormato();
    f.ciudad = stCiudad->TextoSinFormato();
    f.municipio = stMunicipio->TextoSinFormato();
    f.entidad = stEntidad->TextoSinFormato();
    f.pais = stPais->TextoSinFormato();
    f.codigoPostal = stCodigoPostal->TextoSinFormato();
    f.fechasAlta = stFechaAlta->TextoSinFormato();
    f.tipoPersona = stTipoPersona->TextoSinFormato();
    f.grupo = stGrupo->TextoSinFormato();
    f.local = chkLocal->isChecked();
    f.nacional = chkNacional->isChecked();
    f.extranjero = chkExtranjero->isChecked();
    f.altaDesde = FechaDe(stFecha1);
    f.altaHasta = FechaDe(stFecha2);
    // One option of each pair is enough: false stands for the key and name layout here, and for
    // numeric order in the next line.
    f.completo = optCompleto->isChecked();
    f.alfabetico = optAlfabetico->isChecked();

    // The buttons stay disabled while the report runs, so a second print or a close cannot be
    // started from them. Pointer and buttons are restored before the outcome is looked at,
    // whatever it is.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Imprimir->setEnabled(false);
    Salir->setEnabled(false);
    const ResultadoCatalogoProveedores r = ImprimeCatalogoProveedores(gConexion, f);
    RestauraPuntero();
    Imprimir->setEnabled(true);
    Salir->setEnabled(true);

    // Each list field shows the list as the report read it.
    const std::pair<sText*, QString> listas[] = {{stClave, r.clave},           {stEntidad, r.entidad},
                                                 {stCodigoPostal, r.codigoPostal}, {stFechaAlta, r.fechasAlta},
                                                 {stTipoPersona, r.tipoPersona}, {stGrupo, r.grupo}};
    // Fields left blank are skipped, so a blank criterion stays blank whatever the report returned
    // for it. Name, city, municipality and country are not in the table and keep the text as
    // typed.
    for (const auto& [campo, lista] : listas)
        if (!campo->TextoSinFormato().trimmed().isEmpty()) campo->setText(lista);
    // Disabling the focused button made it lose the focus, so with no records found it is given
    // back for another try. This has to follow setEnabled(true), as a disabled widget cannot take
    // the focus.
    if (r.estado == EstadoImpresion::SinRegistros) PonFoco(Imprimir);
}

// Returning true consumes the event; everything else falls through to QWidget, so a focus change
// still takes its normal course after the help line is updated.
bool CatProveedor::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() == QEvent::FocusIn && w) {
        // Options and boxes show their tip on the help line; the print button clears it.
        controles::MuestraAyuda(w == Imprimir || w == Salir ? QString() : w->toolTip());
    } else if (e->type() == QEvent::KeyPress && w) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        const bool esc = k == Qt::Key_Escape;
        // Esc steps backwards from the buttons: from Salir to Imprimir, and from Imprimir to the
        // key field. Enter on either button is not intercepted here.
        if (w == Imprimir && esc) {
            PonFoco(stClave);
            return true;
        }
        if (w == Salir && esc) {
            PonFoco(Imprimir);
            return true;
        }
        if (w != Imprimir && w != Salir && (enter || esc)) {
            int codigo = enter ? controles::kTeclaEnter : controles::kTeclaEsc;
            // TeclaNavegacion may change the code it receives. A code of 0 afterwards means the
            // key was used, and the event stops here; otherwise the widget still gets the key.
            TeclaNavegacion(codigo);
            if (codigo == 0) return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Empties the help line, which would otherwise keep showing the tip of the last focused option
// after the window is gone.
void CatProveedor::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa::catalogos
