/*
 * Queries the assets by the filters ticked, lists them in a grid with their total, and prints them
 * or exports them to CSV. A click on a box goes to casillas_, which decides what to clear, enable
 * and focus, and Refleja copies that state to the widgets. Genera gathers the ticked filters with
 * Filtros, runs ConsultaActivos and gives the rows to modelo_. Imprime reuses those rows, while
 * Municipio passes the filters to ExportaConsultaActivos. Typing in a filter disables both outputs
 * until Genera enables them again. The account is typed in one field or by levels, depending on
 * enlace_.
 */
#include "assets/forms/frm_activos_consulta.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "accountinglink/contexto_sesion.h"
#include "assets/forms/frm_activo_buscar.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::activos {

namespace {

using controles::sText;

// Column headings and widths (twips) of the grid.
const char* const kTitulosConsultaActivos[15] = {
    "Clave",        "No. Inventario", "Descripción", "Eliminado",     "Marca",  "Modelo",    "Serie",  "No. Empleado",
    "Responsable",  "Dirección",      "Departamento", "No. Resguardo", "Cuenta", "Ubicación", "Importe"};
// CreaLista divides these by 15 to get pixels, so the 4005 of the description becomes 267. Each
// entry belongs to the heading at the same position in kTitulosConsultaActivos.
constexpr int kAnchosConsultaActivos[15] = {735,  1245, 4005, 960,  1020, 1125, 1035, 1170,
                                           3090, 2445, 2445, 1170, 960,  1950, 960};

// Caption i goes on the box that the rest of the code reaches as chk[i] and C(i), and the object
// names below follow the same numbering. Moving one entry alone would put a caption on another
// filter.
const char* const kCaptionsConsultaActivos[kCasillasConsultaActivos] = {
    "Grupo", "Subgrupo", "Descripción", "CuentaContable", "Fecha", "Fecha captura", "Usuario", "Dirección", "Departamento",
    "Ubicación", "Clasificacion", "No. de serie", "Marca", "Modelo", "Sin Asignar", "Asignados", "Eliminados a:"};
const char* const kNombresCasillasConsultaActivos[kCasillasConsultaActivos] = {
    "chkGrupo",    "chkSubgrupo",      "chkDescripcion", "chkCuenta", "chkFecha",      "chkFechaCaptura",
    "chkUsuario",  "chkDireccion",     "chkDepartamento", "chkUbicacion", "chkClasificacion", "chkSerie",
    "chkMarca",    "chkModelo",        "chkSinAsignar",  "chkAsignados", "chkEliminados"};

// A filter's field, at least as wide as its values need.
sText* CampoConsulta(QWidget* padre, const QString& nombre, int tipo, int ancho)
{
    sText* t = ui::Campo(padre, nombre, tipo);
    t->setMinimumWidth(ancho);
    return t;
}

// A label of a name beside its key.
controles::sLabel* EtiquetaConsulta(QWidget* padre, const QString& nombre)
{
    controles::sLabel* l = ui::Etiqueta(padre, nombre);
    l->setMinimumWidth(160);
    return l;
}

// Makes a key field a catalogue's, with its name label.
void NombreDeCatalogo(sText* t, const QString& catalogo, const QString& nombreEtiqueta)
{
    // From here on t->Label() is where the rest of the window finds the name, so this has to run
    // before the field is placed in the grid.
    t->setCatalogo(catalogo);
    t->setLabel(EtiquetaConsulta(t->parentWidget(), nombreEtiqueta));
}

// Places the widgets in one row of the filters' grid, from column c0 on.
void FilaConsulta(QGridLayout* filtros, int r, int c0, std::initializer_list<QWidget*> ws)
{
    // The grid works in two halves of three columns (box, field and name): c0 is 0 for the left
    // half and 3 for the right one.
    int c = c0;
    for (QWidget* w : ws) filtros->addWidget(w, r, c++);
}

// Reads a typed key as a 32-bit number. The range is tested before the cast because converting a
// double that does not fit is undefined in C++. A value of 3000000000 is above the limit and gives
// 0, and a fraction is dropped, so 12.9 gives 12.
std::optional<int32_t> ClaveCampoConsultaActivos(const sText* t)
{
    const double v = Val(t->text());
    return v >= -2147483648.0 && v <= 2147483647.0 ? int32_t(v) : 0;
}

QDate FechaCampoConsultaActivos(const sText* t)
{
    return t->Text().toDate();
}

}  // namespace

// ---------------------------------------------------------------- the grid's model

QVariant ModeloConsultaActivos::data(const QModelIndex& i, int rol) const
{
    // The row is used below to index filas_ without further checks, so an index past the last row
    // has to stop here.
    if (!i.isValid() || i.row() >= int(filas_.size())) return {};
    const FilaConsultaActivo& f = filas_[size_t(i.row())];
    // Columns 0, 7 and 14, the two keys and the amount, line up on the right; the rest line up on
    // the left.
    if (rol == Qt::TextAlignmentRole)
        return (i.column() == 0 || i.column() == 7 || i.column() == 14) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                         : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (rol != Qt::DisplayRole) return {};
    // The case numbers follow the order of kTitulosConsultaActivos. Inserting a column means
    // renumbering here, in the alignment test, in the widths and in the setColumnHidden(3) calls.
    switch (i.column()) {
    case 0: return f.clave;
    case 1: return f.inventario;
    case 2: return f.descripcion;
    // An invalid date leaves the cell blank; 5 March 2021 reads 05/03/2021.
    case 3: return f.fecha.isValid() ? f.fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    case 4: return f.marca;
    case 5: return f.modelo;
    case 6: return f.serie;
    case 7: return f.empleado;
    case 8: return f.responsable;
    case 9: return f.direccion;
    case 10: return f.departamento;
    case 11: return f.resguardo;
    case 12: return f.cuenta;
    case 13: return f.ubicacion;
    // A row marked repetido shows a plain 0 in place of its own importe, whatever that amount is.
    case 14: return f.repetido ? QStringLiteral("0") : FormatoImporteConsultaActivos(f.importe);
    }
    return {};
}

QVariant ModeloConsultaActivos::headerData(int seccion, Qt::Orientation o, int rol) const
{
    // The range test keeps seccion inside the 15 headings; vertical headers and other roles go to
    // the base class.
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < 15)
        return QString::fromUtf8(kTitulosConsultaActivos[seccion]);
    return QAbstractTableModel::headerData(seccion, o, rol);
}

void ModeloConsultaActivos::Pon(std::vector<FilaConsultaActivo> filas)
{
    // Rows may be replaced only between the begin and end calls, which tell the view that its
    // indexes and selection no longer hold. The vector comes by value, so a caller can move it in
    // without a copy.
    beginResetModel();
    filas_ = std::move(filas);
    endResetModel();
}

// ---------------------------------------------------------------- the window

frmActivos_Consulta::frmActivos_Consulta(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmActivos_Consulta"));
    setWindowTitle(QStringLiteral("Consulta de Activos"));
    // The window deletes itself once closed, so it must be created with new and its pointer must
    // not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContextID", 1046);
    // The widgets must exist before the rest runs. PreparaCuentas then sets enlace_ and disables
    // the level boxes, and Refleja comes after it to give them the state that casillas_ holds.
    CreaControles();
    // Choosing and opening the file are callable members, so Municipio works with whatever is
    // assigned to them. A cancelled dialog returns an empty name, turned here into nullopt.
    ElegirArchivo = [this](const QString& titulo, const QString& filtro) -> std::optional<QString> {
        const QString r = QFileDialog::getSaveFileName(this, titulo, QString(), filtro);
        if (r.isEmpty()) return std::nullopt;
        return r;
    };
    AbrirArchivo = [](const QString& archivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(archivo)); };
    PreparaCuentas();
    Refleja();
    // There is nothing to print or export before the first query.
    cmdImprimir->setEnabled(false);
    cmdExportar->setEnabled(false);
    // Wide enough for most of the grid's columns on a 1366x768 screen.
    resize(1300, 620);
    CentraForma(this);
}

frmActivos_Consulta::~frmActivos_Consulta() = default;

void frmActivos_Consulta::CreaControles()
{
    auto* raiz = new QVBoxLayout(this);
    auto* filtros = new QGridLayout;
    raiz->addLayout(filtros);
    // Boxes and fields come before the placing functions, which use chk, txtDato and the name
    // labels, and before the connections, which need the same pointers. ColocaFiltrosArriba also
    // creates nivelesCuenta_, which PreparaCuentas uses later.
    CreaCasillas();
    CreaCampos();
    ColocaFiltrosArriba(filtros);
    ColocaFiltrosAbajo(filtros);
    // Columns 2 and 5 hold the names of the left and right halves and share the spare width.
    filtros->setColumnStretch(2, 1);
    filtros->setColumnStretch(5, 1);
    CreaLista(raiz);
    CreaPie(raiz);
    ConectaBotones();
    ConectaCampos();
}

void frmActivos_Consulta::CreaCasillas()
{
    for (int i = 0; i < kCasillasConsultaActivos; ++i) {
        auto* c = new controles::sCheck(QString::fromUtf8(kCaptionsConsultaActivos[i]), this,
                                        QString::fromLatin1(kNombresCasillasConsultaActivos[i]));
        chk[size_t(i)] = c;
        // Qt sends clicked for a user's click and not for setChecked, so Refleja can tick boxes
        // without starting this again; reflejando_ guards the same path inside CambiaCasilla.
        connect(c, &QCheckBox::clicked, this, [this, i](bool m) { CambiaCasilla(C(i), m); });
    }
}

// The filters' fields; a catalogue key's name label is made after all the fields.
void frmActivos_Consulta::CreaCampos()
{
    for (int i = 0; i < 10; ++i) {
        // Positions 0, 1, 7 and 8 are catalogue keys (group, subgroup, user and location), 3 to 6
        // the two date ranges, 2 the description, and 9 the text shared by serial, brand and
        // model. Other functions use these positions as bare numbers, so they can't be renumbered
        // here alone.
        const int tipo = (i == 0 || i == 1 || i == 7) ? sText::Catalogo
                         : (i >= 3 && i <= 6)         ? sText::Fecha
                         : i == 8                     ? sText::Catalogo
                                                      : sText::Texto;
        txtDato[size_t(i)] = CampoConsulta(this, QStringLiteral("txtDato(%1)").arg(i), tipo, i == 2 || i == 9 ? 220 : 80);
        // Once a filter is edited the rows on screen may no longer match it, so both outputs wait
        // for a new query.
        connect(txtDato[size_t(i)], &QLineEdit::textEdited, this, [this] { DesactivaSalidas(); });
    }
    // Description and serial / brand / model are typed in upper case.
    for (sText* t : {txtDato[2], txtDato[9]})
        connect(t, &sText::KeyPress, this, [](int* c) { *c = QChar(char16_t(*c)).toUpper().unicode(); });
    NombreDeCatalogo(txtDato[0], QStringLiteral("GEN_Grupo"), QStringLiteral("lblGrupo"));
    NombreDeCatalogo(txtDato[1], QStringLiteral("GEN_SubGrupo"), QStringLiteral("lblSubgrupo"));
    NombreDeCatalogo(txtDato[7], QStringLiteral("GEN_Personal"), QStringLiteral("lblUsuario"));
    NombreDeCatalogo(txtDato[8], QStringLiteral("INV_Ubicaciones"), QStringLiteral("lblUbicacion"));
    txtDireccion = CampoConsulta(this, QStringLiteral("txtDireccion"), sText::Catalogo, 80);
    NombreDeCatalogo(txtDireccion, QStringLiteral("GEN_DirecDepa"), QStringLiteral("lblDireccion"));
    // A direction is picked among the entries whose department key is 0; the department field asks
    // for the opposite, a key other than 0.
    txtDireccion->setCatRestriccionFija(QStringLiteral("DYD_ClaveDepa = 0"));
    txtDepartamento = CampoConsulta(this, QStringLiteral("txtDepartamento"), sText::Catalogo, 80);
    NombreDeCatalogo(txtDepartamento, QStringLiteral("DEPARTAMENTO"), QStringLiteral("lblDepartamento"));
    txtClasificacion = CampoConsulta(this, QStringLiteral("txtClasificacion"), sText::Catalogo, 80);
    NombreDeCatalogo(txtClasificacion, QStringLiteral("INV_Clasificacion"), QStringLiteral("lblClasificacion"));
    txtEliminados = CampoConsulta(this, QStringLiteral("txtEliminados"), sText::Fecha, 90);
    txtCuenta = CampoConsulta(this, QStringLiteral("txtCuenta"), sText::Texto, 160);
    lblNombreCuenta = EtiquetaConsulta(this, QStringLiteral("lblNombreCuenta"));
    lblF3 = new QLabel(QStringLiteral("< F3 Buscar >"), this);
    lblF3->setObjectName(QStringLiteral("lblF3"));
    lblF3->hide();
    for (sText* t : {txtDireccion, txtDepartamento, txtClasificacion, txtEliminados, txtCuenta})
        connect(t, &QLineEdit::textEdited, this, [this] { DesactivaSalidas(); });
}

// Group and subgroup, description, account and the two date ranges.
void frmActivos_Consulta::ColocaFiltrosArriba(QGridLayout* filtros)
{
    FilaConsulta(filtros, 0, 0, {chk[0], txtDato[0], txtDato[0]->Label()});
    FilaConsulta(filtros, 0, 3, {chk[1], txtDato[1], txtDato[1]->Label()});
    FilaConsulta(filtros, 1, 0, {chk[size_t(C::Descripcion)]});
    filtros->addWidget(txtDato[2], 1, 1, 1, 2);
    filtros->addWidget(lblF3, 1, 3);
    FilaConsulta(filtros, 2, 0, {chk[size_t(C::Cuenta)]});
    auto* cajaCuenta = new QHBoxLayout;
    cajaCuenta->addWidget(txtCuenta);
    // The level boxes and txtCuenta stand side by side in the same row; PreparaCuentas leaves just
    // one of the two visible.
    nivelesCuenta_ = AreaCajasNiveles(this, txtNivel, QStringLiteral("txtNivel"));
    cajaCuenta->addWidget(nivelesCuenta_);
    cajaCuenta->addWidget(lblNombreCuenta, 1);
    filtros->addLayout(cajaCuenta, 2, 1, 1, 5);
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(txtDato[3]);
    fechas->addWidget(txtDato[4]);
    FilaConsulta(filtros, 3, 0, {chk[size_t(C::Fecha)]});
    filtros->addLayout(fechas, 3, 1, 1, 2);
    auto* captura = new QHBoxLayout;
    captura->addWidget(txtDato[5]);
    captura->addWidget(txtDato[6]);
    FilaConsulta(filtros, 3, 3, {chk[size_t(C::FechaCaptura)]});
    filtros->addLayout(captura, 3, 4, 1, 2);
}

// User and location, direction and department, classification, serial / brand / model, the
// assignment and the deleted ones.
void frmActivos_Consulta::ColocaFiltrosAbajo(QGridLayout* filtros)
{
    FilaConsulta(filtros, 4, 0, {chk[size_t(C::Usuario)], txtDato[7], txtDato[7]->Label()});
    FilaConsulta(filtros, 4, 3, {chk[size_t(C::Ubicacion)], txtDato[8], txtDato[8]->Label()});
    FilaConsulta(filtros, 5, 0, {chk[size_t(C::Direccion)], txtDireccion, txtDireccion->Label()});
    FilaConsulta(filtros, 5, 3, {chk[size_t(C::Departamento)], txtDepartamento, txtDepartamento->Label()});
    auto* marcoClasificacion = new QGroupBox(this);
    marcoClasificacion->setObjectName(QStringLiteral("fraClasificacion"));
    auto* capaClasificacion = new QHBoxLayout(marcoClasificacion);
    capaClasificacion->setContentsMargins(4, 2, 4, 2);
    // Adding widgets to this layout makes the group box their parent in place of the window. A
    // findChild from the window still reaches them, as by default it searches through all levels.
    capaClasificacion->addWidget(chk[size_t(C::Clasificacion)]);
    capaClasificacion->addWidget(txtClasificacion);
    capaClasificacion->addWidget(txtClasificacion->Label(), 1);
    filtros->addWidget(marcoClasificacion, 6, 0, 1, 3);
    auto* serie = new QHBoxLayout;
    // One field serves the three filters, so if several of these boxes are ticked Filtros gives
    // the same text to each of them.
    for (C c : {C::Serie, C::Marca, C::Modelo}) serie->addWidget(chk[size_t(c)]);
    serie->addWidget(txtDato[9], 1);
    filtros->addLayout(serie, 6, 3, 1, 3);
    auto* asignacion = new QHBoxLayout;
    asignacion->addWidget(chk[size_t(C::SinAsignar)]);
    asignacion->addWidget(chk[size_t(C::Asignados)]);
    asignacion->addStretch(1);
    filtros->addLayout(asignacion, 7, 0, 1, 3);
    FilaConsulta(filtros, 7, 3, {chk[size_t(C::Eliminados)], txtEliminados});
}

void frmActivos_Consulta::CreaLista(QVBoxLayout* raiz)
{
    FG = new QTableView(this);
    FG->setObjectName(QStringLiteral("FG"));
    // setModel does not take ownership: modelo_ is a member of the window, and its rows change
    // through Pon.
    FG->setModel(&modelo_);
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG->verticalHeader()->hide();
    FG->verticalHeader()->setDefaultSectionSize(20);
    for (int c = 0; c < 15; ++c)
        // The designed width, or the heading's when this screen's font needs more.
        FG->setColumnWidth(c, std::max(kAnchosConsultaActivos[c] / 15, FG->horizontalHeader()->sectionSizeHint(c) + 8));
    // The deletion date stays hidden until Genera runs with the Eliminados box ticked.
    FG->setColumnHidden(3, true);
    raiz->addWidget(FG, 1);
}

// The export's progress and the total, then the buttons.
void frmActivos_Consulta::CreaPie(QVBoxLayout* raiz)
{
    auto* pie = new QHBoxLayout;
    pbExportar = new QProgressBar(this);
    pbExportar->setObjectName(QStringLiteral("pbExportar"));
    pbExportar->hide();
    pie->addWidget(pbExportar, 1);
    pie->addStretch(1);
    pie->addWidget(ui::Rotulo(this, QStringLiteral("Total")));
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setMinimumWidth(140);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setFrameShape(QFrame::StyledPanel);
    pie->addWidget(lblTotal);
    raiz->addLayout(pie);

    auto* botones = new QHBoxLayout;
    cmdGenerar = ui::BotonDeFila(botones, this, QStringLiteral("Crear Consulta"), QStringLiteral("cmdGenerar"));
    cmdImprimir = ui::BotonDeFila(botones, this, QStringLiteral("Imprimir Consulta"), QStringLiteral("cmdImprimir"));
    cmdExportar = ui::BotonDeFila(botones, this, QStringLiteral("Exporta Consulta a Excel"), QStringLiteral("cmdExportar"));
    botones->addStretch(1);
    cmdSalir = ui::BotonDeFila(botones, this, QStringLiteral("Salir"), QStringLiteral("cmdSalir"));
    raiz->addLayout(botones);
}

void frmActivos_Consulta::ConectaBotones()
{
    connect(cmdGenerar, &QPushButton::clicked, this, [this] { Genera(); });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { Imprime(); });
    // Qt stacks override cursors, so setting and restoring must stay paired. Municipio has several
    // early returns; with the pair out here, each of them still gets the cursor back.
    connect(cmdExportar, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Municipio();
        QApplication::restoreOverrideCursor();
    });
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
}

// The look-ups that follow other fields, the F3 search of a description and the F3 mark.
void frmActivos_Consulta::ConectaCampos()
{
    // A key pressed in any txtDato field renews the subgroup's restriction from the group as it
    // reads at that moment. With group 3 it becomes SLI_Clave <> 0 AND LIN_Clave = 3, and without
    // a usable group it asks for LIN_Clave = 0.
    for (sText* t : txtDato)
        connect(t, &sText::KeyPress, this, [this](int*) {
            txtDato[1]->setCatRestriccion(QStringLiteral("SLI_Clave <> 0 AND LIN_Clave = %1")
                                              .arg(ClaveCampoConsultaActivos(txtDato[0]).value_or(0)));
        });
    // Ties the department look-up to the direction. Direction 5 gives DYD_ClaveDire = 5 AND
    // DYD_ClaveDepa <> 0, which leaves out the direction's own entry; with no direction it asks
    // for department keys below 0.
    auto restringeDepartamento = [this] {
        const int32_t dire = ClaveCampoConsultaActivos(txtDireccion).value_or(0);
        txtDepartamento->setCatRestriccion(dire == 0 ? QStringLiteral("DYD_ClaveDepa < 0")
                                                     : QStringLiteral("DYD_ClaveDire = %1 AND DYD_ClaveDepa <> 0").arg(dire));
    };
    connect(txtDireccion, &sText::Cambio, this, restringeDepartamento);
    // Applied again on entering the field, so the restriction is current when the user is about to
    // look a department up.
    connect(txtDepartamento, &sText::GotFocus, this, restringeDepartamento);
    // The user look-up is narrowed to the staff of a department only when both direction and
    // department are given. If either one is 0, a null string replaces the earlier restriction, so
    // that it does not outlive the choice it came from.
    connect(txtDepartamento, &sText::Cambio, this, [this] {
        const int32_t dire = ClaveCampoConsultaActivos(txtDireccion).value_or(0);
        const int32_t depa = ClaveCampoConsultaActivos(txtDepartamento).value_or(0);
        // Keys go in as numbers: nothing typed reaches the look-up's statement as text.
        txtDato[7]->setCatRestriccion(
            dire != 0 && depa != 0
                ? QStringLiteral("CAT_Clave IN (SELECT CAT_Clave FROM GEN_PersonalDpto WHERE DYD_ClaveDire = %1 "
                                 "AND DYD_ClaveDepa = '%2')")
                      .arg(dire)
                      .arg(RellenaCeros(depa, 6))
                : QString());
    });
    connect(txtDato[2], &sText::KeyDown, this, [this](int* tecla, int) {
        // Only F3 opens the search, and its code is then set to 0 to mark the key as used; other
        // keys go on as they came.
        if (*tecla != controles::kTeclaF3) return;
        *tecla = 0;
        // The dialog answers through globals. Clearing the key first makes a cancelled search read
        // as 0 and not as the asset of an earlier one, and clearing both afterwards leaves nothing
        // behind for the next search.
        gActivoBuscado = 0;
        frmActivo_Buscar buscar(this);
        buscar.exec();
        if (gActivoBuscado != 0) {
            txtDato[2]->setText(gActivoBuscadoDesc);
            // QLineEdit does not send textEdited for a text set by code, so the outputs have to be
            // disabled by hand.
            DesactivaSalidas();
        }
        gActivoBuscado = 0;
        gActivoBuscadoDesc.clear();
    });
    connect(txtDato[2], &sText::GotFocus, lblF3, &QWidget::show);
    connect(txtDato[2], &sText::LostFocus, lblF3, &QWidget::hide);
    connect(txtDato[8], &sText::KeyPress, this, [this](int* c) {
        // No two blanks in a row.
        if (*c == ' ' && txtDato[8]->text().endsWith(QLatin1Char(' '))) *c = 0;
    });
}

void frmActivos_Consulta::PreparaCuentas()
{
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    // Becomes true only if the parameter is set and a mask could be read. Cuenta, CampoDe and the
    // visibility below go by it, so a failed read falls back to typing the account in txtCuenta.
    enlace_ = false;
    if (Parametros().EMP_EnlaceContable) {
        const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
        if (mascara.isEmpty()) {
            Mensaje(QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta"));
        } else {
            int primero = 0, siguiente = 0;
            CreaCajasNiveles(kTipoCuenta, mascara.trimmed(), txtNivel, nullptr, primero, siguiente);
            enlace_ = true;
        }
    }
    txtCuenta->setVisible(!enlace_);
    nivelesCuenta_->setVisible(enlace_);
    for (int i = 0; i < txtNivel.size(); ++i) {
        sText* t = txtNivel[i];
        // Disabled until Refleja finds that casillas_ allows the account field.
        t->setEnabled(false);
        connect(t, &QLineEdit::textEdited, this, [this] { DesactivaSalidas(); });
        connect(t, &sText::KeyPress, this, [](int* c) {
            // Digits, blank, backspace (8), Enter (13) and Escape (27) pass; any other code is set
            // to 0 and dropped, so 7 gets through and a hyphen does not.
            const bool vale = (*c >= '0' && *c <= '9') || *c == ' ' || *c == 8 || *c == 13 || *c == 27;
            if (!vale) *c = 0;
        });
        // On leaving a box its number is completed to the width of its level; a box whose value is
        // not above 0 is left as typed. The index is captured by value because the loop is long
        // over when the signal arrives.
        connect(t, &sText::LostFocus, this, [t, i] {
            if (Val(t->text()) > 0) RellenaNivel(t, AnchoNivel(kTipoCuenta, i));
        });
        connect(t, &sText::Modificado, this, [this, i] { CambioNivel(i); });
    }
}

// Checks the account after the box at position indice changes. It ends in one of three ways: the
// name is shown, the box is cleared with the focus one level back, or the user is told that the
// account does not exist.
void frmActivos_Consulta::CambioNivel(int indice)
{
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    // The lower levels belonged to the previous account, so they are emptied before the new one is
    // put together.
    for (int j = indice + 1; j < txtNivel.size(); ++j) txtNivel[j]->clear();
    sText* t = txtNivel[indice];
    if (Val(t->text()) > 0) RellenaNivel(t, AnchoNivel(kTipoCuenta, indice));
    const QString cuenta = ObtenCuentaDeNiveles(ctx.contable, txtNivel, kTipoCuenta).trimmed();
    // nivel counts from 1 and indice from 0; a result of 0 is taken as an account that does not
    // exist. If the box at position 2 was changed but the account reaches only level 2, then 2 <
    // 3, so that box is cleared and the focus returns to position 1.
    const int nivel = MaxNivel(ctx.contable, cuenta, kTipoCuenta);
    if (nivel == 0) {
        Mensaje(QStringLiteral("La cuenta especificada no existe"));
        PonFoco(txtNivel[0]);
        return;
    }
    if (nivel < indice + 1) {
        t->clear();
        PonFoco(txtNivel[std::max(0, indice - 1)]);
        return;
    }
    const QString nombre = BuscaNombreCuenta(ctx.contable, cuenta);
    lblNombreCuenta->setText(nombre);
    // An account may pass the level test and still have no name. It is refused too, and this time
    // all the boxes are cleared, not just the one that changed.
    if (nombre.isEmpty()) {
        Mensaje(QStringLiteral("La cuenta especificada no existe"));
        for (sText* n : txtNivel) n->clear();
        PonFoco(txtNivel[0]);
    }
}

// Gives the field that stands for a filter. A date filter gives the first field of its pair, and
// callers find the second one position further on. SinAsignar and Asignados have no field, so the
// result can be null and has to be tested.
sText* frmActivos_Consulta::CampoDe(C c) const
{
    switch (c) {
    case C::Grupo: return txtDato[0];
    case C::Subgrupo: return txtDato[1];
    case C::Descripcion: return txtDato[2];
    case C::Fecha: return txtDato[3];
    case C::FechaCaptura: return txtDato[5];
    case C::Usuario: return txtDato[7];
    case C::Ubicacion: return txtDato[8];
    case C::Serie:
    case C::Marca:
    case C::Modelo: return txtDato[9];
    case C::Direccion: return txtDireccion;
    case C::Departamento: return txtDepartamento;
    case C::Clasificacion: return txtClasificacion;
    case C::Eliminados: return txtEliminados;
    // With levels in use the first box stands for the whole account; the isEmpty test keeps an
    // empty list from being indexed.
    case C::Cuenta: return enlace_ && !txtNivel.isEmpty() ? txtNivel[0] : txtCuenta;
    default: return nullptr;
    }
}

// Carries out what casillas_ decides for a click: it clears fields, proposes the date, refreshes
// the widgets and then moves the focus. Focus goes last because Qt does not give it to a disabled
// widget, and Refleja may have only just enabled the field.
void frmActivos_Consulta::CambiaCasilla(C c, bool marcada)
{
    if (reflejando_) return;
    const CasillasConsultaActivos::Efectos e = casillas_.Cambia(c, marcada);
    for (C l : e.limpiar) {
        // CampoDe knows only the first date of a range, so ranges are cleared by position: 3 and 4
        // for Fecha, 5 and 6 for FechaCaptura.
        if (l == C::Fecha || l == C::FechaCaptura) {
            const int i = l == C::Fecha ? 3 : 5;
            txtDato[size_t(i)]->clear();
            txtDato[size_t(i + 1)]->clear();
        } else if (l == C::Cuenta) {
            // Both ways of typing the account are cleared, whichever one is visible.
            txtCuenta->clear();
            for (sText* n : txtNivel) n->clear();
        } else if (sText* t = CampoDe(l)) {
            t->clear();
        }
        // Some filters have no field and some fields no name label, so both are tested before
        // clearing.
        if (auto* etiqueta = CampoDe(l) ? CampoDe(l)->Label() : nullptr) etiqueta->clear();
    }
    if (e.limpiaNombreCuenta) lblNombreCuenta->clear();
    // Comes after the clearing loop, which could otherwise wipe the date just proposed.
    if (e.fechaHoy) txtEliminados->setText(QDate::currentDate());
    Refleja();
    if (e.foco) {
        if (sText* t = CampoDe(*e.foco)) PonFoco(t);
    }
}

// Copies the state of casillas_ to the boxes and fields. The widgets are only a reflection: to
// change what is ticked or enabled, change casillas_ and then call this. reflejando_ stays true
// meanwhile, so CambiaCasilla ignores changes made from here.
void frmActivos_Consulta::Refleja()
{
    reflejando_ = true;
    for (int i = 0; i < kCasillasConsultaActivos; ++i) {
        chk[size_t(i)]->setChecked(casillas_.Marcada(C(i)));
        chk[size_t(i)]->setEnabled(casillas_.CasillaHabilitada(C(i)));
    }
    for (int i = 0; i < kCasillasConsultaActivos; ++i) {
        const C c = C(i);
        // Brand and model share the serial number's field. In turns of their own, the last one
        // would overwrite what the others decided.
        if (c == C::Marca || c == C::Modelo) continue;
        const bool h = casillas_.CampoHabilitado(c);
        if (c == C::Fecha || c == C::FechaCaptura) {
            const int d = c == C::Fecha ? 3 : 5;
            txtDato[size_t(d)]->setEnabled(h);
            txtDato[size_t(d + 1)]->setEnabled(h);
        } else if (c == C::Cuenta) {
            txtCuenta->setEnabled(h);
            for (sText* n : txtNivel) n->setEnabled(h);
        } else if (c == C::SinAsignar || c == C::Asignados) {
            continue;
        } else if (sText* t = CampoDe(c)) {
            // The Serie turn answers for the three filters of the shared field: if only
            // CampoHabilitado(C::Marca) is true, the field is still enabled.
            t->setEnabled(c == C::Serie ? casillas_.CampoHabilitado(C::Serie) || casillas_.CampoHabilitado(C::Marca) ||
                                              casillas_.CampoHabilitado(C::Modelo)
                                        : h);
        }
    }
    reflejando_ = false;
}

void frmActivos_Consulta::DesactivaSalidas()
{
    cmdImprimir->setEnabled(false);
    cmdExportar->setEnabled(false);
}

// Gives the account in the form the query takes: put together from the level boxes when enlace_ is
// set, or else the trimmed text of txtCuenta.
QString frmActivos_Consulta::Cuenta() const
{
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    return enlace_ ? ObtenCuentaDeNiveles(ctx.contable, txtNivel, kTipoCuenta).trimmed() : txtCuenta->text().trimmed();
}

// Only ticked boxes fill their filter; the rest keep the value that FiltrosConsultaActivos starts
// with, so text left in an unticked field has no effect. Genera and Municipio both call this,
// which keeps the query and the export on the same rules.
FiltrosConsultaActivos frmActivos_Consulta::Filtros() const
{
    FiltrosConsultaActivos f;
    auto m = [this](C c) { return casillas_.Marcada(c); };
    f.sinAsignar = m(C::SinAsignar);
    f.asignados = m(C::Asignados);
    if (m(C::Grupo)) f.grupo = ClaveCampoConsultaActivos(txtDato[0]);
    if (m(C::Subgrupo)) f.subgrupo = ClaveCampoConsultaActivos(txtDato[1]);
    if (m(C::Descripcion)) f.descripcion = txtDato[2]->text();
    if (m(C::Cuenta)) f.cuenta = Cuenta();
    if (m(C::Fecha)) f.fecha = std::pair{FechaCampoConsultaActivos(txtDato[3]), FechaCampoConsultaActivos(txtDato[4])};
    if (m(C::FechaCaptura))
        f.fechaCaptura = std::pair{FechaCampoConsultaActivos(txtDato[5]), FechaCampoConsultaActivos(txtDato[6])};
    if (m(C::Usuario)) f.usuario = ClaveCampoConsultaActivos(txtDato[7]);
    if (m(C::Direccion)) f.direccion = ClaveCampoConsultaActivos(txtDireccion);
    if (m(C::Departamento)) f.departamento = ClaveCampoConsultaActivos(txtDepartamento);
    if (m(C::Ubicacion)) f.ubicacion = ClaveCampoConsultaActivos(txtDato[8]);
    if (m(C::Clasificacion)) f.clasificacion = ClaveCampoConsultaActivos(txtClasificacion);
    if (m(C::Serie)) f.serie = txtDato[9]->text();
    if (m(C::Marca)) f.marca = txtDato[9]->text();
    if (m(C::Modelo)) f.modelo = txtDato[9]->text();
    if (m(C::Eliminados)) f.eliminadosA = FechaCampoConsultaActivos(txtEliminados);
    return f;
}

void frmActivos_Consulta::Genera()
{
    lblTotal->clear();
    // Tested before the outputs are enabled and the snapshot is taken, so a refused query leaves
    // both as they were.
    if (casillas_.Marcada(C::Eliminados) && txtEliminados->text().trimmed().isEmpty()) {
        Mensaje(textos_consulta_activos::kFaltaFechaEliminacion, Icono::Informacion);
        return;
    }
    cmdImprimir->setEnabled(true);
    cmdExportar->setEnabled(true);
    auto nombre = [](const sText* t) { return t->Label() ? t->Label()->text() : QString(); };
    // Keeps the filters' names as they stood when the query ran, for the printout. The values go
    // in by position, so their order must match the fields of InstantaneaConsultaActivos; the
    // classification is not taken here, as Imprime sets it.
    instantanea_ = {nombre(txtDireccion), nombre(txtDepartamento), nombre(txtDato[0]),
                    nombre(txtDato[1]),   nombre(txtDato[7]),      txtDato[2]->text(), {}};
    // The old rows go before the query runs, so neither a failure nor an empty result can leave
    // them on screen.
    modelo_.Pon({});
    consultado_ = true;
    if (!gConexion) return;
    ResultadoConsultaActivos r = ConsultaActivos(*gConexion, Filtros());
    FG->setColumnHidden(3, !casillas_.Marcada(C::Eliminados));
    if (!r.ok) return;
    if (r.filas.empty()) {
        // An empty result shows a formatted zero, while a failed query leaves the total blank,
        // which tells the two apart on screen.
        lblTotal->setText(FormatoImporteConsultaActivos(Moneda()));
        Mensaje(textos_consulta_activos::kSinRegistros, Icono::Informacion, textos_consulta_activos::kVerificarSeleccion);
        return;
    }
    modelo_.Pon(std::move(r.filas));
    // When the total is exceeded the rows stay in the grid and only the sum is withheld.
    if (r.totalExcedido) {
        Mensaje(textos_consulta_activos::kTotalExcedido, Icono::Informacion, textos_consulta_activos::kVerificarSeleccion);
        return;
    }
    // Only filas was moved away above, so r.total still holds its value.
    lblTotal->setText(FormatoImporteConsultaActivos(r.total));
}

void frmActivos_Consulta::Imprime()
{
    // Works on a copy, so the classification name read now does not alter the snapshot. The rows
    // are those already in the grid; nothing is queried again.
    InstantaneaConsultaActivos s = instantanea_;
    s.clasificacion = txtClasificacion->Label() ? txtClasificacion->Label()->text() : QString();
    ImprimeConsultaActivos(modelo_.Filas(), s, casillas_.Marcada(C::Eliminados));
}

void frmActivos_Consulta::Municipio()
{
    // A cancelled dialog and an empty name are treated alike: a message, and nothing is written.
    const auto archivo =
        ElegirArchivo(windowTitle(), QStringLiteral("CSV (delimitado por comas) (*.csv);;Todos los archivos (*)"));
    if (!archivo || archivo->isEmpty()) {
        Mensaje(textos_consulta_activos::kFaltaArchivo, Icono::Informacion, windowTitle());
        return;
    }
    // Comes before the button and the bar are touched, so leaving here needs nothing restored.
    if (!gConexion) return;
    cmdExportar->setEnabled(false);
    // A maximum of 0 would turn the bar into a busy indicator, hence at least 1. The maximum is
    // the grid's row count while the progress comes from the export, so a count of 120 against 100
    // rows shown is held at 100 by the min below.
    pbExportar->setMaximum(std::max(1, modelo_.rowCount()));
    pbExportar->setValue(0);
    pbExportar->show();
    QString error;
    const FinExportacionActivos fin = ExportaConsultaActivos(
        *gConexion, Filtros(), *archivo, DBINSGRAL().CIANOM, QDate::currentDate(), &error,
        [this](int n) { pbExportar->setValue(std::min(n, pbExportar->maximum())); });
    switch (fin) {
    case FinExportacionActivos::SinRegistros:
        // The file keeps its heading lines; the export waits for the next query.
        Mensaje(textos_consulta_activos::kSinRegistros, Icono::Informacion, textos_consulta_activos::kVerificarSeleccion);
        return;
    case FinExportacionActivos::FallaArchivo:
        Mensaje(QStringLiteral("Ruta: ") + *archivo + QStringLiteral("\n") + error, Icono::Informacion, windowTitle());
        break;
    case FinExportacionActivos::FallaBD:
        break;
    // Only a finished export opens the file, once the button and the bar are back to normal. The
    // two failures break out to the shared lines after the switch and open nothing.
    case FinExportacionActivos::Escrita:
        cmdExportar->setEnabled(true);
        pbExportar->hide();
        AbrirArchivo(*archivo);
        return;
    }
    cmdExportar->setEnabled(true);
    pbExportar->hide();
}

void frmActivos_Consulta::keyPressEvent(QKeyEvent* e)
{
    // Escape is used up here whatever the answer and does not reach the base class. On a yes,
    // close() leads on to closeEvent, just as the Salir button does.
    if (e->key() == Qt::Key_Escape) {
        if (Pregunta(QStringLiteral("¿Deseas Salir de consulta de activos?  "), QStringLiteral("CONFIRMAR SALIDA")) ==
            Respuesta::Si)
            close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmActivos_Consulta::closeEvent(QCloseEvent* e)
{
    // Salir and Escape both go through close(), so having the help call here covers either way
    // out.
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa::activos
