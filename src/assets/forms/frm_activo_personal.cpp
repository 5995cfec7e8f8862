/*
 * Runs the window that lists employees, shows one of them, and adds, renames, reassigns or
 * withdraws him through catalogo_. Typed keys that are found and double-clicked rows both load
 * through CargaPersonal. The flag cargado_ tells an employee on screen from one being entered, and
 * Enter in the name box depends on it: it renames in the first case and goes on to the direction
 * in the second. The direction limits the departments offered, so it has to be set before the
 * department.
 */
#include "assets/forms/frm_activo_personal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::activos {

using controles::sButton;
using controles::sFrame;
using controles::sLabel;
using controles::sText;

// The table is flat: a valid parent is a row, and rows have no children, so it reports 0 columns.
int ModeloPersonal::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : 2; }

QVariant ModeloPersonal::data(const QModelIndex& i, int rol) const
{
    // An index for which FilaEn gives null yields an empty value instead of being read.
    const FilaPersonal* f = FilaEn(i);
    if (!f) return {};
    if (rol == Qt::DisplayRole) return i.column() == 0 ? QVariant(f->clave) : QVariant(f->nombre);
    if (rol == Qt::TextAlignmentRole && i.column() == 0) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloPersonal::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole)
        return seccion == 0 ? QStringLiteral("Clave") : QStringLiteral("Nombre");
    // Row headers and the other roles keep the base class's answers.
    return QAbstractTableModel::headerData(seccion, o, rol);
}

// The constructor ends by listing the employees through catalogo_, so gConexion has to be in place
// before the window is created.
frmActivo_Personal::frmActivo_Personal(QWidget* padre)
    : VentanaActivos({QStringLiteral("¿Deseas Salir de Mantenimiento de personal?  ")}, padre), catalogo_(gConexion)
{
    setObjectName(QStringLiteral("frmActivo_Personal"));
    setWindowTitle(kTituloCatalogoPersonal);
    setProperty("HelpContextID", 1040);

    auto* raiz = new QVBoxLayout(this);
    auto* marco = new sFrame(QStringLiteral("Datos Personal"), this, QStringLiteral("Frame1"));
    auto* rejilla = new QGridLayout(marco);
    txtClave = new sText(marco, QStringLiteral("txtClave"), sText::Catalogo);
    txtClave->setCatalogo(QStringLiteral("GEN_Personal"));
    txtClave->setCatRestriccionFija(QStringLiteral("CAT_Eliminado = 0"));
    txtClave->setEditCatalogoNuevos(true);
    txtClave->setSoloDigitos();
    txtClave->setHelp(QStringLiteral("Clave del Personal / F2 BUSCAR"));
    txtNombre = new sText(marco, QStringLiteral("txtNombre"), sText::Texto);
    txtNombre->setMaxLength(50);
    txtClaveDire = new sText(marco, QStringLiteral("txtClaveDire"), sText::Catalogo);
    txtClaveDire->setCatalogo(QStringLiteral("GEN_DirecDepa"));
    txtClaveDire->setAdoCampo(QStringLiteral("DYD_ClaveDire"));
    // Directions are the entries whose department key is 0; PonDireccion asks for keys above 0 to
    // get the departments.
    txtClaveDire->setCatRestriccion(QStringLiteral("DYD_ClaveDepa = 0"));
    txtClaveDire->setSoloDigitos();
    txtClaveDire->setHelp(QStringLiteral("Clave de la dirección de área"));
    lblNomTitDire = new sLabel(marco, QStringLiteral("lblNomTitDire"));
    txtClaveDire->setLabel(lblNomTitDire);
    txtClaveDepa = new sText(marco, QStringLiteral("txtClaveDepa"), sText::Catalogo);
    txtClaveDepa->setCatalogo(QStringLiteral("DEPARTAMENTO"));
    txtClaveDepa->setAdoCampo(QStringLiteral("DYD_ClaveDepa"));
    txtClaveDepa->setSoloDigitos();
    txtClaveDepa->setHelp(QStringLiteral("Clave del departamento"));
    lblNomTitDepa = new sLabel(marco, QStringLiteral("lblNomTitDepa"));
    txtClaveDepa->setLabel(lblNomTitDepa);
    rejilla->addWidget(new QLabel(QStringLiteral("Clave"), marco), 0, 0);
    rejilla->addWidget(txtClave, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Nombre"), marco), 1, 0);
    rejilla->addWidget(txtNombre, 1, 1, 1, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Dirección"), marco), 2, 0);
    rejilla->addWidget(txtClaveDire, 2, 1);
    rejilla->addWidget(lblNomTitDire, 2, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Depto"), marco), 3, 0);
    rejilla->addWidget(txtClaveDepa, 3, 1);
    rejilla->addWidget(lblNomTitDepa, 3, 2);
    rejilla->setColumnStretch(2, 1);
    txtClave->setFixedWidth(90);
    txtClaveDire->setFixedWidth(90);
    txtClaveDepa->setFixedWidth(90);
    raiz->addWidget(marco);

    modelo_ = new ModeloPersonal(this);
    FG = ListaActivos(this, modelo_);
    FG->horizontalHeader()->setStretchLastSection(true);
    FG->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { color: navy; font-weight: bold; }"));
    FG->setColumnWidth(0, 70);
    raiz->addWidget(FG, 1);

    auto* pie = new QHBoxLayout;
    btnGrabar = new sButton(QStringLiteral("&Grabar"), this, QStringLiteral("btnGrabar"));
    btnMODIFICAR = new sButton(QStringLiteral("&Modificar"), this, QStringLiteral("btnMODIFICAR"));
    btnBorrar = new sButton(QStringLiteral("&Borrar"), this, QStringLiteral("btnBorrar"));
    btnImprimir = new sButton(QStringLiteral("&Imprimir"), this, QStringLiteral("btnImprimir"));
    btnImprimir->setHelp(QStringLiteral("Imprime el Catálogo de Personal"));
    btnSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    btnSalir->setHelp(QStringLiteral("Salir de Mantenimiento de Personal"));
    pie->addStretch(1);
    for (sButton* b : {btnGrabar, btnMODIFICAR, btnBorrar, btnImprimir, btnSalir}) pie->addWidget(b);
    raiz->addLayout(pie);

    // Going back to the key ends the hold on the employee shown: until one is loaded again, Enter
    // in the name box does not rename.
    connect(txtClave, &sText::GotFocus, this, [this] { cargado_ = false; });
    // A result of 0 or less gives no new key, and the field keeps its content.
    connect(txtClave, &sText::NuevaClave, this, [this] {
        if (const int32_t k = catalogo_.NuevaClave(); k > 0) txtClave->setText(k);
    });
    // Only keys that the list holds are loaded while the field changes. An unknown key waits for
    // Enter, where EnterClave asks the catalogue and may offer to add it.
    connect(txtClave, &sText::Modificado, this, [this] {
        const int32_t k = Clave();
        if (k == 0 || modelo_->FilaDe(k) < 0) return;
        CargaPersonal(k);
        btnBorrar->setEnabled(true);
    });
    connect(txtClave, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == controles::kTeclaEnter) EnterClave();
    });
    // Enter and Esc are set to 0 once handled, so they do not go on as characters. Other
    // characters are put in capitals.
    connect(txtNombre, &sText::KeyPress, this, [this](int* ascii) {
        if (*ascii == controles::kTeclaEnter) {
            EnterNombre();
            *ascii = 0;
        } else if (*ascii == controles::kTeclaEsc) {
            txtNombre->clear();
            *ascii = 0;
        } else if (*ascii > 0) {
            *ascii = QChar(*ascii).toUpper().unicode();
        }
    });
    txtNombre->installEventFilter(this);
    // With no key there is no employee for a direction to belong to, so what is left of the
    // previous one is emptied.
    connect(txtClaveDire, &sText::GotFocus, this, [this] {
        if (Clave() == 0) LimpiaAreas();
    });
    connect(txtClaveDire, &sText::Modificado, this, [this] {
        // The label's own text is passed back so that the name stays; the call is made for the
        // rest of PonDireccion, which empties the department and narrows its filter to the new
        // direction.
        PonDireccion(txtClaveDire->Text().toInt(), lblNomTitDire->text());
        btnGrabar->setEnabled(true);
    });
    connect(txtClaveDepa, &sText::GotFocus, this, [this] {
        if (Clave() == 0) txtClaveDepa->clear();
    });
    connect(txtClaveDepa, &sText::Modificado, this, [this] { btnGrabar->setEnabled(true); });
    connect(txtClaveDepa, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == controles::kTeclaEnter && cargado_) btnGrabar->setFocus();
    });
    connect(FG, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        // The row number is used directly as the position in Filas(), which holds only while the
        // view shows modelo_ without a sorting proxy in between.
        CargaPersonal(modelo_->Filas()[size_t(i.row())].clave);
        btnBorrar->setEnabled(true);
    });
    connect(btnGrabar, &QPushButton::clicked, this, &frmActivo_Personal::Grabar);
    connect(btnMODIFICAR, &QPushButton::clicked, this, &frmActivo_Personal::Modificar);
    connect(btnBorrar, &QPushButton::clicked, this, &frmActivo_Personal::Borrar);
    connect(btnImprimir, &QPushButton::clicked, this, [] { AbreForma(QStringLiteral("frmActivo_PersonalImp")); });
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);

    resize(560, 520);
    // Direction and department stay closed until CargaPersonal shows an employee or EnterNombre
    // goes on with a new one.
    txtClaveDire->setEnabled(false);
    txtClaveDepa->setEnabled(false);
    btnGrabar->setEnabled(false);
    btnBorrar->setEnabled(false);
    LlenaListaPersonal();
}

// Text that is empty, not a number or too large for an int gives 0, which the handlers take as no
// key: " 25 " gives 25, and "3000000000" gives 0.
int32_t frmActivo_Personal::Clave() const { return txtClave->Text().toString().trimmed().toInt(); }

// The rows are replaced as a whole, so a row number kept from before may mean another employee;
// look it up again by key with FilaDe.
void frmActivo_Personal::LlenaListaPersonal()
{
    std::vector<FilaPersonal> filas;
    catalogo_.Lista(filas);
    modelo_->Pon(std::move(filas));
}

// Empties the texts only. Whether the two fields are enabled is left to the caller.
void frmActivo_Personal::LimpiaAreas()
{
    txtClaveDire->clear();
    txtClaveDepa->clear();
    lblNomTitDire->clear();
    lblNomTitDepa->clear();
}

// Empties the department whatever direction arrives, so a caller that has one must put it in after
// this call.
void frmActivo_Personal::PonDireccion(int direccion, const QString& nombre)
{
    lblNomTitDire->setText(nombre);
    // Departments are chosen within the direction; without one nothing can be chosen.
    txtClaveDepa->clear();
    lblNomTitDepa->clear();
    // Direction 4 gives "DYD_ClaveDire = 4 AND DYD_ClaveDepa > 0 ", where the second condition
    // leaves out the entry of the direction itself, whose department is 0.
    txtClaveDepa->setCatRestriccion(direccion == 0 ? QStringLiteral("DYD_ClaveDepa < 0")
                                                   : QStringLiteral("DYD_ClaveDire = %1 AND DYD_ClaveDepa > 0 ").arg(direccion));
}

// A key that is not in the list leaves the selection and the scroll position as they were.
void frmActivo_Personal::MuestraEnLista(int32_t clave)
{
    const int fila = modelo_->FilaDe(clave);
    if (fila < 0) return;
    FG->selectRow(fila);
    FG->scrollTo(modelo_->index(fila, 0), QAbstractItemView::PositionAtTop);
}

// Asks the catalogue about the typed key. An active employee is loaded, a withdrawn one only gets
// a message, and a failed read changes nothing. For an unknown key the previous employee's data is
// emptied before the question, so it cannot be taken for the new one's.
void frmActivo_Personal::EnterClave()
{
    const int32_t k = Clave();
    if (txtClave->CurrentText().trimmed().isEmpty()) return;
    QString nombre;
    switch (catalogo_.Lee(k, nombre)) {
    case EstadoPersonal::Falla: return;
    case EstadoPersonal::Baja:
        Mensaje(QStringLiteral("La clave corresponde al registro de un empleado que se ha dado de baja."));
        return;
    case EstadoPersonal::Activo:
        // The flag and the name are set before CargaPersonal because that method returns early
        // when it gets no record; the name read by Lee then still shows.
        cargado_ = true;
        txtNombre->setText(nombre);
        CargaPersonal(k);
        txtClave->setFocus();
        return;
    case EstadoPersonal::NoExiste: break;
    }
    cargado_ = false;
    txtNombre->clear();
    LimpiaAreas();
    txtClaveDire->setEnabled(false);
    txtClaveDepa->setEnabled(false);
    // Yes writes nothing yet: it enables btnGrabar and goes to the name, and direction and
    // department open only when EnterNombre runs.
    if (Pregunta(QStringLiteral("El usuario no existe. ¿Desea Ingresarlo?"), QString(), Botones::SiNo, Icono::Pregunta) ==
        Respuesta::Si) {
        btnGrabar->setEnabled(true);
        btnBorrar->setEnabled(false);
        txtNombre->setFocus();
    }
}

bool frmActivo_Personal::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtNombre && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is ignored, but Tab with another modifier keeps its usual meaning. Once
        // the direction is enabled, Tab moves on by itself and the filter stays out.
        if (k->key() == Qt::Key_Tab && !(k->modifiers() & ~Qt::KeypadModifier) && !txtClaveDire->isEnabled()) {
            EnterNombre();
            // The key is consumed here; otherwise Tab would move the focus again after EnterNombre
            // has placed it on the direction.
            return true;
        }
    }
    return VentanaActivos::eventFilter(o, e);
}

// Renames when an employee is loaded, his key is above 0 and the name is not blank. In all other
// cases it opens direction and department and goes on to the direction, enabling it first because
// a disabled field does not take the focus.
void frmActivo_Personal::EnterNombre()
{
    const int32_t k = Clave();
    if (!txtNombre->CurrentText().trimmed().isEmpty() && cargado_ && k > 0) {
        // The list is filled again only when the rename succeeds, as it shows the name.
        if (catalogo_.Renombra(k, txtNombre->CurrentText())) LlenaListaPersonal();
        return;
    }
    txtClaveDire->setEnabled(true);
    txtClaveDepa->setEnabled(true);
    txtClaveDire->setFocus();
}

// Shows one employee in the fields and in the list. When the catalogue returns nothing, it leaves
// the screen and cargado_ as they are.
void frmActivo_Personal::CargaPersonal(int32_t clave)
{
    const auto e = catalogo_.Carga(clave);
    if (!e) return;
    // The filters left by the employee shown before are replaced first, so the new keys are not
    // put in under his direction.
    txtClaveDire->setCatRestriccion(QStringLiteral("DYD_ClaveDepa = 0"));
    txtClaveDepa->setCatRestriccion(QString());
    if (e->direccion > 0) {
        txtClaveDire->setText(e->direccion);
        // This must come before the department, which it empties. For direction 4 and department
        // 12, the filter narrows to direction 4 and only then does 12 go in.
        PonDireccion(e->direccion, e->nombreDireccion);
        if (e->departamento > 0) txtClaveDepa->setText(e->departamento);
        lblNomTitDepa->setText(e->nombreDepartamento);
    } else {
        LimpiaAreas();
    }
    txtClave->setText(clave);
    txtClaveDire->setEnabled(true);
    txtClaveDepa->setEnabled(true);
    // From here on, Enter in the name box renames this employee.
    cargado_ = true;
    txtNombre->setText(e->nombre);
    MuestraEnLista(clave);
}

// Adds the typed employee and follows the result of Alta. The key shown and loaded afterwards is
// clave as it stands after that call.
void frmActivo_Personal::Grabar()
{
    int32_t clave = Clave();
    const int direccion = txtClaveDire->Text().toInt();
    const int departamento = txtClaveDepa->Text().toInt();
    switch (catalogo_.Alta(clave, txtNombre->CurrentText(), direccion, departamento)) {
    case ResultadoAltaPersonal::Registrado:
        txtClave->clear();
        txtNombre->clear();
        LimpiaAreas();
        LlenaListaPersonal();
        btnGrabar->setEnabled(false);
        txtClave->setFocus();
        return;
    case ResultadoAltaPersonal::Reactivado:
        // The list is filled before falling through, so that CargaPersonal can find and select the
        // row of the employee who has come back. One already registered needs no refill.
        LlenaListaPersonal();
        [[fallthrough]];
    case ResultadoAltaPersonal::YaRegistrado:
        txtClave->setText(clave);
        CargaPersonal(clave);
        btnBorrar->setEnabled(true);
        return;
    case ResultadoAltaPersonal::Rechazado:
        // A blank name sends the user to the name box; for another refusal the focus stays where
        // it is.
        if (txtNombre->CurrentText().trimmed().isEmpty()) txtNombre->setFocus();
        return;
    case ResultadoAltaPersonal::ClaveOcupada:
    case ResultadoAltaPersonal::Fallido: return;
    }
}

// Saves the direction and department of the employee on screen; all three keys have to be above 0.
void frmActivo_Personal::Modificar()
{
    const int32_t k = Clave();
    const int direccion = txtClaveDire->Text().toInt();
    const int departamento = txtClaveDepa->Text().toInt();
    if (k <= 0 || direccion <= 0 || departamento <= 0) return;
    // A key its look-up did not find has no name: nothing is saved.
    if (lblNomTitDire->text().trimmed().isEmpty() || lblNomTitDepa->text().trimmed().isEmpty()) return;
    catalogo_.CambiaDepartamento(k, direccion, departamento);
    // The list is not filled again because it shows only key and name, and neither changes here.
    txtClave->clear();
    LimpiaAreas();
}

void frmActivo_Personal::Borrar()
{
    const int32_t k = Clave();
    // DaDeBaja runs only for a key above 0, and when it returns false the employee stays on
    // screen.
    if (k <= 0 || !catalogo_.DaDeBaja(k)) return;
    txtClave->clear();
    LimpiaAreas();
    LlenaListaPersonal();
    // The current row is asked for after the refill, since a position taken before could lie past
    // the end of a shorter list. With no current row, nobody is loaded.
    const QModelIndex actual = FG->currentIndex();
    if (actual.isValid()) CargaPersonal(modelo_->Filas()[size_t(actual.row())].clave);
}

}  // namespace provexa::activos
