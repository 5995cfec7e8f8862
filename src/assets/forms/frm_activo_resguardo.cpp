/*
 * Replaces an asset receipt with a new one, giving its selected assets other holders. The rules
 * and the data live in r_, the replacement object; this code passes user actions to it and redraws
 * from it. CambiaResguardo loads a receipt, the clicks select assets, Asignar and Quitar change
 * the holders, and Guardar saves and reports the outcome. Muestra redraws the whole window from
 * r_, so whatever changes r_ has to be followed by it or by a narrower refresh. The two table
 * models here feed the grids.
 */
#include "assets/forms/frm_activo_resguardo.h"

#include <QBrush>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "assets/forms/busqueda_resguardo.h"
#include "core/consultas_empresa.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::activos {

using controles::sButton;
using controles::sCheck;
using controles::sFrame;
using controles::sLabel;
using controles::sText;

namespace {

// Indexed by column in headerData, so the entries have to stay in the order of the cases in data()
// and number kColumnasActivosReemplazo.
const char* const kEncabezadosActivosReemplazo[] = {"Clave", "No. Inventario", "Descripción", "Marca",
                                                    "Modelo", "Serie", "Tipo", "ColEditado"};
constexpr int kColumnasActivosReemplazo = 8;
const char* const kEncabezadosResponsablesReemplazo[] = {"Clave", "Nombre"};

}  // namespace

int ModeloActivosReemplazo::rowCount(const QModelIndex& padre) const
{
    // A table has no child rows, so a valid parent gives 0, as Qt expects of flat models.
    return padre.isValid() ? 0 : int(r_.activos.size());
}

int ModeloActivosReemplazo::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : kColumnasActivosReemplazo;
}

QVariant ModeloActivosReemplazo::data(const QModelIndex& i, int rol) const
{
    // The row is checked against the current list, since a view may still hold an index from
    // before the list became shorter.
    if (!i.isValid() || i.row() >= rowCount()) return {};
    const ActivoReemplazo& a = r_.activos[size_t(i.row())];
    // Single picks are painted only while "select all" is off; with it on, no row is highlighted.
    // The colour covers columns 0 to 5, the ones the window leaves visible.
    const bool marcada = a.seleccionado && !r_.todos && i.column() < 6;
    if (rol == Qt::BackgroundRole || rol == Qt::ForegroundRole) {
        if (!marcada) return {};
        return QVariant::fromValue(rol == Qt::BackgroundRole ? QBrush(QColor(0, 0, 255)) : QBrush(Qt::white));
    }
    if (rol != Qt::DisplayRole) return {};
    switch (i.column()) {
    case 0: return a.clave;
    case 1: return a.inventario;
    case 2: return a.descripcion;
    case 3: return a.marca;
    case 4: return a.modelo;
    case 5: return a.serie;
    case 6: return a.tipo;
    // Column 7 has a heading but no value; the window hides it together with column 6.
    default: return {};
    }
}

QVariant ModeloActivosReemplazo::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < kColumnasActivosReemplazo)
        return QString::fromUtf8(kEncabezadosActivosReemplazo[seccion]);
    return QAbstractTableModel::headerData(seccion, o, rol);
}

void ModeloActivosReemplazo::Recarga()
{
    beginResetModel();
    endResetModel();
}

void ModeloActivosReemplazo::FilaCambio(int fila)
{
    // Reports the whole row because a pick changes the colours of several columns, not of one
    // cell.
    emit dataChanged(index(fila, 0), index(fila, kColumnasActivosReemplazo - 1));
}

int ModeloResponsablesReemplazo::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : 2; }

QVariant ModeloResponsablesReemplazo::data(const QModelIndex& i, int rol) const
{
    const ResponsableReemplazo* r = FilaEn(i);
    // FilaEn gives a null pointer when the index has no row behind it, and the cell is then empty.
    if (!r || rol != Qt::DisplayRole) return {};
    return i.column() == 0 ? QVariant(r->clave) : QVariant(r->nombre);
}

QVariant ModeloResponsablesReemplazo::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < 2)
        return QString::fromUtf8(kEncabezadosResponsablesReemplazo[seccion]);
    return QAbstractTableModel::headerData(seccion, o, rol);
}

frmActivo_Resguardo::frmActivo_Resguardo(QWidget* padre)
    : VentanaActivos({QStringLiteral("¿Deseas Salir de Mantenimiento de resguardos?  ")}, padre), r_(gConexion)
{
    {
        // The inner braces limit the session context to the company name look-up; it is gone
        // before any widget is built.
        const ContextoSesion ctx;
        r_.empresa = NombreEmpresa(ctx.empresa, ctx.claveEmpresa);
    }
    setObjectName(QStringLiteral("frmActivo_Resguardo"));
    setWindowTitle(QStringLiteral("Manteminiento Resguardos"));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Mantenimiento de Resguardos"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    raiz->addWidget(titulo);

    // Receipt to replace, and the new one.
    auto* arriba = new QHBoxLayout;
    auto* marcoR = new sFrame(QStringLiteral("Resguardo"), this, QStringLiteral("Frame1"));
    auto* fr = new QHBoxLayout(marcoR);
    txtResguardo = new sText(marcoR, QStringLiteral("txtDato(0)"), sText::Numero);
    txtResguardo->setHelp(QStringLiteral("Clave de Resguardo a Reemplazar / F3 Consultar Resguardos"));
    txtResguardo->setFixedWidth(100);
    btnBuscar = new sButton(QStringLiteral("..."), marcoR, QStringLiteral("btnBuscar"));
    btnBuscar->setHelp(QStringLiteral("Buscar Resguardos"));
    btnBuscar->setFixedWidth(30);
    fr->addWidget(new QLabel(QStringLiteral("No. Resguardo"), marcoR));
    fr->addWidget(txtResguardo);
    fr->addWidget(btnBuscar);
    arriba->addWidget(marcoR);
    auto* marcoN = new sFrame(QStringLiteral("Nuevo Resguardo"), this, QStringLiteral("Frame2"));
    auto* fn = new QHBoxLayout(marcoN);
    txtNuevoResguardo = new sText(marcoN, QStringLiteral("txtDato(6)"), sText::Numero);
    txtNuevoResguardo->setHelp(QStringLiteral("Clave de Resguardo a Asignar / F3 Consultar Resguardos"));
    txtNuevoResguardo->setFixedWidth(100);
    txtFecha = new sText(marcoN, QStringLiteral("txtDato(1)"), sText::Fecha);
    txtFecha->setHelp(QStringLiteral("Fecha de Creación del Resguardo"));
    txtFecha->setFixedWidth(110);
    fn->addWidget(new QLabel(QStringLiteral("No. Resguardo"), marcoN));
    fn->addWidget(txtNuevoResguardo);
    fn->addWidget(new QLabel(QStringLiteral("Fecha"), marcoN));
    fn->addWidget(txtFecha);
    arriba->addWidget(marcoN);
    lblF3 = new sLabel(this, QStringLiteral("lblF3"));
    lblF3->setText(QStringLiteral("< F3 Buscar >"));
    lblF3->hide();
    arriba->addWidget(lblF3);
    arriba->addStretch(1);
    raiz->addLayout(arriba);

    // Assets.
    auto* datos = new sFrame(QStringLiteral("Datos Generales"), this, QStringLiteral("Frame3"));
    auto* fd = new QVBoxLayout(datos);
    auto* cabeza = new QHBoxLayout;
    cabeza->addWidget(new QLabel(QStringLiteral("Activos"), datos));
    cabeza->addStretch(1);
    chkSelActivos = new sCheck(QStringLiteral("Seleccionar Todos"), datos, QStringLiteral("chkSelActivos"));
    cabeza->addWidget(chkSelActivos);
    fd->addLayout(cabeza);
    // The model works on r_, so r_ has to exist first; it does, being set up in the initialiser
    // list.
    activos_ = new ModeloActivosReemplazo(r_, this);
    FGActivos = ListaActivos(datos, activos_);
    FGActivos->setObjectName(QStringLiteral("FGActivos"));
    FGActivos->setColumnWidth(0, 60);
    FGActivos->setColumnWidth(1, 110);
    FGActivos->setColumnWidth(2, 330);
    // Column 6, the type, and column 7 stay in the model but out of sight. Their positions are
    // tied to the cases in data().
    FGActivos->setColumnHidden(6, true);
    FGActivos->setColumnHidden(7, true);
    FGActivos->horizontalHeader()->setStretchLastSection(true);
    fd->addWidget(FGActivos);

    // Holders: current and new, with the area and the employee to assign.
    auto* personas = new QGridLayout;
    personas->addWidget(new QLabel(QStringLiteral("Responsables"), datos), 0, 0);
    personas->addWidget(new QLabel(QStringLiteral("Nuevo Responsable"), datos), 0, 1);
    // Two models of the same class: one lists the holders the receipt has, the other those it will
    // get. They are filled through Pon, unlike the asset model, which reads r_.
    actuales_ = new ModeloResponsablesReemplazo(this);
    nuevos_ = new ModeloResponsablesReemplazo(this);
    FGResp = ListaActivos(datos, actuales_);
    FGResp->setObjectName(QStringLiteral("FGResp"));
    FGNvoResp = ListaActivos(datos, nuevos_);
    FGNvoResp->setObjectName(QStringLiteral("FGNvoResp"));
    for (QTableView* fg : {FGResp, FGNvoResp}) {
        fg->setColumnWidth(0, 60);
        fg->horizontalHeader()->setStretchLastSection(true);
        fg->setMaximumHeight(120);
    }
    personas->addWidget(FGResp, 1, 0);
    personas->addWidget(FGNvoResp, 1, 1);
    fd->addLayout(personas);

    auto* area = new QGridLayout;
    txtClaveDire = new sText(datos, QStringLiteral("txtClaveDire"), sText::Catalogo);
    txtClaveDire->setCatalogo(QStringLiteral("GEN_DirecDepa"));
    txtClaveDire->setAdoCampo(QStringLiteral("DYD_ClaveDire"));
    // Department 0 marks the row of the direction itself, so departments are not offered here.
    txtClaveDire->setCatRestriccion(QStringLiteral("DYD_ClaveDepa = 0"));
    txtClaveDire->setSoloDigitos();
    txtClaveDire->setHelp(QStringLiteral(
        "Clave de la dirección de área, de 1 a 9999,  0/Nada y Enter = Todas las direcciones."));
    lblNomTitDire = new sLabel(datos, QStringLiteral("lblNomTitDire"));
    txtClaveDire->setLabel(lblNomTitDire);
    txtClaveDepa = new sText(datos, QStringLiteral("txtClaveDepa"), sText::Catalogo);
    txtClaveDepa->setCatalogo(QStringLiteral("DEPARTAMENTO"));
    txtClaveDepa->setAdoCampo(QStringLiteral("DYD_ClaveDepa"));
    txtClaveDepa->setSoloDigitos();
    txtClaveDepa->setHelp(QStringLiteral(
        "Clave del departamento, de 1 a 9999,  0/Nada y Enter = Todos los departamentos."));
    lblNomTitDepa = new sLabel(datos, QStringLiteral("lblNomTitDepa"));
    txtClaveDepa->setLabel(lblNomTitDepa);
    txtClaveResp = new sText(datos, QStringLiteral("txtClaveResp"), sText::Catalogo);
    txtClaveResp->setCatalogo(QStringLiteral("GEN_Personal"));
    txtClaveResp->setCatRestriccionFija(QStringLiteral("CAT_Clave > 0"));
    txtClaveResp->setSoloDigitos();
    txtClaveResp->setHelp(QStringLiteral("Clave del Responsable a Asignar "));
    lblNombreResp = new sLabel(datos, QStringLiteral("lblNombreResp"));
    txtClaveResp->setLabel(lblNombreResp);
    for (sText* t : {txtClaveDire, txtClaveDepa, txtClaveResp}) t->setFixedWidth(80);
    area->addWidget(new QLabel(QStringLiteral("Dirección"), datos), 0, 0);
    area->addWidget(txtClaveDire, 0, 1);
    area->addWidget(lblNomTitDire, 0, 2);
    area->addWidget(new QLabel(QStringLiteral("Departamento"), datos), 1, 0);
    area->addWidget(txtClaveDepa, 1, 1);
    area->addWidget(lblNomTitDepa, 1, 2);
    area->addWidget(new QLabel(QStringLiteral("Responsable"), datos), 2, 0);
    area->addWidget(txtClaveResp, 2, 1);
    area->addWidget(lblNombreResp, 2, 2);
    btnAsignar = new sButton(QStringLiteral("&Asignar Responsable"), datos, QStringLiteral("btnAsignar"));
    btnAsignar->setHelp(QStringLiteral("Asigna el Personal, Sustituye al/los Responsables Anteriores "));
    btnQuita = new sButton(QStringLiteral("&Quitar Responsable"), datos, QStringLiteral("btnQuita"));
    btnQuita->setHelp(QStringLiteral("Quitar como responsable del activo"));
    area->addWidget(btnAsignar, 2, 3);
    area->addWidget(btnQuita, 2, 4);
    area->setColumnStretch(2, 1);
    fd->addLayout(area);
    raiz->addWidget(datos, 1);

    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    btnGuardar = new sButton(QStringLiteral("&Guardar"), this, QStringLiteral("btnGuardar"));
    btnGuardar->setHelp(QStringLiteral("Guarda el Nuevo registro de resguardo"));
    btnSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    pie->addWidget(btnGuardar);
    pie->addWidget(btnSalir);
    raiz->addLayout(pie);

    connect(txtResguardo, &sText::Modificado, this, &frmActivo_Resguardo::CambiaResguardo);
    connect(txtNuevoResguardo, &sText::Modificado, this, &frmActivo_Resguardo::CambiaNuevoResguardo);
    // F3 searches for a receipt. The key is set to 0 before the search opens, so code that reads
    // it afterwards does not see F3 again.
    connect(txtResguardo, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla != controles::kTeclaF3) return;
        *tecla = 0;
        Buscar();
    });
    // The search from the new-receipt field only shows the receipts: the save always takes a
    // fresh number.
    connect(txtNuevoResguardo, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla != controles::kTeclaF3) return;
        *tecla = 0;
        BuscaResguardo(this);
    });
    for (sText* t : {txtResguardo, txtNuevoResguardo}) {
        connect(t, &sText::GotFocus, lblF3, &QWidget::show);
        connect(t, &sText::LostFocus, lblF3, &QWidget::hide);
    }
    // The click moved the focus to the button; it goes back to the field so the user can carry on
    // from the receipt number.
    connect(btnBuscar, &QPushButton::clicked, this, [this] {
        Buscar();
        txtResguardo->setFocus();
    });
    connect(chkSelActivos, &QCheckBox::clicked, this, &frmActivo_Resguardo::SeleccionarTodos);
    connect(FGActivos, &QTableView::clicked, this, &frmActivo_Resguardo::ClicActivo);
    // The direction is stored in r_ first, because RestriccionDepartamento works from r_ and not
    // from the field.
    connect(txtClaveDire, &sText::Modificado, this, [this] {
        r_.claveDire = txtClaveDire->Text().toInt();
        txtClaveDepa->setCatRestriccion(r_.RestriccionDepartamento());
    });
    // The condition is built again on focus and just before the catalogue opens, so the look-up
    // does not depend on the direction having been edited here; loading a receipt can change r_
    // too.
    connect(txtClaveDepa, &sText::GotFocus, this,
            [this] { txtClaveDepa->setCatRestriccion(r_.RestriccionDepartamento()); });
    connect(txtClaveDepa, &sText::AntesCatalogo, this,
            [this] { txtClaveDepa->setCatRestriccion(r_.RestriccionDepartamento()); });
    // Storing the department first matters for the same reason: the employee condition comes from
    // r_. It is built again, with the other flag, when the employee field gets the focus.
    connect(txtClaveDepa, &sText::Modificado, this, [this] {
        r_.claveDepa = txtClaveDepa->Text().toInt();
        txtClaveResp->setCatRestriccion(r_.RestriccionEmpleado(false));
    });
    connect(txtClaveResp, &sText::GotFocus, this, [this] { txtClaveResp->setCatRestriccion(r_.RestriccionEmpleado(true)); });
    connect(btnAsignar, &QPushButton::clicked, this, &frmActivo_Resguardo::Asignar);
    connect(btnQuita, &QPushButton::clicked, this, &frmActivo_Resguardo::Quitar);
    connect(btnGuardar, &QPushButton::clicked, this, &frmActivo_Resguardo::Guardar);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);

    resize(980, 640);
    // Starts with no receipt loaded. Muestra writes to nearly every widget and model created
    // above, so it has to stay at the end.
    r_.Limpia();
    Muestra();
}

// Redraws everything from r_. Numbers of 0 or less show as an empty field, the date goes back to
// today and a half-typed employee is dropped, so edits not yet passed to r_ are lost. Saving is
// possible only with a receipt loaded.
void frmActivo_Resguardo::Muestra()
{
    txtResguardo->setText(r_.resguardo > 0 ? QVariant(r_.resguardo) : QVariant());
    txtNuevoResguardo->setText(r_.propuesta > 0 ? QVariant(r_.propuesta) : QVariant());
    txtFecha->setText(QDate::currentDate());
    activos_->Recarga();
    actuales_->Pon(r_.actuales);
    nuevos_->Pon(r_.nuevos);
    chkSelActivos->setValue(r_.todos);
    txtClaveResp->clear();
    lblNombreResp->clear();
    MuestraArea();
    btnGuardar->setEnabled(r_.resguardo > 0);
}

// Shows the direction and department held in r_. It is separate from Muestra so that Asignar and
// Quitar can refresh the area without resetting the rest of the window.
void frmActivo_Resguardo::MuestraArea()
{
    txtClaveDire->setText(r_.claveDire > 0 ? QVariant(r_.claveDire) : QVariant());
    txtClaveDepa->setText(r_.claveDepa > 0 ? QVariant(r_.claveDepa) : QVariant());
    // Set before the descriptions are refreshed, so the department's name is looked up under the
    // condition that belongs to the current direction.
    txtClaveDepa->setCatRestriccion(r_.RestriccionDepartamento());
    txtClaveDire->ActualizaDescripcion();
    txtClaveDepa->ActualizaDescripcion();
    txtClaveDire->setEnabled(r_.areaHabilitada);
    txtClaveDepa->setEnabled(r_.areaHabilitada);
}

// Loads a receipt from code as if its number had been typed. It calls the handler itself and so
// does not depend on setText raising Modificado.
void frmActivo_Resguardo::VerResguardo(int numero)
{
    txtResguardo->setText(numero);
    CambiaResguardo();
}

void frmActivo_Resguardo::CambiaResguardo()
{
    // An empty or unreadable field converts to 0, which clears the replacement instead of
    // searching. An unknown number sends the focus back to the field. In each case Muestra
    // follows, so the window shows what r_ holds after the attempt.
    const int32_t n = txtResguardo->Text().toInt();
    if (n <= 0) r_.Limpia();
    else if (r_.Carga(n) == CargaReemplazo::NoExiste) txtResguardo->setFocus();
    Muestra();
}

void frmActivo_Resguardo::CambiaNuevoResguardo()
{
    // r_ judges the number; one it refuses is removed from the field and nothing else changes.
    if (!r_.NuevoResguardoValido(txtNuevoResguardo->Text().toInt())) txtNuevoResguardo->clear();
}

void frmActivo_Resguardo::Buscar()
{
    const int32_t n = BuscaResguardo(this);
    // A result of 0 or less means no receipt was chosen, and the one already loaded stays.
    if (n <= 0) return;
    VerResguardo(n);
    // Done after loading, because Muestra writes the field's text again.
    txtResguardo->setCursorPosition(txtResguardo->text().size());
}

void frmActivo_Resguardo::SeleccionarTodos()
{
    r_.SeleccionaTodos(chkSelActivos->Value());
    // The choice affects every row's highlight, so the whole grid is reloaded instead of one row.
    activos_->Recarga();
}

void frmActivo_Resguardo::ClicActivo(const QModelIndex& i)
{
    if (!i.isValid()) return;
    // The row number in the grid is the position in r_.activos. The row is repainted only when r_
    // reports that the click took effect.
    if (r_.AlternaSeleccion(i.row())) activos_->FilaCambio(i.row());
    // Drops the view's own selection, which would cover the blue that data() paints for a chosen
    // asset.
    FGActivos->clearSelection();
}

// Adds the typed employee through r_. When r_ accepts, both holder lists and the area are redrawn,
// since the assignment can touch all three. Accepted or not, the entry is emptied for the next
// key.
void frmActivo_Resguardo::Asignar()
{
    if (r_.AsignaResponsable(txtClaveResp->Text().toInt())) {
        actuales_->Pon(r_.actuales);
        nuevos_->Pon(r_.nuevos);
        MuestraArea();
    }
    txtClaveResp->clear();
    lblNombreResp->clear();
}

void frmActivo_Resguardo::Quitar()
{
    const QModelIndexList filas = FGResp->selectionModel()->selectedRows();
    // The selected row is the position in r_.actuales, from which the grid was filled. With
    // nothing selected, -1 is passed and r_ decides the answer; false leaves the window as it is.
    if (!r_.QuitaResponsable(filas.isEmpty() ? -1 : filas.first().row())) return;
    actuales_->Pon(r_.actuales);
    FGResp->clearSelection();
    MuestraArea();
}

void frmActivo_Resguardo::Guardar()
{
    // Taken before Guarda, which may change r_, because the Modificado case has to load this same
    // receipt again.
    const int32_t cargado = r_.resguardo;
    // SinCambio and Fallido leave the window untouched, so the user's choices remain. Modificado
    // reloads the receipt to show its stored state. Only Guardado goes on to the messages below.
    switch (r_.Guarda()) {
    case ResultadoReemplazo::SinCambio: return;
    case ResultadoReemplazo::Fallido: return;
    case ResultadoReemplazo::Modificado: VerResguardo(cargado); return;
    case ResultadoReemplazo::Guardado: break;
    }
    // Kept in a local because the redraw and the messages come before its use. With guardado 120
    // and parcial 121, the notice names 120, the window is redrawn, and answering yes loads 121.
    // With parcial 0 no question is asked.
    const int32_t parcial = r_.parcial;
    // Assets that all went back to the warehouse make no receipt to announce.
    if (r_.guardado > 0) Aviso(QStringLiteral("Resguardo guardado con el número %1").arg(r_.guardado));
    // Redraws before the question, so the window behind it already shows the state after the save.
    Muestra();
    txtResguardo->setFocus();
    if (parcial > 0 && Pregunta(QStringLiteral("Los activos no seleccionados han generado un nuevo resguardo¿Desea ver el "
                                               "registro? "),
                                {}, Botones::SiNo, Icono::Informacion) == Respuesta::Si)
        VerResguardo(parcial);
}

}  // namespace provexa::activos
