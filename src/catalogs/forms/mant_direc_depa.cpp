/*
 * Runs the window that keeps one directorate (Dirección) and its departments: key, name, head and
 * ledger account above, a grid of departments below. A key that is typed, proposed or reached
 * through the toolbar is read into the fields and grid; accepted cell edits pass from the delegate
 * through validation to CeldaCambiada, which mostly saves at once. Two guards share the work:
 * silencio_ mutes the text fields' change handlers and cargando_ mutes the grid's, so filling the
 * screen neither reloads nor saves. cuenta_ is the number of leading grid rows that count as
 * departments, and the visible "* ALTA *" label marks a directorate not yet stored. Accounting
 * look-ups apply only while the accounting link is on and sCheck1 is not ticked.
 */
#include "catalogs/forms/mant_direc_depa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/editor_abierto.h"

namespace provexa {

using controles::sText;

using ui::Silencio;

namespace {

const QColor kEncabezado(0x00, 0x00, 0x80);
// Text colour of a cell changed since it was filled. CeldaCambiada sets it and LimpiaForma puts
// the palette's colour back.
const QColor kCambiada(0x00, 0x00, 0xC0);


// The department grid's editing: a cell edit may be refused before it starts and its text
// refused before it is taken; Enter in the editor takes the text and moves to the next cell.
class DelegadoDepartamentos : public QStyledItemDelegate {
public:
    // The delegate's parent is the grid, which does not own its delegate, so FG must already exist
    // when this is built.
    explicit DelegadoDepartamentos(MantDirecDepa* forma) : QStyledItemDelegate(forma->FG), forma_(forma) {}

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex& i) const override
    {
        // Returning no editor refuses the edit. AntesDeEditar has by then queued a move to the
        // cell that must be filled first.
        if (!forma_->AntesDeEditar(i.row(), i.column())) return nullptr;
        static const int largos[] = {10, 40, 60, 3};
        auto* editor = new QLineEdit(padre);
        // Longest text by column: key 10, name 40, responsible 60, function 3. The clamp keeps the
        // index inside the table.
        editor->setMaxLength(largos[std::clamp(i.column(), 0, 3)]);
        // The function is a number the save stores as one: a letter would show and store 0.
        if (i.column() == 3)
            editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), editor));
        return editor;
    }

    // Takes the editor's text in a fixed order: validate, write to the model (which fires
    // CeldaCambiada and its save), then DespuesDeEditar. Unchanged text stops early, so passing
    // through a cell neither validates nor saves.
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& i) const override
    {
        auto* linea = qobject_cast<QLineEdit*>(editor);
        if (!linea || tomando_) return;
        const QString texto = linea->text();
        if (texto == i.data().toString()) return;
        // Validation may open a message box, which takes the focus from the editor and makes the
        // base delegate commit again. The flag turns that second commit away, so the message is
        // not repeated.
        tomando_ = true;
        const bool aceptada = forma_->ValidaEdicion(i.row(), i.column(), texto);
        if (aceptada) modelo->setData(i, texto);
        tomando_ = false;
        rechazada_ = !aceptada;
        if (aceptada) forma_->DespuesDeEditar(i.row(), i.column());
    }

    // Enter and Tab take the text and move on before the next key is read: a clerk types the
    // next cell's text without waiting, and each key must land in the cell it was typed for.
    // A refused text ends the edit where it was (the cell keeps what it held): what is typed
    // after the message goes into that cell again.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* editor = qobject_cast<QWidget*>(o);
        if (editor && e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
            if (enter || k == Qt::Key_Tab || k == Qt::Key_Backtab) {
                // The commit can run message boxes, and so an event loop in which the window may
                // close and be deleted. This delegate would go with it, so after the commit no
                // member may be touched until the pointer has been checked.
                QPointer<MantDirecDepa> forma = forma_;
                // Cleared before the commit because setModelData returns early on unchanged text
                // and would leave an old refusal standing.
                rechazada_ = false;
                emit commitData(editor);
                if (!forma) return true;
                if (rechazada_) {
                    emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                    forma->FG->setFocus();
                } else if (enter) {
                    // NoHint because SiguienteCelda makes the move itself, adding a row when
                    // needed. Tab and Backtab leave the move to the view through the hints below.
                    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                    forma->SiguienteCelda(MantDirecDepa::kUltimaColumna);
                } else {
                    emit closeEditor(editor, k == Qt::Key_Tab ? QAbstractItemDelegate::EditNextItem
                                                              : QAbstractItemDelegate::EditPreviousItem);
                }
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

private:
    MantDirecDepa* forma_;
    // Both flags are mutable because setModelData is const. tomando_ is true while a text is being
    // taken; rechazada_ carries the refusal from setModelData back to eventFilter.
    mutable bool tomando_ = false;
    mutable bool rechazada_ = false;
};

}  // namespace

// The connection is taken once, when the window opens, and every read and save of the directorate
// uses it. Construye must run before Abre, which fills the controls.
MantDirecDepa::MantDirecDepa(QWidget* padre) : QWidget(padre), con_(gConexion)
{
    setObjectName(QStringLiteral("MantDirecDepa"));
    setWindowTitle(textos_direcciones::kTituloDirecciones);
    setAttribute(Qt::WA_DeleteOnClose);
    Construye();
    Abre();
}

MantDirecDepa::~MantDirecDepa()
{
    // This runs while the grid and the window's members still exist; Qt deletes the child widgets
    // later, in the QWidget destructor.
    ui::CierraEditorSinTomar(FG);
    controles::MuestraAyuda(QString());
}

void MantDirecDepa::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos_direcciones::kTituloDirecciones);
    raiz->addWidget(NewSkin1);

    auto* g = new QGridLayout;
    // The KeyPress signal hands over the character code by pointer, so writing the capital through
    // it changes what the field receives.
    auto mayusculas = [](sText* t) {
        QObject::connect(t, &sText::KeyPress, t, [](int* a) { *a = QChar(*a).toUpper().unicode(); });
    };
    g->addWidget(new QLabel(QStringLiteral("Clave"), this), 0, 0);
    ClaveDire = new sText(this, QStringLiteral("ClaveDire"), sText::Catalogo);
    ClaveDire->setCatalogo(QStringLiteral("GEN_DirecDepa"));
    ClaveDire->setAdoCampo(QStringLiteral("DYD_ClaveDire"));
    ClaveDire->setCatRestriccionFija(QStringLiteral("DYD_ClaveDepa = 0"));
    ClaveDire->setEditCatalogoNuevos(true);
    ClaveDire->setMaxLength(4);
    ClaveDire->setSoloDigitos();
    ClaveDire->setHelp(QStringLiteral("Clave de la Dirección de Area, de 1 a 9999."));
    ClaveDire->setMaximumWidth(70);
    g->addWidget(ClaveDire, 0, 1);
    // More than a notice: its visibility is the only record that the directorate is new, and both
    // Graba and CeldaCambiada read it.
    MensajeALTA = new controles::sLabel(this, QStringLiteral("MensajeALTA"));
    MensajeALTA->setCaption(QStringLiteral("* ALTA *"));
    MensajeALTA->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    MensajeALTA->setVisible(false);
    g->addWidget(MensajeALTA, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Nombre"), this), 1, 0);
    NombreDire = new sText(this, QStringLiteral("NombreDire"));
    NombreDire->setMaxLength(40);
    NombreDire->setHelp(QStringLiteral("Nombre de la Dirección, hasta 40 caracteres."));
    mayusculas(NombreDire);
    g->addWidget(NombreDire, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Titular"), this), 2, 0);
    TitularDire = new sText(this, QStringLiteral("TitularDire"));
    TitularDire->setMaxLength(60);
    TitularDire->setHelp(QStringLiteral("Nombre del Director de Area, hasta 60 caracteres."));
    mayusculas(TitularDire);
    g->addWidget(TitularDire, 2, 1, 1, 3);
    lblCuentaMayor = new QLabel(QStringLiteral("Cuenta Mayor"), this);
    g->addWidget(lblCuentaMayor, 3, 0);
    txtCuentaMayor = new sText(this, QStringLiteral("txtCuentaMayor"), sText::Numero);
    txtCuentaMayor->setMaxLength(4);
    txtCuentaMayor->setAlineacion(1);
    txtCuentaMayor->setHelp(QStringLiteral("Cuenta de Mayor del catálogo de contabilidad , 4 dígitos."));
    txtCuentaMayor->setMaximumWidth(70);
    g->addWidget(txtCuentaMayor, 3, 1);
    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    static_cast<QFrame*>(Shape2)->setFrameShape(QFrame::Box);
    auto* marco = new QHBoxLayout(Shape2);
    marco->setContentsMargins(4, 1, 4, 1);
    lblNomctas = new controles::sLabel(Shape2, QStringLiteral("lblNomctas"));
    marco->addWidget(lblNomctas);
    g->addWidget(Shape2, 3, 2, 1, 2);
    sCheck1 = new controles::sCheck(QStringLiteral("NO validar en Contabilidad"), this, QStringLiteral("sCheck1"));
    g->addWidget(sCheck1, 4, 1, 1, 2);
    g->setColumnStretch(3, 1);
    raiz->addLayout(g);

    auto* titulo = new QHBoxLayout;
    titulo->addWidget(new QLabel(QStringLiteral("Departamentos"), this));
    titulo->addStretch();
    Tregistros = new controles::sLabel(this, QStringLiteral("Tregistros"));
    titulo->addWidget(Tregistros);
    raiz->addLayout(titulo);

    FG = new QTableWidget(kFilasMinimas, 4, this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setHorizontalHeaderLabels(
        {QStringLiteral("Clave"), QStringLiteral("Nombre del Departamento"), QStringLiteral("Nombre del Responsable"),
         QStringLiteral("Función")});
    QFont negrita = FG->horizontalHeader()->font();
    negrita.setBold(true);
    FG->horizontalHeader()->setFont(negrita);
    FG->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { color: #000080; font-weight: bold; }"));
    // Widths in twips as the grid keeps them (15 twips a pixel).
    const int anchos[] = {975, 3300, 3300, 960};
    // 975 twips give 65 pixels, 3300 give 220 and 960 give 64. The last column then stretches over
    // the remaining width.
    for (int c = 0; c < 4; ++c) FG->setColumnWidth(c, anchos[c] / 15);
    FG->horizontalHeader()->setStretchLastSection(true);
    FG->verticalHeader()->setDefaultSectionSize(20);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets the clerk type straight into the current cell. The event filter installed
    // below sees the grid's keys first, so Enter, Right and Esc move between cells instead.
    FG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
    FG->setItemDelegate(new DelegadoDepartamentos(this));
    FG->installEventFilter(this);
    raiz->addWidget(FG, 1);

    BtnBarra1 = new ui::BtnBarra(this);
    BtnBarra1->setObjectName(QStringLiteral("BtnBarra1"));
    BtnBarra1->setMinimumHeight(44);
    raiz->addWidget(BtnBarra1);

    // With the accounting link on, returning to the key locks the grid until a directorate is
    // loaded or its account is accepted. The first focus after Abre is let through, or the grid
    // just filled would be locked at opening.
    connect(ClaveDire, &sText::GotFocus, this, [this] {
        if (primerFoco_) primerFoco_ = false;
        else if (Enlace()) FG->setEnabled(false);
    });
    // A key changed by code goes in under Silencio, and that code calls CargaDireccion itself when
    // it wants a load. Without the test one change would load twice, or call the load from within
    // itself.
    connect(ClaveDire, &sText::Modificado, this, [this] {
        if (silencio_ == 0) CargaDireccion();
    });
    connect(ClaveDire, &sText::LostFocus, this, [this] {
        // The close is queued rather than made here, because closing deletes the window and the
        // focus event is still being handled.
        if (ClaveDire->UltimaTecla() == controles::kTeclaEsc) QTimer::singleShot(0, this, [this] { close(); });
    });
    connect(NombreDire, &sText::Validar, this, [this](const QVariant& v, bool* cancelar) {
        if (v.toString().trimmed().size() < 3) {
            Mensaje(QStringLiteral("Debe de especificar el NOMBRE DE LA DIRECCION, Verifique..."), QStringLiteral("ERROR"));
            *cancelar = true;
        }
    });
    connect(TitularDire, &sText::Validar, this, [this](const QVariant& v, bool* cancelar) {
        if (v.toString().trimmed().size() < 3) {
            Mensaje(QStringLiteral("Debe de especificar el NOMBRE DEL TITULAR, Verifique..."), QStringLiteral("ERROR"));
            *cancelar = true;
        }
    });
    for (sText* t : {NombreDire, TitularDire, txtCuentaMayor})
        connect(t, &sText::Modificado, this, [this] {
            if (silencio_ == 0) modificado_ = true;
        });
    connect(txtCuentaMayor, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (!RevisaCuentaMayor()) *cancelar = true;
    });
    // RevisaCuentaMayor sets gridSiguiente_ when it accepts the account, and leaving the field
    // then goes to the grid. The flag is spent here, so it serves for one exit.
    connect(txtCuentaMayor, &sText::LostFocus, this, [this] {
        if (!gridSiguiente_) return;
        gridSiguiente_ = false;
        FG->setFocus();
    });
    connect(FG, &QTableWidget::cellChanged, this, &MantDirecDepa::CeldaCambiada);

    connect(BtnBarra1, &ui::BtnBarra::btnALTAClick, this, &MantDirecDepa::NuevaDireccion);
    connect(BtnBarra1, &ui::BtnBarra::btnINICIOClick, this, [this] { Mueve(MovimientoDireccion::Inicio); });
    connect(BtnBarra1, &ui::BtnBarra::btnANTERIORClick, this, [this] { Mueve(MovimientoDireccion::Anterior); });
    connect(BtnBarra1, &ui::BtnBarra::btnSIGUIENTEClick, this, [this] { Mueve(MovimientoDireccion::Siguiente); });
    connect(BtnBarra1, &ui::BtnBarra::btnFINClick, this, [this] { Mueve(MovimientoDireccion::Fin); });
    connect(BtnBarra1, &ui::BtnBarra::btnLOCALIZARClick, this, [this] {
        ClaveDire->setFocus();
        // Sends the key field the F2 it would get from the keyboard, so the button and the key
        // open the same search. sendEvent does not take ownership, so the event can live on the
        // stack.
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(ClaveDire, &f2);
    });
    connect(BtnBarra1, &ui::BtnBarra::btnGUARDARClick, this, &MantDirecDepa::Guardar);
    connect(BtnBarra1, &ui::BtnBarra::btnOTROClick, this, &MantDirecDepa::Otro);
    connect(BtnBarra1, &ui::BtnBarra::btnCambioClick, this, &MantDirecDepa::Cambio);
    connect(BtnBarra1, &ui::BtnBarra::btnBAJAClick, this, &MantDirecDepa::Baja);
    connect(BtnBarra1, &ui::BtnBarra::btnCANCELARClick, this, &MantDirecDepa::Cancelar);
    connect(BtnBarra1, &ui::BtnBarra::btnCERRARClick, this, [this] {
        // Inside an MDI area the frame is closed, not just its content, or an empty frame would
        // stay. The frame asks this widget to close too, so closeEvent can still refuse.
        auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (marco) marco->close();
        else close();
    });
    resize(780, 560);
}

bool MantDirecDepa::Enlace() const { return Parametros().EMP_EnlaceContable; }

void MantDirecDepa::Mensaje(const QString& texto, const QString& titulo)
{
    // While the box is open, changes reaching the fields neither reload the directorate nor mark
    // it modified.
    Silencio s(silencio_);
    // The qualified name is needed: the member Mensaje hides the free function of the same name.
    provexa::Mensaje(texto, Icono::Critico, titulo);
}

// ---------------------------------------------------------------------------------------------
// Opening and loading

void MantDirecDepa::Abre()
{
    // Without the accounting link the account controls are hidden and sCheck1 is ticked. That tick
    // makes RevisaCuentaMayor accept at once and DespuesDeEditar skip the cost centre look-up, so
    // neither opens accounting.
    if (!Enlace()) {
        for (QWidget* w : {static_cast<QWidget*>(lblCuentaMayor), static_cast<QWidget*>(txtCuentaMayor),
                           static_cast<QWidget*>(lblNomctas), Shape2})
            w->setVisible(false);
        sCheck1->setValue(true);
        sCheck1->setVisible(false);
        gridSiguiente_ = true;
        FG->setEnabled(true);
    }
    modificado_ = false;
    cargando_ = false;
    cuenta_ = 0;
    Tregistros->setCaption(QStringLiteral("0"));
    AjustaFilas(kFilasMinimas);
    // Opens on the directorate UltimaDireccion returns. If it returns none, the window stays blank
    // and waits for a key.
    if (const auto ultima = UltimaDireccion(con_)) {
        LimpiaForma();
        primerFoco_ = true;
        {
            Silencio s(silencio_);
            ClaveDire->setText(QString::number(*ultima));
        }
        // Must come after LimpiaForma, which leaves the flag false. It tells CargaDireccion that
        // this is the opening load, so modificado_ stays false.
        cargando_ = true;
        CargaDireccion();
    }
}

// Reads the directorate whose key is on screen. A failed read leaves the fields as they were, an
// unknown key starts a new directorate under that key, and a known one fills the fields and the
// grid.
void MantDirecDepa::CargaDireccion()
{
    const long clave = TextoALargo(ClaveDire->CurrentText());
    if (clave < 1) {
        QApplication::beep();
        PonFoco(ClaveDire);
        return;
    }
    // A load other than the opening one counts as a change, so Otro will save before it clears.
    // The branch for an unknown key resets the flag through LimpiaForma.
    if (!cargando_) modificado_ = true;
    bool ok = false;
    const auto direccion = LeeDireccion(con_, clave, ok);
    if (!ok) {
        cargando_ = false;
        return;
    }
    if (!direccion) {
        // LimpiaForma also blanks the key and hides the new-record label. The typed key is
        // therefore kept aside first, and the label is shown only after the clearing.
        const QString texto = ClaveDire->CurrentText();
        LimpiaForma();
        MensajeALTA->setVisible(true);
        Silencio s(silencio_);
        ClaveDire->setText(texto);
        PonFoco(NombreDire);
        return;
    }
    MensajeALTA->setVisible(false);
    FG->setEnabled(true);
    FG->scrollToTop();
    {
        Silencio s(silencio_);
        NombreDire->setText(direccion->nombre);
        TitularDire->setText(direccion->titular);
        txtCuentaMayor->setText(double(direccion->cuentaMayor));
    }
    if (Enlace()) {
        ContextoSesion ctx;
        ctx.AbreContable();
        bool okCuenta = false;
        const auto nombre = NombreCuentaMayor(ctx.contable, QString::number(direccion->cuentaMayor), okCuenta);
        lblNomctas->setCaption(nombre ? *nombre : QStringLiteral("** NO ESTA DADA DE ALTA **"));
    }
    cuenta_ = 0;
    AjustaFilas(kFilasMinimas);
    if (direccion->departamentos.empty()) {
        cargando_ = false;
        FG->setFocus();
        return;
    }
    // Each PonCelda fires cellChanged. Unguarded, filling the responsible's column would make
    // CeldaCambiada save once for every row being loaded.
    cargando_ = true;
    // Removing the rows destroys their items, so the new ones start without the changed colour.
    FG->setRowCount(0);
    for (const DepartamentoCaptura& d : direccion->departamentos) {
        ++cuenta_;
        if (cuenta_ > FG->rowCount()) FG->setRowCount(cuenta_);
        PonCelda(cuenta_ - 1, 0, d.clave);
        PonCelda(cuenta_ - 1, 1, d.nombre);
        PonCelda(cuenta_ - 1, 2, d.titular);
        PonCelda(cuenta_ - 1, 3, d.funcion);
    }
    Tregistros->setCaption(QString::number(cuenta_));
    // Leaves a free row for the next department: with fewer than kFilasMinimas departments the
    // grid keeps kFilasMinimas rows, and with exactly that many or more it gets cuenta_ + 1.
    AjustaFilas(std::max(kFilasMinimas, cuenta_ >= kFilasMinimas ? cuenta_ + 1 : kFilasMinimas));
    cargando_ = false;
    HabilitaBarra(true);
    BtnBarra1->setBtnDEFAULT(9);
    BtnBarra1->setFocus();
}

void MantDirecDepa::NuevaDireccion()
{
    LimpiaForma();
    {
        // Silenced so that the proposed key is not looked up. The label is shown at the end
        // because LimpiaForma has just hidden it.
        Silencio s(silencio_);
        ClaveDire->setText(QString::number(SiguienteClaveDireccion(con_)));
    }
    PonFoco(ClaveDire);
    // The proposed key is selected: a key typed over it replaces it instead of extending it.
    ClaveDire->selectAll();
    MensajeALTA->setVisible(true);
}

void MantDirecDepa::Mueve(MovimientoDireccion m)
{
    const auto clave = ClaveDireccionVecina(con_, m, TextoALargo(ClaveDire->CurrentText()));
    // With no neighbour in that direction the directorate on screen stays as it is.
    if (!clave) return;
    {
        Silencio s(silencio_);
        ClaveDire->setText(QString::number(*clave));
    }
    CargaDireccion();
}

// Returns true when the focus may leave the account field. Esc passes without a check and with
// gridSiguiente_ false, so the field's exit does not go to the grid.
bool MantDirecDepa::RevisaCuentaMayor()
{
    if (sCheck1->Value()) return true;
    gridSiguiente_ = false;
    controles::MuestraAyuda(QString());
    if (txtCuentaMayor->UltimaTecla() == controles::kTeclaEsc) return true;
    const QString texto = txtCuentaMayor->CurrentText().trimmed();
    if (texto.isEmpty()) {
        Mensaje(QStringLiteral("Debe de registrar la CUENTA DE MAYOR del catálogo de contabilidad, Verifique..."),
                QStringLiteral("ERROR"));
        return false;
    }
    ContextoSesion ctx;
    ctx.AbreContable();
    bool ok = false;
    const auto nombre = NombreCuentaMayor(ctx.contable, texto, ok);
    // A look-up that failed holds the focus but keeps the typed account. One that ran and found
    // nothing explains it and blanks the field.
    if (!ok) return false;
    if (!nombre) {
        Mensaje(QStringLiteral("La CUENTA DE MAYOR no está registrada en el catálogo de CONTABILIDAD, Verifique..."),
                QStringLiteral("ERROR"));
        Silencio s(silencio_);
        txtCuentaMayor->setText(QString());
        return false;
    }
    lblNomctas->setCaption(*nombre);
    gridSiguiente_ = true;
    FG->setEnabled(true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Saving

bool MantDirecDepa::Graba()
{
    // Copies the whole window into one record and hands it to GrabaDireccion. It serves the
    // toolbar, the cell edits and the deletions alike; the count and the new flag tell these cases
    // apart.
    DireccionCaptura d;
    d.clave = ClaveDire->CurrentText();
    d.nombre = NombreDire->CurrentText();
    d.titular = TitularDire->CurrentText();
    d.cuentaMayor = txtCuentaMayor->TextoSinFormato();
    // isVisibleTo asks whether the label itself is shown, whatever the state of the window around
    // it. isVisible would answer false for a new directorate while the window is hidden.
    d.nueva = MensajeALTA->isVisibleTo(this);
    d.modificada = modificado_;
    d.cuenta = cuenta_;
    // Every grid row goes along, blank ones included; d.cuenta says how many from the top are
    // departments.
    for (int f = 0; f < FG->rowCount(); ++f)
        d.filas.push_back({Celda(f, 0), Celda(f, 1), Celda(f, 2), Celda(f, 3)});
    bool grabada;
    {
        Silencio s(silencio_);
        grabada = GrabaDireccion(con_, d);
    }
    // On success the label follows d.nueva as the call left it. After a failure it is not touched,
    // so the next attempt goes out with the same flag.
    if (grabada) MensajeALTA->setVisible(d.nueva);
    return grabada;
}

// Blanks the key, fields, cells, count and flags but keeps the grid's rows. It leaves cargando_
// false whatever it was before, so a caller that needs it true must set it afterwards.
void MantDirecDepa::LimpiaForma()
{
    cargando_ = true;
    for (int f = 0; f < FG->rowCount(); ++f)
        for (int c = 0; c < 4; ++c)
            if (QTableWidgetItem* item = FG->item(f, c)) {
                // Colour changes fire cellChanged just as text changes do, so they too need
                // cargando_ raised.
                item->setBackground(FG->palette().base());
                item->setForeground(FG->palette().text());
                item->setText(QString());
            }
    {
        Silencio s(silencio_);
        for (sText* t : {ClaveDire, NombreDire, TitularDire, txtCuentaMayor}) t->setText(QString());
    }
    lblNomctas->setCaption(QString());
    modificado_ = false;
    cargando_ = false;
    MensajeALTA->setVisible(false);
    cuenta_ = 0;
    Tregistros->setCaption(QString());
}

// Switches the record buttons together. DespuesDeEditar passes false while the edited row has a
// key but a responsible shorter than three characters, which keeps the clerk on that row.
void MantDirecDepa::HabilitaBarra(bool habilitar)
{
    EstadoCierre();
    BtnBarra1->setUpALTA(habilitar);
    BtnBarra1->setUpBAJA(habilitar);
    BtnBarra1->setUpBUSCAR(habilitar);
    BtnBarra1->setUpCAMBIO(habilitar);
    BtnBarra1->setUpINICIO(habilitar);
    BtnBarra1->setUpANTERIOR(habilitar);
    BtnBarra1->setUpSIGUIENTE(habilitar);
    BtnBarra1->setUpFIN(habilitar);
    BtnBarra1->setUpOTRO(habilitar);
    // Salir always lets the window go: a row left without its responsible is not stored, and
    // the clerk is never shut in the window.
    BtnBarra1->setUpCERRAR(true);
    BtnBarra1->setUpGUARDAR(habilitar);
}

void MantDirecDepa::EstadoCierre() { BtnBarra1->setViCANCELAR(false); }

void MantDirecDepa::Guardar()
{
    EstadoCierre();
    Graba();
    PonFoco(ClaveDire);
}

void MantDirecDepa::Otro()
{
    if (modificado_ && !Graba()) return;  // a failed save keeps what was typed
    LimpiaForma();
    EstadoCierre();
    PonFoco(ClaveDire);
}

void MantDirecDepa::Cambio()
{
    if (cuenta_ > kFilasMinimas) FG->scrollToItem(FG->item(cuenta_ - 1, 0), QAbstractItemView::PositionAtTop);
    // Goes to the last counted department: with cuenta_ at 3 that is row index 2, and with 0 the
    // first row.
    FG->setCurrentCell(std::max(0, cuenta_ - 1), 0);
    // A disabled widget cannot take the focus, so the grid is enabled first.
    FG->setEnabled(true);
    FG->setFocus();
}

void MantDirecDepa::Baja()
{
    if (cuenta_ > 0) {
        Respuesta r;
        {
            Silencio s(silencio_);
            r = Pregunta(QStringLiteral("Desea ELIMINAR la DIRECCIÓN y sus centros de costo ?"), QStringLiteral("ELIMINAR"),
                         Botones::SiNo, Icono::Pregunta, 1);
        }
        if (r != Respuesta::Si) return;
        const int antes = cuenta_;
        // Deleting is a save with a count of 0. The former count is kept so that a failure can
        // restore it.
        cuenta_ = 0;
        if (!Graba()) {
            // Nothing was deleted: the directorate stays on screen as it was.
            cuenta_ = antes;
            return;
        }
        LimpiaForma();
    }
    PonFoco(ClaveDire);
}

// Clears the screen and reads the same key again. Cell edits that CeldaCambiada has already saved
// are not undone; only what was not stored is dropped.
void MantDirecDepa::Cancelar()
{
    const QString clave = ClaveDire->CurrentText();
    LimpiaForma();
    {
        Silencio s(silencio_);
        ClaveDire->setText(clave);
    }
    CargaDireccion();
    EstadoCierre();
}

void MantDirecDepa::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    // Asks only when an account above 1000 is typed and no department counts: 1001 with an empty
    // grid asks, 1000 does not. Once accepted, the close also deletes the window, through
    // WA_DeleteOnClose.
    if (Val(txtCuentaMayor->TextoSinFormato()) > 1000 && cuenta_ < 1) {
        Respuesta r;
        {
            Silencio s(silencio_);
            r = Pregunta(QStringLiteral("NO HAN REGISTRADO centros de costo, si se sale NO SE GRABARAN los datos de la "
                                        "DIRECCION, aún así se desea salir ?"),
                         QStringLiteral("SALIR"), Botones::SiNo, Icono::Critico, 1);
        }
        if (r != Respuesta::Si) {
            e->ignore();
            FG->setEnabled(true);
            FG->setFocus();
            return;
        }
    }
    e->accept();
}

// ---------------------------------------------------------------------------------------------
// The department grid

QString MantDirecDepa::Celda(int fila, int columna) const
{
    // A cell that was never filled has no item. It reads as empty text, the same as a blanked one.
    const QTableWidgetItem* item = FG->item(fila, columna);
    return item ? item->text() : QString();
}

// Both branches fire cellChanged, so a caller that must not trigger a save raises cargando_ first.
void MantDirecDepa::PonCelda(int fila, int columna, const QString& texto)
{
    QTableWidgetItem* item = FG->item(fila, columna);
    if (!item) {
        item = new QTableWidgetItem(texto);
        if (columna == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FG->setItem(fila, columna, item);
    } else {
        item->setText(texto);
    }
}

void MantDirecDepa::AjustaFilas(int filas)
{
    // The former value is restored instead of false, so this can be called in the middle of a load
    // without ending its guard.
    const bool antes = cargando_;
    cargando_ = true;
    FG->setRowCount(filas);
    cargando_ = antes;
}

bool MantDirecDepa::AntesDeEditar(int fila, int columna)
{
    // A row without a key takes a key first, and only in the first free row.
    if (TextoALargo(Celda(fila, 0)) < 1 && (fila > cuenta_ || columna != 0)) {
        // With three counted rows, typing in an unkeyed row 3 is allowed only in column 0; column
        // 1 there, or any cell of an empty row 5, leads to row 3, column 0. The move waits for the
        // event loop because the view is still asking for an editor.
        QTimer::singleShot(0, this, [this] {
            if (cuenta_ >= FG->rowCount()) AjustaFilas(cuenta_ + 1);
            FG->setCurrentCell(cuenta_, 0);
            FG->setFocus();
        });
        return false;
    }
    return true;
}

// Runs before the text reaches the model, so Celda still returns the old value. The function
// column has no check here because its editor accepts only up to three digits.
bool MantDirecDepa::ValidaEdicion(int fila, int columna, const QString& texto)
{
    switch (columna) {
    case 0: {
        const auto valor = ValorClaveDepartamento(texto, CaracteresCCostoDepartamento());
        if (Val(texto) < 1 || !valor) {
            Mensaje(QStringLiteral("Debe indicar una clave para el CENTRO DE COSTO. Verifique..."), QStringLiteral("ERROR"));
            return false;
        }
        for (int f = 0; f < cuenta_; ++f) {
            // Keys are compared as numbers, so 05 and 5 count as the same. The row being edited is
            // skipped, or it would clash with its own former key.
            if (f == fila || Val(Celda(f, 0)) != Val(texto)) continue;
            Mensaje(QStringLiteral("Ese CENTRO DE COSTO ya se registró con anterioridad, Verifique..."),
                    QStringLiteral("DUPLICADO"));
            const bool antes = cargando_;
            // The duplicate's row loses its key and name under the guard, so blanking them does
            // not set off a save.
            cargando_ = true;
            PonCelda(fila, 0, QString());
            PonCelda(fila, 1, QString());
            cargando_ = antes;
            return false;
        }
        return true;
    }
    case 1:
        if (texto.trimmed().size() < 3) {
            Mensaje(QStringLiteral("Debe de dar el nombre del CENTRO DE COSTO, Verifique..."), QStringLiteral("ERROR"));
            FG->setFocus();
            return false;
        }
        return true;
    case 2:
        if (texto.trimmed().size() < 3) {
            Mensaje(QStringLiteral("Debe de dar el nombre del RESPONSABLE del CENTRO DE COSTO, Verifique..."),
                    QStringLiteral("ERROR"));
            return false;
        }
        return true;
    default: return true;
    }
}

// Receives every cell change, whether typed or written by PonCelda, and returns at once while
// cargando_ is up. For a stored directorate an edit is saved cell by cell; for a new one, key,
// name and function wait until a responsible is typed.
void MantDirecDepa::CeldaCambiada(int fila, int columna)
{
    if (cargando_) return;
    if (QTableWidgetItem* item = FG->item(fila, columna)) item->setForeground(kCambiada);
    const bool nueva = MensajeALTA->isVisibleTo(this);
    switch (columna) {
    case 0:
        if (!Celda(fila, 0).trimmed().isEmpty()) {
            const auto guardado = LeeDepartamento(con_, TextoALargo(ClaveDire->CurrentText()), TextoALargo(Celda(fila, 0)));
            if (guardado) {
                // A department stored for this directorate fills the row; nothing is saved.
                cargando_ = true;
                PonCelda(fila, 1, guardado->nombre);
                PonCelda(fila, 2, guardado->titular);
                PonCelda(fila, 3, guardado->funcion);
                cargando_ = false;
                return;
            }
        }
        if (!nueva) Graba();
        return;
    case 1:
        if (!nueva) Graba();
        return;
    case 2:
        // The responsible is what makes a row count. With cuenta_ at 3, completing row index 3
        // raises it to 4, while editing rows 0 to 2 leaves it alone.
        if (fila + 1 > cuenta_) {
            cuenta_ = fila + 1;
            Tregistros->setCaption(QString::number(cuenta_));
        }
        // Saves even when the directorate is new, so the first responsible typed stores it without
        // the save button.
        Graba();
        return;
    case 3:
        // The function of a stored department is stored as typed, as its other cells are: left
        // to the next save, it was lost when the clerk went on to another directorate.
        if (fila < cuenta_ && !nueva) Graba();
        return;
    default: return;
    }
}

// The second half of an accepted edit, called by the delegate after CeldaCambiada has run. Rows
// without a key are ignored, and only the key column goes on to the accounting check.
void MantDirecDepa::DespuesDeEditar(int fila, int columna)
{
    if (TextoALargo(Celda(fila, 0)) <= 0) return;
    HabilitaBarra(Celda(fila, 2).trimmed().size() >= 3);
    if (columna != 0) return;
    const int total = CaracteresCCostoDepartamento();
    const QString clave = AjustaClaveDepartamento(Celda(fila, 0), total, sCheck1->Value());
    // Written only when the adjusted key differs, because PonCelda sends the change through
    // CeldaCambiada again.
    if (clave != Celda(fila, 0)) PonCelda(fila, 0, clave);
    if (sCheck1->Value() || Val(clave) <= 0) return;
    ContextoSesion ctx;
    ctx.AbreContable();
    bool ok = false;
    const auto nombre = CentroCostoDepartamento(ctx.contable, clave, ok);
    // A failed look-up keeps the typed key; only an answer that the cost centre does not exist
    // clears it.
    if (!ok) return;
    if (!nombre) {
        Silencio s(silencio_);
        provexa::Mensaje(QStringLiteral("El CENTRO DE COSTO no EXISTE en el catálogo de contabilidad, Verifique..."),
                         Icono::Critico, QStringLiteral("CENTRO DE COSTO"));
        PonCelda(fila, 0, QString());
        FG->setCurrentCell(fila, 0);
        return;
    }
    // The name held in accounting replaces the row's name. cargando_ is down, so for a stored
    // directorate this write is saved as well.
    PonCelda(fila, 1, *nombre);
}

void MantDirecDepa::SiguienteCelda(int ultimaColumna)
{
    // With no current cell Qt reports -1 for both: the row becomes 0 and the column steps from -1
    // to 0, so the move lands on the first cell. From the last column it goes to column 0 of the
    // next row, which is added if missing.
    int fila = std::max(0, FG->currentRow());
    int columna = FG->currentColumn();
    if (columna < ultimaColumna) {
        ++columna;
    } else {
        columna = 0;
        if (fila >= FG->rowCount() - 1) AjustaFilas(FG->rowCount() + 1);
        ++fila;
    }
    FG->setCurrentCell(fila, columna);
    FG->setFocus();
}

void MantDirecDepa::BorraRenglon()
{
    const int fila = FG->currentRow();
    const QString clave = Celda(fila, 0);
    Respuesta r;
    {
        Silencio s(silencio_);
        r = Pregunta(QStringLiteral("Desea ELIMINAR el CENTRO DE COSTO ") + clave + QStringLiteral(" ?"),
                     QStringLiteral("BORRAR"), Botones::SiNo, Icono::Pregunta, 1);
    }
    if (r != Respuesta::Si) return;
    // Removing the row and refilling the grid to its minimum must not look like edits. The save
    // comes once, below, after the count is right.
    cargando_ = true;
    FG->removeRow(fila);
    if (FG->rowCount() < kFilasMinimas) FG->setRowCount(kFilasMinimas);
    cargando_ = false;
    // Only a row within the count lowers it: the rows after it move up into its place.
    if (fila < cuenta_) --cuenta_;
    Tregistros->setCaption(QString::number(cuenta_));
    Graba();
    // If the removed row was the last, the index falls back to the new last row. When the row now
    // in that place has no responsible, the selection goes to the first row instead.
    const int actual = std::min(fila, FG->rowCount() - 1);
    FG->setCurrentCell(Celda(actual, 2).trimmed().isEmpty() ? 0 : actual, 0);
    FG->setFocus();
}

bool MantDirecDepa::eventFilter(QObject* o, QEvent* e)
{
    // The editor gets its own keys; these are the grid's outside it.
    if (o == FG && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        const int fila = FG->currentRow();
        const int columna = FG->currentColumn();
        // Delete removes a department only from its key cell and only if it has a key; elsewhere
        // the key goes on to the grid's own handling.
        if (k == Qt::Key_Delete && columna == 0 && TextoALargo(Celda(fila, 0)) > 0) {
            BorraRenglon();
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Right) {
            SiguienteCelda(kUltimaColumna);
            return true;
        }
        if (k == Qt::Key_Escape) {
            // Esc gives back the toolbar a row without its responsible locked: the row stays
            // unstored, beyond the count, until its responsible is typed.
            if (!BtnBarra1->upALTA()) HabilitaBarra(true);
            // Esc steps back one cell, and from the first column to the last column of the row
            // above. On the very first cell it stays put.
            if (columna > 0) FG->setCurrentCell(fila, columna - 1);
            else if (fila > 0) FG->setCurrentCell(fila - 1, kUltimaColumna);
            FG->setFocus();
            return true;
        }
        // Only Left in the first column is taken over, to wrap to the row above; in the other
        // columns the grid moves by itself.
        if (k == Qt::Key_Left && columna == 0 && fila > 0) {
            FG->setCurrentCell(fila - 1, kUltimaColumna);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace provexa
